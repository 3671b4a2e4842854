#include "editing/ui/xad_fixer.h"

#include <vector>

#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

void TebXADFixer::Fix(const Ref<IPostCode>& postCodes) {
  street_ = CapitalizeWords(street_);
  for (std::string* s : {&city_, &state_, &postCode_, &country_, &type_, &geographic_, &county_, &census_})
    *s = AsciiUpper(*s);
  if (type_.empty()) type_ = "C";
  if (!postCodes) return;
  if (postCode_.empty() && !(state_.empty() && city_.empty())) {
    postCodes->Lock();
    postCodes->GetPostCode("AU", state_, city_, postCode_);
    postCodes->Unlock();
  }
  if ((state_.empty() || city_.empty()) && !postCode_.empty()) {
    std::string state = state_;
    std::vector<std::string> cities;
    postCodes->Lock();
    const bool found = postCodes->GetLocation("AU", postCode_, state, cities);
    postCodes->Unlock();
    // Nothing found: the state typed by hand is kept rather than emptied.
    if (found) {
      state_ = state;
      if (city_.empty() && !cities.empty()) city_ = cities.front();
    }
  }
}

bool TebXADFixer::IsBlank() const { return city_.empty() && street_.empty() && state_.empty() && postCode_.empty(); }

}  // namespace qv
