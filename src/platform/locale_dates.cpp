/*
 * Holds one process-wide date formatter behind a mutex.
 */
#include "platform/locale_dates.h"

#include <mutex>

namespace qv {

namespace {
std::mutex g_lock;
TLongDateFormatter& Formatter() {
  static TLongDateFormatter formatter;
  return formatter;
}
}  // namespace

void SetLongDateFormatter(TLongDateFormatter formatter) {
  std::lock_guard<std::mutex> g(g_lock);
  Formatter() = std::move(formatter);
}

std::string LocaleLongDate(int year, int month, int day) {
  TLongDateFormatter formatter;
  {
    std::lock_guard<std::mutex> g(g_lock);
    // Copied under the lock and called outside it, so a formatter may itself install another
    // without deadlock.
    formatter = Formatter();
  }
  return formatter ? formatter(year, month, day) : std::string();
}

}  // namespace qv
