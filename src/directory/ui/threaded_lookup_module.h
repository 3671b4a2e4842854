// The look-up service the editing model's controls and finders use: each
// request runs as a job of the HL7 job runner, and its completion reaches the
// requester on the GUI thread through ISigClient, after which the requester
// takes its reply. A requester is told apart by a number given to it on its
// first request and never given again in this process, so a late reply can
// never reach a later object that happens to sit at the same address.
//
//   GetThreadedLookupModule()->RunJob(this, MakeRef<TProduceProviderLookup>(id, 0, mtSTF));
//   // ... SignalFired(key, server): GetThreadedLookupModule()->TakeResponse(this, reply);
#pragma once

#include <QPointer>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editing/ui/threaded_lookup.h"
#include "messaging/hl7_executer.h"
#include "messaging/ui/hl7_in_thread.h"

namespace qv {

class TdmThreadedLookup : public TebInterfacedObject, public IThreadedLookup {
 public:
  TdmThreadedLookup();
  ~TdmThreadedLookup() override;

  // The text goes to "DEFAULT" under mtSTF when the flag is set, else as a
  // plain query (daDOZ_A).
  void SendQuery(ISigClient* caller, const std::string& query, bool flag) override;
  bool TakeResponse(ISigClient* caller, std::string& reply) override;
  void FetchTable(ISigClient* caller, int table) override;
  // Unsubscribes the caller and drops any reply stored for it.
  void Withdraw(ISigClient* caller) override;
  void Cancel(ISigClient* caller) { Withdraw(caller); }
  // A prepared request job; its reply is stored and the caller signalled.
  void RunJob(ISigClient* caller, const Ref<IHL7Executer>& job);
  // A general job; the caller is signalled when it is done.
  void RunJob(ISigClient* caller, const Ref<IJobExecuter>& job);

  // The runner, made on first use on the thread that asks (the GUI thread)
  // and owned by the application, which ends it before Qt goes.
  THL7InThread& HL7InThread();
  // The number of replies waiting to be taken.
  size_t StoredReplies() const { return replies_.size(); }

 private:
  int32_t Subscribe(ISigClient* caller);
  void HL7InThreadReceiveServerResponse(bool Success, int32_t Token, const std::string& HL7Response);
  void JobDone(int32_t Token);
  void SignalToken(int32_t Token);

  QPointer<THL7InThread> hl7InThread_;
  // Requester to its number, while it is subscribed.
  std::map<ISigClient*, int32_t> tokens_;
  // Replies in arrival order, each under its requester's number.
  std::vector<std::pair<int32_t, std::string>> replies_;
};

// The process-wide module; the same object GetThreadedLookup answers once
// this library is loaded.
Ref<TdmThreadedLookup> GetThreadedLookupModule();

}  // namespace qv
