// The download prompt of the automatic upgrade and the program side of the
// upgrade (login, messages, the launcher, ending the program) as Qt gives
// them.
//
//   TQtUpgradeHost host(launcher);          // launcher: argument lists, no shell
//   TUpgradeManager upgrades(host);
#pragma once

#include <QDialog>
#include <string>

#include "config/auto_upgrade.h"
#include "config/upgrade_config.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace qv {

// "%APPNAME% Update": download now? Yes also stores PROMPT_USER := not
// ticked.
class TFrmAutoUpgrade : public QDialog {
 public:
  TFrmAutoUpgrade(const std::string& applicationTitle, Ref<IUpgradeConfig> config = {}, QWidget* parent = nullptr);

  QLabel* Label() const { return label_; }
  QCheckBox* DontAskAgain() const { return dontAsk_; }
  QPushButton* YesButton() const { return yes_; }
  QPushButton* NoButton() const { return no_; }

 private:
  Ref<IUpgradeConfig> config_;
  QLabel* label_ = nullptr;
  QCheckBox* dontAsk_ = nullptr;
  QPushButton* yes_ = nullptr;
  QPushButton* no_ = nullptr;
};

class TQtUpgradeHost : public IUpgradeHost {
 public:
  // The title defaults to the application's display name.
  explicit TQtUpgradeHost(IProcessLauncher& launcher, std::string applicationTitle = {});

  bool IsLoggedIn() override;
  void Login() override;
  std::string ApplicationTitle() override;
  bool ShowInformation(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool ShowDownloadPrompt() override;
  std::string DefaultKeyName() override;
  IProcessLauncher& Launcher() override { return launcher_; }
  bool RunningAsService() override { return StartedBySystemd(); }
  void EndProgram(bool asService) override;

 private:
  IProcessLauncher& launcher_;
  std::string title_;
};

}  // namespace qv
