// What a panel tree shares: the controller holding the rules' GELLO model,
// the editor box whose painting is frozen while panels come and go, and the
// modified flag the box reads; and the strip of add-row and delete-row
// buttons on every panel's top row.
#pragma once

#include <QColor>
#include <QFrame>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QToolButton>
#include <functional>

#include "archetype/gello_link.h"

namespace qv {

class TArchetypePanel;

class TArchetypeUIController : public QObject {
 public:
  explicit TArchetypeUIController(QObject* owner = nullptr);

  // The editor box: its updates are off between the outermost BeginUpdate
  // and EndUpdate.
  QWidget* GetArchetypeContainer() const { return container_; }
  void SetArchetypeContainer(QWidget* container) { container_ = container; }
  // Kept for the host; no panel uses it.
  QMenuBar* GetMainMenu() const { return mainMenu_; }
  void SetMainMenu(QMenuBar* menu) { mainMenu_ = menu; }

  bool GetModified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }

  const Ref<IOCLModel>& GetOCLModel() const { return model_; }
  void SetOCLModel(const Ref<IOCLModel>& model) { model_ = model; }

  // The host's frame controller: the paper colour of an editing control
  // while it has the focus; invalid when the host has none.
  const QColor& GetFocusColour() const { return focusColour_; }
  void SetFocusColour(const QColor& colour) { focusColour_ = colour; }

  // Nest: only the outermost pair switches the box's updates.
  void BeginUpdate();
  void EndUpdate();
  int32_t GetUpdateCount() const { return updateCount_; }

 private:
  QPointer<QWidget> container_;
  QPointer<QMenuBar> mainMenu_;
  bool modified_ = false;
  Ref<IOCLModel> model_;
  QColor focusColour_;
  int32_t updateCount_ = 0;
};

// A tool's handler, bound to the panel that asked for the button.
using TPanelToolHandler = std::function<void(TArchetypePanel* target)>;

class TToolsPanel : public QFrame {
 public:
  explicit TToolsPanel(QWidget* parent = nullptr);
  void ShowAddRow(const TPanelToolHandler& handler, TArchetypePanel* target);
  void ShowDeleteRow(const TPanelToolHandler& handler, TArchetypePanel* target);
  void HideTools();
  // Null until first shown.
  QToolButton* AddButton() const { return add_; }
  QToolButton* DeleteButton() const { return delete_; }

 private:
  QToolButton* MakeButton(const char* hint, int imageIndex, int left);
  void Bind(QToolButton* button, const TPanelToolHandler& handler, TArchetypePanel* target);
  QToolButton* add_ = nullptr;
  QToolButton* delete_ = nullptr;
};

}  // namespace qv
