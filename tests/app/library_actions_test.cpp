// The "Archetypes" menu's library actions in the real main form, on the
// program's own archetype library: open from it, add one of its
// archetypes, import a folder of ADL into it, write its index.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "app/editor_form_fixture.h"
#include "archetype/archetype.h"
#include "archetype/archetype_library.h"
#include "archetype/data_item.h"
#include "user_actions.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

using test::EditorFormTest;

const char* kCDAI = "CEN-CrohnsDiseaseActivityIndex.v1";

class LibraryActionsTest : public EditorFormTest {
 protected:
  void SetUp() override {
    EditorFormTest::SetUp();
    library = GetArchetypeManager();
    library->ListArchetypeIDs(ids);
  }
  int IndexOf(const std::string& id) const {
    auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
  }
  std::vector<std::string> OpenIDs() const {
    std::vector<std::string> open;
    for (int i = 0; form->Collection() && i < form->Collection()->GetCount(); ++i)
      open.push_back(form->Collection()->GetArchetype(i)->GetArchetypeID());
    return open;
  }
  Ref<IQvADLManager> library;
  std::vector<std::string> ids;
};

// Threads that ask for the process library at once all get the one
// library; the first check outside the creation lock reads a published
// pointer, never one being written. (Here, after the tests that set the
// repository before the library is first made.)
TEST(ProcessLibrary, ThreadsAskingAtOnceShareOneLibrary) {
  constexpr int kThreads = 8;
  std::vector<IQvADLManager*> seen(kThreads, nullptr);
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      seen[static_cast<size_t>(i)] = GetArchetypeManager().get();
    });
  for (std::thread& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  for (IQvADLManager* m : seen) EXPECT_EQ(m, seen[0]);
  EXPECT_EQ(GetArchetypeManager().get(), seen[0]);
}

TEST_F(LibraryActionsTest, OpenFromCacheOpensACopyAndKeepsTheFileName) {
  const int at = IndexOf(kCDAI);
  ASSERT_GE(at, 0) << "the built-in archetypes are in the library";
  OpenFile("sample.xml");
  ASSERT_TRUE(form->Collection());
  prompt->picks.push_back(at);
  test::PickAction(*form, form->Action("actLoadFromcache"));
  EXPECT_EQ(prompt->questions.back(), "Select Archetype");
  EXPECT_EQ(prompt->offered.back(), ids);
  ASSERT_NE(std::find(OpenIDs().begin(), OpenIDs().end(), kCDAI), OpenIDs().end());
  EXPECT_EQ(form->CurrentFileName(), Path("sample.xml").string());
  EXPECT_FALSE(form->IsModified());
  // Edits of the copy leave the library's archetype as it was.
  form->Collection()->GetArchetype(0)->GetDefinition()->GetRootGroup()->SetOpenEHRName("CHANGED");
  Ref<IArchetypeCollection> again = library->CollectionOfArchetype(at);
  EXPECT_NE(again->GetArchetype(0)->GetDefinition()->GetRootGroup()->GetOpenEHRName(), "CHANGED");
  // Cancelled: nothing changes.
  Ref<IArchetypeCollection> before(form->Collection());
  test::PickAction(*form, form->Action("actLoadFromcache"));
  EXPECT_EQ(form->Collection(), before.get());
}

TEST_F(LibraryActionsTest, AddExistingCopiesTheArchetypeAndTheAdditionAloneIsNoChange) {
  const int at = IndexOf(kCDAI);
  ASSERT_GE(at, 0);
  // Without an open collection: a new one with the archetype alone.
  prompt->picks.push_back(at);
  test::PickAction(*form, form->Action("actAddExisting"));
  EXPECT_EQ(prompt->questions.back(), "Select Archetype to add");
  EXPECT_EQ(OpenIDs(), std::vector<std::string>{kCDAI});
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(form->isWindowModified());
  // Into an open collection, beside what it holds.
  OpenFile("sample.xml");
  const std::vector<std::string> opened = OpenIDs();
  prompt->picks.push_back(at);
  test::PickAction(*form, form->Action("actAddExisting"));
  std::vector<std::string> expected = opened;
  expected.push_back(kCDAI);
  EXPECT_EQ(OpenIDs(), expected);
  EXPECT_FALSE(form->IsModified());
  // An edit made before the addition still counts.
  prompt->inputs.push_back("openEHR-EHR-CLUSTER.extra.v1");
  test::PickAction(*form, form->Action("actNewArchetype"));
  ASSERT_TRUE(form->IsModified());
  prompt->picks.push_back(at);
  test::PickAction(*form, form->Action("actAddExisting"));
  EXPECT_TRUE(form->IsModified());
  EXPECT_TRUE(form->isWindowModified());
}

TEST_F(LibraryActionsTest, ImportPutsAFoldersADLIntoTheLibraryOnly) {
  const fs::path folder = Path("adl");
  fs::create_directories(folder);
  fs::copy_file(fs::path(QV_SOURCE_DIR) / "tests/adl/data/converter_sample.adl", folder / "sample.adl");
  OpenFile("sample.xml");
  const std::vector<std::string> opened = OpenIDs();
  const int collections = library->GetCollectionCount();
  prompt->folders.push_back(folder.string());
  test::PickAction(*form, form->Action("actimportOpenEHR"));
  EXPECT_TRUE(library->IsKnown("openEHR-EHR-OBSERVATION.sample_weight.v1"));
  EXPECT_EQ(OpenIDs(), opened) << "the open collection is not touched";
  ASSERT_FALSE(prompt->messages.empty());
  EXPECT_EQ(prompt->messages.back(), "1 archetype imported from " + folder.string());
  while (library->GetCollectionCount() > collections) library->DeleteCollection(library->GetCollectionCount() - 1);
  // Cancelled: nothing asked of the library.
  test::PickAction(*form, form->Action("actimportOpenEHR"));
  EXPECT_EQ(library->GetCollectionCount(), collections);
}

// Archetypes > Import OpenEHR ADL as the user does it, in the program's own
// dialogs: the folder typed into the folder dialog, the message read. It
// counts the archetypes imported and the files refused, and names the first
// refusal with its reason: a folder of ADL 1.4 imports none.
TEST_F(LibraryActionsTest, ImportTellsHowManyWereImportedAndRefusedNamingTheFirstRefusal) {
  const fs::path mixed = Path("mixed");
  fs::create_directories(mixed);
  fs::copy_file(fs::path(QV_SOURCE_DIR) / "tests/adl/data/converter_sample.adl", mixed / "sample.adl");
  WriteFile(mixed / "broken.adl", "archetype x concept [at0000]\ndefinition {\n");
  const fs::path adl14 = fs::path(QV_TESTDATA_DIR) / "adl";
  struct Case {
    fs::path folder;
    std::string starts;  // the message up to the first refusal's reason
    QMessageBox::Icon icon;
  } cases[] = {
      {adl14,
       "0 archetypes imported from " + adl14.string() +
           "\n14 files refused; the first, \"openEHR-DEMOGRAPHIC-PARTY_IDENTITY.person_name.v0.adl\": syntax error Line:",
       QMessageBox::Critical},
      {mixed, "1 archetype imported from " + mixed.string() + "\n1 file refused; the first, \"broken.adl\": ",
       QMessageBox::Warning},
  };
  TfrmArchetypeEdit shown(nullptr, Files(), Ref<IebStore>(store.get()));
  ASSERT_TRUE(test::ShowWindow(&shown));
  QMenu* archetypes = nullptr;
  for (QAction* a : shown.menuBar()->actions())
    if (a->text() == "&Archetypes") archetypes = a->menu();
  ASSERT_TRUE(archetypes);
  const int collections = library->GetCollectionCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    std::vector<std::string> before, after;
    library->ListArchetypeIDs(before);
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    test::RunWhenModal([&](QWidget* dialog) {
      EXPECT_TRUE(qobject_cast<QFileDialog*>(dialog)) << dialog->metaObject()->className();
      EXPECT_TRUE(test::TypeText(QString::fromStdString(c.folder.string())));
      // The name box's completion list, when it opens, goes with Escape.
      test::Settle();
      if (QApplication::activePopupWidget()) {
        EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
      }
      test::RunWhenModal([&](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_TRUE(message) << box->metaObject()->className();
        text = message->text().toStdString();
        icon = message->icon();
        EXPECT_TRUE(test::Click(message->button(QMessageBox::Ok)));
      });
      EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    });
    ASSERT_TRUE(test::Click(shown.menuBar(), shown.menuBar()->actionGeometry(archetypes->menuAction()).center()));
    ASSERT_TRUE(archetypes->isVisible());
    ASSERT_TRUE(test::Click(archetypes, archetypes->actionGeometry(shown.Action("actimportOpenEHR")).center()));
    EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
    EXPECT_EQ(icon, c.icon);
    library->ListArchetypeIDs(after);
    if (c.folder == adl14) {
      EXPECT_EQ(after, before) << "a folder of refusals adds nothing";
    }
  }
  EXPECT_TRUE(library->IsKnown("openEHR-EHR-OBSERVATION.sample_weight.v1"));
  while (library->GetCollectionCount() > collections) library->DeleteCollection(library->GetCollectionCount() - 1);
}

TEST_F(LibraryActionsTest, TheIndexIsWrittenToTheChosenFile) {
  WriteFile(Path("index.xml"), "old");
  prompt->files.push_back(Path("index.xml").string());
  test::PickAction(*form, form->Action("actIndex"));
  const std::string index = library->GetIndexXML();
  EXPECT_NE(index.find("<"), std::string::npos) << index;
  EXPECT_EQ(ReadFile(Path("index.xml")), index);
}

TEST_F(LibraryActionsTest, TheFourActionsAreAlwaysEnabled) {
  for (const char* name : {"actimportOpenEHR", "actLoadFromcache", "actAddExisting", "actIndex"}) {
    ASSERT_NE(form->Action(name), nullptr) << name;
    EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
  }
}

}  // namespace
}  // namespace qv
