/*
 * Drives a GELLO environment through its life: the globals that Setup declares, the stack of
 * scopes above them, and the reports written from variables and result. Lookups start at the
 * innermost scope and move outward, so the tests compare variables by identity to show which
 * declaration was found. A fresh environment is made for each test, but registered types and run
 * hooks belong to the process. Hooks therefore have to be in place before Setup and be cleared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gello/values/gello_environment.h"
#include "gello/values/gello_globals.h"
#include "gello/values/gello_types.h"
#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "platform/class_registry.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

class GelloEnvironment : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGelloTypes(); }
  static Ref<IGelloVariable> Var(const Ref<IGelloType>& type, const Ref<IOCLAny>& value) {
    return Ref<IGelloVariable>(new TGelloVariable(type, value));
  }
  // Built with the fixture object, which happens before SetUp registers the types. Each test gets
  // its own, so counts start at zero.
  Ref<TGelloEnvironment> env{new TGelloEnvironment()};
};

TEST_F(GelloEnvironment, SetupDeclaresTheSevenGlobals) {
  EXPECT_EQ(env->GlobalCount(), 0);
  // Filled beforehand so that the clearing shows: an index out of range empties the name and the
  // variable and does not throw.
  std::string name = "x";
  Ref<IGelloVariable> v;
  env->GetGlobalAt(0, name, v);
  EXPECT_EQ(name, "");
  EXPECT_EQ(v, nullptr);
  EXPECT_TRUE(env->GetResult() == GetGelloGlobals()->Null());

  env->Setup(nullptr, nullptr, nullptr);
  // Fatal on purpose: with fewer globals the loop below would call through a null variable.
  ASSERT_EQ(env->GlobalCount(), 7);
  const std::vector<std::string> names = {"FACTORY", "PARAMETER", "MODEL", "OBSERVATION",
                                          "OBSERVATIONMANAGER", "PATIENT", "LIB"};
  for (int i = 0; i < 7; ++i) {
    env->GetGlobalAt(i, name, v);
    EXPECT_EQ(name, names[static_cast<size_t>(i)]);
    EXPECT_NE(v->GetValue(), nullptr) << name;
  }
  // The globals do not count as locals, since Setup leaves an empty scope on top of them.
  // FindVariable looks outward and finds PATIENT, while GetLocal stays in the innermost scope and
  // finds nothing.
  EXPECT_EQ(env->LocalCount(), 0);
  EXPECT_NE(env->FindVariable("patient"), nullptr);
  EXPECT_EQ(env->GetLocal("patient"), nullptr);
  EXPECT_EQ(env->FindGlobal("Observation")->GetType(), GelloObservationsType);
  EXPECT_EQ(env->FindGlobal("parameter")->GetType(), GelloSequenceType);
  EXPECT_EQ(env->FindGlobal("model")->GetType()->GetName(), "Model");
  auto observations = Supports<IOCLCollection>(env->FindGlobal("OBSERVATION")->GetValue());
  ASSERT_TRUE(observations);
  EXPECT_EQ(observations->Count(), 0);
  EXPECT_TRUE(env->GetModel() == Supports<IOCLModel>(env->FindGlobal("MODEL")->GetValue()));
}

TEST_F(GelloEnvironment, ASecondSetupShadowsTheFirst) {
  env->Setup(nullptr, nullptr, nullptr);
  Ref<IGelloVariable> first = env->FindGlobal("LIB");
  env->Setup(nullptr, nullptr, nullptr);
  Ref<IGelloVariable> second = env->FindGlobal("LIB");
  EXPECT_FALSE(first == second);
  EXPECT_TRUE(env->FindVariable("lib") == second);
  // The second set went into a scope of its own: the base scope still holds 7 entries, not 14, and
  // still answers with the first LIB.
  EXPECT_EQ(env->BaseScope()->Count(), 7);
  EXPECT_TRUE(env->BaseScope()->FindVariable("LIB") == first);
  env->Reset();
  EXPECT_EQ(env->GlobalCount(), 7);
  EXPECT_EQ(env->LocalCount(), 0);
  EXPECT_EQ(env->BaseScope()->Count(), 7);
}

TEST_F(GelloEnvironment, ScopesAndDeclarations) {
  env->Setup(nullptr, nullptr, nullptr);
  Ref<IGelloVariable> a = Var(GelloIntegerType, NewOCLInteger(1));
  Ref<IGelloVariable> b = Var(GelloIntegerType, NewOCLInteger(2));
  env->DeclareVariable("x", a);
  // A second declaration of a name is added, not merged, whatever its case. Both count, and the
  // earlier one keeps answering.
  env->DeclareVariable("X", b);
  EXPECT_EQ(env->LocalCount(), 2);
  EXPECT_TRUE(env->GetLocal("x") == a);
  // Declaring a null variable removes the first entry of that name, which uncovers the later one.
  env->DeclareVariable("x", nullptr);
  EXPECT_EQ(env->LocalCount(), 1);
  EXPECT_TRUE(env->GetLocal("x") == b);

  env->PushScope();
  EXPECT_EQ(env->LocalCount(), 0);
  EXPECT_TRUE(env->FindVariable("x") == b);
  env->PopScope();
  EXPECT_TRUE(env->GetLocal("x") == b);

  // The variable object stays declared and gets a Null value, so holders of b see the change.
  // Globals keep their values.
  env->ResetVariablesToNull();
  EXPECT_TRUE(b->GetValue()->IsNull());
  EXPECT_FALSE(env->FindGlobal("PATIENT")->GetValue()->IsNull());
  // The base scope is never popped.
  for (int i = 0; i < 5; ++i) env->PopScope();
  EXPECT_EQ(env->CurrentScope(), env->BaseScope());
}

TEST_F(GelloEnvironment, AScopeFindsTheFirstOfANameWhateverItsCase) {
  TGelloVarList scope;
  Ref<IGelloVariable> a = Var(GelloIntegerType, NewOCLInteger(1));
  Ref<IGelloVariable> b = Var(GelloIntegerType, NewOCLInteger(2));
  Ref<IGelloVariable> c = Var(GelloIntegerType, NewOCLInteger(3));
  EXPECT_EQ(scope.Add("ab", a), 0);
  EXPECT_EQ(scope.Add("cd", c), 1);
  EXPECT_EQ(scope.Add("AB", b), 2);
  EXPECT_EQ(scope.GetName(2), "AB");
  EXPECT_TRUE(scope.FindVariable("Ab") == a);
  EXPECT_EQ(scope.IndexOf("CD"), 1);
  EXPECT_EQ(scope.IndexOf("ef"), -1);
  // The whole name is compared, so a trailing space makes it another name.
  EXPECT_FALSE(scope.FindVariable("ab "));
  // Removing the first of a name uncovers the next; later places move up.
  Ref<IInterface> gone;
  EXPECT_TRUE(scope.Remove("aB", gone));
  EXPECT_TRUE(gone == Ref<IInterface>(a));
  EXPECT_TRUE(scope.FindVariable("ab") == b);
  // Traced: ab, cd, AB stood at 0, 1, 2. With the first gone, cd moves to 0 and AB to 1, so the
  // name index has to follow each removal.
  EXPECT_EQ(scope.IndexOf("ab"), 1);
  EXPECT_EQ(scope.IndexOf("cd"), 0);
  scope.Delete(0);
  EXPECT_EQ(scope.IndexOf("ab"), 0);
  // A failed removal also clears the out parameter, which still held the variable removed before.
  EXPECT_FALSE(scope.Remove("cd", gone));
  EXPECT_FALSE(gone);
  scope.Clear();
  EXPECT_EQ(scope.Count(), 0);
  EXPECT_FALSE(scope.Find("ab"));
  // Adding after Clear shows that no stale place of the old "ab" is left in the index.
  scope.Add("ab", c);
  EXPECT_TRUE(scope.FindVariable("AB") == c);
}

TEST_F(GelloEnvironment, ALongChainOfParserScopesIsFreed) {
  // Freeing the innermost frees the chain without a call per scope.
  Ref<IGelloScope> inner(new TGelloScope());
  Ref<IGelloScope> kept = inner;
  // Long enough that a destructor calling itself for each outer scope would exhaust the stack.
  for (int i = 0; i < 1000000; ++i) {
    Ref<IGelloScope> next(new TGelloScope());
    next->SetOuter(inner);
    inner = next;
    if (i == 10) kept = inner;
  }
  // Drops the last holder of the innermost scope. Of 1,000,001 scopes, 999,989 are freed here,
  // down to the one still held by kept.
  inner.reset();
  // A scope someone still holds keeps its own outer scopes.
  int outer = 0;
  for (Ref<IGelloScope> s = kept; s; s = s->GetOuter()) ++outer;
  // The scope made before the loop plus the eleven made for i = 0 to 10.
  EXPECT_EQ(outer, 12);
}

TEST_F(GelloEnvironment, ResultsAsTextJsonAndXml) {
  env->Setup(nullptr, nullptr, nullptr);
  env->DeclareVariable("x", Var(GelloIntegerType, NewOCLInteger(5)));
  env->SetResult(GetGelloGlobals()->True());
  // Names are reported in upper case and lines end in CR LF. The JSON form differs here just in
  // how the Boolean is spelled.
  EXPECT_EQ(env->GetResultsText(), "X: Integer = 5\r\nResult is True\r\n");
  EXPECT_EQ(env->GetResultsJSON(), "X: Integer = 5\r\nResult is true\r\n");

  std::vector<std::string> lines;
  env->DeclareVariable("s", Var(GelloStringType, NewOCLString("abcdefghijkl")));
  env->DeclareVariable("u", Var(GelloStringType, nullptr));
  env->VariablesToStringsLimited(lines, 10);
  ASSERT_EQ(lines.size(), 3u);
  // The limit covers the value with its dots: 7 letters and 3 dots make 10. The name and type
  // before it are not counted.
  EXPECT_EQ(lines[1], "S: String = abcdefg...");
  EXPECT_EQ(lines[2], "U: String is <undefined>");

  const std::string xml = env->GetResultsXML();
  TXMLDoc doc;
  doc.LoadFromString(xml);
  TXMLNode* root = doc.GetRoot();
  EXPECT_EQ(root->Name(), "GelloResults");
  // Three variables and the result element. The globals are left out.
  ASSERT_EQ(root->Children()->ElementCount(), 4);
  EXPECT_EQ(root->FindChild("X")->GetAttribute("gelloValue"), "5");
  // A variable without a value is written as the shared Null.
  EXPECT_EQ(root->FindChild("U")->GetAttribute("gelloType"), "Any");
  EXPECT_EQ(root->FindChild("U")->GetAttribute("gelloCardinality"), "0");
  EXPECT_EQ(root->FindChild("_Result_")->GetAttribute("gelloType"), "Boolean");

  Ref<TGelloEnvironment> empty(new TGelloEnvironment());
  TXMLDoc bare;
  bare.LoadFromString(empty->GetResultsXML());
  ASSERT_EQ(bare.GetRoot()->Children()->ElementCount(), 1);
  EXPECT_NE(bare.GetRoot()->FindChild("_Result_"), nullptr);
}

TEST_F(GelloEnvironment, ValuesByTypeAndClassName) {
  EXPECT_EQ(env->CreateValueOfType(GelloIntegerType)->GetTypeName(), "Integer");
  EXPECT_EQ(env->CreateValueOfClassName("String")->GetTypeName(), "String");
  // Class names are not type names: the class ObservationList makes a value whose type is
  // ObservationSequence, and "Sequence" below names no class.
  EXPECT_EQ(env->CreateValueOfClassName("ObservationList")->GetTypeName(), "ObservationSequence");
  EXPECT_THROW(env->CreateValueOfClassName("Sequence"), EClassNotFound);
}

TEST_F(GelloEnvironment, HooksProvideTheClinicalObjects) {
  Ref<IOCLAny> lib = NewOCLString("my library");
  TGelloRunHooks hooks;
  // The lambda holds its own reference to the library, so the very same object comes back and can
  // be compared by identity below.
  hooks.NewLib = [lib] { return lib; };
  hooks.LoadObservations = [](const std::string& text) {
    Ref<TOCLSequence> s = NewOCLSequenceValue();
    s->Add(NewOCLString(text));
    return Ref<IOCLAny>(s);
  };
  SetGelloRunHooks(hooks);
  // Loaded before Setup, which then declares OBSERVATION with this sequence although it is given
  // null arguments itself.
  env->LoadObservations("MSH|...");
  env->Setup(nullptr, nullptr, nullptr);
  // The hooks outlive the environment, so they are cleared before the checks. The globals already
  // hold the values the hooks made.
  SetGelloRunHooks({});
  EXPECT_TRUE(env->FindGlobal("LIB")->GetValue() == lib);
  EXPECT_EQ(env->FindGlobal("OBSERVATION")->GetValue()->AsString(), "Sequence{MSH|...}");
}

}  // namespace
}  // namespace qv
