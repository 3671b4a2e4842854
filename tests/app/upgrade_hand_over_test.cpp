// The automatic upgrade's hand-over as the install step reads it, and the
// main form's upgrade manager.
#include <gtest/gtest.h>

#include "app/archetype_editor_form.h"
#include "app/upgrade_on_startup.h"
#include "config/config_test_support.h"
#include "config/upgrade_manager.h"
#include "config/upgrade_test_support.h"
#include "hl7/hl7_values.h"
#include "platform/app_paths.h"
#include "qt_test_application.h"
#include "util/encoders.h"
#include "util/string_utils.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

class UpgradeHandOverTest : public test::ConfigTest {};

// Runs both ends of the hand-over: InstallNow composes the arguments, the fake host's launcher
// keeps them, and ReadUpgradeRequest takes them apart again. A key renamed on one side alone fails
// here.
TEST_F(UpgradeHandOverTest, TheInstallStepReadsBackWhatTheHandOverPasses) {
  upgrade_test::TFakeGui gui;
  upgrade_test::TFakeHost host;
  const std::vector<std::string> oldArgs = CommandLineArguments();
  const std::string upgradeId = IncludeBackslash(GetFramework()->GetMainDirectory()) + "UpgradeID.txt";
  // Remembered so that the end of the test removes the file only if it was not there before the
  // run.
  const bool hadUpgradeId = fs::exists(upgradeId);

  // An installed program and its new build under the same name.
  const std::string program = FileToString("/bin/true");
  // The file name matters: the target check at the end of the loop accepts only a program of this
  // name.
  const fs::path installed = dir_ / "installed" / "QvADLEdit";
  fs::create_directories(installed.parent_path());
  StringToFile(installed.string(), program);
  Ref<TAutoUpgradeClient> client = MakeRef<TAutoUpgradeClient>(host);
  client->SetConfig(config_);
  client->SetExePath(installed.string());
  client->SetDownloadFolder(dir_ / "download");
  const fs::path download = client->DownloadTarget();
  StringToFile(download.string(), program);
  // The digest is taken from the very bytes written to the download, so the two agree.
  client->SetInstaller(download.string(), MD5Hex(program));
  Ref<IHL7HD> facility = MakeRef<TDefaultHD>();
  facility->SetUniversalID("1.2.36.1");
  config_->GetHL7Identity()->SetAssigningFacility(facility);

  for (bool service : {false, true}) {
    host.service = service;
    host.launcher.started.clear();
    SetCommandLineArguments({"a", "b"});
    client->InstallNow();
    ASSERT_EQ(host.launcher.started.size(), 1u);
    const std::optional<TUpgradeRequest> request = ReadUpgradeRequest(host.launcher.started[0].args);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->target, installed.string());
    // Each parameter is followed by a space, the last one too: "a" and "b" become "a b ".
    EXPECT_EQ(request->startParams, "a b ");
    // The service name is passed only when the host runs as a service; otherwise the request has
    // an empty one.
    EXPECT_EQ(request->service, service ? "QvApplication" : "");
    EXPECT_EQ(request->facility, "1.2.36.1");
    // The new build is one the install step accepts over the installed one.
    EXPECT_EQ(RefuseUpgradeTarget(request->target, host.launcher.started[0].program), "");
  }
  // The command line is shared by the whole process, so later tests need the old one back.
  SetCommandLineArguments(oldArgs);
  if (!hadUpgradeId) fs::remove(upgradeId);
}

// Looks at the settings the form gives its manager on construction; no check is under way yet.
TEST(UpgradeMainForm, TheMainFormChecksForUpgradesOnceLoggedIn) {
  TfrmArchetypeEdit form(nullptr, nullptr);
  TUpgradeManager* m = form.UpgradeManager();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->CheckOnlyWhenAlreadyLoggedIn);
  EXPECT_EQ(m->GetInitialWaitSecs(), 10);
  EXPECT_FALSE(m->LoginNotNeeded);
  EXPECT_EQ(m->ServerToContact, daDOZ_A);
  EXPECT_FALSE(m->Busy());
}

}  // namespace
}  // namespace qv
