// Esc or the close box on a shown dialog, with the question it may ask
// answered by a click on the button given (NoButton: none is expected).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include "user_actions.h"

namespace qv::test {

// True when a question was asked. Esc goes to the widget that has the
// focus, as the keyboard sends it; the close box is the window system's
// request to close.
inline bool DismissAnswering(QDialog& dialog, bool closeBox, QMessageBox::StandardButton answer) {
  bool asked = false;
  if (answer != QMessageBox::NoButton) {
    RunWhenModal([&](QWidget* opened) {
      auto* box = qobject_cast<QMessageBox*>(opened);
      if (!box) return;
      asked = true;
      EXPECT_TRUE(Click(box->button(answer)));
    });
  } else {
    // A question nobody expects is noted and closed, not left to hang.
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = true;
        box->reject();
      }
    });
  }
  if (closeBox) {
    EXPECT_TRUE(CloseByWindowManager(&dialog));
  } else {
    if (!QApplication::focusWidget()) dialog.setFocus();
    EXPECT_TRUE(PressKey(Qt::Key_Escape));
  }
  Settle();
  return asked;
}

}  // namespace qv::test
