/*
 * Feeds two Qt tree views from nodes that are built one at a time on demand. The shared base turns
 * Qt's index calls into Child, which allocates a node, has the subclass fill it through InitNode
 * and keeps it until ResetRoots, so the raw pointers inside model indexes stay valid between
 * resets. One subclass walks type information, the other the live values of an environment, and
 * both settle a node's child count when they fill it. A text or property value that cannot be read
 * appears in the tree as an error text.
 */
#include "gello/ide/gello_explorers.h"

#include <QApplication>
#include <QStyle>

#include "framework/framework.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_collection.h"
#include "platform/ui/qt_text.h"

namespace qv {

std::string GelloTypeText(const Ref<IGelloType>& type) {
  std::string text = type->GetName();
  if (!type->IsCollectionType()) return text;
  static const char* const kinds[] = {"", " = Set(", " = Bag(", " = Sequence("};
  const uint8_t kind = type->GetKind();
  // Kinds 1 to 3 index the table and any other kind gets the bare bracket, so kind 3 with element
  // type Observation reads "Name = Sequence(Observation)".
  text += kind >= 1 && kind <= 3 ? kinds[kind] : " = (";
  return text + type->GetElementType()->GetName() + ")";
}

// ---- lazy tree

TLazyTreeModel::~TLazyTreeModel() = default;

void TLazyTreeModel::ResetRoots(int count) {
  // The nodes are freed between the begin and end calls, because views hold indexes with raw
  // pointers to them and give those up on a reset.
  beginResetModel();
  rootNodes_.clear();
  rootsMade_ = false;
  roots_ = count;
  endResetModel();
}

// Finds the node at a row, making it on the first request; a null parent means the roots. Returns
// null for a row out of range.
TLazyTreeModel::TNode* TLazyTreeModel::Child(TNode* parent, int row) const {
  std::vector<std::unique_ptr<TNode>>* list;
  int count;
  bool* made;
  if (parent) {
    list = &parent->children;
    count = parent->childCount;
    made = &parent->childrenMade;
  } else {
    list = &rootNodes_;
    count = roots_;
    made = &rootsMade_;
  }
  if (!*made) {
    *made = true;
    // The list gets its full size once, as empty slots. The nodes live on the heap, so filling one
    // slot does not move the others.
    list->resize(static_cast<size_t>(count));
  }
  if (row < 0 || row >= count) return nullptr;
  std::unique_ptr<TNode>& slot = (*list)[static_cast<size_t>(row)];
  if (!slot) {
    slot = NewNode();
    // Parent and row are set before InitNode runs, since it works out from them what the node
    // shows.
    slot->parent = parent;
    slot->row = row;
    InitNode(*slot);
    slot->initialised = true;
  }
  return slot.get();
}

QModelIndex TLazyTreeModel::index(int row, int column, const QModelIndex& parent) const {
  TNode* p = parent.isValid() ? NodeOf(parent) : nullptr;
  TNode* n = Child(p, row);
  return n ? createIndex(row, column, n) : QModelIndex();
}

QModelIndex TLazyTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  TNode* p = NodeOf(child)->parent;
  // A parent is reported in column 0 whatever column the child is in, as Qt expects of tree
  // models.
  return p ? createIndex(p->row, 0, p) : QModelIndex();
}

int TLazyTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return roots_;
  // Only column 0 carries children; without this the variable tree would repeat them under its
  // Type and Value columns.
  if (parent.column() != 0) return 0;
  TNode* n = NodeOf(parent);
  return n->hasChildren ? n->childCount : 0;
}

bool TLazyTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

// ---- Class Explorer

TClassTreeModel::TClassTreeModel(QObject* parent)
    : TLazyTreeModel(parent), typeIcon_(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView)) {}

// The number of roots is taken now, so types registered later appear only after another call.
void TClassTreeModel::Fill() { ResetRoots(GetGelloRegistry()->GetTypeCount()); }

// The parent's kind decides the level: a type, its Properties and Methods headings, their members,
// then a method's parameters. Each node keeps in ref the object its children are read from, which
// is why a heading carries its type.
void TClassTreeModel::InitNode(TNode& node) const {
  auto& n = static_cast<TClassNode&>(node);
  auto* parent = static_cast<TClassNode*>(n.parent);
  if (!parent) {
    Ref<IGelloType> type = GetGelloRegistry()->GetTypeAt(n.row);
    n.ref = type;
    n.kind = ckType;
    // A heading exists only for what the type has: one with methods but no properties has a single
    // child.
    n.childCount = (type->PropertyCount() > 0 ? 1 : 0) + (type->MethodCount() > 0 ? 1 : 0);
    n.hasChildren = true;
    return;
  }
  switch (parent->kind) {
    case ckType: {
      Ref<IGelloType> type = As<IGelloType>(parent->ref);
      n.ref = type;
      // Row 0 is the Properties heading only if there are properties; for a type with methods
      // alone, row 0 is Methods.
      n.kind = n.row == 0 && type->PropertyCount() > 0 ? ckProperties : ckMethods;
      n.childCount = n.kind == ckProperties ? type->PropertyCount() : type->MethodCount();
      n.hasChildren = n.childCount > 0;
      break;
    }
    case ckProperties:
      n.ref = As<IGelloType>(parent->ref)->GetProperties()->GetItem(n.row);
      n.kind = ckProperty;
      break;
    case ckMethods: {
      Ref<IGelloMethod> m = As<IGelloMethod>(As<IGelloType>(parent->ref)->GetMethods()->GetItem(n.row));
      n.ref = m;
      n.kind = ckMethod;
      n.childCount = m->ParamCount();
      n.hasChildren = n.childCount > 0;
      break;
    }
    case ckMethod:
      n.ref = As<IGelloMethod>(parent->ref)->GetParams()->GetItem(n.row);
      n.kind = ckParameter;
      break;
    default:
      n.kind = 255;
  }
}

const std::string& TClassTreeModel::TextOf(TClassNode& n) const {
  if (n.textMade) return n.text;
  // Set before the text is made, so a node whose text raised keeps its error text and is not tried
  // and logged again at each repaint.
  n.textMade = true;
  try {
    switch (n.kind) {
      case ckType: n.text = GelloTypeText(As<IGelloType>(n.ref)); break;
      case ckProperties: n.text = "Properties"; break;
      case ckMethods: n.text = "Methods"; break;
      case ckProperty: {
        Ref<IGelloProperty> p = As<IGelloProperty>(n.ref);
        n.text = p->GetName() + ": " + GelloTypeText(p->GetType());
        break;
      }
      case ckMethod: {
        Ref<IGelloMethod> m = As<IGelloMethod>(n.ref);
        Ref<IGelloType> result = m->GetResultType();
        if (!result) throw EGelloClassError("Method " + m->GetName() + " has no result type");
        n.text = m->GetName() + ": Returns " + GelloTypeText(result);
        break;
      }
      case ckParameter: {
        Ref<IGelloVar> v = As<IGelloVar>(n.ref);
        // Rows count from 0 and the shown parameters from 1, so row 0 reads "Param 1".
        n.text = "Param " + std::to_string(n.row + 1) + " -> " + v->GetName() + ": " + GelloTypeText(v->GetType());
        break;
      }
      default: n.text = "Error!";
    }
  } catch (const std::exception& e) {
    Ref<ISymbol> symbol = Supports<ISymbol>(n.ref);
    n.text = (symbol ? symbol->GetName() : std::string()) + " Error!";
    // A failure to log is swallowed, because this runs inside Qt's request for data and an
    // exception must not leave it.
    try {
      GetFramework()->GetLog()->LogException(e);
    } catch (const std::exception&) {
    }
    GelloDebugLog(std::string("Gello Class Error: ") + typeid(e).name() + ":" + e.what());
  }
  return n.text;
}

QVariant TClassTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  auto* n = static_cast<TClassNode*>(NodeOf(index));
  if (role == Qt::DisplayRole) return ToQString(TextOf(*n));
  if (role == Qt::DecorationRole && n->kind == ckType) return typeIcon_;
  return {};
}

uint8_t TClassTreeModel::KindOf(const QModelIndex& index) const {
  return static_cast<TClassNode*>(NodeOf(index))->kind;
}

// ---- Variable Explorer

namespace {
QString ErrorText(const std::string& message) { return ToQString("Error! " + message); }
}  // namespace

TVariableTreeModel::TVariableTreeModel(QObject* parent) : TLazyTreeModel(parent) {}

void TVariableTreeModel::Refresh(const Ref<IGello>& environment) {
  // Stored before the reset, since views may ask for rows as soon as it ends and InitNode then
  // reads the environment.
  environment_ = environment;
  // The extra row after the locals shows the result: with 3 locals there are 4 roots, the last
  // being "[Result]".
  ResetRoots(environment ? environment->LocalCount() + 1 : 0);
}

// Works in two stages: the node's place gives its name and value, then the value decides whether
// it opens into elements, properties or nothing.
void TVariableTreeModel::InitNode(TNode& node) const {
  auto& n = static_cast<TVarNode&>(node);
  auto* parent = static_cast<TVarNode*>(n.parent);
  if (!parent) {
    if (n.row < environment_->LocalCount()) {
      Ref<IGelloVariable> variable;
      environment_->GetLocalAt(n.row, n.name, variable);
      if (variable) n.value = variable->GetValue();
    } else {
      n.name = "[Result]";
      n.value = environment_->GetResult();
    }
  } else if (parent->kind == vkProperties) {
    Ref<IGelloProperty> p = As<IGelloProperty>(parent->value->GetGelloType()->GetProperties()->GetItem(n.row));
    n.name = p->GetName();
    // A getter may ask a server (an SD's preferred name) and fail; the view
    // asks from inside Qt's painting, which an exception must not cross.
    try {
      n.value = parent->value->GetPropertyValue(p);
    } catch (const std::exception& e) {
      n.error = e.what();
    }
  } else {
    // Labels count from 1 but reading counts from 0, so row 0 is "[1]".
    n.name = "[" + std::to_string(n.row + 1) + "]";
    try {
      n.value = As<IOCLCollection>(parent->value)->GetItem(n.row);
    } catch (const std::exception& e) {
      n.error = e.what();
    }
  }
  n.kind = vkText;
  if (!n.value) return;
  try {
    Ref<IGelloType> type = n.value->GetGelloType();
    Ref<IOCLCollection> collection = Supports<IOCLCollection>(n.value);
    // Tested before the properties, so a collection that also has properties opens into its
    // elements.
    if (type && type->IsCollectionType() && collection) {
      n.childCount = collection->Count();
      n.kind = vkElements;
    } else if (type && type->PropertyCount() >= 1) {
      n.childCount = type->PropertyCount();
      n.kind = vkProperties;
    }
  } catch (const std::exception& e) {
    // A value that cannot describe itself stays a leaf and shows its error.
    n.error = e.what();
    n.childCount = 0;
  }
  n.hasChildren = n.childCount > 0;
}

QVariant TVariableTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  auto* n = static_cast<TVarNode*>(NodeOf(index));
  try {
    switch (index.column()) {
      case 0: return ToQString(n->name);
      case 1:
        if (!n->value) return QStringLiteral("<unknown>");
        if (n->kind == vkElements)
          return ToQString(n->value->GetTypeName() + " (" + std::to_string(n->childCount) + " elements)");
        return ToQString(n->value->GetTypeName());
      case 2:
        // The error is tested first: a failed getter leaves the value null as well, which would
        // otherwise read as "<null>".
        if (!n->error.empty()) return ErrorText(n->error);
        if (!n->value) return QStringLiteral("<null>");
        // Only leaves show their text; a node that opens leaves the column blank.
        return n->kind == vkText ? ToQString(n->value->AsString()) : QString();
    }
  } catch (const std::exception& e) {
    return ErrorText(e.what());
  }
  return {};
}

QVariant TVariableTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const names[] = {"Name", "Type", "Value"};
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3) return names[section];
  return {};
}

uint8_t TVariableTreeModel::KindOf(const QModelIndex& index) const {
  return static_cast<TVarNode*>(NodeOf(index))->kind;
}

}  // namespace qv
