/*
 * Keeps one process-wide set of dialog hooks behind a mutex and sends the three kinds of message
 * through it. Each message call works on its own copy of the set, and an empty hook sends the text
 * to the framework's log.
 */
#include "framework/user_dialogs.h"

#include <mutex>

#include "framework/framework.h"

namespace qv {
namespace {

std::mutex& DialogsLock() {
  static std::mutex m;
  return m;
}
TUserDialogs& Installed() {
  static TUserDialogs d;
  return d;
}

void LogText(const char* caption, const std::string& text) {
  try {
    GetFramework()->GetLog()->LogMessage(2, caption, text);
  } catch (...) {
    // No log (shut down): the message has nowhere to go.
  }
}

}  // namespace

TUserDialogs GetUserDialogs() {
  // The lock covers just the copying, so a hook that itself calls SetUserDialogs does not
  // deadlock.
  std::lock_guard<std::mutex> g(DialogsLock());
  return Installed();
}

void SetUserDialogs(TUserDialogs dialogs) {
  std::lock_guard<std::mutex> g(DialogsLock());
  Installed() = std::move(dialogs);
}

void ShowInformationBox(const std::string& text) {
  auto d = GetUserDialogs();
  if (d.showInformation) d.showInformation(text); else LogText("Information", text);
}

void ShowWarningBox(const std::string& text) {
  auto d = GetUserDialogs();
  if (d.showWarning) d.showWarning(text); else LogText("Warning", text);
}

void ShowErrorBox(const std::string& text) {
  auto d = GetUserDialogs();
  if (d.showError) d.showError(text); else LogText("Error", text);
}

}  // namespace qv
