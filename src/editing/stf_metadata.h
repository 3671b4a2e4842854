// The STF's field keys. Beside the plain rows: the practice address (the
// first office or home address), the staff member's own identifier and
// provider number and the work telecoms picked by their kind (a read
// appends the item, preset, when the record has none; a write names the
// repeating field it changed among the dependants), and read-only titled
// telecom texts ("Work Phone: 5555 1234").
#pragma once

#include "editing/table_metadata.h"

namespace qv {

class TSTFMetaData : public TTableSegmentMetadata {
 public:
  explicit TSTFMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "STF") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetSTF(); }
  bool IsSpecial(const std::string& key) const override;
  void GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) override;
  void SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                  THL7Dependants& dependants) override;
};

}  // namespace qv
