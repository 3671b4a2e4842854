#include "hl7/hl7_monitor.h"

#include <atomic>

#include "framework/framework.h"
#include "framework/registrar.h"
#include "hl7/hl7_services.h"

namespace qv {

THL7Monitor::THL7Monitor() : FExpired(MakeRef<THL7MessageSet>()) {
  FExpired->SetID(-1);
  FExpired->SetMessage("Message Expired from cache");
  FExpired->SetResponse("Response expired from Cache");
}

// The view refreshes from the status manager; a monitor without a
// framework (at shut-down) just records.
void THL7Monitor::Notify(int32_t Index) {
  try {
    GetFramework()->GetStatusManager()->SignalEvent(kStatusKind, "", Index, 0);
  } catch (const std::exception&) {
  }
}

// Handles are numbers of the monitor's own, unique for its life: they stand
// for the entry as its interface reference would, and fit the ID.
int32_t THL7Monitor::AddMessage(const std::string& Text) {
  int32_t handle = -1;
  int32_t index = 0;
  {
    std::lock_guard g(FLock);
    if (!FActive) return -1;
    auto set = MakeRef<THL7MessageSet>();
    set->SetMessage(Text);
    handle = FNextHandle++;
    if (FNextHandle <= 0) FNextHandle = 1;
    set->SetID(handle);
    FEntries.push_back(set);
    index = static_cast<int32_t>(FEntries.size()) - 1;
  }
  Notify(index);
  std::lock_guard g(FLock);
  if (static_cast<int32_t>(FEntries.size()) > kMaxEntries) FEntries.erase(FEntries.begin(), FEntries.begin() + kTrimCount);
  return handle;
}

void THL7Monitor::AddResponse(int32_t Handle, const std::string& Text) {
  int32_t index = -1;
  {
    std::lock_guard g(FLock);
    if (!FActive) return;
    for (size_t i = 0; i < FEntries.size(); ++i)
      if (FEntries[i]->GetID() == Handle) {
        FEntries[i]->SetResponse(Text);
        index = static_cast<int32_t>(i);
        break;
      }
  }
  if (index >= 0) Notify(index);
}

bool THL7Monitor::GetActive() {
  std::lock_guard g(FLock);
  return FActive;
}

void THL7Monitor::SetActive(bool Active) {
  std::lock_guard g(FLock);
  FActive = Active;
}

int32_t THL7Monitor::GetCount() {
  std::lock_guard g(FLock);
  return static_cast<int32_t>(FEntries.size());
}

void THL7Monitor::Clear() {
  std::lock_guard g(FLock);
  FEntries.clear();
}

Ref<IHL7MessageSet> THL7Monitor::GetMessageSet(int32_t Index) {
  {
    std::lock_guard g(FLock);
    if (Index >= 0 && static_cast<size_t>(Index) < FEntries.size()) return FEntries[static_cast<size_t>(Index)];
  }
  HL7Log(3, "HL7Monitor", FExpired->GetMessage());
  return FExpired;
}

Ref<IHL7Monitor> GetHL7Monitor() {
  static std::atomic<int32_t> creation{clFree};
  static Ref<IHL7Monitor> monitor;
  // Made once and kept: every send asks for it, without the creation lock.
  static std::atomic<IHL7Monitor*> made{nullptr};
  if (IHL7Monitor* m = made.load(std::memory_order_acquire)) return Ref<IHL7Monitor>(m);
  TCreationLockGuard guard(creation);
  if (!monitor) {
    monitor = MakeRef<THL7Monitor>();
    made.store(monitor.get(), std::memory_order_release);
  }
  return monitor;
}

}  // namespace qv
