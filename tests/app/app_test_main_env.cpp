// One application object for every test of the editor.
#include "qt_test_application.h"

#include "util/email_manager.h"

namespace {
// The editor's libraries install the real mail queue when they load; these
// tests record mail instead of writing it beside the test program. Statics
// of the program run after those of its libraries.
const bool recordingMail = [] {
  qv::SetEMailManager({});
  return true;
}();
}  // namespace
