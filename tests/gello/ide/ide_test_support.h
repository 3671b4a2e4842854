// Shared by the IDE tests: the application object, a fresh working folder
// per test (results files land in the working folder), settings in memory
// and a prompt that answers from a script.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/mem_ini_file.h"
#include "framework/storage_base.h"
#include "gello/ide/gello_ide_form.h"
#include "gello/ide/gello_ide_prompt.h"
#include "gello/ide/gello_memo.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "type_over.h"
#include "user_actions.h"

namespace qv::test {

class TIDEMemoryStore : public TebStorageBase {
 protected:
  std::unique_ptr<TCustomIniFile> CreateGlobalIniFile() override { return std::make_unique<TMemIniFile>(); }
  std::unique_ptr<TCustomIniFile> CreateUserIniFile() override { return std::make_unique<TMemIniFile>(); }
  std::unique_ptr<TCustomIniFile> CreateCounterIniFile() override { return std::make_unique<TMemIniFile>(); }
};

struct TAsked {
  std::string caption, text;
};

// Answers from queues and records what was asked; a question or dialog
// that the script did not expect fails the test.
class TScriptedIDEPrompt : public IGelloIDEPrompt {
 public:
  TIDEAnswer Ask(const std::string& caption, const std::string& text, TIDEButtons buttons, TIDEIcon) override {
    asked.push_back({caption, text});
    if (buttons == TIDEButtons::Ok) return TIDEAnswer::Yes;
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << caption << ": " << text;
      return TIDEAnswer::Cancel;
    }
    TIDEAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::optional<std::string> OpenFile(const TIDEFileDialog& d) override { return Next(d); }
  std::optional<std::string> SaveFile(const TIDEFileDialog& d) override { return Next(d); }
  int ExecDialog(QDialog& dialog) override {
    dialogs.push_back(FromQString(dialog.windowTitle()));
    if (dialogAnswers.empty()) {
      ADD_FAILURE() << "unexpected dialog " << dialogs.back();
      return QDialog::Rejected;
    }
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer(dialog);
  }
  void ShowModal(QWidget& window) override {
    if (whileShown) whileShown(static_cast<TfrmGelloIDE&>(window));
    window.close();
  }

  std::deque<TIDEAnswer> answers;
  std::deque<std::optional<std::string>> files;
  std::deque<std::function<int(QDialog&)>> dialogAnswers;
  std::function<void(TfrmGelloIDE&)> whileShown;
  std::vector<TAsked> asked;
  std::vector<TIDEFileDialog> fileDialogs;
  std::vector<std::string> dialogs;

 private:
  std::optional<std::string> Next(const TIDEFileDialog& d) {
    fileDialogs.push_back(d);
    if (files.empty()) {
      ADD_FAILURE() << "unexpected file dialog " << d.title;
      return std::nullopt;
    }
    auto f = files.front();
    files.pop_front();
    return f;
  }
};

// A fresh working folder per test; the IDE under test with a scripted prompt.
class IDETest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("qv_ide_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "other");
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    store_ = Ref<IebStore>(new TIDEMemoryStore);
  }
  void TearDown() override {
    ide_.reset();
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  TfrmGelloIDE& Ide() {
    if (!ide_) {
      auto p = std::make_unique<TScriptedIDEPrompt>();
      prompt_ = p.get();
      ide_ = std::make_unique<TfrmGelloIDE>(std::move(p), store_);
    }
    return *ide_;
  }
  TScriptedIDEPrompt& Prompt() {
    Ide();
    return *prompt_;
  }
  TGelloMemo& Memo() { return *Ide().ActiveMemo(); }
  void SetText(const std::string& text) { Memo().setPlainText(ToQString(text)); }
  // Types at the end of the editor, as a user does (the undo list fills).
  void Type(const std::string& text) {
    QTextCursor c = Memo().textCursor();
    c.movePosition(QTextCursor::End);
    Memo().setTextCursor(c);
    Memo().insertPlainText(ToQString(text));
  }
  // Picks the action as a user does, on the shown window: from the menu
  // bar, or from the results list's context menu (opened with the Menu key).
  void Trigger(const char* action) {
    QAction* a = Ide().Action(action);
    ASSERT_TRUE(a) << action;
    if (!Ide().isVisible()) {
      ASSERT_TRUE(ShowWindow(&Ide()));
    }
    QApplication::setActiveWindow(&Ide());
    if (a->associatedObjects().contains(Ide().findChild<QMenu*>("pmResults"))) {
      QTabWidget* pages = Ide().DisplayPages();
      if (pages->currentWidget() != Ide().Results()) ClickTab(pages, pages->indexOf(Ide().Results()));
      // Into the list first: Tab in the editor is typed, not a move.
      ASSERT_TRUE(Click(Ide().Results()->viewport(), QPoint(5, 5)));
      ChooseInMenu(a->text());
      ASSERT_TRUE(OpenContextMenu(Ide().Results()));
      // The menu is chosen in once it shows.
      EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000)) << action;
      return;
    }
    ASSERT_TRUE(ChooseFromMenuBar(Ide().menuBar(), a)) << action;
  }
  // A click on a tab of a shown tab widget.
  static void ClickTab(QTabWidget* tabs, int index) {
    ASSERT_TRUE(Click(tabs->tabBar(), tabs->tabBar()->tabRect(index).center()));
    ASSERT_EQ(tabs->currentIndex(), index);
  }
  std::string Caption() { return FromQString(Ide().EditorTabs()->tabText(Ide().EditorTabs()->currentIndex())); }
  std::string Status() { return FromQString(Ide().StatusText()); }
  std::vector<std::string> Lines(QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(FromQString(list->item(i)->text()));
    return out;
  }
  std::string LastResult() {
    auto l = Lines(Ide().Results());
    return l.empty() ? "" : l.back();
  }

  static void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_, old_;
  Ref<IebStore> store_;
  std::unique_ptr<TfrmGelloIDE> ide_;
  TScriptedIDEPrompt* prompt_ = nullptr;
};

}  // namespace qv::test
