// The process-wide registry of GELLO types, the well-known type references
// and the start-up registration that fills them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gello/values/gello_types.h"

namespace qv {

class IGelloRegistry : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{E592E93F-2967-429A-84E0-3320885273D1}"};
  // A named collection type such as "Observations" (a Bag of Observation).
  virtual Ref<IGelloType> RegisterCollectionType(const std::string& name, const Ref<IGelloType>& collectionType,
                                                 const Ref<IGelloType>& elementType, TGUID guid) = 0;
  // Declares a type, or re-declares one already there (keeping the object).
  virtual Ref<IGelloType> RegisterType(const std::string& name, uint8_t kind, const Ref<IGelloType>& parent,
                                       const IGelloValueClass* cls, TGUID guid) = 0;
  virtual bool IsRegistered(const std::string& name) = 0;
  // Raises EGelloClassError `Unknown gello class "name"`.
  virtual Ref<IGelloType> FindType(const std::string& name) = 0;
  // The alphabetically first type carrying the GUID, or null.
  virtual Ref<IGelloType> FindTypeByGUID(TGUID guid) = 0;
  virtual int32_t GetTypeCount() = 0;
  virtual Ref<ISymbolTable> GetSymbolTable() = 0;
  virtual Ref<IGelloType> GetTypeAt(int32_t index) = 0;
};

Ref<IGelloRegistry> GetGelloRegistry();

// Runs the start-up steps once, in step order; later calls do nothing.
void RegisterGelloTypes();
// A step of the start-up registration, entered by the unit of the class it
// registers (at static initialisation). Steps run in ascending number.
void AddGelloStartupStep(int step, std::function<void(const Ref<IGelloRegistry>&)> action);
// The numbers of the steps entered so far, each once, in the order they run.
std::vector<int> GelloStartupStepNumbers();
struct TGelloStartupStep {
  TGelloStartupStep(int step, std::function<void(const Ref<IGelloRegistry>&)> action) {
    AddGelloStartupStep(step, std::move(action));
  }
};

// A value class as a class reference.
template <class T>
class TGelloValueClassOf : public IGelloValueClass {
 public:
  explicit TGelloValueClassOf(std::string name) : name_(std::move(name)) {}
  std::string Name() const override { return name_; }
  Ref<IOCLAny> Create() const override { return Ref<IOCLAny>(new T()); }
  Ref<IOCLAny> CreateUndefined() const override {
    Ref<IOCLAny> v(new T());
    T::MarkUndefined(v);
    return v;
  }
  Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry) const override {
    return T::RegisterType(registry);
  }

 private:
  std::string name_;
};

// The well-known types, set by the start-up registration.
extern Ref<IGelloType> GelloAnyType, GelloStringType, GelloIntegerType, GelloRealType, GelloBooleanType,
    GelloSequenceType, GelloSetType, GelloBagType, GelloTupleType, GelloDurationType, GelloAbsoluteTimeType,
    GelloPhysicalQuantityType, GelloRatioType, GelloDurationIntervalType, GelloPhysicalQuantityIntervalType,
    GelloCodedValueType, GelloSDType, GelloObservationType, GelloPatientType, GelloObservationsType,
    GelloObservationManagerType, GelloGTSType, GelloMedicationType, GelloAllergyType, GelloLibType,
    GelloValidationCodeReturnType, GelloCTSType, GelloPastHistoryType, GelloProcedureType, GelloRelativeType,
    GelloFamilyHistoryType, GelloModelType, GelloObservationSequenceType, GelloModuleType, GelloModulesType,
    GelloHDType, GelloAnnotatedBooleanType;

}  // namespace qv
