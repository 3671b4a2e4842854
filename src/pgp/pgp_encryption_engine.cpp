/*
 * Registers a PGP engine with the encryption manager during static initialisation and maps its
 * text calls onto TPGPKeyRing. Operations that need keys load a fresh ring from the key folder, so
 * a change saved by one call is seen by the next and no ring is kept in between. The ring asks for
 * passphrases through kAsk, and only when it has a protected secret key to open. Most failures
 * reach the caller as exceptions raised by the ring, while plain lookups answer false or an empty
 * result. The key setup hook is shared between engines and is guarded by a mutex.
 */
#include "pgp/pgp_encryption_engine.h"


#include <mutex>

#include "config/identity_config.h"
#include "framework/user_dialogs.h"
#include "pgp/pgp_packets.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/safe_file_writer.h"

namespace qv {
namespace {

// An empty answer makes the ring throw "Passphrase not set" instead of trying the key.
const TPGPPassPhrase kAsk = [](const std::string& keyName) { return RequestPGPPassPhrase(keyName); };

// Binary PGP data starts with a packet a message or a key block begins with.
bool IsPGPBinary(const std::string& text) {
  if (text.empty()) return false;
  const uint8_t head = static_cast<uint8_t>(text[0]);
  // The top bits must be 10, the old packet format; plain ASCII never passes. Example: 0x99 & 0xC0
  // is 0x80, and (0x99 >> 2) & 0x0F gives tag 6, a public key.
  if ((head & 0xC0) != 0x80) return false;
  const int tag = (head >> 2) & 0x0F;
  return tag == pgpSessionKey || tag == pgpSignature || tag == pgpCompressed || tag == pgpPublicKey ||
         tag == pgpSecretKey;
}

// A local static is built on first use, so static initialisers elsewhere can use it in whatever
// order they run. KeySetup relies on the same, and is only touched with this lock held.
std::mutex& SetupLock() {
  static std::mutex lock;
  return lock;
}

std::function<void()>& KeySetup() {
  static std::function<void()> setup;
  return setup;
}

const bool kRegistered = [] {
  GetEncryptionManager()->RegisterEngine(etPGP, "PGP",
                                         [] { return Ref<IEncryptionEngine>(MakeRef<TPGPEncryptionEngine>()); });
  return true;
}();

}  // namespace

void SetPGPKeySetup(std::function<void()> setup) {
  std::lock_guard<std::mutex> g(SetupLock());
  KeySetup() = std::move(setup);
}

std::filesystem::path ServerKeyFile(const std::filesystem::path& folder, const std::string& keyName) {
  std::string name;
  // Slashes and dots become '_' too, so the result is a single name inside the folder: "lab/key 1"
  // gives "lab_key_1.asc".
  for (char c : keyName) name += isalnum(static_cast<unsigned char>(c)) || c == '@' || c == '-' || c == '_' ? c : '_';
  if (name.empty()) name = "server";
  return folder / (name + ".asc");
}

void TPGPEncryptionEngine::SetupKeys() {
  // The hook is copied under the lock and called after its release, so a hook that itself calls
  // SetPGPKeySetup does not deadlock.
  std::function<void()> setup;
  {
    std::lock_guard<std::mutex> g(SetupLock());
    setup = KeySetup();
  }
  if (setup) setup();
}

bool TPGPEncryptionEngine::RetrieveServerKey(const Ref<IServerKeySource>& admin, std::string& keyName) {
  const char* const failed = "Failed to retrieve Server Public Key";
  if (!admin) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, failed);
  std::string name;
  admin->GetServerKeyName(name);
  if (name.empty()) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, failed);
  TPGPKeyRing ring = KeyRing();
  if (ring.FindPublic(name)) {
    ShowInformationBox("Key is already on your Keyring \r\nNo need to retrieve it.");
    keyName = name;
    return true;
  }
  std::string keyText;
  admin->GetServerKey(keyText);
  if (keyText.empty()) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, failed);
  const std::filesystem::path folder = std::filesystem::path(GetKeyringFolder()) / "CLIENT_PGP_KEYS";
  MakePrivateFolder(folder);
  TSafeWriteOptions owner;
  owner.mode = 0600;
  WriteFileSafely(ServerKeyFile(folder, name), keyText, owner);
  // Import raises when the text holds no self-signed key, so keyName is set only once the key has
  // been accepted.
  ring.Import(keyText);
  keyName = name;
  return true;
}

std::string TPGPEncryptionEngine::GetKeyringFolder() {
  // An explicit folder wins, then the engine's own framework, then the global one.
  if (!folder_.empty()) return folder_;
  Ref<IFramework> fw = framework_ ? framework_ : qv::GetFramework();
  return fw->GetMainDirectory();
}

std::string TPGPEncryptionEngine::Signer(const std::string& name) {
  return name.empty() || name == "Default" ? GetDefaultKeyName() : name;
}

std::string TPGPEncryptionEngine::GetDefaultKeyName() {
  TPGPKeyRing ring = KeyRing();
  // Without a secret key the name is empty; the ring finds nothing under an empty name, so signing
  // then raises "Secret key not found".
  return ring.SecretKeys().empty() ? std::string() : ring.SecretKeys().front().userId;
}

void TPGPEncryptionEngine::EncryptText(const std::string& text, std::string& out) {
  const std::string own = GetDefaultKeyName();
  // The user's own key is both recipient and signer, so the text can be read back only with that
  // secret key.
  EncryptAndSign(text, own, own, out);
}

bool TPGPEncryptionEngine::Recognises(const std::string& text) {
  if (IsPGPArmoured(text) || IsPGPBinary(text)) return true;
  // A short text also counts when it names a key on the public ring. The size limit spares long
  // texts the loading of the ring.
  return !text.empty() && text.size() < 1024 && KeyRing().FindPublic(text) != nullptr;
}

void TPGPEncryptionEngine::LoadPublicKey(const std::string& keyText) { KeyRing().Import(keyText); }

void TPGPEncryptionEngine::ImportKeys(const std::string& message) { KeyRing().Import(message); }

void TPGPEncryptionEngine::DecryptBinaryString(const std::string& text, std::string& out) {
  std::string signer;
  out = KeyRing().DecryptAndVerify(text, signer, kAsk, false);
}

void TPGPEncryptionEngine::SignText(const std::string& text, std::string& out) {
  out = KeyRing().Sign(text, GetDefaultKeyName(), kAsk);
}

void TPGPEncryptionEngine::EncryptFor(const std::string& text, const std::string& recipientKey, std::string& out,
                                      const std::string& signingKey) {
  EncryptAndSign(text, recipientKey, signingKey, out);
}

void TPGPEncryptionEngine::EncryptForMany(const std::string& text, const std::vector<std::string>& recipientKeys,
                                          std::string& out, const std::string& signingKey) {
  out = KeyRing().EncryptAndSign(text, recipientKeys, Signer(signingKey), kAsk);
}

void TPGPEncryptionEngine::ExportPublicKey(const std::string& keyName, std::string& out) {
  out = KeyRing().Export(keyName);
}

void TPGPEncryptionEngine::ListKeys(const std::string& filter, std::vector<std::string>& list) {
  TPGPKeyRing ring = KeyRing();
  // The ring needs a name of its own: the loop holds a reference into it, which a temporary would
  // not outlive. Entries are appended; the list is not cleared.
  for (const TPGPKey& k : filter == "1" ? ring.SecretKeys() : ring.PublicKeys()) list.push_back(k.userId);
}

void TPGPEncryptionEngine::GetKeyInfo(const std::string& key, std::vector<std::string>& list) {
  KeyProperties(key, list);
}

void TPGPEncryptionEngine::KeyProperties(const std::string& key, std::vector<std::string>& list) {
  TPGPKeyRing ring = KeyRing();
  const TPGPKey* k = ring.FindPublic(key);
  if (!k) return;
  const std::string id = PGPHex(k->KeyId());
  list.push_back("TITLE=" + k->userId);
  list.push_back("FINGERPRINT=" + PGPHex(k->Fingerprint()));
  list.push_back("SIZE=" + std::to_string(k->Bits()));
  // The key ID has 16 hex digits, split in half: 0123456789ABCDEF gives KEYIDA 0x01234567 and
  // KEYIDB 0x89ABCDEF.
  list.push_back("KEYIDA=0x" + id.substr(0, 8));
  list.push_back("KEYIDB=0x" + id.substr(8));
  list.push_back(std::string("SECRET=") + (ring.FindSecret(k->userId) ? "Y" : "N"));
}

void TPGPEncryptionEngine::ExportOwnPublicKey(std::string& out) { out = KeyRing().Export(GetDefaultKeyName()); }

bool TPGPEncryptionEngine::SelectKey(const std::string& keyName) { return KeyRing().FindPublic(keyName) != nullptr; }

void TPGPEncryptionEngine::EncryptAndSign(const std::string& text, const std::string& keyName,
                                          const std::string& signerName, std::string& cipher) {
  cipher = KeyRing().EncryptAndSign(text, {keyName}, Signer(signerName), kAsk);
}

void TPGPEncryptionEngine::DecryptAndVerify(const std::string& text, std::string& signer, std::string& detail,
                                            bool verify, std::string& plain) {
  // The result goes to a local first, so when the ring raises, detail and plain keep their old
  // values; signer has been cleared by then.
  std::string out = KeyRing().DecryptAndVerify(text, signer, kAsk, verify);
  detail = signer.empty() ? std::string() : "Good signature from " + signer;
  plain = std::move(out);
}

bool TPGPEncryptionEngine::SignKey(const std::string& keyName) {
  TPGPKeyRing ring = KeyRing();
  if (!ring.FindPublic(keyName)) return false;
  return ring.SignKey(keyName, GetDefaultKeyName(), kAsk);
}

}  // namespace qv
