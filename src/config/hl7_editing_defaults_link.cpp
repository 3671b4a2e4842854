// The HL7 core's telephone defaults (a new number's area and country code)
// come from the editing-defaults section once this library loads. Without a
// framework (after shut-down) the section's own defaults answer.
#include "config/framework_config.h"
#include "hl7/hl7_services.h"

namespace qv {

namespace {

std::string ReadDefault(std::string (IEditingDefaults::*getter)(), const char* fallback) {
  try {
    Ref<IEditingDefaults> defaults = GetFrameworkConfig()->GetEditingDefaults();
    return ((*defaults).*getter)();
  } catch (const std::exception&) {
    return fallback;
  }
}

const bool installed = [] {
  SetHL7EditingDefaults({[] { return ReadDefault(&IEditingDefaults::GetAreaCode, "07"); },
                         [] { return ReadDefault(&IEditingDefaults::GetCountryCode, "61"); }});
  return true;
}();

}  // namespace
}  // namespace qv
