// A scrolling column of editing panels of one registered class, one panel
// per entry of a repeating record (a past-history item, an allergy). The
// grid makes panels by class name, keeps them in order under a text key,
// stacks them again whenever one changes height or goes, marks the panel
// holding the focus and lets the user reorder them by dragging one onto
// another.
//
//   TebControlGrid grid;
//   grid.SetPanelClassName("TAllergyPanel");     // registered with TClassRegistration
//   TebControlPanel* p = grid.AddPanel("penicillin", 0);
#pragma once

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class TebControlGrid;

// The base of the grid's panels; derived classes build their controls in
// CreateContent.
class TebControlPanel : public QFrame, public TObject {
  Q_OBJECT

 public:
  explicit TebControlPanel(QWidget* parent = nullptr);
  std::string ClassName() const override { return "TebControlPanel"; }

  // Builds the panel's controls; the grid calls it once it holds the panel.
  virtual void CreateContent() {}
  // Whether the panel holds data worth keeping.
  virtual bool HasContent() { return true; }
  // Puts the focus on the panel's first control.
  virtual void FocusFirst() {}

  int GetTag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  // The grid that holds the panel; null before it is inserted.
  TebControlGrid* Grid() const { return grid_; }

  // The format of the data a dragged panel carries.
  static constexpr const char* kDragFormat = "application/x-qv-control-panel";

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TebControlGrid;
  // The panel a drag carries, when it is one of this panel's grid.
  TebControlPanel* DraggedPanel(const QDropEvent* event) const;

  QPointer<TebControlGrid> grid_;
  int tag_ = 0;
  QPoint pressedAt_;
  bool pressed_ = false;
};

class TebControlGrid : public QScrollArea, public TObject {
  Q_OBJECT

 public:
  using TAddPanelEvent = std::function<void(TebControlGrid* sender, TebControlPanel* newPanel)>;

  explicit TebControlGrid(QWidget* parent = nullptr);
  ~TebControlGrid() override;
  std::string ClassName() const override { return "TebControlGrid"; }

  // Resolves the class at once: an unknown name raises EClassNotFound.
  void SetPanelClassName(const std::string& name);
  const std::string& GetPanelClassName() const { return panelClassName_; }
  QColor GetRowSelectColour() const { return rowSelectColour_; }
  void SetRowSelectColour(const QColor& colour) { rowSelectColour_ = colour; }
  int GetTag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  // Fired for every panel added.
  TAddPanelEvent onAddPanel;

  // A new panel of the panel class, inserted last. Without a panel class
  // raises EAssertionFailed "No default panel Class Defined"; a registered
  // class that is no panel raises EInvalidCast.
  TebControlPanel* AddPanel(const std::string& key, int tag);
  // Takes Panel last under Key and builds its content.
  void InsertPanel(const std::string& key, TebControlPanel* panel);
  int GetPanelCount() const { return static_cast<int>(panels_.size()); }
  TebControlPanel* GetPanel(int index) const;
  // -1 while no panel holds the focus.
  int GetSelectedIndex() const { return selected_; }
  // Freed (answering null) or handed back, then the rest stacked up.
  TebControlPanel* RemovePanel(int index, bool freeIt);
  // Frees every panel whose HasContent answers false.
  void RemoveEmptyPanels();
  // Nothing is stacked until the outermost EndUpdate; the panel selected at
  // BeginUpdate gets the focus back then.
  void BeginUpdate();
  void EndUpdate();
  // Puts Source before or after Target; nothing unless both are panels of
  // this grid.
  void MovePanel(QObject* source, QObject* target, bool before);

 protected:
  virtual void DoAddPanel(TebControlPanel* panel);
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TebControlPanel;
  int IndexOf(const QObject* panel) const;
  TebControlPanel* PanelHolding(QWidget* widget) const;
  void RestackPanels(int from);
  void PlaceInTabOrder(TebControlPanel* panel);
  void SetSelectedIndex(int index);
  void PanelEntered(TebControlPanel* panel);
  void PanelExited(TebControlPanel* panel);
  void FocusChanged(QWidget* old, QWidget* now);

  QWidget* content_;
  std::string panelClassName_;
  bool hasPanelClass_ = false;
  QColor rowSelectColour_;
  int tag_ = 0;
  std::vector<std::pair<std::string, TebControlPanel*>> panels_;
  int selected_ = -1;
  int remembered_ = -1;
  int updateCount_ = 0;
};

}  // namespace qv
