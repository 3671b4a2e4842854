/*
 * Tests the client framework: how it finds its services through the registrar, how it runs start
 * and stop procedures, and how the command line, Redirect.ini and the user data folder decide its
 * main directory. Tests that register procedures make a framework of their own, so their lists
 * stay apart. The registrar, the command line, the environment and the object behind GetFramework
 * belong to the process, so a test that changes one of them must restore it or do its work in a
 * child process.
 */
#include "framework/framework.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/hl7_registrar_link.h"
#include "framework/registrar.h"
#include "platform/app_paths.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

// Services registered for these tests, besides the framework library's own
// log and status manager. The others stay unregistered so that their errors
// can be seen; the registrar is one per process.

class TTestPopup : public TebInterfacedObject, public IebPopup {};
// Two classes for one interface let the login test tell by class name which mode the framework
// asked for.
class TTestLoginServer : public TebInterfacedObject, public IebLogin {};
class TTestLoginPGP : public TebInterfacedObject, public IebLogin {};

// These names must equal the class names passed to RegisterImplementation below, as the registrar
// is given only the text. Statics of one source file are initialised in the order they are
// written, so the classes are known before the lambda runs.
const TClassRegistration<TTestPopup> regPopup("TTestPopup");
const TClassRegistration<TTestLoginServer> regLoginServer("TTestLoginServer");
const TClassRegistration<TTestLoginPGP> regLoginPGP("TTestLoginPGP");

// The bool exists only to run the lambda during static initialisation, ahead of the tests.
const bool registered = [] {
  auto& r = Registrar();
  r.RegisterImplementation("IebPopup", "TTestPopup", "ANY", 2);
  r.RegisterImplementation("IebLogin", "TTestLoginServer", "RUNTIME", 2);
  r.RegisterImplementation("IebLogin", "TTestLoginPGP", "PGP", 2);
  return true;
}();

// Reports that the server login is in use. The login test hands it to the framework through
// SetHL7RegistrarProvider.
class TServerLoginRegistrar : public TebInterfacedObject, public IHL7RegistrarLink {
 public:
  bool UsesServerLogin() override { return true; }
  std::string GetApplicationName() override { return "QVADLEDIT"; }
};

// Gives the class name the object reports for itself. Null becomes "(empty)", so a missing service
// shows up as a failed comparison and not as a crash.
std::string ClassOf(IInterface* intf) {
  return intf ? As<IebObjectIdentity>(Ref<IInterface>(intf))->GetClassName() : std::string("(empty)");
}

// The calls sit in lambdas so that each one throws inside the try block. The texts are compared
// letter by letter, including the differing "With" and "with".
TEST(Framework, UnregisteredServicesRaiseTheirTexts) {
  auto fw = MakeRef<TClientFramework>();
  struct Case {
    const char* expected;
    std::function<void()> call;
  } cases[] = {
      {"Nothing to implement IFileFinder With", [&] { fw->GetFileFinder(); }},
      {"Nothing to implement Resource with", [&] { fw->GetResource(); }},
      {"Nothing to implement IEditconfig with", [&] { fw->GetEditConfig(); }},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // ADD_FAILURE records the failure and goes on, so the remaining services are still tried.
      ADD_FAILURE() << "no error, expected " << c.expected;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.expected);
    }
  }
  // The postcode service registers itself with this library.
  EXPECT_EQ(ClassOf(fw->GetPostCode().get()), "TebPostCode");
  // Optional services are simply empty.
  EXPECT_FALSE(fw->GetHelp());
  // This library registers the settings store and the shared store itself.
  EXPECT_EQ(ClassOf(fw->GetStore().get()), "TebIniStore");
  // Both class names come from the objects themselves, so a different class registered for the
  // interface would be noticed here.
  EXPECT_EQ(ClassOf(fw->GetSharedStorage().get()), "TMobileSharedStore");
  // And the thread manager, under the class name "TThreadManager".
  EXPECT_EQ(ClassOf(fw->GetThreadManager().get()), "TThreadmanager");
}

TEST(Framework, KeptServicesAreCreatedOnceAndMayAskForOthers) {
  auto fw = MakeRef<TClientFramework>();
  // The log's constructor asks the framework for the main directory while
  // the framework creates it.
  Ref<IebLog> log = fw->GetLog();
  // The second call must return the object kept by the first, even though building it called back
  // into the framework.
  EXPECT_TRUE(log == fw->GetLog());
  EXPECT_EQ(ClassOf(log.get()), "TebCSLog");
  EXPECT_TRUE(log->GetLogFileName().ends_with("/LOG/Unassigned.csl")) << log->GetLogFileName();
  // The status manager is registrar-cached: every framework shares it.
  EXPECT_TRUE(MakeRef<TClientFramework>()->GetStatusManager() == fw->GetStatusManager());
  EXPECT_TRUE(fw->GetStatusManager() == fw->GetStatusManager());
}

TEST(Framework, PopupIsNewOnEveryCall) {
  auto fw = MakeRef<TClientFramework>();
  // Both objects are held at the same time; if the first were released, the second could get its
  // address and look like the same one.
  Ref<IebPopup> a = fw->GetPopup();
  Ref<IebPopup> b = fw->GetPopup();
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a == b);
}

TEST(Framework, LoginFollowsTheServerLoginAndIsShared) {
  auto fw = MakeRef<TClientFramework>();
  Ref<IebLogin> pgp = fw->GetLogin();
  EXPECT_EQ(ClassOf(pgp.get()), "TTestLoginPGP");
  // The login object is shared beyond one framework: a new framework gets the object already made.
  EXPECT_TRUE(pgp == MakeRef<TClientFramework>()->GetLogin());

  // The same framework now gives another class, so the choice between PGP and RUNTIME login is
  // made on each call and not kept from the first.
  SetHL7RegistrarProvider([] { return Ref<IHL7RegistrarLink>(MakeRef<TServerLoginRegistrar>()); });
  Ref<IebLogin> server = fw->GetLogin();
  // The provider is taken out before the check so that later tests do not see a server login.
  SetHL7RegistrarProvider({});
  EXPECT_EQ(ClassOf(server.get()), "TTestLoginServer");
}

TEST(Framework, ModeCountryTagAndPermissionNames) {
  auto fw = MakeRef<TClientFramework>();
  EXPECT_EQ(fw->GetMode(), "RUNTIME");
  // The mode is passed on to the one registrar of the process, which is why it is emptied again
  // two lines down.
  fw->SetMode("Test");
  EXPECT_EQ(Registrar().Mode(), "Test");
  fw->SetMode("");
  EXPECT_EQ(fw->GetCountry(), "AUS");

  fw->SetTagText("tag");
  EXPECT_EQ(fw->GetTagText(), "tag");
  fw->SetPermissionNames({"Edit", "Sign"});
  // A second list replaces the first; "Edit" and "Sign" must not remain.
  fw->SetPermissionNames({"View"});
  EXPECT_EQ(fw->GetPermissionNames(), std::vector<std::string>{"View"});

  EXPECT_TRUE(fw->IsClientFramework());
  EXPECT_EQ(fw->Description(), "Client Framework");
  EXPECT_EQ(fw->GetProcessID(), std::to_string(getpid()));
  EXPECT_EQ(fw->GetApplicationKind(), RunningApplicationKind());
  EXPECT_FALSE(fw->GetQueuedMessageObserver());
}

TEST(Framework, ProcessFrameworkIsOneObject) {
  Ref<IFramework> a = GetFramework();
  Ref<IFramework> b = GetFramework();
  EXPECT_TRUE(a == b);
  // The references a and b account for two of the counts. The check is a lower bound because the
  // exact number depends on who else holds the framework.
  EXPECT_GE(As<IRefCountInfo>(a)->GetRefCount(), 3);
}

TEST(FrameworkDeathTest, AfterReleaseGetFrameworkAbortsSilently) {
  // Releasing the framework cannot be undone within the process, so it happens in a child. The
  // "threadsafe" style starts the test program afresh for that child and does not merely fork it,
  // which matters if threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Ref<IFramework> held = GetFramework();
        ReleaseFramework();
        held->SetTagText("still usable");
        try {
          // Exit code 0 means EAbort was thrown and the held framework still works, 2 means its
          // tag was lost, and 1 means that no EAbort came. _Exit ends the child without running
          // destructors or static cleanup.
          GetFramework();
        } catch (const EAbort&) {
          std::_Exit(held->GetTagText() == "still usable" ? 0 : 2);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- start and stop procedures ----

TEST(StartStop, KeysArePaddedPriorityAndName) {
  // Keys are sorted as text, so the priority is filled up to five digits: "00002" comes before
  // "00100", where "2" would come after "100". A longer number is kept whole, and an empty name
  // still leaves the dash.
  struct Case {
    int32_t priority;
    const char* name;
    const char* key;
  } cases[] = {
      {2, "ebMclPool", "00002-ebMclPool"},
      {100, "ConfigObjects", "00100-ConfigObjects"},
      {123456, "Long", "123456-Long"},
      {0, "", "00000-"},
  };
  for (const auto& c : cases) EXPECT_EQ(TFrameworkBase::StartStopKey(c.priority, c.name), c.key);
}

TEST(StartStop, StartRunsAscendingStopDescendingThenListsAreCleared) {
  auto fw = MakeRef<TClientFramework>();
  std::vector<std::string> ran;
  // Makes a procedure that notes its label. The label is captured by value because the parameter
  // is gone when rec returns.
  auto rec = [&ran](std::string s) { return [&ran, s] { ran.push_back(s); }; };
  // Registered out of order on purpose: the run must give 1, 91, 100, while unpadded text would
  // put 100 before 91.
  for (int p : {100, 1, 91}) fw->RegisterStartStop(p, "P" + std::to_string(p), rec("start" + std::to_string(p)),
                                                   rec("stop" + std::to_string(p)));
  fw->RegisterStartStop(50, "beta", rec("beta"), nullptr);
  fw->RegisterStartStop(50, "Alpha", rec("Alpha"), nullptr);
  // Either procedure may be null, and here both are; such an entry adds nothing to the run.
  fw->RegisterStartStop(50, "alpha2", nullptr, nullptr);

  fw->RunStartupProcs();
  EXPECT_EQ(ran, (std::vector<std::string>{"start1", "Alpha", "beta", "start91", "start100"}));
  ran.clear();
  // A complete run empties the start list, so a second one finds nothing. The stop list is
  // separate and still full.
  fw->RunStartupProcs();
  EXPECT_TRUE(ran.empty());

  fw->RunShutdownProcs();
  EXPECT_EQ(ran, (std::vector<std::string>{"stop100", "stop91", "stop1"}));
  ran.clear();
  fw->RunShutdownProcs();
  EXPECT_TRUE(ran.empty());
}

TEST(StartStop, RaisingProcedureStopsTheRunAndKeepsTheList) {
  auto fw = MakeRef<TClientFramework>();
  std::vector<int> ran;
  bool fail = true;
  fw->RegisterStartStop(1, "first", [&] { ran.push_back(1); }, nullptr);
  // The flag is captured by reference, so clearing it later changes the procedure already
  // registered.
  fw->RegisterStartStop(2, "failing", [&] {
    if (fail) throw std::runtime_error("start failed");
    ran.push_back(2);
  }, nullptr);
  fw->RegisterStartStop(3, "last", [&] { ran.push_back(3); }, nullptr);
  EXPECT_THROW(fw->RunStartupProcs(), std::runtime_error);
  EXPECT_EQ(ran, std::vector<int>{1});
  fail = false;
  ran.clear();
  // After a failure the list starts again from the top, so "first" runs a second time. A start
  // procedure must be able to bear that.
  fw->RunStartupProcs();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(StartStop, SameKeyTwiceRunsTwice) {
  auto fw = MakeRef<TClientFramework>();
  int runs = 0;
  fw->RegisterStartStop(5, "x", [&] { ++runs; }, nullptr);
  // The keys differ only in case, and the second entry must not replace the first.
  fw->RegisterStartStop(5, "X", [&] { ++runs; }, nullptr);
  fw->RunStartupProcs();
  EXPECT_EQ(runs, 2);
}

// ---- command line and main directory ----

TEST(TargetOption, FindsTheFirstTargetAndKeepsItsCase) {
  // The option is "t" or "target" in any case, with at most one leading dash or slash, and it
  // needs the equals sign. Blanks, tabs and line ends around the value are cut off, and the first
  // match wins: "t=b" before "t=c" gives "b". No match gives nullopt.
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> value;
  } cases[] = {
      {{"/Target=C:\\Data\\Prog.ini"}, "C:\\Data\\Prog.ini"},
      {{"-t= x.ini"}, "x.ini"},
      {{"TARGET=\t/srv/Qv/x.ini \r"}, "/srv/Qv/x.ini"},
      {{"other", "t=b", "t=c"}, "b"},
      {{"--t=x"}, std::nullopt},
      {{"target"}, std::nullopt},
      {{"tx=1", "install=y"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    SetCommandLineArguments(c.args);
    EXPECT_EQ(FindTargetOption(), c.value) << (c.args.empty() ? "" : c.args[0]);
  }
  SetCommandLineArguments({});
}

// Gives each test an empty command line after the last one, no Redirect.ini beside the program,
// and a user data folder inside the temporary folder.
class MainDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = fs::path(::testing::TempDir()) / ("qv_maindir_" + std::to_string(getpid()));
    fs::create_directories(temp_ / "Shared");
    redirect_ = ProgramDirectory() / "Redirect.ini";
    // A file left over from a broken run would replace the program folder in the results.
    fs::remove(redirect_);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv, which may invalidate the pointer from getenv. The
    // optional keeps an unset variable apart from an empty one, so TearDown can restore either
    // state.
    oldXdg_ = xdg ? std::optional<std::string>(xdg) : std::nullopt;
    setenv("XDG_DATA_HOME", (temp_ / "xdg").c_str(), 1);
  }
  void TearDown() override {
    SetCommandLineArguments({});
    fs::remove(redirect_);
    fs::remove_all(temp_);
    if (oldXdg_) setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }
  void WriteRedirect(const std::string& mainDir) {
    // The section bears the program's name. The stream is a temporary, so the file is written and
    // closed when the statement ends, before Resolve reads it.
    std::ofstream(redirect_) << "[" << ProgramFileName() << "]\r\nMainDir=" << mainDir << "\r\n";
  }
  static std::string Resolve() { return MakeRef<TClientFramework>()->GetMainDirectory(); }

  fs::path temp_;
  fs::path redirect_;
  std::optional<std::string> oldXdg_;
};

TEST_F(MainDirectory, TargetOptionGivesItsFolder) {
  std::string base = temp_.string();
  // Backslashes become slashes and the file name is dropped, which leaves the folder with its
  // closing slash.
  SetCommandLineArguments({"/Target=" + base + "\\Shared\\Prog.ini"});
  EXPECT_EQ(Resolve(), base + "/Shared/");
  // A bare file name has no folder part, and the result is then empty, not the program folder.
  SetCommandLineArguments({"-t= x.ini"});
  EXPECT_EQ(Resolve(), "");
}

TEST_F(MainDirectory, ProgramFolderOrRedirect) {
  std::string base = temp_.string();
  EXPECT_EQ(Resolve(), ProgramDirectory().string() + "/");
  WriteRedirect(base + "\\Shared");
  EXPECT_EQ(Resolve(), base + "/Shared/");
  // An entry that is present but empty gives an empty directory, unlike a missing Redirect.ini,
  // which gives the program folder.
  WriteRedirect("");
  EXPECT_EQ(Resolve(), "");
}

TEST_F(MainDirectory, TargetIsLookedAtOnEveryCall) {
  // One framework serves both calls, to show that the first answer is not kept.
  auto fw = MakeRef<TClientFramework>();
  EXPECT_EQ(fw->GetMainDirectory(), ProgramDirectory().string() + "/");
  SetCommandLineArguments({"t=" + temp_.string() + "/Shared/x.ini"});
  EXPECT_EQ(fw->GetMainDirectory(), temp_.string() + "/Shared/");
}

TEST_F(MainDirectory, UnwritableFolderGivesTheUserDataFolder) {
  std::string user = (temp_ / "xdg" / "QvADLEdit").string() + "/";
  // Folders cannot be created under /proc even by root, so this path fails whoever runs the tests.
  SetCommandLineArguments({"t=/proc/qv-no-such-folder/x.ini"});
  EXPECT_EQ(Resolve(), user);
  EXPECT_TRUE(fs::is_directory(user));
  SetCommandLineArguments({});
  WriteRedirect("/proc/qv-no-such-folder");
  EXPECT_EQ(Resolve(), user);
}

// The system writes months as M and minutes as m, the library months as m and minutes as n. So
// "dd/MM/yyyy hh:mm:ss" becomes "dd/mm/yyyy hh:nn:ss"; a conversion that turned M into m first and
// then m into n would spoil the months.
TEST(DateFormat, SystemFormatsBecomeLibraryFormats) {
  struct Case {
    const char* system;
    const char* library;
  } cases[] = {
      {"d/MM/yyyy", "d/mm/yyyy"},
      {"h:mm tt", "h:nn tt"},
      {"dd/MM/yyyy hh:mm:ss", "dd/mm/yyyy hh:nn:ss"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertSystemDateFormat(c.system), c.library);
}

}  // namespace
}  // namespace qv
