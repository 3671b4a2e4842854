// "Search for a Snomed Code": the modal dialog through which a user finds
// one SNOMED CT concept by words, by identifier or from the top of a
// hierarchy, climbs to a concept's parents, goes back and forward through
// the lists shown, and confirms one. Every question goes to the terminology
// cache (GetSMCache). The class functions open it; each answers true with
// the selected concept for OK only.
//
//   Ref<ISMConcept> concept;
//   if (TfrmSnomedSearch::SearchSnomedConcept(tlBodyStructure, concept, "heart")) ...
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "gello/values/gello_terminology.h"
#include "terminology/sm_objects.h"
#include "terminology/sm_types.h"
#include "terminology/ui/tree_data_model.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class QTreeView;

namespace qv {

class TebButtons;

using TSMBrowseHistory = TBrowseHistory<ISMTreeData>;

// One concept standing as a root list of one row.
class TConceptHolder : public TebInterfacedObject, public ISMTreeData {
 public:
  explicit TConceptHolder(Ref<ISMConcept> Concept) : concept_(std::move(Concept)) {}
  int32_t ChildCount() override { return 1; }
  std::string ConceptID() override { return "0"; }
  std::string DisplayString(bool) override { return "Not a Concept"; }
  Ref<ISMConcept> Child(int32_t) override { return concept_; }
  bool isLeaf() override { return false; }

 private:
  Ref<ISMConcept> concept_;
};

class TfrmSnomedSearch : public QDialog {
 public:
  explicit TfrmSnomedSearch(QWidget* parent = nullptr);
  ~TfrmSnomedSearch() override;

  // Out concept cleared on entry; true only for OK on a concept.
  static bool SearchSnomedConcept(TsmTopLevelConcept Scope, Ref<ISMConcept>& Concept, const std::string& InitialText);
  // 0 clinical finding with "Procedure" offered, 1 procedure, 2 clinical
  // finding; another raises "Unknown Term Search Type" before any window.
  static bool SearchSnomedFindingOrProcedure(int SearchType, Ref<ISMConcept>& Concept, const std::string& InitialText);
  static bool SearchSnomedConceptWithScopeList(Ref<ISMConcept>& Concept, bool ScopeList);
  // Runs the caller's query; without AllowSearch only browsing is offered.
  static bool BrowseSnomedQuery(const Ref<ISMQuery>& Query, Ref<ISMConcept>& Concept, bool AllowSearch);
  // Seen by tests: called with the prepared form instead of running it.
  static std::function<int(QDialog&)>& ExecHook();

  void SetScope(TsmTopLevelConcept Scope);
  TsmTopLevelConcept Scope() const { return scope_; }
  void SetBrowseOnly(bool On);
  void SetScopeList(bool On);
  void SetQuery(const Ref<ISMQuery>& Query) { query_ = Query; }
  // The concept of the selected row, if it is one.
  Ref<ISMConcept> SelectedConcept() const;

  // The actions (errors go to the error box).
  void Search();
  void TopLevel();
  void ZoomOut();
  void Back();
  void Next();
  void ShowRootList(const Ref<ISMTreeData>& List);

  QLineEdit* edSearch() const { return edSearch_; }
  QCheckBox* cbProcedure() const { return cbProcedure_; }
  QCheckBox* cbStructured() const { return cbStructured_; }
  QComboBox* ScopeCombo() const { return scopeCombo_; }
  QTreeView* VST() const { return vst_; }
  TebButtons* Buttons() const { return buttons_; }
  QAction* actSearch() const { return actSearch_; }
  QAction* actOK() const { return actOK_; }
  QAction* actNext() const { return actNext_; }
  QAction* actPrev() const { return actPrev_; }
  QAction* actHome() const { return actHome_; }
  QAction* actZoomout() const { return actZoomout_; }
  TSMBrowseHistory& History() { return history_; }
  Ref<ISMTreeData> RootList() const { return model_->Root(); }
  void UpdateActions();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <class F>
  void Guarded(F&& action);
  QAction* NewAction(const char* name, const QString& caption, const QString& hint, void (TfrmSnomedSearch::*run)());
  void SearchOnShow();

  QWidget* panel_;
  QLineEdit* edSearch_;
  QCheckBox* cbProcedure_;
  QCheckBox* cbStructured_;
  QComboBox* scopeCombo_ = nullptr;
  QToolButton* nextButton_ = nullptr;
  QTreeView* vst_;
  TTreeDataModel<ISMTreeData>* model_;
  TebButtons* buttons_;
  QAction *actSearch_, *actOK_, *actCancel_, *actNext_, *actPrev_, *actHome_, *actZoomout_;

  TSMBrowseHistory history_;
  TsmTopLevelConcept scope_ = tlNull;
  bool browseOnly_ = false;
  Ref<ISMQuery> query_;
  bool scopeListOn_ = false;
  std::vector<std::string> scopeList_;
  bool placed_ = false;
};

}  // namespace qv
