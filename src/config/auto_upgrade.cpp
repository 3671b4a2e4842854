#include "config/auto_upgrade.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "framework/eb_thread.h"
#include "framework/framework.h"
#include "framework/machine_info.h"
#include "framework/thread_report.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "config/gui_thread.h"
#include "platform/app_paths.h"
#include "platform/text_case.h"
#include "platform/sys_exceptions.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/http_get.h"
#include "util/safe_file_writer.h"
#include "util/string_utils.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// ---- Requests ----

class TUpgradeRequestsStandIn : public TebInterfacedObject, public IUpgradeRequests {
 public:
  std::vector<std::vector<std::string>> GetClientVersion(const std::string&, THL7MessageType) override { return {}; }
  std::string SendAdminRequest(const std::string&, THL7MessageType) override {
    throw std::runtime_error("No messaging server is available in this build");
  }
  std::string HttpsGet(const std::string& url, const std::function<bool()>& cancelled) override {
    THttpOptions options;
    options.Cancelled = cancelled;
    options.HttpsOnly = true;
    options.TimeoutSeconds = 600;
    options.MaxBodyBytes = 512 * 1024 * 1024;
    return HttpGet(url, options);
  }
};

std::mutex& RequestsLock() {
  static std::mutex lock;
  return lock;
}
Ref<IUpgradeRequests>& InstalledRequests() {
  static Ref<IUpgradeRequests> requests;
  return requests;
}

// ---- Reporting ----

void RaiseStatusEvent(const std::string& text, int32_t value) {
  try {
    GetFramework()->GetStatusManager()->SignalEvent(kUpgradeStatusEvent, text, value, 0);
  } catch (const std::exception& e) {
    ThreadLogException(e);
  }
}

void Log(std::string_view caption, std::string_view text) { ThreadLogMessage(3, caption, text); }

bool IsHttpsAddress(const std::string& url) { return url.size() > 8 && SameText(url.substr(0, 8), "https://"); }

// Form encoding of one value: the URL encoding with blanks as "+".
std::string FormEncode(const std::string& text) {
  std::string encoded = UrlEncode(text), result;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded.compare(i, 3, "%20") == 0) {
      result += '+';
      i += 2;
    } else {
      result += encoded[i];
    }
  }
  return result;
}

void SetFileDate(const fs::path& file, TDateTime value) {
  Assert(fs::exists(file), "TDownloadThread.UpdateFileDate: File that we are supposed to be updating does not exist");
  if (value <= 0) return;
  const double days = std::floor(value);
  int year = 0, month = 0, day = 0;
  CivilFromDays(static_cast<int64_t>(days) - 25569, year, month, day);
  const int64_t seconds = std::llround((value - days) * 86400.0);
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = static_cast<int>(seconds / 3600);
  tm.tm_min = static_cast<int>(seconds / 60 % 60);
  tm.tm_sec = static_cast<int>(seconds % 60);
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
    throw std::system_error(errno, std::generic_category(), "Cannot set the date of " + file.string());
}

// ---- Threads ----

class TVersionCheckThread : public TebThread {
 public:
  explicit TVersionCheckThread(Ref<TAutoUpgradeClient> client) : client_(std::move(client)) {
    SetTaskName("Check for new Client Version");
    FreeOnTerminate = true;
  }

 protected:
  void DoTask() override {
    resultText_ = "OK";
    Log("About to check for new client version", client_->GetClientName());
    try {
      if (client_->IsUpgradeAvailable())
        RaiseStatusEvent(kUpgradeAvailable, 1);
      else
        RaiseStatusEvent(kNoUpgrade, 0);
      Log("Check complete", "");
      SetSuccessText("Version check successful");
    } catch (const std::exception& e) {
      SetSuccessText(std::string("Error: ") + e.what());
      resultText_ = e.what();
      ThreadLogException(e);
      // The outcome still reaches the manager, which ends the cycle and
      // arms the next check.
      RaiseStatusEvent(kVersionCheckFailed, 2);
    }
  }

 private:
  Ref<TAutoUpgradeClient> client_;
  std::string resultText_;
};

struct TDownloadOrder {
  std::string clientName;
  std::string hash;
  std::string url;
  TDateTime fileDateTime = 0;
  THL7MessageType role = daDOZ_A;
};

class TDownloadThread : public TebThread {
 public:
  TDownloadThread(Ref<TAutoUpgradeClient> client, TDownloadOrder order)
      : client_(std::move(client)), order_(std::move(order)) {
    SetTaskName("Download New Version of Application");
    FreeOnTerminate = true;
  }

 protected:
  void DoTask() override {
    resultText_ = "OK";
    try {
      const fs::path target = client_->DownloadTarget();
      if (fs::exists(fs::symlink_status(target))) CheckUserOnlyFile(target);
      if (fs::is_regular_file(target) && MD5Hex(FileToString(target.string())) == order_.hash) {
        SetFileDate(target, order_.fileDateTime);
        client_->SetInstaller(target.string(), order_.hash);
      } else {
        Log("About to Update Client", order_.clientName);
        const std::string body = Fetch();
        if (body.empty() || MD5Hex(body) != order_.hash)
          ExceptionFactory().RaiseError<EHL7ValidationError>(nullptr, kWrongClientHash);
        if (!Terminated()) {
          TSafeWriteOptions options;
          options.mode = S_IRWXU;
          WriteFileSafely(target, body, options);
        }
        if (!Terminated()) {
          SetFileDate(target, order_.fileDateTime);
          client_->SetInstaller(target.string(), order_.hash);
        }
      }
      SetSuccessText("Version check completed successfully");
      Log("Client Upgrade loaded from server", order_.clientName);
    } catch (const std::exception& e) {
      resultText_ = e.what();
      ThreadLogException(e);
      RaiseStatusEvent(kDownloadFailed, 2);
      throw;
    }
  }

  // On the thread, after the task: the completion goes to the GUI thread,
  // unless the download was cancelled.
  void DoTerminate() override {
    if (Terminated()) return;
    Ref<TAutoUpgradeClient> client = client_;
    const std::string result = resultText_;
    RunOnGuiThread([client, result] { client->DownloadComplete(result); });
  }

 private:
  std::string Fetch() {
    if (!order_.url.empty()) {
      if (!IsHttpsAddress(order_.url))
        ExceptionFactory().RaiseError<EHL7FailedMethod>(
            nullptr, "Update download failed - the download address is not https: " + order_.url);
      ThreadShowGlyph("Downloading Update", 10, 0);
      try {
        // Terminating the thread ends the transfer.
        return GetUpgradeRequests()->HttpsGet(order_.url, [this] { return Terminated(); });
      } catch (const std::exception& e) {
        ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, std::string("Update download failed - ") + e.what());
      }
    }
    return GetUpgradeRequests()->SendAdminRequest(
        "METHOD=CLIENT_DOWNLOAD&CLIENTNAME=" + FormEncode(order_.clientName), order_.role);
  }

  Ref<TAutoUpgradeClient> client_;
  TDownloadOrder order_;
  std::string resultText_;
};

}  // namespace

Ref<IUpgradeRequests> GetUpgradeRequests() {
  std::lock_guard<std::mutex> g(RequestsLock());
  if (!InstalledRequests()) InstalledRequests() = MakeRef<TUpgradeRequestsStandIn>();
  return InstalledRequests();
}

void SetUpgradeRequests(Ref<IUpgradeRequests> requests) {
  std::lock_guard<std::mutex> g(RequestsLock());
  InstalledRequests() = std::move(requests);
}

// ---- Service detection ----

std::string ParentProcessName() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // "pid (comm) state ppid ...": the name may hold blanks and brackets.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return {};
  char state = 0;
  long ppid = 0;
  if (std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &ppid) != 2 || ppid <= 0) return {};
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/" + std::to_string(ppid) + "/exe", ec);
  if (!ec) return exe.filename().string();
  // Another user's process (the service manager's, for one) hides its
  // executable; its name is still readable.
  std::ifstream comm("/proc/" + std::to_string(ppid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

bool StartedBySystemd() { return getppid() == 1 && ParentProcessName() == "systemd"; }

// ---- Folders only this user may write ----

void EnsureUserOnlyFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw std::runtime_error("The upgrade folder '" + folder.string() + "' is not a folder");
  if (st.st_uid != geteuid())
    throw std::runtime_error("The upgrade folder '" + folder.string() + "' belongs to another user");
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && chmod(folder.c_str(), S_IRWXU) != 0)
    throw std::runtime_error("The upgrade folder '" + folder.string() + "' cannot be made private");
}

void CheckUserOnlyFile(const fs::path& file) {
  struct stat folder {}, st {};
  const fs::path parent = file.parent_path();
  if (lstat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != geteuid() ||
      (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    throw std::runtime_error("The upgrade folder '" + parent.string() + "' may be written by others");
  if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    throw std::runtime_error("The upgrade file '" + file.string() + "' is not a private file of this user");
}

// ---- Record ----

void TUpgradeableClient::Clear() {
  const THL7MessageType role = ServerToContact;
  *this = TUpgradeableClient();
  ServerToContact = role;
}

void TUpgradeableClient::ReadRow(const std::vector<std::string>& row) {
  auto column = [&](size_t i) { return i < row.size() ? row[i] : std::string(); };
  Text0 = column(0);
  ClientHash = column(1);
  DownloadURL = column(2);
  Text3 = column(3);
  Text4 = column(4);
  FileDateTime = column(5);
  TModuleVersion v;
  v.SetVersionText(column(6));
  Major = v.Major;
  Minor = v.Minor;
  Release = v.Release;
  Build = v.Build;
  Text7 = column(7);
  Text8 = column(8);
}

std::string TUpgradeableClient::GetVersionText() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Release) + "." +
         std::to_string(Build);
}

// ---- Client ----

TAutoUpgradeClient::TAutoUpgradeClient(IUpgradeHost& host) : host_(host), exePath_(ThisProgramFile()) {}

std::string TAutoUpgradeClient::GetExePath() {
  std::lock_guard<std::mutex> g(lock_);
  return exePath_;
}
void TAutoUpgradeClient::SetExePath(const std::string& value) {
  std::lock_guard<std::mutex> g(lock_);
  exePath_ = value;
}
std::string TAutoUpgradeClient::GetInstallerPath() {
  std::lock_guard<std::mutex> g(lock_);
  return installerPath_;
}
void TAutoUpgradeClient::SetInstallerPath(const std::string& value) {
  std::lock_guard<std::mutex> g(lock_);
  installerPath_ = value;
}
std::string TAutoUpgradeClient::GetInstallerHash() {
  std::lock_guard<std::mutex> g(lock_);
  return installerHash_;
}
void TAutoUpgradeClient::SetInstaller(const std::string& path, const std::string& hash) {
  std::lock_guard<std::mutex> g(lock_);
  installerPath_ = path;
  installerHash_ = hash;
}
TNotifyEvent TAutoUpgradeClient::GetOnDownloadComplete() { return onDownloadComplete_; }
TNotifyEvent TAutoUpgradeClient::GetOnUpgradeAvailable() { return onUpgradeAvailable_; }
TNotifyEvent TAutoUpgradeClient::GetOnNoUpgrade() { return onNoUpgrade_; }
void TAutoUpgradeClient::SetOnDownloadComplete(TNotifyEvent value) { onDownloadComplete_ = std::move(value); }
void TAutoUpgradeClient::SetOnUpgradeAvailable(TNotifyEvent value) { onUpgradeAvailable_ = std::move(value); }
void TAutoUpgradeClient::SetOnNoUpgrade(TNotifyEvent value) { onNoUpgrade_ = std::move(value); }
THL7MessageType TAutoUpgradeClient::GetServerToContact() { return record_.ServerToContact; }
void TAutoUpgradeClient::SetServerToContact(THL7MessageType value) { record_.ServerToContact = value; }

Ref<IFrameworkConfig> TAutoUpgradeClient::Config() {
  std::lock_guard<std::mutex> g(lock_);
  if (!config_) config_ = GetFrameworkConfig();
  return config_;
}
void TAutoUpgradeClient::SetConfig(Ref<IFrameworkConfig> config) {
  std::lock_guard<std::mutex> g(lock_);
  config_ = std::move(config);
}

fs::path TAutoUpgradeClient::GetDownloadFolder() {
  std::lock_guard<std::mutex> g(lock_);
  if (downloadFolder_.empty()) {
    const std::string temp = GetTempFolder();
    downloadFolder_ = temp.empty() ? fs::path(exePath_).parent_path() / "upgrade" : fs::path(temp) / "upgrade";
  }
  return downloadFolder_;
}
void TAutoUpgradeClient::SetDownloadFolder(const fs::path& folder) {
  std::lock_guard<std::mutex> g(lock_);
  downloadFolder_ = folder;
}

fs::path TAutoUpgradeClient::DownloadTarget() {
  const fs::path folder = GetDownloadFolder();
  EnsureUserOnlyFolder(folder);
  // The install step only takes a program of the installed program's name.
  return folder / fs::path(GetExePath()).filename();
}

std::string TAutoUpgradeClient::GetClientName() {
  const std::string exe = GetExePath();
  return fs::path(exe).filename().string() + ":" + DetermineExeType(exe);
}

TModuleVersion TAutoUpgradeClient::LocalVersion() { return TModuleVersion::CreateForFile(GetExePath()); }

void TAutoUpgradeClient::GetVersionInfo(TModuleVersion* version, TDateTime& fileDateTime) {
  record_.Clear();
  const std::vector<std::vector<std::string>> rows =
      GetUpgradeRequests()->GetClientVersion(GetClientName(), record_.ServerToContact);
  if (rows.size() != 1) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, kNoVersionInfo);
  record_.ReadRow(rows[0]);
  fileDateTime = HL7TSToDateTimeDef(record_.FileDateTime, 0);
  if (version) {
    version->SetVersionText(record_.GetVersionText());
    Log("Version of remote file", record_.GetVersionText());
    Log("DateTime of remote file", record_.FileDateTime);
  }
}

bool TAutoUpgradeClient::IsUpgradeAvailable() {
  const TModuleVersion local = LocalVersion();
  TModuleVersion remote;
  remote.SetExeType(local.ExeType);
  TDateTime fileDateTime = 0;
  GetVersionInfo(&remote, fileDateTime);
  return remote.IsNewerThan(local);
}

void TAutoUpgradeClient::StartVersionCheck() {
  auto* thread = new TVersionCheckThread(Ref<TAutoUpgradeClient>(this));
  thread->Start();
}

void TAutoUpgradeClient::StartDownload() {
  TDateTime fileDateTime = 0;
  GetVersionInfo(nullptr, fileDateTime);
  TDownloadOrder order;
  order.clientName = GetClientName();
  order.hash = record_.ClientHash;
  order.url = record_.DownloadURL;
  order.fileDateTime = fileDateTime;
  order.role = record_.ServerToContact;
  auto* thread = new TDownloadThread(Ref<TAutoUpgradeClient>(this), std::move(order));
  thread->Start();
}

void TAutoUpgradeClient::DownloadComplete(const std::string& resultText) {
  try {
    if (onDownloadComplete_ && resultText == "OK")
      onDownloadComplete_(this);
    else
      ExceptionFactory().RaiseError<EHL7FailedMethod>(this, resultText);
  } catch (const std::exception& e) {
    ThreadLogException(e);
    RaiseStatusEvent(kUpgradeFailed, 2);
    try {
      GetFramework()->GetStatusManager()->ShowGlyph(e.what(), 10, 1);
    } catch (const std::exception&) {
    }
  }
}

std::string TAutoUpgradeClient::UpgradeIdentification() {
  const std::string main = GetFramework()->GetMainDirectory();
  std::string computer;
  try {
    computer = ComputerName();
  } catch (const std::exception&) {
  }
  char when[32] = {0};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  return "PGP Key Name:     " + host_.DefaultKeyName() + "\n" + "Date & Time:      " + when + "\n" +
         "Computer name:    " + computer + "\n" + "Base Directory:   " + main + "\n" +
         "Removable Device: " + (IsRemovableDrive(main) ? "True" : "False") + "\n" +
         "Operating System: " + WindowsVersionName(false) + "\n";
}

std::vector<std::string> TAutoUpgradeClient::InstallArguments(bool asService,
                                                             const std::vector<std::string>& parameters) {
  std::vector<std::string> args{"install=" + GetExePath()};
  Ref<IFrameworkConfig> config = Config();
  if (asService) args.push_back("instservice=" + config->GetGeneralConfig()->GetServiceIdentifier());
  std::string params;
  for (const std::string& p : parameters) params += p + " ";
  args.push_back("startparams=" + params);
  Ref<IHL7HD> facility = config->GetHL7Identity()->GetAssigningFacility();
  std::string name = HDDisplayName(facility);
  if (name.empty() && facility)
    name = facility->GetNameSpaceID().empty() ? facility->GetUniversalID()
                                              : UnderscoreToWords(facility->GetNameSpaceID());
  args.push_back("NameSpaceID=" + name);
  return args;
}

void TAutoUpgradeClient::InstallNow() {
  const std::string path = GetInstallerPath();
  const std::string hash = GetInstallerHash();
  if (path.empty()) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "No upgrade has been downloaded");
  CheckUserOnlyFile(path);
  if (hash.empty() || MD5Hex(FileToString(path)) != hash)
    ExceptionFactory().RaiseError<EHL7ValidationError>(
        this, "The downloaded upgrade has changed since it was checked - Upgrade abandoned");
  StringToFile(IncludeBackslash(GetFramework()->GetMainDirectory()) + "UpgradeID.txt", UpgradeIdentification());
  const bool asService = host_.RunningAsService();
  const std::vector<std::string> args = InstallArguments(asService, CommandLineArguments());
  std::string error;
  if (!host_.Launcher().StartDetached(path, args, error))
    throw std::system_error(std::make_error_code(std::errc::io_error), "Cannot start " + path + ": " + error);
  host_.EndProgram(asService);
}

}  // namespace qv
