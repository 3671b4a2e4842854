// Small text helpers and the one place the HL7 routines raise their errors.
// Internal to the HL7 core's plain routines.
#pragma once

#include "util/exception_factory.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

// Date and time conversion errors of the HL7 routines.
[[noreturn]] inline void RaiseHL7DateTimeConversion(const std::string& message) {
  ExceptionFactory().RaiseError<EHL7DateTimeConversion>(nullptr, message);
}

// A missing argument or a broken precondition.
[[noreturn]] inline void RaiseAssertionFailure() { throw EAssertionFailed("Assertion failure"); }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline char AsciiUpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Up to count characters from the 1-based position; empty past the end.
inline std::string_view Copy(std::string_view s, size_t pos, size_t count) {
  if (pos < 1 || pos > s.size()) return {};
  return s.substr(pos - 1, count);
}

// A decimal integer with an optional sign; false for anything else.
inline bool TryStrToInt(std::string_view s, int& value) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  value = static_cast<int>(v);
  return true;
}

// The value of a run of digits already known to be digits.
inline int DigitsValue(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

}  // namespace qv

namespace qv {

// Names compared without regard to case, in the locale's order.
int CompareTextLocale(std::string_view a, std::string_view b);

}  // namespace qv
