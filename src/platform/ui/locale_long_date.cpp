// The long date of the user's locale, as Qt knows it, for the libraries
// below the widgets.
#include <QDate>
#include <QLocale>

#include "platform/locale_dates.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

const bool installed = [] {
  SetLongDateFormatter([](int year, int month, int day) -> std::string {
    const QDate date(year, month, day);
    if (!date.isValid()) return {};
    return FromQString(QLocale::system().toString(date, QLocale::LongFormat));
  });
  return true;
}();

}  // namespace
}  // namespace qv
