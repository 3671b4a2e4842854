// The Utility Files and Reports of Interest pages, offscreen. Both edit the
// process framework's settings whatever framework they are given: each test
// gives them a framework of its own and checks that it stays untouched.
#include "config_ui/utility_files_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "config/config_test_support.h"
#include "config/editing_config.h"
#include "config_ui/report_codes_page.h"
#include "qt_test_application.h"
#include "user_actions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The process framework's global storage, put back as it was after the test.
class ProcessSettingsTest : public test::ConfigTest {
 protected:
  // Saves the section and the value before erasing, so that each test begins with no virtual files
  // whatever the process framework held.
  void SetUp() override {
    ConfigTest::SetUp();
    GetFramework()->GetGlobalStorage()->ReadSectionValues("VIRTUAL_FILES", savedFiles_);
    savedAreas_ = ProcessString("COMSERVER", "AREAS_OF_INTEREST");
    ProcessStorage()->EraseSection("VIRTUAL_FILES");
  }
  void TearDown() override {
    // Erased first, so that names a test has added do not survive beside the restored ones.
    ProcessStorage()->EraseSection("VIRTUAL_FILES");
    // Each saved line is name=value and is cut at the first equals sign, so a value may contain
    // more of them: "a=b=c" gives the name "a" and the value "b=c".
    for (const std::string& line : savedFiles_)
      ProcessStorage()->WriteString("VIRTUAL_FILES", line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    // The marker means that the key did not exist. It is deleted then, and not written back as
    // text; a value that was stored empty is restored as empty.
    if (savedAreas_ == "<none>")
      ProcessStorage()->DeleteKey("COMSERVER", "AREAS_OF_INTEREST");
    else
      ProcessStorage()->WriteString("COMSERVER", "AREAS_OF_INTEREST", savedAreas_);
    ConfigTest::TearDown();
  }
  static Ref<IebGlobalStorage> ProcessStorage() { return GetFramework()->GetGlobalStorage(); }
  static std::string ProcessString(const std::string& section, const std::string& key) {
    // The default tells a missing key from one stored empty, a difference the tests below rely on.
    return ProcessStorage()->ReadString(section, key, "<none>");
  }
  std::string MakeFile(const std::string& name, const std::string& content) {
    const std::string path = (dir_ / name).string();
    StringToFile(path, content);
    return path;
  }
  // Gives the page the test's own framework, so that a write to it can be noticed, and loads it.
  // With show false the page stays hidden, and a test can look at its first state before any
  // window appears. A failed assertion ends this function only, not the test.
  template <class Page>
  void Open(Page& page, bool show = true) {
    page.SetController(&controller_);
    page.SetEditedFramework(framework_);
    page.SetData(nullptr);
    if (show) {
      ASSERT_TRUE(test::ShowWindow(&page));
    }
  }
  // Finds the button by its caption, so changing a caption breaks the tests that press it.
  static ::testing::AssertionResult Press(QWidget* page, const char* caption) {
    return test::Click(test::FindByText<QPushButton>(page, caption));
  }
  std::vector<std::string> Rows(QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
    return rows;
  }

  TConfigController controller_;
  std::vector<std::string> savedFiles_;
  std::string savedAreas_;
};

// Records what the page asks of the file manager.
class TFileManagerLog : public TebInterfacedObject, public IFileManager {
 public:
  void UpdateFiles() override { calls.push_back("update"); }
  void Reload() override { calls.push_back("reload"); }
  // The other calls answer as an empty manager would and are not logged, so a comparison with
  // calls covers updates and reloads alone.
  TVirtualFile GetItem(int) override { return {}; }
  bool SameDigest(const std::string&, const std::string&) override { return false; }
  int Count() override { return 0; }
  void ListNames(std::vector<std::string>&) override {}
  void ReadFile(const std::string&, std::string&) override {}
  int IndexOf(const std::string&) override { return -1; }
  void SetFile(const std::string&, const std::string&, const std::string&) override {}
  void QueueUpdate() override {}
  void LoadList() override {}
  bool LocalFileExists(const std::string&) override { return false; }
  std::vector<std::string> calls;
};

using UtilityFiles = ProcessSettingsTest;

TEST_F(UtilityFiles, RowsMarkFilesThatAreMissing) {
  const std::string present = MakeFile("present.dic", "x");
  const std::string removed = MakeFile("removed.dic", "y");
  // Created and then deleted, which gives a path in an existing folder where no file is left.
  fs::remove(removed);
  struct Case {
    TVirtualFile file;
    std::string row;
  };
  // An empty path counts as missing too. The digest has no part in the row: "abc" is neither shown
  // nor compared with the file.
  for (const Case& c : std::vector<Case>{
           {{"Roget.adt", present, ""}, "Roget.adt (" + present + ")"},
           {{"CLINICAL", removed, "abc"}, "Missing! - CLINICAL (" + removed + ")"},
           {{"PKI_DLL", "", ""}, "Missing! - PKI_DLL ()"},
       })
    EXPECT_EQ(TfraVirtualFileManager::RowText(c.file), c.row);

  // The stored form: sorted by name, both parts trimmed.
  ProcessStorage()->WriteString("VIRTUAL_FILES", "zeta", " " + present + " | 0123 ");
  // Written after "zeta" yet expected before it, so the order must come from sorting. Nothing
  // follows the bar, which is accepted as an entry without a digest.
  ProcessStorage()->WriteString("VIRTUAL_FILES", "Alpha", removed + "|");
  TfraVirtualFileManager page;
  Open(page);
  EXPECT_EQ(Rows(page.List()),
            (std::vector<std::string>{"Missing! - Alpha (" + removed + ")", "zeta (" + present + ")"}));
  // Index 1 is "zeta" after sorting, and its digest has lost the blanks around it.
  EXPECT_EQ(page.Files().Item(1).Digest, "0123");
  EXPECT_FALSE(page.Modified());
}

TEST_F(UtilityFiles, AddedFileSavesWithItsDigestAndADuplicateNameChangesNothing) {
  auto manager = MakeRef<TFileManagerLog>();
  // Installed before the page is used, so that the reload on saving goes to the log.
  Ref<IFileManager> old = SetFileManager(manager);
  const std::string path = MakeFile("words.dic", "hello");
  TfraVirtualFileManager page;
  Open(page);
  page.chooseFile = [&] { return path; };
  std::vector<std::string> proposed;
  std::string answer;
  // The name comes in as the page's proposal and goes out as the answer. With answer left empty
  // the proposal is accepted unchanged.
  page.askName = [&](std::string& name) {
    proposed.push_back(name);
    if (!answer.empty()) name = answer;
    return true;
  };
  ASSERT_TRUE(Press(&page, "Add"));
  EXPECT_EQ(proposed, std::vector<std::string>{"words.dic"}) << "the file's name without its folder";
  EXPECT_TRUE(page.Modified());
  page.Save();
  EXPECT_FALSE(page.Modified());
  // The value is the path, a bar and the digest of the file's content, "hello".
  EXPECT_EQ(ProcessString("VIRTUAL_FILES", "words.dic"), path + "|5d41402abc4b2a76b9719d911017c592");
  EXPECT_EQ(Global("VIRTUAL_FILES", "words.dic"), "<none>") << "the given framework is not the one edited";
  // One reload, made by Save; adding the file asked nothing of the manager.
  EXPECT_EQ(manager->calls, std::vector<std::string>{"reload"});

  // A fresh list read from the storage, which shows that the saved form can be loaded again.
  TVirtualFileList reread;
  reread.Load();
  ASSERT_EQ(reread.Count(), 1);
  EXPECT_EQ(reread.Item(0).Digest, "5d41402abc4b2a76b9719d911017c592");

  // Under a name already listed (letter case aside), an empty name or one the
  // section could not give back: nothing changes and nothing is said.
  TfraVirtualFileManager again;
  Open(again);
  again.chooseFile = [&] { return MakeFile("other.dic", "other"); };
  // The first differs from "words.dic" only in case, the second is empty once trimmed, and the
  // third would be read back as the name "a", because a stored line is cut at the equals sign.
  for (const char* name : {"WORDS.DIC", "  ", "a=b"}) {
    again.askName = [&](std::string& n) {
      n = name;
      return true;
    };
    ASSERT_TRUE(Press(&again, "Add"));
    EXPECT_EQ(Rows(again.List()), std::vector<std::string>{"words.dic (" + path + ")"}) << name;
    EXPECT_FALSE(again.Modified()) << name;
  }
  // The list itself raises on a duplicate, so keeping quiet about it is the page's part.
  EXPECT_THROW(again.Files().Add("Words.Dic"), std::runtime_error);
  SetFileManager(old);
}

TEST_F(UtilityFiles, EditDeleteRefreshAndAnUnreadableFile) {
  auto manager = MakeRef<TFileManagerLog>();
  Ref<IFileManager> old = SetFileManager(manager);
  ProcessStorage()->WriteString("VIRTUAL_FILES", "AUSPATH", "/nowhere/aus|");
  ProcessStorage()->WriteString("VIRTUAL_FILES", "RADIOLOGY", "/nowhere/rad|");
  TfraVirtualFileManager page;
  // Loaded but not shown, so that the buttons are checked before showing the window can move the
  // focus or the current row.
  Open(page, false);
  std::vector<std::string> messages;
  page.message = [&](QWidget*, TMessageKind, const std::string& t) { messages.push_back(t); };
  // Found in the order of creation: index 1 is Edit and index 2 is Delete.
  QList<QPushButton*> buttons = page.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 4);
  EXPECT_FALSE(buttons[1]->isEnabled()) << "Edit needs a row";
  EXPECT_FALSE(buttons[2]->isEnabled()) << "Delete needs a row";
  ASSERT_TRUE(test::ShowWindow(&page));

  ASSERT_TRUE(test::ChooseInList(page.List(), "Missing! - RADIOLOGY (/nowhere/rad)"));
  EXPECT_TRUE(test::CheckWindow(&page));
  EXPECT_TRUE(buttons[1]->isEnabled());
  const std::string path = MakeFile("rad.txt", "abc");
  page.chooseFile = [&] { return path; };
  ASSERT_TRUE(Press(&page, "Edit"));
  // The list is sorted, so RADIOLOGY is at index 1, after AUSPATH. Edit keeps the name and
  // replaces the path and the digest.
  EXPECT_EQ(page.Files().Item(1).LocalPath, path);
  EXPECT_EQ(page.Files().Item(1).Digest, "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_TRUE(page.Modified());

  // A file that cannot be read changes nothing; its button says why.
  page.chooseFile = [&] { return (dir_ / "gone.txt").string(); };
  ASSERT_TRUE(Press(&page, "Edit"));
  EXPECT_EQ(page.Files().Item(1).LocalPath, path);
  // Accepts the proposed name, so that only the unreadable file can stop the Add.
  page.askName = [](std::string&) { return true; };
  ASSERT_TRUE(Press(&page, "Add"));
  // One message from Edit and one from Add, each naming the file.
  ASSERT_EQ(messages.size(), 2u);
  for (const std::string& m : messages) EXPECT_NE(m.find("gone.txt"), std::string::npos) << m;
  EXPECT_EQ(page.Files().Count(), 2);

  ASSERT_TRUE(test::ChooseInList(page.List(), "Missing! - AUSPATH (/nowhere/aus)"));
  ASSERT_TRUE(Press(&page, "Delete"));
  // The row has lost its "Missing!" mark, because the edited path leads to a file that exists.
  EXPECT_EQ(Rows(page.List()), std::vector<std::string>{"RADIOLOGY (" + path + ")"});

  // Refresh asks the server, reads the stored list again and drops the edits.
  ASSERT_TRUE(Press(&page, "Refresh"));
  // No reload is logged, because nothing was saved.
  EXPECT_EQ(manager->calls, std::vector<std::string>{"update"});
  // AUSPATH is back: Delete had taken it from the page's list and not from the storage.
  EXPECT_EQ(page.Files().Count(), 2);
  EXPECT_FALSE(page.Modified());
  SetFileManager(old);
}

using ReportsOfInterest = ProcessSettingsTest;

TEST_F(ReportsOfInterest, TheTwelveAreasReplaceTheItemsAndShowTheProcessSettings) {
  TReportAreas areas;
  // Bits count from zero in the order of the names below: 3 is Cardiology and 6 is Radiology.
  areas.set(3).set(6);
  GetFrameworkConfig()->GetHL7EditingConfig()->SetAreasOfInterest(areas);
  TFraReportCode page;
  Open(page);
  page.SetData(nullptr);  // loading again replaces the items, it does not add to them
  std::vector<std::string> names, ticked;
  int ordinal = 0;
  for (QCheckBox* box : page.Items()) {
    names.push_back(box->text().toStdString());
    // The ordinal ties a box to its bit, so it must equal the box's position. Boxes left over from
    // the first load would also make the list of names too long.
    EXPECT_EQ(box->property("ordinal").toInt(), ordinal++);
    if (box->isChecked()) ticked.push_back(box->text().toStdString());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Physician", "Surgical", "Endoscopy", "Cardiology", "Oncology",
                                             "Pathology", "Radiology", "Nursing", "Nuclear Medicine", "Physio",
                                             "Psychology", "Anaesthetic"}));
  EXPECT_EQ(ticked, (std::vector<std::string>{"Cardiology", "Radiology"}));
  EXPECT_FALSE(page.Modified());
  EXPECT_EQ(page.Group()->title(), "Report Areas");
}

TEST_F(ReportsOfInterest, SavingStoresTheTickedAreasAndNoTickStoresNone) {
  TFraReportCode page;
  Open(page);
  EXPECT_TRUE(test::CheckWindow(&page));
  // Starts from whatever the process settings hold and clicks only the boxes that differ from the
  // wanted state, since a click toggles.
  for (QCheckBox* box : page.Items())
    if (box->isChecked() != (box->text() == "Oncology" || box->text() == "Physio")) {
      ASSERT_TRUE(test::Click(box));
    }
  EXPECT_TRUE(page.Modified());
  page.Save();
  // The ticked areas are stored by name, joined with commas, in the order of their boxes.
  EXPECT_EQ(ProcessString("COMSERVER", "AREAS_OF_INTEREST"), "raOncology,raPhysio");
  EXPECT_EQ(Global("COMSERVER", "AREAS_OF_INTEREST"), "<none>");

  page.SetData(nullptr);
  test::Settle();  // the new boxes show
  // Items is asked again after SetData, because loading replaced the boxes.
  for (QCheckBox* box : page.Items())
    if (box->isChecked()) {
      ASSERT_TRUE(test::Click(box));
    }
  page.Save();
  EXPECT_EQ(ProcessString("COMSERVER", "AREAS_OF_INTEREST"), "");
  EXPECT_TRUE(GetFrameworkConfig()->GetHL7EditingConfig()->GetAreasOfInterest().none());
}

}  // namespace
}  // namespace qv
