// Where background tasks, the thread pool and the signal server write their
// log entries and status texts: by default the framework's log and status
// manager. Reporting never raises into the reporting thread; a log entry the
// log could not take goes to standard error when it matters. Tests install
// a report of their own to see what was written.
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
