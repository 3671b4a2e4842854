// The base of every panel of a data-entry form: one panel per definition
// node, stacked from the top inside its parent's client area. A panel owns
// its place in the tree (parent, children, depth, path), its frame (a header
// that folds it, a top row for label and controls with the tools strip, a
// client area for the children), its node and term, and what all panels
// share: the node's GELLO rules, a change passed through the tree, commands
// broadcast from the root, loading from a message node and writing a result.
// TPanelObservation is a panel as the rules see it.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <functional>
#include <string>
#include <vector>

#include "archetype/data_item.h"
#include "forms/archetype_hl7_reader.h"
#include "forms/ui/archetype_ui_controller.h"
#include "editing/hl7_result_builder.h"
#include "framework/error_handler.h"
#include "gello/bindings/ocl_observation.h"
#include "platform/interfaced.h"

namespace qv {

class TCollapsedPanel;
class TOpenedImage;
class TArchetypePanel;

// The panels in creation order; the list owns none of them.
class TArchetypePanelList {
 public:
  void Add(TArchetypePanel* panel) { items_.push_back(panel); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  TArchetypePanel* Items(int32_t index) const { return items_.at(static_cast<size_t>(index)); }
  bool Contains(const TArchetypePanel* panel) const;
  TArchetypePanel* Last() const { return items_.empty() ? nullptr : items_.back(); }
  void Remove(TArchetypePanel* panel);
  void Clear() { items_.clear(); }
  // The heights of all panels plus 1.
  int32_t TotalHeight() const;

 private:
  std::vector<TArchetypePanel*> items_;
};

using TPanelEvent = std::function<void(TArchetypePanel* panel, const std::string& text, int32_t number)>;

// Commands broadcast down a tree.
enum : uint8_t {
  pcFrameController = 0,
  pcValidate = 1,
  pcRecalculate = 3,
  pcHostCommand = 5,
  pcText = 7,
  pcLevelOfDetail = 10,
  pcSetBusy = 11
};

class TArchetypePanel : public QFrame, public TObject {
 public:
  // Panels are made by name through the class registry, then Create places
  // them in their tree.
  TArchetypePanel();
  ~TArchetypePanel() override;

  // The virtual constructor: the frame, parented to parentControl.
  virtual void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller);

  virtual void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {}
  virtual void NotifyParent();
  virtual void AfterRecalculate() {}
  // The isValid rule, shown or not; failures go to the handler only.
  virtual void CheckValidity(TRzErrorHandler* handler);
  virtual void VisibilityChanged() {}
  virtual void PanelEnter(QWidget* sender);
  virtual void PanelExit(QWidget* sender);
  virtual Ref<IOCLObservation> CreateObservation();
  // A GELLO null in the base.
  virtual Ref<IOCLAny> GetValue();
  virtual void MarkModified(QObject* sender);
  virtual void FirePanelEvent(const std::string& text, int32_t number);
  virtual void LoadFromNode(TArchetypeNode* node);
  virtual void SetFromObservation(const Ref<IOCLObservation>& observation) {}
  virtual void SetCurrentChild(TArchetypePanel* child);
  virtual void SetEnteredMark(bool flag) { enteredMark_ = flag; }
  virtual void SetFromValue(const Ref<IOCLAny>& value) {}
  virtual void WriteResult(IHL7ResultBuilder& builder, const std::string& path);
  virtual bool HasValue() { return true; }
  virtual void ArchetypeChanged(TArchetypePanel* sender, const Ref<IOCLObservation>& root);
  // Level carries the level of detail (kind 10); the error handler of kind
  // 1 travels beside it.
  virtual void Command(uint8_t kind, const std::string& text, int32_t level, const std::string& path,
                       TRzErrorHandler* handler = nullptr);
  virtual void BindElement(TDataElement* element);
  virtual void BindGroup(TDataGroup* group);
  virtual void LoadSubtree(TArchetypeNode* node);
  virtual void LoadSegment(const std::string& segmentName, const Ref<IInterface>& segment) {}
  virtual void MarkError(bool flag) {}
  virtual void Validate(TRzErrorHandler* handler);

  // A registered class by name, made a child of this panel; an unknown name
  // raises EClassNotFound and adds nothing.
  TArchetypePanel* AddChildPanel(const std::string& className);
  TArchetypeUIController* GetController() const;
  Ref<IOCLModel> GetModel() const;
  // The archetype path, such as [at0000][at0001][at0004]; computed once.
  const std::string& GetPath();
  bool IsShown() const { return shown_; }
  bool IsEntryRoot() const;
  bool IsSubscribedTo(TArchetypePanel* sender);
  Ref<IOCLObservation> GetRootObservation();
  TArchetypePanel* GetTopPanel();
  // Hidden: one pixel high, not invisible.
  void SetShown(bool flag);
  void SetCollapsed(bool flag);
  void SetItem(TDataItem* item);
  static std::string ChildPath(const std::string& path, int32_t index);
  void Relayout();
  // Over the subtree: shows the controls made since the form was shown,
  // hides what cannot be seen (the content of a hidden panel, a top row of
  // no height) and lets Tab take the controls in the order of the panels.
  // Run on the top panel at the next turn of the event loop after any
  // change, and at once by an action that moves the focus into a new row.
  void SyncControls();
  // The right edge of the rightmost control shown in the subtree.
  int ContentWidth() const;
  void ShowAddRowTool(const TPanelToolHandler& handler);
  void ShowDeleteRowTool(const TPanelToolHandler& handler);
  bool GetCollapsable() const { return collapsable_; }
  void SetCollapsable(bool flag);
  const std::string& GetCollapsedMessage() const { return collapsedMessage_; }
  void SetCollapsedMessage(const std::string& text);

  TArchetypePanel* GetParentPanel() const { return parentPanel_; }
  const TArchetypePanelList& Children() const { return children_; }
  TArchetypePanel* GetCurrentChild() const { return currentChild_; }
  TDataItem* GetItem() const { return item_; }
  const Ref<IHL7CE>& GetTerm() const { return term_; }
  int32_t GetDepth() const { return depth_; }
  void SetDepth(int32_t depth) { depth_ = depth; }
  bool IsModified() const { return modified_; }
  bool IsLoaded() const { return loaded_; }
  bool IsBusy() const { return busy_; }
  bool GetEnteredMark() const { return enteredMark_; }
  bool GetWriteIfEmpty() const { return writeIfEmpty_; }
  const std::string& GetObservationTime() const { return observationTime_; }
  void SetPanelEvent(TPanelEvent event) { panelEvent_ = std::move(event); }
  QWidget* ClientArea() const { return clientArea_; }
  QWidget* TopRow() const { return topRow_; }
  TToolsPanel* Tools() const { return tools_; }
  TCollapsedPanel* Header() const { return header_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The folded bar opens on a click, Space or Enter; the glyph folds.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Runs a rule; exceptions are logged and swallowed, leaving the panel as
  // it was.
  Ref<IOCLAny> RunRule(TConstraint* rule, const Ref<IOCLObservation>& first, const Ref<IOCLObservation>& second);
  // A Boolean rule's verdict and the reason it gave.
  TOCLBool RunBooleanRule(TConstraint* rule, const Ref<IOCLObservation>& first, const Ref<IOCLObservation>& second,
                          std::string& reason);
  void ApplyCalculated(const Ref<IOCLAny>& result);
  // With the builder's full-path switch and an archetype ID: the archetype
  // path as OBX-3's alternate identifier, named by the archetype's hash code
  // or ID. True when it was set.
  bool WriteArchetypePath(IHL7ResultBuilder& builder, const Ref<IHL7CE>& id);
  void SetBusy(bool busy) { busy_ = busy; }
  void SetLoaded(bool loaded) { loaded_ = loaded; }
  void SetModifiedFlag(bool modified) { modified_ = modified; }
  void SetBubbleUp(bool flag) { bubbleUp_ = flag; }
  // Takes a child out of the tree at once; the widget goes at the next turn
  // of the event loop (its own button may be the one being clicked).
  void DestroyChild(TArchetypePanel* child);
  bool GetBubbleUp() const { return bubbleUp_; }
  Ref<IHL7CE> term_;

 private:
  void FitWidths();
  // The height that holds the top row and the children as stacked.
  int StackedHeight() const;
  void ScheduleSync();
  void SyncVisibility();
  // The controls of the subtree in the order Tab should take them.
  void CollectTabOrder(std::vector<QWidget*>& order);
  // A folded panel shows its bar and hides what it holds, so that Tab
  // reaches the bar and nothing that cannot be seen.
  void ShowFold();
  bool folded_ = false;
  bool syncPending_ = false;
  bool bubbleUp_ = false;
  TArchetypePanel* currentChild_ = nullptr;
  bool collapsable_ = false;
  std::string collapsedMessage_;
  TCollapsedPanel* header_ = nullptr;
  QWidget* clientArea_ = nullptr;
  QWidget* topRow_ = nullptr;
  TToolsPanel* tools_ = nullptr;
  TArchetypePanel* parentPanel_ = nullptr;
  TOpenedImage* glyph_ = nullptr;
  TArchetypeUIController* controller_ = nullptr;
  bool modified_ = false;
  TDataItem* item_ = nullptr;
  bool loaded_ = false;
  int32_t depth_ = 0;
  std::string observationTime_;
  TPanelEvent panelEvent_;
  TArchetypePanelList children_;
  bool busy_ = true;
  bool enteredMark_ = false;
  std::string path_;
  bool hasPath_ = false;
  bool shown_ = true;
  bool writeIfEmpty_ = false;
};

// A panel as GELLO rules read it: an Observation whose code, components,
// value and OBX are taken from the panel at every call.
class TPanelObservation : public THL7RIM, public virtual IOCLObservation {
 public:
  explicit TPanelObservation(TArchetypePanel* panel);
  Ref<IGelloType> GetGelloType() override { return GelloObservationType; }
  std::string GetTypeName() override { return "Observation"; }
  std::string AsString() override;
  Ref<IOCLAny> InvokeMethod(const std::string& name, const Ref<IGelloList>& args) override;

  TArchetypePanel* GetPanel() const { return panel_; }
  Ref<IOCLCodedValue> GetObservationCode() override;
  Ref<IOCLInteger> GetComponentCount() override;
  Ref<IOCLObservation> GetComponent(const Ref<IOCLInteger>& index) override;
  Ref<IOCLObservationSequence> GetComponents() override;
  Ref<IOCLObservation> FindObservation(const Ref<IOCLString>& path) override;
  Ref<IOCLObservation> GetParentObservation() override;
  Ref<IOCLString> GetArchetypeId() override;
  Ref<IOCLAbsoluteTime> GetObservationDate() override;
  Ref<IOCLAny> GetObservationValue() override;
  Ref<IOCLString> GetValueType() override;
  Ref<IOCLAny> GetReferenceRange() override;
  Ref<IOCLAbsoluteTime> GetValueAsAbsoluteTime() override;
  Ref<IOCLCodedValue> GetValueAsCodedValue() override;
  Ref<IOCLPhysicalQuantity> GetValueAsPQ() override;
  Ref<IOCLReal> GetValueAsReal() override;
  Ref<IOCLString> GetValueAsString() override;
  Ref<IOCLSnomedUtterance> GetValueAsSD() override;
  Ref<IOCLString> GetDisplayString(const Ref<IOCLBoolean>& shortForm) override;
  // Whether the panel has no children.
  Ref<IOCLBoolean> IsLeaf();
  void SetObservationCode(const Ref<IOCLCodedValue>& code) override;
  // Built on first use from what the panel writes, then kept.
  Ref<IOBX> GetOBX() override;

 private:
  TArchetypePanel* panel_;
  // The OBX lives in the builder's message.
  Ref<THL7ResultBuilder> builder_;
  Ref<IOBX> obx_;
};

// The width at which a combo box shows its longest entry whole, with its
// frame and drop-down arrow; never less than `least`.
int ComboWidthForItems(const QComboBox* box, int least);

}  // namespace qv
