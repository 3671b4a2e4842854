// Runs Debian's /usr/bin/python3 with an argument list (never a shell line)
// and collects what it writes: the benchmarks' peers report their own
// timing on standard error ("inside S").
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace qv::bench {

// False when python3 could not start or did not exit with 0.
inline bool RunPython(const std::vector<std::string>& Args, std::string& Out, std::string& Err) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0) return false;
  if (::pipe(err) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return false;
  }
  std::vector<char*> argv;
  std::string name = "python3";
  argv.push_back(name.data());
  std::vector<std::string> args = Args;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    ::execv("/usr/bin/python3", argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Out.clear();
  Err.clear();
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) Out.append(buf, static_cast<size_t>(n));
  for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) Err.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The seconds a peer reported as "inside S" on standard error, or -1.
inline double InsideSeconds(const std::string& Err) {
  const size_t at = Err.rfind("inside ");
  if (at == std::string::npos) return -1;
  try {
    return std::stod(Err.substr(at + 7));
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace qv::bench
