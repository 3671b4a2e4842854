// Where background tasks, the thread pool and the signal server write their
// log entries and status texts. Until the log and the status manager offer
// these operations, one installable report receives them, so moving them to
// those services is a change in thread_report.cpp only. The default writes
// entries of level 2 and below, and exceptions, to standard error.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

namespace qv {

class IThreadReport {
 public:
  virtual ~IThreadReport() = default;
  virtual void LogMessage(int32_t level, std::string_view caption, std::string_view text) = 0;
  virtual void LogValue(int32_t level, std::string_view name, int64_t value) = 0;
  virtual void LogException(const std::exception& e) = 0;
  // The status bar: a text with an image index and a value, or a text alone.
  virtual void ShowGlyph(std::string_view text, int32_t imageIndex, int32_t value) = 0;
  virtual void ShowText(std::string_view text, int32_t imageIndex) = 0;
};

// Installs a report for the whole process (empty: the default again) and
// returns the one it replaces. Calls may come from any thread.
std::shared_ptr<IThreadReport> SetThreadReport(std::shared_ptr<IThreadReport> report);

void ThreadLogMessage(int32_t level, std::string_view caption, std::string_view text);
void ThreadLogValue(int32_t level, std::string_view name, int64_t value);
void ThreadLogException(const std::exception& e);
void ThreadShowGlyph(std::string_view text, int32_t imageIndex, int32_t value);
void ThreadShowText(std::string_view text, int32_t imageIndex);

}  // namespace qv
