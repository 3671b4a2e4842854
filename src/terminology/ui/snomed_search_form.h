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

#include <functional>
#include <string>
#include <vector>

#include "gello/values/gello_terminology.h"
#include "terminology/sm_objects.h"
#include "terminology/sm_types.h"
#include "terminology/ui/search_form.h"

class QComboBox;

namespace qv {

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

class TfrmSnomedSearch : public TSearchForm<ISMTreeData> {
 public:
  explicit TfrmSnomedSearch(QWidget* parent = nullptr);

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
  Ref<ISMConcept> SelectedConcept() const { return Supports<ISMConcept>(SelectedData()); }

  void Search() override;
  // The children of the hierarchy's concept (of the root without a scope).
  void TopLevel() override;
  // The immediate parents of the selected concept.
  void ZoomOut();
  void UpdateActions() override;

  QCheckBox* cbProcedure() const { return cbProcedure_; }
  QCheckBox* cbStructured() const { return cbStructured_; }
  QComboBox* ScopeCombo() const { return scopeCombo_; }
  QAction* actZoomout() const { return actZoomout_; }

 protected:
  // Searches at once, unless the search text is shown and blank.
  void Shown() override;

 private:
  QCheckBox* cbProcedure_;
  QCheckBox* cbStructured_;
  QComboBox* scopeCombo_ = nullptr;
  QToolButton* nextButton_;
  QAction* actZoomout_;

  TsmTopLevelConcept scope_ = tlNull;
  bool browseOnly_ = false;
  Ref<ISMQuery> query_;
  bool scopeListOn_ = false;
  std::vector<std::string> scopeList_;
};

}  // namespace qv
