// The patient details page and its values.
#include "report/pid_html_report.h"

#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "platform/text_case.h"
#include "report/hl7_type_display.h"
#include "report/html_text.h"
#include "util/http_get.h"

namespace qv {
namespace {

// Builds the patient details page from a template that the constructor makes once and Render
// fills. The tags of the template arrive at PIDContentProducerNeedContentProcedure, which ties
// each known one to a handler. A DatumPair tag carries value names that pass through
// WriteDatumPair to GetValue, which reads them from PID, while address and contact blocks come
// from the shared person rows and names and identifiers are written here. The page and its
// generator both hold the PID, so it is changed through SetPID and must be set before Render.
struct TPair {
  const char* name1;
  const char* title1;
  const char* name2;
  const char* title2;
};

// The order here is the order of the rows on the page. The names must match those GetValue tests,
// apart from case, and a null second name means a row with one value. Titles are markup and end up
// inside double-quoted tag attributes, so they must not contain a double quote.
const TPair kPairs[] = {
    {"DateOfBirth", "Date&nbsp;of&nbsp;birth:", "Age", "Age:"},
    {"Sex", "Sex:", "Race", "Race:"},
    {"MaritalStatus", "Marital&nbsp;Status:", "SpouseName", "Spouse's&nbsp;Name:"},
    {"Religion", "Religion:", nullptr, nullptr},
    {"Citizenship", "Citizenship:", "Nationality", "Nationality:"},
    {"SSN", "Medicare No.:", "Veteran", "Veteran Status:"},
    {"LicenseNumber", "Driver's License Number:", "LicenseExpiry", "Expiry Date:"},
    {"MultipleBirth", "Multiple Birth:", "BirthOrder", "Birth Order:"},
    {"Language", "Primary Language:", "BirthPlace", "Place of Birth:"},
    {"MothersMaidenName", "Mother's Maiden Name:", nullptr, nullptr},
};

// Empty values are skipped together with their labels, and CR LF goes only between lines that are
// kept: of three fields with the middle one empty, two lines remain. The result is plain text,
// encoded by the caller.
std::string JoinLines(std::initializer_list<std::pair<const char*, std::string>> lines) {
  std::string out;
  for (const auto& [label, value] : lines) {
    if (value.empty()) continue;
    if (!out.empty()) out += "\r\n";
    out += label + value;
  }
  return out;
}

std::string HDHintLines(const Ref<IHL7HD>& hd) {
  if (!hd) return {};
  return JoinLines({{"Universal ID: ", hd->GetUniversalID()}, {"Universal ID Type: ", hd->GetUniversalIDType()}});
}

// A null element reads as an empty code, which the table lookups turn into an empty value.
std::string CEIdentifier(const Ref<IHL7CE>& ce) { return ce ? ce->GetIdentifier() : std::string(); }

// The CE's own text when it names a coding system (other than the one
// given), else the table's description of its code.
std::string CodedText(const Ref<IHL7CE>& ce, const char* table, const char* tableSystem) {
  if (!ce) return {};
  const std::string system = ce->GetNameOfCodingSystem();
  // With "NHDD-1" as the table's own system, a race coded in that system, or naming none, is
  // looked up in the table, while another system's text is shown as sent. With a null tableSystem,
  // as for religion, any named system is enough to use the sent text.
  if (!system.empty() && !(tableSystem && SameText(system, tableSystem))) return TextToHTML(ce->GetText());
  return TPersonHTMLReportGenerator::DescribeTableCode(table, ce->GetIdentifier());
}

// Gives plain text, unlike the value operations, so both callers escape it themselves.
std::string FullName(const Ref<IHL7XPN>& name) {
  Ref<IXPNDisplay> d = GetXPNDisplay(name);
  return d ? d->GetFullName(false) : std::string();
}

}  // namespace

// Kind 1 makes the inherited rows treat the person as a patient, which puts home details in the
// left column.
TPIDHtmlReportGenerator::TPIDHtmlReportGenerator(Ref<IPID> pid) : PID(std::move(pid)) { PersonKind = 1; }

std::string TPIDHtmlReportGenerator::GetValue(const std::string& name) {
  // Names are compared in upper case, so a template may write DateOfBirth or dateofbirth.
  const std::string n = AsciiUpper(name);
  if (n == "DATEOFBIRTH") return FormatDateOfBirth(PID->GetDate_Of_Birth());
  if (n == "AGE") return FormatAge(PID->GetDate_Of_Birth());
  if (n == "SEX") return DescribeSex(PID->GetSex());
  // Only the first race is shown; the count is tested first so that entry 0 is not asked for when
  // there is none.
  if (n == "RACE") return PID->GetRaceCount() > 0 ? CodedText(PID->GetRace(0), "5", "NHDD-1") : std::string();
  if (n == "MARITALSTATUS") return DescribeMaritalStatus(CEIdentifier(PID->GetMarital_Status()));
  // The spouse's name is taken from the patient's own name list, where FormatSpouseName picks it
  // out by its type code.
  if (n == "SPOUSENAME") return FormatSpouseName(PID->GetPatient_Name_List());
  if (n == "RELIGION") return CodedText(PID->GetReligion(), "6", nullptr);
  if (n == "CITIZENSHIP") return CitizenshipText();
  if (n == "NATIONALITY") return DescribeTableCode("212", CEToListText(PID->GetNationality()));
  if (n == "SSN") return TextToHTML(PID->GetSSN_Number());
  if (n == "VETERAN") return TextToHTML(CEToListText(PID->GetVeterans_Military_Status()));
  if (n == "LICENSENUMBER") return FormatLicence(PID->GetDrivers_License_Number());
  if (n == "LICENSEEXPIRY") {
    Ref<IHL7DLN> licence = PID->GetDrivers_License_Number();
    const std::string date = licence ? licence->GetExpirationDate() : std::string();
    // An absent licence and one without a date both give an empty value, so the formatter is not
    // called with empty text.
    return date.empty() ? std::string() : TextToHTML(FormatHL7Date(date, GetDateTimeFormat()));
  }
  // A "no" is shown as blank rather than as a word, so the title disappears with it.
  if (n == "MULTIPLEBIRTH") return IsYes(PID->GetMultiple_Birth_Indicator()) ? "Yes" : "";
  if (n == "BIRTHORDER") return FormatBirthOrder(PID->GetBirth_Order());
  if (n == "LANGUAGE") return DescribeTableCode("296", CEToListText(PID->GetPrimary_Language()));
  if (n == "BIRTHPLACE") return TextToHTML(PID->GetBirth_Place());
  if (n == "MOTHERSMAIDENNAME") return TextToHTML(FullName(PID->GetMothers_Maiden_Name()));
  // An unknown or empty name gives an empty value, which the row writer treats like a field the
  // message left out.
  return {};
}

// Joins the descriptions of all citizenships. Each one adds its text and ", ", so two of them end
// in a separator too many, which the resize cuts off.
std::string TPIDHtmlReportGenerator::CitizenshipText() {
  std::string out;
  for (int i = 0; i < PID->GetCitizenshipCount(); ++i)
    out += DescribeTableCode("171", CEIdentifier(PID->GetCitizenship(i))) + ", ";
  // With no citizenships the text is empty, and the test keeps the unsigned subtraction from
  // wrapping round to a huge size.
  if (out.size() >= 2) out.resize(out.size() - 2);
  return out;
}

TdmHTMLPIDReport::TdmHTMLPIDReport() : StyleSheet(std::make_unique<TdmHTMLORXStyleSheet>()) {
  std::vector<std::string> lines = {"<html>",
                                    "<head></head>",
                                    "<#StyleSheet>",
                                    "<table width=\"600\" cellspacing=\"0\">",
                                    " <tr>",
                                    "  <th colspan=\"3\" class=\"underline\"><#PatientDisplayName></th>",
                                    "  <th align=\"right\" class=\"underline\">Patient&nbsp;Details</th>",
                                    " </tr>"};
  for (const TPair& p : kPairs) {
    std::string tag = std::string(" <#DatumPair name1=\"") + p.name1 + "\" title1=\"" + p.title1 + "\"";
    // Left out altogether when there is no second name: adding a null pointer to a string is
    // undefined.
    if (p.name2) tag += std::string(" name2=\"") + p.name2 + "\" title2=\"" + p.title2 + "\"";
    lines.push_back(tag + ">");
  }
  for (const char* tag : {" <#AddressDetails>", " <#ContactDetails>", " <#PatientAliases>", " <#OtherIdentifiers>",
                          " <#MothersIdentifiers>", "</table>", "<br>", "<#Links>", "</body>", "</html>"})
    lines.emplace_back(tag);
  PIDContentProducer.SetHTMLDoc(lines);
  // The handler captures this, so the page object must stay where it is for as long as the
  // producer may call it.
  PIDContentProducer.OnNeedContentProcedure = [this](TTagItem& t) { PIDContentProducerNeedContentProcedure(t); };
}

TdmHTMLPIDReport::~TdmHTMLPIDReport() = default;

void TdmHTMLPIDReport::SetPID(Ref<IPID> pid) {
  PID = std::move(pid);
  // A generator that already exists is given the new PID, otherwise its values would still be
  // those of the previous patient. Before the first Render there is none, and Render then creates
  // it with the stored PID.
  if (Generator) Generator->SetPID(PID);
}

void TdmHTMLPIDReport::Render(std::string& html) {
  // The generator must exist before Content runs, because the tag handlers use it without a test.
  // It is kept for later calls.
  if (!Generator) Generator = std::make_unique<TPIDHtmlReportGenerator>(PID);
  html = PIDContentProducer.Content();
}

void TdmHTMLPIDReport::PIDContentProducerNeedContentProcedure(TTagItem& tag) {
  // Compared exactly with upper-case spellings, although the template writes the tags in mixed
  // case. A name that matches none of them gets no handler here.
  const std::string& n = tag.Name;
  // Fits a function that only needs the buffer to the wider signature of ContentProc. The function
  // is moved into the stored handler, so it outlives this call.
  auto bind = [&tag](std::function<void(TStringBuffer&)> f) {
    tag.ContentProc = [f = std::move(f)](TTagItem&, TTagEventData& d) { f(*d.Buffer); };
  };
  if (n == "STYLESHEET") {
    bind([this](TStringBuffer& b) { StyleSheet->WriteStyleBlock(b); });
  } else if (n == "PATIENTDISPLAYNAME") {
    bind([this](TStringBuffer& b) { b.Append(PatientDisplayName()); });
  } else if (n == "DATUMPAIR") {
    TPIDHtmlReportGenerator* generator = Generator.get();
    // Does not go through bind, because WriteDatumPair needs the tag's attributes as well as the
    // buffer. The pointer is copied when the tag is set up; Render creates the generator only once
    // and SetPID alters it in place, so it stays valid.
    tag.ContentProc = [generator](TTagItem&, TTagEventData& d) { generator->WriteDatumPair(d); };
  } else if (n == "ADDRESSDETAILS") {
    bind([this](TStringBuffer& b) { Generator->WriteAddressDetails(b, PID->GetPatient_Address_List()); });
  } else if (n == "CONTACTDETAILS") {
    bind([this](TStringBuffer& b) {
      Generator->WriteContactDetails(b, PID->GetPhone_Number_Home_List(), PID->GetPhone_Number_Business_List());
    });
  } else if (n == "PATIENTALIASES") {
    bind([this](TStringBuffer& b) { WritePatientAliases(b); });
  } else if (n == "OTHERIDENTIFIERS") {
    bind([this](TStringBuffer& b) { WriteOtherIdentifiers(b); });
  } else if (n == "MOTHERSIDENTIFIERS") {
    bind([this](TStringBuffer& b) { WriteMothersIdentifiers(b); });
  } else if (n == "LINKS") {
    // The hint is written already form-encoded, with a plus for each space.
    bind([](TStringBuffer& b) { b.Append("<a href=\"action=back&hint=Go+back+to+previous+page\">Go back</a>"); });
  }
}

std::string TdmHTMLPIDReport::PatientDisplayName() {
  Ref<IXPNListDisplay> names = GetXPNListDisplay(PID->GetPatient_Name_List());
  // The list display chooses which name heads the page; with no list or no preferred name the
  // heading is empty.
  Ref<IHL7XPN> preferred = names ? names->GetPreferredName() : nullptr;
  return preferred ? TextToHTML(FullName(preferred)) : std::string();
}

void TdmHTMLPIDReport::WriteIdentifierRow(TStringBuffer& buffer, const Ref<IHL7CX>& cx, const std::string& label) {
  // Entries without an ID number give no row, which also lets the callers pass single fields that
  // may be null.
  if (!cx || cx->GetIDNumber().empty()) return;
  const std::string idHint = JoinLines({{"Check Digit: ", cx->GetCheckDigit()},
                                        {"Check Digit Scheme Code: ", cx->GetCheckDigitSchemeCode()},
                                        {"Identifier Type Code: ", cx->GetIdentifierTypeCode()}});
  Ref<IHL7HD> authority = cx->GetAssigningAuthority(), facility = cx->GetAssigningFacility();
  // Pairs of plain text and hint for the first three columns. A missing authority or facility
  // still yields a cell, so the type label stays in the fourth column.
  const std::pair<std::string, std::string> cells[] = {
      {cx->GetIDNumber(), idHint},
      {authority ? authority->GetNameSpaceID() : std::string(), HDHintLines(authority)},
      {facility ? facility->GetNameSpaceID() : std::string(), HDHintLines(facility)}};
  buffer.AppendLine(" <tr class=\"odd\">");
  for (const auto& [text, hint] : cells)
    buffer.AppendLine("  <td><a href=\"hint=" + FormEncode(hint) + "\" class=\"hint\">" +
                      NbspIfBlank(TextToHTML(text)) + "</a></td>");
  buffer.AppendLine("  <td>" + NbspIfBlank(TextToHTML(label)) + "</td>");
  buffer.AppendLine(" </tr>");
}

void TdmHTMLPIDReport::WriteOtherIdentifiers(TStringBuffer& buffer) {
  auto idOf = [](const Ref<IHL7CX>& cx) { return cx ? cx->GetIDNumber() : std::string(); };
  // Decides whether the block appears at all, before the spacer and headings are written. The
  // single fields count when they hold an ID number, the repeating ones when they have entries.
  if (idOf(PID->GetExternal_ID()).empty() && PID->GetInternal_IDCount() == 0 && PID->GetAlternate_IDCount() == 0 &&
      idOf(PID->GetAccount_Number()).empty())
    return;
  buffer.AppendLine(TPersonHTMLReportGenerator::SpacerRowText());
  buffer.AppendLine(" <tr class=\"odd\">");
  for (const char* heading : {"Identifier", "Assigning<br>Authority", "Assigning<br>Facility", "Type"})
    buffer.AppendLine(std::string("  <th class=\"underline\" valign=\"bottom\">") + heading + "</th>");
  buffer.AppendLine(" </tr>");
  // The order is fixed: account number, internal, external, then alternate identifiers. The label
  // in the last column is what tells them apart.
  WriteIdentifierRow(buffer, PID->GetAccount_Number(), "Account No.");
  for (int i = 0; i < PID->GetInternal_IDCount(); ++i) WriteIdentifierRow(buffer, PID->GetInternal_ID(i), "Internal");
  WriteIdentifierRow(buffer, PID->GetExternal_ID(), "External");
  for (int i = 0; i < PID->GetAlternate_IDCount(); ++i)
    WriteIdentifierRow(buffer, PID->GetAlternate_ID(i), "Alternate");
}

void TdmHTMLPIDReport::WriteMothersIdentifiers(TStringBuffer& buffer) {
  if (PID->GetMothers_IdentifierCount() == 0) return;
  buffer.AppendLine(TPersonHTMLReportGenerator::SpacerRowText());
  buffer.AppendLine(" <tr class=\"odd\">");
  // The fourth heading is blank because these rows carry no type; the empty label passed below
  // becomes "&nbsp;", so the column is still filled.
  for (const char* heading : {"Mother's<br>Identifier", "Assigning<br>Authority", "Assigning<br>Facility", "&nbsp;"})
    buffer.AppendLine(std::string("  <th class=\"underline\" valign=\"bottom\">") + heading + "</th>");
  buffer.AppendLine(" </tr>");
  for (int i = 0; i < PID->GetMothers_IdentifierCount(); ++i)
    WriteIdentifierRow(buffer, PID->GetMothers_Identifier(i), "");
}

// Collects the entries first and writes the block only if there are any, so a patient without
// other names gets no heading.
void TdmHTMLPIDReport::WritePatientAliases(TStringBuffer& buffer) {
  std::string entries;
  auto consider = [&entries](const Ref<IHL7XPN>& name) {
    Ref<IXPNDisplay> d = GetXPNDisplay(name);
    // A name needs both a type code and a display that counts it as another name, so names sent
    // without a type are not listed as aliases.
    if (!d || name->GetNameTypeCode().empty() || !d->IsOtherName()) return;
    if (!entries.empty()) entries += "<br>";
    entries += TextToHTML(d->GetFullName(false)) + "&nbsp;&nbsp;&nbsp;<small>" + TextToHTML(d->GetNameTypeText()) +
               "</small>";
  };
  // Both fields are searched, since other names may stand among the patient names as well as in
  // the alias field; those from the name list come first.
  for (int i = 0; i < PID->GetPatient_NameCount(); ++i) consider(PID->GetPatient_Name(i));
  for (int i = 0; i < PID->GetPatient_AliasCount(); ++i) consider(PID->GetPatient_Alias(i));
  if (entries.empty()) return;
  buffer.AppendLine(TPersonHTMLReportGenerator::SpacerRowText());
  buffer.AppendLine(" <tr class=\"odd\" valign=\"top\">");
  buffer.AppendLine("  <td class=\"dataheading\">Also Known As:</td>");
  buffer.AppendLine("  <td colspan=\"3\" valign=\"top\">" + entries + "</td>");
  buffer.AppendLine(" </tr>");
}

}  // namespace qv
