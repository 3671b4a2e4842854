#include "gello/values/gello_environment.h"

#include <mutex>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_collection.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"
#include "util/utf8_text.h"
#include "xml/xml_doc.h"

namespace qv {

namespace {

// Until the clinical bindings land, their types are declared by name so that
// the globals carry the types a run expects.
void DeclareIfMissing(const Ref<IGelloRegistry>& r, const std::string& name, TGUID guid, Ref<IGelloType>* ref) {
  // A type already registered under the name is reused, so a real binding that came first keeps
  // its registration and the global handle points to it.
  Ref<IGelloType> t = r->IsRegistered(name) ? r->FindType(name) : r->RegisterType(name, gkPlain, GelloAnyType, nullptr, guid);
  if (ref) *ref = t;
}
const TGelloStartupStep patientDeclare(31, [](const Ref<IGelloRegistry>& r) {
  DeclareIfMissing(r, "Patient", TGUID{"{ACC4E26D-1BBD-4DA8-B954-4A5059524C91}"}, &GelloPatientType);
});
const TGelloStartupStep managerDeclare(33, [](const Ref<IGelloRegistry>& r) {
  DeclareIfMissing(r, "ObservationManager", TGUID{"{3E5CD99E-9B3E-4868-80E5-A8A4BEE2C8CC}"},
                   &GelloObservationManagerType);
});
const TGelloStartupStep libDeclare(37, [](const Ref<IGelloRegistry>& r) {
  DeclareIfMissing(r, "Lib", TGUID{"{00F6F080-AA68-469C-BAB2-4DF18FA1F171}"}, &GelloLibType);
});
const TGelloStartupStep modelDeclare(44, [](const Ref<IGelloRegistry>& r) {
  DeclareIfMissing(r, "Model", IOCLModel::IID, &GelloModelType);
});
const TGelloStartupStep factoryDeclare(55, [](const Ref<IGelloRegistry>& r) {
  // No global handle exists for this type, so Setup and NewFactory look it up in the registry by
  // name.
  DeclareIfMissing(r, "Factory", TGUID{"{995DFBB1-7C73-4471-B5A6-17A0E890DEB1}"}, nullptr);
});

// A stand-in clinical object: a plain value of its declared type.
class TGelloStandIn : public TOCLAny {
 public:
  explicit TGelloStandIn(Ref<IGelloType> type) : type_(std::move(type)) {}
  Ref<IGelloType> GetGelloType() override { return type_; }
  // Falls back to "Any" when the type handle was null at construction, so listings still have a
  // name to print.
  std::string GetTypeName() override { return type_ ? type_->GetName() : "Any"; }
  std::string AsString() override { return GetTypeName(); }

 private:
  Ref<IGelloType> type_;
};

// A stand-in Model: its observations and its patient.
class TGelloModelStandIn : public TGelloStandIn, public virtual IOCLModel {
 public:
  // Reads the global type handles while constructing, so the types must be registered first; Setup
  // sees to that.
  TGelloModelStandIn(Ref<IOCLAny> observations)
      : TGelloStandIn(GelloModelType),
        observations_(std::move(observations)),
        patient_(new TGelloStandIn(GelloPatientType)) {}
  Ref<IOCLAny> observations_;
  // Public and replaceable, because NewModel swaps in the patient from the NewPatient hook after
  // construction.
  Ref<IOCLAny> patient_;
};

// Returns a new bag at each call, labelled with the Observations type instead of the general bag
// type.
Ref<IOCLAny> EmptyObservations() {
  Ref<IOCLAny> bag(new TOCLBag());
  bag->SetGelloType(GelloObservationsType);
  return bag;
}

std::mutex g_hookLock;
// A function-local static is built on first use, so hooks can be installed during static
// initialisation of other libraries. Callers must hold g_hookLock while they use the reference.
TGelloRunHooks& Hooks() {
  static TGelloRunHooks hooks;
  return hooks;
}
// Returns a copy, so the hooks run after the lock is released. A hook may therefore install
// further hooks without deadlock, and one Setup works with one consistent set throughout.
TGelloRunHooks CurrentHooks() {
  std::lock_guard<std::mutex> g(g_hookLock);
  return Hooks();
}

Ref<IOCLAny> NewFactory(const TGelloRunHooks& h) {
  return h.NewFactory ? h.NewFactory() : Ref<IOCLAny>(new TGelloStandIn(GetGelloRegistry()->FindType("Factory")));
}
Ref<IOCLModel> NewModel(const TGelloRunHooks& h, const Ref<IOCLAny>& loaded) {
  if (h.NewModel) return h.NewModel(loaded);
  Ref<TGelloModelStandIn> model(new TGelloModelStandIn(Supports<IOCLCollection>(loaded) ? loaded : EmptyObservations()));
  if (h.NewPatient) model->patient_ = h.NewPatient(model->observations_);
  return model;
}
Ref<IOCLAny> ModelObservations(const TGelloRunHooks& h, const Ref<IOCLModel>& model) {
  if (h.ModelObservations) return h.ModelObservations(model);
  if (auto* m = ObjectOf<TGelloModelStandIn>(model)) return m->observations_;
  return EmptyObservations();
}
Ref<IOCLAny> ModelPatient(const TGelloRunHooks& h, const Ref<IOCLModel>& model) {
  if (h.ModelPatient) return h.ModelPatient(model);
  if (auto* m = ObjectOf<TGelloModelStandIn>(model)) return m->patient_;
  return Ref<IOCLAny>(new TGelloStandIn(GelloPatientType));
}
Ref<IOCLAny> NewObservationManager(const TGelloRunHooks& h, const Ref<IOCLAny>& observations) {
  if (h.NewObservationManager) return h.NewObservationManager(observations);
  return Ref<IOCLAny>(new TGelloStandIn(GelloObservationManagerType));
}
Ref<IOCLAny> NewLib(const TGelloRunHooks& h) {
  return h.NewLib ? h.NewLib() : Ref<IOCLAny>(new TGelloStandIn(GelloLibType));
}

// Counts characters, not bytes, and includes the dots in the limit: 12 characters with maxLength
// 10 become the first 7 plus "...". Zero or less means no limit. A text cut at a limit of 1 to 3
// becomes just "...", which can exceed the limit.
std::string Limited(const std::string& text, int32_t maxLength) {
  if (maxLength <= 0 || static_cast<int64_t>(CharCount(text)) <= maxLength) return text;
  const int32_t keep = maxLength > 3 ? maxLength - 3 : 0;
  size_t end = 0;
  // Advances by whole characters, so the cut cannot split a multi-byte UTF-8 sequence.
  for (int32_t i = 0; i < keep && end < text.size(); ++i) end += CharLengthAt(text, end);
  return text.substr(0, end) + "...";
}

}  // namespace

void SetGelloRunHooks(TGelloRunHooks hooks) {
  std::lock_guard<std::mutex> g(g_hookLock);
  Hooks() = std::move(hooks);
}

void AddGelloRunHooks(TGelloRunHooks hooks) {
  std::lock_guard<std::mutex> g(g_hookLock);
  TGelloRunHooks& held = Hooks();
  // Generic because the members have different function types. A member added to TGelloRunHooks
  // also needs its own take line below, or this function silently ignores it.
  auto take = [](auto& mine, auto& given) {
    if (given) mine = std::move(given);
  };
  take(held.NewFactory, hooks.NewFactory);
  take(held.NewModel, hooks.NewModel);
  take(held.ModelObservations, hooks.ModelObservations);
  take(held.ModelPatient, hooks.ModelPatient);
  take(held.NewObservationManager, hooks.NewObservationManager);
  take(held.NewLib, hooks.NewLib);
  take(held.LoadObservations, hooks.LoadObservations);
  take(held.NewPatient, hooks.NewPatient);
}

void TGelloVariable::WriteToXML(TXMLNode* element) {
  if (value_) value_->WriteToXML(element);
}

Ref<IGelloVariable> TGelloVarList::FindVariable(const std::string& name) const {
  Ref<IInterface> v = Find(name);
  return v ? As<IGelloVariable>(v) : Ref<IGelloVariable>();
}

int32_t TGelloVarList::Add(const std::string& name, const Ref<IInterface>& value) {
  const int32_t at = TInterfaceMap::Add(name, value);
  first_.emplace(AsciiUpper(name), at);  // an earlier entry of the name stays first
  return at;
}

// Takes out only the first entry of the name and hands its value to the caller. A later duplicate
// then becomes visible to look-ups.
bool TGelloVarList::Remove(const std::string& name, Ref<IInterface>& value) {
  value.reset();
  const int32_t at = IndexOf(name);
  if (at < 0) return false;
  value = GetItem(at);
  Delete(at);
  return true;
}

Ref<IInterface> TGelloVarList::Find(const std::string& name) const {
  const int32_t at = IndexOf(name);
  return at < 0 ? Ref<IInterface>() : GetItem(at);
}

int32_t TGelloVarList::IndexOf(const std::string& name) const {
  auto it = first_.find(AsciiUpper(name));
  return it == first_.end() ? -1 : it->second;
}

// With entries A, B, A, deleting index 0 leaves B at 0 and A at 1. The old index would still send
// A to 0, which is now B. The rebuild makes each deletion linear in the size of the scope.
void TGelloVarList::Delete(int32_t index) {
  TInterfaceMap::Delete(index);
  // The later entries move up one place, and a later entry of the same name
  // may become its first.
  Reindex();
}

void TGelloVarList::Clear() {
  first_.clear();
  TInterfaceMap::Clear();
}

void TGelloVarList::Reindex() {
  first_.clear();
  // Uses the stored names as they are, relying on the map to hold them upper-cased, since IndexOf
  // searches for the upper-cased form. emplace keeps the lowest position of a repeated name.
  for (int32_t i = 0; i < Count(); ++i) first_.emplace(GetName(i), i);
}

// The result starts as the GELLO null value, not a null reference. From here on current_ always
// points to a scope.
TGelloEnvironment::TGelloEnvironment() : result_(GetGelloGlobals()->Null()), base_(new TGelloVarList()) {
  current_ = base_.get();
}

// Pushed scopes are raw pointers owned by the chain and must be popped; the base scope is left to
// its unique_ptr.
TGelloEnvironment::~TGelloEnvironment() {
  while (current_ != base_.get()) PopScope();
  globals_ = nullptr;
}

void TGelloEnvironment::Setup(const Ref<IOCLSequence>& parameters, const Ref<IOCLModel>& model, const Ref<IOCLAny>& lib) {
  RegisterGelloTypes();
  const TGelloRunHooks hooks = CurrentHooks();
  parameters_ = parameters ? parameters : Ref<IOCLSequence>(new TOCLSequence());
  lib_ = lib ? lib : NewLib(hooks);
  // loaded_ matters only when no model is passed in; a given model keeps its own observations.
  model_ = model ? model : NewModel(hooks, loaded_);
  Ref<IGelloRegistry> registry = GetGelloRegistry();
  // Fetched once, so the Observation global and the observation manager share the same collection.
  Ref<IOCLAny> observations = ModelObservations(hooks, model_);
  auto declare = [&](const std::string& name, const Ref<IGelloType>& type, const Ref<IOCLAny>& value) {
    DeclareVariable(name, Ref<IGelloVariable>(new TGelloVariable(type, value)));
  };
  declare("Factory", registry->FindType("Factory"), NewFactory(hooks));
  declare("Parameter", registry->FindType("Sequence"), parameters_);
  declare("Model", registry->FindType("Model"), model_);
  declare("Observation", GelloObservationsType, observations);
  declare("ObservationManager", registry->FindType("ObservationManager"), NewObservationManager(hooks, observations));
  declare("Patient", registry->FindType("Patient"), ModelPatient(hooks, model_));
  declare("Lib", GelloLibType, lib_);
  // Marks the scope just filled as the global one. The push that follows keeps the run's own
  // variables out of it, so they can shadow globals without replacing them.
  globals_ = current_;
  PushScope();
}

// Clears the base scope before Setup, since otherwise look-ups would still find the first, old
// entries. Parameters, model and library are reused and result_ is kept. Newly loaded observations
// need SetModel with null before this call to reach a new model.
void TGelloEnvironment::Reset() {
  while (current_ != base_.get()) PopScope();
  base_->Clear();
  globals_ = nullptr;
  Setup(parameters_, model_, lib_);
}

void TGelloEnvironment::VariableLines(std::vector<std::string>& list, int32_t maxLength, bool json) {
  for (int32_t i = 0; i < current_->Count(); ++i) {
    const std::string name = current_->GetName(i);
    Ref<IGelloVariable> v = current_->Variable(i);
    Ref<IOCLAny> value = v->GetValue();
    // A null reference has no value to ask for its type, so the declared type is printed instead,
    // as in "X: Integer is <undefined>".
    if (!value) {
      list.push_back(name + ": " + (v->GetType() ? v->GetType()->GetName() : std::string()) + " is <undefined>");
      continue;
    }
    const std::string text = Limited(json ? value->AsJSON() : value->AsString(), maxLength);
    list.push_back(name + ": " + value->GetTypeName() + " = " + text);
  }
}

void TGelloEnvironment::VariablesToStringsLimited(std::vector<std::string>& list, int32_t maxLength) {
  VariableLines(list, maxLength, false);
}

void TGelloEnvironment::VariablesToJSONStrings(std::vector<std::string>& list, int32_t maxLength) {
  VariableLines(list, maxLength, true);
}

std::string TGelloEnvironment::GetResultsText() {
  std::vector<std::string> lines;
  VariablesToStrings(lines);
  lines.push_back("Result is " + (result_ ? result_->AsString() : std::string("<undefined>")));
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Only the values are in JSON form; each still sits on a line with its name and type, ended by CR
// LF. The limit 0 leaves them uncut.
std::string TGelloEnvironment::GetResultsJSON() {
  std::vector<std::string> lines;
  VariablesToJSONStrings(lines, 0);
  lines.push_back("Result is " + (result_ ? result_->AsJSON() : std::string("<undefined>")));
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

std::string TGelloEnvironment::GetResultsXML() {
  TXMLDoc doc("GelloResults");
  TXMLNode* root = doc.GetRoot();
  Ref<IOCLAny> null = GetGelloGlobals()->Null();
  for (int32_t i = 0; i < current_->Count(); ++i) {
    Ref<IGelloVariable> v = current_->Variable(i);
    TXMLNode* child = root->AddChild(current_->GetName(i));
    // TGelloVariable writes nothing for a null reference, so the GELLO null is written in its
    // place to mark the element.
    if (v->GetValue()) v->WriteToXML(child);
    else null->WriteToXML(child);
  }
  (result_ ? result_ : null)->WriteToXML(root->AddChild("_Result_"));
  return doc.GetXML();
}

// Returns a null reference before Setup has run and after the global scope has been popped.
Ref<IGelloVariable> TGelloEnvironment::FindGlobal(const std::string& name) {
  return globals_ ? globals_->FindVariable(name) : Ref<IGelloVariable>();
}

void TGelloEnvironment::GetGlobalAt(int32_t index, std::string& name, Ref<IGelloVariable>& variable) {
  name.clear();
  variable.reset();
  if (!globals_) return;
  name = globals_->GetName(index);
  variable = globals_->Variable(index);
}

Ref<IOCLModel> TGelloEnvironment::GetModel() {
  // Without a model this runs a full Setup, which also declares the globals in the current scope
  // and pushes a new one, so a call can change which scope is current.
  if (!model_) Setup(parameters_, nullptr, lib_);
  return model_;
}

// The innermost declaration wins: a local named Patient hides the global until its scope is
// popped.
Ref<IGelloVariable> TGelloEnvironment::FindVariable(const std::string& name) {
  for (TGelloVarList* s = current_; s; s = s->PreviousScope)
    if (auto v = s->FindVariable(name)) return v;
  return {};
}

void TGelloEnvironment::GetLocalAt(int32_t index, std::string& name, Ref<IGelloVariable>& variable) {
  name = current_->GetName(index);
  variable = current_->Variable(index);
}

// Replaces only loaded_; an existing model and the globals already declared stay as they are.
void TGelloEnvironment::LoadObservations(const std::string& messageText) {
  const TGelloRunHooks hooks = CurrentHooks();
  // Without the clinical bindings no message becomes observations.
  loaded_ = hooks.LoadObservations ? hooks.LoadObservations(messageText) : EmptyObservations();
}

Ref<IOCLAny> TGelloEnvironment::CreateValueOfType(const Ref<IGelloType>& type) {
  return GelloCast<IGelloType>(type)->CreateInstance();
}

Ref<IOCLAny> TGelloEnvironment::CreateValueOfClassName(const std::string& name) {
  TObject* object = CreateRegisteredObject("TOCL" + name);
  auto* value = dynamic_cast<IOCLAny*>(object);
  if (!value) {
    // The object has no reference holder yet, so it must be freed by hand before throwing. For a
    // null object the delete does nothing.
    delete object;
    throw EIntfCastError();
  }
  return Ref<IOCLAny>(value);
}

void TGelloEnvironment::PopScope() {
  TGelloVarList* previous = current_->PreviousScope;
  // The base scope has no predecessor, so an extra pop is ignored and current_ stays valid.
  if (!previous) return;
  // globals_ does not own its scope and would dangle once that scope is deleted.
  if (globals_ == current_) globals_ = nullptr;
  delete current_;
  current_ = previous;
}

void TGelloEnvironment::PushScope() {
  auto* scope = new TGelloVarList();
  scope->PreviousScope = current_;
  current_ = scope;
}

// Affects the current scope and the result; variables in outer scopes, globals included, keep
// their values. Types and names stay declared.
void TGelloEnvironment::ResetVariablesToNull() {
  Ref<IOCLAny> null = GetGelloGlobals()->Null();
  for (int32_t i = 0; i < current_->Count(); ++i) current_->Variable(i)->SetValue(null);
  result_ = null;
}

void TGelloEnvironment::DeclareVariable(const std::string& name, const Ref<IGelloVariable>& variable) {
  if (variable) {
    // Declaring a name twice in one scope adds a second entry, and look-ups go on finding the
    // first.
    current_->Add(name, variable);
    return;
  }
  Ref<IInterface> gone;
  current_->Remove(name, gone);
}

}  // namespace qv
