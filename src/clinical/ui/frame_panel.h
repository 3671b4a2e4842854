// What the clinical lists share besides their rows (item_frame_panel.h):
// the list-wide change of every row inside one update of the grid; the side
// panel's buttons and images.
#pragma once

#include <QStyle>
#include <functional>

#include "clinical/ui/item_frame_panel.h"
#include "terminology/ui/control_grid.h"

class QAction;
class QLabel;
class QToolButton;

namespace qv {


// Scrolls the grid to the top and changes every panel inside one update;
// the update ends also when a change fails.
void ChangeEveryPanel(TebControlGrid& grid, const std::function<void(TebControlPanel* panel)>& change);

// The parts of a list's side panel: an action with a standard icon, a
// flat tool button showing it, and an image the owner's event filter hears
// clicks on.
QAction* ListAction(QObject* owner, QStyle::StandardPixmap icon, const char* text, const char* name);
QToolButton* ListToolButton(QWidget* parent, QAction* action, const char* name);
QLabel* ListImage(QWidget* parent, QStyle::StandardPixmap icon, const char* hint, const char* name, QObject* filter);

}  // namespace qv
