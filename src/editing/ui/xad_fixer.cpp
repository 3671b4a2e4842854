/*
 * Tidies the address this object holds and fills gaps in it from the postcode service in two
 * steps, where the second can use what the first found. Without a service the tidying still
 * happens and the look-ups are left out.
 */
#include "editing/ui/xad_fixer.h"

#include <vector>

#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

void TebXADFixer::Fix(const Ref<IPostCode>& postCodes) {
  SetStreetAddress(CapitalizeWords(GetStreetAddress()));
  SetCity(AsciiUpper(GetCity()));
  SetState(AsciiUpper(GetState()));
  SetPostCode(AsciiUpper(GetPostCode()));
  SetCountry(AsciiUpper(GetCountry()));
  SetAddressType(AsciiUpper(GetAddressType()));
  SetOtherGeographicDesignation(AsciiUpper(GetOtherGeographicDesignation()));
  SetCounty(AsciiUpper(GetCounty()));
  SetCensusTract(AsciiUpper(GetCensusTract()));
  if (GetAddressType().empty()) SetAddressType("C");
  if (!postCodes) return;
  if (GetPostCode().empty() && !(GetState().empty() && GetCity().empty())) {
    std::string postCode;
    postCodes->Lock();
    postCodes->GetPostCode("AU", GetState(), GetCity(), postCode);
    postCodes->Unlock();
    SetPostCode(postCode);
  }
  // Runs after the postcode step: with a city alone, that step may supply the postcode and this
  // one then the state. A state found replaces the one held, but a city already there is kept.
  if ((GetState().empty() || GetCity().empty()) && !GetPostCode().empty()) {
    std::string state = GetState();
    std::vector<std::string> cities;
    postCodes->Lock();
    const bool found = postCodes->GetLocation("AU", GetPostCode(), state, cities);
    postCodes->Unlock();
    // Nothing found: the state typed by hand is kept rather than emptied.
    if (found) {
      SetState(state);
      if (GetCity().empty() && !cities.empty()) SetCity(cities.front());
    }
  }
}

bool TebXADFixer::IsBlank() {
  return GetCity().empty() && GetStreetAddress().empty() && GetState().empty() && GetPostCode().empty();
}

}  // namespace qv
