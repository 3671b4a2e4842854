/*
 * Turns typed text into a chosen product and its drug record. Each change of the filter restarts a
 * timer; when it fires, the result set runs the query and keeps the positions of the reply's
 * product rows, which the drop-down then reads by index. A choice, from the list or by a single
 * exact match, replaces the value, drops the drug held so far and then calls the handler. The drug
 * is loaded by GetDrug, or at once when SetValue is given a value of the drug coding system.
 */
#include "terminology/ui/mims_selection_combo.h"

#include "framework/framework.h"
#include "framework/ui/auto_cursor.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_values.h"
#include "platform/ui/qt_text.h"
#include "platform/text_case.h"
#include "terminology/ui/terminology_prompt.h"

namespace qv {

namespace {
constexpr int kAbbreviatedProducts = 3;
const char* const kMimsCodingSystem = "MIMS";
}  // namespace

// ---- TMIMSResultSet ----

Ref<IRDT> TMIMSResultSet::Row(int Index) {
  if (Index < 0 || Index >= GetItemCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  // FRows turns a list position into a segment position: with RDT segments at 3, 4 and 6, index 2
  // reads segment 6. The positions fit only the reply FQuery holds, so ClearResults empties both
  // together.
  return FQuery.GetRDT(FRows[static_cast<size_t>(Index)]);
}

Ref<IHL7CE> TMIMSResultSet::GetItemValue(int Index) {
  Ref<IMims_Product_Lookup_Results> row = As<IMims_Product_Lookup_Results>(Row(Index));
  return MakeRef<TDefaultCE>(row->Column5(), row->Column2(), kMimsCodingSystem);
}

void TMIMSResultSet::ClearResults() {
  FQuery.Clear();
  FRows.clear();
}

std::string TMIMSResultSet::GetItemIdentifier(int Index) {
  return As<IMims_Product_Lookup_Results>(Row(Index))->Column5();
}

int TMIMSResultSet::GetItemCount() { return static_cast<int>(FRows.size()); }

std::string TMIMSResultSet::GetItemText(int Index) { return As<IMims_Product_Lookup_Results>(Row(Index))->Column2(); }

std::string TMIMSResultSet::GetWidestText() {
  // An empty string means not yet worked out. Length is counted in bytes, not in pixels.
  if (!FWidestText.empty()) return FWidestText;
  for (int i = 0, n = GetItemCount(); i < n; ++i)
    if (std::string t = GetItemText(i); t.size() > FWidestText.size()) FWidestText = std::move(t);
  return FWidestText;
}

void TMIMSResultSet::SetFilter(const std::string& Text) {
  if (Text == FSearchText) return;
  // Stored before the search runs: if the query throws, the same text given again returns at once
  // and the results stay empty.
  FSearchText = Text;
  FWidestText.clear();
  RunProductSearch(false);
}

void TMIMSResultSet::RunProductSearch(bool Forced) {
  ClearResults();
  // With "as" the old rows are gone and nothing is asked; "asp" runs the query.
  if (!Forced && FSearchText.size() <= 2) return;
  FQuery.ProductNameQuery(FSearchText, kAbbreviatedProducts, 0, false);
  FQuery.Execute(mtMASTER);
  THL7MsgTranslator& reply = FQuery.GetHL7Decoder();
  // A negative FirstRow() ends the loop before it starts.
  for (int32_t i = FQuery.FirstRow(); i >= 0 && i <= FQuery.LastRow(); ++i)
    if (SameText(reply.GetSegmentName(i), "RDT")) FRows.push_back(i);
}

// ---- TebMIMSSelectionCombo ----

TebMIMSSelectionCombo::TebMIMSSelectionCombo(QWidget* Owner)
    : TebSelectionComboBase(Owner), FValue(MakeRef<TDefaultCE>()), FDrug(MakeRef<TebDrug>()),
      FResults(MakeRef<TMIMSResultSet>()) {
  setObjectName("MIMSSelectionCombo");
  // The timer repeats, so every way out of SearchTimerFired stops it.
  FTimer.setInterval(SearchPause);
  connect(&FTimer, &QTimer::timeout, this, [this] { SearchTimerFired(); });
  SetOnFilterChanged([this](QObject*) { FTimer.start(); });  // restarted: the search waits for a pause
  SetOnNeedDisplayText([this](QObject*, int Index, int, std::string& Text) { Text = FResults->GetItemText(Index); });
  SetOnItemSelected([this](QObject*) { BoxItemSelected(); });
  // An edit of the text after a choice drops the chosen drug.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
    FValue = MakeRef<TDefaultCE>();
    FValue->SetText(FromQString(typed));
    FDrug = nullptr;
  });
}

void TebMIMSSelectionCombo::SearchTimerFired() {
  const std::string filter = Filter();
  if (filter == FLastSearch) {
    FTimer.stop();
    return;
  }
  // The list must hold no rows while the search empties FResults, since a row asked for by its old
  // index would throw.
  SetItemCount(0);
  {
    Ref<IInterface> busy = HourglassCursor();
    try {
      FResults->SetFilter(filter);
    } catch (const std::exception& e) {
      // A timer has no caller to tell: the user learns why nothing was found.
      FTimer.stop();
      // Recorded for a failed search too, so the same text does not bring the same error again.
      FLastSearch = filter;
      busy = nullptr;
      ShowTerminologyError(this, e);
      return;
    }
    SetItemCount(FResults->GetItemCount());
    FLastSearch = filter;
  }
  const int count = FResults->GetItemCount();
  // Typing "aspirin" with "Aspirin" as the only row takes it without opening the list; with two
  // rows the list opens.
  if (count == 1 && SameText(FResults->GetItemText(0), Text())) {
    FTimer.stop();
    TakeResult(FResults->GetItemValue(0));
    return;
  }
  if (count > 0) {
    SetWidestText(FResults->GetWidestText());
    DropDown();
  }
  FTimer.stop();
}

void TebMIMSSelectionCombo::BoxItemSelected() {
  {
    TSettingText quiet(*this);
    FValue = FResults->GetItemValue(Box()->ChosenIndex);
    FDrug = nullptr;
    FTimer.stop();
    // The same text typed again can then refill the list; FResults still has its rows, so no
    // second query is needed.
    FLastSearch.clear();
    setText(ToQString(FValue->GetText()));
    setCursorPosition(static_cast<int>(text().size()));
    SetItemCount(0);
    CloseUp();
  }
  ValueChosen = true;
  DoNewDrugSelected();
}

void TebMIMSSelectionCombo::TakeResult(const Ref<IHL7CE>& Value) {
  // Written into the existing element, so a reference handed out earlier by GetValue sees the
  // change.
  CopyCE(Value, FValue);
  ValueChosen = true;
  {
    TSettingText quiet(*this);
    setText(ToQString(FValue->GetText()));
    FDrug = nullptr;
  }
  // Called last, so a handler that asks for GetDrug gets the new product's.
  DoNewDrugSelected();
}

void TebMIMSSelectionCombo::DoNewDrugSelected() {
  if (!OnNewDrugSelected) return;
  try {
    OnNewDrugSelected(this);
  } catch (const std::exception& e) {
    if (Ref<IebLog> log = GetFramework()->GetLog()) log->LogException(e);
  }
}

Ref<IHL7CE> TebMIMSSelectionCombo::GetValue() {
  if (FValue->GetIdentifier().empty()) FValue->SetText(Text());
  return FValue;
}

void TebMIMSSelectionCombo::SetValue(const Ref<IHL7CE>& Value) {
  TSettingText quiet(*this);
  CopyCE(Value, FValue);
  SelectValue(Value->GetText());
  // The comparison minds letter case. Value must not be null.
  if (Value->GetNameOfCodingSystem() == kMimsCodingSystem) LoadDrug(Value->GetIdentifier());
}

void TebMIMSSelectionCombo::ClearValue() {
  TebSelectionComboBase::ClearValue();
  FValue = MakeRef<TDefaultCE>();
  FDrug = nullptr;
}

Ref<IebDrug> TebMIMSSelectionCombo::GetDrug() {
  if (!FDrug) LoadDrug(FValue->GetIdentifier());
  return FDrug;
}

void TebMIMSSelectionCombo::LoadDrug(const std::string& Identifier) {
  // Set before the fetch: if that throws, the empty drug stays and GetDrug returns it without
  // trying again.
  FDrug = MakeRef<TebDrug>();
  if (!Identifier.empty()) FDrug = LoadMimsProduct(Identifier);
}

void TebMIMSSelectionCombo::GetStatusText(int Index, std::string& Text) {
  Text = Index < 0 ? std::string() : FResults->GetItemText(Index);
}

}  // namespace qv
