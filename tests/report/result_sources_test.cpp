// The result model as the reader the reports read prior results through.
#include "processing/orx_handler.h"

#include <gtest/gtest.h>

#include "report/hl7_series_formatter.h"

namespace qv {
namespace {

// Parses one text holding two messages and checks that segments are read through a position set by
// index, with the chosen OBR deciding which OBX segments are counted. The second MSH and its PID
// do not add to the patient count, and an empty text throws.
TEST(ResultReplyReader, IsTheResultModel) {
  const std::string text =
      "MSH|^~\\&|LAB|FAC|QV|QV|20240101||ORU^R01|1|P|2.3.1\r"
      "PID|1||123||Citizen^Jane\r"
      "PV1|1|O\r"
      "OBR|1|||GLU^Glucose|||20240101\r"
      "OBX|1|NM|2345-7^Glucose^LN||5|mmol/L\r"
      "OBX|2|NM|2345-7^Glucose^LN||6|mmol/L\r"
      "OBR|2|||NA^Sodium|||20240102\r"
      "OBX|1|NM|NA^Sodium^L||140|mmol/L\r"
      "MSH|^~\\&|LAB|FAC|QV|QV|20240101||ORU^R01|2|P|2.3.1\r"
      "PID|1||456||Other^Ann\r";
  Ref<IMESSAGE_ORX> orx = ReadResultReply(text);
  EXPECT_EQ(orx->GetPIDCount(), 1);
  EXPECT_EQ(orx->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Citizen");
  EXPECT_EQ(orx->GetMSH()->GetMessage_Control_ID(), "1");
  EXPECT_EQ(orx->GetPV1Count(), 1);
  ASSERT_EQ(orx->GetOBRCount(), 2);
  EXPECT_EQ(orx->GetOBXCount(), 2);
  orx->SetOBXIndex(1);
  EXPECT_EQ(orx->GetOBX()->GetObservation_Value(0), "6");
  // Indexes start at zero, so 1 selects the sodium request, and the OBX count drops from two to
  // one.
  orx->SetOBRIndex(1);
  EXPECT_EQ(orx->GetOBRIndex(), 1);
  EXPECT_EQ(orx->GetOBR()->GetUniversal_Service_ID()->GetIdentifier(), "NA");
  EXPECT_EQ(orx->GetOBXCount(), 1);
  EXPECT_EQ(orx->GetORCCount(), 0);
  EXPECT_ANY_THROW(ReadResultReply(""));
}

}  // namespace
}  // namespace qv
