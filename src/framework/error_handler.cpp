/*
 * Collects validation messages and turns them into a yes-or-no answer through a dialog that is
 * plugged in from outside. The dialog callbacks are one process-wide set guarded by a mutex, while
 * each handler keeps its own items and last result. CheckErrors relies on ShowErrors to store that
 * result, and Clear resets both for the next round.
 */
#include "framework/error_handler.h"

#include <mutex>
#include <stdexcept>

#include "platform/class_registry.h"

namespace qv {
namespace {

// A function-local static is built on first use, so callbacks can be installed even during static
// initialization elsewhere.
std::mutex& DialogsLock() {
  static std::mutex m;
  return m;
}

TRzErrorDialogs& Dialogs() {
  static TRzErrorDialogs d;
  return d;
}

// Returns a copy so that the lock is free again before a callback runs; a modal dialog may stay
// open for long, and may itself lead to SetErrorDialogs.
TRzErrorDialogs CurrentDialogs() {
  std::lock_guard<std::mutex> g(DialogsLock());
  return Dialogs();
}

const bool kRegistered = [] {
  RegisterClass("TRzErrorHandler", [] { return static_cast<TObject*>(new TRzErrorHandler()); });
  return true;
}();

}  // namespace

// Relies on the numeric order of the kinds: Normal (0) and Warning (1) still allow Proceed, and a
// single item from Validation (2) upwards forces OkOnly.
TRzButtonMode ButtonModeOf(const std::vector<TRzError>& items) {
  for (const TRzError& e : items)
    if (e.Kind >= TRzErrorKind::Validation) return TRzButtonMode::OkOnly;
  return TRzButtonMode::Proceed;
}

void SetErrorDialogs(TRzErrorDialogs dialogs) {
  std::lock_guard<std::mutex> g(DialogsLock());
  Dialogs() = std::move(dialogs);
}

TRzErrorHandler::TRzErrorHandler() { (void)kRegistered; }

void TRzErrorHandler::AddError(const std::string& message, TRzErrorKind kind) {
  if (Active) items_.push_back(TRzError{kind, message});
}

const TRzError& TRzErrorHandler::GetError(int32_t index) const {
  if (index < 0 || index >= ErrorCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<size_t>(index)];
}

void TRzErrorHandler::Clear() {
  items_.clear();
  lastResult_ = mrProceed;
}

int32_t TRzErrorHandler::ShowErrors() {
  const TRzErrorDialogs dialogs = CurrentDialogs();
  // This path leaves lastResult_ alone: after Clear, ShowErrors returns mrCancel while LastResult
  // still says mrProceed.
  if (items_.empty()) {
    if (dialogs.ShowNoErrors) dialogs.ShowNoErrors("No errors to display.");
    return mrCancel;
  }
  lastResult_ = dialogs.ShowErrors ? dialogs.ShowErrors(*this) : mrCancel;
  return lastResult_;
}

// Items collected earlier do not block once Active is switched off. Otherwise only mrProceed
// passes, so closing the dialog with OK or Cancel gives false.
bool TRzErrorHandler::CheckErrors() {
  if (items_.empty() || !Active) return true;
  ShowErrors();
  return lastResult_ == mrProceed;
}

const TPropertyTable* TRzErrorHandler::GetPropertyTable() const {
  static const TPropertyTable t =
      TPropertyTableBuilder<TRzErrorHandler>()
          .Bool("Active", [](const TRzErrorHandler& h) { return h.Active; },
                +[](TRzErrorHandler& h, bool v) { h.Active = v; })
          .Bool("ButtonGlyphs", [](const TRzErrorHandler& h) { return h.ButtonGlyphs; },
                +[](TRzErrorHandler& h, bool v) { h.ButtonGlyphs = v; })
          .Str("Caption", [](const TRzErrorHandler& h) { return h.Caption; },
               +[](TRzErrorHandler& h, std::string v) { h.Caption = std::move(v); })
          .Str("OKCaption", [](const TRzErrorHandler& h) { return h.OKCaption; },
               +[](TRzErrorHandler& h, std::string v) { h.OKCaption = std::move(v); })
          .Str("CancelCaption", [](const TRzErrorHandler& h) { return h.CancelCaption; },
               +[](TRzErrorHandler& h, std::string v) { h.CancelCaption = std::move(v); })
          .Str("ProceedCaption", [](const TRzErrorHandler& h) { return h.ProceedCaption; },
               +[](TRzErrorHandler& h, std::string v) { h.ProceedCaption = std::move(v); })
          .Build();
  return &t;
}

}  // namespace qv
