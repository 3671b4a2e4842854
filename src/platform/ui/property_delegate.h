// Editors of the property grid's value cells, chosen by the property's type:
// a line edit for text and numbers, a drop-down of the names for enumerations
// and Booleans, and for dialog properties the text with a "…" button.
#pragma once

#include <QStyledItemDelegate>

namespace qv {

class TPropertyDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 signals:
  // The "…" button of a dialog property was pressed; its editor is closed.
  void DialogRequested(const QModelIndex& index);
};

}  // namespace qv
