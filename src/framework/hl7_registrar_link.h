// What the framework and the application identity ask of the messaging
// client's HL7 registrar. The registrar lives in a library above this one, so
// it installs a provider here; until it does, a stand-in answers for a
// program without a messaging server.
#pragma once

#include <functional>
#include <string>

#include "platform/interfaced.h"

namespace qv {

class IHL7RegistrarLink : public virtual IInterface {
 public:
  // True when the default server's connection uses the server login; the
  // framework then resolves the login service by mode, else the "PGP" one.
  virtual bool UsesServerLogin() = 0;
  // The namespace ID of the registrar's application identifier: the
  // application name from which the application kind is derived.
  virtual std::string GetApplicationName() = 0;
  // The namespace ID of the registrar's home facility; the log files are
  // named after it.
  virtual std::string GetHomeFacilityNamespaceID() { return "Unassigned"; }
  // The home facility's universal ID and its type (the slow-query files
  // carry them).
  virtual std::string GetHomeFacilityUniversalID() { return {}; }
  virtual std::string GetHomeFacilityUniversalIDType() { return {}; }
};

// The stand-in: no server login, and the running program's file name
// without extension, in capitals, as the application name.
class THL7RegistrarStandIn : public TebInterfacedObject, public IHL7RegistrarLink {
 public:
  bool UsesServerLogin() override { return false; }
  std::string GetApplicationName() override;
};

using THL7RegistrarProvider = std::function<Ref<IHL7RegistrarLink>()>;

// The installed registrar (or the stand-in). The provider is asked on each
// call, so it may create the registrar lazily.
Ref<IHL7RegistrarLink> GetHL7RegistrarLink();
// Installs a provider; an empty one brings the stand-in back.
void SetHL7RegistrarProvider(THL7RegistrarProvider provider);

}  // namespace qv
