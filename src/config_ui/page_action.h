// A button of a configuration page runs its action through here: an error
// reaches the user as a message (a silent abort shows nothing), never the
// Qt event loop, which cannot carry exceptions.
#pragma once

#include <functional>
#include <type_traits>

#include "framework/ui/login_forms.h"
#include "platform/sys_exceptions.h"

namespace qv {

inline void RunPageAction(QWidget* page, const TFormMessage& message, const std::function<void()>& action) {
  try {
    action();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    if (message) message(page, TMessageKind::Error, e.what());
  }
}

// A slot for a button: the page's action run as above.
template <class Page>
auto PageActionSlot(Page* page, void (Page::*action)()) {
  return [page, action] { RunPageAction(page, page->message, [&] { (page->*action)(); }); };
}

// Any handler of a form that has a `message` (read when the handler runs, so
// a test's recorder set later is used), run as above. The signal's values
// reach a handler that takes them.
template <class Form, class F>
auto GuardedSlot(Form* form, F handler) {
  return [form, handler](auto&&... args) {
    RunPageAction(form, form->message, [&] {
      if constexpr (std::is_invocable_v<const F&, decltype(args)...>) {
        handler(args...);
      } else {
        handler();
      }
    });
  };
}

}  // namespace qv
