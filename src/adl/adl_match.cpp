/*
 * Turns cADL constraints into three outputs: ADL text, fields of a ZDE segment and match data in
 * XML. TMatch supplies the frame: its WriteADL puts the braces round whatever the virtual
 * ConstraintText returns, and its WriteZDE sends ValueText and the name of MatchType, so many
 * kinds override little more than the texts. Constraint text is shaped for an ADL reader, value
 * text is plainer, and the two can differ for the same data. Kinds that hold several codes or a
 * nested structure replace the writers themselves. The writers leave the match unchanged, so they
 * can be called in any order and repeatedly.
 */
#include "adl/adl_match.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "adl/adl_utils.h"
#include "archetype/adl_strings.h"
#include "archetype/adl_xml.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "xml/xml_node.h"

namespace qv {
namespace {

// The separator goes before each item but the first, so an empty list gives "" and a single item
// stands bare.
std::string Join(const std::vector<std::string>& items, const char* sep) {
  std::string r;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) r += sep;
    r += items[i];
  }
  return r;
}

// Indexed by the comparison code, so the order must agree with the switches in Matches and
// WriteMatchData.
const char* const kSigns[] = {">=", ">", "<=", "<", "<>", "="};

// Being noreturn, it can stand as a guard before kSigns is indexed or as the last case of a
// switch.
[[noreturn]] void UnknownComparator() { throw std::runtime_error("Unknown Comparator"); }

// The pattern words of the date and time constraints, by the texts the two
// grammars give them (ADL 1.1's first, then ADL 1.2's). ADL 1.1 gives
// "NOSEC" and "HOUR" to a time and to a date-time alike; the time's pattern
// is written for both. ("?\?" keeps the question marks from being read as
// a trigraph.)
struct TPattern {
  const char* text;
  const char* pattern;
};
constexpr TPattern kDatePatterns[] = {
    {"FULL", "yyyy-mm-dd"},     {"MONTH", "yyyy-mm-?\?"}, {"NODAY", "yyyy-?\?-XX"}, {"YEAR", "yyyy-?\?-?\?"},
    {"YYYYMMDD", "yyyy-mm-dd"}, {"YYYYMM", "yyyy-mm-?\?"}, {"YYYYMMXX", "yyyy-?\?-XX"}, {"YYYY", "yyyy-?\?-?\?"},
};
constexpr TPattern kDateTimePatterns[] = {
    {"TIME", "hh:mm:ss"},
    {"NOSEC", "hh:mm:XX"},
    {"HOUR", "hh:?\?:?\?"},
    {"FULL", "yyyy-mm-dd hh:mm:ss"},
    {"MIN", "yyyy-mm-dd hh:mm:?\?"},
    {"YEAR", "yyyy-?\?-?\? ?\?:?\?:?\?"},
    {"HHMMSS", "hh:mm:ss"},
    {"HHMMXX", "hh:mm:XX"},
    {"HH", "hh:?\?:?\?"},
    {"YYYYMMDDHHMMSS", "yyyy-mm-dd hh:mm:ss"},
    {"YYYYMMDDHHMM", "yyyy-mm-dd hh:mm:?\?"},
    {"YYYYMMDDHHMMXX", "yyyy-mm-dd hh:mm:XX"},
    {"YYYYMMDDHH", "yyyy-mm-dd hh:?\?:XX"},
    {"YYYY", "yyyy-?\?-?\? ?\?:?\?:?\?"},
};

// Takes the table by reference to an array, so its length comes from the type and new rows need no
// count changed. The comparison is exact, case included, and a text not in the table gives the
// fallback.
template <size_t N>
std::string PatternOf(const TPattern (&table)[N], const std::string& text, const std::string& otherwise) {
  for (const TPattern& p : table)
    if (text == p.text) return p.pattern;
  return otherwise;
}

}  // namespace

std::string TMatch::ConstraintText() {
  if (text_.empty()) return ClassName() + " Not Complete";
  // The any constraint as the grammars read it; in quotes it would read back
  // as a list of one string.
  if (text_ == "*") return text_;
  return "\"" + text_ + "\"";
}

// Bit 4 is ordered and bit 2 is unique, the same bits TcADLStatement keeps for its cardinality. A
// range 1 to 5 with flags 6 gives " matches {|1..5|; ordered; unique}".
void TMatch::WriteADL(TStringBuffer& buffer, int indent, uint8_t flags) {
  buffer.Append(" matches {");
  buffer.Append(ConstraintText());
  if (flags & 4) buffer.Append("; ordered");
  if (flags & 2) buffer.Append("; unique");
  buffer.AppendLine("}");
}

void TMatch::WriteZDE(IZDEMatchFields& zde) {
  zde.SetMatch_Value(ValueText());
  zde.SetMatch_Type(ADLMatchTypeName(MatchType()));
}

// A range of one value is written as a plain integer: 5 to 5 gives "5", 1 to 5 gives "|1..5|".
// ValueText keeps both bounds in either case, "5..5".
std::string TIntegerRange::ConstraintText() {
  if (lower_ == upper_) return std::to_string(lower_);
  return "|" + ValueText() + "|";
}

std::string TIntegerRange::ValueText() { return std::to_string(lower_) + ".." + std::to_string(upper_); }

void TIntegerRange::WriteMatchData(TXMLNode& node) {
  node.AddChild("rangeLowInt")->SetInteger(lower_);
  node.AddChild("rangeHighInt")->SetInteger(upper_);
}

// A null list becomes an empty one, so the other methods can dereference list_ without a test.
TIntegerMatchList::TIntegerMatchList(std::unique_ptr<std::vector<int32_t>> list) : list_(std::move(list)) {
  if (!list_) list_ = std::make_unique<std::vector<int32_t>>();
}

std::string TIntegerMatchList::ConstraintText() {
  std::vector<std::string> t;
  for (int32_t v : *list_) t.push_back(std::to_string(v));
  return Join(t, ", ");
}

void TIntegerMatchList::WriteMatchData(TXMLNode& node) {
  std::vector<std::string> t;
  for (int32_t v : *list_) t.push_back(std::to_string(v));
  // Blanks here, commas in the constraint text: 1, 2 and 3 are stored as "1 2 3".
  node.AddChild("values")->SetString(Join(t, " "));
}

// Whole reals keep their ".0" in the constraint text: "2" would read back as
// an integer, another kind of constraint.
std::string TExtendedRange::ConstraintText() {
  return "|" + adlxml::RealToADL(lower_) + ".." + adlxml::RealToADL(upper_) + "|";
}
// No bars here, and the bounds go through ADLFloatText instead of RealToADL, so don't use this
// text where ADL is expected.
std::string TExtendedRange::ValueText() { return ADLFloatText(lower_) + ".." + ADLFloatText(upper_); }

void TExtendedRange::WriteMatchData(TXMLNode& node) {
  node.AddChild("rangeLowExt")->SetString(adlxml::RealToText(lower_));
  node.AddChild("rangeHighExt")->SetString(adlxml::RealToText(upper_));
}

// Built from values_ alone. The text given to the constructor stays in text_ and plays no part in
// the three outputs.
std::string TExtendedList::ConstraintText() {
  std::vector<std::string> t;
  for (double v : values_) t.push_back(adlxml::RealToADL(v));
  return Join(t, ", ");
}

std::string TExtendedList::ValueText() {
  std::vector<std::string> t;
  for (double v : values_) t.push_back(ADLFloatText(v));
  return Join(t, ", ");
}

void TExtendedList::WriteMatchData(TXMLNode& node) {
  std::vector<std::string> t;
  for (double v : values_) t.push_back(adlxml::RealToText(v));
  node.AddChild("values")->SetString(Join(t, " "));
}

// The value is upper-cased but text_ is not, so the text has to be held in upper case. It is a
// substring search: the text "TRUE, FALSE" accepts "true" as well as "false".
bool TBooleanMatch::Matches(const std::string& value) {
  return text_.find(AsciiUpper(value)) != std::string::npos;
}

std::string TBooleanMatch::ValueText() {
  // The text read as a boolean: true, or a number other than 0.
  std::string t = AsciiUpper(text_);
  if (t == "TRUE") return "Y";
  if (t == "FALSE" || t.empty()) return "N";
  char* end = nullptr;
  // strtod sets errno on a range error but doesn't clear it on success, so an old error would
  // spoil the test below.
  errno = 0;
  double v = std::strtod(t.c_str(), &end);
  // The number must use up the whole text: "1" gives "Y", while "0" and "1x" give "N".
  if (end && *end == '\0' && errno == 0 && v != 0) return "Y";
  return "N";
}

// The backslash is escaped as well as the quote, or one at the end of the text would escape the
// closing quote. The text a'b is written as 'a\'b'.
std::string TCharacter::ConstraintText() {
  std::string q = "'";
  for (char c : text_) {
    if (c == '\'' || c == '\\') q += '\\';
    q += c;
  }
  return q + "'";
}

bool TCharacter::Matches(const std::string& value) { return text_.find(value) != std::string::npos; }
void TCharacter::WriteMatchData(TXMLNode& node) { node.SetString(text_); }

void TDuration::WriteMatchData(TXMLNode& node) { node.ForceChild("matchData")->SetString(text_); }

bool TNumericalComparison::Matches(const std::string& value) {
  // Tested before the value is parsed, so a bad code throws even for a value that is no number.
  if (comparison_ > 5) UnknownComparator();
  char* end = nullptr;
  std::string v = value;
  errno = 0;
  double x = std::strtod(v.c_str(), &end);
  // The empty value needs its own test, because strtod would stop at its terminator and it would
  // pass as 0. Trailing characters ("5 mg") and numbers out of range ("1e999") are refused too.
  if (v.empty() || !end || *end != '\0' || errno != 0) return false;
  switch (comparison_) {
    case 0: return x >= operand_;
    case 1: return x > operand_;
    case 2: return x <= operand_;
    case 3: return x < operand_;
    case 4: return x != operand_;
    default: return x == operand_;
  }
}

std::string TNumericalComparison::Sign() const {
  if (comparison_ > 5) UnknownComparator();
  return kSigns[comparison_];
}

std::string TNumericalComparison::ValueText() { return Sign() + " " + ADLFloatText(operand_); }

// Each comparison is stored as a low and a high bound. A side without a limit gets kADLOpenUpper
// at the top or 0 at the bottom, so >= 5 gives 5 to kADLOpenUpper.
void TNumericalComparison::WriteMatchData(TXMLNode& node) {
  TXMLNode* low = node.AddChild("rangeLowExt");
  TXMLNode* high = node.AddChild("rangeHighExt");
  switch (comparison_) {
    case 0:
      low->SetFloat(operand_);
      high->SetInteger(kADLOpenUpper);
      break;
    case 1:
    case 4:
      low->SetFloat(operand_ + 1);
      high->SetInteger(kADLOpenUpper);
      break;
    case 2:
      low->SetInteger(0);
      high->SetFloat(operand_);
      break;
    // The bound moves by one, so < 10 is stored as 0 to 9.
    case 3:
      low->SetInteger(0);
      high->SetFloat(operand_ - 1);
      break;
    case 5: {
      // Equality gives the same whole number twice. The limits are tested before the cast, since
      // casting a double outside the range of int32_t is undefined: 3.7 gives 3, 3e9 gives
      // 2147483647.
      double t = std::trunc(operand_);
      int32_t v = t >= 2147483647.0 ? 2147483647 : t <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(t);
      low->SetInteger(v);
      high->SetInteger(v);
      break;
    }
    default: UnknownComparator();
  }
}

std::string TRegexMatch::ValueText() {
  size_t b = text_.find_first_not_of('/');
  // An empty text or one of slashes alone has nothing to keep. Past this test both ends exist, so
  // the length below is at least 1.
  if (b == std::string::npos) return "";
  size_t e = text_.find_last_not_of('/');
  return text_.substr(b, e - b + 1);
}

void TRegexMatch::WriteMatchData(TXMLNode& node) { node.SetString(ValueText()); }

std::string TDateMatch::ConstraintText() { return PatternOf(kDatePatterns, text_, ClassName()); }

void TDateMatch::WriteZDE(IZDEMatchFields& zde) {
  zde.SetMatch_Value(text_);
  zde.SetMatch_Type("mtDate");
}
void TDateMatch::WriteMatchData(TXMLNode& node) { node.SetString("YYYY"); }

std::string TDateTimeMatch::ConstraintText() { return PatternOf(kDateTimePatterns, text_, ClassName()); }

void TDateTimeMatch::WriteZDE(IZDEMatchFields& zde) {
  zde.SetMatch_Value(text_);
  zde.SetMatch_Type("mtDateTime");
}
void TDateTimeMatch::WriteMatchData(TXMLNode& node) { node.SetString("min"); }

// Each string as the readers take it back: a quote inside escaped with a
// backslash (a doubled quote would read as two strings).
std::string TStringListMatch::ConstraintText() {
  std::vector<std::string> t;
  for (const std::string& s : strings_) t.push_back(ADLQuoted(s));
  return Join(t, ", ");
}

std::string TStringListMatch::ValueText() { return Join(strings_, ", "); }

// One element for each string, so blanks and commas inside a string survive, which a joined list
// could not promise.
void TStringListMatch::WriteMatchData(TXMLNode& node) {
  for (const std::string& s : strings_) node.AddChild("item")->AddAttribute("value", s);
}

// Written as ADL has it: each code in brackets, its terminology (when
// there is one) before "::".
std::string TOrdinalChoice::ConstraintText() {
  std::vector<std::string> t;
  for (const TLine& l : lines_)
    t.push_back(std::to_string(l.ordinal) + "|[" + (l.nameSpace.empty() ? "" : l.nameSpace + "::") + l.code + "]");
  return Join(t, ", ");
}

// The "::" stays even without a terminology: ordinal 1 with code at0005 gives "1|::at0005" here
// and "1|[at0005]" in the constraint text.
std::string TOrdinalChoice::ValueText() {
  std::vector<std::string> t;
  for (const TLine& l : lines_) t.push_back(std::to_string(l.ordinal) + "|" + l.nameSpace + "::" + l.code);
  return Join(t, ", ");
}

// Fills one repetition for each line and leaves Match_Value unset. The ordinal travels as the
// alternate identifier, under the coding system "Ordinal".
void TOrdinalChoice::WriteZDE(IZDEMatchFields& zde) {
  zde.SetMatch_Type("mtOrdinalChoice");
  for (size_t i = 0; i < lines_.size(); ++i)
    zde.SetMatch_Code(static_cast<int>(i), lines_[i].code, lines_[i].nameSpace, std::to_string(lines_[i].ordinal),
                      "Ordinal");
}

void TOrdinalChoice::WriteMatchData(TXMLNode& node) {
  for (const TLine& l : lines_) {
    TXMLNode* item = node.AddChild("item");
    item->AddAttribute("code", l.code);
    item->AddAttribute("namespace", l.nameSpace);
    item->AddAttribute("ordinalChoice", std::to_string(l.ordinal));
  }
}

// Checked once here, as the other methods dereference list_ without a test.
TReferenceSectionMatch::TReferenceSectionMatch(std::unique_ptr<TReferenceList> list) : list_(std::move(list)) {
  Assert(list_ != nullptr);
}

// The codes share the single terminology of the list, so it is repeated as the coding system of
// each.
void TReferenceSectionMatch::WriteZDE(IZDEMatchFields& zde) {
  zde.SetMatch_Type("mtReferenceSection");
  for (int i = 0; i < list_->Count(); ++i) zde.SetMatch_Code(i, list_->Item(i), list_->TerminologyID(), "", "");
}

void TReferenceSectionMatch::WriteMatchData(TXMLNode& node) {
  TXMLNode* choices = node.AddChild("choices");
  choices->AddAttribute("namespace", list_->TerminologyID());
  for (const std::string& code : list_->Items()) choices->AddChild("item")->SetString(code);
  node.ForceChild("defaultIndex")->SetInteger(-1);
}

TUseNodeMatch::TUseNodeMatch(std::shared_ptr<TcADLNodeReference> reference) : reference_(std::move(reference)) {
  Assert(reference_ != nullptr, "Passed in TcADLNodeReference is nil");
}

// Writes the bare path without the " matches {" frame of TMatch; indent and flags have no effect.
void TUseNodeMatch::WriteADL(TStringBuffer& buffer, int, uint8_t) { buffer.AppendLine(reference_->PathText()); }

void TUseNodeMatch::WriteMatchData(TXMLNode& node) { node.AddChild("nodePath")->SetString(reference_->PathText()); }

void TArchetypeMatch::WriteMatchData(TXMLNode& node) {
  node.ForceChild("identifier")->SetString(ConstraintText());
  node.ForceChild("nameOfCodingSystem")->SetString("OpenEHR");
}

std::string TdADLMatch::ConstraintText() {
  TStringBuffer b(256, 256);
  b.AppendLine("C_QUANTITY <");
  if (dadl_) dadl_->WriteADL(b, 0, "1.2");
  b.AppendLine(">");
  return b.CopyText();
}

// The opening goes on the line where the caller has already written the object's name, so it isn't
// indented. With indent 2, C_QUANTITY and its angle brackets stand at 3, the statements at 4 and
// the closing brace at 2. Without dADL the brackets are still written, empty.
void TdADLMatch::WriteADL(TStringBuffer& buffer, int indent, uint8_t) {
  buffer.AppendLine(" matches {");
  WriteIndent(buffer, indent + 1);
  buffer.AppendLine("C_QUANTITY");
  WriteIndent(buffer, indent + 1);
  buffer.AppendLine("<");
  if (dadl_) dadl_->WriteADL(buffer, indent + 2, "1.2");
  WriteIndent(buffer, indent + 1);
  buffer.AppendLine(">");
  WriteIndent(buffer, indent);
  buffer.AppendLine("}");
}

}  // namespace qv
