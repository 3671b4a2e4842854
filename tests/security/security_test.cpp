// The security object, the encryption-engine registry and the two login
// services, over a settings store of the test's own.
#include <gtest/gtest.h>

#include <utility>

#include "config/config_test_support.h"
#include "framework/registrar.h"
#include "framework/user_dialogs.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "security/encryption_manager.h"
#include "security/hl7_security.h"
#include "security/login.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::ConfigTest;

// Remote services and dialogs are put back after each test.
class SecurityTest : public ConfigTest {
 protected:
  // The settings store is set up first; the services in force are then remembered so that a test
  // may replace them freely.
  void SetUp() override {
    ConfigTest::SetUp();
    savedRemote_ = GetLoginRemote();
    savedDialogs_ = GetUserDialogs();
  }
  // The remote installed by Server() points at this fixture's counters, so the saved one goes back
  // before the fixture is destroyed. The base class is torn down last, the reverse of SetUp.
  void TearDown() override {
    SetLoginRemote(savedRemote_);
    SetUserDialogs(savedDialogs_);
    ConfigTest::TearDown();
  }
  // A server whose token is `token` while the password is `good`.
  void Server(const std::string& token, TLoginTcp* login = nullptr, const std::string& good = "") {
    // Replaces the whole remote, including any admin-message call set earlier. The password is
    // checked only when both a login and a non-empty good password are given; that login is held
    // as a plain pointer and must outlive the fetches.
    TLoginRemote r;
    r.getSecurityToken = [this, token, login, good] {
      // Counted before the password check, so a refused fetch counts as well.
      ++tokenFetches_;
      // The password is read from the login at the moment of the fetch, so the login must have
      // stored the one under test before it asks for a token.
      if (login && !good.empty() && login->GetPasswordField() != good) throw std::runtime_error("401 Unauthorised");
      return token;
    };
    r.clearSecurityToken = [] {};
    r.dropPooledConnections = [this] { ++drops_; };
    SetLoginRemote(r);
  }
  int tokenFetches_ = 0;
  int drops_ = 0;
  TLoginRemote savedRemote_;
  TUserDialogs savedDialogs_;
};

// The index of a name is its bit in the rights value: name 17 belongs to 1 << 17. The texts are
// compared to the letter, including the two blanks in "View Own  Results".
TEST(Permissions, NamesInBitOrderExactly) {
  const auto& n = HL7PermissionNames();
  ASSERT_EQ(n.size(), 28u);
  EXPECT_EQ(n[0], "Post ORU Messages");
  EXPECT_EQ(n[1], "View Own  Results");
  EXPECT_EQ(n[9], "Send Medical reports");
  EXPECT_EQ(n[15], "Can Run Backup Server");
  EXPECT_EQ(n[17], "Can View Abbrev. MIMS");
  EXPECT_EQ(n[22], "Can Make Appointment");
  EXPECT_EQ(n[27], "Can Modify Templates");
}

TEST_F(SecurityTest, TokenGivesIdentitiesAndTheChosenIdentitysRights) {
  THL7Security s(framework_);
  // A line reads ID=family^given^rights, so the first gives A, X, Y and rights 5. A bare line feed
  // ends a line here, and the second object below is given CR LF instead.
  s.LoadFromToken("A=X^Y^5\nB=Z^W^9");
  ASSERT_EQ(s.IdentityCount(), 2);
  EXPECT_EQ(s.GetIdentity(1)->GetIDNumber(), "B");
  EXPECT_EQ(s.GetIdentity(1)->GetFamilyName(), "Z");
  EXPECT_EQ(s.GetIdentity(1)->GetGivenName(), "W");
  EXPECT_EQ(s.GetXCNList()->Count(), 2);
  EXPECT_EQ(s.GetRights(), 0) << "no rights before a choice among several identities";
  THL7Security first(framework_);
  first.LoadFromToken("A=X^Y^5\r\nB=Z^W^9");
  first.ChooseIdentity(0);
  EXPECT_EQ(first.GetRights(), 5);
  // Choosing drops the other identities: B, at index 1 before, becomes the first and only one, its
  // 9 becomes the rights in force, and the XCN list shrinks with it.
  s.ChooseIdentity(1);
  ASSERT_EQ(s.IdentityCount(), 1);
  EXPECT_EQ(s.FirstIdentity()->GetIDNumber(), "B");
  EXPECT_EQ(s.GetRights(), 9);
  EXPECT_EQ(s.GetXCNList()->Count(), 1);
}

// A line without "=" is taken whole as the ID. Blanks around a line and empty lines are ignored.
// Rights that are no number, or too large for 32 bits such as 99999999999, count as 0. A single
// identity has its rights at once, without a choice.
TEST_F(SecurityTest, TokenLinesWithoutEqualsOrNumbers) {
  struct Case {
    const char* token;
    const char* id;
    int32_t rights;
  } cases[] = {{"ALL", "ALL", 0}, {"  1234567A=SMITH^JOHN^2147483647  \r\n\r\n", "1234567A", kRootRights},
               {"X=A^B^lots", "X", 0}, {"X=A^B^99999999999", "X", 0}};
  for (const auto& c : cases) {
    THL7Security s(framework_);
    s.LoadFromToken(c.token);
    ASSERT_EQ(s.IdentityCount(), 1) << c.token;
    EXPECT_EQ(s.FirstIdentity()->GetIDNumber(), c.id);
    EXPECT_EQ(s.GetRights(), c.rights) << c.token;
  }
}

TEST_F(SecurityTest, IdentitiesFromSettings) {
  THL7Security none(framework_);
  // A user with no identities in the settings still gets one, made from the login name, but the
  // XCN list stays empty and the user counts as non-medical.
  none.LoadUserIdentities("bob");
  ASSERT_EQ(none.IdentityCount(), 1);
  EXPECT_EQ(none.FirstIdentity()->GetIDNumber(), "bob");
  EXPECT_EQ(none.FirstIdentity()->GetFamilyName(), "user");
  EXPECT_EQ(none.FirstIdentity()->GetGivenName(), "non medical");
  EXPECT_EQ(none.GetXCNList()->Count(), 0);
  EXPECT_TRUE(none.isNonMedicalUser());

  // The section is the user, the key is the ID and the value is family^given. All are put into
  // capitals on loading, so "1234567a" is found as "1234567A".
  SetGlobal("carol", "1234567a", "Smith^John");
  SetGlobal("carol", "7654321B", "Jones");
  THL7Security two(framework_);
  two.LoadUserIdentities("carol");
  ASSERT_EQ(two.IdentityCount(), 2);
  EXPECT_EQ(two.GetIdentity(0)->GetIDNumber(), "1234567A");
  EXPECT_EQ(two.GetIdentity(0)->GetFamilyName(), "SMITH");
  EXPECT_EQ(two.GetIdentity(0)->GetGivenName(), "JOHN");
  EXPECT_EQ(two.GetIdentity(1)->GetFamilyName(), "JONES");
  EXPECT_EQ(two.GetIdentity(1)->GetGivenName(), "");
  EXPECT_EQ(two.GetXCNList()->Count(), 2);
  EXPECT_FALSE(two.isNonMedicalUser());
  // A missing given name still leaves its separator, as in "JONES^", and the rights are not part
  // of this text.
  EXPECT_EQ(two.GetIdentitiesText(), "1234567A=SMITH^JOHN\r\n7654321B=JONES^\r\n");
  // A null list to write to is a programming error and is met with an assertion rather than
  // ignored.
  EXPECT_THROW(two.WriteIdentities(nullptr), EAssertionFailed);
}

TEST_F(SecurityTest, RightsArithmetic) {
  auto loginRef = MakeRef<TLoginPGP>(framework_);
  auto& login = *loginRef;
  Ref<IebUserRights> r;
  // Fetched once, before any rights are set. The checks below change the login's rights and ask
  // the same object again, so it must read the current value and not a snapshot.
  login.UserRights(r);
  // Root rights are 2147483647, which is bits 0 to 30 all set, so each permission asked for here
  // is granted.
  login.Security().SetRights(kRootRights);
  EXPECT_TRUE(r->CanEdit_Client_Configuration() && r->Can_Modify_Templates() && r->CanViewFullMIMS());
  EXPECT_TRUE(login.IsRootUser());
  login.Security().SetRights(0);
  EXPECT_FALSE(r->CanPost_ORU_Messages() || r->Can_Modify_Templates() || r->CanRun_File_Based_Backup());
  // Bit 17 alone grants the abbreviated MIMS and not the full one; the two are separate rights.
  login.Security().SetRights(1 << 17);
  EXPECT_TRUE(r->CanViewAbbreviatedMIMS());
  EXPECT_FALSE(r->CanViewFullMIMS());
  login.Security().SetRights(1 << 15);  // named, but no operation answers it
  EXPECT_FALSE(r->CanRun_File_Based_Backup() || r->CanRead_Routing_Config());
  EXPECT_EQ(r->GetUserlevel(), 1 << 15);
}

TEST_F(SecurityTest, SendOutReportsByRightOrByConfiguration) {
  THL7Security s(framework_);
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>("FBC", "Full blood count", "LN");
  // The process login (PGP, not logged in) has no rights.
  EXPECT_FALSE(s.CanSendOutReport(ce));
  // The setting lists codes separated by "~", each as identifier^text^coding system. FBC matches
  // although its text differs ("Full" against "Full blood count"), so the text plays no part.
  SetGlobal("SENDOUT_REPORTS", "LOGGED_IN", "ESR^^LN~FBC^Full^LN");
  EXPECT_TRUE(s.CanSendOutReport(ce));
  // The same identifier under coding system "L" instead of "LN" is not a match.
  EXPECT_FALSE(s.CanSendOutReport(MakeRef<TDefaultCE>("FBC", "", "L")));
}

TEST_F(SecurityTest, DescribeAndZDLFailure) {
  // Describe gives the name, the type's full name and the rights on three lines, with no line
  // break after the last.
  THL7Security s("ROOT", etNone, kRootRights, framework_);
  EXPECT_EQ(s.Describe(), "ROOT\r\netNone\r\n2147483647");
  EXPECT_EQ(s.FirstIdentity()->GetFamilyName(), "user");
  // A type of etUnknown makes the object look for an engine that recognises the key, and it
  // settles on etNone when none does.
  THL7Security unknown("nobody", etUnknown, 0, framework_);
  EXPECT_EQ(unknown.EncryptionType, etNone) << "no engine knows the key";
}

// The registry.

class TFakePGP : public TNullEncryptionEngine {
 public:
  // rfind with position 0 looks at the start of the text alone, so the marker further inside a
  // message is not recognised.
  bool Recognises(const std::string& text) override { return text.rfind("-----BEGIN PGP", 0) == 0; }
  std::string GetName() override { return "PGP"; }
};

TEST(EncryptionManager, FindsEnginesByNameAndType) {
  Ref<IEncryptionManager> m = GetEncryptionManager();
  // An engine is found with or without the "et" prefix and in any letter case.
  for (const char* name : {"None", "etNone", "none"}) EXPECT_EQ(m->FindEngine(name)->GetName(), "None") << name;
  // Both temporary references live until the comparison is done, so the second engine cannot be
  // given the first one's address.
  EXPECT_NE(m->FindEngine("None").get(), m->FindEngine("None").get()) << "a new engine each time";
  try {
    m->FindEngine("LockBox");
    FAIL();
  } catch (const EHL7EncryptionError& e) {
    EXPECT_STREQ(e.what(), "LockBox Encryption not available");
  }
  // A known type without a registered engine raises the encryption error, whereas an empty name is
  // an assertion.
  EXPECT_THROW(m->GetEngineByType(etPKI), EHL7EncryptionError);
  EXPECT_THROW(m->FindEngine(""), EAssertionFailed);
  // Every value by its full name, the engines also without "et", and
  // letter case ignored.
  const std::pair<const char*, TEncryptionType> names[] = {
      {"PKI", etPKI},         {"etGNUPG", etGNUPG}, {"Unknown", etNone}, {"Nonsense", etNone},
      {"etUnknown", etUnknown}, {"ETUNKNOWN", etUnknown}, {"pki", etPKI}, {"etpgp", etPGP},
      {"LOCKBOX", etLockBox}, {"etNone", etNone},     {"", etNone},
  };
  // A name that is not known gives etNone instead of an error, so that result alone does not tell
  // "None" from "Nonsense". "Unknown" without its prefix falls into the same group, while
  // "etUnknown" is a value of its own.
  for (const auto& [name, type] : names) EXPECT_EQ(m->GetTypeFromName(name), type) << name;
  EXPECT_TRUE(m->IsTypeAvailable(etNone));
  EXPECT_FALSE(m->IsTypeAvailable(etPGP));
  // A number with no engine behind it is answered with false and raises nothing.
  EXPECT_FALSE(m->IsTypeAvailable(9));
  EXPECT_EQ(m->GetTypeName(etLockBox), "etLockBox");
}

TEST(EncryptionManager, DetectsWithoutRaising) {
  // No engine that could tell: unknown, not an error.
  EXPECT_EQ(GetEncryptionManager()->DetectEncryptionType("-----BEGIN PGP MESSAGE"), etUnknown);
  // A manager of the test's own keeps the fake engine out of the process-wide one, where other
  // tests expect PGP to be unavailable.
  Ref<IEncryptionManager> m = MakeRef<TEncryptionManager>(GetFramework());
  m->RegisterEngine(etPGP, "PGP", [] { return Ref<IEncryptionEngine>(MakeRef<TFakePGP>()); });
  EXPECT_EQ(m->DetectEncryptionType("-----BEGIN PGP MESSAGE"), etPGP);
  // Once an engine is there that can tell, a text it does not claim counts as not encrypted.
  // Without such an engine the PGP text above was etUnknown.
  EXPECT_EQ(m->DetectEncryptionType("MSH|^~\\&|"), etNone);
  EXPECT_EQ(m->FindEngine("etPGP")->GetName(), "PGP");
  EXPECT_EQ(m->FindEngine("pgp")->GetName(), "PGP");
  std::vector<std::pair<std::string, TEncryptionType>> list;
  m->ListEngines(list);
  // The null engine can be found by name but is not listed; the one entry is the engine registered
  // here.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].second, etPGP);
}

TEST(EncryptionManager, NullEnginePassesTextsThrough) {
  Ref<IEncryptionEngine> e = GetEncryptionManager()->GetEngineByType(etNone);
  std::string out;
  e->EncryptText("MSH|x", out);
  EXPECT_EQ(out, "MSH|x");
  // The length is given because a string built from the literal alone would end at the zero byte.
  // The byte must come through unchanged.
  e->DecryptBinaryString(std::string("a\0b", 3), out);
  EXPECT_EQ(out, std::string("a\0b", 3));
  EXPECT_EQ(e->GetContentType(), "application/hl7");
  EXPECT_EQ(e->GetTransferContentType(), "application/octet-stream");
  EXPECT_EQ(e->GetEncryptionType(), etNone);
  EXPECT_TRUE(e->GetFramework());
  // There is nothing to do with a key here, and the engine says so with an error instead of
  // dropping the key silently.
  EXPECT_THROW(e->LoadPublicKey("key"), EHL7EncryptionError);

  // What goes to a server is the text itself, not a copy of it.
  const std::string message = "MSH|^~\\&|QV|LAB";
  std::string cipher;
  // The view points into `message`, as the equal data pointers show, so the message has to outlive
  // it; a temporary would leave it dangling. The cipher buffer stays empty because no new text was
  // made.
  const std::string_view sent = e->EncryptedAndSigned(message, "server key", "Default", cipher);
  EXPECT_EQ(sent.data(), message.data());
  EXPECT_EQ(sent, message);
  EXPECT_TRUE(cipher.empty());
}

// The server login.

TEST_F(SecurityTest, ServerLoginUserLevelFromTheToken) {
  // The level is the number after a colon on the first line, blanks skipped: "A: 12" gives 12.
  // Without a colon, or with no number after it, the level is 1. The 5 in the first token is the
  // rights field and does not count.
  struct Case {
    const char* token;
    int32_t level;
  } cases[] = {{"1234567A=SMITH^JOHN^5", 1}, {"ADMIN:10", 10}, {"A:x", 1}, {"A: 12\r\nB=C", 12}};
  for (const auto& c : cases) {
    Server(c.token);
    // Each case needs a new login, since one that has been verified does not fetch again for the
    // same user and password.
    auto loginRef = MakeRef<TLoginTcp>(framework_);
    auto& login = *loginRef;
    int32_t level = -1;
    EXPECT_TRUE(login.VerifyLogin("BOB", "pw", level));
    EXPECT_EQ(level, c.level) << c.token;
  }
}

TEST_F(SecurityTest, ServerLoginAsksOnceForTheSameCredentials) {
  Server("A=X^Y^5");
  auto loginRef = MakeRef<TLoginTcp>(framework_);
  auto& login = *loginRef;
  int32_t level = 0;
  login.VerifyLogin("BOB", "pw", level);
  // The same user and password are answered from the first fetch, so the count stays at 1; a
  // changed password goes to the server again.
  login.VerifyLogin("BOB", "pw", level);
  EXPECT_EQ(tokenFetches_, 1);
  login.VerifyLogin("BOB", "other", level);
  EXPECT_EQ(tokenFetches_, 2);
}

TEST_F(SecurityTest, ServerLoginFailureLogsOut) {
  TLoginRemote r;
  // The error of the fetch reaches the caller as it is, not turned into a false result, and the
  // login is left logged out.
  r.getSecurityToken = []() -> std::string { throw std::runtime_error("refused"); };
  SetLoginRemote(r);
  auto loginRef = MakeRef<TLoginTcp>(framework_);
  auto& login = *loginRef;
  int32_t level = 0;
  EXPECT_THROW(login.VerifyLogin("BOB", "pw", level), std::runtime_error);
  EXPECT_FALSE(login.IsLoggedIn());
}

TEST_F(SecurityTest, ServerLoginThroughTheDialogAndTheChoice) {
  Server("A=X^Y^5\nB=Z^W^9");
  TUserDialogs d;
  // The dialog is given the number of tries and a check to run. It fills in user and password
  // through the references and passes on what the check says.
  d.login = [](int tries, std::string& user, std::string& password, const TLoginCheck& check) {
    EXPECT_EQ(tries, 3);
    user = "BOB";
    password = "pw";
    return check(user, password);
  };
  std::vector<std::string> shown;
  d.selectUser = [&](const std::vector<std::string>& lines) {
    shown = lines;
    // An index from 0 into the lines shown, so 1 picks "Z, W (B)" and with it rights 9.
    return 1;
  };
  SetUserDialogs(d);
  auto loginRef = MakeRef<TLoginTcp>(framework_);
  auto& login = *loginRef;
  ASSERT_TRUE(login.Login());
  EXPECT_EQ(shown, (std::vector<std::string>{"X, Y (A)", "Z, W (B)"}));
  EXPECT_EQ(login.Security().GetRights(), 9);
  // The registrar carries a copy of the rights, which must follow the login both ways: 9 after the
  // choice, 0 after logging out below.
  EXPECT_EQ(Registrar().GetSecurityRights(), 9);
  EXPECT_EQ(login.GetIdentitiesText(), "B=Z^W");
  login.SetLoggedIn(true);  // already: nothing
  EXPECT_TRUE(login.IsLoggedIn());
  login.SetLoggedIn(false);
  EXPECT_FALSE(login.IsLoggedIn());
  EXPECT_EQ(Registrar().GetSecurityRights(), 0);
  EXPECT_EQ(login.GetUserLevel(), 0);
}

TEST_F(SecurityTest, CancelledChoiceLogsOut) {
  Server("A=X^Y^5\nB=Z^W^9");
  TUserDialogs d;
  // An assignment yields the variable itself, so this one expression fills both references and
  // checks them.
  d.login = [](int, std::string& u, std::string& p, const TLoginCheck& check) { return check(u = "BOB", p = "pw"); };
  // -1 stands for no choice. The password was accepted, yet the login as a whole must fail,
  // because several identities give no rights until one is picked.
  d.selectUser = [](const std::vector<std::string>&) { return -1; };
  SetUserDialogs(d);
  auto loginRef = MakeRef<TLoginTcp>(framework_);
  auto& login = *loginRef;
  EXPECT_FALSE(login.Login());
  EXPECT_FALSE(login.IsLoggedIn());
  // Asked for the user afterwards, the login says why there is none, not
  // where in the program it gave up.
  for (const auto& ask : std::vector<std::function<void()>>{[&] { login.GetIdentitiesText(); },
                                                            [&] {
                                                              Ref<IHL7XCN> xcn;
                                                              login.GetXCN(xcn);
                                                            }}) {
    // Both questions, the identities text and the XCN, must raise the same error; a call that
    // returns normally is reported as a failure.
    try {
      ask();
      ADD_FAILURE() << "no error";
    } catch (const EHL7AccessException& e) {
      EXPECT_EQ(std::string(e.what()), "Not logged in: the login was cancelled or refused.");
    }
  }
}

TEST_F(SecurityTest, NoIdentitiesAbortsAfterTellingTheUser) {
  std::string told;
  TUserDialogs d;
  d.showInformation = [&](const std::string& t) { told = t; };
  SetUserDialogs(d);
  THL7Security s(framework_);
  // The user is told first and the abort follows, so the message has been recorded by the time the
  // exception arrives here.
  EXPECT_THROW(SelectUserDialog(&s), EAbort);
  EXPECT_EQ(told, "You are not allowed to login as a user!");
}

TEST_F(SecurityTest, PasswordChangeChecksTheOldPasswordWithTheServer) {
  auto loginRef = MakeRef<TLoginTcp>(framework_);
  auto& login = *loginRef;
  // The server is tied to this login and accepts just the password "right", read from the login at
  // each fetch.
  Server("A=X^Y^5", &login, "right");
  int32_t level = 0;
  login.VerifyLogin("BOB", "right", level);
  std::string sent;
  bool accept = true;
  // Starts from the remote in force so that the password check installed by Server() stays; a new,
  // empty one would lose it.
  TLoginRemote r = GetLoginRemote();
  // `accept` and `sent` are captured by reference, so the test switches the server's answer
  // between calls without installing the remote again.
  r.sendAdminMessage = [&](const std::string& call, const std::string& body, std::string& reply) {
    sent = call + "|" + body;
    reply = accept ? "OK" : "Password too short";
    return accept;
  };
  SetLoginRemote(r);
  TUserDialogs d;
  std::string oldPassword = "wrong";
  // The old password is also taken by reference, so changing the variable below changes what the
  // user types next time.
  d.changePassword = [&](std::string& o, std::string& n) {
    o = oldPassword;
    n = "new1";
    return true;
  };
  SetUserDialogs(d);
  // The old password is tried against the server first. When that fails nothing is sent, and the
  // login goes back to the password it had.
  EXPECT_THROW(login.ChangePasswordDialog("BOB"), ELoginException);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(login.GetPassword(), "right") << "a refused check keeps the login";

  oldPassword = "right";
  accept = false;
  // Here the old password is right and the server turns down the new one. That is a different
  // exception, and the login again keeps "right".
  EXPECT_THROW(login.ChangePasswordDialog("BOB"), EHL7AccessException);
  EXPECT_EQ(login.GetPassword(), "right");
  accept = true;
  EXPECT_TRUE(login.ChangePasswordDialog("BOB"));
  EXPECT_EQ(sent, "METHOD=CHANGE_PASSWORD|new1");
  // The login takes over the new password after the server has accepted it, so later fetches use
  // the right one.
  EXPECT_EQ(login.GetPassword(), "new1");
}

TEST_F(SecurityTest, ServerLoginRefusesUserAdministration) {
  auto loginRef = MakeRef<TLoginTcp>(framework_);
  auto& login = *loginRef;
  try {
    login.AddUser("a", "b", 1);
    FAIL();
  } catch (const EHL7AccessException& e) {
    EXPECT_STREQ(e.what(), "Not allowed from Client");
  }
  // The null list does no harm, since the call is refused with the access error all the same.
  EXPECT_THROW(login.ListUsers(nullptr), EHL7AccessException);
  EXPECT_THROW(login.DeleteUser("a"), EHL7AccessException);
  EXPECT_THROW(login.ChangeUserLevel("a", 1), EHL7AccessException);
  // Without the messaging client a password change cannot succeed.
  SetLoginRemote({});
  EXPECT_THROW(login.ChangePassword("a", "b"), EHL7AccessException);
}

// The PGP login.

TEST_F(SecurityTest, PGPLoginTakesTheTokenAsItStands) {
  Server("1234567A=SMITH^JOHN^5");
  auto loginRef = MakeRef<TLoginPGP>(framework_);
  auto& login = *loginRef;
  EXPECT_EQ(login.GetUserName(), "Not logged in");
  EXPECT_EQ(login.GetPassword(), "ZQJ");
  // The setting takes the place of the built-in password at the next call, on the same login
  // object.
  SetGlobal("LOGIN", "PGP_PASSWORD", "other");
  EXPECT_EQ(login.GetPassword(), "other");
  // No dialog is installed by this test; the token alone logs the user in.
  ASSERT_TRUE(login.Login());
  EXPECT_EQ(login.GetUserName(), "1234567A=SMITH^JOHN");
  // For this login the level is the rights field of the token, 5, where the server login gives 1
  // for the same token.
  EXPECT_EQ(login.GetUserLevel(), 5);
  std::vector<std::string> users;
  login.ListUsers(&users);
  EXPECT_EQ(users, std::vector<std::string>{"SMITH JOHN (1234567A)=junk"});
  // These operations fail with the same plain text, so they are run through one check; a call that
  // returns normally is a failure.
  for (auto f : std::initializer_list<std::function<void()>>{[&] { login.AddUser("a", "b", 1); },
                                                              [&] { login.DeleteUser("a"); },
                                                              [&] { login.ChangePasswordDialog("a"); }}) {
    try {
      f();
      ADD_FAILURE();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Forbidden");
    }
  }
  login.Logout();
  EXPECT_EQ(login.GetUserName(), "Not logged in");
}

}  // namespace
}  // namespace qv
