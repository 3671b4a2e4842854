/*
 * Holds an archetype together: it creates and frees the five parts, compares versions and finds
 * nodes in the definition tree. Nodes are found in two ways, by a path of names and codes or by a
 * sub-ID of child positions, and both start at the definition's root group. Path lookups share one
 * walk, whose flag decides whether an element may be the result. The list of used archetypes is
 * derived from the definition and is current only after RebuildUses.
 */
#include "archetype/archetype.h"

#include "archetype/archetype_collection.h"
#include "archetype/archetype_setup.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "hl7/hl7_routines.h"
#include "platform/text_case.h"
#include "util/date_time.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// One step of a path, either a name or a code in brackets. "/ENTRY[at0002]/value" gives the name
// ENTRY, the code at0002 and the name value.
struct TPathStep {
  std::string piece;
  bool code = false;  // the piece ended at ']'
  std::string Text() const { return (code ? "Qualifier:" : "Name:") + piece; }
};

// The path's pieces between '/', '[' and ']', trimmed, empty ones dropped.
std::vector<TPathStep> PathSteps(std::string_view path) {
  std::vector<TPathStep> steps;
  std::string piece;
  auto flush = [&](bool code) {
    std::string trimmed = Trim(piece);
    if (!trimmed.empty()) steps.push_back({std::move(trimmed), code});
    piece.clear();
  };
  for (char c : path) {
    // A piece is a code because of the "]" that ends it; the opening bracket merely closes the
    // name before it.
    if (c == '/' || c == '[' || c == ']') flush(c == ']');
    else piece += c;
  }
  flush(false);
  return steps;
}

// The pieces between '-' and '.', trimmed; empty pieces are kept, the one
// after a last separator too, so "1.2." is no sub-ID.
std::vector<std::string> SubIDPieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == '-' || c == '.') {
      pieces.push_back(Trim(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  // Empty text yields no pieces at all, which FindItemBySubID answers with null.
  if (!text.empty()) pieces.push_back(Trim(piece));
  return pieces;
}

int StrToInt(const std::string& text) {
  // StrToIntSafe answers its default for text it cannot read, so two calls with different defaults
  // disagree exactly then: "x" gives 0 and 1, "12" gives 12 twice.
  const int32_t a = StrToIntSafe(text, 0), b = StrToIntSafe(text, 1);
  if (a != b) throw EConvertError("'" + text + "' is not a valid integer value");
  return a;
}

// Walks the tree depth first in item order. An element counts when its match type is mtArchetype
// and its data type really is a TUseArchetypeData; others are passed over.
void CollectUses(const TDataGroup& group, TUses& uses) {
  for (int i = 0; i < group.ItemCount(); ++i) {
    TDataItem* item = group.GetItem(i);
    if (auto* sub = dynamic_cast<TDataGroup*>(item)) {
      CollectUses(*sub, uses);
    } else if (auto* element = dynamic_cast<TDataElement*>(item)) {
      if (element->GetADLMatchType() != TcADLMatchType::mtArchetype) continue;
      if (auto* use = dynamic_cast<TUseArchetypeData*>(element->GetDomainDataType())) uses.Add(use->GetArchetypeID());
    }
  }
}

}  // namespace

// The parts receive this pointer while the archetype is still under construction, so their
// constructors must not rely on sibling parts.
TArchetype::TArchetype(IArchetypeCollection* collection)
    : TADLBase(collection, nullptr),
      definition_(std::make_unique<TDefinition>(collection, this)),
      description_(std::make_unique<TDescription>(collection, this)),
      ontology_(std::make_unique<TOntology>(collection, this)),
      usesArchetypes_(std::make_unique<TUses>(collection, this)),
      presentation_(std::make_unique<TPresentation>(collection, this)) {}

// Fixes the order in which the parts go, whatever the order of the member declarations. The
// definition goes first, while the other four parts still exist.
TArchetype::~TArchetype() {
  definition_.reset();
  description_.reset();
  ontology_.reset();
  usesArchetypes_.reset();
  presentation_.reset();
}

std::string TArchetype::GetHashCode() const { return HashedCode(archetypeID_); }

std::string TArchetype::GetHL7Identifier() const { return UseArchetypeHash() ? GetHashCode() : archetypeID_; }

void TArchetype::VersionOf(int& version, int& revision) const {
  version = description_->GetVersion();
  // The revision is kept as text; one that is not a number counts as 0.
  revision = StrToIntSafe(description_->GetRevision(), 0);
}

bool TArchetype::IsNewerThanVersion(int version, int revision) const {
  int v = 0, r = 0;
  VersionOf(v, r);
  // The version decides and the revision breaks a tie: 2 with revision 0 is newer than 1 with
  // revision 9. For equal pairs this method and IsOlderThanVersion both answer false.
  return v > version || (v == version && r > revision);
}

bool TArchetype::IsOlderThanVersion(int version, int revision) const {
  int v = 0, r = 0;
  VersionOf(v, r);
  return v < version || (v == version && r < revision);
}

bool TArchetype::IsNewerThan(const TArchetype& other) const {
  int v = 0, r = 0;
  other.VersionOf(v, r);
  return IsNewerThanVersion(v, r);
}

namespace {

// The walk of a path from the root group. Read as a reference to a node,
// a code that no child carries may qualify the node a name step just
// reached, and the last step may reach an element.
TDataItem* WalkPath(const TArchetype& archetype, TDataGroup* root, const std::string& path, bool asReference) {
  // An empty path has no steps and answers the root itself.
  TDataGroup* current = root;
  const std::vector<TPathStep> steps = PathSteps(path);
  for (size_t s = 0; s < steps.size(); ++s) {
    const TPathStep& step = steps[s];
    TDataGroup* container = current;
    // A REPEAT group is transparent: the step is matched against the children of its first item.
    // If that item is missing or is no group, there is nothing to search.
    if (current->GetOpenEHRName() == "REPEAT")
      container = current->ItemCount() > 0 ? dynamic_cast<TDataGroup*>(current->GetItem(0)) : nullptr;
    TDataGroup* found = nullptr;
    TDataElement* element = nullptr;
    for (int i = 0; container && !found && i < container->ItemCount(); ++i) {
      TDataItem* item = container->GetItem(i);
      auto* group = dynamic_cast<TDataGroup*>(item);
      if (!group) {
        // Remembers the first element with the code but goes on looking, so a group with the same
        // code wins even when it comes later. A name step does not match elements.
        if (auto* e = dynamic_cast<TDataElement*>(item); e && !element && step.code && e->GetLocalCode() == step.piece)
          element = e;
        continue;
      }
      // Codes must match exactly, names without regard to case. The first matching group ends the
      // search.
      if (step.code ? group->GetLocalCode() == step.piece : SameText(group->GetOpenEHRName(), step.piece))
        found = group;
    }
    // In "ENTRY[at0002]" the name step has already reached the group. If no child group carries
    // at0002 but the group itself does, the walk stays there. Without asReference the same code
    // must belong to a child.
    if (!found && asReference && step.code && s > 0 && !steps[s - 1].code && current != root &&
        current->GetLocalCode() == step.piece)
      found = current;
    // An element has no children to walk on to, so it is accepted for the last step alone.
    if (!found && asReference && element && s + 1 == steps.size()) return element;
    if (!found)
      ExceptionFactory().RaiseError<EHL7FailedMethod>(&archetype, "\"" + step.Text() + "\" could not be found");
    current = found;
  }
  return current;
}

}  // namespace

TDataGroup* TArchetype::FindGroupByPath(const std::string& path) const {
  // The cast holds because the walk answers groups only when asReference is false.
  return static_cast<TDataGroup*>(WalkPath(*this, definition_->GetRootGroup(), path, false));
}

TDataItem* TArchetype::FindNodeByPath(const std::string& path) const {
  return WalkPath(*this, definition_->GetRootGroup(), path, true);
}

// Follows child positions, counted from 1, starting at the root group's first item. For "1.3.2" it
// takes that item's third child and then, if the child does not repeat, the second child of that.
// Empty text gives null, as does a single piece when the root group is empty.
TDataItem* TArchetype::FindItemBySubID(const std::string& subID) const {
  const std::vector<std::string> pieces = SubIDPieces(subID);
  if (pieces.empty()) return nullptr;
  TDataGroup* root = definition_->GetRootGroup();
  TDataItem* current = root->ItemCount() > 0 ? root->GetItem(0) : nullptr;
  // Piece 0 stands for the root's first item and its value is not read.
  for (size_t i = 1; i < pieces.size(); ++i) {
    // A piece that is no number raises EConvertError, whereas a position outside the children
    // raises EHL7FailedMethod below.
    const int n = StrToInt(pieces[i]);
    TDataItem* child = nullptr;
    if (current && n >= 1 && n <= current->GetChildCount()) child = dynamic_cast<TDataItem*>(current->GetChild(n - 1));
    if (!child) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "Bad archetype path");
    // The walk goes on from what Resolve answers, so the occurrences and children used next are
    // those of the resolved item.
    current = child->Resolve();
    // If the item in "1.3.2" may occur more than once, the 2 is its repetition and is skipped
    // unread; the item itself is the result.
    if (current->GetOccurrencesHigh() > 1) ++i;  // the next number is the repetition
  }
  return current;
}

void TArchetype::RebuildUses() {
  // Built aside and taken over entry by entry: a view may be showing the
  // entries, and every save rebuilds the list.
  TUses fresh(CollectionPtr(), this);
  // Starts from the root group, so the new list reflects the whole definition and nothing of the
  // old list.
  CollectUses(*definition_->GetRootGroup(), fresh);
  usesArchetypes_->Assign(fresh);
}

TADLBase* TArchetype::GetChild(int index) {
  // These positions are the order of the parts in the tree. The pointers stay owned by the
  // archetype, and an index outside 0 to 4 raises.
  switch (index) {
    case 0:
      return description_.get();
    case 1:
      return usesArchetypes_.get();
    case 2:
      return definition_.get();
    case 3:
      return ontology_.get();
    case 4:
      return presentation_.get();
    default:
      InvalidChildIndex();
  }
}

std::string TArchetype::GetDisplayText() { return archetypeID_.empty() ? "New Archetype" : archetypeID_; }

const TPropertyTable& TArchetype::PropertyTable() {
  using C = TArchetype;
  // Built once, on the first call, on top of the base class's table. The parts are entered with a
  // getter alone, the plain values with a setter too.
  static const TPropertyTable t =
      TPropertyTableBuilder<C>(&TADLBase::PropertyTable())
          .Str("ArchetypeID", &C::GetArchetypeID, &C::SetArchetypeID)
          .Object("Definition", &C::GetDefinition)
          .Object("Description", &C::GetDescription)
          .Str("NameOfCodingSystem", &C::GetNameOfCodingSystem, &C::SetNameOfCodingSystem)
          .Object("Ontology", &C::GetOntology)
          .Bool("Published", &C::GetPublished, &C::SetPublished)
          .Str("Text", &C::GetText, &C::SetText)
          .Str("Useage", &C::GetUseage, &C::SetUseage)
          .Object("UsesArchetypes", &C::GetUsesArchetypes)
          .Object("Presentation", &C::GetPresentation)
          .Build();
  return t;
}

}  // namespace qv
