// The doctor search: the server's provider table ("PROVIDERS", a
// virtual-table query answered by RDT rows) searched by surname and first
// name, and the chosen doctor returned as a new XCN. It reads no STF and
// asks no staff cache.
//
//   THL7DoctorLookup lookup;
//   if (lookup.Execute()) CopyXCN(lookup.GetXCN(), field);
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "hl7/hl7_segments.h"
#include "messaging/dm_vqq.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qv {

class TfrmDoctorLKU : public QDialog {
 public:
  explicit TfrmDoctorLKU(QWidget* parent = nullptr);

  // The criteria a search text gives: "SURNAME=" with the text before the
  // first blank, "FIRSTNAME=" with the rest, each only when not empty.
  static std::vector<std::string> SelectionOf(const std::string& text);
  // Runs the search of the search box; an ERR in the reply raises with its
  // text (the form stays open).
  void LookupAction();
  void AcceptFormAction();
  void CancelAction();
  // The accepted row's RDT; raises "No doctor was selected" without one.
  Ref<IRDT> GetDoctor();
  bool IsBusy() const { return busy_; }

  QLineEdit* Edit1;
  QLineEdit* edMatches;
  QComboBox* cbxMatch;
  QPushButton* btnLookup;
  QTreeWidget* lvDoctors;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The window's placement comes from the user's settings and goes back
  // there when it closes.
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void UpdateActions();
  // The keys the form answers outside the search box: Backspace, a letter,
  // Enter. False for any other key.
  bool FormKey(const QKeyEvent& event);
  bool results_ = false;
  bool busy_ = false;
  int accepted_ = -1;
  std::string reply_;
  TdmVQQ vqq_;
  std::vector<Ref<IRDT>> rows_;
};

class THL7DoctorLookup {
 public:
  // Shows the search modally; true when a doctor was accepted.
  bool Execute();
  // A new XCN of the chosen doctor (empty parts after a cancelled search).
  Ref<IHL7XCN> GetXCN() const;

 private:
  std::string identifier_, familyName_, givenName_, middleName_, prefix_, degree_, suffix_;
};

}  // namespace qv
