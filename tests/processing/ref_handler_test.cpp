// The referral handler: a REF^I12 checked against the referral structure
// and read through IMESSAGE_REF, IMESSAGE_RXO, IMESSAGE_ORX, IDisplayData
// and the problem, goal and pathway groups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "hl7/hl7dt_error_of.h"
#include "processing/pit_test_support.h"
#include "processing/ref_handler.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Segments;
using ::testing::StartsWith;

std::string Referral() { return FileToString((fs::path(QV_TESTDATA_DIR) / "models" / "referral.ref").string()); }

// Has no CR at its end: Segments adds one, and a text joined by hand has to add its own.
const std::string kMSH = "MSH|^~\\&|GP|CLINIC|SPEC|HOSP|20240105||REF^I12|R1|P|2.3.1";

std::string Code(const Ref<IHL7CE>& CE) { return CE ? CE->GetIdentifier() : "<none>"; }

TEST(REFHandler, TheReferralsParts) {
  Ref<IREFHandler> h = CreateREFHandler(Referral());
  EXPECT_EQ(h->GetMessageCount(), 1);
  // Message 0 is current as soon as the handler exists, so GetREF can be read without a selection;
  // the result handler starts at -1.
  EXPECT_EQ(h->GetMessageIndex(), 0);
  Ref<IMESSAGE_REF> ref = h->GetREF();
  EXPECT_EQ(ref->GetMSH()->GetMessage_Control_ID(), "REF1");
  EXPECT_EQ(Code(ref->GetRF1()->GetReferral_Priority()), "R");
  EXPECT_EQ(ref->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Citizen");
  EXPECT_EQ(ref->GetPRDCount(), 2);
  EXPECT_EQ(ref->GetPRD(1)->GetProvider_Name(0)->GetFamilyName(), "Jones");
  EXPECT_EQ(ref->GetAL1Count(), 2);
  EXPECT_EQ(Code(ref->GetAL1(1)->GetAllergy_Code_Mnemonic_Description()), "NUT");
  EXPECT_EQ(ref->GetPV1Count(), 1);
  EXPECT_TRUE(ref->GetPV1());
  EXPECT_EQ(ref->GetPV2Count(), 0);
  // An absent PV2 gives an empty Ref, while PRD and AL1, which take their index as an argument,
  // throw below for index 2 of 2.
  EXPECT_FALSE(ref->GetPV2());
  EXPECT_EQ(ref->GetHistoryCount(), 3);
  EXPECT_EQ(ErrorOf([&] { ref->GetPRD(2); }), "Invalid Index for PRD");
  EXPECT_EQ(ErrorOf([&] { ref->GetAL1(2); }), "Invalid AL1 Index");
  ref->NoOperation(7);
}

TEST(REFHandler, HistoryGroupsThroughTheReferralAndAsAResult) {
  Ref<IREFHandler> h = CreateREFHandler(Referral());
  Ref<IMESSAGE_REF> ref = h->GetREF();
  // This is a second interface on the same referral and not a copy, so what is set through one
  // view is read through the other.
  Ref<IMESSAGE_ORX> orx = As<IMESSAGE_ORX>(ref);
  EXPECT_EQ(orx->GetMessageType(), "REF");
  EXPECT_EQ(orx->GetPIDCount(), 1);
  EXPECT_EQ(orx->GetOBRCount(), 1);
  // The result view ignores these two setters, and both getters stay at 0. The order group is
  // chosen only with SetHistoryIndex on the referral.
  orx->SetOBRIndex(2);
  orx->SetPIDIndex(4);
  EXPECT_EQ(orx->GetOBRIndex(), 0);
  EXPECT_EQ(orx->GetPIDIndex(), 0);

  // One order group for the result reports: the current history group.
  const std::pair<int32_t, std::string> groups[] = {{0, "1"}, {1, "2"}, {2, "3"}};
  for (const auto& [group, setID] : groups) {
    ref->SetHistoryIndex(group);
    EXPECT_EQ(orx->GetOBR()->GetSet_ID(), setID);
    EXPECT_EQ(orx->GetOBRCount(), 1);
  }
  ref->SetHistoryIndex(0);
  EXPECT_EQ(orx->GetOBXCount(), 2);
  // Both views share one OBX index: set here, it is read back through ref and selects A2, the
  // second of the group's two observations.
  orx->SetOBXIndex(1);
  EXPECT_EQ(ref->GetOBXIndex(), 1);
  EXPECT_EQ(Code(ref->GetOBX()->GetObservation_Identifier()), "A2");
  EXPECT_EQ(orx->GetORCCount(), 1);
  EXPECT_TRUE(orx->GetORC());
  ref->SetOBXIndex(2);
  EXPECT_EQ(ErrorOf([&] { ref->GetOBX(); }), "Invalid OBX Index");

  // The second group has no ORC: the same refusal through either view.
  ref->SetHistoryIndex(1);
  EXPECT_EQ(ref->GetORCCount(), 0);
  EXPECT_EQ(ErrorOf([&] { ref->GetORC(); }), "Invalid ORC Index");
  EXPECT_EQ(ErrorOf([&] { orx->GetORC(); }), "Invalid ORC Index");
  // With three groups, index 3 is past the end. The setter takes it, GetOBR throws, and the OBX
  // count is 0 instead of an error.
  ref->SetHistoryIndex(3);
  EXPECT_EQ(ErrorOf([&] { orx->GetOBR(); }), "Invalid OBR Index");
  EXPECT_EQ(orx->GetOBXCount(), 0);
}

TEST(REFHandler, DrugsWithRoutesAndComponents) {
  Ref<IREFHandler> h = CreateREFHandler(Referral());
  Ref<IMESSAGE_REF> ref = h->GetREF();
  Ref<IMESSAGE_RXO> rxo = As<IMESSAGE_RXO>(ref);
  EXPECT_EQ(ref->GetDrugCount(), 2);
  EXPECT_EQ(Code(rxo->GetRXO()->GetRequested_Give_Code()), "AMOXCLAV");
  EXPECT_EQ(rxo->GetRXO_ORC()->GetPlacer_Order_Number()->GetEntityIdentifier(), "D1");
  EXPECT_EQ(rxo->GetRXRCount(), 1);
  EXPECT_EQ(Code(rxo->GetRXR()->GetRoute()), "PO");
  EXPECT_EQ(rxo->GetRXCCount(), 2);
  rxo->SetRXCIndex(1);
  // Route and component indexes are independent. Component 1 still reads CLAV, and route 4, past
  // the single RXR, is refused only when GetRXR is called.
  rxo->SetRXRIndex(4);
  EXPECT_EQ(Code(rxo->GetRXC()->GetComponent_Code()), "CLAV");
  EXPECT_EQ(ref->GetRXCIndex(), 1);
  EXPECT_EQ(ErrorOf([&] { rxo->GetRXR(); }), "Invalid RXR Index");
  // A referral's drug has no notes.
  EXPECT_FALSE(rxo->GetRXO_OBX());
  EXPECT_EQ(rxo->GetRXO_OBXCount(), 0);
  // Has no effect: the index reads -1 afterwards, neither the 3 just given nor the 0 that other
  // unset indexes read.
  rxo->SetRXO_OBXIndex(3);
  EXPECT_EQ(rxo->GetRXO_OBXIndex(), -1);

  ref->SetDrugIndex(1);
  // With the index at 0, the lowest there is, the refusal below can only mean that this drug has
  // no RXC.
  ref->SetRXCIndex(0);
  EXPECT_EQ(ref->GetDrugIndex(), 1);
  EXPECT_EQ(Code(ref->GetRXO()->GetRequested_Give_Code()), "PARA");
  EXPECT_EQ(ref->GetRXRCount(), 0);
  EXPECT_EQ(ErrorOf([&] { ref->GetRXC(); }), "Invalid RXC Index");
  ref->SetDrugIndex(2);
  EXPECT_EQ(ErrorOf([&] { ref->GetRXO(); }), "Invalid RXO index");
  EXPECT_EQ(ErrorOf([&] { ref->GetRXO_ORC(); }), "Invalid ORC Index");
}

TEST(REFHandler, ProblemsGoalsAndPathways) {
  // Declared outside the block so that they are still held when the handler's own Ref is gone.
  Ref<IREFProblems> problems;
  Ref<IREFGoals> goals;
  Ref<IREFPathways> pathways;
  {
    Ref<IREFHandler> h = CreateREFHandler(Referral());
    problems = h->GetREF()->GetProblems();
    goals = h->GetREF()->GetGoals();
    pathways = h->GetREF()->GetPathways();
    // Repeated calls return one object, so a group index set by one holder also moves the other.
    EXPECT_TRUE(h->GetREF()->GetProblems() == problems);
  }
  // The groups keep their handler alive.
  EXPECT_EQ(problems->GetGroupCount(), 1);
  EXPECT_EQ(Code(problems->GetPRB()->GetProblem_ID()), "ASTH");
  EXPECT_EQ(problems->GetPRBVariance()->GetVariance_Instance_ID()->GetEntityIdentifier(), "V1");
  EXPECT_EQ(problems->GetROLCount(), 1);
  EXPECT_EQ(problems->GetROL()->GetRole_Instance_ID()->GetEntityIdentifier(), "R1");
  EXPECT_EQ(problems->GetROLVariance()->GetVariance_Instance_ID()->GetEntityIdentifier(), "RV1");
  EXPECT_EQ(problems->GetGroupOBXCount(), 1);
  EXPECT_EQ(Code(problems->GetGroupOBX(0)->GetObservation_Identifier()), "PN");
  // Past the end, observations and variances give an empty Ref, while ROL and PRB throw; callers
  // have to handle both ways.
  EXPECT_FALSE(problems->GetGroupOBX(1));
  problems->SetROLIndex(1);
  EXPECT_EQ(problems->GetROLIndex(), 1);
  EXPECT_EQ(ErrorOf([&] { problems->GetROL(); }), "Invalid ROL Index");
  EXPECT_FALSE(problems->GetROLVariance());
  problems->SetGroupIndex(1);
  EXPECT_EQ(problems->GetGroupIndex(), 1);
  EXPECT_EQ(ErrorOf([&] { problems->GetPRB(); }), "Invalid PRB Index");
  EXPECT_FALSE(problems->GetPRBVariance());

  // The problem group index now stands past its end at 1, yet the goals still read their group 0:
  // each collection keeps its own index.
  EXPECT_EQ(goals->GetGroupCount(), 1);
  EXPECT_EQ(Code(goals->GetGOL()->GetGoal_ID()), "G1");
  EXPECT_FALSE(goals->GetGOLVariance());
  EXPECT_EQ(goals->GetROLCount(), 0);

  EXPECT_EQ(pathways->GetGroupCount(), 2);
  pathways->SetGroupIndex(1);
  EXPECT_EQ(Code(pathways->GetPTH()->GetPathway_ID()), "PW2");
  pathways->SetGroupIndex(2);
  EXPECT_EQ(ErrorOf([&] { pathways->GetPTH(); }), "Invalid PTH Index");
  goals->SetGroupIndex(1);
  EXPECT_EQ(ErrorOf([&] { goals->GetGOL(); }), "Invalid GOL Index");
}

TEST(REFHandler, DisplayDataIsTheReferral) {
  Ref<IREFHandler> h = CreateREFHandler(Referral());
  Ref<IDisplayData> data = As<IDisplayData>(h);
  EXPECT_EQ(data->DataKind(), 4);
  EXPECT_TRUE(data->HasData());
  EXPECT_FALSE(data->IsResult());
  // IsResult is false, yet the data object offers IMESSAGE_ORX, which reads the current history
  // group. Having that interface is therefore no sign of a result.
  Ref<IMESSAGE_ORX> orx = Supports<IMESSAGE_ORX>(data->DataObject());
  ASSERT_TRUE(orx);
  EXPECT_EQ(orx->GetOBR()->GetSet_ID(), "1");
  EXPECT_EQ(data->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Citizen");
}

TEST(REFHandler, TextsThatAreNoReferral) {
  // Fits the structure up to PID; the OBX added in the last case has no OBR before it.
  const std::string head = kMSH + "\rRF1|A\rPRD|RP\rPID|1||1||A^B\r";
  // In the third case PID stands before RF1, and the error ends at the colon. In the last case the
  // error lists the segments matched, each with its position after the @: the list stops at PID,
  // position 3, without the OBX at 4.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"", "No results", "EHL7ResponseException"},
      {Segments({kMSH, "MSA|AE|X", "ERR|"}), "Unspecified Server Error", "EHL7ResponseException"},
      {Segments({kMSH, "PID|1||1||A^B", "RF1|A", "PRD|RP"}), "REF Message structure invalid:",
       "EHL7RoutingBadHL7Exception"},
      {head + "OBX|1|ST|A^A^L||x\r", "REF Message structure invalid:MSH=0@0\nRF1=0@1\nPRD=0@2\nPID=0@3\n",
       "EHL7RoutingBadHL7Exception"},
  };
  for (const auto& [text, error, kind] : cases) {
    try {
      CreateREFHandler(text);
      ADD_FAILURE() << "no error for " << error;
    } catch (const EHL7Exception& e) {
      EXPECT_EQ(std::string(e.what()), error);
      // Both kinds are caught through their common base, so the class name is compared to tell a
      // server's reply from a bad structure.
      EXPECT_EQ(ExceptionClassName(e), kind);
    }
  }
}

TEST(REFHandler, EachMessageOfABatchIsMatchedForItself) {
  // The two messages differ in what is counted below: this one has an AL1, one PRD and one OBX,
  // the second no AL1, two PRD and two OBX.
  const std::string first = Segments({kMSH, "RF1|A", "PRD|RP", "PID|1||1||First^One", "AL1|1|DA|PEN^Penicillin^L",
                                      "OBR|1|H1||HX1^Past^L", "OBX|1|ST|A^A^L||a"});
  const std::string second =
      Segments({kMSH, "RF1|A", "PRD|RP", "PRD|RT", "PID|1||2||Second^Two", "OBR|1|H2||HX2^Family^L",
                "OBX|1|ST|B^B^L||b", "OBX|2|ST|C^C^L||c"});
  Ref<IREFHandler> h = CreateREFHandler(first + second);
  Ref<IMESSAGE_REF> ref = h->GetREF();
  ASSERT_EQ(h->GetMessageCount(), 2);
  EXPECT_EQ(ref->GetAL1Count(), 1);
  // The ref taken before the selection stays valid and follows it: the reads below use the same
  // object and see the second message, and after SelectMessage(0) the first again.
  h->SelectMessage(1);
  EXPECT_EQ(h->GetMessageIndex(), 1);
  EXPECT_EQ(ref->GetAL1Count(), 0);
  EXPECT_EQ(ref->GetPRDCount(), 2);
  EXPECT_EQ(ref->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Second");
  EXPECT_EQ(ref->GetOBR()->GetPlacer_Order_No()->GetEntityIdentifier(), "H2");
  EXPECT_EQ(ref->GetOBXCount(), 2);
  h->SelectMessage(0);
  EXPECT_EQ(ref->GetOBR()->GetPlacer_Order_No()->GetEntityIdentifier(), "H1");

  // Creation matches only the first message, so a bad second one does not stop it.
  Ref<IREFHandler> bad = CreateREFHandler(first + Segments({kMSH, "PID|1||2||A^B"}));
  EXPECT_THAT(ErrorOf([&] { bad->SelectMessage(1); }), StartsWith("REF Message structure invalid:"));
  // A failed selection does not fall back to the message read before: the history count is 0, not
  // the 1 of the first message.
  EXPECT_EQ(bad->GetREF()->GetHistoryCount(), 0);
}

TEST(REFHandler, OutsideResultsAreNoReferrals) {
  // The structure is checked during creation, so no selection is needed to get the error, not even
  // for files the result handler can read.
  for (const auto& entry : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "hl7"))
    EXPECT_THAT(ErrorOf([&] { CreateREFHandler(FileToString(entry.path().string())); }),
                StartsWith("REF Message structure invalid:"))
        << entry.path();
}

}  // namespace
}  // namespace qv
