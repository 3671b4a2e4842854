// The registry of encryption engines. Engines register by type and name
// ("None" here; "PGP", "PKI" with their subsystems); callers ask for a new
// engine bound to a framework by the name configured for a server or by type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/framework.h"
#include "hl7/hl7_enums.h"
#include "platform/interfaced.h"
#include "util/sync_objects.h"

namespace qv {

// What a server says about its own key, as the key pages fetch it: the
// messaging client's servers answer through their administration calls.
class IServerKeySource : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5E0B7C1A-93D4-4F2B-8C61-2A7D4E9F0B35}"};
  virtual void GetServerKeyName(std::string& reply) = 0;
  virtual void GetServerKey(std::string& reply) = 0;
};

// An engine: encrypts, signs and decrypts message texts, and knows its keys.
class IEncryptionEngine : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{695409F7-CE14-49F8-8A8B-EA1B9BBB1974}"};
  virtual void EncryptText(const std::string& text, std::string& out) = 0;
  virtual bool Recognises(const std::string& text) = 0;
  virtual void LoadPublicKey(const std::string& keyText) = 0;
  virtual void ImportKeys(const std::string& message) = 0;
  virtual void DecryptBinaryString(const std::string& text, std::string& out) = 0;
  virtual std::string GetUserName() = 0;
  virtual void Setup() = 0;
  virtual void SignText(const std::string& text, std::string& out) = 0;
  virtual void EncryptFor(const std::string& text, const std::string& recipientKey, std::string& out,
                          const std::string& signingKey) = 0;
  virtual void EncryptForMany(const std::string& text, const std::vector<std::string>& recipientKeys,
                              std::string& out, const std::string& signingKey) = 0;
  virtual std::string GetContentType() = 0;
  virtual void ExportPublicKey(const std::string& keyName, std::string& out) = 0;
  virtual std::string GetName() = 0;
  virtual TEncryptionType GetEncryptionType() = 0;
  virtual std::string GetPassword() = 0;
  virtual std::string GetContentEncoding() = 0;
  virtual std::string GetTransferContentType() = 0;
  virtual Ref<IFramework> GetFramework() = 0;
  virtual void SetFramework(const Ref<IFramework>& framework) = 0;
  virtual void ListKeys(const std::string& filter, std::vector<std::string>& list) = 0;
  virtual void GetKeyInfo(const std::string& key, std::vector<std::string>& list) = 0;
  virtual bool RetrieveServerKey(std::string& out) = 0;
  virtual void ExportOwnPublicKey(std::string& out) = 0;
  virtual void SetKeySource(const Ref<IInterface>& source) = 0;
  virtual bool SelectKey(const std::string& keyName) = 0;
  // Encrypts for the key and signs as the signer, as a message to a server
  // is sent.
  virtual void EncryptAndSign(const std::string& text, const std::string& keyName, const std::string& signerName,
                              std::string& cipher) = 0;
  // The same as it goes out: a view of cipher, or of the text itself where
  // the engine sends it unchanged, so that nothing is copied per send. The
  // view lives as long as both strings.
  virtual std::string_view EncryptedAndSigned(const std::string& text, const std::string& keyName,
                                              const std::string& signerName, std::string& cipher) {
    EncryptAndSign(text, keyName, signerName, cipher);
    return cipher;
  }
  // A server's reply: the plain text, the signer's name and the engine's
  // detail; with verify the signature is checked.
  virtual void DecryptAndVerify(const std::string& text, std::string& signer, std::string& detail, bool verify,
                                std::string& plain) = 0;
  // The key a message is signed with when its server names none.
  virtual std::string GetDefaultKeyName() = 0;
  // Opens the engine's key settings.
  virtual void SetupKeys() = 0;
  // name=value lines of the key (TITLE, FINGERPRINT, SIZE, KEYIDA, KEYIDB,
  // SECRET); nothing when the key is not known.
  virtual void KeyProperties(const std::string& keyName, std::vector<std::string>& list) = 0;
  // Asks the server for its key name and, when the key is new here, for the
  // key; true with the name.
  virtual bool RetrieveServerKey(const Ref<IServerKeySource>& admin, std::string& keyName) = 0;
  // Certifies the key with the user's own; false when it is not known.
  virtual bool SignKey(const std::string& keyName) = 0;
};

// Makes a new engine object (the registered class's constructor).
using TEngineFactory = std::function<Ref<IEncryptionEngine>()>;

using TEncryptionTypes = uint8_t;  // bit n: TEncryptionType n

class IEncryptionManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C1FC28B1-FB1F-4865-994B-A2EA0F257EC7}"};
  virtual int32_t GetCount() = 0;
  // Appends every engine's keys; an engine that fails is logged and shown
  // on the status bar, and the others still answer.
  virtual void CollectKeyLists(std::vector<std::string>& list) = 0;
  // A new engine by name ("etPGP", "PGP" and "pgp" alike); raises
  // EHL7EncryptionError "<name> Encryption not available" when none is.
  virtual Ref<IEncryptionEngine> FindEngine(const std::string& name) = 0;
  virtual std::string GetTypeName(TEncryptionType type) = 0;
  // One entry per engine: its name and its type.
  virtual void ListEngines(std::vector<std::pair<std::string, TEncryptionType>>& list) = 0;
  virtual TEncryptionType DetectEncryptionType(const std::string& text) = 0;
  virtual Ref<IEncryptionEngine> GetEngineByType(TEncryptionType type) = 0;
  virtual Ref<IFramework> GetFramework() = 0;
  virtual void RegisterEngine(TEncryptionType type, const std::string& name, TEngineFactory factory) = 0;
  virtual TEncryptionType GetTypeFromName(const std::string& name) = 0;
  virtual TEncryptionTypes GetAvailableTypes() = 0;
  virtual bool IsTypeAvailable(int type) = 0;
};

// "etPGP" ... "etUnknown".
std::string EncryptionTypeName(TEncryptionType type);

// The engine that does nothing: texts pass unchanged.
class TNullEncryptionEngine : public TebInterfacedObject, public IEncryptionEngine {
 public:
  void EncryptText(const std::string& text, std::string& out) override { out = text; }
  bool Recognises(const std::string&) override { return true; }
  void LoadPublicKey(const std::string& keyText) override;
  void ImportKeys(const std::string&) override {}
  void DecryptBinaryString(const std::string& text, std::string& out) override { out = text; }
  std::string GetUserName() override;
  void Setup() override;
  void SignText(const std::string& text, std::string& out) override { out = text; }
  void EncryptFor(const std::string& text, const std::string&, std::string& out, const std::string&) override {
    out = text;
  }
  void EncryptForMany(const std::string& text, const std::vector<std::string>&, std::string& out,
                      const std::string&) override {
    out = text;
  }
  std::string GetContentType() override { return "application/hl7"; }
  void ExportPublicKey(const std::string&, std::string& out) override { out.clear(); }
  std::string GetName() override { return "None"; }
  TEncryptionType GetEncryptionType() override { return etNone; }
  std::string GetPassword() override;
  std::string GetContentEncoding() override { return "application/hl7"; }
  std::string GetTransferContentType() override { return "application/octet-stream"; }
  Ref<IFramework> GetFramework() override { return framework_; }
  void SetFramework(const Ref<IFramework>& framework) override { framework_ = framework; }
  void ListKeys(const std::string&, std::vector<std::string>&) override {}
  void GetKeyInfo(const std::string&, std::vector<std::string>&) override {}
  bool RetrieveServerKey(std::string&) override { return true; }
  void ExportOwnPublicKey(std::string& out) override { out.clear(); }
  void SetKeySource(const Ref<IInterface>& source) override { framework_ = Supports<IFramework>(source); }
  bool SelectKey(const std::string&) override { return true; }
  void EncryptAndSign(const std::string& text, const std::string&, const std::string&, std::string& cipher) override {
    cipher = text;
  }
  std::string_view EncryptedAndSigned(const std::string& text, const std::string&, const std::string&,
                                      std::string&) override {
    return text;
  }
  // Nobody signed: the signer is empty.
  void DecryptAndVerify(const std::string& text, std::string& signer, std::string& detail, bool,
                        std::string& plain) override;
  // The logged-in user.
  std::string GetDefaultKeyName() override;
  void SetupKeys() override {}
  void KeyProperties(const std::string&, std::vector<std::string>&) override {}
  bool RetrieveServerKey(const Ref<IServerKeySource>&, std::string&) override { return true; }
  bool SignKey(const std::string&) override { return true; }

 private:
  Ref<IFramework> framework_;
};

class TEncryptionManager : public TebInterfacedObject, public IEncryptionManager {
 public:
  TEncryptionManager() = default;
  explicit TEncryptionManager(Ref<IFramework> framework) : framework_(std::move(framework)) {}

  int32_t GetCount() override;
  void CollectKeyLists(std::vector<std::string>& list) override;
  Ref<IEncryptionEngine> FindEngine(const std::string& name) override;
  std::string GetTypeName(TEncryptionType type) override { return EncryptionTypeName(type); }
  void ListEngines(std::vector<std::pair<std::string, TEncryptionType>>& list) override;
  TEncryptionType DetectEncryptionType(const std::string& text) override;
  Ref<IEncryptionEngine> GetEngineByType(TEncryptionType type) override;
  Ref<IFramework> GetFramework() override;
  void RegisterEngine(TEncryptionType type, const std::string& name, TEngineFactory factory) override;
  TEncryptionType GetTypeFromName(const std::string& name) override;
  TEncryptionTypes GetAvailableTypes() override;
  bool IsTypeAvailable(int type) override;

 private:
  struct TEncryptionRecord {
    TEncryptionType type;
    Ref<IFramework> framework;
    std::string name;
    TEngineFactory factory;
  };
  Ref<IEncryptionEngine> Make(const TEncryptionRecord& record);
  const TEncryptionRecord* ByType(TEncryptionType type);

  Ref<IFramework> framework_;
  std::vector<TEncryptionRecord> records_;
  TMclCriticalSection lock_;
};

// The process-wide registry, with the "None" engine registered.
Ref<IEncryptionManager> GetEncryptionManager();
// The process-wide registry for the process framework; for any other a new
// registry bound to it, with the "None" engine.
Ref<IEncryptionManager> GetFrameworkEncryptionManager(const Ref<IFramework>& framework);

}  // namespace qv
