#include "framework/ui/screen_fit.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include "framework/ui/placed_window.h"

namespace qv {
namespace {

class TScreenFit : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      const Qt::WindowType type = w->windowType();
      if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
        KeepOnScreen(*w);
        // Again once the frame is known.
        QPointer<QWidget> later(w);
        QMetaObject::invokeMethod(
            this, [later] { if (later) KeepOnScreen(*later); }, Qt::QueuedConnection);
      }
    }
    return false;
  }
};

}  // namespace

void KeepWindowsOnScreen(QApplication& app) { app.installEventFilter(new TScreenFit(&app)); }

QScrollArea* InScrollArea(QWidget* content, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName("sb" + content->objectName());
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(content);
  return scroll;
}

}  // namespace qv
