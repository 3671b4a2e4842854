// The message templates a map store is set up with: ORU^R01 and the
// standard structures of HL7 v2.3.1 for the messages the system exchanges,
// in bracket notation, and the alias lines of the misspelt and short names.
#pragma once

#include <string>
#include <vector>

namespace qv {

// "$$$ORUR01", "$$$ACK", "$$$ORFR02", "$$$ADTA28", "$$$QRYA19", "$$$ADRA19",
// "$$$QRYR02" and "$$$ORUO01", each followed by its lines.
const std::vector<std::string>& StandardMessageTemplates();
// "ORURO1=ORUR01", "ORU=ORUR01", "ORUO01=ORUR01", "ORUZ03=ORUR01".
const std::vector<std::string>& StandardTemplateMaps();

}  // namespace qv
