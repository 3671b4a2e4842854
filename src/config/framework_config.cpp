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
