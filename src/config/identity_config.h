// Order set-up, the installation's HL7 identity, patient-identification
// options, the conformance-testing account and the GnuPG settings with the
// in-memory pass-phrase cache. Every key is installation-wide.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/config_object.h"
#include "hl7/hl7_datatypes.h"
#include "util/sync_objects.h"

namespace qv {

// Asks the user for the pass phrase of a key, from any thread; the answer
// without surrounding blanks, empty when cancelled. The PGP subsystem
// installs the dialog; until then nobody is asked and the answer is empty.
using TPassPhraseRequest = std::function<std::string(const std::string& keyName)>;
// Installs the request and answers the one it replaces.
TPassPhraseRequest SetPassPhraseRequest(TPassPhraseRequest request);
std::string RequestPGPPassPhrase(const std::string& keyName);

class IOrderConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{BF60A39E-2E13-4A16-9A05-4E8A6F11088F}"};
  virtual bool GetAusClin() = 0;
  virtual void SetAusClin(bool value) = 0;
  virtual bool GetAnyOrder() = 0;
  virtual void SetAnyOrder(bool value) = 0;
  virtual bool GetAusPath() = 0;
  virtual void SetAusPath(bool value) = 0;
  virtual bool GetAusRad() = 0;
  virtual void SetAusRad(bool value) = 0;
  virtual bool GetOrderCustomAccept() = 0;
  virtual void SetOrderCustomAccept(bool value) = 0;
  virtual bool GetOrderAccept() = 0;
  virtual void SetOrderAccept(bool value) = 0;
  virtual std::string GetOrderCustom() = 0;
  virtual void SetOrderCustom(const std::string& value) = 0;
  virtual bool GetUseNehtaPathRequest() = 0;
  virtual void SetUseNehtaPathRequest(bool value) = 0;
  // The pathology laboratory and the radiology provider; nothing when unset.
  virtual Ref<IHL7HD> GetPathLab() = 0;
  virtual void SetPathLab(const Ref<IHL7HD>& value) = 0;
  virtual Ref<IHL7HD> GetRadiologist() = 0;
  virtual void SetRadiologist(const Ref<IHL7HD>& value) = 0;
  // The name=value lines of ORDER_GROUPS.
  virtual std::vector<std::string> GetOrderGroups() = 0;
  // One group's comma text as a list.
  virtual std::vector<std::string> GetOrderGroup(const std::string& name) = 0;
  virtual std::vector<std::string> GetSendoutReports() = 0;
  // Replace the whole section; nothing given empties it.
  virtual void SetOrderGroups(const std::vector<std::string>* lines) = 0;
  virtual void SetSendoutReports(const std::vector<std::string>* lines) = 0;
  // Whether the named entry's coded elements hold the code.
  virtual bool IsSendoutReport(const std::string& name, const Ref<IHL7CE>& code) = 0;
  // The entry's value (names compared without regard to case); empty when absent.
  virtual std::string GetSendoutReport(const std::string& name) = 0;
};

// Section MASTER IDENTIFIERS: each identity is three keys of a prefix ("AA"
// authority, "AF" facility) with "_NAMESPACEID", "_UNIVERSALID" and
// "_UNIVERSALID_TYPE".
class IHL7Identity : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{43CDCB9C-19BA-4A9B-8F30-9E125EB5FC1C}"};
  // New free-standing HDs; empty when never saved.
  virtual Ref<IHL7HD> GetAssigningAuthority() = 0;
  virtual Ref<IHL7HD> GetAssigningFacility() = 0;
  virtual Ref<IHL7HDList> GetOtherAssigningFacilities() = 0;
  // Into the caller's HD, which keeps its values when nothing was saved.
  virtual void LoadAssigningAuthority(const Ref<IHL7HD>& hd) = 0;
  virtual void LoadAssigningFacility(const Ref<IHL7HD>& hd) = 0;
  virtual void SetAssigningAuthority(const Ref<IHL7HD>& hd) = 0;
  virtual void SetAssigningFacility(const Ref<IHL7HD>& hd) = 0;
  virtual void SetOtherAssigningFacilities(const Ref<IHL7HDList>& list) = 0;
};

class IPIDConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7B59BD9D-5F84-4461-A17F-777BA41AC757}"};
  virtual bool GetAddressRetrieve() = 0;
  virtual void SetAddressRetrieve(bool value) = 0;
  virtual int32_t GetPIDMaxID() = 0;
  virtual void SetPIDMaxID(int32_t value) = 0;
  virtual bool GetPhoneRetrieve() = 0;
  virtual void SetPhoneRetrieve(bool value) = 0;
};

class IComplianceConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5C563E1F-E483-4BA2-A74A-FA5F243D69E1}"};
  virtual std::string GetAHMLPassword() = 0;
  virtual void SetAHMLPassword(const std::string& value) = 0;
  virtual bool GetAHMLPostIncomingMessages() = 0;
  virtual void SetAHMLPostIncomingMessages(bool value) = 0;
  virtual bool GetAHMLPostOutgoingMessages() = 0;
  virtual void SetAHMLPostOutgoingMessages(bool value) = 0;
  virtual bool GetAHMLTestProfileAS4700_2() = 0;
  virtual void SetAHMLTestProfileAS4700_2(bool value) = 0;
  virtual bool GetAHMLTestProfileHL7231() = 0;
  virtual void SetAHMLTestProfileHL7231(bool value) = 0;
  virtual bool GetAHMLTestProfilePAGSIP() = 0;
  virtual void SetAHMLTestProfilePAGSIP(bool value) = 0;
  virtual bool GetAHMLTestProfileRef47006() = 0;
  virtual void SetAHMLTestProfileRef47006(bool value) = 0;
  virtual bool GetAHMLTestProfileRefHelnk() = 0;
  virtual void SetAHMLTestProfileRefHelnk(bool value) = 0;
  virtual bool GetAHMLTestProfileRefHelk2() = 0;
  virtual void SetAHMLTestProfileRefHelk2(bool value) = 0;
  virtual bool GetAHMLTestProfileRefAdrc() = 0;
  virtual void SetAHMLTestProfileRefAdrc(bool value) = 0;
  virtual bool GetAHMLTestProfileRefNids() = 0;
  virtual void SetAHMLTestProfileRefNids(bool value) = 0;
  virtual std::string GetAHMLUsername() = 0;
  virtual void SetAHMLUsername(const std::string& value) = 0;
  virtual std::string GetTestLogDirectory() = 0;
  virtual void SetTestLogDirectory(const std::string& value) = 0;
};

class IGNUPGConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{ACCB6D60-5936-4223-8416-A0B206ADA2BA}"};
  virtual std::string GetDefaultKey() = 0;
  virtual void SetDefaultKey(const std::string& value) = 0;
  virtual std::string GetKeyringFolder() = 0;
  virtual void SetKeyringFolder(const std::string& value) = 0;
  // The cached pass phrase, else the user's answer (cached when not empty).
  virtual std::string GetPassPhrase(const std::string& keyName) = 0;
  // An empty pass phrase forgets the key's.
  virtual void SetPassPhrase(const std::string& keyName, const std::string& passPhrase) = 0;
};

class TOrderConfig : public TConfigObjectBase, public IOrderConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetAusClin() override;
  void SetAusClin(bool value) override;
  bool GetAnyOrder() override;
  void SetAnyOrder(bool value) override;
  bool GetAusPath() override;
  void SetAusPath(bool value) override;
  bool GetAusRad() override;
  void SetAusRad(bool value) override;
  bool GetOrderCustomAccept() override;
  void SetOrderCustomAccept(bool value) override;
  bool GetOrderAccept() override;
  void SetOrderAccept(bool value) override;
  std::string GetOrderCustom() override;
  void SetOrderCustom(const std::string& value) override;
  bool GetUseNehtaPathRequest() override;
  void SetUseNehtaPathRequest(bool value) override;
  Ref<IHL7HD> GetPathLab() override;
  void SetPathLab(const Ref<IHL7HD>& value) override;
  Ref<IHL7HD> GetRadiologist() override;
  void SetRadiologist(const Ref<IHL7HD>& value) override;
  std::vector<std::string> GetOrderGroups() override;
  std::vector<std::string> GetOrderGroup(const std::string& name) override;
  std::vector<std::string> GetSendoutReports() override;
  void SetOrderGroups(const std::vector<std::string>* lines) override;
  void SetSendoutReports(const std::vector<std::string>* lines) override;
  bool IsSendoutReport(const std::string& name, const Ref<IHL7CE>& code) override;
  std::string GetSendoutReport(const std::string& name) override;
};

class THL7Identity : public TConfigObjectBase, public IHL7Identity {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  Ref<IHL7HD> GetAssigningAuthority() override;
  Ref<IHL7HD> GetAssigningFacility() override;
  Ref<IHL7HDList> GetOtherAssigningFacilities() override;
  void LoadAssigningAuthority(const Ref<IHL7HD>& hd) override;
  void LoadAssigningFacility(const Ref<IHL7HD>& hd) override;
  void SetAssigningAuthority(const Ref<IHL7HD>& hd) override;
  void SetAssigningFacility(const Ref<IHL7HD>& hd) override;
  void SetOtherAssigningFacilities(const Ref<IHL7HDList>& list) override;

 private:
  void Load(const std::string& prefix, const Ref<IHL7HD>& hd);
  void Save(const std::string& prefix, const Ref<IHL7HD>& hd);
};

class TPIDConfig : public TConfigObjectBase, public IPIDConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  bool GetAddressRetrieve() override;
  void SetAddressRetrieve(bool value) override;
  int32_t GetPIDMaxID() override;
  void SetPIDMaxID(int32_t value) override;
  bool GetPhoneRetrieve() override;
  void SetPhoneRetrieve(bool value) override;
};

class TComplianceConfig : public TConfigObjectBase, public IComplianceConfig {
 public:
  using TConfigObjectBase::TConfigObjectBase;
  std::string GetAHMLPassword() override;
  void SetAHMLPassword(const std::string& value) override;
  bool GetAHMLPostIncomingMessages() override;
  void SetAHMLPostIncomingMessages(bool value) override;
  bool GetAHMLPostOutgoingMessages() override;
  void SetAHMLPostOutgoingMessages(bool value) override;
  bool GetAHMLTestProfileAS4700_2() override;
  void SetAHMLTestProfileAS4700_2(bool value) override;
  bool GetAHMLTestProfileHL7231() override;
  void SetAHMLTestProfileHL7231(bool value) override;
  bool GetAHMLTestProfilePAGSIP() override;
  void SetAHMLTestProfilePAGSIP(bool value) override;
  bool GetAHMLTestProfileRef47006() override;
  void SetAHMLTestProfileRef47006(bool value) override;
  bool GetAHMLTestProfileRefHelnk() override;
  void SetAHMLTestProfileRefHelnk(bool value) override;
  bool GetAHMLTestProfileRefHelk2() override;
  void SetAHMLTestProfileRefHelk2(bool value) override;
  bool GetAHMLTestProfileRefAdrc() override;
  void SetAHMLTestProfileRefAdrc(bool value) override;
  bool GetAHMLTestProfileRefNids() override;
  void SetAHMLTestProfileRefNids(bool value) override;
  std::string GetAHMLUsername() override;
  void SetAHMLUsername(const std::string& value) override;
  std::string GetTestLogDirectory() override;
  void SetTestLogDirectory(const std::string& value) override;
};

// Pass phrases live only in memory and never reach the store or the log.
class TGNUPGConfig : public TConfigObjectBase, public IGNUPGConfig {
 public:
  explicit TGNUPGConfig(Ref<IFramework> framework);
  ~TGNUPGConfig() override;
  std::string GetDefaultKey() override;
  void SetDefaultKey(const std::string& value) override;
  std::string GetKeyringFolder() override;
  void SetKeyringFolder(const std::string& value) override;
  std::string GetPassPhrase(const std::string& keyName) override;
  void SetPassPhrase(const std::string& keyName, const std::string& passPhrase) override;

 private:
  // Key name (any case) to pass phrase.
  std::vector<std::pair<std::string, std::string>> cache_;
  TMclCriticalSection cacheLock_;
};

}  // namespace qv
