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

namespace qv {
namespace {

// Runs what once the next modal window is up, then closes whatever is left.
void WhenModal(std::function<void(QWidget*)> what) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, what] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    timer->stop();
    timer->deleteLater();
    what(modal);
  });
  timer->start();
}

struct TSeen {
  bool proceed = false, cancel = false, ok = false;
  QString caption;
};

// Shows the handler's dialog, notes which buttons it offers, clicks one.
bool CheckAndClick(TRzErrorHandler& handler, const char* button, TSeen* seen = nullptr) {
  WhenModal([button, seen](QWidget* w) {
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
    if (QString(button) == "close") form->reject();
    else if (QString(button) == "escape") QTest::keyClick(form, Qt::Key_Escape);
    else if (QString(button) == "Proceed") form->ProceedButton()->click();
    else if (QString(button) == "Cancel") form->CancelButton()->click();
    else form->OkButton()->click();
  });
  return handler.CheckErrors();
}

TEST(ErrorHandler, WarningsOnlyOfferProceedAndCancel) {
  const std::pair<const char*, bool> cases[] = {{"Proceed", true}, {"Cancel", false}, {"close", false}};
  for (const auto& [button, want] : cases) {
    TRzErrorHandler h;
    h.AddError("Namespace ID is usually assigned a value", TRzErrorKind::Warning);
    TSeen seen;
    EXPECT_EQ(CheckAndClick(h, button, &seen), want) << button;
    EXPECT_TRUE(seen.proceed && seen.cancel && !seen.ok) << button;
    EXPECT_EQ(seen.caption, "Validation Error");
  }
  // Kind 0 is neither warning nor error.
  TRzErrorHandler normal;
  normal.AddError("note", TRzErrorKind::Normal);
  TSeen seen;
  EXPECT_TRUE(CheckAndClick(normal, "Proceed", &seen));
  EXPECT_TRUE(seen.proceed && !seen.ok);
}

TEST(ErrorHandler, AnyErrorOffersOkOnly) {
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
  EXPECT_TRUE(h.CheckErrors());
  QString shown;
  WhenModal([&shown](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    shown = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(h.ShowErrors(), mrCancel);
  EXPECT_EQ(shown, "No errors to display.");
  h.Active = false;
  h.AddError("ignored", TRzErrorKind::Validation);
  EXPECT_EQ(h.ErrorCount(), 0);
  EXPECT_TRUE(h.CheckErrors());
  EXPECT_EQ(GetPropValue(h, "OKCaption"), TPropValue(std::string("OK")));
  EXPECT_TRUE(std::unique_ptr<TObject>(CreateObjectByClassName("TRzErrorHandler")));
}

TEST(ErrorHandler, ItemHeightFollowsTheWrappedMessage) {
  EXPECT_EQ(ErrorItemHeight(13), 26);
  EXPECT_EQ(ErrorItemHeight(39), 45);
  TFrmErrorDlg dlg;
  dlg.AddItem({TRzErrorKind::Warning, "short"});
  dlg.AddItem({TRzErrorKind::Validation, std::string(400, 'w').insert(100, " ").insert(200, " ").insert(300, " ")});
  dlg.show();
  const int one = dlg.List()->visualItemRect(dlg.List()->item(0)).height();
  const int many = dlg.List()->visualItemRect(dlg.List()->item(1)).height();
  EXPECT_EQ(one, 26);
  EXPECT_GT(many, one);
}

}  // namespace
}  // namespace qv
