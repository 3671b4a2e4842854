/*
 * Keeps one process-wide set of GUI services behind a mutex and forwards the three free functions
 * to it. Each call copies the set under the lock and runs the service after the lock is released,
 * so a service may itself call back into these functions without deadlock.
 */
#include "config/gui_thread.h"

#include <mutex>

namespace qv {
namespace {

class TNoWindow : public IMessageWindow {
 public:
  void PostMessage(uint32_t, uintptr_t, intptr_t) override {}
};

// Remembers its settings so that a caller reads back what it set, although the callback given to
// NewTimer has already been dropped.
class TNoTimer : public ITimer {
 public:
  void SetEnabled(bool value) override { enabled_ = value; }
  bool GetEnabled() const override { return enabled_; }
  void SetInterval(int32_t milliseconds) override { interval_ = milliseconds; }
  int32_t GetInterval() const override { return interval_; }

 private:
  bool enabled_ = false;
  int32_t interval_ = 1000;
};

TGuiThreadServices StandIn() {
  TGuiThreadServices s;
  s.AllocateWindow = [](TWindowProc) { return std::make_unique<TNoWindow>(); };
  s.NewTimer = [](std::function<void()>) { return std::make_unique<TNoTimer>(); };
  s.RunOnGuiThread = [](std::function<void()>) {};
  return s;
}

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

TGuiThreadServices& Current() {
  // Built on first use, so code that runs during static initialisation can already install or call
  // services.
  static TGuiThreadServices services = StandIn();
  return services;
}

TGuiThreadServices Copy() {
  std::lock_guard<std::mutex> g(Lock());
  return Current();
}

}  // namespace

TGuiThreadServices SetGuiThreadServices(TGuiThreadServices services) {
  const TGuiThreadServices standIn = StandIn();
  std::lock_guard<std::mutex> g(Lock());
  TGuiThreadServices old = Current();
  Current().AllocateWindow = services.AllocateWindow ? std::move(services.AllocateWindow) : standIn.AllocateWindow;
  Current().NewTimer = services.NewTimer ? std::move(services.NewTimer) : standIn.NewTimer;
  Current().RunOnGuiThread = services.RunOnGuiThread ? std::move(services.RunOnGuiThread) : standIn.RunOnGuiThread;
  return old;
}

std::unique_ptr<IMessageWindow> AllocateMessageWindow(TWindowProc proc) {
  return Copy().AllocateWindow(std::move(proc));
}

std::unique_ptr<ITimer> NewGuiTimer(std::function<void()> onTimer) { return Copy().NewTimer(std::move(onTimer)); }

void RunOnGuiThread(std::function<void()> call) { Copy().RunOnGuiThread(std::move(call)); }

}  // namespace qv
