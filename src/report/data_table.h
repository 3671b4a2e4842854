// A table of an RTF report as data: its rows of trimmed cell texts and its
// name, the text of the nearest paragraph above it. The name picks what the
// rows mean: a past history (date and problem per row) or current
// medications (drug, dose, directions) when it equals the editing
// configuration's heading for them, nothing in particular otherwise. The
// editing model writes the tables that hold data as OBX segments
// (editing/rtf_report_reader.h); the texts and codes of the rows are here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "platform/interfaced.h"

namespace qv {

enum class TDataTableKind : uint8_t { Generic, PastHistory, CurrentMedications };

class IDataTable : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{644EEE1E-CD0F-4CE5-82A9-372A771120DD}"};
  virtual int32_t ColumnCount() = 0;
  virtual int32_t RowCount() = 0;
  virtual std::string GetName() = 0;
  virtual void SetName(const std::string& name) = 0;
  // Empty past the row's cells; a row past the last is std::out_of_range.
  virtual std::string Cell(int32_t row, int32_t column) = 0;
  // What the heading says the table holds (chosen on first need).
  virtual TDataTableKind Kind() = 0;
  // The row's value text, code, coding system and date (HL7, may be empty).
  virtual std::string RowText(int32_t row) = 0;
  virtual std::string RowCode(int32_t row) = 0;
  virtual std::string CodingSystem() = 0;
  virtual std::string RowDate(int32_t row) = 0;
  virtual void FillIdentifier(int32_t row, const Ref<IHL7CE>& identifier) = 0;
  // Whether the rows, and the heading, become segments.
  virtual bool WritesRows() = 0;
  virtual bool WritesHeading() = 0;
};

class TDataTableStrategy;

class TDataTable : public TebInterfacedObject, public IDataTable {
 public:
  TDataTable(std::string name, std::vector<std::vector<std::string>> rows, std::vector<int32_t> widths);
  ~TDataTable() override;

  int32_t ColumnCount() override { return Columns; }
  int32_t RowCount() override { return static_cast<int32_t>(Rows.size()); }
  std::string GetName() override { return Name; }
  void SetName(const std::string& name) override;
  std::string Cell(int32_t row, int32_t column) override;
  TDataTableKind Kind() override;
  std::string RowText(int32_t row) override;
  std::string RowCode(int32_t row) override;
  std::string CodingSystem() override;
  std::string RowDate(int32_t row) override;
  void FillIdentifier(int32_t row, const Ref<IHL7CE>& identifier) override;
  bool WritesRows() override;
  bool WritesHeading() override;

  const std::vector<int32_t>& GetWidths() const { return Widths; }
  // The cells the row itself has (a row past the last is std::out_of_range).
  int32_t CellCount(int32_t row) const;

 private:
  TDataTableStrategy& Strategy();

  std::string Name;
  int32_t Columns = 0;
  std::vector<std::vector<std::string>> Rows;
  std::vector<int32_t> Widths;
  std::unique_ptr<TDataTableStrategy> Chosen;
};

// "5 March 1970" as an HL7 date; empty when it is not a day, a full English
// month name and a year.
std::string PastHistoryDate(const std::string& text);

}  // namespace qv
