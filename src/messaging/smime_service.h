// Certificates by name and signed-and-encrypted S/MIME documents, the least
// the AS2 server kind needs of a PKI. The PKI library installs its own
// service when it loads (SetSMimeService: its store, names by subject CN);
// without it certificates are PEM files of a folder and the documents are
// made with OpenSSL's CMS.
//
//   TSMimeLock lock;
//   Ref<ISMimeService> pki = GetSMimeService();
//   std::string encryptFor, signAs;
//   if (!pki->FindCertificate("HUB", kCertForEncryption, encryptFor)) ...;
//   TSMimeMessage m; m.EncryptionCertificate = encryptFor; ...
//   std::string text = pki->BuildSignedAndEncrypted(m);
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "platform/interfaced.h"

namespace qv {

constexpr int kCertForSigning = 1;
constexpr int kCertForEncryption = 2;

// A MIME message to sign and encrypt: a text part or an attachment per part.
struct TSMimeMessage {
  struct TPart {
    std::string Content;
    std::string FileName;  // empty: a text part
  };
  std::string Subject;
  std::string Sender;
  std::string Recipient;
  // Certificates as FindCertificate handed them out.
  std::string EncryptionCertificate;
  std::string SigningCertificate;
  std::vector<TPart> Parts;
  void AddText(const std::string& text) { Parts.push_back({text, {}}); }
  void AddAttachment(const std::string& content, const std::string& fileName) { Parts.push_back({content, fileName}); }
};

class ISMimeService : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5B1E0C7A-3D42-4F7B-9C61-2A8E4D9F0B13}"};
  // The certificate of that name for the usage (kCertForSigning needs its
  // private key too): true with the certificate's handle.
  virtual bool FindCertificate(const std::string& name, int usage, std::string& certificate) = 0;
  // The message signed by its signing certificate, then encrypted for its
  // encryption certificate, as S/MIME text (headers and body).
  virtual std::string BuildSignedAndEncrypted(const TSMimeMessage& message) = 0;
  // A partner's answer: decrypted for the own certificate when it is
  // enveloped, then its signature checked against the partner's certificate
  // alone; the content (SMimeReplyContent). EHL7EncryptionError for an answer
  // that is not S/MIME, not signed, or signed by anyone else.
  virtual std::string ReadSignedReply(const std::string& document, const std::string& partnerCertificate,
                                      const std::string& ownCertificate) = 0;
};

// The reply a signed MIME entity carries: the first attachment of a
// multipart entity, else its last part, else the entity's body, with its
// transfer encoding (base64, or none) undone.
std::string SMimeReplyContent(const std::string& entity);

Ref<ISMimeService> GetSMimeService();
// Empty brings back the built-in one.
void SetSMimeService(Ref<ISMimeService> service);

// The lock around certificate store and library calls.
std::recursive_mutex& SMimeLock();
using TSMimeLock = std::lock_guard<std::recursive_mutex>;

// The built-in service: the certificate named N is the PEM file N + ".pem"
// of the folder PKI/CERTIFICATE_FOLDER of the global settings (default
// "Certificates" in the main directory); a signing certificate's private
// key is N + ".key" beside it. A name that is not a plain file name finds
// nothing.
class TOpenSSLSMimeService : public TebInterfacedObject, public ISMimeService {
 public:
  explicit TOpenSSLSMimeService(Ref<IFramework> framework = {}) : framework_(std::move(framework)) {}
  bool FindCertificate(const std::string& name, int usage, std::string& certificate) override;
  std::string BuildSignedAndEncrypted(const TSMimeMessage& message) override;
  std::string ReadSignedReply(const std::string& document, const std::string& partnerCertificate,
                              const std::string& ownCertificate) override;
  std::string CertificateFolder();

 private:
  Ref<IFramework> framework_;
};

}  // namespace qv
