// Patient-care segments (GOL, PRB, PTH, ROL, VAR), the server update record
// (ZSU) and the practice profile (ZPP): where their fields sit, and what a
// copy replaces, keeps and refuses.
#include <gtest/gtest.h>

#include "hl7/hl7_copy.h"
#include "hl7_care_messages.h"
#include "hl7types/hl7_segment_classes.h"

namespace qv {
namespace {

using namespace test;

// Segment numbers count from the MSH at 0, so the indices follow the order of the Lines list: GOL
// 1, PRB 2, PTH 3, ROL 4, VAR 5. Reordering that list moves every SegmentAt below.
TEST(HL7PatientCare, FieldsWhereTheSegmentsPutThem) {
  auto m = Parse(Lines({Msh("PPR^PC1"), GOLText(), PRBText(), kPTH, kROL, kVAR}));
  auto gol = SegmentAt<THL7GOL>(m, 1);
  auto rol = SegmentAt<THL7ROL>(m, 4);
  EXPECT_EQ(gol->GetAction_Code(), "AD");
  EXPECT_EQ(SegmentAt<THL7PTH>(m, 3)->GetAction_Code(), "AD");
  EXPECT_EQ(rol->GetRole_Instance_ID()->GetEntityIdentifier(), "RI1");
  EXPECT_EQ(rol->GetAction_Code(), "AD");
  EXPECT_EQ(rol->GetRole_Person()->GetFamilyName(), "LEBAUER");
  EXPECT_EQ(gol->GetGoal_Review_Interval()->GetInterval()->GetRepeatPattern(), "Q1M");
  EXPECT_EQ(gol->GetGoal_Evaluation_Comment_List()->Get(1), "Comment two");
  EXPECT_EQ(gol->GetGoal_Target_Name_List()->Item(1)->GetGivenName(), "MARY");
  EXPECT_EQ(SegmentAt<THL7PRB>(m, 2)->GetProblem_Management_Discipline_List()->Count(), 2);
  EXPECT_EQ(SegmentAt<THL7VAR>(m, 5)->GetVariance_Description(1), "Again");
}

TEST(HL7PatientCare, CopiesReplaceListsAndNestedParts) {
  // The second GOL starts with values of its own, among them three repetitions in field 21, so
  // that the copy has something to overwrite. Segments are GOL 1, GOL 2, VAR 3 and PRB 4.
  auto m = Parse(Lines({Msh("PPR^PC1"), GOLText(), "GOL|UP||||||||||||||2^Q2W^10||||||A^a~B^b~C^c", kVAR,
                        PRBText()}));
  auto dest = SegmentAt<THL7GOL>(m, 2);
  dest->HL7Assign(Face<IGOL>(SegmentAt<THL7GOL>(m, 1)));
  // Equality with the whole source text means no old value or surplus repetition survived in the
  // destination.
  EXPECT_EQ(m->GetSegmentString(2), GOLText());
  // Taken after the good copy, so that the refused copies below are measured against it.
  const std::string before = m->GetMessageString();
  auto prb = SegmentAt<THL7PRB>(m, 4);
  auto var = SegmentAt<THL7VAR>(m, 3);
  // Segment 4 holds a PRB line. The PTH and ROL objects are laid over it just as destinations,
  // which shows that the destination's class decides the error text, not the name in the segment.
  auto pth = SegmentAt<THL7PTH>(m, 4);
  auto rol = SegmentAt<THL7ROL>(m, 4);
  struct Case {
    // A plain pointer is enough here because the references above keep each destination alive
    // through the loop.
    THL7MessageSegment* dest;
    // The GOL row passes null, which is refused with the same wording as a source of the wrong
    // type.
    Ref<IInterface> source;
    const char* message;
  };
  const Case cases[] = {
      {prb.get(), Face<IVAR>(var), "Source should support IPRB"},
      {var.get(), Face<IPRB>(prb), "Source should support IVAR"},
      {dest.get(), nullptr, "Source should support IGOL"},
      {pth.get(), Face<IPRB>(prb), "Source should support IPTH"},
      {rol.get(), Face<IPRB>(prb), "Source should support IROL"},
  };
  for (const Case& c : cases) EXPECT_EQ(Raised([&] { c.dest->HL7Assign(c.source); }), c.message);
  // A refusal has to come before the first write, otherwise a half-copied segment would show here.
  EXPECT_EQ(m->GetMessageString(), before);
}

TEST(HL7ServerUpdate, CommentIsTheLastFieldAndAddressesAreReplaced) {
  auto m = Parse(Lines({Msh("MFN^M02"), kZSU, "ZSU|V1|||||u1~u2~u3", "ZSU"}));
  auto zsu = SegmentAt<THL7ZSU>(m, 3);
  zsu->SetComment("note");
  // Ten separators in a row put the text in ZSU-10; the nine fields before it are made empty on
  // the way.
  EXPECT_EQ(m->GetSegmentString(3), "ZSU" + std::string(9, '|') + "|note");
  EXPECT_EQ(SegmentAt<THL7ZSU>(m, 1)->GetComment(), "Monthly update");
  auto three = SegmentAt<THL7ZSU>(m, 2);
  // The destination holds three repetitions in field 6. Ending equal to kZSU means the copy
  // replaces that list and does not merge into it.
  three->HL7Assign(Face<IZSU>(SegmentAt<THL7ZSU>(m, 1)));
  EXPECT_EQ(m->GetSegmentString(2), kZSU);
  const std::string kept = m->GetSegmentString(2);
  // CopyZSU takes a null source as nothing to do, whereas HL7Assign raises when its source is not
  // an IZSU.
  CopyZSU(nullptr, Ref<IZSU>(three));
  EXPECT_EQ(m->GetSegmentString(2), kept);
  EXPECT_EQ(Raised([&] { three->HL7Assign(Face<IVAR>(NewSegment<THL7VAR>(m))); }), "Source should support IZSU");
}

TEST(HL7PracticeProfile, ReferencePointersAreSetOverAndListsReplaced) {
  auto m = Parse(Lines({Msh("MFN^M02"), ZPPText(),
                        SegmentText("ZPP", {{13, "(1)~(2)~(3)"}, {27, "X1^A~X2^A~X3^A"}}),
                        SegmentText("ZPP", {{13, "(9)"}, {27, "N1^B"}})}));
  auto profile = SegmentAt<THL7ZPP>(m, 1);
  EXPECT_EQ(profile->GetEmail_Address()->GetEmailAddress(), "info@clinic.example");
  EXPECT_EQ(profile->GetReference_PointerCount(), 2);
  EXPECT_EQ(profile->GetDefault_Pathology_Provider_List()->Item(1)->GetNameSpaceID(), "PATH2");
  auto dest = SegmentAt<THL7ZPP>(m, 2);
  dest->HL7Assign(Face<IZPP>(SegmentAt<THL7ZPP>(m, 3)));
  // The two lists behave differently. Field 13 ends as the source's single entry, while in field
  // 27 the source's one repetition overwrites the first, and X2^A and X3^A stay.
  EXPECT_EQ(m->GetSegmentString(2), SegmentText("ZPP", {{13, "(9)"}, {27, "N1^B~X2^A~X3^A"}}));
  EXPECT_EQ(Raised([&] { dest->HL7Assign(Face<IZSU>(NewSegment<THL7ZSU>(m))); }), "Source should support IZPP");
}

}  // namespace
}  // namespace qv
