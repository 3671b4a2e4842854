// The user's long date format ("Friday, 4 January 2008" in an English
// locale) for display texts of libraries that have no Qt. The Qt platform
// layer installs the formatter when it loads; a program without it gets an
// empty text, and callers use their own pattern instead.
#pragma once

#include <functional>
#include <string>

namespace qv {

using TLongDateFormatter = std::function<std::string(int year, int month, int day)>;

void SetLongDateFormatter(TLongDateFormatter formatter);
// Empty when no formatter is installed or the date does not exist.
std::string LocaleLongDate(int year, int month, int day);

}  // namespace qv
