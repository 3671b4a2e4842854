/*
 * Checks the description part of an archetype (languages, submission, uses list, presentation) and
 * how a TConstraint rule runs its GELLO text. The fixture tests work on the archetype and
 * collection that ArchetypeFixture supplies, and several write through the property table as the
 * inspector does. The rule tests install a fake parser with SetGelloServices; it notes the text,
 * model and parameter count in a TRun and returns a prepared answer. Those services outlast a
 * single test object, so RuleTest takes them away again after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "archetype/gello_link.h"
#include "archetype_fixture.h"
#include "util/exceptions.h"

namespace qv::test {
namespace {

TEST_F(ArchetypeFixture, DescriptionDefaultsAndEnglishEntry) {
  TDescription* d = archetype->GetDescription();
  EXPECT_EQ(d->GetVersion(), 1);
  EXPECT_EQ(d->GetStatus(), TArchetypeStatus::asDraft);
  EXPECT_EQ(d->GetConfidentialityCode(), "U");
  // Zero is not taken as a version number: the getter still answers 1.
  d->SetVersion(0);
  EXPECT_EQ(d->GetVersion(), 1);
  EXPECT_EQ(d->LanguageCount(), 0);
  // The English entry can be read before it exists as a language. Asking twice gives the same
  // object, and the first text written into it makes it language 0 under the key EN.
  TArchetypeDescription* en = d->GetEnglishDescription();
  EXPECT_EQ(d->GetEnglishDescription(), en);
  EXPECT_EQ(d->LanguageCount(), 0) << "read, not written";
  en->SetPurpose("To record a pulse");
  EXPECT_EQ(d->LanguageCount(), 1);
  EXPECT_EQ(d->LanguageKey(0), "EN");
  EXPECT_EQ(d->FindLanguage("en"), en);
  EXPECT_EQ(d->GetEnglishDescription(), en);
  EXPECT_EQ(en->GetDisplayText(), "To record a pulse");
  // Keys are listed in upper case and looked up without regard to case, so "de" appears as DE and
  // is found as "De".
  d->AddLanguage("de");
  EXPECT_EQ(d->LanguageKey(1), "DE");
  EXPECT_EQ(d->FindLanguage("De"), d->LanguageDescription(1));
  // An enum property takes its ordinal as int64_t; ordinal 2 is asRetired.
  SetPropValue(*d, "Status", int64_t{2});
  EXPECT_EQ(d->GetStatus(), TArchetypeStatus::asRetired);
  SetPropValue(*d, "Authors", std::string("Ann:ann@example.org\r\nBob"));
  EXPECT_EQ(d->GetAuthors().Get(1), "Bob");
}

// The inspector and the archetype library read the English description of
// archetypes that have none: the file saved afterwards is the file it was,
// until something is written into the description.
TEST_F(ArchetypeFixture, ReadingTheEnglishDescriptionChangesNothingSaved) {
  TDescription* d = archetype->GetDescription();
  // A German entry is there first, so an English one added by mere reading would show up as a
  // change in the saved text and the checksum.
  d->AddLanguage("de")->SetPurpose("Puls");
  const std::string before = collection->GetXML();
  const std::string md5 = collection->GetMD5();
  TObject* shown = PropertiesOf(*d)->Find("EnglishDescription")->child(*d);
  ASSERT_NE(shown, nullptr);
  for (const char* name : {"Purpose", "Use", "Misuse"})
    EXPECT_EQ(std::get<std::string>(GetPropValue(*shown, name)), "") << name;
  EXPECT_EQ(d->GetEnglishDescription()->GetDisplayText(), "");
  EXPECT_EQ(collection->GetXML(), before);
  EXPECT_EQ(collection->GetMD5(), md5);
  // FindLanguage sees joined languages alone, so it answers null although GetEnglishDescription
  // has just returned an object.
  EXPECT_EQ(d->FindLanguage("EN"), nullptr);

  // Written through the inspector, it joins after the languages there are.
  SetPropValue(*shown, "Use", std::string("at rest"));
  ASSERT_EQ(d->LanguageCount(), 2);
  EXPECT_EQ(d->LanguageKey(1), "EN");
  // The object the inspector already held becomes the entry itself, so a pointer taken before the
  // first write stays usable.
  EXPECT_EQ(d->LanguageDescription(1), shown);
  const std::string after = collection->GetXML();
  EXPECT_NE(after.find("<use>at rest</use>"), std::string::npos) << after;
  EXPECT_EQ(d->LanguageCount(), 2) << "joined once";
}

TEST_F(ArchetypeFixture, SubmissionAndCodedValue) {
  TSubmission* s = archetype->GetDescription()->GetSubmission();
  EXPECT_GT(s->GetDate(), 40000.0) << "the current date at creation";
  // One field is set through the property table and the other through the setter; both land in the
  // same HD.
  SetPropValue(*s, "NameSpaceID", std::string("QUORVANE"));
  s->SetUniversalID("1.2.36");
  EXPECT_EQ(s->GetHD()->GetNameSpaceID(), "QUORVANE");
  EXPECT_EQ(s->GetHD()->GetUniversalID(), "1.2.36");
  TCEValue* usi = archetype->GetDescription()->GetUniversalServiceID();
  usi->SetIdentifier("BP");
  usi->SetText("Blood pressure");
  usi->SetNameofCodingSystem("L");
  usi->SetAlternateIdentifier("55284-4");
  usi->SetAlternateText("BP panel");
  usi->SetNameofAlternateCodingSystem("LN");
  Ref<IHL7CE> ce = usi->AsCE();
  EXPECT_EQ(FieldsOf(ce), (TCEFields{"BP", "Blood pressure", "L", "55284-4", "BP panel", "LN"}));
  ce->SetText("changed");
  EXPECT_EQ(usi->GetText(), "Blood pressure") << "a new value, not a view";
}

TEST_F(ArchetypeFixture, UsesListIsSortedWithoutDuplicates) {
  TUses* uses = archetype->GetUsesArchetypes();
  // Duplicates are found without regard to case and the spelling added first stays: five adds
  // leave three entries, with "B.V1" dropped in favour of "b.v1".
  for (const char* id : {"b.v1", "a.v1", "B.V1", "c.v1", "a.v1"}) uses->Add(id);
  ASSERT_EQ(uses->Count(), 3);
  EXPECT_EQ(uses->Get(0), "a.v1");
  EXPECT_EQ(uses->Get(1), "b.v1");
  EXPECT_EQ(uses->Get(2), "c.v1");
  // Index 3 is one past the last entry; it raises and does not answer null.
  EXPECT_THROW(uses->GetChild(3), EHL7FailedMethod);
}

TEST_F(ArchetypeFixture, PresentationLinesThroughTheInspector) {
  TPresentation* p = archetype->GetPresentation();
  SetPropValue(*p, "CSS", std::string("body {}\r\nh1 {}"));
  EXPECT_EQ(p->GetCSS().Count(), 2);
  EXPECT_EQ(std::get<std::string>(GetPropValue(*p, "CSS")), "body {}\r\nh1 {}");
}

// GELLO stand-ins for the rules: a parser that records what it ran and
// answers a prepared value.
class TFakeBoolean : public TebInterfacedObject, public IOCLBoolean {
 public:
  explicit TFakeBoolean(TOCLBool v) : v_(v) {}
  explicit TFakeBoolean(bool v) : v_(v ? TOCLBool::oclTrue : TOCLBool::oclFalse) {}
  // Raises on unknown, because no bool can express it. EvaluateBoolean must still answer false in
  // that case.
  bool IsTrue() override {
    if (v_ == TOCLBool::oclUnknown) throw std::runtime_error("unknown boolean result");
    return v_ == TOCLBool::oclTrue;
  }
  TOCLBool GetValue() override { return v_; }

 private:
  TOCLBool v_;
};

// Holds a boolean and is not one itself, so the rule has to unwrap it with GetValue and fetch the
// reason separately.
class TFakeAnnotated : public TebInterfacedObject, public IOCLAnnotatedBoolean {
 public:
  TFakeAnnotated(TOCLBool v, std::string reason) : v_(MakeRef<TFakeBoolean>(v)), reason_(std::move(reason)) {}
  TFakeAnnotated(bool v, std::string reason) : v_(MakeRef<TFakeBoolean>(v)), reason_(std::move(reason)) {}
  Ref<IOCLBoolean> GetValue() override { return v_; }
  std::string GetReasonText() override { return reason_; }

 private:
  Ref<IOCLBoolean> v_;
  std::string reason_;
};

class TFakeObservation : public TebInterfacedObject, public IOCLObservation {};
class TFakeModel : public TebInterfacedObject, public IOCLModel {};
class TOtherValue : public TebInterfacedObject, public IOCLAny {};

struct TRun {
  std::string text;
  Ref<IOCLModel> model;
  int parameters = 0;
};

// Keeps a reference to the TRun, which must therefore outlive the parser.
class TFakeParser : public TebInterfacedObject, public IGelloParser {
 public:
  TFakeParser(Ref<IOCLAny> answer, TRun& run) : answer_(std::move(answer)), run_(run) {}
  Ref<IOCLAny> ExecuteWithModel(const std::string& text, const Ref<IOCLModel>& model,
                                const Ref<IOCLSequence>& parameters) override {
    run_.text = text;
    run_.model = model;
    // Needs a sequence even when no observation is given, as in BooleanResults.
    run_.parameters = parameters->Count();
    return answer_;
  }

 private:
  Ref<IOCLAny> answer_;
  TRun& run_;
};

class RuleTest : public ::testing::Test {
 protected:
  // Call this before evaluating. It clears the last record and installs a factory that wraps the
  // same answer in a new parser on each call; the other two services stay null. The factory
  // captures the fixture, which is why TearDown has to remove it.
  void Answer(Ref<IOCLAny> value) {
    run = TRun{};
    SetGelloServices({[this, value] { return Ref<IGelloParser>(new TFakeParser(value, run)); }, nullptr, nullptr});
  }
  void TearDown() override { SetGelloServices({}); }

  TRun run;
  TConstraint rule{nullptr, nullptr};
};

TEST_F(RuleTest, OnlyGelloRulesWithLinesRun) {
  Answer(Ref<IOCLAny>(new TFakeBoolean(true)));
  struct Case {
    std::string language;
    std::vector<std::string> lines;
    bool runs;
  };
  // The language is compared without regard to case. The fake answers true, so the result also
  // shows whether the parser was reached: another language or an empty expression gives false
  // without a run.
  for (const Case& c : std::vector<Case>{{"GELLO", {"a", "b"}, true},
                                         {"gello", {"x"}, true},
                                         {"ocl", {"x"}, false},
                                         {"gello", {}, false}}) {
    run = TRun{};
    rule.SetLanguage(c.language);
    rule.GetExpression().Clear();
    for (const std::string& l : c.lines) rule.GetExpression().Add(l);
    // Filled beforehand to show that the reason is cleared even when nothing runs.
    std::string reason = "stale";
    EXPECT_EQ(rule.EvaluateBoolean(MakeRef<TFakeObservation>(), nullptr, nullptr, reason), c.runs) << c.language;
    EXPECT_EQ(reason, "");
    EXPECT_EQ(!run.text.empty(), c.runs) << c.language;
  }
}

TEST_F(RuleTest, RunsTheJoinedLinesWithTheObservationsAgainstAModel) {
  Answer(nullptr);
  rule.SetLanguage("gello");
  rule.SetExpressionText("let x = 1\r\nx > 0");
  EXPECT_EQ(rule.Evaluate(MakeRef<TFakeObservation>(), nullptr, nullptr), nullptr);
  EXPECT_EQ(run.text, "let x = 1\r\nx > 0");
  // The observations become the parameters. A null second one is left out, so the count is 1 here
  // and 2 in the call below.
  EXPECT_EQ(run.parameters, 1);
  EXPECT_NE(run.model, nullptr) << "a new Model when none is given";
  Ref<IOCLModel> model = MakeRef<TFakeModel>();
  rule.Evaluate(MakeRef<TFakeObservation>(), model, MakeRef<TFakeObservation>());
  EXPECT_EQ(run.model, model);
  EXPECT_EQ(run.parameters, 2);
}

TEST_F(RuleTest, BooleanResults) {
  rule.SetLanguage("gello");
  rule.GetExpression().Add("rule");
  struct Case {
    Ref<IOCLAny> answer;
    bool result;
    std::string reason;
  };
  // The last two rows are answers that are no boolean at all: another kind of value and null both
  // count as false with an empty reason.
  const std::vector<Case> cases = {
      {Ref<IOCLAny>(new TFakeBoolean(true)), true, ""},
      {Ref<IOCLAny>(new TFakeBoolean(false)), false, ""},
      {Ref<IOCLAny>(new TFakeAnnotated(true, "in range")), true, "in range"},
      {Ref<IOCLAny>(new TFakeAnnotated(false, "too high")), false, "too high"},
      // Unknown answers false, never raises; the reason still comes back.
      {Ref<IOCLAny>(new TFakeBoolean(TOCLBool::oclUnknown)), false, ""},
      {Ref<IOCLAny>(new TFakeAnnotated(TOCLBool::oclUnknown, "Target observation not found")), false,
       "Target observation not found"},
      {Ref<IOCLAny>(new TOtherValue), false, ""},
      {nullptr, false, ""},
  };
  for (const Case& c : cases) {
    Answer(c.answer);
    std::string reason;
    EXPECT_EQ(rule.EvaluateBoolean(nullptr, nullptr, nullptr, reason), c.result) << c.reason;
    EXPECT_EQ(reason, c.reason);
  }
}

// Answer is not called here, so there is no parser and evaluation raises. A plain false would look
// like a rule that ran and did not hold.
TEST_F(RuleTest, WithoutGelloARuleFailsClearly) {
  rule.SetLanguage("gello");
  rule.GetExpression().Add("true");
  std::string reason;
  EXPECT_THROW(rule.EvaluateBoolean(nullptr, nullptr, nullptr, reason), EHL7FailedMethod);
}

TEST(Rule, AssignCopiesLanguageAndLinesButNotTheTransientMark) {
  TConstraint source(nullptr, nullptr), target(nullptr, nullptr);
  source.SetLanguage("gello");
  source.GetExpression().Add("line 1");
  source.GetExpression().Add("line 2");
  source.SetTransient(true);
  target.Assign(source);
  EXPECT_EQ(target.GetLanguage(), "gello");
  EXPECT_EQ(target.GetExpression().Count(), 2);
  EXPECT_FALSE(target.GetTransient());
  EXPECT_TRUE(target.HasExpression());
}

}  // namespace
}  // namespace qv::test
