// Concepts over the rows of terminology replies, and the lists that hold
// them. A reply is a table of RDT rows; TsmConcept is a live view of one row
// (column n is RDT field n + 1) as a concept, a coded element, a tree node
// and an attribute relationship, and fetches what the row does not carry
// (children, ancestors, synonyms, canonical form) from the concept cache on
// first use. Concepts and lists have no lock of their own: a concept shared
// between threads must not be expanded on two at once.
//
//   Row columns: 0 kind or value, 1 identifier ("-1" the placeholder),
//   2 status, 3 fully specified name, 4 and 8 further codes, 5 coding system,
//   6 primitive ("1"), 7 has children ("Y"), 9 preferred term (a relationship
//   row's characteristic type), 10 refinability, 11 further text, 13 the
//   attribute concept relating the row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archetype/terminology_link.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"
#include "hl7/interface_map.h"
#include "terminology/sm_types.h"

namespace qv {

class TMFQSnomed;

// A node of a browsable concept tree or a concept list.
class ISMTreeData : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{11DAC1D0-1060-4710-8D2A-8D57B5E10B73}"};
  virtual int32_t ChildCount() = 0;
  virtual std::string ConceptID() = 0;
  virtual std::string DisplayString(bool WithText) = 0;
  virtual Ref<ISMConcept> Child(int32_t Index) = 0;
  virtual bool isLeaf() = 0;
};

// The view of an attribute-relationship row.
class ISMRelationship : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9CF1710E-B08B-4265-8488-7E93939B6CCE}"};
  virtual TsmRefinability Refinability() = 0;
  virtual std::string ConceptID() = 0;
  // "Relationship: " name "  Refinability:" value " Type:" value.
  virtual std::string Description() = 0;
  virtual std::string Column11() = 0;
  virtual TsmRelationShipType RelationshipType() = 0;
};

// Concepts by identifier (any case), in the order added, each once.
class ISMConceptList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{CEB0F07B-1A60-4592-A39E-9F201538AF15}"};
  virtual int32_t Count() = 0;
  // The position of the concept's identifier; an identifier already there
  // keeps its entry.
  virtual int32_t Add(const Ref<ISMConcept>& Concept) = 0;
  virtual bool Remove(const std::string& ConceptId) = 0;
  virtual std::string DisplayString(bool WithText) = 0;
  virtual Ref<ISMConcept> Item(int32_t Index) = 0;
  virtual int32_t IndexOf(const std::string& ConceptId) = 0;
};

// The rows of one reply, kept alive after the request is gone.
class IRDTList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{815112DF-5668-41E3-9C67-E88F9BF526C5}"};
  virtual Ref<IRDT> Row(int32_t Index) = 0;
  virtual int32_t Count() = 0;
};

class TsmConceptList : public TebInterfacedObject, public ISMTreeData, public ISMConceptList {
 public:
  explicit TsmConceptList(std::string Name = {}) : name_(std::move(Name)) {}

  int32_t Count() override { return entries_.Count(); }
  int32_t Add(const Ref<ISMConcept>& Concept) override;
  bool Remove(const std::string& ConceptId) override;
  // The name, or "Root" without one.
  std::string DisplayString(bool WithText) override;
  Ref<ISMConcept> Item(int32_t Index) override;
  int32_t IndexOf(const std::string& ConceptId) override { return entries_.IndexOf(ConceptId); }

  int32_t ChildCount() override { return Count(); }
  std::string ConceptID() override { return "-1"; }
  Ref<ISMConcept> Child(int32_t Index) override { return Item(Index); }
  bool isLeaf() override { return Count() == 0; }

 private:
  std::string name_;
  TInterfaceMap entries_;
};

class TsmConcept : public TebInterfacedObject,
                   public IHL7CE,
                   public ISMRelationship,
                   public ISMTreeData,
                   public ISMConcept {
 public:
  // FromTree: a concept of a tree reply, which holds its children already;
  // it marks its row as having children. So does the SNOMED CT root
  // (138875005) whatever the row says.
  TsmConcept(bool FromTree, const Ref<IRDT>& Row);

  Ref<IRDT> GetRow() const { return row_; }

  // The coded element: identifier column 1, text column 9, coding system
  // column 5; the alternates are empty and every write is ignored.
  std::string GetIdentifier() override { return Column(1); }
  void SetIdentifier(const std::string&) override {}
  std::string GetText() override { return Column(9); }
  void SetText(const std::string&) override {}
  std::string GetNameOfCodingSystem() override { return Column(5); }
  void SetNameOfCodingSystem(const std::string&) override {}
  std::string GetAlternateIdentifier() override { return {}; }
  void SetAlternateIdentifier(const std::string&) override {}
  std::string GetAlternateText() override { return {}; }
  void SetAlternateText(const std::string&) override {}
  std::string GetNameOfAlternateCodingSystem() override { return {}; }
  void SetNameOfAlternateCodingSystem(const std::string&) override {}

  TsmRefinability Refinability() override;
  std::string ConceptID() override { return Column(1); }
  std::string Description() override;
  std::string Column11() override { return Column(11); }
  TsmRelationShipType RelationshipType() override;

  std::string GetConceptID() override { return Column(1); }
  std::string GetDescription() override { return Column(3); }
  // The hierarchy's identifier: its own for a top-level concept, else the
  // first top-level concept among its ancestors.
  std::string GetTopLevelId() override;
  bool IsDescendantOf(const std::string& ConceptId) override { return HasAncestor(ConceptId); }
  int32_t GetChildCount() override { return ChildCount(); }
  Ref<ISMConcept> GetChild(int32_t Index) override { return Child(Index); }

  std::string FullySpecifiedName() override { return Column(3); }
  int32_t AddChild(const Ref<ISMConcept>& Concept) override;
  // A leaf has none; otherwise children not there yet are loaded through the
  // cache (never for a concept of a tree reply).
  int32_t ChildCount() override;
  std::string Identifier() override { return Column(1); }
  // Column 2; empty or not a status reads as csError.
  TComponentStatus Status() override;
  std::string Column4() override { return Column(4); }
  std::string GetDescription(int32_t DescriptionType) override;
  std::string DisplayString(bool WithText) override;
  Ref<ISMConcept> Child(int32_t Index) override;
  std::vector<std::string> Ancestors() override;
  int32_t ChildIndex(const std::string& ConceptId) override;
  bool HasAncestor(const std::string& ConceptId) override;
  bool isLeaf() override { return Column(7) != "Y"; }
  bool IsPrimitive() override { return Column(6) == "1"; }
  std::string Text() override { return Column(9); }
  Ref<IsmCanonicalList> CanonicalForm() override;
  std::string Column5() override { return Column(5); }
  std::string Column8() override { return Column(8); }

 private:
  std::string Column(int Index) { return row_->GetColumnValue(Index); }
  const std::vector<std::string>& LoadedAncestors();

  Ref<IRDT> row_;
  bool fromTree_;
  Ref<TsmConceptList> children_;
  std::optional<std::vector<std::string>> ancestors_;
  Ref<IsmCanonicalList> canonicalForm_;
};

class TRDTList : public TebInterfacedObject, public IRDTList {
 public:
  explicit TRDTList(TMFQSnomed& Request);
  Ref<IRDT> Row(int32_t Index) override;
  int32_t Count() override { return static_cast<int32_t>(rows_.size()); }

 private:
  std::vector<Ref<IRDT>> rows_;
};

}  // namespace qv
