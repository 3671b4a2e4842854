// What GELLO values ask of the terminology subsystem: the SNOMED CT concept
// cache (concepts, canonical forms, synonyms, concept searches and the
// concept model's permitted attributes) and the check digit of SNOMED CT
// identifiers. The concepts are the archetype link's ISMConcept. The
// terminology library installs its cache; until then the stand-in says none
// is set up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archetype/terminology_link.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

// The attribute (relationship) types of SNOMED CT, numbered as the
// terminology library's table numbers them; rlNull stands for an id that is
// no attribute. GELLO only passes them on.
enum TsmRelationShip : int32_t {
  rlAccessInstrument,
  rlAccess,
  rlApproach,
  rlAssociatedEtiologicFinding,
  rlAssociatedMorphology,
  rlCausativeAgent,
  rlComponent,
  rlCourse,
  rlDirectDevice,
  rlDirectMorphology,
  rlDirectSubstance,
  rlEpisodicity,
  rlFindingSite,
  rlHasActiveIngredient,
  rlHasDefinitionalManifestation,
  rlHasFocus,
  rlHasIntent,
  rlHasInterpretation,
  rlHasSpecimen,
  rlIndirectDevice,
  rlIndirectMorphology,
  rlInterprets,
  rlIsA,
  rlLaterality,
  rlMeasurementMethod,
  rlMethod,
  rlOccurrence,
  rlOnset,
  rlPartOf,
  rlPathologicalProcess,
  rlPriority,
  rlProcedureDevice,
  rlProcedureMorphology,
  rlProcedureSite,
  rlProcedureSiteDirect,
  rlProcedureSiteIndirect,
  rlProperty,
  rlRecipientCategory,
  rlRevisionStatus,
  rlScaleType,
  rlSeverity,
  rlSpecimenProcedure,
  rlSpecimenSourceIdentity,
  rlSpecimenSourceMorphology,
  rlSpecimenSourceTopography,
  rlSpecimenSubstance,
  rlStage,
  rlSubjectOfInformation,
  rlTemporalContext,
  rlTimeAspect,
  rlUsing,
  rlAfter,
  rlAssociatedProcedure,
  rlAssociatedWith,
  rlDueTo,
  rlFindingContext,
  rlProcedureContext,
  rlAssociatedFinding,
  rlSubjectRelationship,
  rlNull
};

// One canonical form: Merge adds what it lacks, WriteLines lists it and
// AllFoundIn tells whether another form covers it.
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
  bool Contains(const Ref<IsmCanonicalItem>& item, bool useImplication) override;
  bool IsEquivalent(const Ref<IsmCanonicalList>& other, bool useImplication) override;
  void SetExpression(const std::string& text) override { title_ = text; }

 private:
  std::string title_;
  std::vector<Ref<IsmCanonicalItem>> items_;
};

// One restriction of a query's "child of" or "parent of" list, as it was
// when asked for.
class TsmRelationOf : public TebInterfacedObject, public IsmRelationOf {
 public:
  TsmRelationOf(std::string Concept, bool Negated) : concept_(std::move(Concept)), negated_(Negated) {}
  std::string Concept() override { return concept_; }
  bool Negated() override { return negated_; }
  std::string AsText() override;
  void SetConcept(const std::string& Value) override { concept_ = Value; }
  void SetNegated(bool Value) override { negated_ = Value; }

 private:
  std::string concept_;
  bool negated_;
};

// One qualifier of a query, as it was when asked for.
class TsmQualifier : public TebInterfacedObject, public ISMQualifier {
 public:
  // Entry is Name "=" Value; Flag 0 includes, anything else excludes.
  TsmQualifier(const std::string& Entry, int32_t Flag);
  std::string Value() override { return value_; }
  std::string Name() override { return name_; }
  bool Include() override { return include_; }

 private:
  std::string name_, value_;
  bool include_;
};

// A concept search: the HL7 type library's ISMQuery. A new one wants
// primitive concepts, no outdated ones, flat ("T") results and at most 500;
// its kind is "CONCEPT_SEARCH". Made from a QRD it reads itself from it.
class TsmQuery : public TebInterfacedObject, public ISMQuery {
 public:
  TsmQuery() = default;
  explicit TsmQuery(const Ref<IQRD>& QRD);

  // QRD-4 of the request read, else "CONCEPT_SEARCH".
  std::string GetKind() const { return kind_; }

  std::string GetRootConcept() override { return rootConcept_; }
  void AddChildOf(const std::string& ConceptId, bool Negated) override { childOf_.push_back({ConceptId, Negated}); }
  void AddParentOf(const std::string& ConceptId, bool Negated) override { parentOf_.push_back({ConceptId, Negated}); }
  void AddQualifier(bool Include, const std::string& Relationship, const std::string& Target) override;
  int ChildOfCount() override { return static_cast<int>(childOf_.size()); }
  void ClearQualifiers() override { qualifiers_.clear(); }
  Ref<ISMQuery> Clone() override;
  Ref<IsmRelationOf> ChildOfItem(int Index) override;
  std::vector<std::string>& GetRawParameters() override { return rawParameters_; }
  bool GetWantOutdated() override { return wantOutdated_; }
  int GetMaxResults() override { return maxResults_; }
  Ref<IsmRelationOf> ParentOfItem(int Index) override;
  Ref<ISMQualifier> QualifierItem(int Index) override;
  bool GetStructured() override { return structured_; }
  // As given; it is sent lower-cased.
  std::string GetSearchText() override { return searchText_; }
  bool GetWantPrimitive() override { return wantPrimitive_; }
  // The MD5 of the text form, followed (only when there are any) by "|",
  // the "parent of" entries and a limit other than 500, which the text form
  // leaves out: searches differing there do not share an answer.
  std::string Key() override;
  bool HasChildOfOrQualifiers() override { return !childOf_.empty() || !qualifiers_.empty(); }
  bool IsRestricted() override { return !rootConcept_.empty() || HasChildOfOrQualifiers() || !wantOutdated_; }
  int ParentOfCount() override { return static_cast<int>(parentOf_.size()); }
  int QualifierCount() override { return static_cast<int>(qualifiers_.size()); }
  // Search text, "child of" entries, root, qualifiers and raw parameters,
  // the three flags and the kind, each ended by ":" but the kind.
  std::string AsText() override;
  void SetWantOutdated(bool Value) override { wantOutdated_ = Value; }
  void SetMaxResults(int Value) override { maxResults_ = Value; }
  void SetSearchText(const std::string& Value) override { searchText_ = Value; }
  void SetRootConcept(const std::string& Value) override { rootConcept_ = Value; }
  void SetStructured(bool Value) override { structured_ = Value; }
  void SetWantPrimitive(bool Value) override { wantPrimitive_ = Value; }
  bool NoParentOfNoQualifiers() override { return parentOf_.empty() && qualifiers_.empty(); }
  // A query with raw parameters writes only the search text, them and the kind.
  void WriteToQRD(const Ref<IQRD>& QRD) override;

 private:
  struct TRelation {
    std::string id;
    bool negated;
  };
  struct TQualifierEntry {
    std::string text;  // Relationship "=" Target
    int32_t flag;      // 0 included
  };

  std::string searchText_, rootConcept_;
  std::vector<TRelation> childOf_, parentOf_;
  std::vector<TQualifierEntry> qualifiers_;
  std::vector<std::string> rawParameters_;
  bool wantPrimitive_ = true;
  bool wantOutdated_ = false;
  bool structured_ = false;
  int32_t maxResults_ = 500;
  std::string kind_ = "CONCEPT_SEARCH";
};

// What the terminology library's cache hands out; GELLO only passes them on.
class ISMConceptList;
class ISMAttributeQuery;
class IRDTList;
class IMessageWindow;

// The process-wide terminology cache. Its first 23 operations are the
// cache's own; the rest are what GELLO asks of it in its own terms. Every
// default but NewQuery, ReservedLookup and MapLoincToSnomed raises "No
// terminology server is configured", so a stand-in implements only what it
// is asked.
class ISMCache : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{13D63B8B-1711-4746-9F04-90B3F58594E6}"};

  // Raises "SNomed ID <id> not found" for a concept the server lacks.
  virtual Ref<ISMConcept> GetConcept(const std::string& id) = 0;
  virtual Ref<ISMAttributeQuery> NewAttributeQuery(const std::string& conceptId);
  virtual Ref<ISMConceptList> BuildTree(const std::string& conceptId, bool flag);
  // Forgets every concept and search, and empties the stored replies.
  virtual void Clear();
  virtual int32_t ConceptCount();
  virtual Ref<ISMConceptList> LoincToSnomed(const std::string& loincCode);
  // Always nil.
  virtual Ref<IInterface> ReservedLookup(const std::string& arg);
  virtual Ref<TsmQuery> NewQuery();
  // Adds the concept's children from the server (nothing for a leaf).
  virtual void LoadChildren(const Ref<ISMConcept>& parent);
  virtual Ref<ISMConcept> GetConceptByCTV3ID(const std::string& code);
  // Raises "Invalid snomed ID" for an identifier failing its check digit.
  virtual Ref<ISMConcept> GetValidatedConcept(const std::string& conceptId);
  virtual Ref<ISMConceptList> GetImmediateParents(const std::string& conceptId);
  // Appends the identifiers of the concept's ancestors.
  virtual void GetParentIds(const Ref<ISMConcept>& child, std::vector<std::string>& list);
  // A new list titled with Id from the server's canonical form of Id.
  virtual Ref<IsmCanonicalList> GetCanonicalForm(const std::string& id, bool flag);
  virtual Ref<ISMConceptList> FindAttributes(const Ref<ISMAttributeQuery>& query);
  // The concepts a search finds, in a list named by the query's key (an
  // identical earlier search answers from memory); no concept gives the
  // placeholder "-1" alone when asked for.
  virtual Ref<ISMConceptList> RunQuery(const Ref<ISMQuery>& query, bool addPlaceholder);
  // "No Relationship" when the server knows none.
  virtual std::string GetRelationshipText(const std::string& firstId, const std::string& secondId);
  // Runs the search on the thread pool; the window gets the concept count
  // (-1 for a failure) when it is done, if it is still there. False when
  // the pool refused the job.
  virtual bool RunQueryInBackground(const Ref<ISMQuery>& query, std::weak_ptr<IMessageWindow> window);
  virtual Ref<IRDTList> SnomedToICD10(const std::string& conceptId);
  // Appends the synonyms of Id.
  virtual void GetSynonyms(const std::string& id, std::vector<std::string>& list);
  // Appends the synonyms of Id of the description types given.
  virtual void GetSpecificSynonyms(const std::string& id, const std::vector<std::string>& descriptionTypes,
                                   std::vector<std::string>& list);
  virtual Ref<ISMConceptList> GetTopLevelConcepts();
  // Appends the word's equivalents; answers how many came.
  virtual int32_t GetWordEquivalents(const std::string& word, std::vector<std::string>& list);

  // The SNOMED CT concepts of a LOINC code; a failed query gives one
  // placeholder concept "-1" ("Not Found").
  virtual std::vector<Ref<ISMConcept>> MapLoincToSnomed(const std::string& loincCode);
  // RunQuery's concepts as GELLO takes them.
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
