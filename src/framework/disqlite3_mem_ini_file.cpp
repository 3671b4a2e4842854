#include "framework/disqlite3_mem_ini_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <span>

#include "platform/text_case.h"
#include "util/safe_file_writer.h"

namespace qv {

namespace {

// Run when a connection opens.
constexpr const char* kPragmas[] = {
    "PRAGMA synchronous=off;",
    "PRAGMA legacy_file_format=off;",
};

// The settings objects, in this order: the two tables first, made only in a
// new or empty file. Each with the type and name of what it makes.
struct TSchemaObject {
  const char* type;
  const char* name;
  const char* sql;
};
constexpr TSchemaObject kSchema[] = {
    {"table", "Sections",
     "CREATE TABLE IF NOT EXISTS Sections(SectionID INTEGER PRIMARY KEY,SectionName TEXT UNIQUE "
     "COLLATE NoCase);"},
    {"table", "Keys",
     "CREATE TABLE IF NOT EXISTS Keys(KeyID INTEGER PRIMARY KEY,SectionID INTEGER,KeyName TEXT "
     "COLLATE NoCase,KeyValue TEXT,UNIQUE(SectionID,KeyName));"},
    {"index", "iKeySectionID", "CREATE INDEX IF NOT EXISTS iKeySectionID ON Keys (SectionID);"},
    {"trigger", "sd",
     "CREATE TRIGGER IF NOT EXISTS sd AFTER DELETE ON Sections BEGIN DELETE FROM Keys WHERE "
     "SectionID=old.SectionID;END;"},
    {"trigger", "su",
     "CREATE TRIGGER IF NOT EXISTS su AFTER UPDATE ON Sections BEGIN UPDATE Keys SET "
     "SectionID=new.SectionID WHERE SectionID=old.SectionID;END;"},
    {"trigger", "k",
     "CREATE TRIGGER IF NOT EXISTS k AFTER DELETE ON Keys WHEN NOT EXISTS (SELECT 0 FROM Keys "
     "WHERE SectionID=old.SectionID)BEGIN DELETE FROM Sections WHERE SectionID = "
     "OLD.SectionID;END;"},
};

// The columns the statements below use, by table.
struct TSchemaTable {
  const char* name;
  std::vector<const char*> columns;
};
const TSchemaTable kTables[] = {
    {"Sections", {"SectionID", "SectionName"}},
    {"Keys", {"KeyID", "SectionID", "KeyName", "KeyValue"}},
};

constexpr const char* kStatements[] = {
    "SELECT SectionID FROM Sections WHERE SectionName=?;",
    "INSERT INTO Sections(SectionName)VALUES(?);",
    "SELECT KeyID FROM Keys WHERE SectionID=? AND KeyName=?;",
    "INSERT INTO Keys(SectionID,KeyName,KeyValue)VALUES(?,?,?);",
    "UPDATE Keys SET KeyValue=? WHERE KeyID=?;",
    "DELETE FROM Keys WHERE SectionID=(SELECT SectionID FROM Sections WHERE SectionName=?)AND "
    "KeyName =?",
    "DELETE FROM Sections WHERE SectionName=?;",
    "SELECT SectionName FROM Sections;",
    "SELECT KeyName FROM Keys NATURAL JOIN Sections WHERE SectionName=?;",
    "SELECT KeyValue FROM Keys NATURAL JOIN Sections WHERE SectionName=? AND KeyName=?;",
    "BEGIN TRANSACTION;",
    "COMMIT TRANSACTION;",
};

// Another program instance writing the same file holds its lock briefly;
// wait for it rather than fail the setting.
constexpr int kBusyTimeoutMs = 5000;

std::string FormatError(int code, const std::string& message) {
  char head[64];
  std::snprintf(head, sizeof head, "DISQLite3IniFileDb Error %d: ", code);
  return head + message;
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  return t ? std::string(reinterpret_cast<const char*>(t),
                         static_cast<size_t>(sqlite3_column_bytes(s, col)))
           : std::string();
}

// Renames a damaged file to a name no file has ("<name>.damaged", then
// "<name>.damaged-2", ...), never over another; the new name, or nothing
// with the reason.
std::optional<std::string> SetAside(const std::string& fileName, std::string& error) {
  for (int n = 1; n <= 100; ++n) {
    const std::string aside = fileName + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (::renameat2(AT_FDCWD, fileName.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno != EEXIST) {
      error = std::strerror(errno);
      return std::nullopt;
    }
  }
  error = "too many damaged files beside it";
  return std::nullopt;
}

}  // namespace

EDISQLite3IniFileDb::EDISQLite3IniFileDb(int code, const std::string& message)
    : std::runtime_error(FormatError(code, message)), code_(code) {}

// One use of a prepared statement: bound values are cleared and the
// statement reset when the use ends, whatever happened.
class TDISQLite3IniDatabase::Use {
 public:
  Use(TDISQLite3IniDatabase& db, Stmt which) : db_(db), s_(db.Prepare(which)) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use& Text(int i, const std::string& v) {
    db_.Check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Use& Int(int i, int64_t v) {
    db_.Check(sqlite3_bind_int64(s_, i, v));
    return *this;
  }
  // True while a row is there.
  bool Step() { return db_.Check(sqlite3_step(s_)) == SQLITE_ROW; }
  sqlite3_stmt* get() const { return s_; }

 private:
  TDISQLite3IniDatabase& db_;
  sqlite3_stmt* s_;
};

TDISQLite3IniDatabase::TDISQLite3IniDatabase(const std::string& fileName) {
  // The settings hold passwords: the file is its owner's alone, made so
  // before SQLite creates it (its journals take the file's mode).
  if (!fileName.empty() && fileName[0] != ':' && fileName.rfind("file:", 0) != 0) {
    const int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      NarrowToOwner(fd);
      ::close(fd);
    }
  }
  int rc = sqlite3_open_v2(fileName.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw EDISQLite3IniFileDb(rc, message);
  }
  try {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    OpenSchema(fileName);
  } catch (const TDamaged& damaged) {
    sqlite3_close(db_);
    db_ = nullptr;
    std::string message = "The settings file \"" + fileName + "\" is damaged (" + damaged.why + "); ";
    std::string error;
    if (const std::optional<std::string> aside = SetAside(fileName, error))
      message += "it was set aside as \"" + *aside + "\", and a new one is made at the next start";
    else
      message += "it could not be set aside (" + error + ") and is left as it is";
    throw EDISQLite3IniFileDb(SQLITE_CORRUPT, message);
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

// The names of the file's own objects (SQLite's internal ones left out);
// a file that is no database fails here, before anything is written.
std::vector<std::pair<std::string, std::string>> TDISQLite3IniDatabase::ObjectNames() {
  std::vector<std::pair<std::string, std::string>> names;
  sqlite3_stmt* s = nullptr;
  Check(sqlite3_prepare_v2(db_, "SELECT type,name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\';", -1,
                           &s, nullptr));
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(s, sqlite3_finalize);
  while (Check(sqlite3_step(s)) == SQLITE_ROW) names.emplace_back(ColumnText(s, 0), ColumnText(s, 1));
  return names;
}

// Why the file cannot hold the settings; empty when its tables have every
// column the statements use.
std::string TDISQLite3IniDatabase::SchemaClash(const std::vector<std::pair<std::string, std::string>>& names) {
  for (const TSchemaTable& table : kTables) {
    const auto named = std::find_if(names.begin(), names.end(), [&](const auto& n) { return SameText(n.second, table.name); });
    if (named == names.end()) return std::string("it has no table \"") + table.name + "\"";
    if (named->first != "table") return std::string("\"") + table.name + "\" is not a table";
    std::vector<std::string> columns;
    sqlite3_stmt* s = nullptr;
    Check(sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info(?);", -1, &s, nullptr));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(s, sqlite3_finalize);
    Check(sqlite3_bind_text(s, 1, table.name, -1, SQLITE_STATIC));
    while (Check(sqlite3_step(s)) == SQLITE_ROW) columns.push_back(ColumnText(s, 0));
    for (const char* column : table.columns)
      if (std::none_of(columns.begin(), columns.end(), [&](const std::string& c) { return SameText(c, column); }))
        return std::string("its table \"") + table.name + "\" has no column \"" + column + "\"";
  }
  return {};
}

// What SQLite's quick check finds wrong with the file; empty when it is sound.
std::string TDISQLite3IniDatabase::Damage() {
  // The first few problems are enough to name; a row may hold many lines.
  constexpr int kNamed = 3;
  std::string found;
  int named = 0;
  sqlite3_stmt* s = nullptr;
  Check(sqlite3_prepare_v2(db_, "PRAGMA quick_check(3);", -1, &s, nullptr));
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(s, sqlite3_finalize);
  while (Check(sqlite3_step(s)) == SQLITE_ROW) {
    const std::string row = ColumnText(s, 0);
    for (size_t b = 0; b < row.size() && named < kNamed;) {
      size_t e = row.find('\n', b);
      if (e == std::string::npos) e = row.size();
      const std::string line = row.substr(b, e - b);
      b = e + 1;
      if (line.empty() || line == "ok" || line.rfind("***", 0) == 0) continue;
      if (!found.empty()) found += "; ";
      found += line;
      ++named;
    }
  }
  return found;
}

// Why the file holds more than the settings schema: a trigger or view runs
// on the program's own statements, so only the program's triggers, as it
// makes them, may be there.
std::string TDISQLite3IniDatabase::ForeignObject() {
  // Compared without case and white space (the program's statements hold
  // no quoted text) and without the "IF NOT EXISTS" SQLite drops.
  const auto normal = [](const std::string& sql) {
    std::string out;
    for (char c : AsciiLower(sql))
      if (static_cast<unsigned char>(c) > ' ') out += c;
    while (!out.empty() && out.back() == ';') out.pop_back();
    const std::string made = "ifnotexists";
    if (const size_t at = out.find(made); at != std::string::npos) out.erase(at, made.size());
    return out;
  };
  sqlite3_stmt* s = nullptr;
  Check(sqlite3_prepare_v2(db_, "SELECT type,name,sql FROM sqlite_master WHERE type IN ('trigger','view');", -1, &s,
                           nullptr));
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(s, sqlite3_finalize);
  while (Check(sqlite3_step(s)) == SQLITE_ROW) {
    const std::string type = ColumnText(s, 0), name = ColumnText(s, 1), sql = normal(ColumnText(s, 2));
    const bool ours = std::any_of(std::begin(kSchema), std::end(kSchema), [&](const TSchemaObject& o) {
      return type == o.type && SameText(name, o.name) && sql == normal(o.sql);
    });
    if (!ours) return "it has a " + type + " \"" + name + "\" of its own";
  }
  return {};
}

void TDISQLite3IniDatabase::OpenSchema(const std::string& fileName) {
  const auto refuse = [&](int code, const std::string& why) {
    throw EDISQLite3IniFileDb(code, "\"" + fileName + "\" is not a settings file: " + why);
  };
  std::vector<std::pair<std::string, std::string>> names;
  try {
    for (const char* sql : kPragmas) Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
    names = ObjectNames();
    // Checked before anything is written: SQLite reports damage only where
    // a statement happens to read it, and a damaged file loses what is
    // written to it.
    if (!names.empty()) {
      const std::string damage = Damage();
      if (!damage.empty()) throw TDamaged{damage};
    }
  } catch (const EDISQLite3IniFileDb& e) {
    // No database, or a damaged one; a busy or locked file is only that.
    if (e.Code() == SQLITE_CORRUPT) throw TDamaged{sqlite3_errstr(e.Code())};
    if (e.Code() != SQLITE_NOTADB) throw;
    refuse(e.Code(), sqlite3_errstr(e.Code()));
  }
  if (names.empty()) {
    // A new or empty file: the objects are made together, and a second
    // program making them at the same moment finds them made.
    Check(sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr));
    try {
      if (ObjectNames().empty())
        for (const TSchemaObject& object : kSchema) Check(sqlite3_exec(db_, object.sql, nullptr, nullptr, nullptr));
      Check(sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr));
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
      throw;
    }
    names = ObjectNames();
  }
  std::string clash = SchemaClash(names);
  if (clash.empty()) clash = ForeignObject();
  if (!clash.empty()) refuse(SQLITE_NOTADB, clash);
  // A settings file of ours that lacks its index or a trigger gets it, as
  // it always did; a file that has them is not written, and their
  // statements are not run (each is parsed anew at every start).
  for (const TSchemaObject& object : std::span(kSchema).subspan(2)) {
    const bool made = std::any_of(names.begin(), names.end(), [&](const auto& n) {
      return n.first == object.type && SameText(n.second, object.name);
    });
    if (!made) Check(sqlite3_exec(db_, object.sql, nullptr, nullptr, nullptr));
  }
}

TDISQLite3IniDatabase::~TDISQLite3IniDatabase() {
  for (sqlite3_stmt* s : stmts_) sqlite3_finalize(s);
  sqlite3_close(db_);
}

int TDISQLite3IniDatabase::Check(int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
    throw EDISQLite3IniFileDb(rc, sqlite3_errmsg(db_));
  return rc;
}

sqlite3_stmt* TDISQLite3IniDatabase::Prepare(Stmt which) {
  if (!stmts_[which]) Check(sqlite3_prepare_v2(db_, kStatements[which], -1, &stmts_[which], nullptr));
  return stmts_[which];
}

std::vector<std::string> TDISQLite3IniDatabase::ListSections() {
  std::vector<std::string> r;
  Use q(*this, kListSections);
  while (q.Step()) r.push_back(ColumnText(q.get(), 0));
  return r;
}

std::vector<std::string> TDISQLite3IniDatabase::ListKeys(const std::string& section) {
  std::vector<std::string> r;
  Use q(*this, kListKeys);
  q.Text(1, section);
  while (q.Step()) r.push_back(ColumnText(q.get(), 0));
  return r;
}

std::string TDISQLite3IniDatabase::ReadValue(const std::string& section, const std::string& key) {
  Use q(*this, kReadValue);
  q.Text(1, section).Text(2, key);
  return q.Step() ? ColumnText(q.get(), 0) : std::string();
}

int64_t TDISQLite3IniDatabase::SectionIdFor(const std::string& section) {
  {
    Use find(*this, kFindSection);
    find.Text(1, section);
    if (find.Step()) return sqlite3_column_int64(find.get(), 0);
  }
  Use add(*this, kAddSection);
  add.Text(1, section).Step();
  return sqlite3_last_insert_rowid(db_);
}

template <class BindValue>
void TDISQLite3IniDatabase::Write(const std::string& section, const std::string& key,
                                  BindValue bindValue) {
  const int64_t sectionId = SectionIdFor(section);
  int64_t keyId = 0;
  bool found;
  {
    Use find(*this, kFindKey);
    find.Int(1, sectionId).Text(2, key);
    found = find.Step();
    if (found) keyId = sqlite3_column_int64(find.get(), 0);
  }
  if (!found) {
    Use add(*this, kAddKey);
    add.Int(1, sectionId).Text(2, key);
    bindValue(add, 3);
    add.Step();
  } else {
    Use change(*this, kChangeKey);
    bindValue(change, 1);
    change.Int(2, keyId).Step();
  }
}

void TDISQLite3IniDatabase::WriteValue(const std::string& section, const std::string& key,
                                       const std::string& value) {
  Write(section, key, [&](Use& u, int i) { u.Text(i, value); });
}

void TDISQLite3IniDatabase::WriteValue(const std::string& section, const std::string& key,
                                       int32_t value) {
  Write(section, key, [&](Use& u, int i) { u.Int(i, value); });
}

void TDISQLite3IniDatabase::DeleteKey(const std::string& section, const std::string& key) {
  Use q(*this, kDeleteKey);
  q.Text(1, section).Text(2, key).Step();
}

void TDISQLite3IniDatabase::DeleteSection(const std::string& section) {
  Use q(*this, kDeleteSection);
  q.Text(1, section).Step();
}

void TDISQLite3IniDatabase::BeginTransaction() {
  if (depth_ == 0) Use(*this, kBegin).Step();
  ++depth_;
}

void TDISQLite3IniDatabase::CommitTransaction() {
  if (depth_ == 0) return;
  // A failure that rolled the transaction back already leaves nothing to
  // commit.
  if (depth_ == 1 && !sqlite3_get_autocommit(db_)) {
    depth_ = 0;
    Use(*this, kCommit).Step();
    return;
  }
  --depth_;
}

void TDISQLite3IniDatabase::Exclusive(const std::function<void()>& work) {
  if (depth_ > 0) {  // inside a transaction of our own already
    work();
    return;
  }
  Check(sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr));
  ++depth_;
  try {
    work();
  } catch (...) {
    depth_ = 0;
    sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    throw;
  }
  depth_ = 0;
  Check(sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr));
}

namespace {
const std::string& NonEmpty(const std::string& fileName) {
  if (fileName.empty()) throw std::logic_error("Assertion failure: empty settings file name");
  return fileName;
}
}  // namespace

TDISQLite3MemIniFile::TDISQLite3MemIniFile(const std::string& fileName)
    : TCustomIniFile(NonEmpty(fileName)),
      db_(std::make_unique<TDISQLite3IniDatabase>(fileName)) {
  Load();
}

void TDISQLite3MemIniFile::Load() {
  // Read whole before the copy changes: a load that fails leaves it as it was.
  std::vector<std::array<std::string, 3>> values;
  // One read transaction for the whole load, rather than one per statement.
  db_->BeginTransaction();
  try {
    for (const std::string& section : db_->ListSections())
      for (const std::string& key : db_->ListKeys(section)) values.push_back({section, key, db_->ReadValue(section, key)});
  } catch (...) {
    db_->CommitTransaction();
    throw;
  }
  db_->CommitTransaction();
  mem_.Clear();
  for (const auto& [section, key, value] : values) mem_.WriteString(section, key, value);
}

template <class Change>
void TDISQLite3MemIniFile::Guarded(Change change) {
  try {
    change();
  } catch (...) {
    // The write's error is the one raised; a file still locked keeps the
    // copy as it was.
    try {
      Load();
    } catch (...) {
    }
    throw;
  }
}

std::string TDISQLite3MemIniFile::ReadString(const std::string& section, const std::string& key,
                                             const std::string& def) {
  return mem_.ReadString(section, key, def);
}

int32_t TDISQLite3MemIniFile::ReadInteger(const std::string& section, const std::string& key,
                                          int32_t def) {
  return mem_.ReadInteger(section, key, def);
}

void TDISQLite3MemIniFile::WriteString(const std::string& section, const std::string& key,
                                       const std::string& value) {
  Guarded([&] {
    db_->WriteValue(section, key, value);
    mem_.WriteString(section, key, value);
  });
}

void TDISQLite3MemIniFile::WriteInteger(const std::string& section, const std::string& key,
                                        int32_t value) {
  Guarded([&] {
    db_->WriteValue(section, key, value);
    mem_.WriteInteger(section, key, value);
  });
}

int32_t TDISQLite3MemIniFile::ExchangeInteger(const std::string& section, const std::string& key, int32_t def,
                                              const std::function<int32_t(int32_t)>& next) {
  int32_t value = def, stored = def;
  Guarded([&] {
    db_->Exclusive([&] {
      TMemIniFile fresh("");
      fresh.WriteString(section, key, db_->ReadValue(section, key));
      value = fresh.ReadInteger(section, key, def);
      stored = next(value);
      db_->WriteValue(section, key, stored);
    });
    mem_.WriteInteger(section, key, stored);
  });
  return value;
}

void TDISQLite3MemIniFile::ReadSection(const std::string& section, std::vector<std::string>& keys) {
  mem_.ReadSection(section, keys);
}

void TDISQLite3MemIniFile::ReadSections(std::vector<std::string>& sections) {
  mem_.ReadSections(sections);
}

void TDISQLite3MemIniFile::ReadSectionValues(const std::string& section,
                                             std::vector<std::string>& lines) {
  mem_.ReadSectionValues(section, lines);
}

void TDISQLite3MemIniFile::EraseSection(const std::string& section) {
  Guarded([&] {
    db_->DeleteSection(section);
    mem_.EraseSection(section);
  });
}

void TDISQLite3MemIniFile::DeleteKey(const std::string& section, const std::string& key) {
  Guarded([&] {
    db_->DeleteKey(section, key);
    mem_.DeleteKey(section, key);
  });
}

void TDISQLite3MemIniFile::ImportFrom(TCustomIniFile& source) {
  db_->BeginTransaction();
  try {
    std::vector<std::string> sections, keys;
    source.ReadSections(sections);
    for (const std::string& section : sections) {
      source.ReadSection(section, keys);
      for (const std::string& key : keys)
        db_->WriteValue(section, key, source.ReadString(section, key, ""));
    }
  } catch (...) {
    db_->CommitTransaction();
    Load();
    throw;
  }
  db_->CommitTransaction();
  Load();
}

}  // namespace qv
