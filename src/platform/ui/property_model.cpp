/*
 * Presents an object's property tables as a tree of TNode, with the object itself as a hidden
 * root. Each index carries its node's address, so nodes may be freed or added only between Qt's
 * begin and end calls. An edit goes from setData to SetValueText and the setter, then through
 * AfterChange, which brings the child rows in line before it emits PropertyChanged. The model
 * holds plain pointers to the objects shown and owns none of them.
 */
#include "platform/ui/property_model.h"

#include <exception>

#include <QDateTime>
#include <cmath>

#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"

namespace qv {

namespace {

const QDateTime& DayZero() {
  static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
  return zero;
}
// Also the first format tried when parsing, so a date text the grid shows can be read back.
const char* const kDateTimeFormat = "yyyy-MM-dd hh:mm:ss";

}  // namespace

QString DateTimeText(double days) {
  // The check comes before llround, whose result is unspecified for NaN and infinity. At the
  // bound, 3.0e6 days are 2.592e14 ms, well within 64 bits.
  if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return ToQString(PropValueToText({}, days));
  return DayZero().addMSecs(std::llround(days * 86400000.0)).toString(kDateTimeFormat);
}

std::optional<double> DateTimeFromText(const QString& text) {
  const QString t = text.trimmed();
  // The first format that fits the whole text wins. A date alone means midnight, so "1899-12-31"
  // gives 1.
  for (const char* format : {kDateTimeFormat, "yyyy-MM-dd hh:mm", "yyyy-MM-dd", "yyyy-MM-ddThh:mm:ss"}) {
    const QDateTime d = QDateTime::fromString(t, format);
    if (d.isValid()) return static_cast<double>(DayZero().msecsTo(d)) / 86400000.0;
  }
  return std::nullopt;
}

TPropertyModel::TPropertyModel(QObject* parent) : QAbstractItemModel(parent), root_(std::make_unique<TNode>()) {}

TPropertyModel::~TPropertyModel() = default;

void TPropertyModel::SetObject(TObject* obj) {
  beginResetModel();
  root_ = std::make_unique<TNode>();
  // The root has a child and a table but no info and no owner; PathAt stops at the missing info.
  root_->child = obj;
  root_->table = obj ? PropertiesOf(*obj) : nullptr;
  Build(*root_);
  endResetModel();
}

TObject* TPropertyModel::Object() const { return root_->child; }

void TPropertyModel::Refresh() { SetObject(root_->child); }

// Fills the rows beneath an object node. An object that is already shown
// further up (a child answering its parent) is not expanded again.
const TObjectItemEditor* TPropertyModel::EditorFor(TObject* child) const {
  if (!child) return nullptr;
  // The first matching editor in the list wins; one without a match function is passed over.
  for (const TObjectItemEditor& e : objectEditors_)
    if (e.matches && e.matches(*child)) return &e;
  return nullptr;
}

const TObjectItemEditor* TPropertyModel::ObjectEditorAt(const QModelIndex& index) const {
  TNode* n = NodeAt(index);
  return n ? n->editor : nullptr;
}

TObject* TPropertyModel::ChildAt(const QModelIndex& index) const {
  TNode* n = NodeAt(index);
  return n ? n->child : nullptr;
}

bool TPropertyModel::IsDialogCell(const QModelIndex& index) const {
  const TPropertyInfo* info = InfoAt(index);
  if (!info || index.column() != colValue) return false;
  return info->type == TPropType::ptDialog || ObjectEditorAt(index) != nullptr;
}

// Works depth first. Each kid keeps its parent's address, which holds because nodes sit behind
// unique_ptr and do not move when the vector grows. IndexOf relies on the row number set here, so
// a single kid may not be removed or reordered later.
void TPropertyModel::Build(TNode& node) const {
  node.children.clear();
  if (!node.child || !node.table) return;
  for (const TNode* up = node.parent; up; up = up->parent)
    if (up->child == node.child) return;
  for (const TPropertyInfo* info : node.table->All()) {
    auto kid = std::make_unique<TNode>();
    kid->parent = &node;
    kid->info = info;
    kid->owner = node.child;
    kid->row = static_cast<int>(node.children.size());
    if (info->type == TPropType::ptObject) {
      kid->child = CurrentChild(*kid);
      kid->table = kid->child ? PropertiesOf(*kid->child) : nullptr;
      // An object item is one row: its dialog edits it.
      kid->editor = EditorFor(kid->child);
      if (!kid->editor) Build(*kid);
    }
    node.children.push_back(std::move(kid));
  }
}

// A getter that throws is taken as having no child, so one bad property does not stop the rest
// from showing.
TObject* TPropertyModel::CurrentChild(const TNode& node) {
  if (!node.info || !node.info->child) return nullptr;
  try {
    return node.info->child(*node.owner);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// A setter may replace a child object; its rows then describe an object that
// may be gone, so they are rebuilt from the one there now.
void TPropertyModel::SyncChildren(TNode& node) {
  for (auto& kid : node.children) {
    if (kid->info->type != TPropType::ptObject) continue;
    TObject* now = CurrentChild(*kid);
    const TPropertyTable* table = now ? PropertiesOf(*now) : nullptr;
    // The old child is compared by address and never called, since the setter may have freed it.
    // If it is unchanged its rows stay, and with them their expansion and selection, and the check
    // goes one level down.
    if (now == kid->child && table == kid->table) {
      SyncChildren(*kid);
      continue;
    }
    const QModelIndex at = IndexOf(kid.get(), colName);
    if (!kid->children.empty()) {
      beginRemoveRows(at, 0, static_cast<int>(kid->children.size()) - 1);
      kid->children.clear();
      endRemoveRows();
    }
    kid->child = now;
    kid->table = table;
    kid->editor = EditorFor(now);
    if (kid->editor) continue;
    TNode probe;  // counts the rows first: the view must hear of them before they exist
    // The probe sits at the same place in the tree as the row, so the search for repeated
    // ancestors in Build gives the same rows for both.
    probe.parent = kid->parent;
    probe.child = now;
    probe.table = table;
    Build(probe);
    if (!probe.children.empty()) {
      // Only the direct rows are announced; the view finds deeper ones through rowCount.
      beginInsertRows(at, 0, static_cast<int>(probe.children.size()) - 1);
      Build(*kid);
      endInsertRows();
    }
  }
}

// A dataChanged range covers rows of one parent, so each level sends its own, from first to last
// row of the value column.
void TPropertyModel::ValuesChanged(const TNode& node) {
  if (node.children.empty()) return;
  emit dataChanged(IndexOf(node.children.front().get(), colValue), IndexOf(node.children.back().get(), colValue));
  for (auto& kid : node.children) ValuesChanged(*kid);
}

// A setter may change other properties too, so every value is shown anew.
void TPropertyModel::AfterChange(const QModelIndex& index) {
  // Taken before the rows are synchronised: if setting "Range.Low" makes the owner replace Range,
  // the node behind this index is destroyed.
  const QString path = PathAt(index);
  SyncChildren(*root_);
  ValuesChanged(*root_);
  emit PropertyChanged(path);
}

const TPropertyInfo* TPropertyModel::InfoAt(const QModelIndex& index) const {
  TNode* n = NodeAt(index);
  return n ? n->info : nullptr;
}

TObject* TPropertyModel::OwnerAt(const QModelIndex& index) const {
  TNode* n = NodeAt(index);
  return n ? n->owner : nullptr;
}

QString TPropertyModel::PathAt(const QModelIndex& index) const {
  std::string path;
  // Walks upward and puts each name in front: "Low", then "Range.Low".
  for (const TNode* n = NodeAt(index); n && n->info; n = n->parent)
    path = path.empty() ? n->info->name : n->info->name + "." + path;
  return ToQString(path);
}

bool TPropertyModel::CanEdit(const QModelIndex& index) const {
  const TPropertyInfo* info = InfoAt(index);
  if (!info || index.column() != colValue) return false;
  // Dialog cells open an editor even when read-only, as the button sits in it.
  if (info->type == TPropType::ptDialog || ObjectEditorAt(index)) return true;
  return !info->ReadOnly() && info->type != TPropType::ptObject;
}

bool TPropertyModel::SetValueText(const QModelIndex& index, const QString& text) {
  TNode* n = NodeAt(index);
  if (!n || !n->info || index.column() != colValue || n->info->ReadOnly() || n->info->type == TPropType::ptObject)
    return false;
  const TPropertyInfo& info = *n->info;
  const std::string wanted = FromQString(text);
  try {
    // Leaving an editor untouched calls no setter and reports no change. It also spares a date the
    // loss of its milliseconds, which the text does not show.
    if (info.get && text == ValueText(info, info.get(*n->owner))) return true;
  } catch (const std::exception&) {
    // A getter that fails cannot tell us the value is unchanged: write it.
  }
  try {
    if (info.dateTime) {
      const std::optional<double> days = DateTimeFromText(text);
      // Thrown inside the try so that it is reported like a parse error or a setter's refusal.
      if (!days) throw std::invalid_argument("'" + wanted + "' is not a valid date and time for " + info.name);
      info.set(*n->owner, *days);
    } else {
      info.set(*n->owner, PropValueFromText(info, wanted));
    }
  } catch (const EAbort&) {
    // The view reads the old value again. EAbort derives from std::runtime_error, so it must be
    // caught first to stay without a message.
    emit dataChanged(index, index);
    return false;
  } catch (const std::exception& e) {
    emit dataChanged(index, index);
    emit EditFailed(PathAt(index), ToQString(e.what()));
    return false;
  }
  // A list that is edited in place ignores a typed text: say so rather
  // than drop what was typed.
  if (info.type == TPropType::ptDialog && info.get) {
    // A getter that throws here leaves the text counted as taken.
    bool taken = true;
    try {
      taken = PropValueToText(info, info.get(*n->owner)) == wanted;
    } catch (const std::exception&) {
    }
    if (!taken) {
      emit dataChanged(index, index);
      emit EditFailed(PathAt(index), ToQString(info.name + " is edited with its \u2026 button"));
      return false;
    }
  }
  AfterChange(index);
  return true;
}

QString TPropertyModel::ValueText(const TPropertyInfo& info, const TPropValue& value) {
  // A value that is not a double falls through to the plain text form.
  if (info.dateTime) {
    if (const double* d = std::get_if<double>(&value)) return DateTimeText(*d);
  }
  return ToQString(PropValueToText(info, value));
}

void TPropertyModel::NotifyChanged(const QModelIndex& index) {
  // For a property whose dialog has already changed the object: no setter runs, and the rows and
  // values are brought up to date.
  if (NodeAt(index)) AfterChange(index);
}

TPropertyModel::TNode* TPropertyModel::NodeAt(const QModelIndex& index) const {
  // Another model's index would carry a pointer that is not a TNode.
  if (!index.isValid() || index.model() != this) return nullptr;
  return static_cast<TNode*>(index.internalPointer());
}

QModelIndex TPropertyModel::IndexOf(const TNode* node, int column) const {
  return createIndex(node->row, column, const_cast<TNode*>(node));
}

QModelIndex TPropertyModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column > colValue) return {};
  // Only the name column has children, so rowCount and parent keep to that column too.
  if (parent.isValid() && parent.column() != colName) return {};
  const TNode* p = parent.isValid() ? NodeAt(parent) : root_.get();
  if (!p || row >= static_cast<int>(p->children.size())) return {};
  return IndexOf(p->children[static_cast<size_t>(row)].get(), column);
}

QModelIndex TPropertyModel::parent(const QModelIndex& child) const {
  const TNode* n = NodeAt(child);
  // The root has no index; its rows answer an invalid parent, which is Qt's top level.
  if (!n || !n->parent || n->parent == root_.get()) return {};
  return IndexOf(n->parent, colName);
}

int TPropertyModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != colName) return 0;
  const TNode* n = parent.isValid() ? NodeAt(parent) : root_.get();
  return n ? static_cast<int>(n->children.size()) : 0;
}

int TPropertyModel::columnCount(const QModelIndex&) const { return 2; }

QVariant TPropertyModel::data(const QModelIndex& index, int role) const {
  const TNode* n = NodeAt(index);
  if (!n || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  // Every node an index can name has an info; only the root lacks one.
  const TPropertyInfo& info = *n->info;
  if (index.column() == colName) return ToQString(info.name);
  // Always text: a double handed to Qt would be shown in the user's locale.
  if (info.type == TPropType::ptObject) {
    if (n->editor && n->child && n->editor->summary) return n->editor->summary(*n->child);
    return n->child ? ToQString("(" + n->child->ClassName() + ")") : QString();
  }
  if (!info.get) return QString();
  if (info.type == TPropType::ptDialog && DialogSummary) {
    // Without a summary for this property its own value is shown.
    if (std::optional<QString> summary = DialogSummary(*n->owner, info)) return *summary;
  }
  try {
    return ValueText(info, info.get(*n->owner));
  } catch (const std::exception& e) {
    // A failing getter shows its message in the cell, since an exception must not pass through
    // Qt's calls.
    return ToQString("(" + std::string(e.what()) + ")");
  }
}

bool TPropertyModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  return role == Qt::EditRole && SetValueText(index, value.toString());
}

Qt::ItemFlags TPropertyModel::flags(const QModelIndex& index) const {
  if (!NodeAt(index)) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (CanEdit(index)) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == colName ? QStringLiteral("Property") : QStringLiteral("Value");
}

}  // namespace qv
