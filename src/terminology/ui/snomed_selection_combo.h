// The type-ahead combo over the embedded terminology subset
// (terminology/sm_lookup.h): the clinical findings, or with ProcedureCode
// the procedures, whose preferred or second text holds what the user types.
// Every combo shares the one process-wide subset; a combo keeps no rows.
//
//   auto* combo = new TebSnomedSelectionCombo(form);
//   combo->OnValueChange = [&](QObject*) { Use(combo->Value()); };
#pragma once

#include <functional>

#include "hl7/hl7_datatypes.h"
#include "terminology/ui/selection_box.h"

namespace qv {

class TebSnomedSelectionCombo : public TebCodedValueComboBase {
  Q_OBJECT

 public:
  explicit TebSnomedSelectionCombo(QWidget* Owner = nullptr);

  // Procedures when true, clinical findings when false (the default).
  bool ProcedureCode = false;
  // The chosen concept; a new empty coded element when none.
  const Ref<IHL7CE>& Value() const { return FValue; }
  // Shows a coded value without searching; a SNOMED-CT concept the subset
  // lacks is added to it for the rest of the run. OnValueChange does not
  // fire.
  void SetValue(const Ref<IHL7CE>& Source);
  // The second text of the row.
  void GetStatusText(int Index, std::string& Text) override;

  // Fired after the user has chosen a row.
  std::function<void(QObject* Sender)> OnValueChange;

 private:
  void FilterChanged();
  void ItemSelected();
};

}  // namespace qv
