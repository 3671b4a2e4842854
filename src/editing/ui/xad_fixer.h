// The address fixer: an XAD value that tidies itself and completes
// postcode, suburb and state from the postcode service. The address editor
// copies into it, fixes, and copies back.
#pragma once

#include "framework/services.h"
#include "hl7/hl7_values.h"

namespace qv {

class TebXADFixer : public TDefaultXAD {
 public:
  // Street capitalised word by word, the codes upper case, an empty type
  // "C"; a missing postcode from the state and city, a missing state or
  // city from the postcode. A typed state the service cannot confirm stays.
  void Fix(const Ref<IPostCode>& postCodes);
  // City, street, state and postcode all empty.
  bool IsBlank();
};

}  // namespace qv
