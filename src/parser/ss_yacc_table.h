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

// An action decoded once, at load: the kind above the argument's bits.
constexpr int kSSYaccKindShift = 27;
inline uint32_t SSYaccPackAction(uint32_t word) {
  return (static_cast<uint32_t>(SSYaccActionKind(word)) << kSSYaccKindShift) | (word & kSSYaccArgMask);
}
inline SSYaccAction SSYaccPackedKind(uint32_t packed) { return static_cast<SSYaccAction>(packed >> kSSYaccKindShift); }

// The parse loop's form of an action: a reduction also carries its
// production's length above the production (kSSYaccLongLength for lengths
// that do not fit: the loop then reads the production table).
constexpr int kSSYaccLengthShift = 16;
constexpr uint32_t kSSYaccLongLength = 0x7FF;
constexpr uint32_t kSSYaccProductionMask = (1u << kSSYaccLengthShift) - 1;
inline uint32_t SSYaccStepLength(uint32_t step) { return (step >> kSSYaccLengthShift) & kSSYaccLongLength; }
inline uint32_t SSYaccStepOf(uint32_t packed, int32_t length) {
  if (SSYaccPackedKind(packed) != SSYaccAction::Reduce) return packed;
  const uint32_t l = static_cast<uint32_t>(length) < kSSYaccLongLength ? static_cast<uint32_t>(length) : kSSYaccLongLength;
  return packed | (l << kSSYaccLengthShift);
}
inline uint32_t SSYaccPackedOf(uint32_t step) {
  return SSYaccPackedKind(step) == SSYaccAction::Reduce ? step & ~(kSSYaccLongLength << kSSYaccLengthShift) : step;
}

// A look-up by state and symbol in one step, a column per symbol:
// words[(symbol - first) * rows + state] for symbols in [first, first +
// span); the column after the last is all 0, the answer outside. words is
// null when the table's symbols span too much for it.
struct SSYaccFlatLookup {
  const uint32_t* words = nullptr;
  uint32_t first = 0;
  uint32_t span = 0;
  uint32_t rows = 0;
  // The symbol's column, indexed by state.
  const uint32_t* Column(int32_t symbol) const {
    const uint32_t column = static_cast<uint32_t>(symbol) - first;
    return words + static_cast<size_t>(column < span ? column : span) * rows;
  }
  uint32_t Find(size_t state, int32_t symbol) const { return Column(symbol)[state]; }
};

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
  // The word of the state's first action on the symbol, 0 (an error) without
  // one, from the row itself.
  uint32_t ActionWord(int32_t state, int32_t symbol) const {
    const TRow& r = Row(state);
    for (uint32_t k = 0; k < r.actionCount; ++k)
      if (r.actions[k].symbol == symbol) return r.actions[k].word;
    return 0;
  }
  // SSYaccPackAction(ActionWord(state, symbol)), from the look-up built at load.
  uint32_t Action(int32_t state, int32_t symbol) const { return SSYaccPackedOf(Step(state, symbol)); }
  // The same in the parse loop's form (SSYaccStepOf).
  uint32_t Step(int32_t state, int32_t symbol) const {
    return actions_.Find(static_cast<size_t>(state), symbol, rows_, productions_);
  }
  // The state the first goto on the left side enters, -1 without one.
  int32_t GotoTarget(int32_t state, int32_t lhs) const {
    const uint32_t w = gotos_.Find(static_cast<size_t>(state), lhs, rows_, productions_);
    return static_cast<int32_t>(w) - 1;
  }
  // The one-step look-ups behind Step and GotoTarget (goto values are the
  // target plus one), and the production table (word: left side, symbol:
  // length), for the parse loop.
  const SSYaccFlatLookup& ActionLookup() const { return actions_.Flat(); }
  const SSYaccFlatLookup& GotoLookup() const { return gotos_.Flat(); }
  const TEntry* Productions() const { return productions_.data(); }
  // The size of the table block.
  size_t Size() const { return block_.size() * sizeof(TEntry); }

  enum class TLoad { Ok, Invalid, TooBig, BadConflictList };
  TLoad Load(std::string_view bytes);

 private:
  // Built at load: a row by symbol lookup in one step when the symbols span
  // a small range, the row scan otherwise. Values are an action in the
  // parse loop's form (SSYaccStepOf), or a goto's target plus one, so that
  // 0 is "none".
  class TIndex {
   public:
    TIndex() = default;
    TIndex(TIndex&&) = default;
    TIndex& operator=(TIndex&&) = default;
    void Build(const std::vector<TRow>& rows, bool gotos, const std::vector<TEntry>& productions);
    uint32_t Find(size_t state, int32_t symbol, const std::vector<TRow>& rows,
                  const std::vector<TEntry>& productions) const {
      if (flat_.words) return flat_.Find(state, symbol);
      const TRow& r = rows[state];
      const TEntry* entries = isGoto_ ? r.gotos : r.actions;
      for (uint32_t k = 0, n = isGoto_ ? r.gotoCount : r.actionCount; k < n; ++k)
        if (entries[k].symbol == symbol) return Value(entries[k], productions);
      return 0;
    }
    uint32_t Value(const TEntry& e, const std::vector<TEntry>& productions) const {
      if (isGoto_) return (e.word & kSSYaccArgMask) + 1;
      const uint32_t packed = SSYaccPackAction(e.word);
      if (SSYaccPackedKind(packed) != SSYaccAction::Reduce) return packed;
      return SSYaccStepOf(packed, productions[packed & kSSYaccArgMask].symbol);
    }

    const SSYaccFlatLookup& Flat() const { return flat_; }

   private:
    std::vector<uint32_t> store_;
    SSYaccFlatLookup flat_;  // over store_; no words for the row scan
    bool isGoto_ = false;
  };

  std::vector<TEntry> block_;  // the table, in 8-byte units
  std::vector<TRow> rows_;
  std::vector<TEntry> productions_;  // word: left side, symbol: length
  std::vector<SSLexExpressionList> conflicts_;
  TIndex actions_, gotos_;
};

}  // namespace qv
