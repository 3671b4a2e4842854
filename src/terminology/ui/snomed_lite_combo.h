// The type-ahead combos that pick a SNOMED CT concept without a terminology
// server: TebSnomedLiteSelectionCombo searches the local terminology
// database as the user types (after a pause of 700 ms), optionally within
// one top-level hierarchy or below given concepts;
// TebSnomedFragmentSelectionCombo filters a named code set (after 200 ms).
// Both hold the chosen value as a coded element.
//
//   auto* combo = new TebSnomedLiteSelectionCombo(form);
//   combo->SetTopLevelConcept(tlClinicalFinding);
//   combo->OnValueSelected = [&](QObject*) { Use(combo->GetValue()); };
#pragma once

#include <QTimer>
#include <functional>
#include <string>

#include "terminology/snomed_result_sets.h"
#include "terminology/ui/selection_box.h"

namespace qv {

// What the two combos share: a result set, the value, and the search that
// runs once the user has paused typing.
class TebSnomedResultSetCombo : public TebCodedValueComboBase {
  Q_OBJECT

 public:
  TebSnomedResultSetCombo(QWidget* Owner, int SearchInterval);

  // The value; free text typed and never chosen becomes its text.
  Ref<IHL7CE> GetValue();
  // Shows the value's text without searching.
  virtual void SetValue(const Ref<IHL7CE>& Source);
  void GetStatusText(int Index, std::string& Text) override;

  // Fired when a value is taken from the list.
  std::function<void(QObject* Sender)> OnValueSelected;

  const Ref<ISnomedResultSet>& Results() const { return FResults; }
  const std::string& LastSearched() const { return FLastSearched; }
  QTimer& SearchTimer() { return FTimer; }
  // The search the timer runs, when the filter differs from the last one.
  void Search();

 protected:
  virtual void BoxFilterChanged();
  Ref<ISnomedResultSet> FResults;
  std::string FLastSearched;
  QTimer FTimer;

 private:
  void BoxItemSelected();
};

class TebSnomedLiteSelectionCombo : public TebSnomedResultSetCombo {
  Q_OBJECT

 public:
  explicit TebSnomedLiteSelectionCombo(QWidget* Owner = nullptr);

  // Comma-separated concepts whose descendants the search is limited to.
  const std::string& ChildofCodes() const { return FChildofCodes; }
  void SetChildofCodes(const std::string& Value) { FChildofCodes = Value; }
  // Kept only: the database answers at most 150 rows.
  int MaxMatches = 0;
  TsmTopLevelConcept TopLevelConcept() const { return FTopLevelConcept; }
  // A new hierarchy filters a typed text again at once.
  void SetTopLevelConcept(TsmTopLevelConcept Value);
  // Also fires OnValueSelected.
  void SetValue(const Ref<IHL7CE>& Source) override;
  // A query of a terminology binding: its hierarchy (without child-of
  // entries) or its child-of entries that are not negated, appended to
  // ChildofCodes; its search text becomes the last searched.
  void ApplyQuery(const Ref<ISMQuery>& Query);

 protected:
  void BoxFilterChanged() override;

 private:
  std::string FChildofCodes;
  TsmTopLevelConcept FTopLevelConcept = tlNull;
};

class TebSnomedFragmentSelectionCombo : public TebSnomedResultSetCombo {
  Q_OBJECT

 public:
  explicit TebSnomedFragmentSelectionCombo(QWidget* Owner = nullptr);

  const std::string& FragmentName() const { return FFragmentName; }
  // A new, non-empty name filters that code set from now on; a name that is
  // not a code set fails its assertion "Invalid Fragment name".
  void SetFragmentName(const std::string& Value);

 private:
  std::string FFragmentName;
};

}  // namespace qv
