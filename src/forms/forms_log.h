// The forms' entries in the program's log. Logging never stops a form: a
// log that fails is ignored.
#pragma once

#include <exception>
#include <string_view>

namespace qv {

void FormsLog(std::string_view Caption, std::string_view Text);
void FormsLogException(const std::exception& E);

}  // namespace qv
