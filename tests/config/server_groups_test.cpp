// Server groups over a shared store of the test's own, the connection
// resets, and the practice identity of the registrars.
#include "config/server_groups.h"

#include <gtest/gtest.h>

#include "config/config_test_support.h"
#include "config/identity_config.h"
#include "config/remote_registrar.h"
#include "hl7/hl7_values.h"

namespace qv {
namespace {

Ref<IHL7HD> HD(const std::string& n, const std::string& u, const std::string& t) {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(n);
  hd->SetUniversalID(u);
  hd->SetUniversalIDType(t);
  return hd;
}

// Joins the three parts so that one comparison covers them all and empty parts stay visible: a
// name alone gives NORTHCLINIC||. The argument must not be null.
std::string Text(const Ref<IHL7HD>& hd) {
  return hd->GetNameSpaceID() + "|" + hd->GetUniversalID() + "|" + hd->GetUniversalIDType();
}

// Adds a shared store in a subdirectory of the base fixture's directory, apart from the store
// behind config_.
class ServerGroups : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    shared_ = MakeRef<test::TSharedTestFramework>(dir_ / "shared", "alice");
    std::filesystem::create_directories(dir_ / "shared");
  }
  void TearDown() override {
    // The hooks outlive a test body and may capture its local variables by reference. Clearing
    // them here also covers a test that ended early.
    SetConnectionHooks({});
    shared_ = nullptr;
    ConfigTest::TearDown();
  }
  std::string Shared(const std::string& section, const std::string& key) {
    // The marker tells a missing key from one that is stored empty.
    return shared_->GetSharedStorage()->ReadString(section, key, "<none>");
  }
  Ref<test::TSharedTestFramework> shared_;
};

TEST_F(ServerGroups, AGroupIsMadeOnlyWhenAskedAndSavesItsServersInOrder) {
  try {
    // The last argument says whether a missing group may be created. With false the constructor
    // itself throws, so no half-made object exists.
    THL7GroupSettings missing("NORTH", shared_, false);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Server group NORTH does not exist");
  }
  {
    THL7GroupSettings made("NORTH", shared_, true);
    EXPECT_TRUE(made.GetServerList().empty());
    // Creation is recorded at once: ACTIVE is in the store before Save is called.
    EXPECT_EQ(Shared("SERVER_GROUPS\\NORTH", "ACTIVE"), "1");
    made.SetServerList({"LAB", "PATH", "XRAY"});
    made.SetBackupServer("SPARE");
    made.SetStaffServer("STAFF");
    made.SetMasterFilesServer("MFN");
    made.Save();
  }
  // The shared file holds it: a store read afresh sees the group.
  auto again = MakeRef<test::TSharedTestFramework>(dir_ / "shared", "alice");
  EXPECT_EQ(again->GetSharedStorage()->ReadString("SERVER_GROUPS\\NORTH", "ORU", ""), "LAB,PATH,XRAY");
  // Opens the group through the second framework and without leave to create it, so these values
  // must come from what Save stored.
  THL7GroupSettings read("NORTH", again, false);
  EXPECT_EQ(read.GetServerList(), (std::vector<std::string>{"LAB", "PATH", "XRAY"}));
  EXPECT_EQ(read.GetBackupServer(), "SPARE");
  EXPECT_EQ(read.GetStaffServer(), "STAFF");
  EXPECT_EQ(read.GetMasterFilesServer(), "MFN");
}

// A hand-edited list may use ":" and ";" and blanks; it is written back
// joined with ",".
TEST_F(ServerGroups, AnyOfTheThreeSeparatorsSplitsTheOruList) {
  Ref<IebSharedStorage> s = shared_->GetSharedStorage();
  // Only ORU is written, not ACTIVE, yet the group opens below without leave to create it. A
  // section made by hand is therefore enough.
  s->WriteString("SERVER_GROUPS\\NORTH", "ORU", "A; B ,C");
  THL7GroupSettings group("NORTH", shared_, false);
  EXPECT_EQ(group.GetServerList(), (std::vector<std::string>{"A", "B", "C"}));
  // Saving an unchanged group still normalises the list: A; B ,C becomes A,B,C.
  group.Save();
  EXPECT_EQ(Shared("SERVER_GROUPS\\NORTH", "ORU"), "A,B,C");
  s->WriteString("SERVER_GROUPS\\NORTH", "ORU", "X:Y");
  EXPECT_EQ(THL7GroupSettings("NORTH", shared_, false).GetServerList(), (std::vector<std::string>{"X", "Y"}));
}

TEST_F(ServerGroups, ServerNamesAreTheSubSectionsOfServers) {
  Ref<IebSharedStorage> s = shared_->GetSharedStorage();
  s->WriteString("SERVERS\\LAB", "HOSTNAME", "lab.example");
  s->WriteString("SERVERS\\ARCHIVE", "HOSTNAME", "archive.example");
  // This section name begins with SERVER as well, but it lies outside SERVERS and must not add
  // NORTH to the names.
  s->WriteString("SERVER_GROUPS\\NORTH", "ORU", "LAB");
  std::vector<std::string> names{"stale"};
  ListServerNames(names, shared_);
  // The stale entry is gone, and the names come in the order in which they were written, not
  // sorted.
  EXPECT_EQ(names, (std::vector<std::string>{"LAB", "ARCHIVE"}));
}

TEST_F(ServerGroups, ResetsCloseThePoolFirstWhenAsked) {
  std::vector<std::string> calls;
  // The order of the hooks matters: pool, servers, online. They capture calls by reference, so
  // they must be removed before it goes out of scope.
  SetConnectionHooks({[&] { calls.push_back("pool"); }, [&] { calls.push_back("servers"); },
                      [&] { calls.push_back("online"); }});
  ResetConnectionManager(true);
  ResetConnectionManager(false);
  CloseServerConnections();
  // The first reset gives pool and servers, the second, with false, just servers, and closing the
  // connections gives pool and online.
  EXPECT_EQ(calls, (std::vector<std::string>{"pool", "servers", "servers", "pool", "online"}));
  SetConnectionHooks({});
  ResetConnectionManager(true);  // nothing installed: nothing to do
  CloseServerConnections();
}

TEST_F(ServerGroups, TheRemoteRegistrarKeepsItsPresetsUntilTheStoreHasValues) {
  auto r = MakeRef<THL7RemoteRegistrar>(framework_);
  EXPECT_EQ(Text(r->AssigningFacility()), "Unassigned|8D9FE669-4710-455D-8B97-811508B616E7|GUID");
  EXPECT_EQ(Text(r->AssigningAuthority()), std::string("Quorvane|") + kOrganisationGUID + "|GUID");
  // Stores a facility but no authority, so the two can be seen to fall back to their presets
  // independently.
  config_->GetHL7Identity()->SetAssigningFacility(HD("NORTHCLINIC", "", ""));
  // An existing registrar takes over changed store values when it is reloaded; a new one reads
  // them on construction.
  r->Reload();
  // The stored facility replaces the preset as a whole. Its empty ID and type are not filled up
  // from the preset, which would mix two identities.
  EXPECT_EQ(Text(r->AssigningFacility()), "NORTHCLINIC||");
  EXPECT_EQ(Text(r->AssigningAuthority()), std::string("Quorvane|") + kOrganisationGUID + "|GUID");
  EXPECT_EQ(Text(MakeRef<THL7RemoteRegistrar>(framework_)->AssigningFacility()), "NORTHCLINIC||");
  // What it cannot know of the other framework answers empty.
  EXPECT_FALSE(r->GetHomeFacilityHD());
  EXPECT_EQ(r->NewControlID(), "");
  EXPECT_EQ(r->GetHDDisplayText(HD("A_B", "", ""), true), "");
}

TEST_F(ServerGroups, TheRemoteRegistrarRefusesWhatOnlyAServerAnswers) {
  auto r = MakeRef<THL7RemoteRegistrar>(framework_);
  // Starting from 7 makes it visible that ServiceIDLocalName sets both outputs to 0 before it
  // throws.
  int32_t first = 7, second = 7;
  // Pairs a call with its exact message. The texts differ in form, some naming the result type, so
  // they are written out rather than built from the method name.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { r->TimeZone(); }, "THL7RemoteRegistrar.TimeZone: string; not implemented"},
      {[&] { r->UniversalServiceID_Name("X"); }, "THL7RemoteRegistrar.UniversalServiceID_Name not implemented"},
      {[&] { r->ServiceIDLocalName("X", first, second); }, "THL7RemoteRegistrar.ServiceIDLocalName not implemented"},
      {[&] { r->UserXCN(); }, "THL7RemoteRegistrar.UserXCN: IHL7XCN; not implemented"},
      {[&] { r->UserHasLoggedOut(); }, "THL7RemoteRegistrar.UserHasLoggedOut not implemented"},
      {[&] { r->ServerType(); }, "THL7RemoteRegistrar.ServerType: THL7ServerType not implemented"},
  };
  for (const auto& [call, text] : cases) {
    try {
      call();
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

TEST_F(ServerGroups, TheLocalRegistrarAnswersTheStoredIdentity) {
  // THL7LocalRegistrar is given no framework, so the identity has to be set in the configuration
  // that GetFrameworkConfig returns, not in config_.
  Ref<IHL7Identity> process = GetFrameworkConfig()->GetHL7Identity();
  process->SetAssigningFacility(HD("EASTCLINIC", "1.2.36.1", "ISO"));
  process->SetAssigningAuthority(HD("EASTAUTH", "", ""));
  auto local = MakeRef<THL7LocalRegistrar>();
  EXPECT_EQ(Text(local->AssigningFacility()), "EASTCLINIC|1.2.36.1|ISO");
  EXPECT_EQ(Text(local->AssigningAuthority()), "EASTAUTH||");
  // The home facility of new headers is the same object.
  EXPECT_EQ(local->GetHomeFacilityHD().get(), local->AssigningFacility().get());
  // Both getters share one object, so a change made through the facility shows in the home
  // facility without a reload.
  local->AssigningFacility()->SetNameSpaceID("WEST");
  EXPECT_EQ(local->GetHomeFacilityHD()->GetNameSpaceID(), "WEST");
}

}  // namespace
}  // namespace qv
