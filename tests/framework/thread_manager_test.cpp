// Background tasks and the thread manager.
#include "framework/thread_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "framework/eb_thread.h"
#include "framework/framework.h"
#include "platform/sys_exceptions.h"
#include "thread_test_support.h"

namespace qv {
namespace {

// A thread object that never runs: the manager only needs its identity.
class TIdleThread : public TThread {
 protected:
  void Execute() override {}
};

// Sets Ran before calling Work, so Ran tells whether the base class got as far as DoTask even when
// Work throws. Without a Work function the task simply succeeds.
class TScriptedTask : public TebThread {
 public:
  std::function<void(TScriptedTask&)> Work;
  std::atomic<bool> Ran{false};
  // Throws out of DoTask when called from Work, which leaves the handling to TebThread.
  void Fail(const std::string& text) { throw std::runtime_error(text); }

 protected:
  void DoTask() override {
    Ran = true;
    if (Work) Work(*this);
  }
};

// The Ref from the framework ends with this call, so the returned reference is good only while the
// framework keeps its manager.
TThreadmanager& ProcessManager() { return *ObjectOf<TThreadmanager>(GetFramework()->GetThreadManager()); }

class ThreadManagerTest : public test::ReportingTest {};

TEST(ThreadManager, CountTexts) {
  const std::pair<int, const char*> cases[] = {
      {0, "No Tasks Active"}, {1, "1 Task Active"}, {2, "2 Tasks Active"}, {3, "3 Tasks Active"}, {20, "20 Tasks Active"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(TaskCountText(count), text);
}

TEST(ThreadManager, RegisteredWithTheFramework) {
  Ref<IThreadManager> manager = GetFramework()->GetThreadManager();
  ASSERT_TRUE(manager);
  EXPECT_EQ(As<IebObjectIdentity>(manager)->GetClassName(), "TThreadmanager");
  EXPECT_TRUE(manager == GetFramework()->GetThreadManager());
}

// Finishes 25 tasks on a manager of its own, so the oldest five (2, 0, 1, 3 and 4) drop out and 5
// to 24 remain. The threads never run: registering and finishing alone move the active count.
TEST_F(ThreadManagerTest, HistoryKeepsTheLastTwentyInFinishingOrderAndTheStatusCounts) {
  auto manager = MakeRef<TThreadmanager>();
  // All the threads live until the end of the test. The manager tells tasks apart by thread
  // address, and a freed address could be used again for a later thread.
  std::vector<std::unique_ptr<TIdleThread>> threads;
  for (int i = 0; i < 25; ++i) threads.push_back(std::make_unique<TIdleThread>());

  for (int i = 0; i < 3; ++i) manager->RegisterTask(threads[i].get(), "Task " + std::to_string(i));
  EXPECT_EQ(manager->GetActiveCount(), 3);
  // Every registration shows a new glyph, so three tasks give three entries, the last with the
  // count as its value.
  auto glyphs = report_->Of("glyph");
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs.back().name, "3 Tasks Active");
  EXPECT_EQ(glyphs.back().level, 2);  // the image index
  EXPECT_EQ(glyphs.back().value, 3);

  // Finished out of registration order: 2, 0, 1, then the rest.
  for (int i : {2, 0, 1}) manager->TaskFinished(threads[i].get(), true, "done " + std::to_string(i));
  EXPECT_EQ(report_->Of("glyph").back().name, "No Tasks Active");
  for (int i = 3; i < 25; ++i) {
    manager->RegisterTask(threads[i].get(), "Task " + std::to_string(i));
    // Even numbers succeed and odd ones fail, which the loop below expects again from the index.
    manager->TaskFinished(threads[i].get(), i % 2 == 0, "done " + std::to_string(i));
  }

  auto history = manager->History();
  ASSERT_EQ(history.size(), 20u);
  EXPECT_EQ(history.front()->GetTaskName(), "Task 5");
  EXPECT_EQ(history.back()->GetTaskName(), "Task 24");
  for (size_t k = 0; k < history.size(); ++k) {
    // Entry 0 is task 5, so entry k is task k + 5, up to 19 + 5 = 24.
    int i = static_cast<int>(k) + 5;
    EXPECT_EQ(history[k]->GetTaskName(), "Task " + std::to_string(i));
    EXPECT_EQ(history[k]->GetStatusText(), "done " + std::to_string(i));
    EXPECT_EQ(history[k]->GetState(), i % 2 == 0 ? tsSucceeded : tsFailed);
    EXPECT_GT(history[k]->GetEndTime(), 0);
    // The thread object may be gone once its task has finished.
    EXPECT_EQ(history[k]->GetThread(), nullptr);
  }
  EXPECT_EQ(manager->GetActiveCount(), 0);
}

// Active tasks come first, latest registered first, then finished ones, latest finished first.
// With B and C running and A finished before D, that gives C, B, D, A.
TEST_F(ThreadManagerTest, StatusRowsRunFromTheLatestTaskAndTheWriterGetsThem) {
  struct TRecordingWriter : IThreadStatusWriter {
    std::vector<TThreadStatusRow> reply, filled;
    Ref<IInterface> message;
    std::string BuildReply(const std::vector<TThreadStatusRow>& rows) override {
      reply = rows;
      return "MSH|reply";
    }
    void FillMessage(const Ref<IInterface>& m, const std::vector<TThreadStatusRow>& rows) override {
      message = m;
      filled = rows;
    }
  };
  auto writer = std::make_shared<TRecordingWriter>();
  SetThreadStatusWriter(writer);

  auto manager = MakeRef<TThreadmanager>();
  TIdleThread a, b, c, d;
  manager->RegisterTask(&a, "A");
  manager->RegisterTask(&b, "B");
  manager->TaskFinished(&a, true, "A done");
  manager->RegisterTask(&c, "C");
  manager->RegisterTask(&d, "D");
  manager->TaskFinished(&d, false, "D failed");
  manager->SetTaskStatus(&b, "halfway", tsRunning);
  // A has already finished, so its row keeps "A done" and tsSucceeded.
  manager->SetTaskStatus(&a, "not running any more", tsFailed);  // ignored

  EXPECT_EQ(manager->GetStatusReply(), "MSH|reply");
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& r : writer->reply) rows.emplace_back(r.task, r.info);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                      {"C", ""}, {"B", "halfway"}, {"D", "D failed"}, {"A", "A done"}}));
  EXPECT_EQ(writer->reply[2].state, tsFailed);
  EXPECT_EQ(writer->reply[3].state, tsSucceeded);
  EXPECT_EQ(writer->reply[0].threadId, "0");  // never started

  auto message = MakeRef<TThreadInfo>();
  manager->FillStatusMessage(message);
  // The writer gets the very message object passed in, not a copy of it.
  EXPECT_TRUE(writer->message == Ref<IInterface>(message));
  EXPECT_EQ(writer->filled.size(), 4u);
  // Without a writer the reply is empty. Clearing it also keeps this writer away from later tests,
  // since it is set for the whole process.
  SetThreadStatusWriter(nullptr);
  EXPECT_EQ(manager->GetStatusReply(), "");

  const auto& columns = ThreadStatusColumns();
  const char* names[] = {"ThreadID", "Status", "Task", "Info", "Start Execution", "End Execution", "Execution Time"};
  const char* types[] = {"ST", "NM", "ST", "", "TS", "TS", "NM"};
  const int widths[] = {10, 12, 40, 40, 20, 20, 6};
  for (size_t i = 0; i < columns.size(); ++i) {
    EXPECT_STREQ(columns[i].name, names[i]);
    EXPECT_STREQ(columns[i].type, types[i]);
    EXPECT_EQ(columns[i].width, widths[i]);
  }
}

TEST(ThreadInfo, ExecutionSecondsRunToTheEndOrToNow) {
  auto info = MakeRef<TThreadInfo>();
  const TDateTime start = 45000.5;
  info->SetStartTime(start);
  info->SetState(tsSucceeded);
  info->SetEndTime(start + 3.0 / 86400);
  EXPECT_EQ(info->GetExecutionSeconds(), 3);
  info->SetEndTime(start + 59.999 / 86400);
  EXPECT_EQ(info->GetExecutionSeconds(), 59);
  info->SetState(tsRunning);  // counts to now, far past the end
  EXPECT_GT(info->GetExecutionSeconds(), 86400);
  // A null thread is refused with an assertion instead of being stored.
  EXPECT_THROW(info->SetThread(nullptr), EAssertionFailed);
}

// Each line of the message becomes one item, whether it ends in CR, LF or both. Items with a
// space, comma, quote or tab are put in quotes, with inner quotes doubled. An empty line in the
// middle becomes "", but a break at the very end adds no item, so "a\r\nb\rc\n" gives three.
TEST(TebThreadText, ErrorMessagesBecomeOneCommaLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},
      {"first\nsecond line", "first,\"second line\""},
      {"a\r\nb\rc\n", "a,b,c"},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"x,y", "\"x,y\""},
      {"tab\there", "\"tab\there\""},
      {"one\n\ntwo", "one,\"\",two"},
      {"", ""},
  };
  for (const auto& [message, expected] : cases) EXPECT_EQ(MessageAsCommaText(message), expected) << message;
}

// Runs each task to its end and compares its history entry. An empty name, success text or error
// message is replaced by a fixed text. The fixed error text is stored without quotes although it
// has spaces, while a real message such as "Operation aborted" goes through the comma text form
// and gets them.
TEST_F(ThreadManagerTest, TasksReportSuccessAndFailureWithTheirTexts) {
  struct Case {
    const char* name;
    const char* successText;
    std::function<void(TScriptedTask&)> work;
    uint8_t state;
    const char* status;
    const char* taskName;
  } cases[] = {
      {"", "", nullptr, tsSucceeded, "Task successfull", "Unspecified Background Process"},
      {"Import", "Imported 3 files", nullptr, tsSucceeded, "Imported 3 files", "Import"},
      {"Broken", "", [](TScriptedTask& t) { t.Fail("unreadable\nthe file x.db3"); }, tsFailed,
       "unreadable,\"the file x.db3\"", "Broken"},
      {"Silent", "", [](TScriptedTask& t) { t.Fail(""); }, tsFailed, "Unspecified Thread Error", "Silent"},
      {"Aborted", "", [](TScriptedTask&) { throw EAbort(); }, tsFailed, "\"Operation aborted\"", "Aborted"},
  };
  for (const auto& c : cases) {
    TScriptedTask task;
    task.SetTaskName(c.name);
    task.SetSuccessText(c.successText);
    task.Work = c.work;
    task.Start();
    // The history entry is read only after the thread has ended. No other task runs meanwhile, so
    // the last entry is this one.
    task.WaitFor();
    EXPECT_TRUE(task.Ran) << c.taskName;
    EXPECT_EQ(task.Succeeded(), c.state == tsSucceeded) << c.taskName;
    auto last = ProcessManager().History().back();
    EXPECT_EQ(last->GetTaskName(), c.taskName);
    EXPECT_EQ(last->GetState(), c.state) << c.taskName;
    EXPECT_EQ(last->GetStatusText(), c.status) << c.taskName;
    // The exception is dealt with inside the task, so none is left over as fatal on the thread
    // object.
    EXPECT_FALSE(task.FatalException()) << c.taskName;
  }
  auto messages = report_->Of("message");
  int starts = 0, errors = 0;
  for (const auto& m : messages) {
    if (m.name == "Starting Thread" && m.level == 4 && m.text == "TScriptedTask") ++starts;
    if (m.name == "Error in Thread" && m.level == 2 && m.text == "TScriptedTask") ++errors;
  }
  EXPECT_EQ(starts, 5);
  // Broken, Silent and Aborted: an EAbort counts as an error here like any other exception, and is
  // reported as one too.
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(report_->Of("exception").size(), 3u);
}

// ShutDown leaves the manager in its shutting-down state, in which a task that starts ends before
// DoTask and leaves no trace in the history. ShutDownAndReset ends that state, and the next task
// runs as usual.
TEST_F(ThreadManagerTest, ATaskStartingDuringShutDownEndsUnrecorded) {
  TThreadmanager& manager = ProcessManager();
  int created = 0;
  SetCloseThreadsWindowFactory([&] {
    ++created;
    return std::unique_ptr<ICloseThreadsWindow>();
  });
  // With a task still active, ShutDown would have to wait and would ask for a window.
  ASSERT_EQ(manager.GetActiveCount(), 0);
  EXPECT_TRUE(manager.ShutDown());
  EXPECT_EQ(created, 0);  // nothing to wait for, no window
  const size_t before = manager.History().size();
  // The size alone proves little: a full history stays at twenty when an entry is added, so the
  // last name is compared as well.
  const std::string lastBefore = before ? manager.History().back()->GetTaskName() : "";

  TScriptedTask late;
  late.SetTaskName("Late");
  late.Start();
  late.WaitFor();
  EXPECT_FALSE(late.Ran);
  EXPECT_EQ(manager.GetActiveCount(), 0);
  auto history = manager.History();
  EXPECT_EQ(history.size(), before);
  if (!history.empty()) {
    EXPECT_EQ(history.back()->GetTaskName(), lastBefore);
  }

  EXPECT_TRUE(manager.ShutDownAndReset());
  EXPECT_FALSE(manager.ShuttingDown());
  TScriptedTask again;
  again.Start();
  again.WaitFor();
  EXPECT_TRUE(again.Ran);
  // The factory captures a local by reference and is kept for the whole process, so it must be
  // removed before the test returns.
  SetCloseThreadsWindowFactory(nullptr);
}

// Counts what the manager does with its close window.
struct TWindowLog {
  int created = 0, repaints = 0, destroyed = 0;
};
// Counts in a log outside the window, because the manager destroys the window and the numbers are
// read afterwards.
class TCountingWindow : public ICloseThreadsWindow {
 public:
  explicit TCountingWindow(TWindowLog& log) : log_(log) { ++log_.created; }
  ~TCountingWindow() override { ++log_.destroyed; }
  void Repaint() override { ++log_.repaints; }

 private:
  TWindowLog& log_;
};

// Covers a task that stops when asked and one that does not. The first ends only once Terminated
// turns true, so a successful shutdown shows that the request was made. The second waits at a gate
// and never looks at Terminated, so shutdown returns false and the task still counts as active.
TEST_F(ThreadManagerTest, ShutDownAsksRunningTasksToStopAfterTheFirstWait) {
  TThreadmanager& manager = ProcessManager();
  // Shortens the wait, since the stubborn task makes shutdown sit through all of it.
  manager.SetShutdownWait(300);
  TWindowLog window;
  SetCloseThreadsWindowFactory([&] { return std::make_unique<TCountingWindow>(window); });
  int released = 0;
  SetShutdownConnectionRelease([&] { ++released; });

  TScriptedTask worker;
  test::TGate running;
  worker.SetTaskName("Until terminated");
  worker.Work = [&](TScriptedTask& t) {
    running.Open();
    while (!t.Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  worker.Start();
  // Shutdown must not begin before the task is inside Work; a task that starts later would be
  // turned away without running.
  ASSERT_TRUE(running.Wait());

  EXPECT_TRUE(manager.ShutDownAndReset());
  worker.WaitFor();
  EXPECT_EQ(released, 1);
  EXPECT_EQ(window.created, 1);
  EXPECT_GT(window.repaints, 0);
  // The window is gone by the time shutdown returns, and again after the failed one below, which
  // makes two.
  EXPECT_EQ(window.destroyed, 1);
  EXPECT_EQ(manager.History().back()->GetTaskName(), "Until terminated");

  // A task that ignores the request: false after both waits.
  TScriptedTask stubborn;
  test::TGate started, release;
  stubborn.Work = [&](TScriptedTask&) {
    started.Open();
    release.Wait();
  };
  stubborn.Start();
  ASSERT_TRUE(started.Wait());
  EXPECT_FALSE(manager.ShutDownAndReset());
  EXPECT_EQ(manager.GetActiveCount(), 1);
  EXPECT_EQ(window.destroyed, 2);
  release.Open();
  // The gates are declared after the task and so destroyed before it. The thread has to be
  // finished with them by then.
  stubborn.WaitFor();
  EXPECT_EQ(manager.GetActiveCount(), 0);

  // The manager and both hooks are shared by the whole process, and the hooks refer to locals of
  // this test.
  manager.SetShutdownWait(TThreadmanager::kDefaultShutdownWait);
  SetCloseThreadsWindowFactory(nullptr);
  SetShutdownConnectionRelease(nullptr);
}

// With a width of 30, a block at 0 appears once the counter passes 10 and one at 12 once it passes
// 22. The 31st advance brings the counter to 11 rather than 1, so the first block shows again at
// once.
TEST(CloseThreadsProgress, BlocksRunAcrossAndStartAgain) {
  TCloseThreadsProgress progress(30);
  struct Case {
    int steps;  // total advances so far
    int counter;
    std::vector<int32_t> blocks;
  } cases[] = {
      {10, 10, {}}, {11, 11, {0}}, {22, 22, {0}}, {23, 23, {0, 12}}, {30, 30, {0, 12}}, {31, 11, {0}},
  };
  int done = 0;
  for (const auto& c : cases) {
    // Carries on from the previous case, so the step totals must be in ascending order.
    for (; done < c.steps; ++done) progress.Advance();
    EXPECT_EQ(progress.Counter(), c.counter) << c.steps;
    EXPECT_EQ(progress.BlockLefts(), c.blocks) << c.steps;
  }
}

}  // namespace
}  // namespace qv
