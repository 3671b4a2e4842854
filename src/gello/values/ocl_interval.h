// GELLO intervals: two limits of one value type and the relations between
// intervals and values. Every relation asks the limits' own comparisons, so
// one class serves numbers, times, durations and ratios; the typed classes
// fix the GELLO name, the interface and the element type.
#pragma once

#include <string>

#include "gello/values/gello_registry.h"
#include "gello/values/gello_value.h"
#include "gello/values/ocl_absolute_time.h"
#include "gello/values/ocl_duration.h"

namespace qv {

// Nothing here checks that the limits share a type or that the lower one is not above the upper.
// With limits 5 and 1, ContainsValue is False for any ordinary number, because no value is both at
// least 5 and at most 1.
class TOCLInterval : public TOCLAny, public virtual IOCLInterval {
 public:
  // Leaves both limits null and both ends open. Until the limits are set, AsString, Equals and the
  // relations that need this interval's own limits raise.
  TOCLInterval() = default;
  // One closed flag for both ends.
  TOCLInterval(const Ref<IOCLAny>& lower, const Ref<IOCLAny>& upper, bool closed)
      : lowerClosed_(closed), lower_(lower), upperClosed_(closed), upper_(upper) {}

  std::string AsString() override;
  std::string GetTypeName() override { return "Interval"; }
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;
  // Against a value, "greater" asks the lower limit and "less" asks the upper one, so the whole
  // interval must lie on that side. An interval from 3 to 5 is greater than 2, but neither greater
  // nor less than 4.
  Ref<IOCLBoolean> GreaterThan(const Ref<IOCLAny>& other) override { return Lower()->GreaterThan(other); }
  Ref<IOCLBoolean> GreaterOrEqual(const Ref<IOCLAny>& other) override { return Lower()->GreaterOrEqual(other); }
  Ref<IOCLBoolean> LessThan(const Ref<IOCLAny>& other) override { return Upper()->LessThan(other); }
  Ref<IOCLBoolean> LessOrEqual(const Ref<IOCLAny>& other) override { return Upper()->LessOrEqual(other); }

  // Strict whatever the closed flags say: an interval starting at 5 is not after the value 5, even
  // with an open lower end.
  Ref<IOCLBoolean> AfterValue(const Ref<IOCLAny>& x) override { return Lower()->GreaterThan(x); }
  Ref<IOCLBoolean> AfterInterval(const Ref<IOCLInterval>& x) override;
  Ref<IOCLBoolean> BeforeValue(const Ref<IOCLAny>& x) override { return Upper()->LessThan(x); }
  Ref<IOCLBoolean> BeforeInterval(const Ref<IOCLInterval>& x) override;
  Ref<IOCLBoolean> ContainsValue(const Ref<IOCLAny>& x) override;
  Ref<IOCLBoolean> ContainsInterval(const Ref<IOCLInterval>& x) override;
  Ref<IOCLBoolean> During(const Ref<IOCLInterval>& x) override;
  Ref<IOCLBoolean> FinishedBy(const Ref<IOCLInterval>& x) override;
  Ref<IOCLBoolean> Finishes(const Ref<IOCLInterval>& x) override;
  bool GetLowerClosed() override { return lowerClosed_; }
  bool GetUpperClosed() override { return upperClosed_; }
  // The result has whatever type the upper limit's subtraction yields; Integer limits 1 and 5 give
  // the Integer 4.
  Ref<IOCLAny> Getinterval_length() override { return Upper()->GenericSubtract(Lower()); }
  // Returns the field unchecked, so it can be null where Lower would raise. Code that asks another
  // interval for its limits gets this raw value.
  Ref<IOCLAny> Getlower_limit() override { return lower_; }
  Ref<IOCLAny> Getupper_limit() override { return upper_; }
  Ref<IOCLBoolean> Meets(const Ref<IOCLInterval>& x) override;
  Ref<IOCLBoolean> MetBy(const Ref<IOCLInterval>& x) override;
  Ref<IOCLBoolean> OverlappedBy(const Ref<IOCLInterval>& x) override;
  Ref<IOCLBoolean> Overlaps(const Ref<IOCLInterval>& x) override;
  // Changing a flag affects containment and the relations built on it, not Equals or the before
  // and after tests.
  void SetLowerClosed(bool closed) override { lowerClosed_ = closed; }
  void SetUpperClosed(bool closed) override { upperClosed_ = closed; }
  // Stores the limit without any type check; the registry callbacks cast the value to the element
  // interface before they get here.
  void Setlower_limit(const Ref<IOCLAny>& limit) override { lower_ = limit; }
  void Setupper_limit(const Ref<IOCLAny>& limit) override { upper_ = limit; }
  Ref<IOCLBoolean> StartedBy(const Ref<IOCLInterval>& x) override;
  Ref<IOCLBoolean> Starts(const Ref<IOCLInterval>& x) override;

 protected:
  // "interval has no lower limit" / "... upper limit" when it is missing.
  Ref<IOCLAny> Lower();
  // Methods of this class should read their limits through Lower and Upper rather than the fields,
  // so that a missing one gives a named error instead of a null dereference.
  Ref<IOCLAny> Upper();
  // Whether x lies inside, each end as its closed flag says.
  Ref<IOCLBoolean> Inside(const Ref<IOCLAny>& low, const Ref<IOCLAny>& high);

 private:
  // False means open, so an end is excluded until a constructor or setter closes it.
  bool lowerClosed_ = false;
  Ref<IOCLAny> lower_;
  bool upperClosed_ = false;
  Ref<IOCLAny> upper_;
};

// Adds no methods. The separate interface and IID are what the typed callbacks cast to, which
// keeps an Integer interval apart from other kinds. Inheritance is virtual so that the methods
// TOCLInterval implements also serve this interface; a second, non-shared base would leave the
// typed class abstract.
class IOCLIntegerInterval : public virtual IOCLInterval {
 public:
  static constexpr TGUID IID{"{2516D27C-0F3C-4668-B736-760599053B65}"};
};
class IOCLRealInterval : public virtual IOCLInterval {
 public:
  static constexpr TGUID IID{"{F63DCAF8-0CD0-4F7F-9E2B-63F2382CBC68}"};
};
class IOCLAbsoluteTimeInterval : public virtual IOCLInterval {
 public:
  static constexpr TGUID IID{"{081B5FEE-F9D7-419C-92F1-E45BE7547943}"};
  // Declared separately in the time and duration interfaces because each computes it differently:
  // one from two instants, the other from two amounts.
  virtual Ref<IOCLDuration> GetDuration() = 0;
};
class IOCLDurationInterval : public virtual IOCLInterval {
 public:
  static constexpr TGUID IID{"{3722E8F8-79F6-4F33-BBD5-DD1D4716272A}"};
  virtual Ref<IOCLDuration> GetDuration() = 0;
};

// The relations come unchanged from TOCLInterval; what is added is the type name, the interface
// and the registration. Constructor arguments are not checked to be Integers.
class TOCLIntegerInterval : public TOCLInterval, public virtual IOCLIntegerInterval {
 public:
  using TOCLInterval::TOCLInterval;
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "IntegerInterval"; }
};

class TOCLRealInterval : public TOCLInterval, public virtual IOCLRealInterval {
 public:
  using TOCLInterval::TOCLInterval;
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "RealInterval"; }
};

class TOCLAbsoluteTimeInterval : public TOCLInterval, public virtual IOCLAbsoluteTimeInterval {
 public:
  using TOCLInterval::TOCLInterval;
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "AbsoluteTimeInterval"; }
  // Overridden because times are written as "low=high", the form GTS text uses.
  std::string AsString() override;
  Ref<IOCLDuration> GetDuration() override;
};

class TOCLDurationInterval : public TOCLInterval, public virtual IOCLDurationInterval {
 public:
  using TOCLInterval::TOCLInterval;
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "DurationInterval"; }
  // Valid once the startup step for this type has run, since that step fills the global.
  Ref<IGelloType> GetGelloType() override { return GelloDurationIntervalType; }
  Ref<IOCLDuration> GetDuration() override;
};

}  // namespace qv
