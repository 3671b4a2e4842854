/*
 * Tests the XML reader from its tables up to whole files. The first tests check the scanner and
 * parser tables and the token names, the next ones load short texts and compare the tree, the
 * written XML or the error, and the last ones go through files on disk. Two rules of the reader
 * shape many expected values: leading blanks of a text are cut, and entities stay escaped until a
 * value is asked for. A failed load must leave the document's earlier tree in place, so some tests
 * load twice into one document.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

#include "parser/ss_lex_table.h"
#include "parser/ss_yacc_table.h"
#include "util/string_utils.h"
#include "xml/xml_codecs.h"
#include "xml/xmllite_reader.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

const std::string kDecl = "<?xml version=\"1.0\"?>\n";

// Returns the message of a failed load, or "(loaded)" when nothing was raised, which fails the
// comparisons of the callers.
std::string LoadError(const std::string& text) {
  TXMLDoc doc;
  try {
    doc.LoadFromString(text);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(loaded)";
}

TEST(XMLLiteTables, HaveTheGrammarsFigures) {
  auto lex = SSLexTable::CreateFromResource("BIN", "XMLLITELEX");
  auto yacc = SSYaccTable::CreateFromResource("BIN", "XMLLITEYACC");
  EXPECT_EQ(lex->Count(), 5);
  EXPECT_EQ(yacc->StateCount(), 57);
  // Stops the test on a mismatch, because the loop below indexes a fixed list of 36 entries.
  ASSERT_EQ(yacc->ProductionCount(), 36);
  EXPECT_EQ(yacc->ConflictCount(), 0);
  // (length, left side) of productions 0 to 35.
  const std::pair<int32_t, int32_t> productions[] = {
      {2, 0},     {4, 16388}, {3, 16387}, {1, 16387}, {2, 16387}, {4, 16389}, {4, 16392}, {3, 16391}, {2, 16390},
      {1, 16390}, {1, 16395}, {1, 16395}, {1, 16395}, {1, 16395}, {1, 16393}, {3, 16398}, {1, 16398}, {1, 16400},
      {1, 16399}, {1, 16394}, {0, 16394}, {2, 16401}, {1, 16401}, {3, 16402}, {1, 16403}, {1, 16404}, {3, 16385},
      {2, 16385}, {3, 16406}, {1, 16405}, {0, 16405}, {4, 16397}, {2, 16386}, {0, 16386}, {1, 16386}, {3, 16396}};
  for (int32_t p = 0; p < 36; ++p) {
    EXPECT_EQ(yacc->ProductionLength(p), productions[p].first) << p;
    EXPECT_EQ(yacc->ProductionLhs(p), productions[p].second) << p;
  }
  // Collected from the tables themselves: what the scanner can pass on, what it matches and drops,
  // and what the parser has actions for.
  std::set<int32_t> scanned, skipped, parsed;
  for (int32_t m = 0; m < lex->Count(); ++m) {
    const SSLexExpressionList& l = lex->GetList(m);
    for (int32_t s = 0; s < l.StateCount(); ++s)
      if (l.Flags(s) & kSSLexFinal) ((l.Flags(s) & kSSLexIgnore) ? skipped : scanned).insert(l.Token(s));
  }
  // Tokens 52 to 71 without 66 and 67, which the scanner matches but skips.
  std::set<int32_t> tokens;
  for (int32_t t = 52; t <= 71; ++t)
    if (t != 66 && t != 67) tokens.insert(t);
  EXPECT_EQ(scanned, tokens);
  EXPECT_EQ(skipped, (std::set<int32_t>{0, 51, 66, 67}));  // 0: start of input
  int errorRows = 0;
  for (int32_t s = 0; s < yacc->StateCount(); ++s) {
    const SSYaccTable::TRow& r = yacc->Row(s);
    for (uint32_t k = 0; k < r.actionCount; ++k) parsed.insert(r.actions[k].symbol);
    if (r.error) ++errorRows;
  }
  tokens.erase(68);  // MARKUP1 is scanned in a mode nothing enters
  // End of input, named "eof" by TokenName, comes from no scanner state, yet the parser has
  // actions for it.
  tokens.insert(-1);
  // Equal sets mean that no token reaches the parser without an action somewhere, and that no
  // action waits for a token that cannot come.
  EXPECT_EQ(parsed, tokens);
  EXPECT_EQ(errorRows, 0);
}

TEST(XMLLiteTables, TokenNames) {
  SSLexStringConsumer c("");
  auto table = SSLexTable::CreateFromResource("BIN", "XMLLITELEX");
  // Only the name lookup is used, so an empty text is enough.
  xmlliteLexClass lex(&c, table.get());
  const std::pair<int32_t, std::string> names[] = {{52, "ID"}, {53, "STR"}, {54, "<!--"}, {63, "UTFENC"},
                                                   {64, "<!DOCTYPE"}, {65, "MARKUP"}, {68, "MARKUP1"},
                                                   {71, "DOCTYPE_CONTENT"}, {-1, "eof"}, {-2, "%error"},
                                                   {51, "Token Not Found"}, {66, "Token Not Found"},
                                                   {72, "Token Not Found"}};
  // The skipped tokens 51 and 66 and the number 72, one past the last, all give the fallback name.
  for (const auto& [t, n] : names) EXPECT_EQ(lex.TokenName(t), n) << t;
}

TEST(XMLLiteReader, BuildsTheTree) {
  struct Case {
    std::string body;  // after the declaration
    std::string inner;  // the root's children as written
    std::string rootName;
  } cases[] = {
      {"<a/>", "", "a"},
      {"<a>  x  </a>", "x  ", "a"},
      {"<a>   </a>", "", "a"},
      {"<a>\n<b>t</b>\n</a>", "<b>t</b>", "a"},
      {"<a><!-- c --></a>", "<!--c -->", "a"},
      {"<!-- before --><a/><!-- after -->", "", "a"},
      {"<a>x<?pi k=\"v\"?>y</a>", "xy", "a"},
      {"<p:a p:t=\"1\"/>", "", "p:a"},
      {"<a><b/><c>1</c>two<d e=\"f\"></d></a>", "<b /><c>1</c>two<d e=\"f\" />", "a"},
      {"<a>line1\nline2</a>", "line1\nline2", "a"},
      {"<a>\t <b /></a>\n\n", "<b />", "a"},
  };
  for (const Case& c : cases) {
    TXMLDoc doc;
    doc.LoadFromString(kDecl + c.body);
    EXPECT_EQ(doc.GetRoot()->Name(), c.rootName) << c.body;
    // In "<a>  x  </a>" the two leading blanks go and the two trailing ones stay, giving "x  ".
    // Text of blanks alone leaves no node, and a processing instruction leaves nothing between "x"
    // and "y".
    EXPECT_EQ(doc.GetRoot()->GetInnerXML(), c.inner) << c.body;
    EXPECT_EQ(doc.GetRoot()->Document(), &doc);
  }
}

TEST(XMLLiteReader, AttributesStayEscapedAndDecodeOnAccess) {
  TXMLDoc doc;
  doc.LoadFromString(kDecl + "<a t=\"x &amp; y\" u=\"\" v = \"multi\nline\"/>");
  TXMLNode* a = doc.GetRoot();
  // The stored value is still the source text; GetAttribute on the next line does the decoding.
  EXPECT_EQ(a->Attributes()->Find("t")->Value, "x &amp; y");
  EXPECT_EQ(a->GetAttribute("t"), "x & y");
  EXPECT_EQ(a->Attributes()->Find("t")->Document, &doc);
  EXPECT_TRUE(a->HasAttribute("u"));
  EXPECT_EQ(a->GetAttribute("v"), "multi\nline");
  // The blanks around the equals sign of "v" are accepted on reading but not kept.
  EXPECT_EQ(a->GetXML(), "<a t=\"x &amp; y\" u=\"\" v=\"multi\nline\" />");
}

TEST(XMLLiteReader, DeclarationDocTypeAndByteOrderMark) {
  TXMLDoc doc;
  doc.LoadFromString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n<a/>");
  // The type is kept from right after the keyword, blank included.
  EXPECT_EQ(doc.DocType, " html");
  // The flag follows the byte-order mark and not the encoding named in the declaration.
  EXPECT_FALSE(doc.UTF8);
  EXPECT_EQ(doc.Declaration()->GetValue("encoding"), "UTF-8");
  EXPECT_EQ(doc.GetXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n<a />");
  doc.LoadFromString("\xEF\xBB\xBF" + kDecl + "<a/>");
  EXPECT_TRUE(doc.UTF8);
  doc.LoadFromString(kDecl + "<b/>");
  // Each load sets the flag anew, so the mark of the text loaded before does not linger.
  EXPECT_FALSE(doc.UTF8);
  EXPECT_EQ(doc.GetRoot()->Name(), "b");
  // Any target name is taken for the declaration.
  doc.LoadFromString("<?foo version=\"2\"?><c/>");
  EXPECT_EQ(doc.Declaration()->GetValue("version"), "2");
  doc.LoadFromString("<?xml?><c/>");
  // A declaration without attributes leaves none at all, and the one from the load before is gone
  // too.
  EXPECT_EQ(doc.Declaration(), nullptr);
}

TEST(XMLLiteReader, ErrorsNameLineOffsetAndCause) {
  const std::pair<std::string, std::string> cases[] = {
      {"<a/>", "XML error at line: 1 offset: 0 token: < state: "},  // the engine counts line 1 from 0
      {"", "msg: SSYacc0105e: SyncErr failed, no valid token"},
      {kDecl + "<a/><b/>", "XML error at line: 2 offset: 5 token: <"},
      {kDecl + "<a t='x'/>", "msg: SSLex0105e: Invalid token, Line 2, Offset 6"},
      {kDecl + "<a><![CDATA[x]]></a>", "SSLex0105e: Invalid token"},
      {kDecl + "<!-- c -->text<a/>", "token: text"},
      {kDecl + "<a>\n  <b></c>\n</a>", "XML error at line: 3 offset: 6 token: c state: "},
      {kDecl + "<a>\n  <b></c>\n</a>", "msg: End tag \"c\" does not match start tag \"b\""},
      {kDecl + "<a></b>", "XML error at line: 2 offset: 4 token: b"},
      {kDecl + "<p:a></a>", "End tag \"a\" does not match start tag \"p:a\""},
      {kDecl + "<a>", "SyncErr failed"},
  };
  for (const auto& [text, want] : cases) {
    const std::string got = LoadError(text);
    EXPECT_NE(got.find(want), std::string::npos) << text << "\n  got: " << got;
    EXPECT_EQ(got.rfind("XML error at line: ", 0), 0u) << got;
  }
}

TEST(XMLLiteReader, FailedLoadKeepsTheOldTree) {
  TXMLDoc doc;
  doc.LoadFromString(kDecl + "<keep x=\"1\"/>");
  // The end tag "a" meets the open element "b", so the load fails after part of a new tree has
  // been read.
  EXPECT_THROW(doc.LoadFromString(kDecl + "<a><b></a>"), std::runtime_error);
  EXPECT_EQ(doc.GetRoot()->Name(), "keep");
  EXPECT_THROW(doc.LoadFromFile("/nonexistent/qv.xml"), std::exception);
}

// A hostile file nests elements far deeper than any stack allows for one
// frame per level: it loads, writes, walks and frees without recursion.
TEST(XMLLiteReader, DeepNestingLoadsWritesAndFrees) {
  constexpr int kDepth = 200000;
  std::string body;
  // Seven bytes a level, three for "<a>" and four for "</a>", with a little room for the text.
  body.reserve(kDepth * 7 + 16);
  for (int i = 0; i < kDepth; ++i) body += "<a>";
  body += "x";
  for (int i = 0; i < kDepth; ++i) body += "</a>";
  {
    // The inner block destroys the document before the test goes on, so freeing the deep tree is
    // part of what is tested.
    TXMLDoc doc;
    doc.LoadFromString(kDecl + body);
    TXMLNode* n = doc.GetRoot();
    int depth = 1;
    // The innermost element holds only the text "x", so its element count of zero ends the walk.
    while (n->ElementCount() > 0) {
      n = n->Children()->GetItem(0);
      ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(n->AsString(), "x");
    EXPECT_EQ(doc.GetRoot()->GetXML(), body);
    // A name that does not occur forces the search through every level.
    EXPECT_EQ(doc.GetRoot()->FindDescendant("b"), nullptr);
    TXMLNodes all;
    doc.GetRoot()->GetElementsByName("a", all, true);
    // The search covers what lies below the root and leaves the root itself out, hence one less
    // than the depth.
    EXPECT_EQ(all.size(), size_t(kDepth - 1));
    TXMLNode* found = nullptr;
    EXPECT_FALSE(doc.GetRoot()->FindByID("q", found));
    EXPECT_EQ(doc.GetRoot()->Clone(true)->GetXML(), body);
  }
  // Cut short, it fails with the reader's error and frees what it built.
  const std::string cut = body.substr(0, 20000 * 3) + body.substr(body.size() - 20000 * 4 + 4);
  // The cut text has 20000 start tags (60000 bytes) but, with 4 bytes taken off the tail, only
  // 19999 end tags, so one element stays open when the input ends.
  EXPECT_EQ(LoadError(kDecl + cut).rfind("XML error at line: ", 0), 0u);
  // A tree built in code is freed the same way.
  auto root = std::make_unique<TXMLNode>("a");
  TXMLNode* n = root.get();
  for (int i = 0; i < kDepth; ++i) n = n->AddChild("a");
  EXPECT_TRUE(root->Children()->HasContent());
  // Freed here on purpose, so that a destructor using one stack frame per level would fail within
  // this test.
  root.reset();
}

TEST(XMLLiteReader, ADepthLimitNamesTheLineOfTheElementTooDeep) {
  TXMLDoc doc;
  doc.LoadFromString(kDecl + "<keep/>");
  doc.MaxDepth = 3;
  // Five elements load under a limit of three, because the limit counts how deep they nest and not
  // how many there are.
  doc.LoadFromString(kDecl + "<a><b><c/></b><b><c>x</c></b></a>");  // three levels
  EXPECT_EQ(doc.GetRoot()->Name(), "a");
  try {
    doc.LoadFromString(kDecl + "<a>\n<b>\n<c>\n<d/></c></b></a>");
    FAIL() << "loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("XML error at line: 5 offset: 1 token: d state: ", 0), 0u) << "got: " << e.what();
    EXPECT_NE(std::string(e.what()).find("msg: Elements nested deeper than 3 levels"), std::string::npos);
  }
  // This is the root of the three-level load above, kept through the failure.
  EXPECT_EQ(doc.GetRoot()->Name(), "a");
}

TEST(XMLLiteReader, CarriageReturnsAreDropped) {
  TXMLDoc doc;
  doc.LoadFromString("<?xml version=\"1.0\"?>\r\n<a>x\r\ny</a>\r\n");
  // Only the carriage return goes; the line feed stays in the text.
  EXPECT_EQ(doc.GetRoot()->AsString(), "x\ny");
}

// ---- files

fs::path DataDir() { return fs::path(QV_SOURCE_DIR) / "tests" / "xml" / "data"; }

// Gives each file test a scratch directory of its own and removes it with all its contents
// afterwards.
class XMLFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("qv_xml_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(XMLFiles, EveryFixtureSavesToTheSameBytes) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(DataDir())) {
    if (entry.path().extension() != ".xml") continue;
    ++files;
    const std::string original = FileToString(entry.path().string());
    TXMLDoc doc;
    doc.LoadFromFile(entry.path());
    const fs::path out = dir_ / entry.path().filename();
    doc.SaveToFile(out);
    // Compared inside EXPECT_TRUE so that a failure names the file instead of printing both texts
    // in full.
    EXPECT_TRUE(FileToString(out.string()) == original) << entry.path();
    // And once more through a string.
    TXMLDoc again;
    // Loading from a string has to lead to the same bytes as loading from the file.
    again.LoadFromString(original);
    again.SaveToFile(out);
    EXPECT_TRUE(FileToString(out.string()) == original) << entry.path();
  }
  // Without a lower bound, a directory with no fixtures would pass without checking anything.
  EXPECT_GE(files, 4);
}

TEST_F(XMLFiles, MultiScriptTextReadsAsWritten) {
  TXMLDoc doc;
  doc.LoadFromFile(DataDir() / "archetype_multiscript.xml");
  EXPECT_TRUE(doc.UTF8);
  TXMLNodes defs;
  doc.GetRoot()->GetElementsByName("term_definitions", defs, true);
  // Stops here on a wrong count, since defs[2] is used further down.
  ASSERT_EQ(defs.size(), 6u);
  std::map<std::string, std::string> text;
  // Keyed by language, so the checks below do not depend on the order of the sections; a missing
  // language would show up as an empty string.
  for (TXMLNode* d : defs) text[d->GetAttribute("language")] = d->FindDescendant("text")->AsWideString();
  EXPECT_EQ(text["ru"], "Артериальное давление");
  EXPECT_EQ(text["ar"], "ضغط الدم");
  EXPECT_EQ(text["zh"], "血压");
  EXPECT_EQ(text["ja"], "血圧");
  EXPECT_EQ(text["el"], "Αρτηριακή πίεση");
  TXMLNode* ru = doc.GetRoot()->FindChildByAttribute("translations", "language", "ru");
  // The names and texts here hold characters that must be escaped in XML, so these checks cover
  // decoding next to Cyrillic and Arabic text.
  EXPECT_EQ(ru->FindChild("author")->GetAttribute("name"), "Иван & Ко");
  EXPECT_EQ(ru->FindChild("accreditation")->AsString(), "Врач <кардиолог>");
  EXPECT_EQ(defs[2]->FindDescendant("description")->AsString(), "قياس ضغط الدم الشرياني \"الموضعي\"");

  TXMLDoc plain;
  plain.LoadFromFile(DataDir() / "archetype_no_bom.xml");
  EXPECT_FALSE(plain.UTF8);
  // The roots are compared rather than the documents, because the byte-order mark is the intended
  // difference between the two files.
  EXPECT_EQ(plain.GetRoot()->GetXML(), doc.GetRoot()->GetXML());
}

TEST_F(XMLFiles, Windows1252InputReadsAsUtf8AndKeepsItsBytes) {
  TXMLDoc doc;
  doc.LoadFromFile(DataDir() / "latin1_index.xml");
  TXMLNode* e = doc.GetRoot()->FindChild("entry");
  // The reads give UTF-8. That saving keeps the original bytes is checked by
  // EveryFixtureSavesToTheSameBytes, which goes over this directory as well.
  EXPECT_EQ(e->GetAttribute("name"), "Grüße");
  EXPECT_EQ(e->GetAttribute("price"), "5 €");
  EXPECT_EQ(doc.GetRoot()->Children()->GetItem(1)->AsString(), "café");
}

TEST_F(XMLFiles, EditedMultiScriptDocumentRoundTrips) {
  TXMLDoc doc("terms");
  // Makes the save put the byte-order mark in front, which is checked below and sets the flag
  // again on loading.
  doc.UTF8 = true;
  const std::string values[] = {"Артериальное давление", "ضغط الدم", "血压 & <痛み>", "a \"q\" 'b'", "tab\tend"};
  for (const std::string& v : values) {
    TXMLNode* n = doc.GetRoot()->AddChild("term");
    // Each value is stored both as an attribute and as text, so the two ways of escaping face the
    // same quotes, ampersands and tab.
    n->SetAttribute("label", v);
    n->SetWideString(v);
  }
  const fs::path out = dir_ / "terms.xml";
  doc.SaveToFile(out);
  const std::string bytes = FileToString(out.string());
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  TXMLDoc back;
  back.LoadFromFile(out);
  EXPECT_TRUE(back.UTF8);
  for (int i = 0; i < 5; ++i) {
    TXMLNode* n = back.GetRoot()->Children()->GetItem(i);
    EXPECT_EQ(n->AsWideString(), values[i]);
    EXPECT_EQ(n->GetAttribute("label"), values[i]);
  }
  back.SaveToFile(out);
  // Saving what was loaded must give the same bytes, so a document does not drift with repeated
  // saves.
  EXPECT_EQ(FileToString(out.string()), bytes);
}

TEST_F(XMLFiles, SaveReplacesTheFileWhole) {
  const fs::path out = dir_ / "doc.xml";
  { std::ofstream(out) << "old content that is longer than the new document, by far"; }
  TXMLDoc doc("a");
  doc.SaveToFile(out);
  // The old content was longer, so a save that wrote over it in place would leave a tail behind.
  EXPECT_EQ(FileToString(out.string()), kDecl + "<a />");
  int others = 0;
  for (const auto& e : fs::directory_iterator(dir_)) others += e.path() != out;
  EXPECT_EQ(others, 0);  // no temporary file left beside it
  // A missing directory is not created; the save raises.
  EXPECT_THROW(doc.SaveToFile(dir_ / "missing" / "x.xml"), std::runtime_error);
}

// Every line of the real archetypes, translations in many scripts included,
// stored as values and attributes, comes back unchanged after a file round trip.
TEST_F(XMLFiles, RealArchetypeTextSurvivesAsValues) {
  const fs::path adl = fs::path(QV_TESTDATA_DIR) / "adl";
  ASSERT_TRUE(fs::exists(adl));
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(adl)) {
    std::string text = FileToString(entry.path().string());
    // Left in, the mark would become part of the first line's value.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    // The reader drops carriage returns, so lines that kept theirs would not compare equal after
    // loading.
    SplitToList(ReplaceAll(text, "\r\n", "\n"), '\n', &lines);
    TXMLDoc doc(entry.path().filename().string().substr(0, 7));  // "openEHR"
    doc.UTF8 = true;
    for (const std::string& l : lines) {
      TXMLNode* n = doc.GetRoot()->AddChild("line");
      n->SetAttribute("raw", l);
      // The reader drops leading blanks of text, so the values are stored without them.
      n->SetString(xml::TrimLeadingBlanks(l));
    }
    const fs::path out = dir_ / "adl.xml";
    doc.SaveToFile(out);
    TXMLDoc back;
    back.LoadFromFile(out);
    // Empty lines count too: each is written as an element of its own, with an empty attribute. A
    // wrong count stops the test before the loop indexes past the end.
    ASSERT_EQ(back.GetRoot()->ElementCount(), static_cast<int32_t>(lines.size())) << entry.path();
    for (size_t i = 0; i < lines.size(); ++i) {
      TXMLNode* n = back.GetRoot()->Children()->GetItem(static_cast<int32_t>(i));
      // The attribute keeps the line's leading blanks, which the text of the element cannot.
      EXPECT_EQ(n->GetAttribute("raw"), lines[i]) << entry.path() << ":" << i + 1;
      EXPECT_EQ(n->AsString(), xml::TrimLeadingBlanks(lines[i])) << entry.path() << ":" << i + 1;
      ++checked;
    }
    const std::string saved = FileToString(out.string());
    back.SaveToFile(out);
    EXPECT_TRUE(FileToString(out.string()) == saved) << entry.path();
  }
  // Guards against a run that found hardly any lines and so proved nothing.
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace qv::test
