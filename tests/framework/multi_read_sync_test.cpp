// The store's multi-reader, single-writer lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <thread>

#include "framework/ini_store.h"
#include "framework/multi_read_sync.h"

namespace qv {
namespace {

// Runs f on another thread; a lock that never comes free fails the test
// instead of hanging it.
template <class F>
bool FinishesOnAnotherThread(F f) {
  // The async policy forces a real second thread. A deferred task would run on the calling thread,
  // whose own holds on the lock could hide a lock left taken.
  auto done = std::async(std::launch::async, f);
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "deadlocked";
    // Returning would not help, because the destructor of a future from std::async waits for its
    // task and would hang the test.
    std::abort();
  }
  // Passes on an exception thrown by f.
  done.get();
  return true;
}

// Capitals take the lock and small letters release it, R for read and W for write. The releases
// need not mirror the order of taking: in "WRwr" the write ends while the read is still held. All
// sequences share one lock, so each must leave it free for the next.
TEST(MultiReadSync, TheSameThreadMayNestReadsAndWritesInAnyOrder) {
  TebMultiReadSync sync;
  const char* sequences[] = {"RRrr", "WWww", "WRrw", "WRwr", "RWwr", "RWrw", "RWRWwrwr"};
  for (const char* seq : sequences) {
    for (const char* p = seq; *p; ++p) {
      switch (*p) {
        case 'R': sync.BeginRead(); break;
        case 'r': sync.EndRead(); break;
        case 'W': sync.BeginWrite(); break;
        case 'w': sync.EndWrite(); break;
      }
    }
    // Fully released: another thread can write.
    EXPECT_TRUE(FinishesOnAnotherThread([&] {
      sync.BeginWrite();
      sync.EndWrite();
    })) << seq;
  }
}

TEST(MultiReadSync, UnmatchedEndsRaise) {
  TebMultiReadSync sync;
  EXPECT_THROW(sync.EndRead(), std::logic_error);
  EXPECT_THROW(sync.EndWrite(), std::logic_error);
  // Holding a read does not entitle the thread to end a write. The failed call must leave the read
  // in place, as the EndRead that follows still has to match it.
  sync.BeginRead();
  EXPECT_THROW(sync.EndWrite(), std::logic_error);
  sync.EndRead();
}

TEST(MultiReadSync, WritersExcludeEveryoneReadersOnlyWriters) {
  TebMultiReadSync sync;
  std::atomic<int> readers{0}, writers{0}, overlaps{0}, maxReaders{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        // Every fourth turn writes, shifted by the thread number so that the threads don't all
        // write in the same turn.
        if ((i + t) % 4 == 0) {
          sync.BeginWrite();
          // fetch_add returns the count before the addition, so anything but 0 means another
          // writer is inside. The counters change only while the lock is held, so each overlap
          // they show is a real one.
          if (writers.fetch_add(1) != 0 || readers.load() != 0) ++overlaps;
          std::this_thread::yield();
          writers.fetch_sub(1);
          sync.EndWrite();
        } else {
          sync.BeginRead();
          int now = readers.fetch_add(1) + 1;
          int seen = maxReaders.load();
          // A failed exchange loads the current maximum into seen, so the loop ends once the
          // stored value is at least now.
          while (now > seen && !maxReaders.compare_exchange_weak(seen, now)) {
          }
          if (writers.load() != 0) ++overlaps;
          std::this_thread::yield();
          readers.fetch_sub(1);
          sync.EndRead();
        }
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(overlaps.load(), 0);
}

TEST(MultiReadSync, ReadersHeldTogether) {
  // Two threads each hold a read while waiting for the other to take one:
  // only possible when reads are shared.
  TebMultiReadSync sync;
  std::latch both(2);
  EXPECT_TRUE(FinishesOnAnotherThread([&] {
    std::thread a([&] { sync.BeginRead(); both.arrive_and_wait(); sync.EndRead(); });
    std::thread b([&] { sync.BeginRead(); both.arrive_and_wait(); sync.EndRead(); });
    a.join();
    b.join();
  }));
}

// The latch makes sure both threads hold a read before either asks to write. If a writer simply
// waited for all other readers to leave, each would wait for the other for ever. Since both writes
// go through, one thread's write can come between the other's BeginRead and its granted
// BeginWrite, so values read earlier must be read again.
TEST(MultiReadSync, TwoReadersAskingToWriteBothGetIt) {
  TebMultiReadSync sync;
  std::latch reading(2);
  std::atomic<int> writes{0};
  EXPECT_TRUE(FinishesOnAnotherThread([&] {
    auto body = [&] {
      sync.BeginRead();
      reading.arrive_and_wait();
      sync.BeginWrite();
      ++writes;
      sync.EndWrite();
      sync.EndRead();
    };
    std::thread a(body), b(body);
    a.join();
    b.join();
  }));
  EXPECT_EQ(writes.load(), 2);
}

// The guards release in their destructors while the exception unwinds, the read before the write.
// The check needs another thread, because the same thread could nest into a lock that was still
// held.
TEST(MultiReadSync, AFailedWriteReleasesTheLock) {
  auto store = MakeRef<TebIniStore>(TebSettingsLocation{});
  ISync& sync = *store;
  try {
    TebWriteLock w(sync);
    TebReadLock r(sync);
    throw std::runtime_error("write failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(FinishesOnAnotherThread([&] {
    TebReadLock r(sync);
    TebWriteLock w(sync);
  }));
}

}  // namespace
}  // namespace qv
