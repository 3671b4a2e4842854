// The result header templates and their tags.
#include "report/orx_header.h"

#include "config/framework_config.h"
#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "platform/text_case.h"
#include "report/hl7_type_display.h"
#include "report/html_text.h"
#include "util/http_get.h"

namespace qv {
namespace {

// Holds the opening tag only, so whoever writes it must also write the closing one after the
// linked text.
const char* const kPatientLink = "<a href=\"action=PIDDetails&hint=Click+here+to+show+patient+details.\">";

Ref<IHTMLConfig> HTMLSettings() { return GetFrameworkConfig()->GetHTMLConfig(); }

std::string FormatDate(const std::string& ts) { return FormatHL7DateSafe(ts, GetDateTimeFormat()); }

}  // namespace

// Fills the five header templates and ties each to its tag handler. The handlers capture this, so
// the object must stay at the address where it was constructed for as long as the templates are
// used.
TdmHTMLORXHeader::TdmHTMLORXHeader() {
  SinglePatientHeader.BufferStart = 2048;
  SinglePatientHeader.BufferGrowSize = 1048;
  SinglePatientHeader.SetHTMLDoc({
      "<table class=\"oddcolor\" <#border0> width=\"600\">", " <tr>",
      "  <td colspan=\"4\">Patient:&nbsp;<span class=\"highlightText\"><#PatientName></span>&nbsp;&nbsp;&nbsp;"
      "<#PatientAddress></td>",
      " </tr>", " <tr>", "  <td width=1><#Sex></td>", "  <td>DOB:&nbsp;<#DOB></td>", "  <td>Age:&nbsp;<#Age></td>",
      "  <td rowspan=\"3\">", "   <table class=\"oddcolor\" <#border0> cellspacing=\"0\">", "    <#SPECIMEN>",
      "    <tr><td>LabNo:</td><td><#LABNO></td></tr>", "    <tr><td>Requested:</td><td><#RequestDate></td>",
      "    <tr><td>Test Date:</td><td><#TestDate></td>", "    <tr><td>Reported:</td><td><#REPORTED></td>",
      "   </table> ", "  </td>", " </tr>", " <tr>", "  <td width=1><#REQUESTEDBYHEADER></td>",
      "  <td colspan=\"2\"><#REQUESTEDBY></td>", " </tr>", " <tr>", "  <td width=1><#CCHEADER></td>",
      "  <td colspan=\"2\"><#CCTo></td> ", " </tr>", "</table> ", ""});
  // The single, multi-patient and NHS templates share this handler, which knows the full set of
  // tags. A tag added to any of them needs an entry in Writer.
  SinglePatientHeader.OnNeedContentProcedure = [this](TTagItem& t) { SinglePatientHeaderNeedContentProcedure(t); };

  MultiPatientHeader.BufferStart = 2048;
  MultiPatientHeader.BufferGrowSize = 1048;
  MultiPatientHeader.SetHTMLDoc({"<table class=\"oddcolor\" <#border0> width=\"100%\">", " <tr>",
                                 std::string("  <td colspan=\"4\">Patient:&nbsp;<span class=\"highlightText\">") +
                                     kPatientLink + "<#PatientName></a></span>&nbsp;&nbsp;&nbsp;<#PatientAddress></td>",
                                 " </tr>", " <tr>", "  <td width=1><#Sex></td>", "  <td>DOB:&nbsp;<#DOB></td>",
                                 " </tr>", "", "</table> ", ""});
  MultiPatientHeader.OnNeedContentProcedure = [this](TTagItem& t) { SinglePatientHeaderNeedContentProcedure(t); };

  // Shows only the sending date, the addressee and the copies. Patient tags would get no content
  // here, because Writer stops early for the e-mail handler.
  EmailHeader.SetHTMLDoc({"<table class=\"oddcolor\" <#border0> width=\"600\">", " <tr>",
                          "  <td colspan=\"3\"><h2>EMail Message</h2></td><td>Message Sent: &nbsp;<#REPORTED></td>",
                          " </tr>", " <tr>", "  <td width=1>Addressed&nbsp;to:</td>",
                          "  <td colspan=\"2\"><#REQUESTEDBY></td>", " </tr>", " <tr>", "  <td width=1><#CCHEADER></td>",
                          "  <td colspan=\"2\"><#CCTO></td> ", " </tr>", "</table> ", ""});
  EmailHeader.OnNeedContentProcedure = [this](TTagItem& t) { EmailHeaderNeedContentProcedure(t); };

  // Carries a form whose button raises the ShowGLIFData action. Its tags must be among those
  // Writer answers before it stops for the GLIF handler, so the NHS tags cannot be used in it.
  GLIFHeader.SetHTMLDoc({"<table class=\"oddcolor\" <#border0> width=\"100%\">", " <tr>",
                         std::string("  <td colspan=\"4\">Patient:&nbsp;<span class=\"highlightText\">") +
                             kPatientLink + "<#PatientName></a></span>&nbsp;&nbsp;&nbsp;<#PatientAddress></td>",
                         "  <td rowspan=\"2\">", "  <form id=\"id_GLIFDATA\" action=\"ShowGLIFData\" name=\"GLIFDATA\">",
                         "  <input type=\"submit\" value=\"Show GLIF Data\" size=\"15\">", "</form>", "  </td>",
                         " </tr>", " <tr>", "  <td width=1><#Sex></td>", "  <td>DOB:&nbsp;<#DOB></td>", " </tr>",
                         "</table> ", ""});
  GLIFHeader.OnNeedContentProcedure = [this](TTagItem& t) { GLIFHeaderNeedContentProcedure(t); };

  NHS_MultiPatientHeader.BufferStart = 2048;
  NHS_MultiPatientHeader.BufferGrowSize = 1048;
  // The visible address line shows the first address only; the hidden popup block below it takes
  // the full list from AllAddresses, opened and closed through the action links.
  NHS_MultiPatientHeader.SetHTMLDoc(
      {"<table class=\"patientHeader\">", " <tr class=\"topline\" nowrap>",
       "  <td class=\"top\"><a class=\"titlelink\" href=\"action=PIDDetails\"><#NHS_PatientName></a></td>",
       "  <td class=\"top\"><small>DoB:</small> <#NHS_DOB></td>",
       "  <td class=\"top\"><small>Gender:</small> <#NHS_Gender></td>",
       "  <td class=\"top\"><small>ID:</small> <#NHS_PatientID></td>", " </tr>", "", " <tr class=\"bottomline\">",
       "   <td class=\"bottom\" colspan=\"4\" >",
       "     <span class=\"NHS_PB_Label\">Address:</span><a class=\"titlelink\" "
       "href=\"action=popup&id=id_addresspopup*\"> <#NHS_Address></a></td>",
       "   </td>", " </tr>", "</table>", "", "<div style=\"position:relative\">",
       "<div id=\"id_addresspopup*\" class=\"popup\" style=\"width:200\">", "<#NHS_AddressDetails>",
       "<div align=\"right\"><a class=\"titlelink\" href=\"action=closePopup&id=id_addressPopup*\">Close</a></div>",
       "</div>", "</div>"});
  NHS_MultiPatientHeader.OnNeedContentProcedure = [this](TTagItem& t) { SinglePatientHeaderNeedContentProcedure(t); };
}

// Request and Patient must be set before this is called, since the tag functions read them while
// the template is rendered. Style 0 asks the settings on each call which of two templates to use.
// An unknown style writes a text into the page and does not raise.
void TdmHTMLORXHeader::WritePatientHeader(uint8_t style, TStringBuffer& buffer) {
  switch (style) {
    case 0:
      (HTMLSettings()->GetUseNHSHeaders() ? NHS_MultiPatientHeader : MultiPatientHeader).RenderTo(buffer);
      break;
    case 1: SinglePatientHeader.RenderTo(buffer); break;
    case 2: EmailHeader.RenderTo(buffer); break;
    case 3: GLIFHeader.RenderTo(buffer); break;
    default: buffer.Append("Unknown Header Style");
  }
}

void TdmHTMLORXHeader::SinglePatientHeaderNeedContentProcedure(TTagItem& tag) {
  // The letter tells Writer how far down its list to go: "E" gets the common tags, "G" the patient
  // and request tags as well, and "S" all of them.
  tag.ContentProc = Writer(tag.Name, 'S');
}
void TdmHTMLORXHeader::EmailHeaderNeedContentProcedure(TTagItem& tag) { tag.ContentProc = Writer(tag.Name, 'E'); }
void TdmHTMLORXHeader::GLIFHeaderNeedContentProcedure(TTagItem& tag) { tag.ContentProc = Writer(tag.Name, 'G'); }

// Finds the function that writes a tag, or returns an empty one when the handler does not know it.
// The names are compared in upper case while the templates mix cases, so the tag name has to
// arrive in upper case. The order of the tests is part of the rule: moving a line across one of
// the two handler checks changes which templates can use that tag.
TTagContentProc TdmHTMLORXHeader::Writer(const std::string& n, char handler) {
  auto text = [](std::function<std::string()> f) -> TTagContentProc {
    // The function is moved into the returned closure and runs only when the tag is written. The
    // text therefore reflects Request, Patient and HeaderForWeb as they are at that moment, not at
    // the lookup.
    return [f = std::move(f)](TTagItem&, TTagEventData& d) { d.Write(f()); };
  };
  // Known to every handler.
  if (n == "BORDER0") return text([] { return std::string("border=\"0\""); });
  if (n == "REPORTED") return text([this] { return FormatDate(Request->GetResult_Status_Date()); });
  if (n == "REQUESTEDBY")
    return text([this] {
      // The count is checked first, so that an order without a provider gives an empty cell and
      // index 0 is not asked for.
      return Request->GetOrdering_ProviderCount() > 0 ? ProviderName(Request->GetOrdering_Provider(0)) : std::string();
    });
  if (n == "CCTO") return text([this] { return CopiesTo(); });
  // The label depends on the same count as the list of copies, so both vanish together when nobody
  // gets a copy.
  if (n == "CCHEADER")
    return text([this] { return Request->GetResult_Copies_ToCount() > 0 ? std::string("cc:") : std::string(); });
  // The e-mail header ends here: "AGE", for example, has content for the other handlers but none
  // for this one.
  if (handler == 'E') return {};
  if (n == "PATIENTNAME") return text([this] { return PatientName(); });
  if (n == "PATIENTADDRESS") return text([this] { return PatientAddress(); });
  if (n == "SEX") return text([this] { return SexText(); });
  if (n == "AGE") return text([this] { return AgeHTML(); });
  if (n == "DOB") return text([this] { return FormatDate(Patient->GetDate_Of_Birth()); });
  if (n == "SPECIMEN") return text([this] { return Specimen(); });
  if (n == "LABNO") return text([this] { return LabNo(); });
  if (n == "REQUESTDATE") return text([this] { return RequestDate(); });
  if (n == "TESTDATE") return text([this] { return FormatDate(Request->GetObservation_Date()); });
  if (n == "REQUESTEDBYHEADER")
    return text([this] {
      return Request->GetOrdering_ProviderCount() > 0 ? std::string("Requested&nbsp;by:") : std::string();
    });
  // What follows is for the full handler only, that is the NHS tags and the two wash colours.
  if (handler == 'G') return {};
  if (n == "NHS_PATIENTNAME")
    return text([this] {
      Ref<IXPNDisplay> d = Patient->GetPatient_NameCount() > 0 ? GetXPNDisplay(Patient->GetPatient_Name(0)) : nullptr;
      // The web header shows the short form of the name, the other one the form meant for sorting.
      return d ? TextToHTML(HeaderForWeb ? d->GetShortName() : d->GetSortName()) : std::string();
    });
  if (n == "NHS_DOB") return text([this] { return NHSDateOfBirth(); });
  if (n == "NHS_GENDER") return text([this] { return SexText(); });
  if (n == "NHS_PATIENTID") return text([this] { return NHSPatientID(); });
  if (n == "NHS_ADDRESS")
    return text([this] {
      Ref<IXADDisplay> d =
          Patient->GetPatient_AddressCount() > 0 ? GetXADDisplay(Patient->GetPatient_Address(0), 1) : nullptr;
      return d ? TextToHTML(d->GetStreetCityText()) : std::string();
    });
  if (n == "WASHTOP") return text([this] { return WashTopColour; });
  if (n == "WASHBOTTOM") return text([this] { return WashBottomColour; });
  if (n == "NHS_ADDRESSDETAILS") return text([this] { return AllAddresses(); });
  return {};
}

std::string TdmHTMLORXHeader::PatientName() {
  Ref<IXPNDisplay> d = Patient->GetPatient_NameCount() > 0 ? GetXPNDisplay(Patient->GetPatient_Name(0)) : nullptr;
  // The name is encoded before the link is put around it; encoding the finished text would show
  // the link's own markup as characters. A patient without a name gives an empty name.
  const std::string name = d ? TextToHTML(d->GetShortName()) : std::string();
  return HeaderForWeb ? name : kPatientLink + name + "</a>";
}

// Shows the first address, each part in a span whose class is a property name of the adr
// microformat. Empty parts are left out together with their leading blank, and a patient without
// an address still gets the empty outer span.
std::string TdmHTMLORXHeader::PatientAddress() {
  std::string out = "<span class=\"adr\">";
  if (Patient->GetPatient_AddressCount() > 0) {
    Ref<IHL7XAD> a = Patient->GetPatient_Address(0);
    const std::pair<const char*, std::string> parts[] = {
        {"extended-address", a->GetOtherDesignation()}, {"street-address", a->GetStreetAddress()},
        {"locality", a->GetCity()},                     {"region", a->GetState()},
        {"postal-code", a->GetPostCode()},              {"country-name", a->GetCountry()}};
    for (const auto& [cls, part] : parts)
      if (!part.empty()) out += std::string(" <span class=\"") + cls + "\">" + TextToHTML(part) + "</span>";
  }
  return out + "</span>";
}

std::string TdmHTMLORXHeader::SexText() {
  const std::string sex = Patient->GetSex();
  if (SameText(sex, "M")) return "Male";
  if (SameText(sex, "F")) return "Female";
  // Takes in every other code and also an empty field. The results are fixed words, which is why
  // they are written without encoding.
  return "Unknown";
}

// The age is the one at the observation date, not today's, so an old result keeps the same age
// whenever it is shown. A patient born on 1 March 2005 and observed on 1 June 2015 is 10, and is
// highlighted when the setting is on.
std::string TdmHTMLORXHeader::AgeHTML() {
  std::string out;
  try {
    const TDateTime birth = HL7TSToDateTime(Patient->GetDate_Of_Birth());
    const TDateTime reference = HL7TSToDateTime(Request->GetObservation_Date());
    const bool highlighted = HTMLSettings()->GetHighlightPatientsUnder18() && YearsBetween(reference, birth) < 18;
    if (highlighted) out += "<span class=\"ageUnder18\">";
    out += AgeText(reference, birth);
    // Must follow the same condition as the opening tag above, which is why the decision is kept
    // in a variable.
    if (highlighted) out += "</span>";
  } catch (const std::exception&) {
    // An exception from reading either date ends as this text in the age cell, so the rest of the
    // header is still written.
    out += "Error in age calculation";
  }
  return out;
}

std::string TdmHTMLORXHeader::NHSDateOfBirth() {
  const TDateTime birth = HL7TSToDateTime(Patient->GetDate_Of_Birth());
  const TDateTime reference = HL7TSToDateTime(Request->GetObservation_Date());
  const bool highlighted = HTMLSettings()->GetHighlightPatientsUnder18() && YearsBetween(reference, birth) < 18;
  // The date pattern is fixed here and does not follow the date setting, unlike the DOB tag of the
  // other headers. The age at the observation date follows in brackets, and the highlight covers
  // only the age.
  std::string out = FormatHL7DateSafe(Patient->GetDate_Of_Birth(), "dd-MMM-yyyy") + " (";
  if (highlighted) out += "<span class=\"ageUnder18\">";
  out += AgeText(reference, birth);
  if (highlighted) out += "</span>";
  return out + ")";
}

// Brings its own row markup and label, so without a specimen name the whole line is missing from
// the table and no empty label is left. A name with neither identifier nor text counts as missing.
std::string TdmHTMLORXHeader::Specimen() {
  Ref<IHL7CM_OBR15> source = Request->GetSpecimen_Source();
  Ref<IHL7CE> name = source ? source->GetSpecimenSourceName() : nullptr;
  if (!name || (name->GetIdentifier().empty() && name->GetText().empty())) return {};
  return "<tr><td>Specimen:</td><td>" + HTMLEncode(CEToDisplayText(name, false, false)) + "</td>\r\n";
}

std::string TdmHTMLORXHeader::LabNo() {
  std::string number;
  // Looks in OBR-20 for the first entry starting with "LN=", in capitals; "LN=12345" gives
  // "12345". Later entries of the same kind are not looked at.
  if (Ref<IHL7OBR20QLD> values = Supports<IHL7OBR20QLD>(Request))
    for (const std::string& entry : values->GetValues())
      if (entry.starts_with("LN=")) {
        number = entry.substr(3);
        break;
      }
  // Also reached when the entry was a bare "LN=", since the number is then still empty. The filler
  // order number takes its place.
  if (number.empty())
    if (Ref<IHL7EI> filler = Request->GetFiller_Order_No()) number = filler->GetEntityIdentifier();
  return TextToHTML(number);
}

// Tries the start date of the timing, then the requested date, then the observation date. Only an
// empty field leads on to the next one.
std::string TdmHTMLORXHeader::RequestDate() {
  std::string date;
  if (Ref<IHL7TQ> timing = Request->GetQuantity_Timing(0)) date = timing->GetStartDate();
  if (date.empty()) date = Request->GetRequested_Date();
  if (date.empty()) date = Request->GetObservation_Date();
  return FormatDate(date);
}

// The link carries the provider number twice, once in the hint and once as the parameter of the
// action, both encoded for a URL. The web form puts it into an attribute instead and so needs HTML
// encoding. A provider without display data keeps the number but has an empty name.
std::string TdmHTMLORXHeader::ProviderName(const Ref<IHL7XCN>& provider) {
  if (!provider) return {};
  Ref<IXCNDisplay> d = GetXCNDisplay(provider);
  const std::string name = TextToHTML(d ? d->GetFullName(false) : std::string());
  const std::string number = provider->GetIDNumber();
  if (HeaderForWeb) return "<span class =\"highlightText\" hint=\"" + TextToHTML(number) + "\">" + name + "</span>";
  return "<a href=\"action=LookupSTF&hint=Show+details+for+provider+" + FormEncode(number) +
         "&provider=" + FormEncode(number) + "\">" + name + "</a>";
}

// A line break follows every entry, the last included, and a provider that is missing still takes
// up its line.
std::string TdmHTMLORXHeader::CopiesTo() {
  std::string out;
  for (int i = 0; i < Request->GetResult_Copies_ToCount(); ++i)
    out += ProviderName(Request->GetResult_Copies_To(i)) + "<br>\r\n";
  return out;
}

std::string TdmHTMLORXHeader::NHSPatientID() {
  Ref<IHL7CXList> ids = Patient->GetInternal_ID_List();
  if (!ids) return {};
  // The order is the preference: a Medicare number wins over a DVA number, and that over the
  // system's own patient ID. An entry with an empty number does not end the search, so a blank
  // Medicare entry lets the DVA number through.
  for (TCXType kind : {cxMedicare, cxDVA, cxHomeQvPatientID}) {
    Ref<IHL7CX> id = ids->ItemOfType(kind);
    if (id && !id->GetIDNumber().empty()) return TextToHTML(id->GetIDNumber());
  }
  return {};
}

std::string TdmHTMLORXHeader::AllAddresses() {
  std::string out;
  for (int i = 0; i < Patient->GetPatient_AddressCount(); ++i) {
    // The break goes before each address but the first, so none trails at the end. An address
    // without display data still leaves an empty line.
    if (i > 0) out += "<br>";
    Ref<IXADDisplay> d = GetXADDisplay(Patient->GetPatient_Address(i), 1);
    out += (d ? TextToHTML(d->GetFullText()) : std::string()) + "\r\n";
  }
  return out;
}

}  // namespace qv
