#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "util/string_utils.h"
#include "xml/xml_codecs.h"
#include "xml/xml_node.h"

namespace qv::test {
namespace {

TEST(XMLEscape, EntitiesAndControlBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"a<b & 'c'", "a&lt;b &amp; &apos;c&apos;"},
      {"\"x\">", "&quot;x&quot;&gt;"},
      {"\t\n\f\r", "\t\n\f\r"},
      {"\x01", "&#1;"},
      {"\x0b", "&#11;"},
      {"\x1f", "&#31;"},
      {"\x7f", "\x7f"},
      {"\xD0\x94\xD0\xB0 \xE4\xB8\xAD", "\xD0\x94\xD0\xB0 \xE4\xB8\xAD"},  // UTF-8 untouched
      {std::string("ab\0cd", 5), "ab"},                                    // NUL ends the text
      {"", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(XMLEscape(in), want) << in;
}

TEST(XMLUnescape, EntitiesReferencesAndBrokenAmpersands) {
  const std::pair<std::string, std::string> cases[] = {
      {"a &amp;&lt;b&gt;", "a &<b>"},
      {"&quot;&apos;", "\"'"},
      {"&#65;&#66", "AB"},
      {"&#x41;&#X42;", "AB"},          // hexadecimal references
      {"&#x27;s", "'s"},                // not byte 27 (ESC)
      {"&#x2019;&#8217;", "\xE2\x80\x99\xE2\x80\x99"},  // the character, not its low 8 bits
      {"&#xfeFF;", "\xEF\xBB\xBF"},
      {"&#27;&#x1B;&#1;&#31;", "\x1B\x1B\x01\x1F"},  // control bytes the writer escapes read back as bytes
      {"&#x110000;&#99999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // past the last code point, no wrap-round
      {"&#xD800;", "\xEF\xBF\xBD"},
      {"&and", "and"},
      {"& x", "& x"},
      {"a&", "a&"},
      {"&#233;", "\xC3\xA9"},           // references give the character in UTF-8
      {"&#1044;&#20013;", "\xD0\x94\xE4\xB8\xAD"},
      {"&#128512;", "\xF0\x9F\x98\x80"},
      {"&#55296;", "\xEF\xBF\xBD"},     // a lone surrogate cannot be a character
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(XMLUnescape(in), want) << in;
}

TEST(XMLEscape, RoundTripsEveryByteButNul) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += char(c);
  EXPECT_EQ(XMLUnescape(XMLEscape(all)), all);
}

TEST(Latin1Codecs, ConvertAndReplace) {
  EXPECT_EQ(AnsiToUTF8("\xE9"), "\xC3\xA9");
  EXPECT_EQ(UTF8ToAnsi("\xC3\xA9"), "\xE9");
  EXPECT_EQ(UTF8ToAnsi("\xE2\x82\xAC"), "?");  // U+20AC
  EXPECT_EQ(UTF8ToAnsi("a\x80\xC0\xF0z"), "az");
  EXPECT_EQ(UTF8ToAnsi("a\xC3"), "a?");  // cut off by the end
  std::string latin;
  for (int c = 1; c < 256; ++c) latin += char(c);
  EXPECT_EQ(UTF8ToAnsi(AnsiToUTF8(latin)), latin);
}

TEST(WideCodecs, RoundTripAndFailures) {
  const std::string text = "A\xC3\xA9\xD0\x94\xD8\xB9\xE4\xB8\xAD\xF0\x9F\x98\x80";
  const std::u16string wide = UTF8ToWide(text);
  EXPECT_EQ(wide, (std::u16string{u'A', u'\u00E9', u'\u0414', u'\u0639', u'\u4E2D', 0xD83D, 0xDE00}));
  EXPECT_EQ(WideToUTF8(wide), text);
  const std::pair<std::string, std::string> bad[] = {
      {"\x80", "bad encoding"},
      {"\xC3", "bad encoding"},
      {"\xC3\x41", "bad encoding"},
      {"\xE0\x80\x80", "overlong sequence"},
      {"\xF8\x88\x80\x80\x80", "unicode char too large for WIDE"},
      {"\xFE", "bad encoding"},
  };
  for (const auto& [in, why] : bad) {
    try {
      UTF8ToWide(in);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "UTF decode failed : " + why);
    }
  }
}

TEST(Base64, LengthsDecodingAndErrors) {
  const std::pair<std::string, size_t> lengths[] = {{"", 0}, {"QQ==", 1}, {"QUI=", 2}, {"QUJD", 3}, {"QUJDRA==", 4}};
  for (const auto& [in, n] : lengths) EXPECT_EQ(Base64DecodedLength(in), n) << in;
  EXPECT_THROW(
      try { Base64DecodedLength("QUJ"); } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "bad base64 length");
        throw;
      },
      std::runtime_error);
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += char(c);
  const std::string enc = Base64Encode(bytes);
  std::string out(Base64DecodedLength(enc), '\0');
  Base64Decode(enc, out.data(), out.size());
  EXPECT_EQ(out, bytes);
  char small[1];
  try {
    Base64Decode("QUI=", small, 1);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "base64 decode length mismatch");
  }
  EXPECT_EQ(StripControlChars("QU\r\nJ D\t"), "QUJ D");
}

TEST(TrimLeadingBlanks, DropsLeadingWhitespaceOnly) {
  EXPECT_EQ(xml::TrimLeadingBlanks("\t\n\r  x  "), "x  ");
  EXPECT_EQ(xml::TrimLeadingBlanks(" \n "), "");
  EXPECT_EQ(xml::TrimLeadingBlanks("\x01x"), "\x01x");
}

// Runs the test in a given time zone and restores the old one.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* z = std::getenv("TZ")) old_ = z, had_ = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

// A date-time is written as it is held, with "Z", and a peer's text reads
// as the value it names, whatever the computer's zone: the same text under
// each zone, never shifted by the zone's offset.
TEST(XMLDateTime, IsWrittenAndReadAsHeldWithZWhateverTheZone) {
  const TDateTime ten = EncodeDate(2024, 2, 29) + EncodeTime(10, 0, 0, 0);
  const TDateTime t = EncodeDate(2024, 2, 29) + EncodeTime(10, 20, 30, 456);
  for (const char* zone :
       {"UTC0", "Australia/Brisbane", "AEST-10", "EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    ZoneScope z(zone);
    EXPECT_EQ(XMLDateTimeToStr(t), "2024-02-29T10:20:30.456Z") << zone;
    EXPECT_EQ(XMLDateTimeToStr(EncodeDate(2024, 7, 1) + EncodeTime(12, 0, 0, 0)), "2024-07-01T12:00:00.000Z") << zone;
    EXPECT_EQ(XMLDateTimeToStr(EncodeDate(2024, 2, 29)), "2024-02-29") << zone;
    EXPECT_EQ(XMLDateTimeToStr(1.5), "1899-12-31T12:00:00.000Z") << zone;
    // A peer's text.
    EXPECT_NEAR(XMLStrToDateTime("2024-02-29T10:00:00.000Z"), ten, 1e-8) << zone;
    EXPECT_NEAR(XMLStrToDateTime("2024-02-29T10:00+02:00"), ten - 2 / 24.0, 1e-8) << zone;
    EXPECT_NEAR(XMLStrToDateTime("2024-02-29"), EncodeDate(2024, 2, 29), 1e-9) << zone;
    // Through a node, both ways.
    TXMLNode written("d");
    written.SetDateTime(t);
    EXPECT_EQ(written.GetText(), "2024-02-29T10:20:30.456Z") << zone;
    EXPECT_NEAR(written.AsDateTime(), t, 1e-8) << zone;
    TXMLNode received("d");
    received.SetText("2024-02-29T10:00:00.000Z");
    EXPECT_NEAR(received.AsDateTime(), ten, 1e-8) << zone;
  }
}

TEST(XMLDateTime, ReadsDatesTimesAndZones) {
  const TDateTime day = EncodeDate(2024, 2, 29);
  const std::pair<std::string, TDateTime> good[] = {
      {"2024-02-29", day},
      {"2024-02-29T10:20:30.456Z", day + EncodeTime(10, 20, 30, 456)},
      {"2024-02-29T10:00+02:00", day + EncodeTime(8, 0, 0, 0)},
      {"2024-02-29T10:00-02:30", day + EncodeTime(12, 30, 0, 0)},
      {"2024", EncodeDate(2024, 1, 1)},
  };
  for (const auto& [text, want] : good) EXPECT_NEAR(XMLStrToDateTime(text), want, 1e-9) << text;
  for (const char* text : {"2024-02-29T10:00", "2024-02-29Z", "24-02-29", "2024-2-29", "2024-02-29T10:00Zx"}) {
    try {
      XMLStrToDateTime(text);
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("XML DateTime conversion error (") + text + ")");
    }
  }
  EXPECT_THROW(XMLStrToDateTime("2024-13-01"), EConvertError);
  EXPECT_THROW(XMLStrToDateTime("2024-01-01T24:00Z"), EConvertError);
}

TEST(NumberTexts, IntegersFloatsAndErrors) {
  EXPECT_EQ(XMLStrToInt("42"), 42);
  EXPECT_EQ(XMLStrToInt(" -7"), -7);
  EXPECT_EQ(XMLStrToInt("$1F"), 31);
  EXPECT_EQ(XMLStrToInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(XMLStrToInt64("9223372036854775807"), INT64_MAX);
  for (const char* bad : {"", "x", "1x", "2147483648", "--1", "1 "}) {
    try {
      XMLStrToInt(bad);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid integer value");
    }
  }
  EXPECT_DOUBLE_EQ(XMLStrToFloat("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(XMLStrToFloat(" -2.5E3 "), -2500);
  EXPECT_THROW(XMLStrToFloat("1,5"), EConvertError);
  EXPECT_THROW(XMLStrToFloat(""), EConvertError);
  const std::pair<double, std::string> texts[] = {{1.5, "1.5"}, {0.1, "0.1"}, {100, "100"}, {1e20, "1E20"},
                                                  {1e-5, "1E-5"}, {-0.25, "-0.25"}};
  for (const auto& [v, want] : texts) {
    EXPECT_EQ(XMLFloatToStr(v), want);
    EXPECT_DOUBLE_EQ(XMLStrToFloat(want), v);
  }
}

}  // namespace
}  // namespace qv::test
