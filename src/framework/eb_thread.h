// A background task that is not a pool job. It registers with the thread
// manager when it starts and reports success or failure when it ends; its
// own errors are logged and reported, never raised out of the thread.
//
//   class TReindex : public TebThread {
//     void DoTask() override { SetTaskName("Reindex"); ... if (Terminated()) return; ... }
//   };
#pragma once

#include <string>
#include <string_view>

#include "framework/mcl_thread.h"

namespace qv {

class TebThread : public TThread {
 public:
  bool Succeeded() const { return succeeded_; }
  const std::string& ErrorText() const { return errorText_; }
  const std::string& TaskName() const { return taskName_; }
  void SetTaskName(std::string name) { taskName_ = std::move(name); }
  const std::string& SuccessText() const { return successText_; }
  void SetSuccessText(std::string text) { successText_ = std::move(text); }
  void Terminate() override { TThread::Terminate(); }

 protected:
  void Execute() final;
  virtual void DoTask() = 0;

 private:
  bool succeeded_ = false;
  std::string errorText_;
  std::string taskName_;
  std::string successText_;
};

// An error message as one line: its lines joined with commas, a line that
// holds a blank, a control character, a comma or a quote enclosed in double
// quotes (quotes doubled).
std::string MessageAsCommaText(std::string_view message);

}  // namespace qv
