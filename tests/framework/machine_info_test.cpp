/*
 * Checks what the program learns about its host: the Windows version answers given on this
 * platform, fresh GUID texts, and the temporary and documents folders. The folder tests change
 * environment variables through TEnv guards, which undo the change at the end of their block, so
 * each block sees only its own settings. Environment variables belong to the whole process, so
 * these tests must not run beside threads that read them.
 */
#include "framework/machine_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "framework/framework.h"

namespace qv {
namespace {

// Sets an environment variable for one test and puts the old value back.
class TEnv {
 public:
  // A null value removes the variable for the test. Only the name pointer is kept, so the name
  // must outlive the guard, as a literal does.
  TEnv(const char* name, const char* value) : name_(name) {
    // The old text is copied before the change, because setenv may invalidate the pointer from
    // getenv. The flag tells a variable that was set but empty from one that was not set.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~TEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(MachineInfo, NoWindowsVersionIsKnownHere) {
  EXPECT_EQ(GetWindowsVersion(), 0);
  EXPECT_EQ(WindowsVersionName(false), "Unknown");
  EXPECT_EQ(WindowsVersionName(true), "Unknown");
  EXPECT_FALSE(IsWow64());
  EXPECT_FALSE(IsXPOrLater());
  EXPECT_FALSE(ComputerName().empty());
  EXPECT_LE(ComputerName().size(), 15u);
}

TEST(MachineInfo, GuidTextsAreBareAndFresh) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string g = NewGuidText();
    ASSERT_EQ(g.size(), 36u);
    EXPECT_EQ(g.find_first_of("{}[] "), std::string::npos);
    EXPECT_EQ(g[8], '-');
    // The first digit of the third group is the UUID version, and 4 marks a random one.
    EXPECT_EQ(g[14], '4');
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(MachineInfo, TemporaryFolders) {
  const std::string own = ProgramTempFolder();
  // The slash is added only when the main directory doesn't already end in one.
  EXPECT_EQ(own, GetFramework()->GetMainDirectory() + (GetFramework()->GetMainDirectory().ends_with('/') ? "" : "/") +
                     "Temp");
  EXPECT_TRUE(std::filesystem::is_directory(own));
  {
    // TEMP wins over TMP when both are set. The following blocks remove them in turn until the
    // program's own folder is the answer.
    TEnv temp("TEMP", "/tmp/qv-temp"), tmp("TMP", "/tmp/qv-tmp");
    EXPECT_EQ(SystemTempFolder(), "/tmp/qv-temp");
  }
  {
    TEnv temp("TEMP", nullptr), tmp("TMP", "/tmp/qv-tmp");
    EXPECT_EQ(SystemTempFolder(), "/tmp/qv-tmp");
  }
  {
    TEnv temp("TEMP", nullptr), tmp("TMP", nullptr), tmpdir("TMPDIR", nullptr);
    EXPECT_EQ(SystemTempFolder(), own);
  }
  // The build folder is no removable drive.
  if (!IsRemovableDrive(own)) {
    EXPECT_EQ(GetTempFolder(), own);
  }
  EXPECT_FALSE(IsRemovableDrive("/proc/self/status"));
  EXPECT_FALSE(IsRemovableDrive(""));
}

TEST(MachineInfo, DocumentsFolderIsTheXdgOne) {
  {
    TEnv docs("XDG_DOCUMENTS_DIR", "/home/someone/Papers");
    EXPECT_EQ(UserDocumentsFolder(), "/home/someone/Papers");
  }
  const std::filesystem::path config = std::filesystem::path(testing::TempDir()) / "qv_xdg_config";
  std::filesystem::create_directories(config);
  {
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the lookup reads it.
    std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    // The variable must be unset here, since it would win over the file. HOME is set as well
    // because the file's value begins with $HOME.
    TEnv docs("XDG_DOCUMENTS_DIR", nullptr), home("HOME", "/home/qv"), cfg("XDG_CONFIG_HOME", config.c_str());
    EXPECT_EQ(UserDocumentsFolder(), "/home/qv/Docs");
  }
  std::filesystem::remove_all(config);
  // With neither the variable nor a user-dirs file, the answer falls back to Documents under HOME.
  TEnv docs("XDG_DOCUMENTS_DIR", nullptr), home("HOME", "/home/qv"), cfg("XDG_CONFIG_HOME", "/nonexistent");
  EXPECT_EQ(UserDocumentsFolder(), "/home/qv/Documents");
}

}  // namespace
}  // namespace qv
