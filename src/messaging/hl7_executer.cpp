#include "messaging/hl7_executer.h"

#include <thread>

#include "config/gui_thread.h"
#include "framework/framework.h"
#include "framework/thread_pool.h"
#include "framework/thread_report.h"
#include "hl7/hl7_lookup_tables.h"
#include "messaging/connection_manager.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

namespace {

Ref<IThreadManager> ThreadManager() {
  try {
    return GetFramework()->GetThreadManager();
  } catch (const std::exception&) {
    return {};  // shut down: the run goes unlisted
  }
}

}  // namespace

// ---- TJobBase ----

void TJobBase::StopClock() {
  elapsedMs_ = static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count());
}

void TJobBase::RunPooled(TMclThread* thread, const std::function<void()>& Work) {
  // The pool's reference may be the last one once the notice is out.
  Ref<IInterface> self(static_cast<IMclThreadHandler*>(this));
  StartClock();
  success_ = false;
  thread_ = thread;
  Ref<IThreadManager> manager = ThreadManager();
  bool listed = false;
  try {
    if (manager) {
      manager->RegisterTask(thread, GetDescription());
      listed = true;
    }
    Work();
  } catch (const std::exception& e) {
    resultText_ = e.what();
    errorText_ = ExceptionFactory().ExceptionToText(&e);
  } catch (...) {
    resultText_ = "Unknown error";
    errorText_ = {};
  }
  if (listed) {
    try {
      manager->TaskFinished(thread, success_, GetResultText());
    } catch (const std::exception& e) {
      ThreadLogException(e);
    }
  }
  if (!thread->Terminated() && notify_) Notify();
  thread_ = nullptr;
}

void TJobBase::Notify() {
  if (window_) {
    window_->Post(noticeMessage_, reinterpret_cast<uintptr_t>(this), token_);
    return;
  }
  if (!onComplete_) return;
  // The callback runs on the GUI thread; the job lives until it has.
  Ref<IInterface> keep(static_cast<IMclThreadHandler*>(this));
  RunOnGuiThread([this, keep] {
    if (onComplete_) onComplete_(this);
  });
}

bool TJobBase::QueueOnPool() {
  Ref<IInterface> self(static_cast<IMclThreadHandler*>(this));
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    try {
      if (GetThreadPool()->AddJob(self)) return true;
    } catch (const std::exception&) {
      // no pool (shut down): refused
    }
  }
  ThreadLogMessage(2, "Failed pooled thread method", ClassName());
  return false;
}

// ---- THL7Executer ----

THL7Executer::THL7Executer(int32_t Token, THL7MessageType MessageClass)
    : TJobBase(Token, WM_HL7_EXECUTED), messageClass_(MessageClass) {}

Ref<IPropertyBag> THL7Executer::GetPropertyBag() {
  if (!propertyBag_) propertyBag_ = MakeRef<TPropertyBag>();
  return propertyBag_;
}

void THL7Executer::Exchange() {
  Ref<IHL7Connect> connection = GetConnectionManager()->GetConnection("DEFAULT");
  std::string reply;
  if (adminRequest_)
    connection->AdminQuery(request_, "", messageClass_, reply);
  else
    connection->SendHL7(request_, messageClass_, reply);
  response_ = reply;
}

bool THL7Executer::Execute() {
  Ref<IInterface> self(static_cast<IHL7Executer*>(this));
  success_ = false;
  StartClock();
  Prepare();
  Exchange();
  ProcessReply();
  success_ = true;
  StopClock();
  return success_;
}

void THL7Executer::RunInThread(TMclThread* thread) {
  RunPooled(thread, [this] {
    if (Terminating()) return;
    Prepare();
    if (Terminating()) return;
    Exchange();
    if (Terminating()) return;
    ProcessReply();
    success_ = true;
    StopClock();
  });
}

void THL7Executer::Queue() {
  if (QueueOnPool()) return;
  success_ = false;
  if (auto done = GetOnComplete()) done(this);
}

// ---- THL7Producer ----

THL7Producer::THL7Producer(int32_t Token, THL7MessageType MessageClass) : THL7Executer(Token, MessageClass) {}

void THL7Producer::Prepare() {
  BuildMessage();
  if (!GetAdminRequest()) SetRequest(combo_.GetMessageText());
}

void THL7Producer::CheckReply() {
  THL7MsgTranslator& t = GetHL7Decoder();
  const bool was = t.GetIndividualMessages();
  t.SetIndividualMessages(true);
  try {
    for (int32_t m = 0, messages = t.GetMessageCount(); m < messages; ++m) {
      t.SetMessageIndex(m);
      for (int32_t j = 0, n = t.GetSegmentCount(); j < n; ++j) {
        const std::string name = t.GetSegmentName(j);
        if (SameText(name, "ERR")) combo_.RaiseErr(t.GetSegment(j));
        if (!SameText(name, "MSA")) continue;
        Ref<IMSA> msa = As<IMSA>(t.GetSegment(j));
        if (msa->GetAcknowledgment_Code() == "AA") continue;
        if (j + 1 < n && SameText(t.GetSegmentName(j + 1), "ERR")) combo_.RaiseErr(t.GetSegment(j + 1));
        ExceptionFactory().RaiseError<EHL7FailedMethod>(this, msa->GetError_Condition()->GetText());
      }
    }
  } catch (...) {
    t.SetIndividualMessages(was);
    throw;
  }
  t.SetIndividualMessages(was);
}

// ---- TJobExecuter ----

void TJobExecuter::RunInThread(TMclThread* thread) {
  RunPooled(thread, [this, thread] {
    success_ = DoJob(thread);
    StopClock();
  });
}

void TJobExecuter::Queue() { QueueOnPool(); }

bool THL7TableGetter::DoJob(TMclThread*) {
  // Quiet: no wait cursor; the tables keep what they fetched.
  GetHL7LookupTables()->GetTable(std::to_string(tableNumber_), true);
  return true;
}

}  // namespace qv
