/*
 * Edits a patient's health record on five tabbed pages and turns it into an HL7 message, either a
 * referral or, for kind "ORU", a result. The entry points at the end set the kind and the source
 * and run the form: Prepare loads the source into the controls, and OK runs Confirm, which checks
 * the rows and then builds the message into BuiltText. LoadSections reads the history archetype
 * and WriteHistoryOBX writes it, so the node paths in the two have to agree. The answered flags
 * carry the difference between "no" and "not asked" from loading to writing, and LastList
 * remembers which list the Insert key adds to.
 */
#include "clinical/ui/ehr_edit_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "clinical/eb_ehr_data.h"
#include "clinical/eb_past_history.h"
#include "clinical/ui/history_frames.h"
#include "clinical/ui/medication_frame.h"
#include "clinical/ui/medication_list_frame.h"
#include "clinical/ui/prd_segment_frame.h"
#include "config/status_client.h"
#include "editing/ui/edit_xcn.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_edits.h"
#include "framework/framework.h"
#include "framework/ui/placed_window.h"
#include "framework/ui/screen_fit.h"
#include "hl7/hl7_combo.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "security/login.h"
#include "terminology/ui/mims_selection_combo.h"
#include "terminology/ui/snomed_control.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// The one status event StatusChanged acts on; its value is the tag of the grid that took the
// focus.
constexpr int32_t kListFocused = 33;
// Timestamp precisions: to the minute, to the second.
constexpr int kMinute = 4, kSecond = 5;
constexpr const char* kNoProvider = "You must add at least one Provider";

void Log(const std::string& caption, const std::string& text) {
  if (Ref<IebLog> log = GetFramework()->GetLog()) log->LogMessage(1, caption, text);
}

// A failure to get the store becomes a null reference. The destructor calls this too, and an
// exception leaving a destructor would end the program.
Ref<IebStore> PlacementStore() {
  try {
    return GetFramework()->GetStore();
  } catch (const std::exception&) {
    return {};
  }
}

// A CE from its six components written with "^".
Ref<IHL7CE> CE(const std::string& text) {
  // Missing components stay empty and anything after the sixth is dropped. "C^^HL70283" gives "C",
  // an empty text and "HL70283" as the coding system.
  std::string parts[6];
  size_t n = 0, from = 0;
  for (; n < 6; ++n) {
    const size_t at = text.find('^', from);
    parts[n] = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return MakeRef<TDefaultCE>(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

// The combo is editable, so the units may be text that is not among the items; UnitText therefore
// reads the current text and not an index.
QComboBox* UnitCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  for (const char* item : items) combo->addItem(item);
  combo->setCurrentIndex(0);
  return combo;
}

// The item whose text is the units' identifier (any case), added when
// there is none.
void ShowUnits(QComboBox* combo, const Ref<IHL7CE>& units) {
  // Null units count as an empty identifier. None of the preset items is blank, so a blank item is
  // added and selected, and the preset unit is not shown for a value that came without one.
  const std::string id = units ? units->GetIdentifier() : std::string();
  for (int i = 0; i < combo->count(); ++i)
    if (SameText(FromQString(combo->itemText(i)), id)) {
      combo->setCurrentIndex(i);
      return;
    }
  combo->addItem(ToQString(id));
  combo->setCurrentIndex(combo->count() - 1);
}

// Writes six decimals and then strips the tail: 172.500000 becomes "172.5" and 80.000000 becomes
// "80". The test for a point stops the loop there, so the zero of 80 is kept.
std::string DecimalText(double value) {
  QString text = QString::number(value, 'f', 6);
  while (text.contains('.') && (text.endsWith('0') || text.endsWith('.'))) text.chop(1);
  return FromQString(text);
}

std::string UnitText(QComboBox* combo) { return FromQString(combo->currentText()); }

// An item the message names a finding for. Positions the message skips
// read as items without one; they would be dropped as empty on writing,
// and a sub-ID such as "1.1.1.1.9999.4.1.1" must not make ten thousand rows.
bool Coded(const Ref<ISnomedContextObject>& item) {
  Ref<IHL7CE> code = item->GetItemCode();
  return code && (!code->GetIdentifier().empty() || !code->GetText().empty());
}

}  // namespace

// ---- TEHRSpinEdit ----

TEHRSpinEdit::TEHRSpinEdit(QWidget* parent, const char* name, bool allowBlank, bool decimals, double maximum)
    : QLineEdit(parent), AllowBlank(allowBlank), maximum_(maximum) {
  setObjectName(name);
  // The validator restricts what is typed; setText does not pass through it, so text set by the
  // loading code is shown as it is.
  if (decimals)
    setValidator(new QDoubleValidator(0, maximum, 2, this));
  else
    setValidator(new QIntValidator(0, static_cast<int>(maximum), this));
  setText("0");
  setMaximumWidth(70);
}

// Blank or unreadable text counts as 0 and a fraction is cut off, so "172.5" gives 172. Callers
// that need the fraction have to read the text itself.
int TEHRSpinEdit::Value() const {
  bool ok = false;
  const double value = text().toDouble(&ok);
  return ok ? static_cast<int>(std::trunc(value)) : 0;
}

void TEHRSpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    const int step = event->key() == Qt::Key_Up ? 1 : -1;
    // Stepping starts from the truncated value and stays within 0 and the maximum: Up on 1000 with
    // a maximum of 1000 changes nothing, and Down on 0 stays at 0.
    SetValue(std::clamp(Value() + step, 0, static_cast<int>(maximum_)));
    // QLineEdit sends textEdited only for typing, not for text set by code, so it is sent by hand
    // to make a step count as an edit by the user.
    emit textEdited(text());
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TEHRSpinEdit::focusOutEvent(QFocusEvent* event) {
  // Where a blank is not allowed, leaving the field empty puts back "0". Fields that allow it stay
  // blank, which Value still reads as 0.
  if (!AllowBlank && text().trimmed().isEmpty()) setText("0");
  QLineEdit::focusOutEvent(event);
}

// ---- TfrmEHREdit ----

TfrmEHREdit::TfrmEHREdit(QWidget* parent) : QDialog(parent) {
  setObjectName("frmEHREdit");
  setWindowTitle("EHR Editor");
  resize(760, 560);
  // Used in both directions: LoadFromREF recognises this code and ticks the check box, and
  // BuildMessage writes it when the box is ticked.
  NilKnownCE = MakeRef<TDefaultCE>("409137002", "No Known Drug Allergies", "SNOMED-CT");
  // Held in a function member, so a caller can replace the message box that Confirm uses with
  // something that does not wait for the user.
  ShowMessage = [this](const std::string& text) {
    QMessageBox::information(this, windowTitle(), ToQString(text), QMessageBox::Ok);
  };

  pcEHR = new QTabWidget(this);
  pcEHR->setObjectName("pcEHR");
  pcEHR->addTab(tsMedicalHistory = BuildMedicalHistoryPage(), "Medical History");
  pcEHR->addTab(tsMedications = BuildMedicationsPage(), "Medications");
  pcEHR->addTab(tsFamilyHistory = BuildFamilyHistoryPage(), "Family History");
  pcEHR->addTab(tsPatientData = BuildPatientDataPage(), "Patient Data");
  pcEHR->addTab(tsProviders = BuildProvidersPage(), "Providers");
  pcEHR->setCurrentWidget(tsFamilyHistory);
  // Changing the page forgets the last focused list. Otherwise the Insert key would add a row to a
  // list on a page the user no longer sees.
  connect(pcEHR, &QTabWidget::currentChanged, this, [this] {
    Log("Setting Last active Pane to 0", "");
    LastList = 0;
  });

  actOK = new QAction("&OK", this);
  actOK->setObjectName("actOK");
  actCancel = new QAction("&Cancel", this);
  actCancel->setObjectName("actCancel");
  // The form closes only when Confirm succeeds; after a refusal it stays open with everything
  // still in place.
  connect(actOK, &QAction::triggered, this, [this] {
    if (Confirm()) accept();
  });
  // Cancel is the user's own choice to drop the changes.
  connect(actCancel, &QAction::triggered, this, [this] { QDialog::reject(); });
  btnOK = new QPushButton("&OK", this);
  btnOK->setObjectName("btnOK");
  connect(btnOK, &QPushButton::clicked, actOK, &QAction::trigger);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  // The pages scroll on a screen smaller than they are.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(InScrollArea(pcEHR, this), 1);
  layout->addLayout(buttons);

  // The form sees the Insert key before its controls.
  auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
  insert->setObjectName("scInsert");
  // With the window context the key works wherever the focus is inside the form; which list gets
  // the row is decided by LastList.
  insert->setContext(Qt::WindowShortcut);
  connect(insert, &QShortcut::activated, this, [this] { InsertItem(); });

  // A list's grid sends its Tag as the first value.
  StatusClient1.OnStatusChange = [this](TObject*, int32_t eventType, const std::string&, int32_t tag, int32_t) {
    StatusChanged(eventType, tag);
  };

  // These numbers arrive in StatusChanged, are stored in LastList and select the case in
  // InsertItem. A new list needs its own non-zero tag here and a matching case there.
  frPMH->ebControlGrid1->SetTag(1);
  frPSH->ebControlGrid1->SetTag(2);
  frFamilyHistory->ebControlGrid1->SetTag(3);
  Allergies->ebControlGrid1->SetTag(4);
  edMedicationCurrent->ebControlGrid1->SetTag(5);
  edMedicationPast->ebControlGrid1->SetTag(6);
  edProviders->ebControlGrid1->SetTag(7);
  RestorePlacement(PlacementStore(), *this);
}

TfrmEHREdit::~TfrmEHREdit() {
  // The status callback captures this form, so the client is switched off before anything of the
  // form goes away.
  StatusClient1.SetActive(false);
  SavePlacement(PlacementStore(), *this);
}

QWidget* TfrmEHREdit::BuildMedicalHistoryPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Past Medical History:", page));
  frPMH = new TfrPastHistoryList(page);
  frPMH->setObjectName("frPMH");
  frPMH->Tag = 1;
  frPMH->SetTopLevelConcept(tlClinicalFinding);
  layout->addWidget(frPMH, 1);
  layout->addWidget(new QLabel("Past Surgical History:", page));
  frPSH = new TfrPastHistoryList(page);
  frPSH->setObjectName("frPSH");
  frPSH->Tag = 2;
  frPSH->SetTopLevelConcept(tlProcedure);
  layout->addWidget(frPSH, 1);
  return page;
}

QWidget* TfrmEHREdit::BuildMedicationsPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel("Allergies:", page));
  cbNillKnownAllergies = new QCheckBox("Nil Known", page);
  cbNillKnownAllergies->setObjectName("cbNillKnownAllergies");
  header->addWidget(cbNillKnownAllergies);
  header->addStretch();
  layout->addLayout(header);
  Allergies = new TfrAllergyList(page);
  Allergies->setObjectName("Allergies");
  // UpdateNilKnown uses both the check box and this list, so both are created before the hook is
  // set.
  Allergies->OnItemsChanged = [this] { UpdateNilKnown(); };
  layout->addWidget(Allergies, 1);
  layout->addWidget(new QLabel("Medication:", page));
  pcMedication = new QTabWidget(page);
  pcMedication->setObjectName("pcMedication");
  edMedicationCurrent = new TfrMedicationList;
  edMedicationCurrent->setObjectName("edMedicationCurrent");
  edMedicationPast = new TfrMedicationList;
  edMedicationPast->setObjectName("edMedicationPast");
  pcMedication->addTab(edMedicationCurrent, "Current Medication");
  pcMedication->addTab(edMedicationPast, "Past Medication");
  pcMedication->setTabVisible(1, false);
  layout->addWidget(pcMedication, 2);
  return page;
}

QWidget* TfrmEHREdit::BuildFamilyHistoryPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Family History:", page));
  frFamilyHistory = new TfrFamilyHistoryList(page);
  frFamilyHistory->setObjectName("frFamilyHistory");
  layout->addWidget(frFamilyHistory, 2);
  layout->addWidget(new QLabel("Social History:", page));
  edSocialHistory = new THL7RichText(page);
  edSocialHistory->setObjectName("edSocialHistory");
  layout->addWidget(edSocialHistory, 1);
  return page;
}

QWidget* TfrmEHREdit::BuildPatientDataPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // The columns are label, edit and units; a null units widget leaves the third column empty, as
  // for the years of drinking.
  auto row = [](QGridLayout* grid, int r, QLabel* label, QWidget* edit, QWidget* units) {
    grid->addWidget(label, r, 0);
    grid->addWidget(edit, r, 1);
    if (units) grid->addWidget(units, r, 2);
  };
  auto label = [page](const char* name, const char* text) {
    auto* l = new QLabel(text, page);
    l->setObjectName(name);
    return l;
  };

  auto* smoking = new QGroupBox("Smoking History", page);
  auto* s = new QGridLayout(smoking);
  cbEverSmoked = new QCheckBox("Ever Smoked?", smoking);
  cbEverSmoked->setObjectName("cbEverSmoked");
  s->addWidget(cbEverSmoked, 0, 0, 1, 3);
  lblCigsCurrent = label("lblCigsCurrent", "Current intake:");
  edCigsCurrent = new TEHRSpinEdit(smoking, "edCigsCurrent", false, false, 1000);
  cbCigsCurrentUnits = UnitCombo(smoking, "cbCigsCurrentUnits", {"cigs/day", "packs/day"});
  row(s, 1, lblCigsCurrent, edCigsCurrent, cbCigsCurrentUnits);
  lblCigsTimeCeased = label("lblCigsTimeCeased", "Time Ceased:");
  // May be left blank: a blank reads as 0, and the time ceased is written only when it is above 0.
  edCigsTimeCeased = new TEHRSpinEdit(smoking, "edCigsTimeCeased", true, false, 500);
  cbCigsTimeCeasedUnits = UnitCombo(smoking, "cbCigsTimeCeasedUnits", {"years", "months", "days"});
  row(s, 2, lblCigsTimeCeased, edCigsTimeCeased, cbCigsTimeCeasedUnits);
  lblCigsLifetime = label("lblCigsLifetime", "Lifetime intake:");
  edCigsLifetime = new TEHRSpinEdit(smoking, "edCigsLifetime", true, false, 500);
  cbCigsLifetimeUnits = UnitCombo(smoking, "cbCigsLifetimeUnits", {"Pack Years", "Packs"});
  // No item is selected, yet the edit part shows "Pack Years", and that text is what UnitText
  // returns.
  cbCigsLifetimeUnits->setCurrentIndex(-1);
  cbCigsLifetimeUnits->setEditText("Pack Years");
  row(s, 3, lblCigsLifetime, edCigsLifetime, cbCigsLifetimeUnits);
  // The clicked signal comes from the user and not from setChecked, so ticking the box while a
  // message loads does not count as an answer. LoadSections sets the flag itself from what the
  // message holds.
  connect(cbEverSmoked, &QCheckBox::clicked, this, [this] {
    smokingAnswered_ = true;
    UpdateSmokingControls();
  });
  // Unlike clicked, textChanged also fires for text set by code, so the time-ceased row follows
  // the intake during loading too.
  connect(edCigsCurrent, &QLineEdit::textChanged, this, [this] { UpdateSmokingControls(); });

  auto* alcohol = new QGroupBox("Alcohol History", page);
  auto* a = new QGridLayout(alcohol);
  cbAlcohol = new QCheckBox("Ever Drank?", alcohol);
  cbAlcohol->setObjectName("cbAlcohol");
  a->addWidget(cbAlcohol, 0, 0, 1, 3);
  lblAlcIntake = label("lblAlcIntake", "Current intake:");
  edAlcIntake = new TEHRSpinEdit(alcohol, "edAlcIntake", false, false, 1000);
  cbAlcIntakeUnits = UnitCombo(alcohol, "cbAlcIntakeUnits", {"gms/day", "std drinks/day"});
  row(a, 1, lblAlcIntake, edAlcIntake, cbAlcIntakeUnits);
  lblAlcCeased = label("lblAlcCeased", "Time Ceased:");
  edAlcCeased = new TEHRSpinEdit(alcohol, "edAlcCeased", true, false, 500);
  cbAlcCeasedUnits = UnitCombo(alcohol, "cbAlcCeasedUnits", {"years", "months", "days"});
  row(a, 2, lblAlcCeased, edAlcCeased, cbAlcCeasedUnits);
  lblAlcYears = label("lblAlcYears", "Years Drinking");
  edAlcYears = new TEHRSpinEdit(alcohol, "edAlcYears", false, false, 1000);
  row(a, 3, lblAlcYears, edAlcYears, nullptr);
  lblAlcAverageIntake = label("lblAlcAverageIntake", "Average intake:");
  edAlcAverageIntake = new TEHRSpinEdit(alcohol, "edAlcAverageIntake", true, false, 500);
  cbAlcAverageIntakeUnits = UnitCombo(alcohol, "cbAlcAverageIntakeUnits", {"drinks/day", "gm/day"});
  // Selects "gm/day", the second item, as the default unit of the average intake.
  cbAlcAverageIntakeUnits->setCurrentIndex(1);
  row(a, 4, lblAlcAverageIntake, edAlcAverageIntake, cbAlcAverageIntakeUnits);
  // The same rule as for smoking: only a click by the user marks the question as answered here, so
  // that an unticked box can later be written as False.
  connect(cbAlcohol, &QCheckBox::clicked, this, [this] {
    drinkingAnswered_ = true;
    UpdateAlcoholControls();
  });
  connect(edAlcIntake, &QLineEdit::textChanged, this, [this] { UpdateAlcoholControls(); });

  auto* baseline = new QGroupBox("Baseline data", page);
  auto* b = new QGridLayout(baseline);
  lblHeight = label("lblHeight", "Height");
  edHeight = new TEHRSpinEdit(baseline, "edHeight", true, true, 1000);
  cbHeightUnits = UnitCombo(baseline, "cbHeightUnits", {"cm", "inches", "m"});
  row(b, 0, lblHeight, edHeight, cbHeightUnits);
  lblWeight = label("lblWeight", "Weight");
  edWeight = new TEHRSpinEdit(baseline, "edWeight", true, false, 1000);
  cbWeightUnits = UnitCombo(baseline, "cbWeightUnits", {"kg", "lbs"});
  row(b, 1, lblWeight, edWeight, cbWeightUnits);

  layout->addWidget(smoking);
  layout->addWidget(alcohol);
  layout->addWidget(baseline);
  layout->addStretch();
  return page;
}

QWidget* TfrmEHREdit::BuildProvidersPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Providers and Roles:", page));
  edProviders = new TfrPRDList(page);
  edProviders->setObjectName("edProviders");
  layout->addWidget(edProviders, 1);
  return page;
}

void TfrmEHREdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // RunForm calls Prepare before the form shows, so prepared_ is usually true by now and cannot
  // mark the first showing alone; shownOnce_ does. Both are read before they are changed.
  const bool first = !prepared_ || !shownOnce_;
  shownOnce_ = true;
  Prepare();
  // What the loaded form holds, once its controls are up, is nothing typed.
  if (first) QMetaObject::invokeMethod(this, [this] { work_.Mark(*this); }, Qt::QueuedConnection);
}

// QDialog calls this for Escape and for closing the window, so those ask about unsaved changes.
// The Cancel action calls QDialog::reject directly and is not asked. The callback handed over runs
// the same OK action as the button, with all its checks.
void TfrmEHREdit::reject() {
  if (AskBeforeDiscarding(*this, work_.Changed(*this), [this] { actOK->trigger(); })) QDialog::reject();
}

void TfrmEHREdit::Prepare() {
  // RunForm calls this and showEvent calls it again. Loading appends rows to the lists, so a
  // second run would show each entry twice. The flag is set before loading, so a load that throws
  // is not repeated.
  if (prepared_) return;
  prepared_ = true;
  // A referral object wins over message text; with neither, the form starts blank.
  if (ReferralSource)
    LoadFromREF();
  else if (!ExistingMessageText.empty())
    LoadFromMessageText();
  // Needed after every load, and for a blank form too: setChecked sends no clicked signal, so
  // nothing else would bring the visible controls in line with the check boxes.
  UpdateSmokingControls();
  UpdateAlcoholControls();
  UpdateNilKnown();
  StatusClient1.SetActive(true);
}

void TfrmEHREdit::UpdateSmokingControls() {
  const bool on = cbEverSmoked->isChecked();
  // The time ceased is asked only of someone who once smoked and now smokes nothing. Ticked with
  // an intake of 0 shows it, and an intake of 20 hides it. WriteHistoryOBX applies the same
  // condition.
  const bool ceased = on && edCigsCurrent->Value() == 0;
  for (QWidget* w : std::initializer_list<QWidget*>{edCigsCurrent, cbCigsCurrentUnits, lblCigsCurrent, edCigsLifetime,
                                                    cbCigsLifetimeUnits, lblCigsLifetime})
    w->setVisible(on);
  for (QWidget* w : std::initializer_list<QWidget*>{edCigsTimeCeased, cbCigsTimeCeasedUnits, lblCigsTimeCeased})
    w->setVisible(ceased);
}

void TfrmEHREdit::UpdateAlcoholControls() {
  const bool on = cbAlcohol->isChecked();
  // Time ceased appears only when the box is ticked and the current intake is 0. Hiding an edit
  // does not clear it, so the writing code has to test the condition again.
  const bool ceased = on && edAlcIntake->Value() == 0;
  for (QWidget* w : std::initializer_list<QWidget*>{edAlcIntake, cbAlcIntakeUnits, lblAlcIntake, edAlcYears,
                                                    lblAlcYears, edAlcAverageIntake, cbAlcAverageIntakeUnits,
                                                    lblAlcAverageIntake})
    w->setVisible(on);
  for (QWidget* w : std::initializer_list<QWidget*>{edAlcCeased, cbAlcCeasedUnits, lblAlcCeased}) w->setVisible(ceased);
}

void TfrmEHREdit::UpdateNilKnown() {
  // Counts rows, including ones not filled in yet. A single row hides and unticks the box, so the
  // form never claims "nil known" beside a listed allergy; after the last row is removed the box
  // returns unticked.
  const bool empty = Allergies->GetItemCount() == 0;
  cbNillKnownAllergies->setVisible(empty);
  if (!empty) cbNillKnownAllergies->setChecked(false);
}

void TfrmEHREdit::StatusChanged(int eventType, int value) {
  if (eventType != kListFocused) return;
  if (Ref<IebLog> log = GetFramework()->GetLog()) log->LogValue(1, "Event", value);
  // A tag of 0 belongs to none of the lists and is ignored, so the last list stays the target.
  if (value > 0) LastList = value;
}

// Adds to the list that last had the focus. After a change of page LastList is 0, and the key does
// nothing until one of the lists is focused again.
void TfrmEHREdit::InsertItem() {
  switch (LastList) {
    case 1:
      frPMH->AddHistoryItem();
      break;
    case 2:
      frPSH->AddHistoryItem();
      break;
    case 3:
      frFamilyHistory->AddHistoryItem();
      break;
    case 4:
      Allergies->AddHistoryItem();
      break;
    case 5:
      edMedicationCurrent->AddMedication();
      break;
    case 6:
      edMedicationPast->AddMedication();
      break;
    case 7:
      edProviders->AddProvider();
      break;
    default:
      break;
  }
}

void TfrmEHREdit::LoadFromREF() {
  // Makes BuildMessage write status "C" and not "F" in both the referral status and the result
  // status.
  EditingExisting = true;
  pcEHR->setCurrentWidget(tsProviders);
  for (int i = 0; i < ReferralSource->GetPRDCount(); ++i) edProviders->LoadPRD(ReferralSource->GetPRD(i));
  pcEHR->setCurrentWidget(tsMedications);
  pcMedication->setCurrentWidget(edMedicationCurrent);
  // A referral whose only allergy is the nil-known code ticks the box and adds no row. With two or
  // more allergies each becomes a row, even if one of them carries that code.
  if (ReferralSource->GetAL1Count() == 1 &&
      CEMatchesCE(ReferralSource->GetAL1(0)->GetAllergy_Code_Mnemonic_Description(), NilKnownCE)) {
    cbNillKnownAllergies->setChecked(true);
  } else {
    for (int i = 0; i < ReferralSource->GetAL1Count(); ++i) Allergies->AddAllergy(ReferralSource->GetAL1(i));
  }
  Reader = CreateArchetypedMessageReader();
  // The drugs, allergies and providers are read from the referral itself, but the history sections
  // go through this reader, which LoadSections requires.
  Reader->ReadREFInterface(ReferralSource);
  Log("REF Tree", Reader->GetStructureText());
  LoadSections();
  pcEHR->setCurrentWidget(tsMedications);
  for (int i = 0; i < ReferralSource->GetDrugCount(); ++i) {
    // LoadOrder receives the whole referral and no index, so the drug has to be selected on the
    // referral first.
    ReferralSource->SetDrugIndex(i);
    edMedicationCurrent->LoadOrder(ReferralSource);
  }
  pcEHR->setCurrentWidget(tsMedicalHistory);
  // Kept for BuildMessage, which puts this patient segment into the new message.
  PID = ReferralSource->GetPID();
}

void TfrmEHREdit::LoadFromMessageText() {
  // A result message carries no allergies, medications or providers, and BuildMessage writes none
  // for it, so both pages that hold them are hidden.
  if (Kind == "ORU") {
    pcEHR->setTabVisible(pcEHR->indexOf(tsMedications), false);
    pcEHR->setTabVisible(pcEHR->indexOf(tsProviders), false);
  }
  Reader = MakeRef<TArchetypedMessageReader>();
  Reader->ReadHL7String(ExistingMessageText, 0);
  LoadSections();
  pcEHR->setCurrentWidget(tsMedicalHistory);
  // The patient of the loaded message replaces whatever PID held before.
  PID = Reader->GetPID();
}

// Fills the history, social and patient-data controls from Reader, which the caller must have set
// and loaded. Rows are added to what the lists already hold, so this is meant to run once per
// form.
void TfrmEHREdit::LoadSections() {
  Assert(static_cast<bool>(Reader), "LoadSections needs a reader");
  Ref<ICENPastHistory> history = MakeRef<TCENPastHistory>(Reader);
  pcEHR->setCurrentWidget(tsMedicalHistory);
  if (Ref<IebLog> log = GetFramework()->GetLog()) log->LogValue(1, "PHx Count", history->GetPastMedicalHistoryCount());
  for (int i = 0; i < history->GetPastMedicalHistoryCount(); ++i) {
    Ref<ISnomedContextObject> item = history->GetPastMedicalHistoryItem(i);
    Log("Past History", CEToDisplayText(item->GetItemCode(), false, true));
    // Items without a code or text are skipped here and in the two loops that follow, so a row's
    // position on the form can differ from its position in the message.
    if (Coded(item)) frPMH->AddHistoryItem(item);
  }
  for (int i = 0; i < history->GetPastSurgicalHistoryCount(); ++i)
    if (Ref<ISnomedContextObject> item = history->GetPastSurgicalHistoryItem(i); Coded(item)) frPSH->AddHistoryItem(item);

  pcEHR->setCurrentWidget(tsFamilyHistory);
  for (int i = 0; i < history->GetFamilyHistoryCount(); ++i)
    if (Ref<ISnomedContextObject> item = history->GetFamilyHistoryItem(i); Coded(item))
      frFamilyHistory->AddHistoryItem(item);
  edSocialHistory->Clear();
  edSocialHistory->SetHL7Text(history->GetSocialHistoryNotes());

  pcEHR->setCurrentWidget(tsPatientData);
  double value = 0;
  Ref<IHL7CE> units;
  // An answer the message holds, True or False, is the patient's answer.
  auto answered = [this](const char* path) {
    // Looks up the node at a path of the history archetype. A placeholder only fills a gap in the
    // numbering and is not an answer.
    TArchetypeNode* node = nullptr;
    return Reader->FindArchetypedDataNode(kPatientHistoryArchetype, path, node, 0) && node && !node->IsPlaceholder();
  };
  // The paths are the sub-IDs at which WriteHistoryOBX writes the two yes/no answers. A stored
  // False leaves the box unticked but sets the flag, so False is written again on saving and does
  // not vanish.
  drinkingAnswered_ = answered("1.6.1.1");
  smokingAnswered_ = answered("1.5.1.1");
  Ref<ICENAlcoholHistory> alcohol = history->GetAlcoholHistory();
  if (alcohol->EverDrunk()) {
    cbAlcohol->setChecked(true);
    // Each getter returns false when the message has no such value, and the control then keeps its
    // default. The same two variables are reused for every quantity, so they mean something only
    // right after a getter has returned true.
    if (alcohol->GetCurrentDrinking(value, units)) {
      edAlcIntake->setText(ToQString(DecimalText(value)));
      ShowUnits(cbAlcIntakeUnits, units);
    }
    if (alcohol->GetLastDrankAlcohol(value, units)) {
      edAlcCeased->setText(ToQString(DecimalText(value)));
      ShowUnits(cbAlcCeasedUnits, units);
    }
    // The years field has no unit box, so a value is taken only if its unit is "years" or "yrs" in
    // any case; 18 months would otherwise show as 18 years.
    if (alcohol->GetYearsAlcoholConsumed(value, units) && units &&
        (SameText(units->GetIdentifier(), "years") || SameText(units->GetIdentifier(), "yrs")))
      edAlcYears->SetValue(static_cast<int>(std::trunc(value)));
    if (alcohol->GetMaximumStandardDrinks(value, units)) {
      edAlcAverageIntake->SetValue(static_cast<int>(std::trunc(value)));
      ShowUnits(cbAlcAverageIntakeUnits, units);
    }
  }
  Ref<ICENSmokingHistory> smoking = history->GetSmokingHistory();
  if (smoking->EverSmoked()) {
    cbEverSmoked->setChecked(true);
    // Pairs each getter with the edit and the unit box it fills, so one loop handles all three
    // quantities. A further quantity needs only another entry here.
    const std::pair<bool (ICENSmokingHistory::*)(double&, Ref<IHL7CE>&), std::pair<TEHRSpinEdit*, QComboBox*>>
        quantities[] = {{&ICENSmokingHistory::GetCurrentTobaccoIntake, {edCigsCurrent, cbCigsCurrentUnits}},
                        {&ICENSmokingHistory::GetTimeCeased, {edCigsTimeCeased, cbCigsTimeCeasedUnits}},
                        {&ICENSmokingHistory::GetLifetimeIntake, {edCigsLifetime, cbCigsLifetimeUnits}}};
    for (const auto& [get, controls] : quantities)
      if (((*smoking).*get)(value, units)) {
        // These edits hold whole numbers, so 12.5 is shown as 12.
        controls.first->SetValue(static_cast<int>(std::trunc(value)));
        ShowUnits(controls.second, units);
      }
  }
  Ref<ICENBaselineData> baseline = history->GetBaselineData();
  if (baseline->GetHeight(value, units)) {
    // Set as text and not as a whole number, so a height of 172.5 keeps its fraction.
    edHeight->setText(ToQString(DecimalText(value)));
    ShowUnits(cbHeightUnits, units);
  }
  if (baseline->GetWeight(value, units)) {
    edWeight->setText(ToQString(DecimalText(value)));
    ShowUnits(cbWeightUnits, units);
  }
}

namespace {

// Text typed into a concept field without choosing a concept.
std::string UncodedText(TSnomedControl* field) {
  // Three cases in order: a value with an identifier is coded and returns empty; a value with text
  // alone returns that text; otherwise the inner edit is read, which catches typing that never
  // became a value. The result is trimmed, so blanks alone count as nothing typed.
  Ref<IHL7CE> value = field->GetValue();
  if (value && !value->GetIdentifier().empty()) return {};
  if (value && !Trim(value->GetText()).empty()) return Trim(value->GetText());
  const QLineEdit* typed = field->findChild<QLineEdit*>();
  return typed ? Trim(FromQString(typed->text())) : std::string();
}

}  // namespace

// Finds the first row that could not be written to the message as it stands and describes it for
// the user; an empty result means that every row checked can be stored. The lists are checked in a
// fixed order and only one problem is reported at a time, so the user corrects a row and presses
// OK again.
std::string TfrmEHREdit::UnstorableLine() {
  auto line = [](const char* list, int i, const std::string& text, const char* what) {
    return std::string(list) + ", line " + std::to_string(i + 1) + ": \"" + text + "\" " + what;
  };
  const char* const uncoded = "is not a coded term. Choose a term from the list or clear the line.";
  for (const auto& [list, name] : {std::pair{frPMH, "Past Medical History"}, std::pair{frPSH, "Past Surgical History"}})
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (const std::string text = UncodedText(list->Item(i)->edProblem); !text.empty())
        return line(name, i, text, uncoded);
  for (int i = 0; i < frFamilyHistory->GetItemCount(); ++i)
    if (const std::string text = UncodedText(frFamilyHistory->Item(i)->edCondition); !text.empty())
      return line("Family History", i, text, uncoded);
  if (Kind == "ORU") return {};
  // A referral also carries the allergies, medications and providers.
  for (int i = 0; i < Allergies->GetItemCount(); ++i) {
    TfrAllergies* allergy = Allergies->Item(i);
    if (const std::string text = UncodedText(allergy->edAllergyTo); !text.empty())
      return line("Allergies", i, text, uncoded);
    Ref<IHL7CE> substance = allergy->edAllergyTo->GetValue();
    // A coded substance is not enough for an allergy; a combo index below 0 means that no type has
    // been chosen.
    if (substance && !substance->GetIdentifier().empty() && allergy->edAllergyType->currentIndex() < 0)
      return line("Allergies", i, substance->GetText(), "has no allergy type. Choose a type or clear the line.");
  }
  for (int i = 0; i < edMedicationCurrent->GetCount(); ++i) {
    TfrMedication* medication = edMedicationCurrent->Panel(i)->Frame();
    Ref<IHL7CE> product = medication->edMedication->GetValue();
    // A product counts as chosen only with an identifier. A row whose product is blank passes this
    // test, but its indication is still checked next.
    if (const std::string text = Trim(product->GetText()); product->GetIdentifier().empty() && !text.empty())
      return line("Medication", i, text, "is not a product from the list. Choose one from the list or clear the line.");
    if (const std::string text = UncodedText(medication->edIndication); !text.empty())
      return line("Medication", i, text, uncoded);
  }
  for (int i = 0; i < edProviders->GetCount(); ++i) {
    TfrPRDSegment* row = edProviders->Item(i);
    // Tested before the check for a missing provider, so a typed name that was not recognised is
    // quoted back to the user and not reported as an absent provider.
    if (const std::string text = Trim(row->edXCN->Text()); !text.empty() && !row->edXCN->HasValidXCN())
      return line("Providers", i, text,
                  "is not a provider the program knows. Choose one with the look-up button or clear the line.");
    // A row that is blank throughout passes; BuildMessage leaves it out.
    if (!row->HasProvider() && !row->IsBlank())
      return "Providers, line " + std::to_string(i + 1) +
             " has roles or dates but no provider. Choose one with the \"...\" button or delete the line.";
  }
  return {};
}

// The gate between OK and closing the form. It checks the rows first, then that a referral names a
// provider, and builds the message only when both hold. On false nothing has been built and the
// user has been told why.
bool TfrmEHREdit::Confirm() {
  if (const std::string line = UnstorableLine(); !line.empty()) {
    ShowMessage(line);
    return false;
  }
  // A row without a provider is no provider: it writes nothing.
  int providers = 0;
  for (int i = 0; i < edProviders->GetCount(); ++i) providers += edProviders->Item(i)->HasProvider() ? 1 : 0;
  // Only kind "REF" has to name a provider. Counting the rows would not do, since a blank row is
  // allowed to stay in the list.
  if (Kind == "REF" && providers == 0) {
    ShowMessage(kNoProvider);
    return false;
  }
  BuildMessage();
  return true;
}

void TfrmEHREdit::BuildMessage() {
  // Starts from an empty model, so that building again does not add to the segments of an earlier
  // run.
  HL7Model.Clear();
  // Chosen by "ORU" alone: any other kind is built as a referral.
  const bool referral = Kind != "ORU";
  if (referral) {
    HL7Model.NewEHRUpdate();
    Ref<IRF1> rf1 = HL7Model.GetRF1();
    // CopyCE fills the field object that the segment already owns. For an edited referral the text
    // is "C^^HL70283", for a new one "F^^HL70283".
    CopyCE(CE(std::string(EditingExisting ? "C" : "F") + "^^HL70283"), rf1->GetReferral_Status());
    CopyCE(CE("UHR^Update Health Record^HL70282"), rf1->GetReferral_Disposition(0));
    CopyCE(CE("NOT^Notification^HL70281"), rf1->GetReferral_Type());
    // Rows without a provider, or for which the list returns no segment, are left out.
    for (int i = 0; i < edProviders->GetCount(); ++i)
      if (edProviders->Item(i)->HasProvider())
        if (Ref<IPRD> prd = edProviders->GetPRD(i)) CopyPRD(prd, HL7Model.AddPRD());
    // Records whether an allergy was really written. A row may yield no segment, so the number of
    // rows would not tell.
    bool added = false;
    for (int i = 0; i < Allergies->GetItemCount(); ++i) {
      Ref<IAL1> al1;
      if (Allergies->GetItemAL1(i, al1)) {
        HL7Model.GetAllergies()->Add(al1);
        added = true;
      }
    }
    // Nil known is written as a single AL1 with the nil-known code, and only when no real allergy
    // was. That is the form LoadFromREF recognises, so the tick survives saving and loading.
    if (!added && cbNillKnownAllergies->isChecked()) {
      Ref<IAL1> al1 = As<IAL1>(THL7ComboBase::NewSegment("AL1", nullptr));
      al1->SetAllergy_Type("DA");
      CopyCE(NilKnownCE, al1->GetAllergy_Code_Mnemonic_Description());
      HL7Model.GetAllergies()->Add(al1);
    }
  } else {
    HL7Model.NewResult();
  }
  HL7Model.SetPID(PID);

  Ref<IOBR> obr = HL7Model.GetOBR();
  CopyCE(CE("4908009^Patient History^SNOMED-CT"), obr->GetUniversal_Service_ID());
  obr->SetObservation_Date(NowAsHL7TS(kMinute, true));
  obr->SetResult_Status(EditingExisting ? "C" : "F");
  // Can be null; both provider fields of the OBR are then left unset and the rest of the message
  // is still built.
  Ref<IHL7XCN> provider = LoggedInProvider();
  if (provider) obr->GetPrincipal_Result_Interpreter()->SetName(provider);
  obr->SetSet_ID("1");
  obr->SetResult_Status_Date(NowAsHL7TS(kSecond, true));
  if (provider) obr->SetOrdering_Provider(0, provider);

  // The model has to be complete before the message is built from it below, so the observations
  // and medications are added first.
  WriteHistoryOBX();
  if (referral) edMedicationCurrent->SaveTo(HL7Model.GetMedications());

  THL7Combo combo;
  HL7Model.AddPITDisplay = false;
  if (referral)
    HL7Model.BuildReferral(combo);
  else
    HL7Model.BuildResultMessage(combo, false);
  // The result of the whole form: RunForm hands this text to the caller once the dialog has been
  // accepted.
  BuiltText = combo.GetMessageText();
}

// Writes the history as a tree of OBX segments whose sub-ID is the path of the node: "1" is the
// root, "1.1" to "1.7" are the sections, and longer paths lie inside them. Headings are written
// even for empty lists, except for social history and baseline data, which appear only when they
// have content. The paths have to stay as they are for LoadSections to find the values again.
void TfrmEHREdit::WriteHistoryOBX() {
  const std::string S = HistoryShortCode();
  // Captured by reference and shared by all the helpers below, so set IDs run 1, 2, 3 in writing
  // order over all sections, even where the paths have gaps.
  int32_t counter = 1;
  // One OBX at the node path, OBX-3 from its components.
  auto add = [&](const std::string& subID, const char* valueType, const std::string& identifier) {
    Ref<IOBX> obx = HL7Model.AddOBX();
    obx->SetSet_ID(std::to_string(counter++));
    obx->SetValue_Type(valueType);
    CopyCE(CE(identifier), obx->GetObservation_Identifier());
    obx->SetObservation_SubID(subID);
    obx->SetObserv_Results_Status("F");
    return obx;
  };
  // Both the question and the answer are given as "^" text; the answer is copied into the first
  // observation value of the new OBX.
  auto coded = [&](const std::string& subID, const std::string& identifier, const std::string& value) {
    Ref<IOBX> obx = add(subID, "CE", identifier);
    CopyCE(CE(value), As<IHL7CE>(As<IOBXValues>(obx)->GetObservationValue(0)));
    return obx;
  };
  auto text = [&](const std::string& subID, const std::string& identifier, const std::string& value) {
    add(subID, "FT", identifier)->SetObservation_Value(0, value);
  };
  // The value goes out as text. The unit fills the identifier of the units field, which is the
  // part ShowUnits compares with its items on loading.
  auto quantity = [&](const std::string& subID, const std::string& identifier, const std::string& value,
                      const std::string& unit, const char* unitSystem) {
    Ref<IOBX> obx = add(subID, "NM", identifier);
    obx->SetObservation_Value(0, value);
    Ref<IHL7CE> units = obx->GetUnits();
    units->SetIdentifier(unit);
    units->SetNameOfCodingSystem(unitSystem);
  };
  auto yesNo = [](bool on) { return std::string(on ? "31874001^True^SNOMED-CT" : "64100000^False^SNOMED-CT"); };
  const std::string notesID = "^Notes^^at0006^^" + S;

  // The root names the archetype the paths below belong to. LoadSections looks its nodes up under
  // the same constant, so the two must not differ.
  Ref<IOBX> root = add("1", "RP", "ENTRY^^EN 13606");
  Ref<IHL7RP> rp = As<IHL7RP>(As<IOBXValues>(root)->GetObservationValue(0));
  rp->SetPointer(kPatientHistoryArchetype);
  Ref<IHL7HD> application = rp->GetApplicationID();
  application->SetNameSpaceID("Patient History");
  application->SetUniversalID(S);
  application->SetUniversalIDType("L");
  rp->SetTypeOfData("TX");
  rp->SetSubType("Octet-stream");

  // Past medical and past surgical history.
  const struct {
    TfrPastHistoryList* list;
    const char* path;
    const char* heading;
    const char* name;
    const char* at;
    const char* finding;
  } pastLists[] = {{frPMH, "1.1", "15431-0^^LN^CLUSTER^^EN 13606", "Past Medical History", "at0002", "246090004"},
                   {frPSH, "1.2", "8251-1^^LN^CLUSTER^^EN 13606", "Past Surgical History", "at0003", "363589002"}};
  for (const auto& past : pastLists) {
    coded(past.path, past.heading, std::string("^") + past.name + "^^" + past.at + "^^" + S);
    // Runs before the loop so that the numbering has no holes: of three rows with the second
    // empty, the others become items 1 and 2. The empty rows disappear from the form as well.
    past.list->RemoveEmptyItems();
    for (int i = 0; i < past.list->GetItemCount(); ++i) {
      // The second medical item gets "1.1.1.1.2", so its finding is at "1.1.1.1.2.4.1.1" and its
      // notes at "1.1.1.1.2.4.2". Surgical items follow the same pattern under "1.2".
      const std::string item = std::string(past.path) + ".1.1." + std::to_string(i + 1);
      Ref<IOBX> obx = add(item + ".4.1.1", "CE", std::string(past.finding) + "^^SNOMED-CT");
      past.list->WriteItemValue(i, obx);
      if (std::string notes; past.list->GetItemNotes(i, notes)) text(item + ".4.2", notesID, notes);
    }
  }

  // Family history.
  coded("1.3", "8262-8^^LN^CLUSTER^^EN 13606", "^Family History^^at0004^^" + S);
  frFamilyHistory->RemoveEmptyItems();
  for (int i = 0; i < frFamilyHistory->GetItemCount(); ++i) {
    const std::string item = "1.3.1.1." + std::to_string(i + 1);
    Ref<IHL7CE> value;
    // The relative and the not-present context are written only when the row has them, at ".1" and
    // ".3" of the item. The finding at ".4.1.1" is written for every row left after the empty ones
    // are removed.
    if (frFamilyHistory->GetRelative(i, value)) {
      Ref<IOBX> obx = add(item + ".1", "CE", "408732007^Subject Relationship Context^SNOMED-CT");
      CopyCE(value, As<IHL7CE>(As<IOBXValues>(obx)->GetObservationValue(0)));
    }
    if (frFamilyHistory->GetNotPresentContext(i, value)) {
      Ref<IOBX> obx = add(item + ".3", "CE", "408729009^Finding Context^SNOMED-CT");
      CopyCE(value, As<IHL7CE>(As<IOBXValues>(obx)->GetObservationValue(0)));
    }
    frFamilyHistory->WriteItemValue(i, add(item + ".4.1.1", "CE", "246090004^^SNOMED-CT"));
    if (std::string notes; frFamilyHistory->GetItemNotes(i, notes)) text(item + ".4.2", notesID, notes);
  }

  // Social history.
  if (const std::string social = HistoryNotesText(*edSocialHistory); !social.empty()) {
    // The heading is inside the condition, so a record without social notes has no "1.4" section
    // at all.
    coded("1.4", "8264-4^^LN^CLUSTER^^EN 13606", "^Social History^^at0005^^" + S);
    text("1.4.1.1", notesID, social);
  }

  // Smoking.
  coded("1.5", "8265-1^^LN^CLUSTER^^EN 13606", "^Smoking History^^at0047^^" + S);
  // A question left unanswered is not written as "never".
  const bool smoked = cbEverSmoked->isChecked();
  // Three outcomes: ticked writes True, unticked but answered writes False, and unticked without
  // an answer writes no OBX, leaving the question open for the next reader.
  if (smoked || smokingAnswered_) coded("1.5.1.1", "^Ever Smoker^^at0050^^" + S, yesNo(smoked));
  if (smoked) {
    // The current intake is written even when it is 0, since that 0 says that the patient has
    // stopped.
    const int current = edCigsCurrent->Value();
    quantity("1.5.1.2.1", "^Current tobacco intake^^at0048^^" + S, std::to_string(current),
             UnitText(cbCigsCurrentUnits), "L");
    // A hidden edit keeps its number. With a current intake of 20 and an old 5 in the time-ceased
    // field, only the intake is written.
    if (current == 0 && edCigsTimeCeased->Value() > 0)
      quantity("1.5.1.2.2", "^Time Ceased^^at0049^^" + S, std::to_string(edCigsTimeCeased->Value()),
               UnitText(cbCigsTimeCeasedUnits), "L");
    if (edCigsLifetime->Value() > 0)
      quantity("1.5.1.2.3", "266918002^Lifetime Intake^SNOMED-CT^at0052^^" + S, std::to_string(edCigsLifetime->Value()),
               UnitText(cbCigsLifetimeUnits), "L");
  }

  // Alcohol.
  coded("1.6", "8266-9^^LN^CLUSTER^^EN 13606", "^Alcohol History^^at0053^^" + S);
  const bool drank = cbAlcohol->isChecked();
  // Follows the smoking rule: an unticked box becomes False only if the user clicked it or the
  // loaded message already held an answer.
  if (drank || drinkingAnswered_) coded("1.6.1.1", "^Ever drank alcohol^^at0054^^" + S, yesNo(drank));
  if (drank) {
    const int current = edAlcIntake->Value();
    quantity("1.6.1.2.1", "160573003^Current drinking^SNOMED-CT^at0056^^" + S, std::to_string(current),
             UnitText(cbAlcIntakeUnits), "L");
    // Written only for someone who no longer drinks and gave a time above 0, matching when the
    // field is visible.
    if (current == 0 && edAlcCeased->Value() > 0)
      quantity("1.6.1.2.2", "^Last Drank Alcohol^^at0057^^" + S, std::to_string(edAlcCeased->Value()),
               UnitText(cbAlcCeasedUnits), "ISO+");
    // The unit is always "years", one of the two that LoadSections accepts for this field.
    if (edAlcYears->Value() != 0)
      quantity("1.6.1.2.3", "^Years Alcohol consumed^^at0058^^" + S, std::to_string(edAlcYears->Value()), "years",
               "ISO+");
    if (edAlcAverageIntake->Value() != 0)
      quantity("1.6.1.2.4", "^Maximum Standard Drinks^^at0059^^" + S, std::to_string(edAlcAverageIntake->Value()),
               UnitText(cbAlcAverageIntakeUnits), "L");
  }

  // Baseline data. A blank height or weight is no measurement: it writes
  // nothing, as "0" does, so that nothing reads back as 0.
  const std::string height = FromQString(edHeight->text().trimmed());
  const std::string weight = FromQString(edWeight->text().trimmed());
  auto measured = [](const std::string& value) { return !value.empty() && value != "0"; };
  // The "1.7" heading appears only if at least one of the two is measured, and each is then tested
  // again. The texts are written as typed, so a height of "172.5" is not cut to 172.
  if (measured(height) || measured(weight)) {
    coded("1.7", "8267-7^^LN^CLUSTER^^EN 13606", "^Baseline Data^^at0060^^" + S);
    if (measured(height))
      quantity("1.7.1", "50373000^Height^SNOMED-CT^at0061^^" + S, height, UnitText(cbHeightUnits), "ISO+");
    if (measured(weight))
      quantity("1.7.2", "27113001^Weight^SNOMED-CT^at0062^^" + S, weight, UnitText(cbWeightUnits), "ISO+");
  }
}

// ---- entry points ----

namespace {

// Loading runs before the form shows, so that its errors reach the caller.
bool RunForm(TfrmEHREdit& form, std::string& text) {
  form.Prepare();
  // Accepting happens only after Confirm has built the message, so BuiltText is ready here. On any
  // other ending the caller's text is left untouched.
  if (form.exec() != QDialog::Accepted) return false;
  text = form.BuiltText;
  return true;
}

}  // namespace

// Starts a blank record: no source is set, so the patient has to come from the caller. Like the
// other two entry points it sets the members before RunForm, because Prepare reads them.
bool EditEHR(std::string& text, const Ref<IPID>& pid, const std::string& kind) {
  TfrmEHREdit form(QApplication::activeWindow());
  form.PID = pid;
  form.Kind = kind;
  return RunForm(form, text);
}

// The patient is taken from the referral, and as the kind is "REF" the form cannot be accepted
// without a provider.
bool EditEHRFromREF(const Ref<IMESSAGE_REF>& referral, std::string& text) {
  TfrmEHREdit form(QApplication::activeWindow());
  form.Kind = "REF";
  form.ReferralSource = referral;
  return RunForm(form, text);
}

// The patient comes from the message text. The kind decides which pages show and which sort of
// message is built; it is not derived from the text.
bool EditEHRFromText(const std::string& existing, std::string& text, const std::string& kind) {
  TfrmEHREdit form(QApplication::activeWindow());
  form.ExistingMessageText = existing;
  form.Kind = kind;
  return RunForm(form, text);
}

}  // namespace qv
