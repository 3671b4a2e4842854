/*
 * Lays out lab results held in a TOBXMatrix as aligned plain text. The matrix is filled either
 * straight from a rule's observations or from a reply text that an installed request brings and an
 * installed reader parses. Both routes end in FormatMatrix, which first measures the widths and
 * then pads each row to them. The request and the reader are process-wide hooks guarded by one
 * mutex, and loading this unit registers the formatter with the GELLO bindings.
 */
#include "report/hl7_series_formatter.h"

#include <algorithm>
#include <mutex>

#include "archetype/gello_link.h"
#include "hl7/hl7_msg_intf.h"
#include "gello/bindings/obx_value_display.h"
#include "gello/bindings/ocl_patient.h"
#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_concept.h"
#include "hl7/hl7_dt_decoder.h"
#include "util/exception_factory.h"
#include "util/string_buffer.h"
#include "util/string_utils.h"
#include "util/utf8_text.h"

namespace qv {

namespace {

// Guards both hooks below. Readers copy the hook under the lock and call the copy after releasing
// it, so a slow request blocks nobody and a hook may install another without deadlock.
std::mutex g_lock;
// A function-local static is built on first use, so a registrar running during static
// initialisation of another unit finds it ready. Hold g_lock while using the reference.
TGraphDataRequest& GraphDataRequest() {
  static TGraphDataRequest request;
  return request;
}
TResultReplyReader& ReplyReader() {
  static TResultReplyReader reader;
  return reader;
}

// Widths count characters, not bytes: "µ" takes two bytes in UTF-8 but one place in the column.
int Length(const std::string& text) { return static_cast<int>(CharCount(text)); }

// Relies on Item(Count()) growing the list by one entry; nothing else here adds it.
Ref<IHL7CE> AppendCE(const Ref<IHL7CEList>& list, const std::string& code, const std::string& system) {
  Ref<IHL7CE> ce = list->Item(list->Count());
  ce->SetIdentifier(code);
  ce->SetNameOfCodingSystem(system);
  return ce;
}

// The report library's texts behind the GELLO bindings' hooks.
const bool kInstalled = [] {
  // Runs during static initialisation; the bool exists only to trigger these two registrations.
  SetOBXValueTextHook([](const Ref<IOBX>& obx) { return TOBXValueDisplay(obx).GetValueText(); });
  SetSeriesFormatterMaker([] { return Ref<IHL7SeriesFormatter>(new THL7SeriesFormatter()); });
  return true;
}();

}  // namespace

void SetGraphDataRequest(TGraphDataRequest Request) {
  std::lock_guard<std::mutex> g(g_lock);
  GraphDataRequest() = std::move(Request);
}

void SetResultReplyReader(TResultReplyReader Reader) {
  std::lock_guard<std::mutex> g(g_lock);
  ReplyReader() = std::move(Reader);
}

Ref<IMESSAGE_ORX> ReadResultReply(const std::string& Text) {
  TResultReplyReader reader;
  {
    std::lock_guard<std::mutex> g(g_lock);
    reader = ReplyReader();
  }
  if (!reader) ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "No result walker is installed");
  return reader(Text);
}

void THL7SeriesFormatter::FormatObservations(const Ref<IOCLCollection>& Observations, std::string& Text) {
  // The number of OBX added becomes the column limit handed to FormatMatrix.
  int32_t count = 0;
  for (int32_t i = 0, n = Observations ? Observations->Count() : 0; i < n; ++i)
    if (const Ref<IOCLObservation> observation = Supports<IOCLObservation>(Observations->GetItem(i)))
      // Reports and the nodes of archetyped trees have no OBX of their own.
      if (const Ref<IOBX> obx = observation->GetOBX()) {
        FMatrix.AddOBX(obx);
        ++count;
      }
  Text = FormatMatrix(count);
}

void THL7SeriesFormatter::FormatPriorResultsOfCodes(const Ref<IOCLPatient>& Patient,
                                                    const Ref<IOCLCollection>& Codes, std::string& Text,
                                                    const std::string& Before, int32_t Count) {
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  // This entry comes first, so the list is never empty and the caller's codes start at index 1,
  // even when Codes is null.
  AppendCE(list, "DUMMY", "LN");
  for (int32_t i = 0, n = Codes ? Codes->Count() : 0; i < n; ++i)
    if (const Ref<IOCLCodedValue> code = Supports<IOCLCodedValue>(Codes->GetItem(i)))
      AppendCE(list, code->GetCodeText(), code->GetCodeSystemText());
  FormatPriorResults(Patient ? Patient->GetPID() : Ref<IPID>(), list, Text, Before, "", Count);
}

void THL7SeriesFormatter::FormatPriorResults(const Ref<IPID>& Patient, const Ref<IHL7CEList>& Codes,
                                             std::string& Text, const std::string& FirstRequest,
                                             const std::string& SecondRequest, int32_t Count) {
  // Set before anything can fail, so an exception from the request or the reader leaves this text
  // with the caller.
  Text = "No prior results";
  FMatrix.Clear();
  TGraphDataRequest request;
  {
    std::lock_guard<std::mutex> g(g_lock);
    request = GraphDataRequest();
  }
  std::string reply;
  // The reply goes through a local, so whatever a failed request wrote is dropped.
  if (request && request(Patient, Codes, FirstRequest, SecondRequest, Count, reply)) FReplyText = reply;
  if (FReplyText.empty()) return;
  LoadReply(Codes);
  Text = FormatMatrix(Count);
}

void THL7SeriesFormatter::LoadReply(const Ref<IHL7CEList>& Codes) {
  const Ref<IMESSAGE_ORX> reply = ReadResultReply(FReplyText);
  for (int32_t i = 0, n = reply->GetOBRCount(); i < n; ++i) {
    // AddOrderGroup reads from the reply's cursor, so the index must be set before each call.
    reply->SetOBRIndex(i);
    FMatrix.AddOrderGroup(reply, i, Codes);
  }
  // Puts the latest columns at the right end, where FormatMatrix takes its last Count columns.
  FMatrix.SetReverseColumns(false);
}

void THL7SeriesFormatter::MeasureColumns() {
  const int columns = FMatrix.GetColumnCount();
  // Room for every column, however many.
  FWidths.assign(static_cast<size_t>(std::max(101, columns + 3)), 0);
  auto widen = [this](int entry, const std::string& text) {
    int& width = FWidths[static_cast<size_t>(entry)];
    width = std::max(width, Length(text));
  };
  for (int r = 0, rows = FMatrix.GetRowCount(); r < rows; ++r) {
    const TDisplayRow* row = FMatrix.GetRow(r);
    widen(0, row->GetTitle());
    for (int j = 0; j < columns; ++j) widen(j + 1, row->GetCellText(j));
    widen(columns + 1, row->GetUnits());
    widen(columns + 2, row->GetReferenceRange());
  }
}

std::string THL7SeriesFormatter::FormatMatrix(int32_t Count) {
  if (FMatrix.GetRowCount() == 0) return {};
  MeasureColumns();
  const int columns = FMatrix.GetColumnCount();
  // A count below 1 shows no columns.
  const int first = static_cast<int>(std::clamp<int64_t>(int64_t(columns) - Count, 0, columns));
  auto width = [this](int entry) { return FWidths[static_cast<size_t>(entry)] + 2; };
  TStringBuffer buffer(4096, 4096);
  buffer.AppendLine("");
  Ref<IOBXMatrixIterator> rows = MakeRef<TOBXMatrixGraphIterator>(&FMatrix, std::vector<std::string>());
  for (TDisplayRow* row = nullptr; rows->Next(row);) {
    buffer.Append(PadRight(row->GetTitle(), width(0)));
    for (int j = first; j < columns; ++j) buffer.Append(PadCenter(row->GetCellText(j), width(j + 1)));
    buffer.Append(PadLeft(row->GetUnits(), width(columns + 1)));
    buffer.Append(PadLeft(row->GetReferenceRange(), width(columns + 2)));
    buffer.AppendLine("");
  }
  return buffer.GetText();
}

}  // namespace qv
