// The message templates a map store is set up with, in bracket notation
// with their comment lines: results, acknowledgements, result replies,
// patient updates and queries as the system's peers send them, and the
// alias lines of the misspelt and short names.
#pragma once

#include <string>
#include <vector>

namespace qv {

// "$$$ORUR01", "$$$ACK", "$$$ORFR02", "$$$ZPU", "$$$ADTA28", "$$$QRYA19",
// "$$$ADRA19", "$$$QRYZ01", "$$$QRYR02" and "$$$ORUO01", each followed by
// its lines.
const std::vector<std::string>& StandardMessageTemplates();
// The ORU^R01 structure with its comment lines listing the tree it builds;
// PID required or optional in the patient group.
std::vector<std::string> ResultTemplateLines(bool PatientRequired);
// "ORURO1=ORUR01", "ORU=ORUR01", "ORUO01=ORUR01", "ORUZ03=ORUR01", with
// two comment lines.
const std::vector<std::string>& StandardTemplateMaps();

}  // namespace qv
