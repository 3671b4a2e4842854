/*
 * Holds the behaviour of the definition tree: coded items, groups that own their children,
 * elements that own one data type constraint, and the definition with its root group. Items look
 * up their wording and codes through the archetype they belong to, mostly in its ontology. An
 * element may stand for a node elsewhere; Resolve finds that node and lends it the element's
 * visibility rule. TNullArchetypedItem is an element made from an OBX segment, with no archetype
 * behind it, and answers from the segment instead. The property tables describe the editable
 * fields of each type.
 */
#include "archetype/data_item.h"

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "framework/user_dialogs.h"
#include "hl7/hl7_copy.h"
#include "platform/sys_exceptions.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {

const std::vector<std::string>& NodeVisibilityNames() {
  static const std::vector<std::string> names = {"nvVisible", "nvStructural", "nvGroupBy"};
  return names;
}

// --- TDataItem

TDataItem::TDataItem(IArchetypeCollection* collection, TArchetype* archetype)
    : TADLBase(collection, archetype),
      isValid_(std::make_unique<TConstraint>(collection, archetype)),
      isVisible_(std::make_unique<TConstraint>(collection, archetype)),
      isCalculated_(std::make_unique<TConstraint>(collection, archetype)) {}

TDataItem::~TDataItem() = default;

// For calls that make no sense without an archetype: a detached item fails the assertion here.
// GetTerm, GetArchetypeID and the other plain text getters test GetArchetype themselves and answer
// with an empty string.
TArchetype& TDataItem::OwningArchetype() const {
  TArchetype* archetype = GetArchetype();
  Assert(archetype != nullptr);
  return *archetype;
}

std::string TDataItem::GetTerm() const {
  // An uncoded item says "undefined" even when detached, whereas a coded item without an archetype
  // gives an empty string.
  if (localCode_.empty()) return "undefined";
  TArchetype* archetype = GetArchetype();
  return archetype ? archetype->GetOntology()->GetTerminologyDefinition()->GetTermText(localCode_, "en")
                   : std::string();
}

std::string TDataItem::GetArchetypeID() const {
  TArchetype* archetype = GetArchetype();
  return archetype ? archetype->GetArchetypeID() : std::string();
}

namespace {
TTermDefinitionManager& Terms(TArchetype& a) { return *a.GetOntology()->GetTerminologyDefinition(); }
}  // namespace

bool TDataItem::TermAsCE(const Ref<IHL7CE>& ce, const std::string& terminology, const std::string& language) {
  return Terms(OwningArchetype()).TermAsCE(localCode_, ce, terminology, language);
}

bool TDataItem::TermAsLOINCCE(const Ref<IHL7CE>& ce, const std::string& terminology, const std::string& language) {
  return Terms(OwningArchetype()).TermAsLOINCCE(localCode_, ce, terminology, language);
}

// Passes no code on, unlike TermAsCE, so the item's own local code plays no part in the result;
// CodesAsCEs takes its codes from the caller.
bool TDataItem::TermsAsCEs(const Ref<IHL7CEList>& ceList, const std::string& terminology,
                           const std::string& language) {
  return Terms(OwningArchetype()).TermsAsCEs(ceList, terminology, language);
}

bool TDataItem::CodesAsCEs(const std::vector<std::string>& codes, const Ref<IHL7CEList>& ceList,
                           const std::string& terminology, const std::string& language) {
  return Terms(OwningArchetype()).CodesAsCEs(codes, ceList, terminology, language);
}

bool TDataItem::OrdinalAsCE(const std::string& code, const Ref<IHL7CE>& ce, int ordinalValue,
                            const std::string& terminology, const std::string& language) {
  return Terms(OwningArchetype()).OrdinalAsCE(code, ce, ordinalValue, terminology, language);
}

bool TDataItem::LocalTermAsCE(const Ref<IHL7CE>& ce, const std::string& language) {
  return Terms(OwningArchetype()).GetTermDefinition(localCode_, ce, language);
}

bool TDataItem::CodeDescriptionAsCE(const std::string& code, const Ref<IHL7CE>& ce, const std::string& language) {
  return Terms(OwningArchetype()).DescriptionAsCE(code, ce, language);
}

bool TDataItem::GetConstraintQuery(const std::string& acCode, const std::string& terminology, std::string& query) {
  // Emptied before the archetype is looked up, so no query from an earlier call can be left in it.
  query.clear();
  return OwningArchetype().GetOntology()->GetConstraintDefinition()->GetConstraintQuery(acCode, terminology, query);
}

std::string TDataItem::GetEnglishTerm() const {
  TArchetype* archetype = GetArchetype();
  return archetype ? Trim(Terms(*archetype).GetTermText(localCode_, "en")) : std::string();
}

std::string TDataItem::GetSubmissionNamespace() const {
  return OwningArchetype().GetDescription()->GetSubmission()->GetNameSpaceID();
}

std::string TDataItem::GetArchetypeHashCode() const {
  TArchetype* archetype = GetArchetype();
  return archetype ? archetype->GetHashCode() : std::string();
}

void TDataItem::AddTermBindings(const Ref<IHL7CEList>& ceList) {
  // Tested before OwningArchetype, so an uncoded item leaves the list alone even when it has no
  // archetype.
  if (localCode_.empty()) return;
  Terms(OwningArchetype()).BindingsAsCEList(localCode_, ceList);
}

std::string TDataItem::GetTermDescription(const std::string& language) const {
  TArchetype* archetype = GetArchetype();
  return archetype ? Terms(*archetype).GetRawTermDescription(localCode_, language) : std::string();
}

// Lends this node the visibility of the element that refers to it. The first call parks the node's
// own rule in ownIsVisible_ and later calls leave that alone: after references from A and then B,
// isVisible_ holds B's rule and ownIsVisible_ still holds the original.
void TDataItem::TakeVisibilityFrom(const TDataItem& referrer) {
  // Without this test a self-reference would park the rule, put an empty one in its place and then
  // copy that empty rule onto itself.
  if (&referrer == this) return;
  if (!ownIsVisible_) {
    ownIsVisible_ = std::move(isVisible_);
    isVisible_ = std::make_unique<TConstraint>(CollectionPtr(), GetArchetype());
  }
  isVisible_->Assign(*referrer.isVisible_);
  // Assign does not carry the mark over, so it is set here; it keeps the borrowed rule from being
  // written with this node.
  isVisible_->SetTransient(true);
  visibleAtStart_ = referrer.visibleAtStart_;
}

// Gives the shared item properties with or without OpenEHRName. TDataElement takes the table
// without it, because it adds a property of that name with its own getter and setter. Both tables
// are built on the first call and then reused.
const TPropertyTable& TDataItem::ItemProperties(bool withOpenEHRName) {
  using C = TDataItem;
  auto build = [](bool withName) {
    TPropertyTableBuilder<C> b(&TADLBase::PropertyTable());
    b.Object("isValid", &C::GetisValid)
        .Object("isCalculated", &C::GetisCalculated)
        .Object("isVisible", &C::GetisVisible)
        .Int("LevelOfDetail", &C::GetLevelOfDetail, &C::SetLevelOfDetail)
        .Str("LocalCode", &C::GetLocalCode, &C::SetLocalCode)
        .Int("OccurrencesHigh", &C::GetOccurrencesHigh, &C::SetOccurrencesHigh)
        .Int("OccurrencesLow", &C::GetOccurrencesLow, &C::SetOccurrencesLow);
    if (withName) b.Str("OpenEHRName", &C::GetOpenEHRName, &C::SetOpenEHRName);
    b.Str("V3OutboundRelationShip", &C::GetV3OutboundRelationShip, &C::SetV3OutboundRelationShip)
        .Bool("VisibleAtStart", &C::GetVisibleAtStart, &C::SetVisibleAtStart)
        .Str("Term", &C::GetTerm)
        .Bool("CollapsedAtStart", &C::GetCollapsedAtStart, &C::SetCollapsedAtStart);
    return b.Build();
  };
  static const TPropertyTable with = build(true);
  static const TPropertyTable without = build(false);
  return withOpenEHRName ? with : without;
}

// --- TDataGroup

TDataGroup::TDataGroup(IArchetypeCollection* collection, TArchetype* archetype) : TDataItem(collection, archetype) {}

TDataGroup::~TDataGroup() = default;

void TDataGroup::CheckIndex(int index) const {
  // Valid indexes run from 0 to ItemCount() - 1, so an empty group refuses every index. The
  // accessors below index the vector unchecked and rely on this call.
  if (index < 0 || index >= ItemCount())
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "Invalid ChildIndex");
}

// Takes ownership and returns a borrowed pointer. The pointer survives growth of the list, since
// the items live on the heap, and stays good until the item is deleted or, once extracted, freed
// by its new owner.
TDataItem* TDataGroup::AddItem(std::unique_ptr<TDataItem> item) {
  if (!item) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "No item to add");
  // The key is a copy of the name at this moment, read before the item is moved away; renaming the
  // item later does not change it.
  std::string key = item->GetOpenEHRName();
  items_.emplace_back(std::move(key), std::move(item));
  return items_.back().second.get();
}

TDataItem* TDataGroup::GetItem(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].second.get();
}

const std::string& TDataGroup::ItemKey(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].first;
}

void TDataGroup::DeleteChild(int index) {
  CheckIndex(index);
  // Held until the function ends, so the item is destroyed only after its entry has left the list
  // and its destructor never meets a half-removed child.
  std::unique_ptr<TDataItem> gone = std::move(items_[static_cast<size_t>(index)].second);
  items_.erase(items_.begin() + index);
}

// Hands ownership to the caller. The item itself does not move in memory, but its key is dropped,
// and a later AddItem makes a new one from the current name.
std::unique_ptr<TADLBase> TDataGroup::ExtractChild(int index) {
  CheckIndex(index);
  std::unique_ptr<TADLBase> item = std::move(items_[static_cast<size_t>(index)].second);
  items_.erase(items_.begin() + index);
  return item;
}

// Both indexes are checked before anything moves, so a bad one leaves the order unchanged. Each
// key travels with its item.
void TDataGroup::ExchangeChildren(int i, int j) {
  CheckIndex(i);
  CheckIndex(j);
  std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
}

std::string TDataGroup::GetDisplayText() {
  // An unnamed group shows as "CLUSTER"; with a local code whose English term is "Pulse" it reads
  // "CLUSTER -- Pulse".
  std::string text = GetOpenEHRName().empty() ? "CLUSTER" : GetOpenEHRName();
  if (!GetLocalCode().empty()) text += " -- " + GetEnglishTerm();
  return text;
}

const TPropertyTable& TDataGroup::PropertyTable() {
  using C = TDataGroup;
  static const TPropertyTable t =
      TPropertyTableBuilder<C>(&TDataItem::PropertyTable())
          .Bool("BubbleEventsUp", &C::GetBubbleEventsUp, &C::SetBubbleEventsUp)
          .Int("CardinalityLow", &C::GetCardinalityLow, &C::SetCardinalityLow)
          .Int("CardinalityHigh", &C::GetCardinalityHigh, &C::SetCardinalityHigh)
          .Bool("ChoiceNode", &C::GetChoiceNode, &C::SetChoiceNode)
          .Bool("Ordered", &C::GetOrdered, &C::SetOrdered)
          .Dialog("Regions", &C::GetRegionsText, &C::SetRegionsText)
          .Dialog("Systems", &C::GetSystemsText, &C::SetSystemsText)
          .Bool("Unique", &C::GetUnique, &C::SetUnique)
          .Enum("Visibility", NodeVisibilityNames(), &C::GetVisibility, &C::SetVisibility)
          .Bool("Structural", &C::GetStructural, &C::SetStructural)
          .Build();
  return t;
}

// --- TDataElement

TDataElement::TDataElement(IArchetypeCollection* collection, TArchetype* archetype)
    : TDataItem(collection, archetype),
      onCalcReferenceRange_(std::make_unique<TConstraint>(collection, archetype)),
      onInitialize_(std::make_unique<TConstraint>(collection, archetype)) {}

TDataElement::~TDataElement() = default;

// Makes the constraint on first need, even from const callers, with mtAny as the default kind. The
// reference is good only until SetADLMatchType replaces the constraint.
TDomainDataType& TDataElement::EnsureConstraint() const {
  if (!constraint_) constraint_ = CreateDomainDataType(TcADLMatchType::mtAny, CollectionPtr(), GetArchetype());
  return *constraint_;
}

// Asking for the kind creates the default constraint when there is none yet.
TcADLMatchType TDataElement::GetADLMatchType() const { return EnsureConstraint().GetKind(); }

void TDataElement::SetADLMatchType(TcADLMatchType kind) {
  // mtObject is compared as mtAny. Setting either on an element that already holds an mtAny
  // constraint therefore changes nothing, and setting the present kind again keeps the constraint
  // with its details.
  const TcADLMatchType stored = kind == TcADLMatchType::mtObject ? TcADLMatchType::mtAny : kind;
  if (constraint_ && constraint_->GetKind() == stored) return;
  // The old constraint and its settings are gone before the new one is made. Should that fail, the
  // element has no constraint and EnsureConstraint later supplies the default.
  constraint_.reset();
  constraint_ = CreateDomainDataType(kind, CollectionPtr(), GetArchetype());
  Assert(constraint_ != nullptr, ADLMatchTypeName(kind) + " has no object assigned to it");
}

TADLBase* TDataElement::GetChild(int index) {
  // The constraint is the only child of an element, so 0 is the only index.
  Assert(index == 0);
  return &EnsureConstraint();
}

std::string TDataElement::GetDisplayText() {
  return GetLocalCode().empty() ? "ELEMENT -- uncoded" : "ELEMENT -- " + GetEnglishTerm();
}

// Gives the node this element stands for: itself for local data, a node of the same archetype for
// a path, or the top node of another archetype. It follows one reference only, so the result may
// itself be a reference. The result stays owned by its archetype, and a node other than this one
// is changed, as it takes over this element's visibility.
TDataItem* TDataElement::Resolve() {
  // Read directly and not through EnsureConstraint, so resolving an element without a constraint
  // does not create one.
  TDomainDataType* constraint = constraint_.get();
  auto* remote = dynamic_cast<TRemoteData*>(constraint);
  // TAllowArchetypeData names no single target to follow, so such an element resolves to itself,
  // like one with local data.
  if (!remote || dynamic_cast<TAllowArchetypeData*>(remote)) return this;

  TDataItem* result = nullptr;
  if (auto* useNode = dynamic_cast<TUseNodeData*>(remote)) {
    try {
      result = OwningArchetype().FindNodeByPath(useNode->GetNodePath());
    } catch (const EHL7FailedMethod&) {
      // The tree or form being drawn says which reference is broken, then
      // the caller meets the failure as before.
      ShowErrorBox("Invalid Path Statement: \"" + useNode->GetNodePath() + "\"");
      throw;
    }
  } else if (auto* useArchetype = dynamic_cast<TUseArchetypeData*>(remote)) {
    Ref<IArchetypeCollection> collection = OwningArchetype().GetCollection();
    // An archetype without a collection and an ID the collection does not know end in the same
    // error.
    TArchetype* used = collection ? collection->FindArchetype(useArchetype->GetArchetypeID()) : nullptr;
    if (!used) ExceptionFactory().RaiseError<EHL7FailedMethod>(this, useArchetype->GetArchetypeID() + "not found");
    TDataGroup* root = used->GetDefinition()->GetRootGroup();
    Assert(root->ItemCount() == 1, "Archetype must have a single root node in definition");
    result = root->GetItem(0);
  } else {
    ExceptionFactory().RaiseError<EHL7FailedMethod>(this,
                                                    "Unknown remote data type \"" + remote->ClassName() + "\"");
  }
  if (result != this) result->TakeVisibilityFrom(*this);
  return result;
}

const TPropertyTable& TDataElement::PropertyTable() {
  using C = TDataElement;
  static const TPropertyTable t =
      TPropertyTableBuilder<C>(&TDataItem::ItemProperties(false))
          .Str("AssumedValue", &C::GetAssumedValue, &C::SetAssumedValue)
          .Bool("HasDateField", &C::GetHasDateField, &C::SetHasDateField)
          .Bool("HasReferenceRange", &C::GetHasReferenceRange, &C::SetHasReferenceRange)
          .Str("MachineCode", &C::GetMachineCode, &C::SetMachineCode)
          .Object("OnCalcReferenceRange", &C::GetOnCalcReferenceRange)
          .Object("OnInitialize", &C::GetOnInitialize)
          .Str("OpenEHRName", &C::GetElementOpenEHRName, &C::SetElementOpenEHRName)
          .Str("ReferenceRange", &C::GetReferenceRange, &C::SetReferenceRange)
          .Dialog("SubscribeTo", &C::GetSubscribeToText, &C::SetSubscribeToText)
          .Enum("ADLMatchType", ADLMatchTypeNames(), &C::GetADLMatchType, &C::SetADLMatchType)
          .Build();
  return t;
}

// --- TNullArchetypedItem

const Ref<IOBX>& TNullArchetypedItem::Checked(const Ref<IOBX>& obx) {
  // Runs in the initializer list, so a null segment fails here before the constructor body reads
  // its value type.
  Assert(obx != nullptr);
  return obx;
}

// The base gets neither collection nor archetype, so lookups that go through OwningArchetype would
// fail the assertion; the overrides below answer for the common ones.
TNullArchetypedItem::TNullArchetypedItem(const Ref<IOBX>& obx) : TDataElement(nullptr, nullptr), obx_(Checked(obx)) {
  const std::string type = obx_->GetValue_Type();
  // The HL7 value type picks the kind: numeric NM and SN become quantities and coded CE a
  // reference section, while another type such as ST accepts anything.
  if (type == "NM" || type == "SN") SetADLMatchType(TcADLMatchType::mtQuantity);
  else if (type == "CE") SetADLMatchType(TcADLMatchType::mtReferenceSection);
  else SetADLMatchType(TcADLMatchType::mtAny);
  SetHasReferenceRange(!obx_->GetReferences_Range().empty());
}

void TNullArchetypedItem::CopyObservationIdentifier(const Ref<IHL7CE>& ce) const {
  CopyCE(obx_->GetObservation_Identifier(), ce);
}

// Terminology and language are ignored, as the segment carries just its own identifier. The answer
// is true even when that identifier is empty.
bool TNullArchetypedItem::TermAsCE(const Ref<IHL7CE>& ce, const std::string&, const std::string&) {
  CopyObservationIdentifier(ce);
  return true;
}

bool TNullArchetypedItem::LocalTermAsCE(const Ref<IHL7CE>& ce, const std::string&) {
  CopyObservationIdentifier(ce);
  return true;
}

bool TNullArchetypedItem::GetConstraintQuery(const std::string&, const std::string&, std::string& query) {
  // There is no ontology to ask, so there is never a query.
  query.clear();
  return false;
}

std::string TNullArchetypedItem::GetEnglishTerm() const {
  Ref<IHL7CE> id = obx_->GetObservation_Identifier();
  return id ? id->GetText() : std::string();
}

// --- TDefinition

TDefinition::TDefinition(IArchetypeCollection* collection, TArchetype* archetype)
    : TADLBase(collection, archetype), rootGroup_(std::make_unique<TDataGroup>(collection, archetype)) {
  // This group is a holder above the real top node. Its cardinality has no practical upper limit,
  // yet Resolve asserts exactly one item in the definition of an archetype it refers to.
  rootGroup_->SetOpenEHRName("ROOT");
  rootGroup_->SetCardinalityLow(1);
  rootGroup_->SetCardinalityHigh(2147483647);
}

TDefinition::~TDefinition() = default;

// The new element shares the node's collection and archetype but is not yet in any tree; the
// caller owns it until it is passed to AddItem.
std::unique_ptr<TDataElement> CreateDataElement(const TADLBase& node) {
  return std::make_unique<TDataElement>(node.CollectionPtr(), node.GetArchetype());
}

std::unique_ptr<TDataGroup> CreateDataGroup(const TADLBase& node) {
  return std::make_unique<TDataGroup>(node.CollectionPtr(), node.GetArchetype());
}

}  // namespace qv
