#include "util/date_time.h"

namespace qv {

namespace {
bool IsLeapYear(int Y) { return (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0; }

// Days from 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(int Y, int M, int D) {
  Y -= M <= 2;
  const long Era = (Y >= 0 ? Y : Y - 399) / 400;
  const long Yoe = Y - Era * 400;
  const long Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const long Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  return Era * 146097 + Doe - 719468;
}
}  // namespace

TDateTime EncodeDate(int Year, int Month, int Day) {
  static const int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
      Day > MonthDays[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0))
    throw EConvertError("Invalid argument to date encode");
  // 1899-12-30 is 25569 days before 1970-01-01.
  return static_cast<TDateTime>(DaysFromCivil(Year, Month, Day) + 25569);
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
  if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
    throw EConvertError("Invalid argument to time encode");
  return (((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / 86400000.0;
}

}  // namespace qv
