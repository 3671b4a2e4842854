// The scanner table ("XLSS"): one deterministic automaton (expression list)
// per scanner mode. Read-only once loaded; scanners may share it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "parser/ss_table_format.h"

namespace qv {

namespace ss_lex_detail {
// The quick record's tables of a list without the step table, laid out as
// a list's are (see TFast): no step from state 0, so that the scanner's
// quick path finds that out where it meets a byte without a step.
struct TNoSteps {
  int32_t entries[256 + 257 + 1];
  constexpr TNoSteps() : entries() {
    for (int i = 0; i < 256; ++i) entries[i] = -1;
    entries[256 + 257] = -1;
  }
};
inline constexpr TNoSteps kNoSteps{};
}  // namespace ss_lex_detail

class SSLexExpressionList {
  // The table marks the states that push one of its lists.
  friend class SSLexTable;

 public:
  // Copies one list out of bytes; false when its magic, size or offsets are wrong.
  bool Load(std::string_view bytes);

  int32_t StateCount() const { return states_; }
  int32_t Token(int32_t state) const { return info_[static_cast<size_t>(state)].token; }
  int32_t ListIndex(int32_t state) const { return info_[static_cast<size_t>(state)].list; }
  uint32_t Flags(int32_t state) const { return info_[static_cast<size_t>(state)].flags; }
  // The next state on a character (or token), -1 without a transition.
  int32_t Next(int32_t state, int32_t c) const {
    const uint32_t column = static_cast<uint32_t>(c + 1);
    if (column < kColumns && fast_.step) {
      const int32_t e = fast_.step[(static_cast<size_t>(state) << shift_) + fast_.classOf[column]];
      return e < 0 ? -1 : (e & kStepRow) >> shift_;
    }
    return RowNext(state, c);
  }
  size_t Size() const { return words_.size() * 4; }

  // The pseudo character -1 and the bytes: the columns of the step table.
  static constexpr uint32_t kColumns = 257;
  // A step entry: -1 without a transition, else the next state's row
  // (state << shift) with the next state's flags the loop needs.
  static constexpr int32_t kStepRow = 0x00FFFFFF;
  static constexpr int32_t kStepFinal = 0x01000000;
  static constexpr int32_t kStepContext = 0x02000000;
  static constexpr int32_t kStepRun = 0x04000000;  // the next state steps to itself on several bytes
  // The next state has no transition but to itself: past its run (if it has
  // one), any byte ends the match.
  static constexpr int32_t kStepStop = 0x08000000;
  // With kStepRun: the run's staying bytes are in a map (else it has exits).
  static constexpr int32_t kStepMap = 0x10000000;
  // A state that steps to itself on every byte but one to three (exits), or
  // on the bytes marked in a 256-byte map (stay, an offset into Stays()).
  // A record of 64 bytes is found with a shift.
  struct alignas(64) TRun {
    uint32_t stay = 0;
    uint8_t exits = 0;
    unsigned char bytes[3] = {0, 0, 0};
    // Each exit byte 16 times, for the block compares.
    unsigned char lanes[3][16] = {};
  };
  // The state records' words the scanner reads, side by side; 32 bytes, so
  // that a record is found with a shift.
  struct alignas(32) TInfo {
    uint32_t flags;
    int32_t token, list;
    // What the scanner's quick path may do with the state's match alone
    // (kQuick*).
    uint32_t quick;
    // With kQuickPush: the table's list it pushes (set by the table).
    const SSLexExpressionList* push = nullptr;
  };
  // The state accepts a token (no skip, trailing context or line start);
  // it skips its text (no trailing context); it pushes a list the table
  // has; it pops; it changes modes otherwise.
  static constexpr uint32_t kQuickToken = 1, kQuickSkip = 2, kQuickPush = 4, kQuickPop = 8, kQuickOther = 16;
  // Built at load for lists of few enough states: characters in classes that
  // every state treats alike, one entry per state and class. The first three
  // tables lie end to end (first, then classOf, then step), so that one base
  // reaches all three (kClassAt, kStepAt).
  struct TFast {
    const int32_t* classOf = nullptr;  // column c + 1 -> class
    const int32_t* step = nullptr;     // row + class -> entry; null without the table
    const int32_t* first = ss_lex_detail::kNoSteps.entries;  // byte -> the entry of state 0
    const TRun* runs = nullptr;         // per state
    const uint8_t* stays = nullptr;
    const TInfo* info = nullptr;        // per state
    uint32_t shift = 0;
  };
  static constexpr size_t kClassAt = 256, kStepAt = 256 + kColumns;
  TFast Fast() const { return fast_; }
  // The same record, kept with the list (a scanner entering the list points
  // to it rather than copying it).
  const TFast& FastRecord() const { return fast_; }

  SSLexExpressionList() = default;
  // A copy's record shows the copy's tables.
  SSLexExpressionList(const SSLexExpressionList& other) { *this = other; }
  SSLexExpressionList& operator=(const SSLexExpressionList& other);
  // The tables move with their record; the list moved from has neither.
  SSLexExpressionList(SSLexExpressionList&& other) noexcept { *this = std::move(other); }
  SSLexExpressionList& operator=(SSLexExpressionList&& other) noexcept;

 private:
  // Lists beyond these use the row scan (same answers, slower).
  static constexpr size_t kMaxFastStates = 16384;
  static constexpr size_t kMaxFastEntries = size_t{1} << 22;
  // Fewer bytes that keep a state are not worth the run loop.
  static constexpr int kMinStays = 4;
  void BuildFast();
  // fast_ from the tables built.
  void KeepFast();
  // The row is scanned in order: it is sorted by its lowest character.
  int32_t RowNext(int32_t state, int32_t c) const {
    const int32_t* row = words_.data() + rows_[state];
    const int32_t* e = row + 1;
    const int32_t* end = e + 3 * row[0];
    for (; e != end && e[0] <= c; e += 3)
      if (e[1] >= c) return e[2];
    return -1;
  }

  std::vector<int32_t> words_;
  // Built at load: the scanner's loop takes one step per character.
  // State 0's entry per byte, the class per column, the step entries.
  std::vector<int32_t> steps_;
  std::vector<TRun> runs_;
  std::vector<uint8_t> stays_;
  uint32_t shift_ = 0;
  std::vector<TInfo> info_;
  TFast fast_;
  std::vector<uint32_t> rows_;  // word index of each state's row
  uint32_t records_ = 0;        // word index of the state records
  int32_t states_ = 0;
};

class SSLexTable {
  // The scanner's quick path reads a list whose index it has checked.
  friend class SSLex;

 public:
  // Loads a table file: code 0 with the path when it cannot be opened,
  // "SSLex0104e: Invalid table, %s" (code 4) when it is not a scanner table.
  static std::unique_ptr<SSLexTable> Create(const std::filesystem::path& path);
  // Loads a compiled-in resource; code 20 when it is missing, code 22 when
  // it is not a scanner table.
  static std::unique_ptr<SSLexTable> CreateFromResource(std::string_view type, std::string_view name);
  // Loads from bytes; false when they are not a scanner table.
  bool Load(std::string_view bytes);

  SSLexTable() = default;
  // A copy's states push the copy's lists.
  SSLexTable(const SSLexTable& other) : lists_(other.lists_) { MarkPushes(); }
  SSLexTable& operator=(const SSLexTable& other) {
    if (this != &other) {
      lists_ = other.lists_;
      MarkPushes();
    }
    return *this;
  }
  // The lists stay where they are.
  SSLexTable(SSLexTable&&) noexcept = default;
  SSLexTable& operator=(SSLexTable&&) noexcept = default;

  int32_t Count() const { return static_cast<int32_t>(lists_.size()); }
  // Code 6 for an index outside the table.
  const SSLexExpressionList& GetList(int32_t index) const {
    if (index < 0 || index >= Count()) [[unlikely]]
      BadListIndex(index);
    return lists_[static_cast<size_t>(index)];
  }

 private:
  [[noreturn]] static void BadListIndex(int32_t index);
  // Marks the states that push a list of this table (kQuickPush).
  void MarkPushes();
  std::vector<SSLexExpressionList> lists_;
};

}  // namespace qv
