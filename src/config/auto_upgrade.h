// Automatic upgrade of the running program: ask the messaging server for the
// newest build of this program, download it on a thread of its own, check
// its MD5 digest, and hand over to the install step by starting the new
// program with "install=..." and ending this one.
//
//   Ref<TAutoUpgradeClient> c = MakeRef<TAutoUpgradeClient>(host);
//   c->StartVersionCheck();   // outcome: status event 4 through the status manager
//   c->StartDownload();       // completion: OnDownloadComplete on the GUI thread
//   c->InstallNow();          // starts the new build and ends the program
//
// The new build is kept under the program's own file name, executable, in a
// folder only this user may write; its digest is checked again just before
// it is started. Download addresses must be https (certificate and host
// name checked).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "config/framework_config.h"
#include "framework/app_identity.h"
#include "platform/interfaced.h"
#include "util/date_time.h"
#include "util/module_version.h"
#include "util/process_launcher.h"

namespace qv {

// What the upgrade asks of the messaging server. The messaging client
// installs the real requests; until then the stand-in finds no version
// record and has no server to download from.
class IUpgradeRequests : public virtual IInterface {
 public:
  // The result rows of the remote call "Client_Version" (no trigger event,
  // query tag "CLIENTS", one parameter "ClientName") sent to the server
  // configuration "DEFAULT" for the role; each row its column texts.
  virtual std::vector<std::vector<std::string>> GetClientVersion(const std::string& clientName,
                                                                 THL7MessageType role) = 0;
  // The reply body of an administrative request ("METHOD=...") to the
  // server configuration "DEFAULT" for the role.
  virtual std::string SendAdminRequest(const std::string& request, THL7MessageType role) = 0;
  // The body of an HTTPS GET (certificate and host name checked); the
  // transfer ends with an error once cancelled answers true.
  virtual std::string HttpsGet(const std::string& url, const std::function<bool()>& cancelled) = 0;
};

Ref<IUpgradeRequests> GetUpgradeRequests();
// Installs the requests; empty brings the stand-in back.
void SetUpgradeRequests(Ref<IUpgradeRequests> requests);

// What the upgrade needs of the running program and its user. The forms
// library gives the real one.
class IUpgradeHost {
 public:
  virtual ~IUpgradeHost() = default;
  virtual bool IsLoggedIn() = 0;
  // The interactive login.
  virtual void Login() = 0;
  virtual std::string ApplicationTitle() = 0;
  // An information message with an OK button; true when closed with OK.
  virtual bool ShowInformation(const std::string& text) = 0;
  virtual void ShowError(const std::string& text) = 0;
  // The download prompt; true for Yes.
  virtual bool ShowDownloadPrompt() = 0;
  // The key name of the default encryption engine.
  virtual std::string DefaultKeyName() = 0;
  virtual IProcessLauncher& Launcher() = 0;
  // Started by the service manager (systemd).
  virtual bool RunningAsService() = 0;
  // Ends the program: as a service at once with exit code 0, otherwise by
  // asking the application to quit.
  virtual void EndProgram(bool asService) = 0;
};

// The file name of the parent process's executable; empty when it cannot
// be found.
std::string ParentProcessName();
// True when the parent is the system's service manager: process 1, systemd.
bool StartedBySystemd();

// The server's record of the newest build of one program: nine texts.
class TUpgradeableClient : public TObject {
 public:
  void Clear();
  // Reads the nine columns of a result row (missing ones read empty).
  void ReadRow(const std::vector<std::string>& row);
  // "%d.%d.%d.%d".
  std::string GetVersionText() const;

  std::string Text0;
  std::string ClientHash;
  std::string DownloadURL;
  std::string Text3, Text4;
  std::string FileDateTime;
  uint16_t Major = 0, Minor = 0, Release = 0, Build = 0;
  std::string Text7, Text8;
  THL7MessageType ServerToContact = daDOZ_A;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class IAutoUpgradeClient : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A6693636-9E7D-480C-938E-7177EACC335B}"};
  virtual std::string GetExePath() = 0;
  virtual void StartDownload() = 0;
  virtual std::string GetInstallerPath() = 0;
  virtual TNotifyEvent GetOnDownloadComplete() = 0;
  virtual TNotifyEvent GetOnUpgradeAvailable() = 0;
  virtual TNotifyEvent GetOnNoUpgrade() = 0;
  virtual THL7MessageType GetServerToContact() = 0;
  virtual void InstallNow() = 0;
  virtual bool IsUpgradeAvailable() = 0;
  virtual void SetExePath(const std::string& value) = 0;
  virtual void SetInstallerPath(const std::string& value) = 0;
  virtual void SetOnDownloadComplete(TNotifyEvent value) = 0;
  virtual void SetOnUpgradeAvailable(TNotifyEvent value) = 0;
  virtual void SetOnNoUpgrade(TNotifyEvent value) = 0;
  virtual void SetServerToContact(THL7MessageType value) = 0;
  virtual void StartVersionCheck() = 0;
};

// The texts of the status events (type 4) and glyphs the upgrade raises.
inline constexpr int32_t kUpgradeStatusEvent = 4;
inline constexpr const char* kUpgradeAvailable = "Upgrade is available";
inline constexpr const char* kNoUpgrade = "No upgrades are available at this time";
inline constexpr const char* kDownloadFailed = "Download of upgrade failed";
inline constexpr const char* kUpgradeFailed = "Upgrade Failed";
inline constexpr const char* kVersionCheckFailed = "Version check failed";
inline constexpr const char* kWrongClientHash = "Wrong Client Hash! - Upgrade abandoned";
inline constexpr const char* kNoVersionInfo = "Failed to retrieve version info";

class TAutoUpgradeClient : public TebInterfacedObject, public IAutoUpgradeClient {
 public:
  // ExePath is the running program; the download folder "upgrade" of the
  // temporary folder.
  explicit TAutoUpgradeClient(IUpgradeHost& host);

  std::string GetExePath() override;
  void StartDownload() override;
  std::string GetInstallerPath() override;
  TNotifyEvent GetOnDownloadComplete() override;
  TNotifyEvent GetOnUpgradeAvailable() override;
  TNotifyEvent GetOnNoUpgrade() override;
  THL7MessageType GetServerToContact() override;
  void InstallNow() override;
  bool IsUpgradeAvailable() override;
  void SetExePath(const std::string& value) override;
  void SetInstallerPath(const std::string& value) override;
  void SetOnDownloadComplete(TNotifyEvent value) override;
  void SetOnUpgradeAvailable(TNotifyEvent value) override;
  void SetOnNoUpgrade(TNotifyEvent value) override;
  void SetServerToContact(THL7MessageType value) override;
  void StartVersionCheck() override;

  // The executable's file name, ":" and its executable kind: the key under
  // which the server knows the program.
  std::string GetClientName();
  // Fetches the record; raises EHL7FailedMethod "Failed to retrieve version
  // info" unless exactly one row comes back. Sets the version object (when
  // given) from the record and the file's date-time.
  void GetVersionInfo(TModuleVersion* version, TDateTime& fileDateTime);
  // The version of the program at ExePath.
  TModuleVersion LocalVersion();
  TUpgradeableClient& Record() { return record_; }

  // The folder the new build is downloaded into (made only-user on use).
  std::filesystem::path GetDownloadFolder();
  void SetDownloadFolder(const std::filesystem::path& folder);
  // Where the download goes: the folder plus the running program's file name.
  std::filesystem::path DownloadTarget();
  // The digest the installer file was accepted with.
  std::string GetInstallerHash();
  void SetInstaller(const std::string& path, const std::string& hash);

  // The install command line after the program: "install=<ExePath>",
  // ["instservice=<id>",] "startparams=<each parameter and a blank>",
  // "NameSpaceID=<facility>", each one argument.
  std::vector<std::string> InstallArguments(bool asService, const std::vector<std::string>& parameters);
  // The six lines of "UpgradeID.txt".
  std::string UpgradeIdentification();
  // Runs on the GUI thread when a download thread ends; resultText "OK" is
  // success.
  void DownloadComplete(const std::string& resultText);

  IUpgradeHost& Host() { return host_; }
  // The configuration read (service identifier, practice facility); the
  // process-wide root unless set.
  Ref<IFrameworkConfig> Config();
  void SetConfig(Ref<IFrameworkConfig> config);

 private:
  IUpgradeHost& host_;
  std::mutex lock_;
  std::string exePath_;
  std::string installerPath_;
  std::string installerHash_;
  std::filesystem::path downloadFolder_;
  Ref<IFrameworkConfig> config_;
  TNotifyEvent onDownloadComplete_, onUpgradeAvailable_, onNoUpgrade_;
  TUpgradeableClient record_;
};

// Makes the folder when missing and refuses it unless it is a real folder
// (no link) owned by this user that nobody else may write; a folder of ours
// with a wider mode is narrowed to 0700 first.
void EnsureUserOnlyFolder(const std::filesystem::path& folder);
// Refuses a file that is not a regular file (no link) owned by this user
// and writable by nobody else, in such a folder.
void CheckUserOnlyFile(const std::filesystem::path& file);

}  // namespace qv
