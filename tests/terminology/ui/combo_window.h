// A shown, active window holding the combo under test (made with the
// window as its owner) and an edit to leave it for.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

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
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    combo->setFocus();
  }
  void Leave() {
    other->setFocus();
    QApplication::processEvents();
  }
  QWidget window;
  Combo* combo = nullptr;
  QLineEdit* other = nullptr;
};

}  // namespace qv::test
