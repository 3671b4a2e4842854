/*
 * Checks the HL7 date and time routines from the calendar arithmetic up to parsing, building,
 * shifting and displaying timestamps. A TDateTime is a day count with the time as its fraction,
 * while HL7 text may stop at any precision, so many cases pin down what happens to the missing
 * parts. The time zone and the settings hooks are process-wide: ScopedTZ and HooksTest put them
 * back after a test. Tests that depend on the current time read the clock before and after the
 * call and accept either result.
 */
#include "hl7/hl7_datetime.h"
#include "hl7dt_error_of.h"

#include <gtest/gtest.h>

#include <limits>

#include "util/exceptions.h"

#include <cstdlib>
#include <optional>
#include <time.h>

namespace qv {
namespace {

// Builds a value from its parts and fails the running test if they are not a real date and time,
// so a mistyped expectation does not pass silently as 0.
TDateTime DT(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  TDateTime v = 0;
  EXPECT_TRUE(TryEncodeDateTime(y, m, d, h, n, s, ms, v));
  return v;
}

// Sets the zone for one test and puts the old one back.
class ScopedTZ {
 public:
  // The old value is copied into a string because setenv may invalidate the pointer from getenv.
  // tzset is needed for the C library to take up the new zone.
  explicit ScopedTZ(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTZ() {
    // A variable that was not set before is removed, since an empty TZ is not the same as none.
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// Puts the default settings hooks back after a test that installs its own.
class HooksTest : public ::testing::Test {
 protected:
  void TearDown() override { SetHL7DateTimeHooks({}); }
};

TEST(Calendar, RepresentationMatchesTheStoredDayCounts) {
  EXPECT_EQ(DT(1899, 12, 30), 0.0);
  EXPECT_EQ(DT(1900, 1, 1), 2.0);
  EXPECT_EQ(DT(2006, 2, 15), 38763.0);
  EXPECT_EQ(DT(2006, 2, 15, 18), 38763.75);
  // Before the epoch the fraction is still the time of day.
  EXPECT_EQ(DT(1899, 12, 29, 6), -1.25);
  int y, m, d, h, n, s, ms;
  // The whole part -1 is 29 December and the fraction counts forward from midnight, so .25 is
  // 06:00. Read as a plain number line, -1.25 would be 18:00 on the 28th.
  DecodeDateTime(-1.25, y, m, d, h, n, s, ms);
  EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}), (std::vector<int>{1899, 12, 29, 6, 0, 0, 0}));
  DecodeDate(HL7NullDateTime, y, m, d);
  EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{1817, 11, 10}));
  // Days run from 1 for Sunday to 7 for Saturday; day 0, 30 December 1899, was a Saturday.
  EXPECT_EQ(DayOfWeek(0), 7);
  EXPECT_EQ(DayOfWeek(DT(2006, 2, 15)), 4);
  TDateTime v;
  EXPECT_FALSE(TryEncodeDate(2006, 2, 29, v));
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, v));
  // 1900 is divisible by 100 but not by 400, so unlike 2000 it has no 29 February.
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, v));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, v));
}

TEST(Calendar, DecodeRoundsToTheMillisecondAndCarries) {
  int y, m, d, h, n, s, ms;
  // The seconds come to 59.9996, which rounds to 60.000, and the carry runs through minute, hour,
  // day and month into the new year.
  DecodeDateTime(DT(2006, 12, 31, 23, 59, 59, 999) + 0.0006 / 86400, y, m, d, h, n, s, ms);
  EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}), (std::vector<int>{2007, 1, 1, 0, 0, 0, 0}));
}

TEST(FormatDateTime, Tokens) {
  const TDateFormatSettings fs;
  const TDateTime afternoon = DT(2006, 2, 15, 15, 5, 9, 42);
  // The width of a token sets the padding or the name form, and an am/pm marker anywhere in the
  // format switches the hours to twelve. The "c" format leaves out a midnight time, the empty
  // format gives the same text for such a value, and quoted text is copied without its quotes.
  struct Case {
    const char* format;
    TDateTime value;
    const char* expected;
  } cases[] = {
      {"dddd d mmmm yyyy", afternoon, "Wednesday 15 February 2006"},
      {"ddd, dd mmm yy", afternoon, "Wed, 15 Feb 06"},
      {"d/m/yyyy", DT(2006, 3, 5), "5/3/2006"},
      {"hh:mm", afternoon, "15:05"},  // "mm" after an hour is the minute
      {"h:nn am/pm", afternoon, "3:05 pm"},
      {"h:nn AM/PM", DT(2006, 2, 15, 0, 5), "12:05 AM"},
      {"h:nn a/p", afternoon, "3:05 p"},
      {"hh ampm", afternoon, "03 PM"},
      {"hh:nn:ss.zzz", afternoon, "15:05:09.042"},
      {"s.z", afternoon, "9.42"},
      {"c", afternoon, "15/02/2006 15:05:09"},
      {"c", DT(2006, 2, 15), "15/02/2006"},
      {"", DT(2006, 2, 15), "15/02/2006"},
      {"ddddd t", afternoon, "15/02/2006 15:05"},
      {"'yyyy' yyyy \"mm\"", afternoon, "yyyy 2006 mm"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTimeWith(c.format, c.value, fs), c.expected) << c.format;
  TDateFormatSettings dashes;
  // "/" and ":" in a format are placeholders for the configured separators and not literal
  // characters.
  dashes.DateSeparator = '-';
  dashes.TimeSeparator = '.';
  EXPECT_EQ(FormatDateTimeWith("dd/mm/yyyy hh:nn", afternoon, dashes), "15-02-2006 15.05");
}

TEST(BuildTS, PrecisionTableAndZone) {
  ScopedTZ tz("Australia/Brisbane");
  const TDateTime v = DT(2006, 2, 15, 10, 30, 45, 123);
  // The index is the precision: 0 is the year, and each step adds one part up to the milliseconds
  // at 6.
  const char* expected[] = {"2006",         "200602",         "20060215",
                            "2006021510",   "200602151030",   "20060215103045",
                            "20060215103045.123"};
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(DateTimeToHL7TS(i, false, v), expected[i]) << i;
  EXPECT_EQ(DateTimeToHL7TS(5, true, v), "20060215103045+1000");
  EXPECT_EQ(DateTimeToHL7TS(2, true, v), "20060215+1000");
  EXPECT_EQ(DateTimeToHL7TS(1, true, v), "200602");  // no zone below a whole date
  // The null date-time becomes an empty text even when a zone is asked for, so no zone stands
  // alone.
  EXPECT_EQ(DateTimeToHL7TS(5, true, HL7NullDateTime), "");
  EXPECT_EQ(DateToHL7DT(v), "20060215");
  // Precision 7, ten-thousandths, is the finest; 8 raises.
  EXPECT_NE(ErrorOf([&] { DateTimeToHL7TS(8, false, v); }), "<no error>");
}

TEST(BuildTS, TenThousandthsKeepTheirSecond) {
  const TDateTime base = DT(2006, 2, 15, 10, 30, 45);
  EXPECT_EQ(DateTimeToHL7TS(7, false, base + 0.1234 / 86400), "20060215103045.1234");
  // A sub-second part that rounds to a whole millisecond above 999 must not
  // carry the seconds while the digits stay behind.
  EXPECT_EQ(DateTimeToHL7TS(7, false, base + 0.9996 / 86400), "20060215103045.9996");
  // At four digits .99996 rounds to 1.0000, so here the second does move on, from 45 to 46,
  // together with the digits.
  EXPECT_EQ(DateTimeToHL7TS(7, false, base + 0.99996 / 86400), "20060215103046.0000");
  EXPECT_EQ(DateTimeToHL7TS(7, false, DT(2006, 12, 31, 23, 59, 59) + 0.99999 / 86400),
            "20070101000000.0000");
  // A value no date stands for writes zeros, not whatever the stack held.
  for (const TDateTime bad : {std::numeric_limits<double>::quiet_NaN(), 1.0e9})
    EXPECT_EQ(DateTimeToHL7TS(7, false, bad), "00000000000000.0000") << bad;
}

TEST(BuildTS, NowCarriesTheLocalZone) {
  ScopedTZ tz("Australia/Brisbane");
  const std::string ts = NowAsHL7TS(5, true);
  // Fourteen digits down to the second plus five characters of zone make 19. ASSERT stops the test
  // here, as substr would throw on a text that is too short.
  ASSERT_EQ(ts.size(), 19u);
  EXPECT_EQ(ts.substr(14), "+1000");
}

TEST(MakeDT, Cases) {
  // -1 marks a missing part, and parts may be missing from the right only: a month without a year
  // or a day without a month is refused. 0 is an invalid value and not a missing one, and all
  // parts missing is a success with an empty text.
  struct Case {
    int y, m, d;
    bool ok;
    const char* text;
  } cases[] = {
      {2006, 2, 30, false, ""},  {2006, -1, 5, false, ""},     {2006, 2, -1, true, "200602"},
      {-1, -1, -1, true, ""},    {2006, -1, -1, true, "2006"}, {2008, 2, 29, true, "20080229"},
      {2006, 0, -1, false, ""},  {2006, 2, 0, false, ""},      {-1, 2, -1, false, ""},
      {-1, -1, 3, false, ""},    {2006, 13, -1, false, ""},    {5, 1, 2, true, "00050102"},
      {-5, -1, -1, false, ""},
  };
  for (const Case& c : cases) {
    std::string text = "unchanged";
    EXPECT_EQ(TryMakeHL7DT(c.y, c.m, c.d, text), c.ok) << c.y << " " << c.m << " " << c.d;
    // The text is compared after success alone; what it holds after a refusal is not laid down
    // here.
    if (c.ok) {
      EXPECT_EQ(text, c.text);
    }
  }
  EXPECT_EQ(ErrorOf([] { MakeHL7DT(2006, 2, 30); }), "Invalid date");
  EXPECT_EQ(MakeHL7DT(2006, 2, 28), "20060228");
}

TEST(ParseTS, Strict) {
  // Missing month and day are read as 1, and a missing time as midnight.
  EXPECT_EQ(HL7TSToDateTime("200602"), DT(2006, 2, 1));
  EXPECT_EQ(HL7TSToDateTime("2006"), DT(2006, 1, 1));
  EXPECT_EQ(HL7TSToDateTime("20060215103045"), DT(2006, 2, 15, 10, 30, 45));
  EXPECT_EQ(HL7TSToDateTime("200602151030"), DT(2006, 2, 15, 10, 30));
  // Blanks are dropped, even between the digits.
  EXPECT_EQ(HL7TSToDateTime(" 2006 02 15 "), DT(2006, 2, 15));
  // The zone is cut off and not applied: the clock time stays 10:30:45. The fourth decimal rounds
  // to the millisecond, so .1234 gives 123 and .1235 gives 124.
  EXPECT_EQ(HL7TSToDateTime("20060215103045.1234+1000"), DT(2006, 2, 15, 10, 30, 45, 123));
  EXPECT_EQ(HL7TSToDateTime("20060215103045.1235+1000"), DT(2006, 2, 15, 10, 30, 45, 124));
  EXPECT_EQ(HL7TSToDateTime("20060215103045.5-0500"), DT(2006, 2, 15, 10, 30, 45, 500));
  // Too few digits for a year, or nothing ahead of the zone, gives the null date-time and no
  // exception.
  EXPECT_EQ(HL7TSToDateTime("200"), HL7NullDateTime);
  EXPECT_EQ(HL7TSToDateTime("-0500"), HL7NullDateTime);
  EXPECT_EQ(HL7TSToDateTime("20061332"), HL7NullDateTime);               // invalid date
  // Hour 99 costs just the time; the valid date is kept at midnight.
  EXPECT_EQ(HL7TSToDateTime("2006021599"), DT(2006, 2, 15));             // invalid time
  // The fourth digit rounds up to a whole second; the time is kept.
  EXPECT_EQ(HL7TSToDateTime("20061231235959.9995"), DT(2007, 1, 1));
  // A decimal point is accepted after the full fourteen digits; here thirteen come before it.
  EXPECT_EQ(ErrorOf([] { HL7TSToDateTime("2006021510304.5"); }), "Invalid decimal point in HL7TS");
  EXPECT_EQ(ErrorOf([] { HL7TSToDateTime("2006.0215"); }), "Invalid decimal point in HL7TS");
  EXPECT_EQ(ErrorOf([] { HL7TSToDateTime("2006x"); }), "Invalid chars in TS \"2006x\"");
  EXPECT_THROW(HL7TSToDateTime("2006.0215"), EHL7DateTimeConversion);
}

TEST(ParseTS, Tolerant) {
  // The default replaces both outcomes of the strict parser: the exception for bad characters and
  // the null date-time for an impossible date.
  EXPECT_EQ(HL7TSToDateTimeDef("2006x", 7.0), 7.0);
  EXPECT_EQ(HL7TSToDateTimeDef("20061332", 7.0), 7.0);
  EXPECT_EQ(HL7TSToDateTimeDef("20060215", 7.0), DT(2006, 2, 15));
  // An unreadable month counts as 1 while the day is still used. An unreadable year, or a day that
  // does not exist, gives the null date-time.
  EXPECT_EQ(HL7DateToDateTime("2006xx15"), DT(2006, 1, 15));
  EXPECT_EQ(HL7DateToDateTime("2006"), DT(2006, 1, 1));
  EXPECT_EQ(HL7DateToDateTime("20060230"), HL7NullDateTime);
  EXPECT_EQ(HL7DateToDateTime("abcd0215"), HL7NullDateTime);
}

TEST(ParseTS, Record) {
  TTSRec r;
  ASSERT_TRUE(ParseHL7TS("20060215103045.25+1000", r));
  EXPECT_EQ((std::vector<int>{r.Year, r.Month, r.Day, r.Hour, r.Minute, r.Second}),
            (std::vector<int>{2006, 2, 15, 10, 30, 45}));
  EXPECT_DOUBLE_EQ(r.Fraction, 0.25);
  EXPECT_EQ(r.Zone, "+1000");
  ASSERT_TRUE(ParseHL7TS("200602-0500", r));
  // Parts absent from the text are -1, so a missing hour can be told from midnight; the fraction
  // uses -1.0 in the same way.
  EXPECT_EQ((std::vector<int>{r.Year, r.Month, r.Day, r.Hour}), (std::vector<int>{2006, 2, -1, -1}));
  EXPECT_EQ(r.Fraction, -1.0);
  EXPECT_EQ(r.Zone, "-0500");
  EXPECT_FALSE(ParseHL7TS("abcd", r));
  // After a failure the year is 0 and not the 2006 left by the previous call. A year of 0000 is
  // itself refused.
  EXPECT_EQ(r.Year, 0);
  EXPECT_FALSE(ParseHL7TS("0000", r));
  // A malformed time raises where a malformed date returns false, so callers have to be ready for
  // both.
  EXPECT_EQ(ErrorOf([&] { ParseHL7TS("20060215103045x5", r); }), "Invalid TM - 103045x5");
}

TEST(ParseTS, SplitDateAndTime) {
  int y, m, d;
  EXPECT_TRUE(SplitHL7Date("200602", y, m, d));
  EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{2006, 2, -1}));
  EXPECT_FALSE(SplitHL7Date("", y, m, d));
  int h, n, s;
  double f;
  // Mind the order of the out arguments: the fraction comes before the second.
  EXPECT_TRUE(SplitHL7TM("103045.5+1000", h, n, f, s));
  EXPECT_EQ((std::vector<int>{h, n, s}), (std::vector<int>{10, 30, 45}));
  EXPECT_DOUBLE_EQ(f, 0.5);
  EXPECT_TRUE(SplitHL7TM("1030", h, n, f, s));
  EXPECT_EQ((std::vector<int>{h, n, s}), (std::vector<int>{10, 30, -1}));
  EXPECT_EQ(f, -1.0);
  // An empty time is a plain false; surplus digits after the seconds raise.
  EXPECT_FALSE(SplitHL7TM("", h, n, f, s));
  EXPECT_EQ(ErrorOf([&] { SplitHL7TM("10304555", h, n, f, s); }), "Invalid TM - 10304555");
}

TEST(ParseTS, DayMonthYear) {
  // The month must be a full English name in either case, and a two-digit year such as 06 becomes
  // 2006. Anything missing, left over or out of range gives an empty text and does not raise.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"5 March 2006", "20060305"}, {"05  march 06", "20060305"}, {"31 DECEMBER 1999", "19991231"},
      {"32 March 2006", ""},        {"5 Mar 2006", ""},           {"5 March", ""},
      {"5 March 2006 x", ""},       {"5 March 0", ""},            {"x March 2006", ""},
      {"31 February 2006", ""},  // no such day
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDayMonthYear(c.text), c.expected) << c.text;
}

TEST(Zones, LocalZoneFromTheSystem) {
  // The "Etc" names follow the POSIX sign, where GMT+5 lies five hours behind UTC and so yields
  // -0500.
  struct Case {
    const char* tz;
    const char* expected;
  } cases[] = {
      {"Australia/Brisbane", "+1000"}, {"Asia/Kathmandu", "+0545"}, {"Etc/GMT+5", "-0500"},
      {"UTC", "-0000"},  // a zero offset is written with "-"
  };
  for (const Case& c : cases) {
    ScopedTZ tz(c.tz);
    EXPECT_EQ(LocalTimeZone(), c.expected) << c.tz;
  }
}

TEST(Zones, TextRoutines) {
  EXPECT_EQ(GetTimeZoneSuffix("20060215+1000"), "+1000");
  // A sign at the very start has no date before it and is not taken as a zone suffix.
  EXPECT_EQ(GetTimeZoneSuffix("+1000"), "");
  EXPECT_EQ(GetTimeZoneSuffix("20060215"), "");
  EXPECT_EQ(StripTimeZone("20060215-0500"), "20060215");
  EXPECT_EQ(StripTimeZone("20060215"), "20060215");
  EXPECT_EQ(StripZoneSuffix("1030+1000"), "1030");
  EXPECT_EQ(StripZoneSuffix("103000"), "103000");
  EXPECT_EQ(AppendZoneIfMissing(" 200602\t", "+1000"), "200602+1000");
  EXPECT_EQ(AppendZoneIfMissing("200602-0500", "+1000"), "200602-0500");
  // Blank input stays empty, so a zone is never added to a missing date.
  EXPECT_EQ(AppendZoneIfMissing("  ", "+1000"), "");
  EXPECT_EQ(HL7DatePart("20060215103045+1000"), "20060215");
  EXPECT_EQ(HL7TimePart("20060215103045+1000"), "103045");
  EXPECT_EQ(HL7TimePart("20060215"), "");
}

TEST_F(HooksTest, ConfiguredZoneFallsBackToTheLocalOne) {
  ScopedTZ tz("Australia/Brisbane");
  EXPECT_EQ(AddConfiguredTimeZone("20060215"), "20060215+1000");
  EXPECT_EQ(AddLocalTimeZone("20060215"), "20060215+1000");
  // The hooks are, in order, the date separator, the show-zone switch and the configured zone. A
  // null entry keeps its default, which for the zone is the local one.
  SetHL7DateTimeHooks({nullptr, nullptr, [] { return std::string("+0930"); }});
  EXPECT_EQ(AddConfiguredTimeZone("20060215"), "20060215+0930");
}

TEST(Arithmetic, Months) {
  // The day is cut to the length of the new month: 31 January plus 1 is 28 February, or the 29th
  // in 2008. A missing month counts as 0, so 2007 plus 12 is 200712 and not January 2008. A time
  // is kept and a zone is dropped.
  struct Case {
    const char* text;
    int months;
    const char* expected;
  } cases[] = {
      {"20070131", 1, "20070228"},  {"20080131", 1, "20080229"},
      {"2007", 12, "200712"},       {"2007", 1, "200701"},
      {"200701", 1, "200702"},      {"20070315", -3, "20061215"},
      {"20071130", 14, "20090130"}, {"20070131103000+1000", 1, "20070228103000"},
      {"", 1, ""},                  {"abcd", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IncHL7Months(c.text, c.months), c.expected) << c.text;
  EXPECT_EQ(IncHL7Years("20080229", 1), "20090228");
  EXPECT_EQ(IncHL7Years("200802", -2), "200602");
  // Text that is no date gives an empty result, but a well-formed date with month 13 raises.
  EXPECT_EQ(ErrorOf([] { IncHL7Months("20071301", 1); }), "Invalid date");
}

TEST(Arithmetic, Days) {
  // With a missing day, a forward count uses the first of the month as its first step: 200602 plus
  // 3 is 3 February. A backward count starts from the first, so 2006 minus 1 is 31 December 2005.
  struct Case {
    const char* text;
    int days;
    const char* expected;
  } cases[] = {
      {"20061231", 1, "20070101"}, {"20060301", -1, "20060228"},
      {"200602", 1, "20060201"},   {"200602", 3, "20060203"},
      {"2006", 5, "20060105"},     {"2006", -1, "20051231"},
      {"20061231235900-0500", 1, "20070101235900"},
      {"x", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IncHL7Days(c.text, c.days), c.expected) << c.text;
  EXPECT_EQ(AddDaysToHL7Date("20060228", 1), "20060301");
  // Here the missing day is simply the 1st, so plus 1 gives 2 February where IncHL7Days gives the
  // 1st.
  EXPECT_EQ(AddDaysToHL7Date("200602", 1), "20060202");
  EXPECT_EQ(AddDaysToHL7Date("junk", 1), "");  // not a day near the null date-time
}

TEST(Display, FormatTokens) {
  // Joined in order, the pieces give back the format. Quoted text keeps its quotes, so it can
  // still be told from a token.
  EXPECT_EQ(SplitFormat("dd/mm/yyyy hh:nn am/pm 'at'"),
            (std::vector<std::string>{"dd", "/", "mm", "/", "yyyy", " ", "hh", ":", "nn", " ",
                                      "am/pm", " ", "'at'"}));
  EXPECT_EQ(SplitFormat("DDmmm, yy"), (std::vector<std::string>{"DD", "mmm", ", ", "yy"}));
  EXPECT_EQ(TrimFormatSeparators(" - dd/mm - "), "dd/mm");
  // Positions count from 1: the opening quote that is never closed is the fourth character. A
  // letter that starts no token is reported in the same way.
  EXPECT_EQ(ErrorOf([] { SplitFormat("dd 'x"); }),
            "Invalid date format string at position 4\r\ndd 'x");
  EXPECT_EQ(ErrorOf([] { SplitFormat("dd ax"); }),
            "Invalid date format string at position 4\r\ndd ax");
}

TEST_F(HooksTest, FormatDateDropsMissingParts) {
  SetHL7DateTimeHooks({[] { return '/'; }, nullptr, nullptr});
  // "?" stands for the configured separator. A part missing from the value goes together with the
  // separator next to it, so 200602 gives 02/2006 without a leading slash.
  EXPECT_EQ(FormatHL7Date("200602", "dd?mm?yyyy"), "02/2006");
  EXPECT_EQ(FormatHL7Date("2006", "dd?mm?yyyy"), "2006");
  EXPECT_EQ(FormatHL7Date("2006", "mmmm yyyy"), "2006");
  EXPECT_EQ(FormatHL7Date("", "dd?mm?yyyy"), "");
  // None of the requested parts is present, so nothing remains, not even the slash.
  EXPECT_EQ(FormatHL7Date("2006", "dd/mm"), "");
  SetHL7DateTimeHooks({[] { return '-'; }, nullptr, nullptr});
  EXPECT_EQ(FormatHL7Date("20060215", "dd?mm?yyyy"), "15-02-2006");
  // An impossible date raises here, whereas FormatHL7DateSafe returns "Invalid date".
  EXPECT_EQ(ErrorOf([] { FormatHL7Date("20060230", "dd/mm/yyyy"); }), "The date is invalid");
}

TEST_F(HooksTest, FormatTimestamp) {
  struct Case {
    const char* ts;
    const char* expected;
  } cases[] = {
      {"200602151030", "15/02/2006 10:30"},
      {"20060215103045", "15/02/2006 10:30:45"},
      {"2006021510", "15/02/2006 10:00"},  // a missing minute with an hour is 0
      {"20060215", "15/02/2006"},
      {"200602", "02/2006"},
      {"2006", "2006"},
      {"200602151030+1000", "15/02/2006 10:30"},
      {"garbage", "Invalid date"},
      {"20060230", "Invalid date"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatHL7DateSafe(c.ts, "dd/mm/yyyy hh:nn:ss"), c.expected) << c.ts;
  EXPECT_EQ(FormatHL7DateSafe("20060215153000", "dd/mm/yyyy h:nn am/pm"), "15/02/2006 3:30 pm");
  // Without an hour the am/pm marker disappears along with the time.
  EXPECT_EQ(FormatHL7DateSafe("20060215", "dd/mm/yyyy h:nn am/pm"), "15/02/2006");
  EXPECT_EQ(FormatHL7DateSafe("20060215103045.25", "hh:nn:ss.zzz"), "10:30:45.250");
  EXPECT_EQ(FormatHL7DateSafe("20060215", "dd 'unclosed"), "Invalid date");
  // The zone is shown when the switch is on and the value carries one; the value without a zone
  // below gets none, not even the local one.
  SetHL7DateTimeHooks({nullptr, [] { return true; }, nullptr});
  EXPECT_EQ(FormatHL7DateSafe("200602151030+1000", "dd/mm/yyyy hh:nn"), "15/02/2006 10:30 (+1000)");
  EXPECT_EQ(FormatHL7DateSafe("200602151030", "dd/mm/yyyy hh:nn"), "15/02/2006 10:30");
}

TEST(Display, FormatTime) {
  EXPECT_EQ(FormatHL7TM("103045.25", "hh:nn:ss.zzz"), "10:30:45.250");
  // Missing seconds are filled in as 00 here, although FormatHL7DateSafe drops them; a missing
  // fraction goes together with its point.
  EXPECT_EQ(FormatHL7TM("1030", "hh:nn:ss.zzz"), "10:30:00");
  EXPECT_EQ(FormatHL7TM("10", "hh:nn"), "10:00");
  EXPECT_EQ(FormatHL7TM("103045+1000", "hh:nn:ss"), "10:30:45");
  EXPECT_EQ(FormatHL7TM("", "hh:nn"), "");
  EXPECT_EQ(ErrorOf([] { FormatHL7TM("2530", "hh:nn"); }), "Invalid TM - 2530");
}

TEST(Display, Duration) {
  // Zero hours are left out, and zero minutes or seconds appear only when a smaller part follows,
  // as in "0 mins 45 secs ". The unit words bring a trailing space, except msec. 0.0625 seconds is
  // 62.5 ms and shows as 62.
  struct Case {
    const char* tm;
    const char* expected;
  } cases[] = {
      {"013000", "1 hrs 30 mins "}, {"000045", "0 mins 45 secs "},
      {"0100", "1 hrs "},           {"000000.5", "0 mins 0 secs 500 msec"},
      {"020304.0625", "2 hrs 3 mins 4 secs 62 msec"},
      {"", ""},                     {"0000", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.tm), c.expected) << c.tm;
}

TEST(Display, Ages) {
  const TDateTime ref = DT(2020, 6, 15, 10);
  // A birth at or after the reference time has no age. The upper limit goes by calendar years:
  // 2020 less 1900 is 120 and gives "N/A", while 1901 gives 119 and is shown.
  struct Case {
    TDateTime birth;
    const char* expected;
  } cases[] = {
      {DT(1990, 6, 14), "30 years"}, {DT(1990, 6, 15), "30 years"},
      {DT(1990, 6, 16), "29 years"}, {DT(2020, 6, 14), "0 years"},
      {ref, "N/A"},                  {DT(2021, 1, 1), "N/A"},
      {DT(1900, 12, 31), "N/A"},  // 119 whole years but 120 calendar years
      {DT(1901, 1, 1), "119 years"}, {HL7NullDateTime, "N/A"},
  };
  for (const Case& c : cases) EXPECT_EQ(AgeText(ref, c.birth), c.expected) << c.birth;
  // Someone born on 29 February completes the year on 1 March when the later year has no such day.
  EXPECT_EQ(YearsBetween(DT(2021, 2, 28), DT(2020, 2, 29)), 0);
  EXPECT_EQ(YearsBetween(DT(2021, 3, 1), DT(2020, 2, 29)), 1);
  // The later date comes first; the reverse order raises and gives no negative count.
  EXPECT_EQ(ErrorOf([&] { YearsBetween(DT(2000, 1, 1), DT(2001, 1, 1)); }), "Assertion failure");
}

TEST_F(HooksTest, CompleteTypedDates) {
  SetHL7DateTimeHooks({[] { return '/'; }, nullptr, nullptr});
  // Today's parts, read around each call so a change of day cannot fail the test.
  auto today = [](const char* format) { return FormatDateTimeWith(format, Now(), TDateFormatSettings()); };
  // Accepts the text built from the clock either before or after the call, so midnight or a new
  // minute in between does no harm.
  auto check = [&](const char* typed, bool withTime, const char* before, const char* todayFormat) {
    const std::string first = before + today(todayFormat);
    const std::string got = CompleteDateText(typed, withTime);
    const std::string second = before + today(todayFormat);
    EXPECT_TRUE(got == first || got == second) << typed << " gave " << got;
  };
  // Each call adds just the next part: nothing becomes today's day, "5" gains the month, "5.3" the
  // year, and a full date the time if asked for. Separators are rewritten to the configured one.
  check("", false, "", "dd'/'");
  check("5", false, "5/", "mm'/'");
  check(" 5 -", false, "5/", "mm'/'");
  check("5.3", false, "5/3/", "yyyy");
  check("5-3-2006", true, "5/3/2006 ", "hh:nn");
  // With nothing to add the text comes back untouched, including its own separators.
  EXPECT_EQ(CompleteDateText("5-3-2006", false), "5-3-2006");
  EXPECT_EQ(CompleteDateText("1/2/3/4", true), "1/2/3/4");
}

TEST_F(HooksTest, CompleteADateEntryAtOnce) {
  SetHL7DateTimeHooks({[] { return '/'; }, nullptr, nullptr});
  auto today = [](const char* format) { return FormatDateTimeWith(format, Now(), TDateFormatSettings()); };
  // Unlike CompleteDateText, all missing parts are filled in by one call: "25" becomes the 25th of
  // the current month and year, with the current time when that is wanted.
  struct Case {
    const char* typed;
    bool withTime;
    const char* before;
    const char* todayFormat;
  } cases[] = {
      {"25", true, "25/", "mm'/'yyyy hh:nn"},
      {"25", false, "25/", "mm'/'yyyy"},
      {"", false, "", "dd'/'mm'/'yyyy"},
      {"5.3", true, "5/3/", "yyyy hh:nn"},
      {"5-3-2006", true, "5/3/2006 ", "hh:nn"},
  };
  for (const Case& c : cases) {
    const std::string first = c.before + today(c.todayFormat);
    const std::string got = CompleteDateEntry(c.typed, c.withTime);
    const std::string second = c.before + today(c.todayFormat);
    EXPECT_TRUE(got == first || got == second) << c.typed << " gave " << got;
  }
  // A typed time, or more than three parts, is left alone.
  EXPECT_EQ(CompleteDateEntry("5/3/2006 9:30", true), "5/3/2006 9:30");
  EXPECT_EQ(CompleteDateEntry("1/2/3/4", true), "1/2/3/4");
}

}  // namespace
}  // namespace qv
