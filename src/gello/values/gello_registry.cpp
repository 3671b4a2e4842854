/*
 * Holds the process-wide table of types and runs the steps that fill it. Steps collect in a list
 * behind a mutex, entered while statics are initialised. RegisterGelloTypes later copies that
 * list, orders it by number and hands each step the one registry to declare its types in. The
 * well-known references below are null until something assigns them. The mutex guards the step
 * list and its flag, not the type table, which is reached here without a lock.
 */
#include "gello/values/gello_registry.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/text_case.h"

namespace qv {

Ref<IGelloType> GelloAnyType, GelloStringType, GelloIntegerType, GelloRealType, GelloBooleanType, GelloSequenceType,
    GelloSetType, GelloBagType, GelloTupleType, GelloDurationType, GelloAbsoluteTimeType, GelloPhysicalQuantityType,
    GelloRatioType, GelloDurationIntervalType, GelloPhysicalQuantityIntervalType, GelloCodedValueType, GelloSDType,
    GelloObservationType, GelloPatientType, GelloObservationsType, GelloObservationManagerType, GelloGTSType,
    GelloMedicationType, GelloAllergyType, GelloLibType, GelloValidationCodeReturnType, GelloCTSType,
    GelloPastHistoryType, GelloProcedureType, GelloRelativeType, GelloFamilyHistoryType, GelloModelType,
    GelloObservationSequenceType, GelloModuleType, GelloModulesType, GelloHDType, GelloAnnotatedBooleanType;

namespace {

class TGelloRegistry : public TebInterfacedObject, public IGelloRegistry {
 public:
  TGelloRegistry() : table_(new TSymbolTable()) {}
  ~TGelloRegistry() override { table_->Clear(); }

  Ref<IGelloType> RegisterCollectionType(const std::string& name, const Ref<IGelloType>& collectionType,
                                         const Ref<IGelloType>& elementType, TGUID guid) override {
    // Kind and class are read from the collection type now, so it must be non-null and already
    // declared in its final form: a later re-declaration of it does not reach this type.
    Ref<IGelloType> t(new TGelloType(name, collectionType->GetClass(), collectionType->GetKind(), collectionType,
                                     elementType));
    t->SetGUID(guid);
    table_->Add(t);
    return t;
  }

  Ref<IGelloType> RegisterType(const std::string& name, uint8_t kind, const Ref<IGelloType>& parent,
                               const IGelloValueClass* cls, TGUID guid) override {
    const std::string className = cls ? cls->Name() : std::string();
    if (IsRegistered(name)) {
      // Changing the existing object in place keeps references taken earlier valid, so a type can
      // be declared first and completed later.
      Ref<IGelloType> t = FindType(name);
      t->SetKind(kind);
      t->SetParent(parent);
      t->SetClass(cls);
      t->SetGUID(guid);
      t->SetClassName(className);
      return t;
    }
    Ref<IGelloType> t(new TGelloType(name, cls, kind, parent, nullptr));
    t->SetGUID(guid);
    t->SetClassName(className);
    table_->Add(t);
    return t;
  }

  bool IsRegistered(const std::string& name) override { return table_->Contains(AsciiUpper(name)); }

  Ref<IGelloType> FindType(const std::string& name) override {
    if (auto s = table_->Find(AsciiUpper(name))) return As<IGelloType>(s);
    throw EGelloClassError("Unknown gello class \"" + name + "\"");
  }

  // Walks the table and compares the GUID texts without regard to case; where FindType throws for
  // no match, this gives null.
  Ref<IGelloType> FindTypeByGUID(TGUID guid) override {
    for (int32_t i = 0, n = table_->Count(); i < n; ++i) {
      auto t = As<IGelloType>(table_->GetItem(i));
      if (SameText(t->GetGUID().text, guid.text)) return t;
    }
    return {};
  }

  int32_t GetTypeCount() override { return table_->Count(); }
  Ref<ISymbolTable> GetSymbolTable() override { return table_; }
  Ref<IGelloType> GetTypeAt(int32_t index) override { return As<IGelloType>(table_->GetItem(index)); }

 private:
  Ref<ISymbolTable> table_;
};

struct TStartup {
  std::mutex lock;
  std::vector<std::pair<int, std::function<void(const Ref<IGelloRegistry>&)>>> steps;
  bool done = false;
};
// Built on first use, because steps are entered from static initialisers whose order across source
// files is not fixed.
TStartup& Startup() {
  static TStartup s;
  return s;
}

}  // namespace

Ref<IGelloRegistry> GetGelloRegistry() {
  static Ref<IGelloRegistry> registry(new TGelloRegistry());
  return registry;
}

// A step entered after RegisterGelloTypes has completed is kept but not run.
void AddGelloStartupStep(int step, std::function<void(const Ref<IGelloRegistry>&)> action) {
  auto& s = Startup();
  std::lock_guard<std::mutex> g(s.lock);
  s.steps.emplace_back(step, std::move(action));
}

std::vector<int> GelloStartupStepNumbers() {
  auto& s = Startup();
  std::vector<int> numbers;
  {
    std::lock_guard<std::mutex> g(s.lock);
    for (const auto& step : s.steps) numbers.push_back(step.first);
  }
  std::sort(numbers.begin(), numbers.end());
  // unique drops only neighbouring repeats, hence the sort before it: 30, 10, 10 becomes 10, 30.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

void RegisterGelloTypes() {
  auto& s = Startup();
  std::vector<std::pair<int, std::function<void(const Ref<IGelloRegistry>&)>>> steps;
  {
    // The list is copied so that the steps run without the lock; a step that enters or lists steps
    // would otherwise lock the same mutex twice.
    std::lock_guard<std::mutex> g(s.lock);
    if (s.done) return;
    steps = s.steps;
  }
  // Stable, so steps sharing a number run in the order they were entered.
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Ref<IGelloRegistry> registry = GetGelloRegistry();
  // A failing step leaves the flag unset: the next call starts again.
  for (auto& step : steps) step.second(registry);
  std::lock_guard<std::mutex> g(s.lock);
  s.done = true;
}

}  // namespace qv
