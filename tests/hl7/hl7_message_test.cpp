#include "hl7/hl7_message.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hl7/fuzz/message_roundtrip.h"
#include "hl7_test_files.h"
#include "platform/sys_exceptions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

Ref<THL7_Message> Parse(std::string_view text, bool readDelimitors = false) {
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  m->SetReadDelimitors(readDelimitors);
  m->SetMessageString(text);
  return m;
}

// The value at a position of a segment.
std::string At(THL7_Message& m, int32_t seg, int32_t field, int32_t rep = 0, int32_t comp = 0, int32_t sub = 0) {
  m.SetSegmentIndex(seg);
  m.SetField(field);
  m.SetRepetition(rep);
  m.SetComponent(comp);
  m.SetSubComponent(sub);
  return m.GetText();
}

void Put(THL7_Message& m, int32_t seg, int32_t field, int32_t rep, int32_t comp, int32_t sub, std::string_view v) {
  m.SetSegmentIndex(seg);
  m.SetField(field);
  m.SetRepetition(rep);
  m.SetComponent(comp);
  m.SetSubComponent(sub);
  m.SetText(v);
}

constexpr const char* kHeader = "MSH|^~\\&|APP|FAC\r";

// ---- Parsing -------------------------------------------------------------

TEST(HL7Message, ReadsTheTree) {
  auto m = Parse(std::string(kHeader) + "PID|1||A~B^C|X&Y^Z||\\S\\");
  EXPECT_EQ(m->GetSegmentCount(), 2);
  EXPECT_EQ(m->GetSegmentName(1), "PID");
  EXPECT_EQ(At(*m, 0, 2), "APP");  // header fields sit one below their number
  EXPECT_EQ(At(*m, 0, 3), "FAC");
  EXPECT_EQ(At(*m, 1, 1), "1");

  m->SetField(3);
  EXPECT_EQ(m->GetRepetitionCount(), 2);
  EXPECT_EQ(At(*m, 1, 3, 2, 2), "C");
  EXPECT_EQ(At(*m, 1, 3, 2, 1), "B");
  EXPECT_EQ(At(*m, 1, 3, 1), "A");
  EXPECT_EQ(At(*m, 1, 3, 3), "");
  m->SetRepetition(2);
  EXPECT_EQ(m->GetComponentCount(), 2);

  // A field of components only, with subcomponents under the first.
  EXPECT_EQ(At(*m, 1, 4, 0, 1, 2), "Y");
  m->SetField(4);
  m->SetRepetition(0);
  EXPECT_EQ(m->GetRepetitionCount(), 1);
  EXPECT_EQ(m->GetComponentCount(), 2);
  EXPECT_EQ(m->GetSubComponentCount(4, 1, 1), 2);
  EXPECT_EQ(m->GetSubComponentCount(4, 1, 2), 0);
  EXPECT_EQ(m->GetSubComponentCount(4, 1, 3), 0);
  EXPECT_EQ(m->GetSubComponentCount(4, 3, 1), 0);

  // Values are unescaped when read, not when parsed.
  EXPECT_EQ(At(*m, 1, 6), "^");
  m->SetRaw(true);
  EXPECT_EQ(At(*m, 1, 6), "\\S\\");
}

TEST(HL7Message, PlainFieldCounts) {
  auto m = Parse(std::string(kHeader) + "PID|A||");
  m->SetSegmentIndex(1);
  m->SetField(1);
  EXPECT_EQ(m->GetRepetitionCount(), 1);
  EXPECT_EQ(m->GetComponentCount(), 0);
  EXPECT_EQ(At(*m, 1, 1, 2), "");
  EXPECT_EQ(At(*m, 1, 1, 1, 2), "");
  m->SetField(2);
  EXPECT_EQ(m->GetRepetitionCount(), 0);
  m->SetField(9);
  EXPECT_EQ(m->GetRepetitionCount(), 0);
  m->SetField(0);
  EXPECT_EQ(m->GetText(), "");
}

TEST(HL7Message, ASubcomponentOnlyFieldIsAComponentList) {
  auto m = Parse(std::string(kHeader) + "PID|A&B");
  EXPECT_EQ(At(*m, 1, 1, 1, 1, 2), "B");
  m->SetField(1);
  m->SetRepetition(1);
  EXPECT_EQ(m->GetComponentCount(), 1);
  EXPECT_EQ(m->GetSubComponentCount(1, 1, 1), 2);
}

TEST(HL7Message, LineEndsParseAlike) {
  const std::string expected = "MSH|^~\\&|A\rPID|1\rOBX|2\r";
  for (std::string text : {"MSH|^~\\&|A\nPID|1\nOBX|2", "MSH|^~\\&|A\r\nPID|1\r\nOBX|2\r\n",
                           "MSH|^~\\&|A\rPID|1\nOBX|2\r\n", "\r\n \n\tMSH|^~\\&|A\rPID|1\rOBX|2\r\n\r\n  \n"}) {
    // Leading blank lines go, but a line's own blanks stay.
    if (text[0] == '\r') text = "\r\n \nMSH|^~\\&|A\rPID|1\rOBX|2\r\n\r\n  \n";
    EXPECT_EQ(Parse(text)->GetMessageString(), expected) << text;
  }
}

// Every line end, at every place around the sixteen-character blocks lines
// are searched in, with blank lines before, between and after the segments
// parses as the same segments ended by CR.
TEST(HL7Message, LinesParseAsCarriageReturnLinesWhereverTheyEnd) {
  const std::vector<std::string> ends = {"\r", "\n", "\r\n"};
  const struct {
    std::string before, between, after;
  } extras[] = {{"", "", ""},
                {"\r\n", "", "\r"},
                {"  \r\t\n", "", "\r\n  \r\t\n"},
                {"", "   ", ""},   // a blank line between segments is one
                {"", "", "\r\n\r\n"}};
  for (size_t pad = 0; pad < 18; ++pad)
    for (size_t style = 0; style < ends.size(); ++style)
      for (const auto& x : extras) {
        const std::vector<std::string> segments = {"MSH|^~\\&|A" + std::string(pad, 'x'), "PID|1||123^^^MR",
                                                   "OBX|1|TX|" + std::string(pad % 5, 'y') + "|" + std::string(17, 'z'),
                                                   "NTE|" + std::string(pad % 3, 'w')};
        std::string text = x.before, plain;
        for (size_t i = 0; i < segments.size(); ++i) {
          if (i == 2 && !x.between.empty()) {
            text += x.between + ends[(style + i) % ends.size()];
            plain += x.between + "\r";
          }
          text += segments[i];
          plain += segments[i];
          // With nothing after it, the last segment ends with a line end or with the text.
          if (i + 1 < segments.size() || !x.after.empty() || pad % 2 == 0) text += ends[(style + i) % ends.size()];
          plain += "\r";
        }
        text += x.after;
        const Ref<THL7_Message> m = Parse(text), expected = Parse(plain);
        EXPECT_EQ(m->GetSegmentCount(), expected->GetSegmentCount()) << text;
        EXPECT_EQ(m->GetMessageString(), expected->GetMessageString()) << text;
      }
  // Many blank lines between segments are each looked past once.
  std::string blanks = "MSH|^~\\&|A\r";
  for (int i = 0; i < 200000; ++i) blanks += "   \r";
  EXPECT_EQ(Parse(blanks + "PID|1\r\r \r")->GetSegmentCount(), 200002);
  EXPECT_EQ(Parse(blanks)->GetSegmentCount(), 1);
}

// Lines are looked at in blocks of sixty-four characters, or sixteen
// where a character below 14 is among them: a line end at every offset of
// a long line, with such a character that ends nothing (a tab, a vertical
// tab, a form feed, ^A) before it, at the end of a block or right before
// the end.
TEST(HL7Message, LongLinesEndWhereTheirBreakIsPastOtherControlCharacters) {
  const std::vector<std::string> ends = {"\r", "\n", "\r\n"};
  for (size_t length = 0; length <= 140; ++length)
    for (char control : {'\0', '\t', '\v', '\f', '\x01'})
      for (size_t at : {size_t{0}, size_t{15}, size_t{63}, length / 2, length ? length - 1 : 0}) {
        std::string segment = "ZZZ|" + std::string(length, 'x');
        if (at < length) segment[4 + at] = control;
        for (const std::string& end : ends) {
          const std::string text = "MSH|^~\\&|A\r" + segment + end + "PID|1";
          if (control == '\0' && at < length) {
            // A NUL would end the text: refused by its place.
            try {
              Parse(text);
              ADD_FAILURE() << "a NUL read, " << length << " " << at;
            } catch (const EHL7ParserException& e) {
              EXPECT_EQ(std::string(e.what()).find("NUL character in the message text, line 2, column " +
                                                   std::to_string(5 + at) + " "),
                        0u)
                  << e.what();
            }
            continue;
          }
          const Ref<THL7_Message> m = Parse(text);
          ASSERT_EQ(m->GetSegmentCount(), 3) << length << " " << at;
          EXPECT_EQ(m->GetSegmentString(1), segment) << length << " " << at;
          EXPECT_EQ(m->GetSegmentString(2), "PID|1");
        }
      }
}

struct ErrorCase {
  std::string text;
  std::string message;
  bool readDelimitors = false;
};

template <class E>
void ExpectParseError(const ErrorCase& c) {
  Ref<THL7_Message> m = Parse("MSH|^~\\&|OLD\rPID|1");
  m->SetReadDelimitors(c.readDelimitors);
  try {
    m->SetMessageString(c.text);
    ADD_FAILURE() << "no error for " << c.text;
  } catch (const E& e) {
    EXPECT_EQ(std::string(e.what()), c.message) << c.text;
  }
  EXPECT_EQ(m->GetSegmentCount(), 0) << "a failed parse leaves no segments: " << c.text;
}

TEST(HL7Message, ParseErrorsCarryTheirTexts) {
  for (const auto& c : std::vector<ErrorCase>{{"", "Invalid Message, too few segments"},
                                              {"\r\n  \n\t\r", "Invalid Message, too few segments"}})
    ExpectParseError<EHL7ParserTooFewSegmentsException>(c);
  for (const auto& c : std::vector<ErrorCase>{{"PID|1", "No MSH/FHS at start of message"},
                                              {"BHS|^~\\&|A", "No MSH/FHS at start of message"},
                                              {"MS", "No MSH/FHS at start of message"}})
    ExpectParseError<EHL7ParserNoMSHFHSException>(c);
  for (const auto& c : std::vector<ErrorCase>{{"MSH|^~\\&|A\r\rPID|1", "Segment   too short"},
                                              {"MSH|^~\\&|A\rPI\rPID|1", "Segment PI  too short"}})
    ExpectParseError<EHl7ParserSegmentTooShortException>(c);
  for (const auto& c : std::vector<ErrorCase>{{"MSH|^~\\&", "Invalid MSH - too short"},
                                              {"MSH|^~\\&|A\rBHS|^~", "Invalid BHS - too short"},
                                              {"FHS", "Invalid FHS - too short"},
                                              {"MSH|K\nMH|H", "Invalid MSH - too short", true}})
    ExpectParseError<EHl7ParserInvalidSegmentTooShortException>(c);
  for (const auto& c : std::vector<ErrorCase>{{"MSH|^~\\&#X", "Invalid delimilters in MSH/FHS Segment"},
                                              {"MSH|&|K&|", "Invalid delimilters in MSH/FHS Segment"},
                                              {"MSH&&S&&&", "Invalid delimilters in MSH/FHS Segment", true},
                                              {"MSH|^~\\&|A\rBHS|^~\\&#", "Invalid delimilters in MSH/FHS Segment"}})
    ExpectParseError<EHl7ParserInvalidDelimitersInMSHFHSException>(c);
  for (const auto& c : std::vector<ErrorCase>{{"MSH#^~\\&#X", "Field separator not found after segment name"},
                                              {"MSH|^~\\&|A\rPIDX1", "Field separator not found after segment name"}})
    ExpectParseError<EHL7ParserFieldSeparatorNotFoundException>(c);
  // The whole family is caught as one.
  EXPECT_THROW(Parse("PID|1"), EHL7ParserException);
}

TEST(HL7Message, ReadDelimitorsTakesThemFromTheHeader) {
  auto m = Parse("MSH#^~\\&#X", true);
  EXPECT_EQ(m->GetFieldSep(), "#");
  EXPECT_EQ(At(*m, 0, 2), "X");
  EXPECT_EQ(m->GetMessageString(), "MSH#^~\\&#X\r");

  m = Parse("MSH*#!%@*A#B!C@D%S%E", true);
  EXPECT_EQ(m->GetComponentSep(), "#");
  EXPECT_EQ(m->GetRepetitionSep(), "!");
  EXPECT_EQ(m->GetEscapeChar(), "%");
  EXPECT_EQ(m->GetSubComponentSep(), "@");
  m->SetField(2);
  m->SetSegmentIndex(0);
  EXPECT_EQ(m->GetRepetitionCount(), 2);
  EXPECT_EQ(At(*m, 0, 2, 1, 2), "B");
  EXPECT_EQ(At(*m, 0, 2, 2, 1, 2), "D#E");

  // Headers with delimiters of their own: each segment is written with its own.
  m = Parse("MSH*#!%@*A#B\rPID*1#2\rBHS|^~\\&|C^D\rPID|3^4", true);
  EXPECT_EQ(m->GetFieldSep(), "|");
  EXPECT_EQ(m->GetMessageString(), "MSH*#!%@*A#B\rPID*1#2\rBHS|^~\\&|C^D\rPID|3^4\r");
  EXPECT_EQ(At(*m, 3, 1, 0, 2), "4");

  // Only three encoding characters: the subcomponent separator stays "&".
  m = Parse("MSH|^~\\||X", true);
  EXPECT_EQ(m->GetSubComponentSep(), "&");
  // Off: the defaults stay whatever the header says.
  m = Parse("MSH|#!%@|A#B", false);
  EXPECT_EQ(m->GetComponentSep(), "^");
  EXPECT_EQ(At(*m, 0, 2), "A#B");
}

TEST(HL7Message, ABreakInsideAValueContinuesTheSegment) {
  for (std::string brk : {"\n", "\r", "\r\n"}) {
    auto m = Parse("MSH|^~\\&|A" + brk + "OBR|1|Newborn screening" + brk + "panel AHIC^LN|X" + brk + "OBX|1");
    EXPECT_EQ(m->GetSegmentCount(), 3);
    const std::string hex = brk == "\n" ? "0A" : brk == "\r" ? "0D" : "0D0A";
    EXPECT_EQ(At(*m, 1, 2, 0, 1), "Newborn screening" + brk + "panel AHIC");
    EXPECT_EQ(At(*m, 1, 2, 0, 2), "LN");
    EXPECT_EQ(At(*m, 1, 3), "X");
    const std::string written = m->GetMessageString();
    EXPECT_EQ(written, "MSH|^~\\&|A\rOBR|1|Newborn screening\\X" + hex + "\\panel AHIC^LN|X\rOBX|1\r");
    EXPECT_EQ(Parse(written)->GetMessageString(), written);
  }
  // A line that starts like a segment is still held to the rules.
  EXPECT_THROW(Parse("MSH|^~\\&|A\nOBR|1|a\nPANEL|X"), EHL7ParserFieldSeparatorNotFoundException);
}

TEST(HL7Message, LowerCaseHeaderIsNotAHeader) {
  auto m = Parse("msh|^~\\&|A");
  m->SetSegmentIndex(0);
  m->SetField(1);
  EXPECT_EQ(m->GetRepetitionCount(), 2);  // the encoding characters were split
  EXPECT_EQ(At(*m, 0, 2), "A");
}

TEST(HL7Message, HeaderFieldOneIsTheEncodingCharacters) {
  auto m = Parse("MSH|^~\\&|APP");
  m->SetRaw(true);
  EXPECT_EQ(At(*m, 0, 1), "^~\\&");
  m->SetRaw(false);
  try {
    At(*m, 0, 1);
    ADD_FAILURE() << "decoding the encoding characters must fail";
  } catch (const EFTInvalidTerminalEscapeCodes& e) {
    EXPECT_EQ(std::string(e.what()),
              "Invalid terminal excape codes (Segment:1;Field1:Repeat:1:Component:1SubComponent:1)");
  }
  Put(*m, 0, 1, 0, 0, 0, "zzz");
  EXPECT_EQ(m->GetMessageString(), "MSH|^~\\&|APP\r");
}

// Messages that declare 2.5.1 are often sent with the truncation character
// of later versions as a fifth encoding character: the header is read, the
// '#' is an ordinary character wherever it stands, and the text is written
// back as it came. A fifth that is one of the four, or not followed by the
// field separator, is still refused.
TEST(HL7Message, AFifthEncodingCharacterIsReadAndWrittenBackAsItCame) {
  for (bool readDelimitors : {false, true}) {
    const std::string text =
        "MSH|^~\\&#|LAB#1|FAC|||20240101||ORU^R01^ORU_R01|1|P|2.5.1\rPID|1||A#1^^^H~B||Smith#^J\r"
        "BHS|^~\\&#|B#2\rFHS|^~\\&|F\r";
    auto m = Parse(text, readDelimitors);
    m->SetRaw(true);
    EXPECT_EQ(At(*m, 0, 1), "^~\\&#");
    m->SetRaw(false);
    EXPECT_EQ(At(*m, 0, 2), "LAB#1");
    EXPECT_EQ(At(*m, 0, 11), "2.5.1");
    EXPECT_EQ(At(*m, 1, 3, 1, 1), "A#1");
    EXPECT_EQ(At(*m, 1, 3, 2), "B");
    EXPECT_EQ(At(*m, 1, 5, 0, 1), "Smith#");
    EXPECT_EQ(At(*m, 2, 2), "B#2");
    EXPECT_EQ(m->GetSubComponentSep(), "&");
    EXPECT_EQ(m->GetMessageString(), text);
  }
  for (const char* bad : {"MSH|^~\\&^|A", "MSH|^~\\&&|A", "MSH|^~\\&##|A", "MSH|^~\\&#"})
    EXPECT_THROW(Parse(bad), EHl7ParserInvalidDelimitersInMSHFHSException) << bad;
}

// Wherever the cursor's lower levels point, a write to a header's field 1
// leaves the encoding characters whole, so the text reads back.
TEST(HL7Message, HeaderFieldOneStaysWholeWhateverTheCursor) {
  struct Case {
    int32_t rep, comp, sub;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 1, 2}, {3, 2, 2}};
  for (const char* header : {"MSH", "FHS", "BHS"}) {
    for (const Case& c : cases) {
      auto m = Parse(std::string("MSH|^~\\&|APP\r") + header + "|^~\\&|X\r");
      const int32_t seg = std::string(header) == "MSH" ? 0 : 1;
      Put(*m, seg, 1, c.rep, c.comp, c.sub, "zzz");
      const std::string written = m->GetMessageString();
      EXPECT_EQ(m->GetSegmentString(seg), std::string(header) + "|^~\\&|" + (seg ? "X" : "APP"))
          << header << " " << c.rep << c.comp << c.sub;
      auto again = MakeRef<THL7_Message>();
      EXPECT_NO_THROW(again->SetMessageString(written)) << header << " " << c.rep << c.comp << c.sub;
    }
  }
}

TEST(HL7Message, DecodeErrorsNameTheValue) {
  auto m = Parse(std::string(kHeader) + "PID|1||\\Xq\\");
  try {
    At(*m, 1, 3);
    ADD_FAILURE();
  } catch (const EFTInvalidDataInHexField& e) {
    EXPECT_EQ(std::string(e.what()),
              "Invalid data in Hex Field (Segment:2;Field3:Repeat:1:Component:1SubComponent:1)");
  }
  m = Parse(std::string(kHeader) + "PID|1||\\X41\\");
  EXPECT_EQ(At(*m, 1, 3), "A");
}

// A received value with a formatting command whose number is out of range
// fails with the converter's error for bad formatted text, naming the value,
// and leaves the message as it was.
TEST(HL7Message, BadNumbersInFormattingCommandsFailAsFormattedText) {
  struct Case {
    const char* value;
    const char* error;  // nullptr: decodes
    const char* shown;
  };
  const Case cases[] = {
      {"a\\.sk-3\\b", "Can only add positive spaces", ""},
      {"\\.sk-1\\", "Can only add positive spaces", ""},
      {"a\\.sk+-3\\b", "Can only add positive spaces", ""},
      {"a\\.sk-2147483648\\b", "Can only add positive spaces", ""},
      {"a\\.sk-0\\b", nullptr, "ab"},
      {"a\\.sk3-\\b", nullptr, "a b"},  // no number: 1
      {"a\\.sp-3\\b", "Only forward line skips are allowed", ""},
      {"a\\.sp-2147483648\\b", "Only forward line skips are allowed", ""},
      {"\\.in-1\\a", "You cannot indent to a negative number", ""},
      {"ab\\.in-2147483648\\c", "You cannot indent to a negative number", ""},
      {"abcd\\.in-2\\\\.br\\x", nullptr, "abcd\r\nx"},
      {"\\.ti-5\\a", nullptr, "a"},
      {"\\.ti-2147483648\\a", nullptr, "a"},
      {"\\.in--1\\a", nullptr, " a"},  // no number: 1
  };
  for (const Case& c : cases) {
    auto m = Parse(std::string(kHeader) + "OBX|1|FT|" + c.value + "|KEEP");
    const std::string before = m->GetMessageString();
    if (!c.error) {
      EXPECT_EQ(At(*m, 1, 3), c.shown) << c.value;
      continue;
    }
    try {
      At(*m, 1, 3);
      ADD_FAILURE() << "no error for " << c.value;
    } catch (const EFTException& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string(c.error) + " (Segment:2;Field3:Repeat:1:Component:1SubComponent:1)")
          << c.value;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.value << ": " << e.what();
    }
    EXPECT_EQ(m->GetMessageString(), before) << c.value;
    EXPECT_EQ(At(*m, 1, 4), "KEEP") << c.value;
  }
}

// ---- Writing -------------------------------------------------------------

TEST(HL7Message, WriterPrunesTrailingEmpties) {
  struct Case {
    std::string segment, written;
  };
  for (const auto& c : std::vector<Case>{{"PID|1||", "PID|1"},
                                         {"PID|1|A^^~B^^~~||", "PID|1|A~B"},
                                         {"PID|1|^^|", "PID|1"},
                                         {"PID|1|A&&^B&|C", "PID|1|A^B|C"},
                                         {"PID|||X", "PID|||X"},
                                         {"PID|", "PID|"},
                                         {"PID", "PID|"},
                                         {"PID|~~", "PID|"}}) {
    auto m = Parse(std::string(kHeader) + c.segment);
    EXPECT_EQ(m->GetSegmentString(1), c.written) << c.segment;
    EXPECT_EQ(m->GetMessageString(), std::string(kHeader) + c.written + "\r") << c.segment;
  }
}

TEST(HL7Message, AHeaderKeepsTheSeparatorAfterItsEncodingCharacters) {
  for (bool readDelimitors : {false, true}) {
    // The last has three encoding characters, the fourth being the separator.
    for (std::string header : {"MSH|^~\\&|", "MSH|^~\\&||||", "FHS|^~\\&|^", "MSH|^~\\||||"}) {
      const std::string written = Parse(header, readDelimitors)->GetMessageString();
      EXPECT_EQ(written, header.substr(0, 9) + "\r") << header;
      EXPECT_EQ(Parse(written, readDelimitors)->GetMessageString(), written);
    }
  }
  auto m = MakeRef<THL7_Message>();
  m->AddSegment("MSH");  // no fields: no padding
  EXPECT_EQ(m->GetMessageString(), "MSH|\r");
}

TEST(HL7Message, ReadingBeyondTheFieldsChangesNoText) {
  auto m = Parse(std::string(kHeader) + "PID|1|2|3|4|5|6|7|8|9|10");
  EXPECT_EQ(At(*m, 1, 30), "");
  EXPECT_EQ(m->GetFieldCount(), 30);
  EXPECT_EQ(m->GetSegmentString(1), "PID|1|2|3|4|5|6|7|8|9|10");
  EXPECT_EQ(m->GetFieldCount(), 10);
}

TEST(HL7Message, WritesValuesIntoTheTree) {
  struct Case {
    std::string field;
    int32_t rep, comp, sub;
    std::string value, written;
  };
  const std::vector<Case> cases = {
      {"A", 2, 0, 0, "X", "A~X"},
      {"A", 0, 2, 0, "Y", "A^Y"},
      {"A", 0, 1, 2, "Y", "A&Y"},
      {"", 3, 0, 0, "Z", "~~Z"},
      {"A^B", 2, 0, 0, "C", "A^B~C"},
      {"A^B~C", 0, 2, 0, "D", "A^D~C"},
      {"A^B~C", 2, 3, 0, "D", "A^B~C^^D"},
      {"A", 0, 0, 0, "x^y", "x\\S\\y"},
      {"A", 0, 0, 0, "a|b~c&d\\e", "a\\F\\b\\R\\c\\T\\d\\E\\e"},
      {"A", 0, 0, 3, "ignored without component", "ignored without component"},
      // A line break never reaches the wire raw: it would split the segment.
      {"A", 0, 0, 0, "one\r\ntwo", "one\\.br\\two"},
      {"A", 0, 0, 0, "one\ntwo", "one\\.br\\two"},
      {"A", 0, 0, 0, "one\rtwo", "one\\.br\\two"},
  };
  for (const auto& c : cases) {
    auto m = Parse(std::string(kHeader) + "PID|" + c.field);
    Put(*m, 1, 1, c.rep, c.comp, c.sub, c.value);
    EXPECT_EQ(m->GetSegmentString(1), "PID|" + c.written) << c.field << " <- " << c.value;
  }
  // The value comes back as it was written.
  auto m = Parse(std::string(kHeader) + "PID|1");
  Put(*m, 1, 5, 0, 2, 0, "A^B");
  EXPECT_EQ(At(*m, 1, 5, 0, 2), "A^B");
  EXPECT_EQ(m->GetSegmentString(1), "PID|1||||^A\\S\\B");
  // Raw stores as given.
  m->SetRaw(true);
  Put(*m, 1, 2, 0, 0, 0, "p^q");
  EXPECT_EQ(m->GetSegmentString(1), "PID|1|p^q|||^A\\S\\B");
}

TEST(HL7Message, RewritableDecidesWhetherAValueReplacesAStructure) {
  for (bool rewritable : {false, true}) {
    auto m = Parse(std::string(kHeader) + "PID|A^B");
    m->SetRewritable(rewritable);
    Put(*m, 1, 1, 0, 0, 0, "Z");
    EXPECT_EQ(m->GetSegmentString(1), rewritable ? "PID|Z" : "PID|A^B");
    EXPECT_EQ(At(*m, 1, 1), rewritable ? "Z" : "A");
  }
}

TEST(HL7Message, HasItsOwnEmptyDefaultHD) {
  auto a = MakeRef<THL7_Message>();
  auto b = MakeRef<THL7_Message>();
  ASSERT_TRUE(a->GetDefaultHD());
  EXPECT_EQ(a->GetDefaultHD(), a->GetDefaultHD());
  EXPECT_FALSE(a->GetDefaultHD() == b->GetDefaultHD());
  EXPECT_EQ(a->GetDefaultHD()->GetNameSpaceID(), "");
}

TEST(HL7Message, WritesNothingWithoutASegment) {
  auto m = MakeRef<THL7_Message>();
  m->SetField(1);
  m->SetText("x");  // segment index -1
  EXPECT_EQ(m->GetSegmentCount(), 0);
  m->SetSegmentIndex(3);
  EXPECT_THROW(m->GetText(), std::out_of_range);
  EXPECT_THROW(m->SetText("x"), std::out_of_range);
  EXPECT_THROW(m->GetSegmentName(0), std::out_of_range);
}

// The cursor numbers are published: a binding can make any of them negative.
// Such a position reads empty and cannot be written; the message is untouched.
TEST(HL7Message, NegativeCursorPositionsStayInsideTheMessage) {
  struct Case {
    int32_t field, rep, comp, sub;
  };
  const Case cases[] = {{-1, 0, 0, 0}, {3, -1, 0, 0}, {3, 2, -1, 0}, {3, 1, 1, -1},
                        {4, -1, 0, 0}, {4, 0, -1, 0}, {-2147483647, -2147483647, -1, -1}};
  const std::string text = std::string(kHeader) + "PID|1||A~B^C|X&Y^Z";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << "," << c.rep << "," << c.comp << "," << c.sub);
    auto m = Parse(text);
    EXPECT_EQ(At(*m, 1, c.field, c.rep, c.comp, c.sub), "");
    m->SetSegmentIndex(1);
    m->SetField(c.field);
    m->SetRepetition(c.rep);
    m->SetComponent(c.comp);
    m->SetSubComponent(c.sub);
    if (c.field < 0) EXPECT_THROW(m->SetText("v"), EAssertionFailed);
    else EXPECT_THROW(m->SetText("v"), std::out_of_range);
    EXPECT_EQ(m->GetMessageString(), text + "\r");
  }
}

TEST(HL7Message, DelimiterChangeRebuildsTheConverter) {
  auto m = Parse(std::string(kHeader) + "PID|1");
  Put(*m, 1, 2, 0, 0, 0, "a^b");
  m->SetComponentSep("#");
  Put(*m, 1, 3, 0, 0, 0, "a#b^c");
  EXPECT_EQ(m->GetSegmentString(1), "PID|1|a\\S\\b|a\\S\\b^c");
}

// ---- Segments ------------------------------------------------------------

TEST(HL7Message, SegmentOperations) {
  auto m = Parse(std::string(kHeader) + "PID|1\rPV1|2");
  int fired = 0;
  m->SetOnNewMessages([&](TObject* sender) {
    EXPECT_EQ(sender, static_cast<TObject*>(m.get()));
    ++fired;
  });
  EXPECT_EQ(m->AddSegment("zzz"), 3);
  EXPECT_EQ(m->GetSegmentName(3), "ZZZ");
  EXPECT_EQ(m->GetSegmentString(3), "ZZZ|");
  EXPECT_EQ(fired, 0);
  m->InsertSegment(1, "evn");
  EXPECT_EQ(m->GetSegmentName(1), "evn");
  EXPECT_EQ(fired, 1);
  m->DeleteSegment(1);
  EXPECT_EQ(fired, 2);
  m->ExchangeSegments(1, 2);
  EXPECT_EQ(m->GetMessageString(), std::string(kHeader) + "PV1|2\rPID|1\rZZZ|\r");
  EXPECT_THROW(m->AddSegment("ZZ"), std::logic_error);
  EXPECT_THROW(m->InsertSegment(0, "ZZZZ"), std::logic_error);
  try {
    m->AddSegment("ZZZZ");
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Passed invalid segment length to THL7Message.addSegment (", 0), 0u);
  }
  m->Clear();
  EXPECT_EQ(m->GetSegmentCount(), 0);
  m->SetMessageString(kHeader);
  EXPECT_EQ(fired, 3);
}

// A name is kept in place up to seven characters and on the heap beyond:
// each length reads back as given through copies, moves and swaps, and
// the segment list reordered keeps every name with its segment.
TEST(HL7Message, SegmentNamesReadBackWhateverTheirLength) {
  const std::vector<std::string> names = {"", "P", "PID", "ZAB1234", "ZAB12345", std::string(40, 'Z')};
  for (const std::string& name : names) {
    THL7SegmentName kept(name);
    EXPECT_EQ(kept.View(), name);
    EXPECT_EQ(kept.size(), name.size());
    THL7SegmentName copy(kept), assigned("MSH");
    assigned = copy;
    EXPECT_EQ(assigned.Str(), name);
    THL7SegmentName moved(std::move(copy));
    EXPECT_EQ(moved.View(), name);
    for (const std::string& other : names) {
      THL7SegmentName a(name), b(other);
      std::swap(a, b);
      EXPECT_EQ(a.View(), other);
      EXPECT_EQ(b.View(), name);
      a = std::move(b);
      EXPECT_EQ(a.View(), name);
    }
  }
  auto m = Parse(std::string(kHeader) + "PID|1\rOBX|2\rNTE|3");
  std::swap(m->GetSegmentList()[1], m->GetSegmentList()[3]);
  EXPECT_EQ(m->GetSegmentName(1), "NTE");
  EXPECT_EQ(m->GetSegmentString(3), "PID|1");
  EXPECT_EQ(m->GetMessageString(), std::string(kHeader) + "NTE|3\rOBX|2\rPID|1\r");
}

TEST(HL7Message, SetSegmentString) {
  auto m = Parse(std::string(kHeader) + "PID|1|2");
  m->SetSegmentString(1, "PID|9^8");
  EXPECT_EQ(At(*m, 1, 1, 0, 2), "8");
  m->SetSegmentString(1, "7|6");
  EXPECT_EQ(m->GetSegmentString(1), "PID|7|6");
  m->SetSegmentString(1, "");
  EXPECT_EQ(m->GetSegmentString(1), "PID|");
  m->SetSegmentString(0, "MSH|^~\\&|NEW");
  EXPECT_EQ(At(*m, 0, 2), "NEW");
  EXPECT_EQ(m->GetSegmentString(0), "MSH|^~\\&|NEW");
  int32_t added = m->AddSegment("OBX");
  m->SetSegmentString(added, "OBX|1|TX");
  EXPECT_EQ(m->GetSegmentString(added), "OBX|1|TX");
}

TEST(HL7Message, ClearFieldAndSwapRepetitions) {
  struct Case {
    std::string field;
    int32_t rep;
    std::string written;
  };
  for (const auto& c : std::vector<Case>{{"A~B~C", 1, "B~C"},
                                         {"A~B~C", 3, "A~B"},
                                         {"A", 1, ""},
                                         {"A", 2, "A"},
                                         {"A^B", 0, ""},
                                         {"A^B~C", 2, "A^B"}}) {
    auto m = Parse(std::string(kHeader) + "PID|" + c.field + "|Z");
    m->ClearField(1, 1, c.rep);
    EXPECT_EQ(m->GetSegmentString(1), "PID|" + c.written + "|Z") << c.field << " " << c.rep;
  }
  auto m = Parse(std::string(kHeader) + "PID|A~B^C~D");
  m->ClearField(1, 1, 1);
  m->ClearField(1, 1, 1);
  m->ClearField(1, 1, 1);
  m->SetSegmentIndex(1);
  m->SetField(1);
  EXPECT_EQ(m->GetRepetitionCount(), 0);  // removing the last leaves an empty field

  m = Parse(std::string(kHeader) + "PID|A~B^C~D");
  m->SwapRepetitions(1, 1, 1, 3);
  EXPECT_EQ(m->GetSegmentString(1), "PID|D~B^C~A");
  EXPECT_THROW(m->ClearField(1, 1, 4), std::logic_error);
  m->AddSegment("ZZZ");
  EXPECT_THROW(m->ClearField(2, 1, 1), std::logic_error);
}

// ---- Files and the component ---------------------------------------------

class HL7MessageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv_hl7_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(HL7MessageFiles, SaveAndLoad) {
  auto m = Parse(std::string(kHeader) + "PID|1\nOBX|\xC3\xA9");
  const fs::path file = dir_ / "msg.hl7";
  m->SaveToFile(file);
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), std::string(kHeader) + "PID|1\rOBX|\xC3\xA9\r");
  auto back = MakeRef<THL7_Message>();
  back->LoadFromFile(file);
  EXPECT_EQ(back->GetMessageString(), bytes.str());
  EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "msg.hl7");  // no temporary left

  EXPECT_THROW(m->SaveToFile(dir_ / "missing" / "x.hl7"), std::runtime_error);
  EXPECT_THROW(back->LoadFromFile(dir_ / "missing.hl7"), std::runtime_error);
}

// Saving writes the text a piece at a time: the file and the stream hold
// exactly the message's text across the pieces' bounds, with segments built
// by an edit, a segment longer than a piece and a message of one segment.
TEST_F(HL7MessageFiles, SavingInPiecesWritesTheWholeText) {
  std::string big = kHeader;
  for (int i = 0; big.size() < 200000; ++i) big += "OBX|" + std::to_string(i) + "|ST|^~a\\T\\b|x|||\r";
  big += "NTE|1||" + std::string(150000, 'n') + "\r";
  for (int i = 0; big.size() < 300000; ++i) big += "OBX|" + std::to_string(i) + "|NM|7\r";
  for (const std::string& text : {big, std::string(kHeader)}) {
    auto m = Parse(text);
    if (m->GetSegmentCount() > 2000) {
      m->SetSegmentString(1000, "OBX|1000|ST|edited");
      m->SetSegmentString(1500, "OBX|1500|ST|" + std::string(70000, 'e'));
    }
    const std::string expected = m->GetMessageString();
    const fs::path file = dir_ / "out.hl7";
    m->SaveToFile(file);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().size(), expected.size());
    EXPECT_TRUE(bytes.str() == expected);
    std::ostringstream stream;
    m->SaveToStream(stream);
    EXPECT_TRUE(stream.str() == expected);
  }
}

// A file reads as its text given to SetMessageString: line breaks of every
// kind, a value continued on the next line, a file larger than one read
// block; a folder or a text without a header is refused the same way.
TEST_F(HL7MessageFiles, LoadFromFileReadsAsTheTextDoes) {
  std::string big = kHeader;
  for (int i = 0; big.size() < 300000; ++i) big += "OBX|" + std::to_string(i) + "|ST|^~a\\T\\b|x\r";
  const std::vector<std::string> texts = {std::string(kHeader) + "PID|1\r\nOBX|\xC3\xA9\n", big,
                                          std::string(kHeader) + "NTE|1||line one\nline two\r"};
  for (const std::string& text : texts) {
    const fs::path file = dir_ / "in.hl7";
    StringToFile(file.string(), text);
    auto fromFile = MakeRef<THL7_Message>();
    fromFile->LoadFromFile(file);
    auto fromText = Parse(text);
    EXPECT_EQ(fromFile->GetSegmentCount(), fromText->GetSegmentCount());
    EXPECT_EQ(fromFile->GetMessageString(), fromText->GetMessageString()) << text.substr(0, 60);
  }
  StringToFile((dir_ / "none.hl7").string(), "PID|1\r");
  for (const fs::path& bad : {dir_, dir_ / "none.hl7"}) {
    auto m = MakeRef<THL7_Message>();
    EXPECT_ANY_THROW(m->LoadFromFile(bad)) << bad;
  }
}

// A file that cannot be opened is refused by name, and the message loaded
// before stays as it was; a pipe (no size known up front) and files that
// span huge-page bounds read and write as their texts do.
// A stream is read from where it stands to its end, whether it can tell its
// length (a string stream read partly) or not (a pipe's buffer).
TEST_F(HL7MessageFiles, LoadFromStreamReadsTheRestOfAnyStream) {
  const std::string body = std::string(kHeader) + "PID|1\r" + std::string(100000, 'x') + "\rOBX|1|ST|A||" +
                           std::string(70000, 'v') + "\r";
  std::istringstream seekable("skipped" + body);
  char skipped[7];
  seekable.read(skipped, 7);
  struct TNoSeek : std::stringbuf {
    using std::stringbuf::stringbuf;
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
  } pipe(body);
  std::istream unseekable(&pipe);
  for (std::istream* in : {static_cast<std::istream*>(&seekable), &unseekable}) {
    auto m = MakeRef<THL7_Message>();
    m->LoadFromStream(*in);
    EXPECT_EQ(m->GetMessageString(), Parse(body)->GetMessageString());
    EXPECT_EQ(m->GetSegmentCount(), 3);  // the line of x continues PID
  }
}

TEST_F(HL7MessageFiles, LoadFromFileOpensOnceAndKeepsTheMessageOnRefusal) {
  auto m = Parse(std::string(kHeader) + "PID|1");
  const std::string before = m->GetMessageString();
  for (const fs::path& bad : {dir_ / "missing.hl7", dir_ / "no" / "such.hl7"}) {
    try {
      m->LoadFromFile(bad);
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + bad.string() + "\"");
    }
    EXPECT_EQ(m->GetMessageString(), before);
  }

  std::string large = kHeader;
  for (int i = 0; large.size() < 2500000; ++i) large += "OBX|" + std::to_string(i) + "|NM|^a~b|" + std::to_string(i * 7) + "\r";
  StringToFile((dir_ / "large.hl7").string(), large);
  auto fromFile = MakeRef<THL7_Message>();
  fromFile->LoadFromFile(dir_ / "large.hl7");
  EXPECT_EQ(fromFile->GetMessageString(), Parse(large)->GetMessageString());

  const fs::path fifo = dir_ / "pipe.hl7";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string piped = large.substr(0, 200000) + "NTE|1\r";
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    for (size_t at = 0; fd >= 0 && at < piped.size();) {
      const ssize_t n = ::write(fd, piped.data() + at, std::min<size_t>(5000, piped.size() - at));
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    if (fd >= 0) ::close(fd);
  });
  auto fromPipe = MakeRef<THL7_Message>();
  fromPipe->LoadFromFile(fifo);
  writer.join();
  EXPECT_EQ(fromPipe->GetMessageString(), Parse(piped)->GetMessageString());
}

// A file's text is taken whole or refused: a byte-order mark is passed over;
// a NUL (which would end the text there) or a first line that is no header
// refuses the file by name and position, from a file or a stream alike, and
// the message read before stays as it was.
TEST_F(HL7MessageFiles, FileReadersRefuseWhatTheyWouldCutAndSkipAByteOrderMark) {
  const std::string body = std::string(kHeader) + "PID|1\rOBX|2\r";
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // empty: loads as body does
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + body, ""},
      {"blank lines before the header", "\r\n \r" + body, ""},
      {"NUL in the second segment", std::string(kHeader) + "PID|1" + std::string(1, '\0') + "x\rOBX|2\r",
       "NUL character in @, line 2, column 6 (byte "},
      {"NUL after a mark and CR LF", "\xEF\xBB\xBF" + std::string(kHeader) + "\r\n" + std::string(1, '\0'),
       "NUL character in @, line 3, column 1 ("},
      {"first line not a header", "MSX|^~\\&|A\rPID|1\r", "No MSH/FHS at start of message in @, line 1, column 1"},
      {"a mark before no header", "\xEF\xBB\xBFPID|1\r", "No MSH/FHS at start of message in @, line 1"},
      {"a batch header first", "BHS|^~\\&|A\r" + body, "No MSH/FHS at start of message in @, line 1"},
  };
  const fs::path file = dir_ / "in.hl7";
  for (const Case& c : cases) {
    StringToFile(file.string(), c.text);
    for (const std::string& source : {"file \"" + file.string() + "\"", std::string("the stream")}) {
      auto m = Parse(std::string(kHeader) + "NTE|before");
      const std::string before = m->GetMessageString();
      try {
        if (source != "the stream") {
          m->LoadFromFile(file);
        } else {
          std::istringstream in(c.text);
          m->LoadFromStream(in);
        }
        EXPECT_STREQ(c.error, "") << c.what << " " << source;
        EXPECT_EQ(m->GetMessageString(), Parse(body)->GetMessageString()) << c.what;
      } catch (const EHL7ParserException& e) {
        std::string expected = c.error;
        ASSERT_NE(expected, "") << c.what << ": " << e.what();
        expected.replace(expected.find('@'), 1, source);
        EXPECT_EQ(std::string(e.what()).find(expected), 0u) << c.what << ": " << e.what();
        EXPECT_EQ(m->GetMessageString(), before) << c.what;
      }
    }
  }
}

// A batch file whose trailer counts other messages (BTS-1) or batches
// (FTS-1) than it holds lost some, or gained some: refused by position, by
// the file and the text readers alike. A trailer without a count, and the
// counts the translator wrote for texts of several batches (every message so
// far), read; so does a batch whose sender leaves every trailer out.
TEST_F(HL7MessageFiles, BatchTrailersMustCountWhatTheirBatchHolds) {
  const std::string fhs = "FHS|^~\\&|A\r", bhs = "BHS|^~\\&|A\r", msh = "MSH|^~\\&|A\rPID|1\r";
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // empty: loads
  } cases[] = {
      {"one batch, counted", fhs + bhs + msh + msh + "BTS|2\rFTS|1\r", ""},
      {"trailers without counts", fhs + bhs + msh + "BTS|\rFTS||end\r", ""},
      {"a count that is no number", fhs + bhs + msh + "BTS|two\rFTS|1\r", ""},
      {"two envelopes as the translator writes them", fhs + bhs + msh + "BTS|1\rFTS|1\r" + fhs + bhs + msh + "BTS|2\rFTS|1\r", ""},
      {"two batches, each counted", fhs + bhs + msh + "BTS|1\r" + bhs + msh + msh + "BTS|2\rFTS|2\r", ""},
      {"a message lost from the batch", fhs + bhs + msh + "BTS|2\rFTS|1\r",
       "Batch trailer BTS counts 2 messages, but its batch holds 1, in file \"@\", line 5, column 1"},
      {"a message added", fhs + bhs + msh + msh + msh + "BTS|2|note\rFTS|1\r",
       "Batch trailer BTS counts 2 messages, but its batch holds 3, in file \"@\", line 9"},
      {"a batch lost from the file", fhs + bhs + msh + "BTS|1\rFTS|2\r",
       "File trailer FTS counts 2 batches, but the file holds 1, in file \"@\", line 6"},
      {"a count no file holds", fhs + bhs + msh + "BTS|99999999999999999999\rFTS|1\r",
       "Batch trailer BTS counts 99999999999999999999 messages, but its batch holds 1, in file \"@\", line 5"},
      {"a count below zero", fhs + bhs + msh + "BTS|1\rFTS|-1\r",
       "File trailer FTS counts -1 batches, but the file holds 1, in file \"@\", line 6"},
      {"cut inside the batch", fhs + bhs + msh + "MSH|^~\\&|A\rPID|1||12",
       "The batch has no trailer BTS: the text is cut, it ends in file \"@\", line 6, column 10"},
      {"cut before the file trailer", fhs + bhs + msh + "BTS|1",
       "The file has no trailer FTS: the text is cut, it ends in file \"@\", line 5, column 6"},
      {"trailers left out", fhs + bhs + msh, ""},
      {"cut after the batch trailer", fhs + bhs + msh + "BTS|1\r",
       "The file has no trailer FTS: the text is cut, it ends in file \"@\", line 5, column 6"},
      {"second batch cut after a segment", fhs + bhs + msh + "BTS|1\r" + bhs + msh,
       "The batch has no trailer BTS: the text is cut, it ends in file \"@\", line 8, column 6"},
      {"a file of messages, no batch", fhs + msh + "FTS|0\r", ""},
      {"a file trailer counting a batch it lacks", fhs + msh + "FTS|1\r",
       "File trailer FTS counts 1 batches, but the file holds 0, in file \"@\", line 4"},
  };
  const fs::path file = dir_ / "batch.hl7";
  for (const Case& c : cases) {
    StringToFile(file.string(), c.text);
    auto m = Parse(std::string(kHeader) + "NTE|before");
    try {
      m->LoadFromFile(file);
      EXPECT_STREQ(c.error, "") << c.what;
      EXPECT_EQ(m->GetMessageString(), Parse(c.text)->GetMessageString()) << c.what;
    } catch (const EHL7ParserException& e) {
      std::string expected = c.error;
      ASSERT_NE(expected, "") << c.what << ": " << e.what();
      expected.replace(expected.find('@'), 1, file.string());
      EXPECT_EQ(std::string(e.what()).find(expected), 0u) << c.what << ": " << e.what();
      EXPECT_EQ(m->GetSegmentString(1), "NTE|before") << c.what;
    }
    // A text is judged by its counts; whether it is cut, where its reader
    // asks, as a file is.
    const bool cut = std::string(c.error).find("no trailer") != std::string::npos;
    for (const bool asked : {false, true}) {
      const std::string source = asked ? "the result" : "the message text";
      m = Parse(std::string(kHeader) + "NTE|before");
      try {
        if (asked) RefuseCutText(c.text, m.get(), source);
        else m->SetMessageString(c.text);
        EXPECT_TRUE(std::string(c.error).empty() || (cut && !asked)) << c.what << ", " << source;
      } catch (const EHL7ParserException& e) {
        std::string expected = c.error;
        ASSERT_NE(expected, "") << c.what << ", " << source << ": " << e.what();
        expected.replace(expected.find("file \"@\""), 8, source);
        EXPECT_EQ(std::string(e.what()).find(expected), 0u) << c.what << ", " << source << ": " << e.what();
        EXPECT_EQ(m->GetSegmentString(1), "NTE|before") << c.what;
      }
    }
  }
}

// A result cut inside its last OBX, before the result status every result
// carries, lost the end of its value ("14" of "140"): refused where it ends,
// by the file readers and where a result is read from a text. A last segment
// without its terminator, which many senders leave out, reads where the
// segment itself shows nothing missing.
TEST_F(HL7MessageFiles, AResultCutInsideItsLastObservationIsRefused) {
  const std::string head = std::string(kHeader) + "OBR|1\r";
  const std::string whole = head + "OBX|1|NM|NA^Sodium^L||140|mmol/L|135-145|N|||F";
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // empty: loads
  } cases[] = {
      {"cut inside the value", head + "OBX|1|NM|NA^Sodium^L||14",
       "The text is cut: its last segment OBX ends in field OBX-5, before the result status OBX-11, in @, line 3, column 25"},
      {"cut, blanks after", head + "OBX|1|NM|NA^Sodium^L||14 \t",
       "The text is cut: its last segment OBX ends in field OBX-5, before the result status OBX-11, in @, line 3, column 25"},
      {"cut before the status", head + "OBX|1|NM|NA^Sodium^L||140|mmol/L|135-145|N||",
       "The text is cut: its last segment OBX ends in field OBX-10, before the result status"},
      {"whole, no final terminator", whole, ""},
      {"short, but terminated", head + "OBX|1|NM|NA^Sodium^L||14\r", ""},
      {"short, terminated by LF", head + "OBX|1|NM|NA^Sodium^L||14\n", ""},
      {"another segment last", whole + "\rNTE|1||see", ""},
      {"a short OBX before the last", head + "OBX|1|NM|NA^Sodium^L||140\rNTE|1||see", ""},
  };
  const fs::path file = dir_ / "result.hl7";
  for (const Case& c : cases) {
    StringToFile(file.string(), c.text);
    for (const std::string& source : {"file \"" + file.string() + "\"", std::string("the stream"), std::string("the result")}) {
      auto m = Parse(std::string(kHeader) + "NTE|before");
      try {
        if (source == "the stream") {
          std::istringstream in(c.text);
          m->LoadFromStream(in);
        } else if (source == "the result") {
          RefuseCutText(c.text, m.get(), source);
          m->SetMessageString(c.text);
        } else {
          m->LoadFromFile(file);
        }
        EXPECT_STREQ(c.error, "") << c.what << ", " << source;
        EXPECT_EQ(m->GetMessageString(), Parse(c.text)->GetMessageString()) << c.what;
      } catch (const EHL7ParserException& e) {
        std::string expected = c.error;
        ASSERT_NE(expected, "") << c.what << ", " << source << ": " << e.what();
        if (const size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, source);
        EXPECT_EQ(std::string(e.what()).find(expected), 0u) << c.what << ": " << e.what();
        EXPECT_EQ(m->GetSegmentString(1), "NTE|before") << c.what;
      }
    }
  }
}

TEST_F(HL7MessageFiles, ComponentReplacesASharedMessage) {
  THL7Message comp;
  int fired = 0;
  comp.SetOnNewMessages([&](TObject*) { ++fired; });
  comp.SetWordWrap(true);
  comp.SetHL7MessageString(std::string(kHeader) + "PID|1");
  EXPECT_EQ(fired, 1);

  THL7_Message* first = comp.Message();
  comp.Clear();  // the only holder: cleared in place
  EXPECT_EQ(comp.Message(), first);
  EXPECT_EQ(comp.GetSegmentCount(), 0);

  Ref<IHL7Message> held = comp.GetHL7Message();
  comp.SetHL7MessageString(std::string(kHeader) + "PID|1");
  comp.Clear();  // someone else holds it: a fresh message
  EXPECT_NE(comp.Message(), first);
  EXPECT_EQ(held->GetSegmentCount(), 2);
  EXPECT_TRUE(comp.Message()->GetWordWrap());

  const fs::path file = dir_ / "a.hl7";
  held->SetSegmentIndex(1);
  Parse(std::string(kHeader) + "PID|2")->SaveToFile(file);
  THL7_Message* before = comp.Message();
  comp.LoadFromFile(file);  // the component and one more: loaded in place
  EXPECT_EQ(comp.Message(), before);
  Ref<IHL7Message> second = comp.GetHL7Message();
  comp.LoadFromFile(file);
  EXPECT_EQ(comp.Message(), before);
  Ref<IHL7Message> third = comp.GetHL7Message();
  comp.LoadFromFile(file);  // more than two: fresh
  EXPECT_NE(comp.Message(), before);
  EXPECT_EQ(comp.GetSegmentText(1), "PID|2");
  EXPECT_EQ(fired, 5);
}

TEST(HL7MessageComponent, PublishesItsProperties) {
  THL7Message comp;
  SetPropValue(comp, "Field_Sep", std::string("#"));
  SetPropValue(comp, "ReadDelimitors", true);
  SetPropValue(comp, "HL7MessageString", std::string("MSH*^~\\&*A^B"));
  EXPECT_EQ(std::get<std::string>(GetPropValue(comp, "Field_Sep")), "*");
  SetPropValue(comp, "HL7Field", int64_t{2});
  SetPropValue(comp, "HL7Component", int64_t{2});
  comp.Message()->SetSegmentIndex(0);
  EXPECT_EQ(comp.Message()->GetText(), "B");
  EXPECT_EQ(std::get<int64_t>(GetPropValue(comp, "HL7Component")), 2);
  EXPECT_EQ(std::get<std::string>(GetPropValue(comp, "HL7MessageString")), "MSH*^~\\&*A^B\r");
  EXPECT_EQ(std::get<std::string>(GetPropValue(comp, "SubComponent_Sep")), "&");

  // A list publishes its own text.
  THL7List* fields = comp.Message()->GetSegmentTree(0);
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ(std::get<std::string>(GetPropValue(*fields, "HL7MessageString")), "^~\\&*A^B");
  EXPECT_EQ(std::get<std::string>(GetPropValue(*fields, "Delimiter")), "*");
}

// ---- Real messages -------------------------------------------------------

// The text with every trailing empty field, repetition, component and
// subcomponent dropped, and each segment ended by CR.
std::string Pruned(std::string_view text) {
  auto split = [](std::string_view s, char d) {
    std::vector<std::string_view> parts;
    for (;;) {
      size_t at = s.find(d);
      parts.push_back(s.substr(0, at));
      if (at == std::string_view::npos) return parts;
      s.remove_prefix(at + 1);
    }
  };
  const std::string seps = "|~^&";
  std::function<std::string(std::string_view, size_t)> prune = [&](std::string_view s, size_t level) {
    if (level == seps.size()) return std::string(s);
    std::vector<std::string> parts;
    for (auto p : split(s, seps[level])) parts.push_back(prune(p, level + 1));
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(1, seps[level]) : "") + parts[i];
    return out;
  };
  // Segments, with a line that cannot start one (no name and separator)
  // joined to the segment before it, the break written as a hex escape.
  std::vector<std::string> segments;
  for (size_t i = 0, prevEnd = 0; i < text.size();) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    size_t next = end;
    if (next < text.size()) next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
    const std::string_view line = text.substr(i, end - i);
    const bool named = line.size() >= 4 && line[3] == '|';
    if (!line.empty() && !named && !segments.empty())
      segments.back() += std::string(i - prevEnd == 2 ? "\\X0D0A\\" : text[prevEnd] == '\r' ? "\\X0D\\" : "\\X0A\\") +
                         std::string(line);
    else if (!line.empty())
      segments.emplace_back(line);
    prevEnd = end;
    i = next;
  }
  std::string out;
  for (std::string_view l : segments) {
      const bool header = l.substr(0, 3) == "MSH" || l.substr(0, 3) == "FHS" || l.substr(0, 3) == "BHS";
      std::string_view rest = l.substr(4);
      std::string body;
      if (header) {
        size_t at = rest.find('|');
        body = std::string(rest.substr(0, at));
        std::string more = at == std::string_view::npos ? "" : prune(rest.substr(at + 1), 0);
        if (!more.empty()) body += "|" + more;
      } else {
        body = prune(rest, 0);
      }
      out += std::string(l.substr(0, 4)) + body + "\r";
  }
  return out;
}

// The checks of trailers and cut texts refuse no real message the
// repository holds, by any reader.
TEST(HL7Message, RealMessagesPassTheTrailerAndCutChecks) {
  const std::vector<fs::path> files = test::HL7TestFiles();
  EXPECT_GE(files.size(), 15u);
  for (const fs::path& file : files) {
    const std::string text = test::ReadBytes(file);
    auto m = MakeRef<THL7_Message>();
    EXPECT_NO_THROW(m->LoadFromFile(file)) << file;
    EXPECT_NO_THROW(m->SetMessageString(text)) << file;
    EXPECT_NO_THROW(RefuseCutText(text, m.get(), "the result")) << file;
  }
}

TEST(HL7Message, RealMessagesParseAndWriteBack) {
  const fs::path dir = fs::path(QV_TESTDATA_DIR) / "hl7";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string original = ss.str();
    auto m = MakeRef<THL7_Message>();
    m->LoadFromFile(entry.path());
    const std::string written = m->GetMessageString();
    EXPECT_EQ(written, Pruned(original)) << entry.path();
    EXPECT_EQ(Parse(written)->GetMessageString(), written) << entry.path();

    // Every value reads, in every repetition, component and subcomponent.
    size_t values = 0;
    fuzz::ForEachValue(*m, [&](int32_t s, int32_t f, int32_t, int32_t, int32_t) {
      const std::string name = m->GetSegmentName(s);
      if (f == 1 && (name == "MSH" || name == "FHS" || name == "BHS")) return;  // the encoding characters
      EXPECT_NO_THROW(m->GetText()) << entry.path() << " " << s << ":" << f;
      ++values;
    });
    EXPECT_GT(values, 100u);
    ++files;
  }
  EXPECT_EQ(files, 11);
}

TEST(HL7Message, RealMessageValues) {
  auto m = MakeRef<THL7_Message>();
  m->LoadFromFile(fs::path(QV_TESTDATA_DIR) / "hl7" / "TX_002_TX_ORU_R01.hl7");
  EXPECT_EQ(m->GetSegmentName(0), "MSH");
  EXPECT_EQ(At(*m, 0, 8, 0, 1), "ORU");  // MSH-9.1
  EXPECT_EQ(At(*m, 0, 8, 0, 3), "ORU_R01");
  EXPECT_EQ(At(*m, 0, 9), "DSHS123456789012345");  // MSH-10
  EXPECT_EQ(m->GetSegmentName(1), "PID");
  EXPECT_EQ(At(*m, 1, 10, 2, 2), "White");  // PID-10, second race
  EXPECT_EQ(At(*m, 1, 18, 0, 4, 2), "2.16.840.1.114222.XXX");
}

}  // namespace
}  // namespace qv
