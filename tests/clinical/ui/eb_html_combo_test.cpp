// The HTML drop-down driven by keys, its button and link clicks in a shown
// window, as a user would.
#include "clinical/ui/eb_html_combo.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "qt_test_application.h"
#include "report/ui/html_view.h"
#include "terminology/ui/combo_window.h"
#include "clinical/ui/form_actions_test_support.h"
#include "user_actions.h"

namespace qv {
namespace {

using test::ButtonOf;

class HTMLCombo : public test::ComboWindowTest<TebHTMLCombo> {
 protected:
  void Fill(int n) {
    for (int i = 0; i < n; ++i)
      combo->AddItem("Body <b>" + std::to_string(i) + "</b>", "Name " + std::to_string(i), "Head");
  }
};

TEST_F(HTMLCombo, AnEmptyComboOpensNothingAndStaysClosed) {
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  EXPECT_FALSE(combo->DroppedDown());
  ASSERT_NE(combo->DropDownForm(), nullptr);
  EXPECT_FALSE(combo->DropDownForm()->isVisible());
  // The next Down tries again, and now there is something to show.
  Fill(1);
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(combo->DropDownForm()->isVisible());
  EXPECT_TRUE(combo->hasFocus()) << "the edit keeps the keyboard";
}

TEST_F(HTMLCombo, DownWalksTheEntriesAndWrapsEscapeCloses) {
  Fill(3);
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(combo->SelectedIndex(), -1) << "opening selected an entry";
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  EXPECT_EQ(combo->SelectedIndex(), 0);
  EXPECT_EQ(combo->text(), "Name 0");
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  EXPECT_EQ(combo->SelectedIndex(), 2);
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  EXPECT_EQ(combo->SelectedIndex(), 0) << "Down on the last entry";
  EXPECT_NE(combo->Viewer()->toHtml().indexOf("Body"), -1);
  ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(combo->DropDownForm()->isVisible());
  EXPECT_EQ(combo->text(), "Name 0");
}

TEST_F(HTMLCombo, TheButtonTogglesAndALinkChooses) {
  Fill(3);
  int clicks = 0;
  combo->OnButtonClick = [&](QObject* sender) {
    EXPECT_EQ(sender, combo);
    ++clicks;
  };
  ASSERT_TRUE(test::Click(ButtonOf(combo->DropDownButton())));
  EXPECT_TRUE(combo->DroppedDown());
  ASSERT_TRUE(test::Click(ButtonOf(combo->DropDownButton())));
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(clicks, 2);

  ASSERT_TRUE(test::Click(ButtonOf(combo->DropDownButton())));
  ASSERT_TRUE(test::ClickLink(combo->Viewer(), "2"));
  EXPECT_EQ(combo->SelectedIndex(), 2);
  EXPECT_EQ(combo->text(), "Name 2");
  EXPECT_FALSE(combo->DroppedDown());
  // A link the page does not draw, as a crafted entry could give.
  combo->DropDown();
  combo->LinkClicked("not a number");
  EXPECT_EQ(combo->SelectedIndex(), -1);
  EXPECT_EQ(combo->text(), "");
}

TEST_F(HTMLCombo, LeavingCloses) {
  Fill(2);
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  ASSERT_TRUE(combo->DroppedDown());
  ASSERT_TRUE(test::Click(other));
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(HTMLCombo, TheDropDownIsAtLeastAsWideAsTheComboAndBelowIt) {
  Fill(1);
  for (const auto& [wanted, shown] : std::vector<std::pair<int, int>>{{50, 150}, {650, 650}}) {
    combo->DropDownWidth = wanted;
    ASSERT_TRUE(test::PressKey(Qt::Key_Down));
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->DropDownForm()->width(), shown) << wanted;
    EXPECT_EQ(combo->DropDownForm()->height(), 250);
    EXPECT_EQ(combo->DropDownForm()->pos(), combo->mapToGlobal(QPoint(0, combo->height())));
    ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  }
}

TEST_F(HTMLCombo, ClearingEmptiesTheTextUnlessNothingWasSelected) {
  Fill(2);
  combo->Select(1);
  EXPECT_EQ(combo->text(), "Name 1");
  combo->ClearItems();
  EXPECT_EQ(combo->text(), "");
  EXPECT_EQ(combo->SelectedIndex(), -1);
  EXPECT_EQ(combo->List().Count(), 0);
  ASSERT_TRUE(test::Click(combo));
  ASSERT_TRUE(test::TypeText("typed"));
  combo->ClearItems();  // -1 already selected
  EXPECT_EQ(combo->text(), "typed");
}

}  // namespace
}  // namespace qv
