/*
 * Checks the general, order, identity and pass phrase settings, most of them on the empty store of
 * the ConfigTest fixture. Values with several parts are set as objects and then compared both as
 * stored text and as objects read back, which pins the storage format along with the behaviour.
 * Two things live outside the fixture: the process-wide configuration, which serves as a fallback
 * for one setting, and the pass phrase request, a function shared by the whole process. Tests that
 * swap this function put the earlier one back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "config/framework_config.h"
#include "config_test_support.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"

namespace qv {
namespace {

using test::ConfigTest;

// Empty strings stand for parts that are not given; all three are still set.
Ref<IHL7HD> HD(const std::string& ns, const std::string& uid, const std::string& type) {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(ns);
  hd->SetUniversalID(uid);
  hd->SetUniversalIDType(type);
  return hd;
}

// Makes an HD comparable in one line. A null reference gives "nil" and an HD with three empty
// parts gives "||", so the two kinds of nothing stay apart in the checks.
std::string Text(const Ref<IHL7HD>& hd) {
  return hd ? hd->GetNameSpaceID() + "|" + hd->GetUniversalID() + "|" + hd->GetUniversalIDType() : "nil";
}

// Pins the defaults and, with its last line, that reading them stores nothing. Take care which
// kind of empty a setting answers: the last user, the path lab and the radiologist are null, while
// the two identity values are HDs with empty parts.
TEST_F(ConfigTest, AnEmptyStoreAnswersTheDefaultsAndGainsNoRow) {
  Ref<IGeneralConfig> g = config_->GetGeneralConfig();
  EXPECT_EQ(g->GetLogLevel(), 2);
  EXPECT_EQ(g->GetArchivePKISignedHL7Path(), "");
  EXPECT_FALSE(g->GetDefaultSTFLookupsToMaster());
  EXPECT_EQ(g->GetServiceDependency(), "FirebirdServerDefaultInstance");
  EXPECT_EQ(g->GetFileJPEG(), "JPG");
  EXPECT_EQ(g->GetFileORM(), "HL7");
  EXPECT_EQ(g->GetFileORU(), "ORU");
  EXPECT_EQ(g->GetFileREF(), "HL7");
  EXPECT_EQ(g->GetHTTPClientImplementation(), "INDY");
  EXPECT_FALSE(g->GetLastLoggedOnUserXCN());
  EXPECT_EQ(g->GetLogMaxParts(), 3);
  EXPECT_EQ(g->GetLogMaxSize(), 4000);
  EXPECT_EQ(g->GetLogSetup(), "");
  EXPECT_EQ(g->GetMIMSImportCountry(), "au");
  EXPECT_FALSE(g->GetPreserveSendingFacilityInPITHeader());
  EXPECT_FALSE(g->GetPrintReportsWithShellWordProcessor());
  EXPECT_FALSE(g->GetSelectServerAtLogon());
  EXPECT_EQ(g->GetServiceIdentifier(), "QvApplication");
  EXPECT_FALSE(g->GetShowProviderIDInXCNInORUSetup());
  EXPECT_FALSE(g->GetSMTPListener());
  EXPECT_FALSE(g->GetUseShortURL());
  EXPECT_EQ(g->GetSQLLog(), "");
  EXPECT_TRUE(g->GetStripHL7SignaturesForPMSDisplay());
  EXPECT_TRUE(g->GetStripRTFDisplay());
  EXPECT_FALSE(g->GetAllowUnsignedReferrals());
  EXPECT_FALSE(g->GetForceSigningService());
  EXPECT_FALSE(g->GetBadRTF());
  EXPECT_FALSE(g->GetFirebirdDependencyService());
  EXPECT_TRUE(g->GetUseHL7HeaderSegments());
  EXPECT_FALSE(g->GetUseRTFDisplay());
  // The answer depends on the process-wide identity, which another test in the same process may
  // have set. So the value is not compared; the call is here for the row count at the end.
  g->GetPIDEntityIdentifierHD();

  Ref<IOrderConfig> o = config_->GetOrderConfig();
  EXPECT_FALSE(o->GetAusClin());
  EXPECT_TRUE(o->GetAnyOrder());
  EXPECT_FALSE(o->GetAusPath());
  EXPECT_FALSE(o->GetAusRad());
  EXPECT_FALSE(o->GetOrderCustomAccept());
  EXPECT_TRUE(o->GetOrderAccept());
  EXPECT_EQ(o->GetOrderCustom(), "");
  EXPECT_FALSE(o->GetPathLab());
  EXPECT_FALSE(o->GetRadiologist());
  EXPECT_FALSE(o->GetUseNehtaPathRequest());
  EXPECT_TRUE(o->GetOrderGroups().empty());
  EXPECT_TRUE(o->GetOrderGroup("X").empty());
  EXPECT_EQ(o->GetSendoutReport("LOGGED_IN"), "");
  EXPECT_FALSE(o->IsSendoutReport("LOGGED_IN", MakeRef<TDefaultCE>("1")));

  Ref<IHL7Identity> id = config_->GetHL7Identity();
  // The identity getters give an HD even when nothing is stored, so callers need no null check
  // here.
  EXPECT_EQ(Text(id->GetAssigningAuthority()), "||");
  EXPECT_EQ(Text(id->GetAssigningFacility()), "||");
  EXPECT_EQ(id->GetOtherAssigningFacilities()->Count(), 0);

  Ref<IPIDConfig> p = config_->GetPIDConfig();
  EXPECT_TRUE(p->GetAddressRetrieve());
  EXPECT_EQ(p->GetPIDMaxID(), 0);
  EXPECT_TRUE(p->GetPhoneRetrieve());

  Ref<IComplianceConfig> c = config_->GetComplianceConfig();
  EXPECT_EQ(c->GetAHMLPassword(), "");
  EXPECT_FALSE(c->GetAHMLPostIncomingMessages());
  EXPECT_FALSE(c->GetAHMLTestProfileRefNids());
  EXPECT_EQ(c->GetAHMLUsername(), "");
  EXPECT_EQ(c->GetTestLogDirectory(), "");

  Ref<IGNUPGConfig> gpg = config_->GetGNUPGConfig();
  EXPECT_EQ(gpg->GetDefaultKey(), "");
  EXPECT_EQ(gpg->GetKeyringFolder(), "");

  Ref<IArchetypeConfig> a = config_->GetArchetypeConfig();
  EXPECT_EQ(a->GetDefaultOntology(), "SNOMED-CT");
  EXPECT_TRUE(a->GetAddPITDisplay());
  EXPECT_EQ(a->GetDefaultLanguage(), "en");
  EXPECT_EQ(a->GetHL7Style(), hsQv);
  EXPECT_EQ(a->GetLevelOfDetail(), 2);
  EXPECT_TRUE(a->GetUseArchetypeHash());
  EXPECT_FALSE(a->GetUseATCodes());
  EXPECT_FALSE(a->GetUseFullPath());
  EXPECT_TRUE(a->GetUseRepository());
  EXPECT_TRUE(a->GetUseRPSegment());

  EXPECT_EQ(config_->GetSnomedConfig()->GetTablePath(), dir_.string() + "/SMLOCAL/");
  EXPECT_TRUE(config_->GetSnomedConfig()->GetUseEmbedded());
  EXPECT_EQ(config_->GetePITConfig()->GetValue("ANY"), "");

  Ref<IHTMLConfig> h = config_->GetHTMLConfig();
  EXPECT_EQ(h->GetDateFormat(), "");
  EXPECT_FALSE(h->GetAllowOpenWithExternalRTFEditor());
  EXPECT_EQ(h->GetDateSeparator(), "");
  EXPECT_FALSE(h->GetTerminalMode());
  EXPECT_FALSE(h->GetHighlightPatientsUnder18());
  EXPECT_TRUE(h->GetHighlightSubID());
  EXPECT_EQ(h->GetPDFViewerImplementer(), "WPTOOLS");
  EXPECT_TRUE(h->GetPrintBackground());
  EXPECT_EQ(h->GetRawDateFormat(), "dd#mm#yyyy");
  EXPECT_EQ(h->GetRawTimeFormat(), "hh#nna/p");
  EXPECT_EQ(h->GetAltColor(), "F0F0FF");
  EXPECT_EQ(h->GetModifiedColor(), "FFC0CB");
  EXPECT_TRUE(h->GetButtonImages());
  EXPECT_FALSE(h->GetUseNHSHeaders());
  EXPECT_TRUE(h->GetShowPrefix());
  EXPECT_FALSE(h->GetShowTimezone());
  EXPECT_EQ(h->GetTimeFormat(), "");
  EXPECT_EQ(h->GetTimeSeparator(), "");
  EXPECT_TRUE(h->GetUseAltColor());
  EXPECT_FALSE(h->GetAlternateView());
  EXPECT_FALSE(h->GetAlternateViewRef());

  // None of the getters above may have written its default, as that would fix the value for good.
  EXPECT_TRUE(GlobalRows().empty());
}

TEST_F(ConfigTest, FileExtensionsLoseDotsAndBlanks) {
  Ref<IGeneralConfig> g = config_->GetGeneralConfig();
  g->SetFileORU(" .oru");
  EXPECT_EQ(Global("GENERAL", "FILE_ORU"), "oru");
  g->SetFileJPEG(".J P.G");
  EXPECT_EQ(g->GetFileJPEG(), "JPG");
}

// Two switches decide together: RTF is displayed if USE_RTF_DISPLAY is on and STRIP_RTF_DISPLAY is
// off.
TEST_F(ConfigTest, RTFDisplayFollowsTheStripSwitch) {
  Ref<IGeneralConfig> g = config_->GetGeneralConfig();
  SetGlobal("BRISOLD", "USE_RTF_DISPLAY", "1");
  EXPECT_FALSE(g->GetUseRTFDisplay());  // STRIP_RTF_DISPLAY unset means True
  g->SetStripRTFDisplay(false);
  // The stored 1 was masked, not changed, so it takes effect as soon as stripping is switched off.
  EXPECT_TRUE(g->GetUseRTFDisplay());
  g->SetUseRTFDisplay(false);
  EXPECT_FALSE(g->GetUseRTFDisplay());
  EXPECT_EQ(Global("BRISOLD", "STRIP_RTF_DISPLAY"), "0");
}

TEST_F(ConfigTest, SettersWriteTheKeyTheirGetterReads) {
  Ref<IGeneralConfig> g = config_->GetGeneralConfig();
  g->SetSQLLog("trace");
  g->SetServiceIdentifier("QvOther");
  g->SetLogMaxSize(10);
  EXPECT_EQ(Global("GENERAL", "SQL_LOG"), "trace");
  EXPECT_EQ(Global("GENERAL", "ServiceIdentifier"), "QvOther");
  EXPECT_EQ(g->GetLogMaxSize(), 10);
  // Three setters, three rows: no setter wrote a second key, and none wrote over the key of
  // another.
  EXPECT_EQ(GlobalRows().size(), 3u);
}

// The user is kept as one HL7 field with ^ between its components. The ^ inside "Jo^e" must be
// escaped as \S\, or the name would be split into two components when it is read back.
TEST_F(ConfigTest, LastLoggedOnUserIsOneXCN) {
  Ref<IGeneralConfig> g = config_->GetGeneralConfig();
  Ref<IHL7XCN> x = MakeRef<TDefaultXCN>();
  x->SetIDNumber("123");
  x->SetFamilyName("Smith");
  x->SetGivenName("Jo^e");
  g->SetLastLoggedOnUserXCN(x);
  EXPECT_EQ(Global("GENERAL", "LAST_LOGGED_ON_USER_XCN"), "123^Smith^Jo\\S\\e");
  Ref<IHL7XCN> back = g->GetLastLoggedOnUserXCN();
  // Stops the test here if nothing came back, because the next line goes through the reference.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetGivenName(), "Jo^e");
  // Null is stored as empty text and reads as null again, not as an XCN with empty parts.
  g->SetLastLoggedOnUserXCN(nullptr);
  EXPECT_EQ(Global("GENERAL", "LAST_LOGGED_ON_USER_XCN"), "");
  EXPECT_FALSE(g->GetLastLoggedOnUserXCN());
}

// Three cases in turn: with no value of its own the section answers the facility of the
// process-wide identity, its own value wins once set, and clearing that value brings the fallback
// back.
TEST_F(ConfigTest, PIDEntityFallsBackToTheProcessFacility) {
  Ref<IHL7Identity> processIdentity = GetFrameworkConfig()->GetHL7Identity();
  // This goes to the process framework's configuration, not to the fixture's. The value below can
  // therefore only come from there, as the fixture's store is still empty.
  processIdentity->SetAssigningFacility(HD("SITE", "1.2.3", "ISO"));
  Ref<IGeneralConfig> g = config_->GetGeneralConfig();
  EXPECT_EQ(Text(g->GetPIDEntityIdentifierHD()), "SITE|1.2.3|ISO");
  g->SetPIDEntityIdentifierHD(HD("PAS", "", ""));
  // Empty parts at the end leave no separators behind, so the text is "PAS" and not "PAS^^".
  EXPECT_EQ(Global("PELLAST", "PID_EntityIdentifierHD"), "PAS");
  EXPECT_EQ(Text(g->GetPIDEntityIdentifierHD()), "PAS||");
  // The process root's own section reads its identity under its read guard.
  GetFrameworkConfig()->GetGeneralConfig()->SetPIDEntityIdentifierHD(nullptr);
  EXPECT_EQ(Text(GetFrameworkConfig()->GetGeneralConfig()->GetPIDEntityIdentifierHD()), "SITE|1.2.3|ISO");
}

// Each part of an identity value has its own key, unlike the order HDs, which are one text. An
// empty part is written as empty text.
TEST_F(ConfigTest, IdentityValuesAreThreeKeys) {
  Ref<IHL7Identity> id = config_->GetHL7Identity();
  id->SetAssigningFacility(HD("", "1.2", "ISO"));
  EXPECT_EQ(Global("MASTER IDENTIFIERS", "AF_NAMESPACEID"), "");
  EXPECT_EQ(Global("MASTER IDENTIFIERS", "AF_UNIVERSALID"), "1.2");
  EXPECT_EQ(Global("MASTER IDENTIFIERS", "AF_UNIVERSALID_TYPE"), "ISO");
  EXPECT_EQ(Text(id->GetAssigningFacility()), "|1.2|ISO");

  Ref<IHL7HD> filled = HD("KEEP", "9", "L");
  // Load fills an HD the caller already has. Without a stored name space ID it leaves all three
  // parts as they were, so the caller's values serve as defaults.
  id->LoadAssigningAuthority(filled);  // no AA_NAMESPACEID stored
  EXPECT_EQ(Text(filled), "KEEP|9|L");
  id->SetAssigningAuthority(HD("QV", "", ""));
  // Once the name space ID is stored, all three parts are replaced, empty ones included. The old
  // "9" and "L" must not remain beside the new "QV".
  id->LoadAssigningAuthority(filled);
  EXPECT_EQ(Text(filled), "QV||");
  // Returned HDs are detached copies.
  id->GetAssigningAuthority()->SetNameSpaceID("CHANGED");
  EXPECT_EQ(Text(id->GetAssigningAuthority()), "QV||");
}

// The facilities share one key, with ~ between the repetitions and ^ between the parts.
TEST_F(ConfigTest, OtherFacilitiesAreRepeatingText) {
  Ref<IHL7Identity> id = config_->GetHL7Identity();
  Ref<IHL7HDList> list = id->GetOtherAssigningFacilities();
  // The list was empty, so asking for item 0 and then item 1 makes it grow. The items are filled
  // in place by copying.
  CopyHD(HD("A", "1", "ISO"), list->Item(0));
  CopyHD(HD("B", "", ""), list->Item(1));
  id->SetOtherAssigningFacilities(list);
  EXPECT_EQ(Global("MASTER IDENTIFIERS", "OTHER ASSIGNING FACILITIES"), "A^1^ISO~B");
  Ref<IHL7HDList> back = id->GetOtherAssigningFacilities();
  ASSERT_EQ(back->Count(), 2);
  EXPECT_EQ(Text(back->Item(1)), "B||");
}

// Both lists consist of "name=value" lines, where the name becomes a key. Setting a list replaces
// its whole section, so entries that are not in the new list disappear.
TEST_F(ConfigTest, OrderGroupsAndSendoutReportsReplaceTheirSection) {
  Ref<IOrderConfig> o = config_->GetOrderConfig();
  std::vector<std::string> groups{"LIPIDS=CHOL,TRIG", "FBC=\"a b\",c"};
  o->SetOrderGroups(&groups);
  EXPECT_EQ(o->GetOrderGroups(), groups);
  // The value of a group is comma text, so the quotes go and "a b" stays one item.
  EXPECT_EQ(o->GetOrderGroup("FBC"), (std::vector<std::string>{"a b", "c"}));
  std::vector<std::string> reports{"EMPTY=", "LOGGED_IN=1234^Glucose^LN~5678^Sodium^LN"};
  o->SetSendoutReports(&reports);
  EXPECT_EQ(o->GetSendoutReport("logged_in"), "1234^Glucose^LN~5678^Sodium^LN");
  // The report is a ~ list of codes and one match is enough. The display text does not count: the
  // code asked for has none, while the stored one says Sodium. The report's name is found in any
  // case.
  EXPECT_TRUE(o->IsSendoutReport("Logged_In", MakeRef<TDefaultCE>("5678", "", "LN")));
  EXPECT_FALSE(o->IsSendoutReport("LOGGED_IN", MakeRef<TDefaultCE>("9999", "", "LN")));
  // A report without codes contains nothing, not even an empty code.
  EXPECT_FALSE(o->IsSendoutReport("EMPTY", MakeRef<TDefaultCE>("", "", "")));
  // Null empties the section of the sendout reports and leaves the order groups alone.
  o->SetSendoutReports(nullptr);
  EXPECT_TRUE(o->GetSendoutReports().empty());
  EXPECT_EQ(o->GetOrderGroups(), groups);
}

// One key holds the whole HD as field text. It is read back through a section asked for anew, so
// the value comes by way of the configuration and not from the variable that set it.
TEST_F(ConfigTest, OrderHDsAreFieldText) {
  Ref<IOrderConfig> o = config_->GetOrderConfig();
  o->SetPathLab(HD("LAB", "1.2", "ISO"));
  EXPECT_EQ(Global("ORDER_SETUP", "PATH_LAB"), "LAB^1.2^ISO");
  EXPECT_EQ(Text(config_->GetOrderConfig()->GetPathLab()), "LAB|1.2|ISO");
  o->SetRadiologist(nullptr);
  EXPECT_FALSE(o->GetRadiologist());
}

// Replaces the question to the user with a function that counts its calls. The request is
// process-wide, so the earlier one is kept in old_ for the time of the test.
class PassPhraseTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    old_ = SetPassPhraseRequest([this](const std::string& key) {
      ++asked_;
      // The blanks around the answer are deliberate: the expected "secret-k" shows that the phrase
      // is trimmed.
      return "  secret-" + key + " ";
    });
  }
  void TearDown() override {
    // Put back before the fixture goes, because the installed function holds a pointer to it.
    SetPassPhraseRequest(old_);
    ConfigTest::TearDown();
  }
  TPassPhraseRequest old_;
  std::atomic<int> asked_{0};
};

// Phrases are cached by key without regard to case, so "K" is answered from the entry of "k" and
// the count stays at 1.
TEST_F(PassPhraseTest, AskedOnceAndAgainAfterBeingForgotten) {
  Ref<IGNUPGConfig> g = config_->GetGNUPGConfig();
  EXPECT_EQ(g->GetPassPhrase("k"), "secret-k");
  EXPECT_EQ(g->GetPassPhrase("K"), "secret-k");
  EXPECT_EQ(asked_, 1);
  // Setting an empty phrase means forgetting it, so the next request asks again and the count
  // rises to 2.
  g->SetPassPhrase("k", "");
  EXPECT_EQ(g->GetPassPhrase("k"), "secret-k");
  EXPECT_EQ(asked_, 2);
  // A phrase given by the program is answered without asking, so the count stays at 2.
  g->SetPassPhrase("other", "given");
  EXPECT_EQ(g->GetPassPhrase("OTHER"), "given");
  EXPECT_EQ(asked_, 2);
  // Nothing of it reaches the store.
  EXPECT_TRUE(GlobalRows().empty());
}

// An answer of blanks is trimmed to nothing. If that were kept, a user who cancelled once could
// not enter the phrase later; so the second request asks again.
TEST_F(PassPhraseTest, AnEmptyAnswerIsNotCached) {
  // The returned function is ignored here, since old_ already holds the one that TearDown puts
  // back.
  SetPassPhraseRequest([this](const std::string&) {
    ++asked_;
    return std::string("   ");
  });
  Ref<IGNUPGConfig> g = config_->GetGNUPGConfig();
  EXPECT_EQ(g->GetPassPhrase("k"), "");
  EXPECT_EQ(g->GetPassPhrase("k"), "");
  EXPECT_EQ(asked_, 2);
}

// Guards against holding a lock while the user is being asked. Two promises set the order:
// "asking" reports that the worker is inside its dialog, and "answer" lets it go on.
TEST_F(PassPhraseTest, ARequestWhileAnotherIsAskedDoesNotWait) {
  std::promise<void> asking, answer;
  std::shared_future<void> answered = answer.get_future().share();
  SetPassPhraseRequest([&](const std::string& key) {
    if (key == "worker") {
      asking.set_value();
      answered.wait();
    }
    return "p-" + key;
  });
  Ref<IGNUPGConfig> g = config_->GetGNUPGConfig();
  // The async policy is needed: a deferred call would not start before get(), and the wait on the
  // next line would not end.
  auto worker = std::async(std::launch::async, [&] { return g->GetPassPhrase("worker"); });
  asking.get_future().wait();
  // The worker's dialog waits for this thread; this request must not wait
  // for the worker.
  auto gui = std::async(std::launch::async, [&] { return g->GetPassPhrase("gui"); });
  // The second request has to finish while the worker is still held, since "answer" is set further
  // down. The ten seconds are a limit, not an expected time.
  ASSERT_EQ(gui.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(gui.get(), "p-gui");
  answer.set_value();
  EXPECT_EQ(worker.get(), "p-worker");
}

// Without an installed function the answer is an empty phrase, not an error, so a program without
// a dialog can still call this. The test has no fixture and puts the earlier function back itself.
TEST(ConfigPassPhrase, NobodyIsAskedWithoutAnInstalledDialog) {
  TPassPhraseRequest old = SetPassPhraseRequest(nullptr);
  EXPECT_EQ(RequestPGPPassPhrase("k"), "");
  SetPassPhraseRequest(old);
}

}  // namespace
}  // namespace qv
