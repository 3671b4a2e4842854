// The record of the logged-in user: provider identities, the rights set
// named by the twenty-eight permissions, and the name and encryption kind
// the user signs with. The login services own one and answer the rights
// interface from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_enums.h"
#include "hl7/hl7_segments.h"

namespace qv {

// The root user: every bit but the sign bit.
constexpr int32_t kRootRights = 2147483647;

// The permission names in bit order (bit n is 1 << n).
const std::vector<std::string>& HL7PermissionNames();

// What the rest of the system asks of the user's rights.
class IebUserRights : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9E47B6F4-8E51-4DEE-AF85-3F7D74FEFCF9}"};
  virtual bool CanEdit_Client_Configuration() = 0;
  virtual bool CanEdit_Server_Configuration() = 0;
  virtual bool CanEdit_Practice_Configuration() = 0;
  virtual bool CanMark_Results_as_Reviewed() = 0;
  virtual bool CanPost_ORU_Messages() = 0;
  virtual bool CanView_All_Results() = 0;
  virtual bool CanView_All_Unrestricted_Results() = 0;
  virtual bool CanView_Own_Restricted_Results() = 0;
  virtual bool CanView_Own_Results() = 0;
  virtual bool CanCreate_Provisional_Reports() = 0;
  virtual bool CanSend_Medical_Reports() = 0;
  virtual bool CanLookup_STF_Records() = 0;
  virtual bool CanEdit_STF_Records() = 0;
  virtual bool CanDo_Bulk_STF_Retrieve() = 0;
  virtual bool CanAdd_Default_User() = 0;
  virtual bool CanRead_Routing_Config() = 0;
  virtual Ref<IHL7XCNList> GetXCNList() = 0;
  virtual bool CanRun_File_Based_Backup() = 0;
  virtual bool isNonMedicalUser() = 0;
  virtual bool CanViewAbbreviatedMIMS() = 0;
  virtual bool CanViewFullMIMS() = 0;
  virtual bool Can_Alter_Future_Schedules() = 0;
  virtual bool Can_Alter_Slot_Resources() = 0;
  virtual bool Can_Insert_Delete_Slots() = 0;
  virtual bool Can_Make_Appointments() = 0;
  virtual bool Can_Manage_Orders() = 0;
  virtual bool Can_Modify_Templates() = 0;
  virtual bool Can_Send_Specific_Reports() = 0;
  virtual bool Can_View_Appointments() = 0;
  virtual int32_t GetUserlevel() = 0;
  virtual bool CanSendOutReport(const Ref<IHL7CE>& ce) = 0;
  virtual Ref<IHL7XCN> CurrentXCN() = 0;
  virtual void ReadXCNValues(const std::string& userName) = 0;
  virtual void SetUserlevel(int32_t level) = 0;
};

// The provider-name fixer of the directories subsystem. Until it installs
// its own, identities are left as they were made.
using TFixXCN = std::function<void(const Ref<IHL7XCN>& xcn, const std::string& nameType, bool fromStaffCache)>;
void SetFixXCN(TFixXCN fix);
void FixXCN(const Ref<IHL7XCN>& xcn, const std::string& nameType, bool fromStaffCache);

class THL7Security {
 public:
  // framework: where settings and the login service come from; empty means
  // the process framework.
  explicit THL7Security(Ref<IFramework> framework = {});
  // A user of the server-side processing: rights given, identities from the
  // settings; etUnknown becomes the type whose engine knows the key name.
  THL7Security(const std::string& userName, TEncryptionType encryptionType, int32_t rights,
               Ref<IFramework> framework = {});
  // A practice directory entry: rights 32, key and encryption kind from it,
  // one identity per doctor. Raises EHL7ConfigError "No valid encryption
  // key in ZDL" when it names no key.
  static THL7Security CreateFromZDL(const Ref<IZDL>& zdl, Ref<IFramework> framework = {});
  THL7Security(THL7Security&&) = default;

  std::vector<std::string> PermissionNames;
  std::string UserName;
  TEncryptionType EncryptionType = etPGP;

  int IdentityCount() const { return static_cast<int>(identities_.size()); }
  Ref<IHL7XCN> GetIdentity(int index) const { return identities_.at(index); }
  Ref<IHL7XCN> FirstIdentity() const { return identities_.at(0); }
  void DeleteIdentity(int index);
  // Keeps only the identity at index, which becomes identity 0; a token's
  // identity brings its own rights.
  void ChooseIdentity(int index);

  void LoadUserIdentities(const std::string& userName);
  // Identities and rights from a security token, one identity per line
  // "identifier=family^given^rights". The rights are those of the chosen
  // identity: with one identity its own, with several none until one is chosen.
  void LoadFromToken(const std::string& text);
  // The rights the token gave the identity at index (0 for settings).
  int32_t IdentityRights(int index) const { return identityRights_.at(index); }

  // Appends "identifier=family^given" per identity; the list must be given.
  void WriteIdentities(std::vector<std::string>* list) const;
  std::string GetIdentitiesText() const;

  bool HasRight(int bit) const { return bit >= 0 && bit < 32 && ((static_cast<uint32_t>(rights_) >> bit) & 1u); }
  int32_t GetRights() const { return rights_; }
  void SetRights(int32_t value) { rights_ = value; }
  Ref<IHL7XCNList> GetXCNList() const { return xcnList_; }

  bool isNonMedicalUser() const;
  bool CanSendOutReport(const Ref<IHL7CE>& ce) const;
  std::string Describe() const;

  Ref<IFramework> Framework() const;

 private:
  void Clear();
  Ref<IHL7XCN> AddIdentity(const std::string& id, const std::string& family, const std::string& given);

  Ref<IFramework> framework_;
  int32_t rights_ = 0;
  std::vector<Ref<IHL7XCN>> identities_;
  std::vector<int32_t> identityRights_;
  bool fromToken_ = false;
  Ref<IHL7XCNList> xcnList_;
};

// The rights interface over a security object; the login services derive
// from it and say where the user level lives.
class TebUserRightsOf : public virtual IebUserRights {
 public:
  bool CanEdit_Client_Configuration() override { return Sec().HasRight(6); }
  bool CanEdit_Server_Configuration() override { return Sec().HasRight(7); }
  bool CanEdit_Practice_Configuration() override { return Sec().HasRight(19); }
  bool CanMark_Results_as_Reviewed() override { return Sec().HasRight(5); }
  bool CanPost_ORU_Messages() override { return Sec().HasRight(0); }
  bool CanView_All_Results() override { return Sec().HasRight(4); }
  bool CanView_All_Unrestricted_Results() override { return Sec().HasRight(3); }
  bool CanView_Own_Restricted_Results() override { return Sec().HasRight(2); }
  bool CanView_Own_Results() override { return Sec().HasRight(1); }
  bool CanCreate_Provisional_Reports() override { return Sec().HasRight(8); }
  bool CanSend_Medical_Reports() override { return Sec().HasRight(9); }
  bool CanLookup_STF_Records() override { return Sec().HasRight(12); }
  bool CanEdit_STF_Records() override { return Sec().HasRight(11); }
  bool CanDo_Bulk_STF_Retrieve() override { return Sec().HasRight(13); }
  bool CanAdd_Default_User() override { return Sec().HasRight(10); }
  bool CanRead_Routing_Config() override { return Sec().HasRight(14); }
  Ref<IHL7XCNList> GetXCNList() override { return Sec().GetXCNList(); }
  bool CanRun_File_Based_Backup() override { return Sec().HasRight(16); }
  bool isNonMedicalUser() override { return Sec().isNonMedicalUser(); }
  bool CanViewAbbreviatedMIMS() override { return Sec().HasRight(17); }
  bool CanViewFullMIMS() override { return Sec().HasRight(18); }
  bool Can_Alter_Future_Schedules() override { return Sec().HasRight(20); }
  bool Can_Alter_Slot_Resources() override { return Sec().HasRight(24); }
  bool Can_Insert_Delete_Slots() override { return Sec().HasRight(23); }
  bool Can_Make_Appointments() override { return Sec().HasRight(22); }
  bool Can_Manage_Orders() override { return Sec().HasRight(26); }
  bool Can_Modify_Templates() override { return Sec().HasRight(27); }
  bool Can_Send_Specific_Reports() override { return Sec().HasRight(25); }
  bool Can_View_Appointments() override { return Sec().HasRight(21); }
  bool CanSendOutReport(const Ref<IHL7CE>& ce) override { return Sec().CanSendOutReport(ce); }
  void ReadXCNValues(const std::string& userName) override { Sec().LoadUserIdentities(userName); }

 protected:
  virtual THL7Security& Sec() = 0;
};

}  // namespace qv
