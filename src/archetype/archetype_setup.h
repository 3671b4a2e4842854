// The archetype switches of the configuration (section ARCHETYPE_SETUP).
// The configuration library installs a reader over its archetype section
// when it loads; a program without it reads the framework's global settings
// (UseFrameworkArchetypeSetup), and without either every switch has its
// default.
#pragma once

#include <functional>
#include <string_view>

namespace qv {

// Answers a Boolean key of section ARCHETYPE_SETUP, the default when unset.
using TArchetypeSetupReader = std::function<bool(std::string_view key, bool defaultValue)>;

// Installs the reader; an empty one brings the defaults back.
void SetArchetypeSetupReader(TArchetypeSetupReader reader);
bool ArchetypeSetupBool(std::string_view key, bool defaultValue);
// Installs the reader over the framework's global settings; done when the
// library loads.
void UseFrameworkArchetypeSetup();

// USE_ARCHETYPE_HASH: codes carry the hashed archetype identity (default on).
inline bool UseArchetypeHash() { return ArchetypeSetupBool("USE_ARCHETYPE_HASH", true); }

}  // namespace qv
