// Reply checks, acknowledgement tests and the class-level helpers of the
// message and translator pair.
#include <gtest/gtest.h>

#include <vector>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_services.h"
#include "util/exceptions.h"
#include "hl7types/hl7_segment_classes.h"

namespace qv {
namespace {

const std::string kHeader = "MSH|^~\\&|SRV|SITE|||20240101||ACK|C1|P|2.3.1\r";

enum class TOutcome { Passes, Response, Access };

struct TReplyCase {
  const char* name;
  std::string segments;
  TOutcome outcome;
  std::string message;
};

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
      EXPECT_EQ(c.outcome, TOutcome::Passes);
    } catch (const EHL7ResponseException& e) {
      EXPECT_EQ(c.outcome, TOutcome::Response);
      EXPECT_EQ(e.what(), c.message);
    } catch (const EHL7AccessException& e) {
      EXPECT_EQ(c.outcome, TOutcome::Access);
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_FALSE(combo.GetHL7Decoder().GetIndividualMessages());
  }
}

TEST(HL7ComboBase, ErrEntriesReachTheException) {
  THL7ComboBase combo;
  combo.SetMessageText(kHeader + "MSA|AA|C1\rERR|PID^1^3^101&Missing~OBR^1^4^102&Bad type\r");
  try {
    combo.CheckReply();
    FAIL();
  } catch (const EHL7ResponseException& e) {
    EXPECT_EQ(e.ErrorCode, 101);
    ASSERT_EQ(e.Errors.size(), 2u);
    EXPECT_EQ(e.Errors[1].Text, "Bad type");
    EXPECT_EQ(e.Errors[1].Code, 102);
  }
}

// Every message of a batch reply is checked, the second as the first.
TEST(HL7ComboBase, CheckReplyWalksEveryMessageOfABatch) {
  THL7ComboBase combo;
  combo.SetMessageText("FHS|^~\\&|\r" + kHeader + "MSA|AA|C1\r" + kHeader + "MSA|AE|C2||||1^second failed\rFTS|1\r");
  try {
    combo.CheckReply();
    FAIL();
  } catch (const EHL7ResponseException& e) {
    EXPECT_STREQ(e.what(), "second failed");
  }
}

// Only an MSA naming the sent control ID in MSA-2 acknowledges that message.
TEST(HL7ComboBase, CheckAcknowledgesWantsTheSentControlID) {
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
  for (int i = 0; i < 10000000; ++i) flood += "NTE|1\r";
  EXPECT_THROW(combo.SetMessageText(flood), EHL7ParserException);
  EXPECT_EQ(combo.GetMessageText(), before);

  std::string many = kHeader;
  const std::string note = "NTE|1||" + std::string(40, 'x') + "\r";
  while (many.size() < 2000000) many += note;
  combo.SetMessageText(many);
  EXPECT_GT(combo.GetHL7Decoder().GetSegmentCount(), 40000);
}

struct TLogCapture {
  std::vector<std::string> lines;
  THL7LogHook old;
  TLogCapture() {
    old = SetHL7LogHook([this](int Level, std::string_view, std::string_view Text) {
      lines.push_back(std::to_string(Level) + " " + std::string(Text));
    });
  }
  ~TLogCapture() { SetHL7LogHook(old); }
};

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
    TLogCapture log;
    EXPECT_FALSE(THL7ComboBase::IsAckOK(b.text));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "2 Bad ACK");
  }
}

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
  THL7ComboBase::GetMessageSummary("MSH|^~\\&|A|B|||20240102||ADT^A08|MC1|P|2.3.1\r", control, fileControl, trigger,
                                   type, date);
  EXPECT_EQ(control, "MC1");
  EXPECT_EQ(fileControl, "");
  EXPECT_EQ(trigger, "A08");
}

TEST(HL7ComboBase, ScratchSegmentsOutliveTheirCombo) {
  Ref<IInterface> fresh = THL7ComboBase::NewSegment("NTE", nullptr);
  As<INTE>(fresh)->SetSet_ID_NTE("7");
  EXPECT_EQ(As<IHL7SegmentObject>(fresh)->GetSegmentText(), "NTE|7");

  THL7ComboBase source;
  source.SetMessageText(kHeader + "MSA|AE|C1|Text\r");
  Ref<IInterface> copy = THL7ComboBase::NewSegment("MSA", source.GetHL7Decoder().GetSegment(1));
  EXPECT_EQ(As<IMSA>(copy)->GetText_Message(), "Text");
  EXPECT_EQ(THL7ComboBase::SegmentToText("MSA", copy), "MSA|AE|C1|Text");
}

}  // namespace
}  // namespace qv
