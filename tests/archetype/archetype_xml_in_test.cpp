// The elements the model's readers see: read quickly from a file's text
// they must be what the XML reader's tree gives (names, attributes and
// their decoded values, value texts, order, look-ups), and every text the
// quick reader does not take must be left to the XML reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "archetype/archetype_collection.h"
#include "archetype/archetype_xml_in.h"
#include "generated_collection.h"
#include "xml/xml_doc.h"
#include "xml/xml_node.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Both readers get this same limit, so a difference over depth can't come from the test's own
// set-up. The deep cases below are sized from it.
constexpr int kDepth = 20;

// What the XML reader makes of the text, or null when it refuses it.
std::unique_ptr<TXMLDoc> TreeOf(const std::string& text, int maxDepth = kDepth) {
  // MaxDepth is set before the load because the limit has to be in force while the text is parsed.
  auto doc = std::make_unique<TXMLDoc>();
  doc->MaxDepth = maxDepth;
  try {
    doc->LoadFromString(text);
  } catch (const std::exception&) {
    // A refusal becomes null so that the caller can compare outcomes instead of handling
    // exceptions. The message is dropped here; the test of failing files below looks at it.
    return nullptr;
  }
  return doc;
}

// Drops carriage returns and Ctrl-Z (26) from text meant for the quick reader, while the XML
// reader gets the raw text. For example "1\r\n2" becomes "1\n2", which is what both must then
// report.
std::string WithoutStripped(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == 26; });
  return text;
}

// The elements of both trees numbered in document order.
void Number(const TXMLNode& node, std::map<const TXMLNode*, int>& numbers) {
  // The size is taken before the insertion, so the root gets 0, its first child 1, and a parent is
  // numbered before its children. The keys are addresses: the tree must outlive the map.
  numbers.emplace(&node, static_cast<int>(numbers.size()));
  for (const TXMLNode* child : node.Children()->ElementList()) Number(*child, numbers);
}

void Number(const TArchetypeXMLIn& e, std::map<const TArchetypeXMLIn*, int>& numbers) {
  numbers.emplace(&e, static_cast<int>(numbers.size()));
  for (const TArchetypeXMLIn& child : e.Children()) Number(child, numbers);
}

template <class T>
int NumberOf(const T* e, const std::map<const T*, int>& numbers) {
  // -1 stands for a look-up that found nothing, so two misses compare equal and a miss against a
  // hit does not. at() throws for an element that was not numbered, such as one from another tree.
  return e ? numbers.at(e) : -1;
}

// Compares one pair of elements, then calls itself for each pair of children. Elements are
// compared by their document-order numbers, so a look-up that returns a wrong element of the right
// name is noticed.
void ExpectSame(const TXMLNode& node, const TArchetypeXMLIn& in, const std::map<const TArchetypeXMLIn*, int>& inNumbers,
                const std::map<const TXMLNode*, int>& numbers, const std::set<std::string>& names,
                const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(NumberOf(&in, inNumbers), numbers.at(&node));
  EXPECT_EQ(in.Name(), node.Name());
  // The loop below runs to the node's count, so unequal counts end the comparison of this element.
  // ASSERT leaves this call alone; the caller goes on with the next sibling.
  ASSERT_EQ(in.AttributeCount(), node.AttributeCount());
  for (int i = 0; i < node.AttributeCount(); ++i) {
    const std::string& name = node.Attributes()->Item(i)->Name;
    // Presence is asked apart from the value: an absent attribute also reads as "", so the value
    // alone could not tell z="" from no z.
    EXPECT_TRUE(in.HasAttribute(name)) << name;
    EXPECT_EQ(in.Attribute(name), node.GetAttribute(name)) << name;
  }
  EXPECT_FALSE(in.HasAttribute("absent"));
  EXPECT_EQ(in.Attribute("absent"), "");
  EXPECT_EQ(in.Text(), const_cast<TXMLNode&>(node).AsString());
  const std::vector<TXMLNode*>& kids = node.Children()->ElementList();
  size_t i = 0;
  for (const TArchetypeXMLIn& child : in.Children()) {
    // Keeps kids[i] in range when the quick side has more children. The count check after the loop
    // catches the opposite case, where it has fewer.
    ASSERT_LT(i, kids.size());
    ExpectSame(*kids[i], child, inNumbers, numbers, names, where + "/" + kids[i]->Name());
    ++i;
  }
  EXPECT_EQ(i, kids.size());
  // Look-ups by every name in the tree, and by one that is not there.
  for (const std::string& name : names) {
    // The names come from the whole tree, so many are missing below a given element. That tests
    // misses as well as which of several elements with one name is found.
    EXPECT_EQ(NumberOf(in.FindChild(name), inNumbers), NumberOf<TXMLNode>(node.FindChild(name), numbers)) << name;
    EXPECT_EQ(NumberOf(in.FindDescendant(name), inNumbers), NumberOf<TXMLNode>(node.FindDescendant(name), numbers))
        << name;
  }
}

// Both trees are numbered in full before the walk, because a look-up can return an element the
// walk has not reached yet.
void ExpectSameTree(TXMLNode& top, const TArchetypeXMLIn& in) {
  std::map<const TXMLNode*, int> numbers;
  Number(top, numbers);
  std::map<const TArchetypeXMLIn*, int> inNumbers;
  Number(in, inNumbers);
  ASSERT_EQ(inNumbers.size(), numbers.size());
  // "absent" makes sure that at least one name is looked up which the tested texts do not hold.
  std::set<std::string> names{"absent"};
  for (const auto& [n, number] : numbers) names.insert(n->Name());
  ExpectSame(top, in, inNumbers, numbers, names, top.Name());
}

// Reads the text both ways: when the quick reader takes it, the XML reader
// must too, with the same elements. Answers whether it was taken.
bool ReadBothWays(const std::string& text, int maxDepth = kDepth) {
  TArchetypeXMLInput quick;
  // The quick reader gets the stripped text and the XML reader the raw one, with the same depth
  // limit for both.
  const bool taken = quick.ReadText(WithoutStripped(text), maxDepth);
  std::unique_ptr<TXMLDoc> tree = TreeOf(text, maxDepth);
  if (tree) {
    // Made from the tree, the elements are the tree's.
    const TArchetypeXMLInput fromTree(*tree->GetRoot());
    // This runs whenever the XML reader accepts the text, so a text the quick reader leaves still
    // tests the elements made from the tree.
    ExpectSameTree(*tree->GetRoot(), *fromTree.Root());
  }
  if (!taken) {
    // A refusal must leave no root, so that a half-read tree can't be taken for a result.
    EXPECT_EQ(quick.Root(), nullptr);
    return false;
  }
  if (!tree) {
    // The quick reader may refuse more than the XML reader but must not accept more. The return is
    // needed because there is no tree to compare with below.
    ADD_FAILURE() << "the XML reader refuses what the quick reader took";
    return true;
  }
  ExpectSameTree(*tree->GetRoot(), *quick.Root());
  return true;
}

// The quick reader leaves a text without a declaration, so a case needs this in front to be judged
// for the feature it names.
const char* const kDecl = "<?xml version=\"1.0\"?>\n";

struct TCase {
  const char* name;
  // A std::string, not a C string, because one case holds a NUL: its ten characters are given with
  // an explicit length so that the text does not end at "<a>x".
  std::string text;
  bool quick;  // taken by the quick reader
};

TEST(ArchetypeXmlIn, QuickReaderGivesTheTreesElements) {
  const std::string d = kDecl;
  const TCase cases[] = {
      {"one empty root", d + "<a/>", true},
      {"no blank after the declaration", "<?xml version=\"1.0\"?><a></a>", true},
      {"blanks, a byte order mark", " \n\xEF\xBB\xBF\t<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n\n<a/>\n\n", true},
      {"nesting and order",
       d + "<r><b x=\"1\"/><c><d/><b x=\"2\"/></c><b x=\"3\"><e/></b><f></f></r>", true},
      {"prefixed names", d + "<qva:root xmlns:qva=\"urn:x\" xsi:type=\"t\"><qva:item/></qva:root>", true},
      {"blanks inside tags",
       d + "< qva : root  a = \"1\"\n\tb=\"2\"  >< c /></ qva:root >", true},
      {"blanks before the end of tags", d + "<root a = \"1\"\n\tb=\"2\"  ><c x=\"y\" /></root >", true},
      {"prefix and name apart", d + "<p :x a=\"1\"><q: y/></p: x>", true},
      {"attributes without blanks between", d + "<a x=\"1\"y=\"2\"z=\"\"/>", true},
      {"the first of repeated attributes", d + "<a x=\"1\" x=\"2\"/>", true},
      {"markup and lines in values", d + "<a x=\"<b> &amp; c\nd\"/>", true},
      {"entities", d + "<a x=\"&lt;&gt;&amp;&quot;&apos;&#233;&#x41;&bogus;&\">&lt;t&gt; &#8364; &amp</a>", true},
      {"Latin-1 bytes", d + "<a x=\"caf\xE9\">na\xEFve</a>", true},
      {"UTF-8", d + "<a x=\"\xD0\xA3\xD0\xB7\xD0\xB5\xD0\xBB\">\xE2\x82\xAC</a>", true},
      {"names with digits, '-' and '_'", d + "<_a-1 b_2-=\"x\"><Z9/></_a-1>", true},
      {"leading blanks cut, trailing kept", d + "<a> \n\t text \t </a>", true},
      {"the last text run", d + "<a>first<b>inner</b> second  <c/>\n</a>", true},
      {"blank runs are no text", d + "<a>   <b/>\n\t</a>", true},
      {"a lone line feed before a tag", d + "<a>\n<b>\n</b>\n</a>\n", true},
      {"a line feed leading text", d + "<a>\nx\ny</a>", true},
      {"'>' in text", d + "<a>x > y</a>", true},
      {"text after a child of the root", d + "<r><a/>tail</r>", true},
      {"more elements than a block holds", d + [] {
         std::string s = "<r>";
         // Every third i gives a nested pair: 1334 pairs and 2666 single elements make 5334, or
         // 5335 with the root. The first e in the text lies inside a g, the first directly under
         // the root is i = 1, so child and descendant look-ups can differ.
         for (int i = 0; i < 4000; ++i) s += i % 3 ? "<e i=\"" + std::to_string(i) + "\"/>" : "<g><e>t</e></g>";
         return s + "</r>";
       }(), true},
      {"deep, within the limit", d + [] {
         std::string s;
         // 19 groups and the leaf make 20 nested elements, exactly the limit.
         for (int i = 0; i < kDepth - 1; ++i) s += "<g>";
         s += "<leaf/>";
         for (int i = 0; i < kDepth - 1; ++i) s += "</g>";
         return s;
       }(), true},
      // Left to the XML reader.
      {"deeper than the limit", d + [] {
         std::string s;
         // One group more puts the leaf on level 21, one past the limit.
         for (int i = 0; i < kDepth; ++i) s += "<g>";
         s += "<leaf/>";
         for (int i = 0; i < kDepth; ++i) s += "</g>";
         return s;
       }(), false},
      {"a comment in the root", d + "<a><!-- note --><b/></a>", false},
      {"a comment before the root", d + "<!-- note --><a/>", false},
      {"a comment after the root", d + "<a/><!-- note -->", false},
      {"a DOCTYPE", d + "<!DOCTYPE a>\n<a/>", false},
      {"a processing instruction in the root", d + "<a><?pi x=\"1\"?></a>", false},
      {"text before the root", d + "text<a/>", false},
      {"text after the root", d + "<a/>text", false},
      {"a second root", d + "<a/><b/>", false},
      {"single quotes", d + "<a x='1'/>", false},
      {"an attribute without a value", d + "<a x/>", false},
      {"an unquoted value", d + "<a x=1/>", false},
      {"an unclosed value", d + "<a x=\"1/>", false},
      {"a wrong end tag", d + "<a><b></a></b>", false},
      {"an end tag of another prefix", d + "<p:a></q:a>", false},
      {"an unclosed element", d + "<a><b/>", false},
      {"an end tag too many", d + "<a/></a>", false},
      {"no declaration", "<a/>", false},
      {"no root", d, false},
      {"empty", "", false},
      {"a dot in a name", d + "<a.b/>", false},
      {"two prefixes", d + "<a:b:c/>", false},
      {"a name starting with a digit", d + "<1a/>", false},
      {"a byte above 127 in a name", d + "<caf\xE9/>", false},
      {"'/ >' apart", d + "<a / >", false},
      {"a control character", d + "<a>x\x01y</a>", false},
      {"a form feed", d + "<a\f/>", false},
      {"a NUL", d + std::string("<a>x\0y</a>", 10), false},
      {"an unclosed declaration", "<?xml version=\"1.0\"<a/>", false},
      {"a declaration without a target", "<? version=\"1.0\"?><a/>", false},
      {"an ampersand name", d + "<&a/>", false},
      {"a megabyte of '<'", d + std::string(1 << 20, '<'), false},
      {"a megabyte of quotes", d + "<a x=\"" + std::string(1 << 20, '"'), false},
      {"many attributes", d + [] {
         std::string s = "<a";
         // 20,000 attributes share seven names, x0 to x6. x0 comes first with 0 and then with 7,
         // so both readers must settle repeats alike in a long tag too.
         for (int i = 0; i < 20000; ++i) s += " x" + std::to_string(i % 7) + "=\"" + std::to_string(i) + "\"";
         return s + "/>";
       }(), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadBothWays(c.text), c.quick);
  }
}

TEST(ArchetypeXmlIn, CarriageReturnsAndCtrlZAreDroppedAsTheReaderDropsThem) {
  // The dropped characters stand in a value, in text, between tags and after the root. The XML
  // reader sees them raw, so equal results show that it removes them itself.
  const std::string text = "<?xml version=\"1.0\"?>\r\n<a x=\"1\r\n2\">\r\n<b>t\x1A\r\nu</b>\r\n</a>\r\n\x1A";
  EXPECT_TRUE(ReadBothWays(text));
}

// Texts cut, doubled and changed at random places: whatever the quick
// reader takes, the XML reader reads the same.
TEST(ArchetypeXmlIn, ChangedTextsNeverReadDifferently) {
  const std::string base = std::string(kDecl) +
                           "<qva:root xmlns:qva=\"urn:x\">\n <archetype useage=\"a&amp;b\" published=\"true\">\n"
                           "  <concept><identifier> id.v1 </identifier><text>T&lt;1&gt;</text></concept>\n"
                           "  <DataGroup id=\"at0001\" min=\"1\"><DataElement id=\"at0002\"/>\n  tail\n</DataGroup>\n"
                           " </archetype>\n</qva:root>\n";
  const std::string pieces[] = {"<", ">", "/", "=", "\"", "'", " ", "\n", ":", "&", ";", "!", "?", "-",
                                "a", "1", "\xE9", "\t", "</a>", "<a>", "<!--", "-->", "\r", "\x01"};
  // A fixed seed, with plain remainders in place of library distributions, lets a failing round
  // come up again when the same build is run again.
  std::mt19937 random(23);
  int taken = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string text = base;
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < changes; ++k) {
      // The position may equal the size, which means the end of the text: insert and erase allow
      // that, while the replacement below has to check for it.
      const size_t at = random() % (text.size() + 1);
      switch (random() % 4) {
        case 0:
          text.insert(at, pieces[random() % std::size(pieces)]);
          break;
        case 1:
          text.erase(at, 1 + random() % 4);
          break;
        case 2:
          // One character is replaced by one, so a longer piece such as "<!--" counts here as '<'.
          if (at < text.size()) text[at] = pieces[random() % std::size(pieces)][0];
          break;
        default:
          // Doubles up to 11 characters from elsewhere. The remainder needs a text that isn't
          // empty: three changes erase at most 12 characters, far fewer than the base has.
          text.insert(at, text.substr(random() % text.size(), random() % 12));
          break;
      }
    }
    SCOPED_TRACE(text);
    if (ReadBothWays(text)) ++taken;
    // Stops at the first text that reads differently, so its trace is not buried under later ones.
    // The count below can then fall short as a mere consequence.
    if (HasFailure()) break;
  }
  // Enough of them stay well formed to test the taken side too.
  EXPECT_GT(taken, 200);
}

// Collections read through the quick reader and through the XML tree
// hold the same model.
TEST(ArchetypeXmlIn, CollectionsReadTheSameEitherWay) {
  const std::string saved = GeneratedCollection(3, 30)->GetXML();
  std::string crlf;
  // The same text with CRLF line ends; it must load to a model that saves with plain line feeds
  // again.
  for (char c : saved) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string commented = saved;
  // Comments inside and before the first archetype make the quick reader leave the text, so this
  // variant is loaded through the XML reader.
  commented.insert(commented.find('>', commented.find("<archetype ")) + 1, "<!-- left to the reader -->");
  commented.insert(commented.find("<archetype "), "<!-- left to the reader -->");
  const fs::path file = fs::path(testing::TempDir()) / "qv_archetype_xml_in.xml";
  for (const std::string* text : std::initializer_list<const std::string*>{&saved, &crlf, &commented}) {
    TXMLDoc doc;
    doc.LoadFromString(*text);
    Ref<IArchetypeCollection> byTree = MakeRef<TArchetypeCollection>();
    byTree->LoadFromDoc(doc, "tree.xml");
    EXPECT_EQ(byTree->GetXML(), saved);
    Ref<IArchetypeCollection> byString = MakeRef<TArchetypeCollection>();
    byString->LoadFromString(*text, "string.xml");
    EXPECT_EQ(byString->GetXML(), saved);
    EXPECT_EQ(byString->GetFileName(), "string.xml");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is loaded. Binary mode keeps the line ends exactly as given.
    std::ofstream(file, std::ios::binary) << *text;
    Ref<IArchetypeCollection> byFile = MakeRef<TArchetypeCollection>();
    byFile->LoadFromFile(file.string());
    EXPECT_EQ(byFile->GetXML(), saved);
    EXPECT_EQ(byFile->GetFileName(), file.string());
    EXPECT_EQ(byFile->GetMD5(), byTree->GetMD5());
  }
  fs::remove(file);
}

// A file the quick reader leaves fails with the XML reader's own message,
// and the collection keeps what it held.
TEST(ArchetypeXmlIn, FilesLeftToTheReaderFailWithItsMessage) {
  // An unclosed element, single quotes and a missing declaration: three reasons, also in the table
  // above, for which the quick reader leaves a text.
  const std::string bad[] = {
      std::string(kDecl) + "<qva:qvArchetypes><archetype></qva:qvArchetypes>",
      std::string(kDecl) + "<qva:qvArchetypes><archetype x='1'/></qva:qvArchetypes>",
      "<qva:qvArchetypes/>",
  };
  Ref<IArchetypeCollection> c = GeneratedCollection(1, 5);
  const std::string before = c->GetXML();
  for (const std::string& text : bad) {
    // The expected message is taken from the XML reader itself, so a change of its wording does
    // not break this test. If it stays empty, the reader accepted the text and the case proves
    // nothing.
    std::string expected;
    try {
      TXMLDoc doc;
      doc.LoadFromString(text);
    } catch (const std::exception& e) {
      expected = e.what();
    }
    ASSERT_FALSE(expected.empty()) << text;
    try {
      c->LoadFromString(text, "bad.xml");
      ADD_FAILURE() << "loaded " << text;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
    // Checked after each text, so a load that fails half way can't leave an archetype behind
    // unnoticed.
    EXPECT_EQ(c->GetXML(), before);
  }
}

}  // namespace
}  // namespace qv::test
