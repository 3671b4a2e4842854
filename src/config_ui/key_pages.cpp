#include "config_ui/key_pages.h"
#include "config_ui/page_action.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"
#include "security/encryption_manager.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

template <class T>
bool Register(const char* name) {
  RegisterWizardFrameClass(name, [] { return new T; });
  return true;
}
const bool kPages = Register<TfraWizardPGPSetup>("TfraWizardPGPSetup") &&
                    Register<TfraWizardSignServerKey>("TfraWizardSignServerKey") &&
                    Register<TfraWizardKeyUpload>("TfraWizardKeyUpload");

// The engine of the server's type must exist; its key-ring calls go through
// the hooks. Another framework's manager knows only the null engine, so the
// PGP engine of this process serves it as well.
void NeedEngine(const Ref<IFramework>& framework, TEncryptionType type) {
  Ref<IEncryptionManager> manager = GetFrameworkEncryptionManager(framework);
  if (framework && framework.get() != GetFramework().get())
    manager->RegisterEngine(etPGP, "PGP", [] { return GetEncryptionManager()->GetEngineByType(etPGP); });
  manager->GetEngineByType(type);
}

std::vector<std::string> Keys(TEncryptionType type, bool secret) {
  auto& k = WizardKeyServices();
  return k.listKeys ? k.listKeys(type, secret) : std::vector<std::string>{};
}

TKeyProperties Properties(TEncryptionType type, const std::string& key) {
  auto& k = WizardKeyServices();
  return k.keyProperties ? k.keyProperties(type, key) : TKeyProperties{};
}

std::string Value(const TKeyProperties& p, const char* name) {
  auto it = p.find(name);
  return it == p.end() ? "" : it->second;
}

// The engine the key-ring calls of a type go to.
Ref<IEncryptionEngine> EngineOf(TEncryptionType type) { return GetEncryptionManager()->GetEngineByType(type); }

void ForwardToEngines(TWizardKeyServices& s) {
  s.listKeys = [](TEncryptionType type, bool secret) {
    std::vector<std::string> keys;
    EngineOf(type)->ListKeys(secret ? "1" : "0", keys);
    return keys;
  };
  s.defaultKeyName = [](TEncryptionType type) { return EngineOf(type)->GetDefaultKeyName(); };
  s.keyProperties = [](TEncryptionType type, const std::string& key) {
    std::vector<std::string> lines;
    EngineOf(type)->KeyProperties(key, lines);
    TKeyProperties p;
    for (const std::string& line : lines) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos) p[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return p;
  };
  s.retrieveServerKey = [](TEncryptionType type, TWizardServer& server, std::string& keyName) {
    auto& k = WizardKeyServices();
    Ref<IServerKeySource> source = k.serverKeySource ? k.serverKeySource(server) : Ref<IServerKeySource>();
    return EngineOf(type)->RetrieveServerKey(source, keyName);
  };
  s.signKey = [](TEncryptionType type, const std::string& key) { EngineOf(type)->SignKey(key); };
  s.exportPublicKey = [](TEncryptionType type, const std::string& key) {
    std::string out;
    EngineOf(type)->ExportPublicKey(key, out);
    return out;
  };
  s.setupKeys = [](TEncryptionType type) { EngineOf(type)->SetupKeys(); };
}

}  // namespace

TWizardKeyServices& WizardKeyServices() {
  static TWizardKeyServices services = [] {
    TWizardKeyServices s;
    ForwardToEngines(s);
    s.askYesNo = [](const std::string& text) {
      return QMessageBox::warning(nullptr, "Warning", ToQString(text), QMessageBox::Yes | QMessageBox::No) ==
             QMessageBox::Yes;
    };
    s.askContactDetails = [](std::string& name, std::string& phone) {
      // "Your Contact Details": the texts whichever way the dialog closed.
      QDialog dialog(QApplication::activeWindow());
      dialog.setObjectName("frmUploadInfo");
      dialog.setWindowTitle("Your Contact Details");
      auto* form = new QFormLayout(&dialog);
      auto* nameEdit = new QLineEdit(&dialog);
      auto* phoneEdit = new QLineEdit(&dialog);
      auto* ok = new QPushButton("OK", &dialog);
      ok->setDefault(true);
      form->addRow("Contact Name", nameEdit);
      form->addRow("Contact Phone", phoneEdit);
      form->addRow(ok);
      QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
      nameEdit->setFocus();
      dialog.exec();
      name = FromQString(nameEdit->text());
      phone = FromQString(phoneEdit->text());
    };
    return s;
  }();
  return services;
}

// PGP set-up.

TfraWizardPGPSetup::TfraWizardPGPSetup() {
  resize(380, 200);
  auto* form = new QFormLayout(this);
  public_ = new QComboBox(this);
  signing_ = new QComboBox(this);
  public_->setEditable(true);
  signing_->setEditable(true);
  retrieve_ = new QPushButton("Retrieve Key", this);
  auto* manager = new QPushButton("Key Manager", this);
  form->addRow("Server Public Key", public_);
  form->addRow("Signing Private Key (Your Private Key)", signing_);
  form->addRow(retrieve_);
  form->addRow(manager);
  QObject::connect(public_, &QComboBox::currentTextChanged, this, GuardedSlot(this, [this] { NextRule(); }));
  QObject::connect(signing_, &QComboBox::currentTextChanged, this, GuardedSlot(this, [this] { NextRule(); }));
  // Errors of the buttons are shown where the click is handled.
  auto guarded = [this](void (TfraWizardPGPSetup::*action)()) {
    return [this, action] {
      try {
        (this->*action)();
      } catch (const EAbort&) {
      } catch (const std::exception& e) {
        message(this, TMessageKind::Error, e.what());
      }
    };
  };
  QObject::connect(retrieve_, &QPushButton::clicked, this, guarded(&TfraWizardPGPSetup::RetrieveKey));
  QObject::connect(manager, &QPushButton::clicked, this, guarded(&TfraWizardPGPSetup::KeyManager));
}

void TfraWizardPGPSetup::FillLists() {
  const TEncryptionType type = server_->GetEncryptionType();
  NeedEngine(framework_, type);
  QSignalBlocker b1(public_), b2(signing_);
  for (const auto& k : Keys(type, false)) public_->addItem(ToQString(k));
  for (const auto& k : Keys(type, true)) signing_->addItem(ToQString(k));
}

void TfraWizardPGPSetup::SetServer(TObject* server) {
  TServerWizardPage::SetServer(server);
  FillLists();
  const bool kind = server_->IsHTTP() || server_->Kind() == TWizardServerKind::SOAP ||
                    server_->Kind() == TWizardServerKind::Nexus;
  retrieve_->setEnabled(kind && server_->GetEncryptionType() != etNone);
}

void TfraWizardPGPSetup::NextRule() {
  if (controller_ && controller_->NextButton)
    controller_->NextButton->setEnabled(!public_->currentText().isEmpty() && !signing_->currentText().isEmpty());
}

void TfraWizardPGPSetup::Enter() {
  public_->setEditText(ToQString(server_->GetKey()));
  signing_->setEditText(ToQString(server_->GetSigningKey()));
  if (signing_->currentText().isEmpty() && WizardKeyServices().defaultKeyName)
    signing_->setEditText(ToQString(WizardKeyServices().defaultKeyName(server_->GetEncryptionType())));
  NextRule();
  if (controller_->PreviousButton) controller_->PreviousButton->setEnabled(true);
}

void TfraWizardPGPSetup::Leave() {
  server_->SetKey(FromQString(public_->currentText()));
  server_->SetSigningKey(FromQString(signing_->currentText()));
}

void TfraWizardPGPSetup::KeyManager() {
  public_->clear();
  signing_->clear();
  if (WizardKeyServices().setupKeys) WizardKeyServices().setupKeys(server_->GetEncryptionType());
  FillLists();
}

void TfraWizardPGPSetup::RetrieveKey() {
  auto& k = WizardKeyServices();
  if (k.hasAdmin && k.hasAdmin(*server_) && k.retrieveServerKey) {
    std::string name;
    if (k.retrieveServerKey(server_->GetEncryptionType(), *server_, name)) public_->setEditText(ToQString(name));
  }
  NextRule();
}

// Signing.

TfraWizardSignServerKey::TfraWizardSignServerKey() {
  resize(380, 200);
  auto* form = new QFormLayout(this);
  key_ = new QLineEdit(this);
  fingerprint_ = new QLineEdit(this);
  size_ = new QLineEdit(this);
  for (QLineEdit* e : {key_, fingerprint_, size_}) e->setReadOnly(true);
  sign_ = new QPushButton("&Sign Key", this);
  form->addRow("Key Name", key_);
  form->addRow("Fingerprint", fingerprint_);
  form->addRow("Key Size", size_);
  form->addRow(sign_);
  QObject::connect(sign_, &QPushButton::clicked, this, GuardedSlot(this, [this] {
    try {
      SignKey();
    } catch (const std::exception& e) {
      message(this, TMessageKind::Error, e.what());
    }
  }));
}

void TfraWizardSignServerKey::Enter() {
  NeedEngine(framework_, server_->GetEncryptionType());
  key_->setText(ToQString(server_->GetKey()));
  const TKeyProperties p = Properties(server_->GetEncryptionType(), server_->GetKey());
  fingerprint_->setText(ToQString(Value(p, "FINGERPRINT")));
  size_->setText(ToQString(Value(p, "SIZE")));
  EnableButtons(true, true);
}

void TfraWizardSignServerKey::FocusFirstControl() { sign_->setFocus(); }

void TfraWizardSignServerKey::SignKey() {
  const TEncryptionType type = server_->GetEncryptionType();
  NeedEngine(framework_, type);
  const std::string key = FromQString(key_->text());
  const auto keys = Keys(type, false);
  if (std::find(keys.begin(), keys.end(), key) == keys.end())
    ExceptionFactory().RaiseError<EHL7EncryptionError>(nullptr, "Key is not on Keyring");
  const std::string fingerprint = Value(Properties(type, key), "FINGERPRINT");
  auto& k = WizardKeyServices();
  if (k.askYesNo && k.askYesNo("Is this the Key FingerPrint from the Server Practice\r\n\"" + fingerprint + "\"")) {
    if (k.signKey) k.signKey(type, key);
    return;
  }
  message(this, TMessageKind::Warning,
          "This key is not the one from the practice and it \r\nshould not be signed. Suggest delete Key now\r\nto "
          "avoid a security breach!");
}

// Upload.

TfraWizardKeyUpload::TfraWizardKeyUpload() {
  resize(380, 200);
  auto* form = new QFormLayout(this);
  key_ = new QLineEdit(this);
  key_->setReadOnly(true);
  upload_ = new QPushButton("Upload Public Key", this);
  upload_->setEnabled(false);
  form->addRow("Key Name", key_);
  form->addRow(upload_);
  QObject::connect(upload_, &QPushButton::clicked, this, GuardedSlot(this, [this] { Upload(); }));
}

void TfraWizardKeyUpload::SetController(TWizardController* controller) {
  controller_ = controller;
  EnableButtons(true, true);
}

void TfraWizardKeyUpload::SetServer(TObject* server) {
  TServerWizardPage::SetServer(server);
  key_->setText(ToQString(server_->GetSigningKey()));
  upload_->setEnabled(!server_->GetSigningKey().empty());
}

void TfraWizardKeyUpload::FocusFirstControl() { upload_->setFocus(); }

void TfraWizardKeyUpload::Upload() {
  auto& k = WizardKeyServices();
  std::string name, phone;
  if (k.askContactDetails) k.askContactDetails(name, phone);
  if (!k.hasAdmin || !k.hasAdmin(*server_)) return;
  const std::string key = server_->GetSigningKey();
  try {
    std::string reply;
    switch (server_->GetEncryptionType()) {
      case etPGP:
      case etGNUPG: {
        const TEncryptionType type = server_->GetEncryptionType();
        NeedEngine(framework_, type);
        const std::string text = k.exportPublicKey ? k.exportPublicKey(type, key) : "";
        auto& upload = type == etPGP ? k.uploadPGPKey : k.uploadGnuPGKey;
        if (!upload) throw std::runtime_error("The server cannot take keys in this build");
        reply = upload(*server_, key, text, name, phone);
        break;
      }
      case etPKI:
        if (!k.registerPKIKey) throw std::runtime_error("The server cannot take keys in this build");
        reply = k.registerPKIKey(*server_, key, name, phone);
        break;
      default: reply = "Not required/implemented";
    }
    const TKeyProperties p = Properties(server_->GetEncryptionType(), key);
    if (k.showKeyProperties) k.showKeyProperties(p, reply);
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error,
            std::string("Key upload has failed, please contact the server administrator\r\nServer Message: ") + e.what());
  }
}

}  // namespace qv
