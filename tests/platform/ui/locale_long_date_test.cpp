#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "platform/locale_dates.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

// Loading the Qt platform layer gives the libraries below it Qt's long date
// of the user's locale.
TEST(LocaleLongDate, IsTheLongFormatOfTheUsersLocale) {
  EXPECT_EQ(LocaleLongDate(2008, 1, 4), FromQString(QLocale::system().toString(QDate(2008, 1, 4), QLocale::LongFormat)));
  EXPECT_NE(LocaleLongDate(2008, 1, 4).find("2008"), std::string::npos);
  EXPECT_EQ(LocaleLongDate(2008, 2, 30), "");
}

}  // namespace
}  // namespace qv
