/*
 * Drives a status manager with recording listeners and checks where each notice goes. The
 * listeners append one line per call to a shared vector, so its order shows both who heard a
 * notice and in which turn. One test builds its own manager; the others use the framework's, whose
 * notices also reach the process log. That log is written on another thread, so its file has to be
 * polled rather than read once.
 */
#include "framework/status_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "framework/cs_log.h"
#include "framework/framework.h"
#include "log_records.h"

namespace qv {
namespace {

class TRecordingListener : public TebInterfacedObject, public IStatusListener {
 public:
  // Holds the vector by reference, so the vector must outlive the listener; the test declares it
  // first for that reason.
  explicit TRecordingListener(std::string name, std::vector<std::string>& heard) : name_(std::move(name)), heard_(heard) {}
  void GlyphChanged(const std::string& text, int32_t image, int32_t value) override {
    heard_.push_back(name_ + " glyph " + text + " " + std::to_string(image) + " " + std::to_string(value));
  }
  void TextChanged(const std::string& text, int32_t image) override {
    heard_.push_back(name_ + " text " + text + " " + std::to_string(image));
  }
  void EventSignalled(int32_t code, const std::string& text, int32_t value, int32_t tag) override {
    heard_.push_back(name_ + " event " + std::to_string(code) + " " + text + " " + std::to_string(value) + " " +
                     std::to_string(tag));
  }

 private:
  std::string name_;
  std::vector<std::string>& heard_;
};

TEST(StatusManager, NoticesReachEachListenerOnceInRegistrationOrder) {
  std::vector<std::string> heard;
  auto manager = Ref<TStatusManager>::Adopt(new TStatusManager);  // a component starts counted
  auto a = MakeRef<TRecordingListener>("a", heard);
  auto b = MakeRef<TRecordingListener>("b", heard);
  manager->AddListener(a.get());
  manager->AddListener(b.get());
  manager->AddListener(a.get());  // kept once
  manager->AddListener(nullptr);
  // Listeners hear SetText as a text notice with image 1, while ShowText passes its own image,
  // here 7.
  manager->SetText("ready");
  manager->ShowText("saving", 7);
  manager->ShowGlyph("busy", 3, 50);
  manager->SignalEvent(9, "done", 1, 2);
  manager->RemoveListener(a.get());
  // Removing a listener that is already gone has no effect, and b still hears "later".
  manager->RemoveListener(a.get());
  manager->SetText("later");
  manager->RemoveListener(b.get());
  EXPECT_EQ(heard, (std::vector<std::string>{"a text ready 1", "b text ready 1", "a text saving 7", "b text saving 7",
                                             "a glyph busy 3 50", "b glyph busy 3 50", "a event 9 done 1 2",
                                             "b event 9 done 1 2", "b text later 1"}));
}

TEST(StatusManager, TheFrameworkHandsOutOneManager) {
  Ref<IStatusManager> m = GetFramework()->GetStatusManager();
  EXPECT_EQ(As<IebObjectIdentity>(m)->GetClassName(), "TStatusManager");
  EXPECT_TRUE(m == GetFramework()->GetStatusManager());
}

// The echo goes to the process log, which is written on its own thread.
bool EventuallyLogged(const std::string& file, const std::string& message) {
  // Gives up after 1000 polls 10 ms apart, about ten seconds plus reading time.
  for (int i = 0; i < 1000; ++i) {
    for (const auto& r : test::ReadCsl(file))
      if (r.message == message) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(StatusManager, NoticesAreEchoedToTheLogFromLevelFour) {
  Ref<IebLog> log = GetFramework()->GetLog();
  const std::string file = ObjectOf<TebCSLog>(log)->CurrentFileName();
  // The log belongs to the whole process, so its level is put back before the checks.
  const int32_t level = log->GetLevel();
  Ref<IStatusManager> m = GetFramework()->GetStatusManager();
  // At level 2 the notice is not echoed; at level 4 it is.
  log->SetLevel(2);
  m->SetText("quiet notice");
  log->SetLevel(4);
  m->SetText("loud notice");
  m->ShowGlyph("glyph notice", 1, 2);
  m->SignalEvent(1, "event notice", 0, 0);
  log->SetLevel(level);
  EXPECT_TRUE(EventuallyLogged(file, "StatusLog:Text = 'loud notice'"));
  EXPECT_TRUE(EventuallyLogged(file, "StatusLog:Glyph = 'glyph notice'"));
  EXPECT_TRUE(EventuallyLogged(file, "StatusLog:Event = 'event notice'"));
  // Entries are written in order, so the quiet one would be there by now.
  for (const auto& r : test::ReadCsl(file)) EXPECT_NE(r.message, "StatusLog:Text = 'quiet notice'");
}

}  // namespace
}  // namespace qv
