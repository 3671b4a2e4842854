/*
 * Turns rows of terminology replies into concepts and lists of concepts. A concept reads its
 * columns from the row at each call, while children, ancestors and canonical form are fetched
 * through the concept cache when first asked for and then kept in the object. Code walking a tree
 * calls ChildCount before Child, because the count is what triggers loading.
 */
#include "terminology/sm_objects.h"

#include <algorithm>

#include "gello/values/gello_terminology.h"
#include "platform/sys_exceptions.h"
#include "terminology/mfq_snomed.h"
#include "util/string_utils.h"

namespace qv {

namespace {

constexpr const char* kRootConcept = "138875005";

// A column read as one of an enumeration's ordinals; anything else is the default.
int32_t Ordinal(const std::string& text, int32_t last, int32_t otherwise) {
  // The digit test rejects signs and other characters, and the upper bound keeps the later cast
  // within the enumeration. With a last ordinal of 3, "2" gives 2, while "", "-1", "4" and "2a"
  // give the default.
  const int32_t n = StrToIntSafe(text, -1);
  return text.empty() || !IsAllDigits(text) || n < 0 || n > last ? otherwise : n;
}

}  // namespace

// The concept must not be null. For an identifier already listed, the new object is dropped and
// the old position returned, so the result does not tell whether anything was added.
int32_t TsmConceptList::Add(const Ref<ISMConcept>& Concept) {
  const std::string id = Concept->Identifier();
  const int32_t at = entries_.IndexOf(id);
  return at >= 0 ? at : entries_.Add(id, Concept);
}

bool TsmConceptList::Remove(const std::string& ConceptId) {
  const int32_t at = entries_.IndexOf(ConceptId);
  if (at < 0) return false;
  entries_.Delete(at);
  return true;
}

std::string TsmConceptList::DisplayString(bool) { return name_.empty() ? "Root" : name_; }

Ref<ISMConcept> TsmConceptList::Item(int32_t Index) { return As<ISMConcept>(entries_.GetItem(Index)); }

TsmConcept::TsmConcept(bool FromTree, const Ref<IRDT>& Row) : row_(Row), fromTree_(FromTree) {
  // This writes into the shared row, so other holders of the row see the mark too. It must come
  // before the next line, which reads the column to decide whether to create the child list.
  if (fromTree_ || Column(1) == kRootConcept) row_->SetColumnValue(7, "Y");
  if (Column(7) == "Y") children_ = MakeRef<TsmConceptList>();
}

TsmRefinability TsmConcept::Refinability() {
  return static_cast<TsmRefinability>(Ordinal(Column(10), rfUnknown, rfUnknown));
}

// Column 9 holds the preferred term in an ordinary concept row, so a term such as "Asthma" reads
// as rtUnknown here.
TsmRelationShipType TsmConcept::RelationshipType() {
  return static_cast<TsmRelationShipType>(Ordinal(Column(9), rtUnknown, rtUnknown));
}

std::string TsmConcept::Description() {
  return "Relationship: " + RelationshipNameFromID(Column(1)) + "  Refinability:" +
         RefinabilityName(Refinability()).substr(2) + " Type:" + RelationShipTypeName(RelationshipType()).substr(2);
}

TComponentStatus TsmConcept::Status() { return static_cast<TComponentStatus>(Ordinal(Column(2), csError, csError)); }

std::string TsmConcept::GetTopLevelId() {
  const std::string own = Column(1);
  if (TopLevelConceptFromID(own) != tlNull) return own;
  // Ancestors come in string order, not by depth or number: "404684003" is tried before
  // "71388002". The result is empty when none is a top-level concept.
  for (const std::string& id : LoadedAncestors())
    if (TopLevelConceptFromID(id) != tlNull) return id;
  return {};
}

int32_t TsmConcept::AddChild(const Ref<ISMConcept>& Concept) {
  if (!children_) children_ = MakeRef<TsmConceptList>();
  return children_->Add(Concept);
}

int32_t TsmConcept::ChildCount() {
  if (isLeaf()) return 0;
  if (!children_) children_ = MakeRef<TsmConceptList>();
  // A load that leaves the list empty is tried again at the next call, whereas a list with even
  // one child is taken as complete.
  if (children_->Count() == 0 && !fromTree_) GetSMCache()->LoadChildren(Ref<ISMConcept>(this));
  return children_->Count();
}

// Loads nothing itself; the assertion fails if no list was created by the constructor, AddChild or
// ChildCount.
Ref<ISMConcept> TsmConcept::Child(int32_t Index) {
  Assert(children_ != nullptr, "Assertion failure (ebSMObjects)");
  return children_->Item(Index);
}

int32_t TsmConcept::ChildIndex(const std::string& ConceptId) {
  if (isLeaf()) return -1;
  // Called for its side effect: it creates and fills the list searched on the next line.
  ChildCount();
  return children_->IndexOf(ConceptId);
}

const std::vector<std::string>& TsmConcept::LoadedAncestors() {
  if (!ancestors_) {
    std::vector<std::string> ids;
    GetSMCache()->GetParentIds(Ref<ISMConcept>(this), ids);  // a failure leaves them to load next time
    // Sorted order is required by the binary search in HasAncestor, which compares identifiers
    // exactly.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ancestors_ = std::move(ids);
  }
  return *ancestors_;
}

std::vector<std::string> TsmConcept::Ancestors() { return LoadedAncestors(); }

bool TsmConcept::HasAncestor(const std::string& ConceptId) {
  const std::vector<std::string>& ids = LoadedAncestors();
  return std::binary_search(ids.begin(), ids.end(), ConceptId);
}

std::string TsmConcept::GetDescription(int32_t DescriptionType) {
  switch (DescriptionType) {
    case 0:
    case 1:
      return Text();
    case 2: {
      std::vector<std::string> synonyms;
      GetSMCache()->GetSynonyms(Identifier(), synonyms);
      std::string text;
      for (const std::string& s : synonyms) text += s + "\r\n";
      return text;
    }
    case 3:
      return FullySpecifiedName();
    default: {
      std::vector<std::string> synonyms;
      // Other numbers are passed on as a description type in text form, and only the first synonym
      // found is used.
      GetSMCache()->GetSpecificSynonyms(Identifier(), {std::to_string(DescriptionType)}, synonyms);
      return synonyms.empty() ? std::string() : synonyms.front();
    }
  }
}

std::string TsmConcept::DisplayString(bool WithText) {
  if (Column(1) == "-1") return "No matching items found!";
  if (WithText) {
    std::string text = Text();
    if (Trim(text).empty()) text = FullySpecifiedName();
    // Any status but current gets the suffix, including an empty or unreadable one, which reads as
    // csError.
    if (Status() != csCurrent) text += " (limited)";
    return text;
  }
  std::string text = FullySpecifiedName() + " (" + Identifier() + ") Status: " + ComponentStatusName(Status());
  const std::string relatedBy = Column(13);
  // The nested call asks for the short text and so returns from the branch above, which keeps this
  // from following a chain of relationships.
  if (!relatedBy.empty()) text += " Relationship: " + GetSMCache()->GetConcept(relatedBy)->DisplayString(true);
  return text;
}

Ref<IsmCanonicalList> TsmConcept::CanonicalForm() {
  // A null answer is not remembered, so the cache is asked again next time.
  if (!canonicalForm_) canonicalForm_ = GetSMCache()->GetCanonicalForm(Identifier(), true);
  return canonicalForm_;
}

TRDTList::TRDTList(TMFQSnomed& Request) {
  for (int32_t i = 0, n = Request.RowCount(); i < n; ++i) rows_.push_back(Request.Row(i));
}

Ref<IRDT> TRDTList::Row(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds");
  return rows_[static_cast<size_t>(Index)];
}

}  // namespace qv
