/*
 * Builds the editable rows for past history, family history and allergies, and moves their values
 * between widgets and HL7 segments. A list adds a panel to its grid, the panel creates one item
 * frame and collapses it, and the list can then load that frame from a history item or an AL1. On
 * the way out, calls on the list go by row index to the frame, which fills the caller's OBX or
 * makes a new AL1. The frames also watch the application's focus, to show one label while they
 * hold it.
 */
#include "clinical/ui/history_frames.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "clinical/eb_ehr_data.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "framework/framework.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "platform/class_registry.h"
#include "platform/ui/qt_text.h"
#include "terminology/ui/snomed_control.h"
#include "terminology/ui/snomed_lite_combo.h"

namespace qv {

namespace {

constexpr int32_t kItemClicked = 33;
// Red FF, green FB, blue F0: the condition is marked absent.
const QColor kNotPresentColour(0xFF, 0xFB, 0xF0);

// Static objects that register the panel classes by name as the program loads. The same strings
// are passed by the list constructors and returned by ClassName, so a renamed class must change in
// all three places.
const TClassRegistration<TebPastHistoryPanel> pastHistoryPanel("TebPastHistoryPanel");
const TClassRegistration<TebFamilyHistoryPanel> familyHistoryPanel("TebFamilyHistoryPanel");
const TClassRegistration<TebAllergiesPanel> allergiesPanel("TebAllergiesPanel");

QLabel* Label(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, w, 16);
  return label;
}

TSnomedControl* SnomedControl(QWidget* parent, const char* name, TsmTopLevelConcept hierarchy) {
  auto* control = new TSnomedControl(parent);
  control->setObjectName(name);
  control->SetMIMSDrug(false);
  control->SetTopLevelConcept(hierarchy);
  // What was typed stays for OK to refuse by name; it is never lost unseen.
  control->SetKeepTypedText(true);
  return control;
}

THL7RichText* NotesEditor(QWidget* parent) {
  auto* notes = new THL7RichText(parent);
  notes->setObjectName("edNotes");
  // Framed: a row that is not selected is as white as the box.
  notes->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // The box starts at 52, below the collapsed height of 32, and ends at 52 + 58 = 110, inside the
  // expanded height of 115 that both frames with notes use.
  notes->setGeometry(22, 52, 514, 58);
  return notes;
}

THL7LookupComboBox* LookupCombo(QWidget* parent, const char* name, const char* table) {
  auto* combo = new THL7LookupComboBox(parent);
  combo->setObjectName(name);
  combo->AllowBlank = true;
  combo->ShowCodes = false;
  combo->LoadTable(table);
  return combo;
}

void ShowHL7Date(THL7DateEdit* edit, const std::string& date) {
  // A date the edit cannot read is logged and left out, so that one bad
  // date does not keep the rest of the history from loading.
  try {
    edit->SetHL7Value(date);
  } catch (const std::exception& e) {
    if (Ref<IebLog> log = GetFramework()->GetLog()) log->LogException(e);
    return;
  }
  // A value the edit shows less precisely (seconds, a zone) keeps its
  // digits as they stand, so it reads back unchanged.
  if (edit->GetHL7Value() != date) edit->setText(ToQString(date));
}

void ShowNotes(THL7RichText* edit, const std::string& notes) {
  edit->Clear();
  edit->SetHL7Text(notes);
}

// A null value, a code without text and a text without a code all count as no content.
bool HasCodeAndText(TSnomedControl* control) {
  Ref<IHL7CE> value = control->GetValue();
  return value && !value->GetIdentifier().empty() && !value->GetText().empty();
}

// OBX-2 "CE" and the coded value as the first OBX-5.
void WriteCodedValue(TSnomedControl* control, const Ref<IOBX>& obx) {
  // In HL7, OBX-2 names the data type of OBX-5, so the type is set before the value is fetched as
  // a CE.
  obx->SetValue_Type("CE");
  CopyCE(control->GetValue(), As<IHL7CE>(As<IOBXValues>(obx)->GetObservationValue(0)));
}

// The string is overwritten in either case; a box holding nothing but line ends gives an empty
// string and false.
bool NotesOf(THL7RichText* edit, std::string& notes) {
  notes = HistoryNotesText(*edit);
  return !notes.empty();
}

void BroadcastClicked(int tag) { GetFramework()->GetStatusManager()->SignalEvent(kItemClicked, std::string(), tag, 0); }

}  // namespace

std::string HistoryShortCode() { return HashedCode(kPatientHistoryArchetype); }

// All line ends at the end go, not just the last one: "a\r\n\r\n" becomes "a". Breaks inside the
// text stay, and a box of blank lines becomes empty.
std::string HistoryNotesText(const THL7RichText& edit) {
  std::string notes = edit.GetHL7Text();
  while (!notes.empty() && (notes.back() == '\r' || notes.back() == '\n')) notes.pop_back();
  return notes;
}

// ---- TfrHistoryItem ----

TfrHistoryItem::TfrHistoryItem(QWidget* parent, int expandedHeight) : QFrame(parent), expandedHeight_(expandedHeight) {
  resize(600, expandedHeight);
  // Both images sit at the same spot and are both unhidden until the first SetExpanded. That call
  // cannot be made in this constructor, because ShowDetails and FocusAfter are pure virtual here.
  imgCollapsed = new QLabel(this);
  imgCollapsed->setObjectName("imgCollapsed");
  imgCollapsed->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16));
  imgCollapsed->setGeometry(2, 8, 16, 16);
  imgExpanded = new QLabel(this);
  imgExpanded->setObjectName("imgExpanded");
  imgExpanded->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16));
  imgExpanded->setGeometry(2, 8, 16, 16);
  imgCollapsed->installEventFilter(this);
  imgExpanded->installEventFilter(this);
  // The signal reports every focus change in the application, so each frame compares the old and
  // the new widget. A move from one child to another gives true for both and no notice; a null
  // widget, as when the application loses the focus, counts as outside.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    const bool was = Holds(old), is = Holds(now);
    if (is && !was) Entered();
    if (was && !is) Left();
  });
}

// The focus leaves the children while the widget goes: no more notices.
TfrHistoryItem::~TfrHistoryItem() { disconnect(qApp, nullptr, this, nullptr); }

// isAncestorOf stops at window borders, so a child shown as a window of its own does not count as
// held.
bool TfrHistoryItem::Holds(QWidget* widget) const { return widget && (widget == this || isAncestorOf(widget)); }

// Does its work even when the state is unchanged, and always ends by asking for the focus.
void TfrHistoryItem::SetExpanded(bool on) {
  expanded_ = on;
  resize(width(), on ? expandedHeight_ : CollapsedHeight);
  // The details are switched before the focus moves, because FocusAfter may name a field that was
  // hidden until now and a hidden widget does not take the focus.
  ShowDetails(on);
  imgCollapsed->setVisible(!on);
  imgExpanded->setVisible(on);
  if (QWidget* focus = FocusAfter(on)) focus->setFocus();
}

bool TfrHistoryItem::eventFilter(QObject* watched, QEvent* event) {
  // An event the helper reports as handled stops here and does not reach the image label.
  if (ExpandImageEvent(watched, event, imgCollapsed, imgExpanded, [this](bool on) { SetExpanded(on); })) return true;
  return QFrame::eventFilter(watched, event);
}

// ---- TfrPastHistory ----

TfrPastHistory::TfrPastHistory(QWidget* parent) : TfrHistoryItem(parent, 115) {
  setObjectName("frPastHistory");
  edProblem = SnomedControl(this, "edProblem", tlNull);
  edProblem->setGeometry(22, 5, 380, 22);
  lblDate = Label(this, "lblDate", "Date:", 410, 8, 34);
  edDate = new THL7DateEdit(this);
  edDate->setObjectName("edDate");
  edDate->HL7MinimumMask = "YYYY";
  edDate->setGeometry(446, 5, 90, 22);
  lblNotes = Label(this, "lblNotes", "Notes:", 22, 36, 60);
  edNotes = NotesEditor(this);
  // Hidden until Entered shows it, and hidden again by Left.
  lblDate->hide();
}

// Date and notes are not looked at: a row with notes but no coded problem reports no content.
bool TfrPastHistory::HasContent() { return HasCodeAndText(edProblem); }

void TfrPastHistory::LoadItem(const Ref<ISnomedContextObject>& item) {
  ShowHL7Date(edDate, item->GetDate());
  edProblem->SetValue(item->GetItemCode());
  ShowNotes(edNotes, item->GetNotes());
}

// The notes are not part of the OBX value; the list gives them out separately through
// GetItemNotes.
void TfrPastHistory::WriteItemValue(const Ref<IOBX>& obx) {
  WriteCodedValue(edProblem, obx);
  obx->SetDate_Of_Observation(edDate->GetHL7Value());
}

void TfrPastHistory::ShowDetails(bool on) {
  edNotes->setVisible(on);
  lblNotes->setVisible(on);
}

// The cast gives both branches the common type QWidget*, since the two editors are of different
// classes.
QWidget* TfrPastHistory::FocusAfter(bool expanded) { return expanded ? static_cast<QWidget*>(edNotes) : edProblem; }

void TfrPastHistory::Entered() {
  lblDate->show();
  // True only when the frame itself, not a child, received the focus; it is then passed on to the
  // first field. That second change stays inside the frame, so Entered does not run again for it.
  if (QApplication::focusWidget() == this) edProblem->setFocus();
  BroadcastClicked(Tag);
}

void TfrPastHistory::Left() { lblDate->hide(); }

void TfrPastHistory::mouseReleaseEvent(QMouseEvent* event) {
  // A QFrame does not take the focus on a click by default, so a click on its bare surface would
  // not reach Entered; the tag is sent from here as well.
  BroadcastClicked(Tag);
  TfrHistoryItem::mouseReleaseEvent(event);
}

// ---- TfrFamilyHistory ----

TfrFamilyHistory::TfrFamilyHistory(QWidget* parent) : TfrHistoryItem(parent, 115) {
  setObjectName("frFamilyHistory");
  edCondition = SnomedControl(this, "edCondition", tlClinicalFinding);
  edCondition->setGeometry(22, 5, 300, 22);
  // The Window colour set by SetNotPresent is painted as the control's background only with
  // auto-fill on.
  edCondition->setAutoFillBackground(true);
  cbNotPresent = new QCheckBox("Not present", this);
  cbNotPresent->setObjectName("cbNotPresent");
  cbNotPresent->setGeometry(328, 5, 100, 22);
  // The clicked signal is sent for user clicks and not for setChecked, so the setChecked inside
  // SetNotPresent does not call back into it.
  connect(cbNotPresent, &QCheckBox::clicked, this, [this] { SetNotPresent(cbNotPresent->isChecked()); });
  lblRelative = Label(this, "lblRelative", "Relative:", 432, 8, 50);
  edRelative = new TebSnomedFragmentSelectionCombo(this);
  edRelative->setObjectName("edRelative");
  edRelative->SetFragmentName("Relative");
  // A relative typed by hand is written as text.
  edRelative->KeepTypedText = true;
  edRelative->setGeometry(484, 5, 150, 22);
  lblNotes = Label(this, "lblNotes", "Notes:", 22, 36, 60);
  edNotes = NotesEditor(this);
  lblRelative->hide();
}

bool TfrFamilyHistory::HasContent() { return HasCodeAndText(edCondition); }

// Sets the box and the tint together, for a click as well as for a loaded item, so the two do not
// drift apart.
void TfrFamilyHistory::SetNotPresent(bool on) {
  cbNotPresent->setChecked(on);
  QPalette colours = edCondition->palette();
  // When off, the colours come from the frame's own palette, because the control's palette may
  // still hold the tint.
  colours.setColor(QPalette::Base, on ? kNotPresentColour : palette().color(QPalette::Base));
  colours.setColor(QPalette::Window, on ? kNotPresentColour : palette().color(QPalette::Window));
  edCondition->setPalette(colours);
}

void TfrFamilyHistory::LoadItem(const Ref<ISnomedContextObject>& item) {
  edCondition->SetValue(item->GetItemCode());
  ShowNotes(edNotes, item->GetNotes());
  // A relative that is not valid leaves the box as it stands; it does not clear it.
  if (Ref<IHL7CE> relative = item->GetSubjectRelationshipContext(); IsValidCE(relative)) edRelative->SetValue(relative);
  Ref<IHL7CE> context = item->GetFindingContext();
  // Either code is enough: the SNOMED one or the archetype's local at0016. Any other coded context
  // unchecks the box and removes the tint.
  SetNotPresent(CEHasCode(context, "410594000", "SNOMED-CT", false) ||
                CEHasCode(context, "at0016", kPatientHistoryArchetype, true));
}

// Writes the condition alone. The relative, the present or absent context and the notes each have
// their own getter on the list.
void TfrFamilyHistory::WriteItemValue(const Ref<IOBX>& obx) { WriteCodedValue(edCondition, obx); }

bool TfrFamilyHistory::GetNotPresentContext(Ref<IHL7CE>& context) {
  // The context is filled in both cases. Checked gives 410594000, which differs from 410515003, so
  // the result is true; unchecked gives 410515003 and false.
  context = cbNotPresent->isChecked()
                ? MakeRef<TDefaultCE>("410594000", "Definitely not present", "SNOMED-CT", "at0016", "", HistoryShortCode())
                : MakeRef<TDefaultCE>("410515003", "Known Present", "SNOMED-CT", "at0013", "", HistoryShortCode());
  return !CEHasCode(context, "410515003", "SNOMED-CT", true);
}

// The reference is overwritten even when the result is false, so a caller must test the result
// before using it.
bool TfrFamilyHistory::GetRelative(Ref<IHL7CE>& relative) {
  relative = edRelative->GetValue();
  return IsValidCE(relative);
}

void TfrFamilyHistory::ShowDetails(bool on) {
  edNotes->setVisible(on);
  lblNotes->setVisible(on);
}

QWidget* TfrFamilyHistory::FocusAfter(bool expanded) {
  return expanded ? static_cast<QWidget*>(edNotes) : edCondition;
}

void TfrFamilyHistory::Entered() {
  lblRelative->show();
  if (QApplication::focusWidget() == this) edCondition->setFocus();
}

void TfrFamilyHistory::Left() { lblRelative->hide(); }

// ---- TfrAllergies ----

TfrAllergies::TfrAllergies(QWidget* parent) : TfrHistoryItem(parent, 86) {
  setObjectName("frAllergies");
  lblAllergyType = Label(this, "lblAllergyType", "Allergy Type:", 22, 8, 80);
  edAllergyType = LookupCombo(this, "edAllergyType", "127");
  edAllergyType->setGeometry(104, 5, 120, 22);
  // The table is already loaded, so filling the combo does not run the handler. The handler uses
  // edAllergyTo, which is created just below, so the selection must not change before that.
  connect(edAllergyType, &QComboBox::currentIndexChanged, this, [this] { AllergyTypeChanged(); });
  lblAllergyTo = Label(this, "lblAllergyTo", "Allergy To:", 230, 8, 70);
  // Starts in the hierarchy that type "DA" selects, so choosing "DA" first changes nothing in the
  // substance field.
  edAllergyTo = SnomedControl(this, "edAllergyTo", tlPharmProduct);
  edAllergyTo->setGeometry(300, 5, 300, 22);
  lblSeverity = Label(this, "lblSeverity", "Severity:", 22, 37, 80);
  edSeverity = LookupCombo(this, "edSeverity", "128");
  edSeverity->setGeometry(104, 34, 120, 22);
  lblReaction = Label(this, "lblReaction", "Reaction:", 230, 37, 70);
  edReaction = new THL7Edit(this);
  edReaction->setObjectName("edReaction");
  edReaction->setGeometry(300, 34, 300, 22);
  lblIdentificationDate = Label(this, "lblIdentificationDate", "Identification Date:", 22, 63, 110);
  edIdentificationDate = new THL7DateEdit(this);
  edIdentificationDate->setObjectName("edIdentificationDate");
  edIdentificationDate->HL7MinimumMask = "YYYYMMDD";
  // The last row ends at 60 + 22 = 82, inside the expanded height of 86; the first ends at 5 + 22
  // = 27, inside the collapsed 32.
  edIdentificationDate->setGeometry(134, 60, 90, 22);
  lblAllergyType->hide();
}

void TfrAllergies::AllergyTypeChanged() {
  const std::string type = edAllergyType->GetSelectedCode();
  // Compares codes and not indexes, so a signal that leaves the code the same does nothing.
  // lastType_ starts empty, which matches a blank selection.
  if (type == lastType_) return;
  lastType_ = type;
  auto clear = [this] { edAllergyTo->SetValue(MakeRef<TDefaultCE>()); };
  // From "FA" to "DA" the hierarchy moves from substance to pharmaceutical product and a coded
  // substance is cleared, while a value without an identifier stays.
  if (type == "DA") {
    if (edAllergyTo->TopLevelConcept() == tlPharmProduct) return;
    edAllergyTo->SetTopLevelConcept(tlPharmProduct);
    if (Ref<IHL7CE> held = edAllergyTo->GetValue(); held && !held->GetIdentifier().empty()) clear();
  } else if (type == "FA") {
    if (edAllergyTo->TopLevelConcept() == tlSubstance) return;
    edAllergyTo->SetTopLevelConcept(tlSubstance);
    // Clears whatever the field holds, coded or not, unlike the "DA" branch.
    clear();
  } else {
    // Other types, blank included, lift the hierarchy and keep the value. A later "DA" then finds
    // a different hierarchy and clears a coded value.
    edAllergyTo->SetTopLevelConcept(tlNull);
  }
}

void TfrAllergies::LoadAL1(const Ref<IAL1>& al1) {
  edAllergyTo->SetValue(al1->GetAllergy_Code_Mnemonic_Description());
  edAllergyType->SetSelectedCode(al1->GetAllergy_Type());
  edSeverity->SetSelectedCode(al1->GetAllergy_Severity());
  ShowHL7Date(edIdentificationDate, al1->GetIdentification_Date());
  // Only the first reaction is shown; a segment without reactions gives an empty box.
  edReaction->setText(ToQString(al1->GetAllergy_ReactionCount() > 0 ? al1->GetAllergy_Reaction(0) : std::string()));
}

Ref<IAL1> TfrAllergies::GetItemAL1() {
  Ref<IHL7CE> substance = edAllergyTo->GetValue();
  // Tested before a segment is made, so an incomplete row costs nothing and returns an empty
  // reference.
  if (edAllergyType->currentIndex() < 0 || !substance || substance->GetIdentifier().empty()) return {};
  Ref<IAL1> al1 = As<IAL1>(THL7ComboBase::NewSegment("AL1", nullptr));
  al1->SetAllergy_Type(edAllergyType->GetSelectedCode());
  CopyCE(substance, al1->GetAllergy_Code_Mnemonic_Description());
  al1->SetAllergy_Severity(edSeverity->GetSelectedCode());
  al1->SetAllergy_Reaction(0, FromQString(edReaction->text()));
  al1->SetIdentification_Date(edIdentificationDate->GetHL7Value());
  return al1;
}

void TfrAllergies::ShowDetails(bool on) {
  // The list type is spelled out because the pointers are of different widget classes and no
  // common type would be deduced. The type and substance fields are left out, as they stay visible
  // when collapsed.
  for (QWidget* w : std::initializer_list<QWidget*>{lblReaction, edReaction, lblIdentificationDate,
                                                    edIdentificationDate, lblSeverity, edSeverity})
    w->setVisible(on);
}

// The substance is on the first row and so visible in both sizes.
QWidget* TfrAllergies::FocusAfter(bool) { return edAllergyTo; }

void TfrAllergies::Entered() {
  lblAllergyType->show();
  if (QApplication::focusWidget() == this) edAllergyType->setFocus();
}

void TfrAllergies::Left() { lblAllergyType->hide(); }

// ---- panels ----

void TebHistoryPanel::HostItem(TfrHistoryItem* item) {
  // Each panel's Frame() casts this pointer without a check, so a CreateContent must host the same
  // frame class that its Frame() returns.
  item_ = item;
  HoldFrame(item);
  // The frame is fully constructed by now, so the virtual calls inside SetExpanded reach its own
  // overrides.
  item->SetExpanded(false);
}

void TebPastHistoryPanel::CreateContent() {
  auto* frame = new TfrPastHistory(this);
  // Set before HostItem, because collapsing the frame asks for the focus and Entered may then
  // broadcast the tag. It is copied once; a later change of the panel's tag does not reach the
  // frame.
  frame->Tag = GetTag();
  HostItem(frame);
}

// Before CreateContent has run there is no frame, and the panel reports no content.
bool TebPastHistoryPanel::HasContent() { return Frame() && Frame()->HasContent(); }

void TebPastHistoryPanel::FocusFirst() {
  if (Frame()) Frame()->edProblem->setFocus();
}

// No tag is passed on, since this frame broadcasts nothing.
void TebFamilyHistoryPanel::CreateContent() { HostItem(new TfrFamilyHistory(this)); }

bool TebFamilyHistoryPanel::HasContent() { return Frame() && Frame()->HasContent(); }

void TebFamilyHistoryPanel::FocusFirst() {
  if (Frame()) Frame()->edCondition->setFocus();
}

void TebAllergiesPanel::CreateContent() { HostItem(new TfrAllergies(this)); }

void TebAllergiesPanel::FocusFirst() {
  if (Frame()) Frame()->edAllergyType->setFocus();
}

// ---- lists ----

TfrHistoryList::TfrHistoryList(QWidget* parent, const char* panelClass)
    : TebItemListFrame(panelClass, parent, TSide::Right) {
  AddExpandImages();
  ebControlGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TfrHistoryList::SetAllExpanded(bool on) {
  // The cast relies on the list's panels all deriving from TebHistoryPanel. Each row asks for the
  // focus as it changes size, so the last row is the last to ask.
  ChangeEveryPanel(*ebControlGrid1, [on](TebControlPanel* panel) {
    static_cast<TebHistoryPanel*>(panel)->Item()->SetExpanded(on);
  });
}

TfrPastHistoryList::TfrPastHistoryList(QWidget* parent) : TfrHistoryList(parent, "TebPastHistoryPanel") {
  setObjectName("frPastHistoryList");
  // The hierarchy is read when a row is added, so SetTopLevelConcept must come before the rows it
  // is meant for; rows already there keep theirs. The panel's frame must exist when this runs.
  ebControlGrid1->onAddPanel = [this](TebControlGrid*, TebControlPanel* panel) {
    static_cast<TebPastHistoryPanel*>(panel)->Frame()->edProblem->SetTopLevelConcept(topLevelConcept_);
  };
}

TebPastHistoryPanel* TfrPastHistoryList::AddHistoryItem(const Ref<ISnomedContextObject>& item) {
  auto* panel = static_cast<TebPastHistoryPanel*>(AddItem());
  // Without an item the row stays blank for the user to fill in.
  if (item) panel->Frame()->LoadItem(item);
  return panel;
}

// The index is not checked here; it must be from 0 to GetItemCount() - 1, as the panel is used at
// once.
TfrPastHistory* TfrPastHistoryList::Item(int index) const {
  return static_cast<TebPastHistoryPanel*>(ebControlGrid1->GetPanel(index))->Frame();
}

void TfrPastHistoryList::WriteItemValue(int index, const Ref<IOBX>& obx) { Item(index)->WriteItemValue(obx); }

bool TfrPastHistoryList::GetItemNotes(int index, std::string& notes) { return NotesOf(Item(index)->edNotes, notes); }

TfrFamilyHistoryList::TfrFamilyHistoryList(QWidget* parent) : TfrHistoryList(parent, "TebFamilyHistoryPanel") {
  setObjectName("frFamilyHistoryList");
}

TebFamilyHistoryPanel* TfrFamilyHistoryList::AddHistoryItem(const Ref<ISnomedContextObject>& item) {
  auto* panel = static_cast<TebFamilyHistoryPanel*>(AddItem());
  if (item) panel->Frame()->LoadItem(item);
  return panel;
}

TfrFamilyHistory* TfrFamilyHistoryList::Item(int index) const {
  return static_cast<TebFamilyHistoryPanel*>(ebControlGrid1->GetPanel(index))->Frame();
}

void TfrFamilyHistoryList::WriteItemValue(int index, const Ref<IOBX>& obx) { Item(index)->WriteItemValue(obx); }

bool TfrFamilyHistoryList::GetItemNotes(int index, std::string& notes) {
  return NotesOf(Item(index)->edNotes, notes);
}

bool TfrFamilyHistoryList::GetNotPresentContext(int index, Ref<IHL7CE>& context) {
  return Item(index)->GetNotPresentContext(context);
}

bool TfrFamilyHistoryList::GetRelative(int index, Ref<IHL7CE>& relative) { return Item(index)->GetRelative(relative); }

TfrAllergyList::TfrAllergyList(QWidget* parent) : TfrHistoryList(parent, "TebAllergiesPanel") {
  setObjectName("frAllergyList");
}

TebAllergiesPanel* TfrAllergyList::AddAllergy(const Ref<IAL1>& al1) {
  auto* panel = static_cast<TebAllergiesPanel*>(ebControlGrid1->AddPanel("", Tag));
  panel->Frame()->LoadAL1(al1);
  // The actions and the listeners are told after LoadAL1, so they do not see the row before its
  // load has run.
  UpdateActions();
  if (OnItemsChanged) OnItemsChanged();
  return panel;
}

TfrAllergies* TfrAllergyList::Item(int index) const {
  return static_cast<TebAllergiesPanel*>(ebControlGrid1->GetPanel(index))->Frame();
}

bool TfrAllergyList::GetItemAL1(int index, Ref<IAL1>& al1) {
  // An incomplete row also empties the caller's reference, so no segment from an earlier row is
  // left in it.
  al1 = Item(index)->GetItemAL1();
  return static_cast<bool>(al1);
}

}  // namespace qv
