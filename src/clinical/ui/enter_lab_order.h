// "Select Items to Order": a pathology or radiology order for one patient.
// The user picks tests from the request lists, names the requesting doctor,
// copies, the lab number, clinical notes and what the laboratory needs to
// know; OK validates and builds one ORM^O01 with an ORC and an OBR per
// test. The controls are bound to the form's own editing model; the order
// is assembled from copies of the model's segments after its save step has
// written the order details into its OBR.
//
//   std::string order;
//   if (EnterLabOrder(order)) Send(order);
#pragma once

#include <QDialog>
#include <string>

#include "clinical/aus_path_list.h"
#include "clinical/hl7_request_data.h"
#include "clinical/ui/lab_order_dialogs.h"
#include "editing/editing_model.h"
#include "editing/ui/data_type_dialog.h"
#include "framework/error_handler.h"
#include "framework/ui/typed_work.h"
#include "hl7/hl7_combo.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;

namespace qv {

class TEditXCN;
class TFraXCNList;
class THL7CheckBox;
class THL7DateEdit;
class THL7LookupComboBox;
class THL7RequestSelector;
class THL7RichText;
class TXCNEditButton;
class TebSelectionEdit;
class TfraSmallPIDEditor;

class TfrmEnterLabOrder : public QDialog {
 public:
  // Data: the request lists shown (the process's when none is given).
  explicit TfrmEnterLabOrder(QWidget* parent = nullptr, Ref<IHL7Requestdata> data = {});
  ~TfrmEnterLabOrder() override;

  THL7EditingModel HL7Model;
  TRzErrorHandler RzErrorHandler;
  TFormMessage message = ShowFormMessage;

  TRequestList& Requests() { return requests_; }
  const std::string& MessageText() const { return messageText_; }
  // Whether the deferred set-up after the first showing has run.
  bool Prepared() const { return prepared_; }

  // What the check-box dialogs keep; stored again by each OK.
  TUrgentDetails Urgent;
  TCervicalSmearDetails CervicalSmear;
  TPregnancyDetails Pregnancy;
  TSpecimenDetails Specimen;
  TCautionDetails Caution;

  // The actions.
  void AddTest(const Ref<IRequestItem>& item);
  void AddSelected();
  void RemoveSelected();
  // Validates and builds the order; closes with OK when it was built.
  void OKAction();
  // The order from the model and the requested tests (no validation).
  void BuildOrder();

  TfraSmallPIDEditor* fraPIDEditor;
  THL7CheckBox* cbUrgent;
  THL7CheckBox* cbSpecimenTaken;
  THL7CheckBox* cbConfidential;
  THL7CheckBox* cbInpatient;
  THL7LookupComboBox* cbPatientClass;
  THL7LookupComboBox* cbSex;
  TEditXCN* edRequestedBy;
  TXCNEditButton* btnRequestedBy;
  TFraXCNList* lstCopiesTo;
  THL7RichText* memNotes;
  QLineEdit* edLabNumber;
  THL7LookupComboBox* cbFinancialClass;
  QLineEdit* edHeight;
  QLineEdit* edWeight;
  THL7DateEdit* edOrderDate;
  QCheckBox* cbCervicalSmear;
  QCheckBox* cbPregnant;
  QCheckBox* cbFasting;
  QCheckBox* cbRadiotherapy;
  QCheckBox* cbHormoneTherapy;
  QCheckBox* cbCaution;
  TebSelectionEdit* edSearch;
  QTabBar* tcRequests;
  THL7RequestSelector* lbSelector;
  // Shown while the list of requests is empty: why it is.
  QLabel* lblNoRequests;
  QAction* actAdd;
  QAction* actRemove;
  QListWidget* lbRequested;
  QLabel* lblCount;
  THL7DateEdit* edTestDate;
  THL7LookupComboBox* cbTestSource;
  THL7LookupComboBox* cbTestSite;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;
  // Esc and the close box ask before typed work is thrown away.
  void reject() override;

 private:
  void Prepare();
  void DetailsClicked(QCheckBox* box, bool (*edit)(TfrmEnterLabOrder&));
  void WriteOrderDetails();
  bool Validate();
  void ShowRequests();
  void RequestSelected();
  void TestDateChanged();
  void TestSourceChanged();
  void TestSiteChanged();
  int SelectedRequest() const;
  void UpdateActions();
  void MarkInvalid(QWidget* edit, bool invalid);

  TRequestList requests_;
  Ref<IHL7Requestdata> data_;
  Ref<IHL7HD> facility_;
  THL7Combo order_;
  std::string messageText_;
  bool prepared_ = false;
  bool showingRequest_ = false;
  TTypedWork work_;
};

// Opens the form without a patient; true with the order's text when the
// user confirmed and the order was built. The form runs through the
// data-type dialogs' hook when one is set.
bool EnterLabOrder(std::string& result);

}  // namespace qv
