/*
 * Folds a parent widget into a 16-pixel bar and opens it again. A click on TOpenedImage goes
 * through SetFolded to TCollapsedPanel::Fold, which saves the parent's height, chooses the
 * pictures and fixes the parent at the bar's height; a click on the bar runs Unfold. The saved
 * height also serves as the folded mark, 0 meaning that there is nothing to restore.
 */
#include "framework/ui/collapsed_panel.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPalette>
#include <string>

#include "platform/resources.h"

namespace qv {

// The result is a null pixmap both when the resource is absent and when its bytes cannot be
// decoded; callers test isNull().
QPixmap ResourcePicture(const char* name) {
  QPixmap p;
  if (auto data = FindResource("BMP", name))
    p.loadFromData(reinterpret_cast<const uchar*>(data->data()), static_cast<uint>(data->size()));
  return p;
}

namespace {

// The picture of that name; one the program does not carry is drawn, so that
// the fold control can be seen: a triangle pointing down on an open panel's
// glyph ("BCLOSED", "COPENED"), pointing right on the folded bar ("BOPEN",
// "CCLOSED2"), blue for the hover pictures (names ending in "_F").
QPixmap Picture(const char* name) {
  QPixmap p = ResourcePicture(name);
  if (!p.isNull()) return p;
  const std::string n = name;
  // The prefix test takes in "COPENED_F" too, so the hover picture keeps the direction of the
  // normal one.
  const bool open = n == "BCLOSED" || n.starts_with("COPENED");
  const bool hover = n.ends_with("_F");
  // The widths match the fixed sizes TOpenedImage gives itself: 35 for "BCLOSED", 16 for the other
  // style.
  p = QPixmap(n == "BCLOSED" ? 35 : 16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(hover ? QColor(0, 0, 255) : QColor(0x40, 0x40, 0x40));
  const QPolygonF triangle = open ? QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 11)})
                                  : QPolygonF({QPointF(5, 3), QPointF(11, 8), QPointF(5, 13)});
  painter.drawPolygon(triangle);
  return p;
}

}  // namespace

TCollapsedPanel::TCollapsedPanel(QWidget* parent) : QWidget(parent) {
  image_ = new QLabel(this);
  image_->setGeometry(0, 0, 50, 16);
  image_->hide();
  label_ = new QLabel("Click to Open", this);
  QFont f = label_->font();
  f.setBold(true);
  label_->setFont(f);
  label_->move(50, 0);
  setFixedHeight(0);  // nothing folded yet
}

void TCollapsedPanel::SetStyle(bool style) {
  style_ = style;
  setFixedHeight(16);
  if (style) {
    normal_ = Picture("CCLOSED2");
    hover_ = Picture("CCLOSED_F");
  } else {
    normal_ = Picture("BOPEN");
    hover_ = QPixmap();
  }
  ShowNormalPicture();
  update();
}

void TCollapsedPanel::ShowNormalPicture() {
  image_->setPixmap(normal_);
  image_->setVisible(!normal_.isNull());
}

void TCollapsedPanel::Fold(bool style, const QString& text) {
  QWidget* p = parentWidget();
  if (!p) return;
  // Read before the parent is fixed at 16 pixels: a parent 120 high stores 120 and gets 120 back
  // from Unfold.
  savedHeight_ = p->height();
  SetStyle(style);
  p->setFixedHeight(16);
  SetCaption(text + "...");
}

void TCollapsedPanel::Unfold() {
  QWidget* p = parentWidget();
  // A saved height of 0 means not folded, so a second click or a stray Unfold changes nothing.
  if (!p || savedHeight_ == 0) return;
  // setFixedHeight(16) set both the minimum and the maximum, so both are lifted first; otherwise
  // the resize would be held at 16.
  p->setMinimumHeight(0);
  p->setMaximumHeight(QWIDGETSIZE_MAX);
  p->resize(p->width(), savedHeight_);
  setFixedHeight(0);
  savedHeight_ = 0;
}

void TCollapsedPanel::SetCaption(const QString& text) {
  label_->setText(text);
  label_->adjustSize();
}

void TCollapsedPanel::mousePressEvent(QMouseEvent* event) {
  Unfold();
  event->accept();
}

void TCollapsedPanel::enterEvent(QEnterEvent* event) {
  // The plain style has a null hover picture, so there only the caption changes colour.
  if (style_ && !hover_.isNull()) {
    image_->setPixmap(hover_);
    image_->show();
  }
  QPalette p = label_->palette();
  p.setColor(QPalette::WindowText, QColor(0, 0, 255));
  label_->setPalette(p);
  QWidget::enterEvent(event);
}

void TCollapsedPanel::leaveEvent(QEvent* event) {
  if (style_) ShowNormalPicture();
  // Taking the bar's own palette drops the blue that enterEvent put on the caption.
  label_->setPalette(palette());
  QWidget::leaveEvent(event);
}

TOpenedImage::TOpenedImage(QWidget* parent) : QLabel(parent) {
  setFixedSize(35, 16);
  normal_ = Picture("BCLOSED");
  setPixmap(normal_);
}

void TOpenedImage::SetNetscape(bool on) {
  netscape_ = on;
  if (on) {
    normal_ = Picture("COPENED");
    hover_ = Picture("COPENED_F");
    setFixedSize(16, 16);
  } else {
    normal_ = Picture("BCLOSED");
    hover_ = QPixmap();
    setFixedSize(35, 16);
  }
  setPixmap(normal_);
}

void TOpenedImage::SetFolded(bool folded) {
  if (folded) {
    // The glyph only starts the fold: its own parent is merely tested here, while Fold shrinks the
    // parent of the linked panel.
    if (parentWidget() && panel_) panel_->Fold(netscape_, caption_);
  } else if (panel_) {
    panel_->Unfold();
  }
}

void TOpenedImage::SetCaption(const QString& text) {
  // Kept here even when no panel is linked yet, because SetFolded passes it to Fold later.
  caption_ = text;
  if (panel_) panel_->SetCaption(text);
}

void TOpenedImage::mousePressEvent(QMouseEvent* event) {
  SetFolded(true);
  event->accept();
}

void TOpenedImage::enterEvent(QEnterEvent* event) {
  if (netscape_ && !hover_.isNull()) setPixmap(hover_);
  QLabel::enterEvent(event);
}

void TOpenedImage::leaveEvent(QEvent* event) {
  if (netscape_) setPixmap(normal_);
  QLabel::leaveEvent(event);
}

}  // namespace qv
