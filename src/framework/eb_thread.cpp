/*
 * Carries one background task from registration with the thread manager to its closing report, and
 * turns a multi-line error message into a single line of comma text. Execute runs DoTask between
 * the two manager calls, and the outcome travels through succeeded_ and the text members. DoTask
 * only has to return normally to count as a success.
 */
#include "framework/eb_thread.h"

#include <exception>

#include "framework/framework.h"
#include "framework/thread_report.h"

namespace qv {
namespace {

bool NeedsQuotes(std::string_view item) {
  if (item.empty()) return true;
  for (unsigned char c : item)
    if (c <= ' ' || c == ',' || c == '"') return true;
  return false;
}

std::string Quoted(std::string_view item) {
  std::string r = "\"";
  for (char c : item) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

}  // namespace

// CR LF, a lone CR and a lone LF each end one line. "a b\r\nc" gives "a b",c with the first item
// quoted; an empty line in the middle becomes "", while a final line break adds no item.
std::string MessageAsCommaText(std::string_view message) {
  std::string result;
  size_t pos = 0;
  bool first = true;
  while (pos < message.size()) {
    size_t end = message.find_first_of("\r\n", pos);
    std::string_view line = message.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (!first) result += ',';
    first = false;
    result += NeedsQuotes(line) ? Quoted(line) : std::string(line);
    if (end == std::string_view::npos) break;
    pos = end + 1;
    if (message[end] == '\r' && pos < message.size() && message[pos] == '\n') ++pos;
  }
  return result;
}

void TebThread::Execute() {
  succeeded_ = false;
  if (taskName_.empty()) taskName_ = "Unspecified Background Process";
  Ref<IThreadManager> manager = GetFramework()->GetThreadManager();
  // Raises EAbort while the manager shuts down: the task ends unreported.
  manager->RegisterTask(this, taskName_);

  // Captures by reference, so it reads the outcome and any success text set during DoTask.
  auto finish = [&] {
    if (succeeded_)
      manager->TaskFinished(this, true, successText_.empty() ? "Task successfull" : successText_);
    else
      manager->TaskFinished(this, false, errorText_.empty() ? "Unspecified Thread Error" : errorText_);
  };
  try {
    ThreadLogMessage(4, "Starting Thread", ClassName());
    DoTask();
    succeeded_ = true;
  } catch (const std::exception& e) {
    errorText_ = MessageAsCommaText(e.what());
    ThreadLogMessage(2, "Error in Thread", ClassName());
    ThreadLogException(e);
  } catch (...) {
    // succeeded_ is still false here, so the manager hears of a failure before the exception
    // leaves Execute.
    finish();
    throw;
  }
  finish();
}

}  // namespace qv
