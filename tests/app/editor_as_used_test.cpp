// The main window as the program makes it (its own message boxes and file
// dialogs, the program's display name), used from the keyboard: Save
// writes the open file without a dialog and keeps its layout, Save As
// renames the window, looking at the terms changes nothing, and every
// window the user meets names the product once.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include "app/editor_form_fixture.h"
#include "app/editor_startup.h"
#include "config_ui/config_editor.h"
#include "user_actions.h"

namespace qv::test {
namespace {

const fs::path kCarried = fs::path(QV_SOURCE_DIR) / "resources" / "archetypes";
const QString kProduct = "Quorvane Template Editor";

// The title as the window system shows it: the "[*]" mark resolved, and
// the application's display name appended after " — " unless the title
// already ends with it (what Qt's platform windows do on X11 and Wayland).
QString ShownTitle(QWidget* w) {
  QString title = w->windowTitle();
  title.replace("[*]", w->isWindowModified() ? "*" : "");
  const QString name = QGuiApplication::applicationDisplayName();
  if (title.isEmpty()) return name;
  if (!name.isEmpty() && !title.endsWith(name)) title += QString::fromUtf8(" \u2014 ") + name;
  return title;
}

::testing::AssertionResult NamesTheProductOnce(QWidget* w) {
  const QString shown = ShownTitle(w);
  if (shown.count(kProduct) == 1 && !shown.contains("Template Editor - Quorvane"))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Describe(w) << " is titled \"" << Utf8(shown) << "\"";
}

// Records every modal window that opens while it lives and closes it with
// Esc: for the actions that must open none.
class TUnexpectedWindows {
 public:
  TUnexpectedWindows() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        titles.push_back(Utf8(m->windowTitle()));
        m->close();
      }
    });
    timer_.start();
  }
  std::vector<std::string> titles;

 private:
  QTimer timer_;
};

class EditorAsUsedTest : public ProgramEditorTest {
 protected:
  void SetUp() override {
    // The program's own start: its pages and its display name.
    PrepareTemplateEditor(*MakeRef<TConfigItemList>());
    ProgramEditorTest::SetUp();
  }
  // A carried archetype copied into the test's folder and opened, as the
  // command line names it; the window shown and the tree focused.
  fs::path OpenCopy(const std::string& carried, const std::string& as) {
    const fs::path file = Path(as);
    fs::copy_file(kCarried / carried, file);
    EXPECT_TRUE(form->OpenPath(file.string()));
    EXPECT_TRUE(ShowWindow(form.get()));
    EXPECT_TRUE(FocusByTab(form->Tree()));
    return file;
  }
  // Gives the focused archetype's concept text a new value in the inspector.
  void TypeConceptText(const QString& text) {
    ASSERT_TRUE(ChooseInList(form->Tree(), "CEN-PatientHistory.v1"));
    // A click on the property's value opens its editor.
    QTreeView* view = form->Inspector()->View();
    const QModelIndexList rows = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, "Text");
    ASSERT_EQ(rows.size(), 1);
    const QModelIndex value = rows[0].siblingAtColumn(1);
    // Below the fold: a click into the scroll bar's track under its handle
    // brings it up, page by page.
    QScrollBar* bar = view->verticalScrollBar();
    const auto shows = [&] {
      const QRect r = view->visualRect(value);
      return r.top() >= 0 && r.bottom() < view->viewport()->height();
    };
    for (int i = 0; i < 20 && !shows(); ++i)
      ASSERT_TRUE(Click(bar, QPoint(bar->width() / 2, bar->height() - bar->width() * 3 / 2)));
    const QPoint at = view->visualRect(value).intersected(view->viewport()->rect()).center();
    ASSERT_TRUE(Click(view->viewport(), at));
    // A click on the row already current edits it only after a pause; a
    // double click at once.
    if (!qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
      ASSERT_TRUE(DoubleClick(view->viewport(), at));
    }
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "the value's editor has the focus";
    ASSERT_TRUE(PressKey(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(TypeText(text));
    ASSERT_TRUE(PressKey(Qt::Key_Return));
    ASSERT_EQ(value.data().toString(), text);
    // Shift+Tab goes back to the tree.
    ASSERT_TRUE(BackTab());
    ASSERT_TRUE(HasFocus(form->Tree()));
  }
};

TEST_F(EditorAsUsedTest, SaveWritesTheOpenFileWithoutADialogInItsOwnLayout) {
  const fs::path file = OpenCopy("CEN-PatientHistory.v1.xml", "history.xml");
  const std::string opened = ReadFile(file);
  EXPECT_EQ(Utf8(ShownTitle(form.get())), "history.xml - Quorvane Template Editor");
  {
    TUnexpectedWindows none;
    ASSERT_TRUE(PressKey(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(none.titles, std::vector<std::string>{});
  }
  // The file as it was: indented as before, not one line.
  EXPECT_TRUE(ReadFile(file) == opened) << ReadFile(file).substr(0, 400);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"history.xml"});

  // One edit changes one line; a second save writes the same bytes again.
  TypeConceptText("Past History");
  EXPECT_EQ(Utf8(ShownTitle(form.get())), "history.xml* - Quorvane Template Editor");
  {
    TUnexpectedWindows none;
    ASSERT_TRUE(PressKey(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(none.titles, std::vector<std::string>{});
  }
  EXPECT_EQ(Utf8(ShownTitle(form.get())), "history.xml - Quorvane Template Editor");
  const std::string first = ReadFile(file);
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  const std::vector<std::string> before = lines(opened), after = lines(first);
  ASSERT_EQ(after.size(), before.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) changed.push_back(after[i]);
  EXPECT_EQ(changed, std::vector<std::string>{"      <text>Past History</text>"});
  ASSERT_TRUE(PressKey(Qt::Key_S, Qt::ControlModifier));
  EXPECT_TRUE(ReadFile(file) == first);
}

TEST_F(EditorAsUsedTest, SaveAsNamesTheWindowAndLaterSavesAfterTheNewFile) {
  const fs::path file = OpenCopy("CEN-PatientHistory.v1.xml", "history.xml");
  const std::string opened = ReadFile(file);
  TypeConceptText("Past History");
  const fs::path copy = Path("copy.xml");
  auto dialogTitle = std::make_shared<std::string>();
  RunWhenModal([=](QWidget* dialog) {
    *dialogTitle = Utf8(ShownTitle(dialog));
    EXPECT_TRUE(NamesTheProductOnce(dialog));
    auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(name, nullptr) << "the file name box has the focus";
    EXPECT_EQ(Utf8(name->text()), "history.xml") << "the dialog offers the file's own name";
    ASSERT_TRUE(PressKey(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(TypeText(QString::fromStdString(copy.string())));
    ASSERT_TRUE(PressKey(Qt::Key_Return));
  });
  ASSERT_TRUE(PressKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier));
  ASSERT_TRUE(ShowWindow(form.get())) << "the window system activates the window again";
  EXPECT_EQ(*dialogTitle, "Save as HL7 Archetype \u2014 Quorvane Template Editor");
  EXPECT_EQ(Utf8(ShownTitle(form.get())), "copy.xml - Quorvane Template Editor");
  EXPECT_EQ(form->CurrentFileName(), copy.string());
  EXPECT_NE(ReadFile(copy).find("<text>Past History</text>"), std::string::npos);
  EXPECT_TRUE(ReadFile(file) == opened) << "the file opened is left as it was";
  // The next edit and Save go to the new file, without a dialog.
  TypeConceptText("History");
  {
    TUnexpectedWindows none;
    ASSERT_TRUE(PressKey(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(none.titles, std::vector<std::string>{});
  }
  EXPECT_NE(ReadFile(copy).find("<text>History</text>"), std::string::npos);
  EXPECT_TRUE(ReadFile(file) == opened);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"copy.xml", "history.xml"}));
}

TEST_F(EditorAsUsedTest, LookingAtTheTermsOrConstraintsChangesNothing) {
  const fs::path file = OpenCopy("CEN-PatientHistory.v1.xml", "history.xml");
  ASSERT_TRUE(ChooseInList(form->Tree(), "CEN-PatientHistory.v1"));
  struct Case {
    Qt::Key item;
    const char* title;
  } cases[] = {{Qt::Key_T, "Edit Term Definitions and Constraints"}, {Qt::Key_O, "Edit Constraints"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto shown = std::make_shared<std::string>();
    auto cut = std::make_shared<std::vector<std::string>>();
    RunWhenModal([=](QWidget* dialog) {
      *shown = Utf8(ShownTitle(dialog));
      EXPECT_TRUE(NamesTheProductOnce(dialog));
      // Every text of the grids shows whole, up to forty characters.
      for (QTableView* grid : dialog->findChildren<QTableView*>()) {
        const int most = grid->fontMetrics().averageCharWidth() * 40;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
          for (int c = 0; c + 1 < grid->model()->columnCount(); ++c) {
            const QString text = grid->model()->index(r, c).data().toString();
            const int needed = grid->fontMetrics().horizontalAdvance(text);
            if (needed <= most && grid->columnWidth(c) < needed) cut->push_back(Utf8(text));
          }
      }
      ASSERT_TRUE(PressKey(Qt::Key_Escape));
    });
    // Edit › Edit Terms (Edit Constraints), from the keyboard, in the active
    // window.
    ASSERT_TRUE(ShowWindow(form.get()));
    ASSERT_TRUE(PressKey(Qt::Key_E, Qt::AltModifier));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the Edit menu opens";
    ASSERT_TRUE(PressKey(c.item));
    ASSERT_TRUE(ShowWindow(form.get())) << "the window system activates the window again";
    EXPECT_EQ(*shown, std::string(c.title) + " \u2014 Quorvane Template Editor");
    EXPECT_EQ(*cut, std::vector<std::string>{}) << "texts cut by their columns";
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(Utf8(ShownTitle(form.get())), "history.xml - Quorvane Template Editor");
  }
  // Exit asks nothing: the window closes.
  {
    TUnexpectedWindows none;
    ASSERT_TRUE(PressKey(Qt::Key_F, Qt::AltModifier));
    ASSERT_TRUE(PressKey(Qt::Key_X));
    EXPECT_EQ(none.titles, std::vector<std::string>{});
  }
  EXPECT_FALSE(form->isVisible());
}

TEST_F(EditorAsUsedTest, TheMainWindowAndItsQuestionsNameTheProductOnce) {
  ASSERT_TRUE(ShowWindow(form.get()));
  EXPECT_EQ(Utf8(ShownTitle(form.get())), "Quorvane Template Editor");
  OpenCopy("CEN-PatientHistory.v1.xml", "history.xml");
  EXPECT_TRUE(NamesTheProductOnce(form.get()));
  // A collection read from another format is untitled until it is saved.
  ASSERT_TRUE(form->OpenPath((fs::path(QV_SOURCE_DIR) / "tests/adl/data/converter_sample.adl").string()));
  EXPECT_EQ(Utf8(ShownTitle(form.get())), "Untitled (from converter_sample.adl) - Quorvane Template Editor");
  // The question before edited work is dropped; Esc keeps the work.
  OpenCopy("CEN-PatientHistory.v1.xml", "again.xml");
  TypeConceptText("Past History");
  auto question = std::make_shared<std::string>();
  RunWhenModal([=](QWidget* box) {
    *question = Utf8(ShownTitle(box));
    ASSERT_TRUE(PressKey(Qt::Key_Escape));
  });
  ASSERT_TRUE(PressKey(Qt::Key_F, Qt::AltModifier));
  ASSERT_TRUE(PressKey(Qt::Key_X));
  EXPECT_EQ(*question, "Quorvane Template Editor");
  EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace qv::test
