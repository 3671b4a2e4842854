// The hand-written parts of THL7OBR: field 20 as name=value entries
// (THL7OBR20QLD), which the segment lends as IHL7OBR20QLD and shows as the
// comma text of Filler_Field_1.
//
// Reading never writes: a field received in the component form stays in
// it until something is written. A value holding a comma cannot be told
// apart from two entries in the comma form, so entries with such a value are
// written in the component form.
#include <algorithm>

#include "hl7/hl7_services.h"
#include "hl7types/hl7_segment_classes.h"
#include "util/string_utils.h"

namespace qv {

namespace {

std::vector<std::string> ParseCommaText(const std::string& Text) {
  std::vector<std::string> lines;
  if (Text.empty()) return lines;
  size_t start = 0;
  while (true) {
    const size_t comma = Text.find(',', start);
    lines.push_back(Trim(Text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos || comma + 1 == Text.size()) break;
    start = comma + 1;
  }
  return lines;
}

std::string BuildCommaText(const std::vector<std::string>& Lines) {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) text += (i ? "," : "") + Lines[i];
  return text;
}

std::string NameOf(const std::string& Line) { return Line.substr(0, Line.find('=')); }

std::string ValueOf(const std::string& Line) {
  const size_t eq = Line.find('=');
  return eq == std::string::npos ? std::string() : Line.substr(eq + 1);
}

// The value of the first line named Name.
std::string ValueNamed(const std::vector<std::string>& Lines, const std::string& Name) {
  for (const auto& l : Lines)
    if (l.find('=') != std::string::npos && NameOf(l) == Name) return ValueOf(l);
  return {};
}

}  // namespace

std::vector<std::string> THL7OBR20QLD::ReadValues() {
  SetRepetition(0);
  const bool components = GetComponentCount() > 1 || GetSubComponentCount(1) > 1;
  if (!components) return ParseCommaText(GetValue(0, 0));
  std::vector<std::string> lines;
  for (int32_t i = 1;; ++i) {
    const std::string name = GetValue(i, 1);
    if (name.empty()) break;
    const std::string value = GetValue(i, 2);
    lines.push_back(name + "=" + value);
    HL7Log(6, "THL7OBR20QLD", name + ":" + value);
  }
  return lines;
}

void THL7OBR20QLD::WriteBack(const std::vector<std::string>& Values) {
  SetRepetition(0);
  const bool commaInValue =
      std::any_of(Values.begin(), Values.end(), [](const std::string& l) { return ValueOf(l).find(',') != std::string::npos; });
  if (FCommaSeparated && !commaInValue) {
    SetValue(BuildCommaText(Values), 0, 0);
    return;
  }
  for (size_t i = 0; i < Values.size(); ++i) {
    const std::string name = NameOf(Values[i]);
    SetValue(name, static_cast<int32_t>(i) + 1, 1);
    SetValue(ValueNamed(Values, name), static_cast<int32_t>(i) + 1, 2);
  }
}

std::vector<std::string> THL7OBR20QLD::GetValues() { return ReadValues(); }
void THL7OBR20QLD::SetValues(const std::vector<std::string>& Value) { WriteBack(Value); }

void THL7OBR20QLD::SetNamedValue(const std::string& Name, const std::string& Value, int) {
  std::vector<std::string> lines = ReadValues();
  auto it = std::find_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find('=') != std::string::npos && NameOf(l) == Name; });
  if (it != lines.end()) {
    if (Value.empty()) lines.erase(it);
    else *it = Name + "=" + Value;
  } else if (!Value.empty()) {
    lines.push_back(Name + "=" + Value);
  }
  WriteBack(lines);
}

bool THL7OBR20QLD::GetCommaSeparated() { return FCommaSeparated; }

void THL7OBR20QLD::SetCommaSeparated(bool Value) {
  FCommaSeparated = Value;
  WriteBack(ReadValues());
}

std::string THL7OBR20QLD::GetCommaText() { return BuildCommaText(ReadValues()); }
void THL7OBR20QLD::SetCommaText(const std::string& Text) { WriteBack(ParseCommaText(Text)); }

// ---- THL7OBR

std::string THL7OBR::GetFiller_Field_1() { return FOBR20->GetCommaText(); }

void THL7OBR::SetFiller_Field_1(const std::string& Value) {
  if (Value == GetFiller_Field_1()) return;
  FOBR20->SetCommaText(Value);
}

std::vector<std::string> THL7OBR::GetValues() { return FOBR20->GetValues(); }
void THL7OBR::SetValues(const std::vector<std::string>& Value) { FOBR20->SetValues(Value); }
void THL7OBR::SetNamedValue(const std::string& Name, const std::string& Value, int Unused) {
  FOBR20->SetNamedValue(Name, Value, Unused);
}
bool THL7OBR::GetCommaSeparated() { return FOBR20->GetCommaSeparated(); }
void THL7OBR::SetCommaSeparated(bool Value) { FOBR20->SetCommaSeparated(Value); }

}  // namespace qv
