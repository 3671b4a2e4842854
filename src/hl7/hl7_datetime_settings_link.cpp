// The HL7 date routines' settings come from the global storage once the
// library loads: HTML/DateSeparator (through the framework's routine, which
// stores the system's separator the first time), HTML/SHOW_TIMEZONE and
// GENERAL/TIMEZONE. Without a store, or after shut-down, the defaults stand.
#include "framework/framework.h"
#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"

namespace qv {
namespace {

template <class T, class Read>
T FromSettings(T fallback, Read read) {
  try {
    auto fw = GetFramework();
    auto store = fw->GetStore();
    if (!store) return fallback;
    return read(*fw, *store);
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

void UseFrameworkHL7DateTimeSettings() {
  THL7DateTimeHooks hooks;
  hooks.DateSeparator = [] {
    const std::string sep = FromSettings<std::string>("/", [](IFramework&, IebStore& store) { return GetDateSeparator(store); });
    // One byte only: a separator outside ASCII falls back to the default.
    return sep.size() == 1 ? sep[0] : '/';
  };
  hooks.ShowTimeZone = [] {
    return FromSettings<bool>(false, [](IFramework& fw, IebStore& store) {
      TebReadLock<IebStore> lock(store);
      return fw.GetGlobalStorage()->ReadBool("HTML", "SHOW_TIMEZONE", false);
    });
  };
  hooks.ConfiguredTimeZone = [] {
    return FromSettings<std::string>("", [](IFramework& fw, IebStore& store) {
      TebReadLock<IebStore> lock(store);
      return fw.GetGlobalStorage()->ReadString("GENERAL", "TIMEZONE", "");
    });
  };
  SetHL7DateTimeHooks(std::move(hooks));
}

namespace {
const bool installed = (UseFrameworkHL7DateTimeSettings(), true);
}  // namespace

}  // namespace qv
