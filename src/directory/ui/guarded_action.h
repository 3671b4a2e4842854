// What a button or key of the directories' forms runs: an abort says
// nothing, any other error goes to the error box.
#pragma once

#include <exception>

#include "framework/user_dialogs.h"
#include "platform/sys_exceptions.h"

namespace qv {

template <class Fn>
void RunGuarded(Fn fn) {
  try {
    fn();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}

}  // namespace qv
