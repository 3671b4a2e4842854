// Spelling of the rich-text editors over a small dictionary of our own:
// the checker and its per-user files, the spelling dialog's states, the
// options dialog and attaching editors.
#include "report/ui/addict_spell.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <unistd.h>
#include <filesystem>

#include "qt_test_application.h"
#include "type_over.h"
#include "util/string_utils.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own for the user's files. The process id and the test's name
// are part of the path, so tests running side by side do not share words or options.
class Spelling : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv-spell-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an earlier run with the same process id may have left; a leftover word file
    // would change which words count as correct.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Every call returns the same paths, so a second checker made from it within a test reads what
  // the first one saved. The user's files go to the temporary directory, while the dictionaries
  // come from the test data.
  TSpellSettings Settings() {
    TSpellSettings s = TSpellChecker::DefaultSettings();
    s.DictionaryDirs = {dir_.string(), QV_TESTDATA_DIR "/spell"};
    s.SystemDictionaryDir = QV_TESTDATA_DIR "/spell";
    s.DefaultMain = {"en_TEST", "medical"};
    s.ConfigFile = (dir_ / "Spell.cfg").string();
    // The id names the user's custom dictionary: "tester" leads to tester.adu.
    s.ConfigID = "tester";
    return s;
  }
  fs::path dir_;
};

// The inner block ends the first checker's life before the second is made, so what the second
// knows can only have come from the files.
TEST_F(Spelling, TheCheckerKnowsItsDictionariesAndKeepsTheUsersWordsAndOptions) {
  {
    TSpellChecker checker(Settings());
    EXPECT_TRUE(checker.IsCorrect("patient"));
    EXPECT_TRUE(checker.IsCorrect("haemoglobin")) << "a further word list";
    EXPECT_FALSE(checker.IsCorrect("recieve"));
    const std::vector<std::string> s = checker.Suggest("recieve");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front(), "receive");
    EXPECT_TRUE(checker.IsCorrect("www.example.org")) << "addresses are passed over by default";
    EXPECT_FALSE(checker.IsCorrect("ECG"));
    checker.SetOption(soUpcase, true);
    EXPECT_TRUE(checker.IsCorrect("ECG"));
    EXPECT_EQ(checker.GetActiveCustom(), "tester.adu");
    checker.AddWord("Quorvane");
    EXPECT_TRUE(checker.IsCorrect("Quorvane"));
    checker.IgnoreAll("zzyzx");
    EXPECT_TRUE(checker.IsCorrect("zzyzx"));
    checker.AddAutoCorrect("pateint", "patients");
    // Adding the same word again replaces its correction; the file below has a single line for it,
    // with "patient".
    checker.AddAutoCorrect("pateint", "patient");
  }
  // The next run reads the user's options and words back; an ignored word
  // was for that run only.
  TSpellChecker again(Settings());
  EXPECT_TRUE(again.IsCorrect("ECG"));
  EXPECT_TRUE(again.IsCorrect("Quorvane"));
  EXPECT_FALSE(again.IsCorrect("zzyzx"));
  // One file holds both kinds of entry: an added word stands alone on its line, and a correction
  // is written as word=replacement.
  EXPECT_EQ(FileToString((dir_ / "tester.adu").string()), "Quorvane\npateint=patient\n");
  EXPECT_EQ(again.Suggest("pateint").front(), "patient");
  // Having a correction does not make a word correct. It only puts the replacement first among the
  // suggestions.
  EXPECT_FALSE(again.IsCorrect("pateint"));
  again.ResetDefaults();
  EXPECT_FALSE(again.IsCorrect("ECG"));
}

TEST_F(Spelling, WordsOfAText) {
  const std::vector<TSpellWord> words = SpellWords(QStringLiteral("\"Hello,\" said Dr. Who (twice) e.g. today."));
  std::vector<std::string> texts;
  for (const TSpellWord& w : words) texts.push_back(w.Text.toStdString());
  // The full stop stays with "Dr." and "e.g." but is cut from "today." at the end of the sentence.
  // Quotes, commas and brackets are not part of a word.
  EXPECT_EQ(texts, (std::vector<std::string>{"Hello", "said", "Dr.", "Who", "twice", "e.g.", "today"}));
  // Positions count from the start of the text, punctuation included: the quote is 0, "Hello" is 1
  // to 5, then a comma, a quote and a blank, so "said" starts at 9.
  EXPECT_EQ(words[1].Position, 9);
}

TEST_F(Spelling, TheDialogForARepeatedWordAndForOneWithoutSuggestions) {
  TSpellChecker checker(Settings());
  TebSpellDialog dialog(checker, nullptr);
  // The widgets are looked up by object name, which ties the test to those names. findChild gives
  // null for an unknown one.
  auto* replace = dialog.findChild<QLineEdit*>("ReplaceWithEdit");
  auto* list = dialog.findChild<QListWidget*>("SuggestionsListbox");
  auto* change = dialog.findChild<QPushButton*>("ChangeButton");
  auto* changeAll = dialog.findChild<QPushButton*>("ChangeAllButton");
  auto* add = dialog.findChild<QPushButton*>("AddButton");
  // With the second argument true, the text is a doubled word and not a misspelling. Changing it
  // once makes sense, but changing all or adding it to a dictionary does not, so those buttons are
  // off.
  dialog.PromptWord("the the", true);
  ASSERT_TRUE(test::ShowWindow(&dialog));
  EXPECT_TRUE(test::CheckWindow(&dialog));
  EXPECT_EQ(replace->text().toStdString(), "the") << "the first half";
  EXPECT_TRUE(change->isEnabled());
  EXPECT_FALSE(changeAll->isEnabled());
  EXPECT_FALSE(add->isEnabled());
  std::vector<std::pair<TebSpellDialog::TCommand, std::string>> fired;
  dialog.OnCommand = [&](TebSpellDialog::TCommand c, const std::string& r) { fired.emplace_back(c, r); };
  ASSERT_TRUE(test::Click(change));
  // ASSERT, because the lines below read the first entry.
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].first, TebSpellDialog::cmdChange);
  EXPECT_EQ(fired[0].second, "the");

  dialog.PromptWord("qqqqqqqq", false);
  // The one row is a notice, not a suggestion, so it must not end up in the replacement field.
  // That field stays empty, and Change is off until something is typed.
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), "(no suggestions)");
  EXPECT_TRUE(replace->text().isEmpty());
  EXPECT_FALSE(change->isEnabled());
  EXPECT_FALSE(changeAll->isEnabled());
  EXPECT_TRUE(add->isEnabled()) << "the user has a custom dictionary";
  ASSERT_TRUE(test::TypeOver(replace, "queue"));
  EXPECT_TRUE(change->isEnabled());

  // The same dialog is used again for the third time: the notice and the typed word must be gone,
  // and the first suggestion is selected and already filled in.
  dialog.PromptWord("recieve", false);
  EXPECT_EQ(replace->text().toStdString(), "receive");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(change->isEnabled());
}

TEST_F(Spelling, TheOptionsDialogShowsTheAvailableOptionsOnly) {
  TSpellChecker checker(Settings());
  TebSpellCheckConfigDialog dialog(checker, nullptr);
  ASSERT_TRUE(test::ShowWindow(&dialog));
  EXPECT_TRUE(test::CheckWindow(&dialog));
  int visible = 0;
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
    if (!box->isHidden()) ++visible;
  EXPECT_EQ(visible, 5);
  QCheckBox* first = dialog.findChild<QCheckBox*>("Option0");
  EXPECT_EQ(first->text().toStdString(), "Ignore words in UPPERCASE");
  ASSERT_TRUE(test::Click(first));
  // The click reaches the checker at once, without any confirming button. Reset works the same way
  // and also has to clear the tick in the box.
  EXPECT_TRUE(checker.HasOption(soUpcase));
  ASSERT_TRUE(test::Click(dialog.findChild<QPushButton*>("ResetButton")));
  EXPECT_FALSE(checker.HasOption(soUpcase));
  EXPECT_FALSE(first->isChecked());
}

TEST_F(Spelling, AttachingTwiceAndDetachingOnceLeavesTheEditorDetached) {
  TdmAddictSpell spell(Settings());
  QTextEdit edit;
  edit.setPlainText("The patient has asthmaa and a rash rash.");
  spell.AttachEditor(&edit);
  // Attachments are not counted: the second call adds nothing, so the single detach below is
  // enough.
  spell.AttachEditor(&edit);
  EXPECT_TRUE(spell.IsAttached(&edit));
  QCoreApplication::processEvents();  // the marks come after a first pass of the event loop
  // The misspelt words and the repetition are marked.
  const QTextBlock block = edit.document()->begin();
  std::vector<std::string> marked;
  // The marks are extra formats of the block's layout and not part of the document's own
  // formatting, so they have to be read from the layout.
  for (const QTextLayout::FormatRange& r : block.layout()->formats())
    if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
      marked.push_back(block.text().mid(r.start, r.length).toStdString());
  // "rash" is listed once although it stands twice in the text: only one of the pair is marked as
  // the repetition.
  EXPECT_EQ(marked, (std::vector<std::string>{"asthmaa", "a", "rash"}));
  spell.DetachEditor(&edit);
  EXPECT_FALSE(spell.IsAttached(&edit));
  spell.DetachEditor(&edit);  // not attached: ignored
  {
    QTextEdit gone;
    // This editor is destroyed while still attached. The object must cope with that, and the
    // attach that follows shows it still works.
    spell.AttachEditor(&gone);
  }
  spell.AttachEditor(&edit);
  EXPECT_TRUE(spell.IsAttached(&edit));
}

TEST_F(Spelling, ACheckChangesARepetitionAndAMisspeltWord) {
  TdmAddictSpell spell(Settings());
  QTextEdit edit;
  edit.setPlainText("The patient has has asthmaa.");
  std::vector<std::string> prompted;
  // Answers the dialog while it runs: Change for every word, then closes the
  // closing message.
  QTimer answer;
  // CheckEditor returns only when the check is over, so the answers have to come from a timer that
  // fires in the event loop of the modal windows.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // The answer runs the event loop: no second answer meanwhile.
    answer.stop();
    // With no modal window both casts give null, nothing is done, and the timer is simply started
    // again.
    if (auto* dialog = dynamic_cast<TebSpellDialog*>(modal); dialog && dialog->isVisible()) {
      prompted.push_back(dialog->findChild<QLineEdit*>("NotFoundEdit")->text().toStdString() + ">" +
                         dialog->findChild<QLineEdit*>("ReplaceWithEdit")->text().toStdString());
      EXPECT_TRUE(test::Click(dialog->findChild<QPushButton*>("ChangeButton")));
    } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
      // The key press goes to the active window, so the message box is made active first.
      QApplication::setActiveWindow(box);
      EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    }
    // One more shot in 5 ms, for the next word or the closing message. The timer is stopped for
    // good once the check has returned.
    answer.start(5);
  });
  answer.start(5);
  spell.CheckEditor(&edit, 3);
  answer.stop();
  // The repetition is prompted as one item, "has has", with a single "has" as its replacement, so
  // accepting it removes the second word. The misspelt word comes after it, in text order.
  EXPECT_EQ(prompted, (std::vector<std::string>{"has has>has", "asthmaa>asthma"}));
  EXPECT_EQ(edit.toPlainText().toStdString(), "The patient has asthma.");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The spelling dialog's list and word as a user uses them: a suggestion
// chosen with the arrow keys or the mouse becomes the replacement, a
// double click on one changes the word to it at once, and a double click
// on the word itself takes it as the replacement.
TEST_F(Spelling, ASuggestionChosenByKeyOrMouseIsTheReplacement) {
  TSpellChecker checker(Settings());
  TebSpellDialog dialog(checker, nullptr);
  auto* replace = dialog.findChild<QLineEdit*>("ReplaceWithEdit");
  auto* list = dialog.findChild<QListWidget*>("SuggestionsListbox");
  std::vector<std::pair<TebSpellDialog::TCommand, std::string>> fired;
  dialog.OnCommand = [&](TebSpellDialog::TCommand c, const std::string& r) { fired.emplace_back(c, r); };
  dialog.PromptWord("ras", false);
  ASSERT_TRUE(test::ShowWindow(&dialog));
  // The test picks the second row by index later on, so it cannot go on with fewer than two.
  ASSERT_GE(list->count(), 2) << "the dictionary offers more than one word";
  // The text is copied now, so the comparisons below do not depend on the list item itself.
  const QString second = list->item(1)->text();
  ASSERT_TRUE(test::ChooseInList(list, second));
  EXPECT_EQ(replace->text(), second) << "chosen with the arrow keys";
  ASSERT_TRUE(test::Click(dialog.findChild<QLineEdit*>("NotFoundEdit")));
  ASSERT_TRUE(test::DoubleClick(dialog.findChild<QLineEdit*>("NotFoundEdit")));
  // The misspelt word replaces the suggestion chosen before, which lets the user edit it by hand
  // instead of starting from a suggestion.
  EXPECT_EQ(replace->text(), "ras");
  const QString first = list->item(0)->text();
  // An item's rectangle is given in the coordinates of the viewport, so the click has to go there
  // and not to the list widget.
  ASSERT_TRUE(test::Click(list->viewport(), list->visualItemRect(list->item(0)).center()));
  EXPECT_EQ(replace->text(), first);
  // Up to here words were only chosen. Neither a selection nor a double click on the word itself
  // may send a command.
  EXPECT_TRUE(fired.empty());
  ASSERT_TRUE(test::DoubleClick(list->viewport(), list->visualItemRect(list->item(1)).center()));
  // Exactly one command, although a double click also contains a press that selects the row. It
  // carries the row's text, not the first suggestion that was in the field before.
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].first, TebSpellDialog::cmdChange);
  EXPECT_EQ(fired[0].second, second.toStdString());
}

}  // namespace
}  // namespace qv
