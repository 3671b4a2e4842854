#include "framework/mobile_shared_store.h"

#include "framework/registrar.h"
#include "platform/class_registry.h"

namespace qv {

std::filesystem::path TMobileSharedStore::SharedFileName(const TebSettingsLocation& location) {
  std::filesystem::path name =
      location.targetFile
          ? std::filesystem::path(*location.targetFile)
          : location.mainDirectory / std::filesystem::path(location.programFileName).filename();
  return name.replace_extension(".srv");
}

TMobileSharedStore::TMobileSharedStore(const TebSettingsLocation& location)
    : TMobileSharedStore(std::make_unique<TSafeMemIniFile>(SharedFileName(location).string())) {}

TMobileSharedStore::TMobileSharedStore() : TMobileSharedStore(CurrentSettingsLocation()) {}

TMobileSharedStore::TMobileSharedStore(std::unique_ptr<TSafeMemIniFile> iniFile)
    : TebStorageInterfaceAdapter(std::move(iniFile)) {}

void TMobileSharedStore::ReadSections(std::vector<std::string>& sections) {
  auto g = Guard();
  std::vector<std::string> all;
  IniFile().ReadSections(all);
  for (std::string& s : all)
    if (s.find_first_of("/\\") == std::string::npos) sections.push_back(std::move(s));
}

void TMobileSharedStore::ListSubSections(const std::string& prefix,
                                         std::vector<std::string>& names) {
  auto g = Guard();
  std::vector<std::string> all;
  IniFile().ReadSections(all);
  const bool endsWithSeparator =
      !prefix.empty() && (prefix.back() == '\\' || prefix.back() == '/');
  // Past the prefix, and past the one separator that follows it when the
  // prefix does not end in one.
  const size_t skip = endsWithSeparator ? prefix.size() : prefix.size() + 1;
  for (const std::string& s : all) {
    if (s.compare(0, prefix.size(), prefix) != 0) continue;
    names.push_back(s.size() > skip ? s.substr(skip) : std::string());
  }
}

namespace {
const TClassRegistration<TMobileSharedStore> kSharedStoreClass("TMobileSharedStore");
const bool kSharedStoreRegistered = (Registrar().RegisterImplementation(
                                         "IebSharedStorage", "TMobileSharedStore", "ANY",
                                         ckInterfacedObject),
                                     true);
}  // namespace

}  // namespace qv
