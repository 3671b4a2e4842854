// The "Ordinal Values" dialog: the items of an ordinal list (code, value and
// the code's English description), added from the archetype's terms, moved,
// deleted and revalued in place, so every change stays however the dialog
// is closed.
#pragma once

#include <QDialog>

class QListWidget;

namespace qv {

class IEditorPrompt;
class TArchetype;
class TOrdinalList;

class TfrmOrdinalListEdit : public QDialog {
  Q_OBJECT

 public:
  // The archetype's terms describe the codes (none: no descriptions, no codes to add).
  TfrmOrdinalListEdit(TArchetype* archetype, TOrdinalList& list, IEditorPrompt& prompt, QWidget* parent = nullptr);

  void AddItem();
  void DeleteItem();
  void MoveUp();
  void MoveDown();
  void ChangeValue();

  QListWidget* Items() const { return lbItems_; }
  // The row texts as shown.
  QStringList RowTexts() const;
  // Enables the buttons for the selection.
  void UpdateButtons();

 private:
  void Fill(int select);
  // The answer as an integer; EConvertError for any other text.
  static int IntegerOf(const std::string& text);

  TArchetype* archetype_;
  TOrdinalList& list_;
  IEditorPrompt& prompt_;
  QListWidget* lbItems_;
};

// Shows the dialog modally over the list; always answers true.
bool EditOrdinalList(TArchetype* archetype, TOrdinalList& list, IEditorPrompt& prompt, QWidget* parent);

}  // namespace qv
