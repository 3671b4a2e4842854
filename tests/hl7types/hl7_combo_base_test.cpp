// Reply checks, acknowledgement tests and the class-level helpers of the
// message and translator pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "hl7_test_files.h"
#include "hl7/hl7_services.h"
#include "util/exceptions.h"
#include "hl7types/hl7_segment_classes.h"

namespace qv {
namespace {

// Ends in CR so that segments, or another header for a batch, can be appended directly.
const std::string kHeader = "MSH|^~\\&|SRV|SITE|||20240101||ACK|C1|P|2.3.1\r";

// Response stands for EHL7ResponseException and Access for EHL7AccessException.
enum class TOutcome { Passes, Response, Access };

// The message is compared when an exception arrives, so passing cases leave it empty.
struct TReplyCase {
  const char* name;
  std::string segments;
  TOutcome outcome;
  std::string message;
};

// The rows fix where the error text comes from: an ERR segment first, then MSA-6, then MSA-3, and
// last a built sentence with the code. An ERR fails the reply even after AA, and an MFA error
// raises the access exception although the MSA accepts.
TEST(HL7ComboBase, CheckReply) {
  const TReplyCase cases[] = {
      {"accepted", "MSA|AA|C1\r", TOutcome::Passes, ""},
      {"commit accepted", "MSA|CA|C1\r", TOutcome::Passes, ""},
      {"ERR after an accepting MSA", "MSA|AA|C1\rERR|PID^1^3^101&Required field missing\r", TOutcome::Response,
       "Required field missing"},
      {"rejected, text from MSA-6", "MSA|AE|C1|Not this text|||207^Application internal error\r",
       TOutcome::Response, "Application internal error"},
      {"rejected with its ERR", "MSA|AR|C1||||207^MSA text\rERR|^^^204&Unknown key\r", TOutcome::Response,
       "Unknown key"},
      {"rejected, no MSA-6: MSA-3", "MSA|AE|C1|Field too long\r", TOutcome::Response, "Field too long"},
      {"rejected without any text", "MSA|AR|C1\r", TOutcome::Response, "The server refused the message (AR)"},
      {"lower-case code is no acceptance", "MSA|aa|C1||||1^lower\r", TOutcome::Response, "lower"},
      {"master file error", "MSA|AA|C1\rMFA|MUP|C1||U^Record locked\r", TOutcome::Access, "Record locked"},
      {"master file success", "MSA|AA|C1\rMFA|MUP|C1||S^Done\r", TOutcome::Passes, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THL7ComboBase combo;
    combo.SetMessageText(kHeader + c.segments);
    try {
      combo.CheckReply();
      // Reached when nothing was raised, so a case that should have failed is reported here.
      EXPECT_EQ(c.outcome, TOutcome::Passes);
    } catch (const EHL7ResponseException& e) {
      EXPECT_EQ(c.outcome, TOutcome::Response);
      EXPECT_EQ(e.what(), c.message);
    } catch (const EHL7AccessException& e) {
      EXPECT_EQ(c.outcome, TOutcome::Access);
      EXPECT_EQ(e.what(), c.message);
    }
    // Checked after quiet and raising ends alike: CheckReply must not leave the decoder split into
    // individual messages.
    EXPECT_FALSE(combo.GetHL7Decoder().GetIndividualMessages());
  }
}

TEST(HL7ComboBase, ErrEntriesReachTheException) {
  THL7ComboBase combo;
  // One ERR with two repetitions. Each carries code and text as subcomponents of its fourth
  // component, such as 101&Missing.
  combo.SetMessageText(kHeader + "MSA|AA|C1\rERR|PID^1^3^101&Missing~OBR^1^4^102&Bad type\r");
  try {
    combo.CheckReply();
    FAIL();
  } catch (const EHL7ResponseException& e) {
    // The exception's own code is that of the first entry; the full list is in Errors.
    EXPECT_EQ(e.ErrorCode, 101);
    // An assertion that ends the test, because Errors[1] below would otherwise read past the end.
    ASSERT_EQ(e.Errors.size(), 2u);
    EXPECT_EQ(e.Errors[1].Text, "Bad type");
    EXPECT_EQ(e.Errors[1].Code, 102);
  }
}

// Every message of a batch reply is checked, the second as the first.
TEST(HL7ComboBase, CheckReplyWalksEveryMessageOfABatch) {
  THL7ComboBase combo;
  // The first message is accepted, so the expected text can come from nowhere but the second one.
  // A check that stopped after the first MSA would run into FAIL.
  combo.SetMessageText("FHS|^~\\&|\rBHS|^~\\&|\r" + kHeader + "MSA|AA|C1\r" + kHeader +
                       "MSA|AE|C2||||1^second failed\rBTS|2\rFTS|1\r");
  try {
    combo.CheckReply();
    FAIL();
  } catch (const EHL7ResponseException& e) {
    EXPECT_STREQ(e.what(), "second failed");
  }
}

// Only an MSA naming the sent control ID in MSA-2 acknowledges that message.
TEST(HL7ComboBase, CheckAcknowledgesWantsTheSentControlID) {
  // Both headers in the batch row carry C1, so the match has to come from MSA-2 and not from the
  // header's control ID. The refused row names the right ID and still raises, because the code is
  // judged too.
  const struct {
    const char* name;
    std::string segments;
    std::string message;  // empty: acknowledged
  } cases[] = {
      {"acknowledged", "MSA|AA|MSG7\r", ""},
      {"second MSA of a batch", "MSA|AA|MSG6\r" + kHeader + "MSA|AA|MSG7\r", ""},
      {"no MSA", "", "The reply carries no acknowledgement (MSA) of MSG7"},
      {"another message", "MSA|AA|SOMEONE_ELSE\r", "The reply acknowledges another message than MSG7"},
      {"no control ID", "MSA|AA\r", "The reply acknowledges another message than MSG7"},
      {"refused", "MSA|AE|MSG7\r", "The server refused the message (AE)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THL7ComboBase combo;
    combo.SetMessageText(kHeader + c.segments);
    try {
      combo.CheckAcknowledges("MSG7");
      // Returning quietly is right just for the rows with an empty message.
      EXPECT_EQ(c.message, "");
    } catch (const EHL7ResponseException& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

// A peer decides a reply's size: millions of tiny segments are refused
// before they are parsed, and the message open stays as it was; many
// segments of an ordinary length still read.
TEST(HL7ComboBase, SegmentsBeyondWhatTheSizeAllowsAreRefused) {
  THL7ComboBase combo;
  combo.SetMessageText(kHeader + "MSA|AA|C1\r");
  const std::string before = combo.GetMessageText();
  std::string flood = kHeader;
  // Ten million segments of 6 bytes make about 60 MB of text.
  for (int i = 0; i < 10000000; ++i) flood += "NTE|1\r";
  EXPECT_THROW(combo.SetMessageText(flood), EHL7ParserException);
  // The earlier message must still be open, so the refusal has to happen before the old content is
  // given up.
  EXPECT_EQ(combo.GetMessageText(), before);

  std::string many = kHeader;
  // Each note is 48 bytes (7 + 40 + CR), so 2,000,000 bytes hold about 41,600 of them, just above
  // the 40000 asked for below.
  const std::string note = "NTE|1||" + std::string(40, 'x') + "\r";
  while (many.size() < 2000000) many += note;
  combo.SetMessageText(many);
  EXPECT_GT(combo.GetHL7Decoder().GetSegmentCount(), 40000);
}

// Collects log lines for as long as it lives. The hook holds a pointer to this object, so the
// destructor has to put the old hook back before the vector goes away.
struct TLogCapture {
  std::vector<std::string> lines;
  THL7LogHook old;
  TLogCapture() {
    old = SetHL7LogHook([this](int Level, std::string_view, std::string_view Text) {
      // Stored as level, a space and the text, for example "2 Bad ACK"; the middle argument is
      // dropped.
      lines.push_back(std::to_string(Level) + " " + std::string(Text));
    });
  }
  ~TLogCapture() { SetHL7LogHook(old); }
};

// A bad acknowledgement gives false instead of an exception, even for text that is not HL7; the
// reason goes to the log.
TEST(HL7ComboBase, IsAckOK) {
  EXPECT_TRUE(THL7ComboBase::IsAckOK(kHeader + "MSA|AA|C1\r"));
  struct {
    const char* name;
    std::string text;
  } bad[] = {{"garbage", "this is not HL7 at all"},
             {"rejected", kHeader + "MSA|AE|C1||||1^refused\r"},
             {"error segment", kHeader + "MSA|AA|C1\rERR|^^^1&broken\r"}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    // A new capture for each case, so the count of two lines belongs to this call alone.
    TLogCapture log;
    EXPECT_FALSE(THL7ComboBase::IsAckOK(b.text));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "2 Bad ACK");
  }
}

// With a file header the control value is FHS-9 and the file control value FHS-11, while type,
// trigger and date still come from the MSH: the date is 20240102, not the 20240101 of the FHS.
TEST(HL7ComboBase, MessageSummary) {
  std::string control, fileControl, trigger, type, date;
  THL7ComboBase::GetMessageSummary(
      "FHS|^~\\&|||||20240101||file.hl7||FC9\rMSH|^~\\&|A|B|||20240102||ORU^R01|MC1|P|2.3.1\r", control, fileControl,
      trigger, type, date);
  EXPECT_EQ(control, "file.hl7");
  EXPECT_EQ(fileControl, "FC9");
  EXPECT_EQ(type, "ORU");
  EXPECT_EQ(trigger, "R01");
  EXPECT_EQ(date, "20240102");
  // The same strings are passed again on purpose. Without an FHS the control value is MSH-10, and
  // the old FC9 must be cleared instead of left standing.
  THL7ComboBase::GetMessageSummary("MSH|^~\\&|A|B|||20240102||ADT^A08|MC1|P|2.3.1\r", control, fileControl, trigger,
                                   type, date);
  EXPECT_EQ(control, "MC1");
  EXPECT_EQ(fileControl, "");
  EXPECT_EQ(trigger, "A08");
}

TEST(HL7ComboBase, ScratchSegmentsOutliveTheirCombo) {
  // NewSegment is called on the class with no message to copy from; the returned reference is all
  // this test holds, and it must be enough to write and read fields.
  Ref<IInterface> fresh = THL7ComboBase::NewSegment("NTE", nullptr);
  As<INTE>(fresh)->SetSet_ID_NTE("7");
  EXPECT_EQ(As<IHL7SegmentObject>(fresh)->GetSegmentText(), "NTE|7");

  THL7ComboBase source;
  source.SetMessageText(kHeader + "MSA|AE|C1|Text\r");
  // Index 1 is the MSA after the header. The new segment starts with that segment's fields.
  Ref<IInterface> copy = THL7ComboBase::NewSegment("MSA", source.GetHL7Decoder().GetSegment(1));
  EXPECT_EQ(As<IMSA>(copy)->GetText_Message(), "Text");
  EXPECT_EQ(THL7ComboBase::SegmentToText("MSA", copy), "MSA|AE|C1|Text");
}


// A segment's text without its trailing empty fields, repetitions,
// components and subcomponents, which hold nothing; the encoding characters
// of a header stay as they stand.
std::string Canonical(const std::string& line, const std::string& seps) {
  const bool header = line.starts_with("MSH") || line.starts_with("BHS") || line.starts_with("FHS");
  // Splits by one separator, cleans each part with the next one, drops empty parts at the end and
  // joins again. With "|~^&", PID|1|A^^~| becomes PID|1|A. Empty parts in the middle stay, since
  // they hold the positions of what follows.
  std::function<std::string(const std::string&, size_t)> level = [&](const std::string& text, size_t depth) {
    // Past the last separator there is nothing left to split.
    if (depth == seps.size()) return text;
    std::vector<std::string> parts(1);
    for (char c : text)
      if (c == seps[depth]) parts.emplace_back();
      else parts.back() += c;
    // A header's first two parts are its name and its encoding characters. They are skipped,
    // because splitting ^~\& by its own characters would tear it apart.
    const size_t keep = header && depth == 0 ? 2 : 0;
    for (size_t i = keep; i < parts.size(); ++i) parts[i] = level(parts[i], depth + 1);
    while (parts.size() > std::max<size_t>(keep, 1) && parts.back().empty()) parts.pop_back();
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(1, seps[depth]) : "") + parts[i];
    return out;
  };
  return level(line, 0);
}

// The segments of a message text, each in its canonical form.
std::vector<std::string> CanonicalSegments(const std::string& text) {
  std::vector<std::string> out;
  // Ordered from outermost to innermost: field, repetition, component, subcomponent. Used until a
  // header gives its own.
  std::string seps = "|~^&";
  std::string line;
  // Runs one step past the end so that a last segment without a CR is also stored.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r') {
      line += text[i];
      continue;
    }
    // Eight characters are needed to read position 7. In MSH|^~\& the repetition character (5) is
    // taken before the component character (4) to match the splitting order, and the escape
    // character (6) is left out.
    if (line.size() >= 8 && (line.starts_with("MSH") || line.starts_with("FHS") || line.starts_with("BHS")))
      seps = {line[3], line[5], line[4], line[7]};
    if (!line.empty()) out.push_back(Canonical(line, seps));
    line.clear();
  }
  return out;
}

int32_t SegmentsNamed(THL7ComboBase& combo, const std::string& name) {
  int32_t n = 0;
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  for (int32_t i = 0; i < t.GetSegmentCount(); ++i) n += t.GetSegmentName(i) == name;
  return n;
}

// A NUL in the first result would end the text there: the second message
// and its three results would vanish. The text is refused by its place and
// the message open stays.
TEST(HL7ComboBase, ANulInTheFirstResultRefusesTheTextByItsPlace) {
  const std::string text = test::ReadBytes(std::filesystem::path(QV_TESTDATA_DIR) / "models/two_results.oru");
  THL7ComboBase combo;
  combo.SetMessageText(text);
  EXPECT_EQ(combo.GetHL7Decoder().GetMessageCount(), 2);
  EXPECT_EQ(SegmentsNamed(combo, "OBX"), 5);
  const std::string before = combo.GetMessageText();

  std::string broken = text;
  const size_t obx = broken.find("OBX|1|NM|N1^Sodium");
  // Without a match the insert position below would wrap round and land near the start of the
  // text, so the test ends here.
  ASSERT_NE(obx, std::string::npos);
  // Placed right after "OBX|", which is column 5 of the line. The byte in the error text counts
  // from 1, hence obx + 5.
  broken.insert(obx + 4, 1, '\0');
  try {
    combo.SetMessageText(broken);
    FAIL() << "a text with a NUL read";
  } catch (const EHL7ParserException& e) {
    EXPECT_STREQ(e.what(), ("NUL character in the message text, line 6, column 5 (byte " +
                            std::to_string(obx + 5) + ")").c_str());
  }
  EXPECT_EQ(combo.GetMessageText(), before);
  // The NUL is built with a count because a string literal would end at it. Even behind a good
  // acknowledgement it makes the answer false.
  EXPECT_FALSE(THL7ComboBase::IsAckOK(kHeader + "MSA|AA|C1\r" + std::string(1, '\0')));
}

// A file's lines as an editor numbers them: each with where it starts, its
// number and the line break after it.
struct TFileLine {
  std::string text, lineBreak;
  // Offset of the line's first character in the whole text, needed to insert at a given column.
  size_t start = 0;
  // Counts from 0; the error texts count from 1, so comparisons add one.
  int number = 0;
};

std::vector<TFileLine> FileLines(const std::string& text) {
  // Starts with one line, so back() is valid at once and an empty text gives a single empty line.
  std::vector<TFileLine> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      lines.back().text += c;
      continue;
    }
    lines.back().lineBreak = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? "\r\n" : std::string(1, c);
    i += lines.back().lineBreak.size() - 1;
    lines.push_back({"", "", i + 1, lines.back().number + 1});
  }
  return lines;
}

// An empty line counts as blank too. The cast keeps bytes above 127 from being negative and
// passing as blanks.
bool Blank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// The segments a file's lines give: a line that cannot begin a segment
// continues the one before, its line break kept as an escape.
std::string ExpectedSegments(const std::vector<TFileLine>& lines, int32_t& headers) {
  std::vector<std::string> segments;
  headers = 0;
  // Needed before any header is met; each header line then sets its own.
  char sep = '|';
  const auto segmentChar = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i].text;
    if (Blank(l)) continue;
    // A line continues the segment before it when no blank line lies between, it has at least four
    // characters, its fourth is not the separator and its first three are not all capitals or
    // digits. After an OBX line, "Note: x" continues it, while "NTE|1" starts a new segment.
    // Looking at line i - 1 is allowed because a stored segment means i is at least 1.
    const bool continues = !segments.empty() && !Blank(lines[i - 1].text) && l.size() >= 4 && l[3] != sep &&
                           !(segmentChar(l[0]) && segmentChar(l[1]) && segmentChar(l[2]));
    if (continues) {
      // The break becomes an escape built from its bytes: CR LF gives \X0D0A\, a single LF gives
      // \X0A\.
      std::string hex;
      for (char c : lines[i - 1].lineBreak) hex += c == '\r' ? "0D" : "0A";
      segments.back() += "\\X" + hex + "\\" + l;
      continue;
    }
    if (l.starts_with("MSH") || l.starts_with("FHS") || l.starts_with("BHS")) sep = l.size() > 3 ? l[3] : sep;
    // Just MSH lines are counted, since file and batch headers do not begin a message.
    headers += l.starts_with("MSH");
    segments.push_back(l);
  }
  std::string out;
  for (const std::string& segment : segments) out += segment + "\r";
  return out;
}

// Every HL7 file of the repository, through each text reader (a text, a
// file, a stream): it reads whole, each segment and each message there, and
// writes back what it held (line ends as CR, trailing empty components
// left out); a NUL put in any of its lines is refused by line and column,
// the message open kept.
TEST(HL7TextReaders, EveryHL7FileReadsWholeAndANulAnywhereIsRefused) {
  const std::vector<std::filesystem::path> files = test::HL7TestFiles();
  // Without this, a wrong folder would give an empty list and the loop would pass without testing
  // anything.
  ASSERT_GE(files.size(), 20u);
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "qv_text_readers";
  std::filesystem::create_directories(scratch);
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string text = test::ReadBytes(file);
    const std::vector<TFileLine> lines = FileLines(text);
    int32_t headers = 0;
    const std::string expected = ExpectedSegments(lines, headers);
    const std::vector<std::string> want = CanonicalSegments(expected);
    // The first entry spells out the pair type, and the braced entries after it take that type.
    const auto readers = {
        std::pair<const char*, std::function<void(THL7ComboBase&, const std::string&)>>{
            "text", [](THL7ComboBase& c, const std::string& t) { c.SetMessageText(t); }},
        {"file",
         [&](THL7ComboBase& c, const std::string& t) {
           // Written in binary so that line breaks and NULs reach the file unchanged. The output
           // stream is a temporary inside its own braces, so the file is flushed and closed before
           // it is loaded.
           const std::filesystem::path copy = scratch / file.filename();
           { std::ofstream(copy, std::ios::binary) << t; }
           c.LoadFromFile(copy);
         }},
        {"stream",
         [](THL7ComboBase& c, const std::string& t) {
           std::istringstream in(t);
           c.LoadFromStream(in);
         }}};
    for (const auto& [name, read] : readers) {
      THL7ComboBase combo;
      read(combo, text);
      const std::string written = combo.GetMessageText();
      const std::vector<std::string> got = CanonicalSegments(written);
      EXPECT_EQ(got.size(), want.size()) << name;
      // Bounded by the shorter list, because a differing count is reported above without stopping
      // the test. One differing segment is enough; a shift would make the rest differ as well.
      for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i]) {
          ADD_FAILURE() << name << ", segment " << i + 1 << " read as\n" << got[i] << "\nnot\n" << want[i];
          break;
        }
      EXPECT_EQ(combo.GetHL7Decoder().GetSegmentCount(), static_cast<int32_t>(want.size())) << name;
      // The count is taken with the messages split up and must equal the number of MSH lines. The
      // setting is switched back before the damaged texts are read.
      combo.GetHL7Decoder().SetIndividualMessages(true);
      EXPECT_EQ(combo.GetHL7Decoder().GetMessageCount(), headers) << name;
      combo.GetHL7Decoder().SetIndividualMessages(false);
      for (const TFileLine& line : lines) {
        if (Blank(line.text)) continue;
        // The middle of the line, counted from 1: a line of 9 characters gives column 5, inserted
        // at its start plus 4.
        const size_t column = line.text.size() / 2 + 1;
        std::string broken = text;
        broken.insert(line.start + column - 1, 1, '\0');
        try {
          read(combo, broken);
          ADD_FAILURE() << name << ": a NUL in line " << line.number + 1 << " read";
        } catch (const EHL7ParserException& e) {
          // The closing " (" keeps column 5 from matching column 52.
          const std::string place =
              ", line " + std::to_string(line.number + 1) + ", column " + std::to_string(column) + " (";
          EXPECT_NE(std::string(e.what()).find(place), std::string::npos) << name << ": " << e.what();
        }
        // The same object goes through every damaged text, so each refusal has to leave the first,
        // good reading in place.
        EXPECT_EQ(combo.GetMessageText(), written) << name << ", line " << line.number + 1;
      }
    }
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace qv
