// A patient-history message read back through the archetyped message
// reader: items, contexts, yes/no answers and quantities, and a message
// without the history.
#include "clinical/eb_past_history.h"

#include <gtest/gtest.h>

#include "hl7/hl7_routines.h"
#include "messaging/messaging_test_support.h"
#include "processing/segment_text.h"

namespace qv {
namespace {

using test::ErrorOf;

using test::Join;

const std::string kMSH = "MSH|^~\\&|SRV|SITE|||20240101||ORU^R01|1|P|2.3.1";
// Names the archetype in its value. The reader goes by this row: a message without it reads as an
// empty history.
const std::string kHeader = "OBX|1|ST|ARCHETYPE^Archetype^L^ARCHETYPE|1|CEN-PatientHistory.v1";

// Parses the message and wraps the reader. The history is built over the reader and not over the
// text.
Ref<ICENPastHistory> Read(const std::string& text) {
  Ref<IArchetypedMessageReader> reader = CreateArchetypedMessageReader();
  reader->ReadHL7String(text, 0);
  return MakeRef<TCENPastHistory>(reader);
}

// A history message holding the archetype's header and one more OBX.
Ref<ICENPastHistory> ReadOne(const std::string& obx) {
  // The row passed in should be numbered 2, since the header takes number 1.
  return Read(Join({kMSH, "OBR|1|||417662000^Patient History^SNOMED-CT", kHeader, obx}));
}

class PastHistory : public test::MessagingTest {};

// The fourth field places each row. Under 1.1 are medical items, 1.2 surgical items, 1.4 social
// notes, 1.5 smoking, 1.6 alcohol and 1.7 baseline data. For items the fifth number tells them
// apart, and the rest names the part: 1 subject, 2 temporal context, 3 finding, 4.1.1 the code and
// 4.2 the notes. So 1.1.1.1.2.2 is the temporal context of the second medical item.
TEST_F(PastHistory, ReadsItsSections) {
  Ref<ICENPastHistory> h = Read(Join({
      kMSH,
      "OBR|1|||417662000^Patient History^SNOMED-CT",
      kHeader,
      // A full past medical item.
      "OBX|2|CE|at0007^Subject^L|1.1.1.1.1.1|at0027^Subject of record^L",
      "OBX|3|CE|at0008^Temporal^L|1.1.1.1.1.2|at0034^Past^L",
      "OBX|4|CE|at0009^Finding^L|1.1.1.1.1.3|at0016^Definitely not present^L",
      "OBX|5|CE|at0012^Finding^L|1.1.1.1.1.4.1.1|195967001^Asthma^SNOMED-CT||||||F|||19950612",
      "OBX|6|ST|at0006^Notes^L|1.1.1.1.1.4.2|mild",
      // A short one: only its temporal context (mended: no index error).
      "OBX|7|CE|at0008^Temporal^L|1.1.1.1.2.2|at0033^Current^L",
      "OBX|8|CE|at0011^Procedure^L|1.2.1.1.1.4.1.1|80146002^Appendicectomy^SNOMED-CT",
      "OBX|9|FT|at0006^Notes^L|1.4.1.1|lives alone",
      "OBX|10|CE|at0050^Ever Smoker^L|1.5.1.1|31874001^True^SNOMED-CT",
      "OBX|11|NM|at0048^Intake^L|1.5.1.2.1|5|Cigs/day^Cigs/day^L",
      "OBX|12|NM|at0049^Ceased^L|1.5.1.2.2|abc|years^years^L",
      "OBX|13|CE|at0054^Ever drink^L|1.6.1.1|64100000^False^SNOMED-CT",
      "OBX|14|NM|at0061^Height^L|1.7.1|172|cm^cm^L",
  }));
  // The second item has a temporal context and no code, and still counts.
  EXPECT_EQ(h->GetPastMedicalHistoryCount(), 2);
  EXPECT_EQ(h->GetPastSurgicalHistoryCount(), 1);
  EXPECT_EQ(h->GetFamilyHistoryCount(), 0);
  Ref<ISnomedContextObject> item = h->GetPastMedicalHistoryItem(0);
  EXPECT_EQ(item->GetItemCode()->GetIdentifier(), "195967001");
  // The date is not a row of its own; it is the fourteenth field of the row carrying the item's
  // code.
  EXPECT_EQ(item->GetDate(), "19950612");
  EXPECT_EQ(item->GetNotes(), "mild");
  EXPECT_EQ(item->GetSubjectRelationshipContext()->GetIdentifier(), "at0027");
  EXPECT_EQ(item->GetTemporalContext()->GetIdentifier(), "at0034");
  EXPECT_EQ(item->GetFindingContext()->GetText(), "Definitely not present");
  item->SetNotes("changed");
  EXPECT_EQ(item->GetNotes(), "changed");

  Ref<ISnomedContextObject> shortItem = h->GetPastMedicalHistoryItem(1);
  EXPECT_EQ(shortItem->GetTemporalContext()->GetIdentifier(), "at0033");
  // Parts that were not sent come back as empty codes and not as null, so callers can ask for the
  // identifier without testing first.
  EXPECT_EQ(shortItem->GetSubjectRelationshipContext()->GetIdentifier(), "");
  EXPECT_EQ(shortItem->GetItemCode()->GetIdentifier(), "");
  EXPECT_EQ(shortItem->GetNotes(), "");
  EXPECT_EQ(h->GetPastSurgicalHistoryItem(0)->GetItemCode()->GetText(), "Appendicectomy");
  // With two items, 2 is the first index past the end. A negative index gives the same error.
  for (int index : {2, -1})
    EXPECT_EQ(ErrorOf<std::out_of_range>([&] { h->GetPastMedicalHistoryItem(index); }),
              "Invalid Past History Index");
  EXPECT_EQ(ErrorOf<std::out_of_range>([&] { h->GetFamilyHistoryItem(0); }), "Invalid Past History Index");

  EXPECT_EQ(h->GetSocialHistoryNotes(), "lives alone");
  EXPECT_TRUE(h->GetSmokingHistory()->EverSmoked());
  EXPECT_FALSE(h->GetAlcoholHistory()->EverDrunk());
  // The quantity getters return whether the row was found and fill value and units as outputs. The
  // start value of -1 shows that they are written.
  double value = -1;
  Ref<IHL7CE> units;
  ASSERT_TRUE(h->GetSmokingHistory()->GetCurrentTobaccoIntake(value, units));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(units->GetIdentifier(), "Cigs/day");
  // Not a number: found, as 0.
  ASSERT_TRUE(h->GetSmokingHistory()->GetTimeCeased(value, units));
  // The row holds "abc". The result is still true and the units are read, so the return value does
  // not tell a real 0 from unreadable text.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(units->GetIdentifier(), "years");
  // No row was sent for this quantity, which is the case that returns false.
  EXPECT_FALSE(h->GetSmokingHistory()->GetLifetimeIntake(value, units));
  ASSERT_TRUE(h->GetBaselineData()->GetHeight(value, units));
  EXPECT_EQ(value, 172);
  EXPECT_FALSE(h->GetBaselineData()->GetWeight(value, units));

  // The sections keep the history alive.
  Ref<ICENSmokingHistory> smoking = h->GetSmokingHistory();
  // Drops the test's reference to the history, leaving only the smoking section to hold it.
  h = nullptr;
  EXPECT_TRUE(smoking->EverSmoked());
}

TEST_F(PastHistory, AMessageWithoutTheArchetype) {
  // The row sits at the path of the smoking answer and carries the code for true, but no archetype
  // row precedes it, so nothing is picked up.
  Ref<ICENPastHistory> h = Read(Join({kMSH, "OBR|1|||X^X^L", "OBX|1|NM|A^A^L|1.5.1.1|31874001"}));
  EXPECT_EQ(h->GetPastMedicalHistoryCount(), 0);
  EXPECT_EQ(h->GetPastSurgicalHistoryCount(), 0);
  EXPECT_EQ(h->GetFamilyHistoryCount(), 0);
  EXPECT_FALSE(h->GetSmokingHistory()->EverSmoked());
  EXPECT_FALSE(h->GetAlcoholHistory()->EverDrunk());
  EXPECT_EQ(h->GetSocialHistoryNotes(), "");
  double value = -1;
  Ref<IHL7CE> units;
  EXPECT_FALSE(h->GetBaselineData()->GetHeight(value, units));
  // A quantity that is not found sets the value to 0 and leaves the units null. Callers must test
  // the result before touching the units.
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(units);
  EXPECT_FALSE(h->GetAlcoholHistory()->GetCurrentDrinking(value, units));
  EXPECT_EQ(ErrorOf<std::out_of_range>([&] { h->GetPastMedicalHistoryItem(0); }), "Invalid Past History Index");
}

// A quantity's text is read as a number; anything else, the words a float
// parser would take for infinity or not-a-number included, reads as 0.
TEST_F(PastHistory, AQuantityThatIsNoFiniteNumberReadsAsZero) {
  // "1e999" has the form of a number but is too large for a double and would become infinity, so
  // it reads as 0 as well.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12.5", 12.5}, {"-3", -3}, {"abc", 0}, {"nan", 0}, {"NAN", 0},
               {"inf", 0},     {"-infinity", 0}, {"1e999", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Ref<ICENPastHistory> h = ReadOne(std::string("OBX|2|NM|at0061^Height^L|1.7.1|") + c.text + "|cm^cm^L");
    double value = -1;
    Ref<IHL7CE> units;
    // Even the empty text counts as found, because the row itself is there.
    ASSERT_TRUE(h->GetBaselineData()->GetHeight(value, units));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(units->GetIdentifier(), "cm");
  }
}

// "Ever smoked" is yes only for the SNOMED CT code 31874001, as the primary
// or the alternate code of the answer.
TEST_F(PastHistory, AYesIsTheTrueCodeInEitherPlace) {
  // The second row has the code in components 4 to 6, the alternate place. The third has the right
  // code under the coding system L and is refused, so code and system must both match. The last is
  // plain text, and its "yes" is not interpreted.
  const struct {
    const char* value;
    bool yes;
  } cases[] = {{"CE|at0050^Ever^L|1.5.1.1|31874001^True^SNOMED-CT", true},
               {"CE|at0050^Ever^L|1.5.1.1|Y^Yes^L^31874001^True^SNOMED-CT", true},
               {"CE|at0050^Ever^L|1.5.1.1|31874001^True^L", false},
               {"CE|at0050^Ever^L|1.5.1.1|64100000^False^SNOMED-CT", false},
               {"ST|at0050^Ever^L|1.5.1.1|yes", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Ref<ICENPastHistory> h = ReadOne(std::string("OBX|2|") + c.value);
    EXPECT_EQ(h->GetSmokingHistory()->EverSmoked(), c.yes);
  }
}

// The history's local codes travel under the archetype's short code.
TEST(PastHistoryCodes, TheArchetypesShortCode) {
  // The expected code is written out in full, so a change to the hash or to the archetype's name
  // shows up here.
  EXPECT_EQ(HashedCode("CEN-PatientHistory.v1"), "99A-7B3963A353FFB01C");
}

}  // namespace
}  // namespace qv
