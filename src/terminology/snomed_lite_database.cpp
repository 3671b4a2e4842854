#include "terminology/snomed_lite_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <functional>
#include <memory>
#include <charconv>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "config/archetype_config.h"
#include "config/framework_config.h"
#include "framework/file_list.h"
#include "framework/framework.h"
#include "framework/sql_query.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_msg_translator.h"
#include "platform/sys_exceptions.h"
#include "terminology/snomed_lite_processor.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/utf8_text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The tables, in the order they are made. FTS5's ascii tokenizer splits and
// folds case as FTS3's "simple" did.
const char* const kCreateTables[] = {
    "CREATE VIRTUAL TABLE \"CONCEPT_TEXT\" USING FTS5(Content, tokenize = 'ascii')",
    "CREATE TABLE\r\n CONCEPTS (\r\nCONCEPT_KEY INTEGER PRIMARY KEY,\r\nCONCEPTID          BIGINT NOT NULL,\r\n"
    "TOP_LEVEL_CONCEPT  BIGINT,\r\nCTV3 TEXT,\r\nSNOMEDID TEXT,\r\nSEGMENT_STRING TEXT\r\n);\r\n"
    "CREATE INDEX CONCEPTS_IDX ON CONCEPTS (CONCEPTID); ",
    "CREATE TABLE\r\nSM_ANCESTORS (\r\nLEAF_CONCEPT BIGINT,\r\nPARENT_CONCEPT BIGINT\r\n);\r\n"
    "CREATE INDEX CHILDREN_IDX ON SM_ANCESTORS(LEAF_CONCEPT);\r\n"
    "CREATE INDEX PARENT_IDX ON SM_ANCESTORS(PARENT_CONCEPT);",
};

[[noreturn]] void RaiseSQLite(sqlite3* db, int rc) {
  throw ESQLiteError(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

void Check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) RaiseSQLite(db, rc);
}

void Exec(sqlite3* db, const char* sql) { Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

// Opens read-write; with create a missing file is made. A connection used
// only under a lock of its own (shared: false) goes without SQLite's.
sqlite3* OpenFile(const fs::path& file, bool create, bool shared = true) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db,
                           SQLITE_OPEN_READWRITE | (shared ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX) |
                               (create ? SQLITE_OPEN_CREATE : 0),
                           nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 3000);
    // A file that is not a database fails here, not at the first search.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    ESQLiteError e(std::string(sqlite3_errmsg(db)) + ": " + file.string(), rc);
    sqlite3_close_v2(db);
    throw e;
  }
  return db;
}

class TStatement {
 public:
  TStatement(sqlite3* db, const char* sql) : db_(db) { Check(db, sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)); }
  ~TStatement() { sqlite3_finalize(stmt_); }
  // The text is not copied: it must outlive the next Run or Integer.
  TStatement& Text(int i, std::string_view v) {
    // An empty text without storage is still a text, not NULL.
    Check(db_, sqlite3_bind_text(stmt_, i, v.data() ? v.data() : "", static_cast<int>(v.size()), SQLITE_STATIC));
    return *this;
  }
  TStatement& Int(int i, int64_t v) {
    Check(db_, sqlite3_bind_int64(stmt_, i, v));
    return *this;
  }
  void Run() {
    int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    Check(db_, rc);
  }
  // Each row in turn.
  template <class F>
  void Rows(F&& each) {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) each(stmt_);
    sqlite3_reset(stmt_);
    Check(db_, rc);
  }
  // The first column of the first row, when there is one.
  std::optional<int64_t> Integer() {
    int rc = sqlite3_step(stmt_);
    std::optional<int64_t> value;
    if (rc == SQLITE_ROW) value = sqlite3_column_int64(stmt_, 0);
    sqlite3_reset(stmt_);
    Check(db_, rc);
    return value;
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Inserts rows many at a statement: a build's rows cost their values, not a
// statement run each. A text is not copied: it must outlive Finish.
class TBatchInsert {
 public:
  // sql: "INSERT INTO table (columns) VALUES", columns of each row.
  TBatchInsert(sqlite3* db, std::string sql, int columns) : db_(db), sql_(std::move(sql)), columns_(columns) {
    values_.reserve(static_cast<size_t>(columns_) * kRows);
  }
  TBatchInsert& Int(int64_t v) {
    values_.push_back(TValue{v, {}, false});
    return *this;
  }
  TBatchInsert& Text(std::string_view v) {
    values_.push_back(TValue{0, v, true});
    return *this;
  }
  // After the columns of a row.
  void EndRow() {
    if (values_.size() == static_cast<size_t>(columns_) * kRows) Flush();
  }
  void Finish() { Flush(); }

 private:
  static constexpr int kRows = 64;
  struct TValue {
    int64_t number;
    std::string_view text;
    bool isText;
  };
  void Flush() {
    const int rows = static_cast<int>(values_.size()) / columns_;
    if (rows == 0) return;
    std::unique_ptr<TStatement>& statement = rows == kRows ? full_ : rest_;
    if (!statement || rows != preparedRows_[rows == kRows]) {
      std::string sql = sql_;
      for (int r = 0; r < rows; ++r) {
        sql += r ? ",(" : " (";
        for (int c = 0; c < columns_; ++c) sql += c ? ",?" : "?";
        sql += ")";
      }
      statement = std::make_unique<TStatement>(db_, sql.c_str());
      preparedRows_[rows == kRows] = rows;
    }
    for (size_t i = 0; i < values_.size(); ++i) {
      const int at = static_cast<int>(i) + 1;
      if (values_[i].isText)
        statement->Text(at, values_[i].text);
      else
        statement->Int(at, values_[i].number);
    }
    statement->Run();
    values_.clear();
  }

  sqlite3* db_;
  std::string sql_;
  int columns_;
  std::vector<TValue> values_;
  std::unique_ptr<TStatement> full_, rest_;
  int preparedRows_[2] = {0, 0};
};

// ZSN-1 must be a decimal integer; ZSN-3 is 0 when it is not one.
bool ParseInt64(std::string_view text, int64_t& value) {
  if (text.empty() || text.size() > 19) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The values ImportRows reads of the parsed segments, kept for the views.
struct TParsedLine {
  std::string id, topLevel, ctv3, snomedId, segment;
  std::vector<std::string> descriptions, ancestors;
};

// Splits text at sep into views, appended to out; nothing for an empty text.
void SplitInto(std::string_view text, char sep, std::vector<std::string_view>& out) {
  if (text.empty()) return;
  for (size_t start = 0;;) {
    const size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return;
    start = at + 1;
  }
}

// The index-th piece of text split at sep, when there is one; none of an
// empty text.
std::optional<std::string_view> Piece(std::string_view text, char sep, size_t index) {
  if (text.empty()) return std::nullopt;
  size_t start = 0;
  for (; index > 0; --index) {
    start = text.find(sep, start);
    if (start == std::string_view::npos) return std::nullopt;
    ++start;
  }
  return text.substr(start, std::min(text.find(sep, start), text.size()) - start);
}

std::string AlternateCode(const Ref<IZSN>& zsn, int index, const char* system) {
  if (zsn->GetAlternate_CodesCount() <= index) return {};
  Ref<IHL7CE> ce = zsn->GetAlternate_Codes(index);
  return ce && ce->GetNameOfCodingSystem() == system ? ce->GetIdentifier() : std::string();
}

}  // namespace

TSQLiteDBConnection::~TSQLiteDBConnection() { Forget(); }

void TSQLiteDBConnection::Forget() {
  queries_.clear();
  UserVersion = -1;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

sqlite3* TSQLiteDBConnection::Connection(const fs::path& file) {
  if (db_ && file_ == file) return db_;
  Forget();
  db_ = OpenFile(file, false);
  file_ = file;
  return db_;
}

TebSQLQuery& TSQLiteDBConnection::Query(const std::vector<std::string>& sql) {
  Assert(db_ != nullptr, "Database is nil");
  auto found = queries_.find(sql);
  if (found != queries_.end()) return *found->second;
  // Texts differ only by their number of parent IDs: a few at most.
  if (queries_.size() >= 32) queries_.clear();
  auto query = std::make_unique<TebSQLQuery>(this);
  query->SetDatabase(db_);
  query->SetSQL(sql);
  query->Prepare();
  return *queries_.emplace(sql, std::move(query)).first->second;
}

TSnomedLiteManager::TSnomedLiteManager(Ref<IFrameworkConfig> config)
    : config_(std::move(config)), pool_(PooledItemClass<TSQLiteDBConnection>(), 3000, 10) {}

TSnomedLiteManager::~TSnomedLiteManager() {
  pool_.Shutdown();
  if (db_) sqlite3_close_v2(db_);
}

Ref<IFrameworkConfig> TSnomedLiteManager::Config() { return config_ ? config_ : GetFrameworkConfig(); }

fs::path TSnomedLiteManager::FileName() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return file_;
}

void TSnomedLiteManager::EnsureOpen() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  if (open_) return;
  fs::path folder = Config()->GetSnomedConfig()->GetTablePath();
  if (folder.empty() || !fs::is_directory(folder)) folder = fs::path(GetFramework()->GetMainDirectory()) / "SMLOCAL";
  fs::create_directories(folder);
  fs::path file = folder / kSnomedDatabaseFile;
  // Only a missing file is made anew; one that does not open is kept for
  // the user to look at, and the error says why.
  if (fs::exists(file)) {
    db_ = OpenFile(file, false, false);
  } else {
    Create(file);
  }
  file_ = file;
  open_ = true;
}

void TSnomedLiteManager::Create(const fs::path& file) {
  sqlite3* db = OpenFile(file, true, false);
  try {
    Exec(db, "PRAGMA legacy_file_format=OFF;");
    // Pages of 16 KiB, set before the first table: a build of 300,000
    // concepts writes and syncs a quarter of the pages of 4 KiB ones, its
    // b-trees a level shallower.
    Exec(db, "PRAGMA page_size = 16384;");
    // One commit, not one a table.
    Exec(db, "BEGIN");
    for (const char* sql : kCreateTables) Exec(db, sql);
    Exec(db, "COMMIT");
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    std::error_code ec;
    fs::remove(file, ec);
    throw;
  }
  db_ = db;
}

void TSnomedLiteManager::Close() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  if (!open_) return;
  sqlite3_close_v2(db_);
  db_ = nullptr;
  file_.clear();
  open_ = false;
  readinessKnown_ = false;
}

sqlite3* TSnomedLiteManager::AcquireConnection(TPooledItem*& item) {
  EnsureOpen();
  fs::path file = FileName();
  item = pool_.Acquire();
  try {
    return static_cast<TSQLiteDBConnection*>(item)->Connection(file);
  } catch (...) {
    pool_.Release(item);
    item = nullptr;
    throw;
  }
}

void TSnomedLiteManager::ReleaseConnection(TPooledItem* item) {
  if (item) pool_.Release(item);
}

Ref<ISnomedLiteProcessor> TSnomedLiteManager::CreateProcessor() {
  EnsureOpen();
  return MakeRef<TSnomedLiteProcessor>(Ref<ISnomedLiteManager>(this));
}

void TSnomedLiteManager::ImportMessage(THL7MsgTranslator& translator) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  EnsureOpen();
  Exec(db_, "BEGIN DEFERRED TRANSACTION");
  try {
    // New keys no longer follow Content: searches sort again.
    Exec(db_, "PRAGMA user_version = 0");
    ImportRows(ParsedLines(translator), nullptr);
    Exec(db_, "COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

bool ReadPlainZSNLine(std::string_view segment, TZSNLine& line) {
  if (segment.substr(0, 4) != "ZSN|") return false;
  // Escapes, the null value and subcomponents are the parser's to read, and
  // so is an empty last repetition or component, which it prunes.
  for (size_t i = 0; i < segment.size(); ++i) {
    const char c = segment[i];
    if (c == '\\' || c == '"' || c == '&' || c == '\r' || c == '\n') return false;
    if ((c == '^' || c == '~') && (i + 1 == segment.size() || segment[i + 1] == '|' || segment[i + 1] == '~'))
      return false;
  }
  if (segment.back() == '|') return false;
  // The lists keep their room from line to line.
  line.conceptId = line.topLevel = line.ctv3 = line.snomedId = {};
  line.descriptions.clear();
  line.ancestors.clear();
  line.segment = segment;
  std::string_view alternates;
  size_t start = 4;
  for (int field = 1;; ++field) {
    const size_t bar = segment.find('|', start);
    const std::string_view value =
        segment.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    // Components only in the alternate codes, repetitions only in the lists.
    if (field != 11 && value.find('^') != std::string_view::npos) return false;
    if ((field == 1 || field == 3) && value.find('~') != std::string_view::npos) return false;
    if (field == 1) line.conceptId = value;
    if (field == 3) line.topLevel = value;
    if (field == 5) SplitInto(value, '~', line.descriptions);
    if (field == 11) alternates = value;
    if (field == 14) SplitInto(value, '~', line.ancestors);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  // A code: its identifier when its coding system is the one named.
  auto code = [&](size_t index, std::string_view system) {
    const std::optional<std::string_view> ce = Piece(alternates, '~', index);
    const std::optional<std::string_view> name = ce ? Piece(*ce, '^', 2) : std::nullopt;
    return name && *name == system ? *Piece(*ce, '^', 0) : std::string_view();
  };
  line.ctv3 = code(0, "CTV3");
  line.snomedId = code(1, "SNOMED");
  return true;
}

bool ReadPlainZSNFile(std::string_view text, std::vector<TZSNLine>& lines, size_t& count) {
  count = 0;
  // A file the parser reads otherwise: another header or character set,
  // other segments, a byte order mark, NULs, text that is not UTF-8.
  if (text.substr(0, 8) != "MSH|^~\\&" || !IsValidUtf8(text) || text.find('\0') != std::string_view::npos)
    return false;
  bool header = true;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view segment = text.substr(start, end - start);
    // CR, LF or CR LF ends a segment; a blank line is the parser's to judge.
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    if (segment.empty()) return false;
    if (header) {
      header = false;
      // MSH-18 names a character set: from there on the parser decides.
      if (segment.size() < 9 || segment[8] != '|' || std::count(segment.begin(), segment.end(), '|') > 17)
        return false;
      continue;
    }
    if (count == lines.size()) lines.emplace_back();
    if (!ReadPlainZSNLine(segment, lines[count])) return false;
    ++count;
  }
  return true;
}

bool ReadPlainZSNFile(std::string_view text, std::vector<std::string_view>& segments) {
  segments.clear();
  std::vector<TZSNLine> lines;
  size_t count = 0;
  if (!ReadPlainZSNFile(text, lines, count)) return false;
  for (size_t i = 0; i < count; ++i) segments.push_back(lines[i].segment);
  return true;
}

namespace {

// Holds copies of texts for the whole build in large blocks, so that each
// gathered concept costs no allocation of its own.
class TTextStore {
 public:
  std::string_view Keep(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > room_) {
      const size_t size = std::max(text.size(), kBlock);
      blocks_.push_back(std::make_unique<char[]>(size));
      next_ = blocks_.back().get();
      room_ = size;
    }
    std::copy(text.begin(), text.end(), next_);
    const std::string_view kept(next_, text.size());
    next_ += text.size();
    room_ -= text.size();
    return kept;
  }

 private:
  static constexpr size_t kBlock = size_t{1} << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t room_ = 0;
};

// A concept as a build gathered it; its parents are the build's from
// firstParent up to the next concept's.
struct TGatheredConcept {
  int64_t conceptId, topLevel;
  std::string_view ctv3, snomedId, segment, content;
  size_t firstParent;
};

// Sorts in a few parts on threads of their own, then merges them. The
// order must be total (no two elements equal), so that it is the one a
// single sort gives; a part whose thread cannot start is sorted here.
template <class T, class Less>
void ParallelSort(std::vector<T>& items, Less less) {
  constexpr size_t kParts = 4;
  if (items.size() < 65536) return std::sort(items.begin(), items.end(), less);
  auto at = [&](size_t part) { return items.begin() + static_cast<std::ptrdiff_t>(items.size() * part / kParts); };
  auto sortPart = [&](size_t part) { std::sort(at(part), at(part + 1), less); };
  auto mergeParts = [&](size_t first, size_t middle, size_t last) {
    std::inplace_merge(at(first), at(middle), at(last), less);
  };
  {
    std::vector<std::jthread> parts;
    for (size_t part = 1; part < kParts; ++part) {
      try {
        parts.emplace_back(sortPart, part);
      } catch (const std::system_error&) {
        sortPart(part);
      }
    }
    sortPart(0);
  }
  {
    std::optional<std::jthread> upper;
    try {
      upper.emplace(mergeParts, 2, 3, 4);
    } catch (const std::system_error&) {
      mergeParts(2, 3, 4);
    }
    mergeParts(0, 1, 2);
  }
  mergeParts(0, 2, 4);
}

}  // namespace

struct TSnomedLiteManager::TBuild {
  // Whether the database held no concept when the build began.
  bool intoEmpty = false;
  TTextStore texts;
  std::vector<TGatheredConcept> concepts;
  std::vector<std::string_view> parents;
  // The last line of each concept: its place in concepts.
  std::unordered_map<int64_t, size_t> last;

  // Whether each gathered line is its concept's last, the one kept.
  std::vector<bool> Kept() const {
    std::vector<bool> kept(concepts.size(), false);
    for (const auto& [id, at] : last) kept[at] = true;
    return kept;
  }
  // Takes back what a failed file gathered: what was gathered before it.
  void TruncateTo(size_t conceptCount) {
    if (conceptCount >= concepts.size()) return;
    parents.resize(concepts[conceptCount].firstParent);
    concepts.resize(conceptCount);
    last.clear();
    for (size_t i = 0; i < concepts.size(); ++i) last.insert_or_assign(concepts[i].conceptId, i);
  }
};

void TSnomedLiteManager::ImportRows(const std::function<bool(TZSNLine&)>& next, TBuild* build) {
  // A build gathers the concepts apart and puts them into their tables
  // once, in Content order (OrderKeys); an import adds them at once.
  std::optional<TStatement> text, conceptRow, ancestor;
  if (!build) {
    text.emplace(db_, "INSERT INTO \"CONCEPT_TEXT\" (\"Content\") VALUES (?);");
    conceptRow.emplace(db_,
                       "INSERT INTO \"CONCEPTS\" (\"CONCEPT_KEY\", \"CONCEPTID\", \"TOP_LEVEL_CONCEPT\", \"CTV3\", "
                       "\"SNOMEDID\", \"SEGMENT_STRING\") VALUES (?,?,?,?,?,?);");
    ancestor.emplace(db_, "INSERT INTO SM_ANCESTORS (LEAF_CONCEPT, PARENT_CONCEPT) VALUES(?,?)");
  }
  TStatement known(db_, "SELECT CONCEPT_KEY FROM CONCEPTS WHERE CONCEPTID=?");
  TStatement dropText(db_, "DELETE FROM \"CONCEPT_TEXT\" WHERE rowid=?");
  TStatement dropConcept(db_, "DELETE FROM CONCEPTS WHERE CONCEPT_KEY=?");
  TStatement dropAncestors(db_, "DELETE FROM SM_ANCESTORS WHERE LEAF_CONCEPT=?");
  TZSNLine line;
  std::string content;
  std::vector<std::string_view> parents;
  std::unordered_set<std::string_view> seenParents;
  while (next(line)) {
    const std::string_view id = line.conceptId;
    int64_t conceptId = 0, topLevel = 0;
    if (!ParseInt64(id, conceptId))
      ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Concept ID '" + std::string(id) + "' is not an integer");
    if (!ParseInt64(line.topLevel, topLevel)) topLevel = 0;
    // One row per concept: a repeated one replaces the one before, so
    // that a search costs what the distinct concepts cost.
    // A build into a database without concepts finds none stored.
    bool repeated = false;
    if (!build || !build->intoEmpty)
      if (const std::optional<int64_t> earlier = known.Int(1, conceptId).Integer()) {
        dropText.Int(1, *earlier).Run();
        dropConcept.Int(1, *earlier).Run();
        dropAncestors.Int(1, conceptId).Run();
        repeated = true;
      }
    if (build) {
      // The build's own concepts are looked up in memory: an index on a
      // table of them cost more than the rows.
      const auto [earlier, first] = build->last.try_emplace(conceptId, build->concepts.size());
      if (!first) {
        earlier->second = build->concepts.size();
        repeated = true;
      }
    }
    if (repeated)
      GetFramework()->GetLog()->LogMessage(2, "Snomed concept repeated, the later line kept", std::string(id));
    content.clear();
    for (size_t d = 0; d < line.descriptions.size(); ++d) {
      if (d) content += ", ";
      content += line.descriptions[d];
    }
    if (build) {
      TTextStore& keep = build->texts;
      build->concepts.push_back(TGatheredConcept{conceptId, topLevel, keep.Keep(line.ctv3), keep.Keep(line.snomedId),
                                                 keep.Keep(line.segment), keep.Keep(content), build->parents.size()});
    } else {
      text->Text(1, content).Run();
      conceptRow->Int(1, sqlite3_last_insert_rowid(db_));
      conceptRow->Int(2, conceptId).Int(3, topLevel).Text(4, line.ctv3).Text(5, line.snomedId).Text(6, line.segment).Run();
    }
    // A line's repeated parent is kept once; a long list is checked through
    // a set, so a hostile line of very many parents costs no more than its size.
    parents.clear();
    seenParents.clear();
    const bool longList = line.ancestors.size() > 16;
    for (const std::string_view parent : line.ancestors) {
      if (longList ? !seenParents.insert(parent).second
                   : std::find(parents.begin(), parents.end(), parent) != parents.end())
        continue;
      parents.push_back(parent);
      if (build)
        build->parents.push_back(build->texts.Keep(parent));
      else
        ancestor->Text(1, id).Text(2, parent).Run();
    }
  }
}

// The ZSN segments of a parsed message, one at a time.
std::function<bool(TZSNLine&)> TSnomedLiteManager::ParsedLines(THL7MsgTranslator& translator) {
  auto kept = std::make_shared<TParsedLine>();
  return [&translator, kept, i = 0, n = translator.GetSegmentCount()](TZSNLine& line) mutable {
    for (; i < n; ++i) {
      if (translator.GetSegmentName(i) != "ZSN") continue;
      Ref<IZSN> zsn = Supports<IZSN>(translator.GetSegment(i));
      if (!zsn) continue;
      TParsedLine& p = *kept;
      p.id = zsn->GetConceptID();
      p.topLevel = zsn->GetTop_Level_ID();
      p.ctv3 = AlternateCode(zsn, 0, "CTV3");
      p.snomedId = AlternateCode(zsn, 1, "SNOMED");
      p.segment = translator.GetHL7Message()->GetSegmentString(i);
      p.descriptions.clear();
      for (int d = 0, dn = zsn->GetDescriptionsCount(); d < dn; ++d) p.descriptions.push_back(zsn->GetDescriptions(d));
      p.ancestors.clear();
      for (int a = 0, an = zsn->GetAncestorsCount(); a < an; ++a) p.ancestors.push_back(zsn->GetAncestors(a));
      line = TZSNLine{p.id, p.topLevel, p.ctv3, p.snomedId, p.segment, {}, {}};
      line.descriptions.assign(p.descriptions.begin(), p.descriptions.end());
      line.ancestors.assign(p.ancestors.begin(), p.ancestors.end());
      ++i;
      return true;
    }
    return false;
  };
}

namespace {

std::string ReadFileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + path.string() + "\"");
  std::string text;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    text.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  }
  return text;
}

// Every segment of a ZSN file ends with its terminator: a last line without
// one is a file cut short (its last concept ID may be cut too), refused
// before anything of it is read.
void RefuseCutFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (!in || size <= 0) return;
  const std::streamoff tail = std::min<std::streamoff>(size, 4096);
  std::string end(static_cast<size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(end.data(), tail);
  for (auto c = end.rbegin(); in && c != end.rend(); ++c) {
    if (*c == '\r' || *c == '\n') return;
    if (static_cast<unsigned char>(*c) > 32)
      ExceptionFactory().RaiseError<EHL7ParserException>(
          nullptr, "Snomed file \"" + path.string() + "\" is cut: its last line does not end with a segment terminator");
  }
}

}  // namespace

void TSnomedLiteManager::DoBuild(const std::string& folder) {
  TFileList files;
  files.SetDirectory(folder);
  files.SetMask("*.rdt");
  files.ReadFileNames();
  Ref<IStatusManager> status = GetFramework()->GetStatusManager();
  const auto& names = files.Strings();
  THL7ComboBase combo;
  std::lock_guard<std::recursive_mutex> g(lock_);
  EnsureOpen();
  if (!names.empty()) {
    // One transaction for the whole build: the concepts gathered in memory
    // and written once at the end, each table in key order, the indexes
    // made after the rows (the ones a stored concept is found by stay), and
    // a page cache that holds the indexes being made.
    Exec(db_, "PRAGMA cache_size = -65536");
    Exec(db_, "BEGIN IMMEDIATE TRANSACTION");
    try {
      TBuild build;
      {
        TStatement stored(db_, "SELECT EXISTS (SELECT 1 FROM CONCEPTS)");
        build.intoEmpty = stored.Integer().value_or(0) == 0;
      }
      // Without stored concepts no parent is looked up by its child during
      // the build: that index too is made after the rows.
      if (build.intoEmpty) Exec(db_, "DROP INDEX IF EXISTS CHILDREN_IDX");
      Exec(db_, "DROP INDEX IF EXISTS PARENT_IDX");
      // The files read before one that fails stay built; that file is taken
      // back and the files after it are not read.
      std::exception_ptr failed;
      // A plain file's lines as read; the list and its lines keep their
      // room from file to file.
      std::vector<TZSNLine> lines;
      for (size_t i = 0; i < names.size() && !failed; ++i) {
        status->SetText("Snomed File " + names[i] + " - " + std::to_string(i + 1) + " of " +
                        std::to_string(names.size()));
        fs::path path = fs::path(folder) / names[i];
        const size_t gathered = build.concepts.size();
        Exec(db_, "SAVEPOINT BUILD_FILE");
        try {
          combo.Clear();
          RefuseCutFile(path);
          // A plain file (nearly all) is read in place, line by line; any
          // other the parser reads.
          std::string text = ReadFileText(path);
          size_t count = 0;
          if (ReadPlainZSNFile(text, lines, count)) {
            ImportRows(
                [&, at = size_t{0}](TZSNLine& line) mutable {
                  if (at == count) return false;
                  std::swap(line, lines[at++]);
                  return true;
                },
                &build);
          } else {
            text = std::string();
            combo.LoadFromFile(path);
            ImportRows(ParsedLines(combo.GetHL7Decoder()), &build);
          }
          Exec(db_, "RELEASE BUILD_FILE");
          GetFramework()->GetLog()->LogMessage(4, "File processed", path.string());
        } catch (...) {
          failed = std::current_exception();
          build.TruncateTo(gathered);
          Exec(db_, "ROLLBACK TO BUILD_FILE; RELEASE BUILD_FILE");
        }
      }
      OrderKeys(build);
      Exec(db_,
           "CREATE INDEX CONCEPTS_IDX ON CONCEPTS (CONCEPTID);\r\n"
           "CREATE INDEX IF NOT EXISTS CHILDREN_IDX ON SM_ANCESTORS(LEAF_CONCEPT);\r\n"
           "CREATE INDEX PARENT_IDX ON SM_ANCESTORS(PARENT_CONCEPT);");
      Exec(db_, "COMMIT");
      if (failed) {
        Exec(db_, "PRAGMA cache_size = -2000");
        readinessKnown_ = false;
        std::rethrow_exception(failed);
      }
    } catch (...) {
      if (sqlite3_get_autocommit(db_)) throw;  // committed: a file's own error
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_exec(db_, "DROP TABLE IF EXISTS temp.ORDERED_KEYS", nullptr, nullptr, nullptr);
      sqlite3_exec(db_, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
      readinessKnown_ = false;
      throw;
    }
    Exec(db_, "PRAGMA cache_size = -2000");
  }
  status->SetText("Finished building Snomed database");
  readinessKnown_ = false;
}

// Numbers the concepts in Content order, so that a search reads its first
// 150 rows in key order instead of sorting every match: the concepts there
// already are numbered anew, and the gathered ones go into their tables in
// that order, each table appended to in key order. Inside the build's
// transaction.
void TSnomedLiteManager::OrderKeys(TBuild& build) {
  const std::vector<bool> kept = build.Kept();
  // Every text in Content order, ties in key order: the stored ones (keys
  // below the build's) first, then the gathered ones as they were read.
  struct TOrdered {
    // The text's first eight bytes, big-endian: most comparisons end there,
    // without a read of the text.
    uint64_t head;
    std::string_view content;
    int64_t storedKey;
    const TGatheredConcept* gathered;  // null for a stored concept
    size_t place;
  };
  auto ordered = [](std::string_view content, int64_t storedKey, const TGatheredConcept* gathered) {
    uint64_t head = 0;
    for (size_t i = 0; i < 8; ++i)
      head = head << 8 | (i < content.size() ? static_cast<unsigned char>(content[i]) : 0u);
    return TOrdered{head, content, storedKey, gathered, 0};
  };
  std::vector<TOrdered> order;
  order.reserve(build.last.size());
  {
    TStatement stored(db_, "SELECT rowid, Content FROM CONCEPT_TEXT ORDER BY rowid");
    stored.Rows([&](sqlite3_stmt* row) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
      const size_t size = static_cast<size_t>(sqlite3_column_bytes(row, 1));
      order.push_back(ordered(build.texts.Keep(std::string_view(text ? text : "", size)), sqlite3_column_int64(row, 0),
                              nullptr));
    });
  }
  for (size_t i = 0; i < build.concepts.size(); ++i)
    if (kept[i])
      order.push_back(ordered(build.concepts[i].content, 0, &build.concepts[i]));
  // Texts compare as SQLite's BINARY collation does (bytes, then length);
  // equal ones keep the order they were put in.
  for (size_t k = 0; k < order.size(); ++k) order[k].place = k;
  // The texts are sorted on threads of their own while the parents are
  // written: the build waits for the longer of the two, not for both.
  {
    const std::jthread sorting([&order] {
      ParallelSort(order, [](const TOrdered& a, const TOrdered& b) {
        if (a.head != b.head) return a.head < b.head;
        const int by = a.content.compare(b.content);
        return by != 0 ? by < 0 : a.place < b.place;
      });
    });
    // The parents of the concepts kept (each one's last line), in the order
    // they were read.
    {
      TBatchInsert ancestor(db_, "INSERT INTO SM_ANCESTORS (LEAF_CONCEPT, PARENT_CONCEPT) VALUES", 2);
      for (size_t i = 0; i < build.concepts.size(); ++i) {
        const TGatheredConcept& c = build.concepts[i];
        if (!kept[i]) continue;
        const size_t end = i + 1 < build.concepts.size() ? build.concepts[i + 1].firstParent : build.parents.size();
        for (size_t p = c.firstParent; p < end; ++p) {
          // Bound as the column's affinity would store it.
          int64_t parent = 0;
          ancestor.Int(c.conceptId);
          if (ParseInt64(build.parents[p], parent))
            ancestor.Int(parent);
          else
            ancestor.Text(build.parents[p]);
          ancestor.EndRow();
        }
      }
      ancestor.Finish();
    }
  }
  const bool renumber = std::any_of(order.begin(), order.end(), [](const TOrdered& o) { return !o.gathered; });
  if (renumber) {
    Exec(db_, "CREATE TEMP TABLE ORDERED_KEYS (NEW_KEY INTEGER PRIMARY KEY, OLD_KEY INTEGER)");
    {
      TStatement ordered(db_, "INSERT INTO temp.ORDERED_KEYS (NEW_KEY, OLD_KEY) VALUES (?,?)");
      for (size_t k = 0; k < order.size(); ++k)
        if (!order[k].gathered) ordered.Int(1, static_cast<int64_t>(k + 1)).Int(2, order[k].storedKey).Run();
    }
    Exec(db_,
         "CREATE INDEX temp.ORDERED_OLD ON ORDERED_KEYS (OLD_KEY);\r\n"
         "UPDATE CONCEPTS SET CONCEPT_KEY = -(SELECT NEW_KEY FROM ORDERED_KEYS WHERE OLD_KEY = CONCEPTS.CONCEPT_KEY);\r\n"
         "UPDATE CONCEPTS SET CONCEPT_KEY = -CONCEPT_KEY;\r\n"
         "DROP TABLE temp.ORDERED_KEYS;\r\n"
         "DELETE FROM CONCEPT_TEXT;");
  }
  Exec(db_, "DROP INDEX IF EXISTS CONCEPTS_IDX");
  {
    TBatchInsert row(db_,
                     "INSERT INTO CONCEPTS (CONCEPT_KEY, CONCEPTID, TOP_LEVEL_CONCEPT, CTV3, SNOMEDID, SEGMENT_STRING) "
                     "VALUES",
                     6);
    for (size_t k = 0; k < order.size(); ++k)
      if (const TGatheredConcept* c = order[k].gathered) {
        row.Int(static_cast<int64_t>(k + 1)).Int(c->conceptId).Int(c->topLevel);
        row.Text(c->ctv3).Text(c->snomedId).Text(c->segment).EndRow();
      }
    row.Finish();
  }
  {
    // One row a statement: FTS5 tokenizes rows given many at a statement
    // more slowly.
    TStatement text(db_, "INSERT INTO CONCEPT_TEXT (rowid, Content) VALUES (?,?)");
    for (size_t k = 0; k < order.size(); ++k) text.Int(1, static_cast<int64_t>(k + 1)).Text(2, order[k].content).Run();
  }
  // A delete of texts already there leaves every old entry in the index
  // beside its tombstone, and rows added at once leave several segments:
  // one merged segment makes prefix searches several times faster.
  Exec(db_,
       "INSERT INTO CONCEPT_TEXT (CONCEPT_TEXT) VALUES ('optimize');\r\n"
       "PRAGMA user_version = 1;");
}

bool TSnomedLiteManager::IsReady(bool amt) {
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (readinessKnown_ && std::chrono::steady_clock::now() - lastCheck_ < ReadinessWindow) return lastReady_;
  }
  try {
    ++readinessSearches_;
    EnsureOpen();
    Ref<ISnomedLiteProcessor> processor = CreateProcessor();
    std::string result;
    processor->SimpleSearch(amt ? "Australian Concept" : "IHD", "HL7", result, 0);
    bool ready = processor->Count() > 0;
    std::lock_guard<std::recursive_mutex> g(lock_);
    lastReady_ = ready;
    lastCheck_ = std::chrono::steady_clock::now();
    readinessKnown_ = true;
    return ready;
  } catch (const std::exception& e) {
    GetFramework()->GetLog()->LogMessage(2, "Error opening Snomed Database", ExceptionClassName(e) + ":" + e.what());
    return false;
  }
}

}  // namespace qv
