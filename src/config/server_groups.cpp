#include "config/server_groups.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "util/string_utils.h"

namespace qv {
namespace {

const char* const kServers = "ORU";
const char* const kBackup = "ORUBACKUP";
const char* const kStaff = "STF";
const char* const kMaster = "MASTER";

std::mutex& HooksLock() {
  static std::mutex lock;
  return lock;
}

TConnectionHooks& Hooks() {
  static TConnectionHooks* hooks = new TConnectionHooks;
  return *hooks;
}

TConnectionHooks CurrentHooks() {
  std::lock_guard<std::mutex> g(HooksLock());
  return Hooks();
}

}  // namespace

THL7GroupSettings::THL7GroupSettings(std::string groupName, Ref<IFramework> framework, bool createIfMissing)
    : name_(std::move(groupName)), framework_(framework ? std::move(framework) : GetFramework()) {
  const std::string section = SectionName(name_);
  Ref<IebSharedStorage> shared = framework_->GetSharedStorage();
  Ref<ISync> sync = framework_->GetSync();
  {
    TebWriteLock<ISync> lock(*sync);
    if (!shared->SectionExists(section)) {
      if (!createIfMissing) throw std::runtime_error("Server group " + name_ + " does not exist");
      shared->WriteInteger(section, "ACTIVE", 1);
      shared->UpdateFile();
    }
    // Hand-edited lists also use ":" or ";"; Save writes them back with ",".
    std::string list = shared->ReadString(section, kServers, "");
    std::replace_if(list.begin(), list.end(), [](char c) { return c == ':' || c == ';'; }, ',');
    std::vector<std::string> names;
    SplitToList(list, ',', &names);
    for (const std::string& n : names)
      if (!Trim(n).empty()) servers_.push_back(Trim(n));
    backup_ = shared->ReadString(section, kBackup, "");
    staff_ = shared->ReadString(section, kStaff, "");
    master_ = shared->ReadString(section, kMaster, "");
  }
}

void THL7GroupSettings::Save() {
  const std::string section = SectionName(name_);
  Ref<IebSharedStorage> shared = framework_->GetSharedStorage();
  Ref<ISync> sync = framework_->GetSync();
  TebWriteLock<ISync> lock(*sync);
  std::string joined;
  for (const std::string& s : servers_) joined += (joined.empty() ? "" : ",") + s;
  shared->WriteString(section, kServers, joined);
  shared->WriteString(section, kBackup, backup_);
  shared->WriteString(section, kStaff, staff_);
  shared->WriteString(section, kMaster, master_);
  shared->UpdateFile();
}

void ListServerNames(std::vector<std::string>& names, const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  names.clear();
  Ref<ISync> sync = fw->GetSync();
  TebReadLock<ISync> lock(*sync);
  fw->GetSharedStorage()->ListSubSections("SERVERS", names);
}

void SetConnectionHooks(TConnectionHooks hooks) {
  std::lock_guard<std::mutex> g(HooksLock());
  Hooks() = std::move(hooks);
}

void CloseSocketPool() {
  if (auto close = CurrentHooks().closeSocketPool) close();
}

void ResetConnectionManager(bool closeConnections) {
  if (closeConnections) CloseSocketPool();
  if (auto forget = CurrentHooks().forgetServers) forget();
}

void CloseServerConnections() {
  CloseSocketPool();
  if (auto forget = CurrentHooks().forgetOnlineStates) forget();
}

}  // namespace qv
