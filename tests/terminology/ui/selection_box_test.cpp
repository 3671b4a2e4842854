// The selection box, the selection edit and the combo base, driven through
// the keyboard and focus as a user would.
#include "terminology/ui/selection_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "combo_window.h"
#include "framework/framework.h"
#include "qt_test_application.h"
#include "status_lines.h"

namespace qv {
namespace {

// A box of numbered rows that counts its events.
class TNumberedBox {
 public:
  // Without an owner the box is held by owned_ and deleted by the destructor; with one, owned_
  // stays null and the helper deletes nothing. The three callbacks capture this, so the helper has
  // to outlive every event the box can still raise. A row's text is made from its index, so row 2
  // reads "row 2" and a wrong index shows up in the text.
  explicit TNumberedBox(QWidget* owner = nullptr) : box(new TebSelectionBox(owner)), owned_(owner ? nullptr : box) {
    box->OnFilterChanged = [this](QObject*) { filters.push_back(box->Filter()); };
    box->OnNeedDisplayText = [](QObject*, int index, int, std::string& text) { text = "row " + std::to_string(index); };
    box->OnItemSelected = [this](QObject*) { chosen.push_back(box->ChosenIndex); };
  }
  // A box without an owner goes with the helper, unless a test deleted it.
  ~TNumberedBox() { delete owned_.data(); }
  TebSelectionBox* box;
  std::vector<std::string> filters;
  std::vector<int> chosen;

 private:
  // A QPointer turns null when its object is destroyed, so a test may delete the box itself and
  // the destructor then deletes a null pointer instead of the same box twice.
  QPointer<TebSelectionBox> owned_;
};

class TStatusEdit : public TebSelectionEdit {
 public:
  using TebSelectionEdit::TebSelectionEdit;
  // The text carries the index it was asked for, so a status line tells which row the edit asked
  // about. Asked for -1 it would read "about row -1"; the tests expect an empty text instead when
  // no row is selected.
  void GetStatusText(int index, std::string& text) override { text = "about row " + std::to_string(index); }
};

using test::Empty;
using test::TypeInto;
void Key(QWidget* w, Qt::Key key) { test::KeyIn(w, key); }

TEST(SelectionBox, AFilterTextChangesOnlyWhenItDiffers) {
  TNumberedBox b;
  b.box->SetItemCount(5);
  b.box->SelectRow(3);
  // Row 3 is selected first so that the return to row 0 can be seen; a box still on row 0 would
  // pass without having moved.
  b.box->SetFilter("ABC");
  EXPECT_EQ(b.box->GetSelectedIndex(), 0) << "a new filter selects the first row";
  b.box->SelectRow(2);
  b.box->SetFilter("ABC");
  EXPECT_EQ(b.box->GetSelectedIndex(), 2) << "the same filter does nothing";
  // The comparison respects case: "abc" after "ABC" is a change, so it is recorded and takes the
  // selection from row 2 back to row 0. Three of the calls could have raised an event, and only
  // two did.
  b.box->SetFilter("abc");
  EXPECT_EQ(b.filters, (std::vector<std::string>{"ABC", "abc"}));
  EXPECT_EQ(b.box->GetSelectedText(), "row 0");
}

TEST(SelectionBox, RowCountsAndSelection) {
  TNumberedBox b;
  EXPECT_EQ(b.box->GetSelectedIndex(), -1);
  EXPECT_EQ(b.box->GetSelectedText(), "");
  // Going from no rows to some selects row 0 without choosing it; a selection and a choice are
  // separate states, and only a choice raises OnItemSelected.
  b.box->SetItemCount(3);
  EXPECT_EQ(b.box->GetSelectedIndex(), 0);
  b.box->SetItemCount(0);
  EXPECT_EQ(b.box->GetSelectedIndex(), -1);
  b.box->SetItemCount(4);
  EXPECT_EQ(b.box->GetSelectedIndex(), 0) << "a later count selects the first row";
  // With four rows the valid indexes are 0 to 3, so -1 and 4 are the nearest ones outside at
  // either end. Both drop the selection; neither is clamped to row 0 or row 3.
  for (int outside : {-1, 4}) {
    b.box->SelectRow(outside);
    EXPECT_EQ(b.box->GetSelectedIndex(), -1) << outside;
  }
  // The loop above left the selection at -1, which is what this call needs to show that no event
  // is raised.
  b.box->ChooseSelected();
  EXPECT_TRUE(b.chosen.empty()) << "nothing chosen without a selection";
  b.box->SelectRow(2);
  b.box->ChooseSelected();
  EXPECT_EQ(b.chosen, std::vector<int>{2});
  EXPECT_EQ(b.box->ChosenIndex, 2);
}

TEST(SelectionBox, KeysInTheListBuildTheFilter) {
  TNumberedBox b;
  b.box->SetItemCount(6);
  b.box->resize(200, 120);
  b.box->show();
  // The keys go to the tree inside the box, since that is the widget that holds the focus in use;
  // the box has to turn them into filter text before the tree treats them as its own.
  QTreeView* tree = b.box->VST();
  // Backspace differs from SetFilter here: setting an equal text is silent, while erasing from an
  // empty filter still raises one event with "".
  Key(tree, Qt::Key_Backspace);
  EXPECT_EQ(b.filters, std::vector<std::string>{""}) << "an empty filter still changes";
  TypeInto(tree, "Ab 1-");
  TypeInto(tree, "!.");
  EXPECT_EQ(b.box->Filter(), "Ab 1-") << "only blanks, hyphens, digits and letters";
  Key(tree, Qt::Key_Backspace);
  EXPECT_EQ(b.box->Filter(), "Ab 1");
  Key(tree, Qt::Key_Down);
  EXPECT_EQ(b.box->GetSelectedIndex(), 1) << "arrows move the list";
  // Return chooses the row that Down reached, index 1, and with ClearFilterOnSelect at its initial
  // setting the filter "Ab 1" is emptied.
  Key(tree, Qt::Key_Return);
  EXPECT_EQ(b.chosen, std::vector<int>{1});
  EXPECT_EQ(b.box->Filter(), "") << "choosing empties the filter";
  TypeInto(tree, "x");
  Key(tree, Qt::Key_Escape);
  EXPECT_EQ(b.box->Filter(), "");
  b.box->ClearFilterOnSelect = false;
  TypeInto(tree, "y");
  // Taking the rows away puts the selection at -1. Enter then resets ChosenIndex from 1 to -1 but
  // raises no OnItemSelected, so the list of choices keeps its single entry.
  b.box->SetItemCount(0);
  Key(tree, Qt::Key_Enter);
  EXPECT_EQ(b.box->ChosenIndex, -1) << "Enter without a row forgets the last choice";
  EXPECT_EQ(b.chosen.size(), 1u);
  EXPECT_EQ(b.box->Filter(), "y");
}

TEST(SelectionBox, LinkedEditsFollowTheFilterUntilEitherGoes) {
  TNumberedBox b;
  auto edit = std::make_unique<TebSelectionEdit>();
  b.box->SetFilter("abc");
  edit->SetSelectionBox(b.box);
  EXPECT_EQ(edit->Text(), "abc") << "linking shows the box's filter";
  // SetSelectionBox has already linked the pair; linking again from the box's side must not enter
  // the edit twice, or each filter change would be written to it twice.
  b.box->LinkEdit(edit.get(), false);
  EXPECT_EQ(b.box->LinkedEdits().size(), 1u) << "linked once";
  // The edit already shows "abc", so one typed letter makes "abcd" and goes back to the box as its
  // filter.
  TypeInto(edit.get(), "d");
  EXPECT_EQ(b.box->Filter(), "abcd");
  // The box writes "xy" into the edit, whose own text change could run back into the box. The last
  // recorded filter shows that this round trip ends with "xy".
  b.box->SetFilter("xy");
  EXPECT_EQ(edit->Text(), "xy");
  EXPECT_EQ(b.filters.back(), "xy") << "writing the edit's text did not refilter";
  edit.reset();
  EXPECT_TRUE(b.box->LinkedEdits().empty());
  b.box->SetFilter("z");  // reaches no destroyed edit

  auto other = std::make_unique<TebSelectionEdit>();
  // Now the other order of destruction: the box goes first and the edit has to forget it. Typing
  // afterwards would otherwise reach a deleted box.
  auto* box = new TebSelectionBox;
  other->SetSelectionBox(box);
  delete box;
  EXPECT_EQ(other->SelectionBox(), nullptr);
  TypeInto(other.get(), "q");
  EXPECT_EQ(other->Text(), "q");
  delete b.box;
}

TEST(SelectionEdit, MovesTheLinkedBoxAndChoosesWithEnter) {
  TNumberedBox b;
  TStatusEdit edit;
  edit.SetSelectionBox(b.box);
  b.box->SetItemCount(30);
  TStatusLines status;
  // From row 0 one Page Down lands on row 11, so a page is 11 rows here. The next goes to 22, and
  // a third would reach 33 but is held at 29, the last of 30 rows.
  Key(&edit, Qt::Key_PageDown);
  EXPECT_EQ(b.box->GetSelectedIndex(), 11);
  EXPECT_EQ(status.lines.back(), "26:about row 11");
  Key(&edit, Qt::Key_PageDown);
  Key(&edit, Qt::Key_PageDown);
  EXPECT_EQ(b.box->GetSelectedIndex(), 29) << "stops at the last row";
  Key(&edit, Qt::Key_PageDown);
  EXPECT_EQ(b.box->GetSelectedIndex(), 29);
  Key(&edit, Qt::Key_Down);
  EXPECT_EQ(b.box->GetSelectedIndex(), 29);
  Key(&edit, Qt::Key_Up);
  EXPECT_EQ(b.box->GetSelectedIndex(), 28);
  // From row 28 the three pages give 17, 6 and then -5, which is held at row 0 instead of dropping
  // the selection.
  Key(&edit, Qt::Key_PageUp);
  Key(&edit, Qt::Key_PageUp);
  Key(&edit, Qt::Key_PageUp);
  EXPECT_EQ(b.box->GetSelectedIndex(), 0);
  // The spy is set before the first Return, so its zero covers both presses: the one that chooses
  // row 0 and the one without a row. A form listening to returnPressed hears neither.
  QSignalSpy returns(&edit, &QLineEdit::returnPressed);
  Key(&edit, Qt::Key_Return);
  EXPECT_EQ(b.chosen, std::vector<int>{0});
  b.box->SetItemCount(0);
  Key(&edit, Qt::Key_Return);
  EXPECT_EQ(b.chosen.size(), 1u) << "Enter with no selection does nothing";
  EXPECT_EQ(returns.count(), 0) << "and never reaches the edit";
  EXPECT_EQ(status.lines.back(), "26:");
  TypeInto(&edit, "k");
  EXPECT_EQ(status.lines.back(), "26:") << "typing clears the status line";

  // An edit with no box has nothing to move or choose from; Return must be harmless and typing
  // must work as in a plain line edit.
  TebSelectionEdit alone;
  Key(&alone, Qt::Key_Return);
  TypeInto(&alone, "free");
  EXPECT_EQ(alone.Text(), "free");
}

// A combo over numbered rows: as many rows as the filter has characters.
class TCountingCombo : public TebSelectionComboBase {
 public:
  // The filter's length sets the row count: "ab" gives two rows and an empty text none. More than
  // five characters also set a widest text of 40 letters. DropDown comes last because it needs the
  // new count: called with no rows, it must leave the list closed.
  explicit TCountingCombo(QWidget* owner) : TebSelectionComboBase(owner) {
    SetOnFilterChanged([this](QObject*) {
      SetItemCount(static_cast<int>(Filter().size()));
      SetWidestText(Filter().size() > 5 ? std::string(40, 'W') : std::string());
      DropDown();
    });
    SetOnNeedDisplayText([](QObject*, int index, int, std::string& text) { text = "row " + std::to_string(index); });
    SetOnItemSelected([this](QObject*) { SelectValue(GetSelectedText()); });
  }
  int clears = 0;
  // Counts the call and then lets the base class do the clearing, so tests can tell how often the
  // combo was cleared as well as see the emptied text.
  void ClearValue() override {
    ++clears;
    TebSelectionComboBase::ClearValue();
  }
};

using SelectionCombo = test::ComboWindowTest<TCountingCombo>;

TEST_F(SelectionCombo, DropsDownBelowItselfWhileItHasRows) {
  EXPECT_EQ(combo->DropDownForm(), nullptr) << "no drop-down before the first";
  EXPECT_TRUE(combo->Box()->LinkedEdits().empty()) << "its own box is not linked";
  TypeInto(combo, "ab");
  ASSERT_NE(combo->DropDownForm(), nullptr);
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(combo->DropDownForm()->isVisible());
  EXPECT_EQ(combo->ItemCount(), 2);
  EXPECT_EQ(combo->DropDownForm()->height(), 200);
  EXPECT_GE(combo->DropDownForm()->width(), 150);
  // The point (0, height) is the combo's lower left corner in its own coordinates, so the list
  // hangs directly below it, aligned on the left.
  EXPECT_EQ(combo->DropDownForm()->pos(), combo->mapToGlobal(QPoint(0, combo->height())));
  EXPECT_TRUE(combo->hasFocus()) << "the focus stays with the combo";
  Key(combo, Qt::Key_Escape);
  EXPECT_FALSE(combo->DroppedDown());
  // One key does two things: it reopens the list and moves from row 0 to row 1, the last of the
  // two rows that "ab" gave.
  Key(combo, Qt::Key_Down);
  EXPECT_TRUE(combo->DroppedDown()) << "Down drops it down again";
  EXPECT_EQ(combo->Box()->GetSelectedIndex(), 1) << "and moves the selection";
  Empty(combo);
  EXPECT_FALSE(combo->DroppedDown()) << "an emptied text closes it";
  EXPECT_FALSE(combo->DropDownForm()->isVisible());

  // Replaces the counting callback by one that reports no rows for a text that is not empty, so
  // the closed list comes from the missing rows and not from an empty filter.
  combo->SetOnFilterChanged([this](QObject*) { combo->SetItemCount(0); });
  TypeInto(combo, "x");
  EXPECT_FALSE(combo->DroppedDown()) << "a text without rows keeps the drop-down hidden";
  EXPECT_FALSE(combo->DropDownForm()->isVisible());
}

TEST_F(SelectionCombo, TypedTextNeverChosenIsClearedOnLeaving) {
  TypeInto(combo, "abc");
  Leave();
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(combo->clears, 1);
  EXPECT_FALSE(combo->DroppedDown());

  EXPECT_TRUE(test::Click(combo));
  TypeInto(combo, "abc");
  // "abc" gives three rows with the first selected, so Return replaces the typed text by "row 0"
  // and marks the value as chosen.
  Key(combo, Qt::Key_Return);
  EXPECT_EQ(combo->Text(), "row 0");
  EXPECT_TRUE(combo->ValueChosen);
  EXPECT_FALSE(combo->DroppedDown()) << "choosing closes up";
  Leave();
  EXPECT_EQ(combo->Text(), "row 0") << "a chosen value stays";
  EXPECT_TRUE(test::Click(combo));
  ASSERT_TRUE(combo->hasFocus()) << QApplication::activeWindow();
  Empty(combo);
  Leave();
  EXPECT_EQ(combo->clears, 2) << "an emptied text is cleared even after a choice";
}

TEST_F(SelectionCombo, APopupOrAnotherWindowIsNotLeavingTheCombo) {
  TypeInto(combo, "abc");
  // A menu opened over the combo takes the focus for a moment.
  QMenu menu(&window);
  menu.addAction("Paste");
  menu.popup(combo->mapToGlobal(QPoint(0, combo->height())));
  // The focus changes caused by the menu arrive as events; they have to be processed both after
  // opening and after closing, or the checks would run before the combo had seen them.
  QApplication::processEvents();
  menu.close();
  QApplication::processEvents();
  EXPECT_EQ(combo->Text(), "abc") << "a popup menu cleared the typing";
  EXPECT_EQ(combo->clears, 0);
  // Another window of the program, then back.
  QWidget elsewhere;
  elsewhere.resize(100, 100);
  elsewhere.show();
  elsewhere.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  elsewhere.close();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(combo->Text(), "abc") << "switching windows cleared the typing";
  EXPECT_EQ(combo->clears, 0);
  // The counterpart to the two cases above: the same unchosen "abc" is cleared once the focus
  // really moves within the form, so the earlier zeros do not come from a combo that never clears.
  Leave();
  EXPECT_EQ(combo->clears, 1) << "leaving for a control of the form still clears it";
}

TEST_F(SelectionCombo, TheWidestTextWidensTheDropDown) {
  TypeInto(combo, "a");
  const int narrow = combo->DropDownForm()->width();
  EXPECT_EQ(narrow, 150);
  // Nine more letters make ten, past the limit of five in TCountingCombo, so the 40-letter widest
  // text takes effect.
  TypeInto(combo, "bcdefghij");
  EXPECT_GT(combo->DropDownForm()->width(), 150);
  // Setting an empty widest text resizes the list that already exists, back to 150, without a new
  // filter or another drop-down.
  combo->SetWidestText("");
  EXPECT_EQ(combo->DropDownForm()->width(), 150);
}

}  // namespace
}  // namespace qv
