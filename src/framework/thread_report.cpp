#include "framework/thread_report.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "framework/framework.h"

namespace qv {
namespace {

void WriteStandardError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The framework's log and status manager. Reporting never raises into the
// thread that reports: a pool worker or a task must finish its bookkeeping
// even when the log or the status bar is missing or failing; what the log
// could not take goes to standard error when it matters (level 2 and below,
// exceptions).
class TFrameworkReport : public IThreadReport {
 public:
  void LogMessage(int32_t level, std::string_view caption, std::string_view text) override {
    if (!Log([&](IebLog& log) { log.LogMessage(level, caption, text); }) && level <= 2)
      WriteStandardError(std::string(caption) + " = '" + std::string(text) + "'");
  }
  void LogValue(int32_t level, std::string_view name, int64_t value) override {
    if (!Log([&](IebLog& log) { log.LogValue(level, name, static_cast<int32_t>(value)); }) && level <= 2)
      WriteStandardError(std::string(name) + " = " + std::to_string(value));
  }
  void LogException(const std::exception& e) override {
    if (!Log([&](IebLog& log) { log.LogException(e); })) WriteStandardError(std::string("Exception: ") + e.what());
  }
  void ShowGlyph(std::string_view text, int32_t imageIndex, int32_t value) override {
    Status([&](IStatusManager& s) { s.ShowGlyph(std::string(text), imageIndex, value); });
  }
  void ShowText(std::string_view text, int32_t imageIndex) override {
    Status([&](IStatusManager& s) { s.ShowText(std::string(text), imageIndex); });
  }

 private:
  template <class F>
  static bool Log(F write) {
    try {
      write(*GetFramework()->GetLog());
      return true;
    } catch (...) {
      return false;
    }
  }
  template <class F>
  static void Status(F show) {
    try {
      show(*GetFramework()->GetStatusManager());
    } catch (...) {
    }
  }
};

std::mutex& ReportLock() {
  static std::mutex m;
  return m;
}

std::shared_ptr<IThreadReport>& Installed() {
  static std::shared_ptr<IThreadReport> report;
  return report;
}

std::shared_ptr<IThreadReport> Current() {
  static const auto fallback = std::make_shared<TFrameworkReport>();
  std::lock_guard<std::mutex> g(ReportLock());
  return Installed() ? Installed() : fallback;
}

}  // namespace

std::shared_ptr<IThreadReport> SetThreadReport(std::shared_ptr<IThreadReport> report) {
  std::lock_guard<std::mutex> g(ReportLock());
  std::swap(Installed(), report);
  return report;
}

void ThreadLogMessage(int32_t level, std::string_view caption, std::string_view text) {
  Current()->LogMessage(level, caption, text);
}
void ThreadLogValue(int32_t level, std::string_view name, int64_t value) { Current()->LogValue(level, name, value); }
void ThreadLogException(const std::exception& e) { Current()->LogException(e); }
void ThreadShowGlyph(std::string_view text, int32_t imageIndex, int32_t value) {
  Current()->ShowGlyph(text, imageIndex, value);
}
void ThreadShowText(std::string_view text, int32_t imageIndex) { Current()->ShowText(text, imageIndex); }

}  // namespace qv
