// Runs some tests of this test program again on an offscreen screen of a
// given size and scale, where windows can be measured against it.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace qv::test {

// Set in the run on the screen.
inline constexpr const char* kSmallScreenRun = "QV_SMALL_SCREEN_RUN";

// The exit status of this program run with the filter on the screen.
inline int RunOnScreen(const std::string& filter, int width, int height, int scale) {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("qv_screen_" + std::to_string(::getpid()) + ".json");
  std::ofstream(config) << R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": )" << width
                        << R"(, "height": )" << height << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("QT_QPA_PLATFORM=", 0) != 0 && v.rfind("QT_SCALE_FACTOR=", 0) != 0 && v.rfind("ASAN_OPTIONS=", 0) != 0)
      env.push_back(v);
  }
  env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + config.string());
  env.push_back("QT_SCALE_FACTOR=" + std::to_string(scale));
  env.push_back(std::string(kSmallScreenRun) + "=1");
  // The run measures windows; leaks are the business of each form's own
  // tests (OpenSSL's process-wide state, freed at exit only after a full
  // run, would read as leaked after this short one).
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string only = "--gtest_filter=" + filter;
  char* argv[] = {self.data(), only.data(), nullptr};
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) == 0) waitpid(pid, &status, 0);
  std::filesystem::remove(config);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qv::test
