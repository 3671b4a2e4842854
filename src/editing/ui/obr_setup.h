// "Report Details": the header every clinical report passes before it is
// saved or sent. The dialog edits copies of the caller's PID, PV1, ORC and
// OBR in a model of its own, so Cancel leaves the caller's report as it
// was; OK copies them back and sets the report's result status.
//
//   bool forApproval = false;
//   if (TfrmOBRSetup::ORUSetup(model, forApproval, /*saveOnly=*/false)) Send(model);
//
// The editing model opens it through its dialog hooks, which this library
// installs when it loads.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "editing/editing_model.h"
#include "editing/ui/data_type_dialog.h"
#include "framework/error_handler.h"
#include "framework/form_manager.h"
#include "security/hl7_security.h"

class QCheckBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QToolBar;

namespace qv {

class TEditXCN;
class TXCNEditButton;
class TFraXCNList;
class THL7ButtonEdit;
class THL7CheckBox;
class THL7CEComboBox;
class THL7DateEdit;
class THL7LookupComboBox;
class THL7XCNComboBox;

// The compact patient editor of the dialog's " Patient Details " group,
// bound to the dialog's model. The directories install the real one; the
// stand-in edits the patient's family and given names and date of birth.
using TSmallPIDEditorMaker = std::function<QWidget*(QWidget* parent, THL7EditingModel& model)>;
void SetSmallPIDEditorMaker(TSmallPIDEditorMaker maker);
// "Add Images": the images of the dialog's model gathered (the clinical
// records install the image loader); without one the button is hidden.
using TAddImagesAction = std::function<bool(THL7EditingModel& model)>;
void SetAddImagesAction(TAddImagesAction action);
QWidget* NewSmallPIDEditor(QWidget* parent, THL7EditingModel& model);

class TfrmOBRSetup : public QDialog {
 public:
  explicit TfrmOBRSetup(QWidget* parent = nullptr);
  ~TfrmOBRSetup() override;

  // Runs the dialog on Model; true when the user accepted. ForApproval is
  // true when the report is held for approval. The dialog runs through
  // DataTypeDialogExecHook when one is set.
  static bool ORUSetup(THL7EditingModel& model, bool& forApproval, bool saveOnly);

  THL7EditingModel HL7Model;
  TRzErrorHandler RzErrorHandler;
  TFrmClient FrmClient1;

  // The editing settings: the caller's model's.
  Ref<IHL7EditingConfig> Config;
  // Where the release right and the user's own identity are asked; each
  // dialog takes UserRightsSource (the logged-in user's) when created.
  std::function<Ref<IebUserRights>()> UserRights;
  static std::function<Ref<IebUserRights>()> UserRightsSource;
  TFormMessage message = ShowFormMessage;
  // The close request's question "Save this report?": QMessageBox's
  // Yes, No or Cancel.
  std::function<int(QWidget* parent, const std::string& text)> confirm;

  QWidget* fraPIDEditor;
  THL7LookupComboBox* cbPatientClass;
  THL7LookupComboBox* cbSex;
  TEditXCN* edAddressedTo;
  TXCNEditButton* btnAddressedTo;
  TFraXCNList* lstCopiesTo;
  QLabel* pnlOnline;
  THL7DateEdit* edPerformedDate;
  THL7ButtonEdit* edOrderNumber;
  THL7XCNComboBox* cbFrom;
  THL7DateEdit* edRequestDate;
  THL7CEComboBox* cbReportTitle;
  THL7LookupComboBox* cbClinicalArea;
  THL7DateEdit* edReportedDate;
  THL7CheckBox* cbConfidential;
  QCheckBox* cbForApproval;
  QCheckBox* cbEditable;
  QPushButton* btnEHR;
  QPushButton* btnAddImages;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QToolBar* tbEditOptions;
  QWidget* pnlBody;

  // The accept action: validation, then the dialog closes with OK.
  void AcceptAction();
  void CancelAction();
  void EHRAction();
  void OrderNumberAction();
  // Shown: selects the title, loads, preselects the author.
  void Prepare();
  // "&Save" while the report is held for approval, else "&Send".
  void UpdateOKCaption();
  // 0 no addressee, 1 routable, 3 not.
  int OnlineState() const { return onlineState_; }
  void UpdateOnlineState();
  // Enabled while the patient's name and date of birth are given.
  void UpdateOrderNumberButton();
  // The framework asks the window to close.
  void CloseRequested();
  // Esc and the close box: asked first when anything was changed.
  void reject() override;
  // The held-for-approval rule of a new title or a click of the box.
  void EnforceApproval();

  // "Toolbar.ini" in the main directory.
  static std::string ToolbarFileName();
  void LoadToolbarPositions();
  void SaveToolbarPositions();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool MayRelease();
  bool HeldForApproval();
  void PreselectAuthor();
  void BuildToolbarHost(QWidget* header);
  bool saveOnly_ = false;
  bool prepared_ = false;
  int onlineState_ = 0;
  QMainWindow* host_;
  TTypedWork work_;
};

}  // namespace qv
