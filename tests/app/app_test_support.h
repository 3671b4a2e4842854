// Shared by the editor tests: the application object, a fresh folder per
// test, a recording launcher and a prompt that answers from a script.
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "app/editor_prompt.h"
#include "user_actions.h"
#include "platform/ui/qt_process_launcher.h"
#include "framework/settings_test_support.h"

namespace qv::test {

// Picks the action from the form's menu bar as a user does, showing the
// form first.
inline ::testing::AssertionResult PickFromMenu(QMainWindow& form, const QAction* action) {
  if (!action) return ::testing::AssertionFailure() << "no such action";
  if (!form.isVisible())
    if (auto r = ShowWindow(&form); !r) return r;
  QApplication::setActiveWindow(&form);
  return ChooseFromMenuBar(form.menuBar(), action);
}

// The tool button that offers the action in the window (on a tool bar or
// on its own), or null.
inline QAbstractButton* ButtonFor(QWidget* window, const QAction* action) {
  for (QToolBar* bar : window->findChildren<QToolBar*>())
    if (auto* b = qobject_cast<QAbstractButton*>(bar->widgetForAction(const_cast<QAction*>(action)))) return b;
  for (QToolButton* b : window->findChildren<QToolButton*>())
    if (b->defaultAction() == action) return b;
  return nullptr;
}

// The settings tests' fresh folder per test, and the names in a folder.
class AppTempFolderTest : public TempFolderTest {
 protected:
  static void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    TempFolderTest::WriteFile(p, text);
  }
  // The names in a folder, sorted.
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct TLaunch {
  std::string program;
  std::vector<std::string> args;
};

class TRecordingLauncher : public IProcessLauncher {
 public:
  std::string FindProgram(const std::string& name) override {
    return name == "systemctl" && hasSystemctl ? "/usr/bin/systemctl" : "";
  }
  bool StartDetached(const std::string& program, const std::vector<std::string>& args, std::string& error) override {
    started.push_back({program, args});
    if (startFailures > 0) {
      --startFailures;
      error = "No such file or directory";
      return false;
    }
    return true;
  }
  int Run(const std::string& program, const std::vector<std::string>& args, std::string& error) override {
    ran.push_back({program, args});
    return !args.empty() && args[0] == "is-active" ? isActiveExit : 0;
  }

  bool hasSystemctl = true;
  int isActiveExit = 3;
  int startFailures = 0;
  std::vector<TLaunch> started;
  std::vector<TLaunch> ran;
};

// Answers questions and file dialogs from queues; records every text shown.
class TScriptedPrompt : public IEditorPrompt {
 public:
  void Message(TPromptKind kind, const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(TPromptKind kind, const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return false;
    }
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  // Yes for true, No for false; Cancel from its own queue first.
  TPromptAnswer AskYesNoCancel(TPromptKind kind, const std::string& text) override {
    if (!cancels.empty()) {
      const bool c = cancels.front();
      cancels.pop_front();
      if (c) {
        questions.push_back(text);
        return TPromptAnswer::paCancel;
      }
    }
    return AskYesNo(kind, text) ? TPromptAnswer::paYes : TPromptAnswer::paNo;
  }
  bool AskYesNoDefaultNo(TPromptKind kind, const std::string& text) override {
    noByDefault.push_back(text);
    return AskYesNo(kind, text);
  }
  std::optional<std::string> OpenFileName(const TFileDialogSpec& spec) override { return Next(spec); }
  std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) override { return Next(spec); }
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override {
    questions.push_back(caption + "|" + prompt);
    return Take(inputs);
  }
  std::optional<std::string> SelectFolder(const std::string& caption) override {
    questions.push_back(caption);
    return Take(folders);
  }
  std::optional<int> Pick(const std::string& caption, const std::vector<std::string>& items) override {
    questions.push_back(caption);
    offered.push_back(items);
    if (picks.empty()) return std::nullopt;
    const auto v = picks.front();
    picks.pop_front();
    return v;
  }

  std::deque<bool> answers;
  // true: the next Yes/No/Cancel question is answered Cancel.
  std::deque<bool> cancels;
  // The questions asked with No as the default.
  std::vector<std::string> noByDefault;
  std::deque<std::optional<std::string>> files;
  std::deque<std::optional<std::string>> folders;
  std::deque<std::optional<std::string>> inputs;
  std::deque<std::optional<int>> picks;
  std::vector<std::vector<std::string>> offered;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<TFileDialogSpec> dialogs;

 private:
  std::optional<std::string> Next(const TFileDialogSpec& spec) {
    dialogs.push_back(spec);
    return Take(files);
  }
  static std::optional<std::string> Take(std::deque<std::optional<std::string>>& q) {
    if (q.empty()) return std::nullopt;
    auto v = q.front();
    q.pop_front();
    return v;
  }
};

}  // namespace qv::test
