/*
 * Pins down how nodes store, return and write their values, attributes and children, mostly on
 * trees built in code rather than loaded. Setters escape what they are given and keep it as text,
 * so the tests compare the stored form with the decoded one and catch escaping done twice or not
 * at all. The search and tree tests start from the small tree Sample builds, then look things up
 * or move nodes and compare the written XML. Refused calls are judged by their message, which Msg
 * turns into a string.
 */
#include <gtest/gtest.h>

#include "platform/sys_exceptions.h"
#include "xml/xml_doc.h"

namespace qv::test {
namespace {

// Folds the outcome of a call into one string, so a single comparison checks both that it raised
// and what it said. A call that returns normally gives the bracketed text, which matches no
// expected message here.
std::string Msg(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(XMLDocWriting, NewDocumentAndEmptyElements) {
  TXMLDoc doc("a");
  EXPECT_EQ(doc.GetXML(), "<?xml version=\"1.0\"?>\n<a />");
  // Empty text must not turn the short form into a start and an end tag.
  doc.GetRoot()->AddText("");
  EXPECT_EQ(doc.GetXML(), "<?xml version=\"1.0\"?>\n<a />");
  doc.GetRoot()->AppendNode(std::make_unique<TXMLCommentNode>("x"));
  EXPECT_EQ(doc.GetRoot()->GetXML(), "<a><!--x--></a>");
  EXPECT_EQ(doc.GetXMLFmt(0), doc.GetXML());
  // Set here without a leading blank, while a loaded type keeps one (" html"); both are written
  // with a single blank after DOCTYPE.
  doc.DocType = "html";
  EXPECT_EQ(doc.GetXML(), "<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n<a><!--x--></a>");
  // A document without a declaration cannot be written: the call raises instead of leaving that
  // line out.
  doc.SetDeclaration(nullptr);
  EXPECT_THROW(doc.GetXML(), EAssertionFailed);
}

TEST(XMLNodeValues, StringsAreEscapedOnceAndReadBack) {
  TXMLNode n("a");
  n.SetString("a<b & 'c'");
  EXPECT_EQ(n.GetText(), "a&lt;b &amp; &apos;c&apos;");
  EXPECT_EQ(n.AsString(), "a<b & 'c'");
  n.SetWideString("x & y");
  EXPECT_EQ(n.GetText(), "x &amp; y");
  EXPECT_EQ(n.AsWideString(), "x & y");
  // Multi-script text keeps its bytes.
  const std::string multi = "\xD0\x94\xD0\xB0\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5 "
                            "\xD8\xB6\xD8\xBA\xD8\xB7 \xE8\xA1\x80\xE5\x8E\x8B";
  n.SetWideString(multi);
  EXPECT_EQ(n.GetText(), multi);
  EXPECT_EQ(n.AsString(), multi);
  EXPECT_EQ(n.AsWideString(), multi);
  // Bytes that are not UTF-8 are read as Windows-1252.
  n.SetText("Gr\xFC\xDF" "e \x80");
  // SetText stored the bytes untouched, so the conversion happens on reading: FC becomes C3 BC, DF
  // becomes C3 9F and 80 becomes the three bytes of the euro sign.
  EXPECT_EQ(n.AsString(), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
  n.SetString("caf\xE9");
  // SetString converts before it stores, so here the stored text is already UTF-8.
  EXPECT_EQ(n.GetText(), "caf\xC3\xA9");
}

TEST(XMLNodeValues, BooleansTable) {
  // "Ja" and "1x" show that a value need not be a full English word to count as true. Empty text
  // is plain false, unlike a missing text child, which raises.
  const std::pair<const char*, bool> cases[] = {{"yes", true}, {"Ja", true}, {"T", true}, {"1x", true},
                                                {"true", true}, {"no", false}, {"0", false}, {"false", false},
                                                {"", false}};
  for (const auto& [text, want] : cases) {
    TXMLNode n("a");
    n.SetText(text);
    EXPECT_EQ(n.AsBoolean(), want) << text;
  }
}

TEST(XMLNodeValues, TypedSettersAndReads) {
  TXMLNode n("a");
  n.SetInteger(-12);
  EXPECT_EQ(n.AsInteger(), -12);
  n.SetInt64(1234567890123LL);
  EXPECT_EQ(n.AsInt64(), 1234567890123LL);
  n.SetFloat(2.25);
  EXPECT_EQ(n.GetText(), "2.25");
  EXPECT_DOUBLE_EQ(n.AsFloat(), 2.25);
  n.SetBoolean(true);
  EXPECT_EQ(n.GetText(), "true");
  // The length is given because the first byte is zero and would end a plain literal. In groups of
  // three, 00 01 FF gives "AAH/" and "xyz" gives "eHl6".
  n.SetBinary(std::string("\x00\x01\xFFxyz", 6));
  EXPECT_EQ(n.GetText(), "AAH/eHl6");
  // Line breaks between and after the groups are skipped in decoding.
  n.SetText("AAH/\r\neHl6\n");
  EXPECT_EQ(n.AsBinary(), std::string("\x00\x01\xFFxyz", 6));
  // Three characters do not fill a base64 group of four.
  n.SetText("abc");
  EXPECT_THROW(n.AsBinary(), std::runtime_error);
  n.SetDateTime(EncodeDate(2024, 2, 29));
  EXPECT_EQ(n.GetText(), "2024-02-29");
  EXPECT_DOUBLE_EQ(n.AsDateTime(), EncodeDate(2024, 2, 29));
  EXPECT_EQ(n.NodeCount(), 1);  // every setter wrote the same child
  n.SetText("x");
  EXPECT_THROW(n.AsInteger(), EConvertError);
  // The reads with a default return it where the plain reads would raise.
  EXPECT_EQ(n.GetIntegerDef(7), 7);
  EXPECT_DOUBLE_EQ(n.GetFloatDef(1.5), 1.5);
  EXPECT_DOUBLE_EQ(n.GetDateTimeDef(3), 3);
  // The reference stands for the digit 5, so a read that decoded it would return 5, not 7.
  n.SetText("&#53;");
  EXPECT_EQ(n.GetIntegerDef(7), 7);  // the stored text is not decoded
}

TEST(XMLNodeValues, ElementWithoutTextChild) {
  TXMLNode n("a");
  n.AddChild("b");
  const std::function<void()> reads[] = {[&] { n.AsInteger(); }, [&] { n.AsInt64(); }, [&] { n.AsFloat(); },
                                         [&] { n.AsBoolean(); }, [&] { n.AsDateTime(); }};
  // Number, boolean and date reads need a text child; the string and binary reads below answer
  // with an empty string instead.
  for (const auto& r : reads) EXPECT_EQ(Msg(r), "No value present");
  EXPECT_EQ(n.AsString(), "");
  EXPECT_EQ(n.AsWideString(), "");
  EXPECT_EQ(n.GetText(), "");
  EXPECT_EQ(n.AsBinary(), "");
  EXPECT_DOUBLE_EQ(n.GetDateTimeDef(2), 2);
}

TEST(XMLNodeValues, CommentsRefuseTypedReads) {
  TXMLCommentNode c("5");
  const std::function<void()> reads[] = {[&] { c.AsInteger(); }, [&] { c.AsInt64(); }, [&] { c.AsFloat(); },
                                         [&] { c.AsBoolean(); }, [&] { c.AsDateTime(); }};
  for (const auto& r : reads) EXPECT_EQ(Msg(r), "Not Supported");
  EXPECT_EQ(c.AsString(), "5");
  // Renaming a comment or text node is ignored without an error, since the name marks its kind.
  c.SetName("other");
  EXPECT_EQ(c.Name(), "#comment");
  TXMLTextNode t("x");
  t.SetName("other");
  EXPECT_EQ(t.Name(), "#text");
  EXPECT_EQ(t.ElementCount(), 0);
  // Writing an attribute on a text node raises, but asking for one just finds nothing.
  EXPECT_EQ(Msg([&] { t.SetAttribute("a", "b"); }), "Attributes not supported on text nodes");
  EXPECT_EQ(t.GetAttribute("a"), "");
  EXPECT_EQ(t.AttributeCount(), 0);
}

TEST(XMLNodeValues, LastTextChildIsTheValue) {
  TXMLNode n("a");
  n.AddText("1");
  n.AddChild("b");
  n.AddText("2");
  n.AppendNode(std::make_unique<TXMLCommentNode>("3"));
  EXPECT_EQ(n.AsString(), "2");
  // The setter overwrites the text "2", the last text child, and leaves "1" and the later comment
  // where they are.
  n.SetInteger(5);
  EXPECT_EQ(n.GetXML(), "<a>1<b />5<!--3--></a>");
  EXPECT_EQ(n.ElementCount(), 1);
  EXPECT_EQ(n.FindChild("#text"), nullptr);
  EXPECT_EQ(n.FindChild("#comment"), nullptr);
}

TEST(XMLNodeAttributes, EscapedStoredDecodedRead) {
  TXMLNode n("a");
  n.AddAttribute("t", "x & \"y\"");
  // A raw value is stored as given, so "&lt;" is not escaped again and reads back as "<".
  n.AddRawAttribute("r", "&lt;");
  n.AddIntegerAttribute("i", -3);
  EXPECT_EQ(n.GetXML(), "<a t=\"x &amp; &quot;y&quot;\" r=\"&lt;\" i=\"-3\" />");
  EXPECT_EQ(n.GetAttribute("t"), "x & \"y\"");
  EXPECT_EQ(n.GetAttribute("r"), "<");
  n.SetAttribute("t", "<");
  n.SetAttribute("new", "v");
  EXPECT_EQ(n.Attributes()->Item(0)->Value, "&lt;");
  // Three were added and only "new" was not there yet; setting "t" replaced its value in place.
  EXPECT_EQ(n.AttributeCount(), 4);
  EXPECT_TRUE(n.HasAttribute("new"));
  EXPECT_FALSE(n.HasAttribute("T"));  // names are case-sensitive
  n.Attributes()->Remove("r");
  EXPECT_EQ(n.Attributes()->GetValue("i"), "-3");
  EXPECT_EQ(n.AttributeCount(), 3);
  // With "r" gone the order is t, i, new, so deleting index 0 moves "i" to the front.
  n.Attributes()->Delete(0);
  EXPECT_EQ(n.Attributes()->Item(0)->Name, "i");
  EXPECT_EQ(n.GetAttribute("missing"), "");
}

// <r><a x="1" id="k"><c id="deep"/></a><b/><a/></r>
std::unique_ptr<TXMLNode> Sample() {
  auto r = std::make_unique<TXMLNode>("r");
  // The returned pointer is only borrowed: the parent owns the child.
  TXMLNode* a = r->AddChild("a");
  a->AddAttribute("x", "1");
  a->AddAttribute("id", "k");
  a->AddChild("c")->AddAttribute("id", "deep");
  r->AddChild("b");
  r->AddChild("a");
  return r;
}

TEST(XMLNodeSearch, FindAndCollect) {
  auto r = Sample();
  EXPECT_EQ(r->FindChild("a"), r->Children()->GetItem(0));
  EXPECT_EQ(r->FindChild("c"), nullptr);
  EXPECT_EQ(r->FindDescendant("c")->GetAttribute("id"), "deep");
  EXPECT_EQ(r->FindChildByAttribute("a", "x", "1"), r->Children()->GetItem(0));
  EXPECT_EQ(r->FindChildByAttribute("a", "x", "2"), nullptr);
  TXMLNode* found = nullptr;
  EXPECT_TRUE(r->FindByID("deep", found));
  EXPECT_EQ(found->Name(), "c");
  EXPECT_FALSE(r->FindByID("none", found));
  TXMLNodes list;
  // The last argument chooses between direct children (false) and the whole subtree (true).
  r->GetElementsByName("a", list, false);
  EXPECT_EQ(list.size(), 2u);
  list.clear();
  r->GetElementsWithAttribute("x", list, false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->Name(), "a");
  list.clear();
  r->GetElementsWithAttribute("id", list, true);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->Name(), "c");  // pre-order
  // An existing child is returned as it is; only a missing name, as on the next line, makes a new
  // one.
  EXPECT_EQ(r->ForceChild("b"), r->Children()->GetItem(1));
  EXPECT_EQ(r->ForceChild("z")->Name(), "z");
}

TEST(XMLNodeTree, ExtractInsertAndReplaceKeepElementsInStep) {
  auto r = Sample();
  r->AddText("t");
  EXPECT_EQ(r->IndexOfNode(r->FindChild("b")), 1);
  std::unique_ptr<TXMLNode> b = r->ExtractNode(1);
  EXPECT_EQ(b->Name(), "b");
  EXPECT_EQ(r->ElementCount(), 2);
  r->Children()->Insert(0, std::move(b));
  EXPECT_EQ(r->Children()->GetItem(0)->Name(), "b");
  // Replacing the element "b" with text takes the element count from three back to two.
  r->Children()->SetNode(0, std::make_unique<TXMLTextNode>("u"));
  EXPECT_EQ(r->ElementCount(), 2);
  EXPECT_EQ(r->GetInnerXML(), "u<a x=\"1\" id=\"k\"><c id=\"deep\" /></a><a />t");
  EXPECT_EQ(Msg([&] { r->Children()->Add(nullptr); }).rfind("Adding nil node", 0), 0u);
  EXPECT_EQ(r->IndexOfNode(nullptr), -1);
}

TEST(XMLNodeTree, CloneCopiesNameValueAndElements) {
  TXMLDoc doc;
  doc.LoadFromString("<?xml version=\"1.0\"?>\n<a x=\"1\"><b>t</b>u<!--c--></a>");
  // The clone drops the attribute and the comment, and puts the value "u" ahead of the child
  // elements although it followed "b" in the source.
  EXPECT_EQ(doc.GetRoot()->Clone(true)->GetXML(), "<a>u<b>t</b></a>");
  EXPECT_EQ(doc.GetRoot()->Clone(false)->GetXML(), "<a>u</a>");
}

TEST(XMLNodeTree, InnerXMLReplacesChildren) {
  TXMLDoc doc("r");
  TXMLNode* r = doc.GetRoot();
  r->AddChild("old");
  r->SetInnerXML("<a p=\"1\">x</a><!-- c -->tail<b/>");
  EXPECT_EQ(r->GetInnerXML(), "<a p=\"1\">x</a><!--c -->tail<b />");
  // Nodes read from a fragment must name the document they were put into.
  EXPECT_EQ(r->FindChild("a")->Document(), &doc);
  // A fragment that does not read leaves the children as they were.
  for (const char* bad : {"<a>", "</r><x>", "<a></b>", "x<!--"}) {
    EXPECT_EQ(Msg([&] { r->SetInnerXML(bad); }).rfind("XML error at line: ", 0), 0u) << bad;
    EXPECT_EQ(r->GetInnerXML(), "<a p=\"1\">x</a><!--c -->tail<b />") << bad;
  }
  TXMLTextNode t("x");
  EXPECT_THROW(t.SetInnerXML("<a/>"), EAssertionFailed);
}

}  // namespace
}  // namespace qv::test
