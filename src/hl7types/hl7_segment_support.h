// What the generated segment classes need of the hand-written ones.
#pragma once

namespace qv {

// The OBX-5 value wrappers (hl7_obx_values.h).
class THL7OBXBase;
// The order details an OBR lends (hl7_obr_orders.h).
class IOBROrders;
class TOBROrders;

}  // namespace qv
