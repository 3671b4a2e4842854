#include "hl7/hl7_registrar.h"
#include "hl7/hl7_services.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "framework/framework.h"
#include "framework/hl7_registrar_link.h"
#include "hl7/hl7_values.h"
#include "util/module_version.h"

namespace qv {

namespace {

Ref<IHL7HD> MakeHD(const std::string& NameSpace, const std::string& Universal, const std::string& Type) {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(NameSpace);
  hd->SetUniversalID(Universal);
  hd->SetUniversalIDType(Type);
  return hd;
}

struct RegistrarSlot {
  std::mutex lock;
  Ref<IHL7Registrar> installed;
  Ref<IHL7Registrar> local;
};

RegistrarSlot& Slot() {
  static RegistrarSlot* slot = new RegistrarSlot;  // asked from late finalisers too
  return *slot;
}

}  // namespace

Ref<IHL7HD> THL7LocalRegistrar::GetHomeFacilityHD() {
  std::lock_guard<std::mutex> g(lock_);
  if (!facility_) facility_ = MakeHD(GetHL7RegistrarLink()->GetHomeFacilityNamespaceID(), kFacilityGUID, "GUID");
  return facility_;
}

Ref<IHL7HD> THL7LocalRegistrar::GetApplicationHD() {
  std::lock_guard<std::mutex> g(lock_);
  if (!application_) {
    const std::string name = GetHL7RegistrarLink()->GetApplicationName();
    application_ = MakeHD(name, name + ":" + BuildVersionText(), "L");
  }
  return application_;
}

std::string THL7LocalRegistrar::ReadFilePrefix() {
  try {
    auto fw = GetFramework();
    auto store = fw->GetStore();
    if (!store) return "XX";
    TebReadLock<IebStore> lock(*store);
    return fw->GetGlobalStorage()->ReadString("SERVER", "FILE_PREFIX", "XX");
  } catch (const std::exception&) {
    return "XX";  // no settings (shut down, or none yet): the default stands
  }
}

std::string THL7LocalRegistrar::NewControlID() {
  const std::string prefix = ReadFilePrefix();
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  uint32_t n;
  {
    std::lock_guard<std::mutex> g(lock_);
    counter_ = (counter_ + 1) % 10000;
    n = counter_;
  }
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%03d-%u", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min, static_cast<int>(ms), n);
  return prefix + stamp;
}

Ref<IHL7Registrar> GetHL7Registrar() {
  auto& s = Slot();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.installed) return s.installed;
  if (!s.local) s.local = MakeRef<THL7LocalRegistrar>();
  return s.local;
}

void SetHL7Registrar(Ref<IHL7Registrar> Registrar) {
  auto& s = Slot();
  std::lock_guard<std::mutex> g(s.lock);
  s.installed = std::move(Registrar);
}

namespace {
// The core's home-facility look-ups (identifier classification, home CX)
// answer the registrar's facility.
const bool facilityInstalled = [] {
  THL7HomeDesignators hooks;
  hooks.Facility = [] { return GetHL7Registrar()->GetHomeFacilityHD(); };
  SetHL7HomeDesignators(std::move(hooks));
  return true;
}();
}  // namespace

}  // namespace qv
