#include "framework/thread_report.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace qv {
namespace {

class TStandardErrorReport : public IThreadReport {
 public:
  void LogMessage(int32_t level, std::string_view caption, std::string_view text) override {
    if (level <= 2) Write(std::string(caption) + ": " + std::string(text));
  }
  void LogValue(int32_t level, std::string_view name, int64_t value) override {
    if (level <= 2) Write(std::string(name) + " = " + std::to_string(value));
  }
  void LogException(const std::exception& e) override { Write(std::string("Exception: ") + e.what()); }
  void ShowGlyph(std::string_view, int32_t, int32_t) override {}
  void ShowText(std::string_view, int32_t) override {}

 private:
  static void Write(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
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
  static const auto fallback = std::make_shared<TStandardErrorReport>();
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
