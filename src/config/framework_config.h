// The typed configuration root: one object per section over the settings
// store of a framework. The process has one root (GetFrameworkConfig); a
// configuration page may build another over a different framework.
//
//   bool strip = GetFrameworkConfig()->GetGeneralConfig()->GetStripRTFDisplay();
#pragma once

#include "config/archetype_config.h"
#include "config/config_object.h"
#include "config/general_config.h"
#include "config/identity_config.h"

namespace qv {

class IFrameworkConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{98AB566C-409D-4323-A955-C5F1F7DC6BFC}"};
  virtual Ref<IArchetypeConfig> GetArchetypeConfig() = 0;
  virtual Ref<IComplianceConfig> GetComplianceConfig() = 0;
  virtual Ref<IGeneralConfig> GetGeneralConfig() = 0;
  virtual Ref<IGNUPGConfig> GetGNUPGConfig() = 0;
  virtual Ref<IHL7Identity> GetHL7Identity() = 0;
  // A new object on every call.
  virtual Ref<IOrderConfig> GetOrderConfig() = 0;
  // True when the root's framework is not the process-wide one.
  virtual bool UsesOtherFramework() = 0;
  virtual Ref<IePITConfig> GetePITConfig() = 0;
  virtual Ref<IHTMLConfig> GetHTMLConfig() = 0;
  virtual Ref<IPIDConfig> GetPIDConfig() = 0;
  virtual Ref<ISnomedConfig> GetSnomedConfig() = 0;
};

// The process-wide root, made over the process-wide framework on first use.
Ref<IFrameworkConfig> GetFrameworkConfig();
// A new root over the framework, kept by nobody but the caller.
Ref<IFrameworkConfig> CreateFrameworkConfig(const Ref<IFramework>& framework);
// Lets the process-wide root go (stop procedure "ConfigObjects", 100); the
// next GetFrameworkConfig builds a new one.
void ReleaseFrameworkConfig();

}  // namespace qv
