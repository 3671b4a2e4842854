// The PV1's field keys. All rows are plain but one: the facility of the
// assigned patient location is keyed by the location's own path under
// dtHL7HD ("dtHL7HD:Assigned_Patient_Location", no ".Facility" step), so a
// control for a designator reads and writes only the facility, and one
// for a location the whole of PV1-3.
#pragma once

#include "editing/table_metadata.h"

namespace qv {

class TPV1MetaData : public TTableSegmentMetadata {
 public:
  explicit TPV1MetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "PV1") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetPV1(); }
  bool IsSpecial(const std::string& key) const override;
  void GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) override;
  void SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                  THL7Dependants& dependants) override;
};

}  // namespace qv
