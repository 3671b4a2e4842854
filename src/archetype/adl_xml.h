// The value forms of the archetype XML that every node's reader and writer
// share: Booleans, integers, reals, date-times and the small element and
// attribute helpers. The forms are part of the file format: files that
// users already have must keep reading, and the same model must always
// write the same bytes.
#pragma once

#include <string>
#include <string_view>

#include "util/date_time.h"

namespace qv {

class TArchetypeXMLIn;
class TXMLNode;

namespace adlxml {

// The root of a file and its two namespace attributes.
inline constexpr const char* kRootName = "qva:qvArchetypes";
inline constexpr const char* kArchetypeNamespace = "http://www.quorvane.org/schemas/qvArchetypes";
inline constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// "true" / "false".
inline const char* BoolText(bool value) { return value ? "true" : "false"; }
// "true"/"false" in any case, or an integer (0 false, other values true);
// anything else gives the default.
bool TextToBool(std::string_view text, bool defaultValue);
// A decimal integer; anything else gives the default.
int TextToInt(std::string_view text, int defaultValue);

// Fifteen significant digits with "." whatever the locale ("1.5", "1E20").
std::string RealToText(double value);
// The same with ".0" after a whole number ("2.0"), so that an ADL reader
// reads it back as a real, not as an integer.
std::string RealToADL(double value);
std::string ADLRealText(std::string realText);
// Reads "." and, for files written under a decimal-comma locale, ",";
// EConvertError for anything else.
double TextToReal(std::string_view text);

// "yyyy-mm-ddThh:nn:ss.zzzZ", or "yyyy-mm-dd" at exactly midnight; the
// wall-clock time as held, "Z" included.
std::string DateTimeToText(TDateTime value);

// Attributes: the value, or the default when the attribute is missing.
bool AttrBool(const TXMLNode& node, std::string_view name, bool defaultValue);
int AttrInt(const TXMLNode& node, std::string_view name, int defaultValue);
bool AttrBool(const TArchetypeXMLIn& node, std::string_view name, bool defaultValue);
int AttrInt(const TArchetypeXMLIn& node, std::string_view name, int defaultValue);

// Trim (codes 0 to 32 off both ends) and FirstLineTrimmed as views into
// the text, for writers that copy the result anyway.
std::string_view TrimmedView(std::string_view text);
std::string_view FirstLineTrimmedView(std::string_view text);

// Appends a child element holding the text (escaped).
TXMLNode* AddTextChild(TXMLNode& parent, std::string_view name, std::string_view text);
// The trimmed text of the named child, empty when there is none.
std::string ChildText(TXMLNode& parent, std::string_view name);
std::string ChildText(const TArchetypeXMLIn& parent, std::string_view name);
// The text of the named child as it stands, blanks at its ends kept: a
// user's text (a description, a term) is written back as it was read.
std::string ChildUserText(const TArchetypeXMLIn& parent, std::string_view name);

}  // namespace adlxml
}  // namespace qv
