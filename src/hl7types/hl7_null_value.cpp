/*
 * Creates the shared empty value on first use and keeps it referenced.
 */
#include "hl7types/hl7_null_value.h"

namespace qv {

Ref<TNullHl7Type> GetNullHl7Type() {
  static const Ref<TNullHl7Type> instance = MakeRef<TNullHl7Type>();
  return instance;
}

}  // namespace qv
