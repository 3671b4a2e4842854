// The reserved field 9 of the query filter (QRF) and the results-update
// selection (URS): callers rely on nothing there, so the get answers no
// timing and the set leaves the field as it stands.
#include "hl7types/hl7_segment_classes.h"

namespace qv {

Ref<IHL7TQ> THL7QRF::GetWhen_Quantity_Timing_Qualifier() { return nullptr; }
void THL7QRF::SetWhen_Quantity_Timing_Qualifier(const Ref<IHL7TQ>& /*Value*/) {}

Ref<IHL7TQ> THL7URS::GetQuantity_Timing_Qualifier() { return nullptr; }
void THL7URS::SetQuantity_Timing_Qualifier(const Ref<IHL7TQ>& /*Value*/) {}

}  // namespace qv
