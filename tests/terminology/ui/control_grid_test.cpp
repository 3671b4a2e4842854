/*
 * Exercises a grid that stacks panels from top to bottom, each starting where the one above ends.
 * The fixture registers a small panel class by name, lets the grid create panels from it, and
 * reads positions and tags back to check the stacking. Changes of height, removals and drops
 * restack the panels at once, unless an update is open. Selection follows the keyboard focus, so
 * the grid has to be shown before clicks can select anything. A class name must be set before the
 * first panel is added.
 */
#include "terminology/ui/control_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <array>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include "framework/framework.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// A panel with one edit; empty while its edit is.
class TTestPanel : public TebControlPanel {
 public:
  std::string ClassName() const override { return "TTestPanel"; }
  // Creates the edit that HasContent and FocusFirst dereference, so it must run before either of
  // them. The panel is the edit's Qt parent and deletes it.
  void CreateContent() override {
    edit = new QLineEdit(this);
    edit->setGeometry(2, 2, 60, 18);
  }
  bool HasContent() override { return !edit->text().isEmpty(); }
  void FocusFirst() override { edit->setFocus(); }
  QLineEdit* edit = nullptr;
};
// Registered during static initialisation, before a test runs, so the grid can create the class
// from the name alone.
const TClassRegistration<TTestPanel> panelClass("TTestPanel");

// Registered but not derived from the panel class, so the lookup by name succeeds and the failure
// comes from the cast.
class TNotAPanel : public TObject {};
const TClassRegistration<TNotAPanel> otherClass("TNotAPanel");

class ControlGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.resize(300, 400);
    grid.SetPanelClassName("TTestPanel");
    ASSERT_TRUE(test::ShowWindow(&grid));
  }
  // Panels with the given heights; each panel's tag is its first position + 1.
  void Add(std::initializer_list<int> heights) {
    for (int h : heights) {
      TebControlPanel* p = grid.AddPanel("k" + std::to_string(grid.GetPanelCount()), grid.GetPanelCount() + 1);
      // The height is set after the panel has joined the grid, so the stacking must follow the
      // resize. Width is left as the grid set it.
      p->resize(p->width(), h);
    }
  }
  std::vector<int> Tops() const {
    std::vector<int> tops;
    for (int i = 0; i < grid.GetPanelCount(); ++i) tops.push_back(grid.GetPanel(i)->y());
    return tops;
  }
  std::vector<int> Order() const {
    std::vector<int> tags;
    for (int i = 0; i < grid.GetPanelCount(); ++i) tags.push_back(grid.GetPanel(i)->GetTag());
    return tags;
  }
  // Drops the panel at position `from` on the upper or lower half of the one at `onto`.
  void Drop(int from, int onto, bool upperHalf) {
    TebControlPanel* target = grid.GetPanel(onto);
    QMimeData data;
    // The drag data is the panel's address written as a decimal number, which has meaning only
    // inside this process and while the panel lives.
    data.setData(TebControlPanel::kDragFormat, QByteArray::number(reinterpret_cast<quintptr>(grid.GetPanel(from))));
    // One pixel above or below the middle decides between before and after. For a target 60 high,
    // y is 29 or 31.
    const QPointF at(5, upperHalf ? target->height() / 2 - 1 : target->height() / 2 + 1);
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }

  TebControlGrid grid;
};

TEST_F(ControlGrid, PanelsStackAndFollowAChangeOfHeightOrARemoval) {
  std::vector<TebControlPanel*> added;
  grid.onAddPanel = [&](TebControlGrid* sender, TebControlPanel* panel) {
    EXPECT_EQ(sender, &grid);
    added.push_back(panel);
  };
  Add({40, 60, 30});
  EXPECT_EQ(added.size(), 3u);
  EXPECT_EQ(Tops(), (std::vector<int>{0, 40, 100}));
  EXPECT_EQ(grid.GetPanel(0)->width(), grid.viewport()->width());
  // Ten more pixels on the first panel push both others down by ten, from 40 and 100 to 50 and
  // 110.
  grid.GetPanel(0)->resize(grid.GetPanel(0)->width(), 50);
  EXPECT_EQ(Tops(), (std::vector<int>{0, 50, 110}));
  EXPECT_EQ(grid.RemovePanel(1, true), nullptr);
  EXPECT_EQ(Tops(), (std::vector<int>{0, 50}));
  EXPECT_EQ(Order(), (std::vector<int>{1, 3}));
}

TEST_F(ControlGrid, ADroppedPanelGoesBeforeOrAfterTheOneItLandsOn) {
  // Tags give the expected order after the drop. The middle panel dropped on its own upper half
  // stays, but on its own lower half it moves one place down, giving 1, 3, 2. The last panel has
  // nowhere further to go and stays.
  struct Case {
    int from, onto;
    bool upper;
    std::vector<int> order;
  } cases[] = {
      {0, 2, false, {2, 3, 1}}, {0, 2, true, {2, 1, 3}}, {1, 1, true, {1, 2, 3}},
      {1, 1, false, {1, 3, 2}}, {2, 2, false, {1, 2, 3}}, {2, 0, true, {3, 1, 2}},
  };
  for (const auto& c : cases) {
    while (grid.GetPanelCount() > 0) grid.RemovePanel(0, true);
    Add({40, 60, 30});
    Drop(c.from, c.onto, c.upper);
    EXPECT_EQ(Order(), c.order) << c.from << " on " << c.onto << (c.upper ? " upper" : " lower");
    const std::vector<int> heights{40, 60, 30};
    int top = 0;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(grid.GetPanel(i)->y(), top);
      // The tag minus one finds the height a panel was created with, wherever it now stands. For
      // the order 2, 3, 1 the tops must be 0, 60 and 90.
      top += heights[grid.GetPanel(i)->GetTag() - 1];
    }
  }
  // A panel of another grid is no drop here.
  TebControlGrid other;
  other.SetPanelClassName("TTestPanel");
  TebControlPanel* stranger = other.AddPanel("x", 9);
  // The call must return quietly and leave both grids as they were.
  grid.MovePanel(stranger, grid.GetPanel(0), true);
  EXPECT_EQ(grid.GetPanelCount(), 3);
  EXPECT_EQ(other.GetPanelCount(), 1);
}

TEST_F(ControlGrid, NothingRestacksUntilTheOutermostEndUpdate) {
  grid.BeginUpdate();
  grid.BeginUpdate();
  Add({40, 60, 30});
  grid.GetPanel(0)->resize(grid.GetPanel(0)->width(), 50);
  // Closes the inner update only. A restack here would put the third panel at 50 + 60 = 110, but
  // it still stands at 100.
  grid.EndUpdate();
  const std::vector<int> tops = Tops();
  EXPECT_EQ(tops[0], 0);
  EXPECT_EQ(tops[2], 100) << "the third kept the top it had when added";
  grid.EndUpdate();
  EXPECT_EQ(Tops(), (std::vector<int>{0, 50, 110}));
}

TEST_F(ControlGrid, TheFocusedPanelIsSelectedAndRemovingItSelectsNone) {
  Add({40, 60, 30});
  grid.SetRowSelectColour(QColor(10, 20, 30));
  EXPECT_EQ(grid.GetSelectedIndex(), -1);
  auto* second = static_cast<TTestPanel*>(grid.GetPanel(1));
  // The edit ends well left of x = 100, so this click lands on the panel itself and not in its
  // edit.
  EXPECT_TRUE(test::Click(second, QPoint(100, 30)));
  EXPECT_EQ(grid.GetSelectedIndex(), 1);
  EXPECT_EQ(second->palette().color(QPalette::Window), QColor(10, 20, 30));
  // Focus moving into another panel's edit selects that panel.
  EXPECT_TRUE(test::Click(static_cast<TTestPanel*>(grid.GetPanel(2))->edit));
  EXPECT_EQ(grid.GetSelectedIndex(), 2);
  EXPECT_NE(second->palette().color(QPalette::Window), QColor(10, 20, 30));
  grid.RemovePanel(2, true);
  EXPECT_EQ(grid.GetSelectedIndex(), -1);
  // Inside an update the panel selected at its start gets the focus back.
  EXPECT_TRUE(test::Click(grid.GetPanel(0), QPoint(100, 20)));
  grid.BeginUpdate();
  // Takes the focus away from the panel, which clears the selection at once even though the update
  // is still open.
  grid.setFocus();
  EXPECT_EQ(grid.GetSelectedIndex(), -1);
  grid.EndUpdate();
  EXPECT_EQ(grid.GetSelectedIndex(), 0);
  // The focus returns to the edit, which is where the panel's FocusFirst puts it.
  EXPECT_TRUE(static_cast<TTestPanel*>(grid.GetPanel(0))->edit->hasFocus());
}

TEST_F(ControlGrid, EmptyPanelsAreRemovedAndTheRestKept) {
  Add({20, 20, 20, 20});
  // Panels the user has filled (a fixture: what is kept is the grid's call).
  static_cast<TTestPanel*>(grid.GetPanel(1))->edit->setText("kept");
  static_cast<TTestPanel*>(grid.GetPanel(3))->edit->setText("kept");
  grid.RemoveEmptyPanels();
  EXPECT_EQ(Order(), (std::vector<int>{2, 4}));
  EXPECT_EQ(Tops(), (std::vector<int>{0, 20}));
  grid.RemoveEmptyPanels();
  EXPECT_EQ(Order(), (std::vector<int>{2, 4}));
  // Now the two empty panels are neighbours. Both must go, so a removal may not make the sweep
  // skip the panel that moves up into its place.
  for (int i = 0; i < 2; ++i) static_cast<TTestPanel*>(grid.GetPanel(i))->edit->clear();
  grid.RemoveEmptyPanels();
  EXPECT_EQ(grid.GetPanelCount(), 0);
}

TEST_F(ControlGrid, PanelClassesAreCheckedByName) {
  TebControlGrid bare;
  try {
    bare.AddPanel("a", 0);
    ADD_FAILURE() << "a panel without a class";
  } catch (const EAssertionFailed& e) {
    // rfind with position 0 tests for a prefix, so whatever follows these words in the message is
    // left open.
    EXPECT_EQ(std::string(e.what()).rfind("No default panel Class Defined", 0), 0u) << e.what();
  }
  try {
    bare.SetPanelClassName("TNoSuchPanel");
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TNoSuchPanel not found");
  }
  bare.SetPanelClassName("TNotAPanel");
  // The wrong type is noticed when a panel is created, not when the name is set, and the failed
  // attempt leaves no panel behind.
  EXPECT_THROW(bare.AddPanel("a", 0), EInvalidCast);
  EXPECT_EQ(bare.GetPanelCount(), 0);
}

class TStatusRecorder : public TebInterfacedObject, public IStatusListener {
 public:
  void GlyphChanged(const std::string&, int32_t, int32_t) override {}
  void TextChanged(const std::string&, int32_t) override {}
  // Keeps the code and both values of an event and drops its text.
  void EventSignalled(int32_t code, const std::string&, int32_t value1, int32_t value2) override {
    events.push_back({code, value1, value2});
  }
  std::vector<std::array<int32_t, 3>> events;
};

TEST_F(ControlGrid, AClickOnTheGridSendsStatusEvent33WithItsTag) {
  auto recorder = MakeRef<TStatusRecorder>();
  Ref<IStatusManager> status = GetFramework()->GetStatusManager();
  status->AddListener(recorder.get());
  grid.SetTag(77);
  Add({40});
  // A click on a panel is the panel's own.
  EXPECT_TRUE(test::Click(grid.GetPanel(0), QPoint(100, 20)));
  EXPECT_TRUE(recorder->events.empty());
  // The one panel is 40 high, so y = 300 hits the empty viewport below it.
  EXPECT_TRUE(test::Click(grid.viewport(), QPoint(100, 300)));
  // The status manager comes from the framework and was given a plain pointer, so the recorder is
  // taken off before the test ends.
  status->RemoveListener(recorder.get());
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0], (std::array<int32_t, 3>{33, 77, 0})) << "the Tag is the first value";
}

// Removing a panel above the remembered one keeps the same panel to come
// back to at the end of an update.
TEST_F(ControlGrid, TheRememberedPanelFollowsARemovalAboveIt) {
  Add({40, 40, 40});
  TebControlPanel* last = grid.GetPanel(2);
  EXPECT_TRUE(test::Click(last, QPoint(100, 20)));
  ASSERT_EQ(grid.GetSelectedIndex(), 2);
  grid.BeginUpdate();
  // The remembered panel moves from index 2 to 1. Going back by the old index would miss it.
  grid.RemovePanel(0, true);
  grid.EndUpdate();
  EXPECT_EQ(grid.GetSelectedIndex(), 1);
  EXPECT_EQ(grid.GetPanel(1), last);
  EXPECT_TRUE(static_cast<TTestPanel*>(last)->edit->hasFocus());
  // The remembered panel itself removed: nothing to come back to.
  grid.BeginUpdate();
  grid.RemovePanel(1, true);
  grid.EndUpdate();
  EXPECT_EQ(grid.GetSelectedIndex(), -1);
}

}  // namespace
}  // namespace qv
