// A one-line score made of several terms (a score a day of the week): a
// small number edit a term with "+" between them, "=" and the read-only
// total. The whole reads "3 + 4 + 0 = 7" and is given as a coded element
// with the total as its ordinal.
#pragma once

#include <QFrame>
#include <QSpinBox>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "platform/interfaced.h"

namespace qv {

class THL7Series : public QFrame, public TObject {
  Q_OBJECT

 public:
  explicit THL7Series(QWidget* parent = nullptr);
  std::string ClassName() const override { return "THL7Series"; }

  // The most terms a series holds.
  static constexpr int kMaxTerms = 366;
  // Above 0 and changed: the term edits are built anew (at most kMaxTerms).
  void SetTermCount(int count);
  int GetTermCount() const { return termCount_; }
  // The bounds of one term, used from the next rebuild on.
  void SetMaxValue(int value) { maxValue_ = value; }
  int GetMaxValue() const { return maxValue_; }
  void SetMinValue(int value) { minValue_ = value; }
  void BeginUpdate() { ++updateCount_; }
  // The outermost one rebuilds.
  void EndUpdate();

  // 0 before the edits are built.
  int GetTotal() const;
  // "3 + 4 + 0 = 7".
  std::string GetValueText() const;
  // A new coded element: text GetValueText, alternate identifier the total,
  // alternate coding system "ORDINAL".
  Ref<IHL7CE> GetValue() const;
  // Fills the terms from such a text (the last number, the old total, is
  // not used); a term above its edit's largest value raises that bound.
  // Inside an update raises EAssertionFailed "Cannot set value during
  // construction or update".
  void SetValueText(const std::string& text);

  // After every new total.
  std::function<void()> OnChange;

  // The term edits in order; the total edit.
  QSpinBox* Term(int index) const;
  QSpinBox* TotalEdit() const { return total_; }

 private:
  void RebuildTerms();
  void RecalcTotal();

  int termCount_ = 0;
  int maxValue_ = 0;
  int minValue_ = 0;
  int updateCount_ = 0;
  // Every child in the order made, under its kind ("EDIT", "PANEL",
  // "EDITTOTAL"); term k is entry 2k.
  std::vector<std::pair<std::string, QWidget*>> controls_;
  QSpinBox* total_ = nullptr;
};

}  // namespace qv
