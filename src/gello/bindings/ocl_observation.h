// Observations: the GELLO view of one result (an OBX of a message), of a
// report (an OBR with the results of its group as components) and of an
// empty position in an archetyped tree (a structural node). Values are
// decoded from the OBX at every call, so changes to the segment show.
#pragma once

#include <string>

#include "gello/values/ocl_absolute_time.h"
#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_concept.h"
#include "gello/values/ocl_physical_quantity.h"
#include "gello/values/ocl_snomed_expression.h"
#include "hl7/hl7_segments.h"

namespace qv {

// The base of the values that stand for HL7 v2 segments.
class THL7RIM : public TOCLAny {};

// What the three kinds share: date, archetype id, components and parent.
// The parent is held weakly: it holds this observation among its components.
class TOCLObservationBase : public THL7RIM, public virtual IOCLObservation {
 public:
  TOCLObservationBase();
  Ref<IGelloType> GetGelloType() override { return GelloObservationType; }
  std::string GetTypeName() override { return "Observation"; }

  void AddComponent(const Ref<IOCLObservation>& component) override;
  Ref<IOBR> GetOBR() override { return {}; }
  Ref<IOBX> GetOBX() override { return {}; }
  Ref<IOCLInteger> GetComponentCount() override;
  Ref<IOCLAbsoluteTime> GetObservationDate() override { return FDate; }
  Ref<IOCLObservation> GetComponent(const Ref<IOCLInteger>& index) override;
  Ref<IOCLObservation> FindObservation(const Ref<IOCLString>& path) override;
  Ref<IOCLString> GetArchetypeId() override { return FArchetypeId; }
  Ref<IOCLObservationSequence> GetComponents() override { return FComponents; }
  Ref<IOCLObservation> GetParentObservation() override { return FParent.Lock(); }
  Ref<IOCLBoolean> GetNoSubIDFlag() override { return {}; }
  // Without a value of their own: undefined values, no range.
  Ref<IOCLAbsoluteTime> GetValueAsAbsoluteTime() override;
  Ref<IOCLCodedValue> GetValueAsCodedValue() override;
  Ref<IOCLPhysicalQuantity> GetValueAsPQ() override;
  Ref<IOCLReal> GetValueAsReal() override;
  Ref<IOCLSnomedUtterance> GetValueAsSD() override;
  Ref<IOCLString> GetValueAsString() override;
  Ref<IOCLAny> GetReferenceRange() override;
  void SetArchetypeId(const Ref<IOCLString>& id) override { FArchetypeId = id; }
  void SetParentObservation(const Ref<IOCLObservation>& parent) override { FParent = parent; }
  void SetObservationCode(const Ref<IOCLCodedValue>&) override {}
  void SetNoSubIDFlag(const Ref<IOCLBoolean>&) override {}
  void SetValueType(const Ref<IOCLString>&) override {}

 protected:
  Ref<IOCLAbsoluteTime> FDate;
  Ref<IOCLString> FArchetypeId;
  Ref<IOCLCodedValue> FObservationCode;
  Ref<TOCLObservationList> FComponents;
  WeakRef<IOCLObservation> FParent;
};

// A result read from an OBX.
class TOCLObservation : public TOCLObservationBase {
 public:
  TOCLObservation() = default;
  // DateText is the observation date of the report group (OBR-7); an empty
  // text gives the current time.
  TOCLObservation(const Ref<IOBX>& obx, int32_t segmentIndex, const std::string& dateText);
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override;
  // By the time text as written; "rhs is not an observation" otherwise.
  int32_t Compare(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> InvokeMethod(const std::string& name, const Ref<IGelloList>& args) override;

  Ref<IOCLCodedValue> GetObservationCode() override;
  Ref<IOBX> GetOBX() override { return FOBX; }
  int32_t GetSegmentIndex() override { return FSegmentIndex; }
  Ref<IOCLAbsoluteTime> GetValueAsAbsoluteTime() override;
  Ref<IOCLCodedValue> GetValueAsCodedValue() override;
  Ref<IOCLPhysicalQuantity> GetValueAsPQ() override;
  Ref<IOCLReal> GetValueAsReal() override;
  // The SNOMED CT expression of a CE value, read from its code.
  Ref<IOCLSnomedUtterance> GetValueAsSD() override;
  Ref<IOCLString> GetValueAsString() override;
  Ref<IOCLString> GetDisplayString(const Ref<IOCLBoolean>& shortForm) override;
  Ref<IOCLAny> GetReferenceRange() override;
  Ref<IOCLAny> GetObservationValue() override;
  Ref<IOCLString> GetValueType() override;
  // Writes OBX-3; the code property keeps the code made at construction.
  void SetObservationCode(const Ref<IOCLCodedValue>& code) override;
  void SetValueType(const Ref<IOCLString>& valueType) override;

 private:
  Ref<IOBX> RequireOBX();
  Ref<IOBX> FOBX;
  int32_t FSegmentIndex = 0;
};

// A report: an OBR whose group's results are its components.
class TOCLOBRObservation : public TOCLObservationBase {
 public:
  TOCLOBRObservation() = default;
  TOCLOBRObservation(const Ref<IOBR>& obr, int32_t segmentIndex);
  static const IGelloValueClass& Class();

  std::string AsString() override;
  Ref<IOCLCodedValue> GetObservationCode() override { return FObservationCode; }
  Ref<IOBR> GetOBR() override { return FOBR; }
  int32_t GetSegmentIndex() override { return FSegmentIndex; }
  Ref<IOCLCodedValue> GetValueAsCodedValue() override;
  // The SNOMED CT expression of OBR-4.
  Ref<IOCLSnomedUtterance> GetValueAsSD() override;
  Ref<IOCLString> GetValueAsString() override;
  Ref<IOCLString> GetDisplayString(const Ref<IOCLBoolean>& shortForm) override;
  Ref<IOCLAny> GetObservationValue() override { return FValue; }
  Ref<IOCLString> GetValueType() override;

 private:
  Ref<IOBR> FOBR;
  Ref<IOCLAny> FValue;
  int32_t FSegmentIndex = 0;
};

// An empty position of an archetyped tree whose own OBX is absent.
class TOCLObservationStrucuralNode : public TOCLObservationBase {
 public:
  TOCLObservationStrucuralNode();
  std::string AsString() override { return "<structural>"; }
  Ref<IOCLAny> InvokeMethod(const std::string& name, const Ref<IGelloList>& args) override;

  Ref<IOCLCodedValue> GetObservationCode() override { return FObservationCode; }
  int32_t GetSegmentIndex() override { return -1; }
  Ref<IOCLAbsoluteTime> GetObservationDate() override;
  Ref<IOCLString> GetDisplayString(const Ref<IOCLBoolean>& shortForm) override;
  Ref<IOCLBoolean> GetNoSubIDFlag() override;
  Ref<IOCLAny> GetObservationValue() override;
  Ref<IOCLString> GetValueType() override;
};

// Walks "name.n.m" from Start: each number picks the n-th component (from
// 1). A part that is no integer raises "bad path index."; a number out of
// range gives an undefined Observation.
Ref<IOCLObservation> FindObservationByPath(const Ref<IOCLObservation>& start, const std::string& path);

// The value of an OBX decoded by its value type (OBX-2), and its reference
// range (OBX-7) in the unit of a quantity value.
Ref<IOCLAny> DecodeOBXValue(const Ref<IOBX>& obx, const Ref<IOCLCodedValue>& analyte);
Ref<IOCLAny> DecodeReferenceRange(const std::string& range, const Ref<IOCLAny>& value);

}  // namespace qv
