/*
 * Translates between ordinals and names through two constant tables in which position equals
 * ordinal. The order of the entries is therefore the contract: entry 2, "dtHL7ST", must be the
 * type of ordinal 2. The lookups hold no other state.
 */
#include "editing/hl7_type_names.h"

#include <array>

namespace qv {

namespace {

constexpr std::array<const char*, kHL7DataTypeCount> kDataTypeNames = {
    "dtHL7Null",      "dtHL7All",     "dtHL7ST",          "dtHL7NM",       "dtHL7DT",       "dtHL7TS",
    "dtHL7TM",        "dtHL7IS",      "dtHL7ID",          "dtHL7FT",       "dtHL7SI",       "dtHL7XAD",
    "dtHL7XPN",       "dtHL7XCN",     "dtHL7XTN",         "dtHL7CE",       "dtHL7HD",       "dtHL7JCC",
    "dtHL7EI",        "dtHL7SCD",     "dtHL7EMD",         "dtHL7XON",      "dtHL7DLN",      "dtHL7DR",
    "dtHL7ED",        "dtHL7FC",      "dtHL7PL",          "dtHL7RP",       "dtHL7TQ",       "dtHL7VID",
    "dtHL7CM_TQ2",    "dtHL7CQ",      "dtHL7OrderSequence", "dtHL7CX",     "dtHL7CM_MSH9",  "dtHL7PT",
    "dtHL7CM_PV137",  "dtHL7CM_RXO8", "dtHL7RI",          "dtXCNList",     "dtXADList",     "dtXPNList",
    "dtCEList",       "dtXTNList",    "dtStringList",     "dtCXList",      "dtSCDList",     "dtHDList",
    "dtDisplay",      "dtRPList",     "dtTextTable",      "dtHL7ListFilter"};
// A std::array with too few initializers compiles and fills the rest with null pointers, which the
// lookups would then read as text. This check stops the build when the enumeration's count
// changes.
static_assert(kHL7DataTypeCount == 52, "the data-type names follow the enumeration");

constexpr std::array<const char*, sSCH + 1> kSegmentTypeNames = {
    "sNone", "sMSH", "sPID", "sPIDEx", "sPV1", "sOBR", "sSTF", "sORC",
    "sZUA",  "sZDL", "sZPP", "sRXO",   "sQRD", "sOBX", "sARQ", "sSCH"};

}  // namespace

THL7DataTypes HL7DataTypes(std::initializer_list<THL7DataType> types) {
  THL7DataTypes set;
  // Repeated types are harmless, but an ordinal outside the set makes bitset::set throw.
  for (THL7DataType t : types) set.set(t);
  return set;
}

std::string HL7DataTypeName(int ordinal) {
  // Ordinal 51 gives "dtHL7ListFilter", while 52 and -1 give an empty string.
  if (ordinal < 0 || ordinal >= kHL7DataTypeCount) return {};
  return kDataTypeNames[static_cast<size_t>(ordinal)];
}

// The search is case-sensitive, and the caller's type is left untouched when nothing matches.
bool HL7DataTypeOfName(std::string_view name, THL7DataType& type) {
  for (size_t i = 0; i < kDataTypeNames.size(); ++i)
    if (name == kDataTypeNames[i]) {
      type = static_cast<THL7DataType>(i);
      return true;
    }
  return false;
}

std::string HL7SegmentTypeName(int ordinal) {
  if (ordinal < 0 || ordinal >= static_cast<int>(kSegmentTypeNames.size())) return {};
  return kSegmentTypeNames[static_cast<size_t>(ordinal)];
}

}  // namespace qv
