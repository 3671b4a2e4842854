// What a user does to a shown window, for the tests of forms, panels and
// dialogs: click only what is visible and on top, type into the widget that
// has the focus, walk with Tab, choose by keyboard. Each action fails, with
// what the user would have seen, where the user could not have done it.
// Setters still build fixtures; they never stand for the user.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qv::test {

// ---------------------------------------------------------------- describing

inline std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }

inline std::string RectText(const QRect& r) {
  std::ostringstream o;
  o << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
  return o.str();
}

// The widget as a user would name it: its class, object name and text.
inline std::string Describe(const QWidget* w) {
  if (!w) return "nothing";
  std::ostringstream o;
  o << w->metaObject()->className();
  if (!w->objectName().isEmpty()) o << " \"" << Utf8(w->objectName()) << "\"";
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  else if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  else if (auto* e = qobject_cast<const QLineEdit*>(w)) text = e->text();
  else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
  else if (auto* c = qobject_cast<const QComboBox*>(w)) text = c->currentText();
  else if (w->isWindow()) text = w->windowTitle();
  if (text.isEmpty() && w->parentWidget()) {
    // A control without text is named by the labelled panel it sits in.
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
      if (auto* g = qobject_cast<const QGroupBox*>(p); g && !g->title().isEmpty()) {
        o << " in \"" << Utf8(g->title()) << "\"";
        break;
      }
    }
  }
  if (!text.isEmpty()) o << " '" << Utf8(text.left(60)) << "'";
  return o.str();
}

// What of w shows on screen: its own visible region with those of its
// children (a text edit's viewport covers the whole edit).
inline QRegion ShownRegion(const QWidget* w) {
  QRegion r = w->visibleRegion();
  for (QObject* o : w->children())
    if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && c->isVisible())
      r += ShownRegion(c).translated(c->pos()).intersected(w->rect());
  return r;
}

// Describe() with where it is, how big, and what of it shows.
inline std::string DescribeFully(const QWidget* w) {
  if (!w) return "nothing";
  std::ostringstream o;
  o << Describe(w) << " (size " << w->width() << "x" << w->height();
  if (!w->isWindow()) o << " at " << RectText(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size())) << " of its window";
  const QRegion visible = ShownRegion(w);
  o << ", visible region " << (visible.isEmpty() ? std::string("empty") : RectText(visible.boundingRect()));
  if (!w->isVisible()) o << ", not shown";
  if (!w->isEnabled()) o << ", disabled";
  o << ")";
  return o.str();
}

// Lets the layouts settle after an action, as the event loop does between
// two things a user does.
inline void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

// ---------------------------------------------------------------- windows

inline ::testing::AssertionResult ShowWindow(QWidget* w) {
  if (!w) return ::testing::AssertionFailure() << "no window to show";
  w->show();
  if (QGuiApplication::platformName() != "offscreen") w->raise();
  w->activateWindow();
  if (!QTest::qWaitForWindowExposed(w, 5000))
    return ::testing::AssertionFailure() << DescribeFully(w) << " was never exposed";
  QApplication::setActiveWindow(w);
  (void)QTest::qWaitForWindowActive(w, 2000);
  Settle();
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- the mouse

namespace detail {

// The widget a click at a point of w's window reaches, or w's window.
inline QWidget* WidgetAt(QWidget* window, QPoint inWindow) {
  QWidget* top = window->childAt(inWindow);
  return top ? top : window;
}

// A point of w that shows: its centre, or the centre of the largest part of
// it that shows.
inline QPoint ShowingPoint(QWidget* w) {
  QPoint centre = w->rect().center();
  // A check box or radio button takes a click on its box and caption only.
  if (auto* check = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton option;
    option.initFrom(check);
    option.text = check->text();
    option.icon = check->icon();
    centre = check->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, check).center();
  } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
    QStyleOptionButton option;
    option.initFrom(radio);
    option.text = radio->text();
    option.icon = radio->icon();
    centre = radio->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, radio).center();
  }
  const QRegion visible = ShownRegion(w);
  if (visible.isEmpty() || visible.contains(centre)) return centre;
  QRect best;
  for (const QRect& r : visible)
    if (r.width() * r.height() > best.width() * best.height()) best = r;
  return best.center();
}

// Whether w is outer or lies in it (a dialog made over a window lies in it).
inline bool Within(const QWidget* outer, const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (w == outer) return true;
  return false;
}

// Why a click at `at` of w would not reach w, or "" when it would.
// A click outside the open popup passes it by (the press it gets first
// closes it).
inline std::string Unreachable(QWidget* w, QPoint at, QWidget** reached, bool outsidePopup = false) {
  *reached = nullptr;
  std::ostringstream o;
  if (!w->isVisible()) o << "it is not shown";
  else if (!w->isEnabled()) o << "it is disabled";
  else if (ShownRegion(w).isEmpty()) o << "nothing of it shows";
  else if (!w->rect().contains(at)) o << "the point " << at.x() << "," << at.y() << " is outside it";
  QWidget* window = w->window();
  const QPoint inWindow = w->mapTo(window, at);
  if (!o.str().empty()) {
    if (w->isVisible() && window->rect().contains(inWindow))
      o << "; at " << inWindow.x() << "," << inWindow.y() << " of its window lies "
        << DescribeFully(WidgetAt(window, inWindow));
    return o.str();
  }
  if (!window->rect().contains(inWindow))
    return "the point lies outside its window (" + RectText(window->rect()) + ")";
  // A modal dialog or an open popup takes the click first.
  if (QWidget* popup = QApplication::activePopupWidget();
      popup && popup != window && !popup->isAncestorOf(w) && !outsidePopup)
    return "the popup " + Describe(popup) + " is open";
  if (QWidget* modal = QApplication::activeModalWidget();
      modal && window != QApplication::activePopupWidget() && !Within(modal, window))
    return "the modal dialog " + Describe(modal) + " is open";
  QWidget* top = WidgetAt(window, inWindow);
  if (top != w && !w->isAncestorOf(top))
    return "at " + std::to_string(inWindow.x()) + "," + std::to_string(inWindow.y()) + " of its window lies " +
           DescribeFully(top);
  *reached = top;
  return "";
}

}  // namespace detail

// Scrolls every scroll area w lies in until w (or as much of it as fits)
// is in view, as the user does with the scroll bars before a click.
inline void ScrollTo(QWidget* w) {
  if (!w) return;
  bool moved = false;
  for (QWidget* c = w; c && !c->isWindow(); c = c->parentWidget()) {
    QWidget* viewport = c->parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    if (!area || area->widget() != c || area->viewport() != viewport) continue;
    const QPoint before(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    // The whole of w: a text box's own idea of what must show is only its
    // cursor, which would leave the rest of the box cut at the edge.
    const QRect r(w->mapTo(c, QPoint(0, 0)), w->size());
    area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
    moved = moved || before != QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
  }
  // Only a scroll lets the event loop run: nothing else may happen first.
  if (moved) Settle();
}

namespace detail {

// Reaches w at `at` (by default a point of it that shows) as the mouse
// would, then sends `press` to the widget that lies there, at that point.
// A widget scrolled out of view is scrolled to first.
inline ::testing::AssertionResult AtPoint(QWidget* w, QPoint at, const char* what,
                                          const std::function<void(QWidget* top, QPoint p)>& press) {
  if (!w) return ::testing::AssertionFailure() << what << ": no widget";
  if (w->isVisible()) ScrollTo(w);
  if (at == QPoint(-1, -1)) at = ShowingPoint(w);
  QWidget* top = nullptr;
  const std::string why = Unreachable(w, at, &top);
  if (!why.empty())
    return ::testing::AssertionFailure() << "cannot " << what << " " << DescribeFully(w) << " at " << at.x() << ","
                                         << at.y() << ": " << why;
  press(top, top->mapFrom(w->window(), w->mapTo(w->window(), at)));
  Settle();
  return ::testing::AssertionSuccess();
}

}  // namespace detail

inline ::testing::AssertionResult Click(QWidget* w, QPoint at = {-1, -1}, Qt::MouseButton b = Qt::LeftButton,
                                        Qt::KeyboardModifiers m = {}) {
  return detail::AtPoint(w, at, "click", [&](QWidget* top, QPoint p) {
    QPointer<QWidget> alive(top);
    QTest::mousePress(top, b, m, p);
    if (alive) QTest::mouseRelease(top, b, m, p);
  });
}

inline ::testing::AssertionResult DoubleClick(QWidget* w, QPoint at = {-1, -1}, Qt::MouseButton b = Qt::LeftButton,
                                              Qt::KeyboardModifiers m = {}) {
  return detail::AtPoint(w, at, "double-click", [&](QWidget* top, QPoint p) {
    QPointer<QWidget> alive(top);
    QTest::mousePress(top, b, m, p);
    if (alive) QTest::mouseRelease(top, b, m, p);
    // The second press of a double click arrives as the double-click event.
    if (alive) QTest::mouseDClick(top, b, m, p);
    if (alive) QTest::mouseRelease(top, b, m, p);
  });
}

// A click on w while a popup (a menu, a combo's list) is open, as the window
// system delivers it: the popup holds the mouse, so the press goes to it, at
// a point outside it, and it closes itself (the platform decides whether the
// press is handed on; on X11 it is not). The release goes to the window
// under the mouse.
inline ::testing::AssertionResult ClickOutsidePopup(QWidget* w, QPoint at = {-1, -1}) {
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup) return ::testing::AssertionFailure() << "no popup is open to click outside of";
  if (!w) return ::testing::AssertionFailure() << "click outside the popup: no widget";
  if (detail::Within(popup, w))
    return ::testing::AssertionFailure() << DescribeFully(w) << " lies in the popup " << Describe(popup);
  if (at == QPoint(-1, -1)) at = detail::ShowingPoint(w);
  QWidget* top = nullptr;
  if (const std::string why = detail::Unreachable(w, at, &top, true); !why.empty())
    return ::testing::AssertionFailure() << "cannot click " << DescribeFully(w) << " at " << at.x() << "," << at.y()
                                         << ": " << why;
  const QPoint global = w->mapToGlobal(at);
  if (popup->frameGeometry().contains(global))
    return ::testing::AssertionFailure() << "cannot click " << DescribeFully(w) << ": the popup " << Describe(popup)
                                         << " covers " << global.x() << "," << global.y();
  QWindow* grab = popup->windowHandle();
  if (!grab) return ::testing::AssertionFailure() << "the popup " << Describe(popup) << " has no window";
  QPointer<QWidget> target(w);
  QTest::mousePress(grab, Qt::LeftButton, {}, grab->mapFromGlobal(global));
  Settle();
  QWidget* still = QApplication::activePopupWidget();
  QWindow* under = still ? still->windowHandle() : target ? target->window()->windowHandle() : nullptr;
  if (under) QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFromGlobal(global));
  Settle();
  return ::testing::AssertionSuccess();
}

// A right click: the press opens the context menu, as on X11.
inline ::testing::AssertionResult RightClick(QWidget* w, QPoint at = {-1, -1}) {
  return detail::AtPoint(w, at, "right-click", [&](QWidget* top, QPoint p) {
    QPointer<QWidget> alive(top);
    QTest::mousePress(top, Qt::RightButton, {}, p);
    if (alive) {
      QContextMenuEvent e(QContextMenuEvent::Mouse, p, top->mapToGlobal(p), {});
      QSpontaneKeyEvent::setSpontaneous(&e);
      QApplication::sendEvent(top, &e);
    }
    if (alive) QTest::mouseRelease(top, Qt::RightButton, {}, p);
  });
}

// Clicks the tab of that caption ("&" marks aside) where the tab bar draws it.
inline ::testing::AssertionResult ClickTab(QTabWidget* tabs, const QString& caption) {
  if (!tabs) return ::testing::AssertionFailure() << "no tabs";
  QTabBar* bar = tabs->tabBar();
  QStringList shown;
  for (int i = 0; i < bar->count(); ++i) {
    if (QString(bar->tabText(i)).remove('&') == QString(caption).remove('&')) {
      if (!bar->isTabVisible(i) || !bar->isTabEnabled(i))
        return ::testing::AssertionFailure() << "the tab '" << Utf8(caption) << "' of " << Describe(tabs)
                                             << (bar->isTabVisible(i) ? " is disabled" : " does not show");
      return Click(bar, bar->tabRect(i).center());
    }
    shown << bar->tabText(i);
  }
  return ::testing::AssertionFailure() << Describe(tabs) << " has no tab '" << Utf8(caption) << "'; it has '"
                                       << Utf8(shown.join("', '")) << "'";
}

// The close box of the window's title bar: the window manager asks the
// program to close the window, which may ask the user or refuse, as its
// closeEvent says. Refused where there is no close box to click (not a
// window, not shown, a popup or a frameless window) or a modal dialog or a
// popup stands in the way.
inline ::testing::AssertionResult CloseByWindowManager(QWidget* w) {
  if (!w) return ::testing::AssertionFailure() << "no window to close";
  if (!w->isWindow())
    return ::testing::AssertionFailure() << DescribeFully(w) << " is not a window: it has no close box";
  if (!w->isVisible() || !w->windowHandle())
    return ::testing::AssertionFailure() << DescribeFully(w) << " is not shown";
  const Qt::WindowFlags flags = w->windowFlags();
  const Qt::WindowType type = w->windowType();
  if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || (flags & Qt::FramelessWindowHint) ||
      ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowCloseButtonHint)))
    return ::testing::AssertionFailure() << DescribeFully(w) << " has no close box";
  if (QWidget* popup = QApplication::activePopupWidget())
    return ::testing::AssertionFailure() << "cannot close " << Describe(w) << ": the popup " << Describe(popup)
                                         << " is open";
  if (QWidget* modal = QApplication::activeModalWidget(); modal && !detail::Within(modal, w))
    return ::testing::AssertionFailure() << "cannot close " << Describe(w) << ": the modal dialog "
                                         << Describe(modal) << " is open";
  // As the platform passes the window manager's request on: a spontaneous
  // close event to the window.
  QCloseEvent e;
  QSpontaneKeyEvent::setSpontaneous(&e);
  QApplication::sendEvent(w->windowHandle(), &e);
  Settle();
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- the keyboard

namespace detail {

inline QWindow* KeyWindow(QWidget* focus) {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
  return focus->window()->windowHandle();
}

// One key through the window system, as the keyboard delivers it: shortcuts
// first, then the widget that has the focus.
inline ::testing::AssertionResult Key(Qt::Key key, Qt::KeyboardModifiers m, const QString& text) {
  // Without a focused control the active window takes the key (Tab then
  // goes to its first control).
  QWidget* focus = QApplication::focusWidget();
  if (!focus) focus = QApplication::activePopupWidget();
  if (!focus) focus = QApplication::activeWindow();
  if (!focus) return ::testing::AssertionFailure() << "no window is active to take the key";
  QWindow* window = KeyWindow(focus);
  if (!window) return ::testing::AssertionFailure() << Describe(focus) << " has no window to take the key";
  QTest::sendKeyEvent(QTest::Click, window, key, text, m);
  Settle();
  return ::testing::AssertionSuccess();
}

}  // namespace detail

inline ::testing::AssertionResult PressKey(Qt::Key key, Qt::KeyboardModifiers m = {}) {
  QString text;
  if (!(m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) text = "\r";
    else if (key == Qt::Key_Space) text = " ";
    else if (key == Qt::Key_Tab) text = "\t";
    else if (key == Qt::Key_Backspace) text = QString(QChar(8));
    else if (key == Qt::Key_Escape) text = QString(QChar(27));
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
      text = QString(QChar((m & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a'));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9) text = QString(QChar(key));
  }
  return detail::Key(key, m, text);
}

inline ::testing::AssertionResult TypeText(const QString& text) {
  for (QChar c : text) {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers m;
    if (c.isLetter() && c.unicode() < 128) {
      key = Qt::Key(c.toUpper().unicode());
      if (c.isUpper()) m = Qt::ShiftModifier;
    } else if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
      key = Qt::Key(c.unicode());
    } else if (c == '\n') {
      key = Qt::Key_Return;
    }
    if (auto r = detail::Key(key, m, c == '\n' ? QString("\r") : QString(c)); !r) return r;
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Tab() { return PressKey(Qt::Key_Tab); }
inline ::testing::AssertionResult BackTab() { return detail::Key(Qt::Key_Backtab, Qt::ShiftModifier, QString()); }

inline bool HasFocus(const QWidget* target) {
  const QWidget* f = QApplication::focusWidget();
  return f && (f == target || target->isAncestorOf(f));
}

// Presses Tab until the target has the focus.
inline ::testing::AssertionResult FocusByTab(QWidget* target) {
  if (!target) return ::testing::AssertionFailure() << "no widget to reach by Tab";
  if (HasFocus(target)) return ::testing::AssertionSuccess();
  std::vector<QWidget*> seen;
  for (int i = 0; i < 400; ++i) {
    if (auto r = Tab(); !r) return r;
    QWidget* f = QApplication::focusWidget();
    if (HasFocus(target)) return ::testing::AssertionSuccess();
    if (std::find(seen.begin(), seen.end(), f) != seen.end()) break;
    seen.push_back(f);
  }
  auto failure = ::testing::AssertionFailure();
  failure << "Tab never reaches " << DescribeFully(target) << "; it goes through:";
  for (QWidget* w : seen) failure << "\n  " << Describe(w);
  return failure;
}

// Chooses an item of a combo box by name, with the arrow keys on the focused
// box (Tab brings the focus there first).
inline ::testing::AssertionResult ChooseInCombo(QComboBox* combo, const QString& text) {
  if (!combo) return ::testing::AssertionFailure() << "no combo box";
  const int wanted = combo->findText(text, Qt::MatchExactly);
  if (wanted < 0) {
    auto failure = ::testing::AssertionFailure();
    failure << Describe(combo) << " has no item '" << Utf8(text) << "'; it has:";
    for (int i = 0; i < combo->count(); ++i) failure << " '" << Utf8(combo->itemText(i)) << "'";
    return failure;
  }
  if (!HasFocus(combo))
    if (auto r = FocusByTab(combo); !r) return r;
  for (int i = 0; i <= combo->count() && combo->currentIndex() != wanted; ++i) {
    const int before = combo->currentIndex();
    if (auto r = PressKey(before < wanted ? Qt::Key_Down : Qt::Key_Up); !r) return r;
    if (combo->currentIndex() == before) break;
  }
  if (combo->currentIndex() != wanted)
    return ::testing::AssertionFailure() << "the arrow keys do not reach '" << Utf8(text) << "' in " << DescribeFully(combo);
  return ::testing::AssertionSuccess();
}

// Chooses an item of a list, table or tree by its text, with the arrow keys
// on the focused view (a collapsed branch on the way is opened with Right).
inline ::testing::AssertionResult ChooseInList(QAbstractItemView* view, const QString& text) {
  if (!view || !view->model()) return ::testing::AssertionFailure() << "no list";
  QAbstractItemModel* model = view->model();
  const QModelIndexList found = model->match(model->index(0, 0, view->rootIndex()), Qt::DisplayRole, text, 1,
                                             Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty()) return ::testing::AssertionFailure() << Describe(view) << " has no item '" << Utf8(text) << "'";
  const QModelIndex wanted = found.front();
  if (!HasFocus(view))
    if (auto r = FocusByTab(view); !r) return r;
  if (view->currentIndex() != wanted && !view->currentIndex().isValid())
    if (auto r = PressKey(Qt::Key_Home); !r) return r;
  auto isAncestor = [](QModelIndex a, QModelIndex b) {
    for (QModelIndex p = b.parent(); p.isValid(); p = p.parent())
      if (p == a) return true;
    return false;
  };
  for (int i = 0; i < 5000 && view->currentIndex().siblingAtColumn(0) != wanted.siblingAtColumn(0); ++i) {
    const QModelIndex before = view->currentIndex();
    const QRect at = view->visualRect(before), target = view->visualRect(wanted);
    Qt::Key key = Qt::Key_Down;
    if (isAncestor(before.siblingAtColumn(0), wanted)) key = Qt::Key_Right;
    else if (target.isValid() && at.isValid() && target.top() < at.top()) key = Qt::Key_Up;
    if (auto r = PressKey(key); !r) return r;
    if (view->currentIndex() == before && key != Qt::Key_Right) break;
  }
  if (view->currentIndex().siblingAtColumn(0) != wanted.siblingAtColumn(0))
    return ::testing::AssertionFailure() << "the arrow keys do not reach '" << Utf8(text) << "' in " << DescribeFully(view);
  return ::testing::AssertionSuccess();
}

// Picks the entry from the window's menu bar as a user does: a click on the
// menu's title, then on each entry down to it (a submenu opens on the way).
// An entry that is hidden, disabled or in no menu cannot be picked.
inline ::testing::AssertionResult ChooseFromMenuBar(QMenuBar* bar, const QAction* wanted) {
  if (!bar || !wanted) return ::testing::AssertionFailure() << "no menu bar or no entry to choose";
  const QString name = QString(wanted->text()).remove('&');
  std::vector<QAction*> path;
  std::function<bool(QMenu*)> find = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      path.push_back(a);
      if (a == wanted || (a->menu() && find(a->menu()))) return true;
      path.pop_back();
    }
    return false;
  };
  for (QAction* top : bar->actions()) {
    path = {top};
    if (top == wanted || (top->menu() && find(top->menu()))) break;
    path.clear();
  }
  if (path.empty()) return ::testing::AssertionFailure() << "'" << Utf8(name) << "' is in no menu of the menu bar";
  for (QAction* a : path) {
    const QString step = QString(a->text()).remove('&');
    if (!a->isVisible()) return ::testing::AssertionFailure() << "the menus do not show '" << Utf8(step) << "'";
    if (!a->isEnabled()) return ::testing::AssertionFailure() << "'" << Utf8(step) << "' is disabled";
  }
  const QRect title = bar->actionGeometry(path.front());
  if (title.isEmpty()) return ::testing::AssertionFailure() << "the menu bar does not show '" << Utf8(name) << "'";
  if (auto r = Click(bar, title.center()); !r) return r;
  for (size_t i = 1; i < path.size(); ++i) {
    QMenu* menu = path[i - 1]->menu();
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
      return ::testing::AssertionFailure() << "the menu '" << Utf8(QString(path[i - 1]->text()).remove('&'))
                                           << "' does not open";
    if (auto r = Click(menu, menu->actionGeometry(path[i]).center()); !r) return r;
  }
  return ::testing::AssertionSuccess();
}

// The Menu key on the widget (Tab brings the focus there first). The window
// system turns the key into a context-menu request at the text cursor; the
// offscreen one does not, so this does it as xcb does.
inline ::testing::AssertionResult OpenContextMenu(QWidget* w) {
  if (!w) return ::testing::AssertionFailure() << "no widget for the context menu";
  if (!HasFocus(w))
    if (auto r = FocusByTab(w); !r) return r;
  QWidget* focus = QApplication::focusWidget();
  QPointer<QWidget> alive(focus);
  if (auto r = PressKey(Qt::Key_Menu); !r) return r;
  if (alive && !QApplication::activePopupWidget()) {
    const QPoint p = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent e(QContextMenuEvent::Keyboard, p, focus->mapToGlobal(p), {});
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(focus, &e);
    Settle();
  }
  return ::testing::AssertionSuccess();
}

// Clicks an HTML view's link where it is drawn, scrolling it into view as a
// user would.
inline ::testing::AssertionResult ClickLink(QTextBrowser* view, const QString& href) {
  if (!view) return ::testing::AssertionFailure() << "no HTML view";
  QTextDocument* doc = view->document();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || !fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href)
        continue;
      QTextCursor c(doc);
      c.setPosition(fragment.position());
      const QRect first = view->cursorRect(c);
      c.setPosition(fragment.position() + 1);
      const QRect next = view->cursorRect(c);
      // Scroll the link into view.
      view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + first.top() -
                                          view->viewport()->height() / 3);
      Settle();
      c.setPosition(fragment.position());
      const QRect a = view->cursorRect(c);
      const int width = next.top() == first.top() ? next.left() - first.left() : 1;
      const QPoint at(a.left() + std::max(width, 1) / 2, a.center().y());
      if (width <= 0 || view->anchorAt(at) != href)
        return ::testing::AssertionFailure() << "the link '" << Utf8(href) << "' of " << Describe(view)
                                             << " is drawn " << std::max(width, 0) << " pixels wide at "
                                             << at.x() << "," << at.y() << "; a click there reaches '"
                                             << Utf8(view->anchorAt(at)) << "'";
      return Click(view->viewport(), at);
    }
  }
  return ::testing::AssertionFailure() << Describe(view) << " has no link '" << Utf8(href) << "'";
}

// ---------------------------------------------------------------- the window check

namespace detail {

inline bool TakesTab(const QWidget* w) {
  return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

// The part of w, in its window's coordinates, that the user can bring into
// view: clipped by every panel it lies in, where a scroll area's content
// counts whole (it can be scrolled to).
inline QRect ReachableRect(const QWidget* w) {
  QRect r = w->rect();  // in c's coordinates
  const QWidget* c = w;
  while (!c->isWindow()) {
    const QWidget* p = c->parentWidget();
    const auto* area = p->parentWidget() ? qobject_cast<const QScrollArea*>(p->parentWidget()) : nullptr;
    if (area && p == area->viewport() && c == area->widget()) {
      // Scrolled content: placed where scrolling to it would put it.
      r = r.intersected(c->rect());
      if (r.isEmpty()) return {};
      auto scrollTo = [](int from, int length, int room, int most) {
        int s = std::clamp(from + length - room, 0, std::max(most, 0));
        if (from < s) s = std::clamp(from, 0, std::max(most, 0));
        return s;
      };
      r.translate(-scrollTo(r.x(), r.width(), p->width(), area->horizontalScrollBar()->maximum()),
                  -scrollTo(r.y(), r.height(), p->height(), area->verticalScrollBar()->maximum()));
    } else {
      r.translate(c->pos());
    }
    r = r.intersected(p->rect());
    if (r.isEmpty()) return {};
    c = p;
  }
  return r;
}

// The control's own rect in its window, unclipped.
inline QRect WindowRect(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

inline const QScrollArea* ContentArea(const QWidget* c) {
  const QWidget* p = c->parentWidget();
  const auto* area = p && p->parentWidget() ? qobject_cast<const QScrollArea*>(p->parentWidget()) : nullptr;
  return area && p == area->viewport() && c == area->widget() ? area : nullptr;
}

// The scroll areas w lies in, outermost first.
inline std::vector<const QWidget*> AreasOf(const QWidget* w) {
  std::vector<const QWidget*> areas;
  for (const QWidget* c = w; c && !c->isWindow(); c = c->parentWidget())
    if (const QScrollArea* a = ContentArea(c)) areas.insert(areas.begin(), a);
  return areas;
}

// Where w lies with every scroll area scrolled to its start.
inline QRect UnscrolledRect(const QWidget* w) {
  QRect r = w->rect();
  for (const QWidget* c = w; !c->isWindow(); c = c->parentWidget())
    if (!ContentArea(c)) r.translate(c->pos());
  return r;
}

// The rects of a and b to compare for reading order: a control in a scroll
// area the other is not in stands for it by the area.
inline std::pair<QRect, QRect> ReadingRects(const QWidget* a, const QWidget* b) {
  const auto areasA = AreasOf(a), areasB = AreasOf(b);
  size_t k = 0;
  while (k < areasA.size() && k < areasB.size() && areasA[k] == areasB[k]) ++k;
  const QWidget* ra = k < areasA.size() ? areasA[k] : a;
  const QWidget* rb = k < areasB.size() ? areasB[k] : b;
  return {UnscrolledRect(ra), UnscrolledRect(rb)};
}

// One button of a group of radio buttons, or of exclusive tool or push
// buttons, stands for the group: Tab reaches one, the arrow keys the others.
inline const QObject* GroupOf(const QWidget* w) {
  if (auto* radio = qobject_cast<const QRadioButton*>(w); radio && (radio->autoExclusive() || radio->group()))
    return radio->parentWidget();
  if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
    if (b->group() && b->group()->exclusive()) return b->group();
    if (b->autoExclusive()) return b->parentWidget();
  }
  return nullptr;
}

// Whether b comes after a in reading order: below it, or on its row to its
// right, or in a next column to the right.
inline bool ReadsAfter(const QRect& a, const QRect& b, int tol) {
  const bool sameRow = b.top() < a.bottom() - tol && a.top() < b.bottom() - tol;
  if (sameRow) return b.left() >= a.left() - tol || b.top() >= a.bottom() - tol;
  if (b.top() >= a.top() - tol) return true;
  // Above: only as the start of a column to the right.
  return b.left() >= a.right() - tol;
}

// Widgets that take Tab as input: let Tab leave them during the walk.
struct TTabPasser {
  std::vector<QPointer<QTextEdit>> edits;
  std::vector<QPointer<QPlainTextEdit>> plains;
  std::vector<QPointer<QAbstractItemView>> views;
  explicit TTabPasser(QWidget* window) {
    for (auto* e : window->findChildren<QTextEdit*>())
      if (!e->tabChangesFocus()) edits.push_back(e), e->setTabChangesFocus(true);
    for (auto* e : window->findChildren<QPlainTextEdit*>())
      if (!e->tabChangesFocus()) plains.push_back(e), e->setTabChangesFocus(true);
    for (auto* v : window->findChildren<QAbstractItemView*>())
      if (v->tabKeyNavigation()) views.push_back(v), v->setTabKeyNavigation(false);
  }
  ~TTabPasser() {
    for (auto& e : edits) if (e) e->setTabChangesFocus(false);
    for (auto& e : plains) if (e) e->setTabChangesFocus(false);
    for (auto& v : views) if (v) v->setTabKeyNavigation(true);
  }
};

inline bool Belongs(const QWidget* w, const QWidget* window) { return w && w->window() == window; }

}  // namespace detail

// The check of a shown window: every enabled control inside a visible panel
// shows, can be brought into view inside the window, and is reached by Tab in
// reading order; Tab never stops on a hidden or zero-sized control. Every
// offender is named in the one message.
inline ::testing::AssertionResult CheckWindow(QWidget* window) {
  if (!window) return ::testing::AssertionFailure() << "no window to check";
  if (!window->isVisible()) return ::testing::AssertionFailure() << DescribeFully(window) << " is not shown";
  Settle();
  std::vector<std::string> faults;
  std::vector<QWidget*> controls;
  const QRect windowRect = window->rect();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!detail::Belongs(w, window) || !detail::TakesTab(w) || !w->isEnabled()) continue;
    QWidget* p = w->parentWidget();
    if (!p || !p->isVisible()) continue;
    if (!w->isVisible()) {
      // Hidden on purpose is fine when it also cannot be used.
      if (!w->isHidden() || w->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
      faults.push_back("not shown, though its panel is: " + DescribeFully(w));
      continue;
    }
    const QRect reach = detail::ReachableRect(w);
    if (reach.isEmpty() || !windowRect.intersects(reach)) {
      faults.push_back("nothing of it can be seen: " + DescribeFully(w));
      continue;
    }
    // Cut off: a row cut at its panel's foot, a control off the window's
    // edge (a pixel or two of frame aside).
    if (reach.height() < w->height() - 2 || reach.width() < w->width() - 2) {
      faults.push_back("only " + RectText(reach) + " of it can be seen: " + DescribeFully(w));
      continue;
    }
    controls.push_back(w);
  }
  // The Tab walk, from the first control in reading order; the scroll
  // areas it moves are put back after.
  std::vector<std::pair<QPointer<QScrollBar>, int>> scrolled;
  for (QScrollBar* bar : window->findChildren<QScrollBar*>()) scrolled.emplace_back(bar, bar->value());
  std::vector<QWidget*> reached;
  std::set<QWidget*> vanished;  // shown only while the focus is near them
  if (!controls.empty()) {
    detail::TTabPasser passer(window);
    // A dialog the walk opens (a check when the focus leaves a field) is
    // closed and named, so the walk goes on.
    QPointer<QWidget> ownModal = QApplication::activeModalWidget();
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
      QWidget* popup = QApplication::activePopupWidget();
      QWidget* modal = QApplication::activeModalWidget();
      QWidget* opened = popup ? popup : modal != ownModal.data() && modal != window ? modal : nullptr;
      if (!opened) return;
      QString text = opened->windowTitle();
      if (auto* box = opened->findChild<QLabel*>("qt_msgbox_label")) text += ": " + box->text();
      faults.push_back("Tab opens " + Describe(opened) + " " + Utf8(text.left(120)));
      if (auto* d = qobject_cast<QDialog*>(opened)) d->reject();
      else opened->close();
    });
    guard.start(20);
    // A control the walk deletes (an editor that lives while it has the
    // focus) is not looked at again.
    std::set<const QObject*> gone;
    QObject watcher;
    auto watch = [&](QWidget* w) {
      if (w) QObject::connect(w, &QObject::destroyed, &watcher, [&gone](QObject* o) { gone.insert(o); });
    };
    auto name = [&](QWidget* w) { return gone.count(w) ? std::string("a control since removed") : Describe(w); };
    for (QWidget* w : controls) watch(w);
    QWidget* first = *std::min_element(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) {
      const auto [ra, rb] = detail::ReadingRects(a, b);
      return std::make_pair(ra.top() / 8, ra.left()) < std::make_pair(rb.top() / 8, rb.left());
    });
    QPointer<QWidget> before = QApplication::focusWidget();
    first->setFocus(Qt::TabFocusReason);
    Settle();
    QWidget* start = QApplication::focusWidget();
    watch(start);
    QWidget* last = start;
    if (start) reached.push_back(start);
    const size_t limit = controls.size() * 2 + 10;
    for (size_t i = 0; start && i < limit; ++i) {
      if (auto r = Tab(); !r) {
        faults.push_back(std::string("Tab: ") + r.message());
        break;
      }
      for (QWidget* w : controls)
        if (!gone.count(w) && !w->isVisible()) vanished.insert(w);
      QWidget* f = QApplication::focusWidget();
      // Tab walks the links of an HTML view, the sections of a date, before
      // it leaves them.
      for (int stops = 0; f == last && stops < 60; ++stops) {
        if (!Tab()) break;
        f = QApplication::focusWidget();
      }
      watch(f);
      if (!f || !detail::Belongs(f, window)) {
        faults.push_back("Tab after " + name(last) + " leaves the window for " + Describe(f));
        break;
      }
      if (f == last) {
        // The window's one control keeps the focus: there is nowhere else
        // for Tab to go.
        if (f == start && controls.size() == 1) break;
        faults.push_back("Tab does not move on from " + Describe(f));
        break;
      }
      if (f == start) break;
      const QRect reach = detail::ReachableRect(f);
      if (!f->isVisible() || reach.isEmpty()) {
        faults.push_back("Tab after " + name(last) + " lands on a control that does not show: " + DescribeFully(f));
      } else if (gone.count(last)) {
        // Nothing to compare the place with.
      } else if (const auto [ra, rb] = detail::ReadingRects(last, f); !detail::ReadsAfter(ra, rb, 4)) {
        faults.push_back("Tab goes back against reading order from " + Describe(last) + " at " + RectText(ra) +
                         " to " + Describe(f) + " at " + RectText(rb));
      }
      if (std::find(reached.begin(), reached.end(), f) != reached.end()) {
        faults.push_back("Tab goes round without coming back to " + name(start) + " (at " + Describe(f) + ")");
        break;
      }
      reached.push_back(f);
      last = f;
    }
    for (QWidget* w : controls) {
      // Gone during the walk: tools that show only while the user is in
      // their row (Shift+Tab reaches them from there).
      if (gone.count(w) || !w->isVisible() || vanished.count(w)) continue;
      const QObject* group = detail::GroupOf(w);
      const bool got = std::any_of(reached.begin(), reached.end(), [&](QWidget* f) {
        return f == w || (!gone.count(f) && (w->isAncestorOf(f) || (group && detail::GroupOf(f) == group)));
      });
      if (got) continue;
      faults.push_back("never reached by Tab: " + DescribeFully(w));
    }
    if (before && detail::Belongs(before, window)) before->setFocus(Qt::OtherFocusReason);
    for (auto& [bar, value] : scrolled)
      if (bar) bar->setValue(value);
    Settle();
  }
  if (faults.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << "window " << Describe(window) << " (" << window->width() << "x" << window->height() << "): "
          << faults.size() << " fault(s):";
  for (const std::string& f : faults) failure << "\n  " << f;
  return failure;
}

// The window lies within its screen's free area (as the program keeps
// its windows, so that OK never lies off the screen).
inline ::testing::AssertionResult CheckOnScreen(QWidget* window) {
  if (!window) return ::testing::AssertionFailure() << "no window to check";
  QScreen* screen = window->screen();
  if (!screen) return ::testing::AssertionFailure() << Describe(window) << " is on no screen";
  const QRect area = screen->availableGeometry(), at = window->frameGeometry();
  if (area.contains(at)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Describe(window) << " at " << RectText(at)
                                       << " does not lie within its screen's " << RectText(area);
}

// ---------------------------------------------------------------- modal windows

namespace detail {

// A menu of a menu bar, or a submenu of one: the way to a dialog, not the
// dialog itself.
inline bool OfMenuBar(const QWidget* popup) {
  const auto* menu = qobject_cast<const QMenu*>(popup);
  for (int depth = 0; menu && depth < 8; ++depth) {
    const QMenu* parent = nullptr;
    for (QObject* o : menu->menuAction()->associatedObjects()) {
      if (qobject_cast<QMenuBar*>(o)) return true;
      if (auto* m = qobject_cast<QMenu*>(o)) parent = m;
    }
    menu = parent;
  }
  return false;
}

}  // namespace detail

// Runs `act` on the next modal dialog or popup menu that opens (one opened by
// exec() blocks the test until it closes). The menus of a menu bar are the
// way to a dialog, however they are opened (a click, Alt and a letter), and
// are passed by: one that shows for a moment before the next key would
// otherwise be taken for the dialog. One left open after `act` is closed,
// and the test fails.
inline void RunWhenModal(std::function<void(QWidget* dialog)> act) {
  QPointer<QWidget> oldModal = QApplication::activeModalWidget();
  QPointer<QWidget> oldPopup = QApplication::activePopupWidget();
  // The window the dialog comes back to: a window manager gives it the
  // focus again when the dialog closes; the offscreen platform does not.
  QPointer<QWidget> returnTo = QApplication::activeWindow();
  auto* timer = new QTimer(qApp);
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [=] {
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    if (popup && detail::OfMenuBar(popup)) popup = nullptr;
    QWidget* opened = popup && popup != oldPopup ? popup : modal && modal != oldModal ? modal : nullptr;
    if (!opened || !opened->isVisible()) {
      // A loaded machine can take many seconds to open a dialog.
      if (started->elapsed() > 60000) {
        timer->deleteLater();
        ADD_FAILURE() << "no modal dialog or menu opened";
      }
      return;
    }
    timer->stop();
    timer->deleteLater();
    QPointer<QWidget> dialog(opened);
    if (!QTest::qWaitForWindowExposed(opened, 5000)) ADD_FAILURE() << DescribeFully(opened) << " was never exposed";
    if (dialog && !popup) {
      dialog->activateWindow();
      QApplication::setActiveWindow(dialog);
      (void)QTest::qWaitForWindowActive(dialog, 2000);
    }
    Settle();
    if (dialog) act(dialog);
    Settle();
    // What act set going (a menu of the menu bar) may close it a moment later.
    for (int i = 0; i < 100 && dialog && dialog->isVisible(); ++i) QTest::qWait(20);
    if (dialog && dialog->isVisible()) {
      ADD_FAILURE() << DescribeFully(dialog) << " was left open";
      if (auto* d = qobject_cast<QDialog*>(dialog.data())) d->reject();
      else dialog->close();
    }
    if (!popup)
      QTimer::singleShot(0, qApp, [returnTo] {
        // A modal dialog the closed one came from takes the focus back too;
        // when that one has closed meanwhile, the only window still shown.
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* back = returnTo && returnTo->isVisible() ? returnTo.data() : nullptr;
        if (!back && !modal) {
          std::vector<QWidget*> shown;
          for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->isHidden() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
              shown.push_back(w);
          if (shown.size() == 1) back = shown.front();
        }
        if (back && (!modal || modal == back) && QApplication::activeWindow() != back) {
          back->activateWindow();
          QApplication::setActiveWindow(back);
        }
      });
  });
  timer->start();
}

// ---------------------------------------------------------------- finding

// The first shown child of `in` of type T whose text (button, label, group
// title) is `text`.
template <class T = QWidget>
T* FindByText(QWidget* in, const QString& text) {
  for (T* w : in->findChildren<T*>()) {
    QString t;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) t = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w)) t = l->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) t = g->title();
    if (t == text || QString(t).remove('&') == text) return w;
  }
  return nullptr;
}

}  // namespace qv::test
