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

#include <bitset>
#include <cstdint>
#include <utility>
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

// The lex/yacc run time's scanner: one automaton for every start condition,
// with mark and match lists per state instead of one accepting rule.
struct TLexYaccRule {
  std::string pattern;
  std::vector<int32_t> startStates;  // the start conditions the rule is active in
};

struct TLexYaccState {
  std::vector<int32_t> marks;    // rules whose pattern before any context is complete
  std::vector<int32_t> matches;  // rules whose whole pattern is complete, ascending
  std::vector<std::pair<std::bitset<256>, int32_t>> transitions;
};

// Rule i of the list is rule number i + 1. conditionCount start conditions
// give the states 0 .. 2 x conditionCount - 1: state 2c for condition 2c, and
// 2c + 1 when the token begins a line (where ^ rules are active too). The
// NUL byte ends the input and is in no transition; a rule that can match the
// empty text is allowed (the run time never chooses an empty match).
std::vector<TLexYaccState> BuildLexYaccScanner(const std::vector<TLexYaccRule>& rules, int conditionCount);

}  // namespace qv
