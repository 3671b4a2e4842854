/*
 * Converts a table of texts from UTF-8 to QString, back, and through both in turn, so other
 * scripts and an embedded NUL must survive.
 */
#include "platform/ui/qt_text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(QtText, Utf8RoundTripsUnchanged) {
  struct Case {
    std::string utf8;
    QString qt;
  } cases[] = {
      {"", QString()},
      {"Blood pressure", QStringLiteral("Blood pressure")},
      {"Температура", QStringLiteral("Температура")},
      {"体温", QStringLiteral("体温")},
      {"ضغط الدم", QStringLiteral("ضغط الدم")},
      {"\xF0\x9F\xA9\xBA", QStringLiteral("\U0001FA7A")},  // outside the 16-bit plane
      {std::string("a\0b", 3), QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
  };
  for (auto& c : cases) {
    // QString compares null and empty as equal, so the first row accepts either.
    EXPECT_EQ(ToQString(c.utf8), c.qt) << c.utf8;
    EXPECT_EQ(FromQString(c.qt), c.utf8) << c.utf8;
    EXPECT_EQ(FromQString(ToQString(c.utf8)), c.utf8) << c.utf8;
  }
}

}  // namespace
}  // namespace qv
