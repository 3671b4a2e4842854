/*
 * Runs the safe file writer against real files and judges it by what is left on disk. The fixture
 * gives each test an empty folder, plus helpers that read back the content, the mode, the names in
 * a folder and the count of open descriptors. Most tests follow one path: prepare an old file,
 * write through WriteFileSafely or a TSafeFileWriter, then check the target and look for a
 * leftover temporary. The failure tests also expect an ESafeFileWrite that tells the step reached,
 * with the old text still in place.
 */
#include "util/safe_file_writer.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "util/full_disk_support.h"
#include "util/string_utils.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

class SafeFileWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep apart the folders of tests that run at the same
    // time.
    dir_ = fs::temp_directory_path() /
           ("qv_safe_writer_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a folder of the same name, and its files would
    // upset the checks on Names.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The unnamed stream is destroyed at the end of the statement, so the bytes are flushed and the
  // file is closed before the caller goes on.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Directory order is unspecified, hence the sort. Names with a leading dot are listed too, so a
  // hidden temporary left behind shows up.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Keeps the set-id and sticky bits with the permissions. A file that cannot be examined gives 0,
  // which matches none of the modes expected here.
  static mode_t ModeOf(const fs::path& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  // The descriptor that walks the folder is itself counted, in each call alike, so only the
  // difference between two counts means something.
  static int OpenDescriptors() {
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) n += e.path().filename() != "." ? 1 : 0;
    return n;
  }
  fs::path dir_;
};

TEST_F(SafeFileWriter, ReplacesTheFileAndLeavesNothingElse) {
  const fs::path f = dir_ / "a.txt";
  WriteFileSafely(f, "first");
  EXPECT_EQ(Read(f), "first");
  WriteFileSafely(f, "second, longer");
  EXPECT_EQ(Read(f), "second, longer");
  WriteFileSafely(f, "");
  EXPECT_EQ(Read(f), "");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"a.txt"});
}

TEST_F(SafeFileWriter, KeepsTheOldModeWithoutTouchingTheUmask) {
  const fs::path f = dir_ / "secret.ini";
  // A plain create gives one mode for a given umask, so it could not pass for all three of these.
  for (const mode_t mode : {0600, 0640, 0755}) {
    Write(f, "old");
    ASSERT_EQ(::chmod(f.c_str(), mode), 0);
    // The umask can only be read by setting it, so it is set and put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    WriteFileSafely(f, "new");
    EXPECT_EQ(ModeOf(f), mode) << std::oct << mode;
    EXPECT_EQ(Read(f), "new");
    // Returns the mask in force after the write, which must be the one read before it.
    const mode_t after = ::umask(mask);
    EXPECT_EQ(after, mask);
  }
  // A new file gets what a plain create gives; a mode asked for wins.
  const mode_t mask = ::umask(027);
  WriteFileSafely(dir_ / "new.txt", "x");
  // 0666 without the bits of 027 leaves 0640.
  EXPECT_EQ(ModeOf(dir_ / "new.txt"), 0640u);
  ::umask(mask);
  TSafeWriteOptions o;
  o.mode = 0700;
  WriteFileSafely(dir_ / "f", "x", o);
  EXPECT_EQ(ModeOf(dir_ / "f"), 0700u);
}

TEST_F(SafeFileWriter, WritesThroughASymbolicLinkToItsTarget) {
  fs::create_directories(dir_ / "real");
  const fs::path target = dir_ / "real" / "data.xml";
  Write(target, "old");
  ::chmod(target.c_str(), 0600);
  // Link texts are relative to the link's own folder. The write goes through two links: link2.xml
  // to link.xml to real/data.xml.
  fs::create_symlink("real/data.xml", dir_ / "link.xml");
  fs::create_symlink("link.xml", dir_ / "link2.xml");
  WriteFileSafely(dir_ / "link2.xml", "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.xml"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link2.xml"));
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(ModeOf(target), 0600u);
  // The temporary must not stay beside the target either, not only beside the link.
  EXPECT_EQ(Names(dir_ / "real"), std::vector<std::string>{"data.xml"});
  // A dangling link gets its target made.
  fs::create_symlink("real/later.xml", dir_ / "dangling.xml");
  WriteFileSafely(dir_ / "dangling.xml", "made");
  EXPECT_EQ(Read(dir_ / "real" / "later.xml"), "made");
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.xml"));
}

TEST_F(SafeFileWriter, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
  const fs::path victim = dir_ / "victim";
  Write(victim, "precious");
  const fs::path f = dir_ / "a.xml";
  Write(f, "old");
  fs::create_symlink(victim, dir_ / "a.~xml");
  TSafeWriteOptions o;
  o.temporaryName = "a.~xml";
  WriteFileSafely(f, "new", o);
  // Opening the temporary's name through the link would have overwritten this file.
  EXPECT_EQ(Read(victim), "precious");
  EXPECT_EQ(Read(f), "new");
  // The planted link is gone as well: its name was freed for the temporary, which then became
  // a.xml.
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"a.xml", "victim"}));
  // A folder at the name is not taken away: the write fails, the file stays.
  fs::create_directory(dir_ / "a.~xml");
  EXPECT_THROW(WriteFileSafely(f, "newer", o), ESafeFileWrite);
  EXPECT_EQ(Read(f), "new");
}

TEST_F(SafeFileWriter, UniqueTemporaryNamesAreHiddenAndNew) {
  const fs::path f = dir_ / "a.txt";
  TSafeFileWriter one(f), two(f);
  // Both writers are alive on one target, so a shared name would let one spoil the other's text.
  EXPECT_NE(one.TemporaryName(), two.TemporaryName());
  // A rename replaces a file in one step only within one file system, hence the target's own
  // folder.
  EXPECT_EQ(one.TemporaryName().parent_path(), dir_);
  EXPECT_EQ(one.TemporaryName().filename().string().rfind(".a.txt.", 0), 0u);
  EXPECT_FALSE(fs::is_symlink(one.TemporaryName()));
}

TEST_F(SafeFileWriter, FailuresRemoveTheTemporaryAndLeakNoDescriptor) {
  const fs::path f = dir_ / "a.txt";
  Write(f, "old");
  const int before = OpenDescriptors();
  struct Case {
    const char* what;
    TSafeWriteStep step;
    std::function<void()> run;
  } cases[] = {
      {"no folder", TSafeWriteStep::swCreate, [&] { WriteFileSafely(dir_ / "none" / "x", "x"); }},
      {"rename refused", TSafeWriteStep::swReplace,
       [&] {
         TSafeWriteOptions o;
         // Refuses the replace step without touching a file, so the failure comes after the text
         // was written and does not depend on the user's rights.
         o.replace = [](const fs::path&, const fs::path&) { return std::make_error_code(std::errc::permission_denied); };
         WriteFileSafely(f, "new", o);
       }},
      {"a folder in the way", TSafeWriteStep::swReplace,
       [&] {
         // A file cannot be renamed over a folder. This folder outlives its case, which is why
         // d.txt is in the final list.
         fs::create_directories(dir_ / "d.txt" / "inside");
         WriteFileSafely(dir_ / "d.txt", "new");
       }},
      {"abandoned", TSafeWriteStep::swWrite,
       [&] {
         // The throw below destroys the writer with half its text written, and that alone must
         // remove the temporary.
         TSafeFileWriter w(f);
         w.Write("half");
         throw ESafeFileWrite(TSafeWriteStep::swWrite, EIO, f, w.TemporaryName(), "gave up on \"a.txt\"");
       }},
  };
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const ESafeFileWrite& e) {
      EXPECT_EQ(e.Step(), c.step) << c.what;
      EXPECT_NE(std::string(e.what()).find("\""), std::string::npos) << c.what;
    }
    EXPECT_EQ(Read(f), "old") << c.what;
    EXPECT_EQ(OpenDescriptors(), before) << c.what;
  }
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"a.txt", "d.txt"}));
}

TEST_F(SafeFileWriter, AFullDiskLeavesTheOldFileAndNoTemporary) {
  test::TFullDisk disk(dir_ / "full");
  RecordProperty("full_disk", disk.IsTmpfs() ? "tmpfs" : "file size limit");
  const fs::path f = disk.Folder() / "data.xml";
  Write(f, "old");
  disk.Fill();
  for (const std::string temp : {"", "data.~xml"}) {
    TSafeWriteOptions o;
    o.temporaryName = temp;
    try {
      WriteFileSafely(f, std::string(200000, 'n'), o);
      ADD_FAILURE() << "no error";
    } catch (const ESafeFileWrite& e) {
      // The error must come from writing the text, not from creating the temporary or replacing
      // the target.
      EXPECT_EQ(e.Step(), TSafeWriteStep::swWrite);
      EXPECT_EQ(e.Target(), f);
      EXPECT_NE(std::string(e.what()).find(f.string()), std::string::npos) << e.what();
    }
  }
  disk.Release();
  EXPECT_EQ(Read(f), "old");
  std::vector<std::string> names = Names(disk.Folder());
  // The disk's own filler file is no concern of the writer; the line does nothing when there is
  // none.
  names.erase(std::remove(names.begin(), names.end(), "filler"), names.end());
  EXPECT_EQ(names, std::vector<std::string>{"data.xml"});
  // StringToFile is the same writer.
  disk.Fill();
  EXPECT_THROW(StringToFile(f.string(), std::string(200000, 'n')), std::runtime_error);
  disk.Release();
  EXPECT_EQ(Read(f), "old");
}

}  // namespace
}  // namespace qv
