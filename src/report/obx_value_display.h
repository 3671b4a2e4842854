// One observation (OBX) as display text and as the pieces of an HTML result
// line: its value by value type, abnormal flags, date, sub-ID marker, row
// class and name. A display is pointed at one OBX after another:
//
//   TOBXValueDisplay d(nullptr);
//   for (...) { d.SetOBX(obx); cell = d.GetValueText(); }
//
// Values that do not match their value type show fixed texts ("Invalid CE",
// "Unsupported Datatype in Message ...") instead of raising. Also here: the
// reference-range reader and the PIT report text as display text.
#pragma once

#include <string>
#include <string_view>

#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

class TOBXValueDisplay : public TObject {
 public:
  explicit TOBXValueDisplay(Ref<IOBX> OBX = nullptr) : FOBX(std::move(OBX)) {}
  void SetOBX(Ref<IOBX> OBX) { FOBX = std::move(OBX); }
  const Ref<IOBX>& GetOBX() const { return FOBX; }

  // Chosen by the value type, compared exactly (CWE and CNE read as CE, DTM
  // as TS). Every repetition of OBX-5, joined by ", " (free text by line
  // breaks).
  std::string GetValueText();
  // The value text as a number; 0 when it is none.
  double GetValueAsFloat();

  // The value at the current repetition (the first, but while the value
  // text is made).
  std::string GetPlainText();
  std::string GetSNText();
  // "Invalid date" for a date that cannot be read, as a time stamp.
  std::string GetDateText();
  std::string GetTimeText();
  std::string GetTimestampText();
  std::string GetCEText();
  std::string GetEIText();
  std::string GetRPText();
  std::string GetXCNText();
  std::string GetXPNText();
  std::string GetXADText();
  std::string GetXTNText();

  // The flags joined by ",".
  std::string GetAbnormalFlagsText();
  // The first flag, trimmed, is other than empty, "N" and "S".
  bool IsAbnormal();
  bool IsCorrected();
  std::string GetObservationDateText();
  // "(code:system)" of a CE value; raises the cast error for another value.
  std::string GetCECodeText();
  std::string GetCellOpen() { return "<td"; }
  // The text inside a row's start tag: a class and a semicolon, or empty.
  std::string GetRowClass();
  // The name as HTML; empty for interpretations, reports and numbered
  // report lines, "&nbsp;" unless shown always or sub-identified.
  std::string GetNameHTML(bool ShowAlways);
  virtual std::string GetSubIdMarker();

 private:
  // OBX-5 at the current repetition as an object of the value type; none
  // when it cannot be had.
  Ref<IInterface> FirstValue();
  std::string RepetitionText(const std::string& Type);
  Ref<IOBX> FOBX;
  int32_t FRepetition = 0;
};

// Reads "%", "a-b", ">a" and "<b" into bounds; Step makes an exclusive
// bound inclusive. Other texts leave the bounds. True when the bounds
// differ.
bool ParseReferenceRange(std::string_view Text, double& Low, double& High, double Step);

// The 301, 309 and 311 lines of a PIT report as display lines (the markers
// as the in-text highlight codes); other lines are dropped.
std::string PITTextToDisplayText(std::string_view Text);


}  // namespace qv
