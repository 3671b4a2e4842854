// The in-place SNOMED CT entry: the user types words, after a pause the
// terminology cache searches in the background, and a handful of concepts
// drop down as a resizable tree (TPopupSnomedVT in a TResizablePopupPanel)
// whose rows expand to their children. The chosen concept is the value, a
// coded element of "SNOMED-CT"; bound to a field it loads, saves and
// validates it.
//
//   auto* combo = new TSnomedLookupCombo(form);
//   combo->SetHL7Model(&model);
//   combo->SetHL7Segment(sOBX);
//   combo->SetHL7Fieldname("Observation_Value");
#pragma once

#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>

#include "editing/ui/hl7_bound_control.h"
#include "hl7/hl7_values.h"
#include "terminology/sm_objects.h"
#include "terminology/sm_types.h"
#include "terminology/ui/resizable_popup.h"
#include "terminology/ui/tree_data_model.h"

namespace qv {

class IMessageWindow;

// A concept tree over its own query (structured, no outdated concepts).
class TSnomedVT : public QTreeView {
 public:
  explicit TSnomedVT(QWidget* parent = nullptr);
  TsmTopLevelConcept TopLevelConcept();
  void SetTopLevelConcept(TsmTopLevelConcept Value);
  std::string SearchTermOrID() { return FQuery->GetSearchText(); }
  void SetSearchTermOrID(const std::string& Value) { FQuery->SetSearchText(Value); }
  Ref<ISMQuery> Query() const { return FQuery; }
  void SetQuery(const Ref<ISMQuery>& Query) { FQuery = Query; }

  // An all-digit text is one concept (none when the server lacks it), any
  // other a word search.
  void Search();
  // The first row in tree order whose concept has the identifier.
  QModelIndex FindConceptRow(const std::string& Id);
  Ref<ISMConcept> SelectedConcept();
  int RootCount() { return model_->rowCount({}); }
  TTreeDataModel<ISMTreeData>* Model() const { return model_; }

  // Keys and clicks the owner acts on; true consumes the key.
  std::function<bool(QKeyEvent*)> OnKey;
  std::function<void()> OnRowClicked;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  Ref<ISMQuery> FQuery;
  TTreeDataModel<ISMTreeData>* model_;
  bool pressedLabel_ = false;
};

// The drop-down's tree: it never takes the focus from the form.
class TPopupSnomedVT : public TSnomedVT {
 public:
  explicit TPopupSnomedVT(QWidget* parent = nullptr);
};

enum TsncSearchMode { smFragment, smSearch };

// (sender, model, value) for a value the field link did not store.
using THL7CEDataEvent = std::function<void(QObject* sender, THL7EditingModelBase* model, const Ref<IHL7CE>& value)>;

class TSnomedLookupCombo : public QLineEdit, public THL7BoundControl {
 public:
  static constexpr int SearchPause = 2000;
  // More concepts than this only report their number.
  static constexpr int MaxDropDownResults = 100;

  explicit TSnomedLookupCombo(QWidget* parent = nullptr);
  ~TSnomedLookupCombo() override;

  TsncSearchMode SearchMode = smSearch;
  bool NullAllowed = false;
  int DropDownWidth = 400;
  // Shadows the text event of the bound controls: this control saves a
  // coded element.
  THL7CEDataEvent HL7Save;
  std::function<void(QObject* sender)> OnValueChange;

  std::string SearchTermOrID() { return tree_->SearchTermOrID(); }
  void SetSearchTermOrID(const std::string& Value) { tree_->SetSearchTermOrID(Value); }
  TsmTopLevelConcept TopLevelConcept() { return tree_->TopLevelConcept(); }
  void SetTopLevelConcept(TsmTopLevelConcept Value) { tree_->SetTopLevelConcept(Value); }
  Ref<ISMQuery> GetQuery() { return tree_->Query(); }
  void SetQuery(const Ref<ISMQuery>& Query) { tree_->SetQuery(Query); }

  Ref<IHL7CE> Value() const { return FValue; }
  void SetValue(const Ref<IHL7CE>& Value);
  void ClearValue();

  virtual void Signal(const std::string& Text);
  virtual void DropDown();
  void CloseDropDown();
  void AcceptSelection();
  bool DroppedDown() const { return panel_ && panel_->Showing(); }

  TPopupSnomedVT* Tree() const { return tree_; }
  TResizablePopupPanel* Panel() const { return panel_; }
  QTimer& SearchTimer() { return timer_; }
  std::string LastSearched() const { return lastSearched_; }

  void Load() override { Signal("LOAD"); }
  void Save() override { Signal("SAVE"); }
  void Validate() override { Signal("VALIDATE"); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void EmptyValue();
  void TimerTick();
  void SearchDone(int Count);
  bool TreeKey(QKeyEvent* e);

  Ref<IHL7CE> FValue;
  QTimer timer_;
  TPopupSnomedVT* tree_;
  TResizablePopupPanel* panel_ = nullptr;
  std::string lastSearched_;
  std::shared_ptr<IMessageWindow> window_;
};

}  // namespace qv
