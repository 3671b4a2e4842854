// A data object as the GELLO rules see it: an Observation with its code,
// value, value type, reference range, archetype, time and components. A new
// one is made each time a data object is asked; it does not own the object.
#pragma once

#include "forms/archetype_data.h"
#include "gello/bindings/ocl_observation.h"

namespace qv {

class TDataObjectObservation : public THL7RIM, public virtual IOCLObservation {
 public:
  // A null object is an assertion failure.
  explicit TDataObjectObservation(TArchetypeData* Data);

  std::string GetTypeName() override { return "Observation"; }
  Ref<IGelloType> GetGelloType() override { return GelloObservationType; }
  // The display text of the value's OBX.
  std::string AsString() override;
  // The text cut to 20 characters (17 and "...").
  std::string AsShortString();

  Ref<IOCLCodedValue> GetObservationCode() override;
  void AddComponent(const Ref<IOCLObservation>&) override {}
  Ref<IOBR> GetOBR() override { return {}; }
  // The object's value written into an OBX on first use, then kept.
  Ref<IOBX> GetOBX() override;
  Ref<IOCLInteger> GetComponentCount() override;
  int32_t GetSegmentIndex() override { return -1; }
  Ref<IOCLAbsoluteTime> GetObservationDate() override;
  Ref<IOCLObservation> GetComponent(const Ref<IOCLInteger>& Index) override;
  Ref<IOCLObservation> FindObservation(const Ref<IOCLString>& Path) override;
  Ref<IOCLString> GetArchetypeId() override;
  Ref<IOCLObservationSequence> GetComponents() override;
  Ref<IOCLObservation> GetParentObservation() override { return {}; }
  Ref<IOCLAbsoluteTime> GetValueAsAbsoluteTime() override;
  Ref<IOCLCodedValue> GetValueAsCodedValue() override;
  Ref<IOCLPhysicalQuantity> GetValueAsPQ() override;
  Ref<IOCLReal> GetValueAsReal() override;
  Ref<IOCLSnomedUtterance> GetValueAsSD() override;
  Ref<IOCLString> GetValueAsString() override;
  Ref<IOCLString> GetDisplayString(const Ref<IOCLBoolean>& ShortForm) override;
  Ref<IOCLBoolean> GetNoSubIDFlag() override;
  Ref<IOCLAny> GetReferenceRange() override;
  Ref<IOCLAny> GetObservationValue() override;
  Ref<IOCLString> GetValueType() override;
  void SetArchetypeId(const Ref<IOCLString>&) override {}
  void SetParentObservation(const Ref<IOCLObservation>&) override {}
  void SetObservationCode(const Ref<IOCLCodedValue>& Code) override;
  void SetNoSubIDFlag(const Ref<IOCLBoolean>&) override {}
  void SetValueType(const Ref<IOCLString>&) override {}

  TArchetypeData* GetData() const { return data_; }

 private:
  TArchetypeData* data_;
  Ref<IOBX> obx_;
  // Keeps the builder's message, which the kept OBX views.
  Ref<IInterface> builder_;
};

}  // namespace qv
