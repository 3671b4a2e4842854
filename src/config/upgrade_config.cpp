#include "config/upgrade_config.h"

#include <cmath>
#include <stdexcept>

#include "platform/sys_exceptions.h"

namespace qv {

namespace {

const char* const kUpgradeSection = "UPGRADE_CONFIG";
const char* const kMonitorsSection = "HEARTBEAT-MONITORS";

}  // namespace

TDateTime IncMonth(TDateTime value, int32_t months) {
  const double days = std::floor(value);
  const double time = value - days;
  int year = 0, month = 0, day = 0;
  // Day 0 of the scale is 1899-12-30, 25569 days before 1970-01-01.
  CivilFromDays(static_cast<int64_t>(days) - 25569, year, month, day);
  int64_t index = static_cast<int64_t>(year) * 12 + (month - 1) + months;
  const int newYear = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
  const int newMonth = static_cast<int>(index - static_cast<int64_t>(newYear) * 12) + 1;
  static const int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int last = kLength[newMonth - 1];
  if (newMonth == 2 && IsLeapYear(newYear)) last = 29;
  if (day > last) day = last;
  return static_cast<double>(DaysFromCivil(newYear, newMonth, day) + 25569) + time;
}

// ---- Upgrade switches ----

int32_t TUpgradeConfig::GetFrequency() { return ReadInteger(skGlobal, kUpgradeSection, "FREQUENCY", 6); }
bool TUpgradeConfig::GetEnabled() { return ReadBool(skGlobal, kUpgradeSection, "ENABLED", true); }
bool TUpgradeConfig::GetPromptUser() { return ReadBool(skGlobal, kUpgradeSection, "PROMPT_USER", true); }
std::string TUpgradeConfig::GetServerName() { return ReadString(skGlobal, kUpgradeSection, "SERVER_NAME", ""); }
void TUpgradeConfig::SetFrequency(int32_t value) { WriteInteger(skGlobal, kUpgradeSection, "FREQUENCY", value); }
void TUpgradeConfig::SetEnabled(bool value) { WriteBool(skGlobal, kUpgradeSection, "ENABLED", value); }
void TUpgradeConfig::SetPromptUser(bool value) { WriteBool(skGlobal, kUpgradeSection, "PROMPT_USER", value); }
void TUpgradeConfig::SetServerName(const std::string& value) {
  WriteString(skGlobal, kUpgradeSection, "SERVER_NAME", value);
}

// ---- Heartbeat ----

THeartBeat::THeartBeat(Ref<IFramework> framework) : TConfigObjectBase(std::move(framework)) {}

THeartBeat::THeartBeat(Ref<IFramework> framework, const std::string& name)
    : TConfigObjectBase(std::move(framework)), name_(name) {
  SetKeyName(name_);
}

std::string THeartBeat::GetSectionName() { return name_.empty() ? "HEARTBEAT" : "HEARTBEAT-" + name_; }

bool THeartBeat::GetActive() { return ReadBool(skGlobal, GetSectionName(), "ACTIVE", true); }
std::string THeartBeat::GetFileExtension() { return ReadString(skGlobal, GetSectionName(), "FILE_EXTENSION", ".HL7"); }
int32_t THeartBeat::GetHeartbeatInterval() { return ReadInteger(skGlobal, GetSectionName(), "HEARTBEAT_INTERVAL", 30); }
int32_t THeartBeat::GetHeartbeatIntervalTwo() {
  return ReadInteger(skGlobal, GetSectionName(), "HEARTBEAT_INTERVAL_TWO", 1);
}
std::string THeartBeat::GetKeyName() { return ReadString(skGlobal, GetSectionName(), "KEY_NAME", ""); }
TDateTime THeartBeat::GetLastConnection() { return ReadDateTime(skGlobal, GetSectionName(), "LAST_CONNECTION", 0); }
TDateTime THeartBeat::GetLastEmailTime() { return ReadDateTime(skGlobal, GetSectionName(), "LAST_EMAIL_TIME", 0); }
int32_t THeartBeat::GetMode() { return ReadInteger(skGlobal, GetSectionName(), "MODE", 0); }
std::string THeartBeat::GetServer() { return ReadString(skGlobal, GetSectionName(), "SERVER", ""); }
std::string THeartBeat::GetUploadDirectory() { return ReadString(skGlobal, GetSectionName(), "UPLOAD_DIRECTORY", ""); }
bool THeartBeat::GetUsePIT() { return ReadBool(skGlobal, GetSectionName(), "USE_PIT", false); }

void THeartBeat::GetContactList(std::vector<std::string>* list) {
  Assert(list != nullptr, "THeartBeat.GetContactList without a list");
  *list = ReadList(skGlobal, GetSectionName(), "CONTACT_LIST");
}

void THeartBeat::SetContactList(const std::vector<std::string>* list) {
  WriteList(skGlobal, GetSectionName(), "CONTACT_LIST", list ? *list : std::vector<std::string>{});
}

void THeartBeat::EraseSettings() {
  auto guard = WriteGuard();
  Storage(skGlobal)->EraseSection(GetSectionName());
}

void THeartBeat::SetActive(bool value) { WriteBool(skGlobal, GetSectionName(), "ACTIVE", value); }
void THeartBeat::SetFileExtension(const std::string& value) {
  WriteString(skGlobal, GetSectionName(), "FILE_EXTENSION", value);
}
void THeartBeat::SetHeartbeatInterval(int32_t value) {
  WriteInteger(skGlobal, GetSectionName(), "HEARTBEAT_INTERVAL", value);
}
void THeartBeat::SetHeartbeatIntervalTwo(int32_t value) {
  WriteInteger(skGlobal, GetSectionName(), "HEARTBEAT_INTERVAL_TWO", value);
}
void THeartBeat::SetKeyName(const std::string& value) { WriteString(skGlobal, GetSectionName(), "KEY_NAME", value); }

void THeartBeat::SetLastConnection(TDateTime value) {
  auto guard = WriteGuard();
  Ref<IebStorage> storage = Storage(skGlobal);
  storage->WriteDateTime(GetSectionName(), "LAST_CONNECTION", value);
  storage->WriteDateTime(GetSectionName(), "LAST_EMAIL_TIME", IncMonth(value, -1));
}

void THeartBeat::SetLastEmailTime(TDateTime value) {
  WriteDateTime(skGlobal, GetSectionName(), "LAST_EMAIL_TIME", value);
}
void THeartBeat::SetMode(int32_t value) { WriteInteger(skGlobal, GetSectionName(), "MODE", value); }
void THeartBeat::SetServer(const std::string& value) { WriteString(skGlobal, GetSectionName(), "SERVER", value); }
void THeartBeat::SetUploadDirectory(const std::string& value) {
  WriteString(skGlobal, GetSectionName(), "UPLOAD_DIRECTORY", value);
}
void THeartBeat::SetUsePIT(bool value) { WriteBool(skGlobal, GetSectionName(), "USE_PIT", value); }

// ---- Monitor list ----

int32_t THeartbeatMonitors::GetCount() {
  std::vector<std::string> names;
  GetMonitorNames(&names);
  return static_cast<int32_t>(names.size());
}

Ref<IHeartbeat> THeartbeatMonitors::AddMonitor(const std::string& name) {
  auto guard = WriteGuard();
  Storage(skGlobal)->WriteString(kMonitorsSection, name, "");
  return MakeRef<THeartBeat>(Framework(), name);
}

Ref<IHeartbeat> THeartbeatMonitors::GetMonitor(const std::string& name) {
  return MakeRef<THeartBeat>(Framework(), name);
}

Ref<IHeartbeat> THeartbeatMonitors::GetMonitorByIndex(int32_t index) {
  auto guard = ReadGuard();
  std::vector<std::string> names;
  Storage(skGlobal)->ReadSection(kMonitorsSection, names);
  if (index < 0 || static_cast<size_t>(index) >= names.size())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return MakeRef<THeartBeat>(Framework(), names[static_cast<size_t>(index)]);
}

void THeartbeatMonitors::GetMonitorNames(std::vector<std::string>* list) {
  Assert(list != nullptr, "THeartbeatMonitors.GetMonitorNames without a list");
  auto guard = ReadGuard();
  list->clear();
  Storage(skGlobal)->ReadSection(kMonitorsSection, *list);
}

void THeartbeatMonitors::RemoveMonitor(const std::string& name) {
  auto guard = WriteGuard();
  Storage(skGlobal)->DeleteKey(kMonitorsSection, name);
}

}  // namespace qv
