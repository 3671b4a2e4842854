// The block at the top of a result page: whose result it is and about which
// request. One template per header style; the result report gives it the
// patient and the OBR of the group being shown.
#pragma once

#include <cstdint>
#include <string>

#include "hl7/hl7_segments.h"
#include "report/hl7_content_producer.h"

namespace qv {

class TdmHTMLORXHeader : public TObject {
 public:
  TdmHTMLORXHeader();
  TdmHTMLORXHeader(const TdmHTMLORXHeader&) = delete;
  TdmHTMLORXHeader& operator=(const TdmHTMLORXHeader&) = delete;

  // 0 the multi-patient table (the NHS banner with USE_NHS_HEADERS), 1 the
  // single patient, 2 e-mail, 3 GLIF; any other style "Unknown Header Style".
  void WritePatientHeader(uint8_t style, TStringBuffer& buffer);

  // Names become plain text instead of links.
  bool HeaderForWeb = false;
  Ref<IPID> Patient;
  Ref<IOBR> Request;
  std::string WashTopColour = "#EAFEFB";
  std::string WashBottomColour = "#407CCF";

  THL7ContentProducer SinglePatientHeader;
  THL7ContentProducer MultiPatientHeader;
  THL7ContentProducer EmailHeader;
  THL7ContentProducer GLIFHeader;
  THL7ContentProducer NHS_MultiPatientHeader;

 private:
  void SinglePatientHeaderNeedContentProcedure(TTagItem& tag);
  void EmailHeaderNeedContentProcedure(TTagItem& tag);
  void GLIFHeaderNeedContentProcedure(TTagItem& tag);
  // The writer of a tag for the handlers that know it; nothing otherwise.
  TTagContentProc Writer(const std::string& name, char handler);

  std::string PatientName();
  std::string PatientAddress();
  std::string SexText();
  std::string AgeHTML();
  std::string NHSDateOfBirth();
  std::string Specimen();
  std::string LabNo();
  std::string RequestDate();
  std::string ProviderName(const Ref<IHL7XCN>& provider);
  std::string CopiesTo();
  std::string NHSPatientID();
  std::string AllAddresses();
};

}  // namespace qv
