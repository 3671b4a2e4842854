#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "config/identity_config.h"
#include "framework/framework.h"
#include "pki/pki.h"
#include "pki/pki_internal.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

std::recursive_mutex& PKIMutex() {
  static std::recursive_mutex m;
  return m;
}

std::mutex& SettingsLock() {
  static std::mutex m;
  return m;
}

TPKISettings& OwnSettings() {
  static TPKISettings s;
  return s;
}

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

bool HasSuffix(const std::string& name, std::initializer_list<const char*> suffixes) {
  const std::string upper = AsciiUpper(name);
  for (const char* s : suffixes) {
    const std::string u = AsciiUpper(s);
    if (upper.size() >= u.size() && upper.compare(upper.size() - u.size(), u.size(), u) == 0) return true;
  }
  return false;
}

constexpr uintmax_t kMaxStoreFile = 4 * 1024 * 1024;

}  // namespace

void LockPKI() { PKIMutex().lock(); }
void UnlockPKI() { PKIMutex().unlock(); }

TPKISettings GetPKISettings() {
  TPKISettings own;
  {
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
  if (s.trustFile.empty()) s.trustFile = (fs::path(s.folder) / "trust.pem").string();
  s.pkcs11Module = !own.pkcs11Module.empty() ? own.pkcs11Module : ReadSetting("PKCS11_MODULE", "");
  return s;
}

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
  while (unsigned long e = ERR_get_error_all(nullptr, nullptr, nullptr, &data, &flags)) {
    const char* reason = ERR_reason_error_string(e);
    if (!text.empty()) text += "; ";
    text += reason ? reason : "error " + std::to_string(e);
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

TPKICertificate::~TPKICertificate() {
  EVP_PKEY_free(key_);
  X509_free(cert_);
}

EVP_PKEY* TPKICertificate::PrivateKey() {
  TPKILockGuard guard;
  if (!key_ && onToken_) key_ = OpenTokenKey(*this);
  return key_;
}

std::string TPKICertificate::CommonName() const {
  TPKILockGuard guard;
  X509_NAME* name = X509_get_subject_name(cert_);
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
  X509_NAME_print_ex(b, X509_get_subject_name(cert_), 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
  std::string text = BioText(b);
  BIO_free(b);
  return text;
}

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
  if (X509_cmp_current_time(X509_get0_notBefore(cert_)) >= 0) return false;
  if (X509_cmp_current_time(X509_get0_notAfter(cert_)) <= 0) return false;
  const uint32_t ku = X509_get_key_usage(cert_);  // all bits when the certificate has none
  if (usage == puSigning) return HasPrivateKey() && (ku & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) != 0;
  if (usage == puEncryption) return (ku & KU_KEY_ENCIPHERMENT) != 0;
  return false;
}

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
    for (auto& [k, v] : secrets) OPENSSL_cleanse(v.data(), v.size());
    secrets.clear();
  }
};

TSecretCache& Secrets() {
  static TSecretCache cache;
  return cache;
}

int PasswordCallback(char* buf, int size, int, void* user) {
  const std::string& source = *static_cast<const std::string*>(user);
  const std::string secret = PKISecret(source);
  if (secret.empty() || static_cast<int>(secret.size()) >= size) return -1;
  memcpy(buf, secret.data(), secret.size());
  return static_cast<int>(secret.size());
}

}  // namespace

std::string PKISecret(const std::string& source) {
  auto& cache = Secrets().secrets;
  auto it = cache.find(source);
  if (it != cache.end()) return it->second;
  std::string secret = RequestPGPPassPhrase(source);
  if (!secret.empty()) cache[source] = secret;
  return secret;
}

void ForgetPKISecret(const std::string& source) {
  auto& cache = Secrets().secrets;
  auto it = cache.find(source);
  if (it == cache.end()) return;
  OPENSSL_cleanse(it->second.data(), it->second.size());
  cache.erase(it);
}

void TPKIStoreData::Clear() {
  certificates.clear();
  for (X509* c : trusted) X509_free(c);
  for (X509_CRL* c : crls) X509_CRL_free(c);
  trusted.clear();
  crls.clear();
  tokens.reset();
  loaded = false;
  Secrets().Wipe();
}

TPKIStoreData::~TPKIStoreData() { Clear(); }

namespace {

std::string ReadBounded(const fs::path& path) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxStoreFile) return std::string();
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return std::string();
  std::string data(size, '\0');
  const size_t n = fread(data.data(), 1, data.size(), f);
  fclose(f);
  data.resize(n);
  return data;
}

void LoadPEM(TPKIStoreData& store, const fs::path& path) {
  const std::string data = ReadBounded(path);
  const std::string source = path.filename().string();
  std::vector<X509*> certs;
  BIO* b = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
  while (X509* c = PEM_read_bio_X509(b, nullptr, nullptr, nullptr)) certs.push_back(c);
  BIO_free(b);
  ERR_clear_error();
  EVP_PKEY* key = nullptr;
  if (data.find("PRIVATE KEY-----") != std::string::npos) {
    b = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
    key = PEM_read_bio_PrivateKey(b, nullptr, PasswordCallback, const_cast<std::string*>(&source));
    BIO_free(b);
    if (!key) {
      ForgetPKISecret(source);
      ERR_clear_error();
    }
  }
  for (X509* c : certs) {
    EVP_PKEY* own = nullptr;
    if (key && X509_check_private_key(c, key) == 1) {
      own = key;
      key = nullptr;
    }
    ERR_clear_error();
    store.certificates.push_back(MakeRef<TPKICertificate>(c, own, source, false));
  }
  EVP_PKEY_free(key);
}

void LoadPKCS12(TPKIStoreData& store, const fs::path& path) {
  const std::string data = ReadBounded(path);
  const std::string source = path.filename().string();
  BIO* b = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
  PKCS12* p12 = d2i_PKCS12_bio(b, nullptr);
  BIO_free(b);
  if (!p12) {
    ERR_clear_error();
    return;
  }
  std::string password;
  if (!PKCS12_verify_mac(p12, "", 0) && !PKCS12_verify_mac(p12, nullptr, 0)) password = PKISecret(source);
  ERR_clear_error();
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  if (PKCS12_parse(p12, password.c_str(), &key, &cert, &ca) == 1) {
    if (cert) store.certificates.push_back(MakeRef<TPKICertificate>(cert, key, source, false));
    else EVP_PKEY_free(key);
    for (int i = 0; ca && i < sk_X509_num(ca); ++i)
      store.certificates.push_back(MakeRef<TPKICertificate>(sk_X509_value(ca, i), nullptr, source, false));
    sk_X509_free(ca);
  } else {
    ForgetPKISecret(source);
  }
  OPENSSL_cleanse(password.data(), password.size());
  ERR_clear_error();
  PKCS12_free(p12);
}

void LoadTrust(TPKIStoreData& store, const fs::path& path) {
  const std::string data = ReadBounded(path);
  if (data.empty()) return;
  BIO* b = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(b, nullptr, nullptr, nullptr);
  BIO_free(b);
  for (int i = 0; infos && i < sk_X509_INFO_num(infos); ++i) {
    X509_INFO* info = sk_X509_INFO_value(infos, i);
    if (info->x509) {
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

void TPKIStoreData::Load(const TPKISettings& settings) {
  Clear();
  loaded = true;
  std::error_code ec;
  const fs::path trust = fs::weakly_canonical(settings.trustFile, ec);
  std::vector<fs::path> files;
  for (fs::directory_iterator it(settings.folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    std::error_code e2;
    if (fs::weakly_canonical(p, e2) == trust) continue;
    const std::string name = p.filename().string();
    if (HasSuffix(name, {".pem", ".crt", ".cer"})) LoadPEM(*this, p);
    else if (HasSuffix(name, {".p12", ".pfx"})) LoadPKCS12(*this, p);
  }
  LoadTrust(*this, settings.trustFile);
  if (!settings.pkcs11Module.empty()) LoadTokens(*this, settings.pkcs11Module);
}

}  // namespace qv
