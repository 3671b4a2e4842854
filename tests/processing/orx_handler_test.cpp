// The result handler: messages of a text, their patient and order groups
// and observations through IMESSAGE_ORX, the templates behind them, the
// checks of a reply, the file header and the message ID.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "hl7/hl7dt_error_of.h"
#include "processing/hl7_image_analysis.h"
#include "processing/orx_handler.h"
#include "processing/ref_handler.h"
#include "processing/pit_test_support.h"
#include "platform/sys_exceptions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Segments;
using ::testing::StartsWith;

std::string Fixture(const std::string& Name) {
  return FileToString((fs::path(QV_TESTDATA_DIR) / "models" / Name).string());
}

// Type goes to MSH-9 and ID to MSH-10, the two fields the tests vary; the rest is fixed.
std::string MSH(const std::string& Type, const std::string& ID = "C1") {
  return "MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105||" + Type + "|" + ID + "|P|2.3.1";
}

TEST(ORXHandler, TwoResultsByMessagePatientAndOrder) {
  Ref<IORXHandler> h = CreateORXHandler(Fixture("two_results.oru"));
  ASSERT_EQ(h->GetMessageCount(), 2);
  // Loading counts the messages but selects none, so the index is -1 until the first selection.
  EXPECT_EQ(h->GetMessageIndex(), -1);

  // The arguments are message, patient and order index, each counted from 0: this is the first
  // order of the second message, F2.
  Ref<IMESSAGE_ORX> orx = h->SelectResult(1, 0, 0);
  EXPECT_EQ(h->GetMessageIndex(), 1);
  EXPECT_EQ(orx->GetOBR()->GetFiller_Order_No()->GetEntityIdentifier(), "F2");
  EXPECT_EQ(orx->GetMSH()->GetMessage_Control_ID(), "CTRL2");
  EXPECT_EQ(orx->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Second");
  EXPECT_EQ(orx->GetMessageType(), "ORU");
  EXPECT_EQ(orx->GetPIDCount(), 1);
  EXPECT_EQ(orx->GetOBRCount(), 2);
  // Never set: read as 0, as in the paths.
  EXPECT_EQ(orx->GetOBXIndex(), 0);
  EXPECT_EQ(orx->GetOBX()->GetObservation_Identifier()->GetIdentifier(), "H1");
  // The message has neither PV1 nor ORC: the counts are 0 and the getters give an empty Ref
  // instead of throwing.
  EXPECT_EQ(orx->GetPV1Count(), 0);
  EXPECT_FALSE(orx->GetPV1());
  EXPECT_EQ(orx->GetORCCount(), 0);
  EXPECT_FALSE(orx->GetORC());

  // Both order groups of the message, each with its observations.
  std::vector<std::string> seen;
  for (int32_t o = 0; o < orx->GetOBRCount(); ++o) {
    // The order index has to be set before the inner loop, since GetOBXCount counts the
    // observations of the current order: one for order 0, two for order 1.
    orx->SetOBRIndex(o);
    for (int32_t k = 0; k < orx->GetOBXCount(); ++k) {
      orx->SetOBXIndex(k);
      seen.push_back(orx->GetOBR()->GetSet_ID() + ":" + orx->GetOBX()->GetObservation_Identifier()->GetIdentifier());
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1:H1", "2:FE", "2:C1"}));
  // Indexes set through the cursor are visible on the handler. The loops end on the last
  // observation of the last order, so both stand at 1.
  EXPECT_EQ(h->GetOrderIndex(), 1);
  EXPECT_EQ(h->GetOBXIndex(), 1);

  // The observation index stays across a selection.
  orx = h->SelectResult(0, 0, 0);
  // SelectResult sets only the three indexes it is given. The OBX index is still 1 from the loop,
  // so the next read gives N2, the second observation; a caller who wants the first must set the
  // index to 0.
  EXPECT_EQ(orx->GetOBXIndex(), 1);
  EXPECT_EQ(orx->GetOBX()->GetObservation_Identifier()->GetIdentifier(), "N2");
  EXPECT_EQ(orx->GetPV1Count(), 1);
  EXPECT_EQ(orx->GetPV1()->GetSet_ID(), "1");
  EXPECT_EQ(orx->GetORCCount(), 1);
  EXPECT_TRUE(orx->GetORC());
}

TEST(ORXHandler, MissingSegmentsAtTheIndexes) {
  Ref<IORXHandler> h = CreateORXHandler(Fixture("two_results.oru"));
  Ref<IMESSAGE_ORX> orx = h->SelectResult(0, 0, 0);
  // Setters accept an index past the end, and the error comes only when the segment is read. OBX,
  // OBR and PID then throw std::out_of_range, while ORC and PV1 give an empty Ref and the OBX
  // count is 0.
  orx->SetOBXIndex(5);
  EXPECT_THROW(orx->GetOBX(), std::out_of_range);
  orx->SetOBRIndex(3);
  EXPECT_THROW(orx->GetOBR(), std::out_of_range);
  EXPECT_FALSE(orx->GetORC());
  EXPECT_EQ(orx->GetOBXCount(), 0);
  orx->SetPIDIndex(1);
  EXPECT_THROW(orx->GetPID(), std::out_of_range);
  EXPECT_FALSE(orx->GetPV1());
  // Unlike the index setters, SelectMessage checks its argument at once: with two messages, 2 is
  // already refused.
  EXPECT_EQ(ErrorOf([&] { h->SelectMessage(2); }), "Invalid Message Index");
}

TEST(ORXHandler, DisplayDataIsTheResult) {
  Ref<IORXHandler> h = CreateORXHandler(Fixture("two_results.oru"));
  h->SelectMessage(0);
  Ref<IDisplayData> data = As<IDisplayData>(h);
  // Results answer 0 here; the referral handler answers 4 to the same call.
  EXPECT_EQ(data->DataKind(), 0);
  EXPECT_TRUE(data->HasData());
  EXPECT_TRUE(data->IsResult());
  // The data object leads back to the very handler it was asked from, so code that holds only
  // IDisplayData can reach the full interface and shares its selection.
  EXPECT_TRUE(Supports<IORXHandler>(data->DataObject()) == h);
  EXPECT_EQ(data->GetPID()->GetPatient_Name(0)->GetFamilyName(), "First");
  // Comparing addresses shows that both paths reach one translator object and not two equal ones.
  EXPECT_EQ(&h->GetHandler().GetTranslator(), &h->GetTranslator());
}

TEST(ORXHandler, MessageTypesFindTheirTemplates) {
  const std::string body = Segments({"PID|1||7||Doe^Jane", "OBR|1||F1|T^T", "OBX|1|ST|A^A^L||x"});
  // An ORU finds its template with other trigger events and with none at all. The last type has
  // the letter O where R01 has a zero, and it passes too.
  for (const char* type : {"ORU^R01", "ORU^Z03", "ORU", "ORU^O01", "ORU^RO1"}) {
    Ref<IORXHandler> h = CreateORXHandler(Segments({MSH(type)}) + body);
    Ref<IMESSAGE_ORX> orx = h->SelectResult(0, 0, 0);
    EXPECT_EQ(orx->GetOBXCount(), 1) << type;
  }
  Ref<IORXHandler> h = CreateORXHandler(Segments({MSH("ADT^A01")}) + body);
  // The name looked up joins type and event without a separator, so ADT^A01 appears as ADTA01.
  // Creating the handler works for this type; the lookup fails only in SelectMessage.
  EXPECT_EQ(ErrorOf([&] { h->SelectMessage(0); }), "No Message map defined for \"ADTA01\"");
  // A failed match is tried again, not taken as current.
  EXPECT_EQ(h->GetMessageIndex(), -1);
  EXPECT_EQ(ErrorOf([&] { h->SelectMessage(0); }), "No Message map defined for \"ADTA01\"");
}

TEST(ORXHandler, ResultRepliesHideTheirOrdersAndVisits) {
  Ref<IORXHandler> h = CreateORXHandler(Segments({MSH("ORF^R02"), "MSA|AA|Q1", "QRD|20240105|R|I|Q1", "PID|1||7||Doe^Jane",
                                                  "ORC|RE|P1", "OBR|1|P1|F1|T^T", "OBX|1|ST|A^A^L||x"}));
  Ref<IMESSAGE_ORX> orx = h->SelectResult(0, 0, 0);
  EXPECT_EQ(orx->GetMessageType(), "ORF");
  // For an ORF the ORC count is 0 although the text holds an ORC and GetORC returns it, so the
  // count cannot be used to tell whether the segment is there.
  EXPECT_EQ(orx->GetORCCount(), 0);
  EXPECT_EQ(orx->GetPV1Count(), 0);
  EXPECT_TRUE(orx->GetORC());
  EXPECT_EQ(orx->GetOBXCount(), 1);
}

TEST(ORXHandler, EmptyTextsAndErrorReplies) {
  // An empty ERR gives the general wording. In the last reply the text comes from the second
  // subcomponent of the fourth component: 207&Unknown patient&HL70357 gives "Unknown patient".
  const std::pair<std::string, std::string> cases[] = {
      {"", "No results"},
      {Segments({MSH("ACK"), "MSA|AE|C1", "ERR|"}), "Unspecified Server Error"},
      {Segments({MSH("ACK"), "MSA|AE|C1", "ERR|MSH^1^9^207&Unknown patient&HL70357"}), "Unknown patient"},
  };
  for (const auto& [text, error] : cases) {
    try {
      CreateORXHandler(text);
      // Without this line a text that loads would pass unnoticed. An exception of another class is
      // not caught below and fails the test as well.
      ADD_FAILURE() << "no error for " << error;
    } catch (const EHL7ResponseException& e) {
      EXPECT_EQ(std::string(e.what()), error);
    }
  }
}

// A result cut inside its last observation, before the status every result
// carries, would show a shortened value as whole ("Ferritin 8" of "80"):
// refused, naming where it ends. Without only its last terminator, which
// many senders leave out, it reads.
TEST(ORXHandler, AResultCutShortIsRefusedWhereItEnds) {
  // The final CR and LF are stripped first, so the first case really lacks its terminator and the
  // added trailer of the last case starts on a line of its own.
  std::string whole = Fixture("two_results.oru");
  while (!whole.empty() && (whole.back() == '\r' || whole.back() == '\n')) whole.pop_back();
  // The search runs from the end to find the last observation. Keeping 8 characters from there
  // leaves the two bars and "Within", so the text stops in the middle of OBX-5.
  const size_t value = whole.rfind("||Within range.");
  ASSERT_NE(value, std::string::npos);
  const struct {
    const char* what;
    std::string text;
    const char* error;  // empty: reads
  } cases[] = {
      {"whole, no final terminator", whole, ""},
      {"cut inside the last value", whole.substr(0, value + 8),
       "The text is cut: its last segment OBX ends in field OBX-5, before the result status OBX-11, in the result, line "},
      {"a batch cut after its trailer", Segments({"FHS|^~\\&|LAB", "BHS|^~\\&|LAB"}) + whole + "\rBTS|2\r",
       "The file has no trailer FTS: the text is cut, it ends in the result, line "},
  };
  for (const auto& c : cases) {
    try {
      // The refusal must come from this call. If it returns for a case that names an error, the
      // check after it fails, even if a later read would throw.
      Ref<IORXHandler> h = CreateORXHandler(c.text);
      EXPECT_STREQ(c.error, "") << c.what;
      // Message 1, order 1 and OBX 1 lead to the last observation of the text, the one the cut
      // would shorten.
      Ref<IMESSAGE_ORX> orx = h->SelectResult(1, 0, 1);
      orx->SetOBXIndex(1);
      EXPECT_EQ(orx->GetOBX()->GetObservation_Value(0), "Within range.") << c.what;
    } catch (const std::exception& e) {
      // Only the start is compared, because the expected texts stop before the line number. An
      // empty prefix matches every message, so the check below is needed to fail the case that
      // should read.
      EXPECT_THAT(e.what(), StartsWith(c.error)) << c.what;
      EXPECT_STRNE(c.error, "") << c.what << ": " << e.what();
    }
  }
}

TEST(ORXHandler, LoadingNewTextForgetsTheSelection) {
  Ref<IORXHandler> h = CreateORXHandler(Fixture("two_results.oru"));
  EXPECT_EQ(h->SelectResult(0, 0, 0)->GetOBXCount(), 2);
  h->LoadText(Segments({MSH("ORU^R01", "NEW"), "PID|1||9||New^Text", "OBR|1||F9|T^T", "OBX|1|ST|Z^Z^L||z"}));
  EXPECT_EQ(h->GetMessageIndex(), -1);
  // The same indexes are selected as before the load, on purpose: anything kept from the old text
  // would show as two observations instead of one.
  Ref<IMESSAGE_ORX> orx = h->SelectResult(0, 0, 0);
  EXPECT_EQ(orx->GetOBXCount(), 1);
  EXPECT_EQ(orx->GetPID()->GetPatient_Name(0)->GetFamilyName(), "New");
}

TEST(ORXHandler, FixedDelimitersWhateverTheHeaderDeclares) {
  Ref<IORXHandler> h = CreateORXHandler(Segments(
      {"MSH|*~\\&|LAB|LABFAC|EHR|CLINIC|20240105||ORU^R01|C1|P|2.3.1", "PID|1||7||Doe^Jane", "OBR|1||F1|T^T"}));
  Ref<IMESSAGE_ORX> orx = h->SelectResult(0, 0, 0);
  // The split follows ^ although MSH-2 declares * as component separator.
  EXPECT_EQ(orx->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Doe");
  EXPECT_EQ(orx->GetPID()->GetPatient_Name(0)->GetGivenName(), "Jane");
}

TEST(ORXHandler, FileHeaderAndMessageID) {
  const std::string message = Segments({MSH("ORU^R01", "CTRL1"), "PID|1||7||Doe^Jane", "OBR|1||F1|T^T"});
  Ref<IORXHandler> plain = CreateORXHandler(message);
  // For a single message the ID is MSH-10; when the text has a file header, as in the batch below,
  // the name in FHS-9 is returned instead.
  EXPECT_EQ(plain->GetMessageID(), "CTRL1");
  // A header is made even when the text has no FHS; its name is then empty.
  Ref<IFHS> made = plain->GetFileHeader();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetName_ID(), "");

  Ref<IORXHandler> batch = CreateORXHandler(Segments({"FHS|^~\\&|LAB||||20240105||results.hl7||27", "BHS|^~\\&|LAB"}) +
                                            message + Segments({"BTS|1", "FTS|1"}));
  EXPECT_EQ(batch->GetMessageID(), "results.hl7");
  EXPECT_TRUE(batch->GetTranslator().GetIndividualMessages());
  Ref<IFHS> copy = batch->GetFileHeader();
  Ref<IORXHandler> dropped;  // the header outlives the handler
  batch = dropped;
  EXPECT_EQ(copy->GetName_ID(), "results.hl7");
  copy->SetName_ID("changed.hl7");
  EXPECT_EQ(copy->GetName_ID(), "changed.hl7");

  // An FHS with no BHS, BTS or FTS loads, whereas the earlier batch that ends in BTS without FTS
  // is refused.
  Ref<IORXHandler> again = CreateORXHandler(Segments({"FHS|^~\\&|LAB||||20240105||results.hl7||27"}) + message);
  // The change goes to the header handed out, so the message ID below still comes from the loaded
  // one.
  again->GetFileHeader()->SetName_ID("changed.hl7");
  EXPECT_EQ(again->GetMessageID(), "results.hl7");
  EXPECT_EQ(again->SelectResult(0, 0, 0)->GetOBR()->GetFiller_Order_No()->GetEntityIdentifier(), "F1");
}

TEST(ORXHandler, OutsideResultFixture) {
  Ref<IORXHandler> h =
      CreateORXHandler(FileToString((fs::path(QV_TESTDATA_DIR) / "hl7" / "Epic_002_Epic_ORU_R01.hl7").string()));
  Ref<IMESSAGE_ORX> orx = h->SelectResult(0, 0, 0);
  EXPECT_EQ(orx->GetPIDCount(), 1);
  EXPECT_EQ(orx->GetOBRCount(), 1);
  EXPECT_EQ(orx->GetOBXCount(), 3);
  EXPECT_EQ(h->GetMessageID(), "169066674328696234");
}

// Results as laboratories send them (software, next of kin, specimens with
// their own observations) load, and every result line of every order is
// read: the OBX after an OBR up to the next SPM, ORC or OBR.
TEST(ORXHandler, OutsideResultsLoadWithEveryResultLine) {
  int results = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "hl7")) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = FileToString(entry.path().string());
    // Files of other types must fail because no map is defined for them. Loading and selecting
    // share one lambda, so an error from either step is compared with that text.
    if (text.find("|ORU^R01") == std::string::npos) {
      EXPECT_THAT(ErrorOf([&] { CreateORXHandler(text)->SelectMessage(0); }), StartsWith("No Message map defined for"));
      continue;
    }
    // The expected counts come from the plain lines and not from the handler, so a segment lost by
    // the matcher cannot be missing from both sides.
    std::vector<int32_t> expected;  // result lines per order
    bool inOrder = false;
    for (const std::string& line : SplitTextLines(text)) {
      const std::string name = line.substr(0, 3);
      if (name == "OBR") expected.push_back(0);
      // Only these three names change the state; an NTE or OBX leaves it alone. The sequence OBR,
      // OBX, SPM, OBX, OBR, OBX gives the counts 1 and 1, because the OBX after SPM is not
      // counted.
      if (name == "OBR" || name == "SPM" || name == "ORC") inOrder = name == "OBR";
      // The flag is true only after an OBR has added its entry, so back() is never called on an
      // empty vector.
      if (name == "OBX" && inOrder) ++expected.back();
    }
    Ref<IORXHandler> h = CreateORXHandler(text);
    Ref<IMESSAGE_ORX> orx;
    // ErrorOf gives "<no error>" when nothing was thrown. The test has to stop here otherwise, as
    // orx would be an empty Ref in the lines below.
    ASSERT_EQ(ErrorOf([&] { orx = h->SelectResult(0, 0, 0); }), "<no error>");
    ASSERT_EQ(orx->GetOBRCount(), static_cast<int32_t>(expected.size()));
    for (int32_t o = 0; o < orx->GetOBRCount(); ++o) {
      orx->SetOBRIndex(o);
      EXPECT_EQ(orx->GetOBXCount(), expected[static_cast<size_t>(o)]) << "order " << o;
      for (int32_t k = 0; k < orx->GetOBXCount(); ++k) {
        orx->SetOBXIndex(k);
        EXPECT_TRUE(orx->GetOBX()) << "order " << o << " line " << k;
      }
    }
    ++results;
  }
  // Guards against a folder without any ORU^R01 file, where the loop would compare no result at
  // all.
  EXPECT_GT(results, 0);
}

// A result as laboratories send it: software, patient notes, next of kin,
// timing, a contact, and a specimen with an observation and a note of its
// own. The result lines are the OBR's OBX; the specimen's are not among them.
TEST(ORXHandler, ResultWithTheStandardsOptionalSegments) {
  Ref<IORXHandler> h = CreateORXHandler(Fixture("lab_result_251.oru"));
  Ref<IMESSAGE_ORX> orx = h->SelectResult(0, 0, 0);
  EXPECT_EQ(orx->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Okafor");
  EXPECT_EQ(orx->GetPV1Count(), 1);
  ASSERT_EQ(orx->GetOBRCount(), 2);
  std::vector<std::string> seen;
  for (int32_t o = 0; o < orx->GetOBRCount(); ++o) {
    orx->SetOBRIndex(o);
    // The ORC count is that of the current order, not the sum over the message.
    EXPECT_EQ(orx->GetORCCount(), 1);
    for (int32_t k = 0; k < orx->GetOBXCount(); ++k) {
      orx->SetOBXIndex(k);
      seen.push_back(orx->GetOBX()->GetObservation_Identifier()->GetText() + "=" +
                     orx->GetOBX()->GetObservation_Value(0));
    }
  }
  // The first order holds ALT, AST and Albumin, the second Glucose. An observation of the specimen
  // would appear as an extra entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"ALT=41", "AST=28", "Albumin=39", "Glucose=5.2"}));
}

TEST(ORXHandler, IdentifiersOfTheModelInterfaces) {
  // Interfaces are looked up by these identifiers, so the tests pin their text: a changed
  // character would be a different interface to whoever asks for the old one.
  EXPECT_EQ(IORXHandler::IID.text, "{CDCF41A8-9AA5-4314-AEC9-10CA3101E8D8}");
  EXPECT_EQ(IREFHandler::IID.text, "{8DBD7054-A18C-4D88-8EF5-D191A5E0F33F}");
  EXPECT_EQ(IHL7ImageAnalysis::IID.text, "{3416083A-8726-478B-8F8C-3382BB054308}");
  // The order group the image analysis reads is the result cursor itself.
  EXPECT_TRUE(IObservationGroup::IID == IMESSAGE_ORX::IID);
}

// Texts from outside that are no results end in a clear error, never a
// crash, and leave the handler usable for the next text.
TEST(ORXHandler, HostileTextsFailCleanly) {
  // The text with a NUL is built with an explicit length, since construction from a plain literal
  // would end at that character and drop the rest.
  const std::string texts[] = {
      "MSH|",
      "MSH|^~\\&|A|B|C|D|20240105||||P|2.3.1\rPID|1\rOBR|1\rOBX|1",
      "MSH|^~\\&|A|B|C|D|20240105||^|X|P|2.3.1\rOBX|1",
      "MSH|^~\\&|A|B|C|D|20240105||ORU^R01|X|P|2.3.1\rOBX|1|ST|A^B^L||x",
      "MSH|^~\\&|A|B|C|D|20240105||ORU^R01|X|P|2.3.1\rPID|1\rOBR|1\rOBX|1\rPID|1\rPID|1",
      std::string("MSH|^~\\&|A\0B|\xff\xfe|", 17) + "\rERR|" + std::string(5000, '^'),
      "PID|1||x\rOBR|1",
  };
  // One handler takes all the texts in turn, so whatever a failed load leaves behind is present
  // when the next one starts.
  Ref<IORXHandler> h = CreateORXHandler(Fixture("two_results.oru"));
  for (const std::string& text : texts) {
    // A text may load or throw; neither is required. Whatever is thrown must carry a message and
    // must not be an EAssertionFailed, which would mean that an internal check was hit instead of
    // the input being refused.
    try {
      h->LoadText(text);
      Ref<IMESSAGE_ORX> orx = h->SelectResult(0, 0, 0);
      // Each observation is read and not just counted, because an index error shows only in
      // GetOBX.
      for (int32_t k = 0; k < orx->GetOBXCount(); ++k) {
        orx->SetOBXIndex(k);
        orx->GetOBX();
      }
      orx->GetORC();
      orx->GetPV1();
    } catch (const std::exception& e) {
      EXPECT_STRNE(e.what(), "") << text;
      EXPECT_EQ(dynamic_cast<const EAssertionFailed*>(&e), nullptr) << e.what();
    }
  }
  h->LoadText(Fixture("two_results.oru"));
  EXPECT_EQ(h->SelectResult(1, 0, 1)->GetOBXCount(), 2);
}

}  // namespace
}  // namespace qv
