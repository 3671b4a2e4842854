// One attribute-value pair of a canonical form, over an RDT row of the
// server's reply: column 0 the attribute as "name(identifier)", column 1 the
// value the same way, column 2 further text shown after the value's name.
// The identifier of a column is what stands between its first "(" and the
// ")" after it (the whole text without one); the name what stands before.
#pragma once

#include <string>

#include "gello/values/gello_terminology.h"
#include "hl7/hl7_segments.h"
#include "terminology/sm_objects.h"

namespace qv {

class TsmCanonicalItem : public TebInterfacedObject, public IsmCanonicalItem, public ISMTreeData {
 public:
  // Over a reply row, kept as it is.
  explicit TsmCanonicalItem(const Ref<IRDT>& Row);
  // A fresh row: the attribute's name and identifier, and the value
  // concept's text (through the cache, parentheses removed) with its
  // identifier.
  TsmCanonicalItem(TsmRelationShip Relationship, const std::string& ValueId);

  std::string AttributeId() override;
  std::string ValueId() override;
  // Attribute name " : " value name " " column 2 "(" attribute id "-" value id ")".
  std::string GetText() override;
  // Both identifiers equal, whatever the names.
  bool SameAs(const Ref<IsmCanonicalItem>& Item) override;
  // Same attribute, and the same value or (but for "is a") a value whose
  // concept has Item's value among its ancestors.
  bool Implies(const Ref<IsmCanonicalItem>& Item) override;
  // Item implies this one.
  bool Subsumes(const Ref<IsmCanonicalItem>& Item) override;
  // Of the attribute identifier; rlNull for one not in the table.
  TsmRelationShip Relationship();

  int32_t ChildCount() override { return 0; }
  std::string ConceptID() override { return ValueId(); }
  std::string DisplayString(bool) override { return GetText(); }
  Ref<ISMConcept> Child(int32_t) override { return nullptr; }
  bool isLeaf() override { return true; }

  Ref<IRDT> GetRow() const { return row_; }

 private:
  Ref<IRDT> row_;
};

}  // namespace qv
