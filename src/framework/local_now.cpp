/*
 * Turns the system clock into local calendar time, then into a day number plus the elapsed
 * fraction of that day.
 */
#include "framework/local_now.h"

#include <time.h>

#include <cstdint>

namespace qv {

TDateTime LocalNow() {
  // Days from 1899-12-30 to 1970-01-01.
  constexpr int64_t kUnixEpochDay = 25569;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
  // 1970-01-01 at 06:00 local time gives 25569 + 21600 / 86400 = 25569.25.
  return static_cast<double>(DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                             kUnixEpochDay) +
         seconds / 86400.0;
}

}  // namespace qv
