// Synchronisation classes over std::mutex and std::condition_variable: a
// re-entrant critical section, events and semaphores that behave as kernel
// objects (named ones are shared within the process), a wait on up to 64 of
// them at once, a scoped lock handed out as an interface, and a blocking
// linked list and queue.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/interfaced.h"

namespace qv {

class EWaitableException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class ELinkedListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// An object that could not be created or opened; carries the system code.
class EOSError : public std::runtime_error {
 public:
  explicit EOSError(uint32_t code);
  uint32_t ErrorCode;
};

// Wait results and the time-out meaning "no time-out".
constexpr uint32_t INFINITE = 0xFFFFFFFF;
constexpr uint32_t WAIT_OBJECT_0 = 0;
constexpr uint32_t WAIT_ABANDONED_0 = 128;
constexpr uint32_t WAIT_TIMEOUT = 258;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;
constexpr uint32_t MAXIMUM_WAIT_OBJECTS = 64;
// System codes an object creation reports.
constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr uint32_t ERROR_INVALID_HANDLE = 6;
constexpr uint32_t ERROR_ALREADY_EXISTS = 183;

namespace detail {
class TKernelObject;
}
// A kernel object as the waits see it; empty is the invalid handle.
using THandle = std::shared_ptr<detail::TKernelObject>;

// Waits for one (waitAll false) or all of the objects; result as the system
// gives it: the index of the signalled object, WAIT_TIMEOUT or WAIT_FAILED
// (no objects, more than 64, or an invalid one).
uint32_t WaitForHandles(const THandle* handles, uint32_t count, bool waitAll, uint32_t milliseconds);

enum class TWaitResultKind : uint8_t { wrSignalled = 0, wrTimeout = 1, wrAbandoned = 2, wrError = 3 };
TWaitResultKind WaitResultKind(uint32_t result, uint32_t handleCount);
bool IsWaitTimeout(uint32_t result);

class TMclSyncClass : public TObject {};

class TMclWaitableObject : public TMclSyncClass {
 public:
  virtual THandle GetHandle() const = 0;
  virtual uint32_t GetLastError() const = 0;
};

class TMclEvent;

class TMclKernel : public TMclWaitableObject {
 public:
  THandle GetHandle() const override { return handle_; }
  uint32_t GetLastError() const override { return lastError_; }
  uint32_t WaitFor(uint32_t milliseconds);
  // Waits on this object (index 0) and the event (index 1) together.
  uint32_t WaitForWith(TMclEvent& event, bool waitAll, uint32_t milliseconds);

 protected:
  // Stores the object; a last error other than 0 and ERROR_ALREADY_EXISTS
  // raises EOSError.
  void Attach(THandle handle, uint32_t lastError);

  THandle handle_;
  uint32_t lastError_ = ERROR_INVALID_HANDLE;
};

class TMclEvent : public TMclKernel {
 public:
  // A name that another event of the process already has opens that event
  // (GetLastError() then gives ERROR_ALREADY_EXISTS).
  TMclEvent(bool manualReset, bool initialState, const std::string& name = std::string());
  // Opens the event of that name; raises EOSError when there is none.
  static std::unique_ptr<TMclEvent> CreateOpen(const std::string& name);
  bool SetEvent();
  bool ResetEvent();

 private:
  TMclEvent() = default;
};

class TMclSemaphore : public TMclKernel {
 public:
  TMclSemaphore(int32_t initialCount, int32_t maximumCount, const std::string& name = std::string());
  static std::unique_ptr<TMclSemaphore> CreateOpen(const std::string& name);
  // False when the count would pass the maximum or is not positive.
  bool Release(int32_t count = 1, int32_t* previousCount = nullptr);

 private:
  TMclSemaphore() = default;
};

// A mutex held for a moment by many threads (the log's queue, the socket
// pool): a thread that finds it held spins briefly before it sleeps
// (glibc's adaptive mutex), so that threads meeting at it seldom wait in
// the kernel. Not re-entrant.
class TAdaptiveMutex {
 public:
  TAdaptiveMutex();
  ~TAdaptiveMutex();
  TAdaptiveMutex(const TAdaptiveMutex&) = delete;
  TAdaptiveMutex& operator=(const TAdaptiveMutex&) = delete;
  void lock() { pthread_mutex_lock(&mutex_); }
  void unlock() { pthread_mutex_unlock(&mutex_); }

 private:
  pthread_mutex_t mutex_;
};

// Re-entrant for its owning thread.
class TMclCriticalSection : public TMclSyncClass {
 public:
  void Enter() { cs_.lock(); }
  void Leave() { cs_.unlock(); }
  std::recursive_mutex& Native() { return cs_; }

 private:
  std::recursive_mutex cs_;
};

// Held while an interface to it is: the last release leaves the lock.
class TMclAutoLock : public TebInterfacedObject {
 public:
  enum TLockKind : uint8_t { lkCriticalSection = 0, lkMutex = 1, lkSemaphore = 3 };
  explicit TMclAutoLock(std::recursive_mutex& cs);
  // Waits for the object without a time-out; releases it as a mutex, which
  // for an event or a semaphore does nothing, as the system's call fails.
  explicit TMclAutoLock(TMclKernel& object);
  // Waits for the semaphore; releases it by 1.
  explicit TMclAutoLock(TMclSemaphore& semaphore);
  ~TMclAutoLock() override;

 private:
  TLockKind kind_;
  std::recursive_mutex* cs_ = nullptr;
  TMclKernel* object_ = nullptr;
};

Ref<IInterface> AutoLock(std::recursive_mutex& cs);
Ref<IInterface> AutoLock(TMclCriticalSection& cs);

// Up to 64 objects waited for together.
class TMclWaitableCollection : public TObject {
 public:
  virtual void Assign(const TMclWaitableCollection& other);
  // False when 64 objects are already held.
  bool Add(const TMclKernel& object) { return AddHandle(object.GetHandle()); }
  bool AddHandle(THandle handle);
  uint32_t Count() const { return count_; }
  // The raw result; WAIT_FAILED without waiting when no object is held.
  uint32_t WaitFor(bool waitAll, uint32_t milliseconds);
  TWaitResultKind WaitResultKind() const;
  uint32_t SignalledIndex() const;

 private:
  THandle handles_[MAXIMUM_WAIT_OBJECTS];
  uint32_t count_ = 0;
  int64_t lastResult_ = -2;  // no wait yet
};

using TMclData = intptr_t;

// A list that readers wait on: "not empty" is set while it holds data.
// Nodes are recycled, so steady traffic allocates none.
class TMclLinkedList : public TObject {
 public:
  TMclLinkedList();
  ~TMclLinkedList() override;
  bool PutOnTail(TMclData data);
  // Waits up to the time for data (and returns false when the cancel object
  // is signalled first, even with data present).
  bool GetFromHead(TMclData& data, uint32_t milliseconds, TMclKernel* cancel = nullptr);
  // Takes the first node the matcher accepts; never blocks.
  bool RemoveMatching(TMclData value, TMclData& data,
                      const std::function<bool(TMclData value, TMclData data)>& matcher);
  int32_t Count();
  void Clear();
  // Recycled nodes ready for reuse.
  size_t SpareNodes();

 private:
  std::list<TMclData> data_;
  std::list<TMclData> free_;
  TMclCriticalSection lock_;
  TMclEvent notEmpty_{true, false};
};

class TMclQueue : public TObject {
 public:
  bool Put(TMclData item) { return list_.PutOnTail(item); }
  bool Get(TMclData& item, uint32_t milliseconds, TMclKernel* cancel = nullptr) {
    return list_.GetFromHead(item, milliseconds, cancel);
  }
  int32_t Count() { return list_.Count(); }

 private:
  TMclLinkedList list_;
};

}  // namespace qv
