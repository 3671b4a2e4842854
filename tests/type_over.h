// Typing over what a field holds, as a user does on a shown window: a click
// into the field, Ctrl+A, then the new text (Delete for none).
#pragma once

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

#include "user_actions.h"

namespace qv::test {

inline ::testing::AssertionResult TypeOver(QWidget* field, const QString& text) {
  if (!field) return ::testing::AssertionFailure() << "no field to type into";
  // An editable combo box is typed into through its edit.
  if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) field = combo->lineEdit();
  if (!field->window()->isVisible())
    if (auto r = ShowWindow(field->window()); !r) return r;
  if (auto r = Click(field); !r) return r;
  if (auto r = PressKey(Qt::Key_A, Qt::ControlModifier); !r) return r;
  return text.isEmpty() ? PressKey(Qt::Key_Delete) : TypeText(text);
}

// Pastes the text over what the field holds: a paste brings any text, where
// a field's keys may let only some through.
inline ::testing::AssertionResult PasteOver(QWidget* field, const QString& text) {
  QApplication::clipboard()->setText(text);
  if (auto r = TypeOver(field, ""); !r) return r;
  return PressKey(Qt::Key_V, Qt::ControlModifier);
}

// The message box that opens next is read into `text` and closed with Enter;
// the window it came from gets the focus back, as a window manager gives it.
inline void AnswerMessage(QString* text) {
  QPointer<QWidget> back = QApplication::activeWindow();
  RunWhenModal([text, back](QWidget* box) {
    if (auto* m = qobject_cast<QMessageBox*>(box)) *text = m->text();
    EXPECT_TRUE(PressKey(Qt::Key_Return));
    if (back && back->isVisible() && !box->isVisible()) {
      back->activateWindow();
      QApplication::setActiveWindow(back);
    }
  });
}

// The entry of the menu that opens next is chosen with the arrow keys and
// Enter; a dialog the entry opens is answered by `dialog`.
inline void ChooseInMenu(const QString& entry, std::function<void(QWidget*)> dialog = nullptr) {
  RunWhenModal([entry, dialog](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_TRUE(menu) << Describe(popup) << " is no menu";
    QStringList shown;
    for (QAction* a : menu->actions()) {
      if (!a->isVisible()) continue;
      shown << a->text();
      if (QString(a->text()).remove('&') == QString(entry).remove('&')) {
        for (int i = 0; i < menu->actions().size() && menu->activeAction() != a; ++i)
          EXPECT_TRUE(PressKey(Qt::Key_Down));
        EXPECT_EQ(menu->activeAction(), a) << "the arrow keys do not reach '" << Utf8(entry) << "'";
        if (dialog) RunWhenModal(dialog);
        EXPECT_TRUE(PressKey(Qt::Key_Return));
        return;
      }
    }
    ADD_FAILURE() << "the menu has no entry '" << Utf8(entry) << "'; it shows: " << Utf8(shown.join(", "));
    menu->close();
  });
}

}  // namespace qv::test
