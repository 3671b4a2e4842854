// What the clinical bindings need of the HL7 core and of the report
// writers: the display text of an OBX value and the ordering of OBX runs
// (the report-format test is the HL7 core's IsReportHD).
#pragma once

#include <functional>
#include <string>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_msg_translator.h"
#include "hl7/hl7_segments.h"

namespace qv {

// The display text of an OBX value, chosen by its value type. The report
// library installs the real text; until it does, OBX-5 is shown as written
// (repetitions joined by "~").
std::string ObservationValueText(const Ref<IOBX>& obx);
using TOBXValueTextHook = std::function<std::string(const Ref<IOBX>&)>;
void SetOBXValueTextHook(TOBXValueTextHook hook);

// Dotted numbers ("1.10" after "1.9") compared part by part; a part that is
// no number compares as text after the numbers.
int CompareDottedNumbers(const std::string& a, const std::string& b);

// Sorts each run of consecutive OBX segments from Start on by sub-ID, then
// by set ID, both as dotted numbers. Equal keys keep their order.
void SortOBXRuns(THL7MsgTranslator& translator, int start);

}  // namespace qv
