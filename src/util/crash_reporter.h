// What stands in for a crash reporter: exceptions that nobody handled are
// reported here, with a stack trace, to the callbacks that decide what the
// user sees (the exception factory registers them). A terminate handler
// catches what escapes every handler.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace qv {

struct TCrashReport {
  std::exception_ptr Exception;
  std::string ClassName;   // class of the exception ("Unknown" for non-standard ones)
  std::string Message;
  std::string ReportText;  // class, message and stack trace
  bool MainThread = true;
  bool Handled = false;    // set by a callback that dealt with it
};

using TCrashCallback = std::function<void(TCrashReport&)>;
using TInformationDialog = std::function<void(const std::string& text)>;

// Registered callbacks, called in registration order; the number returned
// unregisters.
int RegisterShownExceptionCallback(TCrashCallback callback);
int RegisterHiddenExceptionCallback(TCrashCallback callback);
void UnregisterExceptionCallback(int id);

// Whether the calling thread is the program's main thread.
bool IsMainThread();

// The information dialog with an OK button; the user interface installs the
// real one, until then the text goes to standard error.
void SetInformationDialog(TInformationDialog dialog);
void ShowInformation(const std::string& text);

// The calling thread's stack, one frame a line, each ended by CR LF.
std::string CurrentStackTrace();

// The report of an exception with the calling thread's stack.
TCrashReport BuildCrashReport(std::exception_ptr e);

// Reports an exception that reached the top of an event loop or a thread.
// Shown: the shown-exception callbacks run and, unless one handled it, the
// report is shown. Otherwise the hidden-exception callbacks run. Returns
// the report after the callbacks.
TCrashReport ReportException(std::exception_ptr e, bool show);

// Installs the terminate handler: an exception that escapes every handler
// is reported as hidden, its report written to standard error, and the
// program aborts.
void InstallCrashHandler();

}  // namespace qv
