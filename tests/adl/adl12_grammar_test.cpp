// The ADL 1.2 grammar, and the ADL 1.4 archetypes of the outside test data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "adl/adl11_grammar.h"
#include "adl/adl12_grammar.h"
#include "adl/adl_factory.h"
#include "adl/adl_scanner.h"
#include "adl/lex_yacc.h"

namespace qv {
namespace {

Ref<IArchetype> Parse12(const std::string& text) {
  std::istringstream in(text);
  return ParseADL12(in);
}

const std::string kHead = "archetype x concept [at0000]\n";
const std::string kTail = "ontology a = <\"b\">\n";

TEST(ADL12Grammar, Figures) {
  auto t = ADL12ParserTables();
  EXPECT_EQ(t->states.size(), 308u);
  EXPECT_EQ(t->rules.size(), 180u);
  EXPECT_EQ(t->nonterminals, 73);
  EXPECT_EQ(t->shiftReduce, 3);
  EXPECT_EQ(t->reduceReduce, 6);
}

// A production that takes the action of an ADL 1.1 one has as many values
// on its right side, and the productions of one nonterminal take those of
// one nonterminal there: a misplaced run of the table breaks one or the other.
TEST(ADL12Grammar, SharedActionsMatchTheirADL11Productions) {
  auto t11 = ADL11ParserTables();
  auto t12 = ADL12ParserTables();
  std::map<int32_t, int32_t> lhs;
  int shared = 0;
  for (int32_t rule = 0; rule < static_cast<int32_t>(t12->rules.size()); ++rule) {
    const int32_t adl11 = ADL11Production(rule);
    if (adl11 < 0) continue;
    ++shared;
    ASSERT_LT(adl11, static_cast<int32_t>(t11->rules.size())) << rule;
    const auto& mine = t12->rules[rule];
    const auto& theirs = t11->rules[adl11];
    if (rule != 1) {  // the archetype itself has its language more, and reads no value
      EXPECT_EQ(mine.length, theirs.length) << rule << " -> " << adl11;
    }
    const auto it = lhs.emplace(mine.lhs, theirs.lhs).first;
    EXPECT_EQ(it->second, theirs.lhs) << rule << " -> " << adl11;
  }
  EXPECT_EQ(shared, 134);
  for (int32_t own : {16, 23, 24, 30, 47, 64, 72, 80, 125, 127, 165}) EXPECT_EQ(ADL11Production(own), -1) << own;
  EXPECT_EQ(ADL11Production(180), -1);
}

TEST(ADL12Grammar, IntervalValues) {
  Ref<IArchetype> a = Parse12(kHead + "description\n r = <|1..10|>\n le = <|<=5|>\n gt = <|>2.5|>\n ne = <|<>3|>\n" +
                              "definition ITEM\n" + kTail);
  struct Case {
    const char *name, *text;
  };
  const Case cases[] = {{"r", "1..10"}, {"le", "<=5"}, {"gt", ">2.5"}, {"ne", "<>3"}};
  for (const Case& c : cases) {
    TdADLStatement* s = nullptr;
    ASSERT_TRUE(a->Description()->FindStatement(c.name, "", s)) << c.name;
    EXPECT_EQ(s->ValueType(), 12) << c.name;
    EXPECT_EQ(s->ValueText(), c.text) << c.name;
  }
}

TEST(ADL12Grammar, PathsQuantitiesCodesAndKeys) {
  Ref<IArchetype> a = Parse12(kHead +
                              "description\n details = <\n  [\"en\"] = <\n   purpose = <\"p\">\n  >\n >\n"
                              "language\n original_language = <\"en\">\n"
                              "definition\n OBSERVATION[at0000] matches {\n"
                              "  ELEMENT[at0002] matches {value matches {C_QUANTITY < >}}\n"
                              "  ELEMENT[at0003] matches {value matches {C_QUANTITY < property = <\"mass\"> >}}\n"
                              "  ELEMENT[at0004] matches {value matches {[local::at0010; at0011]}}\n"
                              "  ELEMENT[at0005] matches {value matches {|7|}}\n"
                              "  ELEMENT[at0006] matches {value matches {yyyy-mm-dd hh:mm:ss}}\n"
                              "  allow_archetype CLUSTER occurrences matches {0..*} matches {/cluster\\..*/}\n"
                              "  use_node T /data[at0001]/\n"
                              " }\n" +
                              kTail);
  TcADLStatement* obs = a->Definition()->FindByPath("/at0000");
  ASSERT_NE(obs, nullptr);
  TcADLStatement* use = obs->FindChild("T");
  ASSERT_NE(use, nullptr);
  auto* m = dynamic_cast<TUseNodeMatch*>(use->Match());
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->Reference().Count(), 2);
  EXPECT_EQ(m->Reference().Segment(0).typeName, "/");
  EXPECT_EQ(m->Reference().Segment(0).nodeId, "at0000");
  EXPECT_EQ(m->Reference().Segment(1).typeName, "data");
  EXPECT_EQ(m->Reference().Segment(1).nodeId, "at0001");

  auto value = [&](const char* code) { return obs->FindChild(code)->Child(0)->Match(); };
  auto* empty = dynamic_cast<TQuantityMatch*>(value("at0002"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->DADL()->Count(), 0);
  auto* mass = dynamic_cast<TQuantityMatch*>(value("at0003"));
  ASSERT_NE(mass, nullptr);
  EXPECT_EQ(mass->DADL()->Count(), 1);
  auto* codes = dynamic_cast<TReferenceSectionMatch*>(value("at0004"));
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes->List().Items(), (std::vector<std::string>{"at0010", "at0011"}));
  EXPECT_EQ(value("at0005")->ConstraintText(), "7");
  EXPECT_EQ(value("at0006")->ValueText(), "YYYYMMDDHHMMSS");
  TcADLStatement* allow = obs->FindChild("CLUSTER");
  ASSERT_NE(allow, nullptr);
  EXPECT_EQ(allow->NodeKind(), 3);
  EXPECT_EQ(allow->Match()->MatchType(), TcADLMatchType::mtAllowArchetype);

  TdADLStatement* s = nullptr;
  ASSERT_TRUE(a->Description()->FindStatement("details", "en", s));
  EXPECT_EQ(s->Name(), "details");
  ASSERT_TRUE(a->Language()->FindStatement("original_language", "", s));
}

// A use_node path ends with its line: an object on the next line is the
// path's sibling, not another segment of it, wherever the use_node stands.
TEST(ADL12Grammar, UseNodePathEndsAtItsLine) {
  auto body = [](const char* end) {
    return std::string("definition\n OBSERVATION[at0000] matches {\n") +
           "  use_node T /data[at0001]/events[at0002]" + end + "\n" +
           "  ELEMENT[at0003] matches {*}\n"
           "  use_node U /data[at0001]/\n"
           "  use_node V /data[at0004]" + end + "\t-- a comment\n"
           "  ELEMENT[at0005]\n"
           " }\n";
  };
  // Read as written, and through autodetection, which ends use_node lines
  // with "/" and drops their comments.
  const Ref<IArchetype> parsed[] = {Parse12(kHead + body("/") + kTail),
                                    LoadADLText(kHead + "language\n original_language = <\"en\">\n" + body("") + kTail,
                                                "Autodetect")};
  for (const Ref<IArchetype>& a : parsed) {
    TcADLStatement* obs = a->Definition()->FindByPath("/at0000");
    ASSERT_NE(obs, nullptr);
    ASSERT_EQ(obs->ChildCountOf(), 5);
    const char* keys[] = {"T", "at0003", "U", "V", "at0005"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(obs->Child(i)->Key(), keys[i]) << i;
    EXPECT_EQ(obs->Child(0)->ReferencePath(), "/[at0000]/data[at0001]/events[at0002]/");
    EXPECT_EQ(obs->Child(3)->ReferencePath(), "/[at0000]/data[at0004]/");
    EXPECT_EQ(obs->Child(1)->Match()->MatchType(), TcADLMatchType::mtAny);
  }
  // Segments of one path still follow one another without blanks only.
  try {
    Parse12(kHead + "definition\n OBSERVATION[at0000] matches {\n  use_node T /data[at0001]/ events[at0002]/\n }\n" +
            kTail);
    FAIL();
  } catch (const EYaccException& e) {
    EXPECT_EQ(std::string(e.what()), "syntax error Line:4 Col: 43 Token: /") << e.what();
  }
}

// A NUL byte does not end the archetype text: a file with text after one
// fails, rather than opening as the archetype before the NUL.
TEST(ADL12Grammar, ANulByteDoesNotCutTheText) {
  const std::string archetype = kHead + "definition ITEM\n" + kTail;
  EXPECT_THROW(LoadADLText(archetype + std::string(1, '\0') + "{{ garbage", "Autodetect"), EYaccException);
  // Between two tokens it is skipped, and everything after it is read.
  Ref<IArchetype> a = LoadADLText(kHead + "definition ITEM\n" + std::string(1, '\0') + kTail, "Autodetect");
  ASSERT_NE(a->Ontology(), nullptr);
  EXPECT_EQ(a->Ontology()->Count(), 1);
}

TEST(ADL12Grammar, NoDescriptionAndEmptyOntology) {
  Ref<IArchetype> a = Parse12(kHead + "definition ITEM\n" + kTail);
  EXPECT_EQ(a->Description(), nullptr);
  try {
    Parse12(kHead + "definition ITEM\nontology");
    FAIL();
  } catch (const EYaccException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("syntax error Line:", 0), 0u) << e.what();
  }
}

// A keyed block with no attribute before it to key, at the top of a
// section or after one, is the usual syntax error, not a broken parser.
TEST(ADL12Grammar, AKeyedBlockWithNothingToKeyIsASyntaxError) {
  const struct {
    std::string text, error;
  } cases[] = {
      {kHead + "description\n [\"k\"] = <\"b\">\ndefinition ITEM\n" + kTail, "syntax error Line:3 Col: 6 Token: ]"},
      {kHead + "language\n [\"k\"] = <\"b\">\ndefinition ITEM\n" + kTail, "syntax error Line:3 Col: 6 Token: ]"},
  };
  for (const auto& c : cases) {
    try {
      Parse12(c.text);
      ADD_FAILURE() << c.text;
    } catch (const EYaccException& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.text;
    }
  }
}

TEST(ADL12Grammar, OutsideArchetypesFailCleanly) {
  // ADL 1.4 archetypes are read through autodetection; whatever the grammar
  // makes of them, the reader ends with an archetype or a clear error.
  const std::filesystem::path dir = std::filesystem::path(QV_TESTDATA_DIR) / "adl";
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".adl") continue;
    ++files;
    try {
      Ref<IArchetype> a = LoadADLFile(e.path().string(), "Autodetect");
      EXPECT_FALSE(a->GetArchetypeID().empty()) << e.path();
    } catch (const std::exception& ex) {
      EXPECT_NE(std::string(ex.what()), "") << e.path();
    }
  }
  EXPECT_EQ(files, 14);
}

}  // namespace
}  // namespace qv
