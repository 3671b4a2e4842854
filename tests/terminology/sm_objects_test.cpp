// Concepts over reply rows and the lists that hold them; what a concept
// fetches through the concept cache, and when.
#include "terminology/sm_objects.h"

#include <gtest/gtest.h>

#include <map>

#include "archetype/ontology.h"
#include "hl7/hl7_combo_base.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

// A free-standing RDT row of these columns.
Ref<IRDT> Row(const std::vector<std::string>& columns) {
  // The segment has no parent message (nullptr), so a row can be built without any reply around
  // it.
  Ref<IRDT> row = As<IRDT>(THL7ComboBase::NewSegment("RDT", nullptr));
  // A text's place in the vector is its column number: in {"CONCEPT", "22298006", "0"} the
  // identifier is column 1 and the status column 2. Empty strings in the tests are there to reach
  // later columns such as 7 or 9.
  for (size_t i = 0; i < columns.size(); ++i) row->SetColumnValue(static_cast<int>(i), columns[i]);
  return row;
}

Ref<TsmConcept> Concept(const std::vector<std::string>& columns, bool fromTree = false) {
  return MakeRef<TsmConcept>(fromTree, Row(columns));
}

// Answers what a concept asks of the cache, counting the questions.
class TCountingCache : public TebInterfacedObject, public ISMCache {
 public:
  // Reading a counter with [] creates it at zero, so asked.empty() only means "nothing was asked"
  // as long as no counter has been read before it.
  std::map<std::string, int> asked;
  // Out of order and with 64572001 twice on purpose: a concept has to sort the list and drop the
  // repeat itself.
  std::vector<std::string> parents{"404684003", "64572001", "138875005", "64572001"};
  bool fail = false;

  Ref<ISMConcept> GetConcept(const std::string& id) override {
    ++asked["concept"];
    // Whatever identifier is asked for, the name is the same. Columns 3 and 9 differ, so a test
    // can tell which of the two was shown.
    return Concept({"CONCEPT", id, "0", "Finding site (attribute)", "", "", "", "", "", "Finding site"});
  }
  void GetSynonyms(const std::string&, std::vector<std::string>& list) override {
    ++asked["synonyms"];
    list.insert(list.end(), {"Heart attack", "MI"});
  }
  void GetSpecificSynonyms(const std::string&, const std::vector<std::string>& types,
                           std::vector<std::string>& list) override {
    // The type is part of the key, so "specific 4" and "specific 7" are counted apart. An empty
    // type list throws here.
    ++asked["specific " + types.at(0)];
    if (types.at(0) == "4") list.push_back("Cardiac infarction");
  }
  void LoadChildren(const Ref<ISMConcept>& parent) override {
    ++asked["children"];
    // Children go in through the parent's own AddChild, the same call that turns away repeated
    // identifiers.
    parent->AddChild(Concept({"CONCEPT", "22298006"}));
    // This identifier does not fit in 32 bits, so identifiers have to be handled as text or as
    // wider numbers.
    parent->AddChild(Concept({"CONCEPT", "9900004000"}));
  }
  void GetParentIds(const Ref<ISMConcept>&, std::vector<std::string>& list) override {
    ++asked["parents"];
    // Thrown after counting but before the list is touched, so a failed question leaves the
    // caller's list as it was.
    if (fail) throw std::runtime_error("server gone");
    list.insert(list.end(), parents.begin(), parents.end());
  }
  Ref<IsmCanonicalList> GetCanonicalForm(const std::string& id, bool flag) override {
    ++asked[flag ? "form" : "short form"];
    // A new list is made for each call; two equal pointers therefore prove that the concept kept
    // the first one.
    return Ref<IsmCanonicalList>(new TsmCanonicalList(id));
  }
};

class SnomedConcept : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = MakeRef<TCountingCache>();
    // SetSMCache hands back the cache that was in place. It is kept so that TearDown can restore
    // it and no test leaves its counting cache to the next.
    old_ = SetSMCache(cache);
  }
  void TearDown() override { SetSMCache(old_); }
  Ref<TCountingCache> cache;

 private:
  Ref<ISMCache> old_;
};

TEST_F(SnomedConcept, TheRootAndTreeConceptsHaveChildren) {
  Ref<IRDT> row = Row({"CONCEPT", "138875005", "0", "SNOMED CT Concept"});
  Ref<TsmConcept> root = MakeRef<TsmConcept>(false, row);
  EXPECT_FALSE(root->isLeaf());
  // The root is known by its identifier: the row came without column 7, and the concept writes "Y"
  // into that same row, which it shares with the caller.
  EXPECT_EQ(row->GetColumnValue(7), "Y");

  // No column 7 here either; the fromTree flag alone makes the concept a parent, and its count
  // stays 0 without a question to the cache.
  Ref<TsmConcept> fromTree = Concept({"CONCEPT", "64572001", "0", "Disease"}, true);
  EXPECT_FALSE(fromTree->isLeaf());
  EXPECT_EQ(fromTree->ChildCount(), 0);  // a tree reply brought them all
  EXPECT_EQ(fromTree->ChildIndex("22298006"), -1);

  Ref<TsmConcept> leaf = Concept({"CONCEPT", "22298006", "0", "MI", "", "", "", "N"});
  EXPECT_TRUE(leaf->isLeaf());
  EXPECT_EQ(leaf->ChildCount(), 0);
  EXPECT_EQ(leaf->ChildIndex("1"), -1);
  // A leaf refuses the call outright with an assertion, whereas a concept with loaded children
  // reports a bad index as std::out_of_range.
  EXPECT_THROW(leaf->Child(0), EAssertionFailed);
  EXPECT_EQ(cache->asked["children"], 0);
}

TEST_F(SnomedConcept, ChildrenAreLoadedOnce) {
  Ref<ISMConcept> disease = Concept({"CONCEPT", "64572001", "0", "Disease", "", "", "", "Y"});
  // Column 7 is "Y", so this first count fetches the children; the calls after it use what was
  // loaded.
  EXPECT_EQ(disease->ChildCount(), 2);
  EXPECT_EQ(disease->GetChildCount(), 2);
  EXPECT_EQ(disease->ChildIndex("9900004000"), 1);
  EXPECT_EQ(disease->GetChild(0)->Identifier(), "22298006");
  EXPECT_EQ(cache->asked["children"], 1);
  // An identifier already there keeps its place.
  EXPECT_EQ(disease->AddChild(Concept({"CONCEPT", "22298006"})), 0);
  EXPECT_EQ(disease->ChildCount(), 2);
  EXPECT_THROW(disease->Child(2), std::out_of_range);
}

TEST_F(SnomedConcept, DisplayTexts) {
  struct Case {
    std::vector<std::string> row;
    bool withText;
    const char* shown;
  };
  // With text, column 9 is shown, or column 3 when 9 is blank, and any status but "0" adds
  // "(limited)", an empty one included. Without text the name, identifier and status are spelled
  // out; "x" and "99" both become csError. Identifier -1 gives the fixed message either way.
  const Case cases[] = {
      {{"CONCEPT", "-1", "0", "Not Found", "", "", "", "", "", "Not Found"}, true, "No matching items found!"},
      {{"CONCEPT", "-1", "0", "Not Found"}, false, "No matching items found!"},
      {{"CONCEPT", "22298006", "0", "MI (disorder)", "", "", "", "", "", "Heart attack"}, true, "Heart attack"},
      {{"CONCEPT", "22298006", "1", "MI (disorder)", "", "", "", "", "", "Heart attack"}, true, "Heart attack (limited)"},
      {{"CONCEPT", "22298006", "0", "MI (disorder)", "", "", "", "", "", "  "}, true, "MI (disorder)"},
      {{"CONCEPT", "22298006", "", "MI (disorder)", "", "", "", "", "", "MI"}, true, "MI (limited)"},
      {{"CONCEPT", "22298006", "0", "MI (disorder)"}, false, "MI (disorder) (22298006) Status: csCurrent"},
      {{"CONCEPT", "22298006", "5", "MI (disorder)"}, false, "MI (disorder) (22298006) Status: csErroneus"},
      {{"CONCEPT", "22298006", "x", "MI (disorder)"}, false, "MI (disorder) (22298006) Status: csError"},
      {{"CONCEPT", "22298006", "99", "MI (disorder)"}, false, "MI (disorder) (22298006) Status: csError"},
      {{"CONCEPT", "80891009", "0", "Heart structure", "", "", "", "", "", "", "", "", "", "363698007"}, false,
       "Heart structure (80891009) Status: csCurrent Relationship: Finding site"},
  };
  for (const Case& c : cases) EXPECT_EQ(Concept(c.row)->DisplayString(c.withText), c.shown) << c.shown;
  // Only the last row names a relationship, and only that name has to be fetched.
  EXPECT_EQ(cache->asked["concept"], 1);
}

TEST_F(SnomedConcept, DescriptionsAndTheCodedElement) {
  Ref<TsmConcept> mi =
      Concept({"CONCEPT", "22298006", "0", "Myocardial infarction (disorder)", "D3-15000", "SNOMED-CT", "0", "N",
               "X200E", "Heart attack", "", "note"});
  EXPECT_EQ(mi->GetDescription(0), "Heart attack");
  EXPECT_EQ(mi->GetDescription(1), "Heart attack");
  EXPECT_EQ(mi->GetDescription(3), "Myocardial infarction (disorder)");
  // Descriptions 0, 1 and 3 come from the row's own columns 9 and 3. This check has to stay ahead
  // of the first asked[...] below.
  EXPECT_TRUE(cache->asked.empty());
  // Each synonym is followed by a line break, the last one too, while a single specific synonym
  // comes back without one.
  EXPECT_EQ(mi->GetDescription(2), "Heart attack\r\nMI\r\n");
  EXPECT_EQ(mi->GetDescription(4), "Cardiac infarction");
  EXPECT_EQ(mi->GetDescription(7), "");
  EXPECT_EQ(cache->asked["specific 7"], 1);
  EXPECT_EQ(mi->Column4(), "D3-15000");
  EXPECT_EQ(mi->Column8(), "X200E");
  EXPECT_EQ(mi->Column11(), "note");
  EXPECT_FALSE(mi->IsPrimitive());

  Ref<IHL7CE> ce = mi;
  EXPECT_EQ(ce->GetIdentifier(), "22298006");
  EXPECT_EQ(ce->GetText(), "Heart attack");
  EXPECT_EQ(ce->GetNameOfCodingSystem(), "SNOMED-CT");
  EXPECT_EQ(ce->GetAlternateIdentifier(), "");
  // Seen as a coded element the concept is read-only: the setters are accepted but change neither
  // the concept nor its row.
  ce->SetText("changed");
  ce->SetIdentifier("1");
  EXPECT_EQ(mi->Text(), "Heart attack");
  EXPECT_EQ(mi->GetConceptID(), "22298006");
  EXPECT_EQ(mi->GetRow()->GetColumnValue(9), "Heart attack");
}

TEST_F(SnomedConcept, AttributeRelationshipRows) {
  struct Case {
    std::vector<std::string> row;
    const char* description;
    TsmRefinability refinability;
    TsmRelationShipType type;
  };
  // Refinability is column 9 and type column 10; missing or out-of-range numbers such as 9 and -2
  // give Unknown. The test cache would call every concept "Finding site", so "Is a" and the blank
  // name cannot come from it.
  const Case cases[] = {
      {{"ATTR", "363698007", "0", "", "", "", "", "", "", "1", "1"}, "Relationship: Finding site  Refinability:Optional Type:Qualifier",
       rfOptional, rtQualifier},
      {{"ATTR", "116680003"}, "Relationship: Is a  Refinability:Unknown Type:Unknown", rfUnknown, rtUnknown},
      {{"ATTR", "1", "", "", "", "", "", "", "", "9", "-2"}, "Relationship:   Refinability:Unknown Type:Unknown", rfUnknown, rtUnknown},
  };
  for (const Case& c : cases) {
    Ref<ISMRelationship> r = Concept(c.row);
    EXPECT_EQ(r->Description(), c.description);
    EXPECT_EQ(r->Refinability(), c.refinability);
    EXPECT_EQ(r->RelationshipType(), c.type);
  }
}

TEST_F(SnomedConcept, AncestorsAreLoadedOnceAndSorted) {
  Ref<ISMConcept> mi = Concept({"CONCEPT", "22298006", "0", "MI"});
  EXPECT_TRUE(mi->HasAncestor("64572001"));
  EXPECT_TRUE(mi->IsDescendantOf("138875005"));
  EXPECT_FALSE(mi->IsDescendantOf("71388002"));
  // Sorted as text, not by number: "138875005" comes before "64572001" although it is the larger
  // number.
  EXPECT_EQ(mi->Ancestors(), (std::vector<std::string>{"138875005", "404684003", "64572001"}));
  // The answer is neither the first nor the last ancestor, nor the root, but the hierarchy
  // directly beneath the root.
  EXPECT_EQ(mi->GetTopLevelId(), "404684003");
  EXPECT_EQ(cache->asked["parents"], 1);
  // A top-level concept is its own hierarchy.
  EXPECT_EQ(Concept({"CONCEPT", "71388002"})->GetTopLevelId(), "71388002");
  // A failed load is tried again next time.
  cache->fail = true;
  // A fresh concept is needed, since mi already holds its ancestors and would not ask again.
  Ref<ISMConcept> other = Concept({"CONCEPT", "80891009"});
  EXPECT_THROW(other->HasAncestor("1"), std::runtime_error);
  cache->fail = false;
  EXPECT_TRUE(other->HasAncestor("404684003"));
}

TEST_F(SnomedConcept, TheCanonicalFormIsKept) {
  Ref<ISMConcept> mi = Concept({"CONCEPT", "22298006"});
  Ref<IsmCanonicalList> form = mi->CanonicalForm();
  EXPECT_EQ(mi->CanonicalForm(), form);
  EXPECT_EQ(form->GetTitle(), "22298006");
  EXPECT_EQ(cache->asked["form"], 1);
}

TEST_F(SnomedConcept, AnArchetypeTermFromAConcept) {
  TTermDefinitionManager terms(nullptr, nullptr);
  const std::string code = terms.AddSnomedTerm(Concept(
      {"CONCEPT", "22298006", "0", "Myocardial infarction (disorder)", "", "SNOMED-CT", "", "", "", "Heart attack"}));
  // Column 9 becomes the term's text, column 3 its description, and columns 1 and 5 together the
  // binding.
  EXPECT_EQ(terms.GetTermText(code, "en"), "Heart attack");
  EXPECT_EQ(terms.GetRawTermDescription(code, "en"), "Myocardial infarction (disorder)");
  EXPECT_TRUE(terms.HasBinding("22298006", "SNOMED-CT"));
}

TEST(SnomedConceptList, HoldsEachIdentifierOnce) {
  Ref<TsmConceptList> list = MakeRef<TsmConceptList>();
  EXPECT_EQ(list->DisplayString(true), "Root");
  EXPECT_TRUE(list->isLeaf());
  EXPECT_EQ(list->ConceptID(), "-1");
  Ref<ISMConcept> first = Concept({"CONCEPT", "22298006"});
  EXPECT_EQ(list->Add(first), 0);
  EXPECT_EQ(list->Add(Concept({"CONCEPT", "80891009"})), 1);
  // A repeat returns the place of the entry already there, and that first object stays in the
  // list.
  EXPECT_EQ(list->Add(Concept({"CONCEPT", "22298006"})), 0);
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Item(0), first);
  EXPECT_EQ(list->Child(1)->Identifier(), "80891009");
  EXPECT_FALSE(list->isLeaf());
  EXPECT_TRUE(list->Remove("22298006"));
  EXPECT_FALSE(list->Remove("22298006"));
  // Removing the first entry moves the later ones down, so 80891009 goes from 1 to 0 and index 1
  // is no longer valid.
  EXPECT_EQ(list->IndexOf("80891009"), 0);
  EXPECT_THROW(list->Item(1), std::exception);
  EXPECT_EQ(MakeRef<TsmConceptList>("TOP_LEVEL_CONCEPTS")->DisplayString(false), "TOP_LEVEL_CONCEPTS");
}

}  // namespace
}  // namespace qv
