// The result page headers: names, addresses, ages, dates and providers.
#include "report/orx_header.h"

#include <gtest/gtest.h>

#include "config/framework_config.h"
#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "report_test_segments.h"

namespace qv {
namespace {

// Renders the header of a result page from a PID and an OBR segment and searches the HTML for
// fragments. The tests go through Header, which loads both segments into the header module, writes
// one style into a buffer and returns its text. Two options of the global HTML configuration
// change the output; the fixture reads them when it is built and writes them back in TearDown, so
// a test may set them as it needs.
class ORXHeaderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Html()->SetHighlightPatientsUnder18(under18_);
    Html()->SetUseNHSHeaders(nhs_);
  }
  static Ref<IHTMLConfig> Html() { return GetFrameworkConfig()->GetHTMLConfig(); }

  // The request text starts at the set ID, since the segment name is put in front here. Patient,
  // request and web flag are all set on each call, so a test can call this repeatedly without
  // carrying anything over.
  std::string Header(const std::string& pid, const std::string& obr, uint8_t style = 1, bool web = false) {
    header_.Patient = segments_.PID(pid);
    header_.Request = segments_.Make<IOBR>("OBR|" + obr);
    header_.HeaderForWeb = web;
    TStringBuffer buffer(256, 256);
    header_.WritePatientHeader(style, buffer);
    return buffer.CopyText();
  }

  TdmHTMLORXHeader header_;
  test::TSegmentMaker segments_;
  // gtest builds a new fixture for each test, so these two are read before the test body can
  // change the options.
  bool under18_ = Html()->GetHighlightPatientsUnder18();
  bool nhs_ = Html()->GetUseNHSHeaders();
};

// Ends at field 7, the observation time; tests append pipes to reach later fields.
const char* const kOBR = "1||LAB1^FAC|FBC^Full blood count^L|||20240115100000";

TEST_F(ORXHeaderTest, NamesAndAddressesAreEscaped) {
  const std::string html = Header("1||123||<b>x</b>^Amy||19800101|F|||^^Sydney<i>^^2000", kOBR);
  EXPECT_EQ(html.find("<b>x"), std::string::npos) << html;
  // The check before this one would also pass if the name were missing altogether, so the escaped
  // form has to be found too.
  EXPECT_NE(html.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos) << html;
  EXPECT_NE(html.find("<span class=\"adr\"> <span class=\"locality\">Sydney&lt;i&gt;</span> "
                      "<span class=\"postal-code\">2000</span></span>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<a href=\"action=PIDDetails&hint=Click+here+to+show+patient+details.\">"), std::string::npos);
  EXPECT_NE(html.find("<td width=1>Female</td>"), std::string::npos);
  EXPECT_NE(html.find("<tr><td>LabNo:</td><td>LAB1</td></tr>"), std::string::npos);
}

TEST_F(ORXHeaderTest, AgeWithAndWithoutTheUnder18Highlight) {
  // Ages count up to the request's date, 15 January 2024. Someone born on 15 February 2006 is one
  // month short of 18 and shows 17; someone born on 1 January 1980 shows 44.
  struct TCase {
    const char* birth;
    bool highlight;
    const char* expected;
  } cases[] = {
      {"20060215", true, "Age:&nbsp;<span class=\"ageUnder18\">17 years</span></td>"},
      {"20060215", false, "Age:&nbsp;17 years</td>"},
      {"19800101", true, "Age:&nbsp;44 years</td>"},
      // Born after the test: the years between refuse the pair.
      {"20250101", false, "Age:&nbsp;N/A</td>"},
      {"20250101", true, "Age:&nbsp;Error in age calculation</td>"},
  };
  for (const TCase& c : cases) {
    Html()->SetHighlightPatientsUnder18(c.highlight);
    const std::string html = Header(std::string("1||123||Who^Amy||") + c.birth + "|F", kOBR);
    EXPECT_NE(html.find(c.expected), std::string::npos) << c.birth << " " << c.highlight << "\n" << html;
  }
}

TEST_F(ORXHeaderTest, ProvidersAndCopies) {
  const std::string pid = "1||123||Who^Amy||19800101|M";
  std::string html = Header(pid, kOBR);
  EXPECT_EQ(html.find("cc:"), std::string::npos);
  EXPECT_EQ(html.find("Requested&nbsp;by:"), std::string::npos);
  // Nine pipes lead from field 7 to the ordering provider in 16, and twelve more to the copies in
  // 28, where a tilde separates two providers.
  const std::string obr = std::string(kOBR) + "|||||||||0191322W^Doc^Ann||||||||||||0191322W^Doc^Ann~X1^Cop^Bo";
  html = Header(pid, obr);
  EXPECT_NE(html.find("<td width=1>cc:</td>"), std::string::npos) << html;
  EXPECT_NE(html.find("Requested&nbsp;by:"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"action=LookupSTF&hint=Show+details+for+provider+X1&provider=X1\">Bo&nbsp;Cop</a>"
                      "<br>\r\n"),
            std::string::npos)
      << html;
  // For the web the provider is a span with a hint instead of a lookup link, and the patient
  // details link is gone.
  html = Header(pid, obr, 1, true);
  EXPECT_NE(html.find("<span class =\"highlightText\" hint=\"0191322W\">Ann&nbsp;Doc</span>"), std::string::npos)
      << html;
  EXPECT_EQ(html.find("PIDDetails"), std::string::npos);
}

TEST_F(ORXHeaderTest, TheRequestDateIsTheFirstTimingsStart) {
  const std::string pid = "1||123||Who^Amy||19800101|M";
  const std::string first = FormatHL7DateSafe("20240110", GetDateTimeFormat());
  const std::string second = FormatHL7DateSafe("20240220", GetDateTimeFormat());
  // Twenty-three pipes lead from field 4 to the timing in field 27, whose fourth component is the
  // start. Field 7 stays empty, so the date found cannot come from there.
  const std::string html =
      Header(pid, "1||LAB1^FAC|FBC^Full blood count^L" + std::string(23, '|') + "^^^20240110~^^^20240220");
  EXPECT_NE(html.find(first), std::string::npos) << html;
  EXPECT_EQ(html.find(second), std::string::npos) << html;
}

TEST_F(ORXHeaderTest, StylesAndTheirTemplates) {
  const std::string pid = "1||123||Who^Amy||19800101|M";
  // Style 0 has two templates, and this option picks between them. An unknown style such as 9
  // gives a message as its text instead of raising.
  Html()->SetUseNHSHeaders(false);
  EXPECT_NE(Header(pid, kOBR, 0).find("width=\"100%\""), std::string::npos);
  Html()->SetUseNHSHeaders(true);
  EXPECT_NE(Header(pid, kOBR, 0).find("<table class=\"patientHeader\">"), std::string::npos);
  EXPECT_NE(Header(pid, kOBR, 2).find("<h2>EMail Message</h2>"), std::string::npos);
  EXPECT_NE(Header(pid, kOBR, 3).find("Show GLIF Data"), std::string::npos);
  EXPECT_EQ(Header(pid, kOBR, 9), "Unknown Header Style");
}

}  // namespace
}  // namespace qv
