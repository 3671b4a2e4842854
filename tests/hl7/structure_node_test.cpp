// Message structure trees: REF_I12, IMAGELIST and the node kinds.
#include <gtest/gtest.h>

#include "hl7/structure_node.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

using TNames = std::vector<std::string>;

// Parses from the first name on and returns whether the names fit the structure. If out is given,
// it receives one record for each segment placed.
bool Parse(TRootNode& root, const TNames& names, std::vector<std::string>* out = nullptr) {
  int32_t p = 0;
  return root.ParseSegmentList(names, p, 0, "", out);
}

TEST(StructureTree, REFI12Headers) {
  auto ref = CreateREFI12Structure();
  std::vector<std::string> records;
  ASSERT_TRUE(Parse(*ref, {"MSH", "RF1", "PRD", "PID"}, &records));
  EXPECT_EQ(ref->HL7SegmentIndex("MSH=0"), 0);
  EXPECT_EQ(ref->HL7SegmentIndex("RF1=0"), 1);
  EXPECT_EQ(ref->HL7SegmentIndex("PRD=0"), 2);
  EXPECT_EQ(ref->HL7SegmentIndex("PID=0"), 3);
  // A record holds the segment with its occurrence, then "@" and its position in the list.
  EXPECT_EQ(records, (std::vector<std::string>{"MSH=0@0", "RF1=0@1", "PRD=0@2", "PID=0@3"}));
}

TEST(StructureTree, REFI12NeedsAProvider) {
  auto ref = CreateREFI12Structure();
  EXPECT_FALSE(Parse(*ref, {"MSH", "RF1", "PID"}));
  // After a failed parse the tree exists but is empty: MSH did match, yet nothing of the partial
  // result can be queried.
  ASSERT_TRUE(ref->GetTree());
  EXPECT_EQ(ref->GetTree()->ChildCount(), 0);
  EXPECT_EQ(ref->HL7SegmentIndex("MSH=0"), -1);
}

TEST(StructureTree, REFI12History) {
  auto ref = CreateREFI12Structure();
  // The unknown ZZZ at the end does not make this parse fail. OBR stands at 4 and its two OBX at 5
  // and 6.
  ASSERT_TRUE(Parse(*ref, {"MSH", "RF1", "PRD", "PID", "OBR", "OBX", "OBX", "ZZZ"}));
  EXPECT_EQ(ref->HL7SegmentIndex("HISTORY=0,OBR=0,OBX=1"), 6);
  EXPECT_EQ(ref->HL7SegmentCount("HISTORY=0,OBR=0,OBX"), 2);
  EXPECT_EQ(ref->HL7SegmentIndex("HISTORY,OBR"), 4);
  // An occurrence that was not parsed gives -1, or 0 for a count. An occurrence that is not a
  // number, or a path with no steps, throws.
  EXPECT_EQ(ref->HL7SegmentIndex("HISTORY=1,OBR=0"), -1);
  EXPECT_EQ(ref->HL7SegmentCount("HISTORY=5,OBR=0,OBX"), 0);
  EXPECT_THROW(ref->HL7SegmentIndex("HISTORY=x,OBR=0"), std::invalid_argument);
  EXPECT_THROW(ref->HL7SegmentCount(std::vector<std::string>{}), EAssertionFailed);
}

TEST(StructureTree, REFI12Groups) {
  auto ref = CreateREFI12Structure();
  ASSERT_TRUE(Parse(*ref, {"MSH", "RF1", "PRD", "PRD", "PID", "AL1", "AL1", "ORC", "OBR", "OBX", "ORC", "OBR", "OBX",
                           "PV1", "ORC", "RXO", "RXR", "ORC", "RXO", "PRB", "VAR", "ROL", "VAR", "VAR", "OBX", "GOL"}));
  EXPECT_EQ(ref->HL7SegmentIndex("PRD=1"), 3);
  EXPECT_EQ(ref->HL7SegmentIndex("AL1=1"), 6);
  // The second ORC, at 10, starts a second HISTORY, and occurrences are counted afresh inside it,
  // so the path says ORC=0.
  EXPECT_EQ(ref->HL7SegmentIndex("HISTORY=1,ORC=0"), 10);
  // Each RXO falls into a DRUGS group of its own: the first, at 15, shares DRUGS=0 with the RXR at
  // 16, and the second is at 18.
  EXPECT_EQ(ref->HL7SegmentIndex("MEDICATIONS=0,DRUGS=1,RXO=0"), 18);
  EXPECT_EQ(ref->HL7SegmentIndex("MEDICATIONS=0,DRUGS=0,RXR=0"), 16);
  // VAR is numbered below its parent: the one at 20 belongs to PRB, while those at 22 and 23 are
  // VAR=0 and VAR=1 of ROL.
  EXPECT_EQ(ref->HL7SegmentIndex("PROBLEMS=0,PRB=0,VAR=0"), 20);
  EXPECT_EQ(ref->HL7SegmentIndex("PROBLEMS=0,ROL=0,VAR=1"), 23);
  EXPECT_EQ(ref->HL7SegmentIndex("PROBLEMS=0,OBX=0"), 24);
  EXPECT_EQ(ref->HL7SegmentIndex("GOALS=0,GOL=0"), 25);
}

TEST(StructureTree, NodeKinds) {
  // The node is defined in lower case and still takes MSH. The "*" node takes a segment of another
  // name, here XYZ, and a path must address it as "*".
  TRootNode any("ANY");
  any.AddNode(new TDefinedNode("msh"));
  any.AddNode(new TDefinedNode("*"));
  EXPECT_TRUE(Parse(any, {"MSH", "XYZ"}));
  EXPECT_EQ(any.HL7SegmentIndex("*=0"), 1);

  TRootNode none("NONE");
  // The numbers are the most and the fewest repeats. With a minimum of 0 the group may be missing
  // and B fits at once; with 1 the same list fails. A maximum of 2 takes two A and refuses the
  // third.
  none.AddNode((new TRepeatingGroup("G", 10, 0))->AddNode(new TDefinedNode("A")));
  none.AddNode(new TDefinedNode("B"));
  EXPECT_TRUE(Parse(none, {"B"}));
  TRootNode one("ONE");
  one.AddNode((new TRepeatingGroup("G", 10, 1))->AddNode(new TDefinedNode("A")));
  EXPECT_FALSE(Parse(one, {"B"}));
  TRootNode capped("CAP");
  capped.AddNode((new TRepeatingGroup("G", 2, 1))->AddNode(new TDefinedNode("A")));
  EXPECT_TRUE(Parse(capped, {"A", "A"}));
  EXPECT_FALSE(Parse(capped, {"A", "A", "A"}));

  TParsedNodeList stack;
  EXPECT_THROW(stack.Pop(), EAssertionFailed);
}

TEST(StructureTree, ImageList) {
  auto images = CreateImageListStructure();
  ASSERT_TRUE(Parse(*images, {"Qv_IMAGE_TITLE^L", "Qv_IMAGE^L", "Qv_IMAGE^L", "Qv_IMAGE_COMMENT^L"}));
  // The title and the first image share IMAGES=0. The second image, at 2, opens IMAGES=1, and the
  // comment at 3 belongs to it.
  EXPECT_EQ(images->HL7SegmentIndex("IMAGES=0,Qv_IMAGE_TITLE^L=0"), 0);
  EXPECT_EQ(images->HL7SegmentIndex("IMAGES=1,Qv_IMAGE^L=0"), 2);
  EXPECT_EQ(images->HL7SegmentIndex("IMAGES=1,Qv_IMAGE_COMMENT^L=0"), 3);
  std::string text;
  images->Print(0, text, true);
  // The group must occur at least once; its upper bound is the largest 32-bit integer.
  EXPECT_NE(text.find("{          \"IMAGES\" Cardinality1-2147483647"), std::string::npos);
}

TEST(StructureTree, UnparsedTreeAnswersNothing) {
  auto ref = CreateREFI12Structure();
  EXPECT_EQ(ref->HL7SegmentIndex("MSH=0"), -1);
  EXPECT_EQ(ref->HL7SegmentCount("MSH"), 0);
}

}  // namespace
}  // namespace qv
