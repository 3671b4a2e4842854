// Observation master segments OM1 and OM5: repeating fields and HL7Assign.
#include <gtest/gtest.h>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_segments.h"

namespace qv {
namespace {

// Puts the segment text behind an MSH, so it sits at index 1, and returns the decoded segment as
// IOM1.
Ref<IOM1> OM1Of(const std::string& segment) {
  auto combo = std::make_shared<THL7ComboBase>();
  combo->SetMessageText("MSH|^~\\&|A|B|C|D|20070101||MFN^M08|1|P|2.3\r" + segment + "\r");
  return Supports<IOM1>(THL7ComboBase::NewSegment("OM1", combo->GetHL7Decoder().GetSegment(1)));
}

TEST(OM1Segment, ListsAndAssign) {
  // Field 1 plus 37 separators puts the medications in field 38, and 8 more put the site in field
  // 46, which b reaches with 45.
  Ref<IOM1> a = OM1Of("OM1|1" + std::string(37, '|') + "med1^x~med2^y" + std::string(8, '|') + "site1");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetProcedure_MedicationCount(), 2);
  EXPECT_EQ(a->GetProcedure_Medication_List()->Count(), 2);
  EXPECT_EQ(a->GetProcedure_Medication(1)->GetIdentifier(), "med2");
  Ref<IOM1> b = OM1Of("OM1|2" + std::string(45, '|') + "s1~s2~s3");
  EXPECT_EQ(b->GetTarget_Anatomic_Site_of_TestCount(), 3);
  // Three sites shrink to one, so the assignment replaces the repetitions and does not overlay
  // them.
  As<IHL7Assign>(b)->HL7Assign(a);
  EXPECT_EQ(b->GetTarget_Anatomic_Site_of_TestCount(), 1);
  EXPECT_EQ(b->GetSequence_Number_Test_Observation_Master_File(), "1");
  Ref<IInterface> om5 = THL7ComboBase::NewSegment("OM5", {});
  try {
    As<IHL7Assign>(b)->HL7Assign(om5);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Source should support IOM1");
  }
  try {
    As<IHL7Assign>(om5)->HL7Assign(b);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Source should support IOM5");
  }
  // The value copied from a survives both failed assignments, so a refused source leaves b as it
  // was.
  EXPECT_EQ(b->GetSequence_Number_Test_Observation_Master_File(), "1");
}

}  // namespace
}  // namespace qv
