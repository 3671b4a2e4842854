/*
 * Keeps one process-wide slot per hook type, each with its own lock, behind the public setters and
 * getters. A getter returns a copy of the hook, so the caller runs it with no lock held and may
 * even install another one from inside it.
 */
#include "editing/ui/person_lookup_hooks.h"

#include <mutex>

namespace qv {

namespace {

// A hook the editors read on the GUI thread; the lock only guards an
// install racing a read.
template <class Hook>
struct THookSlot {
  std::mutex lock;
  Hook hook;
};

// The slot is chosen by the hook's type alone, so two hooks with the same std::function signature
// would share one and overwrite each other. The static is made on first use, which lets a hook be
// installed during static initialisation.
template <class Hook>
THookSlot<Hook>& Slot() {
  static THookSlot<Hook> slot;
  return slot;
}

template <class Hook>
void Install(Hook hook) {
  THookSlot<Hook>& s = Slot<Hook>();
  std::lock_guard<std::mutex> g(s.lock);
  s.hook = std::move(hook);
}

template <class Hook>
Hook Read(Hook standIn) {
  THookSlot<Hook>& s = Slot<Hook>();
  std::lock_guard<std::mutex> g(s.lock);
  return s.hook ? s.hook : standIn;
}

}  // namespace

void SetStaffLookupHook(TStaffLookupHook hook) { Install(std::move(hook)); }
TStaffLookupHook GetStaffLookupHook() {
  return Read<TStaffLookupHook>([](const TStaffLookupRequest&, std::vector<Ref<ISTF>>&) { return false; });
}

void SetStaffAddHook(TStaffAddHook hook) { Install(std::move(hook)); }
TStaffAddHook GetStaffAddHook() {
  return Read<TStaffAddHook>([](Ref<ISTF>&) { return false; });
}

void SetDoctorLookupHook(TDoctorLookupHook hook) { Install(std::move(hook)); }
TDoctorLookupHook GetDoctorLookupHook() {
  return Read<TDoctorLookupHook>([](Ref<IHL7XCN>&) { return false; });
}

void SetPatientLookupHook(TPatientLookupHook hook) { Install(std::move(hook)); }
TPatientLookupHook GetPatientLookupHook() {
  return Read<TPatientLookupHook>([](const std::string&, const std::string&, Ref<IPID>&) { return false; });
}

void SetRoutingRecordHook(TRoutingRecordHook hook) { Install(std::move(hook)); }
TRoutingRecordHook GetRoutingRecordHook() {
  return Read<TRoutingRecordHook>([](const Ref<IHL7HD>&) { return Ref<IZDL>(); });
}

}  // namespace qv
