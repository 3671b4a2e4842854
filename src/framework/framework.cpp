#include "framework/framework.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "framework/cs_log.h"
#include "framework/hl7_registrar_link.h"
#include "framework/registrar.h"
#include "platform/app_paths.h"
#include "platform/class_registry.h"
#include "platform/ini_file_reader.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

template <class I>
Ref<I> Resolve(std::string_view name, std::string_view qualifier, bool registrarCached) {
  return As<I>(Registrar().GetRegisteredObject(name, qualifier, registrarCached));
}

void SortByKey(std::vector<TFrameworkBase::TStartStopEntry>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return CompareText(a.key, b.key) < 0; });
}

// A folder written with "\" is the same folder with "/".
std::string WithSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string WithTrailingSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool IsWritableDirectory(const std::string& dir) {
  return faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0 && std::filesystem::is_directory(dir);
}

// The main directory as configured, or the per-user folder when the
// configured one cannot be written (a program installed in a system folder).
std::string UsableMainDirectory(std::string dir) {
  if (dir.empty() || IsWritableDirectory(dir)) return dir;
  std::string user = UserDataDirectory();
  if (user.empty()) return dir;
  std::error_code ec;
  std::filesystem::create_directories(user, ec);
  return user;
}

}  // namespace

// ---- TFrameworkBase ----

std::string TFrameworkBase::StartStopKey(int32_t priority, std::string_view name) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", static_cast<int>(priority));
  return std::string(digits) + "-" + std::string(name);
}

void TFrameworkBase::RegisterStartStop(int32_t priority, std::string_view name, TStartStopProc start,
                                       TStartStopProc stop) {
  std::string key = StartStopKey(priority, name);
  if (start) start_.push_back({key, std::move(start)});
  if (stop) stop_.push_back({key, std::move(stop)});
}

void TFrameworkBase::RunStartupProcs() {
  SortByKey(start_);
  // A procedure may register more; those wait for the next run.
  std::vector<TStartStopProc> procs;
  for (const auto& e : start_) procs.push_back(e.proc);
  for (const auto& p : procs) p();
  start_.erase(start_.begin(), start_.begin() + static_cast<std::ptrdiff_t>(procs.size()));
}

void TFrameworkBase::RunShutdownProcs() {
  SortByKey(stop_);
  std::vector<TStartStopProc> procs;
  for (auto it = stop_.rbegin(); it != stop_.rend(); ++it) procs.push_back(it->proc);
  for (const auto& p : procs) p();
  stop_.erase(stop_.begin(), stop_.begin() + static_cast<std::ptrdiff_t>(procs.size()));
}

// ---- TClientFramework ----

TClientFramework::TClientFramework() : applicationKind_(RunningApplicationKind()) {}

// Kept services are created under the re-entrant framework lock: a
// service's constructor may ask the framework for another service.
template <class I>
Ref<I> TClientFramework::Kept(TKept<I>& field, std::string_view name, std::string_view qualifier,
                              bool registrarCached, const char* missing) {
  // The field is set once and kept for the framework's life.
  if (I* ready = field.ready.load(std::memory_order_acquire)) return Ref<I>(ready);
  Guard g(FrameworkLock());
  if (!field.ref) {
    field.ref = Resolve<I>(name, qualifier.empty() ? GetMode() : std::string(qualifier), registrarCached);
    if (!field.ref) throw std::runtime_error(missing);
    field.ready.store(field.ref.get(), std::memory_order_release);
  }
  return field.ref;
}

Ref<IebFileFinder> TClientFramework::GetFileFinder() {
  return Kept(fileFinder_, "IebFileFinder", {}, false, "Nothing to implement IFileFinder With");
}

std::string TClientFramework::GetMode() { return Registrar().Mode(); }

void TClientFramework::SetMode(std::string_view mode) { Registrar().SetMode(mode); }

Ref<IebPopup> TClientFramework::GetPopup() {
  auto popup = Resolve<IebPopup>("IebPopup", GetMode(), false);
  if (!popup) throw std::runtime_error("Nothing to implement Popup with");
  return popup;
}

Ref<IebResource> TClientFramework::GetResource() {
  return Kept(resource_, "IebResource", {}, true, "Nothing to implement Resource with");
}

Ref<IebLogin> TClientFramework::GetLogin() {
  Ref<IebLogin> login;
  // Asked before the lock: the registrar asks its connection manager, which
  // reaches the framework's stores under a lock of its own.
  const bool serverLogin = GetHL7RegistrarLink()->UsesServerLogin();
  {
    Guard g(FrameworkLock());
    if (serverLogin)
      login = Resolve<IebLogin>("IebLogin", GetMode(), true);
    else
      login = Resolve<IebLogin>("Ieblogin", "PGP", true);
  }
  if (!login) throw std::runtime_error("Nothing to implement Security with");
  return login;
}

Ref<IStatusManager> TClientFramework::GetStatusManager() {
  return Kept(statusManager_, "IStatusManager", {}, true, "Nothing to implement IStatusManager with");
}

void TClientFramework::ShowStatusText(const std::string& text, int32_t imageIndex) {
  // As the security line: senders show a text at every send, and the kept
  // manager lives as long as the framework, which the caller holds.
  if (IStatusManager* manager = statusManager_.ready.load(std::memory_order_acquire))
    manager->ShowText(text, imageIndex);
  else
    GetStatusManager()->ShowText(text, imageIndex);
}

Ref<IebStore> TClientFramework::GetStore() {
  Guard g(FrameworkLock());
  if (!store_) store_ = Resolve<IebStore>("IebStore", GetMode(), true);
  if (!store_ && GetMode() == "DESIGN") {
    std::unique_ptr<TObject> object(CreateObjectByClassName("TebIniStore"));
    if (auto* intf = dynamic_cast<IInterface*>(object.get())) {
      object.release();
      store_ = As<IebStore>(Ref<IInterface>(intf));
    }
  }
  return store_;
}

Ref<IebStore> TClientFramework::RequireStore() {
  Ref<IebStore> store = GetStore();
  if (!store) throw std::runtime_error("Nothing to implement IebStore with");
  return store;
}

Ref<IebGlobalStorage> TClientFramework::GetGlobalStorage() { return RequireStore()->GetGlobalStorage(); }

Ref<iebUserStorage> TClientFramework::GetUserStorage() { return RequireStore()->GetUserStorage(); }

Ref<IebFormStorage> TClientFramework::GetFormStorage() { return RequireStore()->GetFormStorage(); }

Ref<ISync> TClientFramework::GetSync() {
  Ref<IebStore> store = RequireStore();
  Guard g(FrameworkLock());
  if (!sync_) sync_ = As<ISync>(store);
  return sync_;
}

std::string TClientFramework::GetCountry() { return Registrar().GetCountry(); }

void TClientFramework::SetCountry(std::string_view country) { Registrar().SetCountry(country); }

Ref<IebLog> TClientFramework::GetLog() {
  return Kept(log_, "IebLog", "ANY", false, "Nothing to implement logging with");
}

void TClientFramework::LogSecurity(std::string_view text) {
  // The kept log lives as long as the framework, which the caller holds:
  // no count of the log's references taken per line.
  if (IebLog* log = log_.ready.load(std::memory_order_acquire))
    log->LogMessage(1, "Security", text);
  else
    GetLog()->LogMessage(1, "Security", text);
}

Ref<IEditConfig> TClientFramework::GetEditConfig() {
  return Kept(editConfig_, "IEditConfig", "ANY", false, "Nothing to implement IEditconfig with");
}

Ref<IProvideHelp> TClientFramework::GetHelp() { return Resolve<IProvideHelp>("IProvideHelp", "ANY", false); }

Ref<IThreadManager> TClientFramework::GetThreadManager() {
  return Kept(threadManager_, "IThreadManager", "ANY", true, "No threadmanager!");
}

std::vector<std::string> TClientFramework::GetPermissionNames() {
  Guard g(FrameworkLock());
  return permissionNames_;
}

void TClientFramework::SetPermissionNames(const std::vector<std::string>& names) {
  Guard g(FrameworkLock());
  permissionNames_ = names;
}

Ref<IebSharedStorage> TClientFramework::GetSharedStorage() {
  return Kept(sharedStorage_, "IebSharedStorage", "ANY", true, "Nothing to implement Shared Storage");
}

Ref<IPostCode> TClientFramework::GetPostCode() {
  auto postCode = Resolve<IPostCode>("IPostCode", GetMode(), true);
  if (!postCode) throw std::runtime_error("Nothing to implement IPOSTCODES with");
  return postCode;
}

std::string TClientFramework::GetMainDirectory() {
  // A target option is looked at on every call.
  if (auto target = FindTargetOption()) {
    std::string value = WithSlashes(*target);
    size_t slash = value.rfind('/');
    std::string dir = UsableMainDirectory(slash == std::string::npos ? std::string() : value.substr(0, slash + 1));
    Guard g(FrameworkLock());
    mainDirectory_ = dir;
    mainDirectoryResolved_ = true;
    return dir;
  }
  Guard g(FrameworkLock());
  if (!mainDirectoryResolved_) {
    std::filesystem::path folder = ProgramDirectory();
    TIniFileReader redirect(folder / "Redirect.ini");
    std::string dir = WithSlashes(redirect.ReadString(ProgramFileName(), "MainDir", WithTrailingSlash(folder.string())));
    mainDirectory_ = UsableMainDirectory(WithTrailingSlash(std::move(dir)));
    mainDirectoryResolved_ = true;
  }
  return mainDirectory_;
}

std::string TClientFramework::GetProcessID() { return std::to_string(getpid()); }

std::string TClientFramework::GetTagText() {
  Guard g(FrameworkLock());
  return tagText_;
}

void TClientFramework::SetTagText(std::string_view text) {
  Guard g(FrameworkLock());
  tagText_ = std::string(text);
}

// ---- process framework ----

namespace {

// The process framework's interface with the object it was taken from: the
// cast through the virtual bases cost more than the rest of a call that
// every service look-up makes. Guarded by the framework lock.
struct TFrameworkCast {
  const IInterface* from = nullptr;
  IFramework* to = nullptr;
};
TFrameworkCast& LastFrameworkCast() {
  static TFrameworkCast cast;
  return cast;
}

}  // namespace

Ref<IFramework> GetFramework() {
  Guard g(FrameworkLock());
  auto& ref = detail::ProcessFrameworkReference();
  TFrameworkCast& cast = LastFrameworkCast();
  if (!ref && !detail::FrameworkShutDown()) {
    ref = Ref<IInterface>(static_cast<IFramework*>(new TClientFramework));
    cast = {};
  }
  if (!ref) throw EAbort();
  if (cast.from != ref.get()) {
    cast.to = As<IFramework>(ref).get();
    cast.from = ref.get();
  }
  return Ref<IFramework>(cast.to);
}

void ReleaseFramework() {
  Ref<IInterface> framework;
  {
    Guard g(FrameworkLock());
    if (auto info = Supports<IRefCountInfo>(detail::ProcessFrameworkReference())) {
      // One count is the probe's own.
      const int32_t count = info->GetRefCount() - 1;
      try {
        Ref<IebLog> log = As<IFramework>(info)->GetLog();
        if (auto* cs = dynamic_cast<TebCSLog*>(log->GetLogObject()))
          cs->LogPlainText(0, "Frame_Holder refcount = " + std::to_string(count));
      } catch (const std::exception&) {
        // Logging never stops the release.
      }
    }
    framework = std::move(detail::ProcessFrameworkReference());
    detail::FrameworkShutDown() = true;
    LastFrameworkCast() = {};
  }
  // Released outside the lock: the services that die with the framework
  // may wait for threads that still ask for the lock.
  framework.reset();
}

std::optional<std::string> FindTargetOption() {
  for (const std::string& arg : CommandLineArguments()) {
    std::string_view a = arg;
    if (a.starts_with('-') || a.starts_with('/')) a.remove_prefix(1);
    std::string lead = AsciiLower(a.substr(0, 7));
    if (!lead.starts_with("target=") && !lead.starts_with("t=")) continue;
    // The value keeps its case: the file system tells case apart.
    std::string_view value = a.substr(a.find('=') + 1);
    while (!value.empty() && static_cast<unsigned char>(value.front()) < 33) value.remove_prefix(1);
    while (!value.empty() && static_cast<unsigned char>(value.back()) < 33) value.remove_suffix(1);
    return std::string(value);
  }
  return std::nullopt;
}

std::string ConvertSystemDateFormat(std::string_view format) {
  std::string r(format);
  for (char& c : r) {
    if (c == 'm') c = 'n';
    else if (c == 'M') c = 'm';
  }
  return r;
}

std::string UserDataDirectory() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    return {};
  }
  return WithTrailingSlash(base) + "QvADLEdit/";
}

}  // namespace qv
