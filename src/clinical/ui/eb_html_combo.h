// An edit with a drop-down button whose list entries are small formatted
// documents (TebHTMLList) shown in the reports' HTML viewer, in a frameless
// window below the edit. Down opens it and then walks the entries (the
// first again after the last), Escape or leaving the edit closes it, and a
// click on an entry chooses it: its name becomes the edit's text.
//
//   auto* combo = new TebHTMLCombo(form);
//   combo->DropDownWidth = 650;
//   combo->AddItem("Chronic pain<br>", "Indication 1:1", "20 + 5 Repeats");
//   combo->Select(0);                   // the text is now "Indication 1:1"
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <string>

#include "clinical/eb_html_list.h"

class QAction;

namespace qv {

class THtmlView;

class TebHTMLCombo : public QLineEdit {
  Q_OBJECT

 public:
  explicit TebHTMLCombo(QWidget* Owner = nullptr);
  ~TebHTMLCombo() override;

  int DropDownWidth = 0;
  int SelectedIndex() const { return FSelectedIndex; }
  bool DroppedDown() const { return FDroppedDown; }
  TebHTMLList& List() { return FList; }
  // Null before the first drop-down.
  QWidget* DropDownForm() const { return FDropDownForm; }
  THtmlView* Viewer() const { return FViewer; }
  QAction* DropDownButton() const { return FButton; }

  int AddItem(const std::string& Body, const std::string& Name, const std::string& Header);
  // Empties the list, then selects -1.
  void ClearItems();
  // Nothing when Index is already selected; else marks it, shows its name
  // (empty text below 0) and scrolls an open drop-down to it.
  void Select(int Index);
  void DropDown();
  void CloseUp();
  // What a click on the viewer's link Link does: selects the entry whose
  // index it names (-1 when it names none) and closes the drop-down.
  void LinkClicked(const QString& Link);

  // Fired after the drop-down button has opened or closed the drop-down.
  std::function<void(QObject* Sender)> OnButtonClick;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

 private:
  void ButtonClicked();
  void ShowPage();

  TebHTMLList FList;
  int FSelectedIndex = -1;
  bool FDroppedDown = false;
  QPointer<QWidget> FDropDownForm;
  THtmlView* FViewer;
  QAction* FButton;
};

}  // namespace qv
