// The names of the HL7 data-type and segment-type kinds, as field-metadata
// keys and rich-text placeholders write them ("dtHL7XPN", "sPID"), and the
// set of data types a control can show.
#pragma once

#include <bitset>
#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/app_identity.h"

namespace qv {

// A set of THL7DataType values: bit n is the type of ordinal n.
using THL7DataTypes = std::bitset<kHL7DataTypeCount>;
THL7DataTypes HL7DataTypes(std::initializer_list<THL7DataType> types);

// "dtHL7Null" … "dtHL7ListFilter"; empty beyond the last.
std::string HL7DataTypeName(int ordinal);
// The type whose name equals Name exactly; false when none does.
bool HL7DataTypeOfName(std::string_view name, THL7DataType& type);

// "sNone" … "sSCH"; empty beyond the last.
std::string HL7SegmentTypeName(int ordinal);

}  // namespace qv
