// The archetype library reads its ARCHETYPE_SETUP switches through the
// archetype section of the process-wide configuration once this library
// loads. Without a framework (after shut-down) the defaults stand.
#include "archetype/archetype_setup.h"
#include "config/framework_config.h"
#include "platform/text_case.h"

namespace qv {

namespace {

using TSwitch = bool (IArchetypeConfig::*)();

struct TSwitchKey {
  const char* key;
  TSwitch getter;
};

const TSwitchKey kSwitches[] = {
    {"ADD_PIT_DISPLAY", &IArchetypeConfig::GetAddPITDisplay},
    {"USE_ARCHETYPE_HASH", &IArchetypeConfig::GetUseArchetypeHash},
    {"USE_AT_CODES", &IArchetypeConfig::GetUseATCodes},
    {"USE_FULL_PATH", &IArchetypeConfig::GetUseFullPath},
    {"USE_REPOSITORY", &IArchetypeConfig::GetUseRepository},
    {"USE_RP_SEGMENT", &IArchetypeConfig::GetUseRPSegment},
};

bool ReadSwitch(std::string_view key, bool defaultValue) {
  for (const TSwitchKey& s : kSwitches) {
    if (!SameText(key, s.key)) continue;
    try {
      Ref<IArchetypeConfig> config = GetFrameworkConfig()->GetArchetypeConfig();
      return ((*config).*(s.getter))();
    } catch (const std::exception&) {
      return defaultValue;
    }
  }
  return defaultValue;
}

const bool installed = (SetArchetypeSetupReader(ReadSwitch), true);

}  // namespace
}  // namespace qv
