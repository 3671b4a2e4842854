// The messaging client's S/MIME service over this store: the AS2 server
// kind finds its certificates by subject CN here and its documents are
// built by IPKI. Installed when the library loads.
#include "messaging/smime_service.h"
#include "pki/pki.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

class TPKISMimeService : public TebInterfacedObject, public ISMimeService {
 public:
  // The handle is the name: the document is built with the certificates
  // found again under the PKI lock.
  bool FindCertificate(const std::string& name, int usage, std::string& certificate) override {
    certificate.clear();
    Ref<TPKICertificate> found;
    if (name.empty() || !GetPKIInterface()->FindCertificate(name, usage, found) || !found) return false;
    certificate = name;
    return true;
  }
  std::string BuildSignedAndEncrypted(const TSMimeMessage& message) override {
    TPKILockGuard lock;
    Ref<IPKI> pki = GetPKIInterface();
    Ref<TPKIMimeMessage> m = pki->CreateMimeMessage();
    if (!pki->FindCertificate(message.EncryptionCertificate, puEncryption, m->encryptionCertificate) ||
        !pki->FindCertificate(message.SigningCertificate, puSigning, m->signingCertificate))
      throw std::runtime_error("The certificates of the message are no longer in the store");
    m->subject = message.Subject;
    m->sender = message.Sender;
    m->recipient = message.Recipient;
    for (const auto& part : message.Parts) {
      if (part.FileName.empty())
        m->LendText(part.Content);  // the caller's message outlasts this one
      else
        m->AddAttachment(part.FileName, part.Content);
    }
    return pki->BuildSMime(*m);
  }
  // The store decrypts for whichever of its keys the answer is for; the
  // signer must be the partner's certificate, by name.
  std::string ReadSignedReply(const std::string& document, const std::string& partnerCertificate,
                              const std::string&) override {
    TPKILockGuard lock;
    const TPKIReadMessage read = GetPKIInterface()->ReadSMime(document, true);
    if (read.signer.empty() || read.signer != partnerCertificate)
      ExceptionFactory().RaiseError<EHL7EncryptionError>(this, "The server's answer is not signed by its certificate");
    return SMimeReplyContent(read.mime);
  }
};

const bool kInstalled = [] {
  SetSMimeService(MakeRef<TPKISMimeService>());
  return true;
}();

}  // namespace
}  // namespace qv
