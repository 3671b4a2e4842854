// The editing model's report is the shared result report over its order
// group, rendered for the printer; the patient header as the caller asks.
// The program installs it, where the PKI library has registered its signer.
#include "editing/model_services.h"
#include "report/orx_report.h"

namespace qv {
namespace {

std::string RenderResultReport(const Ref<IInterface>& orx, const std::vector<std::string>&, bool showHeader,
                               TReportImageList* images) {
  TdmHTMLORXReport& report = AcquireHTMLORXReport(As<IMESSAGE_ORX>(orx));
  struct TRelease {
    TdmHTMLORXReport& report;
    ~TRelease() { ReleaseHTMLORXReport(report); }
  } release{report};
  report.SetAlternativeDisplay(false);
  // The pictures go to the caller that asked for them (the printer).
  TReportImageList own;
  std::string html;
  report.RenderHTML(images ? images : &own, 1, html, false, showHeader ? 1 : 0);
  return html;
}

const bool kInstalled = [] {
  SetHTMLResultReport(RenderResultReport);
  return true;
}();

}  // namespace
}  // namespace qv
