/*
 * Tests the converter between HL7 formatted text, with its escape sequences, and plain text in
 * both directions. A converter is built from a delimiter string, a switch for highlight markers
 * and a line width, here 85. Decode picks its route by the text: short values with one-letter
 * escapes take a simple path, while long texts, formatting commands and wrapping go through a line
 * engine that tracks column and indent. DecodeDelimiters is a separate single pass that may
 * decline a text. Several tests run one text along two routes and require equal results, so a
 * change to one route has to be matched in the other.
 */
#include "hl7/ft_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace qv {
namespace {

std::string Rep(std::string_view s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Splits at CR LF and always gives at least one line; a text that ends in a break gives a last
// empty one. That is why n breaks are expected as n + 1 lines.
std::vector<std::string> LinesOf(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find("\r\n", start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 2;
  }
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). For C3 A9 the first byte
// counts and the second does not, giving one character.
size_t Utf8Chars(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The lead byte gives the length: E6 >> 4 is 14, so three bytes. A continuation byte in lead
    // position matches no case and gets 0, which rejects the text and also keeps the loop from
    // standing still.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!len || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

struct DecodeCase {
  const char* name;
  std::string in;
  bool wrap;
  std::string out;
};

TEST(FTConverter, DecodesEscapesAndFormattingCommands) {
  // "Title" has 5 characters and the width is 85, so (85 - 5) / 2 = 40 blanks go on each side.
  const std::string centred = std::string(40, ' ') + "Title" + std::string(40, ' ');
  // Where a case starts with 80 letters, they push the text into the line engine, which can treat
  // the same escape differently: a lone escape character is an error in a short text but drops the
  // rest of a long one. Indents combine, so .in3 followed by .ti-2 starts the line at 3 - 2 = 1
  // blank, and .sp2 after "abc" gives two breaks and then three blanks to keep the column. The X
  // command reads hex without a dot (41) and decimal with one (65); both are "A".
  const std::vector<DecodeCase> cases = {
      {"component escape", "A\\S\\B", false, "A^B"},
      {"every delimiter", "A\\F\\B\\R\\C\\T\\D\\E\\", false, "A|B~C&D\\"},
      {"lower-case simple escape", "A\\s\\B", false, "A^B"},
      {"HL7 null", "\"\"", false, ""},
      {"escape alone", "\\", false, ""},
      {"empty", "", false, ""},
      {"plain text unchanged", "plain text", false, "plain text"},
      {"long plain text unchanged without wrap", Rep("abc \r\n", 30), false, Rep("abc \r\n", 30)},
      {"line break", "Line1\\.br\\Line2", false, "Line1\r\nLine2"},
      {"leading dot optional in long text", std::string(80, 'a') + "\\br\\b", false, std::string(80, 'a') + "\r\nb"},
      {"skip keeps the column", "abc\\.sp2\\", false, "abc\r\n\r\n   "},
      {"hex", "\\X41\\", false, "A"},
      {"hex lower case", "\\X6a\\", false, "j"},
      {"hex zero adds nothing", "a\\X00\\b", false, "ab"},
      {"hex of a two-byte character", "\\XC3A9\\", false, "\xC3\xA9"},
      {"hex three bytes", "\\XE282AC\\", false, "\xE2\x82\xAC"},
      {"Z is ignored, character-set escapes kept", "a\\Zabc\\b\\C2842\\c\\M2442\\", false,
       "ab\\C2842\\c\\M2442\\"},
      {"character-set escapes kept in a long text", std::string(80, 'a') + "\\m244041\\", false,
       std::string(80, 'a') + "\\m244041\\"},
      {"highlight markers", "\\H\\x\\N\\", false, "\x02x\x03"},
      {"indent applies to the next lines", "x\\.in4\\\\.br\\y", false, "x\r\n    y"},
      {"indent at line start", "\\.in2\\x", false, "  x"},
      {"temporary indent", "\\.ti3\\x\\.br\\y", false, "   x\r\ny"},
      {"temporary indent back", "ab\\.br\\\\.in3\\\\.br\\\\.ti-2\\x", false, "ab\r\n   \r\n x"},
      {"blanks", "a\\.sk3\\b", false, "a   b"},
      {"no-fill and fill", "a\\.nf\\b\\.fi\\c", true, "abc"},
      {"control characters dropped", "a\tb\r\nc\\.br\\d", false, "abc\r\nd"},
      {"centre next line", "\\.ce\\Title", true, "\r\n" + centred},
      {"centre without wrap leaves the line", "\\.ce\\Title", false, "\r\nTitle"},
      {"unterminated sequence drops the rest", "ab\\.br", false, "ab"},
      {"empty sequence ignored", "a\\\\b\\.br\\", false, "ab\r\n"},
      {"long text with lone escape goes formatted", "a\\b" + std::string(80, 'c'), false, "a"},
      {"trailing indent-only line dropped", "a\\.in2\\\\.br\\", false, "a"},
      {"decimal X command", "\\.X65\\", false, "A"},
  };
  for (const auto& c : cases) {
    // A new converter for each case keeps indent and fill settings from reaching the next one.
    TFTConverter conv("|^~\\&", true, 85);
    EXPECT_EQ(conv.Decode(c.in, c.wrap), c.out) << c.name;
  }
}

// The standard's character-set escapes stand in short values as sent (ST
// results with \C2842\ or \M824041\): kept as they stand, next to the
// delimiter escapes; what only looks like one is still refused.
TEST(FTConverter, CharacterSetEscapesInShortValuesAreKeptAsTheyStand) {
  TFTConverter conv("|^~\\&", true, 85);
  for (const char* kept : {"\\C2842\\", "x\\M824041\\y", "\\c2d41\\", "\\M2442\\"})
    EXPECT_EQ(conv.Decode(kept, false), kept) << kept;
  // Both kinds of escape in one value: the delimiter escapes are replaced, while the character-set
  // escape between them passes through untouched.
  EXPECT_EQ(conv.Decode("a\\S\\b\\C2842\\c\\E\\", false), "a^b\\C2842\\c\\");
  TFTConverter own("#*!%@", true, 85);
  EXPECT_EQ(own.Decode("%C2842%A%S%", false), "%C2842%A*");
  // C needs exactly four hex digits and M four or six, so three digits after C or five after M are
  // refused, as are letters that are not hex digits and a sequence without its closing escape.
  for (const char* bad : {"\\C28\\", "\\C284\\", "\\M82404\\", "\\CZZZZ\\", "\\C2842"})
    EXPECT_THROW(conv.Decode(bad, false), EFTInvalidTerminalEscapeCodes) << bad;
}

TEST(FTConverter, MarkersOnlyWhenAsked) {
  // The .br command sends the first text through the line engine, and that is where the option is
  // honoured.
  TFTConverter conv("|^~\\&", false, 85);
  EXPECT_EQ(conv.Decode("\\.br\\\\H\\x\\N\\", false), "\r\nx");
  // The simple path gives the markers whatever the option.
  EXPECT_EQ(conv.Decode("\\H\\x\\N\\", false), "\x02x\x03");
}

TEST(FTConverter, UsesItsOwnDelimiters) {
  // The delimiter string is read by position: field, component, repetition, escape, subcomponent.
  // In the encoded text the E after %T% is a plain letter, and the %E% that follows it stands for
  // the escape character.
  TFTConverter conv("#*!%@", true, 85);
  EXPECT_EQ(conv.Decode("A%S%B%F%C%R%D%T%E%E%", false), "A*B#C!D@E%");
  EXPECT_EQ(conv.Encode("A*B#C!D@E%"), "A%S%B%F%C%R%D%T%E%E%");
  TFTConverter fallback("ab", true, 85);  // too short: the defaults
  EXPECT_EQ(fallback.Decode("A\\S\\B", false), "A^B");
}

struct ErrorCase {
  const char* name;
  std::string in;
  std::string message;
};

// Passes only if an exception of type E, or one derived from it, carries exactly this message. An
// unrelated type is not caught here and fails the test by itself. A context, when given, is
// expected in brackets after the message.
template <class E>
void ExpectDecodeError(const std::string& in, const std::string& message, std::string_view context = {}) {
  TFTConverter conv("|^~\\&", true, 85);
  try {
    conv.Decode(in, false, context);
    ADD_FAILURE() << "no error for " << in;
  } catch (const E& e) {
    EXPECT_EQ(e.what(), message) << in;
  }
}

TEST(FTConverter, MalformedTextFailsWithItsText) {
  ExpectDecodeError<EFTInvalidDataInHexField>("\\Xq\\", "Invalid data in Hex Field");
  ExpectDecodeError<EFTInvalidDataInHexField>("\\Xq\\", "Invalid data in Hex Field (Segment:2)", "Segment:2");
  // The message shows the format code in upper case, although the text has it in lower case.
  ExpectDecodeError<EFTInvalidFormatCode>("\\.zz\\", "Invalid escape sequence format code \".ZZ\"");
  ExpectDecodeError<EFTInvalidEscapeSequence>("\\.s?\\", "Invalid escape sequence found \"\\?\"");
  // The whole character is named, never half of it.
  ExpectDecodeError<EFTInvalidEscapeSequence>("\\.\xC3\xA9\\", "Invalid escape sequence found \"\\\xC3\xA9\"");
  ExpectDecodeError<EFTInvalidTerminalEscapeCodes>("a\\b", "Invalid terminal excape codes (ctx)", "ctx");
  ExpectDecodeError<EFTInvalidTerminalEscapeCodes>("ab\\", "Invalid terminal excape codes");
  ExpectDecodeError<EFTInvalidTerminalEscapeCodes>("a\\SS\\", "Invalid terminal excape codes");
  ExpectDecodeError<EFTInvalidSimpleEscapeCode>("a\\Q\\b", "Invalid simple escape code (ctx)", "ctx");
  // Zero is refused like a negative count: a skip has to move at least one line forward.
  ExpectDecodeError<EFTOnlyForwardLineSkipsAllowed>("a\\.sp0\\", "Only forward line skips are allowed");
  ExpectDecodeError<EFTOnlyForwardLineSkipsAllowed>("a\\.sp-2\\", "Only forward line skips are allowed");
  ExpectDecodeError<EFTCannotIndentToNegativeNumber>("a\\.in-2\\", "You cannot indent to a negative number");
  TFTConverter conv("|^~\\&", true, 85);
  ExpectDecodeError<EFTException>("a\\.sk-1\\", "Can only add positive spaces (ctx)", "ctx");
  EXPECT_THROW(conv.Decode("a\\.sk-1\\", false), EFTException);
  // A failed decode leaves nothing behind for the next one.
  EXPECT_EQ(conv.Decode("x\\.br\\y", false), "x\r\ny");
}

TEST(FTConverter, HostileCountsAreBounded) {
  TFTConverter conv("|^~\\&", true, 85);
  const int32_t max = TFTConverter::kMaxCommandCount;
  // The count is cut down to the limit instead of being refused: max breaks separate max + 1
  // lines.
  EXPECT_EQ(LinesOf(conv.Decode("a\\.sp2000000000\\", false)).size(), static_cast<size_t>(max) + 1);
  EXPECT_EQ(conv.Decode("a\\.sk999999\\b", false), "a" + std::string(max, ' ') + "b");
  EXPECT_EQ(conv.Decode("\\.ti999999\\b", false), std::string(max, ' ') + "b");
  // Indents add up, but never beyond the bound.
  const std::string deep = "a" + Rep("\\.in400\\", 50) + "\\.br\\x";
  // Fifty commands of 400 ask for an indent of 20000 in total; the bound applies to the sum, not
  // just to each step.
  EXPECT_EQ(conv.Decode(deep, false), "a\r\n" + std::string(max, ' ') + "x");
  // Numbers too large for the argument count as no number (1).
  EXPECT_EQ(conv.Decode("a\\.sk99999999999999\\b", false), "a b");
  // Many bounded commands together still cannot exhaust memory.
  const std::string bomb = "\\.in500\\" + Rep("\\.sp500\\", 2000);
  // The commands ask for 2000 x 500 = 1000000 line breaks. The total size has a limit of its own,
  // and passing it raises an error instead of cutting the text short.
  try {
    conv.Decode(bomb, false);
    ADD_FAILURE() << "expansion not stopped";
  } catch (const EFTException& e) {
    EXPECT_EQ(std::string(e.what()), "Formatted text expands beyond its limit");
  }
}

TEST(FTConverter, WordWrapBreaksAtTheLastBreakCharacter) {
  struct WrapCase {
    const char* name;
    std::string in;
    std::vector<std::string> lines;
  };
  // A line is broken after the last break character found in columns 41 to 85, otherwise at the
  // full width. The full stop in column 31 comes too early, so the first line takes 31 + 54 = 85
  // characters and leaves 15. Twenty words of five characters break after the 17th, since 17 x 5 =
  // 85. The break character stays at the end of its line.
  const std::vector<WrapCase> cases = {
      {"blank", std::string(60, 'a') + " " + std::string(39, 'b'),
       {std::string(60, 'a') + " ", std::string(39, 'b')}},
      {"hyphen", std::string(70, 'a') + "-" + std::string(29, 'b'),
       {std::string(70, 'a') + "-", std::string(29, 'b')}},
      {"comma at column 85", std::string(84, 'a') + "," + std::string(15, 'b'),
       {std::string(84, 'a') + ",", std::string(15, 'b')}},
      {"break before column 41 is not taken", std::string(30, 'a') + "." + std::string(69, 'b'),
       {std::string(30, 'a') + "." + std::string(54, 'b'), std::string(15, 'b')}},
      {"no break character", std::string(100, 'a'), {std::string(85, 'a'), std::string(15, 'a')}},
      {"words", Rep("word ", 20), {Rep("word ", 17), Rep("word ", 3)}},
  };
  for (const auto& c : cases) {
    TFTConverter conv("|^~\\&", true, 85);
    EXPECT_EQ(LinesOf(conv.Decode(c.in, true)), c.lines) << c.name;
  }
}

TEST(FTConverter, WrappingNeverSplitsACharacter) {
  TFTConverter conv("|^~\\&", true, 85);
  // The text has 100 + 1 + 100 = 201 characters but 200 + 1 + 300 = 501 bytes, so a width counted
  // in bytes would give shorter lines and could cut inside a character.
  const std::string text = Rep("\xC3\xA9", 100) + " " + Rep("\xE6\x97\xA5", 100);
  const auto lines = LinesOf(conv.Decode(text, true));
  ASSERT_GE(lines.size(), 3u);
  size_t total = 0;
  for (const auto& l : lines) {
    EXPECT_TRUE(ValidUtf8(l));
    EXPECT_LE(Utf8Chars(l), 85u);
    total += Utf8Chars(l);
  }
  // The lines add up to the full text, so wrapping neither drops nor adds a character. The first
  // 85 offer no break character, which makes the first line exactly as long as the width.
  EXPECT_EQ(total, 201u);
  EXPECT_EQ(Utf8Chars(lines[0]), 85u);
}

TEST(FTConverter, DeepIndentWithParagraphIndentTerminates) {
  // A new line that starts near the width must not break again and again.
  TFTConverter conv("|^~\\&", true, 85);
  // An indent of 84 leaves a single column of the 85, and the last paragraph adds 20 blanks of its
  // own.
  const std::string text = "\\.in84\\\\.br\\" + std::string(50, 'x') + "\\.br\\" + std::string(20, ' ') +
                           std::string(200, 'y');
  const std::string out = conv.Decode(text, true);
  EXPECT_NE(out.find('y'), std::string::npos);
  // Counts the letters only: the text must come through whole, while the exact layout is left
  // open.
  EXPECT_EQ(std::count(out.begin(), out.end(), 'y'), 200);
}

TEST(FTConverter, Encodes) {
  struct EncodeCase {
    const char* name;
    std::string in, out;
  };
  const std::vector<EncodeCase> cases = {
      {"component", "A^B", "A\\S\\B"},
      {"delimiters", "|~&\\^", "\\F\\\\R\\\\T\\\\E\\\\S\\"},
      {"markers", "\x02hi\x03", "\\H\\hi\\N\\"},
      {"CR LF is one break", "a\r\nb", "a\\.br\\b"},
      {"CR", "a\rb", "a\\.br\\b"},
      {"lone LF is a break", "a\nb", "a\\.br\\b"},
      {"tab after three characters", "abc\tx", "abc     x"},
      {"tab at start", "\tx", "        x"},
      {"tab restarts after a break", "abcdefghij\r\n\tx", "abcdefghij\\.br\\        x"},
      {"tab counts characters, not bytes", "\xC3\xA9\tx", "\xC3\xA9       x"},
      {"plain", "plain", "plain"},
  };
  TFTConverter conv("|^~\\&", true, 85);
  for (const auto& c : cases) EXPECT_EQ(conv.Encode(c.in), c.out) << c.name;
}

TEST(FTConverter, EncodeThenDecodeGivesTheText) {
  TFTConverter conv("|^~\\&", true, 85);
  // The only line break here is CR LF, because breaks do not all survive the round trip: a lone LF
  // is encoded as .br and comes back as CR LF. The last text has 132 characters, which takes the
  // decode through the line engine.
  for (const std::string& t : std::vector<std::string>{"A^B", "x|y~z&w\\v", "\x02hi\x03 there", "two\r\nlines", "\xC3\xA9t\xC3\xA9 ^ caf\xC3\xA9",
                        std::string(120, 'q') + "^" + std::string(10, 'r')}) {
    EXPECT_EQ(conv.Decode(conv.Encode(t), false), t) << t;
  }
}

TEST(FTConverter, StripFTMarkers) {
  // The literals are split because a hex escape in C++ takes in every hex digit that follows:
  // "\x02a" would be the single character 2A. The bytes 02, 03 and 0E to 12 are removed, and 13
  // stays.
  EXPECT_EQ(StripFTMarkers("\x02" "a\x03" "b\x0e\x0f\x10\x11\x12" "c\x13"), "abc\x13");
}

// What a decode gives: the text, or the failure's text.
std::string DecodedOrError(TFTConverter& conv, const std::string& in) {
  try {
    // The "=" and "!" prefixes keep a decoded text from comparing equal to an error message with
    // the same wording. Exceptions other than EFTException are not caught.
    return "=" + conv.Decode(in, false);
  } catch (const EFTException& e) {
    return std::string("!") + e.what();
  }
}

// A long unwrapped text whose escapes are all one letter reads in one pass;
// it must read as the line engine reads it. A leading "\.fi\" (fill on,
// which it already is) sends the same text through the line engine.
TEST(FTConverter, OneLetterEscapesReadAsTheLineEngineReadsThem) {
  const std::string pad = Rep("plain words, ", 7);  // 91 characters: the line engine's length
  const std::vector<std::string> cores = {
      "a\\S\\b\\T\\c\\R\\d\\F\\e\\E\\f",
      "lower \\s\\ \\t\\ \\r\\ \\f\\ \\e\\",
      "\\H\\bold\\N\\ and \\h\\x\\n\\",
      "control \x01 and \t tab \x1f \\S\\ end",
      "empty \\\\ escapes \\\\\\\\ here",
      "\xC3\xA9t\xC3\xA9 \\S\\ \xC3\xBC",
      "bad \\Q\\ letter",
      "hex \\X41\\ and \\.br\\ break",
      "two letters \\SS\\ here",
      "unterminated \\S",
      "trailing \\",
  };
  // Each core is tried before, after and between the padding, so its escapes fall at the start,
  // the end and the middle of a long text.
  std::vector<std::string> texts;
  for (const std::string& core : cores)
    for (const std::string& text : {core + pad, pad + core, pad + core + pad}) texts.push_back(text);
  texts.push_back(std::string(80, '\x01') + "\"\\\\\"");  // the null value once the controls are dropped
  texts.push_back(std::string(80, '\x01') + "\"\\E\\");
  // Random texts over the characters that matter.
  std::mt19937 random(7);
  // The escape character is listed three times so that random texts hold many sequences. Bytes are
  // drawn one at a time, so C3 and A9 can also appear apart, which puts malformed UTF-8 among the
  // inputs. The generator has a fixed seed and its raw output is used, so each run gives the same
  // texts.
  const std::string alphabet = "ab .\\\\\\SsTREFHNQX\x01\xC3\xA9\"";
  for (int n = 0; n < 2000; ++n) {
    std::string t(100 + random() % 80, ' ');
    for (char& c : t) c = alphabet[random() % alphabet.size()];
    texts.push_back(t);
  }
  for (const char* delimiters : {"|^~\\&", "#*!%@"})
    for (bool markers : {true, false}) {
      TFTConverter conv(delimiters, markers, 85);
      // The prefix is built with the converter's own escape character, the fourth of the delimiter
      // string.
      const std::string fill = std::string(1, delimiters[3]) + ".fi" + delimiters[3];
      for (std::string text : texts) {
        // The texts are written with a backslash as escape, so it is swapped for the escape of the
        // current set.
        if (delimiters[3] != '\\') std::replace(text.begin(), text.end(), '\\', delimiters[3]);
        if (text.find(delimiters[3]) == std::string::npos) continue;  // read as it stands either way
        EXPECT_EQ(DecodedOrError(conv, text), DecodedOrError(conv, fill + text))
            << delimiters << " " << markers << " " << text;
      }
    }
}

// A text of delimiter escapes only, without control characters, reads in
// one pass; it must read as Decode reads it, short (the simple engine) or
// long (the line engine), and every other text must be left to Decode.
TEST(FTConverter, DelimiterEscapesReadInOnePassAsDecodeReadsThem) {
  struct Case {
    std::string text;
    // The expected return value of DecodeDelimiters: true when it decodes the text itself, false
    // when it leaves the text to Decode.
    bool onePass;
  };
  const std::string pad = Rep("plain words, ", 7);  // 91 characters
  const std::vector<Case> cases = {
      {"a\\S\\b", true},
      {"\\F\\\\S\\\\T\\\\R\\\\E\\", true},
      {"lower \\f\\ \\s\\ \\t\\ \\r\\ \\e\\ end", true},
      {"\\S\\.br and \\T\\X41 and \\R\\Z", true},  // an escape's end before . X Z
      {"\"\"", true},  // the null value
      {"\"\\E\\", true},
      {"\xC3\xA9t\xC3\xA9 \\S\\ \xC3\xBC", true},
      {"\\S\\" + pad + "\\T\\", true},
      {pad + "\\E\\", true},
      {"\\H\\bold\\N\\", false},  // highlights: only with markers
      {"control \x01 \\S\\", false},
      {"tab\t\\S\\", false},
      {"empty \\\\ escape", false},
      {"two letters \\SS\\", false},
      {"hex \\X41\\", false},
      {"break \\.br\\", false},
      {"unknown \\Q\\", false},
      {"unterminated \\S", false},
      {"trailing \\", false},
      {"\\", false},
      {"\\S\\" + pad + "\\", false},
  };
  std::vector<Case> all = cases;
  // Random texts over the characters that matter, 1 to 120 long.
  std::mt19937 random(11);
  const std::string alphabet = "aS.\\\\\\sTtREeFfHNX\x01\xC3\xA9\"";
  for (int n = 0; n < 3000; ++n) {
    std::string t(1 + random() % 120, ' ');
    for (char& c : t) c = alphabet[random() % alphabet.size()];
    // The false is never checked: the expected flag is compared for the fixed cases only.
    all.push_back({t, false});
  }
  size_t taken = 0;
  // The last set's escape is a letter of the escapes.
  for (const char* delimiters : {"|^~\\&", "#*!%@", "|^~S&"})
    for (bool markers : {true, false}) {
      TFTConverter conv(delimiters, markers, 85);
      for (size_t i = 0; i < all.size(); ++i) {
        std::string text = all[i].text;
        if (delimiters[3] != '\\') std::replace(text.begin(), text.end(), '\\', delimiters[3]);
        // A start value that differs from the decoded texts makes it visible if the pass claims
        // success without writing its output.
        std::string out = "untouched";
        const bool onePass = conv.DecodeDelimiters(text, out);
        if (i < cases.size() && delimiters[3] != 'S') {
          EXPECT_EQ(onePass, cases[i].onePass) << delimiters << " " << text;
        }
        // A declined text has no output to compare.
        if (!onePass) continue;
        ++taken;
        EXPECT_EQ("=" + out, DecodedOrError(conv, text)) << delimiters << " " << markers << " " << text;
      }
    }
  EXPECT_GT(taken, 200u);  // the random texts reach the one pass too
}

// Eighty characters or more take the line engine, which drops control
// characters; shorter texts keep them. Characters are counted, not bytes:
// two-byte characters on either side of sixteen-byte edges.
TEST(FTConverter, TheLineEngineTakesTextsOfEightyCharactersOrMore) {
  TFTConverter conv("|^~\\&", true, 85);
  const std::string e = "\xC3\xA9";
  // The lengths stand just below, at and just above the limit of 80 characters.
  for (size_t chars : {79, 80, 81})
    for (size_t wide : {0, 1, 12, 13, 15, 16, 17, 40, 75}) {
      std::string text = "\x01\\S\\", expected = chars < 80 ? "\x01^" : "^";
      for (size_t k = 0; k < wide; ++k) text += e, expected += e;
      text += std::string(chars - 4 - wide, 'a');
      expected += std::string(chars - 4 - wide, 'a');
      EXPECT_EQ(conv.Decode(text, false), expected) << chars << " characters, " << wide << " of two bytes";
    }
}

}  // namespace
}  // namespace qv
