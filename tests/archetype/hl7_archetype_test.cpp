// The HL7 archetype message: reading a hand-made ADL^A01, its defaults,
// look-ups and paths, and the round trips model -> message -> model.
#include <gtest/gtest.h>

#include <cmath>

#include <clocale>
#include <filesystem>
#include <functional>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/hl7_archetype.h"
#include "archetype/hl7_archetype_to_model.h"
#include "archetype/model_walk.h"
#include "archetype/ontology.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_values.h"
#include "util/date_time.h"

namespace qv {
namespace {

// Each segment gets its own "\r", the HL7 segment end, and the MSH in front makes the text a
// message of its own. Appending one result to another therefore gives two messages in one text,
// which a later test relies on. An empty list gives the bare MSH, to which segments built at run
// time can be added.
std::string Message(std::initializer_list<const char*> segments) {
  std::string text = "MSH|^~\\&|A|B|C|D|20070101||ADL^A01|1|P|2.3\r";
  for (const char* s : segments) text += std::string(s) + "\r";
  return text;
}

// ZDG-2 and ZDE-2 hold the dotted path, ZDE-7 the units of a quantity, ZDE-8 the match type,
// ZDE-10 its value and ZDE-11 the items of an ordinal. The paths leave gaps (1.1, 1.5, 1.7) while
// the elements under the third child say 1.3.x, so position and number can be told apart. Many
// tests below depend on these codes, counts and paths.
const std::string kHandMade = Message({
    "ZAD|demo.v1^^L|1|3||||2||||||Ann^Author||20061231|20070215120000",
    "ZDG||1|DATAGROUP|OBSERVATION||at0000",
    "ZDE||1.1|at0001|NM~CE~FT||||mtIntegerRange||..10",
    "ZDE||1.5|at0002|||||mtIntegerRange||5..10",
    "ZDG||1.7|DATAGROUP|data|Ordered^^L~Unique^^L|at0003|2^25",
    "ZDE||1.3.1|at0004||0^1||kg^^^^^^0.0..200.0~g^^^^^^0..1000|mtQuantity||mass",
    "ZDE||1.3.2|at0005|||||mtOrdinalChoice|||at0010^^local^1^^Ordinal~at0011^^local^2^^Ordinal",
    "ZTD|at0000|en|Demo|Demo archetype",
    "ZTD|at0003|en|Readings|",
    "ZTD|at0010|en|Ten|",
    "ZTB|at0003|SNOMED-CT^^L|123^Readings^SNOMED-CT",
    "ZCD|ac0001|en|Units|Unit query",
    "ZCB|ac0001|SNOMED-CT^^L|is_a 123",
});

// The converter hands its result back through the out parameter. Nothing is caught here, so a test
// that expects a refusal sees the converter's own exception.
Ref<IArchetypeCollection> Convert(const Ref<IQvArchetype>& source) {
  Ref<IArchetypeCollection> out;
  CreateHL7ArchetypeToModel()->Convert(source, out);
  return out;
}

Ref<IQvArchetype> Loaded(const std::string& text) {
  Ref<IQvArchetype> a = MakeRef<TQvArchetype>();
  a->LoadFromText(text);
  return a;
}

// Parts left out of the message show up as model values: an element without occurrences reads as
// 1..1, the range "..10" gets the low end 0, and a group without a cardinality becomes
// 1..2147483647, the largest signed 32-bit integer.
TEST(HL7Archetype, HandMadeMessageOpensWithItsDefaults) {
  Ref<IArchetypeCollection> collection = Convert(Loaded(kHandMade));
  ASSERT_EQ(collection->GetCount(), 1);
  TArchetype* a = collection->GetArchetype(0);
  EXPECT_EQ(a->GetArchetypeID(), "demo.v1");
  EXPECT_EQ(a->GetText(), "Demo");
  EXPECT_EQ(a->GetNameOfCodingSystem(), "L");
  EXPECT_EQ(a->GetDescription()->GetRevision(), "2");
  ASSERT_EQ(a->GetDescription()->GetAuthors().Count(), 1);
  // The search accepts the name anywhere in the author's text, so the way the parts of
  // "Ann^Author" are joined is left open.
  EXPECT_NE(a->GetDescription()->GetAuthors().Get(0).find("Author"), std::string::npos);
  EXPECT_EQ(a->GetDescription()->GetStatus(), TArchetypeStatus::asDraft);
  TDataGroup* root = a->GetDefinition()->GetRootGroup();
  ASSERT_EQ(root->ItemCount(), 1);
  // The model has a root group of its own: the message's group "1" is the first child of that root
  // and not the root itself.
  auto* top = dynamic_cast<TDataGroup*>(root->GetItem(0));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetOpenEHRName(), "OBSERVATION");
  EXPECT_EQ(top->GetCardinalityLow(), 1);
  EXPECT_EQ(top->GetCardinalityHigh(), 2147483647);
  // "1.1" and "1.5" are the first and second children: only the order counts.
  ASSERT_EQ(top->ItemCount(), 3);
  auto* first = dynamic_cast<TDataElement*>(top->GetItem(0));
  auto* second = dynamic_cast<TDataElement*>(top->GetItem(1));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetLocalCode(), "at0001");
  EXPECT_EQ(second->GetLocalCode(), "at0002");
  EXPECT_EQ(first->GetOccurrencesLow(), 1);
  EXPECT_EQ(first->GetOccurrencesHigh(), 1);
  auto* range = dynamic_cast<TIntegerRangeData*>(first->GetDomainDataType());
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->GetRangeLow(), 0);
  EXPECT_EQ(range->GetRangeHigh(), 10);
  // ZDE-4 lists NM~CE~FT, but the model's text has neither NM nor the order of the message, so it
  // can't be compared with the raw field.
  EXPECT_EQ(first->GetDomainDataType()->GetHL7DatatypesText(), "FT CE");
  auto* range2 = dynamic_cast<TIntegerRangeData*>(second->GetDomainDataType());
  EXPECT_EQ(range2->GetRangeLow(), 5);
  EXPECT_EQ(range2->GetRangeHigh(), 10);
  // "1.7" is the third child; its children "1.3.x" go below it by position.
  auto* data = dynamic_cast<TDataGroup*>(top->GetItem(2));
  ASSERT_NE(data, nullptr);
  // ZDG-7 "2^25" gives both ends of the cardinality, and "Ordered" among the repeats of ZDG-5 sets
  // the flag.
  EXPECT_EQ(data->GetCardinalityLow(), 2);
  EXPECT_EQ(data->GetCardinalityHigh(), 25);
  EXPECT_TRUE(data->GetOrdered());
  ASSERT_EQ(data->ItemCount(), 2);
}

TEST(HL7Archetype, ReadingKeepsUnitsOrdinalsAndTheSubmitter) {
  std::string text = kHandMade;
  // The 12 characters are "Ann^Author||": the author in ZAD-13 and the two bars around the empty
  // ZAD-14. Writing the submitter between the bars fills ZAD-14 and leaves the dates after it in
  // place. If the author in kHandMade changes, the search text and the count must follow, since
  // replace throws when find returns npos.
  text.replace(text.find("Ann^Author||"), 12, "Ann^Author|Acme^{1234}^GUID|");
  Ref<IArchetypeCollection> collection = Convert(Loaded(text));
  TArchetype* a = collection->GetArchetype(0);
  auto* data = dynamic_cast<TDataGroup*>(dynamic_cast<TDataGroup*>(a->GetDefinition()->GetRootGroup()->GetItem(0))->GetItem(2));
  // at0004 is the first element under the third child. Each repeat of ZDE-7 is one unit, with the
  // name in its first component and the range in its seventh: "kg^^^^^^0.0..200.0" gives "kg" and
  // the text "0.0..200.0", with its digits as written.
  auto* quantity = dynamic_cast<TQuantityData*>(static_cast<TDataElement*>(data->GetItem(0))->GetDomainDataType());
  ASSERT_NE(quantity, nullptr);
  EXPECT_EQ(quantity->GetPropertyType(), "mass");
  ASSERT_EQ(quantity->QuantityItemCount(), 2);
  EXPECT_EQ(quantity->GetQuantityItem(0)->GetUnits(), "kg");
  EXPECT_EQ(quantity->GetQuantityItem(0)->GetRange(), "0.0..200.0");
  EXPECT_EQ(quantity->GetQuantityItem(1)->GetUnits(), "g");
  auto* ordinal = dynamic_cast<TOrdinalData*>(static_cast<TDataElement*>(data->GetItem(1))->GetDomainDataType());
  ASSERT_NE(ordinal, nullptr);
  ASSERT_EQ(ordinal->GetOrdinalList()->GetCount(), 2);
  // "at0011^^local^2^^Ordinal" is read by component: the first is the code, the third the
  // namespace and the fourth the value.
  EXPECT_EQ(ordinal->GetOrdinalList()->GetItem(1).Code, "at0011");
  EXPECT_EQ(ordinal->GetOrdinalList()->GetItem(1).Namespace, "local");
  EXPECT_EQ(ordinal->GetOrdinalList()->GetItem(1).Value, 2);
  TSubmission* submission = a->GetDescription()->GetSubmission();
  EXPECT_EQ(submission->GetNameSpaceID(), "Acme");
  EXPECT_EQ(submission->GetUniversalID(), "{1234}");
}

// The organisation reader is state shared by later conversions, so the first half counts on no
// earlier test having left one set. It shows the built-in name, the second half the reader's.
TEST(HL7Archetype, AMessageWithoutSubmitterGetsTheSetOrganisation) {
  Ref<IArchetypeCollection> plain = Convert(Loaded(kHandMade));
  EXPECT_EQ(plain->GetArchetype(0)->GetDescription()->GetSubmission()->GetNameSpaceID(), kDefaultOrganisationName);
  EXPECT_EQ(plain->GetArchetype(0)->GetDescription()->GetSubmission()->GetUniversalIDType(), "GUID");
  SetArchetypeOrganisationReader([] { return TArchetypeOrganisation{"Clinic", "{42}"}; });
  Ref<IArchetypeCollection> set = Convert(Loaded(kHandMade));
  // Cleared as soon as the conversion is done, because a reader left in place would supply the
  // submitter in later tests too. The collection has already taken the values checked below.
  SetArchetypeOrganisationReader({});
  EXPECT_EQ(set->GetArchetype(0)->GetDescription()->GetSubmission()->GetNameSpaceID(), "Clinic");
  EXPECT_EQ(set->GetArchetype(0)->GetDescription()->GetSubmission()->GetUniversalID(), "{42}");
}

// The next code is the highest number in use plus one, not the first gap: at0000, at0003 and
// at0010 give at0011. With no terms, or with just at0000, it is at0002. The rows are pushed
// straight into the lists, so the number has to come from the rows present at the time of the
// call.
TEST(HL7Archetype, NextCodes) {
  Ref<IQvArchetype> a = MakeRef<TQvArchetype>();
  EXPECT_EQ(a->NextTermCode(), "at0002");
  a->GetTermDefinitions().push_back({"at0000", "en", "x", "", "", ""});
  EXPECT_EQ(a->NextTermCode(), "at0002");
  a->GetTermDefinitions().push_back({"at0003", "en", "x", "", "", ""});
  a->GetTermDefinitions().push_back({"at0010", "en", "x", "", "", ""});
  EXPECT_EQ(a->NextTermCode(), "at0011");
  a->GetConstraintDefinitions().push_back({"ac12345", "en", "", ""});
  EXPECT_EQ(a->NextConstraintCode(), "ac12346");
}

TEST(HL7Archetype, SaveAndReloadKeepTheTree) {
  Ref<IQvArchetype> first = Loaded(kHandMade);
  const std::string saved = first->GetMessageText();
  Ref<IQvArchetype> second = Loaded(saved);
  // Cuts off the header, so that differences in the MSH don't count and the comparison starts at
  // the ZAD. Without a ZAD, find gives npos and substr throws, which fails the test instead of
  // comparing two empty texts.
  auto body = [](const std::string& text) { return text.substr(text.find("\rZAD")); };
  EXPECT_EQ(body(second->GetMessageText()), body(saved));
  // The first archetype was never reloaded from the saved text, so a value that saving drops makes
  // the two models differ here, even where both saved texts lack it alike.
  EXPECT_EQ(Convert(second)->GetXML(), Convert(first)->GetXML());
  // The paths are renumbered from the positions.
  EXPECT_NE(saved.find("ZDE||1.2|at0002"), std::string::npos);
  EXPECT_NE(saved.find("ZDE||1.3.1|at0004"), std::string::npos);
}

TEST(HL7Archetype, TwoMessagesAndTwoZADsReadOnlyTheFirst) {
  // The first text is two messages in a row, the second text one message with two ZAD segments. In
  // both the reading stops at the second start: had group "2" been read, the root of b would have
  // two children.
  Ref<IQvArchetype> a = Loaded(kHandMade + Message({"ZAD|other.v1", "ZDG||1|DATAGROUP|X"}));
  EXPECT_EQ(a->GetZAD()->GetArchetypeID()->GetIdentifier(), "demo.v1");
  EXPECT_EQ(a->GetRootNode()->ChildCount(), 1);
  Ref<IQvArchetype> b = Loaded(Message({"ZAD|a.v1", "ZDG||1|DATAGROUP|X", "ZAD|b.v1", "ZDG||2|DATAGROUP|Y"}));
  EXPECT_EQ(b->GetRootNode()->ChildCount(), 1);
}

TEST(HL7Archetype, AssignFromAnotherSegmentIsRefused) {
  Ref<IQvArchetype> a = Loaded(kHandMade);
  // Without a source NewSegment makes an empty segment; with one, as further down, it makes a
  // copy.
  Ref<IInterface> zad = THL7ComboBase::NewSegment("ZAD", {});
  Ref<IInterface> zdg = THL7ComboBase::NewSegment("ZDG", {});
  try {
    As<IHL7Assign>(zad)->HL7Assign(zdg);
    // FAIL records the failure and returns from the test, so the handler below deals with the
    // refusal and not with this line.
    FAIL() << "assigned";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Source should support IZAD");
  }
  // A copy of the real one carries its authors and dates.
  Ref<IZAD> copy = Supports<IZAD>(THL7ComboBase::NewSegment("ZAD", a->GetZAD()));
  EXPECT_EQ(copy->GetUpdate_Date(0), "20070215120000");
  EXPECT_EQ(copy->GetAuthor(0)->GetIDNumber(), "Ann");
}

TEST(HL7Archetype, PathsLookupsAndCodes) {
  Ref<IQvArchetype> a = Loaded(kHandMade);
  // A code in brackets picks a child of the node before it. The group found is at0003, the "data"
  // group, and not OBSERVATION itself, whose code is at0000.
  EXPECT_EQ(a->FindNodeByPath("/OBSERVATION[at0003]")->GetGroup()->GetQualifier(), "at0003");
  try {
    // The error names the one step that found nothing, not the whole path, although OBSERVATION
    // before it was found.
    a->FindNodeByPath("/OBSERVATION/missing");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "\"Name:missing\" could not be found");
  }
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  // "EN" matches the row stored as "en", and the unknown terminology "other" doesn't stop the
  // look-up: the one binding there is, SNOMED-CT, is used and counts as found.
  EXPECT_TRUE(a->LookupBoundTerm("at0003", ce, "EN", "other"));
  EXPECT_EQ(ce->GetIdentifier(), "123");
  EXPECT_EQ(ce->GetNameOfCodingSystem(), "SNOMED-CT");
  Ref<IHL7CE> unbound = MakeRef<TDefaultCE>();
  // False means no binding, not an untouched result: the CE still gets the local text "Ten" and
  // the local coding system "L".
  EXPECT_FALSE(a->LookupBoundTerm("at0010", unbound, "en", "SNOMED-CT"));
  EXPECT_EQ(unbound->GetText(), "Ten");
  EXPECT_EQ(unbound->GetNameOfCodingSystem(), "L");
  EXPECT_TRUE(a->HasBinding("123", "SNOMED-CT"));
  Ref<IHL7CE> scratch = MakeRef<TDefaultCE>();
  EXPECT_THROW(a->ExportCodes({}, 4), std::runtime_error);
}

TEST(HL7Archetype, HostileMessagesFailCleanly) {
  // Each string goes in as one segment, but the third holds a "\r" of its own and so becomes two:
  // an element and another element addressed below it.
  const char* cases[] = {
      "ZDG||x.1|DATAGROUP|A",       // not a number
      "ZDG||3.1|DATAGROUP|A",       // past the children
      "ZDE||1|at1\rZDE||1.1|at2",   // below an element
      "ZDE||1|at1|||||mtNoSuchType",  // no such match type
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    // Loading and converting stand inside the one check, so it doesn't matter which of the two
    // steps refuses the message.
    EXPECT_ANY_THROW(Convert(Loaded(Message({"ZAD|x.v1", c}))));
  }
}

// Groups nested as deep as the model takes open and reopen from the saved
// file; one level more is refused as the XML reader refuses it.
TEST(HL7Archetype, GroupsNestedPastTheModelsDepthAreRefused) {
  // Builds a chain with one child per level. A depth of 2 gives the groups "1" (at0) and "1.1"
  // (at1) and the element "1.1.1" at the bottom. The strings are added by hand since an
  // initializer list can't be filled in a loop.
  auto nested = [](int depth) {
    std::vector<std::string> segments{"ZAD|deep.v1"};
    std::string path = "1";
    for (int i = 0; i < depth; ++i, path += ".1")
      segments.push_back("ZDG||" + path + "|DATAGROUP|CLUSTER||at" + std::to_string(i));
    segments.push_back("ZDE||" + path + "|at9999");
    std::string text = Message({});
    for (const std::string& s : segments) text += s + "\r";
    return text;
  };
  // The limit is 256, as the error text below shows, so this tree holds the groups at0 to at255.
  // It must open from the message and again from its own XML, which keeps the two readers at the
  // same limit.
  Ref<IArchetypeCollection> deepest = Convert(Loaded(nested(TDefinition::kMaxGroupDepth)));
  Ref<IArchetypeCollection> reopened = MakeRef<TArchetypeCollection>();
  reopened->LoadFromString(deepest->GetXML(), "deep.xml");
  EXPECT_EQ(reopened->GetXML(), deepest->GetXML());

  try {
    // One level more adds a 257th group. The codes count from 0, so the refused group is at256.
    Convert(Loaded(nested(TDefinition::kMaxGroupDepth + 1)));
    ADD_FAILURE() << "read";
  } catch (const EArchetypeTooDeep& e) {
    EXPECT_STREQ(e.what(), "Data groups are nested deeper than 256 levels at group \"at256\"");
  }
}

TEST(HL7Archetype, NewObservationHasTheFixedTree) {
  Ref<IQvArchetype> a = MakeRef<TQvArchetype>();
  a->NewArchetype("OBSERVATION");
  EXPECT_EQ(a->GetZAD()->GetVersion(), "1");
  TDefinitionNode* top = a->GetRootNode()->Child(0);
  ASSERT_EQ(top->ChildCount(), 3);
  EXPECT_EQ(top->Child(1)->GetGroup()->GetOpenEHRNodeType(), "state");
  // Attribute names and class names alternate along the path, and the last step, "items", is still
  // a group. Its first child is the element a new observation starts with.
  EXPECT_TRUE(a->FindNodeByPath("/OBSERVATION/data/EVENT_SERIES/events/EVENT/data/ITEM_LIST/items")->Child(0)->IsElement());
  EXPECT_THROW(top->Child(1)->Child(0)->Child(0)->Child(0)->AddGroup({}), std::runtime_error);
}

// Goes through the message text and not just the message object, so a value lost while writing or
// parsing the segments shows up in the XML as well.
TEST(HL7Archetype, ModelToMessageToModelKeepsTheArchetype) {
  Ref<IArchetypeCollection> original = Convert(Loaded(kHandMade));
  Ref<IQvArchetype> written = ModelToHL7Archetype(*original->GetArchetype(0));
  Ref<IArchetypeCollection> again = Convert(Loaded(written->GetMessageText()));
  EXPECT_EQ(again->GetXML(), original->GetXML());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

using test::NumberValues;

// Searches depth first from the definition and gives null when there is no element, which callers
// check before use.
TDataElement* FirstElement(TArchetype& a) { return test::FirstBelow<TDataElement>(a.GetDefinition()); }

// One element under one group, its constraint of the given kind.
std::string OneElement(TcADLMatchType kind, const std::string& value) {
  // The pointer from c_str stays valid for the call because the temporary string lives until the
  // whole return expression ends, and Message has copied the characters by then.
  return Message({"ZAD|numbers.v1^^L|1|1||||1|||||||||20070215", "ZDG||1|DATAGROUP|OBSERVATION||at0000",
                  ("ZDE||1.1|at0001|||||" + ADLMatchTypeName(kind) + "||" + value).c_str(),
                  "ZTD|at0000|en|Numbers|"});
}

void RoundTrip(TcADLMatchType kind, const std::function<void(TDomainDataType*)>& fill, const std::string& values);

// A number constraint saved as an HL7 archetype message opens again with its
// values, and the archetype saved after reading is the one saved before.
TEST(HL7Archetype, NumberConstraintsKeepTheirValuesThroughTheMessage) {
  // fill puts the constraint's values into the model, and values is the text NumberValues must
  // give for them, both before the message is written and after it is read back.
  struct Case {
    TcADLMatchType kind;
    std::function<void(TDomainDataType*)> fill;
    const char* values;
  };
  auto comparison = [](const char* sign, double value) {
    // Captures by copy, since the returned function runs long after sign and value have gone out
    // of scope. A failed ASSERT inside leaves just this function; RoundTrip then notices that the
    // values were not set.
    return [=](TDomainDataType* d) {
      auto* c = dynamic_cast<TNumericalComparatorData*>(d);
      ASSERT_NE(c, nullptr);
      c->SetOperator(sign);
      c->SetValue(value);
    };
  };
  auto list = [](std::vector<std::string> items) {
    return [=](TDomainDataType* d) {
      // The two list constraints reach their strings through different accessors, so the kind is
      // found by casting. Clearing first makes the result independent of what the match type puts
      // in a new list.
      TADLStrings* l = nullptr;
      if (auto* i = dynamic_cast<TIntegerListData*>(d)) l = &i->GetIntegers();
      if (auto* r = dynamic_cast<TExtendedListData*>(d)) l = &r->GetValues();
      ASSERT_NE(l, nullptr);
      l->Clear();
      for (const std::string& item : items) l->Add(item);
    };
  };
  auto range = [](double low, double high) {
    return [=](TDomainDataType* d) {
      auto* r = dynamic_cast<TExtendedRangeData*>(d);
      ASSERT_NE(r, nullptr);
      r->SetRangeLow(low);
      r->SetRangeHigh(high);
    };
  };
  const Case cases[] = {
      {TcADLMatchType::mtNumericalComparator, comparison(">=", 5), ">= 5"},
      {TcADLMatchType::mtNumericalComparator, comparison("<", 10), "< 10"},
      {TcADLMatchType::mtNumericalComparator, comparison("<>", 0), "<> 0"},
      {TcADLMatchType::mtNumericalComparator, comparison(">", -1.5), "> -1.5"},
      {TcADLMatchType::mtIntegerList, list({"1", "2", "3"}), "1 2 3"},
      {TcADLMatchType::mtExtendedrange, range(1.5, 2.5), "1.5..2.5"},
      {TcADLMatchType::mtExtendedrange, range(-2, 3), "-2..3"},
      {TcADLMatchType::mtExtendedList, list({"1.5", "2.5"}), "1.5 2.5"},
      {TcADLMatchType::mtExtendedList, list({"-1", "0.25"}), "-1 0.25"},
  };
  // The editor runs under the user's locale: a decimal comma there must not
  // change what the message holds or how it reads.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  std::vector<const char*> locales{"C"};
  // Takes the first decimal-comma locale that the machine has, under any of these spellings.
  // setlocale returns null for one that isn't installed; with none of them the cases run under "C"
  // alone.
  for (const char* comma : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_ALL, comma)) {
      locales.push_back(comma);
      break;
    }
  for (const char* locale : locales) {
    std::setlocale(LC_ALL, locale);
    SCOPED_TRACE(locale);
    // NumberValues formats through a C++ stream, which setlocale doesn't affect, so the expected
    // texts keep their decimal point under a comma locale too.
    for (const Case& c : cases) RoundTrip(c.kind, c.fill, c.values);
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, previous.c_str());
}

// The constraint of an element filled, saved as a message, read back.
void RoundTrip(TcADLMatchType kind, const std::function<void(TDomainDataType*)>& fill, const std::string& values) {
  SCOPED_TRACE(values);
  // An empty ZDE-10 leaves the constraint as the match type creates it, which gives fill an object
  // of the right type to write to.
  Ref<IArchetypeCollection> original = Convert(Loaded(OneElement(kind, "")));
  TDataElement* element = FirstElement(*original->GetArchetype(0));
  ASSERT_NE(element, nullptr);
  fill(element->GetDomainDataType());
  // Checks that the fill worked before anything is saved; otherwise two equal but wrong models
  // could pass. A failure here ends this round trip and the caller goes on with the next case.
  ASSERT_EQ(NumberValues(element->GetDomainDataType()), values);
  // Taken before the message is written, so the final comparison is with the archetype as it was
  // filled.
  const std::string before = original->GetXML();

  const std::string message = ModelToHL7Archetype(*original->GetArchetype(0))->GetMessageText();
  Ref<IArchetypeCollection> again = Convert(Loaded(message));
  TDataElement* back = FirstElement(*again->GetArchetype(0));
  ASSERT_NE(back, nullptr) << message;
  EXPECT_EQ(back->GetADLMatchType(), kind) << message;
  EXPECT_EQ(NumberValues(back->GetDomainDataType()), values) << message;
  EXPECT_EQ(again->GetXML(), before) << message;
}

// ZDE-10 as messages already carry it: the openEHR converter writes a
// comparison as its sign, a blank and the operand, a list with ", "; a
// message that held no value, or one that is no such constraint, opens
// with the constraint as the match type creates it.
TEST(HL7Archetype, NumberConstraintsReadFromTheirMatchValue) {
  struct Case {
    TcADLMatchType kind;
    const char* matchValue;
    const char* values;
  };
  // The operator may touch its operand ("<=2.5") or have blanks around it. Without an operator
  // ("5"), without an operand (">=") or with one that is no number (">= five") the comparison
  // stays at "> 0". The lone "1.5" is no range and leaves 0 to 2147483647, which a stream with six
  // significant digits prints as 2.14748e+09.
  const Case cases[] = {
      {TcADLMatchType::mtNumericalComparator, ">= 5", ">= 5"},
      {TcADLMatchType::mtNumericalComparator, "<=2.5", "<= 2.5"},
      {TcADLMatchType::mtNumericalComparator, " < -3 ", "< -3"},
      {TcADLMatchType::mtNumericalComparator, "", "> 0"},
      {TcADLMatchType::mtNumericalComparator, "5", "> 0"},
      {TcADLMatchType::mtNumericalComparator, ">=", "> 0"},
      {TcADLMatchType::mtNumericalComparator, ">= five", "> 0"},
      {TcADLMatchType::mtIntegerList, "1, 2, 3", "1 2 3"},
      {TcADLMatchType::mtIntegerList, "1,2,3", "1 2 3"},
      {TcADLMatchType::mtExtendedList, "1.5, 2.5", "1.5 2.5"},
      {TcADLMatchType::mtExtendedList, "", ""},
      {TcADLMatchType::mtExtendedrange, "1.5..2.5", "1.5..2.5"},
      {TcADLMatchType::mtExtendedrange, "1.5", "0..2.14748e+09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matchValue);
    Ref<IArchetypeCollection> opened = Convert(Loaded(OneElement(c.kind, c.matchValue)));
    TDataElement* element = FirstElement(*opened->GetArchetype(0));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(NumberValues(element->GetDomainDataType()), c.values);
  }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// An unreadable submission date (ZAD-16) gets the day of the reading as an
// empty one does (a day, as the message holds one, so that the next save
// writes what was read), rather than the null date the collection would save
// as a day in 1817 and read back as a real one.
TEST(HL7Archetype, AnUnreadableSubmissionDateGetsTheDayOfTheReading) {
  struct Case {
    const char* date;
    int year, month, day;  // year 0: the day of the reading
  };
  const Case cases[] = {
      {"notadate", 0, 0, 0}, {"20070230", 0, 0, 0},      {"", 0, 0, 0},
      {"20070215", 2007, 2, 15}, {"20070215120000", 2007, 2, 15}, {"2007", 2007, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const std::string zad = std::string("ZAD|dated.v1^^L|1|1||||1|||||||||") + c.date;
    // The clock is read on both sides of the conversion, so a run that passes midnight still
    // succeeds: the date may be the day before or the day after.
    const TDateTime before = Now();
    Ref<IArchetypeCollection> opened = Convert(Loaded(Message({zad.c_str()})));
    const TDateTime after = Now();
    const TDateTime date = opened->GetArchetype(0)->GetDescription()->GetSubmission()->GetDate();
    if (c.year == 0) {
      EXPECT_GE(date, std::floor(before));
      EXPECT_LE(date, std::floor(after));
      // A TDateTime counts days, with the time of day as the fraction, so equality with its own
      // floor means that no time was kept.
      EXPECT_EQ(date, std::floor(date));
    } else {
      // A time in the field is dropped, so "20070215120000" gives 15 February, and a bare year
      // starts on its first day: "2007" gives 1 January 2007.
      EXPECT_EQ(date, EncodeDate(c.year, c.month, c.day));
    }
    EXPECT_EQ(opened->GetXML().find("<date>1817"), std::string::npos);
  }
}

}  // namespace
}  // namespace qv
