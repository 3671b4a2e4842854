#include "terminology/ui/html_color_combo.h"

#include <QAction>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cctype>

namespace qv {

namespace {
constexpr int kColumns = 20, kRows = 10;
constexpr int kPaletteWidth = 306, kPaletteHeight = 210;
// The base colour of each column as blue, green, red.
constexpr unsigned kBase[kColumns] = {0x445566, 0x665544, 0x447777, 0x000099, 0x0090ff, 0x0070ff, 0x229988,
                                      0x996633, 0x993366, 0x663399, 0x669933, 0x339966, 0x336699, 0x009999,
                                      0x003399, 0x000077, 0x881100, 0x117711, 0x777777, 0x111111};

QString ColourText(const QColor& c) {
  return QString("#%1%2%3")
      .arg(c.red(), 2, 16, QChar('0'))
      .arg(c.green(), 2, 16, QChar('0'))
      .arg(c.blue(), 2, 16, QChar('0'))
      .toUpper();
}

void SetBackground(QLineEdit& edit, const QColor& colour) {
  QPalette p = edit.palette();
  p.setColor(QPalette::Base, colour);
  edit.setPalette(p);
}
}  // namespace

// ---------------------------------------------------------------- the panel

TebColorPanel::TebColorPanel(TebHtmlColorCombo& Combo, QTimer& HideTimer, QWidget* parent)
    : QWidget(parent), combo_(Combo), hideTimer_(HideTimer), preview_(Qt::white) {
  setObjectName("ColorPanel");
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

QColor TebColorPanel::SwatchColour(int Column, int Row) {
  const unsigned base = kBase[std::clamp(Column, 1, kColumns) - 1];
  const int step = 17 * (std::clamp(Row, 1, kRows) - 1);
  auto byte = [&](int shift) { return std::min(255, static_cast<int>((base >> shift) & 0xFF) + step); };
  return QColor(byte(0), byte(8), byte(16));  // red is the low byte
}

QRect TebColorPanel::SwatchRect(int Column, int Row) { return QRect(15 * Column - 12, 15 * Row - 12, 12, 12); }

bool TebColorPanel::SwatchAt(const QPoint& At, int& Column, int& Row) {
  for (int i = 1; i <= kColumns; ++i)
    for (int j = 1; j <= kRows; ++j)
      if (SwatchRect(i, j).contains(At)) {
        Column = i;
        Row = j;
        return true;
      }
  return false;
}

void TebColorPanel::SetPreview(const QColor& Colour) {
  preview_ = Colour;
  update();
}

void TebColorPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int i = 1; i <= kColumns; ++i)
    for (int j = 1; j <= kRows; ++j) painter.fillRect(SwatchRect(i, j), SwatchColour(i, j));
  painter.fillRect(QRect(3, kPaletteHeight - 55, 298, 50), preview_);
}

void TebColorPanel::mouseMoveEvent(QMouseEvent* event) {
  int column = 0, row = 0;
  if (!SwatchAt(event->position().toPoint(), column, row)) return;
  hideTimer_.stop();
  if (column == hoveredColumn_ && row == hoveredRow_) return;
  hoveredColumn_ = column;
  hoveredRow_ = row;
  SetPreview(SwatchColour(column, row));
}

void TebColorPanel::mousePressEvent(QMouseEvent* event) {
  int column = 0, row = 0;
  if (SwatchAt(event->position().toPoint(), column, row)) combo_.PickSwatch(column, row);
}

void TebColorPanel::enterEvent(QEnterEvent*) { hideTimer_.stop(); }

void TebColorPanel::leaveEvent(QEvent*) { hideTimer_.start(); }

// ---------------------------------------------------------------- the combo

TebHtmlColorCombo::TebHtmlColorCombo(QWidget* parent) : QLineEdit(parent), palette_(new QWidget(this)) {
  button_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  button_->setObjectName("btnDropDown");
  connect(button_, &QAction::triggered, this, [this] { DropDown(); });
  palette_->setObjectName("ColorPalette");
  palette_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  palette_->hide();
  hideTimer_.setInterval(100);
  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, palette_, &QWidget::hide);
  connect(this, &QLineEdit::textChanged, this, [this] { Changed(); });
}

bool TebHtmlColorCombo::IsColourText(const QString& Text) {
  if (Text.isEmpty() || Text[0] != '#') return false;
  for (int i = 1; i < Text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(Text[i].unicode() < 128 ? Text[i].toLatin1() : 'g'))) return false;
  return true;
}

void TebHtmlColorCombo::Changed() {
  if (button_->isVisible()) {
    const QString text = this->text();
    validColour_ = IsColourText(text);
    SetBackground(*this, validColour_ && text.size() == 7 ? QColor(text) : QColor(Qt::white));
  }
  if (OnChange) OnChange();
}

void TebHtmlColorCombo::BuildPalette() {
  palette_->resize(kPaletteWidth, kPaletteHeight);
  panel_ = new TebColorPanel(*this, hideTimer_, palette_);
  panel_->setGeometry(0, 0, kPaletteWidth, kPaletteHeight);
}

void TebHtmlColorCombo::PlacePalette() {
  QPoint at = mapToGlobal(QPoint(0, 0)) + QPoint(width() - kPaletteWidth - 2, height() - 2);
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen && at.y() + kPaletteHeight > screen->geometry().height()) at.ry() -= kPaletteHeight + height() + 2;
  if (at.x() < 0) at.setX(0);
  palette_->move(at);
}

void TebHtmlColorCombo::DropDown() {
  if (palette_->isVisible()) {
    palette_->hide();
    return;
  }
  if (!panel_) BuildPalette();
  const QString text = this->text();
  panel_->SetPreview(validColour_ && text.size() == 7 ? QColor(text) : QColor(Qt::white));
  PlacePalette();
  palette_->show();
}

void TebHtmlColorCombo::PickSwatch(int Column, int Row) {
  const QColor colour = TebColorPanel::SwatchColour(Column, Row);
  setText(ColourText(colour));
  SetBackground(*this, colour);
  palette_->hide();
}

}  // namespace qv
