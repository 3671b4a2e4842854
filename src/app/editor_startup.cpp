#include "app/editor_startup.h"

#include <QApplication>
#include <QMessageBox>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "app/archetype_editor_form.h"
#include "app/collection_files.h"
#include "app/extension_icon_style.h"
#include "app/edit_config_registry.h"
#include "app/editor_prompt.h"
#include "platform/ui/qt_process_launcher.h"
#include "app/upgrade_dialog.h"
#include "app/upgrade_on_startup.h"
#include "framework/ui/screen_fit.h"
#include "framework/framework.h"
#include "platform/app_paths.h"
#include "platform/ui/qt_text.h"

namespace qv {

const std::vector<const char*>& TemplateConfigFrameNames() {
  static const std::vector<const char*> names = {
      "TfraArchetypeInstaller", "TfArchetypeFormat", "TfraVirtualFileManager", "TCOMSrv_Config",
      "TFraReportCode",         "TfraAllServerGroups", "TfraSharedServers",   "TPGP_Edit",
      "TMainHDSetup",           "TFSnomedLite"};
  return names;
}

void RegisterTemplateConfigFrames(IEditConfig& editor) { RegisterProgramConfigPages(editor); }

void PrepareTemplateEditor(IEditConfig& editor) {
  RegisterTemplateConfigFrames(editor);
  QGuiApplication::setApplicationDisplayName("Template Editor - Quorvane");
}

void PrepareTemplateApplication(QApplication& app) {
  app.setStyle(new TExtensionIconStyle);
  KeepWindowsOnScreen(app);
}

namespace {

// Qt reads the font configuration (some sixty files) when the main form first
// measures text. Read on a thread of its own, it overlaps the settings files
// and the connection to the display; the form waits for it, so the two never
// read it at once.
class TFontConfigurationReader {
 public:
  TFontConfigurationReader() {
    try {
      thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
      // Without a thread Qt reads it itself, as it would anyway.
    }
  }
  ~TFontConfigurationReader() { Wait(); }
  TFontConfigurationReader(const TFontConfigurationReader&) = delete;
  TFontConfigurationReader& operator=(const TFontConfigurationReader&) = delete;

  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace

int ReportStartFailure(int argc, char** argv, const std::string& reason) {
  std::fprintf(stderr, "QvADLEdit: %s\n", reason.c_str());
  const QString text = "Quorvane Template Editor could not start:\n" + ToQString(reason);
  if (QApplication::instance()) {
    QMessageBox::critical(nullptr, "Quorvane Template Editor", text);
    return 1;
  }
  // Without a display Qt would end the process before the box could show.
  bool display = false;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* value = std::getenv(name); value && *value) display = true;
  if (display) {
    QApplication app(argc, argv);
    QMessageBox::critical(nullptr, "Quorvane Template Editor", text);
  }
  return 1;
}

int StartTemplateEditor(int argc, char** argv) {
  TFontConfigurationReader fonts;
  Ref<IFramework> framework = GetFramework();
  framework->RunStartupProcs();

  int result = 0;
  {
    QApplication app(argc, argv);
    PrepareTemplateApplication(app);
    fonts.Wait();

    TQtProcessLauncher launcher;
    TUpgradeEnvironment upgrade;
    upgrade.args = CommandLineArguments();
    upgrade.source = ProgramPath();
    upgrade.launcher = &launcher;
    upgrade.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    upgrade.showDialog = [](TUpgrader& upgrader) {
      TfrmUpgradeOnStartup dialog(upgrader);
      dialog.exec();
    };
    upgrade.showRefusal = [](const std::string& text) {
      std::fprintf(stderr, "QvADLEdit: %s\n", text.c_str());
      QMessageBox::critical(nullptr, "Quorvane Update", ToQString(text));
    };
    // An installer run ends here: no form, no message loop, no stop procedures.
    if (CheckUpgradeOnStartup(upgrade)) return 0;

    PrepareTemplateEditor(*framework->GetEditConfig());

    auto form = std::make_unique<TfrmArchetypeEdit>(nullptr, CreateCollectionFiles());
    form->show();
    // A file named on the command line (the "key=value" options aside) opens
    // at once; its faults are shown like those of the Open dialog.
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg.empty() || arg[0] == '-' || arg.find('=') != std::string::npos) continue;
      try {
        form->OpenPath(arg);
      } catch (const std::exception& e) {
        QMessageBox::critical(form.get(), "Quorvane Template Editor", QString::fromUtf8(e.what()));
      }
      break;
    }
    result = app.exec();
    form.reset();
  }

  framework->RunShutdownProcs();
  framework.reset();
  ReleaseFramework();
  return result;
}

}  // namespace qv
