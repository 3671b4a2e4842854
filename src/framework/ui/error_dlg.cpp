#include "framework/ui/error_dlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

namespace qv {
namespace {

constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kTextLeft = 24;

// The pictures of the kinds: the style's message icons stand in for the
// program's own bitmaps.
QPixmap KindIcon(int kind) {
  QStyle::StandardPixmap which = QStyle::SP_MessageBoxCritical;  // normal, validation, other
  if (kind == static_cast<int>(TRzErrorKind::Warning)) which = QStyle::SP_MessageBoxWarning;
  else if (kind == static_cast<int>(TRzErrorKind::Critical)) which = QStyle::SP_MessageBoxCritical;
  else if (kind == static_cast<int>(TRzErrorKind::System)) which = QStyle::SP_MessageBoxInformation;
  return QApplication::style()->standardIcon(which).pixmap(16, 16);
}

int TextHeight(const QFontMetrics& metrics, const QString& text, int width) {
  return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap | Qt::TextExpandTabs, text)
      .height();
}

bool OnGuiThread() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app && QThread::currentThread() == app->thread();
}

const bool kInstalled = [] {
  SetErrorDialogs(TRzErrorDialogs{
      [](const TRzErrorHandler& h) { return OnGuiThread() ? ShowErrorDialog(h) : static_cast<int32_t>(mrCancel); },
      [](const std::string& text) {
        if (OnGuiThread()) QMessageBox::information(QApplication::activeWindow(), QString(), ToQString(text));
      }});
  return true;
}();

}  // namespace

int32_t ErrorItemHeight(int32_t textHeight) { return textHeight < 20 ? 26 : textHeight + 6; }

void TErrorItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  painter->fillRect(option.rect, option.palette.base());
  QPixmap icon(18, 18);
  icon.fill(selected ? option.palette.highlight().color() : option.palette.base().color());
  {
    QPainter p(&icon);
    p.drawPixmap(1, 1, KindIcon(index.data(kKindRole).toInt()));
  }
  painter->drawPixmap(option.rect.left() + 4, option.rect.top() + 2, icon);
  const QRect text(option.rect.left() + kTextLeft, option.rect.top() + 2, option.rect.width() - kTextLeft,
                   option.rect.height() - 2);
  painter->setFont(option.font);
  painter->setPen(option.palette.text().color());
  painter->drawText(text, Qt::TextWordWrap | Qt::TextExpandTabs, index.data(Qt::DisplayRole).toString());
}

QSize TErrorItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int width = option.widget ? option.widget->width() : option.rect.width();
  const int h = TextHeight(option.fontMetrics, index.data(Qt::DisplayRole).toString(), width - kTextLeft);
  return QSize(width, ErrorItemHeight(h));
}

TFrmErrorDlg::TFrmErrorDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Validation Error");
  resize(256 + 16, 200 + 16);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  list_ = new QListWidget(this);
  list_->setItemDelegate(new TErrorItemDelegate(list_));
  list_->setWordWrap(true);
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  proceed_ = new QPushButton("Proceed", this);
  ok_ = new QPushButton("OK", this);
  cancel_ = new QPushButton("Cancel", this);
  for (QPushButton* b : {proceed_, ok_, cancel_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(proceed_, &QPushButton::clicked, this, [this] { done(mrProceed); });
  connect(cancel_, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(ok_, &QPushButton::clicked, this, [this] { done(mrOk); });
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  SetButtonMode(TRzButtonMode::Proceed);
}

void TFrmErrorDlg::SetButtonMode(TRzButtonMode mode) {
  const bool proceed = mode == TRzButtonMode::Proceed;
  proceed_->setVisible(proceed);
  cancel_->setVisible(proceed);
  ok_->setVisible(!proceed);
  (proceed ? proceed_ : ok_)->setDefault(true);
}

void TFrmErrorDlg::SetButtonCaptions(const std::string& ok, const std::string& cancel, const std::string& proceed) {
  ok_->setText(ToQString(ok));
  cancel_->setText(ToQString(cancel));
  proceed_->setText(ToQString(proceed));
}

void TFrmErrorDlg::SetButtonGlyphs() {
  QStyle* style = QApplication::style();
  ok_->setIcon(style->standardIcon(QStyle::SP_DialogOkButton));
  proceed_->setIcon(style->standardIcon(QStyle::SP_DialogOkButton));
  cancel_->setIcon(style->standardIcon(QStyle::SP_DialogCancelButton));
}

void TFrmErrorDlg::SetListFont(const TRzFont& font) {
  QFont f(ToQString(font.Name), font.Size);
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  list_->setFont(f);
}

void TFrmErrorDlg::AddItem(const TRzError& item) {
  auto* entry = new QListWidgetItem(ToQString(item.Message), list_);
  entry->setData(kKindRole, static_cast<int>(item.Kind));
}

void TFrmErrorDlg::keyPressEvent(QKeyEvent* event) {
  // With OK shown, Escape answers OK; otherwise the dialog's own handling.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && ok_->isVisible()) {
    done(mrOk);
    return;
  }
  QDialog::keyPressEvent(event);
}

int32_t ShowErrorDialog(const TRzErrorHandler& handler) {
  (void)kInstalled;
  TFrmErrorDlg dialog(QApplication::activeWindow());
  if (!handler.Caption.empty()) dialog.setWindowTitle(ToQString(handler.Caption));
  dialog.SetButtonMode(ButtonModeOf(handler.Items()));
  dialog.SetListFont(handler.Font);
  if (handler.ButtonGlyphs) dialog.SetButtonGlyphs();
  dialog.SetButtonCaptions(handler.OKCaption, handler.CancelCaption, handler.ProceedCaption);
  for (const TRzError& e : handler.Items()) dialog.AddItem(e);
  dialog.List()->setFocus();
  const int result = dialog.exec();
  // Closing the window answers Cancel.
  return result == mrOk || result == mrProceed ? result : static_cast<int32_t>(mrCancel);
}

}  // namespace qv
