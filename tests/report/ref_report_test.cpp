// The referral report: allergies, history groups, medication, legend, the
// patient header and its providers, the reset after a failure, and the
// referral body inside the result report's proxy page.
#include "report/ref_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "processing/ref_handler.h"
#include "report/orx_report.h"
#include "report/result_signer.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Renders HL7 referrals to HTML and checks fragments of the resulting text, their order and their
// number. Referral joins the constant segments with the parts a test wants to vary, and the
// fixture parses that text and keeps the handler while the report reads from it. Body renders the
// referral body by itself through WriteProxy, and Page renders a whole page through RenderPage.
// Later tests make a rendering fail and then render again, use a referral from the test data, and
// place the referral body inside the result report's page.
const char* const kMSH = "MSH|^~\\&|GP|CLINIC|SPEC|HOSP|20240105120000||REF^I12|REF1|P|2.3.1";
// The angle brackets in LAB<9> are there for the header test, which expects them escaped.
const char* const kRF1 = "RF1|A^Accepted^HL70283|R^Routine^HL70280|MED^Medical^HL70281|||LAB<9>^X|20240105||20240110";
// Two providers in one constant, separated by a carriage return but without one at the end, since
// Referral adds it. The second number, 99 9/X, holds a space and a slash so that its link shows
// whether the value is encoded.
const char* const kPRD =
    "PRD|RP^Referring provider^HL70286|Smith^Anne^^^Dr|1 Main St^^Brisbane^QLD^4000||||123456A\r"
    "PRD|RT^Referred <to>^HL70286|Jones^Bob^^^Dr|||||99 9/X";
const char* const kPID = "PID|1||1001^^^CLINIC^MR||Citizen^Jane||19800101|F|||1 High St^^Sydney^NSW^2000";
const char* const kHistory =
    "ORC|RE|H1\r"
    "OBR|1|H1||HX1^Past history^L\r"
    "OBX|1|ST|A1^Asthma^L||Since childhood||||||F\r"
    "OBX|2|ST|A2^Appendicectomy^L||1995||||||F";

// The defaults give a referral with a patient and one history group, without allergies or
// medication. A member may hold several segments joined by carriage returns, but no closing one.
struct TParts {
  std::string pid = kPID;
  std::string allergies;
  std::string history = kHistory;
  std::string medications;
};

std::string Referral(const TParts& p) {
  std::string text = std::string(kMSH) + "\r" + kRF1 + "\r" + kPRD + "\r" + p.pid + "\r";
  // An empty part is left out together with its carriage return, so no blank segment gets into the
  // message.
  if (!p.allergies.empty()) text += p.allergies + "\r";
  // History and medication can both begin with an ORC; the PV1 stands between the two.
  text += p.history + "\rPV1|1|O\r";
  if (!p.medications.empty()) text += p.medications + "\r";
  return text;
}

// Counts without overlap, because the search resumes behind each hit: "aa" is found once in "aaa".
// The part must not be empty, or the position would not advance and the loop would not end.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}

class RefReportTest : public ::testing::Test {
 protected:
  std::string Body(const TParts& parts, TReportImageList* images = nullptr) {
    handler_ = CreateREFHandler(Referral(parts));
    TStringBuffer buffer(256, 256);
    GetRefReport().WriteProxy(buffer, handler_->GetREF(), 0, images);
    // The text is already in the test's own buffer, so it can still be copied after the report is
    // released.
    GetRefReport().Release();
    return buffer.CopyText();
  }
  // Unlike Body, this gives the page with its title, patient header and providers, which is why
  // the header tests use it.
  std::string Page(const TParts& parts) {
    handler_ = CreateREFHandler(Referral(parts));
    return GetRefReport().RenderPage(handler_->GetREF(), 0, nullptr);
  }
  Ref<IREFHandler> handler_;
};

TEST_F(RefReportTest, AllergiesOnlyWhenThereAreAny) {
  // Empty braces still bring the default patient and history; allergies and medication are what is
  // missing.
  const std::string none = Body({});
  EXPECT_EQ(none.find("Allergies"), std::string::npos);
  EXPECT_EQ(none.find("<tr><td style=\"spacer\"></td></tr>"), std::string::npos);
  // With a start position of 0, rfind can match at the beginning only, so this is a prefix test:
  // the body opens with an empty table.
  EXPECT_EQ(none.rfind("<table border=\"0\" cellspacing=\"0\" width=\"600\"></table>", 0), 0u) << none;

  TParts two;
  // The first allergy repeats its reaction with a tilde and has a date; the second has markup in
  // its name and ends before the date.
  two.allergies = "AL1|1|DA|PEN^Penicillin^L|SV|Rash~Hives|20230214\rAL1|2|FA|NUT^Pea<nut>^L|MO|Swelling";
  const std::string html = Body(two);
  EXPECT_NE(html.find("<tr class=\"even\"><td colspan=\"5\" class=\"resultsHeader\">Allergies</td></tr>\r\n"
                      "<tr class=\"odd\">\r\n<th>Substance</th><th>Reaction Type</th><th>Severity</th><th>Reaction(s)</th>"
                      "<th>Date</th></tr>\r\n"),
            std::string::npos)
      << html;
  // The repetitions Rash~Hives share one cell, joined by an encoded plus sign, character 43.
  EXPECT_NE(html.find("<td>Rash&#043; &nbsp;Hives</td>"), std::string::npos);
  EXPECT_NE(html.find("<td style=\"color:red; font-weight: bold\">Pea&lt;nut&gt;</td>"), std::string::npos);
  // The heading row is odd, so the first allergy is even and the second odd.
  EXPECT_NE(html.find("<tr class=\"even\"><td style=\"color:red; font-weight: bold\">Penicillin"), std::string::npos);
  EXPECT_NE(html.find("<tr class=\"odd\"><td style=\"color:red; font-weight: bold\">Pea"), std::string::npos);
  // One spacer closes the section, however many allergies it lists.
  EXPECT_EQ(Count(html, "<tr><td style=\"spacer\"></td></tr>"), 1u);
}

TEST_F(RefReportTest, MedicationRowsAlternateUnderAnOddHeading) {
  TParts parts;
  // The first order has a unit, frequency, route and start date. The other two lack them, to show
  // that cells stay in place when their segment or field is absent.
  parts.medications =
      "ORC|NW|D1|||||^BID^^20240101\rRXO|AMOX^Amoxicillin^L|500||mg^mg^L\rRXR|PO^Oral^HL70162\r"
      "ORC|NW|D2\rRXO|PARA^Paracetamol^L|1000\r"
      "ORC|NW|D3\rRXO|IBU^Ibuprofen^L|400";
  const std::string html = Body(parts);
  const size_t heading = html.find("<tr class=\"even\"><td colspan=\"5\" class=\"resultsHeader\">Medication</td></tr>"
                                   "<tr class=\"odd\"><th>Drug</th><th>Dose</th><th>Frequency</th><th>Route</th>"
                                   "<th>Start date</th></tr>");
  // The position comparisons below mean nothing without the heading, so the test stops here if it
  // is missing.
  ASSERT_NE(heading, std::string::npos) << html;
  const size_t first = html.find("<tr class=\"even\"><td>Amoxicillin</td><td>500&nbsp;mg</td><td>BID</td>"
                                 "<td>Oral</td>");
  // Without a unit the dose keeps its trailing &nbsp;, and the missing frequency and route become
  // empty cells, so the columns still line up.
  const size_t second = html.find("<tr class=\"odd\"><td>Paracetamol</td><td>1000&nbsp;</td><td></td><td></td>");
  const size_t third = html.find("<tr class=\"even\"><td>Ibuprofen</td>");
  // npos is the largest size_t. Once the rows are in rising order and the third is not npos, the
  // first two must have been found as well.
  EXPECT_LT(heading, first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(third, std::string::npos) << html;
  EXPECT_NE(html.find("<tr><td style=\"spacer\"></td></tr>", third), std::string::npos);
}

TEST_F(RefReportTest, HistoryGroupsAndTheirObservations) {
  TParts parts;
  // The name is field 4 of the OBR and 21 separators follow it, which puts the C in field 25, the
  // result status. That status brings the remark about an updated result into the heading.
  parts.history =
      "ORC|RE|H1\rOBR|1|H1||HX1^Past <history>^L" + std::string(21, '|') + "C\r"
      "OBX|1|ST|A1^Asthma^L||Since childhood||||||F\r"
      "OBX|2|ST|A1^Asthma^L||Again||||||F\r"
      "OBX|3|ST|A2^Appendicectomy^L||1995||||||F\r"
      "OBR|2|H2||HX2^Notes^L\r"
      "OBX|1|FT|PIT^Note^PIT||301 Seen today||||||F";
  const std::string html = Body(parts);
  EXPECT_NE(html.find("<tr><td colspan=\"5\" class=\"resultsHeader\">Past&nbsp;&lt;history&gt;  (Result has been "
                      "updated since first viewed)<a href=\"hint=ID:+HX1^L\" class=\"ReportTitle\">&#149;</a>"),
            std::string::npos)
      << html;
  // A1 occurs in two observations, but its name is printed for the first one and not repeated.
  EXPECT_EQ(Count(html, ">Asthma<"), 1u) << html;
  EXPECT_NE(html.find(">Appendicectomy<"), std::string::npos);
  // The lone report observation of the second group: one free-text row.
  EXPECT_EQ(Count(html, "class=\"freeText\""), 1u);
  // The observation's value is "301 Seen today"; the leading number does not reach the page.
  EXPECT_NE(html.find("<td colspan=\"5\" class=\"freeText\">Seen&nbsp;today<br></td></tr>"), std::string::npos);
  EXPECT_EQ(Count(html, "<tr></td style=\"spacer\"></tr>\r\n"), 2u);

  // The same report observation beside another writes nothing.
  parts.history = "OBR|1|H1||HX1^Past history^L\rOBX|1|ST|A1^Asthma^L||X||||||F\rOBX|2|FT|PIT^Note^PIT||Seen||||||F";
  const std::string two = Body(parts);
  EXPECT_EQ(two.find("freeText"), std::string::npos) << two;
  EXPECT_EQ(two.find("Seen"), std::string::npos);
}

TEST_F(RefReportTest, LegendShowsOnlyTheFlagsOfTheRows) {
  TParts parts;
  // 180 lies above the range 115-165 and carries the flag H, so the legend needs its red entry.
  // The status is F, so the entry for updated results has to stay out.
  parts.history = "OBR|1|H1||HX1^Bloods^L\rOBX|1|NM|HB^Haemoglobin^L||180|g/L|115-165|H|||F";
  const std::string abnormal = Body(parts);
  EXPECT_NE(abnormal.find("<td><b>Legend: </b>&nbsp; &nbsp;</td>"), std::string::npos) << abnormal;
  EXPECT_NE(abnormal.find("<td bgcolor=\"red\" width=\"12\"></td><td>Result is out of reference range</td>"),
            std::string::npos);
  EXPECT_EQ(abnormal.find("Result has been updated since first seen"), std::string::npos);

  // The default history has no flagged rows, so the legend disappears altogether and leaves no
  // empty heading.
  EXPECT_EQ(Body({}).find("Legend"), std::string::npos);
}

TEST_F(RefReportTest, PatientHeaderAndProviders) {
  struct TCase {
    const char* sex;
    const char* shown;
  };
  // Known codes become words in either case, while an unknown one is shown as it came, but
  // escaped.
  for (const TCase& c : {TCase{"f", "Female"}, TCase{"M", "Male"}, TCase{"U", "U"}, TCase{"<x>", "&lt;x&gt;"}}) {
    TParts parts;
    parts.pid = std::string("PID|1||1001^^^CLINIC^MR||Citizen^Jane||19800101|") + c.sex;
    const std::string html = Page(parts);
    EXPECT_NE(html.find(std::string("<td width=1>") + c.shown + "</td>"), std::string::npos) << c.sex;
  }
  TParts parts;
  // Markup in the family name and in the street. The checks look for the raw text being absent
  // and, for the name, for the escaped form being present.
  parts.pid = "PID|1||1001^^^CLINIC^MR||<b>x</b>^Jane||19800101|F|||1 <High> St^^Sydney^NSW^2000";
  const std::string html = Page(parts);
  EXPECT_EQ(html.find("<b>x</b>"), std::string::npos) << html;
  EXPECT_NE(html.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<High>"), std::string::npos);
  // The cell holds the first component of LAB<9>^X and leaves out the X.
  EXPECT_NE(html.find("<td>LAB&lt;9&gt;</td>"), std::string::npos);
  // Born on 1 January 1980 and referred in January 2024 makes 44. The age therefore follows the
  // dates in the message, and the expectation does not change with the day the test runs.
  EXPECT_NE(html.find("Age:&nbsp;44 years"), std::string::npos);
  // The referring provider first, then the others with their role text.
  const size_t referring = html.find(
      "<tr class=\"odd\"><td><a href=\"action=LookupSTF&hint=Show+details+for+provider+123456A&provider=123456A\">");
  // In the query a space turns into + and a slash into %2f, so 99 9/X reads 99+9%2fX.
  const size_t other = html.find("<tr class=\"even\"><td><a href=\"action=LookupSTF&hint=Show+details+for+provider+"
                                 "99+9%2fX&provider=99+9%2fX\">");
  ASSERT_NE(referring, std::string::npos) << html;
  // A missing second link would be npos and would pass the order check below, so it is ruled out
  // first.
  ASSERT_NE(other, std::string::npos) << html;
  EXPECT_LT(referring, other);
  // The role RP gets a fixed wording with a capital P; the message itself says "Referring
  // provider". The RT provider below keeps the text from the message, escaped.
  EXPECT_NE(html.find("</td><td>Referring Provider</td><td>1 Main St"), std::string::npos);
  EXPECT_NE(html.find("<td>Referred &lt;to&gt;</td>"), std::string::npos);
  EXPECT_NE(html.find("<title>\r\nQuorvane Document\r\n</title>"), std::string::npos);

  // An unreadable birth date: the age cannot be worked out.
  parts.pid = "PID|1||1001^^^CLINIC^MR||Citizen^Jane||1980x|F";
  // A birth date that cannot be read puts a message in the age's place, and the page is still
  // rendered.
  EXPECT_NE(Page(parts).find("Age:&nbsp;Error in age calculation"), std::string::npos);
}

TEST_F(RefReportTest, TheModuleIsResetAfterAFailure) {
  handler_ = CreateREFHandler(Referral({}));
  Ref<IMESSAGE_REF> ref = handler_->GetREF();
  TStringBuffer buffer(256, 256);
  // A cursor that cannot read its allergies fails the rendering.
  class TBrokenReferral : public TebInterfacedObject, public IMESSAGE_REF {
   public:
    // Wraps a sound referral and passes its calls on, apart from the allergy count and
    // NoOperation, so that the rendering fails at one chosen point.
    explicit TBrokenReferral(Ref<IMESSAGE_REF> inner) : in(std::move(inner)) {}
    Ref<IMSH> GetMSH() override { return in->GetMSH(); }
    // The wrapped referral has no AL1 segment. Announcing one makes the rendering ask for
    // GetAL1(0), which the inner referral cannot supply.
    int32_t GetAL1Count() override { return 1; }
    Ref<IAL1> GetAL1(int32_t i) override { return in->GetAL1(i); }
    Ref<IREFGoals> GetGoals() override { return in->GetGoals(); }
    int32_t GetHistoryIndex() override { return in->GetHistoryIndex(); }
    int32_t GetDrugCount() override { return in->GetDrugCount(); }
    int32_t GetDrugIndex() override { return in->GetDrugIndex(); }
    Ref<IOBR> GetOBR() override { return in->GetOBR(); }
    Ref<IOBX> GetOBX() override { return in->GetOBX(); }
    int32_t GetOBXIndex() override { return in->GetOBXIndex(); }
    Ref<IORC> GetORC() override { return in->GetORC(); }
    int32_t GetORCCount() override { return in->GetORCCount(); }
    Ref<IREFPathways> GetPathways() override { return in->GetPathways(); }
    Ref<IPID> GetPID() override { return in->GetPID(); }
    Ref<IPRD> GetPRD(int32_t i) override { return in->GetPRD(i); }
    Ref<IREFProblems> GetProblems() override { return in->GetProblems(); }
    Ref<IPV1> GetPV1() override { return in->GetPV1(); }
    int32_t GetPV1Count() override { return in->GetPV1Count(); }
    Ref<IPV2> GetPV2() override { return in->GetPV2(); }
    Ref<IRF1> GetRF1() override { return in->GetRF1(); }
    Ref<IRXC> GetRXC() override { return in->GetRXC(); }
    int32_t GetRXCCount() override { return in->GetRXCCount(); }
    int32_t GetRXCIndex() override { return in->GetRXCIndex(); }
    Ref<IRXO> GetRXO() override { return in->GetRXO(); }
    Ref<IORC> GetRXO_ORC() override { return in->GetRXO_ORC(); }
    Ref<IRXR> GetRXR() override { return in->GetRXR(); }
    int32_t GetRXRCount() override { return in->GetRXRCount(); }
    int32_t GetRXRIndex() override { return in->GetRXRIndex(); }
    int32_t GetHistoryCount() override { return in->GetHistoryCount(); }
    int32_t GetOBXCount() override { return in->GetOBXCount(); }
    int32_t GetPRDCount() override { return in->GetPRDCount(); }
    int32_t GetPV2Count() override { return in->GetPV2Count(); }
    void SetHistoryIndex(int32_t i) override { in->SetHistoryIndex(i); }
    void SetDrugIndex(int32_t i) override { in->SetDrugIndex(i); }
    void SetOBXIndex(int32_t i) override { in->SetOBXIndex(i); }
    void NoOperation(int32_t) override {}
    void SetRXCIndex(int32_t i) override { in->SetRXCIndex(i); }
    void SetRXRIndex(int32_t i) override { in->SetRXRIndex(i); }
    Ref<IMESSAGE_REF> in;
  };
  // No Release follows the failed call, so the report has to put itself back in order for the Body
  // call below to succeed.
  EXPECT_THROW(GetRefReport().WriteProxy(buffer, MakeRef<TBrokenReferral>(ref), 0, nullptr), std::exception);
  // The next rendering starts clean.
  EXPECT_NE(Body({}).find("</table>"), std::string::npos);
}

TEST_F(RefReportTest, TheProjectsReferralRendersAsAWholePage) {
  handler_ = CreateREFHandler(FileToString((std::filesystem::path(QV_TESTDATA_DIR) / "models" / "referral.ref").string()));
  TReportImageList images;
  // The 1 selects the printer's version, where Body and Page pass 0. The list collects the images
  // of the page and is expected to stay empty for this referral.
  const std::string html = GetRefReport().RenderPage(handler_->GetREF(), 1, &images);
  EXPECT_EQ(html.rfind("<html>", 0), 0u);
  EXPECT_NE(html.find("</html>"), std::string::npos);
  EXPECT_NE(html.find(">Amoxicillin&nbsp;with&nbsp;clavulanate</td>"), std::string::npos) << html;
  EXPECT_NE(html.find("<td>Oral</td>"), std::string::npos);
  EXPECT_EQ(Count(html, "class=\"resultsHeader\">"), 6u) << html;  // providers, allergies, 3 groups, medication
  // For the printer the screen-only link bar is commented out.
  EXPECT_NE(html.find("<!--"), std::string::npos);
  EXPECT_TRUE(images.empty());
}

// Answers None whatever message it is given, so signatures play no part in the two pages compared
// below.
class TQuietSigner : public TebInterfacedObject, public IResultSigner {
 public:
  TResultSignatureState ProcessSignatures(IMESSAGE_ORX&) override { return TResultSignatureState::None; }
};

TEST_F(RefReportTest, TheResultReportsProxyPageCarriesTheReferral) {
  Ref<IResultSigner> signer = MakeRef<TQuietSigner>();
  RegisterPKISigner(signer);
  TParts parts;
  parts.allergies = "AL1|1|DA|PEN^Penicillin^L|SV|Rash";
  handler_ = CreateREFHandler(Referral(parts));
  Ref<IMESSAGE_REF> ref = handler_->GetREF();
  // The referral object also serves as a result message, which is what lets the result report take
  // it. The report is acquired here and must be released on each way out of the test.
  TdmHTMLORXReport& report = AcquireHTMLORXReport(As<IMESSAGE_ORX>(ref));
  std::string without, with;
  try {
    // Content is taken twice from the same report and message, so the referral context is the one
    // thing that differs.
    without = report.ProxyREFProducer.Content();
    report.SetReferralContext(ref);
    with = report.ProxyREFProducer.Content();
  } catch (...) {
    // The context is cleared before the report goes back, so that its next user does not inherit
    // this referral. The normal path below keeps the same order.
    report.SetReferralContext(nullptr);
    ReleaseHTMLORXReport(report);
    throw;
  }
  report.SetReferralContext(nullptr);
  // The release comes before the checks because a failing ASSERT returns from the test at once and
  // would skip it.
  ReleaseHTMLORXReport(report);
  // The message contains the allergy in both renderings; without the context the result report
  // does not show it.
  EXPECT_EQ(without.find("Allergies"), std::string::npos);
  const size_t body = with.find("<td colspan=\"5\" class=\"resultsHeader\">Allergies</td>");
  ASSERT_NE(body, std::string::npos) << with;
  EXPECT_NE(with.find(">Past&nbsp;history", body), std::string::npos);
  // The referral has to end up inside the page, not appended behind it.
  EXPECT_LT(body, with.find("</body>"));
  // The result report's own patient header, once.
  EXPECT_EQ(Count(with, "Patient:&nbsp;"), 1u);
}

}  // namespace
}  // namespace qv
