// The print history: one record for every copy of a result printed for a
// doctor, so that a copy is not printed twice. The records live in an SQLite
// file; a missing file is created with its seven fields.
//
//   TPrintHistory h("/data/PrintHistory.cds");
//   h.Add(PrintHistoryRecord(*orx, doctor));
//   if (h.Locate(PrintHistoryRecord(*orx, other))) ...
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "hl7/hl7_msg_intf.h"

struct sqlite3;

namespace qv {

// One record; Confirmed is never written by the system.
struct TPrintHistoryRecord {
  std::string Timestamp;    // "yyyymmddhhnnss", local time
  std::string OBR_ID;       // OBR-3's entity identifier
  std::string ReportTitle;  // OBR-4's text
  std::string Releasedate;  // OBR-22 as sent
  std::string XCNID;        // the doctor key
  std::string Patient;      // "family, given" of the first PID-5
  std::string Confirmed;
};

// A field of the table: its name, size in characters and whether it must
// have a value.
struct TPrintHistoryField {
  std::string Name;
  int32_t Size;
  bool Required;
};

// The seven fields in their order.
const std::vector<TPrintHistoryField>& PrintHistoryFields();

// A record the table refuses (a required field left empty).
class EPrintHistoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The provider number when the ID passes as one; else "family:given", so
// two doctors of one name share a key.
std::string DoctorKey(IHL7XCN& doctor);

// The record of the report's current order group and patient for the doctor,
// stamped with the local time now.
TPrintHistoryRecord PrintHistoryRecord(IMESSAGE_ORX& report, IHL7XCN& doctor);

class TPrintHistory {
 public:
  // Opens the file, creating it with the seven fields when it is missing.
  explicit TPrintHistory(const std::string& fileName);
  ~TPrintHistory();
  TPrintHistory(const TPrintHistory&) = delete;
  TPrintHistory& operator=(const TPrintHistory&) = delete;

  // Stores the record at once; texts longer than their field are cut to it.
  void Add(const TPrintHistoryRecord& record);
  // Whether a record has the same OBR_ID, ReportTitle, Releasedate, XCNID and
  // Patient, without regard to case.
  bool Locate(const TPrintHistoryRecord& record);
  int32_t Count();
  // The table's columns as stored: name, size, required.
  std::vector<TPrintHistoryField> StoredFields();
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  sqlite3* db_ = nullptr;
};

}  // namespace qv
