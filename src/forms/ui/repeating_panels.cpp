#include "forms/ui/repeating_panels.h"

#include "config/framework_config.h"
#include "forms/ui/panel_factory.h"
#include "platform/sys_exceptions.h"
#include "report/ui/images_dm.h"

namespace qv {

int32_t ConfiguredLevelOfDetail() { return GetFrameworkConfig()->GetArchetypeConfig()->GetLevelOfDetail(); }

namespace {

QToolButton* RowButton(QWidget* parent, int imageIndex, int left) {
  auto* b = new QToolButton(parent);
  b->setAutoRaise(true);
  const TImageList& images = GetImagesDM().GLIFSmallN;
  if (imageIndex < images.Count()) b->setIcon(images.Icons[imageIndex]);
  b->setGeometry(left, 1, 22, 22);
  b->show();
  return b;
}

// Focus to the first control of a new row that takes it.
void FocusRow(QWidget* row) {
  for (QWidget* w : row->findChildren<QWidget*>())
    if (w->focusPolicy() & Qt::TabFocus) {
      w->setFocus();
      return;
    }
}

}  // namespace

template <class Base>
void TRowsPanel<Base>::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                              TArchetypeUIController* controller) {
  Base::Create(parentPanel, parentControl, controller);
  this->TopRow()->resize(this->TopRow()->width(), 0);
  add_ = RowButton(this->TopRow(), 1, 300);
  add_->setToolTip("Add Another Row");
  delete_ = RowButton(this->TopRow(), 0, add_->x() + add_->width() + 10);
  delete_->setToolTip("Delete Current Row");
  delete_->setEnabled(false);
  QObject::connect(add_, &QToolButton::clicked, this, [this] { AddRow(); });
  QObject::connect(delete_, &QToolButton::clicked, this, [this] { DeleteRow(); });
  this->resize(this->width(), 0);
}

template <class Base>
void TRowsPanel<Base>::ShowRow(TArchetypePanel* row, bool first) {
  if (first) row->NotifyParent();
  else row->SetShown(true);
}

template <class Base>
TArchetypePanel* TRowsPanel<Base>::AddInstance() {
  TArchetypeUIController* controller = this->GetController();
  controller->BeginUpdate();
  TArchetypePanel* row = nullptr;
  try {
    row = MakeRow();
    this->SetCurrentChild(row);
  } catch (...) {
    controller->EndUpdate();
    throw;
  }
  controller->EndUpdate();
  return row;
}

template <class Base>
void TRowsPanel<Base>::AddRow() {
  this->TopRow()->resize(this->TopRow()->width(), 0);
  TArchetypePanel* row = AddInstance();
  FocusRow(row);
  const int32_t limit = RowLimit();
  if (limit > 0 && RowCount() >= limit) add_->setEnabled(false);
  this->Relayout();
}

template <class Base>
void TRowsPanel<Base>::DeleteRow() {
  TArchetypePanel* row = this->GetCurrentChild();
  Assert(row != nullptr, "No current row to delete");
  this->SetModifiedFlag(true);
  TArchetypeUIController* controller = this->GetController();
  controller->BeginUpdate();
  this->DestroyChild(row);
  this->SetCurrentChild(nullptr);
  this->Relayout();
  controller->EndUpdate();
  const int32_t limit = RowLimit();
  if (limit <= 0 || RowCount() < limit) add_->setEnabled(true);
  if (RowCount() == 0) {
    this->TopRow()->resize(this->TopRow()->width(), 30);
    AfterLastRowDeleted();
    this->Relayout();
  }
}

template <class Base>
void TRowsPanel<Base>::SetCurrentChild(TArchetypePanel* child) {
  Base::SetCurrentChild(child);
  if (delete_) delete_->setEnabled(child != nullptr);
  this->GetTopPanel()->Command(pcText, "CLEAR_TOOLS", 0, "");
  if (child) {
    child->ShowDeleteRowTool([this](TArchetypePanel*) { DeleteRow(); });
    child->ShowAddRowTool([this](TArchetypePanel*) { AddRow(); });
  }
}

template <class Base>
void TRowsPanel<Base>::DestroyRows() {
  while (RowCount() > 0) this->DestroyChild(this->Children().Last());
}

template <class Base>
void TRowsPanel<Base>::LoadFromNode(TArchetypeNode* node) {
  Base::LoadFromNode(node);
  if (!node || node->GetChildCount() == 0) return;
  DestroyRows();
  for (int32_t i = 0; i < node->GetChildCount(); ++i) AddInstance()->LoadSubtree(node->GetChild(i));
  const int32_t limit = RowLimit();
  add_->setEnabled(limit <= 0 || RowCount() < limit);
  this->Relayout();
}

template <class Base>
void TRowsPanel<Base>::LoadSubtree(TArchetypeNode* node) {
  LoadFromNode(node);
  this->SetBusy(false);
  this->SetModifiedFlag(false);
}

template class TRowsPanel<TDataGroupPanel>;
template class TRowsPanel<TDataElementPanel>;

// ---- item list ----

void TGenericGroupRepeater::BindGroup(TDataGroup* group) {
  TRowsPanel::BindGroup(group);
  QFont f = GetCaption()->font();
  f.setBold(false);
  GetCaption()->setFont(f);
  GetCaption()->setText(QString::fromUtf8(TermDisplayText()));
  AddInstance();
}

TArchetypePanel* TGenericGroupRepeater::MakeRow() {
  TDataGroup* group = GetGroup();
  Assert(group && group->ItemCount() > 0, "A repeat with no children");
  const bool first = RowCount() == 0;
  TDataItem* item = group->GetItem(0)->Resolve();
  TArchetypePanel* row;
  if (auto* child = dynamic_cast<TDataGroup*>(item)) {
    row = AddChildPanel(ChooseGroupPanelClass(*child, false));
    row->BindGroup(child);
    return row;
  }
  auto* element = dynamic_cast<TDataElement*>(item);
  row = AddChildPanel(ChooseElementPanelClass(*element, "TGenericGroupRepeater"));
  row->BindElement(element);
  ShowRow(row, first);
  return row;
}

int32_t TGenericGroupRepeater::RowLimit() { return GetGroup() ? GetGroup()->GetCardinalityHigh() : 0; }

void TGenericGroupRepeater::AfterLastRowDeleted() {
  TDataGroup* group = GetGroup();
  if (group && group->ItemCount() > 0) GetCaption()->setText(QString::fromUtf8(group->GetItem(0)->GetEnglishTerm()));
}

// ---- repeating cluster ----

void TRepeatingClusterPanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                    TArchetypeUIController* controller) {
  TRowsPanel::Create(parentPanel, parentControl, controller);
  SetBubbleUp(true);
}

void TRepeatingClusterPanel::BindGroup(TDataGroup* group) {
  TRowsPanel::BindGroup(group);
  SetBubbleUp(true);
  AddInstance();
}

TArchetypePanel* TRepeatingClusterPanel::MakeRow() {
  TDataGroup* group = GetGroup();
  const bool first = RowCount() == 0;
  TArchetypePanel* row = AddChildPanel(ChooseGroupPanelClass(*group, true));
  row->BindGroup(group);
  ShowRow(row, first);
  row->Command(pcLevelOfDetail, "", ConfiguredLevelOfDetail(), "");
  return row;
}

int32_t TRepeatingClusterPanel::RowLimit() { return GetGroup() ? GetGroup()->GetOccurrencesHigh() : 0; }

// ---- repeating element ----

void TRepeatingElementPanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                    TArchetypeUIController* controller) {
  TRowsPanel::Create(parentPanel, parentControl, controller);
  SetBubbleUp(true);
}

void TRepeatingElementPanel::BindElement(TDataElement* element) {
  TRowsPanel::BindElement(element);
  GetLabel()->clear();
  AddInstance();
}

bool TRepeatingElementPanel::HasValue() {
  for (int32_t i = 0; i < RowCount(); ++i)
    if (Children().Items(i)->HasValue()) return true;
  return false;
}

TArchetypePanel* TRepeatingElementPanel::MakeRow() {
  TDataElement* element = GetElement();
  const bool first = RowCount() == 0;
  TArchetypePanel* row = AddChildPanel(ChooseElementPanelClass(*element, "TRepeatingElementPanel"));
  row->BindElement(element);
  ShowRow(row, first);
  row->Command(pcLevelOfDetail, "", ConfiguredLevelOfDetail(), "");
  return row;
}

int32_t TRepeatingElementPanel::RowLimit() { return GetItem() ? GetItem()->GetOccurrencesHigh() : 0; }

}  // namespace qv
