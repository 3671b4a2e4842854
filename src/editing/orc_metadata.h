// The ORC's field keys. All rows are plain but two, whose read and write
// reach different objects: the entering location's facility (read as the
// facility, written as a whole location) and the units of ORC-7's quantity
// (read as the units, written as the whole quantity).
#pragma once

#include "editing/table_metadata.h"

namespace qv {

class TORCMetaData : public TTableSegmentMetadata {
 public:
  explicit TORCMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "ORC") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetORC(); }
  bool IsSpecial(const std::string& key) const override;
  void GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) override;
  void SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                  THL7Dependants& dependants) override;
};

}  // namespace qv
