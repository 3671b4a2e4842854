/*
 * Turns the constraints on a value into ADL text, into names of data and panel classes and into
 * property tables, and creates the constraint object for a given match type. CreateDomainDataType
 * picks the class and records the kind; the object then answers through virtual methods such as
 * WriteADL and GetPanelClassName. The WriteADL methods send their output through Line, and the
 * numeric ones fall back to the any-text form of TDomainDataType when their values cannot be
 * written. The property tables chain from derived class to base, ending at TADLBase.
 */
#include "archetype/domain_data_type.h"


#include "archetype/adl_strings.h"
#include "archetype/adl_xml.h"
#include "archetype/archetype.h"
#include "archetype/ontology.h"
#include "archetype/terminology_link.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/string_buffer.h"
#include "util/string_utils.h"

namespace qv {

// The position in this list is the numeric value of THL7Datatype, since the two conversions below
// cast between index and enumerator. The list, kHL7DatatypeCount and kMapping in GetHL7Type have
// to grow together, with the same order.
const std::vector<std::string>& HL7DatatypeNames() {
  static const std::vector<std::string> names = {"ANY", "PQ",  "ED",   "ST",  "FT",    "RTO",   "BL",    "BN",
                                                 "CE",  "SD",  "URL",  "TEL", "AD",    "REAL",  "INT",   "MO",
                                                 "TS",  "UID", "PNAME", "ONAME", "TNAME", "DUR"};
  return names;
}

// Known types come out in enumerator order, whatever order they were put in, followed by the names
// the enum does not cover. Text "ST PQ" read and written again therefore becomes "PQ ST".
std::string HL7DatatypesToText(const THL7Datatypes& set) {
  std::string out;
  for (int i = 0; i < kHL7DatatypeCount; ++i)
    if (set.Contains(static_cast<THL7Datatype>(i))) {
      if (!out.empty()) out += ' ';
      out += HL7DatatypeNames()[static_cast<size_t>(i)];
    }
  for (const std::string& other : set.Others()) {
    if (!out.empty()) out += ' ';
    out += other;
  }
  return out;
}

THL7Datatypes HL7DatatypesFromText(std::string_view text) {
  THL7Datatypes set;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    // Two spaces in a row give an empty name, which is passed over: "PQ  X1" yields "PQ", "" and
    // "X1". The comparison is exact, so "pq" is no known type.
    const std::string_view name = text.substr(start, end - start);
    bool member = false;
    for (int i = 0; i < kHL7DatatypeCount && !member; ++i)
      if (name == HL7DatatypeNames()[static_cast<size_t>(i)]) {
        set.Include(static_cast<THL7Datatype>(i));
        member = true;
      }
    // A name outside the enum is kept and not dropped, so HL7DatatypesToText can write it back.
    if (!member && !name.empty()) set.IncludeOther(name);
    // After the last name end is text.size(), so start passes the end and the loop stops.
    start = end + 1;
  }
  return set;
}

// Shared by the DisplayStyle properties of TReferenceSectionData and TOrdinalData.
const std::vector<std::string>& CodeDisplayStyleNames() {
  static const std::vector<std::string> names = {"dsList", "dsRadio", "dsRadioHorizontal"};
  return names;
}

const std::vector<std::string>& OCLBoolNames() {
  static const std::vector<std::string> names = {"oclUnknown", "oclFalse", "oclTrue"};
  return names;
}

namespace {

// The items joined with ", " as ADL numbers, each read as a whole number
// or a real (empty items, as "1, 2" read from the XML holds, skipped);
// empty when there is none or one is no number.
template <class Read>
std::string ADLNumberList(const TADLStrings& items, Read read) {
  std::string text;
  for (const std::string& item : items.Items()) {
    if (Trim(item).empty()) continue;
    std::string number;
    // One unreadable item gives up the whole list. Leaving just that item out would write a
    // constraint that allows different values from the one held here.
    try {
      number = read(Trim(item));
    } catch (const EConvertError&) {
      return "";
    }
    // The second way for read to refuse an item, used by the integer list, whose conversion
    // reports failure by its result.
    if (number.empty()) return "";
    text += (text.empty() ? "" : ", ") + number;
  }
  return text;
}


// For a display style that no case of a switch took. The throw keeps the noreturn promise whatever
// Assert does, and TOrdinalData::GetPanelClassName relies on it by having no return after the
// call.
[[noreturn]] void NewDisplayStyle() {
  Assert(false, "New type of DisplayStyle");
  throw EAssertionFailed("New type of DisplayStyle");  // not reached
}

}  // namespace

TDomainDataType::TDomainDataType(IArchetypeCollection* collection, TArchetype* archetype, THL7Datatypes datatypes)
    : TADLBase(collection, archetype), hl7Datatypes_(datatypes) {}

std::string TDomainDataType::GetHL7Type() {
  // Indexed by THL7Datatype, in the order of HL7DatatypeNames: PQ at 1 gives NM, RTO at 5 gives
  // SN.
  static const char* const kMapping[kHL7DatatypeCount] = {
      "FT", "NM", "ED", "ST", "FT", "SN", "CE", "CE", "CE", "CE", "RP",
      "XTN", "XAD", "NM", "NM", "MO", "TS", "ST", "XPN", "XCN", "XCN", "ST"};
  // The answer for an empty set, and for one holding just names outside the enum, which the loop
  // does not look at.
  std::string result = "ST";
  // There is no break, so the last member in enumerator order decides: a set of PQ and CE first
  // gives "NM" and then "CE", and "CE" is returned.
  for (int i = 0; i < kHL7DatatypeCount; ++i)
    if (hl7Datatypes_.Contains(static_cast<THL7Datatype>(i))) result = kMapping[i];
  return result;
}

// The line end is written out as CR LF, so the text is the same on every platform. The text must
// bring no line end of its own.
void TDomainDataType::Line(TStringBuffer& buffer, int tabs, std::string_view text) {
  AppendTabs(buffer, tabs);
  buffer.Append(text);
  buffer.Append("\r\n");
}

// A constraint ADL has no form for is written as the any-text constraint:
// the class name would read back as a type of that name. What is lost is
// named to the user before the export.
void TDomainDataType::WriteADL(TStringBuffer& buffer, int indent) { WriteAnyTextADL(buffer, indent); }

// The tables of the derived classes below start from this one, directly or through TNumericalData,
// which is how HL7Datatypes becomes part of them.
const TPropertyTable& TDomainDataType::PropertyTable() {
  using C = TDomainDataType;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TADLBase::PropertyTable())
                                      .Str("HL7Datatypes", &C::GetHL7DatatypesText, &C::SetHL7DatatypesText)
                                      .Build();
  return t;
}

// The second level for the number types: ranges, lists, comparator, quantity, ratio and count all
// pass this table to their builder, and so need not name DecimalPlaces again.
const TPropertyTable& TNumericalData::PropertyTable() {
  using C = TNumericalData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Int("DecimalPlaces", &C::GetDecimalPlaces, &C::SetDecimalPlaces)
                                      .Build();
  return t;
}

const TPropertyTable& TIntegerRangeData::PropertyTable() {
  using C = TIntegerRangeData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TNumericalData::PropertyTable())
                                      .Int("RangeLow", &C::GetRangeLow, &C::SetRangeLow)
                                      .Int("RangeHigh", &C::GetRangeHigh, &C::SetRangeHigh)
                                      .Build();
  return t;
}

const TPropertyTable& TIntegerListData::PropertyTable() {
  using C = TIntegerListData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TNumericalData::PropertyTable())
                                      .Dialog("Integers", &C::GetIntegersText, &C::SetIntegersText)
                                      .Build();
  return t;
}

// The class name the default writes reads back as no constraint at all.
void TIntegerRangeData::WriteADL(TStringBuffer& buffer, int indent) {
  // Bounds of 1 and 10 give "value matches {|1..10|}". The bars mark an interval in ADL; without
  // them the braces hold a list of values. The bounds are written as they are, with no check that
  // low is below high.
  Line(buffer, indent, "value matches {|" + std::to_string(rangeLow_) + ".." + std::to_string(rangeHigh_) + "|}");
}

void TExtendedRangeData::WriteADL(TStringBuffer& buffer, int indent) {
  Line(buffer, indent, "value matches {|" + adlxml::RealToADL(rangeLow_) + ".." + adlxml::RealToADL(rangeHigh_) + "|}");
}

// One number reads back as a range of that number, the same values.
void TIntegerListData::WriteADL(TStringBuffer& buffer, int indent) {
  const std::string list = ADLNumberList(integers_, [](const std::string& item) {
    // Reading with two different defaults tells a real number from a failed read. "7" gives 7 both
    // times and is kept, and so is "0"; "abc" gives 0 and then 1, and the empty string returned
    // makes ADLNumberList drop the list.
    const int n = adlxml::TextToInt(item, 0);
    return n == adlxml::TextToInt(item, 1) ? std::to_string(n) : std::string();
  });
  // Empty means no items or an unreadable one. Writing "{}" is avoided by taking the any-text
  // form.
  if (list.empty()) TDomainDataType::WriteADL(buffer, indent);
  else Line(buffer, indent, "value matches {" + list + "}");
}

void TExtendedListData::WriteADL(TStringBuffer& buffer, int indent) {
  // No test is needed here as for integers: an EConvertError from the conversion is caught in
  // ADLNumberList and also ends in the any-text form.
  const std::string list =
      ADLNumberList(values_, [](const std::string& item) { return adlxml::RealToADL(adlxml::TextToReal(item)); });
  if (list.empty()) TDomainDataType::WriteADL(buffer, indent);
  else Line(buffer, indent, "value matches {" + list + "}");
}

// The comparisons ADL has; any other operator keeps the default text.
void TNumericalComparatorData::WriteADL(TStringBuffer& buffer, int indent) {
  // Trimmed first, so " >= " still counts as a comparison. An operator such as "=" is not in the
  // list and takes the any-text form, which leaves out both the operator and the value.
  const std::string sign = Trim(operator_);
  if (sign == ">=" || sign == ">" || sign == "<=" || sign == "<" || sign == "<>")
    Line(buffer, indent, "value matches {|" + sign + adlxml::RealToText(value_) + "|}");
  else TDomainDataType::WriteADL(buffer, indent);
}

const TPropertyTable& TExtendedRangeData::PropertyTable() {
  using C = TExtendedRangeData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TNumericalData::PropertyTable())
                                      .Float("RangeLow", &C::GetRangeLow, &C::SetRangeLow)
                                      .Float("RangeHigh", &C::GetRangeHigh, &C::SetRangeHigh)
                                      .Build();
  return t;
}

const TPropertyTable& TNumericalComparatorData::PropertyTable() {
  using C = TNumericalComparatorData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TNumericalData::PropertyTable())
                                      .Str("Operator", &C::GetOperator, &C::SetOperator)
                                      .Float("Value", &C::GetValue, &C::SetValue)
                                      .Build();
  return t;
}

// Chained to TADLBase and not to TDomainDataType: an item is a part of a quantity constraint and
// no constraint by itself, so it has no HL7Datatypes property.
const TPropertyTable& TQuantityItem::PropertyTable() {
  using C = TQuantityItem;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TADLBase::PropertyTable())
                                      .Str("Range", &C::GetRange, &C::SetRange)
                                      .Str("Units", &C::GetUnits, &C::SetUnits)
                                      .Build();
  return t;
}

TQuantityData::~TQuantityData() = default;

// The list owns the item. The pointer returned stays good while other items are added, removed or
// exchanged, because the vector holds pointers, and ends with the item's own deletion. The range
// is stored as text and taken apart in WriteADL.
TQuantityItem* TQuantityData::AddQuantityItem(const std::string& units, const std::string& range) {
  auto item = std::make_unique<TQuantityItem>(CollectionPtr(), GetArchetype());
  item->SetUnits(units);
  item->SetRange(range);
  items_.push_back(std::move(item));
  return items_.back().get();
}

TQuantityItem* TQuantityData::GetQuantityItem(int index) {
  if (index < 0 || index >= QuantityItemCount()) InvalidChildIndex();
  return items_[static_cast<size_t>(index)].get();
}

void TQuantityData::DeleteChild(int index) {
  // Called for its index check; the item returned is not needed. DeleteChild destroys the item, so
  // pointers to it must be given up before.
  GetQuantityItem(index);
  items_.erase(items_.begin() + index);
}

// Both indexes are checked before anything moves. The owners change places and the items stay
// where they are in memory; equal indexes leave the order as it was.
void TQuantityData::ExchangeChildren(int i, int j) {
  GetQuantityItem(i);
  GetQuantityItem(j);
  std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
}

// Writes the property and one numbered entry per item. DefaultIndex and the decimal places are not
// part of this text, so they do not survive a trip through ADL alone.
void TQuantityData::WriteADL(TStringBuffer& buffer, int indent) {
  const int n = indent;
  Line(buffer, n, "value matches {");
  Line(buffer, n + 1, "C_QUANTITY <");
  Line(buffer, n + 2, "property = <" + ADLQuoted(propertyType_) + ">");
  Line(buffer, n + 2, "list = <");
  for (size_t k = 0; k < items_.size(); ++k) {
    const TQuantityItem& item = *items_[k];
    // Stands when the item has no range, since magnitude is written for every item and needs an
    // interval.
    std::string range = "0..2147483647";
    if (const std::string& r = item.GetRange(); !r.empty() && (r[0] == '<' || r[0] == '>')) {
      range = r;  // a comparison, as a range opened from ADL keeps it ("<=5")
    } else if (!r.empty()) {
      // Low "-" high; a sign before the low value is no separator. One
      // number is a lower bound, written as ADL reads one (">=5", not "5..").
      const size_t dash = r.find('-', 1);
      // "5-10" becomes "5..10". In "-5-10" the search starts after the sign and finds the second
      // dash, giving "-5..10". Without a dash the position is npos and substr takes the whole
      // text, so "5" becomes ">=5", as does "5-" with its empty upper part.
      const std::string low = r.substr(0, dash), high = dash == std::string::npos ? "" : r.substr(dash + 1);
      range = high.empty() ? ">=" + low : low + ".." + high;
    }
    // The keys count from 1 while k counts from 0, and they are quoted text and not numbers.
    Line(buffer, n + 3, "[" + ADLQuoted(std::to_string(k + 1)) + "] = <");
    Line(buffer, n + 4, "units = <" + ADLQuoted(item.GetUnits()) + ">");
    Line(buffer, n + 4, "magnitude = <|" + range + "|>");
    Line(buffer, n + 3, ">");
  }
  // Closes the list, then C_QUANTITY, then the braces; an empty list still gives a complete block.
  Line(buffer, n + 2, ">");
  Line(buffer, n + 1, ">");
  Line(buffer, n, "}");
}

// The quantity items are not in this table. They are reached by index through GetQuantityItem and
// carry a table of their own.
const TPropertyTable& TQuantityData::PropertyTable() {
  using C = TQuantityData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TNumericalData::PropertyTable())
                                      .Int("DefaultIndex", &C::GetDefaultIndex, &C::SetDefaultIndex)
                                      .Str("PropertyType", &C::GetPropertyType, &C::SetPropertyType)
                                      .Build();
  return t;
}

const TPropertyTable& TRatioData::PropertyTable() {
  using C = TRatioData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TNumericalData::PropertyTable())
                                      .Dialog("RatioChoices", &C::GetRatioChoicesText, &C::SetRatioChoicesText)
                                      .Build();
  return t;
}

const TPropertyTable& TCountData::PropertyTable() {
  using C = TCountData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TNumericalData::PropertyTable())
                                      .Dialog("Expression", &C::GetExpressionText, &C::SetExpressionText)
                                      .Build();
  return t;
}

// Shared by the default WriteADL and by TAnyData and TStringData, so a change here alters the
// output of all three as well as every fallback of the numeric types.
void TDomainDataType::WriteAnyTextADL(TStringBuffer& buffer, int indent) {
  Line(buffer, indent, "value matches {");
  Line(buffer, indent + 1, "TEXT matches {*}");
  Line(buffer, indent, "}");
}

// Calls the form directly, so a new default in TDomainDataType::WriteADL would leave this type as
// it is.
void TAnyData::WriteADL(TStringBuffer& buffer, int indent) { WriteAnyTextADL(buffer, indent); }

void TStringData::WriteADL(TStringBuffer& buffer, int indent) { WriteAnyTextADL(buffer, indent); }

const TPropertyTable& TAnyData::PropertyTable() {
  using C = TAnyData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Str("MatchValue", &C::GetMatchValue, &C::SetMatchValue)
                                      .Build();
  return t;
}

const TPropertyTable& TCharacterData::PropertyTable() {
  using C = TCharacterData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Str("Characters", &C::GetCharacters, &C::SetCharacters)
                                      .Build();
  return t;
}

const TPropertyTable& TRegexData::PropertyTable() {
  using C = TRegexData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Str("Regex", &C::GetRegex, &C::SetRegex)
                                      .Build();
  return t;
}

const TPropertyTable& TStringData::PropertyTable() {
  using C = TStringData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Str("MatchValue", &C::GetMatchValue, &C::SetMatchValue)
                                      .Build();
  return t;
}

const TPropertyTable& TStringListData::PropertyTable() {
  using C = TStringListData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Dialog("Choices", &C::GetChoicesText, &C::SetChoicesText)
                                      .Build();
  return t;
}

const TPropertyTable& TURIData::PropertyTable() {
  using C = TURIData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Str("URI", &C::GetURI, &C::SetURI)
                                      .Build();
  return t;
}

// The yes/no choice is tested first, so with both flags set the radio button panel wins. The class
// is named as text: renaming a panel class still compiles here and has to be followed by hand.
std::string TBooleanData::GetPanelClassName() {
  if (useYesNo_) return "TBooleanRadioButtonPanel";
  if (allowUnknown_) return "TBooleanArchetypePanel";
  return "TBooleanCheckBoxArchetypePanel";
}

// Both values are written whatever the flags say; AllowUnknown, InitialValue and NormalValue do
// not show in the ADL.
void TBooleanData::WriteADL(TStringBuffer& buffer, int indent) { Line(buffer, indent, "value matches {True, False}"); }

const TPropertyTable& TBooleanData::PropertyTable() {
  using C = TBooleanData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Bool("AllowUnknown", &C::GetAllowUnknown, &C::SetAllowUnknown)
                                      .Enum("InitialValue", OCLBoolNames(), &C::GetInitialValue, &C::SetInitialValue)
                                      .Enum("NormalValue", OCLBoolNames(), &C::GetNormalValue, &C::SetNormalValue)
                                      .Bool("UseYesNo", &C::GetUseYesNo, &C::SetUseYesNo)
                                      .Build();
  return t;
}

bool TReferenceSectionData::IsLocalList() const {
  // The count comes first and keeps Get(0) from being asked of an empty list. Codes "at0001" and
  // "at0002" make a local list; a single code does not, nor does any list whose first code
  // contains "ac".
  return choices_.Count() >= 2 && choices_.Get(0).find("ac") == std::string::npos;
}

// Uses the same test as GetPanelClassName, so that the data class and the panel class are chosen
// on the same grounds. An empty list counts as not local in both.
std::string TReferenceSectionData::GetDataClassName() {
  return IsLocalList() ? "TReferenceSectionArchetypeData" : "TSnomedArchetypeData";
}

// Decides in steps: no choices, then a local list by its display style, then by the query text and
// by whether a local SNOMED is available. The order matters, as each step relies on the earlier
// ones having returned.
std::string TReferenceSectionData::GetPanelClassName() {
  if (choices_.Empty()) return "TSnomedArchetypePanel";
  if (IsLocalList()) {
    // The cases return and there is no default, so a value outside them falls through to
    // NewDisplayStyle.
    switch (displayStyle_) {
      case TCodeDisplayStyle::dsList:
        return "TReferenceSectionArchetypePanel";
      case TCodeDisplayStyle::dsRadio:
      case TCodeDisplayStyle::dsRadioHorizontal:
        return "TReferenceSectionRadioArchetypePanel";
    }
    NewDisplayStyle();
  }
  // Stays empty when there is no archetype, and is then treated like a constraint without a query.
  std::string query;
  if (TArchetype* archetype = GetArchetype())
    archetype->GetOntology()->GetConstraintDefinition()->GetConstraintQuery(choices_.Get(0), "SNOMED-CT", query);
  // Settled before the terminology link is fetched, since this panel does not depend on a local
  // SNOMED. "SMF-" does not match the "SM-" test below, as its third character differs.
  if (query.starts_with("SMF-")) return "TFragmentSnomedArchetypePanel";
  Ref<ITerminologyLink> terminology = GetTerminologyLink();
  const bool local = terminology->IsLocalSnomedAvailable();
  // These queries have a panel with or without the local SNOMED. Other queries need it for
  // anything but the general panel, which the next line returns.
  if (query.starts_with("SM-")) return local ? "TSQLiteSnomedArchetypePanel" : "TSimpleSnomedArchetypePanel";
  if (!local) return "TSnomedArchetypePanel";
  if (query.empty()) return "TSQLiteSnomedArchetypePanel";
  // Reached with a local SNOMED and a query that has neither prefix; the link itself judges
  // whether the query is simple enough for the SQLite panel.
  return terminology->IsSimpleQuery(query) ? "TSQLiteSnomedArchetypePanel" : "TSnomedArchetypePanel";
}

void TReferenceSectionData::WriteADL(TStringBuffer& buffer, int indent) {
  const int n = indent;
  Line(buffer, n, "value matches {");
  Line(buffer, n + 1, "CODED_TEXT matches {");
  Line(buffer, n + 2, "code matches {");
  Line(buffer, n + 3, "[local::");
  // With no codes the loop below writes nothing, so the bracket opened above is closed here.
  if (choices_.Empty()) Line(buffer, 0, "]");
  // Null without an archetype. The codes are still written then, with nothing after the comment
  // dashes.
  TTermDefinitionManager* terms = GetArchetype() ? GetArchetype()->GetOntology()->GetTerminologyDefinition() : nullptr;
  for (int i = 0; i < choices_.Count(); ++i) {
    const std::string& code = choices_.Get(i);
    const std::string description = terms ? terms->GetTermDescription(code, "en") : std::string();
    // The comma or closing bracket stands before the dashes because an ADL comment runs to the end
    // of the line and would swallow it. Two codes give "at0001," and "at0002]", each with its
    // English description behind.
    Line(buffer, n + 3, code + (i + 1 == choices_.Count() ? "]" : ",") + "   -- " + ADLComment(description));
  }
  Line(buffer, n + 2, "}");
  Line(buffer, n + 1, "}");
  Line(buffer, n, "}");
}

// Choices and DisplayStyle are what GetPanelClassName decides by, so an edit to either can call
// for a different panel class.
const TPropertyTable& TReferenceSectionData::PropertyTable() {
  using C = TReferenceSectionData;
  static const TPropertyTable t =
      TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
          .Bool("AllowTextValue", &C::GetAllowTextValue, &C::SetAllowTextValue)
          .Dialog("Choices", &C::GetChoicesText, &C::SetChoicesText)
          .Int("DefaultIndex", &C::GetDefaultIndex, &C::SetDefaultIndex)
          .Enum("DisplayStyle", CodeDisplayStyleNames(), &C::GetDisplayStyle, &C::SetDisplayStyle)
          .Build();
  return t;
}

// The items are held by value, unlike those of TQuantityData. Use the reference to fill in the new
// item and do not keep it across later changes to the list.
TOrdinalItem& TOrdinalList::Add() {
  items_.emplace_back();
  return items_.back();
}

// Valid indexes run from 0 to the count less one: in a list of 3, index 3 throws with "List index
// out of bounds (3)".
TOrdinalItem& TOrdinalList::GetItem(int index) {
  if (index < 0 || index >= GetCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<size_t>(index)];
}

void TOrdinalList::Delete(int index) {
  // Throws on a bad index before erase is reached, so the list is unchanged after a failure.
  GetItem(index);
  items_.erase(items_.begin() + index);
}

// Swaps the contents, so a reference taken to item i shows the former item j afterwards. Both
// indexes are checked before the swap.
void TOrdinalList::Exchange(int i, int j) {
  GetItem(i);
  GetItem(j);
  std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
}

// Without ordinals the names come from the base class, here and in GetPanelClassName alike. The
// two tests have to stay the same, or data and panel would no longer belong together.
std::string TOrdinalData::GetDataClassName() {
  return ordinalList_.GetCount() == 0 ? TDomainDataType::GetDataClassName() : "TCodedOrdinalArchetypeData";
}

std::string TOrdinalData::GetPanelClassName() {
  if (ordinalList_.GetCount() == 0) return TDomainDataType::GetPanelClassName();
  switch (displayStyle_) {
    case TCodeDisplayStyle::dsList:
      return "TCodedOrdinalArchetypePanel";
    case TCodeDisplayStyle::dsRadio:
    case TCodeDisplayStyle::dsRadioHorizontal:
      return "TCodedOrdinalRadioArchetypePanel";
  }
  NewDisplayStyle();
}

void TOrdinalData::WriteADL(TStringBuffer& buffer, int indent) {
  // "{}" would not read: without choices the default text stands.
  if (ordinalList_.GetCount() == 0) return TDomainDataType::WriteADL(buffer, indent);
  // Values 1 and 2 with no namespace give "1|[local::at0001], 2|[local::at0002]". An empty
  // namespace means the archetype's own codes, which ADL calls local.
  std::string choices;
  for (int i = 0; i < ordinalList_.GetCount(); ++i) {
    const TOrdinalItem& item = ordinalList_.GetItem(i);
    choices += (i ? ", " : "") + std::to_string(item.Value) + "|[" +
               (item.Namespace.empty() ? "local" : item.Namespace) + "::" + item.Code + "]";
  }
  Line(buffer, indent, "value matches {" + choices + "}");
}

// OrdinalList is given as an object without a setter: its items are changed in place and the list
// itself is not replaced.
const TPropertyTable& TOrdinalData::PropertyTable() {
  using C = TOrdinalData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Enum("DisplayStyle", CodeDisplayStyleNames(), &C::GetDisplayStyle,
                                            &C::SetDisplayStyle)
                                      .Object("OrdinalList", &C::GetOrdinalList)
                                      .Build();
  return t;
}

const TPropertyTable& TOrdinalDayData::PropertyTable() {
  using C = TOrdinalDayData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Int("DayCount", &C::GetDayCount, &C::SetDayCount)
                                      .Int("Max", &C::GetMax, &C::SetMax)
                                      .Int("Min", &C::GetMin, &C::SetMin)
                                      .Build();
  return t;
}

const TPropertyTable& TDateData::PropertyTable() {
  using C = TDateData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Str("DateMask", &C::GetDateMask, &C::SetDateMask)
                                      .Build();
  return t;
}

const TPropertyTable& TDateTimeData::PropertyTable() {
  using C = TDateTimeData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Str("DateTimeMask", &C::GetDateTimeMask, &C::SetDateTimeMask)
                                      .Build();
  return t;
}

const TPropertyTable& TDurationData::PropertyTable() {
  using C = TDurationData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Str("DurationMask", &C::GetDurationMask, &C::SetDurationMask)
                                      .Build();
  return t;
}

const TPropertyTable& TMultimediaData::PropertyTable() {
  using C = TMultimediaData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Dialog("AllowedTypes", &C::GetAllowedTypesText, &C::SetAllowedTypesText)
                                      .Int("MaxSizeKb", &C::GetMaxSizeKb, &C::SetMaxSizeKb)
                                      .Build();
  return t;
}

const TPropertyTable& TUseNodeData::PropertyTable() {
  using C = TUseNodeData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Str("NodePath", &C::GetNodePath, &C::SetNodePath)
                                      .Build();
  return t;
}

const TPropertyTable& TUseArchetypeData::PropertyTable() {
  using C = TUseArchetypeData;
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
                                      .Str("ArchetypeID", &C::GetArchetypeID, &C::SetArchetypeID)
                                      .Build();
  return t;
}

const TPropertyTable& TAllowArchetypeData::PropertyTable() {
  using C = TAllowArchetypeData;
  static const TPropertyTable t =
      TPropertyTableBuilder<C>(&TDomainDataType::PropertyTable())
          .Str("Excludes", &C::GetExcludes, &C::SetExcludes)
          .Str("Includes", &C::GetIncludes, &C::SetIncludes)
          .Dialog("SelectArchetype", &C::GetSelectArchetypeText, &C::SetSelectArchetypeText)
          .Build();
  return t;
}

// Returns null for the kinds that stand for no value constraint, so the caller has to test the
// result. The new object holds its defaults; reading the actual limits or choices into it is left
// to the caller.
std::unique_ptr<TDomainDataType> CreateDomainDataType(TcADLMatchType kind, IArchetypeCollection* c, TArchetype* a) {
  using K = TcADLMatchType;
  std::unique_ptr<TDomainDataType> d;
  // There is no default case, which lets a compiler warn when a new kind has no class here.
  switch (kind) {
    case K::mtIntegerRange: d = std::make_unique<TIntegerRangeData>(c, a); break;
    case K::mtIntegerList: d = std::make_unique<TIntegerListData>(c, a); break;
    case K::mtExtendedrange: d = std::make_unique<TExtendedRangeData>(c, a); break;
    case K::mtExtendedList: d = std::make_unique<TExtendedListData>(c, a); break;
    // Both kinds share one class; the difference between them is dropped when the kind is set
    // below.
    case K::mtAny:
    case K::mtObject: d = std::make_unique<TAnyData>(c, a); break;
    case K::mtBoolean: d = std::make_unique<TBooleanData>(c, a); break;
    case K::mtCharacter: d = std::make_unique<TCharacterData>(c, a); break;
    case K::mtDuration: d = std::make_unique<TDurationData>(c, a); break;
    case K::mtNumericalComparator: d = std::make_unique<TNumericalComparatorData>(c, a); break;
    case K::mtRegex: d = std::make_unique<TRegexData>(c, a); break;
    case K::mtDate: d = std::make_unique<TDateData>(c, a); break;
    case K::mtDateTime: d = std::make_unique<TDateTimeData>(c, a); break;
    case K::mtStringlist: d = std::make_unique<TStringListData>(c, a); break;
    case K::mtOrdinalChoice: d = std::make_unique<TOrdinalData>(c, a); break;
    case K::mtReferenceSection: d = std::make_unique<TReferenceSectionData>(c, a); break;
    case K::mtUseNode: d = std::make_unique<TUseNodeData>(c, a); break;
    case K::mtArchetype: d = std::make_unique<TUseArchetypeData>(c, a); break;
    case K::mtQuantity: d = std::make_unique<TQuantityData>(c, a); break;
    case K::mtAllowArchetype: d = std::make_unique<TAllowArchetypeData>(c, a); break;
    case K::mtCount: d = std::make_unique<TCountData>(c, a); break;
    case K::mtURI: d = std::make_unique<TURIData>(c, a); break;
    case K::mtRatio: d = std::make_unique<TRatioData>(c, a); break;
    case K::mtMultimedia: d = std::make_unique<TMultimediaData>(c, a); break;
    case K::mtIntervalCount: d = std::make_unique<TIntervalCountData>(c, a); break;
    case K::mtString: d = std::make_unique<TStringData>(c, a); break;
    case K::mtOrdinalDay: d = std::make_unique<TOrdinalDayData>(c, a); break;
    case K::mtdADL:
    case K::mtInclude:
    case K::mtExclude: return nullptr;
  }
  // The constructors are not told the kind, so it is recorded here. mtObject is stored as mtAny,
  // while mtDate, for one, is stored unchanged. The test covers a value outside the enumerators,
  // which passes the switch and leaves d null.
  if (d) d->SetKind(kind == K::mtObject ? K::mtAny : kind);
  return d;
}

}  // namespace qv
