// The item model behind the property grid: one row per published property of
// an object (name, value), child objects as expandable rows holding their own
// properties. Values are read through the getters each time they are shown,
// so the grid never shows a stale copy; edits go through the setters.
#pragma once

#include <QAbstractItemModel>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/published.h"

namespace qv {

// A date-time property's text, "2011-03-04 05:06:07", and back (also taking
// "2011-03-04" and "2011-03-04 05:06"); nothing for a text that is no date.
QString DateTimeText(double days);
std::optional<double> DateTimeFromText(const QString& text);

// A child object edited as one item through a dialog instead of its own
// rows (a rule, an ordinal list): its summary text and its dialog, which
// edits the object in place and answers whether it changed.
struct TObjectItemEditor {
  std::function<bool(TObject& child)> matches;
  std::function<QString(TObject& child)> summary;
  std::function<bool(TObject& child)> edit;
};

class TPropertyModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum TColumn { colName = 0, colValue = 1 };

  // Object items shown as one row with a dialog; set before SetObject.
  void AddObjectEditor(TObjectItemEditor editor) { objectEditors_.push_back(std::move(editor)); }
  // The dialog of a row's object, or null.
  const TObjectItemEditor* ObjectEditorAt(const QModelIndex& index) const;
  TObject* ChildAt(const QModelIndex& index) const;
  // The value cell opens a dialog (a dialog property or an object item).
  bool IsDialogCell(const QModelIndex& index) const;
  // A summary shown instead of a dialog property's value (a list shown by
  // its name); nothing: the value itself.
  std::function<std::optional<QString>(TObject& owner, const TPropertyInfo& info)> DialogSummary;

  explicit TPropertyModel(QObject* parent = nullptr);
  ~TPropertyModel() override;

  // The model does not own the object; set null before the object dies.
  void SetObject(TObject* obj);
  TObject* Object() const;
  // Rebuilds the rows from the object as it is now (after it was changed
  // other than through the grid).
  void Refresh();

  // The property of a row and the object it belongs to; null for an
  // invalid index.
  const TPropertyInfo* InfoAt(const QModelIndex& index) const;
  TObject* OwnerAt(const QModelIndex& index) const;
  // The property's names from the top joined with ".", as "Range.Low".
  QString PathAt(const QModelIndex& index) const;
  // Whether the value cell opens an editor: writable simple values, and every
  // dialog property (its dialog edits the object in place).
  bool CanEdit(const QModelIndex& index) const;

  // The value as the grid shows it: dates as dates, the rest as
  // PropValueToText gives it.
  static QString ValueText(const TPropertyInfo& info, const TPropValue& value);
  // Parses the text into the property's type and hands it to the setter.
  // A bad text or a throwing setter emits EditFailed and leaves the value as
  // the getter answers it; an unchanged text calls no setter.
  bool SetValueText(const QModelIndex& index, const QString& text);
  // Called after something other than a text edit (a dialog) changed the
  // property: updates the rows and emits PropertyChanged.
  void NotifyChanged(const QModelIndex& index);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  void PropertyChanged(const QString& path);
  void EditFailed(const QString& path, const QString& message);

 private:
  struct TNode {
    TNode* parent = nullptr;
    const TPropertyInfo* info = nullptr;    // null for the root
    TObject* owner = nullptr;               // whose property this row is
    TObject* child = nullptr;               // the object shown beneath (root, ptObject)
    const TPropertyTable* table = nullptr;  // the child's table when built
    const TObjectItemEditor* editor = nullptr;  // an object item edited by a dialog
    int row = 0;
    std::vector<std::unique_ptr<TNode>> children;
  };

  TNode* NodeAt(const QModelIndex& index) const;
  QModelIndex IndexOf(const TNode* node, int column) const;
  void Build(TNode& node) const;
  const TObjectItemEditor* EditorFor(TObject* child) const;
  static TObject* CurrentChild(const TNode& node);
  void SyncChildren(TNode& node);
  void ValuesChanged(const TNode& node);
  void AfterChange(const QModelIndex& index);

  std::unique_ptr<TNode> root_;
  std::vector<TObjectItemEditor> objectEditors_;
};

}  // namespace qv
