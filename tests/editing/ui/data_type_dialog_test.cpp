// What the value dialogs do with typed work when the user leaves them by
// Esc, the close box or Cancel, on the shown dialogs.
#include "editing/ui/data_type_dialog.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "../../qt_test_application.h"
#include "editing/ui/cx_editor.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/hd_editor.h"
#include "editing/ui/xad_editor.h"
#include "editing/ui/xcn_editor.h"
#include "editing/ui/xpn_editor.h"
#include "editing/ui/xtn_editor.h"
#include "hl7/hl7_values.h"
#include "type_over.h"

namespace qv {
namespace {

QPushButton* Button(QWidget* in, const char* text) { return test::FindByText<QPushButton>(in, text); }

// The question the next Esc or close box asks, answered with `answer`.
// The dialog gets the focus back after, as a window manager gives it.
void Answer(const char* answer, QString* asked) {
  QPointer<QWidget> back = QApplication::activeWindow();
  test::RunWhenModal([answer, asked, back](QWidget* box) {
    *asked = qobject_cast<QMessageBox*>(box) ? qobject_cast<QMessageBox*>(box)->text() : QString("no question");
    ASSERT_TRUE(test::Click(Button(box, answer)));
    if (back && back->isVisible()) {
      back->activateWindow();
      QApplication::setActiveWindow(back);
    }
  });
}

// Any question a dialog asks while none is expected, closed and counted,
// so that the test cannot hang on it.
class TUnexpectedQuestions {
 public:
  TUnexpectedQuestions() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++count;
        box->reject();
      }
    });
    timer_.start(20);
  }
  int count = 0;

 private:
  QTimer timer_;
};

struct TDialogCase {
  const char* title;
  std::function<bool()> open;                 // true: ended with OK
  std::function<QWidget*(QWidget*)> field;    // where the user types
};

const std::vector<TDialogCase>& Dialogs() {
  static const std::vector<TDialogCase> cases = {
      {"Identifier",
       [] {
         Ref<IHL7CX> cx;
         return TfrmAddCX::AddCX(cxMedicare, cx, false);
       },
       [](QWidget* d) -> QWidget* { return dynamic_cast<TfrmAddCX*>(d)->IdentifierEdit(); }},
      {"New Doctor", [] { return TfrmXCN::EditXCN(MakeRef<TDefaultXCN>()); },
       [](QWidget* d) -> QWidget* { return dynamic_cast<TfrmXCN*>(d)->Frame()->SurnameEdit(); }},
      {"Edit Coding Scheme Manually",
       [] {
         TfrmXCNAdvanced form;
         return form.exec() == QDialog::Accepted;
       },
       [](QWidget* d) -> QWidget* { return dynamic_cast<TfrmXCNAdvanced*>(d)->SourceTableEdit(); }},
      {"Edit Name", [] { return TFrmXPNEdit::EditXPN(MakeRef<TDefaultXPN>(), true); },
       [](QWidget* d) -> QWidget* { return dynamic_cast<TFrmXPNEdit*>(d)->Frame()->SurnameEdit(); }},
      {"Edit Address", [] { return TfrmXADEdit::EditXAD(MakeRef<TDefaultXAD>()); },
       [](QWidget* d) -> QWidget* { return dynamic_cast<TfrmXADEdit*>(d)->Frame()->StreetEdit(); }},
      {"Telephone Number", [] { return TFrmXTNEdit::EditXTN(nullptr, MakeRef<TDefaultXTN>(), false); },
       [](QWidget* d) -> QWidget* { return dynamic_cast<TFrmXTNEdit*>(d)->Frame()->PhoneCommentEdit(); }},
      {"Edit Identifier", [] { return EditHD(MakeRef<TDefaultHD>(), true, true); },
       [](QWidget* d) -> QWidget* { return dynamic_cast<TfrmHDEdit*>(d)->Frame()->NameSpaceEdit(); }},
  };
  return cases;
}

// Esc after typing asks; Cancel in the question keeps the dialog and what
// was typed, No lets it go without it. Nothing typed: Esc asks nothing.
TEST(DataTypeDialogs, EscAsksBeforeItDropsTypedWork) {
  for (const TDialogCase& c : Dialogs()) {
    SCOPED_TRACE(c.title);
    QString asked, kept;
    bool stayed = false;
    test::RunWhenModal([&](QWidget* d) {
      EXPECT_EQ(d->windowTitle().toStdString(), c.title);
      ASSERT_TRUE(test::TypeOver(c.field(d), "ABC"));
      Answer("Cancel", &asked);
      ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
      stayed = d->isVisible();
      kept = qobject_cast<QLineEdit*>(c.field(d))->text();
      QString again;
      Answer("No", &again);
      ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
    });
    EXPECT_FALSE(c.open());
    EXPECT_EQ(asked.toStdString(), "Keep the changes you made?");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept.toUpper().toStdString(), "ABC") << "what was typed stays (tidied as the field tidies it)";

    TUnexpectedQuestions questions;
    test::RunWhenModal([](QWidget*) { ASSERT_TRUE(test::PressKey(Qt::Key_Escape)); });
    EXPECT_FALSE(c.open());
    EXPECT_EQ(questions.count, 0) << "nothing typed, nothing asked";
  }
}

// The close box asks as Esc does, and Yes is OK; Cancel is the user's own
// choice to drop the work and asks nothing.
TEST(DataTypeDialogs, TheCloseBoxAsksAndCancelDoesNot) {
  Ref<IHL7CX> cx;
  QString asked;
  test::RunWhenModal([&](QWidget* d) {
    ASSERT_TRUE(test::TypeOver(dynamic_cast<TfrmAddCX*>(d)->IdentifierEdit(), "2123456701"));
    Answer("Yes", &asked);
    EXPECT_TRUE(test::CloseByWindowManager(d));
  });
  ASSERT_TRUE(TfrmAddCX::AddCX(cxMedicare, cx, false)) << "Yes keeps the work: OK";
  EXPECT_EQ(asked.toStdString(), "Keep the changes you made?");
  EXPECT_EQ(cx->GetIDNumber(), "2123456701");

  for (const TDialogCase& c : Dialogs()) {
    SCOPED_TRACE(c.title);
    TUnexpectedQuestions questions;
    test::RunWhenModal([&](QWidget* d) {
      ASSERT_TRUE(test::TypeOver(c.field(d), "ABC"));
      ASSERT_TRUE(test::Click(Button(d, "Cancel")));
    });
    EXPECT_FALSE(c.open());
    EXPECT_EQ(questions.count, 0);
  }
}

}  // namespace
}  // namespace qv
