// The OBX's field keys. Beside the plain rows: the identifier suffix
// (through the segment's IOBXSuffix), the first abnormal flag, and the
// first value as free text for the value types FT and ST. Another value
// type reads as "Unsupported OBX Type: " and the type; a write hands the
// value to the segment, which raises for a value type it does not know,
// and is refused for an empty one.
#pragma once

#include "editing/table_metadata.h"

namespace qv {

class TOBXMetaData : public TTableSegmentMetadata {
 public:
  explicit TOBXMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "OBX") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetOBX(); }
  bool IsSpecial(const std::string& key) const override;
  void GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) override;
  void SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                  THL7Dependants& dependants) override;
};

}  // namespace qv
