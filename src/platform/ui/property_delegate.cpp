/*
 * Makes the cell editors and carries text between them and the model under Qt::EditRole. The
 * setEditorData and setModelData methods tell the kind of editor by casting the widget, so
 * createEditor may only return a combo box, a line edit or a box holding one line edit. A dialog
 * is not opened here: the button closes the editor and emits DialogRequested.
 */
#include "platform/ui/property_delegate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QToolButton>

#include "platform/ui/property_model.h"
#include "platform/ui/qt_text.h"

namespace qv {

namespace {

// Null for an index of another model, such as a proxy; createEditor then makes no editor.
const TPropertyInfo* InfoOf(const QModelIndex& index) {
  auto* model = qobject_cast<const TPropertyModel*>(index.model());
  return model ? model->InfoAt(index) : nullptr;
}

// These texts must equal what the model gives under Qt::EditRole, since the combo box is set and
// read back by text and not by position.
QStringList ChoicesOf(const TPropertyInfo& info) {
  if (info.type == TPropType::ptBoolean) return {QStringLiteral("False"), QStringLiteral("True")};
  QStringList names;
  for (auto& n : info.enumNames) names << ToQString(n);
  return names;
}

// The line edit of an editor: the editor itself, or the one beside a "…" button.
QLineEdit* LineEditOf(QWidget* editor) {
  if (auto* e = qobject_cast<QLineEdit*>(editor)) return e;
  return editor->findChild<QLineEdit*>();
}

}  // namespace

QWidget* TPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  const TPropertyInfo* info = InfoOf(index);
  if (!info) return nullptr;
  auto* model = qobject_cast<const TPropertyModel*>(index.model());
  const bool objectItem = model && model->ObjectEditorAt(index);
  // A summary stands for the value: it takes no typing.
  const bool summarised = model && info->type == TPropType::ptDialog && model->DialogSummary &&
                          model->OwnerAt(index) && model->DialogSummary(*model->OwnerAt(index), *info);
  // An object item has type ptObject but gets the button like a dialog property, as its own dialog
  // edits it.
  switch (objectItem ? TPropType::ptDialog : info->type) {
    case TPropType::ptObject:
      return nullptr;
    case TPropType::ptBoolean:
    case TPropType::ptEnum: {
      auto* combo = new QComboBox(parent);
      combo->addItems(ChoicesOf(*info));
      // A choice takes effect as soon as it is made.
      connect(combo, &QComboBox::activated, this, [this, combo] {
        // The signals are not const, while createEditor is.
        auto* self = const_cast<TPropertyDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
      });
      return combo;
    }
    case TPropType::ptDialog: {
      auto* box = new QWidget(parent);
      box->setAutoFillBackground(true);
      auto* layout = new QHBoxLayout(box);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
      auto* edit = new QLineEdit(box);
      edit->setFrame(false);
      // The read-only state also tells the button and setModelData not to commit the text.
      edit->setReadOnly(info->ReadOnly() || objectItem || summarised);
      auto* button = new QToolButton(box);
      button->setText(QStringLiteral("…"));
      layout->addWidget(edit, 1);
      layout->addWidget(button);
      box->setFocusProxy(edit);
      // Committing can rebuild rows, so a plain index might no longer be valid when the dialog is
      // asked for.
      const QPersistentModelIndex at(index);
      connect(button, &QToolButton::clicked, this, [this, box, edit, at] {
        auto* self = const_cast<TPropertyDelegate*>(this);
        // Typed text is committed first so that the dialog starts from it, and the editor is
        // closed before the dialog opens.
        if (!edit->isReadOnly()) emit self->commitData(box);
        emit self->closeEditor(box);
        if (at.isValid()) emit self->DialogRequested(at);
      });
      return box;
    }
    case TPropType::ptString:
    case TPropType::ptInteger:
    case TPropType::ptFloat:
      break;
  }
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  return edit;
}

void TPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // A text that is not among the choices gives -1 and an empty selection, which setModelData
    // leaves unwritten.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
  } else if (QLineEdit* edit = LineEditOf(editor)) {
    edit->setText(text);
  }
}

void TPropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
  } else if (QLineEdit* edit = LineEditOf(editor)) {
    // A read-only edit may hold a summary instead of the value, which must not be written back.
    if (!edit->isReadOnly()) model->setData(index, edit->text(), Qt::EditRole);
  }
}

}  // namespace qv
