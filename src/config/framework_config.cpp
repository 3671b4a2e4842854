#include "config/framework_config.h"

#include <atomic>
#include <mutex>

#include "framework/registrar.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

// Guards the making of the process-wide root and of first-use sections.
std::atomic<int32_t> g_creationLock{clFree};

std::mutex& RootLock() {
  static std::mutex lock;
  return lock;
}
Ref<IFrameworkConfig>& ProcessRoot() {
  static Ref<IFrameworkConfig> root;
  return root;
}
std::atomic<bool> g_stopRegistered{false};

Ref<IFrameworkConfig> CurrentRoot() {
  std::lock_guard<std::mutex> g(RootLock());
  return ProcessRoot();
}

class TFrameworkConfig : public TebInterfacedObject, public IFrameworkConfig {
 public:
  explicit TFrameworkConfig(Ref<IFramework> framework) : framework_(std::move(framework)) {
    Assert(static_cast<bool>(framework_), "configuration root without a framework");
    archetype_ = MakeRef<TArchetypeConfig>(framework_);
    general_ = MakeRef<TGeneralConfig>(framework_);
    gnupg_ = MakeRef<TGNUPGConfig>(framework_);
    identity_ = MakeRef<THL7Identity>(framework_);
    pid_ = MakeRef<TPIDConfig>(framework_);
    epit_ = MakeRef<TePITConfig>(framework_);
    html_ = MakeRef<THTMLConfig>(framework_);
    snomed_ = MakeRef<TSnomedLite>(framework_);
    ticker_ = MakeRef<TTickerConfig>(framework_);
    scanReports_ = MakeRef<TScanReportsConfig>(framework_);
    editingDefaults_ = MakeRef<TEditingDefaults>(framework_);
    modifier_ = MakeRef<TModifierConfig>(framework_);
    serverEvents_ = MakeRef<TServerEventsConfig>(framework_);
    imageHandling_ = MakeRef<TImageHandling>(framework_);
    imageImport_ = MakeRef<TImageImport>(framework_);
    imageServer_ = MakeRef<TImageServerConfig>(framework_);
    imageServerUsers_ = MakeRef<TImageServerUsersConfig>(framework_);
    imageClient_ = MakeRef<TImageClientConfig>(framework_);
    dbMaintenance_ = MakeRef<TDBMaintenanceConfig>(framework_);
    demographics_ = MakeRef<TDemographicsConnectorConfig>(framework_);
    printerLabels_ = MakeRef<TPrinterLabels>(framework_);
    workList_ = MakeRef<TWorkList>(framework_);
    providerPrint_ = MakeRef<TProviderPrint>(framework_);
    mailMerge_ = MakeRef<TProviderMailMerge>(framework_);
    dialPhone_ = MakeRef<TDialPhoneConfig>(framework_);
    serverParameters_ = MakeRef<TServerParameters>(framework_);
    messageOptions_ = MakeRef<TMessageOptionsConfig>(framework_);
    delivery_ = MakeRef<TDeliveryConfig>(framework_);
    email_ = MakeRef<TEMailConfig>(framework_);
    upgrade_ = MakeRef<TUpgradeConfig>(framework_);
    heartbeat_ = MakeRef<THeartBeat>(framework_);
  }

  Ref<IArchetypeConfig> GetArchetypeConfig() override { return archetype_; }
  Ref<IComplianceConfig> GetComplianceConfig() override { return FirstUse<TComplianceConfig>(compliance_); }
  Ref<IGeneralConfig> GetGeneralConfig() override { return general_; }
  Ref<IGNUPGConfig> GetGNUPGConfig() override { return gnupg_; }
  Ref<IHL7Identity> GetHL7Identity() override { return identity_; }
  Ref<IOrderConfig> GetOrderConfig() override { return MakeRef<TOrderConfig>(framework_); }
  bool UsesOtherFramework() override { return !(GetFramework() == framework_); }
  Ref<IePITConfig> GetePITConfig() override { return epit_; }
  Ref<IHTMLConfig> GetHTMLConfig() override { return html_; }
  Ref<IPIDConfig> GetPIDConfig() override { return pid_; }
  Ref<ISnomedConfig> GetSnomedConfig() override { return snomed_; }
  Ref<ITickerConfig> GetTickerConfig() override { return ticker_; }
  Ref<IScanReportsConfig> GetScanReportsConfig() override { return scanReports_; }
  Ref<IEditingDefaults> GetEditingDefaults() override { return editingDefaults_; }
  Ref<IHL7EditingConfig> GetHL7EditingConfig() override { return FirstUse<TEditingModelConfig>(hl7Editing_); }
  Ref<ICaptureMessage> GetCaptureMessage() override { return FirstUse<TCaptureMessage>(capture_); }
  Ref<IModifierConfig> GetModifierConfig() override { return modifier_; }
  Ref<IServerEventsConfig> GetServerEventsConfig() override { return serverEvents_; }
  Ref<IImageHandling> GetImageHandling() override { return imageHandling_; }
  Ref<IImageImport> GetImageImport() override { return imageImport_; }
  Ref<IImageServerConfig> GetImageServerConfig() override { return imageServer_; }
  Ref<IImageServerUsersConfig> GetImageServerUsersConfig() override { return imageServerUsers_; }
  Ref<IImageClientConfig> GetImageClientConfig() override { return imageClient_; }
  Ref<IDBBackupConfig> GetDBBackupConfig(const std::string& name) override {
    return MakeRef<TDBBackupConfig>(framework_, name);
  }
  Ref<IDBMaintenanceConfig> GetDBMaintenanceConfig() override { return dbMaintenance_; }
  Ref<IDemographicsConnectorConfig> GetDemographicsConnectorConfig() override { return demographics_; }
  Ref<IPrinterLabels> GetPrinterLabels() override { return printerLabels_; }
  Ref<IWorkList> GetWorkList() override { return workList_; }
  Ref<IProviderPrint> GetProviderPrint() override { return providerPrint_; }
  Ref<IProviderMailMerge> GetProviderMailMerge() override { return mailMerge_; }
  Ref<IDialPhoneConfig> GetDialPhoneConfig() override { return dialPhone_; }
  Ref<IServerParameters> GetServerParameters() override { return serverParameters_; }
  Ref<IMessageOptionsConfig> GetMessageOptionsConfig() override { return messageOptions_; }
  Ref<IDeliveryConfig> GetDeliveryConfig() override { return delivery_; }
  Ref<IEmailConfig> GetEmailConfig() override { return email_; }
  Ref<ISpecificServerConfig> GetSpecificServerConfig() override { return MakeRef<TSpecificServerConfig>(framework_); }
  Ref<INetworkConsoleConfig> GetNetworkConsoleConfig() override { return FirstUse<TNetworkConsole>(networkConsole_); }
  Ref<IOpenLLPConfig> GetOpenLLPConfig() override { return FirstUse<TOpenLLPConfig>(openLLP_); }
  Ref<IUpgradeConfig> GetUpgradeConfig() override { return upgrade_; }
  Ref<IHeartbeat> GetHeartbeat() override { return heartbeat_; }
  Ref<IHeartbeatMonitors> GetHeartbeatMonitors() override { return FirstUse<THeartbeatMonitors>(monitors_); }

 private:
  // Made once under the creation lock, tested again after taking it.
  template <class T, class I>
  Ref<I> FirstUse(Ref<I>& field) {
    {
      std::lock_guard<std::mutex> g(fieldLock_);
      if (field) return field;
    }
    TCreationLockGuard creation(g_creationLock);
    std::lock_guard<std::mutex> g(fieldLock_);
    if (!field) field = MakeRef<T>(framework_);
    return field;
  }

  Ref<IFramework> framework_;
  std::mutex fieldLock_;
  Ref<IArchetypeConfig> archetype_;
  Ref<IComplianceConfig> compliance_;
  Ref<IGeneralConfig> general_;
  Ref<IGNUPGConfig> gnupg_;
  Ref<IHL7Identity> identity_;
  Ref<IPIDConfig> pid_;
  Ref<IePITConfig> epit_;
  Ref<IHTMLConfig> html_;
  Ref<ISnomedConfig> snomed_;
  Ref<ITickerConfig> ticker_;
  Ref<IScanReportsConfig> scanReports_;
  Ref<IEditingDefaults> editingDefaults_;
  Ref<IHL7EditingConfig> hl7Editing_;
  Ref<ICaptureMessage> capture_;
  Ref<IModifierConfig> modifier_;
  Ref<IServerEventsConfig> serverEvents_;
  Ref<IImageHandling> imageHandling_;
  Ref<IImageImport> imageImport_;
  Ref<IImageServerConfig> imageServer_;
  Ref<IImageServerUsersConfig> imageServerUsers_;
  Ref<IImageClientConfig> imageClient_;
  Ref<IDBMaintenanceConfig> dbMaintenance_;
  Ref<IDemographicsConnectorConfig> demographics_;
  Ref<IPrinterLabels> printerLabels_;
  Ref<IWorkList> workList_;
  Ref<IProviderPrint> providerPrint_;
  Ref<IProviderMailMerge> mailMerge_;
  Ref<IDialPhoneConfig> dialPhone_;
  Ref<IServerParameters> serverParameters_;
  Ref<IMessageOptionsConfig> messageOptions_;
  Ref<IDeliveryConfig> delivery_;
  Ref<IEmailConfig> email_;
  Ref<INetworkConsoleConfig> networkConsole_;
  Ref<IOpenLLPConfig> openLLP_;
  Ref<IUpgradeConfig> upgrade_;
  Ref<IHeartbeat> heartbeat_;
  Ref<IHeartbeatMonitors> monitors_;
};

}  // namespace

Ref<IFrameworkConfig> GetFrameworkConfig() {
  if (Ref<IFrameworkConfig> root = CurrentRoot()) return root;
  bool registerStop = false;
  Ref<IFramework> framework;
  Ref<IFrameworkConfig> root;
  {
    TCreationLockGuard creation(g_creationLock);
    root = CurrentRoot();
    if (!root) {
      framework = GetFramework();
      root = MakeRef<TFrameworkConfig>(framework);
      std::lock_guard<std::mutex> g(RootLock());
      ProcessRoot() = root;
      registerStop = !g_stopRegistered.exchange(true);
    }
  }
  if (registerStop) framework->RegisterStartStop(100, "ConfigObjects", nullptr, ReleaseFrameworkConfig);
  return root;
}

Ref<IFrameworkConfig> CreateFrameworkConfig(const Ref<IFramework>& framework) {
  return MakeRef<TFrameworkConfig>(framework);
}

void ReleaseFrameworkConfig() {
  Ref<IFrameworkConfig> old;
  {
    std::lock_guard<std::mutex> g(RootLock());
    old = std::move(ProcessRoot());
    ProcessRoot() = nullptr;
    g_stopRegistered.store(false);
  }
  // The root dies here, outside the lock, unless others still hold it.
}

}  // namespace qv
