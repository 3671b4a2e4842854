/*
 * Gives rules their root value, Model, and connects it to GELLO. Calls from a rule enter through
 * the small functions at the top, which cast the receiver and the arguments and forward to the
 * model. The model holds references to a manager, a patient, a library and a terminology service,
 * and fills them on demand. The manager supplies observations, archetypes, medications, reports
 * and allergies, while a formatter turns results into text. Order matters when a message is
 * loaded: the manager comes first, because the patient is built over it.
 */
#include "gello/bindings/ocl_model.h"

#include "gello/bindings/prior_results_formatter.h"
#include "gello/values/gello_environment.h"
#include "gello/values/gello_globals.h"
#include "hl7/hl7_copy.h"

namespace qv {

namespace {

Ref<IOCLModel> ModelOf(const Ref<IOCLAny>& v) { return GelloCast<IOCLModel>(v); }
Ref<IOCLString> Str(const Ref<IGelloList>& a, int i) { return GelloCast<IOCLString>(a->GetItem(i)); }

Ref<IOCLAny> FindObservationM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return ModelOf(s)->FindArchetypeObservation(Str(a, 0), Str(a, 1));
}
Ref<IOCLAny> ArchetypeByIdM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return ModelOf(s)->GetArchetypeById(Str(a, 0));
}
Ref<IOCLAny> RunM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  // An empty Sequence, not an empty reference, stands for a run without parameters.
  return ModelOf(s)->RunLibraryModule(Str(a, 0), Ref<IOCLSequence>(new TOCLSequence()));
}
Ref<IOCLAny> RunWithM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  Ref<IOCLSequence> params(new TOCLSequence());
  // The value is added as the single element, even when it is itself a Sequence; ExecuteAsAny of
  // the MLM value passes a Sequence on unwrapped.
  params->AddElement(GelloCast<IOCLAny>(a->GetItem(1)));
  return ModelOf(s)->RunLibraryModule(Str(a, 0), params);
}
Ref<IOCLAny> ObservationsToStringM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return ModelOf(s)->ObservationsToString(GelloCast<IOCLCollection>(a->GetItem(0)));
}
Ref<IOCLAny> CodesToCumulativeM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return ModelOf(s)->CodesToCumulative(GelloCast<IOCLCollection>(a->GetItem(0)),
                                       GelloCast<IOCLInteger>(a->GetItem(1)),
                                       GelloCast<IOCLAbsoluteTime>(a->GetItem(2)));
}

Ref<IOCLAny> ObservationsP(const Ref<IOCLAny>& s) { return ModelOf(s)->GetObservations(); }
void SetObservationsP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) {
  // Replaces the manager and nothing else: a patient built over the former manager stays until
  // Patient is set as well.
  ModelOf(s)->SetManager(GelloCast<IOCLObservationManager>(v));
}
Ref<IOCLAny> PatientP(const Ref<IOCLAny>& s) { return ModelOf(s)->GetPatient(); }
void SetPatientP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) { ModelOf(s)->SetPatient(GelloCast<IOCLPatient>(v)); }
Ref<IOCLAny> MedicationsP(const Ref<IOCLAny>& s) { return ModelOf(s)->GetMedications(); }
Ref<IOCLAny> ReportsP(const Ref<IOCLAny>& s) { return ModelOf(s)->GetReports(); }
Ref<IOCLAny> ArchetypesP(const Ref<IOCLAny>& s) { return ModelOf(s)->GetArchetypes(); }
Ref<IOCLAny> AllergiesP(const Ref<IOCLAny>& s) { return ModelOf(s)->GetAllergies(); }
Ref<IOCLAny> ProblemListP(const Ref<IOCLAny>& s) { return ModelOf(s)->GetProblemList(); }
Ref<IOCLAny> PedigreeP(const Ref<IOCLAny>& s) { return ModelOf(s)->GetPedigree(); }
Ref<IOCLAny> ProceduresP(const Ref<IOCLAny>& s) { return ModelOf(s)->GetProcedures(); }
Ref<IOCLAny> CTSP(const Ref<IOCLAny>& s) { return ModelOf(s)->GetCTS(); }

const TGelloStartupStep modelStep(44, [](const Ref<IGelloRegistry>& r) { GelloModelType = TOCLModel::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLModel> modelInterface;

// Rules, runs and the editor get the Model of this library.
const bool modelHooks = [] {
  // The bool gives this block an initialiser to run in, so the hooks and services are added during
  // static initialisation.
  TGelloRunHooks hooks;
  hooks.NewModel = [](const Ref<IOCLAny>& loaded) -> Ref<IOCLModel> {
    Ref<TOCLModel> model(new TOCLModel());
    // A loaded value that is no observation manager is replaced by an empty manager, so the model
    // of a run has one from the start. It is set before the patient, who is built over
    // GetObservations.
    Ref<IOCLObservationManager> manager = Supports<IOCLObservationManager>(loaded);
    model->SetManager(manager ? manager : Ref<IOCLObservationManager>(TOCLComboToCollection::CreateEmpty()));
    model->SetPatient(MakeRef<TOCLPatient>(model->GetObservations()));
    return model;
  };
  hooks.ModelObservations = [](const Ref<IOCLModel>& m) -> Ref<IOCLAny> { return m->GetObservations(); };
  hooks.ModelPatient = [](const Ref<IOCLModel>& m) -> Ref<IOCLAny> { return m->GetPatient(); };
  AddGelloRunHooks(std::move(hooks));
  TGelloServices services;
  // This Model starts bare, unlike the one of the run hook above; its manager and patient appear
  // when first asked for.
  services.NewModel = [] { return Ref<IOCLModel>(new TOCLModel()); };
  AddGelloServices(std::move(services));
  return true;
}();

// A fictional patient for previews: no real person carries these details.
constexpr const char* kSampleFamilyName = "Sample";
constexpr const char* kSampleGivenName = "Alex";
constexpr const char* kSampleDateOfBirth = "19800101";
constexpr const char* kSampleSex = "U";
constexpr const char* kSampleMedicare = "0000000000";
constexpr const char* kSampleStreet = "1 Example Street";
constexpr const char* kSampleCity = "Sampletown";
constexpr const char* kSampleState = "VIC";
constexpr const char* kSamplePostCode = "3999";

}  // namespace

const IGelloValueClass& TOCLModel::Class() {
  static const TGelloValueClassOf<TOCLModel> cls("TOCLModel");
  return cls;
}

Ref<IGelloType> TOCLModel::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Model", gkPlain, GelloAnyType, &Class(), IOCLModel::IID);
  t->SetClassName("TOCLModel");
  const Ref<IGelloType> S = GelloStringType;
  // The type globals in these signatures are read at this moment, so they must be filled before
  // this step runs.
  t->AddMethod("find_observation", {"archetype_id", "path"}, {S, S}, GelloObservationType, FindObservationM);
  t->AddMethod("archetype_by_id", {"archetype_id"}, {S}, GelloObservationType, ArchetypeByIdM);
  t->AddMethod("run", {"name"}, {S}, GelloAnyType, RunM);
  // The two forms of run differ in their number of parameters; this one wraps param1 for the
  // module.
  t->AddMethod("run", {"name", "param1"}, {S, GelloAnyType}, GelloAnyType, RunWithM);
  t->AddMethod("observationsToString", {"observations"}, {GelloBagType}, S, ObservationsToStringM);
  t->AddMethod("codesToCumulative", {"codelist", "numberOfResults", "beforeTS"},
               {GelloBagType, GelloIntegerType, GelloAbsoluteTimeType}, S, CodesToCumulativeM);
  t->AddProperty("Observations", GelloObservationsType, ObservationsP, SetObservationsP);
  t->AddProperty("Patient", GelloPatientType, PatientP, SetPatientP);
  // Registers a Sequence type for the given element type and a property of the same name without a
  // setter, so "Reports" names both the property and its type.
  auto collection = [&](const char* name, const Ref<IGelloType>& element, TGelloPropertyGetter getter) {
    Ref<IGelloType> c = registry->RegisterCollectionType(name, GelloSequenceType, element, IOCLSequence::IID);
    t->AddProperty(name, c, getter, nullptr);
  };
  collection("Medications", GelloMedicationType, MedicationsP);
  collection("Reports", GelloObservationType, ReportsP);
  collection("Archetypes", GelloObservationType, ArchetypesP);
  collection("Allergies", GelloAllergyType, AllergiesP);
  collection("ProblemList", GelloPastHistoryType, ProblemListP);
  collection("Pedigree", GelloPastHistoryType, PedigreeP);
  collection("Procedures", GelloProcedureType, ProceduresP);
  t->AddProperty("CTS", GelloCTSType, CTSP, nullptr);
  return t;
}

Ref<TOCLModel> TOCLModel::CreateFromPID(const Ref<IPID>& pid) {
  Ref<TOCLModel> model(new TOCLModel());
  Ref<TOCLPatient> patient(new TOCLPatient());
  // Copying detaches the patient from the caller's PID: a later change to one does not show in the
  // other.
  CopyPID(pid, patient->GetPID());
  model->FPatient = patient;
  return model;
}

Ref<TOCLModel> TOCLModel::CreateFromMessage(const std::string& text) {
  Ref<TOCLModel> model(new TOCLModel());
  model->LoadFromText(text);
  return model;
}

void TOCLModel::LoadFromText(const std::string& text) {
  Ref<TOCLComboToCollection> manager(new TOCLComboToCollection());
  FManager = manager;
  std::string name;
  manager->LoadMessageText(text, name);
  // Made last, so the patient reads from a manager that already holds the message. The name filled
  // in by the load is not used.
  FPatient = MakeRef<TOCLPatient>(FManager);
}

Ref<IOCLObservationManager> TOCLModel::GetObservations() {
  // Asking creates the manager, and that changes later calls: GetReports then asks the manager
  // instead of returning an empty reference, and AddMessageText adds to it instead of loading the
  // text and making a patient.
  if (!FManager) FManager = TOCLComboToCollection::CreateEmpty();
  return FManager;
}

void TOCLModel::AddMessageText(const std::string& text) {
  if (FManager) FManager->AddMessageText(text, true);
  else LoadFromText(text);
}

void TOCLModel::AddMessage(THL7ComboBase& combo) {
  if (FManager) {
    FManager->AddMessage(combo, true);
    return;
  }
  Ref<TOCLComboToCollection> manager(new TOCLComboToCollection());
  FManager = manager;
  // The combo belongs to the caller, while LoadMessage takes a shared pointer. A new combo
  // therefore receives the decoder's content and is handed over in its place.
  auto copy = std::make_shared<THL7ComboBase>();
  combo.GetHL7Decoder().CopyTo(copy->GetHL7Decoder());
  std::string name;
  manager->LoadMessage(copy, name, 0);
  FPatient = MakeRef<TOCLPatient>(FManager);
}

Ref<IOCLObservation> TOCLModel::FindArchetype(const std::string& id) {
  Ref<IOCLObservation> found;
  if (!FManager) return found;
  Ref<IOCLCollection> archetypes = Supports<IOCLCollection>(FManager->GetArchetypes());
  if (!archetypes) return found;
  // The last header of the identifier wins: the list runs in time order.
  for (int32_t i = 0, n = archetypes->Count(); i < n; ++i) {
    // Entries that are no Observation or have no identifier are passed over, and the comparison is
    // exact, case included. With the identifiers x, y, x a search for x returns the third entry;
    // without a match the reference stays empty.
    Ref<IOCLObservation> header = Supports<IOCLObservation>(archetypes->GetItem(i));
    if (!header) continue;
    Ref<IOCLString> headerId = header->GetArchetypeId();
    if (headerId && headerId->GetValue() == id) found = header;
  }
  return found;
}

Ref<IOCLObservation> TOCLModel::GetArchetypeById(const Ref<IOCLString>& id) {
  // Turns the empty reference of FindArchetype into an undefined Observation, so a rule receives a
  // value in either case. Callers test the result with IsNull, not as a pointer.
  if (Ref<IOCLObservation> header = FindArchetype(GelloCast<IOCLString>(id)->GetValue())) return header;
  return GelloCast<IOCLObservation>(TOCLObservation::Class().CreateUndefined());
}

Ref<IOCLObservation> TOCLModel::FindArchetypeObservationText(const std::string& id, const std::string& path) {
  return FindArchetypeObservation(NewOCLString(id), NewOCLString(path));
}

Ref<IOCLObservation> TOCLModel::FindArchetypeObservation(const Ref<IOCLString>& id, const Ref<IOCLString>& path) {
  Ref<IOCLObservation> header = GetArchetypeById(id);
  // Without a header there is nothing to search by path, so the undefined Observation itself goes
  // back as the answer.
  if (header->IsNull()) return header;
  return header->FindObservation(path);
}

Ref<IOCLString> TOCLModel::CodesToCumulative(const Ref<IOCLCollection>& codes, const Ref<IOCLInteger>& count,
                                             const Ref<IOCLAbsoluteTime>& beforeTS) {
  std::string text;
  // GetPatient makes a patient if the model has none, so the formatter gets one in either case,
  // and HasPatient answers true afterwards.
  CreateSeriesFormatter()->FormatPriorResultsOfCodes(
      GetPatient(), codes, text, GelloCast<IOCLAbsoluteTime>(beforeTS)->GetText(),
      static_cast<int32_t>(GelloCast<IOCLInteger>(count)->GetInt64Value()));
  return NewOCLString(text);
}

Ref<IOCLString> TOCLModel::ObservationsToString(const Ref<IOCLCollection>& observations) {
  std::string text;
  CreateSeriesFormatter()->FormatObservations(observations, text);
  return NewOCLString(text);
}

// This getter and the three for archetypes, medications and reports make no manager, unlike
// GetObservations. Their empty reference means that there is no source at all, which callers must
// tell apart from an empty Sequence.
Ref<IOCLSequence> TOCLModel::GetAllergies() { return FManager ? FManager->GetAllergies() : Ref<IOCLSequence>(); }
Ref<IOCLObservationSequence> TOCLModel::GetArchetypes() {
  return FManager ? FManager->GetArchetypes() : Ref<IOCLObservationSequence>();
}
Ref<IOCLSequence> TOCLModel::GetMedications() { return FManager ? FManager->GetMedications() : Ref<IOCLSequence>(); }
Ref<IOCLSequence> TOCLModel::GetReports() { return FManager ? FManager->GetReports() : Ref<IOCLSequence>(); }

Ref<IOCLCTS> TOCLModel::GetCTS() {
  // Kept once made, so later calls share one service object.
  if (!FCTS) FCTS = MakeRef<TOCL_CTS>();
  return FCTS;
}

Ref<IOCLLib> TOCLModel::Library() {
  // SetLibrary can supply a library beforehand; after it sets an empty reference, the next call
  // here makes a new one.
  if (!FLib) FLib = MakeRef<TOCLLib>();
  return FLib;
}

Ref<IOCLPatient> TOCLModel::GetPatient() {
  // A patient made here is not tied to FManager, even when a manager is set. From then on
  // HasPatient answers true and MakeSamplePatient leaves the model as it is.
  if (!FPatient) FPatient = MakeRef<TOCLPatient>();
  return FPatient;
}

// Elements that a caller adds to the returned Sequence do not stay with the model, since the next
// call makes another.
Ref<IOCLSequence> TOCLModel::GetPedigree() { return Ref<IOCLSequence>(new TOCLSequence()); }
Ref<IOCLSequence> TOCLModel::GetProblemList() { return Ref<IOCLSequence>(new TOCLSequence()); }
Ref<IOCLSequence> TOCLModel::GetProcedures() { return Ref<IOCLSequence>(new TOCLSequence()); }

Ref<IOCLAny> TOCLModel::RunLibraryModule(const Ref<IOCLString>& name, const Ref<IOCLSequence>& params) {
  // The library is handed this same model, not a copy. Making a Ref from this requires that the
  // model is itself held by a Ref during the call.
  return Library()->Run(name, Ref<IOCLModel>(this), params);
}

void TOCLModel::MakeSamplePatient() {
  // Any patient counts here, including a blank one that GetPatient made on demand, so sample data
  // has to be requested before the patient is first read.
  if (FPatient) return;
  FPatient = MakeRef<TOCLPatient>();
  Ref<IPID> pid = FPatient->GetPID();
  Ref<IHL7XPN> name = pid->GetPatient_Name(0);
  // A family name already present stops the filling before the first write, so sample values are
  // not mixed with existing ones.
  if (!name->GetFamilyName().empty()) return;
  name->SetFamilyName(kSampleFamilyName);
  name->SetGivenName(kSampleGivenName);
  pid->SetDate_Of_Birth(kSampleDateOfBirth);
  pid->SetSex(kSampleSex);
  // The number goes into the entry of Medicare type in the identifier list, not into a field of
  // the PID itself. Name and address use index 0, the first repetition.
  pid->GetInternal_ID_List()->ItemOfType(cxMedicare)->SetIDNumber(kSampleMedicare);
  Ref<IHL7XAD> address = pid->GetPatient_Address(0);
  address->SetStreetAddress(kSampleStreet);
  address->SetCity(kSampleCity);
  address->SetState(kSampleState);
  address->SetPostCode(kSamplePostCode);
}

}  // namespace qv
