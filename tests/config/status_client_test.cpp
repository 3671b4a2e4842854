/*
 * Checks how notices raised through the framework's status manager reach the handlers of a
 * TStatusClient. Raising a notice queues it and posts a message to the client's window; the fake
 * GUI holds that message until the test pumps it, so handlers run on the pumping thread whichever
 * thread raised the notice. TFakeGui has to be built before the client is activated, because the
 * window comes from the services it installs, and it has to outlive the client.
 */
#include <gtest/gtest.h>

#include <thread>

#include "config/status_client.h"
#include "framework/framework.h"
#include "upgrade_test_support.h"

namespace qv {
namespace {

using upgrade_test::TFakeGui;

Ref<IStatusManager> Status() { return GetFramework()->GetStatusManager(); }

struct TRecorded {
  std::vector<std::string> seen;
  std::thread::id thread;
};

// Flattens notices into strings in one vector, so a test can compare the order across kinds as
// well as the arguments. The handlers keep a reference to r, which the tests declare after the
// client and which is therefore destroyed first; SetActive(false) at the end of a test stops
// delivery before that.
void Listen(TStatusClient& client, TRecorded& r) {
  client.OnNewStatusText = [&](TObject* sender, const std::string& text, int32_t panel) {
    EXPECT_EQ(sender, &client);
    r.thread = std::this_thread::get_id();
    r.seen.push_back("text|" + text + "|" + std::to_string(panel));
  };
  client.OnNewStatusGlyph = [&](TObject*, const std::string& text, int32_t target, int32_t glyph) {
    r.seen.push_back("glyph|" + text + "|" + std::to_string(target) + "|" + std::to_string(glyph));
  };
  client.OnStatusChange = [&](TObject*, int32_t type, const std::string& text, int32_t value, int32_t object) {
    r.seen.push_back("event|" + std::to_string(type) + "|" + text + "|" + std::to_string(value) + "|" +
                     std::to_string(object));
  };
}

TEST(StatusClient, AWorkersNoticesReachTheHandlersOnTheWindowsThread) {
  TFakeGui gui;
  TStatusClient client;
  TRecorded r;
  Listen(client, r);
  client.SetActive(true);
  std::thread worker([] {
    Status()->SetText("plain");
    Status()->ShowText("panel three", 3);
    Status()->ShowGlyph("busy", 10, 1);
    Status()->SignalEvent(4, "Upgrade is available", 1, 77);
  });
  worker.join();
  // Queued, not delivered on the worker.
  EXPECT_TRUE(r.seen.empty());
  gui.Pump();
  // SetText takes no panel, and its notice arrives with panel 1.
  EXPECT_EQ(r.seen, (std::vector<std::string>{"text|plain|1", "text|panel three|3", "glyph|busy|10|1",
                                              "event|4|Upgrade is available|1|77"}));
  EXPECT_EQ(r.thread, std::this_thread::get_id());
  client.SetActive(false);
}

TEST(StatusClient, EarlyNoticesComeInOrderInOneDrain) {
  TFakeGui gui;
  TStatusClient client;
  TRecorded r;
  Listen(client, r);
  client.SetActive(true);
  for (int i = 0; i < 10; ++i) Status()->ShowText("n" + std::to_string(i), 2);
  EXPECT_EQ(gui.Messages(), 10);
  // One message is enough for the whole queue: the first of the ten drains all ten notices.
  ASSERT_TRUE(gui.PumpOne());
  ASSERT_EQ(r.seen.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.seen[i], "text|n" + std::to_string(i) + "|2");
  // The nine later messages find the queue empty.
  EXPECT_EQ(gui.Pump(), 9);
  EXPECT_EQ(r.seen.size(), 10u);
  client.SetActive(false);
}

TEST(StatusClient, AHandlerThatRaisesANoticeGetsItFromALaterMessage) {
  TFakeGui gui;
  TStatusClient client;
  std::vector<std::string> seen;
  client.OnNewStatusText = [&](TObject*, const std::string& text, int32_t) {
    seen.push_back(text);
    if (text == "first") {
      // Raised while the drain is running, this notice must wait for its own message; Pump then
      // finds that message and delivers "second" after the handler has returned.
      Status()->ShowText("second", 1);
      // Not delivered inside the running drain.
      EXPECT_EQ(seen.size(), 1u);
    }
  };
  client.SetActive(true);
  Status()->ShowText("first", 1);
  gui.Pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
  client.SetActive(false);
}

TEST(StatusClient, ActivationRegistersOnceAndKeepsOneWindow) {
  TFakeGui gui;
  {
    TStatusClient never;
    never.SetActive(false);  // unregisters nothing, makes no window
    EXPECT_FALSE(never.HasWindow());
    EXPECT_EQ(gui.Windows(), 0);
  }
  TStatusClient client;
  int texts = 0;
  client.OnNewStatusText = [&](TObject*, const std::string&, int32_t) { ++texts; };
  client.SetActive(true);
  // The repeated activation must not add a second listener, or the single notice below would be
  // counted twice.
  client.SetActive(true);
  EXPECT_EQ(gui.Windows(), 1);
  Status()->ShowText("once", 1);
  gui.Pump();
  EXPECT_EQ(texts, 1);  // registered once: one delivery
  client.SetActive(false);
  // Deactivation stops listening but keeps the window, so the later activation finds it and the
  // count of windows stays at 1.
  EXPECT_TRUE(client.HasWindow());
  Status()->ShowText("not heard", 1);
  gui.Pump();
  EXPECT_EQ(texts, 1);
  client.SetActive(true);
  EXPECT_EQ(gui.Windows(), 1);
  client.SetActive(false);
}

TEST(StatusClient, KindsWithoutAHandlerAreDroppedAndADestroyedClientDeliversNothing) {
  TFakeGui gui;
  std::vector<std::string> seen;
  {
    TStatusClient client;
    client.OnStatusChange = [&](TObject*, int32_t type, const std::string& text, int32_t, int32_t) {
      seen.push_back(text);
    };
    client.SetActive(true);
    Status()->ShowGlyph("no handler", 1, 1);
    Status()->SignalEvent(3, "login", 0, 0);
    gui.Pump();
    EXPECT_EQ(seen, std::vector<std::string>{"login"});
    Status()->SignalEvent(4, "queued at death", 0, 0);
    // Destroyed while active: unregistered, its queue dropped.
  }
  // The message posted by the dead client is still in the fake's queue; running it must not reach
  // the handler.
  gui.Pump();
  Status()->SignalEvent(4, "after death", 0, 0);
  gui.Pump();
  EXPECT_EQ(seen, std::vector<std::string>{"login"});
}

}  // namespace
}  // namespace qv
