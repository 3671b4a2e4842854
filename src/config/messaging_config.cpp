/*
 * Reads and writes the installation-wide messaging settings: server parameters, message options,
 * delivery, e-mail, named servers, network console and LLP listeners. Simple getters and setters
 * name a section and a key in the global storage, and a pair works only while both name the same
 * ones. Lists of people and organisations pass through the cfg codecs, which turn them into one
 * text value and back. Methods that combine several storage steps hold one read or write guard
 * across them and work on the storage directly.
 */
#include "config/messaging_config.h"

#include <charconv>
#include <cmath>

#include "config/config_codecs.h"
#include "framework/hl7_registrar_link.h"
#include "framework/local_now.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// The backslash is part of the prefix. It keeps the section "LLPLISTENER-SETUP", which holds the
// on/off switch, from being listed, saved or deleted as if it were a listener.
const char* const kListenerPrefix = "LLPLISTENER\\";

// Plain ASCII ranges instead of isalnum, so the answer does not vary with the locale and the bytes
// of accented letters are refused. A dot passes only when local is true.
bool IsAddressChar(char c, bool local) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         (local && c == '.');
}

// Lenient Boolean text: true/false in any case, or a number (any but 0 is
// true, "1.5" as well as "1").
bool LenientBool(const std::string& text) {
  // Only the two words are settled here; other text, "yes" included, goes on to the number test.
  if (SameText(text, "true")) return true;
  if (SameText(text, "false")) return false;
  return IsNonZeroNumber(text);
}

// With position 0, rfind can match only at the start, so this is a starts-with test. It respects
// case: "llplistener\a" does not pass.
bool HasListenerPrefix(const std::string& name) { return name.rfind(kListenerPrefix, 0) == 0; }

}  // namespace

// Builds a sender address from the registrar's application name and home facility, dropping
// characters an address cannot hold, then falls back to the noreply address when the pattern
// refuses the result. An application name of "Lab Server 2" becomes "LabServer2" before the @
// sign.
std::string DefaultEmailFromAddress() {
  auto reduce = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (IsAddressChar(c, true)) out += c;
    return out;
  };
  std::string name, facility;
  // Trouble with the registrar must not leave mail without a sender, so a standard exception is
  // swallowed and whatever was not yet filled stays empty. If only the facility call throws, the
  // name keeps its value and the pattern test below decides.
  try {
    Ref<IHL7RegistrarLink> registrar = GetHL7RegistrarLink();
    name = reduce(registrar->GetApplicationName());
    facility = reduce(registrar->GetHomeFacilityNamespaceID());
  } catch (const std::exception&) {
  }
  std::string address = name + "@" + facility + "." + kApplicationMailDomain;
  if (!MatchesEmailPattern(address)) address = std::string("noreply@") + kApplicationMailDomain;
  return address;
}

// Server parameters.

bool TServerParameters::GetAddPITDisplayAlways() {
  // The default is given in the getter, as with the other settings below. Changing it changes the
  // behaviour of an installation that has no stored value.
  return ReadBool(skGlobal, "SERVER", "ADD_PIT_DISPLAY_ALWAYS", false);
}
void TServerParameters::SetAddPITDisplayAlways(bool value) {
  WriteBool(skGlobal, "SERVER", "ADD_PIT_DISPLAY_ALWAYS", value);
}
bool TServerParameters::GetAutoCompleteXCN() { return ReadBool(skGlobal, "SERVER", "AUTO_COMPLETE_XCN", false); }
void TServerParameters::SetAutoCompleteXCN(bool value) { WriteBool(skGlobal, "SERVER", "AUTO_COMPLETE_XCN", value); }
std::string TServerParameters::GetTarnwickAck() { return ReadString(skGlobal, "SERVER", "TARNWICK_ACK", ""); }
void TServerParameters::SetTarnwickAck(const std::string& value) {
  WriteString(skGlobal, "SERVER", "TARNWICK_ACK", value);
}
bool TServerParameters::GetExportAcks() { return ReadBool(skGlobal, "SERVER", "EXPORT_ACKS", false); }
void TServerParameters::SetExportAcks(bool value) { WriteBool(skGlobal, "SERVER", "EXPORT_ACKS", value); }
std::string TServerParameters::GetTarnwickExtAckFolder() {
  return ReadString(skGlobal, "SERVER", "TARNWICK_EXT_ACK_FOLDER", "");
}
void TServerParameters::SetTarnwickExtAckFolder(const std::string& value) {
  WriteString(skGlobal, "SERVER", "TARNWICK_EXT_ACK_FOLDER", value);
}
std::string TServerParameters::GetTarnwickModifier() { return ReadString(skGlobal, "SERVER", "TARNWICK_MODIFIER", ""); }
void TServerParameters::SetTarnwickModifier(const std::string& value) {
  WriteString(skGlobal, "SERVER", "TARNWICK_MODIFIER", value);
}
// This flag is kept in "MD OPTIONS", not in "SERVER" with its neighbours. Moving it would leave
// values already stored unread.
bool TServerParameters::GetCheckRSD() { return ReadBool(skGlobal, "MD OPTIONS", "RSD", false); }
void TServerParameters::SetCheckRSD(bool value) { WriteBool(skGlobal, "MD OPTIONS", "RSD", value); }
bool TServerParameters::GetConvertToPIT() { return ReadBool(skGlobal, "SERVER", "CONVERT_TO_PIT", false); }
void TServerParameters::SetConvertToPIT(bool value) { WriteBool(skGlobal, "SERVER", "CONVERT_TO_PIT", value); }
// The HTML, PDF and RTF detach switches default to true, so an installation that stores nothing
// has all three on.
bool TServerParameters::GetDetachHTMLDisplay() { return ReadBool(skGlobal, "SERVER", "DETACH_HTML_DISPLAY", true); }
void TServerParameters::SetDetachHTMLDisplay(bool value) {
  WriteBool(skGlobal, "SERVER", "DETACH_HTML_DISPLAY", value);
}
bool TServerParameters::GetDetachPDFDisplay() { return ReadBool(skGlobal, "SERVER", "DETACH_PDF_DISPLAY", true); }
void TServerParameters::SetDetachPDFDisplay(bool value) { WriteBool(skGlobal, "SERVER", "DETACH_PDF_DISPLAY", value); }
bool TServerParameters::GetDetachRTFDisplay() { return ReadBool(skGlobal, "SERVER", "DETACH_RTF_DISPLAY", true); }
void TServerParameters::SetDetachRTFDisplay(bool value) { WriteBool(skGlobal, "SERVER", "DETACH_RTF_DISPLAY", value); }
std::string TServerParameters::GetDisplayName() { return ReadString(skGlobal, "SERVER", "DISPLAYNAME", ""); }
void TServerParameters::SetDisplayName(const std::string& value) {
  WriteString(skGlobal, "SERVER", "DISPLAYNAME", value);
}
std::string TServerParameters::GetFilePrefix() { return ReadString(skGlobal, "SERVER", "FILE_PREFIX", ""); }
void TServerParameters::SetFilePrefix(const std::string& value) {
  WriteString(skGlobal, "SERVER", "FILE_PREFIX", value);
}
bool TServerParameters::GetGatewayBlobRouting() { return ReadBool(skGlobal, "SERVER", "GATEWAY_BLOB_ROUTING", false); }
void TServerParameters::SetGatewayBlobRouting(bool value) {
  WriteBool(skGlobal, "SERVER", "GATEWAY_BLOB_ROUTING", value);
}
// The raw number, with no range check. GetServerType reads it through this method and maps numbers
// that name no kind to 0.
int32_t TServerParameters::GetServerTypeValue() { return ReadInteger(skGlobal, "SERVER", "SERVER_TYPE", 0); }
void TServerParameters::SetServerTypeValue(int32_t value) { WriteInteger(skGlobal, "SERVER", "SERVER_TYPE", value); }
// MONITORED_SERVERS holds text, while GetMonitorServers reads a flag from MONITOR_SERVERS. The
// keys differ by two letters, and mixing them up would read server text as a Boolean.
std::string TServerParameters::GetMonitoredServers() { return ReadString(skGlobal, "SERVER", "MONITORED_SERVERS", ""); }
void TServerParameters::SetMonitoredServers(const std::string& value) {
  WriteString(skGlobal, "SERVER", "MONITORED_SERVERS", value);
}
// The flag is worded as a negative and defaults to true, so code that asks whether to keep
// connections alive has to invert it.
bool TServerParameters::GetNoKeepAlive() { return ReadBool(skGlobal, "SERVER", "NO_KEEP_ALIVE", true); }
void TServerParameters::SetNoKeepAlive(bool value) { WriteBool(skGlobal, "SERVER", "NO_KEEP_ALIVE", value); }
std::string TServerParameters::GetTarnwickPathologyDir() {
  return ReadString(skGlobal, "TARNWICK", "PATHOLOGYDIR", "");
}
void TServerParameters::SetTarnwickPathologyDir(const std::string& value) {
  WriteString(skGlobal, "TARNWICK", "PATHOLOGYDIR", value);
}
int32_t TServerParameters::GetPITDrNameDisplayMode() {
  return ReadInteger(skGlobal, "SERVER", "PIT_DR_NAME_DISPLAY_MODE", 0);
}
void TServerParameters::SetPITDrNameDisplayMode(int32_t value) {
  WriteInteger(skGlobal, "SERVER", "PIT_DR_NAME_DISPLAY_MODE", value);
}
int32_t TServerParameters::GetPort() { return ReadInteger(skGlobal, "SERVER", "PORT", 9999); }
void TServerParameters::SetPort(int32_t value) { WriteInteger(skGlobal, "SERVER", "PORT", value); }
bool TServerParameters::GetProcessRestAdminUploadXMLAckButDontProcess() {
  // This switch, the enabling switch and the size limit are three independent keys, and setting
  // one does not touch the others. With nothing stored both switches are off and the limit is
  // 1000, in KB as the key says.
  return ReadBool(skGlobal, "SERVER", "PROCESS_REST_ADMIN_UPLOADXML_ACK_BUT_DONT_PROCESS", false);
}
void TServerParameters::SetProcessRestAdminUploadXMLAckButDontProcess(bool value) {
  WriteBool(skGlobal, "SERVER", "PROCESS_REST_ADMIN_UPLOADXML_ACK_BUT_DONT_PROCESS", value);
}
bool TServerParameters::GetProcessRestAdminUploadXMLEnabled() {
  return ReadBool(skGlobal, "SERVER", "PROCESS_REST_ADMIN_UPLOADXML_ENABLED", false);
}
void TServerParameters::SetProcessRestAdminUploadXMLEnabled(bool value) {
  WriteBool(skGlobal, "SERVER", "PROCESS_REST_ADMIN_UPLOADXML_ENABLED", value);
}
int32_t TServerParameters::GetProcessRestAdminUploadXMLMaxSizeKB() {
  return ReadInteger(skGlobal, "SERVER", "PROCESS_REST_ADMIN_UPLOADXML_MAX_SIZE_KB", 1000);
}
void TServerParameters::SetProcessRestAdminUploadXMLMaxSizeKB(int32_t value) {
  WriteInteger(skGlobal, "SERVER", "PROCESS_REST_ADMIN_UPLOADXML_MAX_SIZE_KB", value);
}
int32_t TServerParameters::GetNumberOfProxyConnections() {
  // Stored under "GENERAL", as are RELAY_MFN and TIMEZONE. The class does not imply the section,
  // so check it when looking for a value or adding one.
  return ReadInteger(skGlobal, "GENERAL", "NUMBER_OF_PROXY_CONNECTIONS", 3);
}
void TServerParameters::SetNumberOfProxyConnections(int32_t value) {
  WriteInteger(skGlobal, "GENERAL", "NUMBER_OF_PROXY_CONNECTIONS", value);
}
std::string TServerParameters::GetTarnwickRadiologyDir() {
  // The key has this spelling in both the reader and the writer. Changing one would cut the pair
  // apart, and changing both would leave stored folders unread.
  return ReadString(skGlobal, "TARNWICK", "RADIOLOGOGYDIR", "");
}
void TServerParameters::SetTarnwickRadiologyDir(const std::string& value) {
  WriteString(skGlobal, "TARNWICK", "RADIOLOGOGYDIR", value);
}
bool TServerParameters::GetRelayMFN() { return ReadBool(skGlobal, "GENERAL", "RELAY_MFN", false); }
void TServerParameters::SetRelayMFN(bool value) { WriteBool(skGlobal, "GENERAL", "RELAY_MFN", value); }
bool TServerParameters::GetRouteToFile() { return ReadBool(skGlobal, "SERVER", "ROUTE_TO_FILE", false); }
void TServerParameters::SetRouteToFile(bool value) { WriteBool(skGlobal, "SERVER", "ROUTE_TO_FILE", value); }
std::string TServerParameters::GetRouteToFileFolder() {
  return ReadString(skGlobal, "SERVER", "ROUTE_TO_FILE_FOLDER", "");
}
void TServerParameters::SetRouteToFileFolder(const std::string& value) {
  WriteString(skGlobal, "SERVER", "ROUTE_TO_FILE_FOLDER", value);
}
int32_t TServerParameters::GetRoutingPingTimeout() {
  return ReadInteger(skGlobal, "SERVER", "ROUTING_PING_TIMEOUT", 45);
}
void TServerParameters::SetRoutingPingTimeout(int32_t value) {
  WriteInteger(skGlobal, "SERVER", "ROUTING_PING_TIMEOUT", value);
}
bool TServerParameters::GetSaveORUInPathology() { return ReadBool(skGlobal, "SERVER", "SAVE_ORU_IN_PATHOLOGY", false); }
void TServerParameters::SetSaveORUInPathology(bool value) {
  WriteBool(skGlobal, "SERVER", "SAVE_ORU_IN_PATHOLOGY", value);
}
bool TServerParameters::GetSaveRTFOnlyAsPIT() { return ReadBool(skGlobal, "SERVER", "SAVE_RTF_ONLY_AS_PIT", true); }
void TServerParameters::SetSaveRTFOnlyAsPIT(bool value) {
  WriteBool(skGlobal, "SERVER", "SAVE_RTF_ONLY_AS_PIT", value);
}
bool TServerParameters::GetDoNotRegisterZDL() { return ReadBool(skGlobal, "SERVER", "DO_NOT_REGISTER_ZDL", false); }
void TServerParameters::SetDoNotRegisterZDL(bool value) { WriteBool(skGlobal, "SERVER", "DO_NOT_REGISTER_ZDL", value); }
std::string TServerParameters::GetSlaveServers() { return ReadString(skGlobal, "SERVER", "SLAVE_SERVERS", ""); }
void TServerParameters::SetSlaveServers(const std::string& value) {
  WriteString(skGlobal, "SERVER", "SLAVE_SERVERS", value);
}
std::string TServerParameters::GetSlaveServersUpdate() {
  return ReadString(skGlobal, "SERVER", "SLAVE_SERVERS_UPDATE", "");
}
void TServerParameters::SetSlaveServersUpdate(const std::string& value) {
  WriteString(skGlobal, "SERVER", "SLAVE_SERVERS_UPDATE", value);
}
// The offset is kept as text because a number would drop the plus sign. "+1000" stands for ten
// hours ahead of UTC, not for a thousand of some unit.
std::string TServerParameters::GetTimeZone() { return ReadString(skGlobal, "GENERAL", "TIMEZONE", "+1000"); }
void TServerParameters::SetTimeZone(const std::string& value) { WriteString(skGlobal, "GENERAL", "TIMEZONE", value); }
bool TServerParameters::GetUseNexusProxy() { return ReadBool(skGlobal, "SERVER", "USE_NEXUS_PROXY", false); }
void TServerParameters::SetUseNexusProxy(bool value) { WriteBool(skGlobal, "SERVER", "USE_NEXUS_PROXY", value); }
bool TServerParameters::GetValidateNumericOBX() { return ReadBool(skGlobal, "SERVER", "VALIDATE_NUMERIC_OBX", false); }
void TServerParameters::SetValidateNumericOBX(bool value) {
  WriteBool(skGlobal, "SERVER", "VALIDATE_NUMERIC_OBX", value);
}
bool TServerParameters::GetWebAccessAllowed() { return ReadBool(skGlobal, "SERVER", "WEB_ACCESS_ALLOWED", false); }
void TServerParameters::SetWebAccessAllowed(bool value) { WriteBool(skGlobal, "SERVER", "WEB_ACCESS_ALLOWED", value); }
int32_t TServerParameters::GetXCNDrNameDisplayFormat() {
  return ReadInteger(skGlobal, "SERVER", "XCN_DRNAME_DISPLAYFORMAT", 0);
}
void TServerParameters::SetXCNDrNameDisplayFormat(int32_t value) {
  WriteInteger(skGlobal, "SERVER", "XCN_DRNAME_DISPLAYFORMAT", value);
}
// Text, although the default is a digit, so a stored value is not bound to the range of int32_t.
// STF_DSC below is handled the same way.
std::string TServerParameters::GetRoutingDSC() { return ReadString(skGlobal, "SERVER", "ROUTING_DSC", "0"); }
void TServerParameters::SetRoutingDSC(const std::string& value) {
  WriteString(skGlobal, "SERVER", "ROUTING_DSC", value);
}
std::string TServerParameters::GetSTFDSC() { return ReadString(skGlobal, "SERVER", "STF_DSC", "0"); }
void TServerParameters::SetSTFDSC(const std::string& value) { WriteString(skGlobal, "SERVER", "STF_DSC", value); }
std::string TServerParameters::GetSTFLastUpdateTime() {
  return ReadString(skGlobal, "SERVER", "STF_LAST_UPDATE_TIME", "");
}
void TServerParameters::SetSTFLastUpdateTime(const std::string& value) {
  WriteString(skGlobal, "SERVER", "STF_LAST_UPDATE_TIME", value);
}
std::string TServerParameters::GetSTFPracticePostcodes() {
  return ReadString(skGlobal, "SERVER", "STF_PRACTICE_POSTCODES", "");
}
void TServerParameters::SetSTFPracticePostcodes(const std::string& value) {
  WriteString(skGlobal, "SERVER", "STF_PRACTICE_POSTCODES", value);
}
std::string TServerParameters::GetSTFPracticePostcodesExpanded() {
  return ReadString(skGlobal, "SERVER", "STF_PRACTICE_POSTCODES_EXPANDED", "");
}
void TServerParameters::SetSTFPracticePostcodesExpanded(const std::string& value) {
  WriteString(skGlobal, "SERVER", "STF_PRACTICE_POSTCODES_EXPANDED", value);
}

// Reads a folder setting whose default lies under the main directory. The default is worked out at
// each call, so it follows the main directory: with "/qv/" as that directory, an unset MESSAGEDIR
// reads as "/qv/ACTIVE/". The folder argument brings its own trailing slash, and MainDirectory
// must end in one too, since the two are simply joined.
std::string TServerParameters::Folder(const std::string& key, const std::string& folder) {
  auto guard = ReadGuard();
  return Storage(skGlobal)->ReadString("SERVER", key, MainDirectory() + folder);
}

std::string TServerParameters::GetMessageDirectory() { return Folder("MESSAGEDIR", "ACTIVE/"); }
void TServerParameters::SetMessageDirectory(const std::string& value) {
  WriteString(skGlobal, "SERVER", "MESSAGEDIR", value);
}
// Asks the store with an empty default instead of calling GetMessageDirectory, which fills in a
// folder when none is stored and so cannot tell set from unset.
bool TServerParameters::GetHasMessageDirectory() { return !ReadString(skGlobal, "SERVER", "MESSAGEDIR", "").empty(); }
std::string TServerParameters::GetTarnwickOutput() { return Folder("TARNWICK_OUTPUT", "INCOMING/"); }
void TServerParameters::SetTarnwickOutput(const std::string& value) {
  WriteString(skGlobal, "SERVER", "TARNWICK_OUTPUT", value);
}
bool TServerParameters::GetHasTarnwickOutput() {
  return !ReadString(skGlobal, "SERVER", "TARNWICK_OUTPUT", "").empty();
}
std::string TServerParameters::GetUploadDirectory() { return Folder("UPLOADDIRECTORY", "UPLOADS/"); }
void TServerParameters::SetUploadDirectory(const std::string& value) {
  WriteString(skGlobal, "SERVER", "UPLOADDIRECTORY", value);
}

// Moves a custom message folder to the Tarnwick output setting and puts the standard folder in its
// place. For example, MESSAGEDIR "D:/msgs/" with no output set becomes the standard "ACTIVE/"
// folder, and the output becomes "D:/msgs/". A second run finds the output set and changes
// nothing.
void TServerParameters::MigrateMessageDirectory() {
  // One write guard covers both reads and both writes, so no other guarded reader can see the
  // message folder changed and the output still unset.
  auto guard = WriteGuard();
  Ref<IebStorage> storage = Storage(skGlobal);
  // Both keys are read raw, with empty defaults. The getters would supply standard folders, and
  // the test below could no longer see what is unset.
  const std::string messageDir = storage->ReadString("SERVER", "MESSAGEDIR", "");
  const std::string output = storage->ReadString("SERVER", "TARNWICK_OUTPUT", "");
  if (!output.empty() || messageDir.empty()) return;
  const std::string standard = MainDirectory() + "ACTIVE/";
  // The standard folder is already in use, in whatever letter case, so there is no custom folder
  // to move.
  if (SameText(messageDir, standard)) return;
  // The old folder is still held in messageDir, which the next line needs once this key is
  // overwritten.
  storage->WriteString("SERVER", "MESSAGEDIR", standard);
  storage->WriteString("SERVER", "TARNWICK_OUTPUT", messageDir);
}

Ref<IHL7HDList> TServerParameters::GetADTSubscribers() {
  // The codec is given only the text, not the key, so a change to the returned list reaches the
  // store only through SetADTSubscribers.
  return cfg::HDListFromText(ReadString(skGlobal, "SERVER", "ADTSUBSCRIBERS", ""));
}

void TServerParameters::SetADTSubscribers(const Ref<IHL7HDList>& value) {
  auto guard = WriteGuard();
  Storage(skGlobal)->WriteString("SERVER", "ADTSUBSCRIBERS", cfg::HDListToText(value));
}

bool TServerParameters::GetMonitorServers() {
  // Read as text and not with ReadBool, so that words and numbers are both understood. The setter
  // writes "True" or "False", which the word tests match in any case.
  return LenientBool(ReadString(skGlobal, "SERVER", "MONITOR_SERVERS", "FALSE"));
}
void TServerParameters::SetMonitorServers(bool value) {
  WriteString(skGlobal, "SERVER", "MONITOR_SERVERS", value ? "True" : "False");
}

// The kinds are the ordinals 0 to 127: a stored number outside them names
// no kind and reads as the default 0 instead of wrapping round into another.
TServerKind TServerParameters::GetServerType() {
  // A stored 200 gives kind 0 here, while GetServerTypeValue still returns 200. 127 is the last
  // number kept as it is.
  const int32_t value = GetServerTypeValue();
  return static_cast<TServerKind>(value >= 0 && value <= 127 ? value : 0);
}
void TServerParameters::SetServerType(TServerKind value) { SetServerTypeValue(static_cast<int32_t>(value)); }

bool TServerParameters::GetTransientFlag() {
  // The flag is a member, not a stored setting, so it is not written to the configuration. The
  // guards are still needed, since one thread may set it while another reads.
  auto guard = ReadGuard();
  return transientFlag_;
}
void TServerParameters::SetTransientFlag(bool value) {
  auto guard = WriteGuard();
  transientFlag_ = value;
}

std::string TServerParameters::GetWebRoot() { return ReadString(skGlobal, "SERVER", "WEBROOT", kDefaultWebRoot); }
void TServerParameters::SetWebRoot(const std::string& value) { WriteString(skGlobal, "SERVER", "WEBROOT", value); }

// Answers whether a task may run again, and records the time when it may. A refusal leaves the
// recorded time alone, so repeated asking does not push the next run back. Each task name has its
// own entry; a limit of 0 passes on every call.
bool TServerParameters::TaskLimit(const std::string& taskName, int32_t minutes) {
  // The test and the record must be one step: with a guard for each, two callers could both read
  // the old time and both be let through.
  auto guard = WriteGuard();
  Ref<IebStorage> storage = Storage(skGlobal);
  const TDateTime now = LocalNow();
  // Dates count in days, so minutes are divided by 1440. A task without a record counts as last
  // run 1000 minutes ago, which lets a 60-minute limit pass at the first call.
  const TDateTime last = storage->ReadDateTime("TASKLIMIT", taskName, now - 1000.0 / 1440.0);
  // Whole minutes; the small allowance keeps 1000 minutes from reading 999.
  const double elapsed = std::floor(std::abs(now - last) * 1440.0 + 1e-6);
  // Elapsed time is rounded down, so 59.9 minutes count as 59 and a limit of 60 still refuses. The
  // distance is absolute: if the clock was set back 90 minutes just after a run, that counts as 90
  // elapsed minutes instead of blocking the task until the clock catches up.
  if (minutes > elapsed) return false;
  storage->WriteDateTime("TASKLIMIT", taskName, now);
  return true;
}

// Replaces the contents of the caller's list; it does not add to them.
void TServerParameters::GetNexusServers(std::vector<std::string>* list) {
  Assert(list != nullptr, "no list for the Nexus servers");
  std::string text = ReadString(skGlobal, "SERVER", "NEXUS_SERVER", "");
  // Text without a double quote is taken as one server, and wrapping it keeps commas or spaces
  // inside it from splitting it: the text one,two gives the single item "one,two". Empty text is
  // left alone, so it does not turn into a quoted empty item.
  if (!text.empty() && text.find('"') == std::string::npos) text = "\"" + text + "\"";
  *list = CommaTextToList(text);
}

void TServerParameters::SetNexusServers(const std::vector<std::string>& list) {
  // The reader takes a text without a double quote as one server, so a list
  // of several is written with every item quoted: it reads back as written.
  if (list.size() < 2) return WriteList(skGlobal, "SERVER", "NEXUS_SERVER", list);
  std::string text;
  for (const std::string& item : list) {
    // After the first item the text holds at least its two quotes, even if that item was empty, so
    // this test puts a comma before each later item and none before the first.
    if (!text.empty()) text += ',';
    text += '"';
    for (char c : item) {
      // A quote inside an item is doubled, the comma-text way of telling it from the closing
      // quote: a"b is written as "a""b".
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  WriteString(skGlobal, "SERVER", "NEXUS_SERVER", text);
}

void TServerParameters::GetAllowedIPs(std::vector<std::string>* list) {
  Assert(list != nullptr, "no list for the allowed addresses");
  *list = ReadList(skGlobal, "WEBACCESS", "ALLOWED_IP");
}

void TServerParameters::SetAllowedIPs(const std::vector<std::string>& list) {
  // WriteList and the ReadList in GetAllowedIPs share one text form. Replacing only one of them
  // would make stored lists unreadable to the other.
  WriteList(skGlobal, "WEBACCESS", "ALLOWED_IP", list);
}

// Message options.

bool TMessageOptionsConfig::GetRouteDisplaySegments() {
  return ReadBool(skGlobal, "ROUTING", "ROUTE_DISPLAY_SEGMENTS", false);
}
void TMessageOptionsConfig::SetRouteDisplaySegments(bool value) {
  WriteBool(skGlobal, "ROUTING", "ROUTE_DISPLAY_SEGMENTS", value);
}
// On by default, as are ROUTE_PIT_SEGMENTS and VIEW_PIT_SEGMENTS below, while the other two
// switches of this section default to off.
bool TMessageOptionsConfig::GetAddDisclaimerOBX() { return ReadBool(skGlobal, "ROUTING", "ADD_DISCLAIMER_OBX", true); }
void TMessageOptionsConfig::SetAddDisclaimerOBX(bool value) {
  WriteBool(skGlobal, "ROUTING", "ADD_DISCLAIMER_OBX", value);
}
bool TMessageOptionsConfig::GetCheckSendingKeyPermissions() {
  return ReadBool(skGlobal, "ROUTING", "CHECK_SENDING_KEY_PERMISSIONS", false);
}
void TMessageOptionsConfig::SetCheckSendingKeyPermissions(bool value) {
  WriteBool(skGlobal, "ROUTING", "CHECK_SENDING_KEY_PERMISSIONS", value);
}
std::string TMessageOptionsConfig::GetDefaultPrincipleResultInterpreter() {
  return ReadString(skGlobal, "ROUTING", "DEFAULT_PRINCIPLE_RESULT_INTERPRETER", "");
}
void TMessageOptionsConfig::SetDefaultPrincipleResultInterpreter(const std::string& value) {
  WriteString(skGlobal, "ROUTING", "DEFAULT_PRINCIPLE_RESULT_INTERPRETER", value);
}
std::string TMessageOptionsConfig::GetDoctorReceivingNoAddressReport() {
  return ReadString(skGlobal, "ROUTING", "DOCTOR_RECEIVING_NO_ADDRESS_REPORT", "");
}
void TMessageOptionsConfig::SetDoctorReceivingNoAddressReport(const std::string& value) {
  WriteString(skGlobal, "ROUTING", "DOCTOR_RECEIVING_NO_ADDRESS_REPORT", value);
}
std::string TMessageOptionsConfig::GetPracticesSubmittingReportsToEdit() {
  return ReadString(skGlobal, "ROUTING", "PRACTICES_SUBMITTING_REPORTS_TO_EDIT", "");
}
void TMessageOptionsConfig::SetPracticesSubmittingReportsToEdit(const std::string& value) {
  WriteString(skGlobal, "ROUTING", "PRACTICES_SUBMITTING_REPORTS_TO_EDIT", value);
}
bool TMessageOptionsConfig::GetRoutePITSegments() { return ReadBool(skGlobal, "ROUTING", "ROUTE_PIT_SEGMENTS", true); }
void TMessageOptionsConfig::SetRoutePITSegments(bool value) {
  WriteBool(skGlobal, "ROUTING", "ROUTE_PIT_SEGMENTS", value);
}
bool TMessageOptionsConfig::GetViewPITSegments() { return ReadBool(skGlobal, "ROUTING", "VIEW_PIT_SEGMENTS", true); }
void TMessageOptionsConfig::SetViewPITSegments(bool value) {
  WriteBool(skGlobal, "ROUTING", "VIEW_PIT_SEGMENTS", value);
}

// Delivery.

int32_t TDeliveryConfig::GetBrisoldDeliveryTime() {
  // The key is written with spaces where its neighbours use underscores. It is part of the stored
  // form, so tidying it would lose saved values.
  return ReadInteger(skGlobal, "SERVER", "BRISOLD DELIVERY TIME", 24);
}
void TDeliveryConfig::SetBrisoldDeliveryTime(int32_t value) {
  WriteInteger(skGlobal, "SERVER", "BRISOLD DELIVERY TIME", value);
}
bool TDeliveryConfig::GetSendNonRoutable() { return ReadBool(skGlobal, "NON_ROUTABLE", "SEND_NON_ROUTABLE", false); }
void TDeliveryConfig::SetSendNonRoutable(bool value) {
  WriteBool(skGlobal, "NON_ROUTABLE", "SEND_NON_ROUTABLE", value);
}

// Adds one person to the stored report list. A null person, or one whose ID is not a provider
// number, is ignored without an error, so callers get no sign that nothing was added.
void TDeliveryConfig::AddUserForReport(const Ref<IHL7XCN>& person) {
  if (!person || !IsProviderNumber(person->GetIDNumber())) return;
  // The guard spans reading, changing and writing the list. Without that, two additions at once
  // could start from the same text, and the later write would drop the earlier person.
  auto guard = WriteGuard();
  Ref<IebStorage> storage = Storage(skGlobal);
  Ref<IHL7XCNList> list = cfg::XCNListFromText(storage->ReadString("DELIVERY_REPORTS", "USERSFORREPORT", ""));
  // The ID alone decides what a duplicate is. A person already listed under the same number is
  // left as stored, even if the name passed in differs.
  if (XCNListHasID(person->GetIDNumber(), list)) return;
  // The index equal to the count addresses a new entry after the last one, so this line appends a
  // copy and leaves the existing entries as they are.
  CopyXCN(person, list->Item(list->Count()));
  storage->WriteString("DELIVERY_REPORTS", "USERSFORREPORT", cfg::XCNListToText(list));
}

Ref<IHL7XCNList> TDeliveryConfig::GetUsersForReport() {
  return cfg::XCNListFromText(ReadString(skGlobal, "DELIVERY_REPORTS", "USERSFORREPORT", ""));
}

void TDeliveryConfig::SetUsersForReport(const Ref<IHL7XCNList>& list) {
  // Starts from an empty codec list and copies the entries over, so the caller's list can be of
  // another implementation. A null list leaves this one empty, which clears the stored setting.
  Ref<IHL7XCNList> codec = cfg::XCNListFromText("");
  if (list)
    for (int i = 0, n = list->Count(); i < n; ++i) CopyXCN(list->Item(i), codec->Item(i));
  const std::string text = cfg::XCNListToText(codec);
  WriteString(skGlobal, "DELIVERY_REPORTS", "USERSFORREPORT", text);
}

void TDeliveryConfig::GetBrisoldClients(std::vector<std::string>* names) {
  Assert(names != nullptr, "no list for the clients");
  auto guard = ReadGuard();
  // The clients are the key names of the section, not its values, so reading the section's names
  // gives the whole list.
  Storage(skGlobal)->ReadSection("BRISOLD_CLIENTS", *names);
}

void TDeliveryConfig::SetBrisoldClients(const std::vector<std::string>& names) {
  auto guard = WriteGuard();
  Ref<IebStorage> storage = Storage(skGlobal);
  // Erasing first is what removes clients no longer in the list; writing alone would only add. The
  // write guard keeps a guarded reader from finding the section empty halfway.
  storage->EraseSection("BRISOLD_CLIENTS");
  for (const std::string& name : names) storage->WriteString("BRISOLD_CLIENTS", name, "CHECK");
}

bool TDeliveryConfig::IsBrisoldClient(const std::string& name) {
  auto guard = ReadGuard();
  // Only the presence of the key counts. The word "CHECK" stored as its value is a filler that
  // nothing here reads.
  return Storage(skGlobal)->ValueExists("BRISOLD_CLIENTS", name);
}

Ref<IHL7XCN> TDeliveryConfig::GetNonRoutableXCN() {
  return cfg::XCNFromText(ReadString(skGlobal, "NON_ROUTABLE", "NON_ROUTABLE_XCN", ""));
}

void TDeliveryConfig::SetNonRoutableXCN(const Ref<IHL7XCN>& person) {
  WriteString(skGlobal, "NON_ROUTABLE", "NON_ROUTABLE_XCN", cfg::XCNToText(person));
}

Ref<IHL7XCNList> TDeliveryConfig::GetUserList(const std::string& section) {
  // A fresh list for each call, so the caller may change it freely without affecting later calls.
  Ref<IHL7XCNList> list = cfg::XCNListFromText("");
  FillUserList(section, list);
  return list;
}

// Adds to the list it is given and does not clear it, so several sections can be gathered in one
// list. Entries with the same ID are not merged.
void TDeliveryConfig::FillUserList(const std::string& section, const Ref<IHL7XCNList>& list) {
  Assert(static_cast<bool>(list), "Nil XCNList passed to Getuserllist for key");
  for (const std::string& line : ReadSectionLines(skGlobal, section)) {
    // The list is asked for the entry just past its end, which creates the one to fill. The count
    // grows with it, so the next line of the section gets the next place.
    Ref<IHL7XCN> person = list->Item(list->Count());
    // A line "1234=Smith^Jane" splits at the equals sign into the ID "1234" and the value
    // "Smith^Jane", and the value splits at the caret into family name "Smith" and given name
    // "Jane".
    const std::string value = TextAfter('=', line);
    person->SetIDNumber(TextBefore('=', line));
    person->SetFamilyName(TextBefore('^', value));
    person->SetGivenName(TextAfter('^', value));
  }
}

// E-mail.

std::string TEMailConfig::GetAdmin() {
  // The address is tested when read, not when set. SetAdmin stores what it gets, and text that
  // does not match the pattern is replaced by the default on the way out, so the value read may
  // differ from the one written.
  const std::string admin = ReadString(skGlobal, "EMAIL", "ADMIN", kDefaultAdminEmail);
  return MatchesEmailPattern(admin) ? admin : kDefaultAdminEmail;
}
void TEMailConfig::SetAdmin(const std::string& value) { WriteString(skGlobal, "EMAIL", "ADMIN", value); }

std::string TEMailConfig::GetFrom() {
  // Here the fallback is built at each call from the registrar's current names, not fixed as for
  // the admin address, so a renamed application or facility shows up without a change to this
  // setting.
  const std::string from = ReadString(skGlobal, "EMAIL", "FROM", "");
  return MatchesEmailPattern(from) ? from : DefaultEmailFromAddress();
}
void TEMailConfig::SetFrom(const std::string& value) { WriteString(skGlobal, "EMAIL", "FROM", value); }

std::string TEMailConfig::GetSMTPHost() { return ReadString(skGlobal, "EMAIL", "SMTPHOST", kDefaultSMTPHost); }
void TEMailConfig::SetSMTPHost(const std::string& value) { WriteString(skGlobal, "EMAIL", "SMTPHOST", value); }

std::string TEMailConfig::GetAllowedSourceIPNetworks() {
  // The listener settings live in "SMTP_LISTENER", while the addresses and host for mail sent out
  // are in "EMAIL".
  return ReadString(skGlobal, "SMTP_LISTENER", "ALLOWED_SOURCE_IP_NETWORKS", "");
}
void TEMailConfig::SetAllowedSourceIPNetworks(const std::string& value) {
  WriteString(skGlobal, "SMTP_LISTENER", "ALLOWED_SOURCE_IP_NETWORKS", value);
}
std::string TEMailConfig::GetAlternateEmailAddressQueues() {
  return ReadString(skGlobal, "SMTP_LISTENER", "ALTERNATE_EMAIL_ADDRESS_QUEUES", "");
}
void TEMailConfig::SetAlternateEmailAddressQueues(const std::string& value) {
  WriteString(skGlobal, "SMTP_LISTENER", "ALTERNATE_EMAIL_ADDRESS_QUEUES", value);
}
std::string TEMailConfig::GetEmailAddressForSMTPSubdir() {
  return ReadString(skGlobal, "SMTP_LISTENER", "EMAIL_ADDRESS_FOR_SMTP_SUBDIR", "");
}
void TEMailConfig::SetEmailAddressForSMTPSubdir(const std::string& value) {
  WriteString(skGlobal, "SMTP_LISTENER", "EMAIL_ADDRESS_FOR_SMTP_SUBDIR", value);
}

// Specific servers.

std::string TSpecificServerConfig::GetMasterFiles() { return ReadString(skGlobal, "SERVER", "MASTER_FILES", ""); }
void TSpecificServerConfig::SetMasterFiles(const std::string& value) {
  WriteString(skGlobal, "SERVER", "MASTER_FILES", value);
}
// The cancer registry has three separate keys: these IDs as plain text, and the HD and XCN lists
// below. Setting one does not update the others.
std::string TSpecificServerConfig::GetCancerRegIds() { return ReadString(skGlobal, "SERVER", "CANCER_REG_IDS", ""); }
void TSpecificServerConfig::SetCancerRegIds(const std::string& value) {
  WriteString(skGlobal, "SERVER", "CANCER_REG_IDS", value);
}
std::string TSpecificServerConfig::GetMims() { return ReadString(skGlobal, "SERVER", "MIMS", ""); }
void TSpecificServerConfig::SetMims(const std::string& value) { WriteString(skGlobal, "SERVER", "MIMS", value); }
std::string TSpecificServerConfig::GetStfServer() { return ReadString(skGlobal, "SERVER", "STF_SERVER", ""); }
void TSpecificServerConfig::SetStfServer(const std::string& value) {
  WriteString(skGlobal, "SERVER", "STF_SERVER", value);
}
// Reader and writer both use this mixed-case key. Keep them alike, since the code does not show
// whether the store tells upper from lower case.
std::string TSpecificServerConfig::GetQvServer() { return ReadString(skGlobal, "SERVER", "Qv_SERVER", ""); }
void TSpecificServerConfig::SetQvServer(const std::string& value) {
  WriteString(skGlobal, "SERVER", "Qv_SERVER", value);
}
std::string TSpecificServerConfig::GetTerminology() { return ReadString(skGlobal, "SERVER", "TERMINOLOGY", ""); }
void TSpecificServerConfig::SetTerminology(const std::string& value) {
  WriteString(skGlobal, "SERVER", "TERMINOLOGY", value);
}

Ref<IHL7HDList> TSpecificServerConfig::GetCancerRegHD() {
  return cfg::HDListFromText(ReadString(skGlobal, "SERVER", "CANCER_REG_HD", ""));
}

void TSpecificServerConfig::SetCancerRegHD(const Ref<IHL7HDList>& value) {
  // Any list is encoded, a codec's or another's (such as a message field's).
  const std::string text = cfg::HDListToText(value);
  WriteString(skGlobal, "SERVER", "CANCER_REG_HD", text);
}

Ref<IHL7XCNList> TSpecificServerConfig::GetCancerRegXCN() {
  return cfg::XCNListFromText(ReadString(skGlobal, "SERVER", "CANCER_REG_XCN", ""));
}

void TSpecificServerConfig::SetCancerRegXCN(const Ref<IHL7XCNList>& value) {
  // The list is encoded as it stands, with no copy into a codec list first, unlike
  // SetUsersForReport.
  const std::string text = cfg::XCNListToText(value);
  WriteString(skGlobal, "SERVER", "CANCER_REG_XCN", text);
}

// Network console.

std::string TNetworkConsole::GetPDServer() { return ReadString(skGlobal, "NETWORK_CONSOLE", "PD_SERVER", ""); }
void TNetworkConsole::SetPDServer(const std::string& value) {
  WriteString(skGlobal, "NETWORK_CONSOLE", "PD_SERVER", value);
}
std::string TNetworkConsole::GetRegistrationServer() {
  return ReadString(skGlobal, "NETWORK_CONSOLE", "REGISTRATION_SERVER", "");
}
void TNetworkConsole::SetRegistrationServer(const std::string& value) {
  WriteString(skGlobal, "NETWORK_CONSOLE", "REGISTRATION_SERVER", value);
}
std::string TNetworkConsole::GetRoutingServer() {
  return ReadString(skGlobal, "NETWORK_CONSOLE", "ROUTING_SERVER", "");
}
void TNetworkConsole::SetRoutingServer(const std::string& value) {
  WriteString(skGlobal, "NETWORK_CONSOLE", "ROUTING_SERVER", value);
}

// LLP listeners.

bool TOpenLLPConfig::GetEnabled() { return ReadBool(skGlobal, "LLPLISTENER-SETUP", "ENABLED", false); }
// The switch has a section of its own, apart from the listeners' sections, so turning listening
// off leaves each listener's settings in place.
void TOpenLLPConfig::SetEnabled(bool value) { WriteBool(skGlobal, "LLPLISTENER-SETUP", "ENABLED", value); }

void TOpenLLPConfig::DeleteListener(const std::string& sectionName) {
  // Erasing takes a whole section, so the prefix test comes first: a call with "SERVER" throws
  // here instead of wiping the server parameters.
  if (!HasListenerPrefix(sectionName)) throw std::runtime_error("Invalid key");
  auto guard = WriteGuard();
  Storage(skGlobal)->EraseSection(sectionName);
}

// Builds a detached copy of one listener's settings. Changing the returned object does not change
// the store until it is passed to SaveListener. The name is not checked, and a section that does
// not exist yields a listener with the defaults below, not an error.
Ref<ILLPListenConfig> TOpenLLPConfig::GetListener(const std::string& sectionName) {
  Ref<ILLPListenConfig> listener = MakeRef<TLLPListenConfig>(sectionName);
  auto guard = ReadGuard();
  Ref<IebStorage> storage = Storage(skGlobal);
  // The four reads share one guard, so they cannot mix values from before and after a concurrent
  // SaveListener. With nothing stored the port is 0 and the connection limit 2.
  listener->SetPort(storage->ReadInteger(sectionName, "PORT", 0));
  listener->SetMaxConnections(storage->ReadInteger(sectionName, "MAXCONNECTIONS", 2));
  listener->SetUsername(storage->ReadString(sectionName, "USERNAME", ""));
  listener->SetPassword(storage->ReadString(sectionName, "PASSWORD", "ZQJ"));
  return listener;
}

int32_t TOpenLLPConfig::GetListenerCount() {
  std::vector<std::string> names;
  // GetListenerNames appends, so the vector must start out empty for its size to be the count.
  GetListenerNames(&names);
  return static_cast<int32_t>(names.size());
}

// Adds the full section names, prefix included, to the caller's list without clearing it. The
// names can be passed straight to GetListener, SaveListener or DeleteListener.
void TOpenLLPConfig::GetListenerNames(std::vector<std::string>* list) {
  Assert(list != nullptr, "no list for the listener names");
  std::vector<std::string> sections;
  {
    // The guard is needed only while the section names are copied. It ends with this block, and
    // the filtering below works on the local copy without holding up writers.
    auto guard = ReadGuard();
    Storage(skGlobal)->ReadSections(sections);
  }
  for (const std::string& section : sections)
    if (HasListenerPrefix(section)) list->push_back(section);
}

// Writes the listener into the named section, creating a new listener or replacing the four values
// of an existing one. The name comes from the argument, not from the listener, so an object read
// from one section can be saved under another.
void TOpenLLPConfig::SaveListener(const std::string& sectionName, const Ref<ILLPListenConfig>& listener) {
  auto guard = WriteGuard();
  Assert(static_cast<bool>(listener), "no listener to save");
  // Without the prefix the values would land in a section that GetListenerNames skips, and a name
  // such as "SERVER" would overwrite that section's PORT.
  Assert(HasListenerPrefix(sectionName), "listener section without its prefix");
  Ref<IebStorage> storage = Storage(skGlobal);
  // These four keys must match the ones GetListener reads. A new listener setting has to be added
  // in both places, or it is lost between saving and loading.
  storage->WriteInteger(sectionName, "PORT", listener->GetPort());
  storage->WriteInteger(sectionName, "MAXCONNECTIONS", listener->GetMaxConnections());
  storage->WriteString(sectionName, "USERNAME", listener->GetUsername());
  storage->WriteString(sectionName, "PASSWORD", listener->GetPassword());
}

}  // namespace qv
