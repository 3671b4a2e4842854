// Picking a medication product from the drug database of the messaging
// server: after a pause in the typing the combo asks "DEFAULT" for the
// products whose abbreviated name matches, lists them, and the chosen one
// becomes a coded value of "MIMS"; its drug record is fetched when asked
// for (GetDrug).
//
//   auto* combo = new TebMIMSSelectionCombo(form);
//   combo->OnNewDrugSelected = [&](QObject*) { show(combo->GetDrug()); };
#pragma once

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "clinical/eb_drug.h"
#include "messaging/dm_vqq.h"
#include "terminology/ui/selection_box.h"

namespace qv {

// The products of one search; a row is an RDT of the reply (product name
// in column 2, identifier in column 5). The server gave it the identifier
// of the terminology result sets.
class IMIMSResultSet : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A01DBBD4-BD75-4549-89CA-DAF6928FC3F8}"};
  // A new coded element of "MIMS": identifier and product name.
  virtual Ref<IHL7CE> GetItemValue(int Index) = 0;
  virtual void ClearResults() = 0;
  virtual std::string GetItemIdentifier(int Index) = 0;
  virtual int GetItemCount() = 0;
  virtual std::string GetItemText(int Index) = 0;
  virtual std::string GetFilter() = 0;
  // The longest product name (the first of equal lengths), kept until the
  // filter changes.
  virtual std::string GetWidestText() = 0;
  // Searches whatever the filter's length.
  virtual void SearchNow() = 0;
  // A filter other than the last (with regard to case) searches when it is
  // longer than two characters; a shorter one empties the results.
  virtual void SetFilter(const std::string& Text) = 0;
};

class TMIMSResultSet : public TebInterfacedObject, public IMIMSResultSet {
 public:
  Ref<IHL7CE> GetItemValue(int Index) override;
  void ClearResults() override;
  std::string GetItemIdentifier(int Index) override;
  int GetItemCount() override;
  std::string GetItemText(int Index) override;
  std::string GetFilter() override { return FSearchText; }
  std::string GetWidestText() override;
  void SearchNow() override { RunProductSearch(true); }
  void SetFilter(const std::string& Text) override;

 private:
  void RunProductSearch(bool Forced);
  Ref<IRDT> Row(int Index);
  TdmVQQ FQuery;
  // The reply's RDT segments: a header or note between them is no row.
  std::vector<int32_t> FRows;
  std::string FSearchText, FWidestText;
};

class TebMIMSSelectionCombo : public TebSelectionComboBase {
  Q_OBJECT

 public:
  static constexpr int SearchPause = 700;
  explicit TebMIMSSelectionCombo(QWidget* Owner = nullptr);

  // Kept only: the product search asks for no limit.
  int MaxMatches = 100;
  // The value; text typed and never chosen becomes its text.
  Ref<IHL7CE> GetValue();
  // Copies the value and shows its text; a "MIMS" value loads its drug,
  // one of another system keeps the drug there was.
  void SetValue(const Ref<IHL7CE>& Value);
  void ClearValue() override;
  // The chosen product's drug, fetched on first request.
  Ref<IebDrug> GetDrug();
  // A new empty drug, then the product up to the first ":" of Identifier.
  void LoadDrug(const std::string& Identifier);
  void GetStatusText(int Index, std::string& Text) override;

  // Fired once per choice; what it raises is logged and goes no further.
  std::function<void(QObject* Sender)> OnNewDrugSelected;

  const Ref<TMIMSResultSet>& Results() const { return FResults; }
  QTimer& SearchTimer() { return FTimer; }
  const std::string& LastSearched() const { return FLastSearch; }
  bool HasDrug() const { return static_cast<bool>(FDrug); }

 private:
  void SearchTimerFired();
  void BoxItemSelected();
  void TakeResult(const Ref<IHL7CE>& Value);
  void DoNewDrugSelected();

  Ref<IHL7CE> FValue;
  Ref<IebDrug> FDrug;
  Ref<TMIMSResultSet> FResults;
  QTimer FTimer;
  std::string FLastSearch;
};

}  // namespace qv
