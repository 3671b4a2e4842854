// What the editing models and the "Report Defaults" page ask of the
// messaging client's document types, installed when this library loads.
#include "config_ui/report_defaults_page.h"
#include "editing/editing_model_base.h"
#include "messaging/document_codes.h"

namespace qv {
namespace {

const bool installed = [] {
  SetLOINCDocumentTypeFinder([](const std::string& code) {
    Ref<IHL7CE> ce;
    FindLOINCDocumentType(code, ce);
    return ce;
  });
  SetAreaReportTitles([](TReportAreas areas, const Ref<IHL7CEList>& titles) { GetDocumentTypes(areas, titles); });
  return true;
}();

}  // namespace
}  // namespace qv
