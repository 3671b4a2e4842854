/*
 * Asks the user whether to download an update and gives the upgrade code its access to login,
 * message boxes, the signing key name and program exit. The host shows the prompt as a modal
 * dialog and passes back only yes or no; the dialog itself stores the choice about future prompts.
 * Message boxes and prompt take their title from ApplicationTitle. Exceptions from the login and
 * encryption services are caught in the host and become a plain negative or empty answer.
 */
#include "config_ui/upgrade/upgrade_prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cstdlib>

#include "config/framework_config.h"
#include "framework/framework.h"
#include "framework/thread_report.h"
#include "platform/ui/qt_text.h"
#include "security/encryption_manager.h"
#include "security/login.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// With the title "Editor", "%APPNAME% Update" becomes "Editor Update".
std::string WithTitle(const std::string& text, const std::string& title) { return ReplaceAll(text, "%APPNAME%", title); }

}  // namespace

TFrmAutoUpgrade::TFrmAutoUpgrade(const std::string& applicationTitle, Ref<IUpgradeConfig> config, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      config_(config ? std::move(config) : GetFrameworkConfig()->GetUpgradeConfig()) {
  setObjectName("frmAutoUpgrade");
  setFont(QFont("Tahoma"));
  // The extra 8 is a border of 4 on each side. Contents margins do not move children placed by
  // setGeometry, so the positions below add the 4 themselves: the label runs from 60 to 60 + 377 =
  // 437, which is 441 - 4.
  setFixedSize(433 + 8, 142 + 8);
  setContentsMargins(4, 4, 4, 4);
  setWindowTitle(ToQString(WithTitle("%APPNAME% Update", applicationTitle)));

  auto* picture = new QLabel(this);
  picture->setGeometry(4, 4, 48, 48);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));

  label_ = new QLabel(this);
  label_->setObjectName("lblMessage");
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setGeometry(4 + 56, 4, 377, 89);
  label_->setText(ToQString(WithTitle("An updated version of %APPNAME% is available. \n\n"
                                      "Do you want to download the update in the background now?  "
                                      "You will be notified when the download has completed.",
                                      applicationTitle)));

  dontAsk_ = new QCheckBox("In the future, automatically download updates without prompting me.", this);
  dontAsk_->setObjectName("chkDontAsk");
  dontAsk_->move(4 + 56, 4 + 88);
  dontAsk_->adjustSize();
  dontAsk_->setChecked(!config_->GetPromptUser());

  yes_ = new QPushButton("Yes", this);
  yes_->setObjectName("btnYes");
  yes_->setDefault(true);
  yes_->setGeometry(4 + 276, 4 + 115, 75, 25);
  no_ = new QPushButton("No", this);
  no_->setObjectName("btnNo");
  no_->setGeometry(4 + 356, 4 + 115, 75, 25);
  // The tick is stored only on Yes. No and Escape both end in reject() and leave the setting as it
  // was.
  connect(yes_, &QPushButton::clicked, this, [this] {
    config_->SetPromptUser(!dontAsk_->isChecked());
    accept();
  });
  connect(no_, &QPushButton::clicked, this, &QDialog::reject);

  // There may be no primary screen, and the position is then left to Qt. With 1920 x 1040
  // available the centres are (959, 519) and (220, 74), so the dialog goes to (739, 445).
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// ---- Host ----

TQtUpgradeHost::TQtUpgradeHost(IProcessLauncher& launcher, std::string applicationTitle)
    : launcher_(launcher), title_(std::move(applicationTitle)) {}

// A missing login service and one that throws both count as not logged in.
bool TQtUpgradeHost::IsLoggedIn() {
  try {
    Ref<IebLoginService> login = LoginService(GetFramework());
    return login && login->IsLoggedIn();
  } catch (const std::exception&) {
    return false;
  }
}

void TQtUpgradeHost::Login() {
  try {
    if (Ref<IebLoginService> login = LoginService(GetFramework())) login->Login();
  } catch (const std::exception& e) {
    ThreadLogException(e);
  }
}

std::string TQtUpgradeHost::ApplicationTitle() {
  if (!title_.empty()) return title_;
  const QString name = QGuiApplication::applicationDisplayName();
  return name.isEmpty() ? std::string("Quorvane Template Editor") : FromQString(name);
}

// Ok is the only button, so Qt returns it for Escape too, and the result does not tell the two
// apart.
bool TQtUpgradeHost::ShowInformation(const std::string& text) {
  return QMessageBox::information(QApplication::activeWindow(), ToQString(ApplicationTitle()), ToQString(text),
                                  QMessageBox::Ok) == QMessageBox::Ok;
}

void TQtUpgradeHost::ShowError(const std::string& text) {
  QMessageBox::critical(QApplication::activeWindow(), ToQString(ApplicationTitle()), ToQString(text));
}

bool TQtUpgradeHost::ShowDownloadPrompt() {
  // The empty config makes the dialog use the framework's upgrade settings.
  TFrmAutoUpgrade prompt(ApplicationTitle(), {}, QApplication::activeWindow());
  return prompt.exec() == QDialog::Accepted;
}

std::string TQtUpgradeHost::DefaultKeyName() {
  // The key this installation signs with: the PGP engine's, where there is one.
  try {
    Ref<IEncryptionManager> manager = GetEncryptionManager();
    if (manager->IsTypeAvailable(etPGP)) return manager->GetEngineByType(etPGP)->GetUserName();
  } catch (const std::exception& e) {
    ThreadLogException(e);
  }
  return {};
}

void TQtUpgradeHost::EndProgram(bool asService) {
  // _Exit ends the process at once, without destructors or atexit handlers. The other path queues
  // quit(), so the running handler returns to the event loop first.
  if (asService) std::_Exit(0);
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace qv
