// Ends the program once its first window has been painted: the start-up
// comparison times the whole process, from exec to the first picture, and
// leaves the program's shut-down out.
// Included by one file of a program; installs itself when the application
// object is made, so the program's own start runs unchanged.
#pragma once

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace qv_bench {

class TQuitOnFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Paint) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->window()->isVisible()) {
        done_ = true;
        // After the paint that is under way has reached the window; the
        // program's shut-down is not part of the start.
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
          std::fflush(nullptr);
          std::_Exit(0);
        });
      }
    }
    return false;
  }

 private:
  bool done_ = false;
};

}  // namespace qv_bench

static void InstallQuitOnFirstPaint() {
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new qv_bench::TQuitOnFirstPaint(app));
}
Q_COREAPP_STARTUP_FUNCTION(InstallQuitOnFirstPaint)
