// The saved bytes of the archetype XML: the text written straight from the
// model (saves, digests) is the text of the tree SaveToXML builds laid out
// one element a line, the elements are the bytes kept from before the writer
// wrote text directly, and a file read and written again keeps its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/archetype_xml_out.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/ontology.h"
#include "generated_collection.h"
#include "util/encoders.h"
#include "util/string_utils.h"
#include "xml/xml_doc.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(QV_SOURCE_DIR) / "tests" / "archetype" / "data";

Ref<IArchetypeCollection> LoadText(const std::string& xml) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromString(xml, "memory.xml");
  return c;
}

// The text without its layout: the line breaks and indentation between a
// ">" and a "<" after the declaration's line.
std::string WithoutLayout(const std::string& text) {
  const size_t body = text.find('\n') + 1;
  std::string out = text.substr(0, body);
  for (size_t i = body; i < text.size(); ++i) {
    if (text[i] == '\n' && out.back() == '>') {
      size_t j = i + 1;
      while (j < text.size() && text[j] == ' ') ++j;
      if (j == text.size() || text[j] == '<') {
        i = j - 1;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The text the tree of SaveToDoc writes, and each archetype's through
// SaveToXML, must be what the collection writes directly, but for the layout.
void ExpectTreeGivesTheSameText(IArchetypeCollection& c) {
  const std::string text = WithoutLayout(c.GetXML());
  TXMLDoc document;
  c.SaveToDoc(document);
  EXPECT_EQ(document.GetXML(), text);
  const std::string rootEnd = "</qva:qvArchetypes>";
  for (int i = 0; i < c.GetCount(); ++i) {
    TXMLDoc one("scratch");
    c.GetArchetype(i)->SaveToXML(*one.GetRoot());
    const std::string single = WithoutLayout(c.GetArchetypeXML(i));
    const std::string archetype = one.GetRoot()->FindChild("archetype")->GetXML();
    ASSERT_GE(single.size(), archetype.size() + rootEnd.size());
    EXPECT_EQ(single.substr(single.size() - archetype.size() - rootEnd.size()), archetype + rootEnd) << i;
    EXPECT_NE(text.find(archetype), std::string::npos) << i;
  }
}

TEST(ArchetypeXmlBytes, GeneratedCollectionWritesTheKeptBytes) {
  const std::string expected = FileToString((kData / "generated_saved.xml").string());
  ASSERT_FALSE(expected.empty());
  Ref<IArchetypeCollection> c = GeneratedCollection(2, 50);
  const std::string text = c->GetXML();
  EXPECT_EQ(WithoutLayout(text), expected);
  EXPECT_EQ(c->GetMD5(), MD5Hex(text));
  const fs::path file = fs::path(testing::TempDir()) / ("qv_generated_" + std::to_string(::getpid()) + ".xml");
  c->SaveToFile(file.string());
  EXPECT_EQ(FileToString(file.string()), text);
  fs::remove(file);
  ExpectTreeGivesTheSameText(*c);
  EXPECT_EQ(c->CopyTo(nullptr)->GetXML(), text);
  // Read and written again: the same bytes, from the laid-out text and from
  // the one-line text of before.
  for (const std::string& read : {text, expected}) {
    Ref<IArchetypeCollection> back = LoadText(read);
    EXPECT_EQ(back->GetXML(), text);
    ExpectTreeGivesTheSameText(*back);
  }
}

TEST(ArchetypeXmlBytes, EveryConstraintKindWritesTheKeptBytes) {
  const std::string expected = FileToString((kData / "all_constraints_saved.xml").string());
  ASSERT_FALSE(expected.empty());
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromFile((kData / "all_constraints.xml").string());
  // The second archetype has no submission date, which a load sets to now.
  c->GetArchetype(1)->GetDescription()->GetSubmission()->SetDate(46010.5);
  const std::string text = c->GetXML();
  EXPECT_EQ(WithoutLayout(text), expected);
  ExpectTreeGivesTheSameText(*c);
  EXPECT_EQ(c->CopyTo(nullptr)->GetXML(), text);
  EXPECT_EQ(LoadText(expected)->GetXML(), text);
  EXPECT_EQ(LoadText(text)->GetXML(), text);
}

// The layout: one element a line, two blanks a level, a text on its
// element's line, a line feed at the end.
TEST(ArchetypeXmlBytes, ElementsAreLaidOutOneALineAndIndented) {
  std::string text;
  {
    TArchetypeXMLText out(text);
    out.Declaration();
    out.Open("root");
    out.Attribute("a", "1");
    out.Open("group");
    out.TextElement("text", "line one\r\nline two");
    out.TextElement("empty", "");
    out.Open("inner");
    out.Open("leaf");
    out.Attribute("code", "at0001");
    out.Close();
    out.Close();
    out.Close();
    out.TextElement("last", "x");
    out.Close();
    out.EndOfDocument();
  }
  EXPECT_EQ(text,
            "<?xml version=\"1.0\"?>\n"
            "<root a=\"1\">\n"
            "  <group>\n"
            "    <text>line one\r\nline two</text>\n"
            "    <empty />\n"
            "    <inner>\n"
            "      <leaf code=\"at0001\" />\n"
            "    </inner>\n"
            "  </group>\n"
            "  <last>x</last>\n"
            "</root>\n");
}

// The archetypes the program carries, read and written again: laid out as
// they are, and a second save writes the bytes of the first.
TEST(ArchetypeXmlBytes, TheCarriedArchetypesKeepTheirLayoutFromSaveToSave) {
  const fs::path folder = fs::path(QV_SOURCE_DIR) / "resources" / "archetypes";
  for (const char* name : {"CEN-PatientHistory.v1.xml", "CEN-CDAI.v1.xml", "CEN-LegacyHistory.v1.xml"}) {
    SCOPED_TRACE(name);
    const std::string shipped = FileToString((folder / name).string());
    ASSERT_FALSE(shipped.empty());
    const std::string first = LoadText(shipped)->GetXML();
    EXPECT_EQ(LoadText(first)->GetXML(), first);
    // No fewer lines than the file has (its editor joined a few), and no
    // two elements on one line.
    const auto lines = [](const std::string& t) { return std::count(t.begin(), t.end(), '\n'); };
    EXPECT_GE(lines(first), lines(shipped));
    EXPECT_EQ(first.find("><"), std::string::npos);
  }
  // The patient history was written by this program: it reads back byte for byte.
  const std::string history = FileToString((folder / "CEN-PatientHistory.v1.xml").string());
  EXPECT_EQ(LoadText(history)->GetXML(), history);
}

TEST(ArchetypeXmlBytes, EmptyCollectionAndEmptyArchetype) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  EXPECT_EQ(c->GetXML(),
            "<?xml version=\"1.0\"?>\n<qva:qvArchetypes xmlns:qva=\"http://www.quorvane.org/schemas/qvArchetypes\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" />\n");
  ExpectTreeGivesTheSameText(*c);
  c->NewArchetype({});
  ExpectTreeGivesTheSameText(*c);
}

// Values the writer copies as they are and values it must escape or recode
// as the tree stores them: in element texts and in attributes.
TEST(ArchetypeXmlBytes, EscapedTextsAndAttributesMatchTheTree) {
  const std::string values[] = {
      "plain",
      "",
      " ",
      "a & b < c > d \" e ' f",
      "tab\tline\nreturn\rform\f",
      std::string("nul\0after", 9),
      std::string("\0first", 6),
      "\x01\x02\x1f control",
      "\x7f delete",
      "Кровь 血压 ü",
      "Latin-1 \xe9t\xe9",                 // not UTF-8: recoded
      "broken \xc3",                        // a cut sequence
      "mixed \xe9 & <tag>",
      "&amp; already escaped",
      std::string(9000, 'x'),                 // longer than the room left
      std::string(9000, 'y') + "<",
      std::string(9000, 'z') + "\xe9",
  };
  for (const std::string& value : values) {
    Ref<IArchetypeCollection> c = GeneratedCollection(1, 12);
    TArchetype& a = *c->GetArchetype(0);
    a.SetText(value);
    a.SetUseage(value);
    a.GetDescription()->GetEnglishDescription()->SetMisuse(value);
    a.GetDescription()->GetAuthors().Add(value + ":" + value);
    TDataItem* top = a.GetDefinition()->GetRootGroup()->GetItem(0);
    top->SetOpenEHRName(value);
    top->SetV3OutboundRelationShip(value);
    top->GetisCalculated()->SetExpressionText("x" + value);
    a.GetOntology()->GetTerminologyDefinition()->AddTermDefinition("at0100", value, value, value, value, value);
    a.GetOntology()->GetConstraintDefinition()->AddConstraintDefinition("ac0002", value, value, value);
    SCOPED_TRACE(testing::PrintToString(value));
    ExpectTreeGivesTheSameText(*c);
  }
}

// A user's texts keep the blanks at their ends through a save and a read:
// the text read is the text set, and a second save writes the bytes of the
// first.
TEST(ArchetypeXmlBytes, TextsKeepTheirBlanksFromSaveToSave) {
  for (const std::string value : {"trailing ", " leading", "  both  ", "\ttabbed\t", "line\n", " "}) {
    SCOPED_TRACE(testing::PrintToString(value));
    Ref<IArchetypeCollection> c = GeneratedCollection(1, 12);
    TArchetype& a = *c->GetArchetype(0);
    a.SetText("concept" + value);
    TArchetypeDescription& english = *a.GetDescription()->GetEnglishDescription();
    english.SetPurpose("purpose" + value);
    english.SetUse(value + "use");
    english.SetMisuse(value);
    a.GetDescription()->SetRights("rights" + value);
    a.GetOntology()->GetTerminologyDefinition()->AddTermDefinition("at0100", "en", "term" + value,
                                                                   "description" + value, value, value);
    a.GetOntology()->GetConstraintDefinition()->AddConstraintDefinition("ac0002", "en", "text" + value, value);
    a.GetOntology()->GetConstraintDefinition()->AddConstraintBinding("ac0002", "SNOMED-CT", "query" + value);
    const std::string first = c->GetXML();
    Ref<IArchetypeCollection> back = LoadText(first);
    TArchetype& b = *back->GetArchetype(0);
    EXPECT_EQ(b.GetText(), "concept" + value);
    EXPECT_EQ(b.GetDescription()->GetEnglishDescription()->GetPurpose(), "purpose" + value);
    EXPECT_EQ(b.GetDescription()->GetEnglishDescription()->GetUse(), value + "use");
    EXPECT_EQ(b.GetDescription()->GetEnglishDescription()->GetMisuse(), value);
    EXPECT_EQ(b.GetDescription()->GetRights(), "rights" + value);
    EXPECT_EQ(b.GetOntology()->GetTerminologyDefinition()->GetTermText("at0100", "en"), "term" + value);
    EXPECT_EQ(b.GetOntology()->GetTerminologyDefinition()->GetTermDescription("at0100", "en"), "description" + value);
    EXPECT_EQ(back->GetXML(), first);
  }
}

// The writer refuses an attribute after an element's content: the text
// could not hold it where the tree would.
TEST(ArchetypeXmlBytes, AttributeAfterContentIsRefused) {
  std::string text = "<r>";
  {
    TArchetypeXMLText out(text);
    out.Open("a");
    out.Attribute("x", "1");
    out.TextElement("b", "t");
    EXPECT_THROW(out.Attribute("y", "2"), std::logic_error);
    out.Close();
  }
  // Appended to what the text held, and cut to its length.
  EXPECT_EQ(text, "<r><a x=\"1\">\n  <b>t</b>\n</a>");
}

}  // namespace
}  // namespace qv::test
