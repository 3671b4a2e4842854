/*
 * Builds the message that publishes a template, from its fields to its text.
 * TemplatePublicationMessage owns a temporary combo and calls AddTemplatePublication, which adds
 * the master-file head, then the ZDS segment, and has FillTemplatePublication fill it. A caller
 * with its own combo can start at AddTemplatePublication.
 */
#include "app/template_publication.h"

#include "app/ds_repository.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_enums.h"
#include "hl7/hl7_values.h"

namespace qv {

Ref<IZDS> AddTemplatePublication(THL7ComboBase& Combo, const TTemplatePublication& Publication) {
  AddMasterFileHead(Combo, "TEM", "MAD");
  Ref<IZDS> zds = As<IZDS>(Combo.AddSegment("ZDS"));
  FillTemplatePublication(zds, Publication);
  return zds;
}

void FillTemplatePublication(const Ref<IZDS>& zds, const TTemplatePublication& Publication) {
  zds->SetINSTANCEID(Publication.archetypeID);
  zds->SetCONTENT_TYPE(Publication.kind);
  zds->SetVERSION(Publication.version);
  zds->SetREVISION(Publication.revision);
  // The service ID and the organisation are optional: when null, their fields are left as the
  // segment was created.
  if (Publication.universalServiceID) zds->SetUNIVERSAL_SERVICE_ID(Publication.universalServiceID);
  if (Publication.hd) zds->SetORGANISATION(Publication.hd);
  zds->SetSTATUS(Publication.status);
  zds->GetCONTENT()->LoadFromString(Publication.xml, StrToEDType("TX"), StrToEDSubType("XML"));
  zds->SetTITLE(Publication.displayText);
  zds->SetPURPOSE(Publication.purpose);
  for (size_t i = 0; i < Publication.keywords.size(); ++i)
    zds->SetKEYWORDS(static_cast<int>(i), MakeRef<TDefaultCE>("", Publication.keywords[i]));
}

std::string TemplatePublicationMessage(const TTemplatePublication& Publication) {
  THL7ComboBase combo;
  AddTemplatePublication(combo, Publication);
  return combo.GetMessageText();
}

}  // namespace qv
