// The patient's health record: the past-history summary read from a history
// message, the retrieval from and sending to the recording peer on
// 127.0.0.1, following the patient, and the null object.
#include "clinical/eb_ehr_data.h"
#include "editing/hl7_result_builder.h"

#include <gtest/gtest.h>

#include "archetype/archetype.h"
#include "messaging/messaging_test_support.h"
#include "processing/segment_text.h"
#include "util/exceptions.h"
#include "util/python_http_server.h"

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
  SetPastHistoryEditor([&](const Ref<IArchetypedEditingParams>& params, bool existing) {
    ++opened;
    // The form is asked for a new history of the archetype, headers hidden.
    EXPECT_FALSE(existing);
    EXPECT_EQ(params->GetLines(), std::vector<std::string>{"CEN-PatientHistory.v1"});
    EXPECT_TRUE(params->GetArchetypes() && params->GetArchetypes()->FindArchetype("CEN-PatientHistory.v1"));
    EXPECT_FALSE(params->GetFlag());
    EXPECT_EQ(params->GetReportType()->GetIdentifier(), "417662000");
    EXPECT_EQ(params->GetReportType()->GetText(), "Past Medical History");
    EXPECT_EQ(params->GetReportType()->GetNameOfCodingSystem(), "SNOMED-CT");
    EXPECT_TRUE(params->GetEMR());
    params->GetMessage()->SetMessageText(kHistory);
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

// A record that holds a history hands the form that observation to edit;
// the confirmed message joins the record.
TEST_F(EHRDataServer, AnExistingHistoryIsEditedAsItsObservation) {
  Ref<TEHRData> record = TEHRData::CreateFromMessage(kHistory, "");
  int values = -1;
  bool wasExisting = false;
  SetPastHistoryEditor([&](const Ref<IArchetypedEditingParams>& params, bool existing) {
    wasExisting = existing;
    values = params->GetValues()->Count();
    params->GetMessage()->SetMessageText(kHistory);
    return true;
  });
  std::string text;
  ASSERT_TRUE(record->EditPastHistory(text));
  EXPECT_TRUE(wasExisting);
  EXPECT_EQ(values, 1);
  EXPECT_TRUE(record->GetEdited());
  EXPECT_NE(text.find("CEN-PatientHistory.v1"), std::string::npos);
}

TEST_F(EHRDataServer, FailuresPassOrWait) {
  Ref<TEHRData> record = TEHRData::CreateForPatient(Patient("JONES", "AMY", "19700203"));
  std::string text;
  // The archetype is the program's own; without a form nothing is edited.
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { record->EditPastHistory(text); }),
            "The past history form is not available");
  EXPECT_FALSE(record->GetEdited());
  EXPECT_TRUE(text.empty());
  // A refused retrieval leaves the record unretrieved for the next caller.
  AnswerAll(Escaped(Join({kMSH, "MSA|AR|1||||^No such patient"})));
  Ref<ITextTable> table;
  record->PastHistoryTable(table);
  EXPECT_FALSE(record->GetRetrieved());
  EXPECT_EQ(table->RowCount(), 0);
  // A rejected history raises from the send.
  EXPECT_EQ(ErrorOf([&] { record->SaveEditedMessage(kHistory); }), "No such patient");
}

// A store that holds what the test gives it and counts the questions.
class TStubStore : public TebInterfacedObject, public IArchetypeFinder {
 public:
  explicit TStubStore(std::string text) : text_(std::move(text)) {}
  bool FindArchetype(const std::string& name, std::string& text) override {
    ++asked;
    text = name == kPatientHistoryArchetype ? text_ : std::string();
    return !text.empty();
  }
  void ListNames(std::vector<std::string>& names) override { names.push_back(kPatientHistoryArchetype); }
  int asked = 0;

 private:
  std::string text_;
};

// The history archetype from a library over a folder of the test's own, whose
// repository (a peer on 127.0.0.1) knows nothing.
class PastHistoryArchetype : public test::MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    repository_ = std::make_unique<test::TPythonHttpServer>(dir_ / "routes.json");
    ASSERT_TRUE(repository_->Running());
    library_ = Ref<TQvADLManager>(new TQvADLManager(dir_ / "cache"));
    library_->Sources().RepositoryBase = repository_->Base();
    library_->Sources().DownloadBase = repository_->Base() + "adl/";
  }
  void TearDown() override {
    library_ = nullptr;
    repository_.reset();
    MessagingTest::TearDown();
  }
  static std::string OwnCopy() {
    std::string text;
    EXPECT_TRUE(CreateArchetypeFinder()->FindArchetype(kPatientHistoryArchetype, text));
    return text;
  }

  std::unique_ptr<test::TPythonHttpServer> repository_;
  Ref<TQvADLManager> library_;
};

TEST_F(PastHistoryArchetype, NeitherLibraryNorStore) {
  // A store without the document, and one whose document holds another archetype.
  Ref<IArchetypeCollection> other(new TArchetypeCollection);
  other->NewArchetype("Other.v1")->SetArchetypeID("Other.v1");
  for (const std::string& stored : {std::string(), other->GetXML()}) {
    Ref<TStubStore> store = MakeRef<TStubStore>(stored);
    EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { FindPastHistoryArchetype(*library_, *store); }),
              "Archetype \"CEN-PatientHistory.v1\" is not available");
    EXPECT_EQ(store->asked, 1);
    EXPECT_FALSE(library_->IsKnown(kPatientHistoryArchetype));
  }
}

TEST_F(PastHistoryArchetype, TheOwnCopyJoinsTheLibraryOnce) {
  Ref<TStubStore> store = MakeRef<TStubStore>(OwnCopy());
  Ref<IArchetypeCollection> found = FindPastHistoryArchetype(*library_, *store);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetArchetype(0)->GetArchetypeID(), kPatientHistoryArchetype);
  EXPECT_EQ(store->asked, 1);
  EXPECT_TRUE(library_->IsKnown(kPatientHistoryArchetype));
  // Kept in the library's cache folder under the source name.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "cache" / "Embedded.xml"));
  // Now the library answers alone.
  ASSERT_TRUE(FindPastHistoryArchetype(*library_, *store));
  EXPECT_EQ(store->asked, 1);
  EXPECT_EQ(library_->GetCollectionCount(), 1);
}

}  // namespace
}  // namespace qv
