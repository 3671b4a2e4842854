// Every question and message the editor's forms put to the user goes
// through one prompt object, so that tests can answer them.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace qv {

enum class TPromptKind { pkInformation, pkWarning, pkError };

// The answer to a question that may also be called off.
enum class TPromptAnswer { paYes, paNo, paCancel };

struct TFileDialogSpec {
  std::string title;
  std::string filter;  // Qt form: "Quorvane Archetype (*.xml);;HL7 Archetype (*.hl7)"
  std::string defaultSuffix;  // without the dot
  std::string initialName;
};

class IEditorPrompt {
 public:
  virtual ~IEditorPrompt() = default;
  // A message with an OK button.
  virtual void Message(TPromptKind kind, const std::string& text) = 0;
  // A long text (a message the program made) to read and copy, in a window
  // that can be enlarged; by default as a message.
  virtual void ShowText(const std::string& text) { Message(TPromptKind::pkInformation, text); }
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(TPromptKind kind, const std::string& text) = 0;
  // The same with No as the default button (a question before a change
  // that cannot be undone); Esc answers No.
  virtual bool AskYesNoDefaultNo(TPromptKind kind, const std::string& text) { return AskYesNo(kind, text); }
  // Yes, No and Cancel; Esc and the window's close box answer Cancel.
  virtual TPromptAnswer AskYesNoCancel(TPromptKind kind, const std::string& text) = 0;
  // The chosen file; nothing when cancelled.
  virtual std::optional<std::string> OpenFileName(const TFileDialogSpec& spec) = 0;
  virtual std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) = 0;
  // A line of text; nothing when cancelled.
  virtual std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                                const std::string& initial) = 0;
  // One of the items, by its position; nothing when cancelled (the
  // selection popups and the coded-value chooser).
  virtual std::optional<int> Pick(const std::string& caption, const std::vector<std::string>& items) = 0;
  // A folder; nothing when cancelled.
  virtual std::optional<std::string> SelectFolder(const std::string& caption) = 0;
};

// Qt's message boxes, file dialogs and input box over the given window.
class TQtEditorPrompt : public IEditorPrompt {
 public:
  explicit TQtEditorPrompt(QWidget* parent) : parent_(parent) {}
  void Message(TPromptKind kind, const std::string& text) override;
  // "Quorvane Template Editor": the text read-only in a resizable window,
  // eighty columns by twenty-five lines of a fixed font to start with.
  void ShowText(const std::string& text) override;
  bool AskYesNo(TPromptKind kind, const std::string& text) override;
  bool AskYesNoDefaultNo(TPromptKind kind, const std::string& text) override;
  TPromptAnswer AskYesNoCancel(TPromptKind kind, const std::string& text) override;
  std::optional<std::string> OpenFileName(const TFileDialogSpec& spec) override;
  std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) override;
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override;
  std::optional<int> Pick(const std::string& caption, const std::vector<std::string>& items) override;
  std::optional<std::string> SelectFolder(const std::string& caption) override;

 private:
  QWidget* parent_;
};

}  // namespace qv
