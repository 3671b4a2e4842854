// The editor's local login over a settings store of the test's own.
#include "config_ui/md5_security.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/config_test_support.h"
#include "platform/sys_exceptions.h"
#include "util/encoders.h"
#include "util/exceptions.h"
#include "framework/ui/eb_buttons.h"
#include "framework/ui/login_forms.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// Checks that a user record ties name, password and rights together, that no change can remove the
// last root user, and that login and password change work both through callbacks set by a test and
// through the real Qt dialogs. A test acts through a new login object and looks at the result
// through its methods or straight in the USERS section. The dialog callbacks are process-wide, so
// the fixture saves them before a test and puts them back after it. In the dialog test a window's
// handler is queued before the action that opens the window, because the opening call waits until
// the window closes.
class MD5Security : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    saved_ = GetUserDialogs();
    login_ = MakeRef<TMD5Security>(framework_);
  }
  // The callbacks a test installs can refer to its local variables, which are gone by now, so the
  // saved ones go back first. The login is dropped before the base class takes down the framework
  // it was made with.
  void TearDown() override {
    SetUserDialogs(saved_);
    login_ = nullptr;
    ConfigTest::TearDown();
  }
  // Returns the message of the access exception that f throws, or a fixed marker if it throws
  // nothing, so one comparison covers both the refusal and its wording. An exception of another
  // type passes through and fails the test.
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
  // rfind with position 0 is a prefix test: the record opens with the rights, a colon, 32 hex
  // digits and a dot.
  ASSERT_EQ(record.rfind("5:99f6c011f01aa7a79615d23eb54317e3.", 0), 0u) << record;
  // Another 32 digits follow the dot, so with one-digit rights the length is 3 + 64 = 67.
  EXPECT_EQ(record.size(), std::string("5:.").size() + 64);
  EXPECT_EQ(record, TMD5Security::RecordFor("ALICE", "secret", 5)) << "the name's case does not matter";
  EXPECT_TRUE(login_->CheckPassword("Alice", "secret"));
  EXPECT_FALSE(login_->CheckPassword("Alice", "Secret")) << "the password keeps its case";
  // Rights edited by hand fail the check.
  SetGlobal("USERS", "Alice", "7" + record.substr(1));
  // The 5 became a 7 while the digits after it stayed, so the right password no longer matches:
  // the check covers the rights too.
  EXPECT_FALSE(login_->CheckPassword("Alice", "secret"));
  std::vector<TLocalUser> users;
  // A record that fails its own check is left out of the list, not reported with the edited
  // rights.
  login_->GetUsers(users);
  EXPECT_TRUE(users.empty());
}

TEST_F(MD5Security, PasswordRule) {
  // Three blanks have the length but are still refused. The limit itself is tested from both
  // sides: ab fails here and abc passes below.
  for (const char* bad : {"ab", "", "   "})
    EXPECT_EQ(Refusal([&] { login_->AddUser("Bob", bad, 1); }), "Password must be at least 3 characters") << bad;
  // A blank user name is refused with the password's message, although abcdef is long enough.
  EXPECT_EQ(Refusal([&] { login_->AddUser(" ", "abcdef", 1); }), "Password must be at least 3 characters");
  login_->AddUser("Bob", "abc", 1);
  EXPECT_TRUE(login_->CheckPassword("Bob", "abc"));
}

// Three ways of losing the last root user are tried: lowering the rights, deleting the user and
// replacing the list. Each is refused before anything is written, so both passwords still work
// afterwards.
TEST_F(MD5Security, NoChangeLeavesNoRootUser) {
  login_->AddUser("ROOT", "rootpw", kRootRights);
  login_->AddUser("Bob", "bobpw", 4);
  const std::string leave = "This would leave no Root Users";
  EXPECT_EQ(Refusal([&] { login_->SetRights("ROOT", 4); }), leave);
  EXPECT_EQ(Refusal([&] { login_->DeleteUser("ROOT"); }), leave);
  // SetUsers takes its argument as the complete set of users, so leaving ROOT out amounts to
  // removing it.
  EXPECT_EQ(Refusal([&] { login_->SetUsers({{"Bob", "", 4}}); }), leave);
  EXPECT_TRUE(login_->CheckPassword("ROOT", "rootpw")) << "nothing was changed";
  EXPECT_TRUE(login_->CheckPassword("Bob", "bobpw"));
  login_->SetRights("Bob", kRootRights);
  login_->SetRights("ROOT", 4);  // Bob is root now
  // VerifyLogin hands the rights back through its third argument. The 4 shows that SetRights
  // stored the lower rights in a record that still matches the old password.
  int32_t rights = 0;
  EXPECT_TRUE(login_->VerifyLogin("ROOT", "rootpw", rights));
  EXPECT_EQ(rights, 4);
  login_->DeleteUser("ROOT");
  EXPECT_FALSE(login_->CheckPassword("ROOT", "rootpw"));
  // Setting a password does not create a user; an unknown name is refused.
  EXPECT_EQ(Refusal([&] { login_->SetPassword("Nobody", "abcd"); }), "Access denied");
}

TEST_F(MD5Security, SetUsersKeepsHashesAndSkipsUsersWithoutPassword) {
  login_->AddUser("ROOT", "rootpw", kRootRights);
  // ROOT exists, so the password given here is ignored and its stored digest stays. Carol is new
  // and gets a record made from her password. Dave is new with a blank password and is skipped
  // without an error.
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

// With no user stored, Login first asks choosePassword for a password and then runs the login
// callback, which can therefore use the password just chosen.
TEST_F(MD5Security, FirstLoginChoosesTheRootPassword) {
  TUserDialogs d;
  std::string asked;
  d.choosePassword = [&](const std::string& user, std::string& password) {
    asked = user;
    password = "choose-me";
    return true;
  };
  // The callback is told the number of tries and gets a check function. A failed check just
  // returns false, so a later one can still succeed, and the callback's own result decides the
  // login.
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
  // GetPassword gives the MD5 digest in hex, not the text that was typed.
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
  // With a user stored, Login goes straight to the login callback, which is why choosePassword can
  // stay unset here.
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
  // old is captured by reference, so changing the variable between the two calls makes one
  // callback answer first with a wrong and then with the right old password.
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


// The next message box is read and closed with its OK button.
void AnswerNextBox(QString& text) {
  // Call this before the action that opens the box, since that action may wait until the box is
  // closed. The reference is written later, when the box appears, so the caller's string has to
  // live that long.
  test::RunWhenModal([&text](QWidget* box) {
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    text = label ? label->text() : "<no text>";
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(box, "OK")));
  });
}

// Types into the focused field after selecting what it holds.
::testing::AssertionResult TypeInto(QLineEdit* field, const QString& text) {
  if (!test::FocusByTab(field)) return ::testing::AssertionFailure() << "Tab never reaches " << test::Describe(field);
  // With the old content selected, the first typed character replaces it; otherwise the new text
  // would be added to it.
  if (!test::PressKey(Qt::Key_A, Qt::ControlModifier)) return ::testing::AssertionFailure() << "no select all";
  return test::TypeText(text);
}

// The first login, a wrong and a right password, a change of password and
// Esc, all through the dialogs the program installs; the store keeps
// digests only.
TEST_F(MD5Security, TheUserChoosesLogsInAndChangesThePasswordThroughTheDialogs) {
  QString box;
  QString title;
  // The first login asks for SYSDBA's password, twice; one too short is
  // refused and asked for again.
  QString refused;
  // Handles the password dialog when it opens for the second time. It has a name because the
  // handler of the error box below queues it. Accepting this dialog leads on to the login dialog,
  // so that one's handler is queued before the final Return.
  const std::function<void(QWidget*)> choose = [&](QWidget* dialog) {
    auto* form = dynamic_cast<TfrmPasswd*>(dialog);
    ASSERT_NE(form, nullptr);
    title = form->windowTitle();
    EXPECT_TRUE(test::CheckWindow(form));
    EXPECT_FALSE(form->OldPassword()->isVisible());
    ASSERT_TRUE(TypeInto(form->NewPassword(), "Plumb-42"));
    ASSERT_TRUE(test::Tab());
    EXPECT_TRUE(test::HasFocus(form->RepeatPassword()));
    ASSERT_TRUE(test::TypeText("Plumb-42"));
    // Then the login itself: a wrong password first.
    test::RunWhenModal([&](QWidget* loginDialog) {
      auto* login = dynamic_cast<TfrmLogin*>(loginDialog);
      ASSERT_NE(login, nullptr);
      EXPECT_EQ(login->windowTitle(), "Login");
      EXPECT_TRUE(test::CheckWindow(login));
      ASSERT_TRUE(test::HasFocus(login->UserName()));
      ASSERT_TRUE(test::TypeText("sysdba"));
      EXPECT_EQ(login->UserName()->text(), "SYSDBA");
      ASSERT_TRUE(test::Tab());
      ASSERT_TRUE(test::HasFocus(login->Password()));
      // Differs from the chosen password in the case of one letter, which is enough to be refused.
      ASSERT_TRUE(test::TypeText("plumb-42"));
      // Queued before Return, because that key press opens the box for the wrong password.
      AnswerNextBox(box);
      ASSERT_TRUE(test::PressKey(Qt::Key_Return));
      test::Settle();
      EXPECT_EQ(box, "Invalid Login");
      ASSERT_TRUE(login->isVisible()) << "two tries are left";
      EXPECT_EQ(login->Password()->selectedText(), "plumb-42") << "ready to be typed over";
      // The message box had taken the activation, and the login window needs it back before it can
      // receive keys.
      login->activateWindow();
      ASSERT_TRUE(TypeInto(login->Password(), "Plumb-42"));
      ASSERT_TRUE(test::PressKey(Qt::Key_Return));
    });
    ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  };
  // Handles the first opening. Login below starts a chain: this dialog with ab typed twice, the
  // error box, the dialog again through choose, and then the login dialog.
  test::RunWhenModal([&](QWidget* dialog) {
    auto* form = dynamic_cast<TfrmPasswd*>(dialog);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(TypeInto(form->NewPassword(), "ab"));
    ASSERT_TRUE(TypeInto(form->RepeatPassword(), "ab"));
    test::RunWhenModal([&](QWidget* errorBox) {
      auto* label = errorBox->findChild<QLabel*>("qt_msgbox_label");
      refused = label ? label->text() : "<no text>";
      // Must be queued before OK closes the box, as the password dialog comes back right after
      // that.
      test::RunWhenModal(choose);
      ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(errorBox, "OK")));
    });
    ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  });
  ASSERT_TRUE(login_->Login());
  EXPECT_EQ(refused, "Password must be at least 3 characters");
  EXPECT_EQ(title, "Choose the password of SYSDBA");
  EXPECT_TRUE(login_->IsLoggedIn());
  EXPECT_EQ(login_->GetUserName(), "SYSDBA");
  const std::string stored = Global("USERS", "SYSDBA");
  // The user made by a first login is stored with root rights.
  EXPECT_EQ(stored, TMD5Security::RecordFor("SYSDBA", "Plumb-42", kRootRights));
  EXPECT_EQ(stored.find("Plumb-42"), std::string::npos);

  // A change of password: Tab walks old, new, repeat, OK, Cancel.
  test::RunWhenModal([&](QWidget* dialog) {
    auto* form = dynamic_cast<TfrmPasswd*>(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Change Password");
    EXPECT_TRUE(test::CheckWindow(form));
    ASSERT_TRUE(TypeInto(form->OldPassword(), "Plumb-42"));
    ASSERT_TRUE(test::Tab());
    ASSERT_TRUE(test::TypeText("Brake-77"));
    ASSERT_TRUE(test::Tab());
    ASSERT_TRUE(test::TypeText("Brake-77"));
    ASSERT_TRUE(test::Tab());
    // Space presses the focused button, so the dialog is completed from the keyboard alone.
    EXPECT_TRUE(test::HasFocus(form->OKButton()));
    ASSERT_TRUE(test::PressKey(Qt::Key_Space));
  });
  EXPECT_TRUE(login_->ChangePasswordDialog("SYSDBA"));
  EXPECT_TRUE(login_->CheckPassword("SYSDBA", "Brake-77"));
  EXPECT_FALSE(login_->CheckPassword("SYSDBA", "Plumb-42"));
  EXPECT_EQ(Global("USERS", "SYSDBA").find("Brake-77"), std::string::npos);

  // Esc leaves the password as it was.
  test::RunWhenModal([&](QWidget*) {
    // Typed without looking for the field, so this relies on the dialog opening with the focus in
    // the old password.
    ASSERT_TRUE(test::TypeText("Brake-77"));
    ASSERT_TRUE(test::Tab());
    ASSERT_TRUE(test::TypeText("other"));
    ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  });
  EXPECT_FALSE(login_->ChangePasswordDialog("SYSDBA"));
  EXPECT_TRUE(login_->CheckPassword("SYSDBA", "Brake-77"));

  // Esc on the login denies it.
  login_->Logout();
  test::RunWhenModal([&](QWidget*) {
    ASSERT_TRUE(test::TypeText("SYSDBA"));
    AnswerNextBox(box);
    ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  });
  EXPECT_THROW(login_->Login(), EAbort);
  EXPECT_EQ(box, "Access denied!");
  EXPECT_FALSE(login_->IsLoggedIn());
}

}  // namespace
}  // namespace qv
