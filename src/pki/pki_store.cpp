/*
 * Fills a TPKIStoreData with certificates, private keys, trust anchors, CRLs and token entries,
 * and answers questions about the certificates it holds. Load empties the store, sorts the
 * folder's files, hands each by suffix to the PEM or PKCS#12 reader, then reads the trust file
 * and, if wanted, the tokens. A file that cannot be used is logged and passed over, so one bad
 * file does not stop the rest. One recursive lock covers PKI state and the password cache, a
 * second plain one only the settings. The readers clear the OpenSSL error queue behind them,
 * because RaisePKI puts whatever it finds there into its message.
 */
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "config/identity_config.h"
#include "framework/framework.h"
#include "framework/thread_report.h"
#include "pki/pki.h"
#include "pki/pki_internal.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// Recursive, because a caller that holds the lock over several steps may call certificate methods
// that take it again; a plain mutex would deadlock that thread on itself. Being a function static,
// it is built on first use and does not depend on the order in which source files are initialized.
std::recursive_mutex& PKIMutex() {
  static std::recursive_mutex m;
  return m;
}

// Covers OwnSettings only and is held just for a copy in or out. It is not recursive, so nothing
// that reads the settings may be called while it is held.
std::mutex& SettingsLock() {
  static std::mutex m;
  return m;
}

TPKISettings& OwnSettings() {
  static TPKISettings s;
  return s;
}

// The default stands in for a missing framework, missing storage and a read that throws alike, so
// a caller cannot tell these cases apart.
std::string ReadSetting(const char* key, const std::string& def) {
  try {
    Ref<IFramework> fw = GetFramework();
    if (!fw) return def;
    Ref<IebStorage> storage = fw->GetGlobalStorage();
    return storage ? storage->ReadString("PKI", key, def) : def;
  } catch (const std::exception&) {
    return def;
  }
}

// Compares without regard to ASCII case, so "KEYS.P12" matches ".p12". The size test comes first
// because the subtraction would wrap around for a name shorter than the suffix.
bool HasSuffix(const std::string& name, std::initializer_list<const char*> suffixes) {
  const std::string upper = AsciiUpper(name);
  for (const char* s : suffixes) {
    const std::string u = AsciiUpper(s);
    if (upper.size() >= u.size() && upper.compare(upper.size() - u.size(), u.size(), u) == 0) return true;
  }
  return false;
}

// 4,194,304 bytes; a file of exactly this size is still read. The limit also keeps sizes within
// the int that BIO_new_mem_buf takes, and the text logged by ReadBounded names it, so change both
// together.
constexpr uintmax_t kMaxStoreFile = 4 * 1024 * 1024;

}  // namespace

// Calls must pair on the same thread: two locks need two unlocks before another thread gets in.
void LockPKI() { PKIMutex().lock(); }
void UnlockPKI() { PKIMutex().unlock(); }

// Each field is settled alone: the value set by the program, then the stored one, then a default.
// With nothing set and a main directory of /opt/app, the folder becomes /opt/app/PKI and the trust
// file /opt/app/PKI/trust.pem. The PKCS#11 module has no default; left empty, it makes Load skip
// the tokens.
TPKISettings GetPKISettings() {
  TPKISettings own;
  {
    // Copied out so that the lock is free again before ReadSetting calls into the framework.
    std::lock_guard<std::mutex> g(SettingsLock());
    own = OwnSettings();
  }
  TPKISettings s;
  s.folder = !own.folder.empty() ? own.folder : ReadSetting("FOLDER", "");
  if (s.folder.empty()) {
    Ref<IFramework> fw = GetFramework();
    s.folder = (fs::path(fw ? fw->GetMainDirectory() : std::string(".")) / "PKI").string();
  }
  s.trustFile = !own.trustFile.empty() ? own.trustFile : ReadSetting("TRUST_FILE", "");
  // Built on the folder settled above, so the folder must be resolved first.
  if (s.trustFile.empty()) s.trustFile = (fs::path(s.folder) / "trust.pem").string();
  s.pkcs11Module = !own.pkcs11Module.empty() ? own.pkcs11Module : ReadSetting("PKCS11_MODULE", "");
  return s;
}

// Replaces all fields at once; one left empty falls back to the stored setting again. The reload
// runs after the inner block has released the settings lock, since reading the settings under it
// would block this thread.
void SetPKISettings(const TPKISettings& settings) {
  {
    std::lock_guard<std::mutex> g(SettingsLock());
    OwnSettings() = settings;
  }
  GetPKIInterface()->Reload();
}

// The OpenSSL error queue as one line, emptied.
std::string PKIErrorText() {
  std::string text;
  const char* data = nullptr;
  int flags = 0;
  // Each call takes the oldest entry off this thread's queue and gives 0 once it is empty, so the
  // text runs from first error to last.
  while (unsigned long e = ERR_get_error_all(nullptr, nullptr, nullptr, &data, &flags)) {
    const char* reason = ERR_reason_error_string(e);
    if (!text.empty()) text += "; ";
    text += reason ? reason : "error " + std::to_string(e);
    // The extra data is readable text only when the flag says so.
    if (data && *data && (flags & ERR_TXT_STRING)) text += std::string(": ") + data;
  }
  return text;
}

[[noreturn]] void RaisePKI(const std::string& message) {
  const std::string detail = PKIErrorText();
  ExceptionFactory().RaiseError<EHL7EncryptionError>(nullptr, detail.empty() ? message : message + " (" + detail + ")");
}

// Certificates.

TPKICertificate::TPKICertificate(X509* cert, EVP_PKEY* key, std::string source, bool onToken)
    : cert_(cert), key_(key), source_(std::move(source)), onToken_(onToken) {}

// The constructor takes over the caller's references without adding its own, so they are given
// back here, along with a key opened later from a token. Both calls accept null, as for a
// certificate without a key.
TPKICertificate::~TPKICertificate() {
  EVP_PKEY_free(key_);
  X509_free(cert_);
}

// A token key is opened on first use and then kept. A failed opening leaves the field null, so the
// next call tries again. The pointer stays owned by this object; callers must not free it.
EVP_PKEY* TPKICertificate::PrivateKey() {
  TPKILockGuard guard;
  if (!key_ && onToken_) key_ = OpenTokenKey(*this);
  return key_;
}

std::string TPKICertificate::CommonName() const {
  TPKILockGuard guard;
  X509_NAME* name = X509_get_subject_name(cert_);
  // Starting at -1 finds the first common name; later ones are ignored. A subject without one
  // gives an empty string.
  const int i = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
  if (i < 0) return std::string();
  ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, i));
  unsigned char* utf8 = nullptr;
  const int n = ASN1_STRING_to_UTF8(&utf8, data);
  if (n < 0) return std::string();
  std::string cn(reinterpret_cast<char*>(utf8), static_cast<size_t>(n));
  OPENSSL_free(utf8);
  return cn;
}

std::string TPKICertificate::Subject() const {
  TPKILockGuard guard;
  BIO* b = BIO_new(BIO_s_mem());
  // Clearing ESC_MSB leaves bytes above 127 as they are, so accented names stay readable instead
  // of turning into backslash escapes.
  X509_NAME_print_ex(b, X509_get_subject_name(cert_), 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
  std::string text = BioText(b);
  BIO_free(b);
  return text;
}

// SHA-256 over the encoded certificate: 32 bytes give 64 hex digits and 31 colons, 95 characters
// in all. A byte of 0xA7 is split into 10 and 7 and written "A7".
std::string TPKICertificate::Fingerprint() const {
  TPKILockGuard guard;
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  X509_digest(cert_, EVP_sha256(), md, &n);
  static const char* hex = "0123456789ABCDEF";
  std::string text;
  for (unsigned int i = 0; i < n; ++i) {
    if (i) text += ':';
    text += hex[md[i] >> 4];
    text += hex[md[i] & 15];
  }
  return text;
}

int32_t TPKICertificate::KeyBits() const {
  TPKILockGuard guard;
  // A borrowed pointer, not to be freed. It is null when the public key cannot be decoded, which
  // reads as 0 bits.
  EVP_PKEY* pub = X509_get0_pubkey(cert_);
  return pub ? EVP_PKEY_get_bits(pub) : 0;
}

std::string TPKICertificate::ToPEM() const {
  TPKILockGuard guard;
  BIO* b = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(b, cert_);
  std::string text = BioText(b);
  BIO_free(b);
  return text;
}

bool TPKICertificate::Fits(TPKIUsage usage) const {
  TPKILockGuard guard;
  // The comparison gives a negative value for a time past, a positive one for a time ahead and 0
  // for a date it cannot read. Taking 0 as a failure in both tests makes a certificate with an
  // unreadable date unfit.
  if (X509_cmp_current_time(X509_get0_notBefore(cert_)) >= 0) return false;
  if (X509_cmp_current_time(X509_get0_notAfter(cert_)) <= 0) return false;
  const uint32_t ku = X509_get_key_usage(cert_);  // all bits when the certificate has none
  // Signing needs the private key at hand and either of two usage bits. Encrypting to a partner
  // needs only the public key, so the next test does not ask for a private one.
  if (usage == puSigning) return HasPrivateKey() && (ku & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) != 0;
  if (usage == puEncryption) return (ku & KU_KEY_ENCIPHERMENT) != 0;
  return false;
}

// Copies the bytes, because the BIO owns its buffer and the callers free it right after.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  return n > 0 ? std::string(data, static_cast<size_t>(n)) : std::string();
}

// The store.

namespace {

// A password or PIN: asked once per source, kept in memory while the store
// is loaded.
struct TSecretCache {
  std::map<std::string, std::string> secrets;
  ~TSecretCache() { Wipe(); }
  void Wipe() {
    // Overwritten before the strings are released; clearing the map alone would leave the
    // passwords readable in freed memory.
    for (auto& [k, v] : secrets) OPENSSL_cleanse(v.data(), v.size());
    secrets.clear();
  }
};

TSecretCache& Secrets() {
  static TSecretCache cache;
  return cache;
}

// Called by OpenSSL while LoadPEM reads an encrypted key; user points to that function's source
// string. The secret is written without a terminator and its length returned. One that does not
// fit is refused with -1 rather than cut: with a size of 1024, 1023 bytes pass and 1024 do not.
int PasswordCallback(char* buf, int size, int, void* user) {
  const std::string& source = *static_cast<const std::string*>(user);
  const std::string secret = PKISecret(source);
  if (secret.empty() || static_cast<int>(secret.size()) >= size) return -1;
  memcpy(buf, secret.data(), secret.size());
  return static_cast<int>(secret.size());
}

}  // namespace

// The store's files are read without the lock held; the cache of secrets
// takes it for itself (not while the user is asked).
std::string PKISecret(const std::string& source) {
  auto& cache = Secrets().secrets;
  {
    TPKILockGuard guard;
    auto it = cache.find(source);
    if (it != cache.end()) return it->second;
  }
  // The guard above has ended, so this function holds no lock while it waits for an answer. Two
  // threads may therefore both ask for one source; the later answer stays in the cache.
  std::string secret = RequestPGPPassPhrase(source);
  TPKILockGuard guard;
  // An empty answer is not kept, so the next need for this source asks again.
  if (!secret.empty()) cache[source] = secret;
  return secret;
}

// Used when a password did not open its file; without this the wrong one would come from the cache
// on every later load and the user would not be asked again.
void ForgetPKISecret(const std::string& source) {
  TPKILockGuard guard;
  auto& cache = Secrets().secrets;
  auto it = cache.find(source);
  if (it == cache.end()) return;
  OPENSSL_cleanse(it->second.data(), it->second.size());
  cache.erase(it);
}

// Certificates go before the tokens because they may hold keys opened from one. The trusted
// certificates and CRLs are raw pointers with one owned reference each, hence the explicit frees.
// Cached passwords are left alone.
void TPKIStoreData::Release() {
  certificates.clear();
  for (X509* c : trusted) X509_free(c);
  for (X509_CRL* c : crls) X509_CRL_free(c);
  trusted.clear();
  crls.clear();
  tokens.reset();
  loaded = false;
}

// The password cache is shared by all stores, so this makes the others ask again too.
void TPKIStoreData::Clear() {
  Release();
  TPKILockGuard guard;
  Secrets().Wipe();
}

// Exchanges contents without copying or failing, so a store can be loaded aside and then put in
// place; the old contents leave with the other object. It takes no lock itself.
void TPKIStoreData::Swap(TPKIStoreData& other) noexcept {
  std::swap(loaded, other.loaded);
  certificates.swap(other.certificates);
  trusted.swap(other.trusted);
  crls.swap(other.crls);
  tokens.swap(other.tokens);
}

// A store read aside and dropped keeps the passwords asked meanwhile.
TPKIStoreData::~TPKIStoreData() { Release(); }

namespace {

// A store file that is passed over, or read only in part, and why.
void LogStoreFile(const fs::path& path, const std::string& reason) {
  ThreadLogMessage(1, "PKI", "Store file " + path.string() + " " + reason);
}

// The file's bytes; none, with the reason logged, when it is too large or
// cannot be read.
std::optional<std::string> ReadBounded(const fs::path& path) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxStoreFile) {
    LogStoreFile(path, ec ? "cannot be read (" + ec.message() + ")" : "is larger than 4 MiB and was not read");
    return std::nullopt;
  }
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) {
    LogStoreFile(path, "cannot be opened");
    return std::nullopt;
  }
  std::string data(size, '\0');
  const size_t n = fread(data.data(), 1, data.size(), f);
  fclose(f);
  // Cuts the buffer to what was really read, in case the file shrank after its size was taken. An
  // empty file gives an empty string, not the nullopt that stands for a failure.
  data.resize(n);
  return data;
}

size_t Occurrences(const std::string& text, const char* what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void LoadPEM(TPKIStoreData& store, const fs::path& path) {
  const std::optional<std::string> read = ReadBounded(path);
  if (!read) return;
  const std::string& data = *read;
  const std::string source = path.filename().string();
  std::vector<X509*> certs;
  BIO* b = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
  while (X509* c = PEM_read_bio_X509(b, nullptr, nullptr, nullptr)) certs.push_back(c);
  BIO_free(b);
  // The loop above ends on a failed read even for a good file, which leaves an error queued. It
  // also ends at the first damaged certificate: with three in the file and the second damaged, one
  // is read, and 1 < 3 gets the file logged as read in part.
  ERR_clear_error();
  if (certs.empty()) LogStoreFile(path, "was passed over: it holds no certificate that can be read");
  else if (certs.size() < Occurrences(data, "-----BEGIN CERTIFICATE-----"))
    LogStoreFile(path, "was read in part: a certificate in it is damaged");
  EVP_PKEY* key = nullptr;
  // The shared ending matches plain, encrypted and algorithm-specific key headers. Files without a
  // key skip this step, so nobody is asked for a password and no missing key is logged.
  if (data.find("PRIVATE KEY-----") != std::string::npos) {
    b = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
    key = PEM_read_bio_PrivateKey(b, nullptr, PasswordCallback, const_cast<std::string*>(&source));
    BIO_free(b);
    if (!key) {
      ForgetPKISecret(source);
      ERR_clear_error();
      LogStoreFile(path, "was read without its private key: the key is damaged or its password was not given");
    }
  }
  for (X509* c : certs) {
    EVP_PKEY* own = nullptr;
    // The key goes to the first certificate it matches. Setting key to null hands over ownership,
    // so the free after the loop only releases a key that matched none.
    if (key && X509_check_private_key(c, key) == 1) {
      own = key;
      key = nullptr;
    }
    ERR_clear_error();
    store.certificates.push_back(MakeRef<TPKICertificate>(c, own, source, false));
  }
  EVP_PKEY_free(key);
}

// An iteration count as a number; one that is not a count reads as too many.
uint64_t IterationCount(const ASN1_INTEGER* count) {
  uint64_t n = 0;
  return count && ASN1_INTEGER_get_uint64(&n, count) == 1 ? n : UINT64_MAX;
}

// The iteration count of a password-based encryption (PKCS#12's own, or
// PBES2 with PBKDF2); 0 for a derivation without one (scrypt, bounded by
// OpenSSL's memory limit) and for none OpenSSL would take.
uint64_t PbeIterations(const X509_ALGOR* algorithm) {
  const ASN1_OBJECT* oid = nullptr;
  int type = 0;
  const void* value = nullptr;
  X509_ALGOR_get0(&oid, &type, &value, algorithm);
  if (type != V_ASN1_SEQUENCE || !value) return 0;
  const auto* params = static_cast<const ASN1_STRING*>(value);
  const unsigned char* p = ASN1_STRING_get0_data(params);
  uint64_t count = UINT64_MAX;  // parameters that do not read: refused
  if (OBJ_obj2nid(oid) == NID_pbes2) {
    if (PBE2PARAM* pbe2 = d2i_PBE2PARAM(nullptr, &p, ASN1_STRING_length(params))) {
      const ASN1_TYPE* kdf = pbe2->keyfunc->parameter;
      if (OBJ_obj2nid(pbe2->keyfunc->algorithm) != NID_id_pbkdf2) {
        count = 0;
      } else if (kdf && kdf->type == V_ASN1_SEQUENCE) {
        // A pointer of its own, since the d2i call moves it past what it has read.
        const unsigned char* q = ASN1_STRING_get0_data(kdf->value.sequence);
        if (PBKDF2PARAM* pbkdf2 = d2i_PBKDF2PARAM(nullptr, &q, ASN1_STRING_length(kdf->value.sequence))) {
          count = IterationCount(pbkdf2->iter);
          PBKDF2PARAM_free(pbkdf2);
        }
      }
      PBE2PARAM_free(pbe2);
    }
  } else if (PBEPARAM* pbe = d2i_PBEPARAM(nullptr, &p, ASN1_STRING_length(params))) {
    count = IterationCount(pbe->iter);
    PBEPARAM_free(pbe);
  }
  return count;
}

// What a PKCS#12 file holds, read with the password its MAC proved.
struct TPKCS12Contents {
  // Borrowed: it may point into the password string of LoadPKCS12, which must stay unchanged while
  // the bags are read.
  const char* pass = nullptr;  // null: no password at all (not an empty one)
  int passLength = 0;
  std::vector<EVP_PKEY*> keys;
  std::vector<X509*> certificates;
  std::string refusal;  // why the file was not read; empty when it was
  // Frees only what is still listed. LoadPKCS12 takes out whatever it hands to the store, or it
  // would be freed twice; after a refusal everything gathered so far goes here.
  ~TPKCS12Contents() {
    for (EVP_PKEY* k : keys) EVP_PKEY_free(k);
    for (X509* c : certificates) X509_free(c);
  }
  // The first reason wins, so a caller may add a general one after a precise one. Returning false
  // lets a refusal be the return statement itself.
  bool Refuse(const std::string& reason) {
    if (refusal.empty()) refusal = reason;
    return false;
  }
  // Must run before the matching decryption, as the count comes from the file and sets how long
  // the derivation takes. A count of 0 passes.
  bool Derivation(const X509_ALGOR* algorithm) {
    return PbeIterations(algorithm) <= kMaxPKCS12Iterations ||
           Refuse("a key derivation asks for more than " + std::to_string(kMaxPKCS12Iterations) + " iterations");
  }
};

// The keys and certificates of safe bags; bags inside bags to a small depth.
bool ReadBags(const STACK_OF(PKCS12_SAFEBAG)* bags, TPKCS12Contents& out, int depth) {
  for (int i = 0; i < sk_PKCS12_SAFEBAG_num(bags); ++i) {
    const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, i);
    switch (PKCS12_SAFEBAG_get_nid(bag)) {
      case NID_keyBag:
        if (EVP_PKEY* key = EVP_PKCS82PKEY(PKCS12_SAFEBAG_get0_p8inf(bag))) out.keys.push_back(key);
        else return out.Refuse("a private key in it is damaged");
        break;
      case NID_pkcs8ShroudedKeyBag: {
        const X509_ALGOR* algorithm = nullptr;
        X509_SIG_get0(PKCS12_SAFEBAG_get0_pkcs8(bag), &algorithm, nullptr);
        if (!out.Derivation(algorithm)) return false;
        PKCS8_PRIV_KEY_INFO* info = PKCS12_decrypt_skey(bag, out.pass, out.passLength);
        EVP_PKEY* key = info ? EVP_PKCS82PKEY(info) : nullptr;
        PKCS8_PRIV_KEY_INFO_free(info);
        if (!key) return out.Refuse("a private key in it could not be decrypted");
        out.keys.push_back(key);
        break;
      }
      case NID_certBag:
        if (PKCS12_SAFEBAG_get_bag_nid(bag) != NID_x509Certificate) break;
        if (X509* cert = PKCS12_SAFEBAG_get1_cert(bag)) out.certificates.push_back(cert);
        else return out.Refuse("a certificate in it is damaged");
        break;
      case NID_safeContentsBag:
        // The outermost bags have depth 0, so four levels of nesting below them are read and a
        // fifth is refused. This bounds the recursion whatever the file holds.
        if (depth >= 4) return out.Refuse("its bags are nested too deeply");
        if (!ReadBags(PKCS12_SAFEBAG_get0_safes(bag), out, depth + 1)) return false;
        break;
      default:
        break;  // secrets and CRLs: not the store's
    }
  }
  return true;
}

// The contents of a PKCS#12 file: its MAC checked once for the password
// that opens it, each iteration count checked before anything is derived.
bool ReadPKCS12(PKCS12* p12, const std::string& source, std::string& password, TPKCS12Contents& out) {
  // Without a MAC there is nothing to test a password against: none is asked for and the contents
  // are read with a null one.
  if (PKCS12_mac_present(p12)) {
    const ASN1_INTEGER* iterations = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &iterations, p12);
    if (iterations && IterationCount(iterations) > kMaxPKCS12Iterations)
      return out.Refuse("its MAC asks for more than " + std::to_string(kMaxPKCS12Iterations) + " iterations");
    // PKCS#12 derives different keys from no password and from an empty one, and files of both
    // kinds exist. Both are tried before the user is asked.
    if (PKCS12_verify_mac(p12, nullptr, 0) == 1) {
      out.pass = nullptr;
    } else if (PKCS12_verify_mac(p12, "", 0) == 1) {
      out.pass = "";
    } else {
      password = PKISecret(source);
      if (password.empty()) return out.Refuse("no password was given");
      if (PKCS12_verify_mac(p12, password.c_str(), static_cast<int>(password.size())) != 1) {
        ForgetPKISecret(source);
        return out.Refuse("the password does not open it, or it is damaged");
      }
      out.pass = password.c_str();
      out.passLength = static_cast<int>(password.size());
    }
  }
  STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(p12);
  if (!safes) return out.Refuse("its contents are damaged");
  bool ok = true;
  for (int i = 0; ok && i < sk_PKCS7_num(safes); ++i) {
    PKCS7* p7 = sk_PKCS7_value(safes, i);
    STACK_OF(PKCS12_SAFEBAG)* bags = nullptr;
    const int kind = OBJ_obj2nid(p7->type);
    if (kind == NID_pkcs7_data) {
      bags = PKCS12_unpack_p7data(p7);
    } else if (kind == NID_pkcs7_encrypted) {
      if (!p7->d.encrypted || !p7->d.encrypted->enc_data || !out.Derivation(p7->d.encrypted->enc_data->algorithm)) {
        // When the iteration count was the cause, Derivation has already recorded that reason and
        // this one is dropped.
        ok = out.Refuse("its encrypted contents are damaged");
        break;
      }
      bags = PKCS12_unpack_p7encdata(p7, out.pass, out.passLength);
    } else {
      continue;  // enveloped contents: not read by the store
    }
    ok = bags ? ReadBags(bags, out, 0) : out.Refuse("its contents could not be read or decrypted");
    sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
  }
  sk_PKCS7_pop_free(safes, PKCS7_free);
  // A file with keys alone is refused, since the store keeps a key only together with its
  // certificate.
  return ok && (!out.certificates.empty() || out.Refuse("holds no certificate"));
}

void LoadPKCS12(TPKIStoreData& store, const fs::path& path) {
  const std::optional<std::string> read = ReadBounded(path);
  if (!read) return;
  const std::string& data = *read;
  const std::string source = path.filename().string();
  BIO* b = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
  PKCS12* p12 = d2i_PKCS12_bio(b, nullptr);
  BIO_free(b);
  if (!p12) {
    ERR_clear_error();
    LogStoreFile(path, "was passed over: it is no PKCS#12 file, or a damaged one");
    return;
  }
  std::string password;
  TPKCS12Contents contents;
  if (ReadPKCS12(p12, source, password, contents)) {
    // The certificate the key belongs to comes first, with the key; the
    // others (its chain) follow without one.
    EVP_PKEY* key = contents.keys.empty() ? nullptr : contents.keys.front();
    // Only the first key is matched; any others stay in contents and are freed with it.
    auto own = std::find_if(contents.certificates.begin(), contents.certificates.end(),
                            [&](X509* c) { return key && X509_check_private_key(c, key) == 1; });
    ERR_clear_error();
    if (own != contents.certificates.end()) {
      // Brings the match to the front and keeps the others in order: A, B, C with C matching
      // becomes C, A, B.
      std::rotate(contents.certificates.begin(), own, own + 1);
      contents.keys.erase(contents.keys.begin());
    } else {
      key = nullptr;
    }
    for (size_t i = 0; i < contents.certificates.size(); ++i)
      store.certificates.push_back(
          MakeRef<TPKICertificate>(contents.certificates[i], i == 0 ? key : nullptr, source, false));
    // The new certificate objects own these pointers now, so the list is emptied without freeing
    // them.
    contents.certificates.clear();
  } else {
    LogStoreFile(path, "was passed over: " + contents.refusal);
  }
  // Wipes this local copy only; the one in the cache stays for the next load.
  OPENSSL_cleanse(password.data(), password.size());
  ERR_clear_error();
  PKCS12_free(p12);
}

void LoadTrust(TPKIStoreData& store, const fs::path& path) {
  std::error_code ec;
  // A trust file is optional, so its absence is not logged.
  if (!fs::exists(path, ec)) return;
  const std::optional<std::string> read = ReadBounded(path);
  if (!read || read->empty()) return;
  const std::string& data = *read;
  BIO* b = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(b, nullptr, nullptr, nullptr);
  BIO_free(b);
  for (int i = 0; infos && i < sk_X509_INFO_num(infos); ++i) {
    X509_INFO* info = sk_X509_INFO_value(infos, i);
    if (info->x509) {
      // Freeing the infos below drops their reference, so the store takes one of its own here and
      // for the CRLs.
      X509_up_ref(info->x509);
      store.trusted.push_back(info->x509);
    }
    if (info->crl) {
      X509_CRL_up_ref(info->crl);
      store.crls.push_back(info->crl);
    }
  }
  sk_X509_INFO_pop_free(infos, X509_INFO_free);
  ERR_clear_error();
}

}  // namespace

void TPKIStoreData::Load(const TPKISettings& settings, bool withTokens) {
  Release();
  // Set before anything is read: a missing folder or a folder of unusable files still counts as
  // loaded, just with little or nothing in it.
  loaded = true;
  std::error_code ec;
  const fs::path trust = fs::weakly_canonical(settings.trustFile, ec);
  std::vector<fs::path> files;
  for (fs::directory_iterator it(settings.folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting gives the certificates the same order on every load.
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    std::error_code e2;
    // By default the trust file lies in this folder and ends in .pem, so without this test its
    // certificates would also be listed as ordinary ones. Canonical paths let two spellings of one
    // path compare equal.
    if (fs::weakly_canonical(p, e2) == trust) continue;
    const std::string name = p.filename().string();
    if (HasSuffix(name, {".pem", ".crt", ".cer"})) LoadPEM(*this, p);
    else if (HasSuffix(name, {".p12", ".pfx"})) LoadPKCS12(*this, p);
  }
  LoadTrust(*this, settings.trustFile);
  if (withTokens && !settings.pkcs11Module.empty()) LoadTokens(*this, settings.pkcs11Module);
}

}  // namespace qv
