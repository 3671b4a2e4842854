// The validation error collector of the edit forms: each check adds a message
// with a kind, and the form asks whether it may go on. Warnings only: the
// dialog "Validation Error" offers "Proceed" and "Cancel"; any error: "OK"
// only, and the save does not happen.
//
//   handler.Clear();
//   if (id.empty()) handler.AddError("Namespace ID is usually assigned a value", TRzErrorKind::Warning);
//   if (!handler.CheckErrors()) return;  // the user did not proceed
//
// The dialog is the GUI library's (qv_framework_ui installs it); without it
// ShowErrors answers Cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/interfaced.h"
#include "platform/published.h"

namespace qv {

// Numbered like the exception family's severities.
enum class TRzErrorKind : uint8_t { Normal = 0, Warning = 1, Validation = 2, Critical = 3, System = 4, Other = 5 };

struct TRzError {
  TRzErrorKind Kind = TRzErrorKind::Normal;
  std::string Message;
};

// Modal results of the dialog.
enum : int32_t { mrOk = 1, mrCancel = 2, mrProceed = 20 };

// Warnings only (or nothing): Proceed and Cancel; any error: OK only.
enum class TRzButtonMode { Proceed, OkOnly };
TRzButtonMode ButtonModeOf(const std::vector<TRzError>& items);

struct TRzFont {
  std::string Name = "Tahoma";
  int32_t Size = 8;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};

class TRzErrorHandler;

// Shows the dialog for the handler's items and answers its modal result; the
// information box for an empty handler.
struct TRzErrorDialogs {
  std::function<int32_t(const TRzErrorHandler&)> ShowErrors;
  std::function<void(const std::string& text)> ShowNoErrors;
};
void SetErrorDialogs(TRzErrorDialogs dialogs);

class TRzErrorHandler : public TObject, public IPublished {
 public:
  TRzErrorHandler();

  bool Active = true;
  bool ButtonGlyphs = false;
  std::string Caption;  // empty: the dialog keeps "Validation Error"
  TRzFont Font;         // the owner form's font when the form sets it
  std::string OKCaption = "OK";
  std::string CancelCaption = "Cancel";
  std::string ProceedCaption = "Proceed";

  // Ignored while not Active.
  void AddError(const std::string& message, TRzErrorKind kind);
  int32_t ErrorCount() const { return static_cast<int32_t>(items_.size()); }
  // Raises std::out_of_range outside the items.
  const TRzError& GetError(int32_t index) const;
  const std::vector<TRzError>& Items() const { return items_; }
  virtual void Clear();
  // "No errors to display." and Cancel (2) for no items; else the dialog's result.
  int32_t ShowErrors();
  // True without items or while not Active; else whether the user chose Proceed.
  bool CheckErrors();
  int32_t LastResult() const { return lastResult_; }

  std::string ClassName() const override { return "TRzErrorHandler"; }
  const TPropertyTable* GetPropertyTable() const override;

 private:
  std::vector<TRzError> items_;
  int32_t lastResult_ = mrProceed;
};

}  // namespace qv
