/*
 * Keeps a table of typed rows in memory and moves a cursor over a filtered, sorted view of it.
 * Fields and rows sit in TData, which cursors made by CloneCursor share; view, position, filter
 * and edit buffer belong to each TMemTable. A change to the rows raises the shared version, and
 * Rebuild compares it with the one its view was made from, so other cursors catch up when they
 * next need their view. Edits go Append, Insert or Edit, then SetValue, then Post or Cancel;
 * moving the cursor posts a pending edit.
 */
#include "util/mem_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/text_case.h"

namespace qv {

// The id stays with the row for life, so a cursor can find its row again after a sort, a filter or
// another cursor's change.
struct TMemTable::TRow {
  uint64_t id = 0;
  std::vector<TMemValue> values;
};

struct TMemTable::TData {
  std::vector<TMemFieldDef> fields;
  // Views hold the same pointers, so a row erased through one cursor stays alive in another's view
  // until that is rebuilt.
  std::vector<std::shared_ptr<TRow>> rows;  // in the order of insertion
  uint64_t version = 0;
  // Starts at 1 because a current id of 0 means "no current row".
  uint64_t nextId = 1;
};

namespace {

// Gives Value something to refer to when there is no current row.
const TMemValue kNull{};

// "A; B;;" gives "A" and "B": blanks around a name are cut and empty pieces dropped. An empty text
// gives an empty list.
std::vector<std::string> SplitNames(std::string_view names) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string_view::npos) end = names.size();
    std::string_view piece = names.substr(start, end - start);
    while (!piece.empty() && static_cast<unsigned char>(piece.front()) <= ' ') piece.remove_prefix(1);
    while (!piece.empty() && static_cast<unsigned char>(piece.back()) <= ' ') piece.remove_suffix(1);
    if (!piece.empty()) out.emplace_back(piece);
    start = end + 1;
  }
  return out;
}

[[noreturn]] void NotValid(std::string_view text, std::string_view kind) {
  throw EMemTableError("'" + std::string(text) + "' is not a valid " + std::string(kind) + " value");
}

// The whole text must be a number in range. "-5" passes; "", " 12", "+5", "12a" and anything
// beyond 64 bits raise.
int64_t TextToInteger(std::string_view text) {
  int64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) NotValid(text, "integer");
  return v;
}

// The decimal point is "." whatever the locale, matching what ValueToText writes.
double TextToFloat(std::string_view text) {
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) NotValid(text, "floating point");
  return v;
}

bool TextToBoolean(std::string_view text) {
  if (SameText(text, "True") || text == "1") return true;
  if (SameText(text, "False") || text == "0") return false;
  NotValid(text, "boolean");
}

// The value in the column's own type, so that orders and look-ups compare
// like with like.
TMemValue Coerce(const TMemFieldDef& field, TMemValue value) {
  // Null is kept in any column type. Empty text is not null: outside a string column it raises.
  if (std::holds_alternative<std::monostate>(value)) return value;
  switch (field.DataType) {
    case TMemFieldType::ftString:
      if (auto* s = std::get_if<std::string>(&value)) return std::move(*s);
      return TMemTable::ValueToText(value);
    case TMemFieldType::ftInteger:
      if (auto* s = std::get_if<std::string>(&value)) return TextToInteger(*s);
      // Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2.
      if (auto* d = std::get_if<double>(&value)) return static_cast<int64_t>(std::trunc(*d));
      if (auto* b = std::get_if<bool>(&value)) return static_cast<int64_t>(*b ? 1 : 0);
      return value;
    case TMemFieldType::ftFloat:
    // A date and time is held as a plain double, like a float.
    case TMemFieldType::ftDateTime:
      if (auto* s = std::get_if<std::string>(&value)) return TextToFloat(*s);
      if (auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
      if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
      return value;
    case TMemFieldType::ftBoolean:
      if (auto* s = std::get_if<std::string>(&value)) return TextToBoolean(*s);
      if (auto* i = std::get_if<int64_t>(&value)) return *i != 0;
      if (auto* d = std::get_if<double>(&value)) return *d != 0;
      return value;
  }
  return value;
}

// Gives -1, 0 or 1. Two nulls are equal, which lets the next index field decide between such rows.
int CompareValues(const TMemValue& a, const TMemValue& b, bool caseInsensitive) {
  const bool an = std::holds_alternative<std::monostate>(a), bn = std::holds_alternative<std::monostate>(b);
  if (an || bn) return an == bn ? 0 : an ? -1 : 1;  // empty values first
  if (auto* sa = std::get_if<std::string>(&a)) {
    // Another type compares as its text; two texts without a copy.
    std::string copy;
    const std::string* sb = std::get_if<std::string>(&b);
    if (!sb) {
      copy = TMemTable::ValueToText(b);
      sb = &copy;
    }
    if (caseInsensitive) return CompareText(*sa, *sb);
    const int c = sa->compare(*sb);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  auto num = [](const TMemValue& v) -> double {
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return 0;
  };
  // Integers are compared as they are, because doubles cannot tell 9007199254740992 from
  // 9007199254740993.
  if (std::holds_alternative<int64_t>(a) && std::holds_alternative<int64_t>(b)) {
    const int64_t x = std::get<int64_t>(a), y = std::get<int64_t>(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  const double x = num(a), y = num(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

const TMemValue& TMemRecord::Value(std::string_view field) const {
  return values_[static_cast<size_t>(table_.FieldIndex(field))];
}

std::string TMemRecord::AsString(std::string_view field) const { return TMemTable::ValueToText(Value(field)); }

TMemTable::TMemTable() : data_(std::make_shared<TData>()) {}
TMemTable::~TMemTable() = default;

// Shares the source's rows and fields and takes its index, but starts unfiltered and in browse
// state. An edit pending in this table is dropped, not posted.
void TMemTable::CloneCursor(TMemTable& source) {
  data_ = source.data_;
  indexNames_ = source.indexNames_;
  order_ = source.order_;
  caseInsensitiveIndex_ = source.caseInsensitiveIndex_;
  filter_ = nullptr;
  filtered_ = false;
  state_ = TMemTableState::dsBrowse;
  buffer_.clear();
  currentId_ = 0;
  currentIndex_ = -1;
  // The new data's version could happen to equal the one remembered here, so the view is marked
  // stale outright.
  viewStale_ = true;
}

TMemFieldDef& TMemTable::AddField(std::string name, TMemFieldType type, int size, std::string displayLabel,
                                  int displayWidth) {
  // Rows hold one value per field as of their making; a later field would have no slot in them.
  if (!data_->rows.empty()) throw EMemTableError("Cannot add field '" + name + "' to a table that holds rows");
  if (FindField(name) >= 0) throw EMemTableError("Duplicate field name '" + name + "'");
  data_->fields.push_back(TMemFieldDef{std::move(name), type, size, std::move(displayLabel), displayWidth});
  // The reference is good until the next AddField, which may move the fields.
  return data_->fields.back();
}

int TMemTable::FieldCount() const { return static_cast<int>(data_->fields.size()); }

const TMemFieldDef& TMemTable::Field(int index) const {
  if (index < 0 || index >= FieldCount()) throw EMemTableError("Field index out of range");
  return data_->fields[static_cast<size_t>(index)];
}

TMemFieldDef& TMemTable::Field(int index) {
  if (index < 0 || index >= FieldCount()) throw EMemTableError("Field index out of range");
  return data_->fields[static_cast<size_t>(index)];
}

// Goes through the fields in order and gives -1 for an unknown name, where FieldIndex raises.
int TMemTable::FindField(std::string_view name) const {
  for (size_t i = 0; i < data_->fields.size(); ++i)
    if (SameText(data_->fields[i].Name, name)) return static_cast<int>(i);
  return -1;
}

int TMemTable::FieldIndex(std::string_view name) const {
  const int i = FindField(name);
  if (i < 0) throw EMemTableError("Field '" + std::string(name) + "' not found");
  return i;
}

void TMemTable::SetIndexFieldNames(std::string_view names) {
  std::vector<int> order;
  // Names are resolved before anything changes, so an unknown one raises and leaves the old index
  // in force. An empty list brings back the order of insertion.
  for (const std::string& n : SplitNames(names)) order.push_back(FieldIndex(n));
  CheckBrowseMode();
  indexNames_ = std::string(names);
  order_ = std::move(order);
  viewStale_ = true;
}

void TMemTable::SetCaseInsensitiveIndex(bool value) {
  caseInsensitiveIndex_ = value;
  viewStale_ = true;
}

// Takes effect once SetFiltered(true) has been called as well; the two may come in either order.
void TMemTable::SetFilter(TMemFilter filter) {
  CheckBrowseMode();
  filter_ = std::move(filter);
  viewStale_ = true;
}

void TMemTable::SetFiltered(bool value) {
  CheckBrowseMode();
  filtered_ = value;
  viewStale_ = true;
}

void TMemTable::FilterEquals(std::string_view field, std::string value, bool caseInsensitive) {
  const int index = FieldIndex(field);
  // The column is looked up once and its index captured. Values are compared as text, so the
  // integer 5 matches "5" and a null matches an empty value.
  SetFilter([index, value = std::move(value), caseInsensitive](const TMemRecord& rec) {
    const std::string text = TMemTable::ValueToText(rec.Value(index));
    return caseInsensitive ? SameText(text, value) : text == value;
  });
}

// The first index field that differs decides; 0 means the rows tie on them all.
int TMemTable::CompareRows(const TRow& a, const TRow& b) const {
  for (int f : order_) {
    const int c = CompareValues(a.values[static_cast<size_t>(f)], b.values[static_cast<size_t>(f)],
                                caseInsensitiveIndex_);
    if (c != 0) return c;
  }
  return 0;
}

// Brings the view up to date if this cursor's settings or the shared rows have changed, then finds
// the current row again. Methods that use view_ or the position call it first.
void TMemTable::Rebuild() const {
  if (!viewStale_ && viewVersion_ == data_->version) return;
  view_.clear();
  // The filter should read just the record it is given. The view still counts as stale here, so a
  // filter asking this table for its RecordCount or Eof would enter Rebuild again.
  for (const auto& row : data_->rows)
    if (!filtered_ || !filter_ || filter_(TMemRecord(*this, row->values))) view_.push_back(row);
  if (!order_.empty()) {
    // The sort must be a stable one, so that rows with equal keys stay in the order of insertion.
    const auto before = [this](const auto& a, const auto& b) { return CompareRows(*a, *b) < 0; };
    // Rows often come in their order already (a file read back): then the
    // sort would keep them as they are.
    if (!std::is_sorted(view_.begin(), view_.end(), before)) std::stable_sort(view_.begin(), view_.end(), before);
  }
  viewVersion_ = data_->version;
  viewStale_ = false;

  if (view_.empty()) {
    currentId_ = 0;
    currentIndex_ = -1;
    // An empty view is at both ends at once, so a loop in either direction stops before its first
    // step.
    eof_ = bof_ = true;
    return;
  }
  // Looks for the row by id, as its index may have changed. When it is found, the end flags stay
  // as they were.
  for (size_t i = 0; i < view_.size(); ++i)
    if (view_[i]->id == currentId_) {
      currentIndex_ = static_cast<int>(i);
      return;
    }
  // The current row is gone or hidden: keep the position as far as it goes.
  if (currentId_ == 0 || currentIndex_ < 0) {
    // With no position yet, the cursor goes to the first row.
    currentIndex_ = 0;
    eof_ = false;
    bof_ = true;
  }
  // The row that moved into the old place becomes current. If the cursor was at index 4 and three
  // rows remain, it goes to index 2.
  currentIndex_ = std::min(currentIndex_, static_cast<int>(view_.size()) - 1);
  currentId_ = view_[static_cast<size_t>(currentIndex_)]->id;
}

// The index must lie within the view. Index and id are set together because Rebuild relies on the
// id; the end flags are left to the caller.
void TMemTable::MoveTo(int index) const {
  currentIndex_ = index;
  currentId_ = view_[static_cast<size_t>(index)]->id;
}

int TMemTable::CurrentIndex() const {
  Rebuild();
  return currentIndex_;
}

// A pending edit is posted before the cursor moves or the view changes. Post may raise for a
// missing required value, and the caller's move then does not happen.
void TMemTable::CheckBrowseMode() {
  if (state_ != TMemTableState::dsBrowse) Post();
}

void TMemTable::First() {
  CheckBrowseMode();
  Rebuild();
  if (view_.empty()) return;
  MoveTo(0);
  bof_ = true;
  eof_ = false;
}

void TMemTable::Last() {
  CheckBrowseMode();
  Rebuild();
  if (view_.empty()) return;
  MoveTo(static_cast<int>(view_.size()) - 1);
  // Last sets Eof straight away, whereas Next sets it on trying to go past the last row.
  eof_ = true;
  bof_ = false;
}

// From the first of three rows, two calls reach the third with Eof still false; the next call
// stays there and sets it. A loop of First, Eof and Next thus handles the last row too.
void TMemTable::Next() {
  CheckBrowseMode();
  Rebuild();
  if (view_.empty()) return;
  if (currentIndex_ + 1 < static_cast<int>(view_.size())) {
    MoveTo(currentIndex_ + 1);
    eof_ = bof_ = false;
  } else {
    eof_ = true;
  }
}

void TMemTable::Prior() {
  CheckBrowseMode();
  Rebuild();
  if (view_.empty()) return;
  if (currentIndex_ > 0) {
    MoveTo(currentIndex_ - 1);
    eof_ = bof_ = false;
  } else {
    // Mirrors Next: the cursor stays on the first row, and the attempt to pass it sets Bof.
    bof_ = true;
  }
}

bool TMemTable::Eof() const {
  Rebuild();
  return view_.empty() || eof_;
}

bool TMemTable::Bof() const {
  Rebuild();
  return view_.empty() || bof_;
}

int TMemTable::RecordCount() const {
  Rebuild();
  return static_cast<int>(view_.size());
}

// Counts from 1; an empty view has index -1 and so gives 0.
int TMemTable::GetRecNo() const { return CurrentIndex() + 1; }

void TMemTable::SetRecNo(int recNo) {
  CheckBrowseMode();
  Rebuild();
  // Unlike Next and Prior, a position outside the view raises instead of stopping at the end.
  if (recNo < 1 || recNo > static_cast<int>(view_.size())) throw EMemTableError("Record number out of range");
  MoveTo(recNo - 1);
  eof_ = bof_ = false;
}

// Searches the view from its first row, so rows hidden by the filter are not found and the index
// order decides which match comes first. Without a match the cursor stays where it is, though a
// pending edit has been posted.
bool TMemTable::Locate(std::string_view fields, const std::vector<std::string>& values,
                       const TMemLocateOptions& options) {
  std::vector<int> columns;
  for (const std::string& n : SplitNames(fields)) columns.push_back(FieldIndex(n));
  if (columns.size() != values.size()) throw EMemTableError("Locate needs one value per field");
  const bool ci = std::find(options.begin(), options.end(), TMemLocateOption::loCaseInsensitive) != options.end();
  const bool partial = std::find(options.begin(), options.end(), TMemLocateOption::loPartialKey) != options.end();
  CheckBrowseMode();
  Rebuild();
  for (size_t i = 0; i < view_.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < columns.size() && match; ++k) {
      std::string text = ValueToText(view_[i]->values[static_cast<size_t>(columns[k])]);
      const std::string& want = values[k];
      // Cuts the row's text to the length sought: "Smith" matches "Smi", and an empty value
      // matches any row.
      if (partial && text.size() > want.size()) text.resize(want.size());
      match = ci ? SameText(text, want) : text == want;
    }
    if (match) {
      MoveTo(static_cast<int>(i));
      eof_ = bof_ = false;
      return true;
    }
  }
  return false;
}

void TMemTable::StartNew(bool atCurrent) {
  CheckBrowseMode();
  // Set before OnNewRecord runs, as SetValue in the handler would otherwise raise.
  state_ = TMemTableState::dsInsert;
  insertAtCurrent_ = atCurrent;
  // One null per column, so that SetValue can index the buffer directly.
  buffer_.assign(data_->fields.size(), TMemValue{});
  if (OnNewRecord) OnNewRecord(*this);
}

void TMemTable::Append() { StartNew(false); }
void TMemTable::Insert() { StartNew(true); }

void TMemTable::Edit() {
  CheckBrowseMode();
  const std::vector<TMemValue>* values = CurrentValues();
  if (!values) throw EMemTableError("Cannot perform this operation on an empty dataset");
  // Works on a copy. The row itself, and what other cursors see of it, stays unchanged until Post.
  buffer_ = *values;
  state_ = TMemTableState::dsEdit;
}

// Writes the buffer to the shared rows, and does nothing in browse state. The required fields are
// checked before anything is written, so after a raise the edit is still open to be corrected or
// cancelled.
void TMemTable::Post() {
  if (state_ != TMemTableState::dsBrowse)
    for (size_t i = 0; i < data_->fields.size() && i < buffer_.size(); ++i) {
      const TMemValue& v = buffer_[i];
      // Empty text counts as missing, just like null.
      if (data_->fields[i].Required &&
          (std::holds_alternative<std::monostate>(v) ||
           (std::holds_alternative<std::string>(v) && std::get<std::string>(v).empty())))
        throw EMemTableError("Field '" + data_->fields[i].Name + "' must have a value");
    }
  if (state_ == TMemTableState::dsInsert) {
    auto row = std::make_shared<TRow>();
    row->id = data_->nextId++;
    row->values = std::move(buffer_);
    auto& rows = data_->rows;
    auto at = rows.end();
    // Insert puts the row before the current one in the order of insertion; in an empty view it
    // goes to the end, as with Append. Where an index is set, the sort decides the place shown.
    if (insertAtCurrent_ && CurrentIndex() >= 0) {
      const uint64_t id = currentId_;
      at = std::find_if(rows.begin(), rows.end(), [id](const auto& r) { return r->id == id; });
    }
    // Read before the next line moves the pointer away. Rebuild later finds the new row by this
    // id.
    currentId_ = row->id;
    rows.insert(at, std::move(row));
    ++data_->version;
  } else if (state_ == TMemTableState::dsEdit) {
    const uint64_t id = currentId_;
    auto it = std::find_if(data_->rows.begin(), data_->rows.end(), [id](const auto& r) { return r->id == id; });
    // If the row is no longer in the data, the values are dropped without an error.
    if (it != data_->rows.end()) (*it)->values = std::move(buffer_);
    // New values may change where a row sorts or whether a filter lets it through, so the views
    // must be made again.
    ++data_->version;
  } else {
    return;
  }
  buffer_.clear();
  state_ = TMemTableState::dsBrowse;
  eof_ = bof_ = false;
}

// Dropping the buffer is enough, as the shared rows are not touched before Post.
void TMemTable::Cancel() {
  buffer_.clear();
  state_ = TMemTableState::dsBrowse;
}

// During an insert this just drops the new record. During an edit the changes are dropped and the
// row itself is deleted.
void TMemTable::Delete() {
  if (state_ == TMemTableState::dsInsert) {
    Cancel();
    return;
  }
  Cancel();
  const int index = CurrentIndex();
  if (index < 0) throw EMemTableError("Cannot perform this operation on an empty dataset");
  // Position and id are noted before the row goes, since the Rebuild below replaces the view they
  // refer to.
  const bool wasLast = index == static_cast<int>(view_.size()) - 1;
  const uint64_t id = currentId_;
  std::erase_if(data_->rows, [id](const auto& r) { return r->id == id; });
  ++data_->version;
  // The row after the deleted one takes its place.
  currentId_ = wasLast ? 0 : view_[static_cast<size_t>(index) + 1]->id;
  Rebuild();
  // With the id at 0, Rebuild has gone to the first row; this takes the cursor to the new last
  // one.
  if (!view_.empty() && wasLast) MoveTo(static_cast<int>(view_.size()) - 1);
  eof_ = wasLast || view_.empty();
  bof_ = view_.empty() || currentIndex_ == 0;
}

// Removes the rows for all cursors that share the data, hidden ones included; the fields stay.
void TMemTable::EmptyDataSet() {
  Cancel();
  data_->rows.clear();
  ++data_->version;
}

// During an edit this is the buffer, so readers see the values not yet posted. Null means there is
// no current row.
const std::vector<TMemValue>* TMemTable::CurrentValues() const {
  if (state_ != TMemTableState::dsBrowse) return &buffer_;
  const int index = CurrentIndex();
  return index < 0 ? nullptr : &view_[static_cast<size_t>(index)]->values;
}

const TMemValue& TMemTable::Value(std::string_view field) const {
  // Resolved first, so an unknown name raises even when the table is empty.
  const int f = FieldIndex(field);
  const std::vector<TMemValue>* values = CurrentValues();
  return values ? (*values)[static_cast<size_t>(f)] : kNull;
}

std::string TMemTable::AsString(std::string_view field) const { return ValueToText(Value(field)); }

// Null, or no current row, gives 0. A float is cut towards zero, and text must be a whole integer
// or it raises.
int64_t TMemTable::AsInteger(std::string_view field) const {
  const TMemValue& v = Value(field);
  if (auto* i = std::get_if<int64_t>(&v)) return *i;
  if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(std::trunc(*d));
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&v)) return TextToInteger(*s);
  return 0;
}

double TMemTable::AsFloat(std::string_view field) const {
  const TMemValue& v = Value(field);
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&v)) return TextToFloat(*s);
  return 0;
}

// Null gives false and a number is true unless zero; text other than "True", "False", "1" or "0"
// raises.
bool TMemTable::AsBoolean(std::string_view field) const {
  const TMemValue& v = Value(field);
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int64_t>(&v)) return *i != 0;
  if (auto* d = std::get_if<double>(&v)) return *d != 0;
  if (auto* s = std::get_if<std::string>(&v)) return TextToBoolean(*s);
  return false;
}

// Also true when there is no current row; empty text in a string column is not null.
bool TMemTable::IsNull(std::string_view field) const {
  return std::holds_alternative<std::monostate>(Value(field));
}

void TMemTable::SetValue(std::string_view field, TMemValue value) {
  if (state_ == TMemTableState::dsBrowse) throw EMemTableError("Dataset not in edit or insert mode");
  const int f = FieldIndex(field);
  // The conversion comes first, so a value that does not fit the column raises and leaves the old
  // one in the buffer.
  buffer_[static_cast<size_t>(f)] = Coerce(data_->fields[static_cast<size_t>(f)], std::move(value));
}

// Adds a row in one call, with fields given by index. Columns not listed keep what OnNewRecord put
// there, or null. If a text does not convert, the insert is left open, and Cancel drops it.
void TMemTable::AppendTexts(std::initializer_list<std::pair<int, std::string_view>> texts) {
  Append();
  for (const auto& [field, text] : texts) {
    if (field < 0 || field >= FieldCount()) throw EMemTableError("Field index out of range");
    buffer_[static_cast<size_t>(field)] = Coerce(data_->fields[static_cast<size_t>(field)], std::string(text));
  }
  Post();
}

// Reads a row of the view, counted from 0, without moving the cursor. Values of a pending edit do
// not show here.
const TMemValue& TMemTable::RowValue(int row, int field) const {
  Rebuild();
  if (row < 0 || row >= static_cast<int>(view_.size()) || field < 0 || field >= FieldCount())
    throw EMemTableError("Row or field out of range");
  return view_[static_cast<size_t>(row)]->values[static_cast<size_t>(field)];
}

// Changes made through another cursor on the same data raise this number too.
uint64_t TMemTable::DataVersion() const { return data_->version; }

// The text form that filters, Locate and string columns use. Floats take the shortest text that
// reads back as the same number, so 2.0 gives "2" and is found by that text.
std::string TMemTable::ValueToText(const TMemValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  if (auto* d = std::get_if<double>(&value)) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, r.ptr);
  }
  // Null gives an empty text, the same as an empty string does.
  return {};
}

}  // namespace qv
