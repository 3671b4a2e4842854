// The element panels that record a coded value chosen among the local
// codes of a reference-section constraint, as a list or as radio buttons,
// and the Boolean shown as radio buttons. Each writes a CE OBX in the
// common shape, with the date of observation in OBX-14 when it has one.
#pragma once

#include <QButtonGroup>
#include <QFrame>
#include <vector>

#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "forms/ui/data_element_panel.h"

namespace qv {

class THL7Series;
class TSnomedLookupCombo;
class TebSnomedSelectionCombo;
class TebSnomedLiteSelectionCombo;
class TebSnomedFragmentSelectionCombo;

// Radio buttons for a list of choices, one column each or one row each.
class TChoiceRadioGroup : public QFrame {
 public:
  explicit TChoiceRadioGroup(QWidget* parent = nullptr);
  void SetChoices(const std::vector<QString>& texts, bool horizontal);
  int Count() const { return static_cast<int>(buttons_.size()); }
  // -1 for none.
  int Selected() const;
  void Select(int index);
  QAbstractButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }
  // The width at which no caption is cut (equal columns when horizontal).
  int NeededWidth() const;
  QButtonGroup* Group() const { return group_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Place();
  QButtonGroup* group_;
  std::vector<QAbstractButton*> buttons_;
  bool horizontal_ = false;
};

// The coded value as GELLO reads it: a SNOMED CT expression over the
// identifier in "SNOMED-CT" (or the alternate one), else a coded value.
Ref<IOCLAny> CodedValueOf(const Ref<IHL7CE>& ce);
// A copy in which an alternate code without a primary one becomes the
// primary one, and a missing text comes from the alternate text.
Ref<IHL7CE> PromotedCE(const Ref<IHL7CE>& ce);

// What the reference-section panels share: the date of observation.
class TCodedEntryArchetypePanel : public TDataElementPanel {
 public:
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
  void LoadFromNode(TArchetypeNode* node) override;
  THL7DateEdit* DateEdit() const { return date_; }

 protected:
  // The date edit right of the main control.
  void CreateDateEdit(QWidget* mainControl);
  void LoadDate(const Ref<IOBX>& obx);
  bool IsAssumedCE(const Ref<IHL7CE>& ce) const;
  // Status, term, "CE" and the promoted copy of the value.
  void FillCodedOBX(const Ref<IOBX>& obx, const Ref<IHL7CE>& ce);

 private:
  THL7DateEdit* date_ = nullptr;
};

class TReferenceSectionArchetypePanel : public TCodedEntryArchetypePanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindElement(TDataElement* element) override;
  void VisibilityChanged() override;
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  THL7CEComboBox* ListBox() const { return list_; }

 private:
  // The selected entry, or the typed text as a CE of text only.
  Ref<IHL7CE> CurrentCE() const;
  THL7CEComboBox* list_ = nullptr;
};

class TReferenceSectionRadioArchetypePanel : public TCodedEntryArchetypePanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindElement(TDataElement* element) override;
  void VisibilityChanged() override;
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  TChoiceRadioGroup* RadioGroup() const { return radio_; }
  int DefaultIndex() const { return defaultIndex_; }

 protected:
  // The buttons for the choices, the default selected; the row follows the
  // group's height.
  void ShowChoices(const Ref<IHL7CEList>& choices, bool horizontal, int width);
  Ref<IHL7CE> SelectedCE() const;
  int FindChoice(const Ref<IHL7CE>& ce) const;
  Ref<IHL7CEList> choices_;
  int defaultIndex_ = -1;

 private:
  TChoiceRadioGroup* radio_ = nullptr;
};

// A choice among the ordinals of the constraint, written through the
// element's ordinal binding.
class TCodedOrdinalArchetypePanel : public TDataElementPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindElement(TDataElement* element) override;
  bool HasValue() override { return list_->currentIndex() >= 0; }
  Ref<IOCLAny> GetValue() override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  THL7CEComboBox* ListBox() const { return list_; }

 private:
  THL7CEComboBox* list_ = nullptr;
};

class TCodedOrdinalRadioArchetypePanel : public TReferenceSectionRadioArchetypePanel {
 public:
  void BindElement(TDataElement* element) override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
  bool HasValue() override { return RadioGroup()->Selected() >= 0; }
  Ref<IOCLAny> GetValue() override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
};

// The ordinals of an element as CEs: the term of each code, with the value
// as alternate identifier in "ORDINAL".
Ref<IHL7CEList> OrdinalChoices(TDataElement* element);
// The written or GELLO form of the ordinal at that position; a GELLO
// concept "0" in "ORDINAL" for none.
Ref<IHL7CE> OrdinalCE(TDataElement* element, int index);

// A score a day (ordinal by day): the day series' terms and total, written
// as a CE whose text reads "3 + 4 + 0 = 7" and whose ordinal is the total.
class TCodedOrdinalByDayArchetypePanel : public TDataElementPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindElement(TDataElement* element) override;
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  THL7Series* Series() const { return series_; }

 private:
  THL7Series* series_ = nullptr;
};

// A concept picked through a terminology search box; the four members
// differ in the box and in what the constraint's query sets on it.
class TSnomedPanelBase : public TCodedEntryArchetypePanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindElement(TDataElement* element) override;
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  virtual Ref<IHL7CE> Concept() const = 0;
  virtual void SetConcept(const Ref<IHL7CE>& ce) = 0;
  QWidget* SearchBox() const { return box_; }

 protected:
  // The search box, made by the member; the base places it.
  virtual QWidget* MakeBox(QWidget* parent) = 0;
  // The query of the constraint's one terminology choice.
  virtual void ApplyQuery(const std::string& query) {}
  void Changed();

 private:
  QWidget* box_ = nullptr;
};

class TSnomedArchetypePanel : public TSnomedPanelBase {
 public:
  Ref<IHL7CE> Concept() const override;
  void SetConcept(const Ref<IHL7CE>& ce) override;
  TSnomedLookupCombo* Box() const;

 protected:
  QWidget* MakeBox(QWidget* parent) override;
  void ApplyQuery(const std::string& query) override;
};

class TSimpleSnomedArchetypePanel : public TSnomedPanelBase {
 public:
  Ref<IHL7CE> Concept() const override;
  void SetConcept(const Ref<IHL7CE>& ce) override;
  TebSnomedSelectionCombo* Box() const;

 protected:
  QWidget* MakeBox(QWidget* parent) override;
  void ApplyQuery(const std::string& query) override;
};

class TSQLiteSnomedArchetypePanel : public TSnomedPanelBase {
 public:
  Ref<IHL7CE> Concept() const override;
  void SetConcept(const Ref<IHL7CE>& ce) override;
  TebSnomedLiteSelectionCombo* Box() const;

 protected:
  QWidget* MakeBox(QWidget* parent) override;
  void ApplyQuery(const std::string& query) override;
};

class TFragmentSnomedArchetypePanel : public TSnomedPanelBase {
 public:
  Ref<IHL7CE> Concept() const override;
  void SetConcept(const Ref<IHL7CE>& ce) override;
  TebSnomedFragmentSelectionCombo* Box() const;

 protected:
  QWidget* MakeBox(QWidget* parent) override;
  void ApplyQuery(const std::string& query) override;
};

class TBooleanRadioButtonPanel : public TReferenceSectionRadioArchetypePanel {
 public:
  void BindElement(TDataElement* element) override;
  Ref<IOCLAny> GetValue() override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
};

}  // namespace qv
