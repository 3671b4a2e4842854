// The scrolling box that hosts the panel tree of a data-entry form: it makes
// the root panel and the controller, adds archetypes to the tree, places the
// nodes of an archetyped message (results, referrals) in it, hands GELLO
// observations to the containers that hold their archetype and writes what
// was entered into a result builder.
//
//   TQvArchetypeEditorBox box;
//   box.AddArchetype(collection, 0);
//   box.LoadFromReader(reader);           // the message's values
//   box.WriteHL7(builder, "");            // every shown panel's OBX
#pragma once

#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "editing/hl7_result_builder.h"
#include "forms/archetype_hl7_reader.h"
#include "forms/ui/archetype_ui_controller.h"

namespace qv {

class TArchetypeContainerPanel;
class TArchetypePanel;
class TRootArchetypePanel;

class TQvArchetypeEditorBox : public QScrollArea {
 public:
  explicit TQvArchetypeEditorBox(QWidget* parent = nullptr);
  ~TQvArchetypeEditorBox() override;

  // Made on first use; every call points the controller at this box.
  TArchetypeUIController* GetController();
  // The box does not own a controller set from outside.
  void SetController(TArchetypeUIController* controller);
  TRootArchetypePanel* GetRootPanel();

  // Archetype number index of the collection joins the form.
  void AddArchetype(const Ref<IArchetypeCollection>& collection, int32_t index);
  // Shows the values of a read message; panels for its segments and
  // archetypes are added where they are missing.
  void LoadFromReader(const Ref<IArchetypedMessageReader>& reader);
  // The observation goes to the first container holding its archetype, else
  // to the last container; false when the tree has no container.
  bool LoadObservation(const Ref<IOCLObservation>& observation, bool reset);
  virtual void WriteHL7(IHL7ResultBuilder& builder, const std::string& prefix);
  // Null before the first archetype.
  Ref<IArchetypeCollection> GetLastCollection() const;

  TArchetypeContainerPanel* ContainerPanel() const { return container_; }
  // The container of an ORU's request segments; cleared at each load.
  TArchetypeContainerPanel* ResultContainer() const { return resultContainer_; }
  const std::string& MessageType() const { return messageType_; }
  const std::string& TriggerEvent() const { return triggerEvent_; }

  // What a node the box has no panel for is reported through; a message
  // box unless replaced.
  std::function<void(const std::string& text)> ShowMessage;

 protected:
  virtual void AddFirstArchetype(const Ref<IArchetypeCollection>& collection, int32_t index);
  // One line a wheel step, whatever the desktop's setting.
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AddNodePanels(TArchetypeNode* node, TArchetypePanel* panel);
  // An OBX no installed archetype matches: a panel of its value kind under
  // the root, when its kind names one.
  void AddUnmatchedPanel(TArchetypeNode* node);
  // Updates of the box off for the duration.
  template <class F>
  void Frozen(F&& work);

  QPointer<TArchetypeUIController> controller_;
  TArchetypeContainerPanel* container_ = nullptr;
  std::string messageType_;
  std::vector<Ref<IArchetypeCollection>> collections_;
  std::vector<Ref<IArchetypedMessageReader>> readers_;
  TRootArchetypePanel* root_ = nullptr;
  TArchetypePanel* providerHost_ = nullptr;
  std::vector<std::unique_ptr<TNullArchetypedItem>> placeholders_;
  std::string triggerEvent_;
  TArchetypeContainerPanel* resultContainer_ = nullptr;
};

}  // namespace qv
