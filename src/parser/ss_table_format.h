// Flags and action words of the scanner ("XLSS") and parse ("CYSS") tables,
// shared by the engine and the table generator (header only).
#pragma once

#include <cstdint>

namespace qv {

// Flags of a scanner state record.
enum : uint32_t {
  kSSLexContextMark = 0x01,      // remember the position as the start of a trailing context
  kSSLexStartOfLine = 0x02,      // the match includes the line feed before it
  kSSLexPop = 0x08,
  kSSLexFinal = 0x10,
  kSSLexPush = 0x20,
  kSSLexIgnore = 0x40,
  kSSLexTrailingContext = 0x80,  // the lexeme ends at the context mark
  kSSLexReduce = 0x100,          // conflict automata: reduce by the production in the token field
};

// Kinds of an action word (the first bit set decides) and the argument mask.
enum : uint32_t {
  kSSYaccShift = 0x40000000,
  kSSYaccReduce = 0x20000000,
  kSSYaccAccept = 0x10000000,
  kSSYaccConflict = 0x08000000,
  kSSYaccSync = 0x80000000,
  kSSYaccArgMask = 0x07FFFFFF,
};

// Flags of a parse row.
enum : uint32_t {
  kSSYaccRowSyncMarked = 0x01,
  kSSYaccRowHasError = 0x02,
  kSSYaccRowAllSync = 0x04,
};

// The most the header, row offsets and production table may take.
constexpr int64_t kSSYaccTableLimit = 65528;

}  // namespace qv
