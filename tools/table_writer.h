// In-memory form of the scanner ("XLSS") and parse ("CYSS") tables and their
// byte layout. The generator fills these from a grammar definition; tests
// build small tables by hand with the same structures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parser/ss_table_format.h"

namespace qv {

struct TLexTransition {
  int32_t lo = 0, hi = 0, next = 0;
};

struct TLexState {
  int32_t token = 0;
  int32_t list = 0;  // expression list pushed on accept
  uint32_t flags = 0;
  std::vector<TLexTransition> row;  // sorted by lo
};

// One deterministic automaton: state 0 is the start state.
using TLexList = std::vector<TLexState>;

// One expression list, header included.
std::string WriteExpressionList(const TLexList& list);
// The whole scanner table: file header and every list back to back.
std::string WriteScannerTable(const std::vector<TLexList>& lists);

struct TYaccEntry {
  uint32_t word = 0;
  int32_t symbol = 0;
};

struct TYaccRow {
  uint32_t flags = 0;
  std::vector<TYaccEntry> actions;
  std::vector<TYaccEntry> gotos;
  uint32_t errorWord = 0;  // written only with kSSYaccRowHasError
};

struct TYaccProduction {
  int32_t length = 0;
  int32_t lhs = 0;
};

// The parse table; throws std::runtime_error when it would exceed the limit
// (checkLimit false writes it anyway, for tests of the reader's refusal).
std::string WriteParseTable(const std::vector<TYaccProduction>& productions,
                            const std::vector<TYaccRow>& rows,
                            const std::vector<TLexList>& conflictLists = {},
                            bool checkLimit = true);

}  // namespace qv
