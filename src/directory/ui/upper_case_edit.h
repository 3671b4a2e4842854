// An edit whose typing is upper-cased as it goes, the caret kept in place.
#pragma once

#include <QLineEdit>

namespace qv {

inline void UpperCaseAsTyped(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int at = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(at);
  });
}

}  // namespace qv
