// The main form's menus as a keyboard user meets them: every action of the
// toolbars is in a menu, every menu and item carries a mnemonic of its own
// within its menu, and F1 starts nothing.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <algorithm>
#include <QShortcut>
#include <QToolBar>
#include <set>

#include "app/editor_form_fixture.h"
#include "user_actions.h"

namespace qv::test {
namespace {

// The mnemonic letter of a caption, 0 for none.
QChar Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1].toLower();
    ++i;
  }
  return QChar();
}

// Every item of the menu and its submenus, by name.
void Collect(QMenu* menu, std::set<std::string>& names) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    names.insert(FromQString(a->objectName()));
    if (a->menu()) Collect(a->menu(), names);
  }
}

// Each item of the menu has a mnemonic no other item of it has.
void ExpectMnemonics(QMenu* menu, const std::string& where) {
  std::map<QChar, std::string> taken;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    const std::string item = where + " > " + FromQString(a->text());
    const QChar m = Mnemonic(a->text());
    EXPECT_FALSE(m.isNull()) << item << " has no mnemonic";
    if (m.isNull()) continue;
    EXPECT_TRUE(taken.emplace(m, item).second) << item << " shares its mnemonic with " << taken[m];
    if (a->menu()) ExpectMnemonics(a->menu(), item);
  }
}

TEST_F(EditorFormTest, EveryToolbarActionIsInAMenuWithAMnemonic) {
  std::set<std::string> inMenus;
  for (QAction* m : form->menuBar()->actions()) {
    ASSERT_TRUE(m->menu()) << FromQString(m->text());
    Collect(m->menu(), inMenus);
  }
  // The File menu shows "Add Archetype" under its own caption.
  if (inMenus.count("mnuLoadArchetypeCollection")) inMenus.insert("actAddARchetype");
  const QList<QToolBar*> bars = form->findChildren<QToolBar*>();
  ASSERT_EQ(bars.size(), 2);
  int seen = 0;
  for (QToolBar* bar : bars)
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      ++seen;
      EXPECT_TRUE(inMenus.count(FromQString(a->objectName()))) << FromQString(a->objectName()) << " is on "
                                                               << FromQString(bar->windowTitle()) << " only";
    }
  EXPECT_EQ(seen, 15 + 12);

  // The menu bar's titles, every item of its menus and the tree's popup.
  std::map<QChar, std::string> titles;
  for (QAction* m : form->menuBar()->actions()) {
    const QChar letter = Mnemonic(m->text());
    EXPECT_FALSE(letter.isNull()) << FromQString(m->text());
    EXPECT_TRUE(titles.emplace(letter, FromQString(m->text())).second) << FromQString(m->text());
    ExpectMnemonics(m->menu(), FromQString(m->text()));
  }
  ExpectMnemonics(form->TreePopup(), "tree popup");

  // No action and no shortcut of the window is on F1.
  for (QAction* a : form->findChildren<QAction*>())
    EXPECT_FALSE(a->shortcuts().contains(QKeySequence(Qt::Key_F1))) << FromQString(a->objectName());
  for (QShortcut* s : form->findChildren<QShortcut*>())
    EXPECT_NE(s->key(), QKeySequence(Qt::Key_F1)) << FromQString(s->objectName());
}

// Alt and a menu's letter open it; its item's letter runs the item.
TEST_F(EditorFormTest, TheKeyboardOpensAMenuAndRunsItsItem) {
  ASSERT_TRUE(ShowWindow(form.get()));
  ASSERT_TRUE(PressKey(Qt::Key_E, Qt::AltModifier));
  auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->title(), "&Edit");
  ASSERT_TRUE(PressKey(Qt::Key_Escape));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Esc closes the menu";
  // File > New Archetype by letters alone.
  prompt->inputs.push_back("openEHR-EHR-OBSERVATION.keys.v1");
  ASSERT_TRUE(PressKey(Qt::Key_F, Qt::AltModifier));
  QMenu* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(PressKey(Qt::Key_N));
  ASSERT_NE(form->Collection(), nullptr);
  EXPECT_EQ(form->Collection()->GetArchetype(0)->GetArchetypeID(), "openEHR-EHR-OBSERVATION.keys.v1");
}


// A menu whose every item is hidden is not offered: the menu bar shows
// only menus with something in them, and Alt+T, the Tools menu's key,
// opens no empty list.
TEST_F(EditorFormTest, NoMenuIsOfferedWithNothingInIt) {
  ASSERT_TRUE(ShowWindow(form.get()));
  for (QAction* m : form->menuBar()->actions()) {
    const QList<QAction*> items = m->menu()->actions();
    const bool any = std::any_of(items.begin(), items.end(), [](QAction* a) { return a->isVisible() && !a->isSeparator(); });
    EXPECT_EQ(m->isVisible(), any) << FromQString(m->text());
  }
  ASSERT_TRUE(Click(form->Tree()));
  ASSERT_TRUE(PressKey(Qt::Key_T, Qt::AltModifier));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // The menus that are offered still open by their keys.
  ASSERT_TRUE(PressKey(Qt::Key_V, Qt::AltModifier));
  auto* view = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->title(), "&View");
  ASSERT_TRUE(PressKey(Qt::Key_Escape));
}

}  // namespace
}  // namespace qv::test
