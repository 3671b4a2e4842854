// Date-time values and the HL7 v2 date and time texts: DT (4, 6 or 8 digits),
// TM ("hhmmss" with an optional fraction) and TS (4 to 14 digits, optional
// fraction, optional zone "+hhmm"/"-hhmm").
//
// A date-time value is a day count from 30 December 1899 with the time of day
// as fraction, the representation stored files and callers rely on; -30000 is
// the null date-time. Before that epoch the whole part is the day and the
// absolute value of the fraction the time, as stored files have it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "util/date_time.h"

namespace qv {


// The absence of a date-time wherever HL7 dates are converted.
inline constexpr TDateTime HL7NullDateTime = -30000.0;

// ---- Calendar routines over TDateTime (years 1 to 9999) ----

int DaysInAMonth(int year, int month);  // 0 for a month outside 1..12
bool IsValidDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);
// Joins a day and a time of day the way the representation needs before the epoch.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                       int msec, TDateTime& out);
// Values are read to the nearest millisecond; a year of 0 means out of range.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour,
                    int& minute, int& second, int& msec);
int DayOfWeek(TDateTime value);  // 1 = Sunday .. 7 = Saturday
// The current local time of the system clock.
TDateTime Now();

// Locale texts used by the display formats.
struct TDateFormatSettings {
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongDateFormat = "dddd, d mmmm yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::string ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string LongMonthNames[12] = {"January", "February", "March",     "April",
                                    "May",     "June",     "July",      "August",
                                    "September", "October", "November", "December"};
  std::string ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};  // Sunday first
  std::string LongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
};

// Month and day names from the C library's time locale (English in the "C"
// locale); the formats and separators keep the defaults above.
const TDateFormatSettings& UserDateFormatSettings();

// Formats a value with a display format ("dd/mm/yyyy hh:nn:ss", "mmmm",
// quoted literals, "am/pm", ...). An empty format is "c".
std::string FormatDateTimeWith(std::string_view format, TDateTime value,
                               const TDateFormatSettings& settings);

// ---- Settings the routines read; replaceable until the settings store exists ----

struct THL7DateTimeHooks {
  std::function<char()> DateSeparator;             // HTML/DateSeparator
  std::function<bool()> ShowTimeZone;              // HTML/SHOW_TIMEZONE
  std::function<std::string()> ConfiguredTimeZone; // GENERAL/TIMEZONE
};
// Installs the hooks; an empty function falls back to '/', false and "".
void SetHL7DateTimeHooks(THL7DateTimeHooks hooks);
// Installs hooks over the framework's global settings; done when the
// library loads.
void UseFrameworkHL7DateTimeSettings();
char HL7DateSeparator();
bool ReadShowTimeZone();

// ---- Building texts ----

std::string DateTimeToHL7TS(int precision, bool withZone, TDateTime value);
std::string NowAsHL7TS(int precision, bool withZone);
std::string DateToHL7DT(TDateTime value);
bool TryMakeHL7DT(int year, int month, int day, std::string& out);
std::string MakeHL7DT(int year, int month, int day);

// ---- Parsing ----

struct TTSRec {
  int32_t Year = 0;
  int32_t Month = -1;
  int32_t Day = -1;
  int32_t Hour = -1;
  int32_t Minute = -1;
  int32_t Second = -1;
  double Fraction = -1.0;
  std::string Zone;
};

TDateTime HL7TSToDateTime(std::string_view text);
TDateTime HL7TSToDateTimeDef(std::string_view text, TDateTime def);
TDateTime HL7DateToDateTime(std::string_view text);
bool ParseHL7TS(std::string_view text, TTSRec& rec);
bool SplitHL7Date(std::string_view text, int& year, int& month, int& day);
bool SplitHL7TM(std::string_view text, int& hour, int& minute, double& fraction,
                int& second);
// The fraction of a TM text in seconds, -1.0 when it has none.
double ParseTMFraction(std::string_view tm);
int MonthFromName(std::string_view name);  // 1..12, 0 when not an English month
std::string ParseDayMonthYear(std::string_view text);

// ---- Time zones ----

std::string LocalTimeZone();
std::string GetTimeZoneSuffix(std::string_view text);
std::string StripTimeZone(std::string_view text);
std::string StripZoneSuffix(std::string_view text);
std::string AppendZoneIfMissing(std::string_view text, std::string_view zone);
std::string AddLocalTimeZone(std::string_view text);
std::string AddConfiguredTimeZone(std::string_view text);
std::string HL7DatePart(std::string_view text);
std::string HL7TimePart(std::string_view text);

// ---- Date arithmetic ----

std::string IncHL7Days(std::string_view text, int days);
std::string IncHL7Months(std::string_view text, int months);
std::string IncHL7Years(std::string_view text, int years);
std::string AddDaysToHL7Date(std::string_view text, int days);

// ---- Display ----

// Display-format tokens: format tokens (the date and time parts) and separators.
std::vector<std::string> SplitFormat(std::string_view format);
std::string TrimFormatSeparators(std::string_view format);

std::string FormatHL7DateWith(std::string_view dt, std::string_view format,
                              const TDateFormatSettings& settings);
std::string FormatHL7TMWith(std::string_view tm, std::string_view format,
                            const TDateFormatSettings& settings);
std::string FormatHL7TSWith(std::string_view ts, std::string_view format,
                            const TDateFormatSettings& settings);
std::string FormatHL7Date(std::string_view dt, std::string_view format);
std::string FormatHL7TM(std::string_view tm, std::string_view format);
std::string FormatHL7DateSafe(std::string_view ts, std::string_view format);
std::string FormatDuration(std::string_view tm);
int YearsBetween(TDateTime later, TDateTime earlier);
std::string AgeText(TDateTime referenceDate, TDateTime birthDate);
std::string CompleteDateText(std::string_view typed, bool withTime);
// Every part CompleteDateText would add in turn: the missing day, month and
// year from today, then, with time, the current time "hh:nn" when no time
// was typed ("25" gives "25/<month>/<year> hh:nn").
std::string CompleteDateEntry(std::string_view typed, bool withTime);

}  // namespace qv
