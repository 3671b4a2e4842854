// The fixed resource pool and its semaphore queue.
#include "framework/fixed_pool_mgr.h"

#include <gtest/gtest.h>

#include "platform/sys_exceptions.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Shared by all connections of a test. made counts only constructors that finished, and failNext
// is how many of the next ones are to throw.
struct TCounts {
  int made = 0, freed = 0, failNext = 0;
};
TCounts counts;

// A constructor that throws never has its destructor run, so a failed connection adds to neither
// made nor freed.
class TConnection : public TPooledItem {
 public:
  explicit TConnection(int32_t index) : TPooledItem(index), Index(index) {
    if (counts.failNext > 0) {
      --counts.failNext;
      throw std::runtime_error("database unreachable");
    }
    ++counts.made;
  }
  ~TConnection() override { ++counts.freed; }
  int32_t Index;
};

class FixedPoolTest : public ::testing::Test {
 protected:
  // The counts are global and outlive each pool, so they start from zero in every test.
  void SetUp() override { counts = {}; }
};

// Catches only E; another exception goes on to the test framework and fails the test.
template <class E, class F>
std::string RaisedText(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST_F(FixedPoolTest, AThirdAcquireOfTwoWaitsForTheTimeOut) {
  TSemaphoreQueue pool(PooledItemClass<TConnection>(), 20, 2);
  TPooledItem* a = pool.Acquire();
  TPooledItem* b = pool.Acquire();
  EXPECT_NE(a, b);
  EXPECT_EQ(RaisedText<EHL7PoolOverflow>([&] { pool.Acquire(); }),
            "The time out was reached while waiting for a semaphore resource.");
  pool.Release(a);
  // Reusing the free item is also why made is still 2 at the end.
  EXPECT_EQ(pool.Acquire(), a);  // the free item again
  pool.Release(a);
  pool.Release(b);
  EXPECT_EQ(counts.made, 2);
}

TEST_F(FixedPoolTest, AFailedItemGivesItsPlaceBackAndRenewsTheOthers) {
  TSemaphoreQueue pool(PooledItemClass<TConnection>(), 20, 2);
  TPooledItem* a = pool.Acquire();
  pool.Release(a);
  const uint32_t generation = pool.Manager().CurrentGeneration();

  counts.failNext = 1;
  // Takes the idle item without making one, so failNext is still 1 for the acquire that follows.
  pool.Acquire();  // the free item
  EXPECT_EQ(RaisedText<EHL7PoolOverflow>([&] { pool.Acquire(); }), "database unreachable");
  EXPECT_EQ(pool.Manager().CurrentGeneration(), generation + 1);
  // Both places are still there: the failure did not keep one.
  pool.Release(a);
  TPooledItem* renewed = pool.Acquire();
  // Had the failure kept its place, this second acquire would run into the time-out.
  TPooledItem* second = pool.Acquire();
  EXPECT_NE(renewed, a);  // made again for the new generation, at its index
  EXPECT_EQ(static_cast<TConnection*>(renewed)->Index, 0);
  EXPECT_EQ(static_cast<TConnection*>(second)->Index, 1);
  // Only a was freed; the connection that failed was never complete.
  EXPECT_EQ(counts.freed, 1);

  pool.Release(renewed);
  pool.Release(second);
}

TEST_F(FixedPoolTest, ManagerLimitsDiscardsAndShutDown) {
  EXPECT_NE(RaisedText<EAssertionFailed>([] { TFixedPoolMgr(TPooledItemClass(), 1); }).find("No  type for Pool to create"),
            std::string::npos);

  TFixedPoolMgr manager(PooledItemClass<TConnection>(), 3, true);
  // All three exist before the first Acquire, as the last constructor argument is true here.
  EXPECT_EQ(manager.Count(), 3);
  TPooledItem* a = manager.Acquire();
  TPooledItem* b = manager.Acquire();
  TPooledItem* c = manager.Acquire();
  EXPECT_TRUE(a->InUse() && b->InUse() && c->InUse());
  // Without the queue there is no waiting: a full manager raises at once.
  EXPECT_EQ(RaisedText<EHL7PoolOverflow>([&] { manager.Acquire(); }), "Pool is at maximum size");

  // b finds itself broken; the next acquire frees it and the other idle one.
  b->Discard = true;
  manager.Release(b);
  manager.Release(c);
  TPooledItem* next = manager.Acquire();
  EXPECT_EQ(counts.freed, 2);
  // Three items less the two freed, plus one new, gives 2.
  EXPECT_EQ(manager.Count(), 2);  // a, still out, and the new one
  EXPECT_FALSE(next->Discard);
  EXPECT_TRUE(next->InUse());
  manager.Release(next);
  manager.Release(a);
  // Releasing null is accepted and does nothing.
  manager.Release(nullptr);
}

TEST_F(FixedPoolTest, AStaleItemWhoseRenewalFailsStaysFree) {
  TFixedPoolMgr manager(PooledItemClass<TConnection>(), 2);
  TPooledItem* a = manager.Acquire();
  // No item is idle, so a new one has to be made; its failure starts a new generation while a is
  // still out.
  counts.failNext = 1;
  EXPECT_EQ(RaisedText<std::runtime_error>([&] { manager.Acquire(); }), "database unreachable");
  manager.Release(a);  // a is of an old generation now

  counts.failNext = 1;
  EXPECT_EQ(RaisedText<std::runtime_error>([&] { manager.Acquire(); }), "database unreachable");
  // The failed renewal must neither mark a as taken nor remove it.
  EXPECT_FALSE(a->InUse());
  EXPECT_EQ(manager.Count(), 1);

  // The third try succeeds and replaces a at index 0, so the count stays 1.
  TPooledItem* renewed = manager.Acquire();
  EXPECT_EQ(static_cast<TConnection*>(renewed)->Index, 0);
  EXPECT_EQ(manager.Count(), 1);
  EXPECT_EQ(counts.freed, 1);
  manager.Release(renewed);
}

TEST_F(FixedPoolTest, AfterShutDownAcquireRaisesAndReleaseIsIgnored) {
  TSemaphoreQueue pool(PooledItemClass<TConnection>(), 20, 1);
  TPooledItem* a = pool.Acquire();
  pool.Shutdown();
  // The only place is still taken, yet the shutdown error comes and not the time-out.
  EXPECT_EQ(RaisedText<EHL7PoolShutdownError>([&] { pool.Acquire(); }),
            "Server shutting down! - no new connections available");
  pool.Release(a);
  // Still marked as in use, because the release after the shutdown left the item alone.
  EXPECT_TRUE(a->InUse());
}

}  // namespace
}  // namespace qv
