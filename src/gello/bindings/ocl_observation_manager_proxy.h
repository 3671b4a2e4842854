// The GELLO global "ObservationManager": passes every manager operation on
// to its target, the observation collection of the running evaluation, so
// a message loaded through it is what the model and the patient see next.
#pragma once

#include "gello/bindings/ocl_combo_to_collection.h"

namespace qv {

class TOCLObservationManagerProxy : public TOCLAny, public virtual IOCLObservationManager {
 public:
  TOCLObservationManagerProxy() = default;
  explicit TOCLObservationManagerProxy(const Ref<IOCLObservationManager>& target) : FTarget(target) {}
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string GetTypeName() override { return "ObservationManager"; }
  std::string AsString() override { return "Singleton"; }
  Ref<IOCLAny> InvokeMethod(const std::string& name, const Ref<IGelloList>& args) override;

  void AddMessageText(const std::string& text, bool sortOBX) override { Target()->AddMessageText(text, sortOBX); }
  void AddMessage(THL7ComboBase& combo, bool sortOBX) override { Target()->AddMessage(combo, sortOBX); }
  Ref<IOCLSequence> GetAllergies() override { return Target()->GetAllergies(); }
  Ref<IOCLObservationSequence> GetArchetypes() override { return Target()->GetArchetypes(); }
  Ref<IOCLSequence> GetMedications() override { return Target()->GetMedications(); }
  Ref<IOCLObservationSequence> GetObservations() override { return Target()->GetObservations(); }
  Ref<IPID> GetPID() override { return Target()->GetPID(); }
  Ref<IOCLSequence> GetReports() override { return Target()->GetReports(); }
  Ref<IOCLObservationManager> GetManager() override { return FTarget; }
  void LoadMessageText(const std::string& text, std::string& name) override { Target()->LoadMessageText(text, name); }
  void LoadMessage(const std::shared_ptr<THL7ComboBase>& combo, std::string& name, int32_t start) override {
    Target()->LoadMessage(combo, name, start);
  }
  void LoadMessageFile(const std::string& fileName, std::string& name) override {
    Target()->LoadMessageFile(fileName, name);
  }
  Ref<IOCLString> LoadObservationsFromFile(const Ref<IOCLString>& fileName) override {
    return Target()->LoadObservationsFromFile(fileName);
  }
  void SetManager(const Ref<IOCLObservationManager>& manager) override { FTarget = manager; }

 private:
  // "No observation manager" when the target was taken away.
  Ref<IOCLObservationManager> Target();
  Ref<IOCLObservationManager> FTarget;
};

}  // namespace qv
