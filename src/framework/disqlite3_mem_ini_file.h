// An ini file kept in a SQLite database (".db3"): every write goes to the
// database at once, every read is answered from an in-memory copy loaded
// when the file is opened.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/mem_ini_file.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

// Any SQLite failure of a settings database:
// "DISQLite3IniFileDb Error %d: %s" with the result code and SQLite's message.
class EDISQLite3IniFileDb : public std::runtime_error {
 public:
  EDISQLite3IniFileDb(int code, const std::string& message);
  int Code() const { return code_; }

 private:
  int code_;
};

// The database layer: one connection, its schema and its prepared statements.
class TDISQLite3IniDatabase {
 public:
  // Opens (creating when missing) the file, named in UTF-8. A new or empty
  // file gets the tables, index and triggers; any other must already have
  // the tables and their columns and no trigger or view but the program's
  // own, or it is refused, naming the file, with nothing written to it. A
  // damaged file (SQLite's quick check) is set aside under a new name and
  // refused, saying so.
  explicit TDISQLite3IniDatabase(const std::string& fileName);
  ~TDISQLite3IniDatabase();
  TDISQLite3IniDatabase(const TDISQLite3IniDatabase&) = delete;
  TDISQLite3IniDatabase& operator=(const TDISQLite3IniDatabase&) = delete;

  std::vector<std::string> ListSections();
  std::vector<std::string> ListKeys(const std::string& section);
  std::string ReadValue(const std::string& section, const std::string& key);
  // Adds or changes one value; the integer form binds the value as an integer.
  void WriteValue(const std::string& section, const std::string& key, const std::string& value);
  void WriteValue(const std::string& section, const std::string& key, int32_t value);
  void DeleteKey(const std::string& section, const std::string& key);
  void DeleteSection(const std::string& section);
  // Transactions nest by depth; only the outermost begins and commits.
  void BeginTransaction();
  void CommitTransaction();
  // Runs the work in a write transaction taken at once (BEGIN IMMEDIATE),
  // committed after it, rolled back when it raises.
  void Exclusive(const std::function<void()>& work);

 private:
  enum Stmt {
    kFindSection, kAddSection, kFindKey, kAddKey, kChangeKey, kDeleteKey, kDeleteSection,
    kListSections, kListKeys, kReadValue, kBegin, kCommit, kStmtCount
  };
  class Use;
  // Raised inside the opening when the file is damaged.
  struct TDamaged {
    std::string why;
  };
  void OpenSchema(const std::string& fileName);
  std::string Damage();
  std::string ForeignObject();
  // (type, name) of each of the file's own objects.
  std::vector<std::pair<std::string, std::string>> ObjectNames();
  std::string SchemaClash(const std::vector<std::pair<std::string, std::string>>& names);
  sqlite3_stmt* Prepare(Stmt which);
  int Check(int rc);
  int64_t SectionIdFor(const std::string& section);
  template <class BindValue>
  void Write(const std::string& section, const std::string& key, BindValue bindValue);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmts_[kStmtCount] = {};
  int32_t depth_ = 0;
};

class TDISQLite3MemIniFile : public TCustomIniFile {
 public:
  explicit TDISQLite3MemIniFile(const std::string& fileName);

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) override;
  void WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) override;
  void WriteInteger(const std::string& section, const std::string& key, int32_t value) override;
  void ReadSection(const std::string& section, std::vector<std::string>& keys) override;
  void ReadSections(std::vector<std::string>& sections) override;
  void ReadSectionValues(const std::string& section, std::vector<std::string>& lines) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& key) override;
  // Every change is already in the file.
  void UpdateFile() override {}
  // The value read from the file itself inside one write transaction.
  int32_t ExchangeInteger(const std::string& section, const std::string& key, int32_t def,
                          const std::function<int32_t(int32_t)>& next) override;

  // Copies every key of another ini file into the database in one
  // transaction; what was written before a failure stays committed.
  void ImportFrom(TCustomIniFile& source);

 private:
  // Reloads the in-memory copy when a change fails, then raises again.
  template <class Change>
  void Guarded(Change change);
  void Load();

  std::unique_ptr<TDISQLite3IniDatabase> db_;
  TMemIniFile mem_;
};

}  // namespace qv
