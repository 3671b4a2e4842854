#include "framework/text_table.h"

#include <gtest/gtest.h>

#include "platform/sys_exceptions.h"

namespace qv {
namespace {

Ref<ITextTable> Table(const std::vector<std::vector<std::string>>& rows) {
  Ref<ITextTable> t = NewTextTable();
  for (const auto& cells : rows) {
    Ref<ITextRow> r = t->AddRow();
    for (const auto& c : cells) r->AddCell()->SetCellText(c);
  }
  return t;
}

TEST(TextTable, ColumnsAreAsWideAsTheirWidestCell) {
  EXPECT_EQ(Table({{"a", "bbb"}, {"cc", "d"}})->GetText(80), "a  bbb \r\ncc d   \r\n");
  // A shorter row writes only its own cells.
  EXPECT_EQ(Table({{"a", "b"}, {"cc"}})->GetText(80), "a  b \r\ncc \r\n");
  // Characters, not bytes.
  EXPECT_EQ(Table({{"\xC3\xA9t\xC3\xA9"}, {"ab"}})->GetText(80), "\xC3\xA9t\xC3\xA9 \r\nab  \r\n");
}

TEST(TextTable, NarrowingShortensTheWidestColumnsFirst) {
  const std::string a(30, 'a'), b(25, 'b'), c(5, 'c');
  const std::string text = Table({{a, b, c}})->GetText(50);
  // 63 wide, 13 lost: both wide columns shrink in turns down to 20, then
  // only the first goes on.
  const std::string first = text.substr(0, text.find("\r\n"));
  EXPECT_EQ(first.size(), 50u);
  EXPECT_EQ(first, std::string(22, 'a') + " " + std::string(20, 'b') + " " + c + " ");
}

TEST(TextTable, WrappingAndWidthLimits) {
  // 25 characters in a column narrowed to 10: three lines of 10, 10 and 5.
  Ref<ITextTable> t = Table({{std::string(25, 'x'), std::string(25, 'y')}});
  const std::string text = t->GetText(22);
  EXPECT_EQ(text, std::string(10, 'x') + " " + std::string(10, 'y') + " \r\n" + std::string(10, 'x') + " " +
                      std::string(10, 'y') + " \r\n" + std::string(5, 'x') + std::string(6, ' ') +
                      std::string(5, 'y') + std::string(6, ' ') + "\r\n");
  EXPECT_THROW(Table({{"abc", "def", "ghi"}})->GetText(6), EAssertionFailed);
  // A text exactly as wide as its column takes one line.
  Ref<ITextCell> cell = Table({{"abcd"}})->GetRow(0)->GetCell(0);
  EXPECT_EQ(cell->LineCount(4), 1);
  EXPECT_EQ(cell->LineCount(3), 2);
  EXPECT_EQ(cell->LineCount(2), 2);
  EXPECT_THROW(t->GetRow(1), std::out_of_range);
}

TEST(TextTable, ADeletedRowStaysUsableWhileHeld) {
  Ref<ITextTable> t = Table({{"a"}, {"b"}});
  Ref<ITextRow> held = t->GetRow(0);
  t->DeleteRow(0);
  EXPECT_EQ(t->RowCount(), 1);
  EXPECT_EQ(held->GetCell(0)->GetCellText(), "a");
  Ref<ITextCell> cell = t->GetRow(0)->GetCell(0);
  t->ClearRows();
  EXPECT_EQ(cell->GetCellText(), "b");
  // The last holder of a cell keeps the whole table alive.
  t = nullptr;
  held = nullptr;
  EXPECT_EQ(cell->GetCellText(), "b");
}

}  // namespace
}  // namespace qv
