// One medication of the patient-history editor: a compact row (product,
// form, dose, frequency, route, indication, dates) that expands to show the
// pack, authority and dispensing details. Choosing a product offers its
// forms; choosing a form fills the dose, the packs and the route. The entry
// writes itself as one medication order and reads one back.
//
//   auto* frame = new TfrMedication(panel);
//   frame->edMedication->SetValue(product);     // a "MIMS" coded value
//   frame->SaveTo(model.GetMedications());      // ORC, RXO, RXR, RXC ...
#pragma once

#include <QFrame>
#include <functional>
#include <string>
#include <vector>

#include "clinical/eb_drug.h"
#include "hl7/hl7_msg_intf.h"
#include "clinical/ui/item_frame_panel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qv {

class TebHTMLCombo;
class TebMIMSSelectionCombo;
class THL7DateEdit;
class THL7LookupComboBox;
class TSnomedControl;

class TfrMedication : public QFrame {
  Q_OBJECT

 public:
  explicit TfrMedication(QWidget* parent = nullptr);
  ~TfrMedication() override;

  int CollapsedHeight = 66;
  int ExpandedHeight = 136;
  // Taken at the first save and kept for every later one.
  std::string PlacerNumber;
  std::string TransactionTime;

  bool Expanded() const { return height() > CollapsedHeight; }
  // Expanded shows the rows from CollapsedHeight down; both focus the product.
  void SetExpanded(bool On);
  // True when the product has both an identifier and a text.
  bool HasContent();
  // The product's drug, fetched on first request.
  Ref<IebDrug> GetDrug();

  // What the product choice, the form choice and the pack details do.
  void NewDrugSelected();
  void FormChosen();
  void FillPackDetails();

  // Adds one medication order to the list.
  void SaveTo(const Ref<IQvMedications>& Medications);
  // Shows the current drug of a referral.
  void LoadOrder(const Ref<IMESSAGE_REF>& Referral);

  // The labels are shown only while the entry holds the focus.
  const std::vector<QLabel*>& Labels() const { return labels_; }

  TebMIMSSelectionCombo* edMedication;
  QComboBox* edForm;
  QLineEdit* edDose;
  QComboBox* edRepeatPattern;
  THL7LookupComboBox* edRoute;
  TSnomedControl* edIndication;
  THL7DateEdit* edStartdate;
  THL7DateEdit* edEnddate;
  QComboBox* edpacksize;
  QComboBox* edRepeats;
  TebHTMLCombo* edAuthorityReason;
  QLabel* lbAuthority;
  QPlainTextEdit* edNotes;
  QCheckBox* cbReg24;
  QCheckBox* cbAllowSubs;
  TebHTMLCombo* edAuthCode;
  QLabel* imgCollapsed;
  QLabel* imgExpanded;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* Label(const char* text, int x, int y, int w);
  void FocusChanged(QWidget* now);
  void SelectFormOf(const Ref<IRXO>& RXO);

  QWidget* content_;
  std::vector<QLabel*> labels_;
  bool focused_ = false;
};

// The control-grid panel that holds one medication entry.
class TebMedicationPanel : public TebItemFramePanel {
  Q_OBJECT

 public:
  explicit TebMedicationPanel(QWidget* parent = nullptr) : TebItemFramePanel(parent) {}
  std::string ClassName() const override { return "TebMedicationPanel"; }

  void CreateContent() override;
  bool HasContent() override;
  void FocusFirst() override;
  void SaveTo(const Ref<IQvMedications>& Medications);
  // A copy of the entry's drug.
  void AddDrugTo(const Ref<IebDrugList>& Drugs);

  TfrMedication* Frame() const { return frame_; }

 private:
  TfrMedication* frame_ = nullptr;
};

}  // namespace qv
