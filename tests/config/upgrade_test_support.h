// Fakes for the upgrade tests: GUI-thread services driven by the test
// (posts and calls wait until Pump, timers fire when told), the server's
// requests, and the program side (login, prompts, launcher).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/auto_upgrade.h"
#include "config/gui_thread.h"
#include "framework/framework.h"

namespace qv::upgrade_test {

// Waits up to ten seconds for the condition.
inline bool WaitUntil(const std::function<bool()>& condition) {
  // The steady clock is used because it never jumps when the system time is changed.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the deadline, so one that already holds returns at once without
  // sleeping. It runs on the calling thread, about every 2 ms.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Installs itself as the process's GUI-thread services for as long as it lives. Window messages
// and calls for the GUI thread share one queue, so they run in the order in which they were
// posted, on whichever thread pumps. lock_ guards the queue, the timer list and the window count,
// since workers may post at any time.
class TFakeGui {
 public:
  // Shared by a TTimer and the fake's list, so it outlives the timer; alive turns false when the
  // timer is destroyed.
  struct TTimerState {
    bool enabled = false;
    int32_t interval = 1000;
    std::function<void()> onTimer;
    bool alive = true;
  };

  TFakeGui() {
    TGuiThreadServices s;
    // These closures keep a pointer to the fake, so whatever uses the services must be gone before
    // the fake is.
    s.AllocateWindow = [this](TWindowProc proc) {
      std::lock_guard<std::mutex> g(lock_);
      ++windows_;
      return std::make_unique<TWindow>(this, std::move(proc));
    };
    s.NewTimer = [this](std::function<void()> onTimer) {
      std::lock_guard<std::mutex> g(lock_);
      auto state = std::make_shared<TTimerState>();
      state->onTimer = std::move(onTimer);
      timers_.push_back(state);
      return std::make_unique<TTimer>(state);
    };
    s.RunOnGuiThread = [this](std::function<void()> call) {
      std::lock_guard<std::mutex> g(lock_);
      pending_.push_back(std::move(call));
    };
    // The services that were in place are kept so that the destructor can put them back.
    old_ = SetGuiThreadServices(std::move(s));
  }
  ~TFakeGui() {
    // What is still queued runs before the old services return, so calls that need a window or
    // timer while running still get the fake's.
    Pump();
    SetGuiThreadServices(old_);
  }

  // Runs what was posted, in order, on the calling (test) thread, until
  // nothing is left.
  int Pump() {
    // Counts what ran, including calls that were queued while pumping. With ten messages queued
    // and one already run by PumpOne, the result is 9.
    int ran = 0;
    while (PumpOne()) ++ran;
    return ran;
  }
  // Runs the oldest post or call only.
  bool PumpOne() {
    std::function<void()> call;
    {
      // The lock covers only the taking of the call. The call itself runs without it, because it
      // may post again, and lock_ is not recursive, so posting would deadlock.
      std::lock_guard<std::mutex> g(lock_);
      if (pending_.empty()) return false;
      call = std::move(pending_.front());
      pending_.pop_front();
    }
    call();
    return true;
  }
  // Runs what arrives until the condition holds (ten seconds at most).
  bool PumpUntil(const std::function<bool()>& condition) {
    return WaitUntil([&] {
      // Pumping first lets the condition see the effect of calls that workers have just posted.
      Pump();
      return condition();
    });
  }
  size_t PendingCount() {
    std::lock_guard<std::mutex> g(lock_);
    return pending_.size();
  }
  // Waits for a post or call from another thread, then runs everything.
  bool WaitAndPump() {
    if (!WaitUntil([&] { return PendingCount() > 0; })) return false;
    Pump();
    return true;
  }
  // Fires a timer as its loop would: only while it is enabled.
  static bool FireTimer(ITimer& timer) {
    // A timer that did not come from this fake fails the cast and counts as not fired. The
    // interval plays no part: the test alone decides when time is up.
    auto* t = dynamic_cast<TTimer*>(&timer);
    if (!t || !t->State().alive || !t->State().enabled) return false;
    t->State().onTimer();
    return true;
  }
  // Counts the windows ever made; destroying one does not lower it. A test can thus tell a kept
  // window from one made anew.
  int Windows() {
    std::lock_guard<std::mutex> g(lock_);
    return windows_;
  }
  // Counts posts to windows only, not calls handed to RunOnGuiThread.
  int Messages() const { return messages_.load(); }

 private:
  class TWindow : public IMessageWindow {
   public:
    TWindow(TFakeGui* gui, TWindowProc proc) : gui_(gui), proc_(std::make_shared<TWindowProc>(std::move(proc))) {}
    // Posts still queued are dropped with the window.
    ~TWindow() override { *alive_ = false; }
    void PostMessage(uint32_t msg, uintptr_t w, intptr_t l) override {
      ++gui_->messages_;
      std::lock_guard<std::mutex> g(gui_->lock_);
      // The queued call holds its own shares of the flag and the procedure and never touches the
      // window object, so it can still run after the window is destroyed and then does nothing.
      gui_->pending_.push_back([alive = alive_, proc = proc_, msg, w, l] {
        if (*alive) (*proc)(msg, w, l);
      });
    }

   private:
    TFakeGui* gui_;
    std::shared_ptr<TWindowProc> proc_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  };

  class TTimer : public ITimer {
   public:
    explicit TTimer(std::shared_ptr<TTimerState> s) : s_(std::move(s)) {}
    ~TTimer() override { s_->alive = false; }
    void SetEnabled(bool value) override { s_->enabled = value; }
    bool GetEnabled() const override { return s_->enabled; }
    void SetInterval(int32_t ms) override { s_->interval = ms; }
    int32_t GetInterval() const override { return s_->interval; }
    TTimerState& State() { return *s_; }

   private:
    std::shared_ptr<TTimerState> s_;
  };

  std::mutex lock_;
  std::deque<std::function<void()>> pending_;
  std::vector<std::shared_ptr<TTimerState>> timers_;
  int windows_ = 0;
  std::atomic<int> messages_{0};
  TGuiThreadServices old_;
};

// Plays the server's side with answers set by the test and a record of what was asked. The methods
// take the lock because the upgrade client calls them from its own threads.
class TFakeRequests : public TebInterfacedObject, public IUpgradeRequests {
 public:
  std::vector<std::vector<std::string>> GetClientVersion(const std::string& clientName, THL7MessageType role) override {
    std::lock_guard<std::mutex> g(lock);
    ++versionCalls;
    lastClientName = clientName;
    return rows;
  }
  std::string SendAdminRequest(const std::string& request, THL7MessageType role) override {
    std::lock_guard<std::mutex> g(lock);
    adminRequests.push_back(request);
    return body;
  }
  std::string HttpsGet(const std::string& url, const std::function<bool()>& cancelled) override {
    // This wait happens before the lock is taken, since it can last for seconds and would block
    // the other requests. inTransfer tells the test that it may cancel now; sawCancel is set only
    // if the cancel arrived within the time limit.
    if (waitForCancel) {
      inTransfer = true;
      if (!WaitUntil(cancelled)) throw std::runtime_error("never cancelled");
      sawCancel = true;
      throw std::runtime_error("cancelled");
    }
    std::lock_guard<std::mutex> g(lock);
    // Recorded before the error is thrown, so a failed transfer is counted too.
    urls.push_back(url);
    if (!httpError.empty()) throw std::runtime_error(httpError);
    return body;
  }
  // One record of this build: hash, URL, date, version.
  void Offer(const std::string& hash, const std::string& url, const std::string& version,
             const std::string& date = "20240301101500") {
    std::lock_guard<std::mutex> g(lock);
    // The position of a field is what gives it its meaning: hash at index 1, URL at 2, date at 5,
    // version at 6. Assigning replaces an earlier offer, so there is one record at a time.
    rows = {{"name", hash, url, "", "", date, version, "", ""}};
  }
  // Counts downloads by either route. A transfer that waits for its cancel is not included,
  // because it throws before its URL is recorded.
  int Transfers() {
    std::lock_guard<std::mutex> g(lock);
    return static_cast<int>(adminRequests.size() + urls.size());
  }

  std::mutex lock;
  std::vector<std::vector<std::string>> rows;
  std::string body;
  std::string httpError;
  // The transfer runs until it is cancelled.
  std::atomic<bool> waitForCancel{false}, inTransfer{false}, sawCancel{false};
  int versionCalls = 0;
  std::string lastClientName;
  std::vector<std::string> adminRequests;
  std::vector<std::string> urls;
};

// Installs fake requests for one test.
class TRequestsScope {
 public:
  TRequestsScope() : requests(MakeRef<TFakeRequests>()) { SetUpgradeRequests(requests); }
  // Leaves no requests object installed, so the fake is not used by a later test.
  ~TRequestsScope() { SetUpgradeRequests({}); }
  Ref<TFakeRequests> requests;
};

// Records what would be started and starts nothing.
class TRecordingLauncher : public IProcessLauncher {
 public:
  struct TCall {
    std::string program;
    std::vector<std::string> args;
  };
  // The count comes first because operator[] would add an empty entry for an unknown name.
  std::string FindProgram(const std::string& name) override { return found.count(name) ? found[name] : ""; }
  bool StartDetached(const std::string& program, const std::vector<std::string>& args, std::string& error) override {
    // Recorded even if startError then makes the start fail, so a test can see the attempt.
    started.push_back({program, args});
    if (!startError.empty()) error = startError;
    return startError.empty();
  }
  int Run(const std::string& program, const std::vector<std::string>& args, std::string& error) override {
    ran.push_back({program, args});
    // The result is read but not taken out, so it holds for all runs until the test sets another.
    // An empty list means exit code 0.
    return runResults.empty() ? 0 : runResults.front();
  }
  std::map<std::string, std::string> found;
  std::vector<TCall> started, ran;
  std::vector<int> runResults;
  std::string startError;
};

// The defaults describe a logged-in user who agrees to everything, so a test sets only what
// differs. Assigning a new TFakeHost brings them back and clears the records.
class TFakeHost : public IUpgradeHost {
 public:
  bool IsLoggedIn() override { return loggedIn; }
  void Login() override {
    ++logins;
    // A failed login leaves the user logged out, whatever the state was before.
    loggedIn = loginSucceeds;
  }
  std::string ApplicationTitle() override { return "Quorvane Template Editor"; }
  bool ShowInformation(const std::string& text) override {
    information.push_back(text);
    return informationAnswer;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  bool ShowDownloadPrompt() override {
    ++prompts;
    return promptAnswer;
  }
  std::string DefaultKeyName() override { return "practice key"; }
  IProcessLauncher& Launcher() override { return launcher; }
  bool RunningAsService() override { return service; }
  // Only noted, as the test process has to go on running.
  void EndProgram(bool asService) override { ended.push_back(asService); }

  bool loggedIn = true;
  bool loginSucceeds = true;
  int logins = 0;
  bool service = false;
  bool informationAnswer = true;
  bool promptAnswer = true;
  int prompts = 0;
  std::vector<std::string> information, errors;
  std::vector<bool> ended;
  TRecordingLauncher launcher;
};

// Hears every status notice of the process, from any thread.
class TStatusRecorder : public TebInterfacedObject, public IStatusListener {
 public:
  TStatusRecorder() { GetFramework()->GetStatusManager()->AddListener(this); }
  ~TStatusRecorder() override { GetFramework()->GetStatusManager()->RemoveListener(this); }
  void GlyphChanged(const std::string& text, int32_t imageIndex, int32_t value) override {
    if (imageIndex == 2) return;  // the thread manager's task count
    Add("glyph|" + text + "|" + std::to_string(imageIndex) + "|" + std::to_string(value));
  }
  void TextChanged(const std::string& text, int32_t imageIndex) override {}
  void EventSignalled(int32_t code, const std::string& text, int32_t value, int32_t tag) override {
    // The tag is left out, so expected strings hold code, text and value only.
    Add("event|" + std::to_string(code) + "|" + text + "|" + std::to_string(value));
  }
  // Returns a copy made under the lock, so the caller can compare it while other threads go on
  // adding.
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> g(lock_);
    return seen_;
  }

 private:
  void Add(std::string s) {
    std::lock_guard<std::mutex> g(lock_);
    seen_.push_back(std::move(s));
  }
  std::mutex lock_;
  std::vector<std::string> seen_;
};

}  // namespace qv::upgrade_test
