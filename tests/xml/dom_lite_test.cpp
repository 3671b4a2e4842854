#include "xml/dom_lite.h"

#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

const std::string kDecl = "<?xml version=\"1.0\"?>\n";

Ref<IebDOM> Load(const std::string& body) {
  Ref<IebDOM> dom = NewDOM();
  dom->LoadFromString(kDecl + body);
  return dom;
}

Ref<IebElement> Root(const Ref<IebDOM>& dom) { return dom->GetDocument()->GetdocumentElement(); }

int32_t CodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDOMException& e) {
    return e.Code;
  }
  return 0;
}

TEST(LightDOM, ChildrenSiblingsAndTypes) {
  Ref<IebDOM> dom = Load("<a>x<b/><!--note--></a>");
  Ref<IebNode> first = Root(dom)->GetfirstChild();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetnodeName(), "#text");
  EXPECT_EQ(first->GetnodeType(), 3);
  Ref<IebNode> b = first->GetnextSibling();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetnodeName(), "b");
  EXPECT_EQ(b->GetnodeType(), 1);
  EXPECT_EQ(b->GetpreviousSibling()->GetnodeName(), "#text");
  Ref<IebNode> note = Root(dom)->GetlastChild();
  EXPECT_EQ(note->GetnodeType(), 8);
  EXPECT_FALSE(note->GetnextSibling());
  EXPECT_EQ(dom->GetDocument()->GetnodeType(), 9);
  EXPECT_EQ(Root(dom)->GetchildNodes()->length(), 3);
  // Found without its parent: the parent is searched among the elements.
  Ref<IebNodeList> bs = Root(dom)->getElementsByTagName("b");
  ASSERT_EQ(bs->length(), 1);
  EXPECT_EQ(bs->item(0)->GetpreviousSibling()->GetnodeName(), "#text");
  EXPECT_EQ(bs->item(0)->GetparentNode()->GetnodeName(), "a");
  EXPECT_FALSE(Root(dom)->GetparentNode());
}

TEST(LightDOM, InsertingNeedsAReferenceChildOfThisNode) {
  Ref<IebDOM> dom = Load("<a><b/><c><d/></c></a>");
  Ref<IebDocument> doc = dom->GetDocument();
  Ref<IebNode> d = Root(dom)->getElementsByTagName("d")->item(0);
  try {
    Root(dom)->insertBefore(doc->createElement("x"), d);
    FAIL() << "inserted";
  } catch (const EDOMException& e) {
    EXPECT_EQ(std::string(e.what()), "refChild not found");
    EXPECT_EQ(e.Code, 8);
  }
  Ref<IebNode> foreign = Load("<z/>")->GetDocument()->GetdocumentElement();
  EXPECT_EQ(CodeOf([&] { Root(dom)->insertBefore(doc->createElement("x"), foreign); }), 8);
  Root(dom)->insertBefore(doc->createElement("x"), Root(dom)->GetfirstChild());
  EXPECT_EQ(dom->GetXML(), kDecl + "<a><x /><b /><c><d /></c></a>");
}

TEST(LightDOM, CreatedNodesJoinTheTreeAndLeaveIt) {
  Ref<IebDOM> dom = Load("<a><b/></a>");
  Ref<IebDocument> doc = dom->GetDocument();
  Ref<IebElement> e = doc->createElement("n");
  EXPECT_TRUE(e->GetOwnsNode());
  e->setAttribute("k", "1 < 2");
  e->appendChild(doc->createTextNode("t"));
  Root(dom)->appendChild(e);
  EXPECT_FALSE(e->GetOwnsNode());
  EXPECT_EQ(dom->GetXML(), kDecl + "<a><b /><n k=\"1 &lt; 2\">t</n></a>");
  EXPECT_EQ(e->getAttribute("k"), "1 < 2");
  // Removed, it is owned again and freed with its wrapper.
  Ref<IebNode> b = Root(dom)->GetfirstChild();
  Ref<IebNode> gone = Root(dom)->removeChild(b);
  EXPECT_TRUE(gone->GetOwnsNode());
  EXPECT_EQ(dom->GetXML(), kDecl + "<a><n k=\"1 &lt; 2\">t</n></a>");
  // Replaced: the old node stays alive with its wrapper.
  Ref<IebNode> old = Root(dom)->replaceChild(gone, Root(dom)->GetfirstChild());
  EXPECT_TRUE(old->GetOwnsNode());
  EXPECT_EQ(old->GetnodeName(), "n");
  EXPECT_EQ(dom->GetXML(), kDecl + "<a><b /></a>");
  // A node in the tree moves rather than sitting in two places.
  Root(dom)->appendChild(old);
  Ref<IebNode> n = Root(dom)->GetlastChild();
  old->appendChild(Root(dom)->GetfirstChild());
  EXPECT_EQ(dom->GetXML(), kDecl + "<a><n k=\"1 &lt; 2\">t<b /></n></a>");
  // A node cannot go inside itself.
  EXPECT_EQ(CodeOf([&] { n->appendChild(Root(dom)); }), 13);
  EXPECT_EQ(CodeOf([&] { n->appendChild(n); }), 13);
}

TEST(LightDOM, ReplacingWithASiblingPutsItWhereTheOldChildWas) {
  struct Case {
    std::string newChild, oldChild, xml;
  };
  const Case cases[] = {
      {"n", "o", "<r><a /><b /><n /><c /></r>"},  // from before the old child, others between
      {"a", "o", "<r><n /><b /><a /><c /></r>"},
      {"b", "o", "<r><n /><a /><b /><c /></r>"},  // right before it
      {"c", "o", "<r><n /><a /><b /><c /></r>"},  // right after it
      {"c", "n", "<r><c /><a /><b /><o /></r>"},
      {"fresh", "o", "<r><n /><a /><b /><fresh /><c /></r>"},
  };
  for (const Case& c : cases) {
    Ref<IebDOM> dom = Load("<r><n/><a/><b/><o/><c/></r>");
    Ref<IebDocument> doc = dom->GetDocument();
    Ref<IebNode> newChild = c.newChild == "fresh" ? Ref<IebNode>(doc->createElement("fresh"))
                                                  : Root(dom)->getElementsByTagName(c.newChild)->item(0);
    Ref<IebNode> old = Root(dom)->replaceChild(newChild, Root(dom)->getElementsByTagName(c.oldChild)->item(0));
    EXPECT_EQ(dom->GetXML(), kDecl + c.xml) << c.newChild << " for " << c.oldChild;
    EXPECT_TRUE(old->GetOwnsNode());
    EXPECT_FALSE(newChild->GetOwnsNode());
  }
}

TEST(LightDOM, ANodePutInItsOwnPlaceStaysThere) {
  enum TWay { InsertBeforeItself, InsertBeforeItsOtherWrapper, ReplaceByItsOtherWrapper };
  for (TWay way : {InsertBeforeItself, InsertBeforeItsOtherWrapper, ReplaceByItsOtherWrapper}) {
    Ref<IebDOM> dom = Load("<r><a/><b/></r>");
    Ref<IebNode> a = Root(dom)->GetfirstChild();
    Ref<IebNode> same = way == InsertBeforeItself ? a : Root(dom)->GetfirstChild();
    if (way == ReplaceByItsOtherWrapper) Root(dom)->replaceChild(a, same);
    else Root(dom)->insertBefore(a, same);
    EXPECT_EQ(dom->GetXML(), kDecl + "<r><a /><b /></r>") << way;
    EXPECT_EQ(a->GetnodeName(), "a") << way;
    EXPECT_EQ(a->GetnextSibling()->GetnodeName(), "b") << way;
    EXPECT_FALSE(a->GetOwnsNode()) << way;
  }
}

// A text or comment node has no children and no attributes: its lists are
// empty, and an item of them is a list-index error like any other.
TEST(LightDOM, ListsOfTextAndCommentNodesAreEmpty) {
  Ref<IebDOM> dom = Load("<a>x<!--c--></a>");
  for (const Ref<IebNode>& n : {Root(dom)->GetfirstChild(), Root(dom)->GetlastChild()}) {
    SCOPED_TRACE(n->GetnodeName());
    EXPECT_EQ(n->GetchildNodes()->length(), 0);
    EXPECT_THROW(n->GetchildNodes()->item(0), std::out_of_range);
    EXPECT_EQ(n->Getattributes()->length(), 0);
    EXPECT_THROW(n->Getattributes()->item(0), std::out_of_range);
  }
  EXPECT_THROW(Root(dom)->GetchildNodes()->item(2), std::out_of_range);
  EXPECT_THROW(Root(dom)->Getattributes()->item(0), std::out_of_range);
}

TEST(LightDOM, AttributesAreCopies) {
  Ref<IebDOM> dom = Load("<a k=\"v\"/>");
  Ref<IebNamedNodeMap> map = Root(dom)->Getattributes();
  Ref<IebNode> missing = map->getNamedItem("none");
  EXPECT_EQ(missing->GetnodeValue(), "");
  EXPECT_TRUE(As<IebAttr>(missing)->Getspecified());
  Ref<IebAttr> k = Root(dom)->getAttributeNode("k");
  k->SetValue("changed");
  EXPECT_EQ(Root(dom)->getAttribute("k"), "v");
  EXPECT_EQ(k->GetownerElement()->GettagName(), "a");
  EXPECT_EQ(CodeOf([&] { k->appendChild(k); }), 13);
  EXPECT_EQ(CodeOf([&] { k->Getattributes(); }), 15);
  EXPECT_EQ(CodeOf([&] { k->removeChild(k); }), 13);
  EXPECT_EQ(map->removeNamedItem(k)->GetnodeValue(), "v");
  EXPECT_FALSE(Root(dom)->hasAttributes());
  EXPECT_EQ(CodeOf([&] { Root(dom)->appendChild(k); }), 13);
}

TEST(LightDOM, PrefixesAndNamespaces) {
  Ref<IebDOM> dom = Load("<a xmlns:q=\"urn:q\"><q:b q:id=\"7\"/></a>");
  Ref<IebElement> a = Root(dom);
  EXPECT_EQ(a->Getprefix(), "a");
  a->Setprefix("p");
  EXPECT_EQ(a->GetnodeName(), "p:a");
  EXPECT_EQ(a->Getprefix(), "p");
  EXPECT_EQ(a->GetlocalName(), "a");
  EXPECT_EQ(dom->GetNamespacePrefix("urn:q"), "q");
  Ref<IebNodeList> bs = a->getElementsByTagNameNS("urn:q", "b");
  ASSERT_EQ(bs->length(), 1);
  EXPECT_EQ(bs->item(0)->GetnamespaceURI(), "urn:q");
  EXPECT_EQ(As<IebElement>(bs->item(0))->getAttributeNS("urn:q", "id"), "7");
  dom->GetDocument()->createElementNS("urn:r", "r:x");
  EXPECT_EQ(dom->GetNamespaceURI("r"), "urn:r");
}

TEST(LightDOM, CharacterDataEditsCountFromOne) {
  Ref<IebDOM> dom = Load("<a>abcd</a>");
  Ref<IebCharacterData> t = As<IebCharacterData>(Root(dom)->GetfirstChild());
  t->deleteData(1, 2);
  EXPECT_EQ(t->Getdata(), "cd");
  t->insertData(2, "X&");
  EXPECT_EQ(t->Getdata(), "cX&d");
  EXPECT_EQ(dom->GetXML(), kDecl + "<a>cX&amp;d</a>");
  t->replaceData(1, 1, "\xC3\xA9");
  EXPECT_EQ(t->substringData(1, 1), "\xC3\xA9");
  EXPECT_EQ(t->Getlength(), 4);
  t->appendData("!");
  EXPECT_EQ(t->substringData(4, 10), "d!");
  EXPECT_FALSE(As<IebText>(t)->splitText(1));
}

TEST(LightDOM, DocumentOperations) {
  Ref<IebDOM> dom = Load("<a><b id=\"x\"/></a>");
  Ref<IebDocument> doc = dom->GetDocument();
  EXPECT_EQ(doc->getElementById("x")->GettagName(), "b");
  EXPECT_FALSE(doc->getElementById("y"));
  EXPECT_EQ(CodeOf([&] { doc->createCDATASection("x"); }), 9);
  EXPECT_EQ(CodeOf([&] { doc->createEntityReference("x"); }), 9);
  EXPECT_EQ(CodeOf([&] { doc->createProcessingInstruction("x", "y"); }), 9);
  EXPECT_EQ(CodeOf([&] { doc->Getimplementation()->createDocumentType("x", "", ""); }), 9);
  Ref<IebNode> copy = Root(dom)->cloneNode(true);
  EXPECT_TRUE(copy->GetOwnsNode());
  doc->Getimplementation()->createDocument("urn:n", "fresh", nullptr);
  EXPECT_EQ(dom->GetXML(), kDecl + "<fresh xmlns=\"urn:n\" />");
  EXPECT_EQ(copy->GetnodeName(), "a");
  // The document follows a new load.
  dom->LoadFromString(kDecl + "<other/>");
  EXPECT_EQ(doc->GetnodeName(), "other");
}

}  // namespace
}  // namespace qv
