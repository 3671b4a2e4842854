// The dialog of the orderable-item export: when the definitions go live
// and which instrument performs the tests.
#pragma once

#include <QDialog>
#include <string>

#include "archetype/omx_export.h"
#include "framework/ui/login_forms.h"

class QAction;
class QLineEdit;

namespace qv {

class TebButtons;
class THL7DateEdit;

class TfrmOMXSave : public QDialog {
 public:
  explicit TfrmOMXSave(QWidget* parent = nullptr);

  THL7DateEdit* edLiveDate() const { return edLiveDate_; }
  QLineEdit* edMachineName() const { return edMachineName_; }
  QAction* actOK() const { return actOK_; }
  TebButtons* ebButtons1() const { return ebButtons1_; }

  // The edits from the parameters; after OK the values read back into them.
  void LoadFrom(const Ref<IOMXParams>& params);
  void StoreTo(const Ref<IOMXParams>& params) const;
  TFormMessage message = ShowFormMessage;

 private:
  // OK only while a live date is typed.
  void UpdateOK();
  // Reads the edits; a date that cannot be read is said and keeps the dialog open.
  void OK();

  std::string liveDate_, machineName_;

  THL7DateEdit* edLiveDate_;
  QLineEdit* edMachineName_;
  QAction* actOK_;
  TebButtons* ebButtons1_;
};

// Shows the dialog over the parameters; on OK stores the edited values back
// and answers true, on cancel answers false and leaves them as they were.
bool ShowOMXSaveDialog(const Ref<IOMXParams>& params, QWidget* parent = nullptr);

}  // namespace qv
