/*
 * Checks how plain report text becomes HTML: special characters and line breaks are replaced,
 * control bytes switch highlights on and off, and the result is UTF-8 whatever bytes came in. One
 * table covers the conversion under its two switches, and further tests feed it nearly all byte
 * values and a long run of one character. Blank text is checked separately.
 */
#include "report/html_text.h"

#include <gtest/gtest.h>

#include <string>

#include "util/utf8_text.h"

namespace qv {
namespace {

TEST(TextToHTML, ReplacesWhatHTMLTreatsSpecially) {
  struct TCase {
    std::string text;
    bool red;
    bool keep;
    std::string html;
  } cases[] = {
      {"", false, false, ""},
      {"a<b c", false, false, "a&lt;b&nbsp;c"},
      {"a<b c", false, true, "a&lt;b c"},
      {"x\r\ny", false, false, "x<br>y"},
      {"x\ny\rz", false, false, "x<br>yz"},
      {"\"a\" & <b>", false, true, "&quot;a&quot; &amp; &lt;b&gt;"},
      {"\x02" "A\x02" "B\x03\x03", false, false, "<b>AB</b>"},
      {"\x02" "A\x02" "B\x03\x03", true, false, "<FONT COLOR=\"RED\">AB</FONT>"},
      {"\x03x", false, false, "x"},
      {"\x0Er\x0F\x10u\x11\x12" "b", false, false,
       "<FONT COLOR=\"RED\">r</FONT><u>u</u><FONT COLOR=\"blue\">b"},
      {"tab\there\x01", false, false, "tab\there\x01"},
      // A highlight left on is closed.
      {"\x02open", false, false, "<b>open</b>"},
      {"\x02open", true, false, "<FONT COLOR=\"RED\">open</FONT>"},
      // Whole UTF-8 characters pass; stray bytes are read as Windows-1252.
      {"Jos\xC3\xA9", false, false, "Jos\xC3\xA9"},
      {"Jos\xE9", false, false, "Jos\xC3\xA9"},
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD <\xE6\x9D\xB1>", false, false,
       "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD&nbsp;&lt;\xE6\x9D\xB1&gt;"},
      {"\x80 5", false, true, "\xE2\x82\xAC 5"},
      {"\xC3", false, false, "\xC3\x83"},
  };
  // Nested highlight starts give one pair of tags, not two. A highlight left open is closed at the
  // end, but the blue font isn't.
  for (const TCase& c : cases) EXPECT_EQ(TextToHTML(c.text, c.red, c.keep), c.html) << c.text;
}

TEST(TextToHTML, AnyBytesGiveValidUtf8) {
  std::string all;
  for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
  // The bytes are doubled so that each state left on by the first half also meets the second.
  for (bool red : {false, true}) EXPECT_TRUE(IsValidUtf8(TextToHTML(all + all, red, false)));
  const std::string long_text(5000, '<');
  // Each "<" grows to the four characters of "&lt;", 20000 in all.
  EXPECT_EQ(TextToHTML(long_text).size(), 5000u * 4);
}

TEST(NbspIfBlank, BlankTextBecomesANonBreakingSpace) {
  EXPECT_EQ(NbspIfBlank("   "), "&nbsp;");
  EXPECT_EQ(NbspIfBlank(""), "&nbsp;");
  EXPECT_EQ(NbspIfBlank("\r\n\t"), "&nbsp;");
  EXPECT_EQ(NbspIfBlank(" x "), " x ");
}

}  // namespace
}  // namespace qv
