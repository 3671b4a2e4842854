// In-memory form of the scanner ("XLSS") and parse ("CYSS") tables and their
// byte layout. The generator fills these from a grammar definition; tests
// build small tables by hand with the same structures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Flags of a scanner state record.
enum : uint32_t {
  kLexContextMark = 0x01,
  kLexStartOfLine = 0x02,
  kLexPop = 0x08,
  kLexFinal = 0x10,
  kLexPush = 0x20,
  kLexIgnore = 0x40,
  kLexTrailingContext = 0x80,
  kLexReduce = 0x100,  // conflict automata: the token field is a production
};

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

// Kinds of a parse action word.
enum : uint32_t {
  kYaccShift = 0x40000000,
  kYaccReduce = 0x20000000,
  kYaccAccept = 0x10000000,
  kYaccConflict = 0x08000000,
  kYaccSync = 0x80000000,
  kYaccArgMask = 0x07FFFFFF,
};
// Flags of a parse row.
enum : uint32_t {
  kRowSyncMarked = 0x01,
  kRowHasError = 0x02,
  kRowAllSync = 0x04,
};

struct TYaccEntry {
  uint32_t word = 0;
  int32_t symbol = 0;
};

struct TYaccRow {
  uint32_t flags = 0;
  std::vector<TYaccEntry> actions;
  std::vector<TYaccEntry> gotos;
  uint32_t errorWord = 0;  // written only with kRowHasError
};

struct TYaccProduction {
  int32_t length = 0;
  int32_t lhs = 0;
};

// The most the production table may reach from the table start.
constexpr int64_t kParseTableLimit = 65528;

// The parse table; throws std::runtime_error when it would exceed the limit
// (checkLimit false writes it anyway, for tests of the reader's refusal).
std::string WriteParseTable(const std::vector<TYaccProduction>& productions,
                            const std::vector<TYaccRow>& rows,
                            const std::vector<TLexList>& conflictLists = {},
                            bool checkLimit = true);

}  // namespace qv
