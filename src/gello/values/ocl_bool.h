// Three-valued logic: Kleene's strong connectives over TOCLBool.
#pragma once

#include <string>

#include "archetype/gello_link.h"

namespace qv {

TOCLBool OCLAnd(TOCLBool a, TOCLBool b);
TOCLBool OCLOr(TOCLBool a, TOCLBool b);
TOCLBool OCLXor(TOCLBool a, TOCLBool b);
TOCLBool OCLImplies(TOCLBool a, TOCLBool b);
TOCLBool OCLNot(TOCLBool a);
// "Unknown", "False", "True".
std::string OCLBoolToStr(TOCLBool a);
// The value a text names, without regard to case; -1 when it names none.
int StrToOCLBool(const std::string& text);

}  // namespace qv
