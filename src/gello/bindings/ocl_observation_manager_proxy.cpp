/*
 * Gives GELLO one manager object that stands in front of a replaceable target. Calls from
 * expressions arrive through LoadM or InvokeMethod, and both end in LoadObservationsFromFile,
 * which hands the call to the target. SetManager can swap or clear that target, so it is fetched
 * through Target at each call.
 */
#include "gello/bindings/ocl_observation_manager_proxy.h"

#include "gello/values/ocl_string.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {

namespace {

Ref<IOCLAny> LoadM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return GelloCast<IOCLObservationManager>(s)->LoadObservationsFromFile(GelloCast<IOCLString>(a->GetItem(0)));
}

const TGelloStartupStep managerStep(33, [](const Ref<IGelloRegistry>& r) {
  GelloObservationManagerType = TOCLObservationManagerProxy::RegisterType(r);
});
const TGelloInterfaceRegistration<IOCLObservationManager> managerInterface;
const TClassRegistration<TOCLObservationManagerProxy> proxyClass("TOCLObservationManagerProxy");

}  // namespace

const IGelloValueClass& TOCLObservationManagerProxy::Class() {
  static const TGelloValueClassOf<TOCLObservationManagerProxy> cls("TOCLObservationManagerProxy");
  return cls;
}

Ref<IGelloType> TOCLObservationManagerProxy::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t =
      registry->RegisterType("ObservationManager", gkPlain, GelloAnyType, &Class(), IOCLObservationManager::IID);
  t->SetClassName("TOCLObservationManagerProxy");
  t->ClearMembers();
  Ref<IGelloType> text = registry->FindType("String");
  t->AddMethod("LoadObservationsFromFile", {"AFilename"}, {text}, text, LoadM);
  return t;
}

Ref<IOCLObservationManager> TOCLObservationManagerProxy::Target() {
  // Guards the forwarded operations against a null target; GetManager bypasses it and can return
  // an empty Ref.
  if (!FTarget) throw EGelloException("No observation manager");
  return FTarget;
}

Ref<IOCLAny> TOCLObservationManagerProxy::InvokeMethod(const std::string& name, const Ref<IGelloList>& args) {
  const std::string n = AsciiUpper(name);
  Ref<IOCLAny> result = TOCLAny::InvokeMethod(n, args);
  // The literal must be upper case, as n is by now. This is reached only when TOCLAny returned
  // nothing for the name.
  if (!result && n == "LOADOBSERVATIONSFROMFILE") result = LoadObservationsFromFile(GelloCast<IOCLString>(args->GetItem(0)));
  if (!result) throw EGelloException("Unknown Method \"" + n + "\" or Invalid parameter list");
  return result;
}

}  // namespace qv
