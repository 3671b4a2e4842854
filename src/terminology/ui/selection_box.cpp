/*
 * Turns typed text into a filter and shows the rows found for it, of which the box knows just the
 * count. A text change in an edit runs Change, which hands the text to the box's SetFilter; the
 * box shows it in the linked edits, fires OnFilterChanged so that the owner can set a new count,
 * and selects row 0. SettingText is the shared flag that breaks the circle: while it is true, a
 * text change does not reach the filter. The combo runs the same path with a box of its own, which
 * moves into a separate window at the first DropDown.
 */
#include "terminology/ui/selection_box.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/framework.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "platform/ui/qt_text.h"

namespace qv {

// The rows of a box: a count, and texts asked for when painted.
class TSelectionBoxModel : public QAbstractListModel {
 public:
  explicit TSelectionBoxModel(TebSelectionBox* Box) : QAbstractListModel(Box), FBox(Box) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FCount; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    std::string text;
    FBox->GetDisplayText(index.row(), index.column(), text);
    return ToQString(text);
  }
  // The reset makes the view drop its selection, so a caller that wants a row selected must select
  // it again afterwards. A negative count is stored as 0.
  void SetCount(int Count) {
    beginResetModel();
    FCount = std::max(0, Count);
    endResetModel();
  }

 private:
  TebSelectionBox* FBox;
  int FCount = 0;
};

namespace {

class TRowHeight : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
  }
};

// Accepts exactly one character: an ASCII letter, a digit, a space or a hyphen. Arrow keys carry
// no text and fail the size test.
bool TypedIntoFilter(const QString& text) {
  if (text.size() != 1) return false;
  const QChar c = text.at(0);
  return c == ' ' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// The box.

TebSelectionBox::TebSelectionBox(QWidget* Owner) : QFrame(Owner) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  resize(width(), 120);
  FTree = new QTreeView(this);
  FTree->setObjectName("VST");
  FTree->setFrameShape(QFrame::NoFrame);
  FTree->setHeaderHidden(true);
  FTree->setRootIsDecorated(false);
  FTree->setUniformRowHeights(true);
  FTree->setItemDelegate(new TRowHeight(FTree));
  FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->setSelectionMode(QAbstractItemView::SingleSelection);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->viewport()->setCursor(Qt::PointingHandCursor);
  // The selection shows as strongly while the typing happens elsewhere.
  QPalette palette = FTree->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  FTree->setPalette(palette);
  FModel = new TSelectionBoxModel(this);
  FTree->setModel(FModel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(FTree);
  FTree->installEventFilter(this);
  connect(FTree, &QAbstractItemView::doubleClicked, this, [this] { ChooseSelected(); });
}

TebSelectionBox::~TebSelectionBox() {
  // The edits stay; they only forget this box.
  FTree->removeEventFilter(this);
}

// An unchanged text starts no second search. SelectRow comes last because the OnFilterChanged
// handler may have replaced the rows; if it searches later, row 0 of the old rows is selected
// until then.
void TebSelectionBox::SetFilter(const std::string& Text) {
  if (Text == FFilter) return;
  FFilter = Text;
  FilterChanged();
  SelectRow(0);
}

void TebSelectionBox::FilterChanged() {
  // A copy: an edit may unlink itself while it shows the filter.
  for (TebSelectionEdit* edit : LinkedEdits()) edit->SelectValue(FFilter);
  if (OnFilterChanged) OnFilterChanged(this);
}

void TebSelectionBox::GetDisplayText(int Index, int Column, std::string& CellText) {
  if (OnNeedDisplayText) OnNeedDisplayText(this, Index, Column, CellText);
}

// The handler runs while the filter still stands. Emptying it afterwards fires OnFilterChanged
// once more, unless it was empty already.
void TebSelectionBox::ItemSelected() {
  if (OnItemSelected) OnItemSelected(this);
  if (ClearFilterOnSelect) SetFilter(std::string());
}

std::string TebSelectionBox::GetSelectedText() {
  const int row = GetSelectedIndex();
  if (row < 0) return {};
  std::string text;
  GetDisplayText(row, 0, text);
  return text;
}

int TebSelectionBox::GetSelectedIndex() const {
  const QModelIndexList rows = FTree->selectionModel()->selectedRows();
  int first = -1;
  for (const QModelIndex& i : rows)
    if (first < 0 || i.row() < first) first = i.row();
  return first;
}

void TebSelectionBox::SelectRow(int Index) {
  const int selected = GetSelectedIndex();
  if (Index >= 0 && selected == Index) return;
  FTree->selectionModel()->clearSelection();
  if (Index < 0 || Index >= ItemCount()) return;
  const QModelIndex row = FModel->index(Index, 0);
  FTree->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  FTree->scrollTo(row, QAbstractItemView::EnsureVisible);
}

void TebSelectionBox::MoveSelection(int Steps) {
  const int selected = GetSelectedIndex();
  if (selected < 0) return;
  // A selected row means at least one item, so the upper bound is not below 0. With 5 rows and row
  // 3 selected, Steps 11 gives 14, clamped to 4.
  const int target = std::clamp(selected + Steps, 0, ItemCount() - 1);
  if (target != selected) SelectRow(target);
}

int TebSelectionBox::ItemCount() const { return FModel->rowCount(); }

void TebSelectionBox::SetItemCount(int Count) {
  FModel->SetCount(Count);
  // The model reset has just dropped the selection. A negative Count gets here too, but the model
  // then has 0 rows and none is selected.
  if (Count != 0) SelectRow(0);
}

void TebSelectionBox::ChooseSelected() {
  const int row = GetSelectedIndex();
  if (row < 0) return;
  ChosenIndex = row;
  ItemSelected();
}

void TebSelectionBox::LinkEdit(TebSelectionEdit* Edit, bool Unlink) {
  if (!Edit) return;
  auto at = std::find(FLinkedEdits.begin(), FLinkedEdits.end(), Edit);
  if (Unlink) {
    if (at != FLinkedEdits.end()) FLinkedEdits.erase(at);
  } else if (at == FLinkedEdits.end()) {
    FLinkedEdits.emplace_back(Edit);
  }
}

std::vector<TebSelectionEdit*> TebSelectionBox::LinkedEdits() const {
  std::vector<TebSelectionEdit*> edits;
  for (const QPointer<TebSelectionEdit>& e : FLinkedEdits)
    if (e) edits.push_back(e.data());
  return edits;
}

bool TebSelectionBox::eventFilter(QObject* Watched, QEvent* Event) {
  // Returning true keeps the key from the tree; for false the tree handles it as usual, which is
  // how the arrow keys move the selection.
  if (Watched == FTree && Event->type() == QEvent::KeyPress) return TreeKey(static_cast<QKeyEvent*>(Event));
  return QFrame::eventFilter(Watched, Event);
}

// Keys typed in the list itself build the filter; the others move the list.
bool TebSelectionBox::TreeKey(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Delete:
      FFilter.clear();
      FilterChanged();
      return true;
    case Qt::Key_Backspace:
      // One character, never a part of one.
      while (!FFilter.empty() && (static_cast<unsigned char>(FFilter.back()) & 0xC0) == 0x80) FFilter.pop_back();
      // For "é", stored in UTF-8 as C3 A9, the loop above removes the continuation byte A9 and
      // this line the lead byte C3.
      if (!FFilter.empty()) FFilter.pop_back();
      FilterChanged();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Enter without a selection leaves -1 here, whereas ChooseSelected leaves the earlier choice
      // in place.
      ChosenIndex = -1;
      const int row = GetSelectedIndex();
      if (row >= 0) {
        ChosenIndex = row;
        ItemSelected();
      }
      return true;
    }
    default:
      break;
  }
  if (!(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
      TypedIntoFilter(Event->text())) {
    FFilter += Event->text().toStdString();
    FilterChanged();
    return true;
  }
  return false;
}

// The edit.

TebSelectionEdit::TebSelectionEdit(QWidget* Owner) : QLineEdit(Owner) {
  setFrame(true);
  resize(width(), 21);
  // textChanged fires for setText as well as for typing, which is why SettingText is needed. The
  // lambda calls the virtual Change, so a derived combo's override runs.
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

TebSelectionEdit::~TebSelectionEdit() {
  if (FSelectionBox) FSelectionBox->LinkEdit(this, true);
}

void TebSelectionEdit::SetSelectionBox(TebSelectionBox* Box) {
  if (FSelectionBox) FSelectionBox->LinkEdit(this, true);
  FSelectionBox = Box;  // forgotten by itself when the box is destroyed
  if (!Box) return;
  Box->LinkEdit(this, false);
  SelectValue(Box->Filter());
}

void TebSelectionEdit::GetStatusText(int, std::string& Text) { Text.clear(); }

void TebSelectionEdit::SelectValue(const std::string& Text) {
  // setText emits textChanged before it returns, so the flag has to be up first. The guard lowers
  // it at the end even if it was up before.
  TSettingText quiet(*this);
  setText(ToQString(Text));
}

std::string TebSelectionEdit::Text() const { return FromQString(text()); }

void TebSelectionEdit::ShowStatus(const std::string& Text) {
  if (Ref<IStatusManager> status = GetFramework()->GetStatusManager()) status->ShowText(Text, kSelectionStatusCode);
}

// The filter is handed on before OnChange fires. OnChange fires also while SettingText is true or
// no box is linked.
void TebSelectionEdit::Change() {
  if (!SettingText && FSelectionBox) {
    ShowStatus(std::string());
    FSelectionBox->SetFilter(Text());
  }
  if (OnChange) OnChange(this);
}

void TebSelectionEdit::ShowSelectedStatus() {
  if (!FSelectionBox) return;
  const int row = FSelectionBox->GetSelectedIndex();
  std::string text;
  if (row >= 0) GetStatusText(row, text);
  ShowStatus(text);
}

void TebSelectionEdit::keyPressEvent(QKeyEvent* Event) {
  // Enter never reaches the edit: it chooses the selected row.
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    Event->accept();
    if (FSelectionBox) {
      const int row = FSelectionBox->GetSelectedIndex();
      if (row >= 0) {
        FSelectionBox->ChosenIndex = row;
        FSelectionBox->ItemSelected();
      }
      // ItemSelected may have emptied the filter and changed the rows, so the selected row is
      // looked up again for the status instead of reusing row.
      ShowSelectedStatus();
    }
    return;
  }
  if (!FSelectionBox) {
    QLineEdit::keyPressEvent(Event);
    return;
  }
  int steps = 0;
  switch (Event->key()) {
    case Qt::Key_Down: steps = 1; break;
    case Qt::Key_Up: steps = -1; break;
    case Qt::Key_PageDown: steps = 11; break;
    case Qt::Key_PageUp: steps = -11; break;
    default: break;
  }
  if (steps != 0) {
    Event->accept();
    FSelectionBox->MoveSelection(steps);
  } else {
    QLineEdit::keyPressEvent(Event);
  }
  // Runs after the key is handled, because typing goes through Change, which blanks the status
  // line, and may bring a new selected row.
  ShowSelectedStatus();
}

// The combo.

TebSelectionComboBase::TebSelectionComboBase(QWidget* Owner) : TebSelectionEdit(Owner) {
  // Owned, not linked: the box's list of edits stays empty. It waits hidden
  // until the first drop-down places it on its window.
  auto* box = new TebSelectionBox(this);
  box->hide();
  box->ClearFilterOnSelect = false;
  FSelectionBox = box;
}

TebSelectionComboBase::~TebSelectionComboBase() {
  // The box dies with its window or with this combo; nothing to unlink.
  FSelectionBox = nullptr;
}

// Unlike the base version this raises no guard: setText runs Change, which may open the drop-down,
// so CloseUp has to come last. When the caller already holds SettingText, as ShowValue does, the
// filter is left alone.
void TebSelectionComboBase::SelectValue(const std::string& Text) {
  setText(ToQString(Text));
  ValueChosen = true;
  CloseUp();
}

void TebSelectionComboBase::ClearValue() { setText(QString()); }

void TebSelectionComboBase::SetItemCount(int Count) {
  FSelectionBox->SetItemCount(Count);
  if (Count == 0) CloseUp();
}

int TebSelectionComboBase::TextWidth(const std::string& Text) const {
  const QFont font = FDropDownForm ? FDropDownForm->font() : this->font();
  return QFontMetrics(font).horizontalAdvance(ToQString(Text));
}

void TebSelectionComboBase::SetWidestText(const std::string& Text) {
  if (Text == FWidestText) return;
  FWidestText = Text;
  if (FDropDownForm) FDropDownForm->resize(std::max(width(), TextWidth(Text)), FDropDownForm->height());
}

namespace {

// Hands an activation of the drop-down back to its owner's window.
class TDropDownActivation : public QObject {
 public:
  TDropDownActivation(QWidget* Window, QWidget* Owner) : QObject(Window), FOwner(Owner) {}

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::WindowActivate && FOwner) {
      FOwner->window()->activateWindow();
      FOwner->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QObject::eventFilter(Watched, Event);
  }

 private:
  QPointer<QWidget> FOwner;
};

}  // namespace

// Owner owns the window and the window takes over Content, so destroying Owner destroys both.
QWidget* NewDropDownWindow(QWidget* Owner, QWidget* Content) {
  auto* window = new QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                        Qt::WindowDoesNotAcceptFocus);
  window->setObjectName("DropDownForm");
  window->setAttribute(Qt::WA_ShowWithoutActivating);
  window->installEventFilter(new TDropDownActivation(window, Owner));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  // setParent leaves the widget hidden, so the caller has to show Content itself.
  Content->setParent(window);
  layout->addWidget(Content);
  return window;
}

// False while DropDown is still null. The focus reason alone is not enough, since switching to
// another window gives the same one.
bool FocusWentToDropDown(const QWidget* DropDown, const QFocusEvent* Event) {
  return DropDown && Event->reason() == Qt::ActiveWindowFocusReason && QApplication::activeWindow() == DropDown;
}

void TebSelectionComboBase::DropDown() {
  if (FDroppedDown || SettingText) return;
  if (!FDropDownForm) {
    FDropDownForm = NewDropDownWindow(this, FSelectionBox);
    FSelectionBox->show();
  }
  FDropDownForm->resize(std::max(TextWidth(FWidestText), width()), 200);
  FDropDownForm->move(mapToGlobal(QPoint(0, height())));
  // With no rows the window stays hidden and FDroppedDown false, so the next call tries again.
  FDropDownForm->setVisible(FSelectionBox->ItemCount() > 0);
  FDroppedDown = FDropDownForm->isVisible();
  // The typing goes on in the combo, whatever window manager showed the list.
  if (!window()->isActiveWindow()) window()->activateWindow();
  setFocus();
}

void TebSelectionComboBase::CloseUp() {
  if (!FDroppedDown) return;
  // Read before hide, since a hidden window is no longer the active one.
  const bool active = FDropDownForm->isActiveWindow();
  FDropDownForm->hide();
  FDroppedDown = false;
  if (active) window()->activateWindow();
}

// DropDown comes before the filter is handed on, so it opens with the rows of the earlier filter;
// a handler that then calls SetItemCount(0) closes it again.
void TebSelectionComboBase::Change() {
  if (!text().isEmpty()) {
    DropDown();
  } else {
    CloseUp();
  }
  TebSelectionEdit::Change();
}

void TebSelectionComboBase::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    // Keeps Escape from reaching a parent dialog, which would close on it. The text and the filter
    // stay.
    Event->accept();
    CloseUp();
    return;
  }
  // Opens a closed list, then the base class still moves the selection: with row 0 of several
  // selected, one press shows the list with row 1 selected.
  if (Event->key() == Qt::Key_Down) DropDown();
  TebSelectionEdit::keyPressEvent(Event);
}

void TebSelectionComboBase::focusOutEvent(QFocusEvent* Event) {
  // A click into the drop-down is not leaving the combo.
  QWidget* next = QApplication::focusWidget();
  if (FDropDownForm && next && FDropDownForm->isAncestorOf(next)) {
    TebSelectionEdit::focusOutEvent(Event);
    return;
  }
  if (FocusWentToDropDown(FDropDownForm, Event)) {
    TebSelectionEdit::focusOutEvent(Event);
    return;
  }
  CloseUp();
  // A popup menu or another window takes the focus only for a while: the
  // typing is kept until the user moves on to another control.
  const bool leaving = Event->reason() != Qt::PopupFocusReason && Event->reason() != Qt::ActiveWindowFocusReason;
  // "asth" typed with no choice made so far is cleared on Tab unless KeepTypedText is set; once
  // ValueChosen is true, typed text stays. An empty text calls ClearValue too, so that an override
  // can reset its value.
  if (leaving && (text().isEmpty() || (!ValueChosen && !KeepTypedText))) ClearValue();
  TebSelectionEdit::focusOutEvent(Event);
}

// A coded value.

TebCodedValueComboBase::TebCodedValueComboBase(QWidget* Owner)
    : TebSelectionComboBase(Owner), FValue(MakeRef<TDefaultCE>()) {
  // The user's own edit of the text (typing, pasting, cutting) after a
  // choice drops the choice: the value is the text as it now stands, no
  // concept, until a row is chosen again.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
    FValue = MakeRef<TDefaultCE>();
    FValue->SetText(FromQString(typed));
  });
}

void TebCodedValueComboBase::Change() {
  // Replaced before the base call, so OnFilterChanged and OnChange handlers already find the empty
  // value.
  if (text().isEmpty()) FValue = MakeRef<TDefaultCE>();
  TebSelectionComboBase::Change();
}

void TebCodedValueComboBase::ClearValue() {
  TebSelectionComboBase::ClearValue();
  // Needed besides Change: emptying a text that is already empty emits no textChanged.
  FValue = MakeRef<TDefaultCE>();
}

void TebCodedValueComboBase::ShowValue(const Ref<IHL7CE>& Source) {
  TSettingText quiet(*this);
  FValue = MakeRef<TDefaultCE>();
  // The value is filled before SelectValue writes the text, since that runs Change and OnChange. A
  // null Source shows an empty text.
  CopyCE(Source, FValue);
  SelectValue(Source ? Source->GetText() : std::string());
}

}  // namespace qv
