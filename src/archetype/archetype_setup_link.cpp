// Reads the archetype switches from the global settings once the library
// loads; without a store (or after shut-down) the defaults stand.
#include "archetype/archetype_setup.h"
#include "framework/framework.h"

namespace qv {

void UseFrameworkArchetypeSetup() {
  SetArchetypeSetupReader([](std::string_view key, bool defaultValue) {
    try {
      auto fw = GetFramework();
      auto store = fw->GetStore();
      if (!store) return defaultValue;
      TebReadLock<IebStore> lock(*store);
      return fw->GetGlobalStorage()->ReadBool("ARCHETYPE_SETUP", std::string(key), defaultValue);
    } catch (const std::exception&) {
      return defaultValue;
    }
  });
}

namespace {
const bool installed = (UseFrameworkArchetypeSetup(), true);
}  // namespace

}  // namespace qv
