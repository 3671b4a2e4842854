// Whole messages parsed, copied segment by segment into an empty message
// through HL7Assign, and written out: the copy must come out byte for byte
// as the source message, and reading the source must not change it.
#include <gtest/gtest.h>

#include "hl7/hl7_combo_base.h"
#include "hl7_care_messages.h"

namespace qv {
namespace {

using namespace test;

// The name labels a failure and need not be a message type: the last two cases, "server update"
// and "practice profile", both carry the header MFN^M02.
struct TMessageCase {
  const char* name;
  std::string text;
};

// Builds the texts from shared segment samples and a few literals. The order of the lines is part
// of the check, since the copy is compared as one string. A repeated sample, such as kAPR after
// each resource in SRM^S01, must therefore come out at every place it went in.
std::vector<TMessageCase> Messages() {
  // Shared by several messages below, so a change here alters each of them.
  const std::string pv1 = "PV1|1|O|CLINIC^ROOM1||||004777^LEBAUER^SIDNEY^J";
  const std::string in1 = "IN1|1|BC^Blue Cross^L|BC1^^^BCB^NI||PO BOX 1^^ANYTOWN^NC^27000";
  return {
      {"ADT^A01", Lines({Msh("ADT^A01"), "EVN|A01|20080731153200", kPID, pv1, kAL1, DG1Text(), in1, IN2Text(), IN3Text()})},
      {"REF^I12", Lines({Msh("REF^I12"), kRF1, kPRD, CTDText(), kPID, in1, IN2Text(), IN3Text(), DG1Text(), kAL1,
                         PRBText(), kROL, kVAR, kPTH, GOLText()})},
      {"ORU^R01", Lines({Msh("ORU^R01"), kPID, "OBR|1|P1|F1|2345-7^GLUCOSE^LN", "OBX|1|NM|2345-7^GLUCOSE^LN||5.5|mmol/L",
                         kCTI})},
      {"MFN^M10", Lines({Msh("MFN^M10"), "MFI|OMA^Observation battery^HL70175||UPD", "MFE|MAD|C1|200807311200|GLU^Glucose^L",
                         OM1Text(), kOM5})},
      {"SIU^S12", Lines({Msh("SIU^S12"), SCHText(), "NTE|1||Bring the medication list", kPID, pv1, kRGS, kAIS, kAIG, kAIL,
                         kAIP})},
      {"SRM^S01", Lines({Msh("SRM^S01"), ARQText(), kAPR, kPID, kRGS, kAIS, kAPR, kAIG, kAPR, kAIL, kAPR, kAIP, kAPR})},
      {"PPR^PC1", Lines({Msh("PPR^PC1"), kPID, pv1, PRBText(), "NTE|1||Reviewed", kVAR, kROL, kVAR, kPTH, kVAR, GOLText(),
                         kROL})},
      {"server update", Lines({Msh("MFN^M02"), kZSU})},
      {"practice profile", Lines({Msh("MFN^M02"), ZPPText()})},
  };
}

TEST(HL7SegmentRoundTrip, MessagesCopiedThroughTheSegmentClassesComeOutTheSame) {
  for (const auto& c : Messages()) {
    // A fresh pair for each case, so nothing from one message can reach the next.
    THL7ComboBase from, to;
    from.SetMessageText(c.text);
    THL7MsgTranslator& source = from.GetHL7Decoder();
    source.CopyTo(to.GetHL7Decoder());
    EXPECT_EQ(to.GetHL7Decoder().GetMessageString(), c.text) << c.name;
    // Read after the copy, so it shows that being copied from leaves the source as it was.
    EXPECT_EQ(source.GetMessageString(), c.text) << c.name << " (the source)";
  }
}

}  // namespace
}  // namespace qv
