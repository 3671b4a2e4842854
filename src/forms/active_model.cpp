/*
 * Runs model requests one after another on a worker thread fed by a queue. Post and Call append a
 * request; the worker pops it and calls its Run, which leads back to ProcessData on the model the
 * request is bound to, and from there to Process. The waited flag decides the ending: a waited
 * request is signalled and its caller fetches the result and recycles the request, while the
 * worker itself collects the result of any other and recycles it. The model's lock guards the pool
 * and the thread pointer; a request and the result list have locks of their own.
 */
#include "forms/active_model.h"
#include "forms/forms_log.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "framework/eb_thread.h"
#include "framework/framework.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

namespace {

constexpr const char* kCallFailed = "Active Model Method call failed";

void ActiveLog(std::string_view caption, std::string_view text) { FormsLog(caption, text); }
void ActiveLogException(const std::exception& e) { FormsLogException(e); }

}  // namespace

// --- parameters

int64_t TebModelParam::AsInteger() { throw std::runtime_error("Unsupported Type"); }
Ref<IOCLAny> TebModelParam::AsOCL() { throw std::runtime_error("Unsupported Type"); }
double TebModelParam::AsFloat() { throw std::runtime_error("Unsupported Type"); }
std::string TebModelParam::AsString() { throw std::runtime_error("Unsupported Type"); }

// A null value, or one without an integer view, ends in the base's exception and not in 0.
int64_t TebOCLParam::AsInteger() {
  IOCLInteger* i = value_ ? value_->AsIntegerValue() : nullptr;
  if (!i) return TebModelParam::AsInteger();
  return i->GetInt64Value();
}

double TebOCLParam::AsFloat() {
  IOCLReal* r = value_ ? value_->AsRealValue() : nullptr;
  if (!r) return TebModelParam::AsFloat();
  return r->GetValue();
}

void TebModelParams::Add(const std::string& Name, const Ref<IOCLAny>& Value) {
  items_.emplace_back(Name, std::make_unique<TebOCLParam>(Value));
}

// The first match wins, so a later parameter of the same name stays hidden. The pointer belongs to
// the list and is dead after Clear.
TebModelParam* TebModelParams::Find(const std::string& Name) {
  for (auto& [name, param] : items_)
    if (SameText(name, Name)) return param.get();
  return nullptr;
}

// --- results

bool TebModelResult::RaiseIfError() {
  // False is the one value that comes back; with an error the call is left by the exception
  // rebuilt from the text.
  if (!HasError()) return false;
  ExceptionFactory().RaiseSerialized(error_);
}

Ref<IModelResult> TebModelResultList::Get(int32_t Index) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Index < 0 || Index >= static_cast<int32_t>(items_.size()))
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return items_[static_cast<size_t>(Index)];
}

// The index returned holds until another thread deletes an item before it.
int32_t TebModelResultList::Add(const Ref<IModelResult>& Result) {
  std::lock_guard<std::mutex> hold(lock_);
  items_.push_back(Result);
  return static_cast<int32_t>(items_.size()) - 1;
}

int32_t TebModelResultList::Count() {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int32_t>(items_.size());
}

void TebModelResultList::Delete(int32_t Index) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Index < 0 || Index >= static_cast<int32_t>(items_.size()))
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  items_.erase(items_.begin() + Index);
}

// --- requests

namespace {

// A GUID without blanks, braces or brackets.
std::string NewRequestID() {
  std::string id;
  for (char c : NewGuidText())
    if (c != ' ' && c != '{' && c != '}' && c != '[' && c != ']') id += c;
  return id;
}

}  // namespace

TebModelRequestData::TebModelRequestData() : id_(NewRequestID()), result_(MakeRef<TebModelResult>()) {}

TebModelRequestData::~TebModelRequestData() = default;

Ref<IModelResult> TebModelRequestData::GetResult() {
  std::lock_guard<std::mutex> hold(lock_);
  return result_;
}

void TebModelRequestData::SetResult(const Ref<IModelResult>& Result) {
  std::lock_guard<std::mutex> hold(lock_);
  result_ = Result;
}

void TebModelRequestData::Run() {
  // The weak reference becomes a strong one here, so the model lives at least until ProcessData
  // returns.
  Ref<IActiveModel_Int> model = GetModel();
  Assert(model != nullptr, "No model to run against");
  model->ProcessData(Ref<IModelRequest>(this));
}

void TebModelRequestData::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  text1_.clear();
  params_.Clear();
  waited_ = false;
  id_ = NewRequestID();
  // A signal left from the last use would end the next wait at once.
  done_.ResetEvent();
  // A new object and not a cleared one: the caller of Call, or the results list, still holds the
  // old result.
  result_ = MakeRef<TebModelResult>();
  data_ = nullptr;
}

Ref<IInterface> TebModelRequestData::GetData() {
  std::lock_guard<std::mutex> hold(lock_);
  return data_;
}

std::string TebModelRequestData::GetID() {
  std::lock_guard<std::mutex> hold(lock_);
  return id_;
}

std::string TebModelRequestData::GetText1() {
  std::lock_guard<std::mutex> hold(lock_);
  return text1_;
}

std::string TebModelRequestData::GetText2() {
  std::lock_guard<std::mutex> hold(lock_);
  return text2_;
}

Ref<IActiveModel_Int> TebModelRequestData::GetModel() {
  std::lock_guard<std::mutex> hold(lock_);
  return model_.Lock();
}

void TebModelRequestData::SetData(const Ref<IInterface>& Data) {
  std::lock_guard<std::mutex> hold(lock_);
  data_ = Data;
}

void TebModelRequestData::SetText1(const std::string& Text) {
  std::lock_guard<std::mutex> hold(lock_);
  text1_ = Text;
}

void TebModelRequestData::SetText2(const std::string& Text) {
  std::lock_guard<std::mutex> hold(lock_);
  text2_ = Text;
}

void TebModelRequestData::SetModel(const Ref<IActiveModel_Int>& Model) {
  std::lock_guard<std::mutex> hold(lock_);
  model_ = WeakRef<IActiveModel_Int>(Model);
}

// A timeout and a failed wait both answer false.
bool TebModelRequestData::WaitFor(uint32_t Milliseconds) { return done_.WaitFor(Milliseconds) == WAIT_OBJECT_0; }

// --- the worker

class TebActiveModelThread : public TebThread {
 public:
  TebActiveModelThread(Ref<IInterfacedQueue> Queue, const std::string& StopName)
      : queue_(std::move(Queue)), stopEvent_(TMclEvent::CreateOpen(StopName)) {}

 protected:
  void DoTask() override {
    SetTaskName("Active Model");
    ActiveLog("Thread Starting", "");
    Ref<IInterface> item;
    // The wait has no time limit, so the stop event is what ends an idle worker.
    while (queue_->PopIntf(item, INFINITE, stopEvent_.get())) {
      try {
        Ref<IModelRequest> request = As<IModelRequest>(item);
        ActiveLog("About to process data", request->GetID());
        request->GetRun()->Run();
      } catch (const std::exception& e) {
        // Errors of the processing itself are already in the result. What arrives here was thrown
        // outside it, such as "No model to run against" for a request whose model is gone; the
        // loop goes on with the next item.
        ActiveLogException(e);
        try {
          GetFramework()->GetStatusManager()->SetText("Error in Active Model: " + ExceptionClassName(e) + ":" +
                                                      e.what());
        } catch (...) {
        }
      }
      // Let go before the next wait, or an idle worker would keep the last request alive.
      item = nullptr;
    }
    ActiveLog("Thread Ending", "");
  }

 private:
  Ref<IInterfacedQueue> queue_;
  std::unique_ptr<TMclEvent> stopEvent_;
};

// --- the model

TebActiveModel::TebActiveModel()
    : name_(NewGuidText()),
      queue_(CreateStructureFactory()->NewInterfaceQueue()),
      stopEvent_(false, false, name_),
      results_(MakeRef<TebModelResultList>()) {
  // The worker opens the stop event by name, so the event must exist before this call.
  Start();
}

TebActiveModel::~TebActiveModel() {
  // The worker has to be gone before the members it uses are destroyed.
  Stop();
  // Requests left in the queue are abandoned.
  queue_->Clear();
}

void TebActiveModel::RaiseFailed() { ExceptionFactory().RaiseError<EHL7FailedMethod>(this, kCallFailed); }

Ref<IModelRequest> TebActiveModel::NewRequest() {
  Ref<IModelRequest> request;
  {
    std::lock_guard<std::recursive_mutex> hold(lock_.Native());
    if (!pool_.empty()) {
      request = pool_.back();
      pool_.pop_back();
    }
  }
  if (!request) request = MakeRef<TebModelRequestData>();
  request->SetModel(Ref<IActiveModel_Int>(this));
  return request;
}

size_t TebActiveModel::PoolCount() {
  std::lock_guard<std::recursive_mutex> hold(lock_.Native());
  return pool_.size();
}

void TebActiveModel::ReturnToPool(const Ref<IModelRequest>& Request) {
  std::lock_guard<std::recursive_mutex> hold(lock_.Native());
  if (pool_.size() >= kPoolLimit) return;
  // A pooled request is bound to no model; NewRequest binds it again.
  Request->SetModel(nullptr);
  pool_.push_back(Request);
}

void TebActiveModel::Post(const Ref<IModelRequest>& Request) {
  Assert(Request != nullptr);
  Request->SetModel(Ref<IActiveModel_Int>(this));
  bool queued = false;
  {
    // The lock keeps Stop from taking the thread away between the test and the append.
    std::lock_guard<std::recursive_mutex> hold(lock_.Native());
    queued = thread_ && queue_->AppendIntf(Request);
  }
  if (!queued) RaiseFailed();
}

Ref<IModelResult> TebActiveModel::Call(const Ref<IModelRequest>& Request) {
  Assert(Request != nullptr);
  // Set before the append, since the worker may finish the request at once and goes by this flag
  // to decide who recycles it.
  Request->SetWaited(true);
  Request->SetModel(Ref<IActiveModel_Int>(this));
  bool queued = false;
  {
    std::lock_guard<std::recursive_mutex> hold(lock_.Native());
    queued = thread_ && queue_->AppendIntf(Request);
  }
  if (!queued) RaiseFailed();
  if (!Request->WaitFor(CallTimeout)) {
    // The worker may still hold the request: it is neither reset nor
    // pooled, and the caller learns that the call did not complete.
    auto failed = MakeRef<TebModelResult>();
    // Raised and caught on the spot to get the same text form that a failure in the worker would
    // have.
    try {
      RaiseFailed();
    } catch (const std::exception& e) {
      failed->SetError(ExceptionFactory().ExceptionToText(&e));
    }
    return failed;
  }
  // Fetched before Reset, which puts an empty result in its place.
  Ref<IModelResult> result = Request->GetRun()->GetResult();
  Request->Reset();
  ReturnToPool(Request);
  return result;
}

void TebActiveModel::Start() {
  std::lock_guard<std::recursive_mutex> hold(lock_.Native());
  if (thread_) return;
  thread_ = std::make_unique<TebActiveModelThread>(queue_, name_);
  thread_->Start();
}

void TebActiveModel::Stop() {
  // Gives the queue up to 20 times 20 ms, 400 ms in all, to run dry.
  for (int i = 0; i < 20 && !queue_->IsEmpty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The thread is waited for outside the lock: a request it finishes takes
  // the lock to return to the pool.
  std::unique_ptr<TebActiveModelThread> thread;
  {
    std::lock_guard<std::recursive_mutex> hold(lock_.Native());
    // With the pointer moved out, Post and Call fail from here on.
    thread = std::move(thread_);
  }
  if (!thread) return;
  stopEvent_.SetEvent();
  thread->WaitFor();
  // Cleared so that a worker started later does not stop at once.
  stopEvent_.ResetEvent();
}

void TebActiveModel::ProcessData(const Ref<IModelRequest>& Request) {
  ActiveLog("TebActiveModel.ProcessData", "enter");
  Ref<IModelResult> result = Request->GetRun()->GetResult();
  try {
    Process(Request);
  } catch (const std::exception& e) {
    result->SetError(ExceptionFactory().ExceptionToText(&e));
  }
  if (Request->GetWaited()) {
    // The waiting caller may reset and pool the request right after this, so it is not touched
    // again here.
    Request->Signal();
  } else {
    // Nobody waits for it: the result, an error too, is collected.
    results_->Add(result);
    Request->Reset();
    ReturnToPool(Request);
  }
  ActiveLog("TebActiveModel.ProcessData", "exit");
}

void TebActiveModel::Processed() {
  if (onProcessed_) onProcessed_(*this);
}

// A handler replaces the built-in processing, which answers an "Index" of 7 with a "Result" of
// 107. An exception from either skips Processed.
void TebActiveModel::Process(const Ref<IModelRequest>& Request) {
  if (onProcess_) {
    onProcess_(*this, Request);
  } else {
    ActiveLog("Processing", Request->GetID());
    if (TebModelParam* index = Request->GetParams().Find("Index")) {
      const int64_t n = index->AsInteger();
      ActiveLog("Param", std::to_string(n));
      Request->GetRun()->GetResult()->GetParams().Add("Result", NewOCLInteger(n + 100));
    }
  }
  Processed();
}

}  // namespace qv
