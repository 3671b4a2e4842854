// The values the tests of the field metadata read and write: the type sets
// of a text control and of one that takes any type, and texts in and out.
#pragma once

#include <string>

#include "editing/hl7_field_link.h"

namespace qv::test {

inline const THL7DataTypes kText = HL7DataTypes({dtHL7ST});
inline const THL7DataTypes kAll = HL7DataTypes({dtHL7All});

// The text of a value; "<nil>" for one that has none.
inline std::string TextOf(const Ref<IInterface>& value) {
  Ref<IHL7SimpleTypes> text = Supports<IHL7SimpleTypes>(value);
  return text ? text->GetSimpleTypeValue() : "<nil>";
}

inline Ref<IInterface> Text(const std::string& s) { return MakeRef<TSimpleHL7DataType>(s); }

}  // namespace qv::test
