// What GELLO values ask of the terminology subsystem: the SNOMED CT concept
// cache (concepts, canonical forms, synonyms, concept searches and the
// concept model's permitted attributes) and the check digit of SNOMED CT
// identifiers. The concepts are the archetype link's ISMConcept. The
// terminology library installs its cache; until then the stand-in says none
// is set up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archetype/terminology_link.h"
#include "hl7/hl7_datatypes.h"
#include "platform/interfaced.h"

namespace qv {

// A relationship type of SNOMED CT attribute concepts; the terminology
// library numbers them, rlNull standing for an id that is no attribute.
using TsmRelationShip = int32_t;
constexpr TsmRelationShip rlNull = 0;

// One relationship (type and value concept) of a canonical form.
class IsmCanonicalItem : public virtual IInterface {
 public:
  virtual std::string GetText() = 0;
  virtual bool SameAs(const Ref<IsmCanonicalItem>& other) = 0;
  // Whether this item's type and value are Other's or more general ones.
  virtual bool Subsumes(const Ref<IsmCanonicalItem>& other) = 0;
};

// The canonical form of an expression: a titled list of items.
class IsmCanonicalList : public virtual IInterface {
 public:
  virtual std::string GetTitle() = 0;
  virtual int32_t Count() = 0;
  virtual Ref<IsmCanonicalItem> GetItem(int32_t index) = 0;
  virtual void Add(const Ref<IsmCanonicalItem>& item) = 0;
  // Adds every item of Other that the list does not hold yet (SameAs).
  virtual void Merge(const Ref<IsmCanonicalList>& other) = 0;
  // Appends the header line, each item indented by four spaces and an empty line.
  virtual void WriteLines(std::vector<std::string>& lines) = 0;
  // Every item found in Other exactly; failing that, with AllowSubsumption,
  // every item subsuming one of Other's.
  virtual bool AllFoundIn(const Ref<IsmCanonicalList>& other, bool allowSubsumption) = 0;
};

class TsmCanonicalList : public TebInterfacedObject, public IsmCanonicalList {
 public:
  explicit TsmCanonicalList(std::string title) : title_(std::move(title)) {}
  std::string GetTitle() override { return title_; }
  int32_t Count() override { return static_cast<int32_t>(items_.size()); }
  Ref<IsmCanonicalItem> GetItem(int32_t index) override;
  void Add(const Ref<IsmCanonicalItem>& item) override { items_.push_back(item); }
  void Merge(const Ref<IsmCanonicalList>& other) override;
  void WriteLines(std::vector<std::string>& lines) override;
  bool AllFoundIn(const Ref<IsmCanonicalList>& other, bool allowSubsumption) override;

 private:
  bool Holds(const Ref<IsmCanonicalItem>& item);
  std::string title_;
  std::vector<Ref<IsmCanonicalItem>> items_;
};

// A concept search ("CONCEPT_SEARCH"); the HL7 type library's ISMQuery.
class TsmQuery : public TebInterfacedObject, public ISMQuery {
 public:
  // 500 results, primitive concepts, no outdated ones, hierarchy flag off.
  std::string GetKind() const { return "CONCEPT_SEARCH"; }
  int32_t GetMaxResults() const { return maxResults_; }
  void SetMaxResults(int32_t count) { maxResults_ = count; }
  // Kept lower-cased, as it is sent.
  std::string GetSearchText() const { return searchText_; }
  void SetSearchText(const std::string& text);
  bool GetWantPrimitive() const { return true; }
  bool GetWantOutdated() const { return wantOutdated_; }
  void SetWantOutdated(bool want) { wantOutdated_ = want; }
  // 'R' when the hierarchy flag is set, else 'T'.
  char GetHierarchyFlag() const { return hierarchy_ ? 'R' : 'T'; }
  void SetHierarchy(bool on) { hierarchy_ = on; }

 private:
  int32_t maxResults_ = 500;
  std::string searchText_;
  bool wantOutdated_ = false;
  bool hierarchy_ = false;
};

class ISMCache : public virtual IInterface {
 public:
  // Raises "SNomed ID <id> not found" for a concept the server lacks.
  virtual Ref<ISMConcept> GetConcept(const std::string& id) = 0;
  // The SNOMED CT concepts of a LOINC code; a failed query gives one
  // placeholder concept "-1" ("Not Found").
  virtual std::vector<Ref<ISMConcept>> MapLoincToSnomed(const std::string& loincCode);
  // A new list titled with Id from the server's canonical form of Id.
  virtual Ref<IsmCanonicalList> GetCanonicalForm(const std::string& id, bool flag);
  // Appends the synonyms of Id.
  virtual void GetSynonyms(const std::string& id, std::vector<std::string>& list);
  virtual Ref<TsmQuery> NewQuery();
  // The concepts a search finds (an identical earlier search answers from
  // memory); a search the server answers with a failure raises it.
  virtual std::vector<Ref<ISMConcept>> RunQuery(const Ref<TsmQuery>& query, bool addNotFound);
  // The relationship type of an attribute concept id; rlNull for none.
  virtual TsmRelationShip RelationshipOf(const std::string& attributeId);
  virtual Ref<IsmCanonicalItem> NewCanonicalItem(TsmRelationShip relationship, const std::string& valueId);
  // The attribute concept ids the concept model permits for a hierarchy
  // (none for a hierarchy without an entry; every one for an id that is no
  // top-level concept).
  virtual void GetPermittedAttributes(const std::string& topLevelId, std::vector<std::string>& list);
};

// The process-wide cache; the stand-in raises "No terminology server is configured".
Ref<ISMCache> GetSMCache();
// Installs a cache (nil restores the stand-in); answers the old one.
Ref<ISMCache> SetSMCache(const Ref<ISMCache>& cache);

// The Verhoeff check over the digits, the rightmost one the check digit; an
// empty text passes, a text with a non-digit fails.
bool IsValidSnomedCheckDigit(const std::string& id);

}  // namespace qv
