// The GELLO number types: Real (a double) and Integer (a Real holding a whole
// number within 2^53 - 1), with their arithmetic, order, text forms and the
// methods format, round, power and to_chr. Floating-point faults are raised
// as errors, never as signals.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "gello/values/gello_value.h"
#include "util/date_time.h"

namespace qv {

// The floating-point faults, as the platform names them.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};
// Integer div and mod by 0.
class EDivByZero : public std::runtime_error {
 public:
  EDivByZero() : std::runtime_error("Division by zero") {}
};

// The checked floating-point operations: a result the hardware would trap
// on raises the fault's error instead.
double CheckedAdd(double a, double b);
double CheckedSubtract(double a, double b);
double CheckedMultiply(double a, double b);
double CheckedDivide(double a, double b);
double CheckedSqrt(double a);

// The decimal separator of the user's locale.
char LocaleDecimalSeparator();
// The general form with 15 significant digits: fixed for exponents -4..14,
// else scientific ("1E20", "1.5E-7"); Separator as the decimal mark.
std::string GelloFloatToText(double value, char separator);
// Reads a floating-point text; "." and "," are both taken as the decimal mark
// (so is the locale's). EConvertError "'text' is not a valid floating point value".
double GelloTextToFloat(const std::string& text);
// Decimal, "$" or "0x" hexadecimal. EConvertError "'text' is not a valid integer value".
int64_t GelloTextToInt64(const std::string& text);

class IOCLInteger;

class IOCLReal : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{D11CD16F-E1AB-4234-B814-FFB75D09A2BB}"};
  virtual double GetValue() = 0;
  virtual Ref<IOCLReal> DivideInteger(const Ref<IOCLInteger>& other) = 0;
  virtual Ref<IOCLReal> DivideReal(const Ref<IOCLReal>& other) = 0;
  virtual Ref<IOCLString> Format(const Ref<IOCLInteger>& width, const Ref<IOCLInteger>& precision) = 0;
  virtual Ref<IOCLReal> SubtractInteger(const Ref<IOCLInteger>& other) = 0;
  virtual Ref<IOCLReal> SubtractReal(const Ref<IOCLReal>& other) = 0;
  virtual Ref<IOCLReal> Negate() = 0;
  virtual Ref<IOCLReal> MultiplyInteger(const Ref<IOCLInteger>& other) = 0;
  virtual Ref<IOCLReal> MultiplyReal(const Ref<IOCLReal>& other) = 0;
  virtual Ref<IOCLReal> AddInteger(const Ref<IOCLInteger>& other) = 0;
  virtual Ref<IOCLReal> AddReal(const Ref<IOCLReal>& other) = 0;
  virtual Ref<IOCLReal> Power(const Ref<IOCLReal>& exponent) = 0;
  virtual Ref<IOCLReal> Sqrt() = 0;
  virtual void SetValue(double value) = 0;
  virtual Ref<IOCLString> AsOCLString() = 0;
  virtual Ref<IOCLInteger> Round() = 0;
};

class IOCLInteger : public virtual IOCLReal {
 public:
  static constexpr TGUID IID{"{5FBBE32F-CA11-4F4E-8013-6B2D74DF879E}"};
  // Raises "integer 32 bits overflow" outside -2147483647..2147483647.
  virtual int32_t GetIntegerValue() = 0;
  virtual int64_t GetInt64Value() = 0;
  virtual Ref<IOCLInteger> Subtract(const Ref<IOCLInteger>& other) = 0;
  // The Integer negation (Negate answers the Real one).
  virtual Ref<IOCLInteger> NegateInteger() = 0;
  virtual Ref<IOCLInteger> Multiply(const Ref<IOCLInteger>& other) = 0;
  virtual Ref<IOCLInteger> IntDiv(const Ref<IOCLInteger>& other) = 0;
  virtual Ref<IOCLInteger> IntMod(const Ref<IOCLInteger>& other) = 0;
  virtual Ref<IOCLInteger> Add(const Ref<IOCLInteger>& other) = 0;
  // Raises "Integer value too large" outside +-9007199254740991, unchanged.
  virtual void SetInt64Value(int64_t value) = 0;
  virtual void SetIntegerValue(int32_t value) = 0;
  virtual Ref<IOCLString> ToChr() = 0;
  virtual Ref<IOCLReal> AsReal() = 0;
};

class TOCLReal : public TOCLAny, public virtual IOCLReal {
 public:
  TOCLReal() = default;
  explicit TOCLReal(double value) : value_(value) {}
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override { return GelloFloatToText(value_, LocaleDecimalSeparator()); }
  Ref<IGelloType> GetGelloType() override { return GelloRealType; }
  void SetFromString(const std::string& text) override { value_ = GelloTextToFloat(text); }
  std::string GetTypeName() override { return "Real"; }
  int32_t GetHashCode() override;
  void WriteJSON(TJSONEncoder& encoder, const std::string& name) override;
  std::string XMLText() override { return GelloFloatToText(value_, '.'); }
  int32_t Compare(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> NotEquals(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericAdd(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericDivide(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericMultiply(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericNegate() override;
  Ref<IOCLAny> GenericSqrt() override;
  Ref<IOCLAny> GenericSubtract(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> GreaterThan(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> GreaterOrEqual(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> LessThan(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> LessOrEqual(const Ref<IOCLAny>& other) override;

  double GetValue() override { return value_; }
  IOCLReal* AsRealValue() override { return this; }
  Ref<IOCLReal> DivideInteger(const Ref<IOCLInteger>& other) override;
  Ref<IOCLReal> DivideReal(const Ref<IOCLReal>& other) override;
  Ref<IOCLString> Format(const Ref<IOCLInteger>& width, const Ref<IOCLInteger>& precision) override;
  Ref<IOCLReal> SubtractInteger(const Ref<IOCLInteger>& other) override;
  Ref<IOCLReal> SubtractReal(const Ref<IOCLReal>& other) override;
  Ref<IOCLReal> Negate() override;
  Ref<IOCLReal> MultiplyInteger(const Ref<IOCLInteger>& other) override;
  Ref<IOCLReal> MultiplyReal(const Ref<IOCLReal>& other) override;
  Ref<IOCLReal> AddInteger(const Ref<IOCLInteger>& other) override;
  Ref<IOCLReal> AddReal(const Ref<IOCLReal>& other) override;
  Ref<IOCLReal> Power(const Ref<IOCLReal>& exponent) override;
  Ref<IOCLReal> Sqrt() override;
  void SetValue(double value) override { value_ = value; }
  Ref<IOCLString> AsOCLString() override { return TOCLAny::AsOCLString(); }
  Ref<IOCLInteger> Round() override;

 protected:
  double value_ = 0;
};

class TOCLInteger : public TOCLReal, public virtual IOCLInteger {
 public:
  TOCLInteger() = default;
  // Holds the number as it is, without a range check.
  explicit TOCLInteger(double value) : TOCLReal(value) {}
  static Ref<IOCLInteger> FromInt64(int64_t value);
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override { return std::to_string(GetInt64Value()); }
  std::string XMLText() override { return AsString(); }
  Ref<IGelloType> GetGelloType() override { return GelloIntegerType; }
  void SetFromString(const std::string& text) override { SetInt64Value(GelloTextToInt64(text)); }
  std::string GetTypeName() override { return "Integer"; }
  int32_t GetHashCode() override;
  void WriteJSON(TJSONEncoder& encoder, const std::string& name) override;
  Ref<IOCLAny> GenericAdd(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericDivide(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericMultiply(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> GenericNegate() override;
  Ref<IOCLAny> GenericSubtract(const Ref<IOCLAny>& other) override;

  IOCLInteger* AsIntegerValue() override { return this; }
  int32_t GetIntegerValue() override;
  int64_t GetInt64Value() override;
  Ref<IOCLInteger> Subtract(const Ref<IOCLInteger>& other) override;
  Ref<IOCLInteger> NegateInteger() override;
  Ref<IOCLInteger> Multiply(const Ref<IOCLInteger>& other) override;
  Ref<IOCLInteger> IntDiv(const Ref<IOCLInteger>& other) override;
  Ref<IOCLInteger> IntMod(const Ref<IOCLInteger>& other) override;
  Ref<IOCLInteger> Add(const Ref<IOCLInteger>& other) override;
  void SetInt64Value(int64_t value) override;
  void SetIntegerValue(int32_t value) override { value_ = value; }
  Ref<IOCLString> ToChr() override;
  Ref<IOCLReal> AsReal() override { return Ref<IOCLReal>(new TOCLReal(value_)); }
};

// New values.
Ref<IOCLReal> NewOCLReal(double value);
Ref<IOCLInteger> NewOCLInteger(int64_t value);

}  // namespace qv
