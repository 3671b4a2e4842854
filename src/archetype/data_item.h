// The definition tree of an archetype: groups (clusters) of items and data
// elements, each element with one value constraint, each item with a local
// code whose words live in the archetype's ontology.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "archetype/adl_base.h"
#include "archetype/adl_strings.h"
#include "archetype/constraint.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"

namespace qv {

class TDomainDataType;
class TDataGroup;
class TDataElement;

enum class TNodeVisibility { nvVisible, nvStructural, nvGroupBy };
const std::vector<std::string>& NodeVisibilityNames();

class TDataItem : public TADLBase {
 public:
  TDataItem(IArchetypeCollection* collection, TArchetype* archetype);
  ~TDataItem() override;

  TConstraint* GetisValid() const { return isValid_.get(); }
  TConstraint* GetisCalculated() const { return isCalculated_.get(); }
  // The rule the item is shown by: after a reference to this item was
  // resolved, the referring element's rule, marked transient.
  TConstraint* GetisVisible() const { return isVisible_.get(); }
  // The item's own visibility rule, the one written with the archetype.
  TConstraint* GetStoredIsVisible() const { return ownIsVisible_ ? ownIsVisible_.get() : isVisible_.get(); }
  int GetLevelOfDetail() const { return levelOfDetail_; }
  void SetLevelOfDetail(int v) { levelOfDetail_ = v; }
  const std::string& GetLocalCode() const { return localCode_; }
  void SetLocalCode(std::string v) { localCode_ = std::move(v); }
  int GetOccurrencesHigh() const { return occurrencesHigh_; }
  void SetOccurrencesHigh(int v) { occurrencesHigh_ = v; }
  int GetOccurrencesLow() const { return occurrencesLow_; }
  void SetOccurrencesLow(int v) { occurrencesLow_ = v; }
  const std::string& GetOpenEHRName() const { return openEHRName_; }
  void SetOpenEHRName(std::string v) { openEHRName_ = std::move(v); }
  const std::string& GetV3OutboundRelationShip() const { return v3OutboundRelationShip_; }
  void SetV3OutboundRelationShip(std::string v) { v3OutboundRelationShip_ = std::move(v); }
  bool GetVisibleAtStart() const { return visibleAtStart_; }
  void SetVisibleAtStart(bool v) { visibleAtStart_ = v; }
  // The "en" term of LocalCode, "undefined" without a code.
  std::string GetTerm() const;

  virtual bool GetCollapsedAtStart() const { return false; }
  virtual void SetCollapsedAtStart(bool value) {}
  // The owning archetype's identifier, empty without one.
  virtual std::string GetArchetypeID() const;
  // The node this item stands for: itself, or what a reference points to.
  virtual TDataItem* Resolve() { return this; }
  virtual bool TermAsCE(const Ref<IHL7CE>& ce, const std::string& terminology, const std::string& language);
  virtual bool TermAsLOINCCE(const Ref<IHL7CE>& ce, const std::string& terminology, const std::string& language);
  virtual bool TermsAsCEs(const Ref<IHL7CEList>& ceList, const std::string& terminology, const std::string& language);
  virtual bool CodesAsCEs(const std::vector<std::string>& codes, const Ref<IHL7CEList>& ceList,
                          const std::string& terminology, const std::string& language);
  virtual bool OrdinalAsCE(const std::string& code, const Ref<IHL7CE>& ce, int ordinalValue,
                           const std::string& terminology, const std::string& language);
  virtual bool LocalTermAsCE(const Ref<IHL7CE>& ce, const std::string& language);
  virtual bool CodeDescriptionAsCE(const std::string& code, const Ref<IHL7CE>& ce, const std::string& language);
  virtual bool GetConstraintQuery(const std::string& acCode, const std::string& terminology, std::string& query);
  // The trimmed "en" term of LocalCode.
  virtual std::string GetEnglishTerm() const;
  virtual bool IsElement() const = 0;
  // The namespace ID of the owning archetype's submission.
  virtual std::string GetSubmissionNamespace() const;

  // The owning archetype's hash code, empty without one.
  std::string GetArchetypeHashCode() const;
  // Appends the bindings of LocalCode (nothing without a code).
  void AddTermBindings(const Ref<IHL7CEList>& ceList);
  std::string GetTermDescription(const std::string& language) const;

  // Takes the referring element's visibility over for this item, keeping
  // the item's own rule for saving.
  void TakeVisibilityFrom(const TDataItem& referrer);

  // Reads the part every item has; each class reads its own after it.
  void LoadXML(const TArchetypeXMLIn& element) override;

  // The properties of a data item, with or without OpenEHRName (an element
  // publishes its own).
  static const TPropertyTable& ItemProperties(bool withOpenEHRName);
  static const TPropertyTable& PropertyTable() { return ItemProperties(true); }
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 protected:
  // The owning archetype; "Assertion failure" when there is none.
  TArchetype& OwningArchetype() const;
  // The attributes every item writes before its class's own, and the rules
  // that lead its content.
  void WriteItemAttributes(TArchetypeXMLOut& out) const;
  void WriteItemRules(TArchetypeXMLOut& out) const;

 private:
  std::unique_ptr<TConstraint> isValid_, isVisible_, isCalculated_;
  std::unique_ptr<TConstraint> ownIsVisible_;  // set aside while isVisible_ is a referrer's copy
  int levelOfDetail_ = 0;
  std::string localCode_;
  int occurrencesHigh_ = 1;
  int occurrencesLow_ = 0;
  std::string openEHRName_;
  std::string v3OutboundRelationShip_;
  bool visibleAtStart_ = true;
};

class TDataGroup : public TDataItem {
 public:
  TDataGroup(IArchetypeCollection* collection, TArchetype* archetype);
  ~TDataGroup() override;

  bool GetBubbleEventsUp() const { return bubbleEventsUp_; }
  void SetBubbleEventsUp(bool v) { bubbleEventsUp_ = v; }
  int GetCardinalityLow() const { return cardinalityLow_; }
  void SetCardinalityLow(int v) { cardinalityLow_ = v; }
  int GetCardinalityHigh() const { return cardinalityHigh_; }
  void SetCardinalityHigh(int v) { cardinalityHigh_ = v; }
  bool GetChoiceNode() const { return choiceNode_; }
  void SetChoiceNode(bool v) { choiceNode_ = v; }
  bool GetOrdered() const { return ordered_; }
  void SetOrdered(bool v) { ordered_ = v; }
  TRegions& GetRegions() { return regions_; }
  std::string GetRegionsText() const { return regions_.GetText(); }
  void SetRegionsText(std::string t) { regions_.SetText(t); }
  TSystems& GetSystems() { return systems_; }
  std::string GetSystemsText() const { return systems_.GetText(); }
  void SetSystemsText(std::string t) { systems_.SetText(t); }
  bool GetUnique() const { return unique_; }
  void SetUnique(bool v) { unique_ = v; }
  TNodeVisibility GetVisibility() const { return visibility_; }
  void SetVisibility(TNodeVisibility v) { visibility_ = v; }
  bool GetStructural() const { return structural_; }
  void SetStructural(bool v) { structural_ = v; }
  bool GetCollapsedAtStart() const override { return collapsedAtStart_; }
  void SetCollapsedAtStart(bool value) override { collapsedAtStart_ = value; }

  // Appends the item under its OpenEHRName and answers it.
  TDataItem* AddItem(std::unique_ptr<TDataItem> item);
  TDataItem* GetItem(int index) const;
  int ItemCount() const { return static_cast<int>(items_.size()); }
  // The name the item was added under.
  const std::string& ItemKey(int index) const;

  bool CanDeleteChild() const override { return true; }
  bool CanCutChild() const override { return true; }
  bool CanMoveChild() const override { return true; }
  TADLBase* GetChild(int index) override { return GetItem(index); }
  int GetChildCount() override { return ItemCount(); }
  void DeleteChild(int index) override;
  std::unique_ptr<TADLBase> ExtractChild(int index) override;
  void ExchangeChildren(int i, int j) override;
  std::string GetDisplayText() override;
  bool IsElement() const override { return false; }
  void LoadXML(const TArchetypeXMLIn& element) override;
  void SaveXML(TArchetypeXMLOut& out) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  void CheckIndex(int index) const;

  bool bubbleEventsUp_ = false;
  int cardinalityLow_ = 0;
  int cardinalityHigh_ = 20;
  std::vector<std::pair<std::string, std::unique_ptr<TDataItem>>> items_;
  bool choiceNode_ = false;
  bool ordered_ = false;
  TRegions regions_;
  TSystems systems_;
  bool unique_ = true;
  TNodeVisibility visibility_ = TNodeVisibility::nvVisible;
  bool collapsedAtStart_ = false;
  bool structural_ = false;
};

class TDataElement : public TDataItem {
 public:
  TDataElement(IArchetypeCollection* collection, TArchetype* archetype);
  ~TDataElement() override;

  const std::string& GetAssumedValue() const { return assumedValue_; }
  void SetAssumedValue(std::string v) { assumedValue_ = std::move(v); }
  bool GetHasDateField() const { return hasDateField_; }
  void SetHasDateField(bool v) { hasDateField_ = v; }
  bool GetHasReferenceRange() const { return hasReferenceRange_; }
  void SetHasReferenceRange(bool v) { hasReferenceRange_ = v; }
  const std::string& GetMachineCode() const { return machineCode_; }
  void SetMachineCode(std::string v) { machineCode_ = std::move(v); }
  TConstraint* GetOnCalcReferenceRange() const { return onCalcReferenceRange_.get(); }
  TConstraint* GetOnInitialize() const { return onInitialize_.get(); }
  // The element's own name, apart from the item's (by which its group keys it).
  const std::string& GetElementOpenEHRName() const { return elementOpenEHRName_; }
  void SetElementOpenEHRName(std::string v) { elementOpenEHRName_ = std::move(v); }
  const std::string& GetReferenceRange() const { return referenceRange_; }
  void SetReferenceRange(std::string v) { referenceRange_ = std::move(v); }
  TADLStrings& GetSubscribeTo() { return subscribeTo_; }
  std::string GetSubscribeToText() const { return subscribeTo_.GetText(); }
  // The list is edited in place; a written value is ignored.
  void SetSubscribeToText(std::string) {}

  // The kind of the value constraint; an element without one gets mtAny.
  TcADLMatchType GetADLMatchType() const;
  // Replaces the constraint by a new one of the kind unless it is of that
  // kind already.
  void SetADLMatchType(TcADLMatchType kind);
  // The constraint as it is (null when there is none).
  TDomainDataType* GetDomainDataType() const { return constraint_.get(); }

  TADLBase* GetChild(int index) override;
  int GetChildCount() override { return 1; }
  std::string GetDisplayText() override;
  TDataItem* Resolve() override;
  bool IsElement() const override { return true; }
  void LoadXML(const TArchetypeXMLIn& element) override;
  void SaveXML(TArchetypeXMLOut& out) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  // Reading the constraint makes an mtAny one when there is none.
  TDomainDataType& EnsureConstraint() const;

  std::string assumedValue_;
  mutable std::unique_ptr<TDomainDataType> constraint_;
  bool hasDateField_ = false;
  bool hasReferenceRange_ = false;
  std::string machineCode_;
  std::unique_ptr<TConstraint> onCalcReferenceRange_, onInitialize_;
  std::string elementOpenEHRName_;
  std::string referenceRange_;
  TADLStrings subscribeTo_;
};

// An HL7 OBX segment that matches no archetype node, standing in the tree
// as an element. It has no owning archetype or collection.
class TNullArchetypedItem : public TDataElement {
 public:
  // An OBX must be given ("Assertion failure").
  explicit TNullArchetypedItem(const Ref<IOBX>& obx);
  const Ref<IOBX>& GetOBX() const { return obx_; }

  std::string GetArchetypeID() const override { return {}; }
  TDataItem* Resolve() override { return this; }
  bool TermAsCE(const Ref<IHL7CE>& ce, const std::string& terminology, const std::string& language) override;
  bool LocalTermAsCE(const Ref<IHL7CE>& ce, const std::string& language) override;
  bool TermsAsCEs(const Ref<IHL7CEList>&, const std::string&, const std::string&) override { return false; }
  bool CodesAsCEs(const std::vector<std::string>&, const Ref<IHL7CEList>&, const std::string&,
                  const std::string&) override {
    return false;
  }
  bool OrdinalAsCE(const std::string&, const Ref<IHL7CE>&, int, const std::string&, const std::string&) override {
    return false;
  }
  bool CodeDescriptionAsCE(const std::string&, const Ref<IHL7CE>&, const std::string&) override { return false; }
  bool GetConstraintQuery(const std::string&, const std::string&, std::string& query) override;
  std::string GetEnglishTerm() const override;

 private:
  static const Ref<IOBX>& Checked(const Ref<IOBX>& obx);
  void CopyObservationIdentifier(const Ref<IHL7CE>& ce) const;
  Ref<IOBX> obx_;
};

// A definition whose groups nest beyond TDefinition::kMaxGroupDepth.
class EArchetypeTooDeep : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The root of a definition tree. The tree shows the root group's items as
// the definition's own children.
class TDefinition : public TADLBase {
 public:
  TDefinition(IArchetypeCollection* collection, TArchetype* archetype);
  ~TDefinition() override;
  TDataGroup* GetRootGroup() const { return rootGroup_.get(); }

  bool CanDeleteChild() const override { return true; }
  bool CanCutChild() const override { return true; }
  bool CanMoveChild() const override { return true; }
  TADLBase* GetChild(int index) override { return rootGroup_->GetChild(index); }
  int GetChildCount() override { return rootGroup_->GetChildCount(); }
  void DeleteChild(int index) override { rootGroup_->DeleteChild(index); }
  std::unique_ptr<TADLBase> ExtractChild(int index) override { return rootGroup_->ExtractChild(index); }
  void ExchangeChildren(int i, int j) override { rootGroup_->ExchangeChildren(i, j); }
  std::string GetDisplayText() override { return "Definition"; }
  // The root group reads "definition" as a group element of its own.
  // Groups nested deeper than kMaxGroupDepth are refused with
  // EArchetypeTooDeep before anything is read: the tree's operations recurse
  // once per level, and no real archetype comes near the limit.
  void LoadXML(const TArchetypeXMLIn& element) override;
  static constexpr int kMaxGroupDepth = 256;
  void SaveXML(TArchetypeXMLOut& out) override;

 private:
  std::unique_ptr<TDataGroup> rootGroup_;
};

// New nodes that share the node's collection and owning archetype.
std::unique_ptr<TDataElement> CreateDataElement(const TADLBase& node);
std::unique_ptr<TDataGroup> CreateDataGroup(const TADLBase& node);

}  // namespace qv
