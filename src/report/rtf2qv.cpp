/*
 * Turns RTF into plain text and collects document properties, fields, tables and the segment lines
 * held in annotations along the way. Parse drives the handlers: control words and text fill
 * CurrentItem, a paragraph or a table, which Commit moves into Sections for Convert to render and
 * trim. Skipped text is steered by InfoState instead, which decides whether it names a property,
 * gives a value or adds to a segment line. An open CurrentField spans groups until GroupClosed
 * drops it. WrapLines must be set before Convert; tables and field values are asked for after it.
 */
#include "report/rtf2qv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>

#include "framework/framework.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "report/rtf_table.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// Field is matched without regard to case against a field's trimmed name. Path picks the branch in
// FillPID, so a row with a new path sets nothing until a branch there handles it.
struct TMergeName {
  const char* Path;
  const char* Field;
};

// The merge fields of a letter template's patient block, by field path.
constexpr std::array<TMergeName, 8> kMergeNames{{
    {"Patients_Legal_Name.FamilyName", "ENT_FAMILY"},
    {"Patients_Legal_Name.GivenName", "ENT_GIVEN"},
    {"Patients_Legal_Name.Prefix", "ENT_TITLE"},
    {"Date_Of_Birth", "PAT_BORN"},
    {"Home_Address.City", "ENT_SUBURB"},
    {"Home_Address.PostCode", "ENT_POSTCODE"},
    {"Home_Address.State", "ENT_STATE"},
    {"Home_Address.StreetAddress", "ENT_STREET1"},
}};

// A standard exception from the log is swallowed, so a conversion goes on when there is no log.
void LogError(const std::string& caption, const std::string& text) {
  try {
    GetFramework()->GetLog()->LogMessage(1, caption, text);
  } catch (const std::exception&) {
    // no log to write to
  }
}

void LogDebug(const std::string& caption, const std::string& text) {
  try {
    GetFramework()->GetLog()->LogMessage(4, caption, text);
  } catch (const std::exception&) {
    // no log to write to
  }
}

// The letter's address starts below its letterhead: the text from the first
// character after a rule of underscores, when that lies before "Dear ".
void DropLetterhead(std::string& text) {
  const size_t rule = text.find("______");
  if (rule == std::string::npos) return;
  const size_t dear = text.find("Dear ", rule);
  if (dear == std::string::npos) return;
  std::string markers;
  size_t at = rule;
  while (at < text.size()) {
    const char c = text[at];
    // Bold markers met among the underscores and blanks are kept, so an address that opens in bold
    // still has its start marker after the cut.
    if (c == 2 || c == 3) markers += c;
    else if (c != '_' && c != ' ' && c != '\r' && c != '\n') break;
    ++at;
  }
  // When only blanks and underscores separate the rule from "Dear ", at stops on the "D", equals
  // dear, and the text keeps its letterhead.
  if (at < dear) text = markers + text.substr(at);
}

// An escaped character of a segment line: ASCII as itself (a quote, a
// delimiter), the upper half as the reader reads it.
std::string SegmentChar(const std::string& pair) {
  // For example, "7C" gives the delimiter "|" directly, while "E9" lies above 0x7F and goes
  // through RTFHexToText.
  const int code = RTFHexValue(pair);
  if (code >= 0x20 && code < 0x80) return std::string(1, static_cast<char>(code));
  return RTFHexToText(pair);
}

}  // namespace

// Tabs has to exist before NewParagraph hands it to the first item. The handlers use CurrentItem
// without a null test, so an item must be in place whenever reading goes on.
TRTF2Qv::TRTF2Qv() : Tabs(MakeRef<TTabManager>()) { NewParagraph(); }

TRTF2Qv::~TRTF2Qv() = default;

// INT_MAX stands for no wrapping. The width is given to a paragraph when it is made, so a later
// change of WrapLines does not reach existing paragraphs.
int32_t TRTF2Qv::LineWidth() const { return WrapLines ? Sections.Width : INT_MAX; }

// Align and Tabs carry over from one paragraph to the next until \pard resets them.
void TRTF2Qv::NewParagraph() {
  CurrentItem = std::make_unique<TRTFParagraph>(LineWidth());
  CurrentItem->SetAlign(Align);
  CurrentItem->SetTabs(Tabs);
}

// Leaves CurrentItem null, so a caller that reads on must put a new paragraph or table in its
// place at once; only the end of Convert does not.
void TRTF2Qv::Commit() {
  if (CurrentItem) Sections.Add(std::move(CurrentItem));
}

bool TRTF2Qv::HasTables() const {
  for (int32_t i = 0; i < Sections.Count(); ++i)
    if (Sections.Item(i).Kind() == 1) return true;
  return false;
}

std::string TRTF2Qv::Convert(const std::string& rtf) {
  BoldState = 0;
  Sections.Clear();
  Tables.clear();
  TablesBuilt = false;
  Tabs = MakeRef<TTabManager>();
  Properties.clear();
  InfoState = 0;
  CurrentItem = std::make_unique<TRTFParagraph>(LineWidth());
  CurrentItem->SetTabs(Tabs);
  PropertyName.clear();
  SegmentName.clear();
  SegmentCounter = 0;
  OpenValue.clear();
  SegmentLine.clear();

  Parse(rtf);
  // The last paragraph often has no \par after it; without this Commit its text would be missing
  // from the rendering.
  Commit();
  std::string text = Sections.Render();
  const size_t header = text.find("//endheader");
  // The 11 is the length of "//endheader", so the text starts right after the mark.
  if (header != std::string::npos) text.erase(0, header + 11);
  DropLetterhead(text);
  if (HasTables()) text = StripBoldMarkers(text);
  // A text that ends inside open groups was cut short, and what it shows
  // last may be cut too (a value of 140 read as 14): the text says so.
  if (GetDepth() > 0) {
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += RTFCutShortNote(GetDepth());
  }
  return text;
}

// ---- Properties ----

std::string TRTF2Qv::GetProperty(const std::string& name) const {
  for (const auto& [key, value] : Properties)
    if (SameText(key, name)) return value;
  return {};
}

bool TRTF2Qv::HasProperty(const std::string& name) const {
  return std::any_of(Properties.begin(), Properties.end(), [&](const auto& p) { return SameText(p.first, name); });
}

std::vector<std::string> TRTF2Qv::GetProperties() const {
  std::vector<std::string> lines;
  for (const auto& [key, value] : Properties) lines.push_back(key + "=" + value);
  return lines;
}

// Names are unique without regard to case, and an empty value deletes the entry. No stored value
// is therefore empty, and HasProperty is false for a property set to nothing.
void TRTF2Qv::SetProperty(const std::string& name, const std::string& value) {
  auto it = std::find_if(Properties.begin(), Properties.end(), [&](const auto& p) { return SameText(p.first, name); });
  if (value.empty()) {
    if (it != Properties.end()) Properties.erase(it);
  } else if (it != Properties.end()) {
    it->second = value;
  } else {
    Properties.emplace_back(name, value);
  }
}

void TRTF2Qv::AppendProperty(const std::string& name, const std::string& text) {
  // In place: a long value comes in many chunks.
  auto it = std::find_if(Properties.begin(), Properties.end(), [&](const auto& p) { return SameText(p.first, name); });
  if (it != Properties.end()) it->second += text;
  else SetProperty(name, text);
}

// ---- Tables and fields ----

int32_t TRTF2Qv::TableCount() {
  // The tables are built once, on the first request, and kept until Convert clears them together
  // with this flag.
  if (!TablesBuilt) {
    TablesBuilt = true;
    for (int32_t i = 0; i < Sections.Count(); ++i)
      if (Sections.Item(i).Kind() == 1)
        Tables.push_back(static_cast<TRTFTable&>(Sections.Item(i)).GetDataTable(Sections, i));
  }
  return static_cast<int32_t>(Tables.size());
}

Ref<IDataTable> TRTF2Qv::GetTable(int32_t index) {
  // Called for its effect of building the list. An index out of range, negative ones included,
  // then makes at() throw.
  TableCount();
  return Tables.at(static_cast<size_t>(index));
}

std::string TRTF2Qv::FieldValueByName(const std::string& name) {
  // Only the wanted name is upper-cased, so a match relies on the field's own name being in upper
  // case. The first match wins, and an empty answer means either no such field or an empty result.
  const std::string wanted = AsciiUpper(name);
  for (const Ref<IRTFField>& field : Fields)
    if (field->GetName() == wanted) return field->GetResult();
  return {};
}

bool TRTF2Qv::HasPatientFields() const {
  for (const Ref<IRTFField>& field : Fields) {
    const std::string name = Trim(field->GetName());
    for (const TMergeName& merge : kMergeNames)
      if (SameText(name, merge.Field)) return true;
  }
  return false;
}

void TRTF2Qv::FillPID(const Ref<IPID>& pid) {
  Ref<IHL7XPN> name = pid->GetPatient_Name(0);
  Ref<IHL7XAD> address = pid->GetPatient_Address(0);
  for (const TMergeName& merge : kMergeNames) {
    Ref<IRTFField> found;
    // The first field of that name in document order counts. One that is present but empty still
    // overwrites the patient's value with an empty one.
    for (const Ref<IRTFField>& field : Fields)
      if (SameText(Trim(field->GetName()), merge.Field)) {
        found = field;
        break;
      }
    // A letter without the field says nothing about that part of the patient.
    if (!found) continue;
    const std::string value = found->GetResult();
    const std::string path = merge.Path;
    if (path == "Patients_Legal_Name.FamilyName") name->SetFamilyName(value);
    else if (path == "Patients_Legal_Name.GivenName") name->SetGivenName(value);
    else if (path == "Patients_Legal_Name.Prefix") name->SetPrefix(value);
    else if (path == "Date_Of_Birth") pid->SetDate_Of_Birth(value);
    else if (path == "Home_Address.City") address->SetCity(value);
    else if (path == "Home_Address.PostCode") address->SetPostCode(value);
    else if (path == "Home_Address.State") address->SetState(value);
    else if (path == "Home_Address.StreetAddress") address->SetStreetAddress(value);
  }
}

// ---- Reading ----

void TRTF2Qv::DoAnyText(const std::string& text, int32_t) {
  if (CurrentField) CurrentField->AppendText(text);
}

bool TRTF2Qv::HandleControlWord(const std::string& word, const std::string& parameter) {
  if (CurrentField) CurrentField->HandleControlWord(word, parameter);
  if (word == "field") {
    // The field remembers the depth at which it began; GroupClosed compares against it to find the
    // field's end.
    CurrentField = MakeRef<TRTFField>(GetDepth());
    Fields.push_back(CurrentField);
    InfoState = 5;
    return true;
  }
  if (word == "par" || word == "line") {
    // Inside a row a paragraph end belongs to the cell, so the table gets it and is not committed
    // halfway.
    if (InTable) return CurrentItem->HandleControlWord(word, parameter);
    if (word == "line") CurrentItem->LineBreak = true;
    Commit();
    NewParagraph();
    return true;
  }
  if (word == "trowd") {
    if (InTable) return true;
    // After \row the table stays in CurrentItem with InTable off, so a \trowd that follows
    // directly adds to the same table instead of starting a second one.
    if (CurrentItem->Kind() != 1) {
      Commit();
      CurrentItem = std::make_unique<TRTFTable>(80);
      CurrentItem->SetAlign(Align);
    }
    InTable = true;
    return true;
  }
  if (word == "row") {
    if (!InTable) throw EAssertionFailed("should be in table when try and leave one");
    InTable = false;
    return CurrentItem->HandleControlWord(word, parameter);
  }
  if (word == "intbl") {
    InTable = true;
    return true;
  }
  if (word == "qr" || word == "ql" || word == "qj" || word == "qd" || word == "qc") {
    // Only right (1) and centre (2) are told apart; left, justified and distributed all become 0.
    Align = word == "qr" ? 1 : word == "qc" ? 2 : 0;
    CurrentItem->SetAlign(Align);
    return true;
  }
  if (word == "pard") {
    Align = 0;
    Tabs = MakeRef<TTabManager>();
    CurrentItem->SetTabs(Tabs);
    return true;
  }
  if (word == "tx") {
    if (InTable) return true;
    int64_t twips = 0;
    const char* end = parameter.data() + parameter.size();
    const auto [ptr, ec] = std::from_chars(parameter.data(), end, twips);
    // The whole parameter must be a number: "720" adds a stop, while "" and "72x" are logged and
    // passed over, and reading goes on.
    if (parameter.empty() || ec != std::errc() || ptr != end)
      LogError("Tab position", "'" + parameter + "' is not a valid integer value");
    else
      Tabs->AddTab(twips);
    return true;
  }
  if (word == "endash") {
    CurrentItem->AddText("-", RTF_OUT_VISIBLE);
    return true;
  }
  if (!word.empty() && word[0] == '\'') {
    LogDebug("Special Char", parameter);
    CurrentItem->AddText(RTFHexToText(parameter), RTF_OUT_VISIBLE);
    return true;
  }
  if (word == "annotation") {
    // State 4 makes the skipped text that follows count as segment lines, until SkipChanged ends
    // it.
    InfoState = 4;
    return false;
  }
  return CurrentItem->HandleControlWord(word, parameter);
}

void TRTF2Qv::CharStateChanged(const TebRTFCharState& oldState, const TebRTFCharState& newState) {
  // BoldState is 0 before any bold, 1 while a start marker is open and 2 after an end marker.
  // Testing it keeps the markers strictly alternating, \x02 first, even if the same change is
  // reported twice.
  if (newState.Bold && !oldState.Bold && (BoldState == 0 || BoldState == 2)) {
    CurrentItem->AddText("\x02", RTF_OUT_MARKUP);
    BoldState = 1;
  } else if (!newState.Bold && oldState.Bold && BoldState == 1) {
    CurrentItem->AddText("\x03", RTF_OUT_MARKUP);
    BoldState = 2;
  }
}

void TRTF2Qv::DoText(const std::string& text, int32_t kind) {
  // Text outside a row ends a table kept open for more rows. Bold markers are exempt, so a change
  // of bold between two rows does not split the table.
  if (!InTable && CurrentItem->Kind() == 1 && kind != RTF_OUT_MARKUP) {
    Commit();
    NewParagraph();
  }
  CurrentItem->AddText(text, kind);
}

void TRTF2Qv::GroupOpen() {
  OpenValue.clear();
  TebRTFReader::GroupOpen();
}

void TRTF2Qv::DoSkippedControlWord(const std::string& word, const std::string& parameter) {
  // OpenValue survives only from one text chunk directly to the next; a control word or a group
  // boundary ends the value.
  OpenValue.clear();
  if (CurrentField) {
    CurrentField->HandleControlWord(word, parameter);
    return;
  }
  if (InfoState == 4) {
    // Segments are lines: only a paragraph end ends one; escaped characters
    // belong to the line.
    if (word == "par" || word == "line" || word == "\n" || word == "\r" || word == "page" || word == "sect")
      EndSegmentLine();
    else if (word == "'")
      SegmentLine += SegmentChar(parameter);
    else if (word == "\\" || word == "{" || word == "}")
      SegmentLine += word;
    else if (word == "~")
      SegmentLine += ' ';
    else if (word == "-" || word == "_")
      SegmentLine += '-';
    return;
  }
  if (word == "propname") {
    InfoState = 1;
  } else if (word == "title" || word == "author") {
    // The control word itself serves as the property's name, and the next text becomes its value:
    // \title followed by "Report" gives title=Report.
    PropertyName = word;
    InfoState = 2;
  } else if (word == "proptype") {
    InfoState = 3;
  } else if (word == "staticval") {
    InfoState = 2;
  } else {
    InfoState = 0;
  }
}

void TRTF2Qv::DoSkippedText(const std::string& text, int32_t) {
  // States: 0 idle, 1 a property name comes next, 2 its value comes next, 3 a property type to
  // ignore, 4 segment lines, 5 a field. A value cut into "abc" and "def" is set in state 2 and
  // then extended in state 0 through OpenValue.
  switch (InfoState) {
    case 0:
      // The rest of a value the reader cut in chunks.
      if (!OpenValue.empty()) AppendProperty(OpenValue, text);
      else PropertyName.clear();
      break;
    case 1:
      PropertyName = text;
      InfoState = 0;
      break;
    case 2:
      SetProperty(PropertyName, text);
      if (!text.empty()) OpenValue = PropertyName;
      InfoState = 0;
      break;
    case 3:
      break;
    case 4:
      SegmentLine += text;
      break;
    case 5:
      // The field takes its text in DoAnyText, so this state only checks that there is a field.
      if (!CurrentField) throw EAssertionFailed("Current field is nil");
      break;
    default:
      throw EHL7Exception("Unknown state");
  }
}

void TRTF2Qv::EndSegmentLine() {
  std::string line;
  // The swap empties SegmentLine for the next segment. Lines of up to three characters, blank ones
  // among them, are dropped as too short for a head such as "PID|".
  line.swap(SegmentLine);
  if (line.size() > 3) StoreSegment(line);
}

// Other segments are numbered under the last main one: "OBR|1", "OBX|1", "OBX|2" become M_OBR,
// M_OBR_1 and M_OBR_2.
void TRTF2Qv::StoreSegment(const std::string& line) {
  const std::string head = line.substr(0, 4);
  for (const char* main : {"PID|", "OBR|", "PV1|", "ORC|"}) {
    if (head == main) {
      SegmentName = head.substr(0, 3);
      SegmentCounter = 1;
      SetProperty("M_" + SegmentName, line);
      return;
    }
  }
  SetProperty("M_" + SegmentName + "_" + std::to_string(SegmentCounter), line);
  ++SegmentCounter;
}

void TRTF2Qv::SkipChanged(bool skipping) {
  if (!skipping) {
    // The last segment may have no paragraph end, so it is stored here, before the counter and the
    // line are cleared below. When skipping starts, InfoState is left alone because \annotation or
    // \field may just have set it.
    if (InfoState == 4) EndSegmentLine();
    InfoState = 0;
  }
  PropertyName.clear();
  SegmentCounter = 0;
  OpenValue.clear();
  SegmentLine.clear();
}

void TRTF2Qv::GroupClosed(int32_t newDepth) {
  OpenValue.clear();
  if (!CurrentField) return;
  // For a field begun at depth 3, an inner group closing to 3 only tells the field so; closing to
  // 2 ends it, and a drop-down's result then enters the text.
  if (newDepth < CurrentField->GetDepth()) {
    if (CurrentField->IsDropDown()) CurrentItem->AddText(CurrentField->GetResult(), RTF_OUT_VISIBLE);
    CurrentField = nullptr;
    InfoState = 0;
  } else {
    CurrentField->EndGroup();
  }
}

// ---- Text only ----

std::string RTFToText(const std::string& rtf, bool wrap) {
  // A fresh reader for each call keeps fields and alignment of one text out of the next.
  TRTF2Qv reader;
  reader.WrapLines = wrap;
  return reader.Convert(rtf);
}

std::string RTFToTextWrapped(const std::string& rtf) { return RTFToText(rtf, true); }

std::string StripBoldMarkers(const std::string& text) { return RemoveChars(text, "\x02\x03"); }

}  // namespace qv
