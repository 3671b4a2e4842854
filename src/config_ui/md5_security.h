// The editor's own login ("IebLogin", "RUNTIME"): a local user list in the
// global settings (section USERS), passwords only as salted MD5 digests, and
// a record check that catches rights edited by hand.
//
// A record is rights ":" hash "." check, where hash = MD5(upper(user) +
// password) and check = MD5(upper(user + salt + rights + hash)). No account
// has a built-in password: while USERS is empty, the first login has the
// user choose SYSDBA's password.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "security/login.h"

namespace qv {

struct TLocalUser {
  std::string name;
  std::string value;  // the hash (GetUsers) or a new password (SetUsers)
  int32_t rights = 0;
};

class TMD5Security : public TebInterfacedObject, public IebLoginService, public TebUserRightsOf {
 public:
  explicit TMD5Security(Ref<IFramework> framework = {});

  static std::string RecordFor(const std::string& user, const std::string& password, int32_t rights);

  // IebLogin
  bool GetLoginOption() override { return option_; }
  void SetLoginOption(bool value) override { option_ = value; }
  bool IsLoggedIn() override { return loggedIn_; }
  void SetLoggedIn(bool value) override;
  bool CheckPassword(const std::string& user, const std::string& password) override;
  // Authenticate: the check, and the record's rights.
  bool VerifyLogin(const std::string& user, const std::string& password, int32_t& rights) override;
  std::string GetUserName() override { return userName_; }
  // The digest of the logged-in user's password, never the password.
  std::string GetPassword() override { return passwordDigest_; }
  int32_t GetUserLevel() override { return rights_; }
  void AddUser(const std::string& user, const std::string& password, int32_t rights) override;
  Ref<IHL7XCNList> GetXCNList() override { return user_.GetXCNList(); }
  // "name=hash" per valid user.
  void ListUsers(std::vector<std::string>* list) override;
  // "name=password" lines with rights 0 (SetUsers carries rights).
  void ReplaceUsers(const std::vector<std::string>* list) override;
  bool Login() override;
  void Logout() override;
  void DeleteUser(const std::string& user) override;
  void ChangePassword(const std::string& user, const std::string& password) override { SetPassword(user, password); }
  void ChangeUserLevel(const std::string& user, int32_t rights) override { SetRights(user, rights); }
  bool ChangePasswordDialog(const std::string& user) override;
  bool IsRootUser() override { return rights_ == kRootRights; }
  void FlushUsers() override;
  std::string GetIdentitiesText() override { return {}; }
  void GetXCN(Ref<IHL7XCN>& xcn) override { xcn = CurrentXCN(); }
  void UserRights(Ref<IebUserRights>& rights) override { rights = Ref<IebUserRights>(this); }

  void SetPassword(const std::string& user, const std::string& password);
  void SetRights(const std::string& user, int32_t rights);
  void GetUsers(std::vector<TLocalUser>& list);
  void SetUsers(const std::vector<TLocalUser>& list);

  // IUserRights: the user object answers for the rights given at login.
  bool CanViewFullMIMS() override { return user_.HasRight(17); }
  bool Can_Create_Install_Token() { return user_.HasRight(28); }
  int32_t GetUserlevel() override { return rights_; }
  void SetUserlevel(int32_t rights) override { rights_ = rights; }
  Ref<IHL7XCN> CurrentXCN() override;

  THL7Security& User() { return user_; }

 protected:
  THL7Security& Sec() override { return user_; }

 private:
  Ref<IFramework> Framework() const { return framework_ ? framework_ : GetFramework(); }
  // The user's valid record: rights and hash; false for none or an edited one.
  bool ReadUser(const std::string& user, int32_t& rights, std::string& hash);
  bool AnotherRoot(const std::string& user);
  void WriteRecord(const std::string& user, const std::string& record);
  static void CheckPasswordRule(const std::string& user, const std::string& password);
  [[noreturn]] void Refuse(const std::string& text);
  void ChooseFirstPassword();

  Ref<IFramework> framework_;
  bool loggedIn_ = false;
  bool option_ = false;
  int32_t rights_ = 0;
  THL7Security user_;
  std::string userName_;
  std::string passwordDigest_;
};

}  // namespace qv
