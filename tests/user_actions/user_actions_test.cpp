// The user-action library refuses what a user could not do (a click on a
// button that does not show or lies under another widget, a Tab that lands
// on a control nobody can see) and does what a user can.
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include "qt_test_application.h"
#include "user_actions.h"

namespace qv::test {
namespace {

// A shown window with a form of two fields, a combo box, a list and a
// button that counts its clicks.
struct TForm {
  QWidget window;
  QLineEdit* name = new QLineEdit;
  QLineEdit* age = new QLineEdit;
  QComboBox* sex = new QComboBox;
  QListWidget* list = new QListWidget;
  QPushButton* add = new QPushButton("Add");
  int clicks = 0;
  TForm() {
    window.setObjectName("form");
    auto* form = new QFormLayout(&window);
    form->addRow("Name", name);
    form->addRow("Age", age);
    sex->addItems({"Unknown", "Male", "Female"});
    form->addRow("Sex", sex);
    list->addItems({"one", "two", "three", "four"});
    list->setMaximumHeight(100);
    form->addRow("List", list);
    form->addRow(add);
    add->setObjectName("add");
    QObject::connect(add, &QPushButton::clicked, [this] { ++clicks; });
    window.resize(400, 320);
  }
};

// Eats every Tab the control gets, as an edit that takes Tab as input does.
class TKeepsTab : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override {
    return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab;
  }
};

// A fresh shown form spoilt by `spoil`, then the result of `act` on it.
template <class Case, class Act>
void ForEachSpoiltForm(const Case& cases, Act act) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TForm f;
    ASSERT_TRUE(ShowWindow(&f.window));
    c.spoil(f);
    Settle();
    act(c, f);
  }
}

TEST(UserActionsClick, ReachesAShownButtonOnTop) {
  TForm f;
  ASSERT_TRUE(ShowWindow(&f.window));
  EXPECT_TRUE(Click(f.add));
  EXPECT_EQ(f.clicks, 1);
  // A press gives the focus, as the mouse does.
  ASSERT_TRUE(Click(f.age));
  EXPECT_EQ(QApplication::focusWidget(), f.age);
}

// Each case spoils the button a way a user meets; the click fails, names
// the button and why, and does not press it.
TEST(UserActionsClick, RefusesAButtonTheUserCannotClick) {
  struct TCase {
    const char* what;
    std::function<void(TForm&)> spoil;
    const char* says;
  } cases[] = {
      {"hidden", [](TForm& f) { f.add->hide(); }, "it is not shown"},
      {"disabled", [](TForm& f) { f.add->setEnabled(false); }, "it is disabled"},
      {"in a strip of no height",
       [](TForm& f) {
         // A tools strip 40 by 0 whose buttons report themselves shown.
         auto* strip = new QWidget(&f.window);
         strip->setGeometry(10, 10, 40, 0);
         strip->show();
         f.add->setParent(strip);
         f.add->setGeometry(0, 0, 40, 20);
         f.add->show();
       },
       "nothing of it shows"},
      {"of no size", [](TForm& f) { f.add->setFixedSize(0, 0); }, "nothing of it shows"},
      {"covered by another widget",
       [](TForm& f) {
         auto* cover = new QLabel("cover", &f.window);
         cover->setGeometry(f.add->geometry().adjusted(-2, -2, 2, 2));
         cover->setAutoFillBackground(true);
         cover->show();
         cover->raise();
       },
       "lies QLabel"},
      {"outside its window",
       [](TForm& f) {
         f.window.layout()->removeWidget(f.add);
         f.add->move(f.window.width() + 10, 10);
       },
       "nothing of it shows"},
  };
  ForEachSpoiltForm(cases, [](const TCase& c, TForm& f) {
    const ::testing::AssertionResult r = Click(f.add);
    EXPECT_FALSE(r);
    const std::string message = r.message();
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_NE(message.find("QPushButton \"add\" 'Add'"), std::string::npos) << message;
    EXPECT_NE(message.find("visible region"), std::string::npos) << message;
    EXPECT_EQ(f.clicks, 0);
  });
}

// A field scrolled out of view is scrolled to, as the user does; a text
// edit shows through its viewport.
TEST(UserActionsClick, ScrollsToAFieldAndClicksIntoATextEdit) {
  QScrollArea area;
  auto* rows = new QWidget;
  auto* column = new QVBoxLayout(rows);
  std::vector<QLineEdit*> edits;
  for (int i = 0; i < 40; ++i) column->addWidget(edits.emplace_back(new QLineEdit));
  auto* notes = new QTextEdit;
  column->addWidget(notes);
  area.setWidget(rows);
  area.setWidgetResizable(true);
  area.resize(300, 200);
  ASSERT_TRUE(ShowWindow(&area));
  ASSERT_TRUE(Click(edits[35]));
  EXPECT_EQ(QApplication::focusWidget(), edits[35]);
  ASSERT_TRUE(TypeText("far down"));
  EXPECT_EQ(edits[35]->text(), "far down");
  ASSERT_TRUE(Click(notes));
  EXPECT_TRUE(notes->hasFocus());
  ASSERT_TRUE(TypeText("a note"));
  EXPECT_EQ(notes->toPlainText(), "a note");
}

// A box past the right or the bottom edge is scrolled into view whole, not
// only as far as its cursor.
TEST(UserActionsScroll, BringsAWholeBoxIntoView) {
  const struct {
    const char* what;
    QPoint at;
  } cases[] = {{"past the right edge", {500, 10}}, {"past the bottom edge", {10, 500}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QScrollArea area;
    auto* content = new QWidget;
    content->resize(800, 800);
    auto* box = new QLineEdit(content);
    box->setGeometry(c.at.x(), c.at.y(), 200, 24);
    area.setWidget(content);
    area.resize(300, 200);
    ASSERT_TRUE(ShowWindow(&area));
    ScrollTo(box);
    const QRect shown(box->mapTo(area.viewport(), QPoint(0, 0)), box->size());
    EXPECT_TRUE(area.viewport()->rect().contains(shown)) << RectText(shown) << " in " << RectText(area.viewport()->rect());
  }
}

TEST(UserActionsClick, RefusesAWindowBehindAModalDialog) {
  TForm f;
  ASSERT_TRUE(ShowWindow(&f.window));
  QDialog dialog(&f.window);
  dialog.setModal(true);
  ASSERT_TRUE(ShowWindow(&dialog));
  const auto r = Click(f.add);
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("modal dialog"), std::string::npos) << r.message();
  EXPECT_EQ(f.clicks, 0);
}

// With a menu or a combo's list open, Click refuses the form's button; a
// click outside the popup closes it first, as the window system has it.
TEST(UserActionsClick, AClickOutsideAnOpenPopupClosesIt) {
  TForm f;
  ASSERT_TRUE(ShowWindow(&f.window));
  QMenu menu(&f.window);
  menu.addAction("Copy");
  menu.popup(f.name->mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  EXPECT_FALSE(Click(f.add)) << "the menu holds the mouse";
  const auto covered = ClickOutsidePopup(f.name, QPoint(5, 5));
  EXPECT_FALSE(covered);
  EXPECT_NE(std::string(covered.message()).find("covers"), std::string::npos) << covered.message();
  EXPECT_TRUE(menu.isVisible());
  ASSERT_TRUE(ClickOutsidePopup(f.add));
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(f.clicks, 0) << "the press only closes the menu, as on X11";
  ASSERT_TRUE(Click(f.add));
  EXPECT_EQ(f.clicks, 1);
  const auto none = ClickOutsidePopup(f.add);
  EXPECT_FALSE(none);
  EXPECT_NE(std::string(none.message()).find("no popup is open"), std::string::npos) << none.message();

  // A combo's list, opened from the keyboard, closes without a choice.
  ASSERT_TRUE(FocusByTab(f.sex));
  ASSERT_TRUE(PressKey(Qt::Key_Down, Qt::AltModifier));
  QWidget* list = QApplication::activePopupWidget();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(ClickOutsidePopup(f.sex->view()->viewport())) << "the list lies in the popup";
  ASSERT_TRUE(ClickOutsidePopup(f.age));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(f.sex->currentText(), "Unknown");
}

// The close box asks the window to close, as the window manager does: a
// window that refuses stays; one behind a modal dialog, or without a close
// box, cannot be closed so.
TEST(UserActionsWindows, TheCloseBoxAsksTheWindowToClose) {
  struct TAsking : QWidget {
    bool refuse = false;
    int asked = 0;
    bool spontaneous = false;
    void closeEvent(QCloseEvent* e) override {
      ++asked;
      spontaneous = e->spontaneous();
      if (refuse) e->ignore();
    }
  };
  TAsking window;
  window.resize(200, 100);
  ASSERT_TRUE(ShowWindow(&window));
  window.refuse = true;
  ASSERT_TRUE(CloseByWindowManager(&window));
  EXPECT_EQ(window.asked, 1);
  EXPECT_TRUE(window.spontaneous) << "the window can tell the close box from close()";
  EXPECT_TRUE(window.isVisible());
  window.refuse = false;
  ASSERT_TRUE(CloseByWindowManager(&window));
  EXPECT_FALSE(window.isVisible());

  // A dialog's close box rejects it.
  QDialog dialog;
  RunWhenModal([](QWidget* d) { EXPECT_TRUE(CloseByWindowManager(d)); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);

  struct TCase {
    const char* what;
    std::function<QWidget*(TForm&)> make;
    const char* says;
  } cases[] = {
      {"a control", [](TForm& f) { return static_cast<QWidget*>(f.add); }, "is not a window"},
      {"a hidden window", [](TForm& f) {
         f.window.hide();
         return &f.window;
       }, "is not shown"},
      {"a frameless window", [](TForm& f) {
         auto* w = new QWidget(&f.window, Qt::Window | Qt::FramelessWindowHint);
         w->show();
         return w;
       }, "has no close box"},
      {"a window behind a modal dialog", [](TForm& f) {
         auto* d = new QDialog(&f.window);
         d->setModal(true);
         EXPECT_TRUE(ShowWindow(d));
         return &f.window;
       }, "modal dialog"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TForm f;
    ASSERT_TRUE(ShowWindow(&f.window));
    QWidget* w = c.make(f);
    Settle();
    const bool shown = w->isVisible();
    const auto r = CloseByWindowManager(w);
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find(c.says), std::string::npos) << r.message();
    EXPECT_EQ(w->isVisible(), shown);
  }
}

TEST(UserActionsClick, ChoosesATabWhereItIsDrawn) {
  QTabWidget tabs;
  tabs.addTab(new QWidget, "&Summary");
  tabs.addTab(new QWidget, "Other");
  tabs.resize(300, 200);
  ASSERT_TRUE(ShowWindow(&tabs));
  ASSERT_TRUE(ClickTab(&tabs, "Other"));
  EXPECT_EQ(tabs.currentIndex(), 1);
  ASSERT_TRUE(ClickTab(&tabs, "Summary"));
  EXPECT_EQ(tabs.currentIndex(), 0);
  const auto missing = ClickTab(&tabs, "Output");
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("'&Summary', 'Other'"), std::string::npos) << missing.message();
  // A tab that the bar does not show cannot be clicked.
  tabs.setTabVisible(1, false);
  EXPECT_FALSE(ClickTab(&tabs, "Other"));
}

TEST(UserActionsKeyboard, TypesIntoTheFocusAndWalksWithTab) {
  TForm f;
  ASSERT_TRUE(ShowWindow(&f.window));
  ASSERT_TRUE(Click(f.name));
  ASSERT_TRUE(TypeText("Zoë O'Neil"));
  EXPECT_EQ(f.name->text(), "Zoë O'Neil");
  ASSERT_TRUE(PressKey(Qt::Key_Backspace));
  EXPECT_EQ(f.name->text(), "Zoë O'Nei");
  ASSERT_TRUE(Tab());
  EXPECT_EQ(QApplication::focusWidget(), f.age);
  ASSERT_TRUE(TypeText("42"));
  EXPECT_EQ(f.age->text(), "42");
  ASSERT_TRUE(BackTab());
  EXPECT_EQ(QApplication::focusWidget(), f.name);
  ASSERT_TRUE(FocusByTab(f.add));
  ASSERT_TRUE(PressKey(Qt::Key_Space));
  EXPECT_EQ(f.clicks, 1);
}

TEST(UserActionsKeyboard, FailsWhereNothingHasTheFocusOrTabNeverGetsThere) {
  TForm f;
  ASSERT_TRUE(ShowWindow(&f.window));
  f.window.setFocus();
  ASSERT_TRUE(Click(f.name));
  auto* stranger = new QLineEdit(&f.window);  // never shown
  const auto r = FocusByTab(stranger);
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("Tab never reaches"), std::string::npos) << r.message();
  f.window.hide();
  QApplication::processEvents();
  if (QApplication::focusWidget() == nullptr) {
    EXPECT_FALSE(TypeText("x"));
  }
}

TEST(UserActionsKeyboard, ChoosesInAComboAndAListByKeys) {
  TForm f;
  ASSERT_TRUE(ShowWindow(&f.window));
  ASSERT_TRUE(Click(f.name));
  ASSERT_TRUE(ChooseInCombo(f.sex, "Female"));
  EXPECT_EQ(f.sex->currentText(), "Female");
  ASSERT_TRUE(ChooseInCombo(f.sex, "Male"));
  EXPECT_EQ(f.sex->currentText(), "Male");
  EXPECT_FALSE(ChooseInCombo(f.sex, "Other"));
  ASSERT_TRUE(ChooseInList(f.list, "three"));
  EXPECT_EQ(f.list->currentItem()->text(), "three");
  ASSERT_TRUE(ChooseInList(f.list, "one"));
  EXPECT_EQ(f.list->currentItem()->text(), "one");
}

TEST(UserActionsMenus, OpensContextMenusAndRunsModalOnes) {
  TForm f;
  f.name->setContextMenuPolicy(Qt::CustomContextMenu);
  int asked = 0;
  QString chosen;
  QObject::connect(f.name, &QWidget::customContextMenuRequested, [&](QPoint) {
    ++asked;
    QMenu menu;
    menu.addAction("Copy");
    menu.addAction("Paste");
    RunWhenModal([&](QWidget* popup) {
      auto* m = qobject_cast<QMenu*>(popup);
      ASSERT_NE(m, nullptr);
      EXPECT_TRUE(Click(m, m->actionGeometry(m->actions()[1]).center()));
    });
    if (QAction* a = menu.exec(f.name->mapToGlobal(QPoint(5, 5)))) chosen = a->text();
  });
  ASSERT_TRUE(ShowWindow(&f.window));
  ASSERT_TRUE(Click(f.age));
  ASSERT_TRUE(OpenContextMenu(f.name));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(chosen, "Paste");
  chosen.clear();
  ASSERT_TRUE(RightClick(f.name));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(chosen, "Paste");
}

TEST(UserActionsMenus, RunsADialogOpenedWithExec) {
  TForm f;
  int result = -1;
  QString typed;
  QObject::connect(f.add, &QPushButton::clicked, [&] {
    QDialog dialog(&f.window);
    auto* edit = new QLineEdit(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    RunWhenModal([&](QWidget* d) {
      EXPECT_TRUE(CheckWindow(d));
      EXPECT_TRUE(Click(edit));
      EXPECT_TRUE(TypeText("typed"));
      EXPECT_TRUE(Click(buttons->button(QDialogButtonBox::Ok)));
    });
    result = dialog.exec();
    typed = edit->text();
  });
  ASSERT_TRUE(ShowWindow(&f.window));
  ASSERT_TRUE(Click(f.add));
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(typed, "typed");
}

// After dialogs answered one inside another, or one after another, the
// window they came from takes the keys again, as a window manager gives it
// the focus back.
TEST(UserActionsMenus, GivesTheFocusBackAfterDialogsInTurn) {
  for (const bool nested : {true, false}) {
    SCOPED_TRACE(nested ? "a dialog opened by a modal one" : "a second dialog after the first");
    TForm f;
    auto ask = [&f] {
      QDialog d(&f.window);
      auto* ok = new QPushButton("OK", &d);
      (new QVBoxLayout(&d))->addWidget(ok);
      QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
      return d.exec();
    };
    QDialog outer(&f.window);
    auto* field = new QLineEdit(&outer);
    auto* more = new QPushButton("More", &outer);
    auto* layout = new QVBoxLayout(&outer);
    layout->addWidget(field);
    layout->addWidget(more);
    QObject::connect(more, &QPushButton::clicked, [&] { ask(); });
    auto answer = [] {
      RunWhenModal([](QWidget* d) { EXPECT_TRUE(Click(FindByText<QPushButton>(d, "OK"))); });
    };
    if (nested) {
      RunWhenModal([&](QWidget* d) {
        EXPECT_TRUE(Click(field));
        answer();
        EXPECT_TRUE(Click(more));
        EXPECT_EQ(QApplication::activeWindow(), d);
        EXPECT_TRUE(Tab());
        EXPECT_TRUE(TypeText("x"));
        EXPECT_EQ(field->text(), "x");
        d->close();
      });
      QObject::connect(f.add, &QPushButton::clicked, [&] { outer.exec(); });
    } else {
      // The second dialog's answer is readied while the first is open.
      RunWhenModal([&](QWidget* d) {
        answer();
        EXPECT_TRUE(Click(FindByText<QPushButton>(d, "OK")));
      });
      QObject::connect(f.add, &QPushButton::clicked, [&] {
        ask();
        ask();
      });
    }
    ASSERT_TRUE(ShowWindow(&f.window));
    ASSERT_TRUE(Click(f.add));
    Settle();
    ASSERT_TRUE(Click(f.name));
    EXPECT_TRUE(TypeText("typed"));
    EXPECT_EQ(f.name->text(), "typed");
  }
}

// A menu opened by its keys shows for a moment before the entry's key: the
// dialog the entry opens is the one waited for, however slow the machine.
TEST(UserActionsMenus, AMenuOpenedByItsKeysIsPassedByOnTheWayToTheDialog) {
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu("&File");
  QAction* open = file->addAction("&Open");
  QObject::connect(open, &QAction::triggered, &window, [&window] {
    QDialog dialog(&window);
    dialog.setWindowTitle("Opened");
    dialog.exec();
  });
  window.setCentralWidget(new QLineEdit);
  window.resize(400, 300);
  ASSERT_TRUE(ShowWindow(&window));
  QString seen;
  RunWhenModal([&seen](QWidget* d) {
    seen = d->windowTitle();
    EXPECT_TRUE(PressKey(Qt::Key_Escape));
  });
  ASSERT_TRUE(PressKey(Qt::Key_F, Qt::AltModifier));
  ASSERT_TRUE(file->isVisible());
  QTest::qWait(100);
  ASSERT_TRUE(file->isVisible()) << "the menu was taken for the dialog";
  ASSERT_TRUE(PressKey(Qt::Key_O));
  EXPECT_EQ(seen, "Opened");
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(UserActionsMenus, ChoosesFromTheMenuBarWhatTheMenusShow) {
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu("&File");
  QAction* open = file->addAction("&Open");
  QAction* one = file->addMenu("&Recent")->addAction("One");
  QAction* hidden = file->addAction("Hidden");
  hidden->setVisible(false);
  QAction* disabled = file->addAction("Disabled");
  disabled->setEnabled(false);
  QAction* nowhere = window.addAction("Nowhere");
  std::vector<const QAction*> picked;
  for (QAction* a : {open, one, hidden, disabled, nowhere})
    QObject::connect(a, &QAction::triggered, [&picked, a] { picked.push_back(a); });
  window.setCentralWidget(new QLineEdit);
  window.resize(400, 300);
  ASSERT_TRUE(ShowWindow(&window));
  struct TCase {
    const QAction* action;
    const char* refusal;  // empty where the entry is picked
  } cases[] = {
      {open, ""},
      {one, ""},
      {hidden, "the menus do not show 'Hidden'"},
      {disabled, "'Disabled' is disabled"},
      {nowhere, "'Nowhere' is in no menu of the menu bar"},
  };
  // A dialog the entry opens is the one waited for, not the menu on the way.
  const auto opens = QObject::connect(open, &QAction::triggered, &window, [&window] {
    QDialog dialog(&window);
    dialog.setWindowTitle("Opened");
    dialog.exec();
  });
  QString seen;
  RunWhenModal([&seen](QWidget* d) {
    seen = d->windowTitle();
    EXPECT_TRUE(PressKey(Qt::Key_Escape));
  });
  EXPECT_TRUE(ChooseFromMenuBar(window.menuBar(), open));
  EXPECT_EQ(seen, "Opened");
  QObject::disconnect(opens);
  for (const TCase& c : cases) {
    SCOPED_TRACE(Utf8(c.action->text()));
    picked.clear();
    const ::testing::AssertionResult r = ChooseFromMenuBar(window.menuBar(), c.action);
    if (!*c.refusal) {
      EXPECT_TRUE(r);
      EXPECT_EQ(picked, std::vector<const QAction*>{c.action});
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closes";
    } else {
      EXPECT_FALSE(r);
      EXPECT_EQ(r.message(), std::string(c.refusal));
      EXPECT_TRUE(picked.empty());
    }
  }
}

TEST(UserActionsLinks, ClicksALinkWhereItIsDrawn) {
  QTextBrowser view;
  view.setOpenLinks(false);
  QString clicked;
  QObject::connect(&view, &QTextBrowser::anchorClicked, [&](const QUrl& u) { clicked = u.toString(); });
  QString html = "<p>top</p>";
  for (int i = 0; i < 60; ++i) html += "<p>filler line</p>";
  html += "<p>then <a href=\"add:events\">Add an event</a> here</p>";
  view.setHtml(html);
  view.resize(300, 200);
  ASSERT_TRUE(ShowWindow(&view));
  ASSERT_TRUE(ClickLink(&view, "add:events"));
  EXPECT_EQ(clicked, "add:events");
  EXPECT_FALSE(ClickLink(&view, "missing"));
}

TEST(UserActionsCheckWindow, PassesOnAShownForm) {
  TForm f;
  // A long scrolled panel: rows out of view can be scrolled to.
  auto* area = new QScrollArea;
  auto* rows = new QWidget;
  auto* column = new QVBoxLayout(rows);
  for (int i = 0; i < 30; ++i) column->addWidget(new QLineEdit(QString("row %1").arg(i)));
  area->setWidget(rows);
  area->setWidgetResizable(true);
  area->setFixedHeight(80);
  static_cast<QFormLayout*>(f.window.layout())->addRow("Rows", area);
  // Text that takes Tab as input does not stop the walk.
  auto* notes = new QPlainTextEdit;
  static_cast<QFormLayout*>(f.window.layout())->addRow("Notes", notes);
  auto* hidden = new QLineEdit;
  static_cast<QFormLayout*>(f.window.layout())->addRow(hidden);
  hidden->hide();  // hidden on purpose
  f.window.resize(400, 560);
  ASSERT_TRUE(ShowWindow(&f.window));
  EXPECT_TRUE(CheckWindow(&f.window));
  EXPECT_FALSE(notes->tabChangesFocus());
}

// A window of one control (a help text, a progress window's combo box):
// Tab keeps the focus there, and nothing is out of reach.
TEST(UserActionsCheckWindow, PassesOnAWindowOfOneControl) {
  struct TCase {
    const char* what;
    std::function<QWidget*()> make;
  } cases[] = {
      {"a help text with links",
       [] {
         auto* text = new QTextBrowser;
         text->setHtml("<p><a href='a'>one</a> and <a href='b'>two</a></p>");
         return text;
       }},
      {"a combo box", [] { return new QComboBox; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(c.make());
    column->addWidget(new QLabel("nothing to reach here"));
    window.resize(300, 200);
    ASSERT_TRUE(ShowWindow(&window));
    EXPECT_TRUE(CheckWindow(&window));
  }
  // Two controls where Tab stays on the first is still a fault.
  TForm f;
  f.name->installEventFilter(new TKeepsTab(f.name));
  ASSERT_TRUE(ShowWindow(&f.window));
  const ::testing::AssertionResult r = CheckWindow(&f.window);
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("Tab does not move on from QLineEdit"), std::string::npos) << r.message();
}

// Goes when it loses the focus, as a grid's cell editor does.
class TGoesOnFocusOut : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) o->deleteLater();
    return false;
  }
};

// A control the Tab walk deletes is not looked at again.
TEST(UserActionsCheckWindow, SurvivesAControlTheWalkDeletes) {
  TForm f;
  auto* editor = new QLineEdit;
  editor->setObjectName("editor");
  editor->installEventFilter(new TGoesOnFocusOut(editor));
  static_cast<QFormLayout*>(f.window.layout())->insertRow(1, "Cell", editor);
  QWidget::setTabOrder(f.name, editor);
  QWidget::setTabOrder(editor, f.age);
  ASSERT_TRUE(ShowWindow(&f.window));
  QPointer<QLineEdit> alive(editor);
  EXPECT_TRUE(CheckWindow(&f.window));
  EXPECT_FALSE(alive) << "the walk took the focus from it";
}

// Each case spoils the form a way the data-entry forms were spoilt; the one
// message names every offender.
TEST(UserActionsCheckWindow, NamesEveryOffender) {
  struct TCase {
    const char* what;
    std::function<void(TForm&)> spoil;
    std::vector<const char*> says;
  } cases[] = {
      {"a control made after the window is shown and never shown",
       [](TForm& f) {
         auto* later = new QLineEdit(&f.window);
         later->setObjectName("later");
         later->setGeometry(10, 280, 100, 20);
       },
       {"not shown, though its panel is: QLineEdit \"later\""}},
      {"Tab lands on a control in a strip of no height",
       [](TForm& f) {
         auto* strip = new QWidget(&f.window);
         strip->setGeometry(10, 290, 40, 0);
         auto* b = new QPushButton("+", strip);
         b->setObjectName("plus");
         b->setGeometry(0, 0, 20, 20);
         strip->show();
       },
       {"nothing of it can be seen: QPushButton \"plus\"", "lands on a control that does not show: QPushButton \"plus\""}},
      {"a field cut in half by its panel",
       [](TForm& f) {
         auto* panel = new QWidget(&f.window);
         panel->setGeometry(10, 290, 200, 10);
         auto* e = new QLineEdit(panel);
         e->setObjectName("cut");
         e->setGeometry(0, 0, 200, 24);
         panel->show();
       },
       {"of it can be seen: QLineEdit \"cut\""}},
      {"Tab against reading order",
       [](TForm& f) {
         QWidget::setTabOrder(f.name, f.add);
         QWidget::setTabOrder(f.add, f.age);
       },
       {"Tab goes back against reading order from QPushButton \"add\""}},
      {"two offenders at once",
       [](TForm& f) {
         auto* later = new QLineEdit(&f.window);
         later->setObjectName("later");
         auto* strip = new QWidget(&f.window);
         strip->setGeometry(10, 290, 40, 0);
         auto* b = new QPushButton("+", strip);
         b->setObjectName("plus");
         strip->show();
       },
       {"QLineEdit \"later\"", "QPushButton \"plus\""}},
  };
  ForEachSpoiltForm(cases, [](const TCase& c, TForm& f) {
    const ::testing::AssertionResult r = CheckWindow(&f.window);
    EXPECT_FALSE(r);
    for (const char* s : c.says) EXPECT_NE(std::string(r.message()).find(s), std::string::npos) << r.message();
  });
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Two exclusive pairs of tool buttons on one bar: Tab stops at one button
// of each pair, the arrow keys reach the other, so the check passes.
TEST(UserActionsCheckWindow, AnExclusiveGroupOfToolButtonsIsReachedByItsArrows) {
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  std::vector<QToolButton*> pair;
  for (const char* text : {"One", "Two", "Zoom", "Hand"}) {
    auto* b = new QToolButton(&window);
    b->setText(text);
    b->setCheckable(true);
    row->addWidget(b);
    pair.push_back(b);
  }
  for (int i : {0, 2}) {
    auto* group = new QButtonGroup(&window);
    group->addButton(pair[i]);
    group->addButton(pair[i + 1]);
    pair[i]->setChecked(true);
  }
  window.resize(300, 60);
  ASSERT_TRUE(ShowWindow(&window));
  EXPECT_TRUE(CheckWindow(&window));
  ASSERT_TRUE(FocusByTab(pair[0]));
  ASSERT_TRUE(PressKey(Qt::Key_Right));
  EXPECT_TRUE(HasFocus(pair[1]));
  EXPECT_TRUE(pair[1]->isChecked());
  EXPECT_TRUE(pair[2]->isChecked()) << "the other pair keeps its choice";
}

}  // namespace
}  // namespace qv::test
