// The server set-up wizard's connection pages and page sequences. The pages
// fill in a server configuration object of the messaging client, seen here
// through TWizardServer; the messaging client's server object derives from
// it, and saves itself when the wizard ends with OK.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config_ui/wizard.h"
#include "hl7/hl7_enums.h"

class QLineEdit;
class QSpinBox;
class QComboBox;
class QCheckBox;

namespace qv {

enum class TWizardServerKind { HTTP, SOAP, Nexus, LLP, AS2 };

// The server object as the pages see it (kept in memory here; the
// messaging client's object stores itself under "SERVERS\" + name).
class TWizardServer : public TObject {
 public:
  explicit TWizardServer(TWizardServerKind kind) : kind_(kind) {}
  TWizardServerKind Kind() const { return kind_; }
  // The HTTP kinds: HTTP itself and AS2 over HTTP.
  bool IsHTTP() const { return kind_ == TWizardServerKind::HTTP || kind_ == TWizardServerKind::AS2; }

  virtual std::string GetServerName() const { return name_; }
  virtual void SetServerName(const std::string& v) { name_ = v; }
  virtual std::string GetHostName() const { return host_; }
  virtual void SetHostName(const std::string& v) { host_ = v; }
  virtual std::string GetPath() const { return path_; }
  virtual void SetPath(const std::string& v) { path_ = v; }
  virtual int GetPort() const { return port_; }
  virtual void SetPort(int v) { port_ = v; }
  virtual TEncryptionType GetEncryptionType() const { return encryption_; }
  virtual void SetEncryptionType(TEncryptionType v) { encryption_ = v; }
  virtual std::string GetKey() const { return key_; }
  virtual void SetKey(const std::string& v) { key_ = v; }
  virtual std::string GetSigningKey() const { return signingKey_; }
  virtual void SetSigningKey(const std::string& v) { signingKey_ = v; }
  virtual bool GetActive() const { return active_; }
  virtual void SetActive(bool v) { active_ = v; }
  // AS2 servers only.
  virtual std::string GetAS2FromName() const { return as2From_; }
  virtual void SetAS2FromName(const std::string& v) { as2From_ = v; }
  virtual std::string GetAS2ToName() const { return as2To_; }
  virtual void SetAS2ToName(const std::string& v) { as2To_ = v; }

 private:
  TWizardServerKind kind_;
  std::string name_, host_, path_, key_, signingKey_, as2From_, as2To_;
  int port_ = 0;
  TEncryptionType encryption_ = etNone;
  bool active_ = false;
};

// What the pages ask of the messaging client. Until it installs its own no
// server is configured, nothing responds and host names resolve through
// the system's resolver.
struct TServerWizardServices {
  std::function<std::vector<std::string>()> listServerNames;
  std::function<bool(const TWizardServer&)> serverAlive;
  std::function<std::string(const std::string& host)> resolveHost;
  // The input box: true with the text.
  std::function<bool(const std::string& caption, const std::string& prompt, std::string& text)> inputBox;
};
TServerWizardServices& ServerWizardServices();

enum class TServerWizardRun { AddHTTP, AddSOAP, AddNexus, AddLLP, AddAS2, Edit };
// The pages of a run in order (frame class, page key); "Edit Server" by the
// kind of the server.
std::vector<std::pair<std::string, std::string>> ServerWizardPages(TServerWizardRun run, TWizardServerKind kind);
std::string ServerWizardCaption(TServerWizardRun run);

// Shared by the pages: the controller, the framework, the server.
class TServerWizardPage : public QWidget, public IWizardEditor {
 public:
  explicit TServerWizardPage(QWidget* parent = nullptr) : QWidget(parent) {}
  void ShowHelp() override { message(this, TMessageKind::Information, HelpText()); }
  void SetController(TWizardController* controller) override { controller_ = controller; }
  void Enter() override {}
  void Leave() override {}
  Ref<IFramework> GetEditedFramework() override { return framework_; }
  TObject* GetServer() override { return server_; }
  // Refuses an object that is no server configuration.
  void SetServer(TObject* server) override;
  void FocusFirstControl() override {}
  void SetEditedFramework(const Ref<IFramework>& framework) override { framework_ = framework; }
  TFormMessage message = ShowFormMessage;

 protected:
  virtual std::string HelpText() const { return "No help currenly available!"; }
  // An information box, then the silent abort that keeps the page.
  [[noreturn]] void Refuse(const std::string& text);
  void EnableButtons(bool next, bool previous);
  TWizardController* controller_ = nullptr;
  Ref<IFramework> framework_;
  TWizardServer* server_ = nullptr;
};

class TFWizardServerName : public TServerWizardPage {
 public:
  TFWizardServerName();
  void Enter() override;
  void Leave() override;
  void FocusFirstControl() override;
  QLineEdit* NameEdit() const { return name_; }

 private:
  QLineEdit* name_;
  std::vector<std::string> known_;
};

class TFWizardServerAddress : public TServerWizardPage {
 public:
  TFWizardServerAddress();
  void Enter() override;
  void Leave() override;
  void FocusFirstControl() override;
  void Lookup();
  QLineEdit* AddressEdit() const { return address_; }
  QLineEdit* PathEdit() const { return path_; }

 private:
  QLineEdit* address_;
  QLineEdit* path_;
};

class TfraWizardPort : public TServerWizardPage {
 public:
  TfraWizardPort();
  void Enter() override;
  void Leave() override;
  void FocusFirstControl() override;
  void TestConnection();
  QSpinBox* PortEdit() const { return port_; }

 protected:
  std::string HelpText() const override { return "TBA!"; }

 private:
  QSpinBox* port_;
};

class TfraWizardEncryption : public TServerWizardPage {
 public:
  TfraWizardEncryption();
  void Enter() override;
  void Leave() override;
  void FocusFirstControl() override;
  QComboBox* List() const { return list_; }
  TEncryptionType SelectedType() const;

 protected:
  std::string HelpText() const override { return "Choose the type of Encryption to use"; }

 private:
  void NextPageRule();
  QComboBox* list_;
};

class TFWizardAS2Config : public TServerWizardPage {
 public:
  TFWizardAS2Config();
  void SetServer(TObject* server) override;
  void Enter() override;
  void Leave() override;
  void FocusFirstControl() override;
  QLineEdit* FromEdit() const { return from_; }
  QLineEdit* ToEdit() const { return to_; }

 protected:
  std::string HelpText() const override { return "Sorry, no help available for this page"; }

 private:
  void NextRule();
  QLineEdit* from_;
  QLineEdit* to_;
};

class TfraWizardServerActive : public TServerWizardPage {
 public:
  TfraWizardServerActive();
  void Enter() override;
  void Leave() override;
  QCheckBox* ActiveBox() const { return active_; }

 private:
  QCheckBox* active_;
};

class TFFinalPage : public TServerWizardPage {
 public:
  TFFinalPage();
  void SetServer(TObject* server) override { server_ = dynamic_cast<TWizardServer*>(server); }
  void Enter() override;
  void FocusFirstControl() override;
  QPushButton* OKButton() const { return ok_; }

 private:
  QPushButton* ok_;
};

}  // namespace qv
