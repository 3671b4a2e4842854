/*
 * Implements the relations between intervals and declares the typed interval classes to the GELLO
 * registry. Each relation is built from comparisons made by the limits themselves, reached through
 * Lower and Upper, which raise when this interval lacks a limit. Two-sided tests are joined by
 * Both, and containment runs through Inside, where the closed flags decide how the ends count.
 * Several relations pass the question to the other interval with the roles swapped, so their rule
 * stands in one place. The startup steps register the types, and the element type of an interval
 * has to be registered before the interval itself.
 */
#include "gello/values/ocl_interval.h"

#include "gello/values/ocl_interval_declare.h"

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_number.h"
#include "platform/class_registry.h"

namespace qv {

namespace {

// Both arguments are evaluated before the call, so a missing limit on either side raises even when
// the other half is already False.
Ref<IOCLBoolean> Both(const Ref<IOCLBoolean>& a, const Ref<IOCLBoolean>& b) { return a->And(b); }

// The AbsoluteTime type must be known to the registry by this step, because RegisterType looks it
// up by name.
const TGelloStartupStep timeIntervalStep(18, [](const Ref<IGelloRegistry>& r) {
  TOCLAbsoluteTimeInterval::RegisterType(r);
});
// The type is kept in a global here because TOCLDurationInterval::GetGelloType hands that global
// out.
const TGelloStartupStep durationIntervalStep(19, [](const Ref<IGelloRegistry>& r) {
  GelloDurationIntervalType = TOCLDurationInterval::RegisterType(r);
});
// Runs after the number steps 4 and 5, which set the GelloRealType and GelloIntegerType that these
// two intervals use as element types.
const TGelloStartupStep realIntervalStep(21, [](const Ref<IGelloRegistry>& r) { TOCLRealInterval::RegisterType(r); });
const TGelloStartupStep integerIntervalStep(22, [](const Ref<IGelloRegistry>& r) {
  TOCLIntegerInterval::RegisterType(r);
});

// These objects matter for what their constructors do; nothing here reads them afterwards. The
// class name strings are the same ones the Class functions use, so change them together.
const TGelloInterfaceRegistration<IOCLInterval> intervalInterface;
const TGelloInterfaceRegistration<IOCLIntegerInterval> integerIntervalInterface;
const TGelloInterfaceRegistration<IOCLRealInterval> realIntervalInterface;
const TGelloInterfaceRegistration<IOCLAbsoluteTimeInterval> timeIntervalInterface;
const TGelloInterfaceRegistration<IOCLDurationInterval> durationIntervalInterface;
const TClassRegistration<TOCLIntegerInterval> integerIntervalClass("TOCLIntegerInterval");
const TClassRegistration<TOCLRealInterval> realIntervalClass("TOCLRealInterval");
const TClassRegistration<TOCLAbsoluteTimeInterval> timeIntervalClass("TOCLAbsoluteTimeInterval");
const TClassRegistration<TOCLDurationInterval> durationIntervalClass("TOCLDurationInterval");

}  // namespace

// ---- TOCLInterval ----

Ref<IOCLAny> TOCLInterval::Lower() {
  if (!lower_) throw EGelloException("interval has no lower limit");
  return lower_;
}

Ref<IOCLAny> TOCLInterval::Upper() {
  if (!upper_) throw EGelloException("interval has no upper limit");
  return upper_;
}

// Raises instead of printing a half-open text when a limit is missing. Limits 1 and 5 give "{1,
// 5}" whatever the closed flags say.
std::string TOCLInterval::AsString() { return "{" + Lower()->AsString() + ", " + Upper()->AsString() + "}"; }

// Compares limits only, not the closed flags: an open and a closed interval from 1 to 5 are equal.
// Something that is not an interval gives False rather than an error. The other interval's limits
// are fetched raw, so an unset one reaches the comparison as null.
Ref<IOCLBoolean> TOCLInterval::Equals(const Ref<IOCLAny>& other) {
  Ref<IOCLInterval> x = Supports<IOCLInterval>(other);
  if (!x) return GetGelloGlobals()->False();
  return Both(Lower()->Equals(x->Getlower_limit()), Upper()->Equals(x->Getupper_limit()));
}

// A limit exactly at a closed end is inside; an open end stays strict.
Ref<IOCLBoolean> TOCLInterval::Inside(const Ref<IOCLAny>& low, const Ref<IOCLAny>& high) {
  // With limits 1 and 5, Inside(1, 5) is True when both ends are closed; with an open lower end it
  // is False, since 1 > 1 fails.
  Ref<IOCLBoolean> above = lowerClosed_ ? low->GreaterOrEqual(Lower()) : low->GreaterThan(Lower());
  Ref<IOCLBoolean> below = upperClosed_ ? high->LessOrEqual(Upper()) : high->LessThan(Upper());
  return Both(above, below);
}

Ref<IOCLBoolean> TOCLInterval::ContainsValue(const Ref<IOCLAny>& x) {
  if (!x) RaiseInterfaceNotSupported();
  // A single value is treated as an interval whose two ends coincide.
  return Inside(x, x);
}

// Only this interval's closed flags count, not those of x. A closed interval therefore contains
// one with the same limits, while an open one does not even contain itself.
Ref<IOCLBoolean> TOCLInterval::ContainsInterval(const Ref<IOCLInterval>& x) {
  if (!x) RaiseInterfaceNotSupported();
  return Inside(x->Getlower_limit(), x->Getupper_limit());
}

// Strict and blind to the closed flags: an interval from 5 to 9 is not after one from 1 to 5,
// because 5 > 5 fails. BeforeInterval mirrors this, and touching ends are the business of Meets.
Ref<IOCLBoolean> TOCLInterval::AfterInterval(const Ref<IOCLInterval>& x) {
  return Lower()->GreaterThan(x->Getupper_limit());
}

Ref<IOCLBoolean> TOCLInterval::BeforeInterval(const Ref<IOCLInterval>& x) {
  return Upper()->LessThan(x->Getlower_limit());
}

// Since x does the containing, it is the closed flags of x that decide at the ends.
Ref<IOCLBoolean> TOCLInterval::During(const Ref<IOCLInterval>& x) {
  return x->ContainsInterval(Ref<IOCLInterval>(this));
}

Ref<IOCLBoolean> TOCLInterval::FinishedBy(const Ref<IOCLInterval>& x) { return x->Finishes(Ref<IOCLInterval>(this)); }

Ref<IOCLBoolean> TOCLInterval::Finishes(const Ref<IOCLInterval>& x) {
  return Both(Upper()->Equals(x->Getupper_limit()), x->Getlower_limit()->GreaterThan(Lower()));
}

Ref<IOCLBoolean> TOCLInterval::Meets(const Ref<IOCLInterval>& x) { return Upper()->Equals(x->Getlower_limit()); }

Ref<IOCLBoolean> TOCLInterval::MetBy(const Ref<IOCLInterval>& x) { return x->Meets(Ref<IOCLInterval>(this)); }

Ref<IOCLBoolean> TOCLInterval::OverlappedBy(const Ref<IOCLInterval>& x) {
  return x->Overlaps(Ref<IOCLInterval>(this));
}

// Tests just the lower limit of x, so the relation has a direction: closed 1 to 5 overlaps 3 to 9,
// but 3 to 9 does not overlap 1 to 5, since 1 lies outside it. OverlappedBy asks the opposite
// question.
Ref<IOCLBoolean> TOCLInterval::Overlaps(const Ref<IOCLInterval>& x) { return ContainsValue(x->Getlower_limit()); }

Ref<IOCLBoolean> TOCLInterval::StartedBy(const Ref<IOCLInterval>& x) { return x->Starts(Ref<IOCLInterval>(this)); }

Ref<IOCLBoolean> TOCLInterval::Starts(const Ref<IOCLInterval>& x) {
  return Both(Lower()->Equals(x->Getlower_limit()), x->Getupper_limit()->LessThan(Upper()));
}

// ---- typed intervals ----

const IGelloValueClass& TOCLIntegerInterval::Class() {
  // Built on the first call, so it is ready even when another static initialiser asks for it
  // early, and each call returns the same object.
  static const TGelloValueClassOf<TOCLIntegerInterval> cls("TOCLIntegerInterval");
  return cls;
}
Ref<IGelloType> TOCLIntegerInterval::RegisterType(const Ref<IGelloRegistry>& registry) {
  return DeclareTypedInterval<IOCLIntegerInterval, IOCLInteger>(registry, "IntegerInterval", &Class(),
                                                                IOCLIntegerInterval::IID, GelloIntegerType);
}

const IGelloValueClass& TOCLRealInterval::Class() {
  static const TGelloValueClassOf<TOCLRealInterval> cls("TOCLRealInterval");
  return cls;
}
Ref<IGelloType> TOCLRealInterval::RegisterType(const Ref<IGelloRegistry>& registry) {
  return DeclareTypedInterval<IOCLRealInterval, IOCLReal>(registry, "RealInterval", &Class(), IOCLRealInterval::IID,
                                                          GelloRealType);
}

const IGelloValueClass& TOCLAbsoluteTimeInterval::Class() {
  static const TGelloValueClassOf<TOCLAbsoluteTimeInterval> cls("TOCLAbsoluteTimeInterval");
  return cls;
}
Ref<IGelloType> TOCLAbsoluteTimeInterval::RegisterType(const Ref<IGelloRegistry>& registry) {
  return DeclareTypedInterval<IOCLAbsoluteTimeInterval, IOCLAbsoluteTime>(
      registry, "AbsoluteTimeInterval", &Class(), IOCLAbsoluteTimeInterval::IID, registry->FindType("AbsoluteTime"));
}
// Writes the "low=high" form in which a GTS reads its intervals, instead of the braces of the base
// class.
std::string TOCLAbsoluteTimeInterval::AsString() { return Lower()->AsString() + "=" + Upper()->AsString(); }
Ref<IOCLDuration> TOCLAbsoluteTimeInterval::GetDuration() {
  // The limits are held as IOCLAny, so both are cast back to the time interface before they can be
  // subtracted.
  return GelloCast<IOCLAbsoluteTime>(Upper())->Difference(GelloCast<IOCLAbsoluteTime>(Lower()));
}

const IGelloValueClass& TOCLDurationInterval::Class() {
  static const TGelloValueClassOf<TOCLDurationInterval> cls("TOCLDurationInterval");
  return cls;
}
Ref<IGelloType> TOCLDurationInterval::RegisterType(const Ref<IGelloRegistry>& registry) {
  return DeclareTypedInterval<IOCLDurationInterval, IOCLDuration>(registry, "DurationInterval", &Class(),
                                                                  IOCLDurationInterval::IID, registry->FindType("Duration"));
}
// The difference of the two amounts, whatever their units, in ticks.
Ref<IOCLDuration> TOCLDurationInterval::GetDuration() {
  Ref<IOCLDuration> d(new TOCLDuration());
  const double high = GelloCast<IOCLDuration>(Upper())->GetAmount()->GetValue();
  const double low = GelloCast<IOCLDuration>(Lower())->GetAmount()->GetValue();
  // The cast drops a fraction: amounts 3.5 and 1.0 differ by 2.5 and give 2. NewOCLInteger raises
  // if the result is beyond the Integer range.
  d->SetAmount(NewOCLInteger(static_cast<int64_t>(high - low)));
  return d;
}

}  // namespace qv
