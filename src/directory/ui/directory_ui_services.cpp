// What the editing model and its controls ask of the directories' look-ups,
// installed when this library loads.
#include "directory/ui/hl7_finders.h"
#include "directory/ui/order_numbers.h"
#include "directory/ui/threaded_lookup_module.h"

namespace qv {
namespace {

const bool installed = [] {
  SetThreadedLookup(GetThreadedLookupModule());
  SetPatientFinderMaker([] { return Ref<IHL7PatientFinder>(MakeRef<THL7PatientFinder>()); });
  SetProviderFinderMaker([] { return Ref<IHL7ProviderFinder>(MakeRef<THL7ProviderFinder>()); });
  TOrderNumberList::SetLoader(FetchOrderNumbers);
  return true;
}();

}  // namespace
}  // namespace qv
