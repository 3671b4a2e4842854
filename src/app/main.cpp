// Entry of the editor: the framework's start procedures run before the GUI
// exists, its stop procedures after the main window has closed.
#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <exception>

#include "framework/framework.h"
#include "platform/sys_exceptions.h"

namespace {

int RunEditor(int argc, char** argv) {
  qv::Ref<qv::IFramework> framework = qv::GetFramework();
  framework->RunStartupProcs();

  int result = 0;
  {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Quorvane Template Editor");
    window.resize(1024, 700);
    window.show();
    result = app.exec();
  }

  framework->RunShutdownProcs();
  framework.reset();
  qv::ReleaseFramework();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunEditor(argc, argv);
  } catch (const qv::EAbort&) {
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "QvADLEdit: %s\n", e.what());
    return 1;
  }
}
