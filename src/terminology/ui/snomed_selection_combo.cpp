/*
 * Feeds a type-ahead combo from the shared terminology lookup: typing sets that lookup's filter,
 * and row texts and the chosen value are then read back from it by index.
 */
#include "terminology/ui/snomed_selection_combo.h"

#include "terminology/sm_lookup.h"

namespace qv {

TebSnomedSelectionCombo::TebSnomedSelectionCombo(QWidget* Owner)
    : TebCodedValueComboBase(Owner) {
  setObjectName("SnomedSelectionCombo");
  SetOnFilterChanged([this](QObject*) { FilterChanged(); });
  SetOnNeedDisplayText([](QObject*, int Index, int, std::string& Text) { Text = GetSMLookup()->Text(Index); });
  SetOnItemSelected([this](QObject*) { ItemSelected(); });
}

void TebSnomedSelectionCombo::FilterChanged() {
  // The subset is shared: this combo's settings first, then its rows.
  Ref<ISMLookup> lookup = GetSMLookup();
  lookup->SetProcedureCode(ProcedureCode);
  lookup->SetFilterText(Filter());
  const int count = lookup->Count();
  // A filter without matches sets the count to zero and leaves the list closed.
  SetItemCount(count);
  if (count > 0) DropDown();
}

void TebSnomedSelectionCombo::GetStatusText(int Index, std::string& Text) {
  // A negative index stands for no row and gives an empty text without asking the lookup.
  Text = Index < 0 ? std::string() : GetSMLookup()->AlternateText(Index);
}

void TebSnomedSelectionCombo::ItemSelected() {
  // ChosenIndex counts within the lookup's current rows, so the value is read before anything
  // filters again.
  FValue = GetSMLookup()->Value(Box()->ChosenIndex);
  SelectValue(GetSelectedText());
  if (OnValueChange) OnValueChange(this);
}

void TebSnomedSelectionCombo::SetValue(const Ref<IHL7CE>& Source) {
  Ref<ISMLookup> lookup = GetSMLookup();
  lookup->SetProcedureCode(ProcedureCode);
  lookup->AddConcept(Source);
  ShowValue(Source);
}

}  // namespace qv
