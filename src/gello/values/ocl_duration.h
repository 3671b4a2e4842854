// The GELLO Duration: a whole amount of one unit (tick, y, m, w, d, hour, min,
// sec, msec, usec). Units from the week down are of fixed length and convert
// into each other; year, month and tick never convert.
#pragma once

#include <cstdint>
#include <string>

#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"

namespace qv {

// The numeric order is relied upon: values index the unit table, those after duMonth have a fixed
// length, and from there on a larger value is a finer unit. Combine uses that to pick the unit of
// its result.
enum TOCLDurationUnit : uint8_t { duTick, duYear, duMonth, duWeek, duDay, duHour, duMinute, duSecond, duMsec, duUsec };

// Durations are mutable through the setters, while the arithmetic returns separate objects.
// CastToUnits is the exception among the conversions, as it may return the same object.
class IOCLDuration : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{81E44E63-9757-426D-8C6D-8D93D7758404}"};
  virtual Ref<IOCLDuration> Cast(const Ref<IOCLString>& units) = 0;
  virtual Ref<IOCLDuration> CastToUnits(TOCLDurationUnit unit) = 0;
  // The amount object itself, not a copy.
  virtual Ref<IOCLInteger> GetAmount() = 0;
  virtual void SetAmount(const Ref<IOCLInteger>& amount) = 0;
  virtual Ref<IOCLString> GetUnits() = 0;
  // Changes the unit and leaves the amount number as it is; use CastToUnits to preserve the length
  // of time.
  virtual void SetUnitsCode(TOCLDurationUnit unit) = 0;
  virtual Ref<IOCLInteger> AmountDifference(const Ref<IOCLDuration>& other) = 0;
  // Throws for year, month and tick, as ToMicroseconds does; ask IsScalable first when the unit is
  // not known.
  virtual double ToDays() = 0;
  virtual int64_t ToMicroseconds() = 0;
  virtual bool IsScalable() = 0;
  virtual TOCLDurationUnit GetUnitsCode() = 0;
  virtual Ref<IOCLDuration> PlusInteger(const Ref<IOCLInteger>& n) = 0;
  virtual Ref<IOCLDuration> MinusInteger(const Ref<IOCLInteger>& n) = 0;
  virtual Ref<IOCLDuration> MultiplyInteger(const Ref<IOCLInteger>& n) = 0;
  virtual Ref<IOCLDuration> DivideInteger(const Ref<IOCLInteger>& n) = 0;
  virtual Ref<IOCLDuration> PlusDuration(const Ref<IOCLDuration>& other) = 0;
  virtual Ref<IOCLDuration> MinusDuration(const Ref<IOCLDuration>& other) = 0;
  virtual Ref<IOCLDuration> Negate() = 0;
  // Both SetFrom methods fill in the amount for the current unit and do not choose one. This one
  // rounds, the microsecond version truncates.
  virtual void SetFromDays(double days) = 0;
  virtual void SetFromMicroseconds(int64_t microseconds) = 0;
  virtual void SetUnits(const Ref<IOCLString>& units) = 0;
};

// State is one amount object and one unit code. The amount is shared by reference with callers of
// GetAmount and SetAmount, so take care not to modify it elsewhere.
class TOCLDuration : public TOCLAny, public virtual IOCLDuration {
 public:
  TOCLDuration();
  // "invalid duration units" for a text outside the unit table.
  TOCLDuration(int32_t amount, const std::string& units);
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  // The unit a text names (any case); "invalid duration units" otherwise.
  static TOCLDurationUnit UnitFromText(const std::string& text);
  static std::string UnitText(TOCLDurationUnit unit);

  std::string AsString() override;
  // Reads a global that the startup steps assign, so the answer is meaningful once those have run.
  Ref<IGelloType> GetGelloType() override { return GelloDurationType; }
  std::string GetTypeName() override { return "Duration"; }
  int32_t Compare(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;

  Ref<IOCLDuration> Cast(const Ref<IOCLString>& units) override;
  Ref<IOCLDuration> CastToUnits(TOCLDurationUnit unit) override;
  Ref<IOCLInteger> GetAmount() override { return amount_; }
  void SetAmount(const Ref<IOCLInteger>& amount) override;
  // Made anew from the unit table per call, so editing the returned string does not affect the
  // duration.
  Ref<IOCLString> GetUnits() override { return NewOCLString(UnitText(units_)); }
  void SetUnitsCode(TOCLDurationUnit unit) override { units_ = unit; }
  Ref<IOCLInteger> AmountDifference(const Ref<IOCLDuration>& other) override;
  double ToDays() override;
  int64_t ToMicroseconds() override;
  // Stands in for a look at the table: the codes up to duMonth are exactly those with a zero
  // factor, and the two must stay in step.
  bool IsScalable() override { return units_ > duMonth; }
  TOCLDurationUnit GetUnitsCode() override { return units_; }
  Ref<IOCLDuration> PlusInteger(const Ref<IOCLInteger>& n) override;
  Ref<IOCLDuration> MinusInteger(const Ref<IOCLInteger>& n) override;
  Ref<IOCLDuration> MultiplyInteger(const Ref<IOCLInteger>& n) override;
  Ref<IOCLDuration> DivideInteger(const Ref<IOCLInteger>& n) override;
  Ref<IOCLDuration> PlusDuration(const Ref<IOCLDuration>& other) override;
  Ref<IOCLDuration> MinusDuration(const Ref<IOCLDuration>& other) override;
  Ref<IOCLDuration> Negate() override;
  void SetFromDays(double days) override;
  void SetFromMicroseconds(int64_t microseconds) override;
  void SetUnits(const Ref<IOCLString>& units) override;

 private:
  Ref<IOCLDuration> WithAmount(const Ref<IOCLInteger>& amount);
  Ref<IOCLDuration> Combine(const Ref<IOCLDuration>& other, bool plus);
  // Must not be null, since the methods use it without checking. It holds 64 bits, though the
  // constructor accepts a 32-bit amount.
  Ref<IOCLInteger> amount_;
  // The default leaves a new duration unscalable until a unit is set, so SetFromDays would throw
  // on it.
  TOCLDurationUnit units_ = duTick;
};

Ref<IOCLDuration> NewOCLDuration(int32_t amount, const std::string& units);

}  // namespace qv
