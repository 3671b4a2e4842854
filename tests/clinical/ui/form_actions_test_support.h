// The clinical forms' own ways of doing what a user does, on top of the
// user-action library: a check box clicked where it toggles, an edit typed
// over, a combo chosen after a click, a page by its tab.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "user_actions.h"

namespace qv::test {

// The widget scrolled into view in every scroll area it lies in, as the
// user scrolls to it before using it (the library does not scroll).
inline void Reveal(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w, 0, 0);
  Settle();
}

// A popup closed, the window system gives the keyboard back to the
// window under it; the offscreen one may not, so this does it.
inline ::testing::AssertionResult KeyboardBackTo(QWidget* w) {
  if (w->window()->isActiveWindow()) return ::testing::AssertionSuccess();
  return ShowWindow(w->window());
}

// Esc on an open popup (a combo's list, a menu), and the keyboard back to
// the window below.
inline ::testing::AssertionResult CloseWithEsc(QWidget* under) {
  if (auto r = PressKey(Qt::Key_Escape); !r) return r;
  return KeyboardBackTo(under);
}

// A click on a widget, scrolled to first.
inline ::testing::AssertionResult ClickInView(QWidget* w, QPoint at = {-1, -1}) {
  Reveal(w);
  return Click(w, at);
}

// A click on the box, where a click toggles it (a box may span a wide cell;
// a click in the blank part right of its text does nothing).
inline ::testing::AssertionResult ClickBox(QCheckBox* box) { return ClickInView(box, QPoint(8, box->height() / 2)); }

// What a user types over an edit's text: a click into it, Ctrl+A, the new
// text (nothing: Delete).
inline ::testing::AssertionResult Retype(QLineEdit* edit, const QString& text) {
  if (auto r = ClickInView(edit); !r) return r;
  if (auto r = PressKey(Qt::Key_A, Qt::ControlModifier); !r) return r;
  return text.isEmpty() ? PressKey(Qt::Key_Delete) : TypeText(text);
}

// An item of a combo chosen by keyboard once a click has put the focus on
// it, for a combo Tab does not lead to (a memo before it takes Tab as text).
inline ::testing::AssertionResult ChooseAfterClick(QComboBox* combo, const QString& text) {
  if (combo->isEditable()) {
    if (auto r = ClickInView(combo->lineEdit()); !r) return r;
  } else {
    // A click drops the list down; Esc closes it, the focus staying.
    if (auto r = ClickInView(combo); !r) return r;
    if (auto r = CloseWithEsc(combo); !r) return r;
  }
  return ChooseInCombo(combo, text);
}

// The button that shows an action: a toolbar's, or a line edit's.
inline QToolButton* ButtonOf(QAction* action) {
  for (QObject* o : action->associatedObjects())
    if (auto* button = qobject_cast<QToolButton*>(o)) return button;
  return nullptr;
}

// The page of a tab widget that holds the widget, by a click on its tab.
inline ::testing::AssertionResult ClickTabOf(QTabWidget* tabs, QWidget* inside) {
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(inside)) return Click(tabs->tabBar(), tabs->tabBar()->tabRect(i).center());
  return ::testing::AssertionFailure() << Describe(inside) << " is on no page of " << Describe(tabs);
}

// Typing over a field on its page of a tab widget.
inline ::testing::AssertionResult RetypeOnPage(QTabWidget* tabs, QLineEdit* edit, const QString& text) {
  if (auto r = ClickTabOf(tabs, edit); !r) return r;
  return Retype(edit, text);
}

}  // namespace qv::test
