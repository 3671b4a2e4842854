// Growable lists of item frames (medications, providers, history items,
// allergies): a grid row that holds one item frame, the list frame with the
// grid and its "Add" and "Delete" buttons, and the side panel's parts.
//
//   void TebPRDSegmentPanel::CreateContent() { HoldFrame(frame_ = new TfrPRDSegment(this)); }
//   TfrPRDList::TfrPRDList(QWidget* parent) : TebItemListFrame("TebPRDSegmentPanel", parent) {}
#pragma once

#include <QFrame>
#include <QStyle>
#include <functional>
#include <string>

#include "terminology/ui/control_grid.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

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

// A row's two images that expand and collapse it: a click on one changes
// the row and goes no further, since the row around it would otherwise
// take the focus from the control the change focused. True for the
// images' mouse events.
bool ExpandImageEvent(QObject* watched, QEvent* event, QLabel* collapsed, QLabel* expanded,
                      const std::function<void(bool expand)>& setExpanded);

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
// selected row, enabled while there is one); lists whose rows expand add
// the "Collapse All" and "Expand All" images below the buttons.
class TebItemListFrame : public QFrame {
 public:
  enum class TSide { Left, Right };
  TebItemListFrame(const std::string& panelClass, QWidget* parent, TSide buttons = TSide::Left);
  ~TebItemListFrame() override;

  std::string BasePath;
  // Given to every row added.
  int Tag = 0;
  int GetCount() const { return ebControlGrid1->GetPanelCount(); }
  // What "Add" does: the new row.
  TebControlPanel* AddItem();
  // The row Delete removes: the one holding the focus, or the one that
  // held it before the focus went to the list's buttons; -1 for none.
  int SelectedRow() const;
  virtual void UpdateActions();
  // Every row's frame expanded or collapsed (the two images); rows that do
  // not expand change nothing.
  virtual void SetAllExpanded(bool on) {}
  // After a row was added or deleted by "Add" or "Delete".
  std::function<void()> OnItemsChanged;

  TebControlGrid* ebControlGrid1;
  QAction* actADD;
  QAction* actDelete;
  QToolButton* RzToolButton1;
  QToolButton* RzToolButton2;
  QLabel* imgCollapseAll = nullptr;
  QLabel* imgExpandAll = nullptr;

 protected:
  // The button column, for more below the two.
  QVBoxLayout* SideLayout() const { return side_; }
  // The frame's row of the button column and the grid.
  QHBoxLayout* BodyLayout() const { return body_; }
  // Appends the two images to the button column.
  void AddExpandImages();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QVBoxLayout* side_;
  QHBoxLayout* body_;
  int lastRow_ = -1;
};

}  // namespace qv
