// HL7 look-up tables: the built-in table, fetching through the installed
// fetcher, the ".vqq" cache files and the failures that stay inside.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_services.h"
#include "util/string_utils.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Answers every table with the rows given, counting the calls.
class TFakeFetcher : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  explicit TFakeFetcher(std::vector<TLookupRow> Rows, bool Throws = false) : rows(std::move(Rows)), throws(Throws) {}
  // A call is counted before it can fail, so failed attempts show in calls too. With no rows and
  // no throw it returns normally and leaves the table empty, which the manager treats as a failed
  // fetch.
  void FetchTable(int TableNumber, THL7TableRows& Table) override {
    ++calls;
    lastTable = TableNumber;
    if (throws) throw std::runtime_error("server down");
    for (const TLookupRow& r : rows) Table.AddRow(r.Code, r.Description, r.CodingSystem);
  }
  std::vector<TLookupRow> rows;
  bool throws;
  // Atomic because the thread test can fetch from several threads at once.
  std::atomic<int> calls{0};
  std::atomic<int> lastTable{-1};
};

// Gives each test a cache folder named after the process and the test, so runs side by side do not
// share files. The log hook and the fetcher outlive a single test, so TearDown must put them back.
class LookupTables : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("qv_lookup_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    // The hook captures this fixture; left installed, it would write to a log that no longer
    // exists.
    previousLog = SetHL7LogHook([this](int, std::string_view, std::string_view text) { log.emplace_back(text); });
  }
  void TearDown() override {
    SetHL7LogHook(previousLog);
    SetHL7LookupFetcher({});
    fs::remove_all(folder);
  }
  // Each call makes a manager with nothing fetched yet over the same folder, so a second one shows
  // what comes from the files.
  Ref<THL7LookupTables> Manager() {
    auto m = MakeRef<THL7LookupTables>(folder);
    m->Initialize();
    return m;
  }
  bool Logged(const std::string& part) const {
    for (const std::string& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path folder;
  THL7LogHook previousLog;
  std::vector<std::string> log;
};

TEST_F(LookupTables, BuiltInTable411) {
  Ref<THL7LookupTables> m = Manager();
  EXPECT_TRUE(fs::is_directory(folder));
  std::string text, system;
  EXPECT_TRUE(m->FindCode("411", "LFT", text, system));
  EXPECT_EQ(text, "Left");
  EXPECT_EQ(system, "HL70411");
  // A miss still fills both outputs, with the code itself as the text and L as the system, so the
  // caller has something to show.
  EXPECT_FALSE(m->FindCode("411", "XYZ", text, system));
  EXPECT_EQ(text, "XYZ");
  EXPECT_EQ(system, "L");
  EXPECT_FALSE(m->FindCode("411", "", text, system));
  EXPECT_EQ(m->GetTable("411", true)->Count(), 30);
  EXPECT_EQ(m->Describe("411", "WSD"), "With Sedation");
  EXPECT_EQ(m->Describe("411", "NOPE"), "NOPE");
  EXPECT_EQ(m->Describe("411", ""), "");
  std::vector<TNameValueLine> lines;
  m->FillList("411", true, lines);
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[5].Text, "A/P=Anterior/Posterior");
  EXPECT_EQ(lines[5].TableNumber, 411);
  std::string d;
  // An empty code counts as described, though FindCode answers false for it; an unknown code does
  // not.
  EXPECT_TRUE(m->TryDescribe("411", "", d));
  EXPECT_FALSE(m->TryDescribe("411", "ZZZ", d));
}

// The system name is HL7 with the table number padded to four digits: table 1 gives HL70001, as
// 411 gives HL70411. The files are looked for after the first manager is gone, and 411.vqq is
// there although nobody asked for that table.
TEST_F(LookupTables, OneRowTableLoadsAndIsCached) {
  auto fetcher = MakeRef<TFakeFetcher>(std::vector<TLookupRow>{{"M", "Male", ""}});
  SetHL7LookupFetcher(fetcher);
  {
    Ref<THL7LookupTables> m = Manager();
    std::string text, system;
    EXPECT_TRUE(m->FindCode("1", "M", text, system));
    EXPECT_EQ(text, "Male");
    EXPECT_EQ(system, "HL70001");
    EXPECT_EQ(fetcher->lastTable, 1);
    // An empty coding system column reads as the HL7 table.
    EXPECT_EQ(m->GetTable("1", true)->Item(0)->GetNameOfCodingSystem(), "HL70001");
    m->FindCode("1", "M", text, system);
    EXPECT_EQ(fetcher->calls, 1);  // kept in memory
  }
  ASSERT_TRUE(fs::exists(folder / "1.vqq"));
  EXPECT_TRUE(fs::exists(folder / "411.vqq"));
  // The next manager takes the table from the cache file.
  Ref<THL7LookupTables> again = Manager();
  EXPECT_EQ(again->Describe("1", "M"), "Male");
  EXPECT_EQ(fetcher->calls, 1);
}

TEST_F(LookupTables, EmptyCachedTableIsDeleted) {
  fs::create_directories(folder);
  StringToFile((folder / "7.vqq").string(), "");
  auto fetcher = MakeRef<TFakeFetcher>(std::vector<TLookupRow>{{"A", "Alpha", ""}, {"B", "Beta", ""}});
  SetHL7LookupFetcher(fetcher);
  Ref<THL7LookupTables> m = Manager();
  EXPECT_EQ(m->GetTable("7", true)->Count(), 2);
  EXPECT_EQ(fetcher->calls, 1);
  // The manager is still alive here: the two fetched rows are in memory, and the empty file is
  // gone from the disk.
  EXPECT_FALSE(fs::exists(folder / "7.vqq"));
}

TEST_F(LookupTables, UnreadableCacheIsDeletedAndRefetched) {
  fs::create_directories(folder);
  StringToFile((folder / "8.vqq").string(), std::string("\x01\x02 not a message \xff"));
  auto fetcher = MakeRef<TFakeFetcher>(std::vector<TLookupRow>{{"A", "Alpha", ""}});
  SetHL7LookupFetcher(fetcher);
  Ref<THL7LookupTables> m = Manager();
  EXPECT_EQ(m->Describe("8", "A"), "Alpha");
  EXPECT_EQ(fetcher->calls, 1);
}

TEST_F(LookupTables, FailuresStayInside) {
  Ref<THL7LookupTables> m = Manager();
  // Not a number and no cache file: empty, and a log entry.
  EXPECT_EQ(m->GetTable("ABC", true)->Count(), 0);
  // The name has to become a table number before a fetch, so ABC ends in a conversion error, which
  // is logged and not raised.
  EXPECT_TRUE(Logged("is not a valid integer value"));
  // No rows from the server: a failed fetch, nothing cached.
  SetHL7LookupFetcher(MakeRef<TFakeFetcher>(std::vector<TLookupRow>{}));
  EXPECT_EQ(m->GetTable("2", true)->Count(), 0);
  EXPECT_TRUE(Logged("Failed to retrieve lookup values"));
  // A fetcher that raises.
  SetHL7LookupFetcher(MakeRef<TFakeFetcher>(std::vector<TLookupRow>{}, true));
  std::string text, system;
  EXPECT_FALSE(m->FindCode("3", "X", text, system));
  EXPECT_EQ(system, "L");
  EXPECT_TRUE(Logged("server down"));
  // The manager is released first, so that anything it would write on its way out is on disk
  // before the check.
  m.reset();
  EXPECT_FALSE(fs::exists(folder / "2.vqq"));
  EXPECT_FALSE(fs::exists(folder / "3.vqq"));
}

// Without the server's table 0001 the standard's four sexes are offered,
// and kept nowhere: the server's own comes as soon as it can be had.
TEST_F(LookupTables, TheStandardSexesStandInForAMissingTable0001) {
  Ref<THL7LookupTables> m = Manager();
  SetHL7LookupFetcher(MakeRef<TFakeFetcher>(std::vector<TLookupRow>{}, true));
  // Both spellings mean the same table and get the same four rows, each joined here as
  // code=text^system.
  for (const char* name : {"1", "0001"}) {
    Ref<IHL7CEList> sexes = m->GetTable(name, true);
    std::vector<std::string> rows;
    for (int i = 0; i < sexes->Count(); ++i)
      rows.push_back(sexes->Item(i)->GetIdentifier() + "=" + sexes->Item(i)->GetText() + "^" +
                     sexes->Item(i)->GetNameOfCodingSystem());
    EXPECT_EQ(rows, (std::vector<std::string>{"F=Female^HL70001", "M=Male^HL70001", "O=Other^HL70001",
                                              "U=Unknown^HL70001"}))
        << name;
  }
  EXPECT_EQ(m->GetTable("2", true)->Count(), 0);
  auto server = MakeRef<TFakeFetcher>(std::vector<TLookupRow>{{"F", "Woman", ""}});
  SetHL7LookupFetcher(server);
  EXPECT_EQ(m->Describe("1", "F"), "Woman");
  EXPECT_FALSE(fs::exists(folder / "0001.vqq"));
}

// A name with a path separator or the parent-folder dots gives an empty path, and asking for such
// a table gives an empty list. Leading zeros are kept in the file name, so 0411 and 411 are
// different files.
TEST_F(LookupTables, TableNamesNeverLeaveTheCacheFolder) {
  Ref<THL7LookupTables> m = Manager();
  EXPECT_TRUE(m->CacheFile("../x", ".vqq").empty());
  EXPECT_TRUE(m->CacheFile("a/b", ".vqq").empty());
  EXPECT_TRUE(m->CacheFile("..", ".vqq").empty());
  EXPECT_EQ(m->CacheFile("0411", ".vqq"), folder / "0411.vqq");
  EXPECT_EQ(m->GetTable("../../etc/passwd", true)->Count(), 0);
}

TEST_F(LookupTables, OldCdsFilesArePurged) {
  Ref<THL7LookupTables> m = Manager();
  StringToFile((folder / "411.cds").string(), "x");
  fs::last_write_time(folder / "411.cds", fs::file_time_type::clock::now() - std::chrono::hours(72));
  StringToFile((folder / "9.cds").string(), "x");  // no such table stored
  // 411.cds is three days old and table 411 is built in, so it goes. 9.cds was just written and
  // has no table, so it stays.
  m->PurgeOldFiles();
  EXPECT_FALSE(fs::exists(folder / "411.cds"));
  EXPECT_TRUE(fs::exists(folder / "9.cds"));
}

TEST_F(LookupTables, ThreadsShareOneStoredTable) {
  auto fetcher = MakeRef<TFakeFetcher>(std::vector<TLookupRow>{{"A", "Alpha", ""}, {"B", "Beta", ""}});
  SetHL7LookupFetcher(fetcher);
  Ref<THL7LookupTables> m = Manager();
  std::atomic<int> found{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        std::string text, system;
        if (m->FindCode("5", i % 2 ? "A" : "B", text, system)) ++found;
      }
    });
  for (auto& t : threads) t.join();
  // Four threads of 20 look-ups make 80 hits. A thread can miss only before the table is stored,
  // so there are at most four fetches, one for each thread.
  EXPECT_EQ(found.load(), 80);
  EXPECT_GE(fetcher->calls.load(), 1);  // threads that missed together each asked
  EXPECT_LE(fetcher->calls.load(), 4);
}

TEST(LookupTablesManager, NilAfterShutDown) {
  // After the release the process-wide getter raises; it does not build a new manager.
  ReleaseHL7LookupTables();
  try {
    GetHL7LookupTables();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "HL7 Table lookup Manager is nil");
  }
}

}  // namespace
}  // namespace qv
