// One SQL statement on an SQLite database: the text is prepared once, the
// rows are stepped through and the current row's columns read as text. Values
// go in as bound parameters ("?" or ":name" in the text), never pasted into
// the SQL. A timed open logs a statement slower than 2 seconds through the
// log, and one slower than 4 seconds also as an ".rdt" file in the slow-query
// folder.
//
//   TebSQLQuery q(this);
//   q.SetDatabase(db);
//   q.SetSQL({"SELECT CODE, TERM FROM TERMS WHERE CODE = ?"});
//   q.Prepare();
//   q.Param(0).SetAsString(code);
//   for (bool eof = q.OpenTimed("Terms"); !eof; eof = q.Next()) use(q.Field(1).GetAsString());
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/services.h"
#include "platform/interfaced.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

// An error of SQLite or of the statement ("Empty SQL Statement").
class ESQLiteError : public std::runtime_error {
 public:
  ESQLiteError(const std::string& message, int code) : std::runtime_error(message), Code(code) {}
  int Code;
};

class TebSQLQuery;

class TebField {
 public:
  TebField(TebSQLQuery& query, int32_t index) : query_(query), index_(index) {}
  int32_t Index() const { return index_; }
  // The current row's value as text (empty for NULL).
  std::string GetAsString() const;
  // The same without leading and trailing blanks and control characters.
  std::string GetAsTrimmedString() const;
  // The value without a copy: valid until the query steps or closes.
  std::string_view GetAsView() const;

 private:
  TebSQLQuery& query_;
  int32_t index_;
};

// A value bound to one parameter of the statement at every open.
class TebParam {
 public:
  void SetAsString(std::string_view value) { value_ = std::string(value); }
  void SetAsInteger(int64_t value) { value_ = value; }
  void SetAsFloat(double value) { value_ = value; }
  void Clear() { value_ = std::monostate{}; }
  const std::variant<std::monostate, std::string, int64_t, double>& Value() const { return value_; }

 private:
  std::variant<std::monostate, std::string, int64_t, double> value_;
};

// Where the statements slower than 4 seconds go.
class ISlowQueryLog : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{49E9BE81-C213-433C-9F8A-872B5A3CC573}"};
  virtual void LogSlowQuery(std::string_view caption, const std::vector<std::string>& sql, int64_t elapsedMs) = 0;
  virtual void ReleaseSlowQueryLog() = 0;
};

// The process-wide slow-query log, made on first use.
Ref<ISlowQueryLog> GetSlowQueryLog();

class TebSQLQuery : public TObject {
 public:
  explicit TebSQLQuery(const TObject* owner = nullptr) : owner_(owner) {}
  ~TebSQLQuery() override;

  void SetDatabase(sqlite3* database);
  const std::vector<std::string>& GetSQL() const { return sql_; }
  // A new text drops the prepared statement.
  void SetSQL(std::vector<std::string> lines);

  // "Database is nil" without a database; "Empty SQL Statement" for a text
  // with no statement.
  void Prepare();
  void Unprepare();
  // Runs the statement (again from the first row when it ran before); true
  // when there is no row.
  bool Open();
  // True when the rows are done.
  bool Next();
  // Ends the run before its last row: the statement stays prepared and no
  // longer holds the database's read lock.
  void Close();
  bool Eof() const { return eof_; }
  // Open, timed: a run over 2000 ms is logged at level 1, one over 4000 ms
  // also goes to the slow-query log.
  bool OpenTimed(std::string_view caption);

  int32_t FieldCount() const { return static_cast<int32_t>(fields_.size()); }
  TebField& Field(int32_t index);
  int32_t ParamCount() const { return static_cast<int32_t>(params_.size()); }
  // Parameters count from 0 here ("?1" is Param(0)).
  TebParam& Param(int32_t index);
  // ":name", "@name" or "$name" as written in the text.
  TebParam& ParamByName(std::string_view name);

  // Where timing and logging go; the framework's own when not set.
  std::function<int64_t()> Clock;
  Ref<IebLog> Log;
  Ref<ISlowQueryLog> SlowQueryLog;

 private:
  friend class TebField;
  void Step();
  void Bind();
  [[noreturn]] void Raise(int code);

  const TObject* owner_;
  std::vector<std::string> sql_;
  sqlite3* db_ = nullptr;
  bool eof_ = true;
  bool prepared_ = false;
  sqlite3_stmt* stmt_ = nullptr;
  std::vector<TebParam> params_;
  std::vector<TebField> fields_;
  bool executed_ = false;
  // The database whose count_changes this query has set.
  sqlite3* countChangesOff_ = nullptr;
};

// The slow-query log: each statement an HL7 message "SQL^X01" with one RDT
// segment led by "SLOW_SQL", written to GENERAL/SQL_LOG (default the main
// directory's "LOG/SQL/") as <SERVER/FILE_PREFIX>_<GUID>.rdt.
class TSQLPerformanceLog : public TebInterfacedObject, public ISlowQueryLog {
 public:
  TSQLPerformanceLog();
  void LogSlowQuery(std::string_view caption, const std::vector<std::string>& sql, int64_t elapsedMs) override;
  void ReleaseSlowQueryLog() override;

  const std::string& Folder() const { return folder_; }
  const std::string& DatabaseHost() const { return host_; }
  const std::string& DatabasePath() const { return path_; }
  // The message text LogSlowQuery writes.
  std::string MessageText(std::string_view caption, const std::vector<std::string>& sql, int64_t elapsedMs) const;

 private:
  std::string universalIdType_, namespaceId_, universalId_;
  std::string folder_, host_, path_, prefix_;
};

}  // namespace qv
