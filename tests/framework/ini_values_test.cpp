// The text forms of typed settings values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/custom_ini_file.h"

namespace qv {
namespace {

// The value column counts only in rows where ok is true. The 0 in the other rows is filler that
// the loop never compares.
struct IntCase {
  const char* text;
  bool ok;
  int32_t value;
};

// Hex digits are taken as a 32-bit pattern, so 0xFFFFFFFF reads as -1, while a decimal text must
// fit the signed range and 2147483648 is refused. Blanks around the number are allowed, other
// trailing text is not.
TEST(IniValues, IntegerTextsAndWhatFallsBackToTheDefault) {
  const IntCase cases[] = {
      {"42", true, 42},
      {"-17", true, -17},
      {"  7 ", true, 7},
      {"0x1F", true, 31},
      {"0XfF", true, 255},
      {"0xFFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"0x100000000", false, 0},
      {"", false, 0},
      {"12abc", false, 0},
      {"abc", false, 0},
      {"0x", false, 0},
      {"1.5", false, 0},
  };
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(IniTextToInteger(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// The comparison is exact, not near, so the text has to carry enough digits to rebuild the same
// double, even for 1.0 / 3.0.
TEST(IniValues, FloatsRoundTripExactlyWithAPoint) {
  for (double d : {0.1, -2.5, 1e-300, 123456789.123456789, 1.0 / 3.0, 0.0}) {
    const std::string text = IniFloatToText(d);
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    double back = 0;
    ASSERT_TRUE(IniTextToFloat(text, back)) << text;
    EXPECT_EQ(back, d) << text;
  }
  double v;
  EXPECT_FALSE(IniTextToFloat("", v));
  EXPECT_FALSE(IniTextToFloat("1,5", v));
  EXPECT_FALSE(IniTextToFloat("x", v));
}

struct DateCase {
  double value;
  const char* date;
  const char* time;
};

// The whole part counts days from 1899-12-30 and the size of the fraction is the time. So 2.75 is
// two days on at 0.75 * 24 = 18:00, and -1.25 is one day back at 06:00, not 18:00.
TEST(IniValues, DateAndTimeTextsOfKnownDays) {
  const DateCase cases[] = {
      {0.0, "1899-12-30", "00:00:00"},
      {2.75, "1900-01-01", "18:00:00"},
      {36526.5, "2000-01-01", "12:00:00"},
      {45351.0, "2024-02-29", "00:00:00"},
      {-1.25, "1899-12-29", "06:00:00"},
      // A hair below the next second is that second, not the one before.
      {36526.0 + 36000.0 / 86400.0 - 1e-9, "2000-01-01", "10:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniDateToText(c.value), c.date) << c.value;
    EXPECT_EQ(IniTimeToText(c.value), c.time) << c.value;
    double back = 0;
    ASSERT_TRUE(IniTextToDateTime(IniDateTimeToText(c.value), back)) << c.value;
    // The text holds whole seconds, so the way back may differ by up to one second, which is
    // 1/86400 of a day.
    EXPECT_NEAR(back, c.value, 1.0 / 86400.0) << c.value;
  }
}

TEST(IniValues, DateTextsThatDoNotConvert) {
  for (const char* text : {"", "2023-02-30", "2023-13-01", "01/02/2023", "2023-01-01 25:00",
                           "12:60", "2023-01-01x"}) {
    double v;
    EXPECT_FALSE(IniTextToDateTime(text, v)) << text;
  }
  // A time without a date converts to the bare fraction of day zero: 06:30 is 6.5 of 24 hours.
  double v = 0;
  ASSERT_TRUE(IniTextToDateTime("06:30", v));
  EXPECT_DOUBLE_EQ(v, 6.5 / 24.0);
}

}  // namespace
}  // namespace qv
