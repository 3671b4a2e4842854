// The local HL7 registrar's practice identity comes from the HL7 identity
// section once this library loads.
#include "config/framework_config.h"
#include "config/identity_config.h"
#include "hl7/hl7_registrar.h"

namespace qv {
namespace {

const bool installed = (SetHL7IdentityLoader([](const Ref<IHL7HD>& authority, const Ref<IHL7HD>& facility) {
                          Ref<IHL7Identity> identity = GetFrameworkConfig()->GetHL7Identity();
                          identity->LoadAssigningAuthority(authority);
                          identity->LoadAssigningFacility(facility);
                        }),
                        true);

}  // namespace
}  // namespace qv
