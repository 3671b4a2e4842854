// Posts from worker threads are handled on the component's own thread, in
// order.
#include "hl7/ui/eb_handle_component.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <thread>
#include <vector>

namespace qv {
namespace {

// QCoreApplication keeps referring to argc and argv, so both are static and outlive it. The first
// call creates the application, and the thread that makes it becomes the application's thread.
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "test_hl7_ui";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

class TRecorder : public TebHandleComponent {
 public:
  void WndProc(TMessage& m) override {
    // Recorded before the base class handles the message, so the thread noted is the one that
    // really runs the handler.
    threads.push_back(QThread::currentThread());
    messages.push_back(m.Msg);
    TebHandleComponent::WndProc(m);
  }
  std::vector<QThread*> threads;
  std::vector<uint32_t> messages;
};

// Gives up after five seconds, so a lost message ends in a failed check in the caller and not in a
// hang.
void WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(HandleComponent, WorkerPostsAreHandledOnTheGUIThread) {
  App();
  TRecorder r;
  // Posting is refused until GetHandle has created the channel; later calls return the same
  // handle.
  EXPECT_FALSE(r.PostMessage(1, 0, 0));  // no channel yet
  EXPECT_NE(r.GetHandle(), 0u);
  EXPECT_EQ(r.GetHandle(), r.GetHandle());
  std::thread worker([&] {
    for (uint32_t i = 1; i <= 20; ++i) r.PostMessage(i, i, 0);
  });
  // No events are processed while the worker runs, so all 20 posts wait in the queue until
  // WaitFor. The vectors are then filled and read on this one thread and need no lock.
  worker.join();
  WaitFor([&] { return r.messages.size() == 20; });
  ASSERT_EQ(r.messages.size(), 20u);
  for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(r.messages[i], i + 1);
  for (QThread* t : r.threads) EXPECT_EQ(t, QCoreApplication::instance()->thread());
}

TEST(HandleComponent, PendingPostsDieWithTheComponent) {
  App();
  // Lives on the heap so that it can be destroyed while its message is still waiting.
  auto* r = new TRecorder;
  r->GetHandle();
  r->PostMessage(7, 0, 0);
  delete r;
  QCoreApplication::processEvents();  // nothing left to call
  SUCCEED();
}

}  // namespace
}  // namespace qv
