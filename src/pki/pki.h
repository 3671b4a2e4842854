// Certificates and S/MIME: the store of certificates and keys (PEM and
// PKCS#12 files of a folder, the objects of a PKCS#11 token), the trust file
// of CA certificates and CRLs, and the process-wide IPKI that builds and
// reads signed and enveloped S/MIME messages. Every call into OpenSSL or the
// token library runs inside LockPKI.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace qv {

// Where the store's files are and which token library it opens; read from
// the settings (section "PKI") unless a caller sets its own.
struct TPKISettings {
  std::string folder;         // PEM (.pem, .crt, .cer) and PKCS#12 (.p12, .pfx) files
  std::string trustFile;      // CA certificates and CRLs in PEM; "" = "trust.pem" in the folder
  std::string pkcs11Module;   // "" = no token
};
TPKISettings GetPKISettings();
// Empty fields go back to the settings' values.
void SetPKISettings(const TPKISettings& settings);

// The lock around store and library calls; recursive.
void LockPKI();
void UnlockPKI();
class TPKILockGuard {
 public:
  TPKILockGuard() { LockPKI(); }
  ~TPKILockGuard() { UnlockPKI(); }
  TPKILockGuard(const TPKILockGuard&) = delete;
  TPKILockGuard& operator=(const TPKILockGuard&) = delete;
};

enum TPKIUsage : int32_t { puSigning = 1, puEncryption = 2 };

// A certificate of the store, with its private key when the store has it
// (a key file's, or a token's once its PIN was given).
class TPKICertificate : public TebInterfacedObject {
 public:
  TPKICertificate(X509* cert, EVP_PKEY* key, std::string source, bool onToken);
  ~TPKICertificate() override;

  X509* Certificate() const { return cert_; }
  // The private key; on a token it is opened (the PIN asked) on first use.
  EVP_PKEY* PrivateKey();
  bool HasPrivateKey() const { return key_ != nullptr || onToken_; }
  bool OnToken() const { return onToken_; }
  const std::string& Source() const { return source_; }
  std::string CommonName() const;
  std::string Subject() const;
  // SHA-256 of the DER certificate, hexadecimal pairs joined by ":".
  std::string Fingerprint() const;
  int32_t KeyBits() const;
  std::string ToPEM() const;
  // Valid now, and its key usage (when it has one) allows the usage.
  bool Fits(TPKIUsage usage) const;

  // Set by the token that holds the certificate.
  std::shared_ptr<void> tokenKey;

 private:
  X509* cert_;
  EVP_PKEY* key_;
  std::string source_;
  bool onToken_;
};

// A part of a MIME message: text, or an attachment with a file name.
struct TPKIMimePart {
  std::string text;
  std::string fileName;  // "" = a text part
  // A lent text is read where the caller keeps it (see LendText).
  std::string_view lent;
  bool isLent = false;
  std::string_view Text() const { return isLent ? lent : std::string_view(text); }
};

// The message IPKI signs and envelopes.
class TPKIMimeMessage : public TebInterfacedObject {
 public:
  std::string subject;
  std::string sender;
  std::string recipient;
  Ref<TPKICertificate> encryptionCertificate;
  // Further recipients of one envelope: each can decrypt it with its own key.
  std::vector<Ref<TPKICertificate>> moreRecipients;
  Ref<TPKICertificate> signingCertificate;

  void AddText(const std::string& text) { parts_.push_back({text, "", {}, false}); }
  // A text part that is not copied: it must outlast the message.
  void LendText(std::string_view text) { parts_.push_back({std::string(), std::string(), text, true}); }
  void AddAttachment(const std::string& fileName, const std::string& data) {
    parts_.push_back({data, fileName, {}, false});
  }
  const std::vector<TPKIMimePart>& Parts() const { return parts_; }
  // The MIME entity of the parts: one text part as text/plain, several
  // parts as multipart/mixed with the attachments in Base64. Its pieces in
  // order: the parts' texts where they lie (while the message lasts), the
  // rest kept in `held`, so that a large text is not copied.
  std::vector<std::string_view> MimeEntity(std::deque<std::string>& held) const;

 private:
  std::vector<TPKIMimePart> parts_;
};

// What a read S/MIME message gave.
struct TPKIReadMessage {
  std::string mime;     // the inner MIME entity as signed
  std::string text;     // its first text part
  std::string signer;   // the signer's CN; "" when not verified
};

class IPKI : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{3C7B9E21-5A40-4D8E-B1F6-7E2C9A0D4B58}"};
  // The first certificate of the store whose subject CN is the name, valid
  // now, for the usage (signing: with a private key).
  virtual bool FindCertificate(const std::string& name, int32_t usage, Ref<TPKICertificate>& cert) = 0;
  virtual Ref<TPKIMimeMessage> CreateMimeMessage() = 0;
  // The message signed (SHA-256) by its signing certificate, then
  // enveloped (AES-256-CBC) for its encryption certificate, as S/MIME text
  // (content type "application/pkcs7-mime") after its From, To and Subject.
  virtual std::string BuildSMime(TPKIMimeMessage& message) = 0;
  // Decrypts with a private key of the store; with verify the signature and
  // the signer's chain (trust file, CRLs) must hold. Raises
  // EHL7EncryptionError, with no text, when anything fails.
  virtual TPKIReadMessage ReadSMime(const std::string& text, bool verify) = 0;
  // Verifies CMS SignedData (DER) holding its content; the signer's CN and
  // the content.
  virtual TPKIReadMessage VerifySignedData(const std::string& der) = 0;
  // Every certificate of the store (tokens included).
  virtual std::vector<Ref<TPKICertificate>> Certificates() = 0;
  // Forget what was read (files, tokens, PINs): the next call reads again.
  virtual void Reload() = 0;
};

Ref<IPKI> GetPKIInterface();

}  // namespace qv
