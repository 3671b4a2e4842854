// The IDE window as a user sees it: menus, shortcuts, pages, placement and
// the About window.
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "gello/ide/gello_splash.h"
#include "gello/ide/ide_test_support.h"

namespace qv::test {
namespace {

// Flattens a menu into its entry texts in menu order, with "-" for a separator, so that one vector
// comparison checks wording, order and grouping.
std::vector<std::string> MenuTexts(QMenu* menu) {
  std::vector<std::string> out;
  for (QAction* a : menu->actions()) out.push_back(a->isSeparator() ? "-" : FromQString(a->text()));
  return out;
}

TEST_F(IDETest, MenusAndShortcutsAreThoseOfTheWindow) {
  // Keyed by the menu bar text with its ampersand. A title that is missing gives an empty vector
  // from operator[], so the comparison fails instead of crashing.
  std::map<std::string, std::vector<std::string>> menus;
  for (QAction* a : Ide().menuBar()->actions())
    if (a->menu()) menus[FromQString(a->text())] = MenuTexts(a->menu());
  EXPECT_EQ(menus["&File"], (std::vector<std::string>{"Open Archetype...", "Open...", "Load HL7 data...", "-", "Save",
                                                      "Save as...", "Save Results", "-", "Edit Config", "-", "E&xit"}));
  EXPECT_EQ(menus["&Run"], (std::vector<std::string>{"Run", "Step", "Reset Program"}));
  EXPECT_EQ(menus["&Edit"],
            (std::vector<std::string>{"New", "-", "Gello", "-", "MlLM Details...", "-", "Undo", "Redo", "-", "Cut",
                                      "Copy", "Paste", "Delete", "-", "Select All"}));
  EXPECT_EQ(menus["&Help"], (std::vector<std::string>{"About", "-", "Samples"}));
  EXPECT_EQ(MenuTexts(Ide().ResultsMenu()), (std::vector<std::string>{"Copy", "Save Results", "Save Results as XML"}));
  struct TKey {
    const char* action;
    const char* key;
  };
  // An empty key stands for no shortcut: Ctrl+S belongs to actConfigEdit, so actSave must have
  // none.
  for (TKey k : {TKey{"actConfigEdit", "Ctrl+S"}, TKey{"actRun", "F9"}, TKey{"actStep", "F7"},
                 TKey{"actToggleBreakpoint", "F5"}, TKey{"actSave", ""}})
    EXPECT_EQ(FromQString(Ide().Action(k.action)->shortcut().toString()), k.key) << k.action;
  std::vector<std::string> pages;
  for (int i = 0; i < Ide().DisplayPages()->count(); ++i) pages.push_back(FromQString(Ide().DisplayPages()->tabText(i)));
  EXPECT_EQ(pages, (std::vector<std::string>{"Results", "Messages", "Class Explorer", "Variable Explorer",
                                             "Loaded Data"}));
  EXPECT_EQ(Ide().DisplayPages()->currentWidget(), Ide().Messages());
  EXPECT_EQ(FromQString(Ide().windowTitle()), "Quorvane Gello");
  EXPECT_TRUE(Ide().Action("actGello")->isChecked());
  EXPECT_TRUE(Ide().EditorTabs()->tabsClosable());
}

TEST_F(IDETest, TheWindowsPlacementIsKeptInTheSettings) {
  Ide().move(40, 30);
  Ide().resize(900, 600);
  ide_.reset();  // saved when the window goes
  // Built on the same store_, so the size and position can reach it through the settings alone. It
  // has to come after the reset above, which writes them.
  TfrmGelloIDE again(std::make_unique<TScriptedIDEPrompt>(), store_);
  EXPECT_EQ(again.size(), QSize(900, 600));
  EXPECT_EQ(again.pos(), QPoint(40, 30));
}

// The window as a keyboard user meets it: Tab goes from the editor's tabs
// into the editor, then to the pages below, also in a tab opened later;
// F5 marks the cursor's line, F9 runs.
TEST_F(IDETest, TheWindowPassesTheCheckAndItsKeysMarkAndRun) {
  // The second line is the program's result: a is 2, so a * 3 gives the 6 expected after F9.
  SetText("let a = 2\na * 3");
  ASSERT_TRUE(ShowWindow(&Ide()));
  EXPECT_TRUE(CheckWindow(&Ide()));
  Trigger("actNew");
  EXPECT_TRUE(CheckWindow(&Ide()));
  // actNew has opened a second tab, so the first one, with the text set above, is brought back
  // before the keys are tried on it.
  ClickTab(Ide().EditorTabs(), 0);
  ASSERT_TRUE(Click(Memo().viewport(), QPoint(40, 5)));
  ASSERT_TRUE(PressKey(Qt::Key_Home, Qt::ControlModifier));
  ASSERT_TRUE(PressKey(Qt::Key_F5));
  EXPECT_TRUE(Memo().IsBreakpoint(0));
  ASSERT_TRUE(PressKey(Qt::Key_F5));
  EXPECT_FALSE(Memo().IsBreakpoint(0));
  ASSERT_TRUE(PressKey(Qt::Key_F9));
  EXPECT_EQ(Status(), "Success.");
  EXPECT_EQ(LastResult(), "Result is 6");
}

TEST_F(IDETest, GutterClicksToggleBreakpointsAndFolds) {
  SetText("let a = if true then\n  1\nelse\n  2\nendif\nlet b = 2");
  ASSERT_TRUE(ShowWindow(&Ide()));
  auto* gutter = Memo().findChild<TGelloGutter*>();
  ASSERT_TRUE(gutter);
  // Gives the vertical middle of a line from the editor's own layout, so the clicks do not depend
  // on the font height. The gutter is clicked at the same height.
  auto yOf = [&](int line) { return Memo().cursorRect(QTextCursor(Memo().document()->findBlockByNumber(line))).center().y(); };
  ASSERT_TRUE(Click(gutter, QPoint(5, yOf(5))));
  EXPECT_TRUE(Memo().IsBreakpoint(5));
  ASSERT_TRUE(Click(gutter, QPoint(5, yOf(5))));
  EXPECT_FALSE(Memo().IsBreakpoint(5));
  // The fold marker sits at the gutter's right edge.
  ASSERT_TRUE(Click(gutter, QPoint(gutter->width() - 6, yOf(0))));
  EXPECT_TRUE(Memo().IsFolded(0));
  // A click on the fold marker must not count as a breakpoint click as well.
  EXPECT_FALSE(Memo().IsBreakpoint(0));
  Ide().hide();
}

TEST_F(IDETest, MLMDetailsOfAPlainTabDoesNothing) {
  Trigger("actMLMDetails");
  // The scripted prompt records the dialogs asked for, so an empty list shows that the action
  // opened none.
  EXPECT_TRUE(Prompt().dialogs.empty());
}

TEST_F(IDETest, AboutShowsANewSplashEachTimeThatClosesItself) {
  // Counts just the visible splashes, because a closed one can remain among the top-level widgets
  // until its deferred deletion is handled.
  auto splashes = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmGelloSplash*>(w) && w->isVisible()) ++n;
    return n;
  };
  Trigger("actAbout");
  Trigger("actAbout");
  EXPECT_EQ(splashes(), 2);
  // The loop does not stop at a match, so this ends as the last visible splash in the list. Either
  // of the two will do.
  TfrmGelloSplash* first = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* s = qobject_cast<TfrmGelloSplash*>(w); s && s->isVisible()) first = s;
  ASSERT_TRUE(first);
  EXPECT_EQ(FromQString(first->windowTitle()), "Quorvane Gello IDE");
  EXPECT_EQ(first->Timer()->interval(), 5000);
  ASSERT_TRUE(Click(first->findChild<QPushButton*>("btnClose")));
  EXPECT_EQ(splashes(), 1);
  // topLevelWidgets returns its list by value, so closing splashes inside the loop does not
  // disturb the iteration.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* s = qobject_cast<TfrmGelloSplash*>(w); s && s->isVisible()) {
      // A click on the splash itself closes it too, not just one on its button.
      EXPECT_TRUE(Click(s));
    }
  EXPECT_EQ(splashes(), 0);
  // Objects passed to deleteLater go when this event is delivered. Sending it here frees closed
  // splashes before the test ends.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace qv::test
