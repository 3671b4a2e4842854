/*
 * Answers who this site is and hands out control IDs and order numbers, using presets, stored
 * settings and counters. GetHL7Registrar gives the installed registrar, else one local registrar
 * made on first use. The local one loads its identity on the first request and then keeps the same
 * HD objects, so its setters copy into them instead of replacing them. The identity and the server
 * application are guarded by the recursive identityLock_, the application HD and the counter by
 * lock_. A static initialiser points the core's home-facility look-ups here.
 */
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_services.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "framework/framework.h"
#include "framework/hl7_registrar_link.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/module_version.h"
#include "util/string_utils.h"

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

std::mutex& LoaderLock() {
  static std::mutex lock;
  return lock;
}

// Allocated once and never freed, so it outlives other statics. Read or replace it only while
// holding LoaderLock.
THL7IdentityLoader& Loader() {
  static THL7IdentityLoader* loader = new THL7IdentityLoader;
  return *loader;
}

}  // namespace

std::string HDDisplayText(const Ref<IHL7HD>& HD, const std::string& RegisteredName, bool Before) {
  if (!RegisteredName.empty()) return Before ? TextBefore('|', RegisteredName) : TextAfter('|', RegisteredName);
  if (!HD) return {};
  const std::string nameSpace = HD->GetNameSpaceID();
  if (!nameSpace.empty()) return UnderscoreToWords(nameSpace);
  return HD->GetUniversalID();
}

void SetHL7IdentityLoader(THL7IdentityLoader NewLoader) {
  std::lock_guard<std::mutex> g(LoaderLock());
  Loader() = std::move(NewLoader);
}

void THL7LocalRegistrar::LoadIdentity() {
  // The lock must be recursive: a loader that asks the registrar for its identity comes back here
  // on the same thread. A set facility_ is the mark that loading has begun, and it also means that
  // a failed load is not tried again.
  std::lock_guard<std::recursive_mutex> g(identityLock_);
  if (facility_) return;
  // Kept before loading, so that a loader asking the registrar again sees
  // the presets instead of loading once more.
  facility_ = MakeHD(GetHL7RegistrarLink()->GetHomeFacilityNamespaceID(), kFacilityGUID, "GUID");
  authority_ = MakeHD("Quorvane", AuthorityPresetGUID(), "GUID");
  THL7IdentityLoader load;
  {
    // The loader is copied out and called after this lock is released, because LoaderLock is not
    // recursive and a loader calling SetHL7IdentityLoader would otherwise block on it.
    std::lock_guard<std::mutex> l(LoaderLock());
    load = Loader();
  }
  if (!load) return;
  // Into copies, so that a load that fails half way changes nothing.
  Ref<IHL7HD> facility = MakeRef<TDefaultHD>(), authority = MakeRef<TDefaultHD>();
  CopyHD(facility_, facility);
  CopyHD(authority_, authority);
  try {
    load(authority, facility);
  } catch (const std::exception&) {
    return;  // no settings (shut down, or none yet): the presets stand
  }
  // Copied into the existing objects, so references handed out during the load see the stored
  // values too.
  CopyHD(facility, facility_);
  CopyHD(authority, authority_);
}

Ref<IHL7HD> THL7LocalRegistrar::GetHomeFacilityHD() { return AssigningFacility(); }

Ref<IHL7HD> THL7LocalRegistrar::AssigningFacility() {
  LoadIdentity();
  return facility_;
}

Ref<IHL7HD> THL7LocalRegistrar::AssigningAuthority() {
  LoadIdentity();
  return authority_;
}

std::string THL7LocalRegistrar::GetHDDisplayText(const Ref<IHL7HD>& HD, bool Before) {
  return HDDisplayText(HD, HDDisplayName(HD), Before);
}

Ref<IHL7HD> THL7LocalRegistrar::GetApplicationHD() {
  std::lock_guard<std::mutex> g(lock_);
  if (!application_) {
    const std::string name = GetHL7RegistrarLink()->GetApplicationName();
    application_ = MakeHD(name, name + ":" + BuildVersionText(), "L");
  }
  return application_;
}

Ref<IHL7HD> THL7LocalRegistrar::GetServerApplication() {
  std::lock_guard<std::recursive_mutex> g(identityLock_);
  if (!serverApplication_) serverApplication_ = MakeRef<TDefaultHD>();
  return serverApplication_;
}

void THL7LocalRegistrar::SetServerApplication(const Ref<IHL7HD>& HD) {
  std::lock_guard<std::recursive_mutex> g(identityLock_);
  // Takes identityLock_ a second time, which the recursive mutex allows.
  Ref<IHL7HD> target = GetServerApplication();
  if (HD)
    CopyHD(HD, target);
  else
    CopyHD(MakeRef<TDefaultHD>(), target);
}

void THL7LocalRegistrar::SetOwnFacility(const std::string& NameSpace, const std::string& UniversalID,
                                        const std::string& UniversalIDType) {
  std::lock_guard<std::recursive_mutex> g(identityLock_);
  // AssigningFacility loads the stored identity before the copy is made. Otherwise a later first
  // load would overwrite the values set here.
  CopyHD(MakeHD(NameSpace, UniversalID, UniversalIDType), AssigningFacility());
}

void THL7LocalRegistrar::SetOwnAuthority(const std::string& NameSpace, const std::string& UniversalID,
                                         const std::string& UniversalIDType) {
  std::lock_guard<std::recursive_mutex> g(identityLock_);
  CopyHD(MakeHD(NameSpace, UniversalID, UniversalIDType), AssigningAuthority());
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
  // The remainder is 0 to 999, so it fills exactly the three digits of the stamp.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  uint32_t n;
  {
    std::lock_guard<std::mutex> g(lock_);
    // The first number is 1, and 0 follows 9999. Stepping and reading under one lock gives
    // simultaneous callers different numbers.
    counter_ = (counter_ + 1) % 10000;
    n = counter_;
  }
  char stamp[32];
  // With prefix "XX" and counter 1, 5 March 14:07 at 42 ms gives "XX03051407042-1". Seconds are
  // not part of the stamp.
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%03d-%u", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min, static_cast<int>(ms), n);
  return prefix + stamp;
}

std::string LineLOINCCode(int32_t Line) {
  static constexpr const char* kCodes[] = {
      "8251-1",  "8262-8",  "8264-4",  "8265-1",  "8266-9",  "8267-7",  "8268-5",  "8269-3",  "8270-1",  "8252-9",
      "8253-7",  "8254-5",  "8255-2",  "8256-0",  "8257-8",  "8258-6",  "8259-4",  "8260-2",  "8261-0",  "8263-6",
      "15412-0", "15413-8", "15414-6", "15415-3", "15416-1", "15417-9", "15418-7", "15419-5", "15420-3", "15421-1",
      "15422-9", "15423-7", "15424-5", "15425-2", "15426-0", "15427-8", "15428-6", "15429-4", "15430-2"};
  constexpr int32_t count = static_cast<int32_t>(std::size(kCodes));
  return Line >= 1 && Line <= count ? kCodes[Line - 1] : "15431-0";
}

std::string THL7LocalRegistrar::NextOrderNumber() {
  static constexpr const char* kSection = "ORDER_NUMBER";
  auto fw = GetFramework();
  auto store = fw->GetStore();
  if (!store) return NewGuidText();
  auto global = fw->GetGlobalStorage();
  std::string number;
  {
    // Held from the first read until the file is updated, so that two callers cannot take the same
    // CURRENT_VALUE.
    TebWriteLock<IebStore> lock(*store);
    const int32_t current = global->ReadInteger(kSection, "CURRENT_VALUE", -1);
    // MAX_VALUE itself is never handed out: with 100 stored here, 99 is the last number given and
    // a current value of 100 raises.
    const int32_t max = global->ReadInteger(kSection, "MAX_VALUE", -1);
    const std::string prefix = global->ReadString(kSection, "PREFIX", "");
    // Only a server hands out a block; without one a unique text stands in.
    if (current == -1 || max == -1 || prefix.empty()) return NewGuidText();
    // A spent block gives no number, rather than one handed out before.
    if (current < 0 || current >= max)
      ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "Need to have server access for orderID");
    char digits[16];
    // Prefix "AB" and current value 41 give "AB-00000041", and 42 is stored for the next call.
    std::snprintf(digits, sizeof digits, "%08d", current);
    number = prefix + "-" + digits;
    // The counter is advanced and written before the number is returned, so an exception while
    // storing means the caller gets no number.
    global->WriteInteger(kSection, "CURRENT_VALUE", current + 1);
    global->UpdateFile();
  }
  return number;
}

Ref<IHL7Registrar> GetHL7Registrar() {
  auto& s = Slot();
  // Making the local registrar under this lock ensures that only one is created. It is kept while
  // another is installed, so its identity and counter are still there when it answers again.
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
  // Runs during static initialisation; the constant exists only to trigger it. The hook asks for
  // the registrar on each call, so one installed later is used without setting the hook again.
  THL7HomeDesignators hooks;
  hooks.Facility = [] { return GetHL7Registrar()->GetHomeFacilityHD(); };
  SetHL7HomeDesignators(std::move(hooks));
  return true;
}();
}  // namespace

}  // namespace qv
