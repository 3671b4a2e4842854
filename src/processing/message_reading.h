// What the message readers of processing share: every text is read with
// "|^~\&", whatever its MSH declares, from field 0, and left as it came; an
// index pasted into structure paths is kept as decimal text, and one never
// set (empty) reads as 0, as it does in a path.
#pragma once

#include <cstdint>
#include <string>

#include "hl7/hl7_message.h"

namespace qv {

void UseFixedDelimiters(THL7Message& Message);
int32_t PathIndexValue(const std::string& Text);

}  // namespace qv
