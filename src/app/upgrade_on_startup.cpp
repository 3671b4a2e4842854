#include "app/upgrade_on_startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/admin_message.h"
#include "framework/ini_store.h"
#include "platform/sys_exceptions.h"
#include "util/module_version.h"
#include "util/safe_file_writer.h"

namespace fs = std::filesystem;

namespace qv {

const char* const kUpgradeIdMissing = "**** Upgrade Identify file not found ***";

namespace {

const char* const kCrLf = "\r\n";

std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// Copies the bytes of source over dest through the safe writer, with the
// given permissions: dest is either the old file or the whole new one.
void CopyFileReplacing(const fs::path& source, const fs::path& dest, fs::perms perms) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw SystemError("cannot read '" + source.string() + "'");
  try {
    TSafeWriteOptions options;
    options.mode = static_cast<mode_t>(perms);
    TSafeFileWriter out(dest, std::move(options));
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        throw SystemError("cannot read '" + source.string() + "'");
      }
      out.Write(std::string_view(buffer, static_cast<size_t>(n)));
    }
    out.Commit();
  } catch (...) {
    ::close(in);
    throw;
  }
  ::close(in);
}

// The file time of one file given to another; a failure changes nothing
// that matters.
void CopyFileTime(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  const auto t = fs::last_write_time(from, ec);
  if (!ec) fs::last_write_time(to, t, ec);
}

fs::perms PermsOf(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  if (ec) return fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec;
  return st.permissions() & fs::perms::mask;
}

}  // namespace

std::optional<TUpgradeRequest> ReadUpgradeRequest(const std::vector<std::string>& args) {
  TUpgradeRequest r;
  if (!GetCommandLineOption("install", args, r.target)) return std::nullopt;
  GetCommandLineOption("instservice", args, r.service);
  GetCommandLineOption("startparams", args, r.startParams);
  GetCommandLineOption("NameSpaceID", args, r.facility);
  return r;
}

std::string RefuseUpgradeTarget(const fs::path& target, const fs::path& source) {
  const std::string prefix = "Upgrade refused: the target '" + target.string() + "' ";
  if (target.empty() || !target.is_absolute()) return prefix + "is not a full path.";
  std::error_code ec;
  if (!fs::is_regular_file(target, ec)) return prefix + "is not an existing program file.";
  if (target.filename() != source.filename())
    return prefix + "is not a copy of " + source.filename().string() + ".";
  if (fs::equivalent(target, source, ec)) return prefix + "is the running program itself.";
  if (DetermineExeType(target.string()).empty()) return prefix + "is not a program file.";
  return {};
}

std::string RefuseServiceName(const std::string& name) {
  bool ok = !name.empty() && name.size() <= 256 && name[0] != '-';
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '-' || c == '_' || c == '.' || c == '@' || c == ':' || c == '\\';
    ok = ok && allowed;
  }
  if (ok) return {};
  return "Upgrade refused: '" + name + "' is not a service name.";
}

TUpgrader::TUpgrader(TUpgradeRequest request, fs::path source, IProcessLauncher& launcher)
    : request_(std::move(request)), source_(std::move(source)), launcher_(launcher) {}

std::string TUpgrader::ProblemsText() const {
  std::string text;
  for (size_t i = 0; i < problems_.size(); ++i) {
    if (i) text += kCrLf;
    text += problems_[i];
  }
  return text;
}

void TUpgrader::ClearProblems() {
  problems_.clear();
  if (OnProblemsChanged) OnProblemsChanged();
}

void TUpgrader::AddProblem(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    problems_.push_back(line);
  }
  if (OnProblemsChanged) OnProblemsChanged();
}

bool TUpgrader::DoUpgrade() {
  Assert(state_ == usReady, "upgrade attempt while not ready");
  state_ = usInProgress;
  try {
    ClearProblems();
    AddProblem("Attempting to update now...");
    if (ProcessMessages) ProcessMessages();
    ClearProblems();
    const bool ok = BackupTarget() && InstallNewVersion() && RestartTarget(true);
    state_ = ok ? usSucceeded : usFailed;
  } catch (const std::exception& e) {
    state_ = usFailed;
    ClearProblems();
    AddProblem(e.what());
  }
  return state_ == usSucceeded;
}

fs::path TUpgrader::BackupFileName() const {
  const fs::path target(request_.target);
  const std::string name = target.filename().string() + ".bak";
  if (!source_.has_parent_path()) return fs::path(request_.target + ".bak");
  return source_.parent_path() / name;
}

bool TUpgrader::BackupTarget() {
  const fs::path target(request_.target);
  std::error_code ec;
  if (!fs::exists(target, ec)) return true;
  const fs::path backup = BackupFileName();
  bool ok = true;
  try {
    CopyFileReplacing(target, backup, PermsOf(target));
  } catch (const std::exception& e) {
    AddProblem("Cannot create backup file '" + backup.string() + "' : " + e.what());
    ok = false;
  }
  CopyFileTime(target, backup);
  return ok;
}

bool TUpgrader::InstallNewVersion() {
  const fs::path target(request_.target);
  bool ok = true;
  try {
    CopyFileReplacing(source_, target, PermsOf(target));
  } catch (const std::exception& e) {
    AddProblem(std::string("Error trying to install new version: ") + kCrLf + e.what());
    ok = false;
  }
  CopyFileTime(source_, target);
  return ok;
}

bool TUpgrader::RestartTarget(bool upgradedFlag) {
  std::string error;
  if (!request_.service.empty()) {
    // systemd stands in for the service control manager; a service that
    // is running already is left alone, and a failed start is not told.
    const std::string systemctl = launcher_.FindProgram("systemctl");
    if (systemctl.empty()) {
      AddProblem("Unable to execute file : " + request_.target + " - there is no service manager (systemctl) to start the service '" +
                 request_.service + "'");
      return false;
    }
    if (launcher_.Run(systemctl, {"is-active", "--quiet", "--", request_.service}, error) != 0)
      launcher_.Run(systemctl, {"start", "--", request_.service}, error);
    return true;
  }
  std::vector<std::string> args = SplitParameterText(request_.startParams);
  if (upgradedFlag) args.push_back("upgraded=" + source_.string());
  if (launcher_.StartDetached(request_.target, args, error)) return true;
  AddProblem("Unable to execute file : " + request_.target + " - " + error);
  return false;
}

std::string TUpgrader::UpgradeIdentification() const {
  const fs::path file = fs::path(request_.target).parent_path() / "UpgradeID.txt";
  std::ifstream in(file, std::ios::binary);
  if (!in) return kUpgradeIdMissing;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return kUpgradeIdMissing;
  return s.str();
}

void TUpgrader::SendFailureMail() {
  const std::string why =
      SendAdminMessage("Facility: " + request_.facility + kCrLf + ProblemsText() + kCrLf + UpgradeIdentification(), "",
                       "Upgrade problems - Target=" + request_.target + ", Source=" + request_.facility);
  // The dialog shows the problems: the administrator's not being told is one.
  if (!why.empty()) problems_.push_back(why);
}

void TUpgrader::SendSuccessMail() {
  SendAdminMessage("Facility:" + request_.facility + kCrLf +
                       "Ignore the previous warning, the upgrade has since been successful" + kCrLf +
                       UpgradeIdentification(),
                   "", "Upgrade success - Target=" + request_.target + ", Source=" + request_.facility);
}

bool CheckUpgradeOnStartup(const TUpgradeEnvironment& env) {
  const std::optional<TUpgradeRequest> request = ReadUpgradeRequest(env.args);
  if (!request) return false;
  try {
    std::string refusal = RefuseUpgradeTarget(request->target, env.source);
    if (refusal.empty() && !request->service.empty()) refusal = RefuseServiceName(request->service);
    if (!refusal.empty()) {
      if (env.showRefusal) env.showRefusal(refusal);
      return true;
    }
    TUpgrader upgrader(*request, env.source, *env.launcher);
    upgrader.SetState(usReady);
    if (!upgrader.DoUpgrade()) {
      upgrader.SetState(usWaiting);
      if (env.sleep) env.sleep(5000);
      upgrader.SetState(usReady);
      if (!upgrader.DoUpgrade()) {
        upgrader.SendFailureMail();
        upgrader.SetState(usWaiting);
        if (env.showDialog) env.showDialog(upgrader);
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace qv
