// The runner of background requests: jobs on the thread pool against the
// recording HTTP peer on 127.0.0.1, their notices handled by the Qt event
// loop of the test's thread.
#include "messaging/ui/hl7_in_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <future>
#include <thread>

#include "messaging/hl7_request_jobs.h"
#include "messaging/messaging_test_support.h"
#include "qt_test_application.h"

namespace qv {
namespace {

// An accepting reply, in the peer's escaped form.
const std::string kAccept = "MSH|^~\\\\&|SRV\\rMSA|AA|1\\r";
// This one holds real carriage returns because it goes to the client directly, while the reply
// above is unescaped by the peer.
const std::string kRequest = "MSH|^~\\&|A|B|||20240101||QRY^A19|1|P|2.3.1\rQRD|x\r";

// Runs the event loop until done() or five seconds.
template <class Fn>
bool PumpUntil(Fn done) {
  // Each of the 500 turns handles the waiting events and sleeps 10 ms, which gives the five
  // seconds. The condition is tested before each turn, so a finished job ends the wait early.
  for (int i = 0; i < 500 && !done(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// A request that may wait, before reading its reply, until it is let go.
class TGatedExecuter : public TStaticExecuter {
 public:
  // A default-constructed future is not valid and means that there is no gate.
  TGatedExecuter(std::shared_future<void> gate) : TStaticExecuter(0, kRequest, daDOZ_A), gate_(std::move(gate)) {}
  std::promise<void> done;

 protected:
  // Runs on a pool thread. A promise can be fulfilled once only, so an object of this class serves
  // for a single run.
  void ProcessReply() override {
    if (gate_.valid()) gate_.wait();
    done.set_value();
  }

 private:
  std::shared_future<void> gate_;
};

class TCountingJob : public TJobExecuter {
 public:
  TCountingJob() : TJobExecuter(0, "Count") {}
  // Atomic, because the pool thread counts while the test's thread reads.
  std::atomic<int> runs{0};

 protected:
  bool DoJob(TMclThread*) override {
    ++runs;
    return true;
  }
};

struct TEvent {
  std::string kind;
  bool success;
  int32_t token;
  std::string response;
};

class HL7InThread : public test::DefaultPeerTest {
 protected:
  HL7InThread() : DefaultPeerTest("runner") {}
  void SetUp() override {
    DefaultPeerTest::SetUp();
    runner_ = std::make_unique<THL7InThread>();
    // The handlers write to events_ without a lock, which is right only because the runner calls
    // them from the event loop on the test's thread.
    runner_->SetOnReceiveServerResponse([this](THL7InThread*, bool ok, int32_t token, const std::string& reply) {
      events_.push_back({"response", ok, token, reply});
    });
    runner_->SetOnExecutionObjectback([this](THL7InThread*, int32_t token, const Ref<IHL7Producer>& p) {
      events_.push_back({"producer", p->GetSuccess(), token, ""});
    });
    runner_->SetOnJobDone([this](THL7InThread*, int32_t token, const Ref<IJobExecuter>&) {
      events_.push_back({"job", true, token, ""});
    });
  }
  void TearDown() override {
    // The runner goes first, while events_ and the peer still exist, since its handlers refer to
    // this fixture.
    runner_.reset();
    DefaultPeerTest::TearDown();
  }
  bool AllHandled() {
    return PumpUntil([&] { return runner_->JobCount() == 0; });
  }
  std::vector<int32_t> Tokens(const std::string& kind) {
    std::vector<int32_t> tokens;
    for (const auto& e : events_)
      if (e.kind == kind) tokens.push_back(e.token);
    return tokens;
  }

  std::unique_ptr<THL7InThread> runner_;
  std::vector<TEvent> events_;
};

TEST_F(HL7InThread, EventsFollowTheOrderTheJobsFinishedWithTheTokensGiven) {
  AnswerAll(kAccept);
  // The gate holds the first job back inside ProcessReply, so the second, added later, finishes
  // first. The expected order 22, 11 is therefore that of finishing and not of adding.
  std::promise<void> open;
  auto first = MakeRef<TGatedExecuter>(open.get_future().share());
  auto second = MakeRef<TGatedExecuter>(std::shared_future<void>());
  runner_->AddExecuter(11, first);
  runner_->AddExecuter(22, second);
  EXPECT_TRUE(runner_->IsBusy());
  // A wait of 0 only asks for the state and does not block: it times out as long as a job is open.
  EXPECT_EQ(runner_->GetAllDone().WaitFor(0), WAIT_TIMEOUT);
  second->done.get_future().wait();
  open.set_value();  // the first finishes only now
  ASSERT_TRUE(AllHandled());
  EXPECT_EQ(Tokens("response"), (std::vector<int32_t>{22, 11}));
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_TRUE(events_[0].success);
  EXPECT_EQ(events_[0].response.substr(0, 4), "MSH|");
  EXPECT_FALSE(runner_->IsBusy());
  EXPECT_EQ(runner_->GetAllDone().WaitFor(0), WAIT_OBJECT_0);

  // A producer is also handed back; a general job fires its own event.
  AnswerAll(kAccept);
  events_.clear();
  // A producer fires two events with the same token, one with the reply and one with the object
  // itself. The job added below fires neither of these but its own kind.
  runner_->AddExecuter(33, MakeRef<TProduceProviderLookup>("P1", 0, mtSTF));
  auto counting = MakeRef<TCountingJob>();
  runner_->AddJob(44, counting);
  ASSERT_TRUE(AllHandled());
  EXPECT_EQ(Tokens("response"), std::vector<int32_t>{33});
  EXPECT_EQ(Tokens("producer"), std::vector<int32_t>{33});
  EXPECT_EQ(Tokens("job"), std::vector<int32_t>{44});
  EXPECT_EQ(counting->runs, 1);
  EXPECT_FALSE(runner_->IsBusy());
}

TEST_F(HL7InThread, AFailingJobReportsFailureAndLeavesItsError) {
  peer_->SetRules({"/hl7/|404|text/plain|0|gone"});
  runner_->AddRequest(7, kRequest, daDOZ_A);
  ASSERT_TRUE(AllHandled());
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_FALSE(events_[0].success);
  EXPECT_EQ(events_[0].token, 7);
  // The text of the failure is not in the event but is kept by the runner, as a field that starts
  // with MESSAGE=.
  EXPECT_NE(runner_->GetLastError().find("MESSAGE="), std::string::npos) << runner_->GetLastError();
}

TEST_F(HL7InThread, CancelledJobsFireNoEvents) {
  // One and two jobs are tried, so that cancelling does not depend on a single open request.
  for (int outstanding : {1, 2}) {
    SCOPED_TRACE(outstanding);
    events_.clear();
    // Replies that take long; the cancel cuts them.
    peer_->SetRules({"/hl7/|200|application/hl7|3000|" + kAccept});
    for (int i = 0; i < outstanding; ++i) runner_->AddRequest(100 + i, kRequest, daDOZ_A);
    // Gives the requests time to get under way; 200 ms is far below the reply's delay of 3000 ms,
    // so they are still waiting when the cancel comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    runner_->CancelAll();
    // The runner is no longer busy directly after the cancel, though cancelled jobs may still be
    // counted. The event list is checked after the loop has run, because a late notice would only
    // be delivered there.
    EXPECT_FALSE(runner_->IsBusy());
    ASSERT_TRUE(AllHandled());
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(runner_->IsBusy());
    EXPECT_EQ(runner_->GetRunningCount(), 0);
    EXPECT_EQ(runner_->GetAllDone().WaitFor(0), WAIT_OBJECT_0);
  }
  // Jobs added after a cancel report again.
  AnswerAll(kAccept);
  runner_->AddRequest(5, kRequest, daDOZ_A);
  ASSERT_TRUE(AllHandled());
  EXPECT_EQ(Tokens("response"), std::vector<int32_t>{5});
}

TEST_F(HL7InThread, WithoutARunnerTheCallbackRunsOnTheGuiThread) {
  AnswerAll(kAccept);
  auto job = MakeRef<TStaticExecuter>(1, kRequest, daDOZ_A);
  std::thread::id calledOn;
  TObject* sender = nullptr;
  // The callback runs inside PumpUntil, on the thread that tests sender, so the plain local
  // variables need no lock.
  job->SetOnComplete([&](TObject* s) {
    calledOn = std::this_thread::get_id();
    sender = s;
  });
  job->Queue();
  ASSERT_TRUE(PumpUntil([&] { return sender != nullptr; }));
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  // The sender is compared as a TObject pointer, which is the type the callback receives.
  EXPECT_EQ(sender, static_cast<TObject*>(job.get()));
  EXPECT_TRUE(job->GetSuccess());
}

}  // namespace
}  // namespace qv
