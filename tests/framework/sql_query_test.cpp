/*
 * Runs TebSQLQuery against real SQLite databases and checks reading, binding, reopening, errors
 * and the timing of slow statements, then checks the file that TSQLPerformanceLog writes for such
 * a statement. Timing is driven by a replaceable clock, and capturing logs are plugged into the
 * query, so no test has to wait. The file tests take another route: they put settings into the
 * framework's global storage, build the log, delete the settings again and read back what was
 * written.
 */
#include "framework/sql_query.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "framework/framework.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Keeps what LogStrings receives and ignores the other logging calls, so a test can count and read
// the entries.
class TCapturedLog : public TebInterfacedObject, public IebLog {
 public:
  int32_t GetLevel() override { return 9; }
  void SetLevel(int32_t) override {}
  void LogValue(int32_t, std::string_view, int32_t) override {}
  void LogMemory(int32_t) override {}
  void LogMessage(int32_t, std::string_view, std::string_view) override {}
  void LogEnterMethod(const TObject*, std::string_view) override {}
  void LogExitMethod(const TObject*, std::string_view) override {}
  void LogException(const std::exception&) override {}
  std::string GetLogFileName() override { return {}; }
  TObject* GetLogObject() override { return this; }
  void LogStrings(int32_t level, std::string_view caption, const std::vector<std::string>& lines) override {
    entries.push_back({level, std::string(caption), lines});
  }
  std::string GetLogContents() override { return {}; }
  void SendStackTrace(int32_t, std::string_view, int32_t) override {}

  struct TEntry {
    int32_t level;
    std::string caption;
    std::vector<std::string> lines;
  };
  std::vector<TEntry> entries;
};

// Records the caption and the elapsed time; the SQL lines are dropped.
class TCapturedSlowLog : public TebInterfacedObject, public ISlowQueryLog {
 public:
  void LogSlowQuery(std::string_view caption, const std::vector<std::string>&, int64_t elapsed) override {
    calls.emplace_back(std::string(caption), elapsed);
  }
  void ReleaseSlowQueryLog() override {}
  std::vector<std::pair<std::string, int64_t>> calls;
};

class TOwnerForm : public TObject {
 public:
  // This name becomes the part before the colon in the caption of a timed statement, as in
  // TfrmLookup:Terms.
  std::string ClassName() const override { return "TfrmLookup"; }
};

class SqlQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An in-memory database belongs to its connection, so each test starts with just the three
    // rows inserted below.
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    sqlite3_exec(db_, "CREATE TABLE T (CODE TEXT, TERM TEXT); INSERT INTO T VALUES ('a', ' x\t'), ('b', 'y'), ('c', 'z');",
                 nullptr, nullptr, nullptr);
  }
  // SQLite refuses to close a connection that still has statements. The queries are locals of the
  // test body and have been destroyed by now.
  void TearDown() override { sqlite3_close(db_); }
  sqlite3* db_ = nullptr;
};

TEST_F(SqlQueryTest, RowsAndReopening) {
  TebSQLQuery q;
  q.SetDatabase(db_);
  q.SetSQL({"SELECT CODE, TERM FROM T", "ORDER BY CODE"});
  std::vector<std::string> codes;
  // Open and Next return true at the end of the rows, so false means that a row can be read.
  for (bool eof = q.Open(); !eof; eof = q.Next()) codes.push_back(q.Field(0).GetAsString());
  EXPECT_EQ(codes, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(q.Eof());
  // Opened again, it runs from the first row.
  EXPECT_FALSE(q.Open());
  EXPECT_EQ(q.Field(0).GetAsString(), "a");
  EXPECT_EQ(q.Field(1).GetAsString(), " x\t");
  EXPECT_EQ(q.Field(1).GetAsTrimmedString(), "x");
  EXPECT_EQ(q.FieldCount(), 2);
  EXPECT_THROW(q.Field(2), std::out_of_range);
}

// A query kept for later runs: closed after its first row it lets another
// connection write, and a timed open does not make it prepare again.
TEST(SqlQueryKept, ClosedItHoldsNoLockAndTimedOpensKeepItPrepared) {
  // Both connections must see the same data, which two plain in-memory databases would not give,
  // so this test needs a file.
  const fs::path file = fs::temp_directory_path() / ("qv_sql_kept_" + std::to_string(::getpid()) + ".db3");
  fs::remove(file);
  sqlite3* reader = nullptr;
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (1), (2), (3);", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  {
    // The block ends the query's life before its connection is closed.
    TebSQLQuery q;
    q.SetDatabase(reader);
    q.SetSQL({"SELECT N FROM T ORDER BY N"});
    for (int run = 0; run < 3; ++run) {
      ASSERT_FALSE(q.OpenTimed("kept"));
      EXPECT_EQ(q.Field(0).GetAsString(), "1");
      q.Close();
      EXPECT_TRUE(q.Eof());
      // A select left standing on a row would keep a read lock, and this insert would fail as
      // busy. The inserted 4 sorts after 1, so the first row stays the same in the next run.
      EXPECT_EQ(sqlite3_exec(writer, "INSERT INTO T VALUES (4)", nullptr, nullptr, nullptr), SQLITE_OK)
          << sqlite3_errmsg(writer);
    }
    // The query's statement is the only one on this connection, so asking for the first one finds
    // it. This has to happen while the query is still alive.
    sqlite3_stmt* s = sqlite3_next_stmt(reader, nullptr);
    ASSERT_NE(s, nullptr);
    // Once, for the flag the first timed open sets; not at every run.
    EXPECT_EQ(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0), 1);
    EXPECT_EQ(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0), 3);
  }
  sqlite3_close(reader);
  sqlite3_close(writer);
  fs::remove(file);
}

TEST_F(SqlQueryTest, ValuesAreBoundNeverPastedIntoTheText) {
  TebSQLQuery q;
  q.SetDatabase(db_);
  q.SetSQL({"SELECT COUNT(*) FROM T WHERE CODE = :code"});
  // Pasted between quotes, this would make the condition true for all three rows and count 3. As a
  // bound value it is compared with CODE as a whole and matches none.
  q.ParamByName(":code").SetAsString("a' OR '1'='1");
  q.Open();
  EXPECT_EQ(q.Field(0).GetAsString(), "0");
  q.ParamByName(":code").SetAsString("b");
  // A new value takes effect at the next Open, without setting the SQL again.
  q.Open();
  EXPECT_EQ(q.Field(0).GetAsString(), "1");
  EXPECT_THROW(q.ParamByName(":other"), std::invalid_argument);
}

TEST_F(SqlQueryTest, ErrorsOfTheStatement) {
  TebSQLQuery q;
  q.SetSQL({"SELECT 1"});
  EXPECT_THROW(q.Open(), std::logic_error);  // "Database is nil"
  q.SetDatabase(db_);
  q.SetSQL({"  "});
  try {
    q.Open();
    FAIL();
  } catch (const ESQLiteError& e) {
    EXPECT_EQ(std::string(e.what()), "Empty SQL Statement");
  }
  q.SetSQL({"SELECT NOPE FROM T"});
  // The unknown column is found when the statement is prepared, so the error comes from Open and
  // not from SetSQL.
  EXPECT_THROW(q.Open(), ESQLiteError);
}

TEST_F(SqlQueryTest, SlowStatementsAreLoggedAndVerySlowOnesFiled) {
  struct Case {
    int64_t ms;
    bool logged, filed;
  };
  // Both limits are exclusive: 2000 is not logged but 2001 is, and 4000 is not filed but 4001 is.
  const Case cases[] = {{2000, false, false}, {2001, true, false}, {4000, true, false}, {4001, true, true}};
  TOwnerForm form;
  for (const Case& c : cases) {
    auto log = MakeRef<TCapturedLog>();
    auto slow = MakeRef<TCapturedSlowLog>();
    TebSQLQuery q(&form);
    q.SetDatabase(db_);
    q.SetSQL({"SELECT * FROM T"});
    int64_t now = 1000;
    // Successive readings are 1000, 1000 + ms and 1000 + 2 * ms. The caption shows two steps and
    // the filed time one: for 4001 the log says 8002 while the slow log gets 4001.
    q.Clock = [&now, &c] {
      const int64_t t = now;
      now += c.ms;
      return t;
    };
    q.Log = log;
    q.SlowQueryLog = slow;
    EXPECT_FALSE(q.OpenTimed("Terms"));
    ASSERT_EQ(log->entries.size(), c.logged ? 1u : 0u) << c.ms;
    if (c.logged) {
      EXPECT_EQ(log->entries[0].level, 1);
      EXPECT_EQ(log->entries[0].caption, " Execution Time(ms): " + std::to_string(2 * c.ms) + "->TfrmLookup:Terms");
      EXPECT_EQ(log->entries[0].lines, q.GetSQL());
    }
    EXPECT_EQ(slow->calls.size(), c.filed ? 1u : 0u) << c.ms;
    if (c.filed) {
      EXPECT_EQ(slow->calls[0], std::make_pair(std::string("Terms"), c.ms));
    }
  }
  auto log = MakeRef<TCapturedLog>();
  TebSQLQuery orphan;
  orphan.SetDatabase(db_);
  orphan.SetSQL({"SELECT 1"});
  int64_t t = 0;
  // A step of 3000 lies between the two limits, so the statement is logged without being slow
  // enough to be filed.
  orphan.Clock = [&t] { return t += 3000; };
  orphan.Log = log;
  orphan.OpenTimed("X");
  ASSERT_EQ(log->entries.size(), 1u);
  EXPECT_NE(log->entries[0].caption.find("->No Owner:X"), std::string::npos);
}

TEST(SlowQueryLog, WritesAnRdtMessageIntoItsFolder) {
  const fs::path folder = fs::path(testing::TempDir()) / "qv_slow_sql";
  fs::remove_all(folder);
  Ref<IebGlobalStorage> global = GetFramework()->GetStore()->GetGlobalStorage();
  global->WriteString("GENERAL", "SQL_LOG", folder.string());
  global->WriteString("DATABASE", "PATH", "dbhost:/data/terms.db");
  global->WriteString("SERVER", "FILE_PREFIX", "TERM");
  auto log = MakeRef<TSQLPerformanceLog>();
  // The log took its settings when it was built, so they can go now; left in the shared storage,
  // they would reach later tests.
  global->DeleteKey("GENERAL", "SQL_LOG");
  global->DeleteKey("DATABASE", "PATH");
  global->DeleteKey("SERVER", "FILE_PREFIX");
  EXPECT_EQ(log->Folder(), folder.string() + "/");
  // The database setting is split at the colon, with the host before it and the path after it.
  EXPECT_EQ(log->DatabaseHost(), "dbhost");
  EXPECT_EQ(log->DatabasePath(), "/data/terms.db");
  log->LogSlowQuery("Terms", {"SELECT a|b", "FROM T"}, 4321);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".rdt");
  EXPECT_EQ(files[0].filename().string().substr(0, 5), "TERM_");
  // TERM_ has 5 characters, the middle part 36 and .rdt 4, so 45 in all.
  EXPECT_EQ(files[0].filename().string().size(), 5 + 36 + 4);
  std::ifstream in(files[0], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string message = text.str();
  EXPECT_EQ(message.rfind("MSH|^~\\&|", 0), 0u);
  EXPECT_NE(message.find("|SQL^X01|"), std::string::npos);
  const size_t rdt = message.find("\rRDT|SLOW_SQL|");
  ASSERT_NE(rdt, std::string::npos);
  EXPECT_NE(message.find("|4321|Terms|SELECT a\\F\\b\\X0D\\\\X0A\\FROM T|dbhost|/data/terms.db\r", rdt),
            std::string::npos)
      << message;
  fs::remove_all(folder);
}

TEST(SlowQueryLog, AFilePrefixNamingFoldersStaysInTheLogFolder) {
  const fs::path top = fs::path(testing::TempDir()) / "qv_slow_sql_prefix";
  // Two levels below top, so that ../../up taken as a path would put the file into top itself,
  // where the recursive search finds it and the folder check fails.
  const fs::path folder = top / "a" / "b";
  struct Case {
    const char* prefix;
    // Slashes, backslashes and the space drop out of the prefix while dots stay: ../../up becomes
    // ....up, followed by the underscore.
    const char* head;
  } cases[] = {{"../../up", "....up_"}, {"/tmp/abs", "tmpabs_"}, {"x\\..\\y z", "x..yz_"}};
  Ref<IebGlobalStorage> global = GetFramework()->GetStore()->GetGlobalStorage();
  for (const Case& c : cases) {
    // This removes the target folder as well, so the log has to create it before it can write.
    fs::remove_all(top);
    global->WriteString("GENERAL", "SQL_LOG", folder.string());
    global->WriteString("SERVER", "FILE_PREFIX", c.prefix);
    auto log = MakeRef<TSQLPerformanceLog>();
    global->DeleteKey("GENERAL", "SQL_LOG");
    global->DeleteKey("SERVER", "FILE_PREFIX");
    log->LogSlowQuery("Terms", {"SELECT 1"}, 5000);
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(top))
      if (e.is_regular_file()) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << c.prefix;
    EXPECT_EQ(files[0].parent_path(), folder) << c.prefix;
    EXPECT_TRUE(files[0].filename().string().starts_with(c.head)) << c.prefix << " " << files[0];
  }
  fs::remove_all(top);
}

TEST(SlowQueryLog, ADatabasePathWithoutAColonIsAllHost) {
  Ref<IebGlobalStorage> global = GetFramework()->GetStore()->GetGlobalStorage();
  global->WriteString("DATABASE", "PATH", "localdb");
  global->WriteString("GENERAL", "SQL_LOG", "");
  auto log = MakeRef<TSQLPerformanceLog>();
  global->DeleteKey("DATABASE", "PATH");
  global->DeleteKey("GENERAL", "SQL_LOG");
  EXPECT_EQ(log->DatabaseHost(), "localdb");
  EXPECT_EQ(log->DatabasePath(), "");
  // An empty folder setting leaves the main directory's "LOG/SQL/".
  EXPECT_TRUE(log->Folder().ends_with("/LOG/SQL/")) << log->Folder();
}

}  // namespace
}  // namespace qv
