/*
 * Runs FormatText over tables of pattern, arguments and wanted text, then over patterns that must
 * throw EConvertError, and last under a locale that writes a decimal comma. A failing row prints
 * its pattern, so one broken row does not hide the others.
 */
#include "framework/format_text.h"

#include <gtest/gtest.h>

#include <clocale>

#include "util/date_time.h"

namespace qv {
namespace {

TEST(FormatText, PatternsAndValues) {
  struct Case {
    const char* format;
    std::vector<TFormatArg> args;
    std::string want;
  };
  const Case cases[] = {
      {"plain", {}, "plain"},
      {"%d%%", {50}, "50%"},
      {"[%5d][%-5d][%.3d]", {42, 42, 7}, "[   42][42   ][007]"},
      {"%d %u %x", {-5, 4294967295u, 48879}, "-5 4294967295 BEEF"},
      {"%u", {-1}, "4294967295"},
      {"%f|%.0f|%8.3f", {3.14159, 2.5, -1.0}, "3.14|2|  -1.000"},
      {"%e", {1500.0}, "1.50000000000000E+003"},
      {"%g|%g", {0.1, 100.0}, "0.1|100"},
      {"%n|%.0n", {1234567.891, -1234.0}, "1,234,567.89|-1,234"},
      {"%s|%.2s|%6s|%-4s|", {"abc", "abc", "abc", "ab"}, "abc|ab|   abc|ab  |"},
      {"%.1s", {"\xC3\xA9t\xC3\xA9"}, "\xC3\xA9"},  // never half a character
      {"%3s|", {"\xC3\xA9"}, "  \xC3\xA9|"},
      {"%1:s %0:s", {"a", "b"}, "b a"},
      {"%*d|%.*f", {4, 7, 1, 2.26}, "   7|2.3"},
      {"%f", {3}, "3.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.want) << c.format;
}

TEST(FormatText, ValuesThatDoNotFitThePatternFail) {
  struct Case {
    const char* format;
    std::vector<TFormatArg> args;
  };
  // The rows cover a wrong argument type, too few arguments, a lone percent sign, an unknown
  // letter, an index past the list and a text given as star width. They share one error text,
  // which quotes the whole pattern.
  const Case cases[] = {{"%d", {"x"}}, {"%s", {1}}, {"%s %s", {"a"}}, {"%", {1}},
                        {"%q", {1}},   {"%5:s", {"a"}}, {"%f", {"x"}}, {"%*d", {"x", 1}}};
  for (const Case& c : cases) {
    try {
      FormatText(c.format, c.args);
      ADD_FAILURE() << c.format;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "Format '" + std::string(c.format) + "' invalid or incompatible with argument");
    }
  }
}

TEST(FormatText, RealsUseAPointUnderACommaLocale) {
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  if (!comma) GTEST_SKIP() << "no decimal-comma locale installed";
  const std::string got = FormatText("%.2f %g", {1.5, 0.25});
  // The locale belongs to the process, so it goes back to "C" before the check; tests that run
  // later would otherwise print commas.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(got, "1.50 0.25");
}

}  // namespace
}  // namespace qv
