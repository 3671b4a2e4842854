// Comma text, the format of message-map templates kept in settings, of map
// paths and of service-ID item lists: items separated by commas; outside
// double quotes blanks and control characters also separate; a quoted item
// may hold commas and blanks, a doubled quote standing for one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

std::vector<std::string> ReadCommaText(std::string_view Text);
// Items holding a blank, a control character, a comma or a quote are
// quoted; a list of one empty item is written as "".
std::string WriteCommaText(const std::vector<std::string>& Items);

}  // namespace qv
