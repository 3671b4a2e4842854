#include "hl7/hl7_datetime.h"
#include "util/date_time.h"

#include <langinfo.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "hl7/hl7_text_support.h"

namespace qv {

namespace {

constexpr int64_t MSecsPerDay = 86400000;
constexpr int64_t TicksPerDay = 864000000;  // ten-thousandths of a second
constexpr int64_t EpochCivilDays = -25569;  // 1899-12-30 counted from 1970-01-01

// Splits a value into its day and its time of day counted in units per day,
// rounding once so that a time that rounds up carries into the next second.
bool SplitValue(TDateTime value, int64_t unitsPerDay, int64_t& dayNumber, int64_t& units) {
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return false;
  const auto total = static_cast<int64_t>(std::nearbyint(value * static_cast<double>(unitsPerDay)));
  dayNumber = total / unitsPerDay;
  units = (total < 0 ? -total : total) % unitsPerDay;
  return true;
}

void DayToDate(int64_t dayNumber, int& year, int& month, int& day) {
  CivilFromDays(dayNumber + EpochCivilDays, year, month, day);
  if (year < 1 || year > 9999) year = month = day = 0;
}

std::string Fmt(const char* format, int a, int b = 0, int c = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

// The date and time part of the precision table.
const char* const PrecisionFormats[] = {
    "yyyy", "yyyymm", "yyyymmdd", "yyyymmddhh", "yyyymmddhhnn",
    "yyyymmddhhnnss", "yyyymmddhhnnss'.'zzz"};

std::mutex g_hookLock;
THL7DateTimeHooks g_hooks;

THL7DateTimeHooks Hooks() {
  std::lock_guard<std::mutex> guard(g_hookLock);
  return g_hooks;
}

// ---- Display-format tokens ----

const char* const AllFormatTokens[] = {
    "c", "d", "dd", "ddd", "dddd", "ddddd", "dddddd", "e", "ee", "g",
    "gg", "m", "mm", "mmm", "mmmm", "yy", "yyyy", "h", "hh", "n",
    "nn", "s", "ss", "z", "zzz", "t", "tt", "am/pm", "a/p", "ampm"};

enum class TokenKind { Separator, Day, Month, Hour, Minute, Second, Msec, AmPm, OtherPart };

TokenKind KindOf(std::string_view token) {
  bool known = false;
  for (const char* t : AllFormatTokens)
    if (SameText(token, t)) known = true;
  if (!known) return TokenKind::Separator;
  auto in = [&](std::initializer_list<const char*> list) {
    for (const char* t : list)
      if (SameText(token, t)) return true;
    return false;
  };
  if (in({"d", "dd", "ddd"})) return TokenKind::Day;
  if (in({"m", "mm", "mmm", "mmmm"})) return TokenKind::Month;
  if (in({"h", "hh"})) return TokenKind::Hour;
  if (in({"n", "nn"})) return TokenKind::Minute;
  if (in({"s", "ss"})) return TokenKind::Second;
  if (in({"z", "zzz"})) return TokenKind::Msec;
  if (in({"am/pm", "a/p", "ampm"})) return TokenKind::AmPm;
  return TokenKind::OtherPart;
}

bool IsFormatLetter(char c) {
  switch (AsciiUpperChar(c)) {
    case 'C': case 'D': case 'E': case 'G': case 'H': case 'M':
    case 'N': case 'S': case 'T': case 'Y': case 'Z':
      return true;
    default:
      return false;
  }
}

bool StartsWithNoCase(std::string_view s, size_t pos, std::string_view prefix) {
  return s.size() - pos >= prefix.size() && SameText(s.substr(pos, prefix.size()), prefix);
}

[[noreturn]] void RaiseFormatError(size_t pos, std::string_view format) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Invalid date format string at position %d\r\n",
                static_cast<int>(pos + 1));
  RaiseHL7DateTimeConversion(buf + std::string(format));
}

// The token of the display format that starts at pos; pos moves past it.
std::string NextFormatToken(std::string_view format, size_t& pos) {
  const size_t start = pos;
  const char c = format[pos];
  if (c == '\'' || c == '"') {
    const size_t close = format.find(c, pos + 1);
    if (close == std::string_view::npos) RaiseFormatError(start, format);
    pos = close + 1;
  } else if (c == '/' || c == ':') {
    pos++;
  } else if (c == 'a' || c == 'A') {
    if (StartsWithNoCase(format, pos, "am/pm")) pos += 5;
    else if (StartsWithNoCase(format, pos, "ampm")) pos += 4;
    else if (StartsWithNoCase(format, pos, "a/p")) pos += 3;
    else RaiseFormatError(start, format);
  } else if (IsFormatLetter(c)) {
    while (pos < format.size() && AsciiUpperChar(format[pos]) == AsciiUpperChar(c)) pos++;
  } else {
    while (pos < format.size()) {
      const char n = format[pos];
      if (IsFormatLetter(n) || n == '\'' || n == '"' || n == '/' || n == ':' || n == 'a' ||
          n == 'A')
        break;
      pos++;
    }
  }
  return std::string(format.substr(start, pos - start));
}

// Empties the tokens of the missing parts, with a separator left between two
// separators, and trims the separators at both ends.
std::string DropFormatParts(std::string_view format, std::initializer_list<TokenKind> missing) {
  std::vector<std::string> tokens = SplitFormat(format);
  const size_t n = tokens.size();
  for (size_t i = 0; i < n; ++i) {
    const TokenKind kind = KindOf(tokens[i]);
    bool drop = false;
    for (TokenKind m : missing) drop = drop || m == kind;
    if (!drop || kind == TokenKind::Separator) continue;
    tokens[i].clear();
    if (i > 0 && i + 1 < n && KindOf(tokens[i - 1]) == TokenKind::Separator &&
        KindOf(tokens[i + 1]) == TokenKind::Separator)
      tokens[i - 1].clear();
  }
  std::string joined;
  for (const std::string& t : tokens) joined += t;
  return TrimFormatSeparators(joined);
}

// ---- Formatting a value ----

struct TDecoded {
  int year, month, day, hour, minute, second, msec, dow;
};

void AppendNumber(std::string& out, int value, int digits) {
  out += Fmt("%0*d", digits, value);
}

bool Uses12HourClock(std::string_view f, size_t pos) {
  bool quoted = false;
  for (; pos < f.size(); ++pos) {
    const char c = f[pos];
    if (c == '\'' || c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == 'a' || c == 'A')) {
      return StartsWithNoCase(f, pos, "am/pm") || StartsWithNoCase(f, pos, "a/p") ||
             StartsWithNoCase(f, pos, "ampm");
    } else if (!quoted && (c == 'h' || c == 'H')) {
      return false;
    }
  }
  return false;
}

void AppendFormatted(std::string& out, std::string_view f, const TDecoded& v,
                     const TDateFormatSettings& s, int depth, char& lastToken) {
  size_t i = 0;
  auto run = [&](char c) {
    size_t count = 0;
    while (i < f.size() && AsciiUpperChar(f[i]) == AsciiUpperChar(c)) {
      ++i;
      ++count;
    }
    return count;
  };
  auto nested = [&](const std::string& inner) {
    if (depth < 2) AppendFormatted(out, inner, v, s, depth + 1, lastToken);
  };
  while (i < f.size()) {
    const char c = f[i];
    char token = AsciiUpperChar(c);
    if (token >= 'A' && token <= 'Z') {
      if (token == 'M' && lastToken == 'H') token = 'N';
      lastToken = token;
    }
    switch (token) {
      case 'Y': {
        if (run(c) <= 2) AppendNumber(out, v.year % 100, 2);
        else AppendNumber(out, v.year, 4);
        break;
      }
      case 'G':
        run(c);
        out += "AD";
        break;
      case 'E': {
        if (run(c) == 1) AppendNumber(out, v.year, 1);
        else AppendNumber(out, v.year % 100, 2);
        break;
      }
      case 'M': {
        const size_t count = run(c);
        if (v.month < 1 || v.month > 12) break;
        if (count <= 2) AppendNumber(out, v.month, static_cast<int>(count));
        else if (count == 3) out += s.ShortMonthNames[v.month - 1];
        else out += s.LongMonthNames[v.month - 1];
        break;
      }
      case 'D': {
        const size_t count = run(c);
        if (count <= 2) AppendNumber(out, v.day, static_cast<int>(count));
        else if (count == 3) out += s.ShortDayNames[v.dow - 1];
        else if (count == 4) out += s.LongDayNames[v.dow - 1];
        else if (count == 5) nested(s.ShortDateFormat);
        else nested(s.LongDateFormat);
        break;
      }
      case 'H': {
        const size_t count = run(c);
        int h = v.hour;
        if (Uses12HourClock(f, i)) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
        AppendNumber(out, h, count > 2 ? 2 : static_cast<int>(count));
        break;
      }
      case 'N': {
        const size_t count = run(c);
        AppendNumber(out, v.minute, count > 2 ? 2 : static_cast<int>(count));
        break;
      }
      case 'S': {
        const size_t count = run(c);
        AppendNumber(out, v.second, count > 2 ? 2 : static_cast<int>(count));
        break;
      }
      case 'Z': {
        const size_t count = run(c);
        AppendNumber(out, v.msec, count > 1 ? 3 : 1);
        break;
      }
      case 'T': {
        if (run(c) == 1) nested(s.ShortTimeFormat);
        else nested(s.LongTimeFormat);
        break;
      }
      case 'C': {
        run(c);
        nested(s.ShortDateFormat);
        if (v.hour || v.minute || v.second || v.msec) {
          out += ' ';
          nested(s.LongTimeFormat);
        }
        break;
      }
      case 'A': {
        const bool pm = v.hour >= 12;
        if (StartsWithNoCase(f, i, "am/pm")) {
          out += f.substr(pm ? i + 3 : i, 2);
          i += 5;
        } else if (StartsWithNoCase(f, i, "a/p")) {
          out += f[pm ? i + 2 : i];
          i += 3;
        } else if (StartsWithNoCase(f, i, "ampm")) {
          out += pm ? s.TimePMString : s.TimeAMString;
          i += 4;
        } else {
          out += c;
          ++i;
        }
        break;
      }
      case '/':
        if (s.DateSeparator) out += s.DateSeparator;
        ++i;
        break;
      case ':':
        if (s.TimeSeparator) out += s.TimeSeparator;
        ++i;
        break;
      case '\'':
      case '"': {
        const size_t close = f.find(c, i + 1);
        const size_t end = close == std::string_view::npos ? f.size() : close;
        out += f.substr(i + 1, end - i - 1);
        i = close == std::string_view::npos ? f.size() : close + 1;
        break;
      }
      default:
        out += c;
        ++i;
    }
  }
}

// Encodes a time of day with milliseconds that may round up to a whole second
// or a whole day.
bool EncodeTimeWithMsec(int hour, int minute, int second, int msec, TDateTime& out) {
  TDateTime t;
  if (!TryEncodeTime(hour, minute, second, 0, t)) return false;
  out = t + static_cast<double>(msec) / MSecsPerDay;
  return true;
}

// A day plus a time of day that may have reached a whole day.
TDateTime JoinDayAndTime(TDateTime date, TDateTime time) {
  if (time >= 1.0) {
    date += 1.0;
    time -= 1.0;
  }
  return ComposeDateTime(date, time);
}

}  // namespace

// ---- Calendar routines ----

int DaysInAMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInAMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (!IsValidDate(year, month, day)) return false;
  out = static_cast<double>(DaysFromCivil(year, month, day) - EpochCivilDays);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      msec < 0 || msec > 999)
    return false;
  out = static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / MSecsPerDay;
  return true;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
  return date >= 0 ? date + time : date - time;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                       int msec, TDateTime& out) {
  TDateTime d, t;
  if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, minute, second, msec, t))
    return false;
  out = ComposeDateTime(d, t);
  return true;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  int64_t dayNumber, ms;
  if (!SplitValue(value, MSecsPerDay, dayNumber, ms)) {
    year = month = day = 0;
    return;
  }
  DayToDate(dayNumber, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  int64_t dayNumber, ms;
  if (!SplitValue(value, MSecsPerDay, dayNumber, ms)) ms = 0;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, msec);
}

int DayOfWeek(TDateTime value) {
  int64_t dayNumber, ms;
  if (!SplitValue(value, MSecsPerDay, dayNumber, ms)) return 1;
  // Day 0 (30 December 1899) was a Saturday.
  return static_cast<int>(((dayNumber + 6) % 7 + 7) % 7) + 1;
}

TDateTime Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t secs = ts.tv_sec;
  if (!localtime_r(&secs, &local)) return HL7NullDateTime;
  TDateTime result;
  if (!TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                         static_cast<int>(ts.tv_nsec / 1000000), result))
    return HL7NullDateTime;
  return result;
}

const TDateFormatSettings& UserDateFormatSettings() {
  static const TDateFormatSettings settings = [] {
    TDateFormatSettings s;
    const nl_item mon[12] = {MON_1, MON_2, MON_3, MON_4, MON_5, MON_6,
                             MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
    const nl_item abmon[12] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4, ABMON_5, ABMON_6,
                               ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
    const nl_item day[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
    const nl_item abday[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
    for (int i = 0; i < 12; ++i) {
      if (*nl_langinfo(mon[i])) s.LongMonthNames[i] = nl_langinfo(mon[i]);
      if (*nl_langinfo(abmon[i])) s.ShortMonthNames[i] = nl_langinfo(abmon[i]);
    }
    for (int i = 0; i < 7; ++i) {
      if (*nl_langinfo(day[i])) s.LongDayNames[i] = nl_langinfo(day[i]);
      if (*nl_langinfo(abday[i])) s.ShortDayNames[i] = nl_langinfo(abday[i]);
    }
    const std::string am = nl_langinfo(AM_STR), pm = nl_langinfo(PM_STR);
    if (!am.empty()) s.TimeAMString = am;
    if (!pm.empty()) s.TimePMString = pm;
    return s;
  }();
  return settings;
}

std::string FormatDateTimeWith(std::string_view format, TDateTime value,
                               const TDateFormatSettings& settings) {
  TDecoded v{};
  DecodeDateTime(value, v.year, v.month, v.day, v.hour, v.minute, v.second, v.msec);
  v.dow = DayOfWeek(value);
  std::string out;
  char lastToken = ' ';
  AppendFormatted(out, format.empty() ? std::string_view("c") : format, v, settings, 0,
                  lastToken);
  return out;
}

// ---- Settings hooks ----

void SetHL7DateTimeHooks(THL7DateTimeHooks hooks) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  g_hooks = std::move(hooks);
}

char HL7DateSeparator() {
  const auto hooks = Hooks();
  return hooks.DateSeparator ? hooks.DateSeparator() : '/';
}

bool ReadShowTimeZone() {
  const auto hooks = Hooks();
  return hooks.ShowTimeZone ? hooks.ShowTimeZone() : false;
}

// ---- Building texts ----

std::string DateTimeToHL7TS(int precision, bool withZone, TDateTime value) {
  if (value == HL7NullDateTime) return "";
  if (precision < 0 || precision > 7)
    RaiseHL7DateTimeConversion(Fmt("Invalid date precision %d", precision));
  std::string result;
  if (precision < 7) {
    result = FormatDateTimeWith(PrecisionFormats[precision], value, TDateFormatSettings());
  } else {
    int64_t dayNumber = 0, ticks = 0;
    int y = 0, m = 0, d = 0;
    if (SplitValue(value, TicksPerDay, dayNumber, ticks)) DayToDate(dayNumber, y, m, d);
    const int seconds = static_cast<int>(ticks / 10000);
    result = Fmt("%.4d%.2d%.2d", y, m, d) +
             Fmt("%.2d%.2d%.2d", seconds / 3600, seconds / 60 % 60, seconds % 60) + "." +
             Fmt("%04d", static_cast<int>(ticks % 10000));
  }
  if (withZone && precision > 1) result += LocalTimeZone();
  return result;
}

std::string NowAsHL7TS(int precision, bool withZone) {
  return DateTimeToHL7TS(precision, withZone, Now());
}

std::string DateToHL7DT(TDateTime value) { return DateTimeToHL7TS(2, false, value); }

bool TryMakeHL7DT(int year, int month, int day, std::string& out) {
  out.clear();
  const bool hasYear = year != -1, hasMonth = month != -1, hasDay = day != -1;
  if (month == 0 || day == 0) return false;
  if (!hasYear && (hasMonth || hasDay)) return false;
  if (!hasMonth && hasDay) return false;
  if (!hasYear) return true;
  if (!hasMonth) {
    // Four digits or nothing: a negative year would not read back as a DT.
    if (year < 0 || year > 9999) return false;
    out = Fmt("%.4d", year);
    return true;
  }
  if (!IsValidDate(year, month, hasDay ? day : 1)) return false;
  out = hasDay ? Fmt("%.4d%.2d%.2d", year, month, day) : Fmt("%.4d%.2d", year, month);
  return true;
}

std::string MakeHL7DT(int year, int month, int day) {
  std::string result;
  if (!TryMakeHL7DT(year, month, day, result)) RaiseHL7DateTimeConversion("Invalid date");
  return result;
}

// ---- Parsing ----

TDateTime HL7TSToDateTime(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s += c;
  s = s.substr(0, s.find('-'));
  s = s.substr(0, s.find('+'));
  if (s.size() <= 3) return HL7NullDateTime;
  for (char c : s)
    if (!IsDigit(c) && c != '.')
      RaiseHL7DateTimeConversion("Invalid chars in TS \"" + std::string(text) + "\"");
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '.' && i != 14) RaiseHL7DateTimeConversion("Invalid decimal point in HL7TS");
  auto num = [&](size_t pos) { return DigitsValue(std::string_view(s).substr(pos, 2)); };
  const int year = DigitsValue(std::string_view(s).substr(0, 4));
  const int month = s.size() >= 6 ? num(4) : 1;
  const int day = s.size() >= 8 ? num(6) : 1;
  const int hour = s.size() > 9 ? num(8) : 0;
  const int minute = s.size() > 11 ? num(10) : 0;
  const int second = s.size() > 13 ? num(12) : 0;
  int msec = 0;
  if (s.size() > 14) {
    // 100 x d1 + 10 x d2 + d3, rounded by a fourth digit.
    const std::string_view digits = std::string_view(s).substr(15, 4);
    const int weights[3] = {100, 10, 1};
    for (size_t i = 0; i < digits.size() && i < 3; ++i) msec += weights[i] * (digits[i] - '0');
    if (digits.size() == 4 && digits[3] > '4') msec += 1;
  }
  TDateTime date, time;
  if (!TryEncodeDate(year, month, day, date)) return HL7NullDateTime;
  if (!EncodeTimeWithMsec(hour, minute, second, msec, time)) return date;
  return JoinDayAndTime(date, time);
}

TDateTime HL7TSToDateTimeDef(std::string_view text, TDateTime def) {
  try {
    const TDateTime result = HL7TSToDateTime(text);
    return result == HL7NullDateTime ? def : result;
  } catch (const std::exception&) {
    return def;
  }
}

TDateTime HL7DateToDateTime(std::string_view text) {
  int year, month, day;
  if (!TryStrToInt(Copy(text, 1, 4), year)) return HL7NullDateTime;
  if (!TryStrToInt(Copy(text, 5, 2), month)) month = 1;
  if (!TryStrToInt(Copy(text, 7, 2), day)) day = 1;
  TDateTime result;
  return TryEncodeDate(year, month, day, result) ? result : HL7NullDateTime;
}

double ParseTMFraction(std::string_view tm) {
  if (tm.size() < 8) return -1.0;
  const std::string_view digits = tm.substr(7);
  bool allDigits = true;
  for (char c : digits) allDigits = allDigits && IsDigit(c);
  if (tm[6] != '.' || !allDigits) RaiseHL7DateTimeConversion("Invalid TM - " + std::string(tm));
  return std::strtod(("0." + std::string(digits)).c_str(), nullptr);
}

bool ParseHL7TS(std::string_view text, TTSRec& rec) {
  rec = TTSRec();
  size_t zone = text.find('+');
  if (zone == std::string_view::npos) zone = text.find('-');
  std::string_view main = text;
  if (zone != std::string_view::npos) {
    rec.Zone = std::string(text.substr(zone, 5));
    main = text.substr(0, zone);
  }
  int year;
  if (!TryStrToInt(Copy(main, 1, 4), year) || year <= 0) return false;
  rec.Year = year;
  int32_t* parts[5] = {&rec.Month, &rec.Day, &rec.Hour, &rec.Minute, &rec.Second};
  for (int i = 0; i < 5; ++i) {
    int v;
    *parts[i] = TryStrToInt(Copy(main, 5 + 2 * i, 2), v) ? v : -1;
  }
  rec.Fraction = ParseTMFraction(HL7TimePart(text));
  return true;
}

bool SplitHL7Date(std::string_view text, int& year, int& month, int& day) {
  if (!TryStrToInt(Copy(text, 5, 2), month)) month = -1;
  if (!TryStrToInt(Copy(text, 7, 2), day)) day = -1;
  if (TryStrToInt(Copy(text, 1, 4), year)) return true;
  year = -1;
  return false;
}

bool SplitHL7TM(std::string_view text, int& hour, int& minute, double& fraction, int& second) {
  const std::string tm = StripZoneSuffix(text);
  if (!TryStrToInt(Copy(tm, 3, 2), minute)) minute = -1;
  if (!TryStrToInt(Copy(tm, 5, 2), second)) second = -1;
  fraction = ParseTMFraction(tm);
  if (TryStrToInt(Copy(tm, 1, 2), hour)) return true;
  hour = -1;
  return false;
}

int MonthFromName(std::string_view name) {
  // English names whatever the locale: the texts come from messages and forms.
  static const TDateFormatSettings english;
  for (int i = 0; i < 12; ++i)
    if (SameText(name, english.LongMonthNames[i])) return i + 1;
  return 0;
}

std::string ParseDayMonthYear(std::string_view text) {
  std::vector<std::string> items;
  std::string item;
  for (char c : std::string(text) + ' ') {
    if (c == ' ') {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (items.size() != 3) return "";
  auto allDigits = [](const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
      if (!IsDigit(c)) return false;
    return true;
  };
  if (!allDigits(items[0]) || !allDigits(items[2])) return "";
  const int day = std::atoi(items[0].c_str());
  const int month = MonthFromName(items[1]);
  int year = std::atoi(items[2].c_str());
  if (day < 1 || day > 31 || month == 0 || year == 0) return "";
  if (year < 100) year += 2000;
  // A day the month does not have ("31 February 2006") gives no date.
  std::string result;
  return TryMakeHL7DT(year, month, day, result) ? result : "";
}

// ---- Time zones ----

std::string LocalTimeZone() {
  tzset();
  const time_t now = time(nullptr);
  tm local{};
  if (now == static_cast<time_t>(-1) || !localtime_r(&now, &local)) return "+0000";
  const long offset = local.tm_gmtoff;
  const long magnitude = (offset < 0 ? -offset : offset) / 60;
  return std::string(offset > 0 ? "+" : "-") +
         Fmt("%.2d%.2d", static_cast<int>(magnitude / 60), static_cast<int>(magnitude % 60));
}

std::string GetTimeZoneSuffix(std::string_view text) {
  if (text.size() >= 6) {
    const char c = text[text.size() - 5];
    if (c == '+' || c == '-') return std::string(text.substr(text.size() - 5));
  }
  return "";
}

std::string StripTimeZone(std::string_view text) {
  size_t pos = text.find('+');
  if (pos == std::string_view::npos) pos = text.find('-');
  return std::string(text.substr(0, pos));
}

std::string StripZoneSuffix(std::string_view text) {
  if (text.size() >= 5) {
    const char c = text[text.size() - 5];
    if (c == '+' || c == '-') return std::string(text.substr(0, text.size() - 5));
  }
  return std::string(text);
}

std::string AppendZoneIfMissing(std::string_view text, std::string_view zone) {
  std::string result = Trim(text);
  if (!result.empty() && result.find_first_of("+-") == std::string::npos) result += zone;
  return result;
}

std::string AddLocalTimeZone(std::string_view text) {
  return AppendZoneIfMissing(text, LocalTimeZone());
}

std::string AddConfiguredTimeZone(std::string_view text) {
  const auto hooks = Hooks();
  std::string zone = hooks.ConfiguredTimeZone ? hooks.ConfiguredTimeZone() : std::string();
  if (zone.empty()) zone = LocalTimeZone();
  return AppendZoneIfMissing(text, zone);
}

std::string HL7DatePart(std::string_view text) { return std::string(text.substr(0, 8)); }

std::string HL7TimePart(std::string_view text) {
  const std::string s = StripTimeZone(text);
  return s.size() > 8 ? s.substr(8) : "";
}

// ---- Date arithmetic ----

std::string IncHL7Days(std::string_view text, int days) {
  const std::string s = StripTimeZone(text);
  int year, month, day;
  if (!SplitHL7Date(HL7DatePart(s), year, month, day)) return "";
  if (month < 0) {
    month = day = 1;
    if (days > 0) days--;
  } else if (day < 0) {
    day = 1;
    if (days > 0) days--;
  }
  TDateTime date;
  if (!TryEncodeDate(year, month, day, date)) RaiseHL7DateTimeConversion("Invalid date");
  DecodeDate(date + days, year, month, day);
  if (year == 0) RaiseHL7DateTimeConversion("Invalid date");
  return Fmt("%.4d%.2d%.2d", year, month, day) + HL7TimePart(s);
}

std::string IncHL7Months(std::string_view text, int months) {
  const std::string s = StripTimeZone(text);
  int year, month, day;
  if (!SplitHL7Date(HL7DatePart(s), year, month, day)) return "";
  const bool hasDay = day >= 0;
  if (month < 0) {
    month = 1;
    if (months > 0) months--;
  }
  if (day <= 0) day = 1;
  if (!IsValidDate(year, month, day)) RaiseHL7DateTimeConversion("Invalid date");
  const int64_t total = static_cast<int64_t>(year) * 12 + (month - 1) + months;
  const int64_t newYear = total >= 0 ? total / 12 : (total - 11) / 12;
  const int newMonth = static_cast<int>(total - newYear * 12) + 1;
  if (newYear < 1 || newYear > 9999) RaiseHL7DateTimeConversion("Invalid date");
  year = static_cast<int>(newYear);
  const int last = DaysInAMonth(year, newMonth);
  if (day > last) day = last;
  return (hasDay ? Fmt("%.4d%.2d%.2d", year, newMonth, day) : Fmt("%.4d%.2d", year, newMonth)) +
         HL7TimePart(s);
}

std::string IncHL7Years(std::string_view text, int years) {
  return IncHL7Months(text, 12 * years);
}

std::string AddDaysToHL7Date(std::string_view text, int days) {
  const TDateTime date = HL7DateToDateTime(text);
  // An unreadable date stays empty rather than turning into a day near 1817.
  if (date == HL7NullDateTime) return "";
  return DateToHL7DT(date + days);
}

// ---- Display ----

std::vector<std::string> SplitFormat(std::string_view format) {
  std::vector<std::string> tokens;
  size_t pos = 0;
  while (pos < format.size()) tokens.push_back(NextFormatToken(format, pos));
  return tokens;
}

std::string TrimFormatSeparators(std::string_view format) {
  const std::vector<std::string> tokens = SplitFormat(format);
  size_t first = tokens.size(), last = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (KindOf(tokens[i]) == TokenKind::Separator) continue;
    if (first == tokens.size()) first = i;
    last = i;
  }
  std::string result;
  for (size_t i = first; i < tokens.size() && i <= last; ++i) result += tokens[i];
  return result;
}

std::string FormatHL7DateWith(std::string_view dt, std::string_view format,
                              const TDateFormatSettings& settings) {
  if (dt.empty()) return "";
  int year, month, day;
  SplitHL7Date(dt, year, month, day);
  std::string f(format);
  if (month < 0 || day < 0) {
    if (month < 0 && day < 0) f = DropFormatParts(f, {TokenKind::Day, TokenKind::Month});
    else if (day < 0) f = DropFormatParts(f, {TokenKind::Day});
    else f = DropFormatParts(f, {TokenKind::Month});
    if (month < 0) month = 1;
    if (day < 0) day = 1;
    if (f.empty()) return "";
  }
  TDateTime value;
  if (!TryEncodeDate(year, month, day, value)) RaiseHL7DateTimeConversion("The date is invalid");
  return FormatDateTimeWith(f, value, settings);
}

std::string FormatHL7TMWith(std::string_view tm, std::string_view format,
                            const TDateFormatSettings& settings) {
  if (tm.empty()) return "";
  int hour, minute, second;
  double fraction;
  SplitHL7TM(tm, hour, minute, fraction, second);
  std::string f(format);
  if (minute < 0 || second < 0 || fraction < 0) {
    if (minute < 0) minute = 0;
    if (fraction < 0) f = DropFormatParts(f, {TokenKind::Msec});
    else if (second < 0) f = DropFormatParts(f, {TokenKind::Second});
    if (second < 0) second = 0;
    if (fraction < 0) fraction = 0;
    if (f.empty()) return "";
  }
  TDateTime value;
  if (!EncodeTimeWithMsec(hour, minute, second, static_cast<int>(std::lround(fraction * 1000)),
                          value))
    RaiseHL7DateTimeConversion("Invalid TM - " + std::string(tm));
  return FormatDateTimeWith(f, value, settings);
}

std::string FormatHL7TSWith(std::string_view ts, std::string_view format,
                            const TDateFormatSettings& settings) {
  if (ts.empty()) return "";
  const bool showZone = ReadShowTimeZone();
  TTSRec r;
  if (!ParseHL7TS(ts, r)) RaiseHL7DateTimeConversion("The date is invalid");
  std::string f(format);
  if (r.Month < 0 || r.Day < 0 || r.Hour < 0 || r.Minute < 0 || r.Second < 0 || r.Fraction < 0) {
    if (r.Minute < 0 && r.Hour >= 0) r.Minute = 0;
    std::vector<TokenKind> missing;
    if (r.Fraction < 0) missing.push_back(TokenKind::Msec);
    if (r.Second < 0) missing.push_back(TokenKind::Second);
    if (r.Minute < 0) missing.push_back(TokenKind::Minute);
    if (r.Hour < 0) {
      missing.push_back(TokenKind::Hour);
      missing.push_back(TokenKind::AmPm);
    }
    if (r.Day < 0) missing.push_back(TokenKind::Day);
    if (r.Month < 0) missing.push_back(TokenKind::Month);
    // Drop in the order above, one part at a time.
    for (TokenKind kind : missing) f = DropFormatParts(f, {kind});
    if (r.Second < 0) r.Second = 0;
    if (r.Fraction < 0) r.Fraction = 0;
    if (r.Minute < 0) r.Minute = 0;
    if (r.Hour < 0) r.Hour = 0;
    if (r.Day < 0) r.Day = 1;
    if (r.Month < 0) r.Month = 1;
    if (f.empty()) return "";
  }
  TDateTime date, time;
  if (!TryEncodeDate(r.Year, r.Month, r.Day, date) ||
      !EncodeTimeWithMsec(r.Hour, r.Minute, r.Second,
                          static_cast<int>(std::lround(r.Fraction * 1000)), time))
    RaiseHL7DateTimeConversion("The date is invalid");
  std::string result = FormatDateTimeWith(f, JoinDayAndTime(date, time), settings);
  if (showZone && !r.Zone.empty()) result += " (" + r.Zone + ")";
  return result;
}

std::string FormatHL7Date(std::string_view dt, std::string_view format) {
  std::string f(format);
  const char separator = HL7DateSeparator();
  for (char& c : f)
    if (c == '?') c = separator;
  return FormatHL7DateWith(dt, f, UserDateFormatSettings());
}

std::string FormatHL7TM(std::string_view tm, std::string_view format) {
  return FormatHL7TMWith(tm, format, UserDateFormatSettings());
}

std::string FormatHL7DateSafe(std::string_view ts, std::string_view format) {
  try {
    return FormatHL7TSWith(ts, format, UserDateFormatSettings());
  } catch (const std::exception&) {
    return "Invalid date";
  }
}

std::string FormatDuration(std::string_view tm) {
  int hour, minute, second;
  double fraction;
  SplitHL7TM(tm, hour, minute, fraction, second);
  const int level = fraction > 0 ? 4 : second > 0 ? 3 : minute > 0 ? 2 : hour > 0 ? 1 : 0;
  if (level == 0) return "";
  std::string result;
  if (hour > 0) result += std::to_string(hour) + " hrs ";
  if (minute > 0 || level > 1) result += std::to_string(minute < 0 ? 0 : minute) + " mins ";
  if (second > 0 || level > 2) result += std::to_string(second < 0 ? 0 : second) + " secs ";
  if (fraction > 0) result += std::to_string(static_cast<int>(fraction * 1000)) + " msec";
  return result;
}

int YearsBetween(TDateTime later, TDateTime earlier) {
  if (earlier > later) RaiseAssertionFailure();
  int ly, lm, ld, ey, em, ed;
  DecodeDate(later, ly, lm, ld);
  DecodeDate(earlier, ey, em, ed);
  int years = ly - ey;
  // The later date moved back by that many years, its day cut to the month.
  const int movedYear = ly - years;
  int day = ld;
  if (day > DaysInAMonth(movedYear, lm)) day = DaysInAMonth(movedYear, lm);
  TDateTime moved;
  if (!TryEncodeDate(movedYear, lm, day, moved)) RaiseAssertionFailure();
  moved = ComposeDateTime(moved, std::fabs(later - std::trunc(later)));
  if (earlier > moved) years--;
  return years;
}

std::string AgeText(TDateTime referenceDate, TDateTime birthDate) {
  try {
    int ry, rm, rd, by, bm, bd;
    DecodeDate(referenceDate, ry, rm, rd);
    DecodeDate(birthDate, by, bm, bd);
    if (!(birthDate < referenceDate) || ry - by >= 120) return "N/A";
    return Fmt("%d years", YearsBetween(referenceDate, birthDate));
  } catch (const std::exception&) {
    return "Error in calculation";
  }
}

std::string CompleteDateText(std::string_view typed, bool withTime) {
  std::vector<std::string> parts;
  std::string part;
  bool any = false;
  for (char c : typed) {
    any = true;
    if (c == '-' || c == '.' || c == '/') {
      parts.push_back(Trim(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (any) parts.push_back(Trim(part));
  if (parts.size() > 3) return std::string(typed);
  auto has = [&](size_t i) { return parts.size() > i && !parts[i].empty(); };
  int year, month, day, hour, minute, second, msec;
  DecodeDateTime(Now(), year, month, day, hour, minute, second, msec);
  const std::string sep(1, HL7DateSeparator());
  if (!has(0)) return Fmt("%.2d", day) + sep;
  if (!has(1)) return parts[0] + sep + Fmt("%.2d", month) + sep;
  if (!has(2)) return parts[0] + sep + parts[1] + sep + Fmt("%.4d", year);
  if (withTime)
    return parts[0] + sep + parts[1] + sep + parts[2] + " " + Fmt("%.2d:%.2d", hour, minute);
  return std::string(typed);
}

std::string CompleteDateEntry(std::string_view typed, bool withTime) {
  std::string text(typed);
  // At most day, month and year are missing.
  for (int i = 0; i < 3; ++i) {
    std::string next = CompleteDateText(text, false);
    if (next == text) break;
    text = std::move(next);
  }
  if (withTime && text.find(':') == std::string::npos) text = CompleteDateText(text, true);
  return text;
}

}  // namespace qv
