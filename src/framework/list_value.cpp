/*
 * Splits a query-string text into decoded name=value items and looks values up by name. The raw
 * text is cut before its pieces are decoded, so an escaped "%26" inside a value does not split it.
 * Each lookup parses the whole text again and takes the first matching item.
 */
#include "framework/list_value.h"

#include "platform/text_case.h"
#include "util/date_time.h"

namespace qv {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unquoted(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

}  // namespace

std::string UrlDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // A digit beyond the end of the text counts as -1, so "%4" raises instead of reading past
      // the end. "%41" gives 4 * 16 + 1 = 65, the letter "A".
      const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
      const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (hi < 0 || lo < 0)
        throw EConvertError("Error decoding URL style (%XX) encoded string at position " + std::to_string(i));
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

void ParseNameValueList(std::string_view text, std::vector<std::string>& list, bool stripQuotes) {
  list.clear();
  std::vector<std::string> items;
  std::string item;
  bool quoted = false;
  for (char c : text) {
    // The quotes stay in the item and only switch the splitting off and on; after an unclosed
    // quote the rest of the text is one item.
    if (c == '"') quoted = !quoted;
    if (c == '&' && !quoted) {
      items.push_back(std::move(item));
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(std::move(item));
  for (auto& raw : items) {
    if (raw.empty()) continue;
    std::string decoded = UrlDecode(raw);
    if (stripQuotes) {
      // The outer pair goes first, then the value's own pair: both "a=1" in quotes and a="1" end
      // as a=1.
      decoded = Unquoted(decoded);
      if (size_t eq = decoded.find('='); eq != std::string::npos)
        decoded = decoded.substr(0, eq + 1) + Unquoted(decoded.substr(eq + 1));
    }
    list.push_back(std::move(decoded));
  }
}

bool GetListValue(std::string_view text, std::string_view name, const std::string& def, std::string& value,
                  bool stripQuotes) {
  std::vector<std::string> list;
  ParseNameValueList(text, list, stripQuotes);
  for (const auto& item : list) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos || !SameText(std::string_view(item).substr(0, eq), name)) continue;
    value = UrlDecode(std::string_view(item).substr(eq + 1));
    return true;
  }
  value = def;
  return false;
}

}  // namespace qv
