/*
 * Searches the list case-blind and counts up the match: "Pulse" gives 1, then "PULSE" gives 2.
 */
#include "forms/string_instance_counter.h"

#include "platform/text_case.h"

namespace qv {

int32_t TStringInstanceCounter::CountText(const std::string& Text) {
  for (auto& [text, count] : counts_)
    if (SameText(text, Text)) return ++count;
  counts_.emplace_back(Text, 1);
  return 1;
}

}  // namespace qv
