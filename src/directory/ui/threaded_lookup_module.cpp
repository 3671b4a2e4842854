/*
 * Passes requests to one job runner and brings the answers back to whoever asked. Subscribe gives
 * a requester its number, the runner carries that number with the job, and the runner's events
 * return it so that SignalToken can find the requester again. Replies wait in replies_ until
 * TakeResponse fetches them, and Withdraw cuts the link, after which a late answer finds no
 * receiver.
 */
#include "directory/ui/threaded_lookup_module.h"

#include <QCoreApplication>
#include <atomic>

#include "framework/thread_report.h"

namespace qv {

namespace {

// Never reused within the process.
int32_t NewToken() {
  static std::atomic<int32_t> next{0};
  return ++next;
}

}  // namespace

TdmThreadedLookup::TdmThreadedLookup() = default;

TdmThreadedLookup::~TdmThreadedLookup() {
  // The runner's events point back here.
  if (hl7InThread_) {
    hl7InThread_->SetOnReceiveServerResponse(nullptr);
    hl7InThread_->SetOnJobDone(nullptr);
    // A runner with a parent belongs to the application; only one without a parent is deleted
    // here. If the application has already deleted it, the QPointer is null and this block is
    // skipped.
    if (!hl7InThread_->parent()) delete hl7InThread_.data();
  }
}

THL7InThread& TdmThreadedLookup::HL7InThread() {
  if (!hl7InThread_) {
    hl7InThread_ = new THL7InThread(QCoreApplication::instance());
    hl7InThread_->SetOnReceiveServerResponse(
        [this](THL7InThread*, bool Success, int32_t Token, const std::string& HL7Response) {
          HL7InThreadReceiveServerResponse(Success, Token, HL7Response);
        });
    hl7InThread_->SetOnJobDone([this](THL7InThread*, int32_t Token, const Ref<IJobExecuter>&) { JobDone(Token); });
  }
  return *hl7InThread_;
}

int32_t TdmThreadedLookup::Subscribe(ISigClient* caller) {
  auto it = tokens_.find(caller);
  // A subscribed requester keeps its number over all its requests, so its replies queue under one
  // number until it withdraws.
  if (it != tokens_.end()) return it->second;
  const int32_t token = NewToken();
  tokens_.emplace(caller, token);
  return token;
}

void TdmThreadedLookup::SendQuery(ISigClient* caller, const std::string& query, bool flag) {
  if (!caller) return;
  HL7InThread().AddRequest(Subscribe(caller), query, flag ? mtSTF : daDOZ_A);
}

void TdmThreadedLookup::FetchTable(ISigClient* caller, int table) {
  if (!caller) return;
  const int32_t token = Subscribe(caller);
  HL7InThread().AddJob(token, MakeRef<THL7TableGetter>(token, table));
}

void TdmThreadedLookup::RunJob(ISigClient* caller, const Ref<IHL7Executer>& job) {
  if (!caller || !job) return;
  HL7InThread().AddExecuter(Subscribe(caller), job);
}

void TdmThreadedLookup::RunJob(ISigClient* caller, const Ref<IJobExecuter>& job) {
  if (!caller || !job) return;
  HL7InThread().AddJob(Subscribe(caller), job);
}

bool TdmThreadedLookup::TakeResponse(ISigClient* caller, std::string& reply) {
  reply.clear();
  auto it = tokens_.find(caller);
  if (it == tokens_.end()) return false;
  // The oldest reply goes first and one is taken per call: with two waiting, the second needs a
  // second call.
  for (auto r = replies_.begin(); r != replies_.end(); ++r) {
    if (r->first != it->second) continue;
    reply = std::move(r->second);
    replies_.erase(r);
    return true;
  }
  return false;
}

void TdmThreadedLookup::Withdraw(ISigClient* caller) {
  auto it = tokens_.find(caller);
  if (it == tokens_.end()) return;
  const int32_t token = it->second;
  tokens_.erase(it);
  std::erase_if(replies_, [token](const auto& r) { return r.first == token; });
}

void TdmThreadedLookup::HL7InThreadReceiveServerResponse(bool Success, int32_t Token, const std::string& HL7Response) {
  // A failed job is dropped: nobody is told.
  if (!Success) return;
  ThreadLogMessage(3, "HL7InThreadReceiveServerResponse", "Success: True");
  ThreadLogMessage(3, "HL7Response", HL7Response);
  // Nobody waits for it any more (the requester withdrew): kept nowhere.
  bool waiting = false;
  for (const auto& [caller, token] : tokens_) waiting = waiting || token == Token;
  if (!waiting) return;
  // Stored before the signal, so that the receiver can call TakeResponse from within SignalFired.
  replies_.emplace_back(Token, HL7Response);
  SignalToken(Token);
}

void TdmThreadedLookup::JobDone(int32_t Token) { SignalToken(Token); }

void TdmThreadedLookup::SignalToken(int32_t Token) {
  // The receiver is looked up completely before it is called, because its handler may withdraw or
  // subscribe and so change tokens_.
  ISigClient* receiver = nullptr;
  for (const auto& [caller, token] : tokens_)
    if (token == Token) receiver = caller;
  if (!receiver) return;
  // Holds the module for the length of the call, even if the handler lets go of the last other
  // reference.
  Ref<IInterface> self(static_cast<IThreadedLookup*>(this));
  try {
    receiver->SignalFired(std::to_string(Token), Ref<ISignalServer>());
  } catch (const std::exception& e) {
    ThreadLogException(e);
  }
}

Ref<TdmThreadedLookup> GetThreadedLookupModule() {
  static Ref<TdmThreadedLookup> module = MakeRef<TdmThreadedLookup>();
  return module;
}

}  // namespace qv
