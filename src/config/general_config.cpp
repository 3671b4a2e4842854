#include "config/general_config.h"

#include "config/config_codecs.h"
#include "config/framework_config.h"
#include "config/identity_config.h"
#include "util/string_utils.h"

namespace qv {

int32_t TGeneralConfig::GetLogLevel() { return ReadInteger(skGlobal, "GENERAL", "LOGLEVEL", 2); }
void TGeneralConfig::SetLogLevel(int32_t value) { WriteInteger(skGlobal, "GENERAL", "LOGLEVEL", value); }
std::string TGeneralConfig::GetArchivePKISignedHL7Path() {
  return ReadString(skGlobal, "GENERAL", "ARCHIVE_PKI_SIGNED_HL7_PATH", "");
}
void TGeneralConfig::SetArchivePKISignedHL7Path(const std::string& value) {
  WriteString(skGlobal, "GENERAL", "ARCHIVE_PKI_SIGNED_HL7_PATH", value);
}
bool TGeneralConfig::GetDefaultSTFLookupsToMaster() {
  return ReadBool(skGlobal, "GENERAL", "DEFAULT_STF_LOOKUPS_TO_MASTER", false);
}
void TGeneralConfig::SetDefaultSTFLookupsToMaster(bool value) {
  WriteBool(skGlobal, "GENERAL", "DEFAULT_STF_LOOKUPS_TO_MASTER", value);
}
std::string TGeneralConfig::GetServiceDependency() {
  return ReadString(skGlobal, "GENERAL", "SERVICE_DEPENDENCY", "FirebirdServerDefaultInstance");
}
void TGeneralConfig::SetServiceDependency(const std::string& value) {
  WriteString(skGlobal, "GENERAL", "SERVICE_DEPENDENCY", value);
}
std::string TGeneralConfig::GetFileJPEG() { return ReadString(skGlobal, "GENERAL", "FILE_JPEG", "JPG"); }
void TGeneralConfig::SetFileJPEG(const std::string& value) {
  WriteString(skGlobal, "GENERAL", "FILE_JPEG", StripChars(value, ". "));
}
std::string TGeneralConfig::GetFileORM() { return ReadString(skGlobal, "GENERAL", "FILE_ORM", "HL7"); }
void TGeneralConfig::SetFileORM(const std::string& value) {
  WriteString(skGlobal, "GENERAL", "FILE_ORM", StripChars(value, ". "));
}
std::string TGeneralConfig::GetFileORU() { return ReadString(skGlobal, "GENERAL", "FILE_ORU", "ORU"); }
void TGeneralConfig::SetFileORU(const std::string& value) {
  WriteString(skGlobal, "GENERAL", "FILE_ORU", StripChars(value, ". "));
}
std::string TGeneralConfig::GetFileREF() { return ReadString(skGlobal, "GENERAL", "FILE_REF", "HL7"); }
void TGeneralConfig::SetFileREF(const std::string& value) {
  WriteString(skGlobal, "GENERAL", "FILE_REF", StripChars(value, ". "));
}
std::string TGeneralConfig::GetHTTPClientImplementation() {
  return ReadString(skGlobal, "GENERAL", "HTTP_CLIENT_IMPLEMENTATION", "INDY");
}
void TGeneralConfig::SetHTTPClientImplementation(const std::string& value) {
  WriteString(skGlobal, "GENERAL", "HTTP_CLIENT_IMPLEMENTATION", value);
}
int32_t TGeneralConfig::GetLogMaxParts() { return ReadInteger(skGlobal, "GENERAL", "LOGMAXPARTS", 3); }
void TGeneralConfig::SetLogMaxParts(int32_t value) { WriteInteger(skGlobal, "GENERAL", "LOGMAXPARTS", value); }
int32_t TGeneralConfig::GetLogMaxSize() { return ReadInteger(skGlobal, "GENERAL", "LOGMAXSIZE", 4000); }
void TGeneralConfig::SetLogMaxSize(int32_t value) { WriteInteger(skGlobal, "GENERAL", "LOGMAXSIZE", value); }
std::string TGeneralConfig::GetLogSetup() { return ReadString(skGlobal, "GENERAL", "LOGSETUP", ""); }
void TGeneralConfig::SetLogSetup(const std::string& value) { WriteString(skGlobal, "GENERAL", "LOGSETUP", value); }
std::string TGeneralConfig::GetMIMSImportCountry() { return ReadString(skGlobal, "MIMS", "MIMS_IMPORT_COUNTRY", "au"); }
void TGeneralConfig::SetMIMSImportCountry(const std::string& value) {
  WriteString(skGlobal, "MIMS", "MIMS_IMPORT_COUNTRY", value);
}
bool TGeneralConfig::GetPreserveSendingFacilityInPITHeader() {
  return ReadBool(skGlobal, "BRISOLD", "PRESERVE_SENDING_FACILITY_IN_PIT_HEADER", false);
}
void TGeneralConfig::SetPreserveSendingFacilityInPITHeader(bool value) {
  WriteBool(skGlobal, "BRISOLD", "PRESERVE_SENDING_FACILITY_IN_PIT_HEADER", value);
}
bool TGeneralConfig::GetPrintReportsWithShellWordProcessor() {
  return ReadBool(skGlobal, "GENERAL", "PRINT_REPORTS_WITH_SHELL_WORDPROCESSOR", false);
}
void TGeneralConfig::SetPrintReportsWithShellWordProcessor(bool value) {
  WriteBool(skGlobal, "GENERAL", "PRINT_REPORTS_WITH_SHELL_WORDPROCESSOR", value);
}
bool TGeneralConfig::GetSelectServerAtLogon() { return ReadBool(skGlobal, "GENERAL", "SELECT_SERVER_AT_LOGON", false); }
void TGeneralConfig::SetSelectServerAtLogon(bool value) {
  WriteBool(skGlobal, "GENERAL", "SELECT_SERVER_AT_LOGON", value);
}
std::string TGeneralConfig::GetServiceIdentifier() {
  return ReadString(skGlobal, "GENERAL", "ServiceIdentifier", "QvApplication");
}
void TGeneralConfig::SetServiceIdentifier(const std::string& value) {
  WriteString(skGlobal, "GENERAL", "ServiceIdentifier", value);
}
bool TGeneralConfig::GetShowProviderIDInXCNInORUSetup() {
  return ReadBool(skGlobal, "GENERAL", "SHOW_PROVIDER_ID_IN_XCN_IN_ORU_SETUP", false);
}
void TGeneralConfig::SetShowProviderIDInXCNInORUSetup(bool value) {
  WriteBool(skGlobal, "GENERAL", "SHOW_PROVIDER_ID_IN_XCN_IN_ORU_SETUP", value);
}
bool TGeneralConfig::GetSMTPListener() { return ReadBool(skGlobal, "GENERAL", "SMTP_LISTENER", false); }
void TGeneralConfig::SetSMTPListener(bool value) { WriteBool(skGlobal, "GENERAL", "SMTP_LISTENER", value); }
bool TGeneralConfig::GetUseShortURL() { return ReadBool(skGlobal, "GENERAL", "USE_SHORT_URL", false); }
void TGeneralConfig::SetUseShortURL(bool value) { WriteBool(skGlobal, "GENERAL", "USE_SHORT_URL", value); }
std::string TGeneralConfig::GetSQLLog() { return ReadString(skGlobal, "GENERAL", "SQL_LOG", ""); }
void TGeneralConfig::SetSQLLog(const std::string& value) { WriteString(skGlobal, "GENERAL", "SQL_LOG", value); }
bool TGeneralConfig::GetStripHL7SignaturesForPMSDisplay() {
  return ReadBool(skGlobal, "BRISOLD", "STRIP_HL7_SIGNATURES_FOR_PMS_DISPLAY", true);
}
void TGeneralConfig::SetStripHL7SignaturesForPMSDisplay(bool value) {
  WriteBool(skGlobal, "BRISOLD", "STRIP_HL7_SIGNATURES_FOR_PMS_DISPLAY", value);
}
bool TGeneralConfig::GetStripRTFDisplay() { return ReadBool(skGlobal, "BRISOLD", "STRIP_RTF_DISPLAY", true); }
void TGeneralConfig::SetStripRTFDisplay(bool value) { WriteBool(skGlobal, "BRISOLD", "STRIP_RTF_DISPLAY", value); }
bool TGeneralConfig::GetAllowUnsignedReferrals() {
  return ReadBool(skGlobal, "PELLAST", "ALLOW_UNSIGNED_REFERRALS", false);
}
void TGeneralConfig::SetAllowUnsignedReferrals(bool value) {
  WriteBool(skGlobal, "PELLAST", "ALLOW_UNSIGNED_REFERRALS", value);
}
bool TGeneralConfig::GetForceSigningService() { return ReadBool(skGlobal, "PELLAST", "FORCE_SIGNING_SERVICE", false); }
void TGeneralConfig::SetForceSigningService(bool value) {
  WriteBool(skGlobal, "PELLAST", "FORCE_SIGNING_SERVICE", value);
}
bool TGeneralConfig::GetBadRTF() { return ReadBool(skGlobal, "BRISOLD", "BADRTF", false); }
void TGeneralConfig::SetBadRTF(bool value) { WriteBool(skGlobal, "BRISOLD", "BADRTF", value); }
bool TGeneralConfig::GetFirebirdDependencyService() {
  return ReadBool(skGlobal, "GENERAL", "FirebirdDependencyService", false);
}
void TGeneralConfig::SetFirebirdDependencyService(bool value) {
  WriteBool(skGlobal, "GENERAL", "FirebirdDependencyService", value);
}
bool TGeneralConfig::GetUseHL7HeaderSegments() {
  return ReadBool(skGlobal, "BRISOLD", "USE_HL7_HEADER_SEGMENTS", true);
}
void TGeneralConfig::SetUseHL7HeaderSegments(bool value) {
  WriteBool(skGlobal, "BRISOLD", "USE_HL7_HEADER_SEGMENTS", value);
}

Ref<IHL7XCN> TGeneralConfig::GetLastLoggedOnUserXCN() {
  return cfg::XCNFromText(ReadString(skGlobal, "GENERAL", "LAST_LOGGED_ON_USER_XCN", ""));
}

void TGeneralConfig::SetLastLoggedOnUserXCN(const Ref<IHL7XCN>& value) {
  WriteString(skGlobal, "GENERAL", "LAST_LOGGED_ON_USER_XCN", value ? cfg::XCNToText(value) : std::string());
}

Ref<IHL7HD> TGeneralConfig::GetPIDEntityIdentifierHD() {
  auto guard = ReadGuard();
  if (Ref<IHL7HD> hd = cfg::HDFromText(Storage(skGlobal)->ReadString("PELLAST", "PID_EntityIdentifierHD", "")))
    return hd;
  return GetFrameworkConfig()->GetHL7Identity()->GetAssigningFacility();
}

void TGeneralConfig::SetPIDEntityIdentifierHD(const Ref<IHL7HD>& value) {
  WriteString(skGlobal, "PELLAST", "PID_EntityIdentifierHD", cfg::HDToText(value));
}

bool TGeneralConfig::GetUseRTFDisplay() {
  auto guard = ReadGuard();
  if (GetStripRTFDisplay()) return false;
  return Storage(skGlobal)->ReadBool("BRISOLD", "USE_RTF_DISPLAY", true);
}

void TGeneralConfig::SetUseRTFDisplay(bool value) { WriteBool(skGlobal, "BRISOLD", "USE_RTF_DISPLAY", value); }

}  // namespace qv
