// S/MIME: MIME entities signed with CMS SignedData, then enveloped.
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>

#include "pki/pki.h"
#include "pki/pki_internal.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Messages larger than this are refused before they are parsed.
constexpr size_t kMaxMessage = 64u * 1024 * 1024;

// Header values never carry a line break of their own.
std::string HeaderValue(const std::string& value) {
  std::string out;
  for (char c : value) out += c == '\r' || c == '\n' ? ' ' : c;
  return out;
}

std::string Base64Lines(const std::string& data) {
  const std::string b64 = Base64Encode(data);
  std::string out;
  for (size_t i = 0; i < b64.size(); i += 76) out += b64.substr(i, 76) + "\r\n";
  return out;
}

struct TBio {
  BIO* bio;
  explicit TBio(BIO* b) : bio(b) {}
  TBio(const std::string& data) : bio(BIO_new_mem_buf(data.data(), static_cast<int>(data.size()))) {}
  ~TBio() { BIO_free(bio); }
  TBio(const TBio&) = delete;
  TBio& operator=(const TBio&) = delete;
};

// A BIO that appends what is written to it to a string: a message is built
// once, in its place, not in a memory BIO and then copied out of it.
BIO_METHOD* StringSinkMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "string sink");
    BIO_meth_set_write(m, [](BIO* b, const char* data, int n) {
      if (n <= 0) return 0;
      static_cast<std::string*>(BIO_get_data(b))->append(data, static_cast<size_t>(n));
      return n;
    });
    BIO_meth_set_puts(m, [](BIO* b, const char* text) {
      const std::string_view t(text);
      static_cast<std::string*>(BIO_get_data(b))->append(t);
      return static_cast<int>(t.size());
    });
    BIO_meth_set_ctrl(m, [](BIO*, int cmd, long, void*) -> long { return cmd == BIO_CTRL_FLUSH ? 1 : 0; });
    BIO_meth_set_create(m, [](BIO* b) {
      BIO_set_init(b, 1);
      return 1;
    });
    return m;
  }();
  return method;
}

struct TStringSink : TBio {
  explicit TStringSink(std::string& out) : TBio(BIO_new(StringSinkMethod())) {
    if (bio) BIO_set_data(bio, &out);
  }
};

// A BIO that reads pieces of text one after the other where they lie.
struct TPieces {
  std::vector<std::string_view> pieces;
  size_t at = 0;
};

BIO_METHOD* PiecesMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "pieces");
    BIO_meth_set_read(m, [](BIO* b, char* out, int size) {
      auto* p = static_cast<TPieces*>(BIO_get_data(b));
      int n = 0;
      while (n < size && p->at < p->pieces.size()) {
        std::string_view& piece = p->pieces[p->at];
        const size_t take = std::min(piece.size(), static_cast<size_t>(size - n));
        std::copy_n(piece.data(), take, out + n);
        n += static_cast<int>(take);
        piece.remove_prefix(take);
        if (piece.empty()) ++p->at;
      }
      return n;
    });
    BIO_meth_set_ctrl(m, [](BIO* b, int cmd, long, void*) -> long {
      auto* p = static_cast<TPieces*>(BIO_get_data(b));
      return cmd == BIO_CTRL_EOF ? p->at == p->pieces.size() : 0;
    });
    BIO_meth_set_create(m, [](BIO* b) {
      BIO_set_init(b, 1);
      return 1;
    });
    return m;
  }();
  return method;
}

struct TPiecesSource : TBio {
  explicit TPiecesSource(TPieces& pieces) : TBio(BIO_new(PiecesMethod())) {
    if (bio) BIO_set_data(bio, &pieces);
  }
};

// Base64 of the data in lines of 64 with their breaks, and the BER chunks'
// headers: a little over.
size_t SMimeSize(size_t data) { return data / 48 * 66 + 4096; }

struct TCms {
  CMS_ContentInfo* cms = nullptr;
  ~TCms() { CMS_ContentInfo_free(cms); }
};

// A MIME entity's headers (names upper-cased) and its body.
struct TMimeEntity {
  std::vector<std::pair<std::string, std::string>> headers;
  std::string_view body;  // in the text read: a large body is not copied
  std::string Header(const std::string& name) const {
    for (const auto& [n, v] : headers)
      if (n == name) return v;
    return std::string();
  }
};

TMimeEntity ParseEntity(std::string_view text) {
  TMimeEntity e;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = end + 1;
    if (line.empty()) break;
    if ((line[0] == ' ' || line[0] == '\t') && !e.headers.empty()) {
      e.headers.back().second += " " + Trim(line);
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      // Not a header: the text is a body without headers.
      e.headers.clear();
      e.body = text;
      return e;
    }
    e.headers.emplace_back(AsciiUpper(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
  }
  e.body = pos < text.size() ? text.substr(pos) : std::string_view();
  return e;
}

std::string Parameter(const std::string& header, const std::string& name) {
  const std::string upper = AsciiUpper(header);
  const std::string key = AsciiUpper(name) + "=";
  size_t p = upper.find(key);
  while (p != std::string::npos && p > 0 && upper[p - 1] != ';' && upper[p - 1] != ' ') p = upper.find(key, p + 1);
  if (p == std::string::npos) return std::string();
  p += key.size();
  if (p < header.size() && header[p] == '"') {
    const size_t q = header.find('"', p + 1);
    return header.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
  }
  const size_t q = header.find(';', p);
  return Trim(header.substr(p, q == std::string::npos ? std::string::npos : q - p));
}

bool StartsText(const std::string& text, const char* prefix);

std::string DecodedBody(const TMimeEntity& e) {
  if (SameText(e.Header("CONTENT-TRANSFER-ENCODING"), "base64")) return Base64Decode(e.body);
  return std::string(e.body);
}

// The first text part of an entity, at most a few levels deep.
std::string FirstText(std::string_view text, int depth = 0) {
  const TMimeEntity e = ParseEntity(text);
  const std::string type = e.Header("CONTENT-TYPE");
  if (depth < 4 && StartsText(type, "multipart/")) {
    const std::string boundary = Parameter(type, "boundary");
    if (boundary.empty()) return std::string();
    const std::string delimiter = "--" + boundary;
    size_t p = e.body.find(delimiter);
    while (p != std::string_view::npos) {
      size_t start = e.body.find('\n', p);
      if (start == std::string_view::npos || e.body.compare(p + delimiter.size(), 2, "--") == 0) break;
      ++start;
      size_t next = e.body.find("\n" + delimiter, start);
      if (next == std::string_view::npos) break;
      std::string_view part = e.body.substr(start, next - start);
      if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
      const TMimeEntity pe = ParseEntity(part);
      const std::string pt = pe.Header("CONTENT-TYPE");
      if (!StartsText(pe.Header("CONTENT-DISPOSITION"), "attachment") &&
          (pt.empty() || StartsText(pt, "text/") || StartsText(pt, "multipart/")))
        return FirstText(part, depth + 1);
      p = next + 1;
    }
    return std::string();
  }
  return DecodedBody(e);
}

bool StartsText(const std::string& text, const char* prefix) {
  const std::string_view p(prefix);
  return text.size() >= p.size() && SameText(std::string_view(text).substr(0, p.size()), p);
}

enum TCmsForm { cfSMime, cfPEM, cfDER };

TCmsForm FormOf(const std::string& text) {
  if (!text.empty() && static_cast<unsigned char>(text[0]) == 0x30) return cfDER;
  const size_t begin = text.find("-----BEGIN ");
  const size_t header = text.find(':');
  if (begin != std::string::npos && (header == std::string::npos || begin < header)) return cfPEM;
  return cfSMime;
}

// Reads CMS in any of its three forms; a detached signature gives its
// content in `content`.
CMS_ContentInfo* ReadCms(const std::string& text, std::string& content) {
  TBio in(text);
  content.clear();
  switch (FormOf(text)) {
    case cfDER: return d2i_CMS_bio(in.bio, nullptr);
    case cfPEM: return PEM_read_bio_CMS(in.bio, nullptr, nullptr, nullptr);
    case cfSMime: {
      BIO* detached = nullptr;
      CMS_ContentInfo* cms = SMIME_read_CMS(in.bio, &detached);
      if (detached) {
        std::string data;
        char buf[4096];
        int n;
        while ((n = BIO_read(detached, buf, sizeof buf)) > 0 && data.size() <= kMaxMessage) data.append(buf, n);
        BIO_free(detached);
        content = std::move(data);
      }
      return cms;
    }
  }
  return nullptr;
}

int VerifyCallback(int ok, X509_STORE_CTX* ctx) {
  // A CA for which the trust file holds no CRL is not checked for revocation.
  if (!ok && X509_STORE_CTX_get_error(ctx) == X509_V_ERR_UNABLE_TO_GET_CRL) return 1;
  return ok;
}

class TPKI : public TebInterfacedObject, public IPKI {
 public:
  bool FindCertificate(const std::string& name, int32_t usage, Ref<TPKICertificate>& cert) override {
    Prepare();
    TPKILockGuard guard;
    for (const auto& c : Store().certificates) {
      if (c->CommonName() == name && c->Fits(static_cast<TPKIUsage>(usage))) {
        cert = c;
        return true;
      }
    }
    cert = nullptr;
    return false;
  }

  Ref<TPKIMimeMessage> CreateMimeMessage() override { return MakeRef<TPKIMimeMessage>(); }

  std::string BuildSMime(TPKIMimeMessage& message) override {
    TPKILockGuard guard;
    if (!message.signingCertificate || !message.encryptionCertificate)
      ExceptionFactory().RaiseError<EHL7EncryptionError>(this, "The message needs a signing and an encryption certificate");
    EVP_PKEY* key = message.signingCertificate->PrivateKey();
    if (!key)
      ExceptionFactory().RaiseError<EHL7EncryptionError>(
          this, "No private key for " + message.signingCertificate->CommonName());
    // Streamed: the entity is signed as it is read from its pieces, and the
    // signed text goes straight into the envelope as it is written, so that
    // neither is held whole; the output is written once, into the string
    // returned.
    std::deque<std::string> held;
    TPieces entity{message.MimeEntity(held)};
    size_t entitySize = 0;
    for (std::string_view piece : entity.pieces) entitySize += piece.size();
    const int flags = CMS_BINARY | CMS_STREAM;
    TCms signedData;
    signedData.cms = CMS_sign(message.signingCertificate->Certificate(), key, nullptr, nullptr, flags);
    if (!signedData.cms) RaisePKI("The message could not be signed");
    TCms enveloped;
    {
      STACK_OF(X509)* recipients = sk_X509_new_null();
      sk_X509_push(recipients, message.encryptionCertificate->Certificate());
      for (const auto& more : message.moreRecipients)
        if (more) sk_X509_push(recipients, more->Certificate());
      enveloped.cms = CMS_encrypt(recipients, nullptr, EVP_aes_256_cbc(), flags);
      sk_X509_free(recipients);
      if (!enveloped.cms) RaisePKI("The message could not be encrypted");
    }
    std::string text;
    if (!message.sender.empty()) text += "From: " + HeaderValue(message.sender) + "\r\n";
    if (!message.recipient.empty()) text += "To: " + HeaderValue(message.recipient) + "\r\n";
    if (!message.subject.empty()) text += "Subject: " + HeaderValue(message.subject) + "\r\n";
    // The headers SMIME_write_CMS gives enveloped data.
    text +=
        "MIME-Version: 1.0\nContent-Disposition: attachment; filename=\"smime.p7m\"\nContent-Type: "
        "application/pkcs7-mime; smime-type=enveloped-data; name=\"smime.p7m\"\nContent-Transfer-Encoding: "
        "base64\n\n";
    text.reserve(text.size() + SMimeSize(SMimeSize(entitySize + 4096)));
    TStringSink sink(text);
    TPiecesSource in(entity);
    BIO* b64 = BIO_new(BIO_f_base64());
    if (!sink.bio || !in.bio || !b64) {
      BIO_free(b64);
      RaisePKI("The message could not be written");
    }
    BIO_push(b64, sink.bio);
    BIO* cms = BIO_new_CMS(b64, enveloped.cms);
    bool ok = cms && SMIME_write_CMS(cms, signedData.cms, in.bio, flags) && BIO_flush(cms) > 0;
    while (cms && cms != b64) {  // the envelope's filters, down to the Base64
      BIO* next = BIO_pop(cms);
      BIO_free(cms);
      cms = next;
    }
    ok = ok && BIO_flush(b64) > 0;
    BIO_pop(b64);
    BIO_free(b64);
    if (!ok) RaisePKI("The message could not be signed and encrypted");
    text += '\n';
    return text;
  }

  TPKIReadMessage ReadSMime(const std::string& text, bool verify) override {
    Prepare();
    TPKILockGuard guard;
    if (text.size() > kMaxMessage) Fail("The message is too large");
    std::string detached;
    TCms cms;
    cms.cms = ReadCms(text, detached);
    if (!cms.cms) Fail("The message is not S/MIME");
    if (OBJ_obj2nid(CMS_get0_type(cms.cms)) == NID_pkcs7_enveloped) {
      // Each form is let go as soon as the next is read: a large message is
      // not held three times over.
      TCms signedData;
      {
        const std::string inner = Decrypt(cms.cms);
        CMS_ContentInfo_free(cms.cms);
        cms.cms = nullptr;
        signedData.cms = ReadCms(inner, detached);
      }
      if (!signedData.cms) Fail("The decrypted message is not signed");
      return Verified(signedData.cms, detached, verify);
    }
    return Verified(cms.cms, detached, verify);
  }

  TPKIReadMessage VerifySignedData(const std::string& der) override {
    Prepare();
    TPKILockGuard guard;
    if (der.size() > kMaxMessage) Fail("The signature is too large");
    TBio in(der);
    TCms cms;
    cms.cms = d2i_CMS_bio(in.bio, nullptr);
    if (!cms.cms) Fail("The signature is not CMS SignedData");
    return Verified(cms.cms, std::string(), true);
  }

  std::vector<Ref<TPKICertificate>> Certificates() override {
    Prepare();
    TPKILockGuard guard;
    return Store().certificates;
  }

  void Reload() override {
    TPKILockGuard guard;
    store_.Clear();
  }

 private:
  TPKIStoreData& Store() {
    if (!store_.loaded) store_.Load(GetPKISettings());
    return store_;
  }

  // The store's files are read aside, without the lock (a key file's MAC
  // and key derivation take time), and put in place under it; the tokens
  // are listed under it, as every call into libp11 is.
  void Prepare() {
    {
      TPKILockGuard guard;
      if (store_.loaded) return;
    }
    const TPKISettings settings = GetPKISettings();
    TPKIStoreData fresh;
    fresh.Load(settings, false);
    TPKILockGuard guard;
    if (store_.loaded) return;  // another thread was first
    store_.Swap(fresh);
    if (!settings.pkcs11Module.empty()) LoadTokens(store_, settings.pkcs11Module);
  }

  [[noreturn]] void Fail(const std::string& message) {
    const std::string detail = PKIErrorText();
    ExceptionFactory().RaiseError<EHL7EncryptionError>(this, detail.empty() ? message : message + " (" + detail + ")");
  }

  // The content for the first certificate of ours with a private key that
  // the message is enveloped for.
  std::string Decrypt(CMS_ContentInfo* cms) {
    STACK_OF(CMS_RecipientInfo)* infos = CMS_get0_RecipientInfos(cms);
    for (const auto& c : Store().certificates) {
      if (!c->HasPrivateKey()) continue;
      bool mine = false;
      for (int i = 0; infos && i < sk_CMS_RecipientInfo_num(infos) && !mine; ++i) {
        CMS_RecipientInfo* ri = sk_CMS_RecipientInfo_value(infos, i);
        mine = CMS_RecipientInfo_type(ri) == CMS_RECIPINFO_TRANS && CMS_RecipientInfo_ktri_cert_cmp(ri, c->Certificate()) == 0;
      }
      if (!mine) continue;
      EVP_PKEY* key = c->PrivateKey();
      std::string content;
      TStringSink out(content);
      if (!key || !out.bio || !CMS_decrypt(cms, key, c->Certificate(), nullptr, out.bio, CMS_BINARY))
        Fail("The message could not be decrypted");
      return content;
    }
    Fail("The message is not encrypted for a certificate of this store");
  }

  TPKIReadMessage Verified(CMS_ContentInfo* cms, const std::string& detached, bool verify) {
    if (OBJ_obj2nid(CMS_get0_type(cms)) != NID_pkcs7_signed) Fail("The message is not signed");
    X509_STORE* trust = X509_STORE_new();
    for (X509* c : Store().trusted) X509_STORE_add_cert(trust, c);
    for (X509_CRL* c : Store().crls) X509_STORE_add_crl(trust, c);
    if (!Store().crls.empty()) X509_STORE_set_flags(trust, X509_V_FLAG_CRL_CHECK | X509_V_FLAG_CRL_CHECK_ALL);
    X509_STORE_set_verify_cb(trust, VerifyCallback);
    STACK_OF(X509)* extra = sk_X509_new_null();
    for (const auto& c : Store().certificates) sk_X509_push(extra, c->Certificate());
    TBio content(detached);
    TPKIReadMessage read;
    TStringSink out(read.mime);
    const int flags = CMS_BINARY | (verify ? 0 : CMS_NO_SIGNER_CERT_VERIFY | CMS_NO_ATTR_VERIFY | CMS_NO_CONTENT_VERIFY);
    const int ok = CMS_verify(cms, extra, trust, detached.empty() ? nullptr : content.bio, out.bio, flags);
    if (ok == 1 && verify) {
      STACK_OF(X509)* signers = CMS_get0_signers(cms);
      if (signers && sk_X509_num(signers) > 0) {
        X509* s = sk_X509_value(signers, 0);
        X509_up_ref(s);
        read.signer = TPKICertificate(s, nullptr, "", false).CommonName();
      }
      sk_X509_free(signers);
    }
    sk_X509_free(extra);
    X509_STORE_free(trust);
    if (ok != 1) Fail("The signature of the message does not hold");
    read.text = FirstText(read.mime);
    return read;
  }

  TPKIStoreData store_;
};

}  // namespace

std::vector<std::string_view> TPKIMimeMessage::MimeEntity(std::deque<std::string>& held) const {
  static constexpr std::string_view kText =
      "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: binary\r\n\r\n";
  if (parts_.size() == 1 && parts_[0].fileName.empty()) return {kText, parts_[0].text};
  std::vector<std::string_view> out;
  auto hold = [&](std::string text) { out.push_back(held.emplace_back(std::move(text))); };
  const std::string boundary = "----=_QvPart_" + NewGuidText();
  hold("Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n");
  for (const TPKIMimePart& p : parts_) {
    if (p.fileName.empty()) {
      hold("--" + boundary + "\r\n" + std::string(kText));
      out.push_back(p.text);
      out.push_back("\r\n");
    } else {
      const std::string name = HeaderValue(p.fileName);
      std::string quoted;
      for (char c : name) quoted += c == '"' || c == '\\' ? '_' : c;
      hold("--" + boundary + "\r\nContent-Type: application/octet-stream; name=\"" + quoted +
           "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + quoted +
           "\"\r\n\r\n" + Base64Lines(p.text));
    }
  }
  hold("--" + boundary + "--\r\n");
  return out;
}

Ref<IPKI> GetPKIInterface() {
  static Ref<IPKI> pki(MakeRef<TPKI>());
  return pki;
}

}  // namespace qv
