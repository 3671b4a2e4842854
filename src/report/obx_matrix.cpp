/*
 * Gathers observations into a cumulative table with tests as rows and order groups or single
 * observations as columns. A matrix first adds a column to the store and then hands it the
 * observations, which join a fitting row or start a new one in that column. Cells are sparse
 * strings keyed by a prefix and the column's number: R for text, RA for flags, KEYID for the group
 * and RRR for the position against the reference range. Column numbers follow arrival, while a
 * list sorted by timestamp gives the order of display. Five header rows come first, and the graph
 * iterator counts on that.
 */
#include "report/obx_matrix.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <mutex>
#include <utility>

#include "hl7/hl7_msg_intf.h"
#include "gello/values/gello_unit_manager.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {

namespace {

// Guards the hook below, which may be replaced while another thread is asking for a name.
std::mutex g_nameLock;
TTestNameHook& NameHook() {
  static TTestNameHook hook;
  return hook;
}

// The identifier of the units, or an empty string without any. Rows store this form and Accepts
// compares in it, so both sides match.
std::string Units(const Ref<IOBX>& obx) {
  const Ref<IHL7CE> units = obx->GetUnits();
  return units ? units->GetIdentifier() : std::string();
}

// Builds a cell key: "R" and 3 give "R3". Digits follow the prefix directly, so R, RA and RRR
// cannot collide.
std::string Col(const char* entry, int column) { return entry + std::to_string(column); }

}  // namespace

// Hands back the hook that was in place, so a caller can restore it later. An empty hook brings
// back the default naming.
TTestNameHook SetTestNameHook(TTestNameHook Hook) {
  std::lock_guard<std::mutex> g(g_nameLock);
  return std::exchange(NameHook(), std::move(Hook));
}

std::string TestDisplayName(const Ref<IHL7CE>& Code) {
  TTestNameHook hook;
  {
    // The hook is copied under the lock and called outside it. Called inside, a hook that itself
    // asked for a name or set a hook would lock the mutex twice.
    std::lock_guard<std::mutex> g(g_nameLock);
    hook = NameHook();
  }
  // The hook comes before the null test, so it must cope with a null code. Without a hook the name
  // is the code's text, or its identifier if the text is empty.
  if (hook) return hook(Code);
  if (!Code) return {};
  const std::string text = Code->GetText();
  return text.empty() ? Code->GetIdentifier() : text;
}

// ---- rows ----

std::unique_ptr<TDisplayRow> TDisplayRow::CreateHeaderRow(TOBXList* Store, const std::string& Name) {
  Assert(Store != nullptr, "A header row needs a store");
  std::unique_ptr<TDisplayRow> row(new TDisplayRow(Store));
  row->FRowName = Name;
  // In a header row the reference range and units fields hold the captions shown over those
  // columns, not data. No title is set, which AddOBX has to allow for.
  if (Name == "YEAR") {
    row->FValueType = "DATE_HEADER";
    row->FReferenceRange = "Year";
  } else if (Name == "DATE") {
    row->FValueType = "DATE_HEADER";
    row->FReferenceRange = "Day/Month";
  } else if (Name == "TIME") {
    row->FValueType = "TIME_HEADER";
    row->FReferenceRange = "Time";
  } else if (Name == "TESTNAME") {
    row->FValueType = "LINK";
  } else if (Name == "TITLES") {
    row->FValueType = "TITLES";
    row->FReferenceRange = "Ref Range";
    row->FUnits = "Units";
  }
  return row;
}

std::unique_ptr<TDisplayRow> TDisplayRow::CreateValueRow(TOBXList* Store, bool IsNewGroup, const std::string& Title,
                                                         const std::string& Key, int Column, const Ref<IOBX>& OBX) {
  std::unique_ptr<TDisplayRow> row(new TDisplayRow(Store));
  row->FIsNewGroup = IsNewGroup;
  row->FValueType = OBX->GetValue_Type();
  row->FUnits = Units(OBX);
  row->FReferenceRange = OBX->GetReferences_Range();
  row->FTitle = Title;
  row->FRowName = Key;
  // Comes last, because AddValue reads the row's value type and reference range to decide what to
  // store.
  row->AddValue(OBX, Column);
  return row;
}

TOBXValueDisplay& TDisplayRow::Display() {
  // Made at first use, so header rows, which are filled through SetEntry, carry no display.
  if (!FDisplay) FDisplay = std::make_unique<TOBXValueDisplay>();
  return *FDisplay;
}

int TDisplayRow::GetColumnCount() const { return FStore->GetColumnCount(); }

std::string TDisplayRow::GetEntry(const std::string& Name) const {
  auto it = FCells.find(Name);
  return it == FCells.end() ? std::string() : it->second;
}

void TDisplayRow::SetEntry(const std::string& Name, const std::string& Value) {
  // An empty value removes the cell, so absent and empty are the same thing to GetEntry and the
  // map holds only filled cells.
  if (Value.empty())
    FCells.erase(Name);
  else
    FCells[Name] = Value;
}

std::string TDisplayRow::GetCellText(int DisplayColumn) const {
  // A display column out of range becomes -1, and since AddColumn numbers from 0 there is no cell
  // "R-1", so the text is empty. With flags shown, 7.2 flagged H reads "7.2 H".
  const int column = FStore->ColumnAt(DisplayColumn);
  std::string text = GetEntry(Col("R", column));
  const std::string flags = GetEntry(Col("RA", column));
  if (FStore->ShowAbnormalFlags && !flags.empty()) text += " " + flags;
  return text;
}

bool TDisplayRow::Accepts(const Ref<IOBX>& OBX, int Column, const std::string& Key) {
  const std::string type = OBX->GetValue_Type();
  // NM and SN may share a row. Apart from that the type must be the same, the reference range
  // equal as text, and the units equal by the unit manager's judgement.
  const bool sameType = SameText(type, FValueType) || (type == "SN" && FValueType == "NM") ||
                        (type == "NM" && FValueType == "SN");
  if (!sameType) return false;
  if (OBX->GetReferences_Range() != FReferenceRange) return false;
  if (!GetUnitManager()->SameUnits(Units(OBX), FUnits)) return false;
  if (!SameText(Key, FRowName)) return true;
  // Under the row's own key the column must still be free, so a second result of a test in one
  // column goes to another row. Flags are tested as well, because an FT row stores no text.
  return GetEntry(Col("R", Column)).empty() && GetEntry(Col("RA", Column)).empty();
}

void TDisplayRow::AddValue(const Ref<IOBX>& OBX, int Column) {
  TOBXValueDisplay& display = Display();
  display.SetOBX(OBX);
  // Ties the cell to the order group it came from; GroupID must be set before values are added.
  SetEntry(Col("KEYID", Column), FStore->GroupID);
  if (display.IsAbnormal()) SetEntry(Col("RA", Column), display.GetAbnormalFlagsText());
  // Free text is not put in a cell; such a row keeps just the group and any abnormal flags.
  if (FValueType == "FT") return;
  SetEntry(Col("R", Column), display.GetValueText());
  const Ref<IHL7CE> id = OBX->GetObservation_Identifier();
  if (id && id->GetIdentifier() == "QV-TEXT") return;
  double low = 0, high = 0;
  // Without a readable numeric range there is nothing to place the value against, so no RRR cell
  // is written.
  if (!ParseReferenceRange(FReferenceRange, low, high, 0)) return;
  const double value = display.GetValueAsFloat();
  double position;
  // Maps the low bound to 0.1 and the high bound to 1. With a range of 4 to 8, a value of 5 gives
  // 0.1 + 0.9 * 1 / 4 = 0.325 and 10 gives 1.45. Below the range, 2 gives 0.01 + 0.09 * 2 / 4 =
  // 0.055. Both formulas meet at 0.1 for the low bound itself.
  if (value >= low)
    position = 0.1 + 0.9 * (value - low) / (high - low);
  else
    // Below a bound of 0 (a negative value) there is nothing to divide by.
    position = low == 0 ? 0.01 : 0.01 + 0.09 * value / low;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", position);
  SetEntry(Col("RRR", Column), buffer);
}

// ---- store ----

TOBXList::TOBXList() = default;

void TOBXList::Clear() {
  FRows.clear();
  // This map holds plain pointers into the rows, so it has to be emptied together with them.
  FFirstOfKey.clear();
  FPreviousTitle.clear();
}

void TOBXList::CheckRoom(int Rows, int Columns) const {
  // The product is taken in 64 bits so that it cannot overflow before the comparison. Callers
  // check before they change anything, so the exception leaves the table as it was.
  if (Rows > kMaxRows || static_cast<int64_t>(Rows) * Columns > kMaxCells)
    throw std::length_error("Too many results for the cumulative table");
}

int TOBXList::ColumnAt(int DisplayColumn) const {
  const int count = GetColumnCount();
  // Turns a place on screen into the column's stored number. With four columns reversed, place 0
  // is index 3, the latest timestamp.
  const int index = ReverseColumns ? count - 1 - DisplayColumn : DisplayColumn;
  return index >= 0 && index < count ? FColumns[static_cast<size_t>(index)].second : -1;
}

TDisplayRow* TOBXList::HeaderRow(const std::string& Name) {
  for (auto& [key, row] : FRows)
    if (key == Name) return row.get();
  return nullptr;
}

void TOBXList::AddColumn(const std::string& Timestamp, const std::string& Title) {
  // Counts at least five rows, because the first column brings the header rows with it.
  CheckRoom(std::max(GetRowCount(), 5), GetColumnCount() + 1);
  // The number is the count so far and does not change later, so cells stay valid however the
  // columns are sorted.
  FCurrentColumn = GetColumnCount();
  const std::string ts = StripZoneSuffix(Timestamp);
  // Finds the place that keeps the list sorted by time. If 20240301 is added before 20240105, the
  // second is stored as column 1 but displayed first. An equal timestamp goes in front of the one
  // already there.
  auto at = std::lower_bound(FColumns.begin(), FColumns.end(), ts,
                             [](const auto& entry, const std::string& t) { return CompareText(entry.first, t) < 0; });
  FColumns.insert(at, {ts, FCurrentColumn});
  if (FRows.empty())
    for (const char* name : {"YEAR", "DATE", "TIME", "TESTNAME", "TITLES"})
      Insert(GetRowCount(), name, TDisplayRow::CreateHeaderRow(this, name));
  const std::string date = HL7DatePart(ts);
  // The characters after the eighth are the time: 202403051430 splits into 20240305 and 1430. A
  // bare date leaves the time empty.
  const std::string time = ts.size() > 8 ? ts.substr(8) : std::string();
  auto header = [&](const char* name, const std::string& text) {
    // Writes the text and the group into the new column, so GroupID must already be that of the
    // group being added.
    if (TDisplayRow* row = HeaderRow(name)) {
      row->SetEntry(Col("R", FCurrentColumn), text);
      row->SetEntry(Col("KEYID", FCurrentColumn), GroupID);
    }
  };
  header("YEAR", FormatHL7Date(date, "yyyy"));
  header("DATE", FormatHL7Date(date, "dd.mm"));
  header("TIME", FormatHL7TM(time, "hh:nn"));
  if (Title == "EBOLA") header("TESTNAME", AsciiUpper(Title));
}

int TOBXList::FirstRowOfKey(const std::string& Key) const {
  auto it = FFirstOfKey.find(Key);
  if (it == FFirstOfKey.end()) return -1;
  // The map stores a row pointer and not a position, because inserting a row shifts those after
  // it. The scan finds where the row stands now; an unknown key has already returned.
  for (size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].second.get() == it->second) return static_cast<int>(i);
  return -1;
}

void TOBXList::Insert(int Position, const std::string& Key, std::unique_ptr<TDisplayRow> Row) {
  CheckRoom(GetRowCount() + 1, GetColumnCount());
  // A row of a key goes after the key's first row, or is the first.
  FFirstOfKey.emplace(Key, Row.get());
  // Moving the pointer does not move the row, so the address just put in the map stays good, also
  // when the vector grows.
  FRows.insert(FRows.begin() + Position, {Key, std::move(Row)});
}

void TOBXList::AddOBX(const Ref<IOBX>& OBX) {
  const Ref<IHL7CE> id = OBX->GetObservation_Identifier();
  const std::string key = CEResultKey(id);
  const std::string title = TestDisplayName(id);
  // A new group begins where the title differs from that of the observation before. Only a row
  // appended at the end uses this.
  const bool newGroup = title != FPreviousTitle;
  FPreviousTitle = title;

  int candidate = FirstRowOfKey(key);
  // A test not yet known by its key may join a row with the same title, in any case. An empty
  // title must not be looked up, as it would match the untitled header rows.
  if (candidate < 0 && !title.empty())
    for (size_t i = 0; i < FRows.size(); ++i)
      if (SameText(FRows[i].second->GetTitle(), title)) {
        candidate = static_cast<int>(i);
        break;
      }
  if (candidate < 0) {
    Insert(GetRowCount(), key, TDisplayRow::CreateValueRow(this, newGroup, title, key, FCurrentColumn, OBX));
    return;
  }
  TDisplayRow* row = FRows[static_cast<size_t>(candidate)].second.get();
  if (row->Accepts(OBX, FCurrentColumn, key)) {
    row->AddValue(OBX, FCurrentColumn);
    return;
  }
  const std::string& storedKey = FRows[static_cast<size_t>(candidate)].first;
  int position = candidate + 1;
  // Tries the rows that follow under the same stored key, which hold the test's other units,
  // ranges or repeated results. The reference to that key is good only until a row is inserted.
  for (; position < GetRowCount() && FRows[static_cast<size_t>(position)].first == storedKey; ++position) {
    TDisplayRow* next = FRows[static_cast<size_t>(position)].second.get();
    if (next->Accepts(OBX, FCurrentColumn, key)) {
      next->AddValue(OBX, FCurrentColumn);
      return;
    }
  }
  if (position >= GetRowCount()) position = candidate + 1;
  // A further row of a known test does not begin a group, whatever newGroup says, so it stays with
  // the row it was split from.
  Insert(position, key, TDisplayRow::CreateValueRow(this, false, title, key, FCurrentColumn, OBX));
}

// ---- matrix ----

void TCustomOBXMatrix::AddOrderGroup(const Ref<IMESSAGE_ORX>& Group, int GroupIndex,
                                     const Ref<IHL7CEList>& TestCodes) {
  Assert(Group != nullptr, "AddOrderGroup needs a group");
  const int count = Group->GetOBXCount();
  // Collected before the store is touched, so a group without any wanted test adds no empty
  // column. The loop moves the group's current observation and leaves it at the last one.
  std::vector<Ref<IOBX>> wanted;
  for (int i = 0; i < count; ++i) {
    Group->SetOBXIndex(i);
    Ref<IOBX> obx = Group->GetOBX();
    if (obx && CEListContains(obx->GetObservation_Identifier(), TestCodes)) wanted.push_back(obx);
  }
  if (wanted.empty()) return;
  // Set ahead of AddColumn, which already writes it into the header cells.
  FStore.GroupID = std::to_string(GroupIndex);
  const Ref<IOBR> obr = Group->GetOBR();
  const Ref<IHL7CE> service = obr ? obr->GetUniversal_Service_ID() : Ref<IHL7CE>();
  // A missing OBR gives an empty timestamp, which sorts before the dated columns.
  FStore.AddColumn(obr ? obr->GetObservation_Date() : std::string(), service ? service->GetText() : std::string());
  for (const Ref<IOBX>& obx : wanted) FStore.AddOBX(obx);
}

void TOBXMatrix::AddOBX(const Ref<IOBX>& OBX) {
  Assert(OBX != nullptr, "AddOBX needs an OBX");
  // Each observation gets a column of its own, dated by its own observation date.
  FStore.AddColumn(OBX->GetDate_Of_Observation(), "");
  FStore.AddOBX(OBX);
}

// ---- iterator ----

void TOBXMatrixGraphIterator::Build() {
  FIndex = 0;
  FRows.clear();
  const int count = FMatrix->GetRowCount();
  // A snapshot of plain row pointers: it misses rows added later, and it must not outlive the
  // store's rows.
  for (int i = 0; i < count; ++i) FRows.push_back(FMatrix->GetRow(i));
  if (count <= 4 || FPreferred.empty()) return;
  const auto n = static_cast<long long>(FPreferred.size());
  auto order = [&](int p) {
    const std::string& name = FRows[static_cast<size_t>(p)]->GetRowName();
    // Preferred rows get negative ranks in the order of the list, the others their own position.
    // With three names, the first at row 7 ranks -3 * 10000 + 7 = -29993 and the third at row 6
    // ranks -9994, both ahead of an unlisted row 9. Rows of one name keep their order, and the
    // ranks stay apart while positions are below 10000.
    for (long long i = 0; i < n; ++i)
      if (FPreferred[static_cast<size_t>(i)] == name) return (i - n) * 10000 + p;
    return static_cast<long long>(p);
  };
  std::vector<std::pair<long long, TDisplayRow*>> rest;
  // Starts at 5 so that the header rows keep their places at the top.
  for (int p = 5; p < count; ++p) rest.emplace_back(order(p), FRows[static_cast<size_t>(p)]);
  std::stable_sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 0; k < rest.size(); ++k) FRows[5 + k] = rest[k].second;
}

bool TOBXMatrixGraphIterator::Next(TDisplayRow*& Row) {
  // A negative index means the rows have not been gathered yet, so the first call does it.
  if (FIndex < 0) Build();
  if (IsDone()) return false;
  Row = FRows[static_cast<size_t>(FIndex++)];
  return true;
}

bool TOBXMatrixGraphIterator::NextGroup(TDisplayRowArray& Rows) {
  if (FIndex < 0) Build();
  Rows.clear();
  for (int i = FIndex; i < static_cast<int>(FRows.size()); ++i) {
    // The row at the current index is taken without asking, since it may itself be marked as a new
    // group; stopping there would return nothing and never move on.
    if (i > FIndex && FRows[static_cast<size_t>(i)]->GetIsNewGroup()) break;
    Rows.push_back(FRows[static_cast<size_t>(i)]);
  }
  // Moves past the rows returned. At the end nothing was gathered, so the index stays and the
  // answer is false.
  FIndex += static_cast<int>(Rows.size());
  return !Rows.empty();
}

}  // namespace qv
