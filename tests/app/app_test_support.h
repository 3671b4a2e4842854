// Shared by the editor tests: the application object, a fresh folder per
// test, a recording launcher and a prompt that answers from a script.
#pragma once

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/editor_prompt.h"
#include "app/process_launcher.h"

namespace qv::test {

class AppTempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("qv_app_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

  static void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The names in a folder, sorted.
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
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
  std::optional<std::string> OpenFileName(const TFileDialogSpec& spec) override { return Next(spec); }
  std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) override { return Next(spec); }
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override {
    questions.push_back(caption + "|" + prompt);
    return Take(inputs);
  }

  std::deque<bool> answers;
  std::deque<std::optional<std::string>> files;
  std::deque<std::optional<std::string>> inputs;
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
