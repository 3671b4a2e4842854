// Threads of the system. TThread is the thread object every background task
// and pool worker derives from: Execute runs on the new thread, Terminate
// only asks (the work tests Terminated), and a thread marked FreeOnTerminate
// deletes itself when Execute returns. TMclThread runs an IMclThreadHandler.
//
//   class TCopier : public TThread { void Execute() override { while (!Terminated()) ...; } };
//   auto* t = new TCopier; t->Start(); ...; t->Terminate(); t->WaitFor(); delete t;
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "platform/interfaced.h"

namespace qv {

class TThread : public TObject {
 public:
  // Made suspended: Start runs it (a derived class is complete by then).
  TThread() = default;
  // Waits for a thread that is still running; the owner should Terminate
  // and WaitFor first, while the derived object still exists.
  ~TThread() override;
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  virtual void Terminate();
  bool Terminated() const { return terminated_.load(std::memory_order_acquire); }
  // Returns at once when the thread never started or has ended. Not for a
  // thread that frees itself.
  void WaitFor();
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // The system's id of the running thread (gettid); 0 before it starts.
  int64_t ThreadID() const { return threadId_.load(std::memory_order_acquire); }
  // What ended Execute, if anything did.
  std::exception_ptr FatalException() const { return fatal_; }

  // Set before Start.
  bool FreeOnTerminate = false;

 protected:
  virtual void Execute() = 0;
  // On the thread, after Execute.
  virtual void DoTerminate() {}

 private:
  static void Run(TThread* self);

  std::thread thread_;
  std::atomic<bool> started_{false};
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  std::atomic<int64_t> threadId_{0};
  std::exception_ptr fatal_;
  std::mutex doneLock_;
  std::condition_variable done_;
};

// The system thread id of the calling thread.
int64_t CurrentThreadID();

class TMclThread;

class IMclThreadHandler : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{84D087B2-437E-49AA-9817-601A15C4ECA6}"};
  virtual void Execute(TMclThread* thread) = 0;
  virtual std::string GetClassName() const = 0;
};

class TMclThreadHandler : public TebInterfacedObject, public IMclThreadHandler {
 public:
  std::string GetClassName() const override { return ClassName(); }
  void Execute(TMclThread* thread) override = 0;
};

// Runs its handler once; an error of the handler is logged and ends the
// thread normally.
class TMclThread : public TThread {
 public:
  TMclThread(Ref<IMclThreadHandler> handler, bool createSuspended);
  ~TMclThread() override;
  const Ref<IMclThreadHandler>& Handler() const { return handler_; }
  void SetHandler(Ref<IMclThreadHandler> handler) { handler_ = std::move(handler); }

 protected:
  void Execute() override;

 private:
  Ref<IMclThreadHandler> handler_;
};

}  // namespace qv
