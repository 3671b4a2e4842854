// The property inspector: the published properties of one object as a
// two-column grid (name, value), child objects expanded beneath their row.
//
//   TPropertyGrid grid;
//   grid.SetDialogHandler([](TObject& owner, const TPropertyInfo& p) { return EditCodes(owner, p); });
//   QObject::connect(&grid, &TPropertyGrid::PropertyChanged, form, &Form::NodeEdited);
//   grid.SetObject(node);   // SetObject(nullptr) before the node dies
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/published.h"

class QTreeView;

namespace qv {

class TPropertyModel;
class TPropertyDelegate;

class TPropertyGrid : public QWidget {
  Q_OBJECT

 public:
  // Shows why an edit was refused; by default a message box.
  using TErrorHandler = std::function<void(const QString& message)>;
  // Opens the dialog of a dialog property, which edits the owner in place;
  // answers whether anything changed.
  using TDialogHandler = std::function<bool(TObject& owner, const TPropertyInfo& info)>;

  explicit TPropertyGrid(QWidget* parent = nullptr);
  ~TPropertyGrid() override;

  // The grid does not own the object. Every property shows, expanded.
  void SetObject(TObject* obj);
  TObject* Object() const;
  // Shows the object anew after it was changed other than through the grid.
  void Refresh();

  void SetErrorHandler(TErrorHandler handler);
  void SetDialogHandler(TDialogHandler handler);

  // The width of the name column.
  int Divider() const;
  void SetDivider(int width);

  QTreeView* View() const { return view_; }
  TPropertyModel* Model() const { return model_; }

 signals:
  // After a successful edit of the property at that path ("Name", "Range.Low").
  void PropertyChanged(const QString& path);

 private:
  void OpenDialog(const QModelIndex& index);
  void ShowError(const QString& message);

  QTreeView* view_;
  TPropertyModel* model_;
  TPropertyDelegate* delegate_;
  TErrorHandler onError_;
  TDialogHandler onDialog_;
};

}  // namespace qv
