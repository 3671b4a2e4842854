// The process-wide local terminology manager and the one-build-at-a-time rule.
#include "terminology/snomed_lite_manager.h"

#include <gtest/gtest.h>

#include <future>

#include "terminology/snomed_lite_database.h"
#include "util/exceptions.h"

namespace qv {
namespace {

std::string Refusal(const std::function<void()>& f) {
  try {
    f();
  } catch (const EHL7FailedMethod& e) {
    return e.what();
  }
  return "<none>";
}

TEST(SnomedLiteManager, TheProcessWideOneIsTheDatabase) {
  Ref<ISnomedLiteManager> m = GetSnomedLiteManager();
  EXPECT_NE(dynamic_cast<TSnomedLiteManager*>(m.get()), nullptr);
  EXPECT_EQ(GetSnomedLiteManager(), m) << "made once";
}

// A build that waits for the test, or fails when told to.
class TGatedManager : public TSnomedLiteManagerBase {
 public:
  bool IsReady(bool) override { return false; }
  void Close() override {}
  std::promise<void> started;
  std::promise<void> release;
  bool fail = false;

 protected:
  void DoBuild(const std::string& folder) override {
    // The failure check must come before the promises are touched: each can be used only once, so
    // after one full build a second set_value would throw std::future_error instead of this error.
    if (fail) throw std::runtime_error("bad file in " + folder);
    started.set_value();
    release.get_future().wait();
  }
};

TEST(SnomedLiteManagerBase, RefusesASecondBuildWhileOneRuns) {
  auto m = MakeRef<TGatedManager>();
  // std::launch::async is required, since a deferred call would not run until get() and the wait
  // on started would hang.
  auto first = std::async(std::launch::async, [&] { m->BuildFromFolder("/data/a"); });
  // Once started is set, the build is inside DoBuild and stays there until release, so the checks
  // below don't race with it.
  m->started.get_future().wait();
  EXPECT_TRUE(m->Building());
  EXPECT_EQ(Refusal([&] { m->BuildFromFolder("/data/b"); }), "Database already being built");
  m->release.set_value();
  // get() waits for the build to return and rethrows its error, so Building() is read only
  // afterwards.
  first.get();
  EXPECT_FALSE(m->Building());
  // A failed build ends the build too.
  m->fail = true;
  EXPECT_THROW(m->BuildFromFolder("/data/c"), std::runtime_error);
  EXPECT_FALSE(m->Building());
}

TEST(SnomedLiteManager, InstallingReplacesTheDatabase) {
  auto mine = MakeRef<TGatedManager>();
  Ref<ISnomedLiteManager> old = SetSnomedLiteManager(mine);
  EXPECT_EQ(GetSnomedLiteManager(), Ref<ISnomedLiteManager>(mine));
  SetSnomedLiteManager(nullptr);
  // A manager without a database refuses its database operations.
  EXPECT_EQ(Refusal([&] { mine->CreateProcessor(); }), kNoTerminologyInstalled);
  // With null installed, the next GetSnomedLiteManager() yields a TSnomedLiteManager, not mine.
  SetSnomedLiteManager(nullptr);
  EXPECT_FALSE(GetSnomedLiteManager() == Ref<ISnomedLiteManager>(mine));
  EXPECT_NE(dynamic_cast<TSnomedLiteManager*>(GetSnomedLiteManager().get()), nullptr) << "the database again";
  SetSnomedLiteManager(old);
}

}  // namespace
}  // namespace qv
