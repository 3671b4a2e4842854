// In a program linked from the libraries' objects the PDF viewer is the
// module beside it (pdf_view_module.cpp), opened when a PDF is first shown.
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <dlfcn.h>

#include <string>

#include "platform/app_paths.h"
#include "platform/ui/qt_text.h"
#include "report/pdf_manager.h"

namespace qv {
namespace {

// Passes each ShowFile on to the viewer from the module, which the first call loads. If that
// fails, the panel gets a label with the reason instead.
class TOnDemandPdfViewer : public TebInterfacedObject, public IPDFViewer {
 public:
  void ShowFile(void* Panel, const std::string& FilePath) override {
    const TLoaded& loaded = Loaded();
    if (loaded.viewer) {
      loaded.viewer->ShowFile(Panel, FilePath);
      return;
    }
    auto* panel = static_cast<QWidget*>(Panel);
    if (!panel) return;
    auto* layout = panel->layout() ? panel->layout() : new QVBoxLayout(panel);
    auto* label = new QLabel("Cannot show the PDF document: " + ToQString(loaded.problem), panel);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  // Answered without loading the module, so asking does not cost the load; ShowFile reports a
  // failure itself.
  bool IsAvailable() override { return true; }

 private:
  struct TLoaded {
    Ref<IPDFViewer> viewer;
    std::string problem;
  };
  static const TLoaded& Loaded() {
    // A local static is initialised once, even with several threads; a failed load is kept too and
    // not tried again.
    static const TLoaded loaded = [] {
      TLoaded l;
      const std::string file = (ProgramDirectory() / "qv_pdf_view.so").string();
      // RTLD_NOW makes an unresolved symbol fail here, where dlerror can explain it, not at a
      // later call. The module stays open because the viewer's code lives in it.
      void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
      auto* create = module ? reinterpret_cast<void (*)(Ref<IPDFViewer>*)>(dlsym(module, "qv_pdf_viewer_create"))
                            : nullptr;
      if (create) create(&l.viewer);
      if (!l.viewer) l.problem = "the viewer cannot be loaded: " + (module ? "no entry in " + file : std::string(dlerror()));
      return l;
    }();
    return loaded;
  }
};

const TPDFViewerRegistration g_registration("WPTOOLS", [] { return Ref<IPDFViewer>(MakeRef<TOnDemandPdfViewer>()); });

}  // namespace
}  // namespace qv
