// The result report: one HTML page for the OBR group on which the caller has
// placed a result cursor: style sheet, patient header, a bar of action
// links, the result table, the enquiries footer, a colour legend and the
// user messages. One module serves the process and one borrower holds it:
//
//   TdmHTMLORXReport& report = AcquireHTMLORXReport(orx);
//   std::string html;
//   report.RenderHTML(&images, 0, html, false, 1);
//   ReleaseHTMLORXReport(report);
//
// The images and documents the page names end in the caller's list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hl7/hl7_msg_intf.h"
#include "report/hl7_content_producer.h"
#include "report/media_html_filter.h"
#include "report/obx_html_line.h"
#include "report/orx_style_sheet.h"
#include "report/result_signer.h"

namespace qv {

class TdmHTMLORXHeader;

class TdmHTMLORXReport : public TObject {
 public:
  TdmHTMLORXReport();
  ~TdmHTMLORXReport() override;
  TdmHTMLORXReport(const TdmHTMLORXReport&) = delete;
  TdmHTMLORXReport& operator=(const TdmHTMLORXReport&) = delete;

  // Media: 0 screen, 1 printer, 2 both. A list of nil collects nothing.
  void RenderHTML(TReportImageList* imageList, uint8_t media, std::string& html, bool forWeb,
                  uint8_t showPatientHeader);
  void SetAlternativeDisplay(bool value) { AlternativeDisplay = value; }
  bool GetAlternativeDisplay() const { return AlternativeDisplay; }
  void SetForWeb(bool value);

  // False hides the save links and the placer-field note.
  bool ShowExtra = true;

  THL7ContentProducer OBXPageProducer;
  THL7ContentProducer FTRenderer;
  THL7ContentProducer GLIFContentProducer;
  THL7ContentProducer ProxyREFProducer;

  // The referral shown with the result: the proxy page writes its body; the
  // link bar offers the referral's edit links. Nil shows none.
  void SetReferralContext(Ref<IMESSAGE_REF> referral) { ReferralContext = std::move(referral); }
  const Ref<IMESSAGE_REF>& GetReferralContext() const { return ReferralContext; }

  // Used by the acquire and release routines only.
  void SetMessage(Ref<IMESSAGE_ORX> message) { Message = std::move(message); }

 private:
  void OBXPageProducerNeedContentProcedure(TTagItem& tag);
  void FTRendererNeedContentProcedure(TTagItem& tag);

  void WriteStyleSheet(TTagEventData& data);
  void WritePatientHeader(TTagEventData& data);
  void WriteResultContent(TStringBuffer& buffer);
  void WriteAlternativeContent(TStringBuffer& buffer);
  void WriteSignatureWarning(TStringBuffer& buffer);
  // The order's specimens, each a row of its own with its observations.
  void WriteSpecimens(TStringBuffer& buffer, std::string& rowClass);
  void WriteFreeTextContent(TStringBuffer& buffer);
  void WriteDicomRows(const std::string& rowClass);
  void WriteLinks(TStringBuffer& buffer);
  void WriteFooter(TStringBuffer& buffer);
  void WriteLegend(TStringBuffer& buffer);
  void RenderLine(TStringBuffer& buffer, const Ref<IOBX>& obx, const std::string& rowClass, bool showName,
                  int32_t& index, bool countFlags);
  bool FindDisplayOBX();
  bool HasSubIDs();
  bool MaySendSpecificReport();
  bool EditingAllowed(bool sendingAllowed);

  TReportImageList* ImageList = nullptr;
  Ref<IMESSAGE_ORX> Message;
  std::unique_ptr<TdmHTMLORXStyleSheet> StyleSheets;
  std::unique_ptr<TdmHTMLORXHeader> Headers;
  TMediaHTMLFilter MediaFilter;
  bool HasAbnormal = false;
  bool HasCorrected = false;
  TResultSignatureState SignatureState = TResultSignatureState::None;
  bool HideLinks = false;
  Ref<IOBX> FreeTextObservation;
  uint8_t ShowPatientHeader = 1;
  TStringBuffer DeferredRows{4096, 4096};
  bool AlternativeDisplay = false;
  bool HasDisplayOBX = false;
  bool IsEmail = false;
  bool ForWeb = false;
  uint8_t LinkFlags[2] = {0, 0};
  Ref<IMESSAGE_REF> ReferralContext;
  TLineOptions LineOptions;
};

// Creates the module on first use; a second borrower fails the assertion.
TdmHTMLORXReport& AcquireHTMLORXReport(const Ref<IMESSAGE_ORX>& message);
void ReleaseHTMLORXReport(TdmHTMLORXReport& report);

}  // namespace qv
