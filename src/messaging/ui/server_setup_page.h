// "Server Setup": the configuration page that lists the server entries of
// the shared settings, shows a summary of the selected one, adds an entry of
// one of five kinds or edits one through the server wizard, deletes one, and
// scans the local network for servers that announce themselves. Every
// change is written at once; the page never holds pending changes.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <map>
#include <vector>

#include "config_ui/config_page.h"
#include "config_ui/server_summary.h"
#include "config_ui/server_wizard.h"
#include "messaging/hl7_connect.h"

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace qv {

class TCommonServer;

// A server entry's server object as the wizard pages and summaries see it:
// its getters and setters read and write the object.
class TEntryWizardServer : public TWizardServer {
 public:
  explicit TEntryWizardServer(Ref<IHL7Connect> connection);
  static TWizardServerKind KindOf(IHL7Connect& connection);
  TCommonServer& Server() const { return *server_; }

  std::string GetServerName() const override;
  void SetServerName(const std::string& v) override;
  std::string GetHostName() const override;
  void SetHostName(const std::string& v) override;
  std::string GetPath() const override;
  void SetPath(const std::string& v) override;
  int GetPort() const override;
  void SetPort(int v) override;
  TEncryptionType GetEncryptionType() const override;
  void SetEncryptionType(TEncryptionType v) override;
  std::string GetKey() const override;
  void SetKey(const std::string& v) override;
  std::string GetSigningKey() const override;
  void SetSigningKey(const std::string& v) override;
  bool GetActive() const override;
  void SetActive(bool v) override;
  std::string GetAS2FromName() const override;
  void SetAS2FromName(const std::string& v) override;
  std::string GetAS2ToName() const override;
  void SetAS2ToName(const std::string& v) override;

 private:
  Ref<IHL7Connect> connection_;
  TCommonServer* server_;
};

// The encryption type as the summaries name it: "PGP", "LockBox", "PKI",
// "GNUPG", "Plain Text", "Unknown".
std::string EncryptionDisplayName(TEncryptionType type);

class TfraSOAPServerSummary : public QWidget, public IServerSummary {
 public:
  explicit TfraSOAPServerSummary(QWidget* parent = nullptr);
  // A server of another kind fails the type check (EInvalidCast).
  void ShowServer(TWizardServer& server) override;
  QLineEdit* Field(const std::string& caption) const;
  QCheckBox* ActiveBox() const { return active_; }

 private:
  std::vector<std::pair<std::string, QLineEdit*>> fields_;
  QCheckBox* active_;
};

// The summary frame of that class name, or null for one not registered.
QWidget* CreateServerSetupSummary(const std::string& className);

// Apply has nothing to do: the page is never modified.
class TfraSharedServers : public TConfigPage {
 public:
  explicit TfraSharedServers(QWidget* parent = nullptr);
  ~TfraSharedServers() override;

  // Registers the page under "Server Setup" with the framework's
  // configuration editor (the process framework when none is given).
  static void RegisterServerSetupPage(const Ref<IFramework>& framework = {});

  void AddServer(TServerWizardRun run);
  void EditServer();
  void DeleteServer();
  void ScanForServers();
  void ShowSelected();

  QListWidget* Servers() const { return servers_; }
  QWidget* HostPanel() const { return host_; }
  QLabel* NoInfo() const { return noInfo_; }
  QWidget* Summary() const { return summary_; }
  QToolButton* AddButton() const { return add_; }
  QPushButton* EditButton() const { return edit_; }
  QPushButton* DeleteButton() const { return delete_; }
  QAction* Action(const std::string& objectName) const;
  // The pages of the last wizard run, in order (frame class, page key).
  const std::vector<std::pair<std::string, std::string>>& LastWizardPages() const { return lastPages_; }


 protected:
  // Fills the list.
  void Load() override;
  void Store() override {}
  // The servers are written as each wizard finishes; the editor's OK keeps
  // them, its Cancel takes back the ones added and the edits made since.
  void Save() override;
  void Cancel() override;

 private:
  Ref<IFramework> Framework();
  void Refill(const std::string& select);
  void UpdateActions();
  bool RunWizard(TServerWizardRun run, TEntryWizardServer& server);
  void ClearSummary();

  bool loaded_ = false;
  std::vector<std::string> made_;
  // The sections of entries edited since, as they were before ("key=value").
  std::map<std::string, std::vector<std::string>> edited_;
  Ref<IHL7Connect> selected_;
  std::unique_ptr<TEntryWizardServer> shown_;
  QWidget* summary_ = nullptr;
  std::string summaryClass_;
  QListWidget* servers_;
  QGroupBox* parameters_;
  QWidget* host_;
  QLabel* noInfo_;
  QToolButton* add_;
  QPushButton* edit_;
  QPushButton* delete_;
  std::vector<QAction*> actions_;
  std::vector<std::pair<std::string, std::string>> lastPages_;
};

}  // namespace qv
