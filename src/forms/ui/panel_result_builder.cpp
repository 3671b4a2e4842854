/*
 * Starts a new result in its own editing model, copies the archetype setup into fields once, and
 * numbers observation lines.
 */
#include "forms/ui/panel_result_builder.h"

#include <stdexcept>

#include "config/framework_config.h"
#include "hl7/hl7_registrar.h"

namespace qv {

TPanelResultBuilder::TPanelResultBuilder(const Ref<IArchetypeCollection>& collection, int32_t options, int32_t kind)
    : collection_(collection), options_(options), model_(std::make_unique<THL7EditingModel>()) {
  if (kind != 0) throw std::invalid_argument("Ref message not done as yet");
  model_->NewResult();
  Ref<IArchetypeConfig> setup = GetFrameworkConfig()->GetArchetypeConfig();
  language_ = setup->GetDefaultLanguage();
  terminology_ = setup->GetDefaultOntology();
  useHash_ = setup->GetUseArchetypeHash();
  useATCodes_ = setup->GetUseATCodes();
  useFullPath_ = setup->GetUseFullPath();
  useRP_ = setup->GetUseRPSegment();
  style_ = setup->GetHL7Style();
}

// Each call uses up a line number, starting from 0, so calling it twice for one observation leaves
// a gap in the codes.
void TPanelResultBuilder::NextObservationID(const Ref<IHL7CE>& ce) {
  ce->SetIdentifier(LineLOINCCode(NextLineNumber()));
  ce->SetNameOfCodingSystem("LN");
}

}  // namespace qv
