/*
 * Serves the two ORC keys whose value lies inside a nested object; IsSpecial admits these two and
 * leaves the others to the plain table rows.
 */
#include "editing/orc_metadata.h"

#include "hl7/hl7_copy.h"

namespace qv {

namespace {

const char* const kFacility = "dtHL7PL:Enterers_Location.Facility";
const char* const kUnits = "dtHL7CQ:Quantity.Quantity.Units";

}  // namespace

bool TORCMetaData::IsSpecial(const std::string& key) const { return SameText(key, kFacility) || SameText(key, kUnits); }

void TORCMetaData::GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) {
  const Ref<IORC> orc = As<IORC>(segment);
  // The else branch means the units only because IsSpecial admits two keys. A third special key
  // needs its own test here and in SetSpecial, or it would be treated as the units.
  if (SameText(key, kFacility))
    value = orc->GetEnterers_Location()->GetFacility();
  else
    value = orc->GetQuantity()->GetQuantity()->GetUnits();
}

void TORCMetaData::SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                              THL7Dependants&) {
  const Ref<IORC> orc = As<IORC>(segment);
  if (SameText(key, kFacility)) {
    const Ref<IHL7PL> location = As<IHL7PL>(value);
    orc->SetEnterers_Location(location);
  } else {
    const Ref<IHL7CQ> quantity = As<IHL7CQ>(value);
    orc->GetQuantity()->SetQuantity(quantity);
  }
}

}  // namespace qv
