/*
 * Edits one provider's number, coding and name. A value goes in through ReadFromXCN, which picks
 * the scheme its number fits, and comes out through WriteToXCN, which applies the scheme on show
 * before writing. The coding itself (authority, facility, source table, type code) has no fields
 * on the frame: Apply fills it from a scheme, and the advanced dialog edits it by hand. The
 * dialogs run the frames' checks on OK and close once they pass, so EditXCN writes to the caller's
 * object after a validated form.
 */
#include "editing/ui/xcn_editor.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editing/ui/hd_editor.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_copy_support.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {

const char* const kProviderNumberScheme = "Australian Provider number";
const char* const kPrescriberNumberScheme = "Australian Prescriber number";
const char* const kQuorvaneScheme = "Quorvane Provider number";
const char* const kDefaultProviderNumber = "0000000Y";

namespace {

constexpr const char* kProviderAuthority = "AUSHICPR";
constexpr const char* kPrescriberAuthority = "AUSHIC";
constexpr const char* kPrescriberType = "PRES";
constexpr const char* kQuorvaneTable = "QVPN";

std::string Text(const QLineEdit* edit) { return FromQString(edit->text()); }
void SetText(QLineEdit* edit, const std::string& text) { edit->setText(ToQString(text)); }

QLineEdit* AddEdit(QWidget* owner, const char* name, bool upper) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  if (upper) MakeUpperCase(edit);
  return edit;
}

// Copies while the registrar is locked, so callers can go on reading the result after the lock is
// gone. True picks the assigning facility, false the assigning authority.
Ref<IHL7HD> MyHD(bool facility) {
  Ref<IHL7Registrar> r = GetHL7Registrar();
  THL7RegistrarLock lock(r);
  Ref<IHL7HD> copy = MakeRef<TDefaultHD>();
  CopyHD(facility ? r->AssigningFacility() : r->AssigningAuthority(), copy);
  return copy;
}

}  // namespace

// The frame.

TFrXCNEdit::TFrXCNEdit(QWidget* parent)
    : TFrPersonName(parent, true), authority_(MakeRef<TDefaultHD>()), facility_(MakeRef<TDefaultHD>()) {
  setObjectName("FrXCNEdit");
  auto* form = new QFormLayout(this);
  provNo_ = AddEdit(this, "edProvNo", true);
  coding_ = new QComboBox(this);
  coding_->setObjectName("cbxCoding");
  // The entries stand in the order of TXCNCodingScheme, since Scheme and SetScheme use the row as
  // the enum value. Row 3 shows the facility's namespace ID as it was when the frame was built.
  coding_->addItems({kProviderNumberScheme, kPrescriberNumberScheme, kQuorvaneScheme,
                     ToQString(MyHD(true)->GetNameSpaceID()), "Local"});
  coding_->setCurrentIndex(xcsLocal);
  advanced_ = new QPushButton("Advanced", this);
  advanced_->setObjectName("btnAdvanced");
  // The base made the names before the number: taken again in the order of
  // the rows, they follow the number in the focus chain, and Tab follows the
  // rows as shown (moving them by tab order fails in a chain that wraps).
  for (QWidget* w : std::initializer_list<QWidget*>{firstname_, middle_, surname_, prefix_, suffix_, degree_}) {
    w->setParent(nullptr);
    w->setParent(this);
  }
  auto* codingRow = new QHBoxLayout;
  codingRow->addWidget(coding_, 1);
  codingRow->addWidget(advanced_);
  form->addRow("Provider &Number", provNo_);
  // A row of a layout gets a label without a buddy, which would show the
  // "&"; Alt+C is the dialog's Cancel, so the scheme takes Alt+I.
  auto* codingLabel = new QLabel("Cod&ing Scheme", this);
  codingLabel->setBuddy(coding_);
  form->addRow(codingLabel, codingRow);
  form->addRow("&First Name", firstname_);
  form->addRow("&Middle Name", middle_);
  form->addRow("&Surname", surname_);
  form->addRow("&Prefix", prefix_);
  form->addRow("Suffi&x", suffix_);
  form->addRow("&Degree", degree_);
  errors_.OKCaption = "OK";
  errors_.CancelCaption = "Cancel";
  errors_.ProceedCaption = "Proceed";

  provNo_->installEventFilter(this);
  coding_->installEventFilter(this);
  // The activated signal comes from the user's choice, not from setCurrentIndex, so SetScheme can
  // move the box without applying a scheme or opening the dialog.
  connect(coding_, &QComboBox::activated, this, Guarded(this, [this] { CodingChosen(); }));
  connect(advanced_, &QPushButton::clicked, this, Guarded(this, [this] { Advanced(); }));
}

bool TFrXCNEdit::eventFilter(QObject* watched, QEvent* event) {
  // Opening the scheme list leaves no field, nor does another window taking
  // the focus. Leaving the scheme box applies its scheme but opens no coding
  // dialog: a keyboard user walking the form with Tab would have one thrown
  // at them on every pass. Choosing "Local", or "Advanced", opens it.
  if (IsLeavingField(event) && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
    if (watched == provNo_) Guarded(this, [this] { ProviderNumberExit(); })();
    if (watched == coding_) Guarded(this, [this] { ApplyCodingScheme(); })();
  }
  return QWidget::eventFilter(watched, event);
}

std::string TFrXCNEdit::GetIDNumber() { return Text(provNo_); }
void TFrXCNEdit::SetIDNumber(const std::string& Value) { SetText(provNo_, Value); }
// The value is copied into the frame's own HD, which the getter hands out directly: a caller that
// changes the object it got changes the frame's coding.
void TFrXCNEdit::SetAssigningAuthority(const Ref<IHL7HD>& Value) { CopyHD(Value, authority_); }
void TFrXCNEdit::SetAssigningFacility(const Ref<IHL7HD>& Value) { CopyHD(Value, facility_); }

// No row chosen (index -1) counts as xcsLocal, the scheme that leaves the coding alone.
TXCNCodingScheme TFrXCNEdit::Scheme() const {
  const int i = coding_->currentIndex();
  return i >= xcsProviderNumber && i <= xcsLocal ? static_cast<TXCNCodingScheme>(i) : xcsLocal;
}

void TFrXCNEdit::SetScheme(TXCNCodingScheme scheme) { coding_->setCurrentIndex(scheme); }

// Replaces the whole coding for the first four schemes. An HD is cleared before its namespace ID
// is set, and the HD a scheme does not use is cleared too, so no part of an earlier scheme stays
// behind. For xcsLocal all four values stay as they were read or typed.
void TFrXCNEdit::Apply(TXCNCodingScheme scheme) {
  switch (scheme) {
    case xcsProviderNumber:
      ClearHD(authority_);
      authority_->SetNameSpaceID(kProviderAuthority);
      ClearHD(facility_);
      sourceTable_ = kProviderAuthority;
      typeCode_ = "UPIN";
      break;
    case xcsPrescriberNumber:
      ClearHD(authority_);
      authority_->SetNameSpaceID(kPrescriberAuthority);
      ClearHD(facility_);
      sourceTable_ = kPrescriberAuthority;
      typeCode_ = kPrescriberType;
      break;
    case xcsQuorvane:
      CopyHD(MyHD(false), authority_);
      ClearHD(facility_);
      sourceTable_ = kQuorvaneTable;
      typeCode_ = "UPIN";
      break;
    case xcsFacility:
      ClearHD(authority_);
      CopyHD(MyHD(true), facility_);
      sourceTable_ = "LOCAL";
      typeCode_ = "LOCALPIN";
      break;
    case xcsLocal:
      break;
  }
}

// Facility and Local, rows 3 and 4, are passed over here. The facility's coding is filled in when
// WriteToXCN calls Apply, so until then the getters return the earlier one.
void TFrXCNEdit::ApplyCodingScheme() {
  const TXCNCodingScheme scheme = Scheme();
  if (scheme <= xcsQuorvane) Apply(scheme);
}

void TFrXCNEdit::ReadFromXCN(const Ref<IHL7XCN>& xcn) {
  SetText(provNo_, xcn->GetIDNumber());
  typeCode_ = xcn->GetIdentifierTypeCode();
  sourceTable_ = xcn->GetSourceTable();
  CopyHD(xcn->GetAssigningAuthority(), authority_);
  CopyHD(xcn->GetAssigningFacility(), facility_);
  const std::string number = xcn->GetIDNumber();
  // The form of the number is tested before the assigning HDs, so a valid provider number shows as
  // xcsProviderNumber whatever coding came with it. Prescriber coding is not looked for: such a
  // value shows as Local unless an earlier test matches, and Local keeps its coding through
  // WriteToXCN.
  if (IsValidProviderNumber(number))
    SetScheme(xcsProviderNumber);
  else if (IsValidLongProviderNumber(number, false))
    SetScheme(xcsQuorvane);
  else if (SameHD(facility_, MyHD(true)) && SameHD(authority_, MyHD(false)))
    SetScheme(xcsFacility);
  else
    SetScheme(xcsLocal);
  SetText(firstname_, xcn->GetGivenName());
  SetText(surname_, xcn->GetFamilyName());
  SetText(middle_, xcn->GetMiddleName());
  prefix_->setEditText(ToQString(NormalizeTitle(xcn->GetPrefix())));
  SetText(suffix_, xcn->GetSuffix());
  SetText(degree_, xcn->GetDegree());
}

void TFrXCNEdit::WriteToXCN(const Ref<IHL7XCN>& xcn) {
  // Must come before the writes below, which copy the coding fields Apply sets. With Local on show
  // the coding read or typed by hand goes out unchanged.
  Apply(Scheme());
  xcn->SetIDNumber(Text(provNo_));
  xcn->SetSourceTable(sourceTable_);
  xcn->SetIdentifierTypeCode(typeCode_);
  CopyHD(authority_, xcn->GetAssigningAuthority());
  CopyHD(facility_, xcn->GetAssigningFacility());
  xcn->SetNameTypeCode("L");
  xcn->SetFamilyName(Text(surname_));
  xcn->SetGivenName(Text(firstname_));
  xcn->SetMiddleName(Text(middle_));
  xcn->SetPrefix(GetPrefix());
  xcn->SetSuffix(Text(suffix_));
  xcn->SetDegree(Text(degree_));
}

// Adds to the handler it is given and shows nothing, so the caller decides when to report. A
// missing surname or first name, or a number that does not fit the scheme on show, is added as a
// validation error; a blank number, degree or prefix as a warning.
void TFrXCNEdit::CheckValues(TRzErrorHandler& errors) {
  const std::string number = Trim(Text(provNo_));
  const bool validShort = IsValidProviderNumber(number);
  const bool validLong = !validShort && IsValidLongProviderNumber(number, false);
  const auto W = TRzErrorKind::Warning, E = TRzErrorKind::Validation;
  if (number.empty()) errors.AddError("A default Provider Number will be used", W);
  if (!validShort && Scheme() == xcsProviderNumber)
    errors.AddError("The provider number is not valid, can't have Provider Number as type", E);
  if (!validLong && Scheme() == xcsQuorvane) errors.AddError("The provider number is not a valid Quorvane ID", E);
  if (Trim(Text(surname_)).empty()) errors.AddError("You must specify the Surname", E);
  if (Trim(Text(firstname_)).empty()) errors.AddError("You must specify the First Name", E);
  if (Trim(Text(degree_)).empty()) errors.AddError("Ideally include degree for letterheads", W);
  if (GetPrefix().empty()) errors.AddError("Ideally Specify a Prefix", W);
}

void TFrXCNEdit::Validate() {
  errors_.Clear();
  CheckValues(errors_);
  // Nothing below runs when the check fails, so a blank number is not replaced until the check has
  // passed.
  if (!errors_.CheckErrors()) throw EAbort();
  if (Trim(Text(provNo_)).empty()) {
    provNo_->setText(kDefaultProviderNumber);
    // Gives the default number its provider coding without moving the scheme box. With the box at
    // Local, WriteToXCN applies nothing more and this coding is what it writes.
    Apply(xcsProviderNumber);
  }
}

// Sets the box and the coding together when the number has one of the two known forms. Any other
// number, a half-typed one for instance, leaves both as they are.
void TFrXCNEdit::ProviderNumberExit() {
  const std::string number = Text(provNo_);
  if (IsValidProviderNumber(number)) {
    SetScheme(xcsProviderNumber);
    Apply(xcsProviderNumber);
  } else if (IsValidLongProviderNumber(number, false)) {
    SetScheme(xcsQuorvane);
    Apply(xcsQuorvane);
  }
}

void TFrXCNEdit::CodingChosen() {
  ApplyCodingScheme();
  if (Scheme() == xcsLocal) Advanced();
}

void TFrXCNEdit::Advanced() {
  // Brings the coding up to the scheme on show before the dialog reads it. This step stands even
  // when the dialog is cancelled; the dialog's own edits are copied back on OK alone.
  ApplyCodingScheme();
  TfrmXCNAdvanced form(this);
  SetText(form.TypeCodeEdit(), typeCode_);
  SetText(form.SourceTableEdit(), sourceTable_);
  form.AuthorityFrame()->ReadFromHD(authority_);
  form.FacilityFrame()->ReadFromHD(facility_);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return;
  sourceTable_ = Text(form.SourceTableEdit());
  typeCode_ = Text(form.TypeCodeEdit());
  form.AuthorityFrame()->WriteToHD(authority_);
  form.FacilityFrame()->WriteToHD(facility_);
}

// "Edit Coding Scheme Manually".

TfrmXCNAdvanced::TfrmXCNAdvanced(QWidget* parent) : TDataTypeDialog(parent) {
  setObjectName("frmXCNAdvanced");
  setWindowTitle("Edit Coding Scheme Manually");
  auto* layout = new QVBoxLayout(this);
  auto* coding = new QGroupBox("Coding", this);
  auto* codingForm = new QFormLayout(coding);
  typeCode_ = AddEdit(coding, "edIdentifierTypeCode", false);
  sourceTable_ = AddEdit(coding, "edSourceTable", false);
  codingForm->addRow("Identifier Type Code", typeCode_);
  codingForm->addRow("Source table", sourceTable_);
  layout->addWidget(coding);
  auto addHD = [&](const char* caption, const char* name) {
    auto* group = new QGroupBox(caption, this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* frame = new TFrHDEdit(group);
    frame->setObjectName(name);
    groupLayout->addWidget(frame);
    layout->addWidget(group);
    return frame;
  };
  authority_ = addHD("Assigning Authority", "FrAuthority");
  facility_ = addHD("Assigning Facility", "FrFacility");
  AddOKCancelBar(this, layout, Guarded(this, [this] { ClickOK(); }));
}

void TfrmXCNAdvanced::ClickOK() {
  errors_.Clear();
  // Both groups give the same messages: each says which group it is about.
  for (auto [frame, group] : {std::pair{authority_, "Assigning Authority"}, std::pair{facility_, "Assigning Facility"}}) {
    // A fresh handler per frame lets the group name be put before each message. All messages end
    // up in errors_, so CheckErrors runs once for both groups.
    TRzErrorHandler found;
    frame->CheckValues(found);
    for (const TRzError& e : found.Items()) errors_.AddError(std::string(group) + ": " + e.Message, e.Kind);
  }
  if (errors_.CheckErrors()) accept();
}

// "New Doctor".

TfrmXCN::TfrmXCN(QWidget* parent) : TDataTypeDialog(parent) {
  setObjectName("frmXCN");
  setWindowTitle("New Doctor");
  auto* layout = new QVBoxLayout(this);
  frame_ = new TFrXCNEdit(this);
  layout->addWidget(frame_, 1);
  AddOKCancelBar(this, layout, Guarded(this, [this] { ClickOK(); }));
}

void TfrmXCN::ClickOK() {
  try {
    frame_->Validate();
  } catch (const EAbort&) {
    // A failed check arrives as EAbort. Returning without accept keeps the dialog open with what
    // was typed.
    return;
  }
  accept();
}

bool TfrmXCN::EditXCN(const Ref<IHL7XCN>& xcn) {
  TfrmXCN form;
  form.Frame()->ReadFromXCN(xcn);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  form.Frame()->WriteToXCN(xcn);
  return true;
}

}  // namespace qv
