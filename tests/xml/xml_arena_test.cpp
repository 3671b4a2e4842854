// Nodes and attributes of a loaded tree come from the load's arena: they
// must behave as heap objects do, whatever outlives what.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "xml/xml_arena.h"
#include "xml/xml_doc.h"

namespace {

const std::string kText =
    "<?xml version=\"1.0\"?>\n<r><a k=\"1\" l=\"2\">x<b/></a><!-- c --><p:d q:e=\"&amp;\">y</p:d></r>";

TEST(XMLArena, LoadedNodesOutliveTheirDocument) {
  std::unique_ptr<qv::TXMLNode> a, d;
  {
    qv::TXMLDoc doc;
    doc.LoadFromString(kText);
    a = doc.GetRoot()->ExtractNode(0);
    d = doc.GetRoot()->ExtractNode(1);
  }
  EXPECT_EQ(a->GetXML(), "<a k=\"1\" l=\"2\">x<b /></a>");
  a->Attributes()->Delete(0);
  a->AddAttribute("m", "3");
  a->AppendNode(std::move(d));
  EXPECT_EQ(a->GetXML(), "<a l=\"2\" m=\"3\">x<b /><p:d q:e=\"&amp;\">y</p:d></a>");
  a.reset();
}

TEST(XMLArena, NodesOfTwoLoadsMixInOneTree) {
  qv::TXMLDoc target;
  target.LoadFromString(kText);
  for (int i = 0; i < 3; ++i) {
    qv::TXMLDoc source;
    source.LoadFromString(kText);
    target.GetRoot()->AppendNode(source.GetRoot()->ExtractNode(0));
    target.GetRoot()->AddChild("made")->SetString("by hand");
  }
  EXPECT_EQ(target.GetRoot()->NodeCount(), 9);
  target.GetRoot()->SetInnerXML("<z/>");
  EXPECT_EQ(target.GetRoot()->GetXML(), "<r><z /></r>");
}

TEST(XMLArena, ArenasNestAndBlocksFreeOnAnyThread) {
  std::unique_ptr<qv::TXMLNode> outer, inner;
  {
    qv::TXMLArena a;
    outer = std::make_unique<qv::TXMLNode>("outer");
    {
      qv::TXMLArena b;
      inner = std::make_unique<qv::TXMLNode>("inner", "t");
    }
    outer->AddAttribute("k", "v");
  }
  auto heap = std::make_unique<qv::TXMLNode>("heap");
  heap->AppendNode(std::move(inner));
  std::thread([&] {
    outer.reset();
    heap.reset();
  }).join();
  EXPECT_FALSE(outer);
}

// A large load spans many chunks; freeing a part and then the rest frees
// every chunk (the leak checker sees the rest).
TEST(XMLArena, LargeLoadFreesInAnyOrder) {
  std::string text = "<?xml version=\"1.0\"?>\n<r>";
  for (int i = 0; i < 20000; ++i) text += "<e a=\"" + std::to_string(i) + "\">text " + std::to_string(i) + "</e>";
  text += "</r>";
  std::unique_ptr<qv::TXMLNode> kept;
  {
    qv::TXMLDoc doc;
    doc.LoadFromString(text);
    ASSERT_EQ(doc.GetRoot()->NodeCount(), 20000);
    kept = doc.GetRoot()->ExtractNode(12345);
    for (int i = 0; i < 5000; ++i) doc.GetRoot()->ExtractNode(0);
  }
  EXPECT_EQ(kept->GetXML(), "<e a=\"12345\">text 12345</e>");
}

}  // namespace
