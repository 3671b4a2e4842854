// The GELLO window on each rule of the archetypes the program carries,
// opened from the inspector's "…" as a modeller does: the rule runs with the
// parameters the data-entry form gives it, and steps to its end.
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>

#include "app/editor_form_fixture.h"
#include "app/inspector_items.h"
#include "gello/ide/gello_ide_form.h"
#include "user_actions.h"

namespace qv::test {
namespace {

const fs::path kCarried = fs::path(QV_SOURCE_DIR) / "resources" / "archetypes";

// What the window showed for one rule.
struct TRuleRun {
  std::string node, property, afterRun, result, afterSteps;
  std::vector<std::string> variables;
  int steps = 0;
};

class GelloWindowRulesTest : public ProgramEditorTest {
 protected:
  // Brings the inspector's row into view with clicks into its scroll bar's
  // track, above or below the handle.
  void ScrollTo(QTreeView* view, const QModelIndex& at) {
    QScrollBar* bar = view->verticalScrollBar();
    for (int i = 0; i < 40; ++i) {
      const QRect r = view->visualRect(at);
      if (r.top() >= 0 && r.bottom() < view->viewport()->height()) return;
      const int y = r.top() < 0 ? bar->width() * 3 / 2 : bar->height() - bar->width() * 3 / 2;
      ASSERT_TRUE(Click(bar, QPoint(bar->width() / 2, y)));
    }
    FAIL() << "the row never scrolls into view";
  }
  // Every rule of the focused node: its "…" opens the window, which is
  // checked, stepped and closed from its File menu.
  void RunRulesOfFocusedNode(std::vector<TRuleRun>& runs) {
    QTreeView* view = form->Inspector()->View();
    const QModelIndexList rules = view->model()->match(view->model()->index(0, 1), Qt::DisplayRole, "( Gello Code )",
                                                       -1, Qt::MatchExactly | Qt::MatchRecursive);
    for (const QModelIndex& summary : rules) {
      const QPersistentModelIndex value(summary);
      TRuleRun run;
      run.node = Utf8(form->Tree()->currentIndex().data().toString());
      run.property = Utf8(value.sibling(value.row(), 0).data().toString());
      ScrollTo(view, value);
      const QPoint at = view->visualRect(value).intersected(view->viewport()->rect()).center();
      ASSERT_TRUE(Click(view->viewport(), at));
      if (!view->indexWidget(value)) {
        ASSERT_TRUE(DoubleClick(view->viewport(), at));
      }
      QWidget* editor = view->indexWidget(value);
      ASSERT_NE(editor, nullptr) << run.node << " " << run.property;
      auto* dots = editor->findChild<QToolButton*>();
      ASSERT_NE(dots, nullptr);
      auto shown = std::make_shared<TRuleRun>(run);
      RunWhenModal([shown](QWidget* window) {
        auto* ide = qobject_cast<TfrmGelloIDE*>(window);
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
          ADD_FAILURE() << "message: " << Utf8(box->text());
          box->close();
          return;
        }
        ASSERT_NE(ide, nullptr) << Describe(window);
        shown->afterRun = Utf8(ide->StatusText());
        for (int i = 0; i + 1 < ide->Results()->count(); ++i)
          shown->variables.push_back(Utf8(ide->Results()->item(i)->text()));
        if (ide->Results()->count() > 0) shown->result = Utf8(ide->Results()->item(ide->Results()->count() - 1)->text());
        // Step (F7) from the first line to the end.
        for (; shown->steps < 500; ++shown->steps) {
          ASSERT_TRUE(PressKey(Qt::Key_F7));
          const std::string status = Utf8(ide->StatusText());
          if (status == "Finished debugging." || status == "Stopped on Gello Error.") break;
        }
        shown->afterSteps = Utf8(ide->StatusText());
        // File › Exit: the rule is unchanged, nothing is asked.
        ASSERT_TRUE(PressKey(Qt::Key_F, Qt::AltModifier));
        ASSERT_TRUE(PressKey(Qt::Key_X));
      });
      ASSERT_TRUE(Click(dots));
      ASSERT_TRUE(ShowWindow(form.get())) << "the window system activates the editor again";
      runs.push_back(*shown);
      // Back to the tree with Shift+Tab.
      for (int i = 0; i < 3 && !HasFocus(form->Tree()); ++i) ASSERT_TRUE(BackTab());
      ASSERT_TRUE(HasFocus(form->Tree())) << Describe(QApplication::focusWidget());
    }
  }
};

TEST_F(GelloWindowRulesTest, EveryCarriedRuleRunsAndStepsInTheWindow) {
  const struct {
    const char* file;
    size_t rules;
  } carried[] = {{"CEN-CDAI.v1.xml", 8}, {"CEN-PatientHistory.v1.xml", 2}, {"CEN-LegacyHistory.v1.xml", 0}};
  for (const auto& c : carried) {
    SCOPED_TRACE(c.file);
    const fs::path file = Path(c.file);
    fs::copy_file(kCarried / c.file, file);
    ASSERT_TRUE(form->OpenPath(file.string()));
    ASSERT_TRUE(ShowWindow(form.get()));
    ASSERT_TRUE(FocusByTab(form->Tree()));
    // The whole tree opened ("*"), then walked node by node with Down.
    ASSERT_TRUE(PressKey(Qt::Key_Home));
    ASSERT_TRUE(PressKey(Qt::Key_Asterisk));
    std::vector<TRuleRun> runs;
    for (int i = 0; i < 2000; ++i) {
      RunRulesOfFocusedNode(runs);
      if (HasFailure()) return;
      const QModelIndex before = form->Tree()->currentIndex();
      ASSERT_TRUE(PressKey(Qt::Key_Down));
      if (form->Tree()->currentIndex() == before) break;
    }
    EXPECT_EQ(runs.size(), c.rules);
    for (const TRuleRun& r : runs) {
      SCOPED_TRACE(r.node + " " + r.property);
      EXPECT_EQ(r.afterRun, "Success.");
      // The result (an AnnotatedBoolean shows as "<undefined>"), and every
      // variable the rule declares holds a value: its Parameter was given.
      EXPECT_EQ(r.result.rfind("Result is ", 0), 0u) << r.result;
      for (const std::string& v : r.variables) EXPECT_EQ(v.find(" is <undefined>"), std::string::npos) << v;
      EXPECT_EQ(r.afterSteps, "Finished debugging.");
      EXPECT_GT(r.steps, 0);
    }
    EXPECT_FALSE(form->IsModified());
  }
}

}  // namespace
}  // namespace qv::test
