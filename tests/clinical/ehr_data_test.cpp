// The patient's health record: the past-history summary read from a history
// message, the retrieval from and sending to the recording peer on
// 127.0.0.1, following the patient, and the null object.
#include "clinical/eb_ehr_data.h"

#include <gtest/gtest.h>

#include "messaging/messaging_test_support.h"
#include "processing/segment_text.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::ErrorOf;

using test::Join;

const std::string kMSH = "MSH|^~\\&|SRV|SITE|||20240101||ORU^R01|1|P|2.3.1";
const std::string kPID = "PID|1||123||JONES^AMY||19700203|F";

// Two past medical items (one dated with notes, one bare), an item without
// a finding, a surgical item with notes only and one family item.
const std::string kHistory = Join({
    kMSH,
    kPID,
    "OBR|1|||417662000^Past Medical History^SNOMED-CT",
    "OBX|1|ST|ARCHETYPE^Archetype^L|1|CEN-PatientHistory.v1",
    "OBX|2|CE|at0012^Finding^L|1.1.1.1.1.4.1.1|195967001^Asthma^SNOMED-CT||||||F|||19950612",
    "OBX|3|ST|at0006^Notes^L|1.1.1.1.1.4.2|mild",
    "OBX|4|CE|at0012^Finding^L|1.1.1.1.2.4.1.1|73211009^Diabetes^SNOMED-CT",
    "OBX|5|ST|at0006^Notes^L|1.1.1.1.3.4.2|no finding here",
    "OBX|6|CE|at0011^Procedure^L|1.2.1.1.1.4.1.1|80146002^Appendicectomy^SNOMED-CT",
    "OBX|7|ST|at0006^Notes^L|1.2.1.1.1.4.2|in childhood",
    "OBX|8|CE|at0012^Finding^L|1.3.1.1.1.4.1.1|56265001^Heart disease^SNOMED-CT",
});

std::vector<std::vector<std::string>> Rows(const Ref<ITextTable>& table) {
  std::vector<std::vector<std::string>> rows;
  for (int32_t r = 0; r < table->RowCount(); ++r) {
    std::vector<std::string> cells;
    Ref<ITextRow> row = table->GetRow(r);
    for (int32_t c = 0; c < row->CellCount(); ++c) cells.push_back(row->GetCell(c)->GetCellText());
    rows.push_back(cells);
  }
  return rows;
}

Ref<IPID> Patient(const std::string& family, const std::string& given, const std::string& born) {
  THL7ComboBase combo;
  Ref<IPID> pid = As<IPID>(combo.AddSegment("PID"));
  pid->GetPatient_Name(0)->SetFamilyName(family);
  pid->GetPatient_Name(0)->SetGivenName(given);
  pid->SetDate_Of_Birth(born);
  return pid;
}

TEST(EHRData, ThePastHistorySummary) {
  Ref<TEHRData> record = TEHRData::CreateFromMessage(kHistory, "");
  EXPECT_TRUE(record->GetRetrieved());
  EXPECT_FALSE(record->IsNullObject());
  Ref<ITextTable> table;
  record->PastHistoryTable(table);
  using Row = std::vector<std::string>;
  EXPECT_EQ(Rows(table), (std::vector<Row>{{"A summary of the patient's medical problems is:"},
                                           {"Asthma", "1995, mild"},
                                           {"Diabetes", ""},
                                           {"Appendicectomy", "in childhood"},
                                           {""},
                                           {"Family History:"},
                                           {"Heart disease", ""}}));

  // Without family items neither the gap nor its caption is written.
  std::string noFamily = kHistory.substr(0, kHistory.find("OBX|8|"));
  record = TEHRData::CreateFromMessage(noFamily, "");
  record->PastHistoryTable(table);
  EXPECT_EQ(table->RowCount(), 4);
}

TEST(EHRData, TheNullObject) {
  Ref<IEHRObject> null = MakeRef<TEHRDataNullObject>();
  EXPECT_TRUE(null->IsNullObject());
  EXPECT_FALSE(null->GetCreateIfNull());
  null->SetCreateIfNull(true);
  EXPECT_FALSE(null->GetCreateIfNull());
  ASSERT_TRUE(null->GetEMR());
  EXPECT_EQ(null->GetEMR().get(), null->GetEMR().get());
  Ref<ITextTable> table;
  null->PastHistoryTable(table);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->RowCount(), 0);
  std::string text;
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { null->EditPastHistory(text); }),
            "Null EHRDataObject cannot be used to edit past history");
}

TEST(EHRData, FollowsItsPatient) {
  Ref<TEHRData> record = TEHRData::CreateForPatient(Patient("JONES", "AMY", "19700203"));
  EXPECT_FALSE(record->GetRetrieved());
  EXPECT_EQ(record->GetEMR()->GetPatient()->GetPID()->GetPatient_Name(0)->GetFamilyName(), "JONES");
  Ref<IOCLModel> emr = record->GetEMR();
  record->UpdatePID(Patient("JONES", "AMY", "19700203"));
  EXPECT_EQ(record->GetEMR().get(), emr.get());

  record = TEHRData::CreateFromMessage(kHistory, "");
  emr = record->GetEMR();
  record->UpdatePID(Patient("JONES", "AMY", "19700203"));
  EXPECT_EQ(record->GetEMR().get(), emr.get());
  EXPECT_TRUE(record->GetRetrieved());
  // Any of the three differing starts over.
  for (const Ref<IPID>& other : {Patient("JONAS", "AMY", "19700203"), Patient("JONES", "ANN", "19700203"),
                                  Patient("JONES", "AMY", "19700204")}) {
    record = TEHRData::CreateFromMessage(kHistory, "");
    emr = record->GetEMR();
    record->UpdatePID(other);
    EXPECT_NE(record->GetEMR().get(), emr.get());
    EXPECT_FALSE(record->GetRetrieved());
    EXPECT_FALSE(record->GetEMR()->FindArchetype(kPatientHistoryArchetype));
  }
}

// The peer's rules escape backslashes and carriage returns.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

class EHRDataServer : public test::DefaultPeerTest {
 protected:
  EHRDataServer() : DefaultPeerTest("ehr") {}
  void TearDown() override {
    SetPastHistoryEditor({});
    DefaultPeerTest::TearDown();
  }
  size_t Posts() { return peer_->Requests().size(); }
};

TEST_F(EHRDataServer, RetrievesTheHistoryOnce) {
  AnswerAll(Escaped(Join({kMSH, "MSA|AA|1"}) + kHistory.substr(kHistory.find("PID|"))));
  Ref<TEHRData> record = TEHRData::CreateForPatient(Patient("JONES", "AMY", "19700203"));
  Ref<ITextTable> table;
  record->PastHistoryTable(table);
  EXPECT_TRUE(record->GetRetrieved());
  EXPECT_EQ(table->RowCount(), 7);
  EXPECT_NE(LastBody().find("CURRENT_PATIENT_HISTORY"), std::string::npos);
  const size_t asked = Posts();
  record->PastHistoryTable(table);
  EXPECT_EQ(Posts(), asked);
}

TEST_F(EHRDataServer, APatientWithoutHistory) {
  AnswerAll(Escaped(Join({kMSH, "MSA|AA|1"})));
  int opened = 0;
  bool confirm = false;
  SetPastHistoryEditor([&](const Ref<IOCLModel>&, std::string& text) {
    ++opened;
    text = kHistory;
    return confirm;
  });
  Ref<TEHRData> record = TEHRData::CreateForPatient(Patient("JONES", "AMY", "19700203"));
  Ref<ITextTable> table;
  // Create-if-null False: an empty table, the form never opens.
  record->PastHistoryTable(table);
  EXPECT_EQ(table->RowCount(), 0);
  EXPECT_EQ(opened, 0);

  // True: the form opens once; a cancel sends nothing.
  record = TEHRData::CreateForPatient(Patient("JONES", "AMY", "19700203"));
  record->SetCreateIfNull(true);
  const size_t before = Posts();
  record->PastHistoryTable(table);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(table->RowCount(), 0);
  EXPECT_EQ(Posts(), before + 1);  // the retrieval alone
  EXPECT_FALSE(record->GetEdited());

  // A confirmed form is sent, marked synchronous, and summarised.
  confirm = true;
  record = TEHRData::CreateForPatient(Patient("JONES", "AMY", "19700203"));
  record->SetCreateIfNull(true);
  record->PastHistoryTable(table);
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(record->GetEdited());
  EXPECT_EQ(table->RowCount(), 7);
  EXPECT_NE(LastBody().find("|SYNC_1|"), std::string::npos) << LastBody();
}

TEST_F(EHRDataServer, FailuresPassOrWait) {
  Ref<TEHRData> record = TEHRData::CreateForPatient(Patient("JONES", "AMY", "19700203"));
  std::string text;
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { record->EditPastHistory(text); }),
            "Archetype \"CEN-PatientHistory.v1\" is not available");
  // A refused retrieval leaves the record unretrieved for the next caller.
  AnswerAll(Escaped(Join({kMSH, "MSA|AR|1||||^No such patient"})));
  Ref<ITextTable> table;
  record->PastHistoryTable(table);
  EXPECT_FALSE(record->GetRetrieved());
  EXPECT_EQ(table->RowCount(), 0);
  // A rejected history raises from the send.
  EXPECT_EQ(ErrorOf([&] { record->SaveEditedMessage(kHistory); }), "No such patient");
}

}  // namespace
}  // namespace qv
