/*
 * Supports growable lists whose rows are grid panels, each wrapping one item frame.
 * TebItemFramePanel keeps panel and frame in step: width passes from the panel to the frame,
 * height from the frame to the panel. TebItemListFrame turns its two actions into row changes on
 * the grid, and remembers in lastRow_ the row chosen before the focus went to the button column,
 * so that Delete still has its target. The free functions build the column's parts and handle
 * clicks on a row's expand images.
 */
#include "clinical/ui/item_frame_panel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

void ChangeEveryPanel(TebControlGrid& grid, const std::function<void(TebControlPanel* panel)>& change) {
  grid.verticalScrollBar()->setValue(0);
  grid.BeginUpdate();
  try {
    for (int i = 0; i < grid.GetPanelCount(); ++i) change(grid.GetPanel(i));
  } catch (...) {
    // BeginUpdate needs its EndUpdate on this way out too. Panels before the failing one keep
    // their change.
    grid.EndUpdate();
    throw;
  }
  grid.EndUpdate();
}

QAction* ListAction(QObject* owner, QStyle::StandardPixmap icon, const char* text, const char* name) {
  auto* action = new QAction(QApplication::style()->standardIcon(icon), text, owner);
  action->setObjectName(name);
  return action;
}

QToolButton* ListToolButton(QWidget* parent, QAction* action, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  // The button takes its icon, text and enabled state from the action, so disabling the action is
  // enough to disable the button.
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  return button;
}

QLabel* ListImage(QWidget* parent, QStyle::StandardPixmap icon, const char* hint, const char* name, QObject* filter) {
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  image->setToolTip(hint);
  image->setPixmap(parent->style()->standardIcon(icon).pixmap(16, 16));
  // A QLabel has no click signal, so a click reaches the owner only through this filter.
  image->installEventFilter(filter);
  return image;
}

bool ExpandImageEvent(QObject* watched, QEvent* event, QLabel* collapsed, QLabel* expanded,
                      const std::function<void(bool expand)>& setExpanded) {
  // The null test matters because an image that was not made is null too and would compare equal
  // to a null watched.
  if (!watched || (watched != collapsed && watched != expanded)) return false;
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
      setExpanded(watched == collapsed);
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

void TebItemFramePanel::HoldFrame(QWidget* frame) {
  held_ = frame;
  frame->move(0, 0);
  // A panel that has no width yet leaves the frame its own; resizeEvent passes the width on later.
  frame->resize(width() > 0 ? width() : frame->width(), frame->height());
  frame->setPalette(palette());
  // The filter goes on after the first resize, so eventFilter does not act on that one and the
  // panel's height is set by hand below.
  frame->installEventFilter(this);
  resize(width(), frame->height());
}

// The height test ends the exchange between the two sizes. If a frame in a 300 by 40 panel grows
// to 300 by 90, the panel becomes 300 by 90, and resizeEvent then finds equal widths and leaves
// the frame alone.
bool TebItemFramePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == held_ && event->type() == QEvent::Resize && height() != held_->height())
    resize(width(), held_->height());
  return TebControlPanel::eventFilter(watched, event);
}

void TebItemFramePanel::resizeEvent(QResizeEvent* event) {
  if (held_ && held_->width() != width()) held_->resize(width(), held_->height());
  TebControlPanel::resizeEvent(event);
}

TebItemListFrame::TebItemListFrame(const std::string& panelClass, QWidget* parent, TSide buttons) : QFrame(parent) {
  actADD = ListAction(this, QStyle::SP_FileIcon, "Add", "actADD");
  actDelete = ListAction(this, QStyle::SP_TrashIcon, "Delete", "actDelete");
  connect(actADD, &QAction::triggered, this, [this] { AddItem(); });
  connect(actDelete, &QAction::triggered, this, [this] {
    if (const int selected = SelectedRow(); selected >= 0) ebControlGrid1->RemovePanel(selected, true);
    // The rows below move up, so a remembered 2 would now mean the former row 3 and a second
    // Delete would remove it.
    lastRow_ = -1;
    UpdateActions();
    if (OnItemsChanged) OnItemsChanged();
  });
  // Made in reading order, which is the order Tab takes through them:
  // buttons on the left before the grid, on the right after it.
  QWidget* side = nullptr;
  auto makeSide = [&] {
    side = new QWidget(this);
    // A click on a button of the column stops here, not at a scroll area
    // around the list, which would take the focus and end the row's choice
    // before Delete sees it.
    side->setFocusPolicy(Qt::ClickFocus);
    side_ = new QVBoxLayout(side);
    side_->setContentsMargins(2, 2, 2, 2);
    RzToolButton1 = ListToolButton(side, actADD, "RzToolButton1");
    RzToolButton2 = ListToolButton(side, actDelete, "RzToolButton2");
    side_->addWidget(RzToolButton1);
    side_->addWidget(RzToolButton2);
    side_->addStretch();
  };
  if (buttons == TSide::Left) makeSide();
  ebControlGrid1 = new TebControlGrid(this);
  ebControlGrid1->setObjectName("ebControlGrid1");
  ebControlGrid1->SetPanelClassName(panelClass);
  ebControlGrid1->SetRowSelectColour(palette().color(QPalette::ToolTipBase));
  if (buttons == TSide::Right) makeSide();
  body_ = new QHBoxLayout(this);
  body_->setContentsMargins(0, 0, 0, 0);
  if (buttons == TSide::Left) body_->addWidget(side);
  body_->addWidget(ebControlGrid1, 1);
  if (buttons == TSide::Right) body_->addWidget(side);
  // Delete follows the grid's selection; the row stays chosen while the
  // focus moves from it to the list's own buttons, so Tab reaches Delete.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // A selection in the grid wins. Without one, the remembered row survives only while the focus
    // is on the column or a direct child of it; focus elsewhere, or none at all, forgets it.
    if (const int selected = ebControlGrid1->GetSelectedIndex(); selected >= 0)
      lastRow_ = selected;
    else if (QWidget* column = RzToolButton1->parentWidget(); !now || (now != column && now->parentWidget() != column))
      lastRow_ = -1;
    UpdateActions();
  });
  // Called from a constructor, this runs the version of this class and not an override, so a
  // derived class must set the state of its own actions itself.
  UpdateActions();
}

// The focus leaves the children while the widget goes: no more notices.
TebItemListFrame::~TebItemListFrame() { disconnect(qApp, nullptr, this, nullptr); }

int TebItemListFrame::SelectedRow() const {
  const int selected = ebControlGrid1->GetSelectedIndex();
  // A remembered index at or past the end counts as none: 4 is dropped when only four rows are
  // left.
  return selected >= 0 ? selected : lastRow_ < GetCount() ? lastRow_ : -1;
}

void TebItemListFrame::UpdateActions() { actDelete->setEnabled(SelectedRow() >= 0); }

TebControlPanel* TebItemListFrame::AddItem() {
  // The count is read before the row exists, so numbering starts at 0: with BasePath "A" the first
  // row is "A.0".
  TebControlPanel* panel = ebControlGrid1->AddPanel(BasePath + "." + std::to_string(GetCount()), Tag);
  UpdateActions();
  if (OnItemsChanged) OnItemsChanged();
  return panel;
}

void TebItemListFrame::AddExpandImages() {
  imgCollapseAll = ListImage(side_->parentWidget(), QStyle::SP_ArrowUp, "Collapse All", "imgCollapseAll", this);
  imgExpandAll = ListImage(side_->parentWidget(), QStyle::SP_ArrowDown, "Expand All", "imgExpandAll", this);
  // The column must end with its stretch, since count() - 1 is taken as the stretch's place. With
  // two buttons the images go in at 2 and then 3, below the buttons, and the stretch stays last.
  side_->insertWidget(side_->count() - 1, imgCollapseAll);
  side_->insertWidget(side_->count() - 1, imgExpandAll);
}

bool TebItemListFrame::eventFilter(QObject* watched, QEvent* event) {
  // Both images are null until AddExpandImages is called, so lists without them never match here.
  if (event->type() == QEvent::MouseButtonRelease && watched && (watched == imgCollapseAll || watched == imgExpandAll))
    SetAllExpanded(watched == imgExpandAll);
  return QFrame::eventFilter(watched, event);
}

}  // namespace qv
