// The shared store in its ".srv" file.
#include <gtest/gtest.h>

#include <thread>

#include "framework/mobile_shared_store.h"
#include "settings_test_support.h"

namespace qv {
namespace {

class SharedStoreTest : public test::TempFolderTest {
 protected:
  TebSettingsLocation Location() const {
    TebSettingsLocation l;
    l.mainDirectory = dir_;
    l.programFileName = "QvADLEdit";
    return l;
  }
  // Every call makes a new store on the same file. A test that wants to see its unsaved writes
  // must keep one store, and one that checks the file asks for another.
  Ref<TMobileSharedStore> Store() { return MakeRef<TMobileSharedStore>(Location()); }
};

TEST_F(SharedStoreTest, FileNameFromProgramOrTarget) {
  EXPECT_EQ(Store()->GetFileName(), Path("QvADLEdit.srv").string());
  TebSettingsLocation l = Location();
  // The target file gives folder and base name, but its extension is replaced: site.ini becomes
  // site.srv.
  l.targetFile = Path("site.ini").string();
  EXPECT_EQ(MakeRef<TMobileSharedStore>(l)->GetFileName(), Path("site.srv").string());
}

TEST_F(SharedStoreTest, MissingFileReadsDefaultsAndSavingCreatesIt) {
  auto store = Store();
  EXPECT_EQ(store->ReadString("DEFAULTS", "DEFAULT_GROUP", "none"), "none");
  store->WriteString("DEFAULTS", "DEFAULT_GROUP", "main");
  store->WriteFloat("DEFAULTS", "Ratio", 2.125);
  EXPECT_EQ(store->ReadFloat("DEFAULTS", "Ratio", 0), 2.125);
  EXPECT_FALSE(std::filesystem::exists(Path("QvADLEdit.srv")));
  store->UpdateFile();
  EXPECT_EQ(ReadFile(Path("QvADLEdit.srv")), "[DEFAULTS]\nDEFAULT_GROUP=main\nRatio=2.125\n\n");
  // A fresh store reads this from disk, and finds it although the names are in lower case.
  EXPECT_EQ(Store()->ReadString("defaults", "default_group", ""), "main");
}

struct SubCase {
  const char* prefix;
  std::vector<std::string> names;
};

TEST_F(SharedStoreTest, TopLevelSectionsAndSubSections) {
  WriteFile(Path("QvADLEdit.srv"),
            "[SERVERS]\nn=1\n[SERVERS\\A]\nh=a\n[SERVERS/B]\nh=b\n[SERVERSX\\C]\nh=c\n"
            "[SERVER_GROUPS\\G]\nm=A\n[DEFAULTS]\nDEFAULT_GROUP=G\n");
  auto store = Store();
  std::vector<std::string> list{"kept"};
  store->ReadSections(list);
  // Names holding a slash or backslash are not top-level and are left out. Results are added after
  // what the list already holds.
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "SERVERS", "DEFAULTS"}));
  // The prefix is compared as plain text and with case, so "servers\" finds nothing although key
  // lookups ignore case. When the prefix has no separator at its end, one character after it is
  // dropped, whatever it is: SERVERS\A gives "A", SERVERS itself gives an empty name, and
  // SERVERSX\C gives "\C".
  const SubCase cases[] = {
      {"SERVERS\\", {"A"}},
      {"SERVERS/", {"B"}},
      {"SERVERS", {"", "A", "B", "\\C"}},
      {"SERVER_GROUPS\\", {"G"}},
      {"servers\\", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    store->ListSubSections(c.prefix, names);
    EXPECT_EQ(names, c.names) << c.prefix;
  }
  std::vector<std::string> names{"kept"};
  store->ListSubSections("SERVER_GROUPS\\", names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "G"}));
}

// Each thread writes only to its own section but lists all of them, so listings run while other
// threads add sections and keys. The final counts, 6 sections and 200 keys in one of them, show
// that no write was lost there.
TEST_F(SharedStoreTest, ThreadsNeedNoLockOfTheirOwn) {
  auto store = Store();
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < 200; ++k) {
        const std::string section = "SERVERS\\" + std::to_string(t);
        store->WriteInteger(section, "k" + std::to_string(k), k);
        std::vector<std::string> names;
        store->ListSubSections("SERVERS\\", names);
        EXPECT_EQ(store->ReadInteger(section, "k" + std::to_string(k), -1), k);
      }
    });
  for (auto& th : threads) th.join();
  std::vector<std::string> names;
  store->ListSubSections("SERVERS\\", names);
  EXPECT_EQ(names.size(), 6u);
  std::vector<std::string> keys;
  store->ReadSection("SERVERS\\3", keys);
  EXPECT_EQ(keys.size(), 200u);
}

}  // namespace
}  // namespace qv
