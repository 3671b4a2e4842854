// What the program knows of itself from the operating system: its own file,
// its command line and the user running it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv {

// Full path of the running executable (from /proc/self/exe).
std::filesystem::path ProgramPath();
// The executable's folder.
std::filesystem::path ProgramDirectory();
// The executable's file name with its extension, if any ("QvADLEdit").
std::string ProgramFileName();
// The command-line arguments after the program name. Read from the process
// unless SetCommandLineArguments replaced them (tests do).
std::vector<std::string> CommandLineArguments();
void SetCommandLineArguments(std::vector<std::string> args);
// The login name of the user running the program (its numeric id when the
// system knows no name for it).
std::string CurrentUserName();

}  // namespace qv
