// The PKI engine: S/MIME (CMS signed, then enveloped) for servers that
// speak it, over the certificates of the PKI store.
#pragma once

#include <string>
#include <vector>

#include "pki/pki.h"
#include "security/encryption_manager.h"

namespace qv {

class TPKIEncryptionEngine : public TebInterfacedObject, public IEncryptionEngine {
 public:
  void EncryptText(const std::string& text, std::string& out) override;
  // S/MIME or CMS data, or the CN of a certificate of the store.
  bool Recognises(const std::string& text) override;
  // Certificates come from the store's folder; nothing is loaded from text.
  void LoadPublicKey(const std::string&) override {}
  void ImportKeys(const std::string&) override {}
  void DecryptBinaryString(const std::string& text, std::string& out) override;
  std::string GetUserName() override { return GetDefaultKeyName(); }
  void Setup() override {}
  void SignText(const std::string& text, std::string& out) override;
  void EncryptFor(const std::string& text, const std::string& recipientKey, std::string& out,
                  const std::string& signingKey) override;
  // S/MIME envelopes here go to one recipient: the first key.
  void EncryptForMany(const std::string& text, const std::vector<std::string>& recipientKeys, std::string& out,
                      const std::string& signingKey) override;
  std::string GetContentType() override { return "application/pkcs7-mime"; }
  std::string GetContentEncoding() override { return "application/pkcs7-mime"; }
  std::string GetTransferContentType() override { return "application/pkcs7-mime"; }
  // The certificate in PEM; "" when the store has none of that CN.
  void ExportPublicKey(const std::string& keyName, std::string& out) override;
  std::string GetName() override { return "PKI"; }
  TEncryptionType GetEncryptionType() override { return etPKI; }
  std::string GetPassword() override { return std::string(); }
  Ref<IFramework> GetFramework() override { return framework_; }
  void SetFramework(const Ref<IFramework>& framework) override { framework_ = framework; }
  // "1": the CNs of certificates with a private key; anything else every CN.
  void ListKeys(const std::string& filter, std::vector<std::string>& list) override;
  void GetKeyInfo(const std::string& key, std::vector<std::string>& list) override { KeyProperties(key, list); }
  bool RetrieveServerKey(std::string&) override { return false; }
  void ExportOwnPublicKey(std::string& out) override { ExportPublicKey(GetDefaultKeyName(), out); }
  void SetKeySource(const Ref<IInterface>& source) override { framework_ = Supports<IFramework>(source); }
  bool SelectKey(const std::string& keyName) override;
  // Signs as the signer ("" or "Default": the default key), envelopes for the
  // key.
  void EncryptAndSign(const std::string& text, const std::string& keyName, const std::string& signerName,
                      std::string& cipher) override;
  // One envelope that each of the keys opens.
  void EncryptAndSign(const std::string& text, const std::vector<std::string>& keyNames, const std::string& signerName,
                      std::string& cipher);
  // The signer is the signing certificate's CN.
  void DecryptAndVerify(const std::string& text, std::string& signer, std::string& detail, bool verify,
                        std::string& plain) override;
  // The first certificate that can sign.
  std::string GetDefaultKeyName() override;
  void SetupKeys() override {}
  // TITLE (the subject), FINGERPRINT (SHA-256), SIZE (key bits), SECRET.
  void KeyProperties(const std::string& keyName, std::vector<std::string>& list) override;
  // A PKI server's certificate is registered by the messaging client.
  bool RetrieveServerKey(const Ref<IServerKeySource>&, std::string&) override { return false; }
  bool SignKey(const std::string&) override { return false; }

 private:
  Ref<TPKICertificate> Need(const std::string& name, TPKIUsage usage);

  Ref<IFramework> framework_;
};

}  // namespace qv
