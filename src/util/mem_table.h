// An in-memory table: typed columns, rows, and cursors over them. Several
// cursors may share one set of rows (CloneCursor); each keeps its own order
// (IndexFieldNames), filter and current row, so a look-up cursor can search
// while the cursor a grid shows stays where it is.
//
//   TMemTable terms;
//   terms.AddField("atCode", TMemFieldType::ftString, 255, "Local Code", 5);
//   terms.AddField("Text", TMemFieldType::ftString, 255);
//   terms.Append(); terms.SetString("atCode", "at0001"); terms.Post();
//   TMemTable lookup; lookup.CloneCursor(terms);
//   lookup.SetIndexFieldNames("atCode");
//   if (lookup.Locate("atCode", {"AT0001"}, {TMemLocateOption::loCaseInsensitive})) ...
//
// Values are kept as given: texts are never cut to the column's size, which
// is a hint for display and for writers with fixed widths.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

enum class TMemFieldType { ftString, ftInteger, ftFloat, ftBoolean, ftDateTime };

// Empty (null), text, integer, real (also date-times) or Boolean.
using TMemValue = std::variant<std::monostate, std::string, int64_t, double, bool>;

struct TMemFieldDef {
  std::string Name;
  TMemFieldType DataType = TMemFieldType::ftString;
  int Size = 0;              // characters, for texts
  std::string DisplayLabel;  // the grid's column title; the name when empty
  int DisplayWidth = 0;      // characters; 0 lets the grid decide
  bool Required = false;     // Post refuses a row where it is null or empty

  const std::string& Label() const { return DisplayLabel.empty() ? Name : DisplayLabel; }
};

class EMemTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TMemTableState { dsBrowse, dsEdit, dsInsert };

enum class TMemLocateOption { loCaseInsensitive, loPartialKey };
using TMemLocateOptions = std::vector<TMemLocateOption>;

class TMemTable;

// A read-only view of one row, handed to filters.
class TMemRecord {
 public:
  TMemRecord(const TMemTable& table, const std::vector<TMemValue>& values) : table_(table), values_(values) {}
  const TMemValue& Value(std::string_view field) const;
  const TMemValue& Value(int field) const { return values_.at(static_cast<size_t>(field)); }
  std::string AsString(std::string_view field) const;

 private:
  const TMemTable& table_;
  const std::vector<TMemValue>& values_;
};

using TMemFilter = std::function<bool(const TMemRecord&)>;

class TMemTable : public TObject {
 public:
  TMemTable();
  ~TMemTable() override;
  TMemTable(const TMemTable&) = delete;
  TMemTable& operator=(const TMemTable&) = delete;

  // Makes this cursor a second view of the source's rows and fields, with
  // its own order, filter and position (the source's order is taken over).
  void CloneCursor(TMemTable& source);

  // Columns, shared by every cursor of the rows; added while there are no rows.
  TMemFieldDef& AddField(std::string name, TMemFieldType type = TMemFieldType::ftString, int size = 0,
                         std::string displayLabel = {}, int displayWidth = 0);
  int FieldCount() const;
  const TMemFieldDef& Field(int index) const;
  TMemFieldDef& Field(int index);
  // The column's position without regard to case, -1 when there is none.
  int FindField(std::string_view name) const;
  // As FindField; an unknown name raises EMemTableError "Field 'x' not found".
  int FieldIndex(std::string_view name) const;

  // Order: column names separated by ';'; empty for the order of insertion.
  // Equal keys keep the order of insertion.
  void SetIndexFieldNames(std::string_view names);
  const std::string& GetIndexFieldNames() const { return indexNames_; }
  // Texts in the order compare without regard to ASCII case when set.
  void SetCaseInsensitiveIndex(bool value);

  // Rows for which the filter answers false are hidden while Filtered is on.
  void SetFilter(TMemFilter filter);
  void SetFiltered(bool value);
  bool GetFiltered() const { return filtered_; }
  const TMemFilter& GetFilter() const { return filter_; }
  // A filter that keeps the rows whose column equals the value.
  void FilterEquals(std::string_view field, std::string value, bool caseInsensitive = false);

  // Called after Append or Insert has made the new, empty row current;
  // fills defaults before the caller fills its values.
  std::function<void(TMemTable&)> OnNewRecord;

  // Walking the visible rows in this cursor's order.
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecordCount() const;
  // 1-based position of the current row, 0 when there is none.
  int GetRecNo() const;
  void SetRecNo(int recNo);

  // Moves to the first visible row whose columns (';'-separated) equal the
  // values; stays put and answers false when none does.
  bool Locate(std::string_view fields, const std::vector<std::string>& values,
              const TMemLocateOptions& options = {});

  // Editing. Append and Insert start a new row (Insert before the current
  // row in the order of insertion), Edit the current one; Post stores it,
  // Cancel drops the change. Moving, Append, Insert and Edit post a pending
  // change first. A required column left empty raises EMemTableError
  // "Field 'x' must have a value" and the row stays in editing.
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  // Removes the current row; the next row (or the new last) becomes current.
  void Delete();
  // Removes every row.
  void EmptyDataSet();
  TMemTableState State() const { return state_; }

  // The current row's values (the edit buffer while editing). Without a
  // current row the values are empty.
  const TMemValue& Value(std::string_view field) const;
  std::string AsString(std::string_view field) const;
  int64_t AsInteger(std::string_view field) const;
  double AsFloat(std::string_view field) const;
  bool AsBoolean(std::string_view field) const;
  bool IsNull(std::string_view field) const;
  // Writing needs Edit, Append or Insert first ("Dataset not in edit or
  // insert mode" otherwise).
  void SetValue(std::string_view field, TMemValue value);
  void SetString(std::string_view field, std::string value) { SetValue(field, std::move(value)); }
  // Append, SetString of each text by column number, Post: one row in one
  // call, for readers that fill many rows (columns found once).
  void AppendTexts(std::initializer_list<std::pair<int, std::string_view>> texts);

  // A visible row's value by 0-based position in this cursor's order,
  // without moving the cursor (what a grid model reads).
  const TMemValue& RowValue(int row, int field) const;

  // Changes on every insert, change or removal of a row, in any cursor.
  uint64_t DataVersion() const;

  // Text of any value: integers in decimal, reals with '.', Booleans
  // "True"/"False", empty for null.
  static std::string ValueToText(const TMemValue& value);

 private:
  struct TRow;
  struct TData;

  void Rebuild() const;
  void CheckBrowseMode();
  void MoveTo(int index) const;
  int CurrentIndex() const;
  const std::vector<TMemValue>* CurrentValues() const;
  int CompareRows(const TRow& a, const TRow& b) const;
  void SetOrderColumns();
  void StartNew(bool atCurrent);

  std::shared_ptr<TData> data_;
  std::string indexNames_;
  std::vector<int> order_;
  bool caseInsensitiveIndex_ = false;
  TMemFilter filter_;
  bool filtered_ = false;

  // The visible rows, rebuilt when the rows, order or filter change.
  mutable std::vector<std::shared_ptr<TRow>> view_;
  mutable uint64_t viewVersion_ = UINT64_MAX;
  mutable bool viewStale_ = true;
  mutable uint64_t currentId_ = 0;  // 0: no current row
  mutable int currentIndex_ = -1;
  mutable bool eof_ = true;
  mutable bool bof_ = true;

  TMemTableState state_ = TMemTableState::dsBrowse;
  std::vector<TMemValue> buffer_;
  bool insertAtCurrent_ = false;
};

}  // namespace qv
