// Fields by path over the RXO, QRD, ARQ, RF1, SCH and ZPP of an edited
// message: their key tables, the flattened names that reach a child's
// fields, SCH-12's first repetition, and every table read over the messages
// of tests/data/hl7.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "field_metadata_test_support.h"
#include "editing/hl7_field_link.h"
#include "editing/obr_metadata.h"
#include "editing/obx_metadata.h"
#include "editing/orc_metadata.h"
#include "editing/pid_metadata.h"
#include "editing/plain_table_metadata.h"
#include "editing/pv1_metadata.h"
#include "editing/sch_metadata.h"
#include "editing/stf_metadata.h"
#include "platform/sys_exceptions.h"
#include "util/exceptions.h"
#include "hl7/hl7_values.h"
#include "platform/interfaced.h"

namespace qv {
namespace {

using test::kAll;
using test::kText;
using test::Text;

// The number of items of any list view; -1 for a value that is none.
int ListCount(const Ref<IInterface>& v) {
  // Supports gives a null reference when the value lacks the interface, so the tests fall through
  // until one list kind matches. A list without items gives 0, which keeps it apart from the -1 of
  // a null or a non-list.
  if (auto l = Supports<IHL7CEList>(v)) return l->Count();
  if (auto l = Supports<IHL7CXList>(v)) return l->Count();
  if (auto l = Supports<IHL7XADList>(v)) return l->Count();
  if (auto l = Supports<IHL7XCNList>(v)) return l->Count();
  if (auto l = Supports<IHL7XPNList>(v)) return l->Count();
  if (auto l = Supports<IHL7XTNList>(v)) return l->Count();
  if (auto l = Supports<IHL7HDList>(v)) return l->Count();
  if (auto l = Supports<IHL7StringList>(v)) return l->Count();
  return -1;
}

// A key is "type:path", so the part before the first colon is the type's name. An unknown name
// records a failure and still returns dtHL7Null, which lets the calling loop go on; an ASSERT
// could not stand here, as it returns void.
THL7DataType TypeOf(const std::string& key) {
  THL7DataType t = dtHL7Null;
  EXPECT_TRUE(HL7DataTypeOfName(key.substr(0, key.find(':')), t)) << key;
  return t;
}
// "dtHL7ST:ABN" gives "ABN". A key without a colon comes back whole, because npos + 1 wraps to 0.
std::string PathOf(const std::string& key) { return key.substr(key.find(':') + 1); }
bool IsText(THL7DataType t) { return t == dtHL7ST || t == dtHL7NM || t == dtHL7TS; }

// GoogleTest builds a new fixture for each test, so both models start empty there and nothing set
// in one test reaches the next. The metadata objects hold the address of model, so model has to
// stay declared before them: members are built in order and destroyed in reverse.
class OrderAppointmentMetadata : public ::testing::Test {
 protected:
  // Starts from a null reference and passes on whatever the table puts there. A path with no key
  // for the given types raises out of here, which the EAssertionFailed checks rely on.
  Ref<IInterface> Get(TSegmentMetadata& m, const std::string& path, const THL7DataTypes& types = kAll) {
    Ref<IInterface> value;
    m.GetFieldValue(types, path, value);
    return value;
  }
  // A null or a composite value gives "<nil>", so it cannot be mistaken for a field that was read
  // and is empty.
  std::string Read(TSegmentMetadata& m, const std::string& path, const THL7DataTypes& types = kAll) {
    Ref<IHL7SimpleTypes> text = Supports<IHL7SimpleTypes>(Get(m, path, types));
    return text ? text->GetSimpleTypeValue() : "<nil>";
  }
  // The dependants the write reports are dropped here. The types matter as much as the path: they
  // decide which key the path may be found under.
  void Write(TSegmentMetadata& m, const std::string& path, const Ref<IInterface>& value,
             const THL7DataTypes& types = kAll) {
    THL7Dependants dependants;
    m.SetFieldValue(types, path, dependants, value);
  }
  // Gives the segment as message text, so a test can show that a write changed one component and
  // moved nothing else.
  std::string SegmentText(const char* name) {
    return model.MainMessage().GetHL7Message().GetSegmentText(model.SegmentIndexOf(name));
  }

  THL7EditingModelBase model;
  THL7EditingModelBase scratch;  // the source of values written in
  TRXOMetaData rxo{&model};
  TQRDMetaData qrd{&model};
  TARQMetaData arq{&model};
  TRF1MetaData rf1{&model};
  TSCHMetaData sch{&model};
  TZPPMetaData zpp{&model};
  // The order has to match the counts array of the first test, which is read with the same index.
  TTableSegmentMetadata* const tables[6] = {&rxo, &qrd, &arq, &rf1, &sch, &zpp};
};

TEST_F(OrderAppointmentMetadata, TablesHoldTheirKeysAndEveryPlainKeyReachesItsField) {
  // Numbers of keys, in the order of the tables array. Ordinals start at 0, so the 90 keys of the
  // RXO end at ordinal 89; a key added to a table has to be counted here too.
  const size_t counts[] = {90, 20, 118, 38, 184, 141};
  for (size_t i = 0; i < std::size(tables); ++i) {
    EXPECT_EQ(tables[i]->GetKeys().size(), counts[i]) << tables[i]->KeyOf(0);
    EXPECT_FALSE(tables[i]->KeyOf(static_cast<int32_t>(counts[i]) - 1).empty());
    EXPECT_EQ(tables[i]->UnreachableKeys(), std::vector<std::string>()) << tables[i]->KeyOf(0);
  }
  // Fixed ordinals pin the order of the keys as well as their number: a key inserted in the middle
  // of a table would shift those after it and fail here.
  EXPECT_EQ(rxo.KeyOf(89), "dtHL7CE:Total_Daily_Dose.Units");
  EXPECT_EQ(qrd.KeyOf(3), "dtHL7ST:Quantity_Limited_Request.Units.AlternateIdentifier");
  // The facility is tagged dtHL7PL here, although the value read through it is an HD. The ARQ test
  // depends on this tag.
  EXPECT_EQ(arq.KeyOf(82), "dtHL7PL:Placer_Contact_Location.Facility");
  EXPECT_EQ(rf1.KeyOf(23), "dtCEList:Referral_Reason_List");
  EXPECT_EQ(sch.KeyOf(141), "dtHL7XCN:Placer_Contact_Person");
  EXPECT_EQ(zpp.KeyOf(140), "dtXCNList:View_Results_Only_List");
}

TEST_F(OrderAppointmentMetadata, EmptySegmentsReadEmptyTextsAndViewsAndEveryTextKeyWritesItsField) {
  // The reading pass has to finish before the writing pass, since it expects every text to be
  // empty and every list to have no items. A composite need only give an object, not null.
  for (TTableSegmentMetadata* m : tables) {
    for (const auto& [key, ordinal] : m->GetKeys()) {
      const THL7DataType t = TypeOf(key);
      // Allows just the type the key itself names, so a path that occurs under several types is
      // asked for by the right one.
      const Ref<IInterface> value = Get(*m, PathOf(key), HL7DataTypes({t}));
      ASSERT_TRUE(value) << key;
      if (IsText(t)) {
        EXPECT_EQ(Read(*m, PathOf(key), HL7DataTypes({t})), "") << key;
      } else if (key.find("List:") != std::string::npos) {
        EXPECT_EQ(ListCount(value), 0) << key;
      }
    }
  }
  // The 21 keys of SCH-12's first person among them.
  for (TTableSegmentMetadata* m : tables) {
    for (const auto& [key, ordinal] : m->GetKeys()) {
      const THL7DataType t = TypeOf(key);
      if (!IsText(t)) continue;
      // Adding 1000 keeps the last part at four digits and makes the text differ from key to key
      // within a table: ordinal 7 writes "19991007" and ordinal 149 writes "19991149".
      const std::string text = "1999" + std::to_string(1000 + ordinal);  // digits: a phone number keeps no others
      Write(*m, PathOf(key), Text(text), HL7DataTypes({t}));
      EXPECT_EQ(Read(*m, PathOf(key), HL7DataTypes({t})), text) << key;
    }
  }
  // All the person's keys have to land in repetition 0. The text "19991149" in the next check is
  // 1000 + 149 after "1999", so it was the key with ordinal 149 that filled the facility's
  // universal ID type.
  EXPECT_EQ(model.GetSCH()->GetPlacer_Contact_PersonCount(), 1);
  EXPECT_EQ(model.GetSCH()->GetPlacer_Contact_Person(0)->GetAssigningFacility()->GetUniversalIDType(), "19991149");
}

TEST_F(OrderAppointmentMetadata, RXOTotalDailyDoseThroughItsUnitsAndTheDeliveryFacility) {
  // The flattened name leaves out the level between: Identifier belongs to the units inside the
  // quantity, and the read by "Total_Daily_Dose.Units" below finds the same text.
  Write(rxo, "Total_Daily_Dose.Identifier", Text("MG"));
  const Ref<IHL7CE> units = As<IHL7CE>(Get(rxo, "Total_Daily_Dose.Units", HL7DataTypes({dtHL7CE})));
  EXPECT_EQ(units->GetIdentifier(), "MG");
  units->SetText("milligram");  // the message's own object
  EXPECT_EQ(Read(rxo, "Total_Daily_Dose.Text"), "milligram");
  // Writing the quantity must leave the units beside it alone, which the "milligram" check at the
  // end of this block shows.
  Write(rxo, "Total_Daily_Dose.Quantity", Text("40"));
  EXPECT_EQ(As<IHL7CQ>(Get(rxo, "Total_Daily_Dose", HL7DataTypes({dtHL7CQ})))->GetQuantity(), "40");
  EXPECT_EQ(model.GetRXO()->GetTotal_Daily_Dose()->GetUnits()->GetText(), "milligram");

  const Ref<IHL7CM_RXO8> deliver =
      As<IHL7CM_RXO8>(Get(rxo, "Deliver_to_Location", HL7DataTypes({dtHL7CM_RXO8})));
  // The room, address and universal ID are filled first so that the facility has neighbours a
  // careless write could disturb.
  deliver->SetPointOfCare("WARD");
  deliver->SetRoom("7");
  deliver->GetFacility()->SetUniversalID("1.2.3");
  deliver->GetAddress()->SetCity("Perth");
  const std::string before = SegmentText("RXO");
  Write(rxo, "Deliver_to_Location.Facility.NameSpaceID", Text("HOSP"));
  std::string expected = before;
  // Replacing zero characters inserts. The facility without a name reads "&1.2.3" in the segment,
  // so the expected text has "HOSP&1.2.3" there and is otherwise unchanged. If "&1.2.3" were not
  // found, replace would throw out_of_range.
  expected.replace(expected.find("&1.2.3"), 0, "HOSP");
  EXPECT_EQ(SegmentText("RXO"), expected);
  EXPECT_EQ(As<IHL7HD>(Get(rxo, "Deliver_to_Location.Facility", HL7DataTypes({dtHL7HD})))->GetNameSpaceID(),
            "HOSP");
  EXPECT_EQ(Read(rxo, "Deliver_to_Location.Address.City"), "Perth");
}

TEST_F(OrderAppointmentMetadata, QRDQuantityUnitsAndFilterLists) {
  // The units' components have a short name without "Units" and, for the alternate identifier, a
  // long one with it. Both reach the same CE, as the reads after the whole object is written show.
  Write(qrd, "Quantity_Limited_Request.AlternateText", Text("lines"));
  const Ref<IHL7CE> units = As<IHL7CE>(Get(qrd, "Quantity_Limited_Request.Units", HL7DataTypes({dtHL7CE})));
  EXPECT_EQ(units->GetAlternateText(), "lines");
  // A separate CE, not the message's own, written over the units: its "records" has to take the
  // place of the "lines" written above.
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  ce->SetAlternateText("records");
  ce->SetAlternateIdentifier("RD");
  Write(qrd, "Quantity_Limited_Request.Units", ce, HL7DataTypes({dtHL7CE}));
  EXPECT_EQ(Read(qrd, "Quantity_Limited_Request.AlternateText"), "records");
  EXPECT_EQ(Read(qrd, "Quantity_Limited_Request.Units.AlternateIdentifier"), "RD");
  // The quantity is set on the object that was read, not through a write, and the table then reads
  // it back. The view therefore stands for the field in the message.
  As<IHL7CQ>(Get(qrd, "Quantity_Limited_Request", HL7DataTypes({dtHL7CQ})))->SetQuantity("10");
  EXPECT_EQ(Read(qrd, "Quantity_Limited_Request.Quantity", HL7DataTypes({dtHL7NM})), "10");

  Ref<IQRD> q = model.GetQRD();
  // Three old repetitions against two new ones. A write that merely overwrote by index would leave
  // "OLD2" behind, and the count of 2 rules that out.
  for (int i = 0; i < 3; ++i) q->GetWhat_Subject_Filter(i)->SetIdentifier("OLD" + std::to_string(i));
  Ref<IQRD> source = scratch.GetQRD();
  source->GetWhat_Subject_Filter(0)->SetIdentifier("RES");
  source->GetWhat_Subject_Filter(1)->SetIdentifier("MED");
  Write(qrd, "What_Subject_Filter_List", source->GetWhat_Subject_Filter_List(), HL7DataTypes({dtCEList}));
  ASSERT_EQ(q->GetWhat_Subject_FilterCount(), 2);
  EXPECT_EQ(q->GetWhat_Subject_Filter(0)->GetIdentifier(), "RES");
  EXPECT_EQ(q->GetWhat_Subject_Filter(1)->GetIdentifier(), "MED");
  // A null list value is not an error here: it empties the field.
  Write(qrd, "What_Subject_Filter_List", nullptr, HL7DataTypes({dtCEList}));
  EXPECT_EQ(q->GetWhat_Subject_FilterCount(), 0);
}

TEST_F(OrderAppointmentMetadata, ARQLocationFacilitiesByTheirTags) {
  Ref<IARQ> a = model.GetARQ();
  a->GetEntered_By_Location()->GetFacility()->SetNameSpaceID("ENTRY");
  a->GetPlacer_Contact_Location()->SetRoom("3");
  // The entering person's facility is keyed as dtHL7HD, the placer's as dtHL7PL. Asking for the
  // placer's with dtHL7HD finds no key and raises, so callers have to use the tag the table holds.
  const Ref<IHL7HD> entered =
      As<IHL7HD>(Get(arq, "Entered_By_Location.Facility", HL7DataTypes({dtHL7HD})));
  EXPECT_EQ(entered->GetNameSpaceID(), "ENTRY");
  EXPECT_THROW(Get(arq, "Placer_Contact_Location.Facility", HL7DataTypes({dtHL7HD})), EAssertionFailed);
  const Ref<IHL7HD> placer =
      As<IHL7HD>(Get(arq, "Placer_Contact_Location.Facility", HL7DataTypes({dtHL7PL})));

  // The facility object was read before this write and shows "CLINIC" after it, so it is a live
  // view and not a copy. The room and the other location's facility stay as they were.
  Write(arq, "Placer_Contact_Location.NameSpaceID", Text("CLINIC"));
  EXPECT_EQ(placer->GetNameSpaceID(), "CLINIC");
  EXPECT_EQ(a->GetPlacer_Contact_Location()->GetRoom(), "3");
  EXPECT_EQ(a->GetEntered_By_Location()->GetFacility()->GetNameSpaceID(), "ENTRY");
  EXPECT_EQ(Read(arq, "Entered_By_Location.NameSpaceID"), "ENTRY");

  // The facility is written as an HD, whatever the tag.
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("NEW");
  hd->SetUniversalIDType("DNS");
  Write(arq, "Placer_Contact_Location.Facility", hd, HL7DataTypes({dtHL7PL}));
  EXPECT_EQ(a->GetPlacer_Contact_Location()->GetFacility()->GetNameSpaceID(), "NEW");
  EXPECT_EQ(a->GetPlacer_Contact_Location()->GetFacility()->GetUniversalIDType(), "DNS");
  EXPECT_EQ(a->GetPlacer_Contact_Location()->GetRoom(), "3");

  Ref<IARQ> source = scratch.GetARQ();
  source->GetPlacer_Contact_Person(0)->SetFamilyName("ONE");
  // Two old persons against one new: "OLDER" must go, not stay as a second repetition.
  a->GetPlacer_Contact_Person(0)->SetFamilyName("OLD");
  a->GetPlacer_Contact_Person(1)->SetFamilyName("OLDER");
  Write(arq, "Placer_Contact_Person_List", source->GetPlacer_Contact_Person_List(), HL7DataTypes({dtXCNList}));
  ASSERT_EQ(a->GetPlacer_Contact_PersonCount(), 1);
  EXPECT_EQ(a->GetPlacer_Contact_Person(0)->GetFamilyName(), "ONE");
  Write(arq, "Placer_Contact_Person_List", nullptr, HL7DataTypes({dtXCNList}));
  EXPECT_EQ(a->GetPlacer_Contact_PersonCount(), 0);
}

TEST_F(OrderAppointmentMetadata, RF1ListsAndCodesOfTheReferralItHolds) {
  Ref<IRF1> r = model.GetRF1();
  // The disposition is a list next to the one written below, and has to keep its single item when
  // the reasons are replaced.
  r->GetReferral_Disposition(0)->SetIdentifier("WR");
  r->GetReferral_Reason(0)->SetIdentifier("OLD");
  Ref<IRF1> source = scratch.GetRF1();
  source->GetReferral_Reason(0)->SetIdentifier("S");
  source->GetReferral_Reason(1)->SetIdentifier("D");
  Write(rf1, "Referral_Reason_List", source->GetReferral_Reason_List(), HL7DataTypes({dtCEList}));
  ASSERT_EQ(r->GetReferral_ReasonCount(), 2);
  EXPECT_EQ(r->GetReferral_Reason(1)->GetIdentifier(), "D");
  ASSERT_EQ(r->GetReferral_DispositionCount(), 1);
  EXPECT_EQ(r->GetReferral_Disposition(0)->GetIdentifier(), "WR");

  // A text written through the component is seen through the whole CE, so both keys lead to the
  // same object.
  Write(rf1, "Referral_Type.Identifier", Text("MED"));
  EXPECT_EQ(As<IHL7CE>(Get(rf1, "Referral_Type", HL7DataTypes({dtHL7CE})))->GetIdentifier(), "MED");
  Write(rf1, "Effective_Date", Text("20261228"), HL7DataTypes({dtHL7TS}));  // found through "dtHL7ST:"
  EXPECT_EQ(r->GetEffective_Date(), "20261228");
}

TEST_F(OrderAppointmentMetadata, SCHFirstPlacerContactPersonDurationAndTelecoms) {
  Ref<ISCH> s = model.GetSCH();
  s->GetPlacer_Contact_Person(0)->SetFamilyName("FIRST");
  s->GetPlacer_Contact_Person(1)->SetFamilyName("SECOND");
  // The path carries no index and stands for repetition 0. The second person is there to show that
  // neither reads nor writes by this path touch it.
  EXPECT_EQ(Read(sch, "Placer_Contact_Person.FamilyName"), "FIRST");
  Write(sch, "Placer_Contact_Person.FamilyName", Text("CHANGED"));
  EXPECT_EQ(s->GetPlacer_Contact_Person(0)->GetFamilyName(), "CHANGED");
  EXPECT_EQ(s->GetPlacer_Contact_Person(1)->GetFamilyName(), "SECOND");
  const Ref<IHL7XCN> first = As<IHL7XCN>(Get(sch, "Placer_Contact_Person", HL7DataTypes({dtHL7XCN})));
  EXPECT_EQ(first->GetFamilyName(), "CHANGED");
  // Filled so that the whole-person write further down has something to clear: the new person has
  // no authority, and "AUTH" must be gone afterwards.
  Write(sch, "Placer_Contact_Person.AssigningAuthority.NameSpaceID", Text("AUTH"));
  EXPECT_EQ(As<IHL7HD>(Get(sch, "Placer_Contact_Person.AssigningAuthority", HL7DataTypes({dtHL7HD})))
                ->GetNameSpaceID(),
            "AUTH");
  Ref<IHL7XCN> person = MakeRef<TDefaultXCN>();
  person->SetFamilyName("NEW");
  Write(sch, "Placer_Contact_Person", person, HL7DataTypes({dtHL7XCN}));
  EXPECT_EQ(s->GetPlacer_Contact_Person(0)->GetFamilyName(), "NEW");
  EXPECT_EQ(s->GetPlacer_Contact_Person(0)->GetAssigningAuthority()->GetNameSpaceID(), "");
  // Still two: the first repetition was replaced in place, neither inserted before nor cutting off
  // the second.
  EXPECT_EQ(s->GetPlacer_Contact_PersonCount(), 2);
  // The wrong kind raises before anything is written.
  EXPECT_THROW(Write(sch, "Placer_Contact_Person", MakeRef<TDefaultHD>(), HL7DataTypes({dtHL7XCN})),
               EIntfCastError);
  EXPECT_THROW(Write(sch, "Placer_Contact_Person.GivenName", MakeRef<TDefaultHD>()), EIntfCastError);
  EXPECT_EQ(s->GetPlacer_Contact_Person(0)->GetFamilyName(), "NEW");
  // A null value for a text component is accepted without an exception, unlike the HD above, and
  // the person keeps the family name.
  Write(sch, "Placer_Contact_Person.GivenName", nullptr);
  EXPECT_EQ(s->GetPlacer_Contact_Person(0)->GetFamilyName(), "NEW");

  // SCH-9 is keyed as a number only.
  s->SetAppointment_Duration("30");
  EXPECT_THROW(Get(sch, "Appointment_Duration", kText), EAssertionFailed);
  EXPECT_EQ(Read(sch, "Appointment_Duration", HL7DataTypes({dtHL7NM})), "30");

  s->GetEntered_by_Location()->GetFacility()->SetNameSpaceID("DESK");
  // Two ways to one component: the facility asked for by its dtHL7PL tag, and the flattened text
  // name. Comparing them with each other shows that they meet in the same object.
  EXPECT_EQ(As<IHL7HD>(Get(sch, "Entered_by_Location.Facility", HL7DataTypes({dtHL7PL})))->GetNameSpaceID(),
            Read(sch, "Entered_by_Location.NameSpaceID"));

  // A nil value leaves a telecom as it is and clears any other composite.
  s->GetPlacer_Contact_Phone_Number()->SetFullNumber("0899");
  s->GetPlacer_Contact_Address()->SetCity("Perth");
  Write(sch, "Placer_Contact_Phone_Number", nullptr, HL7DataTypes({dtHL7XTN}));
  Write(sch, "Placer_Contact_Address", nullptr, HL7DataTypes({dtHL7XAD}));
  EXPECT_EQ(s->GetPlacer_Contact_Phone_Number()->GetFullNumber(), "0899");
  EXPECT_EQ(s->GetPlacer_Contact_Address()->GetCity(), "");

  Ref<ISCH> source = scratch.GetSCH();
  source->GetEntered_by_Phone_Number(0)->SetFullNumber("1");
  source->GetEntered_by_Phone_Number(1)->SetFullNumber("2");
  // Three old numbers against two new ones, so the count shows that the surplus repetition was
  // removed.
  for (int i = 0; i < 3; ++i) s->GetEntered_by_Phone_Number(i)->SetFullNumber("OLD");
  Write(sch, "Entered_by_Phone_Number_List", source->GetEntered_by_Phone_Number_List(), HL7DataTypes({dtXTNList}));
  ASSERT_EQ(s->GetEntered_by_Phone_NumberCount(), 2);
  EXPECT_EQ(s->GetEntered_by_Phone_Number(1)->GetFullNumber(), "2");
}

TEST_F(OrderAppointmentMetadata, ZPPPrinterMapDatesServerAndTelecoms) {
  Ref<IZPP> z = model.GetZPP();
  z->SetPrinter_Map(0, "OLD");
  Ref<IZPP> source = scratch.GetZPP();
  for (int i = 0; i < 3; ++i) source->SetPrinter_Map(i, "P" + std::to_string(i));
  // Five old entries against three new ones: the last two have to disappear, and index 2 has to
  // hold "P2".
  for (int i = 0; i < 5; ++i) z->SetPrinter_Map(i, "OLD");
  Write(zpp, "Printer_Map_List", source->GetPrinter_Map_List(), HL7DataTypes({dtStringList}));
  ASSERT_EQ(z->GetPrinter_MapCount(), 3);
  EXPECT_EQ(z->GetPrinter_Map(2), "P2");
  Write(zpp, "Printer_Map_List", nullptr, HL7DataTypes({dtStringList}));
  EXPECT_EQ(z->GetPrinter_MapCount(), 0);

  z->SetStart_Date("20260101");
  // The set may hold several types; it is enough that the key's own type is among them.
  EXPECT_EQ(Read(zpp, "Start_Date", HL7DataTypes({dtHL7TS, dtHL7DT})), "20260101");

  As<IHL7HD>(Get(zpp, "ServerID", HL7DataTypes({dtHL7HD})))->SetUniversalID("srv.example");
  EXPECT_EQ(Read(zpp, "ServerID.UniversalID"), "srv.example");

  z->GetMain_Phone_Number()->SetFullNumber("0899");
  Write(zpp, "Main_Phone_Number", nullptr, HL7DataTypes({dtHL7XTN}));
  EXPECT_EQ(z->GetMain_Phone_Number()->GetFullNumber(), "0899");

  // An empty text clears a field only in a rewritable message.
  z->SetABN("123");
  // The flag belongs to this test's own message, so changing it cannot affect another test.
  model.MainMessage().GetHL7Message().SetRewritable(false);
  Write(zpp, "ABN", Text(""));
  EXPECT_EQ(z->GetABN(), "123");
  model.MainMessage().GetHL7Message().SetRewritable(true);
  Write(zpp, "ABN", Text(""));
  EXPECT_EQ(z->GetABN(), "");
}

TEST_F(OrderAppointmentMetadata, AListViewWrittenBackToItsOwnFieldKeepsItsItems) {
  Ref<IZPP> z = model.GetZPP();
  // A view written to its own field reads from the very items the write replaces. Clearing the
  // field before copying would lose them, so each list kind of the ZPP gets two items whose number
  // and order can be checked.
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    z->GetActive_Providers(i)->SetFamilyName("A" + n);
    z->GetOther_Address(i)->SetCity("C" + n);
    z->GetOther_Phone_Number(i)->SetFullNumber("N" + n);
    z->GetTemplates(i)->SetIdentifier("T" + n);
    z->SetPrinter_Map(i, "P" + n);
    z->GetDefault_Pathology_Provider(i)->SetNameSpaceID("H" + n);
    z->GetPractice_IDs(i)->SetIDNumber("X" + n);
  }
  const std::string before = SegmentText("ZPP");
  const char* const lists[] = {"dtXCNList:Active_Providers_List", "dtXADList:Other_Address_List",
                               "dtXTNList:Other_Phone_Number_List", "dtCEList:Templates_List",
                               "dtStringList:Printer_Map_List", "dtHDList:Default_Pathology_Provider_List",
                               "dtCXList:Practice_IDs_List"};
  // Each pointer of the array is turned into a std::string here, which TypeOf and PathOf then take
  // apart.
  for (const std::string key : lists) {
    const THL7DataTypes types = HL7DataTypes({TypeOf(key)});
    const Ref<IInterface> view = Get(zpp, PathOf(key), types);
    ASSERT_EQ(ListCount(view), 2) << key;
    Write(zpp, PathOf(key), view, types);
    EXPECT_EQ(ListCount(Get(zpp, PathOf(key), types)), 2) << key;
  }
  // The whole segment is compared, so an item changed or put in another order is found even where
  // the count is still 2.
  EXPECT_EQ(SegmentText("ZPP"), before);
  // Through a special row's neighbour too: SCH-16's view over itself.
  Ref<ISCH> s = model.GetSCH();
  s->GetFiller_Contact_Person(0)->SetFamilyName("F0");
  s->GetFiller_Contact_Person(1)->SetFamilyName("F1");
  Write(sch, "Filler_Contact_Person_List", Get(sch, "Filler_Contact_Person_List", HL7DataTypes({dtXCNList})),
        HL7DataTypes({dtXCNList}));
  ASSERT_EQ(s->GetFiller_Contact_PersonCount(), 2);
  EXPECT_EQ(s->GetFiller_Contact_Person(1)->GetFamilyName(), "F1");
}

// Every key of every table read over the first segment of each kind of
// each message of tests/data/hl7, in the model's main message. The only
// error a read may raise is that of a date it cannot read.
TEST(FieldMetadataOverMessages, EveryKeyOfEveryTableReadsOverTheTestMessages) {
  const std::filesystem::path dir = std::filesystem::path(QV_SOURCE_DIR) / "tests/data/hl7";
  // Compared with the number of messages at the end. Without that, a wrong or empty folder would
  // pass with nothing read; a message added to the folder needs the number there raised.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".hl7") continue;
    ++files;
    // A new model for each file, so no segment of an earlier message is left for a later one to
    // read.
    THL7EditingModelBase model;
    THL7ComboBase file;
    file.LoadFromFile(entry.path());
    THL7MsgTranslator& decoder = file.GetHL7Decoder();
    std::set<std::string> copied;
    for (int32_t i = 0; i < decoder.GetSegmentCount(); ++i) {
      const std::string name = decoder.GetSegmentName(i);
      // insert reports false for a name already seen, so a repeated segment such as a second OBX
      // is skipped and the first one stays.
      if (!copied.insert(name).second) continue;
      // The MSH is handed over as an object, while the other segments are copied as text below.
      if (name == "MSH") {
        model.SetMSH(As<IMSH>(decoder.GetSegment(i)));
        continue;
      }
      int32_t at = -1;
      try {
        at = model.SegmentIndexOf(name);
      } catch (const EHL7ParameterError&) {
        continue;  // a segment no form edits
      }
      const std::string text = file.GetHL7Message().GetSegmentText(i);
      // The name and its separator are cut off: "PID|1|A" becomes "1|A". The min keeps substr in
      // range for a segment shorter than four characters, which gives an empty text instead of an
      // exception.
      model.MainMessage().GetHL7Message().SetSegmentText(at, text.substr(std::min<size_t>(4, text.size())));
    }
    // The segments were replaced as raw text, so the decoder reads the message again before any
    // table asks for typed fields.
    model.MainMessage().GetHL7Decoder().ReadMessage();
    // Guards against a copy that silently did nothing: over an empty patient the reads below would
    // prove little. As an ASSERT it ends the whole test.
    ASSERT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName().empty(), false) << entry.path();

    TZDLMetaData zdl(&model);
    TOBRMetaData obr(&model);
    TORCMetaData orc(&model);
    TMSHMetaData msh(&model);
    TRXOMetaData rxo(&model);
    TQRDMetaData qrd(&model);
    TARQMetaData arq(&model);
    TRF1MetaData rf1(&model);
    TSCHMetaData sch(&model);
    TZPPMetaData zpp(&model);
    TPIDMetaData pid(&model);
    TPV1MetaData pv1(&model);
    TSTFMetaData stf(&model);
    TOBXMetaData obx(&model);
    for (TTableSegmentMetadata* m : std::initializer_list<TTableSegmentMetadata*>{
             &zdl, &obr, &orc, &msh, &rxo, &qrd, &arq, &rf1, &sch, &zpp, &pid, &pv1, &stf, &obx}) {
      for (const auto& [key, ordinal] : m->GetKeys()) {
        Ref<IInterface> value;
        // The try is inside the loop over the keys, so one failing key is reported with its file
        // and the rest are still read. The date error is caught ahead of the general one, or it
        // would count as a failure.
        try {
          m->GetFieldValue(HL7DataTypes({TypeOf(key)}), PathOf(key), value);
          EXPECT_TRUE(value) << key << " of " << entry.path().filename();
        } catch (const EHL7DateTimeConversion& e) {
          EXPECT_STREQ(e.what(), "The date is invalid") << key;
        } catch (const std::exception& e) {
          ADD_FAILURE() << key << " of " << entry.path().filename() << ": " << e.what();
        }
      }
    }
  }
  EXPECT_EQ(files, 11);
}

}  // namespace
}  // namespace qv
