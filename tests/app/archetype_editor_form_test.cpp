/*
 * Drives the archetype editor form through a scripted prompt: a test queues answers, inputs and
 * file names, triggers an action, then reads back the questions, messages and dialogs that were
 * recorded. Replies must be queued before the action that uses them, and a recorded list must
 * start empty wherever it is compared whole. Tree nodes are addressed by row paths, so {0, 2, 0}
 * is the first archetype, its third part (Definition) and that part's first child. Edits go
 * through the inspector, and their effect is checked in the tree, the modified flag and the files
 * on disk. A few tests work without a form and call the save, digest and start-up functions
 * directly.
 */
#include "app/archetype_editor_form.h"

#include "app/editor_form_fixture.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <stdexcept>
#include "app/app_test_support.h"
#include "app/archetype_tree_model.h"
#include "app/collection_files.h"
#include "app/collection_save.h"
#include "app/edit_config_registry.h"
#include "app/editor_startup.h"
#include "app/mem_table_model.h"
#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/ontology.h"
#include "framework/disqlite3_mem_ini_file.h"
#include "framework/mem_ini_file.h"
#include "framework/storage_base.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/property_model.h"
#include "platform/ui/qt_text.h"
#include "util/encoders.h"
#include "user_actions.h"
#include "util/locked_database.h"
#include "util/mem_table.h"

namespace qv {
namespace {

using namespace test;


TEST_F(EditorFormTest, StartsEmptyWithTheFileActionsAndNoNodeActions) {
  EXPECT_EQ(form->windowTitle(), "Quorvane Template Editor");
  EXPECT_EQ(form->Collection(), nullptr);
  EXPECT_EQ(form->TreeModel()->rowCount(), 0);
  EXPECT_FALSE(form->IsModified());
  // These actions work without a collection. The next group needs an open collection or a current
  // node, so with neither present it has to be greyed out.
  for (const char* name : {"actExit", "actOpen", "actSaveAs", "actClear", "actNewArchetype"})
    EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
  for (const char* name : {"actSaveToFile", "actMoveUP", "actMoveDown", "actNewChild", "actDelete", "actNodeCut",
                           "actNodePaste", "actAddElement", "actAddGroup", "actAssignLocalCode"})
    EXPECT_FALSE(form->Action(name)->isEnabled()) << name;
  // Hidden, not just disabled: these must not show up in a menu at all, so visibility is checked
  // instead of the enabled state.
  for (const char* name : {"actFilterTerms", "actMultiEdit", "actEnterLabOrder", "actADLExport", "actvalueset"})
    EXPECT_FALSE(form->Action(name)->isVisible()) << name;
  // The ampersand marks the mnemonic letter in Qt and is part of the text, so moving it to another
  // letter changes the shortcut and fails here.
  EXPECT_EQ(form->Action("actMoveUP")->text(), "Move &up");
  EXPECT_EQ(form->Action("actMoveDown")->text(), "Move Do&wn");
  EXPECT_EQ(form->Action("actExit")->text(), "E&xit");
}

TEST_F(EditorFormTest, NewArchetypeStartsACollectionWithItsNode) {
  // Queued first because the action asks for the ID while it runs. The prompt records the question
  // as two strings joined by a bar.
  prompt->inputs.push_back("openEHR-EHR-OBSERVATION.bp.v1");
  PickAction(*form, form->Action("actNewArchetype"));
  EXPECT_EQ(prompt->questions, std::vector<std::string>{"Specify Archetype ID|ArchetypeID"});
  ASSERT_NE(form->Collection(), nullptr);
  ASSERT_EQ(form->TreeModel()->rowCount(), 1);
  EXPECT_EQ(Text(Node({0})), "openEHR-EHR-OBSERVATION.bp.v1");
  TArchetype* a = form->Collection()->GetArchetype(0);
  EXPECT_EQ(a->GetDescription()->GetRevision(), "1");
  EXPECT_EQ(a->GetDescription()->GetxslVersion(), "0.9");
  EXPECT_EQ(a->GetDescription()->GetSubmission()->GetNameSpaceID(), "Quorvane");
  EXPECT_GT(a->GetDescription()->GetSubmission()->GetDate(), 40000.0);
  EXPECT_TRUE(form->Action("actSaveToFile")->isEnabled());
  // The collection came without a digest, so closing asks.
  EXPECT_TRUE(form->IsModified());
}

TEST_F(EditorFormTest, OpenByExtension) {
  // opens says whether a collection results, remembered whether the form keeps the path as its own
  // file. message.HL7 opens but is not remembered, so a later save has no file to go to;
  // sample.XML is both. The capitals check that the extension is matched without regard to case.
  struct Case {
    std::string file;
    bool opens;
    std::vector<std::string> messages;
    bool remembered;
  } cases[] = {
      {"x.txt", false, {"File needs to be of type \"adl\", \"hl7\" or \"xml\""}, false},
      {"noextension", false, {"File needs to be of type \"adl\", \"hl7\" or \"xml\""}, false},
      {"bad.adl", false, {"ADL Syntax Error: unexpected token at line 3"}, false},
      {"message.HL7", true, {}, false},
      {"sample.XML", true, {}, true},
  };
  for (const auto& c : cases) {
    // A failed open leaves the collection that was there before, so each case starts with none;
    // otherwise a leftover could be taken for the result of this open.
    form->SetCollection({});
    prompt->messages.clear();
    OpenFile(c.file);
    EXPECT_EQ(prompt->messages, c.messages) << c.file;
    EXPECT_EQ(form->Collection() != nullptr, c.opens) << c.file;
    EXPECT_EQ(form->CurrentFileName(), c.remembered ? Path(c.file).string() : "") << c.file;
  }
  EXPECT_EQ(prompt->dialogs.back().title, "Open Archetype");
}

TEST_F(EditorFormTest, TreeShowsTheArchetypeAndItsParts) {
  OpenFile("sample.xml");
  ASSERT_EQ(form->TreeModel()->rowCount(), 1);
  // A plain QModelIndex does not follow row moves or resets. top can be kept here because nothing
  // below changes the model.
  const QModelIndex top = Node({0});
  EXPECT_EQ(Text(top), "openEHR-EHR-CLUSTER.sample.v1");
  EXPECT_EQ(top.data(Qt::ToolTipRole).toString(), "TArchetype");
  std::vector<std::string> parts;
  for (int r = 0; r < form->TreeModel()->rowCount(top); ++r) parts.push_back(FromQString(Text(Node({0, r}))));
  // The place in this list is the second number of the node paths used throughout: Definition is
  // row 2 and Ontology row 3. A new part put in between would shift those paths.
  EXPECT_EQ(parts, (std::vector<std::string>{"Description", "Uses 0 Archetype(s)", "Definition", "Ontology",
                                             "Presentation"}));
  EXPECT_EQ(Text(Node({0, 2, 0})), "VITALS");
  EXPECT_EQ(Text(Node({0, 2, 0, 1})), "ELEMENT -- Diastolic");
  EXPECT_EQ(Node({0, 2, 0, 1}).data(Qt::ToolTipRole).toString(), "TDataElement");
}

TEST_F(EditorFormTest, MoveActionsFollowTheNodesPlace) {
  OpenFile("sample.xml");
  struct Case {
    // The arrays behind these lists live as long as cases does, because the aggregate is
    // brace-initialised in place. A Case copied out of this scope would hold a dangling list.
    std::initializer_list<int> node;
    bool up, down;
  } cases[] = {
      {{0}, false, false},           // an archetype has no parent object
      {{0, 2}, false, false},        // nor do an archetype's parts move
      {{0, 2, 0}, false, false},     // the only child of the definition
      {{0, 2, 0, 0}, false, true},   // the first of two
      {{0, 2, 0, 1}, true, false},   // the last of two
  };
  for (const auto& c : cases) {
    Select(Node(c.node));
    EXPECT_EQ(form->Action("actMoveUP")->isEnabled(), c.up) << Text(Node(c.node)).toStdString();
    EXPECT_EQ(form->Action("actMoveDown")->isEnabled(), c.down) << Text(Node(c.node)).toStdString();
  }
  // The loop ends on {0, 2, 0, 1}, where moving up is enabled, so this step sees the action switch
  // off once no node is current.
  Select(QModelIndex());
  EXPECT_FALSE(form->Action("actMoveUP")->isEnabled());
}

TEST_F(EditorFormTest, MoveDownExchangesTheNodesAndKeepsTheMovedOneCurrent) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0, 0}));
  EXPECT_EQ(Text(form->Tree()->currentIndex()), "ELEMENT -- Systolic");
  PickAction(*form, form->Action("actMoveDown"));
  EXPECT_EQ(Text(Node({0, 2, 0, 0})), "ELEMENT -- Diastolic");
  EXPECT_EQ(Text(Node({0, 2, 0, 1})), "ELEMENT -- Systolic");
  // The current index goes with the moved node from row 0 to row 1. It is then the last of two,
  // which is why the two move actions trade their enabled states.
  EXPECT_EQ(form->Tree()->currentIndex(), Node({0, 2, 0, 1}));
  EXPECT_TRUE(form->Action("actMoveUP")->isEnabled());
  EXPECT_FALSE(form->Action("actMoveDown")->isEnabled());
  EXPECT_TRUE(form->IsModified());
  PickAction(*form, form->Action("actMoveUP"));
  EXPECT_EQ(Text(Node({0, 2, 0, 0})), "ELEMENT -- Systolic");
  // Moving back restores the opened order and the flag goes off again: modified means that the
  // content differs from what was last opened or saved, not that an edit took place.
  EXPECT_FALSE(form->IsModified());
}

TEST_F(EditorFormTest, InspectorEditRepaintsTheNodeAndMarksTheCollection) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0}));
  EXPECT_EQ(form->Inspector()->Object(), form->CurrentObject());
  EXPECT_FALSE(form->IsModified());
  // Collects the first index of each dataChanged signal. Comparing with a list of exactly one
  // entry shows that the edit repaints its own node once and no other node through this signal.
  std::vector<QModelIndex> repainted;
  QObject::connect(form->TreeModel(), &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& from, const QModelIndex&) { repainted.push_back(from); });
  EditInInspector("OpenEHRName", "READINGS");
  EXPECT_EQ(repainted, std::vector<QModelIndex>{Node({0, 2, 0})});
  EXPECT_EQ(Text(Node({0, 2, 0})), "READINGS");
  EXPECT_EQ(form->Tree()->currentIndex(), Node({0, 2, 0}));
  EXPECT_TRUE(form->IsModified());
}

TEST_F(EditorFormTest, OntologyGridShowsTheCurrentArchetypesTables) {
  EXPECT_EQ(form->OntologyModel()->Table(), nullptr);
  OpenFile("sample.xml");
  Select(Node({0, 2, 0, 0}));
  TMemTable* table = form->OntologyModel()->Table();
  ASSERT_NE(table, nullptr);
  TTermDefinitionManager* terms = form->CurrentArchetype()->GetOntology()->GetTerminologyDefinition();
  // Compared by address: the grid works on the archetype's own table, so an edit in a cell needs
  // no copying back.
  EXPECT_EQ(table, &terms->GetTermDefinitions());
  EXPECT_EQ(form->OntologyModel()->rowCount(), 2);
  // The tabs are clicked at their positions on the widget, so the window has to be shown and laid
  // out before tabRect is of use.
  ASSERT_TRUE(ShowWindow(form.get()));
  QTabBar* tabs = form->OntologyTabs();
  ASSERT_TRUE(Click(tabs, tabs->tabRect(1).center()));
  EXPECT_EQ(form->OntologyModel()->Table(), &terms->GetTermBindings());
  ASSERT_TRUE(Click(tabs, tabs->tabRect(0).center()));

  // An edit in the grid reaches the table and the node's text.
  const int textColumn = table->FindField("Text");
  ASSERT_GE(textColumn, 0);
  // The row is found by its text, not assumed, so the order of rows in the table does not matter.
  // If no row holds the text, -1 is left and the assertion stops the test before setData is called
  // with it.
  int row = -1;
  for (int r = 0; r < form->OntologyModel()->rowCount(); ++r)
    if (form->OntologyModel()->index(r, textColumn).data().toString() == "Systolic") row = r;
  ASSERT_GE(row, 0);
  EXPECT_TRUE(form->OntologyModel()->setData(form->OntologyModel()->index(row, textColumn), "Upper"));
  EXPECT_EQ(terms->GetTermText("at0001", "en"), "Upper");
  EXPECT_TRUE(form->IsModified());

  prompt->answers.push_back(false);  // "File has changed - Save file?"
  // The grid edit left the collection modified, so clearing asks first, and the queued No lets the
  // collection go unsaved. The grid must then let go of its table, which belonged to the archetype
  // just dropped.
  PickAction(*form, form->Action("actClear"));
  EXPECT_EQ(form->OntologyModel()->Table(), nullptr);
}

TEST_F(EditorFormTest, SaveWritesTheTemporaryFileThenReplacesTheXml) {
  OpenFile("sample.xml");
  const fs::path target = Path("sample.xml");
  // This text differs from the collection's XML, so reading the file back later tells whether it
  // was really replaced.
  WriteFile(target, "old");
  Select(Node({0, 2, 0}));
  EditInInspector("OpenEHRName", "READINGS");
  ASSERT_TRUE(form->IsModified());
  // The collection's own file: no dialog and no overwrite question.
  const size_t dialogs = prompt->dialogs.size();
  PickAction(*form, form->Action("actSaveToFile"));
  EXPECT_TRUE(prompt->questions.empty());
  EXPECT_TRUE(prompt->messages.empty());
  EXPECT_EQ(prompt->dialogs.size(), dialogs);
  EXPECT_EQ(ReadFile(target), form->Collection()->GetXML());
  EXPECT_NE(ReadFile(target).find("openEHR=\"READINGS\""), std::string::npos);
  // The whole folder is listed, so a temporary sample.~xml left beside the target would fail here.
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"sample.xml"});
  EXPECT_FALSE(form->IsModified());
}

TEST_F(EditorFormTest, SavingUnderAnotherExistingNameAsksOnce) {
  OpenFile("sample.xml");
  const fs::path other = Path("other.xml");
  WriteFile(other, "keep me");
  // The refusal has to come first, since the accepted case replaces the text it checks for. The
  // accepted case has no fixed text to compare, so the loop skips it and the check after the loop
  // covers it.
  struct Case {
    bool answer;
    std::string content;
  } cases[] = {{false, "keep me"}, {true, ""}};
  for (const auto& c : cases) {
    prompt->questions.clear();
    prompt->answers.push_back(c.answer);
    prompt->files.push_back(other.string());
    form->SaveAs();
    EXPECT_EQ(prompt->questions, std::vector<std::string>{"File exists - overwrite?"});
    if (!c.content.empty()) {
      EXPECT_EQ(ReadFile(other), c.content);
    }
  }
  EXPECT_NE(ReadFile(other), "keep me");
  EXPECT_EQ(form->CurrentFileName(), other.string());
  // Saved there once, it is the collection's own file: no more question.
  prompt->questions.clear();
  prompt->files.push_back(other.string());
  form->SaveAs();
  EXPECT_TRUE(prompt->questions.empty());
}

TEST_F(EditorFormTest, SaveOverAFolderFailsAndKeepsEverything) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0}));
  EditInInspector("OpenEHRName", "READINGS");
  const std::string digest = form->SavedDigest();
  // A folder with a file inside takes the name of the save target. It exists, so the overwrite
  // question comes up, but it cannot be deleted the way an old file can.
  const fs::path folder = Path("name.xml");
  WriteFile(folder / "inside.txt", "inside");
  prompt->answers.push_back(true);  // "File exists - overwrite?"
  prompt->files.push_back(folder.string());
  EXPECT_FALSE(form->SaveAs());
  EXPECT_EQ(prompt->messages, std::vector<std::string>{"File save failed (unable to delete old file)."});
  EXPECT_EQ(ReadFile(folder / "inside.txt"), "inside");
  // Nothing is written when the save cannot succeed.
  EXPECT_FALSE(fs::exists(Path("name.~xml")));
  // The digest must not move on when a save fails, or the edit would count as saved and closing
  // the form would lose it without a question.
  EXPECT_EQ(form->SavedDigest(), digest);
  EXPECT_TRUE(form->IsModified());
  EXPECT_EQ(Text(Node({0, 2, 0})), "READINGS");
}

TEST_F(EditorFormTest, SaveAsAsksBeforeReplacingAndTheFormThenEditsTheNewFile) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0}));
  EditInInspector("OpenEHRName", "READINGS");
  const fs::path copy = Path("copy.xml");
  WriteFile(copy, "old");
  // No: nothing is written and nothing changes.
  prompt->answers.push_back(false);
  prompt->files.push_back(copy.string());
  EXPECT_FALSE(form->SaveAs());
  EXPECT_EQ(prompt->questions, std::vector<std::string>{"File exists - overwrite?"});
  EXPECT_EQ(ReadFile(copy), "old");
  EXPECT_TRUE(form->IsModified());
  // Yes: written, named and clean.
  prompt->questions.clear();
  prompt->answers.push_back(true);
  prompt->files.push_back(copy.string());
  // The same save, this time through its menu action. That gives no result to read, so success
  // shows in the file, the name and the flags.
  PickAction(*form, form->Action("actSaveAs"));
  EXPECT_EQ(prompt->questions, std::vector<std::string>{"File exists - overwrite?"});
  EXPECT_NE(ReadFile(copy).find("openEHR=\"READINGS\""), std::string::npos);
  EXPECT_EQ(form->CurrentFileName(), copy.string());
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(form->isWindowModified());
  // Qt replaces [*] with an asterisk on screen while isWindowModified is true and leaves it out
  // otherwise. windowTitle returns the placeholder as it was set, so it stands in the expected
  // text even though the form is unmodified.
  EXPECT_EQ(form->windowTitle(), "copy.xml[*] - Quorvane Template Editor");
  // The next Save writes the new file, not the one opened.
  WriteFile(Path("sample.xml"), "first");
  EditInInspector("OpenEHRName", "LATER");
  EXPECT_TRUE(form->isWindowModified());
  prompt->questions.clear();
  const size_t dialogs = prompt->dialogs.size();
  PickAction(*form, form->Action("actSaveToFile"));
  EXPECT_TRUE(prompt->questions.empty());
  EXPECT_EQ(prompt->dialogs.size(), dialogs);
  EXPECT_NE(ReadFile(copy).find("openEHR=\"LATER\""), std::string::npos);
  // The text put there above would be gone if Save still wrote to the file that was opened first.
  EXPECT_EQ(ReadFile(Path("sample.xml")), "first");
  EXPECT_FALSE(form->isWindowModified());
}

TEST_F(EditorFormTest, PopupMenuShowsTheNodesAsTheyAreNow) {
  OpenFile("sample.xml");
  Select(Node({0, 2, 0, 1}));
  // A change made behind the tree's back: a third element.
  TArchetype* a = form->Collection()->GetArchetype(0);
  // static_cast checks nothing at run time, so the sample collection must keep a group as the
  // first child of its definition.
  auto* group = static_cast<TDataGroup*>(a->GetDefinition()->GetChild(0));
  group->AddItem(CreateDataElement(*a));
  // Nothing has told the form about the third element yet, so Diastolic still counts as the last
  // of two.
  EXPECT_FALSE(form->Action("actMoveDown")->isEnabled());
  // Emitting the signal takes the place of a right click. Its handling brings the tree up to date
  // with the objects, keeps Diastolic current and works out the actions again: Diastolic is now
  // second of three and can move down.
  emit form->Tree()->customContextMenuRequested(QPoint(5, 5));
  form->TreePopup()->close();
  EXPECT_EQ(form->TreeModel()->rowCount(Node({0, 2, 0})), 3);
  EXPECT_EQ(Text(form->Tree()->currentIndex()), "ELEMENT -- Diastolic");
  EXPECT_TRUE(form->Action("actMoveDown")->isEnabled());
}

TEST(CollectionSave, NamesAndFailures) {
  EXPECT_EQ(TemporarySaveName("/d/a.xml"), fs::path("/d/a.~xml"));
  EXPECT_EQ(TemporarySaveName("/d/a"), fs::path("/d/a.~xml"));
  // The final name gets the extension xml in place of another one, so a.foo becomes a.xml, while
  // an XML written in capitals stays as typed. The temporary name ends in a lower-case .~xml in
  // either case and lies in the same folder.
  EXPECT_EQ(FinalSaveName("/d/a.foo"), fs::path("/d/a.xml"));
  EXPECT_EQ(FinalSaveName("/d/Mixed.XML"), fs::path("/d/Mixed.XML"));
  EXPECT_EQ(TemporarySaveName("/d/Mixed.XML"), fs::path("/d/Mixed.~xml"));
  // A temporary file that cannot be written raises before anything changes.
  EXPECT_THROW(SaveReplacing("/nonexistent-folder/a.xml", "x"), std::runtime_error);
}

TEST_F(EditorFormTest, ChangedCollectionAsksBeforeItIsDropped) {
  // answers: save?, then (for Yes on a collection without a file) the file
  // dialog's outcome
  struct Case {
    const char* what;
    const char* opened;
    bool saveAnswer;
    // Empty both where the dialog is cancelled and where no dialog is expected at all; saveAnswer,
    // together with whether the form has its own file, tells the two apart.
    std::optional<std::string> saveTo;
    bool closes;
  } cases[] = {
      {"No: dropped", "sample.xml", false, std::nullopt, true},
      {"Yes on its own file: written there, dropped", "sample.xml", true, std::nullopt, true},
      {"Yes without a file, dialog cancelled: kept", "sample.hl7", true, std::nullopt, false},
      {"Yes without a file, saved: dropped", "sample.hl7", true, "saved", true},
  };
  // Closing the window and the Clear action both drop the collection, so each case is run through
  // both and must meet the same question.
  for (const bool viaClose : {true, false}) {
    for (const auto& c : cases) {
      // Nothing in this loop clears the recorded questions, although the check below compares the
      // whole list, so the setup calls at the top of each round have to start it empty.
      form = MakeForm();
      form->show();
      // Written anew each round, because the case that saves to its own file leaves XML here. The
      // text is no XML document, yet sample.xml opens with all its nodes: with this fixture the
      // opened collection does not depend on the text on disk.
      WriteFile(Path("sample.xml"), "old");
      OpenFile(c.opened);
      // False for sample.hl7, since an HL7 message is not remembered as the form's file. A Yes
      // then has to go through the save dialog.
      const bool ownFile = !form->CurrentFileName().empty();
      Select(Node({0, 2, 0}));
      EditInInspector("OpenEHRName", "READINGS");
      prompt->answers.push_back(c.saveAnswer);
      // The two passes need different names: saved-close.xml first, then saved-clear.xml. With one
      // name the second pass would find the file of the first and run into the overwrite question,
      // for which no answer is queued.
      const std::string saveTo = c.saveTo ? Path(*c.saveTo + (viaClose ? "-close.xml" : "-clear.xml")).string() : "";
      // A file reply is queued only when a dialog will take it; nullopt plays the cancelled
      // dialog. An unused reply would wait in the queue for a later dialog.
      if (c.saveAnswer && !ownFile) prompt->files.push_back(c.saveTo ? std::optional(saveTo) : std::nullopt);
      const size_t dialogs = prompt->dialogs.size();
      if (viaClose) {
        // The result is true even in the case where the form stays open, so only the visibility
        // below tells the two outcomes apart.
        ASSERT_TRUE(CloseByWindowManager(form.get())) << c.what;
        EXPECT_EQ(form->isVisible(), !c.closes) << c.what;
      } else {
        PickAction(*form, form->Action("actClear"));
        EXPECT_EQ(form->Collection() == nullptr, c.closes) << c.what;
      }
      EXPECT_EQ(prompt->questions, std::vector<std::string>{"File has changed - Save file?"}) << c.what;
      EXPECT_EQ(prompt->dialogs.size(), dialogs + (c.saveAnswer && !ownFile ? 1 : 0)) << c.what;
      if (!c.closes) {
        ASSERT_NE(form->Collection(), nullptr) << c.what;
        EXPECT_EQ(form->Collection()->GetArchetype(0)->GetDefinition()->GetChild(0)->GetDisplayText(), "READINGS");
      }
      if (c.saveTo) {
        EXPECT_TRUE(fs::exists(saveTo)) << saveTo;
      }
      // The edit may reach sample.xml only after a Yes on the form's own file. A No, and both HL7
      // cases, must leave it without the new name.
      const bool writtenOver = c.saveAnswer && ownFile;
      EXPECT_EQ(ReadFile(Path("sample.xml")).find("openEHR=\"READINGS\"") != std::string::npos, writtenOver)
          << c.what;
    }
  }
}

TEST_F(EditorFormTest, UnchangedCollectionClosesWithoutAsking) {
  OpenFile("sample.xml");
  form->show();
  ASSERT_TRUE(CloseByWindowManager(form.get()));
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(prompt->questions.empty());
}

TEST_F(EditorFormTest, WindowAndSplittersAreRestoredFromTheUserSettings) {
  form->show();
  // Within the test screen (800 x 600): a larger placement is clamped.
  form->setGeometry(40, 50, 700, 500);
  // 300 of 500 is 60 percent, the value expected in the settings. This splitter is stored as a
  // share, while the definition splitter and the inspector divider come back as the plain numbers
  // set here, 250 and 140.
  form->MainSplitter()->setSizes({300, 200});
  form->DefinitionSplitter()->setSizes({250, 450});
  form->Inspector()->SetDivider(140);
  // Pending move and layout events are handled before the position is read; otherwise pos could
  // still be the one from before setGeometry.
  QApplication::processEvents();
  const QPoint pos = form->pos();
  // Closing writes the settings, so the storage is read only afterwards. The default of -1 in the
  // reads below makes a missing entry fail.
  ASSERT_TRUE(form->close());

  Ref<iebUserStorage> user = store->GetUserStorage();
  EXPECT_EQ(user->ReadInteger("SplitterMain", "Percent", -1), 60);
  EXPECT_EQ(user->ReadInteger("Definition", "Splitter", -1), 250);
  EXPECT_EQ(user->ReadInteger("Inspector", "Divider", -1), 140);
  std::vector<std::string> sections;
  user->ReadSections(sections);
  bool placed = false;
  // The section name goes on after the dash with a part this test leaves open, so only the prefix
  // is compared. rfind with position 0 can match nowhere but at the start.
  for (const auto& s : sections) placed = placed || s.rfind("frmArchetypeEdit-", 0) == 0;
  EXPECT_TRUE(placed);

  auto again = MakeForm();
  again->show();
  QApplication::processEvents();
  EXPECT_EQ(again->size(), QSize(700, 500));
  EXPECT_EQ(again->pos(), pos);
  EXPECT_EQ(again->DefinitionSplitter()->sizes()[0], 250);
  EXPECT_EQ(again->Inspector()->Divider(), 140);
  const QList<int> main = again->MainSplitter()->sizes();
  // The tolerance is needed because a percentage turned back into whole pixels does not come out
  // exactly.
  EXPECT_NEAR(main[0] * 100.0 / (main[0] + main[1]), 60.0, 2.0);
}

TEST_F(EditorFormTest, SplitterPercentStaysBetweenTwentyAndEighty) {
  for (const int stored : {5, 95}) {
    // Put straight into the storage, past the form, so the limit has to be applied when the form
    // reads the value: 5 must open at 20 percent and 95 at 80.
    store->GetUserStorage()->WriteInteger("SplitterMain", "Percent", stored);
    auto f = MakeForm();
    f->show();
    QApplication::processEvents();
    const QList<int> main = f->MainSplitter()->sizes();
    const double percent = main[0] * 100.0 / (main[0] + main[1]);
    EXPECT_NEAR(percent, stored < 50 ? 20.0 : 80.0, 2.0) << stored;
  }
}

TEST(EditorStartup, TheProgramsConfigurationPagesAreRegisteredInOrder) {
  // Pages join the list as they are built, in the program's order.
  Ref<TConfigItemList> editor = MakeRef<TConfigItemList>();
  RegisterTemplateConfigFrames(*editor);
  RegisterTemplateConfigFrames(*editor);  // a second time adds nothing
  EXPECT_EQ(editor->GetFrames(),
            (std::vector<std::string>{"TfraArchetypeInstaller", "TfArchetypeFormat", "TfraVirtualFileManager",
                                      "TCOMSrv_Config", "TFrareportCode", "TfraAllServerGroups", "TfraSharedServers",
                                      "TPGP_Edit", "TMainHDSetup", "TFSnomedLite"}));
  // Captions and frame names match by position: TfArchetypeFormat is second above, and so is
  // Archetype Format here. A page added to one list needs its entry at the same place in the
  // other.
  std::vector<std::string> captions;
  for (const auto& item : editor->Items()) captions.push_back(item->Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Archetypes Installed", "Archetype Format", "Utility Files",
                                                "Report Defaults", "Reports of Interest", "Server Group Manager",
                                                "Server Setup", "PGP Configuration", "Practice Identifiers", "Snomed Lookup"}));
  // Every registered page can be made by its name.
  for (const std::string& name : editor->GetFrames()) {
    // The page is made without a parent, so the unique_ptr has to delete it. The dynamic_cast goes
    // from the widget to its IConfigEditor side and gives null when the page lacks that interface
    // or none was made.
    std::unique_ptr<QWidget> page(CreateConfigFrame(name));
    EXPECT_NE(dynamic_cast<IConfigEditor*>(page.get()), nullptr) << name;
  }
}

TEST(EditorStartup, PreparingTheEditorRegistersItsPagesAndTitlesTheApplication) {
  Ref<TConfigItemList> editor = MakeRef<TConfigItemList>();
  PrepareTemplateEditor(*editor);
  EXPECT_EQ(editor->GetFrames().size(), TemplateConfigFrameNames().size());
  EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "Quorvane Template Editor");
}

// Started while another process holds its settings file locked, the
// editor cannot open them: the reason is shown in a box the user closes,
// not on stderr alone.
TEST(EditorStartup, AStartThatFailsShowsItsReasonInAMessageBox) {
  namespace fs = std::filesystem;
  // The process ID keeps test runs that share the temporary folder apart. The folder is removed
  // first because an ID can come round again and find old files.
  const fs::path dir = fs::temp_directory_path() / ("qv_start_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path settings = dir / "QvADLEdit.db3";
  // The unnamed object is destroyed at the end of this statement, so the file exists with one
  // entry and is closed again before it gets locked.
  TDISQLite3MemIniFile(settings.string()).WriteString("GENERAL", "SERVER", "LAB");
  std::string reason;
  {
    // The lock lasts only for this block. The text of the failed open is caught inside it and
    // outlives it in reason.
    test::TLockedDatabase lock(settings);
    ASSERT_TRUE(lock.Locked());
    try {
      TDISQLite3MemIniFile opened(settings.string());
      ADD_FAILURE() << "the locked file opened";
    } catch (const std::exception& e) {
      reason = e.what();
    }
  }
  std::string shown;
  // Has to be set up before ReportStartFailure, which does not return until its modal box is
  // closed. The callback reads the text first and then presses Return, which closes the box;
  // without it the test would hang.
  test::RunWhenModal([&](QWidget* box) {
    if (auto* m = qobject_cast<QMessageBox*>(box)) shown = m->text().toStdString();
    EXPECT_TRUE(test::PressKey(Qt::Key_Return));
  });
  // argv needs writable characters and a closing null pointer, the way main receives them, so a
  // string literal would not do.
  char name[] = "QvADLEdit";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(ReportStartFailure(1, argv, reason), 1);
  EXPECT_EQ(shown, "Quorvane Template Editor could not start:\n" + reason);
  // Shows that the open failed because of the lock and not for some other reason, such as a
  // missing file.
  EXPECT_NE(reason.find("locked"), std::string::npos) << reason;
  fs::remove_all(dir);
}

TEST(ArchetypeXmlFiles, TheDigestIsTheSavedTextsAndSeesEveryChange) {
  TArchetypeXmlFiles files;
  auto c = SampleCollection();
  const std::string before = files.Digest(*c);
  // The digest is the MD5 of the very text a save writes, as 32 hex digits, so comparing digests
  // answers whether saving would change the file.
  EXPECT_EQ(before, MD5Hex(files.SaveToText(*c)));
  EXPECT_EQ(before.size(), 32u);
  // Asking twice gives the same value: taking the digest does not alter the collection, and
  // nothing in the text changes from call to call.
  EXPECT_EQ(files.Digest(*c), before);
  struct Case {
    const char* what;
    std::function<void(TArchetype&)> change;
  } cases[] = {
      {"a published property",
       [](TArchetype& a) { a.GetDescription()->SetRevision("2"); }},
      {"a term", [](TArchetype& a) {
         a.GetOntology()->GetTerminologyDefinition()->AddTermDefinition("at0003", "en", "Mean", "");
       }},
      {"the order of items", [](TArchetype& a) {
         static_cast<TDataGroup*>(a.GetDefinition()->GetChild(0))->ExchangeChildren(0, 1);
       }},
  };
  for (const auto& c2 : cases) {
    // Each change is made to a new sample, so the changes do not add up and a different digest
    // comes from this one alone.
    auto fresh = SampleCollection();
    c2.change(*fresh->GetArchetype(0));
    const bool changed = files.Digest(*fresh) != before;
    EXPECT_TRUE(changed) << c2.what;
  }
}

TEST_F(EditorFormFileTest, OpenShowsEachArchetypeWithItsParts) {
  OpenFile("every_kind.xml");
  EXPECT_TRUE(prompt->messages.empty());
  EXPECT_EQ(form->CurrentFileName(), Path("every_kind.xml").string());
  EXPECT_FALSE(form->IsModified());
  // The empty braces make an invalid index, which in a Qt model means the root, so this lists the
  // archetypes themselves.
  EXPECT_EQ(ChildTexts({}),
            (std::vector<std::string>{"openEHR-EHR-CLUSTER.every_kind.v1", "openEHR-EHR-CLUSTER.used.v1"}));
  EXPECT_EQ(ChildTexts(Node({0})), (std::vector<std::string>{"Description", "Uses 1 Archetype(s)", "Definition",
                                                              "Ontology", "Presentation"}));
  EXPECT_EQ(ChildTexts(Node({1}))[1], "Uses 0 Archetype(s)");
  EXPECT_EQ(Node({0, 2, 0}).data(Qt::ToolTipRole).toString(), "TDataGroup");
  EXPECT_GT(form->TreeModel()->rowCount(Node({0, 2, 0})), 1);
}

TEST_F(EditorFormFileTest, AnInspectorEditIsSavedAndFoundOnReopening) {
  OpenFile("every_kind.xml");
  Select(Node({0, 2, 0}));
  ASSERT_EQ(InspectorValue("OpenEHRName"), "CLUSTER");
  EditInInspector("OpenEHRName", "READINGS");
  // The text is kept as shown, so that the reopened node can be compared with it in full and not
  // just searched for the new name.
  const std::string shown = FromQString(Text(Node({0, 2, 0})));
  EXPECT_NE(shown.find("READINGS"), std::string::npos) << shown;
  EXPECT_TRUE(form->IsModified());
  SaveTo("every_kind.xml");
  EXPECT_TRUE(prompt->messages.empty());
  EXPECT_TRUE(prompt->questions.empty());
  EXPECT_FALSE(form->IsModified());
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"every_kind.xml"});

  // Replacing the form drops the first one with its collection, so what the new form shows can
  // come only from the file.
  form = MakeForm();
  OpenFile("every_kind.xml");
  EXPECT_EQ(FromQString(Text(Node({0, 2, 0}))), shown);
  Select(Node({0, 2, 0}));
  EXPECT_EQ(InspectorValue("OpenEHRName"), "READINGS");
  EXPECT_FALSE(form->IsModified());
}

TEST_F(EditorFormFileTest, SavingWithoutAnEditKeepsTheFilesBytes) {
  OpenFile("every_kind.xml");
  SaveTo("saved.xml");
  // The comparison starts from the program's own output, not from every_kind.xml: writing, reading
  // and writing again must give the same bytes, while the first save is free to lay out the XML in
  // its own way.
  const std::string bytes = ReadFile(Path("saved.xml"));
  ASSERT_FALSE(bytes.empty());

  form = MakeForm();
  OpenFile("saved.xml");
  EXPECT_FALSE(form->IsModified());
  SaveTo("saved.xml");
  EXPECT_TRUE(prompt->messages.empty());
  EXPECT_EQ(ReadFile(Path("saved.xml")), bytes);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"every_kind.xml", "saved.xml"}));
}

TEST_F(EditorFormFileTest, ClosingAsksOnlyWhenTheFileWouldChange) {
  // The question depends on the content, not on the number of edits. CLUSTER is the name the file
  // holds, so READINGS followed by CLUSTER ends where it began and nothing may be asked.
  struct Case {
    const char* what;
    std::vector<QString> edits;
    bool asks;
  } cases[] = {
      {"opened only", {}, false},
      {"edited", {"READINGS"}, true},
      {"edited and edited back", {"READINGS", "CLUSTER"}, false},
  };
  const std::string before = ReadFile(Path("every_kind.xml"));
  for (const auto& c : cases) {
    form = MakeForm();
    form->show();
    OpenFile("every_kind.xml");
    Select(Node({0, 2, 0}));
    for (const QString& e : c.edits) EditInInspector("OpenEHRName", e);
    if (c.asks) prompt->answers.push_back(false);  // "File has changed - Save file?": No
    ASSERT_TRUE(CloseByWindowManager(form.get())) << c.what;
    EXPECT_FALSE(form->isVisible()) << c.what;
    EXPECT_EQ(prompt->questions, c.asks ? std::vector<std::string>{"File has changed - Save file?"}
                                        : std::vector<std::string>{})
        << c.what;
    // Holds for the edited case too: the answer is No, so closing must not touch the file.
    EXPECT_EQ(ReadFile(Path("every_kind.xml")), before) << c.what;
  }
}

TEST_F(EditorFormFileTest, TheTermGridShowsEveryScriptAsWritten) {
  // code, language, text, description, as in the file
  const std::vector<std::vector<std::string>> expected = {
      {"at0000", "ru", "Каждый вид", "Корневой кластер"},
      {"at0000", "ar", "كل نوع", "العنقود الجذر"},
      {"at0000", "zh", "每一种", "根簇"},
      {"at0001", "en", "Integer range", "A range of integers"},
  };
  // The order matters: the first round ends by saving saved.xml, which the second round opens. The
  // same rows must then be found again, so the Cyrillic, Arabic and Chinese texts have to survive
  // both writing and reading.
  for (const char* file : {"every_kind.xml", "saved.xml"}) {
    form = MakeForm();
    OpenFile(file);
    Select(Node({0, 3}));
    TMemTable* table = form->OntologyModel()->Table();
    ASSERT_NE(table, nullptr) << file;
    ASSERT_EQ(table, &form->CurrentArchetype()->GetOntology()->GetTerminologyDefinition()->GetTermDefinitions());
    // Columns are looked up by field name, in the order of the expected rows, so the table may
    // arrange its fields differently.
    std::vector<int> columns;
    for (const char* field : {"atCode", "Language_Code", "Text", "Description"})
      columns.push_back(table->FindField(field));
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < form->OntologyModel()->rowCount(); ++r) {
      std::vector<std::string> row;
      for (int col : columns) row.push_back(FromQString(form->OntologyModel()->index(r, col).data().toString()));
      rows.push_back(row);
    }
    // Each expected row has to be present somewhere; the table may hold further rows and in
    // another order.
    for (const auto& e : expected)
      EXPECT_NE(std::find(rows.begin(), rows.end(), e), rows.end()) << file << ": " << e[0] << " " << e[1];
    if (std::string(file) == "every_kind.xml") SaveTo("saved.xml");
  }
}

TEST_F(EditorFormFileTest, AFileThatCannotBeReadLeavesTheOpenCollection) {
  OpenFile("every_kind.xml");
  // Kept as an address: a failed open must leave this very collection in place, not an equal one
  // loaded again.
  IArchetypeCollection* open = form->Collection();
  struct Case {
    std::string file;
    std::optional<std::string> content;  // none: no such file
    std::string starts, holds;           // of the one message shown
  } cases[] = {
      {"broken.xml", "<qva:qvArchetypes><archetype></qva:qvArchetypes>",
       "Error in \"" + Path("broken.xml").string() + "\" at line 1: XML error at line:", ""},
      {"missing.xml", std::nullopt, "", Path("missing.xml").string()},
      {"x.adl", "archetype (adl_version=1.4)", "ADL Syntax Error:syntax error Line:1 Col: ", " Token: "},
      // The version the file declares, when it is none this program reads,
      // with the file's name.
      {"ckm.adl", "archetype (adl_version=1.4; uid=1)", "ADL Syntax Error:syntax error Line:1 Col: ",
       "\n\n\"" + Path("ckm.adl").string() + "\" is ADL 1.4 (adl_version=1.4); this program reads ADL 1.1 and 1.2."},
      {"dadl.adl", "archetype\n  x.v1\ndescription\n  adl_version = <\"2.0.6\">\n  [\"k\"] = <\"b\">\ndefinition\n",
       "ADL Syntax Error:", "is ADL 2.0.6 (adl_version=2.0.6); this program reads ADL 1.1 and 1.2."},
      {"x.hl7", "MSH|^~\\&|\r", "The HL7 archetype message has no ZAD segment", ""},
      // A value type with no match type to hold it.
      {"zde.hl7", "MSH|^~\\&|||||||\rZAD\rZDE||1||PQ\r",
       "ZDE segment: field ZDE-4 (Value_Type) is given without field ZDE-8 (Match_Type)", ""},
      // The next local code after the largest number.
      {"ztd.hl7", "MSH|^~\\&|||||||\rZAD\rZTD|at2147483647\rZTD||en\r", "No local code is left after at2147483647",
       ""},
      // A keyed block with no attribute before it.
      {"keyed.adl",
       "archetype (adl_version=1.4)\n  x.v1\nconcept\n  [at0000]\ndescription\n  [\"k\"] = <\"b\">\ndefinition\n",
       "ADL Syntax Error:syntax error Line:6 Col: ", " Token: "},
  };
  for (const auto& c : cases) {
    prompt->messages.clear();
    if (c.content) WriteFile(Path(c.file), *c.content);
    OpenFile(c.file);
    // Stops the test on any other count, because the next line reads the first message. Exactly
    // one message also means that a failure is not reported twice.
    ASSERT_EQ(prompt->messages.size(), 1u) << c.file;
    const std::string& shown = prompt->messages[0];
    // Searching backwards from position 0 can match only at the start, so a result other than 0
    // means that the message begins differently.
    EXPECT_EQ(shown.rfind(c.starts, 0), 0u) << c.file << ": " << shown;
    EXPECT_NE(shown.find(c.holds), std::string::npos) << c.file << ": " << shown;
    EXPECT_EQ(form->Collection(), open) << c.file;
    EXPECT_EQ(form->CurrentFileName(), Path("every_kind.xml").string()) << c.file;
  }
}

// Not a check: writes the picture of the main window for the documentation
// when QV_SCREENSHOT names the file.
TEST_F(EditorFormFileTest, PictureOfTheMainWindow) {
  const QByteArray file = qgetenv("QV_SCREENSHOT");
  // qgetenv gives an empty array for an unset variable and for an empty one, so both skip the
  // test.
  if (file.isEmpty()) GTEST_SKIP() << "QV_SCREENSHOT not set";
  form->resize(1350, 690);
  form->show();
  OpenFile("every_kind.xml");
  form->Tree()->expandAll();
  Select(Node({0, 2, 0, 0}));
  // Showing, expanding and selecting leave layout and paint events waiting. They are handled here
  // so that the picture shows the finished window.
  QApplication::processEvents();
  EXPECT_TRUE(form->grab().save(QString::fromLocal8Bit(file)));
}

}  // namespace
}  // namespace qv
