// The HTML drop-down driven by keys, its button and link clicks in a shown
// window, as a user would.
#include "clinical/ui/eb_html_combo.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTextBlock>
#include <QTextCursor>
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
  // Gives entry n the body text "Body n", the name "Name n", which appears in the edit once
  // chosen, and the same header "Head" for all.
  void Fill(int n) {
    for (int i = 0; i < n; ++i)
      combo->AddItem("Body <b>" + std::to_string(i) + "</b>", "Name " + std::to_string(i), "Head");
  }
};

TEST_F(HTMLCombo, AnEmptyComboOpensNothingAndStaysClosed) {
  // Down on an empty list creates the drop-down form but neither shows it nor counts as dropped
  // down.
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
  // The first Down only opens the list. The next one selects entry 0, two more reach entry 2, and
  // one after that wraps round to 0.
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
  // Escape closes the list but does not undo the choice.
  EXPECT_EQ(combo->text(), "Name 0");
}

TEST_F(HTMLCombo, TheButtonTogglesAndALinkChooses) {
  Fill(3);
  int clicks = 0;
  // Fires for each click on the button, whether it opens or closes the list, hence 2 after one of
  // each. The sender is the combo and not the button.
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
  // The link's target is the entry's index as text, so "2" chooses the third entry and closes the
  // list.
  ASSERT_TRUE(test::ClickLink(combo->Viewer(), "2"));
  EXPECT_EQ(combo->SelectedIndex(), 2);
  EXPECT_EQ(combo->text(), "Name 2");
  EXPECT_FALSE(combo->DroppedDown());
  // A link the page does not draw, as a crafted entry could give.
  combo->DropDown();
  // A target that is not a number clears the choice: entry 2 was selected, and now the index is -1
  // and the text is empty.
  combo->LinkClicked("not a number");
  EXPECT_EQ(combo->SelectedIndex(), -1);
  EXPECT_EQ(combo->text(), "");
}

// An entry is chosen by a click on its header or its body; the chosen one
// shows in the selected colour over both lines, in white.
TEST_F(HTMLCombo, AClickAnywhereOnAnEntryChoosesIt) {
  Fill(3);
  // Header and body of entry n are the blocks 2n and 2n + 1; a point of
  // one, in the middle of its text.
  auto pointOf = [&](int block) {
    // Must run while the list is open, since it measures the page as laid out. The point lies two
    // characters before the end of the block, in the viewport's coordinates, which the click below
    // uses too.
    QTextCursor c(combo->Viewer()->document()->findBlockByNumber(block));
    c.movePosition(QTextCursor::EndOfBlock);
    const int end = c.position();
    c.setPosition(end - 2);
    return combo->Viewer()->cursorRect(c).center();
  };
  const struct {
    int block, chosen;
  } cases[] = {{4, 2}, {3, 1}, {0, 0}};
  // Block 4 is the header of entry 2, block 3 the body of entry 1 and block 0 the header of entry
  // 0. The last case leaves entry 0 chosen, which the colour checks below rely on: blocks 0 and 1
  // are coloured and block 2 is not.
  for (const auto& c : cases) {
    ASSERT_TRUE(test::Click(ButtonOf(combo->DropDownButton())));
    ASSERT_TRUE(combo->DroppedDown());
    ASSERT_TRUE(test::Click(combo->Viewer()->viewport(), pointOf(c.block))) << c.block;
    EXPECT_EQ(combo->SelectedIndex(), c.chosen) << "block " << c.block;
    EXPECT_FALSE(combo->DroppedDown());
  }
  const QColor chosen = combo->Viewer()->document()->findBlockByNumber(0).blockFormat().background().color();
  EXPECT_EQ(chosen, QColor("navy"));
  EXPECT_EQ(combo->Viewer()->document()->findBlockByNumber(1).blockFormat().background().color(), chosen)
      << "the body shows the choice as the header does";
  EXPECT_NE(combo->Viewer()->document()->findBlockByNumber(2).blockFormat().background().color(), chosen);
  QTextCursor body(combo->Viewer()->document()->findBlockByNumber(1));
  // A cursor reports the format of the character before it, so it has to step past the first
  // character to read the body's colour.
  body.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(body.charFormat().foreground().color(), QColor(Qt::white));
}

TEST_F(HTMLCombo, LeavingCloses) {
  Fill(2);
  ASSERT_TRUE(test::PressKey(Qt::Key_Down));
  ASSERT_TRUE(combo->DroppedDown());
  // Clicking the other widget moves the focus away from the combo, and that closes the list.
  ASSERT_TRUE(test::Click(other));
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(HTMLCombo, TheDropDownIsAtLeastAsWideAsTheComboAndBelowIt) {
  Fill(1);
  // DropDownWidth is a wish with the combo's own width as its lower limit: 50 is raised to 150,
  // while 650 is used as given. The height does not depend on it.
  for (const auto& [wanted, shown] : std::vector<std::pair<int, int>>{{50, 150}, {650, 650}}) {
    combo->DropDownWidth = wanted;
    ASSERT_TRUE(test::PressKey(Qt::Key_Down));
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->DropDownForm()->width(), shown) << wanted;
    EXPECT_EQ(combo->DropDownForm()->height(), 250);
    EXPECT_EQ(combo->DropDownForm()->pos(), combo->mapToGlobal(QPoint(0, combo->height())));
    // Closes the list so that the next round opens it anew with the new width.
    ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  }
}

TEST_F(HTMLCombo, ClearingEmptiesTheTextUnlessNothingWasSelected) {
  Fill(2);
  combo->Select(1);
  EXPECT_EQ(combo->text(), "Name 1");
  // The selection goes from 1 to -1, and that change is what empties the text.
  combo->ClearItems();
  EXPECT_EQ(combo->text(), "");
  EXPECT_EQ(combo->SelectedIndex(), -1);
  EXPECT_EQ(combo->List().Count(), 0);
  ASSERT_TRUE(test::Click(combo));
  ASSERT_TRUE(test::TypeText("typed"));
  // The selection does not change this time, so text the user typed survives the clearing.
  combo->ClearItems();  // -1 already selected
  EXPECT_EQ(combo->text(), "typed");
}

}  // namespace
}  // namespace qv
