// The process-wide terminology cache: every search, concept look-up, tree,
// synonym list and mapping goes through it. It keeps every concept made from
// a reply by identifier (the first one made for an identifier is the one
// handed out) and which concepts answered each search; otherwise it asks a
// fresh TMFQSnomed, which answers from the stored replies or the server
// group "DEFAULT". Its lock is never held during an exchange, so two threads
// missing the same search both ask, and the first answer remembered stays.
// Installed as GetSMCache() when the library loads.
//
//   Ref<ISMConceptList> found = GetSMCache()->RunQuery(query, true);
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/gui_thread.h"
#include "gello/values/gello_terminology.h"
#include "terminology/mfq_snomed.h"
#include "terminology/sm_objects.h"
#include "terminology/sm_queries.h"

namespace qv {

// Posted to the window of a background search when it is done; the first
// parameter is the number of concepts found, -1 when the search failed.
constexpr uint32_t WM_SMQUERY_DONE = 8061;

class TSMCache : public TebInterfacedObject, public ISMCache {
 public:
  Ref<ISMConcept> GetConcept(const std::string& ConceptId) override;
  Ref<ISMAttributeQuery> NewAttributeQuery(const std::string& ConceptId) override;
  // The reply's PATH rows from one root as a tree; "Root concept not the
  // same" when they start at two.
  Ref<ISMConceptList> BuildTree(const std::string& ConceptId, bool Flag) override;
  void Clear() override;
  int32_t ConceptCount() override;
  Ref<ISMConceptList> LoincToSnomed(const std::string& LoincCode) override;
  Ref<TsmQuery> NewQuery() override { return MakeRef<TsmQuery>(); }
  void LoadChildren(const Ref<ISMConcept>& Concept) override;
  Ref<ISMConcept> GetConceptByCTV3ID(const std::string& Code) override;
  Ref<ISMConcept> GetValidatedConcept(const std::string& ConceptId) override;
  Ref<ISMConceptList> GetImmediateParents(const std::string& ConceptId) override;
  void GetParentIds(const Ref<ISMConcept>& Concept, std::vector<std::string>& List) override;
  Ref<IsmCanonicalList> GetCanonicalForm(const std::string& Expression, bool Flag) override;
  Ref<ISMConceptList> FindAttributes(const Ref<ISMAttributeQuery>& Query) override;
  Ref<ISMConceptList> RunQuery(const Ref<ISMQuery>& Query, bool AddPlaceholder) override;
  std::string GetRelationshipText(const std::string& FirstId, const std::string& SecondId) override;
  bool RunQueryInBackground(const Ref<ISMQuery>& Query, std::weak_ptr<IMessageWindow> Window) override;
  Ref<IRDTList> SnomedToICD10(const std::string& ConceptId) override;
  void GetSynonyms(const std::string& ConceptId, std::vector<std::string>& List) override;
  void GetSpecificSynonyms(const std::string& ConceptId, const std::vector<std::string>& DescriptionTypes,
                           std::vector<std::string>& List) override;
  Ref<ISMConceptList> GetTopLevelConcepts() override;
  int32_t GetWordEquivalents(const std::string& Word, std::vector<std::string>& List) override;

  std::vector<Ref<ISMConcept>> MapLoincToSnomed(const std::string& LoincCode) override;
  std::vector<Ref<ISMConcept>> RunQuery(const Ref<TsmQuery>& Query, bool AddNotFound) override;
  TsmRelationShip RelationshipOf(const std::string& AttributeId) override;
  Ref<IsmCanonicalItem> NewCanonicalItem(TsmRelationShip Relationship, const std::string& ValueId) override;
  void GetPermittedAttributes(const std::string& TopLevelId, std::vector<std::string>& List) override;

  // The concept over the row, remembered under its identifier.
  Ref<ISMConcept> AddConceptFromRow(const Ref<IRDT>& Row);
  // The concept standing for an empty answer ("-1", "Not Found"); never
  // remembered.
  static Ref<ISMConcept> NewPlaceholder();

 protected:
  // Where a search is answered: the request asks "DEFAULT".
  virtual int32_t RunServerQuery(TMFQSnomed& Request, const Ref<ISMQuery>& Query);

 private:
  Ref<ISMConcept> GetConceptByScheme(const std::string& Id, int32_t Scheme);
  Ref<ISMConcept> Remembered(const std::string& Id);
  // The remembered search, or a miss asked by Ask; an answer with rows is
  // remembered under Key.
  Ref<ISMConceptList> Searched(const std::string& Key, bool Placeholder, const std::function<int32_t(TMFQSnomed&)>& Ask);
  void RowsTo(TMFQSnomed& Request, const Ref<TsmConceptList>& List, std::vector<std::string>* Ids = nullptr);

  std::recursive_mutex lock_;
  std::unordered_map<std::string, Ref<ISMConcept>> concepts_;  // by upper-cased identifier
  std::unordered_map<std::string, std::vector<std::string>> queryLists_;
};

}  // namespace qv
