/*
 * Lets a user edit the value sets of a TebValueSetModel in a tree of sets, provider lists and
 * members, with editors for the focused member underneath. Tree nodes hold raw pointers to the
 * model's sets and lists, so after a structural change Rebuild makes new nodes and finds the old
 * focus again by object address. An edit runs from a frame's OnChange through MemberEdited into
 * the member, which is marked modified for a later save. Drag and drop and the paste commands
 * share one clipboard. The flags updating_ and deleting_ keep display work from being taken for
 * user input.
 */
#include "terminology/ui/value_set_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editing/ui/hl7_bound_control.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/person_lookup_hooks.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "hl7/staff_cache.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "terminology/ui/html_color_combo.h"
#include "terminology/ui/terminology_prompt.h"
#include "terminology/ui/value_edit_frames.h"
#include "util/exceptions.h"

namespace qv {

namespace {
// Marks a drag as coming from this tree. The format alone is checked on a drop; its data is empty
// because the values travel in the editor's clipboard.
constexpr const char* kMime = "application/x-qv-value-set-members";

// The text of a provider row: the staff member's name when the cache knows
// the provider number.
std::string ProviderText(const std::string& Provider) {
  // The list with an empty provider number holds the values for providers without a list entry of
  // their own name, and is shown as "default".
  if (Provider.empty()) return "default";
  Ref<ISTFRecord> staff = GetSTFCache()->FindByIdentifier(Provider, "UPIN");
  if (!staff) return Provider;
  // Detail 3 is the staff name (STF-3) as HL7 text.
  Ref<IHL7XCN> xcn = XCNFromText("^" + staff->GetDetail(3));
  // The caret put in front above skips the XCN's ID component, because STF-3 starts with the
  // family name: "Smith^Ann" becomes "^Smith^Ann", which puts Smith in component 2 and Ann in
  // component 3. The parts are then copied to a plain person name for display.
  Ref<TDefaultXPN> name = MakeRef<TDefaultXPN>();
  name->SetFamilyName(xcn->GetFamilyName());
  name->SetGivenName(xcn->GetGivenName());
  name->SetMiddleName(xcn->GetMiddleName());
  name->SetSuffix(xcn->GetSuffix());
  name->SetPrefix(xcn->GetPrefix());
  name->SetDegree(xcn->GetDegree());
  const std::string text = XPNToDisplayText(name);
  // A staff record whose name comes out empty falls back to the bare number, so the row still has
  // a label. Otherwise Ann Smith with number 123 shows her display name followed by "(123)".
  return text.empty() ? Provider : text + " (" + Provider + ")";
}

// Index must be 0 to 4, the range ImageRole yields: 0 unchanged, 1 new, 2 modified, 3 deleted, and
// 4 for a set or provider list, drawn as a square instead of a circle. Another index would read
// past the colour table.
QIcon RowImage(int Index) {
  static const QColor colours[] = {Qt::darkGreen, Qt::blue, QColor(230, 140, 0), Qt::red, Qt::darkGray};
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setBrush(colours[Index]);
  painter.setPen(Qt::NoPen);
  if (Index == 4)
    painter.drawRect(1, 1, 10, 10);
  else
    painter.drawEllipse(1, 1, 10, 10);
  return QIcon(p);
}

}  // namespace

// ---------------------------------------------------------------- "Value Set Name"

TfrmValueSetName::TfrmValueSetName(QWidget* parent) : QDialog(parent) {
  setObjectName("frmValueSetName");
  setWindowTitle("Value Set Name");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Value Set Name:", this));
  name_ = new QLineEdit(this);
  name_->setObjectName("edtSetName");
  // Upper-case entry.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
    // setText puts the cursor at the end, so its place is kept and restored; otherwise typing in
    // the middle of a name would jump. setText does not emit textEdited, so this handler does not
    // call itself.
    const int at = name_->cursorPosition();
    name_->setText(t.toUpper());
    name_->setCursorPosition(at);
  });
  layout->addWidget(name_);
  layout->addWidget(new QLabel("Value Type:", this));
  type_ = new QComboBox(this);
  type_->setObjectName("cbxType");
  // The second argument is the item's data, which ValueType returns, so a caption can be reworded
  // without changing the type passed to the model.
  type_->addItem("Coded Entity (CE)", "CE");
  type_->addItem("Person Location (PL)", "PL");
  type_->addItem("Hierarchical Designator (HD)", "HD");
  type_->setCurrentIndex(0);
  layout->addWidget(type_);
  message_ = new QLabel("Enter a unique name for the new value set", this);
  message_->setObjectName("lblMessage");
  layout->addWidget(message_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { ClickOK(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

std::string TfrmValueSetName::SetName() const { return FromQString(name_->text()); }

std::string TfrmValueSetName::ValueType() const { return FromQString(type_->currentData().toString()); }

// An empty name leaves the dialog open without a message. Whether the name is already taken is
// checked by AddValueSet, which shows the same dialog again if it is.
void TfrmValueSetName::ClickOK() {
  if (!name_->text().isEmpty() && type_->currentIndex() >= 0) accept();
}

// One hook for the whole process, returned by reference so that a caller can assign it. It is
// empty until then, and AddValueSet passes it to RunTerminologyDialog.
std::function<int(QDialog&)>& TfrmValueSetName::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

// ---------------------------------------------------------------- the tree's model

void TValueSetTreeModel::Rebuild(TebValueSetModel& Model) {
  // A reset makes attached views drop their current index, selection and expansion.
  // TfrmValueSetEditor::Rebuild therefore notes the focus first and restores both focus and
  // expansion afterwards.
  beginResetModel();
  roots_.clear();
  for (int i = 0; i < Model.Count(); ++i) {
    auto set = std::make_unique<TValueSetNode>();
    set->Set = &Model.List(i);
    set->Row = i;
    for (int j = 0; j < set->Set->Count(); ++j) {
      auto list = std::make_unique<TValueSetNode>();
      list->Level = 1;
      list->Set = set->Set;
      list->List = &set->Set->Provider(j);
      // Parent may point at a node that is moved into its vector later: moving the unique_ptr
      // changes the owner, not the node's address. The same holds for the members' Parent below.
      list->Parent = set.get();
      list->Row = j;
      for (int k = 0; k < list->List->Count(); ++k) {
        auto member = std::make_unique<TValueSetNode>();
        member->Level = 2;
        member->Set = set->Set;
        member->List = list->List;
        // The node shares ownership of the member, whereas Set and List are plain pointers that
        // are valid just as long as the model keeps those objects.
        member->Member = list->List->Member(k);
        member->Parent = list.get();
        member->Row = k;
        list->Children.push_back(std::move(member));
      }
      set->Children.push_back(std::move(list));
    }
    roots_.push_back(std::move(set));
  }
  endResetModel();
}

TValueSetNode* TValueSetTreeModel::Node(const QModelIndex& Index) const {
  return Index.isValid() ? static_cast<TValueSetNode*>(Index.internalPointer()) : nullptr;
}

// Finds the row of a set, list or member by comparing addresses, without dereferencing Object. A
// pointer to something already removed can thus be passed; the result is then an invalid index,
// unless a new object has taken the same address.
QModelIndex TValueSetTreeModel::IndexOf(const void* Object) const {
  for (const auto& set : roots_) {
    if (set->Set == Object) return createIndex(set->Row, 0, set.get());
    for (const auto& list : set->Children) {
      if (list->List == Object) return createIndex(list->Row, 0, list.get());
      for (const auto& member : list->Children)
        if (member->Member.get() == Object) return createIndex(member->Row, 0, member.get());
    }
  }
  return {};
}

QModelIndex TValueSetTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  // An invalid parent stands for the invisible root, whose children are the sets.
  const auto& children = parent.isValid() ? Node(parent)->Children : roots_;
  if (row >= static_cast<int>(children.size())) return {};
  return createIndex(row, 0, children[static_cast<size_t>(row)].get());
}

QModelIndex TValueSetTreeModel::parent(const QModelIndex& child) const {
  TValueSetNode* node = Node(child);
  if (!node || !node->Parent) return {};
  return createIndex(node->Parent->Row, 0, node->Parent);
}

int TValueSetTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(roots_.size());
  return static_cast<int>(Node(parent)->Children.size());
}

QVariant TValueSetTreeModel::data(const QModelIndex& index, int role) const {
  TValueSetNode* node = Node(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (node->Level == 0) return ToQString(node->Set->Name);
      if (node->Level == 1) return ToQString(ProviderText(node->List->Provider()));
      return ToQString(node->Member->GetLabel());
    case Qt::FontRole: {
      QFont font;
      if (node->Level < 2) font.setUnderline(true);
      if (node->Level == 2 && node->Member->Deleted) font.setStrikeOut(true);
      return font;
    }
    // Only set rows get the grey band, which separates one set from the next.
    case Qt::BackgroundRole:
      if (node->Level == 0) return QColor(0xEE, 0xEE, 0xEE);
      return {};
    case Qt::DecorationRole:
      // Asks for ImageRole instead of working out the state again, so the picture and the number
      // always agree.
      return RowImage(data(index, ImageRole).toInt());
    case ImageRole:
      if (node->Level < 2) return 4;
      // Deleted is tested before the change state: a modified member that is then deleted gives 3,
      // not 2, and gives 2 again once it is undeleted.
      if (node->Member->Deleted) return 3;
      return node->Member->ChangeState == vscNew ? 1 : node->Member->ChangeState == vscModified ? 2 : 0;
    default:
      return {};
  }
}

// Accepts a new name for a set row but does not store it. OnRename takes it from here, and the
// editor's handler queues the work, so the old name is still in place when this returns true.
bool TValueSetTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TValueSetNode* node = Node(index);
  if (role != Qt::EditRole || !node || node->Level != 0) return false;
  const std::string text = FromQString(value.toString());
  // An empty or unchanged name is refused here, so closing the inline editor without a change
  // starts no rename and no reload.
  if (text.empty() || text == node->Set->Name) return false;
  if (OnRename) OnRename(*node, text);
  return true;
}

Qt::ItemFlags TValueSetTreeModel::flags(const QModelIndex& index) const {
  TValueSetNode* node = Node(index);
  if (!node) return Qt::NoItemFlags;
  // Member rows also carry the drop flag, but canDropMimeData asks CanDrop, which refuses them.
  // Set rows cannot be dragged, matching CopyValues, which copies nothing from a set.
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
  if (node->Level == 0) f |= Qt::ItemIsEditable;
  if (node->Level > 0) f |= Qt::ItemIsDragEnabled;
  return f;
}

QStringList TValueSetTreeModel::mimeTypes() const { return {kMime}; }

QMimeData* TValueSetTreeModel::mimeData(const QModelIndexList&) const {
  // What is dragged goes through the editor's clipboard.
  if (OnDragStart) OnDragStart();
  // The view that asked for the drag takes ownership of this object. The index list is ignored,
  // since OnDragStart copies from the tree's own selection.
  auto* data = new QMimeData;
  data->setData(kMime, QByteArray());
  return data;
}

bool TValueSetTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                         const QModelIndex& parent) const {
  // Only the row under the mouse counts, not the position between rows. Over blank space Node
  // gives null, which CanPasteValues refuses.
  return data && data->hasFormat(kMime) && CanDrop && CanDrop(Node(parent));
}

bool TValueSetTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                      const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  // The tree is rebuilt afterwards: not while the view still handles the drop.
  TValueSetNode* target = Node(parent);
  // The queued call may run after another rebuild has destroyed this node, so the address of its
  // set or list is captured, not the node. CanDrop has already ruled out null and member rows, so
  // a target that is not a set is a list.
  const void* object = target->Level == 0 ? static_cast<const void*>(target->Set) : target->List;
  QMetaObject::invokeMethod(
      this,
      [this, object] {
        // Looks the object up afresh; if it has gone in the meantime, the drop is silently
        // dropped.
        QModelIndex at = IndexOf(object);
        if (at.isValid() && OnDrop) OnDrop(Node(at));
      },
      Qt::QueuedConnection);
  return true;
}

// The view also calls this for gestures that are not enabled as edit triggers, such as a double
// click here. Without the test against editTriggers, BeforeEdit would put its save question to the
// user although no editor would open.
bool TValueSetTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (trigger != NoEditTriggers && (trigger & editTriggers()) && BeforeEdit && !BeforeEdit(index)) return false;
  return QTreeView::edit(index, trigger, event);
}

// ---------------------------------------------------------------- the editor

TfrmValueSetEditor::TfrmValueSetEditor(TebValueSetModel& Model, QWidget* parent)
    : QDialog(parent), model_(Model) {
  setObjectName("frmValueSetEditor");
  setWindowTitle("Edit Value Sets");
  resize(620, 640);
  // Message boxes go through this replaceable function, so a caller can answer the questions
  // without a box being shown.
  Ask = [](QWidget* parent, QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, "Edit Value Sets", ToQString(text), buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
  };

  tree_ = new TValueSetTree(this);
  tree_->setObjectName("vstValueSet");
  tree_->setToolTip("Right click for editing options");
  tree_->setHeaderHidden(true);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  tree_->setDragEnabled(true);
  tree_->setAcceptDrops(true);
  tree_->setDropIndicatorShown(true);
  tree_->setDragDropMode(QAbstractItemView::DragDrop);
  // A drop copies: the dragged rows stay where they are.
  tree_->setDefaultDropAction(Qt::CopyAction);
  tree_->setContextMenuPolicy(Qt::DefaultContextMenu);
  tree_->viewport()->installEventFilter(this);
  tree_->installEventFilter(this);
  treeModel_ = new TValueSetTreeModel(this);
  // setModel gives the view its selection model, so the connection to currentChanged has to come
  // after it.
  tree_->setModel(treeModel_);
  // The editors follow the focused row, whether the mouse or the keyboard moved it.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowSelected(); });
  tree_->BeforeEdit = [this](const QModelIndex& index) { return BeforeRename(index); };
  treeModel_->OnRename = [this](TValueSetNode& node, const std::string& name) { Rename(node, name); };
  treeModel_->OnDragStart = [this] { CopyValues(); };
  treeModel_->CanDrop = [this](TValueSetNode* node) { return CanPasteValues(node); };
  // PasteValues works on the focused row, so the drop target is focused first.
  treeModel_->OnDrop = [this](TValueSetNode* node) {
    SelectObject(node->Level == 0 ? static_cast<const void*>(node->Set) : node->List);
    PasteValues();
  };
  // The open state is stored in the set or list, not in the node, so that Expand can restore it
  // after a rebuild has replaced the nodes. Members have no children and so do not get here.
  connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    TValueSetNode* n = treeModel_->Node(i);
    (n->Level == 0 ? n->Set->Expanded : n->List->Expanded) = true;
  });
  connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    TValueSetNode* n = treeModel_->Node(i);
    (n->Level == 0 ? n->Set->Expanded : n->List->Expanded) = false;
  });

  menu_ = new QMenu(this);
  // Wires a menu entry to a method. The object name is how MenuItem finds the entry later, and
  // Guarded turns an exception into a message and a rebuilt tree.
  auto item = [this](const char* name, const char* caption, void (TfrmValueSetEditor::*run)()) {
    QAction* a = menu_->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, run] { Guarded([this, run] { (this->*run)(); }); });
  };
  item("mitemAddValueSet", "Add value set", &TfrmValueSetEditor::AddValueSet);
  item("mitemAddDefaultList", "Add default list", &TfrmValueSetEditor::AddDefaultList);
  item("mitemAddProv", "Add provider", &TfrmValueSetEditor::AddProvider);
  item("mitemAddValue", "Add value", &TfrmValueSetEditor::AddValue);
  item("mitemCopyValues", "Copy value(s)", &TfrmValueSetEditor::CopyValues);
  item("mitemPasteValues", "Paste value(s)", &TfrmValueSetEditor::PasteValues);
  item("mitemPastetoAll", "Paste to all providers", &TfrmValueSetEditor::PasteToAll);
  item("mitemDeleteProvider", "Delete provider", &TfrmValueSetEditor::DeleteProvider);
  item("mitemDelete", "Delete Value(s)", &TfrmValueSetEditor::DeleteValues);
  item("mitemDeleteFromAll", "Delete from all", &TfrmValueSetEditor::DeleteFromAll);
  menu_->addSeparator();
  QAction* expand = menu_->addAction("Expand All");
  expand->setObjectName("mitemExpandAll");
  connect(expand, &QAction::triggered, tree_, &QTreeView::expandAll);
  QAction* collapse = menu_->addAction("Collapse All");
  collapse->setObjectName("mitemCollapseAll");
  connect(collapse, &QAction::triggered, tree_, &QTreeView::collapseAll);

  // The value editors.
  editors_ = new QWidget(this);
  editors_->setObjectName("pnlEditors");
  auto* editors = new QVBoxLayout(editors_);
  editors->setContentsMargins(0, 0, 0, 0);
  cveFirst_ = new TfraCVEdit(editors_);
  cveFirst_->setObjectName("fraCVEFirst");
  cveSecond_ = new TfraCVEdit(editors_);
  cveSecond_->setObjectName("fraCVESecond");
  // The second frame edits the alternate triple of the same coded element and starts from SNOMED
  // CT instead of the local scheme.
  cveSecond_->SetSchemeDefault(cvsSnoMed);
  TebCVSchemes schemes;
  // cvsHL7 is left out of the schemes offered here.
  for (TebCVScheme s : {cvsLocal, cvsOther, cvsSnoMed, cvsLOINC, cvsICD10}) schemes.set(s);
  cveFirst_->SetSchemes(schemes);
  cveSecond_->SetSchemes(schemes);
  cveFirst_->ResetEditor(false);
  cveSecond_->ResetEditor(false);
  pl_ = new TfraPLEdit(editors_);
  hd_ = new TfraValSetHDEdit(editors_);
  pl_->hide();
  hd_->hide();
  editors->addWidget(cveFirst_);
  editors->addWidget(cveSecond_);
  editors->addWidget(pl_);
  editors->addWidget(hd_);

  values_ = new QWidget(this);
  values_->setObjectName("pnlValues");
  auto* values = new QHBoxLayout(values_);
  lblValue1_ = new QLabel(values_);
  lblValue1_->setObjectName("lblValue1");
  value1_ = new THL7Edit(values_);
  value1_->setObjectName("edtValue1");
  lblValue2_ = new QLabel(values_);
  lblValue2_->setObjectName("lblValue2");
  value2_ = new TebHtmlColorCombo(values_);
  value2_->setObjectName("edtValue2");
  // eventFilter needs the FocusIn of this box to know when a new round of colour changes begins.
  value2_->installEventFilter(this);
  updateOthers_ = new QCheckBox("Update other providers", values_);
  updateOthers_->setObjectName("cbxUpdateOthers");
  updateOthers_->setChecked(true);
  updateOthers_->setToolTip("Automatically update this value for other providers");
  for (QWidget* w : std::initializer_list<QWidget*>{lblValue1_, value1_, lblValue2_, value2_, updateOthers_})
    values->addWidget(w);
  values_->hide();

  save_ = new QPushButton("Save", this);
  save_->setObjectName("btnSave");
  undo_ = new QPushButton("Undo", this);
  undo_->setObjectName("btnUndo");
  close_ = new QPushButton("Close", this);
  close_->setObjectName("btnClose");
  connect(save_, &QPushButton::clicked, this, [this] { Guarded([this] { Save(); }); });
  connect(undo_, &QPushButton::clicked, this, [this] { Guarded([this] { Undo(); }); });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_, 1);
  layout->addWidget(editors_);
  layout->addWidget(values_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save_);
  buttons->addWidget(undo_);
  buttons->addWidget(close_);
  layout->addLayout(buttons);

  // The handlers are attached after the frames have been set up, so the resets above reach no
  // handler. Each passes its own write method to MemberEdited, which does the common work.
  cveFirst_->OnChange = [this] { MemberEdited(&TfrmValueSetEditor::WriteFirst); };
  cveSecond_->OnChange = [this] { MemberEdited(&TfrmValueSetEditor::WriteSecond); };
  pl_->OnChange = [this] { MemberEdited(&TfrmValueSetEditor::WriteLocation); };
  hd_->OnChange = [this] { MemberEdited(&TfrmValueSetEditor::WriteDesignator); };
  // textChanged also fires when ShowSelected fills the box; updating_ makes MemberEdited ignore
  // that.
  connect(value1_, &QLineEdit::textChanged, this, [this] { MemberEdited(&TfrmValueSetEditor::WriteValue1); });
  value2_->OnChange = [this] { Value2Changed(); };

  // start() on a running timer begins the wait again, so a quick series of colour changes leads to
  // one rebuild, half a second after the last of them.
  refreshTimer_.setInterval(500);
  refreshTimer_.setSingleShot(true);
  connect(&refreshTimer_, &QTimer::timeout, this, [this] { RefreshValueSets(false); });

  // Comes last because it fills the tree and sets the state of the editors and buttons, which must
  // exist by now.
  Rebuild();
}

TfrmValueSetEditor::~TfrmValueSetEditor() = default;

std::function<int(QDialog&)>& TfrmValueSetEditor::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

std::function<bool(QWidget*, std::string&)>& TfrmValueSetEditor::StaffLookupHook() {
  // The staff look-up of the provider editors: the provider number of the
  // chosen staff member (its first identifier that is one, else its first).
  static std::function<bool(QWidget*, std::string&)> hook = [](QWidget*, std::string& provider) {
    std::vector<Ref<ISTF>> chosen;
    TStaffLookupHook lookup = GetStaffLookupHook();
    // No hook, a cancelled look-up and an empty choice are treated alike: false, with provider
    // untouched.
    if (!lookup || !lookup(TStaffLookupRequest{}, chosen) || chosen.empty()) return false;
    const Ref<ISTF>& staff = chosen.front();
    for (int i = 0, n = staff->GetStaff_ID_CodeCount(); i < n; ++i)
      if (IsValidProviderNumber(staff->GetStaff_ID_Code(i)->GetIDNumber())) {
        provider = staff->GetStaff_ID_Code(i)->GetIDNumber();
        return true;
      }
    // Reached when none of the identifiers is a valid provider number. A record without
    // identifiers empties provider and gives false.
    provider = staff->GetStaff_ID_CodeCount() > 0 ? staff->GetStaff_ID_Code(0)->GetIDNumber() : std::string();
    return !provider.empty();
  };
  return hook;
}

bool TfrmValueSetEditor::EditValueSets() {
  // The form holds a reference to the shared model and edits its members directly, not a copy.
  TfrmValueSetEditor form(GetValueSetModel());
  return RunTerminologyDialog(form, ExecHook()) == QDialog::Accepted;
}

// Gives null for an unknown name. UpdateMenu uses the result unchecked, so its names must match
// those given in the constructor.
QAction* TfrmValueSetEditor::MenuItem(const char* Name) const {
  for (QAction* a : menu_->actions())
    if (a->objectName() == Name) return a;
  return nullptr;
}

// Runs an action and shows what it throws instead of letting it reach Qt's event loop. The tree is
// rebuilt because the action may have changed the model before it failed. The exception goes no
// further, so a caller that must know the outcome sets a flag as the action's last step, as
// BeforeRename and done do.
void TfrmValueSetEditor::Guarded(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const std::exception& e) {
    ShowTerminologyError(this, e);
    Rebuild();
  }
}

QMessageBox::StandardButton TfrmValueSetEditor::Question(QMessageBox::Icon Icon, const std::string& Text,
                                                         QMessageBox::StandardButtons Buttons) {
  return Ask(this, Icon, Text, Buttons);
}

// ---------------------------------------------------------------- the tree

void TfrmValueSetEditor::Expand() {
  for (int i = 0; i < treeModel_->rowCount(); ++i) {
    QModelIndex set = treeModel_->index(i, 0);
    TValueSetNode* n = treeModel_->Node(set);
    // Read before anything is expanded, since the expanded signal overwrites the flag. Lists are
    // expanded under a closed set too, so they are already open when the user opens that set.
    const bool setOpen = n->Set->Expanded;
    for (int j = 0; j < treeModel_->rowCount(set); ++j) {
      QModelIndex list = treeModel_->index(j, 0, set);
      if (treeModel_->Node(list)->List->Expanded) tree_->expand(list);
    }
    // Expanding stores the flag; a set shown closed keeps its own.
    if (setOpen) tree_->expand(set);
    n->Set->Expanded = setOpen;
  }
}

// To be called after objects are added, removed or reloaded. The focused object's address is taken
// first, as the reset clears the current index; it is later only compared, so it may belong to an
// object that no longer exists.
void TfrmValueSetEditor::Rebuild() {
  TValueSetNode* current = CurrentNode();
  const void* object = nullptr;
  if (current)
    object = current->Level == 0   ? static_cast<const void*>(current->Set)
             : current->Level == 1 ? static_cast<const void*>(current->List)
                                   : current->Member.get();
  // The node may die with the rebuild: keep the member alive meanwhile.
  Ref<TebValueSet> keep = current ? current->Member : nullptr;
  {
    // While this is set ShowSelected returns at once, so signals sent during the reset and the
    // expanding cannot fill the editors from a tree in transition.
    TFlagScope u(deleting_);
    treeModel_->Rebuild(model_);
    Expand();
  }
  if (object) SelectObject(object);
  // SelectObject shows the row itself when it finds it; this call covers the case of no focus or a
  // vanished object, where the editors must be cleared.
  ShowSelected();
  UpdateButtons();
}

// Without Reload this just rebuilds and keeps the focus. With it the model reads its sets again,
// unsaved edits are lost, and no row is focused afterwards, because the reset has cleared the
// current index before Rebuild looks at it.
void TfrmValueSetEditor::RefreshValueSets(bool Reload) {
  if (Reload) {
    // The clipboard and the remembered colour change refer to objects from before the reload.
    // rememberedSet_ is a plain pointer and would dangle if kept.
    clipboard_.Clear();
    remembered_ = nullptr;
    rememberedSet_ = nullptr;
    {
      TFlagScope u(deleting_);
      treeModel_->Rebuild(model_);  // no node points into the old sets
    }
    model_.LoadValueSets();
  }
  Rebuild();
}

TValueSetNode* TfrmValueSetEditor::CurrentNode() const { return treeModel_->Node(tree_->currentIndex()); }

void TfrmValueSetEditor::SelectObject(const void* Object) {
  QModelIndex at = treeModel_->IndexOf(Object);
  if (!at.isValid()) return;
  // Opens the ancestors so that the row can be seen. This also stores their Expanded flags, so
  // they stay open after later rebuilds.
  for (QModelIndex p = at.parent(); p.isValid(); p = p.parent()) tree_->expand(p);
  tree_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
  tree_->scrollTo(at);
  // currentChanged does not fire when the row was already the current one, although its member may
  // have changed, so the editors are filled explicitly.
  ShowSelected();
}

std::vector<TValueSetNode*> TfrmValueSetEditor::SelectedNodes() const {
  std::vector<TValueSetNode*> nodes;
  for (const QModelIndex& i : tree_->selectionModel()->selectedRows()) nodes.push_back(treeModel_->Node(i));
  return nodes;
}

void TfrmValueSetEditor::KeepSiblingsSelected() {
  // Multiple selection stays among the current row's siblings.
  const QModelIndex current = tree_->currentIndex();
  if (!current.isValid()) return;
  // With a member of one list focused, selected members of another list and selected set or list
  // rows are taken out of the selection. Copying and deleting can then rely on rows of one kind
  // under one parent.
  QItemSelection others;
  for (const QModelIndex& i : tree_->selectionModel()->selectedRows())
    if (i.parent() != current.parent()) others.select(i, i);
  if (!others.isEmpty()) tree_->selectionModel()->select(others, QItemSelectionModel::Deselect);
}

bool TfrmValueSetEditor::eventFilter(QObject* watched, QEvent* event) {
  // The Menu key reaches the tree, not its viewport: the menu opens at the
  // current row.
  if (watched == tree_ && event->type() == QEvent::ContextMenu &&
      static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
    const QModelIndex current = tree_->currentIndex();
    const QRect row = current.isValid() ? tree_->visualRect(current) : QRect();
    const QPoint at = row.isValid() ? row.center() : QPoint(0, 0);
    UpdateMenu();
    menu_->popup(tree_->viewport()->mapToGlobal(at));
    return true;
  }
  if (watched == tree_->viewport() && event->type() == QEvent::ContextMenu) {
    auto* e = static_cast<QContextMenuEvent*>(event);
    const QModelIndex at = tree_->indexAt(e->pos());
    // A right click on an unselected row moves the focus there. On a selected row the selection is
    // kept, so that a command can act on several rows.
    if (at.isValid() && !tree_->selectionModel()->isSelected(at)) {
      tree_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
      ShowSelected();
    }
    UpdateMenu();
    menu_->popup(e->globalPos());
    return true;
  }
  if (watched == value2_ && event->type() == QEvent::FocusIn) {
    // Entering the colour box starts a new round: the next change decides anew whether there is a
    // default value whose change should be passed on to the providers.
    value2Fresh_ = true;
    remembered_ = nullptr;
    rememberedSet_ = nullptr;
  }
  if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    KeepSiblingsSelected();
    ShowSelected();
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmValueSetEditor::UpdateMenu() {
  TValueSetNode* n = CurrentNode();
  // With no focused row the level is -1, which matches no test below and so disables the commands.
  const int level = n ? n->Level : -1;
  const bool member = level == 2;
  MenuItem("mitemAddValueSet")->setEnabled(level == 0);
  MenuItem("mitemAddDefaultList")->setEnabled(level == 0);
  MenuItem("mitemAddProv")->setEnabled(level == 0);
  MenuItem("mitemAddValue")->setEnabled(level == 1);
  MenuItem("mitemCopyValues")->setEnabled(level == 1 || (member && !n->Member->Deleted));
  MenuItem("mitemPasteValues")->setEnabled(CanPasteValues(n));
  MenuItem("mitemPastetoAll")->setEnabled(level == 0 && CanPasteValues(n));
  MenuItem("mitemDeleteProvider")->setEnabled(level == 1);
  QAction* del = MenuItem("mitemDelete");
  del->setEnabled(member);
  // The caption follows the focused row; DeleteValues decides for each selected member by that
  // member's own state.
  del->setText(member && n->Member->Deleted ? "Undelete Value(s)" : "Delete Value(s)");
  MenuItem("mitemDeleteFromAll")->setEnabled(member);
}

// ---------------------------------------------------------------- the value editors

void TfrmValueSetEditor::ClearEditors() {
  cveFirst_->ResetEditor(false);
  cveSecond_->ResetEditor(false);
  pl_->SetEnableControls(false);
  hd_->SetEnableControls(false);
  value1_->clear();
  value2_->clear();
  values_->hide();
}

void TfrmValueSetEditor::ShowSelected() {
  if (deleting_) return;
  // Filling the widgets below makes some of them report changes. While this is set, MemberEdited
  // and Value2Changed return early, so looking at a member does not mark it modified.
  TFlagScope u(updating_);
  TValueSetNode* n = CurrentNode();
  if (!n || n->Level != 2) {
    ClearEditors();
    return;
  }
  TebValueSet& m = *n->Member;
  // The row of extra values appears when the set names at least one of them, and a value without a
  // caption stays hidden. The check box belongs to the second value and goes with it.
  const bool captions = !n->Set->Value1Caption.empty() || !n->Set->Value2Caption.empty();
  values_->setVisible(captions);
  if (captions) {
    lblValue1_->setText(ToQString(n->Set->Value1Caption));
    lblValue2_->setText(ToQString(n->Set->Value2Caption));
    const bool first = !n->Set->Value1Caption.empty(), second = !n->Set->Value2Caption.empty();
    lblValue1_->setVisible(first);
    value1_->setVisible(first);
    lblValue2_->setVisible(second);
    value2_->setVisible(second);
    updateOthers_->setVisible(second);
  }
  value1_->setText(ToQString(m.GetValue1()));
  value2_->setText(ToQString(m.GetValue2()));
  value1_->setEnabled(true);
  value2_->setEnabled(true);
  const std::string type = m.GetValueType();
  cveFirst_->setVisible(type == "CE");
  cveSecond_->setVisible(type == "CE");
  pl_->setVisible(type == "PL");
  // The designator frame is the fallback: it also appears for a type other than CE, PL and HD.
  hd_->setVisible(type != "CE" && type != "PL");
  if (type == "CE") {
    cveFirst_->ResetEditor(true);
    cveSecond_->ResetEditor(true);
    // The first frame shows the main triple of the coded element, the second its alternate one.
    cveFirst_->ShowCodedValue(m.AsCE(), false);
    cveSecond_->ShowCodedValue(m.AsCE(), true);
  } else if (type == "PL") {
    pl_->SetEnableControls(true);
    pl_->ShowLocation(m.AsPL());
  } else {
    hd_->SetEnableControls(true);
    hd_->ShowDesignator(m.AsHD());
  }
}

// The common path of edits to a member: the write method moves the widget's content into the
// focused member, then the state, the row's picture and the buttons follow. It does nothing while
// values are being shown or when a set or list is focused.
void TfrmValueSetEditor::MemberEdited(void (TfrmValueSetEditor::*Write)(TebValueSet&)) {
  if (updating_) return;
  TValueSetNode* n = CurrentNode();
  if (!n || n->Level != 2) return;
  TebValueSet& m = *n->Member;
  (this->*Write)(m);
  // A new member stays new when edited. The delete methods depend on that: they remove a new
  // member outright but only flag one that is not new.
  if (m.ChangeState == vscUnchanged) m.ChangeState = vscModified;
  // Repaints the one row instead of rebuilding, so the focus stays in the editor while the user
  // types.
  treeModel_->Repaint(tree_->currentIndex());
  UpdateButtons();
}

void TfrmValueSetEditor::WriteFirst(TebValueSet& Member) {
  Ref<IHL7CE> ce = Member.AsCE();
  ce->SetIdentifier(cveFirst_->Identifier());
  ce->SetText(cveFirst_->Text());
  ce->SetNameOfCodingSystem(cveFirst_->NameOfCodingSystem());
  // The label shown in the tree follows the text of the first triple. The alternate triple written
  // by WriteSecond leaves it alone.
  Member.SetLabel(cveFirst_->Text());
}

void TfrmValueSetEditor::WriteSecond(TebValueSet& Member) { cveSecond_->WriteCodedValue(Member.AsCE(), true); }

void TfrmValueSetEditor::WriteLocation(TebValueSet& Member) {
  Member.SetValueType("PL");
  pl_->WriteLocation(Member.AsPL());
  Member.SetLabel(Member.GetPointOfCare());
}

void TfrmValueSetEditor::WriteDesignator(TebValueSet& Member) {
  // The type is set as well as the value, because ShowSelected also offers this frame for members
  // whose type is not HD; after an edit they are.
  Member.SetValueType("HD");
  hd_->WriteDesignator(Member.AsHD());
  Member.SetLabel(Member.GetNameSpaceID());
}

void TfrmValueSetEditor::WriteValue1(TebValueSet& Member) { Member.SetValue1(FromQString(value1_->text())); }

void TfrmValueSetEditor::WriteValue2(TebValueSet& Member) { Member.SetValue2(FromQString(value2_->text())); }

void TfrmValueSetEditor::Value2Changed() {
  if (updating_) return;
  TValueSetNode* n = CurrentNode();
  if (!n || n->Level != 2) return;
  // Must run before the write below, while the member still has its old value. Only a change to a
  // default member, one with an empty provider, is remembered for passing on.
  if (value2Fresh_ && n->Member->GetProvider().empty()) {
    remembered_ = n->Member;
    rememberedSet_ = n->Set;
    rememberedOld_ = n->Member->GetValue2();
  }
  // Later changes in the same round keep the first old value. If "#FF0000" is retyped as
  // "#00FF00", the steps in between do not replace "#FF0000", which is what the providers' values
  // are compared with.
  value2Fresh_ = false;
  // A whole colour has seven characters: "#" and six digits.
  const std::string text = FromQString(value2_->text());
  MemberEdited(&TfrmValueSetEditor::WriteValue2);
  // Only a whole colour is passed on, never a half-typed one ("#").
  if (updateOthers_->isChecked() && value2_->ValidColour() && text.size() == 7) UpdateOtherProviders();
}

// Passes a changed default colour on to the members with the same label in the provider lists. If
// the default went from "#FF0000" to "#00FF00", a provider's member with "#FF0000" follows, while
// one with "#0000FF" was set differently and keeps its colour.
void TfrmValueSetEditor::UpdateOtherProviders() {
  if (!remembered_ || !rememberedSet_) return;
  const std::string value = remembered_->GetValue2();
  bool changed = false;
  for (int i = 0; i < rememberedSet_->Count(); ++i) {
    TebProviderValues& list = rememberedSet_->Provider(i);
    // Skips the default list, where the change came from.
    if (list.ProviderID().empty()) continue;
    Ref<TebValueSet> m = list.FindLabel(remembered_->GetLabel());
    if (!m || m->GetValue2() != rememberedOld_) continue;
    m->SetValue2(value);
    if (m->ChangeState == vscUnchanged) m->ChangeState = vscModified;
    changed = true;
  }
  // Later colours follow from this one, for the same providers.
  rememberedOld_ = value;
  // The tree is rebuilt after a delay, not on each step, so that it is not reset again and again
  // while a colour is being chosen.
  if (changed) refreshTimer_.start();
}

void TfrmValueSetEditor::UpdateButtons() {
  const bool changes = model_.HasChanges();
  save_->setEnabled(changes);
  undo_->setEnabled(changes);
}

// ---------------------------------------------------------------- copy and paste

bool TfrmValueSetEditor::CanPasteValues(TValueSetNode* Node) const {
  // Members are no target: values go into a list or a set. A set without a type takes anything;
  // otherwise its type must match that of the clipboard's first member.
  if (!Node || Node->Level == 2 || clipboard_.Count() == 0) return false;
  const std::string type = Node->Set->ValueType();
  return type.empty() || type == clipboard_.Member(0)->GetValueType();
}

void TfrmValueSetEditor::CopyValues() {
  // Cleared before the checks, so copying with a set focused leaves an empty clipboard, not the
  // previous one.
  clipboard_.Clear();
  TValueSetNode* n = CurrentNode();
  if (!n || n->Level == 0) return;
  const std::vector<TValueSetNode*> selected = SelectedNodes();
  // With several rows selected or a member focused, the selected members are copied; a single
  // focused list is copied whole. Members marked deleted are left out in both cases. The origin is
  // kept so that a paste onto a set can find the matching provider.
  if (selected.size() > 1 || n->Level == 2) {
    TValueSetNode* first = selected.empty() ? n : selected.front();
    clipboard_.SetOrigin(first->List->SetName(), first->List->Provider());
    if (first->Level == 2)
      for (TValueSetNode* s : selected)
        if (s->Level == 2 && !s->Member->Deleted) clipboard_.Add(s->Member);
    return;
  }
  clipboard_.SetOrigin(n->List->SetName(), n->List->Provider());
  for (int i = 0; i < n->List->Count(); ++i)
    if (!n->List->Member(i)->Deleted) clipboard_.Add(n->List->Member(i));
}

void TfrmValueSetEditor::Paste(TebProviderValues& Target, Ref<TebValueSet>& Last, bool& Changed) {
  for (int i = 0; i < clipboard_.Count(); ++i) {
    Ref<TebValueSet> m = model_.AddOrUpdateMember(Target.SetName(), Target.Provider(), clipboard_.Member(i));
    // A null or unchanged result adds nothing to show. Changed is set but never cleared here, so
    // PasteToAll can collect the outcome over several lists.
    if (m && m->ChangeState != vscUnchanged) {
      Changed = true;
      Last = m;
    }
  }
}

void TfrmValueSetEditor::PasteValues() {
  TValueSetNode* n = CurrentNode();
  if (clipboard_.Count() == 0 || !CanPasteValues(n)) return;
  // Pasting onto a set goes to the list of the provider the values came from: values copied from
  // provider 123 land in this set's list for 123, which is fetched or made if needed.
  TebProviderValues& target = n->Level == 1 ? *n->List : model_.GetOrLoadProvider(*n->Set, clipboard_.Provider());
  Ref<TebValueSet> last;
  bool changed = false;
  Paste(target, last, changed);
  if (!changed) return;
  // The nodes are replaced here, so n must not be used any more. The pasted member is held by last
  // and can still be found.
  Rebuild();
  SelectObject(last.get());
}

void TfrmValueSetEditor::PasteToAll() {
  TValueSetNode* n = CurrentNode();
  if (!n || n->Level != 0 || !CanPasteValues(n)) return;
  TebValueSetList* set = n->Set;
  Ref<TebValueSet> last;
  bool changed = false;
  // Goes through the lists the set has at present, the default list included, and creates none.
  for (int i = 0; i < set->Count(); ++i) Paste(set->Provider(i), last, changed);
  if (changed) Rebuild();
}

// ---------------------------------------------------------------- adding

void TfrmValueSetEditor::AddValueSet() {
  TfrmValueSetName dialog(this);
  std::string name, type;
  // The same dialog is shown again after a name clash, so the user finds the rejected name and the
  // chosen type still filled in.
  for (;;) {
    if (RunTerminologyDialog(dialog, TfrmValueSetName::ExecHook()) != QDialog::Accepted) return;
    name = dialog.SetName();
    type = dialog.ValueType();
    if (!model_.HasList(name)) break;
    dialog.lblMessage()->setText("Value set name has already been used");
  }
  TebValueSetList& set = model_.AddList(name, type);
  Rebuild();
  SelectObject(&set);
}

void TfrmValueSetEditor::AddDefaultList() {
  TValueSetNode* n = CurrentNode();
  if (!n || n->Level != 0) return;
  // Must be asked before GetOrLoadProvider, which may add the list. Only a list that was not there
  // needs new tree nodes; otherwise it is enough to focus it.
  const bool existed = model_.FindProvider(*n->Set, "") != nullptr;
  TebProviderValues& list = model_.GetOrLoadProvider(*n->Set, "");
  if (!existed) Rebuild();
  SelectObject(&list);
}

void TfrmValueSetEditor::AddProvider() {
  TValueSetNode* n = CurrentNode();
  if (!n || n->Level != 0) return;
  // The set is kept instead of the node, because the staff look-up that follows can run a dialog,
  // and a pending refresh may replace the nodes meanwhile.
  TebValueSetList* set = n->Set;
  std::string provider;
  if (!StaffLookupHook()(this, provider) || provider.empty()) return;
  const bool existed = model_.FindProvider(*set, provider) != nullptr;
  TebProviderValues& list = model_.GetOrLoadProvider(*set, provider);
  if (!existed) Rebuild();
  SelectObject(&list);
}

void TfrmValueSetEditor::AddValue() {
  TValueSetNode* n = CurrentNode();
  if (!n || n->Level != 1) return;
  std::string type = n->Set->ValueType();
  // A set that has no type yet gets a coded element.
  if (type.empty()) type = "CE";
  TebProviderValues* list = n->List;
  // If the list already has a "New value", it is focused again without a rebuild. AddValue thus
  // gives a further row once the first has been relabelled.
  const bool existed = list->FindLabel("New value") != nullptr;
  Ref<TebValueSet> member = model_.GetOrAddMember(n->Set->Name, list->Provider(), type, "New value");
  if (!existed) Rebuild();
  SelectObject(member.get());
}

// ---------------------------------------------------------------- deleting

void TfrmValueSetEditor::DeleteValues() {
  // Collected before anything changes, because removing alters the lists that are being worked on.
  // The references keep a removed member alive until the tree has been rebuilt.
  std::vector<Ref<TebValueSet>> members;
  std::vector<TebProviderValues*> lists;
  for (TValueSetNode* s : SelectedNodes())
    if (s->Level == 2) {
      members.push_back(s->Member);
      lists.push_back(s->List);
    }
  {
    TFlagScope u(deleting_);
    for (size_t i = 0; i < members.size(); ++i) {
      TebValueSet& m = *members[i];
      // Works as a switch for each member: a deleted one is restored, a new one is removed from
      // its list, and one that is not new is flagged, so that it stays visible, struck out, and
      // can be restored.
      if (m.Deleted)
        m.Deleted = false;
      else if (m.ChangeState == vscNew)
        lists[i]->Remove(&m);
      else
        m.Deleted = true;
    }
  }
  Rebuild();
}

void TfrmValueSetEditor::DeleteFromAll() {
  TValueSetNode* n = CurrentNode();
  if (!n || n->Level != 2) return;
  TebValueSetList* set = n->Set;
  // Labels are copied as text, since members in the other lists are matched by label, not by
  // identity.
  std::vector<std::string> labels;
  for (TValueSetNode* s : SelectedNodes())
    if (s->Level == 2) labels.push_back(s->Member->GetLabel());
  {
    TFlagScope u(deleting_);
    for (int i = 0; i < set->Count(); ++i) {
      TebProviderValues& list = set->Provider(i);
      // Runs backwards because Remove moves the later members down: with three members, removing
      // index 1 moves index 2 to 1, a place an upward loop would already have passed.
      for (int j = list.Count() - 1; j >= 0; --j) {
        Ref<TebValueSet> m = list.Member(j);
        const bool named = std::any_of(labels.begin(), labels.end(),
                                       [&](const std::string& l) { return SameText(l, m->GetLabel()); });
        if (!named) continue;
        // As in DeleteValues, new members go at once and others are flagged, but nothing is
        // restored: a member already deleted stays so.
        if (m->ChangeState == vscNew)
          list.Remove(m.get());
        else
          m->Deleted = true;
      }
    }
  }
  Rebuild();
}

void TfrmValueSetEditor::DeleteProvider() {
  TValueSetNode* n = CurrentNode();
  if (!n || n->Level != 1) return;
  TebProviderValues* list = n->List;
  if (Question(QMessageBox::Question, "Are you sure you want to delete the values for this provider?",
               QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
    return;
  // Flags the members, new ones included, and keeps the list itself, so the rows stay in the tree
  // struck out.
  for (int i = 0; i < list->Count(); ++i) list->Member(i)->Deleted = true;
  Rebuild();
}

// ---------------------------------------------------------------- renaming

bool TfrmValueSetEditor::BeforeRename(const QModelIndex& Index) {
  TValueSetNode* n = treeModel_->Node(Index);
  if (!n || n->Level != 0) return false;
  // Renaming a set that has lists reloads the sets, which would discard unsaved edits; hence the
  // question. Without changes, or for a set without members, the inline editor opens at once.
  if (n->Set->MemberCount() == 0 || !model_.HasChanges()) return true;
  if (Question(QMessageBox::Warning,
               "You have unsaved changes which must be saved before you can rename a list. Do you want to save "
               "them now?",
               QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
    return false;
  // Guarded swallows the exception of a failed save, so the flag is set after SaveChanges. If it
  // stays false the rename does not start.
  bool saved = false;
  Guarded([&] {
    model_.SaveChanges();
    saved = true;
  });
  UpdateButtons();
  return saved;
}

void TfrmValueSetEditor::Rename(TValueSetNode& Node, const std::string& NewName) {
  TebValueSetList* set = Node.Set;
  // The names are captured by value, as the node may be gone when the queued call runs.
  const std::string old = set->Name;
  const bool children = set->Count() > 0;
  // Not while the view is still closing its editor.
  QMetaObject::invokeMethod(
      this,
      [this, set, old, NewName, children] {
        Guarded([&] {
          model_.RenameList(old, NewName);
          if (children)
            RefreshValueSets(true);
          else
            Rebuild();
        });
        (void)set;
      },
      Qt::QueuedConnection);
}

// ---------------------------------------------------------------- saving

void TfrmValueSetEditor::Save() {
  if (Question(QMessageBox::Question, "Are you sure you want to save all your current changes?",
               QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
    return;
  ClearEditors();
  // If this throws, the reload below is skipped and Guarded in the button's handler shows the
  // error, so the user's edits remain in the model for another try.
  model_.SaveChanges();
  RefreshValueSets(true);
}

void TfrmValueSetEditor::Undo() {
  if (Question(QMessageBox::Question, "Are you sure you want to undo all your current changes?",
               QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
    return;
  // There is no record of single steps: undoing means reading the sets again, which drops the
  // changes made since the last save.
  RefreshValueSets(true);
}

// accept, reject, Escape and the window's close button end up here, so this one place catches
// unsaved changes. Returning without calling the base method keeps the dialog open, both on Cancel
// and when the save fails; No closes it without saving.
void TfrmValueSetEditor::done(int Result) {
  if (model_.HasChanges()) {
    const auto answer = Question(QMessageBox::Question, "Do you want to save your changes?",
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return;
    if (answer == QMessageBox::Yes) {
      bool saved = false;
      Guarded([&] {
        model_.SaveChanges();
        saved = true;
      });
      if (!saved) return;
    }
  }
  QDialog::done(Result);
}

}  // namespace qv
