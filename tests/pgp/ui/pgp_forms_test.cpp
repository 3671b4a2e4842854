// The PGP forms offscreen: the pass-phrase question from a worker, the key
// properties dialog and the "PGP Configuration" page over real key rings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <thread>

#include "config/identity_config.h"
#include "pgp/ui/pgp_dialogs.h"
#include "pgp/ui/pgp_edit_page.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Answers the next modal pass-phrase dialog, noting the thread it runs on.
void AnswerPassPhrase(const QString& phrase, bool* onGuiThread, QString* label) {
  // The call returns at once. The zero timer fires when an event loop next runs on the calling
  // thread, which may be the dialog's own modal loop. The capture copies the phrase and the two
  // pointers, so the variables behind the pointers have to live until the answer is given.
  QTimer::singleShot(0, [=] {
    auto* d = dynamic_cast<TfrmPassPhrase*>(QApplication::activeModalWidget());
    // No pass-phrase dialog is active yet, since the worker may not have asked: queue the same
    // step again, so this polls once per turn of the event loop until the dialog is up.
    if (!d) return AnswerPassPhrase(phrase, onGuiThread, label);
    *onGuiThread = QThread::currentThread() == qApp->thread();
    *label = d->KeyLabel()->text();
    ASSERT_TRUE(test::ShowWindow(d));
    ASSERT_TRUE(test::Click(d->PassPhrase()));
    ASSERT_TRUE(test::TypeText(phrase));
    ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  });
}

TEST(PGPForms, AWorkersPassPhraseQuestionIsAnsweredOnTheGuiThread) {
  bool onGui = false;
  QString label;
  AnswerPassPhrase("  secret  ", &onGui, &label);
  std::string answer;
  // Set after the answer is stored, so once the loop below sees true the worker has finished
  // writing the string.
  std::atomic<bool> done = false;
  std::thread worker([&] {
    answer = RequestPGPPassPhrase("Alice <a@x>");
    done = true;
  });
  while (!done) QApplication::processEvents(QEventLoop::AllEvents, 10);
  // Joined only after the loop has seen the flag. The question is answered on this thread, so
  // joining earlier would stop event processing while the worker still waits for its reply, and
  // neither would go on.
  worker.join();
  // The phrase was typed with two spaces on either side, so this also pins that the answer comes
  // back trimmed.
  EXPECT_EQ(answer, "secret");
  EXPECT_TRUE(onGui);
  EXPECT_EQ(label, "Alice <a@x>");
  // Cancel gives an empty answer.
  QTimer::singleShot(0, [] {
    // This looks once and does not poll: the dialog is asked for on this same thread, just after
    // the timer is queued.
    if (auto* d = dynamic_cast<TfrmPassPhrase*>(QApplication::activeModalWidget())) {
      ASSERT_TRUE(test::ShowWindow(d));
      ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
    }
  });
  EXPECT_EQ(AskPGPPassPhrase("Alice <a@x>"), "");
}

TEST(PGPForms, KeyPropertiesShowTheReplyUnlessItIsOK) {
  // Each "NAME=value" string becomes one row, the part after the equals sign going to column 1:
  // "FINGERPRINT=AB CD" shows "AB CD" there.
  TfrmKeyProperties shown({"FINGERPRINT=AB CD", "SIZE=1024"}, "Key received", nullptr);
  EXPECT_EQ(shown.windowTitle(), "Your Public Key Properties");
  ASSERT_EQ(shown.Values()->rowCount(), 2);
  EXPECT_EQ(shown.Values()->item(0, 1)->text(), "AB CD");
  EXPECT_EQ(shown.Text()->text(), "Key received");
  TfrmKeyProperties ok({}, "OK", nullptr);
  EXPECT_NE(ok.Text()->text(), "OK");
}

// The page's question for a new key answered with this user and phrase.
void AnswerNewKey(TPGP_Edit& page, const std::string& user, const std::string& phrase) {
  // User and phrase are captured by copy, so the hook outlives the arguments. It stays set until
  // replaced: each later press of Generate gets the same answer.
  page.askNewKey = [user, phrase](std::string& u, int& bits, std::string& p) {
    u = user;
    bits = 1024;
    p = phrase;
    return true;
  };
}

// Clicks the shown page's button of that name.
::testing::AssertionResult Press(TPGP_Edit& page, const char* button) {
  // findChild goes by the widget's object name, not its caption.
  return test::Click(page.findChild<QPushButton*>(button));
}

// The page shown over the rings of a folder, its errors noted, with a key
// pair "Me <me@x>" made through its Generate button.
void OpenWithOwnKey(TPGP_Edit& page, const fs::path& folder, std::vector<std::string>& errors) {
  // The folder is set before the page loads its data and before Generate is pressed, so the new
  // pair lands in the test's folder and not in another ring.
  page.Engine().SetKeyringFolder(folder.string());
  page.SetData(nullptr);
  ASSERT_TRUE(test::ShowWindow(&page));
  AnswerNewKey(page, "Me <me@x>", "mine");
  page.message = [&errors](QWidget*, TMessageKind, const std::string& t) { errors.push_back(t); };
  ASSERT_TRUE(Press(page, "Generate"));
}

TEST(PGPForms, ConfigurationPageManagesTheRings) {
  const fs::path root = fs::temp_directory_path() / ("qv_pgp_page_" + std::to_string(getpid()));
  fs::remove_all(root);
  TPGPKeyRing other(root / "other");
  other.Generate("Lab Server <lab@x>", 1024, "lab");
  // The temporary stream is closed at the end of this statement, so the whole key is on disk
  // before Import reads it.
  std::ofstream(root / "lab.asc") << other.Export("Lab Server");

  TPGP_Edit page;
  std::vector<std::string> errors;
  OpenWithOwnKey(page, root / "mine", errors);
  page.chooseOpenFile = [&] { return (root / "lab.asc").string(); };
  ASSERT_TRUE(Press(page, "Import"));
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Two public keys are the page's own and the imported one. The exported file carried no secret
  // half, so the secret list stays at one.
  ASSERT_EQ(page.PublicKeys()->count(), 2);
  EXPECT_EQ(page.PublicKeys()->item(1)->text(), "Lab Server <lab@x>");
  ASSERT_EQ(page.SecretKeys()->count(), 1);
  EXPECT_TRUE(fs::exists(root / "mine/secring.pgp"));

  ASSERT_TRUE(test::ChooseInList(page.PublicKeys(), "Lab Server <lab@x>"));
  std::vector<std::string> shown;
  page.showProperties = [&](const std::vector<std::string>& p) { shown = p; };
  ASSERT_TRUE(Press(page, "Properties"));
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[5], "SECRET=N");
  page.chooseSaveFile = [&](const std::string&) { return (root / "out.ASC").string(); };
  ASSERT_TRUE(Press(page, "Export"));
  std::ifstream exported(root / "out.ASC");
  std::string first;
  std::getline(exported, first);
  // The armour ends its lines with CR LF and getline drops only the LF, hence the trailing CR.
  EXPECT_EQ(first, "-----BEGIN PGP PUBLIC KEY BLOCK-----\r");
  // A second key of one's own made the default.
  AnswerNewKey(page, "Second <second@x>", "second");
  ASSERT_TRUE(Press(page, "Generate"));
  ASSERT_TRUE(test::ChooseInList(page.SecretKeys(), "Second <second@x>"));
  ASSERT_TRUE(Press(page, "Default"));
  EXPECT_EQ(page.Engine().GetDefaultKeyName(), "Second <second@x>");
  EXPECT_EQ(page.SecretKeys()->item(0)->text(), "Second <second@x>");
  ASSERT_TRUE(test::ChooseInList(page.PublicKeys(), page.PublicKeys()->item(1)->text()));
  page.confirm = [](const std::string&) { return true; };
  ASSERT_TRUE(Press(page, "Delete"));
  // Three public keys were listed before this: the page's own, the imported one and the second.
  // Deleting row 1 leaves two.
  EXPECT_EQ(page.PublicKeys()->count(), 2);
  fs::remove_all(root);
}


// Importing a file that holds no key reports it and keeps the rings shown.
TEST(PGPForms, ImportingAFileThatIsNoKeyShowsTheErrorAndKeepsTheRings) {
  const fs::path root = fs::temp_directory_path() / ("qv_pgp_import_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  struct Case {
    const char* name;
    const char* content;
  };
  const Case cases[] = {
      {"text.asc", "hello, this is no key\n"},
      {"armour.asc", "-----BEGIN PGP PUBLIC KEY BLOCK-----\r\n\r\n!!!!\r\n-----END PGP PUBLIC KEY BLOCK-----\r\n"},
      {"binary.pgp", "\x99\xff\xff\xff\x04\x01"},
  };
  // One page serves all the cases, so anything a bad file left in the rings would also show up in
  // the cases after it.
  TPGP_Edit page;
  std::vector<std::string> errors;
  OpenWithOwnKey(page, root / "mine", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The content is written as a C string, which ends at its first zero byte, so a new case must
    // not contain one.
    std::ofstream(root / c.name, std::ios::binary) << c.content;
    // Cleared for each case, so that the count of one below belongs to this import alone.
    errors.clear();
    page.chooseOpenFile = [&] { return (root / c.name).string(); };
    ASSERT_TRUE(Press(page, "Import"));
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_EQ(page.PublicKeys()->count(), 1);
    EXPECT_EQ(page.PublicKeys()->item(0)->text(), "Me <me@x>");
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace qv
