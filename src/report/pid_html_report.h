// The patient details page of one PID: the preferred name as the heading,
// rows of labelled values, addresses, telephone numbers, other names,
// identifiers and the mother's identifiers, and a link back.
//
//   TdmHTMLPIDReport report;
//   report.SetPID(pid);
//   std::string html;
//   report.Render(html);
//
// The "DatumPair" tags stay bound to the generator of the first rendering,
// so a module renders one page; the patient page makes one per rendering.
#pragma once

#include <memory>
#include <string>

#include "hl7/hl7_segments.h"
#include "report/hl7_content_producer.h"
#include "report/orx_style_sheet.h"
#include "report/person_html_report.h"

namespace qv {

class TPIDHtmlReportGenerator : public TPersonHTMLReportGenerator {
 public:
  explicit TPIDHtmlReportGenerator(Ref<IPID> pid);
  std::string GetValue(const std::string& name) override;
  void SetPID(Ref<IPID> pid) { PID = std::move(pid); }

 private:
  std::string CitizenshipText();
  Ref<IPID> PID;
};

class TdmHTMLPIDReport : public TObject {
 public:
  TdmHTMLPIDReport();
  ~TdmHTMLPIDReport() override;
  TdmHTMLPIDReport(const TdmHTMLPIDReport&) = delete;
  TdmHTMLPIDReport& operator=(const TdmHTMLPIDReport&) = delete;

  void SetPID(Ref<IPID> pid);
  void Render(std::string& html);

  THL7ContentProducer PIDContentProducer;

 private:
  void PIDContentProducerNeedContentProcedure(TTagItem& tag);
  std::string PatientDisplayName();
  void WriteIdentifierRow(TStringBuffer& buffer, const Ref<IHL7CX>& cx, const std::string& label);
  void WriteOtherIdentifiers(TStringBuffer& buffer);
  void WriteMothersIdentifiers(TStringBuffer& buffer);
  void WritePatientAliases(TStringBuffer& buffer);

  Ref<IPID> PID;
  std::unique_ptr<TdmHTMLORXStyleSheet> StyleSheet;
  std::unique_ptr<TPIDHtmlReportGenerator> Generator;
};

}  // namespace qv
