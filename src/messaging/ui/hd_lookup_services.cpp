// The set-up pages' look-up over the server's assigning-authority values
// ("HD_LOOKUP" through the registrar), installed when this library loads:
// the user picks one by its display name.
#include "config_ui/hd_list_editor.h"
#include "framework/framework.h"
#include "framework/ui/ui_services.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "messaging/hl7_registrar.h"

namespace qv {
namespace {

Ref<IHL7HD> ChooseServerHD() {
  THL7Registrar* registrar = ObjectOf<THL7Registrar>(GetHL7Registrar());
  if (!registrar) return {};
  Ref<IHL7HDList> values = registrar->GetHDValues();
  std::vector<std::string> texts;
  for (int i = 0, n = values->Count(); i < n; ++i) {
    Ref<IHL7HD> hd = values->Item(i);
    texts.push_back(registrar->GetHDDisplayName(hd, true) + " (" + hd->GetUniversalID() + ")");
  }
  Ref<IebPopupService> popup = Supports<IebPopupService>(GetFramework()->GetPopup());
  const int chosen = popup ? popup->SelectFromTStrings(&texts, "Lookup codes") : -1;
  if (chosen < 0 || chosen >= values->Count()) return {};
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  CopyHD(values->Item(chosen), hd);
  return hd;
}

const bool installed = [] {
  TFraHDList::ServerLookup() = ChooseServerHD;
  return true;
}();

}  // namespace
}  // namespace qv
