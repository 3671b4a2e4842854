// The header, trailer, acknowledgement and query-control segment classes:
// separators from the message, field numbering, repeating fields, lists,
// and copying a parsed segment into a fresh one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7types/hl7_segment_classes.h"
#include "platform/class_registry.h"
#include "hl7types_test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Drives the segment classes over parsed messages and judges them mostly by the text they leave
// behind. SegmentOf makes a segment object on a shared message and points it at one segment by
// zero-based index, so setters change the message itself and GetSegmentString shows the result.
// The copying cases instead load a THL7ComboBase and compare what SegmentToText writes with the
// source text. Refusals go through What, which turns an exception into its message so that
// expected errors can sit in a table.
template <class T>
Ref<T> SegmentOf(const Ref<THL7_Message>& m, int Index) {
  Ref<T> s = NewSegment<T>(m);
  s->SetSegmentIndex(Index);
  return s;
}

// Answers a fixed text when nothing is thrown, so a table can also expect silence. Only exceptions
// derived from std::exception are turned into text; others pass through.
std::string What(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(HL7HeaderSegments, MSHSeparatorsAndFieldNumbering) {
  auto m = test::Parse("MSH|^~\\&|APP|FAC\r");
  auto msh = SegmentOf<THL7MSH>(m, 0);
  EXPECT_EQ(msh->GetField_Separator(), "|");
  EXPECT_EQ(msh->GetEncoding_Characters(), "^~\\&");
  EXPECT_EQ(msh->GetSending_Application()->GetNameSpaceID(), "APP");
  EXPECT_EQ(msh->GetSending_Facility()->GetNameSpaceID(), "FAC");

  // The setters leave field 1 as the message's own encoding characters.
  msh->SetEncoding_Characters("#####");
  msh->SetField_Separator("!");
  EXPECT_EQ(m->GetSegmentString(0), "MSH|^~\\&|APP|FAC");
  m->SetComponentSep("#");
  msh->SetEncoding_Characters("ignored");
  // The answer is built from the message's current separators, so changing "^" to "#" shows here,
  // while the text given to the setter has no effect.
  EXPECT_EQ(msh->GetEncoding_Characters(), "#~\\&");
}

TEST(HL7HeaderSegments, MSHVersionAndCharacterSets) {
  auto m = test::Parse("MSH|^~\\&|\r");
  auto msh = SegmentOf<THL7MSH>(m, 0);
  msh->SetVersion_ID("2.3.1");
  // The version is MSH-12, and the empty fields before it are filled in with separators. The plain
  // setter writes the same field that the composite GetVersionID reads.
  EXPECT_EQ(m->GetSegmentString(0), "MSH|^~\\&||||||||||2.3.1");
  EXPECT_EQ(msh->GetVersionID()->GetVersionID(), "2.3.1");
  EXPECT_EQ(msh->GetVersion_ID(), "2.3.1");

  EXPECT_EQ(msh->GetCharacter_SetCount(), 0);
  // The first add fills the empty field, taking the count from 0 to 1; the next one is put after a
  // "~".
  msh->AddCharacter_Set("ASCII");
  EXPECT_EQ(msh->GetCharacter_SetCount(), 1);
  msh->AddCharacter_Set("UNICODE UTF-8");
  EXPECT_EQ(msh->GetCharacter_SetCount(), 2);
  EXPECT_EQ(msh->GetCharacter_Set(1), "UNICODE UTF-8");
  // The country is MSH-17 and the character sets are MSH-18, so a field set later still lands in
  // front of one already filled.
  msh->SetCountry_Code("AUS");
  EXPECT_EQ(m->GetSegmentString(0), "MSH|^~\\&||||||||||2.3.1|||||AUS|ASCII~UNICODE UTF-8");
}

TEST(HL7HeaderSegments, BatchAndFileHeadersUsePlainTextsAtTheirFields) {
  auto m = test::Parse("FHS|^~\\&|SA|SF|RA|RF|20240101|SEC|NAME|COMMENT|CTRL|REF\rBHS|^~\\&|A^B\r");
  // These getters return strings directly, unlike those of MSH, whose applications and facilities
  // are objects asked for their namespace.
  auto fhs = SegmentOf<THL7FHS>(m, 0);
  EXPECT_EQ(fhs->GetReceiving_App(), "RA");
  EXPECT_EQ(fhs->GetReceiving_Facility(), "RF");
  EXPECT_EQ(fhs->GetCreation_Date(), "20240101");
  EXPECT_EQ(fhs->GetName_ID(), "NAME");
  EXPECT_EQ(fhs->GetControl_ID(), "CTRL");
  EXPECT_EQ(fhs->GetReference_Control_ID(), "REF");
  fhs->SetReceiving_App("RA2");
  EXPECT_EQ(m->GetSegmentString(0), "FHS|^~\\&|SA|SF|RA2|RF|20240101|SEC|NAME|COMMENT|CTRL|REF");
  // An application with components answers its first one only.
  EXPECT_EQ(SegmentOf<THL7BHS>(m, 1)->GetSending_App(), "A");
}

TEST(HL7HeaderSegments, RepeatingTrailerTotals) {
  auto m = test::Parse("FHS|^~\\&|\rBHS|^~\\&|\rMSH|^~\\&|\rMSH|^~\\&|\rBTS|2|comment|10~20\rFTS|1|end\r");
  // Two messages lie inside the batch, which puts BTS at index 4 and FTS at index 5.
  auto bts = SegmentOf<THL7BTS>(m, 4);
  EXPECT_EQ(bts->GetBatch_TotalsCount(), 2);
  EXPECT_EQ(bts->GetBatch_Totals(1), "20");
  bts->AddBatch_Totals("30");
  EXPECT_EQ(m->GetSegmentString(4), "BTS|2|comment|10~20~30");
  auto fts = SegmentOf<THL7FTS>(m, 5);
  EXPECT_EQ(fts->GetFile_Batch_Count(), "1");
  EXPECT_EQ(fts->GetFile_Trailer_Comment(), "end");
}

TEST(HL7AckSegments, AcknowledgementFields) {
  auto m = test::Parse("MSH|^~\\&|\rMSA|AA|12345\r");
  auto msa = SegmentOf<THL7MSA>(m, 1);
  EXPECT_EQ(msa->GetAcknowledgment_Code(), "AA");
  EXPECT_EQ(msa->GetMessage_Control_ID(), "12345");
  // The segment ends after its second field, yet the error condition is still an object whose
  // parts read as empty, so callers need no null check here.
  EXPECT_EQ(msa->GetError_Condition()->GetIdentifier(), "");
  EXPECT_EQ(msa->GetError_Condition()->GetText(), "");
}

TEST(HL7AckSegments, ErrorEntriesAreAddedAsNewRepetitions) {
  auto m = test::Parse("MSH|^~\\&|\rERR\rERR|PID^1^3^101&Required field missing\r");
  auto err = SegmentOf<THL7ERR>(m, 1);
  auto filled = SegmentOf<THL7ERR>(m, 2);
  EXPECT_EQ(err->GetError_Code_And_LocationCount(), 0);
  // Adding to a bare ERR writes the entry without a leading "~"; the second add makes a new
  // repetition, even though its value is the same.
  err->AddError_Code_And_Location(filled->GetError_Code_And_Location(0));
  EXPECT_EQ(m->GetSegmentString(1), "ERR|PID^1^3^101&Required field missing");
  err->AddError_Code_And_Location(filled->GetError_Code_And_Location(0));
  EXPECT_EQ(err->GetError_Code_And_LocationCount(), 2);
  // The coded error is component 4 of the entry and is split by "&", so its text is the part after
  // 101.
  EXPECT_EQ(err->GetError_Code_And_Location(1)->GetCodeIdentifyingError()->GetText(), "Required field missing");
}

TEST(HL7AckSegments, QueryParametersCountAndCopy) {
  auto m = test::Parse("MSH|^~\\&|\rERQ|TAG|EVT^Event|@PID.3^123~@PID.5^SMITH\rERQ\r");
  auto erq = SegmentOf<THL7ERQ>(m, 1);
  EXPECT_EQ(erq->GetInput_ParameterCount(), 2);
  auto fresh = SegmentOf<THL7ERQ>(m, 2);
  // Source and target are two segments of one message, told apart only by their index, so the copy
  // writes to the message it is reading from.
  fresh->HL7Assign(Ref<IInterface>(static_cast<IERQ*>(erq.get())));
  EXPECT_EQ(m->GetSegmentString(2), m->GetSegmentString(1));
}

TEST(HL7AckSegments, NoteCommentList) {
  auto m = test::Parse("MSH|^~\\&|\rNTE|1|L|first~second\r");
  auto nte = SegmentOf<THL7NTE>(m, 1);
  Ref<IHL7StringList> list = nte->GetComment_List();
  ASSERT_EQ(list->Count(), 2);
  // The list works on the segment itself: the swap shows in the message text at once. Deleting
  // item 0 afterwards therefore removes "second" and leaves "first".
  list->Swap(0, 1);
  EXPECT_EQ(m->GetSegmentString(1), "NTE|1|L|second~first");
  list->Delete(0);
  EXPECT_EQ(nte->GetCommentCount(), 1);
  EXPECT_EQ(nte->GetComment(0), "first");
}

// Each class's answer to a missing source and to a source of another kind.
TEST(HL7AckSegments, AssignRefusals) {
  auto m = test::Parse("MSH|^~\\&|\rNTE\rMSA\rDSC\rDSP\rEQL\rADD|x\r");
  // An MSH interface is the wrong kind for each row of the table, so one source serves them all.
  Ref<IInterface> msh(static_cast<IMSH*>(SegmentOf<THL7MSH>(m, 0).get()));
  struct Case {
    Ref<THL7MessageSegment> segment;
    std::string nil, wrong;
  } cases[] = {
      {SegmentOf<THL7NTE>(m, 1), "Source should support INTE", "Source should support INTE"},
      {SegmentOf<THL7MSA>(m, 2), "(nothing raised)", "No IMSA interface"},
      {SegmentOf<THL7DSC>(m, 3), "Source should support IDSC", "Source should support IDSC"},
      {SegmentOf<THL7DSP>(m, 4), "HL7Assign needs to be implemented for this object - this should be overridden",
       "HL7Assign needs to be implemented for this object - this should be overridden"},
      {SegmentOf<THL7EQL>(m, 5), "(nothing raised)", "No IEQL interface"},
      {SegmentOf<THL7ADD>(m, 6), "(nothing raised)", "No IADD interface"},
  };
  // Taken before the first assignment, so the comparison at the end shows that neither a refusal
  // nor a silently accepted null changed the text.
  const std::string before = m->GetMessageString();
  for (auto& c : cases) {
    SCOPED_TRACE(c.segment->ClassName());
    EXPECT_EQ(What([&] { c.segment->HL7Assign(nullptr); }), c.nil);
    EXPECT_EQ(What([&] { c.segment->HL7Assign(msh); }), c.wrong);
  }
  EXPECT_EQ(m->GetMessageString(), before);
}

// A parsed segment copied into a fresh one through its interface writes the
// same text.
TEST(HL7AckSegments, AssignIntoAFreshSegmentWritesTheSameText) {
  const char* texts[] = {
      "MSH|^~\\&|APP^1.2.3^ISO|FAC^9^L|RAPP|RFAC|20240102030405+1000|SEC|ORU^R01^ORU_R01|CTRL1|P^T|"
      "2.3.1^AUS&&ISO^AS4700.2&&L|7|CP|AL|NE|AUS|ASCII~8859/1|en^English^ISO639",
      "FHS|^~\\&|SA|SF|RA|RF|20240101|SEC|NAME|COMMENT|CTRL|REF",
      "BHS|^~\\&|SA|SF|RA|RF|20240101|SEC|NAME|COMMENT|CTRL|REF",
      "BTS|1|batch comment|10~20",
      "FTS|1|file comment",
      "MSA|AE|CTRL1|Rejected|4|D|207^Application internal error^HL70357",
      "ERR|PID^1^3^101&Required field missing&HL70357~OBR^2^4^102&Data type error",
      "NTE|1|L|first~second",
      "ERQ|TAG|EVT^Event^L|@PID.3^123~@PID.5^SMITH",
      "EQL|TAG|T|Q1^Query^L|SELECT",
      "DSC|PTR",
      "ADD|more",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    THL7ComboBase source;
    const std::string name = std::string(text).substr(0, 3);
    // Each after what it needs, a trailer after what it counts.
    const std::string before = name == "MSH" || name == "FHS" ? ""
                               : name == "FTS"                ? "FHS|^~\\&|\rBHS|^~\\&|\rMSH|^~\\&|\rBTS|1\r"
                                                              : "MSH|^~\\&|\r";
    source.SetMessageText(before + text + "\r");
    THL7MsgTranslator& t = source.GetHL7Decoder();
    // The segment under test is appended last, so its index is the count less one: 0 for MSH, 1
    // for NTE, 4 for FTS after its four forerunners.
    const int at = t.GetSegmentCount() - 1;
    EXPECT_EQ(THL7ComboBase::SegmentToText(name, t.GetSegment(at)), text);
  }
}

// The fields a header's interface carries, from a segment's text.
std::string CarriedFields(const std::string& Segment, int CursorFields) {
  std::string out;
  // Starts at -1 so that the separator after the segment name counts as 0. The loop stops at
  // separator number CursorFields + 1: with a limit of 2, "MSH|^~\&|A|B" gives "MSH|^~\&|A". Empty
  // fields left at the end are then trimmed as well.
  int field = -1;
  for (char c : Segment) {
    if (c == '|' && ++field == CursorFields) break;
    out += c;
  }
  while (!out.empty() && out.back() == '|') out.pop_back();
  return out;
}

TEST(HL7HeaderSegments, HeadersOfRealMessagesCopyUnchanged) {
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "hl7")) {
    SCOPED_TRACE(entry.path().filename().string());
    THL7ComboBase source;
    source.LoadFromFile(entry.path());
    THL7MsgTranslator& t = source.GetHL7Decoder();
    for (int i = 0; i < t.GetSegmentCount(); ++i) {
      const std::string name = t.GetSegmentName(i);
      if (name != "MSH" && name != "FHS" && name != "BHS") continue;
      ++seen;
      // The raw text comes from the message and the segment from the translator, so index i must
      // mean the same segment in both.
      const std::string text = source.GetHL7Message().GetSegmentText(i);
      // MSH carries fields 1 to 18 of the cursor (MSH-2 to MSH-19); the
      // batch and file headers 1 to 11.
      EXPECT_EQ(THL7ComboBase::SegmentToText(name, t.GetSegment(i)), CarriedFields(text, name == "MSH" ? 18 : 11));
    }
  }
  // Without a minimum, an empty data folder would pass with nothing compared. Taking
  // header-bearing files out of the folder can bring the count below this bound.
  EXPECT_GE(seen, 13);
}

TEST(HL7HeaderSegments, SegmentClassesAreRegisteredByName) {
  for (const char* name : {"THL7MSH", "THL7BHS", "THL7FHS", "THL7BTS", "THL7FTS", "THL7MSA", "THL7ERR", "THL7NTE",
                           "THL7ERQ", "THL7EQL", "THL7DSP", "THL7DSC", "THL7ADD"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<TObject> made(CreateObjectByClassName(name));
    // An unknown name must stop the test here, before the pointer is used.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->ClassName(), name);
    // The creator's one reference is adopted by the unique_ptr here.
    dynamic_cast<TebInterfacedObject*>(made.get())->_Release();
    // _Release has given up the only reference, so the unique_ptr has to let go of the pointer, or
    // it would delete the object a second time.
    made.release();
  }
}

TEST(HL7HeaderSegments, PublishedNames) {
  auto m = test::Parse("MSH|^~\\&|APP\r");
  auto msh = SegmentOf<THL7MSH>(m, 0);
  // The value comes back as a variant, and std::get throws if it holds something other than a
  // string.
  EXPECT_EQ(std::get<std::string>(GetPropValue(*msh, "Encoding_Characters")), "^~\\&");
  SetPropValue(*msh, "Country_Code", std::string("AUS"));
  EXPECT_EQ(msh->GetCountry_Code(), "AUS");
  // Version_ID has a getter and a setter but no entry in the property table, so it cannot be found
  // there by name.
  EXPECT_EQ(THL7MSH::PropertyTable().Find("Version_ID"), nullptr);
}

}  // namespace
}  // namespace qv
