// Numbers repeated texts: the first time a text is counted it is instance
// 1, the next time 2, and so on. Texts are compared without regard to case.
// A writer of repeated items makes one counter per write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class TStringInstanceCounter : public TObject {
 public:
  // The new count of the text.
  int32_t CountText(const std::string& Text);

 private:
  // Unsorted, in order of first sight; few distinct texts per write.
  std::vector<std::pair<std::string, int32_t>> counts_;
};

}  // namespace qv
