/*
 * Runs the panels whose rows can be added and deleted. TRowsPanel holds the common course: binding
 * makes a first row, loading replaces it with one row per child node, and the subclasses supply
 * the row and the limit through MakeRow and RowLimit. TEventsArchetypePanel follows the same
 * course with a combo box that selects what kind of row to add. The current child is the shared
 * state: a new row becomes current, and deleting acts on it. Tree changes are bracketed by the
 * controller's BeginUpdate and EndUpdate, which must stay paired.
 */
#include "forms/ui/repeating_panels.h"

#include "config/framework_config.h"
#include "forms/archetype_data.h"
#include "forms/string_instance_counter.h"
#include "forms/ui/panel_factory.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "report/ui/images_dm.h"

namespace qv {

QToolButton* RowButton(QWidget* parent, int imageIndex, int left) {
  auto* b = new QToolButton(parent);
  b->setAutoRaise(true);
  const TImageList& images = GetImagesDM().GLIFSmallN;
  // An index beyond the image list leaves the button without an icon but still usable.
  if (imageIndex < images.Count()) b->setIcon(images.Icons[imageIndex]);
  b->setGeometry(left, 1, 22, 22);
  b->show();
  return b;
}

namespace {

// Focus to the first control of a new row that takes it and shows: the
// row's controls are shown first.
void FocusRow(TArchetypePanel* row) {
  row->GetTopPanel()->SyncControls();
  // isVisibleTo(row) asks about visibility within the row, so hidden panels further up do not
  // matter. If no control qualifies, the focus stays where it was.
  for (QWidget* w : row->findChildren<QWidget*>())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(row) && !w->focusProxy()) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
}

}  // namespace

template <class Base>
void TRowsPanel<Base>::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                              TArchetypeUIController* controller) {
  Base::Create(parentPanel, parentControl, controller);
  // With height 0 the header and its two buttons are out of sight; DeleteRow opens it to 30 when
  // no row is left to carry an add tool.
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

// The first row does not get SetShown but notifies its parent; later rows are shown at once.
// Callers must work out first before they add the row, as RowCount includes it afterwards.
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
    // Making the row current also moves the add and delete tools to it, so after a load the last
    // row has them.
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
  // Closes the header again in case DeleteRow had opened it.
  this->TopRow()->resize(this->TopRow()->width(), 0);
  TArchetypePanel* row = AddInstance();
  FocusRow(row);
  const int32_t limit = RowLimit();
  // A limit of 0 or less means no limit. With a limit of 3 the button goes off as the third row is
  // added.
  if (limit > 0 && RowCount() >= limit) add_->setEnabled(false);
  this->Relayout();
}

template <class Base>
void TRowsPanel<Base>::DeleteRow() {
  TArchetypePanel* row = this->GetCurrentChild();
  // delete_ is enabled just while there is a current child, which keeps the button from reaching
  // this assertion.
  Assert(row != nullptr, "No current row to delete");
  this->SetModifiedFlag(true);
  TArchetypeUIController* controller = this->GetController();
  controller->BeginUpdate();
  this->DestroyChild(row);
  // The current child was the row just destroyed; clearing it drops the stale pointer and disables
  // delete_ until another row becomes current.
  this->SetCurrentChild(nullptr);
  this->Relayout();
  controller->EndUpdate();
  const int32_t limit = RowLimit();
  if (limit <= 0 || RowCount() < limit) add_->setEnabled(true);
  if (RowCount() == 0) {
    this->TopRow()->resize(this->TopRow()->width(), 30);
    AfterLastRowDeleted();
    // Needed a second time because the header has grown from 0 to 30 since the first layout.
    this->Relayout();
  }
}

template <class Base>
void TRowsPanel<Base>::SetCurrentChild(TArchetypePanel* child) {
  Base::SetCurrentChild(child);
  // The test covers a call that comes before Create has made the button.
  if (delete_) delete_->setEnabled(child != nullptr);
  // Sent from the top panel, so it is not limited to this repeat. It must come before the new
  // tools are shown, or it would clear them too.
  this->GetTopPanel()->Command(pcText, "CLEAR_TOOLS", 0, "");
  if (child) {
    child->ShowDeleteRowTool([this](TArchetypePanel*) { DeleteRow(); });
    child->ShowAddRowTool([this](TArchetypePanel*) { AddRow(); });
  }
}

// The loop ends because DestroyChild takes the row out of Children(), which lowers RowCount.
template <class Base>
void TRowsPanel<Base>::DestroyRows() {
  while (RowCount() > 0) this->DestroyChild(this->Children().Last());
}

template <class Base>
void TRowsPanel<Base>::LoadFromNode(TArchetypeNode* node) {
  Base::LoadFromNode(node);
  // With nothing to load, the row made at binding stays, so the user still has an empty row to
  // fill.
  if (!node || node->GetChildCount() == 0) return;
  DestroyRows();
  // Loading does not stop at the limit: five child nodes under a limit of 3 give five rows, and
  // add_ is then disabled.
  for (int32_t i = 0; i < node->GetChildCount(); ++i) AddInstance()->LoadSubtree(node->GetChild(i));
  const int32_t limit = RowLimit();
  add_->setEnabled(limit <= 0 || RowCount() < limit);
  this->Relayout();
}

// LoadFromNode has already loaded the rows with their subtrees, so no further walk is needed here.
// Clearing the modified flag keeps loaded values from counting as edits.
template <class Base>
void TRowsPanel<Base>::LoadSubtree(TArchetypeNode* node) {
  LoadFromNode(node);
  this->SetBusy(false);
  this->SetModifiedFlag(false);
}

// The member definitions are in a .cpp file, so other units can link just the bases instantiated
// here; a further base needs its own line.
template class TRowsPanel<TDataGroupPanel>;
template class TRowsPanel<TDataElementPanel>;

// ---- item list ----

void TGenericGroupRepeater::BindGroup(TDataGroup* group) {
  TRowsPanel::BindGroup(group);
  QFont f = GetCaption()->font();
  f.setBold(false);
  GetCaption()->setFont(f);
  GetCaption()->setText(QString::fromUtf8(TermDisplayText()));
  // Must follow the base call, because MakeRow reads the group through GetGroup. A group without
  // items fails the assertion there.
  AddInstance();
}

TArchetypePanel* TGenericGroupRepeater::MakeRow() {
  TDataGroup* group = GetGroup();
  Assert(group && group->ItemCount() > 0, "A repeat with no children");
  const bool first = RowCount() == 0;
  // Each row is bound to the group's first item; this panel makes no rows for further items.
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

// An item list is limited by the group's cardinality, that is, how many children it may hold. The
// repeating cluster and element use occurrences instead, since there the bound item itself
// repeats. Without a group the result is 0, so no limit.
int32_t TGenericGroupRepeater::RowLimit() { return GetGroup() ? GetGroup()->GetCardinalityHigh() : 0; }

// With no row left to name the item, the header shows the item's term beside the add button.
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
  // The row is bound to the same group as this panel. The class chosen must therefore not be this
  // one again, or each BindGroup would add a row that binds the group once more, without end.
  TArchetypePanel* row = AddChildPanel(ChooseGroupPanelClass(*group, true));
  row->BindGroup(group);
  ShowRow(row, first);
  // A row added later misses the level of detail the editor box sent through the tree after
  // building, so it gets the command itself.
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

// One filled row is enough; with no rows the answer is false.
bool TRepeatingElementPanel::HasValue() {
  for (int32_t i = 0; i < RowCount(); ++i)
    if (Children().Items(i)->HasValue()) return true;
  return false;
}

TArchetypePanel* TRepeatingElementPanel::MakeRow() {
  TDataElement* element = GetElement();
  const bool first = RowCount() == 0;
  // As with the cluster, the row shares this panel's element, so the class chosen must not be a
  // repeating one.
  TArchetypePanel* row = AddChildPanel(ChooseElementPanelClass(*element, "TRepeatingElementPanel"));
  row->BindElement(element);
  ShowRow(row, first);
  row->Command(pcLevelOfDetail, "", ConfiguredLevelOfDetail(), "");
  return row;
}

int32_t TRepeatingElementPanel::RowLimit() { return GetItem() ? GetItem()->GetOccurrencesHigh() : 0; }

// ---- events ----

void TEventsArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                  TArchetypeUIController* controller) {
  TDataGroupPanel::Create(parentPanel, parentControl, controller);
  TopRow()->resize(TopRow()->width(), 30);
  choices_ = new QComboBox(TopRow());
  choices_->setGeometry(300, 5, 200, 21);
  choices_->setObjectName(QString::fromUtf8(NextControlName("cbx")));
  choices_->show();
  QFont f = GetCaption()->font();
  f.setBold(false);
  GetCaption()->setFont(f);
  GetCaption()->setText("Choose data to add");
  GetCaption()->adjustSize();
  // The combo box spans 300 to 500, so this button starts at 510 and the delete button at 510 + 22
  // + 10 = 542.
  add_ = RowButton(TopRow(), 1, choices_->x() + choices_->width() + 10);
  add_->setToolTip("Add Another Row");
  delete_ = RowButton(TopRow(), 0, add_->x() + add_->width() + 10);
  delete_->setToolTip("Delete Current Row");
  delete_->setEnabled(false);
  connect(add_, &QToolButton::clicked, this, [this] { AddChosen(); });
  connect(delete_, &QToolButton::clicked, this, [this] { DeleteCurrent(); });
  resize(width(), 30);
}

// The combo box stores bare pointers and owns nothing, so the items must outlive this panel. They
// go in as TDataItem* and must come out as the same type, because the cast through an integer
// adjusts nothing.
TDataItem* TEventsArchetypePanel::Choice(int32_t index) const {
  if (index < 0 || index >= choices_->count()) return nullptr;
  return reinterpret_cast<TDataItem*>(choices_->itemData(index).value<quintptr>());
}

// Compares pointers, which works because rows are bound to the resolved items that the combo box
// holds.
int32_t TEventsArchetypePanel::ChoiceIndexOf(TArchetypePanel* row) const {
  for (int32_t i = 0; i < choices_->count(); ++i)
    if (Choice(i) == row->GetItem()) return i;
  return -1;
}

int32_t TEventsArchetypePanel::RowLimit() const { return GetGroup() ? GetGroup()->GetCardinalityHigh() : 0; }

void TEventsArchetypePanel::BindGroup(TDataGroup* group) {
  TDataGroupPanel::BindGroup(group);
  if (GetTerm() && !GetTerm()->GetText().empty()) {
    GetCaption()->setText(QString::fromUtf8(TermDisplayText()));
    GetCaption()->adjustSize();
  }
  choices_->clear();
  // Entry i of the combo box is item i of the group. LoadFromNode matches child nodes by this
  // index and WriteResult builds paths from it, so entries must not be sorted or left out.
  for (int i = 0; i < group->ItemCount(); ++i) {
    TDataItem* item = group->GetItem(i)->Resolve();
    choices_->addItem(QString::fromUtf8(item->GetEnglishTerm()), QVariant::fromValue(reinterpret_cast<quintptr>(item)));
  }
  if (choices_->count() > 0) choices_->setCurrentIndex(0);
  // With a single kind there is nothing to choose: its row is made at once and the header is
  // closed.
  if (choices_->count() == 1) {
    AddEvent(0);
    TopRow()->resize(TopRow()->width(), 0);
    Relayout();
  }
}

TArchetypePanel* TEventsArchetypePanel::AddEvent(int32_t index) {
  // An index out of range gives null, both casts then give null, and the assertion below stops the
  // call before any update begins.
  TDataItem* choice = Choice(index);
  auto* group = dynamic_cast<TDataGroup*>(choice);
  // An archetype may list a plain element among the events: it gets the
  // element's own panel, as a repeat's element does.
  auto* element = group ? nullptr : dynamic_cast<TDataElement*>(choice);
  Assert(group != nullptr || element != nullptr, "Datagroup is undefined");
  TArchetypeUIController* controller = GetController();
  controller->BeginUpdate();
  TArchetypePanel* row = nullptr;
  try {
    const bool first = RowCount() == 0;
    if (group) {
      row = AddChildPanel(ChooseGroupPanelClass(*group, false));
      row->BindGroup(group);
    } else {
      row = AddChildPanel(ChooseElementPanelClass(*element, ClassName()));
      row->BindElement(element);
    }
    SetCurrentChild(row);
    if (first) row->NotifyParent();
    else row->SetShown(true);
    row->Command(pcLevelOfDetail, "", ConfiguredLevelOfDetail(), "");
  } catch (...) {
    controller->EndUpdate();
    throw;
  }
  controller->EndUpdate();
  return row;
}

void TEventsArchetypePanel::AddChosen() {
  const int32_t index = choices_->currentIndex();
  if (index < 0) return;
  TArchetypePanel* row = AddEvent(index);
  FocusRow(row);
  // Set here and not in AddEvent, because binding and loading also add rows through AddEvent and
  // are no edits.
  GetController()->SetModified(true);
  const int32_t limit = RowLimit();
  if (limit > 0 && RowCount() >= limit) add_->setEnabled(false);
  Relayout();
}

void TEventsArchetypePanel::DeleteCurrent() {
  TArchetypePanel* row = GetCurrentChild();
  Assert(row != nullptr, "No current row to delete");
  SetModifiedFlag(true);
  TArchetypeUIController* controller = GetController();
  controller->BeginUpdate();
  DestroyChild(row);
  SetCurrentChild(nullptr);
  controller->SetModified(true);
  Relayout();
  controller->EndUpdate();
  const int32_t limit = RowLimit();
  if (limit <= 0 || RowCount() < limit) add_->setEnabled(true);
  // With one choice the header is closed, so an empty row takes the place of the deleted one. With
  // several, the header is still there to add from.
  if (choices_->count() == 1 && RowCount() == 0) {
    AddEvent(0);
    Relayout();
  }
}

void TEventsArchetypePanel::SetCurrentChild(TArchetypePanel* child) {
  TDataGroupPanel::SetCurrentChild(child);
  if (delete_) delete_->setEnabled(child != nullptr);
  GetTopPanel()->Command(pcText, "CLEAR_TOOLS", 0, "");
  if (child) {
    child->ShowDeleteRowTool([this](TArchetypePanel*) { DeleteCurrent(); });
    // The row's add tool adds what the combo box has selected, which need not be the kind of this
    // row.
    child->ShowAddRowTool([this](TArchetypePanel*) { AddChosen(); });
  }
}

void TEventsArchetypePanel::LoadFromNode(TArchetypeNode* node) {
  TDataGroupPanel::LoadFromNode(node);
  if (!node) return;
  // Remembers the empty row that BindGroup made for a single choice. It is removed at the end if
  // at least one row was loaded, and otherwise stays as the row to fill.
  TArchetypePanel* madeAtBinding = choices_->count() == 1 && RowCount() == 1 ? Children().Items(0) : nullptr;
  int32_t loaded = 0;
  // Nodes and choices are matched by position; child nodes beyond the last choice are not read.
  const int32_t n = std::min<int32_t>(node->GetChildCount(), choices_->count());
  for (int32_t i = 0; i < n; ++i) {
    TArchetypeNode* child = node->GetChild(i);
    // A position the message left empty holds nothing to load.
    if (child->IsPlaceholder() && child->GetChildCount() == 0) continue;
    // For an event that occurs once, the child node is the event itself. For a repeatable one it
    // groups the instances: with an upper limit of 3 and two children below the node, two rows of
    // choice i are made.
    if (Choice(i)->GetOccurrencesHigh() < 2) {
      AddEvent(i)->LoadSubtree(child);
      ++loaded;
    } else {
      for (int32_t k = 0; k < child->GetChildCount(); ++k) {
        AddEvent(i)->LoadSubtree(child->GetChild(k));
        ++loaded;
      }
    }
  }
  if (madeAtBinding && loaded > 0) DestroyChild(madeAtBinding);
  const int32_t limit = RowLimit();
  add_->setEnabled(limit <= 0 || RowCount() < limit);
  Relayout();
}

void TEventsArchetypePanel::LoadSubtree(TArchetypeNode* node) {
  LoadFromNode(node);
  SetBusy(false);
  SetModifiedFlag(false);
}

void TEventsArchetypePanel::WriteResult(IHL7ResultBuilder& builder, const std::string& path) {
  // English SNOMED-CT output uses the term as it is; for other languages or ontologies it is
  // rebuilt before the panel's own value is written.
  if (TDataGroup* group = GetGroup(); group && !(builder.GetLanguage() == "en" && builder.GetOntology() == "SNOMED-CT")) {
    term_ = MakeRef<TDefaultCE>();
    group->TermAsCE(term_, builder.GetOntology(), builder.GetLanguage());
  }
  if (!IsShown()) return;
  WriteOwnValue(builder, path);
  builder.GetLines().push_back(path + ": " + ClassName());
  TStringInstanceCounter instances;
  for (int32_t i = 0; i < RowCount(); ++i) {
    TArchetypePanel* row = Children().Items(i);
    // Empty rows are passed over before they are counted, so the instance numbers written have no
    // gaps.
    if (!row->HasValue()) continue;
    const int32_t a = ChoiceIndexOf(row);
    Assert(a >= 0, "Did not find event in list");
    if (Choice(a)->GetOccurrencesHigh() < 2) {
      row->WriteResult(builder, ChildPath(path, a));
    } else {
      // Mirrors the two node shapes LoadFromNode reads. Rows sharing a local code are counted, and
      // n - 1 makes the count zero-based: two filled rows of repeatable choice 2 go under child 2,
      // as instances 0 and 1.
      const int32_t n = instances.CountText(Choice(a)->GetLocalCode());
      row->WriteResult(builder, ChildPath(ChildPath(path, a), n - 1));
    }
  }
}

}  // namespace qv
