/*
 * Flattens the non-empty contents of a widget's input controls into one string, and asks about
 * changes before a dialog closes. TTypedWork stores such a string in Mark and compares it with a
 * fresh one in Changed, so a control's contribution has to stay the same as long as its content
 * does.
 */
#include "framework/ui/typed_work.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qv {
namespace {

// Walks up from the control and stops before the root, so the property on the root itself has no
// effect.
bool LeftOut(const QWidget* w, const QWidget& root) {
  for (; w && w != &root; w = w->parentWidget())
    if (w->property("qvNotWork").toBool()) return true;
  return false;
}

}  // namespace

std::string EnteredState(const QWidget& root) {
  // Only what holds something counts: a control made empty later (an
  // inner edit created on first use) changes nothing.
  QStringList parts;
  for (const QWidget* w : root.findChildren<QWidget*>()) {
    if (LeftOut(w, root)) continue;
    QString value;
    if (auto* line = qobject_cast<const QLineEdit*>(w)) {
      value = line->text();
    } else if (auto* text = qobject_cast<const QTextEdit*>(w)) {
      value = text->toPlainText();
    } else if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
      value = plain->toPlainText();
    } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
      value = combo->currentText();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
      if (button->isCheckable() && button->isChecked()) value = "checked";
    } else if (auto* list = qobject_cast<const QListWidget*>(w)) {
      // QListWidget is also a QAbstractItemView, so it must be tested before the general view
      // below, or its texts would be reduced to a row count.
      for (int i = 0; i < list->count(); ++i) value += list->item(i)->text() + "\n";
    } else if (auto* view = qobject_cast<const QAbstractItemView*>(w)) {
      // Other views count by their number of rows: three rows give "3", an empty model gives
      // nothing.
      if (view->model() && view->model()->rowCount() > 0) value = QString::number(view->model()->rowCount());
    }
    if (!value.isEmpty()) parts << w->objectName() + "=" + value;
  }
  // The separator is a control character because values can themselves contain line breaks.
  return parts.join('\x1f').toStdString();
}

bool AskBeforeDiscarding(QDialog& dialog, bool changed, const std::function<void()>& keep) {
  if (!changed) return true;
  const auto answer = QMessageBox::question(&dialog, dialog.windowTitle(), "Keep the changes you made?",
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                            QMessageBox::Cancel);
  if (answer == QMessageBox::No) return true;
  // False is returned even after keep has run: keep closes the dialog itself, or leaves it open if
  // storing failed.
  if (answer == QMessageBox::Yes && keep) keep();
  return false;
}

}  // namespace qv
