/*
 * Turns an exception into a report with a stack trace and passes it to registered callbacks.
 * ReportException builds the report, runs either the shown or the hidden callbacks, and falls back
 * to the information dialog for a shown report that none handled. Callbacks and dialog share one
 * mutex-guarded state and are copied out of it before being called. The terminate handler takes
 * the hidden path and then aborts.
 */
#include "util/crash_reporter.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "util/exceptions.h"

namespace qv {

namespace {

struct TCallbacks {
  std::mutex lock;
  int next = 1;
  std::vector<std::pair<int, TCrashCallback>> shown, hidden;
  TInformationDialog dialog;
};

TCallbacks& Callbacks() {
  static TCallbacks* c = new TCallbacks;  // lives to the very end: the terminate handler may need it
  return *c;
}

// Set during static initialisation, which normally runs on the thread that later enters main.
const std::thread::id g_mainThread = std::this_thread::get_id();

int Register(std::vector<std::pair<int, TCrashCallback>>& list, TCrashCallback cb) {
  auto& c = Callbacks();
  std::lock_guard<std::mutex> g(c.lock);
  // Both lists draw from one counter, so an ID is unique across them and
  // UnregisterExceptionCallback can search both.
  int id = c.next++;
  list.emplace_back(id, std::move(cb));
  return id;
}

void Run(std::vector<std::pair<int, TCrashCallback>> TCallbacks::*which, TCrashReport& report) {
  std::vector<std::pair<int, TCrashCallback>> copy;
  {
    auto& c = Callbacks();
    std::lock_guard<std::mutex> g(c.lock);
    // Callbacks run on a copy with the lock released, because one that registers or unregisters
    // would otherwise deadlock on the non-recursive mutex. One unregistered during the run may
    // still be called in it.
    copy = c.*which;
  }
  for (auto& [id, cb] : copy) cb(report);
}

}  // namespace

std::string CurrentStackTrace() {
  void* frames[64];
  int n = backtrace(frames, 64);
  // backtrace_symbols returns a single malloc block, so only the array is freed, not its strings.
  // It may be null, and each frame then prints as "?".
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += "  ";
    out += symbols ? symbols.get()[i] : "?";
    out += "\r\n";
  }
  return out;
}

int RegisterShownExceptionCallback(TCrashCallback callback) { return Register(Callbacks().shown, std::move(callback)); }
int RegisterHiddenExceptionCallback(TCrashCallback callback) {
  return Register(Callbacks().hidden, std::move(callback));
}

void UnregisterExceptionCallback(int id) {
  auto& c = Callbacks();
  std::lock_guard<std::mutex> g(c.lock);
  for (auto* list : {&c.shown, &c.hidden})
    std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
}

bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

void SetInformationDialog(TInformationDialog dialog) {
  auto& c = Callbacks();
  std::lock_guard<std::mutex> g(c.lock);
  c.dialog = std::move(dialog);
}

void ShowInformation(const std::string& text) {
  TInformationDialog dialog;
  {
    auto& c = Callbacks();
    std::lock_guard<std::mutex> g(c.lock);
    dialog = c.dialog;
  }
  if (dialog)
    dialog(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

TCrashReport BuildCrashReport(std::exception_ptr e) {
  TCrashReport r;
  r.Exception = e;
  r.MainThread = IsMainThread();
  r.ClassName = "Unknown";
  if (e) {
    // Rethrowing is how the object behind an exception_ptr is reached. A non-standard exception
    // keeps "Unknown" and an empty message.
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      r.ClassName = ExceptionClassName(x);
      r.Message = x.what();
    } catch (...) {
    }
  }
  r.ReportText = "Exception class: " + r.ClassName + "\r\nException message: " + r.Message +
                 "\r\nThread: " + (r.MainThread ? "main" : "background") + "\r\n\r\nStack trace:\r\n" +
                 CurrentStackTrace();
  return r;
}

TCrashReport ReportException(std::exception_ptr e, bool show) {
  TCrashReport r = BuildCrashReport(e);
  if (show) {
    // The callbacks share one report, so later ones see Handled as set by earlier ones, yet all of
    // them run.
    Run(&TCallbacks::shown, r);
    if (!r.Handled) ShowInformation(r.ReportText);
  } else {
    Run(&TCallbacks::hidden, r);
  }
  return r;
}

void InstallCrashHandler() {
  std::set_terminate([] {
    static bool reporting = false;  // a fault inside the report must not loop
    if (!reporting) {
      reporting = true;
      // current_exception is null when terminate was called without an active exception; the
      // report then says "Unknown".
      TCrashReport r = ReportException(std::current_exception(), false);
      std::fprintf(stderr, "Unhandled exception\n%s\n", r.ReportText.c_str());
    }
    std::abort();
  });
}

}  // namespace qv
