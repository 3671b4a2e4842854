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

class SSLexExpressionList {
 public:
  // Copies one list out of bytes; false when its magic, size or offsets are wrong.
  bool Load(std::string_view bytes);

  int32_t StateCount() const { return states_; }
  int32_t Token(int32_t state) const { return words_[records_ + 7 * state]; }
  int32_t ListIndex(int32_t state) const { return words_[records_ + 7 * state + 1]; }
  uint32_t Flags(int32_t state) const { return flags_[static_cast<size_t>(state)]; }
  // The next state on a character (or token), -1 without a transition.
  int32_t Next(int32_t state, int32_t c) const {
    const uint32_t column = static_cast<uint32_t>(c + 1);
    if (column < kColumns && !dense_.empty()) return dense_[static_cast<size_t>(state) * kColumns + column];
    return RowNext(state, c);
  }
  size_t Size() const { return words_.size() * 4; }

  // The pseudo character -1 and the bytes: the columns of the dense copy.
  static constexpr uint32_t kColumns = 257;
  // Row s, column c + 1 is Next(s, c) for c from -1 to 255; null when the
  // list has no dense copy.
  const int16_t* DenseRows() const { return dense_.empty() ? nullptr : dense_.data(); }

 private:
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
  std::vector<int16_t> dense_;  // empty for lists of more states than it holds
  std::vector<uint32_t> flags_;
  std::vector<uint32_t> rows_;  // word index of each state's row
  uint32_t records_ = 0;        // word index of the state records
  int32_t states_ = 0;
};

class SSLexTable {
 public:
  // Loads a table file: code 0 with the path when it cannot be opened,
  // "SSLex0104e: Invalid table, %s" (code 4) when it is not a scanner table.
  static std::unique_ptr<SSLexTable> Create(const std::filesystem::path& path);
  // Loads a compiled-in resource; code 20 when it is missing, code 22 when
  // it is not a scanner table.
  static std::unique_ptr<SSLexTable> CreateFromResource(std::string_view type, std::string_view name);
  // Loads from bytes; false when they are not a scanner table.
  bool Load(std::string_view bytes);

  int32_t Count() const { return static_cast<int32_t>(lists_.size()); }
  // Code 6 for an index outside the table.
  const SSLexExpressionList& GetList(int32_t index) const;

 private:
  std::vector<SSLexExpressionList> lists_;
};

}  // namespace qv
