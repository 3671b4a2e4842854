// Esc or the close box on a shown dialog, with the question it may ask
// answered by the button given.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace qv::test {

// True when a question was asked.
inline bool DismissAnswering(QDialog& dialog, bool closeBox, QMessageBox::StandardButton answer) {
  bool asked = false;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked = true;
      box->button(answer)->click();
    }
  });
  if (closeBox)
    dialog.close();
  else
    QTest::keyClick(&dialog, Qt::Key_Escape);
  QApplication::processEvents();
  return asked;
}

}  // namespace qv::test
