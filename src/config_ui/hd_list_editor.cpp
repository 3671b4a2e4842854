/*
 * Edits lists of hierarchic designators in a frame that can stand alone, be bound to an
 * editing-model field, or sit in a modal dialog. The list object holds the data and the widget
 * rows are only a display of it, rebuilt by Refresh, so a row number is also the list index. User
 * actions alter the list and then go through Changed, which restores the order, tells the field's
 * dependants and the OnChange handler, and redraws. Model signals arrive through the field link
 * and load, validate or save the list. Text goes in and out as HL7 field text.
 */
#include "config_ui/hd_list_editor.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/config_codecs.h"
#include "config_ui/page_action.h"
#include "framework/framework.h"
#include "framework/ui/ui_services.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// The object name is the key by which Button finds the widget later. The parent owns the button;
// the layout only places it.
QPushButton* AddButton(QWidget* parent, QLayout* layout, const char* name, const char* caption,
                       const char* hint = nullptr) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (hint) b->setToolTip(hint);
  layout->addWidget(b);
  return b;
}

}  // namespace

// The HD list frame.

std::function<Ref<IHL7HD>()>& TFraHDList::ServerLookup() {
  // One function object shared by all frames, and empty until something is assigned to it.
  static std::function<Ref<IHL7HD>()> lookup;
  return lookup;
}

// Both lists exist from the start, because Refresh asserts a list and Lookup counts the specified
// one.
TFraHDList::TFraHDList(QWidget* parent)
    : QWidget(parent), list_(MakeRef<THDDecoder>()), specified_(MakeRef<THDDecoder>()) {
  setObjectName("FraHDList");
  link_.AllowedTypes = HL7DataTypes({dtHDList});
  link_.OnSignalFired = [this](TCustomSigClient&, const std::string& key, ISignalServer&) { Signal(key); };
  auto* layout = new QHBoxLayout(this);
  rows_ = new QListWidget(this);
  rows_->setObjectName("lbHDs");
  // With this policy the actions added to the list widget below form its context menu.
  rows_->setContextMenuPolicy(Qt::ActionsContextMenu);
  layout->addWidget(rows_, 1);
  auto* column = new QVBoxLayout;
  up_ = AddButton(this, column, "btnMoveUp", "Move &Up", "Move this entry up");
  down_ = AddButton(this, column, "btnMoveDown", "Move &Down", "Move this entry down");
  delete_ = AddButton(this, column, "btnDelete", "&Delete");
  edit_ = AddButton(this, column, "btnEdit", "&Edit");
  insert_ = AddButton(this, column, "btnInsert", "&Insert");
  lookup_ = AddButton(this, column, "btnLookup", "&Lookup", "Lookup codes");
  column->addStretch();
  layout->addLayout(column);
  menuUp_ = new QAction("Move Up", rows_);
  menuDown_ = new QAction("Move Down", rows_);
  rows_->addAction(menuUp_);
  rows_->addAction(menuDown_);

  // Without a popup service the answer is -1, which Lookup treats as Cancel.
  selectFrom = [](const std::vector<std::string>& texts) -> int {
    Ref<IebPopupService> popup = Supports<IebPopupService>(GetFramework()->GetPopup());
    return popup ? popup->SelectFromTStrings(&texts, "Lookup codes") : -1;
  };

  QObject::connect(up_, &QPushButton::clicked, this, PageActionSlot(this, &TFraHDList::MoveUp));
  QObject::connect(menuUp_, &QAction::triggered, this, PageActionSlot(this, &TFraHDList::MoveUp));
  QObject::connect(down_, &QPushButton::clicked, this, PageActionSlot(this, &TFraHDList::MoveDown));
  QObject::connect(menuDown_, &QAction::triggered, this, PageActionSlot(this, &TFraHDList::MoveDown));
  QObject::connect(delete_, &QPushButton::clicked, this, PageActionSlot(this, &TFraHDList::Delete));
  QObject::connect(edit_, &QPushButton::clicked, this, PageActionSlot(this, &TFraHDList::Edit));
  QObject::connect(insert_, &QPushButton::clicked, this, PageActionSlot(this, &TFraHDList::Insert));
  QObject::connect(lookup_, &QPushButton::clicked, this, PageActionSlot(this, &TFraHDList::Lookup));
  QObject::connect(rows_, &QListWidget::currentRowChanged, this, GuardedSlot(this, [this] { UpdateActions(); }));
  // These come last because both end in UpdateActions, which touches all the buttons and menu
  // actions made above.
  SetLookupType(hdNone);
  Refresh();
}

QPushButton* TFraHDList::Button(const char* name) const { return findChild<QPushButton*>(name); }

// Sorting comes before the redraw so that rows and list indexes agree. Turning sorting off leaves
// the entries in their present order.
void TFraHDList::SetSorted(bool sorted) {
  sorted_ = sorted;
  if (sorted_) SortList();
  Refresh();
}

// A list that does not offer ISortableList keeps its order.
void TFraHDList::SortList() {
  if (Ref<ISortableList> sortable = Supports<ISortableList>(list_)) SortSortableList(sortable, false);
}

void TFraHDList::SetLookupType(THL7HDLookupType type) {
  lookupType_ = type;
  UpdateActions();
}

// Returns -1 when no row is current, which callers test before using the index.
int TFraHDList::Selected() const {
  const int row = rows_->currentRow();
  return row >= 0 && row < rows_->count() ? row : -1;
}

// The button states depend on isEnabled, so they are worked out again whenever the frame is
// enabled or disabled.
void TFraHDList::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) UpdateActions();
}

// Moving is hidden while sorted and otherwise only disabled where it can't apply. With 3 unsorted
// rows, row 0 allows only down, row 1 both and row 2 only up; with no row selected neither is
// allowed.
void TFraHDList::UpdateActions() {
  const bool on = isEnabled();
  const int row = Selected();
  const int count = rows_->count();
  insert_->setEnabled(on && list_);
  edit_->setEnabled(on && row >= 0);
  delete_->setEnabled(on && row >= 0);
  const bool canUp = on && !sorted_ && row > 0 && count >= 2;
  const bool canDown = on && !sorted_ && row >= 0 && row < count - 1;
  for (QPushButton* b : {up_, down_}) b->setVisible(!sorted_);
  menuUp_->setVisible(!sorted_);
  menuDown_->setVisible(!sorted_);
  up_->setEnabled(canUp);
  menuUp_->setEnabled(canUp);
  down_->setEnabled(canDown);
  menuDown_->setEnabled(canDown);
  lookup_->setVisible(lookupType_ != hdNone);
  lookup_->setEnabled(on && lookupType_ != hdNone);
}

// clear() loses the selection, so the row number is noted first and restored if it still exists.
// It is the position that is kept, not the entry: after deleting row 2 of 3 rows, index 2 is gone
// and nothing is selected.
void TFraHDList::Refresh() {
  Assert(static_cast<bool>(list_), "no HD list to show");
  const int keep = Selected();
  rows_->clear();
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  for (int i = 0, n = list_->Count(); i < n; ++i)
    rows_->addItem(ToQString(registrar->GetHDDisplayText(list_->Item(i), true)));
  if (keep >= 0 && keep < rows_->count()) rows_->setCurrentRow(keep);
  UpdateActions();
}

// Sorting comes first so that dependants and OnChange meet the list in its final order. The rows
// are redrawn last, so a handler should read List() and not the rows. Nothing is written to the
// bound field here; that is left to SaveToModel.
void TFraHDList::Changed() {
  if (sorted_) SortList();
  link_.SignalDependants();
  if (OnChange) OnChange();
  Refresh();
}

void TFraHDList::Signal(const std::string& key) {
  if (key == "LOAD") {
    Ref<IInterface> value;
    link_.GetValue(value);
    // The field's value is copied into a new list, so edits here don't alter the model's own
    // object before a save. If the field holds no HD list, the frame shows an empty one.
    list_ = MakeRef<THDDecoder>();
    if (Ref<IHL7HDList> source = Supports<IHL7HDList>(value)) CopyHDList(source, list_);
    // Called before Refresh, so changes the handler makes to the list are shown.
    if (link_.Model() && HL7Load) HL7Load(this, link_.Model());
    Refresh();
  } else if (key == "VALIDATE") {
    if (link_.Model() && HL7Validate) HL7Validate(this, link_.Model()->ErrorHandler);
  } else if (key == "SAVE") {
    SaveToModel();
  }
}

void TFraHDList::SaveToModel() { link_.SetValue(list_); }

void TFraHDList::Insert() {
  if (!isEnabled() || !list_) return;
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  if (EditHD(hd, true, true)) {
    // Asking for the item at Count(), one past the last, appends an entry: with 2 entries the new
    // one is Item(2).
    CopyHD(hd, list_->Item(list_->Count()));
    Changed();
  }
  Refresh();
}

void TFraHDList::Edit() {
  const int row = Selected();
  if (!isEnabled() || row < 0) return;
  // The dialog works on a copy, so cancelling leaves the entry in the list untouched.
  Ref<IHL7HD> copy = MakeRef<TDefaultHD>();
  CopyHD(list_->Item(row), copy);
  if (!EditHD(copy, true, true)) return;
  CopyHD(copy, list_->Item(row));
  Changed();
}

void TFraHDList::Delete() {
  const int row = Selected();
  if (!isEnabled() || row < 0) return;
  list_->Delete(row);
  // The rows are brought in line with the shortened list before Changed calls any handler.
  Refresh();
  Changed();
}

void TFraHDList::Swap(int row, int other) {
  list_->Swap(row, other);
  Changed();
  // Changed restores the old row number, so the selection is moved to follow the entry. Callers
  // refuse this while sorted, since Changed would sort the entries back.
  rows_->setCurrentRow(other);
  UpdateActions();
}

void TFraHDList::MoveUp() {
  const int row = Selected();
  if (!isEnabled() || sorted_ || row <= 0) return;
  Swap(row, row - 1);
}

void TFraHDList::MoveDown() {
  const int row = Selected();
  if (!isEnabled() || sorted_ || row < 0 || row >= rows_->count() - 1) return;
  Swap(row, row + 1);
}

// A null designator means the look-up was cancelled. One already in the list is ignored, and
// OnChange is not called for it.
void TFraHDList::AddIfMissing(const Ref<IHL7HD>& hd) {
  if (!hd || HDListContains(hd, list_)) return;
  CopyHD(hd, list_->Item(list_->Count()));
  Refresh();
  Changed();
}

void TFraHDList::Lookup() {
  if (!isEnabled()) return;
  switch (lookupType_) {
    case hdNone:
      return;
    case hdServer:
      // While no look-up is installed the function object is empty and nothing happens.
      if (auto& lookup = ServerLookup()) AddIfMissing(lookup());
      return;
    case hdPractice:
      message(this, TMessageKind::Information, "Practice Lookup");
      return;
    case hdSpecifiedList: {
      std::vector<std::string> texts;
      Ref<IHL7Registrar> registrar = GetHL7Registrar();
      // The texts are in the order of the specified list, so the chosen index leads straight back
      // to its entry. The index is checked again below because selectFrom can be replaced.
      for (int i = 0, n = specified_->Count(); i < n; ++i)
        texts.push_back(registrar->GetHDDisplayText(specified_->Item(i), true));
      const int chosen = selectFrom ? selectFrom(texts) : -1;
      if (chosen < 0 || chosen >= specified_->Count()) return;
      Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
      CopyHD(specified_->Item(chosen), hd);
      AddIfMissing(hd);
      return;
    }
  }
}

void TFraHDList::LoadFromText(const std::string& text) {
  list_ = cfg::HDListFromText(text);
  // The field receives the new list before Changed signals its dependants, so they don't read the
  // previous value.
  SaveToModel();
  Changed();
}

std::string TFraHDList::GetText() {
  if (!list_ || list_->Count() == 0) return {};
  return cfg::HDListToText(list_);
}

// "Edit identifiers".

TfrmHDListEdit::TfrmHDListEdit(QWidget* parent) : QDialog(parent) {
  setObjectName("frmHDListEdit");
  setWindowTitle("Edit identifiers");
  auto* layout = new QVBoxLayout(this);
  frame_ = new TFraHDList(this);
  // Sorted mode hides the move buttons, and the order comes from the designators' comparison.
  frame_->SetSorted(true);
  frame_->SetLookupType(hdServer);
  layout->addWidget(frame_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = AddButton(this, buttons, "btnOK", "OK");
  ok->setDefault(true);
  auto* cancel = AddButton(this, buttons, "btnCancel", "Cancel");
  layout->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Loading sorts the entries, so after OK the text may come back in another order even when nothing
// was edited. An emptied list gives an empty text.
bool EditHDList(std::string& text) {
  TfrmHDListEdit form;
  form.Frame()->LoadFromText(text);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  text = form.Frame()->GetText();
  return true;
}

}  // namespace qv
