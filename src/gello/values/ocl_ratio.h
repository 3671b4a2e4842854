// GELLO Ratio (two numbers with their separator, compared by quotient), the
// ratio interval, and the AnnotatedBoolean: a verdict with its reason, which
// archetype rules answer.
#pragma once

#include <string>

#include "gello/values/ocl_interval.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"

namespace qv {

// Each part can be read under two names, for instance GetNumerator and numerator. TOCLRatio
// answers both from the same field, and an implementation that let them differ would show scripts,
// which use the lower-case names, another value than C++ callers.
class IOCLRatio : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{B5679816-3613-4FAD-BE93-59A21A797718}"};
  virtual double GetValueAsDouble() = 0;
  virtual Ref<IOCLReal> GetDenominator() = 0;
  virtual Ref<IOCLReal> GetNumerator() = 0;
  virtual Ref<IOCLString> GetSeparator() = 0;
  virtual Ref<IOCLReal> denominator() = 0;
  virtual Ref<IOCLReal> numerator() = 0;
  virtual Ref<IOCLString> separator() = 0;
  virtual Ref<IOCLReal> GetValueAsReal() = 0;
  virtual void SetDenominator(const Ref<IOCLReal>& v) = 0;
  virtual void SetNumerator(const Ref<IOCLReal>& v) = 0;
  virtual void SetSeparator(const Ref<IOCLString>& v) = 0;
};

class TOCLRatio : public TOCLAny, public virtual IOCLRatio {
 public:
  // Leaves all three parts null, the separator included: the ":" default belongs to the other
  // constructor. Set both numbers before comparing, or GetValueAsDouble throws.
  TOCLRatio() = default;
  // The empty separator text stands for ":".
  TOCLRatio(const std::string& separator, double numerator, double denominator);
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override;
  Ref<IGelloType> GetGelloType() override { return GelloRatioType; }
  std::string GetTypeName() override { return "Ratio"; }
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> GreaterThan(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> GreaterOrEqual(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> LessThan(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> LessOrEqual(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> NotEquals(const Ref<IOCLAny>& other) override;

  // A zero denominator gives plus or minus infinity, so the open ends of
  // ratio ranges compare; 0/0 raises "Invalid floating point operation".
  double GetValueAsDouble() override;
  // Hands out the stored reference, which is null if the part was never set.
  Ref<IOCLReal> GetDenominator() override { return denominator_; }
  Ref<IOCLReal> GetNumerator() override { return numerator_; }
  Ref<IOCLString> GetSeparator() override { return separator_; }
  Ref<IOCLReal> denominator() override { return denominator_; }
  Ref<IOCLReal> numerator() override { return numerator_; }
  Ref<IOCLString> separator() override { return separator_; }
  // Makes a new real on each call and raises the same errors as GetValueAsDouble.
  Ref<IOCLReal> GetValueAsReal() override { return NewOCLReal(GetValueAsDouble()); }
  // The setters accept null, and a missing number shows up only when the quotient is wanted. The
  // quotient is not cached, so a new part counts from the next comparison on.
  void SetDenominator(const Ref<IOCLReal>& v) override { denominator_ = v; }
  void SetNumerator(const Ref<IOCLReal>& v) override { numerator_ = v; }
  void SetSeparator(const Ref<IOCLString>& v) override { separator_ = v; }

 private:
  Ref<IOCLReal> denominator_;
  Ref<IOCLReal> numerator_;
  Ref<IOCLString> separator_;
};

// A marker without operations of its own; its IID is what registration uses to identify ratio
// intervals.
class IOCLRatioInterval : public virtual IOCLInterval {
 public:
  static constexpr TGUID IID{"{503C42D8-D0D6-4EDB-ADE7-700B0234BCD5}"};
};

// Does not override GetGelloType, so it reports the type its base class gives, and only the type
// name says that the limits are ratios.
class TOCLRatioInterval : public TOCLInterval, public virtual IOCLRatioInterval {
 public:
  using TOCLInterval::TOCLInterval;
  static const IGelloValueClass& Class();
  // Not run at start-up: "RatioInterval" is no name of the registry.
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "RatioInterval"; }
};

// Verdict and reason are set separately, and neither setter touches the other, so a rule that
// changes the verdict has to replace the reason as well.
class TOCLAnnotatedBoolean : public TOCLAny, public virtual IOCLAnnotatedBoolean {
 public:
  // The verdict Unknown and the empty reason.
  TOCLAnnotatedBoolean();
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  Ref<IGelloType> GetGelloType() override { return GelloAnnotatedBooleanType; }
  std::string GetTypeName() override { return "AnnotatedBoolean"; }

  // Not part of the interface: code that holds an IOCLAnnotatedBoolean gets at the reason through
  // GetReasonText.
  Ref<IOCLString> GetReason() { return reason_; }
  Ref<IOCLBoolean> GetValue() override { return value_; }
  void SetReason(const Ref<IOCLString>& reason) { reason_ = reason; }
  void SetValue(const Ref<IOCLBoolean>& value) { value_ = value; }
  // A reason set to null reads as empty text, so callers need no null check, which they do need
  // after GetReason.
  std::string GetReasonText() override { return reason_ ? reason_->AsString() : std::string(); }

 private:
  Ref<IOCLString> reason_;
  Ref<IOCLBoolean> value_;
};

}  // namespace qv
