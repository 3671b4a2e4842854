// Results rewritten as referrals: the referral information from the first
// order, the two providers, the copied orders with signature stopping, and
// the referral read back through the referral model.
#include "processing/hl7_convert_oru_ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "processing/ref_handler.h"
#include "processing/segment_text.h"

namespace qv {
namespace {

using test::Join;
using test::Seg;

const char* kMSH = "MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105083000||ORU^R01|CTRL1|P|2.3.1";
const char* kPID = "PID|1||1001^^^LAB^MR||First^Patient||19700101|F";
// The consulting doctor sits in PV1-9. The ID 246810AT passes the provider-number check, while the
// interpreter's 246811AT in the OBR differs by one digit and fails it; the identifier types
// expected later rest on that.
const char* kPV1 = "PV1|1|O|||||||246810AT^Visit^Vera^V^^Dr";

// An OBR with its service text, priority and interpreter.
std::string OBR(int SetID, const std::string& Service, const std::string& Priority = "",
                const std::string& Interpreter = "246811AT&Reader&Rex&R&&Dr") {
  // The set ID runs through the order numbers and the service code, so OBR(2, ...) carries P2, F2
  // and S2 and an assertion can tell which order a value came from.
  const std::string n = std::to_string(SetID);
  // The priority is the sixth component of OBR-27, hence the five carets before it. The
  // interpreter in OBR-32 separates its parts with & instead of ^, being one component of that
  // field.
  return Seg("OBR", {{1, n}, {2, "P" + n}, {3, "F" + n}, {4, "S" + n + "^" + Service + "^L"}, {7, "20240105080000"},
                     {22, "20240105090000"}, {27, "^^^^^" + Priority}, {32, Interpreter}});
}

std::string OBX(int SetID, const std::string& Code) {
  return "OBX|" + std::to_string(SetID) + "|ST|" + Code + "^Item^L||value " + std::to_string(SetID) + "||||||F";
}

using TReferral = test::TWrittenMessage;

// Runs the conversion into the message that Out wraps. The hook and the signature flag come in the
// opposite order to ConvertORUTextToREF, and stopping at the signature is the default here.
void Convert(const std::string& Text, TReferral& Out, bool StopAtSignature = true,
             const THL7ConvertORU_REF::THook& Hook = nullptr) {
  THL7ConvertORU_REF::ConvertORUTextToREF(Text, Out.t(), Hook, StopAtSignature);
}

TEST(ConvertORUToREF, TheReferralOfALetter) {
  TReferral r;
  Convert(Join({kMSH, kPID, kPV1, "ORC|RE|P1|F1", OBR(1, "Referral letter", "S"), OBX(1, "A"), OBX(2, "B")}), r);
  // PV1 stood before the order in the result but closes the referral, and the two PRD segments are
  // made from the interpreter and the visit.
  EXPECT_EQ(r.Names(), (std::vector<std::string>{"MSH", "RF1", "PRD", "PRD", "PID", "ORC", "OBR", "OBX", "OBX",
                                                 "PV1"}));
  Ref<IMSH> msh = As<IMSH>(r.Nth("MSH"));
  EXPECT_EQ(msh->GetMessage_Type()->GetMessageType(), "REF");
  EXPECT_EQ(msh->GetMessage_Type()->GetTriggerEvent(), "I12");
  EXPECT_EQ(msh->GetMessage_Control_ID(), "CTRL1");

  Ref<IRF1> rf1 = As<IRF1>(r.Nth("RF1"));
  EXPECT_EQ(rf1->GetReferral_Status()->GetIdentifier(), "P");
  EXPECT_EQ(rf1->GetReferral_Status()->GetNameOfCodingSystem(), "HL70283");
  // Priority S in OBR-27 becomes Stat. The type below comes from the service text: "Referral
  // letter" contains the word referral, which gives GRF and the two dispositions WR and RP.
  EXPECT_EQ(rf1->GetReferral_Priority()->GetText(), "Stat");
  EXPECT_EQ(rf1->GetReferral_Type()->GetIdentifier(), "GRF");
  EXPECT_EQ(rf1->GetReferral_Type()->GetText(), "General Referral");
  ASSERT_EQ(rf1->GetReferral_DispositionCount(), 2);
  EXPECT_EQ(rf1->GetReferral_Disposition(0)->GetIdentifier(), "WR");
  EXPECT_EQ(rf1->GetReferral_Disposition(1)->GetIdentifier(), "RP");
  EXPECT_EQ(rf1->GetReferral_Disposition(1)->GetNameOfCodingSystem(), "HL70282");
  EXPECT_EQ(rf1->GetOriginating_Referral_Identifier()->GetEntityIdentifier(), "F1");
  // The effective date is the order's OBR-7 and the process date its OBR-22; the filler number F1
  // above is OBR-3.
  EXPECT_EQ(rf1->GetEffective_Date(), "20240105080000");
  EXPECT_EQ(rf1->GetProcess_Date(), "20240105090000");
  EXPECT_EQ(rf1->GetReferral_Reason(0)->GetIdentifier(), "O");
  EXPECT_EQ(rf1->GetReferral_Reason(0)->GetNameOfCodingSystem(), "HL70336");

  // The interpreter refers; its ID fails the provider-number check.
  Ref<IPRD> referring = As<IPRD>(r.Nth("PRD", 0));
  EXPECT_EQ(referring->GetRoleCount(), 1);
  EXPECT_EQ(referring->GetRole(0)->GetIdentifier(), "RP");
  EXPECT_EQ(referring->GetRole(0)->GetNameOfCodingSystem(), "HL71155");
  EXPECT_EQ(referring->GetProvider_Name(0)->GetFamilyName(), "Reader");
  EXPECT_EQ(referring->GetProvider_Name(0)->GetMiddleName(), "R");
  EXPECT_EQ(referring->GetProvider_Name(0)->GetPrefix(), "Dr");
  EXPECT_EQ(referring->GetProvider_Identifiers(0)->GetIDNumber(), "246811AT");
  EXPECT_EQ(referring->GetProvider_Identifiers(0)->GetTypeOfIDNumber(), "AUSPKIKEY");
  // The visit's consulting doctor is consulted and receives; a good number.
  Ref<IPRD> consulting = As<IPRD>(r.Nth("PRD", 1));
  ASSERT_EQ(consulting->GetRoleCount(), 2);
  EXPECT_EQ(consulting->GetRole(0)->GetIdentifier(), "CP");
  EXPECT_EQ(consulting->GetRole(1)->GetIdentifier(), "IR");
  EXPECT_EQ(consulting->GetProvider_Name(0)->GetGivenName(), "Vera");
  EXPECT_EQ(consulting->GetProvider_Identifiers(0)->GetTypeOfIDNumber(), "AUSHICPR");

  Ref<IORC> orc = As<IORC>(r.Nth("ORC"));
  EXPECT_EQ(orc->GetOrder_Control(), "LI");
  EXPECT_EQ(orc->GetPlacer_Order_Number()->GetEntityIdentifier(), "P1");
  EXPECT_EQ(As<IPV1>(r.Nth("PV1"))->GetConsulting_Doctor(0)->GetFamilyName(), "Visit");
}

TEST(ConvertORUToREF, PriorityAndType) {
  // An empty priority and the unknown code x both fall back to R, Routine. REFERRAL in capitals
  // still gives GRF, so the text is matched without regard to case; the two texts without that
  // word give SEU with the single disposition UHR.
  const struct {
    std::string service, priority;
    const char* code;
    const char* text;
    const char* type;
    std::vector<std::string> dispositions;
  } cases[] = {
      {"Discharge summary", "", "R", "Routine", "SEU", {"UHR"}},
      {"REFERRAL", "A", "A", "ASAP", "GRF", {"WR", "RP"}},
      {"Note", "x", "R", "Routine", "SEU", {"UHR"}},
  };
  for (const auto& c : cases) {
    TReferral r;
    Convert(Join({kMSH, kPID, OBR(1, c.service, c.priority), OBX(1, "A")}), r);
    Ref<IRF1> rf1 = As<IRF1>(r.Nth("RF1"));
    EXPECT_EQ(rf1->GetReferral_Priority()->GetIdentifier(), c.code) << c.service;
    EXPECT_EQ(rf1->GetReferral_Priority()->GetText(), c.text);
    EXPECT_EQ(rf1->GetReferral_Priority()->GetNameOfCodingSystem(), "HL70280");
    EXPECT_EQ(rf1->GetReferral_Type()->GetIdentifier(), c.type);
    std::vector<std::string> got;
    for (int i = 0; i < rf1->GetReferral_DispositionCount(); ++i)
      got.push_back(rf1->GetReferral_Disposition(i)->GetIdentifier());
    EXPECT_EQ(got, c.dispositions) << c.service;
  }
}

TEST(ConvertORUToREF, OrdersAndSignatures) {
  const std::string text = Join({kMSH, kPID, kPV1, OBR(1, "Letter"), OBX(1, "A"), OBX(2, "B"),
                                 OBX(3, "SIGNATURE_HEADER"), OBX(4, "SIG"), OBR(2, "Letter"), OBX(1, "C"),
                                 OBX(2, "D")});
  TReferral r;
  Convert(text, r);
  // Order 1 loses OBX 3, the signature header, and OBX 4 behind it, leaving A and B. The stop ends
  // with that order: order 2 keeps C and D, so four OBX remain.
  EXPECT_EQ(r.Names(), (std::vector<std::string>{"MSH", "RF1", "PRD", "PRD", "PID", "ORC", "OBR", "OBX", "OBX",
                                                 "OBR", "OBX", "OBX", "PV1"}));
  EXPECT_EQ(As<IOBR>(r.Nth("OBR", 0))->GetSet_ID(), "1");
  EXPECT_EQ(As<IOBR>(r.Nth("OBR", 1))->GetSet_ID(), "2");
  // No ORC in the result: a new one on the first order's filler number.
  Ref<IORC> orc = As<IORC>(r.Nth("ORC"));
  EXPECT_EQ(orc->GetOrder_Control(), "LI");
  EXPECT_EQ(orc->GetFiller_Order_Number()->GetEntityIdentifier(), "F1");
  EXPECT_EQ(As<IOBX>(r.Nth("OBX", 3))->GetObservation_Identifier()->GetIdentifier(), "D");

  TReferral all;
  Convert(text, all, false);
  const std::vector<std::string> names = all.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "OBX"), 6) << "without stopping every OBX is kept";
}

TEST(ConvertORUToREF, TheHookAndAResultWithoutVisit) {
  TReferral r;
  int calls = 0;
  // The hook runs once for the whole conversion, between PID and the orders, so what it adds lands
  // after PID and before ORC.
  Convert(Join({kMSH, kPID, OBR(1, "Letter"), OBX(1, "A")}), r, true, [&](THL7Translator& t) {
    ++calls;
    t.AddSegment("NTE");
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.Names(), (std::vector<std::string>{"MSH", "RF1", "PRD", "PRD", "PID", "NTE", "ORC", "OBR", "OBX"}));
  Ref<IPRD> consulting = As<IPRD>(r.Nth("PRD", 1));
  // Without PV1 the second PRD is still written with both roles, but it has no provider name, so a
  // reader must check the count before taking name 0.
  EXPECT_EQ(consulting->GetRoleCount(), 2);
  EXPECT_EQ(consulting->GetProvider_NameCount(), 0);
}

TEST(ConvertORUToREF, TheReferralReadsInTheReferralModel) {
  TReferral r;
  Convert(Join({kMSH, kPID, kPV1, "ORC|RE|P1|F1", OBR(1, "Referral"), OBX(1, "A"), OBX(2, "B"), OBR(2, "Letter"),
                OBX(1, "C")}),
          r);
  Ref<IREFHandler> handler = CreateREFHandler(r.combo.GetMessageText());
  Ref<IMESSAGE_REF> ref = handler->GetREF();
  EXPECT_EQ(ref->GetPRDCount(), 2);
  EXPECT_EQ(ref->GetHistoryCount(), 2);
  // Each OBR opens a history, and GetOBXCount covers the selected one. History 0 is selected at
  // first and holds A and B; index 1 then selects the order whose service text is Letter.
  EXPECT_EQ(ref->GetOBXCount(), 2);
  ref->SetHistoryIndex(1);
  EXPECT_EQ(ref->GetOBR()->GetUniversal_Service_ID()->GetText(), "Letter");
  EXPECT_EQ(ref->GetPV1Count(), 1);
  EXPECT_EQ(ref->GetRF1()->GetReferral_Type()->GetIdentifier(), "GRF");
}

TEST(ConvertORUToREF, ResultsThatCannotConvert) {
  // Empty text and a result with no OBR must both raise, since the referral information is taken
  // from the first order. Each pass has its own TReferral, so nothing carries over.
  for (const std::string& text : {std::string(), Join({kMSH, kPID})}) {
    TReferral r;
    EXPECT_ANY_THROW(Convert(text, r)) << text;
  }
}

}  // namespace
}  // namespace qv
