// ICD-10-AM codes from the terminology server. TICDConcept is a live view of
// one reply row (column n is RDT field n + 1) as a coded element and a tree
// node; TICDConceptList holds concepts by code, each once; TICDCache asks
// the server (TMFQSnomed's ICD-10 questions to "DEFAULT") for searches, the
// top levels and a concept's children. Nothing is kept beyond what the
// caller holds: a concept fetches its children once.
//
//   Row columns: 0 code ("-1" the placeholder), 1 text, 5 sex ("1" males,
//   "2" females), 7 and 8 the lower and upper age codes, 12 selectable
//   ("1"), 14 highlighted ("1"), 17 the parent's code within a search
//   reply, 18 has children ("Y"), 20 "DISEASE" or "PROCEDURE".
#pragma once

#include <cstdint>
#include <string>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"
#include "hl7/interface_map.h"

namespace qv {

class IICDConcept;

class IICDTreeData : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{46B44185-D958-4478-970A-7C23D000684F}"};
  virtual int32_t ChildCount() = 0;
  virtual std::string ConceptID() = 0;
  virtual std::string DisplayString(bool Short) = 0;
  virtual Ref<IICDConcept> Child(int32_t Index) = 0;
  virtual bool isLeaf() = 0;
};

class IICDConcept : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{628D6A24-E5F8-418E-8903-24378E7E4EEC}"};
  virtual Ref<IICDConcept> Child(int32_t Index) = 0;
  virtual int32_t AddChild(const Ref<IICDConcept>& Concept) = 0;
  virtual std::string AgeText() = 0;
  virtual int32_t MaxAgeDays() = 0;
  virtual int32_t MinAgeDays() = 0;
  virtual bool Flag4() = 0;
  virtual int32_t ChildCount() = 0;
  virtual std::string ConceptID() = 0;
  // 2 disease, 1 procedure, else 0.
  virtual int32_t Kind() = 0;
  virtual std::string DisplayString(bool Short) = 0;
  virtual std::string Text() = 0;
  virtual bool Flag10() = 0;
  virtual bool isLeaf() = 0;
  virtual bool Flag11() = 0;
  // Column 19; -1 when it is not a number.
  virtual int32_t Column19() = 0;
  virtual std::string ParentCode() = 0;
  virtual bool Highlighted() = 0;
  virtual bool Selectable() = 0;
};

class IICDConceptList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{886BB4C4-D28E-474C-AFA6-80FE3A74A78B}"};
  virtual int32_t Count() = 0;
  // The position of the concept's code; a code already there keeps its entry.
  virtual int32_t Add(const Ref<IICDConcept>& Concept) = 0;
  virtual std::string DisplayString(bool Short) = 0;
  virtual Ref<IICDConcept> Item(int32_t Index) = 0;
};

class ISMQuery;

class IICDCache : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{03B41B40-DAF3-4D15-B911-58EA4E7F1AED}"};
  // Adds the concept's children from the server, in reply order.
  virtual void LoadChildren(const Ref<IICDConcept>& Concept) = 0;
  // At most 100 concepts, a row naming an earlier row's code as its parent
  // under that row; no match gives the placeholder "-1" alone. The list is
  // named by the query's key.
  virtual void Search(const Ref<ISMQuery>& Query, Ref<IICDConceptList>& List) = 0;
  virtual Ref<ISMQuery> NewQuery() = 0;
  virtual void TopLevel(Ref<IICDConceptList>& List) = 0;
  virtual void ProcedureTopLevel(Ref<IICDConceptList>& List) = 0;
};

// An age code in days: 1-6 days, 11-13 weeks, 101-111 months, 201-324
// years; any other code 0.
int32_t ICDAgeCodeToDays(int32_t Code);
// "1 Day", "3 Weeks", "10 Months", "100 Years"...; any other code "".
std::string ICDAgeCodeToText(int32_t Code);

class TICDConcept : public TebInterfacedObject, public IHL7CE, public IICDTreeData, public IICDConcept {
 public:
  // MarkHasChildren sets column 18 to "Y" first.
  TICDConcept(bool MarkHasChildren, const Ref<IRDT>& Row);

  Ref<IRDT> GetRow() const { return row_; }

  std::string GetIdentifier() override { return Column(0); }
  void SetIdentifier(const std::string&) override {}
  std::string GetText() override { return Column(1); }
  void SetText(const std::string&) override {}
  std::string GetNameOfCodingSystem() override { return "ICD10-AM"; }
  void SetNameOfCodingSystem(const std::string&) override {}
  std::string GetAlternateIdentifier() override { return {}; }
  void SetAlternateIdentifier(const std::string&) override {}
  std::string GetAlternateText() override { return {}; }
  void SetAlternateText(const std::string&) override {}
  std::string GetNameOfAlternateCodingSystem() override { return {}; }
  void SetNameOfAlternateCodingSystem(const std::string&) override {}

  Ref<IICDConcept> Child(int32_t Index) override;
  int32_t AddChild(const Ref<IICDConcept>& Concept) override;
  std::string AgeText() override;
  int32_t MaxAgeDays() override { return ICDAgeCodeToDays(Number(8)); }
  int32_t MinAgeDays() override { return ICDAgeCodeToDays(Number(7)); }
  bool Flag4() override { return Column(4) == "1"; }
  // Fetches the children while there are none yet (again on every call
  // when the server has none).
  int32_t ChildCount() override;
  std::string ConceptID() override { return Column(0); }
  int32_t Kind() override;
  std::string DisplayString(bool Short) override;
  std::string Text() override { return Column(1); }
  bool Flag10() override { return Column(10) == "1"; }
  bool isLeaf() override { return Column(18) != "Y"; }
  bool Flag11() override { return Column(11) == "1"; }
  int32_t Column19() override;
  std::string ParentCode() override { return Column(17); }
  bool Highlighted() override { return Column(14) == "1"; }
  bool Selectable() override { return Column(12) == "1"; }

 private:
  std::string Column(int Index) { return row_->GetColumnValue(Index); }
  // The column as a number; 0 when empty or not a number.
  int32_t Number(int Index);

  Ref<IRDT> row_;
  Ref<class TICDConceptList> children_;
};

class TICDConceptList : public TebInterfacedObject, public IICDTreeData, public IICDConceptList {
 public:
  explicit TICDConceptList(std::string Name = {}) : name_(std::move(Name)) {}

  int32_t Count() override { return entries_.Count(); }
  int32_t Add(const Ref<IICDConcept>& Concept) override;
  // The name, or "Root" without one.
  std::string DisplayString(bool) override { return name_.empty() ? "Root" : name_; }
  Ref<IICDConcept> Item(int32_t Index) override;

  int32_t ChildCount() override { return Count(); }
  std::string ConceptID() override { return "-1"; }
  Ref<IICDConcept> Child(int32_t Index) override { return Item(Index); }
  bool isLeaf() override { return Count() == 0; }

 private:
  std::string name_;
  TInterfaceMap entries_;
};

class TICDCache : public TebInterfacedObject, public IICDCache {
 public:
  void LoadChildren(const Ref<IICDConcept>& Concept) override;
  void Search(const Ref<ISMQuery>& Query, Ref<IICDConceptList>& List) override;
  Ref<ISMQuery> NewQuery() override;
  void TopLevel(Ref<IICDConceptList>& List) override;
  void ProcedureTopLevel(Ref<IICDConceptList>& List) override;
};

// The process-wide cache, made on first use.
void GetICDCache(Ref<IICDCache>& Cache);

}  // namespace qv
