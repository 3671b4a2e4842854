// The print history file: its fields, its required values and the look-up of
// a copy already printed.
#include "report/print_history.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "report/print_fixtures.h"

namespace qv {
namespace {

using test::Doctor;

// Runs the print history against a real file in a temporary directory whose name joins the process
// id and the test name. The tests open a TPrintHistory on the path from File(), add records or
// look them up, and several open the path a second time to see what reached the file. Records are
// written out by hand or derived from an HL7 result built by Report. The fixture keeps the handler
// of that result because the message lives in it.
class PrintHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qv_history_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left by an earlier run with the same process id would break the tests that start
    // without a file, so it goes first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string File() const { return (dir_ / "PrintHistory.cds").string(); }

  Ref<IMESSAGE_ORX> Report(const std::string& obr, const std::string& pid = "PID|1||123||Citizen^Jane") {
    return test::Result(handler_, pid, obr);
  }

  std::filesystem::path dir_;
  Ref<IORXHandler> handler_;
};

TEST_F(PrintHistoryTest, AMissingFileIsCreatedWithTheSevenFields) {
  ASSERT_FALSE(std::filesystem::exists(File()));
  {
    // The inner scope closes this history before the next one opens, so the fields read below come
    // from the file.
    TPrintHistory history(File());
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(history.Count(), 0);
  }
  TPrintHistory again(File());  // read back by the next start
  std::vector<TPrintHistoryField> stored = again.StoredFields();
  const std::vector<TPrintHistoryField>& want = PrintHistoryFields();
  // The loop below indexes up to 6, so a shorter list must stop the test here.
  ASSERT_EQ(stored.size(), 7u);
  const char* names[] = {"TIMESTAMP", "OBR_ID", "ReportTitle", "Releasedate", "XCNID", "Patient", "Confirmed"};
  const int sizes[] = {24, 100, 60, 24, 60, 100, 1};
  // True at 0, 1, 3 and 4, the positions that the refusal test empties one by one.
  const bool required[] = {true, true, false, true, true, false, false};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(stored[i].Name, names[i]);
    EXPECT_EQ(stored[i].Size, sizes[i]) << names[i];
    EXPECT_EQ(stored[i].Required, required[i]) << names[i];
    EXPECT_EQ(want[i].Name, names[i]);
  }
}

TEST_F(PrintHistoryTest, TheRecordComesFromTheReportAndTheDoctor) {
  Ref<IMESSAGE_ORX> orx = Report("OBR|1||F123^LAB|FBC^Full blood count||||||||||||||||||20240102101500");
  TPrintHistoryRecord r = PrintHistoryRecord(*orx, *Doctor("", "Jones", "Ann"));
  EXPECT_EQ(r.OBR_ID, "F123");
  EXPECT_EQ(r.ReportTitle, "Full blood count");
  EXPECT_EQ(r.Releasedate, "20240102101500");
  EXPECT_EQ(r.XCNID, "Jones:Ann");  // no provider number
  EXPECT_EQ(r.Patient, "Citizen, Jane");
  // Neither argument supplies this value, so its length alone is checked: a time such as
  // 20240102101500 has 14 characters.
  EXPECT_EQ(r.Timestamp.size(), 14u);
  EXPECT_TRUE(r.Confirmed.empty());
}

TEST_F(PrintHistoryTest, TheDoctorKey) {
  struct {
    const char* id;
    const char* want;
  } cases[] = {{"", "Jones:Ann"}, {"246811AT", "Jones:Ann"}, {"246810AT", "246810AT"}};
  for (auto& c : cases) EXPECT_EQ(DoctorKey(*Doctor(c.id, "Jones", "Ann")), c.want) << c.id;
}

TEST_F(PrintHistoryTest, ACopyIsFoundAgainWithoutRegardToCase) {
  TPrintHistory history(File());
  TPrintHistoryRecord r{"20240101000000", "F123", "Full blood count", "20240102", "Jones:Ann", "Citizen, Jane", ""};
  EXPECT_FALSE(history.Locate(r));
  history.Add(r);
  TPrintHistoryRecord other = r;
  other.OBR_ID = "f123";
  other.Patient = "CITIZEN, JANE";
  other.Timestamp = "20250101000000";  // not part of the key
  EXPECT_TRUE(history.Locate(other));
  // Changing the doctor alone is enough to make it a different copy.
  other.XCNID = "Jones:Bob";
  EXPECT_FALSE(history.Locate(other));
  // An identifier with a quote or SQL in it is a value, nothing more.
  other.OBR_ID = "x' OR '1'='1";
  EXPECT_FALSE(history.Locate(other));
  // The first history is still open here. A count of 1 shows that its record is already visible to
  // a second reader and that the look-ups stored nothing.
  TPrintHistory reopened(File());
  EXPECT_EQ(reopened.Count(), 1);
}

TEST_F(PrintHistoryTest, ARequiredFieldLeftEmptyIsRefused) {
  TPrintHistory history(File());
  const TPrintHistoryRecord full{"20240101000000", "F1", "", "20240102", "K", "", ""};
  // Indexes into the values array below; 2 is the title, which may be empty. Each pass starts from
  // a fresh copy of the full record, so exactly one value is missing.
  for (int field : {0, 1, 3, 4}) {
    TPrintHistoryRecord r = full;
    std::string* values[] = {&r.Timestamp, &r.OBR_ID, &r.ReportTitle, &r.Releasedate, &r.XCNID};
    values[field]->clear();
    EXPECT_THROW(history.Add(r), EPrintHistoryError) << field;
  }
  EXPECT_EQ(history.Count(), 0);
  history.Add(full);  // the optional ones may stay empty
  EXPECT_EQ(history.Count(), 1);
}

TEST_F(PrintHistoryTest, ALongValueIsCutToItsField) {
  TPrintHistory history(File());
  // OBR_ID holds 100 characters, so 150 are stored as 100. Comparing the uncut 150 with the stored
  // value would find nothing.
  TPrintHistoryRecord r{"20240101000000", std::string(150, 'A'), "", "20240102", "K", "", ""};
  history.Add(r);
  EXPECT_TRUE(history.Locate(r));  // cut the same way when looked up
}

TEST_F(PrintHistoryTest, AnEmptyFileIsMadeLikeAMissingOne) {
  std::fclose(std::fopen(File().c_str(), "wb"));
  ASSERT_EQ(std::filesystem::file_size(File()), 0u);
  for (int start = 0; start < 2; ++start) {  // made at the first start, read at the next
    TPrintHistory history(File());
    EXPECT_EQ(history.StoredFields().size(), 7u) << start;
    // The loop index doubles as the expected count: 0 before the first Add, then 1, which also
    // shows that the second start keeps the existing records.
    EXPECT_EQ(history.Count(), start);
    TPrintHistoryRecord r;
    r.Timestamp = "20240101120000";
    r.OBR_ID = "F1";
    r.Releasedate = "20240101";
    r.XCNID = "Jones:Ann";
    if (start == 0) history.Add(r);
  }
}

TEST_F(PrintHistoryTest, AFileThatIsNoDatabaseIsAClearError) {
  {
    std::FILE* f = std::fopen(File().c_str(), "wb");
    // The file has content, so it must not be treated like the empty one above and filled with a
    // new database.
    std::fputs("this is not a database at all, just some bytes to read", f);
    std::fclose(f);
  }
  EXPECT_ANY_THROW(TPrintHistory h(File()));
}

}  // namespace
}  // namespace qv
