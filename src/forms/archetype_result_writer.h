// The result builder a data model writes through when its caller gives it
// none: the editing library's THL7ResultBuilder making a new result, unless
// a factory is installed.
#pragma once

#include <functional>

#include "archetype/archetype_collection.h"
#include "editing/hl7_result_builder.h"

namespace qv {

// A new result builder for the collection (the mode as the data-entry form
// passes it).
using TResultBuilderFactory = std::function<Ref<IHL7ResultBuilder>(const Ref<IArchetypeCollection>&, int32_t)>;
Ref<IHL7ResultBuilder> NewArchetypeResultBuilder(const Ref<IArchetypeCollection>& Collection, int32_t Options);
void SetResultBuilderFactory(TResultBuilderFactory Factory);

}  // namespace qv
