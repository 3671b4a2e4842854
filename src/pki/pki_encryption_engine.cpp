/*
 * Offers the certificates of the PKI store as an encryption engine whose key names are subject
 * CNs. It keeps no keys: each operation asks the process-wide IPKI again, so a reloaded store is
 * seen at the next call. The encrypting and signing methods all end in the EncryptAndSign that
 * takes a list of names, which resolves them through Need and has one S/MIME message built.
 * Decryption goes through ReadSMime, with or without a check of the signature.
 */
#include "pki/pki_encryption_engine.h"

#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Runs during static initialisation and gives the manager a factory, so no engine is created until
// one is asked for.
const bool kRegistered = [] {
  GetEncryptionManager()->RegisterEngine(etPKI, "PKI",
                                         [] { return Ref<IEncryptionEngine>(MakeRef<TPKIEncryptionEngine>()); });
  return true;
}();

bool LooksLikeCms(const std::string& text) {
  // Looks for the marks in the first 4096 characters only, which keeps the test cheap on large
  // texts and ignores a mark quoted further down.
  const std::string head = text.substr(0, 4096);
  for (const char* mark : {"application/pkcs7-mime", "application/x-pkcs7-mime", "application/pkcs7-signature",
                           "application/x-pkcs7-signature", "-----BEGIN CMS-----", "-----BEGIN PKCS7-----"})
    if (head.find(mark) != std::string::npos) return true;
  // DER: a SEQUENCE whose first element is the OID of signed or enveloped data.
  static const std::string signedOid("\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x02", 11);
  static const std::string envelopedOid("\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x03", 11);
  // The OID follows the tag and the length bytes. With a tag, a length marker and two length bytes
  // it starts at 4 and ends before 15, inside the 16 bytes searched.
  if (text.size() > 16 && static_cast<unsigned char>(text[0]) == 0x30) {
    const std::string start = text.substr(0, 16);
    return start.find(signedOid) != std::string::npos || start.find(envelopedOid) != std::string::npos;
  }
  return false;
}

}  // namespace

// Turns a failed lookup into an exception that names the usage and the CN, so callers can use the
// result without testing it.
Ref<TPKICertificate> TPKIEncryptionEngine::Need(const std::string& name, TPKIUsage usage) {
  Ref<TPKICertificate> cert;
  if (!GetPKIInterface()->FindCertificate(name, usage, cert))
    ExceptionFactory().RaiseError<EHL7EncryptionError>(
        this, std::string("No valid ") + (usage == puSigning ? "signing" : "encryption") + " certificate for " + name);
  return cert;
}

void TPKIEncryptionEngine::EncryptText(const std::string& text, std::string& out) {
  // Signer and recipient are the same CN, so the store must find it both for signing and for
  // encryption.
  const std::string own = GetDefaultKeyName();
  EncryptAndSign(text, own, own, out);
}

bool TPKIEncryptionEngine::Recognises(const std::string& text) {
  if (LooksLikeCms(text)) return true;
  // A text of 1024 bytes or more is not compared with names, which spares a walk through the
  // store. The test for empty keeps "" from matching a certificate without a CN.
  if (text.empty() || text.size() >= 1024) return false;
  for (const auto& c : GetPKIInterface()->Certificates())
    if (c->CommonName() == text) return true;
  return false;
}

void TPKIEncryptionEngine::DecryptBinaryString(const std::string& text, std::string& out) {
  // Reads without verifying; DecryptAndVerify is the way to learn the signer.
  out = GetPKIInterface()->ReadSMime(text, false).text;
}

// There is no form that is signed only: the result is also enveloped for the own certificate.
void TPKIEncryptionEngine::SignText(const std::string& text, std::string& out) { EncryptText(text, out); }

void TPKIEncryptionEngine::EncryptFor(const std::string& text, const std::string& recipientKey, std::string& out,
                                      const std::string& signingKey) {
  EncryptAndSign(text, recipientKey, signingKey, out);
}

void TPKIEncryptionEngine::EncryptForMany(const std::string& text, const std::vector<std::string>& recipientKeys,
                                          std::string& out, const std::string& signingKey) {
  // EncryptAndSign takes the front of the list, which must therefore not be empty.
  if (recipientKeys.empty()) ExceptionFactory().RaiseError<EHL7EncryptionError>(this, "No recipient certificate");
  EncryptAndSign(text, recipientKeys, signingKey, out);
}

void TPKIEncryptionEngine::ExportPublicKey(const std::string& keyName, std::string& out) {
  out.clear();
  // When several certificates share the CN, the first in the store's order is exported.
  for (const auto& c : GetPKIInterface()->Certificates())
    if (c->CommonName() == keyName) {
      out = c->ToPEM();
      return;
    }
}

void TPKIEncryptionEngine::ListKeys(const std::string& filter, std::vector<std::string>& list) {
  for (const auto& c : GetPKIInterface()->Certificates()) {
    if (filter == "1" && !c->HasPrivateKey()) continue;
    const std::string cn = c->CommonName();
    // Certificates sharing a CN appear once. The list is appended to, so names the caller already
    // had in it are not repeated either.
    if (!cn.empty() && std::find(list.begin(), list.end(), cn) == list.end()) list.push_back(cn);
  }
}

bool TPKIEncryptionEngine::SelectKey(const std::string& keyName) {
  Ref<TPKICertificate> cert;
  // Only answers whether the name can be encrypted for; the certificate found is dropped and no
  // selection is remembered.
  return GetPKIInterface()->FindCertificate(keyName, puEncryption, cert);
}

void TPKIEncryptionEngine::EncryptAndSign(const std::string& text, const std::string& keyName,
                                          const std::string& signerName, std::string& cipher) {
  EncryptAndSign(text, std::vector<std::string>{keyName}, signerName, cipher);
}

void TPKIEncryptionEngine::EncryptAndSign(const std::string& text, const std::vector<std::string>& keyNames,
                                          const std::string& signerName, std::string& cipher) {
  const std::string signer = signerName.empty() || signerName == "Default" ? GetDefaultKeyName() : signerName;
  Ref<IPKI> pki = GetPKIInterface();
  Ref<TPKIMimeMessage> message = pki->CreateMimeMessage();
  // The signer and all recipients are resolved before anything is built, so one missing
  // certificate raises and leaves cipher untouched.
  message->signingCertificate = Need(signer, puSigning);
  message->encryptionCertificate = Need(keyNames.front(), puEncryption);
  // Starts at 1 because the first name is already the encryption certificate: three names give two
  // further recipients.
  for (size_t i = 1; i < keyNames.size(); ++i) message->moreRecipients.push_back(Need(keyNames[i], puEncryption));
  message->LendText(text);  // the caller's text outlasts the message
  cipher = pki->BuildSMime(*message);
}

void TPKIEncryptionEngine::DecryptAndVerify(const std::string& text, std::string& signer, std::string& detail,
                                            bool verify, std::string& plain) {
  TPKIReadMessage read = GetPKIInterface()->ReadSMime(text, verify);
  signer = read.signer;
  // An empty signer means not verified, so detail stays empty too; a signer "Lab" gives "Good
  // signature from Lab".
  detail = signer.empty() ? std::string() : "Good signature from " + signer;
  plain = std::move(read.text);
}

std::string TPKIEncryptionEngine::GetDefaultKeyName() {
  // The store's order decides between several that fit, and "" is returned when none does.
  for (const auto& c : GetPKIInterface()->Certificates())
    if (c->Fits(puSigning)) return c->CommonName();
  return std::string();
}

void TPKIEncryptionEngine::KeyProperties(const std::string& keyName, std::vector<std::string>& list) {
  for (const auto& c : GetPKIInterface()->Certificates()) {
    // Describes the first certificate of that CN and stops; an unknown name adds nothing to the
    // list.
    if (c->CommonName() != keyName) continue;
    list.push_back("TITLE=" + c->Subject());
    list.push_back("FINGERPRINT=" + c->Fingerprint());
    list.push_back("SIZE=" + std::to_string(c->KeyBits()));
    list.push_back(std::string("SECRET=") + (c->HasPrivateKey() ? "Y" : "N"));
    return;
  }
}

}  // namespace qv
