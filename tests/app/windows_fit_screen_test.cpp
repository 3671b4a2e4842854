// Every top-level window and dialog of the program opens within a small
// screen at a large scale (1366 by 768 at scale 2, 683 by 384 logical
// pixels) and can be made that small: the test runs this program again on
// such an offscreen screen, where the windows are opened one by one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeView>
#include <QListWidget>
#include <filesystem>
#include <functional>
#include <memory>


#include "app/app_test_support.h"
#include "app/archetype_editor_form.h"
#include "app/archetype_preview_form.h"
#include "app/archetype_search_form.h"
#include "app/collection_files.h"
#include "app/edit_config_registry.h"
#include "app/term_dialogs.h"
#include "archetype/archetype_collection.h"
#include "archetype/embedded_archetypes.h"
#include "clinical/ui/ehr_edit_form.h"
#include "clinical/ui/enter_lab_order.h"
#include "clinical/ui/register_practice.h"
#include "config_ui/config_editor.h"
#include "forms/ui/archetyped_html_form.h"
#include "forms/ui/qv_archetype_editor_box.h"
#include "forms/ui/select_archetype_path_form.h"
#include "forms/ui/visualize_archetype_hl7_form.h"
#include "framework/framework.h"
#include "framework/ui/screen_fit.h"
#include "gello/bindings/ocl_model.h"
#include "gello/ide/gello_ide_form.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/qt_text.h"
#include "small_screen_run.h"
#include "user_actions.h"

namespace qv {
namespace {

using test::RunOnScreen;
// The name of an environment variable that marks the inner run. Tests that start a run skip when
// it is set, and tests that open windows skip when it is not, so a run never starts another one
// and no windows are measured on the ordinary screen.
constexpr const char* kInner = test::kSmallScreenRun;

TEST(WindowsFitTheScreen, AtScaleTwoOnA1366By768Screen) {
  if (qEnvironmentVariableIsSet(kInner)) GTEST_SKIP() << "the run on the small screen";
  // The first argument is a test filter that names a suite further down, so the two must be
  // renamed together. The result 0 means that the run passed.
  EXPECT_EQ(RunOnScreen("WindowsOnTheSmallScreen.*", 1366, 768, 2), 0)
      << "a window does not fit (see the run's output above)";
}

// In a run of its own: the pages change the process's settings.
TEST(WindowsFitTheScreen, NoConfigurationPageScrollsSideways) {
  if (qEnvironmentVariableIsSet(kInner)) GTEST_SKIP() << "the run on the screen";
  // At scale 1 the logical size equals the real one, 1366 by 768, so the pages have twice the
  // width that the small-screen windows get.
  EXPECT_EQ(RunOnScreen("ProgramConfigurationEditor.*", 1366, 768, 1), 0)
      << "a page scrolls sideways (see the run's output above)";
}

// The editor's own windows, each with something in it, pass the window
// check (every control shows and is reached by Tab in reading order).
TEST(EditorWindowsOnScreens, PassTheWindowCheckOnA1600By1000Screen) {
  if (qEnvironmentVariableIsSet(kInner)) GTEST_SKIP() << "the run on the screen";
  EXPECT_EQ(RunOnScreen("EditorWindowsChecked.*", 1600, 1000, 1), 0) << "see the run's output above";
}

// The same suite as in the test above, now with 683 by 384 logical pixels, so a control that shows
// on the large screen may be cut off here.
TEST(EditorWindowsOnScreens, PassTheWindowCheckOnA1366By768ScreenAtScaleTwo) {
  if (qEnvironmentVariableIsSet(kInner)) GTEST_SKIP() << "the run on the screen";
  EXPECT_EQ(RunOnScreen("EditorWindowsChecked.*", 1366, 768, 2), 0) << "see the run's output above";
}

// The finder fills the text for the named archetype, and the collection is read from it. Each call
// builds a new collection, so the tests do not share one.
Ref<IArchetypeCollection> CDAI() {
  std::string text;
  CreateArchetypeFinder()->FindArchetype("CEN-CDAI.v1", text);
  Ref<IArchetypeCollection> c(new TArchetypeCollection);
  c->LoadFromString(text, "CEN-CDAI.v1");
  return c;
}

TEST(WindowsOnTheSmallScreen, EveryWindowFitsAndShrinksToIt) {
  if (!qEnvironmentVariableIsSet(kInner)) GTEST_SKIP() << "runs on the small screen only";
  // Called before the first window is made, so that it is in force when each of them is shown.
  KeepWindowsOnScreen(*qApp);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // A stop here, not just a failure: with another screen size the measurements below would say
  // nothing about the small screen.
  ASSERT_EQ(area.size(), QSize(683, 384));
  Ref<IArchetypeCollection> cdai = CDAI();
  // Each entry holds a function and not a window, so the windows exist one at a time, and an error
  // while one is built can be reported under its name.
  struct TWindow {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
  };
  const TWindow windows[] = {
      {"main form", [] {
         return std::make_unique<TfrmArchetypeEdit>(std::make_unique<test::TScriptedPrompt>(),
                                                    CreateCollectionFiles(), Ref<IebStore>());
       }},
      {"Preview Archetype", [&] {
         auto form = std::make_unique<TfrmArchetypePreview>();
         // The controller gets its model before the archetype is added to the box.
         form->QvArchetypeEditorBox1()->GetController()->SetOCLModel(MakeRef<TOCLModel>());
         form->QvArchetypeEditorBox1()->AddArchetype(cdai, 0);
         return form;
       }},
      {"Enter Order", [] { return std::make_unique<TfrmEnterLabOrder>(); }},
      {"EHR Editor", [] {
         auto form = std::make_unique<TfrmEHREdit>();
         form->Kind = "ORU";
         return form;
       }},
      {"GELLO", [] { return std::make_unique<TfrmGelloIDE>(); }},
      {"HTML preview", [] { return std::make_unique<TfrmArchetypedHTML>(); }},
      {"Find Archetypes", [] { return std::make_unique<TfrmArchetypeSearch>(nullptr); }},
      {"Term Definitions", [] { return std::make_unique<TfrmTermDefinitions>(std::vector<std::string>{}); }},
      {"Term Constraints", [] { return std::make_unique<TfrmTermConstraints>(); }},
      {"Select Archetype Path", [] { return std::make_unique<TfrmSelectArchetypePath>(); }},
      {"Visualize HL7", [] { return std::make_unique<TfrmVisualizeArchetypeHL7>(); }},
      {"Register Practice", [] { return std::make_unique<TFRegisterPractice>(); }},
      {"configuration editor", [] {
         // The program's own registry, with the pages every library added.
         static Ref<IEditConfig> editor = GetFramework()->GetEditConfig();
         auto* registry = dynamic_cast<TConfigItemList*>(editor.get());
         // The loop below catches this and reports it as a failure of this entry. The pages are
         // registered only into an empty registry, so they are not added twice.
         if (!registry) throw std::runtime_error("no page registry");
         // The pages as the program registers them at its start.
         if (registry->Items().empty()) RegisterProgramConfigPages(*registry);
         auto form = std::make_unique<TVarnConfigEditForm>(*registry);
         form->Populate();
         return form;
       }},
  };
  for (const TWindow& w : windows) {
    std::unique_ptr<QWidget> window;
    // One window that cannot be built is recorded, and the remaining ones are still checked.
    try {
      window = w.make();
    } catch (const std::exception& e) {
      ADD_FAILURE() << w.name << ": " << e.what();
      continue;
    }
    window->show();
    // Showing and placing a window takes effect through events, so these are handled before its
    // position is read.
    QApplication::processEvents();
    // The frame geometry includes the title bar and borders, which must lie on the screen too.
    const QRect at = window->frameGeometry();
    EXPECT_TRUE(area.contains(at)) << w.name << " at " << at.x() << "," << at.y() << " " << at.width() << "x"
                                   << at.height();
    // The larger of the set minimum and the layout's hint, taken for width and height separately.
    // A window with no set minimum and a hint of 700 by 300 needs 700 by 300 and fails, since 700
    // is more than 683. A widget without a layout has a hint of -1, and the set minimum wins.
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    EXPECT_LE(least.width(), area.width()) << w.name << " needs " << least.width() << " wide";
    EXPECT_LE(least.height(), area.height()) << w.name << " needs " << least.height() << " high";
    window->close();
  }
}

TEST(EditorWindowsChecked, EachPassesTheWindowCheck) {
  if (!qEnvironmentVariableIsSet(kInner)) GTEST_SKIP() << "runs on a screen of its own";
  KeepWindowsOnScreen(*qApp);
  Ref<IArchetypeCollection> cdai = CDAI();
  // A raw pointer into the collection: cdai is declared before the windows and so outlives them.
  TArchetype* archetype = cdai->GetArchetype(0);
  struct TWindow {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
  };
  const TWindow windows[] = {
      {"main form", [&] {
         auto form = std::make_unique<TfrmArchetypeEdit>(std::make_unique<test::TScriptedPrompt>(),
                                                         CreateCollectionFiles(), Ref<IebStore>());
         // The main form gets a collection so that the check sees filled controls and not an empty
         // editor.
         form->SetCollection(cdai);
         return form;
       }},
      {"GELLO", [] { return std::make_unique<TfrmGelloIDE>(); }},
      {"Find Archetypes", [] { return std::make_unique<TfrmArchetypeSearch>(nullptr); }},
      {"Term Definitions", [&] {
         auto d = std::make_unique<TfrmTermDefinitions>(std::vector<std::string>{"Body structure=123037004"});
         d->SetArchetype(archetype);
         return d;
       }},
      {"Term Constraints", [&] {
         auto d = std::make_unique<TfrmTermConstraints>();
         d->SetArchetype(archetype);
         return d;
       }},
  };
  for (const TWindow& w : windows) {
    SCOPED_TRACE(w.name);
    std::unique_ptr<QWidget> window = w.make();
    // A window that does not show ends the whole test, while a failed check below lets the other
    // windows have their turn.
    ASSERT_TRUE(test::ShowWindow(window.get()));
    EXPECT_TRUE(test::CheckWindow(window.get()));
    // The two term dialogs were given a raw pointer to the archetype. It is taken away from them
    // before they close. For the other windows both casts give null and nothing happens.
    if (auto* d = dynamic_cast<TfrmTermDefinitions*>(window.get())) d->SetArchetype(nullptr);
    if (auto* d = dynamic_cast<TfrmTermConstraints*>(window.get())) d->SetArchetype(nullptr);
    window->close();
  }
}

// The main window on the small screen with the patient history open: the
// inspector beside the tree keeps both its columns readable, the value
// column whole inside the view, and the splitter takes the room from the
// tree instead.
TEST(WindowsOnTheSmallScreen, TheInspectorKeepsReadableColumns) {
  if (!qEnvironmentVariableIsSet(kInner)) GTEST_SKIP() << "runs on the small screen only";
  KeepWindowsOnScreen(*qApp);
  // The archetype is read from the source tree, so this test needs the sources at the path they
  // were built from.
  const std::filesystem::path file = std::filesystem::path(QV_SOURCE_DIR) / "resources/archetypes/CEN-PatientHistory.v1.xml";
  TfrmArchetypeEdit form(std::make_unique<test::TScriptedPrompt>(), CreateCollectionFiles(), Ref<IebStore>());
  ASSERT_TRUE(form.OpenPath(file.string()));
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::FocusByTab(form.Tree()));
  for (const char* node : {"CEN-PatientHistory.v1", "Description"}) {
    SCOPED_TRACE(node);
    ASSERT_TRUE(test::ChooseInList(form.Tree(), node));
    QTreeView* view = form.Inspector()->View();
    // Without rows the column widths below would prove nothing about readable content.
    ASSERT_GT(view->model()->rowCount(), 0);
    // The room for values is the view's width less the name column, not the width of the value
    // column, which could reach past the edge. With a view of 300 and names of 120, 180 remain for
    // the values.
    const int names = view->columnWidth(0), room = view->viewport()->width();
    EXPECT_GE(names, form.Inspector()->LeastNameWidth());
    EXPECT_GE(room - names, form.Inspector()->LeastValueWidth()) << "names " << names << " of " << room;
    // Sixteen average characters of a value show.
    EXPECT_GE(room - names, view->fontMetrics().averageCharWidth() * 16);
    // The tree must be wider than half the inspector: beside an inspector of 300 it needs at least
    // 151.
    EXPECT_GT(form.Tree()->width(), form.Inspector()->width() / 2) << "the tree keeps its share";
  }
}

// Every page of the program's configuration editor shows whole in width:
// a page wider than the editor's room widens the editor instead of
// scrolling sideways.
TEST(ProgramConfigurationEditor, NoPageScrollsSideways) {
  if (!qEnvironmentVariableIsSet(kInner)) GTEST_SKIP() << "runs in a program of its own";
  // Declared before the editor, so the registry is still there when the editor, which refers to
  // it, is destroyed.
  Ref<IEditConfig> config = GetFramework()->GetEditConfig();
  auto* registry = dynamic_cast<TConfigItemList*>(config.get());
  ASSERT_NE(registry, nullptr);
  // The pages as the program registers them at its start.
  if (registry->Items().empty()) RegisterProgramConfigPages(*registry);
  TVarnConfigEditForm editor(*registry);
  // Messages are swallowed, since nobody is there to answer a box in this run. This is set before
  // the editor is shown and filled.
  editor.message = [](QWidget*, TMessageKind, const std::string&) {};
  editor.show();
  editor.Populate();
  // With an empty list the loop would check no page and the test would pass.
  ASSERT_GT(editor.List()->count(), 0);
  for (int i = 0; i < editor.List()->count(); ++i) {
    editor.List()->setCurrentRow(i);
    // The page change and the widening of the editor are finished before the scroll bar is read.
    QApplication::processEvents();
    const std::string name = FromQString(editor.List()->item(i)->text());
    QWidget* frame = editor.Current() ? editor.Current()->Frame() : nullptr;
    ASSERT_NE(frame, nullptr) << name;
    QScrollArea* scroll = nullptr;
    // Climbs from the page's frame through its parents and stops at the nearest scroll area,
    // however many widgets lie between them.
    for (QWidget* w = frame->parentWidget(); w && !scroll; w = w->parentWidget()) scroll = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(scroll, nullptr) << name;
    // The maximum of the scroll bar is the width that does not fit: a page of 620 in a view of 600
    // gives 20, and 0 means that the whole page shows.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << name << " scrolls sideways";
  }
}

}  // namespace
}  // namespace qv
