#include "editing/ui/xtn_editor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "editing/model_services.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_combos.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {
namespace {

THL7LookupComboBox* LookupBox(QWidget* parent, const char* name, int table) {
  auto* box = new THL7LookupComboBox(parent);
  box->setObjectName(name);
  box->SetLoadSynchronously(true);
  box->SetHL7Table(table);
  return box;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

std::string Text(const QLineEdit* edit) { return FromQString(edit->text()); }

// The "&Add" menu in its order.
const std::pair<const char*, TXTNType> kAddEntries[] = {
    {"&Beeper...", xtBeeper},         {"&Home Phone...", xtHomePhone},
    {"Home Mobile...", xtHomeMobile}, {"H&ome Fax...", xtHomeFax},
    {"&E-mail...", xtEMail},          {"Work &Fax..", xtWorkFax},
    {"&Work Phone...", xtWorkPhone},  {"Work &Mobile..", xtWorkMobile},
    {"&X.400 Address...", xtX400},    {"&Emergancy Phone", xtEmergencyPhone},
    {"&Vacation Phone", xtVacationPhone}, {"&Other Phone", xtOtherPhone},
};

// Fields of the form that, written elsewhere, reload the list.
const char* const kExtraKeys[] = {"Phone_Home_AreaCode", "Phone_Home",   "Phone_Work_AreaCode",
                                  "Phone_Work",          "Email_Address", "Phone_Mobile",
                                  "Beeper",              "Fax_Number",    "Fax_Number_Area_Code"};

}  // namespace

// The frame.

TFrXTNEdit::TFrXTNEdit(QWidget* parent) : QWidget(parent) {
  setObjectName("FrXTNEdit");
  auto* layout = new QVBoxLayout(this);
  auto* use = new QFormLayout;
  useCode_ = LookupBox(this, "lbTelecommunicationsType", 201);
  useLabel_ = new QLabel("Telecommunications Use", this);
  use->addRow(useLabel_, useCode_);
  layout->addLayout(use);
  email_ = new QGroupBox(" Email ", this);
  auto* mail = new QFormLayout(email_);
  address_ = Edit(email_, "edEmailAddress");
  addressType_ = LookupBox(email_, "lbEmailAddressType", 2021);
  anyText2_ = Edit(email_, "edAnyText2");
  mail->addRow("Email address", address_);
  mail->addRow("Address Type", addressType_);
  mail->addRow("Comment", anyText2_);
  layout->addWidget(email_);
  telephony_ = new QGroupBox(" Telephony ", this);
  auto* phone = new QFormLayout(telephony_);
  equipment_ = LookupBox(telephony_, "lbTelecommunicationsEquipmentType", 2022);
  country_ = Edit(telephony_, "edCountryCode");
  country_->setMaxLength(3);
  area_ = Edit(telephony_, "edAreaCode");
  number_ = Edit(telephony_, "edTelephoneNumber");
  extension_ = Edit(telephony_, "edExtension");
  anyText_ = Edit(telephony_, "edAnyText");
  phone->addRow("Equipment Type", equipment_);
  phone->addRow("Country Code", country_);
  phone->addRow("Area Code", area_);
  phone->addRow("Telephone no", number_);
  phone->addRow("Extension", extension_);
  phone->addRow("Comment", anyText_);
  layout->addWidget(telephony_);
  layout->addStretch();
  connect(useCode_, &QComboBox::currentIndexChanged, this, [this] { UpdateLayout(); });
  UpdateLayout();
}

bool TFrXTNEdit::IsNET() { return SameText(GetTelecommunicationUseCode(), "NET"); }

std::string TFrXTNEdit::GetTelecommunicationUseCode() { return useCode_->GetHL7Code(); }
void TFrXTNEdit::SetTelecommunicationUseCode(const std::string& Value) {
  useCode_->SetHL7Code(Value);
  UpdateLayout();
}
std::string TFrXTNEdit::GetTelecommunicationEquipmentType() {
  return IsNET() ? addressType_->GetHL7Code() : equipment_->GetHL7Code();
}
void TFrXTNEdit::SetTelecommunicationEquipmentType(const std::string& Value) {
  addressType_->SetHL7Code(Value);
  equipment_->SetHL7Code(Value);
}
std::string TFrXTNEdit::GetEmailAddress() { return Text(address_); }
void TFrXTNEdit::SetEmailAddress(const std::string& Value) { address_->setText(ToQString(Value)); }
std::string TFrXTNEdit::GetCountryCode() { return Text(country_); }
void TFrXTNEdit::SetCountryCode(const std::string& Value) { country_->setText(ToQString(Value)); }
std::string TFrXTNEdit::GetAreaCode() { return Text(area_); }
void TFrXTNEdit::SetAreaCode(const std::string& Value) { area_->setText(ToQString(Value)); }
std::string TFrXTNEdit::GetPhoneNumber() { return Text(number_); }
void TFrXTNEdit::SetPhoneNumber(const std::string& Value) { number_->setText(ToQString(Value)); }
std::string TFrXTNEdit::GetExtension() { return Text(extension_); }
void TFrXTNEdit::SetExtension(const std::string& Value) { extension_->setText(ToQString(Value)); }
std::string TFrXTNEdit::GetAnyText() { return IsNET() ? Text(anyText2_) : Text(anyText_); }
void TFrXTNEdit::SetAnyText(const std::string& Value) {
  anyText2_->setText(ToQString(Value));
  anyText_->setText(ToQString(Value));
}

void TFrXTNEdit::ReadFromXTN(const Ref<IHL7XTN>& xtn) {
  CopyXTN(xtn, Ref<IHL7XTN>(this));
  UpdateLayout();
}

void TFrXTNEdit::WriteToXTN(const Ref<IHL7XTN>& xtn) { CopyXTN(Ref<IHL7XTN>(this), xtn); }

void TFrXTNEdit::SetShowTelecommunicationUseCode(bool show) {
  showUseCode_ = show;
  UpdateLayout();
}

void TFrXTNEdit::UpdateLayout() {
  const bool net = IsNET();
  useCode_->setVisible(showUseCode_);
  useLabel_->setVisible(showUseCode_);
  if (showUseCode_) {
    email_->setVisible(true);
    telephony_->setVisible(true);
    email_->setEnabled(net);
    telephony_->setEnabled(!net);
  } else {
    email_->setEnabled(true);
    telephony_->setEnabled(true);
    email_->setVisible(net);
    telephony_->setVisible(!net);
  }
}

// "Telephone Number".

TFrmXTNEdit::TFrmXTNEdit(QWidget* owner) : TDataTypeDialog(owner) {
  setObjectName("FrmXTNEdit");
  setWindowTitle("Telephone Number");
  auto* layout = new QVBoxLayout(this);
  frame_ = new TFrXTNEdit(this);
  layout->addWidget(frame_, 1);
  // The frame checks nothing: OK always closes.
  AddOKCancelBar(this, layout, [this] { accept(); });
}

bool TFrmXTNEdit::EditXTN(QWidget* owner, const Ref<IHL7XTN>& xtn, bool showUseCode) {
  TFrmXTNEdit form(owner);
  form.Frame()->SetShowTelecommunicationUseCode(showUseCode);
  form.Frame()->ReadFromXTN(xtn);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  form.Frame()->WriteToXTN(xtn);
  return true;
}

// The list.

TFraXTNList::TFraXTNList(QWidget* parent) : TDataTypeListFrame(dtXTNList, parent) {
  setObjectName("FraXTNList");
  for (int k = xtHomePhone; k <= xtX400; ++k) available_.set(k);
  for (const char* key : kExtraKeys) Link().AddKeyOfInterest(key);
  BuildButtons("&Edit...");
  for (const auto& [caption, kind] : kAddEntries) {
    QAction* entry = AddMenu()->addAction(caption);
    entry->setData(static_cast<int>(kind));
    connect(entry, &QAction::triggered, this, [this, kind = kind] { AddXTNOfType(kind); });
  }
  connect(Rows(), &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
  AddRationalise([this] { return CleanPhoneList(Ref<IHL7XTNList>(List())); });
  SetAvailableXTNItems(available_);
}

void TFraXTNList::Rationalised(bool changed) {
  if (!changed) return;
  const int row = Rows()->currentRow();
  SaveToModel();
  Refresh();
  DoChange();
  const int count = List()->Count();
  Rows()->setCurrentRow(count == 0 ? -1 : (row < count ? 0 : count - 1));
}

void TFraXTNList::SetAvailableXTNItems(const TXTNTypes& kinds) {
  available_ = kinds;
  for (QAction* entry : AddMenu()->actions()) entry->setVisible(available_.test(entry->data().toInt()));
}

bool TFraXTNList::ReloadsOn(const std::string& key) {
  for (const char* extra : kExtraKeys)
    if (SameText(key, extra)) return true;
  return false;
}

void TFraXTNList::AddXTNOfType(TXTNType kind) {
  Ref<IHL7XTN> xtn = TDefaultXTN::CreateOfType(kind);
  if (!TFrmXTNEdit::EditXTN(window(), xtn, false)) return;
  List()->Add(xtn);
  SaveToModel();
  Refresh();
  DoChange();
}

int TFraXTNList::AddXTN(const Ref<IHL7XTN>& xtn) {
  const int at = List()->Add(xtn);
  Refresh();
  return at;
}

void TFraXTNList::Edit() {
  const int row = Selected();
  if (row < 0) return;
  Ref<IHL7XTN> entry = List()->Item(row);
  if (!TFrmXTNEdit::EditXTN(window(), entry, false)) return;
  List()->SetItem(row, entry);
  SaveToModel();
  Refresh();
  DoChange();
}

std::string TFraXTNList::KindLabel(TXTNType kind) {
  switch (kind) {
    case xtOther: return "Unspecified";
    case xtHomePhone: return "Home phone";
    case xtHomeFax: return "Home fax";
    case xtHomeMobile: return "Private mobile";
    case xtOtherPhone: return "Other phone";
    case xtVacationPhone: return "Vacation phone";
    case xtWorkPhone: return "Work phone";
    case xtWorkFax: return "Work fax";
    case xtWorkMobile: return "Work mobile";
    case xtEmergencyPhone: return "Emergancy phone";
    case xtBeeper: return "Beeper";
    case xtEMail: return "Email address";
    case xtX400: return "X.400 address";
    default: throw std::runtime_error("Unhandled XTN Type");
  }
}

int TFraXTNList::KindIcon(TXTNType kind) {
  switch (kind) {
    case xtOther: return 6;
    case xtHomePhone:
    case xtHomeMobile:
    case xtVacationPhone: return 0;
    case xtHomeFax:
    case xtWorkFax: return 3;
    case xtOtherPhone:
    case xtWorkPhone:
    case xtWorkMobile:
    case xtEmergencyPhone: return 5;
    case xtBeeper: return 2;
    case xtEMail:
    case xtX400: return 1;
    default: throw std::runtime_error("Unhandled XTN Type");
  }
}

const QList<QIcon>& TFraXTNList::KindImages() {
  // Home phone, address, beeper, fax, (unused), work phone, unspecified.
  static const QList<QIcon>* images = NewListImages({{"H", QColor(0, 128, 0)},
                                                     {"@", QColor(0, 0, 192)},
                                                     {"B", QColor(160, 96, 0)},
                                                     {"F", QColor(96, 96, 96)},
                                                     {"", QColor(128, 128, 128)},
                                                     {"W", QColor(0, 96, 160)},
                                                     {"?", QColor(160, 0, 0)}});
  return *images;
}

int TFraXTNList::RowIcon(int index) { return KindIcon(GetXTNType(List()->Item(index))); }

QString TFraXTNList::RowText(int index) {
  Ref<IHL7XTN> xtn = List()->Item(index);
  return ToQString(KindLabel(GetXTNType(xtn)) + " : " + XTNToDisplayText(xtn));
}

}  // namespace qv
