// The editor program.
#include <exception>

#include "app/editor_startup.h"
#include "platform/sys_exceptions.h"

int main(int argc, char** argv) {
  try {
    return qv::StartTemplateEditor(argc, argv);
  } catch (const qv::EAbort&) {
    return 1;
  } catch (const std::exception& e) {
    // A settings file another process holds locked, for one, ends here.
    return qv::ReportStartFailure(argc, argv, e.what());
  }
}
