// The PGP engine: PGP 2.6 messages for servers that speak it, over the key
// rings "pubring.pgp" and "secring.pgp" of the main directory.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pgp/pgp_keyring.h"
#include "security/encryption_manager.h"

namespace qv {

// How SetupKeys opens the key settings; installed by the PGP forms.
void SetPGPKeySetup(std::function<void()> setup);

// The file a server's key is kept in: the name made safe, inside the folder.
std::filesystem::path ServerKeyFile(const std::filesystem::path& folder, const std::string& keyName);

class TPGPEncryptionEngine : public TebInterfacedObject, public IEncryptionEngine {
 public:
  void EncryptText(const std::string& text, std::string& out) override;
  bool Recognises(const std::string& text) override;
  void LoadPublicKey(const std::string& keyText) override;
  void ImportKeys(const std::string& message) override;
  void DecryptBinaryString(const std::string& text, std::string& out) override;
  std::string GetUserName() override { return GetDefaultKeyName(); }
  void Setup() override {}
  void SignText(const std::string& text, std::string& out) override;
  void EncryptFor(const std::string& text, const std::string& recipientKey, std::string& out,
                  const std::string& signingKey) override;
  void EncryptForMany(const std::string& text, const std::vector<std::string>& recipientKeys, std::string& out,
                      const std::string& signingKey) override;
  std::string GetContentType() override { return "application/pgp-encrypted"; }
  void ExportPublicKey(const std::string& keyName, std::string& out) override;
  std::string GetName() override { return "PGP"; }
  TEncryptionType GetEncryptionType() override { return etPGP; }
  std::string GetPassword() override { return std::string(); }
  std::string GetContentEncoding() override { return "application/pgp-encrypted"; }
  std::string GetTransferContentType() override { return "application/octet-stream"; }
  Ref<IFramework> GetFramework() override { return framework_; }
  void SetFramework(const Ref<IFramework>& framework) override { framework_ = framework; }
  // "1": the secret ring's user IDs; anything else the public ring's.
  void ListKeys(const std::string& filter, std::vector<std::string>& list) override;
  // The key's name=value lines (TITLE, FINGERPRINT, SIZE, KEYIDA, KEYIDB,
  // SECRET); nothing for a key not on the ring.
  void GetKeyInfo(const std::string& key, std::vector<std::string>& list) override;
  bool RetrieveServerKey(std::string&) override { return false; }
  void ExportOwnPublicKey(std::string& out) override;
  void SetKeySource(const Ref<IInterface>& source) override { framework_ = Supports<IFramework>(source); }
  bool SelectKey(const std::string& keyName) override;
  // signerName "" or "Default": the default key.
  void EncryptAndSign(const std::string& text, const std::string& keyName, const std::string& signerName,
                      std::string& cipher) override;
  void DecryptAndVerify(const std::string& text, std::string& signer, std::string& detail, bool verify,
                        std::string& plain) override;
  // The first key of the secret ring.
  std::string GetDefaultKeyName() override;

  // Opens the key settings page through the hook the PGP forms install.
  void SetupKeys() override;
  void KeyProperties(const std::string& keyName, std::vector<std::string>& list) override;
  // The server's key is kept in CLIENT_PGP_KEYS of the main directory and
  // added to the ring.
  bool RetrieveServerKey(const Ref<IServerKeySource>& admin, std::string& keyName) override;
  // Certifies the key with the default key; False when it is not on the ring.
  bool SignKey(const std::string& keyName) override;

  // The folder of the key rings; by default the main directory.
  void SetKeyringFolder(const std::string& folder) { folder_ = folder; }
  std::string GetKeyringFolder();
  TPGPKeyRing KeyRing() { return TPGPKeyRing(GetKeyringFolder()); }

 private:
  std::string Signer(const std::string& name);

  Ref<IFramework> framework_;
  std::string folder_;
};

}  // namespace qv
