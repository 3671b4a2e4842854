/*
 * Turns quoted or bracketed source text into plain strings, places a node among its siblings, and
 * converts dates to and from text. StripQuotes hands on to UnescapeBackslashes only when a
 * backslash is left inside the quotes. The one state kept is a function pointer, shared by the
 * whole process, that gives the current builder's version.
 */
#include "adl/adl_utils.h"

#include <cmath>
#include <cstdio>

#include "util/date_time.h"
#include "xml/xml_codecs.h"

namespace qv {

std::string UnescapeBackslashes(std::string_view text) {
  std::string r;
  r.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Stepping here makes the escaped character plain data, so two backslashes give one. A
      // backslash that ends the text has nothing to keep and is dropped.
      if (++i >= text.size()) break;
      // The line ends a string cannot hold as they are.
      if (text[i] == 'n' || text[i] == 'r') {
        r.push_back(text[i] == 'n' ? '\n' : '\r');
        continue;
      }
    }
    r.push_back(text[i]);
  }
  return r;
}

std::string StripQuotes(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  std::string_view t = text.substr(b, e - b);
  if (!t.empty() && (t[0] == '"' || t[0] == '\'')) {
    // The last character goes only when it closes the text: the same quote,
    // not escaped. A text the line end closed keeps all it holds.
    size_t escapes = 0;
    while (t.size() >= 2 + escapes && t[t.size() - 2 - escapes] == '\\') ++escapes;
    // For the four characters "a\" the last quote has one backslash before it, an odd number, so
    // it is content and the result is a".
    const bool closed = t.size() >= 2 && t.back() == t[0] && escapes % 2 == 0;
    t = t.substr(1, t.size() - (closed ? 2 : 1));
    if (t.find('\\') != std::string_view::npos) return UnescapeBackslashes(t);
  }
  return std::string(t);
}

std::string BracketContent(std::string_view text) {
  size_t open = text.find('['), close = text.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return "";
  return std::string(text.substr(open + 1, close - open - 1));
}

void WriteIndent(TStringBuffer& buffer, int n) {
  for (int i = 0; i < n; ++i) buffer.Append("  ");
}

int SiblingPosition(int index, int count, std::string_view version) {
  if (version != "1.1") return 1;
  // Tested before the first and last places, since an only child has index 0 and would otherwise
  // be given 0.
  if (count == 1) return 3;
  if (index == 0) return 0;
  if (index == count - 1) return 2;
  return 1;
}

namespace {
std::string NoBuilder() { return ""; }
// Never null: the setter replaces a null source by NoBuilder, so the call needs no check.
std::string (*builderVersion)() = NoBuilder;
}  // namespace

std::string CurrentBuilderADLVersion() { return builderVersion(); }
void SetBuilderADLVersionSource(std::string (*source)()) { builderVersion = source ? source : NoBuilder; }

std::string ISODateTimeText(double value) {
  // Rounding down keeps the fraction from 0 to below 1: 1.5 gives day 1 and 43200 seconds, written
  // as 1899-12-31 12:00:00.
  int64_t days = static_cast<int64_t>(std::floor(value));
  int y, m, d;
  CivilFromDays(days + DaysFromCivil(1899, 12, 30), y, m, d);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  std::string r = buf;
  double frac = value - static_cast<double>(days);
  int64_t secs = std::llround(frac * 86400.0);
  if (secs > 0 && secs < 86400) {
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", static_cast<int>(secs / 3600),
                  static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    r += buf;
  }
  return r;
}

bool ISOTextToDate(std::string_view text, double& value) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  auto num = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = 0; i < n; ++i) v = v * 10 + (text[at + i] - '0');
    return v;
  };
  // So far only digits and dashes are checked; an EConvertError from EncodeDate becomes false and
  // leaves value as it was.
  try {
    value = EncodeDate(num(0, 4), num(5, 2), num(8, 2));
  } catch (const EConvertError&) {
    return false;
  }
  return true;
}

std::string ADLFloatText(double value) { return XMLFloatToStr(value); }

}  // namespace qv
