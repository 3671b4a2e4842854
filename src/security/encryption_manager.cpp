/*
 * Keeps a locked table of engine factories and builds a new engine for each request. Lookups by
 * name, by type or by a text's look pick a record, and Make turns it into an engine bound to a
 * framework. The null engine copies texts through and takes user name and password from the login
 * service. The functions at the end hand out registries that already hold that engine.
 */
#include "security/encryption_manager.h"

#include <mutex>

#include "framework/user_dialogs.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "security/login.h"
#include "util/exception_factory.h"

namespace qv {
namespace {

// Indexed by TEncryptionType, and GetTypeFromName casts the index back, so the order must follow
// the enumeration.
const char* const kTypeNames[] = {"etPGP", "etLockBox", "etPKI", "etGNUPG", "etNone", "etUnknown"};

using Lock = std::lock_guard<std::recursive_mutex>;

void RegisterNullEngine(IEncryptionManager& manager) {
  manager.RegisterEngine(etNone, "None", [] { return Ref<IEncryptionEngine>(MakeRef<TNullEncryptionEngine>()); });
}

Ref<IFramework> EngineFramework(const Ref<IFramework>& own) { return own ? own : GetFramework(); }

}  // namespace

std::string EncryptionTypeName(TEncryptionType type) {
  // A value past etUnknown is written as its number instead of reading beyond the table.
  return type <= etUnknown ? kTypeNames[type] : std::to_string(static_cast<int>(type));
}

// The null engine.

void TNullEncryptionEngine::LoadPublicKey(const std::string&) {
  ExceptionFactory().RaiseError<EHL7EncryptionError>(this, "Null encryption cannot load a public key");
}

std::string TNullEncryptionEngine::GetUserName() {
  return LoginService(EngineFramework(framework_))->GetUserName();
}

std::string TNullEncryptionEngine::GetPassword() {
  return LoginService(EngineFramework(framework_))->GetPassword();
}

void TNullEncryptionEngine::DecryptAndVerify(const std::string& text, std::string& signer, std::string& detail, bool,
                                             std::string& plain) {
  plain = text;
  // Cleared so that a signer left in the caller's strings from an earlier reply is not taken for
  // this one's.
  signer.clear();
  detail.clear();
}

std::string TNullEncryptionEngine::GetDefaultKeyName() { return GetUserName(); }

void TNullEncryptionEngine::Setup() { ShowInformationBox("No setup required"); }

// The registry.

Ref<IEncryptionEngine> TEncryptionManager::Make(const TEncryptionRecord& record) {
  // Call with the lock held: the record lies inside records_, where a registration may move it.
  Ref<IEncryptionEngine> engine = record.factory();
  if (!engine) throw EIntfCastError();
  // The record carries its manager's framework from registration. In the process-wide registry
  // that is null, so the process framework is looked up at each making.
  engine->SetFramework(record.framework ? record.framework : qv::GetFramework());
  return engine;
}

const TEncryptionManager::TEncryptionRecord* TEncryptionManager::ByType(TEncryptionType type) {
  // When a type is registered twice, the first record wins. The pointer holds only until the next
  // registration, so callers keep the lock while they use it.
  for (const auto& r : records_)
    if (r.type == type) return &r;
  return nullptr;
}

int32_t TEncryptionManager::GetCount() {
  Lock g(lock_.Native());
  return static_cast<int32_t>(records_.size());
}

void TEncryptionManager::CollectKeyLists(std::vector<std::string>& list) {
  Lock g(lock_.Native());
  for (const auto& r : records_) {
    // A list of its own for each engine, appended after the catch: keys gathered before a failure
    // are still passed on.
    std::vector<std::string> keys;
    try {
      Make(r)->ListKeys("", keys);
    } catch (const std::exception& e) {
      // One engine's failure must not hide the keys of the others.
      try {
        // Reporting has its own try, because an exception leaving the handler would end the loop.
        // GetFramework takes the lock again, which the recursive mutex permits.
        Ref<IFramework> fw = GetFramework();
        fw->GetLog()->LogException(e);
        fw->GetStatusManager()->ShowText(e.what(), 0);
      } catch (...) {
      }
    }
    list.insert(list.end(), keys.begin(), keys.end());
  }
}

Ref<IEncryptionEngine> TEncryptionManager::FindEngine(const std::string& name) {
  Lock g(lock_.Native());
  Assert(!name.empty(), "No encryption type specified");
  std::string bare = name;
  // Only a lower-case "et" is taken off; the rest is matched without regard to case, so "etpgp"
  // reaches an engine registered as "PGP".
  if (bare.size() >= 2 && bare.compare(0, 2, "et") == 0) bare.erase(0, 2);
  for (const auto& r : records_)
    if (SameText(r.name, bare)) return Make(r);
  // No return follows, so RaiseError must not come back. The message carries the name as the
  // caller gave it.
  ExceptionFactory().RaiseError<EHL7EncryptionError>(this, name + " Encryption not available");
}

void TEncryptionManager::ListEngines(std::vector<std::pair<std::string, TEncryptionType>>& list) {
  Lock g(lock_.Native());
  for (const auto& r : records_) list.emplace_back(r.name, r.type);
}

TEncryptionType TEncryptionManager::DetectEncryptionType(const std::string& text) {
  // A type without an engine is passed over; with none of them registered the
  // type cannot be told, which is "unknown" rather than an error.
  Lock g(lock_.Native());
  // Tells "asked and not recognised" from "nobody to ask".
  bool asked = false;
  // The order decides when several engines would accept the text. The null engine is left out
  // because it recognises every text and would always match.
  for (TEncryptionType t : {etPGP, etGNUPG, etPKI}) {
    const TEncryptionRecord* r = ByType(t);
    if (!r) continue;
    asked = true;
    if (Make(*r)->Recognises(text)) return t;
  }
  // With only the null engine registered the answer is etUnknown; with PGP registered and not
  // recognising the text it is etNone.
  return asked ? etNone : etUnknown;
}

Ref<IEncryptionEngine> TEncryptionManager::GetEngineByType(TEncryptionType type) {
  Lock g(lock_.Native());
  if (const TEncryptionRecord* r = ByType(type)) return Make(*r);
  ExceptionFactory().RaiseError<EHL7EncryptionError>(this, EncryptionTypeName(type) + " Encryption not available");
}

Ref<IFramework> TEncryptionManager::GetFramework() {
  // The process framework is asked for each time, not kept: the process-wide
  // registry outlives the framework's release at shut-down.
  Lock g(lock_.Native());
  return framework_ ? framework_ : qv::GetFramework();
}

void TEncryptionManager::RegisterEngine(TEncryptionType type, const std::string& name, TEngineFactory factory) {
  Lock g(lock_.Native());
  // Duplicates are not refused: a second record of the same type counts in GetCount and
  // ListEngines, while lookup by type stays with the first.
  records_.push_back({type, framework_, name, std::move(factory)});
}

// Needs no lock, as it reads only the constant table. "ETPGP" matches in the first loop and "pgp"
// in the second; an empty name matches nothing and gives etNone.
TEncryptionType TEncryptionManager::GetTypeFromName(const std::string& name) {
  // Names are matched without regard to case, every value by its own
  // name; the short form names an engine only, so "Unknown" reads as etNone.
  for (int t = etPGP; t <= etUnknown; ++t)
    if (SameText(name, kTypeNames[t])) return static_cast<TEncryptionType>(t);
  for (int t = etPGP; t <= etNone; ++t)
    if (SameText("et" + name, kTypeNames[t])) return static_cast<TEncryptionType>(t);
  return etNone;
}

TEncryptionTypes TEncryptionManager::GetAvailableTypes() {
  Lock g(lock_.Native());
  TEncryptionTypes set = 0;
  // One bit per type, so a type must stay below 8 to fit. PGP at 0 and None at 4 give 1 + 16 = 17.
  for (const auto& r : records_) set |= static_cast<TEncryptionTypes>(1u << r.type);
  return set;
}

bool TEncryptionManager::IsTypeAvailable(int type) {
  // The set has eight bits, and a shift by a negative number is undefined, so numbers outside 0 to
  // 7 answer false.
  if (type < 0 || type > 7) return false;
  return (GetAvailableTypes() >> type) & 1u;
}

Ref<IEncryptionManager> GetEncryptionManager() {
  static std::once_flag once;
  static Ref<IEncryptionManager> manager;
  // Other threads wait here until the null engine is registered too, so none sees a half-filled
  // registry. If the first attempt throws, the next call tries again.
  std::call_once(once, [] {
    manager = MakeRef<TEncryptionManager>();
    RegisterNullEngine(*manager);
  });
  return manager;
}

Ref<IEncryptionManager> GetFrameworkEncryptionManager(const Ref<IFramework>& framework) {
  // Frameworks are compared by identity; null counts as the process framework.
  if (!framework || framework.get() == GetFramework().get()) return GetEncryptionManager();
  // Not kept here: each call makes another registry, so engines added to one are absent from the
  // next. The caller must hold on to it.
  Ref<IEncryptionManager> manager = MakeRef<TEncryptionManager>(framework);
  RegisterNullEngine(*manager);
  return manager;
}

}  // namespace qv
