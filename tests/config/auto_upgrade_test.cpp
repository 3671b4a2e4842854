/*
 * Exercises the upgrade client from version comparison through download to the start of the new
 * build, with requests, host, launcher and GUI queue replaced by fakes. A test offers a record
 * carrying a digest and version, and the client fetches the body on another thread, compares its
 * digest and queues the completion, which the test then pumps on its own thread. InstallNow works
 * on the file such a download left behind, so the hand-over tests begin with a finished download.
 * Status messages and recorded requests show which path the client took.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "config/auto_upgrade.h"
#include "config_test_support.h"
#include "hl7/hl7_values.h"
#include "platform/app_paths.h"
#include "upgrade_test_support.h"
#include "util/encoders.h"
#include "util/http_get.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using upgrade_test::TFakeGui;
using upgrade_test::TFakeHost;
using upgrade_test::TRequestsScope;
using upgrade_test::TStatusRecorder;

TEST(ModuleVersion, NewerThanComparesPartByPartAndNeverFromZero) {
  struct Case {
    const char* mine;
    const char* other;
    bool newer;
  };
  const Case cases[] = {
      {"1.2.3.5", "1.2.3.4", true},  {"1.2.3.4", "1.2.3.4", false}, {"1.2.3.3", "1.2.3.4", false},
      {"2.0.0.0", "1.9.9.9", true},  {"1.10.0.0", "1.9.0.0", true}, {"0.0.0.0", "0.0.0.0", false},
      {"0.0.0.0", "0.0.0.1", false}, {"", "0.0.0.0", false},        {"x.y", "0.0.0.0", false},
      {"0.0.0.1", "0.0.0.0", true},  {"65535.0.0.0", "1.0.0.0", true},
  };
  for (const Case& c : cases) {
    TModuleVersion mine, other;
    mine.SetVersionText(c.mine);
    other.SetVersionText(c.other);
    EXPECT_EQ(mine.IsNewerThan(other), c.newer) << c.mine << " against " << c.other;
  }
}

TEST(UpgradeRequests, TheStandInFindsNoRecordAndFetchesHttpsOnly) {
  SetUpgradeRequests({});
  // With nothing installed, the getter still returns an object, so callers get an empty record
  // list or an exception instead of a null reference.
  Ref<IUpgradeRequests> standIn = GetUpgradeRequests();
  EXPECT_TRUE(standIn->GetClientVersion("QvADLEdit:x", daDOZ_A).empty());
  EXPECT_ANY_THROW(standIn->SendAdminRequest("METHOD=CLIENT_DOWNLOAD", daDOZ_A));
  // Refused by the client library before any connection is made.
  for (const char* url : {"http://127.0.0.1:9/QvADLEdit", "ftp://127.0.0.1:9/QvADLEdit"})
    EXPECT_THROW(standIn->HttpsGet(url, [] { return false; }), EHttpError) << url;
}

// Gives each test a client on a fake host with a download folder under the test's own directory.
// Completion callbacks are only counted, in completed_, so a test can tell a finished download
// from one that merely ended.
class AutoUpgradeTest : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    client_ = MakeRef<TAutoUpgradeClient>(host_);
    client_->SetConfig(config_);
    client_->SetDownloadFolder(dir_ / "download");
    client_->SetOnDownloadComplete([this](TObject*) { ++completed_; });
    // Kept because the arguments are process-wide and the install test replaces them.
    args_ = CommandLineArguments();
  }
  void TearDown() override {
    SetCommandLineArguments(args_);
    // A worker or a queued call may still hold the client. Pumping until client_ is the sole
    // reference lets them finish before the fixture they use is taken down.
    EXPECT_TRUE(gui_.PumpUntil([&] { return client_->GetRefCount() == 1; }));
    client_ = nullptr;
    ConfigTest::TearDown();
  }

  fs::path Target() { return dir_ / "download" / fs::path(ThisProgramFile()).filename(); }
  // Offers a build with the body's digest, starts the download and runs
  // its completion on this thread.
  void Download(const std::string& body, const std::string& url = "", const std::string& hash = "<body>") {
    requests_.requests->body = body;
    // "<body>" is a marker for the digest of the body itself; other text is offered as it stands,
    // which lets a test force a mismatch. An empty url leads to an admin request, a filled one to
    // an HTTPS fetch.
    requests_.requests->Offer(hash == "<body>" ? MD5Hex(body) : hash, url, "9.0.0.0");
    client_->StartDownload();
    // A fatal assertion here leaves only this helper, so the calling test carries on and its own
    // checks must still hold meaning.
    ASSERT_TRUE(gui_.WaitAndPump());
  }
  static std::string Mode(const fs::path& p) {
    struct stat st {};
    // lstat describes a link itself instead of what it points to. The mask drops the file type, so
    // a private file reads as "700".
    if (lstat(p.c_str(), &st) != 0) return "missing";
    char text[8];
    std::snprintf(text, sizeof text, "%o", st.st_mode & 0777);
    return text;
  }

  TFakeGui gui_;
  TRequestsScope requests_;
  TFakeHost host_;
  Ref<TAutoUpgradeClient> client_;
  int completed_ = 0;
  std::vector<std::string> args_;
};

TEST_F(AutoUpgradeTest, AServerBuildIsAnUpgradeOnlyWhenNewerThanThisOne) {
  // This build is 1.0.0.1.
  const TModuleVersion local = client_->LocalVersion();
  ASSERT_EQ(std::vector<int>({local.Major, local.Minor, local.Release, local.Build}), std::vector<int>({1, 0, 0, 1}));
  struct Case {
    const char* version;
    bool upgrade;
  };
  const Case cases[] = {{"1.0.0.2", true}, {"1.0.0.1", false}, {"1.0.0.0", false}, {"2.0.0.0", true},
                        {"0.9.9.9", false}, {"0.0.0.0", false}, {"", false},       {"rubbish", false}};
  for (const Case& c : cases) {
    requests_.requests->Offer("abc", "", c.version);
    EXPECT_EQ(client_->IsUpgradeAvailable(), c.upgrade) << c.version;
  }
  EXPECT_EQ(requests_.requests->lastClientName,
            fs::path(ThisProgramFile()).filename().string() + ":" + DetermineExeType(ThisProgramFile()));
  // The last version offered was "rubbish", which reads as all zeros and therefore cannot pass for
  // an upgrade.
  EXPECT_EQ(client_->Record().GetVersionText(), "0.0.0.0");
}

TEST_F(AutoUpgradeTest, NoneOrSeveralRecordsFailTheVersionInfo) {
  // Exactly one record is acceptable; none and two lie on either side of that.
  for (size_t rows : {0u, 2u}) {
    requests_.requests->rows.assign(rows, {"n", "h", "", "", "", "", "1.2.3.4", "", ""});
    TDateTime date = 0;
    try {
      client_->GetVersionInfo(nullptr, date);
      ADD_FAILURE() << rows << " rows accepted";
    } catch (const EHL7FailedMethod& e) {
      EXPECT_STREQ(e.what(), "Failed to retrieve version info");
    }
    // The failure reaches the caller directly, before a transfer begins, as the zero count below
    // confirms.
    EXPECT_THROW(client_->StartDownload(), EHL7FailedMethod);
  }
  EXPECT_EQ(requests_.requests->Transfers(), 0);
}

TEST_F(AutoUpgradeTest, AWrongOrEmptyBodyIsNeverWritten) {
  for (const std::string body : {"", "not the build"}) {
    TStatusRecorder status;
    // The digest belongs to other content, so the empty body and the wrong one both fail the
    // comparison.
    Download(body, "", MD5Hex("the real build"));
    EXPECT_FALSE(fs::exists(Target())) << body;
    EXPECT_EQ(client_->GetInstallerPath(), "");
    EXPECT_EQ(completed_, 0);
    EXPECT_EQ(status.Seen(), (std::vector<std::string>{"event|4|Download of upgrade failed|2",
                                                       "event|4|Upgrade Failed|2",
                                                       "glyph|Wrong Client Hash! - Upgrade abandoned|10|1"}));
  }
}

TEST_F(AutoUpgradeTest, AGoodBuildIsKeptUnderTheProgramsNameInAPrivateFolder) {
  TStatusRecorder status;
  Download("#!new build\n");
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(client_->GetInstallerPath(), Target().string());
  EXPECT_EQ(FileToString(Target().string()), "#!new build\n");
  EXPECT_EQ(Mode(Target()), "700");
  EXPECT_EQ(Mode(Target().parent_path()), "700");
  ASSERT_EQ(requests_.requests->adminRequests.size(), 1u);
  // %3A is the encoded colon between program name and executable type, keeping both inside one
  // CLIENTNAME value.
  EXPECT_EQ(requests_.requests->adminRequests[0],
            "METHOD=CLIENT_DOWNLOAD&CLIENTNAME=" + fs::path(ThisProgramFile()).filename().string() + "%3A" +
                UrlEncode(DetermineExeType(ThisProgramFile())));
  // The file carries the build's date (2024-03-01 10:15:00, local time).
  struct stat st {};
  ASSERT_EQ(stat(Target().c_str(), &st), 0);
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  // tm_year counts from 1900, so 124 is 2024.
  EXPECT_EQ(tm.tm_year, 124);
  EXPECT_EQ(tm.tm_mday, 1);
  EXPECT_EQ(tm.tm_hour, 10);
  EXPECT_EQ(tm.tm_min, 15);
  EXPECT_TRUE(status.Seen().empty());
}

TEST_F(AutoUpgradeTest, AnEarlierDownloadIsReusedOnlyWhenItsDigestMatches) {
  Download("build one");
  ASSERT_EQ(requests_.requests->Transfers(), 1);
  // The kept file matches the offered digest, so completion runs again while the transfer count
  // stays at 1.
  Download("build one");
  EXPECT_EQ(requests_.requests->Transfers(), 1) << "a matching file is reused without a request";
  EXPECT_EQ(completed_, 2);
  // A new digest no longer fits the kept file, which forces a second transfer that replaces it.
  Download("build two");
  EXPECT_EQ(requests_.requests->Transfers(), 2);
  EXPECT_EQ(FileToString(Target().string()), "build two");
}

TEST_F(AutoUpgradeTest, OnlyHttpsAddressesAreFetched) {
  {
    TStatusRecorder status;
    Download("by url", "https://updates.example.org/QvADLEdit");
    EXPECT_EQ(requests_.requests->urls, std::vector<std::string>{"https://updates.example.org/QvADLEdit"});
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(status.Seen(), std::vector<std::string>{"glyph|Downloading Update|10|0"});
  }
  // Without this the kept file would match the digest and be reused, and the addresses below would
  // not be tried.
  fs::remove(Target());
  for (const std::string url : {"http://updates.example.org/QvADLEdit", "ftp://x/y", "file:///etc/passwd"}) {
    TStatusRecorder status;
    Download("by url", url);
    // The count stays at the one HTTPS fetch above, so a refused address does not even reach the
    // request object.
    EXPECT_EQ(requests_.requests->urls.size(), 1u) << url;
    EXPECT_FALSE(fs::exists(Target()));
    EXPECT_EQ(status.Seen().front(), "event|4|Download of upgrade failed|2");
  }
  requests_.requests->httpError = "connection refused";
  TStatusRecorder status;
  Download("by url", "https://updates.example.org/QvADLEdit");
  EXPECT_EQ(status.Seen().back(), "glyph|Update download failed - connection refused|10|1");
  EXPECT_EQ(completed_, 1);
}

TEST_F(AutoUpgradeTest, TerminatingTheDownloadEndsTheTransferAndReportsNoCompletion) {
  // The fake transfer holds until it is cancelled, so it cannot finish before the termination
  // below.
  requests_.requests->waitForCancel = true;
  requests_.requests->body = "by url";
  requests_.requests->Offer(MD5Hex("by url"), "https://updates.example.org/QvADLEdit", "9.0.0.0");
  client_->StartDownload();
  // Terminating before the transfer has begun would test a thread that had not yet reached it.
  ASSERT_TRUE(upgrade_test::WaitUntil([&] { return requests_.requests->inTransfer.load(); }));
  GetFramework()->GetThreadManager()->TerminateAll();
  // This wait does not pump the queue, so the client's reference must be released by the worker
  // itself; a completion left waiting would show in the pending count.
  ASSERT_TRUE(upgrade_test::WaitUntil([&] { return client_->GetRefCount() == 1; }));
  EXPECT_TRUE(requests_.requests->sawCancel);
  EXPECT_EQ(gui_.PendingCount(), 0u);
  EXPECT_EQ(completed_, 0);
  EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(AutoUpgradeTest, ALinkAtTheDownloadTargetIsRefused) {
  fs::create_directories(Target().parent_path());
  const fs::path elsewhere = dir_ / "elsewhere";
  StringToFile(elsewhere.string(), "keep");
  // The target name now leads to a file outside the folder. Writing through the link would replace
  // "keep", so that text surviving shows the link was not followed.
  fs::create_symlink(elsewhere, Target());
  TStatusRecorder status;
  Download("build");
  EXPECT_EQ(FileToString(elsewhere.string()), "keep");
  EXPECT_EQ(completed_, 0);
  EXPECT_EQ(status.Seen().front(), "event|4|Download of upgrade failed|2");
}

// Starts each test with a build already downloaded and checked, ready for InstallNow.
class HandOverTest : public AutoUpgradeTest {
 protected:
  void SetUp() override {
    AutoUpgradeTest::SetUp();
    Download("the new build");
    ASSERT_EQ(completed_, 1);
    upgradeId_ = IncludeBackslash(GetFramework()->GetMainDirectory()) + "UpgradeID.txt";
    // The file lies in the framework's main directory, so teardown removes it only if it was not
    // there before the test.
    hadUpgradeId_ = fs::exists(upgradeId_);
  }
  void TearDown() override {
    if (!hadUpgradeId_) fs::remove(upgradeId_);
    AutoUpgradeTest::TearDown();
  }
  std::string upgradeId_;
  bool hadUpgradeId_ = false;
};

TEST_F(HandOverTest, TheInstallLineIsOneArgumentPerValueWithoutAShell) {
  SetCommandLineArguments({"a", "b"});
  Ref<IHL7HD> facility = MakeRef<TDefaultHD>();
  facility->SetNameSpaceID("NORTH_CLINIC");
  config_->GetHL7Identity()->SetAssigningFacility(facility);
  for (bool service : {false, true}) {
    host_.service = service;
    // Both rounds share one host, so the records are cleared to leave just this round's launch and
    // ending.
    host_.launcher.started.clear();
    host_.ended.clear();
    client_->InstallNow();
    ASSERT_EQ(host_.launcher.started.size(), 1u);
    EXPECT_EQ(host_.launcher.started[0].program, Target().string());
    // Each start parameter is followed by a blank, so "a" and "b" give "a b ". NORTH_CLINIC
    // becomes "North Clinic", and its blank stays inside a single argument because the arguments
    // are passed as a list.
    std::vector<std::string> expected{"install=" + ThisProgramFile(), "startparams=a b ",
                                      "NameSpaceID=North Clinic"};
    // The service argument goes directly after install=, and the order matters because whole lists
    // are compared.
    if (service) expected.insert(expected.begin() + 1, "instservice=QvApplication");
    EXPECT_EQ(host_.launcher.started[0].args, expected);
    EXPECT_EQ(host_.ended, std::vector<bool>{service});
  }
  const std::string id = FileToString(upgradeId_);
  for (const char* label : {"PGP Key Name:     practice key\n", "Date & Time:      ", "Computer name:    ",
                            "Base Directory:   ", "Removable Device: ", "Operating System: "})
    EXPECT_NE(id.find(label), std::string::npos) << label;
}

// The digest was right at download time, so InstallNow has to look at the file and its folder
// again. Each change must stop it before the launcher starts or the host is ended.
TEST_F(HandOverTest, AFileChangedAfterItsCheckIsNotStarted) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"content", [](const fs::path& p) { StringToFile(p.string(), "tampered"); }},
      {"others may write it", [](const fs::path& p) { fs::permissions(p, fs::perms::group_write, fs::perm_options::add); }},
      {"folder others may write",
       [](const fs::path& p) { fs::permissions(p.parent_path(), fs::perms::others_write, fs::perm_options::add); }},
      {"gone", [](const fs::path& p) { fs::remove(p); }},
  };
  for (const Case& c : cases) {
    // The previous case removed its file, so a fresh build is needed for this one.
    Download("the new build");
    c.spoil(Target());
    EXPECT_ANY_THROW(client_->InstallNow()) << c.what;
    EXPECT_TRUE(host_.launcher.started.empty()) << c.what;
    EXPECT_TRUE(host_.ended.empty()) << c.what;
    // The folder's permissions outlast the case and would make later ones fail for the wrong
    // reason. Removing a file that is already gone does not throw, which the last case relies on.
    fs::permissions(Target().parent_path(), fs::perms::owner_all, fs::perm_options::replace);
    fs::remove(Target());
  }
}

TEST_F(HandOverTest, ALauncherFailureEndsNothing) {
  host_.launcher.startError = "no such file";
  // The program must keep running when its replacement could not be started, so ending comes only
  // after a successful launch.
  EXPECT_THROW(client_->InstallNow(), std::system_error);
  EXPECT_TRUE(host_.ended.empty());
  client_->SetInstaller("", "");
  // The launcher is still set to fail, so the different exception type shows that a blanked
  // installer is rejected by the client itself.
  EXPECT_THROW(client_->InstallNow(), EHL7FailedMethod);
}

}  // namespace
}  // namespace qv
