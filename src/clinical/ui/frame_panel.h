// What the clinical lists share: a grid row that holds one entry frame, as
// high as the frame and making the frame as wide as itself; the list-wide
// change of every row inside one update of the grid; the side panel's
// buttons and images.
//
//   void TebMyPanel::CreateContent() { Host(frame_ = new TfrMyEntry(this)); }
#pragma once

#include <QStyle>
#include <functional>

#include "terminology/ui/control_grid.h"

class QAction;
class QLabel;
class QToolButton;

namespace qv {

class TebFramePanel : public TebControlPanel {
  Q_OBJECT

 public:
  explicit TebFramePanel(QWidget* parent = nullptr) : TebControlPanel(parent) {}

 protected:
  // Places the frame at the top left in the panel's colour; the panel
  // follows its height from now on.
  void Host(QWidget* frame);
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* hosted_ = nullptr;
};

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
