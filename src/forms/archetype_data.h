// The data objects of an archetype form without widgets: one object per
// node of an archetype definition, holding its term, its value (elements),
// its visibility and the version of the update protocol. The class of a
// node's object follows from its definition node (DataClassForElement,
// DataClassForGroup) and is made by name from the data-class registry.
//
// Data objects live on the thread of their model and are never locked; the
// Busy mark keeps a rule that changes values from re-entering the object
// that runs it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archetype/data_item.h"
#include "archetype/domain_data_type.h"
#include "archetype/gello_link.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

class TArchetypeController;
class TArchetypeNode;
class IHL7ResultBuilder;
class THL7EditingModel;
class TArchetypeData;

// One validation finding: severity 2 for errors, 1 for warnings.
struct TebError {
  std::string Message;
  uint8_t Severity = 2;
};

class TebErrors : public TObject {
 public:
  std::vector<TebError> Items;
};

void AddError(TebErrors& Errors, const std::string& Text, uint8_t Severity);

// The data classes by name, compared without regard to case; the first
// registration of a name wins. They are kept apart from the class registry
// because the segment data classes share their names with panel classes.
using TDataClassFactory = std::function<TArchetypeData*()>;
void RegisterDataClass(const std::string& Name, TDataClassFactory Create);
// A new object of the named class; an unknown name raises EClassNotFound.
TArchetypeData* CreateDataObject(const std::string& Name);

// The data class for an element under an owner of class OwnerClass, and for
// a group.
std::string DataClassForElement(TDataElement& Element, const std::string& OwnerClass);
std::string DataClassForGroup(TDataGroup& Group);
// The data class a value constraint names (strings when there is none).
std::string DataClassOfConstraint(TDataElement& Element);

// The command kinds sent down the tree.
enum : int32_t {
  kCmdValidate = 1,
  kCmdRecalculate = 3,
  kCmdText = 7,
  kCmdLevelOfDetail = 10,
};

class TArchetypeData : public TObject {
 public:
  using TCommandEvent = std::function<void(TArchetypeData& Sender, const std::string& Command, int32_t Value)>;

  TArchetypeData();
  ~TArchetypeData() override;
  TArchetypeData(const TArchetypeData&) = delete;
  TArchetypeData& operator=(const TArchetypeData&) = delete;

  // Called once right after creation (the registry makes objects without
  // arguments).
  void Create(TArchetypeData* Parent, TArchetypeController* Controller);

  virtual void WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID);
  virtual void PublishChange();
  virtual void RunInitialize();
  virtual void ValidateQuiet(TebErrors& Errors);
  virtual void VisibilityChanged();
  virtual Ref<IOCLObservation> CreateObservation();
  virtual Ref<IOCLAny> GetValue();
  virtual void MarkModified();
  void FireEvent(const std::string& Command, int32_t Value);
  virtual void LoadFromNode(TArchetypeNode& Node);
  virtual void SetFromObservation(const Ref<IOCLObservation>& Observation);
  virtual void SetActiveChild(TArchetypeData* Child);
  virtual void ReadOBX(const Ref<IOBX>& OBX);
  void SetCurrent(bool Flag) { current_ = Flag; }
  virtual void SetFromValue(const Ref<IOCLAny>& Value);
  virtual void WriteOBX(const Ref<IOBX>& OBX);
  TArchetypeData* AddChild(const std::string& ClassName);
  virtual void WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID);
  virtual bool HasValue() { return true; }
  virtual void ArchetypeChanged(TArchetypeData* Sender, const Ref<IOCLObservation>& Observation);
  // The parts are 1-based child numbers; they are consumed.
  virtual TArchetypeData* FindByPath(std::deque<std::string>& Parts);
  virtual void Command(int32_t Kind, const std::string& Text, int32_t Value, const std::string& Path,
                       TebErrors* Errors = nullptr);
  virtual void Bind(TDataElement* Element);
  virtual void BindItem(TDataGroup* Group);
  virtual void LoadSubtree(TArchetypeNode& Node);
  virtual void SetSegment(const std::string& Name, const Ref<IInterface>& Segment);
  virtual void Validate(TebErrors* Errors);

  TArchetypeData* FindRootObservationObject();
  Ref<IOCLObservation> FindRootObservation();
  // What the form passes a rule of this object's item as Parameter[1] (and
  // [2]): its own observation for the checks and element rules, the entry's
  // before its own for isVisible, the entry's for isCalculated; empty for a
  // rule that is none of the item's.
  Ref<IOCLSequence> RuleParameters(const TConstraint* Rule);
  bool IsEntryRoot() const;
  std::string ArchetypePath() const;
  static std::string ChildPath(const std::string& Prefix, int32_t Index);
  void SetVisible(bool Value) { visible_ = Value; }
  void SetHasError(bool Value) { hasError_ = Value; }

  TArchetypeData* GetParent() const { return parent_; }
  // "Controller is nil" when there is none.
  TArchetypeController& GetController() const;
  TDataItem* GetItem() const { return item_; }
  const Ref<IHL7CE>& GetTerm() const { return term_; }
  int32_t GetChildCount() const { return static_cast<int32_t>(children_.size()); }
  // 0-based; outside raises "List index out of bounds (n)".
  TArchetypeData* GetChild(int32_t Index) const;
  // Removes the child from the list and destroys it.
  void RemoveChild(TArchetypeData* Child);
  const std::string& GetPath() const { return path_; }
  int32_t GetDepth() const { return depth_; }
  bool GetVisible() const { return visible_; }
  bool GetBusy() const { return busy_; }
  void SetBusy(bool Value) { busy_ = Value; }
  bool GetLoaded() const { return loaded_; }
  bool GetModified() const { return modified_; }
  void SetModified(bool Value) { modified_ = Value; }
  bool GetHasError() const { return hasError_; }
  bool GetCurrent() const { return current_; }
  int32_t GetVersion() const { return version_; }
  void SetVersion(int32_t Value) { version_ = Value; }
  const std::string& GetEditedBy() const { return editedBy_; }
  void SetEditedBy(std::string Value) { editedBy_ = std::move(Value); }
  const std::string& GetObservationDate() const { return observationDate_; }
  void SetObservationDate(std::string Value) { observationDate_ = std::move(Value); }
  TArchetypeData* GetActiveChild() const { return activeChild_; }
  bool GetBubbleUp() const { return bubbleUp_; }
  // The result status of a written OBX: "C" for a loaded value changed
  // since, else "F".
  std::string ResultStatus() const { return loaded_ && modified_ ? "C" : "F"; }
  TCommandEvent OnCommand;

 protected:
  // Rules: a fresh observation of this object, a rule's lines for the log.
  static std::vector<std::string> RuleLines(TConstraint* Rule);
  void ApplyRuleResult(const Ref<IOCLAny>& Result);
  // The item's term in the writer's terminology and language, by at-code.
  void RefillTerm(IHL7ResultBuilder& Writer, bool ByATCode);
  void WriteChildren(IHL7ResultBuilder& Writer, const std::string& SubID);
  // For the value classes: the item as an element (null when it is none).
  TDataElement* Element() const;

  bool bubbleUp_ = false;
  TArchetypeData* activeChild_ = nullptr;
  TArchetypeData* parent_ = nullptr;
  TArchetypeController* controller_ = nullptr;
  bool modified_ = false;
  Ref<IHL7CE> term_;
  TDataItem* item_ = nullptr;
  bool loaded_ = false;
  int32_t depth_ = 0;
  std::string observationDate_;
  std::vector<std::unique_ptr<TArchetypeData>> children_;
  bool busy_ = true;
  bool current_ = false;
  std::string editedBy_;
  std::string path_;
  bool hasError_ = false;
  int32_t version_ = 0;
  bool visible_ = true;
};

class TRootArchetypeData : public TArchetypeData {
 public:
  void WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) override;
};

// --- groups

class TDataGroupBaseObject : public TArchetypeData {
 public:
  bool HasValue() override;
  int32_t ValueCount();
  bool IsSignificantGroup() const;
  void BindItem(TDataGroup* Group) override;
  void Validate(TebErrors* Errors) override;
  void WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  TDataGroup* Group() const;
};

class TDataGroupData : public TDataGroupBaseObject {
 public:
  bool EntryGroup = false;
};

class TGenericGroupArchetypeData : public TDataGroupData {
 public:
  void BindItem(TDataGroup* Group) override;
};

class TSectionHeaderArchetypeData : public TGenericGroupArchetypeData {
 public:
  void WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) override;
};

class TRedundantData : public TGenericGroupArchetypeData {
 public:
  void WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) override;
};

class TEVENTArchetypeData : public TGenericGroupArchetypeData {
 public:
  void WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) override;
};

class TReportHeaderArchetypeData : public TGenericGroupArchetypeData {};

// A container of events; instances are made on demand.
class TEventsArchetypeData : public TDataGroupData {
 public:
  void BindItem(TDataGroup* Group) override;
  TArchetypeData* FindByPath(std::deque<std::string>& Parts) override;
  void LoadFromNode(TArchetypeNode& Node) override;
  void LoadSubtree(TArchetypeNode& Node) override { LoadFromNode(Node); }
  void SetActiveChild(TArchetypeData* Child) override;
  void WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  // A new instance of event Index (0-based).
  TArchetypeData* MakeInstance(int32_t Index);

  struct TEventEntry {
    std::string Text;
    TDataGroup* Group = nullptr;
  };
  std::vector<TEventEntry> EventList;
  int32_t CurrentEvent = -1;
  bool HasActiveChild = false;

 private:
  int32_t EventIndexOf(const TArchetypeData& Child) const;
};

// Repeats the group's one item.
class TGenericGroupRepeaterData : public TDataGroupData {
 public:
  void BindItem(TDataGroup* Group) override;
  void LoadFromNode(TArchetypeNode& Node) override;
  void LoadSubtree(TArchetypeNode& Node) override { LoadFromNode(Node); }
  void SetActiveChild(TArchetypeData* Child) override;
  TArchetypeData* MakeInstance();
  bool HasActiveChild = false;
};

// One archetype instance below the root.
class TArchetypeContainerHost : public TDataGroupData {
 public:
  TArchetypeContainerHost();
  ~TArchetypeContainerHost() override;
  // Builds the objects of the definition's root group.
  void BuildFrom(TArchetype& Archetype);
  void LoadFromNode(TArchetypeNode& Node) override;
  void LoadSubtree(TArchetypeNode& Node) override;
  void SetSegment(const std::string& Name, const Ref<IInterface>& Segment) override;
  void WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  void LoadFromObservation(const Ref<IOCLObservation>& Observation, bool ResetEdit);
  // The last child that is a group marked as entry group, or null.
  TDataGroupData* GetEntryGroup() const;
  TArchetype* GetArchetype() const { return archetype_; }
  THL7EditingModel& EditingModel() { return *model_; }

 private:
  TArchetype* archetype_ = nullptr;
  std::unique_ptr<THL7EditingModel> model_;
};

class TChoiceArchetypeData : public TDataGroupData {};
class TMessageTypeArchetypeData : public TDataGroupData {};

// A CODED_TEXT group: its first item, an element, is its own item.
class TCodedTextArchetypeData : public TDataGroupBaseObject {
 public:
  TCodedTextArchetypeData();
  void BindItem(TDataGroup* Group) override;
  bool HasValue() override;
  void WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  std::vector<Ref<IHL7CE>> Choices;
  Ref<IHL7CE> Value;
  int32_t Selected = -1;
};

// --- elements

class TDataElementObject : public TArchetypeData {
 public:
  void RunInitialize() override;
  void VisibilityChanged() override;
  void SetFromObservation(const Ref<IOCLObservation>& Observation) override;
  void LoadFromNode(TArchetypeNode& Node) override;
  void Validate(TebErrors* Errors) override;
  void WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  void WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  bool Initialized = false;

 protected:
  // Whether WriteOwnValue writes an OBX (HasValue unless a class says
  // otherwise).
  virtual bool WritesValue() { return HasValue(); }
  // OBX-3, the first OBX-8 emptied and the status: what most classes
  // write first.
  void WriteCommon(const Ref<IOBX>& OBX);
};

class TStringArchetypeData : public TDataElementObject {
 public:
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void ReadOBX(const Ref<IOBX>& OBX) override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  std::string Value;
};

class TFreeTextArchetypeData : public TDataElementObject {
 public:
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void ReadOBX(const Ref<IOBX>& OBX) override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  std::string Value;
};

class TINTArchetypeData : public TDataElementObject {
 public:
  bool HasValue() override { return !Value.empty(); }
  Ref<IOCLAny> GetValue() override;
  void ReadOBX(const Ref<IOBX>& OBX) override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  std::string Value;
};

class TRealArchetypeData : public TINTArchetypeData {
 public:
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
};

class TPQArchetypeData : public TDataElementObject {
 public:
  bool HasValue() override { return !Value.empty(); }
  Ref<IOCLAny> GetValue() override;
  void ReadOBX(const Ref<IOBX>& OBX) override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  void Bind(TDataElement* Element) override;
  void RunInitialize() override;
  void Validate(TebErrors* Errors) override;
  // The flag of the written value against the reference range: "", "+",
  // "++", "+++", "-", "--" or "---".
  std::string AbnormalFlag(const std::string& Range);
  int32_t DecimalPlaces() const;
  std::string ReferenceRange;
  bool HasReferenceRange = false;
  std::vector<Ref<IHL7CE>> Units;
  int32_t SelectedUnit = -1;
  std::string Value;

 private:
  std::string SelectedUnitText() const;
  int32_t UnitIndex(const std::string& Unit) const;
};

class TDateArchetypeData : public TDataElementObject {
 public:
  bool HasValue() override { return !Value.empty(); }
  Ref<IOCLAny> GetValue() override;
  void ReadOBX(const Ref<IOBX>& OBX) override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  void ValidateQuiet(TebErrors& Errors) override;
  std::string Value;
};

class TDurationArchetypeData : public TDataElementObject {
 public:
  bool HasValue() override { return true; }
  void WriteOBX(const Ref<IOBX>& OBX) override;
  void Bind(TDataElement* Element) override;
  std::string Value;
};

class TBooleanArchetypeData : public TDataElementObject {
 public:
  enum : int32_t { kNone = -1, kTrue = 0, kFalse = 1, kUnknown = 2 };
  bool HasValue() override { return Value != kNone; }
  Ref<IOCLAny> GetValue() override;
  void ReadOBX(const Ref<IOBX>& OBX) override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  void WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  void Bind(TDataElement* Element) override;
  int32_t Value = kNone;
};

class TCodedOrdinalArchetypeData : public TDataElementObject {
 public:
  bool HasValue() override { return Selected != -1; }
  Ref<IOCLAny> GetValue() override;
  void ReadOBX(const Ref<IOBX>& OBX) override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  void Bind(TDataElement* Element) override;
  std::vector<Ref<IHL7CE>> Choices;
  int32_t Selected = -1;
  TOrdinalData* Ordinal = nullptr;

 private:
  int32_t ChoiceIndexOf(const Ref<IHL7CE>& CE) const;
};

class TCodedOrdinalByDayArchetypeData : public TDataElementObject {
 public:
  TCodedOrdinalByDayArchetypeData();
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void ReadOBX(const Ref<IOBX>& OBX) override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  void Bind(TDataElement* Element) override;
  Ref<IHL7CE> Value;
  TOrdinalDayData* OrdinalDay = nullptr;

 protected:
  bool WritesValue() override;
};

class TCodedEntryArchetypeData : public TDataElementObject {};

class TSnomedArchetypeData : public TCodedEntryArchetypeData {
 public:
  TSnomedArchetypeData();
  bool HasValue() override;
  void ReadOBX(const Ref<IOBX>& OBX) override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  void WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  std::string OwnDate;
  Ref<IHL7CE> Value;

 protected:
  bool WritesValue() override;
};

class TReferenceSectionArchetypeData : public TCodedEntryArchetypeData {
 public:
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void ReadOBX(const Ref<IOBX>& OBX) override;
  void SetFromValue(const Ref<IOCLAny>& Value) override;
  void WriteOBX(const Ref<IOBX>& OBX) override;
  void WriteOwnValue(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  void Bind(TDataElement* Element) override;
  std::vector<Ref<IHL7CE>> Choices;
  std::string OwnDate;
  int32_t Selected = -1;

 private:
  // Selects the CE among the choices, appending it when it is not there.
  int32_t SelectCE(const Ref<IHL7CE>& CE);
};

class TRTOArchetypeData : public TDataElementObject {};

// Repeats its element; the instances take the element's own class.
class TRepeatingElementData : public TDataElementObject {
 public:
  bool HasValue() override;
  void Bind(TDataElement* Element) override;
  void LoadFromNode(TArchetypeNode& Node) override;
  void LoadSubtree(TArchetypeNode& Node) override { LoadFromNode(Node); }
  void SetActiveChild(TArchetypeData* Child) override;
  void WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  void Validate(TebErrors* Errors) override;
  TArchetypeData* MakeInstance();
  bool HasActiveChild = false;
};

// --- HL7 segments. Their registered names are those of the panel classes
// they stand for ("TPIDPanel" ...), which ClassName gives.

class THL7SegmentPanelData : public TArchetypeData {};

class TPIDPanelData : public THL7SegmentPanelData {
 public:
  TPIDPanelData();
  std::string ClassName() const override { return "TPIDPanel"; }
  void WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  void SetSegment(const std::string& Name, const Ref<IInterface>& Segment) override;
  Ref<IPID> PID;
};

class TPV1PanelData : public THL7SegmentPanelData {
 public:
  std::string ClassName() const override { return "TPV1Panel"; }
  void WriteResult(IHL7ResultBuilder& Writer, const std::string& SubID) override;
  void SetSegment(const std::string& Name, const Ref<IInterface>& Segment) override;
  Ref<IPV1> PV1;
};

class TPRDHostData : public THL7SegmentPanelData {
 public:
  std::string ClassName() const override { return "TPRDHost"; }
};

class TPRDPanelData : public THL7SegmentPanelData {
 public:
  std::string ClassName() const override { return "TPRDPanel"; }
};

// The configured level of detail ("ARCHETYPE_SETUP", "LEVEL_OF_DETAIL").
int32_t ConfiguredLevelOfDetail();

}  // namespace qv
