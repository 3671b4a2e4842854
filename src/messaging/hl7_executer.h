// Background request jobs: one exchange with the server configuration
// "DEFAULT" (a ready request text, or one a producer builds), run on the
// caller's thread (Execute) or on the shared thread pool (Queue). A pooled
// job tells its runner window that it finished by message 7069 (requests)
// or 7071 (general jobs); without a window it calls OnComplete on the GUI
// thread. Failures inside a pooled run never leave the pool thread: the
// job keeps the message as ResultText and the serialised error as
// ErrorText, and reports Success false.
//
//   auto job = MakeRef<TStaticExecuter>(7, requestText, daDOZ_A);
//   job->SetOnComplete([](TObject* sender) { ... });
//   job->Queue();
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/app_identity.h"
#include "framework/mcl_thread.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/property_bag.h"
#include "platform/interfaced.h"

namespace qv {

// The completion notices a runner window receives: the job object as the
// first parameter, its Token as the second.
inline constexpr uint32_t WM_HL7_EXECUTED = 7069;
inline constexpr uint32_t WM_JOB_DONE = 7071;

// Where a job posts its completion: a runner's window. The runner and its
// jobs share it, so a job that ends after its runner finds it closed.
class IJobWindow {
 public:
  virtual ~IJobWindow() = default;
  // False when the window is closed; the notice is then dropped.
  virtual bool Post(uint32_t Msg, uintptr_t WParam, intptr_t LParam) = 0;
};
using TJobWindow = std::shared_ptr<IJobWindow>;

using TJobCompleteEvent = std::function<void(TObject* Sender)>;

class IHL7Executer : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C9806DEA-30F8-47D9-8135-9C8A358036DB}"};
  virtual std::string GetErrorText() = 0;
  virtual std::string GetResponse() = 0;
  virtual bool GetSuccess() = 0;
  virtual bool Execute() = 0;
  virtual bool GetAdminRequest() = 0;
  virtual void SetAdminRequest(bool Value) = 0;
  virtual std::string GetRequest() = 0;
  virtual void SetRequest(const std::string& Value) = 0;
  virtual TJobCompleteEvent GetOnComplete() = 0;
  virtual void SetOnComplete(TJobCompleteEvent Value) = 0;
  virtual TJobWindow GetWindow() = 0;
  virtual void SetWindow(TJobWindow Value) = 0;
  virtual void SetToken(int32_t Value) = 0;
  virtual int32_t GetToken() = 0;
  virtual void Queue() = 0;
  virtual std::string GetTag() = 0;
  virtual Ref<IPropertyBag> GetPropertyBag() = 0;
  virtual void SetTag(const std::string& Value) = 0;
  virtual void SetPropertyBag(const Ref<IPropertyBag>& Value) = 0;
};

class IHL7Producer : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{24AAAF79-0DC7-4816-8A5B-D776D7ABB0F8}"};
  virtual THL7MsgTranslator& GetHL7Decoder() = 0;
  virtual THL7Message& GetHL7Message() = 0;
  virtual std::string GetResponse() = 0;
  virtual std::string GetErrorText() = 0;
  virtual bool GetSuccess() = 0;
  virtual void Queue() = 0;
  virtual bool Execute() = 0;
  virtual std::string GetTag() = 0;
  virtual Ref<IPropertyBag> GetPropertyBag() = 0;
  virtual void SetTag(const std::string& Value) = 0;
  virtual void SetPropertyBag(const Ref<IPropertyBag>& Value) = 0;
};

class IJobExecuter : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{27A233EF-E961-4921-AEA1-F6A98A05F71A}"};
  virtual TJobWindow GetWindow() = 0;
  virtual void SetWindow(TJobWindow Value) = 0;
  virtual int32_t GetToken() = 0;
  virtual void SetToken(int32_t Value) = 0;
  virtual void Queue() = 0;
};

// What both kinds of job share: the texts the thread manager shows, the
// completion callback, the window and token, and the pool's entry.
class TJobBase : public TebInterfacedObject, public IMclThreadHandler {
 public:
  std::string GetDescription() const { return description_.empty() ? DefaultDescription() : description_; }
  void SetDescription(const std::string& Value) { description_ = Value; }
  std::string GetResultText() const { return resultText_.empty() ? DefaultResultText() : resultText_; }
  void SetResultText(const std::string& Value) { resultText_ = Value; }
  TJobCompleteEvent GetOnComplete() { return onComplete_; }
  void SetOnComplete(TJobCompleteEvent Value) { onComplete_ = std::move(Value); }
  TJobWindow GetWindow() { return window_; }
  void SetWindow(TJobWindow Value) { window_ = std::move(Value); }
  bool GetNotify() const { return notify_; }
  void SetNotify(bool Value) { notify_ = Value; }
  int32_t GetToken() { return token_; }
  void SetToken(int32_t Value) { token_ = Value; }
  bool GetSuccess() { return success_; }
  std::string GetErrorText() { return errorText_; }
  int32_t GetElapsedMs() const { return elapsedMs_; }
  // The pool thread running the job, null otherwise.
  TMclThread* GetThread() const { return thread_; }

  // The pool's entry.
  void Execute(TMclThread* thread) override { RunInThread(thread); }
  std::string GetClassName() const override { return ClassName(); }
  virtual void RunInThread(TMclThread* thread) = 0;

 protected:
  TJobBase(int32_t Token, uint32_t NoticeMessage) : token_(Token), noticeMessage_(NoticeMessage) {}
  virtual std::string DefaultDescription() const { return "Execute HL7 Message"; }
  virtual std::string DefaultResultText() const { return "Task Succeeded"; }
  bool Terminating() const { return thread_ && thread_->Terminated(); }
  // The pooled run around Work: the thread manager's entry, the failure
  // kept as texts, then the notice (unless the thread is terminating).
  void RunPooled(TMclThread* thread, const std::function<void()>& Work);
  // Hands the job to the pool, once more after 20 ms; false (and "Failed
  // pooled thread method" logged at level 2) when refused twice.
  bool QueueOnPool();
  void StartClock() { started_ = std::chrono::steady_clock::now(); }
  void StopClock();

  bool success_ = false;
  std::string errorText_;

 private:
  void Notify();

  std::string description_;
  std::string resultText_;
  TJobCompleteEvent onComplete_;
  TJobWindow window_;
  bool notify_ = true;
  int32_t token_ = 0;
  int32_t elapsedMs_ = 0;
  TMclThread* thread_ = nullptr;
  uint32_t noticeMessage_;
  std::chrono::steady_clock::time_point started_{};
};

// A request to "DEFAULT": Prepare, send (HL7, or an administration query
// when AdminRequest), ProcessReply.
class THL7Executer : public TJobBase, public IHL7Executer {
 public:
  THL7Executer(int32_t Token, THL7MessageType MessageClass);

  std::string GetErrorText() override { return errorText_; }
  std::string GetResponse() override { return response_; }
  bool GetSuccess() override { return success_; }
  // On the caller's thread: no thread manager entry, no notice; an error
  // reaches the caller.
  bool Execute() override;
  bool GetAdminRequest() override { return adminRequest_; }
  void SetAdminRequest(bool Value) override { adminRequest_ = Value; }
  std::string GetRequest() override { return request_; }
  void SetRequest(const std::string& Value) override { request_ = Value; }
  TJobCompleteEvent GetOnComplete() override { return TJobBase::GetOnComplete(); }
  void SetOnComplete(TJobCompleteEvent Value) override { TJobBase::SetOnComplete(std::move(Value)); }
  TJobWindow GetWindow() override { return TJobBase::GetWindow(); }
  void SetWindow(TJobWindow Value) override { TJobBase::SetWindow(std::move(Value)); }
  void SetToken(int32_t Value) override { TJobBase::SetToken(Value); }
  int32_t GetToken() override { return TJobBase::GetToken(); }
  // When the pool refuses twice: Success false and OnComplete called here.
  void Queue() override;
  std::string GetTag() override { return tag_; }
  void SetTag(const std::string& Value) override { tag_ = Value; }
  // Made empty on first request.
  Ref<IPropertyBag> GetPropertyBag() override;
  void SetPropertyBag(const Ref<IPropertyBag>& Value) override { propertyBag_ = Value; }
  THL7MessageType GetMessageClass() const { return messageClass_; }
  void SetResponse(const std::string& Value) { response_ = Value; }

  void RunInThread(TMclThread* thread) override;

 protected:
  virtual void Prepare() {}
  virtual void ProcessReply() {}

 private:
  void Exchange();

  bool adminRequest_ = false;
  std::string tag_;
  Ref<IPropertyBag> propertyBag_;
  std::string response_;
  std::string request_;
  THL7MessageType messageClass_;
};

// A job that builds its request in its own message; Prepare builds it and
// takes its text as the Request (unless AdminRequest).
class THL7Producer : public THL7Executer, public IHL7Producer {
 public:
  THL7Producer(int32_t Token, THL7MessageType MessageClass);

  THL7MsgTranslator& GetHL7Decoder() override { return combo_.GetHL7Decoder(); }
  THL7Message& GetHL7Message() override { return combo_.GetHL7Message(); }
  std::string GetResponse() override { return THL7Executer::GetResponse(); }
  std::string GetErrorText() override { return THL7Executer::GetErrorText(); }
  bool GetSuccess() override { return THL7Executer::GetSuccess(); }
  void Queue() override { THL7Executer::Queue(); }
  bool Execute() override { return THL7Executer::Execute(); }
  std::string GetTag() override { return THL7Executer::GetTag(); }
  Ref<IPropertyBag> GetPropertyBag() override { return THL7Executer::GetPropertyBag(); }
  void SetTag(const std::string& Value) override { THL7Executer::SetTag(Value); }
  void SetPropertyBag(const Ref<IPropertyBag>& Value) override { THL7Executer::SetPropertyBag(Value); }

  bool GetException_on_Error() const { return combo_.GetException_on_Error(); }
  void SetException_on_Error(bool Value) { combo_.SetException_on_Error(Value); }

  // Raises the reply's first error, message by message: an ERR segment's
  // error, or for an MSA other than "AA" the ERR right after it, else
  // EHL7FailedMethod with the text of MSA-6.
  virtual void CheckReply();
  virtual void Clear() { combo_.Clear(); }

 protected:
  void Prepare() override;
  virtual void BuildMessage() {}
  Ref<IInterface> AddSegment(const std::string& Name) { return combo_.AddSegment(Name); }
  // Loads Response into the message.
  void LoadResponse() { combo_.SetMessageText(GetResponse()); }
  THL7ComboBase& Combo() { return combo_; }
  // Raises the error an ERR segment of the message holds.
  [[noreturn]] void RaiseErrFrom(const Ref<IInterface>& Err) { combo_.RaiseErr(Err); }

 private:
  // The combo's error helpers, reached from here.
  class TCombo : public THL7ComboBase {
   public:
    [[noreturn]] void RaiseErr(const Ref<IInterface>& Err) { RaiseErrSegment(Err); }
  };

  TCombo combo_;
};

// A job whose request text is given; nothing is built or parsed.
class TStaticExecuter : public THL7Executer {
 public:
  TStaticExecuter(int32_t Token, const std::string& Request, THL7MessageType MessageClass)
      : THL7Executer(Token, MessageClass) {
    SetRequest(Request);
  }
};

// A general background job: DoJob on a pool thread, notice 7071.
class TJobExecuter : public TJobBase, public IJobExecuter {
 public:
  TJobExecuter(int32_t Token, const std::string& Description) : TJobBase(Token, WM_JOB_DONE) {
    SetDescription(Description);
  }

  TJobWindow GetWindow() override { return TJobBase::GetWindow(); }
  void SetWindow(TJobWindow Value) override { TJobBase::SetWindow(std::move(Value)); }
  int32_t GetToken() override { return TJobBase::GetToken(); }
  void SetToken(int32_t Value) override { TJobBase::SetToken(Value); }
  // When the pool refuses twice the refusal is logged and nothing else.
  void Queue() override;

  void RunInThread(TMclThread* thread) override;

 protected:
  virtual bool DoJob(TMclThread*) { return false; }
};

// Drives the fetch of one HL7 look-up table into the tables' own cache.
class THL7TableGetter : public TJobExecuter {
 public:
  THL7TableGetter(int32_t Token, int32_t TableNumber)
      : TJobExecuter(Token, "Retrieve Lookup Table " + std::to_string(TableNumber)), tableNumber_(TableNumber) {}
  int32_t GetTableNumber() const { return tableNumber_; }

 protected:
  bool DoJob(TMclThread* thread) override;

 private:
  int32_t tableNumber_;
};

}  // namespace qv
