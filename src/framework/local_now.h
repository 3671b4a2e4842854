// The local wall-clock time as a date-time value, for the records the
// framework stamps (task start and end, pool item use).
#pragma once

#include "util/date_time.h"

namespace qv {

TDateTime LocalNow();

}  // namespace qv
