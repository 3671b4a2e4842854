// The referral report module, its patient header and its allergy and
// medication rows.
#include "report/ref_report.h"

#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_routines.h"
#include "platform/text_case.h"
#include "report/hl7_type_display.h"
#include "report/html_text.h"
#include "report/obx_html_line_kinds.h"
#include "report/obx_value_display.h"
#include "util/http_get.h"

namespace qv {
namespace {

std::string FormatDate(const std::string& ts) { return FormatHL7DateSafe(ts, GetDateTimeFormat()); }

std::string Cell(const std::string& escaped) { return "<td>" + escaped + "</td>"; }

std::string HeaderCells(std::initializer_list<const char*> texts) {
  std::string out;
  for (const char* t : texts) out += std::string("<th>") + t + "</th>";
  return out;
}

std::string FirstValueText(const Ref<IOBX>& obx) {
  return obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
}

std::string RoleCode(const Ref<IPRD>& prd) {
  return prd->GetRoleCount() > 0 && prd->GetRole(0) ? prd->GetRole(0)->GetIdentifier() : std::string();
}

// The provider's name as a link to the staff look-up; the number is a link
// parameter, the name message text.
std::string ProviderLink(const Ref<IPRD>& prd) {
  Ref<IHL7XCN> xcn = Supports<IHL7XCN>(prd);
  const std::string number = xcn ? xcn->GetIDNumber() : std::string();
  Ref<IXCNDisplay> d = xcn ? GetXCNDisplay(xcn) : nullptr;
  return "<a href=\"action=LookupSTF&hint=Show+details+for+provider+" + FormEncode(number) +
         "&provider=" + FormEncode(number) + "\">" + TextToHTML(d ? d->GetFullName(false) : std::string()) + "</a>";
}

std::string ProviderAddress(const Ref<IPRD>& prd) {
  return prd->GetProvider_AddressCount() > 0 ? HTMLEncode(XADToDisplayText(prd->GetProvider_Address(0), false))
                                             : std::string();
}

class TAL1Renderer : public TebInterfacedObject, public IAL1Renderer {
 public:
  void WriteRow(const Ref<IAL1>& allergy, TStringBuffer& buffer) override {
    Ref<IHL7LookupTables> tables = GetHL7LookupTables();
    buffer.Append("<td style=\"color:red; font-weight: bold\">" +
                  TextToHTML(CEToDisplayText(allergy->GetAllergy_Code_Mnemonic_Description(), false, false)) +
                  "</td>");
    buffer.Append(Cell(TextToHTML(tables->Describe("127", allergy->GetAllergy_Type()))));
    buffer.Append(Cell(TextToHTML(tables->Describe("128", allergy->GetAllergy_Severity()))));
    std::string reactions;
    for (int i = 0; i < allergy->GetAllergy_ReactionCount(); ++i) {
      if (i > 0) reactions += "&#043; &nbsp;";
      reactions += TextToHTML(allergy->GetAllergy_Reaction(i));
    }
    buffer.Append(Cell(reactions));
    const std::string date = allergy->GetIdentification_Date();
    buffer.Append(Cell(date.empty() ? std::string() : FormatHL7Date(date, "d?m?yyyy")));
  }
  void WriteHeader(TStringBuffer& buffer) override {
    buffer.Append(HeaderCells({"Substance", "Reaction Type", "Severity"}) + "<th>" + TextToHTML("Reaction(s)") +
                  "</th>" + HeaderCells({"Date"}));
  }
};

class TRXORenderer : public TebInterfacedObject, public IRXORenderer {
 public:
  void WriteRow(const Ref<IMESSAGE_RXO>& medication, TStringBuffer& buffer) override {
    Ref<IRXO> rxo = medication->GetRXO();
    Ref<IORC> orc = medication->GetRXO_ORC();
    Ref<IHL7TQ> timing = orc ? orc->GetQuantity() : nullptr;
    buffer.Append(Cell(TextToHTML(CEToDisplayText(rxo->GetRequested_Give_Code(), false, false))));
    buffer.Append(Cell(TextToHTML(rxo->GetRequested_Give_Amount_Minimum()) + "&nbsp;" +
                       TextToHTML(CEToDisplayText(rxo->GetRequested_Give_Units(), false, false))));
    Ref<IHL7CM_TQ2> interval = timing ? timing->GetInterval() : nullptr;
    buffer.Append(Cell(TextToHTML(interval ? interval->GetRepeatPattern() : std::string())));
    std::string route;
    if (medication->GetRXRCount() > 0) {
      medication->SetRXRIndex(0);
      route = CEToDisplayText(medication->GetRXR()->GetRoute(), false, false);
    }
    buffer.Append(Cell(TextToHTML(route)));
    const std::string start = timing ? timing->GetStartDate() : std::string();
    buffer.Append(Cell(start.empty() ? std::string() : TextToHTML(FormatHL7Date(start, "d?m?yyyy"))));
  }
  void WriteHeader(TStringBuffer& buffer) override {
    buffer.Append(HeaderCells({"Drug", "Dose", "Frequency", "Route", "Start date"}));
  }
};

std::vector<std::string> ReportTables() {
  return {"<table <#border0> cellspacing=\"0\" width=\"600\">",
          "<#Allergies>",
          "</table>",
          "",
          "<table <#border0> cellspacing=\"0\" width=\"600\">",
          "<#Content>",
          "</table>",
          "",
          "<table <#border0> cellspacing=\"0\" width=\"600\">",
          "<#Medication>",
          "</table>",
          "",
          "<p>",
          "<#Footer>",
          "",
          "<#Legend>"};
}

}  // namespace

Ref<IAL1Renderer> NewAL1Renderer() { return MakeRef<TAL1Renderer>(); }
Ref<IRXORenderer> NewRXORenderer() { return MakeRef<TRXORenderer>(); }

// ---- The patient header ----

TdmHTMLREFHeader::TdmHTMLREFHeader() {
  SinglePatientHeader.BufferStart = 2048;
  SinglePatientHeader.BufferGrowSize = 1048;
  SinglePatientHeader.SetHTMLDoc(
      {"<table class=\"oddcolor\" <#border0> width=\"600\">",
       " <tr>",
       "  <td colspan=\"4\">Patient:&nbsp;<span class=\"highlightText\"><a "
       "href=\"action=PIDDetails&hint=Click+here+to+show+patient+details.\"><#PatientName></a></span>&nbsp;&nbsp;"
       "&nbsp;<#PatientAddress></td>",
       " </tr>",
       " <tr>",
       "    <td width=1><#Sex></td>",
       "    <td>DOB:&nbsp;<#DOB></td>",
       "    <td>Age:&nbsp;<#Age></td>",
       "  </tr>",
       "  <tr>",
       "    <td>LabNo:</td>",
       "    <td><#LABNO></td>",
       "  </tr>",
       "  <tr>",
       "    <td>Requested:</td>",
       "    <td><#RequestDate>",
       "  </td>",
       "  <tr>",
       "    <td>Effective Date:</td>",
       "    <td><#TestDate></td>",
       "  </tr>",
       "  <tr>",
       "    <td>Generated:</td>",
       "    <td><#REPORTED></td>",
       "  </tr>  ",
       "</table> ",
       "<p>",
       "<table <#border0> cellspacing=\"0\" width=\"600\">",
       "  </tr class =\"even\">",
       "    <td colspan=3 class=\"resultsHeader\">",
       "      Associated Providers",
       "    </td>    ",
       "  </tr>",
       "  <#Providers>",
       "</table>"});
  SinglePatientHeader.OnNeedContentProcedure = [this](TTagItem& t) { SinglePatientHeaderNeedContentProcedure(t); };
}

void TdmHTMLREFHeader::RenderTo(TStringBuffer& buffer) { SinglePatientHeader.RenderTo(buffer); }

void TdmHTMLREFHeader::SinglePatientHeaderNeedContentProcedure(TTagItem& tag) {
  auto text = [&tag](std::function<std::string()> f) {
    tag.ContentProc = [f = std::move(f)](TTagItem&, TTagEventData& d) { d.Write(f()); };
  };
  const std::string& n = tag.Name;
  if (n == "BORDER0")
    text([] { return std::string("border=\"0\""); });
  else if (n == "PATIENTNAME")
    text([this] { return PatientName(); });
  else if (n == "PATIENTADDRESS")
    text([this] { return PatientAddress(); });
  else if (n == "SEX")
    text([this] { return SexText(); });
  else if (n == "DOB")
    text([this] { return FormatDate(Message->GetPID()->GetDate_Of_Birth()); });
  else if (n == "AGE")
    text([this] { return AgeText(); });
  else if (n == "LABNO")
    text([this] {
      Ref<IHL7EI> id = Message->GetRF1()->GetOriginating_Referral_Identifier();
      return TextToHTML(id ? id->GetEntityIdentifier() : std::string());
    });
  else if (n == "REQUESTDATE" || n == "TESTDATE")
    text([this] { return FormatDate(Message->GetRF1()->GetEffective_Date()); });
  else if (n == "REPORTED")
    text([this] { return Reported(); });
  else if (n == "REQUESTEDBY")
    text([this] { return ReferringProviderRow(); });
  else if (n == "PROVIDERS")
    text([this] { return ReferringProviderRow() + OtherProviderRows(); });
  else if (n == "REQUESTEDBYHEADER")
    text([] { return std::string("Referred&nbsp;by:"); });
  else if (n == "SPECIMEN" || n == "CCHEADER")
    text([] { return std::string(); });
}

std::string TdmHTMLREFHeader::PatientName() {
  Ref<IPID> pid = Message->GetPID();
  Ref<IXPNDisplay> d = pid->GetPatient_NameCount() > 0 ? GetXPNDisplay(pid->GetPatient_Name(0)) : nullptr;
  return TextToHTML(d ? d->GetShortName() : std::string());
}

std::string TdmHTMLREFHeader::PatientAddress() {
  Ref<IPID> pid = Message->GetPID();
  Ref<IXADDisplay> d = pid->GetPatient_AddressCount() > 0 ? GetXADDisplay(pid->GetPatient_Address(0), 1) : nullptr;
  return TextToHTML(d ? d->GetFullText() : std::string());
}

std::string TdmHTMLREFHeader::SexText() {
  const std::string sex = Message->GetPID()->GetSex();
  if (SameText(sex, "M")) return "Male";
  if (SameText(sex, "F")) return "Female";
  return TextToHTML(sex);
}

std::string TdmHTMLREFHeader::AgeText() {
  try {
    const TDateTime birth = HL7TSToDateTime(Message->GetPID()->GetDate_Of_Birth());
    const TDateTime processed = HL7TSToDateTime(Message->GetRF1()->GetProcess_Date());
    return qv::AgeText(processed, birth);
  } catch (const std::exception&) {
    return "Error in age calculation";
  }
}

std::string TdmHTMLREFHeader::Reported() {
  const std::string processed = Message->GetRF1()->GetProcess_Date();
  if (!processed.empty()) return HTMLEncode(FormatDate(processed));
  return HTMLEncode(FormatHL7DateSafe(Message->GetMSH()->GetDate_Of_Message(), "d.m.yyyy hh:nn"));
}

std::string TdmHTMLREFHeader::ReferringProviderRow() {
  for (int32_t i = 0; i < Message->GetPRDCount(); ++i) {
    Ref<IPRD> prd = Message->GetPRD(i);
    if (RoleCode(prd) != "RP") continue;
    return "<tr class=\"odd\"><td>" + ProviderLink(prd) + "</td><td>Referring Provider</td><td>" +
           ProviderAddress(prd) + "</td></tr>\r\n";
  }
  return {};
}

std::string TdmHTMLREFHeader::OtherProviderRows() {
  std::string out;
  int32_t row = 0;
  for (int32_t i = 0; i < Message->GetPRDCount(); ++i) {
    Ref<IPRD> prd = Message->GetPRD(i);
    if (RoleCode(prd) == "RP") continue;
    const std::string role = prd->GetRoleCount() > 0 && prd->GetRole(0) ? prd->GetRole(0)->GetText() : std::string();
    out += std::string("<tr class=\"") + (row++ % 2 == 0 ? "even" : "odd") + "\"><td>" + ProviderLink(prd) +
           "</td><td>" + HTMLEncode(role) + "</td><td>" + ProviderAddress(prd) + "</td></tr>\r\n";
  }
  return out;
}

// ---- The report ----

TdmRefReport::TdmRefReport()
    : StyleSheets(std::make_unique<TdmHTMLORXStyleSheet>()), Header(std::make_unique<TdmHTMLREFHeader>()) {
  std::vector<std::string> page = {"<html>",
                                   "<head>",
                                   "<title>",
                                   "Quorvane Document",
                                   "</title>",
                                   "<#StyleSheet>",
                                   "</head>",
                                   "<body>",
                                   "<#Header>",
                                   "",
                                   "<#PatientHeader>",
                                   "",
                                   "<#Media type=screen>",
                                   "<div class=\"Actions\">",
                                   "  <#Links>",
                                   "</div>",
                                   "<#MediaEnd>",
                                   ""};
  const std::vector<std::string> tables = ReportTables();
  page.insert(page.end(), tables.begin(), tables.end());
  page.insert(page.end(), {"</body>", "</html>"});
  cpRefReport.SetHTMLDoc(page);
  cpRefReport.OnNeedContentProcedure = [this](TTagItem& t) { cpRefReportNeedContentProcedure(t); };

  std::vector<std::string> proxy = tables;
  proxy.emplace_back("");
  cpForORUProxy.SetHTMLDoc(proxy);
  cpForORUProxy.OnNeedContentProcedure = [this](TTagItem& t) { cpRefReportNeedContentProcedure(t); };
}

TdmRefReport::~TdmRefReport() = default;

void TdmRefReport::WriteProxy(TStringBuffer& buffer, const Ref<IMESSAGE_REF>& referral, uint8_t media,
                              TReportImageList* imageList) {
  Render(cpForORUProxy, buffer, referral, media, imageList, false);
}

std::string TdmRefReport::RenderPage(const Ref<IMESSAGE_REF>& referral, uint8_t media, TReportImageList* imageList) {
  TStringBuffer buffer(16384, 16384);
  Render(cpRefReport, buffer, referral, media, imageList, true);
  return buffer.CopyText();
}

void TdmRefReport::Render(THL7ContentProducer& producer, TStringBuffer& buffer, const Ref<IMESSAGE_REF>& referral,
                          uint8_t media, TReportImageList* imageList, bool patientHeader) {
  struct TResetter {
    TdmRefReport* self;
    ~TResetter() { self->Reset(); }
  } resetter{this};
  ImageList = imageList;
  ShowPatientHeader = patientHeader;
  Message = referral;
  MediaFilter.Mode = media;
  producer.RenderTo(buffer);
}

void TdmRefReport::Reset() {
  HasCorrected = HasAbnormal = false;
  ImageList = nullptr;
  Message = nullptr;
  ShowPatientHeader = true;
  Header->SetMessage(nullptr);
}

void TdmRefReport::cpRefReportNeedContentProcedure(TTagItem& tag) {
  const std::string& n = tag.Name;
  if (MediaFilter.ClaimTag(tag)) return;
  if (n == "STYLESHEET") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { StyleSheets->WriteStyleBlock(*d.Buffer); };
  } else if (n == "HEADER" || n == "FOOTER" || n == "LINKS") {
    tag.ContentProc = [](TTagItem&, TTagEventData&) {};
  } else if (n == "PATIENTHEADER") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) {
      if (!ShowPatientHeader) return;
      Header->SetMessage(Message);
      Header->RenderTo(*d.Buffer);
    };
  } else if (n == "BORDER0") {
    tag.ContentProc = [](TTagItem&, TTagEventData& d) { d.Write("border=\"0\""); };
  } else if (n == "ALLERGIES") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WriteAllergies(*d.Buffer); };
  } else if (n == "CONTENT") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WriteContent(*d.Buffer); };
  } else if (n == "MEDICATION") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WriteMedication(*d.Buffer); };
  } else if (n == "LEGEND") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WriteLegend(*d.Buffer); };
  }
}

void TdmRefReport::WriteAllergies(TStringBuffer& buffer) {
  const int32_t n = Message->GetAL1Count();
  Ref<IAL1Renderer> renderer = NewAL1Renderer();
  if (n > 0) {
    buffer.AppendLine("<tr class=\"even\"><td colspan=\"5\" class=\"resultsHeader\">Allergies</td></tr>");
    buffer.AppendLine("<tr class=\"odd\">");
    renderer->WriteHeader(buffer);
    buffer.AppendLine("</tr>");
  }
  for (int32_t i = 0; i < n; ++i) {
    buffer.Append(i % 2 == 0 ? "<tr class=\"even\">" : "<tr class=\"odd\">");
    renderer->WriteRow(Message->GetAL1(i), buffer);
    buffer.AppendLine("</tr>");
  }
  if (n > 0) buffer.AppendLine("<tr><td style=\"spacer\"></td></tr>");
}

void TdmRefReport::WriteMedication(TStringBuffer& buffer) {
  const int32_t n = Message->GetDrugCount();
  Ref<IRXORenderer> renderer = NewRXORenderer();
  if (n > 0) {
    buffer.Append("<tr class=\"even\"><td colspan=\"5\" class=\"resultsHeader\">Medication</td></tr>");
    buffer.Append("<tr class=\"odd\">");
    renderer->WriteHeader(buffer);
    buffer.Append("</tr>");
  }
  Ref<IMESSAGE_RXO> medication = n > 0 ? As<IMESSAGE_RXO>(Message) : nullptr;
  for (int32_t i = 0; i < n; ++i) {
    Message->SetDrugIndex(i);
    buffer.Append(i % 2 == 0 ? "<tr class=\"even\">" : "<tr class=\"odd\">");
    renderer->WriteRow(medication, buffer);
    buffer.Append("</tr>");
  }
  if (n > 0) buffer.Append("<tr><td style=\"spacer\"></td></tr>");
}

void TdmRefReport::RenderLine(TStringBuffer& buffer, const Ref<IOBX>& obx, const std::string& rowClass,
                              bool showName, int32_t& index, bool countFlags) {
  const TLineFlags flags =
      RenderOBXLine(buffer, As<IMESSAGE_ORX>(Message), obx, rowClass, showName, LineOptions, index, ImageList);
  if (!countFlags) return;
  if (flags.Corrected) HasCorrected = true;
  if (flags.Abnormal) HasAbnormal = true;
}

void TdmRefReport::WriteContent(TStringBuffer& buffer) {
  HasAbnormal = HasCorrected = false;
  std::string rowClass = "odd";
  for (int32_t h = 0; h < Message->GetHistoryCount(); ++h) {
    Message->SetHistoryIndex(h);
    Ref<IOBR> obr = Message->GetOBR();
    buffer.Append(OrderHeadingRow(obr, ResultStatusSuffix(obr->GetResult_Status(), false)));
    std::string previousName;
    const int32_t count = Message->GetOBXCount();
    for (int32_t i = 0; i < count; ++i) {
      Message->SetOBXIndex(i);
      Ref<IOBX> obx = Message->GetOBX();
      const Ref<IHL7CE> id = obx->GetObservation_Identifier();
      if (IsReportHD(id)) {
        if (count > 1) continue;
        const std::string code = id->GetIdentifier(), type = obx->GetValue_Type();
        if (IsPITHD(id)) {
          buffer.Append(FreeTextRow(rowClass, TextToHTML(PITTextToDisplayText(FirstValueText(obx)))));
        } else if (code == "RTF" && (type == "FT" || type == "ED")) {
          int32_t index = Message->GetOBXIndex();
          RenderLine(buffer, obx, rowClass, true, index, false);
        } else if (code == "HTML" && type == "FT" && id->GetNameOfCodingSystem() == "RUVUVU") {
          WriteReportHTMLRow(buffer, rowClass, FirstValueText(obx));
        } else {
          RenderLine(buffer, obx, rowClass, true, i, false);
        }
        continue;
      }
      const std::string text = id->GetText();
      const bool showName = i == 0 || text.empty() || text != previousName;
      previousName = text;
      RenderLine(buffer, obx, rowClass, showName, i, true);
      rowClass = rowClass == "odd" ? "even" : "odd";
    }
    buffer.AppendLine("<tr></td style=\"spacer\"></tr>");
  }
}

void TdmRefReport::WriteLegend(TStringBuffer& buffer) {
  if (!HasAbnormal && !HasCorrected) return;
  buffer.AppendLine("<p>");
  buffer.AppendLine("<table border=\"0\" cellpadding=\"4\">");
  buffer.AppendLine(" <tr>");
  buffer.AppendLine("  <td><b>Legend: </b>&nbsp; &nbsp;</td>");
  if (HasAbnormal)
    buffer.AppendLine("  <td bgcolor=\"red\" width=\"12\"></td><td>Result is out of reference range</td>");
  if (HasCorrected)
    buffer.AppendLine("  <td bgcolor=\"" + StyleSheets->ModifiedColour +
                      "\" width=\"12\"></td><td>Result has been updated since first seen</td>");
  buffer.AppendLine(" </tr>");
  buffer.AppendLine("</table>");
}

TdmRefReport& GetRefReport() {
  static TdmRefReport report;
  return report;
}

}  // namespace qv
