// The OBR's field keys. Beside the plain rows: the priority and the request
// date of the first quantity/timing, the first ordering provider, the
// principal result interpreter's name, and read-only display texts (the
// ordering provider's name, salutation and address, the copy doctors, the
// observation date as a long date, also 2, 4, 7 and 14 days on).
#pragma once

#include "editing/table_metadata.h"

namespace qv {

class TOBRMetaData : public TTableSegmentMetadata {
 public:
  explicit TOBRMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "OBR") {}

  // One line "cc: " name CR LF per copy doctor of OBR-28 whose identifier
  // is not the ordering provider's.
  std::string CopyDoctorsText();
  // A complete provider's display name and CR LF, then the lines of the
  // staff record's address when the staff cache holds the provider; empty
  // for an incomplete provider.
  static std::string ProviderAddressText(const Ref<IHL7XCN>& provider);

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetOBR(); }
  bool IsSpecial(const std::string& key) const override;
  void GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) override;
  void SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                  THL7Dependants& dependants) override;
};

}  // namespace qv
