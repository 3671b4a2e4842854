/*
 * Fills a drop-down list with concepts that match the typed text. Each filter change restarts a
 * one-shot timer; when it fires, Search hands the text to FResults and shows the rows found.
 * FLastSearched ties the steps together: it stops the same text from being searched twice, and
 * taking a row clears it. The derived combos differ in their pause and in how they set up
 * FResults.
 */
#include "terminology/ui/snomed_lite_combo.h"

#include "framework/framework.h"
#include "framework/ui/auto_cursor.h"
#include "hl7/hl7_values.h"
#include "platform/ui/qt_text.h"

namespace qv {

// What both share.

TebSnomedResultSetCombo::TebSnomedResultSetCombo(QWidget* Owner, int SearchInterval)
    : TebCodedValueComboBase(Owner), FResults(MakeRef<TSnomedLiteResultSet>()) {
  FTimer.setSingleShot(true);
  FTimer.setInterval(SearchInterval);
  connect(&FTimer, &QTimer::timeout, this, [this] { Search(); });
  SetOnFilterChanged([this](QObject*) { BoxFilterChanged(); });
  // FResults is read at the moment a title is needed, so a set exchanged by SetFragmentName is
  // used without connecting again.
  SetOnNeedDisplayText([this](QObject*, int Index, int, std::string& Text) { FResults->GetTitle(Index, Text); });
  SetOnItemSelected([this](QObject*) { BoxItemSelected(); });
}

void TebSnomedResultSetCombo::BoxFilterChanged() {
  // Restarted on every change: the search waits for a pause in the typing.
  FTimer.start();
}

void TebSnomedResultSetCombo::Search() {
  FTimer.stop();
  const std::string filter = Filter();
  if (filter == FLastSearched) return;
  // The old rows go before the filter changes; if the search throws, the list stays empty instead
  // of pointing into a former result.
  SetItemCount(0);
  Ref<IInterface> busy = HourglassCursor();
  try {
    FResults->SetFilter(filter);
  } catch (const std::exception& e) {
    // Nothing found; the log says why (a timer has no caller to tell).
    if (Ref<IebLog> log = GetFramework()->GetLog()) log->LogException(e);
    // Remembered after a failure too, or the same text would be tried and logged again at the next
    // pause.
    FLastSearched = filter;
    return;
  }
  const int count = FResults->Count();
  SetItemCount(count);
  FLastSearched = filter;
  if (count > 0) {
    SetWidestText(FResults->GetLongestTitle());
    DropDown();
  }
}

void TebSnomedResultSetCombo::GetStatusText(int Index, std::string& Text) {
  Text = Index < 0 ? std::string() : "Synonyms required here!";
}

void TebSnomedResultSetCombo::BoxItemSelected() {
  TSettingText quiet(*this);
  FResults->GetItem(Box()->ChosenIndex, FValue);
  // Drops a pending search and forgets the last text, so typing the same words after a choice
  // searches again.
  FTimer.stop();
  FLastSearched.clear();
  setText(ToQString(FValue->GetText()));
  setCursorPosition(static_cast<int>(text().size()));
  CloseUp();
  ValueChosen = true;
  if (OnValueSelected) OnValueSelected(this);
}

// With an identifier present the text on screen is ignored. The caller gets the held element
// itself, not a copy.
Ref<IHL7CE> TebSnomedResultSetCombo::GetValue() {
  if (FValue->GetIdentifier().empty()) FValue->SetText(Text());
  return FValue;
}

void TebSnomedResultSetCombo::SetValue(const Ref<IHL7CE>& Source) { ShowValue(Source); }

// The local database.

TebSnomedLiteSelectionCombo::TebSnomedLiteSelectionCombo(QWidget* Owner) : TebSnomedResultSetCombo(Owner, 700) {
  setObjectName("SnomedLiteSelectionCombo");
}

// The limits go in before the base class starts the timer, so the search that follows runs with
// them. Codes given through SetChildofCodes reach FResults only here.
void TebSnomedLiteSelectionCombo::BoxFilterChanged() {
  FResults->SetTopLevelConcept(FTopLevelConcept);
  FResults->SetChildOf(FChildofCodes);
  TebSnomedResultSetCombo::BoxFilterChanged();
}

void TebSnomedLiteSelectionCombo::SetTopLevelConcept(TsmTopLevelConcept Value) {
  if (Value == FTopLevelConcept) return;
  FTopLevelConcept = Value;
  const std::string filter = Filter();
  if (filter.empty()) return;
  FTimer.stop();
  FResults->SetFilter(filter);
  SetItemCount(FResults->Count());
  FLastSearched = filter;
}

void TebSnomedLiteSelectionCombo::SetValue(const Ref<IHL7CE>& Source) {
  TebSnomedResultSetCombo::SetValue(Source);
  if (OnValueSelected) OnValueSelected(this);
}

void TebSnomedLiteSelectionCombo::ApplyQuery(const Ref<ISMQuery>& Query) {
  if (!Query) return;
  if (Query->ChildOfCount() == 0) {
    if (!Query->GetRootConcept().empty()) SetTopLevelConcept(TopLevelConceptFromID(Query->GetRootConcept()));
  } else {
    // Negated entries are skipped: 11, negated 12 and 13 give "11, 13", and with "10" already held
    // the result is "10, 11, 13".
    std::string codes;
    for (int i = 0; i < Query->ChildOfCount(); ++i) {
      Ref<IsmRelationOf> entry = Query->ChildOfItem(i);
      if (!entry || entry->Negated()) continue;
      if (!codes.empty()) codes += ", ";
      codes += entry->Concept();
    }
    // Codes already held are kept, the new ones follow after ", ".
    if (!codes.empty()) FChildofCodes += (FChildofCodes.empty() ? "" : ", ") + codes;
  }
  if (!Query->GetSearchText().empty()) FLastSearched = Query->GetSearchText();
}

// A code set.

TebSnomedFragmentSelectionCombo::TebSnomedFragmentSelectionCombo(QWidget* Owner)
    : TebSnomedResultSetCombo(Owner, 200) {
  setObjectName("SnomedFragmentSelectionCombo");
}

void TebSnomedFragmentSelectionCombo::SetFragmentName(const std::string& Value) {
  if (Value == FFragmentName) return;
  // An empty name keeps the code set filtered so far.
  if (!Value.empty()) FResults = MakeRef<TSnomedFramentResultSet>(Value, std::string());
  // Reached only once the new set exists: if building it throws, the old name and the old set both
  // stay.
  FFragmentName = Value;
}

}  // namespace qv
