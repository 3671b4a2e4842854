// The archetypes the program carries: their texts hold no control
// character, every GELLO rule compiles and runs against its own archetype,
// and the Crohn's Disease Activity Index rule gives the published weighted
// sum of its eight items.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <tuple>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archetype/embedded_archetypes.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/constraint.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/gello_link.h"
#include "archetype/ontology.h"
#include "platform/text_case.h"
#include "gello/bindings/ocl_model.h"
#include "gello/lang/gello_parser.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_number.h"
#include "hl7/hl7_values.h"
#include "util/string_utils.h"
#include "xmllint_check.h"

extern char** environ;

namespace qv {
namespace {

// One rule found in an archetype, with a label for failure messages and map keys. The pointer is
// borrowed from the item tree, so the collection it came from must stay alive as long as the TRule
// is used.
struct TRule {
  std::string where;  // archetype, item and kind
  TConstraint* rule;
};

// Walks the tree depth first, an item's own rules before those of its children. Constraints that
// are absent or have no expression are skipped, so each collected entry has text to compile. The
// label joins its parts with blanks, as in "X.v1 at0004 isValid" for archetype "X.v1".
void CollectRules(TDataItem* item, const std::string& archetype, std::vector<TRule>& rules) {
  const std::pair<const char*, TConstraint*> own[] = {
      {"isValid", item->GetisValid()},
      {"isCalculated", item->GetisCalculated()},
      {"isVisible", item->GetStoredIsVisible()},
  };
  for (const auto& [kind, c] : own)
    if (c && c->HasExpression()) rules.push_back({archetype + " " + item->GetLocalCode() + " " + kind, c});
  // Only data elements have these two further rules. Groups fail this cast and go on to the
  // recursion below.
  if (auto* element = dynamic_cast<TDataElement*>(item)) {
    for (TConstraint* c : {element->GetOnInitialize(), element->GetOnCalcReferenceRange()})
      if (c && c->HasExpression()) rules.push_back({archetype + " " + item->GetLocalCode() + " element rule", c});
  }
  if (auto* group = dynamic_cast<TDataGroup*>(item))
    for (int i = 0; i < group->ItemCount(); ++i) CollectRules(group->GetItem(i), archetype, rules);
}

// Loads a carried archetype by name into a new collection. The lookup is checked with EXPECT
// because gtest's ASSERT macros can only be used in functions returning void; a name that is not
// found still fails the calling test. The caller has to keep the returned reference while it uses
// raw pointers taken from it.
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

// Each detail holds an OBX segment from its value type on; this function adds the segment name and
// the set number. The first detail "NM|at0004^Stools^L|1.2|10" becomes
// "OBX|2|NM|at0004^Stools^L|1.2|10", because the header took number 1. Segments end in a carriage
// return, the HL7 v2 segment terminator. With no details the message is the header alone.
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
  // The GELLO types are registered before the model is built and the rule evaluated. Doing it on
  // each run lets a test work alone or in any order.
  RegisterGelloTypes();
  Ref<TOCLModel> model = TOCLModel::CreateFromMessage(message);
  Ref<IOCLObservation> root = model->FindArchetype(archetypeID);
  EXPECT_TRUE(root) << archetypeID;
  // The header observation goes in twice, as first and as last argument, so the rule starts from
  // the archetype's entry in both roles.
  return rule.Evaluate(root, model, root);
}

TEST(BuiltInArchetypes, TextsHoldNoControlCharacters) {
  for (const std::string& name : EmbeddedNames()) {
    std::string text;
    ASSERT_TRUE(CreateArchetypeFinder()->FindArchetype(name, text));
    // Written as this system writes them: no character reference at all.
    EXPECT_EQ(text.find("&#"), std::string::npos) << name;
    Ref<IArchetypeCollection> c = Embedded(name);
    // The raw text was checked above; this checks what the collection writes after loading it, so
    // a character that only shows up once the XML is parsed and saved again is found as well.
    const std::string saved = c->GetXML();
    EXPECT_EQ(saved.find("&#"), std::string::npos) << name;
    for (char ch : saved) {
      // Without the cast, a platform with signed char would see the bytes of a UTF-8 sequence as
      // negative: 0xC3 would be -61, below 32, and accented text would be reported as control
      // characters.
      const auto b = static_cast<unsigned char>(ch);
      if (b < 32 && b != '\t' && b != '\n' && b != '\r') {
        ADD_FAILURE() << name << " holds byte " << int(b);
        // One report for each archetype is enough; the rest of its text is not scanned.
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
  // The process id keeps test processes running at the same time out of each other's directory.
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
        // Counted before compiling, so a rule that fails still counts and the total below only
        // changes when rules are added, removed or no longer found.
        ++count;
        EXPECT_TRUE(SameText(r.rule->GetLanguage(), "gello")) << r.where;
        Ref<TOCLModel> model = TOCLModel::CreateFromMessage(empty);
        Ref<IOCLObservation> root = model->FindArchetype(archetype->GetArchetypeID());
        // The rule is first parsed on its own, with the same model and the observation twice as
        // parameters, and only then run through RunRule. A failure message can so tell a rule that
        // does not compile from one that breaks while running.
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
          // A rule that does not compile is not run, which would only report the same trouble
          // twice. The loop goes on with the next rule.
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
  // Guards against a pass in which no rule was found. The CDAI's eight are at0026 isCalculated,
  // isVisible on at0019 and at0020, and isValid on at0004, at0005, at0006, at0024 and at0025; the
  // history has isVisible on at0049 and at0057.
  EXPECT_EQ(count, 10);  // two of the patient history, eight of the CDAI
}

// The CDAI rules. Positions below the entry: 1 sex, 2 stools, 3 pain,
// 4 well-being, 5.1-5.6 complications, 6 opiates, 7 abdominal mass,
// 8 and 9 haematocrit (male, female), 10.2 and 10.3 standard and actual
// weight.
class CDAIRules : public ::testing::Test {
 protected:
  // Loads a fresh CDAI collection for each test and indexes its rules by local code and kind. The
  // collection is a member because the archetype pointer and the rule pointers in the map point
  // into it.
  void SetUp() override {
    collection = Embedded("CEN-CDAI.v1");
    ASSERT_EQ(collection->GetCount(), 1);
    archetype = collection->GetArchetype(0);
    std::vector<TRule> rules;
    CollectRules(archetype->GetDefinition()->GetRootGroup(), "", rules);
    // With an empty archetype name the label starts with a blank, as in " at0026 isCalculated".
    // Dropping that first character leaves the key "at0026 isCalculated" that the tests pass to
    // Rule.
    for (const TRule& r : rules) byWhere[r.where.substr(1)] = r.rule;
  }
  TConstraint& Rule(const std::string& where) {
    EXPECT_TRUE(byWhere.count(where)) << where;
    return *byWhere[where];
  }
  Ref<IOCLAny> Run(const std::string& where, const std::vector<std::string>& answers) {
    return RunRule(Rule(where), Answers(id, answers), id);
  }
  // An answer that is no boolean fails the check and then counts as false. An EXPECT_FALSE around
  // this call therefore cannot hide a rule that gave no verdict, since the test has already failed
  // here.
  bool IsTrue(const std::string& where, const std::vector<std::string>& answers) {
    Ref<IOCLBoolean> b = Supports<IOCLBoolean>(Run(where, answers));
    EXPECT_TRUE(b) << where;
    return b && b->IsTrue();
  }

  // The archetype's own identifier, which differs from the name "CEN-CDAI.v1" its text is stored
  // under. Messages and FindArchetype need this one; Embedded needs the stored name.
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
  // Positions in the messages start with the entry's own 1, so stools, position 2 below the entry,
  // is sent at 1.2. The mass answer carries its ordinal in the fourth component: 2 there gives 10
  // x 2 = 20. The height in the male set has no part in the sum. In the partly filled set a
  // standard weight without an actual one adds nothing, which leaves 2 x 4 = 8.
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
      // Each set is evaluated within its own try block, so an exception in one is reported under
      // its name and the remaining sets are still checked.
      result = RunRule(Rule("at0026 isCalculated"), Answers(id, s.answers), id);
    } catch (const std::exception& e) {
      ADD_FAILURE() << s.what << ": " << e.what();
      continue;
    }
    Ref<IOCLReal> score = Supports<IOCLReal>(result);
    ASSERT_TRUE(score) << s.what << ": " << (result ? result->AsString() : "<nil>");
    // Compared with a tolerance because quotients such as 63 / 70 have no exact binary value, so
    // the sum may miss 295 by a rounding error.
    EXPECT_NEAR(score->GetValue(), s.score, 1e-9) << s.what;
  }
}

TEST_F(CDAIRules, TheOtherRulesCheckTheirOwnNodes) {
  const std::string male = "CE|at0003^Sex^L|1.1|at0030^Male^L";
  const std::string female = "CE|at0003^Sex^L|1.1|at0031^Female^L";
  // Each sex is tried against both haematocrit elements. Male shows at0019 and hides at0020,
  // female the reverse, so just one of the two is asked once the sex is known.
  EXPECT_TRUE(IsTrue("at0019 isVisible", {male}));
  EXPECT_FALSE(IsTrue("at0019 isVisible", {female}));
  EXPECT_FALSE(IsTrue("at0020 isVisible", {male}));
  EXPECT_TRUE(IsTrue("at0020 isVisible", {female}));
  // The validity checks come in pairs around a limit: 0 stools pass and -1 does not, pain ends at
  // 21 and well-being at 28. For the weights 0 itself is refused, which matters because the score
  // divides by the standard weight.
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
  // The keys are formed as in CDAIRules, without the leading blank that the empty archetype name
  // leaves.
  for (const TRule& r : rules) byWhere[r.where.substr(1)] = r.rule;
  // Two visibility rules and nothing else.
  ASSERT_EQ(byWhere.size(), 2u);
  // These have to be ASSERTs: the code below dereferences byWhere[...] directly, and operator[]
  // would put a null pointer in the map for a missing key.
  ASSERT_TRUE(byWhere.count("at0049 isVisible"));
  ASSERT_TRUE(byWhere.count("at0057 isVisible"));
  const std::string id = "CEN-PatientHistory.v1";
  // Positions: 1.5.1.2.1 current tobacco intake, 1.6.1.2.1 current drinking.
  const std::string intake = "NM|at0048^Current tobacco intake^L|1.5.1.2.1|";
  const std::string drinking = "NM|at0056^Current drinking^L|1.6.1.2.1|";
  // A verdict has three values here. Unknown stands apart from false, and the reason text tells
  // why the rule decided as it did.
  struct TCase {
    const char* rule;
    std::vector<std::string> answers;
    TOCLBool verdict;
    const char* reason;
  };
  // Each rule is tried with its own quantity at zero, with it above zero, and with only the other
  // rule's quantity answered. In the last case the rule has to answer unknown, which shows that it
  // reads its own node and does not take whatever observation is there. An intake of 5 hides
  // at0049, an intake of 0 shows it.
  const TCase cases[] = {
      {"at0049 isVisible", {intake + "5|Cigs/day^Cigs/day^L"}, TOCLBool::oclFalse, "Non smoker"},
      {"at0049 isVisible", {intake + "0|Cigs/day^Cigs/day^L"}, TOCLBool::oclTrue, "Need smoking details"},
      {"at0049 isVisible", {drinking + "0|gm/day^gm/day^L"}, TOCLBool::oclUnknown, "Target observation not found"},
      {"at0057 isVisible", {drinking + "0|gm/day^gm/day^L"}, TOCLBool::oclTrue, "Stopped drinking"},
      {"at0057 isVisible", {drinking + "3|drinks/day^drinks/day^L"}, TOCLBool::oclFalse, "Still Drinking"},
      {"at0057 isVisible", {intake + "0|Cigs/day^Cigs/day^L"}, TOCLBool::oclUnknown, "Target observation not found"},
  };
  for (const TCase& k : cases) {
    const std::string what = std::string(k.rule) + " " + (k.answers.empty() ? "" : k.answers[0]);
    // The visibility rules return a boolean with a reason attached, so the answer is read as an
    // annotated boolean. Its value is checked for null before it is compared.
    Ref<IOCLAnnotatedBoolean> answer = Supports<IOCLAnnotatedBoolean>(RunRule(*byWhere[k.rule], Answers(id, k.answers), id));
    ASSERT_TRUE(answer) << what;
    ASSERT_TRUE(answer->GetValue()) << what;
    EXPECT_EQ(answer->GetValue()->GetValue(), k.verdict) << what;
    EXPECT_EQ(answer->GetReasonText(), k.reason) << what;
    // The form's reading of it.
    std::string reason;
    RegisterGelloTypes();
    Ref<TOCLModel> model = TOCLModel::CreateFromMessage(Answers(id, k.answers));
    Ref<IOCLObservation> root = model->FindArchetype(id);
    // EvaluateBoolean narrows the verdict to two values: only oclTrue gives true, so both false
    // and unknown hide the element. The reason still comes back through the last argument and
    // keeps the two apart.
    EXPECT_EQ(byWhere[k.rule]->EvaluateBoolean(root, root, model, reason), k.verdict == TOCLBool::oclTrue) << what;
    EXPECT_EQ(reason, k.reason) << what;
  }
  // Without an observation to start from.
  Ref<TOCLModel> model = TOCLModel::CreateFromMessage(Answers(id, {}));
  // No answer is sent at 1.99, yet FindObservation returns an object and not null. Rules given
  // this empty observation answer false with a reason of their own, distinct from the "Target
  // observation not found" they give when the entry is there but the answer is missing.
  Ref<IOCLObservation> none = model->FindArchetype(id)->FindObservation(NewOCLString("1.99"));
  ASSERT_TRUE(none);
  for (const char* rule : {"at0049 isVisible", "at0057 isVisible"}) {
    std::string reason;
    EXPECT_FALSE(byWhere[rule]->EvaluateBoolean(none, none, model, reason)) << rule;
    EXPECT_EQ(reason, "No Observation passed in") << rule;
  }
}

// The history archetype as the history sections and the history editor
// address it: every node at its position with its occurrences, level of
// detail and value, and every local code bound to SNOMED CT.
TEST(BuiltInArchetypes, PatientHistoryNodesAndCodes) {
  Ref<IArchetypeCollection> c = Embedded("CEN-PatientHistory.v1");
  ASSERT_EQ(c->GetCount(), 1);
  // The document is the collection's own writing: a save changes nothing.
  std::string text;
  ASSERT_TRUE(CreateArchetypeFinder()->FindArchetype("CEN-PatientHistory.v1", text));
  // The comparison sits inside EXPECT_TRUE so that a mismatch does not print both whole documents,
  // as EXPECT_EQ would.
  EXPECT_TRUE(text == c->GetXML());
  TArchetype* a = c->GetArchetype(0);
  EXPECT_EQ(a->GetArchetypeID(), "CEN-PatientHistory.v1");
  TDescription* d = a->GetDescription();
  EXPECT_EQ(d->GetVersion(), 1);
  EXPECT_EQ(d->GetRevision(), "15");
  EXPECT_EQ(d->GetStatus(), TArchetypeStatus::asProduction);
  EXPECT_EQ(d->GetEnglishDescription()->GetPurpose(), "For Gello compliant Patient History");
  // The service identifier is read as a coded element to check code, text and coding system one by
  // one.
  Ref<IHL7CE> service = d->GetUniversalServiceID()->AsCE();
  EXPECT_EQ(service->GetIdentifier(), "417662000");
  EXPECT_EQ(service->GetText(), "Patient History");
  EXPECT_EQ(service->GetNameOfCodingSystem(), "SNOMED-CT");

  // Path (the item's own position for the item node's children), local
  // code, occurrences, level of detail.
  struct TNode {
    const char* path;
    const char* code;
    int low, high, detail;
  };
  // An empty code marks a group without a local code of its own. Local codes are not unique to a
  // position: at0006 appears in four branches and at0007 in three, so a node has to be addressed
  // by its path. A low of 1 makes an answer required, as for the contexts under 1.2 and 1.3; the
  // same contexts under 1.1 are optional.
  const TNode nodes[] = {
      {"1", "at0000", 0, 1, 0},          {"1.1", "at0002", 0, 1, 0},         {"1.1.1", "", 0, 1, 0},
      {"1.1.1.1", "", 0, 1000, 0},       {"1.1.1.1.1.1", "at0007", 0, 1, 3}, {"1.1.1.1.1.2", "at0008", 0, 1, 3},
      {"1.1.1.1.1.3", "at0009", 0, 1, 3}, {"1.1.1.1.1.4", "", 0, 1, 0},      {"1.1.1.1.1.4.1", "", 0, 1, 0},
      {"1.1.1.1.1.4.1.1", "at0012", 0, 1, 0}, {"1.1.1.1.1.4.2", "at0006", 0, 1, 0},
      {"1.2", "at0003", 0, 1, 0},        {"1.2.1.1.1.1", "at0007", 1, 1, 3}, {"1.2.1.1.1.2", "at0008", 1, 1, 3},
      {"1.2.1.1.1.3", "at0010", 1, 1, 3}, {"1.2.1.1.1.4.1.1", "at0011", 0, 1, 0},
      {"1.2.1.1.1.4.2", "at0006", 0, 1, 0},
      {"1.3", "at0004", 0, 1, 0},        {"1.3.1.1.1.1", "at0007", 1, 1, 2}, {"1.3.1.1.1.2", "at0008", 1, 1, 3},
      {"1.3.1.1.1.3", "at0009", 1, 1, 3}, {"1.3.1.1.1.4.1.1", "at0012", 0, 1, 0},
      {"1.3.1.1.1.4.2", "at0006", 0, 1, 0},
      {"1.4", "at0005", 0, 1, 0},        {"1.4.1", "", 0, 1, 0},             {"1.4.1.1", "at0006", 0, 1, 0},
      {"1.5", "at0047", 0, 1, 0},        {"1.5.1", "", 0, 1, 0},             {"1.5.1.1", "at0050", 0, 1, 0},
      {"1.5.1.2", "at0051", 0, 1, 0},    {"1.5.1.2.1", "at0048", 0, 1, 0},   {"1.5.1.2.2", "at0049", 0, 1, 0},
      {"1.5.1.2.3", "at0052", 0, 1, 0},
      {"1.6", "at0053", 0, 1, 0},        {"1.6.1", "", 0, 1, 0},             {"1.6.1.1", "at0054", 0, 1, 0},
      {"1.6.1.2", "at0055", 0, 1, 0},    {"1.6.1.2.1", "at0056", 0, 1, 0},   {"1.6.1.2.2", "at0057", 0, 1, 0},
      {"1.6.1.2.3", "at0058", 0, 1, 0},  {"1.6.1.2.4", "at0059", 0, 1, 0},
      {"1.7", "at0060", 0, 1, 0},        {"1.7.1", "at0061", 0, 1, 0},       {"1.7.2", "at0062", 0, 1, 0},
  };
  for (const TNode& n : nodes) {
    TDataItem* item = nullptr;
    // An exception for one path is reported and the remaining paths are still checked. A null item
    // ends the test, since the checks below dereference it.
    try {
      item = a->FindItemBySubID(n.path);
    } catch (const std::exception& e) {
      ADD_FAILURE() << n.path << ": " << e.what();
      continue;
    }
    ASSERT_TRUE(item) << n.path;
    EXPECT_EQ(item->GetLocalCode(), n.code) << n.path;
    EXPECT_EQ(item->GetOccurrencesLow(), n.low) << n.path;
    EXPECT_EQ(item->GetOccurrencesHigh(), n.high) << n.path;
    EXPECT_EQ(item->GetLevelOfDetail(), n.detail) << n.path;
    // Hidden at start: "Time Ceased" alone.
    EXPECT_EQ(item->GetVisibleAtStart(), std::string(n.path) != "1.5.1.2.2") << n.path;
  }
  // No further positions: 25 groups and 27 elements in all.
  int groups = 0, elements = 0;
  // Declared as std::function and not auto because the lambda calls itself by name, which needs a
  // type known before its body.
  std::function<void(TDataItem*)> count = [&](TDataItem* item) {
    if (auto* g = dynamic_cast<TDataGroup*>(item)) {
      ++groups;
      for (int i = 0; i < g->ItemCount(); ++i) count(g->GetItem(i));
    } else {
      ++elements;
    }
  };
  // Counting starts at the item with position 1, so the root group that holds it is not included.
  // The table above has 44 rows but the tree has 25 + 27 = 52 nodes; the other eight are groups on
  // the way to listed nodes under 1.2 and 1.3, such as 1.2.1, and only this count would notice a
  // change in their number.
  count(a->GetDefinition()->GetRootGroup()->GetItem(0));
  EXPECT_EQ(groups, 25);
  EXPECT_EQ(elements, 27);

  // Coded contexts: their local codes, the first one assumed.
  struct TCoded {
    const char* path;
    std::vector<std::string> codes;
  };
  // Codes starting with "at" are terms listed one by one. A code starting with "ac" names a
  // constraint, whose query is looked up further down, so these lists have a single entry.
  const TCoded coded[] = {
      {"1.1.1.1.1.1", {"at0027"}},
      {"1.1.1.1.1.2", {"at0033", "at0034"}},
      {"1.1.1.1.1.3",
       {"at0013", "at0014", "at0015", "at0026", "at0016", "at0017", "at0020", "at0021", "at0022", "at0023", "at0024",
        "at0025"}},
      {"1.1.1.1.1.4.1.1", {"ac0002"}},
      {"1.2.1.1.1.1", {"at0027"}},
      {"1.2.1.1.1.2", {"at0033", "at0034"}},
      {"1.2.1.1.1.3", {"at0035", "at0039", "at0041", "at0042", "at0040", "at0038", "at0036"}},
      {"1.2.1.1.1.4.1.1", {"ac0003"}},
      {"1.3.1.1.1.1", {"at0028", "at0030", "at0031"}},
      {"1.3.1.1.1.2", {"at0033", "at0034"}},
      {"1.3.1.1.1.3", {"at0013", "at0016", "at0020"}},
      {"1.3.1.1.1.4.1.1", {"ac0002"}},
  };
  for (const TCoded& k : coded) {
    auto* element = dynamic_cast<TDataElement*>(a->FindItemBySubID(k.path));
    ASSERT_TRUE(element) << k.path;
    auto* section = dynamic_cast<TReferenceSectionData*>(element->GetDomainDataType());
    ASSERT_TRUE(section) << k.path;
    // Compares whole lists, so a code that is missing, added or out of order fails.
    EXPECT_EQ(section->GetChoices().Items(), k.codes) << k.path;
    // rfind with position 0 tests whether the code starts with "at". Lists made of a constraint
    // code have no first term to assume and are passed over.
    if (k.codes[0].rfind("at", 0) == 0) { EXPECT_EQ(element->GetAssumedValue(), k.codes[0]) << k.path; }
  }
  // The finding and the procedure are dated; the family finding is not.
  for (const auto& [path, dated] : {std::pair{"1.1.1.1.1.4.1.1", true}, std::pair{"1.2.1.1.1.4.1.1", true},
                                    std::pair{"1.3.1.1.1.4.1.1", false}})
    EXPECT_EQ(dynamic_cast<TDataElement*>(a->FindItemBySubID(path))->GetHasDateField(), dated) << path;
  TConstraintDefinitionManager* constraints = a->GetOntology()->GetConstraintDefinition();
  // The two constraint codes from the coded lists above resolve to named queries: ac0002, used for
  // findings, and ac0003, used for the procedure. The lookup also takes the terminology, as a
  // constraint's query is asked for by coding system.
  for (const auto& [code, query] : {std::pair{"ac0002", "SM-ClinicalFinding"}, std::pair{"ac0003", "SM-Procedure"}}) {
    std::string found;
    EXPECT_TRUE(constraints->GetConstraintQuery(code, "SNOMED-CT", found)) << code;
    EXPECT_EQ(found, query) << code;
  }

  // Quantities: their units in order (the first the default), whole numbers.
  struct TQuantity {
    const char* path;
    std::vector<std::pair<std::string, std::string>> units;
  };
  // Each unit is paired with its range, and an empty range means none is set. Order counts because
  // index 0 is the default: at 1.6.1.2.1 that is gm/day, at 1.6.1.2.4 it is drinks/day, although
  // both offer the same two units with the same ranges.
  const TQuantity quantities[] = {
      {"1.5.1.2.1", {{"Cigs/day", ""}, {"Packs/day", ""}}},
      {"1.5.1.2.2", {{"years", ""}, {"months", ""}, {"days", ""}}},
      {"1.5.1.2.3", {{"Pack Years", ""}}},
      {"1.6.1.2.1", {{"gm/day", "10-1000"}, {"drinks/day", "1-100"}}},
      {"1.6.1.2.2", {{"years", "1-100"}, {"months", "1-1000"}}},
      {"1.6.1.2.3", {{"years", "1-100"}}},
      {"1.6.1.2.4", {{"drinks/day", "1-100"}, {"gm/day", "10-1000"}}},
      {"1.7.1", {{"cm", ""}, {"inches", ""}}},
      {"1.7.2", {{"kg", ""}, {"lb", ""}}},
  };
  for (const TQuantity& q : quantities) {
    auto* element = dynamic_cast<TDataElement*>(a->FindItemBySubID(q.path));
    ASSERT_TRUE(element) << q.path;
    auto* quantity = dynamic_cast<TQuantityData*>(element->GetDomainDataType());
    ASSERT_TRUE(quantity) << q.path;
    // The units are gathered in their stored order and compared as one list, so a unit too many or
    // too few fails as well as a changed range.
    std::vector<std::pair<std::string, std::string>> units;
    for (int i = 0; i < quantity->QuantityItemCount(); ++i)
      units.emplace_back(quantity->GetQuantityItem(i)->GetUnits(), quantity->GetQuantityItem(i)->GetRange());
    EXPECT_EQ(units, q.units) << q.path;
    EXPECT_EQ(quantity->GetDefaultIndex(), 0) << q.path;
    EXPECT_EQ(quantity->GetDecimalPlaces(), 0) << q.path;
  }
  // The two yes/no questions, on smoking and on drinking, also accept an unknown answer.
  for (const char* path : {"1.5.1.1", "1.6.1.1"}) {
    auto* yesNo = dynamic_cast<TBooleanData*>(dynamic_cast<TDataElement*>(a->FindItemBySubID(path))->GetDomainDataType());
    ASSERT_TRUE(yesNo) << path;
    EXPECT_TRUE(yesNo->GetAllowUnknown()) << path;
  }

  // Each local code with its text reads back as the SNOMED CT coded value
  // it is bound to, under the archetype's code as the alternate.
  const std::tuple<const char*, const char*, const char*> bound[] = {
      {"at0007", "Subject Relationship Context", "408732007"},
      {"at0008", "Temporal Context", "408731000"},
      {"at0009", "Finding Context", "408729009"},
      {"at0010", "Procedure Context", "408730004"},
      {"at0011", "Procedure", "363589002"},
      {"at0012", "Finding", "246090004"},
      {"at0013", "Known present", "410515003"},
      {"at0014", "Definitely present", "410591008"},
      {"at0015", "Probably present", "410592001"},
      {"at0016", "Definitely not present", "410594000"},
      {"at0017", "Probably not present", "410593006"},
      {"at0020", "Suspected", "415684004"},
      {"at0021", "At risk", "410519009"},
      {"at0022", "Likely outcome", "410596003"},
      {"at0023", "Impending", "71033007"},
      {"at0024", "Prognosis context", "410595004"},
      {"at0025", "Goal", "410518001"},
      {"at0026", "Confirmed present", "410605003"},
      {"at0027", "Subject of record", "410604004"},
      {"at0028", "Person in the family", "303071001"},
      {"at0030", "Immediate family member", "394854006"},
      {"at0031", "Non-immediate family member", "394855007"},
      {"at0033", "Current or specified", "410512000"},
      {"at0034", "Past", "410513005"},
      {"at0035", "Done", "15240007"},
      {"at0036", "Being organized", "385649005"},
      {"at0038", "Under consideration", "385642001"},
      {"at0039", "Not done", "385660001"},
      {"at0040", "Contraindicated", "410536001"},
      {"at0041", "Indicated", "410535002"},
      {"at0042", "Not indicated", "410534003"},
  };
  TTermDefinitionManager* terms = a->GetOntology()->GetTerminologyDefinition();
  for (const auto& [code, text, snomed] : bound) {
    // A new coded element for each code, so nothing left from the previous term can satisfy the
    // checks when TermAsCE leaves a field unset.
    Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
    EXPECT_TRUE(terms->TermAsCE(code, ce, "SNOMED-CT", "en")) << code;
    EXPECT_EQ(ce->GetIdentifier(), snomed) << code;
    EXPECT_EQ(ce->GetText(), text) << code;
    EXPECT_EQ(ce->GetNameOfCodingSystem(), "SNOMED-CT") << code;
    // The alternate identifier keeps the way back from the SNOMED CT code to the archetype's own
    // term.
    EXPECT_EQ(ce->GetAlternateIdentifier(), code) << code;
  }
  // And no other binding.
  EXPECT_EQ(terms->GetTermBindings().RecordCount(), static_cast<int>(std::size(bound)));
  // The named nodes' texts.
  const std::pair<const char*, const char*> named[] = {
      {"at0000", "Patient History"},        {"at0002", "Past Medical History"}, {"at0003", "Past Surgical History"},
      {"at0004", "Family History"},         {"at0005", "Social History"},       {"at0006", "Notes"},
      {"at0047", "Smoking History"},        {"at0048", "Current tobacco intake"}, {"at0049", "Time Ceased"},
      {"at0050", "Ever Smoker"},            {"at0051", "Smoking History"},      {"at0052", "Lifetime Intake"},
      {"at0053", "Alcohol History"},        {"at0054", "Ever drink alcolol"},   {"at0055", "Alcohol History"},
      {"at0056", "Current drinking"},       {"at0057", "Last Drank Alcohol"},   {"at0058", "Years Alcohol consumed"},
      {"at0059", "Maximum Standard Drinks"}, {"at0060", "Baseline data"},       {"at0061", "Height"},
      {"at0062", "Weight"},
  };
  // These codes are not in the binding table above, so only their English text is checked, letter
  // for letter. One text serves each position that uses the code: "Notes" belongs to at0006 in all
  // four history branches that have it.
  for (const auto& [code, text] : named) EXPECT_EQ(terms->GetTermText(code, "en"), text) << code;
}

}  // namespace
}  // namespace qv
