// The settings store over SQLite files: file names, the one-time import,
// the storages, form placements and options, and use from several threads.
#include <gtest/gtest.h>

#include <thread>

#include "framework/ini_store.h"
#include "settings_test_support.h"

namespace qv {
namespace {

// Gives each test a folder with "main" already made in it, because SQLite creates a missing
// database file but not a missing folder.
class IniStoreTest : public test::TempFolderTest {
 protected:
  TebSettingsLocation Location() const {
    TebSettingsLocation l;
    l.mainDirectory = dir_ / "main";
    l.programFileName = "QvADLEdit";
    l.userName = "alice";
    return l;
  }
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::create_directories(dir_ / "main");
  }
  // Each call makes a new store, so calling it again after the old one is gone acts like a restart
  // of the program.
  Ref<TebIniStore> Store(const TebSettingsLocation& l) { return MakeRef<TebIniStore>(l); }
  Ref<TebIniStore> Store() { return Store(Location()); }
};

// One change to the plain location and the two files that must follow from it. The adjusters are
// plain function pointers and cannot capture, so the test folder is passed in.
struct NameCase {
  const char* what;
  void (*adjust)(TebSettingsLocation&, const std::filesystem::path& dir);
  const char* global;   // relative to the test folder
  const char* user;
};

TEST_F(IniStoreTest, FileNamesFollowProgramUserAndOptions) {
  const NameCase cases[] = {
      {"plain", [](TebSettingsLocation&, const std::filesystem::path&) {}, "main/QvADLEdit.db3",
       "main/alice.db3"},
      {"no user name", [](TebSettingsLocation& l, const std::filesystem::path&) { l.userName = ""; },
       "main/QvADLEdit.db3", "main/Default.db3"},
      {"design mode",
       [](TebSettingsLocation& l, const std::filesystem::path&) { l.designMode = true; },
       "main/QvADLEdit.db3", "main/Default.db3"},
      {"install option",
       [](TebSettingsLocation& l, const std::filesystem::path&) {
         l.installProgram = "/elsewhere/bin/Other.exe";
       },
       "main/Other.db3", "main/alice.db3"},
      {"target option",
       [](TebSettingsLocation& l, const std::filesystem::path& dir) {
         // Only the global file moves to the target's folder. The user's file stays in "main"
         // because this location names its main directory itself.
         l.targetFile = (dir / "site" / "site.ini").string();
       },
       "site/site.db3", "main/alice.db3"},
  };
  // The target's folder must exist before the stores open their files in it.
  std::filesystem::create_directories(dir_ / "site");
  for (const auto& c : cases) {
    TebSettingsLocation l = Location();
    c.adjust(l, dir_);
    auto store = Store(l);
    EXPECT_EQ(store->GetGlobalFileName(), (dir_ / c.global).string()) << c.what;
    EXPECT_EQ(store->GetUserFileName(), (dir_ / c.user).string()) << c.what;
    // Counters live in the global file and have none of their own. This call also opens the file,
    // so it is on disk for the check that follows.
    EXPECT_EQ(store->GetCounterStorage()->GetFileName(), (dir_ / c.global).string()) << c.what;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / c.global)) << c.what;
  }
}

TEST_F(IniStoreTest, FirstStartCreatesTheSettingsFileWithItsSchema) {
  // The store and the storage are temporaries, so both are released at the end of the statement,
  // before the query opens the file.
  Store()->GetGlobalStorage();
  // Ordering by rowid shows the objects in the order they were created. The filter on sql leaves
  // out indexes that SQLite makes by itself, which have no SQL text.
  EXPECT_EQ(Query(Path("main/QvADLEdit.db3"),
                  "SELECT type||':'||name FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid;"),
            (std::vector<std::string>{"table:Sections", "table:Keys", "index:iKeySectionID",
                                      "trigger:sd", "trigger:su", "trigger:k"}));
}

TEST_F(IniStoreTest, AnOldIniFileIsImportedOnceAndRenamed) {
  const auto ini = Path("main/alice.ini");
  WriteFile(ini, "[Options]\r\nLanguage=en\r\nSize=12\r\n[Recent]\r\nFile1=/tmp/a.adl\r\n");
  {
    // The new store is gone after this line, but the storage lives on in user until the block
    // ends. The block thus lets go of the database before the next store opens it.
    auto user = Store()->GetUserStorage();
    EXPECT_EQ(user->ReadString("Options", "Language", ""), "en");
    EXPECT_EQ(user->ReadInteger("options", "size", 0), 12);
    EXPECT_EQ(user->ReadString("Recent", "File1", ""), "/tmp/a.adl");
    // Changes an imported value, so that a second import would be visible as a lost "de".
    user->WriteString("Options", "Language", "de");
  }
  EXPECT_FALSE(std::filesystem::exists(ini));
  EXPECT_EQ(ReadFile(Path("main/alice.ini.imported")),
            "[Options]\r\nLanguage=en\r\nSize=12\r\n[Recent]\r\nFile1=/tmp/a.adl\r\n");
  // A new ini file of that name is not imported again.
  WriteFile(ini, "[Options]\nLanguage=fr\n");
  // The database keeps its own value over the "fr" of the new ini file, and that file stays under
  // its name.
  EXPECT_EQ(Store()->GetUserStorage()->ReadString("Options", "Language", ""), "de");
  EXPECT_TRUE(std::filesystem::exists(ini));
}

TEST_F(IniStoreTest, AnUnopenableFileFailsAndNothingIsKept) {
  TebSettingsLocation l = Location();
  // This folder does not exist yet, so SQLite cannot open a file in it; 14 is its code for that.
  l.mainDirectory = dir_ / "later";
  auto store = Store(l);
  try {
    store->GetGlobalStorage();
    FAIL() << "opened";
  } catch (const EDISQLite3IniFileDb& e) {
    EXPECT_EQ(std::string(e.what()), "DISQLite3IniFileDb Error 14: unable to open database file");
  }
  std::filesystem::create_directories(dir_ / "later");
  // The same store now succeeds, so the failed attempt left no half-opened storage behind.
  EXPECT_EQ(store->GetGlobalFileName(), (dir_ / "later" / "QvADLEdit.db3").string());
}

TEST_F(IniStoreTest, WriteIntegerThenReadStringGivesTheDecimalText) {
  auto store = Store();
  TebWriteLock w(*store);
  // Section and key are read back in another case, and the number comes back as plain text with
  // its sign.
  store->GetGlobalStorage()->WriteInteger("General", "LOGLEVEL", -305);
  EXPECT_EQ(store->GetGlobalStorage()->ReadString("general", "loglevel", ""), "-305");
}

TEST_F(IniStoreTest, StorageKindsAndTheStoresOwnOperations) {
  auto store = Store();
  // The storage is first reduced to IebStorage, so that Supports has to ask the object and cannot
  // rely on the static type.
  EXPECT_TRUE(Supports<IebGlobalStorage>(Ref<IebStorage>(store->GetGlobalStorage().get())));
  EXPECT_FALSE(Supports<iebUserStorage>(Ref<IebStorage>(store->GetGlobalStorage().get())));
  EXPECT_TRUE(Supports<IebCounterStorage>(Ref<IebStorage>(store->GetCounterStorage().get())));
  EXPECT_TRUE(store->GetGlobalStorage() == store->GetGlobalStorage());

  store->GetGlobalStorage()->WriteString("S", "where", "global");
  store->GetUserStorage()->WriteString("S", "where", "user");
  EXPECT_TRUE(store->GetUseGlobal());
  EXPECT_EQ(store->ReadString("S", "where", ""), "global");
  // Any per-user helper switches the store's own operations to the user file.
  store->ReadOptionInteger("nothing");
  EXPECT_FALSE(store->GetUseGlobal());
  EXPECT_EQ(store->ReadString("S", "where", ""), "user");
  store->WriteString("S", "more", "1");
  EXPECT_EQ(store->GetUserStorage()->ReadString("S", "more", ""), "1");
  // The switch to the user file lasts until it is set back here.
  store->SetUseGlobal(true);
  EXPECT_EQ(store->ReadString("S", "where", ""), "global");
  EXPECT_EQ(store->GetFileName(), store->GetGlobalFileName());
}

TEST_F(IniStoreTest, CountersShareTheGlobalFileWithTheirOwnCopy) {
  auto store = Store();
  // Opened before the counter is written, so it has loaded its copy without that value and still
  // reads 0 below. Only the storage opened after the reset sees the 5.
  auto global = store->GetGlobalStorage();
  store->GetCounterStorage()->WriteInteger("Counters", "Next", 5);
  EXPECT_EQ(global->ReadInteger("Counters", "Next", 0), 0);
  store->ResetStorages();
  EXPECT_EQ(store->GetGlobalStorage()->ReadInteger("Counters", "Next", 0), 5);
}

TEST_F(IniStoreTest, ResetStoragesReopensGlobalAndUserButKeepsCounters) {
  auto store = Store();
  // The old storages are held through the reset, so a new one cannot get the same address and pass
  // for the old.
  auto global = store->GetGlobalStorage();
  auto user = store->GetUserStorage();
  auto counter = store->GetCounterStorage();
  global->WriteString("S", "only", "1");
  global->DeleteKey("S", "only");
  std::vector<std::string> sections;
  global->ReadSections(sections);
  EXPECT_EQ(sections.size(), 1u);  // the emptied section, until reloaded
  store->ResetStorages();
  EXPECT_FALSE(store->GetGlobalStorage() == global);
  EXPECT_FALSE(store->GetUserStorage() == user);
  // The counter storage stays the same object, so references to it remain current after a reset,
  // while global and user ones must be fetched again.
  EXPECT_TRUE(store->GetCounterStorage() == counter);
  // The list still holds one name from the call above, and being empty afterwards shows that
  // ReadSections clears it first.
  store->GetGlobalStorage()->ReadSections(sections);
  EXPECT_TRUE(sections.empty());
}

TEST_F(IniStoreTest, OptionsAndComponentValues) {
  auto store = Store();
  // A missing integer option reads as -1 and a missing text as empty, so a stored -1 cannot be
  // told from no value.
  EXPECT_EQ(store->ReadOptionInteger("Zoom"), -1);
  EXPECT_EQ(store->ReadOptionString("Theme"), "");
  store->WriteOptionInteger("Zoom", 150);
  store->WriteOptionString("Theme", "dark");
  // A value with a form name goes into that form's section; without one, as in the next line, it
  // goes into "Options".
  store->WriteComponentInteger({"Splitter1", std::string("frmMain")}, 240);
  store->WriteComponentInteger({"Loose", std::nullopt}, 3);
  auto user = store->GetUserStorage();
  EXPECT_EQ(user->ReadInteger("Options", "Zoom", 0), 150);
  EXPECT_EQ(user->ReadString("Options", "Theme", ""), "dark");
  EXPECT_EQ(user->ReadInteger("frmMain", "Splitter1", 0), 240);
  EXPECT_EQ(user->ReadInteger("Options", "Loose", 0), 3);
  EXPECT_EQ(store->ReadComponentInteger({"Splitter1", std::string("frmMain")}), 240);
  EXPECT_EQ(store->ReadComponentInteger({"Missing", std::nullopt}), -1);
  // Options and component values belong to the user, and none may reach the global file.
  EXPECT_FALSE(store->GetGlobalStorage()->SectionExists("Options"));
}

TEST_F(IniStoreTest, GlobalSettingsAsIniText) {
  auto store = Store();
  // The settings are added behind what the list already holds. An empty storage adds nothing, and
  // each section ends with an empty line.
  std::vector<std::string> lines{"kept"};
  store->GlobalSettingsToStrings(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"kept"}));
  store->GetGlobalStorage()->WriteString("A", "x", "1");
  store->GetGlobalStorage()->WriteString("A", "y", "2");
  store->GetGlobalStorage()->WriteString("B", "z", "3");
  store->GlobalSettingsToStrings(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"kept", "[A]", "x=1", "y=2", "", "[B]", "z=3", ""}));
  // Reading the global settings this way does not touch the switch that the store's own operations
  // follow.
  EXPECT_TRUE(store->GetUseGlobal());
}

// A window as the placement helper sees it.
class TFakeForm : public IebPlacedForm {
 public:
  std::string Name() const override { return "frmMain"; }
  int32_t WindowState() const override { return state; }
  int32_t Left() const override { return left; }
  int32_t Top() const override { return top; }
  int32_t Width() const override { return width; }
  int32_t Height() const override { return height; }
  // These are edges and not sizes: 810 - 10 gives the width of 800 and 620 - 20 the height of 600
  // expected for the maximised form.
  void NormalRect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const override {
    l = 10, t = 20, r = 810, b = 620;
  }
  int32_t ScreenWidth() const override { return 1280; }
  int32_t ScreenHeight() const override { return 1024; }
  // Each setter adds its letter to calls, which lets a test check the order of the calls as well
  // as the values.
  void SetWidth(int32_t v) override { calls += "W"; width = v; }
  void SetLeft(int32_t v) override { calls += "L"; left = v; }
  void SetTop(int32_t v) override { calls += "T"; top = v; }
  void SetHeight(int32_t v) override { calls += "H"; height = v; }
  void SetWindowState(int32_t v) override { calls += "S"; state = v; }

  // The starting numbers differ from each other and from the saved ones, so a property that was
  // not set can be recognised.
  int32_t state = 0, left = 1, top = 2, width = 3, height = 4;
  std::string calls;
};

TEST_F(IniStoreTest, FormPlacementIsKeptPerScreenSize) {
  auto store = Store();
  TFakeForm form;
  // With nothing saved, restoring reports false and leaves the form alone.
  EXPECT_FALSE(store->RestoreFormPlacement(form));
  EXPECT_EQ(form.calls, "");

  form.state = 0, form.left = 100, form.top = 50, form.width = 640, form.height = 480;
  store->SaveFormPlacement(form);
  std::vector<std::string> values;
  // The section is made of the form's name and the screen size, so another screen size has its own
  // placement.
  store->GetUserStorage()->ReadSectionValues("frmMain-1280x1024", values);
  EXPECT_EQ(values, (std::vector<std::string>{"WindowState=0", "Top=50", "Left=100",
                                              "Height=480", "Width=640"}));
  TFakeForm restored;
  EXPECT_TRUE(store->RestoreFormPlacement(restored));
  // The state is set last, once the form has its bounds.
  EXPECT_EQ(restored.calls, "WLTHS");
  EXPECT_EQ(restored.left, 100);
  EXPECT_EQ(restored.height, 480);

  // A maximised form keeps its restored rectangle for the next normal start.
  form.state = 2;
  store->SaveFormPlacement(form);
  TFakeForm again;
  EXPECT_TRUE(store->RestoreFormPlacement(again));
  EXPECT_EQ(again.state, 2);
  EXPECT_EQ(again.left, 10);
  EXPECT_EQ(again.top, 20);
  EXPECT_EQ(again.width, 800);
  EXPECT_EQ(again.height, 600);
}

TEST_F(IniStoreTest, RestoreWithoutSizeOnlySetsTheState) {
  auto store = Store();
  auto user = store->GetUserStorage();
  user->WriteInteger("frmMain-1280x1024", "WindowState", 2);
  // A width of 0 counts as no stored size. The form gets only its state, one call "S", and keeps
  // its own width of 3.
  user->WriteInteger("frmMain-1280x1024", "Width", 0);
  TFakeForm form;
  EXPECT_TRUE(store->RestoreFormPlacement(form));
  EXPECT_EQ(form.calls, "S");
  EXPECT_EQ(form.state, 2);
  EXPECT_EQ(form.width, 3);
}

TEST_F(IniStoreTest, ASettingWrittenByOneThreadIsReadByAnother) {
  auto store = Store();
  std::thread writer([&] {
    TebWriteLock w(*store);
    store->GetGlobalStorage()->WriteString("Shared", "From", "writer");
  });
  // The writer has ended before the reader starts, so the order is certain and the test does not
  // depend on timing.
  writer.join();
  std::string seen;
  std::thread reader([&] {
    TebReadLock r(*store);
    seen = store->GetGlobalStorage()->ReadString("Shared", "From", "");
  });
  reader.join();
  // The text is read without a lock, which is sound because the join above ended the only other
  // thread using it.
  EXPECT_EQ(seen, "writer");
}

TEST_F(IniStoreTest, ManyThreadsWritingUnderTheLockLoseNothing) {
  constexpr int kThreads = 8, kKeys = 50;
  {
    auto store = Store();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        // The thread number is captured by value because the loop variable moves on. Key and value
        // are unique: thread 3 writes 3007 under "3.7", so a mixed-up write would show.
        for (int k = 0; k < kKeys; ++k) {
          const std::string key = std::to_string(t) + "." + std::to_string(k);
          {
            // The inner block releases the write lock before the same thread asks for the read
            // lock, and between the two other threads may write.
            TebWriteLock w(*store);
            store->GetGlobalStorage()->WriteInteger("Load", key, t * 1000 + k);
          }
          TebReadLock r(*store);
          EXPECT_EQ(store->GetGlobalStorage()->ReadInteger("Load", key, -1), t * 1000 + k);
        }
      });
    // The threads use the store by reference, so they must end before the block destroys it.
    for (auto& th : threads) th.join();
  }
  // A new store reads the file from disk, so the 8 * 50 = 400 keys must have been saved and not
  // just kept in the shared copy.
  auto reopened = Store();
  std::vector<std::string> keys;
  reopened->GetGlobalStorage()->ReadSection("Load", keys);
  EXPECT_EQ(keys.size(), static_cast<size_t>(kThreads * kKeys));
}

}  // namespace
}  // namespace qv
