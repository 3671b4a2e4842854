// Database housekeeping: the backup settings of each database, the
// maintenance of the installation's database and the demographics
// connector's link to a practice system. Passwords are kept as stored and
// never logged.
#pragma once

#include <string>

#include "config/config_object.h"

namespace qv {

// Section "<name>/DBBACKUP"; read only.
class IDBBackupConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5B56538C-32F6-459D-B76B-49B2798F589D}"};
  virtual std::string GetSourceBackupFileName() = 0;
  virtual std::string GetTargetServerName() = 0;
  virtual std::string GetTargetDatabaseName() = 0;
  virtual std::string GetTargetBackupFileName() = 0;
  virtual std::string GetTargetRestoredDatabaseName() = 0;
};

// Timestamps keep the day only (yyyymmdd) and read back at midnight; a
// missing one reads -30000.0.
class IDBMaintenanceConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{11DAAD5D-CBED-457C-B881-D005D4484BED}"};
  virtual std::string GetDatabasePassword() = 0;
  virtual void SetDatabasePassword(const std::string& value) = 0;
  virtual std::string GetDatabaseUsername() = 0;
  virtual void SetDatabaseUsername(const std::string& value) = 0;
  virtual bool GetDisableDBAutoUpgrade() = 0;
  virtual void SetDisableDBAutoUpgrade(bool value) = 0;
  virtual std::string GetLastAlternateBackupFileName() = 0;
  virtual void SetLastAlternateBackupFileName(const std::string& value) = 0;
  virtual std::string GetLastAlternateBackupServer() = 0;
  virtual void SetLastAlternateBackupServer(const std::string& value) = 0;
  virtual std::string GetLastBackupFileName() = 0;
  virtual void SetLastBackupFileName(const std::string& value) = 0;
  virtual std::string GetLastBackupServer() = 0;
  virtual void SetLastBackupServer(const std::string& value) = 0;
  virtual std::string GetLastRestoredDBFilename() = 0;
  virtual void SetLastRestoredDBFilename(const std::string& value) = 0;
  virtual std::string GetLastRestoredServer() = 0;
  virtual void SetLastRestoredServer(const std::string& value) = 0;
  virtual int32_t GetMaxDaysBetweenBackupAndRestoreInline() = 0;
  virtual void SetMaxDaysBetweenBackupAndRestoreInline(int32_t value) = 0;
  virtual std::string GetMigrationBackupPath() = 0;
  virtual void SetMigrationBackupPath(const std::string& value) = 0;
  virtual std::string GetMigrationPath() = 0;
  virtual void SetMigrationPath(const std::string& value) = 0;
  virtual int32_t GetMigrationDeleteStrategy() = 0;
  virtual void SetMigrationDeleteStrategy(int32_t value) = 0;
  virtual bool GetMigrationIsClassicServer() = 0;
  virtual void SetMigrationIsClassicServer(bool value) = 0;
  virtual std::string GetMigrationServer() = 0;
  virtual void SetMigrationServer(const std::string& value) = 0;
  virtual bool GetOverrideRFMSettings() = 0;
  virtual void SetOverrideRFMSettings(bool value) = 0;
  virtual std::string GetSourceBackupPath() = 0;
  virtual void SetSourceBackupPath(const std::string& value) = 0;
  virtual int32_t GetSourceDeleteStrategy() = 0;
  virtual void SetSourceDeleteStrategy(int32_t value) = 0;
  virtual bool GetSourceIsClassicServer() = 0;
  virtual void SetSourceIsClassicServer(bool value) = 0;
  virtual std::string GetTargetBackupPath() = 0;
  virtual void SetTargetBackupPath(const std::string& value) = 0;
  virtual std::string GetTargetDatabasePath() = 0;
  virtual void SetTargetDatabasePath(const std::string& value) = 0;
  virtual int32_t GetTargetDeleteStrategy() = 0;
  virtual void SetTargetDeleteStrategy(int32_t value) = 0;
  virtual bool GetTargetIsClassicServer() = 0;
  virtual void SetTargetIsClassicServer(bool value) = 0;
  virtual std::string GetTargetServer() = 0;
  virtual void SetTargetServer(const std::string& value) = 0;
  virtual TDateTime GetLastAlternateBackupTimestamp() = 0;
  virtual void SetLastAlternateBackupTimestamp(TDateTime value) = 0;
  virtual TDateTime GetLastBackupTimestamp() = 0;
  virtual void SetLastBackupTimestamp(TDateTime value) = 0;
  virtual TDateTime GetLastInlineRestore() = 0;
  virtual void SetLastInlineRestore(TDateTime value) = 0;
  virtual TDateTime GetLastRestoreTimestamp() = 0;
  virtual void SetLastRestoreTimestamp(TDateTime value) = 0;
  // EMAIL/FROM, ADMIN and SMTPHOST, read only here.
  virtual std::string GetEmailFrom() = 0;
  virtual std::string GetEmailAdmin() = 0;
  virtual std::string GetEmailSMTPHost() = 0;
  // DATABASE/PATH split as "server:local path" (a colon before position 3
  // is a drive's): its server, file name and folder.
  virtual std::string GetSourceServer() = 0;
  virtual std::string GetSourceDatabaseFileName() = 0;
  virtual std::string GetSourceDatabaseDirectory() = 0;
};

class IDemographicsConnectorConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{BF37134B-2418-4B9D-8156-05AFB3310C22}"};
  virtual std::string GetExtProg() = 0;
  virtual void SetExtProg(const std::string& value) = 0;
  virtual std::string GetDBDir() = 0;
  virtual void SetDBDir(const std::string& value) = 0;
  virtual std::string GetHL7Server() = 0;
  virtual void SetHL7Server(const std::string& value) = 0;
  virtual std::string GetParadoxNetDir() = 0;
  virtual void SetParadoxNetDir(const std::string& value) = 0;
  virtual std::string GetSource() = 0;
  virtual void SetSource(const std::string& value) = 0;
  virtual bool GetSQLBlankPassword() = 0;
  virtual void SetSQLBlankPassword(bool value) = 0;
  virtual std::string GetSQLDatabaseName() = 0;
  virtual void SetSQLDatabaseName(const std::string& value) = 0;
  virtual std::string GetSQLPassword() = 0;
  virtual void SetSQLPassword(const std::string& value) = 0;
  virtual std::string GetSQLServer() = 0;
  virtual void SetSQLServer(const std::string& value) = 0;
  virtual std::string GetSQLUsername() = 0;
  virtual void SetSQLUsername(const std::string& value) = 0;
  virtual bool GetSQLUseNTSecurity() = 0;
  virtual void SetSQLUseNTSecurity(bool value) = 0;
};

class TDBBackupConfig : public TConfigObjectBase, public IDBBackupConfig {
 public:
  TDBBackupConfig(Ref<IFramework> framework, std::string databaseName);
  std::string GetSourceBackupFileName() override;
  std::string GetTargetServerName() override;
  std::string GetTargetDatabaseName() override;
  std::string GetTargetBackupFileName() override;
  std::string GetTargetRestoredDatabaseName() override;

 private:
  std::string Read(const std::string& key);
  std::string databaseName_;
};

class TDBMaintenanceConfig : public TConfigObjectBase, public IDBMaintenanceConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetDatabasePassword() override;
  void SetDatabasePassword(const std::string& value) override;
  std::string GetDatabaseUsername() override;
  void SetDatabaseUsername(const std::string& value) override;
  bool GetDisableDBAutoUpgrade() override;
  void SetDisableDBAutoUpgrade(bool value) override;
  std::string GetLastAlternateBackupFileName() override;
  void SetLastAlternateBackupFileName(const std::string& value) override;
  std::string GetLastAlternateBackupServer() override;
  void SetLastAlternateBackupServer(const std::string& value) override;
  std::string GetLastBackupFileName() override;
  void SetLastBackupFileName(const std::string& value) override;
  std::string GetLastBackupServer() override;
  void SetLastBackupServer(const std::string& value) override;
  std::string GetLastRestoredDBFilename() override;
  void SetLastRestoredDBFilename(const std::string& value) override;
  std::string GetLastRestoredServer() override;
  void SetLastRestoredServer(const std::string& value) override;
  int32_t GetMaxDaysBetweenBackupAndRestoreInline() override;
  void SetMaxDaysBetweenBackupAndRestoreInline(int32_t value) override;
  std::string GetMigrationBackupPath() override;
  void SetMigrationBackupPath(const std::string& value) override;
  std::string GetMigrationPath() override;
  void SetMigrationPath(const std::string& value) override;
  int32_t GetMigrationDeleteStrategy() override;
  void SetMigrationDeleteStrategy(int32_t value) override;
  bool GetMigrationIsClassicServer() override;
  void SetMigrationIsClassicServer(bool value) override;
  std::string GetMigrationServer() override;
  void SetMigrationServer(const std::string& value) override;
  bool GetOverrideRFMSettings() override;
  void SetOverrideRFMSettings(bool value) override;
  std::string GetSourceBackupPath() override;
  void SetSourceBackupPath(const std::string& value) override;
  int32_t GetSourceDeleteStrategy() override;
  void SetSourceDeleteStrategy(int32_t value) override;
  bool GetSourceIsClassicServer() override;
  void SetSourceIsClassicServer(bool value) override;
  std::string GetTargetBackupPath() override;
  void SetTargetBackupPath(const std::string& value) override;
  std::string GetTargetDatabasePath() override;
  void SetTargetDatabasePath(const std::string& value) override;
  int32_t GetTargetDeleteStrategy() override;
  void SetTargetDeleteStrategy(int32_t value) override;
  bool GetTargetIsClassicServer() override;
  void SetTargetIsClassicServer(bool value) override;
  std::string GetTargetServer() override;
  void SetTargetServer(const std::string& value) override;
  TDateTime GetLastAlternateBackupTimestamp() override;
  void SetLastAlternateBackupTimestamp(TDateTime value) override;
  TDateTime GetLastBackupTimestamp() override;
  void SetLastBackupTimestamp(TDateTime value) override;
  TDateTime GetLastInlineRestore() override;
  void SetLastInlineRestore(TDateTime value) override;
  TDateTime GetLastRestoreTimestamp() override;
  void SetLastRestoreTimestamp(TDateTime value) override;
  std::string GetEmailFrom() override;
  std::string GetEmailAdmin() override;
  std::string GetEmailSMTPHost() override;
  std::string GetSourceServer() override;
  std::string GetSourceDatabaseFileName() override;
  std::string GetSourceDatabaseDirectory() override;

 private:
  TDateTime ReadDate(const std::string& key);
  void WriteDate(const std::string& key, TDateTime value);
  // The server and the local part of DATABASE/PATH.
  void SplitPath(std::string& server, std::string& local);
};

class TDemographicsConnectorConfig : public TConfigObjectBase, public IDemographicsConnectorConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetExtProg() override;
  void SetExtProg(const std::string& value) override;
  std::string GetDBDir() override;
  void SetDBDir(const std::string& value) override;
  std::string GetHL7Server() override;
  void SetHL7Server(const std::string& value) override;
  std::string GetParadoxNetDir() override;
  void SetParadoxNetDir(const std::string& value) override;
  std::string GetSource() override;
  void SetSource(const std::string& value) override;
  bool GetSQLBlankPassword() override;
  void SetSQLBlankPassword(bool value) override;
  std::string GetSQLDatabaseName() override;
  void SetSQLDatabaseName(const std::string& value) override;
  std::string GetSQLPassword() override;
  void SetSQLPassword(const std::string& value) override;
  std::string GetSQLServer() override;
  void SetSQLServer(const std::string& value) override;
  std::string GetSQLUsername() override;
  void SetSQLUsername(const std::string& value) override;
  bool GetSQLUseNTSecurity() override;
  void SetSQLUseNTSecurity(bool value) override;
};

}  // namespace qv
