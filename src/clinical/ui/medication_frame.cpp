/*
 * Builds the entry for one medication and converts it to and from an HL7 pharmacy order. Control
 * runs downhill from the product: a new product refills the forms, a chosen form sets the dose,
 * and through it the packs, repeats, authority lists and a blank route. The drug behind the
 * product combo feeds these steps, so the product has to be set before forms or packs are looked
 * up. Saving reads the widgets and the form's first pack into the order; loading does the reverse
 * and writes the order's own values last, over what the pack lookup put there. The panel at the
 * end wraps one such entry for the control grid.
 */
#include "clinical/ui/medication_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include "clinical/mims_forms_mapper.h"
#include "clinical/ui/eb_html_combo.h"
#include "editing/editing_model_base.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "framework/framework.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "platform/class_registry.h"
#include "platform/ui/qt_text.h"
#include "security/login.h"
#include "terminology/ui/mims_selection_combo.h"
#include "terminology/ui/snomed_control.h"
#include "util/encoders.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// The list frame hands this same string to its base as the class of its items, so the two must
// stay equal.
const TClassRegistration<TebMedicationPanel> panelClass("TebMedicationPanel");

std::string TextOf(const QComboBox* combo) { return FromQString(combo->currentText()); }

// Adds Text unless the combo holds it already.
void AddOnce(QComboBox* combo, const std::string& text) {
  // Packs that share a quantity leave one item, which SelectOnlyItem can then take.
  if (combo->findText(ToQString(text), Qt::MatchExactly) < 0) combo->addItem(ToQString(text));
}

// With one item there is nothing to choose, so it is taken; with none or several the selection
// stays as it was.
void SelectOnlyItem(QComboBox* combo) {
  if (combo->count() == 1) combo->setCurrentIndex(0);
}

// The leading part of a dose that is a number: "500" of "500mg".
std::string DoseAmount(const std::string& dose) {
  size_t n = 0;
  // Signs and points count wherever they stand in the leading run, so "2.5 ml" gives "2.5" and
  // "1-2 tabs" gives "1-2"; a dose that starts with a letter gives an empty amount.
  while (n < dose.size() && (std::isdigit(static_cast<unsigned char>(dose[n])) || dose[n] == '+' || dose[n] == '-' ||
                             dose[n] == '.'))
    ++n;
  return dose.substr(0, n);
}

// The run of ASCII letters a dose ends in: "ml" of "2.5 ml"; empty when it
// ends in anything else.
std::string DoseUnits(const std::string& dose) {
  // Walks back from the end: for "500mg" n goes from 5 to 3 and "mg" is left, while for "500" it
  // stays at 3 and the result is empty.
  size_t n = dose.size();
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  while (n > 0 && letter(dose[n - 1])) --n;
  return dose.substr(n);
}

// The RXO-6 repetition of a coding system, or none.
Ref<IHL7CE> InstructionOf(const Ref<IRXO>& rxo, const std::string& system) {
  // The first match wins and null repetitions are skipped. The entry uses two systems here: "L"
  // for the Reg 24 mark and "AUSHIC" for the authority code.
  for (int i = 0, n = rxo->GetProviders_Pharmacy_InstructionsCount(); i < n; ++i)
    if (Ref<IHL7CE> ce = rxo->GetProviders_Pharmacy_Instructions(i); ce && ce->GetNameOfCodingSystem() == system)
      return ce;
  return {};
}

void AppendInstruction(const Ref<IRXO>& rxo, const std::string& id, const std::string& text, const std::string& system) {
  // The current count is the index just past the last repetition, so a second instruction is added
  // after the first and does not replace it.
  rxo->SetProviders_Pharmacy_Instructions(rxo->GetProviders_Pharmacy_InstructionsCount(),
                                          MakeRef<TDefaultCE>(id, text, system));
}

}  // namespace

// ---- TfrMedication ----

TfrMedication::TfrMedication(QWidget* parent) : QFrame(parent) {
  setObjectName("frMedication");
  resize(716, ExpandedHeight);
  // The side panel with the expand and collapse images.
  auto* side = new QWidget(this);
  side->setGeometry(0, 0, 18, ExpandedHeight);
  imgCollapsed = new QLabel(side);
  imgCollapsed->setObjectName("imgCollapsed");
  imgCollapsed->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(14, 14));
  // Both images sit at the same spot; SetExpanded shows one and hides the other.
  imgCollapsed->setGeometry(2, 4, 14, 14);
  imgExpanded = new QLabel(side);
  imgExpanded->setObjectName("imgExpanded");
  imgExpanded->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(14, 14));
  imgExpanded->setGeometry(2, 4, 14, 14);
  // A plain QLabel has no click signal, so the images' events are caught in eventFilter.
  imgCollapsed->installEventFilter(this);
  imgExpanded->installEventFilter(this);

  content_ = new QWidget(this);
  content_->setGeometry(20, 0, 696, ExpandedHeight);
  QWidget* c = content_;
  // Row 1.
  edMedication = new TebMIMSSelectionCombo(c);
  edMedication->setObjectName("edMedication");
  edMedication->MaxMatches = 100;
  // A product typed and not chosen stays for the history editor's OK to
  // refuse by name, instead of vanishing as an empty entry.
  edMedication->KeepTypedText = true;
  edMedication->setGeometry(0, 14, 220, 21);
  edMedication->OnNewDrugSelected = [this](QObject*) { NewDrugSelected(); };
  Label("Medication", 0, 0, 220);
  edForm = new QComboBox(c);
  edForm->setObjectName("edForm");
  edForm->setEditable(true);
  edForm->setGeometry(224, 14, 170, 21);
  // The activated signal comes only from a choice by the user, not from setCurrentIndex. Code that
  // selects a form therefore has to call FormChosen or FillPackDetails itself.
  connect(edForm, &QComboBox::activated, this, [this] { FormChosen(); });
  Label("Form", 224, 0, 170);
  edDose = new QLineEdit(c);
  edDose->setObjectName("edDose");
  edDose->setGeometry(398, 14, 80, 21);
  Label("Unit Dose", 398, 0, 80);
  edRepeatPattern = new QComboBox(c);
  edRepeatPattern->setObjectName("edRepeatPattern");
  edRepeatPattern->setEditable(true);
  for (const char* item : {"BD", "TDS", "QID", "mane", "nocte", "Q4H", "Q6H", "prn", "BID"}) edRepeatPattern->addItem(item);
  // Adding the first item to an empty combo selects it; without this reset a new entry would start
  // with "BD" as its frequency.
  edRepeatPattern->setCurrentIndex(-1);
  edRepeatPattern->setGeometry(482, 14, 80, 21);
  Label("Frequency", 482, 0, 80);
  edRoute = new THL7LookupComboBox(c);
  edRoute->setObjectName("edRoute");
  edRoute->AllowBlank = true;
  edRoute->ShowCodes = false;
  // SaveTo writes the code picked from this table under the system name "HL70162".
  edRoute->LoadTable("162");
  edRoute->setGeometry(566, 14, 126, 21);
  Label("Route", 566, 0, 126);
  // Row 2.
  Label("Indication", 0, 42, 60);
  edIndication = new TSnomedControl(c);
  edIndication->setObjectName("edIndication");
  edIndication->SetMIMSDrug(false);
  edIndication->SetTopLevelConcept(tlClinicalFinding);
  edIndication->SetKeepTypedText(true);
  edIndication->setGeometry(62, 40, 330, 21);
  Label("Start Date:", 398, 42, 60);
  edStartdate = new THL7DateEdit(c);
  edStartdate->setObjectName("edStartdate");
  edStartdate->HL7MinimumMask = "YYYYMMDD";
  edStartdate->setGeometry(458, 40, 90, 21);
  Label("End Date:", 552, 42, 50);
  edEnddate = new THL7DateEdit(c);
  edEnddate->setObjectName("edEnddate");
  edEnddate->HL7MinimumMask = "YYYYMMDD";
  edEnddate->setGeometry(602, 40, 90, 21);
  // Row 3.
  edpacksize = new QComboBox(c);
  // From here on the widgets start at y 68 or lower, past CollapsedHeight (66), and that position
  // alone makes SetExpanded hide them. Rows 1 and 2 start at 42 or above and stay visible, so a
  // widget moved across 66 changes groups.
  edpacksize->setObjectName("edpacksize");
  edpacksize->setEditable(true);
  edpacksize->setGeometry(0, 82, 80, 21);
  Label("Pack Quantity", 0, 68, 80);
  edRepeats = new QComboBox(c);
  edRepeats->setObjectName("edRepeats");
  edRepeats->setEditable(true);
  edRepeats->setGeometry(84, 82, 60, 21);
  Label("Repeats", 84, 68, 60);
  edAuthorityReason = new TebHTMLCombo(c);
  edAuthorityReason->setObjectName("edAuthorityReason");
  edAuthorityReason->DropDownWidth = 650;
  edAuthorityReason->setGeometry(148, 82, 244, 21);
  // This label is kept in a member because FillPackDetails replaces its text with the pack's.
  lbAuthority = Label("Authority Reason", 148, 68, 244);
  lbAuthority->setObjectName("lbAuthority");
  edNotes = new QPlainTextEdit(c);
  edNotes->setObjectName("edNotes");
  edNotes->setGeometry(398, 82, 294, 50);
  Label("Notes", 398, 68, 294);
  // Row 4.
  cbReg24 = new QCheckBox("Reg 24", c);
  cbReg24->setObjectName("cbReg24");
  cbReg24->setGeometry(0, 110, 70, 21);
  cbAllowSubs = new QCheckBox("Allow Sub", c);
  cbAllowSubs->setObjectName("cbAllowSubs");
  cbAllowSubs->setGeometry(74, 110, 80, 21);
  Label("Authority", 158, 112, 50);
  edAuthCode = new TebHTMLCombo(c);
  edAuthCode->setObjectName("edAuthCode");
  edAuthCode->DropDownWidth = 600;
  edAuthCode->setGeometry(210, 110, 182, 21);

  // SetExpanded leaves the labels of the upper rows alone, so they are hidden here to agree with
  // focused_, which starts false.
  for (QLabel* l : labels_) l->hide();
  // The application-wide signal reports focus moves between all widgets, so the child controls
  // need no focus handling of their own.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
  // Comes last because it walks the children of content_ and uses both images and the product
  // combo, which must exist by now.
  SetExpanded(false);
}

// The focus leaves the children while the widget goes: no more notices.
TfrMedication::~TfrMedication() { disconnect(qApp, nullptr, this, nullptr); }

// content_ must exist first, as it becomes the parent and owner of the label; labels_ only keeps a
// plain pointer for showing and hiding.
QLabel* TfrMedication::Label(const char* text, int x, int y, int w) {
  auto* label = new QLabel(text, content_);
  label->setGeometry(x, y, w, 14);
  labels_.push_back(label);
  return label;
}

void TfrMedication::FocusChanged(QWidget* now) {
  // A null widget, as when the application loses the focus, counts as outside.
  const bool inside = now && isAncestorOf(now);
  // Moving from one field of the entry to another changes nothing, so the labels are touched only
  // on entering and leaving.
  if (inside == focused_) return;
  focused_ = inside;
  // A collapsed entry is 66 high, so a label at y 68 stays hidden even with the focus inside;
  // SetExpanded shows it once the entry grows.
  for (QLabel* l : labels_) l->setVisible(inside && l->y() < height());
}

bool TfrMedication::eventFilter(QObject* watched, QEvent* event) {
  // An event the helper handles is consumed here; the rest goes to the base class.
  if (ExpandImageEvent(watched, event, imgCollapsed, imgExpanded, [this](bool on) { SetExpanded(on); })) return true;
  return QFrame::eventFilter(watched, event);
}

void TfrMedication::SetExpanded(bool On) {
  resize(width(), On ? ExpandedHeight : CollapsedHeight);
  for (QObject* o : content_->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // content_ keeps its full height and the frame merely clips it. Hiding the lower widgets as
    // well takes them out of the tab order, so the focus cannot move into a row nobody sees.
    if (!w || w->y() < CollapsedHeight) continue;
    // A label shows only while the entry has the focus.
    const bool label = qobject_cast<QLabel*>(w) != nullptr;
    w->setVisible(On && (!label || focused_));
  }
  imgCollapsed->setVisible(!On);
  imgExpanded->setVisible(On);
  edMedication->setFocus();
}

bool TfrMedication::HasContent() {
  Ref<IHL7CE> value = edMedication->GetValue();
  // A value with just a text or just an identifier counts as no content.
  return !value->GetIdentifier().empty() && !value->GetText().empty();
}

Ref<IebDrug> TfrMedication::GetDrug() { return edMedication->GetDrug(); }

void TfrMedication::NewDrugSelected() {
  // Read before the clear below, because it is compared with the whole text of the new product's
  // forms.
  const QString remembered = edDose->text();
  // An empty dose makes FormChosen take the dose of the new form, whatever the previous product
  // had.
  edDose->clear();
  edForm->clear();
  for (const std::string& choice : GetDrug()->GetChoices()) edForm->addItem(ToQString(choice));
  // Undoes the selection Qt makes when the first item is added, so that the cases below start from
  // no form.
  edForm->setCurrentIndex(-1);
  edForm->setFocus();
  // A single form needs no decision by the user: it is selected and applied at once, without
  // opening the list.
  if (edForm->count() == 1) {
    edForm->setCurrentIndex(0);
    FormChosen();
    return;
  }
  if (const int at = edForm->findText(remembered, Qt::MatchExactly); !remembered.isEmpty() && at >= 0) {
    edForm->setCurrentIndex(at);
    return;
  }
  if (edForm->count() == 0) return;
  // With several forms the first is applied as a starting value, and the open list lets the user
  // pick another, which runs FormChosen again.
  edForm->setCurrentIndex(0);
  FormChosen();
  edForm->showPopup();
}

void TfrMedication::FormChosen() {
  const std::string form = TextOf(edForm);
  // The combo is editable, so its text can be empty; then the dose, packs and route are left
  // alone.
  if (form.empty()) return;
  const size_t colon = form.find(':');
  // A form reads as dose, colon, name: "500mg: Tablet" gives the dose "500mg" and, further down,
  // the name "Tablet". Without a colon the whole text is the dose and the name is empty.
  const std::string dose = Trim(form.substr(0, colon));
  const std::string current = FromQString(edDose->text());
  if (current.empty()) {
    edDose->setText(ToQString(dose));
    edDose->setFocus();
  } else if (form.find(current) == std::string::npos) {
    // A dose already entered is kept while the form's text contains it: "500" survives the choice
    // of "500mg: Tablet", but "250" is replaced by "500mg".
    edDose->setText(ToQString(dose));
  }
  FillPackDetails();
  // Only a blank route is filled from the form, so one chosen earlier is not overwritten.
  if (edRoute->GetSelectedCode().empty()) {
    const std::string name = colon == std::string::npos ? std::string() : Trim(form.substr(colon + 1));
    edRoute->SetSelectedCode(GetMIMSFormsMapper()->RouteOfForm(name));
  }
}

// Clears the four lists before anything else, as their contents belong to the form shown before.
// Values that must survive, such as those of a loaded order, have to be set after this call.
void TfrMedication::FillPackDetails() {
  edpacksize->clear();
  edRepeats->clear();
  edAuthorityReason->ClearItems();
  edAuthCode->ClearItems();
  Ref<IebDrug> drug = GetDrug();
  if (!drug) return;
  Ref<IebPackMatches> packs = drug->FindPacks(TextOf(edForm));
  for (int n = 0; n < packs->Count(); ++n) {
    TebPack* pack = packs->Items(n);
    lbAuthority->setText(ToQString(pack->AuthorityText));
    const std::string quantity = std::to_string(pack->PackQuantity), repeats = std::to_string(pack->Repeats);
    AddOnce(edpacksize, quantity);
    AddOnce(edRepeats, repeats);
    // The indications are numbered by pack and position, both from 1: the first one of the second
    // pack is "Indication 2:1", followed by its quantity and repeats, such as "30 + 5 Repeats".
    for (size_t i = 0; i < pack->Indications.size(); ++i)
      edAuthorityReason->AddItem(pack->Indications[i], "Indication " + std::to_string(n + 1) + ":" + std::to_string(i + 1),
                                 quantity + " + " + repeats + " Repeats");
    for (const std::string& line : pack->AuthorityCodes) {
      // Splits at the first "=": "123=Some text" gives the code "123" and the text "Some text". A
      // line without one is all code and has an empty text.
      const size_t eq = line.find('=');
      const std::string code = line.substr(0, eq), text = eq == std::string::npos ? std::string() : line.substr(eq + 1);
      edAuthCode->AddItem(text, code, "(" + code + ") " + quantity + " + " + repeats + " Repeats");
    }
  }
  // A list of several packs leaves the choice to the user.
  edpacksize->setCurrentIndex(-1);
  edRepeats->setCurrentIndex(-1);
  // AddOnce has merged equal values, so several packs with the same quantity still count as one
  // item and fill it in.
  SelectOnlyItem(edpacksize);
  SelectOnlyItem(edRepeats);
  SetExpanded(true);
}

void TfrMedication::SaveTo(const Ref<IQvMedications>& Medications) {
  Ref<IebMedication> order;
  // Add hands the new order back through its reference argument; the rest of the method fills that
  // order in place.
  Medications->Add(order);
  Ref<IRXO> rxo = order->GetRXO();
  rxo->SetRequested_Give_Code(edMedication->GetValue());
  Ref<IebDrug> drug = GetDrug();
  TebPack* pack = nullptr;
  if (const std::string form = TextOf(edForm); !form.empty() && drug) {
    drug->GetChoices();
    // The first pack of the form stands for the form: it supplies the strength, dosage form and
    // components. Without a form, a drug or a match, pack stays null and those parts are not
    // written.
    if (Ref<IebPackMatches> packs = drug->FindPacks(form); packs->Count() > 0) pack = packs->Items(0);
  }
  if (pack) {
    rxo->SetRequested_Give_Strength(pack->Strength);
    if (!pack->UnitText.empty())
      rxo->SetRequested_Give_Strength_Units(MakeRef<TDefaultCE>(pack->UnitText, pack->UnitText, "MIMS"));
    rxo->GetRequested_Dosage_Form()->SetText(pack->Formulation->FormName);
  }
  const std::string dose = FromQString(edDose->text());
  // The dose is split in two fields: "500mg" becomes the amount "500" and the units "mg".
  // LoadOrder joins them again, so "2.5 ml" comes back as "2.5ml".
  rxo->SetRequested_Give_Amount_Minimum(DoseAmount(dose));
  if (const std::string units = DoseUnits(dose); !units.empty())
    rxo->SetRequested_Give_Units(MakeRef<TDefaultCE>(units, units, "ISO+"));
  // The order gets a CE of its own, filled by copying, in place of the control's object.
  Ref<IHL7CE> indication = MakeRef<TDefaultCE>();
  CopyCE(edIndication->GetValue(), indication);
  rxo->SetIndication(0, indication);
  if (const std::string quantity = TextOf(edpacksize); !quantity.empty()) {
    rxo->SetRequested_Dispense_Amount(quantity);
    // The units come from the drug's selected pack, which can differ from the first pack used
    // above and can be null; then only the amount is written.
    if (TebPack* selected = drug ? drug->GetSelectedPack() : nullptr)
      rxo->GetRequested_Dispense_Units()->SetText(selected->Formulation->FormName);
  }
  if (const std::string repeats = TextOf(edRepeats); !repeats.empty()) rxo->SetNumber_of_Refills(repeats);
  // LoadOrder ticks the box for "G" alone, so these two letters must change together.
  rxo->SetAllow_Substitutions(cbAllowSubs->isChecked() ? "G" : "N");
  // LoadOrder looks for this identifier under the system "L"; changing either here makes the tick
  // vanish when the order is read back.
  if (cbReg24->isChecked()) AppendInstruction(rxo, "REG24", "Regulation 24", "L");
  // The combo's text is read, not its selected item, so a code that is not in the list is saved
  // too.
  if (const std::string code = FromQString(edAuthCode->text()); !code.empty())
    AppendInstruction(rxo, code, code, "AUSHIC");
  // The notes travel as the administration instructions' text, so that a
  // history read back shows them again.
  if (const std::string notes = FromQString(edNotes->toPlainText()); !notes.empty())
    rxo->SetProviders_Administration_Instructions(0, MakeRef<TDefaultCE>("", notes, ""));

  Ref<IORC> orc = order->GetRXO_ORC();
  orc->SetOrder_Control("RE");
  Ref<IHL7TQ> timing = orc->GetQuantity();
  timing->SetStartDate(edStartdate->GetHL7Value());
  timing->SetEndDate(edEnddate->GetHL7Value());
  timing->GetInterval()->SetRepeatPattern(TextOf(edRepeatPattern));
  // The logged-in user orders; nobody is asked to log in.
  if (Ref<IHL7XCN> provider = LoggedInProvider()) orc->SetOrdering_Provider(provider);
  // A blank number means this entry has not been saved yet. Saving it again reuses the number, so
  // the order keeps its identity and does not appear as a new one.
  if (PlacerNumber.empty()) PlacerNumber = NewGuidText();
  Ref<IHL7EI> placer = orc->GetPlacer_Order_Number();
  placer->SetEntityIdentifier(PlacerNumber);
  {
    Ref<IHL7Registrar> registrar = GetHL7Registrar();
    // The inner block bounds the lifetime of the lock: it is held while the facility's identifiers
    // are read and released at the closing brace.
    THL7RegistrarLock lock(registrar);
    Ref<IHL7HD> facility = registrar->GetHomeFacilityHD();
    placer->SetNameSpaceID(facility->GetNameSpaceID());
    placer->SetUniversalID(facility->GetUniversalID());
    placer->SetUniversalIDType(facility->GetUniversalIDType());
  }
  if (TransactionTime.empty()) TransactionTime = NowAsHL7TS(5, true);
  orc->SetDate_Of_Transaction(TransactionTime);

  order->GetRXR()->SetRoute(MakeRef<TDefaultCE>(edRoute->GetSelectedCode(), TextOf(edRoute), "HL70162"));
  if (pack) {
    for (size_t i = 0; i < pack->Components.size(); ++i) {
      const TebComponent& component = *pack->Components[i];
      // The index decides which RXC segment the next GetRXC returns, so it is set before each
      // fetch; otherwise the components would not each reach their own segment.
      order->SetRXCIndex(static_cast<int32_t>(i));
      Ref<IRXC> rxc = order->GetRXC();
      Ref<IHL7CE> code = MakeRef<TDefaultCE>();
      CopyCE(component.Code, code);
      rxc->SetComponent_Code(code);
      rxc->SetComponent_Amount(component.Amount);
      Ref<IHL7CE> units = rxc->GetComponent_Strength_Units();
      units->SetIdentifier(component.Units);
      // The coding system is named only when there is a unit for it to describe.
      if (!component.Units.empty()) units->SetNameOfCodingSystem("MIMS");
    }
  }
}

void TfrMedication::SelectFormOf(const Ref<IRXO>& RXO) {
  // The choice whose pack has the strength and form the order names.
  const std::string strength = RXO->GetRequested_Give_Strength();
  const std::string formName = RXO->GetRequested_Dosage_Form()->GetText();
  // With both blank the order names no form, and the comparison below would accept any pack whose
  // own strength and form are blank.
  if (strength.empty() && formName.empty()) return;
  Ref<IebDrug> drug = GetDrug();
  for (int i = 0; i < edForm->count(); ++i) {
    Ref<IebPackMatches> packs = drug->FindPacks(FromQString(edForm->itemText(i)));
    for (int k = 0; k < packs->Count(); ++k) {
      TebPack* pack = packs->Items(k);
      // Both parts must agree, which tells apart two strengths of the same form. If no pack
      // agrees, the form stays unselected.
      if (pack->Strength == strength && pack->Formulation->FormName == formName) {
        // This selection sends no activated signal, so FormChosen does not run and derives no dose
        // or route; LoadOrder takes those from the order. Only the pack lists are filled, by the
        // direct call.
        edForm->setCurrentIndex(i);
        FillPackDetails();
        return;
      }
    }
  }
}

void TfrMedication::LoadOrder(const Ref<IMESSAGE_REF>& Referral) {
  Ref<IRXO> rxo = Referral->GetRXO();
  Ref<IHL7CE> code = rxo->GetRequested_Give_Code();
  // Set first, because GetDrug and the forms below depend on the product.
  edMedication->SetValue(code);
  Ref<IHL7TQ> timing = Referral->GetRXO_ORC()->GetQuantity();
  edStartdate->SetHL7Value(timing->GetStartDate());
  edEnddate->SetHL7Value(timing->GetEndDate());
  edRepeatPattern->setCurrentText(ToQString(timing->GetInterval()->GetRepeatPattern()));

  // What the entry wrote is shown again, so saving the history once more
  // loses nothing. Only a drug-database product has forms to offer: a drug
  // coded elsewhere (PBS, a local list) is never looked up.
  edForm->clear();
  if (code->GetNameOfCodingSystem() == "MIMS") {
    for (const std::string& choice : GetDrug()->GetChoices()) edForm->addItem(ToQString(choice));
    // Leaves the form blank unless SelectFormOf finds the one the order names.
    edForm->setCurrentIndex(-1);
    SelectFormOf(rxo);
  }
  std::string dose = rxo->GetRequested_Give_Amount_Minimum();
  // The units are added only to a bare number or an empty amount: "500" with "mg" becomes "500mg".
  // An amount that already holds other text, such as "2 tabs", is shown as it is.
  if (dose.empty() || DoseAmount(dose) == dose) dose += rxo->GetRequested_Give_Units()->GetIdentifier();
  edDose->setText(ToQString(dose));
  if (Referral->GetRXRCount() > 0) {
    // Selects the first route segment for GetRXR; an order without any leaves the route as it is.
    Referral->SetRXRIndex(0);
    edRoute->SetSelectedCode(Referral->GetRXR()->GetRoute()->GetIdentifier());
  }
  if (rxo->GetIndicationCount() > 0) edIndication->SetValue(rxo->GetIndication(0));
  // This and the repeats follow SelectFormOf, whose FillPackDetails clears both. The combos are
  // editable, so a value outside the pack lists is shown as well.
  edpacksize->setCurrentText(ToQString(rxo->GetRequested_Dispense_Amount()));
  edRepeats->setCurrentText(ToQString(rxo->GetNumber_of_Refills()));
  cbAllowSubs->setChecked(rxo->GetAllow_Substitutions() == "G");
  cbReg24->setChecked(static_cast<bool>(InstructionOf(rxo, "L")) &&
                      InstructionOf(rxo, "L")->GetIdentifier() == "REG24");
  if (Ref<IHL7CE> code = InstructionOf(rxo, "AUSHIC")) {
    const std::string name = code->GetIdentifier();
    int found = -1;
    // The list holds codes only if a form was matched above. A code not found in it is shown as
    // plain text, which SaveTo reads just the same.
    for (int i = 0; i < edAuthCode->List().Count(); ++i)
      if (edAuthCode->List().GetName(i) == name) found = i;
    if (found >= 0)
      edAuthCode->Select(found);
    else
      edAuthCode->setText(ToQString(name));
  }
  if (rxo->GetProviders_Administration_InstructionsCount() > 0)
    edNotes->setPlainText(ToQString(rxo->GetProviders_Administration_Instructions(0)->GetText()));
}

// ---- TebMedicationPanel ----

void TebMedicationPanel::CreateContent() {
  // frame_ is null until this runs, which is why the methods below test it. The panel is the
  // frame's parent and so owns it.
  frame_ = new TfrMedication(this);
  HoldFrame(frame_);
  frame_->SetExpanded(false);
}

// A panel whose content has not been created yet counts as empty.
bool TebMedicationPanel::HasContent() { return frame_ && frame_->HasContent(); }

void TebMedicationPanel::FocusFirst() {
  if (frame_) frame_->edMedication->setFocus();
}

void TebMedicationPanel::SaveTo(const Ref<IQvMedications>& Medications) {
  if (frame_) frame_->SaveTo(Medications);
}

void TebMedicationPanel::AddDrugTo(const Ref<IebDrugList>& Drugs) {
  if (frame_) Drugs->AddCopy(frame_->GetDrug());
}

}  // namespace qv
