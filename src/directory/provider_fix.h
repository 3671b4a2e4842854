// Provider identities in the one form the staff cache indexes and the
// server expects: provider numbers zero-padded to eight characters, with
// "0000000Y" for none. The provider (XCN) fixer is installed into the
// security library's FixXCN when this library loads; person names go
// through FixXPN of the HL7 routines.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Trimmed and upper-cased; padded with zeros when it then passes the
// provider-number check (Valid), "0000000Y" when empty or unknown
// ("99999999" included).
void FixProviderNumber(std::string_view Text, bool& Valid, std::string& Fixed);

}  // namespace qv
