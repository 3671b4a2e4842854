// Archetyped messages, referrals and GELLO observations read into node
// trees: the shape the sub-IDs give, the segments that make no node, the
// archetype look-up and the sub-IDs that are refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "forms/archetype_hl7_reader.h"
#include "forms/hl7_msg_intf_to_translator.h"
#include "gello/bindings/ocl_combo_to_collection.h"
#include "gello/values/gello_globals.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7dt_error_of.h"
#include "processing/ref_handler.h"
#include "util/date_time.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

// Builds HL7 messages from small segment helpers, has a reader turn them into a tree, and compares
// the nodes by segment name and key. Most tests feed text to ReadHL7String; the rest enter through
// a file, a translator, a referral or a GELLO observation and look at the result through the same
// node interface. Node pointers and references are borrowed from the reader, so they are used
// before it reads again or is replaced. The failure tests also look at the tree afterwards,
// because what a refused read leaves behind is part of the expected behaviour. The weak allocator
// function declared here serves the heap measurement further down.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace qv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The doubled backslash is one character in the text, so the encoding characters read ^~\&. The 1
// after ORU^R01 is the message control ID that tests read back.
const std::string kMSH = "MSH|^~\\&|LAB|FAC|APP|FAC|20240101120000||ORU^R01|1|P|2.3";
// The set ID is 1 in every copy, yet repeated OBRs get different node keys, because an OBR's key
// is its position in the message.
const std::string kOBR = "OBR|1|||HIST^History^L|||20240101";
const std::string kArchetype = "CEN-PatientHistory.v1";

// Every segment, the last included, ends in a carriage return. A list with several MSH entries
// becomes a text of several messages, which the readers pick from by index.
std::string Message(const std::vector<std::string>& Segments) {
  std::string text;
  for (const std::string& s : Segments) text += s + "\r";
  return text;
}

// OBX("1.2", "b") gives OBX|1|ST|C^Code^L|1.2|b. The set ID stays 1 throughout, so only the sub-ID
// and the order of the segments can decide where a node lands.
std::string OBX(const std::string& SubID, const std::string& Value = "v") {
  return "OBX|1|ST|C^Code^L|" + SubID + "|" + Value;
}

// The code ARCHETYPE in the identifier field marks the node as archetyped, and the observation
// value then holds the archetype's ID.
std::string ArchetypeOBX(const std::string& SubID, const std::string& ID = kArchetype) {
  return "OBX|1|ST|ARCHETYPE^Archetype^L^ARCHETYPE|" + SubID + "|" + ID;
}

// Reads message 0 and lets any exception through. Tests that expect a refusal create the reader
// themselves, so that they still hold it after the throw.
Ref<IArchetypedMessageReader> Read(const std::vector<std::string>& Segments) {
  Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
  r->ReadHL7String(Message(Segments), 0);
  return r;
}

// "name:key" of each child, placeholders as "-:key".
std::vector<std::string> Children(const TArchetypeNode& Node) {
  std::vector<std::string> out;
  // Direct children only: an OBX with sub-ID 1.2 shows up as OBX:2 in the list of node 1, since a
  // key is just the last level of the sub-ID.
  for (int32_t i = 0; i < Node.GetChildCount(); ++i) {
    const TArchetypeNode& c = *Node.GetChild(i);
    out.push_back((c.IsPlaceholder() ? std::string("-") : c.GetSegmentName()) + ":" + c.GetKey());
  }
  return out;
}

using Names = std::vector<std::string>;

// Each level of a sub-ID is a position, counted from 1, below the level before it. 1.2 goes to
// position 2 under node 1 and so leaves a placeholder at position 1 there; 3 leaves one at
// position 2 under the OBR.
TEST(ArchetypedMessageReader, SubIDsGiveTheDefinitionsNesting) {
  Ref<IArchetypedMessageReader> r = Read({kMSH, kOBR, OBX("1", "a"), OBX("1.2", "b"), OBX("1.2.1", "c"), OBX("3", "d")});
  ASSERT_EQ(r->GetNodeCount(), 1);
  TArchetypeNode& obr = *r->GetNode(0);
  EXPECT_EQ(obr.GetSegmentName(), "OBR");
  EXPECT_EQ(obr.GetKey(), "1");
  EXPECT_EQ(Children(obr), (Names{"OBX:1", "-:2", "OBX:3"}));
  EXPECT_EQ(Children(*obr.GetChild(0)), (Names{"-:1", "OBX:2"}));
  EXPECT_EQ(Children(*obr.GetChild(0)->GetChild(1)), (Names{"OBX:1"}));
  EXPECT_EQ(obr.GetChild(0)->GetChild(1)->GetChild(0)->GetOBX()->GetObservation_Value(0), "c");
  EXPECT_EQ(obr.GetChild(1)->GetDisplayText(), "Structural-2");
  EXPECT_TRUE(obr.GetChild(1)->IsPlaceholder());
  EXPECT_EQ(r->GetMSH()->GetMessage_Control_ID(), "1");

  // Two blanks a level, one CR LF line a node, depth first.
  const std::string text = r->GetStructureText();
  std::vector<std::string> lines;
  // A line counts only once its CR LF is found; the next search then starts two characters on,
  // behind the pair.
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  // One MSH, one OBR, four OBX and the two placeholders make eight. The MSH has a line in the text
  // although it is not counted as a node.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_THAT(lines[0], StartsWith("MSH|"));
  EXPECT_THAT(lines[1], StartsWith("  OBR|1|"));
  EXPECT_THAT(lines[2], StartsWith("    OBX|1|ST|C^Code^L|1|a"));
  EXPECT_EQ(lines[3], "      Structural-1");
  EXPECT_THAT(lines[4], StartsWith("      OBX|1|ST|C^Code^L|1.2|b"));
  EXPECT_THAT(lines[5], StartsWith("        OBX|1|ST|C^Code^L|1.2.1|c"));
  EXPECT_EQ(lines[6], "    Structural-2");
  EXPECT_THAT(lines[7], StartsWith("    OBX|1|ST|C^Code^L|3|d"));
}

TEST(ArchetypedMessageReader, MissingPositionsArePaddedAndATakenOneIsReplaced) {
  // Blanks around a level are ignored, so this reads as 2.3: two positions under the OBR and three
  // under the second of them, with only the last one holding a segment.
  Ref<IArchetypedMessageReader> r = Read({kMSH, kOBR, OBX(" 2 . 3 ")});
  TArchetypeNode& obr = *r->GetNode(0);
  EXPECT_EQ(Children(obr), (Names{"-:1", "-:2"}));
  EXPECT_EQ(Children(*obr.GetChild(1)), (Names{"-:1", "-:2", "OBX:3"}));

  // A later OBX of a taken position fills it in place, placeholder or not.
  r = Read({kMSH, kOBR, OBX("2.1", "first"), OBX("2", "group"), OBX("2.1", "second"), OBX(""), OBX("", "plain")});
  TArchetypeNode& obr2 = *r->GetNode(0);
  // An OBX without a sub-ID is appended behind the children already there and keyed by its place
  // in the message, counted from 0: MSH 0, OBR 1, three placed OBX 2 to 4, then 5 and 6.
  EXPECT_EQ(Children(obr2), (Names{"-:1", "OBX:2", "OBX:5", "OBX:6"}));
  EXPECT_EQ(obr2.GetChild(1)->GetOBX()->GetObservation_Value(0), "group");
  // Filling position 2 with its own OBX keeps the child that 2.1 had already hung there, and the
  // second 2.1 takes the place of the first instead of adding a sibling.
  ASSERT_EQ(obr2.GetChild(1)->GetChildCount(), 1);
  EXPECT_EQ(obr2.GetChild(1)->GetChild(0)->GetOBX()->GetObservation_Value(0), "second");
  EXPECT_EQ(obr2.GetChild(3)->GetOBX()->GetObservation_Value(0), "plain");
}

TEST(ArchetypedMessageReader, EmptyMessagesLeaveNoRoot) {
  Ref<IArchetypedMessageReader> r = Read({kMSH, kOBR, OBX("1")});
  THL7ComboBase empty;
  // A decoder without segments is no error: it clears the tree of the earlier read, MSH included.
  r->ReadTranslator(empty.GetHL7Decoder());
  EXPECT_EQ(r->GetNodeCount(), 0);
  EXPECT_EQ(r->GetStructureText(), "");
  EXPECT_EQ(r->GetMSH(), nullptr);
  EXPECT_THROW(r->GetNode(0), EAssertionFailed);
  TArchetypeNode* node = nullptr;
  // Looking up in an empty tree answers false, while GetNode with an index out of range throws.
  EXPECT_FALSE(r->FindArchetypedDataNode(kArchetype, "1", node, 0));
  // A message index past the text's messages.
  EXPECT_THAT(ErrorOf([&] { r->ReadHL7String(Message({kMSH}), 1); }), HasSubstr("Invalid Message Index"));
}

TEST(ArchetypedMessageReader, SegmentsOfThePatientOrdersAndMedications) {
  // Positions from 0: PID 1, PV1 2, NTE 3, ORC 4, OBR 5, ORC 6, RXO 7, RXR 8, ORC 9, RF1 10, PRD
  // 11. Skipped segments still use up a number, which is why the keys below have gaps.
  Ref<IArchetypedMessageReader> r = Read({kMSH, "PID|1||1001||Citizen^Jane", "PV1|1|O", "NTE|1||note",
                                          "ORC|RE|A1", kOBR, "ORC|NW|D1", "RXO|PARA^Paracetamol^L|1000",
                                          "RXR|PO^Oral^HL70162", "ORC|XX|unused", "RF1|A", "PRD|RP"});
  ASSERT_EQ(r->GetNodeCount(), 6);
  Names top;
  for (int32_t i = 0; i < r->GetNodeCount(); ++i) top.push_back(r->GetNode(i)->GetSegmentName() + ":" + r->GetNode(i)->GetKey());
  // The ORC's key is one less than its OBR's; the NTE, the medication order
  // and an ORC followed by no OBR or RXO make no node reachable from the root.
  EXPECT_EQ(top, (Names{"PID:1", "PV1:2", "ORC:4", "OBR:5", "RF1:10", "PRD:11"}));
  // The ORC stands beside its OBR as a root node of its own, just before it, and not as the
  // parent.
  EXPECT_EQ(r->GetNode(2)->GetORC()->GetPlacer_Order_Number()->GetEntityIdentifier(), "A1");
  EXPECT_EQ(r->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Citizen");
  EXPECT_EQ(r->GetPV1()->GetPatient_Class(), "O");
  // The node and the reader hand out the same PID object, not two equal ones, hence the comparison
  // of raw pointers.
  EXPECT_EQ(r->GetNode(0)->GetPID().get(), r->GetPID().get());
  // Asking a node for a segment type it does not hold throws; a null result is not used to signal
  // the mismatch.
  EXPECT_THROW(r->GetNode(0)->GetOBX(), EIntfCastError);
  EXPECT_EQ(r->GetNode(0)->GetArchetypeID(), "");
  EXPECT_FALSE(r->GetNode(3)->IsArchetyped());
  r->SetPID(nullptr);
  r->SetPV1(nullptr);
  EXPECT_EQ(r->GetPID(), nullptr);
  EXPECT_EQ(r->GetPV1(), nullptr);
}

TEST(ArchetypedMessageReader, MessagesOutOfOrderAreRefused) {
  struct TCase {
    std::vector<std::string> segments;
    std::string error;
  };
  // In the third case the OBR has already used up the ORC, so the RXO after it finds none waiting.
  // The last two put an OBX before any OBR, once with a sub-ID and once without, as the two are
  // placed differently.
  const TCase cases[] = {
      {{kMSH, "RXO|PARA^Paracetamol^L"}, "No ORC parent for RXO"},
      {{kMSH, "RXR|PO"}, "No RXO Parent for RXR"},
      {{kMSH, "ORC|NW|D1", kOBR, "RXO|PARA^Paracetamol^L"}, "No ORC parent for RXO"},
      {{kMSH, OBX("1")}, "Assertion failure"},
      {{kMSH, OBX("")}, "Assertion failure"},
  };
  for (const TCase& c : cases) {
    Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
    // Only EAssertionFailed is caught, so an exception of another type fails the test too.
    // ADD_FAILURE is reached when the read does not throw at all.
    try {
      r->ReadHL7String(Message(c.segments), 0);
      ADD_FAILURE() << c.error;
    } catch (const EAssertionFailed& e) {
      EXPECT_THAT(e.what(), StartsWith(c.error));
    }
  }
  // The parser refuses such a text itself; a translator built in code may
  // still begin elsewhere.
  THL7ComboBase combo;
  combo.AddSegment("PID");
  Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
  EXPECT_EQ(ErrorOf([&] { r->ReadTranslator(combo.GetHL7Decoder()); }),
            "A result starts with its MSH segment; this one starts with PID");
  EXPECT_EQ(r->GetNodeCount(), 0);
}

TEST(ArchetypedMessageReader, ArchetypesAreFoundByIDInstanceAndPath) {
  Ref<IArchetypedMessageReader> r =
      Read({kMSH, kOBR, ArchetypeOBX("1"), OBX("1.1", "a"), OBX("1.1.2", "b"), ArchetypeOBX("2"),
            ArchetypeOBX("3", "other.v1"), OBX("", "plain"), ArchetypeOBX("", kArchetype)});
  // These two nodes carry the same archetype ID and so are instances 0 and 1 of it; the table
  // below compares by pointer to tell them apart.
  TArchetypeNode* first = r->GetNode(0)->GetChild(0);
  TArchetypeNode* second = r->GetNode(0)->GetChild(1);
  EXPECT_TRUE(first->IsArchetyped());
  EXPECT_EQ(first->GetArchetypeID(), kArchetype);
  struct TCase {
    std::string id, path;
    int32_t instance;
    TArchetypeNode* found;
  };
  // The first level of a path stands for the archetype's own node, wherever that sits in the
  // message, and an empty path means the same. So path 1 with instance 1 finds the node with
  // sub-ID 2, and 1.1.2 goes to child 1 and then its child 2. IDs match without regard to case,
  // and a path may end on a placeholder, as 1.1.1 does.
  const TCase cases[] = {
      {kArchetype, "1", 0, first},
      {"cen-patienthistory.V1", "1", 0, first},
      {kArchetype, "", 0, first},
      {kArchetype, "1", 1, second},
      {kArchetype, "1.1", 0, first->GetChild(0)},
      {kArchetype, "1.1.2", 0, first->GetChild(0)->GetChild(1)},
      {kArchetype, "1.1.1", 0, first->GetChild(0)->GetChild(0)},
      {"other.v1", "1", 0, r->GetNode(0)->GetChild(2)},
      // Past the children, an unknown ID, an instance too many (the OBX
      // without sub-ID is never indexed).
      {kArchetype, "1.2", 0, nullptr},
      {kArchetype, "1.1.3", 0, nullptr},
      {kArchetype, "1.1", 1, nullptr},
      {kArchetype, "1", 2, nullptr},
      {"unknown.v1", "1", 0, nullptr},
  };
  for (const TCase& c : cases) {
    // Starting from null lets the comparison below also show that a failed look-up hands back no
    // node.
    TArchetypeNode* node = nullptr;
    EXPECT_EQ(r->FindArchetypedDataNode(c.id, c.path, node, c.instance), c.found != nullptr) << c.id << " " << c.path;
    EXPECT_EQ(node, c.found) << c.id << " " << c.path << " " << c.instance;
  }
  // A placeholder answers its first child's archetype.
  r = Read({kMSH, kOBR, ArchetypeOBX("2.1")});
  EXPECT_EQ(r->GetNode(0)->GetChild(1)->GetArchetypeID(), kArchetype);
  // Position 1 is mere padding with no child to ask, so the call throws where an ordinary node
  // without an archetype gives an empty string.
  EXPECT_THROW(r->GetNode(0)->GetChild(0)->GetArchetypeID(), EAssertionFailed);
}

TEST(ArchetypedMessageReader, HostileSubIDsAreRefusedClearly) {
  std::string deep = "1";
  // One level plus kMaxSubIDDepth more, so 65 levels where 64 are allowed. The string built next
  // has exactly 64 and must be read.
  for (int i = 0; i < kMaxSubIDDepth; ++i) deep += ".1";
  std::string deepest = "1";
  for (int i = 1; i < kMaxSubIDDepth; ++i) deepest += ".1";
  struct TCase {
    std::string subID;
    std::string error;  // empty: read
  };
  // Both limits are inclusive: 10000 and 64 levels pass. The number of twenty nines does not fit a
  // 64-bit integer and must still be reported as too large. Positions become indexes by taking one
  // off, which is why 0 is reported as -1 and -3 as -4.
  const TCase cases[] = {
      {"1.99999999", "Sub-ID level 99999999 is above 10000"},
      {"99999999999999999999", "is above 10000"},
      {deep, "is deeper than 64 levels"},
      {"1.x", "'x' is not a valid integer value"},
      {"1..2", "'' is not a valid integer value"},
      {"0", "List index out of bounds (-1)"},
      {"2.-3", "List index out of bounds (-4)"},
      {"10000", ""},
      {deepest, ""},
  };
  for (const TCase& c : cases) {
    Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
    // The OBX with sub-ID 1 comes first so that a refused one has a tree to damage. For 2.-3 the
    // first level alone would need a new position 2, so the levels have to be checked before
    // anything is added.
    const std::string error = ErrorOf([&] { r->ReadHL7String(Message({kMSH, kOBR, OBX("1"), OBX(c.subID)}), 0); });
    if (c.error.empty()) {
      // This text is what ErrorOf returns when the call does not throw.
      EXPECT_EQ(error, "<no error>") << c.subID;
    } else {
      EXPECT_THAT(error, HasSubstr(c.error)) << c.subID;
      // The tree holds what was read before; nothing was padded.
      ASSERT_EQ(r->GetNodeCount(), 1);
      EXPECT_EQ(Children(*r->GetNode(0)), (Names{"OBX:1"})) << c.subID;
    }
  }
  // Large sub-IDs on many branches: the message's placeholders are bounded.
  // Each OBX here pads about 20,000 positions.
  std::vector<std::string> wide{kMSH, kOBR};
  // Each OBX leaves 1 + 10000 + 9999 = 20000 placeholders: its branch, the positions under it, and
  // those before the OBX itself. Five branches come to exactly 100000, which is still allowed; the
  // sixth would pass the limit.
  for (int k = 1; k <= 6; ++k) wide.push_back(OBX(std::to_string(k) + ".10000.10000"));
  Ref<IArchetypedMessageReader> w = CreateArchetypedMessageReader();
  EXPECT_THAT(ErrorOf([&] { w->ReadHL7String(Message(wide), 0); }),
              HasSubstr("would take the message past 100000 placeholders"));
  // The sixth branch is refused before its first node is made, so the five read earlier are all
  // there is.
  EXPECT_EQ(w->GetNode(0)->GetChildCount(), 5);
  wide.pop_back();
  // The same reader takes five branches again, which works only because the count of placeholders
  // starts afresh with each read.
  w->ReadHL7String(Message(wide), 0);
  EXPECT_EQ(w->GetNode(0)->GetChild(4)->GetChild(9999)->GetChildCount(), 10000);

  TArchetypeNode* node = nullptr;
  Ref<IArchetypedMessageReader> r = Read({kMSH, kOBR, ArchetypeOBX("1")});
  // A look-up applies the same bound on a level as reading does and throws when it is passed,
  // instead of answering that nothing was found. Position 0 would be index -1 and throws as well.
  EXPECT_THROW(r->FindArchetypedDataNode(kArchetype, "1.99999999", node, 0), ESubIDOutOfRange);
  EXPECT_THROW(r->FindArchetypedDataNode(kArchetype, "1.0", node, 0), std::out_of_range);
}

// The bytes the heap holds now, under the sanitizer's allocator or glibc's.
size_t HeapBytes() {
  // The function is declared weak, so its address is null when no sanitizer runtime is linked in.
  // Without that attribute an ordinary build would not link.
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  return mallinfo2().uordblks;
}

// A megabyte of observations holds its text and a small node a line, not a
// segment object a line: the tree stays within twenty times its input, and
// its nodes still give their segments, placed and replaced as before.
// A result of OBR groups, each an archetype of 20 values and one replaced,
// of at least the bytes given.
std::string LargeResult(size_t bytes) {
  std::string text = kMSH + "\r";
  // The size is tested before each group, so groups are always whole and the text may run over by
  // part of one. A group has 23 segments: OBR, archetype, 20 values and the replacement.
  for (int k = 1; text.size() < bytes; ++k) {
    text += kOBR + "\r" + ArchetypeOBX("1") + "\r";
    // The value names its group and position: group 2, position 5 holds "value 205", so a node
    // taken from the wrong place is noticed.
    for (int j = 1; j <= 20; ++j) text += OBX("1." + std::to_string(j), "value " + std::to_string(k * 100 + j)) + "\r";
    text += OBX("1.3", "replaced " + std::to_string(k)) + "\r";
  }
  return text;
}

TEST(ArchetypedMessageReader, ALargeResultTakesLittleMoreThanItsText) {
  const std::string text = LargeResult(1000000);
  // Measured once the text exists, so the difference covers the reader and what it keeps but not
  // the input itself.
  const size_t before = HeapBytes();
  Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
  r->ReadHL7String(text, 0);
  const size_t held = HeapBytes() - before;
  EXPECT_LT(held, 20 * text.size()) << held << " bytes for " << text.size();
  ASSERT_GT(r->GetNodeCount(), 1000);
  // Index 1 is the second group, k = 2, hence the 202 and "replaced 2" expected below.
  const TArchetypeNode& obr = *r->GetNode(1);
  EXPECT_EQ(obr.GetOBR()->GetSet_ID(), "1");
  ASSERT_EQ(obr.GetChildCount(), 1);
  const TArchetypeNode& archetype = *obr.GetChild(0);
  EXPECT_TRUE(archetype.IsArchetyped());
  // 21 values were sent for 20 positions, as 1.3 came twice.
  ASSERT_EQ(archetype.GetChildCount(), 20);
  EXPECT_EQ(archetype.GetChild(1)->GetOBX()->GetObservation_Value(0), "value 202");
  EXPECT_EQ(archetype.GetChild(2)->GetOBX()->GetObservation_Value(0), "replaced 2");
  EXPECT_EQ(archetype.GetChild(2)->GetKey(), "3");
  TArchetypeNode* node = nullptr;
  // Instance 1 is again the second group, and 1.5 is index 4 below its archetype. The search has
  // to reach the very node that walking the tree reaches.
  ASSERT_TRUE(r->FindArchetypedDataNode(kArchetype, "1.5", node, 1));
  EXPECT_EQ(node->GetOBX()->GetObservation_Value(0), "value 205");
  EXPECT_EQ(node, archetype.GetChild(4));
}

// 4.25 MB of tiny OBX is refused at once with the limit it passed, from a
// text and from a file alike, and the result read before stays.
TEST(ArchetypedMessageReader, AResultOfMoreSegmentsThanTheLimitIsRefusedAndTheOpenOneStays) {
  // No segment in this text is longer than 66 bytes, so 4,250,000 bytes hold more than 64,000 of
  // them, well past the limit.
  const std::string huge = LargeResult(4250000);
  // The process ID in the name keeps test runs on the same machine from writing to one file.
  const fs::path file = fs::temp_directory_path() / ("forms_reader_huge_" + std::to_string(::getpid()) + ".oru");
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is read.
  std::ofstream(file, std::ios::binary) << huge;
  Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
  const std::map<std::string, std::function<void()>> reads{
      {"text", [&] { r->ReadHL7String(huge, 0); }},
      {"file", [&] { r->ReadHL7File(file.string(), 0); }},
  };
  for (const auto& [name, read] : reads) {
    SCOPED_TRACE(name);
    // Read anew for each way in. Its value must survive the refusal, which means the segment limit
    // has to be checked before the old tree is dropped.
    r->ReadHL7String(Message({kMSH, kOBR, OBX("1", "kept")}), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT(ErrorOf(read), HasSubstr("segments, more than the 32768 a result may hold"));
    // The bound of two seconds shows that the segments are not all built before the text is turned
    // down. The steady clock is not moved by changes to the system time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_EQ(r->GetNodeCount(), 1);
    EXPECT_EQ(r->GetNode(0)->GetChild(0)->GetOBX()->GetObservation_Value(0), "kept");
  }
  fs::remove(file);
}

// The project's batch files carry a file and a batch header before their
// first message, which is read from its MSH.
TEST(ArchetypedMessageReader, ABatchFileIsReadFromItsFirstMessage) {
  Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
  ASSERT_NO_THROW(r->ReadHL7File((fs::path(QV_TESTDATA_DIR) / "pit" / "report.hl7").string(), 0));
  ASSERT_GT(r->GetNodeCount(), 1);
  // The first node is the PID: neither the headers in front of the message nor its MSH make one.
  EXPECT_EQ(r->GetNode(0)->GetSegmentName(), "PID");
  EXPECT_EQ(r->GetNode(1)->GetSegmentName(), "PV1");
  EXPECT_EQ(r->GetNode(2)->GetSegmentName(), "OBR");
}

// Gives each test a scratch directory named after the process. The destructor also runs after a
// failed ASSERT, so the directory goes away with its files in that case too.
class ReaderFiles : public ::testing::Test {
 protected:
  ReaderFiles() : dir_(fs::temp_directory_path() / ("forms_reader_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~ReaderFiles() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ReaderFiles, OneMessageOfAFileIsRead) {
  const fs::path file = dir_ / "two.oru";
  // The second MSH starts message 1, which has a PID and a different sub-ID, so the two messages
  // cannot be mistaken for each other.
  std::ofstream(file, std::ios::binary) << Message({kMSH, kOBR, OBX("1", "one"), kMSH, "PID|1||2002", kOBR, OBX("2", "two")});
  Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
  r->ReadHL7File(file.string(), 1);
  ASSERT_EQ(r->GetNodeCount(), 2);
  EXPECT_EQ(Children(*r->GetNode(1)), (Names{"-:1", "OBX:2"}));
  // Each read replaces the tree; the nodes outlive the file's combo.
  r->ReadHL7File(file.string(), 0);
  ASSERT_EQ(r->GetNodeCount(), 1);
  EXPECT_EQ(r->GetNode(0)->GetChild(0)->GetOBX()->GetObservation_Value(0), "one");
  // With two messages the valid indexes are 0 and 1.
  EXPECT_THAT(ErrorOf([&] { r->ReadHL7File(file.string(), 2); }), HasSubstr("Invalid Message Index"));
}

std::string Referral() { return FileToString((fs::path(QV_TESTDATA_DIR) / "models" / "referral.ref").string()); }

TEST(REFTranslator, AReferralIsReadAsItsSegmentsInOrder) {
  Ref<IREFHandler> h = CreateREFHandler(Referral());
  // The translator presents the referral's parts as one flat list of segments, the form in which
  // the reader and CopyTo use it.
  TREFTranslator t(h->GetREF());
  EXPECT_EQ(t.GetTranslatorName(), "HL7Interface2Translator");
  Names names;
  for (int i = 0; i < t.GetSegmentCount(); ++i) names.push_back(t.GetSegmentName(i));
  EXPECT_EQ(names, (Names{"MSH", "RF1", "PRD", "PRD", "PID", "AL1", "AL1", "ORC", "OBR", "OBX", "OBX", "OBR",
                          "OBX", "ORC", "OBR", "OBX", "PV1", "ORC", "RXO", "RXR", "ORC", "RXO"}));
  EXPECT_EQ(As<IAL1>(t.GetSegment(6))->GetAllergy_Code_Mnemonic_Description()->GetIdentifier(), "NUT");
  EXPECT_EQ(As<IOBX>(t.GetSegment(15))->GetObservation_Value(0), "Never");
  // There is neither a file header nor a message text behind this translator, so it gives null and
  // an empty string; neither call throws.
  EXPECT_EQ(t.GetFHS(), nullptr);
  EXPECT_EQ(t.GetMessageString(), "");

  // Copied into a message, segment by segment.
  THL7ComboBase combo;
  // Once copied, the message's text can be had from the combo, although the translator itself has
  // none.
  t.CopyTo(combo.GetHL7Decoder());
  ASSERT_EQ(combo.GetHL7Decoder().GetSegmentCount(), t.GetSegmentCount());
  EXPECT_EQ(combo.GetHL7Decoder().GetSegmentName(18), "RXO");
  EXPECT_THAT(combo.GetMessageText(), HasSubstr("RXO|AMOXCLAV^Amoxicillin with clavulanate^L|500"));

  // It reads only.
  struct TCase {
    std::function<void()> write;
    std::string error;
  };
  Ref<IInterface> added;
  // The calls that would change or expose an underlying message throw, each with its own text.
  const TCase cases[] = {
      {[&] { t.GetHL7Message(); }, "Cannot access message here"},
      {[&] { t.AddSegment("OBX"); }, "Can only read from this atm"},
      {[&] { t.AddSegmentFrom("OBX", t.GetSegment(9), added); }, "Read only Translator"},
      {[&] { t.SwapSegments(0, 1); }, "SwapSegment not implemented in TREFTranslator"},
  };
  for (const TCase& c : cases) EXPECT_THAT(ErrorOf(c.write), HasSubstr(c.error));
  EXPECT_THROW(t.GetHL7Message(), EHL7AccessException);
  // These two calls are accepted but change nothing, as the count of 22 shows. Clear, by contrast,
  // does empty the list.
  t.ReadMessage();
  t.Changed();
  EXPECT_EQ(t.GetSegmentCount(), 22);
  t.Clear();
  EXPECT_EQ(t.GetSegmentCount(), 0);
}

TEST(REFTranslator, TheReaderMakesNodesOfAReferral) {
  Ref<IREFHandler> h = CreateREFHandler(Referral());
  Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
  // Keys are positions in the translator's list, so the two skipped AL1s at 5 and 6 still count
  // and the first ORC gets 7. The ORCs at 17 and 20 lead to an RXO and are absent from the root.
  r->ReadREFInterface(h->GetREF());
  Names top;
  for (int32_t i = 0; i < r->GetNodeCount(); ++i) top.push_back(r->GetNode(i)->GetSegmentName() + ":" + r->GetNode(i)->GetKey());
  // The AL1s reach the translator but make no node; the drugs hang nowhere.
  EXPECT_EQ(top, (Names{"RF1:1", "PRD:2", "PRD:3", "PID:4", "ORC:7", "OBR:8", "OBR:11", "ORC:13", "OBR:14", "PV1:16"}));
  // Node 5 is the OBR with key 8. Its children are keyed 9 and 10 with no padding before them,
  // which is how OBX without a sub-ID are placed.
  EXPECT_EQ(Children(*r->GetNode(5)), (Names{"OBX:9", "OBX:10"}));
  EXPECT_EQ(r->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Citizen");
  EXPECT_EQ(r->GetMSH()->GetMessage_Control_ID(), "REF1");
  // The tree outlives the referral's handler.
  h = nullptr;
  EXPECT_EQ(r->GetNode(8)->GetChild(0)->GetOBX()->GetObservation_Value(0), "Never");
}

TEST(ObservationReader, AGelloObservationGivesTheSameKindOfTree) {
  RegisterGelloTypes();
  Ref<TOCLComboToCollection> m(new TOCLComboToCollection());
  std::string name;
  m->LoadMessageText(Message({kMSH, kOBR, ArchetypeOBX("1"), OBX("1.1", "a"), OBX("1.3", "c"), OBX("1.3.2", "d")}),
                     name);
  ASSERT_EQ(static_cast<IOCLCollection*>(m->GetArchetypes().get())->Count(), 1);
  // This reader gets its one observation when it is made, so there is no read call; the tree can
  // be used at once.
  Ref<IArchetypedMessageReader> r = MakeRef<TObservationReader>(m->GetArchetypes()->ObservationAt(0));
  EXPECT_EQ(r->GetNodeCount(), 1);
  TArchetypeNode& root = *r->GetNode(0);
  // The root is the archetype's own OBX; the OBR above it in the message has no node here.
  EXPECT_EQ(root.GetSegmentName(), "OBX");
  EXPECT_EQ(root.GetArchetypeID(), kArchetype);
  // Nodes made from observations have empty keys, so only their order tells the position. The gap
  // at 1.2 is still padded, as is 1.3.1 one level down.
  EXPECT_EQ(Children(root), (Names{"OBX:", "-:", "OBX:"}));
  EXPECT_EQ(Children(*root.GetChild(2)), (Names{"-:", "OBX:"}));
  EXPECT_EQ(root.GetChild(2)->GetChild(1)->GetOBX()->GetObservation_Value(0), "d");
  const std::string text = r->GetStructureText();
  // The empty key leaves nothing behind the hyphen. The indent is a single level because the root
  // starts at the margin, with no MSH line above it.
  EXPECT_THAT(text, HasSubstr("\r\n  Structural-\r\n"));
  EXPECT_THAT(text, HasSubstr("\r\n    OBX|1|ST|C^Code^L|1.3.2|d"));
  EXPECT_EQ(r->GetMSH(), nullptr);
  EXPECT_EQ(r->GetPID(), nullptr);
  EXPECT_EQ(r->GetPV1(), nullptr);
  EXPECT_THROW(r->GetNode(1), EAssertionFailed);

  THL7ComboBase combo;
  TArchetypeNode* node = nullptr;
  // The reading calls are turned down whatever they are given: a null referral and a bare file
  // name get the same answer. Only the look-up has a message of its own.
  const std::pair<std::function<void()>, std::string> refused[] = {
      {[&] { r->FindArchetypedDataNode(kArchetype, "1", node, 0); }, "Not Implemented"},
      {[&] { r->ReadHL7File("x.oru", 0); }, "I only Understand Observations"},
      {[&] { r->ReadHL7String(kMSH, 0); }, "I only Understand Observations"},
      {[&] { r->ReadTranslator(combo.GetHL7Decoder()); }, "I only Understand Observations"},
      {[&] { r->ReadREFInterface(nullptr); }, "I only Understand Observations"},
  };
  for (const auto& [call, error] : refused) EXPECT_EQ(ErrorOf(call), error);
  // Unlike the calls above, setting the PID does not throw, and the tree still has its one root
  // after all the refusals.
  r->SetPID(nullptr);
  EXPECT_EQ(r->GetNodeCount(), 1);
}

}  // namespace
}  // namespace qv
