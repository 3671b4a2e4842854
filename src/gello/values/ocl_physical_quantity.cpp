/*
 * Holds a GELLO physical quantity as a measure, a number with its units, plus an optional coded
 * analyte. Startup steps register the type, and its script methods cast their operands and call
 * the quantity's own methods. Arithmetic is left to the measure and comes back wrapped in a new
 * quantity, while comparison turns the measure's order into a boolean. Canonical uses the analyte
 * to look up a conversion row, whose units carry the substance, so that amounts of that substance
 * can be converted. A quantity may have no measure; some methods answer undefined or False then,
 * others raise an error.
 */
#include "gello/values/ocl_physical_quantity.h"

#include <cmath>

#include "gello/values/gello_globals.h"
#include "gello/values/gello_registry.h"
#include "gello/values/gello_unit_manager.h"
#include "gello/values/ocl_interval_declare.h"
#include "gello/values/pq_conversion.h"
#include "platform/class_registry.h"
#include "xml/xml_codecs.h"

namespace qv {

namespace {

Ref<IOCLPhysicalQuantity> PQ(const Ref<IOCLAny>& v) { return GelloCast<IOCLPhysicalQuantity>(v); }
// The new Ref points at the same object, so widening a quantity to a plain value makes no copy.
Ref<IOCLAny> Any(const Ref<IOCLPhysicalQuantity>& q) { return Ref<IOCLAny>(q.get()); }
Ref<IOCLBoolean> Answer(bool b) { return GetGelloGlobals()->BooleanOf(b); }

// The argument passes through PQ before it is widened again, so LessThan is handed a quantity and
// decides by comparing measures. The next three work the same way.
Ref<IOCLAny> LtM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return PQ(s)->LessThan(Any(PQ(a->GetItem(0)))); }
Ref<IOCLAny> GtM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return PQ(s)->GreaterThan(Any(PQ(a->GetItem(0)))); }
Ref<IOCLAny> LteM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return PQ(s)->LessOrEqual(Any(PQ(a->GetItem(0)))); }
Ref<IOCLAny> GteM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return PQ(s)->GreaterOrEqual(Any(PQ(a->GetItem(0))));
}
Ref<IOCLAny> ConvertM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Any(PQ(s)->ConvertTo(GelloCast<IOCLString>(a->GetItem(0))));
}
Ref<IOCLAny> CanonicalM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Any(PQ(s)->Canonical(GelloCast<IOCLBoolean>(a->GetItem(0))));
}
Ref<IOCLAny> ValueP(const Ref<IOCLAny>& s) { return Ref<IOCLAny>(PQ(s)->GetQuantityValue().get()); }
Ref<IOCLAny> UnitP(const Ref<IOCLAny>& s) { return Ref<IOCLAny>(PQ(s)->GetQuantityUnit().get()); }

const TGelloStartupStep pqStep(16, [](const Ref<IGelloRegistry>& r) {
  GelloPhysicalQuantityType = TOCLPhysicalQuantity::RegisterType(r);
});
const TGelloInterfaceRegistration<IOCLPhysicalQuantity> pqInterface;
const TClassRegistration<TOCLPhysicalQuantity> pqClass("TOCLPhysicalQuantity");
// Registering the interval reads GelloPhysicalQuantityType, so this step has to run after the one
// above that sets it.
const TGelloStartupStep pqIntervalStep(20, [](const Ref<IGelloRegistry>& r) {
  GelloPhysicalQuantityIntervalType = TOCLPhysicalQuantityInterval::RegisterType(r);
});
const TGelloInterfaceRegistration<IOCLPhysicalQuantityInterval> pqIntervalInterface;
const TClassRegistration<TOCLPhysicalQuantityInterval> pqIntervalClass("TOCLPhysicalQuantityInterval");

// Only the measure is carried over. The result has no analyte, so Canonical on the outcome of any
// arithmetic returns it unchanged.
Ref<IOCLPhysicalQuantity> FromMeasure(const Ref<IGelloMeasure>& m) {
  return Ref<IOCLPhysicalQuantity>(TOCLPhysicalQuantity::CreateFromMeasure(m).get());
}

}  // namespace

// ---- Construction -----------------------------------------------------------------

TOCLPhysicalQuantity::TOCLPhysicalQuantity(const std::string& UnitText, double Value) {
  SetUnitsAndValue(UnitText, Value);
}

Ref<TOCLPhysicalQuantity> TOCLPhysicalQuantity::CreateWithAnalyte(const std::string& UnitText,
                                                                  const Ref<IOCLCodedValue>& Analyte, double Value) {
  // The constructor knows only unit and value, so the analyte is attached afterwards; it may be
  // null.
  auto q = MakeRef<TOCLPhysicalQuantity>(UnitText, Value);
  q->FAnalyte = Analyte;
  return q;
}

// The measure is shared with the caller, not copied. A null one gives a quantity without a
// measure.
Ref<TOCLPhysicalQuantity> TOCLPhysicalQuantity::CreateFromMeasure(const Ref<IGelloMeasure>& Measure) {
  auto q = MakeRef<TOCLPhysicalQuantity>();
  q->FMeasure = Measure;
  return q;
}

// Splits at the first blank: "5 mm Hg" gives the value 5 and the unit "mm Hg". Without a blank, as
// in "5", substr takes the whole text as the number and the unit is empty.
Ref<TOCLPhysicalQuantity> TOCLPhysicalQuantity::CreateFromText(const std::string& Text) {
  const size_t blank = Text.find(' ');
  const double value = XMLStrToFloat(Text.substr(0, blank));
  return MakeRef<TOCLPhysicalQuantity>(blank == std::string::npos ? std::string() : Text.substr(blank + 1), value);
}

// Takes over the unit by its text; the value is the caller's and the analyte of Other is not
// passed on.
Ref<TOCLPhysicalQuantity> TOCLPhysicalQuantity::CreateLike(const Ref<IOCLPhysicalQuantity>& Other, double Value) {
  return MakeRef<TOCLPhysicalQuantity>(Other->GetQuantityUnit()->AsString(), Value);
}

const IGelloValueClass& TOCLPhysicalQuantity::Class() {
  // Built on the first call and kept for the rest of the run, so RegisterType can hand out its
  // address.
  static const TGelloValueClassOf<TOCLPhysicalQuantity> cls("TOCLPhysicalQuantity");
  return cls;
}

Ref<IGelloType> TOCLPhysicalQuantity::RegisterType(const Ref<IGelloRegistry>& registry) {
  // The type comes first because its own methods name it as parameter and result. The Boolean,
  // String and Real types are read here too, so they must be registered by now.
  Ref<IGelloType> t =
      registry->RegisterType("PhysicalQuantity", gkPlain, GelloAnyType, &Class(), IOCLPhysicalQuantity::IID);
  t->SetClassName("TOCLPhysicalQuantity");
  t->SetNumeric(1);
  t->AddMethod("lt", {"rhs"}, {t}, GelloBooleanType, LtM);
  t->AddMethod("gt", {"rhs"}, {t}, GelloBooleanType, GtM);
  t->AddMethod("lte", {"rhs"}, {t}, GelloBooleanType, LteM);
  t->AddMethod("gte", {"rhs"}, {t}, GelloBooleanType, GteM);
  t->AddMethod("convert", {"ToUnits"}, {GelloStringType}, t, ConvertM);
  t->AddMethod("canonical", {"SIUnits"}, {GelloBooleanType}, t, CanonicalM);
  t->AddProperty("value", GelloRealType, ValueP, nullptr);
  t->AddProperty("unit", GelloStringType, UnitP, nullptr);
  return t;
}

// ---- Operations ---------------------------------------------------------------------

const Ref<IGelloMeasure>& TOCLPhysicalQuantity::Measure() const {
  // The operations that cannot go on without a measure reach it through here, so they fail with
  // this message instead of using a null reference.
  if (!FMeasure) throw EGelloException("No Measure supplied");
  return FMeasure;
}

void TOCLPhysicalQuantity::SetUnitsAndValue(const std::string& UnitText, double Value) {
  // Builds a fresh measure instead of altering the old one, which other quantities may share. The
  // analyte is left as it was.
  FMeasure = MakeMeasure(GetUnitManager()->NormaliseUnits(UnitText), Value);
}

Ref<IOCLString> TOCLPhysicalQuantity::GetQuantityUnit() {
  // A missing measure reads as undefined here and in GetQuantityValue, so scripts can look at unit
  // and value without an error.
  if (!FMeasure) return GelloCast<IOCLString>(TOCLString::Class().CreateUndefined());
  return NewOCLString(FMeasure->GetUnits()->GetDisplayText());
}

Ref<IOCLReal> TOCLPhysicalQuantity::GetQuantityValue() {
  if (!FMeasure) return GelloCast<IOCLReal>(TOCLReal::Class().CreateUndefined());
  return NewOCLReal(FMeasure->GetValue());
}

// The result keeps the analyte, unlike that of arithmetic, so it can still be passed to Canonical.
Ref<IOCLPhysicalQuantity> TOCLPhysicalQuantity::ConvertTo(const Ref<IOCLString>& Units) {
  const std::string target = Units->AsString();
  // Already in the wanted unit, judged by exact display text: answers this same object, not a
  // copy. FMeasure is tested first because the unit would be undefined without it; that case falls
  // through to Measure(), which raises.
  if (FMeasure && GetQuantityUnit()->AsString() == target) return Ref<IOCLPhysicalQuantity>(this);
  const double value = Measure()->Convert(FindOrCreateBaseUnit(target))->GetValue();
  return Ref<IOCLPhysicalQuantity>(CreateWithAnalyte(target, FAnalyte, value).get());
}

// Converts to one of the two units in the analyte's conversion row: the to unit when SIUnits is
// true, else the from unit. An analyte without a row raises an error in the TOCLPQConversion
// constructor.
Ref<IOCLPhysicalQuantity> TOCLPhysicalQuantity::Canonical(const Ref<IOCLBoolean>& SIUnits) {
  // Without an analyte there is no row to look up, so the quantity is its own canonical form.
  if (!FAnalyte) return Ref<IOCLPhysicalQuantity>(this);
  auto conversion = MakeRef<TOCLPQConversion>(FAnalyte->GetCodeText(), FAnalyte->GetCodeSystemText());
  Ref<TGelloMeasureUnits> target = SIUnits->IsTrue() ? conversion->GetToUnits() : conversion->GetFromUnits();
  Ref<IGelloMeasure> m = Measure();
  Ref<TGelloMeasureUnits> units = m->GetUnits();
  // The target units are tied to a substance, so plain units are first redefined as units of that
  // substance. The number stays the same; only the units change. Units that already name a
  // substance are used as they are.
  if (!units->GetSubstance()) {
    Ref<TGelloSubstance> substance = conversion->GetSubstance();
    Ref<TGelloMeasureUnits> tagged = units;
    // Mole units are multiplied by the molar mass units, the same step TOCLPQConversion applies to
    // its to units, so that moles and mass of the substance can be converted into each other.
    if (units->IsMoles() && substance->GetMolarMassUnits())
      tagged = units->MultiplyUnits(substance->GetMolarMassUnits());
    // Named by the units' own text form, so the tagged unit always keeps
    // their scale (an unnamed product would otherwise share one name).
    m = MakeRef<TGelloMeasure>(DefineUnit(units->AsString() + ":" + substance->GetName(), tagged, substance),
                               m->GetValue());
  }
  return FromMeasure(m->Convert(target));
}

Ref<IOCLPhysicalQuantity> TOCLPhysicalQuantity::DivideByQuantity(const Ref<IOCLPhysicalQuantity>& Other) {
  // Measure() raises if this quantity has no measure. The units of the result are whatever the
  // measure's division yields; the other operations below follow the same pattern.
  return FromMeasure(Measure()->Divide(Other->GetMeasure()));
}
Ref<IOCLPhysicalQuantity> TOCLPhysicalQuantity::DivideByReal(const Ref<IOCLReal>& X) {
  return FromMeasure(Measure()->DivideByValue(X->GetValue()));
}
Ref<IOCLPhysicalQuantity> TOCLPhysicalQuantity::SubtractQuantity(const Ref<IOCLPhysicalQuantity>& Other) {
  return FromMeasure(Measure()->Subtract(Other->GetMeasure()));
}
Ref<IOCLPhysicalQuantity> TOCLPhysicalQuantity::SubtractReal(const Ref<IOCLReal>& X) {
  return FromMeasure(Measure()->SubtractValue(X->GetValue()));
}
Ref<IOCLPhysicalQuantity> TOCLPhysicalQuantity::MultiplyByQuantity(const Ref<IOCLPhysicalQuantity>& Other) {
  return FromMeasure(Measure()->Multiply(Other->GetMeasure()));
}
Ref<IOCLPhysicalQuantity> TOCLPhysicalQuantity::MultiplyByReal(const Ref<IOCLReal>& X) {
  return FromMeasure(Measure()->MultiplyByValue(X->GetValue()));
}
Ref<IOCLPhysicalQuantity> TOCLPhysicalQuantity::AddQuantity(const Ref<IOCLPhysicalQuantity>& Other) {
  return FromMeasure(Measure()->Add(Other->GetMeasure()));
}
Ref<IOCLPhysicalQuantity> TOCLPhysicalQuantity::AddReal(const Ref<IOCLReal>& X) {
  return FromMeasure(Measure()->AddValue(X->GetValue()));
}

// ---- Value behaviour ------------------------------------------------------------------

std::string TOCLPhysicalQuantity::AsString() {
  // Text output never raises for a missing measure, unlike Compare and the arithmetic.
  if (!FMeasure) return "<null>";
  return XMLFloatToStr(FMeasure->GetValue()) + " " + FMeasure->GetUnits()->GetDisplayText();
}

namespace {
// The other quantity's measure, or "No Measure supplied".
Ref<IGelloMeasure> OtherMeasure(const Ref<IOCLPhysicalQuantity>& q) {
  Ref<IGelloMeasure> m = q->GetMeasure();
  if (!m) throw EGelloException("No Measure supplied");
  return m;
}
}  // namespace

// An order needs two measures, so a missing one on either side raises an error here, where Equals
// would answer False.
int32_t TOCLPhysicalQuantity::Compare(const Ref<IOCLAny>& other) {
  Ref<IOCLPhysicalQuantity> q = PQ(other);
  return Measure()->Compare(OtherMeasure(q));
}

Ref<IOCLBoolean> TOCLPhysicalQuantity::Equals(const Ref<IOCLAny>& other) {
  Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(other);
  // Another kind of value or a missing measure counts as unequal, not as an error. Two quantities
  // that both lack a measure are therefore unequal as well.
  if (!FMeasure || !q || !q->GetMeasure()) return GetGelloGlobals()->False();
  return Answer(FMeasure->IsEqual(q->GetMeasure()));
}

Ref<IOCLAny> TOCLPhysicalQuantity::GenericAdd(const Ref<IOCLAny>& other) { return Any(AddQuantity(PQ(other))); }
Ref<IOCLAny> TOCLPhysicalQuantity::GenericSubtract(const Ref<IOCLAny>& other) {
  return Any(SubtractQuantity(PQ(other)));
}
Ref<IOCLAny> TOCLPhysicalQuantity::GenericDivide(const Ref<IOCLAny>& other) {
  // A quantity is tried first; anything else must be a Real. Integers pass too, since IOCLInteger
  // extends IOCLReal. Add and subtract accept only quantities.
  if (Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(other)) return Any(DivideByQuantity(q));
  return Any(DivideByReal(GelloCast<IOCLReal>(other)));
}
Ref<IOCLAny> TOCLPhysicalQuantity::GenericMultiply(const Ref<IOCLAny>& other) {
  if (Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(other)) return Any(MultiplyByQuantity(q));
  return Any(MultiplyByReal(GelloCast<IOCLReal>(other)));
}
Ref<IOCLAny> TOCLPhysicalQuantity::GenericSqrt() { return Any(FromMeasure(Measure()->Sqrt())); }

Ref<IOCLBoolean> TOCLPhysicalQuantity::GreaterThan(const Ref<IOCLAny>& other) {
  // Without a measure all four order tests answer False, so "not greater" does not imply "less or
  // equal". If only the other quantity lacks its measure, OtherMeasure raises; a value that is no
  // quantity goes to the base class.
  if (!FMeasure) return GetGelloGlobals()->False();
  if (Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(other))
    return Answer(FMeasure->Compare(OtherMeasure(q)) > 0);
  return TOCLAny::GreaterThan(other);
}
Ref<IOCLBoolean> TOCLPhysicalQuantity::GreaterOrEqual(const Ref<IOCLAny>& other) {
  if (!FMeasure) return GetGelloGlobals()->False();
  if (Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(other))
    return Answer(FMeasure->Compare(OtherMeasure(q)) >= 0);
  return TOCLAny::GreaterOrEqual(other);
}
Ref<IOCLBoolean> TOCLPhysicalQuantity::LessThan(const Ref<IOCLAny>& other) {
  if (!FMeasure) return GetGelloGlobals()->False();
  if (Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(other))
    return Answer(FMeasure->Compare(OtherMeasure(q)) < 0);
  return TOCLAny::LessThan(other);
}
Ref<IOCLBoolean> TOCLPhysicalQuantity::LessOrEqual(const Ref<IOCLAny>& other) {
  if (!FMeasure) return GetGelloGlobals()->False();
  if (Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(other))
    return Answer(FMeasure->Compare(OtherMeasure(q)) <= 0);
  return TOCLAny::LessOrEqual(other);
}

// ---- Interval ---------------------------------------------------------------------

const IGelloValueClass& TOCLPhysicalQuantityInterval::Class() {
  static const TGelloValueClassOf<TOCLPhysicalQuantityInterval> cls("TOCLPhysicalQuantityInterval");
  return cls;
}

Ref<IGelloType> TOCLPhysicalQuantityInterval::RegisterType(const Ref<IGelloRegistry>& registry) {
  // The element type is passed by its current value, so GelloPhysicalQuantityType must already be
  // set.
  return DeclareTypedInterval<IOCLPhysicalQuantityInterval, IOCLPhysicalQuantity>(
      registry, "PhysicalQuantityInterval", &Class(), IOCLPhysicalQuantityInterval::IID, GelloPhysicalQuantityType);
}

// ---- Conversion ---------------------------------------------------------------------

TOCLPQConversion::TOCLPQConversion(const std::string& Code, const std::string& CodeSystem) {
  // The row is found by code and code system together. It stays a plain pointer that is not freed
  // here, and the references below point into it, so they serve only within this constructor.
  TPQConversion* row = GetPQConversionManager()->FindConversion(Code, CodeSystem);
  if (!row) throw EGelloException("PQConversion: unable to locate conversion for (" + Code + "," + CodeSystem + ")");
  FFactor = row->FFactor;
  const std::string& code = row->FSnomedcode;
  const std::string& from = row->FFromunit;
  const std::string& to = row->FToUnit;
  // A molecular weight other than 0 means moles and mass can be related. The substance is defined
  // first, since both units are tied to it.
  if (row->FMolecularWeight != 0) {
    FSubstance = DefineSubstance(code, row->FMolecularWeight);
    Ref<TGelloMeasureUnits> toUnits = FindOrCreateBaseUnit(to);
    // Only the to unit is multiplied by the molar mass; the from unit is tagged as it stands. The
    // code is part of each unit name, as in "mg:123", so units of different substances do not
    // share a name.
    if (Ref<TGelloMeasureUnits> mm = FSubstance->GetMolarMassUnits()) toUnits = toUnits->MultiplyUnits(mm);
    FToUnits = DefineUnit(to + ":" + code, toUnits, FSubstance);
    FFromUnits = DefineUnit(from + ":" + code, FindOrCreateBaseUnit(from), FSubstance);
  } else {
    // With weight 0 the units are only tagged with the substance, and the row's own factor is what
    // links them.
    FSubstance = FindOrCreateSubstance(code);
    FFromUnits = DefineUnit(from + ":" + code, FindOrCreateBaseUnit(from), FSubstance);
    FToUnits = DefineUnit(to + ":" + code, FindOrCreateBaseUnit(to), FSubstance);
  }
}

double TOCLPQConversion::GetConversionFactor() const {
  // With a molar mass the factor follows from the unit scales: a from scale of 2 and a to scale of
  // 8 give 0.25. Otherwise the factor stored in the row is used.
  if (FSubstance && FSubstance->GetMolarMassUnits()) return FFromUnits->GetScale() / FToUnits->GetScale();
  return FFactor;
}

}  // namespace qv
