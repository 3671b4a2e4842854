#include "config/database_config.h"

#include "hl7/hl7_datetime.h"

namespace qv {

TDBBackupConfig::TDBBackupConfig(Ref<IFramework> framework, std::string databaseName)
    : TConfigObjectBase(std::move(framework)), databaseName_(std::move(databaseName)) {}

std::string TDBBackupConfig::Read(const std::string& key) {
  const std::string section = databaseName_ + "/DBBACKUP";
  return ReadString(skGlobal, section, key, "");
}

std::string TDBBackupConfig::GetSourceBackupFileName() { return Read("SourceBackupFileName"); }
std::string TDBBackupConfig::GetTargetServerName() { return Read("TargetServerName"); }
std::string TDBBackupConfig::GetTargetDatabaseName() { return Read("TargetDatabaseName"); }
std::string TDBBackupConfig::GetTargetBackupFileName() { return Read("TargetBackupFileName"); }
std::string TDBBackupConfig::GetTargetRestoredDatabaseName() { return Read("TargetRestoredDatabaseName"); }

std::string TDBMaintenanceConfig::GetDatabasePassword() { return ReadString(skGlobal, "DATABASE", "PASSWORD", ""); }
void TDBMaintenanceConfig::SetDatabasePassword(const std::string& value) {
  WriteString(skGlobal, "DATABASE", "PASSWORD", value);
}
std::string TDBMaintenanceConfig::GetDatabaseUsername() { return ReadString(skGlobal, "DATABASE", "USERNAME", ""); }
void TDBMaintenanceConfig::SetDatabaseUsername(const std::string& value) {
  WriteString(skGlobal, "DATABASE", "USERNAME", value);
}
bool TDBMaintenanceConfig::GetDisableDBAutoUpgrade() {
  return ReadBool(skGlobal, "DATABASE", "DISABLE_DB_AUTOUPGRADE", true);
}
void TDBMaintenanceConfig::SetDisableDBAutoUpgrade(bool value) {
  WriteBool(skGlobal, "DATABASE", "DISABLE_DB_AUTOUPGRADE", value);
}
std::string TDBMaintenanceConfig::GetLastAlternateBackupFileName() {
  return ReadString(skGlobal, "DBMaintenance", "LastAlternateBackupFileName", "");
}
void TDBMaintenanceConfig::SetLastAlternateBackupFileName(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "LastAlternateBackupFileName", value);
}
std::string TDBMaintenanceConfig::GetLastAlternateBackupServer() {
  return ReadString(skGlobal, "DBMaintenance", "LastAlternateBackupServer", "");
}
void TDBMaintenanceConfig::SetLastAlternateBackupServer(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "LastAlternateBackupServer", value);
}
std::string TDBMaintenanceConfig::GetLastBackupFileName() {
  return ReadString(skGlobal, "DBMaintenance", "LastBackupFileName", "");
}
void TDBMaintenanceConfig::SetLastBackupFileName(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "LastBackupFileName", value);
}
std::string TDBMaintenanceConfig::GetLastBackupServer() {
  return ReadString(skGlobal, "DBMaintenance", "LastBackupServer", "");
}
void TDBMaintenanceConfig::SetLastBackupServer(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "LastBackupServer", value);
}
std::string TDBMaintenanceConfig::GetLastRestoredDBFilename() {
  return ReadString(skGlobal, "DBMaintenance", "LastRestoredDBFilename", "");
}
void TDBMaintenanceConfig::SetLastRestoredDBFilename(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "LastRestoredDBFilename", value);
}
std::string TDBMaintenanceConfig::GetLastRestoredServer() {
  return ReadString(skGlobal, "DBMaintenance", "LastRestoredServer", "");
}
void TDBMaintenanceConfig::SetLastRestoredServer(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "LastRestoredServer", value);
}
int32_t TDBMaintenanceConfig::GetMaxDaysBetweenBackupAndRestoreInline() {
  return ReadInteger(skGlobal, "DBMaintenance", "MaxDaysBetweenBackupAndRestoreInline", 30);
}
void TDBMaintenanceConfig::SetMaxDaysBetweenBackupAndRestoreInline(int32_t value) {
  WriteInteger(skGlobal, "DBMaintenance", "MaxDaysBetweenBackupAndRestoreInline", value);
}
std::string TDBMaintenanceConfig::GetMigrationBackupPath() {
  return ReadString(skGlobal, "DBMaintenance", "MigrationBackupPath", "");
}
void TDBMaintenanceConfig::SetMigrationBackupPath(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "MigrationBackupPath", value);
}
std::string TDBMaintenanceConfig::GetMigrationPath() {
  return ReadString(skGlobal, "DBMaintenance", "MigrationPath", "");
}
void TDBMaintenanceConfig::SetMigrationPath(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "MigrationPath", value);
}
int32_t TDBMaintenanceConfig::GetMigrationDeleteStrategy() {
  return ReadInteger(skGlobal, "DBMaintenance", "MigrationDeleteStrategy", 2);
}
void TDBMaintenanceConfig::SetMigrationDeleteStrategy(int32_t value) {
  WriteInteger(skGlobal, "DBMaintenance", "MigrationDeleteStrategy", value);
}
bool TDBMaintenanceConfig::GetMigrationIsClassicServer() {
  return ReadBool(skGlobal, "DBMaintenance", "MigrationIsClassicServer", true);
}
void TDBMaintenanceConfig::SetMigrationIsClassicServer(bool value) {
  WriteBool(skGlobal, "DBMaintenance", "MigrationIsClassicServer", value);
}
std::string TDBMaintenanceConfig::GetMigrationServer() {
  return ReadString(skGlobal, "DBMaintenance", "MigrationServer", "");
}
void TDBMaintenanceConfig::SetMigrationServer(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "MigrationServer", value);
}
bool TDBMaintenanceConfig::GetOverrideRFMSettings() {
  return ReadBool(skGlobal, "DBMaintenance", "OVERRIDE_RFM_SETTINGS", false);
}
void TDBMaintenanceConfig::SetOverrideRFMSettings(bool value) {
  WriteBool(skGlobal, "DBMaintenance", "OVERRIDE_RFM_SETTINGS", value);
}
std::string TDBMaintenanceConfig::GetSourceBackupPath() {
  return ReadString(skGlobal, "DBMaintenance", "SourceBackupPath", "");
}
void TDBMaintenanceConfig::SetSourceBackupPath(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "SourceBackupPath", value);
}
int32_t TDBMaintenanceConfig::GetSourceDeleteStrategy() {
  return ReadInteger(skGlobal, "DBMaintenance", "SourceDeleteStrategy", 2);
}
void TDBMaintenanceConfig::SetSourceDeleteStrategy(int32_t value) {
  WriteInteger(skGlobal, "DBMaintenance", "SourceDeleteStrategy", value);
}
bool TDBMaintenanceConfig::GetSourceIsClassicServer() {
  return ReadBool(skGlobal, "DBMaintenance", "SourceIsClassicServer", true);
}
void TDBMaintenanceConfig::SetSourceIsClassicServer(bool value) {
  WriteBool(skGlobal, "DBMaintenance", "SourceIsClassicServer", value);
}
std::string TDBMaintenanceConfig::GetTargetBackupPath() {
  return ReadString(skGlobal, "DBMaintenance", "TargetBackupPath", "");
}
void TDBMaintenanceConfig::SetTargetBackupPath(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "TargetBackupPath", value);
}
std::string TDBMaintenanceConfig::GetTargetDatabasePath() {
  return ReadString(skGlobal, "DBMaintenance", "TargetDatabasePath", "");
}
void TDBMaintenanceConfig::SetTargetDatabasePath(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "TargetDatabasePath", value);
}
int32_t TDBMaintenanceConfig::GetTargetDeleteStrategy() {
  return ReadInteger(skGlobal, "DBMaintenance", "TargetDeleteStrategy", 2);
}
void TDBMaintenanceConfig::SetTargetDeleteStrategy(int32_t value) {
  WriteInteger(skGlobal, "DBMaintenance", "TargetDeleteStrategy", value);
}
bool TDBMaintenanceConfig::GetTargetIsClassicServer() {
  return ReadBool(skGlobal, "DBMaintenance", "TargetIsClassicServer", true);
}
void TDBMaintenanceConfig::SetTargetIsClassicServer(bool value) {
  WriteBool(skGlobal, "DBMaintenance", "TargetIsClassicServer", value);
}
std::string TDBMaintenanceConfig::GetTargetServer() {
  return ReadString(skGlobal, "DBMaintenance", "TargetServer", "");
}
void TDBMaintenanceConfig::SetTargetServer(const std::string& value) {
  WriteString(skGlobal, "DBMaintenance", "TargetServer", value);
}

TDateTime TDBMaintenanceConfig::ReadDate(const std::string& key) {
  return HL7DateToDateTime(ReadString(skGlobal, "DBMaintenance", key, ""));
}

void TDBMaintenanceConfig::WriteDate(const std::string& key, TDateTime value) {
  const std::string text = DateToHL7DT(value);
  WriteString(skGlobal, "DBMaintenance", key, text);
}

TDateTime TDBMaintenanceConfig::GetLastAlternateBackupTimestamp() { return ReadDate("LastAlternateBackupTimestamp"); }
void TDBMaintenanceConfig::SetLastAlternateBackupTimestamp(TDateTime value) {
  WriteDate("LastAlternateBackupTimestamp", value);
}
TDateTime TDBMaintenanceConfig::GetLastBackupTimestamp() { return ReadDate("LastBackupTimestamp"); }
void TDBMaintenanceConfig::SetLastBackupTimestamp(TDateTime value) { WriteDate("LastBackupTimestamp", value); }
TDateTime TDBMaintenanceConfig::GetLastInlineRestore() { return ReadDate("LastInlineRestore"); }
void TDBMaintenanceConfig::SetLastInlineRestore(TDateTime value) { WriteDate("LastInlineRestore", value); }
TDateTime TDBMaintenanceConfig::GetLastRestoreTimestamp() { return ReadDate("LastRestoreTimestamp"); }
void TDBMaintenanceConfig::SetLastRestoreTimestamp(TDateTime value) { WriteDate("LastRestoreTimestamp", value); }

std::string TDBMaintenanceConfig::GetEmailFrom() { return ReadString(skGlobal, "EMAIL", "FROM", ""); }
std::string TDBMaintenanceConfig::GetEmailAdmin() { return ReadString(skGlobal, "EMAIL", "ADMIN", ""); }
std::string TDBMaintenanceConfig::GetEmailSMTPHost() { return ReadString(skGlobal, "EMAIL", "SMTPHOST", ""); }

void TDBMaintenanceConfig::SplitPath(std::string& server, std::string& local) {
  const std::string path = ReadString(skGlobal, "DATABASE", "PATH", "");
  const size_t colon = path.find(':');
  // A colon at position 1 or 2 (1-based) is a drive letter's.
  if (colon == std::string::npos || colon + 1 < 3) {
    server.clear();
    local = path;
  } else {
    server = path.substr(0, colon);
    local = path.substr(colon + 1);
  }
}

std::string TDBMaintenanceConfig::GetSourceServer() {
  std::string server, local;
  SplitPath(server, local);
  return server;
}

std::string TDBMaintenanceConfig::GetSourceDatabaseFileName() {
  std::string server, local;
  SplitPath(server, local);
  const size_t sep = local.find_last_of("\\/");
  return sep == std::string::npos ? local : local.substr(sep + 1);
}

std::string TDBMaintenanceConfig::GetSourceDatabaseDirectory() {
  std::string server, local;
  SplitPath(server, local);
  const size_t sep = local.find_last_of("\\/");
  if (sep == std::string::npos) return {};
  // A drive root keeps its separator ("C:\").
  if (sep == 0 || (sep == 2 && local[1] == ':')) return local.substr(0, sep + 1);
  return local.substr(0, sep);
}

std::string TDemographicsConnectorConfig::GetExtProg() {
  return ReadString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "EXTPROG", "");
}
void TDemographicsConnectorConfig::SetExtProg(const std::string& value) {
  WriteString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "EXTPROG", value);
}
std::string TDemographicsConnectorConfig::GetDBDir() {
  return ReadString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "DBDIR", "");
}
void TDemographicsConnectorConfig::SetDBDir(const std::string& value) {
  WriteString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "DBDIR", value);
}
std::string TDemographicsConnectorConfig::GetHL7Server() {
  return ReadString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "HL7SERVER", "");
}
void TDemographicsConnectorConfig::SetHL7Server(const std::string& value) {
  WriteString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "HL7SERVER", value);
}
std::string TDemographicsConnectorConfig::GetParadoxNetDir() {
  return ReadString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "PARADOX_NET_DIR", "");
}
void TDemographicsConnectorConfig::SetParadoxNetDir(const std::string& value) {
  WriteString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "PARADOX_NET_DIR", value);
}
std::string TDemographicsConnectorConfig::GetSource() {
  return ReadString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SOURCE", "NONE");
}
void TDemographicsConnectorConfig::SetSource(const std::string& value) {
  WriteString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SOURCE", value);
}
bool TDemographicsConnectorConfig::GetSQLBlankPassword() {
  return ReadBool(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_BLANKPASSWORD", false);
}
void TDemographicsConnectorConfig::SetSQLBlankPassword(bool value) {
  WriteBool(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_BLANKPASSWORD", value);
}
std::string TDemographicsConnectorConfig::GetSQLDatabaseName() {
  return ReadString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_DATABASENAME", "");
}
void TDemographicsConnectorConfig::SetSQLDatabaseName(const std::string& value) {
  WriteString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_DATABASENAME", value);
}
std::string TDemographicsConnectorConfig::GetSQLPassword() {
  return ReadString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_PASSWORD", "");
}
void TDemographicsConnectorConfig::SetSQLPassword(const std::string& value) {
  WriteString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_PASSWORD", value);
}
std::string TDemographicsConnectorConfig::GetSQLServer() {
  return ReadString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_SERVER", "");
}
void TDemographicsConnectorConfig::SetSQLServer(const std::string& value) {
  WriteString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_SERVER", value);
}
std::string TDemographicsConnectorConfig::GetSQLUsername() {
  return ReadString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_USERNAME", "");
}
void TDemographicsConnectorConfig::SetSQLUsername(const std::string& value) {
  WriteString(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_USERNAME", value);
}
bool TDemographicsConnectorConfig::GetSQLUseNTSecurity() {
  return ReadBool(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_USE_NT_SECURITY", true);
}
void TDemographicsConnectorConfig::SetSQLUseNTSecurity(bool value) {
  WriteBool(skGlobal, "DEMOGRAPHICS_CONNECTOR", "SQL_USE_NT_SECURITY", value);
}

}  // namespace qv
