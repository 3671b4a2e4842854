/*
 * Collects archetyped data in an editing model and turns it into message text, and holds the
 * parameters for a data-entry form. The constructor prepares the model according to the kind,
 * callers then add their segments to it, and Build writes it out. The line counter is shared by
 * NextObservationID and NextCounter, so mixing the two still gives each line its own number.
 */
#include "editing/hl7_result_builder.h"

#include "archetype/archetype.h"
#include "archetype/description.h"
#include "config/framework_config.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_registrar.h"
#include "platform/sys_exceptions.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

THL7ResultBuilder::THL7ResultBuilder(const Ref<IArchetypeCollection>& archetypes, uint8_t kind, uint8_t mode)
    : archetypes_(archetypes), mode_(mode), model_(std::make_unique<THL7EditingModel>()), kind_(kind) {
  Ref<IArchetypeConfig> setup = GetFrameworkConfig()->GetArchetypeConfig();
  // These three settings are read only here, so values set later survive ReloadSettings, which
  // overwrites the other five.
  addPITDisplay_ = setup->GetAddPITDisplay();
  useATCodes_ = setup->GetUseATCodes();
  useArchetypeHash_ = setup->GetUseArchetypeHash();
  ReloadSettings();
  if (kind_ == 1) {
    model_->PrepareOrder();
  } else if (kind_ == 0) {
    model_->NewResult();
    TArchetype* first = archetypes_ && archetypes_->GetCount() > 0 ? archetypes_->GetArchetype(0) : nullptr;
    if (TDescription* description = first ? first->GetDescription() : nullptr) {
      Ref<IOBR> obr = model_->GetOBR();
      // An empty section or a missing service leaves the OBR field as NewResult made it.
      if (!description->GetDiagnosticServiceSection().empty())
        obr->SetDiagnostic_Serv_Sect_ID(description->GetDiagnosticServiceSection());
      if (TCEValue* service = description->GetUniversalServiceID())
        CopyCE(service->AsCE(), obr->GetUniversal_Service_ID());
    }
  }
}

void THL7ResultBuilder::ReloadSettings() {
  Ref<IArchetypeConfig> setup = GetFrameworkConfig()->GetArchetypeConfig();
  hl7Style_ = setup->GetHL7Style();
  language_ = setup->GetDefaultLanguage();
  ontology_ = setup->GetDefaultOntology();
  useFullPath_ = setup->GetUseFullPath();
  useRPSegment_ = setup->GetUseRPSegment();
}

void THL7ResultBuilder::NextObservationID(const Ref<IHL7CE>& ce) {
  ce->SetIdentifier(GetHL7Registrar()->GetLineLOINCCode(counter_));
  ++counter_;
  ce->SetNameOfCodingSystem("LN");
}

void THL7ResultBuilder::Build(THL7ComboBase& target) {
  switch (kind_) {
    case 0:
      // The flag is copied at build time, so SetAddPITDisplay counts until the last moment before
      // Build.
      model_->AddPITDisplay = addPITDisplay_;
      model_->BuildResultMessage(target, false);
      break;
    case 1:
      model_->BuildOrderMessage(target);
      break;
    default:
      ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "Ref message not done as yet");
  }
}

// Each call builds into a fresh local message, so earlier output is not repeated in the text.
void THL7ResultBuilder::GetMessageText(std::string& text) {
  THL7ComboBase message;
  Build(message);
  text = message.GetMessageText();
}

TArchetypedEditingParams::TArchetypedEditingParams()
    : message_(new THL7ComboBase), values_(NewOCLSequence()),
      reportType_(FindLOINCDocumentType(GetEditingConfig()->GetReportName())) {}

TArchetypedEditingParams::~TArchetypedEditingParams() {
  if (ownsMessage_) delete message_;
}

void TArchetypedEditingParams::SetMessage(THL7ComboBase* value) {
  // Without this test, passing the owned message back in would delete it and keep a dangling
  // pointer. As it stands, that call changes nothing and ownership stays.
  if (value == message_) return;
  if (ownsMessage_) {
    delete message_;
    ownsMessage_ = false;
  }
  message_ = value;
}

}  // namespace qv
