// Shared by the settings tests: a fresh folder per test and small file and
// database helpers.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qv::test {

// Gives each test an empty folder under the system's temporary path and removes it afterwards. A
// derived fixture that overrides SetUp or TearDown has to call these versions.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("qv_settings_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
            info->name());
    // The name holds the process id, suite and test, so test processes running side by side keep
    // apart; anything left over under the same name is removed here.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

  static void WriteFile(const std::filesystem::path& p, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the caller goes on. Existing content is replaced.
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The rows of a query on a database file, columns joined by "|".
  static std::vector<std::string> Query(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // SQLite usually hands back a handle even when the open fails, so it is closed on this path
      // too; closing null does nothing.
      sqlite3_close(h);
      ADD_FAILURE() << "cannot open " << db;
      return rows;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
      ADD_FAILURE() << sqlite3_errmsg(h);
    // The statement is null after a failed prepare, and the loop is then skipped.
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        if (c) row += "|";
        const unsigned char* t = sqlite3_column_text(s, c);
        // A database NULL and the text 'NULL' read the same in the result.
        row += t ? reinterpret_cast<const char*>(t) : "NULL";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
    return rows;
  }

  std::filesystem::path dir_;
};

}  // namespace qv::test
