// The IDE's two explorer trees: the Class Explorer over the registered GELLO
// types (their properties, methods and parameters) and the Variable Explorer
// over the variables and result of the last run. Nodes are made when a view
// first asks for them.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>
#include <string>
#include <vector>

#include "gello/values/gello_environment.h"
#include "gello/values/gello_types.h"

namespace qv {

// The text of a type: its name, and for a collection type its kind and
// element type ("Observations = Sequence(Observation)"). Raises when a
// collection type has no element type.
std::string GelloTypeText(const Ref<IGelloType>& type);

class TLazyTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  using QAbstractItemModel::QAbstractItemModel;
  ~TLazyTreeModel() override;
  QModelIndex index(int row, int column, const QModelIndex& parent) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent) const override;
  bool hasChildren(const QModelIndex& parent) const override;

 protected:
  struct TNode {
    TNode* parent = nullptr;
    int row = 0;
    bool initialised = false;
    bool hasChildren = false;
    int childCount = 0;
    bool childrenMade = false;
    std::vector<std::unique_ptr<TNode>> children;
    virtual ~TNode() = default;
  };
  virtual std::unique_ptr<TNode> NewNode() const = 0;
  // Fills a node of that parent (null for a root) and row.
  virtual void InitNode(TNode& node) const = 0;
  TNode* NodeOf(const QModelIndex& index) const { return static_cast<TNode*>(index.internalPointer()); }
  // Drops every node and sets the number of roots.
  void ResetRoots(int count);
  TNode* Child(TNode* parent, int row) const;

 private:
  int roots_ = 0;
  mutable std::vector<std::unique_ptr<TNode>> rootNodes_;
  mutable bool rootsMade_ = false;
};

// Kinds of the Class Explorer's nodes.
enum : uint8_t { ckType = 0, ckProperties = 1, ckMethods = 2, ckProperty = 3, ckMethod = 4, ckParameter = 5 };

class TClassTreeModel : public TLazyTreeModel {
  Q_OBJECT
 public:
  explicit TClassTreeModel(QObject* parent = nullptr);
  // One root per registered type.
  void Fill();
  int columnCount(const QModelIndex&) const override { return 1; }
  QVariant data(const QModelIndex& index, int role) const override;
  uint8_t KindOf(const QModelIndex& index) const;

 protected:
  struct TClassNode : TNode {
    Ref<IInterface> ref;
    uint8_t kind = 0;
    std::string text;
    bool textMade = false;
  };
  std::unique_ptr<TNode> NewNode() const override { return std::make_unique<TClassNode>(); }
  void InitNode(TNode& node) const override;

 private:
  const std::string& TextOf(TClassNode& node) const;
  QIcon typeIcon_;
};

// Kinds of the Variable Explorer's nodes.
enum : uint8_t { vkText = 0, vkProperties = 1, vkElements = 2 };

class TVariableTreeModel : public TLazyTreeModel {
  Q_OBJECT
 public:
  explicit TVariableTreeModel(QObject* parent = nullptr);
  // Rebuilds the tree over the environment's variables and its result.
  void Refresh(const Ref<IGello>& environment);
  int columnCount(const QModelIndex&) const override { return 3; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  uint8_t KindOf(const QModelIndex& index) const;

 protected:
  struct TVarNode : TNode {
    uint8_t kind = 0;
    std::string name;
    Ref<IOCLAny> value;
    // Why the value could not be read (a property whose getter raised).
    std::string error;
  };
  std::unique_ptr<TNode> NewNode() const override { return std::make_unique<TVarNode>(); }
  void InitNode(TNode& node) const override;

 private:
  Ref<IGello> environment_;
};

}  // namespace qv
