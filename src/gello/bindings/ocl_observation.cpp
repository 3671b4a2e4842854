/*
 * Shows HL7 v2 result segments to GELLO expressions as Observation values. An expression reaches
 * them through small adapter functions, which RegisterType attaches to the type at start-up, or by
 * name through InvokeMethod. For a result, the typed getters decode the held OBX and let ValueAs
 * replace a value of another kind by an undefined one. Results, reports and structural nodes share
 * one component tree, which FindObservationByPath walks. A result without an OBX still answers its
 * getters with undefined, null or placeholder values, but its setters for code and value type
 * throw.
 */
#include "gello/bindings/ocl_observation.h"

#include <stdexcept>
#include <vector>

#include "framework/config_list.h"
#include "gello/bindings/obx_value_display.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"
#include "util/utf8_text.h"

namespace qv {

namespace {

// The adapters below share one plain signature: the receiver comes first, and arguments sit in the
// list in the order RegisterType names them, so item 0 in DisplayM is "short".
Ref<IOCLObservation> Obs(const Ref<IOCLAny>& v) { return GelloCast<IOCLObservation>(v); }
Ref<IOCLAny> DisplayM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Obs(s)->GetDisplayString(GelloCast<IOCLBoolean>(a->GetItem(0)));
}
Ref<IOCLAny> CountM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return Obs(s)->GetComponentCount(); }
Ref<IOCLAny> ComponentM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Obs(s)->GetComponent(GelloCast<IOCLInteger>(a->GetItem(0)));
}
Ref<IOCLAny> FindM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Obs(s)->FindObservation(GelloCast<IOCLString>(a->GetItem(0)));
}
Ref<IOCLAny> AsStringM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return Obs(s)->GetValueAsString(); }
Ref<IOCLAny> AsPQM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return Obs(s)->GetValueAsPQ(); }
Ref<IOCLAny> AsCodedM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return Obs(s)->GetValueAsCodedValue(); }
Ref<IOCLAny> AsSDM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return Obs(s)->GetValueAsSD(); }
Ref<IOCLAny> AsRealM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return Obs(s)->GetValueAsReal(); }
Ref<IOCLAny> AsTimeM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return Obs(s)->GetValueAsAbsoluteTime(); }
Ref<IOCLAny> CodeP(const Ref<IOCLAny>& s) { return Obs(s)->GetObservationCode(); }
void SetCodeP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) {
  Obs(s)->SetObservationCode(GelloCast<IOCLCodedValue>(v));
}
Ref<IOCLAny> ValueP(const Ref<IOCLAny>& s) { return Obs(s)->GetObservationValue(); }
Ref<IOCLAny> ValueTypeP(const Ref<IOCLAny>& s) { return Obs(s)->GetValueType(); }
void SetValueTypeP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) { Obs(s)->SetValueType(GelloCast<IOCLString>(v)); }
Ref<IOCLAny> TimeP(const Ref<IOCLAny>& s) { return Obs(s)->GetObservationDate(); }
Ref<IOCLAny> RangeP(const Ref<IOCLAny>& s) { return Obs(s)->GetReferenceRange(); }
Ref<IOCLAny> ArchetypeP(const Ref<IOCLAny>& s) { return Obs(s)->GetArchetypeId(); }
void SetArchetypeP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) { Obs(s)->SetArchetypeId(GelloCast<IOCLString>(v)); }
Ref<IOCLAny> ComponentsP(const Ref<IOCLAny>& s) { return Obs(s)->GetComponents(); }

// The type is kept in GelloObservationType, which the base's GetGelloType returns for all three
// kinds. RegisterType looks up AbsoluteTime and PhysicalQuantityInterval by name, so both have to
// be known when this step runs.
const TGelloStartupStep observationStep(30, [](const Ref<IGelloRegistry>& r) {
  GelloObservationType = TOCLObservation::RegisterType(r);
});
const TClassRegistration<TOCLObservation> observationClass("TOCLObservation");
// Only a class is registered for reports, no GELLO type: a report presents itself as the same
// Observation type as a result.
const TClassRegistration<TOCLOBRObservation> reportClass("TOCLOBRObservation");
// A value that is no observation turns into an undefined one where an
// observation is needed.
const bool undefinedMaker = [] {
  SetUndefinedObservationMaker([] { return As<IOCLObservation>(TOCLObservation::Class().CreateUndefined()); });
  return true;
}();

template <class T>
Ref<T> Undefined(const IGelloValueClass& cls) {
  return As<T>(cls.CreateUndefined());
}

// The value when it is of the wanted kind, else an undefined one of it.
template <class T>
Ref<T> ValueAs(const Ref<IOCLAny>& value, const IGelloValueClass& cls) {
  Ref<T> v = Supports<T>(value);
  return v ? v : Undefined<T>(cls);
}

std::string Shortened(const std::string& text, bool shortForm) {
  // Counts characters, not bytes. A text of 20 characters stays whole; one of 21 becomes its first
  // 17 plus three dots. The loop steps by whole UTF-8 characters, so the cut cannot fall inside
  // one.
  if (!shortForm || CharCount(text) <= 20) return text;
  size_t end = 0;
  for (int i = 0; i < 17 && end < text.size(); ++i) end += CharLengthAt(text, end);
  return text.substr(0, end) + "...";
}

// The expression of a CE coded in "SNOMED-CT", primary or alternate.
Ref<IOCLSnomedUtterance> SDOfCE(const Ref<IHL7CE>& ce) {
  // The primary code wins when both triplets name SNOMED-CT. The match is exact, so another
  // spelling ends in the undefined expression, as a null CE does.
  if (ce && ce->GetNameOfCodingSystem() == "SNOMED-CT") return TOCLSnomedUtterance::CreateFromText(ce->GetIdentifier());
  if (ce && ce->GetNameOfAlternateCodingSystem() == "SNOMED-CT")
    return TOCLSnomedUtterance::CreateFromText(ce->GetAlternateIdentifier());
  return Undefined<IOCLSnomedUtterance>(TOCLSnomedUtterance::Class());
}

// Null and any value other than oclTrue count as false, so a missing short flag asks for the long
// form.
bool IsTrue(const Ref<IOCLBoolean>& b) { return b && b->GetValue() == TOCLBool::oclTrue; }

// The dispatch by name shared by results and structural nodes.
Ref<IOCLAny> InvokeObservationMethod(IOCLObservation* self, const std::string& upper) {
  // Expects an upper-case name. An empty Ref means the name is not handled, which the callers turn
  // into an exception. All four names start with G, so others leave after one character.
  if (upper.empty() || upper[0] != 'G') return {};
  if (upper == "GET_CODE") return self->GetObservationCode();
  if (upper == "GET_VALUE") return self->GetObservationValue();
  if (upper == "GET_VALUE_TYPE") return self->GetValueType();
  if (upper == "GET_REFERENCE_RANGE") return self->GetReferenceRange();
  return {};
}

[[noreturn]] void UnknownMethod(const std::string& upper) {
  throw EGelloException("Unknown Method \"" + upper + "\" or Invalid parameter list");
}

}  // namespace

// ---- shared part ----

TOCLObservationBase::TOCLObservationBase()
    : FArchetypeId(GetGelloGlobals()->EmptyString()), FComponents(new TOCLObservationList()) {}

void TOCLObservationBase::AddComponent(const Ref<IOCLObservation>& component) { FComponents->Add(component); }

Ref<IOCLInteger> TOCLObservationBase::GetComponentCount() {
  if (!FComponents) return GetGelloGlobals()->Zero();
  return NewOCLInteger(FComponents->Count());
}

Ref<IOCLObservation> TOCLObservationBase::GetComponent(const Ref<IOCLInteger>& index) {
  // The index counts from 0, unlike the numbers in a path; FindObservationByPath checks the range
  // and subtracts 1 before it calls this.
  return GelloCast<IOCLObservation>(FComponents->GetItem(GelloCast<IOCLInteger>(index)->GetIntegerValue()));
}

Ref<IOCLObservation> TOCLObservationBase::FindObservation(const Ref<IOCLString>& path) {
  return FindObservationByPath(Ref<IOCLObservation>(this), GelloCast<IOCLString>(path)->GetValue());
}

Ref<IOCLAbsoluteTime> TOCLObservationBase::GetValueAsAbsoluteTime() {
  return Undefined<IOCLAbsoluteTime>(TOCLAbsoluteTime::Class());
}
Ref<IOCLCodedValue> TOCLObservationBase::GetValueAsCodedValue() { return Undefined<IOCLCodedValue>(TOCLConcept::Class()); }
Ref<IOCLPhysicalQuantity> TOCLObservationBase::GetValueAsPQ() {
  return Undefined<IOCLPhysicalQuantity>(TOCLPhysicalQuantity::Class());
}
Ref<IOCLSnomedUtterance> TOCLObservationBase::GetValueAsSD() {
  return Undefined<IOCLSnomedUtterance>(TOCLSnomedUtterance::Class());
}
Ref<IOCLReal> TOCLObservationBase::GetValueAsReal() { return Undefined<IOCLReal>(TOCLReal::Class()); }
Ref<IOCLString> TOCLObservationBase::GetValueAsString() { return Undefined<IOCLString>(TOCLString::Class()); }
Ref<IOCLAny> TOCLObservationBase::GetReferenceRange() { return GetGelloGlobals()->Null(); }

Ref<IOCLObservation> FindObservationByPath(const Ref<IOCLObservation>& start, const std::string& path) {
  std::vector<std::string> parts;
  SplitToStrings(parts, path, ".");
  Ref<IOCLObservation> current = start;
  // Part 0 is the name and is not compared with anything, so "x" alone returns the start itself.
  // From a start with three components, "x.2" takes GetComponent(1), while "x.0" and "x.4" clear
  // current. That ends the loop, so parts after an out-of-range number are not parsed and cannot
  // raise the index error.
  for (size_t i = 1; i < parts.size() && current; ++i) {
    int64_t n = 0;
    try {
      n = GelloTextToInt64(parts[i]);
    } catch (const std::exception&) {
      throw EGelloException("bad path index.");
    }
    Ref<IOCLInteger> count = current->GetComponentCount();
    if (n >= 1 && n <= count->GetInt64Value())
      current = current->GetComponent(NewOCLInteger(n - 1));
    else
      current = nullptr;
  }
  if (current) return current;
  GelloDebugLog("Found: Null Observation");
  return Undefined<IOCLObservation>(TOCLObservation::Class());
}

// ---- results ----

const IGelloValueClass& TOCLObservation::Class() {
  static const TGelloValueClassOf<TOCLObservation> cls("TOCLObservation");
  return cls;
}

// obx must not be null, as it is read at once. An object from the default constructor has no OBX,
// no code and no date; the FOBX checks in the methods below exist for it.
TOCLObservation::TOCLObservation(const Ref<IOBX>& obx, int32_t segmentIndex, const std::string& dateText)
    : FOBX(obx), FSegmentIndex(segmentIndex) {
  // The code is the one the OBX had when read: writing a new code goes to
  // the message only.
  Ref<IHL7CE> code = MakeRef<TDefaultCE>();
  CopyCE(obx->GetObservation_Identifier(), code);
  FObservationCode = CodedValueFromCE(code);
  FDate = TOCLAbsoluteTime::CreateFromText(dateText);
}

Ref<IGelloType> TOCLObservation::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Observation", gkPlain, GelloAnyType, &Class(), IOCLObservation::IID);
  t->SetClassName("TOCLObservation");
  t->ClearMembers();
  t->AddMethod("get_display_string", {"short"}, {GelloBooleanType}, GelloStringType, DisplayM);
  t->AddMethod("component_count", {}, {}, GelloIntegerType, CountM);
  t->AddMethod("component", {"index"}, {GelloIntegerType}, t, ComponentM);
  t->AddMethod("find_observation", {"path"}, {GelloStringType}, t, FindM);
  t->AddMethod("value_asString", {}, {}, GelloStringType, AsStringM);
  t->AddMethod("value_asPQ", {}, {}, GelloPhysicalQuantityType, AsPQM);
  t->AddMethod("value_asCodedValue", {}, {}, GelloCodedValueType, AsCodedM);
  t->AddMethod("value_asSD", {}, {}, GelloSDType, AsSDM);
  t->AddMethod("value_asReal", {}, {}, GelloRealType, AsRealM);
  t->AddMethod("value_asAbsoluteTime", {}, {}, registry->FindType("AbsoluteTime"), AsTimeM);
  t->AddProperty("code", GelloCodedValueType, CodeP, SetCodeP);
  // No setter is given for value, AbsoluteTime, reference_range and components; code, value_type
  // and archetype_id can be written from GELLO.
  t->AddProperty("value", GelloAnyType, ValueP, nullptr);
  t->AddProperty("value_type", GelloStringType, ValueTypeP, SetValueTypeP);
  t->AddProperty("AbsoluteTime", registry->FindType("AbsoluteTime"), TimeP, nullptr);
  t->AddProperty("reference_range", registry->FindType("PhysicalQuantityInterval"), RangeP, nullptr);
  t->AddProperty("archetype_id", GelloStringType, ArchetypeP, SetArchetypeP);
  Ref<IGelloType> components = registry->RegisterCollectionType("components", GelloSequenceType, t, IOCLSequence::IID);
  t->AddProperty("components", components, ComponentsP, nullptr);
  return t;
}

std::string TOCLObservation::AsString() {
  if (!FOBX) return TOCLAny::AsString();
  return GetDisplayString(GetGelloGlobals()->True())->GetValue();
}

int32_t TOCLObservation::Compare(const Ref<IOCLAny>& other) {
  Ref<IOCLObservation> o = Supports<IOCLObservation>(other);
  if (!o) throw EGelloException("rhs is not an observation");
  Ref<IOCLAbsoluteTime> theirs = o->GetObservationDate();
  // A missing date counts as empty text and sorts first. Texts are compared character by
  // character: "202401" comes before "20240115" because it is a prefix of it. Zero therefore means
  // equal date texts, not the same observation.
  const std::string a = FDate ? FDate->GetText() : std::string();
  const std::string b = theirs ? theirs->GetText() : std::string();
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

Ref<IOCLAny> TOCLObservation::InvokeMethod(const std::string& name, const Ref<IGelloList>& args) {
  // Upper-casing makes names case-insensitive. TOCLAny is asked first, then the shared GET_ names;
  // an empty Ref from both is taken as an unknown method and throws.
  const std::string n = AsciiUpper(name);
  Ref<IOCLAny> result = TOCLAny::InvokeMethod(n, args);
  if (!result) result = InvokeObservationMethod(this, n);
  if (!result) UnknownMethod(n);
  return result;
}

Ref<IOCLCodedValue> TOCLObservation::GetObservationCode() {
  return FObservationCode ? FObservationCode : Undefined<IOCLCodedValue>(TOCLConcept::Class());
}

Ref<IOBX> TOCLObservation::RequireOBX() {
  // The setters go through here and fail without an OBX, while the getters test FOBX themselves
  // and return a substitute.
  if (!FOBX) throw EGelloException("OBX is nil");
  return FOBX;
}

Ref<IOCLAny> TOCLObservation::GetObservationValue() {
  if (!FOBX) return Ref<IOCLAny>(new TOCLNull());
  // The analyte passed along is the code kept from construction, even after SetObservationCode has
  // written another one to the segment.
  return DecodeOBXValue(FOBX, FObservationCode);
}

// Like the typed getters after it, this decodes the segment anew and then tests the kind without
// converting. A value that lacks the wanted interface gives an undefined one, not an exception.
Ref<IOCLAbsoluteTime> TOCLObservation::GetValueAsAbsoluteTime() { return ValueAs<IOCLAbsoluteTime>(GetObservationValue(), TOCLAbsoluteTime::Class()); }

Ref<IOCLCodedValue> TOCLObservation::GetValueAsCodedValue() { return ValueAs<IOCLCodedValue>(GetObservationValue(), TOCLConcept::Class()); }

Ref<IOCLPhysicalQuantity> TOCLObservation::GetValueAsPQ() { return ValueAs<IOCLPhysicalQuantity>(GetObservationValue(), TOCLPhysicalQuantity::Class()); }

Ref<IOCLReal> TOCLObservation::GetValueAsReal() { return ValueAs<IOCLReal>(GetObservationValue(), TOCLReal::Class()); }

Ref<IOCLString> TOCLObservation::GetValueAsString() { return ValueAs<IOCLString>(GetObservationValue(), TOCLString::Class()); }

Ref<IOCLSnomedUtterance> TOCLObservation::GetValueAsSD() {
  // Works on the raw CE instead of the decoded value, because SDOfCE compares the names of both
  // coding systems. Any type that ValueTypeReadAs does not map to CE gives the undefined
  // expression of the base.
  if (!FOBX || ValueTypeReadAs(FOBX->GetValue_Type()) != "CE") return TOCLObservationBase::GetValueAsSD();
  auto* values = dynamic_cast<IOBXValues*>(FOBX.get());
  // Only the first value is read. If the OBX does not offer IOBXValues, the cast gives null and
  // the null CE passed on also ends as undefined.
  return SDOfCE(values ? Supports<IHL7CE>(values->GetObservationValue(0)) : Ref<IHL7CE>());
}

Ref<IOCLString> TOCLObservation::GetDisplayString(const Ref<IOCLBoolean>& shortForm) {
  if (!FOBX) return NewOCLString("<undefined>");
  return NewOCLString(Shortened(ObservationValueText(FOBX), IsTrue(shortForm)));
}

Ref<IOCLAny> TOCLObservation::GetReferenceRange() {
  if (!FOBX) return GetGelloGlobals()->Null();
  const std::string range = FOBX->GetReferences_Range();
  if (range.empty()) return GetGelloGlobals()->Null();
  return DecodeReferenceRange(range, GetObservationValue());
}

Ref<IOCLString> TOCLObservation::GetValueType() {
  if (!FOBX) return GetGelloGlobals()->EmptyString();
  // Gives the type as the segment holds it, not the mapped one that GetValueAsSD tests.
  return NewOCLString(FOBX->GetValue_Type());
}

void TOCLObservation::SetObservationCode(const Ref<IOCLCodedValue>& code) {
  Ref<IOBX> obx = RequireOBX();
  Ref<IOCLCodedValue> c = GelloCast<IOCLCodedValue>(code);
  // The CE is changed in place, with no separate write back to the segment. Only the primary code,
  // text and system are set; the alternate triplet keeps what it had.
  Ref<IHL7CE> ce = obx->GetObservation_Identifier();
  ce->SetIdentifier(c->GetCode()->GetValue());
  ce->SetText(c->GetConceptName()->GetValue());
  ce->SetNameOfCodingSystem(c->GetCodeSystem()->GetValue());
}

void TOCLObservation::SetValueType(const Ref<IOCLString>& valueType) {
  // Only the type is set; the content is not converted, so the next read decodes it by the new
  // type.
  RequireOBX()->SetValue_Type(GelloCast<IOCLString>(valueType)->GetValue());
}

// ---- reports ----

const IGelloValueClass& TOCLOBRObservation::Class() {
  static const TGelloValueClassOf<TOCLOBRObservation> cls("TOCLOBRObservation");
  return cls;
}

TOCLOBRObservation::TOCLOBRObservation(const Ref<IOBR>& obr, int32_t segmentIndex)
    : FOBR(obr), FSegmentIndex(segmentIndex) {
  // Replaces the empty string set by the base constructor, so a report's archetype id is an empty
  // Ref until SetArchetypeId is called.
  FArchetypeId = nullptr;
  // OBR-4 becomes the value, since the code is the fixed DATAGROUP for each report built here.
  // FValue is made once, whereas GetValueAsSD and GetDisplayString read the OBR again at each
  // call.
  FValue = CodedValueFromCE(obr->GetUniversal_Service_ID());
  FObservationCode = Ref<IOCLCodedValue>(new TOCLConcept("DATAGROUP", "", "L"));
  FDate = TOCLAbsoluteTime::CreateFromText(AddConfiguredTimeZone(obr->GetObservation_Date()));
}

std::string TOCLOBRObservation::AsString() {
  if (!FOBR) return TOCLAny::AsString();
  return GetDisplayString(GetGelloGlobals()->True())->GetValue();
}

Ref<IOCLCodedValue> TOCLOBRObservation::GetValueAsCodedValue() { return ValueAs<IOCLCodedValue>(FValue, TOCLConcept::Class()); }
Ref<IOCLString> TOCLOBRObservation::GetValueAsString() { return ValueAs<IOCLString>(FValue, TOCLString::Class()); }

Ref<IOCLSnomedUtterance> TOCLOBRObservation::GetValueAsSD() {
  return SDOfCE(FOBR ? FOBR->GetUniversal_Service_ID() : Ref<IHL7CE>());
}

Ref<IOCLString> TOCLOBRObservation::GetDisplayString(const Ref<IOCLBoolean>& shortForm) {
  if (!FOBR) return NewOCLString("<undefined>");
  return NewOCLString(CEToDisplayText(FOBR->GetUniversal_Service_ID(), false, !IsTrue(shortForm)));
}

// Fixed, because a report's value comes from OBR-4, which is held as a CE.
Ref<IOCLString> TOCLOBRObservation::GetValueType() { return NewOCLString("CE"); }

// ---- structural nodes ----

TOCLObservationStrucuralNode::TOCLObservationStrucuralNode() {
  FObservationCode = Ref<IOCLCodedValue>(new TOCLCodedvalue("STRUCTURAL", "", "L"));
}

// Taken when first asked: reading the clock and zone for every padding node
// of a tree would cost more than the tree.
Ref<IOCLAbsoluteTime> TOCLObservationStrucuralNode::GetObservationDate() {
  // Once set it stays, so repeated reads of one node agree, though two nodes can differ by the
  // time between their first reads. Code that used FDate directly could find it empty.
  if (!FDate) FDate = TOCLAbsoluteTime::CreateFromDateTime(Now());
  return FDate;
}

Ref<IOCLAny> TOCLObservationStrucuralNode::InvokeMethod(const std::string& name, const Ref<IGelloList>& args) {
  const std::string n = AsciiUpper(name);
  Ref<IOCLAny> result = TOCLAny::InvokeMethod(n, args);
  if (!result) result = InvokeObservationMethod(this, n);
  if (!result) UnknownMethod(n);
  return result;
}

Ref<IOCLString> TOCLObservationStrucuralNode::GetDisplayString(const Ref<IOCLBoolean>&) {
  return NewOCLString("<structural>");
}
Ref<IOCLBoolean> TOCLObservationStrucuralNode::GetNoSubIDFlag() { return GetGelloGlobals()->False(); }
// An empty string object rather than an empty Ref: InvokeMethod would take an empty Ref from
// GET_VALUE for an unknown method and throw.
Ref<IOCLAny> TOCLObservationStrucuralNode::GetObservationValue() { return GetGelloGlobals()->EmptyString(); }
Ref<IOCLString> TOCLObservationStrucuralNode::GetValueType() { return GetGelloGlobals()->EmptyString(); }

}  // namespace qv
