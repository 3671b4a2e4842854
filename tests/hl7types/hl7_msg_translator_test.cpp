// The message translator over real segment classes: batch maps, the segment
// pool, new headers and trailers, and the text of one message of a batch.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hl7/hl7_services.h"

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_registrar.h"
#include "hl7types/hl7_segment_classes.h"
#include "platform/class_registry.h"

namespace qv {
namespace {

// Eight segments: a file holding one batch of two messages, C1 and C2, each an MSH with one NTE.
// The trailer counts, 2 messages and 1 batch, agree with the content.
const char* const kFileBatch =
    "FHS|^~\\&|FA|FF|||20240101||file.hl7||FCTRL\r"
    "BHS|^~\\&|BA|BF\r"
    "MSH|^~\\&|A1|F1|||20240101||ORU^R01|C1|P|2.3.1\r"
    "NTE|1||one\r"
    "MSH|^~\\&|A2|F2|||20240202||ORU^R01|C2|P|2.3.1\r"
    "NTE|2||two\r"
    "BTS|2\r"
    "FTS|1\r";

// t refers into combo, so combo has to be declared first. An empty text loads nothing, and the
// tests that pass one add their segments themselves.
struct Fixture {
  THL7ComboBase combo;
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  explicit Fixture(const std::string& text = kFileBatch) {
    if (!text.empty()) combo.SetMessageText(text);
  }
};

TEST(HL7MsgTranslator, FileBatchSplitsIntoItsMessages) {
  Fixture f;
  EXPECT_EQ(f.t.GetMessageCount(), 2);
  // With IndividualMessages off, indexes run over the whole file. Switched on, they count from the
  // current message's MSH: message 1 has two segments, and segment 0 is its header. The batch
  // trailers after it belong to no message.
  EXPECT_EQ(f.t.GetSegmentCount(), 8);
  f.t.SetIndividualMessages(true);
  f.t.SetMessageIndex(1);
  EXPECT_EQ(f.t.GetSegmentCount(), 2);
  EXPECT_EQ(f.t.GetSegmentName(0), "MSH");
  EXPECT_EQ(As<IMSH>(f.t.GetSegment(0))->GetMessage_Control_ID(), "C2");
  EXPECT_EQ(f.t.GetMessageString(), "MSH|^~\\&|A2|F2|||20240202||ORU^R01|C2|P|2.3.1\rNTE|2||two\r");
  f.t.SetMessageIndex(0);
  EXPECT_EQ(As<INTE>(f.t.GetSegment(1))->GetComment(0), "one");
  EXPECT_THROW(f.t.SetMessageIndex(2), std::runtime_error);

  // Named once, the batch segments are found at their places.
  EXPECT_EQ(f.t.GetFHS()->GetControl_ID(), "FCTRL");
  // The four batch segments are found although message 0 is selected and none of them lies inside
  // it.
  EXPECT_EQ(f.t.GetBHS()->GetSending_App(), "BA");
  EXPECT_EQ(f.t.GetBTS()->GetBatch_Message_Count(), "2");
  EXPECT_EQ(f.t.GetFTS()->GetFile_Batch_Count(), "1");
}

TEST(HL7MsgTranslator, MessageTextOfABatchLeavesTheCurrentMessage) {
  Fixture f;
  // The whole file is not one message.
  EXPECT_THROW(f.t.GetMessageString(), EAssertionFailed);
  EXPECT_EQ(f.t.GetMessageText(0), "MSH|^~\\&|A1|F1|||20240101||ORU^R01|C1|P|2.3.1\rNTE|1||one\r");
  EXPECT_FALSE(f.t.GetIndividualMessages());
  f.t.SetIndividualMessages(true);
  // Index 1 is the last message, not the 0 just asked for: GetMessageText goes back to where it
  // was, and does so as well when index 5 is refused.
  EXPECT_EQ(f.t.GetMessageIndex(), 1);
  EXPECT_THROW(f.t.GetMessageText(5), std::runtime_error);
  EXPECT_EQ(f.t.GetMessageIndex(), 1);
  EXPECT_TRUE(f.t.GetIndividualMessages());
}

// A message closed by its trailer keeps its end when a later batch opens.
TEST(HL7MsgTranslator, TrailerClosesAMessageForGood) {
  Fixture f(
      "FHS|^~\\&|\rBHS|^~\\&|\rMSH|^~\\&|A|B\rPID|1\rBTS|1\rBHS|^~\\&|\rMSH|^~\\&|C|D\rBTS|1\rFTS|2\r");
  f.t.SetIndividualMessages(true);
  f.t.SetMessageIndex(0);
  // The first BTS ends message 0 after MSH and PID. Were the end set again when the second BHS
  // comes, the trailer would be counted as a third segment.
  EXPECT_EQ(f.t.GetSegmentCount(), 2);
  f.t.SetMessageIndex(1);
  EXPECT_EQ(f.t.GetSegmentCount(), 1);
  // A message right at the start that a trailer ends at once.
  Fixture g("MSH|^~\\&|A|B\rBTS|1\rFTS|0\r");
  g.t.SetIndividualMessages(true);
  // The message begins and ends at index 0, so an end of 0 has to count as a real end.
  EXPECT_EQ(g.t.GetSegmentCount(), 1);
}

TEST(HL7MsgTranslator, SegmentObjectsArePooledPerClass) {
  Fixture f("MSH|^~\\&|A|B\rNTE|1||a\rNTE|2||b\rNTE|3||c\r");
  Ref<IInterface> first = f.t.GetSegment(1);
  Ref<IInterface> second = f.t.GetSegment(1);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(As<INTE>(first)->GetSet_ID_NTE(), "1");
  EXPECT_EQ(As<INTE>(second)->GetSet_ID_NTE(), "1");
  // Kept for comparing addresses alone: the object may be handed out again once its reference is
  // gone.
  IInterface* released = first.get();
  first.reset();
  Ref<IInterface> third = f.t.GetSegment(3);
  EXPECT_EQ(third.get(), released);
  EXPECT_EQ(As<INTE>(third)->GetSet_ID_NTE(), "3");
  // Held objects outlive the translator's clearing.
  f.combo.Clear();
  // Clear empties the translator, but the held object still has its message to read from.
  EXPECT_EQ(As<INTE>(second)->GetSet_ID_NTE(), "1");
}

TEST(HL7MsgTranslator, ManyHeldSegmentsEachKeepTheirOwnAndFreedOnesAreReused) {
  // More segments than one look at the pool covers, all held, then half let go.
  const int n = 500;
  std::string text = "MSH|^~\\&|A|B\r";
  for (int i = 1; i <= n; ++i) text += "NTE|" + std::to_string(i) + "||x\r";
  Fixture f(text);
  std::vector<Ref<IInterface>> held;
  for (int i = 1; i <= n; ++i) held.push_back(f.t.GetSegment(i));
  std::set<IInterface*> freed;
  // held[i] is segment i + 1, since MSH is segment 0. Every other one is released, 250 of 500, and
  // asking again for those segments must find the same 250 objects. The last loop then checks that
  // no object still held was moved to another segment.
  for (int i = 0; i < n; i += 2) {
    freed.insert(held[static_cast<size_t>(i)].get());
    held[static_cast<size_t>(i)].reset();
  }
  int reused = 0;
  for (int i = 0; i < n; i += 2) {
    held[static_cast<size_t>(i)] = f.t.GetSegment(i + 1);
    reused += freed.count(held[static_cast<size_t>(i)].get()) ? 1 : 0;
  }
  EXPECT_EQ(reused, n / 2) << "every freed object is found again";
  for (int i = 0; i < n; ++i)
    ASSERT_EQ(As<INTE>(held[static_cast<size_t>(i)])->GetSet_ID_NTE(), std::to_string(i + 1)) << i;
}

TEST(HL7MsgTranslator, NamesAreListedWithoutClasses) {
  Fixture f("MSH|^~\\&|A|B\rZZZ|1\r");
  EXPECT_EQ(f.t.GetSegmentName(1), "ZZZ");
  // A name is read from the text alone, but an object needs a class for that name.
  EXPECT_THROW(f.t.GetSegment(1), EClassNotFound);
  Ref<IInterface> none;
  EXPECT_THROW(f.t.AddSegmentFrom("ZZZ", nullptr, none), EClassNotFound);
  // A failed add leaves no new line behind: the count is still 2.
  EXPECT_EQ(f.combo.GetHL7Message().GetSegmentCount(), 2);
}

TEST(HL7MsgTranslator, NewHeaderHasItsDefaults) {
  Fixture f("");
  Ref<IMSH> msh = f.combo.AddMSH();
  const std::string text = f.combo.GetHL7Message().GetSegmentText(0);
  EXPECT_EQ(text.substr(0, 9), "MSH|^~\\&|");
  EXPECT_NE(text.find("|2.3.1^AUS&&ISO^AS4700.2&&L|"), std::string::npos) << text;
  EXPECT_EQ(msh->GetCountry_Code(), "AUS");
  EXPECT_EQ(msh->GetProcessing_ID()->GetProcessingID(), "P");
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  EXPECT_EQ(msh->GetSending_Facility()->GetUniversalID(), registrar->GetHomeFacilityHD()->GetUniversalID());
  EXPECT_EQ(msh->GetSending_Facility()->GetUniversalIDType(), "GUID");
  EXPECT_EQ(msh->GetSending_Application()->GetUniversalIDType(), "L");
  // rfind with position 0 can match just at the start, so this asks whether the ID begins with the
  // prefix.
  EXPECT_EQ(msh->GetMessage_Control_ID().rfind(THL7LocalRegistrar::ReadFilePrefix(), 0), 0u);
  EXPECT_EQ(msh->GetDate_Of_Message().size(), 19u);  // yyyymmddhhnnss+zzzz
  // Each header gets its own control ID.
  EXPECT_NE(f.combo.AddMSH()->GetMessage_Control_ID(), msh->GetMessage_Control_ID());
  // The core's own home-facility look-ups answer the same designator.
  EXPECT_EQ(GetHomeFacilityHD()->GetUniversalID(), registrar->GetHomeFacilityHD()->GetUniversalID());
  EXPECT_EQ(GetHomeFacilityHD()->GetNameSpaceID(), "Unassigned");
}

TEST(HL7MsgTranslator, NewTrailersCountTheMessages) {
  Fixture f("");
  EXPECT_EQ(f.t.AddSegment("fhs"), 0);
  f.t.AddSegment("BHS");
  f.combo.AddMSH();
  f.combo.AddMSH();
  // With IndividualMessages on, a segment's index is counted from its
  // message's start.
  f.t.SetIndividualMessages(true);
  // The NTE is segment 4 of the file, but message 1 begins at 3, so the answer is 1.
  EXPECT_EQ(f.t.AddSegment("NTE"), 1);
  // Turned off again so that the trailers' indexes count over the whole file, as the GetSegment
  // calls below need.
  f.t.SetIndividualMessages(false);
  const int bts = f.t.AddSegment("BTS");
  const int fts = f.t.AddSegment("FTS");
  EXPECT_EQ(f.t.GetSegmentName(0), "FHS");
  EXPECT_EQ(As<IBTS>(f.t.GetSegment(bts))->GetBatch_Message_Count(), "2");
  Ref<IFTS> trailer = As<IFTS>(f.t.GetSegment(fts));
  EXPECT_EQ(trailer->GetFile_Batch_Count(), "1");
  EXPECT_EQ(trailer->GetFile_Trailer_Comment(), THL7MsgTranslator::kFileTrailerComment);
  Ref<IFHS> fhs = f.t.GetFHS();
  EXPECT_EQ(fhs->GetSending_Facility(), GetHL7Registrar()->GetHomeFacilityHD()->GetUniversalID());
  EXPECT_EQ(fhs->GetEncoding_Char(), "^~\\&");
  EXPECT_FALSE(fhs->GetCreation_Date().empty());
  EXPECT_EQ(f.t.GetMessageCount(), 2);
}

// Each trailer counts what its own batch or file holds, so the text written
// reads back through the readers, which check those counts.
TEST(HL7MsgTranslator, NewTrailersAgreeWithWhatTheyClose) {
  struct Case {
    const char* what;
    std::vector<std::string> segments;
    std::string counts;  // the trailers' counts as written, in order
  } cases[] = {
      {"a file of messages, no batch", {"FHS", "MSH", "MSH", "FTS"}, "FTS 0"},
      {"two batches", {"FHS", "BHS", "MSH", "BTS", "BHS", "MSH", "MSH", "BTS", "FTS"}, "BTS 1 BTS 2 FTS 2"},
      {"two files", {"FHS", "BHS", "MSH", "BTS", "FTS", "FHS", "BHS", "MSH", "MSH", "BTS", "FTS"},
       "BTS 1 FTS 1 BTS 2 FTS 1"},
      {"messages closed by a batch trailer alone", {"MSH", "MSH", "MSH", "BTS"}, "BTS 3"},
  };
  // In the two-file case the second BTS says 2 and the second FTS says 1: each looks back no
  // further than its own header. Messages outside a batch do not count as batches, which gives FTS
  // 0, and a BTS with no BHS counts the three messages before it.
  for (const Case& c : cases) {
    Fixture f("");
    std::string counts;
    for (const std::string& name : c.segments) {
      const int at = f.t.AddSegment(name);
      if (name == "BTS") counts += " BTS " + As<IBTS>(f.t.GetSegment(at))->GetBatch_Message_Count();
      if (name == "FTS") counts += " FTS " + As<IFTS>(f.t.GetSegment(at))->GetFile_Batch_Count();
    }
    // Each count was added with a space in front, so the first character is skipped.
    EXPECT_EQ(counts.substr(1), c.counts) << c.what;
    const std::string text = f.combo.GetMessageText();
    THL7ComboBase reread;
    EXPECT_NO_THROW(reread.SetMessageText(text)) << c.what << ": " << text;
    EXPECT_EQ(reread.GetMessageText(), text) << c.what;
  }
}

TEST(HL7MsgTranslator, CopyToCopiesEverySegment) {
  Fixture source("MSH|^~\\&|A|B|||20240101||ACK|C1|P|2.3.1\rMSA|AE|C1|Bad|||207^Internal error\rNTE|1||x~y\r");
  Fixture dest("");
  int changed = 0;
  dest.t.SetOnNewMessage([&](TObject* sender) {
    EXPECT_EQ(sender, &dest.t);
    ++changed;
  });
  // The copy reports itself once, through the target's own event, and the components and the x~y
  // repetitions arrive as they were.
  source.t.CopyTo(dest.t);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(dest.combo.GetMessageText(), source.combo.GetMessageText());
}

TEST(HL7MsgTranslator, BindingErrors) {
  // A translator made without a combo has no message to work on, and its first use says so.
  THL7MsgTranslator t;
  try {
    t.GetSegmentCount();
    FAIL();
  } catch (const EHL7ParameterError& e) {
    EXPECT_STREQ(e.what(), "No Message interface in translator");
  }
  TObject notAMessage;
  try {
    t.SetMessageComponent(&notAMessage);
    FAIL();
  } catch (const EHL7ParameterError& e) {
    EXPECT_STREQ(e.what(), "Does not support IHL7Message interface");
  }
  // A new map has no messages, so even asking for its start is an index error.
  TebMessageMap map;
  try {
    map.GetStart();
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Invalid message index in TebMessageMap");
  }
}

}  // namespace
}  // namespace qv
