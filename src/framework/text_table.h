// Rows of text cells laid out as fixed-width plain text: each column is as
// wide as its widest cell, long cells wrap onto further lines, and a table
// wider than the room given is narrowed by shortening its widest columns
// first. Lengths and wrapping count characters, never splitting one.
//
//   Ref<ITextTable> t = NewTextTable();
//   Ref<ITextRow> r = t->AddRow();
//   r->AddCell()->SetCellText("Name");
//   std::string text = t->GetText(80);
//
// Rows and cells count with their table: holding any of them keeps the whole
// table alive, and a deleted row stays usable while a caller holds it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"
#include "util/string_buffer.h"

namespace qv {

class ITextCell : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9494411C-1DA6-481A-8231-2A4E35E8E613}"};
  virtual std::string GetCellText() = 0;
  // Lines the text takes in a column of that width.
  virtual int32_t LineCount(int32_t width) = 0;
  virtual void SetCellText(std::string_view text) = 0;
  virtual int32_t Length() = 0;
  // Line number line of the text, padded with blanks to width.
  virtual void WriteLine(TStringBuffer& buffer, int32_t width, int32_t line) = 0;
};

class ITextRow : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6D14BBD8-C2BB-4A1E-874B-A40BAB8D8F23}"};
  virtual Ref<ITextCell> AddCell() = 0;
  virtual int32_t CellCount() = 0;
  virtual void ClearCells() = 0;
  virtual Ref<ITextCell> GetCell(int32_t index) = 0;
  virtual void WriteTo(TStringBuffer& buffer, const std::vector<int32_t>& widths) = 0;
};

class ITextTable : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B9C49D04-9A8F-45B0-8190-2EB86BCA20FA}"};
  virtual void ClearRows() = 0;
  virtual Ref<ITextRow> AddRow() = 0;
  virtual void DeleteRow(int32_t index) = 0;
  // Narrowing to a width not above twice the column count fails the
  // assertion "You ask 2 much!".
  virtual std::string GetText(int32_t width) = 0;
  virtual Ref<ITextRow> GetRow(int32_t index) = 0;
  virtual int32_t RowCount() = 0;
};

Ref<ITextTable> NewTextTable();

}  // namespace qv
