#include "util/sync_objects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <vector>

#include "util/exceptions.h"

namespace qv {
namespace {

TEST(MclEvent, AutoResetIsTakenByOneWaitManualStaysSet) {
  TMclEvent automatic(false, true), manual(true, true);
  EXPECT_EQ(automatic.WaitFor(0), WAIT_OBJECT_0);
  EXPECT_EQ(automatic.WaitFor(0), WAIT_TIMEOUT);
  EXPECT_EQ(manual.WaitFor(0), WAIT_OBJECT_0);
  EXPECT_EQ(manual.WaitFor(0), WAIT_OBJECT_0);
  EXPECT_TRUE(manual.ResetEvent());
  EXPECT_EQ(manual.WaitFor(0), WAIT_TIMEOUT);
  EXPECT_EQ(automatic.GetLastError(), 0u);
}

TEST(MclEvent, WaiterOnAnotherThreadWakesWhenSet) {
  TMclEvent go(false, false);
  uint32_t result = 0;
  std::thread t([&] { result = go.WaitFor(INFINITE); });
  go.SetEvent();
  t.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
}

TEST(MclEvent, NamedEventsAreSharedWithinTheProcess) {
  {
    TMclEvent first(true, false, "QV_TEST_EVENT");
    EXPECT_EQ(first.GetLastError(), 0u);
    TMclEvent second(true, false, "QV_TEST_EVENT");
    EXPECT_EQ(second.GetLastError(), ERROR_ALREADY_EXISTS);
    auto opened = TMclEvent::CreateOpen("QV_TEST_EVENT");
    opened->SetEvent();
    EXPECT_EQ(first.WaitFor(0), WAIT_OBJECT_0);
    EXPECT_EQ(second.WaitFor(0), WAIT_OBJECT_0);
    // Names are case-sensitive and one namespace holds every kind.
    TMclEvent other(true, false, "qv_test_event");
    EXPECT_EQ(other.GetLastError(), 0u);
    try {
      TMclSemaphore clash(0, 1, "QV_TEST_EVENT");
      FAIL();
    } catch (const EOSError& e) {
      EXPECT_EQ(e.ErrorCode, ERROR_INVALID_HANDLE);
    }
  }
  // The name dies with its last holder.
  TMclEvent again(true, false, "QV_TEST_EVENT");
  EXPECT_EQ(again.GetLastError(), 0u);
  EXPECT_EQ(again.WaitFor(0), WAIT_TIMEOUT);
  try {
    TMclEvent::CreateOpen("QV_NO_SUCH_EVENT");
    FAIL();
  } catch (const EOSError& e) {
    EXPECT_EQ(e.ErrorCode, ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(e.what(), "System Error.  Code: 2.\r\nThe system cannot find the file specified.");
  }
}

TEST(MclSemaphore, CountsAndRefusesReleasesBeyondTheMaximum) {
  TMclSemaphore s(1, 2);
  EXPECT_EQ(s.WaitFor(0), WAIT_OBJECT_0);
  EXPECT_EQ(s.WaitFor(0), WAIT_TIMEOUT);
  int32_t previous = -1;
  EXPECT_TRUE(s.Release(2, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_FALSE(s.Release(1));
  EXPECT_FALSE(s.Release(0));
  {
    Ref<IInterface> held(new TMclAutoLock(s));
    EXPECT_EQ(s.WaitFor(0), WAIT_OBJECT_0);  // the second unit
    EXPECT_EQ(s.WaitFor(0), WAIT_TIMEOUT);
  }
  EXPECT_EQ(s.WaitFor(0), WAIT_OBJECT_0);  // given back by the lock
  EXPECT_THROW(TMclSemaphore(3, 2), EOSError);
}

// Threads that meet at the lock all the time still take it one at a time:
// no increment made under it is lost, and a waiter sleeps until it is left.
TEST(AdaptiveMutex, ThreadsMeetingAtItTakeItOneAtATime) {
  TAdaptiveMutex lock;
  long count = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        std::lock_guard<TAdaptiveMutex> g(lock);
        ++count;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(count, 8 * 20000);

  std::atomic<bool> taken{false};
  std::unique_lock<TAdaptiveMutex> held(lock);
  std::thread waiter([&] {
    std::lock_guard<TAdaptiveMutex> g(lock);
    taken = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(taken);
  held.unlock();
  waiter.join();
  EXPECT_TRUE(taken);
}

TEST(MclAutoLock, LeavesTheSectionEvenWhenTheHolderRaised) {
  TMclCriticalSection cs;
  try {
    auto lock = AutoLock(cs);
    throw std::runtime_error("holder failed");
  } catch (const std::runtime_error&) {
  }
  bool free = false;
  std::thread t([&] {
    free = cs.Native().try_lock();
    if (free) cs.Leave();
  });
  t.join();
  EXPECT_TRUE(free);
  // Re-entrant for its owner.
  auto outer = AutoLock(cs);
  auto inner = AutoLock(cs);
}

TEST(MclWaitableCollection, SixtyFifthHandleIsRefused) {
  TMclWaitableCollection c;
  std::vector<std::unique_ptr<TMclEvent>> events;
  for (int i = 0; i < 64; ++i) {
    events.push_back(std::make_unique<TMclEvent>(true, false));
    EXPECT_TRUE(c.Add(*events.back()));
  }
  TMclEvent extra(true, false);
  EXPECT_FALSE(c.Add(extra));
  EXPECT_FALSE(c.AddHandle(extra.GetHandle()));
  EXPECT_EQ(c.Count(), 64u);
  events[63]->SetEvent();
  EXPECT_EQ(c.WaitFor(false, INFINITE), 63u);
  EXPECT_EQ(c.SignalledIndex(), 63u);
}

TEST(MclWaitableCollection, WaitAnyAllAndMisuse) {
  TMclWaitableCollection empty;
  EXPECT_EQ(empty.WaitFor(false, 0), WAIT_FAILED);
  try {
    empty.WaitResultKind();
    FAIL();
  } catch (const EWaitableException& e) {
    EXPECT_STREQ(e.what(), "Invalid Call to WaitResult - no waits have occurred");
  }

  TMclEvent a(true, false), b(false, false);
  TMclWaitableCollection c;
  c.Add(a);
  c.Add(b);
  EXPECT_THROW(c.WaitResultKind(), EWaitableException);  // no wait yet
  EXPECT_EQ(c.WaitFor(false, 0), WAIT_TIMEOUT);
  EXPECT_EQ(c.WaitResultKind(), TWaitResultKind::wrTimeout);
  EXPECT_THROW(c.SignalledIndex(), EAssertionFailed);
  b.SetEvent();
  EXPECT_EQ(c.WaitFor(true, 0), WAIT_TIMEOUT);  // all: a is still unset
  EXPECT_EQ(c.WaitFor(false, 0), 1u);          // any: takes the auto-reset b
  b.SetEvent();
  a.SetEvent();
  EXPECT_EQ(c.WaitFor(false, 0), 0u);  // the lowest index wins
  EXPECT_EQ(c.WaitFor(true, 0), 0u);
  EXPECT_EQ(b.WaitFor(0), WAIT_TIMEOUT);  // the wait for all took b

  TMclWaitableCollection copy;
  copy.Assign(c);
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy.WaitFor(false, 0), 0u);
}

TEST(MclWaitableCollection, ResultKinds) {
  struct Case {
    uint32_t result, count;
    TWaitResultKind kind;
  };
  const Case cases[] = {
      {0, 2, TWaitResultKind::wrSignalled},  {1, 2, TWaitResultKind::wrSignalled},
      {2, 2, TWaitResultKind::wrError},      {258, 2, TWaitResultKind::wrTimeout},
      {128, 2, TWaitResultKind::wrAbandoned}, {129, 2, TWaitResultKind::wrAbandoned},
      {130, 2, TWaitResultKind::wrError},    {WAIT_FAILED, 2, TWaitResultKind::wrError},
  };
  for (const auto& c : cases) EXPECT_EQ(WaitResultKind(c.result, c.count), c.kind) << c.result;
  EXPECT_TRUE(IsWaitTimeout(258));
  EXPECT_FALSE(IsWaitTimeout(0));
}

TEST(MclLinkedList, FifoRecyclesNodesAndResetsWhenEmpty) {
  TMclLinkedList list;
  TMclData d = -1;
  EXPECT_FALSE(list.GetFromHead(d, 0));
  EXPECT_EQ(d, -1);
  for (TMclData v : {1, 2, 3}) EXPECT_TRUE(list.PutOnTail(v));
  EXPECT_EQ(list.Count(), 3);
  for (TMclData v : {1, 2, 3}) {
    EXPECT_TRUE(list.GetFromHead(d, 0));
    EXPECT_EQ(d, v);
  }
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.GetFromHead(d, 0));  // the event was reset
  EXPECT_EQ(list.SpareNodes(), 3u);
  list.PutOnTail(4);
  EXPECT_EQ(list.SpareNodes(), 2u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.GetFromHead(d, 0));
}

TEST(MclLinkedList, RemoveMatchingTakesTheFirstMatchAndNeverBlocks) {
  TMclLinkedList list;
  TMclData d = 0;
  auto equal = [](TMclData value, TMclData data) { return value == data; };
  EXPECT_FALSE(list.RemoveMatching(5, d, equal));
  for (TMclData v : {4, 5, 6}) list.PutOnTail(v);
  EXPECT_TRUE(list.RemoveMatching(5, d, equal));
  EXPECT_EQ(d, 5);
  EXPECT_FALSE(list.RemoveMatching(5, d, equal));
  EXPECT_TRUE(list.GetFromHead(d, 0));
  EXPECT_EQ(d, 4);
  EXPECT_TRUE(list.RemoveMatching(6, d, equal));
  EXPECT_FALSE(list.GetFromHead(d, 0));
}

TEST(MclQueue, CancelBeatsDataAndEndsAWaitingGet) {
  TMclQueue q;
  TMclEvent cancel(true, true);
  q.Put(7);
  TMclData d = 0;
  EXPECT_FALSE(q.Get(d, INFINITE, &cancel));
  EXPECT_EQ(d, 0);
  EXPECT_EQ(q.Count(), 1);
  cancel.ResetEvent();
  EXPECT_TRUE(q.Get(d, INFINITE, &cancel));
  EXPECT_EQ(d, 7);

  bool got = true;
  std::thread consumer([&] { got = q.Get(d, INFINITE, &cancel); });
  cancel.SetEvent();
  consumer.join();
  EXPECT_FALSE(got);
}

TEST(MclQueue, TwoConsumersOneItemOneReceivesTheOtherWaitsOn) {
  for (int round = 0; round < 100; ++round) {
    TMclQueue q;
    TMclEvent cancel(true, false);
    std::atomic<int> received{0}, cancelled{0};
    std::mutex m;
    std::condition_variable cv;
    auto consume = [&] {
      TMclData d = 0;
      if (q.Get(d, INFINITE, &cancel)) {
        EXPECT_EQ(d, 42);
        std::lock_guard<std::mutex> g(m);
        ++received;
        cv.notify_all();
      } else {
        ++cancelled;
      }
    };
    std::thread a(consume), b(consume);
    q.Put(42);
    {
      std::unique_lock<std::mutex> lk(m);
      cv.wait(lk, [&] { return received.load() > 0; });
    }
    // The other consumer is still waiting; only the cancel ends it.
    cancel.SetEvent();
    a.join();
    b.join();
    EXPECT_EQ(received.load(), 1);
    EXPECT_EQ(cancelled.load(), 1);
  }
}

}  // namespace
}  // namespace qv
