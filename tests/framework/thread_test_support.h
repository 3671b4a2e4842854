// Shared by the thread tests: a report that records what threads log and
// show, installed for the life of a fixture, and a gate jobs wait at.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/thread_report.h"

namespace qv::test {

class TRecordingReport : public IThreadReport {
 public:
  struct TEntry {
    std::string kind;  // "message", "value", "exception", "glyph", "text"
    int32_t level;     // the level, or the image index for status entries
    std::string name;  // caption, value name, message or status text
    std::string text;  // message text
    int64_t value;
  };
  void LogMessage(int32_t level, std::string_view caption, std::string_view text) override {
    Add({"message", level, std::string(caption), std::string(text), 0});
  }
  void LogValue(int32_t level, std::string_view name, int64_t value) override {
    Add({"value", level, std::string(name), {}, value});
  }
  void LogException(const std::exception& e) override { Add({"exception", 0, e.what(), {}, 0}); }
  void ShowGlyph(std::string_view text, int32_t imageIndex, int32_t value) override {
    Add({"glyph", imageIndex, std::string(text), {}, value});
  }
  void ShowText(std::string_view text, int32_t imageIndex) override {
    Add({"text", imageIndex, std::string(text), {}, 0});
  }
  std::vector<TEntry> Entries() {
    std::lock_guard<std::mutex> g(lock_);
    return entries_;
  }
  std::vector<TEntry> Of(const std::string& kind) {
    std::vector<TEntry> r;
    for (auto& e : Entries())
      if (e.kind == kind) r.push_back(e);
    return r;
  }

 private:
  void Add(TEntry e) {
    std::lock_guard<std::mutex> g(lock_);
    entries_.push_back(std::move(e));
  }
  std::mutex lock_;
  std::vector<TEntry> entries_;
};

// Installs a recording report for one test.
class ReportingTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetThreadReport(report_); }
  void TearDown() override { SetThreadReport(previous_); }
  std::shared_ptr<TRecordingReport> report_ = std::make_shared<TRecordingReport>();

 private:
  std::shared_ptr<IThreadReport> previous_;
};

// A one-way gate: Wait blocks until Open. Waits are bounded only so that a
// broken pool fails the test instead of hanging it.
class TGate {
 public:
  // Notifies under the lock: a waiter may destroy the gate once it returns.
  void Open() {
    std::lock_guard<std::mutex> g(lock_);
    open_ = true;
    cv_.notify_all();
  }
  bool Wait(std::chrono::seconds bound = std::chrono::seconds(60)) {
    std::unique_lock<std::mutex> g(lock_);
    return cv_.wait_for(g, bound, [this] { return open_; });
  }
  bool IsOpen() {
    std::lock_guard<std::mutex> g(lock_);
    return open_;
  }

 private:
  std::mutex lock_;
  std::condition_variable cv_;
  bool open_ = false;
};

}  // namespace qv::test
