// The referral report: a referral as HTML, either a whole page (patient
// header with the associated providers, allergies, clinical history,
// current medication and legend) or the body alone, which the result report
// writes into its own page when a result carries a referral. One module
// serves the process, used on the GUI thread one rendering at a time:
//
//   TdmRefReport& report = GetRefReport();
//   report.WriteProxy(buffer, referral, media, &images);
//   report.Release();
//
// The images and documents of the observation lines end in the caller's
// list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hl7/hl7_msg_intf.h"
#include "report/hl7_content_producer.h"
#include "report/media_html_filter.h"
#include "report/obx_html_line.h"
#include "report/orx_style_sheet.h"

namespace qv {

// The patient block of a referral page: the patient, the referral's dates
// and the associated providers.
class TdmHTMLREFHeader : public TObject {
 public:
  TdmHTMLREFHeader();
  TdmHTMLREFHeader(const TdmHTMLREFHeader&) = delete;
  TdmHTMLREFHeader& operator=(const TdmHTMLREFHeader&) = delete;

  void SetMessage(Ref<IMESSAGE_REF> message) { Message = std::move(message); }
  void RenderTo(TStringBuffer& buffer);

  THL7ContentProducer SinglePatientHeader;
  Ref<IMESSAGE_REF> Message;

 private:
  void SinglePatientHeaderNeedContentProcedure(TTagItem& tag);
  std::string PatientName();
  std::string PatientAddress();
  std::string SexText();
  std::string AgeText();
  std::string Reported();
  std::string ReferringProviderRow();
  std::string OtherProviderRows();
};

// One allergy (AL1) as the five cells of an allergy row.
class IAL1Renderer : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6F0E5C1B-2D43-4A8E-9B57-3C1A7E90D2F4}"};
  virtual void WriteRow(const Ref<IAL1>& allergy, TStringBuffer& buffer) = 0;
  virtual void WriteHeader(TStringBuffer& buffer) = 0;
};

// The current medication of a cursor as the five cells of a medication row.
class IRXORenderer : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{2B8D4F6A-7C19-4E35-A0D2-91E6B5C3F807}"};
  virtual void WriteRow(const Ref<IMESSAGE_RXO>& medication, TStringBuffer& buffer) = 0;
  virtual void WriteHeader(TStringBuffer& buffer) = 0;
};

Ref<IAL1Renderer> NewAL1Renderer();
Ref<IRXORenderer> NewRXORenderer();

class TdmRefReport : public TObject {
 public:
  TdmRefReport();
  ~TdmRefReport() override;
  TdmRefReport(const TdmRefReport&) = delete;
  TdmRefReport& operator=(const TdmRefReport&) = delete;

  // Renders the body into the buffer (media: 0 screen, 1 printer, 2 both; a
  // list of nil collects nothing); the module is reset afterwards, also when
  // rendering fails.
  void WriteProxy(TStringBuffer& buffer, const Ref<IMESSAGE_REF>& referral, uint8_t media,
                  TReportImageList* imageList);
  // The whole page, patient header included, reset the same way.
  std::string RenderPage(const Ref<IMESSAGE_REF>& referral, uint8_t media, TReportImageList* imageList);
  void Reset();
  // The borrower is done; nothing to give back.
  void Release() {}

  THL7ContentProducer cpRefReport;
  THL7ContentProducer cpForORUProxy;

 private:
  void Render(THL7ContentProducer& producer, TStringBuffer& buffer, const Ref<IMESSAGE_REF>& referral, uint8_t media,
              TReportImageList* imageList, bool patientHeader);
  void cpRefReportNeedContentProcedure(TTagItem& tag);
  void WriteAllergies(TStringBuffer& buffer);
  void WriteMedication(TStringBuffer& buffer);
  void WriteContent(TStringBuffer& buffer);
  void WriteLegend(TStringBuffer& buffer);
  void RenderLine(TStringBuffer& buffer, const Ref<IOBX>& obx, const std::string& rowClass, bool showName,
                  int32_t& index, bool countFlags);

  std::unique_ptr<TdmHTMLORXStyleSheet> StyleSheets;
  std::unique_ptr<TdmHTMLREFHeader> Header;
  TMediaHTMLFilter MediaFilter;
  TLineOptions LineOptions;
  Ref<IMESSAGE_REF> Message;
  TReportImageList* ImageList = nullptr;
  bool ShowPatientHeader = true;
  bool HasCorrected = false;
  bool HasAbnormal = false;
};

// The process-wide module, made on first use.
TdmRefReport& GetRefReport();

}  // namespace qv
