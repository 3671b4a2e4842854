// The one framework object of the process. Every part of the system reaches
// its services through it: each service is resolved by interface name through
// the registrar (qualifier usually the registrar's mode), most are cached for
// the life of the process, and a missing one raises a plain error. It also
// keeps the start-up and shut-down procedures and knows the main directory.
//
//   GetFramework()->RegisterStartStop(2, "ebMclPool", {}, [] { ShutDownPool(); });
//   Ref<IebLog> log = GetFramework()->GetLog();
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app_identity.h"
#include "framework/services.h"
#include "platform/interfaced.h"

namespace qv {

using TStartStopProc = std::function<void()>;

class IRefCountInfo : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0A529690-3CF4-4FAC-B5ED-A594453503BA}"};
  virtual int32_t GetRefCount() = 0;
};

class IFramework : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F8AC5100-68A6-11D5-88D7-009A4FC1010B}"};

  // Services. "Nothing to implement ..." errors are std::runtime_error.
  virtual Ref<IebFileFinder> GetFileFinder() = 0;
  virtual std::string GetMode() = 0;
  // A new object on every call.
  virtual Ref<IebPopup> GetPopup() = 0;
  virtual Ref<IebResource> GetResource() = 0;
  // The login service of the mode when the default server uses the server
  // login, otherwise the "PGP" one; the same object on every call.
  virtual Ref<IebLogin> GetLogin() = 0;
  virtual Ref<IStatusManager> GetStatusManager() = 0;
  // IStatusManager::ShowText on the framework's status manager.
  virtual void ShowStatusText(const std::string& text, int32_t imageIndex) {
    GetStatusManager()->ShowText(text, imageIndex);
  }
  // May be empty: the store is optional.
  virtual Ref<IebStore> GetStore() = 0;
  // The store's storages, its lock (kept) and its form helper. Without a
  // store they raise "Nothing to implement IebStore with".
  virtual Ref<IebGlobalStorage> GetGlobalStorage() = 0;
  virtual Ref<iebUserStorage> GetUserStorage() = 0;
  virtual Ref<ISync> GetSync() = 0;
  virtual Ref<IebFormStorage> GetFormStorage() = 0;
  virtual void SetMode(std::string_view mode) = 0;
  virtual std::string GetCountry() = 0;
  virtual void SetCountry(std::string_view country) = 0;
  virtual Ref<IebLog> GetLog() = 0;
  // The text at level 1 under the caption "Security".
  virtual void LogSecurity(std::string_view text) = 0;
  virtual Ref<IEditConfig> GetEditConfig() = 0;
  // Resolved on every call; empty without error when none is registered.
  virtual Ref<IProvideHelp> GetHelp() = 0;
  virtual Ref<IThreadManager> GetThreadManager() = 0;
  virtual std::vector<std::string> GetPermissionNames() = 0;
  virtual void SetPermissionNames(const std::vector<std::string>& names) = 0;
  virtual Ref<IebSharedStorage> GetSharedStorage() = 0;
  // The main directory, ending in "/" (or empty when so configured).
  virtual std::string GetMainDirectory() = 0;
  virtual std::string GetProcessID() = 0;
  virtual std::string GetTagText() = 0;
  virtual void SetTagText(std::string_view text) = 0;
  virtual bool IsClientFramework() = 0;
  virtual std::string GetFrameworkName() = 0;
  virtual TApplicationKind GetApplicationKind() = 0;
  // The observer the offline queue notifies after storing a message; the
  // client framework has none.
  virtual Ref<IInterface> GetQueuedMessageObserver() = 0;
  // Registrar-cached, not kept by the framework.
  virtual Ref<IPostCode> GetPostCode() = 0;

  // Start-up and shut-down procedures under the key "%05d-name". Either
  // procedure may be empty; nothing is replaced.
  virtual void RegisterStartStop(int32_t priority, std::string_view name, TStartStopProc start,
                                 TStartStopProc stop) = 0;
  // Stop procedures from the highest key to the lowest, then cleared.
  virtual void RunShutdownProcs() = 0;
  // Start procedures from the lowest key to the highest, then cleared.
  virtual void RunStartupProcs() = 0;
};

// The start and stop lists every framework keeps.
class TFrameworkBase : public TebInterfacedObject {
 public:
  struct TStartStopEntry {
    std::string key;
    TStartStopProc proc;
  };

  virtual std::string Description() const = 0;
  // A procedure that raises ends the run: the rest do not run and the list
  // stays as it is.
  virtual void RunShutdownProcs();
  virtual void RunStartupProcs();
  void RegisterStartStop(int32_t priority, std::string_view name, TStartStopProc start, TStartStopProc stop);

  // "00002-ebMclPool" for priority 2 and the name ebMclPool.
  static std::string StartStopKey(int32_t priority, std::string_view name);

 protected:
  std::string name_;

 private:
  std::vector<TStartStopEntry> stop_;
  std::vector<TStartStopEntry> start_;
};

class TClientFramework : public TFrameworkBase, public IRefCountInfo, public IFramework {
 public:
  TClientFramework();

  std::string Description() const override { return "Client Framework"; }
  int32_t GetRefCount() override { return TebInterfacedObject::GetRefCount(); }

  Ref<IebFileFinder> GetFileFinder() override;
  std::string GetMode() override;
  Ref<IebPopup> GetPopup() override;
  Ref<IebResource> GetResource() override;
  Ref<IebLogin> GetLogin() override;
  Ref<IStatusManager> GetStatusManager() override;
  void ShowStatusText(const std::string& text, int32_t imageIndex) override;
  Ref<IebStore> GetStore() override;
  Ref<IebGlobalStorage> GetGlobalStorage() override;
  Ref<iebUserStorage> GetUserStorage() override;
  Ref<ISync> GetSync() override;
  Ref<IebFormStorage> GetFormStorage() override;
  void SetMode(std::string_view mode) override;
  std::string GetCountry() override;
  void SetCountry(std::string_view country) override;
  Ref<IebLog> GetLog() override;
  void LogSecurity(std::string_view text) override;
  Ref<IEditConfig> GetEditConfig() override;
  Ref<IProvideHelp> GetHelp() override;
  Ref<IThreadManager> GetThreadManager() override;
  std::vector<std::string> GetPermissionNames() override;
  void SetPermissionNames(const std::vector<std::string>& names) override;
  Ref<IebSharedStorage> GetSharedStorage() override;
  std::string GetMainDirectory() override;
  std::string GetProcessID() override;
  std::string GetTagText() override;
  void SetTagText(std::string_view text) override;
  bool IsClientFramework() override { return true; }
  std::string GetFrameworkName() override { return name_; }
  TApplicationKind GetApplicationKind() override { return applicationKind_; }
  Ref<IInterface> GetQueuedMessageObserver() override { return {}; }
  Ref<IPostCode> GetPostCode() override;

  void RegisterStartStop(int32_t priority, std::string_view name, TStartStopProc start,
                         TStartStopProc stop) override {
    TFrameworkBase::RegisterStartStop(priority, name, std::move(start), std::move(stop));
  }
  void RunShutdownProcs() override { TFrameworkBase::RunShutdownProcs(); }
  void RunStartupProcs() override { TFrameworkBase::RunStartupProcs(); }

 private:
  // The service kept in the field, made on first use; an empty qualifier
  // stands for the mode, read only then.
  // Once made, a kept service is read without the framework lock: the
  // program's senders ask for the log and the status manager at every send.
  template <class I>
  struct TKept {
    Ref<I> ref;
    std::atomic<I*> ready{nullptr};
  };
  template <class I>
  Ref<I> Kept(TKept<I>& field, std::string_view name, std::string_view qualifier, bool registrarCached,
              const char* missing);

  Ref<IebStore> RequireStore();

  Ref<IebStore> store_;
  Ref<ISync> sync_;
  TKept<IebResource> resource_;
  TKept<IStatusManager> statusManager_;
  TKept<IebFileFinder> fileFinder_;
  TKept<IebLog> log_;
  TKept<IEditConfig> editConfig_;
  std::string tagText_;
  TApplicationKind applicationKind_;
  TKept<IThreadManager> threadManager_;
  std::vector<std::string> permissionNames_;
  TKept<IebSharedStorage> sharedStorage_;
  std::string mainDirectory_;
  bool mainDirectoryResolved_ = false;
};

// The framework of the process, created on first use. After ReleaseFramework
// it raises EAbort (the silent abort); a holder of a reference may still use it.
Ref<IFramework> GetFramework();
// Lets the process framework go; it dies with its last holder.
void ReleaseFramework();

// The value of the first command-line argument "target=" or "t=" (any case,
// optionally led by "-" or "/"), with blanks and control characters around it
// removed; nothing when there is none.
std::optional<std::string> FindTargetOption();

// A system date or time format ("M" months, "m" minutes) in the library's
// notation ("m" months, "n" minutes): d/MM/yyyy gives d/mm/yyyy.
std::string ConvertSystemDateFormat(std::string_view format);

// The per-user data folder that stands in for a main directory the user
// cannot write: $XDG_DATA_HOME/QvADLEdit/, by default ~/.local/share/QvADLEdit/.
std::string UserDataDirectory();

}  // namespace qv
