/*
 * Drives TUpgradeManager through whole upgrade cycles with a fake GUI, fake server requests and a
 * fake host program. The check timer starts a cycle, worker threads ask for the version and
 * download the build, and their results come back as posted calls that the test pumps. When a
 * download is complete the changeover timer is armed, and firing it leads to the install message
 * and the launch. Timers fire only when the test says so, so intervals are checked as numbers and
 * not waited for. A last test covers TServiceManager, which controls services through a launcher.
 */
#include <gtest/gtest.h>

#include "config/upgrade_manager.h"
#include "config_test_support.h"
#include "upgrade_test_support.h"
#include "util/encoders.h"

namespace qv {
namespace {

using upgrade_test::TFakeGui;
using upgrade_test::TFakeHost;
using upgrade_test::TRequestsScope;

// The manager holds on to host_ and upgrade_, and its clients use the services of gui_ and
// requests_. It is declared last so that it is destroyed before them.
class UpgradeManagerTest : public test::ConfigTest {
 protected:
  void SetUp() override {
    // The base class has to run first, since it prepares the config_ used on the next line.
    ConfigTest::SetUp();
    upgrade_ = config_->GetUpgradeConfig();
  }
  void TearDown() override {
    // Settling comes first because it needs the manager's client; the manager then goes before the
    // base class takes down the configuration it works with.
    Settle();
    manager_.reset();
    ConfigTest::TearDown();
  }
  // Lets the threads of the last cycle end, so that nothing of this test
  // reaches the next.
  void Settle() {
    if (!manager_ || !manager_->Client()) return;
    Ref<TAutoUpgradeClient> c = manager_->Client();
    // The local c and the manager each hold one reference, so a count above 2 means that something
    // of the cycle, such as a running thread, still holds the client. Pumping goes on meanwhile
    // because those threads may have calls waiting.
    EXPECT_TRUE(gui_.PumpUntil([&] { return c->GetRefCount() <= 2; }));
  }
  // Builds the manager at the first call and not in SetUp, so a test can change upgrade_ and host_
  // before the constructor sees them. A test that sets the frequency or switches upgrades off does
  // so before calling this.
  TUpgradeManager& Manager() {
    if (!manager_) {
      manager_ = std::make_unique<TUpgradeManager>(host_, upgrade_);
      // Replaces the factory before any timer has fired, so that every client made for the test
      // uses the test's configuration and downloads below its own directory.
      manager_->MakeClient = [this](IUpgradeHost& host) {
        auto c = MakeRef<TAutoUpgradeClient>(host);
        c->SetConfig(config_);
        c->SetDownloadFolder(dir_ / "download");
        return c;
      };
    }
    return *manager_;
  }
  // The offered hash is computed from the very text that the fake serves as the build, so the
  // download passes its hash check. A test for a bad download sets the two apart by hand.
  void OfferBuild(const std::string& version) {
    requests_.requests->body = "new build";
    requests_.requests->Offer(MD5Hex("new build"), "", version);
  }
  // Fires the check timer and lets the cycle run until it ends or the
  // download is complete.
  void RunCheck() {
    ASSERT_TRUE(gui_.FireTimer(Manager().CheckTimer()));
    // The manager stays busy while a finished download waits for its changeover, so waiting for
    // Busy() alone would run into the time limit. The second condition ends the wait in that case.
    ASSERT_TRUE(gui_.PumpUntil([&] { return !manager_->Busy() || manager_->ChangeoverTimer().GetEnabled(); }));
  }

  TFakeGui gui_;
  TRequestsScope requests_;
  TFakeHost host_;
  Ref<IUpgradeConfig> upgrade_;
  std::unique_ptr<TUpgradeManager> manager_;
};

TEST_F(UpgradeManagerTest, TheFirstCheckComesAfterTheInitialWaitThenEveryFrequencyHours) {
  upgrade_->SetFrequency(2);
  TUpgradeManager& m = Manager();
  EXPECT_TRUE(m.CheckTimer().GetEnabled());
  EXPECT_EQ(m.CheckTimer().GetInterval(), 10000);
  // Changing the wait re-arms the pending first check at once: 3 seconds become 3000 ms.
  m.SetInitialWaitSecs(3);
  EXPECT_EQ(m.CheckTimer().GetInterval(), 3000);
  EXPECT_FALSE(m.ChangeoverTimer().GetEnabled());
  EXPECT_EQ(m.ChangeoverTimer().GetInterval(), 100);
  OfferBuild("1.0.0.1");  // this build: nothing newer
  RunCheck();
  EXPECT_FALSE(m.Busy());
  EXPECT_FALSE(m.GetActive());
  EXPECT_TRUE(m.CheckTimer().GetEnabled());
  // From here on the configured frequency rules: 2 hours are 7,200,000 ms.
  EXPECT_EQ(m.CheckTimer().GetInterval(), 2 * 3600000);
  m.SetInitialWaitSecs(5);  // after the first check it no longer governs
  EXPECT_EQ(m.CheckTimer().GetInterval(), 2 * 3600000);
  EXPECT_TRUE(host_.information.empty());
}

TEST_F(UpgradeManagerTest, WithEnabledOffNoCheckRunsEvenAfterTheComponentIsEnabled) {
  upgrade_->SetEnabled(false);
  TUpgradeManager& m = Manager();
  EXPECT_FALSE(m.GetEnabled());
  EXPECT_FALSE(m.CheckTimer().GetEnabled());
  // The setting in the configuration has the last word: enabling the component does not arm the
  // timer while the setting is off.
  m.SetEnabled(true);
  EXPECT_FALSE(m.CheckTimer().GetEnabled());
  EXPECT_FALSE(gui_.FireTimer(Manager().CheckTimer()));
  EXPECT_EQ(requests_.requests->versionCalls, 0);
}

TEST_F(UpgradeManagerTest, TheFirstCheckWaitsForALogin) {
  host_.loggedIn = false;
  TUpgradeManager& m = Manager();
  m.CheckOnlyWhenAlreadyLoggedIn = true;
  OfferBuild("1.0.0.1");
  // Without a login each firing only leaves the timer armed at the initial wait; it neither counts
  // as the first check nor asks the server.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(gui_.FireTimer(Manager().CheckTimer()));
    EXPECT_TRUE(m.CheckTimer().GetEnabled());
    EXPECT_EQ(m.CheckTimer().GetInterval(), 10000);
  }
  EXPECT_FALSE(m.FirstCheckDone());
  EXPECT_EQ(requests_.requests->versionCalls, 0);
  host_.loggedIn = true;
  RunCheck();
  EXPECT_EQ(requests_.requests->versionCalls, 1);
}

TEST_F(UpgradeManagerTest, AUserRequestLogsInFirstAndTellsWhenNothingIsNewer) {
  host_.loggedIn = false;
  host_.loginSucceeds = false;
  TUpgradeManager& m = Manager();
  // The login attempt fails, so the request ends here before anything is sent to the server.
  m.CheckForUpgrade(true, true);
  EXPECT_EQ(host_.logins, 1);
  EXPECT_FALSE(m.Busy());
  EXPECT_EQ(requests_.requests->versionCalls, 0);

  host_.loginSucceeds = true;
  OfferBuild("1.0.0.1");
  m.CheckForUpgrade(true, true);
  EXPECT_EQ(host_.logins, 2);
  EXPECT_TRUE(m.Busy());
  m.CheckForUpgrade(true, false);  // busy: no second check
  ASSERT_TRUE(gui_.PumpUntil([&] { return !m.Busy(); }));
  EXPECT_EQ(requests_.requests->versionCalls, 1);
  // A request by the user gets an answer even when there is nothing new, whereas the timed check
  // in the first test stays silent.
  EXPECT_EQ(host_.information, std::vector<std::string>{"No updates are available at this time."});
}

TEST_F(UpgradeManagerTest, WithoutPromptingANewerBuildInstallsWithNoDialog) {
  upgrade_->SetPromptUser(false);
  TUpgradeManager& m = Manager();
  OfferBuild("1.0.0.2");
  RunCheck();
  EXPECT_TRUE(m.ChangeoverTimer().GetEnabled());
  EXPECT_FALSE(m.GetActive());
  ASSERT_TRUE(gui_.FireTimer(Manager().ChangeoverTimer()));
  EXPECT_EQ(host_.prompts, 0);
  EXPECT_TRUE(host_.information.empty());
  EXPECT_TRUE(host_.errors.empty());
  ASSERT_EQ(host_.launcher.started.size(), 1u);
  // The first argument tells the new build which program file it is to replace, namely the one now
  // running.
  EXPECT_EQ(host_.launcher.started[0].args[0], "install=" + ThisProgramFile());
  // The single false says that the program was ended once, and as an ordinary program rather than
  // a service.
  EXPECT_EQ(host_.ended, std::vector<bool>{false});
  EXPECT_FALSE(m.Busy());
}

TEST_F(UpgradeManagerTest, TheInstallMessageWaitsUntilTheProgramIsReady) {
  TUpgradeManager& m = Manager();
  bool ready = false;
  int asked = 0;
  // The manager asks this on each firing of the changeover timer. While the answer is false the
  // timer stays enabled and the cycle stays busy, so the same question comes again at the next
  // firing.
  m.OnIsAppReadyForImmediateChangeover = [&](TUpgradeManager*) {
    ++asked;
    return ready;
  };
  OfferBuild("1.0.0.2");
  RunCheck();
  EXPECT_EQ(host_.prompts, 1);  // the download prompt, answered Yes
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(gui_.FireTimer(Manager().ChangeoverTimer()));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(host_.information.empty());
  EXPECT_TRUE(m.Busy());
  ready = true;
  ASSERT_TRUE(gui_.FireTimer(Manager().ChangeoverTimer()));
  ASSERT_EQ(host_.information.size(), 1u);
  EXPECT_EQ(host_.information[0],
            "A new version of Quorvane Template Editor has been downloaded and is ready to be installed. \n\n"
            "Click OK to start using the latest version now!");
  EXPECT_EQ(host_.launcher.started.size(), 1u);
  // The changeover timer is off once the install has started, so it cannot launch a second one.
  EXPECT_FALSE(gui_.FireTimer(Manager().ChangeoverTimer()));
}

TEST_F(UpgradeManagerTest, DecliningOrFailingEndsTheCycle) {
  struct Case {
    const char* what;
    bool promptAnswer;
    bool installAnswer;
    bool record;  // the server answers a record
    bool rearmed;
  };
  // The first two rows end before a download exists, and the check timer is armed again. In the
  // third the build is already downloaded and the user refuses to install it, which leaves the
  // check timer off.
  const Case cases[] = {
      {"download prompt declined", false, true, true, true},
      {"version check failed", true, true, false, true},
      {"install message declined", true, false, true, false},
  };
  for (const Case& c : cases) {
    // Settling must come before the reset, because it reaches the running threads through the old
    // manager's client.
    Settle();
    host_ = TFakeHost();
    host_.promptAnswer = c.promptAnswer;
    host_.informationAnswer = c.installAnswer;
    manager_.reset();
    TUpgradeManager& m = Manager();
    if (c.record)
      OfferBuild("1.0.0.2");
    else
      requests_.requests->rows.clear();
    RunCheck();
    // Only the last case gets as far as a finished download, so only there is the changeover timer
    // enabled and able to fire.
    if (c.promptAnswer && c.record) {
      ASSERT_TRUE(gui_.FireTimer(Manager().ChangeoverTimer())) << c.what;
    }
    EXPECT_FALSE(m.Busy()) << c.what;
    EXPECT_FALSE(m.GetActive()) << c.what;
    EXPECT_EQ(m.CheckTimer().GetEnabled(), c.rearmed) << c.what;
    if (c.rearmed) {
      // The default frequency of 6 hours applies: 21,600,000 ms.
      EXPECT_EQ(m.CheckTimer().GetInterval(), 6 * 3600000) << c.what;
    }
    EXPECT_TRUE(host_.launcher.started.empty()) << c.what;
  }
}

TEST_F(UpgradeManagerTest, AFailedDownloadReArmsTheCheck) {
  upgrade_->SetPromptUser(false);
  TUpgradeManager& m = Manager();
  // The hash belongs to a different text than the body served below, so the download fails its
  // check and the changeover timer is never armed.
  requests_.requests->Offer(MD5Hex("another build"), "", "1.0.0.2");
  requests_.requests->body = "new build";
  RunCheck();
  EXPECT_FALSE(m.Busy());
  EXPECT_TRUE(m.CheckTimer().GetEnabled());
  EXPECT_FALSE(m.ChangeoverTimer().GetEnabled());
}

TEST_F(UpgradeManagerTest, OnlyUpgradeEventsAreHandled) {
  TUpgradeManager& m = Manager();
  // Set by hand, without a check, so that any change of the active state below can only come from
  // the events.
  m.SetActive(true);
  Ref<IStatusManager> status = GetFramework()->GetStatusManager();
  status->SignalEvent(3, "logged in", 1, 0);
  gui_.Pump();
  EXPECT_TRUE(m.GetActive());
  EXPECT_EQ(requests_.requests->versionCalls, 0);
  // An event with code 4 ends the active state, while the one with code 3 above left it alone.
  status->SignalEvent(4, "No upgrades are available at this time", 0, 0);
  gui_.Pump();
  EXPECT_FALSE(m.GetActive());
}

TEST(ServiceManager, ServicesAreControlledThroughSystemctlArgumentLists) {
  upgrade_test::TRecordingLauncher launcher;
  {
    // The launcher finds no systemctl, so opening the manager fails, and the calls that depend on
    // it fail as well.
    TServiceManager none(launcher);
    EXPECT_FALSE(none.OpenManager());
    EXPECT_FALSE(none.OpenService("qv"));
    EXPECT_FALSE(none.StartService());
  }
  launcher.found["systemctl"] = "/usr/bin/systemctl";
  TServiceManager sm(launcher);
  ASSERT_TRUE(sm.OpenManager());
  // The launcher repeats this exit code until it is replaced. As the calls below show, 4 means
  // there is no such service, 3 that it exists but is not running, and 0 that it runs.
  launcher.runResults = {4};
  EXPECT_FALSE(sm.OpenService("missing"));
  launcher.runResults = {3};
  // The name holds a space and shell characters on purpose: it must reach systemctl as one
  // argument, placed after "--" so that it cannot be read as an option.
  ASSERT_TRUE(sm.OpenService("qv; rm -rf /"));
  EXPECT_FALSE(sm.IsRunning());
  launcher.runResults = {0};
  EXPECT_TRUE(sm.StartService());
  EXPECT_TRUE(sm.IsRunning());
  // Start arguments are refused even though the launcher would still report success with 0.
  EXPECT_FALSE(sm.StartServiceWithArgs(1, {"x"}));
  EXPECT_EQ(launcher.ran.back().program, "/usr/bin/systemctl");
  EXPECT_EQ(launcher.ran.back().args, (std::vector<std::string>{"is-active", "--quiet", "--", "qv; rm -rf /"}));
  EXPECT_FALSE(sm.CloseService());
  EXPECT_FALSE(sm.IsServiceOpen());
  sm.CloseManager();
  EXPECT_FALSE(sm.IsManagerOpen());
}

}  // namespace
}  // namespace qv
