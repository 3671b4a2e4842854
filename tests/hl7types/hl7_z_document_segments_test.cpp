// The document descriptor ZDS, the graph description ZGD, the coded-value
// tree node ZTV and the tree read from a message of ZTV segments.
#include <gtest/gtest.h>

#include <functional>

#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"
#include "hl7types/hl7_ztv_tree.h"
#include "hl7types_test_support.h"
#include "platform/class_registry.h"

namespace qv {
namespace {

// Aims a new segment object at one line of the message. The index starts at 0 with MSH, so 1 is
// the first segment after it.
template <class T>
Ref<T> SegmentOf(const Ref<THL7_Message>& m, int Index) {
  Ref<T> s = NewSegment<T>(m);
  s->SetSegmentIndex(Index);
  return s;
}

// Turns an exception into its text so that a test can compare it. The bracketed answer makes a
// call that raised nothing fail the comparison with a readable value.
std::string What(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(HL7ZSegments, KeywordsListsAndAssign) {
  // Segment 1 is a nearly empty ZDS and segment 2 one with five keywords; 3 and 4 are ZGD and 5 is
  // ZTV. The tests below write through the objects and read the result back from the message text.
  auto m = test::Parse("MSH|^~\\&|\rZDS|ID1\rZDS|||||||||||||a~b~c~d~e\r"
                       "ZGD|G1|1|Smith^John\rZGD||||||||||||X~Y~Z\rZTV|T|P|1|C^Code\r");
  auto zds = SegmentOf<THL7ZDS>(m, 1);
  zds->SetSTATUS("DRAFT");
  zds->SetKEYWORDS(0, MakeRef<TDefaultCE>("", "first"));
  zds->SetKEYWORDS(1, MakeRef<TDefaultCE>("", "second"));
  // Keywords are repetitions of field 13, parted by a tilde. Each was made with an empty
  // identifier, so its text stands in the second component, after the caret.
  EXPECT_EQ(m->GetSegmentString(1), "ZDS|ID1|||||||DRAFT|||||^first~^second");
  EXPECT_EQ(zds->GetKEYWORDS_List()->Count(), 2);
  EXPECT_EQ(zds->GetKEYWORDS(1)->GetText(), "second");

  auto five = SegmentOf<THL7ZDS>(m, 2);
  // The destination starts with five keywords and the source has two. The count of 2 and the equal
  // segment texts show that the surplus repetitions go away instead of staying behind the copied
  // ones.
  five->HL7Assign(Ref<IInterface>(Ref<IZDS>(zds)));
  EXPECT_EQ(five->GetKEYWORDSCount(), 2);
  EXPECT_EQ(m->GetSegmentString(2), m->GetSegmentString(1));

  auto zgd = SegmentOf<THL7ZGD>(m, 3);
  // The same shrinking for authors: three in the destination, one in the source, and only
  // Smith^John may remain.
  auto three = test::Parse("MSH|^~\\&|\rZGD|||A^1~B^2~C^3\r");
  auto dest = SegmentOf<THL7ZGD>(three, 1);
  dest->HL7Assign(Ref<IInterface>(Ref<IZGD>(zgd)));
  EXPECT_EQ(dest->GetAuthor_List()->Count(), 1);
  EXPECT_EQ(three->GetSegmentString(1), "ZGD|G1|1|Smith^John");

  auto ztv = SegmentOf<THL7ZTV>(m, 5);
  EXPECT_EQ(ztv->GetCode()->GetText(), "Code");
  // The text is kept from before the refused copies, to show that a source of the wrong type
  // leaves the destination as it was.
  const std::string before = m->GetSegmentString(3);
  EXPECT_EQ(What([&] { zgd->HL7Assign(Ref<IInterface>(Ref<IZTV>(ztv))); }), "Source should support IZGD");
  EXPECT_EQ(What([&] { ztv->HL7Assign(Ref<IInterface>(Ref<IZGD>(zgd))); }), "Source should support IZTV");
  EXPECT_EQ(What([&] { zds->HL7Assign(Ref<IInterface>(Ref<IZGD>(zgd))); }), "Source should support IZDS");
  EXPECT_EQ(m->GetSegmentString(3), before);

  // Looks the classes up by name in the registry, which fails for a class that is compiled but
  // never registered.
  for (const char* name : {"THL7ZDS", "THL7ZGD", "THL7ZTV", "THL7AL1", "THL7ZUS", "THL7RF1", "THL7PRD", "THL7STF"})
    EXPECT_NE(FindClass(name), nullptr) << name;
}

// The codes of a tree, as "A{B{C},D}".
std::string Shape(const TCENode& node) {
  // A node without children is written as its bare code, so a tree whose root is empty gives an
  // empty string.
  std::string s = node.Identifier();
  if (node.ChildCount() == 0) return s;
  s += "{";
  for (int i = 0; i < node.ChildCount(); ++i) s += (i ? "," : "") + Shape(*node.Child(i));
  return s + "}";
}

std::string TreeOf(const std::vector<std::string>& rows) {
  std::string text = "MSH|^~\\&|\r";
  for (const auto& r : rows) text += r + "\r";
  return text;
}

TEST(HL7CodedValueTree, ReadsTheRequestedTree) {
  // The fields of a row are the tree, the parent's code, a number that grows with the depth, and
  // the node's own code. In the second case C names the unknown parent Q and is dropped; B is
  // closed with it, so E is dropped too, while D still finds the root A.
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    const char* root;
    const char* shape;
  } cases[] = {
      {"depth first", {"ZTV|T||0|A", "ZTV|T|A|1|B", "ZTV|T|B|2|C", "ZTV|T|A|1|D"}, "T", "A{B{C},D}"},
      {"unknown parent dropped, then only the root open",
       {"ZTV|T||0|A", "ZTV|T|A|1|B", "ZTV|T|Q|2|C", "ZTV|T|B|2|E", "ZTV|T|A|1|D"}, "T", "A{B,D}"},
      {"other trees before the root skipped",
       {"ZTV|U||0|X", "ZTV|U|X|1|Y", "ZTV|T||0|A", "ZTV|T|A|1|B"}, "T", "A{B}"},
      // A code set names each row by its own concept: after the root, the
      // parent decides, whatever the row's TreeID.
      {"later rows attach by their parent", {"ZTV|T||0|A", "ZTV|U|A|1|X", "ZTV|V|A|1|B"}, "T", "A{X,B}"},
      {"a child as the root keeps its subtree",
       {"ZTV|A||0|A", "ZTV|B|A|1|B", "ZTV|C|B|2|C", "ZTV|D|A|1|D", "ZTV|E|D|2|E"}, "B", "B{C}"},
      {"no tree requested: the first", {"PID|1", "ZTV|U||0|X", "ZTV|U|X|1|Y"}, "", "X{Y}"},
      {"no such tree", {"ZTV|U||0|X"}, "T", ""},
  };
  for (const Case& c : cases) {
    TCETreeStore store;
    store.Load(TreeOf(c.rows), c.root);
    // Root can be dereferenced even when the requested tree is not in the message; it is then a
    // node with no code and no children.
    EXPECT_EQ(Shape(*store.Root()), c.shape) << c.what;
  }
  TCETreeStore store;
  store.Load(TreeOf({"ZTV|T||0|A^Root^SCT", "ZTV|T|A|1|B^Child"}), "T");
  // Two nodes are loaded and the count is 1, so Count is not the total number of nodes.
  EXPECT_EQ(store.Count(), 1);
  EXPECT_EQ(store.Root()->Code()->GetText(), "Root");
  EXPECT_EQ(store.Root()->Child(0)->Code()->GetText(), "Child");
  // Loading again replaces the tree.
  store.Load(TreeOf({"ZTV|T||0|Z"}), "T");
  EXPECT_EQ(Shape(*store.Root()), "Z");
}

// A hostile message can nest nodes as deep as it has segments: taking the
// tree apart must not recurse once per level.
TEST(HL7CodedValueTree, DeepChainsDoNotExhaustTheStack) {
  auto root = std::make_unique<TCENode>();
  TCENode* node = root.get();
  // AddChild answers the new node, so each pass hangs the next one below it and the result is a
  // single chain.
  for (int i = 0; i < 200000; ++i) node = node->AddChild({});
  // Destroys the whole chain at once; a destructor that called itself for each level would run out
  // of stack here.
  root.reset();
  std::string text = "MSH|^~\\&|\rZTV|T||0|N0\r";
  // Each row names the node before it as its parent, giving N0 to N499: 500 nodes with 499 steps
  // between them.
  for (int i = 1; i < 500; ++i)
    text += "ZTV|T|N" + std::to_string(i - 1) + "|" + std::to_string(i) + "|N" + std::to_string(i) + "\r";
  TCETreeStore store;
  store.Load(text, "T");
  int levels = 0;
  // The walk ends at the first node that does not have exactly one child, so a lost or misplaced
  // row would give a smaller number.
  for (const TCENode* n = store.Root(); n->ChildCount() == 1; n = n->Child(0)) ++levels;
  EXPECT_EQ(levels, 499);
}

}  // namespace
}  // namespace qv
