/*
 * Answers questions about the host from the environment, the file system and sysfs, while the
 * Windows version queries return fixed values. The temporary folder functions build on one
 * another: GetTempFolder takes the program's own folder unless it lies on a removable device, and
 * SystemTempFolder comes back to the program's folder when no variable names another.
 */
#include "framework/machine_info.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "framework/framework.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool ReadsOne(const fs::path& file) {
  std::ifstream in(file);
  char c = 0;
  return in.get(c) && c == '1';
}

}  // namespace

uint8_t GetWindowsVersion() { return 0; }

std::string WindowsVersionName(bool appendX64) {
  std::string name = "Unknown";
  if (appendX64 && IsWow64()) name += " x64";
  return name;
}

bool IsXPOrLater() { return false; }

bool IsWow64() { return false; }

std::string ComputerName() {
  char host[256] = {};
  // The buffer starts zeroed and its last byte is held back, so a truncated host name is still
  // terminated.
  if (gethostname(host, sizeof host - 1) != 0) throw std::system_error(errno, std::system_category(), "gethostname");
  std::string name(host);
  return name.substr(0, 15);
}

bool IsRemovableDrive(std::string_view fileName) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(fileName), ec);
  while (!p.empty() && !fs::exists(p, ec)) {
    // The root is its own parent, so the climb would not end without this test.
    if (p == p.parent_path()) return false;
    p = p.parent_path();
  }
  struct stat st {};
  if (p.empty() || stat(p.c_str(), &st) != 0) return false;
  // The device's entry in sysfs; a partition's flag is its disk's.
  const fs::path dev = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  const fs::path real = fs::canonical(dev, ec);
  if (ec) return false;
  if (fs::exists(real / "removable", ec)) return ReadsOne(real / "removable");
  // A partition's sysfs folder lies inside its disk's, as in ".../sda/sda1", and the flag is read
  // from ".../sda/removable".
  if (fs::exists(real / "partition", ec)) return ReadsOne(real.parent_path() / "removable");
  return false;
}

std::string ProgramTempFolder() {
  std::string folder = GetFramework()->GetMainDirectory();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  folder += "Temp";
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The result is judged by whether the folder is there, so one that already existed or was made
  // meanwhile by another process is accepted.
  if (!fs::is_directory(folder, ec)) throw std::runtime_error("Cannot create directory '" + folder + "'");
  return folder;
}

std::string SystemTempFolder() {
  for (const char* name : {"TEMP", "TMP", "TMPDIR"})
    if (std::string v = Env(name); !v.empty()) return v;
  return ProgramTempFolder();
}

std::string GetTempFolder() {
  const std::string own = ProgramTempFolder();
  return IsRemovableDrive(own) ? SystemTempFolder() : own;
}

std::string UserDocumentsFolder() {
  const std::string home = Env("HOME");
  auto expand = [&home](std::string v) {
    // Quotes go first, or the "$HOME" prefix would not be found: with HOME as /home/u, the quoted
    // "$HOME/Docs" becomes /home/u/Docs.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    return v;
  };
  if (std::string v = Env("XDG_DOCUMENTS_DIR"); !v.empty()) return expand(v).substr(0, 260);
  if (home.empty()) return {};
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream dirs(config + "/user-dirs.dirs");
  for (std::string line; std::getline(dirs, line);)
    if (line.rfind("XDG_DOCUMENTS_DIR=", 0) == 0) return expand(line.substr(18)).substr(0, 260);
  return (home + "/Documents").substr(0, 260);
}

}  // namespace qv
