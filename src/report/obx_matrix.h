// The cumulative results grid: one row per test, one column per date and
// time, each row with its units and reference range, each cell with the
// value, its abnormal flags and its place within the range for graphs.
// Filled once from order groups or single observations, then read:
//
//   TOBXMatrix m;
//   m.AddOrderGroup(group, 0, codes);   // a column when it holds one of the codes
//   Ref<IOBXMatrixIterator> it = new TOBXMatrixGraphIterator(&m, {});
//   for (TDisplayRow* row; it->Next(row);) use(row->GetTitle(), row->GetCellText(0));
//
// The first column makes five header rows (YEAR, DATE, TIME, TESTNAME,
// TITLES); test rows follow them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"
#include "platform/text_case.h"
#include "report/obx_value_display.h"

namespace qv {

class IMESSAGE_ORX;
class TOBXList;

// The display name of a test: the registrar's LOINC names install the real
// one; until then the CE's Text, else its Identifier. Answers the hook
// replaced.
using TTestNameHook = std::function<std::string(const Ref<IHL7CE>&)>;
TTestNameHook SetTestNameHook(TTestNameHook Hook);
std::string TestDisplayName(const Ref<IHL7CE>& Code);

class TDisplayRow : public TObject {
 public:
  // A header row: its label, units and kind by name.
  static std::unique_ptr<TDisplayRow> CreateHeaderRow(TOBXList* Store, const std::string& Name);
  // A test row holding the OBX's value at the column.
  static std::unique_ptr<TDisplayRow> CreateValueRow(TOBXList* Store, bool IsNewGroup, const std::string& Title,
                                                     const std::string& Key, int Column, const Ref<IOBX>& OBX);

  // The number of columns of the store.
  int GetColumnCount() const;
  // Display column j: the value, then a blank and the flags when shown.
  std::string GetCellText(int DisplayColumn) const;
  // An entry ("R3", "RA3", "RRR3", "KEYID3"); empty when absent.
  std::string GetEntry(const std::string& Name) const;

  // Same value kind, range and units, and no value yet at the column
  // unless the OBX is of another key.
  bool Accepts(const Ref<IOBX>& OBX, int Column, const std::string& Key);
  void AddValue(const Ref<IOBX>& OBX, int Column);
  // An empty value removes the entry.
  void SetEntry(const std::string& Name, const std::string& Value);

  bool GetIsNewGroup() const { return FIsNewGroup; }
  const std::string& GetReferenceRange() const { return FReferenceRange; }
  const std::string& GetTitle() const { return FTitle; }
  const std::string& GetUnits() const { return FUnits; }
  const std::string& GetValueType() const { return FValueType; }
  const std::string& GetRowName() const { return FRowName; }

 private:
  explicit TDisplayRow(TOBXList* Store) : FStore(Store) {}
  TOBXValueDisplay& Display();

  std::map<std::string, std::string> FCells;
  bool FIsNewGroup = false;
  std::string FReferenceRange, FTitle, FUnits, FValueType, FRowName;
  TOBXList* FStore;
  std::unique_ptr<TOBXValueDisplay> FDisplay;
};

using TDisplayRowArray = std::vector<TDisplayRow*>;

// The row store of a matrix.
class TOBXList : public TObject {
 public:
  TOBXList();

  void AddColumn(const std::string& Timestamp, const std::string& Title);
  void AddOBX(const Ref<IOBX>& OBX);
  void Clear();

  int GetRowCount() const { return static_cast<int>(FRows.size()); }
  TDisplayRow* GetRow(int Index) const { return FRows.at(static_cast<size_t>(Index)).second.get(); }
  int GetColumnCount() const { return static_cast<int>(FColumns.size()); }
  // The column number shown at display column j.
  int ColumnAt(int DisplayColumn) const;

  bool ReverseColumns = true;
  bool ShowAbnormalFlags = true;
  std::string GroupID;

  // A table beyond these is refused (std::length_error "Too many results
  // for the cumulative table"), so that a reply cannot make it endless.
  static constexpr int kMaxRows = 1000;
  static constexpr int64_t kMaxCells = 10'000'000;

 private:
  void CheckRoom(int Rows, int Columns) const;
  TDisplayRow* HeaderRow(const std::string& Name);
  int FirstRowOfKey(const std::string& Key) const;
  void Insert(int Position, const std::string& Key, std::unique_ptr<TDisplayRow> Row);

  std::string FPreviousTitle;
  std::vector<std::pair<std::string, std::unique_ptr<TDisplayRow>>> FRows;
  // The first row of each key, without regard to case.
  std::map<std::string, TDisplayRow*, TTextLess> FFirstOfKey;
  int FCurrentColumn = 0;
  // Sorted by timestamp without regard to case; equal ones before earlier.
  std::vector<std::pair<std::string, int>> FColumns;
};

class TCustomOBXMatrix : public TObject {
 public:
  TCustomOBXMatrix() = default;
  ~TCustomOBXMatrix() override { Clear(); }

  // Frees the rows and forgets the previous title; the columns and
  // ReverseColumns stay.
  void Clear() { FStore.Clear(); }
  int GetRowCount() const { return FStore.GetRowCount(); }
  TDisplayRow* GetRow(int Index) const { return FStore.GetRow(Index); }
  int GetColumnCount() const { return FStore.GetColumnCount(); }
  void SetReverseColumns(bool Value) { FStore.ReverseColumns = Value; }
  bool GetShowAbnormalFlags() const { return FStore.ShowAbnormalFlags; }
  // A column of the OBR's date when the group holds a result of one of the
  // codes; those results go into it. A missing group is an assertion failure.
  void AddOrderGroup(const Ref<IMESSAGE_ORX>& Group, int GroupIndex, const Ref<IHL7CEList>& TestCodes);

 protected:
  TOBXList FStore;
};

class TOBXMatrix : public TCustomOBXMatrix {
 public:
  // One column of its own for the OBX.
  void AddOBX(const Ref<IOBX>& OBX);
};

class IOBXMatrixIterator : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{221E5CFB-7170-45C0-9559-3BBFF3145499}"};
  virtual bool IsDone() = 0;
  virtual int GetIndex() = 0;
  // The row at the index and those after it up to a new group.
  virtual bool NextGroup(TDisplayRowArray& Rows) = 0;
  virtual bool Next(TDisplayRow*& Row) = 0;
  virtual void Reset() = 0;
};

// Rows in matrix order, the preferred names (in their order) first after
// the header rows. The rows are taken when first asked for.
class TOBXMatrixGraphIterator : public TebInterfacedObject, public IOBXMatrixIterator {
 public:
  TOBXMatrixGraphIterator(TCustomOBXMatrix* Matrix, std::vector<std::string> PreferredNames)
      : FMatrix(Matrix), FPreferred(std::move(PreferredNames)) {}

  bool IsDone() override { return FIndex >= static_cast<int>(FRows.size()); }
  int GetIndex() override { return FIndex; }
  bool NextGroup(TDisplayRowArray& Rows) override;
  bool Next(TDisplayRow*& Row) override;
  void Reset() override { FIndex = 0; }

 private:
  void Build();

  TCustomOBXMatrix* FMatrix;
  std::vector<std::string> FPreferred;
  TDisplayRowArray FRows;
  int FIndex = -1;
};

}  // namespace qv
