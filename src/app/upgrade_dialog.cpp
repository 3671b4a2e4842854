#include "app/upgrade_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/ui/auto_cursor.h"
#include "platform/ui/qt_text.h"

namespace qv {

TfrmUpgradeOnStartup::TfrmUpgradeOnStartup(TUpgrader& upgrader, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), upgrader_(upgrader) {
  setWindowTitle("Quorvane Update");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      "Quorvane is attempting to upgrade.\nHowever the following issues was found, waiting may resolve the problem. ",
      this));
  MemoProblems_ = new QPlainTextEdit(this);
  MemoProblems_->setReadOnly(true);
  layout->addWidget(MemoProblems_);
  layout->addWidget(new QLabel(
      "Please ensure that all other copies of the application are closed.\n\n"
      "If this message does not go away within a couple of minutes, please call the help desk.",
      this));
  lblUpdateInSecs_ = new QLabel(this);
  layout->addWidget(lblUpdateInSecs_);

  actTryAgain_ = new QAction("&Try again...", this);
  connect(actTryAgain_, &QAction::triggered, this, [this] { TryAgain(); });
  btnTryAgain_ = new QPushButton(actTryAgain_->text(), this);
  btnTryAgain_->setDefault(true);
  connect(btnTryAgain_, &QPushButton::clicked, actTryAgain_, &QAction::trigger);
  layout->addWidget(btnTryAgain_, 0, Qt::AlignRight);

  Timer1_ = new QTimer(this);
  Timer1_->setInterval(1000);
  connect(Timer1_, &QTimer::timeout, this, [this] { Tick(); });
  Timer1_->start();

  upgrader_.OnProblemsChanged = [this] { ShowProblems(); };
  upgrader_.ProcessMessages = [] { QApplication::processEvents(); };
  ShowProblems();
  UpdateActions();
}

// The upgrader outlives the dialog: it must not call back into it.
TfrmUpgradeOnStartup::~TfrmUpgradeOnStartup() {
  upgrader_.OnProblemsChanged = nullptr;
  upgrader_.ProcessMessages = nullptr;
}

void TfrmUpgradeOnStartup::ShowProblems() {
  QString text;
  for (const std::string& line : upgrader_.Problems()) {
    if (!text.isEmpty()) text += '\n';
    text += ToQString(line);
  }
  MemoProblems_->setPlainText(text);
}

void TfrmUpgradeOnStartup::UpdateActions() {
  const bool enabled = upgrader_.State() == usWaiting || upgrader_.State() == usReady;
  actTryAgain_->setEnabled(enabled);
  btnTryAgain_->setEnabled(enabled);
}

void TfrmUpgradeOnStartup::Tick() {
  if (upgrader_.State() == usWaiting) {
    lblUpdateInSecs_->setText(QString("Update will automatically retry in %1 seconds.").arg(countDown_));
    if (countDown_ <= 0) {
      countDown_ = 10;
      upgrader_.SetState(usReady);
    } else {
      --countDown_;
    }
  }
  UpdateActions();
  if (upgrader_.State() == usReady) TryAgain();
}

void TfrmUpgradeOnStartup::TryAgain() {
  if (upgrader_.State() != usWaiting && upgrader_.State() != usReady) return;
  bool ok = false;
  {
    Ref<IInterface> busy = HourglassCursor();
    upgrader_.SetState(usReady);
    UpdateActions();
    ok = upgrader_.DoUpgrade();
  }
  if (ok) {
    upgrader_.SendSuccessMail();
    Timer1_->stop();
    done(QDialog::Accepted);
  } else {
    upgrader_.SetState(usWaiting);
    countDown_ = 10;
  }
  UpdateActions();
}

bool TfrmUpgradeOnStartup::CanClose() {
  if (upgrader_.State() == usInProgress) return false;
  if (upgrader_.State() != usSucceeded && upgrader_.RestartTarget(false)) upgrader_.SetState(usSucceeded);
  return upgrader_.State() == usSucceeded;
}

void TfrmUpgradeOnStartup::closeEvent(QCloseEvent* event) {
  if (result() == QDialog::Accepted || CanClose()) {
    Timer1_->stop();
    setResult(QDialog::Accepted);
    event->accept();
  } else {
    event->ignore();
  }
}

// Escape and the window's close button come here: the same rules as a close.
void TfrmUpgradeOnStartup::reject() {
  if (CanClose()) {
    Timer1_->stop();
    done(QDialog::Accepted);
  }
}

}  // namespace qv
