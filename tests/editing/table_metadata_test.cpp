// Fields by path over the ZDL, OBR, ORC and MSH of an edited message: the
// key tables, the plain walk through the field-access tables and the
// special rows.
#include "editing/table_metadata.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "editing/hl7_field_link.h"
#include "editing/obr_metadata.h"
#include "editing/orc_metadata.h"
#include "field_metadata_test_support.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_values.h"
#include "platform/interfaced.h"

namespace qv {
namespace {

using test::kAll;
using test::kText;
using test::Text;
using test::TextOf;

// Reads and writes fields by path through four metadata objects that share one model, so a test
// can write by path and check the segment directly, or the other way round. The model is declared
// ahead of them because members are built in the order of their declaration and each metadata
// object is given its address.
class FieldMetadata : public ::testing::Test {
 protected:
  // Reads a field by path and turns the answer into text for comparison. With no types given it
  // uses kAll, so a path held by several types is settled by the lookup's order.
  std::string Read(TSegmentMetadata& m, const std::string& path, const THL7DataTypes& types = kAll) {
    Ref<IInterface> value;
    m.GetFieldValue(types, path, value);
    return TextOf(value);
  }
  void Write(TSegmentMetadata& m, const std::string& path, const Ref<IInterface>& value,
             const THL7DataTypes& types = kAll) {
    // SetFieldValue requires a place for the dependants; these tests do not look at it, so it is
    // dropped after the write.
    THL7Dependants dependants;
    m.SetFieldValue(types, path, dependants, value);
  }
  Ref<IHL7XCN> Doctor(const std::string& id, const std::string& family, const std::string& given = {},
                      const std::string& prefix = {}) {
    // Each call takes the next repeat of the scratch message's copy list. With a fixed index, two
    // doctors made in one test would be the same object, and the second would overwrite the first.
    Ref<IHL7XCN> xcn = scratch.GetOBR()->GetResult_Copies_To(scratchItems++);
    xcn->SetIDNumber(id);
    xcn->SetFamilyName(family);
    xcn->SetGivenName(given);
    xcn->SetPrefix(prefix);
    return xcn;
  }

  THL7EditingModelBase model;
  THL7EditingModelBase scratch;  // the source of values written in
  int scratchItems = 0;
  TZDLMetaData zdl{&model};
  TOBRMetaData obr{&model};
  TORCMetaData orc{&model};
  TMSHMetaData msh{&model};
};

TEST_F(FieldMetadata, TablesHoldTheirKeysAndEveryPlainKeyReachesItsField) {
  // The counts pin the size of the key tables. The ordinals are the numbers from 0 on, so the last
  // key of the ORC is 205 when its table holds 206.
  const std::pair<TTableSegmentMetadata*, size_t> tables[] = {{&zdl, 80}, {&obr, 74}, {&orc, 206}, {&msh, 55}};
  for (const auto& [m, count] : tables) {
    EXPECT_EQ(m->GetKeys().size(), count);
    EXPECT_EQ(m->KeyOf(static_cast<int32_t>(count) - 1).empty(), false);
    EXPECT_EQ(m->UnreachableKeys(), std::vector<std::string>()) << m->KeyOf(0);
  }
  EXPECT_EQ(msh.KeyOf(10), "dtHL7ST:Message_Type.TriggerEvent");
  EXPECT_EQ(orc.KeyOf(205), "dtHL7ST:Verified_By.Suffix");
}

TEST_F(FieldMetadata, EveryPlainKeyReadsAndWritesOnAFullMessage) {
  // Each text key written with its own path reads it back; composite and
  // list keys answer an object of their kind.
  for (TTableSegmentMetadata* m : std::initializer_list<TTableSegmentMetadata*>{&zdl, &orc, &msh}) {
    for (const auto& [key, ordinal] : m->GetKeys()) {
      // Cuts the key at its colon: "dtHL7ST:Message_Type.TriggerEvent" gives the type dtHL7ST and
      // the path Message_Type.TriggerEvent.
      const std::string type = key.substr(0, key.find(':')), path = key.substr(key.find(':') + 1);
      THL7DataType t;
      ASSERT_TRUE(HL7DataTypeOfName(type, t)) << key;
      Ref<IInterface> value;
      // Asking for the key's own type alone makes sure that a key of another type with the same
      // path does not answer in its place.
      m->GetFieldValue(HL7DataTypes({t}), path, value);
      EXPECT_TRUE(value) << key;
    }
  }
  // Every text key of the ZDL, the OBR and the ORC writes its field and
  // reads it back.
  for (TTableSegmentMetadata* m : std::initializer_list<TTableSegmentMetadata*>{&zdl, &obr, &orc}) {
    for (const auto& [key, ordinal] : m->GetKeys()) {
      const std::string type = key.substr(0, key.find(':'));
      THL7DataType t;
      ASSERT_TRUE(HL7DataTypeOfName(type, t));
      // These six types are exchanged as plain text. The others need an object of their kind,
      // which a text would not satisfy.
      if (t != dtHL7ST && t != dtHL7TS && t != dtHL7NM && t != dtHL7IS && t != dtHL7SI && t != dtHL7FT) continue;
      // The text differs from key to key, so what an earlier key left behind cannot pass for this
      // one's value: ordinal 10 writes 19991010. It is made of digits so that number and time
      // fields get something of their form.
      const std::string path = key.substr(key.find(':') + 1), text = "1999" + std::to_string(1000 + ordinal);
      Write(*m, path, Text(text), HL7DataTypes({t}));
      EXPECT_EQ(Read(*m, path, HL7DataTypes({t})), text) << key;
    }
  }
  Write(msh, "Security", Text("S1"));
  EXPECT_EQ(model.GetMSH()->GetSecurity(), "S1");
}

TEST_F(FieldMetadata, ZDLTextCompositeAndListKeys) {
  Ref<IInterface> value;
  zdl.GetFieldValue(kText, "Practice_ID.NameSpaceID", value);
  ASSERT_TRUE(value);  // an empty text, not nil
  EXPECT_EQ(TextOf(value), "");

  // The object read is the message's own.
  zdl.GetFieldValue(HL7DataTypes({dtHL7HD}), "Practice_ID", value);
  // Changing the object that was read changes the message, with no write by path in between.
  As<IHL7HD>(value)->SetNameSpaceID("PRAC");
  EXPECT_EQ(model.GetZDL()->GetPractice_ID()->GetNameSpaceID(), "PRAC");
  // A written one is copied.
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("NEW");
  Write(zdl, "Practice_ID", hd, HL7DataTypes({dtHL7HD}));
  // The source is changed after the write. If the field had kept a reference to it, the read below
  // would answer LATER. That read also uses a path in small letters, which the lookup accepts.
  hd->SetNameSpaceID("LATER");
  EXPECT_EQ(Read(zdl, "practice_id.namespaceid"), "NEW");

  // Two doctors written over three leave two.
  for (int i = 0; i < 3; ++i) model.GetZDL()->GetDoctors(i)->SetFamilyName("OLD" + std::to_string(i));
  // The list comes from a second message, so the write cannot be working on the very list it
  // replaces.
  Ref<IZDL> source = scratch.GetZDL();
  source->GetDoctors(0)->SetFamilyName("ONE");
  source->GetDoctors(1)->SetFamilyName("TWO");
  Write(zdl, "Doctors_List", source->GetDoctors_List(), HL7DataTypes({dtXCNList}));
  // The list is replaced as a whole. Were the entries merely overlaid, OLD2 would remain as a
  // third.
  ASSERT_EQ(model.GetZDL()->GetDoctorsCount(), 2);
  EXPECT_EQ(model.GetZDL()->GetDoctors(0)->GetFamilyName(), "ONE");
  EXPECT_EQ(model.GetZDL()->GetDoctors(1)->GetFamilyName(), "TWO");

  // Numbers are text.
  Write(zdl, "KeyIDA", Text("12"), HL7DataTypes({dtHL7NM}));
  EXPECT_EQ(model.GetZDL()->GetKeyIDA(), "12");
  EXPECT_EQ(Read(zdl, "KeyIDA", HL7DataTypes({dtHL7NM})), "12");
}

TEST_F(FieldMetadata, WritesOfTheWrongKindRaiseBeforeAnythingIsWritten) {
  model.GetZDL()->GetPractice_ID()->SetNameSpaceID("KEEP");
  model.GetZDL()->GetDoctors(0)->SetFamilyName("KEEP");
  // The value is cast to the field's type before the field is touched, so a wrong kind raises and
  // KEEP survives. The next two lines show the same for a list and for a text.
  EXPECT_THROW(Write(zdl, "Practice_ID", Text("x"), HL7DataTypes({dtHL7HD})), EIntfCastError);
  EXPECT_THROW(Write(zdl, "Doctors_List", MakeRef<TDefaultHD>(), HL7DataTypes({dtXCNList})), EIntfCastError);
  EXPECT_THROW(Write(zdl, "Practice_name", MakeRef<TDefaultHD>(), kText), EIntfCastError);
  EXPECT_EQ(model.GetZDL()->GetPractice_ID()->GetNameSpaceID(), "KEEP");
  EXPECT_EQ(model.GetZDL()->GetDoctors(0)->GetFamilyName(), "KEEP");
  // A text key given no value writes nothing.
  model.GetZDL()->SetPractice_name("Practice");
  // Null means that no value is given, which is not the same as the empty text: the old name
  // stays.
  Write(zdl, "Practice_name", nullptr, kText);
  EXPECT_EQ(model.GetZDL()->GetPractice_name(), "Practice");
  // A path no key holds is the lookup's assertion.
  Ref<IInterface> value;
  EXPECT_THROW(zdl.GetFieldValue(kAll, "No_Such_Field", value), std::exception);
}

// Metadata over a model that answers no segment.
class TNoZDL : public TTableSegmentMetadata {
 public:
  explicit TNoZDL(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "ZDL") {}

 protected:
  // With null here, a key is still found in the ZDL's table but there is nothing to apply it to.
  Ref<IInterface> GetSegment() override { return nullptr; }
};

TEST_F(FieldMetadata, NoSegmentReadsNothingAndWritesNothing) {
  TNoZDL none(&model);
  Ref<IInterface> value;
  none.GetFieldValue(kText, "Practice_name", value);
  // Null and not an empty text: this is how a missing segment differs from an empty field, which
  // answers "".
  EXPECT_FALSE(value);
  THL7Dependants dependants;
  EXPECT_NO_THROW(none.SetFieldValue(kText, "Practice_name", dependants, Text("x")));
  // Asked of the model itself, whose ZDL exists; the write through the metadata did not reach it.
  EXPECT_EQ(model.GetZDL()->GetPractice_name(), "");
}

TEST_F(FieldMetadata, OBRRequestDateAndPriority) {
  Ref<IOBR> o = model.GetOBR();
  o->SetRequested_Date("20071201");
  // The timing has no start yet, so the requested date of the OBR answers. Once the timing has a
  // start, that one is preferred.
  EXPECT_EQ(Read(obr, "Request_Date", HL7DataTypes({dtHL7TS})), "20071201");
  o->GetQuantity_Timing(0)->SetStartDate("20071215");
  EXPECT_EQ(Read(obr, "Request_Date", HL7DataTypes({dtHL7TS})), "20071215");
  Write(obr, "Request_Date", Text("20080101"), HL7DataTypes({dtHL7TS}));
  // A write goes to both places, so either reading gives the new date. With one of them left
  // alone, the old and the new date would stand side by side.
  EXPECT_EQ(o->GetQuantity_Timing(0)->GetStartDate(), "20080101");
  EXPECT_EQ(o->GetRequested_Date(), "20080101");
  EXPECT_EQ(Read(obr, "Requested_Date_Backward_Compatable_Only", HL7DataTypes({dtHL7TS})), "20080101");

  o->SetPriorty("R");
  Write(obr, "Priorty", Text("S"));
  // Unlike the date, the priority is written to the timing alone. The OBR's own field keeps R, and
  // the read answers S because it looks at the timing.
  EXPECT_EQ(o->GetQuantity_Timing(0)->GetPriority(), "S");
  EXPECT_EQ(o->GetPriorty(), "R");
  EXPECT_EQ(Read(obr, "Priorty"), "S");
}

TEST_F(FieldMetadata, OBRDateAndPriorityAreTheFirstTimingsOfSeveral) {
  Ref<IOBR> o = model.GetOBR();
  o->GetQuantity_Timing(0)->SetStartDate("20071215");
  o->GetQuantity_Timing(1)->SetStartDate("20071231");
  o->GetQuantity_Timing(1)->SetPriority("A");
  EXPECT_EQ(Read(obr, "Request_Date", HL7DataTypes({dtHL7TS})), "20071215");
  // The second timing has a priority of A, but the read does not go on to it when the first has
  // none.
  EXPECT_EQ(Read(obr, "Priorty"), "");
  Write(obr, "Request_Date", Text("20080101"), HL7DataTypes({dtHL7TS}));
  Write(obr, "Priorty", Text("S"));
  // Writing changes the first timing in place: no repeat is added or lost, and the second keeps
  // both its values.
  ASSERT_EQ(o->GetQuantity_TimingCount(), 2);
  EXPECT_EQ(o->GetQuantity_Timing(0)->GetStartDate(), "20080101");
  EXPECT_EQ(o->GetQuantity_Timing(0)->GetPriority(), "S");
  EXPECT_EQ(o->GetQuantity_Timing(1)->GetStartDate(), "20071231");
  EXPECT_EQ(o->GetQuantity_Timing(1)->GetPriority(), "A");
}

TEST_F(FieldMetadata, OBRProvidersAndTheirDisplayTexts) {
  Ref<IOBR> o = model.GetOBR();
  EXPECT_EQ(Read(obr, "Display_Ordering_Provider"), "");  // an empty provider, no title alone
  Write(obr, "Ordering_Provider", Doctor("111", "SMITH", "JOHN", "DR"), HL7DataTypes({dtHL7XCN}));
  EXPECT_EQ(o->GetOrdering_Provider(0)->GetFamilyName(), "SMITH");
  // The display text puts the prefix first and turns the capitals of the message into mixed case:
  // DR, JOHN, SMITH becomes "Dr John Smith". The salutation leaves out the given name.
  EXPECT_EQ(Read(obr, "Display_Ordering_Provider"), "Dr John Smith");
  EXPECT_EQ(Read(obr, "Display_Ordering_Salut"), "Dr Smith");
  EXPECT_THROW(Write(obr, "Ordering_Provider", MakeRef<TDefaultHD>(), HL7DataTypes({dtHL7XCN})), EIntfCastError);
  // The failed write above left the provider in place, as the cast comes first here too.
  EXPECT_EQ(o->GetOrdering_Provider(0)->GetFamilyName(), "SMITH");

  o->SetResult_Copies_To(0, Doctor("111", "SMITH", "JOHN", "DR"));
  o->SetResult_Copies_To(1, Doctor("222", "JONES", "MARY"));
  o->SetResult_Copies_To(2, Doctor("", "BROWN", "ANN"));
  // Doctor 111 is the ordering provider and is left out of the copies. Brown has no id to compare
  // and is listed. A line end follows each name, the last one included.
  EXPECT_EQ(Read(obr, "Display_Copy_Doctors"), "cc: Mary Jones\r\ncc: Ann Brown\r\n");

  // The staff cache holds nobody: the name line alone.
  EXPECT_EQ(Read(obr, "Display_Ordering_Provider_Address"), "Dr John Smith\r\n");
  // An id without a name gives no line at all, not an empty one.
  EXPECT_EQ(TOBRMetaData::ProviderAddressText(Doctor("333", "")), "");

  Write(obr, "Principle_Result_Interpeter_Name", Doctor("444", "WHITE", "ROSE"), HL7DataTypes({dtHL7XCN}));
  EXPECT_EQ(Read(obr, "Principle_Result_Interpreter"), "Rose White");
  Ref<IInterface> name, withID;
  obr.GetFieldValue(HL7DataTypes({dtHL7XCN}), "Principle_Result_Interpeter_Name", name);
  obr.GetFieldValue(HL7DataTypes({dtHL7XCN}), "Principle_Result_Interpeter_With_ID", withID);
  // The key with the id and the plain name key both lead to the same doctor; they differ in
  // writing, which the one with the id ignores.
  EXPECT_EQ(As<IHL7XCN>(withID)->GetIDNumber(), "444");
  EXPECT_EQ(As<IHL7XCN>(name)->GetIDNumber(), "444");
}

TEST_F(FieldMetadata, OBRDatesAsLongDates) {
  Ref<IOBR> o = model.GetOBR();
  EXPECT_EQ(Read(obr, "Display_Observation_Date_Plus7"), "");  // no date: the empty text
  o->SetObservation_Date("200712281030");
  // Seven days from 28 December 2007 run over the end of the year to 4 January 2008. The time of
  // day in the field does not show in the text.
  EXPECT_EQ(Read(obr, "Display_Observation_Date_Plus7"), FormatHL7Date("20080104", "dddddd"));
  EXPECT_EQ(Read(obr, "Display_Observation_Date_Plus7"), "Friday, 4 January 2008");  // the "C" locale's names
  EXPECT_EQ(Read(obr, "Display_Observation_Date"), FormatHL7Date("20071228", "dddddd"));
  EXPECT_EQ(Read(obr, "Display_Observation_Date_Plus14"), FormatHL7Date("20080111", "dddddd"));
  o->SetResult_Status_Date("20070101");
  EXPECT_EQ(Read(obr, "Result_Status_Date_As_Date"), FormatHL7Date("20070101", "dddddd"));
  // Eight characters have the length of a date but cannot be read as one. The display stays empty
  // and nothing is raised.
  o->SetObservation_Date("ABCDEFGH");
  EXPECT_EQ(Read(obr, "Display_Observation_Date_Plus2"), "");  // unreadable: the empty text
}

TEST_F(FieldMetadata, WritingAnyDisplayKeyChangesNothing) {
  Ref<IOBR> o = model.GetOBR();
  o->SetObservation_Date("200712281030");
  o->SetOrdering_Provider(0, Doctor("111", "SMITH", "JOHN", "DR"));
  o->GetPrincipal_Result_Interpreter()->SetName(Doctor("444", "WHITE"));
  // The text of the whole message is kept, so that a change to a field the loop does not look at
  // would show as well.
  const std::string before = model.MainMessage().GetMessageText();
  for (const auto& [key, ordinal] : obr.GetKeys()) {
    // rfind with position 0 can match at the start alone, which makes it a test for the prefix.
    const bool display = key.rfind("dtDisplay:", 0) == 0;
    // Leaves the display keys and the one other key that can be read but not written. The rest are
    // ordinary fields, which would change the message.
    if (!display && key != "dtHL7XCN:Principle_Result_Interpeter_With_ID") continue;
    const std::string path = key.substr(key.find(':') + 1);
    // Each key gets a value of its own kind, text for a display and a doctor for the other. The
    // write is then ignored because of the key and not refused because of the value.
    EXPECT_NO_THROW(Write(obr, path, display ? Text("x") : Ref<IInterface>(Doctor("9", "X")),
                          display ? HL7DataTypes({dtDisplay}) : HL7DataTypes({dtHL7XCN})))
        << key;
  }
  EXPECT_EQ(model.MainMessage().GetMessageText(), before);
}

TEST_F(FieldMetadata, ORCLocationFacilityUnitsAndOrganisationName) {
  Ref<IORC> o = model.GetORC();
  o->GetEnterers_Location()->SetRoom("12");
  o->GetEnterers_Location()->GetFacility()->SetNameSpaceID("FAC");
  Ref<IInterface> value;
  orc.GetFieldValue(HL7DataTypes({dtHL7PL}), "Enterers_Location.Facility", value);
  // The key is filed under dtHL7PL, yet what it answers is the facility within the location, an
  // HD.
  EXPECT_EQ(As<IHL7HD>(value)->GetNameSpaceID(), "FAC");
  // The path leaves out the facility: NameSpaceID and UniversalID right under the location are
  // those of its facility.
  EXPECT_EQ(Read(orc, "Enterers_Location.NameSpaceID"), "FAC");
  Write(orc, "Enterers_Location.UniversalID", Text("1.2"));
  EXPECT_EQ(o->GetEnterers_Location()->GetFacility()->GetUniversalID(), "1.2");

  // An HD raises and writes nothing; a PL replaces all of ORC-13.
  EXPECT_THROW(Write(orc, "Enterers_Location.Facility", MakeRef<TDefaultHD>(), HL7DataTypes({dtHL7PL})),
               EIntfCastError);
  EXPECT_EQ(o->GetEnterers_Location()->GetRoom(), "12");
  Ref<IHL7PL> pl = MakeRef<TDefaultPL>();
  pl->SetBed("B");
  Write(orc, "Enterers_Location.Facility", pl, HL7DataTypes({dtHL7PL}));
  // The written location replaces the old one entirely, so the room and the facility, which it
  // does not have, are now empty and its bed is there.
  EXPECT_EQ(o->GetEnterers_Location()->GetRoom(), "");
  EXPECT_EQ(o->GetEnterers_Location()->GetBed(), "B");
  EXPECT_EQ(o->GetEnterers_Location()->GetFacility()->GetNameSpaceID(), "");

  // The units of ORC-7's quantity, and its own text.
  Write(orc, "Quantity.Quantity.Text", Text("mg"));
  Write(orc, "Quantity.Text", Text("daily"));
  // The two paths differ by one step and reach different texts: the longer one the units within
  // the quantity, the shorter one the text of ORC-7 itself.
  EXPECT_EQ(o->GetQuantity()->GetQuantity()->GetUnits()->GetText(), "mg");
  EXPECT_EQ(o->GetQuantity()->GetText(), "daily");
  orc.GetFieldValue(HL7DataTypes({dtHL7CQ}), "Quantity.Quantity.Units", value);
  EXPECT_EQ(As<IHL7CE>(value)->GetText(), "mg");
  // Reading this key answers the units as a CE, but writing a CE to it raises, so the value read
  // cannot be written straight back.
  EXPECT_THROW(Write(orc, "Quantity.Quantity.Units", MakeRef<TDefaultCE>(), HL7DataTypes({dtHL7CQ})),
               EIntfCastError);
  EXPECT_EQ(o->GetQuantity()->GetQuantity()->GetUnits()->GetText(), "mg");

  // The organisation name's type code is XON-2, not the name.
  Write(orc, "Ordering_Facility_Name.OrganisationName", Text("Clinic"));
  Write(orc, "Ordering_Facility_Name.OrganisationNameTypeCode", Text("L"));
  EXPECT_EQ(Read(orc, "Ordering_Facility_Name.OrganisationName"), "Clinic");
  EXPECT_EQ(o->GetOrdering_Facility_Name()->GetOrganisationNameTypeCode(), "L");

  // An empty list empties ORC-24.
  o->GetOrdering_Provider_Address_List();
  // The scratch message has no addresses, so the list written is empty. It still counts as a
  // value, unlike null given to a text key.
  Write(orc, "Ordering_Provider_Address_List", scratch.GetORC()->GetOrdering_Provider_Address_List(),
        HL7DataTypes({dtXADList}));
  EXPECT_EQ(o->GetOrdering_Provider_AddressCount(), 0);
}

TEST_F(FieldMetadata, MSHThroughTheTextFallbackAndLiveObjects) {
  Write(msh, "Date_Of_Message", Text("20071228103000"), HL7DataTypes({dtHL7TS}));
  EXPECT_EQ(model.GetMSH()->GetDate_Of_Message(), "20071228103000");
  EXPECT_EQ(Read(msh, "Date_Of_Message", HL7DataTypes({dtHL7TS})), "20071228103000");

  Ref<IInterface> value;
  msh.GetFieldValue(HL7DataTypes({dtHL7CM_MSH9}), "Message_Type", value);
  // The trigger event is set on the object that was read, and the text key below finds it there,
  // since both lead to the same field of the MSH.
  As<IHL7CM_MSH9>(value)->SetTriggerEvent("R01");
  const int32_t ordinal = msh.FindField(kText, "Message_Type.TriggerEvent");
  EXPECT_EQ(ordinal, 10);
  EXPECT_EQ(Read(msh, "Message_Type.TriggerEvent", kText), "R01");
  Write(msh, "VersionID.VersionID", Text("2.3.1"));
  EXPECT_EQ(Read(msh, "VersionID.VersionID"), "2.3.1");
}

// The field-access tables name the rows of the type tables' blocks.
std::map<std::string, std::vector<std::string>> BlockRows(const std::string& file) {
  // A file that does not open gives no lines and so an empty map. The caller's check on the number
  // of blocks is what notices it.
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/src/hl7types/" + file);
  std::map<std::string, std::vector<std::string>> blocks;
  std::vector<std::string>* open = nullptr;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind == "segment" || kind == "type") {
      // Indexing creates the block even if no row follows, so an empty block is compared too. The
      // pointer stays good while more blocks are added, because a std::map does not move its
      // elements.
      open = &blocks[name];
    } else if (kind == "class") {
      // Rows that follow a class line belong to no block; with open at null they are passed over
      // until the next segment or type.
      open = nullptr;
    } else if (kind == "end") {
      open = nullptr;
    } else if (open && kind == "like") {
      // The rows are copied before they are inserted, so the source cannot change during the
      // insert. A block named by like has to stand earlier in the file, or it would add nothing.
      const auto rows = blocks[name];
      open->insert(open->end(), rows.begin(), rows.end());
    } else if (open) {
      // Just these kinds of line name a row. Blank lines and other words match none of them and
      // are skipped.
      for (const char* k : {"field", "ts", "custom", "child", "repeat", "bool", "str", "self"})
        if (kind == k) open->push_back(name);
    }
  }
  return blocks;
}

TEST(FieldAccess, EveryBlockNamesTheRowsOfItsTableBlock) {
  for (const char* file : {"hl7_segments.table", "hl7_datatypes.table"}) {
    const auto blocks = BlockRows(file);
    // Without this an empty map would let the loop below run zero times and the test pass with
    // nothing compared.
    EXPECT_GT(blocks.size(), 20u) << file;
    for (const auto& [name, rows] : blocks) {
      const THL7FieldAccessTable* table = FindHL7FieldAccess(name);
      // The table is used right away, so a missing one has to end the test here.
      ASSERT_TRUE(table) << name;
      // The lookup knows one table per name. If the one found belongs to another block, its rows
      // are not the ones to compare.
      if (std::string(table->Block) != name) continue;  // a type and a segment of one name
      std::vector<std::string> names;
      for (size_t i = 0; i < table->Count; ++i) names.push_back(table->Rows[i].Name);
      // The vectors are compared as they stand, so the order of the rows counts as well as their
      // names.
      EXPECT_EQ(names, rows) << name;
    }
  }
  // QRD publishes nothing, yet its fields are there.
  ASSERT_TRUE(FindHL7FieldAccess("IQRD"));
  EXPECT_TRUE(FindHL7FieldAccess("IQRD")->Count > 0);
}

}  // namespace
}  // namespace qv
