// A model that runs requests on a worker thread of its own: a caller takes
// a request (NewRequest), fills its parameters and data, and posts it (Post)
// or waits for it (Call). The worker takes requests in order and processes
// each (OnProcess, else the built-in processing); results of posted requests
// are collected in Results for the thread that drains them.
//
//   Ref<IActiveModel> model = MakeRef<TebActiveModel>();
//   Ref<IModelRequest> r = model->NewRequest();
//   r->GetParams().Add("Index", NewOCLInteger(5));
//   Ref<IModelResult> result = model->Call(r);     // "Result" = 105
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "archetype/gello_link.h"
#include "forms/archetype_data_model.h"
#include "util/sync_objects.h"
#include "util/thread_safe_container.h"

namespace qv {

// One named value; the forms it does not hold raise "Unsupported Type".
class TebModelParam : public TObject {
 public:
  virtual int64_t AsInteger();
  virtual Ref<IOCLAny> AsOCL();
  virtual double AsFloat();
  virtual std::string AsString();
  virtual int32_t Kind() = 0;
};

class TebOCLParam : public TebModelParam {
 public:
  explicit TebOCLParam(Ref<IOCLAny> Value) : value_(std::move(Value)) {}
  int64_t AsInteger() override;
  Ref<IOCLAny> AsOCL() override { return value_; }
  double AsFloat() override;
  std::string AsString() override { return value_ ? value_->AsString() : std::string(); }
  int32_t Kind() override { return 3; }

 private:
  Ref<IOCLAny> value_;
};

// Named parameters in order; names compare without regard to case.
class TebModelParams : public TObject {
 public:
  void Add(const std::string& Name, const Ref<IOCLAny>& Value);
  // Null when there is none of that name.
  TebModelParam* Find(const std::string& Name);
  void Clear() { items_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

 private:
  std::vector<std::pair<std::string, std::unique_ptr<TebModelParam>>> items_;
};

class IModelResult : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{69E12EBC-1D5F-43C3-AEFC-A9D30C4D0723}"};
  virtual std::string GetError() = 0;
  // True when there is an error, and then it is raised again.
  virtual bool RaiseIfError() = 0;
  virtual std::vector<Ref<IOutGoingUpdate>>& GetUpdates() = 0;
  virtual TebModelParams& GetParams() = 0;
  virtual std::string GetText() = 0;
  virtual std::vector<std::string>& GetLines() = 0;
  virtual bool HasError() = 0;
  virtual void SetError(const std::string& Text) = 0;
  virtual void SetText(const std::string& Text) = 0;
};

class TebModelResult : public TebInterfacedObject, public IModelResult {
 public:
  std::string GetError() override { return error_; }
  bool RaiseIfError() override;
  std::vector<Ref<IOutGoingUpdate>>& GetUpdates() override { return updates_; }
  TebModelParams& GetParams() override { return params_; }
  std::string GetText() override { return text_; }
  std::vector<std::string>& GetLines() override { return lines_; }
  bool HasError() override { return !error_.empty(); }
  // The exception factory's text form of an exception.
  void SetError(const std::string& Text) override { error_ = Text; }
  void SetText(const std::string& Text) override { text_ = Text; }

 private:
  std::vector<Ref<IOutGoingUpdate>> updates_;
  std::string error_;
  TebModelParams params_;
  std::string text_;
  std::vector<std::string> lines_;
};

// Filled by the worker, drained by another thread; every operation locks.
class IModelResultList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{206E970A-6E8C-414B-86FA-7E68D0302B01}"};
  virtual Ref<IModelResult> Get(int32_t Index) = 0;
  virtual int32_t Add(const Ref<IModelResult>& Result) = 0;
  virtual int32_t Count() = 0;
  virtual void Delete(int32_t Index) = 0;
};

class TebModelResultList : public TebInterfacedObject, public IModelResultList {
 public:
  Ref<IModelResult> Get(int32_t Index) override;
  int32_t Add(const Ref<IModelResult>& Result) override;
  int32_t Count() override;
  void Delete(int32_t Index) override;

 private:
  std::mutex lock_;
  std::vector<Ref<IModelResult>> items_;
};

class IModelRequest;

class IActiveModel_Int : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A5750130-F844-4AF5-85EE-5ADC668B31BE}"};
  virtual void ProcessData(const Ref<IModelRequest>& Request) = 0;
};

class IModelRequestRun : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A3A78870-EC33-4255-AC3E-40D4BCB0FC35}"};
  virtual Ref<IModelResult> GetResult() = 0;
  // "No model to run against" without a model; else its ProcessData.
  virtual void Run() = 0;
  virtual void SetResult(const Ref<IModelResult>& Result) = 0;
};

class IModelRequest : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5DC1EC23-E2C5-4994-9DA2-A1A510E07DC7}"};
  virtual void Reset() = 0;
  virtual Ref<IInterface> GetData() = 0;
  virtual std::string GetID() = 0;
  virtual std::string GetText1() = 0;
  virtual Ref<IActiveModel_Int> GetModel() = 0;
  virtual TebModelParams& GetParams() = 0;
  virtual bool GetWaited() = 0;
  virtual std::string GetText2() = 0;
  virtual void Signal() = 0;
  virtual Ref<IModelRequestRun> GetRun() = 0;
  virtual void SetData(const Ref<IInterface>& Data) = 0;
  virtual void SetText1(const std::string& Text) = 0;
  virtual void SetModel(const Ref<IActiveModel_Int>& Model) = 0;
  virtual void SetWaited(bool Waited) = 0;
  virtual void SetText2(const std::string& Text) = 0;
  virtual bool WaitFor(uint32_t Milliseconds) = 0;
};

class TebModelRequestData : public TebInterfacedObject, public IModelRequestRun, public IModelRequest {
 public:
  TebModelRequestData();
  ~TebModelRequestData() override;

  Ref<IModelResult> GetResult() override;
  void Run() override;
  void SetResult(const Ref<IModelResult>& Result) override;

  // Text2 keeps its value.
  void Reset() override;
  Ref<IInterface> GetData() override;
  std::string GetID() override;
  std::string GetText1() override;
  Ref<IActiveModel_Int> GetModel() override;
  TebModelParams& GetParams() override { return params_; }
  bool GetWaited() override { return waited_; }
  std::string GetText2() override;
  void Signal() override { done_.SetEvent(); }
  Ref<IModelRequestRun> GetRun() override { return Ref<IModelRequestRun>(this); }
  void SetData(const Ref<IInterface>& Data) override;
  void SetText1(const std::string& Text) override;
  void SetModel(const Ref<IActiveModel_Int>& Model) override;
  void SetWaited(bool Waited) override { waited_ = Waited; }
  void SetText2(const std::string& Text) override;
  bool WaitFor(uint32_t Milliseconds) override;

 private:
  // The request is filled on one thread and run on another.
  std::mutex lock_;
  Ref<IInterface> data_;
  std::string id_;
  // Weak: a queued request must not keep its model, which holds the queue,
  // alive.
  WeakRef<IActiveModel_Int> model_;
  TMclEvent done_{false, false};
  std::string text1_;
  Ref<IModelResult> result_;
  TebModelParams params_;
  std::atomic<bool> waited_{false};
  std::string text2_;
};

class IActiveModel : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{FB672A56-1731-43C7-8D7D-384D119D59C3}"};
  using TProcessedEvent = std::function<void(IActiveModel& Sender)>;
  using TProcessEvent = std::function<void(IActiveModel& Sender, const Ref<IModelRequest>& Request)>;
  virtual std::string GetName() = 0;
  // Raises EHL7FailedMethod "Active Model Method call failed" when the
  // worker is not running.
  virtual void Post(const Ref<IModelRequest>& Request) = 0;
  virtual Ref<IModelResult> Call(const Ref<IModelRequest>& Request) = 0;
  virtual TProcessedEvent GetOnProcessed() = 0;
  virtual TProcessEvent GetOnProcess() = 0;
  virtual Ref<IModelResultList> GetResults() = 0;
  virtual Ref<IModelRequest> NewRequest() = 0;
  // Set before the first request: the worker reads them unlocked.
  virtual void SetOnProcessed(TProcessedEvent Event) = 0;
  virtual void SetOnProcess(TProcessEvent Event) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

class TebActiveModelThread;

class TebActiveModel : public TebInterfacedObject, public IActiveModel_Int, public IActiveModel {
 public:
  // The worker starts here.
  TebActiveModel();
  ~TebActiveModel() override;

  void ProcessData(const Ref<IModelRequest>& Request) override;

  std::string GetName() override { return name_; }
  void Post(const Ref<IModelRequest>& Request) override;
  Ref<IModelResult> Call(const Ref<IModelRequest>& Request) override;
  TProcessedEvent GetOnProcessed() override { return onProcessed_; }
  TProcessEvent GetOnProcess() override { return onProcess_; }
  Ref<IModelResultList> GetResults() override { return results_; }
  Ref<IModelRequest> NewRequest() override;
  void SetOnProcessed(TProcessedEvent Event) override { onProcessed_ = std::move(Event); }
  void SetOnProcess(TProcessEvent Event) override { onProcess_ = std::move(Event); }
  void Start() override;
  void Stop() override;

  // How long Call waits: one hour.
  uint32_t CallTimeout = 3600000;
  static constexpr size_t kPoolLimit = 20;
  size_t PoolCount();

 protected:
  virtual void Processed();
  virtual void Process(const Ref<IModelRequest>& Request);

 private:
  [[noreturn]] void RaiseFailed();
  // Back to the pool, when it has room.
  void ReturnToPool(const Ref<IModelRequest>& Request);

  std::string name_;
  Ref<IInterfacedQueue> queue_;
  TMclCriticalSection lock_;
  std::unique_ptr<TebActiveModelThread> thread_;
  TMclEvent stopEvent_;
  std::vector<Ref<IModelRequest>> pool_;
  TProcessedEvent onProcessed_;
  TProcessEvent onProcess_;
  Ref<IModelResultList> results_;
};

}  // namespace qv
