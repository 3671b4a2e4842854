// The runner of the user interface's background requests: it starts jobs
// on the thread pool, keeps each alive until its completion notice has been
// handled, and turns the notices (7069 for requests, 7071 for general jobs)
// into events on the thread that made it (the GUI thread), in the order the
// jobs finished. Every operation is for that thread only.
//
//   THL7InThread runner;
//   runner.SetOnReceiveServerResponse([](THL7InThread*, bool ok, int32_t token, const std::string& reply) {...});
//   runner.AddExecuter(4, MakeRef<TProducePatientLookup>(0, daDOZ_A));
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "hl7/interface_map.h"
#include "hl7/ui/eb_handle_component.h"
#include "messaging/hl7_executer.h"
#include "util/sync_objects.h"

namespace qv {

class THL7InThread : public TebHandleComponent {
 public:
  using THL7ResponseEvent =
      std::function<void(THL7InThread* Sender, bool Success, int32_t Token, const std::string& HL7Response)>;
  using THL7ExecutionObjectEvent =
      std::function<void(THL7InThread* Sender, int32_t Token, const Ref<IHL7Producer>& AProducer)>;
  using TJobObjectEvent = std::function<void(THL7InThread* Sender, int32_t Token, const Ref<IJobExecuter>& AJob)>;

  explicit THL7InThread(QObject* Owner = nullptr);
  // Waits up to 3000 ms for AllDone, then lets the remaining jobs go; their
  // notices find the window closed.
  ~THL7InThread() override;

  // A TStaticExecuter of the text, started as AddExecuter does.
  void AddRequest(int32_t Token, const std::string& Request, THL7MessageType MessageClass);
  // The job's token becomes its number here; Token comes back with its
  // events.
  void AddExecuter(int32_t Token, const Ref<IHL7Executer>& Job);
  void AddJob(int32_t Token, const Ref<IJobExecuter>& Job);
  // The running jobs are let go: their exchanges are cut (the connection
  // manager closes its connections) and their notices fire no events.
  void CancelAll();
  bool IsBusy() const { return runningCount_ > 0; }
  int32_t GetRunningCount() const { return runningCount_; }
  // The ErrorText of the last job that failed.
  const std::string& GetLastError() const { return lastError_; }
  // Set while no job is outstanding.
  TMclEvent& GetAllDone() { return allDone_; }
  int32_t JobCount() const { return jobMap_.Count(); }

  void SetOnReceiveServerResponse(THL7ResponseEvent Handler) { onReceiveServerResponse_ = std::move(Handler); }
  void SetOnExecutionObjectback(THL7ExecutionObjectEvent Handler) { onExecutionObjectback_ = std::move(Handler); }
  void SetOnJobDone(TJobObjectEvent Handler) { onJobDone_ = std::move(Handler); }

  void WndProc(TMessage& Message) override;

 protected:
  virtual void DoReceiveServerResponse(bool Success, int32_t Token, const std::string& Response);
  virtual void DoExecutionObjectback(int32_t Token, const Ref<IHL7Producer>& Producer);
  virtual void DoJobDone(int32_t Token, const Ref<IJobExecuter>& Job);

 private:
  class TRunnerWindow;
  int32_t Start(int32_t Token, const Ref<IInterface>& Job);
  void Completed(uint32_t Msg, int32_t Number);

  std::shared_ptr<TRunnerWindow> window_;
  TInterfaceMap jobMap_;
  std::string lastError_;
  TMclEvent allDone_{true, true};
  int32_t runningCount_ = 0;
  // Job number to the caller's token.
  std::map<int32_t, int32_t> tokenList_;
  // Jobs let go by CancelAll whose notices are still to come.
  std::set<int32_t> cancelled_;
  int32_t nextNumber_ = 0;
  THL7ResponseEvent onReceiveServerResponse_;
  THL7ExecutionObjectEvent onExecutionObjectback_;
  TJobObjectEvent onJobDone_;
};

}  // namespace qv
