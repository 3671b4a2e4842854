/*
 * Works out where the settings files live and opens them as SQLite databases. The location is
 * gathered once from the framework, the program, the user and the command line; the store keeps
 * that copy and derives the global, user and counter names from it. Each name then goes through
 * OpenIniDatabase, which swaps the extension and imports an older file when it has to create the
 * database. Static initialisation also registers the store class as the implementation of
 * "IebStore".
 */
#include "framework/ini_store.h"

#include <algorithm>

#include "framework/framework.h"
#include "framework/registrar.h"
#include "platform/app_paths.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {

bool GetCommandLineOption(const std::string& name, const std::vector<std::string>& args,
                          std::string& value) {
  const std::string prefix = name + "=";
  for (const std::string& arg : args) {
    if (arg.size() < prefix.size()) continue;
    // The "=" belongs to the compared prefix: "install" matches "INSTALL=a.exe" and yields
    // "a.exe", but does not match "installer=a.exe". A bare "install=" yields an empty value and
    // still returns true.
    if (SameText(std::string_view(arg).substr(0, prefix.size()), prefix)) {
      value = arg.substr(prefix.size());
      return true;
    }
  }
  return false;
}

bool GetCommandLineOption(const std::string& name, std::string& value) {
  return GetCommandLineOption(name, CommandLineArguments(), value);
}

std::string GetCurrentUserName() {
  try {
    return CurrentUserName();
  } catch (const std::exception&) {
    // The empty name makes GetUserIniName choose "Default.ini", so an unreadable login does not
    // stop the settings from opening.
    return {};
  }
}

TebSettingsLocation CurrentSettingsLocation() {
  auto framework = GetFramework();
  TebSettingsLocation l;
  l.mainDirectory = framework->GetMainDirectory();
  l.programFileName = ProgramFileName();
  l.userName = GetCurrentUserName();
  if (auto target = FindTargetOption()) {
    // A folder written with "\" is the same folder with "/".
    std::replace(target->begin(), target->end(), '\\', '/');
    l.targetFile = *target;
  }
  std::string install;
  if (GetCommandLineOption("install", install)) l.installProgram = install;
  l.designMode = SameText(framework->GetMode(), "DESIGN");
  return l;
}

std::unique_ptr<TDISQLite3MemIniFile> OpenIniDatabase(const std::filesystem::path& iniName) {
  std::filesystem::path dbName = iniName;
  dbName.replace_extension(".db3");
  std::error_code ec;
  if (!std::filesystem::exists(dbName, ec)) {
    // Lives only inside this block, so it is destroyed before the same database is opened again
    // for the caller.
    TDISQLite3MemIniFile created(dbName.string());
    if (std::filesystem::exists(iniName, ec)) {
      {
        // The inner block destroys the old file's object before that file is renamed.
        TMemIniFile old(iniName.string());
        created.ImportFrom(old);
      }
      // A failed rename leaves the old file; the database now exists, so
      // the import is not repeated.
      std::filesystem::rename(iniName, iniName.string() + ".imported", ec);
    }
  }
  return std::make_unique<TDISQLite3MemIniFile>(dbName.string());
}

// The location is settled here, under the framework's lock, so that opening
// a storage later never needs that lock while it holds the store's.
TebIniStore::TebIniStore() : TebIniStore(CurrentSettingsLocation()) {}

TebIniStore::TebIniStore(TebSettingsLocation location) : location_(std::move(location)) {}

std::filesystem::path TebIniStore::GetGlobalIniName() {
  // A target file is used as given, without joining it to the main directory. Otherwise only the
  // file name of the program counts: "/opt/x/Setup.exe" becomes "Setup.ini" in the main directory,
  // and an "install" value takes precedence over the running program.
  if (location_.targetFile) return *location_.targetFile;
  std::filesystem::path name =
      std::filesystem::path(location_.installProgram ? *location_.installProgram
                                                     : location_.programFileName)
          .filename();
  name.replace_extension(".ini");
  return location_.mainDirectory / name;
}

std::filesystem::path TebIniStore::GetUserIniName() {
  std::string name = location_.designMode || location_.userName.empty()
                         ? "Default.ini"
                         : location_.userName + ".ini";
  return location_.mainDirectory / name;
}

std::unique_ptr<TCustomIniFile> TebIniStore::CreateGlobalIniFile() {
  return OpenIniDatabase(GetGlobalIniName());
}

std::unique_ptr<TCustomIniFile> TebIniStore::CreateUserIniFile() {
  return OpenIniDatabase(GetUserIniName());
}

// The counters share the global database; only an old ".cnt" file is their
// own.
std::unique_ptr<TCustomIniFile> TebIniStore::CreateCounterIniFile() {
  return OpenIniDatabase(GetGlobalIniName().replace_extension(".cnt"));
}

namespace {
const TClassRegistration<TebIniStore> kIniStoreClass("TebIniStore");
const bool kIniStoreRegistered =
    (Registrar().RegisterImplementation("IebStore", "TebIniStore", "ANY", ckInterfacedObject), true);
}  // namespace

}  // namespace qv
