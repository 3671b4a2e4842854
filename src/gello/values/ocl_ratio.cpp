/*
 * Gives scripts a ratio that compares by its quotient and a verdict that carries its reason.
 * Static objects enter the classes, interfaces and two start-up steps; when a step runs,
 * RegisterType builds the script type from the small functions at the top, which cast the untyped
 * receiver and call its getters. The six ratio comparisons go through GetValueAsDouble, so 1:2 and
 * 2:4 are equal although their texts differ. The shared type variables tie the steps together: the
 * Ratio type must be stored before a ratio interval is declared over it.
 */
#include "gello/values/ocl_ratio.h"

#include <cmath>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_interval_declare.h"
#include "platform/class_registry.h"

namespace qv {

namespace {

// Casts to the interface and not to TOCLRatio, so the script members work on whatever implements
// IOCLRatio.
Ref<IOCLRatio> RatioSelf(const Ref<IOCLAny>& v) { return GelloCast<IOCLRatio>(v); }
Ref<IOCLAny> GetValueM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return RatioSelf(s)->GetValueAsReal(); }
Ref<IOCLAny> NumeratorP(const Ref<IOCLAny>& s) { return RatioSelf(s)->numerator(); }
Ref<IOCLAny> DenominatorP(const Ref<IOCLAny>& s) { return RatioSelf(s)->denominator(); }
Ref<IOCLAny> SeparatorP(const Ref<IOCLAny>& s) { return RatioSelf(s)->separator(); }

// Casts to the concrete class because GetReason is declared there and is not an override of an
// interface method. Another implementation of IOCLAnnotatedBoolean would not do as the receiver.
Ref<IOCLAny> ValueP(const Ref<IOCLAny>& s) { return GelloCast<TOCLAnnotatedBoolean>(s)->GetValue(); }
Ref<IOCLAny> ReasonP(const Ref<IOCLAny>& s) { return GelloCast<TOCLAnnotatedBoolean>(s)->GetReason(); }

// Hands out the shared True and False of the globals instead of making a new boolean for each
// comparison.
Ref<IOCLBoolean> Answer(bool b) { return b ? GetGelloGlobals()->True() : GetGelloGlobals()->False(); }

// The lambda has to store the result, since TOCLRatio::RegisterType only returns the type;
// GetGelloType would otherwise not find it.
const TGelloStartupStep ratioStep(17, [](const Ref<IGelloRegistry>& r) { GelloRatioType = TOCLRatio::RegisterType(r); });
// The result can be dropped here because this RegisterType sets GelloAnnotatedBooleanType itself.
const TGelloStartupStep annotatedStep(50, [](const Ref<IGelloRegistry>& r) { TOCLAnnotatedBoolean::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLRatio> ratioInterface;
const TGelloInterfaceRegistration<IOCLRatioInterval> ratioIntervalInterface;
const TGelloInterfaceRegistration<IOCLAnnotatedBoolean> annotatedInterface;
const TClassRegistration<TOCLRatio> ratioClass("TOCLRatio");
const TClassRegistration<TOCLRatioInterval> ratioIntervalClass("TOCLRatioInterval");
const TClassRegistration<TOCLAnnotatedBoolean> annotatedClass("TOCLAnnotatedBoolean");

}  // namespace

// Boxes all three parts, so a ratio built this way starts without null parts. Both numbers are
// plain doubles, with the numerator first: swapping them compiles and inverts the quotient.
TOCLRatio::TOCLRatio(const std::string& separator, double numerator, double denominator)
    : denominator_(NewOCLReal(denominator)),
      numerator_(NewOCLReal(numerator)),
      separator_(NewOCLString(separator.empty() ? ":" : separator)) {}

const IGelloValueClass& TOCLRatio::Class() {
  // A function-local static is built on the first call, once even with several threads, so code
  // running during static initialisation can ask for it from another source file.
  static const TGelloValueClassOf<TOCLRatio> cls("TOCLRatio");
  return cls;
}

Ref<IGelloType> TOCLRatio::RegisterType(const Ref<IGelloRegistry>& registry) {
  // The shared type variables are read at this moment, so the any, real and string types must
  // already be in place when the step runs.
  Ref<IGelloType> t = registry->RegisterType("Ratio", gkPlain, GelloAnyType, &Class(), IOCLRatio::IID);
  t->SetClassName("TOCLRatio");
  t->AddMethod("get_value", {}, {}, GelloRealType, GetValueM);
  t->AddProperty("numerator", GelloRealType, NumeratorP, nullptr);
  t->AddProperty("denominator", GelloRealType, DenominatorP, nullptr);
  t->AddProperty("separator", GelloStringType, SeparatorP, nullptr);
  return t;
}

// A null part adds nothing to the text, so a default-constructed ratio gives the empty string
// where GetValueAsDouble would throw.
std::string TOCLRatio::AsString() {
  return (numerator_ ? numerator_->AsString() : "") + (separator_ ? separator_->AsString() : "") +
         (denominator_ ? denominator_->AsString() : "");
}

double TOCLRatio::GetValueAsDouble() {
  // Comparisons rely on this check too: comparing a ratio that lacks either number raises this
  // exception and does not answer False.
  if (!numerator_ || !denominator_) throw EGelloException("ratio has no numerator or denominator");
  const double n = numerator_->GetValue(), d = denominator_->GetValue();
  // Must come before the next test, which looks at the denominator alone and would turn 0/0 into
  // an infinity.
  if (d == 0 && n == 0) throw EInvalidOp();
  // Comparing sign bits also covers negative zero: 1 over 0 gives plus infinity, -1 over 0 gives
  // minus infinity, and -1 over -0.0 gives plus infinity again.
  if (d == 0) return std::signbit(n) != std::signbit(d) ? -INFINITY : INFINITY;
  return n / d;
}

// The quotients are compared exactly, with no tolerance: 1:2 equals 2:4, but 0.1:0.3 does not
// equal 1:3, because the two divisions round to different doubles. The separator plays no part. An
// operand that is not a ratio answers False.
Ref<IOCLBoolean> TOCLRatio::Equals(const Ref<IOCLAny>& other) {
  Ref<IOCLRatio> x = Supports<IOCLRatio>(other);
  return x ? Answer(GetValueAsDouble() == x->GetValueAsDouble()) : GetGelloGlobals()->False();
}
Ref<IOCLBoolean> TOCLRatio::NotEquals(const Ref<IOCLAny>& other) {
  Ref<IOCLRatio> x = Supports<IOCLRatio>(other);
  return x ? Answer(GetValueAsDouble() != x->GetValueAsDouble()) : GetGelloGlobals()->False();
}
// For an operand that is not a ratio the ordering tests defer to TOCLAny, unlike Equals, which
// answers False itself. Infinite quotients order as usual, so 1:0 is greater than 5:1.
Ref<IOCLBoolean> TOCLRatio::GreaterThan(const Ref<IOCLAny>& other) {
  Ref<IOCLRatio> x = Supports<IOCLRatio>(other);
  return x ? Answer(GetValueAsDouble() > x->GetValueAsDouble()) : TOCLAny::GreaterThan(other);
}
Ref<IOCLBoolean> TOCLRatio::GreaterOrEqual(const Ref<IOCLAny>& other) {
  Ref<IOCLRatio> x = Supports<IOCLRatio>(other);
  return x ? Answer(GetValueAsDouble() >= x->GetValueAsDouble()) : TOCLAny::GreaterOrEqual(other);
}
Ref<IOCLBoolean> TOCLRatio::LessThan(const Ref<IOCLAny>& other) {
  Ref<IOCLRatio> x = Supports<IOCLRatio>(other);
  return x ? Answer(GetValueAsDouble() < x->GetValueAsDouble()) : TOCLAny::LessThan(other);
}
Ref<IOCLBoolean> TOCLRatio::LessOrEqual(const Ref<IOCLAny>& other) {
  Ref<IOCLRatio> x = Supports<IOCLRatio>(other);
  return x ? Answer(GetValueAsDouble() <= x->GetValueAsDouble()) : TOCLAny::LessOrEqual(other);
}

const IGelloValueClass& TOCLRatioInterval::Class() {
  static const TGelloValueClassOf<TOCLRatioInterval> cls("TOCLRatioInterval");
  return cls;
}

Ref<IGelloType> TOCLRatioInterval::RegisterType(const Ref<IGelloRegistry>& registry) {
  // GelloRatioType is passed by its present value, so the Ratio type has to be registered before
  // this call.
  return DeclareTypedInterval<IOCLRatioInterval, IOCLRatio>(registry, "RatioInterval", &Class(),
                                                            IOCLRatioInterval::IID, GelloRatioType);
}

// Both parts start as objects and not as null, so a fresh verdict can be read at once, before a
// rule has set anything.
TOCLAnnotatedBoolean::TOCLAnnotatedBoolean()
    : reason_(NewOCLString("")), value_(NewOCLBoolean(TOCLBool::oclUnknown)) {}

const IGelloValueClass& TOCLAnnotatedBoolean::Class() {
  static const TGelloValueClassOf<TOCLAnnotatedBoolean> cls("TOCLAnnotatedBoolean");
  return cls;
}

Ref<IGelloType> TOCLAnnotatedBoolean::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t =
      registry->RegisterType("AnnotatedBoolean", gkPlain, GelloAnyType, &Class(), IOCLAnnotatedBoolean::IID);
  t->SetClassName("TOCLAnnotatedBoolean");
  t->AddProperty("value", GelloBooleanType, ValueP, nullptr);
  t->AddProperty("reason", GelloStringType, ReasonP, nullptr);
  // GetGelloType reads this variable, so it has to be set for annotated booleans to report their
  // type.
  GelloAnnotatedBooleanType = t;
  return t;
}

}  // namespace qv
