// The editor's local login over a settings store of the test's own.
#include "config_ui/md5_security.h"

#include <gtest/gtest.h>

#include "config/config_test_support.h"
#include "platform/sys_exceptions.h"
#include "util/encoders.h"
#include "util/exceptions.h"

namespace qv {
namespace {

class MD5Security : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    saved_ = GetUserDialogs();
    login_ = MakeRef<TMD5Security>(framework_);
  }
  void TearDown() override {
    SetUserDialogs(saved_);
    login_ = nullptr;
    ConfigTest::TearDown();
  }
  std::string Refusal(const std::function<void()>& f) {
    try {
      f();
    } catch (const EHL7AccessException& e) {
      return e.what();
    }
    return "<none>";
  }
  TUserDialogs saved_;
  Ref<TMD5Security> login_;
};

TEST_F(MD5Security, RecordFormatAndCheck) {
  login_->AddUser("Alice", "secret", 5);
  const std::string record = Global("USERS", "Alice");
  ASSERT_EQ(record.rfind("5:99f6c011f01aa7a79615d23eb54317e3.", 0), 0u) << record;
  EXPECT_EQ(record.size(), std::string("5:.").size() + 64);
  EXPECT_EQ(record, TMD5Security::RecordFor("ALICE", "secret", 5)) << "the name's case does not matter";
  EXPECT_TRUE(login_->CheckPassword("Alice", "secret"));
  EXPECT_FALSE(login_->CheckPassword("Alice", "Secret")) << "the password keeps its case";
  // Rights edited by hand fail the check.
  SetGlobal("USERS", "Alice", "7" + record.substr(1));
  EXPECT_FALSE(login_->CheckPassword("Alice", "secret"));
  std::vector<TLocalUser> users;
  login_->GetUsers(users);
  EXPECT_TRUE(users.empty());
}

TEST_F(MD5Security, PasswordRule) {
  for (const char* bad : {"ab", "", "   "})
    EXPECT_EQ(Refusal([&] { login_->AddUser("Bob", bad, 1); }), "Password must be at least 3 characters") << bad;
  EXPECT_EQ(Refusal([&] { login_->AddUser(" ", "abcdef", 1); }), "Password must be at least 3 characters");
  login_->AddUser("Bob", "abc", 1);
  EXPECT_TRUE(login_->CheckPassword("Bob", "abc"));
}

TEST_F(MD5Security, NoChangeLeavesNoRootUser) {
  login_->AddUser("ROOT", "rootpw", kRootRights);
  login_->AddUser("Bob", "bobpw", 4);
  const std::string leave = "This would leave no Root Users";
  EXPECT_EQ(Refusal([&] { login_->SetRights("ROOT", 4); }), leave);
  EXPECT_EQ(Refusal([&] { login_->DeleteUser("ROOT"); }), leave);
  EXPECT_EQ(Refusal([&] { login_->SetUsers({{"Bob", "", 4}}); }), leave);
  EXPECT_TRUE(login_->CheckPassword("ROOT", "rootpw")) << "nothing was changed";
  EXPECT_TRUE(login_->CheckPassword("Bob", "bobpw"));
  login_->SetRights("Bob", kRootRights);
  login_->SetRights("ROOT", 4);  // Bob is root now
  int32_t rights = 0;
  EXPECT_TRUE(login_->VerifyLogin("ROOT", "rootpw", rights));
  EXPECT_EQ(rights, 4);
  login_->DeleteUser("ROOT");
  EXPECT_FALSE(login_->CheckPassword("ROOT", "rootpw"));
  EXPECT_EQ(Refusal([&] { login_->SetPassword("Nobody", "abcd"); }), "Access denied");
}

TEST_F(MD5Security, SetUsersKeepsHashesAndSkipsUsersWithoutPassword) {
  login_->AddUser("ROOT", "rootpw", kRootRights);
  login_->SetUsers({{"ROOT", "ignored", kRootRights}, {"Carol", "carolpw", 64}, {"Dave", " ", 1}});
  EXPECT_TRUE(login_->CheckPassword("ROOT", "rootpw"));
  EXPECT_TRUE(login_->CheckPassword("Carol", "carolpw"));
  EXPECT_EQ(Global("USERS", "Dave"), "<none>");
  std::vector<std::string> lines;
  login_->ListUsers(&lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 6), "Carol=");
}

TEST_F(MD5Security, NoBuiltInPasswords) {
  EXPECT_FALSE(login_->CheckPassword("SYSDBA", "plumbrake"));
  EXPECT_FALSE(login_->CheckPassword("SENDER", "dovanul"));
  EXPECT_TRUE(GlobalRows().empty()) << "a read creates nothing";
}

TEST_F(MD5Security, FirstLoginChoosesTheRootPassword) {
  TUserDialogs d;
  std::string asked;
  d.choosePassword = [&](const std::string& user, std::string& password) {
    asked = user;
    password = "choose-me";
    return true;
  };
  d.login = [](int tries, std::string& user, std::string& password, const TLoginCheck& check) {
    EXPECT_EQ(tries, 3);
    EXPECT_FALSE(check("SYSDBA", "plumbrake"));
    user = "SYSDBA";
    password = "choose-me";
    return check(user, password);
  };
  SetUserDialogs(d);
  ASSERT_TRUE(login_->Login());
  EXPECT_EQ(asked, "SYSDBA");
  EXPECT_TRUE(login_->IsLoggedIn());
  EXPECT_TRUE(login_->IsRootUser());
  EXPECT_EQ(login_->GetUserName(), "SYSDBA");
  EXPECT_EQ(login_->GetPassword(), MD5Hex("choose-me"));
  Ref<IebUserRights> r;
  login_->UserRights(r);
  EXPECT_TRUE(r->CanEdit_Client_Configuration());
  login_->Logout();
  EXPECT_FALSE(login_->IsLoggedIn());
  EXPECT_EQ(login_->GetUserLevel(), 0);
  EXPECT_EQ(login_->GetPassword(), MD5Hex("choose-me")) << "the digest stays after logout";
}

TEST_F(MD5Security, FailedOrCancelledLoginIsDenied) {
  login_->AddUser("ROOT", "rootpw", kRootRights);
  std::string error;
  TUserDialogs d;
  d.showError = [&](const std::string& t) { error = t; };
  d.login = [](int, std::string&, std::string&, const TLoginCheck&) { return false; };
  SetUserDialogs(d);
  EXPECT_THROW(login_->Login(), EAbort);
  EXPECT_EQ(error, "Access denied!");
  EXPECT_FALSE(login_->IsLoggedIn());
}

TEST_F(MD5Security, ChangePasswordNeedsTheOldOne) {
  login_->AddUser("ROOT", "rootpw", kRootRights);
  TUserDialogs d;
  std::string old = "wrong";
  d.changePassword = [&](std::string& o, std::string& n) {
    o = old;
    n = "newpw";
    return true;
  };
  SetUserDialogs(d);
  EXPECT_EQ(Refusal([&] { login_->ChangePasswordDialog("ROOT"); }), "Invalid Password");
  old = "rootpw";
  EXPECT_TRUE(login_->ChangePasswordDialog("ROOT"));
  EXPECT_TRUE(login_->CheckPassword("ROOT", "newpw"));
  int32_t rights = 0;
  login_->VerifyLogin("ROOT", "newpw", rights);
  EXPECT_EQ(rights, kRootRights) << "the rights stay";
}

}  // namespace
}  // namespace qv
