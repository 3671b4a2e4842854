// Opening openEHR ADL files in the real main form, and the archetype
// library's ADL import, through the program's own readers.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QTreeView>

#include "app/app_test_support.h"
#include "app/archetype_editor_form.h"
#include "archetype/archetype_library.h"
#include "app/archetype_tree_model.h"
#include "app/collection_files.h"
#include "archetype/archetype.h"
#include "archetype/cen_adl_writer.h"
#include "archetype/data_item.h"
#include "framework/mem_ini_file.h"
#include "framework/storage_base.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

using test::AppTempFolderTest;
using test::TScriptedPrompt;

const fs::path kSample = fs::path(QV_SOURCE_DIR) / "tests/adl/data/converter_sample.adl";
const char* kSampleID = "openEHR-EHR-OBSERVATION.sample_weight.v1";

class TMemoryStore : public TebStorageBase {
 protected:
  std::unique_ptr<TCustomIniFile> CreateGlobalIniFile() override { return std::make_unique<TMemIniFile>(); }
  std::unique_ptr<TCustomIniFile> CreateUserIniFile() override { return std::make_unique<TMemIniFile>(); }
  std::unique_ptr<TCustomIniFile> CreateCounterIniFile() override { return std::make_unique<TMemIniFile>(); }
};

class ADLOpenTest : public AppTempFolderTest {
 protected:
  void SetUp() override {
    AppTempFolderTest::SetUp();
    store = MakeRef<TMemoryStore>();
    auto p = std::make_unique<TScriptedPrompt>();
    prompt = p.get();
    form = std::make_unique<TfrmArchetypeEdit>(std::move(p), CreateCollectionFiles(), Ref<IebStore>(store.get()));
  }
  void TearDown() override {
    form.reset();
    AppTempFolderTest::TearDown();
  }
  void Open(const fs::path& file) {
    prompt->files.push_back(file.string());
    EXPECT_TRUE(test::PickFromMenu(*form, form->Action("actOpen")));
    QApplication::processEvents();
  }

  Ref<TMemoryStore> store;
  TScriptedPrompt* prompt = nullptr;
  std::unique_ptr<TfrmArchetypeEdit> form;
};

TEST_F(ADLOpenTest, OpensAnADLFileAndShowsItsTree) {
  Open(kSample);
  EXPECT_TRUE(prompt->messages.empty()) << (prompt->messages.empty() ? "" : prompt->messages[0]);
  ASSERT_NE(form->Collection(), nullptr);
  ASSERT_EQ(form->Collection()->GetCount(), 1);
  EXPECT_EQ(form->Collection()->GetArchetype(0)->GetArchetypeID(), kSampleID);
  // The collection came from an ADL file: it has no file name of its own.
  EXPECT_EQ(form->Collection()->GetFileName(), "");
  EXPECT_FALSE(form->IsModified());
  QAbstractItemModel* tree = form->TreeModel();
  ASSERT_EQ(tree->rowCount(), 1);
  const QModelIndex archetype = tree->index(0, 0);
  EXPECT_EQ(archetype.data().toString().toStdString(), kSampleID);
  EXPECT_GT(tree->rowCount(archetype), 0);
  // The definition: the OBSERVATION group holding the "data" group.
  TDataGroup* root = form->Collection()->GetArchetype(0)->GetDefinition()->GetRootGroup();
  ASSERT_EQ(root->ItemCount(), 1);
  EXPECT_EQ(root->GetItem(0)->GetOpenEHRName(), "OBSERVATION");
}

// Today's public archetypes are ADL 1.4, which the readers do not cover:
// each gives the parser's message with line, column and token, and the
// collection that was open stays.
TEST_F(ADLOpenTest, EveryOutsideArchetypeIsAClearSyntaxErrorAndKeepsTheCollection) {
  Open(kSample);
  IArchetypeCollection* open = form->Collection();
  ASSERT_NE(open, nullptr);
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "adl")) {
    if (e.path().extension() != ".adl") continue;
    ++files;
    prompt->messages.clear();
    Open(e.path());
    ASSERT_EQ(prompt->messages.size(), 1u) << e.path();
    const std::string& m = prompt->messages[0];
    EXPECT_EQ(m.rfind("ADL Syntax Error:syntax error Line:", 0), 0u) << m;
    EXPECT_NE(m.find(" Col: "), std::string::npos) << m;
    EXPECT_NE(m.find(" Token: "), std::string::npos) << m;
    EXPECT_EQ(form->Collection(), open) << e.path();
    EXPECT_EQ(form->Collection()->GetCount(), 1);
    EXPECT_EQ(form->TreeModel()->rowCount(), 1);
  }
  EXPECT_EQ(files, 14);
}

TEST_F(ADLOpenTest, TheLibraryImportsADLFolders) {
  const fs::path folder = Path("adl");
  fs::create_directories(folder);
  fs::copy_file(kSample, folder / "sample.adl");
  WriteFile(folder / "broken.adl", "archetype x concept [at0000]\ndefinition {\n");
  Ref<TQvADLManager> library(new TQvADLManager(Path("cache")));
  std::vector<std::string> ids;
  const TFolderImport result = library->ImportADLFolder(folder.string(), &ids);
  EXPECT_EQ(result.imported, 1);
  EXPECT_EQ(result.refused, 1);
  EXPECT_EQ(result.firstRefused, (folder / "broken.adl").string());
  EXPECT_NE(result.firstReason, "");
  EXPECT_EQ(ids, std::vector<std::string>{kSampleID});
  ASSERT_TRUE(library->IsKnown(kSampleID));
  // Imported, not written to the cache folder.
  EXPECT_FALSE(fs::exists(Path("cache")) && !fs::is_empty(Path("cache")));

  Ref<IArchetypeCollection> text = ArchetypeLibrarySources().ConvertADL(
      "archetype openEHR-EHR-CLUSTER.t.v1 concept [at0000]\ndefinition CLUSTER\nontology a = <\"b\">\n", "t.xml");
  ASSERT_EQ(text->GetCount(), 1);
  EXPECT_EQ(text->GetArchetype(0)->GetArchetypeID(), "openEHR-EHR-CLUSTER.t.v1");
  EXPECT_EQ(text->GetFileName(), "t.xml");
}

// A folder of today's ADL 1.4 archetypes, none of which the readers
// cover: none is imported, and each is counted as refused, the first named
// with the parser's reason; the library is as it was.
TEST_F(ADLOpenTest, AFolderOfADL14ImportsNoneAndCountsEachRefusal) {
  const fs::path folder = fs::path(QV_TESTDATA_DIR) / "adl";
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".adl") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 14u);
  Ref<TQvADLManager> library(new TQvADLManager(Path("cache")));
  const int before = library->GetCollectionCount();
  std::vector<std::string> ids;
  const TFolderImport result = library->ImportADLFolder(folder.string(), &ids);
  EXPECT_EQ(result.imported, 0);
  EXPECT_EQ(result.refused, 14);
  EXPECT_EQ(fs::path(result.firstRefused).filename().string(), files.front());
  EXPECT_EQ(result.firstReason.rfind("syntax error Line:", 0), 0u) << result.firstReason;
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(library->GetCollectionCount(), before);
}

// Every folder of ADL and archetype files the repository holds, imported
// into a library of its own: each file is either imported, with all its
// archetypes, or counted as refused; a file the reader takes on its own is
// never refused in the folder, and one it refuses is never counted in.
TEST_F(ADLOpenTest, EveryFolderOfTheRepositoryImportsWhatItsReaderTakesAndCountsTheRest) {
  struct Case {
    fs::path folder;
    const char* extension;
  } cases[] = {{fs::path(QV_TESTDATA_DIR) / "adl", ".adl"},
               {fs::path(QV_SOURCE_DIR) / "tests/adl/data", ".adl"},
               {fs::path(QV_SOURCE_DIR) / "resources/archetypes", ".xml"}};
  int cache = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    int archetypes = 0, refused = 0;
    std::string firstRefused;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(c.folder))
      if (e.path().extension() == c.extension) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
      try {
        Ref<IArchetypeCollection> one = c.extension == std::string(".adl")
                                            ? ArchetypeLibrarySources().ConvertADLFile(file)
                                            : [&] {
                                                Ref<IArchetypeCollection> x = MakeRef<TArchetypeCollection>();
                                                x->LoadFromFile(file.string());
                                                return x;
                                              }();
        archetypes += one->GetCount();
      } catch (const std::exception&) {
        if (refused++ == 0) firstRefused = file.string();
      }
    }
    Ref<TQvADLManager> library(new TQvADLManager(Path("cache" + std::to_string(++cache))));
    std::vector<std::string> ids;
    const TFolderImport result = c.extension == std::string(".adl") ? library->ImportADLFolder(c.folder.string(), &ids)
                                                                     : library->LoadXMLFolder(c.folder.string());
    EXPECT_EQ(result.imported, archetypes);
    EXPECT_EQ(result.refused, refused);
    EXPECT_EQ(result.firstRefused, firstRefused);
    EXPECT_EQ(result.refused == 0, result.firstReason.empty());
    if (c.extension == std::string(".adl")) {
      EXPECT_EQ(static_cast<int>(ids.size()), archetypes);
    }
  }
}

// An imported ADL file stays the entry's file: once the entry is unloaded
// (beyond the capacity) it is read again through the ADL reader.
TEST_F(ADLOpenTest, AnImportedADLEntryUnloadedIsReadAgain) {
  const fs::path folder = Path("adl");
  fs::create_directories(folder);
  fs::copy_file(kSample, folder / "sample.adl");
  Ref<TQvADLManager> library(new TQvADLManager(Path("cache")));
  ASSERT_EQ(library->ImportADLFolder(folder.string(), nullptr).imported, 1);
  ASSERT_TRUE(library->FindByID(kSampleID));
  library->SetCapacity(0);
  ASSERT_FALSE(library->GetCachedEntry(0)->IsLoaded());
  Ref<IArchetypeCollection> again = library->FindByID(kSampleID);
  ASSERT_TRUE(again);
  ASSERT_EQ(again->GetCount(), 1);
  EXPECT_EQ(again->GetArchetype(0)->GetArchetypeID(), kSampleID);
  EXPECT_EQ(library->GetCollection(0)->GetCount(), 1);
  // Still the user's file, never written to the cache.
  EXPECT_EQ(library->GetCachedEntry(0)->GetFileName(), (folder / "sample.adl").string());
  EXPECT_FALSE(fs::exists(Path("cache")) && !fs::is_empty(Path("cache")));
}

// "Export as ADL" writes what "Open" reads back: every shipped archetype,
// exported from the form and opened again, is the same archetype.
TEST_F(ADLOpenTest, AnArchetypeExportedAsADLOpensAgain) {
  for (const char* name : {"CEN-CDAI.v1.xml", "CEN-LegacyHistory.v1.xml", "CEN-PatientHistory.v1.xml"}) {
    SCOPED_TRACE(name);
    Open(fs::path(QV_SOURCE_DIR) / "resources" / "archetypes" / name);
    ASSERT_NE(form->Collection(), nullptr);
    const std::string id = form->Collection()->GetArchetype(0)->GetArchetypeID();
    ASSERT_TRUE(test::ShowWindow(form.get()));
    ASSERT_TRUE(test::Click(form->Tree()->viewport(), form->Tree()->visualRect(form->TreeModel()->index(0, 0)).center()));
    prompt->files.push_back(Path("exported.adl").string());
    if (fs::exists(Path("exported.adl"))) prompt->answers.push_back(true);  // the one before is replaced
    prompt->answers.push_back(true);  // what CEN ADL cannot hold: save all the same
    EXPECT_TRUE(test::PickFromMenu(*form, form->Action("actADLExport")));
    const std::string exported = CreateCENADLWriter()->WriteToString(form->Collection()->GetArchetype(0));
    Open(Path("exported.adl"));
    EXPECT_TRUE(prompt->messages.empty()) << (prompt->messages.empty() ? "" : prompt->messages[0]);
    ASSERT_EQ(form->Collection()->GetCount(), 1);
    EXPECT_EQ(form->Collection()->GetArchetype(0)->GetArchetypeID(), id);
    EXPECT_EQ(CreateCENADLWriter()->WriteToString(form->Collection()->GetArchetype(0)), exported);
  }
}

}  // namespace
}  // namespace qv
