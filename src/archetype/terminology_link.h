// What the archetype model needs of the terminology services: a SNOMED CT
// concept the user chose, whether the local SNOMED CT database can be used,
// and whether a terminology query is a simple one. The terminology library
// stands above this one and installs its own link; until it does, the
// stand-in answers that there is no local database.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// The status of a SNOMED CT concept (the names reach users through the
// concept's display text, misspellings included).
enum TComponentStatus : int32_t {
  csCurrent,
  csRetired,
  csDuplicate,
  csOutdated,
  csAmbiguous,
  csErroneus,
  csLimited,
  csInappropraite,
  csConceptRetired,
  csImplied,
  csMoved,
  csPendingMove,
  csError
};

// One relationship (type and value concept) of a canonical form.
class IsmCanonicalItem : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1E3B0942-5260-4FC8-B8DC-EBEF0115B8C7}"};
  virtual std::string GetText() = 0;
  // The same attribute and value identifiers.
  virtual bool SameAs(const Ref<IsmCanonicalItem>& other) = 0;
  // Whether this item's type and value are Other's or more general ones.
  virtual bool Subsumes(const Ref<IsmCanonicalItem>& other) = 0;
  virtual std::string AttributeId() { return {}; }
  virtual std::string ValueId() { return {}; }
  // Whether Other's type and value are this item's or more general ones:
  // Other subsumes this.
  virtual bool Implies(const Ref<IsmCanonicalItem>& other) { return other->Subsumes(Ref<IsmCanonicalItem>(this)); }
};

// The canonical form of an expression: a titled list of items.
class IsmCanonicalList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{3E8BBEEA-DBC5-49B9-AFAD-CFBF334E0854}"};
  // The expression the form was asked for.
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
  // Some item is the same as Item or, with UseImplication, implies it.
  virtual bool Contains(const Ref<IsmCanonicalItem>& item, bool useImplication) = 0;
  // As long as Other and found in it as AllFoundIn finds.
  virtual bool IsEquivalent(const Ref<IsmCanonicalList>& other, bool useImplication) = 0;
  virtual void SetExpression(const std::string& text) = 0;
};

// A SNOMED CT concept, one for the editor, GELLO and the terminology
// services. The first group is what a concept that only names a choice must
// give; the rest have defaults over it (no ancestors, no children), which
// the terminology library's concepts replace.
class ISMConcept : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B3614AE5-E78B-4D06-B5F1-3C3FA51CB201}"};

  virtual std::string GetConceptID() = 0;
  // The fully specified name.
  virtual std::string GetDescription() = 0;
  // The preferred term.
  virtual std::string GetText() = 0;
  // The identifier of the top-level concept of the concept's hierarchy.
  virtual std::string GetTopLevelId() { return {}; }
  // Whether the identifier is among the concept's ancestors.
  virtual bool IsDescendantOf(const std::string&) { return false; }
  // The child concepts, loaded from the server on first use.
  virtual int32_t GetChildCount() { return 0; }
  virtual Ref<ISMConcept> GetChild(int32_t index);

  virtual std::string FullySpecifiedName() { return GetDescription(); }
  // Its position among the children (an identifier already there keeps its place).
  virtual int32_t AddChild(const Ref<ISMConcept>& child);
  virtual int32_t ChildCount() { return GetChildCount(); }
  virtual std::string Identifier() { return GetConceptID(); }
  virtual TComponentStatus Status() { return csCurrent; }
  virtual std::string Column4() { return {}; }
  // 0 and 1 the preferred term, 2 the synonyms each ended by CR LF, 3 the
  // fully specified name, others the first synonym of that description type.
  virtual std::string GetDescription(int32_t descriptionType);
  virtual std::string DisplayString(bool withText) { return withText ? GetText() : GetDescription(); }
  virtual Ref<ISMConcept> Child(int32_t index) { return GetChild(index); }
  // The ancestors' identifiers, sorted.
  virtual std::vector<std::string> Ancestors() { return {}; }
  // -1 when the identifier is no child.
  virtual int32_t ChildIndex(const std::string& conceptId);
  virtual bool HasAncestor(const std::string& conceptId) { return IsDescendantOf(conceptId); }
  virtual bool isLeaf() { return ChildCount() == 0; }
  virtual bool IsPrimitive() { return false; }
  virtual std::string Text() { return GetText(); }
  virtual Ref<IsmCanonicalList> CanonicalForm();
  virtual std::string Column5() { return {}; }
  virtual std::string Column8() { return {}; }
};

class ITerminologyLink : public virtual IInterface {
 public:
  virtual bool IsLocalSnomedAvailable() = 0;
  // Parses the query; true when it has no attribute and no relation parts.
  virtual bool IsSimpleQuery(const std::string& query) = 0;
};

using TTerminologyProvider = std::function<Ref<ITerminologyLink>()>;

// The installed link (or the stand-in).
Ref<ITerminologyLink> GetTerminologyLink();
// Installs a provider; an empty one brings the stand-in back.
void SetTerminologyProvider(TTerminologyProvider provider);

}  // namespace qv
