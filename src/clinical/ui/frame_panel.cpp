/*
 * Runs one change over all rows of a grid as a single update, and builds the actions, buttons and
 * clickable images for the lists' side panels.
 */
#include "clinical/ui/frame_panel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

namespace qv {

void ChangeEveryPanel(TebControlGrid& grid, const std::function<void(TebControlPanel* panel)>& change) {
  grid.verticalScrollBar()->setValue(0);
  grid.BeginUpdate();
  try {
    for (int i = 0; i < grid.GetPanelCount(); ++i) change(grid.GetPanel(i));
  } catch (...) {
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
  // The button takes its icon, text and enabled state from the action and triggers it when
  // clicked.
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  return button;
}

QLabel* ListImage(QWidget* parent, QStyle::StandardPixmap icon, const char* hint, const char* name, QObject* filter) {
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  image->setToolTip(hint);
  image->setPixmap(parent->style()->standardIcon(icon).pixmap(16, 16));
  // A QLabel has no clicked signal, so the filter object sees its mouse events; the label does not
  // own that object.
  image->installEventFilter(filter);
  return image;
}

}  // namespace qv
