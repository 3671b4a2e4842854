#include "clinical/aus_path_list.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "hl7/hl7_datetime.h"
#include "messaging/common_server.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

const char* const kAusPathCodesLine =
    "\"key\",\"cod\",\"des\",\"ss\",\"cc\",\"syn\",\"mcn\",\"grp\",\"qap\",\"rev\",\"sno\",\"frq\"";
const char* const kAusPathTitlesLine =
    "\"key\",\"Code\",\"Description\",\"Source or site\",\"Component or comment\",\"Synonym\",\"MBS Item "
    "num\",\"GRP\",\"RCPA/ QAP\",\"rev\",\"SNOMED\",\"FRQ\"";

std::vector<std::string> SplitAusPathLine(std::string_view line) {
  std::vector<std::string> fields;
  size_t i = 0;
  const size_t n = line.size();
  if (n == 0) return fields;
  for (;;) {
    std::string field;
    if (i < n && line[i] == '"') {
      ++i;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      while (i < n && line[i] != ',') ++i;  // text after the closing quote
    } else {
      while (i < n && line[i] != ',') field += line[i++];
    }
    fields.push_back(std::move(field));
    if (i >= n) break;
    ++i;  // the comma
  }
  return fields;
}

std::string JoinAusPathLine(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    out += '"';
    for (char c : fields[i]) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

void TAusPathList::LoadFromFile(const std::string& fileName) {
  SetText(FileToString(fileName));
}

void TAusPathList::SetText(const std::string& text) {
  lines_ = SplitTextLines(text);
  filter_.clear();
  filtered_ = false;
  filteredRows_.clear();
  Parse();
}

std::string TAusPathList::GetText() const {
  std::string text;
  for (const auto& l : lines_) text += l + "\r\n";
  return text;
}

void TAusPathList::Parse() {
  row_ = kNoRow;
  widthsComputed_ = false;
  columns_.clear();
  fields_.clear();
  if (lines_.size() <= 1) return;
  for (auto& code : SplitAusPathLine(lines_[0])) columns_.push_back({code, 0});
  SelectRow(-1);
  for (size_t c = 0; c < columns_.size(); ++c) columns_[c].Text += "=" + Field(static_cast<int>(c));
}

int TAusPathList::Count() const {
  if (filtered_) return static_cast<int>(filteredRows_.size());
  return std::max(0, static_cast<int>(lines_.size()) - 2);
}

std::string TAusPathList::Field(int column) const {
  if (column < 0 || static_cast<size_t>(column) >= fields_.size()) return {};
  return fields_[static_cast<size_t>(column)];
}

void TAusPathList::ReadFields(int line) {
  if (line >= 0 && static_cast<size_t>(line) < lines_.size())
    fields_ = SplitAusPathLine(lines_[static_cast<size_t>(line)]);
  else
    fields_.clear();
}

int TAusPathList::LineOfRow(int row) const {
  if (filtered_) return row >= 0 && row < static_cast<int>(filteredRows_.size()) ? filteredRows_[row] : -1;
  const int line = row + 2;
  return line >= 0 && line < static_cast<int>(lines_.size()) ? line : -1;
}

void TAusPathList::SelectRow(int row) {
  if (row == row_) return;
  row_ = row;
  if (filtered_) {
    ReadFields(row >= 0 ? LineOfRow(row) : -1);
    return;
  }
  // The titles are read only when the table has rows.
  if (row >= -2 && lines_.size() > 2)
    ReadFields(row + 2);
  else
    fields_.clear();
}

void TAusPathList::SetFilter(const std::string& text) {
  if (text == filter_) return;
  filter_ = text;
  filtered_ = !text.empty();
  filteredRows_.clear();
  row_ = kNoRow;
  if (filtered_) {
    const std::string needle = AsciiLower(text);
    for (size_t l = 2; l < lines_.size(); ++l)
      if (AsciiLower(lines_[l]).find(needle) != std::string::npos) filteredRows_.push_back(static_cast<int>(l));
  }
  SelectRow(Count() > 0 ? 0 : -1);
}

std::string TAusPathList::RowText(int row) const {
  const int line = LineOfRow(row);
  return line < 0 ? std::string() : lines_[static_cast<size_t>(line)];
}

int TAusPathList::ColumnWidth(int column) {
  if (!widthsComputed_) {
    const int keep = row_;
    for (auto& c : columns_) c.Width = 0;
    for (int r = 0, n = Count(); r < n; ++r) {
      SelectRow(r);
      for (size_t c = 0; c < columns_.size(); ++c)
        columns_[c].Width = std::max(columns_[c].Width, static_cast<int>(Field(static_cast<int>(c)).size()));
    }
    widthsComputed_ = true;
    row_ = kNoRow;
    SelectRow(keep);
  }
  if (column < 0 || static_cast<size_t>(column) >= columns_.size()) return 0;
  return columns_[static_cast<size_t>(column)].Width;
}

void TAusPathList::AddRow(const std::string& line) {
  lines_.push_back(line);
  widthsComputed_ = false;
}

int TAusPathList::IndexOfKey(const std::string& key) const {
  // The whole key field: "FT" must not find "FT4".
  const std::string head = "\"" + AsciiUpper(key) + "\"";
  for (int r = 0, n = Count(); r < n; ++r)
    if (RowText(r).compare(0, head.size(), head) == 0) return r;
  return -1;
}

void TAusPathList::AddCodeRow(const std::string& key, const std::string& description, const std::string& extra) {
  std::vector<std::string> fields(13);
  fields[0] = key;
  fields[2] = description;
  fields[12] = extra;
  AddRow(JoinAusPathLine(fields));
}

void TAusPathList::AddMissingRows() {
  if (IndexOfKey("UEC") < 0) return;
  if (IndexOfKey("FT4") < 0) AddCodeRow("FT4", "Free T4", "20080720");
  if (IndexOfKey("FT3") < 0) AddCodeRow("FT3", "Free T3", "20080720");
}

std::string TAusPathList::CodingSystem() const {
  if (!codingSystem_.empty()) return codingSystem_;
  const std::string f = Field(4);
  return f.empty() ? std::string("AUSPATH") : f;
}

void TAusPathList::MakeRequestItem(int row, Ref<IRequestItem>& item) {
  SelectRow(row);
  item = MakeRef<TRequestItem>();
  item->SetCode(Field(1));
  item->SetDescription(Field(2));
  item->SetCodingSystem(CodingSystem());
  item->SetSourceRow(RowText(row));
}

void TAusPathList::SetField(int column, const std::string& value) {
  const int line = LineOfRow(row_);
  if (line < 0 || column < 0) return;
  if (fields_.size() <= static_cast<size_t>(column)) fields_.resize(static_cast<size_t>(column) + 1);
  fields_[static_cast<size_t>(column)] = value;
  lines_[static_cast<size_t>(line)] = JoinAusPathLine(fields_);
  widthsComputed_ = false;
}

void TAusPathList::LoadIntoDataSet(const std::string& fileName, TMemTable& table) {
  TAusPathList list;
  list.LoadFromFile(fileName);
  const int columns = static_cast<int>(list.Columns().size());
  if (table.FieldCount() > 0) {
    table.EmptyDataSet();
  } else {
    for (int c = 0; c < columns; ++c) {
      const std::string& text = list.Columns()[static_cast<size_t>(c)].Text;
      const size_t eq = text.find('=');
      table.AddField(text.substr(0, eq), TMemFieldType::ftString, std::max(1, list.ColumnWidth(c)),
                     eq == std::string::npos ? std::string() : text.substr(eq + 1));
    }
  }
  const int fields = std::min(columns, table.FieldCount());
  for (int r = 0, n = list.Count(); r < n; ++r) {
    list.SelectRow(r);
    table.Append();
    for (int c = 0; c < fields; ++c) table.SetString(table.Field(c).Name, list.Field(c));
    table.Post();
  }
  table.First();
}

void CopyAusPathHeader(const TAusPathList& source, TAusPathList& destination) {
  const auto& l = source.Lines();
  if (l.size() >= 2)
    destination.SetText(l[0] + "\n" + l[1]);
  else
    destination.SetText(std::string(kAusPathCodesLine) + "\n" + kAusPathTitlesLine);
}

void SetAusPathField(TAusPathList& list, int column, const std::string& value) { list.SetField(column, value); }

TAusPathMRUList::TAusPathMRUList(const TAusPathList* source, int maximum, Ref<IFramework> framework)
    : framework_(std::move(framework)) {
  if (source) Load(*source, maximum);
}

namespace {
Ref<IFramework> FrameworkOr(const Ref<IFramework>& fw) { return fw ? fw : MessagingFramework(); }
constexpr const char* kSection = "AUSPATH";
}  // namespace

void TAusPathMRUList::Load(const TAusPathList& source, int maximum) {
  CopyAusPathHeader(source, *this);
  Ref<IFramework> fw = FrameworkOr(framework_);
  Ref<ISync> sync = fw->GetSync();
  TebReadLock<ISync> lock(*sync);
  std::vector<std::string> values;
  fw->GetGlobalStorage()->ReadSectionValues(kSection, values);
  int added = 0;
  for (const auto& kv : values) {
    if (added >= maximum) break;
    const size_t eq = kv.find('=');
    AddRow(eq == std::string::npos ? kv : kv.substr(eq + 1));
    ++added;
  }
}

namespace {
void RecordUse(TAusPathList& list, const std::string& code, const std::string& line);
}  // namespace

void RecordAusPathUse(TAusPathList& list, const std::string& code, const std::string& line) {
  // Over all rows: a choice made while the list is filtered must neither
  // miss the row nor count the wrong one.
  const std::string filter = list.Filter();
  list.SetFilter("");
  RecordUse(list, code, line);
  list.SetFilter(filter);
}

namespace {
void RecordUse(TAusPathList& list, const std::string& code, const std::string& line) {
  const int countField = static_cast<int>(list.Columns().size());
  for (int r = 0, n = list.Count(); r < n; ++r) {
    list.SelectRow(r);
    if (list.Field(1) == code) {
      int count = 0;
      try {
        count = std::stoi(list.Field(countField));
      } catch (...) {
        count = 0;
      }
      SetAusPathField(list, countField, std::to_string(count + 1));
      return;
    }
  }
  list.AddRow(line);
  list.SelectRow(list.Count() - 1);
  SetAusPathField(list, countField, "1");
}
}  // namespace

void TAusPathMRUList::Save() {
  const int n = Count();
  if (n == 0) return;
  const int countField = static_cast<int>(Columns().size());
  std::vector<std::pair<std::string, int>> order;
  for (int r = 0; r < n; ++r) {
    SelectRow(r);
    std::string count = Field(countField);
    if (count.size() < 8) count.insert(0, 8 - count.size(), '0');
    order.emplace_back(count, r);
  }
  std::stable_sort(order.begin(), order.end());
  Ref<IFramework> fw = FrameworkOr(framework_);
  Ref<ISync> sync = fw->GetSync();
  TebWriteLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> g = fw->GetGlobalStorage();
  g->EraseSection(kSection);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    SelectRow(it->second);
    const std::string key = Field(0);
    if (!key.empty()) g->WriteString(kSection, key, RowText(it->second));
  }
  g->UpdateFile();
}

TRequestList::TRequestList() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d%H%M", &tm);
  Stamp = std::string(buf) + LocalTimeZone();
}

int TRequestList::Add(const Ref<IRequestItem>& item) {
  if (item->GetCode() == "NOS") {
    std::string answer;
    if (!AskText || !AskText("Specify Request", "Specify Test:", answer) || answer.empty()) {
      if (ShowError) ShowError("You must specify the request!");
      return -1;
    }
    item->SetDescription(answer);
  }
  items_.push_back(item);
  const int position = Count();
  if (item->GetRequestNumber().empty()) item->SetRequestNumber(prefix_ + "-" + std::to_string(position));
  if (item->GetRequestDate().empty()) item->SetRequestDate(Stamp);
  return position - 1;
}

void TRequestList::Delete(int index) {
  if (KeepDeleted)
    Item(index)->SetDeleted(true);
  else
    items_.erase(items_.begin() + index);
}

void TRequestList::SetNumberPrefix(const std::string& text) {
  if (text == prefix_ || KeepDeleted) return;
  prefix_ = text;
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->SetRequestNumber(prefix_ + "-" + std::to_string(i + 1));
}

}  // namespace qv
