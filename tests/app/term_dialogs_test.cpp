// The term and constraint dialogs over an archetype's ontology tables.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include "app/editor_form_fixture.h"
#include "app/term_dialogs.h"
#include "user_actions.h"

namespace qv {
namespace {

using namespace test;

// Gives each test an archetype in memory with two terms and three bindings, two of them for
// at0001. The dialogs work on these same tables, so a test can check an edit or a filter through
// terms() and bindings() without asking the dialog.
class TermDialogsTest : public ::testing::Test {
 protected:
  TermDialogsTest() {
    a = collection->NewArchetype("x.v1");
    a->SetArchetypeID("x.v1");
    TTermDefinitionManager* t = terms();
    t->AddTermDefinition("at0001", "en", "One", "");
    // The apostrophe is there for the filter: a code that holds a quote character must still
    // select its own rows.
    t->AddTermDefinition("at'2", "en", "Quoted", "");
    t->AddTermBinding("at0001", "SNOMED-CT", "111", "one");
    t->AddTermBinding("at0001", "LOINC", "1-1", "one");
    t->AddTermBinding("at'2", "SNOMED-CT", "222", "quoted");
  }
  TTermDefinitionManager* terms() const { return a->GetOntology()->GetTerminologyDefinition(); }
  TMemTable& bindings() const { return terms()->GetTermBindings(); }
  // The bindings' codes the table shows.
  std::vector<std::string> Shown() const {
    std::vector<std::string> codes;
    // RecordCount and RowValue follow the filter in force, so this lists the visible rows only.
    // Column 0 of a binding is the term's code, column 2 the code it is bound to.
    for (int r = 0; r < bindings().RecordCount(); ++r) codes.push_back(TMemTable::ValueToText(bindings().RowValue(r, 2)));
    return codes;
  }
  // Clicks the definition with the code in the dialog's grid.
  static void SelectCode(TfrmTermDefinitions& d, const std::string& code) {
    QTableView* grid = d.Definitions();
    QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 0).data().toString().toStdString() == code) {
        // A row scrolled out of view has a rectangle outside the viewport, and a click on its
        // centre would miss it.
        grid->scrollTo(m->index(r, 0));
        ASSERT_TRUE(Click(grid->viewport(), grid->visualRect(m->index(r, 0)).center()));
        return;
      }
    ADD_FAILURE() << "no definition " << code;
  }
  // Member initialisers run before the constructor's body, so the collection is there when the
  // body makes the archetype in it.
  Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
  TArchetype* a = nullptr;
};

// Sets a filter and a new-row handler before the dialog opens, and expects both back once it is
// gone. The inner block matters: the dialog's destruction at its end comes before the last checks.
TEST_F(TermDialogsTest, TheFilterFollowsTheDefinitionAndDoesNotOutliveTheDialog) {
  bool keptCalled = false;
  bindings().OnNewRecord = [&](TMemTable&) { keptCalled = true; };
  bindings().FilterEquals("Terminology", "LOINC");
  bindings().SetFiltered(true);
  ASSERT_EQ(Shown(), std::vector<std::string>{"1-1"});
  {
    TfrmTermDefinitions dialog({"Body structure=123037004", "Clinical finding=404684003"});
    EXPECT_EQ(dialog.windowTitle(), "Edit Term Definitions and Constraints");
    EXPECT_EQ(dialog.TopLevelConcepts()->count(), 2);
    EXPECT_EQ(dialog.TopLevelConcepts()->itemText(0), "Body structure");
    dialog.SetArchetype(a);
    ASSERT_TRUE(ShowWindow(&dialog));
    EXPECT_FALSE(dialog.FilterBox()->isChecked());
    EXPECT_EQ(Shown().size(), 3u);  // not filtered while the box is off
    SelectCode(dialog, "at0001");
    EXPECT_EQ(dialog.CurrentCode(), "at0001");
    // Ticking the box narrows the three bindings to the two of the selected definition, at0001.
    ASSERT_TRUE(Click(dialog.FilterBox()));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"111", "1-1"}));
    // Pick lists: every terminology; the current definition's codes and texts.
    EXPECT_EQ(dialog.PickList(1), (QStringList{"SNOMED-CT", "LOINC"}));
    EXPECT_EQ(dialog.PickList(2), (QStringList{"111", "1-1"}));
    // Both bindings of at0001 have the text "one", and the list offers it once.
    EXPECT_EQ(dialog.PickList(3), QStringList{"one"});
    EXPECT_TRUE(bindings().GetFiltered());
    // A code with a quote filters as any other.
    SelectCode(dialog, "at'2");
    EXPECT_EQ(dialog.CurrentCode(), "at'2");
    EXPECT_EQ(Shown(), std::vector<std::string>{"222"});
    EXPECT_EQ(dialog.Bindings()->model()->rowCount(), 1);
    // A new binding row starts with the current definition's code.
    dialog.AddBinding();
    EXPECT_EQ(Shown().size(), 2u);
    bool found = false;
    // Looks for the row by content, since its position is not promised: the term code is filled in
    // and the bound code still empty. Having the current code, it also passes the filter, which
    // makes two rows of one.
    for (int r = 0; r < bindings().RecordCount(); ++r)
      found = found || (TMemTable::ValueToText(bindings().RowValue(r, 0)) == "at'2" &&
                        TMemTable::ValueToText(bindings().RowValue(r, 2)).empty());
    EXPECT_TRUE(found);
    // While the dialog is open its own new-row handler stands in for the one set at the top of the
    // test.
    EXPECT_FALSE(keptCalled);
    EXPECT_TRUE(dialog.Changed());
    // The six binding actions are shown and never enabled.
    int disabled = 0;
    // Only actions whose parent is a tool bar count, which leaves out any other disabled action in
    // the dialog.
    for (QAction* act : dialog.findChildren<QAction*>())
      if (!act->isEnabled() && qobject_cast<QToolBar*>(act->parent())) ++disabled;
    EXPECT_EQ(disabled, 6);
  }
  // Closed: the former filter and new-row default are back.
  EXPECT_TRUE(bindings().GetFiltered());
  EXPECT_EQ(Shown(), std::vector<std::string>{"1-1"});
  // With the filter off, a row is appended just to fire the new-row handler, then cancelled so
  // that it does not stay in the table.
  bindings().SetFiltered(false);
  bindings().Append();
  bindings().Cancel();
  EXPECT_TRUE(keptCalled);
}

// Checks both grids against the tables: one definition, no bindings. Taking the archetype away
// must empty the definitions grid and not leave the old row showing.
TEST_F(TermDialogsTest, TheConstraintDialogShowsBothTables) {
  a->GetOntology()->GetConstraintDefinition()->AddConstraintDefinition("ac0001", "en", "Findings", "");
  TfrmTermConstraints dialog;
  EXPECT_EQ(dialog.windowTitle(), "Edit Constraints");
  dialog.SetArchetype(a);
  EXPECT_EQ(dialog.Definitions()->model()->rowCount(), 1);
  EXPECT_EQ(dialog.Bindings()->model()->rowCount(), 0);
  int disabled = 0;
  for (QAction* act : dialog.findChildren<QAction*>())
    if (!act->isEnabled()) ++disabled;
  EXPECT_EQ(disabled, 2);
  dialog.SetArchetype(nullptr);
  EXPECT_EQ(dialog.Definitions()->model()->rowCount(), 0);
}

// Goes through the main form, where the dialogs are modal: each handler is armed with RunWhenModal
// before the action is picked, because the pick does not get past the open dialog until the
// handler closes it.
TEST_F(EditorFormTest, EditTermsOpensTheDialogOverTheCurrentArchetype) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0, 0}));
  ASSERT_TRUE(form->Action("actTermEdit")->isEnabled());
  std::string shownCode;
  // Starts at a value no row count can have, so a handler that never ran shows up as a failure
  // below.
  int rows = -1;
  QStringList hierarchies;
  RunWhenModal([&](QWidget* w) {
    auto* d = qobject_cast<TfrmTermDefinitions*>(w);
    ASSERT_NE(d, nullptr);
    shownCode = d->CurrentCode();
    rows = d->Definitions()->model()->rowCount();
    for (int i = 0; i < d->TopLevelConcepts()->count(); ++i) hierarchies << d->TopLevelConcepts()->itemText(i);
    // The filter is switched on and a binding added in the same visit, so the checks after closing
    // cover both what must go and what must stay.
    ASSERT_TRUE(Click(d->FilterBox()));
    ASSERT_TRUE(Click(ButtonFor(d, d->findChild<QAction*>("navTermBindingsAdd"))));
    EXPECT_TRUE(CloseByWindowManager(d));
  });
  PickAction(*form, form->Action("actTermEdit"));
  EXPECT_EQ(shownCode, "at0001");
  EXPECT_EQ(rows, 2);
  // The program's own services offer the SNOMED CT hierarchies.
  ASSERT_EQ(hierarchies.size(), 20);
  EXPECT_EQ(hierarchies.front(), "Attribute");
  EXPECT_EQ(hierarchies.back(), "Navigational");
  // The filter ticked in the dialog is off again by now, so the count of 1 is that of the whole
  // table.
  TMemTable& b = form->CurrentArchetype()->GetOntology()->GetTerminologyDefinition()->GetTermBindings();
  EXPECT_FALSE(b.GetFiltered());
  EXPECT_EQ(b.RecordCount(), 1);
  EXPECT_TRUE(form->IsModified());
  // The constraints dialog too, closed with Exit.
  RunWhenModal([&](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Edit Constraints");
    ASSERT_TRUE(Click(ButtonFor(d, d->findChild<QAction*>("actExit"))));
  });
  PickAction(*form, form->Action("actConstraintsEdit"));
  // Both dialogs keep their placement in the user's settings.
  std::vector<std::string> sections;
  // Section names are compared by their beginning only; what follows the dash is left open.
  store->GetUserStorage()->ReadSections(sections);
  for (const char* name : {"frmTermDefinitions-", "frmTermConstraints-"})
    EXPECT_TRUE(std::any_of(sections.begin(), sections.end(), [&](const std::string& s) { return s.rfind(name, 0) == 0; }))
        << name;
  // Without a current archetype Edit Terms does nothing.
  Select(QModelIndex());
  // No handler is armed here, so a dialog that opened would have nobody to close it.
  PickAction(*form, form->Action("actTermEdit"));
}


// The constraints dialog as a user works it: each grid's navigator adds and
// deletes rows, and the status bar says what state the focused table is in.
TEST_F(TermDialogsTest, TheConstraintGridsAddAndDeleteRowsAndShowTheirState) {
  a->GetOntology()->GetConstraintDefinition()->AddConstraintDefinition("ac0001", "en", "Findings", "");
  TfrmTermConstraints dialog;
  dialog.SetArchetype(a);
  ASSERT_TRUE(ShowWindow(&dialog));
  EXPECT_TRUE(CheckWindow(&dialog));
  auto* state = dialog.findChild<QLabel*>("lblState");
  ASSERT_NE(state, nullptr);
  // Finds a navigator button from its action's name: cutting "Add" (3 letters) or "Delete" (6) off
  // the end leaves the tool bar's name, so "navConstraintDefinitionsAdd" gives
  // "navConstraintDefinitions". A new suffix of another length would need its own case.
  auto button = [&](const char* action) {
    auto* bar = dialog.findChild<QToolBar*>(QString(action).chopped(QString(action).endsWith("Add") ? 3 : 6));
    return bar ? bar->widgetForAction(dialog.findChild<QAction*>(action)) : nullptr;
  };
  ASSERT_TRUE(Click(button("navConstraintDefinitionsAdd")));
  ASSERT_EQ(dialog.Definitions()->model()->rowCount(), 2);
  EXPECT_TRUE(HasFocus(dialog.Definitions())) << "the new row has the cursor";
  // Adding a row does not open an editor: the state stays at Browse until F2, and Return brings it
  // back.
  EXPECT_EQ(state->text(), "Browse");
  ASSERT_TRUE(PressKey(Qt::Key_F2));
  EXPECT_EQ(state->text(), "Edit");
  ASSERT_TRUE(TypeText("ac0002"));
  ASSERT_TRUE(PressKey(Qt::Key_Return));
  EXPECT_EQ(state->text(), "Browse");
  TMemTable& definitions = a->GetOntology()->GetConstraintDefinition()->GetConstraintDefinitions();
  ASSERT_EQ(definitions.RecordCount(), 2);
  // The added row comes second, after ac0001, until the first is deleted below and it moves up to
  // row 0.
  EXPECT_EQ(TMemTable::ValueToText(definitions.RowValue(1, 0)), "ac0002");
  EXPECT_TRUE(dialog.Changed());
  // The first row goes; the typed one stays.
  ASSERT_TRUE(Click(dialog.Definitions()->viewport(), dialog.Definitions()->visualRect(dialog.Definitions()->model()->index(0, 1)).center()));
  ASSERT_TRUE(Click(button("navConstraintDefinitionsDelete")));
  ASSERT_EQ(definitions.RecordCount(), 1);
  EXPECT_EQ(TMemTable::ValueToText(definitions.RowValue(0, 0)), "ac0002");
  // The bindings' own navigator.
  ASSERT_TRUE(Click(button("navConstraintBindingsAdd")));
  EXPECT_EQ(dialog.Bindings()->model()->rowCount(), 1);
  EXPECT_EQ(a->GetOntology()->GetConstraintDefinition()->GetConstraintBindings().RecordCount(), 1);
  EXPECT_TRUE(CheckWindow(&dialog));
  dialog.SetArchetype(nullptr);
}

// Types a malformed code and then a good one into the same cell. The first must leave the old
// value in place and explain itself in a message box, the second must replace it.
TEST_F(TermDialogsTest, ATypedCodeIsCheckedAndEditingStartsOnRequestOnly) {
  TfrmTermDefinitions dialog({});
  dialog.SetArchetype(a);
  ASSERT_TRUE(ShowWindow(&dialog));
  QTableView* grid = dialog.Definitions();
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  SelectCode(dialog, "at0001");
  const QModelIndex code = grid->currentIndex();
  ASSERT_EQ(code.data().toString(), "at0001");
  // Selecting all after F2 makes the typed text replace the old code and not join it. A failed
  // ASSERT leaves only this lambda, and the test goes on.
  auto type = [](const QString& text) {
    ASSERT_TRUE(PressKey(Qt::Key_F2));
    ASSERT_TRUE(PressKey(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(TypeText(text));
    ASSERT_TRUE(PressKey(Qt::Key_Return));
  };
  QString shown;
  // Armed before the typing, because the Return that commits "abc" is what raises the message box;
  // the Return sent here dismisses it.
  RunWhenModal([&](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) shown = box->text();
    EXPECT_TRUE(PressKey(Qt::Key_Return));
  });
  type("abc");
  EXPECT_EQ(code.data().toString(), "at0001");
  EXPECT_TRUE(shown.startsWith("\"abc\" is not a local code")) << FromQString(shown);
  // Back into the grid, as the user clicks after the message.
  SelectCode(dialog, "at0001");
  type("at0005");
  // Searched for over the whole column and not read through the earlier index, so the check holds
  // wherever the row now stands.
  EXPECT_FALSE(grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, "at0005").isEmpty());
  // Still two definitions: the code was changed in its row, and no row was added.
  EXPECT_EQ(terms()->GetTermDefinitions().RecordCount(), 2);
}
}  // namespace
}  // namespace qv
