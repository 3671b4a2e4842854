// The MLM value: runs the first module of "<name>.mlm" in the working folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gello/bindings/ocl_mlm.h"
#include "gello/lang/gello_parser.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_collection.h"
#include "platform/class_registry.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Builds a small module text in which every slot ends with ";;". Two results written one after the
// other make a file with two modules, and without data the data slot is there but empty.
std::string Module(const std::string& name, const std::string& logic, const std::string& data = "") {
  return "maintenance:\n  title: " + name + ";;\n  filename: " + name + ";;\nknowledge:\n  data: " + data +
         ";;\n  logic: " + logic + ";;\nend:\n";
}

// Each test runs in a folder of its own, which is the working folder.
class MLMRun : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGelloTypes();
    // The old folder is noted before the change so that TearDown can go back. The process number
    // in the name keeps runs at the same time apart, and remove_all clears what an earlier run
    // with that number may have left.
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("qv_mlm_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Goes back first, so that the folder being removed is no longer the working folder.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the next run reads it. A relative name lands in the working folder, which SetUp has
  // already changed.
  static void Put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  static Ref<TOCLMLM> Named(const std::string& name) {
    Ref<TOCLMLM> m = MakeRef<TOCLMLM>();
    m->SetMLMName(NewOCLString(name));
    return m;
  }
  // A call that raises nothing gives "no error", so a missing exception shows up as a wrong text
  // in the comparison.
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }

  fs::path old_, dir_;
};

TEST_F(MLMRun, ExecuteRunsTheFirstModuleOfTheFileInTheWorkingFolder) {
  // The first module sorts after the second by name; it still runs first.
  Put("check.mlm", Module("zeta", "k < 5", "let k = 4") + Module("alpha", "false"));
  Ref<TOCLMLM> m = Named("check");
  Ref<IOCLBoolean> verdict = m->Execute();
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->AsString(), "True");
  // After a run the text holds the GELLO source put together from the three slots, with the data
  // before the logic so that k is declared when it is used. The action slot is marked even though
  // the file has none.
  EXPECT_EQ(m->GetText(), "/*DATA-SLOT*/\r\n let k = 4\r\n/*LOGIC-SLOT*/\r\n k < 5\r\n/*ACTION-SLOT*/\r\n");
  EXPECT_EQ(m->AsString(), "check");
  // Names compare without regard to case, on disk too.
  EXPECT_EQ(Named("CHECK")->Execute()->AsString(), "True");
  // Every run reads the file again.
  Put("check.mlm", Module("zeta", "1 > 2"));
  // The same object is used again and answers from the new text, so neither source nor result is
  // kept between runs.
  EXPECT_EQ(m->Execute()->AsString(), "False");
}

TEST_F(MLMRun, ParametersReachTheModuleAsItsParameterGlobal) {
  Put("count.mlm", Module("count", "Parameter->size()"));
  Put("first.mlm", Module("first", "Parameter->first()"));
  Ref<TOCLMLM> count = Named("count");
  // A null argument still gives the module a Parameter, as an empty collection, so a script can
  // ask its size without a check.
  EXPECT_EQ(count->ExecuteAsAny(nullptr)->AsString(), "0");
  Ref<TOCLSequence> two = NewOCLSequenceValue();
  two->AddElement(NewOCLString("a"));
  two->AddElement(NewOCLString("b"));
  // A sequence is passed on as the parameters themselves, giving 2. Any other value, like the
  // String below, becomes the only element of a new collection, giving 1.
  EXPECT_EQ(count->ExecuteAsAny(two)->AsString(), "2");
  EXPECT_EQ(count->ExecuteAsAny(NewOCLString("one"))->AsString(), "1");
  EXPECT_EQ(Named("first")->ExecuteAsAny(NewOCLString("abc"))->AsString(), "abc");

  Put("is_abc.mlm", Module("is_abc", "Parameter->size() = 1"));
  EXPECT_EQ(Named("is_abc")->Execute(NewOCLString("abc"))->AsString(), "True");
  // The conversion names the interface, so the call fits the variant that takes a sequence. Its
  // two elements make "size() = 1" false.
  EXPECT_EQ(Named("is_abc")->Execute(Ref<IOCLSequence>(two))->AsString(), "False");
  EXPECT_EQ(Named("is_abc")->Execute()->AsString(), "False");
}

TEST_F(MLMRun, ExecuteAsAnyAnswersAnyValueWhereExecuteFailsItsCast) {
  Put("text.mlm", Module("text", "'a' + 'b'"));
  Ref<TOCLMLM> m = Named("text");
  Ref<IOCLAny> any = m->ExecuteAsAny(nullptr);
  ASSERT_TRUE(Supports<IOCLString>(any));
  EXPECT_EQ(any->AsString(), "ab");
  // The run itself succeeds, as the line above shows. Only the step from its String result to a
  // Boolean fails.
  EXPECT_EQ(ErrorOf([&] { m->Execute(); }), "Interface not supported");
}

TEST_F(MLMRun, AFileWithoutAModuleRaisesAndSaysSoInItsText) {
  Put("check.mlm", "/* nothing yet */\n");
  Ref<TOCLMLM> m = Named("check");
  // An old text is set first to show that a failed run replaces it. Otherwise the object would
  // show the source of a run that did not happen.
  m->SetText("old");
  EXPECT_EQ(ErrorOf([&] { m->Execute(); }), "no MLM found in \"check.mlm\"");
  EXPECT_EQ(m->GetText(), "/* no MLM found */");
  EXPECT_EQ(ErrorOf([&] { m->ExecuteAsAny(nullptr); }), "no MLM found in \"check.mlm\"");
}

TEST_F(MLMRun, NamesOutsideTheWorkingFolderAndBrokenFilesFail) {
  Put("sub/inner.mlm", Module("inner", "true"));
  // The file really exists outside the working folder, so the error below comes from the check of
  // the name and not from a missing file.
  Put(dir_.parent_path() / "outer.mlm", Module("outer", "true"));
  struct TCase {
    const char* name;
    const char* error;
  };
  // The backslash is refused like the slash, although it is an ordinary character in file names on
  // POSIX systems. The bare ".." contains no separator and needs a case of its own.
  const TCase cases[] = {
      {"sub/inner", "MLM name \"sub/inner\" is not a file name of the working folder"},
      {"sub\\inner", "MLM name \"sub\\inner\" is not a file name of the working folder"},
      {"../outer", "MLM name \"../outer\" is not a file name of the working folder"},
      {"..", "MLM name \"..\" is not a file name of the working folder"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ErrorOf([&] { Named(c.name)->Execute(); }), c.error) << c.name;
  // The file lies beside the test folder, where TearDown would not remove it.
  fs::remove(dir_.parent_path() / "outer.mlm");

  Ref<TOCLMLM> unnamed = MakeRef<TOCLMLM>();
  EXPECT_EQ(unnamed->AsString(), "");
  EXPECT_EQ(ErrorOf([&] { unnamed->Execute(); }), "MLM has no MLMName");
  // Only a part of the message is compared, as more text may stand around it.
  EXPECT_NE(ErrorOf([&] { Named("missing")->Execute(); }).find("Cannot open file \"missing.mlm\""), std::string::npos);
  Put("broken.mlm", "maintenance: title: never closed");
  EXPECT_NE(ErrorOf([&] { Named("broken")->Execute(); }), "no error");
  // The module itself is well formed here, so the failure comes from its GELLO code, while the
  // file before it already fails as a module.
  Put("bad_gello.mlm", Module("bad", "1 +"));
  EXPECT_NE(ErrorOf([&] { Named("bad_gello")->Execute(); }), "no error");
}

// A module whose GELLO runs the module again, through a method the test
// gives the Model global (the clinical bindings give GELLO its MLM values).
Ref<IOCLAny> RunLoopAgain(const Ref<IOCLAny>&, const Ref<IGelloList>&) {
  // Every level makes a new MLM value, so the nesting limit has to count across objects. A count
  // kept in each one would never rise above one.
  Ref<TOCLMLM> m = MakeRef<TOCLMLM>();
  m->SetMLMName(NewOCLString("loop"));
  return m->ExecuteAsAny(nullptr);
}

TEST_F(MLMRun, AModuleThatRunsItselfEndsWithAnError) {
  Ref<IGelloType> model = GetGelloRegistry()->FindType("Model");
  // The type registry outlives a single test, so the method is added only when a repeated run has
  // not done so already.
  if (!model->HasMethod("qvTestRunLoopAgain"))
    model->AddMethod("qvTestRunLoopAgain", {}, {}, GelloAnyType, RunLoopAgain);
  Put("loop.mlm", Module("loop", "Model.qvTestRunLoopAgain()"));
  // The first call comes from C++, and from then on the module calls the method and the method
  // runs the module, until the limit turns the loop into an ordinary exception.
  EXPECT_EQ(ErrorOf([] { RunLoopAgain(nullptr, nullptr); }),
            "MLM runs nest deeper than " + std::to_string(kMaxMLMNesting));
  // The count unwinds: a plain module runs afterwards.
  Put("plain.mlm", Module("plain", "true"));
  EXPECT_EQ(Named("plain")->Execute()->AsString(), "True");
}

// Predeclared variables of a GELLO run.
class TVariables : public TebInterfacedObject, public IGelloVariables {
 public:
  // Holds one name and one variable. The index is ignored by both getters because Count answers 1.
  TVariables(std::string name, Ref<IGelloVariable> v) : name_(std::move(name)), v_(std::move(v)) {}
  int32_t Count() override { return 1; }
  Ref<IGelloVariable> GetVariable(int32_t) override { return v_; }
  std::string GetName(int32_t) override { return name_; }

 private:
  std::string name_;
  Ref<IGelloVariable> v_;
};

TEST_F(MLMRun, GelloCallsTheMethodsItsTypeDeclares) {
  Ref<IGelloType> type = GetGelloRegistry()->FindType("MLM");
  EXPECT_EQ(type->GetClassName(), "TOCLMLM");
  EXPECT_EQ(type->GetParent().get(), GelloAnyType.get());
  // The three are the calls without an argument, with any value and with a sequence, and the table
  // below uses each of them.
  EXPECT_EQ(type->FindMethods("Execute")->Count(), 3);
  // The object made by its class name belongs to the caller, so a unique_ptr takes it and deletes
  // it.
  std::unique_ptr<TObject> made(CreateObjectByClassName("TOCLMLM"));
  EXPECT_NE(dynamic_cast<TOCLMLM*>(made.get()), nullptr);

  Ref<TOCLMLM> renamed = Named("count");
  // The setter gets the object first and the new value second, which is the path a write from
  // outside C++ takes.
  type->FindProperty("MLMName")->GetSetter()(renamed, NewOCLString("yes"));
  EXPECT_EQ(renamed->AsString(), "yes");

  Put("count.mlm", Module("count", "Parameter->size()"));
  Put("yes.mlm", Module("yes", "Parameter->size() = 1"));
  struct TCase {
    const char* module;
    const char* text;
    const char* result;
  };
  // Each Execute finds its own variant by the argument's type.
  const TCase cases[] = {
      {"count", "m.MLMName", "count"},
      {"count", "m.ExecuteAsAny(7)", "1"},
      {"count", "m.ExecuteAsAny('a') + 1", "2"},
      {"yes", "m.Execute()", "False"},
      {"yes", "m.Execute('p')", "True"},
      {"yes", "m.Execute(Sequence{'p'})", "True"},
      {"yes", "m.Execute(Sequence{'p', 'q'})", "False"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    Ref<TOCLMLM> m = Named(c.module);
    Ref<TGelloParser> p = NewGelloParserObject();
    Ref<IOCLAny> result;
    // The variable m is declared with the MLM type from the registry, through which the script
    // finds the properties and methods. The result comes back through the last argument.
    p->ExecuteWithVariables(c.text, nullptr,
                            MakeRef<TVariables>("m", Ref<IGelloVariable>(new TGelloVariable(type, m))), result);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->AsString(), c.result);
  }
}

}  // namespace
}  // namespace qv
