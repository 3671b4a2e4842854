/*
 * Tests the nodes inside an archetype: defaults, display texts, editing of the tree, property
 * access, path lookups, resolving of references and lifetime. Most tests start from
 * ArchetypeFixture, which supplies one archetype with an empty root group, and build a small tree
 * with AddGroup and AddElement. Parents own their children, so the pointers those helpers return
 * serve as the expected results of lookups. The setup reader and the user dialogs are shared by
 * the whole program, so a test that replaces one puts it back before it ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archetype/archetype_setup.h"
#include "archetype_fixture.h"
#include "framework/user_dialogs.h"
#include "platform/sys_exceptions.h"
#include "util/date_time.h"
#include "util/exceptions.h"

namespace qv::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs f and returns the message of an exception of type E or of a class derived from it. Another
// type passes through and fails the test. When nothing is thrown the returned text matches no
// expected message, so the failure shows what went wrong.
template <class E, class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(ArchetypeIdentity, HashCodeOfTheIdentifier) {
  struct Case {
    std::string id, hash;
  };
  // The hex digits hold the characters from last to first: in "abc", 63 is c and 62 is b. The
  // lowest byte is not the plain 61 of a but 67 here and 71 for the eight-character identifier, so
  // it depends on more than that first character. Shorter identifiers are padded with zeros on the
  // left, and an empty one gives an empty hash without the prefix.
  for (const Case& c : std::vector<Case>{{"abc", "99A-0000000000636267"},
                                         {"abcdefgh", "99A-6867666564636271"},
                                         {"", ""}}) {
    auto collection = MakeRef<TArchetypeCollection>();
    TArchetype* a = collection->NewArchetype(c.id);
    a->SetArchetypeID(c.id);
    EXPECT_EQ(a->GetHashCode(), c.hash) << c.id;
  }
}

TEST(ArchetypeIdentity, HL7IdentifierFollowsTheHashSwitch) {
  auto collection = MakeRef<TArchetypeCollection>();
  TArchetype* a = collection->NewArchetype("abc");
  a->SetArchetypeID("abc");
  EXPECT_EQ(a->GetHL7Identifier(), "99A-0000000000636267");  // the switch is on by default
  // The reader answers false for this one key and hands back the supplied default for the others.
  SetArchetypeSetupReader([](std::string_view key, bool def) { return key == "USE_ARCHETYPE_HASH" ? false : def; });
  EXPECT_EQ(a->GetHL7Identifier(), "abc");
  // A null reader brings back the default, under which the hash is used. The checks before it are
  // EXPECT rather than ASSERT, so a failure there still reaches this reset and later tests are not
  // affected.
  SetArchetypeSetupReader(nullptr);
  EXPECT_EQ(a->GetHL7Identifier(), "99A-0000000000636267");
}

TEST_F(ArchetypeFixture, NewArchetypeHasItsDefaults) {
  // A separate collection is used because the fixture has already set the identifier of its own
  // archetype.
  auto fresh = MakeRef<TArchetypeCollection>();
  TArchetype* a = fresh->NewArchetype("x");
  EXPECT_EQ(a->GetArchetypeID(), "");
  EXPECT_EQ(a->GetDisplayText(), "New Archetype");
  EXPECT_EQ(a->GetUseage(), "openEHR");
  EXPECT_FALSE(a->GetPublished());
  EXPECT_EQ(a->GetDescription()->GetVersion(), 1);
  EXPECT_EQ(a->GetDescription()->GetConfidentialityCode(), "U");
  EXPECT_EQ(a->GetDescription()->GetStatus(), TArchetypeStatus::asDraft);
  // The definition counts the items of its root group and not the group itself, so it is empty
  // although the root exists.
  EXPECT_EQ(a->GetDefinition()->GetChildCount(), 0);
  TDataGroup* root = a->GetDefinition()->GetRootGroup();
  EXPECT_EQ(root->GetOpenEHRName(), "ROOT");
  EXPECT_EQ(root->GetCardinalityLow(), 1);
  // The largest 32-bit signed integer. An added group starts at 0 to 20 instead, as the next test
  // shows.
  EXPECT_EQ(root->GetCardinalityHigh(), 2147483647);
  EXPECT_EQ(a->GetOntology()->GetDefaultOntology(), "SNOMED-CT");
  EXPECT_EQ(a->GetArchetype(), a);
  EXPECT_EQ(a->GetDefinition()->GetArchetype(), a);
  EXPECT_EQ(a->GetCollection().get(), fresh.get());
}

TEST_F(ArchetypeFixture, NewGroupAndElementDefaults) {
  // An empty name makes the display text fall back to "CLUSTER", and with no code the term reads
  // "undefined".
  TDataGroup* g = AddGroup(Root(), "");
  EXPECT_TRUE(g->GetUnique());
  EXPECT_FALSE(g->GetOrdered());
  EXPECT_EQ(g->GetCardinalityLow(), 0);
  EXPECT_EQ(g->GetCardinalityHigh(), 20);
  EXPECT_TRUE(g->GetVisibleAtStart());
  EXPECT_EQ(g->GetOccurrencesLow(), 0);
  EXPECT_EQ(g->GetOccurrencesHigh(), 1);
  EXPECT_EQ(g->GetVisibility(), TNodeVisibility::nvVisible);
  EXPECT_EQ(g->GetDisplayText(), "CLUSTER");
  EXPECT_EQ(g->GetTerm(), "undefined");
  EXPECT_FALSE(g->IsElement());
  TDataElement* e = AddElement(g, "");
  EXPECT_TRUE(e->IsElement());
  EXPECT_EQ(e->GetDisplayText(), "ELEMENT -- uncoded");
}

TEST_F(ArchetypeFixture, DisplayTextsOfTheTree) {
  // The blanks around the term are deliberate: display texts trim them, while GetTerm returns the
  // stored text unchanged.
  Terms()->AddTermDefinition("at0001", "en", "  Blood pressure ", "");
  TDataGroup* g = AddGroup(Root(), "OBSERVATION", "at0001");
  TDataElement* e = AddElement(g, "at0001");
  EXPECT_EQ(g->GetDisplayText(), "OBSERVATION -- Blood pressure");
  EXPECT_EQ(e->GetDisplayText(), "ELEMENT -- Blood pressure");
  EXPECT_EQ(g->GetTerm(), "  Blood pressure ");
  const std::vector<std::string> children = {"Description", "Uses 0 Archetype(s)", "Definition", "Ontology",
                                             "Presentation"};
  // This has to be an ASSERT, since the loop reads children 0 to 4 and GetChild throws for an
  // index outside the range.
  ASSERT_EQ(archetype->GetChildCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(archetype->GetChild(i)->GetDisplayText(), children[static_cast<size_t>(i)]);
  EXPECT_EQ(archetype->GetDisplayText(), "openEHR-EHR-CLUSTER.test.v1");
  EXPECT_EQ(e->GetChild(0)->GetDisplayText(), "AnyData");
  EXPECT_EQ(archetype->GetDescription()->GetChild(0)->GetDisplayText(), "Submission");
  EXPECT_EQ(archetype->GetOntology()->GetChild(0)->GetDisplayText(), "TermDefinitionManager");
  EXPECT_EQ(archetype->GetOntology()->GetChild(1)->GetDisplayText(), "ConstraintDefinitionManager");
}

// The bad indexes lie just outside each range: the archetype has five children, the ontology two,
// the description one. An element also has one child, its constraint object, but reports a bad
// index as a failed assertion, so callers must expect a different exception type there.
TEST_F(ArchetypeFixture, InvalidChildIndexes) {
  for (int bad : {-1, 5}) EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { archetype->GetChild(bad); }), "Invalid ChildIndex");
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { archetype->GetOntology()->GetChild(2); }), "Invalid ChildIndex");
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { archetype->GetDescription()->GetChild(1); }), "Invalid ChildIndex");
  TDataElement* e = AddElement(Root(), "at0001");
  EXPECT_THAT(ErrorOf<EAssertionFailed>([&] { e->GetChild(1); }), StartsWith("Assertion failure"));
}

TEST_F(ArchetypeFixture, DefinitionShowsTheRootGroupsItemsAndEditsThem) {
  TDataGroup* a = AddGroup(Root(), "A");
  TDataGroup* b = AddGroup(Root(), "B");
  TDefinition* d = archetype->GetDefinition();
  ASSERT_EQ(d->GetChildCount(), 2);
  EXPECT_EQ(d->GetChild(0), a);
  // The order becomes B, A, which is why the next step takes A from index 1.
  d->ExchangeChildren(0, 1);
  EXPECT_EQ(d->GetChild(0), b);
  // Extracting hands ownership to the caller without destroying the node, so the address is still
  // that of a. DeleteChild, used further down, ends the node instead.
  std::unique_ptr<TADLBase> cut = d->ExtractChild(1);
  EXPECT_EQ(cut.get(), a);
  EXPECT_EQ(d->GetChildCount(), 1);
  // AddItem wants a TDataItem, but cut holds the base type, so the pointer is released, cast and
  // wrapped again. The cast holds because the children of a definition are data items. The item is
  // appended, so A comes after B at index 1.
  Root()->AddItem(std::unique_ptr<TDataItem>(static_cast<TDataItem*>(cut.release())));  // paste back
  EXPECT_EQ(Root()->ItemKey(1), "A");
  d->DeleteChild(0);
  EXPECT_EQ(d->GetChild(0), a);
  EXPECT_TRUE(d->CanDeleteChild() && d->CanCutChild() && d->CanMoveChild());
  EXPECT_FALSE(d->CanCreateChild());
}

// An element has two names: the one inherited from the item, which also serves as its key in the
// parent, and its own, set by SetElementOpenEHRName. The property "OpenEHRName" reads the
// element's own name, so code that needs the key must call GetOpenEHRName.
TEST_F(ArchetypeFixture, ElementKeepsItsOwnOpenEHRNameApartFromTheItems) {
  TDataElement* e = AddElement(Root(), "at0001");
  e->SetElementOpenEHRName("DV_TEXT");
  EXPECT_EQ(std::get<std::string>(GetPropValue(*e, "OpenEHRName")), "DV_TEXT");
  EXPECT_EQ(e->GetOpenEHRName(), "ELEMENT");
  EXPECT_EQ(Root()->ItemKey(0), "ELEMENT");
  int names = 0;
  // The comparison adds 1 for each property with that name, so a second registration inherited
  // from the item would make the count 2.
  for (const TPropertyInfo* p : PropertiesOf(*e)->All()) names += p->name == "OpenEHRName";
  EXPECT_EQ(names, 1) << "the inspector shows one OpenEHRName";
}

TEST_F(ArchetypeFixture, InspectorEditsGoThroughTheSetters) {
  TDataGroup* g = AddGroup(Root(), "CLUSTER");
  SetPropValue(*g, "CardinalityHigh", int64_t{7});
  // Enumerations travel as their ordinal number: 2 is nvGroupBy.
  SetPropValue(*g, "Visibility", int64_t{2});
  SetPropValue(*g, "CollapsedAtStart", true);
  // The text of a list property is split at line breaks, so this gives two entries.
  SetPropValue(*g, "Regions", std::string("123=Head\r\n456=Arm"));
  EXPECT_EQ(g->GetCardinalityHigh(), 7);
  EXPECT_EQ(g->GetVisibility(), TNodeVisibility::nvGroupBy);
  EXPECT_TRUE(g->GetCollapsedAtStart());
  EXPECT_EQ(g->GetRegions().Count(), 2);
  // Term is derived from the ontology and has no setter, so writing it throws.
  EXPECT_THROW(SetPropValue(*g, "Term", std::string("x")), std::logic_error);

  TDataElement* e = AddElement(Root(), "at0002");
  e->GetSubscribeTo().Add("at0001");
  // Writing this list property as text raises no error and changes nothing; the entry added
  // through the list itself remains.
  SetPropValue(*e, "SubscribeTo", std::string("ignored"));
  EXPECT_EQ(e->GetSubscribeTo().GetText(), "at0001");
  const TPropertyInfo* kind = PropertiesOf(*e)->Find("ADLMatchType");
  ASSERT_NE(kind, nullptr);
  // The name is first turned into a property value, then set. The setter also replaces the
  // constraint object, so the element now holds a TQuantityData.
  SetPropValue(*e, "ADLMatchType", PropValueFromText(*kind, "mtQuantity"));
  EXPECT_NE(dynamic_cast<TQuantityData*>(e->GetDomainDataType()), nullptr);
  EXPECT_EQ(PropValueToText(*kind, GetPropValue(*e, "ADLMatchType")), "mtQuantity");
  SetPropValue(*e, "CollapsedAtStart", true);  // an element ignores it
  EXPECT_FALSE(e->GetCollapsedAtStart());

  // An empty usage is not kept as empty: it reads back as the default "openEHR".
  SetPropValue(*archetype, "Useage", std::string(""));
  EXPECT_EQ(std::get<std::string>(GetPropValue(*archetype, "Useage")), "openEHR");
  const TPropertyInfo* definition = PropertiesOf(*archetype)->Find("Definition");
  ASSERT_NE(definition, nullptr);
  // The definition belongs to the archetype and cannot be exchanged through the property. It is
  // reached through child, which returns the live object for editing.
  EXPECT_TRUE(definition->ReadOnly());
  EXPECT_EQ(definition->child(*archetype), archetype->GetDefinition());
}

// SetADLMatchType also decides which constraint object the element holds. A new kind replaces the
// object and its settings, so a pointer from GetDomainDataType should be fetched again after the
// kind changes.
TEST_F(ArchetypeFixture, SettingTheConstraintKind) {
  TDataElement* e = AddElement(Root(), "at0001", TcADLMatchType::mtIntegerRange);
  static_cast<TIntegerRangeData*>(e->GetDomainDataType())->SetRangeHigh(99);
  e->SetADLMatchType(TcADLMatchType::mtIntegerRange);  // the same kind keeps the settings
  EXPECT_EQ(static_cast<TIntegerRangeData*>(e->GetDomainDataType())->GetRangeHigh(), 99);

  // mtObject is accepted but stored as mtAny, with the matching TAnyData.
  e->SetADLMatchType(TcADLMatchType::mtObject);
  EXPECT_EQ(e->GetADLMatchType(), TcADLMatchType::mtAny);
  EXPECT_NE(dynamic_cast<TAnyData*>(e->GetDomainDataType()), nullptr);

  // These kinds have no constraint object. The call throws, yet the element has changed by then:
  // its old object is gone, GetDomainDataType returns null and the kind reads mtAny. Code that
  // catches this error must allow for the null.
  for (TcADLMatchType bad : {TcADLMatchType::mtdADL, TcADLMatchType::mtInclude, TcADLMatchType::mtExclude}) {
    EXPECT_THAT(ErrorOf<EAssertionFailed>([&] { e->SetADLMatchType(bad); }),
                StartsWith(ADLMatchTypeName(bad) + " has no object assigned to it"));
    EXPECT_EQ(e->GetDomainDataType(), nullptr);
    EXPECT_EQ(e->GetADLMatchType(), TcADLMatchType::mtAny);
  }
}

TEST_F(ArchetypeFixture, GroupByPath) {
  TDataGroup* top = AddGroup(Root(), "SECTION", "at0000");
  TDataGroup* vitals = AddGroup(top, "Vitals", "at0001");
  // An element with a code of its own, placed here so that the last check can show the group
  // search passing over it.
  AddElement(top, "at0009");
  TDataGroup* repeat = AddGroup(top, "REPEAT", "at0002");
  TDataGroup* inner = AddGroup(repeat, "CLUSTER", "at0003");
  TDataGroup* deep = AddGroup(inner, "Reading", "at0004");
  struct Case {
    std::string path;
    TDataGroup* want;
  };
  // An empty path gives the root group, and names match without regard to case. In
  // "/SECTION[at0001]" the name steps to top and the code steps again, to vitals. The CLUSTER
  // between REPEAT and Reading is not named in the last two paths, yet deep is found below it.
  for (const Case& c : std::vector<Case>{{"", Root()},
                                         {"/section", top},
                                         {"/SECTION/vitals", vitals},
                                         {"[at0000]", top},
                                         {"/SECTION[at0001]", vitals},  // each piece is one step down
                                         {"/SECTION/REPEAT/Reading", deep},
                                         {"/SECTION/[at0002]/[at0004]", deep}})
    EXPECT_EQ(archetype->FindGroupByPath(c.path), c.want) << c.path;

  // The message tells which sort of piece failed: "Name" for a plain name, "Qualifier" for a code
  // in brackets.
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { archetype->FindGroupByPath("/nosuch"); }),
            "\"Name:nosuch\" could not be found");
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { archetype->FindGroupByPath("/SECTION[at0009]"); }),
            "\"Qualifier:at0009\" could not be found")
      << "elements are skipped";
}

// A use-node reference names a node as ADL writes it: a code after a type
// name may qualify that node itself, and the last code may name an element.
// Each piece that names a child still goes one step down.
TEST_F(ArchetypeFixture, NodeByReferencePath) {
  TDataGroup* top = AddGroup(Root(), "OBSERVATION", "at0000");
  TDataGroup* data = AddGroup(top, "data");
  TDataElement* weight = AddElement(data, "at0001");
  TDataGroup* inner = AddGroup(top, "Inner", "at0002");
  struct Case {
    std::string path;
    TDataItem* want;
  };
  // Traced for the first path: OBSERVATION steps to top, [at0000] is top's own code and stays
  // there, data steps down, and [at0001] is not the code of data, so it steps on to weight. The
  // closing slash adds nothing. In the last path at0002 is not top's code either, so it steps down
  // to inner.
  for (const Case& c : std::vector<Case>{{"OBSERVATION[at0000]/data[at0001]/", weight},
                                         {"/OBSERVATION/data[at0001]", weight},
                                         {"/OBSERVATION[at0000]/data", data},
                                         {"/OBSERVATION[at0000]", top},
                                         {"/OBSERVATION[at0002]", inner}})
    EXPECT_EQ(archetype->FindNodeByPath(c.path), c.want) << c.path;
  // The four failures in turn: a piece after an element, which has no nodes below it to search; a
  // code that is not directly under the root; a code that does not exist; and a name that is not
  // directly under the root.
  for (const char* bad : {"/OBSERVATION/data[at0001]/more", "[at0001]", "/OBSERVATION/data[at0009]", "/data[at0000]"})
    EXPECT_THAT(ErrorOf<EHL7FailedMethod>([&] { archetype->FindNodeByPath(bad); }), HasSubstr("could not be found"))
        << bad;
  // The group search stays as it was.
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { archetype->FindGroupByPath("OBSERVATION[at0000]/data[at0001]/"); }),
            "\"Qualifier:at0000\" could not be found");
}

TEST_F(ArchetypeFixture, ItemBySubID) {
  TDataGroup* top = AddGroup(Root(), "SECTION");
  TDataGroup* repeating = AddGroup(top, "CLUSTER");
  // With more than one occurrence allowed, a sub-identifier has an extra number after this group's
  // position, for the repetition.
  repeating->SetOccurrencesHigh(5);
  TDataElement* e1 = AddElement(repeating, "at0001");
  TDataElement* e2 = AddElement(top, "at0002");
  struct Case {
    std::string subID;
    TDataItem* want;
  };
  for (const Case& c : std::vector<Case>{{"", nullptr},
                                         {"1", top},
                                         {"1.2", e2},
                                         {"1.1", repeating},
                                         {"1.1.2", repeating},
                                         {"1.1.3.1", e1},
                                         {"1-1-1-1", e1},
                                         {" 1 . 2 ", e2}})
    EXPECT_EQ(archetype->FindItemBySubID(c.subID), c.want) << c.subID;

  // Position 9 is past the end, 0 is below the first position, and in "1.2.1" the item e2 is an
  // element with nothing beneath it.
  for (const char* bad : {"1.9", "1.0", "1.2.1"})
    EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { archetype->FindItemBySubID(bad); }), "Bad archetype path") << bad;
  // Every piece must be a number, the empty one after a last separator too.
  for (auto [bad, piece] : std::vector<std::pair<const char*, const char*>>{
           {"1.x", "x"}, {"1..2", ""}, {"1.2.", ""}, {"1.", ""}, {"1-", ""}, {".", ""}, {"1.1.3.1.", ""}})
    EXPECT_EQ(ErrorOf<EConvertError>([&] { archetype->FindItemBySubID(bad); }),
              "'" + std::string(piece) + "' is not a valid integer value")
        << bad;
}

// Resolve follows a reference to the item it stands for: a path inside the same archetype for
// mtUseNode, another archetype of the collection for mtArchetype. Elements of the other kinds
// tried here resolve to themselves.
TEST_F(ArchetypeFixture, ResolvingReferences) {
  TDataGroup* top = AddGroup(Root(), "SECTION");
  TDataGroup* target = AddGroup(top, "Target");
  target->GetisVisible()->SetLanguage("gello");
  target->GetisVisible()->GetExpression().Add("own rule");
  TDataElement* useNode = AddElement(top, "at0001", TcADLMatchType::mtUseNode);
  static_cast<TUseNodeData*>(useNode->GetDomainDataType())->SetNodePath("/SECTION/Target");
  useNode->GetisVisible()->SetLanguage("GELLO");
  useNode->GetisVisible()->GetExpression().Add("referrer rule");
  useNode->SetVisibleAtStart(false);

  // Resolving also changes the target: it takes over the visibility rule and VisibleAtStart of the
  // referring element, so the checks below depend on this call. The rule taken over is marked
  // transient to keep it apart from the stored one.
  EXPECT_EQ(useNode->Resolve(), target);
  EXPECT_EQ(target->GetisVisible()->GetExpressionText(), "referrer rule");
  EXPECT_TRUE(target->GetisVisible()->GetTransient());
  EXPECT_FALSE(target->GetVisibleAtStart());
  // The target's own rule is kept for saving.
  EXPECT_EQ(target->GetStoredIsVisible()->GetExpressionText(), "own rule");
  EXPECT_FALSE(target->GetStoredIsVisible()->GetTransient());

  // A broken path is shown to the user, then raised to the caller.
  static_cast<TUseNodeData*>(useNode->GetDomainDataType())->SetNodePath("/nosuch");
  // The dialogs are put back before the test ends because the replacement writes to the local
  // variable shown, which would no longer exist for a later caller.
  const TUserDialogs saved = GetUserDialogs();
  std::vector<std::string> shown;
  TUserDialogs capture = saved;
  capture.showError = [&](const std::string& text) { shown.push_back(text); };
  SetUserDialogs(capture);
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { useNode->Resolve(); }), "\"Name:nosuch\" could not be found");
  SetUserDialogs(saved);
  EXPECT_EQ(shown, std::vector<std::string>{"Invalid Path Statement: \"/nosuch\""});

  TDataElement* allow = AddElement(top, "at0002", TcADLMatchType::mtAllowArchetype);
  EXPECT_EQ(allow->Resolve(), allow);
  TDataElement* plain = AddElement(top, "at0003");
  EXPECT_EQ(plain->Resolve(), plain);

  TDataElement* useArchetype = AddElement(top, "at0004", TcADLMatchType::mtArchetype);
  static_cast<TUseArchetypeData*>(useArchetype->GetDomainDataType())->SetArchetypeID("other.v1");
  // The identifier and the words are joined without a blank, and the text is compared exactly.
  EXPECT_EQ(ErrorOf<EHL7FailedMethod>([&] { useArchetype->Resolve(); }), "other.v1not found");
  // The lookup ignores case, so "OTHER.v1" answers for "other.v1". The archetype is found but its
  // root group is still empty, hence the different error that follows.
  TArchetype* other = collection->NewArchetype("OTHER.v1");
  EXPECT_THAT(ErrorOf<EAssertionFailed>([&] { useArchetype->Resolve(); }),
              StartsWith("Archetype must have a single root node in definition"));
  auto otherTop = CreateDataGroup(*other);
  TDataItem* otherRoot = other->GetDefinition()->GetRootGroup()->AddItem(std::move(otherTop));
  // The result is the single item under the other archetype's root group, not that root group.
  EXPECT_EQ(useArchetype->Resolve(), otherRoot);
}

TEST_F(ArchetypeFixture, RebuildUsesListsEachReferencedArchetypeOnceSorted) {
  TDataGroup* top = AddGroup(Root(), "SECTION");
  TDataGroup* sub = AddGroup(top, "CLUSTER");
  // Four references yield three entries, since "b.v1" and "B.v1" differ only in case and the
  // spelling "b.v1" is kept. References in the nested group count as well, while the
  // mtAllowArchetype element adds none.
  for (auto [parent, id] : std::vector<std::pair<TDataGroup*, std::string>>{
           {top, "b.v1"}, {sub, "a.v1"}, {top, "B.v1"}, {sub, "c.v1"}}) {
    TDataElement* e = AddElement(parent, "", TcADLMatchType::mtArchetype);
    static_cast<TUseArchetypeData*>(e->GetDomainDataType())->SetArchetypeID(id);
  }
  AddElement(top, "", TcADLMatchType::mtAllowArchetype);
  // An entry without a reference in the tree: the rebuild starts the list afresh, so it must
  // vanish.
  archetype->GetUsesArchetypes()->Add("stale.v1");
  archetype->RebuildUses();
  TUses* uses = archetype->GetUsesArchetypes();
  ASSERT_EQ(uses->Count(), 3);
  EXPECT_EQ(uses->Get(0), "a.v1");
  EXPECT_EQ(uses->Get(1), "b.v1");
  EXPECT_EQ(uses->Get(2), "c.v1");
  EXPECT_EQ(uses->GetDisplayText(), "Uses 3 Archetype(s)");
  TADLBase* holder = uses->GetChild(1);
  EXPECT_EQ(holder->GetDisplayText(), "b.v1");
  EXPECT_EQ(uses->GetChild(1), holder) << "one display node per entry";
}

TEST_F(ArchetypeFixture, VersionComparison) {
  TDescription* d = archetype->GetDescription();
  d->SetVersion(2);
  d->SetRevision("3");
  struct Case {
    int v, r;
    bool newer, older;
  };
  // The archetype stands at version 2, revision 3. The version decides first and the revision only
  // on a tie: against 1.9 it is newer, against 2.4 older, and against 2.3 neither.
  for (const Case& c : std::vector<Case>{{1, 9, true, false}, {2, 2, true, false}, {2, 3, false, false},
                                         {2, 4, false, true}, {3, 0, false, true}}) {
    EXPECT_EQ(archetype->IsNewerThanVersion(c.v, c.r), c.newer) << c.v << "." << c.r;
    EXPECT_EQ(archetype->IsOlderThanVersion(c.v, c.r), c.older) << c.v << "." << c.r;
  }
  d->SetRevision("draft");  // not a number: 0
  d->SetVersion(0);         // reads as 1
  // The archetype now counts as 1.0, which is newer than 0.5 but not newer than 1.0 itself.
  EXPECT_TRUE(archetype->IsNewerThanVersion(0, 5));
  EXPECT_FALSE(archetype->IsNewerThanVersion(1, 0));
  TArchetype* other = collection->NewArchetype("o");
  EXPECT_FALSE(archetype->IsNewerThan(*other));
  // A version of 0 reads as 1 here too, so the versions tie and revision 1 makes the fixture's
  // archetype the newer one.
  other->GetDescription()->SetVersion(0);
  archetype->GetDescription()->SetRevision("1");
  EXPECT_TRUE(archetype->IsNewerThan(*other));
}

// Without an owning archetype there is no ontology or submission to ask, so the term, query and
// namespace lookups fail an assertion. The plain text getters return an empty string instead, so
// callers of those must be ready for an empty result.
TEST_F(ArchetypeFixture, ItemLookupsNeedAnOwningArchetype) {
  TDataElement loose(nullptr, nullptr);
  loose.SetLocalCode("at0001");
  auto ce = MakeRef<dtfake::TCE>();
  std::string query;
  EXPECT_THROW(loose.TermAsCE(ce, "SNOMED-CT", "en"), EAssertionFailed);
  EXPECT_THROW(loose.LocalTermAsCE(ce, "en"), EAssertionFailed);
  EXPECT_THROW(loose.GetConstraintQuery("ac0001", "SNOMED-CT", query), EAssertionFailed);
  EXPECT_THROW(loose.GetSubmissionNamespace(), EAssertionFailed);
  EXPECT_EQ(loose.GetArchetypeID(), "");
  EXPECT_EQ(loose.GetArchetypeHashCode(), "");
  EXPECT_EQ(loose.GetEnglishTerm(), "");

  TDataElement* e = AddElement(Root(), "at0001");
  archetype->GetDescription()->GetSubmission()->SetNameSpaceID("QV");
  EXPECT_EQ(e->GetSubmissionNamespace(), "QV");
  EXPECT_EQ(e->GetArchetypeID(), "openEHR-EHR-CLUSTER.test.v1");
  EXPECT_EQ(e->GetArchetypeHashCode(), archetype->GetHashCode());
}

TEST(NullArchetypedItem, StandsForAnUnmatchedOBX) {
  struct Case {
    std::string valueType;
    TcADLMatchType kind;
  };
  // The kind of constraint is derived from the value type of the OBX: numeric types become a
  // quantity, CE a reference section, and ST falls to mtAny.
  for (const Case& c : std::vector<Case>{{"NM", TcADLMatchType::mtQuantity},
                                         {"SN", TcADLMatchType::mtQuantity},
                                         {"CE", TcADLMatchType::mtReferenceSection},
                                         {"ST", TcADLMatchType::mtAny}}) {
    auto obx = MakeRef<dtfake::TOBX>();
    obx->SetValue_Type(c.valueType);
    TNullArchetypedItem item(obx);
    EXPECT_EQ(item.GetADLMatchType(), c.kind) << c.valueType;
    EXPECT_FALSE(item.GetHasReferenceRange());
  }
  auto obx = MakeRef<dtfake::TOBX>();
  obx->SetReferences_Range("1-5");
  obx->SetObservation_Identifier(dtfake::CE("8867-4", "Heart rate", "LN"));
  TNullArchetypedItem item(obx);
  EXPECT_TRUE(item.GetHasReferenceRange());
  EXPECT_TRUE(item.IsElement());
  EXPECT_EQ(item.Resolve(), &item);
  EXPECT_EQ(item.GetEnglishTerm(), "Heart rate");
  EXPECT_EQ(item.GetArchetypeID(), "");
  auto ce = MakeRef<dtfake::TCE>();
  // The requested terminology is SNOMED-CT, yet the result is the identifier of the OBX with its
  // own coding system LN; there is no ontology to translate through.
  EXPECT_TRUE(item.TermAsCE(ce, "SNOMED-CT", "en"));
  EXPECT_EQ(FieldsOf(ce), (TCEFields{"8867-4", "Heart rate", "LN", "", "", ""}));
  auto list = MakeRef<TGrowingCEList>();
  EXPECT_FALSE(item.TermsAsCEs(list, "LN", "en"));
  EXPECT_FALSE(item.OrdinalAsCE("at1", ce, 1, "LN", "en"));
  // A leftover value shows that the call empties the output text even when it returns false.
  std::string query = "stale";
  EXPECT_FALSE(item.GetConstraintQuery("ac0001", "SNOMED-CT", query));
  EXPECT_EQ(query, "");
  EXPECT_THROW(item.TermAsLOINCCE(ce, "LN", "en"), EAssertionFailed);
  // The item draws its answers from the OBX, so a null one is refused on construction.
  EXPECT_THROW(TNullArchetypedItem(Ref<IOBX>()), EAssertionFailed);
}

// Nodes can reach their collection, but they must not keep it alive. If they held a counted
// reference, collection and nodes would own each other and none would ever be freed.
TEST(ArchetypeCollectionLifetime, DroppingTheLastReferenceFreesTheCollectionAndItsNodes) {
  WeakRef<IArchetypeCollection> weak;
  {
    Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
    weak = collection;
    TArchetype* a = collection->NewArchetype("a");
    auto group = CreateDataGroup(*a);
    TDataGroup* g = static_cast<TDataGroup*>(a->GetDefinition()->GetRootGroup()->AddItem(std::move(group)));
    auto element = CreateDataElement(*g);
    element->SetADLMatchType(TcADLMatchType::mtQuantity);
    g->AddItem(std::move(element));
    EXPECT_EQ(g->GetCollection().get(), collection.get());
    // The reference returned by GetCollection on the line before is already gone, so the local
    // variable accounts for the one count.
    EXPECT_EQ(static_cast<TArchetypeCollection*>(collection.get())->GetRefCount(), 1) << "nodes hold no count";
  }
  // The only strong reference ended with the block, and the nodes went with the collection.
  EXPECT_TRUE(weak.Expired());
}

}  // namespace
}  // namespace qv::test
