/*
 * Drives the ORU walker through its interface: LoadMessage takes HL7 text, SelectMessage returns a
 * cursor on one message, and the patient, result and OBX setters move that cursor before segments
 * are read. Counts and getters depend on the indexes set so far, so the order of the setter calls
 * is part of what is checked. Texts are built in place with Segments or read from files under
 * QV_TESTDATA_DIR. Further tests rewrite the control ID, read the batch header and expect
 * exceptions from texts that do not fit.
 */
#include "processing/oru_process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "processing/pit_test_support.h"
#include "util/string_utils.h"

namespace qv {
namespace {

using test::Segments;

const std::string kMSH = "MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105101500||ORU^R01|CTRL1|P|2.3.1";

// The two patients differ in shape, so an index applied at the wrong level gives a wrong count:
// the first has one OBR with one OBX, the second has F2 with B, C and D and F3 with E, F and G.
std::string TwoPatients() {
  return Segments({kMSH, "PID|1||111||First^Pat", "PV1|1|O", "OBR|1||F1|T1^Test one", "OBX|1|NM|A^a||1",
                   "PID|2||222||Second^Pat", "PV1|1|O", "OBR|1||F2|T2^Test two", "OBX|1|NM|B^b||1",
                   "OBX|2|NM|C^c||2", "OBX|3|NM|D^d||3", "OBR|2||F3|T3^Test three", "OBX|1|NM|E^e||1",
                   "OBX|2|NM|F^f||2", "OBX|3|NM|G^g||3"});
}

TEST(ORUProcess, WalksPatientsResultGroupsAndObservationsByIndex) {
  Ref<IProcessORU> walker = CreateORUProcess();
  walker->LoadMessage(TwoPatients());
  ASSERT_EQ(walker->MessageCount(), 1);
  Ref<IORUSegments> oru = walker->SelectMessage(0);
  // Unset indexes read 0, from the getters as in the paths.
  EXPECT_EQ(oru->GetPatientIndex(), 0);
  EXPECT_EQ(oru->GetResultIndex(), 0);
  EXPECT_EQ(oru->GetOBXIndex(), 0);
  EXPECT_EQ(oru->GetPID()->GetPatient_Name(0)->GetFamilyName(), "First");
  EXPECT_EQ(oru->ResultCount(), 1);
  EXPECT_EQ(oru->OBXCount(), 1);

  EXPECT_EQ(oru->PatientCount(), 2);
  oru->SetPatientIndex(1);
  EXPECT_EQ(oru->GetPatientIndex(), 1);
  EXPECT_EQ(oru->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Second");
  EXPECT_EQ(oru->ResultCount(), 2);
  // Result index 1 is the second patient's F3. OBX index 2 below therefore reads G, while the same
  // index under F2 would read D.
  oru->SetResultIndex(1);
  EXPECT_EQ(oru->OBXCount(), 3);
  EXPECT_EQ(oru->GetOBR()->GetFiller_Order_No()->GetEntityIdentifier(), "F3");
  oru->SetOBXIndex(2);
  EXPECT_EQ(oru->GetOBX()->GetObservation_Identifier()->GetIdentifier(), "G");
  EXPECT_EQ(oru->GetMSH()->GetMessage_Control_ID(), "CTRL1");
  EXPECT_EQ(oru->PV1Count(), 1);
  // An ORC or PV2 the message lacks reads as an empty Ref, without an exception.
  EXPECT_EQ(oru->ORCCount(), 0);
  EXPECT_FALSE(oru->GetORC());
  EXPECT_FALSE(oru->GetPV2());
}

TEST(ORUProcess, NotesAtEachLevel) {
  Ref<IProcessORU> walker = CreateORUProcess();
  // An NTE belongs to the segment it follows. One stands after PID, two after OBR and one after
  // OBX, which gives the counts 1, 2 and 1.
  walker->LoadMessage(Segments({kMSH, "PID|1||1||A^B", "NTE|1||patient note", "PV1|1|O", "ORC|RE",
                                "OBR|1||F1|T^T", "NTE|1||first", "NTE|2||second", "OBX|1|ST|X^x||v",
                                "NTE|1||obx note", "DSC|more"}));
  Ref<IORUSegments> oru = walker->SelectMessage(0);
  EXPECT_EQ(oru->PIDNoteCount(), 1);
  EXPECT_EQ(oru->OBRNoteCount(), 2);
  EXPECT_EQ(oru->GetOBRNote(1)->GetComment(0), "second");
  EXPECT_EQ(oru->OBXNoteCount(), 1);
  EXPECT_EQ(oru->GetOBXNote(0)->GetComment(0), "obx note");
  EXPECT_EQ(oru->ORCCount(), 1);
  EXPECT_TRUE(oru->GetORC());
  EXPECT_EQ(oru->DSCCount(), 1);
  EXPECT_TRUE(oru->GetDSC());
}

TEST(ORUProcess, EpicResultFixtureWalksWithTheNotesOfItsSecondObservation) {
  Ref<IProcessORU> walker = CreateORUProcess();
  walker->LoadMessage(FileToString((std::filesystem::path(QV_TESTDATA_DIR) / "hl7" / "Epic_002_Epic_ORU_R01.hl7").string()));
  Ref<IORUSegments> oru = walker->SelectMessage(0);
  EXPECT_EQ(oru->PatientCount(), 1);
  EXPECT_EQ(oru->ResultCount(), 1);
  EXPECT_EQ(oru->OBXCount(), 3);
  EXPECT_EQ(oru->PV1Count(), 0);
  // The note count follows the OBX index on the same cursor, so moving from 1 to 2 changes it from
  // 22 to 6 without a new selection.
  oru->SetOBXIndex(1);
  EXPECT_EQ(oru->OBXNoteCount(), 22);
  oru->SetOBXIndex(2);
  EXPECT_EQ(oru->OBXNoteCount(), 6);
}

// The standard's optional segments are walked past and carried: the notes
// and observations read are the patient's, the OBR's and its OBX's, and the
// text written back holds every segment as it came.
TEST(ORUProcess, OptionalSegmentsOfTheStandardAreCarried) {
  const std::string text =
      FileToString((std::filesystem::path(QV_TESTDATA_DIR) / "models" / "lab_result_251.oru").string());
  Ref<IProcessORU> walker = CreateORUProcess();
  walker->LoadMessage(text);
  Ref<IORUSegments> oru = walker->SelectMessage(0);
  EXPECT_EQ(oru->PIDNoteCount(), 1);
  EXPECT_EQ(oru->ResultCount(), 2);
  EXPECT_EQ(oru->OBRNoteCount(), 1);
  EXPECT_EQ(oru->OBXCount(), 3);
  EXPECT_EQ(oru->GetOBRNote(0)->GetComment(0), "Collected at the bay clinic");
  EXPECT_EQ(oru->OBXNoteCount(), 1);
  oru->SetOBXIndex(2);
  EXPECT_EQ(oru->OBXNoteCount(), 0);  // the specimen's note is not the albumin's
  EXPECT_EQ(oru->GetOBX()->GetObservation_Identifier()->GetIdentifier(), "1751-7");
  // Equality with the whole text can hold only if the ID passed is the one the file already
  // carries; with another ID the control ID field would differ.
  const std::string written = walker->SetControlID("RL0306001");
  EXPECT_EQ(written, text);
}

TEST(ORUProcess, MessagesOfABatchAndTheirHeader) {
  const std::string batch =
      Segments({"FHS|^~\\&|LAB||||20240105||results.hl7||27", "BHS|^~\\&|LAB||||20240105", kMSH, "PID|1||1||A^B", "OBR|1||F1|T^T",
                "MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105||ORU^R01|CTRL2|P|2.3.1", "PID|1||2||C^D", "OBR|1||F2|T^T",
                "BTS|2", "FTS|1"});
  Ref<IProcessORU> walker = CreateORUProcess();
  walker->LoadMessage(batch);
  ASSERT_EQ(walker->MessageCount(), 2);
  EXPECT_EQ(walker->SelectMessage(1)->GetMSH()->GetMessage_Control_ID(), "CTRL2");
  EXPECT_EQ(walker->SelectMessage(1)->GetPID()->GetPatient_Name(0)->GetFamilyName(), "C");
  // The inner handler checks the wording and rethrows, because EXPECT_THROW must still see the
  // exception. Index 2 is the first one past the two messages.
  EXPECT_THROW(
      {
        try {
          walker->SelectMessage(2);
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "Invalid Message Index");
          throw;
        }
      },
      std::exception);

  Ref<IFHS> header = walker->GetBatchHeader();
  EXPECT_EQ(header->GetName_ID(), "results.hl7");
  EXPECT_EQ(header->GetControl_ID(), "27");
  // The header handed out is separate from the walker's: after this change the next GetBatchHeader
  // still reads results.hl7.
  header->SetName_ID("changed");
  EXPECT_EQ(walker->GetBatchHeader()->GetName_ID(), "results.hl7");

  // On a batch only FHS-11 changes; every MSH-10 stays.
  const std::string text = walker->SetControlID("NEWID");
  // Matching the name, the empty FHS-10 and the new ID as one run proves that NEWID landed in
  // FHS-11 and not in some other field.
  EXPECT_NE(text.find("|results.hl7||NEWID"), std::string::npos) << text;
  EXPECT_NE(text.find("|CTRL1|"), std::string::npos);
  EXPECT_NE(text.find("|CTRL2|"), std::string::npos);
  EXPECT_EQ(walker->SelectMessage(0)->GetMSH()->GetMessage_Control_ID(), "CTRL1");
}

TEST(ORUProcess, ControlIDAndHeaderOfASingleMessage) {
  Ref<IProcessORU> walker = CreateORUProcess();
  walker->LoadMessage(Segments({kMSH, "PID|1||1||A^B", "OBR|1||F1|T^T"}));
  Ref<IFHS> header = walker->GetBatchHeader();
  // A text without FHS still yields a header, with an empty name but a creation date filled in.
  ASSERT_TRUE(header);
  EXPECT_EQ(header->GetName_ID(), "");
  EXPECT_FALSE(header->GetCreation_Date().empty());
  const std::string text = walker->SetControlID("NEWID");
  EXPECT_EQ(text.substr(0, 4), "MSH|");
  EXPECT_NE(text.find("|ORU^R01|NEWID|"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\r');
  // SetControlID changes the loaded message as well as the text it returns, so a later selection
  // reads the new ID.
  EXPECT_EQ(walker->SelectMessage(0)->GetMSH()->GetMessage_Control_ID(), "NEWID");
}

TEST(ORUProcess, OwnDelimitersWhateverTheHeaderDeclares) {
  Ref<IProcessORU> walker = CreateORUProcess();
  walker->LoadMessage(Segments({"MSH|*~\\&|LAB|F|E|C|20240105||ORU^R01|C1|P|2.3.1", "PID|1||1||Smith^John*X",
                                "OBR|1||F1|T^T"}));
  Ref<IORUSegments> oru = walker->SelectMessage(0);
  // The header declares * as component separator, but the name is still split at ^: Smith^John*X
  // gives Smith and John*X. Following MSH-2 would give Smith^John and X.
  EXPECT_EQ(oru->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Smith");
  EXPECT_EQ(oru->GetPID()->GetPatient_Name(0)->GetGivenName(), "John*X");
}

TEST(ORUProcess, MessagesThatDoNotFitAndHostileText) {
  Ref<IProcessORU> walker = CreateORUProcess();
  // Loading accepts this text; the PRT between PV1 and OBR is refused only when SelectMessage
  // matches the segments.
  walker->LoadMessage(Segments({kMSH, "PID|1||1||A^B", "PV1|1", "PRT|1", "OBR|1||F1|T^T"}));
  EXPECT_ANY_THROW(walker->SelectMessage(0));
  // A local segment the map does not name passes.
  walker->LoadMessage(Segments({kMSH, "PID|1||1||A^B", "PV1|1", "ZZZ|1", "OBR|1||F1|T^T"}));
  EXPECT_NO_THROW(walker->SelectMessage(0));
  walker->LoadMessage(Segments({kMSH, "PID|1||1||A^B", "PV1|1"}));
  EXPECT_ANY_THROW(walker->SelectMessage(0));  // cut before the result
  walker->LoadMessage(Segments({kMSH, "OBR|1||F1|T^T"}));
  EXPECT_ANY_THROW(walker->SelectMessage(0));  // no PID before the result
  // Text that is no message raises the parser's error.
  EXPECT_ANY_THROW(walker->LoadMessage(""));
  // The \x02 escape ends before the g, which is no hex digit, so both control characters are
  // really in the text.
  EXPECT_ANY_THROW(walker->LoadMessage(std::string(10000, '|') + "\r\x01\x02garbage"));
}

}  // namespace
}  // namespace qv
