/*
 * Registers MakeCloseThreadsWindow with the thread manager during static initialisation; each
 * Repaint then advances the progress object and paints at once, and paintEvent draws a block at
 * each position that object reports.
 */
#include "framework/ui/close_threads_form.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>

namespace qv {
namespace {

constexpr int kWidth = 285;
constexpr int kHeight = 64;

const bool installed = [] {
  SetCloseThreadsWindowFactory(MakeCloseThreadsWindow);
  return true;
}();

}  // namespace

TfrmCloseThreads::TfrmCloseThreads(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      progress_(kWidth) {
  setWindowTitle("Closing Background Processes");
  setFixedSize(kWidth, kHeight);
  // Without an owner the window is centred on the screen's free area, and without a screen on a
  // rectangle of its own size.
  const QRect around = owner ? owner->frameGeometry()
                             : (screen() ? screen()->availableGeometry() : QRect(0, 0, kWidth, kHeight));
  move(around.center() - rect().center());
}

void TfrmCloseThreads::Repaint() {
  progress_.Advance();
  // repaint() paints before it returns; update() would wait for an event loop that a thread busy
  // waiting does not run.
  repaint();
}

void TfrmCloseThreads::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  for (int32_t left : progress_.BlockLefts()) painter.fillRect(left, 0, 10, height(), Qt::blue);
}

std::unique_ptr<ICloseThreadsWindow> MakeCloseThreadsWindow() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return nullptr;
  auto window = std::make_unique<TfrmCloseThreads>(QApplication::activeWindow());
  window->show();
  return window;
}

}  // namespace qv
