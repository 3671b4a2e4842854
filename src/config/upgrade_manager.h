// Keeps the program up to date: a check timer starts version checks (the
// first InitialWaitSecs after creation, then every FREQUENCY hours of
// UPGRADE_CONFIG), the user is asked before the download (unless
// PROMPT_USER is off), the download runs on its own thread, and once it is
// complete a 100 ms changeover timer waits until the program is ready and
// hands over to the install step. Everything runs on the GUI thread; the
// outcome of checks and downloads arrives as status events of type 4.
//
//   TUpgradeManager upgrades(host);        // the main form keeps one
//   upgrades.CheckOnlyWhenAlreadyLoggedIn = true;
//   upgrades.SetInitialWaitSecs(10);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/auto_upgrade.h"
#include "config/status_client.h"
#include "config/upgrade_config.h"

namespace qv {

class TUpgradeManager : public TCustomStatusClient {
 public:
  // Reads ENABLED and arms the check timer; the settings are the process
  // root's unless given.
  explicit TUpgradeManager(IUpgradeHost& host, Ref<IUpgradeConfig> config = {});
  ~TUpgradeManager() override;

  // Published.
  bool CheckOnlyWhenAlreadyLoggedIn = false;
  bool LoginNotNeeded = false;
  THL7MessageType ServerToContact = daDOZ_A;
  std::function<bool(TUpgradeManager* Sender)> OnIsAppReadyForImmediateChangeover;
  TNotifyEvent OnNotifyUpgradeChangeOver;
  std::function<bool(TUpgradeManager* Sender)> OnShouldShowUpgradeChangoverRequest;

  bool GetEnabled() const { return FEnabled; }
  // True arms the check timer (the configuration still decides); false
  // stops it.
  void SetEnabled(bool value);
  int32_t GetInitialWaitSecs() const { return FInitialWaitSecs; }
  // Before the first check, also the wait until it.
  void SetInitialWaitSecs(int32_t value);

  // Starts one check unless one is under way.
  void CheckForUpgrade(bool UserRequested, bool PromptLogin);

  // What the timers run.
  void TimerCheck();
  void Changeover();

  ITimer& CheckTimer() { return *FCheckTimer; }
  ITimer& ChangeoverTimer() { return *FChangeoverTimer; }
  bool Busy() const { return FBusy; }
  bool FirstCheckDone() const { return FFirstCheckDone; }
  // Makes the upgrade client on first need; tests give their own.
  std::function<Ref<TAutoUpgradeClient>(IUpgradeHost& host)> MakeClient;
  Ref<TAutoUpgradeClient> Client() const { return FClient; }

 private:
  void ArmCheckTimer();
  void SetCheckInterval();
  void HandleUpgradeStatus(int32_t EventType, const std::string& StringParam, int32_t Newvalue, int32_t AObject);
  void NoUpgrade();
  void UpgradeAvailable();
  void UpgradeFailed();
  void DownloadComplete();
  Ref<TAutoUpgradeClient> GetClient();
  bool PromptUser();

  IUpgradeHost& host_;
  Ref<IUpgradeConfig> config_;
  std::unique_ptr<ITimer> FCheckTimer;
  std::unique_ptr<ITimer> FChangeoverTimer;
  Ref<TAutoUpgradeClient> FClient;
  bool FEnabled = false;
  bool FFirstCheckDone = false;
  int32_t FInitialWaitMs = 10000;
  int32_t FInitialWaitSecs = 10;
  bool FUserRequested = false;
  bool FBusy = false;
};

// The service manager through systemctl (argument lists, never a shell).
// Without systemctl nothing opens.
class TServiceManager : public TObject {
 public:
  explicit TServiceManager(IProcessLauncher& launcher);
  ~TServiceManager() override;

  // The machine and database are those of the local systemd; access is not
  // used. True when systemctl is there.
  bool OpenManager(const std::string& machine = {}, const std::string& database = {}, uint32_t access = 0);
  // True when systemd knows a unit of that name.
  bool OpenService(const std::string& name);
  bool StartService();
  // systemd passes no arguments to a starting service: refused (false).
  bool StartServiceWithArgs(int32_t count, const std::vector<std::string>& arguments);
  // 4 running, 1 stopped, 0 unknown.
  int32_t ServiceStatus();
  bool IsRunning();
  bool CloseService();
  void CloseManager();
  bool IsManagerOpen() const { return !systemctl_.empty(); }
  bool IsServiceOpen() const { return !service_.empty(); }
  const std::string& LastError() const { return error_; }

 private:
  int Systemctl(const std::vector<std::string>& args);

  IProcessLauncher& launcher_;
  std::string systemctl_;
  std::string service_;
  std::string error_;
};

}  // namespace qv
