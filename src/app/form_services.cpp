// The data-entry panels' patient details and request details editors are
// the patient records' "Patient Details" and the editing model's "Report
// Details"; the program, above both, connects them.
#include <QApplication>

#include "directory/ui/pid_edit.h"
#include "editing/model_services.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/segment_panels.h"

namespace qv {
namespace {

const bool installed = [] {
  SetPatientDetailsEditor([](const Ref<IPID>& pid) { TFrmPIDEdit::EditPID(QApplication::activeWindow(), pid); });
  SetRequestDetailsEditor([](THL7EditingModel& model) {
    bool forApproval = false;
    TModelDialogs dialogs = GetModelDialogs();
    return dialogs.ReportSetup && dialogs.ReportSetup(model, false, forApproval);
  });
  return true;
}();

}  // namespace
}  // namespace qv
