// The dialog of an upgrade that failed twice: it shows the problems, counts
// down and retries every ten seconds, or when the user asks; closing it
// restarts the old program when the upgrade did not happen.
#pragma once

#include <QDialog>

#include "app/upgrade_on_startup.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace qv {

class TfrmUpgradeOnStartup : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmUpgradeOnStartup(TUpgrader& upgrader, QWidget* parent = nullptr);
  ~TfrmUpgradeOnStartup() override;

  // One second of the count-down (the timer calls it).
  void Tick();
  // Try again: in the waiting and ready states only.
  void TryAgain();
  int CountDown() const { return countDown_; }

  QAction* TryAgainAction() const { return actTryAgain_; }
  QLabel* CountDownLabel() const { return lblUpdateInSecs_; }
  QPlainTextEdit* ProblemsBox() const { return MemoProblems_; }
  QTimer* Timer() const { return Timer1_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void ShowProblems();
  void UpdateActions();
  // Whether the dialog may close now; tries the old program's restart.
  bool CanClose();

  TUpgrader& upgrader_;
  int countDown_ = 10;
  QPlainTextEdit* MemoProblems_;
  QLabel* lblUpdateInSecs_;
  QAction* actTryAgain_;
  QPushButton* btnTryAgain_;
  QTimer* Timer1_;
};

}  // namespace qv
