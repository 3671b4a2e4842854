// The messaging client's HL7 registrar: counters drawn from the shared
// counter store, query identifiers, settings, display names, order numbers,
// the security token and the server's lists (against the recording HTTP
// peer on 127.0.0.1 where a server is asked).
#include "messaging/hl7_registrar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "hl7/staff_cache.h"
#include "messaging/messaging_test_support.h"
#include "util/exceptions.h"
#include "util/mem_table.h"

namespace qv {
namespace {

using test::ErrorOf;

// The set-up gives each test a registrar over the shared framework. Where a test changes a setting
// this registrar may already have read, it makes a second registrar over the same framework, so
// that the new value is read rather than one held from before.
class Registrar : public test::MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    registrar_ = MakeRef<THL7Registrar>(shared_);
  }
  Ref<IebCounterStorage> Counters() { return shared_->GetStore()->GetCounterStorage(); }
  // Reads the counter as the store has it, which runs ahead of the numbers handed out, because a
  // registrar reserves a whole block at a time. A missing key reads as -1, a value that no block
  // start can have.
  int32_t Stored() { return Counters()->ReadInteger("GENERAL", "SEQUENCENO", -1); }
  Ref<IHL7HD> HD(const std::string& ns, const std::string& universal, const std::string& type) {
    Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
    hd->SetNameSpaceID(ns);
    hd->SetUniversalID(universal);
    hd->SetUniversalIDType(type);
    return hd;
  }

  Ref<THL7Registrar> registrar_;
};

// The framework's login service follows the default server: one without
// encryption takes the server login (its calls carry the user's name and
// password, which that login asks for), any other the PGP login, and so does
// a program without a default server.
TEST_F(Registrar, TheDefaultServerChoosesTheFrameworksLoginService) {
  // The row without a server has to come first: the later rows add LAB and name it as the default
  // server, and nothing takes that setting back between rows.
  const struct {
    const char* encryption;
    const char* login;
  } cases[] = {{nullptr, "TLoginPGP"}, {"etNone", "TLoginTcp"}, {"etPGP", "TLoginPGP"}, {"etPKI", "TLoginPGP"}};
  for (const auto& c : cases) {
    if (c.encryption) {
      AddServer("LAB", "127.0.0.1", 9, c.encryption);
      SetGlobalValue("GENERAL", "SERVER", "LAB");
    }
    // The reset follows the settings and comes before the login is asked for, so that each row is
    // judged by its own encryption and not by the row before it.
    GetConnectionManager()->Reset(false);
    Ref<IebLogin> login = GetFramework()->GetLogin();
    ASSERT_TRUE(login);
    EXPECT_EQ(ObjectOf<TObject>(login)->ClassName(), c.login) << (c.encryption ? c.encryption : "no server");
  }
}

// The store holds the start of the next free block. From a stored 1, the first draw moves the
// store to 101 and hands out 1; the numbers 2 to 100 then come from memory without touching the
// store, and drawing 101 reserves the next block and moves it to 201.
TEST_F(Registrar, SequenceNumbersComeInBlocksOfAHundred) {
  Counters()->WriteInteger("GENERAL", "SEQUENCENO", 1);
  const std::string first = registrar_->NewQueryID();
  // A query identifier is the file prefix, XX while none is set, then eleven digits, a hyphen and
  // the next message sequence number. It draws from the same counter as NextMessageSequence, which
  // is why the loop below goes on at 2.
  EXPECT_TRUE(std::regex_match(first, std::regex("^XX\\d{11}-1$"))) << first;
  EXPECT_EQ(Stored(), 101);
  for (int i = 2; i <= 100; ++i) ASSERT_EQ(registrar_->NextMessageSequence(), i);
  EXPECT_EQ(Stored(), 101);
  EXPECT_EQ(registrar_->NextMessageSequence(), 101);
  EXPECT_EQ(Stored(), 201);
  EXPECT_TRUE(std::regex_match(registrar_->NewQueryID(), std::regex("^XX\\d{11}-\\d{1,4}$")));

  // At its largest the counter is used once and starts again at 1.
  Counters()->WriteInteger("GENERAL", "CDSSEQUENCENO", THL7Registrar::kCounterWrap);
  // Batch numbers have their own key, so the message numbers drawn above do not move them.
  EXPECT_EQ(registrar_->NextBatchSequence(), THL7Registrar::kCounterWrap);
  EXPECT_EQ(Counters()->ReadInteger("GENERAL", "CDSSEQUENCENO", -1), 1);
  auto fresh = MakeRef<THL7Registrar>(shared_);
  // A second registrar holds no numbers yet and must go to the store, which shows that the wrapped
  // value 1 is really the next one used.
  EXPECT_EQ(fresh->NextBatchSequence(), 1);
  // Without a stored value the first block starts at 1.
  Counters()->DeleteKey("GENERAL", "SEQUENCENO");
  // A new registrar is needed here: registrar_ has drawn only 101 and 102 of its block and would
  // go on from memory without noticing that the key is gone.
  EXPECT_EQ(MakeRef<THL7Registrar>(shared_)->NextMessageSequence(), 1);
  EXPECT_EQ(Stored(), 101);
}

TEST_F(Registrar, TwoProgramsSharingTheCounterNeverDrawTheSameNumbers) {
  // Two frameworks over the same files, as two programs would open them.
  auto other = MakeRef<test::TSharedTestFramework>(dir_ / "shared", "bob");
  Counters()->WriteInteger("GENERAL", "SEQUENCENO", 1);
  // The other store has now seen the value 1. If a draw trusted that earlier reading instead of
  // the shared file, both registrars would reserve the block from 1 to 100 and the sets below
  // would come out short.
  other->GetStore()->GetCounterStorage()->ReadInteger("GENERAL", "SEQUENCENO", 0);  // opened now, read 1
  auto mine = MakeRef<THL7Registrar>(shared_), theirs = MakeRef<THL7Registrar>(other);
  std::vector<std::string> a, b;
  // Each thread appends only to its own list, and b is read only after the join, so the lists need
  // no lock. With 500 draws a side, each registrar has to reserve several blocks while the other
  // is doing the same.
  std::thread t([&] {
    for (int i = 0; i < 500; ++i) b.push_back(theirs->NewQueryID());
  });
  for (int i = 0; i < 500; ++i) a.push_back(mine->NewQueryID());
  t.join();
  std::set<std::string> numbers;
  // Only the part from the hyphen on is compared, which is the sequence number. Whole identifiers
  // could differ in their eleven digits and so hide a number that was drawn twice.
  for (const auto* list : {&a, &b})
    for (const std::string& id : *list) numbers.insert(id.substr(id.find('-')));
  EXPECT_EQ(numbers.size(), 1000u);
  std::set<std::string> ids(a.begin(), a.end());
  ids.insert(b.begin(), b.end());
  EXPECT_EQ(ids.size(), 1000u);
}

TEST_F(Registrar, SettingsReadAsTheirDefaultsWhenTheyAreWrong) {
  SetGlobalValue("GENERAL", "TIMEZONE", "10");
  // A bare hour count is brought into the signed four-digit form: 10 becomes +1000.
  EXPECT_EQ(registrar_->GetTimeZone(), "+1000");
  SetGlobalValue("GENERAL", "TIMEZONE", "-0930");
  EXPECT_EQ(MakeRef<THL7Registrar>(shared_)->GetTimeZone(), "-0930");
  shared_->GetGlobalStorage()->DeleteKey("GENERAL", "TIMEZONE");
  // With the key gone the default is returned, and it is also written back to the storage, as the
  // next check shows. Reading this setting can therefore change the stored settings.
  EXPECT_EQ(MakeRef<THL7Registrar>(shared_)->GetTimeZone(), "+1000");
  EXPECT_EQ(shared_->GetGlobalStorage()->ReadString("GENERAL", "TIMEZONE", ""), "+1000");
  EXPECT_EQ(registrar_->GetBatchSize(), 40);
  EXPECT_EQ(registrar_->GetServerType(), 0);
  SetGlobalValue("SERVER", "FILE_PREFIX", "QZ");
  // The configured prefix takes the place of XX at the front of the identifier.
  EXPECT_EQ(registrar_->NewQueryID().substr(0, 2), "QZ");
}

TEST_F(Registrar, AuthoritiesShowTheirRegisteredNamesOrTheirNamespaceAsWords) {
  // The key is the authority's three parts joined by carets, and the value is the long name and
  // the short name divided by a bar. The flag passed to GetHDDisplayName picks the half: true for
  // the long one, false for the short one.
  SetGlobalValue("HDNAMES", "LAB^1.2.3^ISO", "Long Laboratory Name|LLN");
  EXPECT_EQ(registrar_->GetHDDisplayName(HD("LAB", "1.2.3", "ISO"), true), "Long Laboratory Name");
  EXPECT_EQ(registrar_->GetHDDisplayName(HD("LAB", "1.2.3", "ISO"), false), "LLN");
  // Nothing is registered for this namespace, so it is turned into words: NEW_SOUTH has its
  // underscore made a space and each word capitalised. With no namespace either, as in the next
  // check, the universal ID is shown.
  EXPECT_EQ(registrar_->GetHDDisplayName(HD("NEW_SOUTH", "", ""), true), "New South");
  EXPECT_EQ(registrar_->GetHDDisplayName(HD("", "9.9", "ISO"), true), "9.9");
  EXPECT_EQ(registrar_->GetHDDisplayName(HD("AUSHIC", "", ""), false), "HIC");
  // Only the long half registered: the short form falls back to the words.
  SetGlobalValue("HDNAMES", "NORTH_PATH^7.7^ISO", "North Pathology Service");
  // Both halves are empty here, so the entry counts as no name at all, and the display falls
  // through the empty namespace to the universal ID 8.8.
  SetGlobalValue("HDNAMES", "^8.8^ISO", "|");
  auto fresh = MakeRef<THL7Registrar>(shared_);
  EXPECT_EQ(fresh->GetHDDisplayName(HD("NORTH_PATH", "7.7", "ISO"), true), "North Pathology Service");
  EXPECT_EQ(fresh->GetHDDisplayName(HD("NORTH_PATH", "7.7", "ISO"), false), "North Path");
  EXPECT_EQ(fresh->GetHDDisplayName(HD("", "8.8", "ISO"), false), "8.8");
  // This lookup goes by the universal ID alone and returns the whole registered value, with its
  // bar. An ID that is not registered comes back as it was given.
  EXPECT_EQ(registrar_->GetUniversalIDName("1.2.3"), "Long Laboratory Name|LLN");
  EXPECT_EQ(registrar_->GetUniversalIDName("unknown"), "unknown");
}

TEST_F(Registrar, CommentsAreKnownByTheirListOrByTheirText) {
  // Each row is checked twice, before and after the section LOINC COMMENTS exists. Without the
  // section the text decides for LOINC codes too; with it the list decides, so Report under 8251-1
  // becomes a comment and General comment under 1234-5 stops being one.
  const struct {
    const char* id;
    const char* text;
    const char* system;
    bool withoutSection, withSection;
  } cases[] = {
      {"8251-1", "", "LN", true, true},             // no text at all
      {"8251-1", "Report", "LN", false, true},      // listed
      {"1234-5", "General comment", "LN", true, false},
      {"X", "Comment on the film", "L", true, true},  // not LOINC: the text decides
      {"X", "Result", "L", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(registrar_->IsComment(MakeRef<TDefaultCE>(c.id, c.text, c.system)), c.withoutSection);
  }
  // Creating the section changes the answers of the same registrar, so whether it exists must not
  // be remembered from the first loop.
  SetGlobalValue("LOINC COMMENTS", "8251-1", "1");
  EXPECT_TRUE(registrar_->IsLOINCComment("8251-1"));
  EXPECT_FALSE(registrar_->IsLOINCComment("8252-9"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(registrar_->IsComment(MakeRef<TDefaultCE>(c.id, c.text, c.system)), c.withSection);
  }
  // An alternate LOINC code counts too.
  EXPECT_TRUE(registrar_->IsComment(MakeRef<TDefaultCE>("L1", "Report", "L", "8251-1", "", "LN")));
}

TEST_F(Registrar, OnlyTheOwnAuthorityIsOwn) {
  Ref<IHL7HD> own = registrar_->AssigningAuthority();
  // The authority is built anew from the three parts, so the match has to go by their values and
  // not by the object. The next check changes only the universal ID, and that is enough to make it
  // foreign.
  EXPECT_TRUE(registrar_->IsOwnAuthority(HD(own->GetNameSpaceID(), own->GetUniversalID(), own->GetUniversalIDType())));
  EXPECT_FALSE(registrar_->IsOwnAuthority(HD(own->GetNameSpaceID(), "other", own->GetUniversalIDType())));
  EXPECT_FALSE(registrar_->IsOwnAuthority(HD("AUSHIC", "", "")));
  EXPECT_FALSE(registrar_->IsOwnAuthority(nullptr));
}

TEST_F(Registrar, OrderNumbersComeFromTheStoredBlock) {
  // CURRENT_VALUE is the next number to hand out and MAX_VALUE is the first one past the block.
  // With 42 and 44 just two numbers are left, 42 and 43, and the block is spent when the two
  // values meet.
  SetGlobalValue("ORDER_NUMBER", "PREFIX", "AB");
  SetGlobalValue("ORDER_NUMBER", "CURRENT_VALUE", "42");
  SetGlobalValue("ORDER_NUMBER", "MAX_VALUE", "44");
  // The number is padded to eight digits behind the prefix. NewOrderNumber and NextOrderNumber
  // draw from the same block, so the second call goes on at 43.
  EXPECT_EQ(registrar_->NewOrderNumber(), "AB-00000042");
  EXPECT_EQ(registrar_->NextOrderNumber(), "AB-00000043");
  EXPECT_EQ(shared_->GetGlobalStorage()->ReadInteger("ORDER_NUMBER", "CURRENT_VALUE", -1), 44);
  // Spent, and no server to ask: no number at all.
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { registrar_->NewOrderNumber(); }),
            "Need to have server access for orderID");
  // The refused draw leaves the stored value at 44, so a failure neither skips a number nor moves
  // past the end of the block.
  EXPECT_EQ(shared_->GetGlobalStorage()->ReadInteger("ORDER_NUMBER", "CURRENT_VALUE", -1), 44);
  // No block at all and no server: a unique text.
  shared_->GetGlobalStorage()->EraseSection("ORDER_NUMBER");
  // An erased section differs from a spent block: a spent block raises an error, while no block at
  // all gives a 36-character identifier, a new one for each call.
  const std::string guid = registrar_->NewOrderNumber();
  EXPECT_EQ(guid.size(), 36u) << guid;
  EXPECT_NE(registrar_->NewOrderNumber(), guid);
}

TEST_F(Registrar, WithoutAServerTheTokenIsAllAndNoLaboratoryIsAdded) {
  EXPECT_EQ(registrar_->GetSecurityToken(), "ALL");
  EXPECT_EQ(ErrorOf<EHL7ServerNotAccessible>([&] { registrar_->GetCurrentUser(); }), "Unable to contact Server");
  EXPECT_EQ(registrar_->GetHDValues()->Count(), 0);
  // The value is the laboratory number and its name divided by a bar. They become the universal ID
  // and the namespace, with NATA as the type. The same registrar has just returned an empty list,
  // so that result must not be kept.
  SetGlobalValue("REGISTRAR", "NATA_LABORATORY_1", "2013|Test Pathology");
  Ref<IHL7HDList> values = registrar_->GetHDValues();
  ASSERT_EQ(values->Count(), 1);
  EXPECT_EQ(values->Item(0)->GetUniversalID(), "2013");
  EXPECT_EQ(values->Item(0)->GetUniversalIDType(), "NATA");
  EXPECT_EQ(values->Item(0)->GetNameSpaceID(), "Test Pathology");
}

TEST_F(Registrar, TheOwnAuthoritysPresetIsASetting) {
  EXPECT_EQ(registrar_->AuthorityPresetGUID(), kOrganisationGUID);
  SetGlobalValue("REGISTRAR", "OWN_AUTHORITY_GUID", "11111111-2222-3333-4444-555555555555");
  EXPECT_EQ(registrar_->AuthorityPresetGUID(), "11111111-2222-3333-4444-555555555555");
}

TEST_F(Registrar, WithoutAServerCodesDescribeThemselves) {
  // The old entry shows that DescribeCode replaces the list instead of adding to it. The code goes
  // in as upper case, ab-1 as AB-1, while the name is the default text.
  std::vector<std::string> target{"old"};
  std::string name;
  registrar_->DescribeCode("ab-1", "Default text", target, name);
  EXPECT_EQ(name, "Default text");
  EXPECT_EQ(target, std::vector<std::string>{"AB-1"});
  std::string code;
  // Without a text the code serves as its own name; the call after it has one and uses it.
  registrar_->GetResultService(MakeRef<TDefaultCE>("GLU", "", ""), code, name);
  EXPECT_EQ(code + "|" + name, "GLU|GLU");
  registrar_->GetResultService(MakeRef<TDefaultCE>("GLU", "Glucose", ""), code, name);
  EXPECT_EQ(name, "Glucose");
  // The local names file stands over the default.
  {
    // Each line gives the name first and the code second. The quoted comma in "Iron, studies" must
    // not split the name. The stream is closed at the end of this block, so the lines are on disk
    // before the first lookup.
    std::ofstream f(shared_->GetMainDirectory() + "AUSPRPv0.1.csv");
    f << "\"Full blood count\",\"FBC\"\r\n\"Iron, studies\",\"FE\"\r\n";
  }
  EXPECT_EQ(registrar_->GetCodeName("FE", "x"), "Iron, studies");
  EXPECT_EQ(registrar_->GetCodeName("FBC", "x"), "Full blood count");
  EXPECT_EQ(registrar_->GetCodeName("ZZ", "x"), "x");
}

TEST_F(Registrar, LOINCNamesComeFromTheTextWithoutAServerAndCommentsHaveNone) {
  SetGlobalValue("LOINC COMMENTS", "8251-1", "1");
  Ref<ILOINCNameManager> names = registrar_->NewLOINCNameManager();
  std::string name;
  // The first text seen for a code stays its name in this manager: 2345-7 remains Glucose although
  // the next call brings another text.
  names->GetName(MakeRef<TDefaultCE>("2345-7", "Glucose", "LN"), name);
  EXPECT_EQ(name, "Glucose");
  names->GetName(MakeRef<TDefaultCE>("2345-7", "Other text", "LN"), name);
  EXPECT_EQ(name, "Glucose");  // kept
  // The name still holds Glucose from the call before, so a listed comment code has to clear it
  // actively and not merely leave it alone.
  names->GetName(MakeRef<TDefaultCE>("8251-1", "Comment", "LN"), name);
  EXPECT_EQ(name, "");
  // The main code is a local one, so the alternate LOINC code supplies the name. The last call has
  // no LOINC code and no text, and falls back to the code L2.
  names->GetName(MakeRef<TDefaultCE>("L1", "Local", "L", "718-7", "Haemoglobin", "LN"), name);
  EXPECT_EQ(name, "Haemoglobin");
  names->GetName(MakeRef<TDefaultCE>("L2", "", "L"), name);
  EXPECT_EQ(name, "L2");
}

class RegistrarServer : public test::DefaultPeerTest {
 protected:
  RegistrarServer() : DefaultPeerTest("registrar") {}
};

TEST_F(RegistrarServer, TheTokenIsAskedOnceAndTheBlockIsRenewedWhenLow) {
  // The doubled backslashes leave escape sequences in the rule text, so the peer is given a
  // backslash and an r here, not a carriage return. Messages decoded directly in this program, as
  // in the staff cache below, use single escapes instead.
  const std::string head = "MSH|^~\\\\&|SRV|SITE|||20240101||ACK|R1|P|2.3.1\\rMSA|AA|1\\r";
  // Each rule answers requests whose body contains the text after "body:". The token is the value
  // of the RDT segment, and the order number answer carries the first number and the size of the
  // new block.
  peer_->SetRules({"body:Security_Token|200|application/hl7|0|" + head + "QAK|LOGIN|OK\\rRDF|1\\rRDT|T0K3N\\r",
                   "body:ORDER_NO|200|application/hl7|0|" + head + "MFE|MAD|||500^100^CD\\r"});
  auto registrar = MakeRef<THL7Registrar>(shared_);
  EXPECT_EQ(registrar->GetSecurityToken(), "T0K3N");
  EXPECT_EQ(registrar->GetSecurityToken(), "T0K3N");
  // Counts the requests the peer recorded with the token query in them, so a second answer taken
  // from memory can be told from a second question.
  auto asked = [&] {
    int n = 0;
    for (const auto& r : peer_->Requests()) n += r.Body.find("Security_Token") != std::string::npos;
    return n;
  };
  EXPECT_EQ(asked(), 1);
  // A new login asks again.
  registrar->UserHasLoggedOut();
  EXPECT_EQ(registrar->GetSecurityToken(), "T0K3N");
  EXPECT_EQ(asked(), 2);

  SetGlobalValue("ORDER_NUMBER", "PREFIX", "AB");
  SetGlobalValue("ORDER_NUMBER", "CURRENT_VALUE", "42");
  SetGlobalValue("ORDER_NUMBER", "MAX_VALUE", "60");
  // The number returned is still 42, from the old block. Only 17 are left after it, so the renewal
  // happens in the same call and the rest of the old block is given up.
  EXPECT_EQ(registrar->NewOrderNumber(), "AB-00000042");
  // Fewer than 50 left: the server's new block is stored.
  Ref<IebGlobalStorage> g = shared_->GetGlobalStorage();
  // The answer 500^100 is a start and a count, stored as the next number 500 and the end 500 + 100
  // = 600.
  EXPECT_EQ(g->ReadInteger("ORDER_NUMBER", "CURRENT_VALUE", -1), 500);
  EXPECT_EQ(g->ReadInteger("ORDER_NUMBER", "MAX_VALUE", -1), 600);
}

TEST_F(RegistrarServer, ServerListsAreLoadedOnceUntilReset) {
  const std::string head = "MSH|^~\\\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\\rMSA|AA|1\\rQAK|Q|OK\\r";
  // After the rule's escapes are resolved, the row holds the HL7 escape for the field separator
  // between DIAB and Diabetes. It stands for a bar inside the text, so the row reads as a code,
  // its description and then the entries after the equals sign.
  peer_->SetRules({"body:Codeset^DISEASE_GROUPS|200|application/hl7|0|" + head + "RDT|DIAB\\\\F\\\\Diabetes=GLU,HBA1C\\r"});
  auto registrar = MakeRef<THL7Registrar>(shared_);
  std::vector<std::string> all, items;
  // List names are matched without regard to case: the three spellings used in this test all mean
  // one list, so they share one load and one reset.
  registrar->ListAll("disease_groups", all);
  EXPECT_EQ(all, std::vector<std::string>{"DIAB=Diabetes"});
  // The entries come from the load that ListAll made, so the count below stays at one request for
  // both calls and for the failed lookup.
  registrar->GetEntries("DISEASE_GROUPS", "DIAB", items);
  EXPECT_EQ(items, (std::vector<std::string>{"GLU", "HBA1C"}));
  EXPECT_EQ(ErrorOf<EHL7ConfigError>([&] { registrar->GetEntries("DISEASE_GROUPS", "NONE", items); }),
            "No Entries for: NONE");
  auto asked = [&] {
    int n = 0;
    for (const auto& r : peer_->Requests()) n += r.Body.find("Codeset^DISEASE_GROUPS") != std::string::npos;
    return n;
  };
  EXPECT_EQ(asked(), 1);
  registrar->ResetList("Disease_Groups");
  registrar->ListAll("DISEASE_GROUPS", all);
  EXPECT_EQ(asked(), 2);
  // Other names are no list.
  std::vector<std::string> none;
  registrar->ListAll("SOMETHING", none);
  EXPECT_TRUE(none.empty());
}

// The CX defaults: rows from section "CX_DEFAULTS" in the order of their
// descriptions, and descriptions by code.
TEST_F(Registrar, CXDefaultsComeFromTheirSectionAndDescribeCodes) {
  // The fields are taken by position: the fifth, L, is the universal ID type of the assigning
  // authority. This row has nine values for a table of eight fields, and the ninth is dropped.
  SetGlobalValue("CX_DEFAULTS", "MC", "MC,Medicare card,AUSHIC,,L,,,,extra");
  SetGlobalValue("CX_DEFAULTS", "DVA", "DVA,Veterans card,AUSDVA");
  SetGlobalValue("CX_DEFAULTS", "NODESC", "NODESC");
  SetGlobalValue("CX_DEFAULTS", "BLANK", ",Without a code");  // refused: the code is required
  // The reference is to the registrar's own table, so its current row is shared with every caller
  // that walks it.
  TMemTable& table = registrar_->GetCXDefaults();
  std::vector<std::string> rows;
  for (table.First(); !table.Eof(); table.Next())
    rows.push_back(table.AsString("CODEFIELD") + "|" + table.AsString("DESCFIELD") + "|" +
                   table.AsString("AA_NamespaceID") + "|" + table.AsString("AA_UniversalIDType") + "|" +
                   table.AsString("AF_UniversalIDType"));
  // The order is by description, so NODESC with its empty one comes first and Medicare stands
  // before Veterans, although DVA sorts before MC by code. The row without a code is missing.
  EXPECT_EQ(rows, (std::vector<std::string>{"NODESC||||", "MC|Medicare card|AUSHIC|L|", "DVA|Veterans card|AUSDVA||"}));
  EXPECT_EQ(table.FieldCount(), 8);

  // Puts the table on a known row, so that the check after the loop can tell whether a lookup
  // moved it.
  table.First();
  const struct {
    const char* code;
    const char* description;
  } cases[] = {
      {"MC", "Medicare card"}, {"DVA", "Veterans card"}, {"NODESC", "NODESC"},
      {"mc", "mc"},            {"XYZ", "XYZ"},           {"", "Unspecified"},
  };
  // Codes match by exact case, so mc is not found and describes itself, as does a known code with
  // an empty description. Only an empty code has a text of its own.
  for (const auto& c : cases) EXPECT_EQ(registrar_->GetCXDescription(c.code), c.description) << c.code;
  EXPECT_EQ(table.AsString("CODEFIELD"), "NODESC") << "a description leaves the caller's row";

  // The table is kept until it is reloaded from the section.
  SetGlobalValue("CX_DEFAULTS", "PEN", "PEN,Pension card");
  // PEN is in the section but not yet in the table, so the lookup still returns the code itself.
  EXPECT_EQ(registrar_->GetCXDescription("PEN"), "PEN");
  registrar_->ReloadCXDefaults();
  EXPECT_EQ(registrar_->GetCXDefaults().RecordCount(), 4);
  // A reload refills the same object, so a reference taken earlier stays usable. The four rows are
  // the three from before and PEN; the row without a code is refused again.
  EXPECT_EQ(&registrar_->GetCXDefaults(), &table);
  EXPECT_EQ(registrar_->GetCXDescription("PEN"), "Pension card");
}

// The server's copy replaces the section when the table is first made,
// except in "DESIGN" mode; a failed fetch is logged and the section serves.
class RegistrarCXServer : public test::DefaultPeerTest {
 protected:
  struct TModeFramework : test::TLoggedFramework {
    using TLoggedFramework::TLoggedFramework;
    std::string GetMode() override { return mode; }
    std::string mode;
  };
  RegistrarCXServer() : DefaultPeerTest("registrar_cx") {}
  void SetUp() override {
    DefaultPeerTest::SetUp();
    // The same settings, through a framework whose mode and log the test holds.
    fw_ = MakeRef<TModeFramework>(dir_ / "shared", "alice");
    // The new framework must be in place before the connection manager is reset and before the OLD
    // row is written, so that both go through the framework the tests hold. It opens the same
    // folder, which keeps the settings made by the base set-up.
    shared_ = fw_;
    SetMessagingFramework(shared_);
    ResetConnectionManager(true);
    SetGlobalValue("CX_DEFAULTS", "OLD", "OLD,Stored before");
  }
  int Asked() {
    int n = 0;
    for (const auto& r : peer_->Requests()) n += r.Body.find("CX_DEFAULTS") != std::string::npos;
    return n;
  }
  // Returns the stored section as key=value lines, past the registrar's table, so a test can see
  // what a fetch wrote to the settings.
  std::vector<std::string> Section() {
    std::vector<std::string> lines;
    shared_->GetGlobalStorage()->ReadSectionValues("CX_DEFAULTS", lines);
    return lines;
  }
  // The same object as shared_, kept under its own type because the mode and the log cannot be
  // reached through the interface.
  Ref<TModeFramework> fw_;
};

TEST_F(RegistrarCXServer, TheServersCopyReplacesTheSectionOutsideDesignMode) {
  const std::string head = "MSH|^~\\\\&|SRV|SITE|||20240101||MFR|R1|P|2.3.1\\rMSA|AA|1\\r";
  peer_->SetRules({"body:CX_DEFAULTS|200|application/hl7|0|" + head +
                   "MFE|MAD|||CX^MC=MC,Medicare card,AUSHIC\\\\X0D\\\\DVA=DVA,Veterans card\\r"});
  // DESIGN has to run first: the fetch in the other mode overwrites the section, and the OLD row
  // that DESIGN is expected to serve would be gone.
  for (const char* mode : {"DESIGN", "RUN"}) {
    SCOPED_TRACE(mode);
    fw_->mode = mode;
    auto registrar = MakeRef<THL7Registrar>(shared_);
    registrar->GetCXDefaults();
    if (std::string(mode) == "DESIGN") {
      EXPECT_EQ(Asked(), 0);
      EXPECT_EQ(registrar->GetCXDescription("OLD"), "Stored before");
    } else {
      EXPECT_EQ(Asked(), 1);
      // The fetched text is split at its escaped carriage return into two rows. They replace the
      // section and are not merged into it, so OLD no longer has a description.
      EXPECT_EQ(Section(), (std::vector<std::string>{"MC=MC,Medicare card,AUSHIC", "DVA=DVA,Veterans card"}));
      EXPECT_EQ(registrar->GetCXDescription("DVA"), "Veterans card");
      EXPECT_EQ(registrar->GetCXDescription("OLD"), "OLD");
      registrar->ReloadCXDefaults();
      EXPECT_EQ(Asked(), 1) << "a reload reads the section only";
    }
  }
}

TEST_F(RegistrarCXServer, AFailedFetchIsLoggedAndTheStoredSectionServes) {
  peer_->SetRules({"body:CX_DEFAULTS|500|text/plain|0|down"});
  auto registrar = MakeRef<THL7Registrar>(shared_);
  // The lookup makes the table, and with it the one request. The error answer must leave the
  // stored section as it was, or OLD would describe itself.
  EXPECT_EQ(registrar->GetCXDescription("OLD"), "Stored before");
  EXPECT_EQ(Asked(), 1);
  const auto& logged = fw_->log->messages;
  EXPECT_NE(std::find(logged.begin(), logged.end(), "THL7Registrar=Failed retrieve of CX defaults"), logged.end());
}

// The staff cache knows Smith (provider number and a local ID) and Jones,
// who is inactive.
class TPracticeStaff : public TebInterfacedObject, public ISTFCache {
 public:
  Ref<ISTFRecord> FindByIdentifier(std::string_view, std::string_view) override { return {}; }
  int PrefetchIDs(const std::vector<std::string>& IDs) override {
    prefetched = IDs;
    return 0;
  }
  // Only the two provider numbers are known here. L77 is not found by itself, though Smith's
  // record lists it as a second identifier; any other ID returns false and leaves the record as it
  // was.
  bool FindOrFetch(const std::string& ID, const std::string&, Ref<ISTF>& Record, bool) override {
    const char* text = ID == "0423451X"   ? "STF|77|0423451X^^^AUSHICPR~L77^^^LOCAL|SMITH^JOHN||||A"
                       : ID == "0555551H" ? "STF|78|0555551H^^^AUSHICPR|JONES^AMY||||I"
                                          : nullptr;
    if (!text) return false;
    // The decoder splits the message held in holder_, where the header is segment 0 and the staff
    // record segment 1.
    holder_.SetMessageText(std::string("MSH|^~\\&|A|B|||20261228||MFN^M02|1|P|2.3.1\r") + text + "\r");
    Record = As<ISTF>(THL7ComboBase::NewSegment("STF", holder_.GetHL7Decoder().GetSegment(1)));
    return true;
  }
  std::vector<std::string> prefetched;

 private:
  THL7ComboBase holder_;
};

TEST_F(Registrar, PracticeDoctorsDropDuplicatesAndInactiveDoctors) {
  THL7ComboBase message;
  message.SetMessageText(
      "MSH|^~\\&|A|B|||20261228||MFN^M01|1|P|2.3.1\r"
      "ZDL|1|||||||||0423451X^SMITH^JOHN~L77^SMITH^JOHN~0555551H^JONES^AMY~L99^OLD^ONE\r");
  registrar_->SetPracticeContact(As<IZDL>(message.GetHL7Decoder().GetSegment(1)));
  auto staff = MakeRef<TPracticeStaff>();
  Ref<ISTFCache> saved = GetSTFCache();
  SetSTFCache(staff);
  const auto ids = [](const std::vector<Ref<IHL7XCN>>& list) {
    std::string s;
    for (const Ref<IHL7XCN>& x : list) s += x->GetIDNumber() + " ";
    return s;
  };
  // The unfiltered list keeps all four doctors in the order of the segment.
  EXPECT_EQ(ids(registrar_->GetPracticeDoctorsUnfiltered()), "0423451X L77 0555551H L99 ");
  // L77 goes because Smith's staff record carries it beside 0423451X, which is already listed, and
  // 0555551H goes because Jones has the status I. L99 has no staff record, and an unknown doctor
  // is kept.
  EXPECT_EQ(ids(registrar_->GetPracticeDoctors()), "0423451X L99 ");
  // All four IDs are handed over in one prefetch, including those dropped afterwards, since the
  // records are needed to decide who is dropped.
  EXPECT_EQ(staff->prefetched, (std::vector<std::string>{"0423451X", "L77", "0555551H", "L99"}));
  // The staff cache of the directories offers the same list to the editors.
  SetSTFCache(saved);
}

}  // namespace
}  // namespace qv
