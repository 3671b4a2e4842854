// The quantity panel: a number (or a structured value such as "<5" or
// "1 - 5") with its unit and reference range, written as an NM or SN OBX
// with the abnormal flag the range gives.
#pragma once

#include <QLabel>
#include <QLineEdit>

#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_edits.h"
#include "forms/ui/data_element_panel.h"

namespace qv {

class TQuantityData;

// Digits, "+", "-" and "." only (so "1-5" is one).
bool IsPlainNumberText(const std::string& text);
// Not plain, only blanks, signs, ".", digits, "<" and ">", and a digit.
bool IsStructuredNumberText(const std::string& text);
// Rounded half away from zero to that many decimals.
double RoundToDecimals(double value, int decimals);
// 1, 0.1, 0.01, and 0.001 for more decimals.
double StepOfDecimals(int decimals);
// "+", "++", "+++" above the range, "-", "--", "---" below, "" inside.
std::string AbnormalFlagOf(double value, double low, double high, int decimals);

class TPQArchetypePanel : public TDataElementPanel {
 public:
  TPQArchetypePanel() = default;
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;

  void BindElement(TDataElement* element) override;
  Ref<IOCLAny> GetValue() override;
  bool HasValue() override;
  void MarkModified(QObject* sender) override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  void AfterRecalculate() override;
  void VisibilityChanged() override;
  void Validate(TRzErrorHandler* handler) override;

  // The trimmed text in its display form; as typed when it is no number.
  std::string GetValueText();
  // The rounded number with the constraint's decimals, "." as separator.
  std::string DisplayForm(double value) const;

  THL7Edit* ValueEdit() const { return edit_; }
  THL7CEComboBox* UnitsBox() const { return units_; }
  QLineEdit* ReferenceRangeEdit() const { return range_; }
  // The abnormal flag: as the observation came, or as the range gives it
  // once the value is typed.
  QLabel* AbnormalFlagLabel() const { return flag_; }
  double GetOriginalValue() const { return originalValue_; }
  const std::string& GetOriginalValueText() const { return originalText_; }
  const std::string& GetDefaultUnit() const { return defaultUnit_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Decimals() const;
  // The boxes along the row, each wide enough for its text.
  void PlaceControls();
  // False when the box holds no such unit.
  bool SelectUnit(const std::string& unit);
  // Whether the quantity constraint names its units (an archetype's
  // design, not a panel made from a message alone).
  bool UnitsDesigned() const;
  void SetOriginal(double value, const std::string& text);
  // The flag the reference range gives the value ("" inside it, or without
  // a range).
  std::string RangeFlag();

  THL7Edit* edit_ = nullptr;
  QLabel* rangeCaption_ = nullptr;
  THL7CEComboBox* units_ = nullptr;
  QLabel* unitsCaption_ = nullptr;
  std::string originalText_;
  double originalValue_ = 0;
  QLineEdit* range_ = nullptr;
  QLabel* flag_ = nullptr;
  std::string defaultUnit_;
};

}  // namespace qv
