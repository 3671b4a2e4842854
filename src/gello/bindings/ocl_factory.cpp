/*
 * Turns calls from GELLO text into new GELLO values. A call arrives in one of the small wrapper
 * functions, which casts the called value to IOCLFactory, takes the arguments from the list by
 * position and calls the matching TOCLFactory method. That method either gets a blank value from
 * CreateOfType and fills it through setters or by parsing, or builds the value directly, as HD,
 * Observation, SnomedCodedValue, SnomedCV and uniqueID do. RegisterType pairs the GELLO names and
 * parameter lists with the wrappers. Static objects hand that registration and the making of the
 * Factory global to the GELLO runtime.
 */
#include "gello/bindings/ocl_factory.h"

#include "gello/bindings/ocl_glif.h"
#include "gello/bindings/ocl_hd_value.h"
#include "gello/bindings/ocl_mlm.h"
#include "gello/bindings/ocl_observation.h"
#include "gello/bindings/ocl_output.h"
#include "gello/values/gello_environment.h"
#include "hl7/hl7_combo_base.h"
#include "platform/class_registry.h"
#include "util/encoders.h"

namespace qv {

namespace {

// A value of the class recorded on a registered type, made through the
// registry of classes by name; it keeps its class's own GELLO type.
template <class I>
Ref<I> CreateOfType(const std::string& typeName) {
  // The class name is read from the type at each call, so a type recorded with another class
  // changes what is made here without a change to this code. The type has to be in the registry
  // before a factory method asks for it.
  const std::string className = GetGelloRegistry()->FindType(typeName)->GetClassName();
  TObject* object = CreateRegisteredObject(className);
  // A null object fails this cast just as an object that is no GELLO value does. Both end in the
  // raise, and delete on null does nothing.
  auto* value = dynamic_cast<IOCLAny*>(object);
  if (!value) {
    delete object;
    RaiseInterfaceNotSupported();
  }
  // The object goes into a Ref before the cast to I, so from here on its lifetime is the Ref's
  // business and no longer a matter for delete.
  return GelloCast<I>(Ref<IOCLAny>(value));
}

// Goes through GelloCast although the argument is a string reference already, so that it meets the
// cast's own checks before GetValue reads it.
std::string TextOf(const Ref<IOCLString>& s) { return GelloCast<IOCLString>(s)->GetValue(); }

// In the wrappers below, s is the value the method was called on and a holds the arguments in the
// order of the parameter names in RegisterType. An index here and a position there have to change
// together.
Ref<IOCLFactory> FactoryOf(const Ref<IOCLAny>& v) { return GelloCast<IOCLFactory>(v); }
Ref<IOCLString> Str(const Ref<IGelloList>& a, int i) { return GelloCast<IOCLString>(a->GetItem(i)); }

// Serves the CodedValue overload with one argument; the next wrapper serves the one with two. The
// parameter list that RegisterType pairs with each wrapper tells them apart.
Ref<IOCLAny> CodedValueTextM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->CodedValue(Str(a, 0));
}
Ref<IOCLAny> CodedValueM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->CodedValue(Str(a, 0), Str(a, 1));
}
Ref<IOCLAny> AbsoluteTimeM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->AbsoluteTime(Str(a, 0));
}
Ref<IOCLAny> DurationM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->Duration(GelloCast<IOCLInteger>(a->GetItem(0)), Str(a, 1));
}
Ref<IOCLAny> AbsoluteTimeIntervalM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->AbsoluteTimeInterval(Str(a, 0), Str(a, 1));
}
// Takes number and unit in one text, such as "5 mg"; the next wrapper takes them apart, as 5 and
// "mg".
Ref<IOCLAny> PhysicalQuantityTextM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->PhysicalQuantity(Str(a, 0));
}
Ref<IOCLAny> PhysicalQuantityM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->PhysicalQuantity(GelloCast<IOCLReal>(a->GetItem(0)), Str(a, 1));
}
Ref<IOCLAny> PhysicalQuantityIntervalM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->PhysicalQuantityInterval(Str(a, 0), Str(a, 1));
}
Ref<IOCLAny> RatioM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return FactoryOf(s)->Ratio(Str(a, 0)); }
Ref<IOCLAny> SnomedUtteranceM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->SnomedUtterance(Str(a, 0));
}
Ref<IOCLAny> SnomedCVM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return FactoryOf(s)->SnomedCV(Str(a, 0)); }
Ref<IOCLAny> SnomedCodedValueM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->SnomedCodedValue(Str(a, 0), Str(a, 1));
}
Ref<IOCLAny> ProviderM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return FactoryOf(s)->Provider(Str(a, 0)); }
Ref<IOCLAny> OutputM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return FactoryOf(s)->Output(Str(a, 0)); }
Ref<IOCLAny> MLMM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return FactoryOf(s)->MLM(Str(a, 0)); }
Ref<IOCLAny> GTSM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return FactoryOf(s)->GTS(Str(a, 0)); }
// Arguments 0 to 5 are value, code, value type, reference range, abnormal flag and date. The value
// is cast no further than IOCLAny, because Observation chooses how to write it by the interfaces
// it supports.
Ref<IOCLAny> ObservationM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->Observation(GelloCast<IOCLAny>(a->GetItem(0)), GelloCast<IOCLCodedValue>(a->GetItem(1)),
                                   Str(a, 2), Str(a, 3), Str(a, 4), Str(a, 5));
}
Ref<IOCLAny> GLIFDecisionResultM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->GLIFDecisionResult(Str(a, 0), GelloCast<IOCLBoolean>(a->GetItem(1)), Str(a, 2),
                                          GelloCast<IOCLInteger>(a->GetItem(3)));
}
Ref<IOCLAny> AnnotatedBooleanM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->AnnotatedBoolean(GelloCast<IOCLBoolean>(a->GetItem(0)), Str(a, 1));
}
Ref<IOCLAny> HDM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return FactoryOf(s)->HD(Str(a, 0), Str(a, 1), Str(a, 2));
}
Ref<IOCLAny> UniqueIDM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return FactoryOf(s)->uniqueID(); }

// Writes a coded element into the first OBX-5 repetition; a value type
// whose values are no coded elements keeps the code's identifier as text.
void WriteCE(const Ref<IOBX>& obx, const std::string& code, const std::string& text, const std::string& system) {
  // The coded element is tried first because it can hold all three parts. A repetition with
  // neither interface is left as it is, without a raise.
  Ref<IInterface> first = As<IOBXValues>(obx)->GetObservationValue(0);
  if (Ref<IHL7CE> ce = Supports<IHL7CE>(first)) {
    ce->SetIdentifier(code);
    ce->SetText(text);
    ce->SetNameOfCodingSystem(system);
  } else if (Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(first)) {
    simple->SetSimpleTypeValue(code);
  }
}

// Writes plain text into the first OBX-5 repetition. A simple type takes it directly; for other
// types the text goes through the segment's own setter, so it still has a way in.
void WriteText(const Ref<IOBX>& obx, const std::string& text) {
  Ref<IInterface> first = As<IOBXValues>(obx)->GetObservationValue(0);
  if (Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(first)) simple->SetSimpleTypeValue(text);
  else obx->SetObservation_Value(0, text);
}

// The number text before the first blank and the unit after it.
void SplitQuantity(const std::string& text, double& value, std::string& unit) {
  // "5 mg" gives 5 and "mg"; "5 mg per day" gives 5 and "mg per day", since only the first blank
  // splits. Without a blank, substr takes the whole text as the number and the unit is empty.
  const size_t blank = text.find(' ');
  value = GelloTextToFloat(text.substr(0, blank));
  unit = blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

// The registration is handed over as a function rather than called here, because RegisterType
// needs a registry and looks up other types in it.
const TGelloStartupStep factoryStep(55, [](const Ref<IGelloRegistry>& r) { TOCLFactory::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLFactory> factoryInterface;

// Every run's Factory global.
const bool factoryHook = [] {
  // The lambda runs once, while static objects are initialised; the bool exists only to trigger
  // it. Just NewFactory is set, and it makes a new object per call, which is enough because the
  // factory keeps nothing between calls.
  TGelloRunHooks hooks;
  hooks.NewFactory = [] { return Ref<IOCLAny>(new TOCLFactory()); };
  AddGelloRunHooks(std::move(hooks));
  return true;
}();

}  // namespace

// The registry is given the address of this object, so it is a function-local static: built on the
// first call and alive until the program ends.
const IGelloValueClass& TOCLFactory::Class() {
  static const TGelloValueClassOf<TOCLFactory> cls("TOCLFactory");
  return cls;
}

Ref<IGelloType> TOCLFactory::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Factory", gkPlain, GelloAnyType, &Class(), IOCLFactory::IID);
  t->SetClassName("TOCLFactory");
  // Names are looked up while RegisterType runs, not when a method is called, so the types named
  // this way have to be registered earlier.
  auto type = [&](const char* name) { return registry->FindType(name); };
  const Ref<IGelloType> S = GelloStringType;
  // Each entry lists parameter names, parameter types, result type and wrapper. Names and types
  // pair up by position, and the wrapper reads its arguments at those same positions.
  t->AddMethod("CodedValue", {"s"}, {S}, GelloCodedValueType, CodedValueTextM);
  t->AddMethod("CodedValue", {"code", "code_system"}, {S, S}, GelloCodedValueType, CodedValueM);
  t->AddMethod("AbsoluteTime", {"s"}, {S}, GelloAbsoluteTimeType, AbsoluteTimeM);
  t->AddMethod("Duration", {"amount", "units"}, {GelloIntegerType, S}, GelloDurationType, DurationM);
  t->AddMethod("AbsoluteTimeInterval", {"Lower_limit", "Upper_Limit"}, {S, S}, type("AbsoluteTimeInterval"),
               AbsoluteTimeIntervalM);
  t->AddMethod("PhysicalQuantity", {"s"}, {S}, GelloPhysicalQuantityType, PhysicalQuantityTextM);
  t->AddMethod("PhysicalQuantity", {"value", "unit"}, {GelloRealType, S}, GelloPhysicalQuantityType,
               PhysicalQuantityM);
  t->AddMethod("PhysicalQuantityInterval", {"Lower_limit", "Upper_Limit"}, {S, S}, GelloPhysicalQuantityIntervalType,
               PhysicalQuantityIntervalM);
  t->AddMethod("Ratio", {"s"}, {S}, GelloRatioType, RatioM);
  t->AddMethod("SnomedUtterance", {"s"}, {S}, GelloSDType, SnomedUtteranceM);
  t->AddMethod("SnomedCV", {"SMExpression"}, {S}, GelloCodedValueType, SnomedCVM);
  t->AddMethod("SnomedCodedValue", {"code", "text"}, {S, S}, GelloCodedValueType, SnomedCodedValueM);
  t->AddMethod("Provider", {"s"}, {S}, type("Provider"), ProviderM);
  t->AddMethod("Output", {"Text"}, {S}, type("Output"), OutputM);
  t->AddMethod("MLM", {"MLMName"}, {S}, type("MLM"), MLMM);
  t->AddMethod("GTS", {"intervals"}, {S}, GelloGTSType, GTSM);
  // The value is declared with the type of any value, so GELLO text may pass a string, number,
  // code, truth value, quantity or time; the other parameters are fixed types.
  t->AddMethod("Observation",
               {"value", "code", "value_type", "reference_range", "abnormal_flag", "observation_date"},
               {GelloAnyType, GelloCodedValueType, S, S, S, S}, GelloObservationType, ObservationM);
  t->AddMethod("GLIFDecisionResult", {"question", "answer", "reason", "weight"},
               {S, GelloBooleanType, S, GelloIntegerType}, type("GLIFDecisionResult"), GLIFDecisionResultM);
  t->AddMethod("AnnotatedBoolean", {"value", "reason"}, {GelloBooleanType, S}, type("AnnotatedBoolean"),
               AnnotatedBooleanM);
  t->AddMethod("HD", {"namespaceID", "universalID", "universalIDType"}, {S, S, S}, type("HD"), HDM);
  t->AddMethod("uniqueID", {}, {}, S, UniqueIDM);
  return t;
}

// The text is parsed by the new value itself, in SetFromString; no format is checked here.
Ref<IOCLAbsoluteTime> TOCLFactory::AbsoluteTime(const Ref<IOCLString>& s) {
  Ref<IOCLAbsoluteTime> v = CreateOfType<IOCLAbsoluteTime>("AbsoluteTime");
  v->SetFromString(TextOf(s));
  return v;
}

// Both texts go through AbsoluteTime, so each limit is a separate new value, read by the same
// rules as a single time.
Ref<IOCLAbsoluteTimeInterval> TOCLFactory::AbsoluteTimeInterval(const Ref<IOCLString>& lower,
                                                                const Ref<IOCLString>& upper) {
  Ref<IOCLAbsoluteTimeInterval> v = CreateOfType<IOCLAbsoluteTimeInterval>("AbsoluteTimeInterval");
  v->Setlower_limit(AbsoluteTime(lower));
  v->Setupper_limit(AbsoluteTime(upper));
  return v;
}

Ref<IOCLCodedValue> TOCLFactory::CodedValue(const Ref<IOCLString>& s) {
  Ref<IOCLCodedValue> v = CreateOfType<IOCLCodedValue>("CodedValue");
  v->SetFromString(TextOf(s));
  return v;
}

// Fills the code and its system only; no concept name is set, unlike SnomedCodedValue, which takes
// a text beside the code.
Ref<IOCLCodedValue> TOCLFactory::CodedValue(const Ref<IOCLString>& code, const Ref<IOCLString>& codeSystem) {
  Ref<IOCLCodedValue> v = CreateOfType<IOCLCodedValue>("CodedValue");
  v->SetCode(TextOf(code));
  v->SetCodeSystem(TextOf(codeSystem));
  return v;
}

// The units are passed on as the String value given, not unwrapped through TextOf as in
// PhysicalQuantity.
Ref<IOCLDuration> TOCLFactory::Duration(const Ref<IOCLInteger>& amount, const Ref<IOCLString>& units) {
  Ref<IOCLDuration> v = CreateOfType<IOCLDuration>("Duration");
  v->SetAmount(amount);
  v->SetUnits(units);
  return v;
}

Ref<IOCLGLIFDecisionResult> TOCLFactory::GLIFDecisionResult(const Ref<IOCLString>& question,
                                                            const Ref<IOCLBoolean>& answer,
                                                            const Ref<IOCLString>& reason,
                                                            const Ref<IOCLInteger>& weight) {
  Ref<IOCLGLIFDecisionResult> v = CreateOfType<IOCLGLIFDecisionResult>("GLIFDecisionResult");
  v->SetQuestion(question);
  v->SetAnswer(answer);
  v->SetReason(reason);
  v->SetWeight(weight);
  return v;
}

Ref<IOCLAnnotatedBoolean> TOCLFactory::AnnotatedBoolean(const Ref<IOCLBoolean>& value, const Ref<IOCLString>& reason) {
  Ref<IOCLAnnotatedBoolean> v = CreateOfType<IOCLAnnotatedBoolean>("AnnotatedBoolean");
  // The setters are called on the implementing class, so the interface returned by CreateOfType is
  // not enough. The plain pointer is good only while v holds the object. If the registered class
  // is not TOCLAnnotatedBoolean, the method raises.
  auto* annotated = ObjectOf<TOCLAnnotatedBoolean>(v);
  if (!annotated) RaiseInterfaceNotSupported();
  annotated->SetValue(value);
  annotated->SetReason(reason);
  return v;
}

Ref<IOCLGTS> TOCLFactory::GTS(const Ref<IOCLString>& intervals) {
  Ref<IOCLGTS> v = CreateOfType<IOCLGTS>("GTS");
  v->SetFromString(TextOf(intervals));
  return v;
}

// Built directly from its three texts, so the class recorded on the type "HD" plays no part here.
Ref<IOCLHD> TOCLFactory::HD(const Ref<IOCLString>& namespaceID, const Ref<IOCLString>& universalID,
                            const Ref<IOCLString>& universalIDType) {
  return MakeRef<THDValue>(TextOf(namespaceID), TextOf(universalID), TextOf(universalIDType));
}

Ref<IOCLMLM> TOCLFactory::MLM(const Ref<IOCLString>& mlmName) {
  Ref<IOCLMLM> v = CreateOfType<IOCLMLM>("MLM");
  // The name goes in as a new String value made from the text, not as the argument itself.
  v->SetMLMName(NewOCLString(TextOf(mlmName)));
  return v;
}

// Fills the segment's descriptive fields first, then writes the value by the first interface it
// supports. The value type is set before OBX-5 is touched because it determines what kind of value
// OBX-5 holds, and with it which branch WriteCE and WriteText take.
Ref<IOCLObservation> TOCLFactory::Observation(const Ref<IOCLAny>& value, const Ref<IOCLCodedValue>& code,
                                              const Ref<IOCLString>& valueType,
                                              const Ref<IOCLString>& referenceRange,
                                              const Ref<IOCLString>& abnormalFlag,
                                              const Ref<IOCLString>& observationDate) {
  Ref<IOBX> obx = As<IOBX>(THL7ComboBase::NewSegment("OBX", nullptr));
  const std::string type = TextOf(valueType);
  const std::string date = TextOf(observationDate);
  obx->SetValue_Type(type);
  obx->SetDate_Of_Observation(date);
  Ref<IHL7CE> id = obx->GetObservation_Identifier();
  id->SetIdentifier(code->GetCodeText());
  id->SetText(code->GetConceptNameText());
  id->SetNameOfCodingSystem(code->GetCodeSystemText());
  obx->SetReferences_Range(TextOf(referenceRange));
  // An empty flag adds no repetition, so the abnormal flags stay empty instead of holding one
  // blank entry.
  if (const std::string flag = TextOf(abnormalFlag); !flag.empty()) obx->AddAbnormal_Flags(flag);

  // The order of these tests decides for a value that supports more than one of the interfaces. A
  // value that supports none of them leaves OBX-5 unwritten, while the other fields stay filled.
  if (Ref<IOCLString> s = Supports<IOCLString>(value)) {
    WriteText(obx, s->GetValue());
  } else if (Ref<IOCLReal> r = Supports<IOCLReal>(value)) {
    WriteText(obx, r->AsString());
  } else if (Ref<IOCLCodedValue> c = Supports<IOCLCodedValue>(value)) {
    WriteCE(obx, c->GetCodeText(), c->GetConceptNameText(), c->GetCodeSystemText());
  } else if (Ref<IOCLBoolean> b = Supports<IOCLBoolean>(value)) {
    // Replaces the value type given by the caller: a truth value is written as a coded element, so
    // that identifier, text and system all have a place. True becomes 31874001, "True",
    // "SNOMED-CT"; a value neither true nor false takes the default case.
    obx->SetValue_Type("CE");
    switch (b->GetValue()) {
      case TOCLBool::oclTrue: WriteCE(obx, "31874001", "True", "SNOMED-CT"); break;
      case TOCLBool::oclFalse: WriteCE(obx, "64100000", "False", "SNOMED-CT"); break;
      default: WriteCE(obx, "64957009", "Uncertain", "SNOMED-CT"); break;
    }
  } else if (Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(value)) {
    // Number and unit are split over two fields: for 5.5 mg, OBX-5 gets the number and the units
    // field gets the identifier "mg". The point is passed explicitly, so the number's text does
    // not depend on a default separator.
    WriteText(obx, GelloFloatToText(q->GetQuantityValue()->GetValue(), '.'));
    Ref<IHL7CE> units = obx->GetUnits();
    units->SetIdentifier(q->GetQuantityUnit()->GetValue());
    units->SetNameOfCodingSystem("ISO+");
  } else if (Ref<IOCLAbsoluteTime> t = Supports<IOCLAbsoluteTime>(value)) {
    const std::string ts = t->GetText();
    // An HL7 DT holds year, month and day in eight characters, so a fourteen-character time loses
    // its last six. A shorter text is kept whole, since substr stops at its end.
    WriteText(obx, type == "DT" ? ts.substr(0, 8) : ts);
  }
  // The date text is handed over again beside the segment, which already carries it.
  return MakeRef<TOCLObservation>(obx, -1, date);
}

Ref<IOCLOutput> TOCLFactory::Output(const Ref<IOCLString>& text) {
  Ref<IOCLOutput> v = CreateOfType<IOCLOutput>("Output");
  v->SetText(text);
  return v;
}

Ref<IOCLPhysicalQuantity> TOCLFactory::PhysicalQuantity(const Ref<IOCLReal>& value, const Ref<IOCLString>& unit) {
  Ref<IOCLPhysicalQuantity> v = CreateOfType<IOCLPhysicalQuantity>("PhysicalQuantity");
  // The setter takes the unit first and the number second, the reverse of this method's
  // parameters.
  v->SetUnitsAndValue(TextOf(unit), GelloCast<IOCLReal>(value)->GetValue());
  return v;
}

Ref<IOCLPhysicalQuantity> TOCLFactory::PhysicalQuantity(const Ref<IOCLString>& s) {
  double number = 0;
  std::string unit;
  SplitQuantity(TextOf(s), number, unit);
  Ref<IOCLPhysicalQuantity> v = CreateOfType<IOCLPhysicalQuantity>("PhysicalQuantity");
  v->SetUnitsAndValue(unit, number);
  return v;
}

// Each limit is parsed by the one-text overload and carries its own unit, as in "2 mg" and "5 mg".
Ref<IOCLPhysicalQuantityInterval> TOCLFactory::PhysicalQuantityInterval(const Ref<IOCLString>& lower,
                                                                        const Ref<IOCLString>& upper) {
  Ref<IOCLPhysicalQuantityInterval> v = CreateOfType<IOCLPhysicalQuantityInterval>("PhysicalQuantityInterval");
  v->Setlower_limit(PhysicalQuantity(lower));
  v->Setupper_limit(PhysicalQuantity(upper));
  return v;
}

Ref<IOCLProvider> TOCLFactory::Provider(const Ref<IOCLString>& s) {
  Ref<IOCLProvider> v = CreateOfType<IOCLProvider>("Provider");
  v->SetFromString(TextOf(s));
  return v;
}

Ref<IOCLRatio> TOCLFactory::Ratio(const Ref<IOCLString>& s) {
  const std::string text = TextOf(s);
  // For "1:128" the first character outside the set is at 1, so the separator is ":", the
  // numerator "1" and the denominator "128". Signs, the point and E count as parts of a number, so
  // "1e3/2" splits at the slash.
  const size_t at = text.find_first_not_of("+-.0123456789Ee");
  const std::string separator = at == std::string::npos ? std::string(":") : text.substr(at, 1);
  // Finds the same place as the search above. When that found nothing, the text has no ":" either:
  // cut is npos, the whole text is the numerator and the denominator text is empty.
  const size_t cut = text.find(separator);
  const std::string numerator = text.substr(0, cut);
  const std::string denominator = cut == std::string::npos ? std::string() : text.substr(cut + separator.size());
  Ref<IOCLRatio> v = CreateOfType<IOCLRatio>("Ratio");
  v->SetNumerator(NewOCLReal(GelloTextToFloat(numerator)));
  v->SetDenominator(NewOCLReal(GelloTextToFloat(denominator)));
  v->SetSeparator(NewOCLString(separator));
  return v;
}

// Makes a SNOMED utterance directly from code and text, and returns it under the wider coded value
// interface.
Ref<IOCLCodedValue> TOCLFactory::SnomedCodedValue(const Ref<IOCLString>& code, const Ref<IOCLString>& text) {
  return MakeRef<TOCLSnomedUtterance>(TextOf(code), TextOf(text));
}

Ref<IOCLSnomedUtterance> TOCLFactory::SnomedUtterance(const Ref<IOCLString>& s) {
  Ref<IOCLSnomedUtterance> v = CreateOfType<IOCLSnomedUtterance>("SD");
  v->SetFromString(TextOf(s));
  // Logged after SetFromString, because the line shows the expression as parsed, not the text
  // given.
  GelloDebugLog("Snomed Grammar: " + v->FormatExpression(true));
  return v;
}

// Unlike SnomedUtterance, lets TOCLSnomedUtterance create the value from the text, and returns it
// as a coded value.
Ref<IOCLCodedValue> TOCLFactory::SnomedCV(const Ref<IOCLString>& expression) {
  return TOCLSnomedUtterance::CreateFromText(TextOf(expression));
}

Ref<IOCLString> TOCLFactory::uniqueID() {
  std::string id;
  // Drops only enclosing characters and blanks; the hyphens stay, so the groups of the UUID remain
  // visible.
  for (char c : NewGuidText())
    if (c != '{' && c != '}' && c != '[' && c != ']' && c != ' ') id += c;
  return NewOCLString(id);
}

}  // namespace qv
