/*
 * Joins a tree view, the property model and the delegate into one widget. Typed edits run from the
 * delegate into the model, whose PropertyChanged and EditFailed signals come back here; dialog
 * edits run through OpenDialog, which tells the model afterwards. The name column has a wanted
 * width, kept in wanted_, and an actual width that FitColumns derives from it on each resize of
 * the viewport.
 */
#include "platform/ui/property_grid.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStyle>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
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
  // The header is the handle by which the name column is widened.
  view_->header()->setStretchLastSection(true);
  view_->header()->setSectionResizeMode(QHeaderView::Interactive);
  view_->header()->setSectionsMovable(false);
  // Only a drag by the user may change the wanted width. Widths set by the grid itself arrive here
  // too, synchronously, and are told apart by sizing_.
  connect(view_->header(), &QHeaderView::sectionResized, this, [this](int section, int, int now) {
    if (section != TPropertyModel::colName || sizing_) return;
    dividerToNames_ = false;
    wanted_ = now;
  });
  // The viewport's width is what the columns share, and it also changes when a scroll bar comes or
  // goes, without a resize of the grid.
  view_->viewport()->installEventFilter(this);
  view_->setAlternatingRowColors(true);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // A row is edited in its value cell, whichever cell was clicked.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
    // Setting the current index calls this again, now with the value column, so it ends there.
    // Rows that cannot be edited keep the name cell current.
    if (now.column() == TPropertyModel::colName && model_->CanEdit(now.siblingAtColumn(TPropertyModel::colValue)))
      view_->setCurrentIndex(now.siblingAtColumn(TPropertyModel::colValue));
  });
  connect(model_, &TPropertyModel::PropertyChanged, this, &TPropertyGrid::PropertyChanged);
  connect(model_, &TPropertyModel::EditFailed, this, [this](const QString&, const QString& message) { ShowError(message); });
  connect(delegate_, &TPropertyDelegate::DialogRequested, this, &TPropertyGrid::OpenDialog);
  SetDivider(100);
  // The splitter the grid sits in gives way elsewhere before the columns
  // become unreadable.
  setMinimumWidth(LeastNameWidth() + LeastValueWidth() + 2 * view_->frameWidth() +
                  style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_));
}

TPropertyGrid::~TPropertyGrid() = default;

void TPropertyGrid::SetObject(TObject* obj) {
  model_->SetObject(obj);
  // The model was reset, which leaves the view with its rows collapsed.
  view_->expandAll();
  if (dividerToNames_) SetDividerToNames();
}

TObject* TPropertyGrid::Object() const { return model_->Object(); }

void TPropertyGrid::Refresh() { SetObject(model_->Object()); }

void TPropertyGrid::SetErrorHandler(TErrorHandler handler) { onError_ = std::move(handler); }

void TPropertyGrid::SetDialogHandler(TDialogHandler handler) { onDialog_ = std::move(handler); }

// The rows are rebuilt so that objects already shown are matched against the new editor.
void TPropertyGrid::AddObjectEditor(TObjectItemEditor editor) {
  model_->AddObjectEditor(std::move(editor));
  model_->Refresh();
}

void TPropertyGrid::SetDialogSummary(
    std::function<std::optional<QString>(TObject& owner, const TPropertyInfo& info)> summary) {
  model_->DialogSummary = std::move(summary);
  model_->Refresh();
}

int TPropertyGrid::Divider() const { return wanted_; }

int TPropertyGrid::LeastNameWidth() const { return view_->fontMetrics().averageCharWidth() * 12; }

int TPropertyGrid::LeastValueWidth() const { return view_->fontMetrics().averageCharWidth() * 16; }

void TPropertyGrid::SetDivider(int width) {
  wanted_ = width;
  dividerToNames_ = false;
  FitColumns();
}

void TPropertyGrid::SetDividerToNames() {
  // Without the flag this resize would count as a drag and end the following of names.
  sizing_ = true;
  view_->resizeColumnToContents(TPropertyModel::colName);
  sizing_ = false;
  // Room for the header's own text with nothing shown yet.
  wanted_ = std::max(view_->columnWidth(TPropertyModel::colName),
                     view_->header()->sectionSizeHint(TPropertyModel::colName));
  dividerToNames_ = true;
  FitColumns();
}

// Derives the actual width and leaves wanted_ alone, so the column widens again when room returns.
// With least widths of 84 for names and 112 for values and 100 wanted, a room of 220 keeps 100, a
// room of 200 gives 88, and a room of 150 gives 84. A wanted width below the least name width is
// kept as it is.
void TPropertyGrid::FitColumns() {
  int width = wanted_;
  const int room = view_->viewport()->width();
  if (room - width < LeastValueWidth()) width = std::min(width, std::max(LeastNameWidth(), room - LeastValueWidth()));
  sizing_ = true;
  view_->setColumnWidth(TPropertyModel::colName, width);
  sizing_ = false;
}

bool TPropertyGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport() && event->type() == QEvent::Resize) FitColumns();
  // The event is passed on, so the view still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

bool TPropertyGrid::EditAsLines(TObject& owner, const TPropertyInfo& info) {
  if (!info.get) return false;
  const std::string before = PropValueToText(info, info.get(owner));
  QString text = ToQString(before);
  // The text field works with bare line feeds. Left as CR LF, the text would differ from what the
  // dialog reads back even when nothing was typed.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (!EditLinesDialog(this, ToQString(info.name), text, info.ReadOnly())) return false;
  std::string after = FromQString(text);
  // The lists keep their lines apart with CR LF.
  std::string crlf;
  // The text "a\nb" is stored as "a\r\nb".
  for (char c : after) {
    if (c == '\n') crlf += "\r\n";
    else crlf += c;
  }
  if (crlf == before) return false;
  // The setter is present here, because a read-only property makes EditLinesDialog answer false.
  info.set(owner, crlf);
  return true;
}

bool EditLinesDialog(QWidget* parent, const QString& title, QString& text, bool readOnly) {
  QDialog dialog(parent);
  dialog.setObjectName("LinesDialog");
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* lines = new QPlainTextEdit(&dialog);
  lines->setObjectName("Lines");
  lines->setPlainText(text);
  lines->setReadOnly(readOnly);
  lines->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(lines);
  auto* buttons = new QDialogButtonBox(readOnly ? QDialogButtonBox::Close : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                       &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(420, 300);
  // The Close button of the read-only form rejects the dialog, and its text is never handed back.
  if (dialog.exec() != QDialog::Accepted || readOnly) return false;
  const QString now = lines->toPlainText();
  // OK without a change counts as no edit, so no setter runs.
  if (now == text) return false;
  text = now;
  return true;
}

void TPropertyGrid::OpenDialog(const QModelIndex& index) {
  const TPropertyInfo* info = model_->InfoAt(index);
  TObject* owner = model_->OwnerAt(index);
  if (!info || !owner) return;
  // Path and persistent index are taken before the dialog runs its own event loop. If the model is
  // reset meanwhile, the index turns invalid and the path still names the edited property.
  const QString path = model_->PathAt(index);
  const QPersistentModelIndex at(index);
  const TObjectItemEditor* objectEditor = model_->ObjectEditorAt(index);
  TObject* child = model_->ChildAt(index);
  bool changed = false;
  try {
    // An object item is edited through its child, everything else through its owner. An editor
    // without an edit function changes nothing.
    if (objectEditor && child) changed = objectEditor->edit && objectEditor->edit(*child);
    else changed = onDialog_ ? onDialog_(*owner, *info) : EditAsLines(*owner, *info);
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
  // A handler is called at once, possibly while an editor is still committing, unlike the message
  // box below.
  if (onError_) {
    onError_(message);
    return;
  }
  // Shown once the edit has finished: a modal box inside the commit would take
  // the focus from the editor and commit the same text again.
  QTimer::singleShot(0, this, [this, message] { QMessageBox::warning(this, QString(), message); });
}

}  // namespace qv
