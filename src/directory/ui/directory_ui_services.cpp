// What the editing model and its controls ask of the directories' look-ups
// and forms, installed when this library loads.
#include <QApplication>

#include "directory/ui/hl7_finders.h"
#include "directory/ui/order_numbers.h"
#include "directory/ui/staff_lookup.h"
#include "directory/ui/stf_edit.h"
#include "directory/ui/threaded_lookup_module.h"

namespace qv {
namespace {

const bool installed = [] {
  SetThreadedLookup(GetThreadedLookupModule());
  SetPatientFinderMaker([] { return Ref<IHL7PatientFinder>(MakeRef<THL7PatientFinder>()); });
  SetProviderFinderMaker([] { return Ref<IHL7ProviderFinder>(MakeRef<THL7ProviderFinder>()); });
  TOrderNumberList::SetLoader(FetchOrderNumbers);
  // The model's staff editor and viewer; the second option is a new record.
  TModelDialogs dialogs = GetModelDialogs();
  dialogs.EditSTF = [](THL7EditingModel& model, bool, bool isNew) {
    return ShowSTFEditor(QApplication::activeWindow(), model, mtORU_W, isNew);
  };
  dialogs.ViewSTF = [](THL7EditingModel& model) { return ShowSTFViewer(QApplication::activeWindow(), model); };
  SetModelDialogs(dialogs);
  InstallStaffLookupHooks();
  return true;
}();

}  // namespace
}  // namespace qv
