// The editor program.
#include <cstdio>
#include <exception>

#include "app/editor_startup.h"
#include "platform/sys_exceptions.h"

int main(int argc, char** argv) {
  try {
    return qv::StartTemplateEditor(argc, argv);
  } catch (const qv::EAbort&) {
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "QvADLEdit: %s\n", e.what());
    return 1;
  }
}
