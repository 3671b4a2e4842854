// Gives GELLO runs the clinical objects: the observations of the message
// a run is given, the observation manager in front of them and the patient
// read from their PID.
#include "gello/bindings/ocl_observation_manager_proxy.h"
#include "gello/bindings/ocl_patient.h"
#include "gello/values/gello_environment.h"

namespace qv {

namespace {

Ref<IOCLObservationManager> ManagerOf(const Ref<IOCLAny>& observations) {
  Ref<IOCLObservationManager> m = Supports<IOCLObservationManager>(observations);
  return m ? m : Ref<IOCLObservationManager>(TOCLComboToCollection::CreateEmpty());
}

const bool hooksInstalled = [] {
  TGelloRunHooks hooks;
  hooks.LoadObservations = [](const std::string& text) -> Ref<IOCLAny> {
    Ref<TOCLComboToCollection> c(new TOCLComboToCollection());
    std::string name;
    c->LoadMessageText(text, name);
    return c;
  };
  hooks.NewObservationManager = [](const Ref<IOCLAny>& observations) -> Ref<IOCLAny> {
    return MakeRef<TOCLObservationManagerProxy>(ManagerOf(observations));
  };
  hooks.NewPatient = [](const Ref<IOCLAny>& observations) -> Ref<IOCLAny> {
    return MakeRef<TOCLPatient>(Supports<IOCLObservationManager>(observations));
  };
  SetGelloRunHooks(std::move(hooks));
  return true;
}();

}  // namespace

}  // namespace qv
