#include "platform/ui/property_grid.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <exception>

#include "platform/sys_exceptions.h"
#include "platform/ui/property_delegate.h"
#include "platform/ui/property_model.h"
#include "platform/ui/qt_text.h"

namespace qv {

TPropertyGrid::TPropertyGrid(QWidget* parent)
    : QWidget(parent),
      view_(new QTreeView(this)),
      model_(new TPropertyModel(this)),
      delegate_(new TPropertyDelegate(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setModel(model_);
  view_->setItemDelegate(delegate_);
  view_->header()->hide();
  view_->header()->setStretchLastSection(true);
  view_->setAlternatingRowColors(true);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // A row is edited in its value cell, whichever cell was clicked.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
    if (now.column() == TPropertyModel::colName && model_->CanEdit(now.siblingAtColumn(TPropertyModel::colValue)))
      view_->setCurrentIndex(now.siblingAtColumn(TPropertyModel::colValue));
  });
  connect(model_, &TPropertyModel::PropertyChanged, this, &TPropertyGrid::PropertyChanged);
  connect(model_, &TPropertyModel::EditFailed, this, [this](const QString&, const QString& message) { ShowError(message); });
  connect(delegate_, &TPropertyDelegate::DialogRequested, this, &TPropertyGrid::OpenDialog);
  SetDivider(100);
}

TPropertyGrid::~TPropertyGrid() = default;

void TPropertyGrid::SetObject(TObject* obj) {
  model_->SetObject(obj);
  view_->expandAll();
}

TObject* TPropertyGrid::Object() const { return model_->Object(); }

void TPropertyGrid::Refresh() { SetObject(model_->Object()); }

void TPropertyGrid::SetErrorHandler(TErrorHandler handler) { onError_ = std::move(handler); }

void TPropertyGrid::SetDialogHandler(TDialogHandler handler) { onDialog_ = std::move(handler); }

int TPropertyGrid::Divider() const { return view_->columnWidth(TPropertyModel::colName); }

void TPropertyGrid::SetDivider(int width) { view_->setColumnWidth(TPropertyModel::colName, width); }

void TPropertyGrid::OpenDialog(const QModelIndex& index) {
  const TPropertyInfo* info = model_->InfoAt(index);
  TObject* owner = model_->OwnerAt(index);
  if (!onDialog_ || !info || !owner) return;
  const QString path = model_->PathAt(index);
  const QPersistentModelIndex at(index);
  bool changed = false;
  try {
    changed = onDialog_(*owner, *info);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowError(ToQString(e.what()));
  }
  if (!changed) return;
  // The dialog may have shown another object meanwhile; the change still counts.
  if (at.isValid()) model_->NotifyChanged(at);
  else emit PropertyChanged(path);
}

void TPropertyGrid::ShowError(const QString& message) {
  if (onError_) {
    onError_(message);
    return;
  }
  // Shown once the edit has finished: a modal box inside the commit would take
  // the focus from the editor and commit the same text again.
  QTimer::singleShot(0, this, [this, message] { QMessageBox::warning(this, QString(), message); });
}

}  // namespace qv
