// The parse table ("CYSS"): one row of actions and gotos per state, the
// production table and the conflict automata. Read-only once loaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "parser/ss_lex_table.h"

namespace qv {

enum class SSYaccAction { Error, Shift, Reduce, Accept, Conflict };

inline SSYaccAction SSYaccActionKind(uint32_t word) {
  if (word & kSSYaccShift) return SSYaccAction::Shift;
  if (word & kSSYaccReduce) return SSYaccAction::Reduce;
  if (word & kSSYaccAccept) return SSYaccAction::Accept;
  if (word & kSSYaccConflict) return SSYaccAction::Conflict;
  return SSYaccAction::Error;
}

class SSYaccTable {
 public:
  struct TEntry {
    uint32_t word;
    int32_t symbol;
  };
  struct TRow {
    uint32_t flags;
    const TEntry* actions;
    uint32_t actionCount;
    const TEntry* gotos;
    uint32_t gotoCount;
    const TEntry* error;  // null without an error entry
  };

  // Loads a table file: code 12 when it cannot be opened, 13 when it is not
  // a parse table, 14 when it is too big.
  static std::unique_ptr<SSYaccTable> Create(const std::filesystem::path& path);
  // Loads a compiled-in resource: code 21 when missing, 23 when it is not a
  // parse table, 14 when it is too big.
  static std::unique_ptr<SSYaccTable> CreateFromResource(std::string_view type, std::string_view name);

  int32_t StateCount() const { return static_cast<int32_t>(rows_.size()); }
  int32_t ProductionCount() const { return static_cast<int32_t>(productions_.size()); }
  int32_t ConflictCount() const { return static_cast<int32_t>(conflicts_.size()); }
  const TRow& Row(int32_t state) const { return rows_[static_cast<size_t>(state)]; }
  int32_t ProductionLength(int32_t p) const { return productions_[static_cast<size_t>(p)].symbol; }
  int32_t ProductionLhs(int32_t p) const { return static_cast<int32_t>(productions_[static_cast<size_t>(p)].word); }
  const SSLexExpressionList& Conflict(int32_t index) const { return conflicts_[static_cast<size_t>(index)]; }
  // The size of the table block.
  size_t Size() const { return block_.size() * sizeof(TEntry); }

  enum class TLoad { Ok, Invalid, TooBig, BadConflictList };
  TLoad Load(std::string_view bytes);

 private:
  std::vector<TEntry> block_;  // the table, in 8-byte units
  std::vector<TRow> rows_;
  std::vector<TEntry> productions_;  // word: left side, symbol: length
  std::vector<SSLexExpressionList> conflicts_;
};

}  // namespace qv
