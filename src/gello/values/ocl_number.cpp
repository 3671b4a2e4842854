/*
 * Implements the GELLO Real and Integer values, the checked arithmetic beneath them and the
 * conversions between numbers and text. An Integer keeps its value in the same double as a Real,
 * so it can stand where a Real is expected, and Integer operations fall back to the Real ones when
 * the other operand is not an Integer. The generic operators choose a routine by the kind of
 * operand; that routine computes in long double, checks the outcome and returns a new object,
 * leaving its operands unchanged. Startup must declare Integer, then Real, then Integer in full,
 * because the two types refer to each other.
 */
#include "gello/values/ocl_number.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_physical_quantity.h"
#include "gello/values/ocl_string.h"
#include "platform/class_registry.h"
#include "util/utf8_text.h"

namespace qv {

namespace {

constexpr int64_t MaxGelloInteger = 9007199254740991;  // 2^53 - 1
// Held as a power of two because it is exact in floating point, whereas the largest int64, one
// less, is not exact in a double.
constexpr long double Two63 = 9223372036854775808.0L;

IGelloGlobals* Globals() { return GelloGlobalsHeld(); }

// Turns a raw result into a value or an exception. Finite operands may not produce NaN or
// infinity, but operands that were already NaN or infinite pass their result through. 1e308 times
// 10 raises EOverflow, while infinity times 10 stays infinite.
double Finish(long double r, bool operandsFinite) {
  if (std::isnan(r)) {
    if (operandsFinite) throw EInvalidOp();
    return static_cast<double>(r);
  }
  // The overflow test follows the narrowing, because a long double may hold 1e309 where a double
  // cannot. A result too small for a double quietly becomes zero.
  const double d = static_cast<double>(r);
  if (std::isinf(d) && operandsFinite) throw EOverflow();
  return d;
}

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Trunc of a double to 64 bits; beyond them the platform's invalid operation.
int64_t TruncToInt64(double v) {
  // The range test must come before the cast, which is undefined for values that do not fit. Using
  // >= on the magnitude also rejects -2^63, so results can be negated or divided by -1 without
  // overflow.
  if (!std::isfinite(v) || std::fabs(static_cast<long double>(v)) >= Two63) throw EInvalidOp();
  return static_cast<int64_t>(v);
}

// The decimal digits of a non-negative finite value with 18 significant
// digits: value = 0.d1d2... x 10^exponent; no digits for zero.
void DecimalDigits(double v, std::string& digits, int& exponent) {
  digits.clear();
  exponent = 0;
  if (v == 0) return;
  char buf[64];
  // One digit before the point and 17 after make the 18. For 0.125 the text is
  // 1.25000000000000000e-01.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
  std::string s(buf, res.ptr);
  const size_t e = s.find('e');
  const int exp10 = std::stoi(s.substr(e + 1));
  for (size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
  // The scientific form has one digit before the point, while this form has none, so the exponent
  // is one higher: 0.125 has exp10 -1 and exponent 0.
  exponent = exp10 + 1;
}

// Writes a finite value with a fixed number of decimals, working on digit text so that halves
// round away from zero. For 0.125 with precision 2 the digits are 125..., keep is 2, kept is "12"
// and the next digit 5 lifts it to "13"; padding gives "013", hence "0.13".
std::string FixedText(double v, int precision, char separator) {
  const bool negative = std::signbit(v) && v != 0;
  std::string digits;
  int exponent = 0;
  DecimalDigits(std::fabs(v), digits, exponent);
  // Digits of the number scaled by 10^precision, cut and rounded half up.
  const int keep = exponent + precision;  // digits before the cut
  std::string kept;
  if (keep > 0) {
    // Keep can exceed the 18 digits available, for instance 15 integer digits with precision 18,
    // so the copy is limited and the rest filled with zeros.
    kept = digits.substr(0, static_cast<size_t>(std::min<int>(keep, static_cast<int>(digits.size()))));
    kept.append(static_cast<size_t>(keep - static_cast<int>(kept.size())), '0');
  }
  // With keep at 0 the first digit still decides: 0.5 at precision 0 becomes 1. With keep below 0
  // the value is under a tenth of the last place and cannot round up.
  const bool roundUp = keep >= 0 && static_cast<size_t>(keep) < digits.size() && digits[static_cast<size_t>(keep)] >= '5';
  if (roundUp) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    // The carry ran through every digit, so one is added in front: 9.96 at precision 1 goes from
    // "99" to "00" to "100", printed as 10.0.
    if (i < 0) kept.insert(kept.begin(), '1');
    else ++kept[static_cast<size_t>(i)];
  }
  // Guarantees at least one digit before the separator, and makes the two substr calls below valid
  // when kept is short or empty.
  if (static_cast<int>(kept.size()) < precision + 1)
    kept.insert(kept.begin(), static_cast<size_t>(precision + 1 - static_cast<int>(kept.size())), '0');
  std::string intPart = kept.substr(0, kept.size() - static_cast<size_t>(precision));
  std::string fracPart = kept.substr(kept.size() - static_cast<size_t>(precision));
  // Drops the sign when rounding leaves nothing but zeros, so -0.004 at precision 1 prints as 0.0.
  const bool allZero = kept.find_first_not_of('0') == std::string::npos;
  std::string out = (negative && !allZero) ? "-" : "";
  out += intPart;
  if (precision > 0) out += separator + fracPart;
  return out;
}

Ref<IOCLString> NewString(const std::string& s) { return NewOCLString(s); }

// ---- GELLO method callbacks ----
Ref<IOCLAny> RealFormat(const Ref<IOCLAny>& self, const Ref<IGelloList>& args) {
  // The argument positions follow the parameter order given in TOCLReal::RegisterType: width, then
  // precision.
  return GelloCast<IOCLReal>(self)->Format(GelloCast<IOCLInteger>(args->GetItem(0)),
                                           GelloCast<IOCLInteger>(args->GetItem(1)));
}
Ref<IOCLAny> RealRound(const Ref<IOCLAny>& self, const Ref<IGelloList>&) { return GelloCast<IOCLReal>(self)->Round(); }
// Also registered for Integer; it works there because an Integer can be cast to IOCLReal.
Ref<IOCLAny> RealPower(const Ref<IOCLAny>& self, const Ref<IGelloList>& args) {
  return GelloCast<IOCLReal>(self)->Power(GelloCast<IOCLReal>(args->GetItem(0)));
}
Ref<IOCLAny> IntegerToChr(const Ref<IOCLAny>& self, const Ref<IGelloList>&) {
  return GelloCast<IOCLInteger>(self)->ToChr();
}

// A first declaration without base or methods. Real's format and round need an Integer type to
// name, while the full Integer needs Real as its base, so this step breaks the circle.
const TGelloStartupStep integerDeclare(3, [](const Ref<IGelloRegistry>& r) {
  GelloIntegerType = r->RegisterType("Integer", gkPlain, nullptr, &TOCLInteger::Class(), IOCLInteger::IID);
});
const TGelloStartupStep realStep(4, [](const Ref<IGelloRegistry>& r) { GelloRealType = TOCLReal::RegisterType(r); });
// Registers Integer again, now with Real as its base, and replaces the global with the result.
const TGelloStartupStep integerStep(5, [](const Ref<IGelloRegistry>& r) {
  GelloIntegerType = TOCLInteger::RegisterType(r);
});
const TGelloInterfaceRegistration<IOCLReal> realInterface;
const TGelloInterfaceRegistration<IOCLInteger> integerInterface;
const TClassRegistration<TOCLReal> realClass("TOCLReal");
const TClassRegistration<TOCLInteger> integerClass("TOCLInteger");

}  // namespace

double CheckedAdd(double a, double b) { return Finish(static_cast<long double>(a) + b, Finite(a, b)); }
double CheckedSubtract(double a, double b) { return Finish(static_cast<long double>(a) - b, Finite(a, b)); }
double CheckedMultiply(double a, double b) { return Finish(static_cast<long double>(a) * b, Finite(a, b)); }
// Division by zero is settled before dividing: 0/0 raises EInvalidOp and 5/0 raises EZeroDivide,
// as does infinity over zero. NaN over zero skips both and comes back as NaN.
double CheckedDivide(double a, double b) {
  if (b == 0 && !std::isnan(a)) {
    if (a == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  return Finish(static_cast<long double>(a) / b, Finite(a, b));
}
// NaN fails the comparison and is returned as NaN; negative infinity raises like any other
// negative value.
double CheckedSqrt(double a) {
  if (a < 0) throw EInvalidOp();
  return std::sqrt(a);
}

// Reads the C locale at each call, so a later setlocale takes effect. Falls back to a point when
// the locale names no separator.
char LocaleDecimalSeparator() {
  const lconv* lc = std::localeconv();
  return (lc && lc->decimal_point && lc->decimal_point[0]) ? lc->decimal_point[0] : '.';
}

// Writes at most 15 significant digits, so the text need not read back to the identical double:
// 0.1 + 0.2 gives 0.3. The words for NaN and infinity are not accepted by GelloTextToFloat.
std::string GelloFloatToText(double value, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Catches negative zero too, which would otherwise print a minus sign.
  if (value == 0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, res.ptr);
  const size_t e = s.find('e');
  if (e != std::string::npos) {
    std::string exp = s.substr(e + 1);
    const bool negative = exp[0] == '-';
    if (exp[0] == '-' || exp[0] == '+') exp.erase(0, 1);
    // Strips leading zeros from the exponent but keeps its last digit, so 1e-05 becomes 1E-5 and
    // 1e+20 becomes 1E20.
    exp.erase(0, std::min(exp.find_first_not_of('0'), exp.size() - 1));
    s = s.substr(0, e) + "E" + (negative ? "-" : "") + exp;
  }
  if (separator != '.') {
    const size_t p = s.find('.');
    if (p != std::string::npos) s[p] = separator;
  }
  return s;
}

// Rebuilds the text in the form from_chars accepts, then parses that copy. A leading plus is
// dropped because from_chars rejects it, and point, comma or the locale's separator all become a
// point, so the outcome does not depend on the locale's parsing.
double GelloTextToFloat(const std::string& text) {
  auto fail = [&]() -> double { throw EConvertError("'" + text + "' is not a valid floating point value"); };
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  const char locale = LocaleDecimalSeparator();
  std::string s;
  size_t i = b;
  if (i < e && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') s += '-';
    ++i;
  }
  int digits = 0;
  bool mark = false;
  // Only one separator is taken, so there is no support for digit grouping: "1,5" is 1.5, but
  // "1,234.5" stops at the point and fails below.
  for (; i < e; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      s += c;
      ++digits;
    } else if ((c == '.' || c == ',' || c == locale) && !mark) {
      s += '.';
      mark = true;
    } else {
      break;
    }
  }
  // At least one digit is needed on either side of the separator: "5." and ".5" pass, a lone "."
  // or "-" does not.
  if (digits == 0) return fail();
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    s += 'e';
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) s += text[i++];
    int expDigits = 0;
    for (; i < e && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits) s += text[i];
    if (expDigits == 0) return fail();
  }
  // Anything left over makes the whole text invalid, including inner spaces and a second
  // separator.
  if (i != e) return fail();
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // Also covers values out of range, so "1e999" raises EConvertError rather than giving infinity.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return fail();
  return v;
}

// Accepts leading spaces, a sign, and hexadecimal after "$" or "0x": "$FF" is 255 and "-0x10" is
// -16. Trailing spaces are not accepted.
int64_t GelloTextToInt64(const std::string& text) {
  auto fail = [&]() -> int64_t { throw EConvertError("'" + text + "' is not a valid integer value"); };
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Rejects an empty text as well as a bare sign or prefix such as "0x".
  if (i >= text.size()) return fail();
  uint64_t v = 0;
  // Parsing as unsigned refuses a second minus sign, so "--5" fails, and leaves room for the
  // magnitude of the smallest int64.
  auto res = std::from_chars(text.data() + i, text.data() + text.size(), v, base);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return fail();
  if (negative) {
    // The negative side reaches one further than the positive, to 9223372036854775808. Negating in
    // unsigned arithmetic avoids signed overflow at that value.
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) return fail();
    return static_cast<int64_t>(0 - v);
  }
  if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return fail();
  return static_cast<int64_t>(v);
}

Ref<IOCLReal> NewOCLReal(double value) { return Ref<IOCLReal>(new TOCLReal(value)); }
// Raises for values beyond 2^53 - 1 in either direction, through SetInt64Value.
Ref<IOCLInteger> NewOCLInteger(int64_t value) { return TOCLInteger::FromInt64(value); }

// ---- TOCLReal ----

const IGelloValueClass& TOCLReal::Class() {
  static const TGelloValueClassOf<TOCLReal> cls("TOCLReal");
  return cls;
}

Ref<IGelloType> TOCLReal::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Real", gkPlain, GelloAnyType, &Class(), IOCLReal::IID);
  t->SetNumeric(1);
  // The parameter types are read from the globals during this call, so the Integer declaration of
  // step 3 must already have run.
  t->AddMethod("format", {"width", "precision"}, {GelloIntegerType, GelloIntegerType}, GelloStringType, RealFormat);
  t->AddMethod("round", {}, {}, GelloIntegerType, RealRound);
  t->AddMethod("power", {"exponent"}, {t}, t, RealPower);
  return t;
}

int32_t TOCLReal::GetHashCode() {
  uint64_t bits = 0;
  // Copies the bit pattern, which avoids reading a double through an integer pointer. The two
  // halves are then combined by xor.
  std::memcpy(&bits, &value_, sizeof bits);
  return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

void TOCLReal::WriteJSON(TJSONEncoder& encoder, const std::string& name) { encoder.WriteFloat(name, value_); }

// NaN on either side is neither less nor equal and so yields 1. The other operand has to be a
// number.
int32_t TOCLReal::Compare(const Ref<IOCLAny>& other) {
  const double o = GelloCastHeld<IOCLReal>(other)->GetValue();
  return value_ < o ? -1 : (value_ == o ? 0 : 1);
}

Ref<IOCLBoolean> TOCLReal::Equals(const Ref<IOCLAny>& other) {
  auto r = GelloKindCast<IOCLReal>(other.get());
  return Globals()->BooleanOf(r && r->GetValue() == value_);
}

// Not the plain negation of Equals: for an operand that is not a number both return False.
Ref<IOCLBoolean> TOCLReal::NotEquals(const Ref<IOCLAny>& other) {
  auto r = GelloKindCast<IOCLReal>(other.get());
  return Globals()->BooleanOf(r && r->GetValue() != value_);
}

// The Integer test comes first because an Integer also answers as a Real and would otherwise never
// reach its own routine. Either way the result is a Real.
Ref<IOCLAny> TOCLReal::GenericAdd(const Ref<IOCLAny>& other) {
  if (auto i = GelloKindCast<IOCLInteger>(other.get())) return AddInteger(i);
  return AddReal(GelloCast<IOCLReal>(other));
}
Ref<IOCLAny> TOCLReal::GenericSubtract(const Ref<IOCLAny>& other) {
  if (auto i = GelloKindCast<IOCLInteger>(other.get())) return SubtractInteger(i);
  return SubtractReal(GelloCast<IOCLReal>(other));
}
Ref<IOCLAny> TOCLReal::GenericDivide(const Ref<IOCLAny>& other) {
  if (auto i = GelloKindCast<IOCLInteger>(other.get())) return DivideInteger(i);
  return DivideReal(GelloCast<IOCLReal>(other));
}
Ref<IOCLAny> TOCLReal::GenericMultiply(const Ref<IOCLAny>& other) {
  if (auto i = GelloKindCast<IOCLInteger>(other.get())) return MultiplyInteger(i);
  if (auto r = GelloKindCast<IOCLReal>(other.get())) return MultiplyReal(r);
  // A number times a quantity scales the quantity (3 * 2 mg is 6 mg).
  if (auto q = GelloKindCast<IOCLPhysicalQuantity>(other.get()))
    return Ref<IOCLAny>(q->MultiplyByReal(Ref<IOCLReal>(this)).get());
  return MultiplyReal(GelloCast<IOCLReal>(other));
}
Ref<IOCLAny> TOCLReal::GenericNegate() { return Negate(); }
Ref<IOCLAny> TOCLReal::GenericSqrt() { return Sqrt(); }

// A non-number operand is left to the base class. With NaN on either side, each of the four
// ordering tests is False.
Ref<IOCLBoolean> TOCLReal::GreaterThan(const Ref<IOCLAny>& other) {
  if (auto r = GelloKindCast<IOCLReal>(other.get())) return Globals()->BooleanOf(value_ > r->GetValue());
  return TOCLAny::GreaterThan(other);
}
Ref<IOCLBoolean> TOCLReal::GreaterOrEqual(const Ref<IOCLAny>& other) {
  if (auto r = GelloKindCast<IOCLReal>(other.get())) return Globals()->BooleanOf(value_ >= r->GetValue());
  return TOCLAny::GreaterOrEqual(other);
}
Ref<IOCLBoolean> TOCLReal::LessThan(const Ref<IOCLAny>& other) {
  if (auto r = GelloKindCast<IOCLReal>(other.get())) return Globals()->BooleanOf(value_ < r->GetValue());
  return TOCLAny::LessThan(other);
}
Ref<IOCLBoolean> TOCLReal::LessOrEqual(const Ref<IOCLAny>& other) {
  if (auto r = GelloKindCast<IOCLReal>(other.get())) return Globals()->BooleanOf(value_ <= r->GetValue());
  return TOCLAny::LessOrEqual(other);
}

Ref<IOCLReal> TOCLReal::DivideInteger(const Ref<IOCLInteger>& other) {
  return NewOCLReal(CheckedDivide(value_, GelloCastHeld<IOCLInteger>(other)->GetValue()));
}
Ref<IOCLReal> TOCLReal::DivideReal(const Ref<IOCLReal>& other) {
  return NewOCLReal(CheckedDivide(value_, GelloCastHeld<IOCLReal>(other)->GetValue()));
}
Ref<IOCLReal> TOCLReal::SubtractInteger(const Ref<IOCLInteger>& other) {
  return NewOCLReal(CheckedSubtract(value_, static_cast<double>(GelloCastHeld<IOCLInteger>(other)->GetInt64Value())));
}
Ref<IOCLReal> TOCLReal::SubtractReal(const Ref<IOCLReal>& other) {
  return NewOCLReal(CheckedSubtract(value_, GelloCastHeld<IOCLReal>(other)->GetValue()));
}
// Subtracting from zero means that negating 0 gives plain 0, not negative zero.
Ref<IOCLReal> TOCLReal::Negate() { return NewOCLReal(CheckedSubtract(0, value_)); }
Ref<IOCLReal> TOCLReal::MultiplyInteger(const Ref<IOCLInteger>& other) {
  return NewOCLReal(CheckedMultiply(static_cast<double>(GelloCastHeld<IOCLInteger>(other)->GetInt64Value()), value_));
}
Ref<IOCLReal> TOCLReal::MultiplyReal(const Ref<IOCLReal>& other) {
  return NewOCLReal(CheckedMultiply(value_, GelloCastHeld<IOCLReal>(other)->GetValue()));
}
Ref<IOCLReal> TOCLReal::AddInteger(const Ref<IOCLInteger>& other) {
  return NewOCLReal(CheckedAdd(static_cast<double>(GelloCastHeld<IOCLInteger>(other)->GetInt64Value()), value_));
}
Ref<IOCLReal> TOCLReal::AddReal(const Ref<IOCLReal>& other) {
  return NewOCLReal(CheckedAdd(value_, GelloCastHeld<IOCLReal>(other)->GetValue()));
}
Ref<IOCLReal> TOCLReal::Sqrt() { return NewOCLReal(CheckedSqrt(value_)); }

// Whole exponents are computed by repeated squaring, others through logarithms. The early returns
// fix the edge cases: anything to the power 0 is 1, even NaN, and 0 to a positive power is 0.
Ref<IOCLReal> TOCLReal::Power(const Ref<IOCLReal>& exponent) {
  const double b = value_;
  const double x = GelloCastHeld<IOCLReal>(exponent)->GetValue();
  if (x == 0) return NewOCLReal(1);
  if (b == 0 && x > 0) return NewOCLReal(0);
  // Whole exponents take this branch so that negative bases work. A whole exponent beyond 32 bits
  // falls through to the logarithm, where a negative base raises.
  if (x == std::trunc(x) && std::fabs(x) <= 2147483647.0) {
    uint64_t n = static_cast<uint64_t>(std::fabs(x));
    long double result = 1, base = b;
    // Each set bit of n multiplies in the matching square. For 2 to the 10th, bits 1 and 3 are
    // set, giving 4 * 256 = 1024.
    while (n) {
      if (n & 1) result *= base;
      base *= base;
      n >>= 1;
    }
    // A negative exponent takes the reciprocal of the positive power. That power is checked first,
    // so 10 to the -400 raises EOverflow instead of giving 0, and 0 to the -1 raises EZeroDivide.
    if (x < 0) return NewOCLReal(CheckedDivide(1, Finish(result, std::isfinite(b))));
    return NewOCLReal(Finish(result, std::isfinite(b)));
  }
  if (b < 0 || std::isnan(b) || std::isnan(x)) throw EInvalidOp();
  if (b == 0) throw EZeroDivide();  // ln 0
  // Passing true treats the operands as finite, so an infinite outcome raises: 2 to the power of
  // infinity is EOverflow, not infinity.
  return NewOCLReal(Finish(std::exp(static_cast<long double>(x) * std::log(static_cast<long double>(b))), true));
}

Ref<IOCLInteger> TOCLReal::Round() {
  const double r = std::nearbyint(value_);  // ties to even
  if (!std::isfinite(r) || std::fabs(static_cast<long double>(r)) >= Two63) throw EInvalidOp();
  // The comparison replaces negative zero, which -0.4 rounds to, with plain zero. The value is
  // stored directly, so the narrower limit of SetInt64Value is not applied here.
  return Ref<IOCLInteger>(new TOCLInteger(r == 0 ? 0.0 : r));
}

// Returns text padded on the left to the width. 0.125 with width 8 and precision 2 gives four
// spaces and "0.13".
Ref<IOCLString> TOCLReal::Format(const Ref<IOCLInteger>& width, const Ref<IOCLInteger>& precision) {
  const int32_t w = GelloCastHeld<IOCLInteger>(width)->GetIntegerValue();
  int32_t p = GelloCastHeld<IOCLInteger>(precision)->GetIntegerValue();
  if (p > 18) p = 18;
  if (p < 0) p = 0;  // a negative precision writes no fraction
  const char sep = LocaleDecimalSeparator();
  std::string text;
  // Very large and non-finite values ignore the precision and use the general form, so 1e15 prints
  // as 1E15. This also bounds the digits FixedText has to handle.
  if (!std::isfinite(value_) || std::fabs(value_) >= 1e15) text = GelloFloatToText(value_, sep);
  else text = FixedText(value_, p, sep);
  // Longer text is never cut, and a zero or negative width adds nothing.
  if (static_cast<int32_t>(text.size()) < w) text.insert(0, static_cast<size_t>(w) - text.size(), ' ');
  return NewString(text);
}

// ---- TOCLInteger ----

const IGelloValueClass& TOCLInteger::Class() {
  static const TGelloValueClassOf<TOCLInteger> cls("TOCLInteger");
  return cls;
}

// Goes through SetInt64Value so that the range check applies.
Ref<IOCLInteger> TOCLInteger::FromInt64(int64_t value) {
  Ref<IOCLInteger> i(new TOCLInteger());
  i->SetInt64Value(value);
  return i;
}

Ref<IGelloType> TOCLInteger::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Integer", gkPlain, GelloRealType, &Class(), IOCLInteger::IID);
  t->SetNumeric(1);
  t->AddMethod("to_chr", {}, {}, GelloStringType, IntegerToChr);
  // The exponent and result are Reals, so an Integer base can be raised to a negative or
  // fractional power.
  t->AddMethod("power", {"exponent"}, {GelloRealType}, GelloRealType, RealPower);
  return t;
}

int32_t TOCLInteger::GetHashCode() {
  const int64_t v = GetInt64Value();
  // Small values are their own hash. -2147483648 falls outside this test and is folded like the
  // larger ones; 4294967296 folds to 1.
  if (v >= -2147483647 && v <= 2147483647) return static_cast<int32_t>(v);
  // Beyond 32 bits the two halves are folded, so collections can hold it.
  const auto u = static_cast<uint64_t>(v);
  return static_cast<int32_t>(static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32));
}

void TOCLInteger::WriteJSON(TJSONEncoder& encoder, const std::string& name) {
  encoder.WriteInteger(name, GetInt64Value());
}

int32_t TOCLInteger::GetIntegerValue() {
  const int64_t v = GetInt64Value();
  // The accepted range is symmetric, so -2147483648 raises although an int32_t could hold it.
  if (v < -2147483647 || v > 2147483647) throw EGelloException("integer 32 bits overflow");
  return static_cast<int32_t>(v);
}

int64_t TOCLInteger::GetInt64Value() { return TruncToInt64(value_); }

void TOCLInteger::SetInt64Value(int64_t value) {
  // Up to 2^53 - 1 in magnitude each integer has an exact double; beyond that neighbouring
  // integers start to share one, and the cast below could change the value.
  if (value < -MaxGelloInteger || value > MaxGelloInteger) throw EGelloException("Integer value too large");
  value_ = static_cast<double>(value);
}

namespace {
// The two numbers combined in extended precision, truncated to 64 bits.
Ref<IOCLInteger> IntegerResult(long double r) {
  // Two limits apply in turn: results of 2^63 or more raise EInvalidOp here, while smaller ones
  // beyond 2^53 - 1 raise in FromInt64. So 9007199254740991 + 1 ends in "Integer value too large".
  if (std::isnan(r) || std::fabs(r) >= Two63) throw EInvalidOp();
  return TOCLInteger::FromInt64(static_cast<int64_t>(r));
}
}  // namespace

Ref<IOCLInteger> TOCLInteger::Add(const Ref<IOCLInteger>& other) {
  return IntegerResult(static_cast<long double>(value_) + GelloCastHeld<IOCLInteger>(other)->GetValue());
}
Ref<IOCLInteger> TOCLInteger::Subtract(const Ref<IOCLInteger>& other) {
  return IntegerResult(static_cast<long double>(value_) - GelloCastHeld<IOCLInteger>(other)->GetValue());
}
Ref<IOCLInteger> TOCLInteger::Multiply(const Ref<IOCLInteger>& other) {
  return IntegerResult(static_cast<long double>(value_) * GelloCastHeld<IOCLInteger>(other)->GetValue());
}
Ref<IOCLInteger> TOCLInteger::NegateInteger() { return IntegerResult(0.0L - value_); }

Ref<IOCLInteger> TOCLInteger::IntDiv(const Ref<IOCLInteger>& other) {
  const int64_t d = GelloCastHeld<IOCLInteger>(other)->GetInt64Value();
  if (d == 0) throw EDivByZero();
  // Truncates toward zero: -7 divided by 2 gives -3.
  return FromInt64(GetInt64Value() / d);
}

Ref<IOCLInteger> TOCLInteger::IntMod(const Ref<IOCLInteger>& other) {
  const int64_t d = GelloCastHeld<IOCLInteger>(other)->GetInt64Value();
  if (d == 0) throw EDivByZero();
  // The remainder takes the sign of the dividend, so -7 modulo 2 is -1 and quotient * divisor +
  // remainder restores the dividend.
  return FromInt64(GetInt64Value() % d);
}

// Integer with Integer stays Integer; with a Real operand the base class takes over and the result
// is a Real.
Ref<IOCLAny> TOCLInteger::GenericAdd(const Ref<IOCLAny>& other) {
  if (auto i = GelloKindCast<IOCLInteger>(other.get())) return Add(i);
  return TOCLReal::GenericAdd(other);
}
Ref<IOCLAny> TOCLInteger::GenericSubtract(const Ref<IOCLAny>& other) {
  if (auto i = GelloKindCast<IOCLInteger>(other.get())) return Subtract(i);
  return TOCLReal::GenericSubtract(other);
}
Ref<IOCLAny> TOCLInteger::GenericMultiply(const Ref<IOCLAny>& other) {
  if (auto i = GelloKindCast<IOCLInteger>(other.get())) return Multiply(i);
  return TOCLReal::GenericMultiply(other);
}
// Division always yields a Real, even between Integers: 7 / 2 is 3.5. IntDiv is the whole-number
// form.
Ref<IOCLAny> TOCLInteger::GenericDivide(const Ref<IOCLAny>& other) { return DivideReal(GelloCast<IOCLReal>(other)); }
Ref<IOCLAny> TOCLInteger::GenericNegate() { return NegateInteger(); }

Ref<IOCLString> TOCLInteger::ToChr() {
  const int32_t n = GetIntegerValue();
  // Codes outside one byte, and 0, give an empty string rather than an error; a value too large
  // for 32 bits has already raised in GetIntegerValue.
  if (n < 1 || n > 255) return NewString("");
  // 128..255 are the Windows-1252 characters, written as UTF-8.
  return NewString(EnsureUtf8(std::string(1, static_cast<char>(n))));
}

}  // namespace qv
