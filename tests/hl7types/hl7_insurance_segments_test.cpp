// Insurance (IN2, IN3), clinical trial (CTI), contact (CTD), diagnosis
// (DG1) and observation master (OM1, OM5) segments: repeating fields with
// and without a list view, what HL7Assign keeps of Dest, and what it refuses.
#include <gtest/gtest.h>

#include "hl7/hl7_copy.h"
#include "hl7_care_messages.h"
#include "hl7types/hl7_segment_classes.h"

namespace qv {
namespace {

using namespace test;

TEST(HL7InsuranceSegments, RepeatingFieldsWithoutAListAreReachedByItem) {
  auto m = Parse(Lines({Msh("ADT^A01"), IN2Text(), IN3Text()}));
  auto in2 = SegmentAt<THL7IN2>(m, 1);
  EXPECT_EQ(in2->GetRoom_Coverage_Type_AmountCount(), 2);
  Ref<IHL7CM> first = in2->GetRoom_Coverage_Type_Amount(0);
  EXPECT_EQ(first->GetItem(0), "PRI");
  // One child serves every repetition: the first interface now reads the second.
  in2->GetRoom_Coverage_Type_Amount(1);
  EXPECT_EQ(first->GetItem(0), "SEM");
  EXPECT_EQ(first->GetItem(1), "80");
  EXPECT_EQ(in2->GetJob_Code_Class()->GetJobCode(), "JC1");
  EXPECT_EQ(in2->GetEthnic_Group_List()->Count(), 2);
  EXPECT_EQ(in2->GetEthnic_Group(1)->GetIdentifier(), "U");
  EXPECT_EQ(in2->GetRelationship_To_The_Patient_Stop_Date_List()->Get(1), "20001231");
  EXPECT_EQ(in2->GetHCFA_Patients_Relationship_To_Insured()->GetIdentifier(), "01");
  auto in3 = SegmentAt<THL7IN3>(m, 2);
  EXPECT_EQ(in3->GetSet_ID(), "1");
  EXPECT_EQ(in3->GetPre_Certification_Req_WindowCount(), 2);
  EXPECT_EQ(in3->GetPhysician_Reviewer_List()->Item(0)->GetFamilyName(), "REVIEWER");
}

TEST(HL7InsuranceSegments, AssignOverwritesItemsWithoutAListAndReplacesLists) {
  // Dest holds three organisations in field 69 and two payors in field 25.
  auto m = Parse(Lines({Msh("ADT^A01"), IN2Text(),
                        SegmentText("IN2", {{25, "P9^^^X"}, {69, "NEW^^7"}, {70, "E1^^1~E2^^2"}})}));
  auto dest = SegmentAt<THL7IN2>(m, 1);
  dest->HL7Assign(Face<IIN2>(SegmentAt<THL7IN2>(m, 2)));
  EXPECT_EQ(dest->GetInsured_Organization_Name_And_IDCount(), 3);
  EXPECT_EQ(dest->GetInsured_Organization_Name_And_ID(0)->GetOrganisationName(), "NEW");
  EXPECT_EQ(dest->GetInsured_Organization_Name_And_ID(1)->GetOrganisationName(), "ORG2");
  EXPECT_EQ(dest->GetInsured_Organization_Name_And_ID(2)->GetOrganisationName(), "ORG3");
  EXPECT_EQ(dest->GetInsured_Employer_Organization_Name_And_IDCount(), 2);
  EXPECT_EQ(dest->GetPayor_IDCount(), 1);
  EXPECT_EQ(dest->GetPayor_ID(0)->GetIDNumber(), "P9");
  // A text field the source lacks stays: the message is not rewritable.
  EXPECT_EQ(dest->GetInsureds_Social_Security_Number(), "123456789");
  EXPECT_EQ(dest->GetMail_Claim_PartyCount(), 0);
}

TEST(HL7InsuranceSegments, EachSegmentRefusesAnotherOneAndNothing) {
  auto m = Parse(Lines({Msh("REF^I12"), IN2Text(), IN3Text(), kCTI, CTDText(), DG1Text(), OM1Text(), kOM5}));
  const std::string before = m->GetMessageString();
  auto in2 = SegmentAt<THL7IN2>(m, 1);
  auto in3 = SegmentAt<THL7IN3>(m, 2);
  auto cti = SegmentAt<THL7CTI>(m, 3);
  auto ctd = SegmentAt<THL7CTD>(m, 4);
  auto dg1 = SegmentAt<THL7DG1>(m, 5);
  auto om1 = SegmentAt<THL7OM1>(m, 6);
  auto om5 = SegmentAt<THL7OM5>(m, 7);
  struct Case {
    THL7MessageSegment* dest;
    Ref<IInterface> source;
    const char* message;
  };
  const Case cases[] = {
      {in2.get(), Face<IIN3>(in3), "Source should support IIN2"},
      {in3.get(), Face<IIN2>(in2), "Source should support IIN3"},
      {cti.get(), Face<ICTD>(ctd), "Source should support ICTI"},
      {ctd.get(), Face<ICTI>(cti), "Source should support ICTD"},
      {dg1.get(), nullptr, "Source should support IDG1"},
      {om1.get(), Face<IOM5>(om5), "Source should support IOM1"},
      {om5.get(), Face<IOM1>(om1), "Source should support IOM5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Raised([&] { c.dest->HL7Assign(c.source); }), c.message);
  EXPECT_EQ(m->GetMessageString(), before);
}

TEST(HL7InsuranceSegments, EmptyFieldsAndNilValues) {
  auto m = Parse(Lines({Msh("ORU^R01"), "IN3|1", "DG1|1", kCTI, "CTD|CP^Contact^L"}));
  auto in3 = SegmentAt<THL7IN3>(m, 1);
  Ref<IHL7StringList> documents = in3->GetSecond_Opinion_Documentation_Received_List();
  EXPECT_EQ(documents->Count(), 0);
  in3->SetSecond_Opinion_Documentation_Received(0, "XRAY");
  EXPECT_EQ(documents->Count(), 1);
  documents->Set(1, "LAB");  // the list writes through the segment's item setter
  EXPECT_EQ(m->GetSegmentString(1), "IN3|1" + std::string(23, '|') + "XRAY~LAB");
  EXPECT_EQ(SegmentAt<THL7DG1>(m, 2)->GetDiagnosing_Clinician_List()->Count(), 0);
  // A nil coded value clears every component (in a message that may be
  // rewritten); the others stay.
  m->SetRewritable(true);
  auto cti = SegmentAt<THL7CTI>(m, 3);
  cti->SetStudy_Phase_Identifier(nullptr);
  EXPECT_EQ(m->GetSegmentString(3), "CTI|STUDY1^TRIALS||TP1^Week 1^L");
  auto ctd = SegmentAt<THL7CTD>(m, 4);
  EXPECT_EQ(ctd->GetRole_List()->Item(0)->GetIdentifier(), "CP");
  EXPECT_EQ(ctd->GetContact_IdentifiersCount(), 0);
}

TEST(HL7InsuranceSegments, ContactIdentifiersAreCopiedByItem) {
  auto m = Parse(Lines({Msh("REF^I12"), CTDText(), "CTD|||||||ONE^X", "CTD|||||||A^X~B^X"}));
  EXPECT_EQ(SegmentAt<THL7CTD>(m, 1)->GetContact_IdentifiersCount(), 3);
  auto dest = SegmentAt<THL7CTD>(m, 3);
  dest->HL7Assign(Face<ICTD>(SegmentAt<THL7CTD>(m, 2)));
  EXPECT_EQ(m->GetSegmentString(3), "CTD|||||||ONE^X~B^X");
  // The lists are replaced: a contact with two names over one with none.
  dest->HL7Assign(Face<ICTD>(SegmentAt<THL7CTD>(m, 1)));
  EXPECT_EQ(dest->GetContact_NameCount(), 2);
  EXPECT_EQ(dest->GetContact_Identifiers(2)->GetItem(0), "CID3");
}

TEST(HL7ObservationMaster, ListsCopiesAndANilSource) {
  auto m = Parse(Lines({Msh("MFN^M10"), OM1Text(), SegmentText("OM1", {{1, "9"}, {46, "A^a~B^b~C^c"}}), kOM5,
                        "OM5|3|X^x"}));
  auto om1 = SegmentAt<THL7OM1>(m, 1);
  EXPECT_EQ(om1->GetProcedure_Medication_List()->Count(), 2);
  EXPECT_EQ(om1->GetProcedure_MedicationCount(), 2);
  EXPECT_EQ(om1->GetTelephone_Number_of_Section()->GetFullNumber(), "(919)555-9999");
  auto three = SegmentAt<THL7OM1>(m, 2);
  const std::string kept = m->GetSegmentString(2);
  CopyOM1(nullptr, Ref<IOM1>(three));
  EXPECT_EQ(m->GetSegmentString(2), kept);
  three->HL7Assign(Face<IOM1>(om1));
  EXPECT_EQ(three->GetTarget_Anatomic_Site_of_TestCount(), 2);
  EXPECT_EQ(three->GetSequence_Number_Test_Observation_Master_File(), "1");
  // A nil telephone number leaves the field; a nil coded value clears it.
  m->SetRewritable(true);
  three->SetTelephone_Number_of_Section(nullptr);
  three->SetProducer_ID(nullptr);
  EXPECT_EQ(three->GetTelephone_Number_of_Section()->GetFullNumber(), "(919)555-9999");
  EXPECT_EQ(three->GetProducer_ID()->GetIdentifier(), "");
  auto om5 = SegmentAt<THL7OM5>(m, 4);
  om5->HL7Assign(Face<IOM5>(SegmentAt<THL7OM5>(m, 3)));
  EXPECT_EQ(m->GetSegmentString(4), kOM5);
}

}  // namespace
}  // namespace qv
