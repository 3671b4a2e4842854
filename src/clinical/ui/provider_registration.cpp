#include "clinical/ui/provider_registration.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "pki/ldap_directory.h"
#include "pki/ui/ldap_lookup.h"

namespace qv {

namespace {
constexpr const char* kGPCode = "62247001";
}

TfrProviderRegistration::TLookupEntry TfrProviderRegistration::LookupEntry = [](QWidget* Parent,
                                                                              Ref<ldapEntry>& Entry) {
  TLdapLookup lookup;
  if (!lookup.Execute(Parent)) return false;
  Entry = lookup.GetEntry();
  return static_cast<bool>(Entry);
};

TfrProviderRegistration::TfrProviderRegistration(QWidget* Parent)
    : QFrame(Parent), FSpecialty(MakeRef<TDefaultCE>()) {
  auto* form = new QFormLayout(this);
  edXCN = new TEditXCN(this);
  edXCN->setObjectName("edXCN");
  edXCN->setToolTip("Use alter button to change");
  form->addRow("Provider Details", edXCN);
  auto* token = new QHBoxLayout;
  edPKIToken = new QLineEdit(this);
  edPKIToken->setObjectName("edPKIToken");
  edPKIToken->setReadOnly(true);
  btnPKIToken = new QToolButton(this);
  btnPKIToken->setObjectName("btnPKIToken");
  btnPKIToken->setText("...");
  token->addWidget(edPKIToken);
  token->addWidget(btnPKIToken);
  form->addRow("PKI Token Common Name", token);
  cbGP = new QCheckBox("General Practitioner", this);
  cbGP->setObjectName("cbGP");
  cbGP->setChecked(true);
  form->addRow(cbGP);
  lblSpecialty = new QLabel("Specialty", this);
  edSpecialty = new QLineEdit(this);
  edSpecialty->setObjectName("edSpecialty");
  edSpecialty->setReadOnly(true);
  form->addRow(lblSpecialty, edSpecialty);
  lblSpecialty->setVisible(false);
  edSpecialty->setVisible(false);
  connect(btnPKIToken, &QToolButton::clicked, this, [this] { LookUpToken(); });
  connect(cbGP, &QCheckBox::clicked, this, [this] { GPClicked(); });
}

void TfrProviderRegistration::GPClicked() {
  const bool specialist = !cbGP->isChecked();
  lblSpecialty->setVisible(specialist);
  edSpecialty->setVisible(specialist);
}

void TfrProviderRegistration::LookUpToken() {
  Ref<ldapEntry> entry;
  if (LookupEntry && LookupEntry(this, entry) && entry) edPKIToken->setText(QString::fromStdString(
      entry->FindAttribute("CN")->GetValue(0)));
}

void TfrProviderRegistration::GetSpecialty(Ref<IHL7CE>& CE) {
  if (cbGP->isChecked()) {
    CE = MakeRef<TDefaultCE>(kGPCode, "General Practitioner", "SNOMED-CT");
    return;
  }
  CE = MakeRef<TDefaultCE>();
  CopyCE(FSpecialty, CE);
}

void TfrProviderRegistration::SetSpecialty(const Ref<IHL7CE>& CE) {
  FSpecialty = MakeRef<TDefaultCE>();
  if (CE) CopyCE(CE, FSpecialty);
  edSpecialty->setText(QString::fromStdString(FSpecialty->GetText()));
}

TfrRegisterProviderList::TfrRegisterProviderList(QWidget* Parent) : QFrame(Parent) {
  FLayout = new QVBoxLayout(this);
  FLayout->addStretch();
}

TfrProviderRegistration* TfrRegisterProviderList::AddProvider() {
  auto* frame = new TfrProviderRegistration(this);
  FLayout->insertWidget(FLayout->count() - 1, frame);
  frame->show();
  FFrames.push_back(frame);
  return frame;
}

void TfrRegisterProviderList::AddRegisteredProvider(const Ref<IHL7XCN>& XCN, const std::string& Token,
                                                    const Ref<IHL7CE>& Specialty) {
  TfrProviderRegistration* frame = AddProvider();
  if (XCN) frame->edXCN->SetXCN(XCN);
  frame->edPKIToken->setText(QString::fromStdString(Token));
  if (!Specialty || Specialty->GetIdentifier() == kGPCode) return;  // stays "General Practitioner"
  frame->cbGP->setChecked(false);
  frame->lblSpecialty->setVisible(true);
  frame->edSpecialty->setVisible(true);
  frame->SetSpecialty(Specialty);
}

}  // namespace qv
