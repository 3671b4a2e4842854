#include "app/edit_config_registry.h"

#include <algorithm>
#include <stdexcept>

#include "framework/registrar.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {
namespace {

const TClassRegistration<TEditConfigRegistry> kClass("TEditConfigRegistry");
const bool kRegistered =
    (Registrar().RegisterImplementation("IEditConfig", "TEditConfigRegistry", "ANY", ckInterfacedObject), true);

}  // namespace

void TEditConfigRegistry::RegisterFrame(const std::string& className) {
  std::lock_guard<std::mutex> g(lock_);
  const bool known = std::any_of(frames_.begin(), frames_.end(),
                                 [&](const std::string& f) { return SameText(f, className); });
  if (!known) frames_.push_back(className);
}

std::vector<std::string> TEditConfigRegistry::GetFrames() {
  std::lock_guard<std::mutex> g(lock_);
  return frames_;
}

void TEditConfigRegistry::Show() {
  throw std::runtime_error("The configuration editor is not installed");
}

}  // namespace qv
