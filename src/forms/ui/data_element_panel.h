// The base of every panel that edits one value of a data element: its
// label, the rule that initialises it, the one-second change timer of the
// typing controls, and the common shape of writing an OBX.
#pragma once

#include <QLabel>
#include <QTimer>

#include "forms/ui/archetype_panel.h"

namespace qv {

class TDataElementPanel : public TArchetypePanel {
 public:
  TDataElementPanel() = default;

  void AfterRecalculate() override;
  void VisibilityChanged() override;
  void SetFromObservation(const Ref<IOCLObservation>& observation) override;
  // The base's state, then the value of an OBX node.
  void LoadFromNode(TArchetypeNode* node) override;
  void WriteResult(IHL7ResultBuilder& builder, const std::string& path) override;
  void BindElement(TDataElement* element) override;
  void MarkError(bool flag) override;
  void Validate(TRzErrorHandler* handler) override;
  // The common shape: a new OBX at the path when the panel holds a value
  // (or must write empty), filled by FillOBX, with the archetype path as
  // the alternate identifier when the builder asks for full paths.
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
  virtual void LoadFromOBX(const Ref<IOBX>& obx) {}
  virtual void FillOBX(const Ref<IOBX>& obx) {}

  // The item as an element; another item raises the invalid-cast error.
  TDataElement* GetElement() const;
  // Created on first use; placed by depth whenever fetched.
  QLabel* GetLabel();
  // The caption in full (the label may show it shortened).
  QString Caption();
  // Restarts the one-second quiet time after which the change is reported.
  void StartChangeTimer();
  QTimer* ChangeTimer() const { return timer_; }
  bool IsInitialised() const { return initialised_; }
  // "C" for a loaded value that was changed, "F" otherwise.
  std::string ResultStatus() const { return IsLoaded() && IsModified() ? "C" : "F"; }

 protected:
  void SetInitialised(bool flag) { initialised_ = flag; }

 private:
  QLabel* label_ = nullptr;
  bool initialised_ = false;
  QTimer* timer_ = nullptr;
};

// Registered for the archetypes that name them; they add nothing.
class TPatientArchetypePanel : public TDataElementPanel {};
class TRTOArchetypePanel : public TDataElementPanel {};

}  // namespace qv
