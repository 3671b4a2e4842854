#include "terminology/ui/snomed_lite_combo.h"

namespace qv {

TebSnomedLiteSelectionCombo::TebSnomedLiteSelectionCombo(QWidget* owner) : QComboBox(owner) {
  setObjectName("SnomedLiteSelectionCombo");
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

}  // namespace qv
