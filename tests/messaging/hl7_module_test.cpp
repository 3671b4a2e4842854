/*
 * Sends HL7 text through the local message module and fits segment lists to the shipped message
 * structures, comparing replies, archived files and segment positions. The early tests hand text
 * to ProcessLocally and read what the installed processor recorded. The later ones select a
 * template on a THL7Module by name and parse a list of segment names or a translated message
 * against it. Their expectations are tables: one list of paths is checked against several segment
 * lists, so an added optional segment must not change which segment a path leads to.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "hl7/hl7_map_templates.h"
#include "hl7/hl7_message.h"
#include "hl7/hl7_msg_translator.h"
#include "messaging/hl7_module.h"
#include "messaging/mllp_test_support.h"
#include "platform/resources.h"
#include "security/login.h"
#include "util/exceptions.h"
#include "platform/app_paths.h"
#include "util/string_utils.h"

namespace qv::test {
namespace {

using ModuleTest = MessagingTest;

// Segments end in a carriage return, so whole messages can be set between head and tail unchanged.
// In the tail, BTS gives the number of messages and FTS the number of batches: 2 and 1 fit one
// batch of two messages, which is what the batch test builds both times.
const std::string kBatchHead = "FHS|^~\\&|QV\rBHS|^~\\&|QV\r";
const std::string kBatchTail = "BTS|2\rFTS|1\r";

TEST_F(ModuleTest, EmptyTextAndTextWithoutMessagesAnswerWithoutTheProcessor) {
  // No processor is installed: neither reaches it.
  EXPECT_EQ(ProcessLocally(""), "");
  EXPECT_EQ(ProcessLocally("PID|1||12345\rOBX|1|NM\r"), "OK");
  EXPECT_EQ(ProcessLocally("just text"), "OK");
  // A real message does need the processor, so its absence raises the configuration error here.
  // ADD_FAILURE records a failure without throwing, so a call that wrongly returns is reported and
  // is not mistaken for the expected exception.
  try {
    ProcessLocally(kOru);
    ADD_FAILURE() << "no error";
  } catch (const EHL7ConfigError& e) {
    EXPECT_STREQ(e.what(), "No local message processor is installed");
  }
}

TEST_F(ModuleTest, AMixedBatchIsArchivedAndAnAllResultBatchIsNot) {
  TInstalledProcessor processor(dir_ / "archive");
  processor.record->reply = "MSH|^~\\&|LOCAL\rMSA|AA|MSG0001\r";

  EXPECT_EQ(ProcessLocally(kBatchHead + kOru + kOru + kBatchTail), processor.record->reply);
  EXPECT_TRUE(processor.record->batch);
  // Empty lists here also mean that the single files counted further down come from the second
  // batch alone.
  EXPECT_TRUE(processor.Files(".ark").empty());
  EXPECT_TRUE(processor.Files(".ack").empty());

  // One ADT beside the result is enough to have the batch archived. It is stored once as a whole:
  // two messages went in, but one .ark and one .ack file are expected.
  EXPECT_EQ(ProcessLocally(kBatchHead + kOru + kAdt + kBatchTail), processor.record->reply);
  EXPECT_EQ(processor.Files(".ark").size(), 1u);
  EXPECT_EQ(processor.Files(".ack").size(), 1u);
  EXPECT_EQ(processor.record->calls.back(), "finish");

  // Not a batch; the processor gave no reply.
  processor.record->reply.clear();
  // With the recorded reply cleared, the caller still gets an answer: "OK" takes its place, the
  // same answer as for text that holds no message.
  EXPECT_EQ(ProcessLocally(kOru), "OK");
  EXPECT_FALSE(processor.record->batch);
}

TEST_F(ModuleTest, ItRunsAsTheLoggedInUserWithThatUsersRights) {
  TInstalledProcessor processor(dir_ / "archive");
  Ref<IebLoginService> login = LoginService(MessagingFramework());
  // The null test comes first, so login may be empty. The choices below use login only when this
  // flag is true, which keeps them from reaching through an empty reference.
  const bool in = login && login->IsLoggedIn();
  // Without a login, the account running the program, with no rights.
  const std::string user = in ? login->GetUserName() : CurrentUserName();
  ASSERT_FALSE(user.empty());
  ProcessLocally(kOru);
  EXPECT_EQ(processor.record->user, user);
  EXPECT_EQ(processor.record->rights, in ? login->GetUserLevel() : 0);
  // Holds with or without a login: message processing must not run with root rights, whichever
  // branch supplied the expected number above.
  EXPECT_NE(processor.record->rights, kRootRights);
  // The user's name stands in MSH-8, the rest of the message as it was.
  const std::string& text = processor.record->text;
  // The separator after "MSH" counts as field 1 and "^~\&" as field 2, so QV is field 3 and the
  // date field 7, which puts the user in field 8. Only the text up to the first carriage return is
  // compared here.
  EXPECT_EQ(text.substr(0, text.find('\r')), "MSH|^~\\&|QV|LAB|HUB|HOSP|20261227120000|" + user + "|ORU^R01|MSG0001|P|2.3.1");
  // Both sides start at their first carriage return, so a changed byte in a later segment shows
  // up, while the differing first segments stay out of the comparison.
  EXPECT_EQ(text.substr(text.find('\r')), kOru.substr(kOru.find('\r')));
  // Searched for in the list and not expected at a fixed place, so other recorded calls may stand
  // before or after it.
  EXPECT_NE(std::find(processor.record->calls.begin(), processor.record->calls.end(), "mode 1 connected"),
            processor.record->calls.end());
}

TEST_F(ModuleTest, TextThatDoesNotBeginWithAMessageIsRefused) {
  TInstalledProcessor processor(dir_ / "archive");
  try {
    // A valid message follows the stray PID, yet the whole text is refused. This differs from text
    // with no MSH at all, which is answered with "OK" as a text without messages.
    ProcessLocally("PID|1\r" + kOru);
    ADD_FAILURE() << "no error";
  } catch (const EHL7ParserException& e) {
    EXPECT_STREQ(e.what(), "No MSH found");
  }
  // The refusal must come before the processor is handed the text, so nothing of the valid second
  // part may have been recorded.
  EXPECT_TRUE(processor.record->text.empty());
}

// The shipped result and order structures take the standard's optional
// segments in their places, and the paths the readers use reach the same
// segments as in the message without them. Names with "+" are the added
// segments; the paths are checked against the positions of the others.
struct TPlacesCase {
  const char* name;
  // A full segment list in message order. The "+" is a mark for the test and is stripped before
  // parsing; the names without it must appear in the same order in each case of a structure,
  // because positions are counted among them.
  std::vector<std::string> names;
  std::vector<std::pair<std::string, int32_t>> counts;  // of the added segments
};

// One message structure with its expectations. The paths and counts given here are checked for
// each case in the list, while the counts inside a case apply to that case alone.
struct TStructure {
  const char* templateName;
  // Positions start at zero and skip marked names. For MSH, +SFT, +SFT, PID the unmarked indexes
  // are 0 and 3, so a path with position 1 must lead to segment 3, the PID.
  std::vector<std::pair<std::string, int32_t>> paths;  // path, position among the unmarked names
  std::vector<std::pair<std::string, int32_t>> counts;
  std::vector<TPlacesCase> cases;
};

// Parses each case into a new TebMapRoot, so segments of one case cannot be counted in the next.
// The template is selected once on the module, and its lines are read again from there for each
// case.
void CheckPlaces(THL7Module& module, const TStructure& s) {
  module.Map().SetTemplateName(s.templateName);
  for (const TPlacesCase& c : s.cases) {
    SCOPED_TRACE(std::string(s.templateName) + ": " + c.name);
    std::vector<std::string> names;
    std::vector<int32_t> unmarked;
    for (const std::string& n : c.names) {
      // The size is read before the push, which makes it the index this name is about to get in
      // the list that is parsed.
      if (n[0] != '+') unmarked.push_back(static_cast<int32_t>(names.size()));
      names.push_back(n[0] == '+' ? n.substr(1) : n);
    }
    TebMapRoot root;
    root.AddMap(s.templateName, module.Map().GetCurrentTemplate(), true);
    root.SelectMap(s.templateName);
    try {
      // A list that does not fit the structure throws. That is reported under the case's name and
      // the loop goes on, since path checks on a failed parse would add nothing and the remaining
      // cases still deserve a run.
      root.ParseList(names);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    // at() throws for a position beyond the unmarked names, so a case that leaves one of them out
    // stops the check instead of reading outside the vector.
    for (const auto& [path, at] : s.paths) EXPECT_EQ(root.HL7SegmentIndex(path), unmarked.at(at)) << path;
    for (const auto& [path, count] : s.counts) EXPECT_EQ(root.HL7SegmentCount(path), count) << path;
    for (const auto& [path, count] : c.counts) EXPECT_EQ(root.HL7SegmentCount(path), count) << path;
  }
}

// In the result structure the orders repeat as REPEAT2 inside a patient's REPEAT1. In the order
// structure the patient stands at the top and an ORC opens a new REPEAT1: the last order case has
// two plain ORCs and five marked ones, hence a count of 7, and its index 6 is the ODT order.
TEST_F(ModuleTest, ResultsAndOrdersTakeTheOptionalSegmentsOfTheStandard) {
  // MSH0 PID1 PV12 ORC3 OBR4 NTE5 OBX6 NTE7 OBX8 OBR9 OBX10
  THL7Module module;
  // A path ending in "=n" names one segment, and a path ending in a bare name counts them. In the
  // first order OBX counts 2, for positions 6 and 8; the OBX at 10 belongs to the second OBR.
  // These counts must also hold in the specimen case, so an OBX after an SPM has to be counted
  // under that SPM and not under the OBR before it.
  const TStructure oru = {
      "ORU_R01",
      {{"REPEAT1=0,PID=0", 1},
       {"REPEAT1=0,PV1=0", 2},
       {"REPEAT1=0,REPEAT2=0,ORC=0", 3},
       {"REPEAT1=0,REPEAT2=0,OBR=0", 4},
       {"REPEAT1=0,REPEAT2=0,OBR=0,NTE=0", 5},
       {"REPEAT1=0,REPEAT2=0,OBR=0,OBX=0", 6},
       {"REPEAT1=0,REPEAT2=0,OBR=0,OBX=0,NTE=0", 7},
       {"REPEAT1=0,REPEAT2=0,OBR=0,OBX=1", 8},
       {"REPEAT1=0,REPEAT2=1,OBR=0", 9},
       {"REPEAT1=0,REPEAT2=1,OBR=0,OBX=0", 10}},
      {{"REPEAT1", 1},
       {"REPEAT1=0,REPEAT2", 2},
       {"REPEAT1=0,REPEAT2=0,OBR=0,OBX", 2},
       {"REPEAT1=0,REPEAT2=0,OBR=0,NTE", 1},
       {"REPEAT1=0,REPEAT2=1,OBR=0,OBX", 1}},
      {
          {"as today", {"MSH", "PID", "PV1", "ORC", "OBR", "NTE", "OBX", "NTE", "OBX", "OBR", "OBX"}, {}},
          {"software",
           {"MSH", "+SFT", "+SFT", "PID", "PV1", "ORC", "OBR", "NTE", "OBX", "NTE", "OBX", "OBR", "OBX"},
           {{"MSH=0,SFT", 2}}},
          {"patient notes and next of kin",
           {"MSH", "PID", "+PD1", "+NTE", "+NK1", "+NK1", "PV1", "+PV2", "ORC", "OBR", "NTE", "OBX", "NTE", "OBX",
            "OBR", "OBX"},
           {{"REPEAT1=0,PID=0,NTE", 1}, {"REPEAT1=0,PID=0,NK1", 2}, {"REPEAT1=0,PV1=0,PV2", 1}}},
          {"next of kin before the notes, as in 2.3",
           {"MSH", "PID", "+NK1", "+NTE", "PV1", "ORC", "OBR", "NTE", "OBX", "NTE", "OBX", "OBR", "OBX"},
           {{"REPEAT1=0,PID=0,NK1=0,NTE", 1}}},
          {"timing and contact",
           {"MSH", "PID", "PV1", "ORC", "OBR", "NTE", "+TQ1", "+TQ2", "+TQ1", "+CTD", "OBX", "NTE", "OBX", "OBR",
            "+TQ1", "OBX"},
           {{"REPEAT1=0,REPEAT2=0,OBR=0,TQ1", 2}, {"REPEAT1=0,REPEAT2=0,OBR=0,TQ1=0,TQ2", 1},
            {"REPEAT1=0,REPEAT2=0,OBR=0,CTD", 1}}},
          {"charges, clinical trial and specimens with observations",
           {"MSH", "PID", "PV1", "ORC", "OBR", "NTE", "OBX", "NTE", "OBX", "+FT1", "+CTI", "+SPM", "+OBX", "+OBX",
            "+NTE", "+SPM", "OBR", "OBX", "+SPM", "+OBX"},
           {{"REPEAT1=0,REPEAT2=0,FT1", 1}, {"REPEAT1=0,REPEAT2=0,CTI", 1}, {"REPEAT1=0,REPEAT2=0,SPM", 2},
            {"REPEAT1=0,REPEAT2=0,SPM=0,OBX", 2}, {"REPEAT1=0,REPEAT2=0,SPM=0,OBX=1,NTE", 1},
            {"REPEAT1=0,REPEAT2=1,SPM=0,OBX", 1}}},
          {"continuation",
           {"MSH", "PID", "PV1", "ORC", "OBR", "NTE", "OBX", "NTE", "OBX", "OBR", "OBX", "+DSC"}, {{"DSC", 1}}},
      }};
  // MSH0 PID1 PV12 ORC3 OBR4 NTE5 OBX6 ORC7 OBR8
  const TStructure orm = {
      "ORM_O01",
      {{"PID=0", 1},
       {"PID=0,PV1=0", 2},
       {"REPEAT1=0,ORC=0", 3},
       {"REPEAT1=0,ORC=0,OBR=0", 4},
       {"REPEAT1=0,ORC=0,OBR=0,NTE=0", 5},
       {"REPEAT1=0,ORC=0,OBR=0,OBX=0", 6},
       {"REPEAT1=1,ORC=0", 7},
       {"REPEAT1=1,ORC=0,OBR=0", 8}},
      {{"REPEAT1=0,ORC=0,OBR=0,OBX", 1}},
      {
          {"as today", {"MSH", "PID", "PV1", "ORC", "OBR", "NTE", "OBX", "ORC", "OBR"}, {{"REPEAT1", 2}}},
          {"software and message notes",
           {"MSH", "+SFT", "+NTE", "PID", "PV1", "ORC", "OBR", "NTE", "OBX", "ORC", "OBR"},
           {{"MSH=0,SFT", 1}, {"MSH=0,NTE", 1}}},
          {"the patient group",
           {"MSH", "PID", "+PD1", "+NTE", "+NK1", "PV1", "+PV2", "+IN1", "+IN2", "+IN3", "+IN3", "+IN1", "+GT1",
            "+AL1", "+DG1", "ORC", "OBR", "NTE", "OBX", "ORC", "OBR"},
           {{"PID=0,PD1=0,NTE", 1}, {"PID=0,NK1", 1}, {"PID=0,IN1", 2}, {"PID=0,IN1=0,IN3", 2}, {"PID=0,DG1", 1}}},
          {"patient notes without PD1", {"MSH", "PID", "+NTE", "PV1", "ORC", "OBR", "NTE", "OBX", "ORC", "OBR"},
           {{"PID=0,NTE", 1}}},
          {"order detail, charges, clinical trial, billing",
           {"MSH", "PID", "PV1", "ORC", "OBR", "NTE", "+CTD", "+DG1", "OBX", "+NTE", "+FT1", "+CTI", "+BLG", "ORC",
            "OBR"},
           {{"REPEAT1=0,ORC=0,OBR=0,CTD", 1}, {"REPEAT1=0,ORC=0,OBR=0,DG1", 1}, {"REPEAT1=0,ORC=0,FT1", 1},
            {"REPEAT1=0,ORC=0,BLG", 1}}},
          {"the other kinds of order detail",
           {"MSH", "PID", "PV1", "ORC", "OBR", "NTE", "OBX", "ORC", "OBR", "+ORC", "+RQD", "+NTE", "+ORC", "+RQ1",
            "+CTD", "+ORC", "+RXO", "+RXR", "+CTD", "+ORC", "+ODS", "+ORC", "+ODT", "+OBX"},
           {{"REPEAT1", 7}, {"REPEAT1=2,ORC=0,RQD=0,NTE", 1}, {"REPEAT1=6,ORC=0,ODT=0,OBX", 1}}},
      }};
  // The result model reads the same result structure as the module.
  std::vector<std::string> result;
  // find_first_of gives 0 only when the line begins with ";" or "/", so such lines are dropped. A
  // line with these characters further on is kept, and so is an empty one.
  for (const std::string& line : ResultTemplateLines(true))
    if (line.find_first_of(";/") != 0) result.push_back(line);
  module.Map().SetTemplateName("ORU_R01");
  EXPECT_EQ(module.Map().GetCurrentTemplate(), result);
  // Each structure gets a module of its own, so the template selected just above, or for the
  // structure before, has no part in the check.
  for (const TStructure* s : {&oru, &orm}) {
    THL7Module fresh;
    CheckPlaces(fresh, *s);
  }
}

// The acknowledgements, patient updates and query replies likewise.
TEST_F(ModuleTest, RepliesAndPatientUpdatesTakeTheOptionalSegmentsOfTheStandard) {
  const TPlacesCase software = {"software", {"MSH", "+SFT", "MSA"}, {{"MSH=0,SFT", 1}}};
  // MSA has position 1 among the unmarked names. With the added SFT it is found at index 2, and
  // with the two ERR segments after it, it stays at 1.
  const TStructure ack = {"ACK_", {{"MSA=0", 1}}, {}, {software, {"errors", {"MSH", "MSA", "+ERR", "+ERR"}, {{"ERR", 2}}}}};
  // MSH0 EVN1 PID2 PV13
  const std::vector<std::pair<std::string, int32_t>> adtPaths = {{"EVN=0", 1}, {"PID=0", 2}, {"PID=0,PV1=0", 3}};
  // The same segment is reached by different paths depending on what precedes it. PR1 after a DRG
  // lies in a REPEAT1 beneath that DRG, but without one directly under PID; a ROL belongs to the
  // PID part, the PV1 or the PV2 it follows.
  const std::vector<TPlacesCase> adtCases = {
      {"as today",
       {"MSH", "EVN", "PID", "+PD1", "+NK1", "PV1", "+PV2", "+DB1", "+OBX", "+AL1", "+DG1", "+DRG", "+PR1", "+ROL",
        "+GT1", "+IN1", "+IN2", "+IN3", "+ACC", "+UB1", "+UB2"},
       {{"PID=0,DRG=0,REPEAT1=0,PR1", 1}, {"PID=0,REPEAT2=0,IN1", 1}}},
      {"software and roles",
       {"MSH", "+SFT", "EVN", "PID", "+PD1", "+ROL", "+NK1", "PV1", "+ROL", "+PV2", "+ROL"},
       {{"MSH=0,SFT", 1}, {"PID=0,ROL", 1}, {"PID=0,PV1=0,ROL", 1}, {"PID=0,PV2=0,ROL", 1}}},
      {"procedures without a DRG, insurance roles",
       {"MSH", "EVN", "PID", "PV1", "+PR1", "+ROL", "+PR1", "+IN1", "+IN3", "+IN3", "+ROL", "+IN1"},
       {{"PID=0,PR1", 2}, {"PID=0,PR1=0,ROL", 1}, {"PID=0,REPEAT2", 2}, {"PID=0,REPEAT2=0,IN1=0,IN3", 2},
        {"PID=0,REPEAT2=0,IN1=0,ROL", 1}}},
  };
  // A copy, because ADT_A04 is checked below with the shorter list: the PDA case is added for A01
  // and A08 alone.
  std::vector<TPlacesCase> a01Cases = adtCases;
  a01Cases.push_back({"patient death and autopsy", {"MSH", "EVN", "PID", "PV1", "+UB2", "+PDA"}, {{"PID=0,PDA", 1}}});
  const TStructure a01 = {"ADT_A01", adtPaths, {}, a01Cases};
  const TStructure a08 = {"ADT_A08", adtPaths, {}, a01Cases};
  const TStructure a04 = {"ADT_A04", adtPaths, {}, adtCases};
  // MSH0 MSA1 QRD2 PID3 OBR4 OBX5
  const TStructure orf = {
      "ORF_",
      {{"QRD=0", 2}, {"REPEAT1=0,PID=0", 3}, {"REPEAT1=0,REPEAT2=0,OBR=0", 4}, {"REPEAT1=0,REPEAT2=0,OBR=0,OBX=0", 5}},
      {{"REPEAT1=0,REPEAT2=0,OBR=0,OBX", 1}},
      {{"software", {"MSH", "+SFT", "MSA", "QRD", "PID", "OBR", "OBX"}, {{"MSH=0,SFT", 1}}},
       {"timing and contact", {"MSH", "MSA", "QRD", "PID", "OBR", "+TQ1", "+TQ2", "+CTD", "OBX"},
        {{"REPEAT1=0,REPEAT2=0,OBR=0,TQ1=0,TQ2", 1}, {"REPEAT1=0,REPEAT2=0,OBR=0,CTD", 1}}},
       {"error, query acknowledgement, continuation", {"MSH", "MSA", "QRD", "PID", "OBR", "OBX", "+ERR", "+QAK", "+DSC"},
        {{"ERR", 1}, {"QAK", 1}, {"DSC", 1}}}}};
  // MSH0 MSA1 QRD2 PID3
  const TStructure adr = {
      "ADR_A19",
      {{"QRD=0", 2}, {"REPEAT1=0,PID=0", 3}},
      {},
      {{"software and query acknowledgement", {"MSH", "+SFT", "MSA", "+QAK", "QRD", "PID"}, {{"QAK", 1}}},
       {"the patient's visit and more",
        {"MSH", "MSA", "QRD", "PID", "+PD1", "+NK1", "+PV1", "+PV2", "+DB1", "+OBX", "+AL1", "+DG1", "+DRG", "+PR1",
         "+GT1", "+IN1", "+IN2", "+IN3", "+ACC", "+UB1", "+UB2", "+EVN", "+PID", "+PV1"},
        {{"REPEAT1", 2}, {"REPEAT1=0,PID=0,IN1=0,IN3", 1}, {"REPEAT1=1,PID=0,PV1", 1}}}}};
  // In the first ADR_A19 case the segments are MSH0 SFT1 MSA2 QAK3 QRD4 PID5, so the unmarked
  // indexes are 0, 2, 4, 5 and the QRD path with position 2 must give 4. In its second case the
  // later EVN and PID open another patient, which makes REPEAT1 count 2.
  for (const TStructure* s : {&ack, &a01, &a04, &a08, &orf, &adr}) {
    THL7Module fresh;
    CheckPlaces(fresh, *s);
  }
}

// Results and orders as laboratories and order systems send them fit the
// shipped structures: the project's own (results with specimens, orders
// with every kind of patient and order detail) and those from outside.
TEST_F(ModuleTest, ResultsAndOrdersAsSentFitTheShippedStructures) {
  namespace fs = std::filesystem;
  const fs::path data(QV_TESTDATA_DIR);
  std::vector<fs::path> files = {data / "models" / "lab_result_251.oru", data / "models" / "lab_order_251.orm"};
  // The iterator's order is unspecified. No check depends on it, and the trace set in the loop
  // names the file at fault.
  for (const auto& entry : fs::directory_iterator(data / "hl7")) files.push_back(entry.path());
  int fitted = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string text = FileToString(file.string());
    const bool result = text.find("|ORU^R01") != std::string::npos;
    // The directory may hold other kinds of message. They are passed over without a failure, which
    // is why the files that were parsed are counted.
    if (!result && text.find("|ORM^O01") == std::string::npos) continue;
    THL7Message message;
    message.SetHL7MessageString(text);
    THL7MsgTranslator translator;
    translator.SetMessageComponent(&message);
    // The translator needs its message before it can read, and the choice of message 0 is made
    // before the map parses through it.
    translator.ReadMessage();
    translator.SetIndividualMessages(true);
    translator.SetMessageIndex(0);
    THL7Module module;
    EXPECT_NO_THROW(module.Map().ParseMessage(result ? "ORU_R01" : "ORM_O01", translator));
    // A parse could succeed and still leave the order group empty, so at least one order is
    // required. The group is REPEAT2 within the first patient for results and REPEAT1 for orders.
    EXPECT_GT(module.Map().HL7SegmentCount(result ? "REPEAT1=0,REPEAT2" : "REPEAT1"), 0);
    ++fitted;
  }
  // Without a lower bound the test would pass with an empty directory or with texts that match
  // neither kind.
  EXPECT_GE(fitted, 11);
}

// The shipped maps refuse a message cut short by the first segment they
// still require, pass local Z segments wherever they stand, and refuse what
// the standard refuses there, naming the segment and what they expected.
TEST_F(ModuleTest, TheShippedMapsCheckTheEndAndPassLocalSegments) {
  struct TCase {
    const char* name;
    const char* map;
    // MSH is left out because the loop writes it itself. It still takes index 0 in the refusals:
    // with PID1 OBR2 OBX3 the PRT is reported at index 4.
    std::vector<std::string> segments;
    std::string refusal;  // the start of it
  };
  const TCase cases[] = {
      {"a result of MSH alone", "ORU_R01", {}, "Missing required segment PID"},
      {"a result of MSH and PID", "ORU_R01", {"PID|1"}, "Missing required segment OBR"},
      {"a result cut after its ORC", "ORU_R01", {"PID|1", "ORC|RE"}, "Missing required segment OBR"},
      {"an order of MSH and PID", "ORM_O01", {"PID|1"}, "Missing required segment ORC"},
      {"local segments after OBR and OBX", "ORU_R01",
       {"PID|1", "OBR|1", "ZDR|1", "OBX|1|NM|A||1", "ZDS|1", "ZLB|1", "OBX|2|NM|B||2", "ZLR|1"}, ""},
      {"a local segment in an order", "ORM_O01", {"PID|1", "ORC|NW", "ZOR|1", "OBR|1"}, ""},
      {"a participation of a later version", "ORU_R01", {"PID|1", "OBR|1", "OBX|1|NM|A||1", "PRT|1"},
       "Invalid Segment: PRT at index 4; expected "},
      {"next of kin after the visit", "ORU_R01", {"PID|1", "PV1|1", "NK1|1", "OBR|1"},
       "Invalid Segment: NK1 at index 3; expected "},
      {"an observation before any order", "ORU_R01", {"PID|1", "OBX|1|NM|A||1"},
       "Invalid Segment: OBX at index 2; expected "},
      {"a second OBR under one ORC", "ORM_O01", {"PID|1", "ORC|NW", "OBR|1", "OBR|2"},
       "Invalid Segment: OBR at index 4; expected "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes the message type from the map name by replacing the underscore: "ORU_R01" gives "ORU",
    // then "^", then "R01".
    const std::string type = std::string(c.map).substr(0, 3) + "^" + std::string(c.map).substr(4);
    std::string text = "MSH|^~\\&|LAB|FAC|||20240101||" + type + "|1|P|2.5.1\r";
    for (const std::string& s : c.segments) text += s + "\r";
    THL7Message message;
    message.SetHL7MessageString(text);
    THL7MsgTranslator translator;
    translator.SetMessageComponent(&message);
    translator.ReadMessage();
    THL7Module module;
    // Stays empty when the parse succeeds, so one variable carries both outcomes to the comparison
    // below.
    std::string refusal;
    try {
      module.Map().ParseMessage(c.map, translator);
    } catch (const std::exception& e) {
      refusal = e.what();
    }
    // The empty expectation needs its own branch: a prefix of length zero matches any text, so the
    // comparison by prefix would accept every refusal.
    if (c.refusal.empty())
      EXPECT_EQ(refusal, "");
    else
      EXPECT_EQ(refusal.substr(0, c.refusal.size()), c.refusal) << refusal;
  }
}

TEST_F(ModuleTest, TheMessageMapHoldsItsTemplatesAndAliasesAsShipped) {
  THL7Module module;
  int templates = 0;
  // rfind with position 0 can match at the start only, so this adds one for each line that begins
  // with "$$$".
  for (const std::string& line : module.Map().GetAllTemplates()) templates += line.rfind("$$$", 0) == 0;
  EXPECT_EQ(templates, 57);
  const std::string text = std::string(*FindResource("TXT", "MESSAGEMAP"));
  // Looks in the raw resource text, where the indentation and the blank after the bracket are part
  // of what must be kept.
  EXPECT_NE(text.find("        [ IN1]\n"), std::string::npos);
  EXPECT_NE(text.find("{[ RGS]}\n"), std::string::npos);

  module.Map().SetTemplateName("ORU_R01");
  // A copy of the lines, so selecting other names in the loop cannot change what they are compared
  // with.
  const std::vector<std::string> oru = module.Map().GetCurrentTemplate();
  // The first alias has the letter O where the template's name has a zero.
  for (const char* alias : {"ORU_RO1", "ORU_", "ORU_Z03"}) {
    SCOPED_TRACE(alias);
    module.Map().SetTemplateName(alias);
    EXPECT_EQ(module.Map().GetCurrentTemplate(), oru);
  }
  module.Map().SetTemplateName("SIU_S24");
  EXPECT_FALSE(module.Map().GetCurrentTemplate().empty());
  // "ORU_R01" with a zero is a template; S25 has no alias.
  EXPECT_THROW(module.Map().SetTemplateName("SIU_S25"), std::exception);
  module.Map().SetTemplateName("REF_I12");
  EXPECT_TRUE(module.Map().GetStructureMode());
}

}  // namespace
}  // namespace qv::test
