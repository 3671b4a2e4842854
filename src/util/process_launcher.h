// Starting other programs: always a program and its argument list, never a
// shell command line. The program supplies the real launcher; tests put a
// recording one in its place.
#pragma once

#include <string>
#include <vector>

namespace qv {

class IProcessLauncher {
 public:
  virtual ~IProcessLauncher() = default;
  // The full path of a program found on PATH; empty when there is none.
  virtual std::string FindProgram(const std::string& name) = 0;
  // Starts the program without waiting for it; false with the reason when
  // it could not be started.
  virtual bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                             std::string& error) = 0;
  // Runs the program to its end; its exit code, or -1 with the reason when
  // it could not be run.
  virtual int Run(const std::string& program, const std::vector<std::string>& args, std::string& error) = 0;
};

}  // namespace qv
