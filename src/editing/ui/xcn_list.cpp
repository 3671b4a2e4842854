/*
 * Shows a list of providers and lets the user add, look up, edit, move, sort and delete them.
 * Menus, buttons and keys share one set of actions. A method that adds or replaces entries works
 * on List(), then saves to the model, tells dependants and redraws the rows, in that order. Beside
 * this runs the online status: Loaded starts a check of the numbers, OnlineCheckDone files the
 * answers in online_, and its change notice makes ShowStates mark the rows.
 */
#include "editing/ui/xcn_list.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include "editing/ui/edit_xcn.h"
#include "editing/ui/hd_editor.h"
#include "editing/ui/person_lookup_hooks.h"
#include "editing/ui/xcn_editor.h"
#include "framework/thread_report.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "hl7/sortable_list.h"
#include "hl7/staff_cache.h"
#include "platform/ui/qt_text.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// State 0 gets the yes icon and 1 the no icon; any other value, such as the 2 that OnlineCheckDone
// stores for an unclear answer, gets the question mark.
QIcon StateIcon(const QStyle* style, int state) {
  switch (state) {
    case 0: return style->standardIcon(QStyle::SP_DialogYesButton);
    case 1: return style->standardIcon(QStyle::SP_DialogNoButton);
    default: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
  }
}

QToolButton* NewButton(QWidget* owner, QAction* action, const char* name,
                       Qt::ToolButtonStyle look = Qt::ToolButtonTextOnly) {
  auto* b = new QToolButton(owner);
  b->setObjectName(name);
  b->setDefaultAction(action);
  b->setToolButtonStyle(look);
  return b;
}

}  // namespace

TFraXCNList::TFraXCNList(QWidget* parent)
    : TDataTypeListFrame<TXCNDecoder, IHL7XCNList, CopyXCNList>(dtXCNList, parent),
      online_(MakeRef<TOnLineCache>()),
      checkDone_(std::make_shared<std::function<void()>>([this] { OnlineCheckDone(); })) {
  setObjectName("FraXCNList");
  Sorted = true;
  UserRights = CurrentUserRights;
  online_->SetOnChange([this](IOnlineCache&) { ShowStates(); });

  QAction* up = NewAction("actMoveUp", "Move &Up", "Move this entry up", [this] { Move(-1); });
  QAction* down = NewAction("actMoveDown", "Move &Down", "Move this entry down", [this] { Move(1); });
  QAction* sorted = NewAction("actSorted", "Sorted", "", [this] { ToggleSorted(); });
  sorted->setCheckable(true);
  // Qt flips a checkable action's mark before it reports the trigger. SetShowOnlineStatus then
  // sets the mark from showOnline_, so the two agree however the setting was changed; setChecked
  // does not trigger the action again.
  QAction* online = NewAction("actShowOnline", "Show Online Status", "", [this] { SetShowOnlineStatus(!showOnline_); });
  online->setCheckable(true);
  QAction* del = NewAction("actDelete", "&Delete", "Delete this Provider", [this] { Delete(); });
  QAction* edit = NewAction("actEdit", "&Edit", "", [this] { Edit(); });
  QAction* local = NewAction("actInsertLocal", "&Insert Local XCN", "", [this] { InsertLocalXCN(); });
  QAction* addSTF = NewAction("actAddSTF", "Add &STF Record", "Add a STF record to Database", [this] { AddSTFRecord(); });
  QAction* staff = NewAction("actLookupSTF", "Lookup &Staff Records", "Lookup STF records in a server",
                             [this] { LookupStaffRecords(); });
  QAction* doctors = NewAction("actLookupXCN", "Lookup Existing &Doctors", "Lookup doctors already in the database",
                               [this] { LookupExistingDoctors(); });
  QAction* routing = NewAction("actRoutingRecord", "Add from Routing Record", "", [this] { AddFromRoutingRecord(); });

  Rows()->setContextMenuPolicy(Qt::ActionsContextMenu);
  Rows()->addActions({up, down, sorted, online});
  Rows()->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* middle = new QHBoxLayout;
  middle->addWidget(Rows(), 1);
  right_ = new QWidget(this);
  right_->setObjectName("pnlRight");
  auto* rightLayout = new QVBoxLayout(right_);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  // The right panel is narrow: its buttons show glyphs, their captions are
  // their hints.
  staff->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  del->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  rightLayout->addWidget(NewButton(right_, staff, "btnRightLookup", Qt::ToolButtonIconOnly));
  rightLayout->addWidget(NewButton(right_, del, "btnRightDelete", Qt::ToolButtonIconOnly));
  otherOptions_ = new QToolButton(right_);
  otherOptions_->setObjectName("btnOtherOptions");
  otherOptions_->setToolTip("Show other options");
  otherOptions_->setText("...");
  rightLayout->addWidget(otherOptions_);
  rightLayout->addStretch();
  middle->addWidget(right_);
  layout->addLayout(middle, 1);

  bottom_ = new QWidget(this);
  bottom_->setObjectName("pnlBottom");
  auto* bottomLayout = new QHBoxLayout(bottom_);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->addWidget(NewButton(bottom_, up, "btnMoveUp"));
  bottomLayout->addWidget(NewButton(bottom_, down, "btnMoveDown"));
  bottomLayout->addWidget(NewButton(bottom_, del, "btnDelete"));
  bottomLayout->addWidget(NewButton(bottom_, edit, "btnEdit"));
  QToolButton* insert = NewButton(bottom_, local, "btnInsert");
  // Set after the default action, whose longer caption the button would show otherwise.
  insert->setText("&Insert");
  auto* insertMenu = new QMenu(insert);
  insertMenu->addActions({local, addSTF});
  insert->setMenu(insertMenu);
  insert->setPopupMode(QToolButton::MenuButtonPopup);
  bottomLayout->addWidget(insert);
  auto* lookup = new QToolButton(bottom_);
  lookup->setObjectName("btnLookup");
  lookup->setText("&Lookup");
  auto* lookupMenu = new QMenu(lookup);
  lookupMenu->addActions({staff, doctors});
  lookupMenu->addSeparator();
  lookupMenu->addAction(routing);
  lookup->setMenu(lookupMenu);
  lookup->setPopupMode(QToolButton::InstantPopup);
  bottomLayout->addWidget(lookup);
  bottomLayout->addStretch();
  bottom_->installEventFilter(this);
  layout->addWidget(bottom_);

  connect(otherOptions_, &QToolButton::clicked, this, [this] { SetEditorButtons(ebBottom); });
  SetEditorButtons(ebRight);
  UpdateActions();
}

TFraXCNList::~TFraXCNList() {
  online_->SetOnChange(nullptr);
  // A check still running finds nobody to answer.
  checkDone_.reset();
}

QAction* TFraXCNList::NewAction(const char* name, const char* caption, const char* hint, std::function<void()> run) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (*hint) a->setToolTip(hint);
  connect(a, &QAction::triggered, this, Guarded(this, std::move(run)));
  return a;
}

// Finds an action by its object name, so the names given in the constructor must match those used
// by UpdateActions and the key handler. Null for an unknown name or one not yet made.
QAction* TFraXCNList::Action(const char* name) const { return findChild<QAction*>(name); }

void TFraXCNList::SetEditorButtons(TEditorButtons value) {
  editorButtons_ = value;
  bottom_->setVisible(value == ebBottom);
  if (value == ebBottom) bottom_->setFixedHeight(33);
  right_->setVisible(value == ebRight || value == ebSimple);
  // isVisibleTo asks whether the panel would show inside this frame; isVisible would say no while
  // the frame itself is still hidden, as it is during construction.
  if (right_->isVisibleTo(this)) right_->setFixedWidth(38);
  otherOptions_->setVisible(value == ebRight);
}

void TFraXCNList::SetShowOnlineStatus(bool on) {
  showOnline_ = on;
  Action("actShowOnline")->setChecked(on);
  ShowStates();
}

void TFraXCNList::SetSorted(bool on) {
  Sorted = on;
  UpdateActions();
}

// Row text and the comparison in SelectEntry both come from here, so an entry is matched by
// exactly what its row shows.
std::string TFraXCNList::Display(const Ref<IHL7XCN>& xcn) {
  return XCNToDisplayText(xcn, false, ShowProviderID, false, false, ShowOtherDesignation);
}

QString TFraXCNList::RowText(int index) { return ToQString(Display(List()->Item(index))); }

void TFraXCNList::RowsRefreshed() { ShowStates(); }

void TFraXCNList::ShowStates() {
  // A state asked for the first time may notify again while the rows are
  // being marked; that pass runs after this one.
  if (showingStates_) {
    statesAgain_ = true;
    return;
  }
  showingStates_ = true;
  do {
    statesAgain_ = false;
    for (int i = 0, n = std::min(Rows()->count(), List()->Count()); i < n; ++i) {
      QListWidgetItem* row = Rows()->item(i);
      if (!showOnline_) {
        row->setIcon(QIcon());
        row->setData(kOnlineStateRole, QVariant());
        continue;
      }
      const int state = online_->GetStatus(List()->Item(i)->GetIDNumber());
      row->setIcon(StateIcon(style(), state));
      row->setData(kOnlineStateRole, state);
    }
  } while (statesAgain_);
  showingStates_ = false;
  Rows()->viewport()->update();
}

void TFraXCNList::Loaded() {
  if (!showOnline_ || online_->GetCheckStarted()) return;
  // An empty list needs no check and is ready at once. CheckStarted stays false, so a later load
  // that brings entries can still start one.
  if (List()->Count() == 0) {
    online_->SetReady(true);
    return;
  }
  std::vector<std::string> ids;
  for (int i = 0, n = List()->Count(); i < n; ++i) ids.push_back(List()->Item(i)->GetIDNumber());
  online_->SetCheckStarted(true);
  // A pool that refuses the job: the staff cache is asked row by row.
  if (!StartOnlineCheck(ids, checkDone_)) OnlineCheckDone();
}

void TFraXCNList::OnlineCheckDone() {
  ThreadLogMessage(3, "TFraXCNList", "TFraXCNList.WMXCN_BACK");
  // The statuses are set between BeginUpdate and EndUpdate as one batch. The catch lets EndUpdate
  // run after a failure as well; states set before the failure stay, but the cache is not marked
  // ready here.
  online_->BeginUpdate();
  try {
    Ref<ISTFCache> cache = GetSTFCache();
    for (int i = 0, n = List()->Count(); i < n; ++i) {
      const std::string id = List()->Item(i)->GetIDNumber();
      const int state = cache->GetRoutableStatus(id);
      // Other answers than 0 and 1 are folded into 2 before the cast to a byte: -1 would otherwise
      // be stored as 255.
      online_->SetStatus(id, state == 0 || state == 1 ? static_cast<uint8_t>(state) : uint8_t(2));
    }
    online_->SetReady(true);
  } catch (const std::exception& e) {
    ThreadLogException(e);
  }
  online_->EndUpdate();
}

// Works with the count left after the deletion. With 2 entries left, deleted row 1 gives 1, the
// entry that moved up; deleted row 2 gives 1, the new last one. An empty list gives -1, no
// selection.
int TFraXCNList::RowAfterDelete(int deleted) {
  const int count = List()->Count();
  if (deleted < count) return deleted;
  if (deleted - 1 >= 0 && deleted - 1 < count) return deleted - 1;
  return count > 0 ? 0 : -1;
}

void TFraXCNList::DoChange() {
  // The list sorts in the actions, not here.
  Link().SignalDependants();
  if (OnChange) OnChange();
  Rows()->viewport()->update();
}

void TFraXCNList::UpdateActions() {
  TDataTypeListFrame::UpdateActions();
  if (!Action("actMoveUp")) return;  // still being built
  const int row = Selected(), count = List()->Count();
  Action("actMoveUp")->setVisible(!Sorted);
  Action("actMoveDown")->setVisible(!Sorted);
  // A tool button does not follow its action's visibility.
  for (const char* name : {"btnMoveUp", "btnMoveDown"})
    if (auto* b = findChild<QToolButton*>(name)) b->setVisible(!Sorted);
  // With 3 rows, row 0 can move down only, row 2 up only and row 1 both ways; without a selection
  // (row -1) both are off.
  Action("actMoveUp")->setEnabled(count >= 2 && row > 0);
  Action("actMoveDown")->setEnabled(row >= 0 && count > 0 && row < count - 1);
  Action("actSorted")->setChecked(Sorted);
  Action("actShowOnline")->setChecked(showOnline_);
  Action("actDelete")->setEnabled(row >= 0);
  Action("actEdit")->setEnabled(row >= 0);
  Action("actAddSTF")->setVisible(MayEditStaff());
}

bool TFraXCNList::MayEditStaff() {
  Ref<IebUserRights> rights = UserRights ? UserRights() : nullptr;
  return rights && rights->CanEdit_STF_Records();
}

// Compares the number alone. Two different providers with the same number count as one, and so do
// two with no number, so callers use it to refuse an addition, not to find an entry.
bool TFraXCNList::IsInList(const Ref<IHL7XCN>& xcn) {
  const std::string id = xcn->GetIDNumber();
  for (int i = 0, n = List()->Count(); i < n; ++i)
    if (List()->Item(i)->GetIDNumber() == id) return true;
  return false;
}

void TFraXCNList::SelectByID(const std::string& id) {
  for (int i = 0, n = List()->Count(); i < n; ++i)
    if (SameText(List()->Item(i)->GetIDNumber(), id)) {
      Rows()->setCurrentRow(i);
      return;
    }
  Rows()->setCurrentRow(-1);
}

// The list keeps its own copy, so later changes to xcn do not reach it. The copy is returned for
// SelectEntry, which must run after AddedMany has settled the order of the rows.
Ref<IHL7XCN> TFraXCNList::AddProvider(const Ref<IHL7XCN>& xcn) {
  Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
  CopyXCN(xcn, copy);
  List()->Add(copy);
  AddedMany();
  return copy;
}

// Callers add their entries first and call this once, so a batch of 5 gives one sort, one save and
// one change notice.
void TFraXCNList::AddedMany() {
  // The model gets the order the list shows.
  if (Sorted) SortSortableList(Ref<ISortableList>(List()), false);
  SaveToModel();
  DoChange();
  Refresh();
}

void TFraXCNList::SelectEntry(const Ref<IHL7XCN>& entry) {
  // Several providers may share a number (the default one among them):
  // the provider added is selected, by all it shows, not the first with
  // its number.
  const std::string shown = Display(entry);
  for (int i = 0, n = List()->Count(); i < n; ++i)
    if (Display(List()->Item(i)) == shown) {
      Rows()->setCurrentRow(i);
      return;
    }
  SelectByID(entry->GetIDNumber());
}

void TFraXCNList::InsertLocalXCN() {
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  if (!TfrmXCN::EditXCN(xcn)) return;
  SelectEntry(AddProvider(xcn));
}

void TFraXCNList::Edit() {
  const int row = Selected();
  if (row < 0) return;
  Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
  // The dialog edits a copy, so Cancel leaves the entry in the list as it was. The list is not
  // sorted again here, so the edited entry keeps its row and can be selected by the same index.
  CopyXCN(List()->Item(row), copy);
  if (!TfrmXCN::EditXCN(copy)) return;
  List()->SetItem(row, copy);
  SaveToModel();
  DoChange();
  Refresh();
  Rows()->setCurrentRow(row);
}

void TFraXCNList::LookupExistingDoctors() {
  Ref<IHL7XCN> doctor;
  if (!GetDoctorLookupHook()(doctor) || !doctor) return;
  if (IsInList(doctor)) {
    if (message) message(this, TMessageKind::Error, "Provider is already in the list!");
    return;
  }
  AddProvider(doctor);
}

void TFraXCNList::LookupStaffRecords() {
  TStaffLookupRequest request;
  request.MultiSelect = true;
  request.ShowInactiveCheckbox = AllowSearchForInactiveProviders;
  std::vector<Ref<ISTF>> chosen;
  if (!GetStaffLookupHook()(request, chosen)) return;
  std::string report;
  bool added = false;
  Ref<ISTFCache> cache = GetSTFCache();
  auto alreadyListed = [&](const Ref<IHL7XCN>& xcn) {
    report += XCNToDisplayText(xcn, true, true, false, false, false) + " is already in the list\n";
  };
  auto append = [&](const Ref<IHL7XCN>& xcn, bool routable) {
    Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
    CopyXCN(xcn, copy);
    List()->Add(copy);
    // Files the status already known from the staff record, so ShowStates finds it under the new
    // number: 0 for routable, 1 for not.
    online_->SetStatus(copy->GetIDNumber(), routable ? 0 : 1);
    added = true;
  };
  for (const Ref<ISTF>& stf : chosen) {
    Ref<IHL7XCNSource> source = Supports<IHL7XCNSource>(stf);
    if (!source) continue;
    const bool routable = cache->IsSTFRoutable(stf);
    cache->AddSTF(stf);
    Ref<IHL7XCN> xcn = source->MakeXCN();
    // Entries appended earlier in this loop count too, so the same provider chosen twice is added
    // once and then reported.
    if (IsInList(xcn))
      alreadyListed(xcn);
    else
      append(xcn, routable);
    if (!AddAllRoutingIDs) continue;
    Ref<IHL7CXList> ids = stf->GetStaff_ID_Code_List();
    Ref<IHL7CX> routing = ids ? ids->ItemOfType(cxQuorvane) : nullptr;
    int kind = 0;
    // Three cases add no second entry: no routing identifier, an empty one, or a number for which
    // GetProviderNumberKind returns false. Otherwise kind decides below whether a repeat is
    // reported.
    if (!routing || routing->GetIDNumber().empty() || !GetProviderNumberKind(routing->GetIDNumber(), kind)) continue;
    Ref<IHL7XCN> routed = MakeRef<TDefaultXCN>();
    CopyXCN(xcn, routed);
    routed->SetIDNumber(routing->GetIDNumber());
    // The entry found may be xcn itself, when its number equals the routing number. Nothing is
    // added then, and the report mentions it unless kind is 2.
    if (!IsInList(routed))
      append(routed, routable);
    else if (kind != 2)
      alreadyListed(routed);
  }
  // One message covers all repeats, however many records were chosen. AddedMany runs once after
  // it, and not at all when everything was listed already, so the model is not saved for nothing.
  if (!report.empty() && message) message(this, TMessageKind::Information, report);
  if (added) AddedMany();
}

void TFraXCNList::AddSTFRecord() {
  // The menu hides the entry without the right; a shortcut must not pass it.
  if (!MayEditStaff()) return;
  Ref<ISTF> created;
  if (!GetStaffAddHook()(created) || !created) return;
  Ref<IHL7XCNSource> source = Supports<IHL7XCNSource>(created);
  Ref<IHL7XCN> xcn = source ? source->MakeXCN() : nullptr;
  if (!xcn) return;
  if (IsInList(xcn)) {
    if (message) message(this, TMessageKind::Error, "Provider is already in the list!");
    return;
  }
  SelectEntry(AddProvider(xcn));
}

void TFraXCNList::AddFromRoutingRecord() {
  THL7HDLookup lookup;
  if (!lookup.Execute("")) return;
  Ref<IHL7HD> facility;
  lookup.GetHD(facility);
  Ref<IZDL> zdl = GetRoutingRecordHook()(facility);
  // No record is an error, thrown before the list is touched. Doctors already listed are skipped
  // below without a message, unlike in LookupStaffRecords.
  if (!zdl) throw EHL7RoutingInternalError("No routing record for " + HDDisplayName(facility));
  bool added = false;
  for (int i = 0, n = zdl->GetDoctorsCount(); i < n; ++i) {
    Ref<IHL7XCN> doctor = zdl->GetDoctors(i);
    if (!doctor || IsInList(doctor)) continue;
    Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
    CopyXCN(doctor, copy);
    List()->Add(copy);
    added = true;
  }
  if (added) AddedMany();
}

void TFraXCNList::ToggleSorted() {
  SetSorted(!Sorted);
  // Turning the sort off leaves the entries in their present order, ready to be moved by hand;
  // turning it on sorts at once.
  if (!Sorted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SortSortableList(Ref<ISortableList>(List()), false);
  QApplication::restoreOverrideCursor();
  Refresh();
  DoChange();
}

bool TFraXCNList::eventFilter(QObject* watched, QEvent* event) {
  // A press on the free part of the bottom panel puts the right panel back, which undoes the "..."
  // button.
  if (watched == bottom_ && event->type() == QEvent::MouseButtonPress) {
    SetEditorButtons(ebRight);
    return true;
  }
  if (watched != Rows() || event->type() != QEvent::KeyPress) return TDataTypeListFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // trigger does nothing on a disabled action, so Delete or Ctrl+Insert without a selected row has
  // no effect.
  auto run = [this](const char* name) { Action(name)->trigger(); };
  auto has = [this](TXCNEditOption o) { return HL7EditOptions.test(o); };
  if (key->key() == Qt::Key_Delete) {
    run("actDelete");
    return true;
  }
  if (key->key() != Qt::Key_Insert) return TDataTypeListFrame::eventFilter(watched, event);
  const Qt::KeyboardModifiers m = key->modifiers();
  // The first match wins, in the order Shift, Alt, Ctrl. A modifier whose option is off falls
  // through to the last test: Ctrl+Insert without xeEdit opens the staff look-up if xeSTF is set.
  if (m & Qt::ShiftModifier && has(xeXCN))
    run("actLookupXCN");
  else if (m & Qt::AltModifier && has(xeCreate))
    run("actInsertLocal");
  else if (m & Qt::ControlModifier && has(xeEdit))
    run("actEdit");
  else if (has(xeSTF))
    run("actLookupSTF");
  return true;  // Insert is always swallowed
}

}  // namespace qv
