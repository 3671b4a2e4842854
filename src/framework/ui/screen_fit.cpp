#include "framework/ui/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "framework/ui/placed_window.h"

namespace qv {
namespace {

// A window whose controls need more room than its screen's free area gets
// them in a scroll area instead, so that it fits and each control can still
// be reached. Its layout moves to the scrolled content with the widgets it
// places.
void ScrollIfTooLarge(QWidget& w) {
  QLayout* layout = w.layout();
  if (!layout || w.property("qvScrollsToFit").toBool()) return;
  QScreen* screen = QGuiApplication::screenAt(w.geometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize frame = w.frameGeometry().size() - w.geometry().size();
  const QSize room = screen->availableGeometry().size() - frame;
  const QSize need = w.minimumSizeHint().expandedTo(w.minimumSize());
  if (need.width() <= room.width() && need.height() <= room.height()) return;
  w.setProperty("qvScrollsToFit", true);
  auto* content = new QWidget;
  content->setObjectName(w.objectName() + "Content");
  content->setLayout(layout);
  auto* outer = new QVBoxLayout(&w);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(InScrollArea(content, &w));
  w.setMinimumSize(w.minimumSize().boundedTo(room));
  w.setMaximumSize(w.maximumSize().expandedTo(room));
}

class TScreenFit : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      const Qt::WindowType type = w->windowType();
      if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)) {
        ScrollIfTooLarge(*w);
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
