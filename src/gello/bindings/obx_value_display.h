// What the clinical bindings need of the HL7 core and of the report
// writers: the display text of an OBX value, report-format codes, the
// ordering of OBX runs.
#pragma once

#include <functional>
#include <string>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_msg_translator.h"
#include "hl7/hl7_segments.h"

namespace qv {

// The display text of an OBX value, chosen by its value type. The report
// writers install the real text; until they do, OBX-5 is shown as written
// (repetitions joined by "~").
class TOBXValueDisplay {
 public:
  explicit TOBXValueDisplay(Ref<IOBX> obx) : obx_(std::move(obx)) {}
  std::string GetValueText() const;

 private:
  Ref<IOBX> obx_;
};
using TOBXValueTextHook = std::function<std::string(const Ref<IOBX>&)>;
void SetOBXValueTextHook(TOBXValueTextHook hook);

// True when the coded element names a report format: coding system exactly
// "RUVUVU"; or, without regard to case, coding system "PIT", identifier
// "PIT" in "RUVUVU", or identifier "REPORT" in "LN".
bool IsReportHD(const Ref<IHL7CE>& ce);

// Dotted numbers ("1.10" after "1.9") compared part by part; a part that is
// no number compares as text after the numbers.
int CompareDottedNumbers(const std::string& a, const std::string& b);

// Sorts each run of consecutive OBX segments from Start on by sub-ID, then
// by set ID, both as dotted numbers. Equal keys keep their order.
void SortOBXRuns(THL7MsgTranslator& translator, int start);

}  // namespace qv
