// The person rows, the patient details report, the staff report and the
// patient and provider pages with their events.
#include <gtest/gtest.h>

#include "config/framework_config.h"
#include "framework/framework.h"
#include "hl7/hl7_datetime.h"
#include "report/pid_html_report.h"
#include "report/stf_html_page.h"
#include "report/stf_html_report.h"
#include "html_setting_guard.h"
#include "report_test_segments.h"
#include "rights_guard.h"
#include "security/login.h"

namespace qv {
namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}

// The HL7 date of a day some years from today.
std::string YearsFromNow(int years, int days = 0) {
  return IncHL7Years(AddDaysToHL7Date(DateToHL7DT(Now()), days), years);
}

using test::TSettingGuard;

class TDialGuard {
 public:
  explicit TDialGuard(bool value) : dial_(GetFrameworkConfig()->GetDialPhoneConfig()), before_(dial_->GetDialEnabled()) {
    dial_->SetDialEnabled(value);
  }
  ~TDialGuard() { dial_->SetDialEnabled(before_); }

 private:
  Ref<IDialPhoneConfig> dial_;
  bool before_;
};

using test::TRightsGuard;
using test::kEditSTFRight;

// Segment fields by number: {{3, "Smith^John"}} gives "||Smith^John".
std::string Fields(std::initializer_list<std::pair<int, const char*>> fields) {
  std::vector<std::string> out;
  for (const auto& [n, v] : fields) {
    if (out.size() < static_cast<size_t>(n)) out.resize(n);
    out[n - 1] = v;
  }
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) text += (i ? "|" : "") + out[i];
  return text;
}

class TTestPerson : public TPersonHTMLReportGenerator {
 public:
  std::string GetValue(const std::string& name) override {
    for (const auto& [n, v] : values)
      if (n == name) return v;
    return {};
  }
  std::vector<std::pair<std::string, std::string>> values;
};

TEST(PersonRows, PhoneNumbersAreNormalised) {
  struct TCase {
    const char* written;
    const char* normalised;
  };
  for (const TCase& c : {TCase{"+61 (0)7 5555 1234", "0755551234"}, TCase{"+61 7 5555 1234", "0755551234"},
                         TCase{"0011 234 567", "0011234567"}, TCase{"(0011) 61-75", "00116175"}, TCase{"612345678901", "02345678901"},
                         TCase{"07 5555 1234 ext 12", "075555123412"}, TCase{"*31#", "*31#"}})
    EXPECT_EQ(TPersonHTMLReportGenerator::NormalisePhoneNumber(c.written), c.normalised) << c.written;
}

TEST(PersonRows, AgeOfABirthDate) {
  EXPECT_EQ(TPersonHTMLReportGenerator::FormatAge(YearsFromNow(-120, -1)), "N/A");
  EXPECT_EQ(TPersonHTMLReportGenerator::FormatAge(YearsFromNow(1)), "N/A");
  EXPECT_EQ(TPersonHTMLReportGenerator::FormatAge("not a date"), "N/A");
  EXPECT_EQ(TPersonHTMLReportGenerator::FormatAge(YearsFromNow(-40, -1)), "40 years");
  const std::string young = YearsFromNow(-18, 2);
  {
    TSettingGuard on(&IHTMLConfig::GetHighlightPatientsUnder18, &IHTMLConfig::SetHighlightPatientsUnder18, true);
    EXPECT_EQ(TPersonHTMLReportGenerator::FormatAge(young), "<span class=\"ageUnder18\">17 years</span>");
    EXPECT_EQ(TPersonHTMLReportGenerator::FormatAge(YearsFromNow(1)), "N/A");
  }
  TSettingGuard off(&IHTMLConfig::GetHighlightPatientsUnder18, &IHTMLConfig::SetHighlightPatientsUnder18, false);
  EXPECT_EQ(TPersonHTMLReportGenerator::FormatAge(young), "17 years");
}

TEST(PersonRows, SmallValues) {
  EXPECT_EQ(TPersonHTMLReportGenerator::FormatBirthOrder("0"), "");
  EXPECT_EQ(TPersonHTMLReportGenerator::FormatBirthOrder("2"), "2");
  for (const char* yes : {"y", "YES", "1", "Yup"}) EXPECT_TRUE(TPersonHTMLReportGenerator::IsYes(yes)) << yes;
  for (const char* no : {"", "N", "0", "no"}) EXPECT_FALSE(TPersonHTMLReportGenerator::IsYes(no)) << no;
  EXPECT_EQ(TPersonHTMLReportGenerator::DescribeTableCode("1", ""), "");
  EXPECT_THROW(TPersonHTMLReportGenerator::DescribeTableCode("", "F"), std::exception);
  EXPECT_THROW(TSTFHtmlReportGenerator::DescribeStaffCode("", "F"), std::exception);
  EXPECT_EQ(TPersonHTMLReportGenerator::FormatLicence(nullptr), "");
  EXPECT_EQ(TPersonHTMLReportGenerator::FormatSpouseName(nullptr), "");

  TTestPerson person;
  person.PersonKind = 7;
  TStringBuffer buffer(256, 256);
  EXPECT_THROW(person.WriteAddressDetails(buffer, nullptr), std::exception);
}

TEST(PersonRows, DatumRows) {
  TTestPerson person;
  TStringBuffer buffer(256, 256);
  person.WriteDatumRow(buffer, "A:", "", "B:", "");
  EXPECT_EQ(buffer.CopyText(), "");
  person.WriteDatumRow(buffer, "A:", "1", "B:", "");
  EXPECT_EQ(buffer.CopyText(),
            " <tr class=\"odd\" valign=\"top\">\r\n  <td class=\"dataheading\">A:</td>\r\n  <td>1</td>\r\n"
            "  <td class=\"dataheading\">&nbsp;</td>\r\n  <td>&nbsp;</td>\r\n </tr>\r\n");
}

TEST(PersonRows, TextAddressAndContactBlocks) {
  test::TSegmentMaker make;
  Ref<IPID> pid = make.PID(Fields({{1, "1"}, {5, "Citizen^Jane"}, {8, "F"},
                                   {11, "1 Work St^^Brisbane^QLD^4000^^B~2 Odd St^^X^^^^X"},
                                   {13, "+61 (0)7 5555 1234^PRN^PH~07 3333 1111^WPN^PH"}}));
  TPIDHtmlReportGenerator person(pid);
  TStringBuffer addresses(256, 256);
  person.WriteAddressDetails(addresses, pid->GetPatient_Address_List());
  const std::string a = addresses.CopyText();
  EXPECT_NE(a.find(">Home Address Details</td>"), std::string::npos) << a;
  EXPECT_NE(a.find(">Business Address Details</td>"), std::string::npos);
  EXPECT_NE(a.find("  <td colspan=\"2\">&nbsp;</td>\r\n  <td colspan=\"2\">1&nbsp;Work&nbsp;St</td>"),
            std::string::npos)
      << a;
  EXPECT_EQ(a.find("Odd"), std::string::npos);

  TDialGuard dial(true);
  TStringBuffer contacts(256, 256);
  person.WriteContactDetails(contacts, pid->GetPhone_Number_Home_List(), pid->GetPhone_Number_Business_List());
  const std::string c = contacts.CopyText();
  EXPECT_NE(c.find("<td>Telephone:</td><td><a href=\"action=DIAL_NUMBER&hint=Dial+0755551234&PHONENO=0755551234\" "
                   "class=\"Action\">+61&nbsp;(0)7&nbsp;5555&nbsp;1234</a></td>"),
            std::string::npos)
      << c;
  // The work number is a business number, on the right without a dial link.
  EXPECT_NE(c.find("<td>Telephone:</td><td>07&nbsp;3333&nbsp;1111</td>"), std::string::npos) << c;
}

TEST(PersonRows, EachPartOfAnAddressHasItsOwnLine) {
  test::TSegmentMaker make;
  Ref<IPID> pid = make.PID(Fields({{1, "1"}, {5, "Citizen^Jane"}, {11, "1 Work St^Level 2^Brisbane^QLD^4000^NZL^B"}}));
  TPIDHtmlReportGenerator person(pid);
  TStringBuffer buffer(256, 256);
  person.WriteAddressDetails(buffer, pid->GetPatient_Address_List());
  const std::string a = buffer.CopyText();
  // The business column, one row per line, in the address display's order.
  std::vector<std::string> lines;
  const std::string cell = "  <td colspan=\"2\">&nbsp;</td>\r\n  <td colspan=\"2\">";
  for (size_t at = 0; (at = a.find(cell, at)) != std::string::npos; at += cell.size())
    lines.push_back(a.substr(at + cell.size(), a.find("</td>", at + cell.size()) - at - cell.size()));
  ASSERT_EQ(lines.size(), 4u) << a;
  EXPECT_EQ(lines[0], "Level&nbsp;2");
  EXPECT_EQ(lines[1], "1&nbsp;Work&nbsp;St");
  EXPECT_EQ(lines[2], "Brisbane&nbsp;QLD&nbsp;4000");
  EXPECT_FALSE(lines[3].empty());  // the country
}

TEST(PersonRows, ElementBlocks) {
  test::TSegmentMaker make;
  // Home numbers only, of three kinds, for a staff member.
  Ref<ISTF> stf = make.Make<ISTF>(
      "STF|" + Fields({{1, "K1"}, {3, "Smith^John"}, {10, "1 111^PRN^FX~2 222^PRN^PH~3 333^PRN^CP"},
                       {11, "5 <Home> St^^Brisbane^QLD^4000^^H~9 Office Rd^^Sydney^NSW^2000"}}));
  TSTFHtmlReportGenerator person(stf);
  TNativeHTML page;
  TXMLNode* table = page.Body()->AddChild("table");
  person.AddContactDetails(table, stf->GetPhone_List(), nullptr);
  person.AddAddressDetails(table, stf->GetOffice_Home_Address_List());
  const std::string html = page.GetHTML();
  EXPECT_NE(html.find("<td colspan=\"2\" class=\"dataheading\" /><td colspan=\"2\" class=\"dataheading\">Other "
                      "Contact Details</td>"),
            std::string::npos)
      << html;
  const size_t tel = html.find("Telephone:"), mobile = html.find("Mobile:"), fax = html.find("Fax:");
  EXPECT_LT(tel, mobile);
  EXPECT_LT(mobile, fax);
  EXPECT_NE(html.find("<span class=\"tel\">2&nbsp;222</span>"), std::string::npos);
  // The office address (type empty: business) in the structured form, the home one on one line.
  EXPECT_NE(html.find("<div class=\"adr\"><span class=\"street-address\">9&nbsp;Office&nbsp;Rd</span><br />"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find("<Home>"), std::string::npos);
  EXPECT_NE(html.find("&lt;Home&gt;"), std::string::npos);
}

class PIDReportTest : public ::testing::Test {
 protected:
  std::string Render(const std::string& fields) {
    Ref<IPID> pid = make_.PID(fields);
    TdmHTMLPIDReport report;
    report.SetPID(pid);
    std::string html;
    report.Render(html);
    return html;
  }
  test::TSegmentMaker make_;
};

TEST_F(PIDReportTest, IdentifierBlocks) {
  const std::string external = Render("1|E77^^^CLIN||||Citizen^Jane");
  EXPECT_EQ(Count(external, "<td>External</td>"), 1u) << external;
  EXPECT_EQ(Count(external, "class=\"hint\""), 3u);
  EXPECT_NE(external.find("<td><a href=\"hint=\" class=\"hint\">E77</a></td>"), std::string::npos) << external;

  const std::string alternate = Render("1|||A1^^^X~A2^7^M10^Y||Citizen^Jane");
  EXPECT_EQ(Count(alternate, "<td>Alternate</td>"), 2u) << alternate;
  EXPECT_NE(alternate.find(">A1</a>"), std::string::npos);
  EXPECT_NE(alternate.find("hint=Check+Digit%3a+7%0d%0aCheck+Digit+Scheme+Code%3a+M10\" class=\"hint\">A2</a>"),
            std::string::npos)
      << alternate;
  EXPECT_EQ(alternate.find("External"), std::string::npos);

  EXPECT_EQ(Render("1||||Citizen^Jane").find("Identifier</th>"), std::string::npos);
}

TEST_F(PIDReportTest, NamesAndValues) {
  const std::string html = Render(Fields({{1, "1"},
                                          {5, "<b>x</b>^Jane^^^^^L~Doe^Jo^^^^^A~Roe^Ann^^^^^P"},
                                          {7, "19800101"},
                                          {8, "f"},
                                          {23, "Hospital"},
                                          {25, "0"}}));
  EXPECT_EQ(html.find("<b>x</b>"), std::string::npos);
  EXPECT_NE(html.find("<th colspan=\"3\" class=\"underline\">Jane&nbsp;&lt;b&gt;x&lt;/b&gt;"), std::string::npos)
      << html;
  EXPECT_NE(html.find("<td class=\"dataheading\">Also Known As:</td>"), std::string::npos);
  EXPECT_NE(html.find("Jo&nbsp;Doe&nbsp;&nbsp;&nbsp;<small>Alias&nbsp;Name</small>"), std::string::npos) << html;
  EXPECT_EQ(Count(html, "<small>"), 1u);
  EXPECT_NE(html.find("<td class=\"dataheading\">Spouse's&nbsp;Name:</td>\r\n  <td>Ann&nbsp;Roe</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"dataheading\">Place of Birth:</td>\r\n  <td>Hospital</td>"), std::string::npos);
  // No multiple birth and a birth order of 0: the row is left out.
  EXPECT_EQ(html.find("Multiple Birth:"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"action=back&hint=Go+back+to+previous+page\">Go back</a>"), std::string::npos);
  EXPECT_NE(html.find("<style type=\"text/css\">"), std::string::npos);

  // A race coded in another system shows its own text; a multiple birth "Y" shows "Yes".
  const std::string more = Render(Fields({{1, "1"}, {5, "Citizen^Jane"}, {10, "2106-3^White <x>^CDCREC"}, {24, "Y"}}));
  EXPECT_NE(more.find("<td class=\"dataheading\">Race:</td>\r\n  <td>White&nbsp;&lt;x&gt;</td>"), std::string::npos)
      << more;
  EXPECT_NE(more.find("<td class=\"dataheading\">Multiple Birth:</td>\r\n  <td>Yes</td>\r\n"
                      "  <td class=\"dataheading\">&nbsp;</td>"),
            std::string::npos)
      << more;
}

TEST(PersonPages, PatientPage) {
  test::TSegmentMaker make;
  auto page = MakeRef<TPIDHTMLPage>(make.PID("1||||Citizen^Jane"));
  EXPECT_NE(page->GetContent(0, 0).find("Patient&nbsp;Details"), std::string::npos);
  Ref<IDisplayData> data = page->GetDisplayData();
  EXPECT_EQ(data->DataKind(), 5);
  EXPECT_TRUE(data->HasData());
  EXPECT_TRUE(data->GetPID());
  EXPECT_TRUE(data->DataObject());
  EXPECT_FALSE(data->IsResult());

  // A licence expiry that is no date fails the rendering.
  auto broken = MakeRef<TPIDHTMLPage>(make.PID(Fields({{1, "1"}, {5, "Citizen^Jane"}, {20, "D1^QLD^<never>"}})));
  const std::string html = broken->GetContent(0, 0);
  EXPECT_EQ(html.rfind("<html><body>", 0), 0u) << html;
  EXPECT_NE(html.find(":"), std::string::npos);
  EXPECT_EQ(html.find("<never>"), std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 14), "</body></html>");
}

class STFReportTest : public ::testing::Test {
 protected:
  Ref<ISTF> STF(const std::string& fields) { return make_.Make<ISTF>("STF|" + fields); }
  test::TSegmentMaker make_;
};

TEST_F(STFReportTest, NameStateAndValues) {
  Ref<IebSTFhtmlGeneration> report = CreateSTFHtmlGeneration();
  report->SetSTF(STF(Fields({{1, "K123^Key"}, {3, "<b>x</b>^John^^^^MBBS"}, {5, "M"}, {18, "GP <1>"}, {20, "X"}})));
  const std::string html = report->GetHTML();
  EXPECT_NE(html.find("  (K123)  "), std::string::npos) << html;
  EXPECT_EQ(html.find("<b>x</b>"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(html.find(">I (Not Online)</th>"), std::string::npos) << html;
  EXPECT_NE(html.find(">GP&nbsp;&lt;1&gt;</th>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"dataheading\">Employment&nbsp;Status:</td><td>(X)</td>"), std::string::npos)
      << html;
  EXPECT_NE(html.find("<title>Provider information</title>"), std::string::npos);
  EXPECT_NE(html.find("XHTML 1.0 Transitional"), std::string::npos);
  EXPECT_NE(html.find("<b>Backup Persons: </b>&nbsp;"), std::string::npos);
  // No identifiers: no identifier block; the STF is dropped after each page.
  EXPECT_EQ(html.find(">Identifier<"), std::string::npos);
  EXPECT_TRUE(report->GetSTF());

  // A provider number is shown in place of STF-1.
  report->SetSTF(STF("K123^Key|0123456A^^^AUSHICPR^UPIN|Smith^John"));
  EXPECT_NE(report->GetHTML().find("  (0123456A)  "), std::string::npos);
}

TEST_F(STFReportTest, LinksAndIdentifiers) {
  const Ref<ISTF> stf = STF("K1|0123456A^^^AUSHICPR^UPIN|Smith^John");
  Ref<IebSTFhtmlGeneration> report = CreateSTFHtmlGeneration();
  report->SetNoLinks(true);
  report->SetSTF(stf);
  const std::string plain = report->GetHTML();
  EXPECT_NE(plain.find("<td class=\"dataitems\">0123456A</td>"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("action=VIEWSTF"), std::string::npos);
  EXPECT_EQ(plain.find("class=\"hint\""), std::string::npos);

  report->SetNoLinks(false);
  {
    TRightsGuard none(0);
    const std::string viewOnly = report->GetHTML();
    EXPECT_NE(viewOnly.find("action=VIEWSTF"), std::string::npos);
    EXPECT_EQ(viewOnly.find("action=Edit"), std::string::npos);
    EXPECT_NE(viewOnly.find("<a href=\"hint=Medicare+Provider+number\" class=\"hint\">AUSHICPR</a>"),
              std::string::npos)
        << viewOnly;
  }
  TRightsGuard edit(kEditSTFRight);
  if (!edit.Installed()) GTEST_SKIP() << "no login service";
  const std::string both = report->GetHTML();
  const size_t editLink = both.find("<a href=\"action=Edit&amp;hint=Edit+staff+details&amp;refresh=1\">Edit</a> ");
  ASSERT_NE(editLink, std::string::npos) << both;
  EXPECT_LT(editLink, both.find("<a href=\"action=VIEWSTF&amp;hint=View+staff+details&amp;refresh=1\">View</a>"));
}

class TFakeEditor : public TebInterfacedObject, public ISTFPageEditor {
 public:
  TFakeEditor(Ref<ISTF> stf, Ref<ISTF> edited, bool confirm) : stf_(std::move(stf)), edited_(std::move(edited)), confirm_(confirm) {}
  bool Edit() override {
    ++edits;
    if (confirm_) stf_ = edited_;
    return confirm_;
  }
  void View() override { ++views; }
  Ref<ISTF> GetSTF() override { return stf_; }
  int edits = 0, views = 0;

 private:
  Ref<ISTF> stf_, edited_;
  bool confirm_;
};

TEST_F(STFReportTest, StaffPage) {
  const Ref<ISTF> stf = STF("K1|0123456A^^^AUSHICPR^UPIN|Smith^John");
  {
    TRightsGuard edit(kEditSTFRight);
    auto hidden = MakeRef<TSTFHTMLPage>(stf, false);
    EXPECT_EQ(hidden->GetContent(0, 0).find("action=VIEWSTF"), std::string::npos);
    auto shown = MakeRef<TSTFHTMLPage>(stf, true);
    if (edit.Installed()) { EXPECT_NE(shown->GetContent(0, 0).find("action=Edit"), std::string::npos); }
  }
  auto page = MakeRef<TSTFHTMLPage>(stf, false);
  const std::string before = page->GetContent(0, 0);

  // No editor installed: Edit counts as cancelled, yet it is handled.
  auto edit = MakeRef<THTMLPageEvent>(nullptr, nullptr, "action=Edit&hint=Edit+staff+details&refresh=1");
  bool handled = false;
  page->DoAction(*edit, handled);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(edit->GetHasResult());
  EXPECT_EQ(page->GetContent(0, 0), before);

  auto clear = MakeRef<THTMLPageEvent>(nullptr, nullptr, "action=ClearGraphs");
  handled = false;
  page->DoAction(*clear, handled);
  EXPECT_TRUE(handled);
  EXPECT_FALSE(clear->GetHasResult());

  auto other = MakeRef<THTMLPageEvent>(nullptr, nullptr, "action=Other");
  handled = true;
  page->DoAction(*other, handled);
  EXPECT_FALSE(handled);
  EXPECT_FALSE(other->FindControl("X"));

  // An editor that the user cancels, then one the user confirms.
  const Ref<ISTF> edited = STF("K1|0123456A^^^AUSHICPR^UPIN|Jones^Mary");
  for (bool confirm : {false, true}) {
    Ref<TFakeEditor> editor;
    SetSTFPageEditorMaker([&](const Ref<ISTF>& s) {
      editor = MakeRef<TFakeEditor>(s, edited, confirm);
      return Ref<ISTFPageEditor>(editor);
    });
    auto fresh = MakeRef<TSTFHTMLPage>(stf, false);
    const std::string first = fresh->GetContent(0, 0);
    handled = false;
    fresh->DoAction(*edit, handled);
    EXPECT_TRUE(handled);
    const std::string after = fresh->GetContent(0, 0);
    EXPECT_EQ(after.find("Jones") != std::string::npos, confirm) << confirm;
    EXPECT_EQ(after == first, !confirm);
    auto view = MakeRef<THTMLPageEvent>(nullptr, nullptr, "action=viewstf");
    handled = false;
    fresh->DoAction(*view, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(editor->views, 1);
    EXPECT_EQ(editor->edits, 1);
  }
  SetSTFPageEditorMaker(nullptr);

  // Without an STF: the number taken at creation, escaped.
  auto empty = MakeRef<TSTFHTMLPage>(nullptr, true);
  EXPECT_EQ(empty->GetContent(0, 0),
            "<html><style>BODY { font-family:tahoma,arial,verdana,helv; font-size:12px; }</style><body>No staff data "
            "available for provider <b></b>.</body></html>");
  auto numbered = MakeRef<TSTFHTMLPage>(STF("K1|<9>^^^AUSHICPR^UPIN|Smith^John"), true);
  numbered->SetSTF(nullptr);
  EXPECT_NE(numbered->GetContent(0, 0).find("provider <b>&lt;9&gt;</b>."), std::string::npos);
}

TEST(PersonPages, EventsAndControls) {
  THTMLControlContainer controls;
  Ref<IInterface> edit = MakeRef<TebInterfacedObject>();
  controls.Controls.push_back({"EDIT1", edit});
  auto event = MakeRef<THTMLPageEvent>(nullptr, &controls, "action=x");
  EXPECT_EQ(event->FindControl("edit1"), edit);
  EXPECT_FALSE(event->FindControl("other"));
  EXPECT_EQ(event->GetLinkText(), "action=x");
  EXPECT_EQ(event->GetResult()->GetHasResult(), false);
  event->SetResultInterface(edit);
  EXPECT_EQ(event->GetResultInteger(), 0);
  event->SetResultInteger(4);
  EXPECT_EQ(event->GetResultInteger(), 4);
  EXPECT_FALSE(event->GetResultInterface());
  EXPECT_TRUE(event->GetHasResult());
  EXPECT_FALSE(event->HasObject());
}

}  // namespace
}  // namespace qv
