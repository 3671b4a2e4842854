// The ini file kept in a SQLite database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/disqlite3_mem_ini_file.h"
#include "util/encoders.h"
#include "util/locked_database.h"
#include "settings_test_support.h"

namespace qv {
namespace {

// Each test drives the ini object on the file Db() names and then checks that file by another way:
// SQL over a separate connection, or its raw bytes.
class DISQLite3MemIniFileTest : public test::TempFolderTest {
 protected:
  std::filesystem::path Db() const { return Path("settings.db3"); }
  // Changes the file behind the ini object's back.
  void Exec(const std::string& sql) {
    sqlite3* h = nullptr;
    // A failed ASSERT leaves only this helper, so the calling test carries on after it.
    ASSERT_EQ(sqlite3_open(Db().c_str(), &h), SQLITE_OK);
    char* err = nullptr;
    // On success err stays null, so the message is empty and sqlite3_free has nothing to do.
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    // Closed after every call, so that no connection of the helper's is left to hold a lock when
    // the ini object writes next.
    sqlite3_close(h);
  }
  // Opening the file is refused for the reason given, and it is left as it
  // was, byte for byte.
  void ExpectRefused(const std::string& what, const std::string& why) {
    // Taken before the attempt to open, so that a change made by the refused constructor shows up
    // in the second sum.
    const std::string md5 = MD5Hex(ReadFile(Db()));
    try {
      TDISQLite3MemIniFile ini(Db().string());
      ADD_FAILURE() << what << ": opened";
    } catch (const EDISQLite3IniFileDb& e) {
      // 26 is SQLITE_NOTADB. The whole text is compared, so the path and the reason must both be
      // right.
      EXPECT_EQ(std::string(e.what()),
                "DISQLite3IniFileDb Error 26: \"" + Db().string() + "\" is not a settings file: " + why)
          << what;
    }
    EXPECT_EQ(MD5Hex(ReadFile(Db())), md5) << what;
  }
  // A settings file of 300 keys whose keys' index page has its cells
  // overwritten: SQLite's quick check finds it, plain reads do not. Answers
  // the damaged bytes.
  std::string MakeDamagedFile() {
    {
      // The inner block ends the ini object's life before the raw bytes are read and overwritten.
      TDISQLite3MemIniFile ini(Db().string());
      for (int i = 0; i < 300; ++i) ini.WriteString("S", "k" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = ReadFile(Db());
    // SQLite counts pages from 1, so offset 16384 is the start of page 5 when pages are 4096
    // bytes. Page 1 holds the schema, 2 and 3 are Sections and its unique index, 4 and 5 are Keys
    // and its unique index. Another order of the CREATE statements would move the damage to
    // another page.
    const size_t page = 4 * 4096;
    // Overwrites file bytes 18384 to 18783. The page's header at its start is left alone, so the
    // page still looks like an index page.
    for (size_t i = 2000; i < 2400; ++i) bytes[page + i] = '\xff';
    WriteFile(Db(), bytes);
    return bytes;
  }
};

// The indexes SQLite makes itself for the two UNIQUE constraints have a null sql, which the WHERE
// leaves out. Six statements remain, and the rowid gives them in the order they were created.
TEST_F(DISQLite3MemIniFileTest, NewFileHasTheTablesIndexAndTriggers) {
  TDISQLite3MemIniFile ini(Db().string());
  // SQLite keeps each CREATE as written, without "IF NOT EXISTS" and the ";".
  EXPECT_EQ(Query(Db(), "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid;"),
            (std::vector<std::string>{
                "CREATE TABLE Sections(SectionID INTEGER PRIMARY KEY,SectionName TEXT UNIQUE "
                "COLLATE NoCase)",
                "CREATE TABLE Keys(KeyID INTEGER PRIMARY KEY,SectionID INTEGER,KeyName TEXT "
                "COLLATE NoCase,KeyValue TEXT,UNIQUE(SectionID,KeyName))",
                "CREATE INDEX iKeySectionID ON Keys (SectionID)",
                "CREATE TRIGGER sd AFTER DELETE ON Sections BEGIN DELETE FROM Keys WHERE "
                "SectionID=old.SectionID;END",
                "CREATE TRIGGER su AFTER UPDATE ON Sections BEGIN UPDATE Keys SET "
                "SectionID=new.SectionID WHERE SectionID=old.SectionID;END",
                "CREATE TRIGGER k AFTER DELETE ON Keys WHEN NOT EXISTS (SELECT 0 FROM Keys WHERE "
                "SectionID=old.SectionID)BEGIN DELETE FROM Sections WHERE SectionID = "
                "OLD.SectionID;END",
            }));
  EXPECT_EQ(ini.FileName(), Db().string());
}

// A settings file that has its two tables but lost its index or a trigger
// gets them back when it is opened; one that has them all keeps them as
// they are.
TEST_F(DISQLite3MemIniFileTest, AFileMissingItsIndexOrATriggerGetsItBack) {
  { TDISQLite3MemIniFile ini(Db().string()); }
  const std::string kObjects = "SELECT type || ' ' || name FROM sqlite_master ORDER BY rowid;";
  const std::vector<std::string> all = Query(Db(), kObjects);
  ASSERT_EQ(all.size(), 8u) << "two tables, their two unique indexes, an index and three triggers";
  // Each round starts from the file the round before repaired, so a repair that failed would show
  // in the later rounds too.
  for (const char* drop : {"DROP INDEX iKeySectionID;", "DROP TRIGGER su;", "DROP TRIGGER k;"}) {
    Exec(drop);
    {
      TDISQLite3MemIniFile ini(Db().string());
      // A write after the repair shows that the file is usable, not only that its schema is
      // complete.
      ini.WriteString("Ward", "Printer", "Front");
      ini.UpdateFile();
    }
    std::vector<std::string> now = Query(Db(), kObjects);
    // An object that was created again may get another rowid and so another place in the list.
    // Both lists are sorted, so that only the set of objects counts.
    std::vector<std::string> sortedAll = all;
    std::sort(now.begin(), now.end());
    std::sort(sortedAll.begin(), sortedAll.end());
    EXPECT_EQ(now, sortedAll) << drop;
  }
}

// The settings hold passwords: under the usual umask a new file is the
// owner's alone, and a wider one is narrowed when it is opened to be written.
TEST_F(DISQLite3MemIniFileTest, TheFileIsTheOwnersAlone) {
  // Fixed here so that the result does not depend on the umask the tests are run under. It is put
  // back at the end because it belongs to the whole process.
  const mode_t before = ::umask(022);
  const auto mode = [this] {
    struct stat st {};
    // 01000 lies outside the 0777 mask, so a failed stat can never pass for a real mode.
    return ::stat(Db().c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;
  };
  {
    TDISQLite3MemIniFile ini(Db().string());
    ini.WriteString("DATABASE", "PASSWORD", "secret");
  }
  // The umask alone would turn 0666 into 0644, so 0600 can only come from a deliberate narrowing.
  EXPECT_EQ(mode(), 0600u);
  std::filesystem::permissions(Db(), std::filesystem::perms(0644));
  {
    // Nothing is written in this block: opening the file is enough to take it from 0644 back to
    // 0600.
    TDISQLite3MemIniFile ini(Db().string());
    EXPECT_EQ(ini.ReadString("DATABASE", "PASSWORD", ""), "secret");
  }
  EXPECT_EQ(mode(), 0600u);
  ::umask(before);
}

TEST_F(DISQLite3MemIniFileTest, ValuesReachTheFileAndComeBackWhenReopened) {
  {
    TDISQLite3MemIniFile ini(Db().string());
    ini.WriteString("General", "Name", "first");
    // The same name again replaces the value: the query below finds one row for Name, holding
    // "second".
    ini.WriteString("General", "Name", "second");
    ini.WriteInteger("General", "Count", -42);
    ini.WriteBool("Flags", "On", true);
    ini.WriteFloat("Flags", "Ratio", 0.1);
    // Dates count days from 30 December 1899, with the time as a fraction of a day: 36526 is 1
    // January 2000 and .5 is noon.
    ini.WriteDateTime("Flags", "When", 36526.5);
    EXPECT_EQ(ini.ReadString("General", "Count", ""), "-42");
  }
  // SectionID is the only column the two tables share, so the natural join matches on it. The
  // typeof column shows that numbers, flags and dates are all stored as text.
  EXPECT_EQ(Query(Db(), "SELECT SectionName,KeyName,KeyValue,typeof(KeyValue) FROM Keys "
                        "NATURAL JOIN Sections ORDER BY KeyID;"),
            (std::vector<std::string>{"General|Name|second|text", "General|Count|-42|text",
                                      "Flags|On|1|text", "Flags|Ratio|0.1|text",
                                      "Flags|When|2000-01-01 12:00:00|text"}));
  TDISQLite3MemIniFile ini(Db().string());
  EXPECT_EQ(ini.ReadString("General", "Name", ""), "second");
  EXPECT_EQ(ini.ReadInteger("General", "Count", 0), -42);
  EXPECT_TRUE(ini.ReadBool("Flags", "On", false));
  EXPECT_EQ(ini.ReadFloat("Flags", "Ratio", 0), 0.1);
  EXPECT_DOUBLE_EQ(ini.ReadDateTime("Flags", "When", 0), 36526.5);
  // ReadDate drops the fraction of 36526.5 and ReadTime keeps only the fraction.
  EXPECT_DOUBLE_EQ(ini.ReadDate("Flags", "When", 0), 36526.0);
  EXPECT_DOUBLE_EQ(ini.ReadTime("Flags", "When", 0), 0.5);
  // "second" is not a number, so the default 7 comes back instead of an error.
  EXPECT_EQ(ini.ReadInteger("General", "Name", 7), 7);
}

TEST_F(DISQLite3MemIniFileTest, NamesIgnoreCaseInTheFileAndInMemory) {
  {
    TDISQLite3MemIniFile ini(Db().string());
    ini.WriteString("GENERAL", "KEYNAME", "v1");
    EXPECT_EQ(ini.ReadString("general", "keyname", ""), "v1");
    // Another spelling of the same names must find the existing row, not add a second one.
    ini.WriteString("general", "keyname", "v2");
    EXPECT_EQ(ini.ReadString("General", "KeyName", ""), "v2");
    EXPECT_TRUE(ini.ValueExists("gEnErAl", "kEyNaMe"));
  }
  // One row is left: it has the new value but keeps the spelling of the first write.
  EXPECT_EQ(Query(Db(), "SELECT SectionName,KeyName,KeyValue FROM Keys NATURAL JOIN Sections;"),
            (std::vector<std::string>{"GENERAL|KEYNAME|v2"}));
  TDISQLite3MemIniFile ini(Db().string());
  EXPECT_EQ(ini.ReadString("general", "keyname", ""), "v2");
}

TEST_F(DISQLite3MemIniFileTest, DeletingTheOnlyKeyRemovesTheSectionFromTheFile) {
  TDISQLite3MemIniFile ini(Db().string());
  ini.WriteString("Lonely", "only", "1");
  ini.WriteString("Busy", "a", "1");
  ini.WriteString("Busy", "b", "2");
  // This is the section's last key, so trigger k removes the row in Sections as well. For Busy the
  // key b remains, the trigger's WHEN is false and the section stays.
  ini.DeleteKey("LONELY", "ONLY");
  ini.DeleteKey("Busy", "a");
  EXPECT_EQ(Query(Db(), "SELECT SectionName FROM Sections ORDER BY SectionID;"),
            (std::vector<std::string>{"Busy"}));
  EXPECT_FALSE(ini.SectionExists("Lonely"));
  EXPECT_EQ(ini.ReadString("Lonely", "only", "gone"), "gone");
  // The in-memory copy lists the emptied section until it is loaded again.
  std::vector<std::string> sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections, (std::vector<std::string>{"Lonely", "Busy"}));
  // A second object on the same file loads afresh, while the first still holds its older copy.
  TDISQLite3MemIniFile reopened(Db().string());
  reopened.ReadSections(sections);
  EXPECT_EQ(sections, (std::vector<std::string>{"Busy"}));
}

TEST_F(DISQLite3MemIniFileTest, ErasingASectionErasesItsKeys) {
  TDISQLite3MemIniFile ini(Db().string());
  ini.WriteString("Gone", "a", "1");
  ini.WriteString("Gone", "b", "2");
  ini.WriteString("Kept", "a", "3");
  // The name is given in another case than it was written in; the keys must go from both the file
  // and the copy.
  ini.EraseSection("gone");
  EXPECT_EQ(Query(Db(), "SELECT KeyName,KeyValue FROM Keys;"), (std::vector<std::string>{"a|3"}));
  EXPECT_EQ(ini.ReadString("Gone", "a", "none"), "none");
  std::vector<std::string> sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections, (std::vector<std::string>{"Kept"}));
}

TEST_F(DISQLite3MemIniFileTest, TextIsBoundNotPastedIntoTheStatements) {
  // The single quote would end a SQL string literal, the rest would drop the table, and the double
  // quote would end a quoted identifier.
  const std::string hostile = "x';DROP TABLE Keys;--\"";
  {
    TDISQLite3MemIniFile ini(Db().string());
    ini.WriteString(hostile, hostile, hostile);
    // The extra quote makes a section name that does not exist, so nothing is deleted and the
    // value can still be read below.
    ini.DeleteKey(hostile + "'", hostile);
  }
  TDISQLite3MemIniFile ini(Db().string());
  EXPECT_EQ(ini.ReadString(hostile, hostile, ""), hostile);
}

TEST_F(DISQLite3MemIniFileTest, ReadsComeFromMemoryAfterTheLoad) {
  TDISQLite3MemIniFile ini(Db().string());
  ini.WriteString("S", "k", "mine");
  // This goes through another connection, so the ini object is not told of it and goes on
  // answering from its copy.
  Exec("UPDATE Keys SET KeyValue='theirs';");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "mine");
}

TEST_F(DISQLite3MemIniFileTest, AnExchangeReadsTheFileNotTheCopy) {
  // Both objects load while the file holds no value, so neither copy has the key.
  TDISQLite3MemIniFile mine(Db().string()), theirs(Db().string());
  auto add = [](int32_t v) { return v + 100; };
  // The exchange returns the value from before the step and stores the result: the default 1 is
  // returned and 101 is written.
  EXPECT_EQ(mine.ExchangeInteger("GENERAL", "SEQUENCENO", 1, add), 1);  // unset: the default
  // The other program's copy was loaded before; its draw still sees 101.
  EXPECT_EQ(theirs.ReadInteger("GENERAL", "SEQUENCENO", -1), -1);
  // Had it used its own copy, which lacks the key, it would have returned the default 1. It
  // returns 101 from the file and stores 201.
  EXPECT_EQ(theirs.ExchangeInteger("GENERAL", "SEQUENCENO", 1, add), 101);
  // The exchange also brings the object's own copy up to date.
  EXPECT_EQ(theirs.ReadInteger("GENERAL", "SEQUENCENO", -1), 201);
  Exec("UPDATE Keys SET KeyValue='5000';");
  // The copy of this object still said 101; the 5000 comes from the file, and 5100 is written
  // back.
  EXPECT_EQ(mine.ExchangeInteger("GENERAL", "SEQUENCENO", 1, add), 5000);
  EXPECT_EQ(mine.ReadInteger("GENERAL", "SEQUENCENO", -1), 5100);
  // A step that raises leaves the file as it was.
  EXPECT_THROW(mine.ExchangeInteger("GENERAL", "SEQUENCENO", 1, [](int32_t) -> int32_t { throw std::runtime_error("x"); }),
               std::runtime_error);
  // A new object is used so that the value comes from the file and not from the copy of the object
  // that raised.
  EXPECT_EQ(TDISQLite3MemIniFile(Db().string()).ReadInteger("GENERAL", "SEQUENCENO", -1), 5100);
}

// The name and message are std::string because they are built from the test folder's path at run
// time; what only labels a failure.
struct OpenFailure {
  const char* what;
  std::string name;
  std::string message;
};

TEST_F(DISQLite3MemIniFileTest, FilesThatCannotBeOpenedFailWithTheSQLiteError) {
  // A page of x has no SQLite header, so SQLite reports 26, not a database. The missing folder
  // gives 14, cannot open.
  WriteFile(Path("text.db3"), std::string(4096, 'x'));
  const OpenFailure cases[] = {
      {"missing folder", Path("no/such/folder/x.db3").string(),
       "DISQLite3IniFileDb Error 14: unable to open database file"},
      {"not a database", Path("text.db3").string(),
       "DISQLite3IniFileDb Error 26: \"" + Path("text.db3").string() +
           "\" is not a settings file: file is not a database"},
  };
  for (const auto& c : cases) {
    try {
      TDISQLite3MemIniFile ini(c.name);
      ADD_FAILURE() << c.what << ": opened";
    } catch (const EDISQLite3IniFileDb& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
  }
  // An empty name is refused with a std::logic_error and not with one of the numbered messages
  // above.
  EXPECT_THROW(TDISQLite3MemIniFile(""), std::logic_error);
}

// Any other SQLite file is refused by name and left as it was, byte for
// byte; only a new or empty file gets the settings tables.
TEST_F(DISQLite3MemIniFileTest, AForeignDatabaseIsRefusedAndLeftAsItWas) {
  // In the second and third cases Sections has the columns it needs, so the check gets past it and
  // the reason names Keys.
  const struct {
    const char* what;
    const char* sql;
    const char* why;
  } cases[] = {
      {"other tables", "CREATE TABLE Patients(Name TEXT);INSERT INTO Patients VALUES('Smith');",
       "it has no table \"Sections\""},
      {"a clashing Keys table",
       "CREATE TABLE Sections(SectionID INTEGER PRIMARY KEY,SectionName TEXT);"
       "CREATE TABLE Keys(KeyID INTEGER PRIMARY KEY,Name TEXT);",
       "its table \"Keys\" has no column \"SectionID\""},
      {"a view for a table",
       "CREATE TABLE Sections(SectionID INTEGER PRIMARY KEY,SectionName TEXT);"
       "CREATE TABLE T(KeyID,SectionID,KeyName,KeyValue);CREATE VIEW Keys AS SELECT * FROM T;",
       "\"Keys\" is not a table"},
  };
  for (const auto& c : cases) {
    // Each case needs a file of its own, or its CREATE statements would meet the tables of the
    // case before.
    std::filesystem::remove(Db());
    Exec(c.sql);
    ExpectRefused(c.what, c.why);
  }
  // An empty file is a new one.
  std::filesystem::remove(Db());
  // SQLite takes a file of no bytes as an empty database, so this must not be refused as foreign.
  WriteFile(Db(), "");
  TDISQLite3MemIniFile ini(Db().string());
  ini.WriteString("S", "k", "v");
  EXPECT_EQ(Query(Db(), "SELECT count(*) FROM sqlite_master WHERE type='trigger';"),
            (std::vector<std::string>{"3"}));
}

// A settings file of the program's own that gained a trigger or a view, or
// whose trigger was changed, is refused and left as it was: their statements
// would run on the program's writes.
TEST_F(DISQLite3MemIniFileTest, ASettingsFileWithTriggersOrViewsOfItsOwnIsRefused) {
  // Each sql is run on a proper settings file, so the reason can only come from the object it adds
  // or changes. The third case keeps the name k and changes only the body, so a check by name
  // alone would miss it.
  const struct {
    const char* what;
    const char* sql;
    const char* why;
  } cases[] = {
      {"a trigger that never ends",
       "CREATE TRIGGER spin AFTER INSERT ON Keys BEGIN SELECT count(*) FROM (WITH RECURSIVE "
       "r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r) SELECT n FROM r); END;",
       "it has a trigger \"spin\" of its own"},
      {"a trigger that wipes every value",
       "CREATE TRIGGER wipe AFTER UPDATE ON Keys BEGIN UPDATE Keys SET KeyValue='WIPED'; END;",
       "it has a trigger \"wipe\" of its own"},
      {"the program's trigger changed",
       "DROP TRIGGER k;CREATE TRIGGER k AFTER DELETE ON Keys BEGIN DELETE FROM Sections; END;",
       "it has a trigger \"k\" of its own"},
      {"a view", "CREATE VIEW Everything AS SELECT * FROM Keys;", "it has a view \"Everything\" of its own"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Db());
    {
      TDISQLite3MemIniFile ini(Db().string());
      ini.WriteString("S", "k", "v");
    }
    // Run after the ini object is gone, because the check is made when a file is opened.
    Exec(c.sql);
    ExpectRefused(c.what, c.why);
  }
  // The program's own, written in another case and spacing, still open.
  std::filesystem::remove(Db());
  { TDISQLite3MemIniFile ini(Db().string()); }
  // The name is in capitals and the body has extra blanks and line breaks, so a plain comparison
  // with the stored text would wrongly refuse it.
  Exec("DROP TRIGGER sd;CREATE TRIGGER SD AFTER DELETE ON Sections\n BEGIN   DELETE FROM Keys WHERE "
       "SectionID=old.SectionID;\nEND;");
  TDISQLite3MemIniFile ini(Db().string());
  ini.WriteString("S", "k", "v");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
}

// Set aside under a name no file has, untouched, and refused, saying so; the
// next open makes a new one.
TEST_F(DISQLite3MemIniFileTest, ADamagedFileIsSetAsideNotUsed) {
  const std::string md5 = MD5Hex(MakeDamagedFile());
  // Takes the first name the damaged file would be given, so the next one, ending in -2, has to be
  // used.
  WriteFile(Path("settings.db3.damaged"), "an earlier one");
  try {
    TDISQLite3MemIniFile ini(Db().string());
    ADD_FAILURE() << "opened";
  } catch (const EDISQLite3IniFileDb& e) {
    EXPECT_EQ(e.Code(), SQLITE_CORRUPT);
    const std::string what = e.what();
    // rfind from position 0 finds the text only at the very start. It stops before the cell
    // number, so the test does not depend on which cell SQLite names first.
    EXPECT_EQ(what.rfind("DISQLite3IniFileDb Error 11: The settings file \"" + Db().string() +
                             "\" is damaged (On tree page 5 cell ",
                         0),
              0u)
        << what;
    EXPECT_NE(what.find("); it was set aside as \"" + Path("settings.db3.damaged-2").string() +
                        "\", and a new one is made at the next start"),
              std::string::npos)
        << what;
  }
  // The same sum as before the open shows that the file was moved as it was, not repaired or
  // rewritten.
  EXPECT_EQ(MD5Hex(ReadFile(Path("settings.db3.damaged-2"))), md5);
  EXPECT_EQ(ReadFile(Path("settings.db3.damaged")), "an earlier one");
  EXPECT_FALSE(std::filesystem::exists(Db()));
  TDISQLite3MemIniFile fresh(Db().string());
  // k1 was in the damaged file; the default shows that nothing was carried over into the new one.
  EXPECT_EQ(fresh.ReadString("S", "k1", "none"), "none");
}

// On a read-only mount the damaged file cannot be renamed: it is refused and
// left where and as it was.
TEST_F(DISQLite3MemIniFileTest, ADamagedFileThatCannotBeSetAsideIsLeftAsItWas) {
  const std::string md5 = MD5Hex(MakeDamagedFile());
  const std::string folder = dir_.string();
  // Binding the folder onto itself makes it a mount of its own, which can be made read-only
  // without touching the rest of the disk. Mounting needs privileges, so the test is skipped where
  // it is refused.
  if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
  // Linux ignores the read-only flag on the first bind, so it takes a second call that remounts.
  const bool readOnly = ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  // The outcome is kept and asserted only after the unmount, because an ASSERT here would leave
  // the test with the folder still mounted.
  if (readOnly) {
    try {
      TDISQLite3MemIniFile ini(Db().string());
      ADD_FAILURE() << "opened";
    } catch (const EDISQLite3IniFileDb& e) {
      EXPECT_NE(std::string(e.what()).find("); it could not be set aside (Read-only file system) and is left as it is"),
                std::string::npos)
          << e.what();
    }
  }
  ::umount2(folder.c_str(), MNT_DETACH);
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(MD5Hex(ReadFile(Db())), md5);
  EXPECT_FALSE(std::filesystem::exists(Path("settings.db3.damaged")));
}

TEST_F(DISQLite3MemIniFileTest, FailedWriteReloadsTheCopyFromTheFileAndRaises) {
  TDISQLite3MemIniFile ini(Db().string());
  ini.WriteString("S", "kept", "1");
  // Added after the ini object opened the file, so the check made at opening does not see the
  // trigger. Section S was the first one written, so its SectionID is 1; the key "other" does not
  // meet the trigger's condition and goes in.
  Exec("CREATE TRIGGER refuse BEFORE INSERT ON Keys WHEN new.KeyName='bad' "
       "BEGIN SELECT RAISE(ABORT,'refused'); END;"
       "INSERT INTO Keys(SectionID,KeyName,KeyValue) VALUES(1,'other','2');");
  try {
    ini.WriteString("S", "bad", "x");
    FAIL() << "no error";
  } catch (const EDISQLite3IniFileDb& e) {
    // 19 is SQLITE_CONSTRAINT, and the text is the one the trigger raises.
    EXPECT_EQ(std::string(e.what()), "DISQLite3IniFileDb Error 19: refused");
    EXPECT_EQ(e.Code(), SQLITE_CONSTRAINT);
  }
  // The value that failed must not stay in the copy, or the object would answer with something the
  // file does not hold.
  EXPECT_EQ(ini.ReadString("S", "bad", "none"), "none");
  // Reloaded: what another connection wrote is now in the copy.
  EXPECT_EQ(ini.ReadString("S", "other", ""), "2");
  EXPECT_EQ(ini.ReadString("S", "kept", ""), "1");
}

// Another process holds the file locked past the busy time-out: the write
// fails with SQLite's error, and the reload after it fails too; the copy
// keeps every value it had, and takes the write once the lock is gone.
TEST_F(DISQLite3MemIniFileTest, AWriteThatMeetsALockKeepsTheCopy) {
  TDISQLite3MemIniFile ini(Db().string());
  ini.WriteString("SERVERS\\LAB", "HOSTNAME", "127.0.0.1");
  ini.WriteInteger("SERVERS\\LAB", "PORT", 2575);
  test::TLockedDatabase lock(Db());
  // Without the lock the write would succeed and the checks below would mean nothing.
  ASSERT_TRUE(lock.Locked());
  try {
    ini.WriteString("SERVERS\\LAB", "PATH", "/hl7/");
    ADD_FAILURE() << "no error";
  } catch (const EDISQLite3IniFileDb& e) {
    EXPECT_EQ(e.Code(), SQLITE_BUSY) << e.what();
  }
  // An object that emptied its copy before the reload had succeeded would lose these values here.
  EXPECT_EQ(ini.ReadString("SERVERS\\LAB", "HOSTNAME", ""), "127.0.0.1");
  EXPECT_EQ(ini.ReadInteger("SERVERS\\LAB", "PORT", 0), 2575);
  // The refused value is not in the copy either, so copy and file still agree.
  EXPECT_EQ(ini.ReadString("SERVERS\\LAB", "PATH", "none"), "none");
  lock.Release();
  // The same object is used again: the failed write must not leave it unable to write.
  ini.WriteString("SERVERS\\LAB", "PATH", "/hl7/");
  EXPECT_EQ(ini.ReadString("SERVERS\\LAB", "PATH", ""), "/hl7/");
  EXPECT_EQ(ini.ReadString("SERVERS\\LAB", "HOSTNAME", ""), "127.0.0.1");
}

TEST_F(DISQLite3MemIniFileTest, ImportCopiesEveryKeyInOneGo) {
  TMemIniFile source;
  // The key z has an empty value; it must be copied as a key that exists and not be skipped.
  source.SetText("[A]\nx=1\ny=two words\n[B]\nz=\n");
  TDISQLite3MemIniFile ini(Db().string());
  ini.WriteString("A", "x", "old");
  ini.ImportFrom(source);
  EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
  EXPECT_EQ(ini.ReadString("A", "y", ""), "two words");
  EXPECT_TRUE(ini.ValueExists("B", "z"));
  // Three rows, for x, y and z: the x that was already there was replaced, not doubled.
  EXPECT_EQ(Query(Db(), "SELECT count(*) FROM Keys;"), (std::vector<std::string>{"3"}));
}

TEST_F(DISQLite3MemIniFileTest, FileNamesAreUtf8) {
  // The names hold a two-byte accented letter and a Cyrillic one, so both a one-byte code page and
  // a lost byte would give another path.
  const auto folder = Path("Caf\xC3\xA9 \xD0\x96");
  std::filesystem::create_directory(folder);
  const auto db = folder / "r\xC3\xA9glages.db3";
  {
    TDISQLite3MemIniFile ini(db.string());
    ini.WriteString("S", "k", "v");
  }
  // Looks the file up by the same bytes, so a name changed on its way to SQLite would not be
  // found.
  EXPECT_TRUE(std::filesystem::is_regular_file(db));
  EXPECT_EQ(Query(db, "SELECT KeyValue FROM Keys;"), (std::vector<std::string>{"v"}));
}

enum class Death { Exit, Kill };
// asInteger chooses between WriteInteger and WriteString, so that both ways of writing are tried.
struct DeathCase {
  const char* what;
  Death death;
  bool asInteger;
};

// The child sets a value and dies at once, without closing anything; the
// value must already be in the file.
TEST_F(DISQLite3MemIniFileTest, AValueSetIsKeptWhenTheProcessDiesRightAfter) {
  const DeathCase cases[] = {
      {"_exit after WriteString", Death::Exit, false},
      {"SIGKILL after WriteString", Death::Kill, false},
      {"SIGKILL after WriteInteger", Death::Kill, true},
  };
  int round = 0;
  for (const auto& c : cases) {
    // A new key in each round, k1 to k3, so that a value kept from an earlier round cannot make a
    // later one pass.
    const std::string key = "k" + std::to_string(++round);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Made with new and never deleted, so no destructor can write the value out late.
      TDISQLite3MemIniFile* ini = new TDISQLite3MemIniFile(Db().string());
      if (c.asInteger) ini->WriteInteger("Crash", key, 1234);
      else ini->WriteString("Crash", key, "1234");
      // SIGKILL cannot be caught, so the process gets no chance to clean up.
      if (c.death == Death::Kill) raise(SIGKILL);
      // _exit skips the exit handlers and static destructors, and keeps the child from going on
      // with the parent's tests.
      _exit(0);
    }
    int status = 0;
    // The child must be gone before the file is opened again, or the value might be read too
    // early.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The way the child ended is checked too, so that a child that died earlier for another reason
    // is not taken for the case meant.
    if (c.death == Death::Kill)
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.what;
    else
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
    TDISQLite3MemIniFile ini(Db().string());
    // Read as text in every round: the integer 1234 is stored as "1234" too.
    EXPECT_EQ(ini.ReadString("Crash", key, "lost"), "1234") << c.what;
  }
}

}  // namespace
}  // namespace qv
