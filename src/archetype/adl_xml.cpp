/*
 * Bridges archetype nodes and XML, and converts the value forms that the XML holds. The tree
 * versions of load and save wrap a TXMLNode in an adapter and run the node's own LoadXML or
 * SaveXML, so a node class describes its format once. Reading Booleans and integers is lenient and
 * falls back to the caller's default, while reading a real raises on bad text. The attribute and
 * child helpers build on these same conversions.
 */
#include "archetype/adl_xml.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "archetype/adl_base.h"
#include "archetype/archetype_xml_in.h"
#include "archetype/archetype_xml_out.h"
#include "platform/text_case.h"
#include "util/string_utils.h"
#include "xml/xml_codecs.h"
#include "xml/xml_node.h"

namespace qv {

void TADLBase::SaveToXML(TXMLNode& parent) {
  TArchetypeXMLTree out(parent);
  SaveXML(out);
}

std::string TADLBase::NodeText(TXMLNode* element) { return element ? Trim(element->AsString()) : std::string(); }

int TADLBase::NodeInteger(TXMLNode* element, int defaultValue) {
  return element ? adlxml::TextToInt(element->AsString(), defaultValue) : defaultValue;
}

void TADLBase::LoadFromXML(TXMLNode& element) {
  // The adapter lives until this call returns, so LoadXML must not keep pointers to its elements.
  const TArchetypeXMLInput in(element);
  LoadXML(*in.Root());
}

std::string TADLBase::NodeText(const TArchetypeXMLIn* element) {
  return element ? Trim(element->Text()) : std::string();
}

int TADLBase::NodeInteger(const TArchetypeXMLIn* element, int defaultValue) {
  return element ? adlxml::TextToInt(element->Text(), defaultValue) : defaultValue;
}

namespace adlxml {

bool TextToBool(std::string_view text, bool defaultValue) {
  const std::string_view t = TrimmedView(text);
  if (SameText(t, "true")) return true;
  if (SameText(t, "false")) return false;
  int64_t n = 0;
  // Parses as 64 bits and must use up the whole text: "2" is true, while "2x", "+1" or a number
  // too large gives the default.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return defaultValue;
  return n != 0;
}

int TextToInt(std::string_view text, int defaultValue) {
  const std::string_view t = TrimmedView(text);
  const char* first = t.data();
  // from_chars takes a minus sign but no plus, so a leading "+" is stepped over here: "+7" reads
  // as 7.
  if (!t.empty() && t[0] == '+') ++first;
  int n = 0;
  auto [end, ec] = std::from_chars(first, t.data() + t.size(), n);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return defaultValue;
  return n;
}

std::string RealToText(double value) { return XMLFloatToStr(value); }

std::string RealToADL(double value) { return ADLRealText(RealToText(value)); }

std::string ADLRealText(std::string realText) {
  // Applies when the text holds nothing but digits and signs: "2" becomes "2.0", while "1.5" and
  // "1E20" stay as they are.
  if (!realText.empty() && realText.find_first_not_of("+-0123456789") == std::string::npos) realText += ".0";
  return realText;
}

double TextToReal(std::string_view text) {
  std::string t = Trim(text);
  // Exactly one comma and no point is taken as a decimal comma: "1,5" reads as 1.5. With two
  // commas, or a comma beside a point, the text is left alone.
  if (t.find('.') == std::string::npos && std::count(t.begin(), t.end(), ',') == 1) t[t.find(',')] = '.';
  try {
    return XMLStrToFloat(t);
  } catch (const EConvertError&) {
    // Raised again so that the message quotes the text as passed in, before trimming and comma
    // replacement.
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  }
}

std::string DateTimeToText(TDateTime value) {
  constexpr int64_t kMSecsPerDay = 86400000;
  // Rounding down keeps the remainder from being negative, also for days before day 0. For 25569.5
  // the day is 25569 and the remainder 43200000 ms, which prints as 1970-01-01T12:00:00.000Z.
  const double day = std::floor(value);
  int64_t msecs = std::llround((value - day) * double(kMSecsPerDay));
  int64_t days = static_cast<int64_t>(day);
  // Rounding to milliseconds can reach a full day: a time 0.4 ms before midnight gives 86400000.
  // It is carried into the next day, since otherwise the hour would print as 24.
  if (msecs >= kMSecsPerDay) {
    msecs -= kMSecsPerDay;
    ++days;
  }
  int year = 0, month = 0, dayOfMonth = 0;
  CivilFromDays(days - 25569, year, month, dayOfMonth);  // day 25569 is 1970-01-01
  char buf[64];
  if (msecs == 0) {
    std::snprintf(buf, sizeof buf, "%.4d-%.2d-%.2d", year, month, dayOfMonth);
  } else {
    const int64_t secs = msecs / 1000;
    std::snprintf(buf, sizeof buf, "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", year, month, dayOfMonth,
                  static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60),
                  static_cast<int>(msecs % 1000));
  }
  return buf;
}

bool AttrBool(const TXMLNode& node, std::string_view name, bool defaultValue) {
  // The default also covers an attribute that is present but cannot be read as a Boolean.
  return node.HasAttribute(name) ? TextToBool(node.GetAttribute(name), defaultValue) : defaultValue;
}

int AttrInt(const TXMLNode& node, std::string_view name, int defaultValue) {
  return node.HasAttribute(name) ? TextToInt(node.GetAttribute(name), defaultValue) : defaultValue;
}

bool AttrBool(const TArchetypeXMLIn& node, std::string_view name, bool defaultValue) {
  std::string_view value;
  return node.FindAttribute(name, value) ? TextToBool(value, defaultValue) : defaultValue;
}

int AttrInt(const TArchetypeXMLIn& node, std::string_view name, int defaultValue) {
  std::string_view value;
  return node.FindAttribute(name, value) ? TextToInt(value, defaultValue) : defaultValue;
}

// The result points into the caller's text, which must outlive it.
std::string_view TrimmedView(std::string_view text) {
  auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t begin = 0, end = text.size();
  while (begin < end && trimmed(text[begin])) ++begin;
  while (end > begin && trimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string_view FirstLineTrimmedView(std::string_view text) {
  // Text without a line break is taken whole, because npos as a length means up to the end. Text
  // that starts with a line break gives an empty result.
  return TrimmedView(text.substr(0, text.find_first_of("\r\n")));
}

TXMLNode* AddTextChild(TXMLNode& parent, std::string_view name, std::string_view text) {
  TXMLNode* child = parent.AddChild(name);
  child->SetString(text);
  return child;
}

// A missing child arrives in NodeText as null and comes back as empty text.
std::string ChildText(TXMLNode& parent, std::string_view name) { return TADLBase::NodeText(parent.FindChild(name)); }

std::string ChildText(const TArchetypeXMLIn& parent, std::string_view name) {
  return TADLBase::NodeText(parent.FindChild(name));
}

std::string ChildUserText(const TArchetypeXMLIn& parent, std::string_view name) {
  const TArchetypeXMLIn* child = parent.FindChild(name);
  return child ? std::string(child->Text()) : std::string();
}

}  // namespace adlxml
}  // namespace qv
