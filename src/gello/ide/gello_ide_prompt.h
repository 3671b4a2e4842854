// Every question, message, file dialog and modal window of the GELLO IDE
// goes through one prompt object, so that tests answer from a script.
#pragma once

#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace qv {

enum class TIDEAnswer { Yes, No, Cancel };
enum class TIDEButtons { Ok, YesNo, YesNoCancel };
enum class TIDEIcon { None, Information, Warning, Error };

struct TIDEFileDialog {
  std::string title;
  std::string filter;         // "Gello files (*.gello)|*.gello|MLM files (*.mlm)|*.mlm"
  std::string defaultExtension;  // ".gello"
  std::string fileName;       // preset
  bool overwritePrompt = false;
};

class IGelloIDEPrompt {
 public:
  virtual ~IGelloIDEPrompt() = default;
  virtual TIDEAnswer Ask(const std::string& caption, const std::string& text, TIDEButtons buttons,
                         TIDEIcon icon) = 0;
  virtual std::optional<std::string> OpenFile(const TIDEFileDialog& dialog) = 0;
  virtual std::optional<std::string> SaveFile(const TIDEFileDialog& dialog) = 0;
  // Shows a dialog modally; answers its result (QDialog::Accepted on OK).
  virtual int ExecDialog(QDialog& dialog) = 0;
  // Shows a window modally until it closes.
  virtual void ShowModal(QWidget& window) = 0;
};

// Qt's message boxes and file dialogs over a window.
class TQtGelloIDEPrompt : public IGelloIDEPrompt {
 public:
  explicit TQtGelloIDEPrompt(QWidget* parent) : parent_(parent) {}
  TIDEAnswer Ask(const std::string& caption, const std::string& text, TIDEButtons buttons, TIDEIcon icon) override;
  std::optional<std::string> OpenFile(const TIDEFileDialog& dialog) override;
  std::optional<std::string> SaveFile(const TIDEFileDialog& dialog) override;
  int ExecDialog(QDialog& dialog) override;
  void ShowModal(QWidget& window) override;

 private:
  QWidget* parent_;
};

// The platform's filter form ("a|b|c|d") as Qt writes it ("a;;c").
std::string QtFileFilter(const std::string& filter);

}  // namespace qv
