// The fixed SNOMED CT vocabulary: its tables, look-ups, the attributes each
// hierarchy allows and the identifier check.
#include "terminology/sm_types.h"

#include <gtest/gtest.h>

#include <set>

#include "hl7/hl7dt_error_of.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// A concept that only answers its ancestors.
class TAncestorsOnly : public TebInterfacedObject, public ISMConcept {
 public:
  // The set is taken by value and moved in, so the stub owns its copy and later changes by the
  // caller have no effect.
  explicit TAncestorsOnly(std::set<std::string> ancestors) : ancestors_(std::move(ancestors)) {}
  std::string GetConceptID() override { return "1"; }
  std::string GetDescription() override { return {}; }
  std::string GetText() override { return {}; }
  // Plain membership with no transitive walk: an ancestor counts if it was listed at construction.
  // The laboratory concept below must therefore name both 71388002 and 15220000.
  bool IsDescendantOf(const std::string& id) override { return ancestors_.count(id) > 0; }

 private:
  std::set<std::string> ancestors_;
};

// Both loops cast plain integers to the enumerations, so they rely on the enumerators being
// contiguous, with tlAttribute first and tlInactive last. An enumerator added outside these bounds
// would go unchecked.
TEST(SnomedTypes, EveryTableIdentifierPassesItsCheckDigit) {
  for (int32_t t = tlAttribute; t <= tlInactive; ++t) {
    const std::string id = TopLevelConceptToID(static_cast<TsmTopLevelConcept>(t));
    // Needed besides the digit check, because IsValidSnomedID accepts an empty string.
    EXPECT_FALSE(id.empty()) << t;
    EXPECT_TRUE(IsValidSnomedID(id)) << id;
  }
  // The loop stops before rlNull, whose identifier is the empty string, and so expects the real
  // relationships to be numbered from 0 up to it.
  for (int32_t r = 0; r < rlNull; ++r) {
    const std::string id = RelationshipToID(static_cast<TsmRelationShip>(r));
    EXPECT_FALSE(id.empty()) << r;
    EXPECT_TRUE(IsValidSnomedID(id)) << id;
  }
  // Property's identifier is the one with a valid check digit.
  EXPECT_EQ(RelationshipToID(rlProperty), "370130000");
  EXPECT_FALSE(IsValidSnomedID("37013000"));
}

// Changes one digit at a time: 8 positions times 9 other digits gives 72 texts, and the check has
// to refuse each of them. The empty string is accepted, so callers that need an identifier must
// test for emptiness themselves.
TEST(SnomedTypes, CheckDigit) {
  EXPECT_TRUE(IsValidSnomedID("22298006"));
  EXPECT_TRUE(IsValidSnomedID(""));
  const std::string good = "22298006";
  for (size_t i = 0; i < good.size(); ++i)
    for (char d = '0'; d <= '9'; ++d) {
      if (d == good[i]) continue;
      std::string changed = good;
      changed[i] = d;
      EXPECT_FALSE(IsValidSnomedID(changed)) << changed;
    }
  // A letter, a trailing blank, a sign and a two-byte character are refused, not skipped. The last
  // literal is split because a hex escape would otherwise take the following 006 as more hex
  // digits.
  for (const char* bad : {"2229800a", "22298006 ", "-22298006", "2229\xc3\xa9" "006"}) EXPECT_FALSE(IsValidSnomedID(bad)) << bad;
}

TEST(SnomedTypes, TopLevelConcepts) {
  EXPECT_EQ(TopLevelConceptToID(tlNull), "");
  EXPECT_EQ(TopLevelConceptToName(tlNull), "");
  EXPECT_EQ(TopLevelConceptToID(tlInactive), "362955004");
  EXPECT_EQ(TopLevelConceptToName(tlPharmProduct), "Pharmaceutical/biologic product");
  // The two look-ups differ for a value outside the table: the name comes back empty, while the
  // identifier raises.
  EXPECT_EQ(TopLevelConceptToName(static_cast<TsmTopLevelConcept>(22)), "");
  EXPECT_THROW(TopLevelConceptToID(static_cast<TsmTopLevelConcept>(22)), ESNOMEDException);
  EXPECT_EQ(ErrorOf([] { TopLevelConceptToID(static_cast<TsmTopLevelConcept>(-1)); }), "Unknown Top Level Concept");
  EXPECT_EQ(TopLevelConceptFromID("404684003"), tlClinicalFinding);
  EXPECT_EQ(TopLevelConceptFromID("362955004"), tlInactive);
  // Matching is on the full text, without trimming or prefixes. 22298006 has a valid check digit
  // but is no top-level concept, so it also gives tlNull.
  for (const char* none : {"", "40468400", "404684003 ", "22298006"}) EXPECT_EQ(TopLevelConceptFromID(none), tlNull) << none;

  // The stale entry shows that the list is replaced, not appended to.
  std::vector<std::string> lines{"stale"};
  ListTopLevelConcepts(lines);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines.front(), "Attribute=246061005");
  EXPECT_EQ(lines[3], "Environments and geographic locations=308916002");
  EXPECT_EQ(lines.back(), "Navigational=363743006");

  std::vector<std::string> ids{"stale"};
  ListTopLevelConceptIDs(ids);
  ASSERT_EQ(ids.size(), 21u);
  EXPECT_EQ(ids.front(), "105590001");
  EXPECT_EQ(ids.back(), "78621006");
  // The order is that of text, not of numbers: 105590001 comes before 78621006 because '1' sorts
  // before '7'.
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
}

TEST(SnomedTypes, Relationships) {
  EXPECT_EQ(RelationshipFromID("116680003"), rlIsA);
  EXPECT_EQ(RelationshipFromID("370130000"), rlProperty);
  EXPECT_EQ(RelationshipFromID(""), rlNull);
  EXPECT_EQ(RelationshipFromID("999"), rlNull);
  EXPECT_EQ(RelationshipToID(rlNull), "");
  EXPECT_EQ(RelationshipToID(rlFindingSite), "363698007");
  EXPECT_EQ(RelationshipNameFromID("405813007"), "Procedure site (direct)");
  EXPECT_EQ(RelationshipNameFromID("999"), "");
  // Both an unlisted and an empty identifier map to rlNull, yet their names differ: empty text for
  // 999, "Unknown" for the empty identifier.
  EXPECT_EQ(RelationshipNameFromID(""), "Unknown");

  std::vector<std::string> all{"stale"};
  ListAllRelationshipIDs(all);
  ASSERT_EQ(all.size(), 60u);
  // The one empty entry is rlNull's identifier, which leaves 59 real ones among the 60.
  EXPECT_EQ(std::count(all.begin(), all.end(), ""), 1);
  // In the table's order, by "name=id" without regard to case.
  EXPECT_EQ(all.front(), "370127007");  // Access instrument=...
  EXPECT_EQ(all.back(), "261583007");   // Using=...
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 60u);
}

// A given hierarchy appends its attributes to the caller's list, whereas tlNull replaces the list
// with the full set.
TEST(SnomedTypes, AllowedRelationships) {
  struct Case {
    TsmTopLevelConcept hierarchy;
    // Narrows the procedure list: a concept below 15220000 gets 25 attributes, one that is not
    // gets 21, and a null concept gets the unnarrowed 25.
    Ref<ISMConcept> smConcept;
    size_t added;
    // Null where the hierarchy adds nothing, since list[1] does not exist then.
    const char* first;
  };
  const Ref<ISMConcept> surgical = MakeRef<TAncestorsOnly>(std::set<std::string>{"71388002"});
  const Ref<ISMConcept> laboratory = MakeRef<TAncestorsOnly>(std::set<std::string>{"71388002", "15220000"});
  const Case cases[] = {
      {tlProcedure, surgical, 21, "363704007"},
      {tlProcedure, laboratory, 25, "363704007"},
      {tlProcedure, nullptr, 25, "363704007"},
      {tlClinicalFinding, nullptr, 17, "363698007"},
      {tlContextDependant, nullptr, 7, "363715002"},
      {tlBodyStructure, nullptr, 2, "272741003"},
      {tlSpecimen, nullptr, 5, "118171006"},
      {tlPharmProduct, nullptr, 1, "127489000"},
      {tlPhysicalObject, nullptr, 1, "127489000"},
      {tlOrganism, nullptr, 0, nullptr},
      {tlInactive, nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TopLevelConceptToName(c.hierarchy));
    std::vector<std::string> list{"kept"};
    ListAllowedRelationships(c.hierarchy, list, c.smConcept);
    ASSERT_EQ(list.size(), c.added + 1);
    EXPECT_EQ(list.front(), "kept");
    if (c.first) {
      EXPECT_EQ(list[1], c.first);
    }
  }
  std::vector<std::string> lab;
  ListAllowedRelationships(tlProcedure, lab, laboratory);
  // The four attributes that the surgical concept lacks stand at the end of the list: 21 + 4 = 25.
  EXPECT_EQ(std::vector<std::string>(lab.end() - 4, lab.end()),
            (std::vector<std::string>{"246093002", "370130000", "370132008", "370134009"}));

  // No hierarchy: the whole list, in place of what it held.
  std::vector<std::string> any{"gone"};
  ListAllowedRelationships(tlNull, any);
  EXPECT_EQ(any.size(), 60u);
  std::vector<std::string> byId;
  // Starting from an identifier leaves no concept to narrow by, so the count equals that of
  // tlProcedure with a null concept.
  ListAllowedRelationshipsForID("71388002", byId);
  EXPECT_EQ(byId.size(), 25u);
  EXPECT_THROW(ListAllowedRelationships(static_cast<TsmTopLevelConcept>(22), byId), EHL7ParameterError);
  EXPECT_EQ(ErrorOf([&] { ListAllowedRelationships(static_cast<TsmTopLevelConcept>(22), byId); }),
            "Unknown relationship type");
}

TEST(SnomedTypes, ValueNames) {
  EXPECT_EQ(ComponentStatusName(csCurrent), "csCurrent");
  EXPECT_EQ(ComponentStatusName(csErroneus), "csErroneus");
  // A status outside the enumeration falls back to csError instead of raising.
  EXPECT_EQ(ComponentStatusName(static_cast<TComponentStatus>(40)), "csError");
  EXPECT_EQ(RefinabilityName(rfMandatory), "rfMandatory");
  EXPECT_EQ(RelationShipTypeName(rtQualifier), "rtQualifier");
}

}  // namespace
}  // namespace qv
