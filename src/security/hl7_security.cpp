/*
 * Builds the record of a user's identities and rights from the settings, a security token or a
 * practice directory entry. identities_ and identityRights_ run in parallel, so a change to one
 * must be made in the other, while xcnList_ holds copies for callers and may be shorter. Both
 * loaders start with Clear, and ChooseIdentity later narrows several identities to one. Token
 * rights follow the chosen identity; rights given at construction survive loading from the
 * settings.
 */
#include "security/hl7_security.h"

#include <mutex>
#include <stdexcept>

#include "config/config_codecs.h"
#include "config/framework_config.h"
#include "config/identity_config.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "security/encryption_manager.h"
#include "security/login.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {
namespace {

std::mutex& FixLock() {
  static std::mutex m;
  return m;
}
TFixXCN& InstalledFix() {
  static TFixXCN fix;
  return fix;
}

// The framework learns the permission names before anything else starts.
const bool kStartRegistered = [] {
  GetFramework()->RegisterStartStop(1, "HL7SecurityObj", [] { GetFramework()->SetPermissionNames(HL7PermissionNames()); },
                                    nullptr);
  return true;
}();

std::vector<std::string> FrameworkPermissionNames(const Ref<IFramework>& fw) {
  try {
    return fw->GetPermissionNames();
  } catch (const std::exception&) {
    return {};
  }
}

// Splits at the first c only: "A^B^C" at '^' returns "A" and leaves "B^C" in rest. rest may be
// null but must not point at s, which is read again after rest is written.
std::string PartBefore(const std::string& s, char c, std::string* rest) {
  const auto p = s.find(c);
  if (p == std::string::npos) {
    if (rest) rest->clear();
    return s;
  }
  if (rest) *rest = s.substr(p + 1);
  return s.substr(0, p);
}

// stoll throws on empty or non-numeric text, and the used count catches a tail as in "12x".
// 2147483648 parses but fails the range test. On failure value is unchanged.
bool ParseInt32(const std::string& text, int32_t& value) {
  try {
    size_t used = 0;
    const long long v = std::stoll(text, &used, 10);
    if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// A name's position is its bit number and must agree with the HasRight calls in TebUserRightsOf:
// "Mark Results as Reviewed" is at index 5, so its bit is 1 << 5 = 32. Reordering would change
// what existing rights values grant.
const std::vector<std::string>& HL7PermissionNames() {
  static const std::vector<std::string> names = {
      "Post ORU Messages",
      "View Own  Results",
      "View Own Restricted Results",
      "View All Unrestricted Results",
      "View All Results",
      "Mark Results as Reviewed",
      "Edit Client Configuration",
      "Edit Server Configuration",
      "Create Provisional Reports",
      "Send Medical reports",
      "Auto Add default user",
      "Edit STF records",
      "Lookup STF Records",
      "Do Bulk STF Retrieves",
      "Retrieve Routing Information",
      "Can Run Backup Server",
      "Can Run File based Backup",
      "Can View Abbrev. MIMS",
      "Can View Full MIMS",
      "Can Edit Practice Configuration",
      "Can Alter Future Schedules",
      "Can View Appointments",
      "Can Make Appointment",
      "Can Insert Or Delete Slots",
      "Can Alter Slot Resources",
      "Can Send Specific Reports",
      "Can Manage Orders",
      "Can Modify Templates",
  };
  return names;
}

void SetFixXCN(TFixXCN fix) {
  std::lock_guard<std::mutex> g(FixLock());
  InstalledFix() = std::move(fix);
}

void FixXCN(const Ref<IHL7XCN>& xcn, const std::string& nameType, bool fromStaffCache) {
  TFixXCN fix;
  {
    // The fixer is copied under the lock and called after its release. The mutex is not recursive,
    // so a fixer calling SetFixXCN or FixXCN would otherwise deadlock.
    std::lock_guard<std::mutex> g(FixLock());
    fix = InstalledFix();
  }
  if (fix) fix(xcn, nameType, fromStaffCache);
}

THL7Security::THL7Security(Ref<IFramework> framework)
    : framework_(std::move(framework)), xcnList_(cfg::XCNListFromText("")) {}

THL7Security::THL7Security(const std::string& userName, TEncryptionType encryptionType, int32_t rights,
                           Ref<IFramework> framework)
    : THL7Security(std::move(framework)) {
  rights_ = rights;
  EncryptionType = encryptionType;
  // etUnknown becomes the first available type whose engine selects the key, tried in the order
  // PGP, GNUPG, PKI. If none does, etNone stays.
  if (EncryptionType == etUnknown) {
    EncryptionType = etNone;
    // The delegated constructor has moved from framework, so only framework_ is usable here.
    Ref<IEncryptionManager> manager = GetFrameworkEncryptionManager(framework_);
    for (TEncryptionType t : {etPGP, etGNUPG, etPKI}) {
      if (!manager->IsTypeAvailable(t)) continue;
      if (manager->GetEngineByType(t)->SelectKey(userName)) {
        EncryptionType = t;
        break;
      }
    }
  }
  LoadUserIdentities(userName);
  UserName = userName;
  PermissionNames = FrameworkPermissionNames(Framework());
}

THL7Security THL7Security::CreateFromZDL(const Ref<IZDL>& zdl, Ref<IFramework> framework) {
  THL7Security s(std::move(framework));
  // 32 is bit 5 alone, "Mark Results as Reviewed" in HL7PermissionNames.
  s.rights_ = 32;
  s.UserName = zdl->GetKey_name();
  const std::string kind = "et" + zdl->GetEncryption_Type();
  s.EncryptionType = etPGP;
  for (int t = etPGP; t <= etUnknown; ++t)
    if (SameText(EncryptionTypeName(static_cast<TEncryptionType>(t)), kind)) s.EncryptionType = static_cast<TEncryptionType>(t);
  if (s.UserName.empty()) {
    if (Ref<IHL7EMD> mail = zdl->GetEmail_Config()) s.UserName = mail->GetPublic_Key_Name();
  }
  if (s.UserName.empty())
    ExceptionFactory().RaiseError<EHL7ConfigError>(nullptr, "No valid encryption key in ZDL");
  if (Ref<IHL7XCNList> doctors = zdl->GetDoctors_List()) {
    for (int i = 0; i < doctors->Count(); ++i) {
      Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
      CopyXCN(doctors->Item(i), xcn);
      s.identities_.push_back(xcn);
      // fromToken_ stays false here, so this 0 does not replace the 32 in rights_ when
      // ChooseIdentity runs.
      s.identityRights_.push_back(0);
    }
  }
  s.PermissionNames = FrameworkPermissionNames(s.Framework());
  return s;
}

Ref<IFramework> THL7Security::Framework() const { return framework_ ? framework_ : GetFramework(); }

// Empties xcnList_ in place instead of replacing it, because GetXCNList hands out that same
// object. rights_ is not touched.
void THL7Security::Clear() {
  identities_.clear();
  identityRights_.clear();
  for (int n = xcnList_->Count(); n > 0; --n) xcnList_->Delete(0);
}

Ref<IHL7XCN> THL7Security::AddIdentity(const std::string& id, const std::string& family, const std::string& given) {
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  xcn->SetIDNumber(id);
  xcn->SetFamilyName(family);
  xcn->SetGivenName(given);
  FixXCN(xcn, "L", false);
  identities_.push_back(xcn);
  identityRights_.push_back(0);
  return xcn;
}

// index must be valid, since erasing outside a vector is undefined. xcnList_ has its own check
// because CreateFromZDL fills identities_ without it.
void THL7Security::DeleteIdentity(int index) {
  identities_.erase(identities_.begin() + index);
  identityRights_.erase(identityRights_.begin() + index);
  if (index < xcnList_->Count()) xcnList_->Delete(index);
}

// Counts down so that a deletion does not shift entries still to be visited: with three identities
// and index 1, entry 2 goes, then entry 0. An index out of range would delete them all, so it must
// be checked beforehand.
void THL7Security::ChooseIdentity(int index) {
  for (int i = IdentityCount() - 1; i >= 0; --i)
    if (i != index) DeleteIdentity(i);
  if (fromToken_ && IdentityCount() == 1) rights_ = identityRights_[0];
}

void THL7Security::LoadUserIdentities(const std::string& userName) {
  Ref<IFramework> fw = Framework();
  Ref<ISync> sync = fw->GetSync();
  TebReadLock<ISync> lock(*sync);
  Clear();
  fromToken_ = false;
  Ref<IebGlobalStorage> storage = fw->GetGlobalStorage();
  // Each key is an identifier and its value "family^given": key "ab12" with "Smith^John" becomes
  // AB12, SMITH, JOHN. Text after a second '^' stays in the given name.
  if (storage->SectionExists(userName)) {
    std::vector<std::string> keys;
    storage->ReadSection(userName, keys);
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string given;
      const std::string family = PartBefore(AsciiUpper(storage->ReadString(userName, keys[i], "")), '^', &given);
      Ref<IHL7XCN> xcn = AddIdentity(AsciiUpper(keys[i]), family, given);
      CopyXCN(xcn, xcnList_->Item(static_cast<int>(i)));
    }
  } else {
    // Without a section the user gets a placeholder identity, whose names are the ones
    // isNonMedicalUser looks for.
    AddIdentity(userName, "user", "non medical");
  }
}

void THL7Security::LoadFromToken(const std::string& text) {
  Clear();
  fromToken_ = true;
  std::vector<std::string> lines;
  std::string line;
  // Runs one step past the end to close a last line without a line break. The empty line that
  // "\r\n" produces is skipped below.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  for (const std::string& raw : lines) {
    const std::string l = Trim(raw);
    if (l.empty()) continue;
    std::string rest, afterFirst, third;
    // "123=SMITH^JOHN^32" splits into 123, SMITH, JOHN and 32. A line without '=' becomes an
    // identifier with empty names, and missing or unreadable rights count as 0.
    const std::string id = PartBefore(l, '=', &rest);
    const std::string family = PartBefore(rest, '^', &afterFirst);
    const std::string given = PartBefore(afterFirst, '^', &third);
    Ref<IHL7XCN> xcn = AddIdentity(id, family, given);
    CopyXCN(xcn, xcnList_->Item(IdentityCount() - 1));
    int32_t r = 0;
    if (!ParseInt32(third, r)) r = 0;
    identityRights_.back() = r;
  }
  // Until the user has chosen among several identities, none's rights apply.
  rights_ = IdentityCount() == 1 ? identityRights_[0] : 0;
}

void THL7Security::WriteIdentities(std::vector<std::string>* list) const {
  Assert(list != nullptr, "WriteIdentities needs a list");
  for (const auto& x : identities_) list->push_back(x->GetIDNumber() + "=" + x->GetFamilyName() + "^" + x->GetGivenName());
}

std::string THL7Security::GetIdentitiesText() const {
  std::vector<std::string> lines;
  WriteIdentities(&lines);
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

bool THL7Security::isNonMedicalUser() const {
  return identities_.size() == 1 && SameText(Trim(identities_[0]->GetFamilyName()), "user") &&
         SameText(Trim(identities_[0]->GetGivenName()), "non medical");
}

bool THL7Security::CanSendOutReport(const Ref<IHL7CE>& ce) const {
  Ref<IFramework> fw = Framework();
  Ref<IebUserRights> rights;
  // Asks for the rights held by the framework's login service, which need not equal this object's
  // rights_.
  LoginService(fw)->UserRights(rights);
  if (rights && rights->CanSend_Medical_Reports()) return true;
  Ref<IFrameworkConfig> config = framework_ ? CreateFrameworkConfig(framework_) : GetFrameworkConfig();
  const std::string value = config->GetOrderConfig()->GetSendoutReport("LOGGED_IN");
  if (value.empty()) return false;
  // A configured list that cannot be parsed is logged and counts as a refusal. Errors in fetching
  // the setting lie outside the try and reach the caller.
  try {
    return CEListContains(ce, cfg::CEListFromText(value));
  } catch (const std::exception& e) {
    Ref<IebLog> log = fw->GetLog();
    log->LogMessage(2, "Error getting send out config", "");
    log->LogException(e);
    return false;
  }
}

std::string THL7Security::Describe() const {
  return UserName + "\r\n" + EncryptionTypeName(EncryptionType) + "\r\n" + std::to_string(rights_);
}

}  // namespace qv
