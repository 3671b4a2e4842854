#include "util/thread_safe_container.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <thread>
#include <vector>

#include "util/exceptions.h"

namespace qv {
namespace {

std::atomic<int> g_alive{0};

class IJob : public virtual IInterface {
 public:
  virtual int Number() = 0;
};

class TJob : public TebInterfacedObject, public IJob {
 public:
  explicit TJob(int n) : n_(n) { ++g_alive; }
  ~TJob() override { --g_alive; }
  int Number() override { return n_; }

 private:
  int n_;
};

Ref<IInterface> Job(int n) { return Ref<IInterface>(static_cast<IJob*>(new TJob(n))); }
int NumberOf(const Ref<IInterface>& i) { return As<IJob>(i)->Number(); }
int RefCountOf(const Ref<IInterface>& i) { return ObjectOf<TJob>(i)->GetRefCount(); }

TEST(InterfacedQueue, FifoWithReferencesPassedOnAndReleasedOnce) {
  g_alive = 0;
  {
    auto q = CreateStructureFactory()->NewInterfaceQueue();
    Ref<IInterface> out = Job(99);
    EXPECT_FALSE(q->PopIntf(out, 0, nullptr));
    EXPECT_FALSE(out);
    EXPECT_FALSE(q->AppendIntf(nullptr));
    EXPECT_EQ(q->GetCount(), 0);
    EXPECT_TRUE(q->IsEmpty());

    for (int n : {1, 2, 3}) EXPECT_TRUE(q->AppendIntf(Job(n)));
    EXPECT_EQ(q->GetCount(), 3);
    Ref<IInterface> head;
    EXPECT_TRUE(q->ExamineIntf(head, 0, nullptr));
    EXPECT_EQ(NumberOf(head), 1);
    EXPECT_EQ(RefCountOf(head), 2);  // the queue's and the caller's
    head.reset();
    EXPECT_TRUE(q->PopIntf(out, 0, nullptr));
    EXPECT_EQ(NumberOf(out), 1);
    EXPECT_EQ(RefCountOf(out), 1);  // the queue's reference passed on
    out.reset();
    EXPECT_EQ(g_alive.load(), 2);
    q->Clear();
    EXPECT_EQ(g_alive.load(), 0);
    EXPECT_TRUE(q->IsEmpty());
    EXPECT_EQ(q->GetCount(), 0);
    EXPECT_FALSE(q->PopIntf(out, 0, nullptr));

    q->AppendIntf(Job(4));
  }
  EXPECT_EQ(g_alive.load(), 0);  // the queue's destruction released the rest
}

TEST(InterfacedQueue, AbortEndsAWaitAndBeatsData) {
  auto q = CreateStructureFactory()->NewInterfaceQueue();
  TMclEvent stop(true, false);
  bool got = true;
  Ref<IInterface> out;
  std::thread consumer([&] { got = q->PopIntf(out, INFINITE, &stop); });
  stop.SetEvent();
  consumer.join();
  EXPECT_FALSE(got);
  EXPECT_FALSE(out);

  q->AppendIntf(Job(1));
  EXPECT_FALSE(q->PopIntf(out, INFINITE, &stop));
  EXPECT_FALSE(q->ExamineIntf(out, INFINITE, &stop));
  EXPECT_EQ(q->GetCount(), 1);
  stop.ResetEvent();
  EXPECT_TRUE(q->PopIntf(out, INFINITE, &stop));
}

TEST(InterfacedQueue, ConsumerThreadDrainsEverythingInOrder) {
  auto q = CreateStructureFactory()->NewInterfaceQueue();
  TMclEvent stop(true, false);
  std::vector<int> seen;
  std::thread consumer([&] {
    Ref<IInterface> job;
    while (q->PopIntf(job, INFINITE, &stop)) {
      seen.push_back(NumberOf(job));
      if (seen.size() == 200) stop.SetEvent();
    }
  });
  std::thread producer([&] {
    for (int i = 0; i < 200; ++i) q->AppendIntf(Job(i));
  });
  producer.join();
  consumer.join();
  ASSERT_EQ(seen.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[i], i);
}

TEST(InterfacedQueue, TwoConsumersOneItemOneReceivesTheOtherWaitsOn) {
  for (int round = 0; round < 100; ++round) {
    auto q = CreateStructureFactory()->NewInterfaceQueue();
    TMclEvent stop(true, false);
    std::mutex m;
    std::condition_variable cv;
    int received = 0, stopped = 0;
    auto consume = [&] {
      Ref<IInterface> job;
      bool ok = q->PopIntf(job, INFINITE, &stop);
      std::lock_guard<std::mutex> g(m);
      if (ok) {
        EXPECT_EQ(NumberOf(job), 7);
        ++received;
      } else {
        ++stopped;
      }
      cv.notify_all();
    };
    std::thread a(consume), b(consume);
    q->AppendIntf(Job(7));
    {
      std::unique_lock<std::mutex> lk(m);
      cv.wait(lk, [&] { return received > 0; });
      EXPECT_EQ(stopped, 0);  // the other one is still waiting
    }
    stop.SetEvent();
    a.join();
    b.join();
    EXPECT_EQ(received, 1);
    EXPECT_EQ(stopped, 1);
  }
}

TEST(InterfacedDeQueue, PushGoesToTheHead) {
  auto q = CreateStructureFactory()->NewInterfaceDeQueue();
  q->AppendIntf(Job(1));
  q->PushIntf(Job(0));
  Ref<IInterface> out;
  EXPECT_TRUE(q->PopIntf(out, 0, nullptr));
  EXPECT_EQ(NumberOf(out), 0);
  EXPECT_TRUE(Supports<IThreadSafeDeQueue>(q));
}

int g_disposed = 0;
void CountDispose(void* p) {
  ++g_disposed;
  delete static_cast<int*>(p);
}

TEST(ThreadSafeQueue, OwnerDisposesWhatItDrops) {
  g_disposed = 0;
  {
    auto q = CreateStructureFactory()->NewQueue(true, CountDispose);
    q->Append(new int(1));
    q->Append(new int(2));
    void* p = nullptr;
    EXPECT_TRUE(q->Pop(p, 0, nullptr));
    EXPECT_EQ(*static_cast<int*>(p), 1);
    delete static_cast<int*>(p);  // popped items are the caller's
    q->Clear();
    EXPECT_EQ(g_disposed, 1);
    q->Append(new int(3));
  }
  EXPECT_EQ(g_disposed, 2);
}

TEST(ThreadSafeQueue, PriorityQueuePopsTheSmallestFirst) {
  auto q = CreateStructureFactory()->NewPriorityQueue(false, nullptr);
  int values[] = {5, 1, 9, 3, 7};
  EXPECT_THROW(q->Append(&values[0]), ELinkedListError);  // no compare routine yet
  As<IContainerAccess>(q)->GetContainer()->Compare = [](void* a, void* b) {
    return *static_cast<int*>(a) - *static_cast<int*>(b);
  };
  for (int& v : values) q->Append(&v);
  std::vector<int> order;
  void* p = nullptr;
  while (q->Pop(p, 0, nullptr)) order.push_back(*static_cast<int*>(p));
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 7, 9}));
}

TEST(StructureFactory, CreationErrors) {
  auto f = CreateStructureFactory();
  auto cmp = [](void*, void*) { return 0; };
  struct Case {
    std::function<void()> make;
    const char* text;
  };
  const Case cases[] = {
      {[&] { f->NewLinkedList(true, nullptr); }, "If you are the Dataowner you need a dispose procedure!"},
      {[&] { f->NewSortedLinkedList(nullptr, false, nullptr); }, "Must assign a compare function for a sorted list"},
      {[&] { f->NewSortedLinkedList(cmp, true, nullptr); }, "You must define a dispose proc if you are a dataowner"},
      {[&] { f->NewSortedInterfaceList(nullptr); }, "Must assign a compare function for a sorted list"},
      {[&] { f->NewSortedObjectList(nullptr, true); }, "Must assign a compare function for a sorted list"},
      {[&] { f->NewQueue(true, nullptr); }, "You must have a dispose data procedure"},
      {[&] { f->NewPriorityQueue(true, nullptr); }, "You must have a dispose data procedure"},
  };
  for (const auto& c : cases) {
    try {
      c.make();
      ADD_FAILURE() << c.text;
    } catch (const std::exception& e) {
      // Assertion texts end with the place of the check.
      EXPECT_EQ(std::string(e.what()).rfind(c.text, 0), 0u) << e.what();
    }
  }
}

int CompareInts(void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); }

std::vector<int*> Items(const Ref<IThreadSafeSortedList>& list, bool backwards = false) {
  std::vector<int*> out;
  auto it = list->GetIterator(backwards);
  for (it->First(); !it->IsDone(); it->Next()) out.push_back(static_cast<int*>(it->Current()));
  return out;
}

TEST(ThreadSafeList, InsertSortedGoesAfterEqualItemsButNotPastTheLast) {
  int one = 1, fiveA = 5, fiveB = 5, nine = 9, fresh = 5;
  auto f = CreateStructureFactory();
  auto list = f->NewSortedLinkedList(CompareInts, false, nullptr);
  for (int* p : {&nine, &one, &fiveA}) list->InsertSorted(p);
  list->InsertSorted(&fiveB);
  EXPECT_EQ(Items(list), (std::vector<int*>{&one, &fiveA, &fiveB, &nine}));
  list->InsertSorted(&fresh);
  EXPECT_EQ(Items(list), (std::vector<int*>{&one, &fiveA, &fiveB, &fresh, &nine}));

  auto shortList = f->NewSortedLinkedList(CompareInts, false, nullptr);
  for (int* p : {&one, &fiveA}) shortList->InsertSorted(p);
  shortList->InsertSorted(&fiveB);  // a run at the very end: before its last
  EXPECT_EQ(Items(shortList), (std::vector<int*>{&one, &fiveB, &fiveA}));
  shortList->InsertSorted(&fresh);
  EXPECT_EQ(Items(shortList), (std::vector<int*>{&one, &fiveB, &fresh, &fiveA}));
  EXPECT_EQ(Items(shortList, true), (std::vector<int*>{&fiveA, &fresh, &fiveB, &one}));

  // Ends of a sorted list are not for inserting.
  EXPECT_THROW(As<IThreadSafeList>(shortList)->Append(&nine), ELinkedListError);
}

TEST(ThreadSafeList, RemoveDoesNotWaitAndHandsOutTheStoredItem) {
  int a = 1, b = 2, probe = 2;
  auto list = CreateStructureFactory()->NewSortedLinkedList(CompareInts, false, nullptr);
  void* found = nullptr;
  EXPECT_FALSE(list->Remove(&probe, found));
  list->InsertSorted(&a);
  list->InsertSorted(&b);
  EXPECT_TRUE(list->Remove(&probe, found));
  EXPECT_EQ(found, &b);
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_TRUE(list->PopFirst(found, 0, nullptr));
  EXPECT_FALSE(list->Remove(&a, found));  // emptied: fails at once
}

class TCounted : public TObject {
 public:
  explicit TCounted(int n) : n(n) { ++g_alive; }
  ~TCounted() override { --g_alive; }
  int n;
};

TEST(ThreadSafeList, IteratorsWalkEraseInsertAndDetach) {
  g_alive = 0;
  auto list = CreateStructureFactory()->NewObjectLinkedList(true);
  for (int n : {1, 2, 3}) list->Append(new TCounted(n));
  {
    auto it = list->GetIterator(false);
    it->First();
    EXPECT_EQ(static_cast<TCounted*>(it->Current())->n, 1);
    it->Next();
    it->EraseCurrent();  // frees 2 and moves on to 3
    EXPECT_EQ(g_alive.load(), 2);
    EXPECT_EQ(static_cast<TCounted*>(it->Current())->n, 3);
    it->InsertBehind(new TCounted(25));  // before the cursor: the side walked
    it->InsertAhead(new TCounted(4));
    EXPECT_TRUE(it->Next() == false);
    EXPECT_EQ(static_cast<TCounted*>(it->Current())->n, 4);
    EXPECT_TRUE(it->Next());
    try {
      it->EraseCurrent();
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "No Item Selected");
    }
    it->Detach();
    it->Detach();
    try {
      it->First();
      FAIL();
    } catch (const EIteratorError& e) {
      EXPECT_STREQ(e.what(), "Data No Longer Exists");
    }
  }
  std::vector<int> order;
  {
    auto back = list->GetIterator(true);
    for (back->First(); !back->IsDone(); back->Next()) order.push_back(static_cast<TCounted*>(back->Current())->n);
  }
  EXPECT_EQ(order, (std::vector<int>{4, 3, 25, 1}));
  list->Clear();
  EXPECT_EQ(g_alive.load(), 0);
}

void* DuplicateInt(void* item) { return new int(*static_cast<int*>(item)); }
void DisposeInt(void* item) { delete static_cast<int*>(item); }

TEST(ThreadSafeCopies, ContainersCopyTheirKindsItemsDuplicatingWhatTheyOwn) {
  int one = 1, two = 2, three = 3;
  auto own = [](TContainerStorage& kind) {
    kind.IsDataOwner = true;
    kind.DisposeProc = DisposeInt;
    kind.DuplicateProc = DuplicateInt;
  };
  TContainerStorage owning;
  own(owning);
  {
    // An owning queue keeps copies of its own, which it disposes of.
    auto queue = MakeRef<TThreadSafeQueue>(owning, std::deque<void*>{&one, &two});
    EXPECT_EQ(queue->GetCount(), 2);
    void* item = nullptr;
    ASSERT_TRUE(queue->Pop(item, 0, nullptr)) << "the copy is signalled not empty";
    EXPECT_NE(item, &one);
    EXPECT_EQ(*static_cast<int*>(item), 1);
    DisposeInt(item);
  }
  {
    TContainerStorage kind;  // not owning: the same items
    auto list = MakeRef<TThreadSafeLinkedList>(kind, std::list<void*>{&three, &one});
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_FALSE(list->IsEmpty());
    auto empty = MakeRef<TThreadSafeQueue>(kind, std::deque<void*>{});
    void* item = nullptr;
    EXPECT_FALSE(empty->Pop(item, 0, nullptr)) << "an empty copy is not signalled";
  }
  {
    TContainerStorage byValue;
    own(byValue);
    byValue.Compare = CompareInts;
    auto heap = MakeRef<TThreadSafePriorityQueue>(byValue, std::vector<void*>{&one, &three, &two});
    std::vector<int> order;
    for (void* item = nullptr; heap->Pop(item, 0, nullptr);) {
      order.push_back(*static_cast<int*>(item));
      DisposeInt(item);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  }
  {
    g_alive = 0;
    Ref<IInterface> job = Job(5);
    TContainerStorage interfaces;
    interfaces.IsDataOwner = true;
    interfaces.DataKind = dkInterface;
    {
      auto copy = MakeRef<TThreadSafeQueue>(interfaces, std::deque<void*>{job.get()});
      EXPECT_EQ(RefCountOf(job), 2) << "the copy holds a reference of its own";
    }
    EXPECT_EQ(RefCountOf(job), 1);
  }
  // Owned pointers without a duplicate routine cannot be copied.
  TContainerStorage noCopy;
  own(noCopy);
  noCopy.DuplicateProc = nullptr;
  EXPECT_THROW(MakeRef<TThreadSafeQueue>(noCopy, std::deque<void*>{&one}), EQueueError);
}

TEST(ThreadSafeList, InsertBehindIsTheWalkedSideInBothDirectionsUpToTheSentinels) {
  int v[] = {0, 1, 2, 3, 20, 30, 99, 7};
  auto list = CreateStructureFactory()->NewLinkedList(false, nullptr);
  for (int i : {1, 2, 3}) list->Append(&v[i]);
  auto order = [&] {
    std::vector<int> out;
    auto it = list->GetIterator(false);
    for (it->First(); !it->IsDone(); it->Next()) out.push_back(*static_cast<int*>(it->Current()));
    return out;
  };
  auto refused = [](const Ref<IThreadSafeListIterator>& it, void* item) {
    try {
      it->InsertAhead(item);
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("inserted");
  };
  {
    auto back = list->GetIterator(true);
    back->First();                // on 3
    back->InsertBehind(&v[5]);    // after it: the side walked going backwards
    back->InsertAhead(&v[4]);     // before it
    while (!back->Next()) {
    }
    // Off the front, on the head sentinel: behind it is the first node, and
    // nothing lies ahead.
    back->InsertBehind(&v[0]);
    EXPECT_EQ(refused(back, &v[7]), "Cannot insert beyond the end of the list");
  }
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 20, 3, 30}));
  {
    auto forward = list->GetIterator(false);
    forward->First();
    while (!forward->Next()) {
    }
    forward->InsertBehind(&v[6]);  // on the tail sentinel: appended
    EXPECT_EQ(refused(forward, &v[7]), "Cannot insert beyond the end of the list");
  }
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 20, 3, 30, 99}));
}

TEST(ThreadSafeList, AnIteratorKeepsOtherThreadsOutUntilDetached) {
  auto list = CreateStructureFactory()->NewInterfaceLinkedList();
  list->AppendIntf(Job(1));
  auto it = list->GetIterator(false);
  std::thread other([&] { list->AppendIntf(Job(2)); });
  int seen = 0;
  for (it->First(); !it->IsDone(); it->Next()) ++seen;
  EXPECT_EQ(seen, 1);  // the other thread's item cannot appear meanwhile
  it->Detach();
  other.join();
  EXPECT_EQ(list->GetCount(), 2);
  Ref<IInterface> out;
  EXPECT_TRUE(list->PopFirstIntf(out, 0, nullptr));
  EXPECT_EQ(NumberOf(out), 1);
  EXPECT_TRUE(list->ExamineFirstIntf(out, 0, nullptr));
  EXPECT_EQ(NumberOf(out), 2);
  EXPECT_EQ(RefCountOf(out), 2);
}

}  // namespace
}  // namespace qv
