/*
 * Maps typed settings onto keys of the configuration store and keeps the hook through which a pass
 * phrase is asked for. A plain getter reads its key with a default for the unset case, and the
 * matching setter writes the same key; HL7 values travel as text through the cfg codecs. An HL7
 * identity is spread over three keys, so Load and Save hold the framework lock across the whole
 * group. Pass phrases take another path: TGNUPGConfig looks in its own cache first, then goes
 * through RequestPGPPassPhrase to the installed hook and caches the answer.
 */
#include "config/identity_config.h"

#include <mutex>

#include "config/config_codecs.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// Guards Request() and nothing else; hold it just long enough to copy or swap the hook.
std::mutex& RequestLock() {
  static std::mutex lock;
  return lock;
}

// The installed hook, empty until SetPassPhraseRequest is called. Touch it only under
// RequestLock().
TPassPhraseRequest& Request() {
  static TPassPhraseRequest request;
  return request;
}

const char* const kIdentity = "MASTER IDENTIFIERS";

// The value of a name (any case) among name=value lines; empty when absent.
std::string ValueOfName(const std::vector<std::string>& lines, const std::string& name) {
  // The first matching line wins. With the line "Chest=abc", the name "CHEST" gives "abc". An
  // entry with an empty value looks the same to the caller as a missing one.
  for (const std::string& line : lines)
    if (SameText(TextBefore('=', line), name)) return TextAfter('=', line);
  return {};
}

}  // namespace

// After the swap the parameter holds the earlier hook, which goes back to the caller, so passing
// that result in again restores it. Passing an empty function removes the hook.
TPassPhraseRequest SetPassPhraseRequest(TPassPhraseRequest request) {
  std::lock_guard<std::mutex> g(RequestLock());
  std::swap(Request(), request);
  return request;
}

std::string RequestPGPPassPhrase(const std::string& keyName) {
  // The hook is copied out and called without the lock. It may wait a long time for the user, and
  // std::mutex is not recursive, so a hook that called SetPassPhraseRequest under the lock would
  // deadlock.
  TPassPhraseRequest request;
  {
    std::lock_guard<std::mutex> g(RequestLock());
    request = Request();
  }
  // Trimming makes an answer of blanks alone come out empty, which callers take as cancelled.
  return request ? Trim(request(keyName)) : std::string();
}

// Order set-up.

bool TOrderConfig::GetAusClin() { return ReadBool(skGlobal, "ORDER_SETUP", "AUSCLIN", false); }
void TOrderConfig::SetAusClin(bool value) { WriteBool(skGlobal, "ORDER_SETUP", "AUSCLIN", value); }
// Of the switches in this section, this one and ORDER_ACCEPT read as on when the key is missing;
// the others read as off. Changing a default changes the behaviour of installations that never
// saved the key.
bool TOrderConfig::GetAnyOrder() { return ReadBool(skGlobal, "ORDER_SETUP", "ANY_ORDER", true); }
void TOrderConfig::SetAnyOrder(bool value) { WriteBool(skGlobal, "ORDER_SETUP", "ANY_ORDER", value); }
bool TOrderConfig::GetAusPath() { return ReadBool(skGlobal, "ORDER_SETUP", "AUSPATH", false); }
void TOrderConfig::SetAusPath(bool value) { WriteBool(skGlobal, "ORDER_SETUP", "AUSPATH", value); }
bool TOrderConfig::GetAusRad() { return ReadBool(skGlobal, "ORDER_SETUP", "AUSRAD", false); }
void TOrderConfig::SetAusRad(bool value) { WriteBool(skGlobal, "ORDER_SETUP", "AUSRAD", value); }
bool TOrderConfig::GetOrderCustomAccept() { return ReadBool(skGlobal, "ORDER_SETUP", "ORDER_CUSTOM_ACCEPT", false); }
void TOrderConfig::SetOrderCustomAccept(bool value) {
  WriteBool(skGlobal, "ORDER_SETUP", "ORDER_CUSTOM_ACCEPT", value);
}
bool TOrderConfig::GetOrderAccept() { return ReadBool(skGlobal, "ORDER_SETUP", "ORDER_ACCEPT", true); }
void TOrderConfig::SetOrderAccept(bool value) { WriteBool(skGlobal, "ORDER_SETUP", "ORDER_ACCEPT", value); }
std::string TOrderConfig::GetOrderCustom() { return ReadString(skGlobal, "ORDER_SETUP", "ORDER_CUSTOM", ""); }
void TOrderConfig::SetOrderCustom(const std::string& value) {
  WriteString(skGlobal, "ORDER_SETUP", "ORDER_CUSTOM", value);
}
bool TOrderConfig::GetUseNehtaPathRequest() { return ReadBool(skGlobal, "ORDER_SETUP", "USENEHTAPATHREQUEST", false); }
void TOrderConfig::SetUseNehtaPathRequest(bool value) {
  WriteBool(skGlobal, "ORDER_SETUP", "USENEHTAPATHREQUEST", value);
}

Ref<IHL7HD> TOrderConfig::GetPathLab() { return cfg::HDFromText(ReadString(skGlobal, "ORDER_SETUP", "PATH_LAB", "")); }

void TOrderConfig::SetPathLab(const Ref<IHL7HD>& value) {
  // The text is made before the write starts, so a conversion that throws leaves the stored value
  // as it was.
  const std::string text = cfg::HDToText(value);
  WriteString(skGlobal, "ORDER_SETUP", "PATH_LAB", text);
}

Ref<IHL7HD> TOrderConfig::GetRadiologist() {
  return cfg::HDFromText(ReadString(skGlobal, "ORDER_SETUP", "RADIOLOGIST", ""));
}

void TOrderConfig::SetRadiologist(const Ref<IHL7HD>& value) {
  const std::string text = cfg::HDToText(value);
  WriteString(skGlobal, "ORDER_SETUP", "RADIOLOGIST", text);
}

std::vector<std::string> TOrderConfig::GetOrderGroups() { return ReadSectionLines(skGlobal, "ORDER_GROUPS"); }

// Each group is a key of its own in the section: with the line "Bloods=FBC,UEC" the name "Bloods"
// gives the two items FBC and UEC. An unknown name reads as empty text.
std::vector<std::string> TOrderConfig::GetOrderGroup(const std::string& name) {
  return CommaTextToList(ReadString(skGlobal, "ORDER_GROUPS", name, ""));
}

std::vector<std::string> TOrderConfig::GetSendoutReports() { return ReadSectionLines(skGlobal, "SENDOUT_REPORTS"); }

void TOrderConfig::SetOrderGroups(const std::vector<std::string>* lines) {
  WriteSectionLines(skGlobal, "ORDER_GROUPS", lines);
}

void TOrderConfig::SetSendoutReports(const std::vector<std::string>* lines) {
  WriteSectionLines(skGlobal, "SENDOUT_REPORTS", lines);
}

// Reads the whole section and compares the names here, so ignoring case does not depend on how the
// store looks up a key. GetOrderGroup leaves that lookup to the store.
std::string TOrderConfig::GetSendoutReport(const std::string& name) {
  return ValueOfName(ReadSectionLines(skGlobal, "SENDOUT_REPORTS"), name);
}

bool TOrderConfig::IsSendoutReport(const std::string& name, const Ref<IHL7CE>& code) {
  const std::string text = GetSendoutReport(name);
  // A report that is absent, or present with no codes, matches nothing, and the text is not
  // decoded.
  if (text.empty()) return false;
  return CEListContains(code, cfg::CEListFromText(text));
}

// HL7 identity: the section's own framework lock, not the guards.

void THL7Identity::Load(const std::string& prefix, const Ref<IHL7HD>& hd) {
  // One read lock spans the three reads, so a Save on another thread cannot leave hd with the
  // namespace of one identity and the universal ID of another. The sync reference is declared
  // before the lock so that it outlives it.
  Ref<ISync> sync = Framework()->GetSync();
  TebReadLock<ISync> lock(*sync);
  Ref<IebStorage> storage = Storage(skGlobal);
  // The namespace key decides whether an identity was ever saved. Without it the method leaves hd
  // untouched, which is how callers keep their own values.
  if (!storage->ValueExists(kIdentity, prefix + "_NAMESPACEID")) return;
  // The key was found just above under the same lock, so "Error" is not the sign of an unsaved
  // identity; an unchanged hd is.
  hd->SetNameSpaceID(storage->ReadString(kIdentity, prefix + "_NAMESPACEID", "Error"));
  hd->SetUniversalID(storage->ReadString(kIdentity, prefix + "_UNIVERSALID", ""));
  hd->SetUniversalIDType(storage->ReadString(kIdentity, prefix + "_UNIVERSALID_TYPE", ""));
}

// Writes the three parts under one write lock, the counterpart of the read lock in Load.
// UpdateFile comes last and still inside the lock, after the group is complete.
void THL7Identity::Save(const std::string& prefix, const Ref<IHL7HD>& hd) {
  Ref<ISync> sync = Framework()->GetSync();
  TebWriteLock<ISync> lock(*sync);
  Ref<IebStorage> storage = Storage(skGlobal);
  storage->WriteString(kIdentity, prefix + "_NAMESPACEID", hd->GetNameSpaceID());
  storage->WriteString(kIdentity, prefix + "_UNIVERSALID", hd->GetUniversalID());
  storage->WriteString(kIdentity, prefix + "_UNIVERSALID_TYPE", hd->GetUniversalIDType());
  storage->UpdateFile();
}

// Builds a fresh HD on each call, so editing the result changes nothing in the store until it is
// handed to SetAssigningAuthority. If nothing was saved, the HD comes back as its constructor left
// it, not as null.
Ref<IHL7HD> THL7Identity::GetAssigningAuthority() {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  Load("AA", hd);
  return hd;
}

Ref<IHL7HD> THL7Identity::GetAssigningFacility() {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  Load("AF", hd);
  return hd;
}

// The list sits in a single key, so the ordinary read helper is enough and the group lock of Load
// is not needed.
Ref<IHL7HDList> THL7Identity::GetOtherAssigningFacilities() {
  return cfg::HDListFromText(ReadString(skGlobal, kIdentity, "OTHER ASSIGNING FACILITIES", ""));
}

void THL7Identity::LoadAssigningAuthority(const Ref<IHL7HD>& hd) {
  // Load returns before it touches hd when no identity is stored. Without this check a null would
  // go unnoticed until the first identity had been saved.
  Assert(static_cast<bool>(hd), "no HD to load the assigning authority into");
  Load("AA", hd);
}

void THL7Identity::LoadAssigningFacility(const Ref<IHL7HD>& hd) {
  Assert(static_cast<bool>(hd), "no HD to load the assigning facility into");
  Load("AF", hd);
}

void THL7Identity::SetAssigningAuthority(const Ref<IHL7HD>& hd) {
  // Save reads from hd only after it has taken the write lock; checking here catches a null before
  // that.
  Assert(static_cast<bool>(hd), "no assigning authority to save");
  Save("AA", hd);
}

void THL7Identity::SetAssigningFacility(const Ref<IHL7HD>& hd) {
  Assert(static_cast<bool>(hd), "no assigning facility to save");
  Save("AF", hd);
}

void THL7Identity::SetOtherAssigningFacilities(const Ref<IHL7HDList>& list) {
  const std::string text = cfg::HDListToText(list);
  WriteString(skGlobal, kIdentity, "OTHER ASSIGNING FACILITIES", text);
}

// Patient identification and conformance testing.

bool TPIDConfig::GetAddressRetrieve() { return ReadBool(skGlobal, "PID_CONFIG", "ADDRESS_RETRIEVE", true); }
void TPIDConfig::SetAddressRetrieve(bool value) { WriteBool(skGlobal, "PID_CONFIG", "ADDRESS_RETRIEVE", value); }
// Reads as 0 when unset. The number is passed through in both directions without a range check, so
// its meaning and limits are up to the callers.
int32_t TPIDConfig::GetPIDMaxID() { return ReadInteger(skGlobal, "PID_CONFIG", "PID_MAX_ID", 0); }
void TPIDConfig::SetPIDMaxID(int32_t value) { WriteInteger(skGlobal, "PID_CONFIG", "PID_MAX_ID", value); }
bool TPIDConfig::GetPhoneRetrieve() { return ReadBool(skGlobal, "PID_CONFIG", "PHONE_RETRIEVE", true); }
void TPIDConfig::SetPhoneRetrieve(bool value) { WriteBool(skGlobal, "PID_CONFIG", "PHONE_RETRIEVE", value); }

std::string TComplianceConfig::GetAHMLPassword() { return ReadString(skGlobal, "COMPLIANCE", "AHML_Password", ""); }
void TComplianceConfig::SetAHMLPassword(const std::string& value) {
  WriteString(skGlobal, "COMPLIANCE", "AHML_Password", value);
}
// The posting and test-profile switches of this section read as off until they are set, so each
// one has to be turned on explicitly. The key text is repeated in getter and setter; a rename must
// change both, and values saved under the old key are then no longer found.
bool TComplianceConfig::GetAHMLPostIncomingMessages() {
  return ReadBool(skGlobal, "COMPLIANCE", "AHML_PostIncomingMessages", false);
}
void TComplianceConfig::SetAHMLPostIncomingMessages(bool value) {
  WriteBool(skGlobal, "COMPLIANCE", "AHML_PostIncomingMessages", value);
}
bool TComplianceConfig::GetAHMLPostOutgoingMessages() {
  return ReadBool(skGlobal, "COMPLIANCE", "AHML_PostOutgoingMessages", false);
}
void TComplianceConfig::SetAHMLPostOutgoingMessages(bool value) {
  WriteBool(skGlobal, "COMPLIANCE", "AHML_PostOutgoingMessages", value);
}
bool TComplianceConfig::GetAHMLTestProfileAS4700_2() {
  return ReadBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_AS4700_2", false);
}
void TComplianceConfig::SetAHMLTestProfileAS4700_2(bool value) {
  WriteBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_AS4700_2", value);
}
bool TComplianceConfig::GetAHMLTestProfileHL7231() {
  return ReadBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_HL7231", false);
}
void TComplianceConfig::SetAHMLTestProfileHL7231(bool value) {
  WriteBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_HL7231", value);
}
bool TComplianceConfig::GetAHMLTestProfilePAGSIP() {
  return ReadBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_PAGSIP", false);
}
void TComplianceConfig::SetAHMLTestProfilePAGSIP(bool value) {
  WriteBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_PAGSIP", value);
}
bool TComplianceConfig::GetAHMLTestProfileRef47006() {
  return ReadBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_ref47006", false);
}
void TComplianceConfig::SetAHMLTestProfileRef47006(bool value) {
  WriteBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_ref47006", value);
}
bool TComplianceConfig::GetAHMLTestProfileRefHelnk() {
  return ReadBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_refhelnk", false);
}
void TComplianceConfig::SetAHMLTestProfileRefHelnk(bool value) {
  WriteBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_refhelnk", value);
}
bool TComplianceConfig::GetAHMLTestProfileRefHelk2() {
  return ReadBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_refhelk2", false);
}
void TComplianceConfig::SetAHMLTestProfileRefHelk2(bool value) {
  WriteBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_refhelk2", value);
}
bool TComplianceConfig::GetAHMLTestProfileRefAdrc() {
  return ReadBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_ref_adrc", false);
}
void TComplianceConfig::SetAHMLTestProfileRefAdrc(bool value) {
  WriteBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_ref_adrc", value);
}
bool TComplianceConfig::GetAHMLTestProfileRefNids() {
  return ReadBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_ref_nids", false);
}
void TComplianceConfig::SetAHMLTestProfileRefNids(bool value) {
  WriteBool(skGlobal, "COMPLIANCE", "AHML_TestProfile_ref_nids", value);
}
std::string TComplianceConfig::GetAHMLUsername() { return ReadString(skGlobal, "COMPLIANCE", "AHML_Username", ""); }
void TComplianceConfig::SetAHMLUsername(const std::string& value) {
  WriteString(skGlobal, "COMPLIANCE", "AHML_Username", value);
}
std::string TComplianceConfig::GetTestLogDirectory() {
  return ReadString(skGlobal, "COMPLIANCE", "TESTLOG_DIRECTORY", "");
}
void TComplianceConfig::SetTestLogDirectory(const std::string& value) {
  WriteString(skGlobal, "COMPLIANCE", "TESTLOG_DIRECTORY", value);
}

// GnuPG.

TGNUPGConfig::TGNUPGConfig(Ref<IFramework> framework) : TConfigObjectBase(std::move(framework)) {}
TGNUPGConfig::~TGNUPGConfig() = default;

std::string TGNUPGConfig::GetDefaultKey() { return ReadString(skGlobal, "GNUPG", "DEFAULT_KEY", ""); }
void TGNUPGConfig::SetDefaultKey(const std::string& value) { WriteString(skGlobal, "GNUPG", "DEFAULT_KEY", value); }
std::string TGNUPGConfig::GetKeyringFolder() { return ReadString(skGlobal, "GNUPG", "KEYRING_FOLDER", ""); }
void TGNUPGConfig::SetKeyringFolder(const std::string& value) {
  WriteString(skGlobal, "GNUPG", "KEYRING_FOLDER", value);
}

std::string TGNUPGConfig::GetPassPhrase(const std::string& keyName) {
  {
    auto lock = AutoLock(cacheLock_);
    // The phrase is a reference into cache_, so it has to be copied into the result while the lock
    // is still held.
    for (const auto& [name, phrase] : cache_)
      if (SameText(name, keyName) && !phrase.empty()) return phrase;
  }
  // The user is asked without the cache lock: the dialog runs on the GUI
  // thread, which may itself be waiting for a pass phrase.
  const std::string answer = RequestPGPPassPhrase(keyName);
  // An empty answer is not cached, so the next call asks again. SetPassPhrase takes cacheLock_
  // itself. If two threads miss the same key, both may ask, and the later answer replaces the
  // earlier.
  if (!answer.empty()) SetPassPhrase(keyName, answer);
  return answer;
}

void TGNUPGConfig::SetPassPhrase(const std::string& keyName, const std::string& passPhrase) {
  auto lock = AutoLock(cacheLock_);
  // Removing before adding keeps at most one entry per key name, whatever its case: storing "KEY1"
  // after "key1" leaves only "KEY1". With an empty phrase the removal is all that happens.
  std::erase_if(cache_, [&](const auto& entry) { return SameText(entry.first, keyName); });
  if (!passPhrase.empty()) cache_.emplace_back(keyName, passPhrase);
}

}  // namespace qv
