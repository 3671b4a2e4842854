// The upgrade on start: a run started with "install=<program>" copies the
// running program over that installed copy, keeps a backup of the old one
// and restarts it (or its service), instead of opening the editor.
//
//   TUpgradeEnvironment env = ...;          // command line, source, launcher, dialog
//   if (CheckUpgradeOnStartup(env)) return; // this run was the installer
//
// Only an existing program file of this system, with the running program's
// own file name, is ever replaced; the new copy is written to a temporary
// file beside it and renamed over it, and restarts pass argument lists.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/qt_process_launcher.h"

namespace qv {

struct TUpgradeRequest {
  std::string target;       // "install": the program file to replace
  std::string service;      // "instservice": the service that runs it
  std::string startParams;  // "startparams": parameters of the restarted target
  std::string facility = "<Unknown Facility>";  // "NameSpaceID", for the mails
};

// The request of the command line; nothing without "install=".
std::optional<TUpgradeRequest> ReadUpgradeRequest(const std::vector<std::string>& args);

// Why the source may not be installed over the target; empty when it may.
std::string RefuseUpgradeTarget(const std::filesystem::path& target, const std::filesystem::path& source);
// Why a name may not be handed to systemctl as a service; empty when it may.
std::string RefuseServiceName(const std::string& name);

enum TUpgradeState {
  usConstructed = 0,
  usWaiting = 1,
  usReady = 2,
  usInProgress = 3,
  usSucceeded = 4,
  usFailed = 5,
};

extern const char* const kUpgradeIdMissing;

// One upgrade: its state, its problems box and its three steps.
class TUpgrader {
 public:
  TUpgrader(TUpgradeRequest request, std::filesystem::path source, IProcessLauncher& launcher);

  const TUpgradeRequest& Request() const { return request_; }
  const std::filesystem::path& Source() const { return source_; }
  TUpgradeState State() const { return state_; }
  void SetState(TUpgradeState state) { state_ = state; }

  // The problems box, one entry per line.
  const std::vector<std::string>& Problems() const { return problems_; }
  // The lines joined with CR LF.
  std::string ProblemsText() const;
  // Called whenever the box changes.
  std::function<void()> OnProblemsChanged;
  // Lets pending window messages run while an attempt starts.
  std::function<void()> ProcessMessages;

  // One attempt: backup, install, restart with the "upgraded" flag, up to
  // the first step that fails. The state must be usReady.
  bool DoUpgrade();
  bool BackupTarget();
  bool InstallNewVersion();
  bool RestartTarget(bool upgradedFlag);

  // The source's folder and the target's file name with ".bak".
  std::filesystem::path BackupFileName() const;
  // "UpgradeID.txt" of the target's folder, or kUpgradeIdMissing.
  std::string UpgradeIdentification() const;

  void SendFailureMail();
  void SendSuccessMail();

 private:
  void ClearProblems();
  void AddProblem(const std::string& text);

  TUpgradeRequest request_;
  std::filesystem::path source_;
  IProcessLauncher& launcher_;
  TUpgradeState state_ = usConstructed;
  std::vector<std::string> problems_;
};

struct TUpgradeEnvironment {
  std::vector<std::string> args;
  std::filesystem::path source;  // the running program
  IProcessLauncher* launcher = nullptr;
  std::function<void(int milliseconds)> sleep;
  // Shows the upgrade dialog modally over the upgrader.
  std::function<void(TUpgrader&)> showDialog;
  // Tells why the upgrade was refused.
  std::function<void(const std::string&)> showRefusal;
};

// False at once without "install="; otherwise upgrades (one retry after
// five seconds, then the mail and the dialog) and answers true, or false
// when an exception escaped. A refused target is told and answers true.
bool CheckUpgradeOnStartup(const TUpgradeEnvironment& env);

}  // namespace qv
