// The upgrade's Qt side, offscreen: the status client's window and timers on
// a real event loop, and the download prompt.
#include "config_ui/upgrade/upgrade_prompt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <thread>

#include "config/config_test_support.h"
#include "config/gui_thread.h"
#include "config/status_client.h"
#include "framework/framework.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// Runs the event loop in slices of at most 10 ms until the condition holds, and gives up with
// false after 10 seconds. The condition is tested first, so one that already holds returns without
// processing an event.
bool ProcessUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

TEST(UpgradeQt, AWorkersTextReachesTheHandlerOnTheGuiThreadWithPanelOne) {
  TStatusClient client;
  std::vector<std::pair<std::string, int>> seen;
  std::thread::id handlerThread;
  client.OnNewStatusText = [&](TObject*, const std::string& text, int32_t panel) {
    handlerThread = std::this_thread::get_id();
    seen.emplace_back(text, panel);
  };
  client.SetActive(true);
  std::thread worker([] { GetFramework()->GetStatusManager()->SetText("from the worker"); });
  // After the join SetText has surely returned, so an empty list below shows that the text was
  // queued, and not that the worker was late.
  worker.join();
  EXPECT_TRUE(seen.empty()) << "delivered before the event loop ran";
  ASSERT_TRUE(ProcessUntil([&] { return !seen.empty(); }));
  // The worker named no panel; the handler receives 1.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"from the worker", 1}}));
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  // The handler refers to locals declared after the client, which are destroyed before it, so the
  // client is switched off while they still exist.
  client.SetActive(false);
}

TEST(UpgradeQt, TimersAndQueuedCallsRunOnTheGuiThread) {
  int fired = 0;
  std::unique_ptr<ITimer> timer = NewGuiTimer([&] { ++fired; });
  timer->SetInterval(5);
  EXPECT_FALSE(timer->GetEnabled());
  timer->SetEnabled(true);
  // Waiting for two shots shows that the timer repeats.
  ASSERT_TRUE(ProcessUntil([&] { return fired >= 2; }));
  timer->SetEnabled(false);
  // The count may have gone past 2 by now, so the value at the stop is what must not grow.
  const int stopped = fired;
  QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
  EXPECT_EQ(fired, stopped);

  std::thread::id ranOn;
  std::thread worker([&] { RunOnGuiThread([&] { ranOn = std::this_thread::get_id(); }); });
  worker.join();
  // A default thread id belongs to no thread and so means "not run yet". The wait also keeps ranOn
  // alive until the queued call has written to it.
  ASSERT_TRUE(ProcessUntil([&] { return ranOn != std::thread::id(); }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

class UpgradePromptTest : public test::ConfigTest {};

// The box is the reverse of the stored flag: ticked means do not prompt. In the third case the
// flag is false, so the box starts ticked; the user clears it, and Yes stores true. In the fourth
// the user ticks it but answers No, and the flag stays true.
TEST_F(UpgradePromptTest, ThePromptNamesTheProgramAndYesStoresTheChoice) {
  Ref<IUpgradeConfig> upgrade = config_->GetUpgradeConfig();
  struct Case {
    bool promptUser;  // before
    bool tick;        // the user's choice
    bool yes;
    bool after;
  };
  const Case cases[] = {{true, false, true, true}, {true, true, true, false}, {false, false, true, true},
                        {true, true, false, true}};
  for (const Case& c : cases) {
    // Set before the prompt is built, because its box already shows the stored value after
    // construction.
    upgrade->SetPromptUser(c.promptUser);
    TFrmAutoUpgrade prompt("Quorvane Template Editor", upgrade);
    EXPECT_EQ(prompt.windowTitle(), "Quorvane Template Editor Update");
    EXPECT_EQ(prompt.Label()->text(),
              "An updated version of Quorvane Template Editor is available. \n\n"
              "Do you want to download the update in the background now?  "
              "You will be notified when the download has completed.");
    EXPECT_EQ(prompt.DontAskAgain()->text(), "In the future, automatically download updates without prompting me.");
    EXPECT_EQ(prompt.DontAskAgain()->isChecked(), !c.promptUser);
    EXPECT_TRUE(prompt.YesButton()->isDefault());
    int result = -1;
    // Registered before exec, which does not return until the dialog is closed; the user's part
    // has to run inside it.
    test::RunWhenModal([&](QWidget*) {
      QCheckBox* box = prompt.DontAskAgain();
      // A click toggles, so it is made only when the box differs from the choice wanted.
      if (box->isChecked() != c.tick) {
        // Clicked near the left edge at half height, where the tick box is: the widget can be
        // wider than its box and label, and a click beyond them does nothing.
        EXPECT_TRUE(test::Click(box, QPoint(8, box->height() / 2)));
      }
      EXPECT_EQ(box->isChecked(), c.tick);
      EXPECT_TRUE(test::Click(c.yes ? prompt.YesButton() : prompt.NoButton()));
    });
    result = prompt.exec();
    EXPECT_EQ(result, c.yes ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(upgrade->GetPromptUser(), c.after);
  }
}

}  // namespace
}  // namespace qv
