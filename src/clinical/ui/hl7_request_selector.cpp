/*
 * Shows one of the request lists in a selection box and reports the row the user picks. The rows
 * stay in the request data; the box keeps the displayed type, sets the row count and fetches text
 * by row.
 */
#include "clinical/ui/hl7_request_selector.h"

#include <QPointer>
#include <QTreeView>

namespace qv {

THL7RequestSelector::THL7RequestSelector(QWidget* Owner, Ref<IHL7Requestdata> Data)
    : TebSelectionBox(Owner), FData(Data ? std::move(Data) : GetRequestData()) {
  // The data may keep the callback longer than the box lives; the QPointer turns null when the box
  // is destroyed.
  QPointer<THL7RequestSelector> self(this);
  FData->SetOnChange([self] {
    if (self) self->Refresh();
  });
  SetDisplayedType(rtMRU);
}

THL7RequestSelector::~THL7RequestSelector() { FData->SetOnChange({}); }

void THL7RequestSelector::LoadLists() { FData->Load(); }

TAusPathList& THL7RequestSelector::Shown() { return FData->GetList(FDisplayedType); }

void THL7RequestSelector::Refresh() {
  SetItemCount(Shown().Count());
  VST()->viewport()->update();
}

void THL7RequestSelector::SetDisplayedType(TCurrentRequestType Value) {
  FDisplayedType = Value;
  TAusPathList& list = Shown();
  list.SetFilter(Filter());
  SetItemCount(list.Count());
  if (list.Count() > 0) SelectRow(0);
  VST()->viewport()->update();
}

void THL7RequestSelector::FilterChanged() {
  TAusPathList& list = Shown();
  list.SetFilter(Filter());
  SetItemCount(list.Count());
  TebSelectionBox::FilterChanged();
  VST()->viewport()->update();
}

void THL7RequestSelector::GetDisplayText(int Index, int Column, std::string& CellText) {
  TAusPathList& list = Shown();
  // Field reads from the selected row, so the selection comes first; column 0 reads field 2.
  list.SelectRow(Index);
  // One column: the description.
  CellText = list.Field(Column + 2);
}

void THL7RequestSelector::RequestMade(const Ref<IRequestItem>& Item) {
  // The listener hears of the choice before its use is counted and saved.
  if (OnRequestMade) OnRequestMade(this, FDisplayedType, Item);
  TAusPathMRUList& mru = FData->GetMRUList();
  RecordAusPathUse(mru, Item->GetCode(), Item->GetSourceRow());
  // Counted uses reach the settings with each choice, not only at exit.
  mru.Save();
}

void THL7RequestSelector::ItemSelected() {
  TAusPathList& list = Shown();
  // An index outside the list makes no request, but the base class still finishes the selection.
  if (ChosenIndex >= 0 && ChosenIndex < list.Count()) {
    Ref<IRequestItem> item;
    list.MakeRequestItem(ChosenIndex, item);
    RequestMade(item);
  }
  TebSelectionBox::ItemSelected();
}

}  // namespace qv
