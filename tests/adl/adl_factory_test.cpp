// The builder, the version choice and preparation, the parsed archetype and
// its ontology manager.
#include <gtest/gtest.h>

#include <sstream>

#include "adl/adl_factory.h"
#include "adl/adl_utils.h"
#include "platform/sys_exceptions.h"
#include "util/exceptions.h"

namespace qv {
namespace {

TEST(ADLVersion, DetectionAndPreparationChoice) {
  struct Case {
    const char* text;
    const char* version;
    bool prepare;
  };
  // Version 1.1 needs the exact marker or a version clause in the parentheses right after
  // "archetype"; 1.11 and 1.1.2 do not pass for 1.1. Anything else here is 1.2, and it is prepared
  // only when a language key or section comes before a definition. The fourth case has them the
  // other way round and the fifth has no definition, so both give false.
  const Case cases[] = {
      {"archetype (adl_version = <\"1.1\">) x language = < definition", "1.1", false},
      {"archetype (adl_version=<\"1.1\">) x", "1.2", false},
      {"archetype x\nlanguage = <\n>\ndefinition\n", "1.2", true},
      {"archetype x\ndefinition\nlanguage = <\n>\n", "1.2", false},
      {"archetype x\nlanguage = <\n>\n", "1.2", false},
      // A language section in the ADL 1.4 style: prepared (its key is
      // left as it is, below).
      {"archetype x\nlanguage\n original_language = <\"en\">\ndefinition\n", "1.2", true},
      // The header's own version clause.
      {"archetype (adl_version=1.1)\n    x\nlanguage = <\n>\ndefinition\n", "1.1", false},
      {"ARCHETYPE ( adl_version = 1.1 ) x", "1.1", false},
      {"archetype\n(adl_version=1.1; uid=1) x", "1.1", false},
      {"archetype (adl_version=1.2) x", "1.2", false},
      {"archetype (adl_version=1.4; uid=82e79f18) x", "1.2", false},
      {"archetype (adl_version=1.11) x", "1.2", false},
      {"archetype (adl_version=1.1.2) x", "1.2", false},
      {"description adl_version=1.1 x", "1.2", false},
      {"(adl_version=1.1) x", "1.2", false},
  };
  for (const Case& c : cases) {
    // It starts as true so that the cases expecting false prove that the function sets it.
    bool prepare = true;
    EXPECT_EQ(DetectADLVersion(c.text, prepare), c.version) << c.text;
    EXPECT_EQ(prepare, c.prepare) << c.text;
  }
}

TEST(ADLVersion, UnknownVersionFails) {
  try {
    LoadADLText("archetype x", "1.3");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unknown ADL Version");
  }
}

TEST(ADLVersion, PreparationOfADL12Text) {
  std::string in =
      "language = <\n  original_language = <>\n>\ndescription\n  language = <\"en\">\n"
      "    use_node X /a/b   -- a comment\n  use_node Y /c/\nend";
  // In this text the first whole key "language" gets the underscore, while the later one inside
  // the description stays. The empty <> receives quotes, a use_node line loses its comment and
  // gains a final "/" unless it has one, and every line ends in CR LF, even the last one, which
  // had no line end.
  EXPECT_EQ(PrepareADL12Text(in),
            "_language = <\r\n  original_language = <\"\">\r\n>\r\ndescription\r\n  language = <\"en\">\r\n"
            "    use_node X /a/b/\r\n  use_node Y /c/\r\nend\r\n");
  // A key that only ends in "language" is left as it is.
  EXPECT_EQ(PrepareADL12Text("a\n original_language = <\"en\">\n language = <\n>\n"),
            "a\r\n original_language = <\"en\">\r\n _language = <\r\n>\r\n");
}

// A statement whose name ends in "language" opens under its own name, in
// the language section and in the description, where the whole key
// "language" is renamed.
TEST(ADLVersion, AStatementEndingInLanguageKeepsItsName) {
  for (const char* language : {"", "language\n original_language = <\"de\">\n"}) {
    // There is no version marker and "language" stands before "definition", so the text is read as
    // ADL 1.2 and goes through the preparation, which is the step that could damage the name.
    Ref<IArchetype> a = LoadADLText(std::string("archetype x\nconcept [at0000]\n") +
                                        "description\n original_language = <\"en\">\n language = <\"fr\">\n" +
                                        language + "definition\n ITEM\nontology a = <\"b\">\n",
                                    "Autodetect");
    ASSERT_NE(a->Description(), nullptr);
    TdADLStatement* s = nullptr;
    ASSERT_TRUE(a->Description()->FindStatement("original_language", "", s)) << a->AsADL();
    EXPECT_EQ(s->ValueText(), "en");
    // This is the name that would result if the underscore were put before "language" inside the
    // longer key.
    EXPECT_FALSE(a->Description()->FindStatement("original__language", "", s)) << a->AsADL();
    if (*language) {
      ASSERT_TRUE(a->Language()->FindStatement("original_language", "", s)) << a->AsADL();
      // The value differs from the "en" of the description, so the test would notice if the two
      // sections were mixed up.
      EXPECT_EQ(s->ValueText(), "de");
    }
  }
}

// The explicit versions go to the installed grammars; a test grammar that
// records what it was given stands in for them here.
std::string lastGrammarText;
// A grammar returns nothing: it leaves its result in the current factory. Creating an archetype
// there gives LoadADLText something to hand back.
void RecordingGrammar(std::istream& in) {
  std::ostringstream s;
  s << in.rdbuf();
  lastGrammarText = s.str();
  GetADLFactory()->CreateArchetype("recorded");
}

TEST(ADLVersion, ParsesGoToTheChosenGrammar) {
  // The call returns the grammar that was installed before. It is kept and put back at the end,
  // since other tests of the process parse ADL 1.2 with it.
  TADLGrammarParse real = SetADLGrammar("1.2", RecordingGrammar);
  Ref<IArchetype> a = LoadADLText("archetype x\nlanguage = <\n>\ndefinition\n", "Autodetect");
  EXPECT_EQ(a->GetArchetypeID(), "recorded");
  // The underscore and the CR LF line ends show that the grammar received the prepared text and
  // not the one passed in.
  EXPECT_EQ(lastGrammarText, "archetype x\r\n_language = <\r\n>\r\ndefinition\r\n");
  LoadADLText("language = <\n>\ndefinition\n", "1.2");  // explicit: no preparation
  EXPECT_EQ(lastGrammarText, "language = <\n>\ndefinition\n");
  SetADLGrammar("1.2", nullptr);
  // Setting a null grammar removes the entry, so a known version can fail as well when nothing is
  // installed for it.
  EXPECT_THROW(LoadADLText("x", "1.2"), std::runtime_error);
  SetADLGrammar("1.2", real);
}

TEST(ADLFactory, BareObjectGetsItsDefaults) {
  // The factory is shared state, so each builder test resets it first and only then fetches it.
  // Otherwise it would go on with what an earlier test had left.
  ResetADLFactory();
  Ref<TADLFactory> f = GetADLFactory();
  f->CreateArchetype("openEHR-EHR-OBSERVATION.test.v1");
  f->CreatecADL();
  f->PushcADLStackItem();
  f->BegincADLStatement("ELEMENT", 0);
  // The reference list has to be filled before the statement ends. Its code "at0001" becomes the
  // node id and with it the path "/at0001".
  f->PushReferenceList();
  f->CurrentReferenceList()->Add("at0001");
  f->EndcADLStatement();
  TcADLStatement* s = f->GetcADL()->Statement(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->NodeId(), "at0001");
  EXPECT_EQ(s->Occurrences()->AsText(), "");
  // No occurrences, cardinality or match were given, so these are the defaults that the finished
  // statement carries: a lower bound of 1, an open upper cardinality and a plain object match.
  EXPECT_EQ(s->Occurrences()->Lower(), 1);
  EXPECT_EQ(s->Cardinality()->Lower(), 1);
  EXPECT_EQ(s->Cardinality()->Upper(), kADLOpenUpper);
  EXPECT_EQ(s->Match()->MatchType(), TcADLMatchType::mtObject);
  EXPECT_EQ(f->GetcADL()->FindByPath("/at0001"), s);
}

TEST(ADLFactory, RegistersOccurrencesAndAssertions) {
  ResetADLFactory();
  Ref<TADLFactory> f = GetADLFactory();
  EXPECT_THROW(f->BegincADLStatement("X", 0), EAssertionFailed);  // no archetype yet
  f->CreateArchetype("a");
  EXPECT_THROW(f->SetOccurrences(0, 1, 0), EAssertionFailed);   // no item
  f->PushcADLStackItem();
  // The target decides where the next SetOccurrences goes: 1 is for the occurrences, 0 for the
  // cardinality. Each can be set once per stack item, so both are filled after the two calls that
  // follow.
  f->SetOccurrencesTarget(1);
  f->SetOccurrences(2, 0, 1);
  f->SetOccurrencesTarget(0);
  f->SetOccurrences(0, 3, 0);  // cardinality beside the occurrences
  f->SetOccurrencesTarget(1);
  try {
    f->SetOccurrences(0, 3, 0);  // a second occurrences
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Occurrences is not nil"), std::string::npos);
  }
  // Both places of this item are taken, so the call fails as a repeated setting whatever its first
  // argument is.
  EXPECT_THROW(f->SetOccurrences(7, 0, 0), EAssertionFailed);
  f->SetOccurrencesTarget(0);
  EXPECT_THROW(f->SetOccurrences(0, 2, 0), EAssertionFailed);  // a second cardinality
  // A new stack item starts with nothing set. The same call with 7 now gets past the check for a
  // repeated setting and fails because of the 7 itself.
  f->PushcADLStackItem();
  f->SetOccurrencesTarget(1);
  EXPECT_THROW(f->SetOccurrences(7, 0, 0), std::runtime_error);
  EXPECT_THROW(f->CreateMatch(TcADLMatchType::mtInclude, ""), std::runtime_error);
  try {
    f->PopReferenceList();
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Reference List stack is empty"), std::string::npos);
  }
  EXPECT_THROW(f->PushdADLNodeName("x", "", 5), std::runtime_error);
  // CreatedADL has not been called in this test, so there is no tree that could take a leaf.
  EXPECT_THROW(f->CreatedADLLeaf(), EAssertionFailed);
  f->ResetValues();
  EXPECT_EQ(f->GetComparisonText(), "=");
  // Unlike the calls above, a comparison number without a text does not throw.
  f->SetComparison(9);
  EXPECT_EQ(f->GetComparisonText(), "");
}

TEST(ADLFactory, BuildsDADLTrees) {
  ResetADLFactory();
  Ref<TADLFactory> f = GetADLFactory();
  f->CreateArchetype("a");
  f->CreatedADL();
  // term_definitions("en") = < items("at0000") = < text = <"Test"> > >
  f->AddString("en");
  f->PushdADLNodeName("term_definitions", "\"en\"", 0);
  f->AddString("at0000");
  f->PushdADLNodeName("items", "\"at0000\"", 0);
  f->PushdADLNodeName("text", "", 4);
  f->SetValueText("Test");
  f->SetValueType(0);
  f->CreatedADLLeaf();
  // The three ends close the nodes from the inside out: text, then items, then term_definitions. A
  // value type meant for a node must be set before its own end, as is done for items.
  f->EnddADLStatement();
  f->SetValueType(10);
  f->EnddADLStatement();
  f->EnddADLStatement();
  std::unique_ptr<TdADL> d = f->TakedADL();
  // Only the top level is counted, so the three nested statements give 1.
  ASSERT_EQ(d->Count(), 1);
  TdADLStatement* s = nullptr;
  ASSERT_TRUE(d->FindStatement("term_definitions", "en", s));
  TdADLStatement* items = nullptr;
  ASSERT_TRUE(s->FindChild("items", "at0000", items));
  EXPECT_EQ(items->Child(0)->ValueText(), "Test");
  // Taking the tree moves its ownership to the caller. The factory has none left, so a second take
  // fails, and so does ending a statement.
  EXPECT_THROW(f->TakedADL(), EAssertionFailed);
  EXPECT_THROW(f->EnddADLStatement(), EAssertionFailed);
}

TEST(ADLArchetype, LocateAndOntologyManager) {
  Ref<IArchetype> a = MakeEHRArchetype("a");
  try {
    a->LocateArchetype("X");
    FAIL();
  } catch (const EADLNotAvailableError& e) {
    EXPECT_STREQ(e.what(), "The Archetype \"X\" could not be located");
  }
  IOntologyManager* m = a->OntologyManager();
  EXPECT_EQ(m->AddTerms({{"d", "en", "Blood pressure", 0}}), "at0000");
  // Entries passed in one call are one term in several languages and share a code, here "at0001"
  // for "Pulse" and "Puls".
  EXPECT_EQ(m->AddTerms({{"d", "en", "Pulse", 0}, {"", "de", "Puls", 0}}), "at0001");
  EXPECT_EQ(m->AddTerms({{"d", "en", "pulse", 0}}), "at0001");  // found again, case ignored
  EXPECT_EQ(m->TermText("at0001", "de"), "Puls");
  EXPECT_EQ(m->TermDescription("at0000", "en"), "d");
  EXPECT_EQ(m->TermText("at9999", "en"), "");
  // The search for "pulse" found an existing term and used up no number, so the next code is
  // "at0002". The last field is 1 for a binding, where the second field names the terminology
  // instead of a language.
  EXPECT_EQ(m->AddTerms({{"", "SNOMED-CT", "[SNOMED-CT::12345]", 1}}), "at0002");
  // The binding is read back without its brackets and terminology name: "[SNOMED-CT::12345]" gives
  // "12345".
  EXPECT_EQ(m->TermBinding("at0002", "SNOMED-CT"), "12345");
  EXPECT_EQ(m->TermBinding("", "SNOMED-CT"), "");
  // The text form is section, language in parentheses, then the text. The code comes from the same
  // "at" sequence although the section is constraint_definitions, so "ac0001" is not taken.
  EXPECT_EQ(m->AddTermTexts({"constraint_definitions(en)=Any unit"}), "at0003");
  EXPECT_EQ(m->TermText("ac0001", "en"), "");
  EXPECT_EQ(m->Terminologies(), (std::vector<std::string>{"SNOMED-CT"}));
  m->UpdateAvailableLists();
  TdADLStatement* langs = nullptr;
  ASSERT_TRUE(a->Ontology()->FindStatement("languages_available", "", langs));
  // The languages appear in the order of their first use and the list ends in "...". The
  // terminology name is not among them, though it was passed in the same field.
  EXPECT_EQ(langs->ValueText(), "\"en\", \"de\", ...");
  // Another archetype's manager counts from the start again.
  EXPECT_EQ(MakeEHRArchetype("b")->OntologyManager()->AddTerms({{"", "en", "x", 0}}), "at0000");
  EXPECT_THROW(MakeOntologyManager(nullptr), EAssertionFailed);
}

TEST(ADLArchetype, TreeAndText) {
  Ref<IArchetype> a = MakeEHRArchetype("openEHR-EHR-OBSERVATION.x.v1");
  auto conceptList = std::make_unique<TReferenceList>();
  conceptList->Add("at0000");
  // The archetype takes over the list, and conceptList is empty from here on. The description and
  // ontology are handed over in the same way.
  a->SetConcept(std::move(conceptList));
  a->SetDescription(std::make_unique<TdADL>());
  a->SetOntology(std::make_unique<TdADL>());
  ITreeItem* t = a->TreeItem();
  // Index -1 gives the whole row, label and value joined by " : ", while 0 below gives the label
  // alone.
  EXPECT_EQ(t->Caption(-1), "Archetype : openEHR-EHR-OBSERVATION.x.v1");
  EXPECT_EQ(t->ChildItem(1)->Caption(-1), "Concept : at0000");
  EXPECT_EQ(t->ChildItem(2)->Caption(0), "Description");
  EXPECT_THROW(t->ChildItem(6), std::runtime_error);
  // The description was set but is empty, and it is left out of the text. The definition, which
  // was never set, and the empty ontology still get their headings.
  EXPECT_EQ(a->AsADL(),
            "archetype  openEHR-EHR-OBSERVATION.x.v1\r\nconcept  [at0000]\r\ndefinition\r\nontology\r\n");
}

}  // namespace
}  // namespace qv
