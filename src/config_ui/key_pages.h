// The server set-up wizard's key pages: choosing the server's public key and
// the user's signing key, certifying the server's key after its fingerprint,
// and uploading the user's public key. The key-ring calls belong to the
// engines of the PGP and PKI subsystems and the administration calls to the
// messaging client; both are hooks here (TWizardKeyServices).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config_ui/server_wizard.h"
#include "security/encryption_manager.h"

class QComboBox;

namespace qv {

using TKeyProperties = std::map<std::string, std::string>;

struct TWizardKeyServices {
  // Key names: secret false the public keys, true the secret ones.
  std::function<std::vector<std::string>(TEncryptionType type, bool secret)> listKeys;
  std::function<std::string(TEncryptionType type)> defaultKeyName;
  // name=value properties; FINGERPRINT and SIZE are shown.
  std::function<TKeyProperties(TEncryptionType type, const std::string& key)> keyProperties;
  // Fetches the server's key through its administration interface: true with its name.
  std::function<bool(TEncryptionType type, TWizardServer& server, std::string& keyName)> retrieveServerKey;
  std::function<void(TEncryptionType type, const std::string& key)> signKey;
  std::function<std::string(TEncryptionType type, const std::string& key)> exportPublicKey;
  std::function<void(TEncryptionType type)> setupKeys;
  // True when the server has an administration interface.
  std::function<bool(TWizardServer& server)> hasAdmin;
  // What the server says of its own key (its administration calls); the
  // messaging client installs it.
  std::function<Ref<IServerKeySource>(TWizardServer& server)> serverKeySource;
  std::function<std::string(TWizardServer&, const std::string& key, const std::string& keyText,
                            const std::string& name, const std::string& phone)>
      uploadPGPKey, uploadGnuPGKey;
  std::function<std::string(TWizardServer&, const std::string& key, const std::string& name, const std::string& phone)>
      registerPKIKey;
  // The key properties dialog with the server's reply (shown unless "OK").
  std::function<void(const TKeyProperties& properties, const std::string& reply)> showKeyProperties;
  // "Your Contact Details": name and phone, whichever way it closed.
  std::function<void(std::string& name, std::string& phone)> askContactDetails;
  // The warning question; true for Yes.
  std::function<bool(const std::string& text)> askYesNo;
};
// The key-ring members forward to the registry's engine of the type; until
// the messaging client installs its calls no server can be asked.
TWizardKeyServices& WizardKeyServices();

class TfraWizardPGPSetup : public TServerWizardPage {
 public:
  TfraWizardPGPSetup();
  void SetServer(TObject* server) override;
  void Enter() override;
  void Leave() override;
  void RetrieveKey();
  void KeyManager();
  QComboBox* PublicKey() const { return public_; }
  QComboBox* SigningKey() const { return signing_; }
  QPushButton* RetrieveButton() const { return retrieve_; }

 protected:
  std::string HelpText() const override { return "You need to retrieve the server keys"; }

 private:
  void FillLists();
  void NextRule();
  QComboBox* public_;
  QComboBox* signing_;
  QPushButton* retrieve_;
};

class TfraWizardSignServerKey : public TServerWizardPage {
 public:
  TfraWizardSignServerKey();
  void Enter() override;
  void FocusFirstControl() override;
  void SignKey();
  QLineEdit* KeyName() const { return key_; }
  QLineEdit* Fingerprint() const { return fingerprint_; }
  QLineEdit* KeySize() const { return size_; }

 protected:
  std::string HelpText() const override { return "Please check that this is the correct fingerprint!"; }

 private:
  QLineEdit* key_;
  QLineEdit* fingerprint_;
  QLineEdit* size_;
  QPushButton* sign_;
};

class TfraWizardKeyUpload : public TServerWizardPage {
 public:
  TfraWizardKeyUpload();
  void SetController(TWizardController* controller) override;
  void SetServer(TObject* server) override;
  void Enter() override { EnableButtons(true, true); }
  void FocusFirstControl() override;
  void Upload();
  QPushButton* UploadButton() const { return upload_; }

 private:
  QLineEdit* key_;
  QPushButton* upload_;
};

}  // namespace qv
