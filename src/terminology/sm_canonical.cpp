/*
 * Reads and builds attribute-value pairs kept as text in an RDT row, and compares them. The
 * accessors cut identifiers and names out of the columns on each call, so the row is the only
 * state. SameAs, Implies and Subsumes work on identifiers alone, the last two through Implication,
 * which may ask the terminology cache for a concept.
 */
#include "terminology/sm_canonical.h"

#include "hl7/hl7_combo_base.h"
#include "terminology/sm_types.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// "Site(12)" gives "12", and "Site(12" without the closing parenthesis gives "12" too.
std::string IdentifierOf(const std::string& Column) {
  const size_t open = Column.find('(');
  if (open == std::string::npos) return Column;
  const size_t close = Column.find(')', open + 1);
  return Column.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::string NameOf(const std::string& Column) { return Column.substr(0, Column.find('(')); }

// A (attribute, value) implies B (attribute, value).
bool Implication(const std::string& AttributeA, const std::string& ValueA, const std::string& AttributeB,
                 const std::string& ValueB) {
  // The cheap text comparisons come first, so a concept is fetched only for equal attributes with
  // different values. A femur value implies a bone value when bone is among its ancestors, but not
  // the reverse.
  if (AttributeA != AttributeB) return false;
  if (ValueA == ValueB) return true;
  if (RelationshipFromID(AttributeA) == rlIsA) return false;
  return GetSMCache()->GetConcept(ValueA)->HasAncestor(ValueB);
}

}  // namespace

TsmCanonicalItem::TsmCanonicalItem(const Ref<IRDT>& Row) : row_(Row) {}

TsmCanonicalItem::TsmCanonicalItem(TsmRelationShip Relationship, const std::string& ValueId)
    : row_(As<IRDT>(THL7ComboBase::NewSegment("RDT", nullptr))) {
  const std::string attribute = RelationshipToID(Relationship);
  row_->SetColumnValue(0, RelationshipNameFromID(attribute) + "(" + attribute + ")");
  // IdentifierOf stops at the first "(", so parentheses in the text must go: "Fracture (disorder)"
  // with value 12 would otherwise read back as "disorder" instead of "12".
  std::string text = GetSMCache()->GetConcept(ValueId)->Text();
  std::erase(text, '(');
  std::erase(text, ')');
  row_->SetColumnValue(1, text + "(" + ValueId + ")");
}

std::string TsmCanonicalItem::AttributeId() { return IdentifierOf(row_->GetColumnValue(0)); }

std::string TsmCanonicalItem::ValueId() { return IdentifierOf(row_->GetColumnValue(1)); }

std::string TsmCanonicalItem::GetText() {
  return NameOf(row_->GetColumnValue(0)) + " : " + NameOf(row_->GetColumnValue(1)) + " " + row_->GetColumnValue(2) +
         "(" + AttributeId() + "-" + ValueId() + ")";
}

bool TsmCanonicalItem::SameAs(const Ref<IsmCanonicalItem>& Item) {
  return Item && AttributeId() == Item->AttributeId() && ValueId() == Item->ValueId();
}

bool TsmCanonicalItem::Implies(const Ref<IsmCanonicalItem>& Item) {
  return Item && Implication(AttributeId(), ValueId(), Item->AttributeId(), Item->ValueId());
}

bool TsmCanonicalItem::Subsumes(const Ref<IsmCanonicalItem>& Item) {
  // The same test with the sides exchanged, so items with equal identifiers both imply and subsume
  // each other.
  return Item && Implication(Item->AttributeId(), Item->ValueId(), AttributeId(), ValueId());
}

TsmRelationShip TsmCanonicalItem::Relationship() { return RelationshipFromID(AttributeId()); }

}  // namespace qv
