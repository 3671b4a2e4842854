// Scheduling segments (ARQ, SCH, RGS, APR), the scheduled resources (AIG,
// AIL, AIP, AIS) as resources, the lists of resources the master-file combo
// boxes fill, and the order the segment classes are registered in.
#include <gtest/gtest.h>

#include <algorithm>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "hl7_care_messages.h"
#include "hl7types/hl7_appointment_lists.h"
#include "hl7types/hl7_segment_classes.h"
#include "platform/class_registry.h"
#include "platform/published.h"

namespace qv {
namespace {

using namespace test;

// These tests read and change scheduling segments through objects bound to a message and an index,
// then look at the fields or the message text. Some getters hand out one shared child object that
// moves to the repetition asked for last, so an earlier reference can change its value. The
// resource tests use kResources, whose first four segments stand in the order of their kind
// numbers; Resource creates their objects by name through the class registry. The list tests
// contrast loose lookup by IndexOf with exact lookup by Find. The final tests check registration
// order and guards, which concern a registry shared by the whole program.
TEST(HL7Scheduling, RepeatingFieldsAndWhatAssignKeeps) {
  auto m = Parse(Lines({Msh("SRM^S01"), ARQText(),
                        SegmentText("ARQ", {{11, "200901010800^200901011700"}, {15, "ONE^P~TWO^P"}}), SCHText()}));
  auto dest = SegmentAt<THL7ARQ>(m, 1);
  EXPECT_EQ(dest->GetRequested_Start_Date_Time_RangeCount(), 3);
  EXPECT_EQ(dest->GetEntered_By_Person()->GetIDNumber(), "ENTERER");
  EXPECT_EQ(dest->GetEntered_By_Phone_Number_List()->Count(), 2);
  // One child serves every repetition of the contact persons.
  Ref<IHL7XCN> first = dest->GetPlacer_Contact_Person(0);
  dest->GetPlacer_Contact_Person(1);
  EXPECT_EQ(first->GetIDNumber(), "OTHER");
  // Field 15 is copied as a list, so the source's two contacts replace all three old ones.
  dest->HL7Assign(Face<IARQ>(SegmentAt<THL7ARQ>(m, 2)));
  // Field 11 has no list: the first range is replaced, the other two stay.
  EXPECT_EQ(dest->GetRequested_Start_Date_Time_RangeCount(), 3);
  EXPECT_EQ(dest->GetRequested_Start_Date_Time_Range(0)->GetRangeStartDate(), "200901010800");
  EXPECT_EQ(dest->GetRequested_Start_Date_Time_Range(2)->GetRangeStartDate(), "200808020800");
  EXPECT_EQ(dest->GetPlacer_Contact_PersonCount(), 2);
  EXPECT_EQ(dest->GetPlacer_Contact_Person(1)->GetIDNumber(), "TWO");
  auto sch = SegmentAt<THL7SCH>(m, 3);
  EXPECT_EQ(sch->GetEntered_by_Person()->GetIDNumber(), "ENTERER");
  EXPECT_EQ(sch->GetEntered_by_Phone_Number_List()->Count(), 2);
  EXPECT_EQ(sch->GetFiller_Contact_Address_List()->Item(1)->GetCity(), "CITY");
  // Both failing assignments below must raise before they write, which the unchanged message text
  // proves.
  const std::string before = m->GetMessageString();
  EXPECT_EQ(Raised([&] { dest->HL7Assign(Face<ISCH>(sch)); }), "Source should support IARQ");
  EXPECT_EQ(Raised([&] { sch->HL7Assign(nullptr); }), "Source should support ISCH");
  EXPECT_EQ(m->GetMessageString(), before);
}

// What null does depends on the field's type. The coded Schedule_ID is emptied, while the
// repeating interval keeps Q1W and the phone number stays as it was. A caller cannot rely on null
// to erase a field.
TEST(HL7Scheduling, NilValuesClearOnlyTheTypesThatClear) {
  auto m = Parse(Lines({Msh("SRM^S01"), ARQText(), kAPR, kRGS}));
  m->SetRewritable(true);
  auto arq = SegmentAt<THL7ARQ>(m, 1);
  arq->SetRepeating_Interval(nullptr);
  arq->SetSchedule_ID(nullptr);
  arq->SetPlacer_Contact_Phone_Number(0, nullptr);
  EXPECT_EQ(arq->GetRepeating_Interval()->GetRepeatPattern(), "Q1W");
  EXPECT_EQ(arq->GetSchedule_ID()->GetIdentifier(), "");
  EXPECT_EQ(arq->GetPlacer_Contact_Phone_Number(0)->GetFullNumber(), "(919)555-0001");
  auto apr = SegmentAt<THL7APR>(m, 2);
  EXPECT_EQ(apr->GetTime_Selection_CriteriaCount(), 2);
  EXPECT_EQ(apr->GetTime_Selection_Criteria(1)->GetParameterValue(), "AFTERNOON");
  // Null for a selection criterion changes nothing either, so the whole APR segment must still
  // equal kAPR.
  apr->SetResource_Selection_Criteria(0, nullptr);
  EXPECT_EQ(apr->GetSlot_Spacing_Criteria(), "10");
  EXPECT_EQ(m->GetSegmentString(2), kAPR);
  auto rgs = SegmentAt<THL7RGS>(m, 3);
  EXPECT_EQ(rgs->GetSet_ID_RGS(), "1");
  EXPECT_EQ(rgs->GetResource_Group_ID()->GetText(), "Group one");
}

// The four resource segments in one message, and a second of each kind.
const std::string kResources =
    Lines({Msh("SIU^S12"), kAIP, kAIS, kAIL, kAIG, "AIP|2|A|004777^OTHER^NAME|ATT^Attending^HL70286|pg1^people^l",
           "AIS|2|A", "AIL|2|A|WARD^ROOM9|EXAM^Exam room^L|lg1^location GROUP^l", "AIG|2|A|DEV1^ECG machine^L"});

// Segment Index made by its name through the class registry, as the
// translator makes segments.
Ref<IInterface> Resource(const Ref<THL7_Message>& m, int Index) {
  // The class name is THL7 plus the segment name, so index 1 of kResources, an AIP, gives THL7AIP.
  const std::string name = m->GetSegmentName(Index);
  auto made = Ref<IInterface>::Adopt(dynamic_cast<IInterface*>(CreateRegisteredObject("THL7" + name)));
  // The message is set before the index, since the index has meaning only within a message.
  As<THL7MessageSegment>(made)->SetHL7Message(Ref<IHL7Message>(m));
  As<THL7MessageSegment>(made)->SetSegmentIndex(Index);
  return made;
}

TEST(HL7Resources, KindsAndTheirNames) {
  auto m = Parse(kResources);
  struct Case {
    int index;
    uint8_t kind;
  };
  // Index and kind are equal here because kResources starts with AIP, AIS, AIL and AIG in that
  // order. Reordering it breaks this test and the index tables below.
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}}) {
    Ref<IAIX> aix = Supports<IAIX>(Resource(m, c.index));
    ASSERT_TRUE(aix) << c.index;
    EXPECT_EQ(aix->ResourceKind(), c.kind) << m->GetSegmentName(c.index);
  }
  auto aip = SegmentAt<THL7AIP>(m, 1);
  EXPECT_EQ(aip->GetAIX()->ResourceKind(), 1);
  // The published names differ in one letter: AIP ends in a lower-case code, AIS in Code. Code
  // that looks properties up by name depends on these spellings.
  EXPECT_NE(PropertiesOf(*aip)->Find("Segment_Action_code"), nullptr);
  EXPECT_NE(PropertiesOf(*SegmentAt<THL7AIS>(m, 2))->Find("Segment_Action_Code"), nullptr);
  // AIG-5 has only its list published; its items share one child.
  auto aig = SegmentAt<THL7AIG>(m, 4);
  EXPECT_EQ(PropertiesOf(*aig)->Find("Resource_Group"), nullptr);
  Ref<IHL7CE> first = aig->GetResource_Group(0);
  // AIG-5 holds G1 and G2, so index 2 is one past the end. Asking for it moves the shared child
  // there, and the set then creates the third repetition, which the earlier reference reads as G3.
  aig->GetResource_Group(2);
  auto g3 = MakeRef<TDefaultCE>();
  g3->SetIdentifier("G3");
  aig->SetResource_Group(2, Ref<IHL7CE>(g3));
  EXPECT_EQ(first->GetIdentifier(), "G3");
  EXPECT_EQ(aig->GetResource_GroupCount(), 3);
}

// The meaning of equal depends on the kind. AIP and AIS compare exactly, so two empty services
// match. AIG compares groups loosely, and there empty matches nothing: segment 8 is not even the
// same resource as itself. A source of another kind gives false and does not raise.
TEST(HL7Resources, SameResourceByKind) {
  auto m = Parse(kResources);
  struct Case {
    int self, other;
    bool same;
    const char* why;
  };
  const Case cases[] = {
      {1, 5, false, "AIP: same ID number, groups differ in case (exact)"},
      {1, 1, true, "AIP: itself"},
      {6, 6, true, "AIS: both services empty (exact)"},
      {2, 6, false, "AIS: one service empty"},
      {3, 7, false, "AIL: another point of care"},
      {8, 8, false, "AIG: both first groups empty (loose matches nothing)"},
      {4, 4, true, "AIG: itself"},
      {4, 2, false, "AIG asked with an AIS"},
      {2, 4, false, "AIS asked with an AIG"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(As<IAIX>(Resource(m, c.self))->SameResource(Resource(m, c.other)), c.same) << c.why;
  // Location groups that differ only in case name the same location.
  auto other = Parse(Lines({Msh("SIU^S12"), kAIL, "AIL|2|A|CLINIC^ROOM9|EXAM^Exam room^L|lg1^location GROUP^l"}));
  // The rooms differ too, ROOM1 with a bed against ROOM9, and do not count. The point of care
  // does: above, CLINIC against WARD was enough for a mismatch.
  EXPECT_TRUE(SegmentAt<THL7AIL>(other, 1)->SameResource(Face<IAIL>(SegmentAt<THL7AIL>(other, 2))));
  EXPECT_FALSE(SegmentAt<THL7AIL>(other, 1)->SameResource(nullptr));
}

// Valid indexes run from 0 to Count() - 1; outside that, Item, Delete and Put throw. Add returns
// the index of the new item.
TEST(HL7ResourceLists, AddDeleteAndBounds) {
  auto m = Parse(kResources);
  auto list = MakeRef<TAISList>();
  Ref<IAISList> ais(list);
  EXPECT_EQ(ais->IndexOf("CHECKUP"), -1);
  EXPECT_EQ(ais->Add(Resource(m, 2)), 0);
  EXPECT_EQ(ais->Add(Resource(m, 6)), 1);
  // Adding null appends a blank service that can be read and written, not an empty slot.
  EXPECT_EQ(ais->Add(nullptr), 2);
  ASSERT_EQ(ais->Count(), 3);
  ASSERT_TRUE(ais->Item(2));
  EXPECT_EQ(ais->Item(2)->GetSet_ID(), "");
  ais->Item(2)->SetSet_ID("3");
  ais->Delete(0);
  EXPECT_EQ(ais->Count(), 2);
  EXPECT_EQ(ais->Item(0)->GetSet_ID(), "2");
  EXPECT_EQ(ais->Item(1)->GetSet_ID(), "3");
  EXPECT_THROW(ais->Item(2), std::out_of_range);
  EXPECT_THROW(ais->Delete(-1), std::out_of_range);
  EXPECT_THROW(ais->Put(5, nullptr), std::out_of_range);
  // Anything may be added; reading it as a service fails.
  ais->Add(Resource(m, 1));
  EXPECT_THROW(ais->Item(2), EIntfCastError);
  // The search reads items as services one after another, so with no match before it the AIP at
  // index 2 makes the whole lookup fail. Replacing that item through Put makes the list searchable
  // again.
  EXPECT_THROW(ais->IndexOf("x"), EIntfCastError);
  ais->Put(2, As<IAIS>(Resource(m, 2)));
  EXPECT_EQ(ais->IndexOf("checkup"), 2);
  EXPECT_EQ(list->SegmentName(), "AIS");
  ais->Clear();
  EXPECT_EQ(ais->Count(), 0);
}

TEST(HL7ResourceLists, IndexOfIgnoresCaseAndFindDoesNot) {
  auto m = Parse(kResources);
  auto aigs = MakeRef<TAIGList>();
  aigs->Add(Resource(m, 8));
  aigs->Add(Resource(m, 4));
  // Both items have identifier DEV1 and system L, so the first one wins. The second argument must
  // match as well: 99X finds nothing.
  EXPECT_EQ(aigs->IndexOf("dev1", "l"), 0);
  EXPECT_EQ(aigs->IndexOf("DEV1", "99X"), -1);
  auto twin = Parse(Lines({Msh("SIU^S12"), "AIG|1|A|dev1^ECG machine^L|||G1^Group1^L", kAIG, "AIS|1|A"}));
  // The odd starting value shows that a failed Find writes -1 and does not leave the variable
  // alone.
  int at = 7;
  EXPECT_FALSE(aigs->Find(Resource(twin, 1), at));
  EXPECT_EQ(at, -1);
  // Resource ID and first group equal exactly; the rest of the segment differs.
  EXPECT_TRUE(aigs->Find(Resource(twin, 2), at));
  EXPECT_EQ(at, 1);
  // Looking for a service in a list of equipment is a plain miss, not an error.
  EXPECT_FALSE(aigs->Find(Resource(twin, 3), at));
  EXPECT_EQ(at, -1);

  auto aips = MakeRef<TAIPList>();
  aips->Add(Resource(m, 5));
  aips->Add(Resource(m, 1));
  EXPECT_EQ(aips->IndexOf("004777"), 0);  // the ID number only: names differ
  auto person = Parse(Lines({Msh("SIU^S12"), "AIP|1|A|004777^lebauer^sidney", "AIP|1|A|004777^LEBAUER^SIDNEY||PG1^People^L"}));
  EXPECT_FALSE(aips->Find(Resource(person, 1), at));  // its group is empty, theirs not
  // The item in the list has the further name part J and the one sought has none, yet they match.
  // Item 0 shares the ID number but has another name and is passed over.
  EXPECT_TRUE(aips->Find(Resource(person, 2), at));
  EXPECT_EQ(at, 1);
  auto empty = MakeRef<TAIPList>();
  empty->Add(Resource(person, 1));
  EXPECT_TRUE(empty->Find(Resource(person, 1), at));  // both groups empty, same person
  EXPECT_EQ(at, 0);

  auto services = MakeRef<TAISList>();
  services->Add(Resource(m, 2));
  EXPECT_FALSE(services->Find(Resource(twin, 3), at));
  EXPECT_TRUE(services->Find(Resource(m, 2), at));
  // Callers that hold the list by its base type must get the same answer.
  TAIXList& base = *services;
  EXPECT_TRUE(base.Find(Resource(m, 2), at));
}

// ---- Registration

// Where each name stands among the registered ones (-1 when absent).
std::vector<long> Positions(const std::vector<std::string>& Names) {
  // The registry lists names in order of registration, so a smaller position means registered
  // earlier. The comparison is exact in case, unlike FindClass.
  const std::vector<std::string> all = RegisteredClassNames();
  std::vector<long> at;
  for (const auto& n : Names) {
    const auto it = std::find(all.begin(), all.end(), n);
    at.push_back(it == all.end() ? -1 : it - all.begin());
  }
  return at;
}

// Positions must rise strictly inside a group, but other classes may stand between two members. A
// missing name has position -1 and stops the test before the order is compared.
TEST(HL7Registration, GroupsRegisterTogetherInTheirOrder) {
  struct Case {
    const char* group;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"scheduling", {"THL7SCH", "THL7ARQ", "THL7RGS", "THL7AIG", "THL7AIL", "THL7AIP", "THL7AIS", "THL7APR"}},
      {"patient care", {"THL7GOL", "THL7PRB", "THL7PTH", "THL7ROL", "THL7VAR"}},
      {"message objects", {"THL7ADD", "THL7AL1", "THL7BHS", "THL7MSH", "THL7OBR", "THL7QRD", "THL7IN1", "THL7IN2",
                           "THL7IN3", "THL7CTI", "THL7ZUS", "THL7RF1", "THL7PRD", "THL7CTD", "THL7DG1"}},
  };
  for (const Case& c : cases) {
    const std::vector<long> at = Positions(c.names);
    for (size_t i = 0; i < at.size(); ++i) {
      ASSERT_GE(at[i], 0) << c.names[i];
      if (i) {
        EXPECT_GT(at[i], at[i - 1]) << c.group << ": " << c.names[i];
      }
    }
  }
  for (const char* name : {"THL7ZSU", "THL7ZPP", "thl7in2"}) EXPECT_NE(FindClass(name), nullptr) << name;
}

// The first argument is a guard: if a class of that name is registered, the whole group is
// skipped. The lower-case guard matches TScratchGroupA, so case is ignored. The factory returns
// null because only the names are tested.
TEST(HL7Registration, AGroupIsSkippedWhenItsGuardIsRegistered) {
  auto make = [] { return static_cast<TObject*>(nullptr); };
  RegisterClassGroup("", {{"TScratchGroupB", make}, {"TScratchGroupA", make}});
  // B comes before A on purpose, to show that the given order is kept and names are not sorted.
  const std::vector<long> at = Positions({"TScratchGroupB", "TScratchGroupA"});
  EXPECT_EQ(at[1], at[0] + 1);
  RegisterClassGroup("tscratchgroupa", {{"TScratchGuarded", make}});
  EXPECT_EQ(FindClass("TScratchGuarded"), nullptr);
}

}  // namespace
}  // namespace qv
