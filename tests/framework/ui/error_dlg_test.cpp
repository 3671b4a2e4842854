// The validation error collector and its dialog, driven through real widgets.
#include "framework/ui/error_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/class_registry.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// What the dialog looked like while it was open. It has to be noted then, because isVisible is
// false for any button once the dialog has closed.
struct TSeen {
  bool proceed = false, cancel = false, ok = false;
  QString caption;
};

// Shows the handler's dialog, notes which buttons it offers, clicks one.
bool CheckAndClick(TRzErrorHandler& handler, const char* button, TSeen* seen = nullptr) {
  // The action is queued before CheckErrors, which blocks in the modal dialog until something
  // closes it. The pointers captured here stay valid because the caller is waiting all that time.
  // A button name not listed below clicks OK.
  test::RunWhenModal([button, seen](QWidget* w) {
    auto* dlg = qobject_cast<QDialog*>(w);
    ASSERT_TRUE(dlg);
    auto* form = dynamic_cast<TFrmErrorDlg*>(dlg);
    ASSERT_TRUE(form);
    if (seen) {
      seen->proceed = form->ProceedButton()->isVisible();
      seen->cancel = form->CancelButton()->isVisible();
      seen->ok = form->OkButton()->isVisible();
      seen->caption = form->windowTitle();
    }
    if (QString(button) == "close") form->close();
    else if (QString(button) == "escape") ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
    else if (QString(button) == "Proceed") ASSERT_TRUE(test::Click(form->ProceedButton()));
    else if (QString(button) == "Cancel") ASSERT_TRUE(test::Click(form->CancelButton()));
    else ASSERT_TRUE(test::Click(form->OkButton()));
  });
  return handler.CheckErrors();
}

TEST(ErrorHandler, WarningsOnlyOfferProceedAndCancel) {
  // Closing the window by its frame counts as Cancel: the warnings are not accepted and
  // CheckErrors answers false.
  const std::pair<const char*, bool> cases[] = {{"Proceed", true}, {"Cancel", false}, {"close", false}};
  for (const auto& [button, want] : cases) {
    TRzErrorHandler h;
    h.AddError("Namespace ID is usually assigned a value", TRzErrorKind::Warning);
    TSeen seen;
    EXPECT_EQ(CheckAndClick(h, button, &seen), want) << button;
    EXPECT_TRUE(seen.proceed && seen.cancel && !seen.ok) << button;
    // The title used when the handler's Caption was not set.
    EXPECT_EQ(seen.caption, "Validation Error");
  }
  // Kind 0 is neither warning nor error.
  TRzErrorHandler normal;
  // A Normal entry still opens the dialog, and it is offered Proceed just as a warning is.
  normal.AddError("note", TRzErrorKind::Normal);
  TSeen seen;
  EXPECT_TRUE(CheckAndClick(normal, "Proceed", &seen));
  EXPECT_TRUE(seen.proceed && !seen.ok);
}

TEST(ErrorHandler, AnyErrorOffersOkOnly) {
  // One Validation entry is enough to take Proceed away, even next to a warning. Escape ends the
  // dialog with the same mrOk as the button, and CheckErrors is false both ways.
  for (const char* button : {"OK", "escape"}) {
    TRzErrorHandler h;
    h.Caption = "Provider";
    h.AddError("Namespace ID is usually assigned a value", TRzErrorKind::Warning);
    h.AddError("Provider number is invalid", TRzErrorKind::Validation);
    TSeen seen;
    EXPECT_FALSE(CheckAndClick(h, button, &seen));
    EXPECT_TRUE(seen.ok && !seen.proceed && !seen.cancel);
    EXPECT_EQ(seen.caption, "Provider");
    EXPECT_EQ(h.LastResult(), mrOk) << button;
  }
}

TEST(ErrorHandler, EmptyOrInactiveHandlersShowNoDialog) {
  TRzErrorHandler h;
  // With nothing collected the answer is true without a dialog; no click is queued yet, so a
  // dialog here would block the test.
  EXPECT_TRUE(h.CheckErrors());
  QString shown;
  test::RunWhenModal([&shown](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    shown = box->text();
    ASSERT_TRUE(test::Click(box->button(QMessageBox::Ok)));
  });
  // Unlike CheckErrors, ShowErrors tells the user that the list is empty, and then answers
  // mrCancel.
  EXPECT_EQ(h.ShowErrors(), mrCancel);
  EXPECT_EQ(shown, "No errors to display.");
  h.Active = false;
  // An inactive handler drops the entry when it is added, so even a Validation error does not hold
  // the caller back.
  h.AddError("ignored", TRzErrorKind::Validation);
  EXPECT_EQ(h.ErrorCount(), 0);
  EXPECT_TRUE(h.CheckErrors());
  // The caption can be read as a property and the class created by its name, so both registrations
  // have to stay in place.
  EXPECT_EQ(GetPropValue(h, "OKCaption"), TPropValue(std::string("OK")));
  EXPECT_TRUE(std::unique_ptr<TObject>(CreateObjectByClassName("TRzErrorHandler")));
}

TEST(ErrorHandler, ItemHeightFollowsTheWrappedMessage) {
  // Both results fit the text height plus 6 with a floor of 26: 13 + 6 = 19 is raised to 26, and
  // 39 + 6 = 45 stands.
  EXPECT_EQ(ErrorItemHeight(13), 26);
  EXPECT_EQ(ErrorItemHeight(39), 45);
  TFrmErrorDlg dlg;
  dlg.AddItem({TRzErrorKind::Warning, "short"});
  // The spaces give word wrap places to break; without them the text is one word of 400 letters.
  dlg.AddItem({TRzErrorKind::Validation, std::string(400, 'w').insert(100, " ").insert(200, " ").insert(300, " ")});
  dlg.show();
  const int one = dlg.List()->visualItemRect(dlg.List()->item(0)).height();
  const int many = dlg.List()->visualItemRect(dlg.List()->item(1)).height();
  EXPECT_EQ(one, 26);
  EXPECT_GT(many, one);
}

}  // namespace
}  // namespace qv
