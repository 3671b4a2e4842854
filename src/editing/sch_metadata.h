// The SCH's field keys. All rows are plain but the 21 of the placer contact
// person: SCH-12 repeats and has no list key, so they reach its first
// repetition through the indexed accessor, for reads and writes alike.
#pragma once

#include "editing/table_metadata.h"

namespace qv {

class TSCHMetaData : public TTableSegmentMetadata {
 public:
  explicit TSCHMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "SCH") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetSCH(); }
  bool IsSpecial(const std::string& key) const override;
  void GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) override;
  void SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                  THL7Dependants& dependants) override;
};

}  // namespace qv
