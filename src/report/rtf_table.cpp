/*
 * Collects cells from text and control words as they arrive, then lays them out as padded lines.
 * Text and control words act on the end of the last row, so the order of calls decides where text
 * lands. Render trims the cells, measures the columns, narrows them through Shrink, wraps every
 * cell and only then writes. Widths is shared between these steps: wrapping and padding both read
 * it, so it must not change between the two.
 */
#include "report/rtf_table.h"

#include <algorithm>

#include "report/rtf_reader.h"
#include "util/exceptions.h"
#include "util/string_utils.h"
#include "util/utf8_text.h"

namespace qv {
namespace {

bool IsBreak(char c) { return c == ' ' || c == ',' || c == '-' || c == '.'; }

// Lines as a string list reads them: CR LF, CR or LF end a line, and a
// final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view s) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n') continue;
    lines.emplace_back(s.substr(start, i - start));
    // The LF of a CR LF pair is skipped here, otherwise it would end a second, empty line.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < s.size()) lines.emplace_back(s.substr(start));
  return lines;
}

bool IsMultiLine(const std::string& cell) { return cell.find("\r\n") != std::string::npos; }

}  // namespace

TRTFTable::TRTFTable(int32_t width) : TRTFSectionItem(width) { Rows.push_back(TRow(1)); }

void TRTFTable::SetAlign(uint8_t align) {
  const int64_t r = static_cast<int64_t>(Rows.size()) - 1;
  const int64_t c = Rows.empty() ? -1 : static_cast<int64_t>(Rows.back().size()) - 1;
  CellAligns[{r, c}] = align;
}

void TRTFTable::AddText(const std::string& text, int32_t kind) {
  if (Rows.empty()) Rows.emplace_back();
  if (Rows.back().empty()) Rows.back().emplace_back();
  Rows.back().back().Text += text;
}

bool TRTFTable::HandleControlWord(const std::string& word, const std::string& parameter) {
  if (word == "row" || word == "lastrow") {
    Rows.emplace_back();
    return true;
  }
  if (word == "cell") {
    if (Rows.empty()) Rows.emplace_back();
    Rows.back().emplace_back();
    return true;
  }
  if (word == "par") {
    AddText("\r\n", 2);
    return true;
  }
  if (word == "specialtab") {
    if (!Tabs) Tabs = MakeRef<TTabManager>();
    if (Rows.empty()) Rows.emplace_back();
    TRow& row = Rows.back();
    // The index is the number of cells already in the row less one. The manager made here has no
    // stops, so a row of one cell gives 680 and a row of two gives 1360; an empty row gives index
    // -1 and stop 0.
    const int64_t stop = Tabs->TabTwips(static_cast<int32_t>(row.size()) - 1);
    // The column of the same stop among the four rows before, nearest first.
    const size_t current = Rows.size() - 1;
    for (size_t back = 1; back <= 4 && back <= current; ++back) {
      const TRow& earlier = Rows[current - back];
      const auto it = std::find_if(earlier.begin(), earlier.end(), [&](const TCell& c) { return c.Tag == stop; });
      if (it != earlier.end()) {
        const size_t k = static_cast<size_t>(it - earlier.begin());
        if (row.size() < k) row.resize(k);
        break;
      }
    }
    row.push_back(TCell{std::string(), stop});
    return true;
  }
  return false;
}

uint8_t TRTFTable::CellAlign(size_t row, size_t column) const {
  const auto it = CellAligns.find({static_cast<int64_t>(row), static_cast<int64_t>(column)});
  return it == CellAligns.end() ? 0 : it->second;
}

// Each column takes one more character for the blank that follows it: widths 10 and 20 make 32.
int64_t TRTFTable::TotalWidth() const {
  int64_t total = static_cast<int64_t>(Widths.size());
  for (int32_t w : Widths) total += w;
  return total;
}

// Goes from left to right and stops as soon as the table fits, so columns further right may keep
// their width. Wide columns give way at once, narrow ones only at greater depths, and those below
// 6 stay as they are. With Width 80 and columns of 60 and 30 the total is 92 and the excess 12: 60
// becomes 48, the table fits and 30 is untouched.
bool TRTFTable::ShrinkPass(int32_t depth) {
  int64_t total = TotalWidth();
  if (total <= Width) return false;
  const int64_t excess = total - Width;
  bool changed = false;
  for (int32_t& w : Widths) {
    int64_t next = w;
    if (w < 6) {
    } else if (w <= 12) {
      if (depth > 10) next = w - 1;
    } else if (w <= 19) {
      if (depth > 4) next = w - 1;
    } else if (w <= 30) {
      if (depth > 2) next = w - std::min<int64_t>(6, excess);
    } else if (w <= 40) {
      next = w - std::min<int64_t>(12, excess);
    } else if (w <= 49) {
      next = w - std::min<int64_t>(16, excess);
    } else if (w <= 70) {
      next = w - std::min<int64_t>(20, excess);
    } else if (w <= 90) {
      next = w - std::min<int64_t>(24, excess);
    } else {
      next = 90;
    }
    if (next != w) {
      total -= w - next;
      w = static_cast<int32_t>(next);
      changed = true;
    }
    if (total <= Width) break;
  }
  return changed;
}

void TRTFTable::Shrink() {
  // Passes go on while the table is too wide and a column can still narrow:
  // the narrow columns only give way at greater depths, so a first pass that
  // changes nothing is no reason to stop.
  auto canNarrow = [this] { return std::any_of(Widths.begin(), Widths.end(), [](int32_t w) { return w >= 6; }); };
  // This ends because from depth 11 on every column of 6 or more that a pass reaches loses at
  // least one character.
  for (int32_t depth = 0; TotalWidth() > Width && canNarrow(); ++depth) ShrinkPass(depth);
}

// Cuts pieces off the front until the rest fits, and squeezes only that rest. There is at least
// one line in the result, even for empty text.
std::vector<std::string> TRTFTable::Wrap(const std::string& line, int32_t width) const {
  std::vector<std::string> lines;
  // A column without visible text can have width 0. A cut of zero characters would never move
  // forward in the loop below.
  if (width <= 0) {
    lines.emplace_back();
    return lines;
  }
  const size_t q = static_cast<size_t>(width);
  const size_t n = line.size();
  // What each character adds to the collapsed length of any text that runs
  // to the end of the line (a blank only when the next visible character is
  // no blank); with the counts below, the fit test of every rest is O(1), so
  // a long cell wraps in linear time.
  std::vector<uint8_t> collapses(n, 0);
  int64_t visible = 0, zero = 0, collapsed = 0;
  bool beforeWord = false;
  // Runs backwards so that each blank knows what follows it. In "ab  cd " the trailing blank adds
  // 0, the blank next to "cd" adds 1 and the one before it 0, so the collapsed length is 5, as in
  // "ab cd".
  for (size_t i = n; i-- > 0;) {
    const char c = line[i];
    if (IsZeroWidth(c)) {
      ++zero;
      continue;
    }
    ++visible;
    if (IsBlank(c)) {
      collapses[i] = beforeWord;
      beforeWord = false;
    } else {
      collapses[i] = 1;
      beforeWord = true;
    }
    collapsed += collapses[i];
  }
  // The leading blanks of a rest: the last one before its first word counts
  // only when a zero-width character stands before it.
  size_t regionFrom = 0, regionEnd = 0, lastBlank = std::string::npos, lastZero = std::string::npos;
  bool regionKnown = false;
  auto leadingAdjust = [&](size_t i) -> int64_t {
    // The region of leading blanks is searched again only once the position has passed its end.
    // Positions only grow, so no character is scanned for each cut anew.
    if (!regionKnown || i > regionEnd) {
      regionFrom = i;
      lastBlank = lastZero = std::string::npos;
      size_t j = i;
      for (; j < n && (IsBlank(line[j]) || IsZeroWidth(line[j])); ++j) {
        if (IsBlank(line[j])) lastBlank = j;
      }
      regionEnd = j;
      if (lastBlank != std::string::npos)
        for (size_t z = regionFrom; z < lastBlank; ++z)
          if (IsZeroWidth(line[z])) lastZero = z;
      regionKnown = true;
    }
    if (lastBlank == std::string::npos || i > lastBlank || !collapses[lastBlank]) return 0;
    const bool zeroBefore = lastZero != std::string::npos && lastZero >= i;
    return zeroBefore ? 0 : 1;
  };
  for (size_t i = 0;;) {
    const size_t rest = n - i;
    const int64_t w = width;
    // The rest fits as it stands, or without its markers, or after its surplus blanks are dropped.
    // Squeeze gets only a rest that passed one of these tests.
    if (static_cast<int64_t>(rest) <= w || visible <= w || collapsed - leadingAdjust(i) <= w) {
      std::string squeezed;
      Squeeze(std::string_view(line).substr(i), width, squeezed);
      lines.push_back(std::move(squeezed));
      return lines;
    }
    size_t cut = q;
    // Looks for a break in the last three tenths or so of the piece, from the right: at width 20
    // it tries lengths 20 down to 15. The break character stays at the end of its piece.
    for (size_t pos = q; pos >= q * 7 / 10 + 1; --pos)
      if (IsBreak(line[i + pos - 1])) {
        cut = pos;
        break;
      }
    if (cut == q) {
      // A blind cut keeps a UTF-8 character whole.
      size_t b = cut;
      while (b > 1 && (static_cast<unsigned char>(line[i + b]) & 0xC0) == 0x80 && cut - b < 3) --b;
      // The cut moves back only if the character starting at b really reaches past it. At width 10
      // a two-byte character at offsets 9 and 10 gives b = 9, and its length 2 is more than 1, so
      // the cut becomes 9.
      if (b < cut && Utf8SequenceLength(line, i + b) > cut - b) cut = b;
    }
    lines.push_back(line.substr(i, cut));
    // The counters must describe the rest alone, so what the piece took is subtracted before the
    // next fit test.
    for (size_t j = i; j < i + cut; ++j) {
      if (IsZeroWidth(line[j])) {
        --zero;
      } else {
        --visible;
        collapsed -= collapses[j];
      }
    }
    i += cut;
  }
}

// Changes the cells as well as the output: the trimmed text stays in Rows, and both width lists
// are computed afresh.
void TRTFTable::Render(TStringBuffer& out, TRTFSectionList& list, int32_t index) {
  // Cells trimmed in place; a cell of several lines line by line.
  for (TRow& row : Rows)
    for (TCell& cell : row) {
      if (IsMultiLine(cell.Text)) {
        std::string joined;
        // Each line gets its CR LF back, so the later steps still see the cell as one of several
        // lines.
        for (const std::string& l : SplitLines(cell.Text)) joined += TrimLayoutSpace(l) + "\r\n";
        cell.Text = std::move(joined);
      } else if (!cell.Text.empty()) {
        cell.Text = Trim(cell.Text);
      }
    }
  size_t columns = 0;
  for (const TRow& row : Rows) columns = std::max(columns, row.size());
  NaturalWidths.assign(columns, 0);
  for (const TRow& row : Rows)
    for (size_t c = 0; c < row.size(); ++c) {
      int32_t w = 0;
      if (IsMultiLine(row[c].Text)) {
        for (const std::string& l : SplitLines(row[c].Text)) w = std::max(w, VisibleLength(l));
      } else {
        w = VisibleLength(row[c].Text);
      }
      NaturalWidths[c] = std::max(NaturalWidths[c], w);
    }
  Widths = NaturalWidths;
  // A table narrower than its line gives the spare room to the last column. Columns of 10 and 20
  // at Width 80 total 32, so the last grows by 48 to 68.
  if (columns > 0 && TotalWidth() < Width) {
    NaturalWidths.back() += static_cast<int32_t>(Width - TotalWidth());
    Widths = NaturalWidths;
  }
  Shrink();

  // Every cell wrapped once, and the size checked before anything is written.
  std::vector<std::vector<std::vector<std::string>>> wrapped(Rows.size());
  int64_t size = 0;
  int64_t rowWidth = 0;
  for (size_t r = 0; r < Rows.size(); ++r) {
    const TRow& row = Rows[r];
    size_t height = 1;
    rowWidth = 2;
    wrapped[r].resize(row.size());
    for (size_t c = 0; c < row.size(); ++c) {
      auto& cellLines = wrapped[r][c];
      if (IsMultiLine(row[c].Text)) {
        for (const std::string& l : SplitLines(row[c].Text))
          for (std::string& piece : Wrap(l, Widths[c])) cellLines.push_back(std::move(piece));
      } else {
        cellLines = Wrap(row[c].Text, Widths[c]);
      }
      height = std::max(height, cellLines.size());
      rowWidth += static_cast<int64_t>(Widths[c]) + 1;
      size += static_cast<int64_t>(row[c].Text.size());
    }
    // Counts the row as it will be written, its tallest cell times its full width with line end,
    // on top of the text. Checking after each row stops a huge table before the remaining rows are
    // wrapped.
    size += static_cast<int64_t>(height) * rowWidth;
    if (size > MaxRenderedSize) throw EHL7Exception("Table too large to lay out");
  }
  for (size_t r = 0; r < Rows.size(); ++r) {
    const TRow& row = Rows[r];
    if (row.empty()) {
      out.Append("\r\n");
      continue;
    }
    size_t height = 1;
    for (const auto& cellLines : wrapped[r]) height = std::max(height, cellLines.size());
    for (size_t l = 0; l < height; ++l) {
      for (size_t c = 0; c < row.size(); ++c) {
        const auto& cellLines = wrapped[r][c];
        const std::string empty;
        // A cell with fewer lines than its row still writes blanks, which keeps the columns after
        // it in place.
        const std::string& text = l < cellLines.size() ? cellLines[l] : empty;
        const int64_t q = Widths[c];
        const int64_t a = VisibleLength(text);
        // Both branches fill the column plus one blank. Text of 3 in a column of 5 gets three
        // blanks after it, or two before and one after.
        if (CellAlign(r, c) == 0) {
          out.Append(text);
          for (int64_t i = 0; i < q - a + 1; ++i) out.AppendChar(' ');
        } else {
          for (int64_t i = 0; i < q - a; ++i) out.AppendChar(' ');
          out.Append(text);
          out.AppendChar(' ');
        }
      }
      out.Append("\r\n");
    }
  }
}

}  // namespace qv
