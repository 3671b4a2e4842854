// The patient record's past history is edited in the archetype data-entry
// form: a history the record holds as its observation, a new one as a new
// archetyped result.
#include "clinical/eb_ehr_data.h"
#include "editing/hl7_result_builder.h"
#include "forms/ui/archetyped_editor_form.h"

namespace qv {

namespace {
const bool kPastHistoryEditorInstalled = [] {
  SetPastHistoryEditor([](const Ref<IArchetypedEditingParams>& params, bool existing) {
    return existing ? EditArchetypedObservations(params) : EditArchetypedResult(params);
  });
  return true;
}();
}  // namespace

}  // namespace qv
