/*
 * Answers whether a provider can be routed to from stored states, asking the staff cache for an
 * identifier that has none once the list is ready. A pool job loads the staff records of a whole
 * list beforehand and then posts a callback to the GUI thread. A stored change calls the one
 * listener, unless an update is open.
 */
#include "editing/ui/online_cache.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "framework/thread_pool.h"
#include "framework/thread_report.h"
#include "hl7/staff_cache.h"

namespace qv {

void TOnLineCache::SetStatus(const std::string& ID, uint8_t State) {
  states_[ID] = State;
  Notify();
}

void TOnLineCache::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored; the outermost one notifies even when no state
  // was set.
  if (updates_ > 0 && --updates_ == 0) Notify();
}

uint8_t TOnLineCache::GetStatus(const std::string& ID) {
  if (auto it = states_.find(ID); it != states_.end()) return it->second;
  if (!ready_) return 2;
  const int state = GetSTFCache()->GetRoutableStatus(ID);
  // Anything but 0 or 1 is stored as 2, so a failed look-up is not repeated until SetStatus
  // replaces it.
  const uint8_t stored = state == 0 || state == 1 ? static_cast<uint8_t>(state) : uint8_t(2);
  SetStatus(ID, stored);
  return stored;
}

void TOnLineCache::Notify() {
  if (updates_ == 0 && onChange_) onChange_(*this);
}

TCheckProviderList::TCheckProviderList(std::vector<std::string> IDs, const TOnlineCheckDone& Done)
    : ids_(std::move(IDs)), done_(Done) {}

void TCheckProviderList::Execute(TMclThread*) {
  try {
    GetSTFCache()->CacheProviders(ids_);
  } catch (const std::exception& e) {
    ThreadLogException(e);
  }
  // The answer goes to the GUI thread as a queued call; the list may be
  // gone by the time it runs.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app,
        [done = done_] {
          if (TOnlineCheckDone call = done.lock()) (*call)();
        },
        Qt::QueuedConnection);
}

bool StartOnlineCheck(const std::vector<std::string>& IDs, const TOnlineCheckDone& Done) {
  return QueueThreadPoolJob(MakeRef<TCheckProviderList>(IDs, Done));
}

}  // namespace qv
