// A component that work finished on other threads posts messages to, to
// have them handled on the thread that owns the component's channel (the
// GUI thread): each post is a queued invocation of WndProc there, in order.
//
//   class TRunner : public TebHandleComponent {
//     void WndProc(TMessage& m) override { ... }   // on the GUI thread
//   };
//   runner.GetHandle();                  // on the GUI thread, before work starts
//   runner.PostMessage(kDone, 0, 0);     // from any thread
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>

namespace qv {

struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};

class TebHandleComponent : public QObject {
  Q_OBJECT

 public:
  explicit TebHandleComponent(QObject* Owner = nullptr);
  ~TebHandleComponent() override;

  // The channel, opened on first use; the thread the component was made on
  // (the GUI thread) handles every message posted. Answers a non-zero
  // handle.
  uintptr_t GetHandle();
  bool HasHandle() const { return FHandle.load() != 0; }
  // Queues the message for WndProc on the channel's thread; false when
  // there is no channel yet.
  bool PostMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
  // The default handling: nothing, result 0.
  virtual void WndProc(TMessage& Message);

 private:
  std::atomic<uintptr_t> FHandle{0};
};

}  // namespace qv
