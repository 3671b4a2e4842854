// What the editing model and its controls ask of the directories' look-ups
// and forms, installed when this library loads.
#include <QApplication>

#include "directory/pid_cleaner.h"
#include "directory/ui/hl7_finders.h"
#include "editing/model_services.h"
#include "editing/ui/obr_setup.h"
#include "editing/ui/person_lookup_hooks.h"
#include "messaging/remote_connection_factory.h"
#include "directory/ui/order_numbers.h"
#include "directory/ui/patient_lookup.h"
#include "directory/ui/pid_edit.h"
#include "directory/ui/staff_lookup.h"
#include "directory/ui/stf_edit.h"
#include "directory/ui/threaded_lookup_module.h"
#include "report/stf_html_page.h"

namespace qv {
namespace {

class TSTFPageEditor : public TebInterfacedObject, public ISTFPageEditor {
 public:
  explicit TSTFPageEditor(const Ref<ISTF>& stf) { model_.SetSTF(stf); }
  bool Edit() override { return model_.EditCurrentSTF(); }
  void View() override { model_.ViewSTF(); }
  Ref<ISTF> GetSTF() override { return model_.GetSTF(); }

 private:
  THL7EditingModel model_;
};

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
  dialogs.EditPID = [](THL7EditingModel& model) {
    return TFrmPIDEdit::ShowPIDEditor(QApplication::activeWindow(), model);
  };
  SetModelDialogs(dialogs);
  // The provider page's "Edit" and "View" links: a model of their own
  // over a copy of the record, opened with the dialogs above.
  SetSTFPageEditorMaker([](const Ref<ISTF>& stf) { return Ref<ISTFPageEditor>(MakeRef<TSTFPageEditor>(stf)); });
  InstallStaffLookupHooks();
  InstallPatientLookupHooks();
  // "Add from Routing Record": the facility's record from the default server.
  SetRoutingRecordHook([](const Ref<IHL7HD>& facility) {
    Ref<IZDL> zdl;
    GetRemoteConnectionFactory()->GetRoutingRecord(facility, zdl);
    return zdl;
  });
  // The compact patient editor of "Report Details".
  SetSmallPIDEditorMaker([](QWidget* parent, THL7EditingModel& model) -> QWidget* {
    auto* frame = new TfraSmallPIDEditor(parent);
    frame->SetHL7Model(&model);
    return frame;
  });
  // "Rationalise" of the telephone and address lists.
  SetPhoneListCleaner([](const Ref<IHL7XTNList>& list) { return GetPIDPhoneCleaner()->CleanList(list); });
  SetAddressListCleaner([](const Ref<IHL7XADList>& list) { return GetPIDAddressCleaner()->CleanList(list); });
  return true;
}();

}  // namespace
}  // namespace qv
