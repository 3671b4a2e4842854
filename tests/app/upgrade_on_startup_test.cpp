/*
 * Covers the install step of an upgrade, where the newly started program puts itself in place of
 * an installed copy. The arguments are read into a request, the target and service name are
 * checked, and the upgrader then backs up the target, copies the running program over it and
 * restarts it. A failed attempt is repeated once after a wait; a second failure sends a mail and
 * opens the dialog, which goes on retrying. The tests use real program files in a temporary
 * folder, while starts, waits, dialogs and refusals are recorded through the environment's hooks.
 */
#include "app/upgrade_on_startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "app/app_test_support.h"
#include "app/upgrade_dialog.h"
#include "platform/sys_exceptions.h"
#include "processing/email_manager.h"
#include "processing/test_email_config.h"
#include "util/email_manager.h"
#include "util/unwritable_folder.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

using test::AppTempFolderTest;
using test::TRecordingLauncher;

// Only the "install" key makes a request; the key must match whole, so "installed" does not count.
// Values keep their case and quotes, and a missing facility gets a placeholder text.
TEST(UpgradeRequest, ReadsTheKeysWithoutRegardToCase) {
  struct Case {
    std::vector<std::string> args;
    bool present;
    TUpgradeRequest expected;
  } cases[] = {
      {{}, false, {}},
      {{"target=/x", "installed=/y"}, false, {}},
      {{"install=/opt/qv/QvADLEdit"}, true, {"/opt/qv/QvADLEdit", "", "", "<Unknown Facility>"}},
      {{"INSTALL=/a/QvADLEdit", "InstService=qv.service", "STARTPARAMS=-x \"a b\"", "namespaceid=NSW"},
       true,
       {"/a/QvADLEdit", "qv.service", "-x \"a b\"", "NSW"}},
      // The first of two wins.
      {{"install=/first", "install=/second"}, true, {"/first", "", "", "<Unknown Facility>"}},
  };
  for (const auto& c : cases) {
    const auto r = ReadUpgradeRequest(c.args);
    ASSERT_EQ(r.has_value(), c.present) << (c.args.empty() ? "" : c.args[0]);
    // The cases without a request stop here, so their expected values are never looked at.
    if (!r) continue;
    EXPECT_EQ(r->target, c.expected.target);
    EXPECT_EQ(r->service, c.expected.service);
    EXPECT_EQ(r->startParams, c.expected.startParams);
    EXPECT_EQ(r->facility, c.expected.facility);
  }
}

// The name ends up as an argument of systemctl, where a leading dash would read as an option.
// Spaces, shell characters and slashes are refused as well. The empty name is refused as a name,
// yet a request that gives no service still goes ahead.
TEST(UpgradeRequest, ServiceNamesThatCouldActAsOptionsAreRefused) {
  struct Case {
    std::string name;
    bool accepted;
  } cases[] = {
      {"qvadledit.service", true}, {"qv-editor@1.service", true}, {"", false},
      {"--now", false},            {"a b", false},                {"x;reboot", false},
      {"$(id)", false},            {"qv/../x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RefuseServiceName(c.name).empty(), c.accepted) << c.name;
}

// Quotes hold words together and are dropped, runs of spaces count as one, and shell syntax such
// as $(id) stays plain text. An empty text gives no parameters, not one empty parameter.
TEST(UpgradeRequest, SplitsStartParametersWithoutAShell) {
  EXPECT_EQ(SplitParameterText(""), std::vector<std::string>{});
  EXPECT_EQ(SplitParameterText("-a  \"two words\" $(id);x"),
            (std::vector<std::string>{"-a", "two words", "$(id);x"}));
}

// A source "program" and an installed copy of it, with real program bytes.
class UpgradeTest : public AppTempFolderTest {
 protected:
  void SetUp() override {
    AppTempFolderTest::SetUp();
    source = Path("new/QvADLEdit");
    target = Path("installed/QvADLEdit");
    fs::create_directories(source.parent_path());
    fs::create_directories(target.parent_path());
    fs::copy_file("/bin/true", source);
    fs::copy_file("/bin/false", target);
    ::chmod(target.c_str(), 0750);
    sourceBytes = ReadFile(source);
    targetBytes = ReadFile(target);
    // If the two system programs had the same bytes, the later checks that the target was or was
    // not replaced would prove nothing.
    ASSERT_NE(sourceBytes, targetBytes);
    mails = MakeRef<TRecordingEMailManager>();
    SetEMailManager(mails);
  }
  void TearDown() override {
    // The mail manager is set for the whole program, so this test's one is taken out before the
    // next test runs.
    SetEMailManager({});
    AppTempFolderTest::TearDown();
  }

  TUpgradeRequest Request(std::string service = {}, std::string params = {}) {
    TUpgradeRequest r;
    r.target = target.string();
    r.service = std::move(service);
    r.startParams = std::move(params);
    r.facility = "NSWHEALTH";
    return r;
  }
  // Builds what CheckUpgradeOnStartup needs, with hooks that write into the fixture. The hooks and
  // the launcher pointer refer to the fixture, so an environment must not outlive its test.
  TUpgradeEnvironment Environment(std::vector<std::string> args) {
    TUpgradeEnvironment env;
    env.args = std::move(args);
    env.source = source;
    env.launcher = &launcher;
    // Notes the wait and returns at once, so a retry costs the test no time.
    env.sleep = [this](int ms) { sleeps.push_back(ms); };
    // Returns at once, as if the user had closed the dialog without acting; only the state on
    // opening is kept.
    env.showDialog = [this](TUpgrader& u) { dialogStates.push_back(u.State()); };
    env.showRefusal = [this](const std::string& text) { refusals.push_back(text); };
    return env;
  }

  fs::path source, target;
  std::string sourceBytes, targetBytes;
  TRecordingLauncher launcher;
  Ref<TRecordingEMailManager> mails;
  std::vector<int> sleeps;
  std::vector<int> dialogStates;
  std::vector<std::string> refusals;
};

// Each refused target breaks one condition: a full path, an existing plain file, this program's
// name, another file than the running one, and program content. "installed/other" is a real
// program under the wrong name, "text/QvADLEdit" a script under the right one.
TEST_F(UpgradeTest, OnlyAnInstalledCopyOfThisProgramIsReplaced) {
  WriteFile(Path("installed/notes.txt"), "text");
  fs::copy_file("/bin/true", Path("installed/other"));
  WriteFile(Path("text/QvADLEdit"), "#!/bin/sh\nrm -rf /\n");
  fs::create_directories(Path("folder/QvADLEdit"));
  struct Case {
    fs::path target;
    std::string reason;  // empty: accepted
  } cases[] = {
      {target, ""},
      {"QvADLEdit", "is not a full path."},
      {"", "is not a full path."},
      {Path("missing/QvADLEdit"), "is not an existing program file."},
      {Path("folder/QvADLEdit"), "is not an existing program file."},
      {Path("installed/other"), "is not a copy of QvADLEdit."},
      {Path("installed/notes.txt"), "is not a copy of QvADLEdit."},
      {source, "is the running program itself."},
      {Path("new/../new/QvADLEdit"), "is the running program itself."},
      {Path("text/QvADLEdit"), "is not a program file."},
  };
  for (const auto& c : cases) {
    const std::string refusal = RefuseUpgradeTarget(c.target, source);
    if (c.reason.empty()) {
      EXPECT_EQ(refusal, "") << c.target;
    } else {
      // The message quotes the target as it was given, so the path with ".." in it appears in that
      // form.
      EXPECT_EQ(refusal, "Upgrade refused: the target '" + c.target.string() + "' " + c.reason) << c.target;
    }
  }
}

// In the second case the target is fine and only the service name is bad: the whole request is
// refused before the backup or the copy begins.
TEST_F(UpgradeTest, RefusedRequestTouchesNothingAndEndsTheRun) {
  const fs::path other = Path("text/QvADLEdit");
  WriteFile(other, "not a program");
  struct Case {
    std::vector<std::string> args;
    std::string refusal;
  } cases[] = {
      {{"install=" + other.string()}, "Upgrade refused: the target '" + other.string() + "' is not a program file."},
      {{"install=" + target.string(), "instservice=--now"}, "Upgrade refused: '--now' is not a service name."},
  };
  for (const auto& c : cases) {
    refusals.clear();
    // True means that the run was an upgrade and is over, even when it was refused; the editor
    // must not open after it.
    EXPECT_TRUE(CheckUpgradeOnStartup(Environment(c.args)));
    EXPECT_EQ(refusals, std::vector<std::string>{c.refusal});
  }
  EXPECT_EQ(ReadFile(target), targetBytes);
  EXPECT_EQ(ReadFile(other), "not a program");
  EXPECT_TRUE(launcher.started.empty());
  EXPECT_TRUE(launcher.ran.empty());
  EXPECT_FALSE(fs::exists(Path("new/QvADLEdit.bak")));
}

// A restarted program gets an "upgraded=" argument. That key must not count as a request, or the
// restart would begin another upgrade.
TEST_F(UpgradeTest, WithoutInstallTheStartIsUntouched) {
  EXPECT_FALSE(CheckUpgradeOnStartup(Environment({"target=/x", "upgraded=/y"})));
  EXPECT_TRUE(refusals.empty());
  EXPECT_TRUE(launcher.started.empty());
}

TEST_F(UpgradeTest, CopyGoesThroughATemporaryFileRenamedOverTheTarget) {
  // Read before the upgrade, since the backup has to carry this time and the target's own is
  // replaced.
  const auto before = fs::last_write_time(target);
  EXPECT_TRUE(CheckUpgradeOnStartup(
      Environment({"install=" + target.string(), "startparams=-x \"two words\"", "NameSpaceID=NSW"})));

  EXPECT_EQ(ReadFile(target), sourceBytes);
  // Nothing but the program is left beside it, and it keeps its permissions.
  EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{"QvADLEdit"});
  // 0750 was set on the target alone in SetUp, so it shows that the mode is the old file's and not
  // the new one's.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, static_cast<fs::perms>(0750));
  EXPECT_EQ(fs::last_write_time(target), fs::last_write_time(source));
  // The backup, beside the running program, holds the old bytes and time.
  const fs::path backup = Path("new/QvADLEdit.bak");
  EXPECT_EQ(ReadFile(backup), targetBytes);
  EXPECT_EQ(fs::last_write_time(backup), before);
  EXPECT_EQ(Names(source.parent_path()), (std::vector<std::string>{"QvADLEdit", "QvADLEdit.bak"}));
  // The restart is the target with an argument list.
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].program, target.string());
  // The start parameters are split into separate arguments, with the quotes gone, and the note of
  // where the upgrade came from is put last.
  EXPECT_EQ(launcher.started[0].args,
            (std::vector<std::string>{"-x", "two words", "upgraded=" + source.string()}));
  // A first attempt that succeeds is silent.
  EXPECT_TRUE(sleeps.empty());
  EXPECT_TRUE(dialogStates.empty());
  EXPECT_TRUE(mails->Mails().empty());
}

// systemctl's is-active exits with 0 for a running service, which then needs no start; 3 leads to
// the start command. The "--" before the name ends the options.
TEST_F(UpgradeTest, ServiceIsStartedThroughSystemctlUnlessRunning) {
  struct Case {
    bool hasSystemctl;
    int isActiveExit;
    bool ok;
    std::vector<std::vector<std::string>> ran;
  } cases[] = {
      {true, 0, true, {{"is-active", "--quiet", "--", "qv.service"}}},
      {true, 3, true, {{"is-active", "--quiet", "--", "qv.service"}, {"start", "--", "qv.service"}}},
      {false, 0, false, {}},
  };
  for (const auto& c : cases) {
    TRecordingLauncher l;
    l.hasSystemctl = c.hasSystemctl;
    l.isActiveExit = c.isActiveExit;
    TUpgrader u(Request("qv.service"), source, l);
    EXPECT_EQ(u.RestartTarget(true), c.ok);
    std::vector<std::vector<std::string>> ran;
    for (const auto& r : l.ran) {
      EXPECT_EQ(r.program, "/usr/bin/systemctl");
      ran.push_back(r.args);
    }
    EXPECT_EQ(ran, c.ran);
    // With a service named, the program is not started directly, even when systemctl is missing
    // and the restart fails.
    EXPECT_TRUE(l.started.empty());
    if (!c.ok) {
      EXPECT_EQ(u.ProblemsText(), "Unable to execute file : " + target.string() +
                                      " - there is no service manager (systemctl) to start the service 'qv.service'");
    }
  }
}

TEST_F(UpgradeTest, StepsStopAtTheFirstFailure) {
  // A backup that cannot be written leaves the target untouched.
  fs::create_directories(Path("new/QvADLEdit.bak/x"));
  // The folder made above takes the backup's name and is not empty, so no backup file can be put
  // there.
  TUpgrader u(Request(), source, launcher);
  u.SetState(usReady);
  EXPECT_FALSE(u.DoUpgrade());
  EXPECT_EQ(u.State(), usFailed);
  ASSERT_FALSE(u.Problems().empty());
  // Only the beginning is compared, because the system's own error text follows it.
  EXPECT_EQ(u.Problems()[0].rfind("Cannot create backup file '" + Path("new/QvADLEdit.bak").string() + "' : ", 0),
            0u)
      << u.Problems()[0];
  EXPECT_EQ(ReadFile(target), targetBytes);
  EXPECT_TRUE(launcher.started.empty());
  // An attempt needs the ready state.
  EXPECT_THROW(u.DoUpgrade(), EAssertionFailed);
}

TEST_F(UpgradeTest, TwoFailedAttemptsMailTheAdministratorAndShowTheDialog) {
  launcher.startFailures = 2;
  // The identification is read from beside the target, and its text ends the mail.
  WriteFile(Path("installed/UpgradeID.txt"), "release 42");
  EXPECT_TRUE(CheckUpgradeOnStartup(Environment({"install=" + target.string(), "NameSpaceID=NSW"})));
  // One wait between the two attempts, and none after the second.
  EXPECT_EQ(sleeps, std::vector<int>{5000});
  // The recorder counts failed starts too, so both attempts are listed.
  EXPECT_EQ(launcher.started.size(), 2u);
  // The dialog opens in the waiting state, from which it can try again.
  EXPECT_EQ(dialogStates, std::vector<int>{usWaiting});
  const auto sent = mails->Mails();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Description.rfind("Upgrade problems - Target=" + target.string() + ", Source=NSW ", 0), 0u);
  EXPECT_EQ(sent[0].Message, "Facility: NSW\r\nUnable to execute file : " + target.string() +
                                 " - No such file or directory\r\nrelease 42");
}

// The outbox cannot take the failure mail: the dialog's problems say so.
TEST_F(UpgradeTest, AFailureMailTheOutboxCannotTakeIsAmongTheProblemsShown) {
  const fs::path outbox = Path("EMAIL_OUT");
  fs::create_directories(outbox);
  TEMailQueueOptions o;
  o.Folder = outbox;
  o.Config = MakeRef<test::TTestEmailConfig>();
  o.Log = [](int32_t, const std::string&) {};
  auto queue = MakeRef<TEMailManager>(o);
  SetEMailManager(queue);
  // Locked only after the queue has been made on the folder, so the failure comes when the mail is
  // queued.
  test::TUnwritableFolder locked(outbox);
  launcher.startFailures = 2;
  std::vector<std::string> shown;
  TUpgradeEnvironment env = Environment({"install=" + target.string(), "NameSpaceID=NSW"});
  // The problems are copied while the upgrader is at hand, since it is not available to the test
  // after the call.
  env.showDialog = [&](TUpgrader& u) { shown = u.Problems(); };
  EXPECT_TRUE(CheckUpgradeOnStartup(env));
  // The folder is made writable again before the queue is stopped and the temporary files are
  // removed.
  locked.Release();
  queue->Stop();
  ASSERT_FALSE(shown.empty());
  // The mail is tried after the failed attempts, so its own failure is the last problem listed.
  EXPECT_EQ(shown.back().rfind("EMail \"Upgrade problems - Target=" + target.string(), 0), 0u) << shown.back();
  EXPECT_NE(shown.back().find("could not be queued: "), std::string::npos) << shown.back();
}

// One failure followed by a success leaves a wait and nothing else: no dialog, no mail.
TEST_F(UpgradeTest, SecondAttemptThatSucceedsIsSilent) {
  launcher.startFailures = 1;
  EXPECT_TRUE(CheckUpgradeOnStartup(Environment({"install=" + target.string()})));
  EXPECT_EQ(sleeps, std::vector<int>{5000});
  EXPECT_TRUE(dialogStates.empty());
  EXPECT_TRUE(mails->Mails().empty());
}

// SetUp puts no UpgradeID.txt beside the target; a fixed text then takes its place, and the
// upgrade is not held up.
TEST_F(UpgradeTest, MissingIdentificationFileHasItsText) {
  TUpgrader u(Request(), source, launcher);
  EXPECT_EQ(u.UpgradeIdentification(), "**** Upgrade Identify file not found ***");
}

TEST_F(UpgradeTest, DialogRetriesOnTheEleventhTickAndMailsTheSuccess) {
  launcher.startFailures = 1;
  TUpgrader u(Request(), source, launcher);
  u.SetState(usWaiting);
  TfrmUpgradeOnStartup dialog(u);
  // With the real timer stopped, the count moves only when the test calls Tick.
  dialog.Timer()->stop();
  EXPECT_TRUE(dialog.TryAgainAction()->isEnabled());
  for (int tick = 1; tick <= 10; ++tick) {
    dialog.Tick();
    EXPECT_EQ(launcher.started.size(), 0u) << tick;
  }
  // Ten ticks leave the count at 1 with no attempt made; the eleventh brings it to 0 and starts
  // one.
  EXPECT_EQ(dialog.CountDownLabel()->text(), "Update will automatically retry in 1 seconds.");
  dialog.Tick();  // the count reaches 0: this attempt fails
  EXPECT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(u.State(), usWaiting);
  // After a failed attempt the count begins again at 10, and the dialog stays in the waiting
  // state.
  EXPECT_EQ(dialog.CountDown(), 10);
  EXPECT_NE(dialog.ProblemsBox()->toPlainText().indexOf("Unable to execute file"), -1);
  // A failed retry from the dialog sends no further mail; only the success below does.
  EXPECT_TRUE(mails->Mails().empty());

  // The user's retry succeeds.
  ASSERT_TRUE(test::ShowWindow(&dialog));
  ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(&dialog, "Try again...")));
  EXPECT_EQ(u.State(), usSucceeded);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const auto sent = mails->Mails();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Description.rfind("Upgrade success - Target=" + target.string() + ", Source=NSWHEALTH ", 0), 0u);
  // The mail takes back the warning sent before the dialog opened, which is why a success here is
  // mailed while one without a dialog is silent.
  EXPECT_EQ(sent[0].Message,
            "Facility:NSWHEALTH\r\nIgnore the previous warning, the upgrade has since been successful\r\n"
            "**** Upgrade Identify file not found ***");
  EXPECT_FALSE(dialog.TryAgainAction()->isEnabled());
}

// Closing the dialog restarts the installed program, and the window goes only if that works. The
// first restart is made to fail, so close() returns false and the user keeps the dialog; the
// second goes through.
TEST_F(UpgradeTest, ClosingTheDialogRestartsTheOldProgramWithoutTheFlag) {
  TUpgrader u(Request({}, "-q"), source, launcher);
  u.SetState(usFailed);
  TfrmUpgradeOnStartup dialog(u);
  dialog.Timer()->stop();
  dialog.show();
  launcher.startFailures = 1;
  EXPECT_FALSE(dialog.close());  // the restart failed: the dialog stays
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.close());
  EXPECT_EQ(u.State(), usSucceeded);
  ASSERT_EQ(launcher.started.size(), 2u);
  // Just the user's own parameter: no "upgraded=" argument is added, unlike the restart after a
  // completed copy.
  EXPECT_EQ(launcher.started[1].args, std::vector<std::string>{"-q"});
}

}  // namespace
}  // namespace qv
