/*
 * Signs, encrypts, decrypts and verifies S/MIME documents with OpenSSL, using certificates and
 * keys kept as PEM files in one folder. FindCertificate turns a name into a file path, which the
 * caller passes back as the handle when a document is built or read. Building wraps the parts in a
 * multipart entity, signs it and encrypts the signed result; reading goes the opposite way and
 * ends by picking the payload out of the verified entity. The active service sits in one
 * process-wide slot behind its own mutex.
 */
#include "messaging/smime_service.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "messaging/common_server.h"
#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

std::mutex& ServiceLock() {
  static std::mutex m;
  return m;
}
Ref<ISMimeService>& Installed() {
  // Allocated once and never freed, so the slot stays valid for code that still asks for the
  // service while the process shuts down.
  static Ref<ISMimeService>* s = new Ref<ISMimeService>;
  return *s;
}

template <class T, void (*Free)(T*)>
struct TFree {
  void operator()(T* p) const { Free(p); }
};
using TBio = std::unique_ptr<BIO, TFree<BIO, BIO_free_all>>;
using TX509 = std::unique_ptr<X509, TFree<X509, X509_free>>;
using TKey = std::unique_ptr<EVP_PKEY, TFree<EVP_PKEY, EVP_PKEY_free>>;
using TCms = std::unique_ptr<CMS_ContentInfo, TFree<CMS_ContentInfo, CMS_ContentInfo_free>>;

// ERR_get_error takes the oldest entry of the thread's queue, so the message names the first
// cause; the rest is cleared lest it surface in a later failure. Callers rely on this not
// returning, as they use the checked pointer right after.
[[noreturn]] void Fail(const std::string& what) {
  std::string detail;
  if (const unsigned long e = ERR_get_error(); e != 0) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    detail = std::string(": ") + buf;
  }
  ERR_clear_error();
  ExceptionFactory().RaiseError<EHL7EncryptionError>(nullptr, what + detail);
}

TBio MemoryOf(const std::string& text) {
  TBio bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
  if (!bio) Fail("Out of memory");
  return bio;
}

std::string TextOf(BIO* bio) {
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  return n > 0 ? std::string(data, static_cast<size_t>(n)) : std::string();
}

TX509 ReadCertificate(const std::string& file) {
  TBio in(BIO_new_file(file.c_str(), "r"));
  if (!in) Fail("Cannot read the certificate " + file);
  TX509 cert(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
  if (!cert) Fail("Not a certificate: " + file);
  return cert;
}

TKey ReadKey(const std::string& file) {
  TBio in(BIO_new_file(file.c_str(), "r"));
  if (!in) Fail("Cannot read the private key " + file);
  TKey key(PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr));
  if (!key) Fail("Not a private key: " + file);
  return key;
}

// Swaps just the last extension: "Certificates/HUB.pem" gives "Certificates/HUB.key" and
// "hub.v2.pem" gives "hub.v2.key". Lookup and loading both come here, so they agree on the place.
std::string KeyFileOf(const std::string& certificateFile) {
  return std::filesystem::path(certificateFile).replace_extension(".key").string();
}

// A certificate name stays inside the folder.
bool PlainName(const std::string& name) {
  // Separators, a colon and the dot names could lead out of the folder. A C file call would stop
  // at a NUL and open another file than the one named.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string Base64Lines(const std::string& bytes) {
  const std::string b64 = Base64Encode(bytes);
  std::string out;
  for (size_t i = 0; i < b64.size(); i += 76) out += b64.substr(i, 76) + "\r\n";
  return out;
}

// The parts as one multipart/mixed entity, lines ending CR LF.
std::string MimeEntity(const TSMimeMessage& m) {
  // The base64 alphabet has neither "-" nor "_", so an encoded part cannot contain the boundary,
  // whatever its bytes.
  const std::string boundary = "----=_QvPart_" + NewGuidText();
  std::string out = "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  for (const auto& part : m.Parts) {
    out += "--" + boundary + "\r\n";
    if (part.FileName.empty()) {
      out += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    } else {
      out += "Content-Type: application/octet-stream; name=\"" + part.FileName +
             "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + part.FileName +
             "\"\r\n\r\n";
    }
    out += Base64Lines(part.Content);
  }
  out += "--" + boundary + "--\r\n";
  return out;
}

// A header value on one line: no control characters.
std::string HeaderValue(std::string v) {
  // Where char is signed, bytes of 128 and above (UTF-8 letters) would compare below 32 without
  // the cast and be erased. Dropping CR and LF keeps a value from starting a header line of its
  // own.
  std::erase_if(v, [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
  return v;
}

// A MIME entity's header value by name (folded lines joined), "" when absent.
std::string MimeHeader(const std::string& head, const std::string& name) {
  std::string unfolded;
  for (size_t i = 0; i < head.size(); ++i) {
    if (head[i] == '\r') continue;
    // Drops the line break of a fold but keeps the blank after it: "multipart/mixed;" continued by
    // " boundary=x" reads "multipart/mixed; boundary=x".
    if (head[i] == '\n' && i + 1 < head.size() && (head[i + 1] == ' ' || head[i + 1] == '\t')) continue;
    unfolded += head[i];
  }
  size_t at = 0;
  while (at < unfolded.size()) {
    size_t end = unfolded.find('\n', at);
    if (end == std::string::npos) end = unfolded.size();
    const std::string line = unfolded.substr(at, end - at);
    const size_t colon = line.find(':');
    if (colon != std::string::npos && SameText(Trim(line.substr(0, colon)), name)) return Trim(line.substr(colon + 1));
    at = end + 1;
  }
  return {};
}

// The head and body of an entity; no head when it does not start with one.
void SplitEntity(const std::string& entity, std::string& head, std::string& body) {
  size_t end = entity.find("\r\n\r\n");
  size_t skip = 4;
  const size_t lf = entity.find("\n\n");
  if (lf != std::string::npos && (end == std::string::npos || lf < end)) {
    end = lf;
    skip = 2;
  }
  // Headers need a colon before the blank line. "hello\n\nnote: x" has its blank line at 5 and its
  // colon at 11, so the whole text becomes the body.
  const size_t colon = entity.find(':');
  if (end == std::string::npos || colon == std::string::npos || colon > end) {
    head.clear();
    body = entity;
    return;
  }
  head = entity.substr(0, end);
  body = entity.substr(end + skip);
}

// A parameter of a header value ("boundary" of a Content-Type).
std::string HeaderParameter(const std::string& value, const std::string& name) {
  // The lowered copy serves the search alone; the result is cut from the original, since a
  // boundary is case-sensitive. A quoted value may hold a semicolon, an unquoted one ends there.
  const std::string lower = AsciiLower(value);
  const size_t at = lower.find(AsciiLower(name) + "=");
  if (at == std::string::npos) return {};
  std::string v = value.substr(at + name.size() + 1);
  if (!v.empty() && v[0] == '"') return v.substr(1, v.find('"', 1) - 1);
  return Trim(v.substr(0, v.find(';')));
}

std::string Decoded(const std::string& head, const std::string& body) {
  return SameText(MimeHeader(head, "Content-Transfer-Encoding"), "base64") ? Base64Decode(body) : body;
}

}  // namespace

std::string SMimeReplyContent(const std::string& entity) {
  std::string head, body;
  SplitEntity(entity, head, body);
  const std::string type = MimeHeader(head, "Content-Type");
  const std::string boundary = HeaderParameter(type, "boundary");
  if (AsciiLower(type).rfind("multipart/", 0) != 0 || boundary.empty()) return Decoded(head, body);
  std::vector<std::pair<std::string, std::string>> parts;
  const std::string mark = "--" + boundary;
  // Text before the first boundary is skipped. Each round takes what lies between one boundary
  // line and the next boundary; "--" right after the boundary ends the list. If that end is
  // absent, the last part runs to the end of the body and is still taken.
  size_t at = body.find(mark);
  while (at != std::string::npos) {
    size_t start = at + mark.size();
    if (body.compare(start, 2, "--") == 0) break;
    start = body.find('\n', start);
    if (start == std::string::npos) break;
    const size_t next = body.find(mark, start + 1);
    std::string part = body.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1);
    while (!part.empty() && (part.back() == '\n' || part.back() == '\r')) part.pop_back();
    std::string partHead, partBody;
    SplitEntity(part, partHead, partBody);
    parts.emplace_back(partHead, partBody);
    at = next;
  }
  if (parts.empty()) ExceptionFactory().RaiseError<EHL7EncryptionError>(nullptr, "The signed answer has no parts");
  for (const auto& [partHead, partBody] : parts)
    if (AsciiLower(MimeHeader(partHead, "Content-Disposition")).rfind("attachment", 0) == 0)
      return Decoded(partHead, partBody);
  return Decoded(parts.back().first, parts.back().second);
}

// Makes the built-in service at first demand, under the lock, so two threads asking at once get
// the same one. The same happens again after an empty Ref was set.
Ref<ISMimeService> GetSMimeService() {
  std::lock_guard<std::mutex> g(ServiceLock());
  if (!Installed()) Installed() = MakeRef<TOpenSSLSMimeService>();
  return Installed();
}

void SetSMimeService(Ref<ISMimeService> service) {
  std::lock_guard<std::mutex> g(ServiceLock());
  Installed() = std::move(service);
}

// Recursive, so a thread holding it can call code that takes it again. The built-in service does
// not take it itself; the caller does, around its whole run of calls.
std::recursive_mutex& SMimeLock() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

std::string TOpenSSLSMimeService::CertificateFolder() {
  Ref<IFramework> fw = framework_ ? framework_ : MessagingFramework();
  std::string folder = fw->GetGlobalStorage()->ReadString("PKI", "CERTIFICATE_FOLDER", "");
  if (folder.empty()) folder = (std::filesystem::path(fw->GetMainDirectory()) / "Certificates").string();
  return folder;
}

// Checks that the files exist, not what they hold, so a damaged one shows up when a document is
// built or read. On false the handle is empty.
bool TOpenSSLSMimeService::FindCertificate(const std::string& name, int usage, std::string& certificate) {
  certificate.clear();
  if (!PlainName(name)) return false;
  const std::filesystem::path file = std::filesystem::path(CertificateFolder()) / (name + ".pem");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  if (usage == kCertForSigning && !std::filesystem::is_regular_file(KeyFileOf(file.string()), ec)) return false;
  certificate = file.string();
  return true;
}

std::string TOpenSSLSMimeService::BuildSignedAndEncrypted(const TSMimeMessage& m) {
  // The thread's queue may hold an error of an earlier TLS exchange, which a
  // refusal here would name instead of its own.
  ERR_clear_error();
  TX509 signer = ReadCertificate(m.SigningCertificate);
  TKey key = ReadKey(KeyFileOf(m.SigningCertificate));
  TX509 recipient = ReadCertificate(m.EncryptionCertificate);

  const std::string entity = MimeEntity(m);
  TBio content = MemoryOf(entity);
  // Without CMS_DETACHED the entity is embedded in the signed data, so the write below passes no
  // content. CMS_BINARY keeps its bytes free of line-end translation.
  TCms signedData(CMS_sign(signer.get(), key.get(), nullptr, content.get(), CMS_BINARY));
  if (!signedData) Fail("Signing failed");
  TBio signedText(BIO_new(BIO_s_mem()));
  if (!signedText || !SMIME_write_CMS(signedText.get(), signedData.get(), nullptr, CMS_BINARY)) Fail("Signing failed");

  // sk_X509_free releases the list but not its certificates, which recipient still owns; freeing
  // the elements too would free the certificate twice.
  std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> recipients(sk_X509_new_null(),
                                                                        [](STACK_OF(X509)* s) { sk_X509_free(s); });
  if (!recipients || !sk_X509_push(recipients.get(), recipient.get())) Fail("Out of memory");
  // The memory BIO reads the text in place: it must outlive it.
  const std::string signedMime = TextOf(signedText.get());
  TBio inner = MemoryOf(signedMime);
  ERR_clear_error();
  TCms enveloped(CMS_encrypt(recipients.get(), inner.get(), EVP_aes_256_cbc(), CMS_BINARY));
  if (!enveloped) Fail("Encryption failed");
  TBio out(BIO_new(BIO_s_mem()));
  if (!out || !SMIME_write_CMS(out.get(), enveloped.get(), nullptr, CMS_BINARY)) Fail("Encryption failed");
  // SMIME_write_CMS starts its text with MIME header lines, so these go directly in front, with no
  // blank line, to form one header block.
  std::string headers;
  if (!m.Sender.empty()) headers += "From: " + HeaderValue(m.Sender) + "\r\n";
  if (!m.Recipient.empty()) headers += "To: " + HeaderValue(m.Recipient) + "\r\n";
  if (!m.Subject.empty()) headers += "Subject: " + HeaderValue(m.Subject) + "\r\n";
  return headers + TextOf(out.get());
}

std::string TOpenSSLSMimeService::ReadSignedReply(const std::string& document, const std::string& partnerCertificate,
                                                  const std::string& ownCertificate) {
  constexpr size_t kMaxAnswer = 64 * 1024 * 1024;
  if (document.size() > kMaxAnswer) Fail("The server's answer is too large");
  ERR_clear_error();
  TBio in = MemoryOf(document);
  BIO* detached = nullptr;
  // Binary: a signed part's line ends stay as signed (HL7 ends segments in
  // a bare CR).
  TCms cms(SMIME_read_CMS_ex(in.get(), CMS_BINARY, &detached, nullptr));
  // Set for a multipart/signed answer, whose content travels beside the signature, and null when
  // it is embedded. Owned before cms is tested, so a failure frees it too.
  TBio detachedContent(detached);
  if (!cms) Fail("The server's answer is not S/MIME");
  std::string signedMime;
  // Encryption is optional: an answer that is merely signed skips this block. An enveloped one is
  // replaced by the message inside it, detached content included, and then meets the same checks.
  if (OBJ_obj2nid(CMS_get0_type(cms.get())) == NID_pkcs7_enveloped) {
    TX509 own = ReadCertificate(ownCertificate);
    TKey key = ReadKey(KeyFileOf(ownCertificate));
    TBio plain(BIO_new(BIO_s_mem()));
    ERR_clear_error();
    if (!plain || !CMS_decrypt(cms.get(), key.get(), own.get(), nullptr, plain.get(), CMS_BINARY))
      Fail("The server's answer could not be decrypted");
    signedMime = TextOf(plain.get());
    TBio inner = MemoryOf(signedMime);
    BIO* innerDetached = nullptr;
    cms.reset(SMIME_read_CMS_ex(inner.get(), CMS_BINARY, &innerDetached, nullptr));
    detachedContent.reset(innerDetached);
    if (!cms) Fail("The server's decrypted answer is not signed");
  }
  if (OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) Fail("The server's answer is not signed");
  // The partner's certificate is the only signer taken: it is trusted by
  // being configured for the entry, not by a chain.
  TX509 partner = ReadCertificate(partnerCertificate);
  std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> signers(sk_X509_new_null(),
                                                                     [](STACK_OF(X509)* s) { sk_X509_free(s); });
  if (!signers || !sk_X509_push(signers.get(), partner.get())) Fail("Out of memory");
  TBio content(BIO_new(BIO_s_mem()));
  ERR_clear_error();
  // CMS_NOINTERN ignores certificates carried in the message, so the signer must be found in
  // signers; CMS_NO_SIGNER_CERT_VERIFY leaves out the chain check, which is why no store is
  // passed. The bytes in content are used after this succeeds, not before.
  if (!content || !CMS_verify(cms.get(), signers.get(), nullptr, detachedContent.get(), content.get(),
                              CMS_BINARY | CMS_NOINTERN | CMS_NO_SIGNER_CERT_VERIFY))
    Fail("The server's answer is not signed by its certificate");
  return SMimeReplyContent(TextOf(content.get()));
}

}  // namespace qv
