// The IDE's editing aids: colours and folds of the styler, code completion
// from the grammar's expected tokens, the Class Explorer, the archetype
// outline and the queued status texts.
#include <QAbstractItemView>
#include <QCompleter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeView>

#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "framework/framework.h"
#include "gello/ide/gello_archetype_text.h"
#include "gello/ide/gello_explorers.h"
#include "gello/ide/gello_styler.h"
#include "gello/ide/ide_test_support.h"
#include "gello/ide/status_client.h"
#include "gello/values/gello_registry.h"

namespace qv::test {
namespace {

// The format the highlighter gave the character at a position of a line.
QTextCharFormat FormatAt(TGelloMemo& memo, int line, int position) {
  // The highlighter's colours are kept in the block's layout, not in the document's own character
  // formats, so they must be read from there. Line and position count from 0, a range excludes its
  // end, and a character that no range covers gives a default format.
  QTextBlock b = memo.document()->findBlockByNumber(line);
  for (const QTextLayout::FormatRange& r : b.layout()->formats())
    if (position >= r.start && position < r.start + r.length) return r.format;
  return {};
}

TEST_F(IDETest, StylerColoursKeywordsStringsCommentsAndNumbers) {
  SetText("LET Let let x\n'a' \"b\"\n// line\n/* block\nstill */ 42\nIfx");
  // Pending highlighting work runs in the event loop; the formats are read only after it has had
  // its turn.
  QApplication::processEvents();
  const QColor green(0, 128, 0), blue(0, 0, 255), navy(0, 0, 128), fuchsia(255, 0, 255);
  struct TCase {
    int line, position;
    QColor colour;
    bool bold, italic;
  };
  for (TCase t : {TCase{0, 0, green, true, false}, TCase{0, 4, green, true, false}, TCase{0, 8, green, true, false},
                  TCase{1, 0, blue, false, false}, TCase{1, 5, blue, false, false}, TCase{2, 3, navy, false, true},
                  TCase{3, 4, navy, false, true}, TCase{4, 2, navy, false, true},
                  TCase{4, 9, fuchsia, true, false}}) {
    const QTextCharFormat f = FormatAt(Memo(), t.line, t.position);
    EXPECT_EQ(f.foreground().color(), t.colour) << t.line << ":" << t.position;
    EXPECT_EQ(f.fontWeight() >= QFont::Bold, t.bold) << t.line << ":" << t.position;
    EXPECT_EQ(f.fontItalic(), t.italic) << t.line << ":" << t.position;
  }
  // x and a word that only starts like a keyword are not coloured.
  EXPECT_NE(FormatAt(Memo(), 0, 12).foreground().color(), green);
  EXPECT_NE(FormatAt(Memo(), 5, 0).foreground().color(), green);
}

TEST_F(IDETest, StylerSettings) {
  // The styler is made with a null argument, so these are the settings it has from its constructor
  // alone.
  TAdvGelloMemoStyler s(nullptr);
  EXPECT_EQ(s.KeyWords().size(), 40);
  EXPECT_EQ(s.Filter, "Gello Files (*.gello)|*.gello");
  EXPECT_EQ(s.AllStyles.size(), 4u);
  EXPECT_EQ(s.AllStyles[3].Symbols, QString(" ,;:.()[]=-*/^%<>#|{}\r\n"));
  ASSERT_EQ(s.RegionDefinitions.size(), 3u);
  EXPECT_EQ(s.RegionDefinitions[0].RegionEnd, "endif");
}

TEST_F(IDETest, IfModuleAndClassBlocksFold) {
  SetText("let a = if x then\n  1\nelse\n  2\nendif\n"
          "module m {\n  class c {\n    property p : Integer\n  }\n}\n"
          "let s = Sequence{1,\n 2}");
  const std::map<int, int> regions = Memo().FoldRegions();
  const std::map<int, int> expected = {{0, 4}, {5, 9}, {6, 8}};
  EXPECT_EQ(regions, expected);
  Memo().ToggleFold(5);
  EXPECT_TRUE(Memo().IsFolded(5));
  for (int l = 6; l <= 9; ++l) EXPECT_FALSE(Memo().document()->findBlockByNumber(l).isVisible()) << l;
  EXPECT_TRUE(Memo().document()->findBlockByNumber(10).isVisible());
  Memo().ToggleFold(5);
  for (int l = 6; l <= 9; ++l) EXPECT_TRUE(Memo().document()->findBlockByNumber(l).isVisible()) << l;
  // Folding is no edit.
  EXPECT_FALSE(Ide().ActiveInfo()->IsModified());
}

// Ctrl+Space at the end of the text asks for completion; an entry is chosen
// in its list with the arrow keys and Return.
TEST_F(IDETest, CompletionOffersTheTokensThatMayFollow) {
  ASSERT_TRUE(ShowWindow(&Ide()));  // the status client listens once the window is shown
  // The click gives the editor the focus that the keys need, and Ctrl+End puts the cursor behind
  // the last character. A failed ASSERT in here leaves only the lambda, not the test, so the
  // callers check the popup themselves.
  auto requestAtEnd = [&](const std::string& text) {
    SetText(text);
    ASSERT_TRUE(Click(Memo().viewport(), QPoint(40, 5)));
    ASSERT_TRUE(PressKey(Qt::Key_End, Qt::ControlModifier));
    ASSERT_TRUE(PressKey(Qt::Key_Space, Qt::ControlModifier));
  };
  // The popup is fetched once and used for all later requests, so the completer has to keep the
  // same view from one request to the next.
  QAbstractItemView* popup = Memo().Completer()->popup();
  requestAtEnd("let x\n =");
  QStringList offered;
  for (int r = 0; r < popup->model()->rowCount(); ++r) offered << popup->model()->index(r, 0).data().toString();
  EXPECT_GT(offered.size(), 1);
  EXPECT_TRUE(offered.contains("ID")) << FromQString(offered.join(" "));
  EXPECT_TRUE(offered.contains("INTCONSTANT") || offered.contains("IntConstant") || offered.size() > 5);
  // The heading line arrives with the tokens as a status text. It belongs among the messages,
  // which the checks below confirm, but must not become an entry that can be chosen.
  EXPECT_FALSE(offered.contains("Valid tokens are:"));
  const auto messages = Lines(Ide().Messages());
  ASSERT_GE(messages.size(), 3u);
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Valid tokens are:"), messages.end());
  EXPECT_TRUE(popup->isVisible());
  ASSERT_TRUE(PressKey(Qt::Key_Escape));
  EXPECT_FALSE(popup->isVisible());

  // An entry that does not begin with the typed word gets the word before
  // it: after "let pa" the grammar offers what may follow a name.
  struct TCase {
    const char* typed;
    const char* entry;
    const char* line;
  };
  // The typed word comes back in capitals in front of the chosen entry: "pa" with "=" gives "PA=".
  // Taking the entry alone would lose the name and leave "let =".
  for (TCase t : {TCase{"pa", "=", "let PA="}, TCase{"pa", ":", "let PA:"}}) {
    SCOPED_TRACE(t.entry);
    requestAtEnd(std::string("let ") + t.typed);
    ASSERT_TRUE(popup->isVisible());
    const QModelIndexList at = popup->model()->match(popup->model()->index(0, 0), Qt::DisplayRole, t.entry, 1,
                                                     Qt::MatchExactly);
    ASSERT_EQ(at.size(), 1);
    // The number of key presses is limited to one more than the rows, which leaves room for a list
    // that starts without a current row. An entry that is never reached ends the loop, and the
    // check after it reports the failure.
    for (int i = 0; i <= popup->model()->rowCount() && popup->currentIndex().row() != at[0].row(); ++i)
      ASSERT_TRUE(PressKey(Qt::Key_Down));
    ASSERT_EQ(popup->currentIndex().row(), at[0].row());
    ASSERT_TRUE(PressKey(Qt::Key_Return));
    EXPECT_EQ(FromQString(Memo().LineText(0)), t.line);
  }
  // A syntax error above the cursor leaves the word being completed where it is.
  requestAtEnd("let a = )\nlet pa");
  if (popup->isVisible()) {
    ASSERT_TRUE(PressKey(Qt::Key_Escape));
  }
  EXPECT_EQ(Memo().CursorLine(), 1);
  EXPECT_EQ(Memo().CursorColumn(), 6);
}

TEST_F(IDETest, StatusTextsArriveQueuedAndOnlyChannel25Counts) {
  TGelloStatusClient client(nullptr);
  std::vector<std::pair<std::string, int>> got;
  client.OnNewStatusText = [&](const std::string& text, int channel) { got.emplace_back(text, channel); };
  client.SetActive(true);
  ASSERT_TRUE(client.Active());
  // The text goes through the framework's status manager to the client, which hands it on from the
  // event loop. This keeps the callback out of the call to ShowText itself.
  GetFramework()->GetStatusManager()->ShowText("hello", 25);
  EXPECT_TRUE(got.empty());  // not before the GUI thread handles its events
  QApplication::processEvents();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::make_pair(std::string("hello"), 25));

  // These texts go straight to the window and skip the queue. Channel 3 is dropped altogether. On
  // channel 25 the heading and the blank text are shown as messages but are not offered as
  // completions, so only "ID" reaches both lists.
  for (auto [text, channel] : {std::pair{"other", 3}, {"Valid tokens are:", 25}, {" ", 25}, {"ID", 25}})
    Ide().NewStatusText(text, channel);
  EXPECT_EQ(Ide().Completions(), QStringList{"ID"});
  EXPECT_EQ(Lines(Ide().Messages()), (std::vector<std::string>{"Valid tokens are:", " ", "ID"}));
}

TEST_F(IDETest, ClassExplorerShowsTypesMembersAndFailingTexts) {
  // A collection type registered without an element type cannot say what it holds.
  GetGelloRegistry()->RegisterType("IdeTestSequence", gkSequence, GelloAnyType, nullptr,
                                   TGUID{"{5A0C7E40-1B5E-4C9B-9F57-3C1D2B9E7A11}"});
  Ide().show();
  QApplication::processEvents();
  QAbstractItemModel* m = Ide().ClassTree()->model();
  ASSERT_EQ(m->rowCount({}), GetGelloRegistry()->GetTypeCount());
  // The roots are kept by their shown text, so types can be looked up by what the user reads. The
  // stored indexes stay usable because nothing changes the model while they are in use.
  std::map<QString, QModelIndex> roots;
  for (int r = 0; r < m->rowCount({}); ++r) roots[m->index(r, 0, {}).data().toString()] = m->index(r, 0, {});
  EXPECT_TRUE(roots.count("IdeTestSequence Error!")) << [&] {
    std::string all;
    for (auto& [t, i] : roots) all += FromQString(t) + "|";
    return all;
  }();
  EXPECT_TRUE(roots.count("Observations = Bag(Observation)"));
  // A method with a parameter shows its result and its parameters.
  bool seen = false;
  for (auto& [text, type] : roots) {
    for (int f = 0; f < m->rowCount(type) && !seen; ++f) {
      QModelIndex folder = m->index(f, 0, type);
      if (folder.data().toString() != "Methods") continue;
      for (int k = 0; k < m->rowCount(folder) && !seen; ++k) {
        QModelIndex method = m->index(k, 0, folder);
        if (m->rowCount(method) == 0) continue;
        EXPECT_TRUE(method.data().toString().contains(": Returns ")) << FromQString(method.data().toString());
        EXPECT_TRUE(m->index(0, 0, method).data().toString().startsWith("Param 1 -> "));
        seen = true;
      }
    }
    if (seen) break;
  }
  EXPECT_TRUE(seen);
  // "Properties" comes before "Methods"; a type with neither has no child.
  for (auto& [text, type] : roots) {
    const int n = m->rowCount(type);
    // Only a type with two folders can show their order. With one folder it may be either kind, so
    // nothing is checked there.
    if (n == 2) {
      EXPECT_EQ(m->index(0, 0, type).data().toString(), "Properties");
      EXPECT_EQ(m->index(1, 0, type).data().toString(), "Methods");
    }
  }
  Ide().hide();
}


// The text of the tree's current row, in a column.
std::string CurrentText(QTreeView* tree, int column = 0) {
  // Without a current row the sibling is an invalid index, and the result is an empty text.
  const QModelIndex at = tree->currentIndex();
  return FromQString(at.sibling(at.row(), column).data().toString());
}

// Both explorers walked with the keys alone: letters find a row, Right opens
// and goes in, Left goes out and closes, Down and Up move; Enter and the
// Menu key change nothing in the editor.
TEST_F(IDETest, TheExplorersAreWalkedByKeys) {
  SetText("let s = Sequence{1, 2}\nlet n : Integer = 5");
  Trigger("actRun");
  ASSERT_EQ(Status(), "Success.");
  QTreeView* vars = Ide().VariableTree();
  ASSERT_EQ(Ide().DisplayPages()->currentWidget(), vars);
  // The click is there to give the tree the focus, and the keys that follow depend on it. Home
  // then makes the starting row independent of where the click landed.
  ASSERT_TRUE(Click(vars->viewport(), vars->visualRect(vars->model()->index(0, 0)).center()));
  ASSERT_TRUE(HasFocus(vars));
  ASSERT_TRUE(PressKey(Qt::Key_Home));
  // Names are shown in capitals, so the variable "s" is found as "S". On the last row Down leaves
  // the index as it was, and the check inside turns that into a failure instead of an endless
  // loop.
  while (CurrentText(vars) != "S") {
    const QModelIndex before = vars->currentIndex();
    ASSERT_TRUE(PressKey(Qt::Key_Down));
    ASSERT_NE(vars->currentIndex(), before) << "no S among the variables";
  }
  EXPECT_EQ(CurrentText(vars, 1), "Sequence (2 elements)");
  // The first Right only opens the row, and the second moves to its first child. The elements are
  // labelled from 1, so "[1]" is that child.
  ASSERT_TRUE(PressKey(Qt::Key_Right));
  EXPECT_TRUE(vars->isExpanded(vars->currentIndex()));
  ASSERT_TRUE(PressKey(Qt::Key_Right));
  EXPECT_EQ(CurrentText(vars), "[1]");
  ASSERT_TRUE(PressKey(Qt::Key_Down));
  EXPECT_EQ(CurrentText(vars), "[2]");
  EXPECT_EQ(CurrentText(vars, 2), "2");
  // Left works the other way round: from a child it goes to the parent, and only on the parent
  // does it close the branch.
  ASSERT_TRUE(PressKey(Qt::Key_Left));
  EXPECT_EQ(CurrentText(vars), "S");
  ASSERT_TRUE(PressKey(Qt::Key_Left));
  EXPECT_FALSE(vars->isExpanded(vars->currentIndex()));
  ASSERT_TRUE(PressKey(Qt::Key_End));
  EXPECT_EQ(CurrentText(vars), "[Result]");

  QTreeView* classes = Ide().ClassTree();
  ClickTab(Ide().DisplayPages(), Ide().DisplayPages()->indexOf(classes));
  ASSERT_TRUE(Click(classes->viewport(), classes->visualRect(classes->model()->index(0, 0)).center()));
  ASSERT_TRUE(HasFocus(classes));
  // A type with both folders, found by its name's letters (a new search
  // starts below the current row).
  QAbstractItemModel* m = classes->model();
  QString both;
  // Row 0 is left out because it is the current row after the click, and the search by letters
  // begins below it.
  for (int r = 1; r < m->rowCount({}) && both.isEmpty(); ++r)
    if (m->rowCount(m->index(r, 0)) == 2) both = m->index(r, 0).data().toString();
  ASSERT_FALSE(both.isEmpty());
  ASSERT_TRUE(TypeText(both));
  EXPECT_EQ(CurrentText(classes), FromQString(both));
  // Four presses of Right lead down two levels: open the type, enter "Properties", open that, and
  // enter its first member.
  ASSERT_TRUE(PressKey(Qt::Key_Right));
  ASSERT_TRUE(PressKey(Qt::Key_Right));
  EXPECT_EQ(CurrentText(classes), "Properties");
  ASSERT_TRUE(PressKey(Qt::Key_Right));
  ASSERT_TRUE(PressKey(Qt::Key_Right));
  const std::string member = CurrentText(classes);
  EXPECT_NE(member.find(": "), std::string::npos) << member;
  const QString before = Memo().toPlainText();
  ASSERT_TRUE(PressKey(Qt::Key_Return));
  ASSERT_TRUE(PressKey(Qt::Key_Menu));
  // Pending events are handled first, so that a menu or an edit set off by the keys would already
  // show in the checks below.
  Settle();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the trees have no menu";
  EXPECT_EQ(Memo().toPlainText(), before);
  EXPECT_EQ(CurrentText(classes), member);
  EXPECT_TRUE(CheckWindow(&Ide()));
}

class ArchetypeTextTest : public IDETest {
 protected:
  // Builds one archetype whose root group holds two elements, either directly or inside a group
  // named "reading". A rootHigh above 1 makes the root repeat, while the inner group occurs at
  // most once.
  Ref<TGelloArchetypeCollection> Collection(int rootHigh, bool nestedGroup) {
    Ref<TGelloArchetypeCollection> c(new TGelloArchetypeCollection);
    TArchetype* a = c->NewArchetype("openEHR-EHR-OBSERVATION.bp.v1");
    TDataGroup* root = a->GetDefinition()->GetRootGroup();
    root->SetCardinalityHigh(rootHigh);
    TDataGroup* holder = root;
    if (nestedGroup) {
      auto g = CreateDataGroup(*a);
      g->SetOpenEHRName("reading");
      g->SetCardinalityHigh(1);
      // The group is moved into the root, which owns it from here on. The returned pointer is only
      // borrowed, so that the elements can be added to the group in its place.
      holder = static_cast<TDataGroup*>(root->AddItem(std::move(g)));
    }
    for (const char* name : {"systolic", "diastolic"}) {
      auto e = CreateDataElement(*a);
      e->SetOpenEHRName(name);
      e->SetElementOpenEHRName(name);
      holder->AddItem(std::move(e));
    }
    return c;
  }
};

TEST_F(ArchetypeTextTest, OutlinesOfGroupsAndRepeatingGroups) {
  struct TCase {
    int high;
    bool nested;
    const char* text;
  };
  // A root that occurs once becomes a Tuple with the element names. A repeating root that holds
  // the elements directly becomes a Sequence(Observation), and the names are gone. With the inner
  // group the repeated item is a Tuple again, but the name "reading" does not appear in the
  // outline.
  for (TCase t : {TCase{1, false, "Tuple(\r\n  systolic: Observation,\r\n  diastolic: Observation\r\n)"},
                  TCase{3, false, "Sequence(Observation)"},
                  TCase{3, true,
                        "Sequence(\r\n  Tuple(\r\n    systolic: Observation,\r\n    diastolic: Observation\r\n  )"
                        "\r\n)"}}) {
    std::string text;
    Collection(t.high, t.nested)->asGello(text);
    EXPECT_EQ(text, t.text);
  }
  // A collection without an archetype has nothing to outline, and asGello throws instead of giving
  // an empty text.
  Ref<TGelloArchetypeCollection> empty(new TGelloArchetypeCollection);
  std::string text;
  EXPECT_THROW(empty->asGello(text), std::exception);
}

TEST_F(ArchetypeTextTest, OpenArchetypeWritesTheOutlineInANewTab) {
  Collection(1, false)->SaveToFile((dir_ / "bp.xml").string());
  Prompt().files.push_back((dir_ / "bp.xml").string());
  Trigger("actLoadArchetype");
  EXPECT_EQ(Ide().EditorTabs()->count(), 2);
  EXPECT_EQ(Caption(), "Generated Gello (" + (dir_ / "bp.xml").string() + ")");
  // The outline is written with CR LF line ends, but the editor holds plain line feeds, so the
  // expected text differs from the one in the test above only in that.
  EXPECT_EQ(FromQString(Memo().toPlainText()), "Tuple(\n  systolic: Observation,\n  diastolic: Observation\n)");
  // The path appears in the caption only. The tab has no file name, so the generated text is not
  // tied to the XML file it came from.
  EXPECT_TRUE(Ide().ActiveInfo()->FFileName.empty());
  // A file without archetypes leaves the new tab empty and says why.
  Ref<TGelloArchetypeCollection>(new TGelloArchetypeCollection)->SaveToFile((dir_ / "none.xml").string());
  Prompt().files.push_back((dir_ / "none.xml").string());
  Trigger("actLoadArchetype");
  EXPECT_EQ(Ide().EditorTabs()->count(), 3);
  EXPECT_EQ(Memo().toPlainText(), "");
  ASSERT_FALSE(Prompt().asked.empty());
  EXPECT_NE(Prompt().asked.back().text.find("List index out of bounds (0)"), std::string::npos)
      << Prompt().asked.back().text;
}

}  // namespace
}  // namespace qv::test
