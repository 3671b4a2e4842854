// The root of a panel tree and the container that hosts one archetype
// under it, with the request header of the result (its own editing model
// holding the patient and the ordered service).
#pragma once

#include <QPushButton>
#include <functional>
#include <memory>

#include "editing/editing_model.h"
#include "editing/ui/hl7_combos.h"
#include "forms/ui/group_panels.h"

namespace qv {

class TArchetype;

class TRootArchetypePanel : public TArchetypePanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  // Its own notes line, then every child from an empty path of its own.
  void WriteResult(IHL7ResultBuilder& builder, const std::string& path) override;
};

// What the "Edit" button opens over the container's model: the request
// details editor; true when the user confirmed.
using TRequestDetailsEditor = std::function<bool(THL7EditingModel& model)>;
// Installed by the host; without one the button does nothing.
void SetRequestDetailsEditor(TRequestDetailsEditor editor);

class TArchetypeContainerPanel : public TDataGroupPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  ~TArchetypeContainerPanel() override;

  void BuildFromArchetype(TArchetype& archetype);
  // The last child marked as archetype root (for that archetype ID).
  TDataGroupPanel* FindRootGroup() const;
  TDataGroupPanel* FindRootGroupFor(const std::string& archetypeID) const;
  void LoadFromObservation(const Ref<IOCLObservation>& observation, bool resetEdit);
  // Raises "Failed to find a root node" without an archetype root.
  void LoadSubtree(TArchetypeNode* node) override;
  void LoadFromNode(TArchetypeNode* node) override;
  void LoadSegment(const std::string& segmentName, const Ref<IInterface>& segment) override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
  void Command(uint8_t kind, const std::string& text, int32_t level, const std::string& path,
               TRzErrorHandler* handler = nullptr) override;
  void SetMessageType(const std::string& text) { messageType_ = text; }
  const std::string& GetMessageType() const { return messageType_; }
  // Runs what the "Edit" button runs.
  void EditRequestDetails();

  THL7EditingModel& EditingModel() const { return *model_; }
  THL7CEComboBox* OrderBox() const { return order_; }
  THL7XPNComboBox* PatientBox() const { return patient_; }
  QPushButton* EditButton() const { return edit_; }

 private:
  std::unique_ptr<THL7EditingModel> model_;
  THL7CEComboBox* order_ = nullptr;
  THL7XPNComboBox* patient_ = nullptr;
  QPushButton* edit_ = nullptr;
  std::string messageType_;
};

}  // namespace qv
