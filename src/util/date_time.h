// The system's date-time value: days since 30 December 1899, the time of
// day as the fraction. Stored files and HL7 dates rely on this scale.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace qv {

using TDateTime = double;

// The error of text-to-value and value-encoding conversions.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raise EConvertError "Invalid argument to date encode" / "... time encode"
// for a field out of range.
TDateTime EncodeDate(int Year, int Month, int Day);
bool IsLeapYear(int Year);
// Days from 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t Year, int Month, int Day);
void CivilFromDays(int64_t Days, int& Year, int& Month, int& Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);

}  // namespace qv
