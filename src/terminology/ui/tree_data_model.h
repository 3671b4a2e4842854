// What the terminology search forms share: the browse history of the lists
// they have shown, and a tree model over a list whose rows expand to their
// children only when opened (a concept loads its children on first use).
// TData is the node interface (ISMTreeData, IICDTreeData): ChildCount,
// ConceptID, DisplayString, Child (a concept, cast back to TData), isLeaf.
#pragma once

#include <QAbstractItemModel>
#include <QBrush>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <vector>

#include "platform/interfaced.h"
#include "platform/ui/qt_text.h"

namespace qv {

// Rows drawn in the colour their model gives, selected or not: the style
// would draw a selected row's text in its highlight colour.
class TOwnColourDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant colour = index.data(Qt::ForegroundRole);
    if (colour.canConvert<QBrush>()) option->palette.setBrush(QPalette::HighlightedText, colour.value<QBrush>());
  }
};

// The lists shown, at most Capacity of them, with a position: a list enters
// once (the same object again changes nothing, not even the position), the
// oldest leave first, and an entry added after going back is appended.
template <class TData>
class TBrowseHistory {
 public:
  static constexpr int Capacity = 20;

  void Add(const Ref<TData>& List) {
    for (const Ref<TData>& l : lists_)
      if (l.get() == List.get()) return;
    lists_.push_back(List);
    while (static_cast<int>(lists_.size()) > Capacity) lists_.erase(lists_.begin());
    position_ = Count() - 1;
  }
  bool CanGoForward() const { return position_ < Count() - 1; }
  bool CanGoBack() const { return position_ > 0; }
  Ref<TData> GoForward() { return lists_.at(static_cast<size_t>(++position_)); }
  Ref<TData> GoBack() { return lists_.at(static_cast<size_t>(--position_)); }
  // One past the last entry: going back returns the last one.
  void MoveToEnd() { position_ = Count(); }
  int Count() const { return static_cast<int>(lists_.size()); }
  int Position() const { return position_; }

 private:
  std::vector<Ref<TData>> lists_;
  int position_ = -1;
};

// One column; a row's text is DisplayString(WithText) of its node, its
// colour what Colour answers (none: the view's own).
template <class TData>
class TTreeDataModel : public QAbstractItemModel {
 public:
  using TColour = std::function<QVariant(const Ref<TData>& Data, bool Selected)>;

  TTreeDataModel(bool WithText, QObject* parent) : QAbstractItemModel(parent), withText_(WithText) {}

  // Clears the tree and shows the list's children as the root rows.
  void SetRoot(const Ref<TData>& List) {
    beginResetModel();
    root_ = std::make_unique<TNode>();
    root_->data = List;
    if (List) Load(*root_);
    endResetModel();
  }
  Ref<TData> Root() const { return root_ ? root_->data : Ref<TData>(); }
  Ref<TData> DataOf(const QModelIndex& Index) const { return Index.isValid() ? Node(Index)->data : Ref<TData>(); }
  void SetColour(TColour Colour) { colour_ = std::move(Colour); }
  void SetSelected(const QModelIndex& Index) { selected_ = Index; }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    const TNode* p = parent.isValid() ? Node(parent) : root_.get();
    if (!p || column != 0 || row < 0 || row >= static_cast<int>(p->children.size())) return {};
    return createIndex(row, 0, p->children[static_cast<size_t>(row)].get());
  }
  QModelIndex parent(const QModelIndex& child) const override {
    if (!child.isValid()) return {};
    const TNode* p = Node(child)->parent;
    if (!p || p == root_.get()) return {};
    return createIndex(p->row, 0, const_cast<TNode*>(p));
  }
  int rowCount(const QModelIndex& parent) const override {
    if (parent.column() > 0) return 0;
    const TNode* p = parent.isValid() ? Node(parent) : root_.get();
    return p ? static_cast<int>(p->children.size()) : 0;
  }
  int columnCount(const QModelIndex&) const override { return 1; }
  bool hasChildren(const QModelIndex& parent) const override {
    if (!parent.isValid()) return root_ && !root_->children.empty();
    const TNode* n = Node(parent);
    return n->loaded ? !n->children.empty() : n->data && !n->data->isLeaf();
  }
  bool canFetchMore(const QModelIndex& parent) const override {
    return parent.isValid() && !Node(parent)->loaded && Node(parent)->data && !Node(parent)->data->isLeaf();
  }
  void fetchMore(const QModelIndex& parent) override {
    if (!canFetchMore(parent)) return;
    TNode* n = Node(parent);
    const int count = n->data->ChildCount();
    if (count <= 0) {
      n->loaded = true;
      return;
    }
    beginInsertRows(parent, 0, count - 1);
    Load(*n, count);
    endInsertRows();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const Ref<TData>& d = Node(index)->data;
    if (!d) return {};
    if (role == Qt::DisplayRole) return ToQString(d->DisplayString(withText_));
    if (role == Qt::ForegroundRole && colour_) return colour_(d, index == selected_);
    return {};
  }

 private:
  struct TNode {
    Ref<TData> data;
    TNode* parent = nullptr;
    int row = 0;
    bool loaded = false;
    std::vector<std::unique_ptr<TNode>> children;
  };
  static TNode* Node(const QModelIndex& i) { return static_cast<TNode*>(i.internalPointer()); }
  static void Load(TNode& n) { Load(n, n.data->ChildCount()); }
  static void Load(TNode& n, int count) {
    n.loaded = true;
    for (int i = 0; i < count; ++i) {
      auto child = std::make_unique<TNode>();
      child->data = Supports<TData>(n.data->Child(i));
      child->parent = &n;
      child->row = i;
      n.children.push_back(std::move(child));
    }
  }

  bool withText_;
  std::unique_ptr<TNode> root_;
  TColour colour_;
  QPersistentModelIndex selected_;
};

}  // namespace qv
