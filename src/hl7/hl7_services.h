// What the HL7 core asks of services that later subsystems provide: the
// framework's log, the registrar's home designators and the configuration's
// editing defaults. Each is a hook the providing subsystem installs at start;
// until then the log discards, the home designators are empty and the
// editing defaults are the configuration's own defaults ("07", "61").
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/interfaced.h"

namespace qv {

class IHL7HD;

// Writes one entry to the framework's log.
using THL7LogHook = std::function<void(int Level, std::string_view Category, std::string_view Text)>;
// Installs the hook and answers the one it replaces.
THL7LogHook SetHL7LogHook(THL7LogHook Hook);
void HL7Log(int Level, std::string_view Category, std::string_view Text);

// The registrar's designators of the system's own network (as assigning
// authority) and of this site (as facility); the registrar's own objects.
struct THL7HomeDesignators {
  std::function<Ref<IHL7HD>()> Authority;
  std::function<Ref<IHL7HD>()> Facility;
};
THL7HomeDesignators SetHL7HomeDesignators(THL7HomeDesignators Hooks);
Ref<IHL7HD> GetHomeAuthorityHD();
Ref<IHL7HD> GetHomeFacilityHD();

// EDITING_DEFAULTS/AREA_CODE and COUNTRY_CODE of the configuration.
struct THL7EditingDefaults {
  std::function<std::string()> AreaCode;
  std::function<std::string()> CountryCode;
};
THL7EditingDefaults SetHL7EditingDefaults(THL7EditingDefaults Hooks);
std::string EditingDefaultAreaCode();
std::string EditingDefaultCountryCode();

}  // namespace qv
