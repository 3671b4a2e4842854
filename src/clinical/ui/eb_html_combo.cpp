/*
 * Keeps three things in step: the edit's text, the selected index and the HTML page that shows the
 * list. Every change of selection goes through Select, which updates the index and the list and
 * then redraws the page with ShowPage. DropDown and CloseUp own the open state, and keys, the
 * button, links and loss of focus all end in those methods. The window is created on the first
 * drop-down and reused afterwards.
 */
#include "clinical/ui/eb_html_combo.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/ui/qt_text.h"
#include "report/ui/html_view.h"
#include "terminology/ui/selection_box.h"

namespace qv {

TebHTMLCombo::TebHTMLCombo(QWidget* Owner) : QLineEdit(Owner), FViewer(new THtmlView(this)) {
  FViewer->setObjectName("Viewer");
  FViewer->hide();
  connect(FViewer, &THtmlView::LinkAction, this, [this](const QString& link) { LinkClicked(link); });
  FButton = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  FButton->setObjectName("DropDownButton");
  connect(FButton, &QAction::triggered, this, [this] { ButtonClicked(); });
}

TebHTMLCombo::~TebHTMLCombo() = default;

int TebHTMLCombo::AddItem(const std::string& Body, const std::string& Name, const std::string& Header) {
  return FList.AddItem(Body, Name, Header);
}

void TebHTMLCombo::ClearItems() {
  FList.Clear();
  Select(-1);
}

void TebHTMLCombo::ShowPage() {
  FViewer->setHtml(ToQString(FList.GetHTML()));
  // The viewer gives a class's colours to the first block of an entry only:
  // the chosen entry showed as its header line alone, in black on navy.
  // Each block takes the colours of the entry it belongs to (known by its
  // link), the chosen one in white, as the page's style means them.
  QTextDocument* page = FViewer->document();
  // Stays -1 until the first numeric link, so blocks above the first entry keep their own look. A
  // block without such a link belongs to the entry of the block before it.
  int entry = -1;
  for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      bool number = false;
      const int n = it.fragment().charFormat().anchorHref().toInt(&number);
      if (it.fragment().charFormat().isAnchor() && number) {
        entry = n;
        break;
      }
    }
    if (entry < 0) continue;
    const bool selected = entry == FSelectedIndex;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (selected) {
      QTextCharFormat text;
      text.setForeground(QColor(Qt::white));
      cursor.mergeCharFormat(text);
    }
    QTextBlockFormat colours;
    // Entry 0 takes the even colour, entry 1 the odd one, and the selected entry the selected
    // colour whatever its parity.
    const std::string& colour = selected ? FList.SelectedColour : entry % 2 ? FList.OddColour : FList.EvenColour;
    colours.setBackground(QColor(ToQString(colour)));
    cursor.mergeBlockFormat(colours);
  }
}

void TebHTMLCombo::Select(int Index) {
  if (Index == FSelectedIndex) return;
  // The index is stored before ShowPage runs, since ShowPage compares each entry with it to find
  // the one to highlight.
  FSelectedIndex = Index;
  FList.SetSelected(Index);
  setText(Index < 0 || Index >= FList.Count() ? QString() : ToQString(FList.GetName(Index)));
  ShowPage();
  if (FDroppedDown) FViewer->scrollToAnchor("A" + QString::number(Index));
}

void TebHTMLCombo::DropDown() {
  if (FDroppedDown) return;
  if (!FDropDownForm) {
    // Keyboard and focus stay with the edit: the window only shows.
    FDropDownForm = NewDropDownWindow(this, FViewer);
  }
  FDropDownForm->resize(std::max(DropDownWidth, width()), 250);
  FDropDownForm->move(mapToGlobal(QPoint(0, height())));
  // An empty list opens no window. The open flag is read back from the window further down, so it
  // stays false then and the next key or click tries again.
  FDropDownForm->setVisible(FList.Count() > 0);
  QPalette palette = FViewer->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  FViewer->setPalette(palette);
  ShowPage();
  FViewer->show();
  FViewer->scrollToAnchor("A" + QString::number(FSelectedIndex));
  FDroppedDown = FDropDownForm->isVisible();
  if (!window()->isActiveWindow()) window()->activateWindow();
  setFocus();
}

void TebHTMLCombo::CloseUp() {
  if (!FDroppedDown) return;
  FDropDownForm->hide();
  FDroppedDown = false;
}

void TebHTMLCombo::ButtonClicked() {
  if (FDroppedDown)
    CloseUp();
  else
    DropDown();
  if (OnButtonClick) OnButtonClick(this);
}

void TebHTMLCombo::LinkClicked(const QString& Link) {
  bool ok = false;
  const int index = Link.toInt(&ok);
  // A link that is not a number clears the selection, and the drop-down closes in either case.
  Select(ok ? index : -1);
  CloseUp();
}

void TebHTMLCombo::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    CloseUp();
    Event->accept();
    return;
  }
  if (Event->key() == Qt::Key_Down) {
    // The first press only opens the list; later ones move the selection. With three entries,
    // index 2 goes to 0 because 3 >= 3, and -1 goes to 0 as well.
    if (!FDroppedDown)
      DropDown();
    else
      Select(FSelectedIndex + 1 >= FList.Count() ? 0 : FSelectedIndex + 1);
    Event->accept();
    return;
  }
  QLineEdit::keyPressEvent(Event);
}

void TebHTMLCombo::focusOutEvent(QFocusEvent* Event) {
  // Focus moving into the drop-down itself must not close it, or a click on an entry would hide
  // the window before its link was handled.
  if (!FocusWentToDropDown(FDropDownForm, Event)) CloseUp();
  QLineEdit::focusOutEvent(Event);
}

}  // namespace qv
