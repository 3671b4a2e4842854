#include "framework/text_table.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/sys_exceptions.h"
#include "util/utf8_text.h"

namespace qv {
namespace {

[[noreturn]] void IndexError(int32_t index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

class TebTableCell : public TebInterfacedObject, public ITextCell {
 public:
  explicit TebTableCell(IInterface* controller) { SetController(controller); }
  std::string GetCellText() override { return text_; }
  int32_t LineCount(int32_t width) override {
    const int32_t length = Length();
    // A text exactly as wide as its column fits on one line: a second, blank
    // line would follow every row whose widest cell fills its column.
    if (width <= 0 || width >= length || text_.empty()) return 1;
    return (length + width - 1) / width;
  }
  void SetCellText(std::string_view text) override { text_ = text; }
  int32_t Length() override { return static_cast<int32_t>(CharCount(text_)); }
  void WriteLine(TStringBuffer& buffer, int32_t width, int32_t line) override {
    if (width <= 0) return;
    size_t at = 0;
    for (int64_t k = 0; k < int64_t(width) * line && at < text_.size(); ++k) at += CharLengthAt(text_, at);
    int32_t written = 0;
    while (written < width && at < text_.size()) {
      const size_t n = CharLengthAt(text_, at);
      buffer.Append(std::string_view(text_).substr(at, n));
      at += n;
      ++written;
    }
    for (; written < width; ++written) buffer.AppendChar(' ');
  }

 private:
  std::string text_;
};

class TebTableRow : public TebInterfacedObject, public ITextRow {
 public:
  explicit TebTableRow(IInterface* controller) : controller_(controller) { SetController(controller); }
  Ref<ITextCell> AddCell() override {
    cells_.push_back(std::make_unique<TebTableCell>(controller_));
    return Ref<ITextCell>(cells_.back().get());
  }
  int32_t CellCount() override { return static_cast<int32_t>(cells_.size()); }
  void ClearCells() override {
    for (auto& c : cells_) discarded_.push_back(std::move(c));
    cells_.clear();
    if (RefCountOfTable() <= 1) discarded_.clear();
  }
  Ref<ITextCell> GetCell(int32_t index) override {
    if (index < 0 || index >= CellCount()) IndexError(index);
    return Ref<ITextCell>(cells_[static_cast<size_t>(index)].get());
  }
  void WriteTo(TStringBuffer& buffer, const std::vector<int32_t>& widths) override {
    auto widthOf = [&widths](size_t k) { return k < widths.size() ? widths[k] : 0; };
    int32_t lines = 0;
    for (size_t k = 0; k < cells_.size(); ++k) lines = std::max(lines, cells_[k]->LineCount(widthOf(k)));
    for (int32_t l = 0; l < lines; ++l) {
      for (size_t k = 0; k < cells_.size(); ++k) {
        cells_[k]->WriteLine(buffer, widthOf(k), l);
        buffer.AppendChar(' ');
      }
      buffer.Append("\r\n");
    }
  }
  // Cells the widths are computed from.
  const std::vector<std::unique_ptr<TebTableCell>>& Cells() const { return cells_; }
  void FreeDiscarded() { discarded_.clear(); }

 private:
  int32_t RefCountOfTable() const;

  IInterface* controller_;
  std::vector<std::unique_ptr<TebTableCell>> cells_;
  std::vector<std::unique_ptr<TebTableCell>> discarded_;
};

class TebTextTable : public TebInterfacedObject, public ITextTable {
 public:
  void ClearRows() override {
    for (auto& r : rows_) discarded_.push_back(std::move(r));
    rows_.clear();
    if (GetRefCount() <= 1) discarded_.clear();
  }
  Ref<ITextRow> AddRow() override {
    rows_.push_back(std::make_unique<TebTableRow>(static_cast<ITextTable*>(this)));
    return Ref<ITextRow>(rows_.back().get());
  }
  void DeleteRow(int32_t index) override {
    if (index < 0 || index >= RowCount()) IndexError(index);
    discarded_.push_back(std::move(rows_[static_cast<size_t>(index)]));
    rows_.erase(rows_.begin() + index);
  }
  std::string GetText(int32_t width) override {
    const std::vector<int32_t> widths = Widths(width);
    TStringBuffer buffer(4096, 4096);
    for (auto& r : rows_) r->WriteTo(buffer, widths);
    return buffer.GetText();
  }
  Ref<ITextRow> GetRow(int32_t index) override {
    if (index < 0 || index >= RowCount()) IndexError(index);
    return Ref<ITextRow>(rows_[static_cast<size_t>(index)].get());
  }
  int32_t RowCount() override { return static_cast<int32_t>(rows_.size()); }

  // The widest cell per column, narrowed when the table is wider than width.
  std::vector<int32_t> Widths(int32_t width) {
    std::vector<int32_t> widths = ComputeWidths();
    if (TableWidth(widths) > width) widths = Narrowed(width);
    return widths;
  }

 private:
  std::vector<int32_t> ComputeWidths() {
    size_t columns = 0;
    for (auto& r : rows_) columns = std::max(columns, r->Cells().size());
    std::vector<int32_t> widths(columns, 0);
    for (auto& r : rows_)
      for (size_t j = 0; j < r->Cells().size(); ++j) widths[j] = std::max(widths[j], r->Cells()[j]->Length());
    return widths;
  }
  static int64_t TableWidth(const std::vector<int32_t>& widths) {
    int64_t sum = static_cast<int64_t>(widths.size());
    for (int32_t w : widths) sum += w;
    return sum;
  }
  std::vector<int32_t> Narrowed(int32_t width) {
    std::vector<int32_t> widths = ComputeWidths();
    Assert(static_cast<int64_t>(widths.size()) < width / 2, "You ask 2 much!");
    const int64_t excess = TableWidth(widths) - width;
    int64_t removed = 0;
    int32_t threshold = 20;
    while (removed < excess) {
      const int64_t before = removed;
      for (int32_t& w : widths) {
        if (w > threshold) {
          --w;
          ++removed;
        }
        if (removed >= excess) break;
      }
      if (removed == before) --threshold;
    }
    return widths;
  }

  std::vector<std::unique_ptr<TebTableRow>> rows_;
  std::vector<std::unique_ptr<TebTableRow>> discarded_;
};

int32_t TebTableRow::RefCountOfTable() const {
  // The controller is the table's ITextTable.
  return dynamic_cast<const TebTextTable*>(controller_)->GetRefCount();
}

}  // namespace

Ref<ITextTable> NewTextTable() { return Ref<ITextTable>(MakeRef<TebTextTable>()); }

}  // namespace qv
