// The result page of the benchmarks and of the whole-process comparison with
// python3-hl7 and Jinja2 (bench/peers/run_result_page.sh): one ORU^R01 of
// one OBR and N OBX (the PIT batch's message, bench/pit_batch.h), loaded
// through the result model and rendered as the HTML result page, with the
// PKI library's signer checking the order group as the program does.
#pragma once

#include <string>

#include "../pit_batch.h"
#include "pki/pki_signer.h"
#include "processing/orx_handler.h"
#include "report/orx_report.h"
#include "report/result_signer.h"

namespace qv::bench {

inline std::string ResultMessage(int Observations) { return PITBatch(1, Observations); }

inline void InstallResultSigner() { RegisterPKISigner(MakeRef<TPKISigner>()); }

// The page of the text's first order group, as the viewer shows it.
inline std::string RenderResultPage(const std::string& Text) {
  Ref<IORXHandler> handler = CreateORXHandler(Text);
  Ref<IMESSAGE_ORX> orx = handler->SelectResult(0, 0, 0);
  TdmHTMLORXReport& report = AcquireHTMLORXReport(orx);
  std::string html;
  try {
    report.RenderHTML(nullptr, 0, html, false, 1);
  } catch (...) {
    ReleaseHTMLORXReport(report);
    throw;
  }
  ReleaseHTMLORXReport(report);
  return html;
}

}  // namespace qv::bench
