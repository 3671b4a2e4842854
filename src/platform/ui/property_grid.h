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
#include "platform/ui/property_model.h"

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
  // answers whether anything changed. Without one the grid's list editor
  // (EditAsLines) opens.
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
  // Child objects of a kind shown as one row whose "…" opens a dialog.
  void AddObjectEditor(TObjectItemEditor editor);
  // Summary texts shown for dialog properties (see TPropertyModel).
  void SetDialogSummary(std::function<std::optional<QString>(TObject& owner, const TPropertyInfo& info)> summary);

  // The width wanted for the name column. A width set holds until the user
  // drags the column's edge; SetDividerToNames sizes it to the names shown,
  // for every object shown, until a width is set or dragged. Where the grid
  // is too narrow for it the names give way (down to LeastNameWidth) so the
  // values keep LeastValueWidth; the grid's minimum width holds both.
  int Divider() const;
  void SetDivider(int width);
  void SetDividerToNames();
  bool DividerFollowsNames() const { return dividerToNames_; }
  int LeastNameWidth() const;
  int LeastValueWidth() const;

  // The grid's own editor of a dialog property: its text as lines in a
  // list editor; answers whether the property changed.
  bool EditAsLines(TObject& owner, const TPropertyInfo& info);

  QTreeView* View() const { return view_; }
  TPropertyModel* Model() const { return model_; }

 signals:
  // After a successful edit of the property at that path ("Name", "Range.Low").
  void PropertyChanged(const QString& path);

 protected:
  // Fits the columns to the view's new width.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The name column at the width wanted, as far as the values keep theirs.
  void FitColumns();
  void OpenDialog(const QModelIndex& index);
  void ShowError(const QString& message);

  QTreeView* view_;
  TPropertyModel* model_;
  TPropertyDelegate* delegate_;
  TErrorHandler onError_;
  TDialogHandler onDialog_;
  bool dividerToNames_ = false;
  bool sizing_ = false;
  int wanted_ = 100;
};

// A modal list editor, one entry per line ("LinesDialog", its text field
// "Lines"); answers true on OK with the text changed.
bool EditLinesDialog(QWidget* parent, const QString& title, QString& text, bool readOnly);

}  // namespace qv
