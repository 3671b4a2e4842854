// The IDE's tabs, files, MLM files, results files and the embedded editor
// that the archetype editors open, with scripted dialog answers.
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <sys/stat.h>

#include "gello/bindings/ocl_model.h"
#include "gello/ide/gello_mlm_details.h"
#include "gello/values/gello_registry.h"
#include "gello/ide/ide_test_support.h"
#include "gello/lang/arden_wrapper_parser.h"
#include "user_actions.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The dialog is accepted as it was filled; its fields are recorded.
std::function<int(QDialog&)> AcceptRecording(std::vector<std::string>& fields) {
  // The recorder keeps a reference to the caller's vector, which must live until the dialog has
  // been answered. The cast holds only if the dialog is the MLM details, so it must be queued for
  // that dialog alone. It reads the fields and accepts without changing any.
  return [&fields](QDialog& d) {
    auto& dlg = static_cast<TdlgMLMDetails&>(d);
    for (auto& f : dlg.Fields()) fields.push_back(FromQString(dlg.FieldText(f)));
    return int(QDialog::Accepted);
  };
}

TEST_F(IDETest, EmbeddedGelloRunsAtOnceAndAnswersWhetherItWasEdited) {
  // The function runs while the embedded editor is open. The flag is the answer expected from
  // EditEmbeddedGello, and the text is what the caller's string must hold afterwards.
  struct TCase {
    const char* name;
    std::function<void(TfrmGelloIDE&)> whileShown;
    bool changed;
    std::string text;
    // The answers to "keep the changes?" on closing.
    std::deque<TIDEAnswer> keep;
  };
  // The insertion leaves "1 + 2", a line feed and "+ 4" in the editor. The caller gets it back
  // with CR LF, which is why the expected texts contain "\r\n".
  auto edit = [](TfrmGelloIDE& w) {
    QTextCursor c = w.ActiveMemo()->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText("\n+ 4");
  };
  const std::vector<TCase> cases = {
      {"unedited", nullptr, false, "1 + 2", {}},
      {"edited, kept", edit, true, "1 + 2\r\n+ 4", {TIDEAnswer::Yes}},
      {"edited, not kept", edit, false, "1 + 2", {TIDEAnswer::No}},
      {"edited, closing cancelled, then kept", [&](TfrmGelloIDE& w) {
         edit(w);
         // This close uses up the Cancel in the answers. The Yes is left for the close that
         // follows, which then keeps the edit.
         EXPECT_FALSE(w.close()) << "Cancel keeps the window";
       },
       true, "1 + 2\r\n+ 4", {TIDEAnswer::Cancel, TIDEAnswer::Yes}},
      {"edited, another tab active", [&](TfrmGelloIDE& w) {
         edit(w);
         ASSERT_TRUE(ShowWindow(&w));
         ASSERT_TRUE(ChooseFromMenuBar(w.menuBar(), w.Action("actNew")));
         w.ActiveMemo()->setPlainText("unsaved, not asked about");
         // The second tab is marked unmodified so that the only question asked is the one about
         // the embedded text. The result must come from the embedded tab, although another one is
         // active when the window closes.
         w.ActiveInfo()->SetModified(false);
       },
       true, "1 + 2\r\n+ 4", {TIDEAnswer::Yes}},
      {"saved with Save as", [&](TfrmGelloIDE& w) {
         // Saving under a name turns the edited text into a file of its own. The embedded text
         // then counts as unchanged, and no question is asked on closing, so the answers are
         // empty.
         edit(w);
         w.SaveFile(true);
       },
       false, "1 + 2", {}},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.name);
    auto prompt = std::make_unique<TScriptedIDEPrompt>();
    // The prompt is filled through this reference before its ownership passes to the editor.
    TScriptedIDEPrompt& p = *prompt;
    p.answers = t.keep;
    if (std::string(t.name) == "saved with Save as") p.files.push_back((dir_ / "rule.gello").string());
    std::string caption, status, result;
    bool saveEnabled = true;
    // The caption, status and result are read before the case's own function runs, because that
    // function may edit the text or add a tab. The save flag starts as true, so the check that it
    // is false also proves that this function was called.
    p.whileShown = [&](TfrmGelloIDE& w) {
      caption = FromQString(w.EditorTabs()->tabText(0));
      status = FromQString(w.StatusText());
      result = FromQString(w.Results()->item(w.Results()->count() - 1)->text());
      saveEnabled = w.Action("actSave")->isEnabled();
      if (t.whileShown) t.whileShown(w);
    };
    std::string text = "1 + 2";
    EXPECT_EQ(TfrmGelloIDE::EditEmbeddedGello(text, nullptr, std::move(prompt), store_), t.changed);
    EXPECT_EQ(text, t.text);
    EXPECT_EQ(caption, "[Embedded GELLO]");
    EXPECT_EQ(status, "Success.");
    EXPECT_EQ(result, "Result is 3");
    EXPECT_FALSE(saveEnabled);
  }
}

TEST_F(IDETest, EmbeddedGelloRunsAgainstTheModelItIsGiven) {
  RegisterGelloTypes();
  // The message is parsed into a model that the embedded text can query. No data file is loaded
  // into the window, so "Citizen" can only come from the model passed in.
  Ref<IOCLModel> model = TOCLModel::CreateFromMessage(
      "MSH|^~\\&|LAB|FAC|IDE|FAC|20240101||ORU^R01|1|P|2.3\rPID|1||123||Citizen^John||20000615|M\r");
  auto prompt = std::make_unique<TScriptedIDEPrompt>();
  std::string result;
  prompt->whileShown = [&](TfrmGelloIDE& w) {
    result = FromQString(w.Results()->item(w.Results()->count() - 1)->text());
  };
  std::string text = "Patient.familyname";
  // Running the text at once is no edit, so no question is asked and the answer is false.
  EXPECT_FALSE(TfrmGelloIDE::EditEmbeddedGello(text, model, std::move(prompt), store_));
  EXPECT_EQ(result, "Result is Citizen");
}

TEST_F(IDETest, NewTabsAreNumberedAcrossWindows) {
  const std::string first = Caption();
  ASSERT_EQ(first.rfind("New file ", 0), 0u);
  // The number follows the nine characters of "New file ". It is read and not assumed to be 1,
  // because the count goes on across windows and earlier tests may already have used some numbers.
  const int n = std::stoi(first.substr(9));
  Trigger("actNew");
  EXPECT_EQ(Caption(), "New file " + std::to_string(n + 1));
  EXPECT_EQ(Ide().EditorTabs()->count(), 2);
  TfrmGelloIDE second(std::make_unique<TScriptedIDEPrompt>(), store_);
  EXPECT_EQ(FromQString(second.EditorTabs()->tabText(0)), "New file " + std::to_string(n + 2));
}

TEST_F(IDETest, SaveWritesTheGelloFileAndKeepsTheCaption) {
  WriteFile(dir_ / "rule.txt", "let a = 1\r\n");
  Prompt().files.push_back((dir_ / "rule.txt").string());
  Trigger("actLoad");
  EXPECT_EQ(Caption(), "rule.txt");
  Type("\nlet b = 2");
  ASSERT_TRUE(Ide().ActiveInfo()->IsModified());
  Trigger("actSave");
  // Saving writes beside the loaded file with the extension .gello and leaves the .txt as it was.
  // The line end that closed the loaded file does not become an empty line before the typed text,
  // and the last line is written with a line end of its own.
  EXPECT_EQ(ReadFile(dir_ / "rule.gello"), "let a = 1\r\nlet b = 2\r\n");
  EXPECT_EQ(ReadFile(dir_ / "rule.txt"), "let a = 1\r\n");
  EXPECT_EQ(Caption(), "rule.txt");
  EXPECT_FALSE(Ide().ActiveInfo()->IsModified());
  // The tab still carries the name it was loaded under, so the saved name is not taken over into
  // the tab.
  EXPECT_EQ(Ide().ActiveInfo()->FFileName, (dir_ / "rule.txt").string());
}

TEST_F(IDETest, SaveOfANewTabAsksForANameAndDropsGelloFromTheCaption) {
  Type("let a = 1");
  Prompt().files.push_back((dir_ / "other" / "calc.gello").string());
  Trigger("actSave");
  ASSERT_EQ(Prompt().fileDialogs.size(), 1u);
  EXPECT_TRUE(Prompt().fileDialogs[0].overwritePrompt);
  EXPECT_EQ(ReadFile(dir_ / "other" / "calc.gello"), "let a = 1\r\n");
  EXPECT_EQ(Caption(), "calc");
  // Cancelling Save as leaves everything as it was.
  Type("\nlet b = 2");
  // A missing name stands for a cancelled file dialog. Nothing may be written, and the tab stays
  // modified so that the edit is still asked about later.
  Prompt().files.push_back(std::nullopt);
  Trigger("actSaveAs");
  EXPECT_EQ(ReadFile(dir_ / "other" / "calc.gello"), "let a = 1\r\n");
  EXPECT_TRUE(Ide().ActiveInfo()->IsModified());
}

TEST_F(IDETest, AFailedSaveSaysWhyAndTheTabStaysModified) {
  Type("let a = 1");
  // The folder "missing" is not created here, so writing must fail. The user is told the file's
  // name and the reason, and the modified mark stays, since clearing it would let the text be lost
  // on closing.
  Prompt().files.push_back((dir_ / "missing" / "calc.gello").string());
  Trigger("actSaveAs");
  ASSERT_EQ(Prompt().asked.size(), 1u);
  EXPECT_NE(Prompt().asked[0].text.find("calc.gello"), std::string::npos);
  EXPECT_NE(Prompt().asked[0].text.find("could not be saved"), std::string::npos);
  EXPECT_TRUE(Ide().ActiveInfo()->IsModified());
}

TEST_F(IDETest, SaveAsMLMShowsTheDetailsAndWritesTheModuleLayout) {
  SetText("let a = 1\na + 1");
  std::vector<std::string> fields;
  Prompt().files.push_back((dir_ / "x.mlm").string());
  Prompt().dialogAnswers.push_back(AcceptRecording(fields));
  Trigger("actSaveAs");
  ASSERT_EQ(Prompt().dialogs, std::vector<std::string>{"MLM Details"});
  // A module made from plain text has no details yet, so all thirteen fields show the filler
  // "...".
  EXPECT_EQ(fields, std::vector<std::string>(13, "..."));
  const std::string text = ReadFile(dir_ / "x.mlm");
  std::vector<std::string> order = {"MAINTENANCE:", "TITLE:", "FILENAME:", "VERSION:", "INSTITUTION:",
                                    "AUTHOR:", "SPECIALIST:", "DATE:", "VALIDATION:", "LIBRARY:", "PURPOSE:",
                                    "EXPLANATION:", "KEYWORDS:", "CITATIONS:", "LINKS:", "KNOWLEDGE:", "TYPE:",
                                    "DATA:", "EVOKE:", "LOGIC:", "ACTION:", "END:"};
  // Each search starts where the previous heading ended, so the headings must appear in exactly
  // this order. Searching from the start each time would accept them in any order.
  size_t at = 0;
  for (const std::string& o : order) {
    const size_t found = text.find(o, at);
    ASSERT_NE(found, std::string::npos) << o << " in\n" << text;
    at = found + o.size();
  }
  const size_t logic = text.find("LOGIC:");
  // The search starts at the logic heading, so code that landed in an earlier slot such as DATA
  // would not be found.
  EXPECT_NE(text.find("let a = 1\r\na + 1", logic), std::string::npos) << text;
  EXPECT_EQ(Caption(), "x.mlm");
  EXPECT_FALSE(Ide().ActiveInfo()->IsModified());

  // The file reads back into a tab that holds its module.
  Prompt().files.push_back((dir_ / "x.mlm").string());
  Trigger("actLoad");
  // The tab that was saved has text and a name, so loading opens a second tab. The module list
  // belongs to that tab and keeps the title as it was written.
  EXPECT_EQ(Ide().EditorTabs()->count(), 2);
  ASSERT_TRUE(Ide().ActiveInfo()->FMLMList);
  EXPECT_NE(Memo().toPlainText().indexOf("let a = 1\na + 1"), -1) << FromQString(Memo().toPlainText());
  EXPECT_EQ(Ide().ActiveInfo()->FMLMList->GetMLM(0)->GetSlot("MAINTENANCE:TITLE"), "...");
}

// An MLM opened and saved with the toolbar's buttons, twice: the second
// save writes the file of the first, and the first keeps the module's lines
// (a lone CR before a line end stays a line of its own, and a comment that
// ends there does not run into the slot's end).
TEST_F(IDETest, AnMLMOpenedAndSavedTwiceWritesTheSameFile) {
  const fs::path file = dir_ / "k.mlm";
  // The text mixes line ends on purpose. After "mmol/L" comes a lone CR and then a CR LF, which
  // the saved slot must hold as two line ends: "\r\n\r\n".
  WriteFile(file, "maintenance:\n  title: Potassium;;\nknowledge:\n  data: let k = 4.2 // mmol/L\r\r\n;;\n"
                  "  logic:\n    k < 3.5\n;;\n  action: write k;;\nend:\n");
  ASSERT_TRUE(ShowWindow(&Ide()));
  auto* files = Ide().findChild<QToolBar*>("tbFiles");
  ASSERT_NE(files, nullptr);
  // The toolbar's own buttons are clicked, so the way from button to action is tested as well as
  // the action.
  QWidget* open = files->widgetForAction(Ide().Action("actLoad"));
  QWidget* save = files->widgetForAction(Ide().Action("actSave"));
  std::string saved[2];
  // Both rounds use the same file, so the second loads what the first has saved. Line ends added
  // or lost at each save would make the two texts differ.
  for (std::string& text : saved) {
    Prompt().files.push_back(file.string());
    ASSERT_TRUE(Click(open));
    ASSERT_TRUE(Ide().ActiveInfo()->FMLMList);
    ASSERT_TRUE(Click(save));
    text = ReadFile(file);
  }
  EXPECT_TRUE(Prompt().asked.empty());
  EXPECT_EQ(saved[1], saved[0]);
  // The saved text is read by a new parser, apart from the window, so the slots are checked as any
  // later reader would find them.
  Ref<IArdenWrapperParser> parser = NewArdenWrapperParser();
  parser->Parse(saved[0]);
  TMLM& m = *parser->GetArdenYacc()->GetModules()->GetFirstAdded();
  EXPECT_EQ(m.GetSlot(kMLMDataKey), " let k = 4.2 // mmol/L\r\n\r\n");
  EXPECT_EQ(m.GetSlot(kMLMLogicKey), "\r\n    k < 3.5\r\n");
  EXPECT_EQ(m.GetSlot(kMLMActionKey), " write k");
}

TEST_F(IDETest, AnMLMTheWrapperRefusesKeepsTheTabsText) {
  WriteFile(dir_ / "bad.mlm", "this is no module ;;;");
  // The first tab gets text and a name so that it is not reused for the file. The load therefore
  // has to open a tab of its own, and that is the tab the checks below look at.
  SetText("kept");
  Ide().ActiveInfo()->SetModified(false);
  Ide().ActiveInfo()->FFileName = "named.gello";
  Prompt().files.push_back((dir_ / "bad.mlm").string());
  Trigger("actLoad");
  ASSERT_EQ(Prompt().asked.size(), 1u);  // the error display
  EXPECT_EQ(Ide().ActiveInfo()->FFileName, (dir_ / "bad.mlm").string());
  EXPECT_FALSE(Ide().ActiveInfo()->FMLMList);
  EXPECT_EQ(Memo().toPlainText(), "");  // the new tab that was to receive the file
}

TEST_F(IDETest, SaveAsHTMLExportsAndLeavesTheTab) {
  SetText("let a = 'x' // note");
  // The name is set by hand and no such file is written. The later check that calc.gello does not
  // exist thus shows that the export did not save the source as well.
  Ide().ActiveInfo()->FFileName = (dir_ / "calc.gello").string();
  Type(" more");
  Prompt().files.push_back((dir_ / "calc.html").string());
  Trigger("actSaveAs");
  const std::string html = ReadFile(dir_ / "calc.html");
  EXPECT_NE(html.find("font-size: 12pt"), std::string::npos);
  EXPECT_NE(html.find("let</span>"), std::string::npos) << html;
  EXPECT_NE(html.find("'x'</span>"), std::string::npos) << html;
  EXPECT_EQ(Ide().ActiveInfo()->FFileName, (dir_ / "calc.gello").string());
  EXPECT_TRUE(Ide().ActiveInfo()->IsModified());
  EXPECT_FALSE(fs::exists(dir_ / "calc.gello"));
  // The export uses 12pt for its page, while the editor's own font must keep its size of 13
  // pixels.
  EXPECT_EQ(Memo().font().pixelSize(), 13);
}

TEST_F(IDETest, ResultsFilesLandInTheWorkingFolder) {
  SetText("let a = 2\na * 3");
  Trigger("actRun");
  Trigger("actSaveResults");  // no file name: nothing
  EXPECT_TRUE(Prompt().asked.empty());
  // This is the name that would result from adding the extension to an empty file name.
  EXPECT_FALSE(fs::exists(dir_ / ".gelloresult"));
  // The source lies in another folder, but only its base name is used: "other/a.gello" gives
  // "a.gelloresult" in the working folder.
  Ide().ActiveInfo()->FFileName = (dir_ / "other" / "a.gello").string();
  Trigger("actSaveResults");
  ASSERT_TRUE(fs::exists(dir_ / "a.gelloresult"));
  EXPECT_FALSE(fs::exists(dir_ / "other" / "a.gelloresult"));
  EXPECT_EQ(ReadFile(dir_ / "a.gelloresult"), Ide().GelloParser()->GetGelloYacc()->GetEnvironment()->GetResultsJSON());
  Trigger("actSaveResultsAsXML");
  EXPECT_NE(ReadFile(dir_ / "a.gelloresult.xml").find("GelloResults"), std::string::npos);

  WriteFile(dir_ / "a.gelloresult", "old");
  // No must come first, because the check for a kept file needs the "old" content that Yes
  // replaces.
  for (auto [answer, kept] : {std::pair{TIDEAnswer::No, true}, {TIDEAnswer::Yes, false}}) {
    Prompt().answers.push_back(answer);
    Trigger("actSaveResults");
    ASSERT_FALSE(Prompt().asked.empty());
    EXPECT_EQ(Prompt().asked.back().caption, "Save Results File");
    EXPECT_EQ(Prompt().asked.back().text, "Results file \"a.gelloresult\" exists.  Overwrite it?");
    EXPECT_EQ(ReadFile(dir_ / "a.gelloresult") == "old", kept);
  }
}

TEST_F(IDETest, CopyPutsTheResultsTextOnTheClipboard) {
  // A known text is put on the clipboard first, so that a copy without results can be seen to
  // leave it alone instead of emptying it.
  QApplication::clipboard()->setText("before");
  Trigger("actCopyResultstoClipboard");  // nothing ran yet
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
  SetText("let a = 2\na * 3");
  Trigger("actRun");
  Trigger("actCopyResultstoClipboard");
  EXPECT_EQ(FromQString(QApplication::clipboard()->text()),
            Ide().GelloParser()->GetGelloYacc()->GetEnvironment()->GetResultsText());
}

TEST_F(IDETest, OpeningReusesAnEmptyUnnamedTab) {
  WriteFile(dir_ / "one.gello", "let a = 1");
  WriteFile(dir_ / "two.gello", "let b = 2");
  // The first file goes into the window's empty, unnamed tab. That tab then has a name and text,
  // so the second file needs a new one, which makes two tabs and not three.
  for (const char* f : {"one.gello", "two.gello"}) {
    Prompt().files.push_back((dir_ / f).string());
    Trigger("actLoad");
  }
  ASSERT_EQ(Ide().EditorTabs()->count(), 2);
  EXPECT_EQ(FromQString(Ide().EditorTabs()->tabText(0)), "one");
  EXPECT_EQ(FromQString(Ide().EditorTabs()->tabText(1)), "two");
  EXPECT_FALSE(Ide().ActiveInfo()->IsModified());
}

// Files written by older tools may hold Windows-1252 text: it is read as
// such, so opening and saving again keeps the characters instead of turning
// them into replacement marks.
TEST_F(IDETest, OpenedFilesInWindows1252KeepTheirCharacters) {
  struct TCase {
    const char* file;
    const char* content;
    const char* shown;  // a piece of the editor text
    const char* saved;  // a piece of the file after "Save"
  };
  // The byte E9 is "é" in Windows-1252 and becomes C3 A9 once the text is saved as UTF-8. A hex
  // escape in C++ takes in every hex digit that follows it, so the next character after one must
  // not be 0 to 9 or a to f.
  const TCase cases[] = {
      {"cafe.gello", "let s = 'caf\xE9'\r\ns", "let s = 'caf\xC3\xA9'\ns", "let s = 'caf\xC3\xA9'\r\n"},
      {"cafe.mlm", "maintenance: title: Caf\xE9;; knowledge: logic: 'caf\xE9';; end:", "'caf\xC3\xA9'",
       "TITLE: Caf\xC3\xA9;;"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(dir_ / c.file, c.content);
    Prompt().files.push_back((dir_ / c.file).string());
    Trigger("actLoad");
    const std::string shown = FromQString(Memo().toPlainText());
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    // The typed blank makes the tab modified, so that the save really writes the text and does not
    // merely leave the original bytes in place.
    Type(" ");
    Trigger("actSave");
    const std::string saved = ReadFile(dir_ / c.file);
    EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
    // EF BF BD is the replacement character in UTF-8; finding it would mean that the byte was lost
    // while reading.
    EXPECT_EQ(saved.find("\xEF\xBF\xBD"), std::string::npos) << saved;
  }
  EXPECT_TRUE(Prompt().asked.empty());
}

TEST_F(IDETest, ClosingTabs) {
  // The window keeps at least one tab, so closing the last one does nothing.
  Ide().CloseTab(0);  // the only tab
  EXPECT_EQ(Ide().EditorTabs()->count(), 1);
  Trigger("actNew");
  Type("changed");
  // Cancel keeps the tab and its text. No closes it without saving, and the tab that is left
  // becomes the current one.
  Prompt().answers.push_back(TIDEAnswer::Cancel);
  Ide().CloseTab(1);
  EXPECT_EQ(Ide().EditorTabs()->count(), 2);
  EXPECT_EQ(Prompt().asked.back().caption, "Quit program");
  EXPECT_EQ(Prompt().asked.back().text, "Source file has changed.  Do you want to save it?");
  Prompt().answers.push_back(TIDEAnswer::No);
  Ide().CloseTab(1);
  EXPECT_EQ(Ide().EditorTabs()->count(), 1);
  EXPECT_EQ(Ide().EditorTabs()->currentIndex(), 0);
}

TEST_F(IDETest, ClosingTheWindowAsksAboutEachModifiedTab) {
  Type("first");
  Trigger("actNew");
  Type("second");
  // Cancel at the second tab stops the whole close. The No given for the first tab is not
  // remembered, so the next attempt asks about both tabs again and needs two answers.
  Prompt().answers = {TIDEAnswer::No, TIDEAnswer::Cancel};
  EXPECT_FALSE(Ide().close());
  EXPECT_EQ(Prompt().asked.size(), 2u);
  Prompt().answers = {TIDEAnswer::No, TIDEAnswer::No};
  EXPECT_TRUE(Ide().close());
}

TEST_F(IDETest, LoadedHL7DataRecompilesTheNextRun) {
  WriteFile(dir_ / "m.oru", "MSH|^~\\&|A|B|C|D|20240101||ORU^R01|1|P|2.3\r");
  SetText("1");
  Trigger("actRun");
  ASSERT_TRUE(Ide().ActiveInfo()->FCompiled);
  Prompt().files.push_back((dir_ / "m.oru").string());
  Trigger("actLoadHL7Data");
  EXPECT_EQ(Prompt().fileDialogs.back().defaultExtension, ".oru");
  // Loading only marks the compiled text as out of date. The parser still has no data at this
  // point and receives the message when the next run compiles.
  EXPECT_FALSE(Ide().ActiveInfo()->FCompiled);
  EXPECT_EQ(Ide().GelloParser()->GetData(), "");
  Trigger("actRun");
  EXPECT_EQ(Ide().GelloParser()->GetData(), ReadFile(dir_ / "m.oru"));
  // A file that cannot be read keeps the text loaded before.
  Prompt().files.push_back((dir_ / "none.oru").string());
  Trigger("actLoadHL7Data");
  Trigger("actRun");
  EXPECT_EQ(Ide().GelloParser()->GetData(), ReadFile(dir_ / "m.oru"));
}

TEST_F(IDETest, SamplesAskBeforeReplacingText) {
  // The window's first editor starts with one empty line, so it asks.
  Prompt().answers.push_back(TIDEAnswer::No);
  Trigger("actSampleGLIF");
  EXPECT_EQ(Prompt().asked.back().text, "File is not blank - Overwrite?");
  EXPECT_EQ(Memo().toPlainText(), "");
  Prompt().answers.push_back(TIDEAnswer::Yes);
  Trigger("actSampleGLIF");
  EXPECT_NE(Memo().toPlainText().indexOf("GLIFDecisionResult"), -1);
  EXPECT_TRUE(Ide().ActiveInfo()->IsModified());
  // A tab made by New takes the sample without a question.
  Trigger("actNew");
  // The number of questions is remembered, because the earlier ones stay in the list and only a
  // new one would matter here.
  const size_t asked = Prompt().asked.size();
  Trigger("actSampleArchetype");
  EXPECT_EQ(Prompt().asked.size(), asked);
  EXPECT_NE(Memo().toPlainText().indexOf("factory.annotatedboolean(answer,reason)"), -1);
}

TEST_F(IDETest, MLMDetailsTrimsShownSlotsAndCancelKeepsThem) {
  TMLMList list;
  list.NewCurrent();
  list.Add("M");
  TMLM& m = *list.GetMLM(0);
  m.SetSlot("MAINTENANCE:TITLE", "  Title text\r\n");
  m.SetSlot("LIBRARY:PURPOSE", "one\r\ntwo");
  struct TCase {
    int result;
    const char* title;
    const char* links;
    bool answer;
  };
  // The two cases share one module, so the rejected one must come first: it expects the untrimmed
  // title, which accepting replaces.
  for (TCase t : {TCase{QDialog::Rejected, "  Title text\r\n", "", false},
                  TCase{QDialog::Accepted, "Title text", "", true}}) {
    TScriptedIDEPrompt p;
    std::string shownTitle, shownPurpose;
    p.dialogAnswers.push_back([&](QDialog& d) {
      auto& dlg = static_cast<TdlgMLMDetails&>(d);
      shownTitle = FromQString(static_cast<QLineEdit*>(dlg.Field("editTitle"))->text());
      shownPurpose = FromQString(static_cast<QPlainTextEdit*>(dlg.Field("memoPurpose"))->toPlainText());
      EXPECT_TRUE(ShowWindow(&dlg));
      // The author is typed in both cases. After a rejection it must not reach the module, which
      // shows that the slots are written on acceptance and not while typing.
      EXPECT_TRUE(TypeOver(dlg.Field("editAuthor"), "typed"));
      return t.result;
    });
    EXPECT_EQ(ShowMLMDetails(m, p, nullptr), t.answer);
    EXPECT_EQ(shownTitle, "Title text");
    EXPECT_EQ(shownPurpose, "one\ntwo");
    EXPECT_EQ(m.GetSlot("MAINTENANCE:TITLE"), t.title);
    // Accepting writes a slot for the empty links field too, so the slot's presence tells the two
    // cases apart although its text would not.
    EXPECT_EQ(m.HasSlot("LIBRARY:LINKS"), t.answer);
    EXPECT_EQ(m.GetSlot("MAINTENANCE:AUTHOR"), t.answer ? "typed" : "");
  }
  // The purpose was shown with plain line feeds, and writing it back restores the CR LF.
  EXPECT_EQ(m.GetSlot("LIBRARY:PURPOSE"), "one\r\ntwo");
  EXPECT_EQ(m.SlotKey(m.SlotCount() - 1), "LIBRARY:LINKS");
}

}  // namespace
}  // namespace qv::test
