// The declaration skeleton written for classes declared in GELLO.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gello/lang/gello_code_generator.h"
#include "gello/lang/gello_parser.h"
#include "gello/values/gello_registry.h"

namespace qv {
namespace {

// Getter and Setter are there for their presence: a property with a getter gets a read clause and
// one with a setter a write clause. Their bodies play no part in the text.
Ref<IOCLAny> Getter(const Ref<IOCLAny>& self) { return self; }
void Setter(const Ref<IOCLAny>&, const Ref<IOCLAny>&) {}

Ref<ISymbolTable> Table(std::initializer_list<Ref<IGelloType>> types) {
  Ref<ISymbolTable> t(new TSymbolTable());
  for (const Ref<IGelloType>& type : types) t->Add(type);
  return t;
}

// Without a parent the class is written as derived from TOCLAny; with one, from the parent's
// generated name.
Ref<IGelloType> NewType(const std::string& name, const Ref<IGelloType>& parent = nullptr) {
  return Ref<IGelloType>(new TGelloType(name, nullptr, gkPlain, parent, nullptr));
}

TEST(GelloCodeGenerator, ThePointClassGivesItsUnitLineByLine) {
  RegisterGelloTypes();
  Ref<IGelloType> point = NewType("Point");
  // Parameter names and types are two lists paired by position. The result type after them makes
  // this a function.
  point->AddMethod("len", {"p"}, {GelloRealType}, GelloRealType, nullptr);
  point->AddProperty("x", GelloRealType, Getter, Setter);
  TGelloCodeGenerator g;
  g.GenerateUnit("test", Table({point}));
  // All classes are announced before the first is declared in full, so a declaration can name a
  // class that comes later in the unit.
  EXPECT_EQ(g.FLines, (std::vector<std::string>{
                          "unit GelloModule_test;",
                          "",
                          "interface",
                          "",
                          "type",
                          "  TGello_Point = class;",
                          "",
                          "  TGello_Point = class(TOCLAny)",
                          "    function len(p: TGello_Real): TGello_Real;",
                          "    property x: TGello_Real read get_x write set_x;",
                          "  end;",
                          "",
                          "",
                          "implementation",
                          "",
                          "end.",
                      }));
}

TEST(GelloCodeGenerator, MethodAndPropertyLinesAndParents) {
  RegisterGelloTypes();
  Ref<IGelloType> shape = NewType("Shape");
  Ref<IGelloType> circle = NewType("Circle", shape);
  // A null result type gives a procedure, and an empty parameter list leaves out the parentheses.
  circle->AddMethod("draw", {}, {}, nullptr, nullptr);
  circle->AddMethod("move", {"dx", "dy"}, {GelloIntegerType, GelloIntegerType}, nullptr, nullptr);
  // The result is the class being declared, which is written by its generated name like any other
  // type.
  circle->AddMethod("scaled", {"by"}, {GelloRealType}, circle, nullptr);
  // A getter alone gives a read clause without a write clause; radius below has neither and its
  // line ends after the type.
  circle->AddProperty("name", GelloStringType, Getter, nullptr);
  circle->AddProperty("radius", GelloRealType, nullptr, nullptr);
  TGelloCodeGenerator g;
  g.GenerateUnit("shapes", Table({circle, shape}));
  // Circle stands before its parent Shape here, which works because both names are announced at
  // the top.
  EXPECT_EQ(g.FLines, (std::vector<std::string>{
                          "unit GelloModule_shapes;",
                          "",
                          "interface",
                          "",
                          "type",
                          "  TGello_Circle = class;",
                          "  TGello_Shape = class;",
                          "",
                          "  TGello_Circle = class(TGello_Shape)",
                          "    procedure draw;",
                          "    procedure move(dx: TGello_Integer; dy: TGello_Integer);",
                          "    function scaled(by: TGello_Real): TGello_Circle;",
                          "    property name: TGello_String read get_name;",
                          "    property radius: TGello_Real;",
                          "  end;",
                          "",
                          "  TGello_Shape = class(TOCLAny)",
                          "  end;",
                          "",
                          "",
                          "implementation",
                          "",
                          "end.",
                      }));
}

TEST(GelloCodeGenerator, LinesTakeTheIndentOfTheirLevelAndEmptyLinesNone) {
  TGelloCodeGenerator g;
  // Each level is two blanks, so level 2 puts four before the text. The indent goes in once per
  // line: "a " and "b" join as "    a b", and a line with no text stays empty.
  g.FIndent = 2;
  g.Write("a ");
  g.WriteLine("b");
  g.NewLine();
  g.Write("c");
  g.NewLine();
  EXPECT_EQ(g.FLines, (std::vector<std::string>{"    a b", "", "    c"}));
  EXPECT_EQ(TGelloCodeGenerator::TypeName("X"), "TGello_X");
}

TEST(GelloCodeGenerator, TwoGenerationsAppendAndTheSharedGeneratorIsOne) {
  TGelloCodeGenerator g;
  // GenerateUnit adds to FLines without clearing it, so a caller wanting a single unit needs a
  // fresh generator. With no classes both units have the same length, and the second starts at
  // index one.
  g.GenerateUnit("a", Table({}));
  const size_t one = g.FLines.size();
  g.GenerateUnit("b", Table({}));
  ASSERT_EQ(g.FLines.size(), 2 * one);
  EXPECT_EQ(g.FLines[one], "unit GelloModule_b;");
  EXPECT_EQ(GetGelloCodeGenerator().get(), GetGelloCodeGenerator().get());
}

TEST(GelloCodeGenerator, ClassesDeclaredInGelloText) {
  Ref<TGelloParser> p = NewGelloParserObject();
  // The trailing 1 is the program's expression after the class declarations. A void result becomes
  // a procedure, and a property declared in text has no accessors.
  p->Parse("class Point { method len(p : Real) : Real property x : Real }\n"
           "class Point3 extends Point { method reset() : void } 1");
  TGelloCodeGenerator g;
  g.GenerateUnit("text", p->GetGelloYacc()->GetTypes());
  // Skips the five lines up to "type" and takes the next eleven, indexes 5 to 15, which stops
  // before the end of Point3's declaration.
  const std::vector<std::string> lines(g.FLines.begin() + 5, g.FLines.begin() + 16);
  // Point3 lists len again although it declares just reset: a parent's methods are written out in
  // the child too.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "  TGello_Point = class;",
                       "  TGello_Point3 = class;",
                       "",
                       "  TGello_Point = class(TOCLAny)",
                       "    function len(p: TGello_Real): TGello_Real;",
                       "    property x: TGello_Real;",
                       "  end;",
                       "",
                       "  TGello_Point3 = class(TGello_Point)",
                       "    function len(p: TGello_Real): TGello_Real;",
                       "    procedure reset;",
                   }));
}

}  // namespace
}  // namespace qv
