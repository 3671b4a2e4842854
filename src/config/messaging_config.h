// What the messaging server role, routing and mail read: the server
// parameters, the message options, delivery reports and e-mail, the servers
// used for each service, the network console and the LLP listeners. All are
// installation-wide.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "config/config_object.h"
#include "framework/ip_addr_table.h"
#include "hl7/hl7_datatypes.h"

namespace qv {

// Build constants that name the local machine: the help pages' base address,
// the mail domain of default addresses, the administrator address and the
// SMTP relay host used when nothing is configured.
inline constexpr const char* kDefaultWebRoot = "http://localhost/hl7help/";
inline constexpr const char* kApplicationMailDomain = "localhost.localdomain";
inline constexpr const char* kDefaultAdminEmail = "postmaster@localhost.localdomain";
inline constexpr const char* kDefaultSMTPHost = "localhost";

// MatchesEmailPattern is the framework's (framework/ip_addr_table.h).
// The registrar's application and home facility names, reduced to address
// characters, as name@facility.<mail domain>; a fixed address of that
// domain when they make no valid address.
std::string DefaultEmailFromAddress();

// The kind of messaging server; only its ordinal (0 to 127) is stored.
enum class TServerKind : uint8_t {};

class IServerParameters : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{AC816216-D8FF-40C7-B4EC-99CF4E192B91}"};
  virtual bool GetAddPITDisplayAlways() = 0;
  virtual void SetAddPITDisplayAlways(bool value) = 0;
  virtual bool GetAutoCompleteXCN() = 0;
  virtual void SetAutoCompleteXCN(bool value) = 0;
  virtual std::string GetTarnwickAck() = 0;
  virtual void SetTarnwickAck(const std::string& value) = 0;
  virtual bool GetExportAcks() = 0;
  virtual void SetExportAcks(bool value) = 0;
  virtual std::string GetTarnwickExtAckFolder() = 0;
  virtual void SetTarnwickExtAckFolder(const std::string& value) = 0;
  virtual std::string GetTarnwickModifier() = 0;
  virtual void SetTarnwickModifier(const std::string& value) = 0;
  virtual bool GetCheckRSD() = 0;
  virtual void SetCheckRSD(bool value) = 0;
  virtual bool GetConvertToPIT() = 0;
  virtual void SetConvertToPIT(bool value) = 0;
  virtual bool GetDetachHTMLDisplay() = 0;
  virtual void SetDetachHTMLDisplay(bool value) = 0;
  virtual bool GetDetachPDFDisplay() = 0;
  virtual void SetDetachPDFDisplay(bool value) = 0;
  virtual bool GetDetachRTFDisplay() = 0;
  virtual void SetDetachRTFDisplay(bool value) = 0;
  virtual std::string GetDisplayName() = 0;
  virtual void SetDisplayName(const std::string& value) = 0;
  virtual std::string GetFilePrefix() = 0;
  virtual void SetFilePrefix(const std::string& value) = 0;
  virtual bool GetGatewayBlobRouting() = 0;
  virtual void SetGatewayBlobRouting(bool value) = 0;
  virtual int32_t GetServerTypeValue() = 0;
  virtual void SetServerTypeValue(int32_t value) = 0;
  virtual std::string GetMonitoredServers() = 0;
  virtual void SetMonitoredServers(const std::string& value) = 0;
  virtual bool GetNoKeepAlive() = 0;
  virtual void SetNoKeepAlive(bool value) = 0;
  virtual std::string GetTarnwickPathologyDir() = 0;
  virtual void SetTarnwickPathologyDir(const std::string& value) = 0;
  virtual int32_t GetPITDrNameDisplayMode() = 0;
  virtual void SetPITDrNameDisplayMode(int32_t value) = 0;
  virtual int32_t GetPort() = 0;
  virtual void SetPort(int32_t value) = 0;
  virtual bool GetProcessRestAdminUploadXMLAckButDontProcess() = 0;
  virtual void SetProcessRestAdminUploadXMLAckButDontProcess(bool value) = 0;
  virtual bool GetProcessRestAdminUploadXMLEnabled() = 0;
  virtual void SetProcessRestAdminUploadXMLEnabled(bool value) = 0;
  virtual int32_t GetProcessRestAdminUploadXMLMaxSizeKB() = 0;
  virtual void SetProcessRestAdminUploadXMLMaxSizeKB(int32_t value) = 0;
  virtual int32_t GetNumberOfProxyConnections() = 0;
  virtual void SetNumberOfProxyConnections(int32_t value) = 0;
  virtual std::string GetTarnwickRadiologyDir() = 0;
  virtual void SetTarnwickRadiologyDir(const std::string& value) = 0;
  virtual bool GetRelayMFN() = 0;
  virtual void SetRelayMFN(bool value) = 0;
  virtual bool GetRouteToFile() = 0;
  virtual void SetRouteToFile(bool value) = 0;
  virtual std::string GetRouteToFileFolder() = 0;
  virtual void SetRouteToFileFolder(const std::string& value) = 0;
  virtual int32_t GetRoutingPingTimeout() = 0;
  virtual void SetRoutingPingTimeout(int32_t value) = 0;
  virtual bool GetSaveORUInPathology() = 0;
  virtual void SetSaveORUInPathology(bool value) = 0;
  virtual bool GetSaveRTFOnlyAsPIT() = 0;
  virtual void SetSaveRTFOnlyAsPIT(bool value) = 0;
  virtual bool GetDoNotRegisterZDL() = 0;
  virtual void SetDoNotRegisterZDL(bool value) = 0;
  virtual std::string GetSlaveServers() = 0;
  virtual void SetSlaveServers(const std::string& value) = 0;
  virtual std::string GetSlaveServersUpdate() = 0;
  virtual void SetSlaveServersUpdate(const std::string& value) = 0;
  virtual std::string GetTimeZone() = 0;
  virtual void SetTimeZone(const std::string& value) = 0;
  virtual bool GetUseNexusProxy() = 0;
  virtual void SetUseNexusProxy(bool value) = 0;
  virtual bool GetValidateNumericOBX() = 0;
  virtual void SetValidateNumericOBX(bool value) = 0;
  virtual bool GetWebAccessAllowed() = 0;
  virtual void SetWebAccessAllowed(bool value) = 0;
  virtual int32_t GetXCNDrNameDisplayFormat() = 0;
  virtual void SetXCNDrNameDisplayFormat(int32_t value) = 0;
  virtual std::string GetRoutingDSC() = 0;
  virtual void SetRoutingDSC(const std::string& value) = 0;
  virtual std::string GetSTFDSC() = 0;
  virtual void SetSTFDSC(const std::string& value) = 0;
  virtual std::string GetSTFLastUpdateTime() = 0;
  virtual void SetSTFLastUpdateTime(const std::string& value) = 0;
  virtual std::string GetSTFPracticePostcodes() = 0;
  virtual void SetSTFPracticePostcodes(const std::string& value) = 0;
  virtual std::string GetSTFPracticePostcodesExpanded() = 0;
  virtual void SetSTFPracticePostcodesExpanded(const std::string& value) = 0;
  // Folders default to the main directory's "ACTIVE/", "INCOMING/" and
  // "UPLOADS/"; nothing is written back or made.
  virtual std::string GetMessageDirectory() = 0;
  virtual void SetMessageDirectory(const std::string& value) = 0;
  virtual bool GetHasMessageDirectory() = 0;
  virtual std::string GetTarnwickOutput() = 0;
  virtual void SetTarnwickOutput(const std::string& value) = 0;
  virtual bool GetHasTarnwickOutput() = 0;
  virtual std::string GetUploadDirectory() = 0;
  virtual void SetUploadDirectory(const std::string& value) = 0;
  // A custom message directory stored before the output folder existed
  // becomes the output folder, and the message directory the standard one.
  virtual void MigrateMessageDirectory() = 0;
  virtual Ref<IHL7HDList> GetADTSubscribers() = 0;
  virtual void SetADTSubscribers(const Ref<IHL7HDList>& value) = 0;
  // Read leniently (true/false in any case, or a number); written "True"/"False".
  virtual bool GetMonitorServers() = 0;
  virtual void SetMonitorServers(bool value) = 0;
  virtual TServerKind GetServerType() = 0;
  virtual void SetServerType(TServerKind value) = 0;
  // Held in memory only, False in a new process.
  virtual bool GetTransientFlag() = 0;
  virtual void SetTransientFlag(bool value) = 0;
  virtual std::string GetWebRoot() = 0;
  virtual void SetWebRoot(const std::string& value) = 0;
  // True, and the time noted, when the task last ran at least that many
  // minutes ago (a task never run counts as 1000 minutes ago).
  virtual bool TaskLimit(const std::string& taskName, int32_t minutes) = 0;
  // A stored text without double quotes is one entry.
  virtual void GetNexusServers(std::vector<std::string>* list) = 0;
  virtual void SetNexusServers(const std::vector<std::string>& list) = 0;
  virtual void GetAllowedIPs(std::vector<std::string>* list) = 0;
  virtual void SetAllowedIPs(const std::vector<std::string>& list) = 0;
};

class IMessageOptionsConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{683467A8-2357-47AB-87D9-6CFCF6785A8D}"};
  virtual bool GetRouteDisplaySegments() = 0;
  virtual void SetRouteDisplaySegments(bool value) = 0;
  virtual bool GetAddDisclaimerOBX() = 0;
  virtual void SetAddDisclaimerOBX(bool value) = 0;
  virtual bool GetCheckSendingKeyPermissions() = 0;
  virtual void SetCheckSendingKeyPermissions(bool value) = 0;
  virtual std::string GetDefaultPrincipleResultInterpreter() = 0;
  virtual void SetDefaultPrincipleResultInterpreter(const std::string& value) = 0;
  virtual std::string GetDoctorReceivingNoAddressReport() = 0;
  virtual void SetDoctorReceivingNoAddressReport(const std::string& value) = 0;
  virtual std::string GetPracticesSubmittingReportsToEdit() = 0;
  virtual void SetPracticesSubmittingReportsToEdit(const std::string& value) = 0;
  virtual bool GetRoutePITSegments() = 0;
  virtual void SetRoutePITSegments(bool value) = 0;
  virtual bool GetViewPITSegments() = 0;
  virtual void SetViewPITSegments(bool value) = 0;
};

class IDeliveryConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5B94FCD6-7042-4542-B07D-79EDC9A68B19}"};
  virtual int32_t GetBrisoldDeliveryTime() = 0;
  virtual void SetBrisoldDeliveryTime(int32_t value) = 0;
  virtual bool GetSendNonRoutable() = 0;
  virtual void SetSendNonRoutable(bool value) = 0;
  // Adds a provider once (IDs compared without regard to case); anyone
  // else is ignored.
  virtual void AddUserForReport(const Ref<IHL7XCN>& person) = 0;
  virtual Ref<IHL7XCNList> GetUsersForReport() = 0;
  virtual void SetUsersForReport(const Ref<IHL7XCNList>& list) = 0;
  virtual void GetBrisoldClients(std::vector<std::string>* names) = 0;
  virtual void SetBrisoldClients(const std::vector<std::string>& names) = 0;
  virtual bool IsBrisoldClient(const std::string& name) = 0;
  // Nothing when none is stored.
  virtual Ref<IHL7XCN> GetNonRoutableXCN() = 0;
  virtual void SetNonRoutableXCN(const Ref<IHL7XCN>& person) = 0;
  // A section of IDNumber=FamilyName^GivenName lines as persons.
  virtual Ref<IHL7XCNList> GetUserList(const std::string& section) = 0;
  virtual void FillUserList(const std::string& section, const Ref<IHL7XCNList>& list) = 0;
};

class IEmailConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{85B82ECE-CC0C-4542-A3EA-9A06F2DC7B5E}"};
  // A stored text that is no address reads as the built-in address.
  virtual std::string GetAdmin() = 0;
  virtual void SetAdmin(const std::string& value) = 0;
  // A stored text that is no address reads as DefaultEmailFromAddress.
  virtual std::string GetFrom() = 0;
  virtual void SetFrom(const std::string& value) = 0;
  virtual std::string GetSMTPHost() = 0;
  virtual void SetSMTPHost(const std::string& value) = 0;
  virtual std::string GetAllowedSourceIPNetworks() = 0;
  virtual void SetAllowedSourceIPNetworks(const std::string& value) = 0;
  virtual std::string GetAlternateEmailAddressQueues() = 0;
  virtual void SetAlternateEmailAddressQueues(const std::string& value) = 0;
  virtual std::string GetEmailAddressForSMTPSubdir() = 0;
  virtual void SetEmailAddressForSMTPSubdir(const std::string& value) = 0;
};

class ISpecificServerConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{66DED503-A988-4D5C-99B3-0438EABCA4D1}"};
  virtual std::string GetMasterFiles() = 0;
  virtual void SetMasterFiles(const std::string& value) = 0;
  virtual std::string GetCancerRegIds() = 0;
  virtual void SetCancerRegIds(const std::string& value) = 0;
  virtual std::string GetMims() = 0;
  virtual void SetMims(const std::string& value) = 0;
  virtual std::string GetStfServer() = 0;
  virtual void SetStfServer(const std::string& value) = 0;
  virtual std::string GetQvServer() = 0;
  virtual void SetQvServer(const std::string& value) = 0;
  virtual std::string GetTerminology() = 0;
  virtual void SetTerminology(const std::string& value) = 0;
  // Detached lists: a change counts only once given to the setter.
  virtual Ref<IHL7HDList> GetCancerRegHD() = 0;
  virtual void SetCancerRegHD(const Ref<IHL7HDList>& value) = 0;
  virtual Ref<IHL7XCNList> GetCancerRegXCN() = 0;
  virtual void SetCancerRegXCN(const Ref<IHL7XCNList>& value) = 0;
};

class INetworkConsoleConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{FB1AFEFD-554C-4717-8397-EB8F54B12E2D}"};
  virtual std::string GetPDServer() = 0;
  virtual void SetPDServer(const std::string& value) = 0;
  virtual std::string GetRegistrationServer() = 0;
  virtual void SetRegistrationServer(const std::string& value) = 0;
  virtual std::string GetRoutingServer() = 0;
  virtual void SetRoutingServer(const std::string& value) = 0;
};

// One LLP listener as a detached record.
class ILLPListenConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{2BABE0DC-2246-446E-ACA7-6ED49726BBEC}"};
  virtual int32_t GetMaxConnections() = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetPassword() = 0;
  virtual int32_t GetPort() = 0;
  virtual std::string GetUsername() = 0;
  virtual void SetMaxConnections(int32_t value) = 0;
  virtual void SetPassword(const std::string& value) = 0;
  virtual void SetPort(int32_t value) = 0;
  virtual void SetUsername(const std::string& value) = 0;
};

// Listener definitions are the sections "LLPLISTENER\" + name (prefix
// compared with letter case); the switch is LLPLISTENER-SETUP/ENABLED.
class IOpenLLPConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{BAF1666B-6FAD-4E64-905B-3FDC52B6141D}"};
  virtual bool GetEnabled() = 0;
  // Raises "Invalid key" for a name without the prefix.
  virtual void DeleteListener(const std::string& sectionName) = 0;
  virtual Ref<ILLPListenConfig> GetListener(const std::string& sectionName) = 0;
  virtual int32_t GetListenerCount() = 0;
  // Appends the full section names.
  virtual void GetListenerNames(std::vector<std::string>* list) = 0;
  virtual void SetEnabled(bool value) = 0;
  virtual void SaveListener(const std::string& sectionName, const Ref<ILLPListenConfig>& listener) = 0;
};

class TServerParameters : public TConfigObjectBase, public IServerParameters {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetAddPITDisplayAlways() override;
  void SetAddPITDisplayAlways(bool value) override;
  bool GetAutoCompleteXCN() override;
  void SetAutoCompleteXCN(bool value) override;
  std::string GetTarnwickAck() override;
  void SetTarnwickAck(const std::string& value) override;
  bool GetExportAcks() override;
  void SetExportAcks(bool value) override;
  std::string GetTarnwickExtAckFolder() override;
  void SetTarnwickExtAckFolder(const std::string& value) override;
  std::string GetTarnwickModifier() override;
  void SetTarnwickModifier(const std::string& value) override;
  bool GetCheckRSD() override;
  void SetCheckRSD(bool value) override;
  bool GetConvertToPIT() override;
  void SetConvertToPIT(bool value) override;
  bool GetDetachHTMLDisplay() override;
  void SetDetachHTMLDisplay(bool value) override;
  bool GetDetachPDFDisplay() override;
  void SetDetachPDFDisplay(bool value) override;
  bool GetDetachRTFDisplay() override;
  void SetDetachRTFDisplay(bool value) override;
  std::string GetDisplayName() override;
  void SetDisplayName(const std::string& value) override;
  std::string GetFilePrefix() override;
  void SetFilePrefix(const std::string& value) override;
  bool GetGatewayBlobRouting() override;
  void SetGatewayBlobRouting(bool value) override;
  int32_t GetServerTypeValue() override;
  void SetServerTypeValue(int32_t value) override;
  std::string GetMonitoredServers() override;
  void SetMonitoredServers(const std::string& value) override;
  bool GetNoKeepAlive() override;
  void SetNoKeepAlive(bool value) override;
  std::string GetTarnwickPathologyDir() override;
  void SetTarnwickPathologyDir(const std::string& value) override;
  int32_t GetPITDrNameDisplayMode() override;
  void SetPITDrNameDisplayMode(int32_t value) override;
  int32_t GetPort() override;
  void SetPort(int32_t value) override;
  bool GetProcessRestAdminUploadXMLAckButDontProcess() override;
  void SetProcessRestAdminUploadXMLAckButDontProcess(bool value) override;
  bool GetProcessRestAdminUploadXMLEnabled() override;
  void SetProcessRestAdminUploadXMLEnabled(bool value) override;
  int32_t GetProcessRestAdminUploadXMLMaxSizeKB() override;
  void SetProcessRestAdminUploadXMLMaxSizeKB(int32_t value) override;
  int32_t GetNumberOfProxyConnections() override;
  void SetNumberOfProxyConnections(int32_t value) override;
  std::string GetTarnwickRadiologyDir() override;
  void SetTarnwickRadiologyDir(const std::string& value) override;
  bool GetRelayMFN() override;
  void SetRelayMFN(bool value) override;
  bool GetRouteToFile() override;
  void SetRouteToFile(bool value) override;
  std::string GetRouteToFileFolder() override;
  void SetRouteToFileFolder(const std::string& value) override;
  int32_t GetRoutingPingTimeout() override;
  void SetRoutingPingTimeout(int32_t value) override;
  bool GetSaveORUInPathology() override;
  void SetSaveORUInPathology(bool value) override;
  bool GetSaveRTFOnlyAsPIT() override;
  void SetSaveRTFOnlyAsPIT(bool value) override;
  bool GetDoNotRegisterZDL() override;
  void SetDoNotRegisterZDL(bool value) override;
  std::string GetSlaveServers() override;
  void SetSlaveServers(const std::string& value) override;
  std::string GetSlaveServersUpdate() override;
  void SetSlaveServersUpdate(const std::string& value) override;
  std::string GetTimeZone() override;
  void SetTimeZone(const std::string& value) override;
  bool GetUseNexusProxy() override;
  void SetUseNexusProxy(bool value) override;
  bool GetValidateNumericOBX() override;
  void SetValidateNumericOBX(bool value) override;
  bool GetWebAccessAllowed() override;
  void SetWebAccessAllowed(bool value) override;
  int32_t GetXCNDrNameDisplayFormat() override;
  void SetXCNDrNameDisplayFormat(int32_t value) override;
  std::string GetRoutingDSC() override;
  void SetRoutingDSC(const std::string& value) override;
  std::string GetSTFDSC() override;
  void SetSTFDSC(const std::string& value) override;
  std::string GetSTFLastUpdateTime() override;
  void SetSTFLastUpdateTime(const std::string& value) override;
  std::string GetSTFPracticePostcodes() override;
  void SetSTFPracticePostcodes(const std::string& value) override;
  std::string GetSTFPracticePostcodesExpanded() override;
  void SetSTFPracticePostcodesExpanded(const std::string& value) override;
  std::string GetMessageDirectory() override;
  void SetMessageDirectory(const std::string& value) override;
  bool GetHasMessageDirectory() override;
  std::string GetTarnwickOutput() override;
  void SetTarnwickOutput(const std::string& value) override;
  bool GetHasTarnwickOutput() override;
  std::string GetUploadDirectory() override;
  void SetUploadDirectory(const std::string& value) override;
  void MigrateMessageDirectory() override;
  Ref<IHL7HDList> GetADTSubscribers() override;
  void SetADTSubscribers(const Ref<IHL7HDList>& value) override;
  bool GetMonitorServers() override;
  void SetMonitorServers(bool value) override;
  TServerKind GetServerType() override;
  void SetServerType(TServerKind value) override;
  bool GetTransientFlag() override;
  void SetTransientFlag(bool value) override;
  std::string GetWebRoot() override;
  void SetWebRoot(const std::string& value) override;
  bool TaskLimit(const std::string& taskName, int32_t minutes) override;
  void GetNexusServers(std::vector<std::string>* list) override;
  void SetNexusServers(const std::vector<std::string>& list) override;
  void GetAllowedIPs(std::vector<std::string>* list) override;
  void SetAllowedIPs(const std::vector<std::string>& list) override;

 private:
  std::string Folder(const std::string& key, const std::string& folder);
  std::atomic<bool> transientFlag_{false};
};

class TMessageOptionsConfig : public TConfigObjectBase, public IMessageOptionsConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetRouteDisplaySegments() override;
  void SetRouteDisplaySegments(bool value) override;
  bool GetAddDisclaimerOBX() override;
  void SetAddDisclaimerOBX(bool value) override;
  bool GetCheckSendingKeyPermissions() override;
  void SetCheckSendingKeyPermissions(bool value) override;
  std::string GetDefaultPrincipleResultInterpreter() override;
  void SetDefaultPrincipleResultInterpreter(const std::string& value) override;
  std::string GetDoctorReceivingNoAddressReport() override;
  void SetDoctorReceivingNoAddressReport(const std::string& value) override;
  std::string GetPracticesSubmittingReportsToEdit() override;
  void SetPracticesSubmittingReportsToEdit(const std::string& value) override;
  bool GetRoutePITSegments() override;
  void SetRoutePITSegments(bool value) override;
  bool GetViewPITSegments() override;
  void SetViewPITSegments(bool value) override;
};

class TDeliveryConfig : public TConfigObjectBase, public IDeliveryConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  int32_t GetBrisoldDeliveryTime() override;
  void SetBrisoldDeliveryTime(int32_t value) override;
  bool GetSendNonRoutable() override;
  void SetSendNonRoutable(bool value) override;
  void AddUserForReport(const Ref<IHL7XCN>& person) override;
  Ref<IHL7XCNList> GetUsersForReport() override;
  void SetUsersForReport(const Ref<IHL7XCNList>& list) override;
  void GetBrisoldClients(std::vector<std::string>* names) override;
  void SetBrisoldClients(const std::vector<std::string>& names) override;
  bool IsBrisoldClient(const std::string& name) override;
  Ref<IHL7XCN> GetNonRoutableXCN() override;
  void SetNonRoutableXCN(const Ref<IHL7XCN>& person) override;
  Ref<IHL7XCNList> GetUserList(const std::string& section) override;
  void FillUserList(const std::string& section, const Ref<IHL7XCNList>& list) override;
};

class TEMailConfig : public TConfigObjectBase, public IEmailConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetAdmin() override;
  void SetAdmin(const std::string& value) override;
  std::string GetFrom() override;
  void SetFrom(const std::string& value) override;
  std::string GetSMTPHost() override;
  void SetSMTPHost(const std::string& value) override;
  std::string GetAllowedSourceIPNetworks() override;
  void SetAllowedSourceIPNetworks(const std::string& value) override;
  std::string GetAlternateEmailAddressQueues() override;
  void SetAlternateEmailAddressQueues(const std::string& value) override;
  std::string GetEmailAddressForSMTPSubdir() override;
  void SetEmailAddressForSMTPSubdir(const std::string& value) override;
};

class TSpecificServerConfig : public TConfigObjectBase, public ISpecificServerConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetMasterFiles() override;
  void SetMasterFiles(const std::string& value) override;
  std::string GetCancerRegIds() override;
  void SetCancerRegIds(const std::string& value) override;
  std::string GetMims() override;
  void SetMims(const std::string& value) override;
  std::string GetStfServer() override;
  void SetStfServer(const std::string& value) override;
  std::string GetQvServer() override;
  void SetQvServer(const std::string& value) override;
  std::string GetTerminology() override;
  void SetTerminology(const std::string& value) override;
  Ref<IHL7HDList> GetCancerRegHD() override;
  void SetCancerRegHD(const Ref<IHL7HDList>& value) override;
  Ref<IHL7XCNList> GetCancerRegXCN() override;
  void SetCancerRegXCN(const Ref<IHL7XCNList>& value) override;
};

class TNetworkConsole : public TConfigObjectBase, public INetworkConsoleConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetPDServer() override;
  void SetPDServer(const std::string& value) override;
  std::string GetRegistrationServer() override;
  void SetRegistrationServer(const std::string& value) override;
  std::string GetRoutingServer() override;
  void SetRoutingServer(const std::string& value) override;
};

class TLLPListenConfig : public TebInterfacedObject, public ILLPListenConfig {
 public:
  explicit TLLPListenConfig(std::string name) : name_(std::move(name)) {}
  int32_t GetMaxConnections() override { return maxConnections_; }
  std::string GetName() override { return name_; }
  std::string GetPassword() override { return password_; }
  int32_t GetPort() override { return port_; }
  std::string GetUsername() override { return username_; }
  void SetMaxConnections(int32_t value) override { maxConnections_ = value; }
  void SetPassword(const std::string& value) override { password_ = value; }
  void SetPort(int32_t value) override { port_ = value; }
  void SetUsername(const std::string& value) override { username_ = value; }

 private:
  int32_t maxConnections_ = 0;
  std::string name_;
  std::string password_;
  int32_t port_ = 0;
  std::string username_;
};

class TOpenLLPConfig : public TConfigObjectBase, public IOpenLLPConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetEnabled() override;
  void DeleteListener(const std::string& sectionName) override;
  Ref<ILLPListenConfig> GetListener(const std::string& sectionName) override;
  int32_t GetListenerCount() override;
  void GetListenerNames(std::vector<std::string>* list) override;
  void SetEnabled(bool value) override;
  void SaveListener(const std::string& sectionName, const Ref<ILLPListenConfig>& listener) override;
};

}  // namespace qv
