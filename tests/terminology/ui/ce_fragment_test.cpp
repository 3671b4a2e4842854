// Picking from a code set: the tree dialog and the indented drop-down list,
// over the hand-made "Velocities".
#include "terminology/ui/ce_fragment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "../terminology_tables_fixture.h"
#include "hl7/hl7_values.h"
#include "qt_test_application.h"
#include "terminology/sm_code_sets.h"
#include "user_actions.h"

namespace qv {
namespace {

class CodeSetPicking : public ::testing::Test {
 protected:
  test::TProcessTablePath tables_;
};

// Answers the dialog the next modal run shows, once it is on the screen.
void WhenTheDialogShows(std::function<void(TfrmCEFragment&)> act) {
  // Has to be registered before the call that opens the dialog, since that call does not return
  // until the dialog is closed.
  test::RunWhenModal([act](QWidget* dialog) {
    auto* form = qobject_cast<TfrmCEFragment*>(dialog);
    // A failed ASSERT leaves only this lambda, so act never sees a null form.
    ASSERT_NE(form, nullptr);
    act(*form);
  });
}

TEST_F(CodeSetPicking, TheDialogShowsTheTreeAndAnswersTheSelectedConcept) {
  Ref<IHL7CE> value = MakeRef<TDefaultCE>("old");
  WhenTheDialogShows([](TfrmCEFragment& form) {
    EXPECT_EQ(form.windowTitle(), "Choose velocity");
    EXPECT_EQ(form.size(), QSize(621, 323));
    QAbstractItemModel* m = form.VST()->model();
    // The root is not a row of its own: its 11 children are the top level, and "Very slow" is
    // found only beneath "Slow".
    EXPECT_EQ(m->rowCount(), 11);
    const QModelIndex slow = m->index(0, 0);
    EXPECT_EQ(m->data(slow).toString(), "Slow");
    ASSERT_EQ(m->rowCount(slow), 1);
    EXPECT_EQ(m->parent(m->index(0, 0, slow)), slow);
    EXPECT_FALSE(form.OKButton()->isEnabled()) << "nothing selected yet";
    EXPECT_TRUE(test::CheckWindow(&form));
    EXPECT_TRUE(test::FocusByTab(form.VST()));
    // "Very slow" sits under the collapsed "Slow", so a search of the visible rows alone would
    // miss it.
    EXPECT_TRUE(test::TypeText("very"));
    ASSERT_NE(form.SelectedNode(), nullptr) << "typing searches every row, collapsed ones too";
    EXPECT_EQ(form.SelectedNode()->Identifier(), "9100031");
    EXPECT_TRUE(form.OKButton()->isEnabled());
    EXPECT_TRUE(test::Click(form.OKButton()));
  });
  ASSERT_TRUE(SelectFromCodeSet(ReadSnomedCodeSet("Velocities"), "", value, "Choose velocity"));
  EXPECT_EQ(value->GetText(), "Very slow");
  EXPECT_EQ(value->GetNameOfCodingSystem(), "SNOMED-CT");

  WhenTheDialogShows([](TfrmCEFragment& form) {
    EXPECT_TRUE(test::ChooseInList(form.VST(), form.VST()->model()->index(2, 0).data().toString()));
    // A row is chosen first, so this shows that cancelling discards a real selection.
    EXPECT_TRUE(test::Click(form.findChild<QPushButton*>("actcancel")));
  });
  EXPECT_FALSE(SelectFromCodeSet(ReadSnomedCodeSet("Velocities"), "", value, "Choose velocity"));
  EXPECT_EQ(value, nullptr) << "cleared on entry";
}

TEST_F(CodeSetPicking, TheListOffersTheWholeTreeByDepth) {
  TCESnomedFragmentCombo combo;
  combo.CodeSet = "Velocities";
  // Fills the list because it is still empty, then finds the item without regard to case.
  combo.SelectText("slow grower");
  EXPECT_EQ(combo.count(), 13) << "filled when empty: the root and every node";
  EXPECT_EQ(combo.itemText(0), "Velocities");
  EXPECT_EQ(combo.Node(0)->Level, 0);
  EXPECT_EQ(combo.itemText(2), "Very slow");
  EXPECT_EQ(combo.Node(2)->Level, 2);
  EXPECT_EQ(combo.SelectedText(), "Slow grower");
  combo.SelectText("Glacial");
  EXPECT_EQ(combo.SelectedText(), "") << "no item has it";
  combo.SelectText("Fast");
  // The rebuild drops the selection of "Fast", so code that needs the choice must read it before
  // the list opens.
  combo.showPopup();
  EXPECT_EQ(combo.count(), 13);
  EXPECT_EQ(combo.currentIndex(), -1) << "dropping down rebuilds the list";
  combo.hidePopup();

  combo.RootCode = "9100011";
  // Setting the root code alone does not touch the items; Fill reads it. What remains is "Slow",
  // now the root, and "Very slow".
  combo.Fill();
  EXPECT_EQ(combo.count(), 2);
  combo.CodeSet = "Providers";  // its file is not there
  combo.Fill();
  EXPECT_EQ(combo.count(), 0);
  combo.CodeSet = "Unknown";
  // An unknown name leaves the list empty here and throws nothing, whereas TSnomedFramentResultSet
  // refuses one with an assertion.
  combo.SelectText("Slow");
  EXPECT_EQ(combo.count(), 0);
}

}  // namespace
}  // namespace qv
