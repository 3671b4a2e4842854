// The HTML colour combo offscreen: what counts as a colour text and what the
// background shows, picking a swatch with the mouse, the hide timer, and the
// palette placed above an edit near the bottom of the screen.
#include "terminology/ui/html_color_combo.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

QColor Background(const TebHtmlColorCombo& c) { return c.palette().color(QPalette::Base); }

// The arrow button at the edit's right end.
QToolButton* Arrow(TebHtmlColorCombo& c) { return c.findChild<QToolButton*>(); }

TEST(HtmlColorCombo, TextsAndBackgrounds) {
  struct Case {
    const char* text;
    bool valid;
    QColor background;
  } cases[] = {
      {"#FF8800", true, QColor(255, 136, 0)}, {"#ff88", true, Qt::white},  {"#", true, Qt::white},
      {"#FG0000", false, Qt::white},          {"FF8800", false, Qt::white}, {"", false, Qt::white},
      {"#00ff00", true, QColor(0, 255, 0)},
  };
  TebHtmlColorCombo combo;
  int changes = 0;
  combo.OnChange = [&] { ++changes; };
  // Texts the form that holds the combo shows (a stored colour): each
  // changes the background once.
  for (const Case& c : cases) {
    combo.setText("#123456");
    changes = 0;
    combo.setText(c.text);
    EXPECT_EQ(combo.ValidColour(), c.valid) << c.text;
    EXPECT_EQ(Background(combo), c.background) << c.text;
    EXPECT_EQ(changes, 1) << c.text;
  }
}

TEST(HtmlColorCombo, ASwatchClickedGivesItsColour) {
  EXPECT_EQ(TebColorPanel::SwatchColour(6, 1), QColor(0xFF, 0x70, 0x00));  // "$000070ff"
  EXPECT_EQ(TebColorPanel::SwatchColour(1, 2), QColor(0x66 + 17, 0x55 + 17, 0x44 + 17));
  TebHtmlColorCombo combo;
  combo.resize(120, 22);
  ASSERT_TRUE(test::ShowWindow(&combo));
  EXPECT_TRUE(test::Click(Arrow(combo)));
  ASSERT_TRUE(combo.Palette()->isVisible());
  EXPECT_EQ(combo.Palette()->size(), QSize(306, 210));
  EXPECT_TRUE(test::Click(combo.Panel(), TebColorPanel::SwatchRect(19, 10).center()));
  EXPECT_EQ(FromQString(combo.text()), "#FFFFFF");
  EXPECT_FALSE(combo.Palette()->isVisible());
  EXPECT_TRUE(test::Click(Arrow(combo)));
  EXPECT_TRUE(test::Click(combo.Panel(), TebColorPanel::SwatchRect(6, 1).center()));
  EXPECT_EQ(FromQString(combo.text()), "#FF7000");
  EXPECT_EQ(Background(combo), QColor(0xFF, 0x70, 0x00));
  // The button toggles.
  EXPECT_TRUE(test::Click(Arrow(combo)));
  EXPECT_EQ(combo.Panel()->Preview(), QColor(0xFF, 0x70, 0x00));
  EXPECT_TRUE(test::Click(Arrow(combo)));
  EXPECT_FALSE(combo.Palette()->isVisible());
}

TEST(HtmlColorCombo, ThePaletteHidesAfterTheMouseLeavesIt) {
  TebHtmlColorCombo combo;
  combo.show();
  combo.DropDown();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(combo.Panel(), &leave);
  EXPECT_TRUE(combo.HideTimer().isActive());
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(combo.Panel(), &enter);
  EXPECT_FALSE(combo.HideTimer().isActive());
  QApplication::sendEvent(combo.Panel(), &leave);
  QTRY_VERIFY_WITH_TIMEOUT(!combo.Palette()->isVisible(), 2000);
}

TEST(HtmlColorCombo, NearTheBottomThePaletteOpensAbove) {
  QWidget window;
  TebHtmlColorCombo* combo = new TebHtmlColorCombo(&window);
  combo->setGeometry(0, 0, 320, 22);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.setGeometry(100, screen.height() - 60, 320, 22);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  combo->DropDown();
  const QPoint origin = combo->mapToGlobal(QPoint(0, 0));
  EXPECT_LT(combo->Palette()->y(), origin.y());
  EXPECT_EQ(combo->Palette()->y(), origin.y() + combo->height() - 2 - 210 - combo->height() - 2);
  EXPECT_EQ(combo->Palette()->x(), origin.x() + 320 - 306 - 2);
}

}  // namespace
}  // namespace qv
