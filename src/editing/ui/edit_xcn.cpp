/*
 * Keeps a provider or a person name in a read-only line and in the editing model in step. Menu
 * actions, keys and the side buttons end in SetXCN, SetXPN or Clear, which update the held value
 * and the text and then call Changed. Changed stores to the model, raises the field's event and
 * refreshes the menu. The other way, a LOAD signal from the link runs the same setters with
 * loading_ set, so that nothing is written back. Dialogs and look-ups work on separate values, and
 * a cancelled one leaves the held value alone.
 */
#include "editing/ui/edit_xcn.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>

#include "editing/ui/hl7_edits.h"
#include "editing/ui/person_lookup_hooks.h"
#include "editing/ui/xcn_editor.h"
#include "editing/ui/xpn_editor.h"
#include "framework/framework.h"
#include "report/ui/images_dm.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "hl7/staff_cache.h"
#include "platform/ui/qt_text.h"
#include "security/login.h"

namespace qv {

// What both fields share.

TEditPersonBase::TEditPersonBase(THL7DataType type, QWidget* parent) : QPlainTextEdit(parent) {
  link_.AllowedTypes = HL7DataTypes({type});
  // The link reports the model's requests by key; Signal sorts them out.
  link_.OnSignalFired = [this](TCustomSigClient&, const std::string& key, ISignalServer&) { Signal(key); };
  // Read-only stops typing only; SetText still replaces the line from code.
  setReadOnly(true);
  setFixedHeight(21);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setToolTip("Use alter button to change");
  menu_ = new QMenu(this);
  menu_->setObjectName("pmnuEdit");
  // Covers each way the menu can open, including the drop-down button of a side panel, which does
  // not pass through contextMenuEvent.
  connect(menu_, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
}

QAction* TEditPersonBase::AddAction(const char* name, const char* caption, std::function<void()> run) {
  auto* a = new QAction(caption, this);
  // The object name is the key Action searches by, so it must match the names used in
  // UpdateActions and in the button panels.
  a->setObjectName(name);
  menu_->addAction(a);
  connect(a, &QAction::triggered, this, Guarded(this, std::move(run)));
  return a;
}

// Gives null for a name that was not added; the callers here use the result unchecked, so renaming
// an action means changing them too.
QAction* TEditPersonBase::Action(const char* name) const { return findChild<QAction*>(name); }

QStringList TEditPersonBase::VisibleEntries() {
  UpdateActions();
  QStringList entries;
  for (QAction* a : menu_->actions())
    if (a->isVisible()) entries << a->text();
  return entries;
}

std::string TEditPersonBase::Text() const { return FromQString(toPlainText()); }
void TEditPersonBase::SetText(const std::string& text) { setPlainText(ToQString(text)); }

// The order matters: Store does nothing unless the flag is set, and listeners run after it, so
// they find the model already up to date. During a load the event is still raised, though nothing
// is stored.
void TEditPersonBase::Changed() {
  modified_ = true;
  Store();
  RaiseChanged();
  UpdateActions();
}

void TEditPersonBase::Store() {
  // Without a model the flag stays set, so a later SAVE signal can still store the change.
  if (!modified_ || loading_ || !link_.Model()) return;
  link_.SetValue(Value());
  // Cleared after SetValue, so a store that raises leaves the field marked as modified.
  modified_ = false;
}

// LOAD, SAVE and VALIDATE are acted on; other keys are ignored.
void TEditPersonBase::Signal(const std::string& key) {
  if (key == "LOAD") {
    Ref<IInterface> value;
    link_.GetValue(value);
    {
      // What the field holds is shown, not written back as a change.
      TFlagScope loading(loading_);
      LoadValue(value);
    }
    // LoadValue may have gone through Changed, which sets the flag; a freshly loaded value is not
    // a change by the user.
    modified_ = false;
  } else if (key == "SAVE") {
    Store();
  } else if (key == "VALIDATE") {
    // The validator gets the displayed line, not the held value.
    if (link_.Model() && HL7Validate) HL7Validate(this, link_.Model()->ErrorHandler, Text());
  }
}

void TEditPersonBase::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F4:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The main look-up; Enter never breaks the line.
      Guarded(this, [this] { MainLookup(); })();
      event->accept();
      return;
    default:
      // The other keys keep the memo's own handling, such as moving the cursor or copying.
      QPlainTextEdit::keyPressEvent(event);
  }
}

void TEditPersonBase::contextMenuEvent(QContextMenuEvent* event) {
  UpdateActions();
  menu_->exec(event->globalPos());
}

// The provider field.

TEditXCN::TEditXCN(QWidget* parent) : TEditPersonBase(dtHL7XCN, parent), value_(MakeRef<TDefaultXCN>()) {
  setObjectName("EditXCN");
  AddAction("actLookupSTF", "Lookup &Providers", [this] { LookupProviders(); });
  AddAction("actLookupXCN", "E&xisting Doctors", [this] { ExistingDoctors(); });
  AddAction("actAddSTF", "A&dd Provider", [this] { AddProvider(); });
  AddAction("actAddXCN", "Add D&octor", [this] { AddDoctor(); });
  AddAction("actClear", "&Clear", [this] { Clear(); });
  AddAction("actEdit", "&Edit", [this] { Edit(); });
  AddAction("actPractice", "Practice &Doctors", [this] { PracticeDoctors(); });
  // Called here and not in the base constructor, where the function is still pure virtual and the
  // actions do not exist yet.
  UpdateActions();
}

std::string TEditXCN::DisplayText(const Ref<IHL7XCN>& xcn) const {
  // The field and the practice list share this text, so the two ShowXXX options change both alike.
  return XCNToDisplayText(xcn, false, ShowProviderID, false, false, ShowOtherDesignation);
}

void TEditXCN::SetXCN(const Ref<IHL7XCN>& xcn) {
  // Copies into the object already held instead of replacing it, so a reference taken earlier from
  // GetXCN goes on showing the field's current provider.
  CopyXCN(xcn, value_);
  SetText(DisplayText(value_));
  Changed();
}

void TEditXCN::LoadValue(const Ref<IInterface>& value) {
  if (Ref<IHL7XCN> xcn = Supports<IHL7XCN>(value)) SetXCN(xcn);
}

bool TEditXCN::HasValidXCN() { return value_ && IsCompleteXCN(value_); }

// An entry needs its option, and some need more: Clear and Edit need text on the line, Add
// Provider the right to edit staff records. With the default options, an empty line and no such
// right, the menu shows Lookup Providers, Existing Doctors and Add Doctor. The right is asked only
// when xAddSTF is set.
void TEditXCN::UpdateActions() {
  auto has = [this](TXCNEditType t) { return XCNEditOptions.count(t) > 0; };
  const bool shown = !Text().empty();
  bool mayEditStaff = false;
  if (has(xAddSTF) && UserRights)
    if (Ref<IebUserRights> rights = UserRights()) mayEditStaff = rights->CanEdit_STF_Records();
  Action("actLookupSTF")->setVisible(has(xLookupSTF));
  Action("actLookupXCN")->setVisible(has(xLookupXCN));
  Action("actAddSTF")->setVisible(has(xAddSTF) && mayEditStaff);
  Action("actAddXCN")->setVisible(has(xAddXCN));
  Action("actClear")->setVisible(has(xClear) && shown);
  Action("actEdit")->setVisible(has(xEdit) && shown);
  Action("actPractice")->setVisible(has(xPractice));
}

// Runs the staff look-up and takes the first entry chosen; further ones are ignored. False means
// that the look-up was given up or came back empty, and then the field is untouched.
bool TEditXCN::TakeStaff(bool central, const std::string& text) {
  TStaffLookupRequest request;
  request.SearchText = text;
  request.UseCentralStaffServer = central;
  std::vector<Ref<ISTF>> chosen;
  if (!GetStaffLookupHook()(request, chosen) || chosen.empty()) return false;
  // A person found on the central server is put into the staff cache as well; a local look-up
  // skips this.
  if (central) GetSTFCache()->AddSTF(chosen.front());
  if (Ref<IHL7XCNSource> source = Supports<IHL7XCNSource>(chosen.front())) SetXCN(source->MakeXCN());
  return true;
}

void TEditXCN::LookupProviderByText(const std::string& text) {
  // Cancel keeps the line with the provider the model holds.
  TakeStaff(true, text);
}

void TEditXCN::LookupProviders() {
  // Cancel keeps the line with the provider the model holds.
  TakeStaff(false, HasValidXCN() ? std::string() : Text());
}

void TEditXCN::ExistingDoctors() {
  Ref<IHL7XCN> doctor;
  // The hook must both report success and hand over a doctor; otherwise the line stays.
  if (GetDoctorLookupHook()(doctor) && doctor) SetXCN(doctor);
}

void TEditXCN::AddProvider() {
  // The menu hides the entry without the right; a shortcut must not pass it.
  Ref<IebUserRights> rights = UserRights ? UserRights() : nullptr;
  // A missing rights source or a null rights object counts as no right.
  if (!rights || !rights->CanEdit_STF_Records()) return;
  Ref<ISTF> created;
  if (!GetStaffAddHook()(created) || !created) return;
  if (Ref<IHL7XCNSource> source = Supports<IHL7XCNSource>(created)) SetXCN(source->MakeXCN());
}

void TEditXCN::AddDoctor() {
  // The dialog fills a new value, so the held one changes only after OK.
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  if (TfrmXCN::EditXCN(xcn)) SetXCN(xcn);
}

void TEditXCN::Clear() {
  CopyXCN(nullptr, value_);
  SetText("");
  Changed();
}

void TEditXCN::Edit() {
  // Works on a copy: the dialog may alter it freely, and Cancel just drops it without raising a
  // change.
  Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
  CopyXCN(value_, copy);
  if (TfrmXCN::EditXCN(copy)) SetXCN(copy);
}

void TEditXCN::PracticeDoctors() {
  std::vector<Ref<IHL7XCN>> doctors;
  QStringList lines;
  for (const std::string& text : GetSTFCache()->PracticeDoctors())
    if (Ref<IHL7XCN> xcn = XCNFromText(text)) {
      doctors.push_back(xcn);
      lines << ToQString(DisplayText(xcn));
    }
  QInputDialog pick(this);
  pick.setObjectName("dlgSelectProvider");
  pick.setWindowTitle("Select Provider");
  pick.setLabelText("Select Provider");
  pick.setComboBoxItems(lines);
  pick.setComboBoxEditable(false);
  // With nobody to choose from, the dialog is not opened at all.
  if (lines.isEmpty() || RunDataTypeDialog(pick) != QDialog::Accepted) return;
  const int chosen = static_cast<int>(lines.indexOf(pick.textValue()));
  if (chosen >= 0) SetXCN(doctors[static_cast<size_t>(chosen)]);
}

// The name field.

TEditXPN::TEditXPN(QWidget* parent) : TEditPersonBase(dtHL7XPN, parent), value_(MakeRef<TDefaultXPN>()) {
  setObjectName("EditXPN");
  AddAction("actLookupPID", "E&xisting Patients", [this] { ExistingPatients(); });
  AddAction("actAddXPN", "Add Name", [this] { AddName(); });
  AddAction("actClear", "&Clear", [this] { Clear(); });
  AddAction("actEdit", "&Edit", [this] { Edit(); });
  UpdateActions();
}

void TEditXPN::SetXPN(const Ref<IHL7XPN>& xpn) {
  CopyXPN(xpn, value_);
  SetText(XPNToDisplayText(value_));
  Changed();
}

void TEditXPN::LoadValue(const Ref<IInterface>& value) {
  Ref<IHL7XPN> xpn = Supports<IHL7XPN>(value);
  // A value that is no name, or none at all, loads as an empty name, so the name of the record
  // shown before does not linger.
  SetXPN(xpn ? xpn : Ref<IHL7XPN>(MakeRef<TDefaultXPN>()));
}

void TEditXPN::UpdateActions() {
  const bool shown = !Text().empty();
  Action("actClear")->setVisible(shown);
  Action("actEdit")->setVisible(shown);
}

void TEditXPN::ExistingPatients() {
  Ref<IPID> pid;
  // A patient can carry several names; the one at index 0 is taken.
  if (GetPatientLookupHook()("", "Partial", pid) && pid) SetXPN(pid->GetPatient_Name(0));
}

void TEditXPN::AddName() {
  Ref<IHL7XPN> xpn = MakeRef<TDefaultXPN>();
  if (TFrmXPNEdit::EditXPN(xpn, true)) SetXPN(xpn);
}

void TEditXPN::Clear() {
  CopyXPN(nullptr, value_);
  SetText("");
  Changed();
}

void TEditXPN::Edit() {
  // As with the provider, the dialog gets a copy so that Cancel changes nothing.
  Ref<IHL7XPN> copy = MakeRef<TDefaultXPN>();
  CopyXPN(value_, copy);
  if (TFrmXPNEdit::EditXPN(copy, true)) SetXPN(copy);
}

// The button panels.

TPersonEditButton::TPersonEditButton(QWidget* parent) : QWidget(parent) {
  setFixedSize(45, 28);
  speed_ = new THL7SpeedButton(this);
  speed_->setObjectName("btnLookup");
  speed_->move(0, 0);
  const TImageList& images = GetImagesDM().ListboxImages;
  // Index 24 exists only if the list holds at least 25 images; with fewer the button goes without
  // an icon.
  if (images.Count() > 24) speed_->setIcon(images.Icons[24]);
  menuButton_ = new THL7MenuButton(this);
  menuButton_->setObjectName("btnMenu");
  // Starts at 28 and is 17 wide, which fills the panel's width of 45 exactly.
  menuButton_->setGeometry(28, 0, 17, 28);
  connect(speed_, &QToolButton::clicked, this, [this] {
    // The Click overrides use the field unchecked, so this test is what protects them when none is
    // attached.
    if (edit_) Click();
  });
}

void TPersonEditButton::SetEdit(TEditPersonBase* edit) {
  // Drops the watch on the previous field first; otherwise its later destruction would detach the
  // new one.
  disconnect(editGone_);
  edit_ = edit;
  menuButton_->SetDropDownMenu(edit ? edit->PopupMenu() : nullptr);
  if (edit)
    editGone_ = connect(edit, &QObject::destroyed, this, [this] {
      // The signal comes from the QObject destructor, when the field's own class parts are already
      // gone, so only the pointers are dropped here and the field is not called.
      edit_ = nullptr;
      menuButton_->SetDropDownMenu(nullptr);
    });
}

void TXCNEditButton::Click() {
  // Goes through the action, so the button runs the same guarded call as the menu entry.
  HL7XCNEdit()->Action("actLookupSTF")->trigger();
  if (OnXCNSet) OnXCNSet();
}

void TXPNEditButton::Click() { HL7XPNEdit()->Action("actLookupPID")->trigger(); }

}  // namespace qv
