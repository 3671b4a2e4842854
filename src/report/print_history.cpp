#include "report/print_history.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "framework/sql_query.h"
#include "hl7/hl7_segments.h"
#include "hl7/hl7_validity.h"

namespace qv {

namespace {

// Cut to at most size characters, never inside a UTF-8 sequence.
std::string Fit(const std::string& text, int32_t size) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == static_cast<size_t>(size)) return text.substr(0, i);
    ++chars;
  }
  return text;
}

std::vector<std::string> Values(const TPrintHistoryRecord& r) {
  return {r.Timestamp, r.OBR_ID, r.ReportTitle, r.Releasedate, r.XCNID, r.Patient, r.Confirmed};
}

void Run(sqlite3* db, std::vector<std::string> sql, const std::vector<std::string>& params = {}) {
  TebSQLQuery q;
  q.SetDatabase(db);
  q.SetSQL(std::move(sql));
  q.Prepare();
  for (size_t i = 0; i < params.size(); ++i) q.Param(static_cast<int32_t>(i)).SetAsString(params[i]);
  q.Open();
}

bool HasHistoryTable(sqlite3* db) {
  TebSQLQuery q;
  q.SetDatabase(db);
  q.SetSQL({"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'PrintHistory'"});
  q.Prepare();
  q.Open();
  return !q.Eof() && q.Field(0).GetAsString() != "0";
}

std::string LocalTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &local);
  return buf;
}

}  // namespace

const std::vector<TPrintHistoryField>& PrintHistoryFields() {
  static const std::vector<TPrintHistoryField> fields = {
      {"TIMESTAMP", 24, true}, {"OBR_ID", 100, true}, {"ReportTitle", 60, false}, {"Releasedate", 24, true},
      {"XCNID", 60, true},     {"Patient", 100, false}, {"Confirmed", 1, false}};
  return fields;
}

std::string DoctorKey(IHL7XCN& doctor) {
  const std::string id = doctor.GetIDNumber();
  if (IsProviderNumber(id)) return id;
  return doctor.GetFamilyName() + ":" + doctor.GetGivenName();
}

TPrintHistoryRecord PrintHistoryRecord(IMESSAGE_ORX& report, IHL7XCN& doctor) {
  TPrintHistoryRecord r;
  r.Timestamp = LocalTimestamp();
  if (Ref<IOBR> obr = report.GetOBR()) {
    if (Ref<IHL7EI> filler = obr->GetFiller_Order_No()) r.OBR_ID = filler->GetEntityIdentifier();
    if (Ref<IHL7CE> service = obr->GetUniversal_Service_ID()) r.ReportTitle = service->GetText();
    r.Releasedate = obr->GetResult_Status_Date();
  }
  r.XCNID = DoctorKey(doctor);
  if (Ref<IPID> pid = report.GetPID())
    if (pid->GetPatient_NameCount() > 0)
      if (Ref<IHL7XPN> name = pid->GetPatient_Name(0)) r.Patient = name->GetFamilyName() + ", " + name->GetGivenName();
  return r;
}

TPrintHistory::TPrintHistory(const std::string& fileName) : fileName_(fileName) {
  if (sqlite3_open_v2(fileName.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw ESQLiteError("Cannot open the print history " + fileName + ": " + message, SQLITE_CANTOPEN);
  }
  try {
    // An empty file (a crash before the first write, a file made by hand)
    // holds no table yet: it is made as for a missing file.
    if (!HasHistoryTable(db_)) {
      std::string columns;
      for (const TPrintHistoryField& f : PrintHistoryFields()) {
        if (!columns.empty()) columns += ", ";
        columns += "\"" + f.Name + "\" VARCHAR(" + std::to_string(f.Size) + ")";
        if (f.Required) columns += " NOT NULL CHECK(\"" + f.Name + "\" <> '')";
      }
      Run(db_, {"CREATE TABLE PrintHistory (" + columns + ")"});
    }
    Run(db_, {"CREATE INDEX IF NOT EXISTS PrintHistoryKey ON PrintHistory",
              "(OBR_ID COLLATE NOCASE, ReportTitle COLLATE NOCASE, Releasedate COLLATE NOCASE,",
              " XCNID COLLATE NOCASE, Patient COLLATE NOCASE)"});
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

TPrintHistory::~TPrintHistory() { sqlite3_close(db_); }

void TPrintHistory::Add(const TPrintHistoryRecord& record) {
  std::vector<std::string> values = Values(record);
  const auto& fields = PrintHistoryFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    values[i] = Fit(values[i], fields[i].Size);
    if (fields[i].Required && values[i].empty())
      throw EPrintHistoryError("Field '" + fields[i].Name + "' must have a value");
  }
  Run(db_,
      {"INSERT INTO PrintHistory (TIMESTAMP, OBR_ID, ReportTitle, Releasedate, XCNID, Patient, Confirmed)",
       "VALUES (?, ?, ?, ?, ?, ?, ?)"},
      values);
}

bool TPrintHistory::Locate(const TPrintHistoryRecord& record) {
  const auto& fields = PrintHistoryFields();
  std::vector<std::string> values = Values(record);
  std::vector<std::string> key;
  for (size_t i = 1; i <= 5; ++i) key.push_back(Fit(values[i], fields[i].Size));
  TebSQLQuery q;
  q.SetDatabase(db_);
  q.SetSQL({"SELECT 1 FROM PrintHistory WHERE OBR_ID = ? COLLATE NOCASE AND ReportTitle = ? COLLATE NOCASE",
            "AND Releasedate = ? COLLATE NOCASE AND XCNID = ? COLLATE NOCASE AND Patient = ? COLLATE NOCASE",
            "LIMIT 1"});
  q.Prepare();
  for (size_t i = 0; i < key.size(); ++i) q.Param(static_cast<int32_t>(i)).SetAsString(key[i]);
  return !q.Open();
}

int32_t TPrintHistory::Count() {
  TebSQLQuery q;
  q.SetDatabase(db_);
  q.SetSQL({"SELECT COUNT(*) FROM PrintHistory"});
  q.Prepare();
  q.Open();
  return std::stoi(q.Field(0).GetAsString());
}

std::vector<TPrintHistoryField> TPrintHistory::StoredFields() {
  std::vector<TPrintHistoryField> result;
  TebSQLQuery q;
  q.SetDatabase(db_);
  q.SetSQL({"SELECT name, type, \"notnull\" FROM pragma_table_info('PrintHistory') ORDER BY cid"});
  q.Prepare();
  for (bool eof = q.Open(); !eof; eof = q.Next()) {
    const std::string type = q.Field(1).GetAsString();
    const size_t open = type.find('(');
    const int32_t size = open == std::string::npos ? 0 : std::atoi(type.c_str() + open + 1);
    result.push_back({q.Field(0).GetAsString(), size, q.Field(2).GetAsString() == "1"});
  }
  return result;
}

}  // namespace qv
