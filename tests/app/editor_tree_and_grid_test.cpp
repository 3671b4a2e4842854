// The tree and the ontology grid keep their place: expanded nodes stay
// expanded, a new node is shown, a grid edit changes its own cell only and
// codes are checked where they are typed.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include "app/editor_form_fixture.h"

namespace qv {
namespace {

using namespace test;

// Records what Qt warns while it lives.
class TQtWarnings {
 public:
  TQtWarnings() { previous_ = qInstallMessageHandler(&TQtWarnings::Handler); }
  ~TQtWarnings() { qInstallMessageHandler(previous_); }
  static QStringList& Seen() {
    static QStringList seen;
    return seen;
  }

 private:
  static void Handler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) Seen() << text;
  }
  QtMessageHandler previous_;
};

class EditorTreeTest : public EditorFormFileTest {
 protected:
  // Every expanded row's text, in tree order.
  std::vector<std::string> Expanded(const QModelIndex& parent = {}) const {
    std::vector<std::string> out;
    for (int r = 0; r < form->TreeModel()->rowCount(parent); ++r) {
      const QModelIndex i = form->TreeModel()->index(r, 0, parent);
      if (!form->Tree()->isExpanded(i)) continue;
      out.push_back(FromQString(Text(i)));
      for (const std::string& below : Expanded(i)) out.push_back(below);
    }
    return out;
  }
  bool Shown(const QModelIndex& i) const {
    return form->Tree()->viewport()->rect().intersects(form->Tree()->visualRect(i));
  }
};

TEST_F(EditorTreeTest, EveryActionKeepsTheExpandedNodes) {
  form->show();
  OpenFile("every_kind.xml");
  form->Tree()->expandAll();
  QApplication::processEvents();
  const std::vector<std::string> all = Expanded();
  ASSERT_GT(all.size(), 10u);
  // The popup menu re-reads the parent: its expanded children stay so.
  Select(Node({0, 2, 0, 0}));
  emit form->Tree()->customContextMenuRequested(QPoint(5, 5));
  form->TreePopup()->close();
  EXPECT_EQ(Expanded(), all);
  // An edit in the inspector, a move, a save.
  Select(Node({0, 2, 0}));
  EditInInspector("OpenEHRName", "READINGS");
  std::vector<std::string> now = Expanded();
  EXPECT_EQ(now.size(), all.size());
  Select(Node({0, 2, 0, 0}));
  if (form->Action("actMoveDown")->isEnabled()) {
    PickAction(*form, form->Action("actMoveDown"));
    EXPECT_EQ(Expanded().size(), all.size());
  }
  SaveTo("every_kind.xml");
  EXPECT_EQ(Expanded().size(), all.size());
  // Deleting an archetype leaves the other's nodes as they were.
  const size_t second = Expanded(Node({1})).size() + 1;
  Select(Node({0}));
  prompt->answers.push_back(true);
  PickAction(*form, form->Action("actDeleteArchetype"));
  EXPECT_EQ(Expanded().size(), second);
  EXPECT_TRUE(prompt->messages.empty());
}

TEST_F(EditorTreeTest, ANewNodeIsExpandedToSelectedAndShown) {
  form->resize(900, 400);
  form->show();
  OpenFile("every_kind.xml");
  QApplication::processEvents();
  // Into a collapsed group, deep down.
  const QModelIndex group = Node({0, 2, 0});
  ASSERT_FALSE(form->Tree()->isExpanded(group));
  const int rows = form->TreeModel()->rowCount(group);
  Select(group);
  PickAction(*form, form->Action("actAddElement"));
  const QModelIndex added = form->Tree()->currentIndex();
  ASSERT_TRUE(added.isValid());
  EXPECT_EQ(added.parent(), Node({0, 2, 0}));
  EXPECT_EQ(added.row(), rows);
  EXPECT_EQ(added.data(Qt::ToolTipRole).toString(), "TDataElement");
  EXPECT_TRUE(form->Tree()->isExpanded(added.parent()));
  QApplication::processEvents();
  EXPECT_TRUE(Shown(added));
  EXPECT_EQ(form->Inspector()->Object(), form->CurrentObject());
  // A group likewise, and the tree keeps the group it went into open.
  Select(Node({0, 2, 0}));
  PickAction(*form, form->Action("actAddGroup"));
  EXPECT_EQ(form->Tree()->currentIndex().data(Qt::ToolTipRole).toString(), "TDataGroup");
  EXPECT_EQ(form->Tree()->currentIndex().row(), rows + 1);
  EXPECT_TRUE(form->Tree()->isExpanded(Node({0, 2, 0})));
}

class OntologyGridTest : public EditorFormTest {
 protected:
  void SetUp() override {
    EditorFormTest::SetUp();
    form->resize(1000, 600);
    ASSERT_TRUE(ShowWindow(form.get()));
    OpenFile("sample.xml");
    // 100 terms in all.
    TTermDefinitionManager* terms = form->Collection()->GetArchetype(0)->GetOntology()->GetTerminologyDefinition();
    for (int i = 3; i <= 100; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "at%04d", i);
      terms->AddTermDefinition(code, "en", "Term " + std::to_string(i), "Description " + std::to_string(i));
    }
    Select(Node({0}));
    QApplication::processEvents();
    grid = form->OntologyGrid();
    rows = form->OntologyModel()->rowCount();
    ASSERT_GE(rows, 100);
  }
  // A click on the cell, scrolled to first as the user does.
  void ClickCell(const QModelIndex& cell) {
    grid->scrollTo(cell);
    ASSERT_TRUE(Click(grid->viewport(), grid->visualRect(cell).center()));
    ASSERT_EQ(grid->currentIndex(), cell);
  }
  int Column(const char* field) const { return form->OntologyModel()->Table()->FindField(field); }
  // The open editor (a closed one is hidden until it is deleted).
  QLineEdit* Editor() const {
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  // Types into the current cell as the user does: F2, the text, Return.
  void Type(const QString& text) {
    ASSERT_TRUE(PressKey(Qt::Key_F2));
    QLineEdit* edit = Editor();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(HasFocus(edit));
    ASSERT_TRUE(PressKey(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(TypeText(text));
    ASSERT_TRUE(PressKey(Qt::Key_Return));
  }
  // The row showing the code.
  int RowOf(const char* code) const {
    for (int r = 0; r < rows; ++r)
      if (form->OntologyModel()->index(r, Column("atCode")).data().toString() == code) return r;
    return -1;
  }
  QTableView* grid = nullptr;
  int rows = 0;
};

TEST_F(OntologyGridTest, AnEditChangesItsCellOnlyAndTheViewStaysThere) {
  TQtWarnings warnings;
  TQtWarnings::Seen().clear();
  const int end = rows - 1;
  const QModelIndex last = form->OntologyModel()->index(end, Column("Text"));
  ClickCell(last);
  grid->scrollToBottom();
  QApplication::processEvents();
  const int scrolled = grid->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  const QString before = form->OntologyModel()->index(end - 1, Column("Text")).data().toString();
  Type("Edited");
  EXPECT_EQ(form->OntologyModel()->index(end, Column("Text")).data().toString(), "Edited");
  EXPECT_EQ(form->OntologyModel()->index(end - 1, Column("Text")).data().toString(), before);
  EXPECT_EQ(grid->currentIndex(), last);
  EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);
  EXPECT_TRUE(form->IsModified());
  // A second edit at once lands on the same cell, not on another term.
  Type("Again");
  EXPECT_EQ(form->OntologyModel()->index(end, Column("Text")).data().toString(), "Again");
  EXPECT_EQ(form->OntologyModel()->index(end - 1, Column("Text")).data().toString(), before);
  EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);
  // Clicking another node of the same archetype keeps the grid's place too.
  Select(Node({0, 2}));
  QApplication::processEvents();
  EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(TQtWarnings::Seen(), QStringList{});
}

TEST_F(OntologyGridTest, EditingStartsOnF2EnterOrADoubleClickOnly) {
  const QModelIndex cell = form->OntologyModel()->index(0, Column("Text"));
  ClickCell(cell);
  const QString text = cell.data().toString();
  ASSERT_TRUE(TypeText("xyz"));
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(cell.data().toString(), text);
  ASSERT_TRUE(PressKey(Qt::Key_Return));
  ASSERT_NE(Editor(), nullptr);
  ASSERT_TRUE(PressKey(Qt::Key_Escape));
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(cell.data().toString(), text);
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

TEST_F(OntologyGridTest, ALocalCodeIsCheckedWhereItIsTyped) {
  const QModelIndex code = form->OntologyModel()->index(RowOf("at0001"), Column("atCode"));
  ASSERT_EQ(code.data().toString(), "at0001");
  ClickCell(code);
  struct Case {
    const char* typed;
    const char* shown;    // afterwards
    const char* message;  // empty: accepted
  } cases[] = {
      {"abc", "at0001", "\"abc\" is not a local code: it is \"at\" followed by digits (at0001, or at0001.1 in a specialisation)"},
      {"ac0001", "at0001", "\"ac0001\" is not a local code: it is \"at\" followed by digits (at0001, or at0001.1 in a specialisation)"},
      {"at", "at0001", "\"at\" is not a local code: it is \"at\" followed by digits (at0001, or at0001.1 in a specialisation)"},
      {"at0001.", "at0001", "\"at0001.\" is not a local code: it is \"at\" followed by digits (at0001, or at0001.1 in a specialisation)"},
      {"at0002", "at0001", "\"at0002\" is already used in this archetype"},
      {"at0001.1", "at0001.1", ""},
      {"at0200", "at0200", ""},
  };
  for (const auto& c : cases) {
    prompt->messages.clear();
    const QModelIndex current = grid->currentIndex();
    Type(c.typed);
    EXPECT_EQ(grid->currentIndex().data().toString(), c.shown) << c.typed;
    EXPECT_EQ(prompt->messages, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.typed;
    // A changed code may move the row: the current cell follows it.
    EXPECT_EQ(grid->currentIndex().column(), current.column()) << c.typed;
  }
  // No row was lost or made on the way, and the other codes are as they were.
  EXPECT_EQ(form->OntologyModel()->rowCount(), rows);
  EXPECT_EQ(RowOf("at0001"), -1);
  EXPECT_GE(RowOf("at0002"), 0);
}

}  // namespace
}  // namespace qv
