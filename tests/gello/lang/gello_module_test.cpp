// Modules and libraries: finding a module by name, running it, sorting and
// the XML form a library is stored in.
#include <gtest/gtest.h>

#include "gello/lang/gello_module.h"
#include "gello/lang/gello_parser.h"
#include "gello/values/gello_globals.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

// The code is stored as text and is not parsed here, so a module can hold text that is no complete
// GELLO, such as "1 +". The error comes out only when the module is run.
Ref<TOCLModule> Module(const std::string& name, const std::string& code) {
  Ref<TOCLModule> m(new TOCLModule());
  m->SetModuleName(NewOCLString(name));
  m->SetGelloCode(NewOCLString(code));
  return m;
}

Ref<TOCLLib> Library(std::initializer_list<Ref<TOCLModule>> modules) {
  // The call is repeated for each library a test builds, so no test relies on another one having
  // run before it.
  RegisterGelloTypes();
  Ref<TOCLLib> lib(new TOCLLib());
  // Modules keep the order of the list, duplicate names included. The tests count on this when
  // they read Element(1) or expect the first of two equal names.
  for (const auto& m : modules) lib->GetModules()->AddElement(m);
  return lib;
}

// The collection hands out general values, so the element is cast to a module before its name can
// be read. The index counts from 0 and must be below the collection's Count.
std::string NameAt(const Ref<IOCLLib>& lib, int i) {
  return GelloCast<IOCLModule>(lib->GetModules()->Element(i))->GetModuleName()->GetValue();
}

// The library written to XML and read into a new one.
Ref<TOCLLib> ThroughXML(const Ref<TOCLLib>& lib, std::string* xml = nullptr) {
  TXMLDoc out("Library");
  lib->WriteToXML(out.GetRoot());
  // The document goes through its text form and is parsed again, so the test covers what a stored
  // library would hold and not just the tree in memory.
  const std::string text = out.GetXML();
  if (xml) *xml = text;
  TXMLDoc in;
  in.LoadFromString(text);
  Ref<TOCLLib> read(new TOCLLib());
  read->ReadFromXML(in.GetRoot());
  return read;
}

TEST(GelloLibrary, ALibraryReadFromXMLFindsItsModulesByName) {
  std::string xml;
  Ref<TOCLLib> lib = ThroughXML(Library({Module("a", "1"), Module("b", "2")}), &xml);
  // These look for fragments, not the whole document, but inside a fragment the order of the
  // attributes counts: gelloType must stand before gelloValue.
  EXPECT_NE(xml.find("gelloType=\"Lib\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Modules gelloType=\"Modules\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("gelloCardinality"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<module_name gelloType=\"String\" gelloValue=\"b\""), std::string::npos) << xml;

  ASSERT_EQ(lib->GetModules()->Count(), 2);
  Ref<IOCLModule> b = lib->FindModule(NewOCLString("b"));
  ASSERT_TRUE(b);
  // The pointers are compared: FindModule must give the very object the collection holds, not an
  // equal one.
  EXPECT_EQ(b.get(), GelloCast<IOCLModule>(lib->GetModules()->Element(1)).get());
  EXPECT_EQ(b->GetGelloCode()->GetValue(), "2");
  // Names compare as Strings do: with case.
  EXPECT_FALSE(lib->FindModule(NewOCLString("B")));
}

TEST(GelloLibrary, FindingAndRunning) {
  Ref<TOCLModule> first = Module("twice", "'first'");
  Ref<TOCLLib> lib = Library({Module("sum", "1 + 2"), first, Module("twice", "'second'")});
  // The first of two modules of one name.
  EXPECT_EQ(lib->FindModule(NewOCLString("twice")).get(), first.get());
  EXPECT_EQ(lib->Run(NewOCLString("twice"), nullptr, nullptr)->AsString(), "first");
  EXPECT_EQ(lib->Run(NewOCLString("sum"), nullptr, nullptr)->AsString(), "3");
  // The parameters reach the module as its Parameter global.
  Ref<IOCLSequence> params(new TOCLSequence());
  params->AddElement(NewOCLString("p"));
  // The one-element sequence arrives as Parameter, so Parameter->first() gives "p". The other runs
  // pass null for parameters their modules never read.
  Ref<TOCLLib> echo = Library({Module("echo", "Parameter->first()")});
  EXPECT_EQ(echo->Run(NewOCLString("echo"), nullptr, params)->AsString(), "p");
  // A missing module answers the shared Null.
  EXPECT_EQ(lib->Run(NewOCLString("none"), nullptr, nullptr).get(), GetGelloGlobals()->Null().get());
}

TEST(GelloLibrary, ErrorsOfAModulePassToTheCaller) {
  // The first module fails because its text breaks off after the operator, the second parses but
  // divides by zero. Neither building the modules nor adding them to the library may raise.
  Ref<TOCLLib> lib = Library({Module("bad", "1 +"), Module("fails", "1 / 0")});
  EXPECT_ANY_THROW(lib->Run(NewOCLString("bad"), nullptr, nullptr));
  EXPECT_ANY_THROW(lib->Run(NewOCLString("fails"), nullptr, nullptr));
}

TEST(GelloLibrary, SortModulesOrdersByName) {
  Ref<TOCLLib> lib = Library({Module("c", ""), Module("a", ""), Module("b", "")});
  lib->SortModules();
  EXPECT_EQ(NameAt(lib, 0) + NameAt(lib, 1) + NameAt(lib, 2), "abc");
}

TEST(GelloLibrary, AnElementThatIsNoModuleIsRefused) {
  Ref<TOCLLib> lib = Library({});
  // The collection takes the String without complaint; the refusal comes when FindModule has to
  // treat it as a module.
  lib->GetModules()->AddElement(NewOCLString("x"));
  try {
    lib->FindModule(NewOCLString("x"));
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Interface not supported");
  }
}

// GELLO reaches the library through the global Lib.
std::string RunWithLib(const std::string& text, const Ref<IOCLAny>& lib) {
  Ref<TGelloParser> p = NewGelloParserObject();
  p->SetLib(lib);
  Ref<IGello> env;
  Ref<IOCLAny> result;
  try {
    p->Execute("", text, env, result);
  } catch (const std::exception& e) {
    // An error becomes the returned text, so one table can hold results and errors side by side.
    return e.what();
  }
  // A null result reads "<nil>", which keeps it apart from the shared Null, whose own text is
  // "<undefined>".
  return result ? result->AsString() : "<nil>";
}

TEST(GelloLibrary, GelloCodeUsesTheLibrary) {
  Ref<TOCLLib> lib = Library({Module("a", "40 + 2"), Module("b", "'b'")});
  // A missing module shows in two ways: run answers the shared Null, while find_module returns
  // nothing and the call itself becomes an error. A module's gello_code is its text "40 + 2"; only
  // run turns it into 42.
  const std::pair<const char*, const char*> cases[] = {
      {"Lib.find_module('b').module_name", "b"},
      {"Lib.find_module('a').gello_code", "40 + 2"},
      {"Lib.find_module('a')", "<Module>"},
      {"Lib", "<Lib>"},
      {"Lib.Modules->size()", "2"},
      {"Lib.run('a', Model, Sequence{})", "42"},
      // The shared Null.
      {"Lib.run('zz', Model, Sequence{})", "<undefined>"},
      {"Lib.find_module('zz')", "Gello error: method result is nil. (find_module)"},
      {"Lib.find_module('a').run(Model, Sequence{})", "42"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(RunWithLib(text, lib), expected) << text;
}

// A Model that carries a library: a run against it takes that library as Lib.
class TModelWithLib : public TOCLAny, public virtual IOCLModel {
 public:
  // The library may be null, which stands for a Model that carries none.
  explicit TModelWithLib(Ref<IOCLAny> lib) : lib_(std::move(lib)) {}
  Ref<IOCLAny> GetLibrary() override { return lib_; }

 private:
  Ref<IOCLAny> lib_;
};

TEST(GelloLibrary, ARunAgainstAModelUsesTheModelsLibrary) {
  Ref<TOCLLib> lib = Library({Module("a", "'from the model'")});
  Ref<IOCLModel> model(new TModelWithLib(lib));
  Ref<TGelloParser> p = NewGelloParserObject();
  // The parser's own library is empty, so the expected text can come only from the Model's
  // library.
  p->SetLib(Library({}));
  EXPECT_EQ(p->ExecuteWithModel("Lib.run('a', Model, Sequence{})", model, nullptr)->AsString(), "from the model");
  // A Model without a library keeps the one the parser holds.
  Ref<TGelloParser> q = NewGelloParserObject();
  q->SetLib(lib);
  Ref<IOCLModel> bare(new TModelWithLib(nullptr));
  EXPECT_EQ(q->ExecuteWithModel("Lib.Modules->size()", bare, nullptr)->AsString(), "1");
}

}  // namespace
}  // namespace qv
