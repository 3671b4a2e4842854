// The two dialogs of the image-server search: the chooser among the servers
// that answered, and the typed address when none did. Installed as the
// discoverer's dialogs when the library loads.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "clinical/image_server_discovery.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qv {

class TfrmServerDiscoveryChooser : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmServerDiscoveryChooser(QWidget* parent = nullptr);
  // The rows in order, the first one selected.
  void SetRows(const std::vector<TServerChoiceRow>& Rows);
  // The confirmed row (the dialog accepted), else -1.
  int32_t Choose(bool& Remember);

  QTreeWidget* lvwServers;
  QCheckBox* chkRemember;
  QPushButton* btnOK;
};

class TfrmHostIP : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmHostIP(QWidget* parent = nullptr);
  std::string IPText() const;
  std::string PortText() const;

  QLineEdit* edIP;
  QLineEdit* edPort;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  // A click into an empty field puts the caret at its start.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateOK();
};

}  // namespace qv
