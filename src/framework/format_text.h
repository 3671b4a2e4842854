// Text formatted from a pattern and a list of values, as the log's formatted
// calls take them: "%" [index ":"] ["-"] [width] ["." precision] type, with
// the types d (integer), u (unsigned), x (hexadecimal, upper case),
// e, f, g, n, m (reals: scientific, fixed, shortest, fixed with thousands
// separators, money = n), s (text), p (pointer) and "%%". Width and precision
// may be "*", taken from the list. Reals use "." whatever the locale.
//
//   FormatText("%s = %5.2f", {"rate", 3.14159})  // "rate =  3.14"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace qv {

// One value of the list: integers of every width, reals, texts, pointers.
class TFormatArg {
 public:
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  TFormatArg(I v) : value_(static_cast<int64_t>(v)), unsigned_(std::is_unsigned_v<I>) {}
  TFormatArg(double v) : value_(v) {}
  TFormatArg(std::string_view v) : value_(std::string(v)) {}
  TFormatArg(const char* v) : value_(std::string(v ? v : "")) {}
  TFormatArg(const std::string& v) : value_(v) {}
  TFormatArg(const void* v) : value_(v) {}

  const std::variant<int64_t, double, std::string, const void*>& Value() const { return value_; }
  bool IsUnsigned() const { return unsigned_; }

 private:
  std::variant<int64_t, double, std::string, const void*> value_;
  bool unsigned_ = false;
};

// A pattern that does not fit its values raises EConvertError
// "Format '<pattern>' invalid or incompatible with argument".
std::string FormatText(std::string_view format, const std::vector<TFormatArg>& args);

}  // namespace qv
