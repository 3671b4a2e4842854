/*
 * Edits postal addresses in a frame of boxes, a dialog around it and a list of addresses. When a
 * field is left, the boxes are written to fixer_, corrected with the post code service and read
 * back. Leaving the city also refills the state and post code lists. The dialog copies an address
 * into the frame, and back once OK has passed Validate; the list opens that dialog for its entries
 * and saves them to the model.
 */
#include "editing/ui/xad_editor.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QTimer>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <vector>

#include "editing/model_services.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_combos.h"
#include "framework/framework.h"
#include "framework/post_code.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

constexpr int kAddressTypeTable = 190;

std::string Text(const QLineEdit* edit) { return FromQString(edit->text()); }
std::string Text(const QComboBox* box) { return FromQString(box->currentText()); }

// The entries of a box replaced, its typed text kept.
void SetEntries(QComboBox* box, const std::vector<std::string>& entries) {
  const QString typed = box->currentText();
  // Clearing and refilling changes the current item: the first entry added to an empty box is
  // selected and its text shown. The block hides this from listeners, and the typed text is put
  // back last.
  QSignalBlocker block(box);
  box->clear();
  for (const std::string& e : entries) box->addItem(ToQString(e));
  box->setEditText(typed);
}

}  // namespace

void TXADComboBox::showPopup() {
  // Runs before the base class opens the list, so the entries are filled in time to be shown.
  if (OnDropDown) OnDropDown();
  QComboBox::showPopup();
}

TfrXADEdit::TfrXADEdit(QWidget* parent) : QWidget(parent), fixer_(MakeRef<TebXADFixer>()) {
  setObjectName("frXADEdit");
  auto* form = new QFormLayout(this);
  const auto editable = [this](QComboBox* box, const char* name) {
    box->setObjectName(name);
    box->setEditable(true);
    // Pressing Enter adds nothing to the list, so the entries remain those the code put there.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
  };
  street_ = new QLineEdit(this);
  street_->setObjectName("edStreet");
  other_ = new QLineEdit(this);
  other_->setObjectName("edOtherDesignation");
  city_ = static_cast<TXADComboBox*>(editable(new TXADComboBox(this), "cbxCity"));
  state_ = editable(new QComboBox(this), "cbxState");
  postcode_ = editable(new QComboBox(this), "cbxPostcode");
  country_ = editable(new QComboBox(this), "cbxCountry");
  country_->addItem("AUS");
  country_->setCurrentIndex(0);
  type_ = new THL7LookupComboBox(this);
  type_->setObjectName("cbxAddressType");
  type_->AllowBlankItem = true;
  type_->DisplayHL7Code = false;
  type_->SetLoadSynchronously(true);
  type_->SetHL7Table(kAddressTypeTable);
  form->addRow("&Street Address", street_);
  form->addRow("&Other Designation", other_);
  form->addRow("&City", city_);
  form->addRow("S&tate", state_);
  form->addRow("&Post code", postcode_);
  form->addRow("Countr&y", country_);
  form->addRow("Address &Type", type_);
  // The country and the address type are left out, so leaving either starts no fix.
  for (QWidget* w : {static_cast<QWidget*>(street_), static_cast<QWidget*>(other_), static_cast<QWidget*>(city_),
                     static_cast<QWidget*>(state_), static_cast<QWidget*>(postcode_)})
    w->installEventFilter(this);
  // A city taken from the list is a city left: its states and post codes
  // are offered as when the box is left.
  connect(city_, &QComboBox::activated, this, [this] { LeaveCity(); });
  city_->OnDropDown = [this] { DropDownCity(); };
  // The city box drops down while typing: its completer lists every
  // matching city the service gives, not only the ones it already holds.
  city_->completer()->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  // textEdited reports typing but not text set by code, so refilling the box in TypedCity does not
  // call it again.
  connect(city_->lineEdit(), &QLineEdit::textEdited, this, [this] { TypedCity(); });
  // Tab while the typed city's list is open leaves the box while the list
  // still has the focus: the list closing with the focus elsewhere is the
  // city left.
  city_->completer()->popup()->installEventFilter(this);
}

// Watches events without consuming them: each one goes on to the base class.
bool TfrXADEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && city_->completer() && watched == city_->completer()->popup()) {
    // The focus may not have moved yet while the list is hiding, so the test waits for the next
    // turn of the event loop. With the focus still in the city box, or outside this frame, the
    // city does not count as left. The timer is tied to the frame and does not fire once that is
    // gone.
    QTimer::singleShot(0, this, [this] {
      if (!city_->hasFocus() && isAncestorOf(QApplication::focusWidget())) LeaveCity();
    });
    return QWidget::eventFilter(watched, event);
  }
  if (IsLeavingField(event)) {
    if (watched == city_)
      LeaveCity();
    else
      LeaveField();
  }
  return QWidget::eventFilter(watched, event);
}

// A service set on the frame comes first, then the framework's. Without a framework each call
// makes a new TebPostCode.
Ref<IPostCode> TfrXADEdit::PostCodes() {
  if (postCodes_) return postCodes_;
  Ref<IFramework> fw = GetFramework();
  return fw ? fw->GetPostCode() : MakeRef<TebPostCode>();
}

void TfrXADEdit::ReadFromXAD(const Ref<IHL7XAD>& xad) {
  street_->setText(ToQString(xad->GetStreetAddress()));
  other_->setText(ToQString(xad->GetOtherDesignation()));
  type_->SetHL7Code(xad->GetAddressType());
  city_->setEditText(ToQString(xad->GetCity()));
  state_->setEditText(ToQString(xad->GetState()));
  postcode_->setEditText(ToQString(xad->GetPostCode()));
}

void TfrXADEdit::WriteToXAD(const Ref<IHL7XAD>& xad) {
  xad->SetStreetAddress(Text(street_));
  xad->SetOtherDesignation(Text(other_));
  xad->SetCity(Text(city_));
  xad->SetState(Text(state_));
  xad->SetPostCode(Text(postcode_));
  xad->SetCountry(Text(country_));
  xad->SetAddressType(type_->GetHL7Code());
}

void TfrXADEdit::FixAddress() {
  // Filling the boxes moves no focus, but a modal message of the service
  // could; one fix at a time.
  if (fixing_) return;
  fixing_ = true;
  try {
    const Ref<IHL7XAD> fixer(fixer_);
    // The fixer works on its own copy of the address, so the boxes must be written to it before
    // Fix and read back after.
    WriteToXAD(fixer);
    fixer_->Fix(PostCodes());
    ReadFromXAD(fixer);
  } catch (...) {
    // Without this reset one failed fix would turn off all later ones, as the guard above would
    // return at once.
    fixing_ = false;
    throw;
  }
  fixing_ = false;
}

void TfrXADEdit::LeaveField() { FixAddress(); }

void TfrXADEdit::LeaveCity() {
  // The fix comes first, so the look-up below uses the corrected city.
  FixAddress();
  std::vector<std::string> states, postcodes;
  Ref<IPostCode> service = PostCodes();
  service->GetPostcodesForCity("", Text(city_), states, postcodes);
  SetEntries(state_, states);
  SetEntries(postcode_, postcodes);
  // A single match is filled in, replacing what was typed. With none or several, SetEntries has
  // kept the typed text and the user chooses.
  if (states.size() == 1) state_->setCurrentIndex(0);
  if (postcodes.size() == 1) postcode_->setCurrentIndex(0);
}

void TfrXADEdit::DropDownCity() {
  std::vector<std::string> cities;
  PostCodes()->GetMatchingCities(Text(country_), Text(state_), Text(city_), cities);
  SetEntries(city_, cities);
}

void TfrXADEdit::TypedCity() {
  DropDownCity();
  // The entries are refilled first, so the count tells whether any city matches; with none, a list
  // still open from the letter before is closed.
  if (city_->count() > 0)
    city_->completer()->complete();
  else if (QWidget* popup = city_->completer()->popup())
    popup->hide();
}

void TfrXADEdit::Validate() {
  // Fixing first means the checks see the corrected boxes, and IsBlank asks about the same
  // address, which fixer_ still holds.
  FixAddress();
  errors_.Clear();
  // A blank address gets this one error instead of one for each empty field.
  if (fixer_->IsBlank()) {
    errors_.AddError("The address is blank", TRzErrorKind::Validation);
  } else {
    if (street_->text().isEmpty()) errors_.AddError("Should provide a street address", TRzErrorKind::Warning);
    if (city_->currentText().isEmpty()) errors_.AddError("No City specified", TRzErrorKind::Warning);
    if (state_->currentText().isEmpty()) errors_.AddError("No State specified", TRzErrorKind::Warning);
    if (postcode_->currentText().isEmpty()) errors_.AddError("No Postcode Specified", TRzErrorKind::Warning);
    if (type_->GetHL7Code().empty()) errors_.AddError("Need to specify address type", TRzErrorKind::Validation);
  }
  // ClickOK catches this EAbort and leaves the dialog open; any other exception passes through it.
  if (!errors_.CheckErrors()) throw EAbort();
}

// "Edit Address".

TfrmXADEdit::TfrmXADEdit(QWidget* owner) : TDataTypeDialog(owner) {
  setObjectName("frmXADEdit");
  setWindowTitle("Edit Address");
  auto* layout = new QVBoxLayout(this);
  frame_ = new TfrXADEdit(this);
  layout->addWidget(frame_, 1);
  AddOKCancelBar(this, layout, [this] { ClickOK(); });
}

void TfrmXADEdit::ClickOK() {
  try {
    frame_->Validate();
  } catch (const EAbort&) {
    return;
  }
  accept();
}

// The caller's address is written on OK alone. Until then typing and fixes stay in the form, so
// Cancel leaves it as it was.
bool TfrmXADEdit::EditXAD(const Ref<IHL7XAD>& xad) {
  TfrmXADEdit form;
  form.Frame()->ReadFromXAD(xad);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  form.Frame()->WriteToXAD(xad);
  return true;
}

// The list.

TFraXADList::TFraXADList(QWidget* parent) : TDataTypeListFrame(dtXADList, parent) {
  setObjectName("FraXADList");
  QVBoxLayout* column = BuildButtons("&Edit");
  // The inherited add button becomes a plain insert button: with no menu attached, a click goes
  // straight to Insert.
  QPushButton* insert = Button("btnAdd");
  insert->setText("&Insert");
  insert->setObjectName("btnInsert");
  insert->setMenu(nullptr);
  AddMoveButtons(column);
  connect(insert, &QPushButton::clicked, this, [this] { Insert(); });
  connect(Rows(), &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
  AddRationalise([this] { return CleanAddressList(Ref<IHL7XADList>(List())); });
}

int TFraXADList::AddXAD(const Ref<IHL7XAD>& xad) {
  // The list gets a copy, so later changes to the caller's address do not reach it.
  Ref<IHL7XAD> copy = MakeRef<TDefaultXAD>();
  CopyXAD(xad, copy);
  const int at = List()->Add(copy);
  Refresh();
  return at;
}

void TFraXADList::Insert() {
  Ref<IHL7XAD> xad = MakeRef<TDefaultXAD>();
  // The new address joins the list only on OK; a cancelled one is dropped.
  if (!TfrmXADEdit::EditXAD(xad)) return;
  Append(xad);
}

void TFraXADList::Edit() {
  const int row = Selected();
  if (row < 0) return;
  Ref<IHL7XAD> entry = List()->Item(row);
  TfrmXADEdit::EditXAD(entry);
  // Saved whatever the dialog answered, as the entry itself was edited.
  List()->SetItem(row, entry);
  SaveToModel();
  Refresh();
  DoChange();
}

QString TFraXADList::RowText(int index) {
  Ref<IHL7XAD> xad = List()->Item(index);
  return ToQString(XADToDisplayText(xad, false) + " (" +
                   GetHL7LookupTables()->Describe(std::to_string(kAddressTypeTable), xad->GetAddressType()) + ")");
}

void TFraXADList::Rationalised(bool changed) {
  if (!changed) return;
  // Read before Refresh, which may rebuild the rows and lose the selection.
  const int row = Rows()->currentRow();
  SaveToModel();
  DoChange();
  Refresh();
  const int count = List()->Count();
  // The same position is selected again if it still exists. With row 4 selected and 3 addresses
  // left, row 2 is taken; an empty list gives -1, which selects nothing.
  Rows()->setCurrentRow(row >= 0 && row < count ? row : count - 1);
}

}  // namespace qv
