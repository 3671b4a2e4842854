// The login forms, the button bar and the security-aware button, the small
// services and the collapsible panel, driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>

#include "framework/registrar.h"
#include "framework/security_notice.h"
#include "framework/ui/collapsed_panel.h"
#include "framework/ui/eb_buttons.h"
#include "framework/ui/login_forms.h"
#include "framework/ui/ui_services.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// Collects the texts a form would show, so no message box blocks the test. The hook keeps the
// recorder's address, so the recorder must not move or go away while the form can still send
// messages.
struct TRecorder {
  std::vector<std::string> texts;
  TFormMessage Hook() {
    return [this](QWidget*, TMessageKind, const std::string& t) { texts.push_back(t); };
  }
};

TEST(ButtonBar, PlacesButtonsFromTheRight) {
  TebButtons bar;
  bar.resize(400, 41);
  bar.SetOKButton(true);
  bar.SetCancelButton(true);
  // Buttons are laid from the right, each taking 75 plus a gap of 8: 400 - 83 = 317 for Cancel,
  // then 317 - 83 = 234 for OK.
  EXPECT_EQ(bar.btnCancel()->x(), 317);
  EXPECT_EQ(bar.btnOKButton()->x(), 234);
  EXPECT_EQ(bar.btnCancel()->width(), 75);
  EXPECT_EQ(bar.btnCancel()->y(), (41 - 25) / 2);
  EXPECT_FALSE(bar.InsufficientWidth());
  bar.SetDivider(true);
  // The divider takes 5 from the top. Of the 11 left over, integer division gives 5, so the button
  // sits at 5 + 5 + 3 = 13 instead of 8.
  EXPECT_EQ(bar.btnCancel()->y(), 5 + (41 - 5 - 25) / 2 + 3);
  EXPECT_EQ(bar.btnCancel()->text(), "&Cancel");
  EXPECT_EQ(bar.btnOKButton()->text(), "&OK");
}

TEST(ButtonBar, ShrinksButtonsAndGapsWhenNarrow) {
  TebButtons bar;
  bar.resize(100, 41);
  bar.SetOKButton(true);
  bar.SetCancelButton(true);
  bar.SetAddButton(true);
  // Three full buttons would need 3 * 83 = 249, far more than 100. Width and gap shrink to 28 + 4
  // = 32 each, so the three take 96 and the leftmost starts at 4.
  EXPECT_EQ(bar.ButtonWidth(), 28);
  EXPECT_EQ(bar.ButtonGap(), 4);
  EXPECT_TRUE(bar.InsufficientWidth());
  EXPECT_EQ(bar.btnAdd()->x(), 100 - 3 * 32);
}

TEST(ButtonBar, ClicksReachTheBarsEvents) {
  TebButtons bar;
  bar.SetAddButton(true);
  TebButtons* sender = nullptr;
  bar.SetDeleteButton(true);
  bar.resize(300, 41);
  // The handler is given the bar, not the button that was clicked.
  bar.OnAddButtonClick = [&](TebButtons* s) { sender = s; };
  ASSERT_TRUE(test::ShowWindow(&bar));
  ASSERT_TRUE(test::Click(bar.btnAdd()));
  EXPECT_EQ(sender, &bar);
  ASSERT_TRUE(test::Click(bar.btnDelete()));  // no handler: nothing
  // Tab meets them as they read, left to right.
  EXPECT_TRUE(test::CheckWindow(&bar));
}

TEST(SecurityButton, EnabledWhenTheRightsHoldTheLevel) {
  TebButton b;
  b.SetebSecurityLevel(5);
  // Rights equal to the level are enough, and the largest int must work as well as a small value.
  struct Case {
    int rights;
    bool enabled;
  } cases[] = {{7, true}, {4, false}, {5, true}, {0, false}, {2147483647, true}};
  for (const auto& c : cases) {
    // The broadcast reaches buttons that already exist, without naming them, and may both enable
    // and disable one.
    BroadcastUserSecurity(c.rights);
    EXPECT_EQ(b.isEnabled(), c.enabled) << c.rights;
  }
  // A button that was given no level stays enabled even when the rights are 0.
  TebButton free;
  BroadcastUserSecurity(0);
  EXPECT_TRUE(free.isEnabled()) << "no requirement";
}

TEST(SecurityButton, CaptionsFromTheResourceService) {
  TebButton b;
  b.SetebResourceID(137);
  // Setting the id fills in the text at once; the hint id does the same for the tool tip.
  EXPECT_EQ(b.text(), "&OK");
  b.SetebHintID(22);
  EXPECT_EQ(b.toolTip(), "&Cancel");
  TdmResource r;
  // An id without a caption comes back as its own number in text form, so a missing entry shows on
  // screen.
  EXPECT_EQ(r.GetCaption(23), "23");
  QPixmap p;
  // The result is the index really used, here 0 in place of 99.
  EXPECT_EQ(r.GetBitmap(p, 99), 0);
  EXPECT_FALSE(p.isNull()) << "image 0 for an index out of range";
}

TEST(LoginForm, ThreeFailedChecksCloseItAfterInvalidLogin) {
  int calls = 0;
  // Refuses every login. The name is typed as "bob" but must arrive in capitals, because the field
  // converts it as it is entered.
  TfrmLogin form(3, [&](const std::string& u, const std::string& p) {
    ++calls;
    EXPECT_EQ(u, "BOB");
    return false;
  });
  TRecorder r;
  form.message = r.Hook();
  EXPECT_EQ(form.windowTitle(), "Login");
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::Click(form.UserName()));
  ASSERT_TRUE(test::TypeText("bob"));
  EXPECT_EQ(form.UserName()->text(), "BOB");
  EXPECT_EQ(form.Password()->echoMode(), QLineEdit::Password);
  // The form has to be open before each of the three clicks and closed after the last, so the
  // limit counts failed checks and the third one still shows its message.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(form.isVisible()) << i;
    ASSERT_TRUE(test::Click(form.OKButton()));
  }
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(r.texts, std::vector<std::string>(3, "Invalid Login"));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(LoginForm, FailedServerChecksCountAsTries) {
  // A check that throws uses up a try just like one that answers false. The text of the exception
  // is shown in place of "Invalid Login", and it must not escape from the click.
  TfrmLogin form(3, [](const std::string&, const std::string&) -> bool { throw std::runtime_error("Server refused"); });
  TRecorder r;
  form.message = r.Hook();
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::Click(form.OKButton()));
  EXPECT_TRUE(form.isVisible()) << "an error keeps the form open while tries are left";
  ASSERT_TRUE(test::Click(form.OKButton()));
  ASSERT_TRUE(test::Click(form.OKButton()));
  EXPECT_EQ(r.texts, std::vector<std::string>(3, "Server refused"));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(LoginForm, AGoodCheckCloses) {
  TfrmLogin form(3, [](const std::string&, const std::string& p) { return p == "pw"; });
  TRecorder r;
  form.message = r.Hook();
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::Click(form.Password()));
  ASSERT_TRUE(test::TypeText("pw"));
  // Return in the password field does the work of the OK button.
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(r.texts.empty());
}

TEST(PasswordForm, NeedsThreeFieldsAndTwoEqualNewPasswords) {
  TfrmPasswd form;
  TRecorder r;
  form.message = r.Hook();
  EXPECT_EQ(form.windowTitle(), "Change Password");
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_FALSE(form.OKButton()->isEnabled());
  ASSERT_TRUE(test::FocusByTab(form.OldPassword()));
  ASSERT_TRUE(test::TypeText("old"));
  ASSERT_TRUE(test::Tab());
  EXPECT_TRUE(test::HasFocus(form.NewPassword()));
  ASSERT_TRUE(test::TypeText("new1"));
  // Two filled fields are not enough; OK waits for text in all three.
  EXPECT_FALSE(form.OKButton()->isEnabled());
  ASSERT_TRUE(test::Tab());
  EXPECT_TRUE(test::HasFocus(form.RepeatPassword()));
  ASSERT_TRUE(test::TypeText("new2"));
  // OK is enabled although the new passwords differ. They are compared when it is clicked, and a
  // mismatch gives a message and leaves the form open.
  EXPECT_TRUE(form.OKButton()->isEnabled());
  ASSERT_TRUE(test::Click(form.OKButton()));
  EXPECT_EQ(r.texts, std::vector<std::string>{"New Passwords are not identical"});
  EXPECT_TRUE(form.isVisible());
  ASSERT_TRUE(test::Click(form.RepeatPassword()));
  // Backspace and "1" turn "new2" into "new1", so the second attempt passes.
  ASSERT_TRUE(test::PressKey(Qt::Key_Backspace));
  ASSERT_TRUE(test::TypeText("1"));
  ASSERT_TRUE(test::Click(form.OKButton()));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.GetOldPassword(), "old");
  EXPECT_EQ(form.GetNewPassword(), "new1");
}

TEST(SelectUserForm, OKNeedsASelectedLine) {
  TfrmPGPSingleLogin form({"X, Y (A)", "Z, W (B)"});
  TRecorder r;
  form.message = r.Hook();
  EXPECT_EQ(form.windowTitle(), "Select User");
  ASSERT_TRUE(test::ShowWindow(&form));
  // The first line is chosen from the start, so a plain OK would succeed; the test has to undo
  // that choice first.
  EXPECT_EQ(form.List()->currentRow(), 0);
  // Ctrl and a click on the chosen line leaves none chosen.
  QListWidget* list = form.List();
  ASSERT_TRUE(test::Click(list->viewport(), list->visualItemRect(list->item(0)).center(), Qt::LeftButton,
                          Qt::ControlModifier));
  ASSERT_TRUE(list->selectedItems().isEmpty());
  // OK goes by the selection. The current row can still point at a line after the selection has
  // been cleared.
  ASSERT_TRUE(test::Click(form.Buttons()->btnOKButton()));
  EXPECT_EQ(r.texts, std::vector<std::string>{"You Must Select one user!"});
  EXPECT_TRUE(form.isVisible());
  // A double click selects the line and accepts in one step.
  ASSERT_TRUE(test::DoubleClick(list->viewport(), list->visualItemRect(list->item(1)).center()));
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(Popup, SelectsFromAList) {
  TebPopup2 popup;
  std::vector<std::string> none;
  // A null list and an empty one both answer -1. No hook is installed yet, so these calls must
  // return before a dialog opens.
  EXPECT_EQ(popup.SelectFromTStrings(nullptr, "x"), -1);
  EXPECT_EQ(popup.SelectFromTStrings(&none, "x"), -1);
  std::vector<std::string> lines{"a", "the longest line", "c"};
  QString caption;
  // The hook stands in for running the dialog: it picks a line and returns the result code. The
  // list is found by its object name, which the dialog therefore has to keep.
  TebPopup2::ExecHook() = [&](QDialog& d) {
    caption = d.windowTitle();
    d.findChild<QListWidget*>("ListBox1")->setCurrentRow(2);
    return int(QDialog::Accepted);
  };
  EXPECT_EQ(popup.SelectFromTStrings(&lines, "Pick one"), 2);
  EXPECT_EQ(caption, "Pick one");
  // Rejected gives -1 whatever the list holds.
  TebPopup2::ExecHook() = [](QDialog&) { return int(QDialog::Rejected); };
  EXPECT_EQ(popup.SelectFromTStrings(&lines, "Pick one"), -1);
  TebPopup2::ExecHook() = nullptr;
}

// OK with no line chosen answers -1, though the list's keyboard focus puts
// its current row on the first line.
TEST(Popup, OKWithNothingChosenIsNoChoice) {
  TebPopup2 popup;
  std::vector<std::string> lines{"a", "b", "c"};
  TebPopup2::ExecHook() = [](QDialog& d) {
    d.show();
    QListWidget* list = d.findChild<QListWidget*>("ListBox1");
    // The focus event is sent by hand, so the test does not depend on the window being activated.
    // Tab focus moves the current row without selecting it, which is why SelectFromTStrings must
    // look at the selection.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(list, &focus);
    return int(QDialog::Accepted);
  };
  EXPECT_EQ(popup.SelectFromTStrings(&lines, "Pick one"), -1);
  TebPopup2::ExecHook() = nullptr;
}

TEST(StringList, SortedWithoutDuplicatesAndFindNearest) {
  TebStringList l;
  EXPECT_EQ(l.FindNearest("a", true), -1);
  for (const char* s : {"delta", "Alpha", "alphabet", "beta", "ALPHA", "Bravo"}) l.Add(s);
  // Order and duplicates ignore case: "ALPHA" is dropped because "Alpha" is there already, and the
  // first spelling stays.
  EXPECT_EQ(l.Items(), (std::vector<std::string>{"Alpha", "alphabet", "beta", "Bravo", "delta"}));
  // An empty text matches the first line; on an empty list the answer is -1 even for a real text.
  EXPECT_EQ(l.FindNearest("", true), 0);
  EXPECT_EQ(l.FindNearest("alp", true), 0);
  EXPECT_EQ(l.FindNearest("br", true), 3);
  EXPECT_EQ(l.FindNearest("zz", true), -1);
  // With true case is ignored and "alp" finds "Alpha" at 0. With false that line does not match,
  // and "alphabet" at 1 is the first that does.
  EXPECT_EQ(l.FindNearest("alp", false), 1);
}

TEST(CollapsedPanel, FoldsItsParentAndOpensItAgain) {
  QWidget parent;
  parent.resize(300, 200);
  auto* bar = new TCollapsedPanel(&parent);
  auto* glyph = new TOpenedImage(&parent);
  glyph->SetCollapsedPanel(bar);
  // While the panel is open the bar is there but takes no height.
  EXPECT_EQ(bar->height(), 0);
  EXPECT_EQ(glyph->size(), QSize(35, 16));
  glyph->SetCaption("Vital signs");
  glyph->SetFolded(true);
  // Folding shrinks the parent to the bar's 16 and keeps the old height of 200 in the bar, which
  // is what Unfold goes back to.
  EXPECT_EQ(parent.height(), 16);
  EXPECT_EQ(bar->height(), 16);
  EXPECT_EQ(bar->SavedHeight(), 200);
  EXPECT_EQ(bar->Caption()->text(), "Vital signs...");
  bar->Unfold();
  EXPECT_EQ(parent.height(), 200);
  EXPECT_EQ(bar->height(), 0);
  // A saved height of 0 goes with an open panel; leaving the 200 behind would make it look folded.
  EXPECT_EQ(bar->SavedHeight(), 0);
  glyph->SetNetscape(true);
  EXPECT_EQ(glyph->width(), 16);
  // Deleting the bar by hand also takes it out of its parent, so it is not deleted twice. The
  // glyph must then forget it, or it would keep a dangling pointer.
  delete bar;
  EXPECT_EQ(glyph->CollapsedPanel(), nullptr);
}

// Both styles show a picture on the open panel's glyph and on the folded
// bar, and the hover picture differs from the normal one where a style has
// one: otherwise there is nothing to see to click.
TEST(CollapsedPanel, EveryStyleShowsItsPictures) {
  for (bool netscape : {false, true}) {
    QWidget parent;
    parent.resize(300, 200);
    auto* bar = new TCollapsedPanel(&parent);
    auto* glyph = new TOpenedImage(&parent);
    glyph->SetCollapsedPanel(bar);
    glyph->SetNetscape(netscape);
    const QImage open = glyph->pixmap().toImage();
    EXPECT_FALSE(open.isNull()) << netscape;
    // Enter and leave are sent as events, so the result does not depend on where the real mouse
    // is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(glyph, &enter);
    // The flag is the expected value itself: the picture must change under the mouse in the
    // Netscape style and stay the same in the other.
    EXPECT_EQ(glyph->pixmap().toImage() != open, netscape) << "hover picture, netscape " << netscape;
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(glyph, &leave);
    EXPECT_EQ(glyph->pixmap().toImage(), open) << netscape;

    glyph->SetFolded(true);
    ASSERT_EQ(bar->height(), 16) << netscape;
    // The parent is not shown in this test, so isVisible would be false in any case; isHidden
    // tells whether the glyph itself was hidden.
    EXPECT_FALSE(bar->Glyph()->isHidden()) << netscape;
    const QImage folded = bar->Glyph()->pixmap().toImage();
    EXPECT_FALSE(folded.isNull()) << netscape;
    // The folded bar needs a picture of its own, so that the two states can be told apart.
    EXPECT_NE(folded, open) << netscape;
    QApplication::sendEvent(bar, &enter);
    EXPECT_EQ(bar->Glyph()->pixmap().toImage() != folded, netscape) << "hover picture, netscape " << netscape;
    QApplication::sendEvent(bar, &leave);
    // Leaving must bring back the folded picture, not the one for the open panel.
    EXPECT_EQ(bar->Glyph()->pixmap().toImage(), folded) << netscape;
  }
}

}  // namespace
}  // namespace qv
