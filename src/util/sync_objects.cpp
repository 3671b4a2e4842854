/*
 * Provides events and semaphores in the style of Windows kernel objects within one process, and
 * builds a scoped lock, a wait collection and a blocking list on them. The wrapper classes hold
 * shared handles to state guarded by the single mutex from KernelLock. Setting an event or
 * releasing a semaphore changes that state and wakes the registered waiters, and WaitForHandles
 * then rechecks and takes the objects under the same mutex. That mutex is not recursive, so code
 * holding it must not call a method that locks it again. The list has its own lock, which is taken
 * before KernelLock and is not held while a reader sleeps.
 */
#include "util/sync_objects.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <vector>

#include "util/exceptions.h"

namespace qv {

namespace detail {

// One lock over the state of every kernel object, so that a wait on several
// objects sees and takes them at one instant.
std::mutex& KernelLock() {
  static std::mutex* lock = new std::mutex;  // outlives every static object
  return *lock;
}

// One per WaitForHandles call, on that call's stack, and registered with each object it waits for.
// A single condition variable can thus be woken by whichever object changes first.
struct TWaiter {
  std::condition_variable cv;
};

class TKernelObject {
 public:
  virtual ~TKernelObject() = default;
  // Both under KernelLock.
  virtual bool IsSignalled() const = 0;
  virtual void Acquire() = 0;  // a wait on it was satisfied
  virtual bool ReleaseMutex() { return false; }
  // Call with KernelLock held: it guards the waiter list and keeps each stack-based TWaiter alive
  // during the loop. Waking only prompts a recheck; it hands nothing over.
  void Notify() {
    for (TWaiter* w : waiters) w->cv.notify_all();
  }

  std::string name;
  std::vector<TWaiter*> waiters;
};

// A manual event stays signalled after a wait and lets further waiters through until it is reset.
// Otherwise Acquire switches it off, so one signal satisfies one wait.
class TEventObject : public TKernelObject {
 public:
  TEventObject(bool manual, bool state) : manual(manual), signalled(state) {}
  bool IsSignalled() const override { return signalled; }
  void Acquire() override {
    if (!manual) signalled = false;
  }
  bool manual;
  bool signalled;
};

// Signalled while count is above 0, and each satisfied wait takes one unit. Release keeps count
// from rising above maximum.
class TSemaphoreObject : public TKernelObject {
 public:
  TSemaphoreObject(int32_t count, int32_t maximum) : count(count), maximum(maximum) {}
  bool IsSignalled() const override { return count > 0; }
  void Acquire() override { --count; }
  int32_t count;
  int32_t maximum;
};

namespace {
// Named objects of the process, by their exact name.
std::map<std::string, std::weak_ptr<TKernelObject>>& Names() {
  // Never freed, like the lock, so a static object can still use names while the program shuts
  // down. The weak pointers do not keep a named object alive.
  static auto* names = new std::map<std::string, std::weak_ptr<TKernelObject>>;
  return *names;
}
}  // namespace

// The object of that name when one exists, else a new one from make.
// lastError: 0 created, ERROR_ALREADY_EXISTS opened, ERROR_INVALID_HANDLE when
// the name belongs to an object of another kind.
template <class T, class Make>
THandle CreateNamed(const std::string& name, Make make, uint32_t& lastError) {
  // Unnamed objects are not entered in the map, so each call makes a separate one and needs no
  // lock.
  if (name.empty()) {
    lastError = 0;
    return make();
  }
  std::lock_guard<std::mutex> g(KernelLock());
  // Names of objects that died are free again.
  std::erase_if(Names(), [](const auto& entry) { return entry.second.expired(); });
  auto& slot = Names()[name];
  // The last handle can be dropped without KernelLock, so an entry may expire even after the sweep
  // above. lock() settles it in one step: either a handle that keeps the object alive, or null and
  // a new object is made.
  if (THandle existing = slot.lock()) {
    lastError = dynamic_cast<T*>(existing.get()) ? ERROR_ALREADY_EXISTS : ERROR_INVALID_HANDLE;
    // An opened object keeps its own state and make is not run: asking for a semaphore of maximum
    // 5 under a name already held by one of maximum 2 gives the latter.
    return lastError == ERROR_ALREADY_EXISTS ? existing : THandle();
  }
  // make runs under KernelLock here, so it must not lock it itself.
  THandle created = make();
  created->name = name;
  slot = created;
  lastError = 0;
  return created;
}

template <class T>
THandle OpenNamed(const std::string& name, uint32_t& lastError) {
  std::lock_guard<std::mutex> g(KernelLock());
  auto it = Names().find(name);
  THandle existing = it == Names().end() ? THandle() : it->second.lock();
  if (!existing) {
    lastError = ERROR_FILE_NOT_FOUND;
    return {};
  }
  if (!dynamic_cast<T*>(existing.get())) {
    lastError = ERROR_INVALID_HANDLE;
    return {};
  }
  lastError = 0;
  return existing;
}

}  // namespace detail

using detail::KernelLock;
using detail::TEventObject;
using detail::TSemaphoreObject;

namespace {
std::string OSErrorText(uint32_t code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERROR_INVALID_HANDLE: return "The handle is invalid.";
    default: return "Unknown error.";
  }
}
}  // namespace

// The adaptive kind of glibc spins briefly before it sleeps, which suits short critical sections.
// It is not recursive. The attribute object may be destroyed at once because the mutex does not
// depend on it after initialisation.
TAdaptiveMutex::TAdaptiveMutex() {
  pthread_mutexattr_t kind;
  pthread_mutexattr_init(&kind);
  pthread_mutexattr_settype(&kind, PTHREAD_MUTEX_ADAPTIVE_NP);
  pthread_mutex_init(&mutex_, &kind);
  pthread_mutexattr_destroy(&kind);
}

TAdaptiveMutex::~TAdaptiveMutex() { pthread_mutex_destroy(&mutex_); }

// Code 87, for example, gives "System Error.  Code: 87.", a line break and "Unknown error.", as
// only two codes have a text of their own.
EOSError::EOSError(uint32_t code)
    : std::runtime_error("System Error.  Code: " + std::to_string(code) + ".\r\n" + OSErrorText(code)),
      ErrorCode(code) {}

uint32_t WaitForHandles(const THandle* handles, uint32_t count, bool waitAll, uint32_t milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS) return WAIT_FAILED;
  for (uint32_t i = 0; i < count; ++i)
    if (!handles[i]) return WAIT_FAILED;
  using Clock = std::chrono::steady_clock;
  // A fixed end point keeps wake-ups that do not satisfy the wait from extending it.
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> lk(KernelLock());
  detail::TWaiter self;
  // Registration and the first check happen under one hold of the lock, so no signal can slip in
  // between them unnoticed.
  for (uint32_t i = 0; i < count; ++i) handles[i]->waiters.push_back(&self);
  uint32_t result = WAIT_TIMEOUT;
  for (;;) {
    if (waitAll) {
      bool all = true;
      for (uint32_t i = 0; i < count && all; ++i) all = handles[i]->IsSignalled();
      if (all) {
        // Nothing is taken until all objects are signalled at once, so a wait that times out
        // leaves every one as it was.
        for (uint32_t i = 0; i < count; ++i) handles[i]->Acquire();
        result = WAIT_OBJECT_0;
        break;
      }
    } else {
      uint32_t i = 0;
      while (i < count && !handles[i]->IsSignalled()) ++i;
      // The lowest signalled index wins and only that object is taken. If 1 and 2 are both
      // signalled, the result is WAIT_OBJECT_0 + 1 and object 2 keeps its signal.
      if (i < count) {
        handles[i]->Acquire();
        result = WAIT_OBJECT_0 + i;
        break;
      }
    }
    if (milliseconds == 0) break;
    if (milliseconds == INFINITE) {
      // Sleeping releases KernelLock, and waking takes it back before the loop tests the objects
      // again. A signal that was reset or taken in the meantime is therefore not seen.
      self.cv.wait(lk);
    } else if (self.cv.wait_until(lk, deadline) == std::cv_status::timeout && Clock::now() >= deadline) {
      // One last look: a signal may have come with the time-out.
      milliseconds = 0;
    }
  }
  // Every way out of the loop comes through here, since self is about to die and no object may
  // keep its address. std::erase also removes repeated entries if a handle was passed twice.
  for (uint32_t i = 0; i < count; ++i) std::erase(handles[i]->waiters, &self);
  return result;
}

TWaitResultKind WaitResultKind(uint32_t result, uint32_t handleCount) {
  if (result < handleCount) return TWaitResultKind::wrSignalled;
  if (result == WAIT_TIMEOUT) return TWaitResultKind::wrTimeout;
  if (result == WAIT_FAILED) return TWaitResultKind::wrError;
  if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + handleCount) return TWaitResultKind::wrAbandoned;
  return TWaitResultKind::wrError;
}

bool IsWaitTimeout(uint32_t result) { return result == WAIT_TIMEOUT; }

// ---- kernel objects

void TMclKernel::Attach(THandle handle, uint32_t lastError) {
  handle_ = std::move(handle);
  lastError_ = lastError;
  // ERROR_ALREADY_EXISTS is not a failure: the handle is usable, and lastError_ records that an
  // existing object was opened.
  if (lastError_ != 0 && lastError_ != ERROR_ALREADY_EXISTS) throw EOSError(lastError_);
}

uint32_t TMclKernel::WaitFor(uint32_t milliseconds) { return WaitForHandles(&handle_, 1, false, milliseconds); }

uint32_t TMclKernel::WaitForWith(TMclEvent& event, bool waitAll, uint32_t milliseconds) {
  // The copies keep both objects alive for the whole wait. Their order fixes the result: index 0
  // is this object and index 1 the event.
  THandle both[2] = {handle_, event.GetHandle()};
  return WaitForHandles(both, 2, waitAll, milliseconds);
}

TMclEvent::TMclEvent(bool manualReset, bool initialState, const std::string& name) {
  uint32_t error = 0;
  THandle h = detail::CreateNamed<TEventObject>(
      name, [&] { return std::make_shared<TEventObject>(manualReset, initialState); }, error);
  Attach(std::move(h), error);
}

std::unique_ptr<TMclEvent> TMclEvent::CreateOpen(const std::string& name) {
  std::unique_ptr<TMclEvent> e(new TMclEvent());
  uint32_t error = 0;
  THandle h = detail::OpenNamed<TEventObject>(name, error);
  e->Attach(std::move(h), error);
  return e;
}

bool TMclEvent::SetEvent() {
  Assert(handle_ != nullptr, "Invalid event handle");
  std::lock_guard<std::mutex> g(KernelLock());
  static_cast<TEventObject&>(*handle_).signalled = true;
  // All waiters wake even for an event that resets itself; the first to regain KernelLock takes
  // the signal and the others go back to sleep.
  handle_->Notify();
  return true;
}

bool TMclEvent::ResetEvent() {
  Assert(handle_ != nullptr, "Invalid event handle");
  std::lock_guard<std::mutex> g(KernelLock());
  // No waiter is notified, because switching an event off cannot satisfy a wait.
  static_cast<TEventObject&>(*handle_).signalled = false;
  return true;
}

TMclSemaphore::TMclSemaphore(int32_t initialCount, int32_t maximumCount, const std::string& name) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) throw EOSError(87);
  uint32_t error = 0;
  THandle h = detail::CreateNamed<TSemaphoreObject>(
      name, [&] { return std::make_shared<TSemaphoreObject>(initialCount, maximumCount); }, error);
  Attach(std::move(h), error);
}

std::unique_ptr<TMclSemaphore> TMclSemaphore::CreateOpen(const std::string& name) {
  std::unique_ptr<TMclSemaphore> s(new TMclSemaphore());
  uint32_t error = 0;
  THandle h = detail::OpenNamed<TSemaphoreObject>(name, error);
  s->Attach(std::move(h), error);
  return s;
}

bool TMclSemaphore::Release(int32_t count, int32_t* previousCount) {
  Assert(handle_ != nullptr, "Invalid semaphore handle");
  std::lock_guard<std::mutex> g(KernelLock());
  auto& s = static_cast<TSemaphoreObject&>(*handle_);
  // Subtracting avoids the overflow that s.count + count could cause. With maximum 5 and count 3,
  // releasing 3 fails because 3 > 2, and the count stays 3.
  if (count <= 0 || count > s.maximum - s.count) return false;
  if (previousCount) *previousCount = s.count;
  s.count += count;
  s.Notify();
  return true;
}

// ---- auto lock

TMclAutoLock::TMclAutoLock(std::recursive_mutex& cs) : kind_(lkCriticalSection), cs_(&cs) { cs.lock(); }

TMclAutoLock::TMclAutoLock(TMclKernel& object) : kind_(lkMutex), object_(&object) { object.WaitFor(INFINITE); }

TMclAutoLock::TMclAutoLock(TMclSemaphore& semaphore) : kind_(lkSemaphore), object_(&semaphore) {
  semaphore.WaitFor(INFINITE);
}

TMclAutoLock::~TMclAutoLock() {
  switch (kind_) {
    case lkCriticalSection: cs_->unlock(); break;
    case lkMutex: {
      // ReleaseMutex needs KernelLock held by its caller. The semaphore case must not lock here,
      // because Release locks it itself and would deadlock.
      std::lock_guard<std::mutex> g(KernelLock());
      if (THandle h = object_->GetHandle()) h->ReleaseMutex();
      break;
    }
    case lkSemaphore: static_cast<TMclSemaphore*>(object_)->Release(1); break;
  }
}

Ref<IInterface> AutoLock(std::recursive_mutex& cs) { return Ref<IInterface>(new TMclAutoLock(cs)); }
Ref<IInterface> AutoLock(TMclCriticalSection& cs) { return AutoLock(cs.Native()); }

// ---- wait collection

void TMclWaitableCollection::Assign(const TMclWaitableCollection& other) {
  count_ = other.count_;
  // Slots past the new count are emptied so that handles from the earlier content are let go.
  for (uint32_t i = 0; i < MAXIMUM_WAIT_OBJECTS; ++i) handles_[i] = i < count_ ? other.handles_[i] : THandle();
}

bool TMclWaitableCollection::AddHandle(THandle handle) {
  if (count_ >= MAXIMUM_WAIT_OBJECTS) return false;
  handles_[count_++] = std::move(handle);
  return true;
}

uint32_t TMclWaitableCollection::WaitFor(bool waitAll, uint32_t milliseconds) {
  uint32_t r = count_ == 0 ? WAIT_FAILED : WaitForHandles(handles_, count_, waitAll, milliseconds);
  lastResult_ = r;
  return r;
}

TWaitResultKind TMclWaitableCollection::WaitResultKind() const {
  // The value -2 marks a collection that has not waited yet. Unlike the free function of the same
  // name, this method throws on a result it cannot classify.
  if (count_ == 0 || lastResult_ == -2)
    throw EWaitableException("Invalid Call to WaitResult - no waits have occurred");
  auto r = static_cast<uint32_t>(lastResult_);
  if (r < count_) return TWaitResultKind::wrSignalled;
  if (r == WAIT_TIMEOUT) return TWaitResultKind::wrTimeout;
  if (r == WAIT_FAILED) return TWaitResultKind::wrError;
  if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + count_) return TWaitResultKind::wrAbandoned;
  throw EWaitableException("Invalid Call to Collection WaitResult - no waits have occurred");
}

uint32_t TMclWaitableCollection::SignalledIndex() const {
  Assert(WaitResultKind() == TWaitResultKind::wrSignalled, "No object was signalled");
  // WAIT_OBJECT_0 is 0, so the result is itself the index. After a successful wait for all objects
  // it is 0.
  return static_cast<uint32_t>(lastResult_);
}

// ---- linked list and queue

namespace {
using Clock = std::chrono::steady_clock;

// What is left of a wait begun with the deadline.
uint32_t Remaining(uint32_t milliseconds, Clock::time_point deadline) {
  // INFINITE must pass through unchanged, or the wait would become a finite one. Otherwise part
  // milliseconds are cut off: 100 ms with 30.2 ms gone leaves 69.
  if (milliseconds == INFINITE) return INFINITE;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<uint32_t>(left) : 0;
}
}  // namespace

TMclLinkedList::TMclLinkedList() = default;

TMclLinkedList::~TMclLinkedList() { Clear(); }

bool TMclLinkedList::PutOnTail(TMclData data) {
  try {
    std::lock_guard<std::recursive_mutex> lock(lock_.Native());
    // A spare node is moved over without allocating; only an empty spare list needs new memory. If
    // that allocation throws, the caller gets false.
    if (free_.empty()) {
      data_.push_back(data);
    } else {
      data_.splice(data_.end(), free_, free_.begin());
      data_.back() = data;
    }
    notEmpty_.SetEvent();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TMclLinkedList::GetFromHead(TMclData& data, uint32_t milliseconds, TMclKernel* cancel) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    uint32_t left = Remaining(milliseconds, deadline);
    // Index 1 is notEmpty_, so a cancel, a time-out and a failed wait all return false and leave
    // data untouched.
    if (cancel) {
      // Cancel first: when both are signalled the cancel wins.
      if (cancel->WaitForWith(notEmpty_, false, left) != WAIT_OBJECT_0 + 1) return false;
    } else if (notEmpty_.WaitFor(left) != WAIT_OBJECT_0) {
      return false;
    }
    std::lock_guard<std::recursive_mutex> lock(lock_.Native());
    if (!data_.empty()) {
      data = data_.front();
      data_.front() = 0;
      free_.splice(free_.end(), data_, data_.begin());
      // Resetting under lock_ matters: PutOnTail sets the event under the same lock, so the signal
      // for a new item cannot be wiped out here.
      if (data_.empty()) notEmpty_.ResetEvent();
      return true;
    }
    // Another reader was first: wait again for the next item.
    notEmpty_.ResetEvent();
  }
}

bool TMclLinkedList::RemoveMatching(TMclData value, TMclData& data,
                                    const std::function<bool(TMclData value, TMclData data)>& matcher) {
  // A zero time-out only tests the event, so this method does not wait for items to arrive.
  if (notEmpty_.WaitFor(0) != WAIT_OBJECT_0) return false;
  std::lock_guard<std::recursive_mutex> lock(lock_.Native());
  for (auto it = data_.begin(); it != data_.end(); ++it) {
    // matcher runs with the list locked and must not change the list, as the loop still holds an
    // iterator into it. The first match from the head is taken.
    if (matcher(value, *it)) {
      data = *it;
      *it = 0;
      free_.splice(free_.end(), data_, it);
      if (data_.empty()) notEmpty_.ResetEvent();
      return true;
    }
  }
  return false;
}

int32_t TMclLinkedList::Count() {
  std::lock_guard<std::recursive_mutex> lock(lock_.Native());
  return static_cast<int32_t>(data_.size());
}

void TMclLinkedList::Clear() {
  std::lock_guard<std::recursive_mutex> lock(lock_.Native());
  data_.clear();
  // The spare nodes are freed too, so the next PutOnTail allocates again.
  free_.clear();
  notEmpty_.ResetEvent();
}

size_t TMclLinkedList::SpareNodes() {
  std::lock_guard<std::recursive_mutex> lock(lock_.Native());
  return free_.size();
}

}  // namespace qv
