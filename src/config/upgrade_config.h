// The switches of the automatic upgrade check (section UPGRADE_CONFIG) and
// the connection monitors: the default heartbeat (section HEARTBEAT) and
// the named monitors listed in HEARTBEAT-MONITORS, each with its own section
// "HEARTBEAT-<name>". All live in the installation-wide storage.
//
//   Ref<IHeartbeat> m = GetFrameworkConfig()->GetHeartbeatMonitors()->AddMonitor("LAB");
//   m->SetLastConnection(now);   // LAST_EMAIL_TIME becomes one month earlier
#pragma once

#include <string>
#include <vector>

#include "config/config_object.h"

namespace qv {

class IUpgradeConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C05DA1C6-75B4-44B4-BA8C-778487A7C6E7}"};
  // Hours between checks.
  virtual int32_t GetFrequency() = 0;
  virtual bool GetEnabled() = 0;
  // Ask before downloading and installing.
  virtual bool GetPromptUser() = 0;
  // Kept with the settings; the upgrade manager does not read it.
  virtual std::string GetServerName() = 0;
  virtual void SetFrequency(int32_t value) = 0;
  virtual void SetEnabled(bool value) = 0;
  virtual void SetPromptUser(bool value) = 0;
  virtual void SetServerName(const std::string& value) = 0;
};

class IHeartbeat : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{ED9AC2C4-5CD8-4CF8-845F-81CE0672BCBC}"};
  virtual bool GetActive() = 0;
  // Removes the whole heartbeat section.
  virtual void EraseSettings() = 0;
  // Fills the caller's list (which must exist).
  virtual void GetContactList(std::vector<std::string>* list) = 0;
  virtual std::string GetFileExtension() = 0;
  virtual int32_t GetHeartbeatInterval() = 0;
  virtual int32_t GetHeartbeatIntervalTwo() = 0;
  virtual std::string GetKeyName() = 0;
  virtual TDateTime GetLastConnection() = 0;
  virtual TDateTime GetLastEmailTime() = 0;
  virtual int32_t GetMode() = 0;
  virtual std::string GetServer() = 0;
  virtual std::string GetUploadDirectory() = 0;
  virtual bool GetUsePIT() = 0;
  // "HEARTBEAT-<name>", or "HEARTBEAT" for the unnamed default.
  virtual std::string GetSectionName() = 0;
  virtual void SetActive(bool value) = 0;
  virtual void SetContactList(const std::vector<std::string>* list) = 0;
  virtual void SetFileExtension(const std::string& value) = 0;
  virtual void SetHeartbeatInterval(int32_t value) = 0;
  virtual void SetHeartbeatIntervalTwo(int32_t value) = 0;
  virtual void SetKeyName(const std::string& value) = 0;
  // Also sets LAST_EMAIL_TIME to the same time one calendar month earlier.
  virtual void SetLastConnection(TDateTime value) = 0;
  virtual void SetLastEmailTime(TDateTime value) = 0;
  virtual void SetMode(int32_t value) = 0;
  virtual void SetServer(const std::string& value) = 0;
  virtual void SetUploadDirectory(const std::string& value) = 0;
  virtual void SetUsePIT(bool value) = 0;
};

class IHeartbeatMonitors : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{09CA1DBC-300A-47D6-839B-0634593EBD15}"};
  virtual int32_t GetCount() = 0;
  // Lists the name and opens its monitor.
  virtual Ref<IHeartbeat> AddMonitor(const std::string& name) = 0;
  // Opens the monitor whether or not the name is listed.
  virtual Ref<IHeartbeat> GetMonitor(const std::string& name) = 0;
  // Raises "List index out of bounds (<index>)" outside the list.
  virtual Ref<IHeartbeat> GetMonitorByIndex(int32_t index) = 0;
  virtual void GetMonitorNames(std::vector<std::string>* list) = 0;
  // Unlists the name; the monitor's own section stays.
  virtual void RemoveMonitor(const std::string& name) = 0;
};

class TUpgradeConfig : public TConfigObjectBase, public IUpgradeConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  int32_t GetFrequency() override;
  bool GetEnabled() override;
  bool GetPromptUser() override;
  std::string GetServerName() override;
  void SetFrequency(int32_t value) override;
  void SetEnabled(bool value) override;
  void SetPromptUser(bool value) override;
  void SetServerName(const std::string& value) override;
};

class THeartBeat : public TConfigObjectBase, public IHeartbeat {
 public:
  // The default heartbeat: nothing is written.
  explicit THeartBeat(Ref<IFramework> framework);
  // A named monitor: opening it writes KEY_NAME := name.
  THeartBeat(Ref<IFramework> framework, const std::string& name);

  const std::string& Name() const { return name_; }

  bool GetActive() override;
  void EraseSettings() override;
  void GetContactList(std::vector<std::string>* list) override;
  std::string GetFileExtension() override;
  int32_t GetHeartbeatInterval() override;
  int32_t GetHeartbeatIntervalTwo() override;
  std::string GetKeyName() override;
  TDateTime GetLastConnection() override;
  TDateTime GetLastEmailTime() override;
  int32_t GetMode() override;
  std::string GetServer() override;
  std::string GetUploadDirectory() override;
  bool GetUsePIT() override;
  std::string GetSectionName() override;
  void SetActive(bool value) override;
  void SetContactList(const std::vector<std::string>* list) override;
  void SetFileExtension(const std::string& value) override;
  void SetHeartbeatInterval(int32_t value) override;
  void SetHeartbeatIntervalTwo(int32_t value) override;
  void SetKeyName(const std::string& value) override;
  void SetLastConnection(TDateTime value) override;
  void SetLastEmailTime(TDateTime value) override;
  void SetMode(int32_t value) override;
  void SetServer(const std::string& value) override;
  void SetUploadDirectory(const std::string& value) override;
  void SetUsePIT(bool value) override;

 private:
  std::string name_;
};

class THeartbeatMonitors : public TConfigObjectBase, public IHeartbeatMonitors {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  int32_t GetCount() override;
  Ref<IHeartbeat> AddMonitor(const std::string& name) override;
  Ref<IHeartbeat> GetMonitor(const std::string& name) override;
  Ref<IHeartbeat> GetMonitorByIndex(int32_t index) override;
  void GetMonitorNames(std::vector<std::string>* list) override;
  void RemoveMonitor(const std::string& name) override;
};

// The same time of day a number of calendar months away; a day past the end
// of the month it lands in becomes that month's last day.
TDateTime IncMonth(TDateTime value, int32_t months);

}  // namespace qv
