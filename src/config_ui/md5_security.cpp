#include "config_ui/md5_security.h"

#include "framework/registrar.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {
namespace {

const TClassRegistration<TMD5Security> kClass("TMD5Security");
const bool kRegistered =
    (Registrar().RegisterImplementation("IebLogin", "TMD5Security", "RUNTIME", ckInterfacedObject), true);

// This build's own: records written by other builds fail their check.
constexpr const char* kSalt = "QV7ADLX4R9TE";
constexpr const char* kUsers = "USERS";

bool ParseRecord(const std::string& user, const std::string& record, int32_t& rights, std::string& hash) {
  const auto colon = record.find(':');
  const std::string rightsText = record.substr(0, colon);
  rights = 0;
  try {
    size_t used = 0;
    const long long v = std::stoll(rightsText, &used, 10);
    if (used == rightsText.size() && v >= INT32_MIN && v <= INT32_MAX) rights = static_cast<int32_t>(v);
  } catch (const std::exception&) {
  }
  const std::string rest = colon == std::string::npos ? "" : record.substr(colon + 1);
  const auto dot = rest.find('.');
  hash = rest.substr(0, dot);
  const std::string check = dot == std::string::npos ? "" : rest.substr(dot + 1);
  if (check != MD5Hex(AsciiUpper(user + kSalt + std::to_string(rights) + hash))) {
    hash.clear();
    return false;
  }
  return true;
}

std::string Record(const std::string& user, const std::string& hash, int32_t rights) {
  const std::string r = std::to_string(rights);
  return r + ":" + hash + "." + MD5Hex(AsciiUpper(user + kSalt + r + hash));
}

std::string HashOf(const std::string& user, const std::string& password) {
  return MD5Hex(AsciiUpper(user) + password);
}

}  // namespace

TMD5Security::TMD5Security(Ref<IFramework> framework) : framework_(framework), user_(framework) {}

std::string TMD5Security::RecordFor(const std::string& user, const std::string& password, int32_t rights) {
  return Record(user, HashOf(user, password), rights);
}

void TMD5Security::Refuse(const std::string& text) { ExceptionFactory().RaiseError<EHL7AccessException>(this, text); }

bool TMD5Security::ReadUser(const std::string& user, int32_t& rights, std::string& hash) {
  Ref<IFramework> fw = Framework();
  Ref<ISync> sync = fw->GetSync();
  TebReadLock<ISync> lock(*sync);
  // Nothing is created by a read: the built-in accounts have no password.
  const std::string record = fw->GetGlobalStorage()->ReadString(kUsers, user, "");
  if (record.empty()) {
    hash.clear();
    rights = 0;
    return false;
  }
  return ParseRecord(user, record, rights, hash);
}

bool TMD5Security::CheckPassword(const std::string& user, const std::string& password) {
  int32_t rights = 0;
  return VerifyLogin(user, password, rights);
}

bool TMD5Security::VerifyLogin(const std::string& user, const std::string& password, int32_t& rights) {
  std::string hash;
  int32_t r = 0;
  if (!ReadUser(user, r, hash) || hash != HashOf(user, password)) return false;
  rights = r;
  return true;
}

void TMD5Security::CheckPasswordRule(const std::string& user, const std::string& password) {
  if (Trim(user).empty() || Trim(password).empty() || Trim(password).size() <= 2)
    ExceptionFactory().RaiseError<EHL7AccessException>(nullptr, "Password must be at least 3 characters");
}

void TMD5Security::WriteRecord(const std::string& user, const std::string& record) {
  Ref<IebGlobalStorage> storage = Framework()->GetGlobalStorage();
  storage->WriteString(kUsers, user, record);
  storage->UpdateFile();
}

void TMD5Security::AddUser(const std::string& user, const std::string& password, int32_t rights) {
  CheckPasswordRule(user, password);
  Ref<ISync> sync = Framework()->GetSync();
  TebWriteLock<ISync> lock(*sync);
  WriteRecord(user, RecordFor(user, password, rights));
}

void TMD5Security::SetPassword(const std::string& user, const std::string& password) {
  CheckPasswordRule(user, password);
  Ref<ISync> sync = Framework()->GetSync();
  TebWriteLock<ISync> lock(*sync);
  int32_t rights = 0;
  std::string hash;
  if (!ReadUser(user, rights, hash)) Refuse("Access denied");
  WriteRecord(user, RecordFor(user, password, rights));
}

bool TMD5Security::AnotherRoot(const std::string& user) {
  std::vector<TLocalUser> users;
  GetUsers(users);
  for (const auto& u : users)
    if (u.name != user && u.rights == kRootRights) return true;
  return false;
}

void TMD5Security::SetRights(const std::string& user, int32_t rights) {
  Ref<ISync> sync = Framework()->GetSync();
  TebWriteLock<ISync> lock(*sync);
  if (rights != kRootRights && !AnotherRoot(user)) Refuse("This would leave no Root Users");
  int32_t old = 0;
  std::string hash;
  if (!ReadUser(user, old, hash)) Refuse("Access denied");
  WriteRecord(user, Record(user, hash, rights));
}

void TMD5Security::DeleteUser(const std::string& user) {
  Ref<ISync> sync = Framework()->GetSync();
  TebWriteLock<ISync> lock(*sync);
  if (!AnotherRoot(user)) Refuse("This would leave no Root Users");
  Ref<IebGlobalStorage> storage = Framework()->GetGlobalStorage();
  storage->DeleteKey(kUsers, user);
  storage->UpdateFile();
}

void TMD5Security::GetUsers(std::vector<TLocalUser>& list) {
  list.clear();
  Ref<IFramework> fw = Framework();
  Ref<ISync> sync = fw->GetSync();
  TebReadLock<ISync> lock(*sync);
  std::vector<std::string> lines;
  fw->GetGlobalStorage()->ReadSectionValues(kUsers, lines);
  for (const auto& line : lines) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    TLocalUser u;
    u.name = line.substr(0, eq);
    if (ParseRecord(u.name, line.substr(eq + 1), u.rights, u.value)) list.push_back(u);
  }
}

void TMD5Security::ListUsers(std::vector<std::string>* list) {
  Assert(list != nullptr, "ListUsers needs a list");
  std::vector<TLocalUser> users;
  GetUsers(users);
  list->clear();
  for (const auto& u : users) list->push_back(u.name + "=" + u.value);
}

void TMD5Security::SetUsers(const std::vector<TLocalUser>& list) {
  bool root = false;
  for (const auto& u : list) root = root || u.rights == kRootRights;
  if (!root) Refuse("This would leave no Root Users");
  Ref<IFramework> fw = Framework();
  Ref<ISync> sync = fw->GetSync();
  TebWriteLock<ISync> lock(*sync);
  std::vector<TLocalUser> current;
  GetUsers(current);
  Ref<IebGlobalStorage> storage = fw->GetGlobalStorage();
  storage->EraseSection(kUsers);
  for (const auto& u : list) {
    std::string hash;
    for (const auto& c : current)
      if (c.name == u.name) hash = c.value;
    if (hash.empty()) {
      if (Trim(u.value).empty()) {
        fw->GetLog()->LogMessage(1, "User not added as invalid password", u.name);
        continue;
      }
      hash = HashOf(u.name, u.value);
    }
    storage->WriteString(kUsers, u.name, Record(u.name, hash, u.rights));
  }
  storage->UpdateFile();
}

void TMD5Security::ReplaceUsers(const std::vector<std::string>* list) {
  Assert(list != nullptr, "ReplaceUsers needs a list");
  std::vector<TLocalUser> users;
  for (const auto& line : *list) {
    const auto eq = line.find('=');
    users.push_back({line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1), 0});
  }
  SetUsers(users);
}

void TMD5Security::FlushUsers() {
  Ref<ISync> sync = Framework()->GetSync();
  TebWriteLock<ISync> lock(*sync);
  Framework()->GetGlobalStorage()->UpdateFile();
}

void TMD5Security::SetLoggedIn(bool value) {
  if (value == loggedIn_) return;
  if (value)
    Login();
  else
    Logout();
}

void TMD5Security::ChooseFirstPassword() {
  std::vector<std::string> keys;
  {
    Ref<ISync> sync = Framework()->GetSync();
    TebReadLock<ISync> lock(*sync);
    Framework()->GetGlobalStorage()->ReadSection(kUsers, keys);
  }
  if (!keys.empty()) return;
  auto dialogs = GetUserDialogs();
  for (;;) {
    std::string password;
    if (!dialogs.choosePassword || !dialogs.choosePassword("SYSDBA", password)) {
      ShowErrorBox("Access denied!");
      throw EAbort();
    }
    try {
      AddUser("SYSDBA", password, kRootRights);
      return;
    } catch (const EHL7AccessException& e) {
      // A password the rule refuses is asked for again, not the end of the login.
      ShowErrorBox(e.what());
    }
  }
}

bool TMD5Security::Login() {
  if (loggedIn_) return true;
  ChooseFirstPassword();
  std::string user, password;
  if (!LoginDialog(3, user, password,
                   [this](const std::string& u, const std::string& p) { return CheckPassword(u, p); })) {
    ShowErrorBox("Access denied!");
    throw EAbort();
  }
  int32_t rights = 0;
  if (!VerifyLogin(user, password, rights)) Refuse("Access Denied");
  rights_ = rights;
  userName_ = user;
  passwordDigest_ = MD5Hex(password);
  loggedIn_ = true;
  user_.SetRights(rights);
  user_.LoadUserIdentities(user);
  Framework()->GetStatusManager()->SignalEvent(3, user, rights, 0);
  return true;
}

void TMD5Security::Logout() {
  if (!loggedIn_) return;
  loggedIn_ = false;
  rights_ = 0;
  userName_.clear();
}

bool TMD5Security::ChangePasswordDialog(const std::string& user) {
  auto dialogs = GetUserDialogs();
  std::string oldPassword, newPassword;
  if (!dialogs.changePassword || !dialogs.changePassword(oldPassword, newPassword)) return false;
  if (!CheckPassword(user, oldPassword)) Refuse("Invalid Password");
  SetPassword(user, newPassword);
  return true;
}

Ref<IHL7XCN> TMD5Security::CurrentXCN() {
  return loggedIn_ && user_.IdentityCount() > 0 ? user_.FirstIdentity() : Ref<IHL7XCN>();
}

}  // namespace qv
