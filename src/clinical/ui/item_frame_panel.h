// Growable lists of item frames (medications, providers): a grid row that
// holds one item frame, and the list frame with the grid and its "Add" and
// "Delete" buttons.
//
//   void TebPRDSegmentPanel::CreateContent() { HoldFrame(frame_ = new TfrPRDSegment(this)); }
//   TfrPRDList::TfrPRDList(QWidget* parent) : TebItemListFrame("TebPRDSegmentPanel", parent) {}
#pragma once

#include <QFrame>
#include <string>

#include "terminology/ui/control_grid.h"

class QAction;
class QToolButton;
class QVBoxLayout;

namespace qv {

// The frame sits at the row's top left as wide as the row, in the row's
// colours, and the row is as high as the frame whenever the frame changes
// height.
class TebItemFramePanel : public TebControlPanel {
  Q_OBJECT

 public:
  explicit TebItemFramePanel(QWidget* parent = nullptr) : TebControlPanel(parent) {}

 protected:
  // Places the frame and takes its height; the frame must be the panel's child.
  void HoldFrame(QWidget* frame);
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* held_ = nullptr;
};

// The grid of one registered panel class beside a column with "Add" (a new
// row named BasePath + "." + the row count, tagged Tag) and "Delete" (the
// selected row, enabled while there is one).
class TebItemListFrame : public QFrame {
 public:
  TebItemListFrame(const std::string& panelClass, QWidget* parent);
  ~TebItemListFrame() override;

  std::string BasePath;
  // Given to every row added.
  int Tag = 0;
  int GetCount() const { return ebControlGrid1->GetPanelCount(); }
  void UpdateActions();

  TebControlGrid* ebControlGrid1;
  QAction* actADD;
  QAction* actDelete;
  QToolButton* RzToolButton1;
  QToolButton* RzToolButton2;

 protected:
  // The button column, for more below the two.
  QVBoxLayout* SideLayout() const { return side_; }

 private:
  QVBoxLayout* side_;
};

}  // namespace qv
