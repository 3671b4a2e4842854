/*
 * Turns typed words into a concept held in FValue. After a pause the cache runs a query in the
 * background and reports the number of hits by window message; a number within the limit opens the
 * drop-down, which searches again through the tree's own query. Accepting a row copies its concept
 * into FValue, which the bound-control signals load, save and validate. The timer, the last
 * searched text and the open state of the panel together decide when a search may start.
 */
#include "terminology/ui/snomed_lookup_combo.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "config/gui_thread.h"
#include "framework/framework.h"
#include "framework/ui/auto_cursor.h"
#include "hl7/hl7_copy.h"
#include "platform/ui/qt_text.h"
#include "terminology/sm_cache.h"
#include "util/string_utils.h"

namespace qv {

namespace {

const char* const kSnomedCodingSystem = "SNOMED-CT";

// An identifier of "-1" counts as none, just like an empty one; saving and validating both rely on
// this.
bool HasIdentifier(const Ref<IHL7CE>& Value) {
  const std::string id = Value->GetIdentifier();
  return !id.empty() && id != "-1";
}

}  // namespace

// ---- TSnomedVT ----

TSnomedVT::TSnomedVT(QWidget* parent) : QTreeView(parent), FQuery(GetSMCache()->NewQuery()) {
  FQuery->SetStructured(true);
  FQuery->SetWantOutdated(false);
  model_ = new TTreeDataModel<ISMTreeData>(true, this);
  model_->SetColour([this](const Ref<ISMTreeData>& Data, bool Selected) -> QVariant {
    // Selection wins: a selected row gets no colour of its own, even when its concept is
    // primitive.
    if (Selected) return {};
    Ref<ISMConcept> concept_ = Supports<ISMConcept>(Data);
    if (concept_ && concept_->IsPrimitive()) return palette().brush(QPalette::Link);
    return {};
  });
  setModel(model_);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setMouseTracking(true);
}

TsmTopLevelConcept TSnomedVT::TopLevelConcept() { return TopLevelConceptFromID(FQuery->GetRootConcept()); }

void TSnomedVT::SetTopLevelConcept(TsmTopLevelConcept Value) { FQuery->SetRootConcept(TopLevelConceptToID(Value)); }

void TSnomedVT::Search() {
  Ref<IInterface> busy = HourglassCursor();
  // Emptied first, so that an unknown identifier or a query that throws leaves no rows of the
  // former search to choose from.
  model_->SetRoot(nullptr);
  // Set again for each search, because SetQuery may have brought in a query with another setting.
  FQuery->SetStructured(true);
  const std::string text = FQuery->GetSearchText();
  if (IsAllDigits(text)) {
    Ref<ISMConcept> concept_;
    try {
      concept_ = GetSMCache()->GetConcept(text);
    } catch (const EHL7Exception&) {
      return;  // an identifier the server does not know: an empty tree
    }
    auto list = MakeRef<TsmConceptList>();
    if (concept_) list->Add(concept_);
    model_->SetRoot(Ref<ISMTreeData>(list));
    return;
  }
  model_->SetRoot(Supports<ISMTreeData>(GetSMCache()->RunQuery(FQuery, true)));
}

QModelIndex TSnomedVT::FindConceptRow(const std::string& Id) {
  if (Id.empty() || !IsNumericText(Id)) return {};
  // Depth first over the rows loaded so far, iteratively.
  std::vector<QModelIndex> pending;
  // Pushed last row first, so the top row is popped first. With rows A and B, and A1 below A, the
  // visits run A, A1, B, which is the order on screen.
  for (int r = model_->rowCount({}) - 1; r >= 0; --r) pending.push_back(model_->index(r, 0, {}));
  while (!pending.empty()) {
    const QModelIndex at = pending.back();
    pending.pop_back();
    if (Ref<ISMTreeData> d = model_->DataOf(at); d && d->ConceptID() == Id) return at;
    for (int r = model_->rowCount(at) - 1; r >= 0; --r) pending.push_back(model_->index(r, 0, at));
  }
  return {};
}

Ref<ISMConcept> TSnomedVT::SelectedConcept() {
  const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
  return rows.isEmpty() ? Ref<ISMConcept>() : Supports<ISMConcept>(model_->DataOf(rows.first()));
}

void TSnomedVT::keyPressEvent(QKeyEvent* e) {
  if (OnKey && OnKey(e)) return;
  QTreeView::keyPressEvent(e);
}

void TSnomedVT::mousePressEvent(QMouseEvent* e) {
  const QModelIndex at = indexAt(e->position().toPoint());
  // The label, not the expand button left of it.
  pressedLabel_ = at.isValid() && visualRect(at).contains(e->position().toPoint());
  QTreeView::mousePressEvent(e);
}

// A click counts when the left button was pressed on a label and a concept is selected at release;
// a press on the expand button leaves pressedLabel_ false and only works the tree.
void TSnomedVT::mouseReleaseEvent(QMouseEvent* e) {
  QTreeView::mouseReleaseEvent(e);
  const bool label = pressedLabel_;
  // Reset before the callback, so that each accepted click needs a press of its own.
  pressedLabel_ = false;
  if (label && e->button() == Qt::LeftButton && SelectedConcept() && OnRowClicked) OnRowClicked();
}

TPopupSnomedVT::TPopupSnomedVT(QWidget* parent) : TSnomedVT(parent) { setFocusPolicy(Qt::NoFocus); }

// ---- TSnomedLookupCombo ----

TSnomedLookupCombo::TSnomedLookupCombo(QWidget* parent)
    : QLineEdit(parent), THL7BoundControl(this, HL7DataTypes({dtHL7CE})), FValue(MakeRef<TDefaultCE>()) {
  setFrame(true);
  QAction* button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  connect(button, &QAction::triggered, this, [this] { DropDown(); });
  // The timer repeats until stopped: a tick that finds the text too short or unchanged leaves it
  // running for the next look.
  timer_.setInterval(SearchPause);
  connect(&timer_, &QTimer::timeout, this, [this] { TimerTick(); });
  // A paste or cut from the context menu is an edit as much as typing is.
  connect(this, &QLineEdit::textEdited, this, [this] { EmptyValue(); });
  tree_ = new TPopupSnomedVT(nullptr);
  tree_->OnKey = [this](QKeyEvent* e) { return TreeKey(e); };
  tree_->OnRowClicked = [this] {
    AcceptSelection();
    CloseDropDown();
  };
  // The count travels in an unsigned parameter; the cast through intptr_t restores a negative one,
  // which SearchDone treats like zero.
  window_ = AllocateMessageWindow([this](uint32_t msg, uintptr_t wParam, intptr_t) {
    if (msg == WM_SMQUERY_DONE) SearchDone(static_cast<int>(static_cast<intptr_t>(wParam)));
  });
}

TSnomedLookupCombo::~TSnomedLookupCombo() {
  window_.reset();
  // The tree lives in the panel once dropped down; before that it is ours.
  if (!tree_->parent()) delete tree_;
}

void TSnomedLookupCombo::SetValue(const Ref<IHL7CE>& Value) {
  CopyCE(Value, FValue);
  // setText does not emit textEdited, so EmptyValue does not wipe the value just copied.
  setText(ToQString(FValue->GetText()));
}

// Leaves the text on screen alone, since it runs while the user is typing; ClearValue empties that
// as well.
void TSnomedLookupCombo::EmptyValue() {
  FValue->SetIdentifier({});
  FValue->SetText({});
  FValue->SetNameOfCodingSystem({});
}

void TSnomedLookupCombo::ClearValue() {
  FValue->SetIdentifier({});
  FValue->SetText({});
  clear();
}

void TSnomedLookupCombo::keyPressEvent(QKeyEvent* e) {
  const bool typed = !e->text().isEmpty() || e->key() == Qt::Key_Backspace;
  // The length before this key takes effect. Typing "abc" into an empty field gives 0, 1 and 2, so
  // the timer first starts at the third letter.
  const int before = static_cast<int>(FromQString(text()).size());
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (typed) EmptyValue();
  // Enter is kept from the line edit, so its returnPressed and editingFinished signals do not fire
  // for it.
  if (!enter) QLineEdit::keyPressEvent(e);
  if (typed) {
    timer_.stop();
    if (before > 1 && !DroppedDown()) timer_.start();
  }
  // Shifted letters have been dealt with above; the keys below act only without a modifier.
  if (e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) return;
  if (e->key() == Qt::Key_Backspace) {
    if (DroppedDown()) CloseDropDown();
  } else if (enter) {
    if (DroppedDown()) {
      AcceptSelection();
      CloseDropDown();
    } else {
      DropDown();
    }
  } else if (e->key() == Qt::Key_Down || e->key() == Qt::Key_F4) {
    DropDown();
  }
}

bool TSnomedLookupCombo::event(QEvent* e) {
  // Our own queued close has done its work once the popup loop saw it.
  if (e->type() == ClosePopupEventType()) return true;
  return QLineEdit::event(e);
}

void TSnomedLookupCombo::TimerTick() {
  if (DroppedDown()) {
    timer_.stop();
    return;
  }
  const std::string typed = FromQString(text());
  // At least four bytes are needed: "ast" waits, "asth" is searched, and the same text is not sent
  // twice in a row.
  if (typed.size() <= 3 || typed == lastSearched_) return;
  timer_.stop();
  // The background search gets its own copy, because DropDown writes a new search text into the
  // tree's query in the meantime.
  Ref<ISMQuery> query = tree_->Query()->Clone();
  query->SetSearchText(typed);
  lastSearched_ = typed;
  GetSMCache()->RunQueryInBackground(query, window_);
}

// Three outcomes: 101 hits only show their number, 1 to 100 open the drop-down, and none starts
// the timer again to wait for other words.
void TSnomedLookupCombo::SearchDone(int Count) {
  if (Count > MaxDropDownResults) {
    if (Ref<IStatusManager> status = GetFramework()->GetStatusManager())
      status->ShowText("Search returned " + std::to_string(Count) + " results", 0);
  } else if (Count <= 0) {
    if (!DroppedDown()) timer_.start();
  } else if (!DroppedDown()) {
    // A result that comes while the user has the drop-down open is dropped.
    DropDown();
  }
}

void TSnomedLookupCombo::DropDown() {
  timer_.stop();
  if (DroppedDown()) return;
  {
    // The inner block ends before the popup opens, so the hourglass does not stay while the user
    // chooses.
    Ref<IInterface> busy = HourglassCursor();
    // In smFragment mode the query runs as the owner set it, and an empty field does not stop the
    // drop-down.
    if (SearchMode == smSearch) {
      tree_->SetSearchTermOrID(FromQString(text()));
      if (FromQString(text().trimmed()).empty()) return;
    }
    tree_->Search();
    if (!panel_ && parentWidget()) {
      panel_ = new TResizablePopupPanel(parentWidget());
      panel_->setFont(font());
      // From here on the panel owns the tree, which the destructor tells by its parent.
      tree_->setParent(panel_);
    }
    if (!panel_) return;
    // The wider of the two counts: a setting of 400 gives 400 over a field of 250 but 500 over one
    // of 500, and 0 follows the field.
    panel_->resize(DropDownWidth != 0 && DropDownWidth > width() ? DropDownWidth : width(), 300);
    // The search has rebuilt the rows, so the held concept is looked up again; failing that the
    // first row is made current, and Enter can accept it at once.
    const QModelIndex chosen = tree_->FindConceptRow(FValue->GetIdentifier());
    const QModelIndex row = chosen.isValid() ? chosen : tree_->Model()->index(0, 0, {});
    if (row.isValid()) {
      tree_->setCurrentIndex(row);
      tree_->scrollTo(row);
    }
  }
  panel_->Popup(this);
  // A complete value keeps its text. Otherwise the typed words are cleared, after smSearch mode
  // has copied them into the query above.
  if (!FValue->GetIdentifier().empty() && !FValue->GetText().empty()) return;
  EmptyValue();
  clear();
  timer_.start();
}

// OnValueChange fires in both cases, so its handler must expect an emptied value when no concept
// was selected.
void TSnomedLookupCombo::AcceptSelection() {
  Ref<ISMConcept> chosen = tree_->SelectedConcept();
  if (chosen && !chosen->Identifier().empty()) {
    FValue->SetIdentifier(chosen->Identifier());
    FValue->SetText(chosen->DisplayString(true));
    FValue->SetNameOfCodingSystem(kSnomedCodingSystem);
    setText(ToQString(FValue->GetText()));
  } else {
    EmptyValue();
    clear();
    timer_.start();
  }
  if (OnValueChange) OnValueChange(this);
}

void TSnomedLookupCombo::CloseDropDown() {
  // The popup's width, not the tree's inside its border: the width given
  // with the grip comes back as it was, not narrower at each drop-down.
  if (DroppedDown() && panel_->PopupWindow()) DropDownWidth = panel_->PopupWindow()->width();
  // The close is queued, so the key or mouse handler that asked for it returns first.
  if (panel_) PostClosePopup(this);
}

// True keeps the key from the tree: Enter accepts, plain F4 closes and Ctrl+Down is swallowed.
// Other keys, such as the arrows, go on to the tree.
bool TSnomedLookupCombo::TreeKey(QKeyEvent* e) {
  const bool plain = !(e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    AcceptSelection();
    CloseDropDown();
    return true;
  }
  if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::ControlModifier)) return true;
  if (e->key() == Qt::Key_F4 && plain) {
    CloseDropDown();
    return true;
  }
  return false;
}

void TSnomedLookupCombo::Signal(const std::string& Text) {
  if (Text == "LOAD") {
    Ref<IInterface> value = FieldValue();
    if (!value) {
      setText(QStringLiteral("HL7 field unassigned"));
      return;
    }
    Ref<IHL7CE> ce = Supports<IHL7CE>(value);
    if (!ce) return;
    if (ce->GetNameOfCodingSystem() != kSnomedCodingSystem) {
      setText(QStringLiteral("Type to search snomed"));
      return;
    }
    setText(ToQString(ce->GetText()));
    CopyCE(ce, FValue);
  } else if (Text == "SAVE") {
    if (Designing() || !GetHL7Model() || !HasIdentifier(FValue)) return;
    // A copy is handed over, because later typing empties FValue in place and would otherwise
    // reach into the stored element.
    Ref<IHL7CE> copy = MakeRef<TDefaultCE>();
    CopyCE(FValue, copy);
    if (!link_.SetValue(copy) && HL7Save) HL7Save(this, GetHL7Model(), copy);
  } else if (Text == "VALIDATE") {
    FireValidate(FromQString(text()));
    THL7EditingModelBase* model = GetHL7Model();
    // Without a model or an error handler the checks below report nothing.
    TRzErrorHandler* errors = model ? model->ErrorHandler : nullptr;
    if (HasIdentifier(FValue)) {
      // An identifier "12a" is reported as malformed, while an empty one or "-1" counts as missing
      // and is an error only when NullAllowed is false.
      if (!IsAllDigits(FValue->GetIdentifier()) && errors)
        errors->AddError("SNOMED ident error " + FValue->GetIdentifier(), TRzErrorKind::Validation);
    } else if (!NullAllowed && errors) {
      errors->AddError("SNOMED field requires value", TRzErrorKind::Validation);
    }
  }
}

}  // namespace qv
