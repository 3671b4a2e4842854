/*
 * Makes modules and libraries available to GELLO code. Startup steps register their types, whose
 * methods and properties lead through small adapter functions to TOCLModule and TOCLLib. A library
 * run looks up the module by name and passes control to the module's own Run, which has a new
 * parser execute the text. A per-thread counter in TRunDepth bounds how deeply such runs nest.
 */
#include "gello/lang/gello_module.h"

#include "gello/lang/gello_parser.h"
#include "gello/values/gello_environment.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_iterator.h"

namespace qv {

namespace {

Ref<IOCLModule> ModuleOf(const Ref<IOCLAny>& v) { return GelloCast<IOCLModule>(v); }
Ref<IOCLLib> LibOf(const Ref<IOCLAny>& v) { return GelloCast<IOCLLib>(v); }

// Model and params may be absent: a null argument stays a null reference and is not cast.
Ref<IOCLModel> ModelArg(const Ref<IOCLAny>& v) { return v ? GelloCast<IOCLModel>(v) : Ref<IOCLModel>(); }
Ref<IOCLSequence> SequenceArg(const Ref<IOCLAny>& v) {
  return v ? GelloCast<IOCLSequence>(v) : Ref<IOCLSequence>();
}

Ref<IOCLAny> ModuleRunM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  // The positions follow the parameter order given to AddMethod in RegisterType; change both
  // together.
  return ModuleOf(s)->Run(ModelArg(a->GetItem(0)), SequenceArg(a->GetItem(1)));
}
Ref<IOCLAny> ModuleNameP(const Ref<IOCLAny>& s) { return ModuleOf(s)->GetModuleName(); }
void SetModuleNameP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) {
  ModuleOf(s)->SetModuleName(GelloCast<IOCLString>(v));
}
Ref<IOCLAny> GelloCodeP(const Ref<IOCLAny>& s) { return ModuleOf(s)->GetGelloCode(); }
void SetGelloCodeP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) { ModuleOf(s)->SetGelloCode(GelloCast<IOCLString>(v)); }

Ref<IOCLAny> LibRunM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  // The name is cast without a null test, unlike the model and the params, so it has to be
  // supplied.
  return LibOf(s)->Run(GelloCast<IOCLString>(a->GetItem(0)), ModelArg(a->GetItem(1)), SequenceArg(a->GetItem(2)));
}
Ref<IOCLAny> FindModuleM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return LibOf(s)->FindModule(GelloCast<IOCLString>(a->GetItem(0)));
}
Ref<IOCLAny> ModulesP(const Ref<IOCLAny>& s) { return LibOf(s)->GetModules(); }
void SetModulesP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) { LibOf(s)->SetModules(GelloCast<IOCLSequence>(v)); }

// Counted per thread, as each thread has its own stack to exhaust.
thread_local int runDepth = 0;

struct TRunDepth {
  TRunDepth() {
    // With the limit at 32, a run entered at depth 31 raises the count to 32, and one nested
    // inside it throws. The test precedes the increment because a constructor that throws gets no
    // destructor call, so the count stays balanced.
    if (runDepth >= kMaxModuleNesting)
      throw EGelloException("Module runs nest deeper than " + std::to_string(kMaxModuleNesting));
    ++runDepth;
  }
  ~TRunDepth() { --runDepth; }
};

// The three steps depend on one another: modulesStep needs the GelloModuleType set here, and
// libStep needs GelloModulesType as well.
const TGelloStartupStep moduleStep(51, [](const Ref<IGelloRegistry>& r) {
  GelloModuleType = TOCLModule::RegisterType(r);
});
const TGelloStartupStep modulesStep(52, [](const Ref<IGelloRegistry>& r) {
  GelloModulesType = r->RegisterCollectionType("Modules", GelloSequenceType, GelloModuleType, IOCLSequence::IID);
});
const TGelloStartupStep libStep(53, [](const Ref<IGelloRegistry>& r) { GelloLibType = TOCLLib::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLModule> moduleInterface;
const TGelloInterfaceRegistration<IOCLLib> libInterface;

// A run without a library of its own gets an empty one.
const bool libHook = [] {
  TGelloRunHooks hooks;
  hooks.NewLib = [] { return Ref<IOCLAny>(new TOCLLib()); };
  AddGelloRunHooks(std::move(hooks));
  return true;
}();

}  // namespace

// ---- TOCLModule ----

TOCLModule::TOCLModule() : name_(NewOCLString("")), code_(NewOCLString("")) {}

const IGelloValueClass& TOCLModule::Class() {
  // Made on first call, so it is ready for RegisterType whatever the order in which static objects
  // are initialized.
  static const TGelloValueClassOf<TOCLModule> cls("TOCLModule");
  return cls;
}

Ref<IGelloType> TOCLModule::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Module", gkPlain, GelloAnyType, &Class(), IOCLModule::IID);
  t->SetClassName("TOCLModule");
  // Names and types are parallel lists. The type Model must already be registered, or the lookup
  // here cannot supply it. The result is Any because a text may conclude any kind of value.
  t->AddMethod("run", {"model", "params"}, {registry->FindType("Model"), GelloSequenceType}, GelloAnyType,
               ModuleRunM);
  t->AddProperty("module_name", GelloStringType, ModuleNameP, SetModuleNameP);
  t->AddProperty("gello_code", GelloStringType, GelloCodeP, SetGelloCodeP);
  return t;
}

int32_t TOCLModule::Compare(const Ref<IOCLAny>& other) {
  Ref<IOCLModule> theirs = GelloCast<IOCLModule>(other);
  Ref<IOCLString> mine = GetModuleName();
  // Only the names count: two modules with different texts compare just as their names do.
  return GelloCast<IOCLString>(mine)->Compare(theirs->GetModuleName());
}

void TOCLModule::WriteToXML(TXMLNode* element) {
  element->AddAttribute("gelloType", GetGelloType() ? GetGelloType()->GetName() : std::string("Module"));
  // A null name or text leaves its child element out.
  if (name_) name_->WriteToXML(element->AddChild("module_name"));
  if (code_) code_->WriteToXML(element->AddChild("gello_code"));
}

Ref<IOCLAny> TOCLModule::Run(const Ref<IOCLModel>& model, const Ref<IOCLSequence>& params) {
  // Taken before the parser is made, so a run nested too deeply is refused without parsing. The
  // destructor gives the level back on an exception too.
  TRunDepth depth;
  // One parser per run: runs of one module share no parser state.
  Ref<TGelloParser> parser = NewGelloParserObject();
  // A null text runs as an empty one.
  return parser->ExecuteWithModel(code_ ? code_->GetValue() : std::string(), model, params);
}

// ---- TOCLLib ----

const IGelloValueClass& TOCLLib::Class() {
  static const TGelloValueClassOf<TOCLLib> cls("TOCLLib");
  return cls;
}

Ref<IGelloType> TOCLLib::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Lib", gkPlain, GelloAnyType, &Class(), IOCLLib::IID);
  t->SetClassName("TOCLLib");
  t->AddMethod("run", {"name", "model", "params"}, {GelloStringType, registry->FindType("Model"), GelloSequenceType},
               GelloAnyType, LibRunM);
  t->AddMethod("find_module", {"name"}, {GelloStringType}, GelloModuleType, FindModuleM);
  t->AddProperty("Modules", GelloModulesType, ModulesP, SetModulesP);
  return t;
}

Ref<IOCLSequence> TOCLLib::GetModules() {
  if (!modules_) {
    // GelloModulesType is set by a startup step, so the types must be registered before an
    // instance is created. After SetModules with null, the next call here makes a new empty list.
    RegisterGelloTypes();
    modules_ = GelloCast<IOCLSequence>(GelloModulesType->CreateInstance());
  }
  return modules_;
}

Ref<IOCLModule> TOCLLib::FindModule(const Ref<IOCLString>& name) {
  Ref<IOCLIterator> it = GelloCast<IOCLCollection>(GetModules())->CreateIterator(nullptr);
  Ref<IOCLAny> element;
  // Next answers true when the elements are used up, hence the negation.
  while (!it->Next(element)) {
    Ref<IOCLModule> module = GelloCast<IOCLModule>(element);
    Ref<IOCLString> moduleName = module->GetModuleName();
    // Equals yields a GELLO Boolean, which IsTrue turns into a C++ one. A module with a null name
    // is passed over.
    if (moduleName && moduleName->Equals(name)->IsTrue()) return module;
  }
  // This is a null reference and not the GELLO Null that Run answers for an unknown name.
  return {};
}

Ref<IOCLAny> TOCLLib::Run(const Ref<IOCLString>& name, const Ref<IOCLModel>& model, const Ref<IOCLSequence>& params) {
  // The nesting level is counted in the module's Run, so going through the library does not count
  // twice.
  if (Ref<IOCLModule> module = FindModule(name)) return module->Run(model, params);
  return GetGelloGlobals()->Null();
}

void TOCLLib::SortModules() { GelloCast<IOCLCollection>(GetModules())->Sort(); }

}  // namespace qv
