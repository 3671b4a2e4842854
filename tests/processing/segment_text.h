// Segment texts for hand-made message fixtures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hl7/hl7_combo_base.h"

namespace qv::test {

// The segments, each ended by a carriage return.
inline std::string Join(const std::vector<std::string>& Segments) {
  std::string text;
  for (const std::string& s : Segments) text += s + "\r";
  return text;
}

// A segment with the given fields filled, by field number.
inline std::string Seg(const std::string& Name, const std::map<int, std::string>& Fields) {
  std::string text = Name;
  int at = 0;
  for (const auto& [n, value] : Fields) {
    text += std::string(static_cast<size_t>(n - at), '|') + value;
    at = n;
  }
  return text;
}

// A message written by a conversion, read by segment name.
struct TWrittenMessage {
  THL7ComboBase combo;
  THL7MsgTranslator& t() { return combo.GetHL7Decoder(); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < t().GetSegmentCount(); ++i) names.push_back(t().GetSegmentName(i));
    return names;
  }
  // The N-th segment of that name, or nil.
  Ref<IInterface> Nth(const std::string& Name, int N = 0) {
    for (int i = 0; i < t().GetSegmentCount(); ++i)
      if (t().GetSegmentName(i) == Name && N-- == 0) return t().GetSegment(i);
    return {};
  }
  Ref<IInterface> First(const std::string& Name) { return Nth(Name); }
};

}  // namespace qv::test
