// The patient's medications in the history editor: a column of medication
// entries with add, delete, collapse-all, expand-all and interaction
// buttons, and a memo with the interaction summary. Empty entries are
// dropped before the list is saved or checked.
//
//   TfrMedicationList list(form);
//   list.AddMedication();
//   list.SaveTo(model.GetMedications());
#pragma once

#include <QFrame>
#include <functional>
#include <string>

#include "clinical/eb_drug.h"
#include "clinical/ui/item_frame_panel.h"
#include "hl7/hl7_msg_intf.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace qv {

class TebControlGrid;
class TebMedicationPanel;

class TfrMedicationList : public TebItemListFrame {
  Q_OBJECT

 public:
  explicit TfrMedicationList(QWidget* parent = nullptr);

  TebMedicationPanel* AddMedication();
  // A new entry showing the referral's current drug.
  TebMedicationPanel* LoadOrder(const Ref<IMESSAGE_REF>& Referral);
  TebMedicationPanel* Panel(int Index) const;
  void BuildDrugList(Ref<IebDrugList>& Drugs);
  void SaveTo(const Ref<IQvMedications>& Medications);
  void SetAllExpanded(bool On) override;
  // The interaction check of the entries' drugs.
  void CheckInteractions();
  void UpdateActions() override;

  // What the check shows: the page of interactions (600 high, 800 wide)
  // and the message when there are none; tests put their own here.
  std::function<void(const std::string& Html)> ShowInteractions;
  std::function<void(const std::string& Text)> ShowMessage;

  QPlainTextEdit* memInteractions;
  QAction* actInteractions;
  QToolButton* RzToolButton3;
};

}  // namespace qv
