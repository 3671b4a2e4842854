// The registrar of a framework other than the process's: the practice's
// identity as that framework's settings hold it, for the pages that edit
// them. It never touches the process-wide registrar.
#pragma once

#include "config/framework_config.h"
#include "hl7/hl7_registrar.h"

namespace qv {

class THL7RemoteRegistrar : public TebInterfacedObject, public IHL7Registrar {
 public:
  static constexpr const char* kFacilityGUID = "8D9FE669-4710-455D-8B97-811508B616E7";

  // Loads the stored identity over the presets.
  explicit THL7RemoteRegistrar(Ref<IFramework> framework);

  Ref<IHL7HD> AssigningAuthority() override { return authority_; }
  Ref<IHL7HD> AssigningFacility() override { return facility_; }
  // Loads both again from the settings.
  void Reload();

  // Nothing else is known of the other framework: empty answers.
  Ref<IHL7HD> GetHomeFacilityHD() override { return {}; }
  Ref<IHL7HD> GetApplicationHD() override { return {}; }
  std::string NewControlID() override { return {}; }
  std::string NewQueryID() override { return {}; }
  Ref<IHL7HD> GetServerApplication() override { return {}; }
  // Raise: the login reply's identities are the process's registrar's.
  void SetServerApplication(const Ref<IHL7HD>& HD) override;
  void SetOwnFacility(const std::string& NameSpace, const std::string& UniversalID,
                      const std::string& UniversalIDType) override;
  void SetOwnAuthority(const std::string& NameSpace, const std::string& UniversalID,
                       const std::string& UniversalIDType) override;
  // Raises: order numbers are the process's registrar's.
  std::string NextOrderNumber() override;
  void Lock() override {}
  void Unlock() override {}
  std::string GetHDDisplayText(const Ref<IHL7HD>&, bool) override { return {}; }
  void ClearServerCache() override {}

  // The messaging client's registrar answers these from its server; over
  // another framework they raise.
  std::string TimeZone();
  std::string UniversalServiceID_Name(const std::string& code);
  std::string ServiceIDLocalName(const std::string& code, int32_t& first, int32_t& second);
  Ref<IHL7XCN> UserXCN();
  void UserHasLoggedOut();
  int32_t ServerType();

 private:
  Ref<IFramework> framework_;
  Ref<IFrameworkConfig> config_;
  Ref<IHL7HD> authority_;
  Ref<IHL7HD> facility_;
};

}  // namespace qv
