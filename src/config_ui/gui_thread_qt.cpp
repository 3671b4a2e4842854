// The GUI-thread services of the configuration library, as Qt gives them:
// installed when this library loads.
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include "config/gui_thread.h"
#include "hl7/ui/eb_handle_component.h"

namespace qv {
namespace {

// The hidden window: each post a queued call on the thread that made it;
// posts still queued die with it.
class TQtMessageWindow : public IMessageWindow {
 public:
  explicit TQtMessageWindow(TWindowProc proc) : component_(std::move(proc)) { component_.GetHandle(); }
  void PostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override {
    component_.PostMessage(msg, wParam, lParam);
  }

 private:
  class TComponent : public TebHandleComponent {
   public:
    explicit TComponent(TWindowProc proc) : proc_(std::move(proc)) {}
    void WndProc(TMessage& m) override {
      proc_(m.Msg, m.WParam, m.LParam);
      m.Result = 0;
    }

   private:
    TWindowProc proc_;
  };
  TComponent component_;
};

class TQtTimer : public ITimer {
 public:
  explicit TQtTimer(std::function<void()> onTimer) {
    QObject::connect(&timer_, &QTimer::timeout, [f = std::move(onTimer)] { f(); });
  }
  void SetEnabled(bool value) override {
    if (value)
      timer_.start();
    else
      timer_.stop();
  }
  bool GetEnabled() const override { return timer_.isActive(); }
  void SetInterval(int32_t milliseconds) override { timer_.setInterval(milliseconds); }
  int32_t GetInterval() const override { return timer_.interval(); }

 private:
  QTimer timer_;
};

const bool kInstalled = [] {
  TGuiThreadServices s;
  s.AllocateWindow = [](TWindowProc proc) { return std::make_unique<TQtMessageWindow>(std::move(proc)); };
  s.NewTimer = [](std::function<void()> onTimer) { return std::make_unique<TQtTimer>(std::move(onTimer)); };
  s.RunOnGuiThread = [](std::function<void()> call) {
    // Without an application there is no GUI thread to run it on.
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
  };
  SetGuiThreadServices(std::move(s));
  return true;
}();

}  // namespace
}  // namespace qv
