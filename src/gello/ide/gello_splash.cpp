/*
 * The constructor builds the whole window and starts its timer; the button, the timer and a mouse
 * press then all end in close(). Because of WA_DeleteOnClose, closing also destroys the object, so
 * a caller must not keep using its pointer afterwards.
 */
#include "gello/ide/gello_splash.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

TfrmGelloSplash::TfrmGelloSplash(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("frmGelloSplash");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Quorvane Gello IDE");
  resize(338, 372);
  // Created before the label and the button, so it is stacked beneath them; it stays outside the
  // layout and gets its size once, here.
  image_ = new QLabel(this);
  image_->setObjectName("Image1");
  image_->setAttribute(Qt::WA_TranslucentBackground);
  image_->setGeometry(rect());
  image_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* label = new QLabel("Quorvane Gello IDE\nEdit, run and debug GELLO", this);
  label->setObjectName("Label1");
  QFont f = label->font();
  f.setBold(true);
  f.setPixelSize(19);
  label->setFont(f);
  label->setAlignment(Qt::AlignCenter);
  auto* close = new QPushButton("Close", this);
  close->setObjectName("btnClose");
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  layout->addWidget(label);
  layout->addStretch();
  layout->addWidget(close, 0, Qt::AlignHCenter);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  timer_->setInterval(5000);
  connect(timer_, &QTimer::timeout, this, &QWidget::close);
  timer_->start();
  // The window has no parent, so it is centred by hand.
  if (mainWindow) {
    const QRect m = mainWindow->frameGeometry();
    move(m.center() - QPoint(width() / 2, height() / 2));
  }
}

void TfrmGelloSplash::mousePressEvent(QMouseEvent* event) {
  // The picture fills the window, so any click in it is a click on the picture.
  close();
  // Still valid after close(), because Qt defers the deletion to the event loop.
  event->accept();
}

}  // namespace qv
