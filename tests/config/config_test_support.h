// A framework of its own over a settings store in a fresh folder, so that a
// test sees an empty store; everything but the store comes from the process
// framework.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "config/framework_config.h"
#include "framework/framework.h"
#include "framework/ini_store.h"
#include "framework/mobile_shared_store.h"
#include "framework/registrar.h"

namespace qv::test {

// The process framework is fetched once, when the object is built, and kept, so forwarded calls go
// to the framework that was current then. The setters for mode, country, permission names and tag
// text do nothing, so a test cannot change process-wide settings through them.
class TTestFramework : public TebInterfacedObject, public IFramework {
 public:
  // The folder becomes the main directory of the store and the user name picks the per-user
  // database. With "alice" the user rows land in alice.db3 beside the global QvADLEdit.db3, so two
  // frameworks over one folder with different users share the global rows and keep their own user
  // rows.
  TTestFramework(const std::filesystem::path& dir, const std::string& user) : dir_(dir), process_(GetFramework()) {
    TebSettingsLocation l;
    l.mainDirectory = dir;
    l.programFileName = "QvADLEdit";
    l.userName = user;
    store_ = MakeRef<TebIniStore>(l);
  }

  // While set, asking for a storage fails as a broken store would.
  std::atomic<bool> failStorage{false};

  Ref<IebFileFinder> GetFileFinder() override { return process_->GetFileFinder(); }
  std::string GetMode() override { return process_->GetMode(); }
  Ref<IebPopup> GetPopup() override { return process_->GetPopup(); }
  Ref<IebResource> GetResource() override { return process_->GetResource(); }
  // The tests' own framework keeps the PGP login, which asks nobody: the
  // process framework's choice by the default server is tested on its own.
  Ref<IebLogin> GetLogin() override {
    return As<IebLogin>(Registrar().GetRegisteredObject("IebLogin", "PGP", true));
  }
  Ref<IStatusManager> GetStatusManager() override { return process_->GetStatusManager(); }
  Ref<IebStore> GetStore() override { return store_; }
  // The flag is read on each call, so a test can break and mend the storage while its config
  // objects live on. The store itself, its form storage and its sync interface do not look at the
  // flag.
  Ref<IebGlobalStorage> GetGlobalStorage() override {
    if (failStorage) throw std::runtime_error("store broken");
    return store_->GetGlobalStorage();
  }
  Ref<iebUserStorage> GetUserStorage() override {
    if (failStorage) throw std::runtime_error("store broken");
    return store_->GetUserStorage();
  }
  // Sync is another interface of the same store object, so it works on the rows the storages above
  // read and write.
  Ref<ISync> GetSync() override { return As<ISync>(store_); }
  Ref<IebFormStorage> GetFormStorage() override { return store_->GetFormStorage(); }
  void SetMode(std::string_view mode) override {}
  std::string GetCountry() override { return process_->GetCountry(); }
  void SetCountry(std::string_view country) override {}
  Ref<IebLog> GetLog() override { return process_->GetLog(); }
  void LogSecurity(std::string_view text) override { process_->LogSecurity(text); }
  Ref<IEditConfig> GetEditConfig() override { return process_->GetEditConfig(); }
  Ref<IProvideHelp> GetHelp() override { return process_->GetHelp(); }
  Ref<IThreadManager> GetThreadManager() override { return process_->GetThreadManager(); }
  std::vector<std::string> GetPermissionNames() override { return process_->GetPermissionNames(); }
  void SetPermissionNames(const std::vector<std::string>& names) override {}
  Ref<IebSharedStorage> GetSharedStorage() override { return process_->GetSharedStorage(); }
  // The trailing slash belongs to the answer: default folders are compared in the tests as this
  // text plus a name, such as dir + "/IMAGES/".
  std::string GetMainDirectory() override { return dir_.string() + "/"; }
  std::string GetProcessID() override { return process_->GetProcessID(); }
  std::string GetTagText() override { return {}; }
  void SetTagText(std::string_view text) override {}
  bool IsClientFramework() override { return true; }
  std::string GetFrameworkName() override { return "test"; }
  TApplicationKind GetApplicationKind() override { return process_->GetApplicationKind(); }
  Ref<IInterface> GetQueuedMessageObserver() override { return {}; }
  Ref<IPostCode> GetPostCode() override { return {}; }
  // Registrations are dropped and the two run methods below call nothing, so start and stop
  // procedures handed to this framework do not run.
  void RegisterStartStop(int32_t, std::string_view, TStartStopProc, TStartStopProc) override {}
  void RunShutdownProcs() override {}
  void RunStartupProcs() override {}

 private:
  std::filesystem::path dir_;
  Ref<IFramework> process_;
  Ref<IebStore> store_;
};

// The same with a shared store of its own in the folder.
class TSharedTestFramework : public TTestFramework {
 public:
  // The base class has already built its settings store from the same three values. The shared
  // store gets a location of its own with equal contents, so both work in the test's folder.
  TSharedTestFramework(const std::filesystem::path& dir, const std::string& user) : TTestFramework(dir, user) {
    TebSettingsLocation l;
    l.mainDirectory = dir;
    l.programFileName = "QvADLEdit";
    l.userName = user;
    shared_ = MakeRef<TMobileSharedStore>(l);
  }
  Ref<IebSharedStorage> GetSharedStorage() override { return shared_; }

 private:
  Ref<IebSharedStorage> shared_;
};

// A fresh folder, a framework over it and a configuration root over that.
class ConfigTest : public ::testing::Test {
 protected:
  // The folder name joins the process id, the suite and the test, as in
  // qv_config_4242_ConfigTest_ImageServerFolders, so tests running at the same time in several
  // processes do not meet. Process ids are reused, so whatever an aborted run left under that name
  // is removed first. The framework must exist before the configuration root that is created over
  // it.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("qv_config_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    framework_ = MakeRef<TTestFramework>(dir_, "alice");
    config_ = CreateFrameworkConfig(framework_);
  }
  // The references go in the reverse order of their making, and the folder last, so that the
  // fixture no longer holds the store when its database files are deleted.
  void TearDown() override {
    config_ = nullptr;
    framework_ = nullptr;
    std::filesystem::remove_all(dir_);
  }

  std::string Global(const std::string& section, const std::string& key, const std::string& def = "<none>") {
    return framework_->GetGlobalStorage()->ReadString(section, key, def);
  }
  // Writes past the config objects, so a test can plant text that their setters would not produce.
  void SetGlobal(const std::string& section, const std::string& key, const std::string& value) {
    framework_->GetGlobalStorage()->WriteString(section, key, value);
  }
  std::string User(const std::string& section, const std::string& key, const std::string& def = "<none>") {
    return framework_->GetUserStorage()->ReadString(section, key, def);
  }
  // The rows of the global database, "section|key|value".
  std::vector<std::string> GlobalRows() { return Rows(dir_ / "QvADLEdit.db3"); }
  // Reads the database file with SQLite directly, not through the store, so it shows what has
  // really reached the disk. Read-only mode does not create a file, so a database that was not yet
  // written gives an empty list, the same as one without keys.
  static std::vector<std::string> Rows(const std::filesystem::path& db) {
    std::vector<std::string> rows;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // SQLite usually hands out a handle even when opening fails, and it has to be closed too;
      // closing a null handle does nothing.
      sqlite3_close(h);
      return rows;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT s.SectionName, k.KeyName, k.KeyValue FROM Sections s JOIN Keys k "
                       "ON k.SectionID = s.SectionID",
                       -1, &s, nullptr);
    // The statement stays null when it cannot be prepared, for instance because the tables do not
    // exist. The loop is then skipped, and finalizing null is harmless.
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < 3; ++c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        // A NULL column gives a null pointer, from which no string may be built, so the word NULL
        // takes its place. A normal row reads like "TICKER|SPEED|7".
        row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
    return rows;
  }

  std::filesystem::path dir_;
  // Held by its concrete type, not as IFramework, so that tests can reach failStorage.
  Ref<TTestFramework> framework_;
  Ref<IFrameworkConfig> config_;
};

}  // namespace qv::test
