#include "app/editor_services.h"

#include <stdexcept>

namespace qv {
namespace {

[[noreturn]] void NotAvailable(const std::string& what) {
  throw std::runtime_error(what + " is not available in this build");
}

class TStandInEditorServices : public IEditorServices {
 public:
  Ref<ISMConcept> PickSnomedConcept(bool) override { NotAvailable("The SNOMED CT search"); }
  Ref<ISMConcept> SearchSnomedConcept(int, const std::string&) override { NotAvailable("The SNOMED CT search"); }
  std::optional<std::string> EnterLabOrder() override { NotAvailable("Laboratory order entry"); }
  std::string SendMessage(const std::string&, int, const std::string&) override {
    NotAvailable("Sending messages to a server");
  }
  void VisualizeHL7() override { NotAvailable("The archetyped message visualiser"); }
  std::optional<std::string> SelectArchetypePath(TArchetype&) override { NotAvailable("The archetype path chooser"); }
  Ref<IInterface> CreateGelloModel(const std::string&) override { NotAvailable("The GELLO model"); }
  void PublishTemplate(const TTemplatePublication&) override { NotAvailable("The online template repository"); }
};

}  // namespace

std::unique_ptr<IEditorServices> CreateStandInEditorServices() { return std::make_unique<TStandInEditorServices>(); }

}  // namespace qv
