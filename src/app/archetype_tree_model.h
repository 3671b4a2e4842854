// The collection as a tree: top-level rows are the collection's archetypes,
// every other row a child of its parent's node (the tree protocol of the
// archetype model). Rows are made when the view first asks for them, and a
// node's rows are made anew when it is re-initialised, so texts and child
// counts follow the model.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>
#include <vector>

#include "archetype/archetype_collection.h"

namespace qv {

class TADLBase;

class TArchetypeTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit TArchetypeTreeModel(QObject* parent = nullptr);
  ~TArchetypeTreeModel() override;

  // Shows the collection (none: an empty tree) from the top.
  void SetCollection(Ref<IArchetypeCollection> collection);
  IArchetypeCollection* Collection() const { return collection_.get(); }

  // The node's object; null for an invalid index.
  TADLBase* ObjectOf(const QModelIndex& index) const;
  // The row of that object, searched among the rows made so far.
  QModelIndex IndexOf(const TADLBase* object) const;
  // The node's text anew and its rows made again from its object (the
  // whole top level for an invalid index).
  void Reinitialise(const QModelIndex& index);
  // Drops the node's rows, before a change frees the objects they show.
  void ClearRows(const QModelIndex& index);
  // Re-initialises every node made so far whose rows no longer match its
  // object's children (a uses list rebuilt by a save); the others stay as
  // they are, expanded rows included.
  void Resync();

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;

 private:
  struct TNode;
  TNode* NodeOf(const QModelIndex& index) const;
  void Populate(TNode& node) const;
  QModelIndex IndexOfNode(const TNode* node) const;
  bool Matches(TNode& node) const;

  Ref<IArchetypeCollection> collection_;
  std::unique_ptr<TNode> root_;
  // The node images: an element's, a group's.
  mutable std::vector<QIcon> icons_;
};

}  // namespace qv
