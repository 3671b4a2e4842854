// Patient administration, query, master-file, tabular, pharmacy and
// insurance segment classes: repeating fields, first-repetition reads, the
// two forms of HL7Assign, list deletes, and messages built with every one of
// them parsed back to the same bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"
#include "hl7types_test_support.h"

namespace qv {
namespace {

// Segment objects here act as views onto a parsed message: getters read its text, setters and
// HL7Assign rewrite it, and the tests compare GetSegmentString with the expected bytes.
// test::Parse makes the message, SegmentOf ties a segment class to an index in it, with MSH at 0,
// and What turns an exception into comparable text. SegmentOf does not check that the class fits
// the segment at that index, so the caller must pair them correctly. The last test goes the other
// way: Fillers writes through interfaces into segments the translator adds, and the finished text
// is parsed again.
template <class T>
Ref<T> SegmentOf(const Ref<THL7_Message>& m, int Index) {
  Ref<T> s = NewSegment<T>(m);
  // NewSegment is given the message alone, so the index must be set before a field is read or
  // written.
  s->SetSegmentIndex(Index);
  return s;
}

// Runs f and returns the exception's message, so that a raise and a normal return can both be
// checked with EXPECT_EQ. The fixed text for a normal return must differ from the messages the
// tests expect. Something thrown that is not a std::exception passes through and fails the test.
std::string What(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

// Repetition indexes count from 0, so index 1 is the value after the first tilde. A getter without
// an index, such as GetPrimary_Key_Value, reads the first repetition: K1^One~K2^Two gives K1.
TEST(HL7AdminSegments, RepeatingFieldsAndFirstRepetitions) {
  auto m = test::Parse("MSH|^~\\&|\rMRG|123^^^A~456^^^B\rRDT|a~b~c~d\rMFA|MAD|C1|||K1^One~K2^Two\rNK1|1|Kin^A~Kin^B\r");
  auto mrg = SegmentOf<THL7MRG>(m, 1);
  EXPECT_EQ(mrg->GetPrior_Patient_IdentifierCount(), 2);
  EXPECT_EQ(mrg->GetPrior_Patient_Identifier(1)->GetIDNumber(), "456");
  auto rdt = SegmentOf<THL7RDT>(m, 2);
  // The row a~b~c~d is one field with four repetitions and counts as four columns, while a|b|c
  // below is three fields and counts as three. The class has to accept both layouts.
  EXPECT_EQ(rdt->ColumnCount(), 4);
  EXPECT_EQ(rdt->GetColumnValue(2), "c");
  auto fields = test::Parse("MSH|^~\\&|\rRDT|a|b|c\rRDT\r");
  auto row = SegmentOf<THL7RDT>(fields, 1);
  EXPECT_EQ(row->ColumnCount(), 3);
  EXPECT_EQ(row->GetColumnValue(1), "b");
  // A copy writes one column per field.
  auto target = SegmentOf<THL7RDT>(fields, 2);
  // Source and target belong to different messages, and the target starts as a bare RDT. The four
  // repetitions read from the source come out as four fields, so the layout changes although the
  // column values do not.
  target->HL7Assign(Ref<IInterface>(Ref<IRDT>(rdt)));
  EXPECT_EQ(fields->GetSegmentString(2), "RDT|a|b|c|d");
  // A row answers the record interfaces of the medication tables.
  EXPECT_TRUE(Supports<IMims_Product_Lookup_Results>(Ref<IRDT>(row)));
  EXPECT_TRUE(Supports<IMims_AIMAN>(Ref<IRDT>(row)));
  EXPECT_EQ(IMims_AIMAN::IID.text, "{A72B722F-D507-4C62-ADF8-9A77B07C9C79}");
  auto mfa = SegmentOf<THL7MFA>(m, 3);
  EXPECT_EQ(mfa->GetPrimary_Key_Value()->GetIdentifier(), "K1");
  EXPECT_EQ(mfa->GetPrimary_Key_Value()->GetText(), "One");
  auto nk1 = SegmentOf<THL7NK1>(m, 4);
  EXPECT_EQ(nk1->GetNameCount(), 2);
  EXPECT_EQ(nk1->GetName(1)->GetGivenName(), "B");
}

// RXO and IN1 refuse both a null source and one of another type, with the same wording. EVN takes
// null silently but refuses another type with its own wording. NK1 raises even when given an INK1.
// Callers may see these exact texts, so they are compared whole.
TEST(HL7AdminSegments, TheTwoFormsOfAssign) {
  auto m = test::Parse("MSH|^~\\&|\rRXO|1\rIN1|1\rEVN|A01\rNK1|1\rRXR|PO\r");
  auto rxo = SegmentOf<THL7RXO>(m, 1);
  auto in1 = SegmentOf<THL7IN1>(m, 2);
  auto evn = SegmentOf<THL7EVN>(m, 3);
  auto nk1 = SegmentOf<THL7NK1>(m, 4);
  auto rxr = SegmentOf<THL7RXR>(m, 5);
  EXPECT_EQ(What([&] { rxo->HL7Assign(nullptr); }), "Source should support IRXO");
  EXPECT_EQ(What([&] { in1->HL7Assign(nullptr); }), "Source should support IIN1");
  EXPECT_EQ(What([&] { rxo->HL7Assign(Ref<IInterface>(Ref<IIN1>(in1))); }), "Source should support IRXO");
  EXPECT_EQ(What([&] { evn->HL7Assign(nullptr); }), "(nothing raised)");
  EXPECT_EQ(What([&] { evn->HL7Assign(Ref<IInterface>(Ref<IIN1>(in1))); }), "No IEVN interface");
  EXPECT_EQ(What([&] { nk1->HL7Assign(Ref<IInterface>(Ref<INK1>(nk1))); }),
            "HL7Assign needs to be implemented for this object - this should be overridden");
  // Both objects stand on segment 5, so this assignment copies a segment onto itself. The route
  // must still read PO afterwards; clearing the target before reading the source would lose it.
  auto other = SegmentOf<THL7RXR>(m, 5);
  rxr->HL7Assign(Ref<IInterface>(Ref<IRXR>(other)));
  EXPECT_EQ(rxr->GetRoute()->GetIdentifier(), "PO");
}

// Field 9 of QRF and URS is reserved: a value there is not read, and a set
// leaves the segment as it was.
TEST(HL7AdminSegments, TheReservedTimingQualifier) {
  // Twenty-seven bars after the segment name put the value in OBR-27, which supplies a real timing
  // object to pass to the setters.
  auto orders = test::Parse("MSH|^~\\&|\rOBR" + std::string(27, '|') + "1^D^^20240101\r");
  const Ref<IHL7TQ> timing = SegmentOf<THL7OBR>(orders, 1)->GetQuantity_Timing(0);
  ASSERT_NE(timing, nullptr);
  struct Case {
    std::string segment;
    std::function<Ref<IHL7TQ>(const Ref<THL7_Message>&)> get;
    std::function<void(const Ref<THL7_Message>&, const Ref<IHL7TQ>&)> set;
  };
  // The first and third segments hold a value in field 9 and the second ends at field 1. That
  // covers both ways a set could do damage: overwriting text that is there, and padding a short
  // segment with bars to reach field 9.
  const std::vector<Case> cases = {
      {"QRF|A|20240101|20240201||||||2^D",
       [](const Ref<THL7_Message>& m) { return SegmentOf<THL7QRF>(m, 1)->GetWhen_Quantity_Timing_Qualifier(); },
       [](const Ref<THL7_Message>& m, const Ref<IHL7TQ>& v) { SegmentOf<THL7QRF>(m, 1)->SetWhen_Quantity_Timing_Qualifier(v); }},
      {"QRF|A",
       [](const Ref<THL7_Message>& m) { return SegmentOf<THL7QRF>(m, 1)->GetWhen_Quantity_Timing_Qualifier(); },
       [](const Ref<THL7_Message>& m, const Ref<IHL7TQ>& v) { SegmentOf<THL7QRF>(m, 1)->SetWhen_Quantity_Timing_Qualifier(v); }},
      {"URS|X|20240101|||||||3^W",
       [](const Ref<THL7_Message>& m) { return SegmentOf<THL7URS>(m, 1)->GetQuantity_Timing_Qualifier(); },
       [](const Ref<THL7_Message>& m, const Ref<IHL7TQ>& v) { SegmentOf<THL7URS>(m, 1)->SetQuantity_Timing_Qualifier(v); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.segment);
    auto m = test::Parse("MSH|^~\\&|\r" + c.segment + "\r");
    EXPECT_EQ(c.get(m), nullptr);
    // The segment is compared after a set with a value and a set with null, so neither may replace
    // 2^D or 3^W, nor clear it.
    c.set(m, timing);
    c.set(m, nullptr);
    EXPECT_EQ(m->GetSegmentString(1), c.segment);
  }
}

// BLG-1 is a composite: the charge code and its time, read and written as
// the field stands.
TEST(HL7AdminSegments, WhenToChargeIsAComposite) {
  struct Case {
    std::string field, code, time;
  };
  // The cases are code with time, code alone and time alone. The last one needs its leading caret
  // kept, since 202401011230 without it would be read as the charge code.
  const std::vector<Case> cases = {
      {"D^20240101", "D", "20240101"},
      {"O", "O", ""},
      {"^202401011230", "", "202401011230"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const std::string source = "BLG|" + c.field + "|CH|A1";
    auto m = test::Parse("MSH|^~\\&|\r" + source + "\rBLG||CH\r");
    const Ref<IHL7CM_BLG1> when = SegmentOf<THL7BLG>(m, 1)->GetWhen_To_Charge();
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->GetWhenToChargeCode(), c.code);
    EXPECT_EQ(when->GetDateTime(), c.time);
    // The composite still reads from segment 1 while it is written into segment 2. The expected
    // text shows that field 2 of the target stays CH and that O gains no trailing caret.
    SegmentOf<THL7BLG>(m, 2)->SetWhen_To_Charge(when);
    EXPECT_EQ(m->GetSegmentString(2), "BLG|" + c.field + "|CH");
    EXPECT_EQ(m->GetSegmentString(1), source);
  }
}

// The list works on the segment itself and is no detached copy. After Delete(0) on A1~A2 the
// segment reports one identifier, and A2 has moved down to index 0.
TEST(HL7AdminSegments, InsuredIdentifiersAsAList) {
  auto m = test::Parse("MSH|^~\\&|\rIN1" + std::string(49, '|') + "A1~A2\r");
  auto in1 = SegmentOf<THL7IN1>(m, 1);
  Ref<IHL7CXList> ids = in1->GetInsureds_ID_Number_List();
  EXPECT_EQ(ids->Count(), 2);
  ids->Delete(0);
  EXPECT_EQ(in1->GetInsureds_ID_NumberCount(), 1);
  EXPECT_EQ(in1->GetInsureds_ID_Number(0)->GetIDNumber(), "A2");
}

// Deleting from the middle checks that the tail closes up: without index 1, I3 moves from 2 to 1
// and I1 stays where it was. The twenty bars place the list in RXO-20.
TEST(HL7AdminSegments, DeletingFromAnIndicationList) {
  auto m = test::Parse("MSH|^~\\&|\rRXO" + std::string(20, '|') + "I1^One~I2^Two~I3^Three\r");
  auto rxo = SegmentOf<THL7RXO>(m, 1);
  Ref<IHL7CEList> list = rxo->GetIndication_List();
  EXPECT_EQ(list->Count(), 3);
  list->Delete(1);
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(rxo->GetIndication(0)->GetIdentifier(), "I1");
  EXPECT_EQ(rxo->GetIndication(1)->GetIdentifier(), "I3");
}

// Makes a coded element that belongs to no message, for handing to a setter. An empty Text is
// allowed, as the MFA filler shows.
Ref<IHL7CE> Code(const std::string& Id, const std::string& Text) {
  auto ce = MakeRef<TDefaultCE>();
  ce->SetIdentifier(Id);
  ce->SetText(Text);
  return Ref<IHL7CE>(ce);
}

// Fills a segment of each class through its interface.
const std::map<std::string, std::function<void(const Ref<IInterface>&)>>& Fillers() {
  // The map is built on the first call and shared afterwards. Being a std::map it is walked in key
  // order, so BLG is added first and VTQ last, whatever the order of the entries here. Each key
  // must be the segment name that its function's interface belongs to.
  static const std::map<std::string, std::function<void(const Ref<IInterface>&)>> fill = {
      {"EVN", [](const Ref<IInterface>& s) { As<IEVN>(s)->SetEvent_Type_Code("A08"); As<IEVN>(s)->SetEvent_Reason_Code("01"); }},
      {"NK1", [](const Ref<IInterface>& s) {
         auto n = As<INK1>(s);
         n->SetSet_ID_NK1("1");
         n->SetRelationship(Code("MTH", "Mother"));
         // Two adds must give two repetitions in the order added; the round-trip test looks for
         // S~M.
         n->AddLiving_Dependency("S");
         n->AddLiving_Dependency("M");
       }},
      {"PD1", [](const Ref<IInterface>& s) { As<IPD1>(s)->AddLiving_Dependency("D"); As<IPD1>(s)->SetLiving_Will("Y"); }},
      {"MRG", [](const Ref<IInterface>& s) { As<IMRG>(s)->GetPrior_Patient_ID()->SetIDNumber("P1"); }},
      {"DB1", [](const Ref<IInterface>& s) { As<IDB1>(s)->SetSet_ID_DB1("1"); As<IDB1>(s)->SetDisabled_Indicator("Y"); }},
      {"NPU", [](const Ref<IInterface>& s) { As<INPU>(s)->GetBed_Location()->SetRoom("12"); As<INPU>(s)->SetBed_Status("O"); }},
      {"BLG", [](const Ref<IInterface>& s) { As<IBLG>(s)->SetCharge_Type("CH"); }},
      {"QRD", [](const Ref<IInterface>& s) { As<IQRD>(s)->SetQuery_Format_Code("R"); }},
      {"QAK", [](const Ref<IInterface>& s) { As<IQAK>(s)->SetQuery_Tag("T1"); As<IQAK>(s)->SetQuery_Response_Status("OK"); }},
      {"QRF", [](const Ref<IInterface>& s) { As<IQRF>(s)->AddWhere_Subject_Filter("A"); As<IQRF>(s)->AddWhere_Subject_Filter("B"); }},
      {"URD", [](const Ref<IInterface>& s) { As<IURD>(s)->SetReport_Priority("I"); As<IURD>(s)->AddWhat_Subject_Definition(Code("W", "What")); }},
      {"URS", [](const Ref<IInterface>& s) { As<IURS>(s)->AddWhere_Subject_Definition("X"); As<IURS>(s)->AddWhat_User_Qualifier("Q"); }},
      {"SPR", [](const Ref<IInterface>& s) { As<ISPR>(s)->SetQuery_Tag("T"); }},
      {"VTQ", [](const Ref<IInterface>& s) { As<IVTQ>(s)->SetQuery_Tag("V"); As<IVTQ>(s)->SetVirtual_Table_Name(Code("VT", "Table")); }},
      {"RDF", [](const Ref<IInterface>& s) { As<IRDF>(s)->SetNumber_Of_Columns_Per_Row("2"); }},
      {"RDT", [](const Ref<IInterface>& s) { As<IRDT>(s)->SetColumnValue(0, "a"); As<IRDT>(s)->SetColumnValue(1, "b&c"); }},
      {"MFI", [](const Ref<IInterface>& s) { As<IMFI>(s)->SetMaster_File_Identifier(Code("OMA", "Orders")); }},
      {"MFE", [](const Ref<IInterface>& s) { As<IMFE>(s)->SetRecord_Level_Event_Code("MAD"); As<IMFE>(s)->SetPrimary_Key_Value(Code("K", "Key")); }},
      {"MFA", [](const Ref<IInterface>& s) { As<IMFA>(s)->SetMFN_Control_ID("C1"); As<IMFA>(s)->SetError_Return_Code(Code("S", "")); }},
      {"RXO", [](const Ref<IInterface>& s) { As<IRXO>(s)->SetRequested_Give_Code(Code("123", "Drug")); As<IRXO>(s)->SetIndication(0, Code("I", "Why")); }},
      {"RXR", [](const Ref<IInterface>& s) { As<IRXR>(s)->SetRoute(Code("PO", "Oral")); }},
      {"RXC", [](const Ref<IInterface>& s) { As<IRXC>(s)->SetRX_Component_Type("A"); As<IRXC>(s)->SetComponent_Amount("5"); }},
      {"IN1", [](const Ref<IInterface>& s) { As<IIN1>(s)->SetSet_ID("1"); As<IIN1>(s)->SetInsurance_Plan_ID(Code("P", "Plan")); }},
  };
  return fill;
}

TEST(HL7AdminSegments, MessagesBuiltWithEverySegmentReadBackTheSame) {
  THL7ComboBase combo;
  combo.SetMessageText("MSH|^~\\&|APP|FAC|||20240101||ADT^A08|C1|P|2.3.1\r");
  // The translator is held by reference and belongs to combo, which has to stay alive for the
  // whole test.
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  for (const auto& [name, fill] : Fillers()) {
    const int at = t.AddSegment(name);
    // Stops the test before a filler is run on a segment of another type.
    ASSERT_EQ(t.GetSegmentName(at), name);
    fill(t.GetSegment(at));
  }
  const std::string text = t.GetMessageString();
  // Relationship is field 3, and fourteen more bars lead to field 17, where the two living
  // dependencies stand. The fields between must stay empty but keep their bars.
  EXPECT_NE(text.find("NK1|1||MTH^Mother" + std::string(14, '|') + "S~M"), std::string::npos) << text;
  EXPECT_NE(text.find("\rQRF|A~B\r"), std::string::npos) << text;
  auto again = test::Parse(text);
  // Comparing bytes also covers values with separators in them, such as the RDT column b&c. The
  // count below adds one for MSH: 23 fillers give 24 segments.
  EXPECT_EQ(again->GetMessageString(), text);
  EXPECT_EQ(again->GetSegmentCount(), static_cast<int>(Fillers().size()) + 1);
}

}  // namespace
}  // namespace qv
