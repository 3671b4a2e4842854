// The busy cursor for code below the user interface: the GUI library installs
// its hourglass here when it is linked; without it BusyCursor holds nothing.
//
//   Ref<IInterface> busy = BusyCursor();   // the cursor returns with the last reference
#pragma once

#include <functional>

#include "platform/interfaced.h"

namespace qv {

void SetBusyCursorFactory(std::function<Ref<IInterface>()> factory);
Ref<IInterface> BusyCursor();

}  // namespace qv
