/*
 * Answers questions about the running process from /proc and the user database. Path, folder and
 * file name all derive from one symbolic link, while the arguments come from the kernel's record
 * unless a replacement list is stored behind a mutex.
 */
#include "platform/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace qv {
namespace {

struct ArgumentOverride {
  std::mutex lock;
  // Unset means read the process; a list that is set but empty means no arguments.
  std::optional<std::vector<std::string>> args;
};

ArgumentOverride& Override() {
  static ArgumentOverride o;
  return o;
}

}  // namespace

std::filesystem::path ProgramPath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An unreadable link gives an empty path, and with it an empty folder and file name.
  return ec ? std::filesystem::path() : p;
}

std::filesystem::path ProgramDirectory() { return ProgramPath().parent_path(); }

std::string ProgramFileName() { return ProgramPath().filename().string(); }

std::vector<std::string> CommandLineArguments() {
  {
    auto& o = Override();
    std::lock_guard<std::mutex> g(o.lock);
    if (o.args) return *o.args;
  }
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  // Arguments end in NUL, so "prog\0-a\0\0" splits into "prog", "-a" and an empty argument, which
  // is kept; the caller then gets "-a" and "".
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.emplace_back(all, start, end - start);
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());  // the program itself
  return args;
}

void SetCommandLineArguments(std::vector<std::string> args) {
  auto& o = Override();
  std::lock_guard<std::mutex> g(o.lock);
  o.args = std::move(args);
}

std::string CurrentUserName() {
  uid_t uid = geteuid();
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  // ERANGE means the buffer was too small: it doubles, from 16384 when the system states no size,
  // and growth stops once it reaches 1 MiB.
  while (getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (found && found->pw_name && *found->pw_name) return found->pw_name;
  // A user without a passwd entry (containers) is still one user: name them by id.
  return std::to_string(uid);
}

}  // namespace qv
