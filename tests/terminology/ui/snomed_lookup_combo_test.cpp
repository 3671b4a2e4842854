// The resizable popup and the SNOMED CT look-up combo, driven as a user
// would: typing, keys and clicks on real widgets, the searches answered by
// the terminology peer.
#include "terminology/ui/snomed_lookup_combo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

#include "config/gui_thread.h"
#include "editing/ui/bound_model.h"
#include "framework/error_handler.h"
#include "status_lines.h"
#include "terminology_forms_fixture.h"
#include "combo_window.h"
#include "user_actions.h"

namespace qv {
namespace {

// Runs Action once the condition holds, checked while any loop (the popup's
// own too) runs; the timer dies with the helper.
class TWhen {
 public:
  // The condition is polled every 10 ms from whatever event loop is running, so a helper armed
  // before a blocking call still acts inside that call. The lambda holds a bare pointer to this
  // helper, and the connection ends with the timer it owns.
  TWhen(std::function<bool()> Condition, std::function<void()> Action) {
    QObject::connect(&timer_, &QTimer::timeout, [this, Condition, Action] {
      if (!Condition()) return;
      // Stopped before Action runs, because an Action that waits or pumps events would otherwise
      // let the timer fire again and run it a second time.
      timer_.stop();
      ran = true;
      Action();
    });
    timer_.start(10);
  }
  bool ran = false;

 private:
  QTimer timer_;
};

// ---- the popup ----

struct TPlacementCase {
  const char* name;
  // Anchor and expected rectangle are in the same coordinates as the 800 by 600 work area.
  QRect anchor;
  TPopupAlignment alignment;
  QRect expected;
};

// With a 400 by 300 popup and the anchor {300, 100, 200, 21}, the anchor's right edge is 500, so
// right alignment starts at 500 - 400 = 100 and the top is 100 + 21 = 121. Centring takes the
// anchor's middle, 400, less half the popup, 200.
TEST(ResizablePopup, PlacesThePopupWithinTheWorkArea) {
  const QRect area(0, 0, 800, 600);
  const TPlacementCase cases[] = {
      {"right alignment ends at the anchor's right edge", {300, 100, 200, 21}, TPopupAlignment::Right,
       {100, 121, 400, 300}},
      {"left alignment starts at the anchor", {100, 100, 200, 21}, TPopupAlignment::Left, {100, 121, 400, 300}},
      {"centred", {300, 100, 200, 21}, TPopupAlignment::Center, {200, 121, 400, 300}},
      {"near the bottom it opens above", {300, 500, 200, 21}, TPopupAlignment::Right, {100, 200, 400, 300}},
      {"near the right edge it moves left", {600, 100, 150, 21}, TPopupAlignment::Left, {400, 121, 400, 300}},
      {"never left of the work area", {50, 100, 200, 21}, TPopupAlignment::Right, {0, 121, 400, 300}},
      {"never above it", {300, 200, 200, 21}, TPopupAlignment::Right, {100, 221, 400, 300}},
  };
  // The correcting cases: an anchor at y 500 would need 521 + 300 = 821 of 600, so the popup goes
  // to 500 - 300 = 200. Left alignment at x 600 would end at 1000, so it moves to 800 - 400 = 400.
  // Right alignment at x 50 would start at 250 - 400 = -150, which becomes 0.
  for (const TPlacementCase& c : cases)
    EXPECT_EQ(PopupPlacement(c.anchor, QSize(400, 300), c.alignment, area), c.expected) << c.name;
  // A popup taller than the room above and below ends at the top.
  EXPECT_EQ(PopupPlacement({300, 200, 200, 21}, QSize(400, 500), TPopupAlignment::Right, area).top(), 0);
}

TEST(ResizablePopup, TheGripResizesOnlyWhenBothCoordinatesMoved) {
  QWidget owner;
  owner.setGeometry(100, 100, 200, 100);
  TebSizeGrip grip(&owner);
  grip.SetResizeControl(&owner);
  // The grip is 13 pixels square and sits in the owner's bottom right corner: 200 - 13 = 187 and
  // 100 - 13 = 87.
  EXPECT_EQ(grip.geometry(), QRect(187, 87, 13, 13));
  // The local position is worked out anew for each event, since the grip moves with the owner's
  // corner while the global position is what the test fixes.
  auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, grip.mapFromGlobal(QPointF(global)), QPointF(global), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&grip, &e);
  };
  // All the moves are given relative to this one global point, not to the previous move.
  const QPoint start = grip.mapToGlobal(QPoint(5, 5));
  send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, start + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(owner.size(), QSize(200, 100)) << "a purely horizontal drag";
  // The ignored horizontal move must not become the new reference point. Measured from it, this
  // move would differ by (-30, 30), both coordinates would have changed and the owner would
  // resize.
  send(QEvent::MouseMove, start + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(owner.size(), QSize(200, 100)) << "a purely vertical drag";
  // Both coordinates now differ from the press, so the whole offset is applied at once: 200 + 30
  // and 100 + 20.
  send(QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(owner.size(), QSize(230, 120));
  EXPECT_EQ(grip.geometry(), QRect(217, 107, 13, 13)) << "the grip follows the corner";
  // Above the owner's top-left corner the pointer counts as at it.
  send(QEvent::MouseMove, owner.mapToGlobal(QPoint(-50, -50)), Qt::NoButton, Qt::LeftButton);
  // The last applied pointer position is start + (30, 20), and start lies at (192, 92) within the
  // owner. Taking the pointer as at the corner gives 230 - 192 - 30 = 8 and 120 - 92 - 20 = 8. The
  // real position, 50 further out, would give negative sizes.
  EXPECT_EQ(owner.size(), QSize(230 - start.x() - 30 + owner.mapToGlobal(QPoint(0, 0)).x(),
                                120 - start.y() - 20 + owner.mapToGlobal(QPoint(0, 0)).y()));
  // Without the button held nothing happens.
  const QSize before = owner.size();
  // Both coordinates change here, so the missing button is the only thing that can hold the resize
  // back.
  send(QEvent::MouseMove, start + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(owner.size(), before);
}

// A form with an anchor edit, a button outside the popup and a panel whose list is lent to the
// popup while it shows. The tests read the order of the panel's callbacks from events and the
// clicks that got through to the button from clicks.
class PopupWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form.setGeometry(50, 50, 500, 300);
    anchor = new QLineEdit(&form);
    anchor->setGeometry(250, 10, 200, 21);
    button = new QPushButton("Other", &form);
    button->setGeometry(10, 200, 80, 25);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    panel = new TResizablePopupPanel(&form);
    list = new QListWidget(panel);
    list->addItems({"one", "two"});
    // The popup takes its size from the panel, so 400 by 150 is what the geometry checks expect.
    panel->resize(400, 150);
    panel->OnPopup = [this] { events.push_back("popup"); };
    panel->OnClose = [this] { events.push_back("close"); };
    ASSERT_TRUE(test::ShowWindow(&form));
    // Gives the anchor the focus, which the tests expect back after the popup has closed.
    ASSERT_TRUE(test::Click(anchor));
  }
  // Pops up, runs Drive once the popup shows, and answers whether the
  // popup had closed by the time Popup returned.
  void PopupAnd(std::function<void(TebRzPopup&)> Drive) {
    // Armed before Popup, because Popup does not return until the popup is closed and Drive can
    // run only from inside its loop. Drive therefore has to bring about the closing, or the test
    // hangs.
    TWhen when([this] { return panel->PopupWindow() && panel->PopupWindow()->isVisible(); },
               [this, Drive] { Drive(*panel->PopupWindow()); });
    panel->Popup(anchor);
    EXPECT_TRUE(when.ran);
    EXPECT_FALSE(panel->Showing());
    EXPECT_EQ(list->parentWidget(), panel) << "the content went back";
  }
  QWidget form;
  QLineEdit* anchor;
  QPushButton* button;
  TResizablePopupPanel* panel;
  QListWidget* list;
  int clicks = 0;
  std::vector<std::string> events;
};

TEST_F(PopupWindow, OpensUnderTheAnchorWithTheContentAndAClickOutsideClosesIt) {
  PopupAnd([this](TebRzPopup& popup) {
    EXPECT_TRUE(panel->Showing());
    EXPECT_EQ(list->window(), &popup);
    EXPECT_EQ(popup.KeyboardTarget(), list);
    // In the anchor's coordinates the popup starts at 200 - 400 = -200, so that it ends at the
    // anchor's right edge, and its top is just under the 21 pixel high anchor.
    EXPECT_EQ(popup.geometry(), QRect(anchor->mapToGlobal(QPoint(200 - 400, 21)), QSize(400, 150)));
    EXPECT_EQ(popup.Grip()->geometry(), QRect(387, 137, 13, 13));
    // Asking again while open returns at once and changes nothing.
    panel->Popup(anchor);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(test::Click(button));
  });
  // The closing click is swallowed. The second click below, made with no popup open, shows that
  // the button does react otherwise.
  EXPECT_EQ(clicks, 0) << "the click that closed the popup reached the button";
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "close"}));
  // The focus returns through events that are still queued when Popup comes back, so they are run
  // before it is checked.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), anchor) << "the focus went back";
  EXPECT_TRUE(test::Click(button));
  EXPECT_EQ(clicks, 1);
  // The panel lets go of the closed popup only while events are processed; until then PopupWindow
  // may still answer it.
  QApplication::processEvents();
  EXPECT_EQ(panel->PopupWindow(), nullptr);
}

TEST_F(PopupWindow, AClickInsideIsDeliveredAndTheKeysReachTheContent) {
  PopupAnd([this](TebRzPopup& popup) {
    list->setCurrentRow(0);
    EXPECT_TRUE(test::Click(list->viewport(), list->visualItemRect(list->item(1)).center()));
    EXPECT_EQ(list->currentRow(), 1);
    // Typed into the form, handled by the list.
    EXPECT_TRUE(test::PressKey(Qt::Key_Up));
    EXPECT_EQ(list->currentRow(), 0);
    // A platform that activates the popup all the same (offscreen does):
    // the form has the keys back.
    popup.activateWindow();
    // Leaves time for the activation to arrive and for the form to take it back before the active
    // window is compared.
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_TRUE(test::PressKey(Qt::Key_Down));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(anchor->text().isEmpty());
    EXPECT_TRUE(panel->Showing());
    // Nothing above closes the popup, so Drive has to ask for it to end the loop in Popup.
    PostClosePopup(&form);
  });
}

TEST_F(PopupWindow, EscapeBackspaceAndDeactivationClose) {
  // The ways are tried one after another on the same panel, so each of them also shows that the
  // panel can be opened again after the one before.
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"Escape", [] { EXPECT_TRUE(test::PressKey(Qt::Key_Escape)); }},
      {"Backspace", [] { EXPECT_TRUE(test::PressKey(Qt::Key_Backspace)); }},
      {"another application",
       [] {
         QEvent deactivate(QEvent::ApplicationDeactivate);
         // Sent straight to the application object, as the test has no second application to
         // switch to.
         QCoreApplication::sendEvent(qApp, &deactivate);
       }},
      {"the focus to another control",
       [this] {
         // Where the platform lets the popup take the activation, the form
         // has it back first, as the user has it all along.
         form.activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
         button->setFocus();
       }},
      {"another window of the program",
       [] {
         // This window lives only inside the lambda, so the wait below has to see it active before
         // it is destroyed again.
         QWidget other;
         other.show();
         other.activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
       }},
  };
  for (const auto& [name, close] : ways) {
    SCOPED_TRACE(name);
    PopupAnd([&](TebRzPopup&) { close(); });
    // Runs what the closing left queued, so that the next way starts without remains of this one.
    QApplication::processEvents();
  }
  EXPECT_EQ(clicks, 0);
}

// Lending moves the lists from the panel to the popup and back. If a round trip changed their
// order, another list would come first and get the keys in the next popup, which is why several
// rounds are compared.
TEST_F(PopupWindow, EveryPopupLendsTheContentInTheSameOrderAndIsFreed) {
  auto* second = new QListWidget(panel);
  second->setObjectName("B");
  list->setObjectName("A");
  std::vector<std::string> seen;
  for (int round = 0; round < 5; ++round) {
    PopupAnd([&](TebRzPopup& popup) {
      std::string order;
      for (QObject* o : popup.children())
        if (qobject_cast<QListWidget*>(o)) order += FromQString(o->objectName());
      // Joins the name of the list that gets the keys with the order of the lists in the popup, so
      // a change in either makes the entries differ.
      seen.push_back(FromQString(popup.KeyboardTarget()->objectName()) + "/" + order);
      PostClosePopup(&form);  // closed as the look-up combo closes it
    });
    std::string order;
    for (QObject* o : panel->children()) order += FromQString(o->objectName());
    EXPECT_EQ(order, "AB") << "the panel keeps its order";
  }
  QApplication::processEvents();
  // A set keeps equal entries once, so a size of 1 means that all five rounds saw the same target
  // and order.
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 1u) << seen.front() << " then " << seen.back();
  // Processing events does not by itself run deferred deletions here, so they are asked for by
  // type before the leftover popups are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The popup class has no meta object of its own: found by its C++ class.
  int popups = 0;
  for (QWidget* w : form.findChildren<QWidget*>()) popups += dynamic_cast<TebRzPopup*>(w) != nullptr;
  EXPECT_EQ(popups, 0) << "every closed popup was freed";
}

// ---- the look-up combo ----

// A cache whose background searches report a set count at once.
class TCountingCache : public TSMCache {
 public:
  explicit TCountingCache(int Count) : count_(Count) {}
  // Records the text and answers with the count in wParam, the way a finished search is reported
  // to the combo. The window is held weakly: when it is already gone nothing is posted, but the
  // search still counts as started.
  bool RunQueryInBackground(const Ref<ISMQuery>& Query, std::weak_ptr<IMessageWindow> Window) override {
    searched.push_back(Query->GetSearchText());
    if (auto w = Window.lock()) w->PostMessage(WM_SMQUERY_DONE, static_cast<uintptr_t>(count_), 0);
    return true;
  }
  std::vector<std::string> searched;

 private:
  int count_;
};

// The program's message windows come with the configuration forms, which
// stand above this library: here each post is a queued call on a receiver
// that dies with the window.
class TQueuedWindow : public IMessageWindow {
 public:
  explicit TQueuedWindow(TWindowProc Proc) : proc_(std::move(Proc)) {}
  // Queued rather than called directly, so a search that reports from inside RunQueryInBackground
  // reaches the window procedure only after that call has returned.
  void PostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override {
    QMetaObject::invokeMethod(&receiver_, [this, msg, wParam, lParam] { proc_(msg, wParam, lParam); },
                              Qt::QueuedConnection);
  }

 private:
  TWindowProc proc_;
  QObject receiver_;
};

// Sets up a focused combo on a shown form, with message windows that work through the Qt event
// loop. A test that replaces the search cache has to put the old one back itself.
class SnomedLookupCombo : public test::TerminologyForms {
 protected:
  void SetUp() override {
    test::TerminologyForms::SetUp();
    TGuiThreadServices s;
    s.AllocateWindow = [](TWindowProc proc) { return std::make_unique<TQueuedWindow>(std::move(proc)); };
    // In place before the combo is built, so the combo gets a queued window whenever it asks for
    // one. The former services are kept for TearDown.
    oldThread_ = SetGuiThreadServices(std::move(s));
    form.setGeometry(50, 50, 500, 400);
    combo = new TSnomedLookupCombo(&form);
    combo->setGeometry(10, 10, 200, 21);
    combo->OnValueChange = [this](QObject*) { ++changes; };
    other = new QPushButton("Other", &form);
    other->setGeometry(10, 300, 80, 25);
    ASSERT_TRUE(test::ShowWindow(&form));
    ASSERT_TRUE(test::Click(combo));
  }
  // The first column of the top-level rows only; children in the tree are not listed.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    auto* m = combo->Tree()->Model();
    for (int r = 0; r < m->rowCount({}); ++r) rows.push_back(FromQString(m->index(r, 0, {}).data().toString()));
    return rows;
  }
  void TearDown() override {
    // The services are shared beyond this fixture, so the former ones go back before the base
    // class takes its own set-up down.
    SetGuiThreadServices(oldThread_);
    test::TerminologyForms::TearDown();
  }
  TGuiThreadServices oldThread_;
  QWidget form;
  TSnomedLookupCombo* combo;
  QPushButton* other;
  int changes = 0;
};

TEST_F(SnomedLookupCombo, AFourthCharacterSearchesAfterThePauseAndTheTreeGivesTheValue) {
  // A count of 0 lets the first half watch when a search starts without anything dropping down.
  auto cache = MakeRef<TCountingCache>(0);
  Ref<ISMCache> old = SetSMCache(cache);
  test::TypeInto(combo, "hea");
  QTest::qWait(2300);
  EXPECT_TRUE(cache->searched.empty()) << "three characters searched";
  test::TypeInto(combo, "r");
  // Has to stay shorter than the combo's pause. The loop below then allows up to 120 * 25 = 3000
  // ms more, so a search counts as on time between about 1.5 and 4.5 seconds after the fourth
  // character.
  QTest::qWait(1500);
  EXPECT_TRUE(cache->searched.empty()) << "searched before the pause ended";
  for (int i = 0; i < 120 && cache->searched.empty(); ++i) QTest::qWait(25);
  EXPECT_EQ(cache->searched, std::vector<std::string>{"hear"});
  // Lets the posted count of 0 reach the combo before the timer is looked at.
  QTest::qWait(100);
  EXPECT_TRUE(combo->SearchTimer().isActive()) << "nothing found stops the timer";
  SetSMCache(old);

  // The real cache now: a handful of concepts found drops down.
  std::vector<std::string> shown;
  TWhen when([this] { return combo->DroppedDown(); },
             [&] {
               shown = Rows();
               EXPECT_TRUE(test::PressKey(Qt::Key_Return));  // the first row is selected
             });
  // Completes "hear" to "heart", so LastSearched below tells this search from the one before it.
  test::TypeInto(combo, "t");
  for (int i = 0; i < 100 && !when.ran; ++i) QTest::qWait(50);
  ASSERT_TRUE(when.ran);
  EXPECT_EQ(combo->LastSearched(), "heart");
  // Stops the test here when no rows came, because front() below needs at least one.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(combo->Value()->GetNameOfCodingSystem(), "SNOMED-CT");
  EXPECT_FALSE(combo->Value()->GetIdentifier().empty());
  EXPECT_EQ(FromQString(combo->text()), shown.front());
  // Five characters were typed and one row taken, so only taking the row counts as a change of
  // value.
  EXPECT_EQ(changes, 1);
  QApplication::processEvents();
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(SnomedLookupCombo, ManyResultsOnlyReportTheirNumber) {
  auto cache = MakeRef<TCountingCache>(150);
  Ref<ISMCache> old = SetSMCache(cache);
  TStatusLines status;
  // Shortens the pause, so the test need not sit through the real one.
  combo->SearchTimer().setInterval(20);
  test::TypeInto(combo, "heart");
  for (int i = 0; i < 50 && cache->searched.empty(); ++i) QTest::qWait(20);
  QTest::qWait(50);
  SetSMCache(old);
  EXPECT_EQ(cache->searched, std::vector<std::string>{"heart"});
  EXPECT_EQ(status.lines, std::vector<std::string>{"0:Search returned 150 results"});
  EXPECT_FALSE(combo->DroppedDown());
  // The panel comes with the first drop-down, so a null panel also rules out a popup that opened
  // and closed again unnoticed.
  EXPECT_EQ(combo->Panel(), nullptr) << "dropped down";
}

TEST_F(SnomedLookupCombo, EscapeWithoutAChoiceEmptiesAndAChosenValueSurvivesAnotherLook) {
  TWhen escape([this] { return combo->DroppedDown(); }, [this] { EXPECT_TRUE(test::PressKey(Qt::Key_Escape)); });
  test::TypeInto(combo, "heart");
  // Return does not wait for the pause, and KeyIn comes back only after the drop-down has closed,
  // so ran can be checked on the next line.
  test::KeyIn(combo, Qt::Key_Return);  // drops down at once
  ASSERT_TRUE(escape.ran);
  EXPECT_TRUE(combo->text().isEmpty());
  EXPECT_TRUE(combo->Value()->GetIdentifier().empty());
  EXPECT_TRUE(combo->SearchTimer().isActive());

  combo->SetValue(MakeRef<TDefaultCE>("22298006", "Myocardial infarction", "SNOMED-CT"));
  // Setting the text from code leaves the value alone, unlike typing, so the combo still holds the
  // concept while it searches for its identifier.
  combo->setText("22298006");  // a fixture: the identifier as the text to search
  std::string current;
  TWhen look([this] { return combo->DroppedDown(); },
             [&] {
               if (Ref<ISMTreeData> d = combo->Tree()->Model()->DataOf(combo->Tree()->currentIndex()))
                 current = d->ConceptID();
               // Closes the drop-down without taking a row; the value must then stay as it was.
               EXPECT_TRUE(test::Click(other));
             });
  test::KeyIn(combo, Qt::Key_F4);
  ASSERT_TRUE(look.ran);
  EXPECT_EQ(current, "22298006") << "the value's row is the current one";
  EXPECT_EQ(combo->Value()->GetIdentifier(), "22298006");
  // Covers both halves: neither emptying on Escape nor SetValue nor closing without a choice
  // reports a change.
  EXPECT_EQ(changes, 0);
}

// Words pasted from the context menu after a concept was chosen are an
// edit as much as typed ones: the concept goes.
TEST_F(SnomedLookupCombo, APasteFromTheContextMenuDropsTheChosenConcept) {
  combo->SetValue(MakeRef<TDefaultCE>("22298006", "Myocardial infarction", "SNOMED-CT"));
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::FocusByTab(combo));
  // Puts the cursor behind the text and drops any selection that came with the focus by Tab;
  // otherwise the paste would replace the name instead of adding to it.
  EXPECT_TRUE(test::PressKey(Qt::Key_End));
  QGuiApplication::clipboard()->setText(" of the left ventricle");
  // Stops here if the platform's clipboard does not hold the text, before the paste could be
  // blamed for it.
  ASSERT_EQ(QGuiApplication::clipboard()->text().toStdString(), " of the left ventricle");
  bool pasted = false;
  test::RunWhenModal([&pasted](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    // An ASSERT leaves only this lambda. The pasted flag then stays false, and the wait below is
    // what fails the test.
    ASSERT_TRUE(menu);
    QAction* paste = nullptr;
    // Compared by its beginning, as the text of the action may go on with the shortcut.
    for (QAction* a : menu->actions())
      if (a->text().startsWith("&Paste")) paste = a;
    ASSERT_TRUE(paste);
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_TRUE(test::Click(menu, menu->actionGeometry(paste).center()));
    pasted = true;
  });
  ASSERT_TRUE(test::OpenContextMenu(combo));
  // The line edit's menu pops up without blocking.
  ASSERT_TRUE(QTest::qWaitFor([&] { return pasted; }, 5000));
  EXPECT_EQ(combo->text().toStdString(), "Myocardial infarction of the left ventricle");
  EXPECT_EQ(combo->Value()->GetIdentifier(), "");
}

TEST_F(SnomedLookupCombo, AValueWithoutANumericIdentifierPreselectsTheFirstRow) {
  combo->SetValue(MakeRef<TDefaultCE>("abc", "Something", "SNOMED-CT"));
  combo->setText("heart");  // a fixture: typing would drop the value
  QModelIndex current;
  int rows = 0;
  TWhen look([this] { return combo->DroppedDown(); },
             [&] {
               current = combo->Tree()->currentIndex();
               rows = combo->Tree()->RootCount();
               EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
             });
  EXPECT_TRUE(test::PressKey(Qt::Key_F4));
  ASSERT_TRUE(look.ran);
  // With no rows at all there would be no first row to be current.
  ASSERT_GT(rows, 0);
  EXPECT_EQ(current.row(), 0);
  EXPECT_FALSE(current.parent().isValid());
  // The same Escape empties the combo in the test above, where there was no identifier; here the
  // value is kept even though its identifier is no number.
  EXPECT_EQ(combo->Value()->GetIdentifier(), "abc") << "a value with an identifier and a text stays";
}

TEST_F(SnomedLookupCombo, AClickOnARowsLabelTakesIt) {
  test::TypeInto(combo, "heart");
  std::string clicked;
  TWhen look([this] { return combo->DroppedDown(); },
             [&] {
               TSnomedVT* tree = combo->Tree();
               const QModelIndex row = tree->Model()->index(0, 0, {});
               clicked = tree->Model()->DataOf(row)->ConceptID();
               // The middle of the row's visible rectangle lies on its label, so this click
               // selects by the text.
               EXPECT_TRUE(test::Click(tree->viewport(), tree->visualRect(row).center()));
             });
  test::KeyIn(combo, Qt::Key_F4);
  ASSERT_TRUE(look.ran);
  QApplication::processEvents();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Value()->GetIdentifier(), clicked);
  EXPECT_EQ(changes, 1);
}

TEST_F(SnomedLookupCombo, AnUnknownIdentifierGivesAnEmptyDropDownAndTheGripWidthIsKept) {
  int rows = -1;
  TWhen look([this] { return combo->DroppedDown(); },
             [&] {
               rows = combo->Tree()->RootCount();
               TebRzPopup* popup = combo->Panel()->PopupWindow();
               // The width used while the user has not resized the drop-down.
               EXPECT_EQ(popup->width(), 400);
               // QRect::right is the last pixel inside, left + width - 1, so the combo's side
               // takes width() - 1 as well.
               EXPECT_EQ(popup->geometry().right(), combo->mapToGlobal(QPoint(combo->width() - 1, 0)).x());
               // Stands for a drag of the grip; the width of 520 has to come back in DropDownWidth
               // after closing.
               popup->resize(520, 300);
               // The tree's F4 closes through the combo.
               EXPECT_TRUE(test::PressKey(Qt::Key_F4));
             });
  // Moves the combo right, so that a 400 wide popup fits. At x 10 its right edge would be 210 in
  // the form, and the popup would be pushed off that edge by the work area.
  combo->setGeometry(280, 10, 200, 21);
  combo->setText("999999999");
  test::KeyIn(combo, Qt::Key_F4);
  ASSERT_TRUE(look.ran);
  EXPECT_EQ(rows, 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(combo->DropDownWidth, 520);
}

TEST_F(SnomedLookupCombo, LoadsSavesAndValidatesTheBoundField) {
  test::TFieldStoreModel model;
  TRzErrorHandler handler;
  // Validation messages go into this handler, from which the cases below read them.
  model.ErrorHandler = &handler;
  test::Bind(*combo, model, "Observation_Value");
  model.Load();
  EXPECT_EQ(FromQString(combo->text()), "HL7 field unassigned");

  // A code from another coding system is not taken over: the combo shows its prompt and holds no
  // identifier.
  model.fields["Observation_Value"] = MakeRef<TDefaultCE>("1234-5", "Glucose", "LN");
  model.Load();
  EXPECT_EQ(FromQString(combo->text()), "Type to search snomed");
  EXPECT_TRUE(combo->Value()->GetIdentifier().empty());

  model.fields["Observation_Value"] = MakeRef<TDefaultCE>("22298006", "Heart attack", "SNOMED-CT");
  model.Load();
  EXPECT_EQ(FromQString(combo->text()), "Heart attack");
  EXPECT_EQ(combo->Value()->GetIdentifier(), "22298006");

  // Reporting and saving are judged apart: "12a4" is reported and still saved, while "-1" counts
  // as no value. An empty identifier with NullAllowed is neither reported nor saved.
  struct TCase {
    const char* id;
    bool nullAllowed;
    std::vector<std::string> found;
    bool saved;
  };
  const TCase cases[] = {
      {"22298006", false, {}, true},
      {"12a4", false, {"SNOMED ident error 12a4"}, true},
      {"-1", false, {"SNOMED field requires value"}, false},
      {"", false, {"SNOMED field requires value"}, false},
      {"", true, {}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.id);
    combo->SetValue(MakeRef<TDefaultCE>(c.id, "Some text", "SNOMED-CT"));
    combo->NullAllowed = c.nullAllowed;
    // Emptied, so that a field found after Save can only have been written by it.
    model.fields.clear();
    model.Validate(false);
    std::vector<std::string> found;
    // Holds the messages of the latest validation only: the last case expects none right after one
    // that reported.
    for (const TRzError& e : handler.Items()) {
      EXPECT_EQ(e.Kind, TRzErrorKind::Validation);
      found.push_back(e.Message);
    }
    EXPECT_EQ(found, c.found);
    model.Save();
    // Checked with count before the field is read, because operator[] would itself add a missing
    // field.
    ASSERT_EQ(model.fields.count("Observation_Value"), c.saved ? 1u : 0u);
    if (c.saved) {
      EXPECT_EQ(As<IHL7CE>(model.fields["Observation_Value"])->GetIdentifier(), c.id);
    }
  }
}

}  // namespace
}  // namespace qv
