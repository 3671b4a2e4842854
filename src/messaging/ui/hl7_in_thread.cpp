/*
 * Starts jobs and brings their results back to the caller's handlers as window messages. Start
 * files each job under a number of its own; the job gets that number and the runner's window, and
 * is queued. Its notice reaches WndProc, and Completed turns the number back into the caller's
 * token and calls the handler. The job map, the token list and the cancelled set are all keyed by
 * that number and have no lock here, so only the posting side may be used from other threads.
 */
#include "messaging/ui/hl7_in_thread.h"

#include <mutex>

#include "framework/thread_report.h"
#include "messaging/connection_manager.h"
#include "platform/sys_exceptions.h"

namespace qv {

// The jobs' way to the runner: closed when the runner goes, so that a late
// notice is dropped instead of reaching a dead object.
class THL7InThread::TRunnerWindow : public IJobWindow {
 public:
  explicit TRunnerWindow(THL7InThread* Runner) : runner_(Runner) {}
  bool Post(uint32_t Msg, uintptr_t WParam, intptr_t LParam) override {
    std::lock_guard<std::mutex> g(lock_);
    // The lock is held through the post, so Close waits for a post under way and the runner cannot
    // go in the middle of it.
    return runner_ && runner_->PostMessage(Msg, WParam, LParam);
  }
  void Close() {
    std::lock_guard<std::mutex> g(lock_);
    runner_ = nullptr;
  }

 private:
  std::mutex lock_;
  THL7InThread* runner_;
};

THL7InThread::THL7InThread(QObject* Owner) : TebHandleComponent(Owner) {}

THL7InThread::~THL7InThread() {
  // The wait is bounded, so jobs may still be running afterwards. Closing the window makes their
  // later posts return false.
  allDone_.WaitFor(3000);
  if (window_) window_->Close();
  jobMap_.Clear();
}

int32_t THL7InThread::Start(int32_t Token, const Ref<IInterface>& Job) {
  Assert(Job != nullptr, "No job to start");
  ++runningCount_;
  GetHandle();
  if (!window_) window_ = std::make_shared<TRunnerWindow>(this);
  // Callers may reuse a token: two jobs started with token 5 get different numbers, and both
  // report back as 5.
  const int32_t number = ++nextNumber_;
  Assert(tokenList_.emplace(number, Token).second, "Duplicate job number");
  jobMap_.AddByNumber(number, Job);
  allDone_.ResetEvent();
  return number;
}

void THL7InThread::AddRequest(int32_t Token, const std::string& Request, THL7MessageType MessageClass) {
  AddExecuter(Token, MakeRef<TStaticExecuter>(Token, Request, MessageClass));
}

void THL7InThread::AddExecuter(int32_t Token, const Ref<IHL7Executer>& Job) {
  const int32_t number = Start(Token, Job);
  // Window and number must be set before Queue, since the job may finish at once. SetToken passes
  // the number, not the caller's token, as Completed looks the job up by it.
  Job->SetWindow(window_);
  Job->SetToken(number);
  Job->Queue();
}

void THL7InThread::AddJob(int32_t Token, const Ref<IJobExecuter>& Job) {
  const int32_t number = Start(Token, Job);
  Job->SetWindow(window_);
  Job->SetToken(number);
  Job->Queue();
}

void THL7InThread::CancelAll() {
  // Cancelled jobs stay in the map until their notices arrive, and Completed does not count those
  // down. After a cancel of three jobs and one new start the count is 1, and the three late
  // notices leave it at 1.
  runningCount_ = 0;
  for (int32_t i = 0; i < jobMap_.Count(); ++i) cancelled_.insert(static_cast<int32_t>(std::stoll(jobMap_.NameAt(i))));
  GetConnectionManager()->CloseConnections();
}

void THL7InThread::WndProc(TMessage& Message) {
  if (Message.Msg != WM_HL7_EXECUTED && Message.Msg != WM_JOB_DONE) {
    TebHandleComponent::WndProc(Message);
    return;
  }
  // An error of a handler ends here: nothing may leave the event loop's call.
  try {
    Completed(Message.Msg, static_cast<int32_t>(Message.LParam));
  } catch (const std::exception& e) {
    ThreadLogException(e);
  }
}

void THL7InThread::Completed(uint32_t Msg, int32_t Number) {
  Ref<IInterface> job = jobMap_.FindByNumber(Number);
  // Clears up on every way out, including a failed Assert or a handler that throws. It runs after
  // the handler, so a job started there is already in the map and keeps allDone_ from being set.
  struct TRemove {
    THL7InThread* self;
    int32_t number;
    ~TRemove() {
      self->jobMap_.RemoveByNumber(number);
      self->cancelled_.erase(number);
      if (self->jobMap_.Count() == 0) self->allDone_.SetEvent();
    }
  } remove{this, Number};

  const bool cancelled = cancelled_.count(Number) != 0;
  if (!cancelled && runningCount_ > 0) --runningCount_;
  auto* base = ObjectOf<TJobBase>(job);
  // Recorded before the cancel test, so a cancelled job that failed also replaces the last error.
  if (base && !base->GetSuccess()) lastError_ = base->GetErrorText();
  auto token = tokenList_.find(Number);
  Assert(token != tokenList_.end() && base != nullptr,
         Msg == WM_HL7_EXECUTED ? "Could not find execution Object" : "Assertion failure");
  const int32_t callerToken = token->second;
  // Removed before the cancel test, so cancelled jobs leave no token behind.
  tokenList_.erase(token);
  if (cancelled) return;
  if (Msg == WM_HL7_EXECUTED) {
    Ref<IHL7Executer> executer = As<IHL7Executer>(job);
    DoReceiveServerResponse(executer->GetSuccess(), callerToken, executer->GetResponse());
    // A request whose job is also a producer raises a second handler, after the response handler
    // has returned.
    if (Ref<IHL7Producer> producer = Supports<IHL7Producer>(job)) DoExecutionObjectback(callerToken, producer);
  } else {
    DoJobDone(callerToken, As<IJobExecuter>(job));
  }
}

void THL7InThread::DoReceiveServerResponse(bool Success, int32_t Token, const std::string& Response) {
  if (onReceiveServerResponse_) onReceiveServerResponse_(this, Success, Token, Response);
}

void THL7InThread::DoExecutionObjectback(int32_t Token, const Ref<IHL7Producer>& Producer) {
  if (onExecutionObjectback_) onExecutionObjectback_(this, Token, Producer);
}

void THL7InThread::DoJobDone(int32_t Token, const Ref<IJobExecuter>& Job) {
  if (onJobDone_) onJobDone_(this, Token, Job);
}

}  // namespace qv
