// Containers that several threads fill and drain at once: a FIFO queue, a
// double-ended queue, a priority queue and a doubly linked list (plain or
// sorted). Each is guarded by one re-entrant lock and paired with a
// manual-reset "not empty" event that consumers wait on, optionally with a
// second object that aborts the wait. They are handed out as interfaces by
// the structure factory.
//
//   Ref<IInterfacedQueue> q = CreateStructureFactory()->NewInterfaceQueue();
//   q->AppendIntf(job);                             // producer
//   while (q->PopIntf(job, INFINITE, &stopEvent))   // consumer thread
//     Run(job);
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <stdexcept>
#include <vector>

#include "platform/interfaced.h"
#include "util/sync_objects.h"

namespace qv {

class EQueueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EIteratorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Items are pointers: plain data, TObject* (kind 1) or IInterface* (kind 2).
using TDisposeProc = void (*)(void* item);
// The copy an owning container keeps of an item it copies from another.
using TDuplicateProc = void* (*)(void* item);
// compare(a, b) > 0 when a sorts after b.
using TCompareFunc = std::function<int(void* a, void* b)>;

enum TDataKind : uint8_t { dkPointer = 0, dkObject = 1, dkInterface = 2 };

// The storage under a container: who owns the items and how they compare.
class TContainerStorage : public TObject {
 public:
  bool IsDataOwner = false;
  uint8_t DataKind = dkPointer;
  TDisposeProc DisposeProc = nullptr;
  TDuplicateProc DuplicateProc = nullptr;
  TCompareFunc Compare;
  bool Sorted = false;

  // Takes another storage's ownership, kind and routines.
  void CopySettings(const TContainerStorage& kind);
  // Disposes of an item by the data kind when the storage owns its items.
  void DisposeItem(void* item) const;
  // The item a copy holds: the same one when the storage does not own its
  // items, another reference to an interface, else the duplicate routine's
  // copy (raises without one).
  void* DuplicateItem(void* item) const;
  // -1, 0, 1 by the compare routine; raises when there is none.
  int CompareItems(void* a, void* b) const;
};

class IContainerAccess : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{01B9B482-2BE0-4431-B26D-4085F3B65B50}"};
  virtual TContainerStorage* GetContainer() = 0;
};

class IThreadSafeQueue : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{460B2823-5E1F-4E7E-9194-1D5C462E73B0}"};
  virtual void Clear() = 0;
  virtual bool IsEmpty() = 0;
  // Waits up to the time for an item; false on time-out, on the abort object
  // or a failed wait, leaving the item untouched.
  virtual bool Examine(void*& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool Pop(void*& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool Append(void* item) = 0;
  // Read without the lock: may be stale.
  virtual int32_t GetCount() = 0;
};

class IInterfacedQueue : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B7976418-080A-48C2-A960-128E64E61B92}"};
  virtual void Clear() = 0;
  virtual bool IsEmpty() = 0;
  // The caller gets its own reference to the head.
  virtual bool ExamineIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) = 0;
  // The queue's reference passes to the caller.
  virtual bool PopIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) = 0;
  // An empty item appends nothing and gives false.
  virtual bool AppendIntf(const Ref<IInterface>& item) = 0;
  virtual int32_t GetCount() = 0;
};

// The queue interfaces with a push at the head.
class IInterfacedDeQueue : public virtual IInterfacedQueue {
 public:
  static constexpr TGUID IID{"{CE3D445C-7D15-4F05-9A26-241A6B89E161}"};
  virtual void PushIntf(const Ref<IInterface>& item) = 0;
};

class IThreadSafeDeQueue : public virtual IThreadSafeQueue {
 public:
  static constexpr TGUID IID{"{E9F009E8-79F7-40B7-94EB-39957C5EA8AF}"};
  virtual void Push(void* item) = 0;
};

// Iterators hold the list's lock from creation to Detach (or destruction),
// so they must be detached on the thread that made them.
class IThreadSafeListIterator : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C66AFBC4-81C8-4C17-B5A9-6229D7B64165}"};
  virtual void* Current() = 0;
  virtual void First() = 0;
  virtual bool IsDone() = 0;
  virtual bool Next() = 0;
  virtual void EraseCurrent() = 0;
  virtual void InsertAhead(void* item) = 0;
  virtual void InsertBehind(void* item) = 0;
  virtual void Detach() = 0;
};

class IObjectListIterator : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{599FFA01-D28F-4F4A-841E-7649E0C91798}"};
  virtual TObject* Current() = 0;
  virtual void EraseCurrent() = 0;
  virtual void First() = 0;
  virtual void InsertAhead(TObject* item) = 0;
  virtual void InsertBehind(TObject* item) = 0;
  virtual bool IsDone() = 0;
  virtual bool Next() = 0;
  virtual void Detach() = 0;
};

class IInterfacedListIterator : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{291D0528-B128-4982-BB9B-F636792AACF7}"};
  virtual Ref<IInterface> CurrentIntf() = 0;
  virtual void EraseCurrent() = 0;
  virtual void First() = 0;
  virtual void InsertAheadIntf(const Ref<IInterface>& item) = 0;
  virtual void InsertBehindIntf(const Ref<IInterface>& item) = 0;
  virtual bool IsDone() = 0;
  virtual bool Next() = 0;
  virtual void Detach() = 0;
};

class IThreadSafeList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{D19AF48C-1C56-4BBF-B41C-1EEE622AD788}"};
  virtual int32_t GetCount() = 0;
  virtual void Clear() = 0;
  virtual void InsertSorted(void* item) = 0;
  virtual bool IsEmpty() = 0;
  virtual Ref<IThreadSafeListIterator> GetIterator(bool backwards) = 0;
  virtual bool ExamineFirst(void*& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool PopFirst(void*& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool InsertFirst(void* item) = 0;
  virtual bool Append(void* item) = 0;
  virtual bool Remove(void* item, void*& found) = 0;
};

class IThreadSafeSortedList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9FA04478-552C-49AA-98D4-D772B81EDCB2}"};
  virtual int32_t GetCount() = 0;
  virtual void Clear() = 0;
  virtual void InsertSorted(void* item) = 0;
  virtual bool IsEmpty() = 0;
  virtual Ref<IThreadSafeListIterator> GetIterator(bool backwards) = 0;
  virtual bool ExamineFirst(void*& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool PopFirst(void*& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool Remove(void* item, void*& found) = 0;
};

class IObjectList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{154F2C52-CA5F-4097-9D39-2EFB84DB522B}"};
  virtual int32_t GetCount() = 0;
  virtual void Clear() = 0;
  virtual bool IsEmpty() = 0;
  virtual bool ExamineFirst(TObject*& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool PopFirst(TObject*& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool InsertFirst(TObject* item) = 0;
  virtual bool Append(TObject* item) = 0;
  virtual bool Remove(TObject* item, TObject*& found) = 0;
  virtual Ref<IObjectListIterator> GetIterator(bool backwards) = 0;
};

class IObjectSortedList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F38947BD-6DB7-4E2F-90D9-DC32E84D270C}"};
  virtual int32_t GetCount() = 0;
  virtual void Clear() = 0;
  virtual bool IsEmpty() = 0;
  virtual Ref<IObjectListIterator> GetIterator(bool backwards) = 0;
  virtual bool ExamineFirst(TObject*& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool PopFirst(TObject*& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool Remove(TObject* item, TObject*& found) = 0;
  virtual void InsertSorted(TObject* item) = 0;
};

class IInterfacedList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C3826455-DED2-4867-90AB-0A4A72A7AC5E}"};
  virtual int32_t GetCount() = 0;
  virtual void Clear() = 0;
  virtual bool IsEmpty() = 0;
  virtual Ref<IInterfacedListIterator> GetIterator(bool backwards) = 0;
  virtual bool ExamineFirstIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool PopFirstIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool InsertFirstIntf(const Ref<IInterface>& item) = 0;
  virtual bool AppendIntf(const Ref<IInterface>& item) = 0;
  virtual bool RemoveIntf(const Ref<IInterface>& item, Ref<IInterface>& found) = 0;
};

class IInterfacedSortedList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1F9E87E6-806C-4653-A64B-461FD76F4424}"};
  virtual int32_t GetCount() = 0;
  virtual void Clear() = 0;
  virtual bool IsEmpty() = 0;
  virtual Ref<IInterfacedListIterator> GetIterator(bool backwards) = 0;
  virtual bool ExamineFirstIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool PopFirstIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) = 0;
  virtual bool RemoveIntf(const Ref<IInterface>& item, Ref<IInterface>& found) = 0;
  virtual void InsertSortedIntf(const Ref<IInterface>& item) = 0;
};

class IStructureFactory : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5931FFB8-B3C5-440B-90C2-7BA01382BE0A}"};
  virtual Ref<IThreadSafeList> NewLinkedList(bool dataOwner, TDisposeProc dispose) = 0;
  virtual Ref<IObjectList> NewObjectLinkedList(bool dataOwner) = 0;
  virtual Ref<IInterfacedList> NewInterfaceLinkedList() = 0;
  virtual Ref<IThreadSafeSortedList> NewSortedLinkedList(TCompareFunc compare, bool dataOwner,
                                                         TDisposeProc dispose) = 0;
  virtual Ref<IInterfacedSortedList> NewSortedInterfaceList(TCompareFunc compare) = 0;
  virtual Ref<IObjectSortedList> NewSortedObjectList(TCompareFunc compare, bool dataOwner) = 0;
  virtual Ref<IThreadSafeQueue> NewQueue(bool dataOwner, TDisposeProc dispose) = 0;
  // Set its compare routine through IContainerAccess before the first item.
  virtual Ref<IThreadSafeQueue> NewPriorityQueue(bool dataOwner, TDisposeProc dispose) = 0;
  virtual Ref<IInterfacedDeQueue> NewInterfaceDeQueue() = 0;
  virtual Ref<IInterfacedQueue> NewInterfaceQueue() = 0;
};

Ref<IStructureFactory> CreateStructureFactory();

// ---- the classes behind the interfaces

class TThreadSafeContainer : public TebInterfacedObject, public virtual IContainerAccess {
 public:
  ~TThreadSafeContainer() override;
  TContainerStorage* GetContainer() override;
  int32_t GetCount() { return count_.load(std::memory_order_relaxed); }
  void Clear();
  bool IsEmpty();

 protected:
  explicit TThreadSafeContainer(TContainerStorage& storage) : Container(&storage) {}
  // Under Lock: the storage's own operations.
  virtual bool StorageEmpty() const = 0;
  virtual void* StorageHead() = 0;
  virtual void* StorageRemoveHead() = 0;
  virtual void StorageClear() = 0;  // disposes as owner

  // The waiting read: waits for NotEmpty (or the abort object), then under
  // Lock takes the head; when another consumer was first, waits again.
  // countInterface: an examined interface item gets a reference for the
  // caller.
  bool WaitingRead(void*& item, uint32_t timeout, TMclKernel* abort, bool remove, bool countInterface = false);
  // Under Lock: counts an insertion and signals NotEmpty.
  void Inserted();
  void Removed();
  // Takes one reference for the container ("Queue item has no refcount"
  // when the item was not counted).
  static void* TakeReference(const Ref<IInterface>& item);
  // Inserts an interface item with the container's own reference, given
  // back when the insertion fails.
  template <class F>
  static bool InsertCounted(const Ref<IInterface>& item, F insert) {
    if (!item) return false;
    void* p = TakeReference(item);
    try {
      if (insert(p)) return true;
    } catch (...) {
      item->_Release();
      throw;
    }
    item->_Release();
    return false;
  }
  // Fills a new container from another's items, counting them.
  template <class C>
  void CopyItems(const C& from, C& to) {
    try {
      for (void* p : from) to.push_back(Container->DuplicateItem(p));
    } catch (...) {
      DisposeAll(to);
      throw;
    }
    count_.store(static_cast<int32_t>(to.size()), std::memory_order_relaxed);
    if (!to.empty()) NotEmpty.SetEvent();
  }
  // Drops every item of a storage, disposing of them as owner.
  template <class C>
  void DisposeAll(C& items) {
    C taken;
    taken.swap(items);
    for (void* p : taken) Container->DisposeItem(p);
  }

  TContainerStorage* Container;
  TMclCriticalSection Lock;
  TMclEvent NotEmpty{true, false};
  std::atomic<int32_t> count_{0};
};

class TThreadSafeQueue : public TThreadSafeContainer, public virtual IInterfacedQueue, public virtual IThreadSafeQueue {
 public:
  TThreadSafeQueue(bool dataOwner, uint8_t dataKind, TDisposeProc dispose);
  // A copy of a queue's storage and items, items duplicated when owned.
  TThreadSafeQueue(const TContainerStorage& kind, const std::deque<void*>& items);
  ~TThreadSafeQueue() override;
  void Clear() override { TThreadSafeContainer::Clear(); }
  bool IsEmpty() override { return TThreadSafeContainer::IsEmpty(); }
  int32_t GetCount() override { return TThreadSafeContainer::GetCount(); }
  bool Examine(void*& item, uint32_t timeout, TMclKernel* abort) override;
  bool Pop(void*& item, uint32_t timeout, TMclKernel* abort) override;
  bool Append(void* item) override;
  void Push(void* item);
  bool ExamineIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) override;
  bool PopIntf(Ref<IInterface>& item, uint32_t timeout, TMclKernel* abort) override;
  bool AppendIntf(const Ref<IInterface>& item) override;
  void PushIntf(const Ref<IInterface>& item);

 protected:
  bool StorageEmpty() const override { return Queue.empty(); }
  void* StorageHead() override { return Queue.front(); }
  void* StorageRemoveHead() override;
  void StorageClear() override;

  TContainerStorage storage_;
  std::deque<void*> Queue;
};

class TThreadsafeDeQueue : public TThreadSafeQueue, public IInterfacedDeQueue, public IThreadSafeDeQueue {
 public:
  using TThreadSafeQueue::TThreadSafeQueue;
  void Push(void* item) override { TThreadSafeQueue::Push(item); }
  void PushIntf(const Ref<IInterface>& item) override { TThreadSafeQueue::PushIntf(item); }
};

class TThreadSafePriorityQueue : public TThreadSafeContainer, public IThreadSafeQueue {
 public:
  TThreadSafePriorityQueue(bool dataOwner, TDisposeProc dispose);
  // A copy of a heap kept by the storage's compare routine.
  TThreadSafePriorityQueue(const TContainerStorage& kind, const std::vector<void*>& heap);
  ~TThreadSafePriorityQueue() override;
  void Clear() override { TThreadSafeContainer::Clear(); }
  bool IsEmpty() override { return TThreadSafeContainer::IsEmpty(); }
  int32_t GetCount() override { return TThreadSafeContainer::GetCount(); }
  bool Examine(void*& item, uint32_t timeout, TMclKernel* abort) override;
  bool Pop(void*& item, uint32_t timeout, TMclKernel* abort) override;
  bool Append(void* item) override;

 protected:
  bool StorageEmpty() const override { return Queue.empty(); }
  void* StorageHead() override { return Queue.front(); }
  void* StorageRemoveHead() override;
  void StorageClear() override;

 private:
  bool After(void* a, void* b) const { return storage_.CompareItems(a, b) > 0; }
  TContainerStorage storage_;
  std::vector<void*> Queue;  // a binary heap, smallest on top
};

class TThreadSafeListIterator;

class TThreadSafeLinkedList : public TThreadSafeContainer {
 public:
  TThreadSafeLinkedList(bool dataOwner, uint8_t dataKind, TDisposeProc dispose, TCompareFunc compare, bool sorted);
  TThreadSafeLinkedList(const TContainerStorage& kind, const std::list<void*>& items);
  ~TThreadSafeLinkedList() override;

 protected:
  friend class TThreadSafeListIterator;
  using TNode = std::list<void*>::iterator;

  bool DoAppend(void* item);
  bool DoInsertFirst(void* item);
  void DoInsertSorted(void* item);
  bool DoRemove(void* item, void*& found);
  // Under Lock, from the iterators.
  void InsertAt(TNode before, void* item);
  TNode EraseAt(TNode node);

  bool StorageEmpty() const override { return List.empty(); }
  void* StorageHead() override { return List.front(); }
  void* StorageRemoveHead() override;
  void StorageClear() override;

  TContainerStorage storage_;
  std::list<void*> List;
};

// The cursor over a list; its end() stands for both sentinels.
class TThreadSafeListIterator : public TebInterfacedObject {
 public:
  TThreadSafeListIterator(Ref<TThreadSafeLinkedList> owner, bool backwards);
  ~TThreadSafeListIterator() override;
  void DoFirst();
  bool DoNext();
  bool DoIsDone();
  void* DoCurrent();
  void DoEraseCurrent();
  void DoInsertBehind(void* item);
  void DoInsertAhead(void* item);
  void DoDetach();

 protected:
  void CheckAttached() const;
  TThreadSafeLinkedList& List() const { return *owner_; }

  bool Done = false;
  bool Detached = false;
  bool Backwards;
  Ref<TThreadSafeLinkedList> owner_;  // kept alive while attached
  TThreadSafeLinkedList::TNode Cursor;
};

}  // namespace qv
