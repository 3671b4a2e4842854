// A table of an RTF report laid out as text: every column padded with blanks
// to a common width, wide columns narrowed and long cells wrapped so that the
// table fits its line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "report/data_table.h"
#include "report/rtf_section_list.h"

namespace qv {

class TRTFTable : public TRTFSectionItem {
 public:
  struct TCell {
    std::string Text;
    int64_t Tag = 0;  // the stop in twips of a cell begun by "specialtab"
  };
  using TRow = std::vector<TCell>;

  // Past this many characters a table is refused ("Table too large to lay
  // out") rather than padded: every cell writes as many lines as the tallest
  // cell of its row, which a hostile table turns into gigabytes.
  static constexpr int64_t MaxRenderedSize = 64 * 1024 * 1024;

  // One row of one empty cell.
  explicit TRTFTable(int32_t width);

  int32_t Kind() const override { return 1; }
  // The alignment of the current cell (the last cell of the last row).
  void SetAlign(uint8_t align) override;
  // Into the last cell of the last row, whatever the kind.
  void AddText(const std::string& text, int32_t kind) override;
  // "row", "lastrow", "cell", "par" and "specialtab".
  bool HandleControlWord(const std::string& word, const std::string& parameter) override;
  void Render(TStringBuffer& out, TRTFSectionList& list, int32_t index) override;

  // Narrows Widths until the table fits its line or no column can narrow.
  void Shrink();
  // The lines of one line of cell text at a column width.
  std::vector<std::string> Wrap(const std::string& line, int32_t width) const;

  // The table as data, named by the nearest paragraph above it in the list
  // (the table is the list's item at that index).
  Ref<IDataTable> GetDataTable(TRTFSectionList& list, int32_t index) const;

  const std::vector<TRow>& GetRows() const { return Rows; }
  const std::vector<int32_t>& GetNaturalWidths() const { return NaturalWidths; }
  const std::vector<int32_t>& GetWidths() const { return Widths; }
  std::vector<int32_t>& MutableWidths() { return Widths; }

 private:
  int64_t TotalWidth() const;
  // One pass at a depth; true when it changed a width.
  bool ShrinkPass(int32_t depth);
  uint8_t CellAlign(size_t row, size_t column) const;

  std::vector<TRow> Rows;
  std::vector<int32_t> NaturalWidths;
  std::vector<int32_t> Widths;
  std::map<std::pair<int64_t, int64_t>, uint8_t> CellAligns;  // (row, column)
  Ref<ITabManager> Tabs;
};

}  // namespace qv
