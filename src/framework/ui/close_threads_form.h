// The small window "Closing Background Processes" that the thread manager
// shows while it waits for tasks at shut-down: blue blocks run across it.
// Made on the GUI thread and repainted by the waiting thread itself, which
// is the GUI thread, so nothing paints from elsewhere. Linking this library
// installs the window's factory with the thread manager.
#pragma once

#include <QWidget>

#include "framework/thread_manager.h"

namespace qv {

class TfrmCloseThreads : public QWidget, public ICloseThreadsWindow {
 public:
  explicit TfrmCloseThreads(QWidget* owner = nullptr);
  // One step of the blocks, painted at once.
  void Repaint() override;
  const TCloseThreadsProgress& Progress() const { return progress_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TCloseThreadsProgress progress_;
};

// The factory the thread manager uses: null without a QApplication or off
// its thread.
std::unique_ptr<ICloseThreadsWindow> MakeCloseThreadsWindow();

}  // namespace qv
