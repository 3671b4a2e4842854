// The archetypes the program carries: their texts hold no control
// character, every GELLO rule compiles and runs against its own archetype,
// and the Crohn's Disease Activity Index rule gives the published weighted
// sum of its eight items.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archetype/embedded_archetypes.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/constraint.h"
#include "archetype/data_item.h"
#include "archetype/ontology.h"
#include "platform/text_case.h"
#include "gello/bindings/ocl_model.h"
#include "gello/lang/gello_parser.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_number.h"
#include "util/string_utils.h"
#include "xmllint_check.h"

extern char** environ;

namespace qv {
namespace {

struct TRule {
  std::string where;  // archetype, item and kind
  TConstraint* rule;
};

void CollectRules(TDataItem* item, const std::string& archetype, std::vector<TRule>& rules) {
  const std::pair<const char*, TConstraint*> own[] = {
      {"isValid", item->GetisValid()},
      {"isCalculated", item->GetisCalculated()},
      {"isVisible", item->GetStoredIsVisible()},
  };
  for (const auto& [kind, c] : own)
    if (c && c->HasExpression()) rules.push_back({archetype + " " + item->GetLocalCode() + " " + kind, c});
  if (auto* element = dynamic_cast<TDataElement*>(item)) {
    for (TConstraint* c : {element->GetOnInitialize(), element->GetOnCalcReferenceRange()})
      if (c && c->HasExpression()) rules.push_back({archetype + " " + item->GetLocalCode() + " element rule", c});
  }
  if (auto* group = dynamic_cast<TDataGroup*>(item))
    for (int i = 0; i < group->ItemCount(); ++i) CollectRules(group->GetItem(i), archetype, rules);
}

Ref<IArchetypeCollection> Embedded(const std::string& name) {
  std::string text;
  EXPECT_TRUE(CreateArchetypeFinder()->FindArchetype(name, text)) << name;
  Ref<IArchetypeCollection> c(new TArchetypeCollection);
  c->LoadFromString(text, name);
  return c;
}

std::vector<std::string> EmbeddedNames() {
  std::vector<std::string> names;
  CreateArchetypeFinder()->ListNames(names);
  return names;
}

// An archetyped result as the data-entry forms send it: a header OBX naming
// the archetype, and each answer at the dotted position of its node.
const char* const kMSH = "MSH|^~\\&|QV|FAC|APP|FAC|20240101120000||ORU^R01|1|P|2.3";

std::string Answers(const std::string& archetypeID, const std::vector<std::string>& details) {
  std::string text = std::string(kMSH) + "\rPID|1||123||Citizen^John||19700101|M\r" +
                     "OBR|1|||HIST^History^L|||20240101\r" + "OBX|1|ST|ARCHETYPE^Archetype^L|1|" + archetypeID + "\r";
  int n = 1;
  for (const std::string& d : details) text += "OBX|" + std::to_string(++n) + "|" + d + "\r";
  return text;
}

constexpr const char* kYes = "31874001^True^SNOMED-CT";
constexpr const char* kNo = "64100000^False^SNOMED-CT";

// What a rule answers for the archetype's own data: the header as the
// entry's observation.
Ref<IOCLAny> RunRule(TConstraint& rule, const std::string& message, const std::string& archetypeID) {
  RegisterGelloTypes();
  Ref<TOCLModel> model = TOCLModel::CreateFromMessage(message);
  Ref<IOCLObservation> root = model->FindArchetype(archetypeID);
  EXPECT_TRUE(root) << archetypeID;
  return rule.Evaluate(root, model, root);
}

TEST(BuiltInArchetypes, TextsHoldNoControlCharacters) {
  for (const std::string& name : EmbeddedNames()) {
    std::string text;
    ASSERT_TRUE(CreateArchetypeFinder()->FindArchetype(name, text));
    // Written as this system writes them: no character reference at all.
    EXPECT_EQ(text.find("&#"), std::string::npos) << name;
    Ref<IArchetypeCollection> c = Embedded(name);
    const std::string saved = c->GetXML();
    EXPECT_EQ(saved.find("&#"), std::string::npos) << name;
    for (char ch : saved) {
      const auto b = static_cast<unsigned char>(ch);
      if (b < 32 && b != '\t' && b != '\n' && b != '\r') {
        ADD_FAILURE() << name << " holds byte " << int(b);
        break;
      }
    }
    // Apostrophes read as apostrophes.
    if (name == "CEN-CDAI.v1") {
      EXPECT_EQ(c->GetArchetype(0)->GetOntology()->GetTerminologyDefinition()->GetTermDescription("at0002", "en"),
                "Crohn's Disease Activity Index");
    }
  }
}

using qv::testing::XmllintNoout;

TEST(BuiltInArchetypes, SavedTheyPassXmllint) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qv_builtin_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const std::string& name : EmbeddedNames()) {
    const std::filesystem::path file = dir / (name + ".xml");
    Embedded(name)->SaveToFile(file.string());
    EXPECT_EQ(XmllintNoout(file.string()), 0) << name;
  }
  std::filesystem::remove_all(dir);
}

TEST(BuiltInArchetypes, EveryRuleCompilesAndRunsAgainstItsArchetype) {
  RegisterGelloTypes();
  int count = 0;
  for (const std::string& name : EmbeddedNames()) {
    Ref<IArchetypeCollection> c = Embedded(name);
    for (int a = 0; a < c->GetCount(); ++a) {
      TArchetype* archetype = c->GetArchetype(a);
      std::vector<TRule> rules;
      CollectRules(archetype->GetDefinition()->GetRootGroup(), archetype->GetArchetypeID(), rules);
      // A header without answers: every rule finds nothing and still answers.
      const std::string empty = Answers(archetype->GetArchetypeID(), {});
      for (const TRule& r : rules) {
        ++count;
        EXPECT_TRUE(SameText(r.rule->GetLanguage(), "gello")) << r.where;
        Ref<TOCLModel> model = TOCLModel::CreateFromMessage(empty);
        Ref<IOCLObservation> root = model->FindArchetype(archetype->GetArchetypeID());
        Ref<TGelloParser> p = NewGelloParserObject();
        p->SetModel(model);
        Ref<IOCLSequence> parameters = NewOCLSequence();
        parameters->AddElement(Ref<IOCLAny>(root.get()));
        parameters->AddElement(Ref<IOCLAny>(root.get()));
        p->SetParameters(parameters);
        try {
          p->Parse(r.rule->GetExpressionText());
        } catch (const std::exception& e) {
          ADD_FAILURE() << r.where << " does not compile: " << e.what();
          continue;
        }
        try {
          Ref<IOCLAny> result = RunRule(*r.rule, empty, archetype->GetArchetypeID());
          EXPECT_TRUE(result) << r.where;
        } catch (const std::exception& e) {
          ADD_FAILURE() << r.where << " fails on an empty answer set: " << e.what();
        }
      }
    }
  }
  EXPECT_EQ(count, 18);  // ten of the patient history, eight of the CDAI
}

// The CDAI rules. Positions below the entry: 1 sex, 2 stools, 3 pain,
// 4 well-being, 5.1-5.6 complications, 6 opiates, 7 abdominal mass,
// 8 and 9 haematocrit (male, female), 10.2 and 10.3 standard and actual
// weight.
class CDAIRules : public ::testing::Test {
 protected:
  void SetUp() override {
    collection = Embedded("CEN-CDAI.v1");
    ASSERT_EQ(collection->GetCount(), 1);
    archetype = collection->GetArchetype(0);
    std::vector<TRule> rules;
    CollectRules(archetype->GetDefinition()->GetRootGroup(), "", rules);
    for (const TRule& r : rules) byWhere[r.where.substr(1)] = r.rule;
  }
  TConstraint& Rule(const std::string& where) {
    EXPECT_TRUE(byWhere.count(where)) << where;
    return *byWhere[where];
  }
  Ref<IOCLAny> Run(const std::string& where, const std::vector<std::string>& answers) {
    return RunRule(Rule(where), Answers(id, answers), id);
  }
  bool IsTrue(const std::string& where, const std::vector<std::string>& answers) {
    Ref<IOCLBoolean> b = Supports<IOCLBoolean>(Run(where, answers));
    EXPECT_TRUE(b) << where;
    return b && b->IsTrue();
  }

  const std::string id = "CEN-CrohnsDiseaseActivityIndex.v1";
  Ref<IArchetypeCollection> collection;
  TArchetype* archetype = nullptr;
  std::map<std::string, TConstraint*> byWhere;
};

TEST_F(CDAIRules, TheScoreIsThePublishedWeightedSum) {
  struct TSet {
    const char* what;
    std::vector<std::string> answers;
    double score;
  };
  const TSet sets[] = {
      // 2 x 10 stools + 5 x 7 pain + 7 x 14 well-being + 20 x 2 complications
      // + 30 x opiates + 10 x 2 (questionable mass) + 6 x (47 - 40)
      // + 100 x (1 - 63 / 70) = 20 + 35 + 98 + 40 + 30 + 20 + 42 + 10
      {"male",
       {"CE|at0003^Sex^L|1.1|at0030^Male^L", "NM|at0004^Stools^L|1.2|10", "NM|at0005^Pain^L|1.3|7",
        "NM|at0006^Well-being^L|1.4|14", std::string("CE|at0011^Arthritis^L|1.5.1|") + kYes,
        std::string("CE|at0012^Iritis^L|1.5.2|") + kNo, std::string("CE|at0013^Skin^L|1.5.3|") + kNo,
        std::string("CE|at0014^Anal^L|1.5.4|") + kNo, std::string("CE|at0015^Fistula^L|1.5.5|") + kNo,
        std::string("CE|at0016^Fever^L|1.5.6|") + kYes, std::string("CE|at0017^Opiates^L|1.6|") + kYes,
        "CE|at0018^Mass^L|1.7|at0033^Questionable^L^2^^ORDINAL", "NM|at0019^Haematocrit^L|1.8|40",
        "NM|at0023^Height^L|1.10.1|175|cm", "NM|at0024^Standard^L|1.10.2|70|kg",
        "NM|at0025^Actual^L|1.10.3|63|kg"},
       295},
      // 2 x 3 + 5 x 2 + 7 x 5 + 0 complications + 0 opiates + 10 x 0 (no
      // mass) + 6 x (42 - 39) + 100 x (1 - 66 / 60) = 6 + 10 + 35 + 18 - 10;
      // the male haematocrit is not asked.
      {"female",
       {"CE|at0003^Sex^L|1.1|at0031^Female^L", "NM|at0004^Stools^L|1.2|3", "NM|at0005^Pain^L|1.3|2",
        "NM|at0006^Well-being^L|1.4|5", std::string("CE|at0011^Arthritis^L|1.5.1|") + kNo,
        std::string("CE|at0016^Fever^L|1.5.6|") + kNo, std::string("CE|at0017^Opiates^L|1.6|") + kNo,
        "CE|at0018^Mass^L|1.7|at0032^None^L^0^^ORDINAL", "NM|at0020^Haematocrit^L|1.9|39",
        "NM|at0024^Standard^L|1.10.2|60|kg", "NM|at0025^Actual^L|1.10.3|66|kg"},
       59},
      // While the form is being filled in, what is not answered adds nothing:
      // 2 x 4 stools + 6 x (47 - 45), no sex-specific haematocrit without sex.
      {"partly",
       {"NM|at0004^Stools^L|1.2|4", "NM|at0019^Haematocrit^L|1.8|45", "NM|at0024^Standard^L|1.10.2|70|kg"},
       8},
      {"nothing", {}, 0},
  };
  for (const TSet& s : sets) {
    Ref<IOCLAny> result;
    try {
      result = RunRule(Rule("at0026 isCalculated"), Answers(id, s.answers), id);
    } catch (const std::exception& e) {
      ADD_FAILURE() << s.what << ": " << e.what();
      continue;
    }
    Ref<IOCLReal> score = Supports<IOCLReal>(result);
    ASSERT_TRUE(score) << s.what << ": " << (result ? result->AsString() : "<nil>");
    EXPECT_NEAR(score->GetValue(), s.score, 1e-9) << s.what;
  }
}

TEST_F(CDAIRules, TheOtherRulesCheckTheirOwnNodes) {
  const std::string male = "CE|at0003^Sex^L|1.1|at0030^Male^L";
  const std::string female = "CE|at0003^Sex^L|1.1|at0031^Female^L";
  EXPECT_TRUE(IsTrue("at0019 isVisible", {male}));
  EXPECT_FALSE(IsTrue("at0019 isVisible", {female}));
  EXPECT_FALSE(IsTrue("at0020 isVisible", {male}));
  EXPECT_TRUE(IsTrue("at0020 isVisible", {female}));
  EXPECT_TRUE(IsTrue("at0004 isValid", {"NM|at0004^Stools^L|1.2|0"}));
  EXPECT_FALSE(IsTrue("at0004 isValid", {"NM|at0004^Stools^L|1.2|-1"}));
  EXPECT_TRUE(IsTrue("at0005 isValid", {"NM|at0005^Pain^L|1.3|21"}));
  EXPECT_FALSE(IsTrue("at0005 isValid", {"NM|at0005^Pain^L|1.3|22"}));
  EXPECT_TRUE(IsTrue("at0006 isValid", {"NM|at0006^Well-being^L|1.4|28"}));
  EXPECT_FALSE(IsTrue("at0006 isValid", {"NM|at0006^Well-being^L|1.4|29"}));
  EXPECT_TRUE(IsTrue("at0024 isValid", {"NM|at0024^Standard^L|1.10.2|70|kg"}));
  EXPECT_FALSE(IsTrue("at0024 isValid", {"NM|at0024^Standard^L|1.10.2|0|kg"}));
  EXPECT_FALSE(IsTrue("at0025 isValid", {"NM|at0025^Actual^L|1.10.3|0|kg"}));
  // Nothing answered yet is no error.
  EXPECT_TRUE(IsTrue("at0004 isValid", {}));
  EXPECT_TRUE(IsTrue("at0025 isValid", {}));
}

TEST(BuiltInArchetypes, PatientHistoryRulesCheckTheirOwnNodes) {
  Ref<IArchetypeCollection> c = Embedded("CEN-PatientHistory.v1");
  std::vector<TRule> rules;
  CollectRules(c->GetArchetype(0)->GetDefinition()->GetRootGroup(), "", rules);
  std::map<std::string, TConstraint*> byWhere;
  for (const TRule& r : rules) byWhere[r.where.substr(1)] = r.rule;
  const std::string id = "CEN-PatientHistory.v1";
  auto answer = [&](const std::string& where, const std::vector<std::string>& details) {
    EXPECT_TRUE(byWhere.count(where)) << where;
    Ref<IOCLBoolean> b = Supports<IOCLBoolean>(RunRule(*byWhere[where], Answers(id, details), id));
    EXPECT_TRUE(b) << where;
    return b && b->IsTrue();
  };
  // Positions: 5 smoking (5.1 ever, 5.2.1-3 intake, ceased, lifetime),
  // 6 alcohol (6.1 ever, 6.2.1-4), 7.1.1 and 7.1.2 height and weight.
  EXPECT_TRUE(answer("at0049 isVisible", {std::string("CE|at0048^Ever^L|1.5.1|") + kYes}));
  EXPECT_FALSE(answer("at0049 isVisible", {std::string("CE|at0048^Ever^L|1.5.1|") + kNo}));
  EXPECT_TRUE(answer("at0055 isVisible", {std::string("CE|at0054^Ever^L|1.6.1|") + kYes}));
  EXPECT_TRUE(answer("at0051 isVisible", {"NM|at0050^Intake^L|1.5.2.1|0|/d"}));
  EXPECT_FALSE(answer("at0051 isVisible", {"NM|at0050^Intake^L|1.5.2.1|20|/d"}));
  EXPECT_TRUE(answer("at0051 isValid", {"TS|at0051^Ceased^L|1.5.2.2|20200101"}));
  EXPECT_FALSE(answer("at0051 isValid", {"TS|at0051^Ceased^L|1.5.2.2|29990101"}));
  EXPECT_FALSE(answer("at0052 isValid", {"NM|at0052^Lifetime^L|1.5.2.3|-1"}));
  EXPECT_TRUE(answer("at0056 isValid", {"NM|at0056^Drinks^L|1.6.2.1|10"}));
  // Born in 1970: not 80 years of drinking yet.
  EXPECT_TRUE(answer("at0058 isValid", {"NM|at0058^Years^L|1.6.2.3|30"}));
  EXPECT_FALSE(answer("at0058 isValid", {"NM|at0058^Years^L|1.6.2.3|80"}));
  EXPECT_FALSE(answer("at0059 isValid", {"NM|at0059^Max^L|1.6.2.4|-2"}));
  EXPECT_TRUE(answer("at0061 isValid", {"NM|at0061^Height^L|1.7.1.1|170|cm"}));
  EXPECT_FALSE(answer("at0062 isValid", {"NM|at0062^Weight^L|1.7.1.2|0|kg"}));
}

}  // namespace
}  // namespace qv
