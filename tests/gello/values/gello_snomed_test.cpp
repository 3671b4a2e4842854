// SNOMED CT expressions (SD values) and the CTS terminology service over a
// small fixture concept cache.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gello/values/gello_cts.h"
#include "gello/values/gello_globals.h"
#include "gello/values/gello_registry.h"
#include "gello/values/gello_terminology.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_snomed_expression.h"
#include "gello/values/ocl_tuple.h"
#include "hl7/hl7_values.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Fixture hierarchy: 404684003 clinical finding (top level) > 64572001
// disease > 271737000 anaemia; 123037004 body structure (top level) >
// 91723000 anatomical structure > 66019005 limb > 53120007 arm; 272741003
// laterality and 363698007 finding site are attributes, findings permit only
// the finding site; body structures have no entry (so permit none). Limb
// finding 30000000 is defined as a finding whose site is a limb.
struct TFixtureRow {
  // For a top-level concept top repeats its own id. ancestors holds the whole chain above the
  // concept rather than its direct parents, and leaves out the concept itself.
  std::string id, text, top;
  std::set<std::string> ancestors;
};

const std::map<std::string, TFixtureRow>& Rows() {
  // Built once on the first call and then shared, so it is const. The ids 7771000, 1234 and
  // 100000000 are absent on purpose: several tests use them as concepts whose lookup must fail,
  // and adding one of them here would change those results.
  static const std::map<std::string, TFixtureRow> rows = {
      {"404684003", {"404684003", "Clinical finding", "404684003", {}}},
      {"64572001", {"64572001", "Disease", "404684003", {"404684003"}}},
      {"271737000", {"271737000", "Anaemia", "404684003", {"64572001", "404684003"}}},
      {"73211009", {"73211009", "Diabetes mellitus", "404684003", {"64572001", "404684003"}}},
      {"123037004", {"123037004", "Body structure", "123037004", {}}},
      {"91723000", {"91723000", "Anatomical structure", "123037004", {"123037004"}}},
      {"66019005", {"66019005", "Limb", "123037004", {"91723000", "123037004"}}},
      {"53120007", {"53120007", "Arm", "123037004", {"66019005", "91723000", "123037004"}}},
      {"363698007", {"363698007", "Finding site", "410662002", {}}},
      {"272741003", {"272741003", "Laterality", "410662002", {}}},
      {"30000000", {"30000000", "Limb finding", "404684003", {"404684003"}}},
  };
  return rows;
}

class TFixtureConcept : public TebInterfacedObject, public ISMConcept {
 public:
  // Copies the row, so the concept does not depend on the caller's reference.
  explicit TFixtureConcept(const TFixtureRow& row) : row_(row) {}
  std::string GetConceptID() override { return row_.id; }
  // Differs from GetText so that a test can tell which of the two ends up as a concept's name:
  // "Anaemia (271737000)" here against plain "Anaemia" there.
  std::string GetDescription() override { return row_.text + " (" + row_.id + ")"; }
  std::string GetText() override { return row_.text; }
  std::string GetTopLevelId() override { return row_.top; }
  // Strict: a concept is not its own descendant, because no row lists itself. Since ancestors is
  // transitive, one set lookup is enough: 53120007 is a descendant of 123037004 although two
  // levels lie between them.
  bool IsDescendantOf(const std::string& id) override { return row_.ancestors.count(id) > 0; }

 private:
  TFixtureRow row_;
};

// The reflexive form of IsDescendantOf. The equality test comes into play even for ids without a
// row, so 7771000 is at or below itself. An id without a row is otherwise below nothing, and no
// exception is raised.
bool IsOrBelow(const std::string& id, const std::string& ancestor) {
  auto it = Rows().find(id);
  return id == ancestor || (it != Rows().end() && it->second.ancestors.count(ancestor) > 0);
}

// A canonical item: relationship number and value concept.
class TFixtureItem : public TebInterfacedObject, public IsmCanonicalItem {
 public:
  TFixtureItem(TsmRelationShip rel, std::string value) : rel_(rel), value_(std::move(value)) {}
  // Gives the relationship's number and the concept id, for example "12=53120007" for a finding
  // site of arm. SameAs compares this text, and the canonical form test expects it in the written
  // lines.
  std::string GetText() override { return std::to_string(rel_) + "=" + value_; }
  bool SameAs(const Ref<IsmCanonicalItem>& other) override { return other->GetText() == GetText(); }
  // This item is the general one and the argument the specific one. With the same relationship,
  // 12=66019005 (limb) subsumes 12=53120007 (arm), but not the other way round. An item of another
  // class is simply not subsumed.
  bool Subsumes(const Ref<IsmCanonicalItem>& other) override {
    auto* o = dynamic_cast<TFixtureItem*>(other.get());
    return o && o->rel_ == rel_ && IsOrBelow(o->value_, value_);
  }

 private:
  TsmRelationShip rel_;
  std::string value_;
};

// Stands in for the terminology server. It counts each kind of call, so tests can check not only
// an answer but also how much was asked to get it.
class TFixtureCache : public TebInterfacedObject, public ISMCache {
 public:
  // Tests compare these counts exactly. RunQuery fetches its hits through GetConcept, so a search
  // also raises conceptQueries by one for each id it returns.
  int conceptQueries = 0, canonicalQueries = 0, synonymQueries = 0, searches = 0;
  std::vector<std::string> found;  // what a search answers
  bool searchFails = false;
  Ref<TsmQuery> lastQuery;

  Ref<ISMConcept> GetConcept(const std::string& id) override {
    // Counted before the lookup, so an id that is not found counts as one query too. The check of
    // 100000000 in ValidateCodeRecordsOneErrorWithItsDetail relies on that.
    ++conceptQueries;
    auto it = Rows().find(id);
    if (it == Rows().end())
      ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "SNomed ID " + id + " not found");
    return Ref<ISMConcept>(new TFixtureConcept(it->second));
  }
  // A concept's form is itself ("is a"), but for the limb
  // finding, which is defined.
  Ref<IsmCanonicalList> GetCanonicalForm(const std::string& id, bool) override {
    // Does not consult Rows(), so it answers for unknown ids as well. A test that expects a
    // failure for an unknown id therefore needs a GetConcept call somewhere on the path.
    ++canonicalQueries;
    Ref<IsmCanonicalList> list(new TsmCanonicalList(id));
    if (id == "30000000") {
      // Two items make this concept equivalent to a refined expression: 22=404684003 and
      // 12=66019005. An expression implies it when it has something at or below each of them.
      list->Add(NewCanonicalItem(rlIsA, "404684003"));
      list->Add(NewCanonicalItem(rlFindingSite, "66019005"));
    } else {
      list->Add(NewCanonicalItem(rlIsA, id));
    }
    return list;
  }
  void GetSynonyms(const std::string& id, std::vector<std::string>& list) override {
    ++synonymQueries;
    // Appends to the caller's list. For other ids the list stays as it was, which means no
    // synonyms.
    if (id == "271737000") list.insert(list.end(), {"Anemia", "Anaemia disorder"});
  }
  std::vector<Ref<ISMConcept>> RunQuery(const Ref<TsmQuery>& query, bool) override {
    ++searches;
    // Kept before a failure can be raised, so lastQuery is the latest query even when the search
    // fails.
    lastQuery = query;
    if (searchFails) ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "Search failed: server busy");
    std::vector<Ref<ISMConcept>> r;
    // Answers all of found and ignores the limit in the query, so a shorter result in a test shows
    // that the caller did the cutting.
    for (const std::string& id : found) r.push_back(GetConcept(id));
    return r;
  }
  TsmRelationShip RelationshipOf(const std::string& id) override {
    // An id that is neither of the two known attributes gets rlNull rather than an exception, so
    // forms can still be built for expressions with attributes such as 116676008.
    return id == "363698007" ? rlFindingSite : id == "272741003" ? rlLaterality : rlNull;
  }
  Ref<IsmCanonicalItem> NewCanonicalItem(TsmRelationShip rel, const std::string& value) override {
    return Ref<IsmCanonicalItem>(new TFixtureItem(rel, value));
  }
  void GetPermittedAttributes(const std::string& top, std::vector<std::string>& list) override {
    // Findings get the finding site only and body structures get nothing. Other top-level ids
    // permit both attributes.
    if (top == "404684003") list.push_back("363698007");
    else if (top != "123037004") list.insert(list.end(), {"363698007", "272741003"});
  }
};

// A parser that knows a few texts, building what the real one would.
class TFixtureParser : public TebInterfacedObject, public ISnomedCTParser {
 public:
  // Defined further down, because it builds its result with Expr, Attr and Group.
  bool Parse(const std::string& text) override;
  Ref<IOCLSnomedUtterance> GetExpression() override { return built_; }

 private:
  // The result of the last successful Parse. A Parse that throws or answers false does not touch
  // it, so it is null if none has succeeded.
  Ref<IOCLSnomedUtterance> built_;
};

Ref<IOCLCodedValue> Concept(const std::string& code, const std::string& name = {}) {
  return Ref<IOCLCodedValue>(new TOCLConcept(code, name, "SNOMED-CT"));
}

// An SD made as the parser makes them: no focus.
Ref<TOCLSnomedUtterance> Expr(std::vector<std::string> focus) {
  // Made without a focus concept, so the code text is worked out from the parts. An empty list
  // gives an expression with no concepts at all, which tests use to reach the failures for that
  // case.
  Ref<TOCLSnomedUtterance> sd(new TOCLSnomedUtterance());
  for (const std::string& c : focus) sd->concepts()->AddElement(Concept(c));
  return sd;
}

Ref<IOCLSnomedAttribute> Attr(const std::string& name, const Ref<IOCLSnomedUtterance>& value) {
  return Ref<IOCLSnomedAttribute>(new TOCLSnomedAttribute(Concept(name), value));
}

// Shorthand for the common case where the value is a single unrefined concept. Use the other
// overload when the value carries attributes of its own.
Ref<IOCLSnomedAttribute> Attr(const std::string& name, const std::string& value) {
  return Attr(name, Expr({value}));
}

Ref<IOCLSnomedAttributeGroup> Group(std::vector<Ref<IOCLSnomedAttribute>> attrs) {
  Ref<IOCLSnomedAttributeGroup> g(new TOCLSnomedAttributeGroup());
  // Keeps the order given. Tests rely on it, since sorting an expression does not reorder the
  // attributes inside a group.
  for (const auto& a : attrs) g->attributes()->AddElement(a);
  return g;
}

// Only "garbage" and "empty" are told apart. Other text gives the same fixed expression whatever
// it says, so tests should pass the text written below if they compare parts with it.
bool TFixtureParser::Parse(const std::string& text) {
  if (text == "garbage") throw std::runtime_error("Syntax error at \"garbage\"");
  if (text == "empty") return false;
  // 73211009:363698007=53120007{272741003=7771000}, as the parser leaves it (sorted).
  Ref<TOCLSnomedUtterance> sd = Expr({"73211009"});
  sd->attributes()->AddElement(Attr("363698007", "53120007"));
  sd->groups()->AddElement(Group({Attr("272741003", "7771000")}));
  sd->SortParts();
  built_ = sd;
  return true;
}

// Gives each test its own cache with counters at zero and puts the global state back afterwards.
// The cache and the parser maker are process-wide, so a test that left them changed would affect
// the ones that run after it.
class GelloSnomed : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGelloTypes();
    cache = Ref<TFixtureCache>(new TFixtureCache());
    // SetSMCache answers the cache that was installed before. It is kept for TearDown, and some
    // tests reinstall it early to take the fixture cache out of play.
    old = SetSMCache(Ref<ISMCache>(cache.get()));
  }
  void TearDown() override {
    SetSMCache(old);
    // The next test must start without a parser: DigitsNeedNoParserAndPlainValuesAreEmpty checks
    // the message raised when none is installed.
    SetSnomedCTParserMaker(nullptr);
  }
  static void InstallParser() {
    // The maker builds a new parser for each call, so no result is carried over from an earlier
    // text.
    SetSnomedCTParserMaker([] { return Ref<ISnomedCTParser>(new TFixtureParser()); });
  }
  static bool Yes(const Ref<IOCLBoolean>& b) { return b->IsTrue(); }
  static int Int(const Ref<IOCLInteger>& i) { return i->GetIntegerValue(); }
  // Goes through AsString, so it suits parts that are compared as text. A part whose identity or
  // type matters is taken from the tuple directly.
  static std::string Part(const Ref<IOCLAny>& tuple, const std::string& name) {
    return GelloCast<IOCLTuple>(tuple)->GetPart(name)->AsString();
  }
  Ref<TFixtureCache> cache;
  Ref<ISMCache> old;
};

TEST_F(GelloSnomed, DigitsNeedNoParserAndPlainValuesAreEmpty) {
  SetSMCache(old);  // nothing here may ask the cache
  // A text of digits alone becomes one concept without a parser, and its code system is SNOMED-CT
  // without being named.
  Ref<TOCLSnomedUtterance> sd = TOCLSnomedUtterance::CreateFromText("73211009");
  EXPECT_EQ(Int(sd->count()), 1);
  EXPECT_FALSE(sd->HasRefinement());
  EXPECT_EQ(sd->GetCodeText(), "73211009");
  EXPECT_EQ(sd->GetCode()->GetValue(), "73211009");
  EXPECT_EQ(sd->GetCodeSystemText(), "SNOMED-CT");
  EXPECT_EQ(sd->GetFocusConcept()->GetCodeText(), "73211009");
  EXPECT_EQ(sd->AsString(), "73211009");
  EXPECT_EQ(sd->GetTypeName(), "SD");
  EXPECT_EQ(sd->GetGelloType(), GelloSDType);

  Ref<TOCLSnomedUtterance> plain(new TOCLSnomedUtterance());
  EXPECT_EQ(Int(plain->count()), 0);
  EXPECT_EQ(Int(plain->attribute_count()), 0);
  EXPECT_EQ(Int(plain->group_count()), 0);
  EXPECT_EQ(plain->concepts()->Count(), 0);
  EXPECT_EQ(plain->groups()->AsString(), "Sequence{}");
  EXPECT_EQ(plain->AsString(), "");
  // Asking for a missing focus gives a null reference, while asking for a concept by an index that
  // does not exist throws.
  EXPECT_FALSE(plain->GetFocusConcept());
  EXPECT_THROW(plain->GetConcept(0), std::exception);

  // Anything but digits goes to the parser, which is not installed.
  Ref<TOCLSnomedUtterance> refined(new TOCLSnomedUtterance());
  try {
    refined->SetFromString("73211009:363698007=53120007");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "No SNOMED CT expression parser is installed");
  }
  // The failure must leave no trace: the focus is set only once the text has been accepted.
  EXPECT_FALSE(refined->GetFocusConcept());
  EXPECT_THROW(TOCLSnomedUtterance::CreateFromText(""), std::exception);
}

TEST_F(GelloSnomed, ParsedTextKeepsItsWholeTextAsCode) {
  InstallParser();
  const std::string text = "73211009:363698007=53120007{272741003=7771000}";
  Ref<TOCLSnomedUtterance> sd = TOCLSnomedUtterance::CreateFromText(text);
  EXPECT_EQ(Int(sd->count()), 1);
  EXPECT_EQ(Int(sd->attribute_count()), 1);
  EXPECT_EQ(Int(sd->group_count()), 1);
  // The code is the whole text held by the focus, not the concept 73211009 that the parser put
  // among the concepts. This is why the two must not be confused after parsing.
  EXPECT_EQ(sd->GetCodeText(), text);
  EXPECT_EQ(sd->AsString(), text);
  EXPECT_EQ(sd->GetAttribute(0)->code()->GetValue(), "363698007");
  EXPECT_EQ(sd->GetGroup(0)->groupID()->GetValue(), "");
  EXPECT_EQ(sd->GetAttribute(0)->code_system()->GetValue(), "SNOMED-CT");
  // Parser-built values have no focus, so an attribute has no second concept.
  EXPECT_FALSE(sd->GetAttribute(0)->second_concept());
  EXPECT_EQ(sd->GetAttribute(0)->first_concept()->GetCodeText(), "363698007");

  // SetFromString adds to what the value holds; a refusal leaves it as it was.
  sd->SetFromString(text);
  // The second parse adds 73211009 again, so the count goes from 1 to 2. Equal concepts are not
  // merged.
  EXPECT_EQ(Int(sd->count()), 2);
  EXPECT_THROW(sd->SetFromString("garbage"), std::runtime_error);
  EXPECT_EQ(sd->GetFocusConcept()->GetCodeText(), text);
  // A parser that answers false is no error. The focus still takes the new text, but no parts are
  // added, so the count stays at 2.
  sd->SetFromString("empty");
  EXPECT_EQ(sd->GetFocusConcept()->GetCodeText(), "empty");
  EXPECT_EQ(Int(sd->count()), 2);
  // AssignFrom takes Strings only.
  Ref<TOCLSnomedUtterance> assigned(new TOCLSnomedUtterance());
  // A value that is not a String is passed over without an exception, and the expression stays
  // empty.
  assigned->AssignFrom(Ref<IOCLAny>(NewOCLInteger(5).get()));
  EXPECT_EQ(Int(assigned->count()), 0);
  assigned->AssignFrom(Ref<IOCLAny>(NewOCLString("271737000").get()));
  EXPECT_EQ(assigned->GetCodeText(), "271737000");
}

TEST_F(GelloSnomed, SortPartsAndTextForms) {
  Ref<TOCLSnomedUtterance> sd = Expr({"999", "1000"});
  sd->attributes()->AddElement(Attr("272741003", "7771000"));
  sd->attributes()->AddElement(Attr("1000", "24028007"));
  sd->groups()->AddElement(Group({Attr("363698007", "53120007"), Attr("272741003", "7771000")}));
  sd->groups()->AddElement(Group({Attr("116676008", "4147007")}));
  // Ids are ordered as text, not as numbers, so "1000" comes before "999" because '1' sorts before
  // '9'. Concepts, attributes and groups are each sorted, and the group that begins with 116676008
  // moves ahead of the one that begins with 363698007.
  sd->SortParts();
  EXPECT_EQ(sd->GetConcept(0)->GetCodeText(), "1000");
  EXPECT_EQ(sd->GetAttribute(0)->code()->GetValue(), "1000");
  EXPECT_EQ(sd->GetGroup(0)->GetAttribute(0)->code()->GetValue(), "116676008");
  // Attributes inside a group keep their order; groups follow the attributes
  // without a comma.
  EXPECT_EQ(sd->FormatExpression(false),
            "1000+999:1000=24028007,272741003=7771000{116676008=4147007}{363698007=53120007,272741003=7771000}");

  // Every text form sorts the focus concepts first.
  Ref<TOCLSnomedUtterance> two = Expr({"271737000", "64572001"});
  EXPECT_EQ(two->AsString(), "271737000+64572001");
  Ref<TOCLSnomedUtterance> unsorted = Expr({"64572001", "271737000"});
  EXPECT_EQ(unsorted->AsString(), "271737000+64572001");
  // The sort works on the stored concepts, not on a copy: after AsString the first concept has
  // changed from 64572001 to 271737000. Do not hold on to an index across a call that produces
  // text.
  EXPECT_EQ(unsorted->GetConcept(0)->GetCodeText(), "271737000");

  // A refined value is enclosed in parentheses.
  Ref<TOCLSnomedUtterance> inner = Expr({"53120007"});
  inner->attributes()->AddElement(Attr("272741003", "7771000"));
  Ref<TOCLSnomedUtterance> outer = Expr({"271737000"});
  outer->attributes()->AddElement(Attr("363698007", inner));
  // Only the value with a refinement gets parentheses; plain values such as 7771000 are written
  // bare.
  EXPECT_EQ(outer->AsString(), "271737000:363698007=(53120007:272741003=7771000)");
  // Plain text is made from ids alone, so none of the calls above may have asked for a concept.
  EXPECT_EQ(cache->conceptQueries, 0);

  // The verbose form adds each term from the cache; an unknown id fails.
  Ref<TOCLSnomedUtterance> verbose = Expr({"271737000"});
  verbose->attributes()->AddElement(Attr("363698007", "53120007"));
  // Each id is followed by its term between bars, and the separators stay the same as in the short
  // form.
  EXPECT_EQ(verbose->verbose_form()->GetValue(), "271737000|Anaemia|:363698007|Finding site|=53120007|Arm|");
  try {
    // The laterality attribute and the arm can be looked up, but the innermost value 7771000 has
    // no row. This shows that the verbose form goes down into nested values and lets the lookup
    // failure through.
    outer->verbose_form();
    FAIL();
  } catch (const EHL7FailedMethod& e) {
    EXPECT_STREQ(e.what(), "SNomed ID 7771000 not found");
  }
}

TEST_F(GelloSnomed, EqualityOrderAndTheCodedValueFace) {
  Ref<TOCLSnomedUtterance> a = Expr({"271737000"});
  Ref<TOCLSnomedUtterance> b(new TOCLSnomedUtterance("271737000", "Anaemia"));
  Ref<IOCLAny> plainConcept(Concept("271737000", "Anaemia").get());
  // One side has a focus with a name and the other has neither, yet they are equal, because the
  // comparison does not depend on the name.
  EXPECT_TRUE(Yes(a->Equals(b)));
  // A plain coded value with the same code is not an SD, so Equals is false. Use ConceptEquals, as
  // further down, to compare across the two kinds.
  EXPECT_FALSE(Yes(b->Equals(plainConcept)));
  EXPECT_FALSE(Yes(a->Equals(Expr({"271737000", "64572001"}))));
  // Text order again: "1000" sorts before "999", so the result is negative.
  EXPECT_LT(Expr({"1000"})->Compare(Expr({"999"})), 0);
  // Zero from Compare does not mean equal. The second expression has one more concept, and Equals
  // is false for expressions that differ that way.
  EXPECT_EQ(Expr({"1000"})->Compare(Expr({"1000", "2"})), 0);

  struct Row {
    Ref<TOCLSnomedUtterance> sd;
    std::string code, system, name;
    int ordinal;
  };
  // The focus is supplied ready made with the full text as its code, and the attribute is added by
  // hand, so no parser is needed.
  Ref<TOCLSnomedUtterance> refined(new TOCLSnomedUtterance(Concept("271737000:363698007=53120007", "Refined")));
  refined->attributes()->AddElement(Attr("363698007", "53120007"));
  // With a focus, code, system and name all come from it, even when the system is not SNOMED-CT.
  // The ordinal follows the code only for the ORDINAL system, where "2" gives 2; the SNOMED CT
  // rows give 0.
  const Row rows[] = {
      {b, "271737000", "SNOMED-CT", "Anaemia", 0},
      {refined, "271737000:363698007=53120007", "SNOMED-CT", "Refined", 0},
      {Ref<TOCLSnomedUtterance>(new TOCLSnomedUtterance(
           Ref<IOCLCodedValue>(new TOCLConcept("2", "Moderate", "ORDINAL")))),
       "2", "ORDINAL", "Moderate", 2},
      // Without a focus the SD answers as a concept of its own text.
      {Expr({"1", "2"}), "1+2", "SNOMED-CT", "", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(r.sd->GetCode()->GetValue(), r.code);
    EXPECT_EQ(r.sd->GetCodeSystem()->GetValue(), r.system);
    EXPECT_EQ(r.sd->GetConceptName()->GetValue(), r.name);
    EXPECT_EQ(Int(r.sd->AsOrdinal()), r.ordinal);
  }
  // Names are left out of this comparison: b is called Anaemia and the argument was made without a
  // name.
  EXPECT_TRUE(Yes(b->ConceptEquals(Concept("271737000"))));
  // Setting goes to the focus.
  b->SetConceptName("Anemia");
  EXPECT_EQ(b->GetFocusConcept()->GetConceptNameText(), "Anemia");
  // Nothing on the coded value side may fetch a concept, not even to fill in a missing name.
  EXPECT_EQ(cache->conceptQueries, 0);
}

TEST_F(GelloSnomed, CodedValueFromCE) {
  struct Row {
    const char* id;
    const char* system;
    const char* altId;
    const char* altSystem;
    bool sd;
  };
  // The system name must match exactly, so "Snomed-CT" gives a plain coded value. In the last row
  // the primary code is LN, and it wins although the alternate is SNOMED-CT: the alternate does
  // not turn the value into an SD.
  const Row rows[] = {
      {"271737000", "SNOMED-CT", "", "", true},
      {"271737000", "Snomed-CT", "", "", false},
      {"", "", "271737000", "SNOMED-CT", true},
      {"123", "LN", "271737000", "SNOMED-CT", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.system) + r.altSystem);
    Ref<IHL7CE> ce(new TDefaultCE(r.id, "Anaemia", r.system, r.altId, "", r.altSystem));
    Ref<IOCLCodedValue> v = CodedValueFromCE(ce);
    Ref<IOCLSnomedUtterance> sd = Supports<IOCLSnomedUtterance>(v);
    EXPECT_EQ(static_cast<bool>(sd), r.sd);
    // An SD keeps the CE-backed value as its focus, while other systems give that value directly.
    // Either way the object that holds the CE is reached here.
    Ref<TOCLCodedvalue> face = Supports<TOCLCodedvalue>(sd ? Ref<IOCLAny>(sd->GetFocusConcept().get()) : Ref<IOCLAny>(v.get()));
    ASSERT_TRUE(face);
    // Compares pointers: the value must hold the very CE it was made from, not an equal one.
    EXPECT_EQ(face->GetCE().get(), ce.get());
    EXPECT_EQ(v->GetCodeText(), face->GetCodeText());
  }
}

TEST_F(GelloSnomed, ImpliesWithoutAskingMoreThanNeeded) {
  // Takes the fixture cache away, so the first check passes only if equality is tested before any
  // lookup.
  SetSMCache(old);
  // Equal expressions imply each other without the cache.
  EXPECT_TRUE(Yes(Expr({"271737000"})->implies(Ref<IOCLSnomedUtterance>(Expr({"271737000"}).get()))));
  SetSMCache(Ref<ISMCache>(cache.get()));

  Ref<TOCLSnomedUtterance> anaemia = Expr({"271737000"});
  // For a single unrefined concept an identifier is answered from the hierarchy: 64572001 is above
  // anaemia, while 123037004 belongs to another branch.
  EXPECT_TRUE(Yes(anaemia->implies(NewOCLString("64572001"))));
  EXPECT_FALSE(Yes(anaemia->implies(NewOCLString("123037004"))));
  EXPECT_TRUE(Yes(anaemia->implies(Ref<IOCLSnomedUtterance>(Expr({"404684003"}).get()))));
  EXPECT_FALSE(Yes(anaemia->implies(Ref<IOCLSnomedUtterance>(Expr({"73211009"}).get()))));
  // Implication between unrefined concepts must not build canonical forms, which the hierarchy
  // makes unnecessary.
  EXPECT_EQ(cache->canonicalQueries, 0);
  // The CodedValue face: equality first, then by identifier in SNOMED CT only.
  EXPECT_TRUE(Yes(anaemia->Implies(Concept("64572001"))));
  // The same digits in another code system mean a different concept, so the hierarchy does not
  // apply.
  EXPECT_FALSE(Yes(anaemia->Implies(Ref<IOCLCodedValue>(new TOCLConcept("64572001", "", "LN")))));

  // Refined: the other's canonical form must be found in this one's.
  Ref<TOCLSnomedUtterance> armAnaemia = Expr({"271737000"});
  armAnaemia->attributes()->AddElement(Attr("363698007", "53120007"));
  Ref<TOCLSnomedUtterance> limbAnaemia = Expr({"271737000"});
  limbAnaemia->attributes()->AddElement(Attr("363698007", "66019005"));
  // Limb's form is 22=271737000 and 12=66019005, arm's is 22=271737000 and 12=53120007. Each limb
  // item subsumes one of the arm items, since arm is below limb. In the other direction
  // 12=53120007 finds nothing at or below it, so the answer is false.
  EXPECT_TRUE(Yes(armAnaemia->implies(Ref<IOCLSnomedUtterance>(limbAnaemia.get()))));
  EXPECT_FALSE(Yes(limbAnaemia->implies(Ref<IOCLSnomedUtterance>(armAnaemia.get()))));
  // By identifier: a refined expression compares with the concept's form.
  EXPECT_TRUE(Yes(armAnaemia->implies(NewOCLString("64572001"))));
  // The only item to find is 22=73211009. The expression offers 22=271737000, which is a sibling
  // of it and not below it.
  EXPECT_FALSE(Yes(armAnaemia->implies(NewOCLString("73211009"))));
  // The fixture builds a form for any id, so this failure does not come from the canonical form.
  // An unknown identifier must be raised rather than answered as false.
  EXPECT_THROW(armAnaemia->implies(NewOCLString("1234")), EHL7FailedMethod);
  // Unrefined other that is no ancestor of a refined one: compared by forms,
  // the other's in this one's.
  EXPECT_FALSE(Yes(armAnaemia->implies(Ref<IOCLSnomedUtterance>(Expr({"73211009"}).get()))));
  Ref<IOCLSnomedUtterance> limbFinding(Expr({"30000000"}).get());
  // The wanted form is 22=404684003 and 12=66019005. Anaemia is below the first and arm is below
  // the second, so the defined concept is implied although the hierarchy does not list it above
  // anaemia.
  EXPECT_TRUE(Yes(armAnaemia->implies(limbFinding)));
  EXPECT_FALSE(Yes(limbFinding->implies(Ref<IOCLSnomedUtterance>(armAnaemia.get()))));
  // Taken as a baseline, since the comparisons above have already built forms.
  const int forms = cache->canonicalQueries;
  // Both sides are unrefined, so the hierarchy alone decides. 30000000 is not among the ancestors
  // of anaemia, and its definition is not looked at.
  EXPECT_FALSE(Yes(anaemia->implies(limbFinding)));
  EXPECT_EQ(cache->canonicalQueries, forms);
}

TEST_F(GelloSnomed, CanonicalFormsAndTheirText) {
  Ref<TOCLSnomedUtterance> sd = Expr({"271737000", "73211009"});
  sd->attributes()->AddElement(Attr("363698007", "53120007"));
  sd->groups()->AddElement(Group({Attr("272741003", "7771000"), Attr("116676008", "4147007")}));
  // The title comes from the first focus concept only, although the items of both concepts are in
  // the list. The items keep the order of the parts, and 116676008 shows up as 59, the number of
  // rlNull.
  Ref<IsmCanonicalList> form = sd->GetCanonicalForm(false);
  // The focus forms merged, then one item per attribute, groups flattened;
  // an unknown attribute has the null relationship.
  std::vector<std::string> lines;
  form->WriteLines(lines);
  const std::vector<std::string> expected = {"    Short Canonical Form for: 271737000",
                                             "    22=271737000",
                                             "    22=73211009",
                                             "    12=53120007",
                                             "    23=7771000",
                                             "    59=4147007",
                                             ""};
  EXPECT_EQ(lines, expected);
  // Each line is quoted and followed by a comma. The blank line that ends the written form adds no
  // quoted entry, so the text finishes with a comma, and the check after the next one pins that
  // down.
  const std::string text = Expr({"271737000"})->get_canonical_form()->GetValue();
  EXPECT_EQ(text, "\"    Short Canonical Form for: 271737000\",\"    22=271737000\",");
  EXPECT_EQ(text.back(), ',');
  // A form needs at least one concept to start from, so an expression without any is refused
  // instead of giving an empty list.
  EXPECT_THROW(Expr({})->GetCanonicalForm(false), std::exception);

  // Exact first; subsumption only when allowed.
  Ref<IsmCanonicalList> limb(new TsmCanonicalList("a")), arm(new TsmCanonicalList("b"));
  limb->Add(cache->NewCanonicalItem(rlFindingSite, "66019005"));
  arm->Add(cache->NewCanonicalItem(rlFindingSite, "53120007"));
  arm->Add(cache->NewCanonicalItem(rlLaterality, "7771000"));
  // Without subsumption an identical item is required, and 12=66019005 is not 12=53120007.
  EXPECT_FALSE(limb->AllFoundIn(arm, false));
  EXPECT_TRUE(limb->AllFoundIn(arm, true));
  // Fails on both items: limb is not at or below arm, and the other list has no laterality at all.
  EXPECT_FALSE(arm->AllFoundIn(limb, true));
  // Merging adds only items that are not there yet. Arm starts with 2, the first merge brings it
  // to 3 and the second adds nothing. After that limb is found even by exact comparison.
  arm->Merge(limb);
  arm->Merge(limb);
  EXPECT_EQ(arm->Count(), 3);
  EXPECT_TRUE(limb->AllFoundIn(arm, false));
}

TEST_F(GelloSnomed, SynonymsNamesAndHierarchy) {
  Ref<TOCLSnomedUtterance> anaemia = Expr({"271737000"});
  EXPECT_EQ(anaemia->synonyms()->AsString(), "Bag{Anemia, Anaemia disorder}");
  EXPECT_EQ(anaemia->synonyms()->Count(), 2);
  // synonyms() was called twice but the cache was asked once, because the value keeps the answer.
  EXPECT_EQ(cache->synonymQueries, 1);
  EXPECT_EQ(anaemia->preferred_name()->GetValue(), "Anaemia");
  EXPECT_EQ(anaemia->top_level_concept_id()->GetValue(), "404684003");
  // Two focus concepts: empty, and it stays so.
  Ref<TOCLSnomedUtterance> two = Expr({"271737000", "73211009"});
  EXPECT_EQ(two->synonyms()->Count(), 0);
  two->concepts()->DeleteLast();
  // One concept is left now, which would have synonyms, but the empty answer from the first call
  // was kept. Change the concepts before the first call if the synonyms matter.
  EXPECT_EQ(two->synonyms()->Count(), 0);
  EXPECT_EQ(cache->synonymQueries, 1);
  EXPECT_THROW(Expr({})->preferred_name(), std::exception);
}

TEST_F(GelloSnomed, ValidateAgainstTheConceptModel) {
  std::vector<std::string> log;
  // The logger holds a reference to the local log, so it must be removed before this test ends.
  SetGelloDebugLog([&](const std::string& s) { log.push_back(s); });
  struct Row {
    const char* name;
    Ref<TOCLSnomedUtterance> sd;
    bool valid;
  };
  Ref<TOCLSnomedUtterance> sited = Expr({"271737000"});
  sited->attributes()->AddElement(Attr("363698007", "53120007"));
  Ref<TOCLSnomedUtterance> lateral = Expr({"271737000"});
  lateral->attributes()->AddElement(Attr("272741003", "7771000"));
  // Finding site is permitted here; what fails is the value 1234, which has no row. It sits in a
  // group to show that groups are checked too.
  Ref<TOCLSnomedUtterance> badValue = Expr({"271737000"});
  badValue->groups()->AddElement(Group({Attr("363698007", "1234")}));
  // The value is checked against its own focus: body structures permit nothing.
  Ref<TOCLSnomedUtterance> nested = Expr({"53120007"});
  nested->attributes()->AddElement(Attr("272741003", "7771000"));
  Ref<TOCLSnomedUtterance> deep = Expr({"271737000"});
  // The outer attribute is permitted and its value is a known concept, so the result turns on the
  // refinement inside the value.
  deep->attributes()->AddElement(Attr("363698007", nested));
  const Row rows[] = {
      {"plain", Expr({"271737000"}), true},
      {"permitted attribute", sited, true},
      {"attribute findings do not permit", lateral, false},
      {"unknown value concept in a group", badValue, false},
      {"refined value", deep, false},
      {"unknown focus", Expr({"1234"}), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Unknown concepts make the answer false here. The lookup failure does not get out of
    // validate().
    EXPECT_EQ(Yes(r.sd->validate()), r.valid);
  }
  ASSERT_FALSE(log.empty());
  // The first two rows are valid, so the first entry comes from the laterality row. The rfind with
  // position 0 tests that the entry starts with this text; what follows it is left open.
  EXPECT_EQ(log[0].rfind("Failed for Parent: 271737000: 272741003^^SNOMED-CT", 0), 0u) << log[0];
  SetGelloDebugLog(nullptr);
  try {
    // Unlike an unknown concept, having no concepts at all breaks a precondition and is raised
    // instead of answered as false.
    Expr({})->validate();
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("No Parent Concepts"), std::string::npos);
  }
}

class GelloCTS : public GelloSnomed {
 protected:
  // Fixes the arguments that these tests do not vary, so that a row needs only a domain and a
  // code.
  Ref<IOCLValidationCodeReturn> Validate(const std::string& domain, const Ref<IOCLCodedValue>& code) {
    return cts->validateCode(NewOCLString(domain), code, NewOCLString(""), GetGelloGlobals()->True(),
                             GetGelloGlobals()->False());
  }
  // Created with the fixture object, before SetUp runs, so neither the type registration nor the
  // fixture cache is in place at that moment.
  Ref<IOCLCTS> cts{new TOCL_CTS()};
};

TEST_F(GelloCTS, ValidateCodePicksThePathByDomainAndSystem) {
  struct Row {
    const char* domain;
    const char* code;
    const char* system;
    const char* text;  // AsString of the answer
  };
  // A code system that cannot be checked gives a warning, not an error. The SNOMED-CT system leads
  // to the concept check even under the LOINC domain, and the domain must match exactly:
  // "snomed-ct" with an LN code still ends in the warning.
  const Row rows[] = {
      {"LOINC", "2345-7", "LN", "Errors: 0; Warnings: 1; DetailCount: 1"},
      {"snomed-ct", "2345-7", "LN", "Errors: 0; Warnings: 1; DetailCount: 1"},
      {"LOINC", "271737000", "SNOMED-CT", "Errors: 0; Warnings: 0; DetailCount: 0"},
      {"", "271737000", "LN", "Errors: 0; Warnings: 0; DetailCount: 0"},
      {"SNOMED-CT", "271737000", "", "Errors: 0; Warnings: 0; DetailCount: 0"},
      {"SNOMED-CT", "1234", "", "Errors: 1; Warnings: 0; DetailCount: 1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.domain) + " " + r.code);
    Ref<IOCLValidationCodeReturn> v = Validate(r.domain, Ref<IOCLCodedValue>(new TOCLConcept(r.code, "", r.system)));
    EXPECT_EQ(v->AsString(), r.text);
  }
  Ref<IOCLCodedValue> ln(new TOCLConcept("2345-7", "Glucose", "LN"));
  Ref<IOCLValidationCodeReturn> v = Validate("LOINC", ln);
  EXPECT_EQ(Int(v->nErrors()), 0);
  EXPECT_EQ(Int(v->nWarnings()), 1);
  ASSERT_EQ(v->detail()->Count(), 1);
  Ref<IOCLTuple> t = GelloCast<IOCLTuple>(v->detail()->Element(0));
  EXPECT_EQ(t->GetPart("error_id")->AsString(), "E001");
  EXPECT_EQ(t->GetPart("errortext")->AsString(), "Unknown Code System");
  // For the unknown code system the flag is neither true nor false, so compare it with all three
  // values in mind.
  EXPECT_EQ(GelloCast<IOCLBoolean>(t->GetPart("isError"))->GetValue(), TOCLBool::oclUnknown);
  // The detail carries the caller's own object, not a copy of it.
  EXPECT_EQ(t->GetPart("codeInError").get(), static_cast<IOCLAny*>(ln.get()));
  // Repeated calls answer the same collection object, so callers may compare or keep it.
  EXPECT_EQ(v->detail(), v->detail());
}

TEST_F(GelloCTS, ValidateCodeRecordsOneErrorWithItsDetail) {
  struct Row {
    const char* name;
    Ref<IOCLCodedValue> code;
    const char* errorId;   // empty: valid
    const char* text;
    const char* inError;   // code of codeInError
    int conceptQueries;
  };
  Ref<TOCLSnomedUtterance> lateral = Expr({"271737000"});
  lateral->attributes()->AddElement(Attr("272741003", "7771000"));
  // The attributes 999 and 998 would be refused as well. They are here to show that checking stops
  // at the first error, since the result must hold exactly one.
  lateral->attributes()->AddElement(Attr("999", "1"));
  lateral->groups()->AddElement(Group({Attr("998", "1")}));
  Ref<TOCLSnomedUtterance> grouped = Expr({"271737000"});
  grouped->groups()->AddElement(Group({Attr("363698007", "53120007"), Attr("272741003", "7771000")}));
  grouped->groups()->AddElement(Group({Attr("997", "1")}));
  // Puts the group that begins with 363698007 before the one that begins with 997, which decides
  // the group that is reported.
  grouped->SortParts();
  // The query counts pin the order of the checks. 73211008 fails on its last digit and costs no
  // lookup, while 100000000 passes that test and costs the one lookup that fails. For the grouped
  // row the reported code is the first attribute of the group, although 272741003 is the one
  // findings do not permit.
  const Row rows[] = {
      {"valid", Concept("73211009"), "", "", "", 1},
      {"check digit", Concept("73211008"), "E005", "Invalid Snomed Check digit check", "73211008", 0},
      {"unknown", Concept("100000000"), "E005", "SNomed ID 100000000 not found", "100000000", 1},
      {"ungrouped", Ref<IOCLCodedValue>(lateral.get()), "E010", "Invalid qualifier", "272741003", 2},
      {"grouped", Ref<IOCLCodedValue>(grouped.get()), "E010", "Invalid qualifier", "363698007", 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The rows share one cache, so the count starts afresh for each of them.
    cache->conceptQueries = 0;
    Ref<IOCLValidationCodeReturn> v = Validate("SNOMED-CT", r.code);
    EXPECT_EQ(cache->conceptQueries, r.conceptQueries);
    EXPECT_EQ(Int(v->nWarnings()), 0);
    if (!*r.errorId) {
      EXPECT_EQ(Int(v->nErrors()), 0);
      EXPECT_EQ(v->detail()->Count(), 0);
      continue;
    }
    EXPECT_EQ(Int(v->nErrors()), 1);
    ASSERT_EQ(v->detail()->Count(), 1);
    Ref<IOCLAny> t = v->detail()->Element(0);
    EXPECT_EQ(Part(t, "error_id"), r.errorId);
    EXPECT_EQ(Part(t, "errortext"), r.text);
    EXPECT_EQ(Part(t, "isError"), "True");
    EXPECT_EQ(GelloCast<IOCLCodedValue>(GelloCast<IOCLTuple>(t)->GetPart("codeInError"))->GetCodeText(), r.inError);
  }
  // An E005 names the expression made from the coded value.
  Ref<IOCLValidationCodeReturn> v = Validate("SNOMED-CT", Concept("73211008"));
  EXPECT_TRUE(Supports<IOCLSnomedUtterance>(GelloCast<IOCLTuple>(v->detail()->Element(0))->GetPart("codeInError")));
  try {
    // Having no concepts is not recorded as a validation error in the answer; the assertion
    // reaches the caller.
    Validate("SNOMED-CT", Ref<IOCLCodedValue>(Expr({}).get()));
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("No Parent Concepts"), std::string::npos);
  }
}

TEST_F(GelloCTS, MatchAlgorithmsAndLookup) {
  EXPECT_EQ(cts->getSupportedmatchAlgorithms()->AsString(), "Bag{WordsAnyOrderIgnoreCase}");
  EXPECT_EQ(cts->AsString(), "CTS Interface");
  cache->found = {"404684003", "64572001", "271737000", "73211009", "123037004", "91723000", "66019005", "53120007"};
  // The last of these differs from the accepted name only in case, so the match is exact. Other
  // systems get an empty sequence, and the check below shows that no search is sent for them.
  for (const char* system : {"LN", "LOINC", "snomed-ct"})
    EXPECT_EQ(cts->lookupConceptCodesByDesignation(system, "x", "", "", true, 0, 5)->Count(), 0) << system;
  EXPECT_EQ(cache->searches, 0);

  // The cache offers eight hits whatever the limit, so a count of 5 shows that the service cuts
  // the list itself as well as passing the limit on in the query.
  Ref<IOCLSequence> found = cts->lookupConceptCodesByDesignation("SNOMED-CT", "Anaemia OF", "", "", true, 0, 5);
  ASSERT_EQ(found->Count(), 5);
  Ref<IOCLCodedValue> third = GelloCast<IOCLCodedValue>(found->Element(2));
  EXPECT_TRUE(Supports<IOCLSnomedUtterance>(found->Element(2)));
  EXPECT_EQ(third->GetCodeText(), "271737000");
  // The name is taken from GetText; GetDescription would have added the id in brackets.
  EXPECT_EQ(third->GetConceptNameText(), "Anaemia");
  EXPECT_EQ(third->GetCodeSystemText(), "SNOMED-CT");
  ASSERT_TRUE(cache->lastQuery);
  EXPECT_EQ(cache->lastQuery->GetMaxResults(), 5);
  EXPECT_EQ(cache->lastQuery->GetSearchText(), "Anaemia OF");
  // The opposite of the flag passed to the lookup: true there means that outdated concepts are not
  // wanted. The later call passes false and expects them to be wanted.
  EXPECT_FALSE(cache->lastQuery->GetWantOutdated());
  EXPECT_TRUE(cache->lastQuery->GetWantPrimitive());
  EXPECT_FALSE(cache->lastQuery->GetStructured());
  EXPECT_EQ(cache->lastQuery->GetKind(), "CONCEPT_SEARCH");

  // A limit above the number of hits returns them all.
  EXPECT_EQ(cts->lookupConceptCodesByDesignation("", "a", "", "", false, 0, 100)->Count(), 8);
  EXPECT_TRUE(cache->lastQuery->GetWantOutdated());
  // A failing search is raised, not answered as nothing found.
  cache->searchFails = true;
  try {
    cts->lookupConceptCodesByDesignation("SNOMED-CT", "a", "", "", true, 0, 5);
    FAIL();
  } catch (const EHL7FailedMethod& e) {
    EXPECT_STREQ(e.what(), "Search failed: server busy");
  }
}

TEST_F(GelloCTS, DeclarationsCallThroughToTheOperations) {
  Ref<IGelloRegistry> r = GetGelloRegistry();
  ASSERT_TRUE(GelloCTSType && GelloValidationCodeReturnType && GelloSDType);
  for (const char* name : {"SD", "SnomedAttribute", "SnomedAttributeGroup", "CTS", "CTS_ValidationCodeReturn",
                           "ValidationDetail", "MatchAlgorithmCodeList", "ConceptIdList"})
    EXPECT_TRUE(r->IsRegistered(name)) << name;
  // The registered type of the list also knows its elements, which are coded values and not just
  // strings.
  EXPECT_EQ(r->FindType("ConceptIdList")->GetElementType(), GelloCodedValueType);
  EXPECT_TRUE(r->FindType("SnomedAttribute")->HasProperty("second_concept"));
  EXPECT_TRUE(r->FindType("SnomedAttributeGroup")->HasProperty("groupID"));
  EXPECT_TRUE(r->FindType("CTS_ValidationCodeReturn")->HasProperty("detail"));

  // The two implies of SD are told apart by the argument's type.
  Ref<IGelloMethod> byId, bySD;
  ASSERT_TRUE(GelloSDType->FindMethodForArg("implies", GelloStringType, byId));
  ASSERT_TRUE(GelloSDType->FindMethodForArg("implies", GelloSDType, bySD));
  // Overloads must stay separate method objects. If one replaced the other, one of the two calls
  // below would get an argument of the wrong type.
  EXPECT_NE(byId.get(), bySD.get());
  Ref<IOCLAny> anaemia(Expr({"271737000"}).get());
  Ref<IGelloList> args(new TGelloList({Ref<IOCLAny>(NewOCLString("64572001").get())}));
  // A callback takes the object first and then the argument list, and its result is compared as
  // text.
  EXPECT_EQ(byId->GetCallback()(anaemia, args)->AsString(), "True");
  args = Ref<IGelloList>(new TGelloList({anaemia}));
  EXPECT_EQ(bySD->GetCallback()(anaemia, args)->AsString(), "True");

  Ref<IOCLAny> self(cts.get());
  Ref<IGelloMethod> lookup = GelloCTSType->FindMethod("lookupConceptCodesByDesignation");
  ASSERT_TRUE(lookup);
  auto S = [](const char* s) { return Ref<IOCLAny>(NewOCLString(s).get()); };
  auto I = [](int i) { return Ref<IOCLAny>(NewOCLInteger(i).get()); };
  cache->found = {"271737000"};
  // The arguments follow the order of the C++ method, seven in all, and each has to be wrapped as
  // a GELLO value.
  args = Ref<IGelloList>(new TGelloList({S("SNOMED-CT"), S("anaemia"), S(""), S(""),
                                         Ref<IOCLAny>(GetGelloGlobals()->True().get()), I(0), I(5)}));
  EXPECT_EQ(lookup->GetCallback()(self, args)->AsString(), "Sequence{271737000}");
  args = Ref<IGelloList>(new TGelloList({S("SNOMED-CT"), S("anaemia"), S(""), S(""),
                                         Ref<IOCLAny>(GetGelloGlobals()->Unknown().get()), I(0), I(5)}));
  // The parameter is a plain bool in C++, so Unknown cannot be passed on. It must raise an error
  // and not be taken silently as false.
  EXPECT_THROW(lookup->GetCallback()(self, args), std::exception);

  Ref<IGelloMethod> validate = GelloCTSType->FindMethod("validateCode");
  args = Ref<IGelloList>(new TGelloList({S("LOINC"), Ref<IOCLAny>(new TOCLConcept("1", "", "LN")), S(""),
                                         Ref<IOCLAny>(GetGelloGlobals()->True().get()),
                                         Ref<IOCLAny>(GetGelloGlobals()->True().get())}));
  Ref<IOCLAny> answer = validate->GetCallback()(self, args);
  EXPECT_EQ(answer->GetTypeName(), "CTS_ValidationCodeReturn");
  Ref<IGelloProperty> warnings = GelloValidationCodeReturnType->FindProperty("nWarnings");
  ASSERT_TRUE(warnings);
  // An LN code gives the warning for an unknown code system, so the getter must read 1 from the
  // answer that the callback returned.
  EXPECT_EQ(warnings->GetGetter()(answer)->AsString(), "1");
}

}  // namespace
}  // namespace qv
