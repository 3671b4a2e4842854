// A loaded tree's nodes are made from the load's records when first asked
// for, and a subtree not made yet is written from the records: every way of
// reaching a tree must see the tree the reader read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "xml/xml_doc.h"

namespace {

using qv::TXMLAttributeList;
using qv::TXMLCommentNode;
using qv::TXMLDoc;
using qv::TXMLNode;
using qv::TXMLNodeList;
using qv::TXMLTextNode;

const std::string kDecl = "<?xml version=\"1.0\"?>\n";

// A dump of the whole tree, made by visiting every node through the
// node interface (so every node is made): kinds, names, attributes, texts
// and the document each node names.
std::string Dump(TXMLNode* Top, const TXMLDoc* Doc) {
  std::string Out;
  std::vector<std::pair<TXMLNode*, int>> Stack{{Top, 0}};
  while (!Stack.empty()) {
    auto [N, Depth] = Stack.back();
    Stack.pop_back();
    Out += std::string(static_cast<size_t>(Depth), ' ');
    if (auto* T = dynamic_cast<TXMLTextNode*>(N)) {
      Out += (T->IsComment() ? "comment[" : "text[") + T->Text + "]";
      Out += N->Document() ? " doc" : "";
      Out += N->Attributes() || N->Children() ? " lists!" : "";
      Out += "\n";
      continue;
    }
    Out += "element " + N->Name() + (N->Document() == Doc ? "" : " other-doc");
    const TXMLAttributeList* A = N->Attributes();
    for (int32_t I = 0; A && I < A->Count(); ++I)
      Out += " " + A->Item(I)->Name + "=" + A->Item(I)->Value + (A->Item(I)->Document == Doc ? "" : "(other-doc)");
    const TXMLNodeList* C = N->Children();
    Out += " nodes=" + std::to_string(C->Count()) + " elements=" + std::to_string(C->ElementCount()) + "\n";
    for (int32_t I = C->Count() - 1; I >= 0; --I) Stack.push_back({C->GetNode(I), Depth + 1});
  }
  return Out;
}

struct TCase {
  const char* What;
  std::string Body;
  // The root written back; empty: the body itself.
  std::string Written;
};

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> C = {
      {"one empty root", "<r/>", "<r />"},
      {"root with text", "<r>x</r>", ""},
      {"attributes only", "<r a=\"1\" b=\"\"/>", "<r a=\"1\" b=\"\" />"},
      {"nested with attributes and text",
       "<r k=\"v\"><a x=\"&amp;&lt;\">t<b/>u</a><c><d e=\"\">w</d></c></r>",
       "<r k=\"v\"><a x=\"&amp;&lt;\">t<b />u</a><c><d e=\"\">w</d></c></r>"},
      {"blank text is dropped, leading blanks cut",
       "<r>\n  <a>  lead and trail  </a>\n  <b> </b>\n</r>", "<r><a>lead and trail  </a><b /></r>"},
      {"comments inside kept, outside dropped", "<!-- before --><r><!--in-->x<!--   --></r><!-- after -->",
       "<r><!--in-->x</r>"},
      {"prefixed names", "<p:r xmlns:p=\"u\"><p:a q:b=\"1\">t</p:a></p:r>", ""},
      {"prefixes on some names only", "<p:r a=\"1\" q:b=\"2\" c=\"3\"><s d:e=\"4\" f=\"5\"/><t:u/><v/></p:r>",
       "<p:r a=\"1\" q:b=\"2\" c=\"3\"><s d:e=\"4\" f=\"5\" /><t:u /><v /></p:r>"},
      {"processing instruction in content drops its attributes", "<r><?pi a=\"1\"?><e f=\"2\"/></r>",
       "<r><e f=\"2\" /></r>"},
      {"multi-script text and values", "<r l=\"ру\">Артериальное давление, 血压</r>", ""},
      {"siblings at several depths", "<r><a><b><c/></b></a><a/><a><b/><b>z</b></a></r>",
       "<r><a><b><c /></b></a><a /><a><b /><b>z</b></a></r>"},
      {"subtrees ending on an attribute", "<r><a x=\"1\"><b y=\"2\" z=\"\"/></a><c w=\"3\"/>t</r>",
       "<r><a x=\"1\"><b y=\"2\" z=\"\" /></a><c w=\"3\" />t</r>"},
  };
  return C;
}

TEST(XMLStore, WrittenBeforeAndAfterTheNodesAreMade) {
  for (const TCase& C : Cases()) {
    SCOPED_TRACE(C.What);
    const std::string Expected = C.Written.empty() ? C.Body : C.Written;
    TXMLDoc Lazy;
    Lazy.LoadFromString(kDecl + C.Body);
    EXPECT_EQ(Lazy.GetRoot()->GetXML(), Expected);  // from the records
    TXMLDoc Made;
    Made.LoadFromString(kDecl + C.Body);
    const std::string Tree = Dump(Made.GetRoot(), &Made);
    EXPECT_EQ(Made.GetRoot()->GetXML(), Expected);  // from the nodes
    EXPECT_EQ(Made.GetXML(), Lazy.GetXML());
    EXPECT_EQ(Dump(Lazy.GetRoot(), &Lazy), Tree);
    EXPECT_EQ(Tree.find("lists!"), std::string::npos);
    EXPECT_EQ(Tree.find("other-doc"), std::string::npos);
    EXPECT_EQ(Tree.find(" doc"), std::string::npos);  // text nodes name no document
  }
}

// A node whose children are still in the records counts them without
// making them: the count its list has once made.
TEST(XMLStore, CountsBeforeTheNodesAreMade) {
  for (const TCase& C : Cases()) {
    SCOPED_TRACE(C.What);
    TXMLDoc Doc;
    Doc.LoadFromString(kDecl + C.Body);
    std::vector<TXMLNode*> Stack{Doc.GetRoot()};
    while (!Stack.empty()) {
      TXMLNode* N = Stack.back();
      Stack.pop_back();
      const int32_t Counted = N->NodeCount();
      const TXMLNodeList* L = N->Children();
      EXPECT_EQ(Counted, L ? L->Count() : 0) << N->Name();
      for (int32_t I = 0; L && I < L->Count(); ++I) Stack.push_back(L->GetNode(I));
    }
  }
}

// Parts of the tree made in any order, then the whole written: the made and
// the unmade parts join into the same text.
TEST(XMLStore, PartlyMadeTreesWriteWhole) {
  const std::string Body = "<r><a k=\"1\"><b>x</b><c><d />y</c></a><e><f g=\"2\">z</f></e><h /></r>";
  const std::vector<std::vector<std::vector<int>>> Paths = {
      {{0}},
      {{0, 1}},
      {{1, 0}, {0, 0}},
      {{0, 1, 0}},
      {{1}, {0, 1}},
  };
  for (const auto& Visit : Paths) {
    TXMLDoc Doc;
    Doc.LoadFromString(kDecl + Body);
    for (const auto& Path : Visit) {
      TXMLNode* N = Doc.GetRoot();
      for (int I : Path) N = N->Children()->GetItem(I);
      N->Children();
    }
    EXPECT_EQ(Doc.GetRoot()->GetXML(), Body);
    EXPECT_EQ(Doc.GetRoot()->GetInnerXML(), Body.substr(3, Body.size() - 7));
  }
}

// Changes to a node whose children are still in the records.
TEST(XMLStore, EditsOfUnmadeNodesKeepTheRest) {
  const std::string Body = "<r><a k=\"1\"><b>x</b></a></r>";
  struct TEdit {
    const char* What;
    void (*Apply)(TXMLNode& A);
    std::string Written;
  };
  const std::vector<TEdit> Edits = {
      {"renamed", [](TXMLNode& A) { A.SetName("z"); }, "<r><z k=\"1\"><b>x</b></z></r>"},
      {"new children", [](TXMLNode& A) { A.SetChildren(std::make_unique<TXMLNodeList>()); }, "<r><a k=\"1\" /></r>"},
      {"no attributes", [](TXMLNode& A) { A.SetAttributes(nullptr); }, "<r><a><b>x</b></a></r>"},
      {"attribute added", [](TXMLNode& A) { A.AddAttribute("m", "&"); }, "<r><a k=\"1\" m=\"&amp;\"><b>x</b></a></r>"},
      {"text set", [](TXMLNode& A) { A.SetString("<"); }, "<r><a k=\"1\"><b>x</b>&lt;</a></r>"},
      {"child added", [](TXMLNode& A) { A.AddChild("n"); }, "<r><a k=\"1\"><b>x</b><n /></a></r>"},
      {"child taken", [](TXMLNode& A) { A.ExtractNode(0); }, "<r><a k=\"1\" /></r>"},
  };
  for (const TEdit& E : Edits) {
    SCOPED_TRACE(E.What);
    TXMLDoc Doc;
    Doc.LoadFromString(kDecl + Body);
    TXMLNode* A = Doc.GetRoot()->FindChild("a");
    ASSERT_NE(A, nullptr);
    E.Apply(*A);
    EXPECT_EQ(Doc.GetRoot()->GetXML(), E.Written);
    Dump(Doc.GetRoot(), &Doc);
    EXPECT_EQ(Doc.GetRoot()->GetXML(), E.Written);
  }
}

// A node taken out before its children are made keeps its records: after
// the document is gone and after the document has loaded something else.
TEST(XMLStore, UnmadeNodesOutliveTheirLoad) {
  const std::string Body = "<r><a k=\"1\"><b>x<!--c--></b></a><a k=\"2\"><b>y</b></a></r>";
  std::unique_ptr<TXMLNode> First, Second;
  {
    TXMLDoc Doc;
    Doc.LoadFromString(kDecl + Body);
    First = Doc.GetRoot()->ExtractNode(0);
    Second = Doc.GetRoot()->ExtractNode(0);
    Doc.LoadFromString(kDecl + "<other><a k=\"3\"/></other>");
    EXPECT_EQ(Doc.GetRoot()->GetXML(), "<other><a k=\"3\" /></other>");
  }
  EXPECT_EQ(First->GetXML(), "<a k=\"1\"><b>x<!--c--></b></a>");
  EXPECT_EQ(Second->FindChild("b")->AsString(), "y");
  EXPECT_EQ(Second->GetAttribute("k"), "2");
  First.reset();
  EXPECT_EQ(Second->GetXML(), "<a k=\"2\"><b>y</b></a>");
}

// A failed load leaves the old tree, made or not, as it was.
TEST(XMLStore, FailedLoadKeepsAnUnmadeTree) {
  TXMLDoc Doc;
  Doc.LoadFromString(kDecl + "<r><a k=\"1\">x</a><b/></r>");
  Doc.GetRoot()->Children();
  EXPECT_THROW(Doc.LoadFromString(kDecl + "<q><a k=\"2\">y</b></q>"), std::runtime_error);
  EXPECT_EQ(Doc.GetRoot()->GetXML(), "<r><a k=\"1\">x</a><b /></r>");
  EXPECT_EQ(Doc.GetRoot()->FindChild("a")->GetAttribute("k"), "1");
}

// Threads that only read one freshly loaded tree make its nodes at once.
TEST(XMLStore, ReadersOnSeveralThreadsSeeOneTree) {
  std::string Body = "<r>";
  for (int I = 0; I < 300; ++I)
    Body += "<e i=\"" + std::to_string(I) + "\"><f>" + std::to_string(I) + "</f><g><h /></g></e>";
  Body += "</r>";
  TXMLDoc Reference;
  Reference.LoadFromString(kDecl + Body);
  const std::string Tree = Dump(Reference.GetRoot(), &Reference);
  for (int Round = 0; Round < 3; ++Round) {
    TXMLDoc Doc;
    Doc.LoadFromString(kDecl + Body);
    std::vector<std::string> Dumps(4), Texts(4);
    std::vector<std::thread> Threads;
    for (size_t T = 0; T < Dumps.size(); ++T)
      Threads.emplace_back([&, T] {
        if (T % 2) Texts[T] = Doc.GetRoot()->GetXML();
        Dumps[T] = Dump(Doc.GetRoot(), nullptr);
        Texts[T] = Doc.GetRoot()->GetXML();
      });
    for (auto& T : Threads) T.join();
    for (size_t T = 0; T < Dumps.size(); ++T) {
      EXPECT_TRUE(Texts[T] == Body) << "thread " << T;
      EXPECT_TRUE(Dumps[T] == Dump(Doc.GetRoot(), nullptr)) << "thread " << T;
    }
    EXPECT_TRUE(Dump(Doc.GetRoot(), &Doc) == Tree);
  }
}

}  // namespace
