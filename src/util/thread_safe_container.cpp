/*
 * Holds untyped item pointers in queues, a heap and a linked list that threads share, with
 * wrappers for plain pointers, objects and counted interfaces. A container pairs a storage with
 * one re-entrant Lock, a NotEmpty event and an item count; the storage's settings decide how items
 * are freed, copied and compared. Writers change the storage under Lock and then call Inserted,
 * which wakes readers sleeping in WaitingRead; whatever takes a single item out calls Removed. A
 * list iterator keeps Lock from its construction until it is detached, so other threads wait for
 * it. The factory at the end joins storage settings to the matching wrapper.
 */
#include "util/thread_safe_container.h"

#include <algorithm>
#include <chrono>

#include "util/exceptions.h"

namespace qv {

using TGuard = std::lock_guard<std::recursive_mutex>;

// ---- storage

void TContainerStorage::DisposeItem(void* item) const {
  // A container that does not own its data leaves the item to the caller. Interface containers are
  // therefore made as owners by the factory, or the count taken on insertion would never be given
  // back.
  if (!IsDataOwner || !item) return;
  switch (DataKind) {
    case dkPointer:
      // An owned pointer without a DisposeProc is just dropped; the factory refuses that
      // combination for plain pointers.
      if (DisposeProc) DisposeProc(item);
      break;
    // The pointer must have been stored as a TObject*, since it comes back from void* without any
    // adjustment. Storing a derived pointer directly could give another address under multiple
    // inheritance. The same holds for IInterface* below.
    case dkObject: delete static_cast<TObject*>(item); break;
    case dkInterface: static_cast<IInterface*>(item)->_Release(); break;
    default: throw std::runtime_error("Unknown Data type");
  }
}

// Takes over the rules for handling items, not the items themselves.
void TContainerStorage::CopySettings(const TContainerStorage& kind) {
  IsDataOwner = kind.IsDataOwner;
  DataKind = kind.DataKind;
  DisposeProc = kind.DisposeProc;
  DuplicateProc = kind.DuplicateProc;
  Compare = kind.Compare;
  Sorted = kind.Sorted;
}

// Gives the pointer a second container may hold. Without ownership both share it; an interface is
// shared too but counted once more, so each side can release it; an owned pointer or object needs
// a real copy from DuplicateProc, because two owners of one address would free it twice.
void* TContainerStorage::DuplicateItem(void* item) const {
  if (!IsDataOwner || !item) return item;
  if (DataKind == dkInterface) {
    static_cast<IInterface*>(item)->_AddRef();
    return item;
  }
  if (DataKind != dkPointer && DataKind != dkObject) throw std::runtime_error("Unknown Data type");
  if (!DuplicateProc) throw EQueueError("No duplicate routine assigned");
  return DuplicateProc(item);
}

// Reduces the routine's result to its sign, so a routine may return a plain difference: 7 becomes
// 1 and -3 becomes -1.
int TContainerStorage::CompareItems(void* a, void* b) const {
  if (!Compare) throw ELinkedListError("No compare routine assigned");
  int c = Compare(a, b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// ---- the shared container

TThreadSafeContainer::~TThreadSafeContainer() = default;

TContainerStorage* TThreadSafeContainer::GetContainer() {
  Assert(Container != nullptr, "Container has no storage");
  return Container;
}

// Storage, count and event change under one lock, so a reader that wakes up cannot see a cleared
// container still marked as holding data once it has the lock.
void TThreadSafeContainer::Clear() {
  TGuard g(Lock.Native());
  StorageClear();
  count_.store(0, std::memory_order_relaxed);
  NotEmpty.ResetEvent();
}

// The answer holds only for the moment the lock is held; another thread may insert or remove
// before the caller acts on it.
bool TThreadSafeContainer::IsEmpty() {
  TGuard g(Lock.Native());
  return StorageEmpty();
}

// Call with Lock held and the item already stored: a reader woken by the event looks into the
// storage next. The count can use relaxed order because the lock, not the count, orders access to
// the items.
void TThreadSafeContainer::Inserted() {
  count_.fetch_add(1, std::memory_order_relaxed);
  NotEmpty.SetEvent();
}

// Call with Lock held and after the item has left the storage, as the emptiness test decides
// whether the event is reset. Called earlier, the last removal would leave NotEmpty set.
void TThreadSafeContainer::Removed() {
  count_.fetch_sub(1, std::memory_order_relaxed);
  if (StorageEmpty()) NotEmpty.ResetEvent();
}

// Takes the count that the container will own. The caller's Ref already holds one, so a counted
// object reports at least 2 here; 1 or less means that the object does not really count, and
// storing it would leave its lifetime to chance. The count is undone before throwing. The item
// must not be null.
void* TThreadSafeContainer::TakeReference(const Ref<IInterface>& item) {
  IInterface* p = item.get();
  if (p->_AddRef() <= 1) {
    p->_Release();
    throw EAssertionFailed("Queue item has no refcount");
  }
  return p;
}

// Common path of the examining and popping calls. It sleeps without Lock, since producers need
// Lock to insert, then locks and looks again. For the same reason a thread that holds an attached
// iterator of this list should not wait here: no other thread could add the item. On false, item
// is left as it was.
bool TThreadSafeContainer::WaitingRead(void*& item, uint32_t timeout, TMclKernel* abort, bool remove,
                                       bool countInterface) {
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so lost races do not lengthen the wait: with a timeout of 500, a
  // consumer beaten to the item after 200 ms waits about 300 ms more.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
  for (;;) {
    uint32_t left = timeout;
    if (timeout != INFINITE) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // Past the deadline the wait becomes a poll with 0, which still succeeds if data is present;
      // a negative value cast to unsigned would turn into a very long wait.
      left = ms > 0 ? static_cast<uint32_t>(ms) : 0;
    }
    if (abort) {
      // The abort object first: when both are signalled the call fails.
      if (abort->WaitForWith(NotEmpty, false, left) != WAIT_OBJECT_0 + 1) return false;
    } else if (NotEmpty.WaitFor(left) != WAIT_OBJECT_0) {
      return false;
    }
    TGuard g(Lock.Native());
    // The event was seen before the lock was taken, so the storage may have been emptied in
    // between. StorageRemoveHead and StorageHead rely on this test, as they do not check for an
    // empty container themselves.
    if (StorageEmpty()) {
      // Another consumer took the item: wait for the next one.
      NotEmpty.ResetEvent();
      continue;
    }
    if (remove) {
      // The item is handed over without being disposed: whatever ownership or interface count the
      // container had now belongs to the caller.
      item = StorageRemoveHead();
      Removed();
    } else {
      item = StorageHead();
      // Counted under the lock, so a consumer popping it meanwhile cannot
      // free it first.
      if (countInterface) static_cast<IInterface*>(item)->_AddRef();
    }
    return true;
  }
}

// ---- queues

TThreadSafeQueue::TThreadSafeQueue(bool dataOwner, uint8_t dataKind, TDisposeProc dispose)
    : TThreadSafeContainer(storage_) {
  // The base is given storage_ before that member is constructed, so the settings can only be
  // filled in here, in the body.
  storage_.IsDataOwner = dataOwner;
  storage_.DataKind = dataKind;
  storage_.DisposeProc = dispose;
}

TThreadSafeQueue::TThreadSafeQueue(const TContainerStorage& kind, const std::deque<void*>& items)
    : TThreadSafeContainer(storage_) {
  // Settings come first, because DuplicateItem reads them to decide whether an item is shared,
  // counted or copied.
  storage_.CopySettings(kind);
  CopyItems(items, Queue);
}

// The items must be disposed here: once this destructor is done, Queue is gone and the base
// destructor can no longer reach this class's StorageClear.
TThreadSafeQueue::~TThreadSafeQueue() {
  TGuard g(Lock.Native());
  StorageClear();
}

// Needs a non-empty queue and the lock; front() on an empty deque is undefined.
void* TThreadSafeQueue::StorageRemoveHead() {
  void* p = Queue.front();
  Queue.pop_front();
  return p;
}

void TThreadSafeQueue::StorageClear() { DisposeAll(Queue); }

// Shows the head without removing it, so the item still belongs to the queue and the caller must
// not free it.
bool TThreadSafeQueue::Examine(void*& item, uint32_t timeout, TMclKernel* abort) {
  return WaitingRead(item, timeout, abort, false);
}

bool TThreadSafeQueue::Pop(void*& item, uint32_t timeout, TMclKernel* abort) {
  return WaitingRead(item, timeout, abort, true);
}

bool TThreadSafeQueue::Append(void* item) {
  TGuard g(Lock.Native());
  Queue.push_back(item);
  Inserted();
  return true;
}

// Puts the item at the head, so it is the next one popped, ahead of those appended earlier.
void TThreadSafeQueue::Push(void* item) {
  TGuard g(Lock.Native());
  Queue.push_front(item);
  Inserted();
}

// The count for the caller is added inside WaitingRead, under the lock, and Adopt takes over
// exactly that one. Item is emptied first, so it holds nothing when the call returns false.
bool TThreadSafeQueue::ExamineIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) {
  item.reset();
  void* p = nullptr;
  if (!WaitingRead(p, timeout, abort, false, true)) return false;
  item = Ref<IInterface>::Adopt(static_cast<IInterface*>(p));
  return true;
}

// No count is added: the one the queue held since insertion moves to the caller's Ref.
bool TThreadSafeQueue::PopIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) {
  item.reset();
  void* p = nullptr;
  if (!Pop(p, timeout, abort)) return false;
  item = Ref<IInterface>::Adopt(static_cast<IInterface*>(p));
  return true;
}

bool TThreadSafeQueue::AppendIntf(const Ref<IInterface>& item) {
  return InsertCounted(item, [this](void* p) { return Append(p); });
}

void TThreadSafeQueue::PushIntf(const Ref<IInterface>& item) {
  // Push returns nothing, so the lambda reports success itself.
  InsertCounted(item, [this](void* p) {
    Push(p);
    return true;
  });
}

// No compare routine is set here, and Append throws as long as the storage has none.
TThreadSafePriorityQueue::TThreadSafePriorityQueue(bool dataOwner, TDisposeProc dispose)
    : TThreadSafeContainer(storage_) {
  storage_.IsDataOwner = dataOwner;
  storage_.DisposeProc = dispose;
}

TThreadSafePriorityQueue::TThreadSafePriorityQueue(const TContainerStorage& kind, const std::vector<void*>& heap)
    : TThreadSafeContainer(storage_) {
  storage_.CopySettings(kind);
  CopyItems(heap, Queue);
}

TThreadSafePriorityQueue::~TThreadSafePriorityQueue() {
  TGuard g(Lock.Native());
  StorageClear();
}

void* TThreadSafePriorityQueue::StorageRemoveHead() {
  // pop_heap moves the top item to the back and restores the heap among the rest, so the item can
  // then be cut off the end. It must use the same ordering as push_heap in Append, or the heap
  // order is lost.
  std::pop_heap(Queue.begin(), Queue.end(), [this](void* a, void* b) { return After(a, b); });
  void* p = Queue.back();
  Queue.pop_back();
  return p;
}

void TThreadSafePriorityQueue::StorageClear() { DisposeAll(Queue); }

bool TThreadSafePriorityQueue::Examine(void*& item, uint32_t timeout, TMclKernel* abort) {
  return WaitingRead(item, timeout, abort, false);
}

bool TThreadSafePriorityQueue::Pop(void*& item, uint32_t timeout, TMclKernel* abort) {
  return WaitingRead(item, timeout, abort, true);
}

bool TThreadSafePriorityQueue::Append(void* item) {
  TGuard g(Lock.Native());
  // The test runs before push_back because push_heap makes no comparison for a first item, and a
  // throw after push_back would leave the refused item in the queue.
  storage_.CompareItems(item, item);  // refuses a heap without a compare routine
  Queue.push_back(item);
  std::push_heap(Queue.begin(), Queue.end(), [this](void* a, void* b) { return After(a, b); });
  Inserted();
  return true;
}

// ---- linked list

TThreadSafeLinkedList::TThreadSafeLinkedList(bool dataOwner, uint8_t dataKind, TDisposeProc dispose,
                                             TCompareFunc compare, bool sorted)
    : TThreadSafeContainer(storage_) {
  storage_.IsDataOwner = dataOwner;
  storage_.DataKind = dataKind;
  storage_.DisposeProc = dispose;
  storage_.Compare = std::move(compare);
  storage_.Sorted = sorted;
}

TThreadSafeLinkedList::TThreadSafeLinkedList(const TContainerStorage& kind, const std::list<void*>& items)
    : TThreadSafeContainer(storage_) {
  storage_.CopySettings(kind);
  CopyItems(items, List);
}

TThreadSafeLinkedList::~TThreadSafeLinkedList() {
  TGuard g(Lock.Native());
  StorageClear();
}

void* TThreadSafeLinkedList::StorageRemoveHead() {
  void* p = List.front();
  List.pop_front();
  return p;
}

void TThreadSafeLinkedList::StorageClear() { DisposeAll(List); }

bool TThreadSafeLinkedList::DoAppend(void* item) {
  TGuard g(Lock.Native());
  InsertAt(List.end(), item);
  return true;
}

bool TThreadSafeLinkedList::DoInsertFirst(void* item) {
  TGuard g(Lock.Native());
  InsertAt(List.begin(), item);
  return true;
}

// Inserts in front of the given node; end() appends. The caller holds Lock, through a guard or an
// attached iterator. The sorted test sits here so that appending, inserting first and both
// iterator insertions are all refused on a sorted list.
void TThreadSafeLinkedList::InsertAt(TNode before, void* item) {
  if (storage_.Sorted) throw ELinkedListError("Cannot insert at a position of a sorted list");
  List.insert(before, item);
  Inserted();
}

// Walks to the first item not less than the new one and inserts before the place found. Adding 2
// to 1, 2, 2, 3 steps over both equal items and lands before 3. In 1, 2, 2 the walk stops on the
// last item, so the new one lands between the two equal ones.
void TThreadSafeLinkedList::DoInsertSorted(void* item) {
  TGuard g(Lock.Native());
  if (!storage_.Sorted) throw ELinkedListError("List is not sorted");
  auto it = List.begin();
  while (it != List.end() && storage_.CompareItems(*it, item) < 0) ++it;
  if (it != List.end() && storage_.CompareItems(*it, item) == 0) {
    // After the equal ones, but never past the last item of the list.
    while (std::next(it) != List.end() && storage_.CompareItems(*it, item) == 0) ++it;
  }
  List.insert(it, item);
  Inserted();
}

// Takes out the first match and passes it to the caller undisposed, together with the list's
// ownership or count.
bool TThreadSafeLinkedList::DoRemove(void* item, void*& found) {
  // A poll that never sleeps: an empty list is answered without taking Lock.
  if (NotEmpty.WaitFor(0) != WAIT_OBJECT_0) return false;
  TGuard g(Lock.Native());
  for (auto it = List.begin(); it != List.end(); ++it) {
    // Without a compare routine only the very same pointer matches; with one, a different object
    // that compares equal is found, which is why the stored pointer is returned separately.
    bool equal = storage_.Compare ? storage_.CompareItems(*it, item) == 0 : *it == item;
    if (equal) {
      found = *it;
      List.erase(it);
      Removed();
      return true;
    }
  }
  return false;
}

// The pointer is read before its node goes, and the item is disposed last, when list, count and
// event already agree. The caller must hold Lock.
TThreadSafeLinkedList::TNode TThreadSafeLinkedList::EraseAt(TNode node) {
  void* p = *node;
  TNode next = List.erase(node);
  Removed();
  storage_.DisposeItem(p);
  return next;
}

// ---- iterators

TThreadSafeListIterator::TThreadSafeListIterator(Ref<TThreadSafeLinkedList> owner, bool backwards)
    : Backwards(backwards), owner_(std::move(owner)) {
  // Lock stays held until DoDetach. As the mutex belongs to a thread, the iterator has to be
  // detached or destroyed on the thread that created it. That thread can still use the list
  // meanwhile, because the lock is re-entrant.
  owner_->Lock.Enter();
  // The end position means that no item is selected; DoFirst moves to the first one.
  Cursor = owner_->List.end();
}

TThreadSafeListIterator::~TThreadSafeListIterator() { DoDetach(); }

void TThreadSafeListIterator::CheckAttached() const {
  if (Detached) throw EIteratorError("Data No Longer Exists");
}

// May be called repeatedly; the destructor calls it as well. The lock is left before the reference
// is dropped, because that reference may be the last one and would destroy the list along with its
// lock.
void TThreadSafeListIterator::DoDetach() {
  if (Detached) return;
  Detached = true;
  owner_->Lock.Leave();
  owner_.reset();
}

// Going backwards, the first item is the last of the list: for 1, 2, 3 the cursor starts on 3.
void TThreadSafeListIterator::DoFirst() {
  CheckAttached();
  auto& l = List().List;
  Cursor = l.empty() ? l.end() : Backwards ? std::prev(l.end()) : l.begin();
  Done = l.empty();
}

// Returns true when the walk is over, not when there is a next item. In both directions end()
// marks the finish, and a cursor already there stays there.
bool TThreadSafeListIterator::DoNext() {
  CheckAttached();
  auto& l = List().List;
  if (Cursor != l.end()) {
    if (!Backwards)
      ++Cursor;
    else if (Cursor == l.begin())
      Cursor = l.end();
    else
      --Cursor;
  }
  Done = Cursor == l.end();
  return Done;
}

bool TThreadSafeListIterator::DoIsDone() {
  CheckAttached();
  return Done;
}

void* TThreadSafeListIterator::DoCurrent() {
  CheckAttached();
  if (Cursor == List().List.end()) throw ELinkedListError("Cannot read a sentinel node");
  return *Cursor;
}

void TThreadSafeListIterator::DoEraseCurrent() {
  CheckAttached();
  if (Cursor == List().List.end()) throw std::runtime_error("No Item Selected");
  // The cursor moves on before the node is erased, since erasing makes an iterator to that node
  // invalid. Erasing 2 from 1, 2, 3 leaves the cursor on 3 going forwards and on 1 going
  // backwards, so a loop that erases must not also call Next for that item.
  auto old = Cursor;
  DoNext();
  List().EraseAt(old);
}

void TThreadSafeListIterator::DoInsertBehind(void* item) {
  CheckAttached();
  // The side already walked: before the cursor going forwards, after it
  // going backwards. A backwards walk that has run off the front stands on
  // the head sentinel, after which comes the first node.
  auto& l = List().List;
  if (!Backwards)
    List().InsertAt(Cursor, item);
  else
    List().InsertAt(Cursor == l.end() ? l.begin() : std::next(Cursor), item);
}

void TThreadSafeListIterator::DoInsertAhead(void* item) {
  CheckAttached();
  // The side still ahead, which a sentinel at the end of the walk has not.
  auto& l = List().List;
  if (Cursor == l.end()) throw ELinkedListError("Cannot insert beyond the end of the list");
  // Inserts where the next step will arrive. With 1, 2, 3 and the cursor on 2, a new item goes
  // before 3 going forwards and before 2 going backwards; either way DoNext reaches it next.
  List().InsertAt(Backwards ? Cursor : std::next(Cursor), item);
}

namespace {

// The three views of a list: plain pointers, objects and interfaces.

class TPointerListIterator : public TThreadSafeListIterator, public IThreadSafeListIterator {
 public:
  using TThreadSafeListIterator::TThreadSafeListIterator;
  void* Current() override { return DoCurrent(); }
  void First() override { DoFirst(); }
  bool IsDone() override { return DoIsDone(); }
  bool Next() override { return DoNext(); }
  void EraseCurrent() override { DoEraseCurrent(); }
  void InsertAhead(void* item) override { DoInsertAhead(item); }
  void InsertBehind(void* item) override { DoInsertBehind(item); }
  void Detach() override { DoDetach(); }
};

class TObjectListIterator : public TThreadSafeListIterator, public IObjectListIterator {
 public:
  using TThreadSafeListIterator::TThreadSafeListIterator;
  TObject* Current() override { return static_cast<TObject*>(DoCurrent()); }
  void First() override { DoFirst(); }
  bool IsDone() override { return DoIsDone(); }
  bool Next() override { return DoNext(); }
  void EraseCurrent() override { DoEraseCurrent(); }
  void InsertAhead(TObject* item) override { DoInsertAhead(item); }
  void InsertBehind(TObject* item) override { DoInsertBehind(item); }
  void Detach() override { DoDetach(); }
};

class TInterfacedListIterator : public TThreadSafeListIterator, public IInterfacedListIterator {
 public:
  using TThreadSafeListIterator::TThreadSafeListIterator;
  Ref<IInterface> CurrentIntf() override { return Ref<IInterface>(static_cast<IInterface*>(DoCurrent())); }
  void First() override { DoFirst(); }
  bool IsDone() override { return DoIsDone(); }
  bool Next() override { return DoNext(); }
  void EraseCurrent() override { DoEraseCurrent(); }
  void InsertAheadIntf(const Ref<IInterface>& item) override { Insert(item, true); }
  void InsertBehindIntf(const Ref<IInterface>& item) override { Insert(item, false); }
  void Detach() override { DoDetach(); }

 private:
  void Insert(const Ref<IInterface>& item, bool ahead) {
    CheckAttached();
    // A null interface is ignored without an error.
    if (!item) return;
    // The list needs a count of its own. It is taken before the insertion and given back if that
    // throws, as it does on a sorted list or when inserting ahead at the end of the walk.
    item->_AddRef();
    try {
      ahead ? DoInsertAhead(item.get()) : DoInsertBehind(item.get());
    } catch (...) {
      item->_Release();
      throw;
    }
  }
};

// One class serves both the plain and the sorted interface; the sorted flag given at construction
// decides which insertions work and which throw ELinkedListError.
class TPointerLinkedList : public TThreadSafeLinkedList, public IThreadSafeList, public IThreadSafeSortedList {
 public:
  using TThreadSafeLinkedList::TThreadSafeLinkedList;
  int32_t GetCount() override { return TThreadSafeContainer::GetCount(); }
  void Clear() override { TThreadSafeContainer::Clear(); }
  bool IsEmpty() override { return TThreadSafeContainer::IsEmpty(); }
  void InsertSorted(void* item) override { DoInsertSorted(item); }
  Ref<IThreadSafeListIterator> GetIterator(bool backwards) override {
    // The iterator holds a reference to the list, so the list outlives the caller's own reference
    // while a walk is going on.
    return MakeRef<TPointerListIterator>(Ref<TThreadSafeLinkedList>(this), backwards);
  }
  bool ExamineFirst(void*& item, uint32_t timeout, TMclKernel* abort) override {
    return WaitingRead(item, timeout, abort, false);
  }
  bool PopFirst(void*& item, uint32_t timeout, TMclKernel* abort) override {
    return WaitingRead(item, timeout, abort, true);
  }
  bool InsertFirst(void* item) override { return DoInsertFirst(item); }
  bool Append(void* item) override { return DoAppend(item); }
  bool Remove(void* item, void*& found) override { return DoRemove(item, found); }
};

class TObjectLinkedList : public TThreadSafeLinkedList, public IObjectList, public IObjectSortedList {
 public:
  using TThreadSafeLinkedList::TThreadSafeLinkedList;
  int32_t GetCount() override { return TThreadSafeContainer::GetCount(); }
  void Clear() override { TThreadSafeContainer::Clear(); }
  bool IsEmpty() override { return TThreadSafeContainer::IsEmpty(); }
  void InsertSorted(TObject* item) override { DoInsertSorted(item); }
  Ref<IObjectListIterator> GetIterator(bool backwards) override {
    return MakeRef<TObjectListIterator>(Ref<TThreadSafeLinkedList>(this), backwards);
  }
  bool ExamineFirst(TObject*& item, uint32_t timeout, TMclKernel* abort) override {
    return Read(item, timeout, abort, false);
  }
  bool PopFirst(TObject*& item, uint32_t timeout, TMclKernel* abort) override {
    return Read(item, timeout, abort, true);
  }
  bool InsertFirst(TObject* item) override { return DoInsertFirst(item); }
  bool Append(TObject* item) override { return DoAppend(item); }
  bool Remove(TObject* item, TObject*& found) override {
    void* p = nullptr;
    if (!DoRemove(item, p)) return false;
    found = static_cast<TObject*>(p);
    return true;
  }

 private:
  // Reads through a local void*, since a TObject*& cannot bind to void*&; item is written only on
  // success.
  bool Read(TObject*& item, uint32_t timeout, TMclKernel* abort, bool remove) {
    void* p = nullptr;
    if (!WaitingRead(p, timeout, abort, remove)) return false;
    item = static_cast<TObject*>(p);
    return true;
  }
};

class TInterfaceLinkedList : public TThreadSafeLinkedList, public IInterfacedList, public IInterfacedSortedList {
 public:
  using TThreadSafeLinkedList::TThreadSafeLinkedList;
  int32_t GetCount() override { return TThreadSafeContainer::GetCount(); }
  void Clear() override { TThreadSafeContainer::Clear(); }
  bool IsEmpty() override { return TThreadSafeContainer::IsEmpty(); }
  Ref<IInterfacedListIterator> GetIterator(bool backwards) override {
    return MakeRef<TInterfacedListIterator>(Ref<TThreadSafeLinkedList>(this), backwards);
  }
  bool ExamineFirstIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) override {
    item.reset();
    void* p = nullptr;
    if (!WaitingRead(p, timeout, abort, false, true)) return false;
    item = Ref<IInterface>::Adopt(static_cast<IInterface*>(p));
    return true;
  }
  bool PopFirstIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) override {
    item.reset();
    void* p = nullptr;
    if (!WaitingRead(p, timeout, abort, true)) return false;
    item = Ref<IInterface>::Adopt(static_cast<IInterface*>(p));
    return true;
  }
  bool InsertFirstIntf(const Ref<IInterface>& item) override {
    return InsertCounted(item, [this](void* p) { return DoInsertFirst(p); });
  }
  bool AppendIntf(const Ref<IInterface>& item) override {
    return InsertCounted(item, [this](void* p) { return DoAppend(p); });
  }
  void InsertSortedIntf(const Ref<IInterface>& item) override {
    InsertCounted(item, [this](void* p) {
      DoInsertSorted(p);
      return true;
    });
  }
  // A null item is never looked up. The list's count moves to found, which keeps its former value
  // when nothing matches.
  bool RemoveIntf(const Ref<IInterface>& item, Ref<IInterface>& found) override {
    void* p = nullptr;
    if (!item || !DoRemove(item.get(), p)) return false;
    found = Ref<IInterface>::Adopt(static_cast<IInterface*>(p));
    return true;
  }

};

class TStructureFactory : public TebInterfacedObject, public IStructureFactory {
 public:
  Ref<IThreadSafeList> NewLinkedList(bool dataOwner, TDisposeProc dispose) override {
    // An owner without a dispose procedure would lose its items silently, because DisposeItem
    // skips a missing one; the other plain pointer makers refuse this too.
    if (dataOwner && !dispose) throw ELinkedListError("If you are the Dataowner you need a dispose procedure!");
    return MakeRef<TPointerLinkedList>(dataOwner, dkPointer, dispose, nullptr, false);
  }
  Ref<IObjectList> NewObjectLinkedList(bool dataOwner) override {
    // Objects need no dispose procedure: an owning list deletes them through TObject.
    return MakeRef<TObjectLinkedList>(dataOwner, dkObject, nullptr, nullptr, false);
  }
  Ref<IInterfacedList> NewInterfaceLinkedList() override {
    return MakeRef<TInterfaceLinkedList>(true, dkInterface, nullptr, nullptr, false);
  }
  Ref<IThreadSafeSortedList> NewSortedLinkedList(TCompareFunc compare, bool dataOwner,
                                                 TDisposeProc dispose) override {
    // DoInsertSorted cannot place an item without a compare routine, so its absence is reported
    // when the list is made rather than at the first insertion.
    Assert(bool(compare), "Must assign a compare function for a sorted list");
    if (dataOwner && !dispose) throw ELinkedListError("You must define a dispose proc if you are a dataowner");
    return MakeRef<TPointerLinkedList>(dataOwner, dkPointer, dispose, std::move(compare), true);
  }
  Ref<IInterfacedSortedList> NewSortedInterfaceList(TCompareFunc compare) override {
    Assert(bool(compare), "Must assign a compare function for a sorted list");
    return MakeRef<TInterfaceLinkedList>(true, dkInterface, nullptr, std::move(compare), true);
  }
  Ref<IObjectSortedList> NewSortedObjectList(TCompareFunc compare, bool dataOwner) override {
    Assert(bool(compare), "Must assign a compare function for a sorted list");
    return MakeRef<TObjectLinkedList>(dataOwner, dkObject, nullptr, std::move(compare), true);
  }
  Ref<IThreadSafeQueue> NewQueue(bool dataOwner, TDisposeProc dispose) override {
    if (dataOwner && !dispose) throw EQueueError("You must have a dispose data procedure");
    return MakeRef<TThreadSafeQueue>(dataOwner, dkPointer, dispose);
  }
  Ref<IThreadSafeQueue> NewPriorityQueue(bool dataOwner, TDisposeProc dispose) override {
    if (dataOwner && !dispose) throw EQueueError("You must have a dispose data procedure");
    return MakeRef<TThreadSafePriorityQueue>(dataOwner, dispose);
  }
  Ref<IInterfacedDeQueue> NewInterfaceDeQueue() override {
    return MakeRef<TThreadsafeDeQueue>(true, dkInterface, nullptr);
  }
  Ref<IInterfacedQueue> NewInterfaceQueue() override { return MakeRef<TThreadSafeQueue>(true, dkInterface, nullptr); }
};

}  // namespace

// The factory has no fields of its own, so separate factories are interchangeable.
Ref<IStructureFactory> CreateStructureFactory() { return MakeRef<TStructureFactory>(); }

}  // namespace qv
