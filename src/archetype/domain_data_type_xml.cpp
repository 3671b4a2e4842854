// The archetype XML of the value constraints: each constraint element is a
// child of its "DataElement" element, led by "HL7Datatypes" (all but
// extendedRange), and read with the defaults a file that lacks a value must
// get.
#include <algorithm>

#include "archetype/adl_xml.h"
#include "archetype/archetype_xml_in.h"
#include "archetype/archetype_xml_out.h"
#include "archetype/domain_data_type.h"
#include "platform/text_case.h"
#include "util/string_utils.h"
#include "xml/xml_node.h"

namespace qv {

using namespace adlxml;

namespace {

// One child "item" per entry, the entry as its "value" attribute.
void WriteValueItems(TArchetypeXMLOut& out, std::string_view name, const TADLStrings& list) {
  // The element is opened and closed even for an empty list, so no entries give an empty element
  // and not an absent one.
  out.Open(name);
  for (const std::string& entry : list.Items()) {
    out.Open("item");
    out.Attribute("value", entry);
    out.Close();
  }
  out.Close();
}

// Appends to the list without clearing it, so entries already held stay, and reading twice into
// the same object gives each entry twice. A missing holder leaves the list as it was. The names of
// the children are not checked: each one counts as an item.
void ReadValueItems(const TArchetypeXMLIn* holder, TADLStrings& list) {
  if (!holder) return;
  for (const TArchetypeXMLIn& item : holder->Children()) list.Add(item.GetAttribute("value"));
}

// The items trimmed, separated by single blanks.
std::string BlankSeparated(const TADLStrings& list) {
  // An item that is empty after trimming still gets its blank, so "1", "", "3" becomes "1", two
  // blanks, "3", which ReadSeparated splits into the same three items. An item with a separator
  // inside would come back as several.
  std::string text;
  for (size_t i = 0; i < list.Items().size(); ++i) {
    if (i) text += ' ';
    text += Trim(list.Items()[i]);
  }
  return text;
}

// Split at blanks, ';', ',' and ':' into trimmed items, empty ones kept.
void ReadSeparated(const TArchetypeXMLIn* values, TADLStrings& list) {
  // An empty text has to leave here, as the loop below would add one empty item for it.
  const std::string text = TADLBase::NodeText(values);
  if (text.empty()) return;
  size_t start = 0;
  while (true) {
    // Every single separator ends an item, so "1, 2" gives "1", an empty item between the comma
    // and the blank, and "2". When no separator is left, the rest of the text becomes the last
    // item and the loop ends; a trailing separator thus adds an empty item.
    const size_t end = text.find_first_of(" ;,:", start);
    list.Add(Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// A list of lines as one text, read back into lines.
void ReadLines(const TArchetypeXMLIn* node, TADLStrings& list) { list.SetText(TADLBase::NodeText(node)); }

// The position in the table is the value of the enumerator, so the names must stand in the order
// of the enum, starting at zero with no gaps. The first match wins, and a name that matches none
// gives the caller's default.
template <class E>
E EnumFromName(std::string_view name, const std::vector<std::string>& names, E defaultValue) {
  const std::string trimmed = Trim(name);
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], trimmed)) return static_cast<E>(i);
  return defaultValue;
}

template <class E>
std::string EnumName(E value, const std::vector<std::string>& names) {
  // A value outside the table is written as the first name and not refused. A negative value
  // becomes a very large index here and takes the same way. The table must hold at least one name.
  const size_t i = static_cast<size_t>(value);
  return i < names.size() ? names[i] : names[0];
}

void WriteDecimalPlaces(TArchetypeXMLOut& out, int decimalPlaces) {
  out.Open("format");
  out.IntegerAttribute("decimalPlaces", decimalPlaces);
  out.Close();
}

// Two gaps have two answers. With no "format" element the caller's whenMissing counts; with a
// "format" element that lacks "decimalPlaces" the answer is 2, whatever the caller passed.
int ReadDecimalPlaces(const TArchetypeXMLIn& node, int whenMissing) {
  const TArchetypeXMLIn* format = node.FindChild("format");
  return format ? AttrInt(*format, "decimalPlaces", 2) : whenMissing;
}

}  // namespace

// --- common part

void TDomainDataType::LoadXML(const TArchetypeXMLIn& dataElement) {
  // A kind with an empty XML name has no element and is skipped on loading and saving alike. If
  // the element is absent, ReadXML does not run, so the object keeps its present values and the
  // defaults in ReadXML are not applied.
  const std::string_view name = XMLName();
  if (name.empty()) return;
  if (const TArchetypeXMLIn* element = dataElement.FindChild(name)) ReadXML(*element);
}

void TDomainDataType::SaveXML(TArchetypeXMLOut& out) {
  const std::string_view name = XMLName();
  if (name.empty()) return;
  // The element is open before WriteXML runs, because some kinds start by writing attributes, and
  // these belong to this element.
  out.Open(name);
  WriteXML(out);
  out.Close();
}

void TDomainDataType::ReadHL7Datatypes(const TArchetypeXMLIn& element) {
  // Absent or empty text keeps the datatypes the object already has, so a kind that starts with
  // some of its own does not lose them.
  const std::string text = NodeText(element.FindChild("HL7Datatypes"));
  if (!text.empty()) SetHL7Datatypes(HL7DatatypesFromText(text));
}

void TDomainDataType::WriteHL7Datatypes(TArchetypeXMLOut& out) {
  out.TextElement("HL7Datatypes", HL7DatatypesToText(GetHL7Datatypes()));
}

// --- numbers

void TIntegerRangeData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  // Both bounds are always set. A missing low bound becomes 0 and a missing high bound the largest
  // signed 32-bit integer, so an element with neither allows 0 to 2147483647.
  SetRangeLow(NodeInteger(e.FindChild("rangeLowInt"), 0));
  SetRangeHigh(NodeInteger(e.FindChild("rangeHighInt"), 2147483647));
}

void TIntegerRangeData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.IntegerElement("rangeLowInt", GetRangeLow());
  out.IntegerElement("rangeHighInt", GetRangeHigh());
}

void TIntegerListData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  // Items are added to those already held; nothing is cleared first. They stay texts here, so an
  // entry that is no number is not noticed at this point.
  ReadSeparated(e.FindChild("values"), GetIntegers());
}

void TIntegerListData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("values", BlankSeparated(GetIntegers()));
}

void TExtendedRangeData::ReadXML(const TArchetypeXMLIn& e) {
  // Unlike the integer range, a missing bound keeps the value the object has. A conversion error
  // from TextToReal is not caught here and goes on to the caller.
  if (const TArchetypeXMLIn* low = e.FindChild("rangeLowExt")) SetRangeLow(TextToReal(low->Text()));
  if (const TArchetypeXMLIn* high = e.FindChild("rangeHighExt")) SetRangeHigh(TextToReal(high->Text()));
  // The object's own number of places is the fallback, so leaving out "format" changes nothing,
  // while an empty "format" sets 2.
  SetDecimalPlaces(ReadDecimalPlaces(e, GetDecimalPlaces()));
}

void TExtendedRangeData::WriteXML(TArchetypeXMLOut& out) {
  out.TextElement("rangeLowExt", RealToText(GetRangeLow()));
  out.TextElement("rangeHighExt", RealToText(GetRangeHigh()));
  WriteDecimalPlaces(out, GetDecimalPlaces());
}

void TExtendedListData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  ReadSeparated(e.FindChild("values"), GetValues());
}

void TExtendedListData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("values", BlankSeparated(GetValues()));
}

void TNumericalComparatorData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetOperator(ChildText(e, "operator"));
  // Text that cannot be converted becomes 0, so that one such value does not end the loading.
  // Afterwards it can't be told from a stored 0.
  try {
    SetValue(TextToReal(ChildText(e, "value")));
  } catch (const EConvertError&) {
    SetValue(0);
  }
}

void TNumericalComparatorData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("operator", GetOperator());
  out.TextElement("value", RealToText(GetValue()));
}

void TQuantityData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  // The items are replaced only when "choices" is there: an empty "choices" clears them, a missing
  // one keeps the items and the property.
  if (const TArchetypeXMLIn* choices = e.FindChild("choices")) {
    ClearQuantityItems();
    SetPropertyType(choices->GetAttribute("property"));
    for (const TArchetypeXMLIn& item : choices->Children())
      AddQuantityItem(item.GetAttribute("units"), item.GetAttribute("range"));
  }
  // A missing index reads as -1, which is no position in the list. The decimal places come out as
  // 2 whether "format" or only its attribute is missing.
  SetDefaultIndex(NodeInteger(e.FindChild("defaultIndex"), -1));
  SetDecimalPlaces(ReadDecimalPlaces(e, 2));
}

void TQuantityData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.Open("choices");
  // The property is an attribute of "choices", so it is written before the first item is opened.
  out.Attribute("property", GetPropertyType());
  for (const auto& item : items_) {
    out.Open("item");
    out.Attribute("units", item->GetUnits());
    out.Attribute("range", item->GetRange());
    out.Close();
  }
  out.Close();
  out.IntegerElement("defaultIndex", GetDefaultIndex());
  WriteDecimalPlaces(out, GetDecimalPlaces());
}

void TRatioData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  ReadValueItems(e.FindChild("ratioChoices"), GetRatioChoices());
}

void TRatioData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  WriteValueItems(out, "ratioChoices", GetRatioChoices());
}

void TCountData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  ReadLines(e.FindChild("script"), GetExpression());
}

void TCountData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("script", GetExpressionText());
}

// This kind stores its datatypes and nothing else; reading and writing have to stay in step if a
// value is added.
void TIntervalCountData::ReadXML(const TArchetypeXMLIn& e) { ReadHL7Datatypes(e); }

void TIntervalCountData::WriteXML(TArchetypeXMLOut& out) { WriteHL7Datatypes(out); }

// --- texts

void TAnyData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetMatchValue(ChildText(e, "matchValue"));
}

void TAnyData::WriteXML(TArchetypeXMLOut& out) {
  // Saving changes the object: an empty set of datatypes is filled with FT before it is written,
  // and the object keeps it afterwards. This is one reason why WriteXML can't be const.
  if (GetHL7Datatypes().Empty()) SetHL7Datatypes({THL7Datatype::FT});
  WriteHL7Datatypes(out);
  out.TextElement("matchValue", GetMatchValue());
}

void TStringData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetMatchValue(ChildText(e, "matchValue"));
}

void TStringData::WriteXML(TArchetypeXMLOut& out) {
  // Same step as in TAnyData, but the type filled in is ST.
  if (GetHL7Datatypes().Empty()) SetHL7Datatypes({THL7Datatype::ST});
  WriteHL7Datatypes(out);
  out.TextElement("matchValue", GetMatchValue());
}

void TCharacterData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetCharacters(ChildText(e, "characterChoices"));
}

void TCharacterData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("characterChoices", GetCharacters());
}

void TRegexData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetRegex(ChildText(e, "pattern"));
}

void TRegexData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("pattern", GetRegex());
}

void TURIData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetURI(ChildText(e, "URI"));
}

void TURIData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("URI", GetURI());
}

void TStringListData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  ReadValueItems(e.FindChild("choices"), GetChoices());
}

void TStringListData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  WriteValueItems(out, "choices", GetChoices());
}

// --- coded values

void TBooleanData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  // Missing flags read as false. A missing or unknown name for the normal or initial value reads
  // as oclUnknown, so a misspelt name is not reported.
  SetUseYesNo(TextToBool(ChildText(e, "useYesNo"), false));
  SetAllowUnknown(TextToBool(ChildText(e, "allowUnknown"), false));
  SetNormalValue(EnumFromName(ChildText(e, "normalValue"), OCLBoolNames(), TOCLBool::oclUnknown));
  SetInitialValue(EnumFromName(ChildText(e, "initialValue"), OCLBoolNames(), TOCLBool::oclUnknown));
}

void TBooleanData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("useYesNo", BoolText(GetUseYesNo()));
  out.TextElement("allowUnknown", BoolText(GetAllowUnknown()));
  out.TextElement("normalValue", EnumName(GetNormalValue(), OCLBoolNames()));
  out.TextElement("initialValue", EnumName(GetInitialValue(), OCLBoolNames()));
}

void TReferenceSectionData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  // The style and the flag are attributes of the constraint's own element, not children. A style
  // name that is not in the table falls back to dsList.
  SetDisplayStyle(EnumFromName(e.Attribute("displayStyle"), CodeDisplayStyleNames(), TCodeDisplayStyle::dsList));
  SetAllowTextValue(AttrBool(e, "allowTextValue", false));
  if (const TArchetypeXMLIn* choices = e.FindChild("choices")) {
    // Clearing first makes the file's list replace the old one. Each code is the text of its item
    // and not a "value" attribute, so ReadValueItems would not find it.
    GetChoices().Clear();
    for (const TArchetypeXMLIn& item : choices->Children()) GetChoices().Add(NodeText(&item));
  }
  SetDefaultIndex(NodeInteger(e.FindChild("defaultIndex"), -1));
}

void TReferenceSectionData::WriteXML(TArchetypeXMLOut& out) {
  // Attributes belong to the start tag that SaveXML has opened, so both come before the first
  // child element.
  out.Attribute("displayStyle", EnumName(GetDisplayStyle(), CodeDisplayStyleNames()));
  out.Attribute("allowTextValue", BoolText(GetAllowTextValue()));
  WriteHL7Datatypes(out);
  out.Open("choices");
  for (const std::string& code : GetChoices().Items()) out.TextElement("item", code);
  out.Close();
  out.IntegerElement("defaultIndex", GetDefaultIndex());
}

// Takes the "ordinalChoices" element itself, whereas SaveXML below opens that element on its own.
// Items are appended, so a list that is not empty keeps its old items in front.
void TOrdinalList::LoadXML(const TArchetypeXMLIn& ordinalChoices) {
  for (const TArchetypeXMLIn& node : ordinalChoices.Children()) {
    // The reference is filled in before the next Add and not used after it, since adding may move
    // the stored items.
    TOrdinalItem& item = Add();
    item.Code = node.GetAttribute("code");
    item.Namespace = node.GetAttribute("namespace");
    item.Value = AttrInt(node, "ordinalChoice", 0);
  }
}

void TOrdinalList::SaveXML(TArchetypeXMLOut& out) const {
  out.Open("ordinalChoices");
  for (const TOrdinalItem& item : items_) {
    out.Open("item");
    out.Attribute("code", item.Code);
    out.Attribute("namespace", item.Namespace);
    out.IntegerAttribute("ordinalChoice", item.Value);
    out.Close();
  }
  out.Close();
}

void TOrdinalData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetDisplayStyle(EnumFromName(e.Attribute("displayStyle"), CodeDisplayStyleNames(), TCodeDisplayStyle::dsList));
  // Without "ordinalChoices" the list stays as it is.
  if (const TArchetypeXMLIn* choices = e.FindChild("ordinalChoices")) ordinalList_.LoadXML(*choices);
}

void TOrdinalData::WriteXML(TArchetypeXMLOut& out) {
  out.Attribute("displayStyle", EnumName(GetDisplayStyle(), CodeDisplayStyleNames()));
  WriteHL7Datatypes(out);
  ordinalList_.SaveXML(out);
}

void TOrdinalDayData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  // All three are attributes, each with its own default: an element with only max="5" gives a
  // range of 0 to 5 over 7 days.
  SetMax(AttrInt(e, "max", 10));
  SetMin(AttrInt(e, "min", 0));
  SetDayCount(AttrInt(e, "dayCount", 7));
}

void TOrdinalDayData::WriteXML(TArchetypeXMLOut& out) {
  out.IntegerAttribute("max", GetMax());
  out.IntegerAttribute("min", GetMin());
  out.IntegerAttribute("dayCount", GetDayCount());
  WriteHL7Datatypes(out);
}

// --- dates and times

void TDateData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetDateMask(ChildText(e, "precision"));
}

void TDateData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("precision", GetDateMask());
}

void TDateTimeData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  // The element names differ by kind: "precision" for a date, "timePrecision" here, "matchData"
  // for a duration. Each must match the name its WriteXML uses, or a saved mask is not found on
  // loading.
  SetDateTimeMask(ChildText(e, "timePrecision"));
}

void TDateTimeData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("timePrecision", GetDateTimeMask());
}

void TDurationData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetDurationMask(ChildText(e, "matchData"));
}

void TDurationData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("matchData", GetDurationMask());
}

// --- multimedia

void TMultimediaData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  ReadLines(e.FindChild("allowedTypes"), GetAllowedTypes());
  // A missing size limit reads as 1, not as unlimited.
  SetMaxSizeKb(NodeInteger(e.FindChild("maxSizekb"), 1));
}

void TMultimediaData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("allowedTypes", GetAllowedTypesText());
  out.IntegerElement("maxSizekb", GetMaxSizeKb());
}

// --- references

void TUseNodeData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  // Only the path is taken over; whether it leads to a node is not checked here.
  SetNodePath(ChildText(e, "nodePath"));
}

void TUseNodeData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("nodePath", GetNodePath());
}

void TUseArchetypeData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetArchetypeID(ChildText(e, "archetypeID"));
}

void TUseArchetypeData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("archetypeID", GetArchetypeID());
}

void TAllowArchetypeData::ReadXML(const TArchetypeXMLIn& e) {
  ReadHL7Datatypes(e);
  SetIncludes(ChildText(e, "includeRegex"));
  SetExcludes(ChildText(e, "excludeRegex"));
  // The two patterns are overwritten on each read, while the list of archetypes is added to.
  ReadValueItems(e.FindChild("archetypeList"), GetSelectArchetype());
}

void TAllowArchetypeData::WriteXML(TArchetypeXMLOut& out) {
  WriteHL7Datatypes(out);
  out.TextElement("includeRegex", GetIncludes());
  out.TextElement("excludeRegex", GetExcludes());
  WriteValueItems(out, "archetypeList", GetSelectArchetype());
}

}  // namespace qv
