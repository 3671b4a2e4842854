// The typed configuration root: one object per section over the settings
// store of a framework. The process has one root (GetFrameworkConfig); a
// configuration page may build another over a different framework.
//
//   bool strip = GetFrameworkConfig()->GetGeneralConfig()->GetStripRTFDisplay();
#pragma once

#include "config/archetype_config.h"
#include "config/config_object.h"
#include "config/database_config.h"
#include "config/editing_config.h"
#include "config/general_config.h"
#include "config/identity_config.h"
#include "config/image_config.h"
#include "config/messaging_config.h"
#include "config/output_config.h"
#include "config/upgrade_config.h"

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

  virtual Ref<ITickerConfig> GetTickerConfig() = 0;
  virtual Ref<IScanReportsConfig> GetScanReportsConfig() = 0;
  virtual Ref<IEditingDefaults> GetEditingDefaults() = 0;
  virtual Ref<IHL7EditingConfig> GetHL7EditingConfig() = 0;
  virtual Ref<ICaptureMessage> GetCaptureMessage() = 0;
  virtual Ref<IModifierConfig> GetModifierConfig() = 0;
  virtual Ref<IServerEventsConfig> GetServerEventsConfig() = 0;
  virtual Ref<IImageHandling> GetImageHandling() = 0;
  virtual Ref<IImageImport> GetImageImport() = 0;
  virtual Ref<IImageServerConfig> GetImageServerConfig() = 0;
  virtual Ref<IImageServerUsersConfig> GetImageServerUsersConfig() = 0;
  virtual Ref<IImageClientConfig> GetImageClientConfig() = 0;
  // A new object on every call, over section "<name>/DBBACKUP".
  virtual Ref<IDBBackupConfig> GetDBBackupConfig(const std::string& name) = 0;
  virtual Ref<IDBMaintenanceConfig> GetDBMaintenanceConfig() = 0;
  virtual Ref<IDemographicsConnectorConfig> GetDemographicsConnectorConfig() = 0;
  virtual Ref<IPrinterLabels> GetPrinterLabels() = 0;
  virtual Ref<IWorkList> GetWorkList() = 0;
  virtual Ref<IProviderPrint> GetProviderPrint() = 0;
  virtual Ref<IProviderMailMerge> GetProviderMailMerge() = 0;
  virtual Ref<IDialPhoneConfig> GetDialPhoneConfig() = 0;

  virtual Ref<IServerParameters> GetServerParameters() = 0;
  virtual Ref<IMessageOptionsConfig> GetMessageOptionsConfig() = 0;
  virtual Ref<IDeliveryConfig> GetDeliveryConfig() = 0;
  virtual Ref<IEmailConfig> GetEmailConfig() = 0;
  // A new object on every call.
  virtual Ref<ISpecificServerConfig> GetSpecificServerConfig() = 0;
  virtual Ref<INetworkConsoleConfig> GetNetworkConsoleConfig() = 0;
  virtual Ref<IOpenLLPConfig> GetOpenLLPConfig() = 0;

  virtual Ref<IUpgradeConfig> GetUpgradeConfig() = 0;
  // The default heartbeat (section HEARTBEAT).
  virtual Ref<IHeartbeat> GetHeartbeat() = 0;
  virtual Ref<IHeartbeatMonitors> GetHeartbeatMonitors() = 0;
};

// The process-wide root, made over the process-wide framework on first use.
Ref<IFrameworkConfig> GetFrameworkConfig();
// A new root over the framework, kept by nobody but the caller.
Ref<IFrameworkConfig> CreateFrameworkConfig(const Ref<IFramework>& framework);
// Lets the process-wide root go (stop procedure "ConfigObjects", 100); the
// next GetFrameworkConfig builds a new one.
void ReleaseFrameworkConfig();

}  // namespace qv
