#include "clinical/ui/item_frame_panel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

void TebItemFramePanel::HoldFrame(QWidget* frame) {
  held_ = frame;
  frame->move(0, 0);
  frame->resize(width() > 0 ? width() : frame->width(), frame->height());
  frame->setPalette(palette());
  frame->installEventFilter(this);
  resize(width(), frame->height());
}

bool TebItemFramePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == held_ && event->type() == QEvent::Resize && height() != held_->height())
    resize(width(), held_->height());
  return TebControlPanel::eventFilter(watched, event);
}

void TebItemFramePanel::resizeEvent(QResizeEvent* event) {
  if (held_ && held_->width() != width()) held_->resize(width(), held_->height());
  TebControlPanel::resizeEvent(event);
}

TebItemListFrame::TebItemListFrame(const std::string& panelClass, QWidget* parent) : QFrame(parent) {
  actADD = new QAction(style()->standardIcon(QStyle::SP_FileIcon), "Add", this);
  actADD->setObjectName("actADD");
  actDelete = new QAction(style()->standardIcon(QStyle::SP_TrashIcon), "Delete", this);
  actDelete->setObjectName("actDelete");
  connect(actADD, &QAction::triggered, this, [this] {
    ebControlGrid1->AddPanel(BasePath + "." + std::to_string(GetCount()), Tag);
    UpdateActions();
  });
  connect(actDelete, &QAction::triggered, this, [this] {
    if (const int selected = ebControlGrid1->GetSelectedIndex(); selected >= 0)
      ebControlGrid1->RemovePanel(selected, true);
    UpdateActions();
  });
  auto* side = new QWidget(this);
  side_ = new QVBoxLayout(side);
  side_->setContentsMargins(2, 2, 2, 2);
  RzToolButton1 = new QToolButton(side);
  RzToolButton1->setObjectName("RzToolButton1");
  RzToolButton1->setDefaultAction(actADD);
  RzToolButton2 = new QToolButton(side);
  RzToolButton2->setObjectName("RzToolButton2");
  RzToolButton2->setDefaultAction(actDelete);
  side_->addWidget(RzToolButton1);
  side_->addWidget(RzToolButton2);
  side_->addStretch();
  ebControlGrid1 = new TebControlGrid(this);
  ebControlGrid1->setObjectName("ebControlGrid1");
  ebControlGrid1->SetPanelClassName(panelClass);
  ebControlGrid1->SetRowSelectColour(palette().color(QPalette::ToolTipBase));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(side);
  layout->addWidget(ebControlGrid1, 1);
  // Delete follows the grid's selection.
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
  UpdateActions();
}

// The focus leaves the children while the widget goes: no more notices.
TebItemListFrame::~TebItemListFrame() { disconnect(qApp, nullptr, this, nullptr); }

void TebItemListFrame::UpdateActions() { actDelete->setEnabled(ebControlGrid1->GetSelectedIndex() >= 0); }

}  // namespace qv
