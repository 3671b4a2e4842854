// The result report module: its templates, the tags that fill them and the
// one borrower at a time.
#include "report/orx_report.h"

#include <atomic>

#include "config/config_codecs.h"
#include "config/framework_config.h"
#include "framework/framework.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "report/html_text.h"
#include "report/hl7_type_display.h"
#include "report/obx_html_line_kinds.h"
#include "report/obx_value_display.h"
#include "report/orx_header.h"
#include "report/ref_report.h"
#include "report/result_signer.h"
#include "report/rtf2qv.h"
#include "report/rtf_reader.h"
#include "report/user_messages.h"
#include "security/login.h"
#include "util/http_get.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Builds the HTML page for one result message by filling templates whose tags are answered by
// name. AcquireHTMLORXReport lends the shared report to one borrower and gives it the message;
// RenderHTML then sets the flags for this rendering, checks signatures and asks the page producer
// for its content, which calls back into the Write methods. Those methods share the message's
// current-observation index, so a method that moves it must not rely on where another left it. The
// content also records what the legend later explains. ReleaseHTMLORXReport ends the loan and
// drops the message.
std::vector<std::string> PageHead() {
  return {"<html>", "<head>", "<title>", "Quorvane Document", "</title>", "</head>", "<#StyleSheet>", "<#Header>",
          "", "<#PatientHeader>", "", "<#Media type=screen>", "<div class=\"Actions\">", "  <#Links>", "</div>",
          "<#MediaEnd>", ""};
}

// Rich text the report converter refuses (a row end outside a table, a
// table too large) still shows: its visible text, a line per paragraph.
class TRTFPlainText : public TebRTFReader {
 public:
  // Grows over the whole parse and is never cleared here, so each document needs a fresh reader.
  std::string text;

 protected:
  void DoText(const std::string& chunk, int32_t kind) override {
    // Output of any other kind is dropped, so only visible text and line ends reach the page.
    if (kind == RTF_OUT_VISIBLE)
      text += chunk;
    else if (kind == RTF_OUT_LINES)
      text += "\r\n";
  }
};

// Rich text of a report observation as the text a page shows: laid out as
// HL7 formatted text squeezed into the report's 80 columns, so its bold
// shows too.
std::string RTFReportText(const std::string& rtf) {
  // The layout attempt comes first because the plain reader loses formatting such as bold. An
  // exception from the second parse is not caught here and goes to the caller.
  try {
    return RTFToTextWrapped(rtf);
  } catch (const std::exception&) {
    TRTFPlainText reader;
    reader.Parse(rtf);
    return reader.text;
  }
}

// An observation without values gives an empty string, so callers need not check the count before
// asking for value 0.
std::string FirstValueText(const Ref<IOBX>& obx) {
  return obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
}

// The value type decides which interface is asked for: ED names its format in the data subtype, RP
// in the subtype. A missing value, or one that lacks the expected interface, counts as not DICOM.
bool IsDicomData(const Ref<IOBX>& obx) {
  const std::string type = obx->GetValue_Type();
  if (type == "ED") {
    if (Ref<IHL7ED> ed = Supports<IHL7ED>(FirstOBXValue(obx))) return SameText(ed->GetDataSubType(), "DICOM");
  } else if (type == "RP") {
    if (Ref<IHL7RP> rp = Supports<IHL7RP>(FirstOBXValue(obx))) return SameText(rp->GetSubType(), "DICOM");
  }
  return false;
}

// Number of loans of the shared report: 0 when free, 1 while lent. Acquire and release put it back
// when they meet any other value.
std::atomic<int32_t> gUseCount{0};

}  // namespace

// The templates are set once and the handlers capture this, so the object has to stay at one
// address for as long as its producers live.
TdmHTMLORXReport::TdmHTMLORXReport()
    : StyleSheets(std::make_unique<TdmHTMLORXStyleSheet>()), Headers(std::make_unique<TdmHTMLORXHeader>()) {
  auto page = PageHead();
  // Content stands before the legend because writing the observations sets the abnormal and
  // corrected flags that the legend reads.
  std::vector<std::string> tail = {"<table <#border0> cellspacing=\"0\" width=\"<#TableWidth>\">",
                                   "<#Content>",
                                   "</table>",
                                   "",
                                   "<p>",
                                   "<#Footer>",
                                   "",
                                   "<#Legend>",
                                   "<#Media type=screen>",
                                   "<#Messages>",
                                   "<#MediaEnd>",
                                   "",
                                   "</body>",
                                   "</html>"};
  std::vector<std::string> full = page;
  full.insert(full.end(), tail.begin(), tail.end());
  OBXPageProducer.BufferStart = 16384;
  OBXPageProducer.SetHTMLDoc(full);
  OBXPageProducer.OnNeedContentProcedure = [this](TTagItem& t) { OBXPageProducerNeedContentProcedure(t); };

  // The free-text page has its own small handler, which knows only the style sheet and content
  // tags.
  FTRenderer.SetHTMLDoc({"<html>", "<head></head>", "<#StyleSheet>", "<table cellspacing=\"0\" width=\"600\">",
                         "<#Content>", "</table>"});
  FTRenderer.OnNeedContentProcedure = [this](TTagItem& t) { FTRendererNeedContentProcedure(t); };

  GLIFContentProducer.BufferStart = 16384;
  GLIFContentProducer.SetHTMLDoc({"<table <#border0> cellspacing=\"0\" width=\"600\">", "<#Content>", "</table>",
                                  "<p>", "<#Footer>", "<#Legend>"});
  // The same handler serves this template, the full page and the referral page. It goes by tag
  // name alone, so changing what a tag writes changes every template that uses it.
  GLIFContentProducer.OnNeedContentProcedure = [this](TTagItem& t) { OBXPageProducerNeedContentProcedure(t); };

  // The referral page shares the head of the result page, but its body is the single REFMESSAGE
  // tag, with no result table, footer or legend.
  std::vector<std::string> proxy = page;
  proxy.insert(proxy.end(), {"<#REFMESSAGE>", "", "</body>", "</html>"});
  ProxyREFProducer.BufferStart = 16384;
  ProxyREFProducer.SetHTMLDoc(proxy);
  ProxyREFProducer.OnNeedContentProcedure = [this](TTagItem& t) { OBXPageProducerNeedContentProcedure(t); };
}

// Defined here because destroying the unique_ptr members needs their complete types, and
// orx_header.h is included in this source.
TdmHTMLORXReport::~TdmHTMLORXReport() = default;

// The header object keeps its own copy of the flag to choose between names and links, so both are
// set together. Setting ForWeb alone would leave links in a web page's header.
void TdmHTMLORXReport::SetForWeb(bool value) {
  ForWeb = value;
  Headers->HeaderForWeb = value;
}

// Nothing is written here: the handler only attaches a writer to the tag, and the writer reads the
// report's state when it runs. A name that matches no branch is left without one.
void TdmHTMLORXReport::OBXPageProducerNeedContentProcedure(TTagItem& tag) {
  const std::string& n = tag.Name;
  // The media filter is asked first, and a tag it claims gets no writer from the chain below.
  if (MediaFilter.ClaimTag(tag)) return;
  if (n == "STYLESHEET") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WriteStyleSheet(d); };
  } else if (n == "HEADER") {
    // The tag is answered with nothing, so it counts as handled and leaves no text in the page.
    tag.ContentProc = [](TTagItem&, TTagEventData&) {};
  } else if (n == "PATIENTHEADER") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WritePatientHeader(d); };
  } else if (n == "LINKS") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WriteLinks(*d.Buffer); };
  } else if (n == "BORDER0") {
    tag.ContentProc = [](TTagItem&, TTagEventData& d) { d.Write("border=\"0\""); };
  } else if (n == "TABLEWIDTH") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { d.Write(AlternativeDisplay ? "100%" : "600"); };
  } else if (n == "CONTENT") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) {
      // The alternative form needs both the switch and a display observation. The switch alone
      // falls back to the usual table, since WriteAlternativeContent throws when there is nothing
      // to display.
      if (AlternativeDisplay && HasDisplayOBX)
        WriteAlternativeContent(*d.Buffer);
      else
        WriteResultContent(*d.Buffer);
    };
  } else if (n == "FOOTER") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WriteFooter(*d.Buffer); };
  } else if (n == "LEGEND") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WriteLegend(*d.Buffer); };
  } else if (n == "MESSAGES") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) {
      if (!ForWeb) GetUserMessages()->RenderTo(*d.Buffer);
    };
  } else if (n == "REFMESSAGE") {
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) {
      if (!ReferralContext) return;
      TdmRefReport& referral = GetRefReport();
      // Gives the referral report back on every way out, including an exception from WriteProxy.
      // It is built only after GetRefReport has returned, so a failed borrow is not released.
      struct TGiveBack {
        TdmRefReport& report;
        ~TGiveBack() { report.Release(); }
      } giveBack{referral};
      referral.WriteProxy(*d.Buffer, ReferralContext, MediaFilter.Mode, ImageList);
    };
  }
}

void TdmHTMLORXReport::FTRendererNeedContentProcedure(TTagItem& tag) {
  if (tag.Name == "STYLESHEET")
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WriteStyleSheet(d); };
  else if (tag.Name == "CONTENT")
    tag.ContentProc = [this](TTagItem&, TTagEventData& d) { WriteFreeTextContent(*d.Buffer); };
}

void TdmHTMLORXReport::WriteStyleSheet(TTagEventData& data) {
  if (ForWeb)
    StyleSheets->WriteWebStyleSheet(*data.Buffer);
  else
    StyleSheets->WriteStyleBlock(*data.Buffer);
}

// The email header is style 2 and the single-patient header style 1. The references handed over
// here are cleared again when RenderHTML ends.
void TdmHTMLORXReport::WritePatientHeader(TTagEventData& data) {
  if (ShowPatientHeader == 0) return;
  Headers->Patient = Message->GetPID();
  Headers->Request = Message->GetOBR();
  Headers->WritePatientHeader(IsEmail ? 2 : 1, *data.Buffer);
}

// State has to be in place before Content() is called at the end, because the tag writers read the
// members set here rather than receive arguments.
void TdmHTMLORXReport::RenderHTML(TReportImageList* imageList, uint8_t media, std::string& html, bool forWeb,
                                  uint8_t showPatientHeader) {
  // Declared before anything can fail, so the caller's image list and the patient and request
  // references are dropped on a normal return and on an exception alike.
  struct TCleanup {
    TdmHTMLORXReport* self;
    ~TCleanup() {
      self->ImageList = nullptr;
      self->Headers->Patient = nullptr;
      self->Headers->Request = nullptr;
    }
  } cleanup{this};
  Assert(Message != nullptr, "No result message to render");
  ImageList = imageList;
  Ref<IOBR> obr = Message->GetOBR();
  IsEmail = SameText(obr->GetUniversal_Service_ID()->GetIdentifier(), "Qv_EMAIL");
  ShowPatientHeader = showPatientHeader;
  SetForWeb(forWeb);
  // Must precede the rendering: both content writers put the warning under their heading according
  // to this state.
  SignatureState = GetPKISigner()->ProcessSignatures(*Message);
  MediaFilter.Mode = media;
  // Media value 1 is the printer; any other value renders lines for the screen. The option is
  // written each time because LineOptions outlives a single rendering.
  LineOptions.Set("FORPRINTER", media == 1 ? "TRUE" : "FALSE");
  HasDisplayOBX = FindDisplayOBX();
  // A message whose only observation is a display document goes straight to the alternative
  // display, except on the web. With a second observation the switch stays as the caller set it.
  if (!forWeb && Message->GetOBXCount() == 1 && HasDisplayOBX) SetAlternativeDisplay(true);
  html = OBXPageProducer.Content();
}

// Searches from the end, so the last display observation wins, and leaves the message's index on
// it. WriteAlternativeContent depends on that position. With no match the index ends on the first
// observation.
bool TdmHTMLORXReport::FindDisplayOBX() {
  for (int32_t i = Message->GetOBXCount() - 1; i >= 0; --i) {
    Message->SetOBXIndex(i);
    if (IsReportHD(Message->GetOBX()->GetObservation_Identifier())) return true;
  }
  return false;
}

// Moves the message's index while it looks: it stops on the first observation with a sub-ID, or on
// the last one when there is none.
bool TdmHTMLORXReport::HasSubIDs() {
  for (int32_t i = 0; i < Message->GetOBXCount(); ++i) {
    Message->SetOBXIndex(i);
    if (!Message->GetOBX()->GetObservation_SubID().empty()) return true;
  }
  return false;
}

// The index is passed by reference so that a line drawing several observations can move it on.
// Flags are only ever raised here; WriteResultContent resets them at its start.
void TdmHTMLORXReport::RenderLine(TStringBuffer& buffer, const Ref<IOBX>& obx, const std::string& rowClass,
                                  bool showName, int32_t& index, bool countFlags) {
  const TLineFlags flags = RenderOBXLine(buffer, Message, obx, rowClass, showName, LineOptions, index, ImageList);
  // Display documents are drawn without counting, so they add no legend entry.
  if (!countFlags) return;
  if (flags.Corrected) HasCorrected = true;
  if (flags.Abnormal) HasAbnormal = true;
}

void TdmHTMLORXReport::WriteResultContent(TStringBuffer& buffer) {
  // The buffer is a member, so rows deferred by an earlier rendering would show up again without
  // this reset.
  DeferredRows.Reset(4096, 4096);
  std::string rowClass = "odd";
  HasAbnormal = HasCorrected = false;
  bool dicom = false;
  LineOptions.Set("FORWEB", ForWeb ? "True" : "False");
  LineOptions.Set("SHOWEXTRA", ShowExtra ? "True" : "False");
  Ref<IOBR> obr = Message->GetOBR();
  buffer.Append(OrderHeadingRow(obr, ResultStatusSuffix(obr->GetResult_Status(), true)));
  WriteSignatureWarning(buffer);
  // Repeated names are shown once: texts "Sodium", "Sodium", "Potassium" give name, blank, name.
  // An empty text never hides the name, and neither does the first observation.
  std::string previousName;
  // RenderLine receives i itself. If a line starting at 0 also draws observation 1 and leaves i at
  // 1, the loop goes on at 2 and nothing is drawn twice.
  for (int32_t i = 0; i < Message->GetOBXCount(); ++i) {
    Message->SetOBXIndex(i);
    Ref<IOBX> obx = Message->GetOBX();
    // Checked before display documents are skipped, so DICOM data in a skipped observation still
    // brings the viewer links.
    if (IsDicomData(obx)) dicom = true;
    const Ref<IHL7CE> id = obx->GetObservation_Identifier();
    if (IsReportHD(id)) {
      // Beside other observations a display document is left out of the table and reached through
      // the alternate view. Of five observations with one such document, the other four are
      // considered for rows. Alone it is drawn here, or the page would be empty.
      if (Message->GetOBXCount() != 1) continue;
      const std::string I = id->GetIdentifier(), type = obx->GetValue_Type();
      if (IsPITHD(id)) {
        buffer.Append(FreeTextRow(rowClass, TextToHTML(PITTextToDisplayText(FirstValueText(obx)))));
      } else if (I == "RTF" && type == "FT") {
        buffer.Append(FreeTextRow(rowClass, TextToHTML(RTFReportText(FirstValueText(obx)))));
      } else if (I == "RTF" && type == "ED") {
        // An ED observation whose value lacks the interface is treated as empty rich text, so the
        // row is still written.
        Ref<IHL7ED> ed = Supports<IHL7ED>(FirstOBXValue(obx));
        buffer.Append(FreeTextRow(rowClass, TextToHTML(RTFReportText(ed ? ed->GetDecodedData() : std::string()))));
      } else if (I == "HTML" && type == "FT" && id->GetNameOfCodingSystem() == "RUVUVU") {
        WriteReportHTMLRow(buffer, rowClass, FirstValueText(obx));
      } else {
        RenderLine(buffer, obx, rowClass, true, i, false);
      }
      continue;
    }
    // The comparison text is kept even when the name is hidden. Skipped display documents never
    // get here, so they neither break a run of equal names nor change the row stripe.
    const std::string text = id->GetText();
    const bool showName = i == 0 || text.empty() || text != previousName;
    previousName = text;
    RenderLine(buffer, obx, rowClass, showName, i, true);
    rowClass = rowClass == "odd" ? "even" : "odd";
  }
  // The row class goes in by reference, so the striping carries on through the specimen rows and
  // the deferred rows take the class reached after them.
  WriteSpecimens(buffer, rowClass);
  if (dicom) WriteDicomRows(rowClass);
  std::string deferred = DeferredRows.CopyText();
  // Deferred rows come after everything else. Rows holding the _ROWCLASS placeholder get their
  // class only now, when the final stripe is known.
  if (!deferred.empty()) buffer.Append(ReplaceAll(deferred, "_ROWCLASS", rowClass));
}

// Handles observations that hang under specimens instead of the order. A message without that
// interface adds nothing.
void TdmHTMLORXReport::WriteSpecimens(TStringBuffer& buffer, std::string& rowClass) {
  const Ref<IResultSpecimens> specimens = Supports<IResultSpecimens>(Message);
  if (!specimens) return;
  for (int32_t s = 0, n = specimens->GetSpecimenCount(); s < n; ++s) {
    const int32_t count = specimens->GetSpecimenOBXCount(s);
    // A specimen without observations gets no heading either.
    if (count == 0) continue;
    const std::string type = specimens->GetSpecimenText(s);
    buffer.Append("<tr><td colspan=\"5\" class=\"specimenHeader\">" +
                  TextToHTML(type.empty() ? std::string("Specimen") : "Specimen: " + type) + "</td></tr>");
    // Starts afresh for each specimen, so the first line under a heading shows its name even when
    // the previous specimen ended with the same test.
    std::string previousName;
    for (int32_t k = 0; k < count; ++k) {
      const Ref<IOBX> obx = specimens->GetSpecimenOBX(s, k);
      const Ref<IHL7CE> id = obx->GetObservation_Identifier();
      // A missing identifier counts as empty text, which also makes the line show its name.
      const std::string text = id ? id->GetText() : std::string();
      const bool showName = k == 0 || text.empty() || text != previousName;
      previousName = text;
      // Not among the order's own observations: no line walks on into them.
      int32_t index = 0;
      const TLineFlags flags = RenderOBXLine(buffer, nullptr, obx, rowClass, showName, LineOptions, index, ImageList);
      if (flags.Corrected) HasCorrected = true;
      if (flags.Abnormal) HasAbnormal = true;
      rowClass = rowClass == "odd" ? "even" : "odd";
    }
  }
}

void TdmHTMLORXReport::WriteAlternativeContent(TStringBuffer& buffer) {
  // The search is repeated for its side effect: other writers, such as the links, may have moved
  // the index since RenderHTML looked, and GetOBX below must return the display observation.
  if (!FindDisplayOBX()) throw EHL7Exception("Did not find display OBX");
  const std::string status = AsciiUpper(Message->GetOBR()->GetResult_Status());
  // A status other than C, R or P leaves the heading without a remark.
  std::string suffix;
  if (status == "C")
    suffix = "  (Result has been updated since first viewed)";
  else if (status == "R")
    suffix = " (Result has not been released)";
  else if (status == "P")
    suffix = " (Provisional report)";
  buffer.Append("<tr><td colspan=\"5\" class=\"resultsHeader\">" +
                TextToHTML(Message->GetOBR()->GetUniversal_Service_ID()->GetText()) + suffix + "</td></tr>");
  WriteSignatureWarning(buffer);
  Ref<IOBX> obx = Message->GetOBX();
  if (IsPITHD(obx->GetObservation_Identifier())) {
    buffer.Append(FreeTextRow("even", TextToHTML(PITTextToDisplayText(FirstValueText(obx)))));
  } else {
    // A copy of the index is enough because a single line is drawn and no loop continues from it.
    int32_t index = Message->GetOBXIndex();
    RenderLine(buffer, obx, "even", true, index, false);
  }
}

// Right under the heading, before any value: a signed result whose
// signature fails or signs something else must not pass for signed.
void TdmHTMLORXReport::WriteSignatureWarning(TStringBuffer& buffer) {
  const char* text = SignatureState == TResultSignatureState::Fails ? "The signature of this result does not hold."
                     : SignatureState == TResultSignatureState::DoesNotCover
                         ? "The signature of this result does not cover what is shown."
                         : nullptr;
  // Any state other than the two failures writes nothing, so a page without a warning does not by
  // itself say that the result was signed.
  if (!text) return;
  buffer.Append("<tr><td colspan=\"5\" class=\"signatureWarning\" style=\"color:red; font-weight:bold;\">" +
                TextToHTML(text) + "</td></tr>");
}

// Without an observation the table stays empty. The line may advance the local index, but the
// message's own index has to end where it began, which the assertion checks.
void TdmHTMLORXReport::WriteFreeTextContent(TStringBuffer& buffer) {
  if (!FreeTextObservation) return;
  int32_t index = Message->GetOBXIndex();
  const int32_t before = index;
  Ref<IOBXHtmlLine> line;
  CreateOBXHtmlLine("FT", "Odd", true, line, Message, FreeTextObservation);
  line->Render(buffer, LineOptions, index);
  Assert(Message->GetOBXIndex() == before, "Cannot change OBX Index in FreeText event");
}

// Adds to the deferred rows rather than the page, which is why WriteResultContent calls it before
// it copies them out.
void TdmHTMLORXReport::WriteDicomRows(const std::string& rowClass) {
  DeferredRows.AppendLine("<tr Class=\"" + rowClass +
                          "\"><td align=middle><a href=\"action=DICOM_VIEW&refresh=true\" class=\"Action\"><img "
                          "height=\"80\" border=\"0\" src=\"dicom.gif\"></a></td></tr>");
  DeferredRows.AppendLine("<tr Class=\"" + rowClass +
                          "\"><td align=middle><a href=\"action=DICOM_VIEW&refresh=true\" "
                          "class=\"SmallAction\">View in Dicom Format</a></td></tr>");
}

// Tells whether the order's service is on the configured list for sending. An empty list refuses,
// and a configuration error is logged and refuses too, so a broken setting never grants the right.
bool TdmHTMLORXReport::MaySendSpecificReport() {
  try {
    const std::string value = GetFrameworkConfig()->GetOrderConfig()->GetSendoutReport("LOGGED_IN");
    if (value.empty()) return false;
    return CEListContains(Message->GetOBR()->GetUniversal_Service_ID(), cfg::CEListFromText(value));
  } catch (const std::exception& e) {
    GetFramework()->GetLog()->LogMessage(2, "Error getting send out config", e.what());
    return false;
  }
}

// Whoever may send may also edit. Others need the right to create provisional reports, and the
// order's filler number must carry this site's own facility.
bool TdmHTMLORXReport::EditingAllowed(bool sendingAllowed) {
  if (sendingAllowed) return true;
  Ref<IebUserRights> rights = CurrentUserRights();
  if (!rights || !rights->CanCreate_Provisional_Reports()) return false;
  Ref<IHL7EI> filler = Message->GetOBR()->GetFiller_Order_No();
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  if (!filler || !registrar) return false;
  // Held until the method returns, so it covers both reading the facility and comparing it.
  THL7RegistrarLock lock(registrar);
  Ref<IHL7HD> own = registrar->AssigningFacility();
  // All three parts must agree: the same namespace with a different universal ID is another
  // facility's order and stays closed.
  return own && filler->GetNameSpaceID() == own->GetNameSpaceID() &&
         filler->GetUniversalID() == own->GetUniversalID() &&
         filler->GetUniversalIDType() == own->GetUniversalIDType();
}

void TdmHTMLORXReport::WriteLinks(TStringBuffer& buffer) {
  if (HideLinks) return;
  Ref<IebUserRights> rights = CurrentUserRights();
  Ref<IHTMLConfig> html = GetFrameworkConfig()->GetHTMLConfig();
  const bool images = html->GetButtonImages();
  const std::string status = Message->GetOBR()->GetResult_Status();
  // Only status R counts as unreleased; every other status, an empty one included, counts as
  // released.
  const bool released = status != "R";
  // Without a user every right is false, so the links that depend on one disappear while those
  // driven by flags alone remain.
  auto right = [&](auto method) { return rights && ((*rights).*method)(); };
  // The send-out list is consulted only for a user who lacks the general right but has the
  // specific one.
  const bool sending = right(&IebUserRights::CanSend_Medical_Reports) ||
                       (right(&IebUserRights::Can_Send_Specific_Reports) && MaySendSpecificReport());
  struct TLink {
    std::string action, icon, caption;
  };
  // Gathered first because the icon row and the caption row both walk this list, which keeps each
  // icon above its caption. The order of the add calls is the order of the columns.
  std::vector<TLink> links;
  auto add = [&](bool shown, std::string action, std::string icon, std::string caption) {
    if (shown) links.push_back({std::move(action), std::move(icon), std::move(caption)});
  };
  // Each bit offers one link, subject to the conditions beside it. A first byte of 0x05 offers
  // Cumulative Results and Park This Result, but on an email only the latter.
  const uint8_t f = LinkFlags[0], g = LinkFlags[1];
  add((f & 0x01) && !IsEmail, "MULTI_DISPLAY", "Schedule.gif", "Cumulative Results");
  add((f & 0x02) && !IsEmail, "RetrieveAllResults", "Download_4.gif", "Retrieve all results");
  add(f & 0x04, "PARK_RESULT", "Database_add.gif", "Park This Result");
  add(f & 0x08, "UNPARK_RESULT", "Database_Remove.gif", "UnPark This Result");
  add(f & 0x40, "MARK_AS_REVIEWED", "Document_Autoformat_4.gif", "Mark as Reviewed");
  add(f & 0x10, "REQUEST_CHART", "Share.gif", "Request chart");
  add(f & 0x20, "UNREQUEST_CHART", "Share_Remove.gif", "Cancel Chart");
  add((f & 0x80) && !IsEmail && right(&IebUserRights::CanCreate_Provisional_Reports), "CREATE_ORDER", "Task_2.gif",
      "Create Path Request");
  add((g & 0x04) && released, "CREATE_RESPONSE", "Edit_5.gif", "Create Response");
  add((g & 0x10) && released, "CREATE_CARE_PROVIDER_NOTE", "Edit_5.gif", "Create Care Provider Note");
  add((g & 0x08) && released && right(&IebUserRights::CanRead_Routing_Config), "DELIVERY_HISTORY", "Delivery.gif",
      "Result history");
  // An unreleased report offers editing even without its flag bit, but the user must pass
  // EditingAllowed in both cases.
  const bool editShown = ((g & 0x02) || !released) && EditingAllowed(sending);
  add(editShown, ReferralContext ? "EDIT_REF" : "EDIT_REPORT", "Edit_5.gif", "Edit Report");
  add(editShown && ReferralContext, "EDIT_ORDER_DETAIL", "Edit_5.gif", "Order detail");
  add(!released && sending, "SEND_REPORT", "Sent.gif", "Send Report");
  add(!released && sending, "DELETE_REPORT", "Share_Remove.gif", "Delete Report");
  add(IsEmail && right(&IebUserRights::CanPost_ORU_Messages), "ASSIGN_TO_PATIENT", "Sent.gif", "Assign to Patient");
  add(HasDisplayOBX && AlternativeDisplay, "FORMAT_PRINT", "printer2.gif", "Letterhead Print");
  add(HasDisplayOBX && AlternativeDisplay, "DISPLAY_HL7_VIEW", "TouchScreen.gif", "Usual View");
  add(HasDisplayOBX && !AlternativeDisplay, "DISPLAY_ALTERNATE_VIEW", "TouchScreen.gif", "Alternate View");
  // Sub-ID grouping concerns only the usual table. HasSubIDs moves the message's index, which is
  // harmless to the content writers because they set their own.
  if (!AlternativeDisplay && HasSubIDs()) {
    if (html->GetHighlightSubID())
      add(true, "UNHIGHLIGHT_SUBID", "TouchScreen.gif", "No Highlight");
    else
      add(true, "HIGHLIGHT_SUBID", "TouchScreen.gif", "Highlight groups");
  }
  buffer.Append("<Table width=\"" + std::to_string(600) + "\" border=\"0\" cellpadding=\"0\">");
  if (images) {
    buffer.Append("<tr border=\"0\">");
    for (const TLink& l : links)
      buffer.Append("<td align=middle><a href=\"action=" + l.action +
                    "&refresh=true\" class=\"Action\"><img height=\"24\" width=\"24\" border=\"0\" src=\"" + l.icon +
                    "\"></a></td>");
    buffer.Append("</tr>");
  }
  buffer.Append("<tr border=\"0\">");
  for (const TLink& l : links)
    buffer.Append("<td align=middle><a href=\"action=" + l.action + "&refresh=true\" class=\"SmallAction\">" +
                  l.caption + "</a></td>");
  buffer.Append("</tr>");
  buffer.Append("</table>");
}

// Names the result interpreter as the contact for enquiries. Without an interpreter, or with one
// that yields no text, the line is left out.
void TdmHTMLORXReport::WriteFooter(TStringBuffer& buffer) {
  Ref<IOBR> obr = Message->GetOBR();
  Ref<IHL7XCN> name;
  if (Ref<IHL7CM_OBR32_33_34_35> interpreter = obr->GetPrincipal_Result_Interpreter())
    name = interpreter->GetName();
  std::string text;
  if (name) {
    const std::string number = name->GetIDNumber();
    const bool present = !number.empty() || !name->GetFamilyName().empty() || !name->GetGivenName().empty();
    int kind = 0;
    Ref<IXCNDisplay> display = GetXCNDisplay(name);
    const std::string fullName = display ? display->GetFullName(false) : std::string();
    // A link needs a recognised provider number, or a kind set by the lookup even when it returns
    // false. Anything else is shown as plain text.
    if (present && (GetProviderNumberKind(number, kind) || kind != 0)) {
      // The number is form-encoded for the address and the name HTML-encoded for the page;
      // swapping the two would break one or the other.
      text = "<a href=\"action=LookupSTF&hint=Show+details+for+provider+" + FormEncode(number) +
             "&provider=" + FormEncode(number) + "\">" + TextToHTML(fullName) + "</a>";
    } else {
      // A number without a family name stands for itself: "1234" alone prints as 1234, while
      // "1234" with a family name prints the full name.
      text = !number.empty() && name->GetFamilyName().empty() ? number : fullName;
      if (!text.empty()) text = TextToHTML(text);
    }
  }
  if (!text.empty()) buffer.Append("<small>Enquiries:&nbsp;" + text + "</small>");
  const std::string placer = obr->GetPlacer_Field_1();
  if (!ForWeb && ShowExtra && !placer.empty())
    buffer.Append("<BR><BR><small>(" + TextToHTML(placer) + ")</small>");
}

// Explains only the colours that occurred; with both flags set, the two entries share one row.
void TdmHTMLORXReport::WriteLegend(TStringBuffer& buffer) {
  if (!HasAbnormal && !HasCorrected) return;
  buffer.AppendLine("<p>");
  buffer.AppendLine("<table border=\"0\" cellpadding=\"4\">");
  buffer.AppendLine(" <tr>");
  buffer.AppendLine("  <td><b>Legend: </b>&nbsp; &nbsp;</td>");
  if (HasAbnormal) {
    // Web pages colour the cell alone, while the others also place an image in it. The corrected
    // entry below makes the same choice, taking its web colour from the style sheet.
    if (ForWeb) {
      buffer.AppendLine("  <td bgcolor=\"red\" width=\"12\"></td><td>Result is out of reference range</td>");
    } else {
      buffer.Append(
          "<td bgcolor=\"red\" width=\"12\"><img height=\"12\" width=\"12\" border=\"0\" "
          "src=\"RedSquare.gif\"></td>");
      buffer.AppendLine("<td>Result is out of reference range</td>");
    }
  }
  if (HasCorrected) {
    if (ForWeb) {
      buffer.AppendLine("  <td bgcolor=\"" + StyleSheets->ModifiedColour +
                        "\" width=\"12\"></td><td>Result has been updated since first seen</td>");
    } else {
      buffer.Append(
          "<td bgcolor=\"pink\" width=\"12\"><img height=\"12\" width=\"12\" border=\"0\" "
          "src=\"PinkSquare.gif\"></td>");
      buffer.AppendLine("<td>Result has been updated since first seen</td>");
    }
  }
  buffer.AppendLine(" </tr>");
  buffer.AppendLine("</table>");
}

TdmHTMLORXReport& AcquireHTMLORXReport(const Ref<IMESSAGE_ORX>& message) {
  static TdmHTMLORXReport* instance = nullptr;
  if (!instance) {
    // Lives to the end of the program, as the application object owned it.
    static std::unique_ptr<TdmHTMLORXReport> owner = std::make_unique<TdmHTMLORXReport>();
    instance = owner.get();
  }
  // The first borrower moves the count from 0 to 1. A second one finds 2, puts it back to 1 and
  // fails the assertion, before the message on loan can be replaced.
  const int32_t count = ++gUseCount;
  if (count != 1) {
    --gUseCount;
    Assert(false, "Assertion failure (orx_report)");
  }
  instance->SetMessage(message);
  return *instance;
}

// Each successful acquire needs exactly one release. A surplus release takes the count from 0 to
// -1, restores it to 0 and fails the assertion.
void ReleaseHTMLORXReport(TdmHTMLORXReport& report) {
  const int32_t count = --gUseCount;
  // Drops the reference, so the report, which lives until the program ends, does not hold on to
  // the last message.
  report.SetMessage(nullptr);
  if (count != 0) {
    ++gUseCount;
    Assert(false, "Assertion failure (orx_report)");
  }
}

}  // namespace qv
