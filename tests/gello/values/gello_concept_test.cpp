// Coded values, concept relationships and the SNOMED CT check digit.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gello/values/gello_globals.h"
#include "gello/values/gello_registry.h"
#include "gello/values/gello_terminology.h"
#include "gello/values/ocl_concept.h"
#include "hl7/hl7_routines.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// A concept cache over a small fixture: concept -> ancestors.
class TFixtureConcept : public TebInterfacedObject, public ISMConcept {
 public:
  TFixtureConcept(std::string id, std::set<std::string> parents) : id_(std::move(id)), parents_(std::move(parents)) {}
  std::string GetConceptID() override { return id_; }
  std::string GetDescription() override { return id_; }
  std::string GetText() override { return id_; }
  // Membership is looked up in the given set with no walk further up, so a test must list each
  // ancestor it asks about. A concept is not its own descendant here.
  bool IsDescendantOf(const std::string& id) override { return parents_.count(id) > 0; }

 private:
  std::string id_;
  std::set<std::string> parents_;
};

// Knows one concept, 271737000 with two ancestors, and throws for any other id. The counter lets a
// test see whether a question reached the cache at all.
class TFixtureCache : public TebInterfacedObject, public ISMCache {
 public:
  int asked = 0;
  Ref<ISMConcept> GetConcept(const std::string& id) override {
    // Counted before the lookup, so a call that ends in the exception is counted too.
    ++asked;
    if (id == "271737000") return Ref<ISMConcept>(new TFixtureConcept(id, {"64572001", "404684003"}));
    throw std::runtime_error("SNomed ID " + id + " not found");
  }
};

class GelloConcept : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGelloTypes(); }
  static Ref<IOCLCodedValue> C(const std::string& code, const std::string& name, const std::string& system) {
    return Ref<IOCLCodedValue>(new TOCLConcept(code, name, system));
  }
  // An unknown Boolean gives false here just as oclFalse does, so EXPECT_FALSE(Yes(...)) proves
  // "not true" and no more.
  static bool Yes(const Ref<IOCLBoolean>& b) { return b->GetValue() == TOCLBool::oclTrue; }
};

TEST_F(GelloConcept, TextFormsAndOrdinals) {
  Ref<IOCLCodedValue> a = C("271737000", "Anaemia", "SNOMED-CT");
  EXPECT_EQ(a->AsString(), "271737000^Anaemia^SNOMED-CT");
  Ref<IOCLCodedValue> back = C("", "", "");
  back->SetFromString(a->AsString());
  EXPECT_EQ(back->GetCodeText(), "271737000");
  EXPECT_EQ(back->GetConceptNameText(), "Anaemia");
  EXPECT_EQ(back->GetCodeSystemText(), "SNOMED-CT");
  // Parts after the third are dropped, and the code becomes the ordinal: "2" gives 2.
  back->SetFromString("2^Moderate^ORDINAL^extra");
  EXPECT_EQ(back->AsOrdinal()->AsString(), "2");
  EXPECT_EQ(back->GetCodeSystemText(), "ORDINAL");
  // A code that is no number gives 0 instead of an error. The next case gives 0 as well, because
  // the system name ORDINAL is matched by case.
  back->SetFromString("x^Moderate^ORDINAL");
  EXPECT_EQ(back->AsOrdinal()->AsString(), "0");
  back->SetFromString("2^Moderate^ordinal");
  EXPECT_EQ(back->AsOrdinal()->AsString(), "0");
  // Missing parts are emptied, not kept: the name and system of the previous text are gone,
  // leaving "5^^".
  back->SetFromString("5");
  EXPECT_EQ(back->AsString(), "5^^");
  EXPECT_EQ(a->GetTypeName(), "CodedValue");
  EXPECT_TRUE(GetGelloRegistry()->FindType("CodedValue")->HasProperty("as_ordinal"));
}

TEST_F(GelloConcept, EqualityWithHashedCodingSystems) {
  Ref<IOCLCodedValue> snomed = C("123", "x", "SNOMED-CT");
  Ref<IOCLCodedValue> hashed = C("123", "x", HashedCode("SNOMED-CT"));
  EXPECT_TRUE(Yes(snomed->ConceptEquals(hashed)));
  EXPECT_TRUE(Yes(hashed->ConceptEquals(snomed)));
  EXPECT_FALSE(Yes(snomed->ConceptEquals(C("123", "x", "LN"))));
  EXPECT_FALSE(Yes(snomed->ConceptEquals(C("124", "x", "SNOMED-CT"))));
  EXPECT_FALSE(Yes(snomed->Equals(Ref<IOCLAny>(NewOCLString("123").get()))));
  EXPECT_FALSE(Yes(snomed->HasRelationship(hashed, NewOCLString("is a"))));
  // The display name stays out of the hash, so one code under two names lands in the same bucket.
  EXPECT_EQ(snomed->GetHashCode(), C("123", "other name", "SNOMED-CT")->GetHashCode());
  // Codes compare as text within one system; across systems by the whole text.
  EXPECT_LT(C("10", "", "LN")->Compare(C("9", "", "LN")), 0);
  EXPECT_NE(C("a", "", "SNOMED-CT")->Compare(C("A", "", "snomed-ct")), 0);
}

TEST_F(GelloConcept, ImpliesAsksTheConceptCacheOnlyWhenNeeded) {
  Ref<IOCLCodedValue> anaemia = C("271737000", "Anaemia", "SNOMED-CT");
  // Without a cache a concept still implies itself.
  EXPECT_TRUE(Yes(anaemia->Implies(anaemia)));
  try {
    anaemia->Implies(C("64572001", "Disease", "SNOMED-CT"));
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "No terminology server is configured");
  }
  // Held by its own class as well as by the interface, so that the counter can be read after the
  // cache is handed over.
  Ref<TFixtureCache> cache(new TFixtureCache());
  // The cache is shared by the whole process. The previous one is kept and put back at the end, or
  // later tests would ask this fixture.
  Ref<ISMCache> old = SetSMCache(Ref<ISMCache>(cache.get()));
  EXPECT_TRUE(Yes(anaemia->Implies(C("64572001", "Disease", "SNOMED-CT"))));
  EXPECT_FALSE(Yes(anaemia->Implies(C("999", "", "SNOMED-CT"))));
  // One question for the true answer and one for the false. The LN concept that follows is refused
  // on its system alone, so the count stays at 2.
  EXPECT_EQ(cache->asked, 2);
  EXPECT_FALSE(Yes(anaemia->Implies(C("64572001", "Disease", "LN"))));
  EXPECT_EQ(cache->asked, 2);
  // The fixture does not know concept 1, and its exception passes through Implies instead of
  // turning into a false answer.
  EXPECT_THROW(C("1", "", "SNOMED-CT")->Implies(C("2", "", "SNOMED-CT")), std::runtime_error);
  SetSMCache(old);
}

TEST_F(GelloConcept, RelationshipsAreEmpty) {
  Ref<IOCLConceptRelationship> r(new TOCLConceptRelationship());
  EXPECT_EQ(r->GetCode()->AsString(), "");
  EXPECT_EQ(r->GetConceptName()->AsString(), "");
  EXPECT_FALSE(r->GetSecondConcept());
  EXPECT_TRUE(GetGelloRegistry()->FindType("ConceptRelationship")->HasProperty("second_concept"));
}

TEST(GelloTerminology, SnomedCheckDigit) {
  EXPECT_TRUE(IsValidSnomedCheckDigit("73211009"));
  EXPECT_TRUE(IsValidSnomedCheckDigit("271737000"));
  // Empty text passes, so a true answer does not prove that an id is present.
  EXPECT_TRUE(IsValidSnomedCheckDigit(""));
  // Same digits as the valid 73211009 but for the last, which is the check digit.
  EXPECT_FALSE(IsValidSnomedCheckDigit("73211008"));
  EXPECT_FALSE(IsValidSnomedCheckDigit("73211x09"));
}

}  // namespace
}  // namespace qv
