// The IDE's About window: a picture, a label and a Close button; it closes
// itself after five seconds, on Close or on a click on the picture.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace qv {

class TfrmGelloSplash : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmGelloSplash(QWidget* mainWindow);
  QTimer* Timer() const { return timer_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QTimer* timer_;
  QLabel* image_;
};

}  // namespace qv
