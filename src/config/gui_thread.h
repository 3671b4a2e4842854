// What the GUI-side components of the configuration library need of the
// thread that runs the windows, without linking a window system: a hidden
// message window whose posts are handled later on the thread that made it,
// timers, and a way to run a call on that thread. The Qt forms library
// installs the real ones when it loads; until then windows drop their posts,
// timers never fire and calls to run on the GUI thread are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace qv {

// A per-object message window. Post never waits and never delivers at once:
// the handler runs later on the window's thread, one call per post, in
// order. Posts still waiting when the window dies are dropped.
class IMessageWindow {
 public:
  virtual ~IMessageWindow() = default;
  virtual void PostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) = 0;
};
using TWindowProc = std::function<void(uint32_t msg, uintptr_t wParam, intptr_t lParam)>;

// A repeating timer on the GUI thread; it fires while enabled, every
// interval milliseconds, and setting the interval of a running timer starts
// the interval again.
class ITimer {
 public:
  virtual ~ITimer() = default;
  virtual void SetEnabled(bool value) = 0;
  virtual bool GetEnabled() const = 0;
  virtual void SetInterval(int32_t milliseconds) = 0;
  virtual int32_t GetInterval() const = 0;
};

struct TGuiThreadServices {
  std::function<std::unique_ptr<IMessageWindow>(TWindowProc proc)> AllocateWindow;
  std::function<std::unique_ptr<ITimer>(std::function<void()> onTimer)> NewTimer;
  // Queues the call for the GUI thread (from any thread).
  std::function<void(std::function<void()> call)> RunOnGuiThread;
};

// Installs the services (an empty member keeps the stand-in) and returns
// the ones replaced.
TGuiThreadServices SetGuiThreadServices(TGuiThreadServices services);

std::unique_ptr<IMessageWindow> AllocateMessageWindow(TWindowProc proc);
std::unique_ptr<ITimer> NewGuiTimer(std::function<void()> onTimer);
void RunOnGuiThread(std::function<void()> call);

}  // namespace qv
