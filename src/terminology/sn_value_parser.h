// A structured-numeric value typed as one text (">=5", "1:128", "10-20")
// split into the parts of an HL7 SN.
#pragma once

#include "hl7/hl7_datatypes.h"

namespace qv {

// Reads SN's comparator text and writes its comparator, first number,
// separator and second number from it: "<", "=" and ">" make the
// comparator, digits and "." the number before or after the one separator
// ("+", "-" or ":"), anything else is dropped. A second separator raises
// std::runtime_error "Double separator in SN value" and leaves SN as it was.
void ParseSNValue(const Ref<IHL7SN>& SN);

}  // namespace qv
