#include "config/upgrade_manager.h"

#include <algorithm>
#include <climits>

#include "config/framework_config.h"
#include "framework/thread_report.h"

namespace qv {

namespace {

constexpr int32_t kHour = 3600000;

}  // namespace

TUpgradeManager::TUpgradeManager(IUpgradeHost& host, Ref<IUpgradeConfig> config)
    : host_(host), config_(config ? std::move(config) : GetFrameworkConfig()->GetUpgradeConfig()) {
  MakeClient = [](IUpgradeHost& h) { return MakeRef<TAutoUpgradeClient>(h); };
  FCheckTimer = NewGuiTimer([this] {
    FCheckTimer->SetEnabled(false);
    TimerCheck();
  });
  FChangeoverTimer = NewGuiTimer([this] {
    FChangeoverTimer->SetEnabled(false);
    Changeover();
  });
  FCheckTimer->SetEnabled(false);
  FChangeoverTimer->SetEnabled(false);
  FChangeoverTimer->SetInterval(100);
  FEnabled = config_->GetEnabled();
  FOnStatusChange = [this](TObject*, int32_t type, const std::string& text, int32_t value, int32_t object) {
    HandleUpgradeStatus(type, text, value, object);
  };
  ArmCheckTimer();
}

TUpgradeManager::~TUpgradeManager() {
  // A download still running must not call back into a dead manager.
  if (FClient) {
    FClient->SetOnDownloadComplete(nullptr);
    FClient->SetOnUpgradeAvailable(nullptr);
    FClient->SetOnNoUpgrade(nullptr);
  }
}

void TUpgradeManager::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  if (value)
    ArmCheckTimer();
  else
    FCheckTimer->SetEnabled(false);
}

void TUpgradeManager::SetInitialWaitSecs(int32_t value) {
  FInitialWaitSecs = value;
  if (!FFirstCheckDone) {
    FInitialWaitMs = value * 1000;
    FCheckTimer->SetInterval(FInitialWaitMs);
  }
}

bool TUpgradeManager::PromptUser() { return config_->GetPromptUser(); }

void TUpgradeManager::SetCheckInterval() {
  const int64_t ms = static_cast<int64_t>(config_->GetFrequency()) * kHour;
  FCheckTimer->SetInterval(static_cast<int32_t>(std::clamp<int64_t>(ms, 1, INT32_MAX)));
}

void TUpgradeManager::ArmCheckTimer() {
  FCheckTimer->SetEnabled(config_->GetEnabled());
  if (FFirstCheckDone || FInitialWaitMs < 1)
    SetCheckInterval();
  else
    FCheckTimer->SetInterval(FInitialWaitMs);
}

void TUpgradeManager::TimerCheck() {
  if (CheckOnlyWhenAlreadyLoggedIn && !host_.IsLoggedIn()) {
    FCheckTimer->SetEnabled(true);
    return;
  }
  FFirstCheckDone = true;
  CheckForUpgrade(false, false);
  SetCheckInterval();
}

Ref<TAutoUpgradeClient> TUpgradeManager::GetClient() {
  if (!FClient) {
    FClient = MakeClient(host_);
    FClient->SetOnDownloadComplete([this](TObject*) { DownloadComplete(); });
    FClient->SetOnUpgradeAvailable([this](TObject*) { UpgradeAvailable(); });
    FClient->SetOnNoUpgrade([this](TObject*) { NoUpgrade(); });
    FClient->SetServerToContact(ServerToContact);
  }
  return FClient;
}

void TUpgradeManager::CheckForUpgrade(bool UserRequested, bool PromptLogin) {
  FFirstCheckDone = true;
  if (FBusy) return;
  if (PromptLogin && !host_.IsLoggedIn() && !LoginNotNeeded) host_.Login();
  if (!LoginNotNeeded && !host_.IsLoggedIn()) return;
  FUserRequested = UserRequested && !host_.RunningAsService();
  FBusy = true;
  SetActive(true);
  try {
    GetClient()->StartVersionCheck();
  } catch (const std::exception& e) {
    ThreadLogException(e);
    SetActive(false);
    UpgradeFailed();
  }
}

void TUpgradeManager::HandleUpgradeStatus(int32_t EventType, const std::string&, int32_t Newvalue, int32_t) {
  if (EventType != kUpgradeStatusEvent) return;
  SetActive(false);
  switch (Newvalue) {
    case 0: NoUpgrade(); break;
    case 1: UpgradeAvailable(); break;
    case 2: UpgradeFailed(); break;
    default: break;
  }
}

void TUpgradeManager::NoUpgrade() {
  if (FUserRequested) {
    host_.ShowInformation("No updates are available at this time.");
    FUserRequested = false;
  }
  ArmCheckTimer();
  FBusy = false;
}

void TUpgradeManager::UpgradeFailed() {
  SetCheckInterval();
  FChangeoverTimer->SetEnabled(false);
  FBusy = false;
  ArmCheckTimer();
}

void TUpgradeManager::UpgradeAvailable() {
  const bool silent = !FUserRequested && !PromptUser();
  if (!silent && !host_.RunningAsService() && !host_.ShowDownloadPrompt()) {
    FBusy = false;
    UpgradeFailed();
    return;
  }
  FBusy = true;
  SetActive(true);
  try {
    GetClient()->StartDownload();
  } catch (const std::exception& e) {
    // No record before the download: the cycle ends as a failed download.
    ThreadLogException(e);
    SetActive(false);
    UpgradeFailed();
  }
}

void TUpgradeManager::DownloadComplete() {
  FChangeoverTimer->SetEnabled(true);
  SetActive(false);
}

void TUpgradeManager::Changeover() {
  if (OnIsAppReadyForImmediateChangeover && !OnIsAppReadyForImmediateChangeover(this)) {
    FChangeoverTimer->SetEnabled(true);
    return;
  }
  struct TClearBusy {
    bool& busy;
    ~TClearBusy() { busy = false; }
  } clearBusy{FBusy};
  const bool show = OnShouldShowUpgradeChangoverRequest ? OnShouldShowUpgradeChangoverRequest(this) : false;
  bool install = false;
  if (!show && !FUserRequested && !PromptUser())
    install = true;
  else if (host_.RunningAsService())
    install = true;
  else
    install = host_.ShowInformation("A new version of " + host_.ApplicationTitle() +
                                    " has been downloaded and is ready to be installed. \n\n"
                                    "Click OK to start using the latest version now!");
  if (!install) return;
  if (OnNotifyUpgradeChangeOver) {
    try {
      OnNotifyUpgradeChangeOver(this);
    } catch (const std::exception& e) {
      ThreadLogException(e);
      return;
    }
  }
  try {
    GetClient()->InstallNow();
  } catch (const std::exception& e) {
    ThreadLogException(e);
    host_.ShowError(e.what());
  }
}

// ---- Service manager ----

TServiceManager::TServiceManager(IProcessLauncher& launcher) : launcher_(launcher) {}

TServiceManager::~TServiceManager() {
  CloseService();
  CloseManager();
}

int TServiceManager::Systemctl(const std::vector<std::string>& args) {
  if (systemctl_.empty()) {
    error_ = "There is no service manager (systemctl) on this system";
    return -1;
  }
  return launcher_.Run(systemctl_, args, error_);
}

bool TServiceManager::OpenManager(const std::string&, const std::string&, uint32_t) {
  CloseManager();
  systemctl_ = launcher_.FindProgram("systemctl");
  if (systemctl_.empty()) error_ = "There is no service manager (systemctl) on this system";
  return !systemctl_.empty();
}

bool TServiceManager::OpenService(const std::string& name) {
  CloseService();
  if (name.empty()) return false;
  // "status" answers 4 for a unit systemd does not know.
  const int code = Systemctl({"status", "--no-pager", "--lines=0", "--", name});
  if (code < 0 || code == 4) return false;
  service_ = name;
  return true;
}

bool TServiceManager::StartService() {
  return IsServiceOpen() && Systemctl({"start", "--", service_}) == 0;
}

bool TServiceManager::StartServiceWithArgs(int32_t, const std::vector<std::string>&) {
  error_ = "systemd passes no arguments to a service it starts";
  return false;
}

int32_t TServiceManager::ServiceStatus() {
  if (!IsServiceOpen()) return 0;
  const int code = Systemctl({"is-active", "--quiet", "--", service_});
  if (code == 0) return 4;
  return code > 0 ? 1 : 0;
}

bool TServiceManager::IsRunning() { return ServiceStatus() == 4; }

bool TServiceManager::CloseService() {
  service_.clear();
  return false;
}

void TServiceManager::CloseManager() { systemctl_.clear(); }

}  // namespace qv
