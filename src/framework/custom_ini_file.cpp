/*
 * Turns the text values of an ini store into integers, flags, floats and date-times, and back. The
 * typed reads and writes of TCustomIniFile all go through its ReadString and WriteString, with the
 * Ini...To... functions doing the conversion between. A parser returns false on text it can't take
 * in full, and the read then answers with the caller's default. Date-times are doubles: the whole
 * part counts days from 1899-12-30 and the fraction is the time of day, counted away from zero, so
 * -1.25 is 06:00 on day -1.
 */
#include "framework/custom_ini_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/text_case.h"

namespace qv {

namespace {

// Day 0 of a date-time is 1899-12-30; civil dates go through days since
// 1970-01-01 (Howard Hinnant's algorithm).
constexpr int64_t kEpochOffset = 25569;  // 1970-01-01 as a date-time day

// Years run from March here, so the leap day falls at the end of a year and month lengths follow
// one formula. 1970-01-01 becomes year 1969, era 4, day 135080 of the era: 4 * 146097 + 135080 -
// 719468 = 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first to round down: year -1
  // lands in era -1 with yoe 399, and yoe stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. ParseDate relies on the pair to detect impossible dates.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days before dividing. The last day of an era, 146096, thus
  // gives 145999 / 365 = 399 and not a year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

// Strips control characters as well as blanks. The cast keeps bytes from 0x80 up from counting as
// negative and being stripped. The result is a view into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Reads an unsigned decimal number of 1 to maxDigits digits at pos.
bool ReadNumber(std::string_view s, size_t& pos, size_t maxDigits, unsigned& value) {
  size_t start = pos;
  value = 0;
  // Stops after maxDigits without an error. A surplus digit is left at pos, where the caller's
  // check for a separator or the end rejects it.
  while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
    value = value * 10 + static_cast<unsigned>(s[pos++] - '0');
  return pos > start;
}

// Takes year-month-day with nothing after it; leading zeros may be missing. days is set only on
// success.
bool ParseDate(std::string_view s, double& days) {
  size_t pos = 0;
  unsigned y, m, d;
  if (!ReadNumber(s, pos, 4, y) || pos >= s.size() || s[pos++] != '-') return false;
  if (!ReadNumber(s, pos, 2, m) || pos >= s.size() || s[pos++] != '-') return false;
  if (!ReadNumber(s, pos, 2, d) || pos != s.size()) return false;
  if (m < 1 || m > 12 || d < 1) return false;
  int64_t ny;
  unsigned nm, nd;
  // A day past the month's end runs on into the next month: 2023-02-30 comes back as 2023-03-02,
  // so the comparison below fails.
  const int64_t z = DaysFromCivil(y, m, d);
  CivilFromDays(z, ny, nm, nd);
  if (nm != m || nd != d) return false;  // 2023-02-30 and the like
  days = static_cast<double>(z + kEpochOffset);
  return true;
}

// Seconds may be left out, so "06:00" and "06:00:00" both give 0.25. Hour 24 and second 60 are
// refused, which keeps the fraction below 1.
bool ParseTime(std::string_view s, double& fraction) {
  size_t pos = 0;
  unsigned h, n, sec = 0;
  if (!ReadNumber(s, pos, 2, h) || pos >= s.size() || s[pos++] != ':') return false;
  if (!ReadNumber(s, pos, 2, n)) return false;
  if (pos < s.size()) {
    if (s[pos++] != ':' || !ReadNumber(s, pos, 2, sec) || pos != s.size()) return false;
  }
  if (h > 23 || n > 59 || sec > 59) return false;
  fraction = (h * 3600.0 + n * 60.0 + sec) / 86400.0;
  return true;
}

// Splits a date-time into its day and its second of the day, rounded to the
// nearest millisecond first so that 10:00:00 stored as 9:59:59.9999 stays 10.
void SplitDateTime(double value, int64_t& day, int64_t& second) {
  double whole = std::trunc(value);
  double frac = std::fabs(value - whole);
  int64_t ms = std::llround(frac * 86400000.0);
  day = static_cast<int64_t>(whole);
  // Rounding can fill up the day. The carry moves away from zero, as the fraction does:
  // 1.999999999999 becomes day 2 at 00:00:00, and its negative becomes day -2.
  if (ms >= 86400000) {
    ms -= 86400000;
    day += value < 0 ? -1 : 1;
  }
  second = ms / 1000;
}

}  // namespace

// Accepts signed decimal or 0x text with blanks around it. value is left alone on failure.
bool IniTextToInteger(const std::string& text, int32_t& value) {
  std::string_view s = Trimmed(text);
  if (s.empty()) return false;
  bool negative = false;
  if (s.front() == '-' || s.front() == '+') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    uint64_t u = 0;
    auto [p, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), u, 16);
    if (ec != std::errc() || p != s.data() + s.size() || u > 0xFFFFFFFFull) return false;
    // Hexadecimal text names the 32 bits, as "0xFFFFFFFF" is -1.
    uint32_t bits = static_cast<uint32_t>(u);
    // Negates modulo 2^32, so "-0x1" gives the bits 0xFFFFFFFF, which is -1.
    if (negative) bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    return true;
  }
  // The sign is already gone, so a digit must come next; otherwise from_chars would accept a
  // second minus, as in "--5".
  if (s.empty() || s.front() < '0' || s.front() > '9') return false;
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  if (negative) v = -v;
  // The 64-bit parse lets the range be checked after the sign is applied: "-2147483648" passes and
  // "2147483648" does not.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::string IniFloatToText(double value) {
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // with a point in any locale.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, p);
}

bool IniTextToFloat(const std::string& text, double& value) {
  std::string_view s = Trimmed(text);
  // from_chars takes a leading minus but no plus, so the plus is removed here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && p == s.data() + s.size();
}

// The day comes from SplitDateTime, so a time that rounds up to midnight gives the next date.
std::string IniDateToText(double value) {
  int64_t day, second;
  SplitDateTime(value, day, second);
  int64_t y;
  unsigned m, d;
  CivilFromDays(day - kEpochOffset, y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
  return buf;
}

std::string IniTimeToText(double value) {
  int64_t day, second;
  SplitDateTime(value, day, second);
  char buf[16];
  // Milliseconds left after the rounding are dropped, not rounded to a second: 9:59:59.600 is
  // written as 09:59:59.
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", static_cast<unsigned>(second / 3600),
                static_cast<unsigned>(second / 60 % 60), static_cast<unsigned>(second % 60));
  return buf;
}

// Both halves split the same value with the same rounding, so a carry at midnight shows in the
// date and the time alike.
std::string IniDateTimeToText(double value) {
  return IniDateToText(value) + " " + IniTimeToText(value);
}

// A blank means date and time, a colon alone means a time on day 0, and anything else must be a
// date.
bool IniTextToDateTime(const std::string& text, double& value) {
  std::string_view s = Trimmed(text);
  if (s.empty()) return false;
  double date = 0, time = 0;
  size_t blank = s.find(' ');
  if (blank != std::string_view::npos) {
    if (!ParseDate(s.substr(0, blank), date) || !ParseTime(Trimmed(s.substr(blank + 1)), time))
      return false;
  } else if (s.find(':') != std::string_view::npos) {
    if (!ParseTime(s, time)) return false;
  } else if (!ParseDate(s, date)) {
    return false;
  }
  // Before day 0 the fraction still counts forwards within the day.
  value = date < 0 ? date - time : date + time;
  return true;
}

int32_t TCustomIniFile::ReadInteger(const std::string& section, const std::string& key,
                                    int32_t def) {
  int32_t v;
  return IniTextToInteger(ReadString(section, key, ""), v) ? v : def;
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& key,
                                  int32_t value) {
  WriteString(section, key, std::to_string(value));
}

// Returns the old value and stores what next makes of it. With def 1, no readable number stored
// and a next that adds 1, it returns 1 and stores 2.
int32_t TCustomIniFile::ExchangeInteger(const std::string& section, const std::string& key, int32_t def,
                                        const std::function<int32_t(int32_t)>& next) {
  const int32_t value = ReadInteger(section, key, def);
  WriteInteger(section, key, next(value));
  return value;
}

// Any number other than 0 is true. Text such as "true" is no integer and gives def.
bool TCustomIniFile::ReadBool(const std::string& section, const std::string& key, bool def) {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

double TCustomIniFile::ReadDateTime(const std::string& section, const std::string& key,
                                    double def) {
  double v;
  return IniTextToDateTime(ReadString(section, key, ""), v) ? v : def;
}

double TCustomIniFile::ReadDate(const std::string& section, const std::string& key, double def) {
  double v;
  if (!IniTextToDateTime(ReadString(section, key, ""), v)) return def;
  // Truncation towards zero drops the time on either side of day 0: -1.25 gives -1.
  return std::trunc(v);
}

double TCustomIniFile::ReadTime(const std::string& section, const std::string& key, double def) {
  double v;
  if (!IniTextToDateTime(ReadString(section, key, ""), v)) return def;
  // The fraction carries the sign of the day, so its absolute value is the time: -1.25 gives 0.25.
  return std::fabs(v - std::trunc(v));
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& key, double def) {
  double v;
  return IniTextToFloat(ReadString(section, key, ""), v) ? v : def;
}

void TCustomIniFile::WriteDate(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, IniDateToText(value));
}

void TCustomIniFile::WriteDateTime(const std::string& section, const std::string& key,
                                   double value) {
  WriteString(section, key, IniDateTimeToText(value));
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, IniFloatToText(value));
}

void TCustomIniFile::WriteTime(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, IniTimeToText(value));
}

// A section for which ReadSection lists no keys counts as missing.
bool TCustomIniFile::SectionExists(const std::string& section) {
  std::vector<std::string> keys;
  ReadSection(section, keys);
  return !keys.empty();
}

// Looks at the key names alone, so a key counts whatever its value is.
bool TCustomIniFile::ValueExists(const std::string& section, const std::string& key) {
  std::vector<std::string> keys;
  ReadSection(section, keys);
  for (const auto& k : keys)
    if (SameText(k, key)) return true;
  return false;
}

}  // namespace qv
