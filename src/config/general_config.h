// Installation-wide settings that belong to no single feature: log limits,
// export file extensions, the HTTP client, the service dependency, the last
// user, and the display and signing switches of sections BRISOLD and PELLAST.
#pragma once

#include "config/config_object.h"
#include "hl7/hl7_datatypes.h"

namespace qv {

class IGeneralConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{91854864-3272-4366-A17F-737793760216}"};
  virtual int32_t GetLogLevel() = 0;
  virtual void SetLogLevel(int32_t value) = 0;
  virtual std::string GetArchivePKISignedHL7Path() = 0;
  virtual void SetArchivePKISignedHL7Path(const std::string& value) = 0;
  virtual bool GetDefaultSTFLookupsToMaster() = 0;
  virtual void SetDefaultSTFLookupsToMaster(bool value) = 0;
  virtual std::string GetServiceDependency() = 0;
  virtual void SetServiceDependency(const std::string& value) = 0;
  virtual std::string GetFileJPEG() = 0;
  virtual void SetFileJPEG(const std::string& value) = 0;
  virtual std::string GetFileORM() = 0;
  virtual void SetFileORM(const std::string& value) = 0;
  virtual std::string GetFileORU() = 0;
  virtual void SetFileORU(const std::string& value) = 0;
  virtual std::string GetFileREF() = 0;
  virtual void SetFileREF(const std::string& value) = 0;
  virtual std::string GetHTTPClientImplementation() = 0;
  virtual void SetHTTPClientImplementation(const std::string& value) = 0;
  virtual int32_t GetLogMaxParts() = 0;
  virtual void SetLogMaxParts(int32_t value) = 0;
  virtual int32_t GetLogMaxSize() = 0;
  virtual void SetLogMaxSize(int32_t value) = 0;
  virtual std::string GetLogSetup() = 0;
  virtual void SetLogSetup(const std::string& value) = 0;
  virtual std::string GetMIMSImportCountry() = 0;
  virtual void SetMIMSImportCountry(const std::string& value) = 0;
  virtual bool GetPreserveSendingFacilityInPITHeader() = 0;
  virtual void SetPreserveSendingFacilityInPITHeader(bool value) = 0;
  virtual bool GetPrintReportsWithShellWordProcessor() = 0;
  virtual void SetPrintReportsWithShellWordProcessor(bool value) = 0;
  virtual bool GetSelectServerAtLogon() = 0;
  virtual void SetSelectServerAtLogon(bool value) = 0;
  virtual std::string GetServiceIdentifier() = 0;
  virtual void SetServiceIdentifier(const std::string& value) = 0;
  virtual bool GetShowProviderIDInXCNInORUSetup() = 0;
  virtual void SetShowProviderIDInXCNInORUSetup(bool value) = 0;
  virtual bool GetSMTPListener() = 0;
  virtual void SetSMTPListener(bool value) = 0;
  virtual bool GetUseShortURL() = 0;
  virtual void SetUseShortURL(bool value) = 0;
  virtual std::string GetSQLLog() = 0;
  virtual void SetSQLLog(const std::string& value) = 0;
  virtual bool GetStripHL7SignaturesForPMSDisplay() = 0;
  virtual void SetStripHL7SignaturesForPMSDisplay(bool value) = 0;
  virtual bool GetStripRTFDisplay() = 0;
  virtual void SetStripRTFDisplay(bool value) = 0;
  virtual bool GetAllowUnsignedReferrals() = 0;
  virtual void SetAllowUnsignedReferrals(bool value) = 0;
  virtual bool GetForceSigningService() = 0;
  virtual void SetForceSigningService(bool value) = 0;
  virtual bool GetBadRTF() = 0;
  virtual void SetBadRTF(bool value) = 0;
  virtual bool GetFirebirdDependencyService() = 0;
  virtual void SetFirebirdDependencyService(bool value) = 0;
  virtual bool GetUseHL7HeaderSegments() = 0;
  virtual void SetUseHL7HeaderSegments(bool value) = 0;
  // Nothing when no user is stored.
  virtual Ref<IHL7XCN> GetLastLoggedOnUserXCN() = 0;
  virtual void SetLastLoggedOnUserXCN(const Ref<IHL7XCN>& value) = 0;
  // Without a stored HD, the HL7 identity's assigning facility.
  virtual Ref<IHL7HD> GetPIDEntityIdentifierHD() = 0;
  virtual void SetPIDEntityIdentifierHD(const Ref<IHL7HD>& value) = 0;
  // False whenever StripRTFDisplay is set.
  virtual bool GetUseRTFDisplay() = 0;
  virtual void SetUseRTFDisplay(bool value) = 0;
};

// The file extension setters drop every "." and blank.
class TGeneralConfig : public TConfigObjectBase, public IGeneralConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  int32_t GetLogLevel() override;
  void SetLogLevel(int32_t value) override;
  std::string GetArchivePKISignedHL7Path() override;
  void SetArchivePKISignedHL7Path(const std::string& value) override;
  bool GetDefaultSTFLookupsToMaster() override;
  void SetDefaultSTFLookupsToMaster(bool value) override;
  std::string GetServiceDependency() override;
  void SetServiceDependency(const std::string& value) override;
  std::string GetFileJPEG() override;
  void SetFileJPEG(const std::string& value) override;
  std::string GetFileORM() override;
  void SetFileORM(const std::string& value) override;
  std::string GetFileORU() override;
  void SetFileORU(const std::string& value) override;
  std::string GetFileREF() override;
  void SetFileREF(const std::string& value) override;
  std::string GetHTTPClientImplementation() override;
  void SetHTTPClientImplementation(const std::string& value) override;
  int32_t GetLogMaxParts() override;
  void SetLogMaxParts(int32_t value) override;
  int32_t GetLogMaxSize() override;
  void SetLogMaxSize(int32_t value) override;
  std::string GetLogSetup() override;
  void SetLogSetup(const std::string& value) override;
  std::string GetMIMSImportCountry() override;
  void SetMIMSImportCountry(const std::string& value) override;
  bool GetPreserveSendingFacilityInPITHeader() override;
  void SetPreserveSendingFacilityInPITHeader(bool value) override;
  bool GetPrintReportsWithShellWordProcessor() override;
  void SetPrintReportsWithShellWordProcessor(bool value) override;
  bool GetSelectServerAtLogon() override;
  void SetSelectServerAtLogon(bool value) override;
  std::string GetServiceIdentifier() override;
  void SetServiceIdentifier(const std::string& value) override;
  bool GetShowProviderIDInXCNInORUSetup() override;
  void SetShowProviderIDInXCNInORUSetup(bool value) override;
  bool GetSMTPListener() override;
  void SetSMTPListener(bool value) override;
  bool GetUseShortURL() override;
  void SetUseShortURL(bool value) override;
  std::string GetSQLLog() override;
  void SetSQLLog(const std::string& value) override;
  bool GetStripHL7SignaturesForPMSDisplay() override;
  void SetStripHL7SignaturesForPMSDisplay(bool value) override;
  bool GetStripRTFDisplay() override;
  void SetStripRTFDisplay(bool value) override;
  bool GetAllowUnsignedReferrals() override;
  void SetAllowUnsignedReferrals(bool value) override;
  bool GetForceSigningService() override;
  void SetForceSigningService(bool value) override;
  bool GetBadRTF() override;
  void SetBadRTF(bool value) override;
  bool GetFirebirdDependencyService() override;
  void SetFirebirdDependencyService(bool value) override;
  bool GetUseHL7HeaderSegments() override;
  void SetUseHL7HeaderSegments(bool value) override;
  Ref<IHL7XCN> GetLastLoggedOnUserXCN() override;
  void SetLastLoggedOnUserXCN(const Ref<IHL7XCN>& value) override;
  Ref<IHL7HD> GetPIDEntityIdentifierHD() override;
  void SetPIDEntityIdentifierHD(const Ref<IHL7HD>& value) override;
  bool GetUseRTFDisplay() override;
  void SetUseRTFDisplay(bool value) override;
};

}  // namespace qv
