#include "config/remote_registrar.h"

#include <stdexcept>

#include "config/identity_config.h"
#include "hl7/hl7_values.h"

namespace qv {
namespace {

Ref<IHL7HD> Preset(const std::string& nameSpace, const std::string& universal) {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(nameSpace);
  hd->SetUniversalID(universal);
  hd->SetUniversalIDType("GUID");
  return hd;
}

}  // namespace

THL7RemoteRegistrar::THL7RemoteRegistrar(Ref<IFramework> framework)
    : framework_(std::move(framework)),
      config_(CreateFrameworkConfig(framework_)),
      authority_(Preset("Quorvane", kOrganisationGUID)),
      facility_(Preset("Unassigned", kFacilityGUID)) {
  Reload();
}

void THL7RemoteRegistrar::Reload() {
  Ref<IHL7Identity> identity = config_->GetHL7Identity();
  identity->LoadAssigningFacility(facility_);
  identity->LoadAssigningAuthority(authority_);
}

std::string THL7RemoteRegistrar::TimeZone() {
  throw std::runtime_error("THL7RemoteRegistrar.TimeZone: string; not implemented");
}

std::string THL7RemoteRegistrar::UniversalServiceID_Name(const std::string&) {
  throw std::runtime_error("THL7RemoteRegistrar.UniversalServiceID_Name not implemented");
}

std::string THL7RemoteRegistrar::ServiceIDLocalName(const std::string&, int32_t& first, int32_t& second) {
  first = 0;
  second = 0;
  throw std::runtime_error("THL7RemoteRegistrar.ServiceIDLocalName not implemented");
}

std::string THL7RemoteRegistrar::NextOrderNumber() {
  throw std::runtime_error("THL7RemoteRegistrar.NextOrderNumber: string; not implemented");
}

void THL7RemoteRegistrar::SetServerApplication(const Ref<IHL7HD>&) {
  throw std::runtime_error("THL7RemoteRegistrar.SetServerApplication; not implemented");
}

void THL7RemoteRegistrar::SetOwnFacility(const std::string&, const std::string&, const std::string&) {
  throw std::runtime_error("THL7RemoteRegistrar.SetOwnFacility; not implemented");
}

void THL7RemoteRegistrar::SetOwnAuthority(const std::string&, const std::string&, const std::string&) {
  throw std::runtime_error("THL7RemoteRegistrar.SetOwnAuthority; not implemented");
}

Ref<IHL7XCN> THL7RemoteRegistrar::UserXCN() {
  throw std::runtime_error("THL7RemoteRegistrar.UserXCN: IHL7XCN; not implemented");
}

void THL7RemoteRegistrar::UserHasLoggedOut() {
  throw std::runtime_error("THL7RemoteRegistrar.UserHasLoggedOut not implemented");
}

int32_t THL7RemoteRegistrar::ServerType() {
  throw std::runtime_error("THL7RemoteRegistrar.ServerType: THL7ServerType not implemented");
}

}  // namespace qv
