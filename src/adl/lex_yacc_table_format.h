// Byte layout of the tables of the lex/yacc run time (lex_yacc.h), shared by
// the generator and the run time. Little-endian 32-bit words throughout.
//
// Scanner ("TPLX"): magic, version, state count, start-state count (two per
// start condition: the condition's number, and one above it when the token
// begins a line), rule count; then per state: mark count and the rule
// numbers, match count and the rule numbers (ascending), transition count
// and per transition 32 bytes of character set (bit b of byte b/8 for
// character b) and the next state.
//
// Parser ("TPYC"): magic, version, state count, rule count (rule 0 is the
// generator's start rule), nonterminal count, shift/reduce and reduce/reduce
// conflict counts as bison reported them; per rule: right-side length and
// left-side nonterminal (negative); per state: default action (0 or -rule),
// action count and (symbol, action) pairs, goto count and (nonterminal,
// state) pairs. Symbols: 0 end of input, 1-255 characters, 256 the error
// token, 257 and up named tokens; actions: > 0 shift, < 0 reduce, 0 accept.
#pragma once

#include <cstdint>

namespace qv {

constexpr uint32_t kLexYaccScannerMagic = 0x584C5054;  // "TPLX"
constexpr uint32_t kLexYaccParserMagic = 0x43595054;   // "TPYC"
constexpr uint32_t kLexYaccTableVersion = 1;
constexpr int32_t kLexYaccErrorToken = 256;

}  // namespace qv
