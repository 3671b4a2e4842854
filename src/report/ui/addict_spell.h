// Spelling of the rich-text editors: misspelt words marked as the user
// types (a QSyntaxHighlighter per attached editor), a full check through the
// spelling dialog, the spelling options dialog and the thesaurus, over the
// process-wide TSpellChecker.
//
//   TdmAddictSpell& spell = GetAddictSpell();
//   spell.AttachEditor(edit);       // live marks
//   spell.CheckEditor(edit, 3);     // the dialog, from the start
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "report/spell_checker.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class QTreeWidget;

namespace qv {

// The words of a text as a checker sees them: position and length in
// characters of the text, the word itself.
struct TSpellWord {
  int Position = 0;
  int Length = 0;
  QString Text;
};
std::vector<TSpellWord> SpellWords(const QString& text);

class TSpellHighlighter : public QSyntaxHighlighter {
 public:
  TSpellHighlighter(TSpellChecker& checker, QTextDocument* document);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  TSpellChecker& Checker;
};

class TebSpellDialog : public QDialog {
 public:
  enum TCommand { cmdIgnore, cmdIgnoreAll, cmdChange, cmdChangeAll, cmdAdd, cmdAutoCorrect, cmdUndo, cmdHelp, cmdCancel };
  using TCommandEvent = std::function<void(TCommand command, const std::string& replacement)>;

  TebSpellDialog(TSpellChecker& checker, QWidget* owner);

  // Shows a word to decide on; a repeated word is the two words' text.
  void PromptWord(const std::string& word, bool repeated);
  void SetUndoAvailable(bool available);
  TCommandEvent OnCommand;

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void Fire(TCommand command);
  void ReplacementEdited();
  void ShowOptions();

  TSpellChecker& Checker;
  QLabel* NotFoundText;
  QLabel* ReplaceWithText;
  QLabel* SuggestionsText;
  QLineEdit* NotFoundEdit;
  QLineEdit* ReplaceWithEdit;
  QListWidget* SuggestionsListbox;
  QPushButton* UndoButton;
  QPushButton* OptionsButton;
  QPushButton* IgnoreAllButton;
  QPushButton* IgnoreButton;
  QPushButton* ChangeAllButton;
  QPushButton* ChangeButton;
  QPushButton* AddButton;
  QPushButton* AutoCorrectButton;
  QPushButton* HelpButton;
  QPushButton* CancelButton;
  std::string Word;
  bool Repeated = false;
  bool UndoAvailable = false;
  bool HasSuggestions = false;
  std::map<QWidget*, bool> Enabled;  // while deactivated
};

class TebSpellCheckConfigDialog : public QDialog {
 public:
  static constexpr int OptionBoxes = 10;
  TebSpellCheckConfigDialog(TSpellChecker& checker, QWidget* owner);

 private:
  void FillMain();
  void FillCustom();
  void FillOptions();

  TSpellChecker& Checker;
  QGroupBox* DictionariesGroup;
  QTreeWidget* MainDictionaries;
  QPushButton* DictionariesButton;
  QLabel* CustomLabel;
  QComboBox* CustomCombo;
  QGroupBox* OptionsGroup;
  std::vector<QCheckBox*> Boxes;
  std::vector<TSpellOption> BoxOptions;
  QPushButton* OK;
  QPushButton* HelpButton;
  QPushButton* ResetButton;
  bool Filling = false;
};

class TdmAddictSpell : public QObject {
 public:
  explicit TdmAddictSpell(TSpellSettings settings, QObject* parent = nullptr);
  ~TdmAddictSpell() override;

  // Live marks in the editor; a second attach keeps the one attachment.
  int AttachEditor(QTextEdit* editor);
  void DetachEditor(QTextEdit* editor);
  bool IsAttached(QTextEdit* editor) const;
  // Kind 3 checks from the start; any other from the caret.
  void CheckEditor(QTextEdit* editor, int kind);
  void ShowThesaurus(QTextEdit* editor);
  TSpellChecker& Checker() { return *SpellChecker; }

 private:
  std::unique_ptr<TSpellChecker> SpellChecker;
  std::map<QTextEdit*, QPointer<TSpellHighlighter>> Attached;
};

// The process-wide spelling module, made on first use.
TdmAddictSpell& GetAddictSpell();

}  // namespace qv
