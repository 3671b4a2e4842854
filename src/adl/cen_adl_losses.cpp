/*
 * Writes the archetype as CEN ADL, reads that text back and compares the result with the original,
 * so the losses come from a real round trip.
 */
#include "adl/cen_adl_losses.h"

#include <stdexcept>

#include "adl/openehr_converter.h"
#include "archetype/archetype_collection.h"
#include "archetype/archetype_losses.h"
#include "archetype/cen_adl_writer.h"

namespace qv {

std::vector<std::string> CENADLLosses(TArchetype& archetype) {
  Ref<IArchetypeCollection> back;
  try {
    CreateOpenEHRtoXMLNative()->ConvertToCollection(CreateCENADLWriter()->WriteToString(&archetype), "exported.adl",
                                                     back);
  } catch (const std::exception& e) {
    return {std::string("everything (the ADL written does not read back: ") + e.what() + ")"};
  }
  // The comparison needs exactly one archetype, so none or several count as total loss.
  if (!back || back->GetCount() != 1) return {"everything (the ADL written does not read back as one archetype)"};
  return ArchetypeDifferences(archetype, *back->GetArchetype(0));
}

}  // namespace qv
