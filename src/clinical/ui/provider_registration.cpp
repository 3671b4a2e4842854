/*
 * Collects the providers of a practice registration, one row each, with identity, PKI token name
 * and specialty. The directory look-up runs through a replaceable function and is reduced to a
 * common name for its callers. The specialty has two sources: the ticked box stands for a fixed
 * code, and the unticked box for the CE the frame holds. Rows are added empty through the add
 * action, or filled from given values when an existing registration is shown.
 */
#include "clinical/ui/provider_registration.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QToolButton>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "pki/ldap_directory.h"
#include "pki/ui/ldap_lookup.h"
#include "platform/class_registry.h"
#include "terminology/sm_code_sets.h"
#include "terminology/ui/ce_fragment.h"

namespace qv {

namespace {
// GetSpecialty writes this code for a ticked box and AddRegisteredProvider recognises it again, so
// a general practitioner that is written and loaded keeps the tick.
constexpr const char* kGPCode = "62247001";

const TClassRegistration<TebProviderRegistrationPanel> panelClass("TebProviderRegistrationPanel");

QToolButton* EllipsisButton(QWidget* parent, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText("...");
  return button;
}
}  // namespace

// A dialog that was confirmed but yields no entry counts as a failed look-up. Entry is not touched
// when the dialog is cancelled.
TfrProviderRegistration::TLookupEntry TfrProviderRegistration::LookupEntry = [](QWidget* Parent,
                                                                              Ref<ldapEntry>& Entry) {
  TLdapLookup lookup;
  if (!lookup.Execute(Parent)) return false;
  Entry = lookup.GetEntry();
  return static_cast<bool>(Entry);
};

// A replaced look-up may be unset, or may return true without an entry; both are treated like a
// cancel. CommonName keeps its old value whenever the result is false.
bool LookUpCommonName(QWidget* Parent, std::string& CommonName) {
  Ref<ldapEntry> entry;
  if (!TfrProviderRegistration::LookupEntry || !TfrProviderRegistration::LookupEntry(Parent, entry) || !entry)
    return false;
  CommonName = entry->FindAttribute("CN")->GetValue(0);
  return true;
}

// FSpecialty starts as an empty CE and SetSpecialty replaces it with another new one, so it is not
// null when GetSpecialty copies it.
TfrProviderRegistration::TfrProviderRegistration(QWidget* Parent)
    : QFrame(Parent), FSpecialty(MakeRef<TDefaultCE>()) {
  setObjectName("frProviderRegistration");
  auto* form = new QFormLayout(this);
  auto* provider = new QHBoxLayout;
  edXCN = new TEditXCN(this);
  edXCN->setObjectName("edXCN");
  edXCN->setToolTip("Use alter button to change");
  edXCN->ShowOtherDesignation = true;
  edXCN->ShowProviderID = true;
  edXCN->XCNEditOptions = {xLookupSTF, xAddSTF, xEdit, xClear};
  // Named as the order's provider, but bound to no model: read by code.
  edXCN->SetHL7Fieldname("Ordering_Provider");
  edXCN->setFixedHeight(edXCN->fontMetrics().height() + 10);
  XCNEditButton1 = new TXCNEditButton(this);
  XCNEditButton1->setObjectName("XCNEditButton1");
  XCNEditButton1->SetHL7XCNEdit(edXCN);
  provider->addWidget(edXCN, 1);
  provider->addWidget(XCNEditButton1);
  form->addRow("Provider Details", provider);
  auto* token = new QHBoxLayout;
  edPKIToken = new QLineEdit(this);
  edPKIToken->setObjectName("edPKIToken");
  edPKIToken->setReadOnly(true);
  btnPKIToken = EllipsisButton(this, "btnPKIToken");
  token->addWidget(edPKIToken);
  token->addWidget(btnPKIToken);
  form->addRow("PKI Token Common Name", token);
  cbGP = new QCheckBox("General Practitioner", this);
  cbGP->setObjectName("cbGP");
  cbGP->setChecked(true);
  form->addRow(cbGP);
  lblSpecialty = new QLabel("Specialty", this);
  // The edit and its button share one widget, so the whole form row can be hidden together with
  // its label.
  auto* specialty = new QWidget(this);
  auto* specialtyRow = new QHBoxLayout(specialty);
  specialtyRow->setContentsMargins(0, 0, 0, 0);
  edSpecialty = new QLineEdit(specialty);
  edSpecialty->setObjectName("edSpecialty");
  edSpecialty->setReadOnly(true);
  btnSpecialty = EllipsisButton(specialty, "btnSpecialty");
  specialtyRow->addWidget(edSpecialty);
  specialtyRow->addWidget(btnSpecialty);
  form->addRow(lblSpecialty, specialty);
  // Brings the specialty row in line with the box, which starts ticked: the row is hidden at
  // first.
  GPClicked();
  connect(btnPKIToken, &QToolButton::clicked, this, [this] { LookUpToken(); });
  connect(btnSpecialty, &QToolButton::clicked, this, [this] { ChooseSpecialty(); });
  // Qt emits clicked for the user's clicks but not for setChecked, which is why ShowSpecialist
  // calls GPClicked itself.
  connect(cbGP, &QCheckBox::clicked, this, [this] { GPClicked(); });
}

void TfrProviderRegistration::GPClicked() {
  const bool specialist = !cbGP->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lblSpecialty), edSpecialty->parentWidget(), static_cast<QWidget*>(edSpecialty),
                     static_cast<QWidget*>(btnSpecialty)})
    w->setVisible(specialist);
  // Keeps the width and fits the height to the rows now visible; 520 is used while the frame has
  // no width.
  resize(width() > 0 ? width() : 520, sizeHint().height());
}

void TfrProviderRegistration::ShowSpecialist() {
  cbGP->setChecked(false);
  GPClicked();
}

void TfrProviderRegistration::LookUpToken() {
  std::string name;
  if (LookUpCommonName(this, name)) edPKIToken->setText(QString::fromStdString(name));
}

void TfrProviderRegistration::ChooseSpecialty() {
  const std::string providers = ReadSnomedCodeSet("Providers");
  // Without the code set there is no picker to cancel, so the specialty already held is kept.
  if (providers.empty()) return;
  Ref<IHL7CE> chosen;
  if (SelectFromCodeSet(providers, "", chosen, "Choose specialty") && chosen) {
    SetSpecialty(chosen);
    return;
  }
  SetSpecialty(nullptr);
}

void TfrProviderRegistration::GetSpecialty(Ref<IHL7CE>& CE) {
  // The tick decides, not the stored specialty. Ticking the box leaves FSpecialty alone, so
  // unticking it brings the earlier choice back.
  if (cbGP->isChecked()) {
    CE = MakeRef<TDefaultCE>(kGPCode, "General Practitioner", "SNOMED-CT");
    return;
  }
  CE = MakeRef<TDefaultCE>();
  CopyCE(FSpecialty, CE);
}

// Null empties the specialty. The edit shows just the text, so a CE with a code but no text looks
// empty although the code is held.
void TfrProviderRegistration::SetSpecialty(const Ref<IHL7CE>& CE) {
  FSpecialty = MakeRef<TDefaultCE>();
  if (CE) CopyCE(CE, FSpecialty);
  edSpecialty->setText(QString::fromStdString(FSpecialty->GetText()));
}

// ---- TebProviderRegistrationPanel ----

void TebProviderRegistrationPanel::CreateContent() { HoldFrame(frame_ = new TfrProviderRegistration(this)); }

void TebProviderRegistrationPanel::FocusFirst() {
  if (frame_) frame_->edXCN->setFocus();
}

// ---- TfrRegisterProviderList ----

TfrRegisterProviderList::TfrRegisterProviderList(QWidget* Parent)
    : TebItemListFrame("TebProviderRegistrationPanel", Parent) {
  setObjectName("frRegisterProviderList");
  // Shown by no list of providers; they change nothing.
  AddExpandImages();
  imgCollapseAll->hide();
  imgExpandAll->hide();
}

// Gives null when the grid has no panel for the index.
TfrProviderRegistration* TfrRegisterProviderList::GetProviderFrame(int Index) const {
  TebControlPanel* panel = ebControlGrid1->GetPanel(Index);
  return panel ? static_cast<TebProviderRegistrationPanel*>(panel)->Frame() : nullptr;
}

// Takes the last row as the new one, so it depends on the add action appending at the end.
TfrProviderRegistration* TfrRegisterProviderList::AddProvider() {
  actADD->trigger();
  return GetProviderFrame(GetProviderCount() - 1);
}

// Fills a new row from stored values. A null XCN leaves the identity empty, and a null specialty
// leaves the box ticked, as the frame's constructor set it.
void TfrRegisterProviderList::AddRegisteredProvider(const Ref<IHL7XCN>& XCN, const std::string& Token,
                                                    const Ref<IHL7CE>& Specialty) {
  auto* panel = static_cast<TebProviderRegistrationPanel*>(ebControlGrid1->AddPanel("", Tag));
  UpdateActions();
  TfrProviderRegistration* frame = panel->Frame();
  if (XCN) frame->edXCN->SetXCN(XCN);
  frame->edPKIToken->setText(QString::fromStdString(Token));
  if (!Specialty || Specialty->GetIdentifier() == kGPCode) return;  // stays "General Practitioner"
  frame->ShowSpecialist();
  frame->SetSpecialty(Specialty);
}

}  // namespace qv
