// What the generated segment classes need of the hand-written ones.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/class_registry.h"

namespace qv {

// Registers the classes in the order given, or none of them when Guard is
// not empty and a class of that name is registered already.
void RegisterClassGroup(std::string_view Guard, std::initializer_list<TClassEntry> Classes);

// The OBX-5 value wrappers (hl7_obx_values.h).
class THL7OBXBase;
// The order details an OBR lends (hl7_obr_orders.h).
class IOBROrders;
class TOBROrders;

}  // namespace qv
