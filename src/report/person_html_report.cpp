// The person rows in text and as elements.
#include "report/person_html_report.h"

#include <algorithm>
#include <vector>

#include "config/framework_config.h"
#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_lookup_tables.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "report/hl7_type_display.h"
#include "report/html_text.h"
#include "util/http_get.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Turns the data of one person into table rows, either as HTML lines added to a buffer or as
// elements hung under a table node. The block writers work alike: they split the lists into home
// or other and business entries, return without output when both are empty, and otherwise emit a
// spacer, a heading row and then rows that pair left and right entries. IsPatient decides which
// group stands on the left. Single values arrive already escaped from GetValue, while address,
// contact and identifier text is escaped here, so text must pass through exactly one of these
// routes.
const char* const kSpacerRow = "<tr class=\"odd\"><td colspan=\"4\">&nbsp;</td></tr>";

// A contact entry: the equipment text and the number.
struct TContact {
  // Label and Value are HTML by the time they are stored, so they go into cells without further
  // escaping.
  std::string Label;
  std::string Value;
  // Kept apart from Value because dialling needs the plain characters: an escaped or span-wrapped
  // value would bring markup into the number.
  std::string Number;  // the text of the number, not escaped
};

// Hands back the new row so that callers can add cells to it; top adds the valign attribute for
// rows whose cells may differ in height.
TXMLNode* AddRow(TXMLNode* table, bool top = false) {
  TXMLNode* tr = table->AddChild("tr");
  tr->AddAttribute("class", "odd");
  if (top) tr->AddAttribute("valign", "top");
  return tr;
}

// The text goes in as markup, which is how "&nbsp;" and spans reach the cell, so callers must
// escape message text first. The cell is returned so that a class can be added in the same
// statement.
TXMLNode* AddCell(TXMLNode* row, const std::string& raw, const char* name = "td") {
  TXMLNode* td = row->AddChild(name);
  td->SetText(raw);
  return td;
}

// The same markup rule as in AddCell holds here. The spans in a row should add up to the four
// columns of the table, as in the spacer row with its single span of 4.
TXMLNode* AddSpanCell(TXMLNode* row, const std::string& raw, const char* colspan, const char* cls = nullptr) {
  TXMLNode* td = row->AddChild("td");
  td->AddAttribute("colspan", colspan);
  if (cls) td->AddAttribute("class", cls);
  td->SetText(raw);
  return td;
}

// Wraps the escaped text in a span whose class tells the kind of contact. The text is escaped
// before the span goes round it; the other way round the tags themselves would show on the page.
std::string ContactValueHTML(const Ref<IHL7XTN>& xtn, IXTNDisplay& display) {
  const std::string text = TextToHTML(display.GetText());
  // The e-mail test comes before the equipment type, so an entry the display takes for e-mail gets
  // the email class even if its type says PH.
  if (display.IsEMail()) return "<span class=\"email\">" + text + "</span>";
  const std::string type = xtn->GetTelecommunicationEquipmentType();
  if (SameText(type, "PH")) return "<span class=\"tel\">" + text + "</span>";
  if (SameText(type, "FX")) return "<span class=\"fax\">" + text + "</span>";
  // Other equipment types are shown without a span.
  return text;
}

// Work numbers of the first list and all of the second go to business.
void SortContacts(const Ref<IHL7XTNList>& first, const Ref<IHL7XTNList>& second, bool html,
                  std::vector<TContact>& business, std::vector<TContact>& other) {
  // Entries are only divided here, not ordered: both groups keep the order of the lists, and the
  // entries of the second list follow those of the first.
  auto add = [html](const Ref<IHL7XTNList>& list, bool allBusiness, std::vector<TContact>& biz,
                    std::vector<TContact>& rest) {
    // A null list counts as an empty one, so callers may pass a field that the message did not
    // fill.
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
      Ref<IHL7XTN> xtn = list->Item(i);
      Ref<IXTNDisplay> d = GetXTNDisplay(xtn);
      if (!d) continue;
      // The html flag changes Value only; Label is escaped in both modes and Number stays plain in
      // both.
      TContact c{TextToHTML(d->GetEquipmentTypeText()), html ? ContactValueHTML(xtn, *d) : TextToHTML(d->GetText()),
                 d->GetText()};
      (allBusiness || d->IsWorkNumber() ? biz : rest).push_back(std::move(c));
    }
  };
  add(first, false, business, other);
  add(second, true, business, other);
}

// Gives the hint as plain text; AddIdentifiers encodes it for the link. Two known name spaces get
// a fixed phrase, and others list whichever universal ID fields are filled.
std::string HDHintText(const Ref<IHL7HD>& hd) {
  if (!hd) return {};
  const std::string ns = hd->GetNameSpaceID();
  if (ns == "AUSHICPR") return "Medicare Provider number";
  if (ns == "AUSPKIKEY") return "PKI Key name";
  std::string text;
  if (!hd->GetUniversalID().empty()) text += "Universal ID: " + hd->GetUniversalID();
  // The leading spaces part this from the universal ID. When that ID is empty they would open the
  // hint, which is why the result is trimmed.
  if (!hd->GetUniversalIDType().empty()) text += "  Universal ID Type: " + hd->GetUniversalIDType();
  return Trim(text);
}

std::string NamespaceOf(const Ref<IHL7HD>& hd) { return hd ? hd->GetNameSpaceID() : std::string(); }

}  // namespace

// The four address and contact writers ask this before they look at their lists, so a wrong
// PersonKind is caught even for a person with no address or number. A patient has home entries on
// the left, a staff member business entries.
bool TPersonHTMLReportGenerator::IsPatient() {
  if (PersonKind > 1) Assert(false, "Assertion failure (person_html_report)");
  return PersonKind == 1;
}

// ---- Values ----

std::string TPersonHTMLReportGenerator::FormatDateOfBirth(const std::string& ts) {
  return TextToHTML(FormatHL7DateSafe(ts, GetDateTimeFormat()));
}

std::string TPersonHTMLReportGenerator::FormatAge(const std::string& ts) {
  // Reading the timestamp may throw on malformed text; the catch below turns that into "N/A", so
  // one bad birth date does not stop the rest of the page.
  try {
    const TDateTime birth = HL7TSToDateTime(ts);
    const TDateTime now = Now();
    // A birth date in the future has no age. This is tested before AgeText and YearsBetween, which
    // therefore never see the dates in the wrong order.
    if (now < birth) return "N/A";
    const std::string text = AgeText(now, birth);
    // The limit is exclusive: a count of 17 years gets the span, 18 does not. The setting is read
    // on each call, so a change shows the next time the page is made.
    if (GetFrameworkConfig()->GetHTMLConfig()->GetHighlightPatientsUnder18() && YearsBetween(now, birth) < 18)
      return "<span class=\"ageUnder18\">" + text + "</span>";
    return text;
  } catch (const std::exception&) {
    return "N/A";
  }
}

std::string TPersonHTMLReportGenerator::DescribeSex(const std::string& code) { return DescribeTableCode("1", code); }

std::string TPersonHTMLReportGenerator::DescribeMaritalStatus(const std::string& code) {
  // Unlike DescribeTableCode this uses Describe, so for a code the table lacks the cell shows
  // whatever Describe returns instead of staying blank.
  if (code.empty()) return {};
  return TextToHTML(GetHL7LookupTables()->Describe("2", code));
}

std::string TPersonHTMLReportGenerator::DescribeTableCode(const std::string& table, const std::string& code) {
  // Checked ahead of the empty code, so that a caller with no table name fails even when the
  // message has no value for the field.
  if (table.empty()) Assert(false, "Assertion failure (person_html_report)");
  if (code.empty()) return {};
  std::string description;
  // An unknown code gives an empty string, which lets the row writers drop the title and, if the
  // other value is empty too, the whole row.
  if (!GetHL7LookupTables()->TryDescribe(table, code, description)) return {};
  return TextToHTML(description);
}

// The spouse is looked for among the names in the given list: the first one with type code P is
// used, in an exact, case-sensitive match. Later P entries are not tried, even if the first has no
// display.
std::string TPersonHTMLReportGenerator::FormatSpouseName(const Ref<IHL7XPNList>& names) {
  if (!names) return {};
  for (int i = 0; i < names->Count(); ++i) {
    Ref<IHL7XPN> name = names->Item(i);
    if (name && name->GetNameTypeCode() == "P") {
      Ref<IXPNDisplay> d = GetXPNDisplay(name);
      return TextToHTML(d ? d->GetFullName(false) : std::string());
    }
  }
  return {};
}

std::string TPersonHTMLReportGenerator::FormatLicence(const Ref<IHL7DLN>& licence) {
  if (!licence) return {};
  std::string text = licence->GetLicenseNumber();
  // The state is added only when present: number 1234 with state VIC gives "1234 (VIC)", without a
  // state just "1234". The joined text is escaped once at the end.
  if (!licence->GetIssuingState().empty()) text += " (" + licence->GetIssuingState() + ")";
  return TextToHTML(text);
}

std::string TPersonHTMLReportGenerator::FormatBirthOrder(const std::string& text) {
  // A birth order of "0" is treated as not given, the same as empty text.
  return text.empty() || text == "0" ? std::string() : TextToHTML(text);
}

// Any text that begins with Y or y counts as yes, as does "1" by itself. Empty text, "N" and "0"
// count as no; the empty test guards the look at the first character.
bool TPersonHTMLReportGenerator::IsYes(std::string_view text) {
  return SameText(text, "y") || SameText(text, "yes") || text == "1" || (!text.empty() && (text[0] == 'Y' || text[0] == 'y'));
}

std::string TPersonHTMLReportGenerator::NormalisePhoneNumber(std::string_view text) {
  // The steps build on each other. The characters 610298765432 are twelve long and start with 610,
  // so they become 61298765432, and the next step makes that 0298765432. A number with neither
  // prefix passes through unchanged.
  std::string number = DialableChars(text);
  if (number.size() == 12 && number.starts_with("610")) number = "61" + number.substr(3);
  if (number.starts_with("61")) number = "0" + number.substr(2);
  return number;
}

// ---- Text ----

std::string TPersonHTMLReportGenerator::SpacerRowText() { return kSpacerRow; }

// Reads the names and titles from the attributes of the template tag. The values come from
// GetValue as HTML, and the titles are passed on as markup.
void TPersonHTMLReportGenerator::WriteDatumPair(TTagEventData& data) {
  const std::string value1 = GetValue(data.Attribute("name1"));
  const std::string value2 = GetValue(data.Attribute("name2"));
  WriteDatumRow(*data.Buffer, data.Attribute("title1"), value1, data.Attribute("title2"), value2);
}

void TPersonHTMLReportGenerator::WriteDatumRow(TStringBuffer& buffer, std::string title1, const std::string& value1,
                                               std::string title2, const std::string& value2) {
  // With no value on either side the row is left out, so a sparse record gives a short table
  // instead of a list of bare titles.
  if (value1.empty() && value2.empty()) return;
  // A title without a value is blanked while its cells stay, so the other pair keeps its place in
  // the four columns. The titles are taken by value so that they can be cleared here.
  if (value1.empty()) title1.clear();
  if (value2.empty()) title2.clear();
  buffer.AppendLine(" <tr class=\"odd\" valign=\"top\">");
  buffer.AppendLine("  <td class=\"dataheading\">" + NbspIfBlank(title1) + "</td>");
  buffer.AppendLine("  <td>" + NbspIfBlank(value1) + "</td>");
  buffer.AppendLine("  <td class=\"dataheading\">" + NbspIfBlank(title2) + "</td>");
  buffer.AppendLine("  <td>" + NbspIfBlank(value2) + "</td>");
  buffer.AppendLine(" </tr>");
}

// Gathers the lines of all addresses into a home and a business list and prints the two side by
// side, line by line. Several addresses of one kind run on in the same column in list order.
void TPersonHTMLReportGenerator::WriteAddressDetails(TStringBuffer& buffer, const Ref<IHL7XADList>& addresses) {
  const bool patient = IsPatient();
  std::vector<std::string> home, business;
  if (addresses)
    for (int i = 0; i < addresses->Count(); ++i) {
      Ref<IXADDisplay> d = GetXADDisplay(addresses->Item(i), PersonKind);
      if (!d) continue;
      // Category 0 is home and 1 is business; addresses with a higher category are left out of the
      // table. The display is given PersonKind, so the same address may be sorted differently for
      // a patient and a staff member.
      const int category = d->GetCategory();
      if (category > 1) continue;
      // Other designation, street, city with state and postcode, country:
      // each its own line; a blank one would only make an empty row.
      std::vector<std::string> lines;
      d->AddLines(lines);
      for (const std::string& line : lines)
        if (!Trim(line).empty()) (category == 0 ? home : business).push_back(TextToHTML(line));
    }
  if (home.empty() && business.empty()) return;
  buffer.AppendLine(kSpacerRow);
  buffer.AppendLine("<tr class=\"odd\">");
  // A patient gets both headings even if one column is empty. For a staff member an empty group
  // leaves its heading cell blank, but the cell remains to fill the columns.
  if (patient) {
    buffer.AppendLine(" <td colspan=\"2\" class=\"dataheading\">Home Address Details</td>");
    buffer.AppendLine(" <td colspan=\"2\" class=\"dataheading\">Business Address Details</td>");
  } else {
    buffer.AppendLine(std::string(" <td colspan=\"2\" class=\"dataheading\">") +
                      (business.empty() ? "" : "Business Address Details") + "</td>");
    buffer.AppendLine(std::string(" <td colspan=\"2\" class=\"dataheading\">") +
                      (home.empty() ? "" : "Home Address Details") + "</td>");
  }
  buffer.AppendLine("</tr>");
  // This choice must match the order of the headings above, or home lines would stand under the
  // business heading.
  const std::vector<std::string>& left = patient ? home : business;
  const std::vector<std::string>& right = patient ? business : home;
  // Runs to the longer of the two lists: with 4 lines on the left and 2 on the right there are
  // four rows, the last two with "&nbsp;" on the right.
  for (size_t i = 0; i < left.size() || i < right.size(); ++i) {
    buffer.AppendLine(" <tr class=\"odd\" valign=\"top\">");
    buffer.AppendLine("  <td colspan=\"2\">" + (i < left.size() ? NbspIfBlank(left[i]) : "&nbsp;") + "</td>");
    buffer.AppendLine("  <td colspan=\"2\">" + (i < right.size() ? NbspIfBlank(right[i]) : "&nbsp;") + "</td>");
    buffer.AppendLine(" </tr>");
  }
}

void TPersonHTMLReportGenerator::WriteContactDetails(TStringBuffer& buffer, const Ref<IHL7XTNList>& home,
                                                     const Ref<IHL7XTNList>& businessNumbers) {
  const bool patient = IsPatient();
  std::vector<TContact> business, other;
  // Asks for plain escaped values, without the class spans that the element rendering uses.
  SortContacts(home, businessNumbers, false, business, other);
  if (business.empty() && other.empty()) return;
  buffer.AppendLine(kSpacerRow);
  buffer.AppendLine("<tr class=\"odd\">");
  if (patient) {
    buffer.AppendLine(" <td colspan=\"2\" class=\"dataheading\">Home Contact Details</td>");
    buffer.AppendLine(" <td colspan=\"2\" class=\"dataheading\">Business Contact Details</td>");
  } else {
    buffer.AppendLine(std::string(" <td colspan=\"2\" class=\"dataheading\">") +
                      (business.empty() ? "" : "Business Contact Details") + "</td>");
    buffer.AppendLine(std::string(" <td colspan=\"2\" class=\"dataheading\">") +
                      (other.empty() ? "" : "Other Contact Details") + "</td>");
  }
  buffer.AppendLine("</tr>");
  const std::vector<TContact>& left = patient ? other : business;
  const std::vector<TContact>& right = patient ? business : other;
  const bool dial = GetFrameworkConfig()->GetDialPhoneConfig()->GetDialEnabled();
  // Writes one side of a row, always two columns wide, so the right side stays in place whatever
  // the left one holds.
  auto cells = [&buffer](const std::vector<TContact>& list, size_t i, bool withDial) {
    if (i >= list.size()) {
      buffer.AppendLine("  <td colspan=\"2\">&nbsp;</td>");
      return;
    }
    const TContact& c = list[i];
    // Only entries labelled exactly Telephone or Mobile become dial links. The labels are compared
    // in the wording the display gives, so a change of that wording would silently remove the
    // links.
    if (withDial && (c.Label == "Telephone" || c.Label == "Mobile")) {
      // Starts from the plain Number; the link then carries the normalised digits, while the
      // reader still sees the value as it was sent.
      const std::string number = NormalisePhoneNumber(c.Number);
      buffer.AppendLine("  <td>" + NbspIfBlank(c.Label) + ":</td><td><a href=\"action=DIAL_NUMBER&hint=" +
                        FormEncode("Dial " + number) + "&PHONENO=" + FormEncode(number) + "\" class=\"Action\">" +
                        NbspIfBlank(c.Value) + "</a></td>");
    } else if (!c.Label.empty()) {
      buffer.AppendLine("  <td>" + NbspIfBlank(c.Label) + ":</td><td>" + NbspIfBlank(c.Value) + "</td>");
    } else {
      // Without a label the value takes both columns, which avoids a cell holding a lone colon.
      buffer.AppendLine("  <td colspan=\"2\">" + NbspIfBlank(c.Value) + "</td>");
    }
  };
  for (size_t i = 0; i < left.size() || i < right.size(); ++i) {
    buffer.AppendLine("<tr class=\"odd\" valign=\"top\">");
    // Links are offered in the left column alone: home and other numbers for a patient, business
    // numbers for a staff member.
    cells(left, i, dial);
    cells(right, i, false);
    buffer.AppendLine(" </tr>");
  }
}

// ---- Elements ----

void TPersonHTMLReportGenerator::AddSpacerRow(TXMLNode* table) { AddSpanCell(AddRow(table), "&nbsp;", "4"); }

// Takes value names and looks them up itself, whereas WriteDatumRow is handed finished values. The
// rules for blank values are the same, so both renderings leave out the same rows.
void TPersonHTMLReportGenerator::AddDatumRow(TXMLNode* table, std::string title1, const std::string& name1,
                                             std::string title2, const std::string& name2) {
  const std::string value1 = GetValue(name1), value2 = GetValue(name2);
  if (value1.empty() && value2.empty()) return;
  if (value1.empty()) title1.clear();
  if (value2.empty()) title2.clear();
  TXMLNode* tr = AddRow(table, true);
  AddCell(tr, NbspIfBlank(title1))->AddAttribute("class", "dataheading");
  AddCell(tr, NbspIfBlank(value1));
  AddCell(tr, NbspIfBlank(title2))->AddAttribute("class", "dataheading");
  AddCell(tr, NbspIfBlank(value2));
}

// Here one address is one entry, not one entry per line, so a row can hold an address of several
// lines beside several entries from the other group.
void TPersonHTMLReportGenerator::AddAddressDetails(TXMLNode* table, const Ref<IHL7XADList>& addresses) {
  const bool patient = IsPatient();
  std::vector<std::string> home, business;
  bool structured = false;
  if (addresses)
    for (int i = 0; i < addresses->Count(); ++i) {
      Ref<IHL7XAD> xad = addresses->Item(i);
      Ref<IXADDisplay> d = GetXADDisplay(xad, PersonKind);
      if (!d) continue;
      const int category = d->GetCategory();
      if (category > 1) continue;
      const bool isHome = category == 0;
      std::string entry;
      // Only the first address of the person's main kind, home for a patient and business for
      // staff, is laid out in parts within the adr block. Later ones, and those of the other kind,
      // appear as their full text.
      if (!structured && isHome == patient) {
        structured = true;
        entry = "<div class=\"adr\">" + XADToHTML(xad, "<br />", true) + "</div>";
      } else {
        entry = TextToHTML(d->GetFullText());
      }
      (isHome ? home : business).push_back(std::move(entry));
    }
  if (home.empty() && business.empty()) return;
  const std::vector<std::string>& first = patient ? home : business;
  const std::vector<std::string>& second = patient ? business : home;
  const char* firstTitle = patient ? "Home&nbsp;Address&nbsp;Details" : "Business&nbsp;Address&nbsp;Details";
  const char* secondTitle = patient ? "Business&nbsp;Address&nbsp;Details" : "Home&nbsp;Address&nbsp;Details";
  AddSpacerRow(table);
  TXMLNode* header = AddRow(table);
  // With both groups present each heading spans two columns; a single group has one heading across
  // all four.
  const char* span = !first.empty() && !second.empty() ? "2" : "4";
  if (!first.empty()) AddSpanCell(header, firstTitle, span, "dataheading");
  if (!second.empty()) AddSpanCell(header, secondTitle, span, "dataheading");
  size_t l = 0, r = 0;
  while (l < first.size() || r < second.size()) {
    TXMLNode* tr = AddRow(table);
    const std::string left = l < first.size() ? first[l++] : std::string("&nbsp;");
    TXMLNode* leftCell = AddSpanCell(tr, left, second.empty() ? "4" : "2");
    leftCell->AddAttribute("valign", "top");
    // Balances the height of the row. A left address with two "<br />" breaks has three lines, so
    // up to three right entries are stacked beside it. The text counted must stay the separator
    // passed to XADToHTML above.
    size_t take = static_cast<size_t>(CountOccurrences(left, "<br />")) + 1;
    std::string right;
    // At least one right entry is taken per row while there are some left, even beside a blank
    // left cell, so the loop ends. With one left address of three lines and four right entries,
    // the first row takes three and the second takes one.
    for (; take > 0 && r < second.size(); --take) {
      if (!right.empty()) right += "<br/>";
      right += second[r++];
    }
    TXMLNode* rightCell = AddSpanCell(tr, right.empty() ? std::string("&nbsp;") : right, first.empty() ? "4" : "2");
    rightCell->AddAttribute("valign", "top");
  }
}

void TPersonHTMLReportGenerator::AddContactDetails(TXMLNode* table, const Ref<IHL7XTNList>& numbers,
                                                   const Ref<IHL7XTNList>& more) {
  const bool patient = IsPatient();
  std::vector<TContact> business, other;
  SortContacts(numbers, more, true, business, other);
  if (business.empty() && other.empty()) return;
  // Sorts by label and then value, ignoring ASCII case, from the end of the alphabet: Telephone
  // comes before Mobile. The sort is stable, so entries with equal keys keep the order of the
  // message.
  auto descending = [](const TContact& a, const TContact& b) {
    return AsciiUpper(a.Label + "|" + a.Value) > AsciiUpper(b.Label + "|" + b.Value);
  };
  std::stable_sort(business.begin(), business.end(), descending);
  std::stable_sort(other.begin(), other.end(), descending);
  AddSpacerRow(table);
  TXMLNode* header = AddRow(table);
  if (patient) {
    AddSpanCell(header, "Home Contact Details", "2", "dataheading");
    AddSpanCell(header, "Business Contact Details", "2", "dataheading");
  } else {
    AddSpanCell(header, business.empty() ? "" : "Business Contact Details", "2", "dataheading");
    AddSpanCell(header, other.empty() ? "" : "Other Contact Details", "2", "dataheading");
  }
  const std::vector<TContact>& left = patient ? other : business;
  const std::vector<TContact>& right = patient ? business : other;
  for (size_t i = 0; i < left.size() || i < right.size(); ++i) {
    TXMLNode* tr = AddRow(table, true);
    // The left list must come first, because the cells are appended in the order of this loop.
    for (const std::vector<TContact>* list : {&left, &right}) {
      if (i >= list->size()) {
        AddSpanCell(tr, "&nbsp;", "2");
      } else if (!(*list)[i].Label.empty()) {
        AddCell(tr, NbspIfBlank((*list)[i].Label) + ":");
        AddCell(tr, NbspIfBlank((*list)[i].Value));
      } else {
        AddSpanCell(tr, NbspIfBlank((*list)[i].Value), "2");
      }
    }
  }
}

void TPersonHTMLReportGenerator::AddIdentifierHeader(TXMLNode* table, const std::string& title) {
  AddSpacerRow(table);
  TXMLNode* tr = AddRow(table);
  // Each call appends a new heading cell to the row, so the order of the calls below is the order
  // of the columns.
  auto th = [tr]() {
    TXMLNode* cell = tr->AddChild("th");
    cell->AddAttribute("class", "underline");
    cell->AddAttribute("valign", "bottom");
    return cell;
  };
  th()->AddText("Identifier");
  for (const char* second : {"Authority", "Facility"}) {
    TXMLNode* cell = th();
    // The two words are added as separate texts around a br element, so that the break is a real
    // node between them.
    cell->AddText("Assigning");
    cell->AddChild("br");
    cell->AddText(second);
  }
  th()->SetText(NbspIfBlank(title));
}

// Adds the rows only; the heading comes from AddIdentifierHeader, which has to be called first if
// one is wanted. A null list adds nothing.
void TPersonHTMLReportGenerator::AddIdentifiers(TXMLNode* table, const Ref<IHL7CXList>& identifiers,
                                                const std::string& title) {
  if (!identifiers) return;
  for (int i = 0; i < identifiers->Count(); ++i) {
    Ref<IHL7CX> cx = identifiers->Item(i);
    // An entry without an ID number is skipped, even if its authority or facility is filled.
    if (!cx || cx->GetIDNumber().empty()) continue;
    std::string idHint;
    if (NamespaceOf(cx->GetAssigningAuthority()) == "AUSPKIKEY") {
      idHint = "Certificate Common name";
    } else {
      // Adds a labelled line when the value is present and puts CR LF between lines, so a missing
      // check digit leaves no blank line at the top of the hint.
      auto line = [&idHint](const char* label, const std::string& value) {
        if (value.empty()) return;
        if (!idHint.empty()) idHint += "\r\n";
        idHint += label + value;
      };
      line("Check Digit: ", cx->GetCheckDigit());
      line("Check Digit Scheme Code: ", cx->GetCheckDigitSchemeCode());
      line("Identifier Type Code: ", cx->GetIdentifierTypeCode());
    }
    // Text and hint are both plain here. They need different treatment below: the text is escaped
    // for HTML, the hint is form-encoded because it travels inside a link.
    const std::pair<std::string, std::string> cells[] = {
        {cx->GetIDNumber(), idHint},
        {NamespaceOf(cx->GetAssigningAuthority()), HDHintText(cx->GetAssigningAuthority())},
        {NamespaceOf(cx->GetAssigningFacility()), HDHintText(cx->GetAssigningFacility())}};
    TXMLNode* tr = AddRow(table);
    for (const auto& [text, hint] : cells) {
      const std::string shown = NbspIfBlank(TextToHTML(text));
      // In plain mode the hints are dropped, not shown in another way.
      if (PlainIdentifiers) {
        AddCell(tr, shown)->AddAttribute("class", "dataitems");
      } else {
        TXMLNode* a = tr->AddChild("td")->AddChild("a");
        a->AddAttribute("href", "hint=" + FormEncode(hint));
        a->AddAttribute("class", "hint");
        a->SetText(shown);
      }
    }
    // The title is repeated in the last column of every row and escaped here, so it should be
    // handed in as plain text, unlike the one for AddIdentifierHeader.
    AddCell(tr, NbspIfBlank(TextToHTML(title)));
  }
}

}  // namespace qv
