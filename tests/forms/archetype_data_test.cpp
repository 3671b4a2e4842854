// The data objects of an archetype form without widgets: the class each
// definition node gets, paths and repeat instances, the values each class
// reads and writes, validation, the result written through a builder and
// the versioned updates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "archetype/archetype.h"
#include "archetype/archetype_fixture.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "forms/archetype_data.h"
#include "forms/archetype_data_model.h"
#include "forms/archetype_hl7_reader.h"
#include "forms/archetype_result_writer.h"
#include "forms/data_object_observation.h"
#include "gello/values/ocl_physical_quantity.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Makes an OBX from an empty field list, a new one on each call, so that a write in one step
// leaves nothing behind for the next.
Ref<IOBX> NewOBX() { return As<IOBX>(THL7ComboBase::NewSegment("OBX", {})); }

// An OBX read from HL7 text.
Ref<IOBX> ParseOBX(const std::string& segment) {
  // The segment is put behind an MSH, which declares the separators the decoder needs. MSH is
  // segment 0, so the given text is segment 1.
  THL7ComboBase combo;
  combo.SetMessageText("MSH|^~\\&|A|B|C|D|20240101||ORU^R01|1|P|2.3\r" + segment + "\r");
  return As<IOBX>(THL7ComboBase::NewSegment("OBX", combo.GetHL7Decoder().GetSegment(1)));
}

// Reads the first repetition of the observation value and expects it to be a coded element; use it
// only on an OBX that has one.
Ref<IHL7CE> FirstCE(const Ref<IOBX>& obx) { return As<IHL7CE>(As<IOBXValues>(obx)->GetObservationValue(0)); }

// One archetype:
//   at0000 OBSERVATION (entry group)            1.1
//     data (no code, one item)                  1.1.1
//       at0003 CLUSTER                          1.1.1.1
//         at0004 string                         1.1.1.1.1
//     at0005 Boolean                            1.1.2
//     at0006 quantity, one decimal              1.1.3
//     events                                    1.1.4
//       at0010 EVENT (occurrences given)
//         at0011 string
class DataModelTest : public test::ArchetypeFixture {
 protected:
  // Each test makes its own archetypes.
  DataModelTest() {
    // The pointer is reset together with the collection, so no test goes on using an archetype
    // that the collection has let go.
    collection->Clear();
    archetype = nullptr;
  }

  // Appends the archetype to the collection and also leaves it in the fixture's archetype field,
  // where tests change the definition further before loading it. Such changes have to come before
  // LoadArchetype, which builds the data objects from the definition.
  TArchetype* NewArchetype(const std::string& id, int eventOccurrences = 3) {
    TArchetype* a = collection->NewArchetype(id);
    a->SetArchetypeID(id);
    archetype = a;
    auto* terms = a->GetOntology()->GetTerminologyDefinition();
    for (auto [code, text] : std::vector<std::pair<std::string, std::string>>{{"at0000", "Observation"},
                                                                               {"at0003", "Cluster"},
                                                                               {"at0004", "Name"},
                                                                               {"at0005", "Smoker"},
                                                                               {"at0006", "Weight"},
                                                                               {"at0010", "Any event"},
                                                                               {"at0011", "Note"}})
      terms->AddTermDefinition(code, "en", text, text);
    TDataGroup* root = a->GetDefinition()->GetRootGroup();
    TDataGroup* entry = AddGroup(root, "OBSERVATION", "at0000");
    TDataGroup* data = AddGroup(entry, "data");
    // An upper limit of 1 matters here: a group with a single item and a higher limit, such as 3
    // in GroupAndElementClassChoice, becomes a repeater, which would change the class and the
    // paths below it.
    data->SetCardinalityHigh(1);
    TDataGroup* cluster = AddGroup(data, "CLUSTER", "at0003");
    AddElement(cluster, "at0004", TcADLMatchType::mtString);
    AddElement(entry, "at0005", TcADLMatchType::mtBoolean);
    TDataElement* weight = AddElement(entry, "at0006", TcADLMatchType::mtQuantity);
    auto* quantity = static_cast<TQuantityData*>(weight->GetDomainDataType());
    // One decimal place sets the step for comparators: "<5" is read as 4.9 and ">5" as 5.1.
    quantity->SetDecimalPlaces(1);
    quantity->AddQuantityItem("kg", "");
    TDataGroup* events = AddGroup(entry, "events");
    TDataGroup* event = AddGroup(events, "EVENT", "at0010");
    event->SetOccurrencesHigh(eventOccurrences);
    AddElement(event, "at0011", TcADLMatchType::mtString);
    return a;
  }

  TArchetypeContainerHost& Load(const std::string& id = "openEHR-EHR-OBSERVATION.test.v1", int events = 3) {
    NewArchetype(id, events);
    // The new archetype is the last of the collection, hence count - 1. The model keeps those
    // loaded earlier, so a second Load has paths that start with "2".
    return model.LoadArchetype(collection, collection->GetCount() - 1);
  }

  // Finds an object by its path through the controller. This is more than a look-up: a path into a
  // repeated event creates the instance if it isn't there yet, so calling it can change the child
  // counts.
  TArchetypeData* At(const std::string& path) {
    TArchetypeData* target = nullptr;
    model.GetController().FindTarget(path, target);
    return target;
  }

  // Gives a new builder with the same settings each time, so OBX counts and sub-IDs in a test come
  // from that test's own writing.
  Ref<THL7ResultBuilder> Writer() {
    auto w = MakeRef<THL7ResultBuilder>(collection, 0, 4);
    w->SetLanguage("en");
    w->SetOntology("SNOMED-CT");
    w->SetUseATCodes(true);
    w->SetUseFullPath(false);
    w->SetUseRPSegment(true);
    w->SetHL7Style(hsQv);
    return w;
  }

  // As a member of the derived class, the model is destroyed before the members of the fixture
  // base, and so before the definitions its data objects were built from can go with them.
  TQvArchetypeDataModel model;
};

// An incoming update with fixed answers. The controller asks it for path, segment, editor and
// version, and hands back the reason for a refusal through SetError, which the tests read from
// error.
class TTestUpdate : public TebInterfacedObject, public IIncomingUpdate {
 public:
  TTestUpdate(std::string path, Ref<IOBX> obx, std::string editor, int32_t version)
      : path_(std::move(path)), obx_(std::move(obx)), editor_(std::move(editor)), version_(version) {}
  std::string GetPath() override { return path_; }
  Ref<IInterface> GetSegment() override { return obx_; }
  std::string GetEditedBy() override { return editor_; }
  int32_t GetVersion() override { return version_; }
  void SetError(const std::string& Text) override { error = Text; }
  std::string error;

 private:
  std::string path_;
  Ref<IOBX> obx_;
  std::string editor_;
  int32_t version_;
};

// Builds a coded OBX as another form would send it. The identifier may be empty, which leaves the
// text alone to carry the answer, and the type can be changed to try the other coded types.
Ref<IOBX> BooleanOBX(const std::string& id, const std::string& text, const std::string& type = "CE") {
  Ref<IOBX> obx = NewOBX();
  obx->SetValue_Type(type);
  As<IOBXValues>(obx)->SetObservationValue(0, MakeRef<TDefaultCE>(id, text, "SNOMED-CT"));
  return obx;
}

// --- the tree

TEST_F(DataModelTest, EveryNodeGetsItsClassAndItsPath) {
  TArchetypeContainerHost& host = Load();
  EXPECT_EQ(host.GetPath(), "1");
  EXPECT_EQ(host.ClassName(), "TArchetypeContainerHost");
  // The entry group is the host's first child, so the host is "1", the entry "1.1", and the items
  // of the entry follow as "1.1.1", "1.1.2" and so on.
  TDataGroupData* entry = host.GetEntryGroup();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->ClassName(), "TSectionHeaderArchetypeData");
  EXPECT_EQ(entry->GetPath(), "1.1");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"1.1.1", "TRedundantData"},          {"1.1.1.1", "TSectionHeaderArchetypeData"},
      {"1.1.1.1.1", "TStringArchetypeData"}, {"1.1.2", "TBooleanArchetypeData"},
      {"1.1.3", "TPQArchetypeData"},        {"1.1.4", "TEventsArchetypeData"}};
  for (const auto& [path, cls] : expected) {
    TArchetypeData* d = At(path);
    EXPECT_EQ(d->ClassName(), cls) << path;
    EXPECT_EQ(d->GetPath(), path);
    EXPECT_FALSE(d->GetBusy()) << path;
  }
  // Unlike the numeric path, the archetype path is made of codes: the nodes with a code add just
  // that code, while the group without one adds its name, "data".
  EXPECT_EQ(At("1.1.1.1.1")->ArchetypePath(), "[at0000]/data[at0003][at0004]");
  EXPECT_EQ(At("1.1.1.1.1")->GetTerm()->GetText(), "Name");
}

TEST_F(DataModelTest, GroupAndElementClassChoice) {
  NewArchetype("openEHR-EHR-OBSERVATION.choice.v1");
  TDataGroup* root = archetype->GetDefinition()->GetRootGroup();
  // A group without a code. With one item and an upper limit of 3 it repeats that item; a second
  // item makes it a plain redundant group, though the limit is the same.
  TDataGroup* items = AddGroup(root, "items");
  items->SetCardinalityHigh(3);
  AddElement(items, "at0020", TcADLMatchType::mtString);
  EXPECT_EQ(DataClassForGroup(*items), "TGenericGroupRepeaterData");
  AddElement(items, "at0021", TcADLMatchType::mtString);
  EXPECT_EQ(DataClassForGroup(*items), "TRedundantData");
  // A term text between @ signs doesn't affect the choice: the group has a code and still becomes
  // a section header.
  archetype->GetOntology()->GetTerminologyDefinition()->AddTermDefinition("at0030", "en", "@ internal @", "");
  TDataGroup* tree = AddGroup(root, "ITEM_TREE", "at0030");
  EXPECT_EQ(DataClassForGroup(*tree), "TSectionHeaderArchetypeData");

  const std::vector<std::pair<TcADLMatchType, std::string>> constraints = {
      {TcADLMatchType::mtIntegerRange, "TINTArchetypeData"}, {TcADLMatchType::mtCount, "TINTArchetypeData"},
      {TcADLMatchType::mtExtendedrange, "TRealArchetypeData"}, {TcADLMatchType::mtQuantity, "TPQArchetypeData"},
      {TcADLMatchType::mtAny, "TFreeTextArchetypeData"},     {TcADLMatchType::mtBoolean, "TBooleanArchetypeData"},
      {TcADLMatchType::mtOrdinalChoice, "TCodedOrdinalArchetypeData"},
      {TcADLMatchType::mtDate, "TDateArchetypeData"},        {TcADLMatchType::mtDuration, "TDateArchetypeData"},
      {TcADLMatchType::mtReferenceSection, "TSnomedArchetypeData"},
      {TcADLMatchType::mtString, "TStringArchetypeData"}};
  for (const auto& [kind, cls] : constraints) {
    TDataElement* e = AddElement(root, "at0040", kind);
    // An ordinal gets one entry first, so that the class is chosen for a list that isn't empty.
    if (auto* ordinal = dynamic_cast<TOrdinalData*>(e->GetDomainDataType())) ordinal->GetOrdinalList()->Add();
    EXPECT_EQ(DataClassForElement(*e, "TRedundantData"), cls);
    // With two occurrences allowed, the element gets a repeater around it. Asked again with the
    // repeater as the second argument, the choice falls on the element's own class; otherwise each
    // repeater would hold another repeater without end.
    e->SetOccurrencesHigh(2);
    EXPECT_EQ(DataClassForElement(*e, "TRedundantData"), "TRepeatingElementData");
    EXPECT_EQ(DataClassForElement(*e, "TRepeatingElementData"), cls);
  }
}

TEST_F(DataModelTest, RepeatingElementsAndEventsMakeInstancesOnDemand) {
  NewArchetype("openEHR-EHR-OBSERVATION.test.v1", 1);
  TDataGroup* entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
  // The entry already has four items, so this element is the fifth and is found at "1.1.5".
  AddElement(entry, "at0012", TcADLMatchType::mtIntegerRange)->SetOccurrencesHigh(4);
  model.LoadArchetype(collection, 0);
  TArchetypeData* repeater = At("1.1.5");
  EXPECT_EQ(repeater->ClassName(), "TRepeatingElementData");
  // A repeating element has its first instance right after loading, whereas the events container
  // below starts empty.
  ASSERT_EQ(repeater->GetChildCount(), 1);
  EXPECT_EQ(repeater->GetChild(0)->ClassName(), "TINTArchetypeData");

  // The events container has no instance until one is addressed; instance
  // 3 of a one-instance event makes the second.
  TArchetypeData* events = At("1.1.4");
  EXPECT_EQ(events->GetChildCount(), 0);
  // After "1.1.4" for the container come the event's position and the instance number, so this
  // asks for instance 1 of the first event and thereby makes it.
  TArchetypeData* first = At("1.1.4.1.1");
  EXPECT_EQ(first->ClassName(), "TEVENTArchetypeData");
  EXPECT_EQ(events->GetChildCount(), 1);
  TArchetypeData* second = At("1.1.4.1.3");
  EXPECT_EQ(events->GetChildCount(), 2);
  EXPECT_NE(second, first);
  // The object made for number 3 is the second instance, so number 2 now finds it and makes
  // nothing new.
  EXPECT_EQ(At("1.1.4.1.2"), second);
  EXPECT_FALSE(second->GetBusy());
}

TEST_F(DataModelTest, LevelOfDetailHidesDetailedNodes) {
  NewArchetype("openEHR-EHR-OBSERVATION.test.v1");
  TDataGroup* entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
  entry->GetItem(1)->SetLevelOfDetail(2);  // at0005
  entry->GetItem(2)->SetLevelOfDetail(1);  // at0006
  model.LoadArchetype(collection, 0);
  TRootArchetypeData& root = model.GetController().RootData();
  // The command shows details up to level 1. The Boolean has level 2 and is hidden, the quantity
  // has level 1 and stays, and a node of level 0 isn't touched by the setting.
  root.Command(kCmdLevelOfDetail, "", 1, "");
  EXPECT_FALSE(At("1.1.2")->GetVisible());
  EXPECT_TRUE(At("1.1.3")->GetVisible());
  EXPECT_TRUE(At("1.1.1")->GetVisible());  // level 0: as it was
}

// --- values

TEST_F(DataModelTest, BooleansWriteSnomedCodesAndReadThemBack) {
  Load();
  auto* b = static_cast<TBooleanArchetypeData*>(At("1.1.2"));
  EXPECT_FALSE(b->HasValue());
  b->Value = TBooleanArchetypeData::kUnknown;
  Ref<IOBX> obx = NewOBX();
  b->WriteOBX(obx);
  EXPECT_EQ(obx->GetValue_Type(), "CE");
  EXPECT_EQ(FirstCE(obx)->GetText(), "Uncertain");
  EXPECT_EQ(FirstCE(obx)->GetIdentifier(), "64957009");
  EXPECT_EQ(FirstCE(obx)->GetNameOfCodingSystem(), "SNOMED-CT");
  // The value is changed before reading back, so the comparison can only succeed if ReadOBX really
  // set it.
  b->Value = TBooleanArchetypeData::kTrue;
  b->ReadOBX(obx);
  EXPECT_EQ(b->Value, TBooleanArchetypeData::kUnknown);
  // With an empty identifier the text decides, and its case doesn't matter: "TRUE" is read as
  // true.
  b->ReadOBX(BooleanOBX("", "TRUE"));
  EXPECT_EQ(b->Value, TBooleanArchetypeData::kTrue);
  EXPECT_EQ(b->GetValue()->AsBooleanValue()->GetValue(), TOCLBool::oclTrue);
  // The coded types of v2.5 on read as CE.
  for (const char* type : {"CWE", "CNE"}) {
    // Starts each round from the opposite value; otherwise the second type would pass on what the
    // first had left.
    b->Value = TBooleanArchetypeData::kTrue;
    b->ReadOBX(BooleanOBX("64100000", "False", type));
    EXPECT_EQ(b->Value, TBooleanArchetypeData::kFalse) << type;
  }
}

TEST_F(DataModelTest, AYesNoBooleanStartsFalse) {
  NewArchetype("openEHR-EHR-OBSERVATION.test.v1");
  TDataGroup* entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
  // The flag gives the Boolean the value False from the start, so it is written although nobody
  // answered. Without the flag a new Boolean has no value and writes nothing.
  static_cast<TBooleanData*>(static_cast<TDataElement*>(entry->GetItem(1))->GetDomainDataType())->SetUseYesNo(true);
  model.LoadArchetype(collection, 0);
  auto w = Writer();
  model.WriteResult(*w, "X");
  ASSERT_EQ(w->GetModel().GetOBXCount(), 2);  // the entry header and the Boolean
  Ref<IOBX> obx = w->GetModel().GetOBXItem(1);
  // Sub-IDs in the result start at the entry, not at the host: "1.1.2" in the model is "1.2" here.
  EXPECT_EQ(obx->GetObservation_SubID(), "1.2");
  EXPECT_EQ(FirstCE(obx)->GetText(), "False");
}

TEST_F(DataModelTest, QuantityComparatorsAndFlags) {
  Load();
  auto* pq = static_cast<TPQArchetypeData*>(At("1.1.3"));
  struct Case {
    std::string value;
    double expected;  // NAN: the GELLO null
  };
  // The shift is one unit of the last decimal place: with one place "<5" gives 5 - 0.1 = 4.9 and
  // ">5" gives 5 + 0.1 = 5.1. An equals sign gives null instead of 5.
  for (const Case& c : std::vector<Case>{{"<5", 4.9}, {">5", 5.1}, {"=5", NAN}, {"5", 5}, {"1-5", -1}}) {
    pq->Value = c.value;
    Ref<IOCLAny> v = pq->GetValue();
    // NAN is not equal to itself, so the marker for null has to be tested with isnan.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(v->IsNull()) << c.value;
    } else {
      Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(v);
      ASSERT_TRUE(q) << c.value;
      EXPECT_NEAR(q->GetQuantityValue()->GetValue(), c.expected, 1e-9) << c.value;
      EXPECT_EQ(q->GetQuantityUnit()->GetValue(), "kg");
    }
  }
  // Measured against the range 10-20. Both bounds belong to the range, so 10 and 20 get no flag,
  // and the further a value lies outside, the more signs it gets: 25 one, 35 two, 45 three.
  for (auto [value, flag] : std::vector<std::pair<std::string, std::string>>{
           {"25", "+"}, {"35", "++"}, {"45", "+++"}, {"8", "-"}, {"5", "--"}, {"3", "---"}, {"20", ""}, {"10", ""}}) {
    pq->Value = value;
    pq->ReferenceRange = "10-20";
    Ref<IOBX> obx = NewOBX();
    pq->WriteOBX(obx);
    EXPECT_EQ(obx->GetAbnormal_Flags(0), flag) << value;
    EXPECT_EQ(obx->GetValue_Type(), "NM");
  }
  TebErrors errors;
  // Rules can calculate with "<5", as shown above, yet validation still reports it. It does so
  // with severity 1, lower than the 2 that a failed validity rule gets.
  pq->Value = "<5";
  pq->Validate(&errors);
  ASSERT_EQ(errors.Items.size(), 1u);
  EXPECT_EQ(errors.Items[0].Severity, 1);
  EXPECT_THAT(errors.Items[0].Message, HasSubstr("does not appear to be numeric \"<5\""));
}

TEST_F(DataModelTest, AStructuredNumberKeepsItsSeparator) {
  Load();
  auto* pq = static_cast<TPQArchetypeData*>(At("1.1.3"));
  // The components of an SN are comparator, first number, separator and second number. Here the
  // comparator is empty, and the rest joins to "1-5".
  pq->ReadOBX(ParseOBX("OBX|1|SN|W^Weight^L|1|^1^-^5|kg"));
  EXPECT_EQ(pq->Value, "1-5");
  Ref<IOBX> out = NewOBX();
  pq->WriteOBX(out);
  // The type follows from the value's form: a plain number goes out as NM, but "1-5" needs the
  // separate components of an SN.
  EXPECT_EQ(out->GetValue_Type(), "SN");
  Ref<IHL7SN> sn = As<IHL7SN>(As<IOBXValues>(out)->GetObservationValue(0));
  EXPECT_EQ(sn->GetNum1(), "1");
  EXPECT_EQ(sn->GetSeparator(), "-");
  EXPECT_EQ(sn->GetNum2(), "5");

  pq->ReadOBX(ParseOBX("OBX|1|SN|W^Weight^L|1|>^5|kg"));
  // Reading puts the comparator behind the number. GetValue accepts it on either side, so "5>"
  // still means 5.1, just as ">5" does.
  EXPECT_EQ(pq->Value, "5>");
  Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(pq->GetValue());
  ASSERT_TRUE(q);
  EXPECT_NEAR(q->GetQuantityValue()->GetValue(), 5.1, 1e-9);
}

TEST_F(DataModelTest, DatesAndStringsRoundTrip) {
  NewArchetype("openEHR-EHR-OBSERVATION.test.v1");
  TDataGroup* entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
  AddElement(entry, "at0013", TcADLMatchType::mtDateTime);
  model.LoadArchetype(collection, 0);
  auto* date = static_cast<TDateArchetypeData*>(At("1.1.5"));
  // The length decides the type: 8 digits are a date and go out as DT, 14 digits include the time
  // and go out as TS.
  for (const std::string value : {"20240131", "20240131101500"}) {
    date->Value = value;
    Ref<IOBX> obx = NewOBX();
    date->WriteOBX(obx);
    EXPECT_EQ(obx->GetValue_Type(), value.size() == 8 ? "DT" : "TS");
    date->Value.clear();
    date->ReadOBX(obx);
    EXPECT_EQ(date->Value, value);
  }

  auto* text = static_cast<TStringArchetypeData*>(At("1.1.1.1.1"));
  // Blanks alone don't count as a value, so such a string is left out of the result.
  text->Value = "   ";
  EXPECT_FALSE(text->HasValue());
  text->Value = "hello";
  Ref<IOBX> obx = NewOBX();
  text->WriteOBX(obx);
  text->Value.clear();
  text->ReadOBX(obx);
  EXPECT_EQ(text->Value, "hello");

  // Highlighting is no part of a plain string, nor of what the rules see.
  const struct {
    const char *segment, *value;
  } read[] = {{"OBX|1|FT|X^Y||a\\H\\b\\N\\c", "abc"},
              {"OBX|1|ST|X^Y||a\\H\\b\\N\\c", "abc"},
              {"OBX|1|NM|X^Y||12", "abc"},  // not read: the value stays
              {"OBX|1|FT|X^Y||plain text", "plain text"}};
  for (const auto& r : read) {
    text->ReadOBX(ParseOBX(r.segment));
    EXPECT_EQ(text->Value, r.value) << r.segment;
    EXPECT_EQ(As<IOCLString>(text->GetValue())->GetValue(), r.value) << r.segment;
  }
}

// --- writing

TEST_F(DataModelTest, AModelWithoutValuesWritesOnlyTwoNotes) {
  Load();
  // Asking for an object doesn't give it a value, so the quantity must not turn up in the result.
  At("1.1.3");
  static_cast<TStringArchetypeData*>(At("1.1.1.1.1"))->Value = "  ";
  auto w = Writer();
  model.WriteResult(*w, "P");
  // The two notes carry the prefix passed to WriteResult. No header is written either: the entry
  // group gets its OBX only if something below it has a value.
  EXPECT_THAT(w->GetLines(), ElementsAre("P: TQvArchetypeDataModel", "P: TRootArchetypeData"));
  EXPECT_EQ(w->GetModel().GetOBXCount(), 0);
}

TEST_F(DataModelTest, EachArchetypeWritesSubIDsFromOne) {
  Load("openEHR-EHR-OBSERVATION.one.v1");
  Load("openEHR-EHR-OBSERVATION.two.v1");
  // 0 is a real answer, the code for true, and must not be taken for an empty value.
  static_cast<TBooleanArchetypeData*>(At("1.1.2"))->Value = 0;
  static_cast<TBooleanArchetypeData*>(At("2.1.2"))->Value = 1;
  auto w = Writer();
  model.WriteResult(*w, "");
  std::vector<std::string> subIDs;
  for (int32_t i = 0; i < w->GetModel().GetOBXCount(); ++i)
    subIDs.push_back(w->GetModel().GetOBXItem(i)->GetObservation_SubID());
  // Each archetype gives a header "1" and its Boolean "1.2". The numbers start again for the
  // second one, so a sub-ID alone doesn't tell which archetype it belongs to.
  EXPECT_THAT(subIDs, ElementsAre("1", "1.2", "1", "1.2"));
  Ref<IOBX> header = w->GetModel().GetOBXItem(0);
  // With RP segments switched on in Writer, the entry group is itself an OBX, of type RP and
  // marked "ENTRY".
  EXPECT_EQ(header->GetValue_Type(), "RP");
  EXPECT_EQ(header->GetObservation_Identifier()->GetIdentifier(), "ENTRY");
}

TEST_F(DataModelTest, RepeatedEventsCountTheirInstances) {
  Load();
  // Under sub-ID 1.2 (events as the entry's second item), the second
  // instance of the first event is 1.2.1.2.
  auto* events = static_cast<TEventsArchetypeData*>(At("1.1.4"));
  // These look-ups also create the two instances: events "1.1.4", first event, instance 1 or 2,
  // then its string.
  static_cast<TStringArchetypeData*>(At("1.1.4.1.1.1"))->Value = "a";
  static_cast<TStringArchetypeData*>(At("1.1.4.1.2.1"))->Value = "b";
  auto w = Writer();
  events->WriteResult(*w, "1.2");
  std::vector<std::string> subIDs;
  for (int32_t i = 0; i < w->GetModel().GetOBXCount(); ++i)
    subIDs.push_back(w->GetModel().GetOBXItem(i)->GetObservation_SubID());
  EXPECT_THAT(subIDs, ElementsAre("1.2.1.1", "1.2.1.1.1", "1.2.1.2", "1.2.1.2.1"));
}

TEST_F(DataModelTest, ASingleEventIsWrittenWithoutInstanceNumber) {
  Load("openEHR-EHR-OBSERVATION.test.v1", 1);
  auto* events = static_cast<TEventsArchetypeData*>(At("1.1.4"));
  static_cast<TStringArchetypeData*>(At("1.1.4.1.1.1"))->Value = "a";
  auto w = Writer();
  events->WriteResult(*w, "1.2");
  ASSERT_GE(w->GetModel().GetOBXCount(), 1);
  EXPECT_EQ(w->GetModel().GetOBXItem(0)->GetObservation_SubID(), "1.2.1");
}

// --- validation

TEST_F(DataModelTest, GroupCardinalityIsValidated) {
  NewArchetype("openEHR-EHR-OBSERVATION.test.v1");
  // Goes down through OBSERVATION and "data" to the CLUSTER, each the first item of its parent.
  TDataGroup* cluster = static_cast<TDataGroup*>(
      static_cast<TDataGroup*>(static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0))
                                   ->GetItem(0))
          ->GetItem(0));
  // At least one and at most two of the cluster's items may have a value; with the two strings
  // added below it has three.
  cluster->SetCardinalityLow(1);
  cluster->SetCardinalityHigh(2);
  AddElement(cluster, "at0014", TcADLMatchType::mtString);
  AddElement(cluster, "at0015", TcADLMatchType::mtString);
  model.LoadArchetype(collection, 0);
  TebErrors errors;
  model.Validate(errors);
  ASSERT_EQ(errors.Items.size(), 1u);
  // The term has no code of its own here, so the class and name stand in.
  EXPECT_EQ(errors.Items[0].Message, "TSectionHeaderArchetypeData:CLUSTER must have values");
  // Fills all three strings, one more than the upper limit, which gives "allows 2 has 3".
  for (const std::string p : {"1.1.1.1.1", "1.1.1.1.2", "1.1.1.1.3"})
    static_cast<TStringArchetypeData*>(At(p))->Value = "x";
  // Emptied between the runs, so the count that follows is that of the second validation alone.
  errors.Items.clear();
  model.Validate(errors);
  ASSERT_EQ(errors.Items.size(), 1u);
  EXPECT_EQ(errors.Items[0].Message, "Cluster has too many values allows 2 has 3");
  EXPECT_TRUE(At("1.1.1.1")->GetHasError());
}

// --- updates

TEST_F(DataModelTest, UpdatesApplyOnceByVersion) {
  Load();
  // An update names the version it was based on. The object is new and has version 0, so this one
  // fits, and accepting it raises the version to 1.
  auto update = MakeRef<TTestUpdate>("1.1.2", BooleanOBX("31874001", "True"), "ann", 0);
  ASSERT_TRUE(model.GetController().ApplyUpdate(update)) << update->error;
  auto* target = static_cast<TBooleanArchetypeData*>(At("1.1.2"));
  EXPECT_EQ(target->Value, TBooleanArchetypeData::kTrue);
  EXPECT_EQ(target->GetVersion(), 1);
  EXPECT_EQ(target->GetEditedBy(), "ann");

  // An accepted update is also queued for the other side, with the new version and the editor who
  // made the change. Its sub-ID is the full model path, unlike the shorter sub-IDs of a written
  // result.
  ASSERT_EQ(model.GetController().OutgoingUpdates.size(), 1u);
  Ref<IOutGoingUpdate> out = model.GetController().OutgoingUpdates[0];
  EXPECT_EQ(out->GetPath(), "1.1.2");
  EXPECT_EQ(out->GetSegment()->GetObservation_SubID(), "1.1.2");
  EXPECT_EQ(out->GetVersion(), 1);
  EXPECT_EQ(out->GetSegmentName(), "OBX");
  EXPECT_EQ(out->GetEditedBy(), "ann");

  // An update built from the outgoing one reaches the same object.
  auto echo = MakeRef<TTestUpdate>(out->GetPath(), out->GetSegment(), "bob", out->GetVersion());
  EXPECT_TRUE(model.GetController().ApplyUpdate(echo)) << echo->error;
  EXPECT_EQ(target->GetVersion(), 2);

  // Version 0 is behind the current 2. The refusal names both versions and the last editor, and
  // the value stays true.
  auto again = MakeRef<TTestUpdate>("1.1.2", BooleanOBX("64100000", "False"), "cy", 0);
  EXPECT_FALSE(model.GetController().ApplyUpdate(again));
  EXPECT_EQ(again->error, "Current version is 2, your version is 0, last edited by \"bob\"");
  EXPECT_EQ(target->Value, TBooleanArchetypeData::kTrue);

  // A version ahead of the object is refused as well: 5 against 0. The two must be equal. The
  // editor is empty because nobody has changed this object.
  auto stale = MakeRef<TTestUpdate>("1.1.3", BooleanOBX("1", "x"), "cy", 5);
  EXPECT_FALSE(model.GetController().ApplyUpdate(stale));
  EXPECT_THAT(stale->error, EndsWith("last edited by \"\""));
}

TEST_F(DataModelTest, FirstVersionIsRefusedAfterIt) {
  Load();
  auto update = MakeRef<TTestUpdate>("1.1.2", BooleanOBX("31874001", "True"), "ann", 0);
  ASSERT_TRUE(model.GetController().ApplyUpdate(update));
  // The same content sent twice isn't recognised as harmless: the first update raised the version
  // to 1, so the second, still based on 0, is refused.
  auto twice = MakeRef<TTestUpdate>("1.1.2", BooleanOBX("31874001", "True"), "ann", 0);
  EXPECT_FALSE(model.GetController().ApplyUpdate(twice));
  EXPECT_EQ(twice->error, "Current version is 1, your version is 0, last edited by \"ann\"");
}

TEST_F(DataModelTest, BadPathsAreReportedAsErrorTexts) {
  Load("openEHR-EHR-OBSERVATION.one.v1");
  Load("openEHR-EHR-OBSERVATION.two.v1");
  struct Case {
    std::string path, starts, contains;
  };
  // ApplyUpdate doesn't let these exceptions out; it returns false, and the text is the
  // exception's class name, a colon and the message. Two archetypes are loaded, so a path starting
  // with 3 is out of range, and the first host has no ninth child.
  for (const Case& c : std::vector<Case>{{"3.1", "EAssertionFailed:", "Root path is out of range"},
                                         {"x.1", "EConvertError:", "'x' is not a valid integer value"},
                                         {"1.9", "EAssertionFailed:", "Assertion failure"},
                                         {"", "EAssertionFailed:", "Assertion failure"}}) {
    auto update = MakeRef<TTestUpdate>(c.path, BooleanOBX("1", "x"), "ann", 0);
    EXPECT_FALSE(model.GetController().ApplyUpdate(update)) << c.path;
    EXPECT_THAT(update->error, StartsWith(c.starts)) << c.path;
    EXPECT_THAT(update->error, HasSubstr(c.contains)) << c.path;
    EXPECT_EQ(model.GetController().LastError, update->error);
  }
  TArchetypeData* entry = nullptr;
  // A path with just the archetype's number leads to its entry group, not to the host. Paths count
  // from 1 and GetChild from 0, so "2" is child 1 of the root and then its child 0.
  model.GetController().FindTarget("2", entry);
  EXPECT_EQ(entry, model.GetController().RootData().GetChild(1)->GetChild(0));
}

TEST_F(DataModelTest, AHostWithoutEntryGroupRefusesUpdates) {
  NewArchetype("openEHR-EHR-OBSERVATION.flat.v1");
  TDataGroup* root = archetype->GetDefinition()->GetRootGroup();
  // Takes out the OBSERVATION group and puts an element directly under the root. Loading still
  // works, but the host then has no entry group, and the update is refused for that reason.
  root->DeleteChild(0);
  AddElement(root, "at0004", TcADLMatchType::mtString);
  model.LoadArchetype(collection, 0);
  auto update = MakeRef<TTestUpdate>("1.1", BooleanOBX("1", "x"), "ann", 0);
  EXPECT_FALSE(model.GetController().ApplyUpdate(update));
  EXPECT_THAT(update->error, EndsWith(":No entry group for this archetype"));
}

TEST_F(DataModelTest, ALocalChangeTravelsWithTheCurrentVersion) {
  Load();
  auto* text = static_cast<TStringArchetypeData*>(At("1.1.1.1.1"));
  text->Value = "typed";
  // MarkModified reports the change to the controller, which then has its Changed flag set and one
  // update queued.
  text->MarkModified();
  EXPECT_TRUE(model.GetController().Changed);
  ASSERT_EQ(model.GetController().OutgoingUpdates.size(), 1u);
  Ref<IOutGoingUpdate> out = model.GetController().OutgoingUpdates[0];
  EXPECT_EQ(out->GetPath(), "1.1.1.1.1");
  // A local change doesn't raise the version: it goes out with the version it is based on, here 0,
  // just as an incoming update is expected to do.
  EXPECT_EQ(out->GetVersion(), 0);
  EXPECT_EQ(out->GetSegment()->GetValue_Type(), "ST");
}

// --- loading and rules

TEST_F(DataModelTest, AWrittenResultLoadsBackIntoANewModel) {
  Load();
  static_cast<TBooleanArchetypeData*>(At("1.1.2"))->Value = TBooleanArchetypeData::kFalse;
  static_cast<TPQArchetypeData*>(At("1.1.3"))->Value = "<5";
  static_cast<TStringArchetypeData*>(At("1.1.1.1.1"))->Value = "Ann";
  auto w = Writer();
  model.WriteResult(*w, "");
  THL7ComboBase combo;
  w->GetModel().BuildResultMessage(combo, false);

  // A second model built from the same definition. Its objects are separate and start empty, so
  // whatever they hold afterwards came through the message text.
  TQvArchetypeDataModel other;
  TArchetypeContainerHost& host = other.LoadArchetype(collection, 0);
  Ref<IArchetypedMessageReader> reader = CreateArchetypedMessageReader();
  reader->ReadHL7String(combo.GetMessageText(), 0);
  TArchetypeNode* node = nullptr;
  ASSERT_TRUE(reader->FindArchetypedDataNode("openEHR-EHR-OBSERVATION.test.v1", "1", node, 0))
      << reader->GetStructureText();
  // Copies the values of the parsed node into the matching objects below the host and marks them
  // as loaded, which later decides the result status.
  host.LoadSubtree(*node);
  TArchetypeData* target = nullptr;
  other.GetController().FindTarget("1.1.2", target);
  EXPECT_EQ(static_cast<TBooleanArchetypeData*>(target)->Value, TBooleanArchetypeData::kFalse);
  EXPECT_TRUE(target->GetLoaded());
  // An SN is kept as first number, comparator, separator and second
  // number: "<5" comes back as "5<", which reads the same.
  other.GetController().FindTarget("1.1.3", target);
  EXPECT_EQ(static_cast<TPQArchetypeData*>(target)->Value, "5<");
  EXPECT_NEAR(As<IOCLPhysicalQuantity>(target->GetValue())->GetQuantityValue()->GetValue(), 4.9, 1e-9);
  other.GetController().FindTarget("1.1.1.1.1", target);
  EXPECT_EQ(static_cast<TStringArchetypeData*>(target)->Value, "Ann");

  // A loaded value changed since is written with status "C".
  Ref<IOBX> obx = NewOBX();
  // The target is still the string found last. Being loaded and now modified, it is written as a
  // correction; RESET_EDIT takes back the modified state, and the status returns to "F".
  target->MarkModified();
  target->WriteOBX(obx);
  EXPECT_EQ(obx->GetObserv_Results_Status(), "C");
  target->Command(kCmdText, "RESET_EDIT", 0, target->GetPath());
  target->WriteOBX(obx);
  EXPECT_EQ(obx->GetObserv_Results_Status(), "F");
}

TEST_F(DataModelTest, RulesRunWhenAValueChanges) {
  NewArchetype("openEHR-EHR-OBSERVATION.test.v1");
  TDataGroup* entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
  // Stores a rule as GELLO text. The rules are set before the archetype is loaded, because the
  // initialisation rule already runs while loading.
  auto rule = [](TConstraint* c, const std::string& text) {
    c->SetLanguage("gello");
    c->SetExpressionText(text);
  };
  rule(entry->GetItem(1)->GetisVisible(), "1 = 2");               // the Boolean hides
  rule(entry->GetItem(2)->GetisCalculated(), "'12.5'");          // not a quantity: ignored
  rule(entry->GetItem(2)->GetisValid(), "Factory.AnnotatedBoolean(false, 'too heavy')");
  rule(static_cast<TDataElement*>(entry->GetItem(1))->GetOnInitialize(), "true");
  // A change below passes up to the entry only through groups that bubble.
  TDataGroup* data = static_cast<TDataGroup*>(entry->GetItem(0));
  data->SetBubbleEventsUp(true);
  static_cast<TDataGroup*>(data->GetItem(0))->SetBubbleEventsUp(true);
  model.LoadArchetype(collection, 0);
  auto* b = static_cast<TBooleanArchetypeData*>(At("1.1.2"));
  EXPECT_EQ(b->Value, TBooleanArchetypeData::kTrue);  // the initialisation rule ran
  EXPECT_TRUE(b->Initialized);
  // The visibility rule is false from the start, but it hasn't run yet: loading leaves the Boolean
  // visible, and only a change triggers the rule.
  EXPECT_TRUE(b->GetVisible());
  auto* text = static_cast<TStringArchetypeData*>(At("1.1.1.1.1"));
  text->Value = "x";
  // The change passes from the string through the cluster and "data" up to the entry, whose items
  // then have their rules run. That hides the Boolean, although it wasn't changed itself.
  text->MarkModified();
  EXPECT_FALSE(b->GetVisible());
  // The calculation yields the string '12.5', which a quantity doesn't take over, so the value
  // stays empty.
  EXPECT_EQ(static_cast<TPQArchetypeData*>(At("1.1.3"))->Value, "");
  TebErrors errors;
  At("1.1.3")->Validate(&errors);
  ASSERT_EQ(errors.Items.size(), 1u);
  // The message comes from the annotated Boolean: the rule returns false together with the text
  // that the user is to see.
  EXPECT_EQ(errors.Items[0].Message, "too heavy");
  EXPECT_EQ(errors.Items[0].Severity, 2);
}

TEST_F(DataModelTest, AHostLoadsFromAnotherFormsObservation) {
  Load();
  static_cast<TBooleanArchetypeData*>(At("1.1.2"))->Value = TBooleanArchetypeData::kUnknown;
  static_cast<TStringArchetypeData*>(At("1.1.1.1.1"))->Value = "Ann";
  TQvArchetypeDataModel other;
  TArchetypeContainerHost& host = other.LoadArchetype(collection, 0);
  // Passes the values straight from one model's entry to the other's host, without HL7 text in
  // between. Afterwards the objects count as not loaded, unlike those filled by LoadSubtree.
  host.LoadFromObservation(At("1.1")->CreateObservation(), true);
  TArchetypeData* target = nullptr;
  other.GetController().FindTarget("1.1.2", target);
  EXPECT_EQ(static_cast<TBooleanArchetypeData*>(target)->Value, TBooleanArchetypeData::kUnknown);
  EXPECT_FALSE(target->GetLoaded());  // RESET_EDIT
  other.GetController().FindTarget("1.1.1.1.1", target);
  EXPECT_EQ(static_cast<TStringArchetypeData*>(target)->Value, "Ann");
}

// --- hostile definitions

TEST_F(DataModelTest, ReferencesBackOrFanningOutAreRefused) {
  // This archetype is loaded first and given a value, so the end of the test can show that the
  // refused loads left it alone.
  Load("openEHR-EHR-OBSERVATION.good.v1");
  static_cast<TBooleanArchetypeData*>(At("1.1.2"))->Value = TBooleanArchetypeData::kTrue;

  // A cluster that holds a reference to itself.
  NewArchetype("openEHR-EHR-OBSERVATION.cycle.v1");
  TDataGroup* entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
  TDataGroup* cluster = static_cast<TDataGroup*>(static_cast<TDataGroup*>(entry->GetItem(0))->GetItem(0));
  // The reference points to the cluster that contains it. Following it would build the cluster
  // inside itself without end, so loading stops and names the group.
  static_cast<TUseNodeData*>(AddElement(cluster, "at0099", TcADLMatchType::mtUseNode)->GetDomainDataType())
      ->SetNodePath("/OBSERVATION/data/CLUSTER");
  try {
    model.LoadArchetype(collection, collection->GetCount() - 1);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("refers back into group \"CLUSTER\""));
  }

  // Twenty levels of groups, each referring twice to the next.
  NewArchetype("openEHR-EHR-OBSERVATION.fan.v1");
  entry = static_cast<TDataGroup*>(archetype->GetDefinition()->GetRootGroup()->GetItem(0));
  // No level refers back, so a check for cycles finds nothing here. But each reference is
  // expanded, and the groups double per level: from L0 alone come 1 + 2 + 4 and so on up to 2^19,
  // or 1,048,575 groups. A limit on the number of data objects has to stop this.
  for (int i = 0; i < 20; ++i) {
    TDataGroup* level = AddGroup(entry, "L" + std::to_string(i), "");
    // The last level, i = 19, gets no references, because there is no L20 to point to.
    for (int k = 0; k < 2 && i < 19; ++k)
      static_cast<TUseNodeData*>(AddElement(level, "", TcADLMatchType::mtUseNode)->GetDomainDataType())
          ->SetNodePath("/OBSERVATION/L" + std::to_string(i + 1));
  }
  try {
    model.LoadArchetype(collection, collection->GetCount() - 1);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("data objects"));
  }

  // The archetype loaded before is there as it was.
  EXPECT_EQ(model.GetController().RootData().GetChildCount(), 1);
  EXPECT_EQ(static_cast<TBooleanArchetypeData*>(At("1.1.2"))->Value, TBooleanArchetypeData::kTrue);
  // The objects of the refused loads are no longer counted; otherwise they would use up the limit
  // for later archetypes.
  EXPECT_LT(model.GetController().ObjectCount, 100);
}

// --- observation

TEST_F(DataModelTest, TheObservationOfADataObject) {
  Load();
  TArchetypeData* entry = At("1.1");
  Ref<IOCLObservation> obs = entry->CreateObservation();
  // The four components are the entry's items "1.1.1" to "1.1.4". GetComponent counts from 0, so 3
  // is the last valid index and 4 throws.
  EXPECT_EQ(obs->GetComponentCount()->GetIntegerValue(), 4);
  EXPECT_EQ(obs->GetArchetypeId()->GetValue(), "openEHR-EHR-OBSERVATION.test.v1");
  Ref<IOCLObservation> component = obs->GetComponent(NewOCLInteger(0));
  // Self leads from the interface to the object behind it, which shows that the component stands
  // for the model's own data object.
  EXPECT_EQ(static_cast<TDataObjectObservation*>(component->Self())->GetData(), At("1.1.1"));
  EXPECT_THROW(obs->GetComponent(NewOCLInteger(4)), std::out_of_range);

  // Without a value: the empty OBX of the first position.
  Ref<IOCLObservation> empty = At("1.1.2")->CreateObservation();
  EXPECT_EQ(empty->GetValueType()->GetValue(), "");
  EXPECT_EQ(empty->GetDisplayString({})->GetValue(), "TBA for ");

  // 0 stands for true, so the coded value of the new observation must contain 31874001, the code
  // that the update tests send with the text "True".
  static_cast<TBooleanArchetypeData*>(At("1.1.2"))->Value = 0;
  Ref<IOCLObservation> b = At("1.1.2")->CreateObservation();
  EXPECT_EQ(b->GetValueType()->GetValue(), "CE");
  EXPECT_EQ(b->GetDisplayString({})->GetValue(), "TBA for CE");
  EXPECT_EQ(b->GetValueAsSD()->AsString().find("31874001") != std::string::npos, true);
  EXPECT_EQ(b->GetNoSubIDFlag()->GetValue(), TOCLBool::oclTrue);
}

}  // namespace
}  // namespace qv
