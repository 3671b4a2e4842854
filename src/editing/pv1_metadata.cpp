/*
 * Routes the one PV1 key that is no plain row through the assigned patient location to its
 * facility, for reading and for writing.
 */
#include "editing/pv1_metadata.h"

namespace qv {

namespace {

const char* const kAssignedFacility = "dtHL7HD:Assigned_Patient_Location";

}  // namespace

bool TPV1MetaData::IsSpecial(const std::string& key) const { return SameText(key, kAssignedFacility); }

// Just one key is special, so neither accessor needs to look at it.
void TPV1MetaData::GetSpecial(const std::string&, const Ref<IInterface>& segment, Ref<IInterface>& value) {
  value = As<IPV1>(segment)->GetAssigned_Patient_Location()->GetFacility();
}

void TPV1MetaData::SetSpecial(const std::string&, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                              THL7Dependants&) {
  const Ref<IHL7HD> facility = As<IHL7HD>(value);
  As<IPV1>(segment)->GetAssigned_Patient_Location()->SetFacility(facility);
}

}  // namespace qv
