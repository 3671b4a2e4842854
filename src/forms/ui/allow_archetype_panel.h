// The archetype slot: the user picks an archetype of the archetype library
// and the panel grows a section of that archetype's panels in its place.
#pragma once

#include <QToolButton>
#include <functional>
#include <vector>

#include "archetype/archetype_library.h"
#include "editing/ui/hl7_combos.h"
#include "forms/ui/data_element_panel.h"
#include "framework/ui/login_forms.h"

namespace qv {

class TAllowArchetypePanel : public TDataElementPanel {
 public:
  ~TAllowArchetypePanel() override;
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  // The element, and the library's archetype IDs in the choice box.
  void BindElement(TDataElement* element) override;
  // The notes line and every child at its own path; the slot writes no
  // OBX of its own.
  void WriteResult(IHL7ResultBuilder& builder, const std::string& path) override;
  Ref<IOCLAny> GetValue() override;
  bool HasValue() override { return false; }

  // A section of the chosen archetype's panels under this one; nothing
  // without a choice or when the library does not hold it. The archetype's
  // definition must have one root node.
  void AddChosen();

  // The library the slot offers; tests give their own.
  static std::function<Ref<IQvADLManager>()>& Library();
  // How an error of the add button reaches the user; tests record it.
  TFormMessage message = ShowFormMessage;

  THL7CEComboBox* ChoiceBox() const { return box_; }
  QToolButton* AddButton() const { return add_; }
  QToolButton* DeleteButton() const { return delete_; }

 private:
  THL7CEComboBox* box_ = nullptr;
  QToolButton* add_ = nullptr;
  QToolButton* delete_ = nullptr;
  // The sections' panels are bound to nodes of these.
  std::vector<Ref<IArchetypeCollection>> collections_;
};

}  // namespace qv
