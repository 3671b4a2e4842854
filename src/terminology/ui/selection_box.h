// The type-ahead selection controls every searching combo is built on.
//
// TebSelectionBox is a list with a filter text that the user builds by
// typing; it holds no data: it knows how many rows it has and asks for a
// row's text when it paints it (OnNeedDisplayText). Whoever fills it
// answers OnFilterChanged by searching, sets ItemCount, and acts on
// OnItemSelected (ChosenIndex is the row chosen).
//
// TebSelectionEdit is a one-line edit that feeds what the user types into a
// linked box as its filter and moves the box's selection with the arrow
// and page keys; Enter chooses the selected row.
//
// TebSelectionComboBase is an edit that owns its own box and shows it in a
// frameless drop-down window below itself. A derived combo answers the
// box's filter change by searching (usually after a pause), sets ItemCount,
// gives SetWidestText the longest text and calls DropDown; it answers
// OnItemSelected by taking ChosenIndex's result as its value, writing its
// text with SettingText set, and closing up.
//
//   auto* box = new TebSelectionBox(form);
//   box->OnFilterChanged = [&](QObject*) { box->SetItemCount(Search(box->Filter())); };
//   box->OnNeedDisplayText = [&](QObject*, int row, int, std::string& text) { text = Found(row); };
//   auto* edit = new TebSelectionEdit(form);
//   edit->SetSelectionBox(box);
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"

class QFocusEvent;
class QTreeView;
class QWidget;

namespace qv {

class TebSelectionEdit;
class TSelectionBoxModel;

// The status-line code of the selection edits.
inline constexpr int kSelectionStatusCode = 26;

class TebSelectionBox : public QFrame {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;
  // Row position, column, and the text to fill.
  using TNeedTextForDisplay = std::function<void(QObject* Sender, int Index, int Column, std::string& CellText)>;

  explicit TebSelectionBox(QWidget* Owner = nullptr);
  ~TebSelectionBox() override;

  QTreeView* VST() const { return FTree; }

  const std::string& Filter() const { return FFilter; }
  // A text other than the filter (with regard to case) is stored, then
  // FilterChanged, then the first row is selected.
  void SetFilter(const std::string& Text);

  // Whether choosing a row empties the filter; true at first.
  bool ClearFilterOnSelect = true;
  // The row last chosen, -1 at first.
  int ChosenIndex = -1;

  TNotifyEvent OnFilterChanged;
  TNeedTextForDisplay OnNeedDisplayText;
  TNotifyEvent OnItemSelected;

  // Shows the filter in every linked edit, then fires OnFilterChanged.
  virtual void FilterChanged();
  virtual void GetDisplayText(int Index, int Column, std::string& CellText);
  // Fires OnItemSelected, then empties the filter when ClearFilterOnSelect.
  virtual void ItemSelected();

  // The selected row's text (column 0); empty without a selection.
  std::string GetSelectedText();
  // -1 when no row is selected.
  int GetSelectedIndex() const;
  // Selects the row at Index alone and scrolls it into view; a position
  // outside the rows leaves none selected.
  void SelectRow(int Index);
  // Moves the selection Steps rows (negative: up), stopping at the first
  // and the last row; nothing without a selection.
  void MoveSelection(int Steps);
  int ItemCount() const;
  // Sets the row count; a count other than 0 selects the first row.
  void SetItemCount(int Count);
  // The selected row becomes ChosenIndex and ItemSelected runs; nothing
  // without a selection. A double click does the same.
  void ChooseSelected();
  // Links (or with Unlink, unlinks) an edit; each edit is listed once.
  void LinkEdit(TebSelectionEdit* Edit, bool Unlink);
  // The linked edits, in the order they were linked.
  std::vector<TebSelectionEdit*> LinkedEdits() const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool TreeKey(QKeyEvent* Event);
  QTreeView* FTree;
  TSelectionBoxModel* FModel;
  std::string FFilter;
  std::vector<QPointer<TebSelectionEdit>> FLinkedEdits;
};

class TebSelectionEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TebSelectionEdit(QWidget* Owner = nullptr);
  ~TebSelectionEdit() override;

  TebSelectionBox* SelectionBox() const { return FSelectionBox; }
  // Unlinks from the previous box, links to this one and shows its filter.
  // A box that is destroyed is forgotten.
  void SetSelectionBox(TebSelectionBox* Box);

  // True only while the text is written without refiltering the box.
  bool SettingText = false;

  // The status-line text of the row at Index; empty here.
  virtual void GetStatusText(int Index, std::string& Text);
  // Writes the text without refiltering the box.
  virtual void SelectValue(const std::string& Text);

  // Fired after every change of the text.
  std::function<void(QObject* Sender)> OnChange;

  std::string Text() const;

 protected:
  // Every change of the text: unless SettingText, the status line is
  // cleared and the whole text becomes the linked box's filter.
  virtual void Change();
  void keyPressEvent(QKeyEvent* Event) override;
  // SettingText for the life of the guard, cleared on every way out.
  class TSettingText {
   public:
    explicit TSettingText(TebSelectionEdit& Edit) : FEdit(Edit) { FEdit.SettingText = true; }
    ~TSettingText() { FEdit.SettingText = false; }
    TSettingText(const TSettingText&) = delete;
    TSettingText& operator=(const TSettingText&) = delete;

   private:
    TebSelectionEdit& FEdit;
  };
  // The status line, code 26.
  static void ShowStatus(const std::string& Text);
  // The box that was linked or owned; a derived combo holds its own here.
  QPointer<TebSelectionBox> FSelectionBox;

 private:
  void ShowSelectedStatus();
};

// The frameless window a combo drops down below itself, holding Content
// alone; it never takes the focus, so the typing stays in the combo: a
// window system that activates it anyway has the activation handed back
// to the combo's window and the focus to the combo.
QWidget* NewDropDownWindow(QWidget* Owner, QWidget* Content);
// The focus left the combo for its drop-down, made active by the window
// system, which hands it back: no reason to close up.
bool FocusWentToDropDown(const QWidget* DropDown, const QFocusEvent* Event);

class TebSelectionComboBase : public TebSelectionEdit {
  Q_OBJECT

 public:
  explicit TebSelectionComboBase(QWidget* Owner = nullptr);
  ~TebSelectionComboBase() override;

  // Sets the text so that it refilters, marks a value chosen and closes up.
  void SelectValue(const std::string& Text) override;
  // Empties the text.
  virtual void ClearValue();

  int ItemCount() const { return FSelectionBox->ItemCount(); }
  // 0 also closes up.
  void SetItemCount(int Count);
  std::string Filter() const { return FSelectionBox->Filter(); }
  std::string GetSelectedText() { return FSelectionBox->GetSelectedText(); }
  TebSelectionBox* Box() const { return FSelectionBox; }

  // The drop-down is never narrower than this text.
  void SetWidestText(const std::string& Text);
  const std::string& WidestText() const { return FWidestText; }
  // Shows the drop-down below the combo when the box has rows.
  void DropDown();
  void CloseUp();
  bool DroppedDown() const { return FDroppedDown; }
  // Null before the first DropDown.
  QWidget* DropDownForm() const { return FDropDownForm; }

  // Set when a value is chosen; never cleared.
  bool ValueChosen = false;
  // Leaving keeps a text typed and never chosen, for an owner that refuses
  // it by name when it stores rather than losing it without a word.
  bool KeepTypedText = false;

  // The box's events.
  void SetOnFilterChanged(TebSelectionBox::TNotifyEvent Event) { FSelectionBox->OnFilterChanged = std::move(Event); }
  void SetOnItemSelected(TebSelectionBox::TNotifyEvent Event) { FSelectionBox->OnItemSelected = std::move(Event); }
  void SetOnNeedDisplayText(TebSelectionBox::TNeedTextForDisplay Event) {
    FSelectionBox->OnNeedDisplayText = std::move(Event);
  }

 protected:
  // Drops down for a text, closes up for none, then refilters.
  void Change() override;
  void keyPressEvent(QKeyEvent* Event) override;
  // Leaving: closes up; a text never chosen (unless KeepTypedText) or
  // emptied is cleared.
  void focusOutEvent(QFocusEvent* Event) override;

 private:
  int TextWidth(const std::string& Text) const;
  QWidget* FDropDownForm = nullptr;
  bool FDroppedDown = false;
  std::string FWidestText;
};

// A combo whose value is a coded element: a new empty one at first and
// whenever the text is emptied or the value cleared.
class TebCodedValueComboBase : public TebSelectionComboBase {
  Q_OBJECT

 public:
  explicit TebCodedValueComboBase(QWidget* Owner = nullptr);
  void ClearValue() override;

 protected:
  void Change() override;
  // A copy of Source becomes the value and its text is shown, nothing
  // refiltered.
  void ShowValue(const Ref<IHL7CE>& Source);
  Ref<IHL7CE> FValue;
};

}  // namespace qv
