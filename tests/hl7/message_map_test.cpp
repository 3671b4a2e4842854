// Message maps in bracket notation: building, validating, path queries.
#include <gtest/gtest.h>

#include "hl7/comma_text.h"
#include "hl7/hl7_map_templates.h"
#include "hl7/message_map.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

using TLines = std::vector<std::string>;

// Leading blanks give the depth, so PD1 and the first NTE hang below PID. Square brackets mark an
// optional segment and braces a repeating one; a brace alone on a line opens a repeating group
// made of the deeper lines after it.
const TLines kORU = {"MSH",          "{",           "    [PID]",           "        [PD1]",
                     "        {[NTE]}", "    [PV1]", "        [PV2]",       "    {",
                     "        [ORC]", "        OBR", "            {[NTE]}", "            {[OBX]}",
                     "                {[NTE]}", "        {[CTI]}", "    }", "}",
                     "[DSC]"};

// Hands the root back so that a ParseList call can be chained to it. The map must be selected
// before anything is parsed.
TebMapRoot& Selected(TebMapRoot& root, const TLines& lines) {
  root.AddMap("M", lines, true);
  root.SelectMap("M");
  return root;
}

// Returns the text of the exception, or an empty string when the names fit the map. It catches
// std::exception, so errors other than rule errors are compared by their text too.
std::string ErrorOf(TebMapRoot& root, const TLines& names) {
  try {
    root.ParseList(names);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(MessageMap, BuildsTheRulesOfTheNotation) {
  TebMapRoot root;
  Selected(root, kORU);
  TebMapNode* map = root.GetMapRoot();
  // The three children are MSH, the outer group and DSC; the indented lines went into the group.
  ASSERT_EQ(map->ChildCount(), 3);
  EXPECT_EQ(map->GetDisplayName(), "ROOT");
  // A group has no segment name of its own. It gets REPEAT and a number in the order of opening,
  // and that is the name a path must use.
  EXPECT_EQ(map->MapChild(1)->GetName(), "REPEAT1");
  EXPECT_EQ(map->MapChild(1)->GetDisplayName(), "{----}");
  EXPECT_EQ(map->MapChild(2)->GetDisplayName(), "[DSC]");
  TebMapNode* repeat1 = map->MapChild(1);
  ASSERT_EQ(repeat1->ChildCount(), 3);
  EXPECT_EQ(repeat1->MapChild(0)->MapChild(1)->GetDisplayName(), "{[NTE]}");
  TebMapNode* repeat2 = repeat1->MapChild(2);
  EXPECT_EQ(repeat2->GetName(), "REPEAT2");
  EXPECT_TRUE(repeat2->GetRepeating());
  // The children of REPEAT2 are ORC, OBR and CTI at 0, 1 and 2. OBR in turn holds NTE and OBX, so
  // the NTE below OBX is reached through child 1 and then child 0.
  TebMapNode* obr = repeat2->MapChild(1);
  EXPECT_EQ(obr->GetDisplayName(), "OBR");
  EXPECT_EQ(obr->MapChild(1)->MapChild(0)->GetName(), "NTE");
  EXPECT_EQ(repeat2->MapChild(2)->GetName(), "CTI");
}

TEST(MessageMap, WorkedORURun) {
  TebMapRoot root;
  Selected(root, kORU);
  root.ParseList({"MSH", "PID", "OBR", "OBX", "OBR", "OBX"});
  // The result is a position in the parsed list: REPEAT2=1 is the second order, whose OBR stands
  // at 4 and OBX at 5.
  EXPECT_EQ(root.HL7SegmentIndex("REPEAT1=0,REPEAT2=1,OBR=0,OBX=0"), 5);
  // A step without a number means occurrence 0, so this path ends at the first OBX, position 3.
  EXPECT_EQ(root.HL7SegmentIndex("REPEAT1=0,REPEAT2=0,OBR,OBX"), 3);
  EXPECT_EQ(root.HL7SegmentIndex("REPEAT1=0,REPEAT2=1"), -1);  // a group instance
  EXPECT_EQ(root.HL7SegmentIndex("REPEAT1=0,REPEAT2=2,OBR=0"), -1);
  EXPECT_EQ(root.HL7SegmentIndex("MSH"), 0);
  // For a count, the last step carries no number: it names what is counted, and the steps before
  // it choose the parent. A parent that does not exist, as in REPEAT1=3 below, gives 0 and no
  // error.
  EXPECT_EQ(root.HL7SegmentCount("REPEAT1=0,REPEAT2"), 2);
  EXPECT_EQ(root.HL7SegmentCount("REPEAT1=0,REPEAT2=0,OBR=0,OBX"), 1);
  EXPECT_EQ(root.HL7SegmentCount("REPEAT1=3,REPEAT2"), 0);
  // A name repeated in a path takes the occurrence of its first item.
  EXPECT_EQ(root.HL7SegmentIndex(TLines{"REPEAT1=0", "REPEAT1=3", "PID"}), -1);
  // A node of the parsed tree shows its segment name followed by its position in the list.
  EXPECT_EQ(root.GetParseRoot()->SegmentChild(0)->GetDisplayName(), "MSH@0");
  EXPECT_THROW(root.HL7SegmentCount(TLines{}), EAssertionFailed);
}

TEST(MessageMap, ValidationErrors) {
  struct TCase {
    const char* name;
    TLines map;
    TLines names;
    std::string error;
  };
  // An empty error text means that the names are accepted. Take NK1 after MSH and PID in kORU: PD1
  // and NTE could follow as children of PID, PV1 as its sibling, then ORC or OBR from the order
  // group. The list of expected names stops at OBR, because that one is required and nothing
  // behind it can come first.
  const TCase cases[] = {
      {"optional EVN, MSH alone", {"MSH", "[EVN]"}, {"MSH"}, ""},
      {"optional EVN present", {"MSH", "[EVN]"}, {"MSH", "EVN"}, ""},
      {"PID fits nowhere", {"MSH", "[EVN]"}, {"MSH", "PID"}, "Invalid Segment: PID at index 1; expected EVN"},
      {"required rule after a group", {"MSH", "{", "    A", "B"}, {"MSH", "A", "B"}, "Missing required Segment: B"},
      {"second group starts with B", {"MSH", "{", "    A", "}", "{", "    B", "}"}, {"MSH", "B"}, ""},
      {"second group resets", {"MSH", "{", "    A", "}", "{", "    B", "}"}, {"MSH", "A"},
       "Invalid Segment: A at index 1; expected B"},
      {"required after the end", {"MSH", "EVN", "PID"}, {"MSH", "EVN"}, "Missing required segment PID"},
      {"required group left behind", {"MSH", "    {", "        EVN", "PID"}, {"MSH", "PID"},
       "Invalid Segment: PID at index 1; expected EVN"},
      {"required child skipped", {"MSH", "    EVN"}, {"MSH", "PID"}, "Missing required Segment: EVN"},
      {"nothing to validate", {"MSH"}, {}, "Nothing to validate"},
      {"repeating segment", {"MSH", "{[NTE]}", "PID"}, {"MSH", "NTE", "NTE", "PID"}, ""},
      // A refusal says what the map would have taken there, as far up as
      // the segment could have climbed.
      {"climbs from the patient into the order group", kORU, {"MSH", "PID", "NK1"},
       "Invalid Segment: NK1 at index 2; expected PD1, NTE, PV1, ORC or OBR"},
      {"climbs out of a finished patient group", kORU, {"MSH", "PID", "OBR", "OBX", "SPM"},
       "Invalid Segment: SPM at index 4; expected NTE, OBX, CTI, ORC, OBR, PID, PV1 or DSC"},
      {"a required rule ends the list", {"MSH", "[EVN]", "PID", "[PV1]"}, {"MSH", "PV1"},
       "Missing required Segment: PID"},
      {"the end of the map", {"MSH", "[EVN]"}, {"MSH", "EVN", "PID"},
       "Invalid Segment: PID at index 2; expected no further segment"},
      {"a group's leading optional segments and its first required one",
       {"MSH", "{", "    [A]", "    [B]", "    C", "    D"}, {"MSH", "D"},
       "Invalid Segment: D at index 1; expected A, B or C"},
  };
  // Each case gets a root of its own, so neither a map nor a parsed tree carries over from the
  // case before.
  for (const TCase& c : cases) {
    TebMapRoot root;
    Selected(root, c.map);
    // Texts are compared in full. In these cases "Missing required segment X" comes up once the
    // list has run out, while "Missing required Segment: X" comes up at an incoming segment, so
    // the capital and the colon matter.
    EXPECT_EQ(ErrorOf(root, c.names), c.error) << c.name;
  }
}

// A message cut short is refused at its end, naming the first segment the
// map still requires (a required group stands for its first required
// segment); local Z segments the map does not name pass wherever they stand
// after the header and stay out of the tree; what the standard refuses
// stays refused, naming the segment and what the map expected there.
TEST(MessageMap, TheEndIsCheckedAndLocalSegmentsPass) {
  struct TCase {
    const char* name;
    TLines map;
    TLines names;
    std::string error;
  };
  // Here ORC is required and heads the group, and OBR is its child and does not repeat. A second
  // OBR therefore needs a new ORC first, which is why the last case expects only OBX or ORC. In
  // kORU it is ORC that is optional and OBR that is required.
  const TLines order = {"MSH", "[PID]", "    [PV1]", "{", "    ORC", "        [OBR]", "            {[OBX]}"};
  // With MSH alone, kORU reports OBR: PID, PV1 and ORC are optional, so the first required segment
  // inside the two nested groups is OBR.
  const TCase cases[] = {
      {"a result of MSH alone", kORU, {"MSH"}, "Missing required segment OBR"},
      {"a result of MSH and PID", kORU, {"MSH", "PID"}, "Missing required segment OBR"},
      {"a result cut after its ORC", kORU, {"MSH", "PID", "ORC"}, "Missing required segment OBR"},
      {"a whole result", kORU, {"MSH", "PID", "ORC", "OBR"}, ""},
      {"an order of MSH and PID", order, {"MSH", "PID"}, "Missing required segment ORC"},
      {"an order", order, {"MSH", "PID", "ORC", "OBR"}, ""},
      {"a group of nothing required", {"MSH", "{", "    [A]"}, {"MSH"}, ""},
      {"local segments wherever they stand", kORU,
       {"MSH", "ZDS", "PID", "ZPI", "OBR", "ZDR", "OBX", "ZLB", "ZLR", "OBX", "ZLB", "OBR", "ZDS"}, ""},
      {"a local segment first is no header", kORU, {"ZDS", "MSH"}, "Missing required Segment: MSH"},
      {"a local segment does not end a cut message", kORU, {"MSH", "PID", "ZDS"}, "Missing required segment OBR"},
      {"a Z segment the map names keeps its place", {"MSH", "[ZSU]"}, {"MSH", "ZSU", "ZSU"},
       "Invalid Segment: ZSU at index 2; expected no further segment"},
      {"other local segments pass beside it", {"MSH", "[ZSU]"}, {"MSH", "ZXX", "ZSU", "ZXX"}, ""},
      {"a later version's segment", kORU, {"MSH", "PID", "OBR", "OBX", "PRT"},
       "Invalid Segment: PRT at index 4; expected NTE, OBX, CTI, ORC, OBR, PID, PV1 or DSC"},
      {"an observation before any order", kORU, {"MSH", "PID", "OBX"},
       "Invalid Segment: OBX at index 2; expected PD1, NTE, PV1, ORC or OBR"},
      {"a second OBR under one ORC", order, {"MSH", "PID", "ORC", "OBR", "OBR"},
       "Invalid Segment: OBR at index 4; expected OBX or ORC"},
  };
  for (const TCase& c : cases) {
    TebMapRoot root;
    Selected(root, c.map);
    EXPECT_EQ(ErrorOf(root, c.names), c.error) << c.name;
  }
  TebMapRoot root;
  Selected(root, kORU).ParseList({"MSH", "ZDS", "PID", "OBR", "ZDR", "OBX", "ZLB", "OBX"});
  // Local segments stay out of the tree but still take up a position: ZDS is at 1, so PID is at 2.
  // In the same way the second OBX is at 7, behind ZDR at 4 and ZLB at 6. Callers can use the
  // result to index the list they passed in.
  EXPECT_EQ(root.HL7SegmentIndex("REPEAT1=0,PID"), 2);
  EXPECT_EQ(root.HL7SegmentCount("REPEAT1=0,REPEAT2=0,OBR=0,OBX"), 2);
  EXPECT_EQ(root.HL7SegmentIndex("REPEAT1=0,REPEAT2=0,OBR=0,OBX=1"), 7);
  EXPECT_EQ(root.HL7SegmentCount("ZDS"), 0);
  // The same root is parsed a second time. Catching the rule exception by its own type gives
  // access to the segment it carries.
  try {
    root.ParseList({"MSH", "PID"});
    ADD_FAILURE() << "a cut message fits";
  } catch (const EHL7MessageRuleException& e) {
    EXPECT_EQ(e.GetSegment(), "OBR");
  }
}

// Writes a tree as nested text, a parent being name(child child). Segment names include their list
// positions, so two equal texts mean the same shape and the same places.
std::string TreeOf(const TebSegmentNode* node) {
  std::string s = node->GetDisplayName();
  if (node->HasChildren()) {
    s += "(";
    for (int32_t i = 0; i < node->ChildCount(); ++i) s += (i ? " " : "") + TreeOf(node->SegmentChild(i));
    s += ")";
  }
  return s;
}

// The result structure as shipped places every message the earlier one
// (kORU) accepted exactly as that did: every path keeps its segment.
TEST(MessageMap, TheResultStructureKeepsThePlacesOfEarlierMessages) {
  TLines shipped;
  // Leaves out the template lines that have ";" or "/" in the first column. A line with such a
  // character further in is kept, and so is an empty one, since find_first_of then returns npos.
  for (const std::string& line : ResultTemplateLines(false))
    if (line.find_first_of(";/") != 0) shipped.push_back(line);
  // The second message uses every segment that kORU names. The third goes back to PID, which opens
  // a second outer group, and the fourth enters that group without a PID.
  const TLines messages[] = {
      {"MSH", "PID", "OBR", "OBX", "OBR", "OBX"},
      {"MSH", "PID", "PD1", "NTE", "NTE", "PV1", "PV2", "ORC", "OBR", "NTE", "OBX", "NTE", "OBX", "CTI", "CTI", "DSC"},
      {"MSH", "PID", "OBR", "OBR", "PID", "NTE", "ORC", "OBR", "OBX", "OBX", "NTE"},
      {"MSH", "PV1", "OBR", "OBX", "OBR", "DSC"},
  };
  for (const TLines& names : messages) {
    TebMapRoot before, after;
    Selected(before, kORU).ParseList(names);
    Selected(after, shipped).ParseList(names);
    EXPECT_EQ(TreeOf(after.GetParseRoot()), TreeOf(before.GetParseRoot())) << WriteCommaText(names);
  }
}

TEST(MessageMap, RuleErrorsNameTheirSegment) {
  struct TCase {
    TLines map, names;
    std::string segment;
  };
  const TCase cases[] = {
      {{"MSH", "{", "    A", "B"}, {"MSH", "A"}, "B"},                     // the required rule skipped
      {{"MSH", "    {", "        EVN", "PID"}, {"MSH", "PID"}, "PID"},  // the incoming segment
  };
  for (const TCase& c : cases) {
    TebMapRoot root;
    Selected(root, c.map);
    try {
      root.ParseList(c.names);
      ADD_FAILURE() << WriteCommaText(c.names);
    } catch (const EHL7MessageRuleException& e) {
      EXPECT_EQ(e.GetSegment(), c.segment);
    }
  }
}

TEST(MessageMap, EdgesOfTheNotation) {
  TebMapRoot root;
  // A map without lines can be added and selected, under a name in any case, but it leaves no map
  // root, so parsing is refused.
  root.AddMap("EMPTY", {}, true);
  root.SelectMap("empty");
  EXPECT_EQ(root.GetMapRoot(), nullptr);
  EXPECT_THROW(root.ParseList({"MSH"}), EAssertionFailed);

  // A bracket that is never closed is taken as the segment's name and does not make it optional.
  Selected(root, {"["});
  EXPECT_EQ(root.GetMapRoot()->MapChild(0)->GetName(), "[");
  EXPECT_FALSE(root.GetMapRoot()->MapChild(0)->GetOptional());

  // "}" changes nothing; a deeper line after it still belongs to the group.
  TebMapRoot braces;
  Selected(braces, {"MSH", "{", "    A", "}", "    B"});
  EXPECT_EQ(braces.GetMapRoot()->MapChild(1)->ChildCount(), 2);

  // Each map text numbers its groups from 1.
  TebMapRoot two;
  two.AddMap("X", {"MSH", "{", "    A"}, true);
  two.AddMap("Y", {"MSH", "{", "    B"}, true);
  two.SelectMap("Y");
  // With one counter shared by both maps this group would be REPEAT2, and a path beginning with
  // REPEAT1 would miss it.
  EXPECT_EQ(two.GetMapRoot()->MapChild(1)->GetName(), "REPEAT1");
  EXPECT_THROW(two.SelectMap("Z"), EHL7MessageNameException);
  try {
    two.SelectMap("Z");
  } catch (const EHL7MessageNameException& e) {
    EXPECT_STREQ(e.what(), "Unknown Message: Z");
  }
}

TEST(MessageMap, RunawayNestingIsRefused) {
  TLines deep;
  // Line i has i leading blanks, so each line nests one level below the one before. 300 levels are
  // refused and 200 are accepted; where between them the limit lies is not pinned down here.
  for (int i = 0; i < 300; ++i) deep.push_back(std::string(static_cast<size_t>(i), ' ') + "A");
  TebMapRoot root;
  EXPECT_THROW(root.AddMap("DEEP", deep, true), std::runtime_error);
  TLines ok;
  for (int i = 0; i < 200; ++i) ok.push_back(std::string(static_cast<size_t>(i), ' ') + "A");
  EXPECT_NO_THROW(root.AddMap("OK", ok, true));
}

TEST(MessageMap, ParseNodes) {
  TebParseNode root(nullptr, "R");
  root.AddChild(new TebParseNode(&root, "A"));
  root.AddChild(new TebParseNode(&root, "B"));
  root.AddChild(new TebParseNode(&root, "A"));
  // Of two children named "A", at 0 and 2, the last one is found. Case matters here, unlike in the
  // selection of a map.
  EXPECT_EQ(root.IndexOfChild("A"), 2);
  EXPECT_EQ(root.IndexOfChild("a"), -1);
  EXPECT_EQ(root.GetChild(1)->Parentindex(), 1);
  EXPECT_EQ(root.Parentindex(), -1);
  EXPECT_THROW(root.GetChild(3), std::out_of_range);
  EXPECT_THROW(root.AddChild(nullptr), EAssertionFailed);
  root.Clear();
  EXPECT_TRUE(root.IsLeaf());
  EXPECT_EQ(root.GetIndex(), -1);
}

TEST(CommaText, ReadAndWrite) {
  // Outside quotes a blank separates items just as a comma does, so this gives three items.
  EXPECT_EQ(ReadCommaText("a,b c"), (TLines{"a", "b", "c"}));
  // Quotes keep the leading blanks that carry the depth of a map line, and a doubled quote stands
  // for one. The gap between two commas and the end after the last comma each count as an empty
  // item, which makes five.
  EXPECT_EQ(ReadCommaText("\"    [PID]\",\"a \"\"q\"\"\",,x,"), (TLines{"    [PID]", "a \"q\"", "", "x", ""}));
  EXPECT_EQ(ReadCommaText("  "), TLines{});
  EXPECT_EQ(ReadCommaText("\"unterminated"), TLines{"unterminated"});
  // These items need care when written: leading blanks, a comma, a quote and an empty string must
  // all survive the round trip.
  const TLines items = {"MSH", "    [PID]", "a,b", "q\"", ""};
  EXPECT_EQ(ReadCommaText(WriteCommaText(items)), items);
  // The quotes keep a single empty item apart from blank text, which reads back as no items at
  // all.
  EXPECT_EQ(WriteCommaText({""}), "\"\"");
}

TEST(MessageMap, StandardTemplatesBuild) {
  const TLines& all = StandardMessageTemplates();
  int count = 0;
  // With a start position of 0, rfind can match only at the beginning of the line, so this is a
  // prefix test.
  for (const std::string& l : all)
    if (l.rfind("$$$", 0) == 0) ++count;
  EXPECT_EQ(count, 10);
}

}  // namespace
}  // namespace qv
