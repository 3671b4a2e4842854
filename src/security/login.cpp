/*
 * Logs a user in and out and answers for the current name, identity and rights. Both logins load a
 * security token into security_, have one identity chosen and then broadcast its rights; TLoginTcp
 * first asks for a name and password, while TLoginPGP goes straight to the token. Server work goes
 * through installed hooks, which are copied under a lock and called outside it. A declined choice
 * of identity ends in Logout, which clears the token and broadcasts rights 0.
 */
#include "security/login.h"

#include <mutex>
#include <thread>

#include "framework/registrar.h"
#include "framework/security_notice.h"
#include "framework/thread_report.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {
namespace {

const TClassRegistration<TLoginTcp> kTcpClass("TLoginTcp");
const TClassRegistration<TLoginPGP> kPGPClass("TLoginPGP");
const bool kRegistered = [] {
  Registrar().RegisterImplementation("IebLogin", "TLoginTCP", "RUNTIME", ckInterfacedObject);
  Registrar().RegisterImplementation("IebLogin", "TLoginPGP", "PGP", ckInterfacedObject);
  return true;
}();

std::mutex& RemoteLock() {
  static std::mutex m;
  return m;
}
TLoginRemote& InstalledRemote() {
  static TLoginRemote r;
  return r;
}

// An exception from the hook passes through, and VerifyLogin and CheckWithServer rely on it to
// notice a refusal. Without a hook the token is "ALL", which LoadFromToken turns into one identity
// with that identifier, empty names and rights 0.
std::string SecurityToken() {
  auto r = GetLoginRemote();
  return r.getSecurityToken ? r.getSecurityToken() : "ALL";
}
void ClearSecurityToken() {
  auto r = GetLoginRemote();
  if (r.clearSecurityToken) r.clearSecurityToken();
}
void DropPooledConnections() {
  auto r = GetLoginRemote();
  if (r.dropPooledConnections) r.dropPooledConnections();
}

[[noreturn]] void Refuse(const TObject* sender, const std::string& text) {
  ExceptionFactory().RaiseError<EHL7AccessException>(sender, text);
}

// The main thread is the one that first asked for the dialogs: the GUI
// thread in the program, the test thread in tests.
std::thread::id MainThreadId() {
  static const std::thread::id id = std::this_thread::get_id();
  return id;
}
// Calls MainThreadId during static initialisation, so the thread running that becomes the main
// one. Without this line, the first thread to reach LoginDialog would be taken for it.
const std::thread::id kMainThread = MainThreadId();

}  // namespace

Ref<IebLoginService> LoginService(const Ref<IFramework>& framework) {
  return As<IebLoginService>((framework ? framework : GetFramework())->GetLogin());
}

Ref<IebUserRights> CurrentUserRights() {
  Ref<IebUserRights> rights;
  try {
    if (Ref<IebLoginService> login = LoginService(GetFramework())) login->UserRights(rights);
  } catch (const std::exception&) {
    // UserRights may have set rights before throwing, so it is reset; callers must expect an empty
    // result.
    rights = nullptr;
  }
  return rights;
}

Ref<IHL7XCN> LoggedInProvider() {
  try {
    Ref<IebLoginService> login = LoginService(GetFramework());
    // The login state is tested first because GetXCN goes through RequireLogin, which would start
    // a login merely to answer this question.
    if (!login || !login->IsLoggedIn()) return {};
    Ref<IHL7XCN> xcn;
    login->GetXCN(xcn);
    return xcn;
  } catch (const std::exception& e) {
    ThreadLogException(e);
    return {};
  }
}

TLoginRemote GetLoginRemote() {
  std::lock_guard<std::mutex> g(RemoteLock());
  return InstalledRemote();
}

void SetLoginRemote(TLoginRemote remote) {
  std::lock_guard<std::mutex> g(RemoteLock());
  InstalledRemote() = std::move(remote);
}

bool LoginDialog(int tries, std::string& user, std::string& password, const TLoginCheck& check) {
  if (std::this_thread::get_id() != MainThreadId()) throw std::runtime_error("Not logged in!");
  Assert(static_cast<bool>(check), "Passed nil validation procedure to login dialog");
  auto dialogs = GetUserDialogs();
  if (!dialogs.login) return false;  // nobody to ask
  return dialogs.login(tries, user, password, check);
}

// With no identity it tells the user and throws EAbort; a single identity is taken without asking.
// With several, a missing dialog counts as a cancel through -1. The range test matters because
// ChooseIdentity would delete every identity for an index outside it.
bool SelectUserDialog(THL7Security* security) {
  Assert(security != nullptr, "SelectUserDialog needs a security object");
  if (security->IdentityCount() == 0) {
    ShowInformationBox("You are not allowed to login as a user!");
    throw EAbort();
  }
  int chosen = 0;
  if (security->IdentityCount() > 1) {
    std::vector<std::string> lines;
    for (int i = 0; i < security->IdentityCount(); ++i) {
      Ref<IHL7XCN> x = security->GetIdentity(i);
      lines.push_back(x->GetFamilyName() + ", " + x->GetGivenName() + " (" + x->GetIDNumber() + ")");
    }
    auto dialogs = GetUserDialogs();
    chosen = dialogs.selectUser ? dialogs.selectUser(lines) : -1;
    if (chosen < 0 || chosen >= security->IdentityCount()) return false;
  }
  security->ChooseIdentity(chosen);
  return true;
}

// Shared by both services.

void TLoginBase::SetLoggedIn(bool value) {
  if (value == loggedIn_) return;
  if (value)
    Login();
  else
    Logout();
}

void TLoginBase::RequireLogin() {
  // A login cancelled or refused is the user's answer, told as such; an
  // identity missing after a login is the program's fault.
  if (!loggedIn_ && !Login()) Refuse(this, "Not logged in: the login was cancelled or refused.");
  Assert(security_.IdentityCount() > 0, "No user selected and should be - code error");
}

std::string TLoginBase::GetIdentitiesText() {
  RequireLogin();
  return Trim(security_.GetIdentitiesText());
}

void TLoginBase::GetXCN(Ref<IHL7XCN>& xcn) {
  RequireLogin();
  xcn = security_.FirstIdentity();
}

void TLoginBase::LoadToken() { security_.LoadFromToken(SecurityToken()); }

// Login resets identityChosen_ before calling this; if it is still set, nothing is asked or
// broadcast. The rights are broadcast after the choice because with several token identities they
// are 0 until then. A declined choice logs out completely.
bool TLoginBase::ChooseIdentity() {
  if (!identityChosen_ && SelectUserDialog(&security_)) {
    identityChosen_ = true;
    BroadcastUserSecurity(security_.GetRights());
    Ref<IHL7XCN> x = security_.FirstIdentity();
    Framework()->GetStatusManager()->SignalEvent(
        3, x->GetGivenName() + " " + x->GetFamilyName() + " (" + x->GetIDNumber() + ")", security_.GetRights(), 0);
    return true;
  }
  if (!identityChosen_) {
    Logout();
    return false;
  }
  return true;
}

void TLoginBase::LogoutNotices() {
  ClearSecurityToken();
  BroadcastUserSecurity(0);
  Framework()->GetStatusManager()->SignalEvent(3, "Not logged in", 0, 0);
}

// The server login.

bool TLoginTcp::CheckPassword(const std::string& user, const std::string& password) {
  int32_t level = 0;
  return VerifyLogin(user, password, level);
}

bool TLoginTcp::VerifyLogin(const std::string& user, const std::string& password, int32_t& level) {
  // The credentials already in use are accepted without a new token fetch.
  if (loggedIn_ && user == userName_ && password == password_) {
    level = userLevel_;
    return true;
  }
  DropPooledConnections();
  // The connections send these credentials while the token is fetched.
  loggedIn_ = true;
  // loggedIn_ must be true before the fetch: GetUserName and GetPassword start a login when it is
  // false, so a connection asking for them would open a second one.
  userName_ = user;
  password_ = password;
  std::string token;
  try {
    token = SecurityToken();
    security_.LoadFromToken(token);
  } catch (...) {
    // Connections made with the failed credentials are dropped too. The earlier credentials are
    // not restored, so the user ends up logged out.
    DropPooledConnections();
    userName_.clear();
    password_.clear();
    loggedIn_ = false;
    throw;
  }
  // The level is 1 unless digits follow the first ':' on its line: ":5" gives 5 and ":5x" leaves
  // 1. The limit of ten digits keeps stoll from overflowing, and 2147483648 is ten digits long but
  // above INT32_MAX, so 1 stays.
  userLevel_ = 1;
  const auto colon = token.find(':');
  if (colon != std::string::npos) {
    // Digits up to the end of the line; anything else is no number.
    std::string rest = token.substr(colon + 1);
    const auto eol = rest.find_first_of("\r\n");
    if (eol != std::string::npos) rest.resize(eol);
    rest = Trim(rest);
    bool digits = !rest.empty() && rest.size() <= 10;
    for (char c : rest) digits = digits && c >= '0' && c <= '9';
    if (digits) {
      const long long v = std::stoll(rest);
      if (v <= INT32_MAX) userLevel_ = static_cast<int32_t>(v);
    }
  }
  level = userLevel_;
  return true;
}

std::string TLoginTcp::GetUserName() {
  if (!loggedIn_) Login();
  return userName_;
}

std::string TLoginTcp::GetPassword() {
  if (!loggedIn_) Login();
  return password_;
}

void TLoginTcp::AddUser(const std::string&, const std::string&, int32_t) { Refuse(this, "Not allowed from Client"); }
void TLoginTcp::ListUsers(std::vector<std::string>*) { Refuse(this, "Access denied!"); }
void TLoginTcp::DeleteUser(const std::string&) { Refuse(this, "Can't do from client"); }
void TLoginTcp::ChangeUserLevel(const std::string&, int32_t) { Refuse(this, "You cannot change your own Userlevel!"); }

bool TLoginTcp::Login() {
  if (loggedIn_) return true;
  userName_.clear();
  userLevel_ = 0;
  std::string user, password;
  if (!LoginDialog(3, user, password, [this](const std::string& u, const std::string& p) { return CheckPassword(u, p); })) {
    loggedIn_ = false;
    return false;
  }
  int32_t level = 0;
  // If the dialog has already checked these credentials through CheckPassword, this returns at
  // once; otherwise the token is fetched here and a refusal throws. LoadToken then fetches it
  // again, replacing the identities instead of adding to them.
  VerifyLogin(user, password, level);
  LoadToken();
  identityChosen_ = false;
  // ChooseIdentity has already called Logout when it returns false, so no cleanup is needed.
  if (!ChooseIdentity()) return false;
  loggedIn_ = true;
  return true;
}

void TLoginTcp::Logout() {
  userName_.clear();
  password_.clear();
  userLevel_ = 0;
  loggedIn_ = false;
  identityChosen_ = false;
  LogoutNotices();
}

// Tries the credentials by putting them in place and fetching a token, after dropping the
// connections and token of the old ones. On success they stay in place, so ChangePassword runs
// under them; on failure the former name, password and state return. The token is not loaded, so
// identities and rights do not change.
bool TLoginTcp::CheckWithServer(const std::string& user, const std::string& password) {
  const std::string oldUser = userName_, oldPassword = password_;
  const bool wasLoggedIn = loggedIn_;
  DropPooledConnections();
  ClearSecurityToken();
  userName_ = user;
  password_ = password;
  loggedIn_ = true;
  try {
    SecurityToken();
    return true;
  } catch (const std::exception&) {
    DropPooledConnections();
    ClearSecurityToken();
    userName_ = oldUser;
    password_ = oldPassword;
    loggedIn_ = wasLoggedIn;
    return false;
  }
}

void TLoginTcp::ChangePassword(const std::string&, const std::string& newPassword) {
  auto remote = GetLoginRemote();
  if (!remote.sendAdminMessage) Refuse(this, "Passwords can only be changed through the messaging server");
  // Preset so that the refusal below has a text even if the hook fails without writing a reply.
  std::string reply = "Disconnected in Send Admin Message";
  if (!remote.sendAdminMessage("METHOD=CHANGE_PASSWORD", newPassword, reply))
    Refuse(this, "The server did not change the password: " + reply);
  // Stored only after the server has accepted it, since later connections and the shortcut in
  // VerifyLogin use this copy.
  password_ = newPassword;
}

bool TLoginTcp::ChangePasswordDialog(const std::string& user) {
  if (!loggedIn_) SetLoggedIn(true);
  auto dialogs = GetUserDialogs();
  std::string oldPassword, newPassword;
  if (!dialogs.changePassword || !dialogs.changePassword(oldPassword, newPassword)) return false;
  // The server judges the old password, not the copy kept since the login.
  if (!CheckWithServer(user, oldPassword)) throw ELoginException("Invalid Password");
  ChangePassword(user, newPassword);
  return true;
}

// Gives an empty reference when there is no identity and does not start a login, whereas
// TLoginPGP::CurrentXCN may start one.
Ref<IHL7XCN> TLoginTcp::CurrentXCN() {
  return security_.IdentityCount() > 0 ? security_.FirstIdentity() : Ref<IHL7XCN>();
}

// The PGP login.

bool TLoginPGP::VerifyLogin(const std::string&, const std::string&, int32_t& level) {
  level = security_.GetRights();
  return true;
}

std::string TLoginPGP::GetUserName() {
  // After a choice one identity is left, so the name reads like "123=SMITH^JOHN".
  return loggedIn_ ? Trim(security_.GetIdentitiesText()) : "Not logged in";
}

std::string TLoginPGP::GetPassword() {
  Ref<IFramework> fw = Framework();
  Ref<ISync> sync = fw->GetSync();
  // The lock is held until the returned string has been built.
  TebReadLock<ISync> lock(*sync);
  return fw->GetGlobalStorage()->ReadString("LOGIN", "PGP_PASSWORD", "ZQJ");
}

void TLoginPGP::ListUsers(std::vector<std::string>* list) {
  Assert(list != nullptr, "ListUsers needs a list");
  for (int i = 0; i < security_.IdentityCount(); ++i) {
    Ref<IHL7XCN> x = security_.GetIdentity(i);
    list->push_back(x->GetFamilyName() + " " + x->GetGivenName() + " (" + x->GetIDNumber() + ")=junk");
  }
}

bool TLoginPGP::Login() {
  if (loggedIn_) return true;
  LoadToken();
  identityChosen_ = false;
  if (ChooseIdentity()) loggedIn_ = true;
  return loggedIn_;
}

// The flags are reset before the notices, so a listener that asks back finds the user logged out.
void TLoginPGP::Logout() {
  loggedIn_ = false;
  identityChosen_ = false;
  LogoutNotices();
}

Ref<IHL7XCN> TLoginPGP::CurrentXCN() {
  Ref<IHL7XCN> x;
  GetXCN(x);
  return x;
}

}  // namespace qv
