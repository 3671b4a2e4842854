// Panels of data groups: a captioned frame holding the panels of the
// group's items, and the header OBX that marks in a result where a group
// begins (a running line code, the group's name or path, its term).
#pragma once

#include <QLabel>

#include "forms/ui/archetype_panel.h"

namespace qv {

// The standard whose name marks openEHR structure in OBX-3.
inline constexpr const char* kEN13606 = "EN 13606";

class TDataGroupBasePanel : public TArchetypePanel {
 public:
  void WriteResult(IHL7ResultBuilder& builder, const std::string& path) override;
  bool HasValue() override;
  void BindGroup(TDataGroup* group) override;
  void Validate(TRzErrorHandler* handler) override;

  // Null when the panel has no group item.
  TDataGroup* GetGroup() const;
  int32_t CountWithValue();
  // Whether the group deserves a header OBX of its own.
  bool IsSignificantGroup() const;

 protected:
  // The term, or the identifier when it has no text.
  std::string TermDisplayText() const;
  // A new OBX at the path whose OBX-3 is the next line's LOINC code.
  Ref<IOBX> AddHeaderOBX(IHL7ResultBuilder& builder, const std::string& path);
  // OBX-2 "CE" and OBX-5 the group's term for the builder's terminology
  // and language.
  void WriteGroupTerm(IHL7ResultBuilder& builder, const Ref<IOBX>& obx);
  bool Significant(IHL7ResultBuilder& builder) const;
};

class TDataGroupPanel : public TDataGroupBasePanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  // Placed by depth whenever fetched.
  QLabel* GetCaption();
  bool GetArchetypeRoot() const { return archetypeRoot_; }
  void SetArchetypeRoot(bool flag) { archetypeRoot_ = flag; }

 private:
  QLabel* caption_ = nullptr;
  bool archetypeRoot_ = false;
};

class TGenericGroupArchetypePanel : public TDataGroupPanel {
 public:
  void Command(uint8_t kind, const std::string& text, int32_t level, const std::string& path,
               TRzErrorHandler* handler = nullptr) override;
  // Captions the panel and makes a child panel for every item.
  void BindGroup(TDataGroup* group) override;
};

class TSectionHeaderArchetypePanel : public TGenericGroupArchetypePanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
  void VisibilityChanged() override;
  void SetEnteredMark(bool flag) override;
  void BindGroup(TDataGroup* group) override;
  // Null until made.
  QLabel* Banner() const { return banner_; }

 private:
  void MakeBanner();
  QLabel* banner_ = nullptr;
};

class TRedundantPanel : public TGenericGroupArchetypePanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
};

class TReportHeaderArchetypePanel : public TGenericGroupArchetypePanel {
 public:
  void BindGroup(TDataGroup* group) override;
};

class TEVENTArchetypePanel : public TGenericGroupArchetypePanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
};

class THL7CEComboBox;
class TSnomedLookupCombo;

// A CODED_TEXT group: a list of the element's choices and a SNOMED CT
// search box whose concept is the value. The panel stays bound to the group
// (its term, rules and header checks); the element only fills the list.
class TCodedTextArchetypePanel : public TDataGroupBasePanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
  bool HasValue() override;
  void BindElement(TDataElement* element) override;
  void BindGroup(TDataGroup* group) override;
  THL7CEComboBox* ListBox() const { return list_; }
  TSnomedLookupCombo* SearchBox() const { return search_; }

 private:
  THL7CEComboBox* list_ = nullptr;
  TSnomedLookupCombo* search_ = nullptr;
};

class TChoiceArchetypePanel : public TDataGroupPanel {};
class TMessageTypeArchetypePanel : public TDataGroupPanel {};

}  // namespace qv
