/*
 * Gives the rows of a report table their meaning as message data. GetDataTable turns a laid-out
 * RTF table into cleaned cells and names it after the text above it. The first question about
 * meaning makes Strategy compare that name with the configured headings and pick one strategy
 * object. Row questions are forwarded to that object, which reads the cells back through the
 * table. The choice is kept until SetName drops it.
 */
#include "report/data_table.h"

#include <array>
#include <stdexcept>

#include "config/editing_config.h"
#include "config/framework_config.h"
#include "hl7/hl7_datetime.h"
#include "platform/text_case.h"
#include "report/rtf_reader.h"
#include "report/rtf_table.h"
#include "util/string_utils.h"

namespace qv {

namespace {

Ref<IHL7EditingConfig> EditingConfig() { return GetFrameworkConfig()->GetHL7EditingConfig(); }

}  // namespace

// What the rows of a table mean; the generic table's rows are only text.
class TDataTableStrategy {
 public:
  // The plain reference holds because the table owns its strategy through Chosen and so outlives
  // it.
  explicit TDataTableStrategy(TDataTable& table) : Table(table) {}
  virtual ~TDataTableStrategy() = default;

  virtual TDataTableKind Kind() const { return TDataTableKind::Generic; }
  // Each cell is padded to its column's width and followed by one space; a column with no width
  // given counts as 0. With widths {6, 4}, the cells "ab" and "c" give "ab" and five spaces, then
  // "c" and four.
  virtual std::string RowText(int32_t row) {
    std::string text;
    const std::vector<int32_t>& widths = Table.GetWidths();
    // The row's own cells: a shorter row is not padded out to the widest.
    for (int32_t c = 0; c < Table.CellCount(row); ++c) {
      const int width = static_cast<size_t>(c) < widths.size() ? widths[static_cast<size_t>(c)] : 0;
      text += PadRight(Table.Cell(row, c), width);
      text += ' ';
    }
    return text;
  }
  virtual std::string RowCode(int32_t row) { return Table.Cell(row, 0); }
  virtual bool WritesRows() { return false; }
  virtual std::string CodingSystem() { return "L"; }
  // Goes through the virtual RowCode and CodingSystem, so a subclass that changes only those keeps
  // a matching identifier: current medications send the first cell as both code and text, under
  // "MD".
  virtual void FillIdentifier(int32_t row, const Ref<IHL7CE>& identifier) {
    const std::string code = RowCode(row);
    identifier->SetIdentifier(code);
    identifier->SetText(code);
    identifier->SetNameOfCodingSystem(CodingSystem());
  }
  virtual std::string RowDate(int32_t) { return {}; }
  virtual bool WritesHeading() { return true; }

 protected:
  TDataTable& Table;
};

namespace {

class TPastHistory : public TDataTableStrategy {
 public:
  using TDataTableStrategy::TDataTableStrategy;
  TDataTableKind Kind() const override { return TDataTableKind::PastHistory; }
  std::string RowText(int32_t row) override { return Table.Cell(row, 1); }
  std::string RowCode(int32_t) override { return "11348-0"; }
  bool WritesRows() override { return true; }
  std::string CodingSystem() override { return "LN"; }
  // All rows share one fixed code, so what tells them apart is RowText (second cell) and RowDate
  // (first cell).
  void FillIdentifier(int32_t, const Ref<IHL7CE>& identifier) override {
    identifier->SetIdentifier("11348-0");
    identifier->SetText("");
    identifier->SetNameOfCodingSystem("LN");
  }
  std::string RowDate(int32_t row) override { return PastHistoryDate(Table.Cell(row, 0)); }
};

class TCurrentMedications : public TDataTableStrategy {
 public:
  using TDataTableStrategy::TDataTableStrategy;
  TDataTableKind Kind() const override { return TDataTableKind::CurrentMedications; }
  // CleanCell strips \x02 and \x03 from the cells, so in a table built by GetDataTable this pair
  // is the only one in the text.
  std::string RowText(int32_t row) override { return Table.Cell(row, 1) + "\x02 Sig:\x03" + Table.Cell(row, 2); }
  bool WritesRows() override { return true; }
  std::string CodingSystem() override { return "MD"; }
  // Asks the configuration on each call, whereas the choice of strategy is kept.
  bool WritesHeading() override { return !EditingConfig()->GetCaptureAsREF(); }
};

}  // namespace

// "5 March 1970" splits into three parts, "March" matches the third name without regard to case,
// and year 1970, month 3, day 5 go to TryMakeHL7DT. "Mar" leaves month at 0 and gives an empty
// result, as does a day the calendar function refuses.
std::string PastHistoryDate(const std::string& text) {
  static const std::array<const char*, 12> months = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                                     "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  std::vector<std::string> parts;
  SplitToList(text, ' ', &parts);
  if (parts.size() != 3 || !IsAllDigits(parts[0]) || !IsAllDigits(parts[2]) || parts[0].size() > 2 ||
      parts[2].size() != 4)
    return {};
  int month = 0;
  for (size_t i = 0; i < months.size(); ++i)
    if (AsciiUpper(parts[1]) == months[i]) month = static_cast<int>(i) + 1;
  std::string date;
  if (month == 0 || !TryMakeHL7DT(StrToIntSafe(parts[2], 0), month, StrToIntSafe(parts[0], 0), date)) return {};
  return date;
}

TDataTable::TDataTable(std::string name, std::vector<std::vector<std::string>> rows, std::vector<int32_t> widths)
    : Name(std::move(name)), Rows(std::move(rows)), Widths(std::move(widths)) {
  // Rows may differ in length: Columns is the longest one's count, and 0 for a table without rows.
  for (const auto& row : Rows) Columns = std::max(Columns, static_cast<int32_t>(row.size()));
}

// Defined here because unique_ptr needs the complete TDataTableStrategy to delete it, and the
// header only declares that class.
TDataTable::~TDataTable() = default;

// The name decides the strategy, so the old choice must go with the old name.
void TDataTable::SetName(const std::string& name) {
  Name = name;
  Chosen.reset();
}

int32_t TDataTable::CellCount(int32_t row) const {
  if (row < 0 || row >= static_cast<int32_t>(Rows.size()))
    throw std::out_of_range("no row " + std::to_string(row) + " in the data table");
  return static_cast<int32_t>(Rows[static_cast<size_t>(row)].size());
}

std::string TDataTable::Cell(int32_t row, int32_t column) {
  // The column sign is tested first, so a negative column gives an empty text even for a row that
  // does not exist; otherwise CellCount throws for a bad row.
  if (column < 0 || column >= CellCount(row)) return {};
  return Rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// Compares without regard to ASCII case, and past history wins if both configured headings are the
// same. A heading changed in the configuration after the choice is not noticed until SetName is
// called.
TDataTableStrategy& TDataTable::Strategy() {
  if (!Chosen) {
    Ref<IHL7EditingConfig> config = EditingConfig();
    const std::string name = AsciiUpper(Name);
    if (name == AsciiUpper(config->GetPastHistoryHeader()))
      Chosen = std::make_unique<TPastHistory>(*this);
    else if (name == AsciiUpper(config->GetMedicationHeader()))
      Chosen = std::make_unique<TCurrentMedications>(*this);
    else
      Chosen = std::make_unique<TDataTableStrategy>(*this);
  }
  return *Chosen;
}

TDataTableKind TDataTable::Kind() { return Strategy().Kind(); }
std::string TDataTable::RowText(int32_t row) { return Strategy().RowText(row); }
std::string TDataTable::RowCode(int32_t row) { return Strategy().RowCode(row); }
std::string TDataTable::CodingSystem() { return Strategy().CodingSystem(); }
std::string TDataTable::RowDate(int32_t row) { return Strategy().RowDate(row); }
void TDataTable::FillIdentifier(int32_t row, const Ref<IHL7CE>& identifier) {
  Strategy().FillIdentifier(row, identifier);
}
bool TDataTable::WritesRows() { return Strategy().WritesRows(); }
bool TDataTable::WritesHeading() { return Strategy().WritesHeading(); }

// ---- From a laid-out table ----

namespace {

std::string CleanCell(const std::string& text) { return TrimLayoutSpace(RemoveChars(text, "\x02\x03\r\n")); }

}  // namespace

Ref<IDataTable> TRTFTable::GetDataTable(TRTFSectionList& list, int32_t index) const {
  std::vector<std::vector<std::string>> rows;
  const size_t used = Rows.empty() ? 0 : Rows.size() - 1;  // the last row is the one a row end began
  for (size_t r = 0; r < used; ++r) {
    std::vector<std::string> cells;
    // The last cell of a row is left out, like the last row of the table: three stored cells give
    // two. A row with fewer than two still goes in, empty, so row numbers match those of the
    // layout.
    if (Rows[r].size() >= 2)
      for (size_t c = 0; c + 1 < Rows[r].size(); ++c) cells.push_back(CleanCell(Rows[r][c].Text));
    rows.push_back(std::move(cells));
  }
  std::string name = "Table " + std::to_string(index);
  // Walks back from the table to the nearest item that renders to some text. An item of kind 1
  // ends the search, and the name then stays "Table " and the index.
  for (int32_t i = index - 1; i >= 0; --i) {
    TRTFSectionItem& item = list.Item(i);
    if (item.Kind() == 1) break;
    TStringBuffer out(256, 256);
    item.Render(out, list, i);
    // The colon is removed so that "Medications:" can equal a configured heading "Medications".
    const std::string heading = Trim(RemoveChars(out.CopyText(), "\x02\x03\r\n:"));
    if (!heading.empty()) {
      name = heading;
      break;
    }
  }
  return MakeRef<TDataTable>(std::move(name), std::move(rows), NaturalWidths);
}

}  // namespace qv
