/*
 * Builds text from a format string with percent specifiers and a list of typed arguments.
 * FormatText walks the format once, reading for each specifier an optional index, a left-align
 * sign, width, precision and type letter, then converts the argument and pads it. Floating-point
 * types go through Real. A malformed specifier, a missing argument or one of the wrong type ends
 * in EConvertError, so no partial result is returned.
 */
#include "framework/format_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "util/date_time.h"
#include "util/utf8_text.h"

namespace qv {
namespace {

[[noreturn]] void Invalid(std::string_view format) {
  throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

std::string Real(double v, char type, int precision) {
  char buf[400];
  std::to_chars_result r{};
  switch (type) {
    case 'e':
      // For this type the precision counts all significant digits, so one is taken off for the
      // digit before the point: 1500 with precision 3 becomes 1.50E+003.
      r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision < 0 ? 14 : std::max(precision - 1, 0));
      break;
    case 'g':
      r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, v)
                        : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
      break;
    default:  // f, n, m
      r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision < 0 ? 2 : precision);
  }
  // The buffer holds even the largest double, with its 309 integer digits, at two decimals; a
  // precision that overflows it falls back to std::to_string.
  if (r.ec != std::errc()) return std::to_string(v);
  std::string s(buf, r.ptr);
  if (type == 'e') {
    // Three exponent digits with a sign, upper case: 1.5E+003.
    const size_t e = s.find('e');
    // Infinity and NaN are written without an exponent and stay as they are.
    if (e != std::string::npos) {
      std::string exp = s.substr(e + 2);
      while (exp.size() < 3) exp.insert(0, "0");
      s = s.substr(0, e) + "E" + s[e + 1] + exp;
    }
  }
  if (type == 'n' || type == 'm') {
    const size_t start = s[0] == '-' ? 1 : 0;
    size_t end = s.find('.');
    if (end == std::string::npos) end = s.size();
    // Works from the point leftwards, so earlier inserts do not shift later positions: 1234567.89
    // gets a comma at 4, then at 1, giving 1,234,567.89. Starting after the sign keeps -123 from
    // becoming -,123.
    for (size_t i = end; i > start + 3; i -= 3) s.insert(i - 3, ",");
  }
  return s;
}

}  // namespace

std::string FormatText(std::string_view format, const std::vector<TFormatArg>& args) {
  std::string out;
  size_t next = 0;
  size_t i = 0;
  auto number = [&](int& n) {
    // Digits, or "*" taking an integer from the list; -1 when neither.
    n = -1;
    if (i < format.size() && format[i] == '*') {
      ++i;
      if (next >= args.size() || !std::holds_alternative<int64_t>(args[next].Value())) Invalid(format);
      n = static_cast<int>(std::get<int64_t>(args[next++].Value()));
      return;
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      n = (n < 0 ? 0 : n) * 10 + (format[i++] - '0');
      // Stops long digit runs before n can overflow.
      if (n > 100000) Invalid(format);
    }
  };
  while (i < format.size()) {
    const char c = format[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i < format.size() && format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    int width = -1, precision = -1;
    bool left = false;
    // These digits may be an index or a width; only a following colon tells. In "%1:-8s" the 1
    // becomes the index, width goes back to -1, and the 8 is read after the minus sign.
    number(width);
    if (i < format.size() && format[i] == ':') {  // an index, then the rest
      ++i;
      if (width < 0 || static_cast<size_t>(width) >= args.size()) Invalid(format);
      // The index moves the list position for good: after "%1:s" a plain "%s" takes argument 2.
      next = static_cast<size_t>(width);
      width = -1;
    }
    if (i < format.size() && format[i] == '-') {
      left = true;
      ++i;
    }
    if (width < 0) number(width);
    if (i < format.size() && format[i] == '.') {
      ++i;
      number(precision);
    }
    if (i >= format.size() || next >= args.size()) Invalid(format);
    // Setting this bit lowers ASCII letters, so "%D" works like "%d".
    const char type = static_cast<char>(format[i] | 0x20);
    ++i;
    const TFormatArg& arg = args[next++];
    const auto& v = arg.Value();
    std::string piece;
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        if (!std::holds_alternative<int64_t>(v)) Invalid(format);
        const int64_t n = std::get<int64_t>(v);
        const bool negative = type == 'd' && !arg.IsUnsigned() && n < 0;
        // Negating as unsigned also covers the smallest int64_t, whose magnitude does not fit the
        // signed type.
        uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
        // A negative signed value is cut to its low 32 bits, so -1 prints as 4294967295; with x it
        // keeps all 64 bits.
        if (type == 'u' && !arg.IsUnsigned() && n < 0) magnitude = static_cast<uint32_t>(n);
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, magnitude, type == 'x' ? 16 : 10);
        piece.assign(buf, r.ptr);
        if (type == 'x')
          for (char& ch : piece) ch = static_cast<char>(ch >= 'a' ? ch - 32 : ch);
        // Zeros go in before the sign is added, so "%.3d" turns -5 into -005.
        if (precision > 0 && piece.size() < static_cast<size_t>(precision))
          piece.insert(0, static_cast<size_t>(precision) - piece.size(), '0');
        if (negative) piece.insert(0, "-");
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        double d;
        if (std::holds_alternative<double>(v)) d = std::get<double>(v);
        else if (std::holds_alternative<int64_t>(v)) d = static_cast<double>(std::get<int64_t>(v));
        else Invalid(format);
        piece = Real(d, type, precision);
        break;
      }
      case 's':
        if (!std::holds_alternative<std::string>(v)) Invalid(format);
        piece = std::get<std::string>(v);
        if (precision >= 0) {  // at most that many characters, never half of one
          size_t at = 0;
          for (int k = 0; k < precision && at < piece.size(); ++k) at += CharLengthAt(piece, at);
          piece.resize(std::min(at, piece.size()));
        }
        break;
      case 'p': {
        if (!std::holds_alternative<const void*>(v)) Invalid(format);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%016llX",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(std::get<const void*>(v))));
        piece = buf;
        break;
      }
      default:
        Invalid(format);
    }
    // Width counts characters rather than bytes, so UTF-8 text lines up. A piece longer than the
    // width is kept whole.
    const size_t length = CharCount(piece);
    if (width > 0 && length < static_cast<size_t>(width)) {
      const std::string pad(static_cast<size_t>(width) - length, ' ');
      piece = left ? piece + pad : pad + piece;
    }
    out += piece;
  }
  return out;
}

}  // namespace qv
