// The set-up pages' look-up of a server's identifiers: the "HD_LOOKUP"
// search form of the designator editors, over the messaging client,
// installed when this library loads.
#include "config_ui/hd_list_editor.h"
#include "editing/ui/hd_editor.h"
#include "hl7/hl7_values.h"

namespace qv {
namespace {

Ref<IHL7HD> LookupServerHD() {
  THL7HDLookup lookup;
  if (!lookup.Execute("")) return {};
  Ref<IHL7HD> hd;
  lookup.GetHD(hd);
  return hd;
}

const bool installed = [] {
  TFraHDList::ServerLookup() = LookupServerHD;
  return true;
}();

}  // namespace
}  // namespace qv
