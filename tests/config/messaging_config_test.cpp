/*
 * Checks the messaging sections of the configuration from both ends: a test calls a typed getter
 * or setter on a section object reached through config_, then compares the raw text in the store,
 * or seeds raw text first and reads it through the getter. The fixture supplies the store, the
 * framework and a directory, and its Global, SetGlobal and GlobalRows helpers bypass the typed
 * layer. Expected strings therefore pin key spelling and stored format, so a change to either is
 * noticed even when getter and setter still agree with one another. The email pattern and IP
 * address helpers need no store and are tested as plain functions.
 */
#include <gtest/gtest.h>

#include <future>

#include "config/ip_addr_utils.h"
#include "config_test_support.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"

namespace qv {
namespace {

using test::ConfigTest;

// Sets just the ID and the family name, so the encoded form stays short: Person("99", "Nobody") is
// stored as 99^Nobody.
Ref<IHL7XCN> Person(const std::string& id, const std::string& family) {
  Ref<IHL7XCN> x = MakeRef<TDefaultXCN>();
  x->SetIDNumber(id);
  x->SetFamilyName(family);
  return x;
}

// A person list of its own, neither a codec nor a message field.
class TPersonList : public TebInterfacedObject, public IHL7XCNList {
 public:
  int Count() override { return static_cast<int>(items.size()); }
  // A negative index becomes a huge size_t in the cast, so at() throws std::out_of_range for it
  // just as for an index past the end.
  Ref<IHL7XCN> Item(int index) override { return items.at(static_cast<size_t>(index)); }
  // The index must lie in 0..Count()-1: erase makes no bounds check, unlike at() in Item.
  void Delete(int index) override { items.erase(items.begin() + index); }
  void RemoveEmpty() override {}
  void Swap(int a, int b) override { std::swap(items.at(a), items.at(b)); }
  std::vector<Ref<IHL7XCN>> items;
};

// Reads the sections from a store without rows. The values expected here are what an installation
// gets until something is saved.
TEST_F(ConfigTest, EmptyStoreDefaultsOfTheMessagingSections) {
  Ref<IServerParameters> s = config_->GetServerParameters();
  EXPECT_EQ(s->GetPort(), 9999);
  EXPECT_EQ(s->GetRoutingPingTimeout(), 45);
  EXPECT_EQ(s->GetProcessRestAdminUploadXMLMaxSizeKB(), 1000);
  EXPECT_EQ(s->GetNumberOfProxyConnections(), 3);
  EXPECT_EQ(s->GetTimeZone(), "+1000");
  EXPECT_EQ(s->GetRoutingDSC(), "0");
  EXPECT_EQ(s->GetSTFDSC(), "0");
  EXPECT_TRUE(s->GetDetachHTMLDisplay());
  EXPECT_TRUE(s->GetDetachPDFDisplay());
  EXPECT_TRUE(s->GetDetachRTFDisplay());
  EXPECT_TRUE(s->GetNoKeepAlive());
  EXPECT_TRUE(s->GetSaveRTFOnlyAsPIT());
  EXPECT_FALSE(s->GetMonitorServers());
  EXPECT_FALSE(s->GetHasMessageDirectory());
  EXPECT_FALSE(s->GetHasTarnwickOutput());
  EXPECT_EQ(s->GetMessageDirectory(), dir_.string() + "/ACTIVE/");
  EXPECT_EQ(s->GetTarnwickOutput(), dir_.string() + "/INCOMING/");
  EXPECT_EQ(s->GetUploadDirectory(), dir_.string() + "/UPLOADS/");
  // The default directory is a computed path; asking for it must not create the folder.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ACTIVE"));
  EXPECT_EQ(s->GetWebRoot(), "http://localhost/hl7help/");
  EXPECT_EQ(s->GetADTSubscribers()->Count(), 0);
  EXPECT_FALSE(s->GetTransientFlag());
  // The old entry shows that the getter replaces the caller's list even when it has nothing to put
  // there.
  std::vector<std::string> list{"old"};
  s->GetNexusServers(&list);
  EXPECT_TRUE(list.empty());

  Ref<IMessageOptionsConfig> o = config_->GetMessageOptionsConfig();
  EXPECT_TRUE(o->GetAddDisclaimerOBX());
  EXPECT_TRUE(o->GetRoutePITSegments());
  EXPECT_TRUE(o->GetViewPITSegments());
  EXPECT_FALSE(o->GetRouteDisplaySegments());
  EXPECT_FALSE(o->GetCheckSendingKeyPermissions());
  EXPECT_EQ(o->GetDefaultPrincipleResultInterpreter(), "");

  Ref<IDeliveryConfig> d = config_->GetDeliveryConfig();
  EXPECT_EQ(d->GetBrisoldDeliveryTime(), 24);
  EXPECT_FALSE(d->GetSendNonRoutable());
  EXPECT_FALSE(d->GetNonRoutableXCN());
  EXPECT_EQ(d->GetUsersForReport()->Count(), 0);

  Ref<IEmailConfig> e = config_->GetEmailConfig();
  EXPECT_EQ(e->GetAdmin(), "postmaster@localhost.localdomain");
  EXPECT_EQ(e->GetSMTPHost(), "localhost");
  EXPECT_TRUE(MatchesEmailPattern(e->GetFrom()));

  Ref<ISpecificServerConfig> sp = config_->GetSpecificServerConfig();
  EXPECT_EQ(sp->GetMasterFiles(), "");
  EXPECT_EQ(sp->GetQvServer(), "");
  EXPECT_EQ(sp->GetCancerRegHD()->Count(), 0);
  EXPECT_EQ(sp->GetCancerRegXCN()->Count(), 0);
  EXPECT_EQ(config_->GetNetworkConsoleConfig()->GetRoutingServer(), "");
  EXPECT_FALSE(config_->GetOpenLLPConfig()->GetEnabled());
  EXPECT_EQ(config_->GetOpenLLPConfig()->GetListenerCount(), 0);

  // None of the reads above may write. A default saved as a side effect would become a stored
  // value and hide any later change of the default.
  EXPECT_TRUE(GlobalRows().empty());
}

// Keys are compared letter for letter, odd spellings included: a setter that used a tidier
// spelling would no longer reach values stored under the present one.
TEST_F(ConfigTest, MessagingKeysKeepTheirSpelling) {
  Ref<IServerParameters> s = config_->GetServerParameters();
  s->SetTarnwickRadiologyDir("r");
  s->SetCheckRSD(true);
  config_->GetDeliveryConfig()->SetBrisoldDeliveryTime(12);
  config_->GetSpecificServerConfig()->SetQvServer("central");
  EXPECT_EQ(Global("TARNWICK", "RADIOLOGOGYDIR"), "r");
  // This flag is stored as 1, whereas the setter for MONITOR_SERVERS writes the word True, so the
  // format of a boolean has to be looked up key by key.
  EXPECT_EQ(Global("MD OPTIONS", "RSD"), "1");
  EXPECT_EQ(Global("SERVER", "BRISOLD DELIVERY TIME"), "12");
  EXPECT_EQ(Global("SERVER", "Qv_SERVER"), "central");
  // Two requests for the specific server section give different objects, while the open LLP
  // section gives the same object again. Both Refs live until the end of the statement, so an
  // address cannot be reused between the two calls.
  EXPECT_FALSE(config_->GetSpecificServerConfig() == config_->GetSpecificServerConfig());
  EXPECT_EQ(config_->GetOpenLLPConfig(), config_->GetOpenLLPConfig());
}

// Migration puts the custom folder under TARNWICK_OUTPUT and resets MESSAGEDIR to the standard
// folder. A repeated call must not move the standard folder over the custom one.
TEST_F(ConfigTest, MigrateMessageDirectoryMovesACustomFolderOnce) {
  Ref<IServerParameters> s = config_->GetServerParameters();
  s->SetMessageDirectory("/custom/");
  s->MigrateMessageDirectory();
  EXPECT_EQ(Global("SERVER", "MESSAGEDIR"), dir_.string() + "/ACTIVE/");
  EXPECT_EQ(Global("SERVER", "TARNWICK_OUTPUT"), "/custom/");
  // Comparing the full set of rows catches a stray write to some other key as well as a change to
  // the two directories.
  const std::vector<std::string> after = GlobalRows();
  s->MigrateMessageDirectory();
  EXPECT_EQ(GlobalRows(), after);

  // With the standard folder in another letter case nothing is written.
  SetGlobal("SERVER", "TARNWICK_OUTPUT", "");
  framework_->GetGlobalStorage()->DeleteKey("SERVER", "TARNWICK_OUTPUT");
  s->SetMessageDirectory(dir_.string() + "/active/");
  s->MigrateMessageDirectory();
  EXPECT_EQ(Global("SERVER", "TARNWICK_OUTPUT"), "<none>");
}

// Covers a first run, a repeat within the period, the largest period accepted and a period of
// zero.
TEST_F(ConfigTest, TaskLimitLetsATaskRunOncePerPeriod) {
  Ref<IServerParameters> s = config_->GetServerParameters();
  EXPECT_TRUE(s->TaskLimit("t", 5));
  EXPECT_FALSE(s->TaskLimit("t", 5));
  // The limit lies between these two calls: an unknown task is granted with 1000 and refused with
  // 1001.
  EXPECT_TRUE(s->TaskLimit("new1", 1000));
  EXPECT_FALSE(s->TaskLimit("new2", 1001));
  // The refused call leaves no row, so it is not recorded as a run of the task.
  EXPECT_EQ(Global("TASKLIMIT", "new2"), "<none>");
  // With a period of 0 there is nothing to wait for, so the task is granted although it ran a
  // moment ago.
  EXPECT_TRUE(s->TaskLimit("t", 0));
}

// Eight threads ask for the same unused task. Reading the last run and recording the new one must
// act as one step; otherwise several threads could see no earlier run and all be granted.
TEST_F(ConfigTest, TaskLimitGrantsOneOfManyAtOnce) {
  Ref<IServerParameters> s = config_->GetServerParameters();
  std::vector<std::future<bool>> runs;
  // std::launch::async forces separate threads. Under the default policy the calls could be
  // deferred and run one by one inside get(), which would not test concurrency. The lambda holds
  // its own Ref, keeping the object alive while a thread runs.
  for (int i = 0; i < 8; ++i) runs.push_back(std::async(std::launch::async, [s] { return s->TaskLimit("race", 5); }));
  int granted = 0;
  // get() waits for its thread and rethrows an exception from it, so the count is complete when it
  // is compared.
  for (auto& r : runs) granted += r.get() ? 1 : 0;
  EXPECT_EQ(granted, 1);
}

// Quotes decide how the server list is read, and the setter has to choose a form that the getter
// turns back into the same names.
TEST_F(ConfigTest, NexusServersWithoutQuotesAreOneEntry) {
  Ref<IServerParameters> s = config_->GetServerParameters();
  std::vector<std::string> list;
  // Without a quote in the text, neither the blank nor the comma separates: a b,c is one name.
  SetGlobal("SERVER", "NEXUS_SERVER", "a b,c");
  s->GetNexusServers(&list);
  EXPECT_EQ(list, std::vector<std::string>{"a b,c"});
  // Once quotes appear, the comma separates and the blank inside the quotes is kept, giving the
  // two names a b and c.
  SetGlobal("SERVER", "NEXUS_SERVER", "\"a b\",c");
  s->GetNexusServers(&list);
  EXPECT_EQ(list, (std::vector<std::string>{"a b", "c"}));
  // Written by the setter, several servers read back as several; one as one.
  s->SetNexusServers({"n1", "n\"2", "n 3"});
  // With several servers each name is quoted, even n1, which has no special character, and a quote
  // within a name is doubled: n"2 becomes "n""2".
  EXPECT_EQ(Global("SERVER", "NEXUS_SERVER"), "\"n1\",\"n\"\"2\",\"n 3\"");
  s->GetNexusServers(&list);
  EXPECT_EQ(list, (std::vector<std::string>{"n1", "n\"2", "n 3"}));
  // A single name is written bare. It still reads back as one entry because text without quotes is
  // not split.
  s->SetNexusServers({"only"});
  EXPECT_EQ(Global("SERVER", "NEXUS_SERVER"), "only");
  s->GetNexusServers(&list);
  EXPECT_EQ(list, std::vector<std::string>{"only"});
  s->SetAllowedIPs({"10.0.0.1", "10.0.0.2"});
  EXPECT_EQ(Global("WEBACCESS", "ALLOWED_IP"), "10.0.0.1,10.0.0.2");
  // The same text that was one Nexus entry gives three addresses here, since this list splits at
  // blanks as well as commas.
  SetGlobal("WEBACCESS", "ALLOWED_IP", "a b,c");
  s->GetAllowedIPs(&list);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
}

// A stored number counts as true unless it is zero, so -3, -0.25 and 2e3 are true and 0.0 is
// false. The text must be a number as a whole: 1.5x is false, and so are yes, a lone minus sign
// and an empty value, without an exception.
TEST_F(ConfigTest, MonitorServersReadsLeniently) {
  Ref<IServerParameters> s = config_->GetServerParameters();
  for (const auto& [stored, value] : std::vector<std::pair<std::string, bool>>{
           {"1", true}, {"yes", false}, {"TRUE", true}, {"false", false}, {"-3", true}, {"0", false}, {"", false},
           {"1.5", true}, {"0.0", false}, {"-0.25", true}, {"2e3", true}, {"1.5x", false}, {"-", false}}) {
    SetGlobal("SERVER", "MONITOR_SERVERS", stored);
    EXPECT_EQ(s->GetMonitorServers(), value) << stored;
  }
  s->SetMonitorServers(true);
  EXPECT_EQ(Global("SERVER", "MONITOR_SERVERS"), "True");
}

// The server type is kept in the store, while the transient flag belongs to one configuration
// object.
TEST_F(ConfigTest, ServerTypeAndTransientFlag) {
  Ref<IServerParameters> s = config_->GetServerParameters();
  s->SetServerType(static_cast<TServerKind>(3));
  EXPECT_EQ(s->GetServerTypeValue(), 3);
  // A stored number outside the kinds' ordinals reads as the default kind,
  // never as another kind.
  for (const auto& [stored, kind] : std::vector<std::pair<int32_t, int>>{
           {127, 127}, {0, 0}, {128, 0}, {300, 0}, {-1, 0}, {256 + 3, 0}}) {
    // 259 and -1 are the telling rows: cut down to one byte they would turn into 3 and 255 and
    // pass for other kinds. The range check must therefore come before any narrowing. 127 is the
    // highest number here that keeps its value.
    s->SetServerTypeValue(stored);
    EXPECT_EQ(static_cast<int>(s->GetServerType()), kind) << stored;
  }
  s->SetServerTypeValue(3);
  s->SetTransientFlag(true);
  EXPECT_TRUE(s->GetTransientFlag());
  // A second configuration over the same framework does not see the flag, so it cannot have gone
  // through the store.
  EXPECT_FALSE(CreateFrameworkConfig(framework_)->GetServerParameters()->GetTransientFlag());
  // The one row is the server type; setting the transient flag added none.
  EXPECT_EQ(GlobalRows().size(), 1u);
}

// Edits go into a list object and are saved as a whole by the setter, with ~ between the entries.
TEST_F(ConfigTest, ADTSubscribersRoundTrip) {
  Ref<IServerParameters> s = config_->GetServerParameters();
  Ref<IHL7HDList> list = s->GetADTSubscribers();
  // The list may be empty at this point, yet Item(0) and Item(1) can be filled: asking past the
  // end yields an entry that becomes part of the list, as the stored A~B shows.
  list->Item(0)->SetNameSpaceID("A");
  list->Item(1)->SetNameSpaceID("B");
  s->SetADTSubscribers(list);
  EXPECT_EQ(Global("SERVER", "ADTSUBSCRIBERS"), "A~B");
  EXPECT_EQ(s->GetADTSubscribers()->Count(), 2);
}

// Adding a person depends on the form of the ID: one that is no provider number is dropped, and
// one already listed is not added again.
TEST_F(ConfigTest, AddUserForReportStoresEachProviderOnce) {
  Ref<IDeliveryConfig> d = config_->GetDeliveryConfig();
  // The refusal is silent: no exception and no row, so a caller has to read the list back to learn
  // of it.
  d->AddUserForReport(Person("NOTAPROVIDER", "X"));
  EXPECT_TRUE(GlobalRows().empty());
  d->AddUserForReport(Person("246810AT", "Smith"));
  // Differs from the stored ID in letter case alone and counts as the same provider. The first
  // spelling, 246810AT, is the one that stays.
  d->AddUserForReport(Person("246810at", "Smith"));
  d->AddUserForReport(Person("1234W", "Jones"));
  Ref<IHL7XCNList> users = d->GetUsersForReport();
  ASSERT_EQ(users->Count(), 2);
  EXPECT_EQ(users->Item(0)->GetFamilyName(), "Smith");
  EXPECT_EQ(users->Item(1)->GetIDNumber(), "1234W");
  EXPECT_EQ(Global("DELIVERY_REPORTS", "USERSFORREPORT"), "246810AT^Smith~1234W^Jones");
  // Null clears the list, and the getter then answers an empty list that can be used without a
  // null check.
  d->SetUsersForReport(nullptr);
  EXPECT_EQ(d->GetUsersForReport()->Count(), 0);
}

// In such a section the key is the person's ID and the value holds the names, so key 1234 with
// SMITH^JOHN gives ID 1234, family name SMITH and given name JOHN.
TEST_F(ConfigTest, UserListSectionsArePersons) {
  SetGlobal("DOCTORS", "1234", "SMITH^JOHN");
  SetGlobal("DOCTORS", "5678", "DOE");
  Ref<IHL7XCNList> list = config_->GetDeliveryConfig()->GetUserList("DOCTORS");
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Item(0)->GetIDNumber(), "1234");
  EXPECT_EQ(list->Item(0)->GetFamilyName(), "SMITH");
  EXPECT_EQ(list->Item(0)->GetGivenName(), "JOHN");
  EXPECT_EQ(list->Item(1)->GetFamilyName(), "DOE");
  // A value without ^ is a family name alone; the missing given name reads as empty text.
  EXPECT_EQ(list->Item(1)->GetGivenName(), "");
  try {
    // The caller must supply the list to fill. Null is refused with an assertion error that names
    // the problem.
    config_->GetDeliveryConfig()->FillUserList("DOCTORS", nullptr);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Nil XCNList passed to Getuserllist for key"), std::string::npos);
  }
}

// Each client is a key of its own with the value CHECK, and lookup ignores letter case. Saving an
// empty list removes the former rows, so dropped clients do not linger.
TEST_F(ConfigTest, BrisoldClientsAreASection) {
  Ref<IDeliveryConfig> d = config_->GetDeliveryConfig();
  d->SetBrisoldClients({"ONE", "TWO"});
  EXPECT_EQ(Global("BRISOLD_CLIENTS", "ONE"), "CHECK");
  EXPECT_TRUE(d->IsBrisoldClient("two"));
  std::vector<std::string> names;
  d->GetBrisoldClients(&names);
  EXPECT_EQ(names, (std::vector<std::string>{"ONE", "TWO"}));
  d->SetBrisoldClients({});
  EXPECT_FALSE(d->IsBrisoldClient("ONE"));
  EXPECT_TRUE(GlobalRows().empty());
}

TEST_F(ConfigTest, NonRoutablePersonIsOneXCN) {
  Ref<IDeliveryConfig> d = config_->GetDeliveryConfig();
  d->SetNonRoutableXCN(Person("99", "Nobody"));
  EXPECT_EQ(Global("NON_ROUTABLE", "NON_ROUTABLE_XCN"), "99^Nobody");
  EXPECT_EQ(d->GetNonRoutableXCN()->GetFamilyName(), "Nobody");
  // Null clears the stored person, and the getter then returns a null Ref, unlike the report
  // users, where an empty list comes back. Callers must test it before use.
  d->SetNonRoutableXCN(nullptr);
  EXPECT_FALSE(d->GetNonRoutableXCN());
}

// The setter stores whatever it is given; the pattern is applied on reading. A bad value thus
// stays visible in the store while the getter answers a usable address.
TEST_F(ConfigTest, AddressesThatAreNoAddressFallBack) {
  Ref<IEmailConfig> e = config_->GetEmailConfig();
  e->SetFrom("/usr/bin/QvADLEdit");
  EXPECT_EQ(Global("EMAIL", "FROM"), "/usr/bin/QvADLEdit");
  EXPECT_EQ(e->GetFrom(), DefaultEmailFromAddress());
  e->SetFrom("lab@example.org");
  EXPECT_EQ(e->GetFrom(), "lab@example.org");
  // Text without an @ fails the pattern, so the administrator address falls back to the same
  // default that an empty store gives.
  e->SetAdmin("nobody");
  EXPECT_EQ(e->GetAdmin(), "postmaster@localhost.localdomain");
  EXPECT_TRUE(MatchesEmailPattern(DefaultEmailFromAddress()));
  EXPECT_NE(DefaultEmailFromAddress().find("@"), std::string::npos);
}

TEST(ConfigEmailPattern, WholeTextMustMatch) {
  // The second row shows that dots, hyphens and underscores are allowed on both sides of the @.
  // The failing rows lack a dot after the @, have an empty part, or contain a blank or a second @.
  // A trailing blank or dot fails too, as no remainder may be left over.
  for (const auto& [text, ok] : std::vector<std::pair<std::string, bool>>{{"a@b.c", true},
                                                                          {"a.b-c_d@x-y.z_w.org", true},
                                                                          {"a@b", false},
                                                                          {"@b.c", false},
                                                                          {"a@b..c", false},
                                                                          {"a@.b.c", false},
                                                                          {"a b@c.d", false},
                                                                          {"a@b.c ", false},
                                                                          {"a@b@c.d", false},
                                                                          {"a@b.c.", false}})
    EXPECT_EQ(MatchesEmailPattern(text), ok) << text;
  // A matcher that recurses for each character, as some regex implementations do, can exhaust the
  // stack on text this long. The call has to return false.
  EXPECT_FALSE(MatchesEmailPattern(std::string(100000, 'a') + "@"));
}

// A listener is a section whose name starts with LLPLISTENER and a backslash; counting, saving and
// deleting depend on that prefix.
TEST_F(ConfigTest, ListenersAreSectionsUnderTheirPrefix) {
  Ref<IOpenLLPConfig> llp = config_->GetOpenLLPConfig();
  // A name without a section still gives a listener object, filled with defaults and carrying the
  // requested name.
  Ref<ILLPListenConfig> missing = llp->GetListener("LLPLISTENER\\none");
  EXPECT_EQ(missing->GetPort(), 0);
  EXPECT_EQ(missing->GetMaxConnections(), 2);
  EXPECT_EQ(missing->GetUsername(), "");
  EXPECT_EQ(missing->GetPassword(), "ZQJ");
  EXPECT_EQ(missing->GetName(), "LLPLISTENER\\none");

  // The name given here has no effect on saving: the section is chosen by the first argument of
  // SaveListener, as the list of names below confirms.
  Ref<ILLPListenConfig> l = MakeRef<TLLPListenConfig>("ignored");
  l->SetPort(2575);
  l->SetMaxConnections(5);
  l->SetUsername("lab");
  l->SetPassword("pw");
  llp->SaveListener("LLPLISTENER\\lab", l);
  llp->SetEnabled(true);
  // The prefix is matched with letter case, so this section is not counted, although it has a
  // port.
  SetGlobal("llplistener\\x", "PORT", "1");
  EXPECT_EQ(llp->GetListenerCount(), 1);
  // Names are appended to the caller's list, so first survives. GetNexusServers, in contrast,
  // replaces the list.
  std::vector<std::string> names{"first"};
  llp->GetListenerNames(&names);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "LLPLISTENER\\lab"}));
  EXPECT_EQ(llp->GetListener("LLPLISTENER\\lab")->GetPort(), 2575);
  EXPECT_EQ(Global("LLPLISTENER-SETUP", "ENABLED"), "1");

  try {
    // The section exists, but its prefix is in lower case, so deletion is refused instead of
    // removing something that is not a listener.
    llp->DeleteListener("llplistener\\x");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid key");
  }
  // Saving has two preconditions, tested one at a time: a name with the listener prefix and a
  // listener that is not null.
  EXPECT_THROW(llp->SaveListener("OTHER", l), EAssertionFailed);
  EXPECT_THROW(llp->SaveListener("LLPLISTENER\\y", nullptr), EAssertionFailed);
  llp->DeleteListener("LLPLISTENER\\lab");
  EXPECT_EQ(llp->GetListenerCount(), 0);
  // The lock was left free by the failures above.
  llp->SetEnabled(false);
}

// The setters take a list interface, so the stored text must not depend on which class stands
// behind it: the section's own list, a view of a message field or a foreign class.
TEST_F(ConfigTest, CancerRegistryListsAcceptAnyList) {
  Ref<ISpecificServerConfig> s = config_->GetSpecificServerConfig();
  Ref<IHL7HDList> codec = s->GetCancerRegHD();
  codec->Item(0)->SetNameSpaceID("REG");
  s->SetCancerRegHD(codec);
  EXPECT_EQ(Global("SERVER", "CANCER_REG_HD"), "REG");
  s->SetCancerRegHD(s->GetCancerRegHD());
  EXPECT_EQ(Global("SERVER", "CANCER_REG_HD"), "REG");

  // A list over a message field is encoded as well, not stored empty.
  auto zz7 = As<IZZ7>(THL7ComboBase::NewSegment("ZZ7", nullptr));
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("A");
  zz7->SetHD(0, hd);
  // The same object is changed and used again. The expected A~B^1.2 holds only if SetHD took over
  // the values for entry 0 rather than keeping the object.
  hd->SetNameSpaceID("B");
  hd->SetUniversalID("1.2");
  zz7->SetHD(1, hd);
  Ref<IHL7HDList> fieldList = zz7->GetHD_List();
  // Makes sure the next call really tests a list without the IHDEdit interface; with it, the check
  // would prove nothing new.
  ASSERT_FALSE(Supports<IHDEdit>(fieldList));
  s->SetCancerRegHD(fieldList);
  EXPECT_EQ(Global("SERVER", "CANCER_REG_HD"), "A~B^1.2");

  Ref<TPersonList> people = MakeRef<TPersonList>();
  people->items.push_back(Person("1", "A"));
  people->items.push_back(Person("2", "B"));
  // TPersonList has no encoding of its own, so the stored text has to be built from its entries.
  s->SetCancerRegXCN(people);
  EXPECT_EQ(Global("SERVER", "CANCER_REG_XCN"), "1^A~2^B");
  Ref<IHL7XCNList> back = s->GetCancerRegXCN();
  EXPECT_EQ(back->Item(1)->GetFamilyName(), "B");
  s->SetCancerRegXCN(back);
  EXPECT_EQ(Global("SERVER", "CANCER_REG_XCN"), "1^A~2^B");
}

// Valid addresses are four pieces of 0..255 without leading zeros. The refusals come in two kinds,
// one with a specific message and one raised as an assertion.
TEST(ConfigIPAddress, StrictDottedForm) {
  for (const char* ok : {"0.0.0.0", "255.255.255.255", "10.0.12.255", "1.2.3.4"})
    EXPECT_TRUE(IsValidIPAddress(ok)) << ok;
  // Every piece is padded to three digits and the dots are dropped: 10, 0, 12, 255 become 010,
  // 000, 012, 255.
  EXPECT_EQ(IPToPadded("10.0.12.255"), "010000012255");
  struct Case {
    std::string address, message;
  };
  for (const Case& c :
       std::vector<Case>{{"256.1.1.1", "Triplets must be of range 0..255  IPAddressString[256.1.1.1]"},
                         {"01.2.3.4", "Leading zero not allowed. IPAddressString[01.2.3.4]"},
                         {"1..2.3", "IPAddress must include 4 pieces of length 1..3. IPAddressString[1..2.3]"},
                         {"1.2.3.4444", "IPAddress must include 4 pieces of length 1..3. IPAddressString[1.2.3.4444]"},
                         {"a.b.c.d", "IP Address contains illegal symbols. IPAddressString[a.b.c.d]"},
                         {"1.2.3.-4", "IP Address contains illegal symbols. IPAddressString[1.2.3.-4]"}}) {
    // Both entry points must agree: the boolean form answers false for the same text for which the
    // validating form throws.
    EXPECT_FALSE(IsValidIPAddress(c.address)) << c.address;
    try {
      ValidateIPAddress(c.address);
      ADD_FAILURE() << c.address;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // These have the wrong number of dots or are too long, since a dotted address has at most 15
  // characters. Such a shape error raises EAssertionFailed, but the boolean form must still answer
  // false and let no exception out.
  for (const char* bad : {"1.2.3", "host.example.org", "1.2.3.4.5", "1234567890123456", ""}) {
    EXPECT_FALSE(IsValidIPAddress(bad)) << bad;
    EXPECT_THROW(ValidateIPAddress(bad), EAssertionFailed) << bad;
  }
  try {
    IPToPadded("1234567890123456");
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Illegal length for IPString![1234567890123456(16)]"), std::string::npos);
  }
  try {
    IPToPadded("1.2.3");
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Must include exactly 3 dots! [1.2.3]"), std::string::npos);
  }
  try {
    CheckPadded("123", "x");
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Illegal length for IPString![x (Length:3) ]"), std::string::npos);
  }
}

TEST(ConfigIPAddress, TextHelpers) {
  // Tokens are counted from 1 and empty ones count too: a..b has the tokens a, an empty one and b.
  EXPECT_EQ(GetToken("a..b", 3, '.'), "b");
  EXPECT_EQ(GetToken("a..b", 2, '.'), "");
  // A token past the end reads as empty text, so the result alone does not tell it from an empty
  // token.
  EXPECT_EQ(GetToken("a.b", 3, '.'), "");
  EXPECT_EQ(GetToken("a.b", 1, '.'), "a");
  EXPECT_EQ(CountChar("a.b.c", '.'), 2);
  // The second argument is a set of characters, not a substring: the dot and the hyphen are
  // removed wherever they stand.
  EXPECT_EQ(StripCharSet("a.b-c", ".-"), "abc");
}

}  // namespace
}  // namespace qv
