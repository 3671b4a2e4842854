// The Qt launcher of IProcessLauncher and the parameter-text splitter.
#pragma once

#include <string>
#include <vector>

#include "util/process_launcher.h"

namespace qv {

// QProcess with argument lists.
class TQtProcessLauncher : public IProcessLauncher {
 public:
  std::string FindProgram(const std::string& name) override;
  bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                     std::string& error) override;
  int Run(const std::string& program, const std::vector<std::string>& args, std::string& error) override;
};

// Splits a parameter text into arguments as a command line would be split
// (blanks separate, double quotes group), without any shell.
std::vector<std::string> SplitParameterText(const std::string& text);

}  // namespace qv
