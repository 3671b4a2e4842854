/*
 * Checks the log from the bytes of one record up to the running log service. A TebCodeSite formats
 * an entry and hands the finished record to WriteRecord, which the test sites override to keep it
 * in memory, while TebCSFileDirect appends it to a file and turns numbered parts over by size.
 * TebCSLog filters entries by level, queues them and has a writer pass them on later. Tests of the
 * service therefore either let the log go before they read the file or poll until the records
 * appear.
 */
#include "framework/cs_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/cs_file_direct.h"
#include "framework/framework.h"
#include "framework/hl7_registrar_link.h"
#include "framework/ini_store.h"
#include "platform/published.h"
#include "log_records.h"
#include "settings_test_support.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

using test::ReadCsl;
using test::TCslRecord;

// Keeps the records instead of writing them.
class TCapturingSite : public TebCodeSite {
 public:
  // Overriding this one step leaves the formatting and the Enabled check to the base class, so the
  // bytes kept here are what BuildRecord and the senders really produce.
  int32_t WriteRecord(int32_t type, const std::string& record) override {
    records.push_back(record);
    return 1;
  }
  std::vector<std::string> records;
};

class EDemoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TNamedThing : public TObject {
 public:
  std::string ClassName() const override { return "TNamedThing"; }
};

// The sizes are 218 bytes that every record here has, plus the stored message and data: a, a line
// break and b make 4, xy makes 2, so the total is 224. Only one final line break is dropped, so
// two of them leave one.
TEST(CslRecord, FixedFieldsMessageAndDataAreWhereReadersLookForThem) {
  struct Case {
    const char* message;
    const char* data;
    const char* stored;
    size_t size;
  } cases[] = {
      {"", "", "", 218},
      {"hello\r\n", "", "hello", 223},  // the final line break is dropped
      {"a\r\nb", "xy", "a\r\nb", 224},
      {"two\r\n\r\n", "", "two\r\n", 223},
  };
  for (const auto& c : cases) {
    TCapturingSite site;
    // The record takes its thread and time from these setters and not from the moment of writing,
    // which is what lets a queued entry keep the thread that logged it.
    site.SetThreadId(4242);
    site.SetTimeStamp({43200250, 730486});
    site.Category = "Cat";
    site.BuildRecord(27, c.message, "Src", c.data);
    ASSERT_EQ(site.records.size(), 1u);
    const std::string& bytes = site.records[0];
    EXPECT_EQ(bytes.size(), c.size) << c.message;
    EXPECT_EQ(bytes.back(), '\0');
    auto r = test::ParseCsl(bytes);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].type, 27u);
    EXPECT_EQ(r[0].time, 43200250u);
    EXPECT_EQ(r[0].date, 730486u);
    EXPECT_EQ(r[0].threadId, 4242u);
    EXPECT_EQ(r[0].processId, static_cast<uint32_t>(getpid()));
    EXPECT_TRUE(r[0].reservedEmpty);
    EXPECT_EQ(r[0].application, "test_framework");
    EXPECT_LE(r[0].computer.size(), 15u);
    EXPECT_EQ(r[0].category, "Cat");
    EXPECT_EQ(r[0].color, 0xFF000005u);
    EXPECT_EQ(r[0].source, "Src");
    EXPECT_EQ(r[0].message, c.stored);
    EXPECT_EQ(r[0].data, c.data);
  }
}

TEST(CslRecord, LongNamesAreCutOnACharacterBoundary) {
  TCapturingSite site;
  // The names hold at most 40 bytes. A plain cut there would keep the first byte of the e-acute
  // and lose the second, so the category ends at 39, while the plain source uses the full 40.
  site.Category = std::string(39, 'a') + "\xC3\xA9" + "zz";  // 43 bytes, an e-acute at 40 and 41
  site.BuildRecord(0, "m", std::string(50, 's'), "");
  auto r = test::ParseCsl(site.records.at(0));
  EXPECT_EQ(r.at(0).category, std::string(39, 'a'));
  EXPECT_EQ(r.at(0).source, std::string(40, 's'));
}

// Each time reads its own local second and day, whatever the same thread
// stamped before: the next millisecond, second and day, and a step back.
TEST(CslRecord, TimeStampIsLocalMillisecondsAndDaysFromYearOne) {
  // With 1 January of year one as day 1, 2000 years of 365 days plus 485 leap days plus one make
  // 730486, which is 1 January 2001. The first time is 12 * 3600 * 1000 + 250 = 43200250.
  struct Case {
    int day, hour, minute, second, msec;  // January 2001, local time
    int32_t time, date;
  } cases[] = {
      {1, 12, 0, 0, 250, 43200250, 730486}, {1, 12, 0, 0, 999, 43200999, 730486},
      {1, 12, 0, 1, 0, 43201000, 730486},   {1, 23, 59, 59, 999, 86399999, 730486},
      {2, 0, 0, 0, 0, 0, 730487},           {1, 12, 0, 0, 250, 43200250, 730486},
  };
  for (const Case& c : cases) {
    std::tm local{};
    local.tm_year = 101;
    local.tm_mday = c.day;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_sec = c.second;
    // With -1, mktime works out itself whether daylight saving applies, so the hour given stays
    // the local hour that the stamp is expected to show.
    local.tm_isdst = -1;
    auto when = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(c.msec);
    TLogTimeStamp stamp = ToLogTimeStamp(when);
    EXPECT_EQ(stamp.Time, c.time) << c.day << " " << c.hour << ":" << c.minute << ":" << c.second << "." << c.msec;
    EXPECT_EQ(stamp.Date, c.date) << c.day << " " << c.hour << ":" << c.minute << ":" << c.second << "." << c.msec;
  }
}

TEST(CslRecord, SendersFormatTheirMessages) {
  TCapturingSite site;
  TNamedThing thing;
  site.LogNamedInteger(25, "Count", -7);
  site.LogNamedText(25, "Caption", "text");
  site.LogSeparator();
  site.LogEnterOf(&thing, "Run");
  site.LogExitOf(nullptr, "Run");
  site.LogMemoryStatus();
  // Switched off, the site drops the entry before WriteRecord, so the memory record is still the
  // last one for the check further down.
  site.Enabled = false;
  site.LogText(0, "not sent");
  std::vector<std::pair<uint32_t, std::string>> got;
  for (const auto& bytes : site.records) {
    auto r = test::ParseCsl(bytes).at(0);
    got.emplace_back(r.type, r.message);
  }
  EXPECT_EQ(got, (std::vector<std::pair<uint32_t, std::string>>{{25, "Count = -7"},
                                                                 {25, "Caption = 'text'"},
                                                                 {11, ""},
                                                                 {9, "TNamedThing.Run"},
                                                                 {10, "Run"},
                                                                 {20, "Memory Status"}}));
  const std::string memory = test::ParseCsl(site.records.back()).at(0).data;
  for (const char* line : {"Heap Status=\r\n", "Total Allocated=", "\r\n=\r\nGlobal Memory Status=\r\n", "Memory Load=",
                           "Avail Virtual Memory="})
    EXPECT_NE(memory.find(line), std::string::npos) << line;
}

// For an object with a component name the senders write class and name together, as in
// TLoggedComponent( Timer1 ), and the object dump shows the name in place of its properties.
class TLoggedComponent : public TObject, public IComponentName {
 public:
  std::string ClassName() const override { return "TLoggedComponent"; }
  std::string GetComponentName() const override { return "Timer1"; }
};

// An object with a property of every kind, a nested object, a component
// and itself: the dump must end.
class TDumped : public TObject, public IPublished {
 public:
  std::string ClassName() const override { return "TDumped"; }
  std::string name = "Demo";
  std::string empty;
  int64_t count = -3;
  double ratio = 2.5;
  bool on = true;
  int64_t kind = 1;
  TDumped* nested = nullptr;
  TLoggedComponent component;

  // The table is built on the first call and shared by all objects of the class, so the getters
  // take the object as an argument and must not capture one.
  const TPropertyTable* GetPropertyTable() const override {
    static const TPropertyTable t = TPropertyTableBuilder<TDumped>()
                                        .Str("Name", [](const TDumped& d) { return d.name; })
                                        .Str("Hint", [](const TDumped& d) { return d.empty; })
                                        .Int("Count", [](const TDumped& d) { return d.count; })
                                        .Float("Ratio", [](const TDumped& d) { return d.ratio; })
                                        .Bool("Active", [](const TDumped& d) { return d.on; })
                                        .Enum("Kind", {"kNone", "kSome"}, [](const TDumped& d) { return d.kind; })
                                        .Object("Nested", [](TDumped& d) { return d.nested; })
                                        .Object("Owner", [](TDumped& d) { return &d.component; })
                                        .Build();
    return &t;
  }
};

// A format that does not fit its arguments must not throw into the code that logs. The entry is
// replaced by a type 2 record with the error text, as the last two calls show: one has an argument
// of the wrong type, the other an argument too few.
TEST(CslRecord, FormattedAndComponentEntries) {
  TCapturingSite site;
  TLoggedComponent component;
  site.LogEnterOf(&component, "Run");
  site.LogExitOf(&component, "Run");
  site.LogFormatted(25, "%s has %d items (%.1f%%)", {"Queue", 12, 37.5});
  site.LogEnterFormatted("Open", "%s:%4d", {"host", 80});
  site.LogExitFormatted("Open", "%x", {255});
  site.LogFormatted(25, "%d", {"not a number"});
  site.LogEnterFormatted("Open", "%s %s", {"one"});
  std::vector<std::pair<uint32_t, std::string>> got;
  for (const auto& bytes : site.records) {
    auto r = test::ParseCsl(bytes).at(0);
    got.emplace_back(r.type, r.message);
  }
  const std::string badD = "EConvertError: Format '%d' invalid or incompatible with argument";
  const std::string badS = "EConvertError: Format '%s %s' invalid or incompatible with argument";
  EXPECT_EQ(got, (std::vector<std::pair<uint32_t, std::string>>{{9, "TLoggedComponent( Timer1 ).Run"},
                                                                 {10, "TLoggedComponent( Timer1 ).Run"},
                                                                 {25, "Queue has 12 items (37.5%)"},
                                                                 {9, "Open - host:  80"},
                                                                 {10, "Open - FF"},
                                                                 {2, badD},
                                                                 {2, badS}}));
}

TEST(CslRecord, SendObjectDumpsThePublishedProperties) {
  TCapturingSite site;
  TDumped inner;
  inner.name = "Inner";
  // The outer object leads to inner, and inner to itself. The dump opens inner once and at inner's
  // own Nested line writes just the class name; without that stop it would never end.
  inner.nested = &inner;  // a cycle
  TDumped outer;
  outer.nested = &inner;
  TNamedThing plain;
  site.SendObject("Form", nullptr);
  site.SendObject("Form", &plain);
  site.SendObject("Form", &outer);
  ASSERT_EQ(site.records.size(), 3u);
  const TCslRecord nil = test::ParseCsl(site.records[0]).at(0);
  EXPECT_EQ(nil.type, 2u);
  EXPECT_EQ(nil.message, "Form: Call to SendObject with nil object");
  EXPECT_EQ(test::ParseCsl(site.records[1]).at(0).message, "Form: Object has no RTTI");
  const TCslRecord dump = test::ParseCsl(site.records[2]).at(0);
  EXPECT_EQ(dump.type, 4u);
  EXPECT_EQ(dump.message, "Form");
  EXPECT_EQ(dump.source, "TDumped");
  EXPECT_EQ(dump.data,
            "Name='Demo'\r\nHint=\r\nCount=-3\r\nRatio=2.5\r\nActive=True\r\nKind=kSome\r\n"
            "Nested=(TDumped)\r\n"
            "  Name='Inner'\r\n  Hint=\r\n  Count=-3\r\n  Ratio=2.5\r\n  Active=True\r\n  Kind=kSome\r\n"
            "  Nested=(TDumped)\r\n  Owner=Timer1\r\n"
            "Owner=Timer1\r\n");
  outer.nested = nullptr;
  EXPECT_NE(TebCodeSite::ObjectDump(outer).find("Nested=nil\r\n"), std::string::npos);
}

class CslFileTest : public test::TempFolderTest {
 protected:
  // A writer with this path and no part count set writes to Site.csl itself; the number enters the
  // name once SetMaxParts asks for more than one.
  std::string Base() const { return (dir_ / "Site.csl").string(); }
  // The filler is not made of records, so such a file is checked by its size or bytes and not
  // through ReadCsl.
  static void MakeFile(const fs::path& p, uintmax_t size, char fill) {
    test::TempFolderTest::WriteFile(p, std::string(static_cast<size_t>(size), fill));
  }
};

TEST_F(CslFileTest, OnlyTheKnownRecordTypesAreWritten) {
  struct Case {
    int32_t type;
    bool written;
  } cases[] = {{0, true},   {2, true},   {11, true},  {12, false}, {13, false}, {15, false}, {16, true},
               {30, true},  {32, true},  {33, false}, {41, false}, {42, false}, {-1, false}};
  for (const auto& c : cases) {
    // The file of the case before has to go, since its existence is what shows whether the type
    // was written. A refused type does not even create the file.
    fs::remove(Path("Site.csl"));
    TebCSFileDirect w;
    w.SetPath(Base());
    w.LogText(c.type, "x");
    EXPECT_EQ(fs::exists(Path("Site.csl")), c.written) << c.type;
  }
}

TEST_F(CslFileTest, AFullFirstPartShiftsThePartsBeforeTheRecordIsWritten) {
  struct Case {
    uintmax_t part1Size;
    bool rotates;
  } cases[] = {{4096000, true}, {4096001, true}, {4095999, false}};
  for (const auto& c : cases) {
    for (int i = 1; i <= 4; ++i) fs::remove(Path("Site" + std::to_string(i) + ".csl"));
    MakeFile(Path("Site1.csl"), c.part1Size, '1');
    MakeFile(Path("Site2.csl"), 10, '2');
    MakeFile(Path("Site3.csl"), 10, '3');
    TebCSFileDirect w;
    w.SetPath(Base());
    // The size counts in units of 1024 bytes, so 4000 makes 4096000. It is compared before the
    // write: a part of exactly 4096000 bytes rotates, while one of 4095999 takes one more record
    // and ends at 4096220.
    w.SetMaxSize(4000);
    w.SetMaxParts(3);
    w.LogText(25, "new");
    if (c.rotates) {
      EXPECT_EQ(ReadCsl(Path("Site1.csl")).size(), 1u);
      EXPECT_EQ(fs::file_size(Path("Site1.csl")), 221u);
      EXPECT_EQ(fs::file_size(Path("Site2.csl")), c.part1Size);
      EXPECT_EQ(test::ReadBytes(Path("Site3.csl")), std::string(10, '2'));  // the old part 3 is gone
    } else {
      // The limit may be passed by one record.
      EXPECT_EQ(fs::file_size(Path("Site1.csl")), c.part1Size + 221);
      EXPECT_EQ(test::ReadBytes(Path("Site2.csl")), std::string(10, '2'));
    }
    EXPECT_FALSE(fs::exists(Path("Site4.csl")));
  }
}

// A count of parts read from the settings can be anything; a huge one must
// still rotate at once rather than walk two thousand million names.
TEST_F(CslFileTest, AHugePartCountStillRotatesPromptly) {
  TebCSFileDirect w;
  w.SetPath(Base());
  w.SetMaxSize(1);
  w.SetMaxParts(INT32_MAX);
  EXPECT_EQ(w.GetMaxParts(), TebCSFileDirect::kMaxLogParts);
  MakeFile(w.PartFileName(1), 1024, 'o');
  const auto start = std::chrono::steady_clock::now();
  w.LogText(25, "new");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(test::ReadBytes(w.PartFileName(2)), std::string(1024, 'o'));
  ASSERT_EQ(ReadCsl(w.PartFileName(1)).size(), 1u);
  EXPECT_EQ(ReadCsl(w.PartFileName(1))[0].message, "new");
}

// A batch holds its records for one write, yet the parts turn over at the
// same records as when each is written alone, and nothing is lost when the
// writer goes with records held.
TEST_F(CslFileTest, ABatchTurnsThePartsOverAtTheSameRecordsAsSingleWrites) {
  // Leaving the lambda destroys the writer, which in the unended case is what must put the held
  // records on disk.
  const auto write = [&](const std::string& folder, bool batch, bool endIt) {
    fs::create_directories(Path(folder));
    TebCSFileDirect w;
    w.KeepOpen = true;
    w.SetPath((dir_ / folder / "Site.csl").string());
    // The limit is 2048 bytes. Records 0 to 9 take 226 bytes each, so nine make 2034 and the tenth
    // still goes in. Later records take 227, nine make 2043, and the parts again turn over after
    // ten. At the end part 1 holds 30 to 39, part 2 holds 20 to 29, part 3 holds 10 to 19, and the
    // first ten are gone.
    w.SetMaxSize(2);
    w.SetMaxParts(3);
    if (batch) w.BeginBatch();
    for (int i = 0; i < 40; ++i) w.LogText(25, "record " + std::to_string(i));
    if (endIt) w.EndBatch();
  };
  write("single", false, false);
  write("batch", true, true);
  write("unended", true, false);
  for (const char* part : {"Site1.csl", "Site2.csl", "Site3.csl"}) {
    const std::string single = test::ReadBytes(dir_ / "single" / part);
    EXPECT_FALSE(single.empty()) << part;
    // Whole files are compared, time fields included, though no time is set on these writers. The
    // match needs each of them to put the same value there.
    EXPECT_EQ(test::ReadBytes(dir_ / "batch" / part), single) << part;
    EXPECT_EQ(test::ReadBytes(dir_ / "unended" / part), single) << part;
  }
}

TEST_F(CslFileTest, WithOnePartAFullFileStartsAgain) {
  MakeFile(Path("Site.csl"), 2048, 'x');
  TebCSFileDirect w;
  w.SetPath(Base());
  // No part count is set, so there is one file and nowhere to move it. At 2048 bytes it has
  // reached the limit, and its old content is dropped before the new record is written.
  w.SetMaxSize(2);
  w.LogText(25, "fresh");
  auto r = ReadCsl(Path("Site.csl"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].message, "fresh");
}

TEST_F(CslFileTest, PartNamesCarryTheNumberBeforeTheExtension) {
  fs::create_directories(Path("old.csl"));
  // The number is padded with spaces to a width that follows from the part count: one place for 10
  // parts, two for 100, where part 1 becomes "Site 1.csl" and part 12 needs no padding. Counts of
  // 0 and 1 leave the name as it is.
  struct Case {
    std::string path;
    int32_t parts;
    int32_t part;
    std::string expected;
  } cases[] = {
      {Base(), 1, 1, Base()},
      {Base(), 0, 1, Base()},
      {Base(), 3, 1, (dir_ / "Site1.csl").string()},
      {Base(), 3, 3, (dir_ / "Site3.csl").string()},
      {Base(), 10, 1, (dir_ / "Site1.csl").string()},
      {Base(), 100, 1, (dir_ / "Site 1.csl").string()},
      {Base(), 100, 12, (dir_ / "Site12.csl").string()},
      // A folder named like the extension does not move the parts.
      {(dir_ / "old.csl" / "Site.csl").string(), 3, 2, (dir_ / "old.csl" / "Site2.csl").string()},
  };
  for (const auto& c : cases) {
    TebCSFileDirect w;
    w.SetPath(c.path);
    w.SetMaxParts(c.parts);
    EXPECT_EQ(w.PartFileName(c.part), c.expected) << c.parts << " " << c.part;
  }
}

TEST_F(CslFileTest, PathTakesTheLogExtensionWithoutQuotes) {
  struct Case {
    std::string value;
    std::string expected;
  } cases[] = {
      {"\"" + (dir_ / "Site.txt").string() + "\"", Base()},
      {(dir_ / "Site").string(), Base()},
      {Base(), Base()},
      {(dir_ / "missing" / "Site.csl").string(), ""},
  };
  // Quotes go, and the extension is replaced or added. With SilentErrors at its default, a path in
  // a missing folder ends up empty; with it off, the same path throws.
  for (const auto& c : cases) {
    TebCSFileDirect w;
    w.SetPath(c.value);
    EXPECT_EQ(w.GetPath(), c.expected) << c.value;
  }
  TebCSFileDirect loud;
  loud.SilentErrors = false;
  try {
    loud.SetPath((dir_ / "missing" / "Site.csl").string());
    ADD_FAILURE() << "no error";
  } catch (const ECSFileDirect& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid Log file path: " + (dir_ / "missing" / "Site.csl").string());
  }
}

TEST_F(CslFileTest, OpenFailuresLoseTheRecordUnlessErrorsAreLoud) {
  fs::create_directories(Path("gone"));
  const std::string file = (dir_ / "gone" / "Site.csl").string();
  TebCSFileDirect w;
  w.SetPath(file);
  // The folder goes after SetPath has accepted it, so the failure comes at the write and not at
  // the path check. That is why the message below differs from the one SetPath throws.
  fs::remove_all(Path("gone"));
  EXPECT_NO_THROW(w.LogText(25, "lost"));
  EXPECT_FALSE(fs::exists(file));
  w.SilentErrors = false;
  try {
    w.LogText(25, "lost");
    ADD_FAILURE() << "no error";
  } catch (const ECSFileDirect& e) {
    EXPECT_EQ(std::string(e.what()), "Log file path is invalid: " + file);
  }
}

// ---- the log service ----

class LogServiceTest : public test::TempFolderTest {
 protected:
  // BaseFileName names Site.csl, yet Written reads Site1.csl: MaxParts keeps its default here, and
  // with several parts the number enters the name.
  TLogSettings Settings(int32_t level = 2) const {
    TLogSettings s;
    s.Level = level;
    s.LogName = "Site";
    s.BaseFileName = (dir_ / "LOG" / "Site.csl").string();
    return s;
  }
  std::vector<TCslRecord> Written() const { return ReadCsl(dir_ / "LOG" / "Site1.csl"); }
  static std::vector<std::pair<uint32_t, std::string>> Messages(const std::vector<TCslRecord>& records) {
    std::vector<std::pair<uint32_t, std::string>> out;
    for (const auto& r : records) out.emplace_back(r.type, r.message);
    return out;
  }
};

TEST_F(LogServiceTest, EntriesAreWrittenWhenTheSettingReachesTheirLevel) {
  struct Case {
    int32_t setting;
    // An entry is written when its level is not above the setting. Levels 1 to 7 give types 24 to
    // 30, so level 2 gives 25, while level 0 gives type 0.
    int32_t level;
    int32_t type;  // -1: nothing written
  } cases[] = {{2, 3, -1}, {2, 2, 25}, {2, 1, 24}, {2, 0, 0}, {5, 5, 28}, {6, 6, 29}, {9, 7, 30}, {4, 5, -1}};
  for (const auto& c : cases) {
    fs::remove_all(dir_ / "LOG");
    {
      // The log has to go before the file is read, because its end waits until the queue is
      // written.
      auto log = MakeRef<TebCSLog>(Settings(c.setting));
      EXPECT_EQ(log->GetLevel(), c.setting);
      log->LogMessage(c.level, "Caption", "text");
    }
    auto written = Messages(Written());
    std::vector<std::pair<uint32_t, std::string>> expected{{11, ""}};  // every run starts with a separator
    if (c.type >= 0) expected.emplace_back(c.type, "Caption = 'text'");
    EXPECT_EQ(written, expected) << c.setting << " " << c.level;
  }
}

// At level 3 and above the log carries message text: under the usual umask
// the log and its folder are made the owner's alone, and a wider file or
// folder left by an earlier run is narrowed.
TEST_F(LogServiceTest, TheLogAndItsFolderAreTheOwnersAlone) {
  // This umask alone would lead to 0755 and 0644, so the narrower modes below have to come from
  // the log itself. It is process-wide and is put back at the end.
  const mode_t before = ::umask(022);
  const auto mode = [](const fs::path& p) {
    struct stat st {};
    // The value 01000 lies outside the masked bits, so a path that cannot be read never passes for
    // one with an expected mode.
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;
  };
  // The order matters: the second pass widens the folder and file that the first one left.
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "left wider" : "new");
    if (existing) {
      fs::permissions(dir_ / "LOG", fs::perms(0755));
      fs::permissions(dir_ / "LOG" / "Site1.csl", fs::perms(0644));
    } else {
      fs::remove_all(dir_ / "LOG");
    }
    {
      auto log = MakeRef<TebCSLog>(Settings(3));
      log->LogMessage(3, "HL7", "MSH|^~\\&|");
    }
    EXPECT_EQ(mode(dir_ / "LOG"), 0700u);
    EXPECT_EQ(mode(dir_ / "LOG" / "Site1.csl"), 0600u);
  }
  ::umask(before);
}

TEST_F(LogServiceTest, EachKindOfEntryReadsAsItsRecord) {
  TNamedThing thing;
  {
    auto log = MakeRef<TebCSLog>(Settings(2));
    log->LogEnterMethod(&thing, "Hidden");  // method entries need level 4
    log->SetLevel(4);
    log->LogEnterMethod(&thing, "Run");
    log->LogExitMethod(nullptr, "Run");
    log->LogValue(3, "Count", 12);
    log->LogStrings(2, "Lines", {"a", "b"});
    log->LogException(EDemoError("boom"));
    log->LogMemory(2);
    EXPECT_EQ(log->GetLogFileName(), (dir_ / "LOG" / "Site.csl").string());
  }
  auto records = Written();
  // The hidden entry leaves nothing, and the exception makes two records, its own and a stack
  // trace, which with the separator gives eight.
  ASSERT_EQ(records.size(), 8u);
  auto m = Messages(records);
  // The service joins class and method with a colon and writes Nil for a null object, unlike the
  // senders of TebCodeSite, which use a dot or the method name alone.
  EXPECT_EQ(m[1], std::make_pair(9u, std::string("TNamedThing:Run")));
  EXPECT_EQ(m[2], std::make_pair(10u, std::string("Nil:Run")));
  EXPECT_EQ(m[3], std::make_pair(26u, std::string("Count = 12")));
  // The closing quote stands after the last line break, so the trimming at the end of a message
  // does not touch it.
  EXPECT_EQ(m[4], std::make_pair(25u, std::string("Lines = 'a\r\nb\r\n'")));
  EXPECT_EQ(m[5], std::make_pair(2u, std::string("Exception = 'EDemoError:boom'")));
  EXPECT_EQ(m[6].first, 0u);
  EXPECT_TRUE(m[6].second.starts_with("StackTrace at Logged Exception : boom = '")) << m[6].second;
  EXPECT_EQ(m[7], std::make_pair(20u, std::string("Memory Status")));
  EXPECT_FALSE(records[7].data.empty());
}

TEST_F(LogServiceTest, AnEntryOfNoKnownKindIsReportedAsUnknown) {
  TCapturingSite site;
  auto entry = MakeRef<TCodesiteObject>();
  // WriteTo chooses the record by kind. One it does not know becomes a type 2 record that gives
  // the number, so the entry is not lost in silence.
  entry->SetKind(99);
  entry->WriteTo(site);
  auto r = test::ParseCsl(site.records.at(0)).at(0);
  EXPECT_EQ(r.type, 2u);
  EXPECT_EQ(r.message, "Unknown Log Message = 99");
}

TEST_F(LogServiceTest, EverythingQueuedBeforeTheEndIsWrittenInOrderWithItsThread) {
  constexpr int kThreads = 4, kEach = 500;
  std::vector<uint32_t> ids(kThreads);
  {
    auto log = MakeRef<TebCSLog>(Settings(2));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        ids[t] = CallingThreadId();
        for (int i = 0; i < kEach; ++i) log->LogMessage(2, "T" + std::to_string(t), std::to_string(i));
      });
    for (auto& th : threads) th.join();
  }  // the log goes at once: the queue is still full
  auto records = Written();
  ASSERT_EQ(records.size(), 1u + kThreads * kEach);
  // Order is checked per thread, so each has its own counter, and how the threads interleave is
  // left open. Record 0 is the separator, and the thread is read from the single digit after T.
  std::vector<int> next(kThreads, 0);
  for (size_t i = 1; i < records.size(); ++i) {
    const int t = records[i].message[1] - '0';
    ASSERT_TRUE(t >= 0 && t < kThreads) << records[i].message;
    EXPECT_EQ(records[i].threadId, ids[t]);
    EXPECT_EQ(records[i].message, "T" + std::to_string(t) + " = '" + std::to_string(next[t]++) + "'");
  }
}

// While the log lives: a lone entry, a burst that comes while the writer is
// still busy with the one before, and an entry after a quiet spell each
// reach the file soon, in order, without waiting for the log's end.
TEST_F(LogServiceTest, EntriesReachTheFileSoonWhetherTheyComeAloneOrInABurst) {
  struct Stage {
    int pauseMs;  // before the stage's entries
    int entries;
  } stages[] = {{0, 1}, {0, 200}, {50, 1}, {5, 3}, {200, 1}};
  auto log = MakeRef<TebCSLog>(Settings(2));
  int logged = 0;
  for (const Stage& stage : stages) {
    std::this_thread::sleep_for(std::chrono::milliseconds(stage.pauseMs));
    for (int i = 0; i < stage.entries; ++i) log->LogMessage(2, "S", std::to_string(logged++));
    std::vector<TCslRecord> records;
    // Polls up to 200 times with waits of 5 ms, at least a second in all, and stops as soon as the
    // records are there. The extra 1 is the separator.
    for (int tries = 0; tries < 200 && records.size() < 1u + logged; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      records = Written();
    }
    ASSERT_EQ(records.size(), 1u + logged) << "after the stage of " << stage.entries << " entries";
    for (int i = 0; i < logged; ++i) ASSERT_EQ(records[1 + i].message, "S = '" + std::to_string(i) + "'");
  }
}

// The queue fills the storage of written entries again: each entry, one
// after the other reached the file, reads as itself and nothing of those
// before it, a long text followed by short ones included.
TEST_F(LogServiceTest, AnEntryInTheStorageOfWrittenOnesCarriesNothingOfThem) {
  // The 10000 characters are followed by a single d, so a rest of the long text left in reused
  // storage would show in the next record.
  const std::string longText(10000, 'x');
  struct Step {
    std::vector<std::string> lines;
    const char* expected;  // the record's text after "Lines = '"
  } steps[] = {{{"a", "b"}, "a\r\nb\r\n"}, {{"c"}, "c\r\n"}, {{longText}, nullptr}, {{"d"}, "d\r\n"},
               {{}, ""}, {{"e"}, "e\r\n"}, {{"f", "g"}, "f\r\ng\r\n"}, {{"h"}, "h\r\n"}};
  auto log = MakeRef<TebCSLog>(Settings(2));
  size_t logged = 0;
  for (const Step& step : steps) {
    log->LogStrings(2, "Lines", step.lines);
    ++logged;
    std::vector<TCslRecord> records;
    for (int tries = 0; tries < 200 && records.size() < 1 + logged; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      records = Written();
    }
    ASSERT_EQ(records.size(), 1 + logged);
    const std::string expected = step.expected ? step.expected : longText + "\r\n";
    EXPECT_EQ(records.back().message, "Lines = '" + expected + "'") << logged;
  }
}

// The log's file stays open while it writes, and what a killed process had
// written reads back whole and in order.
TEST_F(LogServiceTest, TheFileStaysOpenAndAKilledWriterLeavesWholeRecordsInOrder) {
  // The test starts its own executable again with this variable set, and the child takes this
  // branch. It reads the folder from the variable, because the parent will look for the records in
  // its own dir_.
  if (const char* child = std::getenv("QV_LOG_KILLED_CHILD")) {
    // The child: log, then die without any clean-up.
    TLogSettings s = Settings(2);
    s.BaseFileName = (fs::path(child) / "LOG" / "Site.csl").string();
    auto log = MakeRef<TebCSLog>(s);
    // The longest record has 228 bytes, so 3000 of them stay below 700 KB. With a part limit under
    // that, the first ones could leave Site1.csl and the count from 0 would fail.
    for (int i = 0; i < 3000; ++i) log->LogMessage(2, "K", std::to_string(i));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // SIGKILL cannot be caught, so no destructor or exit handler runs and nothing still queued is
    // written. The file has just what the writer had handed to the system by then.
    raise(SIGKILL);
  }
  {
    auto log = MakeRef<TebCSLog>(Settings(2));
    log->LogMessage(2, "C", "one");
    log->LogMessage(2, "C", "two");
    bool open = false;
    for (int tries = 0; tries < 200 && !open; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        // A descriptor can close between the listing and this read; with an error code the call
        // then gives an empty path and does not throw.
        std::error_code ec;
        open = open || fs::read_symlink(fd.path(), ec) == dir_ / "LOG" / "Site1.csl";
      }
    }
    EXPECT_TRUE(open) << "the writer keeps its file open";
  }
  fs::remove_all(dir_ / "LOG");
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=LogServiceTest.TheFileStaysOpenAndAKilledWriterLeavesWholeRecordsInOrder";
  std::string env = "QV_LOG_KILLED_CHILD=" + dir_.string();
  std::vector<char*> argv{self.data(), filter.data(), nullptr};
  std::vector<char*> envp{env.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // An ordinary exit would mean the child never reached the kill, so the signal is checked before
  // the file is read.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  const auto records = Written();  // every record parses whole
  ASSERT_GE(records.size(), 1u);
  // How many entries arrived is left open; those that did must run from 0 without a gap.
  for (size_t i = 1; i < records.size(); ++i)
    ASSERT_EQ(records[i].message, "K = '" + std::to_string(i - 1) + "'") << i;
}

// Fails on every record whose message holds "fail"; keeps the messages of
// the others where the test can read them after the log (and the writer) went.
class TFailingSite : public TebCodeSite {
 public:
  // The vector is only referred to, so it must outlive the log, which owns the site.
  explicit TFailingSite(std::vector<std::string>& written) : written_(written) {}
  int32_t WriteRecord(int32_t type, const std::string& record) override {
    auto r = test::ParseCsl(record).at(0);
    if (r.message.find("fail") != std::string::npos) throw ECSFileDirect("disk says no: " + r.message);
    written_.push_back(r.message);
    return 1;
  }

 private:
  std::vector<std::string>& written_;
};

TEST_F(LogServiceTest, AFailedRecordIsReportedOnceAndTheNextOnesAreStillWritten) {
  std::vector<std::string> written, reports;
  {
    auto log = MakeRef<TebCSLog>(Settings(2), std::make_unique<TFailingSite>(written),
                                 [&reports](const std::string& m) { reports.push_back(m); });
    // fail2 follows fail1 directly and stays silent; ok2 gets through, so fail3 is reported again.
    for (const char* text : {"ok1", "fail1", "fail2", "ok2", "fail3", "ok3"}) log->LogMessage(2, "C", text);
  }
  // Reported again only after a record got through in between.
  EXPECT_EQ(reports, (std::vector<std::string>{"disk says no: C = 'fail1'", "disk says no: C = 'fail3'"}));
  EXPECT_EQ(written, (std::vector<std::string>{"", "C = 'ok1'", "C = 'ok2'", "C = 'ok3'"}));
}

TEST_F(LogServiceTest, AFileSystemErrorIsReportedOnceAndDoesNotStopTheLog) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fs::create_directories(dir_ / "LOG");
  // The device /dev/full can be opened but refuses writes for lack of space, so the failure comes
  // from the file system and not from a test site.
  fs::create_symlink("/dev/full", dir_ / "LOG" / "Full.csl");
  TLogSettings s = Settings(2);
  s.BaseFileName = (dir_ / "LOG" / "Full.csl").string();
  // One part keeps the name Full.csl; with more, the log would write to a numbered file beside the
  // link.
  s.MaxParts = 1;
  std::vector<std::string> reports;
  {
    auto log = MakeRef<TebCSLog>(s, nullptr, [&reports](const std::string& m) { reports.push_back(m); });
    log->LogMessage(2, "C", "one");
    log->LogMessage(2, "C", "two");
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("could not be written"), std::string::npos) << reports[0];
}

// ---- settings and names ----

class LogSettingsTest : public test::TempFolderTest {};

// A stored level below 2 is raised and also stored again as 2. With no key the level is 2 as well,
// but nothing is written, so reading alone does not create the setting.
TEST_F(LogSettingsTest, StoredValuesAreReadAndALowLevelIsRaisedInTheSettings) {
  struct Case {
    const char* stored;  // nullptr: no key
    int32_t level;
    const char* after;
  } cases[] = {{nullptr, 2, nullptr}, {"0", 2, "2"}, {"1", 2, "2"}, {"2", 2, "2"}, {"5", 5, "5"}};
  for (const auto& c : cases) {
    TebSettingsLocation where;
    where.mainDirectory = dir_;
    where.programFileName = "LogTest";
    where.userName = "tester";
    fs::remove(dir_ / "LogTest.db3");
    auto store = MakeRef<TebIniStore>(where);
    if (c.stored) store->GetGlobalStorage()->WriteString("GENERAL", "LOGLEVEL", c.stored);
    TLogSettings s = ReadLogSettings(store.get());
    EXPECT_EQ(s.Level, c.level);
    EXPECT_EQ(s.MaxSize, 4000);
    EXPECT_EQ(s.MaxParts, 3);
    const std::string after = store->GetGlobalStorage()->ReadString("GENERAL", "LOGLEVEL", "(none)");
    EXPECT_EQ(after, c.after ? c.after : "(none)");
  }
  TebSettingsLocation where;
  where.mainDirectory = dir_;
  where.programFileName = "LogTest";
  auto store = MakeRef<TebIniStore>(where);
  store->GetGlobalStorage()->WriteInteger("GENERAL", "LOGMAXSIZE", 10);
  store->GetGlobalStorage()->WriteInteger("GENERAL", "LOGMAXPARTS", 5);
  TLogSettings s = ReadLogSettings(store.get());
  EXPECT_EQ(s.MaxSize, 10);
  EXPECT_EQ(s.MaxParts, 5);
}

class TFacilityRegistrar : public TebInterfacedObject, public IHL7RegistrarLink {
 public:
  bool UsesServerLogin() override { return false; }
  std::string GetApplicationName() override { return "QVADLEDIT"; }
  // The angle brackets become square ones and the space goes, which gives [NorthClinic] as the log
  // and file name.
  std::string GetHomeFacilityNamespaceID() override { return "<North Clinic>"; }
};

TEST(LogNames, TheLogIsNamedAfterTheHomeFacility) {
  EXPECT_EQ(ReadLogSettings(nullptr).LogName, "Unassigned");
  SetHL7RegistrarProvider([] { return Ref<IHL7RegistrarLink>(MakeRef<TFacilityRegistrar>()); });
  TLogSettings s = ReadLogSettings(nullptr);
  // A provider left in place would also give its facility's name to logs opened by later tests.
  SetHL7RegistrarProvider({});
  EXPECT_EQ(s.LogName, "[NorthClinic]");
  EXPECT_EQ(s.BaseFileName, GetFramework()->GetMainDirectory() + "LOG/[NorthClinic].csl");
  EXPECT_EQ(LogBaseFileName("/data/", "Site"), "/data/LOG/Site.csl");
}

TEST(LogNames, RecordTypesByLevel) {
  // Levels 1 to 7 map to 23 plus the level; 8 and -1 both give 30, and level 0 has type 0.
  const int32_t expected[] = {0, 24, 25, 26, 27, 28, 29, 30, 30};
  for (int32_t level = 0; level <= 8; ++level) EXPECT_EQ(LogRecordType(level), expected[level]) << level;
  EXPECT_EQ(LogRecordType(-1), 30);
  EXPECT_EQ(NormaliseLogLevel(1), 2);
  EXPECT_EQ(NormaliseLogLevel(5), 5);
}

// ---- the framework's own entries ----

TEST(FrameworkLog, SecurityEntriesGoToTheLogAtLevelOne) {
  std::string file;
  {
    auto fw = MakeRef<TClientFramework>();
    Ref<IebLog> log = fw->GetLog();
    file = ObjectOf<TebCSLog>(log)->CurrentFileName();
    fw->LogSecurity("user tester logged in");
  }  // the framework and its log go: the entry is on disk
  bool found = false;
  // The file can hold entries from elsewhere, so this one is searched for and not expected at a
  // fixed place.
  for (const auto& r : ReadCsl(file)) found = found || (r.type == 24 && r.message == "Security = 'user tester logged in'");
  EXPECT_TRUE(found);
}

// Runs in a child process because ReleaseFramework takes away the framework that other tests use.
// The child counts the records first and looks only at later ones, so an entry from an earlier run
// cannot satisfy it, and it reports through its exit code.
TEST(FrameworkLogDeathTest, ReleasingTheFrameworkLogsItsReferenceCount) {
  // This style runs the executable anew for the child and does not rely on a bare fork, which
  // copies just the calling thread and would leave the log without its writer.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string file = ObjectOf<TebCSLog>(GetFramework()->GetLog())->CurrentFileName();
        const size_t before = ReadCsl(file).size();
        ReleaseFramework();
        auto records = ReadCsl(file);
        bool found = false;
        for (size_t i = before; i < records.size(); ++i)
          found = found || (records[i].type == 0 && records[i].message == "Frame_Holder refcount = 1");
        std::_Exit(found ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qv
