// Reads every value of every field, repetition, component and subcomponent
// of a message (the header's encoding characters left out): the walk the HL7
// benchmarks share.
#pragma once

#include <string>

#include "hl7/hl7_message.h"
#include "../tests/hl7/fuzz/message_roundtrip.h"

namespace qv::bench {

inline size_t WalkEveryValue(THL7_Message& m) {
  size_t bytes = 0;
  qv::fuzz::ForEachValue(m, [&](int32_t s, int32_t f, int32_t, int32_t, int32_t) {
    if (f == 1) {
      const std::string name = m.GetSegmentName(s);
      if (name == "MSH" || name == "FHS" || name == "BHS") return;  // the encoding characters
    }
    bytes += m.GetText().size();
  });
  return bytes;
}

}  // namespace qv::bench
