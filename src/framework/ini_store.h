// The settings store over SQLite-backed ini files: the global file, the
// per-user file and the counters, with the one-time import of an older
// ".ini" file of the same name.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/disqlite3_mem_ini_file.h"
#include "framework/storage_base.h"

namespace qv {

// Where the settings files live. The framework fills it from the main
// directory, the program, the user and the command line; tests fill it
// themselves.
struct TebSettingsLocation {
  std::filesystem::path mainDirectory;
  std::string programFileName;  // the executable's file name, "QvADLEdit"
  std::string userName;         // empty when it could not be read
  std::optional<std::string> targetFile;      // the target option's value
  std::optional<std::string> installProgram;  // the "install" option's value
  bool designMode = false;                    // the registrar's mode is "DESIGN"
};

// The value of the first argument that begins with name + "=" (any case);
// no leading "-" or "/" is taken here. Without args, the program's own.
bool GetCommandLineOption(const std::string& name, const std::vector<std::string>& args,
                          std::string& value);
bool GetCommandLineOption(const std::string& name, std::string& value);
// The login name of the user running the program; empty when unknown.
std::string GetCurrentUserName();
// The settings location of this process: the framework's main directory and
// mode, the program, the user, the target and "install" options.
TebSettingsLocation CurrentSettingsLocation();

// Opens the ".db3" database of an ini name, creating it and importing an
// ini file of that name first when the database does not exist yet; the
// imported file is renamed with ".imported" appended.
std::unique_ptr<TDISQLite3MemIniFile> OpenIniDatabase(const std::filesystem::path& iniName);

class TebIniStore : public TebStorageBase {
 public:
  // The files of this process (CurrentSettingsLocation).
  TebIniStore();
  explicit TebIniStore(TebSettingsLocation location);

  // Full names ending in ".ini"; the databases are these with ".db3".
  virtual std::filesystem::path GetGlobalIniName();
  virtual std::filesystem::path GetUserIniName();

 protected:
  std::unique_ptr<TCustomIniFile> CreateGlobalIniFile() override;
  std::unique_ptr<TCustomIniFile> CreateUserIniFile() override;
  std::unique_ptr<TCustomIniFile> CreateCounterIniFile() override;

 private:
  TebSettingsLocation location_;
};

}  // namespace qv
