/*
 * Edits an HD identifier in a three-field frame and finds one through a search form. The frame
 * copies between its controls and an IHL7HD, and EditHD puts it in a dialog that writes back only
 * after OK and a passed check. LookupHD takes the other path: THL7HDLookup runs the search form,
 * keeps the strings of the accepted row and builds a new HD from them, which the frame then shows.
 * In the search form found_ and the selected row together decide whether OK is possible, so each
 * step that changes either must end in UpdateActions.
 */
#include "editing/ui/hd_editor.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "directory/mfq_create.h"
#include "editing/ui/hl7_combos.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"
#include "editing/ui/tbr_viewer.h"
#include "util/encoders.h"
#include "util/string_utils.h"

namespace qv {
namespace {

QAction* AddAction(QWidget* owner, const char* name, const char* caption) {
  auto* a = new QAction(caption, owner);
  a->setObjectName(name);
  return a;
}

// Trimmed, so a field holding just blanks counts as empty in the checks and is written as empty.
std::string Text(const QLineEdit* edit) { return Trim(FromQString(edit->text())); }

}  // namespace

// Hands out a reference to one shared function, so assigning to the result installs a hook for
// later callers; it is empty until then. Being a local static, it is created at first use and does
// not depend on the start-up order of other files.
std::function<int(QDialog&)>& DataTypeDialogExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

// The frame.

TFrHDEdit::TFrHDEdit(QWidget* parent) : QWidget(parent), lookup_(std::make_unique<THL7HDLookup>()) {
  setObjectName("FrHDEdit");
  auto* form = new QFormLayout(this);
  nameSpace_ = new QLineEdit(this);
  nameSpace_->setObjectName("edNamespaceID");
  universal_ = new QLineEdit(this);
  universal_->setObjectName("edUniversalID");
  type_ = new THL7LookupComboBox(this);
  type_->setObjectName("cbxUniversalIDType");
  type_->AllowBlankItem = true;
  type_->DisplayHL7Code = false;
  type_->SetLoadSynchronously(true);
  type_->SetHL7Table(kUniversalIDTypeTable);
  form->addRow("&Namespace ID", nameSpace_);
  form->addRow("&Universal ID", universal_);
  form->addRow("Universal Type &Code", type_);

  lookupButton_ = AddAction(this, "actLookupHD", "Lookup HD");
  nameSpace_->addAction(lookupButton_, QLineEdit::TrailingPosition);
  // Hidden until SetShowLookupButton turns it on.
  lookupButton_->setVisible(false);
  newGUID_ = AddAction(this, "actNewGUID", "New &GUID");
  myAuthority_ = AddAction(this, "actMyAssigningAuthority", "My Assigning &Authority");
  myFacility_ = AddAction(this, "actMyAssigningFacility", "My Assigning &Facility");
  // The line edit needs the actions itself: it would otherwise open its own edit menu instead of
  // the frame's.
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(universal_)}) {
    w->setContextMenuPolicy(Qt::ActionsContextMenu);
    w->addActions({newGUID_, myAuthority_, myFacility_});
  }
  errors_.OKCaption = "OK";
  errors_.CancelCaption = "Cancel";
  errors_.ProceedCaption = "Proceed";

  connect(lookupButton_, &QAction::triggered, this, Guarded(this, [this] { LookupHD(); }));
  connect(newGUID_, &QAction::triggered, this, Guarded(this, [this] { NewGUID(); }));
  connect(myAuthority_, &QAction::triggered, this, Guarded(this, [this] { MyAssigningAuthority(); }));
  connect(myFacility_, &QAction::triggered, this, Guarded(this, [this] { MyAssigningFacility(); }));
  connect(nameSpace_, &QLineEdit::textChanged, this, [this] { DoChange(); });
  connect(universal_, &QLineEdit::textChanged, this, [this] { DoChange(); });
  connect(type_, &QComboBox::currentIndexChanged, this, [this] { DoChange(); });
}

TFrHDEdit::~TFrHDEdit() = default;

void TFrHDEdit::DoChange() {
  if (OnChange) OnChange();
}

QAction* TFrHDEdit::Action(const char* name) const { return findChild<QAction*>(name); }

// Shows an HD, or clears the controls for null. The controls' own signals can already raise
// OnChange while later fields still hold old contents; the final DoChange makes sure a handler
// runs once more with everything in place, even when no text differed.
void TFrHDEdit::ReadFromHD(const Ref<IHL7HD>& hd) {
  universal_->setText(hd ? ToQString(hd->GetUniversalID()) : QString());
  nameSpace_->setText(hd ? ToQString(hd->GetNameSpaceID()) : QString());
  if (hd)
    type_->SetHL7Code(hd->GetUniversalIDType());
  else
    type_->setCurrentIndex(-1);
  DoChange();
}

void TFrHDEdit::WriteToHD(const Ref<IHL7HD>& hd) {
  // Null is allowed when reading but not here, as there would be nothing to write into.
  Assert(static_cast<bool>(hd), "Passed nil HD into TFrHDEdit.WriteToHD");
  hd->SetNameSpaceID(Text(nameSpace_));
  hd->SetUniversalID(Text(universal_));
  // Stores the HL7 code of the entry, not the text the combo shows.
  hd->SetUniversalIDType(Trim(type_->GetHL7Code()));
}

// Collects the complaints without showing them. All three blank gives the warning and the first
// validation error. A blank namespace with universal ID "1.2.3" and no type gives the warning and
// the second error. A namespace alone gives none.
void TFrHDEdit::CheckValues(TRzErrorHandler& errors) {
  const std::string nameSpace = Text(nameSpace_), universal = Text(universal_);
  const std::string type = Trim(FromQString(type_->currentText()));
  if (nameSpace.empty()) {
    errors.AddError("Namespace ID is usually assigned a value", TRzErrorKind::Warning);
    if (universal.empty() && type.empty())
      errors.AddError("If Namespace is blank Universal ID and ID Type must be valued", TRzErrorKind::Validation);
  }
  // Compares emptiness, not contents: true when exactly one of the two is filled.
  if (universal.empty() != type.empty())
    errors.AddError("Both Universal ID and ID Type must be defined or blank", TRzErrorKind::Validation);
}

void TFrHDEdit::Validate() {
  // The handler is a member, so complaints of an earlier attempt must go first or they would be
  // counted again.
  errors_.Clear();
  CheckValues(errors_);
  // EAbort stands for "not accepted"; ClickOK catches it and keeps the dialog open without a
  // further message.
  if (!errors_.CheckErrors()) throw EAbort();
}

void TFrHDEdit::SetReadOnly(bool on) {
  readOnly_ = on;
  nameSpace_->setReadOnly(on);
  universal_->setReadOnly(on);
  // A combo has no read-only state: its list is closed instead.
  type_->setAttribute(Qt::WA_TransparentForMouseEvents, on);
  // Without focus the keyboard cannot change the choice either; the mouse is shut out above.
  type_->setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
}

void TFrHDEdit::SetShowMyAssigningAuthority(bool show) {
  showAuthority_ = show;
  myAuthority_->setVisible(show);
}

void TFrHDEdit::SetShowMyAssigningFacility(bool show) {
  showFacility_ = show;
  myFacility_->setVisible(show);
}

void TFrHDEdit::SetEnableControls(bool on) {
  enableControls_ = on;
  // Changes only the enabled state; the read-only setting is kept separately.
  for (QWidget* w : {static_cast<QWidget*>(nameSpace_), static_cast<QWidget*>(universal_),
                     static_cast<QWidget*>(type_)})
    w->setEnabled(on);
}

void TFrHDEdit::SetShowLookupButton(bool show) { lookupButton_->setVisible(show); }

void TFrHDEdit::NewGUID() {
  // The ID and its type are set as a pair, since CheckValues rejects one without the other. The
  // namespace is left as it is.
  universal_->setText(ToQString(NewGuidText()));
  type_->SetHL7Code("GUID");
  DoChange();
}

void TFrHDEdit::MyAssigningAuthority() {
  Ref<IHL7Registrar> r = GetHL7Registrar();
  // Held until the fields have been read. Declared after r, it is released before the reference it
  // locks.
  THL7RegistrarLock lock(r);
  ReadFromHD(r->AssigningAuthority());
}

void TFrHDEdit::MyAssigningFacility() {
  Ref<IHL7Registrar> r = GetHL7Registrar();
  THL7RegistrarLock lock(r);
  ReadFromHD(r->AssigningFacility());
}

void TFrHDEdit::LookupHD() {
  // Cancel leaves the fields alone. The namespace typed so far becomes the search text, and a
  // blank one opens the form with an empty search.
  if (!lookup_->Execute(Text(nameSpace_))) return;
  Ref<IHL7HD> hd;
  lookup_->GetHD(hd);
  ReadFromHD(hd);
}

// "Edit Identifier".

TfrmHDEdit::TfrmHDEdit(QWidget* parent) : TDataTypeDialog(parent) {
  setObjectName("frmHDEdit");
  setWindowTitle("Edit Identifier");
  auto* layout = new QVBoxLayout(this);
  frame_ = new TFrHDEdit(this);
  layout->addWidget(frame_, 1);
  AddOKCancelBar(this, layout, Guarded(this, [this] { ClickOK(); }));
}

void TfrmHDEdit::ClickOK() {
  try {
    frame_->Validate();
  } catch (const EAbort&) {
    return;
  }
  accept();
}

// hd is both input and output and must not be null, since WriteToHD asserts it. It is written only
// after OK, so on false it is unchanged.
bool EditHD(const Ref<IHL7HD>& hd, bool showMyFacility, bool showMyAuthority) {
  TfrmHDEdit form;
  form.Frame()->ReadFromHD(hd);
  form.Frame()->SetShowMyAssigningFacility(showMyFacility);
  form.Frame()->SetShowMyAssigningAuthority(showMyAuthority);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  form.Frame()->WriteToHD(hd);
  return true;
}

// The look-up form.

TfrmHDLookup::TfrmHDLookup(QWidget* parent) : QDialog(parent) {
  setObjectName("frmHDLookup");
  setWindowTitle("Select identifier - press enter for all");
  auto* layout = new QVBoxLayout(this);
  top_ = new QWidget(this);
  auto* top = new QHBoxLayout(top_);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(new QLabel("Search by", top_));
  search_ = new QLineEdit(top_);
  search_->setObjectName("edSearch");
  kind_ = new QComboBox(top_);
  kind_->setObjectName("cbxLookupType");
  // Search casts the chosen index to THL7HDLookupField, so these entries must keep the order of
  // that enum.
  kind_->addItems({"Namespace ID", "Universal ID", "Universal ID Type"});
  kind_->setCurrentIndex(0);
  searchButton_ = new QPushButton("Search", top_);
  searchButton_->setObjectName("btnSearch");
  top->addWidget(search_, 1);
  top->addWidget(kind_);
  top->addWidget(searchButton_);
  layout->addWidget(top_);
  rows_ = new QTreeWidget(this);
  rows_->setObjectName("lvHDs");
  rows_->setRootIsDecorated(false);
  rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
  rows_->setMouseTracking(true);
  rows_->setHeaderLabels({"Namespace ID", "Universal ID", "UniversalID Type"});
  rows_->setColumnWidth(0, 160);
  rows_->setColumnWidth(1, 170);
  rows_->setColumnWidth(2, 100);
  layout->addWidget(rows_, 1);
  ok_ = AddOKCancelBar(this, layout, Guarded(this, [this] { Accept(); }))->btnOKButton();
  search_->installEventFilter(this);
  rows_->installEventFilter(this);
  connect(searchButton_, &QPushButton::clicked, this, Guarded(this, [this] { Search(); }));
  connect(rows_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  // A single click on a row is enough to accept it and close the form.
  connect(rows_, &QTreeWidget::itemClicked, this, Guarded(this, [this] {
            if (CanAccept()) Accept();
          }));
  // Needs ok_, so it comes after the button bar; with no rows yet it starts with OK disabled.
  UpdateActions();
}

void TfrmHDLookup::UpdateActions() { ok_->setEnabled(CanAccept()); }

// found_ is needed besides the selection: the viewer is given the response of a failed query too,
// and whatever rows it makes of that must not be taken as identifiers. A tree can also have a
// current item that is not selected.
bool TfrmHDLookup::CanAccept() const { return found_ && rows_->currentItem() && rows_->currentItem()->isSelected(); }

// Offers a ready list in place of a search, so the search bar goes. A null or empty list leaves no
// rows and OK stays disabled.
void TfrmHDLookup::ShowList(const Ref<IHL7HDList>& list) {
  top_->hide();
  rows_->clear();
  rows_->setHeaderLabels({"Namespace ID", "Universal ID", "Universal ID Type"});
  for (int i = 0, n = list ? list->Count() : 0; i < n; ++i) {
    Ref<IHL7HD> hd = list->Item(i);
    // Created with the tree as parent, the item adds itself as a row and is owned by the tree.
    new QTreeWidgetItem(rows_, {ToQString(hd->GetNameSpaceID()), ToQString(hd->GetUniversalID()),
                                ToQString(hd->GetUniversalIDType())});
  }
  found_ = rows_->topLevelItemCount() > 0;
  UpdateActions();
}

void TfrmHDLookup::Search() {
  rows_->clear();
  // Reset before the query, so that if it raises the form is left with no rows and OK disabled,
  // not with the previous result.
  found_ = false;
  UpdateActions();
  TMFQCreate query;
  query.SetException_on_Error(true);
  const int kind = kind_->currentIndex();
  // A combo without a choice reports -1, which must not be cast; the namespace is searched then.
  const auto field = kind < 0 ? fldNamespaceID : static_cast<THL7HDLookupField>(kind);
  // Zero counts as an answer at this point; the row test below turns an answer without rows back
  // into not found.
  found_ = query.QueryHDLookup(field, FromQString(search_->text()), false, 1000) >= 0;
  TTBRViewer(rows_).ShowResponse(query.GetMessageText());
  if (found_ && rows_->topLevelItemCount() > 0) {
    // Moves the keyboard to the list, where eventFilter reads letters as more search text, and
    // picks the first row so that OK can be used at once.
    rows_->setFocus();
    rows_->setCurrentItem(rows_->topLevelItem(0));
  } else {
    found_ = false;
  }
  UpdateActions();
}

// Copies the row into the public members before closing, because THL7HDLookup::Run reads them once
// the dialog has ended. False means that there was nothing to accept and the form stays open.
bool TfrmHDLookup::Accept() {
  if (!CanAccept()) return false;
  const QTreeWidgetItem* row = rows_->currentItem();
  NameSpaceID = FromQString(row->text(0));
  // A row may have fewer columns than the header; the missing parts become empty.
  UniversalID = row->columnCount() > 1 ? FromQString(row->text(1)) : std::string();
  UniversalIDType = row->columnCount() > 2 ? FromQString(row->text(2)) : std::string();
  accept();
  return true;
}

bool TfrmHDLookup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == search_) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter searches, and returning true keeps it from also reaching the dialog, where it could
      // press a default button.
      Guarded(this, [this] { Search(); })();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
    return false;
  }
  // From here on the key belongs to the list; shortcuts pass through untouched.
  if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
  // Backspace in the list starts over: search text and result are dropped and the keyboard returns
  // to the search box.
  if (key->key() == Qt::Key_Backspace) {
    search_->clear();
    rows_->clear();
    found_ = false;
    UpdateActions();
    search_->setFocus();
    return true;
  }
  if (key->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  const QString text = key->text();
  // A plain ASCII letter typed in the list carries on the search text: with "ab" in the box, "C"
  // makes it "abc" and moves there. Digits, arrows and the rest stay with the list.
  if (text.size() == 1 && text[0].unicode() < 128 && text[0].isLetter()) {
    search_->setText(search_->text() + text.toLower());
    search_->setFocus();
    search_->setCursorPosition(static_cast<int>(search_->text().size()));
    return true;
  }
  return false;
}

// The look-up component.

bool THL7HDLookup::Run(TfrmHDLookup& form) {
  // After Cancel the members keep the empty strings set by Execute or ExecuteOnList, so no result
  // of an earlier run survives.
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  nameSpace_ = form.NameSpaceID;
  universal_ = form.UniversalID;
  type_ = form.UniversalIDType;
  return true;
}

bool THL7HDLookup::Execute(const std::string& searchText) {
  nameSpace_.clear(), universal_.clear(), type_.clear();
  TfrmHDLookup form;
  // Only fills in the search box; the query waits until the user starts it.
  if (!searchText.empty()) form.SearchEdit()->setText(ToQString(searchText));
  return Run(form);
}

bool THL7HDLookup::ExecuteOnList(const Ref<IHL7HDList>& list) {
  nameSpace_.clear(), universal_.clear(), type_.clear();
  TfrmHDLookup form;
  form.ShowList(list);
  return Run(form);
}

void THL7HDLookup::GetHD(Ref<IHL7HD>& hd) const {
  // Builds a new object at each call, so the caller may change it without touching the stored
  // result. After a cancelled look-up its parts are set to empty strings.
  hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(nameSpace_);
  hd->SetUniversalID(universal_);
  hd->SetUniversalIDType(type_);
}

}  // namespace qv
