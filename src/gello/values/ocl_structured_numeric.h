// GELLO StructuredNumeric: a Real that may carry an HL7 SN (comparator,
// numbers, separator). Values made by type name hold no SN.
#pragma once

#include "gello/values/ocl_number.h"
#include "hl7/hl7_datatypes.h"

namespace qv {

class TOCLStructuredNumeric : public TOCLReal {
 public:
  TOCLStructuredNumeric() = default;
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  Ref<IOCLAny> InvokeMethod(const std::string& name, const Ref<IGelloList>& args) override;

 private:
  Ref<IHL7SN> sn_;
  Ref<IOCLReal> num1_;
};

}  // namespace qv
