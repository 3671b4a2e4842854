// The template repository's publication message, built from the fields the
// editor gathers (TTemplatePublication): what the repository service sends
// to the server configuration "DEFAULT".
#pragma once

#include <string>

#include "app/editor_services.h"
#include "hl7/hl7_combo_base.h"

namespace qv {

// Fills the ZDS of a publication: keyword i is the text of ZDS-13
// repetition i + 1; the collection's XML goes into ZDS-9 Base64-encoded as
// "TX" "XML" data. The author and the access level are left empty.
void FillTemplatePublication(const Ref<IZDS>& Zds, const TTemplatePublication& Publication);

// Appends the master-file update MFN^M06 of master file "TEM" (file-level
// event "UPD", response level "AL") with one record (event "MAD") and one
// ZDS to Combo, and fills the ZDS.
Ref<IZDS> AddTemplatePublication(THL7ComboBase& Combo, const TTemplatePublication& Publication);

// The same message as text.
std::string TemplatePublicationMessage(const TTemplatePublication& Publication);

}  // namespace qv
