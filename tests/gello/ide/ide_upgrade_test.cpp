// The IDE window's upgrade manager: checks for a newer build from the
// server without a login (the main form waits for one).
#include <filesystem>

#include "config/upgrade_manager.h"
#include "config/upgrade_test_support.h"
#include "config_ui/upgrade/upgrade_prompt.h"
#include "gello/ide/ide_test_support.h"
#include "platform/ui/qt_process_launcher.h"
#include "util/encoders.h"

namespace qv::test {
namespace {

class IDEUpgradeTest : public IDETest {
 protected:
  void TearDown() override {
    // The cycle's threads end before the window and the fake GUI go.
    if (ide_ && ide_->UpgradeManager() && ide_->UpgradeManager()->Client()) {
      Ref<TAutoUpgradeClient> c = ide_->UpgradeManager()->Client();
      EXPECT_TRUE(gui_.PumpUntil([&] { return c->GetRefCount() <= 2; }));
    }
    IDETest::TearDown();
  }
  upgrade_test::TFakeGui gui_;  // in place before the window makes its timers
  upgrade_test::TRequestsScope requests_;
};

TEST_F(IDEUpgradeTest, TheWindowChecksForUpgradesWithoutALogin) {
  TUpgradeManager* m = Ide().UpgradeManager();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->CheckOnlyWhenAlreadyLoggedIn);
  EXPECT_TRUE(m->GetEnabled());
  EXPECT_EQ(m->GetInitialWaitSecs(), 10);
  EXPECT_TRUE(m->LoginNotNeeded);
  EXPECT_EQ(m->ServerToContact, daDOZ_A);
  EXPECT_TRUE(m->CheckTimer().GetEnabled());
  EXPECT_EQ(m->CheckTimer().GetInterval(), 10000);

  TQtProcessLauncher launcher;
  ASSERT_FALSE(TQtUpgradeHost(launcher).IsLoggedIn()) << "the check must run with nobody logged in";
  m->MakeClient = [this](IUpgradeHost& host) {
    auto c = MakeRef<TAutoUpgradeClient>(host);
    c->SetDownloadFolder(dir_ / "download");
    return c;
  };
  requests_.requests->Offer(MD5Hex("new build"), "", "1.0.0.1");  // this build: nothing newer
  ASSERT_TRUE(gui_.FireTimer(m->CheckTimer()));
  ASSERT_TRUE(gui_.PumpUntil([&] { return !m->Busy(); }));
  EXPECT_EQ(requests_.requests->versionCalls, 1);
  EXPECT_TRUE(m->CheckTimer().GetEnabled()) << "the next check is armed";

  // Needing a login, the same check asks nothing.
  m->LoginNotNeeded = false;
  m->CheckForUpgrade(false, false);
  EXPECT_FALSE(m->Busy());
  EXPECT_EQ(requests_.requests->versionCalls, 1);
}

}  // namespace
}  // namespace qv::test
