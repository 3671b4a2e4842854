/*
 * Presents an archetype collection to Qt views as a tree whose nodes are made on demand, each
 * index carrying the address of its node. Asking for an index or a row count fills the node
 * concerned through Populate; later calls read the stored rows. The nodes hold plain pointers into
 * the collection, so a change there has to be followed by Reinitialise or Resync, with ClearRows
 * beforehand if objects are about to be freed.
 */
#include "app/archetype_tree_model.h"

#include <QApplication>
#include <QStyle>

#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "platform/ui/qt_text.h"

namespace qv {

// The root has no object and stands for the collection itself. The populated flag tells rows not
// yet made from rows made and found to be none.
struct TArchetypeTreeModel::TNode {
  TADLBase* object = nullptr;
  TNode* parent = nullptr;
  int row = 0;
  bool populated = false;
  // Made together, in one block: a node's address holds until its parent's
  // rows are made again.
  std::vector<TNode> children;
};

TArchetypeTreeModel::TArchetypeTreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<TNode>()) {}

TArchetypeTreeModel::~TArchetypeTreeModel() = default;

void TArchetypeTreeModel::SetCollection(Ref<IArchetypeCollection> collection) {
  beginResetModel();
  collection_ = std::move(collection);
  root_ = std::make_unique<TNode>();
  endResetModel();
}

TArchetypeTreeModel::TNode* TArchetypeTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : root_.get();
}

TADLBase* TArchetypeTreeModel::ObjectOf(const QModelIndex& index) const {
  return index.isValid() ? NodeOf(index)->object : nullptr;
}

void TArchetypeTreeModel::Populate(TNode& node) const {
  if (node.populated) return;
  node.populated = true;
  int count = 0;
  if (&node == root_.get()) {
    count = collection_ ? collection_->GetCount() : 0;
  } else if (node.object) {
    count = node.object->GetChildCount();
  }
  node.children.clear();
  // Sized once, before any child's address is handed out: growing the vector later could move the
  // children and leave indexes and parent pointers dangling.
  node.children.resize(static_cast<size_t>(count));
  const bool top = &node == root_.get();
  for (int i = 0; i < count; ++i) {
    TNode& child = node.children[static_cast<size_t>(i)];
    child.parent = &node;
    child.row = i;
    child.object = top ? collection_->GetArchetype(i) : node.object->GetChild(i);
  }
}

QModelIndex TArchetypeTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  TNode* node = NodeOf(parent);
  Populate(*node);
  if (row >= static_cast<int>(node->children.size())) return {};
  return createIndex(row, 0, &node->children[static_cast<size_t>(row)]);
}

QModelIndex TArchetypeTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  // A top-level row's parent is the root, which IndexOfNode turns into the invalid index Qt
  // expects there.
  return IndexOfNode(NodeOf(child)->parent);
}

QModelIndex TArchetypeTreeModel::IndexOfNode(const TNode* node) const {
  if (!node || node == root_.get()) return {};
  return createIndex(node->row, 0, const_cast<TNode*>(node));
}

int TArchetypeTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  TNode* node = NodeOf(parent);
  Populate(*node);
  return static_cast<int>(node->children.size());
}

int TArchetypeTreeModel::columnCount(const QModelIndex&) const { return 1; }

// Answers for an unmade node from its object's count, so a view can draw the expander without the
// rows being built.
bool TArchetypeTreeModel::hasChildren(const QModelIndex& parent) const {
  TNode* node = NodeOf(parent);
  if (node == root_.get()) return collection_ && collection_->GetCount() > 0;
  if (node->populated) return !node->children.empty();
  return node->object && node->object->GetChildCount() > 0;
}

QVariant TArchetypeTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  TADLBase* object = NodeOf(index)->object;
  switch (role) {
    case Qt::DisplayRole:
      return object ? ToQString(object->GetDisplayText()) : QString("???");
    case Qt::ToolTipRole:
      return object ? ToQString(object->ClassName()) : QVariant();
    case Qt::DecorationRole: {
      // Made once: the style makes a new icon on every call.
      if (icons_.empty()) {
        icons_.push_back(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
        icons_.push_back(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
      }
      return icons_[dynamic_cast<TDataGroup*>(object) ? 1 : 0];
    }
    default:
      return {};
  }
}

// Compares addresses only and makes no rows, so an object under a node not yet populated is not
// found.
QModelIndex TArchetypeTreeModel::IndexOf(const TADLBase* object) const {
  if (!object) return {};
  std::vector<const TNode*> pending{root_.get()};
  while (!pending.empty()) {
    const TNode* node = pending.back();
    pending.pop_back();
    for (const TNode& child : node->children) {
      if (child.object == object) return IndexOfNode(&child);
      pending.push_back(&child);
    }
  }
  return {};
}

void TArchetypeTreeModel::ClearRows(const QModelIndex& index) {
  TNode* node = NodeOf(index);
  if (!node->children.empty()) {
    // The last row is inclusive: three children give 0 to 2. An empty node is skipped because its
    // range would end at -1.
    beginRemoveRows(index, 0, static_cast<int>(node->children.size()) - 1);
    node->children.clear();
    endRemoveRows();
  }
  // Empty, not unmade, until the new rows are announced.
  node->populated = true;
}

void TArchetypeTreeModel::Reinitialise(const QModelIndex& index) {
  TNode* node = NodeOf(index);
  ClearRows(index);
  int count = 0;
  if (node == root_.get()) {
    count = collection_ ? collection_->GetCount() : 0;
  } else if (node->object) {
    count = node->object->GetChildCount();
  }
  if (count > 0) {
    beginInsertRows(index, 0, count - 1);
    // ClearRows left the flag set, and Populate would return at once without this. An object that
    // grew from two children to three thus has rows 0 to 1 removed, then 0 to 2 inserted.
    node->populated = false;
    Populate(*node);
    endInsertRows();
  }
  // Announced last: the rows it replaced may show objects that are gone.
  if (index.isValid()) emit dataChanged(index, index);
}

// The stored pointers are compared but not followed, since their objects may already be freed.
bool TArchetypeTreeModel::Matches(TNode& node) const {
  const bool top = &node == root_.get();
  const int count = top ? (collection_ ? collection_->GetCount() : 0) : (node.object ? node.object->GetChildCount() : 0);
  if (count != static_cast<int>(node.children.size())) return false;
  for (int i = 0; i < count; ++i) {
    TADLBase* now = top ? collection_->GetArchetype(i) : node.object->GetChild(i);
    if (now != node.children[static_cast<size_t>(i)].object) return false;
  }
  return true;
}

void TArchetypeTreeModel::Resync() {
  std::vector<TNode*> pending{root_.get()};
  while (!pending.empty()) {
    TNode* node = pending.back();
    pending.pop_back();
    // Rows not made yet will be read fresh when asked for.
    if (!node->populated) continue;
    if (!Matches(*node)) {
      // This destroys the node's children, none of which has been queued yet, so pending keeps no
      // dangling pointer. Checking a parent before its children also means a child's object is
      // used only once the parent has confirmed it.
      Reinitialise(IndexOfNode(node));
      continue;
    }
    for (TNode& child : node->children) pending.push_back(&child);
  }
}

}  // namespace qv
