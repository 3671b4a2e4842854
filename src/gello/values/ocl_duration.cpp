/*
 * Implements durations as a whole amount plus a unit, with arithmetic, comparison and conversion,
 * and registers them for GELLO expressions. Adapter functions unpack the arguments, round real
 * numbers to integers and call the typed methods. Operations on equal units work on the amounts
 * directly; mixed units go through microseconds, using the factors in one table indexed by the
 * unit code. Arithmetic builds new durations and leaves the operands alone, while the setters
 * change the object in place. Year, month and tick have no factor, so mixing them with other units
 * throws, except in Equals, which answers false.
 */
#include "gello/values/ocl_duration.h"

#include <cmath>

#include "gello/values/gello_globals.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {

namespace {

struct TUnitInfo {
  const char* text;
  int64_t microseconds;  // 0: not scalable
};
// Position is meaning here: the index of an entry is its TOCLDurationUnit value, so duDay (4) must
// find "d". Inserting or moving a row requires the same change in the enum. Texts have to be lower
// case, because UnitFromText lowers its input before comparing.
constexpr TUnitInfo Units[] = {
    {"tick", 0},           {"y", 0},          {"m", 0},      {"w", 604800000000}, {"d", 86400000000},
    {"hour", 3600000000},  {"min", 60000000}, {"sec", 1000000}, {"msec", 1000},   {"usec", 1},
};
constexpr double MicrosecondsPerDay = 86400000000.0;

[[noreturn]] void NotScalable() { throw EGelloException("duration units are not scalable"); }

Ref<IOCLDuration> Self(const Ref<IOCLAny>& v) { return GelloCast<IOCLDuration>(v); }
Ref<IOCLInteger> ArgInteger(const Ref<IGelloList>& a) { return GelloCast<IOCLInteger>(a->GetItem(0)); }
// Real operands are made whole before the operation, not after it: 3 d multiplied by 1.2 uses 1
// and stays 3 d.
Ref<IOCLInteger> ArgRounded(const Ref<IGelloList>& a) { return GelloCast<IOCLReal>(a->GetItem(0))->Round(); }

Ref<IOCLAny> PlusI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Self(s)->PlusInteger(ArgInteger(a)); }
Ref<IOCLAny> MinusI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Self(s)->MinusInteger(ArgInteger(a)); }
Ref<IOCLAny> MulI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Self(s)->MultiplyInteger(ArgInteger(a)); }
Ref<IOCLAny> DivI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Self(s)->DivideInteger(ArgInteger(a)); }
Ref<IOCLAny> PlusR(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Self(s)->PlusInteger(ArgRounded(a)); }
Ref<IOCLAny> MinusR(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Self(s)->MinusInteger(ArgRounded(a)); }
Ref<IOCLAny> MulR(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Self(s)->MultiplyInteger(ArgRounded(a)); }
Ref<IOCLAny> DivR(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Self(s)->DivideInteger(ArgRounded(a)); }
Ref<IOCLAny> PlusD(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self(s)->PlusDuration(GelloCast<IOCLDuration>(a->GetItem(0)));
}
Ref<IOCLAny> MinusD(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self(s)->MinusDuration(GelloCast<IOCLDuration>(a->GetItem(0)));
}
// The unary minus; it is registered under the same name as subtraction and told apart by its empty
// parameter list.
Ref<IOCLAny> Neg(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return Self(s)->Negate(); }
Ref<IOCLAny> CastTo(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self(s)->Cast(GelloCast<IOCLString>(a->GetItem(0)));
}
Ref<IOCLAny> Lt(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self(s)->LessThan(GelloCast<IOCLDuration>(a->GetItem(0)));
}
Ref<IOCLAny> Gt(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self(s)->GreaterThan(GelloCast<IOCLDuration>(a->GetItem(0)));
}
Ref<IOCLAny> Lte(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self(s)->LessOrEqual(GelloCast<IOCLDuration>(a->GetItem(0)));
}
Ref<IOCLAny> Gte(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self(s)->GreaterOrEqual(GelloCast<IOCLDuration>(a->GetItem(0)));
}
Ref<IOCLAny> GetAmountProp(const Ref<IOCLAny>& s) { return Self(s)->GetAmount(); }
void SetAmountProp(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) { Self(s)->SetAmount(GelloCast<IOCLInteger>(v)); }
Ref<IOCLAny> GetUnitsProp(const Ref<IOCLAny>& s) { return Self(s)->GetUnits(); }
void SetUnitsProp(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) { Self(s)->SetUnits(GelloCast<IOCLString>(v)); }

// The type is registered twice under one name. This step supplies neither parent nor members, just
// enough for GelloDurationType to be set; the step below passes the parent and adds the members.
// The registry must therefore accept the repeated name.
const TGelloStartupStep durationDeclare(13, [](const Ref<IGelloRegistry>& r) {
  GelloDurationType = r->RegisterType("Duration", gkPlain, nullptr, &TOCLDuration::Class(), IOCLDuration::IID);
});
const TGelloStartupStep durationStep(15, [](const Ref<IGelloRegistry>& r) {
  GelloDurationType = TOCLDuration::RegisterType(r);
});
const TGelloInterfaceRegistration<IOCLDuration> durationInterface;
const TClassRegistration<TOCLDuration> durationClass("TOCLDuration");

}  // namespace

Ref<IOCLDuration> NewOCLDuration(int32_t amount, const std::string& units) {
  return Ref<IOCLDuration>(new TOCLDuration(amount, units));
}

// The amount is never left null at construction, because the arithmetic, comparison and text
// methods dereference it unchecked. The unit starts as tick.
TOCLDuration::TOCLDuration() : amount_(NewOCLInteger(0)) {}

// An unknown unit throws out of the constructor, so no half-built duration results.
TOCLDuration::TOCLDuration(int32_t amount, const std::string& units)
    : amount_(NewOCLInteger(amount)), units_(UnitFromText(units)) {}

const IGelloValueClass& TOCLDuration::Class() {
  static const TGelloValueClassOf<TOCLDuration> cls("TOCLDuration");
  return cls;
}

// Plus, minus, multiply and divide are overloaded by argument type, and the R adapters serve the
// real versions. Multiply and divide have no version taking a duration, and results keep the type
// Duration.
Ref<IGelloType> TOCLDuration::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Duration", gkPlain, GelloAnyType, &Class(), IOCLDuration::IID);
  Ref<IGelloType> i = GelloIntegerType, r = GelloRealType, b = GelloBooleanType;
  t->AddMethod("plus", {"rhs"}, {i}, t, PlusI);
  t->AddMethod("minus", {"rhs"}, {i}, t, MinusI);
  t->AddMethod("multiply", {"rhs"}, {i}, t, MulI);
  t->AddMethod("divide", {"rhs"}, {i}, t, DivI);
  t->AddMethod("plus", {"rhs"}, {r}, t, PlusR);
  t->AddMethod("minus", {"rhs"}, {r}, t, MinusR);
  t->AddMethod("multiply", {"rhs"}, {r}, t, MulR);
  t->AddMethod("divide", {"rhs"}, {r}, t, DivR);
  t->AddMethod("plus", {"rhs"}, {t}, t, PlusD);
  t->AddMethod("minus", {"rhs"}, {t}, t, MinusD);
  t->AddMethod("minus", {}, {}, t, Neg);
  t->AddMethod("cast", {"units"}, {GelloStringType}, t, CastTo);
  t->AddMethod("lt", {"rhs"}, {t}, b, Lt);
  t->AddMethod("gt", {"rhs"}, {t}, b, Gt);
  t->AddMethod("lte", {"rhs"}, {t}, b, Lte);
  t->AddMethod("gte", {"rhs"}, {t}, b, Gte);
  t->AddProperty("amount", i, GetAmountProp, SetAmountProp);
  t->AddProperty("units", GelloStringType, GetUnitsProp, SetUnitsProp);
  return t;
}

// The whole text must match an entry: "MIN" is accepted, but "days" or "d " with a blank is not.
// Mind that "m" is month and "min" is minute.
TOCLDurationUnit TOCLDuration::UnitFromText(const std::string& text) {
  const std::string lower = AsciiLower(text);
  for (uint8_t u = 0; u < std::size(Units); ++u)
    if (lower == Units[u].text) return static_cast<TOCLDurationUnit>(u);
  throw EGelloException("invalid duration units");
}

std::string TOCLDuration::UnitText(TOCLDurationUnit unit) {
  // A code beyond the table is shown as "tick" instead of reading past the end.
  return unit < std::size(Units) ? Units[unit].text : "tick";
}

std::string TOCLDuration::AsString() { return amount_->AsString() + " " + UnitText(units_); }

// Equal units compare by amount, which also serves year, month and tick. Otherwise both sides
// become microseconds: 2 w and 14 d are each 1,209,600,000,000 and compare as 0. Comparing 1 y
// with 12 m throws, so sorting mixed durations can fail.
int32_t TOCLDuration::Compare(const Ref<IOCLAny>& other) {
  Ref<IOCLDuration> o = GelloCast<IOCLDuration>(other);
  int64_t a, b;
  if (o->GetUnitsCode() == units_) {
    a = amount_->GetInt64Value();
    b = o->GetAmount()->GetInt64Value();
  } else if (IsScalable() && o->IsScalable()) {
    a = ToMicroseconds();
    b = o->ToMicroseconds();
  } else {
    throw EGelloException("duration units are not comparable");
  }
  return a < b ? -1 : (a == b ? 0 : 1);
}

// Unlike Compare, answers false for units that cannot be converted, so 12 m does not equal 1 y. A
// conversion too large for 64 bits still throws.
Ref<IOCLBoolean> TOCLDuration::Equals(const Ref<IOCLAny>& other) {
  Ref<IGelloGlobals> g = GetGelloGlobals();
  Ref<IOCLDuration> o = Supports<IOCLDuration>(other);
  if (!o) return g->False();
  if (o->GetUnitsCode() == units_) return g->BooleanOf(amount_->GetInt64Value() == o->GetAmount()->GetInt64Value());
  if (IsScalable() && o->IsScalable()) return g->BooleanOf(ToMicroseconds() == o->ToMicroseconds());
  return g->False();
}

Ref<IOCLDuration> TOCLDuration::Cast(const Ref<IOCLString>& units) {
  return CastToUnits(UnitFromText(GelloCast<IOCLString>(units)->GetValue()));
}

Ref<IOCLDuration> TOCLDuration::CastToUnits(TOCLDurationUnit unit) {
  // Tested first so that a month can be "cast" to month. The result is this very object, not a
  // copy, so a later SetAmount on it changes the original too.
  if (unit == units_) return Ref<IOCLDuration>(this);
  // The comparison rejects tick, year and month as targets, and IsScalable rejects them as
  // sources.
  if (unit <= duMonth || !IsScalable()) throw EGelloException("cannot cast duration to different units");
  Ref<TOCLDuration> d(new TOCLDuration());
  // The unit must be in place before the next call, which divides by that unit's length. The
  // division drops any remainder: 36 hour cast to d gives 1 d.
  d->units_ = unit;
  d->SetFromMicroseconds(ToMicroseconds());
  return d;
}

void TOCLDuration::SetAmount(const Ref<IOCLInteger>& amount) { amount_ = GelloCast<IOCLInteger>(amount); }

// Subtracts the bare amounts without looking at the units, so the number means something when both
// durations share one unit.
Ref<IOCLInteger> TOCLDuration::AmountDifference(const Ref<IOCLDuration>& other) {
  return amount_->Subtract(GelloCast<IOCLDuration>(other)->GetAmount());
}

// Works in floating point and keeps fractions: 36 hour gives about 1.5. Large amounts lose
// precision here instead of overflowing as ToMicroseconds can.
double TOCLDuration::ToDays() {
  if (!IsScalable()) NotScalable();
  return static_cast<double>(amount_->GetInt64Value()) * (static_cast<double>(Units[units_].microseconds) / MicrosecondsPerDay);
}

int64_t TOCLDuration::ToMicroseconds() {
  // Without this check the zero factor of year, month and tick would turn any amount into 0
  // microseconds. For days the limit is 106,751,991; one more no longer fits.
  if (!IsScalable()) NotScalable();
  int64_t r = 0;
  // Beyond 64 bits of microseconds there is no answer.
  if (__builtin_mul_overflow(amount_->GetInt64Value(), Units[units_].microseconds, &r)) throw EInvalidOp();
  return r;
}

// Common exit of the integer arithmetic: a new duration in the same unit. The amount object is
// taken over by reference, not duplicated.
Ref<IOCLDuration> TOCLDuration::WithAmount(const Ref<IOCLInteger>& amount) {
  Ref<TOCLDuration> d(new TOCLDuration());
  d->units_ = units_;
  d->amount_ = amount;
  return d;
}

// The integer counts in this duration's own unit, so 2 m plus 3 is 5 m; nothing is converted, and
// units without a fixed length work as well.
Ref<IOCLDuration> TOCLDuration::PlusInteger(const Ref<IOCLInteger>& n) { return WithAmount(amount_->Add(n)); }
Ref<IOCLDuration> TOCLDuration::MinusInteger(const Ref<IOCLInteger>& n) { return WithAmount(amount_->Subtract(n)); }
Ref<IOCLDuration> TOCLDuration::MultiplyInteger(const Ref<IOCLInteger>& n) { return WithAmount(amount_->Multiply(n)); }
// Integer division, so the unit is not refined to hold a fraction.
Ref<IOCLDuration> TOCLDuration::DivideInteger(const Ref<IOCLInteger>& n) { return WithAmount(amount_->IntDiv(n)); }
Ref<IOCLDuration> TOCLDuration::Negate() { return WithAmount(amount_->NegateInteger()); }

// Adds or subtracts two durations. Equal units are handled first, which is what allows months to
// be added to months although they cannot be converted.
Ref<IOCLDuration> TOCLDuration::Combine(const Ref<IOCLDuration>& other, bool plus) {
  Ref<IOCLDuration> o = GelloCast<IOCLDuration>(other);
  if (o->GetUnitsCode() == units_) return plus ? PlusInteger(o->GetAmount()) : MinusInteger(o->GetAmount());
  if (!IsScalable() || !o->IsScalable()) throw EGelloException("duration units are incompatible");
  // The answer is in the finer unit, so nothing of either side is lost.
  if (o->GetUnitsCode() > units_) {
    // A larger unit code means a finer unit, so this side is converted: 1 d plus 6 hour becomes 24
    // hour plus 6, giving 30 hour.
    Ref<IOCLDuration> mine = CastToUnits(o->GetUnitsCode());
    return plus ? mine->PlusInteger(o->GetAmount()) : mine->MinusInteger(o->GetAmount());
  }
  // Here the other side is the coarser one: 1 hour minus 1 d takes 24 from 1 and gives -23 hour.
  // Converting to a finer unit is exact, since the longer units are whole multiples of the shorter
  // ones.
  Ref<IOCLInteger> theirs = o->CastToUnits(units_)->GetAmount();
  return plus ? PlusInteger(theirs) : MinusInteger(theirs);
}

Ref<IOCLDuration> TOCLDuration::PlusDuration(const Ref<IOCLDuration>& other) { return Combine(other, true); }
Ref<IOCLDuration> TOCLDuration::MinusDuration(const Ref<IOCLDuration>& other) { return Combine(other, false); }

// Expresses the days in the unit already set, so choose the unit first: 0.5 gives 12 when the unit
// is hour. Fractions go to the nearest whole amount, with halves to the even neighbour in the
// default rounding mode, so 2.5 in days becomes 2.
void TOCLDuration::SetFromDays(double days) {
  if (!IsScalable()) NotScalable();
  const double amount = std::nearbyint(days * MicrosecondsPerDay / static_cast<double>(Units[units_].microseconds));
  if (!std::isfinite(amount) || std::fabs(amount) > 9.3e18) throw EInvalidOp();
  amount_ = NewOCLInteger(static_cast<int64_t>(amount));
}

// Truncates toward zero, in contrast to SetFromDays: 90,000,000 microseconds in minutes gives 1,
// and the negative value gives -1.
void TOCLDuration::SetFromMicroseconds(int64_t microseconds) {
  if (!IsScalable()) NotScalable();
  amount_ = NewOCLInteger(microseconds / Units[units_].microseconds);
}

// Relabels without converting: 2 d set to hour becomes 2 hour. Cast is the way to keep the length.
void TOCLDuration::SetUnits(const Ref<IOCLString>& units) {
  units_ = UnitFromText(GelloCast<IOCLString>(units)->GetValue());
}

}  // namespace qv
