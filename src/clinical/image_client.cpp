/*
 * Builds the queries for an image server and turns its replies into IDs, grid rows and a page of
 * HTML. On the way out ImageClientFilterQuery maps the status and the shown date to the server's
 * forms; on the way back ReadProcedureList finds the rows in the XML and maps the exam date the
 * other way. Both date conversions read the user's date settings at the call. Only TebControlState
 * keeps state, a count that needs one SetBusy(false) for each SetBusy(true).
 */
#include "clinical/image_client.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "hl7/comma_text.h"
#include "hl7/hl7_datetime.h"
#include "util/http_get.h"
#include "util/string_utils.h"
#include "xml/xml_doc.h"

namespace qv {

namespace {

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Day, month and year positions in the short date format, by the order of
// their first letters.
struct TDateOrder {
  int day = 0, month = 1, year = 2;
};
// Sorts the three letters by where they first occur: "yyyy-mm-dd" finds y at 0, m at 5 and d at 8,
// giving year 0, month 1, day 2. A letter the format lacks counts as position 99 and goes last.
TDateOrder ShortDateOrder(const std::string& format) {
  std::vector<std::pair<size_t, char>> at;
  for (char part : {'d', 'm', 'y'}) {
    const size_t p = format.find_first_of(part == 'm' ? "mM" : part == 'd' ? "dD" : "yY");
    at.push_back({p == std::string::npos ? 99 : p, part});
  }
  std::sort(at.begin(), at.end());
  TDateOrder order;
  for (int i = 0; i < 3; ++i) {
    if (at[static_cast<size_t>(i)].second == 'd') order.day = i;
    if (at[static_cast<size_t>(i)].second == 'm') order.month = i;
    if (at[static_cast<size_t>(i)].second == 'y') order.year = i;
  }
  return order;
}

bool ValidDate(int y, int m, int d) { return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31; }

// "YYYY/MM/DD" exactly.
bool ReadServerDate(const std::string& text, int& y, int& m, int& d) {
  // The length is checked first so the indexing and substr calls stay inside the text; the digit
  // check keeps std::stoi from throwing.
  if (text.size() != 10 || text[4] != '/' || text[7] != '/') return false;
  const std::string ys = text.substr(0, 4), ms = text.substr(5, 2), ds = text.substr(8, 2);
  if (!AllDigits(ys) || !AllDigits(ms) || !AllDigits(ds)) return false;
  y = std::stoi(ys);
  m = std::stoi(ms);
  d = std::stoi(ds);
  return ValidDate(y, m, d);
}

}  // namespace

std::string ReportedStatusValue(const std::string& Status) {
  if (Status == "Unreported") return "0";
  if (Status == "Reported") return "-1";
  return Status;
}

std::string ServerDateToShortDate(const std::string& Text) {
  int y, m, d;
  if (!ReadServerDate(Text, y, m, d)) return Text;
  const TDateFormatSettings& settings = UserDateFormatSettings();
  return FormatDateTimeWith(settings.ShortDateFormat, EncodeDate(y, m, d), settings);
}

// "TODAY" and "ALL" do not split into three parts and so come back unchanged. With the format
// "dd/mm/yyyy" and "/" as separator, "5/3/24" becomes "2024/03/05".
std::string ShortDateToServerDate(const std::string& Text) {
  const TDateFormatSettings& settings = UserDateFormatSettings();
  std::vector<std::string> parts;
  SplitToList(Text, settings.DateSeparator, &parts);
  if (parts.size() != 3) return Text;
  for (auto& p : parts) {
    p = Trim(p);
    // At most four digits keeps std::stoi in range.
    if (!AllDigits(p) || p.size() > 4) return Text;
  }
  const TDateOrder order = ShortDateOrder(settings.ShortDateFormat);
  int y = std::stoi(parts[static_cast<size_t>(order.year)]);
  const int m = std::stoi(parts[static_cast<size_t>(order.month)]);
  const int d = std::stoi(parts[static_cast<size_t>(order.day)]);
  // The number of digits decides, not the value: "49" becomes 2049 and "50" becomes 1950, while
  // "0049" stays year 49.
  if (parts[static_cast<size_t>(order.year)].size() <= 2) y += y < 50 ? 2000 : 1900;
  if (!ValidDate(y, m, d)) return Text;
  char out[16];
  std::snprintf(out, sizeof out, "%04d%c%02d%c%02d", y, settings.DateSeparator, m, settings.DateSeparator, d);
  return out;
}

// The date is converted before it is encoded, because the conversion needs the separators in plain
// form.
std::string ImageClientFilterQuery(const TImageClientFilter& Filter) {
  return "?Room=" + UrlEncode(Filter.Room) + "&Doctor=" + UrlEncode(Filter.Doctor) +
         "&ExamDate=" + UrlEncode(ShortDateToServerDate(Filter.ExamDate)) +
         "&MedicalProcedure=" + UrlEncode(Filter.Procedure) + "&Reported=" + UrlEncode(ReportedStatusValue(Filter.Status));
}

// Splits twice: the reply into items, then each item into words, of which the first is the ID. An
// item without words still adds an empty ID, so the result has one entry for each item.
std::vector<std::string> ReadImageIDs(const std::string& Reply) {
  std::vector<std::string> ids;
  for (const std::string& item : ReadCommaText(Reply)) {
    const std::vector<std::string> words = ReadCommaText(item);
    std::string id = words.empty() ? std::string() : words.front();
    if (!id.empty() && id.front() == '"') id.erase(0, 1);
    if (!id.empty() && id.back() == '"') id.pop_back();
    ids.push_back(Trim(id));
  }
  return ids;
}

// The index here is the field number ProcedureField switches on, so a change of order must be made
// in both.
const char* const kProcedureFieldNames[kProcedureFieldCount] = {
    "Key", "Room", "Clinic", "Doctor", "Exam Date", "ExamTime", "Procedure", "PatientName", "PatientDOB", "Patient"};

std::string ProcedureField(const TProcedureRow& Row, int32_t Field) {
  switch (Field) {
    case 0: return Row.HasKey ? std::to_string(Row.Key) : std::string();
    case 1: return Row.Room;
    case 2: return Row.Clinic;
    case 3: return Row.Doctor;
    case 4: return Row.ExamDate;
    case 5: return Row.ExamTime;
    case 6: return Row.Procedure;
    case 7: return Row.PatientName;
    case 8: return Row.PatientDOB;
    case 9: return Row.Patient;
    default: return {};
  }
}

namespace {

// Searches depth first, so an "Items" inside an earlier child wins over a later sibling of that
// child. The starting node itself is not tested.
TXMLNode* FindItems(TXMLNode* node) {
  for (TXMLNode* child : node->Children()->ElementList()) {
    if (child->Name() == "Items") return child;
    if (TXMLNode* found = FindItems(child)) return found;
  }
  return nullptr;
}

std::string ChildText(TXMLNode* procedure, const char* name) {
  TXMLNode* child = procedure->FindChild(name);
  return child ? child->GetText() : std::string();
}

// The field's length in the grid's table.
std::string Cut(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

}  // namespace

std::vector<TProcedureRow> ReadProcedureList(const std::string& Xml) {
  TXMLDoc doc;
  doc.MaxDepth = 64;
  // The reader wants a declaration; servers may send none.
  const std::string trimmed = TrimLeadingBlanks(Xml);
  // The blanks are trimmed first because XML allows a declaration only at the very start.
  doc.LoadFromString(trimmed.rfind("<?xml", 0) == 0 ? trimmed : "<?xml version=\"1.0\"?>" + trimmed);
  std::vector<TProcedureRow> rows;
  TXMLNode* items = FindItems(doc.GetRoot());
  if (!items) return rows;
  for (TXMLNode* procedure : items->Children()->ElementList()) {
    TProcedureRow row;
    const std::string key = Trim(ChildText(procedure, "ID"));
    if (!key.empty()) {
      try {
        size_t used = 0;
        const long long value = std::stoll(key, &used);
        // The whole text must be the number: "12a" stops at used = 2 and is refused. The range is
        // checked before the cast to 32 bits. A refused key keeps the row, with HasKey false.
        if (used == key.size() && value >= INT32_MIN && value <= INT32_MAX) {
          row.Key = static_cast<int32_t>(value);
          row.HasKey = true;
        }
      } catch (const std::exception&) {
      }
    }
    row.Room = Cut(ChildText(procedure, "Room"), 20);
    row.Clinic = Cut(ChildText(procedure, "Clinic"), 50);
    row.Doctor = Cut(TitleCase(ChildText(procedure, "Doctor")), 60);
    row.ExamDate = Cut(ServerDateToShortDate(ChildText(procedure, "ExamDate")), 20);
    row.ExamTime = Cut(ChildText(procedure, "ExamStart"), 20);
    row.Procedure = Cut(TitleCase(ChildText(procedure, "Procedure")), 60);
    row.PatientName = Cut(TitleCase(ChildText(procedure, "PatientName")), 60);
    row.PatientDOB = Cut(ChildText(procedure, "PatientDOB"), 20);
    // Built from the fields as already cut, up to 60 + 2 + 20 + 1 = 83 characters, so the limit of
    // 80 can apply.
    row.Patient = Cut(row.PatientName + " (" + row.PatientDOB + ")", 80);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string TThumbnailPage::Text() const {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i) text += "\r\n";
    text += Lines[i];
  }
  return text;
}

// Lines holds one entry for each image between the opening and closing lines, so the image of
// Rows[i] is in Lines[i + 1].
TThumbnailPage BuildThumbnailPage(const std::vector<std::string>& IDs, const std::string& ImageFileBase,
                                  int32_t W, int32_t ViewerWidth) {
  TThumbnailPage page;
  page.Lines.push_back("<Table border = 0><TR>");
  const std::string cr = "\r";
  const std::string w = std::to_string(W);
  int32_t cells = 0, row = 0;
  for (const std::string& id : IDs) {
    std::string line;
    // W = 100 and ViewerWidth = 400 leave 345 pixels: three cells take 3 * 115 = 345 and fit, the
    // fourth would need 460 and starts a new row.
    if (static_cast<int64_t>(W + 15) * (cells + 1) > ViewerWidth - 55) {
      line += cr + "</TR><TR>" + cr;
      cells = 0;
      ++row;
    }
    ++cells;
    line += "<TD><div style=\"border-top: ridge thin  white;";
    line += " border-left: ridge thin  white;";
    line += " border-bottom: ridge thin #808080;";
    line += " border-right: ridge thin #808080;";
    line += " background: #D8D8D8; padding: 5px; \">";
    line += cr;
    line += "<img ID=\"img" + id + "\" src=\"" + ImageFileBase + "imagefile?ID=" + id + "\"  width=\"" + w +
            "\" height=\"" + w + "\" OnClick=\"display\" alt=\"\" >";
    line += " <BR> " + cr;
    line += "<LABEL>" + cr;
    line += "<input type=\"checkbox\" ID=\"chk" + id + "\" name=\"chk" + id + "\" CHECKED OnClick=\"display\"/> Select";
    line += cr + "</LABEL> ";
    line += cr + "</div> </TD> " + cr;
    page.Lines.push_back(line);
    page.Rows.push_back(row);
  }
  page.Lines.push_back("</TR></Table>");
  return page;
}

// Equal length makes text order match numeric order: "9" and "10" become "0000000009" and
// "0000000010", where unpadded "10" would come first. Duplicates stay.
std::vector<std::string> SelectedImageOrder(const std::vector<std::string>& FetchedIDs) {
  std::vector<std::string> ids;
  for (const std::string& id : FetchedIDs) ids.push_back(PadLeftZeros(id, 10));
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Overlapping requests add up: two nested ones tell the controls false, false, false and then
// true. Only a count of exactly zero enables them, so an unmatched call in either direction leaves
// them disabled.
void TebControlState::SetBusy(bool Busy) {
  last_ = Busy;
  count_ += Busy ? 1 : -1;
  const bool enable = count_ == 0;
  for (const TEnable& control : controls_) control(enable);
}

}  // namespace qv
