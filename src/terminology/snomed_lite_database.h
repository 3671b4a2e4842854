// The local terminology database behind GetSnomedLiteManager(): its file,
// its build from ZSN files and its pooled search connections.
//
//   auto m = MakeRef<TSnomedLiteManager>(config);   // a test's own settings
//   m->BuildFromFolder("/data/snomed/");
//   m->IsReady(false);
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "config/framework_config.h"
#include "framework/fixed_pool_mgr.h"
#include "framework/sql_query.h"
#include "terminology/snomed_lite_manager.h"

namespace qv {

// The database file's name in the table folder.
inline constexpr const char* kSnomedDatabaseFile = "QVSNOMED.db3";

// The database's user_version once a build has numbered the concepts in
// Content order (0 after any other import).
inline constexpr int kSnomedKeysInContentOrder = 1;

// What the database keeps of a ZSN segment, as views into it or into the
// parser's values.
struct TZSNLine {
  std::string_view conceptId, topLevel, ctv3, snomedId, segment;
  std::vector<std::string_view> descriptions, ancestors;
};

// Reads a plain ZSN segment as its segment class reads it, without a parser:
// ZSN-1, ZSN-3, the descriptions (ZSN-5), the CTV3 and SNOMED codes (the
// first two of ZSN-11 when they name that system) and the ancestors
// (ZSN-14). False for a segment the parser must read (escapes, the null
// value, subcomponents, components outside ZSN-11, a repeated ZSN-1 or
// ZSN-3, an empty last repetition or component, a trailing field separator).
bool ReadPlainZSNLine(std::string_view segment, TZSNLine& line);
// The ZSN segments of a file's text when every one of them reads plainly:
// a plain header ("MSH|^~\&", at most MSH-17), then ZSN segments alone,
// ended by CR or LF, the text UTF-8 without NULs. False for any other file.
bool ReadPlainZSNFile(std::string_view text, std::vector<std::string_view>& segments);
// The same, each segment read into the first count of lines, which keeps
// its room, and its lines theirs, for the next file.
bool ReadPlainZSNFile(std::string_view text, std::vector<TZSNLine>& lines, size_t& count);

// One pooled connection, opened on first use at the manager's file and
// opened again when the manager has moved to another file.
class TSQLiteDBConnection : public TPooledItem {
 public:
  using TPooledItem::TPooledItem;
  ~TSQLiteDBConnection() override;
  // Raises ESQLiteError when the file cannot be opened read-write.
  sqlite3* Connection(const std::filesystem::path& file);
  // A query on this connection, prepared at its first use and kept while
  // the connection stays open, so that a search does not prepare its text
  // again each time. Close it after the run: a query left open holds a read
  // lock.
  TebSQLQuery& Query(const std::vector<std::string>& sql);
  // The database's user_version as this connection last read it; -1 before.
  int UserVersion = -1;

 private:
  void Forget();

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::map<std::vector<std::string>, std::unique_ptr<TebSQLQuery>> queries_;
};

class TSnomedLiteManager : public TSnomedLiteManagerBase {
 public:
  // Without a configuration the process's is used.
  explicit TSnomedLiteManager(Ref<IFrameworkConfig> config = {});
  ~TSnomedLiteManager() override;

  void EnsureOpen() override;
  bool IsReady(bool amt) override;
  sqlite3* AcquireConnection(TPooledItem*& item) override;
  Ref<ISnomedLiteProcessor> CreateProcessor() override;
  void ImportMessage(THL7MsgTranslator& translator) override;
  void Close() override;
  void ReleaseConnection(TPooledItem* item) override;

  // The file opened, empty before the first open.
  std::filesystem::path FileName();
  // How old a readiness answer may be before it is asked again.
  std::chrono::steady_clock::duration ReadinessWindow = std::chrono::minutes(2);
  // Readiness checks that did not answer from the kept answer.
  int32_t ReadinessSearches() const { return readinessSearches_; }

 protected:
  void DoBuild(const std::string& folder) override;

 private:
  Ref<IFrameworkConfig> Config();
  // What a build has gathered in memory before it writes its tables.
  struct TBuild;
  void Create(const std::filesystem::path& file);
  void OrderKeys(TBuild& build);
  // The rows of the segments next gives, until it answers false; with a
  // build the concepts are gathered there instead of put into their tables.
  void ImportRows(const std::function<bool(TZSNLine&)>& next, TBuild* build);
  // The ZSN segments of a parsed message, one a call.
  static std::function<bool(TZSNLine&)> ParsedLines(THL7MsgTranslator& translator);

  Ref<IFrameworkConfig> config_;
  std::recursive_mutex lock_;
  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  bool open_ = false;
  TSemaphoreQueue pool_;
  bool readinessKnown_ = false;
  bool lastReady_ = false;
  std::chrono::steady_clock::time_point lastCheck_;
  std::atomic<int32_t> readinessSearches_{0};
};

}  // namespace qv
