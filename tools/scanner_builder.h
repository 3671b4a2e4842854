// Regular expressions to the deterministic automaton of one scanner mode.
//
// Pattern syntax (bytes, not characters):
//   x          the byte itself; special bytes are  | ( ) [ ] * + ? . " \ / ^ { } $
//   \n \r \t \f \v \0 \xHH   escapes; a backslash before any other byte is that byte
//   "text"     the text literally (escapes as above)
//   [a-z_]     a class; [^...] its complement over the 256 bytes
//   .          any byte but the line feed
//   r* r+ r?   repetition; r|s alternation; (r) grouping
//   ^r         at the start of a line (the preceding line feed or the start of input)
//   r/s        r when followed by s (trailing context)
// Unescaped blanks are not allowed outside quotes and classes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table_writer.h"

namespace qv {

struct TScanRule {
  std::string pattern;
  int32_t token = 0;
  bool ignore = false;
  uint32_t modeFlags = 0;  // kSSLexPop and/or kSSLexPush
  int32_t pushList = 0;
};

// The automaton of one mode: longest match, the earlier rule on a tie, and the
// start-of-input pseudo character ignored. Throws std::runtime_error naming
// the rule on a bad pattern or one that matches the empty text.
TLexList BuildScannerMode(const std::vector<TScanRule>& rules);

}  // namespace qv
