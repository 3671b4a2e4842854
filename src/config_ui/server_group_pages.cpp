/*
 * Holds two pages: a manager that lists server groups and picks the current one, and an editor for
 * the servers of a single group. The manager opens the editor on a THL7GroupSettings object, which
 * the editor fills its widgets from and saves itself. Making, editing and deleting groups reach
 * storage at once, while the choice of current group waits for Store; groups made since the last
 * save are remembered so that Cancel can erase them. Storage is accessed under the framework's
 * sync lock, held in short blocks, and logins and connections are dropped when the current group
 * changes.
 */
#include "config_ui/server_group_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "config_ui/page_action.h"
#include "framework/app_identity.h"
#include "framework/ui/auto_cursor.h"
#include "framework/ui/ui_services.h"
#include "hl7/hl7_registrar.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "security/login.h"

namespace qv {
namespace {

// One constant registers both factories: the lambda is called on the spot while the constant is
// initialised. The second name is the one OpenGroup asks for.
const bool kFrameClasses = [] {
  RegisterConfigFrameClass("TfraAllServerGroups", [] { return new TfraAllServerGroups; });
  RegisterConfigFrameClass("TFraServerGroup", [] { return new TFraServerGroup; });
  return true;
}();

// The shared storage section whose subsections are the groups; Load lists them from here.
const char* const kGroups = "SERVER_GROUPS";

QPushButton* NewButton(QWidget* parent, QLayout* layout, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  layout->addWidget(b);
  return b;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
}

// Gives -1 when the framework offers no popup service, which Add treats as nothing chosen.
int PopupSelect(const std::vector<std::string>& names, const std::string& caption) {
  Ref<IebPopupService> popup = Supports<IebPopupService>(GetFramework()->GetPopup());
  return popup ? popup->SelectFromTStrings(&names, caption) : -1;
}

}  // namespace

// Server Group Manager.

TfraAllServerGroups::TfraAllServerGroups(QWidget* parent) : TConfigPage(parent), inputBox(InputQueryDialog) {
  setObjectName("fraAllServerGroups");
  resize(330, 330);
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  groups_ = new QListWidget(this);
  groups_->setObjectName("lbGroups");
  top->addWidget(groups_, 1);
  auto* buttons = new QVBoxLayout;
  edit_ = NewButton(this, buttons, "btnEdit", "&Edit...");
  delete_ = NewButton(this, buttons, "btnDelete", "&Delete");
  new_ = NewButton(this, buttons, "btnNew", "&New...");
  buttons->addStretch();
  top->addLayout(buttons);
  outer->addLayout(top, 1);
  auto* box = new QGroupBox(" Current Server Group ", this);
  auto* form = new QVBoxLayout(box);
  current_ = new QComboBox(box);
  current_->setObjectName("cbCurrentGroup");
  current_->setEditable(true);
  // Typed text stays in the edit field only. Pressing Enter does not add it to the list of groups.
  current_->setInsertPolicy(QComboBox::NoInsert);
  form->addWidget(current_);
  specific_ = new QCheckBox("Specific to this Application", box);
  specific_->setObjectName("cbSpecific");
  form->addWidget(specific_);
  selectAtLogon_ = new QCheckBox("Select at Logon", box);
  selectAtLogon_->setObjectName("cbSelectAtLogon");
  // Load shows this box again, but only in the applications it tests for.
  selectAtLogon_->hide();
  form->addWidget(selectAtLogon_);
  outer->addWidget(box);

  QObject::connect(new_, &QPushButton::clicked, this, PageActionSlot(this, &TfraAllServerGroups::New));
  QObject::connect(edit_, &QPushButton::clicked, this, PageActionSlot(this, &TfraAllServerGroups::Edit));
  QObject::connect(delete_, &QPushButton::clicked, this, PageActionSlot(this, &TfraAllServerGroups::Delete));
  QObject::connect(groups_, &QListWidget::currentRowChanged, this, GuardedSlot(this, [this] { UpdateButtons(); }));
  QObject::connect(current_, &QComboBox::currentTextChanged, this, GuardedSlot(this, [this] {
    if (!loading_) RunPageAction(this, message, [this] { CurrentGroupChanged(); });
  }));
  // Clicks only: setting the boxes while loading is no click.
  QObject::connect(specific_, &QCheckBox::clicked, this, PageActionSlot(this, &TfraAllServerGroups::SpecificClicked));
  QObject::connect(selectAtLogon_, &QCheckBox::clicked, this, GuardedSlot(this, [this] { SetModified(true); }));
  // No row is selected yet, so Edit and Delete start disabled.
  UpdateButtons();
}

void TfraAllServerGroups::RegisterConfigPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TfraAllServerGroups", "Server Group Manager", 0, nullptr);
}

// The edited framework when there is one, else the process's. The manager's storage and login
// calls go through this, so they all concern the same framework.
Ref<IFramework> TfraAllServerGroups::Framework() {
  Ref<IFramework> fw = GetEditedFramework();
  return fw ? fw : GetFramework();
}

// Does nothing if the framework's login object does not offer the login service.
void TfraAllServerGroups::LogOff() {
  if (Ref<IebLoginService> login = Supports<IebLoginService>(Framework()->GetLogin())) login->Logout();
}

void TfraAllServerGroups::UpdateButtons() {
  const bool selected = groups_->currentRow() >= 0;
  edit_->setEnabled(selected);
  delete_->setEnabled(selected);
}

// Selects the first row whose text matches under SameText. Without a match the selection stays as
// it was, which happens while a name is being typed into the combo box.
void TfraAllServerGroups::SelectGroup(const std::string& name) {
  for (int i = 0; i < groups_->count(); ++i)
    if (SameText(FromQString(groups_->item(i)->text()), name)) {
      groups_->setCurrentRow(i);
      return;
    }
}

void TfraAllServerGroups::Load() {
  // Shown for these two application numbers. In others it stays hidden, but its value is still
  // loaded and stored.
  if (IsRunningApplication(1) || IsRunningApplication(7)) selectAtLogon_->show();
  Ref<IFramework> fw = Framework();
  std::vector<std::string> names;
  std::string current;
  bool specific = false, atLogon = false;
  {
    Ref<ISync> sync = fw->GetSync();
    // Everything is read into local variables under the read lock; the widgets are filled after it
    // is released.
    TebReadLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> global = fw->GetGlobalStorage();
    Ref<IebSharedStorage> shared = fw->GetSharedStorage();
    atLogon = global->ReadBool("GENERAL", "SELECT_SERVER_AT_LOGON", false);
    shared->ListSubSections(kGroups, names);
    std::string own = global->ReadString("GENERAL", "SERVER", "");
    if (!own.empty()) {
      // The application's own group counts only if it is still listed. If "GENERAL/SERVER" names a
      // deleted group, own is cleared, the box stays unticked and the shared default group is used
      // instead.
      if (!Contains(names, own))
        own.clear();
      else
        specific = true;
    }
    current = !own.empty() ? own : shared->ReadString("DEFAULTS", "DEFAULT_GROUP", "");
  }
  // Clearing and filling the combo box changes its text. Without this flag each change would run
  // CurrentGroupChanged, which logs off and resets the connections.
  loading_ = true;
  groups_->clear();
  current_->clear();
  for (const std::string& n : names) {
    groups_->addItem(ToQString(n));
    current_->addItem(ToQString(n));
  }
  specific_->setChecked(specific);
  selectAtLogon_->setChecked(atLogon);
  if (Contains(names, current)) {
    current_->setCurrentText(ToQString(current));
    SelectGroup(current);
  } else {
    // Adding the first item to an empty combo box makes it current, so the selection and the text
    // are cleared explicitly. Otherwise the first group would look like the chosen one.
    current_->setCurrentIndex(-1);
    current_->setEditText(QString());
  }
  loading_ = false;
  UpdateButtons();
}

// Runs at each change of the text outside Load, typed characters included. The login, the cached
// servers and the open connections go at once, not at the save, and the list selection follows the
// combo box.
void TfraAllServerGroups::CurrentGroupChanged() {
  SetModified(true);
  LogOff();
  GetHL7Registrar()->ClearServerCache();
  CloseSocketPool();
  ResetConnectionManager(true);
  SelectGroup(FromQString(current_->currentText()));
}

// Ticking the box only marks the page; Store writes the choice. Unticking takes effect at once:
// the application's own group is blanked in storage and the page reloads, now showing the shared
// default.
void TfraAllServerGroups::SpecificClicked() {
  if (!specific_->isChecked()) {
    Ref<IFramework> fw = Framework();
    {
      // The block releases the write lock before Load is called below, as Load takes a read lock
      // on the same sync object.
      Ref<ISync> sync = fw->GetSync();
      TebWriteLock<ISync> lock(*sync);
      Ref<IebGlobalStorage> global = fw->GetGlobalStorage();
      global->WriteString("GENERAL", "SERVER", "");
      global->UpdateFile();
    }
    LogOff();
    CloseServerConnections();
    Load();
  }
  SetModified(true);
}

// The editor works directly on the caller's object, which must live until this call returns. New
// takes true as the group being accepted and false as cancelled.
bool TfraAllServerGroups::OpenGroup(THL7GroupSettings& group) {
  return EditConfigItemAt("TFraServerGroup", "Edit Server Group", &group, Framework(), this);
}

// Removes the group's section and writes the file straight away, under the write lock. Cancel,
// Delete and an abandoned New all use it.
void TfraAllServerGroups::EraseGroup(const std::string& name) {
  Ref<IFramework> fw = Framework();
  Ref<ISync> sync = fw->GetSync();
  TebWriteLock<ISync> lock(*sync);
  Ref<IebSharedStorage> shared = fw->GetSharedStorage();
  shared->EraseSection(THL7GroupSettings::SectionName(name));
  shared->UpdateFile();
}

// Undoes only the groups made since the last save. Edits and deletions of groups that existed
// before are already in storage and stay.
void TfraAllServerGroups::Cancel() {
  for (const std::string& name : made_) EraseGroup(name);
  made_.clear();
}

void TfraAllServerGroups::Save() {
  TConfigPage::Save();
  // Cleared only after the base class has saved. If that throws, the names are kept and a later
  // Cancel still erases the groups.
  made_.clear();
}

void TfraAllServerGroups::New() {
  std::string name;
  if (!inputBox || !inputBox("Choose a new Group name", "Group Name:", name)) return;
  // Names are kept trimmed and in upper case, so " north " becomes "NORTH". A name of blanks only
  // becomes empty and ends the action without a message.
  name = FromQString(ToQString(name).trimmed().toUpper());
  if (name.empty()) return;
  std::vector<std::string> listed;
  for (int i = 0; i < groups_->count(); ++i) listed.push_back(FromQString(groups_->item(i)->text()));
  if (Contains(listed, name)) {
    message(this, TMessageKind::Information, "Group names must be unique!");
    return;
  }
  // Over the edited framework, whose storage the list shows. The group is
  // stored as it is made; a Cancel of its dialog takes it out again.
  {
    THL7GroupSettings group(name, Framework(), true);
    if (OpenGroup(group)) {
      // Remembered so that a Cancel of the whole page erases the group again, although its own
      // dialog was accepted.
      made_.push_back(name);
    } else {
      EraseGroup(name);
      return;
    }
  }
  // Reloading sets the selection to the current group, so the new one is selected afterwards.
  Load();
  SelectGroup(name);
}

void TfraAllServerGroups::Edit() {
  QListWidgetItem* item = groups_->currentItem();
  if (!item) return;
  const std::string name = FromQString(item->text());
  // The group in use is about to have its servers changed, so the login and connections made
  // through it are dropped before the dialog opens, whether or not it is then accepted.
  if (name == FromQString(current_->currentText())) {
    LogOff();
    ResetConnectionManager(true);
  }
  THL7GroupSettings group(name, Framework(), false);
  OpenGroup(group);
}

void TfraAllServerGroups::Delete() {
  const int row = groups_->currentRow();
  if (row < 0) return;
  const std::string name = FromQString(groups_->item(row)->text());
  EraseGroup(name);
  // A deleted group needs no erasing at Cancel, so its name leaves the list of new ones.
  made_.erase(std::remove(made_.begin(), made_.end(), name), made_.end());
  Load();
  // Selects the row above the deleted one: after deleting row 2 it is row 1. Deleting row 0 clears
  // the selection, and UpdateButtons then disables Edit and Delete.
  groups_->setCurrentRow(row > 0 ? row - 1 : -1);
  UpdateButtons();
}

void TfraAllServerGroups::Store() {
  Ref<IFramework> fw = Framework();
  {
    Ref<ISync> sync = fw->GetSync();
    TebWriteLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> global = fw->GetGlobalStorage();
    const std::string current = FromQString(current_->currentText());
    global->WriteBool("GENERAL", "SELECT_SERVER_AT_LOGON", selectAtLogon_->isChecked());
    // The counterpart of the reading in Load. An own group overrides the shared default, so
    // choosing the shared one must also blank the own entry, or the old override would win at the
    // next load.
    if (specific_->isChecked()) {
      global->WriteString("GENERAL", "SERVER", current);
    } else {
      Ref<IebSharedStorage> shared = fw->GetSharedStorage();
      shared->WriteString("DEFAULTS", "DEFAULT_GROUP", current);
      global->WriteString("GENERAL", "SERVER", "");
      shared->UpdateFile();
    }
    global->UpdateFile();
  }
  // Comes after the block so that the storage lock is no longer held.
  ResetConnectionManager(true);
}

// Edit Server Group.

TFraServerGroup::TFraServerGroup(QWidget* parent) : TConfigPage(parent), selectFrom(PopupSelect) {
  setObjectName("FraServerGroup");
  resize(330, 330);
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* label = new QLabel("&Practice servers", this);
  practice_ = new QListWidget(this);
  practice_->setObjectName("lbPracticeServers");
  label->setBuddy(practice_);
  left->addWidget(label);
  left->addWidget(practice_, 1);
  top->addLayout(left, 1);
  auto* buttons = new QVBoxLayout;
  add_ = NewButton(this, buttons, "btnAdd", "Add");
  remove_ = NewButton(this, buttons, "btnRemove", "Remove");
  up_ = NewButton(this, buttons, "btnUp", "\u25B2");
  up_->setToolTip("Move up");
  down_ = NewButton(this, buttons, "btnDown", "\u25BC");
  down_->setToolTip("Move down");
  buttons->addStretch();
  top->addLayout(buttons);
  outer->addLayout(top, 1);
  auto* form = new QFormLayout;
  // Makes one editable combo box and adds its row to the form. The three server roles differ only
  // in name and caption, and a server that is not in the list can be typed in.
  auto role = [&](const char* name, const char* caption) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(caption, box);
    QObject::connect(box, &QComboBox::currentTextChanged, this, GuardedSlot(this, [this] {
      // Load empties and refills these boxes; the flag keeps that from counting as an edit.
      if (!loading_) SetModified(true);
    }));
    return box;
  };
  backup_ = role("cbBackup", "&Backup server");
  staff_ = role("cbStaff", "&Staff server");
  master_ = role("cbMaster", "&Master files server");
  outer->addLayout(form);

  QObject::connect(add_, &QPushButton::clicked, this, PageActionSlot(this, &TFraServerGroup::Add));
  QObject::connect(remove_, &QPushButton::clicked, this, PageActionSlot(this, &TFraServerGroup::Remove));
  QObject::connect(up_, &QPushButton::clicked, this, PageActionSlot(this, &TFraServerGroup::MoveUp));
  QObject::connect(down_, &QPushButton::clicked, this, PageActionSlot(this, &TFraServerGroup::MoveDown));
  QObject::connect(practice_, &QListWidget::currentRowChanged, this, GuardedSlot(this, [this] { UpdateButtons(); }));
  UpdateButtons();
}

void TFraServerGroup::SetData(TObject* data) {
  // Cleared first, so data of the wrong class leaves no earlier group behind when the exception is
  // thrown. Null data is accepted and gives a page whose Load and Store do nothing. The page does
  // not own the group.
  group_ = nullptr;
  if (data) {
    group_ = dynamic_cast<THL7GroupSettings*>(data);
    if (!group_) throw std::runtime_error("Invalid class typecast");
  }
  TConfigPage::SetData(data);
}

void TFraServerGroup::Load() {
  if (!group_) return;
  ListServerNames(allServers_, GetEditedFramework());
  // Sorted for the role boxes and the Add popup. The practice servers below keep the order stored
  // in the group.
  std::sort(allServers_.begin(), allServers_.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  loading_ = true;
  practice_->clear();
  for (const std::string& s : group_->GetServerList()) practice_->addItem(ToQString(s));
  const std::pair<QComboBox*, std::string> roles[] = {{backup_, group_->GetBackupServer()},
                                                      {staff_, group_->GetStaffServer()},
                                                      {master_, group_->GetMasterFilesServer()}};
  for (const auto& [box, value] : roles) {
    box->clear();
    for (const std::string& s : allServers_) box->addItem(ToQString(s));
    // Drops the automatic selection of the first item. The stored name is then set as plain text,
    // so it is shown even if it is no longer among the known servers.
    box->setCurrentIndex(-1);
    box->setEditText(ToQString(value));
  }
  loading_ = false;
  UpdateButtons();
}

std::vector<std::string> TFraServerGroup::Listed() const {
  std::vector<std::string> names;
  for (int i = 0; i < practice_->count(); ++i) names.push_back(FromQString(practice_->item(i)->text()));
  return names;
}

// The known servers not yet in the practice list, still sorted. The popup answers with an index
// into this result, so Add must use the same vector it passed to the popup.
std::vector<std::string> TFraServerGroup::Candidates() const {
  const std::vector<std::string> listed = Listed();
  std::vector<std::string> candidates;
  for (const std::string& s : allServers_)
    if (!Contains(listed, s)) candidates.push_back(s);
  return candidates;
}

// Must follow every change to the list or its selection. With three servers, row 0 allows only
// Down, row 1 both and row 2 only Up; with no selection (-1) Remove, Up and Down are all off.
void TFraServerGroup::UpdateButtons() {
  const int row = practice_->currentRow();
  const int count = practice_->count();
  add_->setEnabled(!Candidates().empty());
  remove_->setEnabled(row >= 0);
  up_->setEnabled(row > 0);
  down_->setEnabled(row >= 0 && row < count - 1);
}

void TFraServerGroup::Add() {
  const std::vector<std::string> candidates = Candidates();
  if (candidates.empty()) return;
  const int chosen = selectFrom ? selectFrom(candidates, "Select Server") : -1;
  // The range test covers -1 for nothing chosen as well as an index past the end.
  if (chosen >= 0 && chosen < static_cast<int>(candidates.size())) practice_->addItem(ToQString(candidates[chosen]));
  SetModified(true);
  UpdateButtons();
}

void TFraServerGroup::Remove() {
  const int row = practice_->currentRow();
  if (row < 0) return;
  // takeItem hands the item over to the caller, so it must be deleted here.
  delete practice_->takeItem(row);
  SetModified(true);
  UpdateButtons();
}

// Moves the item by taking it out and inserting it at the other row, which swaps neighbours: in A,
// B, C, Exchange(1, 2) takes out B, leaving A, C, and inserts it at 2 to give A, C, B. Both
// callers pass adjacent rows within the list.
void TFraServerGroup::Exchange(int row, int other) {
  QListWidgetItem* item = practice_->takeItem(row);
  practice_->insertItem(other, item);
  // The selection follows the moved server, so repeated clicks carry it further. Taking the item
  // out has already shifted the selection, hence also the final UpdateButtons.
  practice_->setCurrentRow(other);
  SetModified(true);
  UpdateButtons();
}

void TFraServerGroup::MoveUp() {
  const int row = practice_->currentRow();
  if (row > 0) Exchange(row, row - 1);
}

// The upper bound keeps the last row in place; the row test excludes -1, which would otherwise
// pass as smaller than the count.
void TFraServerGroup::MoveDown() {
  const int row = practice_->currentRow();
  if (row >= 0 && row < practice_->count() - 1) Exchange(row, row + 1);
}

// Writes the practice servers in the order shown and the roles as typed, without checking them
// against the known servers. The group then saves itself, so an accepted dialog is in storage
// before the manager page is saved.
void TFraServerGroup::Store() {
  if (!group_) return;
  group_->SetServerList(Listed());
  group_->SetBackupServer(FromQString(backup_->currentText()));
  group_->SetStaffServer(FromQString(staff_->currentText()));
  group_->SetMasterFilesServer(FromQString(master_->currentText()));
  group_->Save();
}

}  // namespace qv
