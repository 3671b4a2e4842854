// An RTF report imported into the editing model: its text, merged segments,
// patient header, tables and fields, and what is taken from the text.
#include <gtest/gtest.h>

#include <map>

#include "editing/editing_model.h"
#include "editing/rtf_report_reader.h"
#include "framework/thread_test_support.h"

namespace qv {
namespace {

// A document as the full reader would see it.
class TFakeDocument : public TebInterfacedObject, public IRTFReportReader {
 public:
  std::map<std::string, std::string> properties;
  bool header = false;
  std::string date;
  void Read(const std::string& rtf) override {
    if (broken) throw std::runtime_error("unreadable");
    read = rtf;
  }
  std::string GetHL7Text() override { return "The report."; }
  bool GetDocumentProperty(const std::string& name, std::string& value) override {
    auto it = properties.find(name);
    if (it == properties.end()) return false;
    value = it->second;
    return true;
  }
  bool HasPatientHeader() override { return header; }
  void FillPID(const Ref<IPID>& pid) override {
    pid->GetPatient_Name(0)->SetFamilyName("HEADER");
    pid->GetPatient_Name(0)->SetGivenName("Hannah");
    pid->GetPatient_Address(0)->SetCity("HOBART");
  }
  std::string GetDateValue() override { return date; }
  void WriteTables(THL7EditingModel& model, int32_t& next) override {
    model.GetOBXItem(0)->SetSet_ID(std::to_string(next++));
  }
  std::vector<std::string> GetFields() override { return {"DATE=20261201", "Ward=3"}; }
  std::string read;
  bool broken = false;
};

class RTFImport : public test::ReportingTest {
 protected:
  void TearDown() override {
    SetRTFReportReaderMaker({});
    test::ReportingTest::TearDown();
  }
  Ref<TFakeDocument> Install() {
    Ref<TFakeDocument> doc = MakeRef<TFakeDocument>();
    SetRTFReportReaderMaker([doc] { return Ref<IRTFReportReader>(doc); });
    return doc;
  }
};

TEST_F(RTFImport, TheTextBecomesTheReportAndItsPatientIsExtracted) {
  THL7EditingModel model;
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}RE: Mr John SMITH DOB: 12/03/1961\\par Findings.\\par}";
  model.LoadFromRTF(rtf, true, true);
  EXPECT_EQ(model.GetReportText(), rtf);
  EXPECT_NE(model.GetOBXText().find("Findings."), std::string::npos);
  EXPECT_EQ(model.GetOBXText().find("Arial"), std::string::npos);
  EXPECT_EQ(model.GetOBX()->GetSet_ID(), "1");
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "SMITH");
  EXPECT_EQ(model.GetPID()->GetDate_Of_Birth(), "19610312");
  // Without the header nothing is extracted.
  THL7EditingModel plain;
  plain.LoadFromRTF(rtf, false, false);
  EXPECT_EQ(plain.GetPID()->GetPatient_Name(0)->GetFamilyName(), "");
}

TEST_F(RTFImport, MergedSegmentsComeFromTheDocumentsProperties) {
  Ref<TFakeDocument> doc = Install();
  doc->properties = {{"M_PID", "PID|1||77||MERGED^"}, {"M_PID_1", "Max"}, {"M_OBR", "OBR|1||F1"}};
  doc->header = true;  // merged segments win over the header
  THL7EditingModel model;
  model.LoadFromRTF("{\\rtf1 x}", true, true);
  EXPECT_EQ(doc->read, "{\\rtf1 x}");
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "MERGED");
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetGivenName(), "Max");
  EXPECT_EQ(model.GetOBR()->GetFiller_Order_No()->GetEntityIdentifier(), "F1");
  EXPECT_TRUE(model.GetMergeValues().empty());
  EXPECT_EQ(model.GetMergeFields(), (std::vector<std::string>{"DATE=20261201", "Ward=3"}));
  ASSERT_EQ(model.GetOBXCount(), 1);
  EXPECT_EQ(model.GetOBXItem(0)->GetSet_ID(), "2");
}

TEST_F(RTFImport, APatientHeaderFillsThePIDAndItsDateTheOBR) {
  Ref<TFakeDocument> doc = Install();
  doc->header = true;
  doc->date = "20261201";
  THL7EditingModel model;
  model.LoadFromRTF("{\\rtf1 x}", true, false);
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "HEADER");
  EXPECT_EQ(model.GetPID()->GetPatient_Address(0)->GetCity(), "HOBART");
  Ref<IOBR> obr = model.GetOBR();
  EXPECT_EQ(obr->GetRequested_Date(), "20261201");
  EXPECT_EQ(obr->GetObservation_Date(), "20261201");
  EXPECT_EQ(obr->GetQuantity_Timing()->GetStartDate(), "20261201");
  EXPECT_EQ(model.GetOBXCount(), 0) << "no tables asked for";
}

TEST_F(RTFImport, ABrokenDocumentLeavesTheModelAsItWas) {
  Install()->broken = true;
  THL7EditingModel model;
  model.SetOBXText("Earlier text");
  EXPECT_THROW(model.LoadFromRTF("{\\rtf1 x}", true, true), std::runtime_error);
  EXPECT_EQ(model.GetOBXText(), "Earlier text");
  EXPECT_TRUE(model.GetReportText().empty());
}

}  // namespace
}  // namespace qv
