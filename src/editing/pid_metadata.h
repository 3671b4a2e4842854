// The PID's field keys. Beside the plain rows: the legal name, the home
// address and the telephones, e-mail address and identifiers picked by
// their kind (a read appends the item, preset, when the patient has none),
// and read-only display texts: the date of birth, name and address, the
// address label, titled lines ("Gender : Female"), the past history and
// the identifier list filter.
#pragma once

#include <map>

#include "editing/table_metadata.h"

namespace qv {

class TPIDMetaData : public TTableSegmentMetadata {
 public:
  explicit TPIDMetaData(THL7EditingModelBase* model);

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetPID(); }
  bool IsSpecial(const std::string& key) const override;
  void GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) override;
  void SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                  THL7Dependants& dependants) override;

 private:
  // The keys of the rows the class writes itself, with their ordinals.
  std::map<std::string, int32_t, TTextLess> own_;
};

}  // namespace qv
