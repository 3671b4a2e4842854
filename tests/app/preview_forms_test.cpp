// The editor's Preview of every archetype it can open, as a user uses it:
// the program's three archetypes, every openEHR archetype in tests/data and
// the ADL samples of the readers' tests, on a 1600 by 1000 screen and on a
// 1366 by 768 screen at scale 2. Each form
// is checked when it shows and after a row is added and deleted in each of
// its repeating panels, then closed with OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "app/app_test_support.h"
#include "app/archetype_editor_form.h"
#include "app/archetype_preview_form.h"
#include "app/collection_files.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/embedded_archetypes.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/form_user_actions.h"
#include "forms/ui/qv_archetype_editor_box.h"
#include "framework/ui/collapsed_panel.h"
#include "framework/ui/eb_buttons.h"
#include "framework/ui/screen_fit.h"
#include "gello/bindings/ocl_model.h"
#include "small_screen_run.h"
#include "user_actions.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

TEST(PreviewFormsOnScreens, OnA1600By1000Screen) {
  if (qEnvironmentVariableIsSet(test::kSmallScreenRun)) GTEST_SKIP() << "the run on the screen";
  EXPECT_EQ(test::RunOnScreen("PreviewForms.*", 1600, 1000, 1), 0) << "see the run's output above";
}

TEST(PreviewFormsOnScreens, OnA1366By768ScreenAtScaleTwo) {
  if (qEnvironmentVariableIsSet(test::kSmallScreenRun)) GTEST_SKIP() << "the run on the screen";
  EXPECT_EQ(test::RunOnScreen("PreviewForms.*", 1366, 768, 2), 0) << "see the run's output above";
}

// What the user does on the Preview once it shows.
void UseThePreview(const std::string& what) {
  test::RunWhenModal([what](QWidget* dialog) {
    SCOPED_TRACE(what);
    auto* preview = dynamic_cast<TfrmArchetypePreview*>(dialog);
    ASSERT_NE(preview, nullptr) << test::Describe(dialog);
    EXPECT_TRUE(test::CheckOnScreen(preview));
    EXPECT_TRUE(test::CheckWindow(preview));
    // Folded sections opened as the user opens them, by a click on the bar.
    for (int opened = 0; opened < 50; ++opened) {
      const QList<QWidget*> widgets = preview->findChildren<QWidget*>();
      auto bar = std::find_if(widgets.begin(), widgets.end(),
                              [](QWidget* w) { return dynamic_cast<TCollapsedPanel*>(w) && w->isVisible(); });
      if (bar == widgets.end()) break;
      ASSERT_TRUE(test::Click(*bar));
      ASSERT_FALSE((*bar)->isVisible()) << "a click on the bar opens its section";
      EXPECT_TRUE(test::CheckWindow(preview));
    }
    EXPECT_TRUE(test::AddAndDeleteEveryRow(preview, preview->QvArchetypeEditorBox1()->GetRootPanel()));
    EXPECT_TRUE(test::Click(preview->Buttons()->btnOKButton()));
  });
}

TEST(PreviewForms, EveryArchetypeAsTheUserMeetsIt) {
  if (!qEnvironmentVariableIsSet(test::kSmallScreenRun)) GTEST_SKIP() << "runs on a screen of its own";
  KeepWindowsOnScreen(*qApp);
  for (const char* id : {"CEN-PatientHistory.v1", "CEN-CDAI.v1", "CEN-LegacyHistory.v1"}) {
    std::string text;
    ASSERT_TRUE(CreateArchetypeFinder()->FindArchetype(id, text)) << id;
    Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
    c->LoadFromString(text, id);
    UseThePreview(id);
    PreviewArchetype(c, 0, MakeRef<TOCLModel>());
  }
  // Opened in the editor, previewed from it: the public ADL 1.4 archetypes
  // of tests/data do not open (the readers take the older ADL; the editor
  // says so, see adl_open_test), so none is previewed.
  auto prompt = std::make_unique<test::TScriptedPrompt>();
  test::TScriptedPrompt* answers = prompt.get();
  TfrmArchetypeEdit editor(std::move(prompt), CreateCollectionFiles(), Ref<IebStore>());
  for (const auto& e : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "adl")) {
    answers->files.push_back(e.path().string());
    answers->messages.clear();
    editor.Action("actOpen")->trigger();
    QApplication::processEvents();
    IArchetypeCollection* open = editor.Collection();
    if (!open || open->GetCount() == 0) {
      EXPECT_EQ(answers->messages.size(), 1u) << e.path();
      continue;
    }
    UseThePreview(e.path().filename().string());
    PreviewArchetype(Ref<IArchetypeCollection>(open), 0, MakeRef<TOCLModel>());
  }
  // The ADL samples of the readers' own tests open and preview.
  for (const char* name : {"converter_sample.adl", "converter_slot.adl", "every_production.adl"}) {
    answers->files.push_back((fs::path(QV_TESTDATA_DIR) / ".." / "adl" / "data" / name).string());
    answers->messages.clear();
    editor.Action("actOpen")->trigger();
    QApplication::processEvents();
    IArchetypeCollection* open = editor.Collection();
    ASSERT_TRUE(open && open->GetCount() > 0) << name << ": " << ::testing::PrintToString(answers->messages);
    EXPECT_TRUE(answers->messages.empty()) << name << ": " << ::testing::PrintToString(answers->messages);
    UseThePreview(name);
    PreviewArchetype(Ref<IArchetypeCollection>(open), 0, MakeRef<TOCLModel>());
  }
}

}  // namespace
}  // namespace qv
