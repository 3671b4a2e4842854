// The in-memory ini file: its text format, lookups and the safe save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "framework/mem_ini_file.h"
#include "settings_test_support.h"

namespace qv {
namespace {

using SafeMemIniFile = test::TempFolderTest;

// A key before the first section is dropped, and a line is split at its first equals sign, so the
// value may hold more of them. Of a repeated key the first one counts: lookups and key lists
// ignore the later "name" line, though it survives in the text.
TEST(MemIniFile, ReadsTheIniTextFormat) {
  TMemIniFile ini;
  ini.SetText(
      "orphan=ignored\r\n"
      "; comment\r\n"
      "[ General ]\r\n"
      "  Name = Value with = sign  \r\n"
      "loose line\r\n"
      "\r\n"
      "Empty=\r\n"
      "name=second of a repeated key\r\n"
      "[Other]\n"
      "x=1");
  std::vector<std::string> list;
  ini.ReadSections(list);
  EXPECT_EQ(list, (std::vector<std::string>{"General", "Other"}));
  // Section and key lookups ignore case.
  EXPECT_EQ(ini.ReadString("general", "NAME", "?"), "Value with = sign");
  // A key with nothing after the equals sign exists and reads as empty, so the default is not
  // used.
  EXPECT_EQ(ini.ReadString("General", "Empty", "?"), "");
  EXPECT_EQ(ini.ReadString("General", "loose line", "?"), "?");
  EXPECT_EQ(ini.ReadString("General", "orphan", "?"), "?");
  EXPECT_EQ(ini.ReadInteger("Other", "x", 0), 1);
  ini.ReadSection("General", list);
  EXPECT_EQ(list, (std::vector<std::string>{"Name", "Empty"}));
  ini.ReadSectionValues("General", list);
  EXPECT_EQ(list, (std::vector<std::string>{"Name=Value with = sign", "Empty="}));
  // Lines that are no key are written back as they were.
  EXPECT_EQ(ini.GetText(),
            "[General]\nName=Value with = sign\nloose line\nEmpty=\n"
            "name=second of a repeated key\n\n[Other]\nx=1\n\n");
}

// Bytes that are not valid UTF-8 are read as Windows-1252, where E9 is an accented e and 80 the
// euro sign. Text that is already UTF-8 stays as it is, and a leading byte order mark must not
// hide the first section.
TEST(MemIniFile, OldCodePageTextBecomesUtf8) {
  TMemIniFile ini;
  ini.SetText("[S]\nname=Caf\xE9 \x80\n");
  EXPECT_EQ(ini.ReadString("S", "name", ""), "Caf\xC3\xA9 \xE2\x82\xAC");
  ini.SetText("\xEF\xBB\xBF[S]\nname=\xD0\x96\n");
  EXPECT_EQ(ini.ReadString("S", "name", ""), "\xD0\x96");
}

TEST(MemIniFile, WritesDeletesAndKeepsOrder) {
  TMemIniFile ini;
  ini.WriteString("B", "k1", "1");
  ini.WriteString("A", "k", "x");
  ini.WriteString("b", "K2", "2");
  // Writing to an existing key changes its value in place. The key keeps its position and first
  // spelling, so the list shows "k1=changed" and not "K1".
  ini.WriteString("B", "K1", "changed");
  std::vector<std::string> list;
  ini.ReadSectionValues("B", list);
  EXPECT_EQ(list, (std::vector<std::string>{"k1=changed", "K2=2"}));
  ini.DeleteKey("B", "K1");
  EXPECT_EQ(ini.ReadString("B", "k2", ""), "2");
  EXPECT_FALSE(ini.ValueExists("B", "k1"));
  ini.DeleteKey("B", "k2");
  // A section without keys no longer exists for SectionExists, yet ReadSections still lists it.
  // Only EraseSection takes the name away, as it does for A.
  EXPECT_FALSE(ini.SectionExists("B"));
  ini.EraseSection("a");
  ini.ReadSections(list);
  EXPECT_EQ(list, (std::vector<std::string>{"B"}));
}

TEST_F(SafeMemIniFile, SafeSaveWritesTheFileAndReadsItBack) {
  const auto file = Path("shared.srv");
  {
    TSafeMemIniFile ini(file.string());
    ini.WriteString("SERVERS\\A", "Host", "a.example");
    ini.WriteFloat("DEFAULTS", "Ratio", 0.25);
    // Writes stay in memory until UpdateFile, so nothing may be on disk yet.
    EXPECT_FALSE(std::filesystem::exists(file));
    ini.UpdateFile();
  }
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  // A second object has no memory of the writes, so what it reads must have come from the file.
  TSafeMemIniFile again(file.string());
  EXPECT_EQ(again.ReadString("servers\\a", "host", ""), "a.example");
  EXPECT_EQ(again.ReadFloat("DEFAULTS", "Ratio", 0), 0.25);
}

// Under umask 000 the saved file is 0600, and one left 0666 by an earlier
// save becomes 0600 too.
TEST_F(SafeMemIniFile, TheSavedFileIsTheOwnersAloneWhateverTheUmask) {
  const auto file = Path("QvADLEdit.srv");
  // With an empty umask the mode seen below comes from the save alone. The umask belongs to the
  // whole process, so the old one is put back at the end.
  const mode_t old = ::umask(0);
  // The second pass starts with the file that the first pass left at 0666.
  for (const char* step : {"new", "left 0666"}) {
    SCOPED_TRACE(step);
    TSafeMemIniFile ini(file.string());
    ini.WriteString("SERVERS\\LAB", "HOSTNAME", "127.0.0.1");
    ini.UpdateFile();
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask strips the file type bits that stat returns along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod(file.c_str(), 0666);
  }
  ::umask(old);
}

// A save whose last step fails.
class TFailingRename : public TSafeMemIniFile {
 public:
  using TSafeMemIniFile::TSafeMemIniFile;

 protected:
  // Returns the error without touching either file, so the save has written its temporary file but
  // not replaced the real one. The code's value is EACCES, which the test expects at the end of
  // the message.
  std::error_code ReplaceFile(const std::filesystem::path&, const std::filesystem::path&) override {
    return std::make_error_code(std::errc::permission_denied);
  }
};

TEST_F(SafeMemIniFile, FailedRenameKeepsTheOldFile) {
  const auto file = Path("shared.srv");
  WriteFile(file, "[S]\nk=old\n");
  TFailingRename ini(file.string());
  ini.WriteString("S", "k", "new");
  try {
    ini.UpdateFile();
    FAIL() << "no error";
  } catch (const ESafeIniFileException_RenameFailed& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to rename temporary ini \"" + file.string() +
                                         ".tmp\" file to real ini file " + file.string() +
                                         " - ini file update failed. errno=" +
                                         std::to_string(EACCES));
  }
  EXPECT_EQ(ReadFile(file), "[S]\nk=old\n");
  // The failed save does not undo the change in memory; only the file still has the old value.
  EXPECT_EQ(ini.ReadString("S", "k", ""), "new");
  // The temporary file does not outlive the failed save.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(SafeMemIniFile, UnwritableTemporaryFileFailsAndKeepsTheOldFile) {
  const auto file = Path("shared.srv");
  WriteFile(file, "[S]\nk=old\n");
  // A directory in the way makes the open fail even for root, which permission bits would not
  // stop.
  std::filesystem::create_directory(file.string() + ".tmp");  // cannot be opened for writing
  TSafeMemIniFile ini(file.string());
  ini.WriteString("S", "k", "new");
  EXPECT_THROW(ini.UpdateFile(), ESafeIniFileException);
  EXPECT_EQ(ReadFile(file), "[S]\nk=old\n");
}

}  // namespace
}  // namespace qv
