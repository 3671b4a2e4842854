// A small fixed-size pool of reusable items (pooled database connections):
// a counting semaphore limits how many are out at once, and the manager
// hands out free items, recreating those of an old generation. An item that
// finds itself unusable sets its discard flag; it is freed at the next
// acquire, with the other idle items.
//
//   TSemaphoreQueue pool(PooledItemClass<TConnection>(), 5000, 4);
//   TPooledItem* c = pool.Acquire(); ...; pool.Release(c);
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "util/date_time.h"
#include "util/sync_objects.h"

namespace qv {

class ESemaphoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TebSemaphore : public TObject {
 public:
  // Initial and maximum count are the size.
  TebSemaphore(int32_t size, uint32_t timeout);
  // Raises ESemaphoreError when the wait does not succeed in time.
  virtual void Acquire();
  virtual void Release();

 private:
  TMclSemaphore semaphore_;
  uint32_t timeout_;
};

class TPooledItem : public TObject {
 public:
  // The item's index in the pool.
  explicit TPooledItem(int32_t index);
  virtual void SetInUse(bool inUse);
  bool InUse() const { return inUse_; }
  uint32_t Generation = 0;
  // Set by the item itself when it becomes unusable.
  bool Discard = false;
  TDateTime LastUsed() const { return lastUsed_; }

 private:
  bool inUse_ = false;
  TDateTime lastUsed_;
};

// Makes an item for an index (the class reference of an item class).
using TPooledItemClass = std::function<std::unique_ptr<TPooledItem>(int32_t index)>;
template <class T>
TPooledItemClass PooledItemClass() {
  return [](int32_t index) { return std::make_unique<T>(index); };
}

class TFixedPoolMgr : public TObject {
 public:
  // Asserts an item class; with preFill, makes every item at once.
  TFixedPoolMgr(TPooledItemClass itemClass, int32_t maxSize, bool preFill = false);
  ~TFixedPoolMgr() override;
  // Raises EHL7PoolUnableToLockConnectionShuttingDown after shut-down and
  // EHL7PoolOverflow "Pool is at maximum size" when every item is in use.
  TPooledItem* Acquire();
  // Ignored after shut-down.
  void Release(TPooledItem* item);
  int32_t Count();
  uint32_t CurrentGeneration();

 private:
  // Under lock_.
  std::unique_ptr<TPooledItem> NewItem(int32_t index);
  void Purge();

  std::mutex lock_;
  std::vector<std::unique_ptr<TPooledItem>> items_;
  int32_t maxSize_;
  TPooledItemClass itemClass_;
  uint32_t generation_ = 1;
  bool shutDown_ = false;
  bool purgeNeeded_ = false;
};

class TSemaphoreQueue : public TObject {
 public:
  TSemaphoreQueue(TPooledItemClass itemClass, uint32_t timeout, int32_t poolSize);
  ~TSemaphoreQueue() override;
  // Waits for a free place and takes an item. A failure on the way comes
  // back as EHL7PoolOverflow with its message, and the place is given back.
  virtual TPooledItem* Acquire();
  // Gives the item and its place back; ignored after shut-down.
  virtual void Release(TPooledItem* item);
  // Later acquires raise EHL7PoolShutdownError.
  void Shutdown() { shutDown_ = true; }
  TFixedPoolMgr& Manager() { return manager_; }

 private:
  TebSemaphore semaphore_;
  TFixedPoolMgr manager_;
  std::atomic<bool> shutDown_{false};
};

}  // namespace qv
