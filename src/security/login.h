// The login services: who uses the program and what the user may do.
// TLoginTcp ("IebLogin", "RUNTIME") checks a name and password against the
// messaging server's security token; TLoginPGP ("IebLogin", "PGP") takes the
// token as the connection stands and refuses administration.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/services.h"
#include "framework/user_dialogs.h"
#include "security/hl7_security.h"

namespace qv {

// The operations of the login service the framework hands out (GetLogin).
class IebLoginService : public virtual IebLogin {
 public:
  virtual bool GetLoginOption() = 0;
  virtual void SetLoginOption(bool value) = 0;
  virtual bool IsLoggedIn() = 0;
  virtual void SetLoggedIn(bool value) = 0;
  virtual bool CheckPassword(const std::string& user, const std::string& password) = 0;
  virtual bool VerifyLogin(const std::string& user, const std::string& password, int32_t& level) = 0;
  virtual std::string GetUserName() = 0;
  virtual std::string GetPassword() = 0;
  virtual int32_t GetUserLevel() = 0;
  virtual void AddUser(const std::string& user, const std::string& password, int32_t level) = 0;
  virtual Ref<IHL7XCNList> GetXCNList() = 0;
  virtual void ListUsers(std::vector<std::string>* list) = 0;
  virtual void ReplaceUsers(const std::vector<std::string>* list) = 0;
  virtual bool Login() = 0;
  virtual void Logout() = 0;
  virtual void DeleteUser(const std::string& user) = 0;
  virtual void ChangePassword(const std::string& user, const std::string& newPassword) = 0;
  virtual void ChangeUserLevel(const std::string& user, int32_t level) = 0;
  virtual bool ChangePasswordDialog(const std::string& user) = 0;
  virtual bool IsRootUser() = 0;
  virtual void FlushUsers() = 0;
  virtual std::string GetIdentitiesText() = 0;
  virtual void GetXCN(Ref<IHL7XCN>& xcn) = 0;
  virtual void UserRights(Ref<IebUserRights>& rights) = 0;
};

// The framework's login service with its operations.
Ref<IebLoginService> LoginService(const Ref<IFramework>& framework);
// The logged-in user's rights on the process framework; nil without a login
// service.
Ref<IebUserRights> CurrentUserRights();
// The logged-in user's provider identity on the process framework; null
// when nobody is logged in (nobody is asked to) or it cannot be had, which
// is logged.
Ref<IHL7XCN> LoggedInProvider();

// A wrong old password in the change-password dialog.
class ELoginException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the login services need of the messaging client. Until it installs
// its own, the token is "ALL", no connection is pooled, and a password
// change fails (there is no server to take it).
struct TLoginRemote {
  // The registrar's cached token, else one asked of the default server.
  std::function<std::string()> getSecurityToken;
  std::function<void()> clearSecurityToken;
  // Drops every pooled connection, so the next ones carry new credentials.
  std::function<void()> dropPooledConnections;
  // The administration call to the "DEFAULT" server; true when the server
  // accepted it, the reply text either way. Errors of the call raise.
  std::function<bool(const std::string& call, const std::string& body, std::string& reply)> sendAdminMessage;
};
TLoginRemote GetLoginRemote();
void SetLoginRemote(TLoginRemote remote);

// The login dialog with a number of tries; refuses other threads.
bool LoginDialog(int tries, std::string& user, std::string& password, const TLoginCheck& check);
// Leaves exactly one identity when it answers true. Without identities it
// tells the user and aborts silently (EAbort).
bool SelectUserDialog(THL7Security* security);

// The identity choice and the logout notices both services share.
class TLoginBase : public TebInterfacedObject, public IebLoginService, public TebUserRightsOf {
 public:
  explicit TLoginBase(Ref<IFramework> framework) : security_(framework), framework_(std::move(framework)) {}
  THL7Security& Security() { return security_; }

  bool GetLoginOption() override { return false; }
  void SetLoginOption(bool) override {}
  bool IsLoggedIn() override { return loggedIn_; }
  void SetLoggedIn(bool value) override;
  Ref<IHL7XCNList> GetXCNList() override { return security_.GetXCNList(); }
  void ReplaceUsers(const std::vector<std::string>*) override {}
  void FlushUsers() override {}
  std::string GetIdentitiesText() override;
  void GetXCN(Ref<IHL7XCN>& xcn) override;
  void UserRights(Ref<IebUserRights>& rights) override { rights = Ref<IebUserRights>(this); }

 protected:
  THL7Security& Sec() override { return security_; }
  Ref<IFramework> Framework() const { return framework_ ? framework_ : GetFramework(); }
  bool ChooseIdentity();
  // Logs in when nobody is; a login cancelled or refused raises
  // EHL7AccessException "Not logged in: the login was cancelled or refused."
  void RequireLogin();
  void LogoutNotices();
  void LoadToken();

  THL7Security security_;
  Ref<IFramework> framework_;
  bool loggedIn_ = false;
  bool identityChosen_ = false;
};

class TLoginTcp : public TLoginBase {
 public:
  explicit TLoginTcp(Ref<IFramework> framework = {}) : TLoginBase(std::move(framework)) {}

  bool CheckPassword(const std::string& user, const std::string& password) override;
  bool VerifyLogin(const std::string& user, const std::string& password, int32_t& level) override;
  std::string GetUserName() override;
  std::string GetPassword() override;
  int32_t GetUserLevel() override { return userLevel_; }
  void AddUser(const std::string&, const std::string&, int32_t) override;
  void ListUsers(std::vector<std::string>*) override;
  bool Login() override;
  void Logout() override;
  void DeleteUser(const std::string&) override;
  void ChangePassword(const std::string& user, const std::string& newPassword) override;
  void ChangeUserLevel(const std::string&, int32_t) override;
  bool ChangePasswordDialog(const std::string& user) override;
  bool IsRootUser() override { return userLevel_ == kRootRights; }

  int32_t GetUserlevel() override { return userLevel_; }
  void SetUserlevel(int32_t level) override { userLevel_ = level; }
  Ref<IHL7XCN> CurrentXCN() override;
  // What the connections send while the check runs (the tests' server
  // looks at it).
  const std::string& GetPasswordField() const { return password_; }

 private:
  // Asks the server with these credentials, whatever is cached.
  bool CheckWithServer(const std::string& user, const std::string& password);

  std::string userName_;
  std::string password_;
  int32_t userLevel_ = 0;
};

class TLoginPGP : public TLoginBase {
 public:
  explicit TLoginPGP(Ref<IFramework> framework = {}) : TLoginBase(std::move(framework)) {}

  bool CheckPassword(const std::string&, const std::string&) override { return true; }
  bool VerifyLogin(const std::string&, const std::string&, int32_t& level) override;
  std::string GetUserName() override;
  // The fixed login password of PGP connections: a setting (LOGIN /
  // PGP_PASSWORD, "ZQJ" by default), never logged or shown.
  std::string GetPassword() override;
  int32_t GetUserLevel() override { return security_.GetRights(); }
  void AddUser(const std::string&, const std::string&, int32_t) override { Forbidden(); }
  void ListUsers(std::vector<std::string>* list) override;
  bool Login() override;
  void Logout() override;
  void DeleteUser(const std::string&) override { Forbidden(); }
  void ChangePassword(const std::string&, const std::string&) override { Forbidden(); }
  void ChangeUserLevel(const std::string&, int32_t) override { Forbidden(); }
  bool ChangePasswordDialog(const std::string&) override { Forbidden(); }
  bool IsRootUser() override { return security_.GetRights() == kRootRights; }

  int32_t GetUserlevel() override { return security_.GetRights(); }
  void SetUserlevel(int32_t level) override { security_.SetRights(level); }
  Ref<IHL7XCN> CurrentXCN() override;

 private:
  [[noreturn]] static void Forbidden() { throw std::runtime_error("Forbidden"); }
};

}  // namespace qv
