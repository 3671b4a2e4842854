// Compile, run, step, breakpoints, error marks and results of the IDE,
// driven through its real actions.
#include <QTreeView>
#include <map>

#include "gello/ide/ide_test_support.h"
#include "gello/ide/gello_explorers.h"
#include "gello/values/gello_environment.h"
#include "gello/values/gello_registry.h"

namespace qv::test {
namespace {

const char* const kThreeLets = "let a = 1\nlet b = a + 1\nlet c = b + 1";

std::string ValueOf(TfrmGelloIDE& ide, const char* name) {
  Ref<IGelloVariable> v = ide.GelloParser()->GetGelloYacc()->GetEnvironment()->FindVariable(name);
  if (!v) return "<none>";
  Ref<IOCLAny> value = v->GetValue();
  return value ? value->AsString() : "<null>";
}

TEST_F(IDETest, RunShowsTheResultAndMarksTheExecutableLines) {
  SetText("// two values\nlet a = 2\n\nlet b = a * 3\nb + 1");
  Trigger("actRun");
  EXPECT_EQ(Status(), "Success.");
  EXPECT_EQ(LastResult(), "Result is 7");
  const std::vector<bool> executable = {false, true, false, true, true};
  for (int line = 0; line < 5; ++line) EXPECT_EQ(Memo().IsExecutable(line), executable[line]) << line;
  EXPECT_EQ(Ide().DisplayPages()->currentWidget(), Ide().VariableTree());
  EXPECT_TRUE(Ide().ActiveInfo()->FCompiled);
  EXPECT_FALSE(Ide().ActiveInfo()->FDebugging);
}

TEST_F(IDETest, BreakpointStopsBeforeItsStatementAndRunOrStepGoesOn) {
  struct TCase {
    const char* then;  // the action after the stop
    const char* status;
    const char* c;     // the value of c afterwards
  };
  for (TCase t : {TCase{"actRun", "Success.", "3"}, TCase{"actStep", "Stopped on breakpoint.", "<undefined>"}}) {
    SCOPED_TRACE(t.then);
    // Each case needs its own window, or breakpoints and compiled state of the case before would
    // carry over. The next Ide() call, made inside SetText, builds it.
    ide_.reset();
    SetText(kThreeLets);
    Trigger("actRun");
    ASSERT_EQ(Status(), "Success.");
    Ide().ToggleBreakpoint(1);
    ASSERT_TRUE(Memo().IsBreakpoint(1));
    Trigger("actRun");
    EXPECT_EQ(Status(), "Stopped on breakpoint.");
    EXPECT_EQ(ValueOf(Ide(), "a"), "1");
    // The earlier full run had already computed b as 2, so this also shows that a new run starts
    // with its variables reset.
    EXPECT_EQ(ValueOf(Ide(), "b"), "<undefined>");
    EXPECT_EQ(Memo().ActiveLine(), 1);
    EXPECT_TRUE(Memo().ActiveLineIndicator());
    Trigger(t.then);
    EXPECT_EQ(Status(), t.status);
    EXPECT_EQ(ValueOf(Ide(), "b"), "2");
    EXPECT_EQ(ValueOf(Ide(), "c"), t.c);
  }
}

TEST_F(IDETest, StepStartsWithoutExecutingAndFinishesAfterTheLastInstruction) {
  SetText(kThreeLets);
  Trigger("actRun");
  Trigger("actStep");
  EXPECT_EQ(Status(), "Debugging...");
  EXPECT_EQ(Memo().ActiveLine(), 0);
  EXPECT_TRUE(Memo().ActiveLineHighlight());
  EXPECT_TRUE(Memo().ActiveLineIndicator());
  EXPECT_EQ(ValueOf(Ide(), "a"), "<undefined>");
  Trigger("actStep");
  EXPECT_EQ(ValueOf(Ide(), "a"), "1");
  EXPECT_EQ(ValueOf(Ide(), "b"), "<undefined>");
  EXPECT_EQ(Memo().ActiveLine(), 1);
  Trigger("actStep");
  EXPECT_EQ(ValueOf(Ide(), "b"), "2");
  // Executes the last let and ends the debugging in the same step; no further Step is needed to
  // leave it.
  Trigger("actStep");
  EXPECT_EQ(Status(), "Finished debugging.");
  EXPECT_EQ(ValueOf(Ide(), "c"), "3");
  EXPECT_FALSE(Ide().ActiveInfo()->FDebugging);
  EXPECT_FALSE(Memo().ActiveLineIndicator());
}

TEST_F(IDETest, ResetProgramEndsASuspendedRunOnly) {
  SetText(kThreeLets);
  // With no run suspended the action does nothing, and the status stays empty.
  Trigger("actResetProgram");
  EXPECT_EQ(Status(), "");
  Trigger("actStep");
  Trigger("actStep");
  Trigger("actResetProgram");
  EXPECT_EQ(Status(), "Program Reset.");
  EXPECT_FALSE(Ide().ActiveInfo()->FDebugging);
  // The next run starts again from the first instruction.
  Trigger("actRun");
  EXPECT_EQ(Status(), "Success.");
  EXPECT_EQ(ValueOf(Ide(), "c"), "3");
}

TEST_F(IDETest, ASuspendedTabRecompiledAfterATabChangeRunsItsFirstInstructionDespiteABreakpoint) {
  SetText(kThreeLets);
  Trigger("actStep");
  Trigger("actStep");  // suspended before the second statement
  ASSERT_TRUE(Ide().ActiveInfo()->FDebugging);
  // Leaving the tab and coming back drops FCompiled but keeps FDebugging, so the next Run has to
  // recompile while a run still counts as suspended.
  Trigger("actNew");
  ClickTab(Ide().EditorTabs(), 0);
  EXPECT_TRUE(Ide().ActiveInfo()->FDebugging);
  EXPECT_FALSE(Ide().ActiveInfo()->FCompiled);
  Ide().ToggleBreakpoint(0);
  Trigger("actRun");
  EXPECT_EQ(Status(), "Success.");
  EXPECT_EQ(ValueOf(Ide(), "c"), "3");
  EXPECT_TRUE(Memo().IsBreakpoint(0));
}

TEST_F(IDETest, BreakpointsOnlyOnExecutableLinesOnceCompiled) {
  SetText("// a comment\nlet a = 1\nlet b = 2");
  Ide().ToggleBreakpoint(0);
  EXPECT_TRUE(Memo().IsBreakpoint(0));  // not compiled: any line takes one
  Trigger("actRun");
  EXPECT_FALSE(Memo().IsBreakpoint(0));  // the compile removed it
  Ide().ToggleBreakpoint(0);
  EXPECT_FALSE(Memo().IsBreakpoint(0));
  Ide().ToggleBreakpoint(2);
  EXPECT_TRUE(Memo().IsBreakpoint(2));
  Ide().ToggleBreakpoint(2);
  EXPECT_FALSE(Memo().IsBreakpoint(2));
}

TEST_F(IDETest, AnEditEndsTheSuspendedRunAndClearsTheMarks) {
  SetText(kThreeLets);
  Trigger("actStep");
  ASSERT_TRUE(Ide().ActiveInfo()->FDebugging);
  Type("\nlet d = c");
  EXPECT_FALSE(Ide().ActiveInfo()->FDebugging);
  EXPECT_FALSE(Ide().ActiveInfo()->FCompiled);
  EXPECT_FALSE(Memo().IsExecutable(0));
  EXPECT_FALSE(Memo().ActiveLineIndicator());
}

TEST_F(IDETest, ParseErrorOffsetsBecomeColumns) {
  struct TCase {
    int line, offset, editorLine, column;
  };
  SetText("let a = 1\nlet b = 2\nlet c = 3");
  // Reported lines count from 1, editor lines from 0. An offset on the first line is already the
  // column (5 stays 5), while on later lines it is one more than the column (5 becomes 4, 1
  // becomes 0). Each mark is a pair of column and length, here the 3 characters of "abc".
  for (TCase t : {TCase{1, 5, 0, 5}, TCase{3, 5, 2, 4}, TCase{2, 1, 1, 0}}) {
    Memo().ClearErrorMarks();
    Ide().ShowParseError("abc", t.line, t.offset);
    auto marks = Memo().ErrorMarks(t.editorLine);
    ASSERT_EQ(marks.size(), 1u) << t.line;
    EXPECT_EQ(marks[0], std::make_pair(t.column, 3)) << t.line;
    EXPECT_EQ(Memo().ActiveLine(), t.editorLine);
    EXPECT_TRUE(Memo().ActiveLineHighlight());
  }
  // A report without a line marks nothing.
  Memo().ClearErrorMarks();
  Ide().ShowParseError("abc", 0, 5);
  for (int l = 0; l < 3; ++l) EXPECT_TRUE(Memo().ErrorMarks(l).empty());
}

TEST_F(IDETest, ASyntaxErrorIsMarkedAndReportedAndNothingRuns) {
  SetText("let a = 1\nlet b = ) 2");
  Trigger("actRun");
  EXPECT_EQ(Status(), "Syntax Errors in Gello Source.");
  EXPECT_FALSE(Ide().ActiveInfo()->FCompiled);
  EXPECT_FALSE(Memo().ErrorMarks(1).empty());
  EXPECT_EQ(Ide().DisplayPages()->currentWidget(), Ide().Messages());
  auto messages = Lines(Ide().Messages());
  ASSERT_FALSE(messages.empty());
  // The error's message is selected; the parser's status texts, handled
  // once the window processes its messages again, follow it.
  const int selected = Ide().Messages()->currentRow();
  // currentRow() is -1 when nothing is selected, which would make the index below invalid. The
  // size check further down does the same for the message after it.
  ASSERT_GE(selected, 0);
  EXPECT_EQ(messages[selected], "SSYacc0105e: SyncErr failed, no valid token");
  ASSERT_GT(messages.size(), size_t(selected) + 1);
  EXPECT_EQ(messages[selected + 1], "Valid tokens are:");
}

// Message data that does not parse fails the run as data, not as GELLO
// text: the status says so, the text carries no error mark, and the run
// goes through once good data is loaded.
TEST_F(IDETest, MessageDataThatDoesNotParseFailsAsData) {
  struct Case {
    const char* name;
    std::string data;
  };
  // The last entry takes 12 bytes from a literal of 11 characters, so its data also ends with the
  // literal's terminating zero byte.
  const Case cases[] = {
      {"no header", "PID|1||X\r"},
      {"a header too short", "MSH\r"},
      {"not HL7 at all", std::string("\x01\xFF garbage\r", 12)},
  };
  WriteFile(dir_ / "good.oru", "MSH|^~\\&|A|B|C|D|20240101||ORU^R01|1|P|2.3\r");
  SetText("let a = 1\nlet b = a + 1");
  for (const Case& c : cases) {
    WriteFile(dir_ / "bad.oru", c.data);
    // Each load takes one path from the front of this queue, and an empty queue fails the test, so
    // a path must be queued before every actLoadHL7Data.
    Prompt().files.push_back((dir_ / "bad.oru").string());
    Trigger("actLoadHL7Data");
    Trigger("actRun");
    EXPECT_EQ(Status(), "Errors in HL7 data.") << c.name;
    EXPECT_FALSE(Ide().ActiveInfo()->FCompiled) << c.name;
    for (int l = 0; l < 2; ++l) EXPECT_TRUE(Memo().ErrorMarks(l).empty()) << c.name;
    EXPECT_EQ(Ide().DisplayPages()->currentWidget(), Ide().Messages()) << c.name;
    EXPECT_FALSE(Lines(Ide().Messages()).empty()) << c.name;
    // Step has to get past the same data before it can start, so it fails like Run instead of
    // entering debugging.
    Trigger("actStep");
    EXPECT_EQ(Status(), "Errors in HL7 data.") << c.name;
  }
  Prompt().files.push_back((dir_ / "good.oru").string());
  Trigger("actLoadHL7Data");
  Trigger("actRun");
  EXPECT_EQ(Status(), "Success.");
  // A syntax error is still one.
  SetText("let a = ) 1");
  Trigger("actRun");
  EXPECT_EQ(Status(), "Syntax Errors in Gello Source.");
}

TEST_F(IDETest, ARunTimeErrorSuspendsOnTheFailingLine) {
  SetText("let a = 1\nlet b = 1 / 0\nlet c = 3");
  Trigger("actRun");
  EXPECT_EQ(Status(), "Stopped on Gello Error.");
  // The error leaves the run suspended, as a breakpoint does, rather than ending it.
  EXPECT_TRUE(Ide().ActiveInfo()->FDebugging);
  EXPECT_EQ(Memo().ActiveLine(), 1);
  EXPECT_FALSE(Lines(Ide().Messages()).empty());
  // Step retries the failing instruction.
  Trigger("actStep");
  EXPECT_EQ(Status(), "Stopped on Gello Error.");
  EXPECT_EQ(Memo().ActiveLine(), 1);
}

TEST_F(IDETest, VariableExplorerOpensCollectionsIntoTheirElements) {
  SetText("let s = Sequence{1, 2}\nlet n : Integer = 5");
  Trigger("actRun");
  ASSERT_EQ(Status(), "Success.");
  QAbstractItemModel* m = Ide().VariableTree()->model();
  const int roots = m->rowCount({});
  // At least S, N and the closing [Result] row.
  ASSERT_GE(roots, 3);
  QModelIndex s;
  for (int r = 0; r < roots; ++r)
    if (m->index(r, 0, {}).data().toString() == "S") s = m->index(r, 0, {});
  ASSERT_TRUE(s.isValid());
  EXPECT_EQ(m->index(s.row(), 1, {}).data().toString(), "Sequence (2 elements)");
  // Columns are name, type and value. A collection leaves its own value empty, since the values
  // stand in its child rows.
  EXPECT_EQ(m->index(s.row(), 2, {}).data().toString(), "");
  ASSERT_EQ(m->rowCount(s), 2);
  EXPECT_EQ(m->index(0, 0, s).data().toString(), "[1]");
  EXPECT_EQ(m->index(1, 0, s).data().toString(), "[2]");
  EXPECT_EQ(m->index(0, 2, s).data().toString(), "1");
  EXPECT_EQ(m->index(1, 2, s).data().toString(), "2");
  EXPECT_EQ(m->index(roots - 1, 0, {}).data().toString(), "[Result]");
  // The headers as the window gives them.
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Value");
}

// An SD's preferred name asks the terminology server, which this process
// has none of: opening the variable in the real tree shows the failure in
// its row, and the other properties still read.
TEST_F(IDETest, APropertyThatFailsToReadShowsItsErrorInTheVariableExplorer) {
  SetText("let c = Factory.SnomedCodedValue('22298006', 'Heart attack')\nc");
  Trigger("actRun");
  ASSERT_EQ(Status(), "Success.");
  QTreeView* view = Ide().VariableTree();
  QAbstractItemModel* m = view->model();
  QModelIndex c;
  for (int r = 0; r < m->rowCount({}); ++r)
    if (m->index(r, 0, {}).data().toString() == "C") c = m->index(r, 0, {});
  ASSERT_TRUE(c.isValid());
  // Size, expansion and grab() make the view really paint the opened rows, so the failing property
  // is read through the tree before the model is queried directly.
  view->resize(800, 600);
  view->expandAll();
  view->grab();
  // Keyed by property name, so row order doesn't matter. A missing property yields a pair of empty
  // strings, which fails the comparisons below.
  std::map<std::string, std::pair<std::string, std::string>> rows;
  for (int r = 0; r < m->rowCount(c); ++r)
    rows[FromQString(m->index(r, 0, c).data().toString())] = {FromQString(m->index(r, 1, c).data().toString()),
                                                              FromQString(m->index(r, 2, c).data().toString())};
  EXPECT_EQ(rows["preferred_name"], 
            (std::pair<std::string, std::string>{"<unknown>", "Error! No terminology server is configured"}));
  EXPECT_EQ(rows["count"], (std::pair<std::string, std::string>{"Integer", "1"}));
  EXPECT_EQ(rows["concepts"].first, "Sequence (1 elements)");
}

TEST_F(IDETest, AVariableWithoutValueShowsUnknownAndNull) {
  Ref<TGelloEnvironment> env(new TGelloEnvironment);
  env->DeclareVariable("X", Ref<IGelloVariable>(new TGelloVariable(GelloIntegerType, nullptr)));
  TVariableTreeModel m;
  m.Refresh(env);
  // One row more than the environment's own variables; in a window's explorer the last row is
  // [Result].
  ASSERT_EQ(m.rowCount({}), env->LocalCount() + 1);
  int x = -1;
  for (int r = 0; r < m.rowCount({}); ++r)
    if (m.index(r, 0, {}).data().toString() == "X") x = r;
  ASSERT_GE(x, 0);
  // The variable was created with GelloIntegerType, yet without a value the type column doesn't
  // show it.
  EXPECT_EQ(m.index(x, 1, {}).data().toString(), "<unknown>");
  EXPECT_EQ(m.index(x, 2, {}).data().toString(), "<null>");
  EXPECT_FALSE(m.hasChildren(m.index(x, 0, {})));
}

TEST_F(IDETest, ATextDeclaringAClassAddsATabWithTheDeclarations) {
  SetText("class Point { method len(p : Real) : Real property x : Real }\n1");
  const int before = Ide().EditorTabs()->count();
  Trigger("actRun");
  ASSERT_EQ(Status(), "Success.");
  EXPECT_EQ(Ide().EditorTabs()->count(), before + 1);
  // The old count is the index of the added tab. It has become the current one, so Memo() below
  // reads the generated declarations and not the source text.
  EXPECT_EQ(Ide().EditorTabs()->currentIndex(), before);
  EXPECT_NE(Memo().toPlainText().indexOf("TGello_Point"), -1) << FromQString(Memo().toPlainText());
}

TEST_F(IDETest, RunIsEnabledOnlyWhileGelloIsChosen) {
  // Gello comes last so that its case shows Run being enabled again after the other two have
  // disabled it.
  for (auto [choose, enabled] : {std::pair{"actOCL", false}, {"actSnomedCT", false}, {"actGello", true}}) {
    // Only "Gello" is in a menu: the other two languages are chosen by
    // the program alone.
    if (choose == std::string("actGello")) Trigger(choose);
    else Ide().Action(choose)->trigger();
    EXPECT_TRUE(Ide().Action(choose)->isChecked());
    EXPECT_EQ(Ide().Action("actRun")->isEnabled(), enabled) << choose;
  }
}

TEST_F(IDETest, ChangingTheActiveTabClearsItsCompiledState) {
  SetText(kThreeLets);
  Trigger("actRun");
  ASSERT_TRUE(Ide().ActiveInfo()->FCompiled);
  // Kept from before the tab change, so the check at the end looks at the first tab's own state
  // whichever tab is active.
  TModuleInfo* first = Ide().ActiveInfo();
  Trigger("actNew");
  ClickTab(Ide().EditorTabs(), 0);
  EXPECT_FALSE(first->FCompiled);
}

}  // namespace
}  // namespace qv::test
