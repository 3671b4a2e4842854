/*
 * Implements five dialogs for the details of a lab order. Each maps a details struct to widgets in
 * SetDetails and back in Details, and its Execute goes through RunDetails, which fills the dialog,
 * runs it and copies the result back on OK. The caller's struct is therefore replaced as a whole
 * or left untouched, and a field that Details does not set returns with its default. The urgent
 * and caution dialogs stay open while Validate finds errors; the others accept directly on OK.
 */
#include "clinical/ui/lab_order_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "hl7/hl7_lookup_tables.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {
namespace {

constexpr const char* kDefaultSource = "BLDV";

QCheckBox* NewCheck(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

// The first item is the starting choice and also the one Choose falls back to, so a list has to
// begin with its neutral entry, such as "none" or "no comment".
QComboBox* NewChoice(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const char* item : items) box->addItem(item);
  box->setCurrentIndex(0);
  return box;
}

void Choose(QComboBox* box, const std::string& text) {
  // findText matches the whole text with case by default: "cervix" is found at 1, while "Cervix"
  // or a text not in the list gives -1 and selects entry 0.
  const int at = box->findText(ToQString(text));
  box->setCurrentIndex(at < 0 ? 0 : at);
}

QDate DateOf(TDateTime value) {
  int y = 0, m = 0, d = 0;
  DecodeDate(value, y, m, d);
  return QDate(y, m, d);
}

// Seconds are dropped, so 14:35:50 becomes 14:35. This agrees with the HH:mm field and with
// Details, which encodes zero seconds.
QTime TimeOf(TDateTime value) {
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(value, h, n, s, ms);
  return QTime(h, n);
}

// The dialog's OK: stays open while Validate finds an error.
template <class Dialog>
void Finish(QDialog* dialog, QBoxLayout* layout, Dialog* self) {
  // self is the dialog again under its own type, needed because QDialog has no Validate. The
  // lambda runs when OK is pressed, after the calling constructor has returned, so it holds the
  // pointer by value.
  AddOKCancelBar(dialog, layout, [self] {
    if (self->Validate()) self->accept();
  });
}

// The description of a code in an HL7 table, empty when unknown.
std::string TableText(const char* table, const std::string& code) {
  // system only receives an output of FindCode that is not needed here. An empty code is answered
  // without a lookup.
  std::string text, system;
  if (code.empty() || !GetHL7LookupTables()->FindCode(table, code, text, system)) return {};
  return text;
}

// Filled from the details, run, and on OK read back into them.
template <class Dialog, class Details>
bool RunDetails(QWidget* parent, Details& details) {
  // A new dialog is made for each run, so nothing carries over from an earlier one. A Dialog type
  // must be constructible from a parent and offer SetDetails and Details.
  Dialog dialog(parent);
  dialog.SetDetails(details);
  if (RunDataTypeDialog(dialog) != QDialog::Accepted) return false;
  details = dialog.Details();
  return true;
}

}  // namespace

QLineEdit* NewWholeNumberEdit(QWidget* parent, int maximum) {
  auto* edit = new QLineEdit(parent);
  // The validator restricts typing only; setText still shows a value outside the range. The edit
  // is its parent and deletes it.
  edit->setValidator(new QIntValidator(0, maximum, edit));
  return edit;
}

// Empty text, text without a leading number and a number too large for int all give 0: "12" reads
// as 12, "99999999999" as 0. A caller that must tell an empty field from a typed 0 has to test the
// text first, as TfrmPregnantDialog::Details does.
int WholeNumberOf(const QLineEdit* edit) {
  const std::string text = Trim(FromQString(edit->text()));
  if (text.empty()) return 0;
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}

// ---- urgent

TfrmUrgentdialog::TfrmUrgentdialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmUrgentdialog");
  setWindowTitle("urgent pathology request information");
  RzErrorHandler.Caption = "Validation";
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  cbPhone = NewCheck(this, "cbPhone", "&Phone");
  edPhone = NewEdit(this, "edPhone");
  cbFax = NewCheck(this, "cbFax", "&Fax");
  edFax = NewEdit(this, "edFax");
  cbByTime = NewCheck(this, "cbByTime", "By &Time:");
  edDate = new QDateEdit(this);
  edDate->setObjectName("edDate");
  edDate->setCalendarPopup(true);
  edTime = new QTimeEdit(this);
  edTime->setObjectName("edTime");
  edTime->setDisplayFormat("HH:mm");
  grid->addWidget(cbPhone, 0, 0);
  // The number fields span two columns so that the date and the time fit side by side in the row
  // beneath them.
  grid->addWidget(edPhone, 0, 1, 1, 2);
  grid->addWidget(cbFax, 1, 0);
  grid->addWidget(edFax, 1, 1, 1, 2);
  grid->addWidget(cbByTime, 2, 0);
  grid->addWidget(edDate, 2, 1);
  grid->addWidget(edTime, 2, 2);
  outer->addLayout(grid);
  Finish(this, outer, this);
}

void TfrmUrgentdialog::SetDetails(const TUrgentDetails& details) {
  cbPhone->setChecked(details.Phone);
  edPhone->setText(ToQString(details.PhoneNumber));
  cbFax->setChecked(details.Fax);
  edFax->setText(ToQString(details.FaxNumber));
  cbByTime->setChecked(details.ByTime);
  // A Wanted of 0 or less means that no time was set, and the present moment is offered instead.
  // Since TimeOf drops the seconds, ticking the time box and leaving that offer unchanged gives a
  // time that is not after now, which Validate refuses.
  const TDateTime wanted = details.Wanted > 0 ? details.Wanted : Now();
  edDate->setDate(DateOf(wanted));
  edTime->setTime(TimeOf(wanted));
}

// The numbers and the time are returned even when their boxes are not ticked, so a reader must
// test Phone, Fax or ByTime before using them. This also keeps a typed number for the next time
// the dialog is opened.
TUrgentDetails TfrmUrgentdialog::Details() const {
  TUrgentDetails d;
  d.Phone = cbPhone->isChecked();
  d.PhoneNumber = Trim(FromQString(edPhone->text()));
  d.Fax = cbFax->isChecked();
  d.FaxNumber = Trim(FromQString(edFax->text()));
  d.ByTime = cbByTime->isChecked();
  const QDate date = edDate->date();
  const QTime time = edTime->time();
  // Date and time are encoded separately and added into one value.
  d.Wanted = EncodeDate(date.year(), date.month(), date.day()) + EncodeTime(time.hour(), time.minute(), 0, 0);
  return d;
}

bool TfrmUrgentdialog::Validate() {
  // Without this, messages from an earlier press of OK would still be there and keep the dialog
  // open after the input was corrected.
  RzErrorHandler.Clear();
  // Validation works on what Details would return, so a phone number of blanks is trimmed to
  // nothing and counts as missing. A number is required only when its box is ticked.
  const TUrgentDetails d = Details();
  if (d.Phone && d.PhoneNumber.empty()) RzErrorHandler.AddError("No phone number specified", TRzErrorKind::Validation);
  if (d.Fax && d.FaxNumber.empty()) RzErrorHandler.AddError("No fax number specified", TRzErrorKind::Validation);
  if (d.ByTime && d.Wanted <= Now())
    RzErrorHandler.AddError("You want everything yesterday!", TRzErrorKind::Validation);
  return RzErrorHandler.CheckErrors();
}

bool TfrmUrgentdialog::Execute(QWidget* parent, TUrgentDetails& details) {
  return RunDetails<TfrmUrgentdialog>(parent, details);
}

// ---- cervical smear

TfrmCervicalSmearDialog::TfrmCervicalSmearDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmCervicalSmearDialog");
  setWindowTitle("Cervical smear information");
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  cbSite = NewChoice(this, "cbSite", {"none", "cervix", "vaginal vault", "endometrium", "other"});
  cbAppearance = NewChoice(this, "cbAppearance", {"no comment", "benign", "suspicious"});
  form->addRow("cervical cytology site", cbSite);
  form->addRow("appearance", cbAppearance);
  cbIUCD = NewCheck(this, "cbIUCD", "iucd");
  cbAbnormalBleeding = NewCheck(this, "cbAbnormalBleeding", "abnormal bleeding");
  cbPostNatal = NewCheck(this, "cbPostNatal", "post natal");
  cbPostMenopausal = NewCheck(this, "cbPostMenopausal", "post menopausal");
  for (QCheckBox* box : {cbIUCD, cbAbnormalBleeding, cbPostNatal, cbPostMenopausal}) form->addRow(box);
  outer->addLayout(form);
  // Every combination of these choices is allowed, so OK accepts without a Validate step.
  AddOKCancelBar(this, outer, [this] { accept(); });
}

void TfrmCervicalSmearDialog::SetDetails(const TCervicalSmearDetails& details) {
  Choose(cbSite, details.Site);
  Choose(cbAppearance, details.Appearance);
  cbIUCD->setChecked(details.IUCD);
  cbAbnormalBleeding->setChecked(details.AbnormalBleeding);
  cbPostNatal->setChecked(details.PostNatal);
  cbPostMenopausal->setChecked(details.PostMenopausal);
}

TCervicalSmearDetails TfrmCervicalSmearDialog::Details() const {
  TCervicalSmearDetails d;
  // The visible text is itself the stored value. Rewording an item in the constructor would make
  // details saved with the old wording fall back to the first entry when they are shown again.
  d.Site = FromQString(cbSite->currentText());
  d.Appearance = FromQString(cbAppearance->currentText());
  d.IUCD = cbIUCD->isChecked();
  d.AbnormalBleeding = cbAbnormalBleeding->isChecked();
  d.PostNatal = cbPostNatal->isChecked();
  d.PostMenopausal = cbPostMenopausal->isChecked();
  return d;
}

bool TfrmCervicalSmearDialog::Execute(QWidget* parent, TCervicalSmearDetails& details) {
  return RunDetails<TfrmCervicalSmearDialog>(parent, details);
}

// ---- pregnancy

TfrmPregnantDialog::TfrmPregnantDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPregnantDialog");
  setWindowTitle("Pregnancy information");
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edLNMP = new THL7DateEdit(this);
  edLNMP->setObjectName("edLNMP");
  edGestationalAge = NewWholeNumberEdit(this, 50);
  edGestationalAge->setObjectName("edGestationalAge");
  form->addRow("LNMP", edLNMP);
  form->addRow("Gestational age (weeks)", edGestationalAge);
  outer->addLayout(form);
  AddOKCancelBar(this, outer, [this] { accept(); });
}

void TfrmPregnantDialog::SetDetails(const TPregnancyDetails& details) {
  // A stored date the field refuses with an exception opens as a blank field, and the rest of the
  // details can still be edited.
  try {
    edLNMP->SetHL7Value(details.LNMP);
  } catch (const std::exception&) {
    edLNMP->clear();
  }
  // An age that is not set shows as an empty field, while a stored 0 shows as "0".
  edGestationalAge->setText(details.GestationalAge ? QString::number(*details.GestationalAge) : QString());
}

TPregnancyDetails TfrmPregnantDialog::Details() const {
  TPregnancyDetails d;
  // A date that cannot be read is returned as an empty LNMP, so no exception leaves Details while
  // RunDetails copies the result.
  try {
    d.LNMP = edLNMP->ReadHL7Value();
  } catch (const std::exception&) {
    d.LNMP.clear();
  }
  // The text is tested first because WholeNumberOf gives 0 for an empty field too. Left empty,
  // GestationalAge stays unset; a typed 0 is returned as 0.
  if (!Trim(FromQString(edGestationalAge->text())).empty()) d.GestationalAge = WholeNumberOf(edGestationalAge);
  return d;
}

bool TfrmPregnantDialog::Execute(QWidget* parent, TPregnancyDetails& details) {
  return RunDetails<TfrmPregnantDialog>(parent, details);
}

// ---- specimen

TfrmSpecimenTakenDialog::TfrmSpecimenTakenDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSpecimenTakenDialog");
  setWindowTitle("Specimen information");
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  cbSource = new THL7LookupComboBox(this);
  cbSource->setObjectName("cbSource");
  cbSource->AllowBlank = true;
  // Details looks up the text of the chosen code in a table named by its number again, so the
  // numbers here and there must agree for both combos.
  cbSource->LoadTable("70");
  cbBodySite = new THL7LookupComboBox(this);
  cbBodySite->setObjectName("cbBodySite");
  cbBodySite->AllowBlank = true;
  cbBodySite->LoadTable("163");
  edContainers = new QSpinBox(this);
  edContainers->setObjectName("edContainers");
  edContainers->setRange(0, 99);
  edTransport = NewEdit(this, "edTransport");
  form->addRow("Specimen source", cbSource);
  form->addRow("Body site", cbBodySite);
  form->addRow("Number of containers", edContainers);
  form->addRow("Specimen transport", edTransport);
  outer->addLayout(form);
  AddOKCancelBar(this, outer, [this] { accept(); });
}

void TfrmSpecimenTakenDialog::SetDetails(const TSpecimenDetails& details) {
  // The default is selected first and a stored code then replaces it, so details without a source
  // open with the default code requested and not as a deliberate blank. The body site has no
  // default and is passed on even when empty.
  cbSource->SetSelectedCode(kDefaultSource);
  if (!details.SourceCode.empty()) cbSource->SetSelectedCode(details.SourceCode);
  cbBodySite->SetSelectedCode(details.BodySiteCode);
  // The spin box limits the value to its range of 0 to 99: a stored 120 is shown as 99, and OK
  // returns 99.
  edContainers->setValue(details.Containers);
  edTransport->setText(ToQString(details.Transport));
}

TSpecimenDetails TfrmSpecimenTakenDialog::Details() const {
  TSpecimenDetails d;
  d.SourceCode = cbSource->GetSelectedCode();
  // The texts are looked up anew from the codes, so the SourceText and BodySiteText passed to
  // SetDetails are not used. An unknown or blank code gives an empty text.
  d.SourceText = TableText("70", d.SourceCode);
  d.BodySiteCode = cbBodySite->GetSelectedCode();
  d.BodySiteText = TableText("163", d.BodySiteCode);
  d.Containers = edContainers->value();
  d.Transport = Trim(FromQString(edTransport->text()));
  return d;
}

bool TfrmSpecimenTakenDialog::Execute(QWidget* parent, TSpecimenDetails& details) {
  return RunDetails<TfrmSpecimenTakenDialog>(parent, details);
}

// ---- caution

TfrmCautionDialog::TfrmCautionDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmCautionDialog");
  setWindowTitle("caution details");
  RzErrorHandler.Caption = "Validation";
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  cbHepatitisB = NewCheck(this, "cbHepatitisB", "Hepatitis &B");
  cbHepatitisC = NewCheck(this, "cbHepatitisC", "Hepatitis &C");
  cbHIV = NewCheck(this, "cbHIV", "&HIV Positive");
  cbOther = NewCheck(this, "cbOther", "&Other");
  edOther = NewEdit(this, "edOther");
  grid->addWidget(cbHepatitisB, 0, 0);
  grid->addWidget(cbHepatitisC, 1, 0);
  grid->addWidget(cbHIV, 2, 0);
  grid->addWidget(cbOther, 3, 0);
  grid->addWidget(edOther, 3, 1);
  outer->addLayout(grid);
  Finish(this, outer, this);
}

void TfrmCautionDialog::SetDetails(const TCautionDetails& details) {
  cbHepatitisB->setChecked(details.HepatitisB);
  cbHepatitisC->setChecked(details.HepatitisC);
  cbHIV->setChecked(details.HIV);
  cbOther->setChecked(details.Other);
  edOther->setText(ToQString(details.OtherText));
}

// OtherText is returned even when Other is not ticked, so a reader must test Other first.
TCautionDetails TfrmCautionDialog::Details() const {
  TCautionDetails d;
  d.HepatitisB = cbHepatitisB->isChecked();
  d.HepatitisC = cbHepatitisC->isChecked();
  d.HIV = cbHIV->isChecked();
  d.Other = cbOther->isChecked();
  d.OtherText = Trim(FromQString(edOther->text()));
  return d;
}

// Only Other needs more than its tick: its text must hold something besides blanks, which Details
// trims away. Clearing first drops the message of an earlier press of OK, and a true result lets
// the dialog close.
bool TfrmCautionDialog::Validate() {
  RzErrorHandler.Clear();
  const TCautionDetails d = Details();
  if (d.Other && d.OtherText.empty())
    RzErrorHandler.AddError("You must specify what other concerns there are", TRzErrorKind::Validation);
  return RzErrorHandler.CheckErrors();
}

bool TfrmCautionDialog::Execute(QWidget* parent, TCautionDetails& details) {
  return RunDetails<TfrmCautionDialog>(parent, details);
}

}  // namespace qv
