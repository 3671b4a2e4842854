// The result report page: the result table and its rows, the link bar, the
// legend, the footer, the headers and the one-borrower rule.
#include "report/orx_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/framework_config.h"
#include "platform/sys_exceptions.h"
#include "processing/orx_handler.h"
#include "report/obx_html_line_kinds.h"
#include "report/orx_header.h"
#include "report/html_test_pages.h"
#include "report/html_text.h"
#include "report/result_signer.h"
#include "report/series_grapher.h"
#include "html_setting_guard.h"
#include "report_test_segments.h"
#include "util/encoders.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Renders result report pages from HL7 text and checks fragments of the HTML, their order and
// their number. ORXReportTest builds a message, selects an order group, borrows the shared report
// module, renders and gives the module back; DataLineTest adds fake helpers for graphs and images.
// TQuietSigner answers the signature check with a state the test picks and counts the calls.
// Signer, helpers and HTML settings are global, so fixtures and guards limit them to one test. The
// sanitiser and line factory tests call their functions directly, without a page.
class TQuietSigner : public TebInterfacedObject, public IResultSigner {
 public:
  TResultSignatureState ProcessSignatures(IMESSAGE_ORX&) override {
    ++calls;
    return state;
  }
  int calls = 0;
  // With None the page carries no signature warning, so tests about other things are not affected
  // by the signer.
  TResultSignatureState state = TResultSignatureState::None;
};

using test::TSettingGuard;

// Neither this nor the patient segment ends with a carriage return; the code that joins the
// segments adds it.
const char* const kMSH = "MSH|^~\\&|LAB|FAC^1.2^ISO|QV|QV|20240101120000||ORU^R01|1|P|2.3.1";
const char* const kPID = "PID|1||123^^^^MR||Citizen^Jane||19800101|F|||1 High St^^Sydney^NSW^2000";

// The members are the knobs of a rendering: a test sets media_, showExtra_ or the signer's state
// first and then calls Render. The handler stays in the fixture, so it outlives the page made from
// it.
class ORXReportTest : public ::testing::Test {
 protected:
  // The signer in force has to be fetched before the fake one is registered. The other way round,
  // the fake would be saved and TearDown would leave it in place.
  void SetUp() override {
    saved_ = GetPKISignerOrNil();
    RegisterPKISigner(signer_);
  }
  void TearDown() override { RegisterPKISigner(saved_); }

  // GetPKISigner raises when no signer is registered. Turning that into null lets TearDown restore
  // the unregistered state, because RegisterPKISigner takes null.
  static Ref<IResultSigner> GetPKISignerOrNil() {
    try {
      return GetPKISigner();
    } catch (const std::exception&) {
      return nullptr;
    }
  }

  // The page of the first order group of the message made of the segments.
  std::string Render(const std::string& obr, const std::vector<std::string>& obxs, bool forWeb = false,
                     TReportImageList* images = nullptr, bool alternative = false, const std::string& pid = kPID) {
    // Segments are ended with a carriage return and come in a fixed order: header, patient, order,
    // then its observations. An empty observation list gives an order without results.
    std::string text = std::string(kMSH) + "\r" + pid + "\r" + obr + "\r";
    for (const std::string& obx : obxs) text += obx + "\r";
    return RenderMessage(text, 0, forWeb, images, alternative);
  }

  // The page of one order group of the first message of the text.
  std::string RenderMessage(const std::string& text, int32_t order, bool forWeb = false,
                            TReportImageList* images = nullptr, bool alternative = false) {
    handler_ = CreateORXHandler(text);
    Ref<IMESSAGE_ORX> orx = handler_->SelectResult(0, 0, order);
    // The module is one shared object with a single borrower at a time, so a release has to follow
    // on both ways out of this method.
    TdmHTMLORXReport& report = AcquireHTMLORXReport(orx);
    report.SetAlternativeDisplay(alternative);
    report.ShowExtra = showExtra_;
    std::string html;
    try {
      report.RenderHTML(images, media_, html, forWeb, 1);
    } catch (...) {
      // ShowExtra belongs to the shared module, so it goes back to true before the release;
      // otherwise a false set for this page would reach the next borrower. Without the release
      // here, a failed rendering would make the next Acquire fail its assertion and hide the real
      // error.
      report.ShowExtra = true;
      ReleaseHTMLORXReport(report);
      throw;
    }
    report.ShowExtra = true;
    ReleaseHTMLORXReport(report);
    return html;
  }

  // The search resumes after the end of each match, so overlapping occurrences are not counted.
  // The part must not be empty: the position would never advance and the loop would not end.
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
    return n;
  }

  // The medium handed to RenderHTML; 1 is the printer.
  uint8_t media_ = 0;
  bool showExtra_ = true;
  Ref<TQuietSigner> signer_ = MakeRef<TQuietSigner>();
  Ref<IResultSigner> saved_;
  Ref<IORXHandler> handler_;
};

// Ends at field 7. Eighteen more pipes reach the result status in field 25, and twenty-five reach
// the interpreter in 32.
const char* const kOBR = "OBR|1||LAB123^FAC^1.2^ISO|FBC^Full blood count^L|||20240101100000";

TEST_F(ORXReportTest, UsualViewHeaderRowsAndLegend) {
  const std::string html = Render(std::string(kOBR) + "||||||||||||||||||C",
                                  {"OBX|1|NM|HB^Haemoglobin^L||180|g/L|115-165|H|||F",
                                   "OBX|2|NM|WCC^White cells^L||7.0|x10*9/L|4-11||||F"});
  // Status C in field 25 adds the "updated since first viewed" text. Blanks in the title are
  // written as &nbsp;, while those of the suffix stay plain.
  EXPECT_NE(html.find("<tr><td colspan=\"5\" class=\"resultsHeader\">Full&nbsp;blood&nbsp;count  (Result has been "
                      "updated since first viewed)<a href=\"hint=ID:+FBC^L\" class=\"ReportTitle\">&#149;</a></td></tr>"),
            std::string::npos)
      << html;
  // The first observation carries flag H, so its row is red and bold on top of its alternating
  // class. The second has no flag and keeps the bare class.
  EXPECT_NE(html.find("<tr class=\"odd\"style= \"color:red; font-weight:bold;\">\r\n"), std::string::npos);
  EXPECT_NE(html.find("<tr class=\"even\">\r\n"), std::string::npos);
  // The legend follows what the page contains: red because of the flagged row, no pink because no
  // row is highlighted by its sub-identifier.
  EXPECT_NE(html.find("RedSquare.gif"), std::string::npos);
  EXPECT_EQ(html.find("PinkSquare.gif"), std::string::npos);
  EXPECT_NE(html.find("width=\"600\""), std::string::npos);
  // One rendered page asks the signer once.
  EXPECT_EQ(signer_->calls, 1);
}

// A result as laboratories send it (software, next of kin, timing, a
// contact, a specimen with its own observation and note): each order's page
// shows its result lines with their values, then the specimen under its own
// row with its observation after them (notes are not shown, as under the
// order).
TEST_F(ORXReportTest, ResultWithTheStandardsOptionalSegments) {
  const std::string text =
      FileToString((std::filesystem::path(QV_TESTDATA_DIR) / "models" / "lab_result_251.oru").string());
  const std::string first = RenderMessage(text, 0);
  for (const char* shown : {">ALT<", ">41<", ">AST<", ">28<", ">Albumin<", ">39<"})
    EXPECT_NE(first.find(shown), std::string::npos) << shown;
  const size_t albumin = first.find(">Albumin<"), specimen = first.find(">Specimen:&nbsp;Serum<");
  // This has to stop the test: npos is the largest size_t, so the "albumin before specimen" check
  // below would pass for a specimen that is not there.
  ASSERT_NE(specimen, std::string::npos) << first;
  EXPECT_LT(albumin, specimen);
  EXPECT_LT(specimen, first.find(">Specimen&nbsp;condition<"));
  EXPECT_LT(specimen, first.find(">HAEMOLYSED&nbsp;SLIGHTLY<"));
  for (const char* hidden : {"Specimen&nbsp;note", "Glucose"})
    EXPECT_EQ(first.find(hidden), std::string::npos) << hidden;
  const std::string second = RenderMessage(text, 1);
  EXPECT_NE(second.find(">5.2<"), std::string::npos);
  // 41 is a value of the first order, so finding it here would mean that the orders mix.
  EXPECT_EQ(second.find(">41<"), std::string::npos);
}

TEST_F(ORXReportTest, StatusSuffixes) {
  struct TCase {
    const char* status;
    const char* usual;
  } cases[] = {{"P", "  (Provisional result)"}, {"r", "  (Not yet verified)"}, {"X", "  (Order cancelled)"},
               {"D", "  (Deleted)"}};
  for (const TCase& c : cases) {
    const std::string html =
        Render(std::string(kOBR) + "||||||||||||||||||" + c.status, {"OBX|1|NM|HB^Haemoglobin^L||140|g/L|||||F"});
    // The suffix is expected directly between the last word of the title and the link, so further
    // text on either side fails the case. The lower-case r shows that this letter is a status of
    // its own in these cases.
    EXPECT_NE(html.find(std::string("count") + c.usual + "<a href"), std::string::npos) << c.status;
  }
}

TEST_F(ORXReportTest, OneReportObservationSwitchesToTheAlternativeView) {
  const std::string html =
      Render(std::string(kOBR) + "||||||||||||||||||X", {"OBX|1|FT|REPORT^Report^RUVUVU||Line one||||||F"});
  EXPECT_NE(html.find("width=\"100%\""), std::string::npos);
  EXPECT_NE(html.find("action=FORMAT_PRINT&refresh=true"), std::string::npos);
  EXPECT_NE(html.find("action=DISPLAY_HL7_VIEW&refresh=true"), std::string::npos);
  // The page already is the alternative view, so it offers no link to switch to it.
  EXPECT_EQ(html.find("DISPLAY_ALTERNATE_VIEW"), std::string::npos);
  // No suffix for a cancelled order in this view.
  EXPECT_NE(html.find("class=\"resultsHeader\">Full&nbsp;blood&nbsp;count</td></tr>"), std::string::npos);
  // For web the module stays in the usual view and offers the alternative.
  const std::string web = Render(kOBR, {"OBX|1|FT|REPORT^Report^RUVUVU||Line one||||||F"}, true);
  EXPECT_NE(web.find("action=DISPLAY_ALTERNATE_VIEW"), std::string::npos);
}

TEST_F(ORXReportTest, ARichTextReportShowsAsLaidOutTextWithItsBold) {
  // The document travels as Base64 because RTF is full of backslashes, and a backslash is the
  // escape character declared in the message header.
  auto page = [&](const std::string& rtf) {
    return Render(kOBR, {"OBX|1|ED|RTF^Report^RUVUVU||^TX^RTF^Base64^" + Base64Encode(rtf) + "||||||F"}, true);
  };
  const std::string html = page("{\\rtf1 \\b Bold\\b0  text\\par}");
  EXPECT_NE(html.find("<b>Bold</b>"), std::string::npos) << html;
  // A document the converter refuses still shows its text.
  const std::string broken = page("{\\rtf1 kept\\row}");
  EXPECT_NE(broken.find("kept"), std::string::npos) << broken;
  // A line wider than the report's 80 columns is squeezed to them, as the
  // report text is: its run of blanks shrinks.
  const std::string wide = page("{\\rtf1 " + std::string(60, 'a') + "     " + std::string(18, 'b') + "\\par}");
  // 60 letters, 5 blanks and 18 letters make 83 columns, three more than the 80 allowed, so the
  // gap has to shrink from five blanks to two.
  const size_t start = wide.find(std::string(60, 'a')), end = wide.find(std::string(18, 'b'));
  ASSERT_NE(start, std::string::npos) << wide;
  ASSERT_NE(end, std::string::npos) << wide;
  const std::string gap = wide.substr(start + 60, end - start - 60);
  // A blank may be written as an entity or as itself, so both forms are counted to get the width
  // of the gap.
  EXPECT_EQ(Count(gap, "&nbsp;") + Count(gap, " "), 2u) << wide;
}

TEST_F(ORXReportTest, ReportObservationAmongOthersWritesNoRow) {
  const std::string html = Render(kOBR, {"OBX|1|NM|HB^Haemoglobin^L||140|g/L|||||F",
                                         "OBX|2|FT|REPORT^Report^RUVUVU||secret report||||||F",
                                         "OBX|3|NM|WCC^White cells^L||7|x10*9/L|||||F"});
  // Beside other observations, the report observation neither switches the view nor shows its
  // text. WCC is third in the message but second among the rows, which makes its class "even".
  EXPECT_EQ(html.find("secret"), std::string::npos);
  // The row class did not alternate for the report observation.
  EXPECT_NE(html.find("<tr class=\"even\">\r\n<td><a href=\"hint=CODE:+WCC"), std::string::npos) << html;
}

TEST_F(ORXReportTest, LinkBarRowsFollowButtonImages) {
  const std::vector<std::string> obx = {"OBX|1|NM|HB^Haemoglobin^L||140|g/L|||||F"};
  {
    TSettingGuard g(&IHTMLConfig::GetButtonImages, &IHTMLConfig::SetButtonImages, false);
    EXPECT_EQ(Count(Render(kOBR, obx), "<tr border=\"0\">"), 1u);
  }
  TSettingGuard g(&IHTMLConfig::GetButtonImages, &IHTMLConfig::SetButtonImages, true);
  EXPECT_EQ(Count(Render(kOBR, obx), "<tr border=\"0\">"), 2u);
}

TEST_F(ORXReportTest, SubIdentifierHighlightAndItsLink) {
  // The first observation has both sub-identifier 2 and status C. With highlighting on, its class
  // is SUBID2; with it off, the status shows through as "modified". The link on the page offers
  // the opposite of the current setting.
  const std::vector<std::string> obx = {"OBX|1|NM|HB^Haemoglobin^L|2|140|g/L|||||C",
                                        "OBX|2|NM|HB^Haemoglobin^L|2.1|141|g/L|||||F"};
  {
    TSettingGuard g(&IHTMLConfig::GetHighlightSubID, &IHTMLConfig::SetHighlightSubID, true);
    const std::string html = Render(kOBR, obx);
    EXPECT_NE(html.find("<tr class=\"SUBID2\">"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"even\">"), std::string::npos);  // "2.1" keeps the alternating class
    EXPECT_NE(html.find("action=UNHIGHLIGHT_SUBID"), std::string::npos);
    EXPECT_NE(html.find("PinkSquare.gif"), std::string::npos);
  }
  TSettingGuard g(&IHTMLConfig::GetHighlightSubID, &IHTMLConfig::SetHighlightSubID, false);
  const std::string html = Render(kOBR, obx);
  EXPECT_NE(html.find("<tr class=\"modified\">"), std::string::npos);
  EXPECT_NE(html.find("action=HIGHLIGHT_SUBID"), std::string::npos);
}

TEST_F(ORXReportTest, DicomDataAddsTwoRowsAfterAllOthers) {
  // The image is first in the message, yet its rows are expected after the Haemoglobin line, so
  // the page has to remember it until the other lines are written.
  const std::string html = Render(kOBR, {"OBX|1|ED|IMG^Image^L||^IM^DICOM^Base64^AAAA||||||F",
                                         "OBX|2|NM|HB^Haemoglobin^L||140|g/L|||||F"});
  EXPECT_EQ(Count(html, "action=DICOM_VIEW&refresh=true"), 2u);
  // The action alone is not enough to search for, as it occurs twice; the start of the row tells
  // which place is meant.
  const size_t rows = html.find("<tr Class=\"odd\"><td align=middle><a href=\"action=DICOM_VIEW");
  ASSERT_NE(rows, std::string::npos) << html;
  EXPECT_GT(rows, html.find("hint=CODE:+HB"));
  EXPECT_LT(rows, html.find("</table>", rows));
}

TEST_F(ORXReportTest, SecondBorrowerFailsTheAssertion) {
  // A message without observations will do, because nothing is rendered here.
  handler_ = CreateORXHandler(std::string(kMSH) + "\r" + kPID + "\r" + kOBR + "\r");
  Ref<IMESSAGE_ORX> orx = handler_->SelectResult(0, 0, 0);
  TdmHTMLORXReport& report = AcquireHTMLORXReport(orx);
  // The refused second loan must leave the first intact: the release that follows still works, and
  // it is the extra release after it that fails.
  EXPECT_THROW(AcquireHTMLORXReport(orx), EAssertionFailed);
  ReleaseHTMLORXReport(report);
  EXPECT_THROW(ReleaseHTMLORXReport(report), EAssertionFailed);
  // Still usable by the next borrower.
  TdmHTMLORXReport& again = AcquireHTMLORXReport(orx);
  ReleaseHTMLORXReport(again);
}

TEST_F(ORXReportTest, AlternativeViewWithoutReportObservationFails) {
  // This page leaves the module set up for the alternative view. The module is then borrowed for a
  // message without a report observation, and its content producer is called directly, without a
  // RenderHTML in between to choose the view again.
  Render(kOBR, {"OBX|1|FT|REPORT^Report^RUVUVU||Line one||||||F"});
  handler_ = CreateORXHandler(std::string(kMSH) + "\r" + kPID + "\r" + kOBR +
                              "\rOBX|1|NM|HB^Haemoglobin^L||140|g/L|||||F\r");
  TdmHTMLORXReport& report = AcquireHTMLORXReport(handler_->SelectResult(0, 0, 0));
  // The other templates render with what the last page left.
  try {
    report.GLIFContentProducer.Content();
    // ADD_FAILURE records the failure and goes on, so the module is still released below; a fatal
    // check would return with the loan open and break later tests.
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Did not find display OBX");
  }
  ReleaseHTMLORXReport(report);
}

TEST_F(ORXReportTest, ASignatureThatFailsOrSignsOtherContentIsMarkedAboveTheValues) {
  // A null mark means that the warning row must be missing altogether. That holds both for a
  // result without a signature and for one whose signature holds.
  struct TCase {
    TResultSignatureState state;
    const char* mark;
  } cases[] = {
      {TResultSignatureState::None, nullptr},
      {TResultSignatureState::Holds, nullptr},
      {TResultSignatureState::Fails, "The&nbsp;signature&nbsp;of&nbsp;this&nbsp;result&nbsp;does&nbsp;not&nbsp;hold."},
      {TResultSignatureState::DoesNotCover,
       "The&nbsp;signature&nbsp;of&nbsp;this&nbsp;result&nbsp;does&nbsp;not&nbsp;cover&nbsp;what&nbsp;is&nbsp;shown."},
  };
  for (const TCase& c : cases) {
    signer_->state = c.state;
    for (bool alternative : {false, true}) {
      const std::string html =
          Render(kOBR, {"OBX|1|FT|REPORT^Report^RUVUVU||K 9.9 mmol/L||||||F"}, false, nullptr, alternative);
      const size_t row = html.find("class=\"signatureWarning\"");
      if (!c.mark) {
        EXPECT_EQ(row, std::string::npos) << static_cast<int>(c.state);
        continue;
      }
      ASSERT_NE(row, std::string::npos) << static_cast<int>(c.state) << alternative;
      EXPECT_NE(html.find(c.mark, row), std::string::npos) << html;
      // The warning has to stand before the value, so that it is met before the result is read.
      EXPECT_LT(row, html.find("9.9")) << alternative;
    }
  }
}

TEST_F(ORXReportTest, NoSignerFailsTheRendering) {
  // TearDown registers the saved signer again, so clearing it here stays within this test. Render
  // gives the module back before it passes the error on.
  RegisterPKISigner(nullptr);
  try {
    Render(kOBR, {});
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "PKI signer is nil");
  }
}

TEST_F(ORXReportTest, FooterNamesTheInterpreterAndThePlacerField) {
  // Eleven pipes after field 7 reach the placer field in 18 and fourteen more the interpreter in
  // 32. The interpreter's parts are subcomponents, separated by "&", and the name shows in the
  // order Amy Who.
  const std::string obr = std::string(kOBR) + "|||||||||||place<1>||||||||||||||0191322W&Who&Amy";
  std::string html = Render(obr, {});
  EXPECT_NE(html.find("<small>Enquiries:&nbsp;<a href=\"action=LookupSTF&hint=Show+details+for+provider+0191322W"
                      "&provider=0191322W\">Amy&nbsp;Who</a></small>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<BR><BR><small>(place&lt;1&gt;)</small>"), std::string::npos);
  // An interpreter given as a bare X<1>, without a name, appears as escaped text with no lookup
  // link around it.
  html = Render(std::string(kOBR) + "|||||||||||||||||||||||||X<1>", {});
  EXPECT_NE(html.find("<small>Enquiries:&nbsp;X&lt;1&gt;</small>"), std::string::npos) << html;
}

TEST_F(ORXReportTest, DeliberateHTMLObservationIsSanitised) {
  // The bold survives without its event attribute, the script goes together with its content, and
  // the form and its field are dropped. Links that start with "action=" are how the page triggers
  // its own commands, so one that arrives in a message must not reach the page.
  const std::string html =
      Render(kOBR, {"OBX|1|FT|HTML^Report^RUVUVU||<b onclick=\"x()\">bold</b><script>alert(1)</script>"
                    "<a href=\"action=DELETE_REPORT\">go</a><form action=\"x\"><input name=\"a\"></form>||||||F"});
  EXPECT_NE(html.find("<b>bold</b>"), std::string::npos) << html;
  EXPECT_EQ(html.find("alert"), std::string::npos);
  EXPECT_EQ(html.find("onclick"), std::string::npos);
  EXPECT_EQ(html.find("action=DELETE_REPORT"), std::string::npos);
  EXPECT_EQ(html.find("<input"), std::string::npos);
  EXPECT_EQ(html.find("<form"), std::string::npos);
}

TEST(ReportHTMLSanitiser, HostileMarkup) {
  // What is kept comes out normalised: attribute values gain double quotes, and a lone "<" becomes
  // an entity. Script, style and object take their content with them, so a script that is never
  // closed swallows the rest of the text. A link with a refused target keeps its text and its tag
  // but loses the address.
  struct TCase {
    const char* in;
    const char* out;
  } cases[] = {
      {"<p style=\"color:red\">a</p>", "<p style=\"color:red\">a</p>"},
      {"<img src=x onerror=alert(1)>", "<img src=\"x\">"},
      {"<a href='javascript:evil()'>x</a>", "<a>x</a>"},
      {"<STYLE>body{}</STYLE>t", "t"},
      {"<script>never closed", ""},
      {"a < b", "a &lt; b"},
      {"<!-- hidden -->v", "v"},
      {"<iframe src=\"x\"></iframe>", ""},
      {"<b \"q\"=1>x", "<b>x</b>"},
      {"<object data=x><param name=a></object>y", "y"},
  };
  for (const TCase& c : cases) EXPECT_EQ(SanitiseReportHTML(c.in), c.out) << c.in;
}

TEST(ReportHTMLSanitiser, LayoutNumbersStayFiniteAndWithinThePage) {
  // Qt's table layout never ends on some of these; widths past the page
  // make it allocate for them.
  struct TCase {
    // A number out of range removes its attribute or declaration and is not clamped; the rest of
    // the element stays, as with border=101 beside cellpadding 4. The colour #1e9f00 must survive
    // although it contains what looks like an exponent, while 1e9px is refused. Tables left open
    // in the input are closed in the output.
    const char* in;
    const char* out;
  } cases[] = {
      {"<table cellspacing=\"NaN\">", "<table></table>"},
      {"<table cellpadding=inf>", "<table></table>"},
      {"<table cellspacing=\"1e9\" cellpadding=\"-1e9\">", "<table></table>"},
      {"<table border=101 cellpadding=\"4\">", "<table cellpadding=\"4\"></table>"},
      {"<table><td width=\"50%\" height=12px colspan=2>",
       "<table><td width=\"50%\" height=\"12px\" colspan=\"2\"></td></table>"},
      {"<table><td width=\"101%\" colspan=\"0\" rowspan=\"1000000\">", "<table><td></td></table>"},
      {"<img width=99999 height=\"0x10\">", "<img>"},
      {"<font size=\"+2\">a</font><font size=\"1e3\">b</font>", "<font size=\"+2\">a</font><font>b</font>"},
      {"<p style=\"margin-left:1e9px; color:#1e9f00\">", "<p style=\"color:#1e9f00\"></p>"},
      {"<p style=\"padding:NaNpx;font-size:90000pt;text-indent:-2em;width:-5px\">",
       "<p style=\"text-indent:-2em\"></p>"},
      {"<p style=\"margin:.5em 2px\">", "<p style=\"margin:.5em 2px\"></p>"},
  };
  for (const TCase& c : cases) EXPECT_EQ(SanitiseReportHTML(c.in), c.out) << c.in;
}

// Style names and values match whatever their case or the blanks around them, so "DISPLAY : None"
// goes like "display:none", and a name broken by a comment loses its declaration too. One class
// "window" among several removes the whole class attribute, while class=note alone stays.
TEST(ReportHTMLSanitiser, AMessageNeitherHidesNorCoversNorClosesThePage) {
  struct TCase {
    const char* in;
    const char* out;
  } cases[] = {
      {"<div style=\"display:none\">x", "<div>x</div>"},
      {"<div style=\"DISPLAY : None; color:red\">x</div>", "<div style=\"color:red\">x</div>"},
      {"<span style=\"visibility:hidden;position:absolute;left:0;top:0;z-index:9;float:left\">x</span>",
       "<span>x</span>"},
      {"<p style=\"dis/**/play:none\">x</p>", "<p>x</p>"},
      {"<div class=\"window\">over</div>", "<div>over</div>"},
      {"<div class=\"note WINDOW\">over</div><p class=note>n</p>", "<div>over</div><p class=\"note\">n</p>"},
      // End tags of the page's own table are not the message's to write.
      {"a</td></tr></table><b>b", "a<b>b</b>"},
      {"<table><tr><td>x</b></table>y</div>", "<table><tr><td>x</td></tr></table>y"},
      {"<html><head><title>T</title></head><body bgcolor=black text=black>x</body></html>", "x"},
      // Nor rows or cells for it outside a table of its own.
      {"a<tr><td>K</td><td>4.1</td></tr>", "a  K 4.1"},
      {"<table><tr><td>in</td></tr></table><td>out", "<table><tr><td>in</td></tr></table> out"},
      // Optional end tags close what HTML lets them close.
      {"<ul><li>a<li>b</ul>", "<ul><li>a</li><li>b</li></ul>"},
      {"<table><tr><td>1<td>2<tr><td>3</table>",
       "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>"},
      {"<p>a<p>b", "<p>a</p><p>b</p>"},
      {"<br/>a<b/>c", "<br>a<b></b>c"},
  };
  // A row or cell start outside a table is replaced by one blank, which keeps neighbouring values
  // apart: in "a<tr><td>K</td><td>4.1" the row and first cell give two blanks before K and the
  // second cell gives one before 4.1.
  for (const TCase& c : cases) EXPECT_EQ(SanitiseReportHTML(c.in), c.out) << c.in;
}

// Does the same as the fixture's Count, for tests that run without the fixture; here too the part
// must not be empty.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}

using test::Repeated;
TEST(ReportHTMLSanitiser, NestingIsFlattenedPastAFewLevelsWithANote) {
  const std::string note = "Deeper nesting of this observation is shown without its layout.";
  // The number of levels kept depends on the element and not on the depth of the input: 20 and
  // 3000 nested tables both keep 4, lists keep 8 and divs 32.
  struct TCase {
    const char* open;
    const char* close;
    int levels;
    const char* counted;
    size_t kept;
  } cases[] = {
      {"<table><tr><td>", "</td></tr></table>", 20, "<table>", 4},
      {"<table><tr><td>", "</td></tr></table>", 3000, "<table>", 4},
      {"<ul><li>", "</li></ul>", 50, "<ul>", 8},
      {"<div>", "</div>", 100000, "<div>", 32},
      {"<table><tr><td>", "", 3000, "<table>", 4},  // never closed
  };
  for (const TCase& c : cases) {
    // "core" lies in the innermost level and "after" behind the last end tag, so text must survive
    // both past the limit and after the nesting ends.
    const std::string out =
        SanitiseReportHTML(Repeated(c.open, c.levels) + "core" + Repeated(c.close, c.levels) + "after");
    EXPECT_EQ(CountOf(out, c.counted), c.kept) << c.open << c.levels;
    EXPECT_NE(out.find("core"), std::string::npos);
    EXPECT_NE(out.find("after"), std::string::npos);
    EXPECT_NE(out.find(note), std::string::npos);
    // Balanced: the page's table after the observation stays the page's.
    const std::string name = std::string(c.counted).substr(1, std::string(c.counted).size() - 2);
    EXPECT_EQ(CountOf(out, "<" + name + ">"), CountOf(out, "</" + name + ">")) << c.open << c.levels;
  }
  // The text of flattened rows and cells stays apart; a flattened table
  // does not close the kept one around it.
  const std::string out = SanitiseReportHTML(Repeated("<table><tr><td>", 5) + "<td>x<tr><td>y" +
                                             Repeated("</td></tr></table>", 5) + "<p>z");
  // The flattened cell puts one blank before x; the flattened row and its cell put two before y.
  EXPECT_NE(out.find(" x  y"), std::string::npos) << out;
  EXPECT_EQ(out.find("<table>"), 0u);
  // "</table>" is 8 characters long, so the last one has to end exactly where the paragraph
  // begins. Together with the check above, this shows one kept table that spans everything up to
  // there.
  EXPECT_EQ(out.rfind("</table>"), out.find("<p>z") - 8) << out;
  EXPECT_EQ(SanitiseReportHTML("<table><tr><td>shallow</td></tr></table>").find(note), std::string::npos);
}

// Thousands of sibling blocks cost the viewer seconds to match and lay
// out: past the first 4096 elements of an observation the tags are left out,
// the text stays, balanced, with a note; a table's rows and cells are not
// counted, and an observation within the limit gets no note.
TEST(ReportHTMLSanitiser, ElementsPastTheLimitOfAnObservationAreFlattenedWithANote) {
  const std::string note = "Beyond its first 4096 elements this observation is shown without its layout.";
  // Each input gets a bold element appended. After 4095 blocks it is the 4096th element, just
  // within the limit, so no note appears. The wide table has 9000 rows and cells and still gets
  // none. The windows are counted as plain <div> because the sanitiser drops their class.
  struct TCase {
    const char* what;
    std::string html;
    const char* counted;
    size_t kept;
    bool noted;
  } cases[] = {
      {"20,000 windows", Repeated("<div class=\"window\">x</div>", 20000), "<div>", 4096, true},
      {"20,000 unclosed paragraphs", Repeated("<p>x", 20000), "<p>", 4096 + 1, true},  // and the note's
      {"self-closed spans", Repeated("<span/>x", 5000), "<span>", 4096, true},
      {"a wide table", "<table>" + Repeated("<tr><td>x</td><td>y</td></tr>", 3000) + "</table>", "<td>", 6000,
       false},
      {"4095 blocks and the bold after", Repeated("<div>x</div>", 4095), "<div>", 4095, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = SanitiseReportHTML(c.html + "<b>after</b>");
    EXPECT_EQ(CountOf(out, c.counted), c.kept);
    // Neither the tags nor the note contain the letter x, so equal counts mean that no text was
    // lost in flattening.
    EXPECT_EQ(CountOf(out, "x"), CountOf(c.html, "x"));
    EXPECT_NE(out.find("after"), std::string::npos);
    EXPECT_EQ(out.find(note) != std::string::npos, c.noted);
    const std::string name = std::string(c.counted).substr(1, std::string(c.counted).size() - 2);
    EXPECT_EQ(CountOf(out, "<" + name + ">"), CountOf(out, "</" + name + ">"));
  }
}

TEST(ReportHTMLSanitiser, DroppedElementsCostOnePassOverTheText) {
  // Each dropped element once searched an upper-cased copy of the whole rest
  // of the text; the bound only guards against that, far above one pass.
  struct TCase {
    std::string in;
    const char* kept;
  } cases[] = {
      {Repeated("<script>x</script>", 40000) + "end", "end"},
      {Repeated("<StYlE>p{}</sTyLe>", 40000) + "end", "end"},
      {Repeated("<object>", 40000) + "</object>end", ""},
      {Repeated("<b onclick=x>", 40000), "<b>"},
  };
  for (const TCase& c : cases) {
    // A steady clock is not moved by changes to the system time, which could otherwise fail or
    // hide a slow run.
    const auto start = std::chrono::steady_clock::now();
    const std::string out = SanitiseReportHTML(c.in);
    // The first 20 characters are enough to name the case; the whole input would put hundreds of
    // thousands of characters into the message.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << c.in.substr(0, 20);
    EXPECT_EQ(out.substr(0, std::string(c.kept).size()), c.kept);
  }
  // An end tag must match the whole name, so </scriptx> does not end the script, while </Script >
  // does, in spite of its case and the blank. What lies between is dropped and b is kept.
  EXPECT_EQ(SanitiseReportHTML("<SCRIPT>a</scriptx></Script >b"), "b");
}

TEST_F(ORXReportTest, AnHTMLObservationLeavesTheLaterRowsFooterAndLegendInPlace) {
  // Names an interpreter in field 32, so that the page has an "Enquiries:" footer to look for.
  const std::string obr = std::string(kOBR) + "|||||||||||||||||||||||||0191322W&Who&Amy";
  // Three ways to damage what follows: a hidden block left open, a block with the page's window
  // class, and end tags for the tables around the observation.
  for (const char* hostile : {"<div style=\"display:none\">hidden", "<div class=\"window\">over",
                              "x</td></tr></table></td></tr></table><div style=\"display:none\">"}) {
    const std::string html = Render(obr, {std::string("OBX|1|TX|REPORT^Html^HTML||") + hostile,
                                          "OBX|2|NM|K^Potassium^L||6.9|mmol/L|3.5-5.2|HH|||F",
                                          "OBX|3|NM|NA^Sodium^L||120|mmol/L|135-145|L|||F"});
    EXPECT_EQ(html.find("display:none"), std::string::npos) << hostile;
    EXPECT_EQ(html.find("class=\"window\""), std::string::npos) << hostile;
    // The expected cell is built with the sanitiser itself, so this checks the placement: the
    // cleaned text fills one full-width cell that the page closes. The later searches start from
    // this position, which proves that the potassium and sodium rows come after it.
    const size_t row = html.find(std::string("<td colspan=\"5\">") + SanitiseReportHTML(hostile) + "</td>");
    EXPECT_NE(row, std::string::npos) << hostile << "\n" << html;
    EXPECT_GT(html.find(">6.9<", row), row) << hostile;
    EXPECT_NE(html.find(">120<", row), std::string::npos) << hostile;
    EXPECT_NE(html.find("Enquiries:"), std::string::npos) << hostile;
    EXPECT_NE(html.find("Legend: "), std::string::npos) << hostile;
  }
}

TEST_F(ORXReportTest, LinesByValueType) {
  std::string greek;  // 79 letters alpha, 158 bytes
  for (int i = 0; i < 79; ++i) greek += "\xCE\xB1";
  // The string of digits is 80 characters long and the Greek one 79, so the two cases sit on
  // either side of the length at which free text moves from beside its name to a full-width row.
  struct TCase {
    std::string obx;
    std::string expected;
  } cases[] = {
      // Short free text beside its name; long text full width.
      {"OBX|1|FT|C1^Comment^L||See note|||||F", "<td colspan=\"4\" class=\"freeText\" >See&nbsp;note</td></tr>"},
      {"OBX|1|FT|C1^Comment^L||01234567890123456789012345678901234567890123456789012345678901234567890123456789|||||F",
       "<tr class=\"oddFT\" ><td colspan=\"5\" class=\"freeText\">0123"},
      // Characters are counted, not bytes: 79 Greek letters are short.
      {"OBX|1|FT|C1^Comment^L||" + greek + "|||||F", "<td colspan=\"4\" class=\"freeText\" >" + greek + "</td>"},
      // A string has the observation date beside it; span 3 with nothing else.
      {"OBX|1|ST|NOTE^Note^L||fine|||||F", " <td align=\"left\" colspan=\"3\">fine</td><td align=\"left\">"},
      // A coded value without units: a bullet hinting the code.
      {"OBX|1|CE|BG^Blood group^L||A^A pos^L||||||F", "<td><a href=\"Hint="},
      // A kind no line class takes.
      {"OBX|1|EI|ID^Identifier^L||E1^NS|||||F", "<td colspan=\"4\">E1"},
  };
  for (const TCase& c : cases) {
    const std::string html = Render(kOBR, {c.obx});
    EXPECT_NE(html.find(c.expected), std::string::npos) << c.obx << "\n" << html;
  }
}

TEST_F(ORXReportTest, SecondObservationOfTheSameNameHidesItsName) {
  // The two HB observations share a code and a name, so the second leaves the name out. The third
  // has another code and no text, and must not bring the name back.
  const std::string html = Render(kOBR, {"OBX|1|NM|HB^Haemoglobin^L||140|g/L|||||F",
                                         "OBX|2|NM|HB^Haemoglobin^L||141|g/L|||||F",
                                         "OBX|3|NM|HB2^^L||142|g/L|||||F"});
  EXPECT_EQ(Count(html, ">Haemoglobin</a>"), 1u) << html;
}

TEST_F(ORXReportTest, FreeTextLinesHandTheirTextOver) {
  TReportImageList images;
  Render(kOBR, {"OBX|1|FT|C1^Comment^L||Some text|||||F"}, false, &images);
  // The list is not cleared in between, so both hand-overs stay visible: equal text gets the same
  // name but a second entry, whereas an equal image is entered once.
  Render(kOBR, {"OBX|1|FT|C1^Comment^L||Some text|||||F"}, false, &images);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].Name, images[1].Name);
  EXPECT_EQ(images[0].Stream->Bytes, "Some text");
}

TEST_F(ORXReportTest, ProjectResultMessagesRenderEscaped) {
  const std::filesystem::path dir = std::filesystem::path(QV_TESTDATA_DIR) / "hl7";
  int rendered = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().find("ORU") == std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // HL7 ends a segment with a carriage return, while the files may have been saved with line
    // feeds.
    for (char& c : text)
      if (c == '\n') c = '\r';
    handler_ = CreateORXHandler(text);
    Ref<IMESSAGE_ORX> orx;
    // The rest of the loop works on orx, so a message that cannot be opened ends the test here.
    ASSERT_NO_THROW(orx = handler_->SelectResult(0, 0, 0)) << entry.path();
    // Every order's page, with the numeric values of its result lines.
    for (int32_t o = 0, orders = orx->GetOBRCount(); o < orders; ++o) {
      orx = handler_->SelectResult(0, 0, o);
      std::vector<std::string> values;
      for (int32_t k = 0; k < orx->GetOBXCount(); ++k) {
        // GetOBX reads the observation the index points to, so the index has to be set first. The
        // loop leaves it on the last observation when the message goes to the report.
        orx->SetOBXIndex(k);
        if (orx->GetOBX()->GetValue_Type() == "NM") values.push_back(orx->GetOBX()->GetObservation_Value(0));
      }
      TdmHTMLORXReport& report = AcquireHTMLORXReport(orx);
      std::string html;
      // The check is not fatal, so the release on the next line still runs when a page fails and
      // the next Acquire does not fail because of it.
      EXPECT_NO_THROW(report.RenderHTML(nullptr, 1, html, false, 1)) << entry.path() << " order " << o;
      ReleaseHTMLORXReport(report);
      EXPECT_EQ(html.find("<script"), std::string::npos);
      EXPECT_NE(html.find("</html>"), std::string::npos) << entry.path();
      // The brackets on both sides make the value fill its whole element: 5 is not found inside
      // 15. The value is escaped first because the page writes it that way.
      for (const std::string& v : values)
        EXPECT_NE(html.find(">" + TextToHTML(v) + "<"), std::string::npos) << entry.path() << " order " << o << ": " << v;
      ++rendered;
    }
  }
  // Without this the test would pass on a folder where no file name contains "ORU".
  EXPECT_GT(rendered, 10);
}

// ---- lines of embedded data ----

class TFakeGrapher : public TebInterfacedObject, public ISeriesGrapher {
 public:
  // The width is the number of values, so the size written into the page tells how many numbers
  // reached the grapher.
  TGraphImage GraphToJPEG(const std::string&, const std::vector<std::string>& values) override {
    return {static_cast<int32_t>(values.size()), 2, "JPEG"};
  }
  void GraphToStream(const std::string& caption, const std::vector<std::string>& values, int32_t& width,
                     int32_t& height, TMemoryStream& stream) override {
    TGraphImage image = GraphToJPEG(caption, values);
    width = image.Width;
    height = image.Height;
    stream.Bytes = image.JPEG;
  }
};

// Extends the page fixture with helpers for embedded data: a grapher and a reader of image sizes.
// They are installed through global setters, so TearDown clears them for the tests of other
// fixtures.
class DataLineTest : public ORXReportTest {
 protected:
  void SetUp() override {
    ORXReportTest::SetUp();
    SetSeriesGrapherMaker([] { return Ref<ISeriesGrapher>(MakeRef<TFakeGrapher>()); });
    // The image's width is its first byte times ten.
    SetImageSizeReader([](const std::string& bytes, const std::string&, int32_t& w, int32_t& h) {
      // Refuses empty data before the first byte is read.
      if (bytes.empty()) return false;
      // The cast keeps a byte above 127 from turning into a negative width where char is signed.
      w = static_cast<unsigned char>(bytes[0]) * 10;
      h = 10;
      return true;
    });
  }
  void TearDown() override {
    SetImageSizeReader(nullptr);
    // SetUp installs no drawer, but the metafile test does, and its lambda refers to local
    // variables of that test. Left in place, it would write to variables that no longer exist.
    SetMetafileDrawer(nullptr);
    SetSeriesGrapherMaker(nullptr);
    ORXReportTest::TearDown();
  }
  // The chosen byte is the first of the decoded data, which is the one the size reader looks at: a
  // first byte of 80 makes a picture 800 pixels wide.
  static std::string ImageOBX(const std::string& subtype, char firstByte) {
    return "OBX|1|ED|IMG^Picture one^L||^IM^" + subtype + "^Base64^" + Base64Encode(std::string(1, firstByte) + "xyz") +
           "||||||F";
  }
};

TEST_F(DataLineTest, PdfAndPostScriptBecomePdfPanels) {
  // Both subtypes carry the same data and are expected in the same kind of panel, so the
  // PostScript one must not fall through to the handling of unknown data.
  for (const char* obx : {"OBX|1|ED|DOC^Letter^L||^AP^PDF^Base64^JVBERi0=||||||F",
                          "OBX|1|ED|DOC^Letter^L||^AP^POSTSCRIPT^Base64^JVBERi0=||||||F"}) {
    const std::string html = Render(kOBR, {obx});
    EXPECT_NE(html.find("<panel name=\"pdfview\" src=\""), std::string::npos) << obx << html;
    EXPECT_NE(html.find("Width=\"100%\""), std::string::npos);
  }
}

TEST_F(DataLineTest, ImageWidthByShowExtra) {
  // 80 * 10 = 800 pixels wide.
  std::string html = Render(kOBR, {ImageOBX("PNG", 80)});
  // 800 is over the limit and becomes 600, while the picture of 300 below keeps its own width.
  EXPECT_NE(html.find("width=\"600\"><br>Binary&nbsp;Data"), std::string::npos) << html;
  html = Render(kOBR, {ImageOBX("JPEG", 30)});
  EXPECT_NE(html.find("width=\"300\"><br>"), std::string::npos);
  EXPECT_NE(html.find("Save &nbsp; As"), std::string::npos);
  // With ShowExtra off, the wide picture takes half the page instead of a pixel width, and the
  // save link disappears.
  showExtra_ = false;
  html = Render(kOBR, {ImageOBX("PNG", 80)});
  EXPECT_NE(html.find("width=\"50%\"><br>"), std::string::npos);
  EXPECT_EQ(html.find("Save &nbsp; As"), std::string::npos);
}

TEST_F(DataLineTest, MetafileDrawnSixHundredWide) {
  // The smallest header the reader accepts, 44 bytes: record type 1 at offset 0, the size at 4,
  // the right and bottom bounds at 16 and 20, and the signature at 40. Left and top stay 0.
  std::string emf(44, '\0');
  // memcpy is used because an int32_t cannot portably be written through a pointer into a char
  // buffer.
  auto put = [&](size_t at, int32_t v) { std::memcpy(emf.data() + at, &v, 4); };
  put(0, 1);
  put(4, 44);
  put(16, 299);
  put(20, 149);
  emf.replace(40, 4, " EMF");
  int32_t drawnW = 0, drawnH = 0;
  SetMetafileDrawer([&](const std::string&, int32_t w, int32_t h, std::string& bmp) {
    drawnW = w;
    drawnH = h;
    bmp = "BM";
    return true;
  });
  TReportImageList images;
  const std::string html =
      Render(kOBR, {"OBX|1|ED|IMG^Chart^L||^IM^EMF^Base64^" + Base64Encode(emf) + "||||||F"}, false, &images);
  // The bounds are inclusive, so 0 to 299 and 0 to 149 make 300 by 150. Drawing at a width of 600
  // doubles both sides and keeps the proportions.
  EXPECT_EQ(drawnW, 600);
  EXPECT_EQ(drawnH, 300);
  EXPECT_NE(html.find("width=\"600\"><br>"), std::string::npos);
  ASSERT_EQ(images.size(), 1u);
  // What is handed over is the bitmap the drawer produced, not the bytes of the metafile.
  EXPECT_EQ(images[0].Stream->Bytes, "BM");
  int32_t w = 0, h = 0;
  // One byte short of the header, the signature is incomplete, so no size is read.
  EXPECT_FALSE(ReadMetafileSize(emf.substr(0, 43), w, h));
}

TEST_F(DataLineTest, SameImageHandedOverOnce) {
  TReportImageList images;
  Render(kOBR, {ImageOBX("PNG", 10)}, false, &images);
  // The list still holds the picture of the first page, so the second rendering has to recognise
  // it and add nothing.
  Render(kOBR, {ImageOBX("PNG", 10)}, false, &images);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].Stream->Bytes, std::string(1, 10) + "xyz");
  // A DICOM image is named, without data.
  images.clear();
  Render(kOBR, {"OBX|1|ED|IMG^Scan^L||^IM^DICOM^Base64^AAAA||||||F"}, false, &images);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].Stream, nullptr);
}

TEST_F(DataLineTest, RichTextForThePrinterKeepsItsSaveLink) {
  // Selects the printer. The document then becomes a wptools panel instead of text laid out in the
  // page.
  media_ = 1;
  const std::string html = Render(kOBR, {"OBX|1|ED|DOC^Letter^L||^TX^RTF^Base64^" + Base64Encode("{\\rtf1 x}") +
                                         "||||||F"});
  EXPECT_NE(html.find("<panel name=\"wptools\""), std::string::npos) << html;
  EXPECT_NE(html.find("Save &nbsp; As"), std::string::npos);
  EXPECT_EQ(html.find("<td colspan=\"3\" align=\"center\">"), std::string::npos);
}

TEST_F(DataLineTest, WaveformConsumesItsSubIdentifierGroup) {
  TReportImageList images;
  // The first four observations share sub-identifier 1 and form one channel: label, time, values
  // and caption. The fifth has sub-identifier 2 and is an ordinary line. The channel has to move
  // the position in the message past its group, or the values and the caption would show again as
  // lines of their own.
  const std::string html = Render("OBR|1||F77^FAC|ECG^ECG^L|||20240101100000",
                                  {"OBX|1|CD|ECG^ECG^L|1|1^Lead I||||||F", "OBX|2|TS|T^Time^L|1|20240101||||||F",
                                   "OBX|3|NA|V^Values^L|1|1^2^3||||||F", "OBX|4|CE|C^Caption^L|1|L1^Lead <I>^L||||||F",
                                   "OBX|5|NM|HR^Heart rate^L|2|70|/min|||||F"},
                                  false, &images);
  // The three values 1^2^3 give the fake graph its width of 3; the height is 2 whatever the
  // values.
  EXPECT_NE(html.find("<img src=\"F77-3.jpeg\" width=\"3\" height=\"2\">"), std::string::npos) << html;
  EXPECT_NE(html.find("Lead&nbsp;&lt;I&gt;"), std::string::npos);
  EXPECT_NE(html.find("hint=CODE:+HR"), std::string::npos);  // the report went on after the group
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].Name, "F77-3.jpeg");
  // Without its numbers the channel says so and the page goes on.
  const std::string lone = Render(kOBR, {"OBX|1|CD|ECG^ECG^L|1|1^Lead I||||||F",
                                         "OBX|2|NM|HR^Heart rate^L|2|70|/min|||||F"});
  EXPECT_NE(lone.find("No graph data"), std::string::npos);
  EXPECT_NE(lone.find("hint=CODE:+HR"), std::string::npos);
}

TEST_F(DataLineTest, ReferencePointers) {
  std::string html = Render(kOBR, {"OBX|1|RP|F^File^L||/tmp/a b.txt^FILE^TX||||||F"});
  EXPECT_NE(html.find("action=BLOCK_FILE_SHELL_WARNING&FILENAME=file%3a%2f%2f%2ftmp%2fa+b.txt\" class=\"Action\">"
                      "file:///tmp/a&nbsp;b.txt</a>"),
            std::string::npos)
      << html;
  html = Render(kOBR, {"OBX|1|RP|P^Picture^L||ptr<1>^SRV^IM^JPEG||||||F"});
  EXPECT_NE(html.find("<img src=\"hl7://"), std::string::npos) << html;
  // The pointer contains markup characters, so it must not appear in the page as it was received.
  EXPECT_EQ(html.find("ptr<1>"), std::string::npos);
}

// The factory's choice by value type and identifier, over bare segments.
TEST(OBXHtmlLineFactory, ClassByKeyAndIdentifier) {
  test::TSegmentMaker segments;
  struct TCase {
    const char* type;
    const char* obx;
    const char* expected;
  } cases[] = {
      // A named TX that is no comment shows like a number.
      {"TX", "1|TX|GLU^Glucose^L||5.5|mmol/L|3-6|||F", " <td align=\"left\">5.5</td>\r\n <td>mmol/L</td>"},
      // The same with a comment code stays free text.
      {"TX", "1|TX|C1^Comment^L||5.5|||||F", "class=\"freeText\" >5.5</td>"},
      // ST is always the dated string, even when the key gained "E".
      {"ST", "1|ST|GLU^Glucose^L||fine|||||F", "colspan=\"3\">fine</td><td align=\"left\">"},
      {"SN", "1|SN|GLU^Glucose^L||<^5|||||F", " <td align=\"left\">"},
      {"\"\"", "1|NM|GLU^Glucose^L||5|||||F", " <td align=\"left\">5</td>"},
      {"XCN", "1|XCN|DR^Doctor^L||123^Who^Amy|||||F", "<td colspan=\"4\">"},
  };
  for (const TCase& c : cases) {
    Ref<IOBX> obx = segments.OBX(c.obx);
    Ref<IOBXHtmlLine> line;
    // The type is passed apart from the segment, and it is the type that counts: the row with the
    // HL7 null hands over a segment that says NM. A null message is enough here because these
    // lines take what they show from their own observation.
    CreateOBXHtmlLine(c.type, "odd", true, line, nullptr, obx);
    TStringBuffer buffer(256, 256);
    int32_t index = 0;
    TLineOptions options;
    line->Render(buffer, options, index);
    EXPECT_NE(buffer.CopyText().find(c.expected), std::string::npos) << c.obx << "\n" << buffer.CopyText();
  }
}

// A table cell holds at most 200 characters (Qt lays a long text out in a
// narrow cell in quadratic time): a longer value, unit, range, flag list or
// name is cut there with a note, and follows the line whole as a free-text
// row; a short one stays as it was.
TEST(OBXHtmlLineFactory, ALongCellValueFollowsItsLineWhole) {
  test::TSegmentMaker segments;
  // 300 words from w0 to w299 make 1389 characters with their blanks, and 300 flags make 599 when
  // shown with commas, so both are well past the limit of 200.
  std::string words = "w0", flags = "H";
  for (int i = 1; i < 300; ++i) {
    words += " w" + std::to_string(i);
    flags += "~H";
  }
  // Flags arrive separated by tildes but show separated by commas, so the expected text is built
  // separately from the segment's.
  const std::string flagText = [&] {
    std::string t = "H";
    for (int i = 1; i < 300; ++i) t += ",H";
    return t;
  }();
  struct TCase {
    const char* type;
    std::string obx;
    std::string whole;
  } cases[] = {
      {"NM", "1|NM|NA^Sodium^L||140|mmol/L|135-145|" + flags + "|||F", flagText},
      {"ST", "1|ST|C^Comment^L||" + words + "||||||F", words},
      {"CE", "1|CE|C^Colour^L||R^Red^L|" + words + "|||||F", words},
      {"NM", "1|NM|NA^" + words + "^L||140|mmol/L|135-145||||F", words},
  };
  for (const TCase& c : cases) {
    Ref<IOBXHtmlLine> line;
    CreateOBXHtmlLine(c.type, "odd", true, line, nullptr, segments.OBX(c.obx));
    TStringBuffer buffer(256, 256);
    int32_t index = 0;
    line->Render(buffer, TLineOptions(), index);
    const std::string html = buffer.CopyText();
    // The cut is made on the raw text and the escaping follows. Cutting afterwards would count
    // each "&nbsp;" as six characters and could split one in the middle.
    const std::string cut = TextToHTML(c.whole.substr(0, 200)) + "&hellip; (in full below)";
    // The first row end closes the observation's own line. The shortened text has to lie before it
    // and the full free-text row after it.
    const size_t end = html.find("</tr>");
    EXPECT_LT(html.find(">" + cut + "<"), end) << c.obx << "\n" << html;
    EXPECT_GT(html.find("<tr class=\"odd\"><td colspan=\"5\" class=\"freeText\">" + TextToHTML(c.whole) + "</td></tr>"),
              end)
        << c.obx << "\n" << html;
    // Equal first and last positions mean a single occurrence. The shortened cell does not count,
    // since it holds just the first 200 characters.
    EXPECT_EQ(html.find(TextToHTML(c.whole)), html.rfind(TextToHTML(c.whole))) << "once, in the free-text row";
  }
  // 200 characters stay in their cell, as they were.
  Ref<IOBXHtmlLine> line;
  // The unit is exactly 200 characters long, the longest that still stays in its cell without a
  // note or an extra row.
  CreateOBXHtmlLine("NM", "odd", true, line, nullptr,
                    segments.OBX("1|NM|NA^Sodium^L||140|" + std::string(200, 'u') + "|135-145||||F"));
  TStringBuffer buffer(256, 256);
  int32_t index = 0;
  line->Render(buffer, TLineOptions(), index);
  EXPECT_NE(buffer.CopyText().find("<td>" + std::string(200, 'u') + "</td>"), std::string::npos);
  EXPECT_EQ(buffer.CopyText().find("freeText"), std::string::npos);
}

}  // namespace
}  // namespace qv
