// A shown, active window holding the combo under test (made with the
// window as its owner) and an edit to leave it for.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "user_actions.h"

namespace qv::test {

template <class Combo>
class ComboWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(400, 200);
    combo = new Combo(&window);
    combo->setGeometry(10, 10, 150, 21);
    other = new QLineEdit(&window);
    other->setGeometry(10, 60, 150, 21);
    ASSERT_TRUE(ShowWindow(&window));
    ASSERT_TRUE(Click(combo));
  }
  // The user clicks into the other edit.
  void Leave() { EXPECT_TRUE(Click(other)); }
  QWidget window;
  Combo* combo = nullptr;
  QLineEdit* other = nullptr;
};

// The control takes the focus as the user gives it, by Tab (its window is
// shown and active first); what is typed then goes where the keyboard
// sends it.
inline void GiveFocus(QWidget* w) {
  if (!w->window()->isVisible() || (QApplication::activeWindow() != w->window() && !QApplication::activePopupWidget())) {
    EXPECT_TRUE(ShowWindow(w->window()));
  }
  // A control alone in its window takes the focus by a click into it.
  if (!HasFocus(w)) {
    EXPECT_TRUE(w->isWindow() ? Click(w) : FocusByTab(w));
  }
}
inline void TypeInto(QWidget* w, const QString& text) {
  GiveFocus(w);
  EXPECT_TRUE(TypeText(text));
}
inline void KeyIn(QWidget* w, Qt::Key key) {
  GiveFocus(w);
  EXPECT_TRUE(PressKey(key));
}
// Empties the edit as the user does: all of it selected, then Backspace.
inline void Empty(QWidget* w) {
  GiveFocus(w);
  EXPECT_TRUE(PressKey(Qt::Key_A, Qt::ControlModifier));
  EXPECT_TRUE(PressKey(Qt::Key_Backspace));
}

}  // namespace qv::test
