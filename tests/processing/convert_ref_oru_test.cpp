// Referrals rewritten as results: the section layout and its counters, the
// choice of the consulting doctor, the order numbers, the envelope, and the
// result read back through the result model.
#include "processing/convert_ref_oru.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "processing/orx_handler.h"
#include "processing/ref_handler.h"
#include "processing/segment_text.h"

namespace qv {
namespace {

using test::Join;
using test::Seg;

// Binary mode keeps the carriage returns that end HL7 segments. A file that can't be opened reads
// as an empty text, so a wrong name shows up as a failing conversion and not here.
std::string Fixture(const std::string& Name) {
  std::ifstream in(std::string(QV_TESTDATA_DIR) + "/models/" + Name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* kMSH = "MSH|^~\\&|GP|CLINIC|SPEC|HOSP|20240105120000||REF^I12|REF1|P|2.3.1";
// The tests trace these fields into the result: status, priority and reason (1, 2, 10) become the
// referral rows, field 6 the filler number, field 7 the dates and field 11 the placer number.
const char* kRF1 = "RF1|A^Accepted^HL70283|R^Routine^HL70280|MED^Medical^HL70281|||RID1^GP|20240105|||"
                   "CARD^Chest pain^L|EXT1^GP";
const char* kPID = "PID|1||1001^^^CLINIC^MR||Citizen^Jane||19800101|F";

// A referral with the given providers, allergies, history and drugs between
// its fixed parts.
std::string Referral(const std::vector<std::string>& Providers, const std::vector<std::string>& Rest,
                     const std::string& RF1 = kRF1) {
  // Providers go between RF1 and PID, and everything else follows PID. The rows of the tests rely
  // on this order, as the last provider of a role can be the one chosen.
  std::vector<std::string> s = {kMSH, RF1};
  s.insert(s.end(), Providers.begin(), Providers.end());
  s.push_back(kPID);
  s.insert(s.end(), Rest.begin(), Rest.end());
  return Join(s);
}

// The ID in field 7 is what the ORC must show as the ordering provider's ID number.
const std::string kRP = "PRD|RP^Referring^HL70286|Referring^Rob|||||246810AT";
// One group of history: the code, date and field 32 of its OBR feed the group's lead row. Its
// first OBX has no sub-ID and its second has 2, which gives the two forms of nested sub-ID checked
// below.
const std::vector<std::string> kHistory = {Seg("OBR", {{1, "1"}, {2, "H1"}, {4, "HX1^Past history^L"}, {7, "20230101"},
                                                      {32, "0191324T&Smith&Anne"}}),
                                           "OBX|1|ST|A1^Asthma^L||Since childhood||||||F",
                                           "OBX|2|ST|A2^Appendicectomy^L|2|1995||||||F"};

// The result message of a conversion.
struct TResult : test::TWrittenMessage {
  // Collects the OBX segments in message order, so the fixed indexes in the tests are positions in
  // the result as written.
  std::vector<Ref<IOBX>> OBXs() {
    std::vector<Ref<IOBX>> out;
    for (int i = 0; i < t().GetSegmentCount(); ++i)
      if (t().GetSegmentName(i) == "OBX") out.push_back(As<IOBX>(t().GetSegment(i)));
    return out;
  }
  // The headings as "sub-ID code".
  std::vector<std::string> Headings() {
    // Picks out the headings by their alternate code, not by position. The coding systems and the
    // value type are checked on the way, so a call to this method is itself a test of each heading
    // it returns.
    std::vector<std::string> out;
    for (const Ref<IOBX>& obx : OBXs()) {
      Ref<IHL7CE> id = obx->GetObservation_Identifier();
      if (id->GetAlternateIdentifier() != "116680003") continue;
      EXPECT_EQ(id->GetNameOfCodingSystem(), "LN");
      EXPECT_EQ(id->GetNameOfAlternateCodingSystem(), "SNOMED-CT");
      EXPECT_EQ(obx->GetValue_Type(), "CE");
      out.push_back(obx->GetObservation_SubID() + " " + id->GetIdentifier());
    }
    return out;
  }
};

void Convert(const std::string& Text, TResult& Out, bool WithBatch = false) {
  // Each call makes its own converter, so nothing carries over between conversions except what the
  // caller's combo already holds.
  CreateREFToORUConverter()->ConvertTextToCombo(Text, Out.combo, WithBatch);
}

TEST(ConvertREFToORU, SectionsWithoutAllergiesOrDrugs) {
  TResult r;
  Convert(Referral({kRP}, kHistory), r);
  // With no allergies the history takes sub-ID 2, and the referral information takes 4, leaving
  // out 3. The LOINC codes go by the order of the headings: 8251-1 stands on the referral
  // information here but on the history in the fixture test.
  EXPECT_EQ(r.Headings(), (std::vector<std::string>{"2 15431-0", "4 8251-1"}));
  EXPECT_EQ(r.Names(), (std::vector<std::string>{"MSH", "PID", "ORC", "OBR", "OBX", "OBX", "OBX", "OBX", "OBX",
                                                 "OBX", "OBX", "OBX"}));
  Ref<IMSH> msh = As<IMSH>(r.First("MSH"));
  EXPECT_EQ(msh->GetMessage_Type()->GetMessageType(), "ORU");
  EXPECT_EQ(msh->GetMessage_Type()->GetTriggerEvent(), "R01");
  // The result keeps the control ID of the referral it was made from.
  EXPECT_EQ(msh->GetMessage_Control_ID(), "REF1");

  std::vector<Ref<IOBX>> obx = r.OBXs();
  // Heading 1, the group's lead, its two observations, heading 6, three rows.
  std::vector<std::string> setIDs, subIDs;
  for (const Ref<IOBX>& o : obx) {
    setIDs.push_back(o->GetSet_ID());
    subIDs.push_back(o->GetObservation_SubID());
    EXPECT_EQ(o->GetObserv_Results_Status(), "F");
  }
  // Set IDs run on over the whole message and don't restart at a heading; the sub-IDs below carry
  // the nesting.
  EXPECT_EQ(setIDs, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  // The history is section 2 and its first group 2.1. An observation without a sub-ID takes the
  // group's 2.1 as it is, and the one with sub-ID 2 becomes 2.1.2. The referral rows simply count
  // 4.1 to 4.3.
  EXPECT_EQ(subIDs, (std::vector<std::string>{"2", "2.1", "2.1", "2.1.2", "4", "4.1", "4.2", "4.3"}));
  EXPECT_EQ(obx[0]->GetObservation_Value(0), "250171008");
  // The lead row stands for the history's OBR: its code HX1, its date from field 7 as a time stamp
  // value, and the person from field 32 as the observer.
  EXPECT_EQ(obx[1]->GetValue_Type(), "TS");
  EXPECT_EQ(obx[1]->GetObservation_Identifier()->GetIdentifier(), "HX1");
  EXPECT_EQ(obx[1]->GetObservation_Value(0), "20230101");
  EXPECT_EQ(obx[1]->GetResponsible_Observer()->GetFamilyName(), "Smith");
  EXPECT_EQ(obx[2]->GetObservation_Value(0), "Since childhood");
  // The referral information: status, priority and reason as coded values.
  Ref<IHL7CE> heading = As<IHL7CE>(As<IOBXValues>(obx[4])->GetObservationValue(0));
  EXPECT_EQ(heading->GetIdentifier(), "3457005");
  // The heading text is enclosed in the control characters 2 and 3. The hex escape ends at the R,
  // which is no hex digit; a heading beginning with A to F would need the literal split after the
  // escape.
  EXPECT_EQ(heading->GetText(), "\x02Referral Info\x03");
  // Each row is the code of the question, then the identifier and text of the answer. The type in
  // RF1-3 (MED) has no row.
  const char* rows[][3] = {{"309012006", "A", "Accepted"}, {"260870009", "R", "Routine"}, {"40378004", "CARD", "Chest pain"}};
  for (int i = 0; i < 3; ++i) {
    // Index 4 is the heading, so its rows start at 5.
    EXPECT_EQ(obx[5 + i]->GetObservation_Identifier()->GetIdentifier(), rows[i][0]);
    Ref<IHL7CE> value = As<IHL7CE>(As<IOBXValues>(obx[5 + i])->GetObservationValue(0));
    EXPECT_EQ(value->GetIdentifier(), rows[i][1]);
    EXPECT_EQ(value->GetText(), rows[i][2]);
  }
}

TEST(ConvertREFToORU, SectionsWithAllergiesAndDrugs) {
  TResult r;
  Convert(Fixture("referral.ref"), r);
  // With all four sections present the sub-IDs run from 2 to 5 without a gap.
  EXPECT_EQ(r.Headings(), (std::vector<std::string>{"2 15431-0", "3 8251-1", "4 8262-8", "5 8264-4"}));
  std::vector<Ref<IOBX>> obx = r.OBXs();
  // The allergies: heading 1, then reaction and severity per allergy.
  EXPECT_EQ(obx[1]->GetSet_ID(), "2");
  EXPECT_EQ(obx[1]->GetObservation_SubID(), "2.1");
  EXPECT_EQ(obx[1]->GetObservation_Identifier()->GetIdentifier(), "PEN");
  EXPECT_EQ(obx[1]->GetObservation_Value(0), "Rash");
  EXPECT_EQ(obx[2]->GetSet_ID(), "3");
  // An allergy takes two rows: the reaction under its own number 2.1, and the severity one level
  // deeper as 2.1.1. The second allergy therefore has its severity at index 4, and the next
  // heading follows at index 5 with set ID 6.
  EXPECT_EQ(obx[2]->GetObservation_SubID(), "2.1.1");
  EXPECT_EQ(obx[2]->GetObservation_Identifier()->GetIdentifier(), "246112005");
  EXPECT_EQ(obx[2]->GetObservation_Value(0), "SV");
  EXPECT_EQ(obx[4]->GetObservation_SubID(), "2.2.1");
  EXPECT_EQ(obx[5]->GetSet_ID(), "6") << "the history heading follows the allergies";
  // The medication section: dose and instructions per drug.
  std::vector<std::string> medication;
  for (const Ref<IOBX>& o : obx)
    if (o->GetObservation_SubID().rfind("4.", 0) == 0)
      medication.push_back(o->GetObservation_SubID() + " " + o->GetValue_Type() + " " +
                           o->GetObservation_Identifier()->GetIdentifier() + " " + o->GetObservation_Value(0));
  // The blank after SIG is the separator before an empty value, so no instruction text is expected
  // for either drug. The prefix test on "4." has left out the heading, whose sub-ID is plain 4.
  EXPECT_EQ(medication, (std::vector<std::string>{"4.1 NM AMOXCLAV 500", "4.1.1 ST SIG ", "4.2 NM PARA 1000",
                                                  "4.2.1 ST SIG "}));
  Ref<IHL7CE> drugs;
  for (const Ref<IOBX>& o : obx)
    if (o->GetObservation_SubID() == "4") drugs = As<IHL7CE>(As<IOBXValues>(o)->GetObservationValue(0));
  // Stops the test if no row has sub-ID 4, as the next line reads through the reference.
  ASSERT_TRUE(drugs);
  EXPECT_EQ(drugs->GetText(), "\x02Regular Medication\x03");
}

// A history observation keeps its own sub-ID below the group's.
TEST(ConvertREFToORU, HistorySubIDsNestBelowTheGroup) {
  TResult r;
  // One allergy moves the history from section 2 to 3 and fills indexes 0 to 2 with its heading,
  // reaction and severity. Index 3 is then the history heading and 4 the lead of the group.
  std::vector<std::string> rest = {"AL1|1|DA|PEN^Penicillin^L|SV|Rash"};
  rest.insert(rest.end(), kHistory.begin(), kHistory.end());
  Convert(Referral({kRP}, rest), r);
  std::vector<std::string> subIDs;
  for (const Ref<IOBX>& o : r.OBXs()) subIDs.push_back(o->GetObservation_SubID());
  EXPECT_EQ(subIDs[4], "3.1") << "the group's lead";
  EXPECT_EQ(subIDs[5], "3.1");
  EXPECT_EQ(subIDs[6], "3.1.2");
}

TEST(ConvertREFToORU, TheConsultingDoctor) {
  const std::string ir1 = "PRD|IR^Recipient^HL70286|First^Ira|||||111111AT";
  // This provider has two roles, with IR in the second repetition, so the choice must look at the
  // repetitions of the role field and not just the first.
  const std::string ir2 = "PRD|RT^Referred to^HL70286~IR^Recipient^HL70286|Second^Ira";
  const std::string rt = "PRD|RT^Referred to^HL70286|Referred^Rita";
  const std::string cp1 = "PRD|CP^Consulting^HL70286|ConsultOne^A";
  const std::string cp2 = "PRD|CP^Consulting^HL70286|ConsultTwo^B";
  const std::string& rp = kRP;
  struct Case {
    std::vector<std::string> providers;
    const char* pv1;  // family name of PV1-9, "" for no PV1
    const char* interpreter;
  } cases[] = {
      {{ir1, rt, ir2, cp1}, "Second", "ConsultOne"},
      {{ir1, rt, cp1}, "First", "ConsultOne"},
      {{rt, cp1}, "Referred", "ConsultOne"},
      {{cp1, cp2}, "ConsultTwo", "ConsultTwo"},
      {{rp}, "", ""},
  };
  // The rows fix the order of choice for PV1-9: the last IR, else RT, else the last CP. The
  // interpreter is chosen apart from that, from the CP providers. With the referring provider
  // alone it stays empty, although the history names Smith in field 32.
  for (const Case& c : cases) {
    TResult r;
    Convert(Referral(c.providers, kHistory), r);
    Ref<IPV1> pv1 = Supports<IPV1>(r.First("PV1"));
    // An empty name in the table means that no PV1 may be written, so the reference is tested for
    // null before use.
    if (*c.pv1) {
      ASSERT_TRUE(pv1) << c.pv1;
      EXPECT_EQ(pv1->GetConsulting_Doctor(0)->GetFamilyName(), c.pv1);
    } else {
      EXPECT_FALSE(pv1) << "no provider and no visit: no PV1";
    }
    Ref<IOBR> obr = As<IOBR>(r.First("OBR"));
    EXPECT_EQ(obr->GetPrincipal_Result_Interpreter()->GetName()->GetFamilyName(), c.interpreter);
  }
  // Only consulting providers: the last is the doctor and the interpreter.
  TResult only;
  // The given name B shows that the name is taken over as a whole, from the last consulting
  // provider.
  Convert(Referral({cp1, cp2}, kHistory), only);
  EXPECT_EQ(As<IOBR>(only.First("OBR"))->GetPrincipal_Result_Interpreter()->GetName()->GetGivenName(), "B");
  // The referring provider orders; the others are copied once by ID.
  TResult all;
  // The same recipient is given twice, with the ID 111111AT, and must be copied once. Rita has no
  // ID and is still copied, and the referring provider is left out of the copies because he
  // orders.
  Convert(Referral({rp, ir1, ir1, rt}, kHistory), all);
  Ref<IOBR> obr = As<IOBR>(all.First("OBR"));
  EXPECT_EQ(obr->GetOrdering_Provider(0)->GetFamilyName(), "Referring");
  EXPECT_EQ(As<IORC>(all.First("ORC"))->GetOrdering_Provider()->GetIDNumber(), "246810AT");
  ASSERT_EQ(obr->GetResult_Copies_ToCount(), 2);
  EXPECT_EQ(obr->GetResult_Copies_To(0)->GetFamilyName(), "First");
  EXPECT_EQ(obr->GetResult_Copies_To(1)->GetFamilyName(), "Referred");
  // A visit of the referral is copied with the doctor put in.
  TResult visit;
  std::vector<std::string> rest = kHistory;
  // Field 9 holds the doctor that must be replaced, field 10 a value that must come through
  // untouched.
  rest.push_back("PV1|1|O|||||||Old^Doctor|X");
  Convert(Referral({ir1}, rest), visit);
  Ref<IPV1> pv1 = As<IPV1>(visit.First("PV1"));
  EXPECT_EQ(pv1->GetConsulting_Doctor(0)->GetFamilyName(), "First");
  EXPECT_EQ(pv1->GetHospital_Service(), "X");
}

TEST(ConvertREFToORU, OrderNumbersServiceAndDates) {
  TResult r;
  Convert(Referral({kRP}, kHistory), r);
  Ref<IORC> orc = As<IORC>(r.First("ORC"));
  Ref<IOBR> obr = As<IOBR>(r.First("OBR"));
  EXPECT_EQ(orc->GetOrder_Control(), "RE");
  EXPECT_EQ(orc->GetFiller_Order_Number()->GetEntityIdentifier(), "RID1");
  EXPECT_EQ(orc->GetPlacer_Order_Number()->GetEntityIdentifier(), "EXT1");
  EXPECT_EQ(obr->GetFiller_Order_No()->GetEntityIdentifier(), "RID1");
  EXPECT_EQ(obr->GetPlacer_Order_No()->GetEntityIdentifier(), "EXT1");
  EXPECT_EQ(obr->GetSet_ID(), "1");
  EXPECT_EQ(obr->GetUniversal_Service_ID()->GetIdentifier(), "HX1");
  // All three dates come from the referral's RF1-7; the history's own date, 20230101, goes to its
  // lead row instead.
  EXPECT_EQ(obr->GetObservation_Date(), "20240105");
  EXPECT_EQ(obr->GetResult_Status_Date(), "20240105");
  EXPECT_EQ(obr->GetQuantity_Timing(0)->GetStartDate(), "20240105");

  // No originating identifier: one fresh GUID for both orders.
  TResult fresh;
  // Fields 6 and 11 of this RF1 are empty, so there is no identifier to take over.
  Convert(Referral({kRP}, kHistory, "RF1|A|R|||||20240105"), fresh);
  const std::string guid = As<IORC>(fresh.First("ORC"))->GetFiller_Order_Number()->GetEntityIdentifier();
  // 32 hex digits and four hyphens make 36 characters, so the GUID is written without braces.
  EXPECT_EQ(guid.size(), 36u);
  EXPECT_EQ(As<IOBR>(fresh.First("OBR"))->GetFiller_Order_No()->GetEntityIdentifier(), guid);

  // The service of a group without a code: a letter, else a referral; a
  // referral without history converts as a referral too.
  const struct {
    // All three rows lack a service code. The first shows that blanks, a tab and lower case around
    // "letter" don't keep it from being recognised; any other text, as in the second row, gives a
    // referral.
    std::vector<std::string> rest;
    const char* text;
  } services[] = {{{"OBR|1|H1||^ letter\t|||20230101", kHistory[1]}, "Letter"},
                  {{"OBR|1|H1||^Notes|||20230101", kHistory[1]}, "Referral"},
                  {{}, "Referral"}};
  for (const auto& s : services) {
    TResult c;
    Convert(Referral({kRP}, s.rest), c);
    Ref<IHL7CE> service = As<IOBR>(c.First("OBR"))->GetUniversal_Service_ID();
    EXPECT_EQ(service->GetIdentifier(), "REFCONVERSION");
    EXPECT_EQ(service->GetText(), s.text);
    EXPECT_EQ(service->GetNameOfCodingSystem(), "L");
  }
  TResult none;
  // A referral without history has the same two headings as one with history and no allergies or
  // drugs.
  Convert(Referral({kRP}, {}), none);
  EXPECT_EQ(none.Headings(), (std::vector<std::string>{"2 15431-0", "4 8251-1"}));
}

TEST(ConvertREFToORU, TheEnvelope) {
  const std::string text = Referral({kRP}, kHistory);
  TResult batch;
  // Both messages share one envelope: the file and batch headers open the text once, and the two
  // trailers close it in reverse order.
  Convert(text + text, batch, true);
  std::vector<std::string> names = batch.Names();
  EXPECT_EQ(names.front(), "FHS");
  EXPECT_EQ(names[1], "BHS");
  EXPECT_EQ(names[names.size() - 2], "BTS");
  EXPECT_EQ(names.back(), "FTS");
  EXPECT_EQ(std::count(names.begin(), names.end(), "MSH"), 2);

  // A combo that already holds a file header gets no second envelope.
  TResult held;
  held.combo.AddSegment("FHS");
  Convert(text, held, true);
  names = held.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "FHS"), 1);
  // The trailers are left out along with the headers, so the caller who opened the envelope has to
  // close it.
  EXPECT_EQ(std::count(names.begin(), names.end(), "BTS"), 0);

  // ConvertTextToText always envelopes.
  const std::string out = CreateREFToORUConverter()->ConvertTextToText(text);
  // This call has no batch argument to set; finding the text at position 0 tests for a prefix.
  EXPECT_EQ(out.rfind("FHS|", 0), 0u);

  // ConvertToCombo with a batch envelopes even a combo with a header.
  Ref<IREFHandler> handler = CreateREFHandler(text);
  TResult twice;
  twice.combo.AddSegment("FHS");
  // Here the caller has parsed the referral already, and the check for an existing header seen
  // above does not apply, hence two file headers.
  CreateREFToORUConverter()->ConvertToCombo(handler->GetREF(), twice.combo, true);
  names = twice.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "FHS"), 2);
}

TEST(ConvertREFToORU, TheResultReadsInTheResultModel) {
  TResult r;
  Convert(Fixture("referral.ref"), r);
  // The result goes through its text form, so this also checks that what is written can be parsed
  // again.
  Ref<IORXHandler> handler = CreateORXHandler(r.combo.GetMessageText());
  Ref<IMESSAGE_ORX> orx = handler->SelectResult(0, 0, 0);
  EXPECT_EQ(orx->GetMessageType(), "ORU");
  EXPECT_EQ(orx->GetOBRCount(), 1);
  // Equal counts mean that the headings, leads and rows all belong to the one OBR.
  EXPECT_EQ(orx->GetOBXCount(), static_cast<int32_t>(r.OBXs().size()));
  EXPECT_EQ(orx->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Citizen");
}

// A text that fails, wholly or in its second message, leaves the combo
// as it was.
TEST(ConvertREFToORU, TextsThatAreNoReferralFail) {
  const std::string good = Referral({kRP}, kHistory);
  // The texts are an empty one, one with no message type and its RF1 after the PID, and a good
  // referral followed by a message without RF1. The last fails after a referral that converts, so
  // a partial result must not reach the combo.
  for (const std::string& text : {std::string(), std::string("MSH|^~\\&|A\rPID|1\rRF1|A\r"),
                                 good + "MSH|^~\\&|A|B|C|D|2024||REF^I12|X\rPID|1\r"}) {
    TResult r;
    // A segment put in beforehand shows that a failure neither adds to the combo nor clears it.
    // The batch flag is set, so an envelope left behind would show as well.
    r.combo.AddSegment("MSH");
    EXPECT_ANY_THROW(Convert(text, r, true)) << text;
    EXPECT_EQ(r.Names(), std::vector<std::string>{"MSH"});
  }
}

TEST(ConvertREFToORU, Interface) {
  Ref<IConvertREFToORU> c = CreateREFToORUConverter();
  EXPECT_EQ(std::string(IConvertREFToORU::IID.text), "{FC7DCFC1-4D94-4089-8EDF-73DE86D44AC4}");
  // The query starts from a plain IInterface reference, so the static type of the converter can't
  // answer it.
  EXPECT_TRUE(Supports<IConvertREFToORU>(Ref<IInterface>(c)));
}

}  // namespace
}  // namespace qv
