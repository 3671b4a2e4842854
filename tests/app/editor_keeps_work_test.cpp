// The editor never loses a modeller's work: saves, refusals and messages
// through the real main form.
#include <sys/stat.h>

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <QPushButton>

#include "app/editor_form_fixture.h"
#include "type_over.h"
#include "util/full_disk_support.h"

namespace qv {
namespace {

using namespace test;

// stat follows symbolic links, so a link reports its target's mode. The mask keeps the permission
// bits together with set-user-ID, set-group-ID and sticky. A file that cannot be examined gives 0,
// which fails a comparison with 0600 or 0444 just as a wrong mode does.
mode_t ModeOf(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Reads every row the view can reach, as painting does.
int WalkTree(QAbstractItemModel& m, const QModelIndex& parent = {}) {
  int n = 0;
  for (int r = 0; r < m.rowCount(parent); ++r) {
    const QModelIndex i = m.index(r, 0, parent);
    // The texts are thrown away; asking for them is the point, since it makes the model follow
    // each index to the data behind it. An index left over from rows that have since been rebuilt
    // would show up here.
    i.data().toString();
    i.data(Qt::ToolTipRole).toString();
    // One for the row itself plus everything below it: a group with two leaf elements adds 3. The
    // parent passed in is not counted.
    n += 1 + WalkTree(m, i);
  }
  return n;
}

// Works on the real file code over the copy of every_kind.xml that SetUp places in the temp
// folder. Nodes are addressed by row numbers from the root, so the paths in these tests depend on
// the layout of that file: {0, 2, 0} is the first archetype, its third row, then that row's first
// child.
class EditorKeepsWorkTest : public EditorFormFileTest {
 protected:
  // The "Uses" row of the first archetype.
  QModelIndex Uses() const { return Node({0, 1}); }
  // Edits the first group's name through the inspector.
  void Edit(const QString& name = "READINGS") {
    // The selection comes first because EditInInspector searches the properties the inspector
    // shows at that moment.
    Select(Node({0, 2, 0}));
    EditInInspector("OpenEHRName", name);
  }
  // Gives the text of the single message, or the count in angle brackets, such as "<0>" or "<2>",
  // so a failed comparison prints how many there were. Messages pile up in the prompt, so a test
  // that provokes several must clear them between steps.
  std::string Only() const {
    return prompt->messages.size() == 1 ? prompt->messages[0] : "<" + std::to_string(prompt->messages.size()) + ">";
  }
};

// Looking is no change: the inspector reads an archetype's English
// description, which adds an empty one where there was none; the collection
// still counts as unchanged, and Exit closes without asking.
TEST_F(EditorFormTest, LookingAtAnArchetypeInTheInspectorIsNoChange) {
  OpenFile("sample.xml");  // its archetype has no English description
  ASSERT_FALSE(form->IsModified());
  QTreeView* tree = form->Tree();
  // OpenFile has already shown the form through PickAction, so visualRect gives a place that can
  // be clicked. A mouse click takes the same path as a user's, unlike Select, which sets the
  // current index directly.
  ASSERT_TRUE(Click(tree->viewport(), tree->visualRect(Node({0})).center()));
  ASSERT_TRUE(form->Inspector()->Model()->rowCount() > 0) << "the archetype shows";
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(form->isWindowModified());
  PickAction(*form, form->Action("actExit"));  // a question here fails the test
  EXPECT_FALSE(form->isVisible());
}

TEST_F(EditorKeepsWorkTest, ExitAfterEditingAnExpandedTreeAsksAndYesSaves) {
  form->show();
  OpenFile("every_kind.xml");
  form->Tree()->expandAll();
  QApplication::processEvents();
  Edit();
  // The answer and the file name are queued before the action is picked, because the prompt is
  // consulted while PickAction is still running.
  prompt->answers.push_back(true);  // "File has changed - Save file?"
  prompt->files.push_back(Path("every_kind.xml").string());
  PickAction(*form, form->Action("actExit"));
  // Comparing the whole list shows that the question was asked exactly once, not merely that it
  // was asked.
  EXPECT_EQ(prompt->questions, std::vector<std::string>{"File has changed - Save file?"});
  EXPECT_FALSE(form->isVisible());
  EXPECT_NE(ReadFile(Path("every_kind.xml")).find("openEHR=\"READINGS\""), std::string::npos);
  EXPECT_TRUE(prompt->messages.empty());
}

// The first row below that shows an object of the class.
QModelIndex FindClass(QAbstractItemModel& m, const QString& cls, const QModelIndex& parent = {}) {
  for (int r = 0; r < m.rowCount(parent); ++r) {
    const QModelIndex i = m.index(r, 0, parent);
    // The model gives the class name as the tooltip. A row is tested before its children and its
    // children before its next sibling, so the result is the topmost match in display order; an
    // invalid index means there is none.
    if (i.data(Qt::ToolTipRole).toString() == cls) return i;
    if (QModelIndex found = FindClass(m, cls, i); found.isValid()) return found;
  }
  return {};
}

TEST_F(EditorKeepsWorkTest, TheTreeStaysValidAcrossSavesAndDigests) {
  form->show();
  OpenFile("every_kind.xml");
  form->Tree()->expandAll();
  QApplication::processEvents();
  ASSERT_EQ(form->TreeModel()->rowCount(Uses()), 1);
  // Unchanged uses keep their rows through a save.
  SaveTo("every_kind.xml");
  // Collapsing and expanding again makes the view lay out the rows under this node afresh, after
  // the save has had its chance to rebuild them.
  form->Tree()->collapse(Uses());
  form->Tree()->expand(Uses());
  QApplication::processEvents();
  EXPECT_GT(WalkTree(*form->TreeModel()), 10);
  EXPECT_EQ(Text(Node({0, 1, 0})), "openEHR-EHR-CLUSTER.used.v1");
  // The element that uses another archetype now uses a third one: every
  // digest and save rebuilds the list under the expanded rows.
  const QModelIndex user = FindClass(*form->TreeModel(), "TUseArchetypeData");
  ASSERT_TRUE(user.isValid());
  Select(user);
  EditInInspector("ArchetypeID", "openEHR-EHR-CLUSTER.third.v1");
  // Producing the XML must neither clear the modified mark nor leave the expanded rows pointing at
  // entries that are gone. Repeating it covers a rebuild that follows an earlier rebuild, with a
  // full walk after each.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(form->IsModified());
    form->Collection()->GetXML();
    QApplication::processEvents();
    WalkTree(*form->TreeModel());
  }
  SaveTo("every_kind.xml");
  EXPECT_TRUE(prompt->messages.empty());
  form->Tree()->collapse(Uses());
  form->Tree()->expand(Uses());
  QApplication::processEvents();
  EXPECT_GT(WalkTree(*form->TreeModel()), 10);
  // Still one row: the third archetype has taken the place of the used one instead of being listed
  // beside it.
  EXPECT_EQ(form->TreeModel()->rowCount(Uses()), 1);
  EXPECT_EQ(Text(Node({0, 1, 0})), "openEHR-EHR-CLUSTER.third.v1");
  EXPECT_FALSE(form->IsModified());
  // This edit makes the collection modified again, so that Clear has something to ask about. The
  // answer false declines the save, and the tree must then be empty.
  Edit("AGAIN");
  prompt->answers.push_back(false);  // "File has changed - Save file?"
  PickAction(*form, form->Action("actClear"));
  EXPECT_EQ(form->TreeModel()->rowCount(), 0);
}

TEST_F(EditorKeepsWorkTest, AnXmlFileOfAnotherRootIsRefusedAndKeptAsItIs) {
  OpenFile("every_kind.xml");
  // The address is kept to check identity: after the refusal the form must hold this very object,
  // not an equal one loaded again.
  IArchetypeCollection* open = form->Collection();
  // The text is well-formed XML, so the refusal has to come from the check of the root element and
  // not from the parser.
  const std::string other = "<?xml version=\"1.0\"?>\n<archetypes><archetype /></archetypes>\n";
  WriteFile(Path("other.xml"), other);
  OpenFile("other.xml");
  EXPECT_EQ(Only(), "\"" + Path("other.xml").string() +
                        "\" is not an archetype collection: its root element is \"archetypes\", not "
                        "\"qva:qvArchetypes\".");
  EXPECT_EQ(form->Collection(), open);
  EXPECT_EQ(form->CurrentFileName(), Path("every_kind.xml").string());
  // Save goes to the file that is open, never to the refused one.
  SaveTo("every_kind.xml");
  EXPECT_EQ(ReadFile(Path("other.xml")), other);
}

TEST_F(EditorKeepsWorkTest, SaveWritesTheFileOpenedWhateverTheCaseOfItsName) {
  fs::rename(Path("every_kind.xml"), Path("Mixed.XML"));
  OpenFile("Mixed.XML");
  Edit();
  // SaveTo picks Save only when the form's current file name equals this path exactly, case
  // included. A folder listing with a single entry then shows that no second file in another case,
  // and no backup, was written.
  SaveTo("Mixed.XML");
  EXPECT_TRUE(prompt->messages.empty());
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"Mixed.XML"});
  EXPECT_NE(ReadFile(Path("Mixed.XML")).find("openEHR=\"READINGS\""), std::string::npos);
  EXPECT_FALSE(form->IsModified());
}

TEST_F(EditorKeepsWorkTest, SaveKeepsTheModeAndWritesThroughALink) {
  fs::create_directory(Path("real"));
  fs::rename(Path("every_kind.xml"), Path("real/every_kind.xml"));
  // A file newly created under the common umask of 022 would get 0644, so 0600 can tell a kept
  // mode from a default one.
  ASSERT_EQ(::chmod(Path("real/every_kind.xml").c_str(), 0600), 0);
  // A relative link target is resolved from the link's own folder, so this points at the file in
  // "real" beside it.
  fs::create_symlink("real/every_kind.xml", Path("link.xml"));
  OpenFile("link.xml");
  Edit();
  SaveTo("link.xml");
  EXPECT_TRUE(prompt->messages.empty());
  // Renaming a new file over the link's path would leave a plain file here and the old content in
  // "real". Both folders are listed afterwards to show that nothing extra stayed in either.
  EXPECT_TRUE(fs::is_symlink(Path("link.xml")));
  EXPECT_EQ(ModeOf(Path("real/every_kind.xml")), 0600u);
  EXPECT_NE(ReadFile(Path("real/every_kind.xml")).find("openEHR=\"READINGS\""), std::string::npos);
  EXPECT_EQ(Names(Path("real")), std::vector<std::string>{"every_kind.xml"});
  // The extra parentheses keep the macro from taking the comma inside the braces as a separator
  // between its arguments.
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"link.xml", "real"}));
}

TEST_F(EditorKeepsWorkTest, AReadOnlyFileIsRefusedWithAMessage) {
  const fs::path file = Path("every_kind.xml");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const std::string before = ReadFile(file);
  OpenFile("every_kind.xml");
  Edit();
  for (const char* action : {"actSaveToFile", "actSaveAs"}) {
    prompt->messages.clear();
    // Save writes the file opened; Save As is given its name again.
    if (std::string(action) == "actSaveAs") prompt->files.push_back(file.string());
    PickAction(*form, form->Action(action));
    EXPECT_EQ(Only(), "File save failed: \"" + file.string() + "\" is read-only.") << action;
    EXPECT_EQ(ReadFile(file), before) << action;
    EXPECT_EQ(ModeOf(file), 0444u) << action;
    // A refused save must leave the collection marked as modified; otherwise the edit could later
    // be dropped without a question.
    EXPECT_TRUE(form->IsModified()) << action;
  }
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"every_kind.xml"});
}

TEST_F(EditorKeepsWorkTest, AFullFileSystemLeavesTheOldFileAndNoTemporary) {
  TFullDisk disk(Path("disk"));
  const fs::path file = disk.Folder() / "every_kind.xml";
  fs::copy_file(Path("every_kind.xml"), file);
  const std::string before = ReadFile(file);
  prompt->files.push_back(file.string());
  PickAction(*form, form->Action("actOpen"));
  ASSERT_NE(form->Collection(), nullptr);
  Edit();
  // The disk is filled only after the file has been copied, opened and edited, so the save is the
  // step that meets the lack of space. Release comes before the first ASSERT that follows, which
  // may leave the test early.
  disk.Fill();
  PickAction(*form, form->Action("actSaveToFile"));
  disk.Release();
  ASSERT_EQ(prompt->messages.size(), 1u);
  EXPECT_NE(prompt->messages[0].find("\"" + file.string() + "\""), std::string::npos) << prompt->messages[0];
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_FALSE(fs::exists(disk.Folder() / "every_kind.~xml"));
  std::vector<std::string> names = Names(disk.Folder());
  // The filler file belongs to the disk helper and is taken out of the listing. The erase does
  // nothing if it is already gone, and what remains must be the collection file alone.
  names.erase(std::remove(names.begin(), names.end(), "filler"), names.end());
  EXPECT_EQ(names, std::vector<std::string>{"every_kind.xml"});
  EXPECT_TRUE(form->IsModified());
}

TEST_F(EditorKeepsWorkTest, FileErrorsNameTheFileTheLineAndTheReason) {
  const std::string whole = ReadFile(Path("every_kind.xml"));
  WriteFile(Path("cut.xml"), whole.substr(0, whole.size() / 2));
  WriteFile(Path("empty.xml"), "");
  fs::create_directory(Path("folder.xml"));
  const int cutLines = static_cast<int>(std::count(whole.begin(), whole.begin() + whole.size() / 2, '\n')) + 1;
  OpenFile("every_kind.xml");
  IArchetypeCollection* open = form->Collection();
  struct Case {
    std::string file, starts;
  } cases[] = {
      {"cut.xml", "Error in \"" + Path("cut.xml").string() + "\" at line " + std::to_string(cutLines) + ": XML error"},
      {"empty.xml", "Error in \"" + Path("empty.xml").string() + "\" at line 1: XML error"},
      {"missing.xml", "Cannot open \"" + Path("missing.xml").string() + "\": No such file or directory"},
      {"folder.xml", "Cannot open \"" + Path("folder.xml").string() + "\": it is a folder"},
  };
  for (const auto& c : cases) {
    prompt->messages.clear();
    OpenFile(c.file);
    // A reverse search limited to position 0 can only match at the start, so this is a prefix test
    // and the parser's own wording after it stays open. With no message or several, Only gives a
    // count such as "<2>", which matches no prefix.
    EXPECT_EQ(Only().rfind(c.starts, 0), 0u) << c.file << ": " << Only();
    EXPECT_EQ(form->Collection(), open) << c.file;
  }
}

// A collection file whose second archetype cannot be read.
std::string WithBadSecondArchetype(const std::string& whole) {
  // The space after the name keeps the search from stopping at a longer element name such as
  // "<archetypes". The file must hold two archetypes, because the second one's position marks
  // where the first ends.
  const size_t first = whole.find("<archetype ");
  const size_t second = whole.find("<archetype ", first + 1);
  std::string bad = whole.substr(first, second - first);
  // The closing "<" in the search text makes sure the value is exactly 0.5, but it is not part of
  // the replaced length, so the end tag survives. The broken copy goes in before the original
  // second archetype, giving a good one, the bad one and then another good one.
  const size_t low = bad.find("<rangeLowExt>0.5<");
  bad.replace(low, std::string("<rangeLowExt>0.5").size(), "<rangeLowExt>abc");
  return whole.substr(0, second) + bad + whole.substr(second);
}

TEST_F(EditorKeepsWorkTest, ACollectionWithABadArchetypeLoadsAsNothing) {
  const std::string text = WithBadSecondArchetype(ReadFile(Path("every_kind.xml")));
  WriteFile(Path("bad.xml"), text);
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromFile(Path("every_kind.xml").string());
  ASSERT_EQ(c->GetCount(), 2);
  // The first archetype in bad.xml reads well, so the failure comes in the middle of the load.
  // Neither the count nor the file name may change, and the same holds for loading from a string.
  EXPECT_THROW(c->LoadFromFile(Path("bad.xml").string()), std::exception);
  EXPECT_EQ(c->GetCount(), 2);
  EXPECT_EQ(c->GetFileName(), Path("every_kind.xml").string());
  EXPECT_THROW(c->LoadFromString(text, "other"), std::exception);
  EXPECT_EQ(c->GetCount(), 2);
  EXPECT_EQ(c->GetFileName(), Path("every_kind.xml").string());
  // Through the form: the message, and the open collection stays.
  OpenFile("every_kind.xml");
  IArchetypeCollection* open = form->Collection();
  OpenFile("bad.xml");
  EXPECT_NE(Only().find("abc"), std::string::npos) << Only();
  EXPECT_EQ(form->Collection(), open);
  EXPECT_EQ(form->Collection()->GetCount(), 2);
}

TEST_F(EditorKeepsWorkTest, TheTitleNamesTheFileAndMarksChanges) {
  EXPECT_EQ(form->windowTitle(), "Quorvane Template Editor");
  OpenFile("every_kind.xml");
  // "[*]" is Qt's placeholder for the modified mark. windowTitle returns it unchanged whether or
  // not there are changes, so the state itself is checked through isWindowModified.
  EXPECT_EQ(form->windowTitle(), "every_kind.xml[*] - Quorvane Template Editor");
  EXPECT_FALSE(form->isWindowModified());
  Edit();
  EXPECT_TRUE(form->isWindowModified());
  SaveTo("every_kind.xml");
  EXPECT_FALSE(form->isWindowModified());
  // No answer is queued here: after the save nothing is modified, so Clear is expected to ask
  // nothing.
  PickAction(*form, form->Action("actClear"));
  EXPECT_EQ(form->windowTitle(), "Quorvane Template Editor");
}

// Answers the next modal dialog once it is shown.
void WhenModal(std::function<void(QWidget*)> answer) {
  // The timer fires on the next pass of the event loop and sets itself again until a modal window
  // is up. It must be started before the click that opens the dialog, since that click does not
  // return until the dialog is closed. The answer is captured by copy because this function
  // returns long before it runs.
  QTimer::singleShot(0, [answer] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      WhenModal(answer);
      return;
    }
    answer(w);
  });
}

TEST_F(EditorKeepsWorkTest, TheInspectorCanBeReadAndItsListsEdited) {
  form->show();
  OpenFile("every_kind.xml");
  // The names decide the name column's width; the user may drag it.
  Select(Node({0, 2, 0, 0}));
  QApplication::processEvents();
  QHeaderView* header = form->Inspector()->View()->header();
  EXPECT_FALSE(header->isHidden());
  EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
  int needed = 0;
  TPropertyModel* names = form->Inspector()->Model();
  for (int r = 0; r < names->rowCount(); ++r)
    needed = std::max(needed, form->Inspector()->View()->fontMetrics().horizontalAdvance(
                                  names->index(r, 0).data().toString()));
  EXPECT_GE(form->Inspector()->Divider(), needed);
  EXPECT_GT(form->Inspector()->Divider(), 100);
  // Resizing the section stands in for the user's drag. From then on the divider stops following
  // the names, so selecting a node with other properties must leave it at 260.
  header->resizeSection(0, 260);
  EXPECT_FALSE(form->Inspector()->DividerFollowsNames());
  Select(Node({0, 2, 0}));
  EXPECT_EQ(form->Inspector()->Divider(), 260);

  // A date shows as a date, and takes one typed as a date.
  Select(Node({0, 0, 0}));
  EXPECT_EQ(InspectorValue("Date"), "2011-03-04 05:06:07");
  EditInInspector("Date", "2012-01-02 03:04:05");
  EXPECT_EQ(InspectorValue("Date"), "2012-01-02 03:04:05");
  EXPECT_NE(form->Collection()->GetXML().find("2012-01-02T"), std::string::npos);

  // A list edited in place does not drop what is typed: it says so, and its
  // "…" button opens the list editor.
  Select(Node({0, 2, 0, 0}));
  ASSERT_EQ(InspectorValue("SubscribeTo"), "at0002\r\nat0003");
  prompt->messages.clear();
  TPropertyModel* m = form->Inspector()->Model();
  QModelIndex cell;
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->index(r, 0).data().toString() == "SubscribeTo") cell = m->index(r, 1);
  ASSERT_TRUE(cell.isValid());
  // The model turns the typed text down by returning false and says why through the prompt. The
  // messages were cleared just before, so the list holds only this one.
  EXPECT_FALSE(m->setData(cell, "at0009"));
  EXPECT_EQ(prompt->messages, std::vector<std::string>{"SubscribeTo is edited with its \u2026 button"});
  QTreeView* view = form->Inspector()->View();
  ASSERT_TRUE(Click(view->viewport(), view->visualRect(cell).center()));
  // A single click may already have opened the cell's editor; indexWidget is null as long as it
  // has not, and only then is a double click sent.
  if (!view->indexWidget(cell)) {
    ASSERT_TRUE(DoubleClick(view->viewport(), view->visualRect(cell).center()));
  }
  QWidget* editor = view->indexWidget(cell);
  ASSERT_NE(editor, nullptr);
  auto* button = editor->findChild<QToolButton*>();
  ASSERT_NE(button, nullptr);
  QString shown;
  WhenModal([&](QWidget* dialog) {
    auto* lines = dialog->findChild<QPlainTextEdit*>("Lines");
    shown = lines->toPlainText();
    ASSERT_TRUE(TypeOver(lines, "at0002\nat0004\nat0005"));
    ASSERT_TRUE(Click(FindByText<QPushButton>(dialog, "OK")));
  });
  ASSERT_TRUE(Click(button));
  // The same list has two forms: lines joined by "\n" in the dialog and by "\r\n" in the
  // inspector. The dialog must start with the two old entries, and the inspector must show the
  // three new ones after OK.
  EXPECT_EQ(shown, "at0002\nat0003");
  EXPECT_EQ(InspectorValue("SubscribeTo"), "at0002\r\nat0004\r\nat0005");
  EXPECT_TRUE(form->IsModified());
  EXPECT_TRUE(form->isWindowModified());
}

TEST_F(EditorKeepsWorkTest, TheOntologyGridShowsSeveralRowsAtDesignSize) {
  form->resize(1350, 690);
  form->show();
  OpenFile("every_kind.xml");
  Select(Node({0, 3}));
  QApplication::processEvents();
  QTableView* grid = form->OntologyGrid();
  ASSERT_GT(form->OntologyModel()->rowCount(), 4);
  const int rowHeight = grid->rowHeight(0);
  ASSERT_GT(rowHeight, 0);
  // The integer division counts whole rows only: a viewport 130 pixels high with rows of 30 gives
  // 4. The model has more than four rows, so there is enough to fill them.
  EXPECT_GE(grid->viewport()->height() / rowHeight, 4);
  const QList<int> sizes = form->MainSplitter()->sizes();
  // The first pane's share of the splitter in percent: widths of 750 and 250 give 75, and anything
  // from 73 to 77 passes. Multiplying by 100.0 keeps the division from being cut to an integer.
  EXPECT_NEAR(sizes[0] * 100.0 / (sizes[0] + sizes[1]), 75.0, 2.0);
}

}  // namespace
}  // namespace qv
