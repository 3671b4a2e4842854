/*
 * Registers the patient, medication, allergy and history types with GELLO and builds their values
 * from HL7 segments. Startup steps call each RegisterType, which declares a type and ties its
 * property names to small free functions; such a function casts the value it is given to an
 * interface and calls one getter. A patient goes back to its PID at every read, while a medication
 * and an allergy read their segments once, in the constructor. A type that refers to another needs
 * that one registered earlier, which sets the order of the steps.
 */
#include "gello/bindings/ocl_patient.h"

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_values.h"
#include "platform/class_registry.h"

namespace qv {

namespace {

// Casts a value to the interface whose getter is wanted. The accessors below call through the
// result without a test, so an accessor may be tied only to a type whose values carry that
// interface.
template <class I>
Ref<I> Self(const Ref<IOCLAny>& v) {
  return GelloCast<I>(v);
}

// The accessors ending in P have the form AddProperty takes: the value goes in and one part comes
// out as IOCLAny. Their own names never reach GELLO; reading date_of_birth, for instance, runs
// DobP, which calls GetDateOfBirth.
Ref<IOCLAny> DobP(const Ref<IOCLAny>& s) { return Self<IOCLPatient>(s)->GetDateOfBirth(); }
Ref<IOCLAny> FamilyP(const Ref<IOCLAny>& s) { return Self<IOCLPatient>(s)->GetFamilyName(); }
Ref<IOCLAny> GivenP(const Ref<IOCLAny>& s) { return Self<IOCLPatient>(s)->GetGivenName(); }
Ref<IOCLAny> MiddleP(const Ref<IOCLAny>& s) { return Self<IOCLPatient>(s)->GetMiddleName(); }
Ref<IOCLAny> PrefixP(const Ref<IOCLAny>& s) { return Self<IOCLPatient>(s)->GetPrefix(); }
Ref<IOCLAny> GenderP(const Ref<IOCLAny>& s) { return Self<IOCLPatient>(s)->GetGender(); }
Ref<IOCLAny> PatientIdP(const Ref<IOCLAny>& s) { return Self<IOCLPatient>(s)->GetPatientId(); }
// Item 0 is the single parameter that RegisterType declares for age_at, named date. A change to
// the parameter list there has to be matched by the index used here.
Ref<IOCLAny> AgeAtM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self<IOCLPatient>(s)->AgeAt(GelloCast<IOCLAbsoluteTime>(a->GetItem(0)));
}

Ref<IOCLAny> MedCodeP(const Ref<IOCLAny>& s) { return Self<IOCLMedication>(s)->GetMedicationCode(); }
Ref<IOCLAny> DoseFormP(const Ref<IOCLAny>& s) { return Self<IOCLMedication>(s)->GetDoseForm(); }
Ref<IOCLAny> MedTimeP(const Ref<IOCLAny>& s) { return Self<IOCLMedication>(s)->GetEffectiveTime(); }
Ref<IOCLAny> RouteP(const Ref<IOCLAny>& s) { return Self<IOCLMedication>(s)->GetRoute(); }
Ref<IOCLAny> MaxDoseP(const Ref<IOCLAny>& s) { return Self<IOCLMedication>(s)->GetMaxDoseQuantity(); }
Ref<IOCLAny> DoseLowP(const Ref<IOCLAny>& s) { return Self<IOCLMedication>(s)->GetDoseQuantityLow(); }
Ref<IOCLAny> DoseHighP(const Ref<IOCLAny>& s) { return Self<IOCLMedication>(s)->GetDoseQuantityHigh(); }
// The value arrives as IOCLAny and is cast to a physical quantity before it is stored. The two
// dose bounds are the only properties here with a setter; the others are registered with nullptr
// in that place.
void SetDoseLowP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) {
  Self<IOCLMedication>(s)->SetDoseQuantityLow(GelloCast<IOCLPhysicalQuantity>(v));
}
void SetDoseHighP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) {
  Self<IOCLMedication>(s)->SetDoseQuantityHigh(GelloCast<IOCLPhysicalQuantity>(v));
}

Ref<IOCLAny> AllergyCodeP(const Ref<IOCLAny>& s) { return Self<IOCLAllergy>(s)->GetAllergyCode(); }
Ref<IOCLAny> AllergyTimeP(const Ref<IOCLAny>& s) { return Self<IOCLAllergy>(s)->GetAllergyEffectiveTime(); }
Ref<IOCLAny> SeverityP(const Ref<IOCLAny>& s) { return Self<IOCLAllergy>(s)->GetAllergySeverity(); }
Ref<IOCLAny> AllergyTypeP(const Ref<IOCLAny>& s) { return Self<IOCLAllergy>(s)->GetAllergyType(); }
Ref<IOCLAny> ReactionP(const Ref<IOCLAny>& s) { return Self<IOCLAllergy>(s)->GetReaction(); }

// A template because the past history and procedure interfaces offer the same two getters but
// share no base that declares them. The interface is named where the accessor is registered.
template <class I>
Ref<IOCLAny> HistoryCodeP(const Ref<IOCLAny>& s) {
  return Self<I>(s)->GetHistoryCode();
}
template <class I>
Ref<IOCLAny> HistoryTimeP(const Ref<IOCLAny>& s) {
  return Self<I>(s)->GetHistoryEffectiveTime();
}

Ref<IOCLAny> DeceasedP(const Ref<IOCLAny>& s) { return Self<IOCLRelative>(s)->GetDeceasedEstimatedAge(); }
Ref<IOCLAny> LivingP(const Ref<IOCLAny>& s) { return Self<IOCLRelative>(s)->GetLivingEstimatedAge(); }
Ref<IOCLAny> FatherP(const Ref<IOCLAny>& s) { return Self<IOCLRelative>(s)->GetNaturalFatherID(); }
Ref<IOCLAny> MotherP(const Ref<IOCLAny>& s) { return Self<IOCLRelative>(s)->GetNaturalMotherID(); }
Ref<IOCLAny> PersonP(const Ref<IOCLAny>& s) { return Self<IOCLRelative>(s)->GetPerson(); }
Ref<IOCLAny> PersonIdP(const Ref<IOCLAny>& s) { return Self<IOCLRelative>(s)->GetPersonID(); }
Ref<IOCLAny> RelationshipP(const Ref<IOCLAny>& s) { return Self<IOCLRelative>(s)->GetRelationshipCode(); }

Ref<IOCLAny> FamilyCodeP(const Ref<IOCLAny>& s) { return Self<IOCLFamilyHistory>(s)->GetFamilyHistoryCode(); }
Ref<IOCLAny> RelativesP(const Ref<IOCLAny>& s) { return Self<IOCLFamilyHistory>(s)->GetRelatives(); }

// Each step stores the registered type in a global that other code reads. Relative uses
// GelloPatientType, and FamilyHistory uses GelloRelativeType, so those globals must be filled
// first; the numbers 31, 42 and 43 follow that need. Keep it when renumbering or adding a step.
const TGelloStartupStep patientStep(31, [](const Ref<IGelloRegistry>& r) { GelloPatientType = TOCLPatient::RegisterType(r); });
const TGelloStartupStep medicationStep(35, [](const Ref<IGelloRegistry>& r) {
  GelloMedicationType = TOCLMedication::RegisterType(r);
});
const TGelloStartupStep allergyStep(36, [](const Ref<IGelloRegistry>& r) { GelloAllergyType = TOCLAllergy::RegisterType(r); });
const TGelloStartupStep pastHistoryStep(40, [](const Ref<IGelloRegistry>& r) {
  GelloPastHistoryType = TOCLPastHistory::RegisterType(r);
});
const TGelloStartupStep procedureStep(41, [](const Ref<IGelloRegistry>& r) {
  GelloProcedureType = TOCLProcedure::RegisterType(r);
});
const TGelloStartupStep relativeStep(42, [](const Ref<IGelloRegistry>& r) { GelloRelativeType = TOCLRelative::RegisterType(r); });
const TGelloStartupStep familyStep(43, [](const Ref<IGelloRegistry>& r) {
  GelloFamilyHistoryType = TOCLFamilyHistory::RegisterType(r);
});

// These objects are never referred to again; they exist for what their constructors do while the
// program's static objects are set up. All seven interfaces are listed, but only the patient,
// medication and allergy classes are registered by name.
const TGelloInterfaceRegistration<IOCLPatient> patientInterface;
const TGelloInterfaceRegistration<IOCLMedication> medicationInterface;
const TGelloInterfaceRegistration<IOCLAllergy> allergyInterface;
const TGelloInterfaceRegistration<IOCLPastHistory> pastHistoryInterface;
const TGelloInterfaceRegistration<IOCLProcedure> procedureInterface;
const TGelloInterfaceRegistration<IOCLRelative> relativeInterface;
const TGelloInterfaceRegistration<IOCLFamilyHistory> familyInterface;
const TClassRegistration<TOCLPatient> patientClass("TOCLPatient");
const TClassRegistration<TOCLMedication> medicationClass("TOCLMedication");
const TClassRegistration<TOCLAllergy> allergyClass("TOCLAllergy");

// The shared first half of each RegisterType: declares a plain type derived from GelloAnyType,
// with the value class of T and the id of its interface. GelloAnyType is read at the time of the
// call, so it must be filled before the first step here runs.
template <class T>
Ref<IGelloType> Declare(const Ref<IGelloRegistry>& registry, const std::string& name, TGUID guid,
                        const std::string& className) {
  Ref<IGelloType> t = registry->RegisterType(name, gkPlain, GelloAnyType, &T::Class(), guid);
  t->SetClassName(className);
  // Drops whatever members the type holds, so that the caller adds its properties to an empty
  // list.
  t->ClearMembers();
  return t;
}

Ref<IOCLString> Text(const std::string& s) { return NewOCLString(s); }

// The identifier of a kind in PID-3, read without adding one.
std::string IdentifierOfKind(const Ref<IHL7CXList>& list, TCXType kind) {
  // No list means no identifier; the caller cannot tell this from an entry with an empty number,
  // and treats both alike.
  if (!list) return {};
  for (int i = 0, n = list->Count(); i < n; ++i) {
    Ref<IHL7CX> cx = list->Item(i);
    // The first entry of the kind decides, even if its number is empty; later entries of the same
    // kind are not looked at.
    if (TSpecificCX::IsCompatibleCX(cx, kind)) return cx->GetIDNumber();
  }
  return {};
}

// Keeps a missing amount apart from an amount of zero: with units mg, an empty text gives a
// quantity made without amount or units, while "0" gives 0 mg. A failure to read a text as a
// number is not caught here and leaves through the caller.
Ref<IOCLPhysicalQuantity> Quantity(const std::string& units, const std::string& amount) {
  if (amount.empty()) return MakeRef<TOCLPhysicalQuantity>();
  return MakeRef<TOCLPhysicalQuantity>(units, GelloTextToFloat(amount));
}

// An empty date is unknown, not the moment it was read.
Ref<IOCLAbsoluteTime> TimeOrUndefined(const std::string& text) {
  if (text.empty()) return As<IOCLAbsoluteTime>(TOCLAbsoluteTime::Class().CreateUndefined());
  return TOCLAbsoluteTime::CreateFromText(text);
}

}  // namespace

// ---- Patient ----

const IGelloValueClass& TOCLPatient::Class() {
  // A static inside the function is built at the first call, so the class object is ready whenever
  // it is asked for, even while other static objects are still being set up. The other Class
  // methods work the same way.
  static const TGelloValueClassOf<TOCLPatient> cls("TOCLPatient");
  return cls;
}

Ref<IGelloType> TOCLPatient::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = Declare<TOCLPatient>(registry, "Patient", IOCLPatient::IID, "TOCLPatient");
  // Looked up by name, so AbsoluteTime must already be registered. It serves both as the type of
  // date_of_birth and as the parameter type of age_at.
  Ref<IGelloType> time = registry->FindType("AbsoluteTime");
  t->AddProperty("date_of_birth", time, DobP, nullptr);
  t->AddProperty("familyname", GelloStringType, FamilyP, nullptr);
  t->AddProperty("givenname", GelloStringType, GivenP, nullptr);
  t->AddProperty("middlename", GelloStringType, MiddleP, nullptr);
  t->AddProperty("prefix", GelloStringType, PrefixP, nullptr);
  t->AddProperty("gender", GelloStringType, GenderP, nullptr);
  t->AddProperty("patient_id", GelloStringType, PatientIdP, nullptr);
  t->AddMethod("age_at", {"date"}, {time}, GelloIntegerType, AgeAtM);
  return t;
}

// Asks the source first at every call, so a source set later, or a PID that appears later, takes
// over from the patient's own empty one. The getters below all go through here and use the result
// without a test.
Ref<IPID> TOCLPatient::GetPID() {
  if (FSource)
    if (Ref<IPID> pid = FSource->GetPID()) return pid;
  // Without a source, or a message without a PID: an empty PID of our own.
  if (!FOwnPID) FOwnPID = As<IPID>(THL7ComboBase::NewSegment("PID", nullptr));
  return FOwnPID;
}

// The name getters share this. It gives an empty Ref when PID-5 has no repetition, and each of
// them turns that into an empty string; further repetitions are not read.
Ref<IHL7XPN> TOCLPatient::FirstName() {
  Ref<IPID> pid = GetPID();
  // Asking for a repetition that is not there would add one.
  return pid->GetPatient_NameCount() > 0 ? pid->GetPatient_Name(0) : Ref<IHL7XPN>();
}

Ref<IOCLInteger> TOCLPatient::AgeAt(const Ref<IOCLAbsoluteTime>& date) {
  Ref<IOCLAbsoluteTime> at = GelloCast<IOCLAbsoluteTime>(date);
  // Tests the raw text rather than the converted time, because GetDateOfBirth answers an empty
  // text with an undefined time instead of failing. Without this test the years would be counted
  // from that undefined time.
  if (GetPID()->GetDate_Of_Birth().empty()) throw EGelloException("date of birth unknown");
  return GetDateOfBirth()->YearsUntil(NewOCLReal(at->GetDateTime()));
}

// Converts the text anew at each call, so two calls give separate time objects and a changed PID
// shows up in the next one.
Ref<IOCLAbsoluteTime> TOCLPatient::GetDateOfBirth() { return TimeOrUndefined(GetPID()->GetDate_Of_Birth()); }

Ref<IOCLString> TOCLPatient::GetFamilyName() {
  Ref<IHL7XPN> n = FirstName();
  return Text(n ? n->GetFamilyName() : std::string());
}
Ref<IOCLString> TOCLPatient::GetGivenName() {
  Ref<IHL7XPN> n = FirstName();
  return Text(n ? n->GetGivenName() : std::string());
}
Ref<IOCLString> TOCLPatient::GetMiddleName() {
  Ref<IHL7XPN> n = FirstName();
  return Text(n ? n->GetMiddleName() : std::string());
}
Ref<IOCLString> TOCLPatient::GetPrefix() {
  Ref<IHL7XPN> n = FirstName();
  return Text(n ? n->GetPrefix() : std::string());
}
// The text of the PID field as it stands, with no mapping to a code table; contrast the coded
// values of an allergy.
Ref<IOCLString> TOCLPatient::GetGender() { return Text(GetPID()->GetSex()); }

Ref<IOCLString> TOCLPatient::GetPatientId() {
  Ref<IHL7CXList> ids = GetPID()->GetInternal_ID_List();
  // The order of this list is the order of preference. If the Medicare entry is missing or has an
  // empty number, the loop goes on to the home identifier: no Medicare number and a home number of
  // 42 gives 42.
  for (TCXType kind : {cxMedicare, cxHomeQvPatientID}) {
    const std::string id = IdentifierOfKind(ids, kind);
    if (!id.empty()) return Text(id);
  }
  return GetGelloGlobals()->EmptyString();
}

// ---- Medication ----

const IGelloValueClass& TOCLMedication::Class() {
  static const TGelloValueClassOf<TOCLMedication> cls("TOCLMedication");
  return cls;
}

// Needs an ORC with a quantity and timing field, and an RXO, as these are used without a test;
// only the RXR may be missing. The last argument, a segment index, is not used. Nothing is kept of
// the segments themselves, so later changes to field texts do not alter the doses.
TOCLMedication::TOCLMedication(const Ref<IORC>& orc, const Ref<IRXO>& rxo, const Ref<IRXR>& rxr, int32_t) {
  FMedicationCode = CodedValueFromCE(rxo->GetRequested_Give_Code());
  FDoseForm = CodedValueFromCE(rxo->GetRequested_Dosage_Form());
  // Without an RXR the route is a coded value made without a code, not an empty Ref, so a reader
  // can call through it in both cases.
  FRoute = rxr ? CodedValueFromCE(rxr->GetRoute()) : Ref<IOCLCodedValue>(new TOCLCodedvalue());
  Ref<TOCLGTS> gts(new TOCLGTS());
  Ref<IHL7TQ> tq = orc->GetQuantity();
  // The effective time is built from the order's timing field: start and end make one interval,
  // and the repeat pattern becomes the period. A missing interval gives an empty period text.
  gts->AddInterval(tq->GetStartDate(), tq->GetEndDate());
  Ref<IHL7CM_TQ2> interval = tq->GetInterval();
  gts->Setperiod(Text(interval ? interval->GetRepeatPattern() : std::string()));
  FEffectiveTime = gts;
  // One units text serves the low, the high and the total daily dose. Without a units field it is
  // empty and the amounts are still read.
  Ref<IHL7CE> unitsCE = rxo->GetRequested_Give_Units();
  const std::string units = unitsCE ? unitsCE->GetIdentifier() : std::string();
  // The bounds are read independently: a minimum of "" and a maximum of "2" with units mg leave
  // the low dose without an amount and make the high dose 2 mg. Neither is copied to the other,
  // and their order is not checked.
  FDoseQuantityLow = Quantity(units, rxo->GetRequested_Give_Amount_Minimum());
  FDoseQuantityHigh = Quantity(units, rxo->GetRequested_Give_Amount_Maximum());
  // An empty total daily dose is no dose; a text that is no number counts -1.
  Ref<IHL7CQ> daily = rxo->GetTotal_Daily_Dose();
  const std::string total = daily ? daily->GetQuantity() : std::string();
  if (total.empty()) {
    FMaxDoseQuantity = MakeRef<TOCLPhysicalQuantity>();
  } else {
    // Set before the try, so that a failed conversion leaves -1 standing and the order is still
    // built. With units mg, a total of "8" becomes 8 mg and "abc" becomes -1 mg. A reader of the
    // maximum dose must therefore treat -1 as unreadable, not as an amount.
    double value = -1;
    try {
      value = GelloTextToFloat(total);
    } catch (const std::exception&) {
    }
    FMaxDoseQuantity = MakeRef<TOCLPhysicalQuantity>(units, value);
  }
}

Ref<IGelloType> TOCLMedication::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = Declare<TOCLMedication>(registry, "Medication", IOCLMedication::IID, "TOCLMedication");
  // PhysicalQuantity, and GTS further down, are found by name and must be registered before this
  // step.
  Ref<IGelloType> pq = registry->FindType("PhysicalQuantity");
  t->AddProperty("code", GelloCodedValueType, MedCodeP, nullptr);
  t->AddProperty("doseForm", GelloCodedValueType, DoseFormP, nullptr);
  t->AddProperty("effectiveTime", registry->FindType("GTS"), MedTimeP, nullptr);
  t->AddProperty("route", GelloCodedValueType, RouteP, nullptr);
  t->AddProperty("maxDoseQuantity", pq, MaxDoseP, nullptr);
  t->AddProperty("doseQuantityLow", pq, DoseLowP, SetDoseLowP);
  t->AddProperty("doseQuantityHigh", pq, DoseHighP, SetDoseHighP);
  return t;
}

// ---- Allergy ----

const IGelloValueClass& TOCLAllergy::Class() {
  static const TGelloValueClassOf<TOCLAllergy> cls("TOCLAllergy");
  return cls;
}

// Reads the AL1 once; it must be present, and the two indexes are not used. An empty
// identification date becomes an undefined time, as for a date of birth.
TOCLAllergy::TOCLAllergy(const Ref<IAL1>& al1, int32_t, int32_t) {
  FAllergyCode = CodedValueFromCE(al1->GetAllergy_Code_Mnemonic_Description());
  FAllergyEffectiveTime = TimeOrUndefined(al1->GetIdentification_Date());
  // The field holds a bare code, so the code system is supplied here: HL70128 for severity and
  // HL70127 for type. Mixing them up would file a code under the wrong table.
  FAllergySeverity = Ref<IOCLCodedValue>(new TOCLCodedvalue(al1->GetAllergy_Severity(), "", "HL70128"));
  FAllergyType = Ref<IOCLCodedValue>(new TOCLCodedvalue(al1->GetAllergy_Type(), "", "HL70127"));
  // Only the first reaction is kept. The count is tested before item 0 is asked for; with no
  // reaction the string is empty.
  FReaction = Text(al1->GetAllergy_ReactionCount() > 0 ? al1->GetAllergy_Reaction(0) : std::string());
}

// The five properties are read-only for GELLO, although the class has setters that C++ code can
// call.
Ref<IGelloType> TOCLAllergy::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = Declare<TOCLAllergy>(registry, "Allergy", IOCLAllergy::IID, "TOCLAllergy");
  t->AddProperty("code", GelloCodedValueType, AllergyCodeP, nullptr);
  t->AddProperty("effectiveTime", registry->FindType("AbsoluteTime"), AllergyTimeP, nullptr);
  t->AddProperty("allergySeverity", GelloCodedValueType, SeverityP, nullptr);
  t->AddProperty("allergyType", GelloCodedValueType, AllergyTypeP, nullptr);
  t->AddProperty("reaction", GelloStringType, ReactionP, nullptr);
  return t;
}

// ---- Histories ----

const IGelloValueClass& TOCLPastHistory::Class() {
  static const TGelloValueClassOf<TOCLPastHistory> cls("TOCLPastHistory");
  return cls;
}

Ref<IGelloType> TOCLPastHistory::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = Declare<TOCLPastHistory>(registry, "PastHistory", IOCLPastHistory::IID, "TOCLPastHistory");
  // The interface must be written out, because it does not appear in the accessor's parameters and
  // cannot be deduced.
  t->AddProperty("code", GelloCodedValueType, HistoryCodeP<IOCLPastHistory>, nullptr);
  t->AddProperty("effectiveTime", registry->FindType("GTS"), HistoryTimeP<IOCLPastHistory>, nullptr);
  return t;
}

const IGelloValueClass& TOCLProcedure::Class() {
  static const TGelloValueClassOf<TOCLProcedure> cls("TOCLProcedure");
  return cls;
}

Ref<IGelloType> TOCLProcedure::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = Declare<TOCLProcedure>(registry, "Procedure", IOCLProcedure::IID, "TOCLProcedure");
  t->AddProperty("code", GelloCodedValueType, HistoryCodeP<IOCLProcedure>, nullptr);
  t->AddProperty("effectiveTime", registry->FindType("GTS"), HistoryTimeP<IOCLProcedure>, nullptr);
  return t;
}

const IGelloValueClass& TOCLRelative::Class() {
  static const TGelloValueClassOf<TOCLRelative> cls("TOCLRelative");
  return cls;
}

Ref<IGelloType> TOCLRelative::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = Declare<TOCLRelative>(registry, "Relative", IOCLRelative::IID, "TOCLRelative");
  t->AddProperty("DeceasedEstimatedAge", GelloRealType, DeceasedP, nullptr);
  t->AddProperty("LivingEstimatedAge", GelloRealType, LivingP, nullptr);
  t->AddProperty("NaturalFatherID", GelloStringType, FatherP, nullptr);
  t->AddProperty("NaturalMotherID", GelloStringType, MotherP, nullptr);
  // Uses the global filled by the Patient step, so Patient has to be registered before Relative.
  t->AddProperty("Person", GelloPatientType, PersonP, nullptr);
  t->AddProperty("PersonID", GelloStringType, PersonIdP, nullptr);
  t->AddProperty("RelationshipCode", GelloCodedValueType, RelationshipP, nullptr);
  return t;
}

Ref<IOCLPatient> TOCLRelative::GetPerson() { return As<IOCLPatient>(TOCLPatient::Class().CreateUndefined()); }
Ref<IOCLReal> TOCLRelative::GetDeceasedEstimatedAge() { return NewOCLReal(FDeceasedEstimatedAge); }
Ref<IOCLString> TOCLRelative::GetPersonID() { return Text(FPersonID); }
Ref<IOCLReal> TOCLRelative::GetLivingEstimatedAge() { return NewOCLReal(FLivingEstimatedAge); }
Ref<IOCLString> TOCLRelative::GetNaturalFatherID() { return Text(FNaturalFatherID); }
Ref<IOCLString> TOCLRelative::GetNaturalMotherID() { return Text(FNaturalMotherID); }
Ref<IOCLCodedValue> TOCLRelative::GetRelationshipCode() { return Ref<IOCLCodedValue>(new TOCLCodedvalue()); }

const IGelloValueClass& TOCLFamilyHistory::Class() {
  static const TGelloValueClassOf<TOCLFamilyHistory> cls("TOCLFamilyHistory");
  return cls;
}

Ref<IGelloType> TOCLFamilyHistory::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = Declare<TOCLFamilyHistory>(registry, "FamilyHistory", IOCLFamilyHistory::IID, "TOCLFamilyHistory");
  t->AddProperty("code", GelloCodedValueType, FamilyCodeP, nullptr);
  // Declares a bag type whose items are relatives, which needs GelloRelativeType to be filled by
  // its own step first. The bag type is named Relatives, while the property that GELLO code reads
  // is Relative.
  Ref<IGelloType> relatives = registry->RegisterCollectionType("Relatives", GelloBagType, GelloRelativeType, IOCLBag::IID);
  t->AddProperty("Relative", relatives, RelativesP, nullptr);
  return t;
}

Ref<IOCLRelative> TOCLFamilyHistory::GetRelative(int32_t index) {
  // Without a bag each index gives an empty Ref. With one, the index goes to the bag as it is, so
  // a caller should keep it from 0 to below RelativeCount.
  if (!FRelatives) return {};
  return GelloCast<IOCLRelative>(FRelatives->GetItem(index));
}

}  // namespace qv
