// The local terminology manager's stand-in and the one-build-at-a-time rule.
#include "terminology/snomed_lite_manager.h"

#include <gtest/gtest.h>

#include <future>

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

TEST(SnomedLiteStandIn, HoldsNoDataAndCannotBuild) {
  Ref<ISnomedLiteManager> m = GetSnomedLiteManager();
  EXPECT_FALSE(m->IsReady(false));
  EXPECT_FALSE(m->IsReady(true));
  m->Close();
  EXPECT_EQ(Refusal([&] { m->BuildFromFolder("/tmp"); }), kNoTerminologyInstalled);
  // A refused build does not block the next one.
  EXPECT_EQ(Refusal([&] { m->BuildFromFolder("/tmp"); }), kNoTerminologyInstalled);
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
    if (fail) throw std::runtime_error("bad file in " + folder);
    started.set_value();
    release.get_future().wait();
  }
};

TEST(SnomedLiteManagerBase, RefusesASecondBuildWhileOneRuns) {
  auto m = MakeRef<TGatedManager>();
  auto first = std::async(std::launch::async, [&] { m->BuildFromFolder("/data/a"); });
  m->started.get_future().wait();
  EXPECT_TRUE(m->Building());
  EXPECT_EQ(Refusal([&] { m->BuildFromFolder("/data/b"); }), "Database already being built");
  m->release.set_value();
  first.get();
  EXPECT_FALSE(m->Building());
  // A failed build ends the build too.
  m->fail = true;
  EXPECT_THROW(m->BuildFromFolder("/data/c"), std::runtime_error);
  EXPECT_FALSE(m->Building());
}

TEST(SnomedLiteManager, InstallingReplacesTheStandIn) {
  auto mine = MakeRef<TGatedManager>();
  Ref<ISnomedLiteManager> old = SetSnomedLiteManager(mine);
  EXPECT_EQ(GetSnomedLiteManager(), Ref<ISnomedLiteManager>(mine));
  SetSnomedLiteManager(nullptr);
  EXPECT_FALSE(GetSnomedLiteManager() == Ref<ISnomedLiteManager>(mine));
  EXPECT_EQ(Refusal([] { GetSnomedLiteManager()->BuildFromFolder("x"); }), kNoTerminologyInstalled);
  SetSnomedLiteManager(old);
}

}  // namespace
}  // namespace qv
