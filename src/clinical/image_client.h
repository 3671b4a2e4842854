// What the image client asks an image server and how it reads the answers:
// the filter query, the procedure list, the image IDs of a procedure, the
// thumbnail page and the order in which ticked images are handed back. The
// window over it is TebImageClientFrame (clinical/ui).
//
//   std::string url = base + "/rest/images/rooms" +
//                     ImageClientFilterQuery({"ALL", "ALL", "TODAY", "ALL", "Reported"});
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

// Every request but the thumbnails waits this long at most.
struct TImageClientLimits {
  static constexpr long ConnectSeconds = 5;
  static constexpr long RequestSeconds = 20;
  static constexpr int64_t MaxImageBytes = 32 * 1024 * 1024;
  static constexpr int32_t FetchThreads = 4;
};

struct TImageClientFilter {
  std::string Room = "ALL";
  std::string Doctor = "ALL";
  // As shown: the system's short date, "TODAY" or "ALL".
  std::string ExamDate = "ALL";
  std::string Procedure = "ALL";
  // "Unreported", "Reported" or "ALL".
  std::string Status = "Unreported";
};

// "0" for "Unreported", "-1" for "Reported", the text itself otherwise.
std::string ReportedStatusValue(const std::string& Status);
// "?Room=..&Doctor=..&ExamDate=..&MedicalProcedure=..&Reported=..", each
// value percent-encoded; a shown date goes as "YYYY/MM/DD" with the system's
// date separator, any other exam-date text unchanged.
std::string ImageClientFilterQuery(const TImageClientFilter& Filter);

// "YYYY/MM/DD" as the system's short date, and back; a text that is no such
// date is answered unchanged.
std::string ServerDateToShortDate(const std::string& Text);
std::string ShortDateToServerDate(const std::string& Text);

// The image IDs of an "imagelist" reply.
std::vector<std::string> ReadImageIDs(const std::string& Reply);

// One procedure of "procedurelist/xml", the grid's fields in order.
struct TProcedureRow {
  int32_t Key = 0;
  bool HasKey = false;
  std::string Room, Clinic, Doctor, ExamDate, ExamTime, Procedure, PatientName, PatientDOB, Patient;
};
constexpr int32_t kProcedureFieldCount = 10;
extern const char* const kProcedureFieldNames[kProcedureFieldCount];
std::string ProcedureField(const TProcedureRow& Row, int32_t Field);
// The rows of the first "Items" element below the root; no rows for a
// reply without one. Raises std::runtime_error for a reply that is no XML.
std::vector<TProcedureRow> ReadProcedureList(const std::string& Xml);

// The page's cells: each image's line, with the row breaks where W + 15
// pixels more would pass the viewer's width less 55. Rows gives the row of
// each image.
struct TThumbnailPage {
  std::vector<std::string> Lines;  // the table's first and last line around the cells
  std::vector<int32_t> Rows;
  std::string Text() const;
};
TThumbnailPage BuildThumbnailPage(const std::vector<std::string>& IDs, const std::string& ImageFileBase,
                                  int32_t W, int32_t ViewerWidth);

// The fetched IDs in the order they are handed back: zero-filled to ten
// characters and sorted as text.
std::vector<std::string> SelectedImageOrder(const std::vector<std::string>& FetchedIDs);

// Controls usable only while no request runs: each SetBusy(true) disables
// them, the matching SetBusy(false) enables them again at zero.
class TebControlState {
 public:
  using TEnable = std::function<void(bool)>;
  void Add(TEnable Control) { controls_.push_back(std::move(Control)); }
  void SetBusy(bool Busy);
  int32_t BusyCount() const { return count_; }

 private:
  std::vector<TEnable> controls_;
  int32_t count_ = 0;
  bool last_ = false;
};

// Marks busy for a scope, so a failed request gives the controls back.
class TBusyScope {
 public:
  explicit TBusyScope(TebControlState* State) : state_(State) {
    if (state_) state_->SetBusy(true);
  }
  ~TBusyScope() {
    if (state_) state_->SetBusy(false);
  }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TebControlState* state_;
};

}  // namespace qv
