/*
 * Lends out a bounded number of reusable items. TSemaphoreQueue first takes a place from its
 * semaphore and then asks TFixedPoolMgr for an item; giving back runs in the opposite order. The
 * manager owns the items throughout, so callers hold plain pointers that must go back through
 * Release. A generation counter marks items as stale, and they are rebuilt only when next taken.
 */
#include "framework/fixed_pool_mgr.h"

#include "framework/local_now.h"
#include "platform/sys_exceptions.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

// ---- TebSemaphore ----

TebSemaphore::TebSemaphore(int32_t size, uint32_t timeout) : semaphore_(size, size), timeout_(timeout) {}

void TebSemaphore::Acquire() {
  if (semaphore_.WaitFor(timeout_) != WAIT_OBJECT_0)
    throw ESemaphoreError("The time out was reached while waiting for a semaphore resource.");
}

void TebSemaphore::Release() { semaphore_.Release(1); }

// ---- TPooledItem ----

TPooledItem::TPooledItem(int32_t) : lastUsed_(LocalNow()) {}

void TPooledItem::SetInUse(bool inUse) {
  inUse_ = inUse;
  lastUsed_ = LocalNow();
}

// ---- TFixedPoolMgr ----

TFixedPoolMgr::TFixedPoolMgr(TPooledItemClass itemClass, int32_t maxSize, bool preFill)
    : maxSize_(maxSize), itemClass_(std::move(itemClass)) {
  Assert(static_cast<bool>(itemClass_), "No  type for Pool to create");
  if (preFill) {
    std::lock_guard<std::mutex> g(lock_);
    for (int32_t i = 0; i < maxSize_; ++i) items_.push_back(NewItem(i));
  }
}

TFixedPoolMgr::~TFixedPoolMgr() {
  std::lock_guard<std::mutex> g(lock_);
  shutDown_ = true;
  items_.clear();
}

// Stamps the item with the current generation. If the factory throws while the generation is 1, it
// becomes 2, and each idle item stamped 1 is rebuilt on its next acquire.
std::unique_ptr<TPooledItem> TFixedPoolMgr::NewItem(int32_t index) {
  try {
    std::unique_ptr<TPooledItem> item = itemClass_(index);
    item->Generation = generation_;
    return item;
  } catch (...) {
    // Whatever failed may have spoilt the others: renew each when next taken.
    ++generation_;
    throw;
  }
}

// Runs under lock_. Items in use have borrowers holding pointers to them, so they stay; the raised
// generation makes them stale, and they are renewed after their return.
void TFixedPoolMgr::Purge() {
  purgeNeeded_ = false;
  ++generation_;
  std::erase_if(items_, [](const std::unique_ptr<TPooledItem>& i) { return !i->InUse(); });
}

TPooledItem* TFixedPoolMgr::Acquire() {
  std::unique_lock<std::mutex> g(lock_);
  if (shutDown_) {
    // Unlocked first, so that the exception factory, which is given this pool, does not run under
    // lock_.
    g.unlock();
    ExceptionFactory().RaiseError<EHL7PoolUnableToLockConnectionShuttingDown>(
        this, "Database pool shutting down, cannot lock pool item");
  }
  if (purgeNeeded_) Purge();
  for (size_t i = 0; i < items_.size(); ++i) {
    TPooledItem* item = items_[i].get();
    if (item->InUse() || item->Discard) continue;
    item->SetInUse(true);
    if (item->Generation != generation_) {
      try {
        // The replacement is complete before it displaces the old item, so a throwing factory
        // leaves the slot filled.
        auto fresh = NewItem(static_cast<int32_t>(i));
        fresh->SetInUse(true);
        items_[i] = std::move(fresh);
      } catch (...) {
        // The stale item stays, free, to be renewed by a later acquire.
        item->SetInUse(false);
        throw;
      }
    }
    return items_[i].get();
  }
  if (purgeNeeded_) Purge();
  if (static_cast<int32_t>(items_.size()) >= maxSize_) {
    g.unlock();
    ExceptionFactory().RaiseError<EHL7PoolOverflow>(this, "Pool is at maximum size");
  }
  // Reached when no idle item was left but the pool is below maxSize_, so without preFill the pool
  // grows on demand.
  auto item = NewItem(static_cast<int32_t>(items_.size()));
  item->SetInUse(true);
  items_.push_back(std::move(item));
  return items_.back().get();
}

void TFixedPoolMgr::Release(TPooledItem* item) {
  std::lock_guard<std::mutex> g(lock_);
  if (shutDown_ || !item) return;
  item->SetInUse(false);
  // Only marks the work: the item is freed by the purge in the next Acquire, together with the
  // other idle ones.
  if (item->Discard) purgeNeeded_ = true;
}

int32_t TFixedPoolMgr::Count() {
  std::lock_guard<std::mutex> g(lock_);
  return static_cast<int32_t>(items_.size());
}

uint32_t TFixedPoolMgr::CurrentGeneration() {
  std::lock_guard<std::mutex> g(lock_);
  return generation_;
}

// ---- TSemaphoreQueue ----

TSemaphoreQueue::TSemaphoreQueue(TPooledItemClass itemClass, uint32_t timeout, int32_t poolSize)
    : semaphore_(poolSize, timeout), manager_(std::move(itemClass), poolSize) {}

TSemaphoreQueue::~TSemaphoreQueue() { shutDown_ = true; }

TPooledItem* TSemaphoreQueue::Acquire() {
  if (shutDown_)
    ExceptionFactory().RaiseError<EHL7PoolShutdownError>(this, "Server shutting down! - no new connections available");
  std::string message;
  try {
    // Waiting happens here, outside the manager's lock, so other threads can return items
    // meanwhile.
    semaphore_.Acquire();
    try {
      return manager_.Acquire();
    } catch (...) {
      // The place was taken for an item that never came.
      semaphore_.Release();
      throw;
    }
  } catch (const std::exception& e) {
    message = e.what();
  }
  ExceptionFactory().RaiseError<EHL7PoolOverflow>(this, message);
}

void TSemaphoreQueue::Release(TPooledItem* item) {
  if (shutDown_) return;
  try {
    // The item is freed before its place, so a waiter woken by the semaphore finds it idle. The
    // place is returned even when this call throws.
    manager_.Release(item);
  } catch (...) {
    semaphore_.Release();
    throw;
  }
  semaphore_.Release();
}

}  // namespace qv
