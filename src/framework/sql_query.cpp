/*
 * Runs one SQL statement through SQLite and records the slow ones. Prepare compiles the joined
 * text, Open binds the parameters and steps to the first row, Next steps on, and the fields read
 * straight from the statement the query holds. The flags prepared_, executed_ and eof_ say whether
 * the statement must be compiled, reset or left alone, so every run goes through Prepare first.
 * OpenTimed wraps Open with a clock and hands long runs to the log and to a shared slow-query log,
 * which writes each as an HL7 message in its own file.
 */
#include "framework/sql_query.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

#include "framework/framework.h"
#include "framework/hl7_registrar_link.h"
#include "framework/machine_info.h"
#include "platform/sys_exceptions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Only the difference of two readings means anything; a steady clock keeps it right when the wall
// clock is changed in between.
int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Real line breaks, not blanks, so that a "--" comment in one line ends there and doesn't swallow
// the next.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}

// Without the cast, bytes above 127 (parts of UTF-8 letters) would be negative where char is
// signed and count as blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

// A field value with the HL7 delimiters and line breaks escaped.
std::string HL7Escaped(std::string_view s) {
  std::string out;
  // One pass over the input, so the backslashes an escape adds are not escaped again: "A|B"
  // becomes "A\F\B".
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\E\\"; break;
      case '|': out += "\\F\\"; break;
      case '^': out += "\\S\\"; break;
      case '&': out += "\\T\\"; break;
      case '~': out += "\\R\\"; break;
      case '\r': out += "\\X0D\\"; break;
      case '\n': out += "\\X0A\\"; break;
      default: out += c;
    }
  }
  return out;
}

// Now as HL7 TS to the second, with the local zone: 20240229102030+1000.
std::string NowAsTS() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S%z", &local);
  return text;
}

// Guards SlowLog(), which is touched only while this is held. Both are function statics, made on
// first use, so start-up order doesn't matter.
std::mutex& SlowLogLock() {
  static std::mutex m;
  return m;
}

Ref<ISlowQueryLog>& SlowLog() {
  static Ref<ISlowQueryLog> log;
  return log;
}

}  // namespace

// ---- fields

std::string TebField::GetAsString() const { return std::string(GetAsView()); }

// Text is asked for before the byte count: the first call may convert the value, and the count
// must be that of the converted text. NULL gives a null pointer, hence the empty view.
std::string_view TebField::GetAsView() const {
  if (!query_.stmt_) return {};
  const unsigned char* text = sqlite3_column_text(query_.stmt_, index_);
  const int n = sqlite3_column_bytes(query_.stmt_, index_);
  return text ? std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(n)) : std::string_view();
}

std::string TebField::GetAsTrimmedString() const {
  std::string s = GetAsString();
  size_t b = 0, e = s.size();
  while (b < e && IsBlankOrControl(s[b])) ++b;
  while (e > b && IsBlankOrControl(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// ---- the query

TebSQLQuery::~TebSQLQuery() { Unprepare(); }

void TebSQLQuery::SetDatabase(sqlite3* database) {
  if (database != db_) {
    Unprepare();
    countChangesOff_ = nullptr;
  }
  db_ = database;
}

void TebSQLQuery::SetSQL(std::vector<std::string> lines) {
  sql_ = std::move(lines);
  Unprepare();
}

// The message is the connection's latest error, so call this before any other SQLite call on it.
void TebSQLQuery::Raise(int code) {
  throw ESQLiteError(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code), code);
}

void TebSQLQuery::Prepare() {
  Assert(db_ != nullptr, "Database is nil");
  if (!prepared_) {
    Unprepare();
    const std::string text = Joined(sql_);
    // With no tail pointer asked for, only the first statement of the text is compiled and what
    // follows is ignored.
    const int rc = sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) Raise(rc);
    // Text with only blanks or comments compiles without an error but yields no statement.
    if (!stmt_) throw ESQLiteError("Empty SQL Statement", SQLITE_MISUSE);
    // A new preparation starts with all parameters null, so values are set after Prepare.
    // Reopening a prepared statement keeps them.
    params_.assign(static_cast<size_t>(sqlite3_bind_parameter_count(stmt_)), TebParam{});
    prepared_ = true;
    executed_ = false;
  } else if (executed_) {
    // Binding is refused on a statement that has been stepped and not reset. The result only
    // repeats the last step's error, so it is not checked.
    sqlite3_reset(stmt_);
    executed_ = false;
  }
}

// Parameters and fields stay in their lists; with stmt_ null the fields read as empty.
void TebSQLQuery::Unprepare() {
  prepared_ = false;
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  eof_ = true;
}

void TebSQLQuery::Bind() {
  sqlite3_clear_bindings(stmt_);
  for (size_t i = 0; i < params_.size(); ++i) {
    const int at = static_cast<int>(i) + 1;
    const auto& v = params_[i].Value();
    int rc = SQLITE_OK;
    // SQLITE_TRANSIENT makes SQLite copy the text, so the parameter may change while rows are
    // still being read.
    if (auto* s = std::get_if<std::string>(&v)) rc = sqlite3_bind_text(stmt_, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else if (auto* n = std::get_if<int64_t>(&v)) rc = sqlite3_bind_int64(stmt_, at, *n);
    else if (auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(stmt_, at, *d);
    else rc = sqlite3_bind_null(stmt_, at);
    if (rc != SQLITE_OK) Raise(rc);
  }
}

void TebSQLQuery::Step() {
  int rc = sqlite3_step(stmt_);
  // A busy database gets up to 8 more tries 10 ms apart, about 80 ms of waiting, before the error
  // is raised.
  for (int retry = 0; rc == SQLITE_BUSY && retry < 8; ++retry) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    rc = sqlite3_step(stmt_);
  }
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) Raise(rc);
  eof_ = rc == SQLITE_DONE;
}

bool TebSQLQuery::Open() {
  Prepare();
  // Set before Bind and Step, so that a run which fails there is still reset by the next Prepare.
  executed_ = true;
  Bind();
  const int columns = sqlite3_column_count(stmt_);
  if (static_cast<int>(fields_.size()) != columns) {
    fields_.clear();
    for (int i = 0; i < columns; ++i) fields_.emplace_back(*this, i);
  }
  Step();
  return eof_;
}

bool TebSQLQuery::Next() {
  // Stepping again after SQLITE_DONE would restart the statement at its first row.
  if (!stmt_ || eof_) return eof_ = true;
  Step();
  return eof_;
}

void TebSQLQuery::Close() {
  if (stmt_ && executed_) sqlite3_reset(stmt_);
  executed_ = false;
  eof_ = true;
}

// Times the preparation and the step to the first row, not the later Next calls. 2000 ms is not
// logged, 2001 is; 4000 stays in the log, 4001 also goes to the slow-query log.
bool TebSQLQuery::OpenTimed(std::string_view caption) {
  const auto clock = Clock ? Clock : SteadyMs;
  const int64_t start = clock();
  Prepare();
  // Setting a flag expires every statement prepared on the connection (this
  // one too): once per query and connection, so a kept query stays prepared.
  if (countChangesOff_ != db_) {
    sqlite3_exec(db_, "PRAGMA count_changes = 0", nullptr, nullptr, nullptr);
    countChangesOff_ = db_;
  }
  // Makes the Prepare inside Open reset the statement before binding.
  executed_ = true;
  Open();
  const int64_t elapsed = clock() - start;
  if (elapsed <= 2000) return eof_;
  const std::string owner = owner_ ? owner_->ClassName() : "No Owner";
  Ref<IebLog> log = Log ? Log : GetFramework()->GetLog();
  log->LogStrings(1, " Execution Time(ms): " + std::to_string(clock() - start) + "->" + owner + ":" + std::string(caption),
                  sql_);
  if (elapsed > 4000) (SlowQueryLog ? SlowQueryLog : GetSlowQueryLog())->LogSlowQuery(caption, sql_, elapsed);
  return eof_;
}

TebField& TebSQLQuery::Field(int32_t index) {
  if (index < 0 || index >= FieldCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return fields_[static_cast<size_t>(index)];
}

TebParam& TebSQLQuery::Param(int32_t index) {
  if (index < 0 || index >= ParamCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return params_[static_cast<size_t>(index)];
}

// Prepare also resets a statement that has run, so look parameters up before Open, not between
// rows. SQLite counts from 1: its index 1 is Param(0).
TebParam& TebSQLQuery::ParamByName(std::string_view name) {
  Prepare();
  const int at = sqlite3_bind_parameter_index(stmt_, std::string(name).c_str());
  if (at <= 0) throw std::invalid_argument("Parameter " + std::string(name) + " not found");
  return Param(at - 1);
}

// ---- the slow-query log

TSQLPerformanceLog::TSQLPerformanceLog() {
  // Settings are read once, here; a changed one counts only after ReleaseSlowQueryLog and a new
  // log.
  std::string mainDir = GetFramework()->GetMainDirectory();
  if (!mainDir.empty() && mainDir.back() != '/') mainDir += '/';
  Ref<IHL7RegistrarLink> registrar = GetHL7RegistrarLink();
  namespaceId_ = registrar->GetHomeFacilityNamespaceID();
  universalId_ = registrar->GetHomeFacilityUniversalID();
  universalIdType_ = registrar->GetHomeFacilityUniversalIDType();
  std::string database;
  folder_ = mainDir + "LOG/SQL/";
  if (Ref<IebStore> store = GetFramework()->GetStore()) {
    TebReadLock<IebStore> lock(*store);
    Ref<IebGlobalStorage> global = store->GetGlobalStorage();
    database = global->ReadString("DATABASE", "PATH", "");
    // An empty setting is no folder: the default stands.
    if (std::string set = global->ReadString("GENERAL", "SQL_LOG", ""); !set.empty()) folder_ = set;
    // Stand-in for the configuration's server parameters. The prefix is part
    // of a file name: no folder it names can move the file out of its own.
    prefix_ = SafeFileName(global->ReadString("SERVER", "FILE_PREFIX", ""));
  }
  for (char& c : folder_)
    if (c == '\\') c = '/';
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
  std::filesystem::create_directories(folder_);
  // Split at the first colon only: "srv:c:/d.db" gives host "srv" and path "c:/d.db". Without a
  // colon the whole setting is the host.
  const size_t colon = database.find(':');
  host_ = database.substr(0, colon);
  path_ = colon == std::string::npos ? std::string() : database.substr(colon + 1);
}

std::string TSQLPerformanceLog::MessageText(std::string_view caption, const std::vector<std::string>& sql,
                                            int64_t elapsedMs) const {
  // The header a new message gets from the registrar, written directly: the
  // messaging library sits above this one.
  Ref<IHL7RegistrarLink> registrar = GetHL7RegistrarLink();
  const std::string now = NowAsTS();
  std::string text = "MSH|^~\\&|" + HL7Escaped(registrar->GetApplicationName()) + "|" + HL7Escaped(namespaceId_) +
                     "|||" + now + "||SQL^X01|" + NewGuidText() + "|P|2.3.1^AUS&&ISO^AS4700.2&&L|||||AUS\r";
  text += "RDT|SLOW_SQL|" + now;
  for (std::string_view column : {std::string_view(namespaceId_), std::string_view(universalId_),
                                  std::string_view(universalIdType_)})
    text += "|" + HL7Escaped(column);
  // Line breaks in the SQL are escaped, so the only bare carriage returns are the two segment
  // ends.
  text += "|" + std::to_string(elapsedMs) + "|" + HL7Escaped(caption) + "|" + HL7Escaped(Joined(sql)) + "|" +
          HL7Escaped(host_) + "|" + HL7Escaped(path_) + "\r";
  return text;
}

void TSQLPerformanceLog::LogSlowQuery(std::string_view caption, const std::vector<std::string>& sql,
                                      int64_t elapsedMs) {
  // A GUID per file means no file is shared or appended to.
  StringToFile(folder_ + prefix_ + "_" + NewGuidText() + ".rdt", MessageText(caption, sql, elapsedMs));
}

// Drops the shared reference only; a query holding its own keeps using the old log.
void TSQLPerformanceLog::ReleaseSlowQueryLog() {
  std::lock_guard<std::mutex> g(SlowLogLock());
  SlowLog() = nullptr;
}

Ref<ISlowQueryLog> GetSlowQueryLog() {
  std::lock_guard<std::mutex> g(SlowLogLock());
  // If the constructor throws, nothing is stored and the next call tries again.
  if (!SlowLog()) SlowLog() = MakeRef<TSQLPerformanceLog>();
  return SlowLog();
}

}  // namespace qv
