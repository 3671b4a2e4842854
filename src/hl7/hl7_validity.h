// Checks that an HL7 data-type value carries enough content to count as
// present, and that Australian identifiers are well formed: the Medicare card
// number, the short provider number with its check character and the eleven
// character identifier with its CRC-based check character.
#pragma once

#include <string_view>

namespace qv {

bool IsValidMedicareNumber(std::string_view text);
bool IsValidProviderNumber(std::string_view text);
// With pad, texts of 8 to 10 characters are widened with zeros after the
// sixth character first.
bool IsValidLongProviderNumber(std::string_view text, bool pad);
// kind: 0 none, 1 short provider number, 2 long identifier, 3 long
// identifier of the "9999" series (refused).
bool GetProviderNumberKind(std::string_view text, int& kind);
bool CheckProviderNumber(std::string_view text);
bool IsProviderNumber(std::string_view text);
bool IsAnyProviderNumber(std::string_view text);

}  // namespace qv

#if __has_include("hl7/hl7_datatypes.h")
#include "hl7/hl7_datatypes.h"

namespace qv {

// Whether a value carries enough content to count as present. IsValidXPN and
// IsValidXCN need a value (assertion failure); the others answer false for none.
bool IsValidXPN(const Ref<IHL7XPN>& value);
bool IsValidCE(const Ref<IHL7CE>& value);
bool IsValidHD(const Ref<IHL7HD>& value);
bool IsValidXAD(const Ref<IHL7XAD>& value);
bool IsValidXTN(const Ref<IHL7XTN>& value);
bool IsValidXCN(const Ref<IHL7XCN>& value);
bool IsCompleteXCN(const Ref<IHL7XCN>& value);
bool IsValidCX(const Ref<IHL7CX>& value);

}  // namespace qv
#endif
