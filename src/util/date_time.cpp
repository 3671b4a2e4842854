/*
 * Converts between calendar fields and day counts, and encodes dates and times of day as
 * TDateTime. EncodeDate checks the fields and shifts DaysFromCivil's result to the 1899 scale.
 */
#include "util/date_time.h"

namespace qv {

bool IsLeapYear(int Y) { return (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0; }

int64_t DaysFromCivil(int64_t Y, int M, int D) {
  // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969, day
  // 306, and the final sum is 0.
  Y -= M <= 2;
  const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const int64_t Yoe = Y - Era * 400;
  const int64_t Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const int64_t Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  return Era * 146097 + Doe - 719468;
}

void CivilFromDays(int64_t Z, int& Year, int& Month, int& Day) {
  Z += 719468;
  // Division truncates toward zero, so negative values are shifted first to round down.
  const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const int64_t Doe = Z - Era * 146097;
  const int64_t Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
  const int64_t Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
  const int64_t Mp = (5 * Doy + 2) / 153;
  Day = static_cast<int>(Doy - (153 * Mp + 2) / 5 + 1);
  Month = static_cast<int>(Mp < 10 ? Mp + 3 : Mp - 9);
  Year = static_cast<int>(Yoe + Era * 400 + (Month <= 2));
}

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
  // Noon is 43200000 ms, giving 0.5; the largest valid time stays below 1.
  return (((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / 86400000.0;
}

}  // namespace qv
