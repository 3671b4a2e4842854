// Query, order and routing set-up segments: the query a terminology search
// builds, the flag fields at the end of ORC, the server connections of ZDL
// and its copy, and the service-connection and e-mail types.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "platform/class_registry.h"
#include "hl7types/hl7_obr_orders.h"
#include "hl7types/hl7_segment_classes.h"
#include "hl7types_test_support.h"

namespace qv {
namespace {

// Makes a T over the message and points it at one segment. Index 0 is the MSH, so the segments
// under test start at 1. Several objects can be made for the same segment, and a change made
// through one shows in the message text.
template <class T>
Ref<T> SegmentOf(const Ref<THL7_Message>& m, int Index) {
  Ref<T> s = NewSegment<T>(m);
  s->SetSegmentIndex(Index);
  return s;
}

// Turns a raised exception into its text, so one comparison checks both that the call failed and
// why. A call that returns normally gives the fixed text at the end, which matches none of the
// expected errors.
std::string What(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(HL7QuerySegment, ClassesAreRegisteredByName) {
  // The last name repeats the first in lower case, so the class lookup has to ignore case.
  for (const char* name : {"THL7QRD", "THL7ORC", "THL7OBR", "THL7ZDL", "THL7DG1", "thl7qrd"})
    EXPECT_NE(FindClass(name), nullptr) << name;
}

TEST(HL7QuerySegment, TheTranslatorBuildsAConceptQuery) {
  THL7ComboBase combo;
  combo.SetMessageText("MSH|^~\\&|APP|FAC|||20240101||MFQ^M03|C1|P|2.3.1\r");
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  // The name is passed in lower case, yet the segment is written as QRD and gets the class for
  // that name.
  const int at = t.AddSegment("qrd");
  Ref<IInterface> segment = t.GetSegment(at);
  ASSERT_NE(dynamic_cast<THL7QRD*>(segment.get()), nullptr);
  Ref<IQRD> qrd = As<IQRD>(segment);
  qrd->SetQuery_ID("CONCEPT_BY_ID");
  for (const char* code : {"A", "B"}) {
    // The count before writing is the index of the next free repetition: 0 for A, then 1 for B. It
    // is read once per code because the first write already raises the count; reading it again
    // would put the coding system in the following repetition.
    const int i = qrd->GetWhat_Subject_FilterCount();
    qrd->GetWhat_Subject_Filter(i)->SetIdentifier(code);
    qrd->GetWhat_Subject_Filter(i)->SetNameOfCodingSystem("SNOMEDCT");
  }
  EXPECT_EQ(qrd->GetWhat_Subject_FilterCount(), 2);
  // The query ID lands in field 4 and the filters in field 9, with the coding system in component
  // 3 of its repetition.
  EXPECT_EQ(combo.GetHL7Message().GetSegmentText(at), "QRD||||CONCEPT_BY_ID|||||A^^SNOMEDCT~B^^SNOMEDCT");
}

TEST(HL7QuerySegment, AssignTakesOnlyAQuery) {
  auto m = test::Parse("MSH|^~\\&|\rQRD|1||||||||X~Y~Z|||R\rORC|NW|P1\rQRD||||Q|||||ONE\r");
  auto qrd = SegmentOf<THL7QRD>(m, 1);
  auto orc = SegmentOf<THL7ORC>(m, 2);
  // Taken before the two refused assignments, so the comparison after them shows that the source
  // is checked before a field is written.
  const std::string before = m->GetMessageString();
  EXPECT_EQ(What([&] { qrd->HL7Assign(Ref<IInterface>(Ref<IORC>(orc))); }), "Source should support IQRD");
  // A null source is refused with the same message as a segment of the wrong kind.
  EXPECT_EQ(What([&] { qrd->HL7Assign(nullptr); }), "Source should support IQRD");
  EXPECT_EQ(m->GetMessageString(), before);
  // The filter list is replaced, not overlaid.
  qrd->HL7Assign(Ref<IInterface>(Ref<IQRD>(SegmentOf<THL7QRD>(m, 3))));
  EXPECT_EQ(qrd->GetWhat_Subject_FilterCount(), 1);
  EXPECT_EQ(qrd->GetWhat_Subject_Filter(0)->GetIdentifier(), "ONE");
  // A string list of an empty field starts at zero.
  auto lists = test::Parse("MSH|^~\\&|\rQRD\r");
  auto empty = SegmentOf<THL7QRD>(lists, 1);
  EXPECT_EQ(empty->GetWhat_Data_Code_Value_Qual_List()->Count(), 0);
  // Writing index 0 of an absent field creates its first item, which takes the list count from 0
  // to 1.
  empty->SetWhat_Data_Code_Value_Qual(0, "X");
  EXPECT_EQ(empty->GetWhat_Data_Code_Value_Qual_List()->Count(), 1);
}

TEST(HL7OrderSegment, FlagAndSignatureFieldsAtTheEnd) {
  auto m = test::Parse("MSH|^~\\&|\rORC|NW\rORC|NW\r");
  auto orc = SegmentOf<THL7ORC>(m, 1);
  orc->SetPKIProcessed(true);
  // Field 1 plus 49 separators is field 50. True is stored there as -1, although reading accepts
  // other spellings as well.
  EXPECT_EQ(m->GetSegmentString(1), "ORC|NW" + std::string(49, '|') + "-1");
  EXPECT_TRUE(orc->GetPKIProcessed());
  struct Case {
    const char* text;
    bool reads;
  };
  // Any number but 0 is true, whole or not.
  for (const Case& c : {Case{"True", true}, Case{"true", true}, Case{"1", true}, Case{"1.5", true}, Case{"-2", true},
                        Case{"0.0", false}, Case{"yes", false}, Case{"0", false}, Case{"", false}}) {
    // The message text is replaced while orc stays the same object at index 1, so its getter has
    // to read the current text and not a value kept from the previous pass.
    m->SetMessageString("MSH|^~\\&|\rORC|NW" + std::string(49, '|') + c.text + "\r");
    EXPECT_EQ(orc->GetPKIProcessed(), c.reads) << c.text;
  }
  // The signature status stays with its segment on a copy.
  m->SetMessageString("MSH|^~\\&|\rORC|NW|||||||||||||~" + std::string(36, '|') + "|signed\rORC|XO\r");
  auto source = SegmentOf<THL7ORC>(m, 1);
  auto dest = SegmentOf<THL7ORC>(m, 2);
  EXPECT_EQ(source->GetDigitalSignatureStatus(), "signed");
  dest->HL7Assign(Ref<IInterface>(Ref<IORC>(source)));
  EXPECT_EQ(dest->GetOrder_Control(), "NW");
  // The order control did arrive, so the empty status means that this one field was left out, not
  // that the copy failed.
  EXPECT_EQ(dest->GetDigitalSignatureStatus(), "");
  EXPECT_EQ(dest->GetOrdering_Facility_Address_List()->Count(), 0);
  // The field holds just a repetition separator, which counts as two empty repetitions.
  EXPECT_EQ(source->GetCall_Back_Phone_NumberCount(), 2);
  // Two calls give the same object, so the segment keeps its field object between calls.
  EXPECT_EQ(source->GetParent_Result().get(), source->GetParent_Result().get());
}

// Fields 1 to 33 are filled, so a copy that drops or shifts one changes the text. Field 13 holds
// three connections; in each, component 3 is the display name, 4 the host, 6 the port and 8 the
// protocol.
const char* const kZDL =
    "ZDL|Practice|PR^1.2.3^ISO|PGP|key|2|FP|1|2|-----KEY-----|D1^Doc~D2^Doc|SRV^Server|a@x~b@x|"
    "c1^LLP^One^h1^/p1^5000^1^LLP~c2^^Two^h2^^5001^2^HTTP~c3^^Three^h3^^5002^3^SMIME|"
    "m@x^pub^1^0^PGP|1 Street^^Town~2 Road|555~556|Contact^Ann|Y|1|SV^Service|CO^Co|PO Box^^City|"
    "V1|H1|K1~K2|K3|OLD^1.1^ISO~OLD2|DF|1.0|N|ENV|Y|N";

TEST(HL7RoutingSegment, ServerConnectionsAndTheTwoLastFields) {
  auto m = test::Parse(std::string("MSH|^~\\&|\r") + kZDL + "\r");
  auto zdl = SegmentOf<THL7ZDL>(m, 1);
  // The last two fields hold different values, Y then N, so a mix-up between them shows.
  EXPECT_EQ(zdl->GetIs_Proxied(), "N");
  EXPECT_EQ(zdl->GetWant_RP_Images(), "Y");
  EXPECT_EQ(zdl->GetPractice_ID()->GetUniversalID(), "1.2.3");
  EXPECT_EQ(zdl->GetEmail_Config()->GetPublic_Key_Name(), "pub");
  EXPECT_EQ(zdl->GetEmail_Config()->GetAsAttachment(), "1");
  ASSERT_EQ(zdl->GetServer_ConnectionCount(), 3);
  EXPECT_EQ(zdl->GetServer_Connection(1)->GetHost(), "h2");
  EXPECT_EQ(zdl->GetServer_Connection(1)->GetPort(), "5001");
  EXPECT_EQ(zdl->GetServer_Connection(2)->GetProtocol(), "SMIME");
  EXPECT_EQ(zdl->GetOld_Practice_IDs_List()->Count(), 2);
  // The swap turns One, Two, Three into Three, Two, One. Deleting index 0 then removes Three and
  // moves the others down, which is why Two is found at index 0 afterwards.
  zdl->SwapServer_Connection(0, 2);
  EXPECT_EQ(zdl->GetServer_Connection(0)->GetDisplayName(), "Three");
  EXPECT_EQ(zdl->GetServer_Connection(2)->GetDisplayName(), "One");
  zdl->DeleteServer_Connection(0);
  EXPECT_EQ(zdl->GetServer_ConnectionCount(), 2);
  EXPECT_EQ(zdl->GetServer_Connection(0)->GetDisplayName(), "Two");
  // The object is set on the MSH at index 0, but its content does not matter: it is refused for
  // lacking IZDL.
  EXPECT_EQ(What([&] { zdl->HL7Assign(Ref<IInterface>(Ref<IORC>(SegmentOf<THL7ORC>(m, 0)))); }),
            "Source should support IZDL");
}

// Copies the full record into a newly added segment and compares the bytes, so fields, components
// and repetitions must come back in place without extra separators. A second copy checks that the
// connections already in the destination go away.
TEST(HL7RoutingSegment, AParsedRecordAssignedIntoAnEmptyMessageWritesTheSameBytes) {
  auto from = test::Parse(std::string("MSH|^~\\&|\r") + kZDL + "\r");
  THL7ComboBase combo;
  combo.SetMessageText("MSH|^~\\&|\r");
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  const int at = t.AddSegment("ZDL");
  As<IHL7Assign>(t.GetSegment(at))->HL7Assign(Ref<IInterface>(Ref<IZDL>(SegmentOf<THL7ZDL>(from, 1))));
  EXPECT_EQ(combo.GetHL7Message().GetSegmentText(at), kZDL);
  // Assigning a record of one connection over one of three leaves one.
  auto three = test::Parse(std::string("MSH|^~\\&|\r") + kZDL + "\rZDL|P||||||||||||c^^Only^h\r");
  auto dest = SegmentOf<THL7ZDL>(three, 1);
  dest->HL7Assign(Ref<IInterface>(Ref<IZDL>(SegmentOf<THL7ZDL>(three, 2))));
  // An overlay would have left Two and Three behind Only and given a count of 3.
  EXPECT_EQ(dest->GetServer_ConnectionCount(), 1);
  EXPECT_EQ(dest->GetServer_Connection(0)->GetDisplayName(), "Only");
}

TEST(HL7RoutingTypes, ComponentsOfTheConnectionAndMailTypes) {
  auto m = test::Parse("MSH|^~\\&|\rZDL|P||||||||||||old|m@x\r");
  auto zdl = SegmentOf<THL7ZDL>(m, 1);
  auto scd = zdl->GetServer_Connection(0);
  scd->SetHost("server1");
  scd->SetPort("5000");
  // The comment is component 1, so it overwrites the text old. Host and port go to components 4
  // and 6, and the gaps between them are filled with empty components.
  scd->SetComment("c");
  EXPECT_EQ(m->GetSegmentString(1), "ZDL|P||||||||||||c^^^server1^^5000|m@x");
  // An empty text does not clear the component here; the address stays m@x.
  zdl->GetEmail_Config()->SetEmail_Address("");
  EXPECT_EQ(zdl->GetEmail_Config()->GetEmail_Address(), "m@x");
  zdl->GetEmail_Config()->SetEncryption_Type("PGP");
  EXPECT_EQ(m->GetSegmentString(1), "ZDL|P||||||||||||c^^^server1^^5000|m@x^^^^PGP");
}

TEST(HL7RoutingTypes, DeliverToLocationPartsMoveWithTheRepetition) {
  auto m = test::Parse("MSH|^~\\&|\rRXO\r");
  auto rxo = SegmentOf<THL7RXO>(m, 1);
  auto hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("A");
  hd->SetUniversalID("1.2.3");
  // The facility is itself made of components, so inside component 4 its parts move one level down
  // and are joined by an ampersand instead of a caret.
  rxo->GetDeliver_to_Location()->SetFacility(Ref<IHL7HD>(hd));
  rxo->GetDeliver_to_Location()->SetRoom("R");
  EXPECT_EQ(m->GetSegmentString(1), "RXO||||||||^R^^A&1.2.3");
}

TEST(HL7OrderDetails, PairsInTheCollectorsComment) {
  // The pairs sit in field 39, one per repetition, as name and value with a colon between them in
  // component 2. The second OBR writes a name and values in lower case to show that reading
  // ignores case.
  auto m = test::Parse("MSH|^~\\&|\rOBR|1\rOBR|2" + std::string(38, '|') + "^Cervical Smear:True~^iucd:true\r");
  auto obr = SegmentOf<THL7OBR>(m, 1);
  Ref<IOBROrders> orders = obr->GetOBROrders();
  EXPECT_EQ(orders.get(), obr->GetOBROrders().get());
  // Setting this detail also writes the Cervical Smear pair it depends on, ahead of its own,
  // although the smear was not set by the caller.
  orders->SetIUCD(true);
  EXPECT_EQ(m->GetSegmentString(1), "OBR|1" + std::string(38, '|') + "^Cervical Smear:True~^IUCD:True");
  auto read = SegmentOf<THL7OBR>(m, 2)->GetOBROrders();
  EXPECT_TRUE(read->GetCervicalSmear());
  EXPECT_TRUE(read->GetIUCD());
  // Details read false without the smear; dropping it drops them all.
  orders->SetAbnormalBleeding(true);
  orders->SetSmearSite("Cervix");
  EXPECT_EQ(orders->GetSmearSite(), "Cervix");
  orders->SetSmearSite("");
  EXPECT_EQ(orders->GetSmearSite(), "");
  // Clearing the smear removes the pairs that hang on it, and with field 39 empty the trailing
  // separators go too, leaving OBR|1.
  orders->SetCervicalSmear(false);
  EXPECT_EQ(m->GetSegmentString(1), "OBR|1");
  EXPECT_FALSE(orders->GetAbnormalBleeding());
  // An age implies a pregnancy, so GetPregnant reads true without having been set. Clearing the
  // pregnancy takes the age back to 0 and the date back to empty.
  orders->SetGestationalAge(12);
  orders->SetLNMP("20240101");
  EXPECT_EQ(orders->GetGestationalAge(), 12);
  EXPECT_TRUE(orders->GetPregnant());
  orders->SetPregnant(false);
  EXPECT_EQ(orders->GetGestationalAge(), 0);
  EXPECT_EQ(orders->GetLNMP(), "");
}

TEST(HL7OrderDetails, UpdatesWriteOnceAtTheEnd) {
  auto m = test::Parse("MSH|^~\\&|\rOBR|1\r");
  auto obr = SegmentOf<THL7OBR>(m, 1);
  Ref<IOBROrders> orders = obr->GetOBROrders();
  const std::string before = m->GetMessageString();
  // Updates nest. The depth goes 1, 2, 1, 0, and the text is written when it returns to 0, so the
  // inner EndUpdate writes nothing. Callers must pair the calls, or the changes stay pending.
  orders->BeginUpdate();
  orders->SetFasting(true);
  orders->BeginUpdate();
  orders->SetWeight("70kg");
  orders->EndUpdate();
  orders->SetHormonalTherapy(true);
  // Getters already see the pending value while the message text is still the old one.
  EXPECT_TRUE(orders->GetFasting());
  EXPECT_EQ(m->GetMessageString(), before);
  orders->EndUpdate();
  EXPECT_EQ(m->GetSegmentString(1), "OBR|1" + std::string(38, '|') + "^Fasting:True~^Weight:70kg~^Hormonal Therapy:True");
}

TEST(HL7OrderDetails, FlagsReadAnyNonZeroNumberAsTrue) {
  const std::pair<const char*, bool> values[] = {{"True", true}, {"TRUE", true}, {"1", true}, {"-1", true},
                                                 {"1.5", true}, {"0.0", false}, {"0", false}, {"False", false},
                                                 {"yes", false}, {"", false}};
  for (const auto& [stored, flag] : values) {
    // Field 39 holds one Fasting pair with the stored text as its value. The word true counts in
    // upper or mixed case; other text is read as a number, so 0.0 is false for being zero and yes
    // is false for not being a number.
    auto m = test::Parse(std::string("MSH|^~\\&|\rOBR|1") + std::string(38, '|') + "^Fasting:" + stored + "\r");
    EXPECT_EQ(SegmentOf<THL7OBR>(m, 1)->GetOBROrders()->GetFasting(), flag) << stored;
  }
}

TEST(HL7OrderDetails, TestsInTheDangerCode) {
  auto m = test::Parse("MSH|^~\\&|\rOBR|1|||||||||||^FBC,Glucose\r");
  // The segment Ref is a temporary, so the orders object has to go on working after that Ref is
  // gone.
  auto orders = SegmentOf<THL7OBR>(m, 1)->GetOBROrders();
  // The tests are a comma-separated list in component 2, and the lookup ignores case.
  EXPECT_TRUE(orders->HasTest("glucose"));
  // Adding this name leaves the list unchanged while Glucose is in it.
  orders->SetTest("Glu", true);
  EXPECT_EQ(m->GetSegmentString(1), "OBR|1|||||||||||^FBC,Glucose");
  orders->SetTest("FBC", false);
  EXPECT_EQ(m->GetSegmentString(1), "OBR|1|||||||||||^Glucose");
  orders->SetTest("Hepatitis B", true);
  // A name with a space is quoted in the stored list; GetTests gives it back without the quotes.
  EXPECT_EQ(m->GetSegmentString(1), "OBR|1|||||||||||^Glucose,\"Hepatitis B\"");
  EXPECT_EQ(orders->GetTests(), (std::vector<std::string>{"Glucose", "Hepatitis B"}));
}

}  // namespace
}  // namespace qv
