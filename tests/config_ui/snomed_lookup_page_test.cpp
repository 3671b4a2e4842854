// The Snomed Lookup page, offscreen, over managers of the test's own: one
// that opens the database at the configured folder, one whose builds wait.
#include "config_ui/snomed_lookup_page.h"

#include <gtest/gtest.h>

#include <QToolButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "config/archetype_config.h"
#include "config/config_test_support.h"
#include "framework/thread_test_support.h"
#include "qt_test_application.h"
#include "type_over.h"
#include "terminology/snomed_lite_database.h"
#include "terminology/snomed_lite_manager.h"
#include "terminology/ui/snomed_lite_combo.h"

namespace qv {
namespace {

// The exact text the Test button gives for a database that answers. It is compared whole with
// entries of shown_, where errors carry a prefix, so a match also proves that the message was no
// error.
const char* const kAnswers = "True: the local SNOMED CT database answers searches.";


// Opens "the database" at the folder configured in the given settings when
// first used after a close; holds data once a build has run. Builds wait
// until the test opens the gate.
class TFakeManager : public TSnomedLiteManagerBase {
 public:
  explicit TFakeManager(Ref<IFrameworkConfig> config) : config_(std::move(config)) {}

  // The folder is read from the settings only while openedAt_ is empty, so opened gains one entry
  // for each opening and not one for each call. An empty configured folder leaves openedAt_ empty,
  // and then every call adds an entry.
  bool IsReady(bool amt) override {
    std::lock_guard<std::mutex> g(lock_);
    if (openedAt_.empty()) {
      openedAt_ = config_->GetSnomedConfig()->GetTablePath();
      opened.push_back(openedAt_);
    }
    return amt ? amtReady : snomedReady;
  }
  // Forgets the folder, which makes the next IsReady read the settings again. The events and the
  // gate stay as they are.
  void Close() override {
    std::lock_guard<std::mutex> g(lock_);
    openedAt_.clear();
  }
  // Opens the gate for builds, not the database. Nothing shuts it again, so a build started later
  // passes without waiting.
  void Open() {
    std::lock_guard<std::mutex> g(lock_);
    gateOpen_ = true;
    changed_.notify_all();
  }
  // Waits until n events were noted.
  std::vector<std::string> WaitFor(size_t n) {
    // Gives up after 20 seconds and returns what there is, so a missing event shows as a failed
    // comparison and not as a hang.
    std::unique_lock<std::mutex> g(lock_);
    changed_.wait_for(g, std::chrono::seconds(20), [&] { return events_.size() >= n; });
    return events_;
  }

  std::vector<std::string> opened;
  // Both flags are set by the tests alone: DoBuild does not touch them, so a finished build by
  // itself does not make IsReady true.
  bool snomedReady = false;
  bool amtReady = false;

 protected:
  void DoBuild(const std::string& folder) override {
    // Noted before lock_ is taken, because Note locks the same mutex, which is not recursive.
    Note("building " + folder);
    std::unique_lock<std::mutex> g(lock_);
    // The wait releases lock_, so the test can call Open and WaitFor meanwhile. After 20 seconds
    // the build goes on even with the gate shut.
    changed_.wait_for(g, std::chrono::seconds(20), [&] { return gateOpen_; });
    // Added directly and not through Note: the lock is held again here, and Note would lock it a
    // second time.
    events_.push_back("built " + folder);
    changed_.notify_all();
  }

 private:
  void Note(const std::string& event) {
    std::lock_guard<std::mutex> g(lock_);
    events_.push_back(event);
    changed_.notify_all();
  }
  Ref<IFrameworkConfig> config_;
  std::mutex lock_;
  // Serves two kinds of waiter, builds waiting for the gate and tests waiting for events. That is
  // why it is signalled with notify_all: waking just one could pick the wrong waiter.
  std::condition_variable changed_;
  // Empty means closed.
  std::string openedAt_;
  std::vector<std::string> events_;
  bool gateOpen_ = false;
};

// The page with its two questions to the user replaced: messages are collected in shown_, and the
// folder dialog answers with folder_.
class SnomedLookup : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    page_.SetController(&controller_);
    page_.SetEditedFramework(framework_);
    // The prefix puts the kind of message into the text, so one comparison checks both.
    page_.message = [this](QWidget*, TMessageKind kind, const std::string& t) {
      shown_.push_back((kind == TMessageKind::Error ? "error: " : "") + t);
    };
    // Counting the calls lets a test tell a refusal made before the dialog from one made after it.
    // An empty folder_ stands for a cancelled dialog.
    page_.chooseFolder = [this] {
      ++asked_;
      return folder_;
    };
  }
  void TearDown() override {
    // A build still held at the gate is let go first; otherwise its worker would wait out the 20
    // seconds.
    if (fake_) fake_->Open();
    SetSnomedLiteManager(old_);
    ConfigTest::TearDown();
  }
  // Keeps the manager that was installed before, for TearDown to put back. It is meant to be
  // called once in a test, since a second call would overwrite old_ with the first fake.
  void UseFake() {
    fake_ = MakeRef<TFakeManager>(config_);
    old_ = SetSnomedLiteManager(fake_);
  }
  // Looks up by object name and type, and gives null when either differs. The browse button is a
  // QToolButton and so is not found this way.
  QPushButton* Button(const char* name) { return page_.findChild<QPushButton*>(name); }
  // The page loaded and shown, as the editor opens it.
  void Load() {
    page_.SetData(nullptr);
    // A failed assertion here ends Load only; the calling test goes on.
    ASSERT_TRUE(test::ShowWindow(&page_));
  }
  ::testing::AssertionResult Press(const char* name) { return test::Click(Button(name)); }

  TConfigController controller_;
  TFSnomedLite page_;
  Ref<TFakeManager> fake_;
  Ref<ISnomedLiteManager> old_;
  std::vector<std::string> shown_;
  std::string folder_ = "/data/snomed";
  int asked_ = 0;
};

TEST_F(SnomedLookup, LoadsTheSettingsAndPlacesTheSelectionCombo) {
  config_->GetSnomedConfig()->SetTablePath("/db/sm/");
  config_->GetSnomedConfig()->SetUseEmbedded(false);
  // The combo does not exist until the first SetData creates it.
  EXPECT_EQ(page_.SelectionCombo(), nullptr);
  page_.SetData(nullptr);
  EXPECT_EQ(page_.DataPath()->text(), "/db/sm/");
  EXPECT_FALSE(page_.UseEmbedded()->isChecked());
  ASSERT_NE(page_.SelectionCombo(), nullptr);
  EXPECT_EQ(page_.SelectionCombo()->geometry().topLeft(), QPoint(32, 250));
  EXPECT_EQ(page_.SelectionCombo()->width(), 300);
  // Filling the controls while loading must not count as a change by the user.
  EXPECT_FALSE(page_.Modified());
  TebSnomedLiteSelectionCombo* combo = page_.SelectionCombo();
  page_.SetData(nullptr);
  EXPECT_EQ(page_.SelectionCombo(), combo) << "one combo, however often the page loads";
}

// No manager is installed here, so the one already in place answers. The negative result comes as
// a plain message, without the error prefix.
TEST_F(SnomedLookup, ADatabaseWithoutDataSaysFalse) {
  Load();
  ASSERT_TRUE(Press("btnTest"));
  EXPECT_EQ(shown_, std::vector<std::string>{
                        "False: the local SNOMED CT database does not answer; add its data files first."});
}

// The hand-made ZSN files built through the page's own job into a real
// database at the configured folder.
TEST_F(SnomedLookup, TheFixturesBuiltThroughThePageMakeTestLookupTrue) {
  auto manager = MakeRef<TSnomedLiteManager>(config_);
  old_ = SetSnomedLiteManager(manager);
  config_->GetSnomedConfig()->SetTablePath((dir_ / "sm").string());
  std::filesystem::create_directories(dir_ / "sm");
  folder_ = std::string(QV_TESTDATA_DIR) + "/snomed";
  Load();
  ASSERT_TRUE(Press("btnAddDataFiles"));
  EXPECT_EQ(asked_, 1);
  bool ready = false;
  // Polls for up to 400 x 50 ms, 20 seconds. Just after the click the job may not have begun;
  // Building is then false, but so is IsReady, and the loop goes on. IsReady is not asked while a
  // build runs.
  for (int i = 0; i < 400 && !ready; ++i) {
    ready = !manager->Building() && manager->IsReady(false);
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(ready);
  // The page says that the build has finished.
  for (int i = 0; i < 200 && shown_.empty(); ++i) {
    // No event loop runs in a test body, so events are processed by hand to let the page's message
    // arrive. The limit is 200 x 10 ms, 2 seconds.
    QApplication::processEvents();
    if (shown_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], "The local SNOMED CT database has been built from \"" + folder_ + "\".");
  shown_.clear();
  ASSERT_TRUE(Press("btnTest"));
  EXPECT_EQ(shown_, std::vector<std::string>{kAnswers});
  EXPECT_TRUE(std::filesystem::exists(dir_ / "sm" / "QVSNOMED.db3"));
  // The page's combo searches the database built (its pause cut short).
  TebSnomedLiteSelectionCombo* combo = page_.SelectionCombo();
  ASSERT_TRUE(test::TypeOver(combo, "asthma"));
  // qWait runs the event loop, which the combo's delayed search needs; a plain sleep would hold it
  // up.
  for (int i = 0; i < 300 && combo->ItemCount() == 0; ++i) QTest::qWait(10);
  ASSERT_EQ(combo->ItemCount(), 1);
  std::string title;
  combo->Results()->GetTitle(0, title);
  EXPECT_EQ(title, "Asthma");
  // Loaded data refuses a second import.
  ASSERT_TRUE(Press("btnAddDataFiles"));
  EXPECT_EQ(shown_, (std::vector<std::string>{kAnswers, "error: Data has already been loaded"}));
}

// The fake notes a folder only on the first use after a Close. Without a Close between the two
// presses, opened would hold "/db/old/" alone, so the second entry proves that saving closes the
// database.
TEST_F(SnomedLookup, ASavedFolderIsTheOneTheNextTestOpens) {
  UseFake();
  config_->GetSnomedConfig()->SetTablePath("/db/old/");
  Load();
  fake_->snomedReady = true;
  ASSERT_TRUE(Press("btnTest"));
  ASSERT_TRUE(test::TypeOver(page_.DataPath(), "/db/new/"));
  // The click toggles the box. As the stored value ends up false, the box was ticked when the page
  // loaded.
  ASSERT_TRUE(test::Click(page_.UseEmbedded()));
  EXPECT_TRUE(page_.Modified());
  page_.Save();
  EXPECT_FALSE(page_.Modified());
  ASSERT_TRUE(Press("btnTest"));
  EXPECT_EQ(fake_->opened, (std::vector<std::string>{"/db/old/", "/db/new/"}));
  EXPECT_EQ(shown_, (std::vector<std::string>{kAnswers, kAnswers}));
  EXPECT_EQ(config_->GetSnomedConfig()->GetTablePath(), "/db/new/");
  EXPECT_FALSE(config_->GetSnomedConfig()->GetUseEmbedded());
}

// With SNOMED data there and AMT data not, the first import is refused and the second runs, which
// shows that each button asks about its own kind.
TEST_F(SnomedLookup, LoadedDataQueuesNothingAndEachKindTestsItsOwnData) {
  UseFake();
  fake_->snomedReady = true;
  Load();
  ASSERT_TRUE(Press("btnAddDataFiles"));
  EXPECT_EQ(shown_, std::vector<std::string>{"error: Data has already been loaded"});
  EXPECT_EQ(asked_, 0) << "no folder is asked for";
  // The AMT data is not there: its import runs.
  folder_ = "/data/amt";
  // Opened before the press, so this build passes the gate without waiting.
  fake_->Open();
  ASSERT_TRUE(Press("btnAddAMTDataFiles"));
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(fake_->WaitFor(2), (std::vector<std::string>{"building /data/amt", "built /data/amt"}));
  // Cancelling the folder dialog queues nothing.
  fake_->amtReady = false;
  folder_.clear();
  ASSERT_TRUE(Press("btnAddAMTDataFiles"));
  // Two events are already noted, so the WaitFor below returns at once. This pause is what gives a
  // wrongly queued job time to add a third.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(fake_->WaitFor(2).size(), 2u);
}

TEST_F(SnomedLookup, TwoQuickBuildsQueueTwoJobsAndTheManagerRefusesTheSecond) {
  auto report = std::make_shared<test::TRecordingReport>();
  std::shared_ptr<IThreadReport> previous = SetThreadReport(report);
  UseFake();
  Load();
  ASSERT_TRUE(Press("btnAddDataFiles"));
  // Makes sure that the first build is inside DoBuild, held at the gate, before the second is
  // asked for.
  EXPECT_EQ(fake_->WaitFor(1), std::vector<std::string>{"building /data/snomed"});
  ASSERT_TRUE(Press("btnAddDataFiles"));
  EXPECT_EQ(asked_, 2);
  // The refusal goes to the pool's job handling, which ends that worker.
  auto refused = [&] {
    // Both entries are needed: the exception with the manager's refusal, and the line of a worker
    // that has finished. The first worker is still held at the gate, so that line is not its own.
    bool logged = false, finished = false;
    for (const auto& e : report->Entries()) {
      logged |= e.kind == "exception" && e.name == "Database already being built";
      finished |= e.kind == "value" && e.name.find("finished - Jobs Handled") != std::string::npos;
    }
    return logged && finished;
  };
  for (int i = 0; i < 2000 && !refused(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(refused());
  fake_->Open();
  // Just one pair of events: the refused job never reached DoBuild.
  EXPECT_EQ(fake_->WaitFor(2), (std::vector<std::string>{"building /data/snomed", "built /data/snomed"}));
  EXPECT_TRUE(shown_.empty()) << "the page is not told";
  SetThreadReport(previous);
}


// The exception thrown in the click handler must be caught by the page, since Qt does not support
// exceptions passing through its event handling.
TEST_F(SnomedLookup, ARaisingHandlerShowsItsMessageAndThePageStays) {
  Load();
  page_.chooseFolder = []() -> std::string { throw std::runtime_error("no folder dialog here"); };
  auto* browse = page_.findChild<QToolButton*>("edDataPathButton");
  ASSERT_TRUE(test::Click(browse));
  EXPECT_EQ(shown_, std::vector<std::string>{"error: no folder dialog here"});
}
}  // namespace
}  // namespace qv
