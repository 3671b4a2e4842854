// The pick list of the lab-order form: one of the four request lists,
// filtered by what is typed into its linked edit. Choosing a row hands its
// request item to OnRequestMade and counts the use in the most-used list,
// which is saved at once.
#pragma once

#include <functional>

#include "clinical/hl7_request_data.h"
#include "terminology/ui/selection_box.h"

namespace qv {

class THL7RequestSelector : public TebSelectionBox {
  Q_OBJECT
 public:
  using TRequestMade = std::function<void(QObject* Sender, TCurrentRequestType Type, const Ref<IRequestItem>& Item)>;

  explicit THL7RequestSelector(QWidget* Owner = nullptr, Ref<IHL7Requestdata> Data = {});
  ~THL7RequestSelector() override;

  const Ref<IHL7Requestdata>& RequestData() const { return FData; }
  // Asks the request data to load its lists (once per process).
  void LoadLists();
  TCurrentRequestType DisplayedType() const { return FDisplayedType; }
  void SetDisplayedType(TCurrentRequestType Value);
  // The shown list's row count, after a list has arrived.
  void Refresh();
  TRequestMade OnRequestMade;

  void FilterChanged() override;
  void GetDisplayText(int Index, int Column, std::string& CellText) override;
  void ItemSelected() override;

 protected:
  virtual void RequestMade(const Ref<IRequestItem>& Item);

 private:
  TAusPathList& Shown();
  Ref<IHL7Requestdata> FData;
  TCurrentRequestType FDisplayedType = rtMRU;
};

}  // namespace qv
