// Units of measure algebra: the built-in table, conversion, interning,
// substances and the registry the units language calls.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gello/values/gello_measure.h"
#include "parser/units_parser.h"

namespace qv {
namespace {

Ref<TGelloMeasureUnits> U(const std::string& Name) {
  Ref<TGelloMeasureUnits> u = FindUnit(Name);
  if (!u) throw std::runtime_error("no unit " + Name);
  return u;
}

double Conv(double V, const std::string& From, const std::string& To) {
  return MakeRef<TGelloMeasure>(U(From), V)->Convert(U(To))->GetValue();
}

std::string Fails(const std::function<void()>& F) {
  try {
    F();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(GelloMeasure, ConversionsOfTheBuiltInTable) {
  struct Case {
    double value;
    const char* from;
    const char* to;
    double expected;
  } cases[] = {
      {50, "%", "", 0.5},        {1500, "g", "kg", 1.5},         {1, "inch", "m", 0.0254},
      {1, "d", "s", 86400},      {1, "mmol/L:Ca", "mg/dL:Ca", 4.008},
  };
  for (const auto& c : cases) EXPECT_NEAR(Conv(c.value, c.from, c.to), c.expected, 1e-9 * c.expected) << c.from;
  EXPECT_EQ(U("")->GetScale(), 1.0);
  EXPECT_EQ(U("")->GetCount(), 0);
}

TEST(GelloMeasure, IncompatibleUnits) {
  const std::pair<const char*, const char*> pairs[] = {
      {"mmHg", "Pa"}, {"U", "units"}, {"mmol/L:Ca", "mmol/L:Na"}, {"mmol/L", "mmol/L:Ca"}};
  for (const auto& [a, b] : pairs) EXPECT_FALSE(U(a)->IsCompatible(U(b))) << a << " " << b;
  const std::string msg = Fails([] { Conv(1, "mmHg", "Pa"); });
  EXPECT_EQ(msg.rfind("IGelloMeasure.Convert: Incompatible Units ", 0), 0u) << msg;
  EXPECT_NE(msg.find(" --> "), std::string::npos);
  EXPECT_TRUE(U("kg")->IsCompatible(U("g")));
}

TEST(GelloMeasure, InterningFindsNamedUnits) {
  Ref<TGelloMeasureUnits> ml = InternUnits(U("mm^2")->MultiplyUnits(U("m")));
  EXPECT_EQ(ml->GetName(), "mL");
  EXPECT_EQ(ml->GetDisplayText(), "mL");
  Ref<TGelloMeasureUnits> m2 = InternUnits(U("m")->MultiplyUnits(U("m")));
  EXPECT_EQ(m2->GetDisplayText(), "m^2");
  // Reached two ways, with scales differing in the last bits, it interns once.
  Ref<TGelloMeasureUnits> a = InternUnits(U("cm")->PowerUnits(3)->DivideUnits(U("s")));
  Ref<TGelloMeasureUnits> b = InternUnits(U("mL")->DivideUnits(U("s")));
  EXPECT_EQ(a.get(), b.get());
}

TEST(GelloMeasure, PowerSqrtAndText) {
  Ref<TGelloMeasureUnits> p = U("cm")->PowerUnits(-2);
  ASSERT_EQ(p->GetCount(), 1);
  EXPECT_EQ(p->GetBaseUnit(0)->GetName(), "m");
  EXPECT_EQ(p->GetExponent(p->GetBaseUnit(0)), -2);
  EXPECT_NEAR(p->GetScale(), 10000, 1e-8);
  Ref<TGelloMeasureUnits> z = U("kg")->PowerUnits(0);
  EXPECT_EQ(z->GetCount(), 0);
  EXPECT_EQ(z->GetScale(), 1.0);
  EXPECT_TRUE(U("m^2")->Sqrt()->IsCompatible(U("m")));
  EXPECT_EQ(Fails([] { U("m^3")->Sqrt(); }), "IGelloMeasureUnits.Sqrt: Unit exponent not divisible by 2");
  EXPECT_EQ(U("mg/dL")->AsString(), "0.01\xC2\xB7kgm^-3");
  EXPECT_EQ(U("%")->AsString(), "0.01");
}

TEST(GelloMeasure, BaseUnitsAndSubstances) {
  EXPECT_FALSE(FindUnit("THOUSAND/UL"));
  Ref<TGelloMeasureUnits> t = FindOrCreateBaseUnit("THOUSAND/UL");
  EXPECT_EQ(FindUnit("THOUSAND/UL").get(), t.get());
  EXPECT_FALSE(t->IsCompatible(U("L")));
  EXPECT_EQ(Fails([] { DefineSubstance("Xx-none", 0); }), "creating a new substance without molecular weight");
  Ref<TGelloSubstance> ca = FindSubstance("Ca");
  ASSERT_TRUE(ca);
  EXPECT_NEAR(ca->GetMolarMassUnits()->GetScale(), 0.04008, 1e-12);
  EXPECT_EQ(ca->GetMolarMassUnits()->GetName(), "MM:Ca");
  EXPECT_TRUE(U("mmol/L")->IsMoles());
  Ref<TGelloMeasureUnits> tagged = DefineSubstanceUnit(U("mg/dL"), ca);
  EXPECT_EQ(tagged->GetName(), "mg/dL:Ca");
  EXPECT_EQ(U("mg/dL:Ca")->AsString(), "0.01\xC2\xB7kgm^-3:Ca[0.04008\xC2\xB7kgmol^-1]");
  // BaseUnitHash: length, then b xor h*37, modulo 1048583.
  uint32_t h = 1;
  h = 'm' ^ (h * 37);
  EXPECT_EQ(BaseUnitHash("m"), h % 1048583u);
}

TEST(GelloMeasure, UnitTextsAreReadAsUnitExpressions) {
  struct Case {
    const char* text;
    double value;  // 1 of the text's unit in the unit To
    const char* to;
  };
  const Case cases[] = {
      {"mg/kg", 0.001, "g/kg"},     // no such name: the quotient of two named units
      {"mmol/L", 1, "mmol/L"},      // a name of the table
      {"/min", 1.0 / 60, "Hz"},     // a leading "/" divides 1
      {"ug/kg/min", 0.06, "mg/kg/h"},  // left to right
      {"kg.m/s^2", 1, "N"},         // "^" binds tighter than "." and "/"
      {"cm^3", 1, "mL"},
      {"s^-1", 1, "Hz"},
      {"2.5mg", 2.5, "mg"},         // a number before a name scales it
      {"10^3/L", 1, "/mL"},
      {"m^0.s", 1, "s"},            // a zeroth power leaves no entry
      {"mmol/L:Ca", 4.008, "mg/dL:Ca"},  // a name of the table with its substance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Ref<TGelloMeasureUnits> u = ReadUnitText(c.text);
    EXPECT_NEAR(MakeRef<TGelloMeasure>(u, 1)->Convert(ReadUnitText(c.to))->GetValue(), c.value, 1e-12 * c.value);
    EXPECT_EQ(ReadUnitText(c.text).get(), u.get()) << "read again: the same interned unit";
  }
  // A quotient that is a named unit comes back as that unit.
  EXPECT_EQ(ReadUnitText("m^3/10^3").get(), U("L").get());
  // An unknown name is refused, naming it; so is a text that is no expression.
  // The units of the test messages' results: "g" is built in, "wk" (UCUM's
  // week) is not, nor is the "eq1bvbvr" of a coded result.
  EXPECT_EQ(ReadUnitText("g").get(), U("g").get());
  EXPECT_EQ(Fails([] { ReadUnitText("wk"); }), "units name undefined (wk)");
  EXPECT_EQ(Fails([] { ReadUnitText("eq1bvbvr"); }), "units name undefined (eq1bvbvr)");
  EXPECT_EQ(Fails([] { ReadUnitText("mg/wk"); }), "units name undefined (wk)");
  EXPECT_EQ(Fails([] { ReadUnitText("mg//kg"); }), "unit text \"mg//kg\": unit name expected");
  EXPECT_EQ(Fails([] { ReadUnitText("m^x"); }), "unit text \"m^x\": exponent expected");
  EXPECT_EQ(Fails([] { ReadUnitText(""); }), "");  // the dimensionless unit's name
  // A measure reads a product or quotient of known units; any other name not
  // in the table stays a base unit of its own.
  EXPECT_EQ(MakeMeasure("mg/kg", 5)->GetUnits().get(), ReadUnitText("mg/kg").get());
  EXPECT_FALSE(FindUnit("per wk/d"));
  Ref<IGelloMeasure> own = MakeMeasure("per wk/d", 1);
  EXPECT_EQ(own->GetUnits().get(), FindUnit("per wk/d").get());
}

TEST(GelloMeasure, MeasureArithmetic) {
  Ref<IGelloMeasure> a = MakeMeasure("mg", 500);
  Ref<IGelloMeasure> b = MakeMeasure("g", 1);
  EXPECT_NEAR(a->Add(b)->GetValue(), 1500, 1e-9);
  EXPECT_EQ(a->Add(b)->GetUnits()->GetName(), "mg");
  EXPECT_NEAR(b->Subtract(a)->GetValue(), 0.5, 1e-12);
  EXPECT_TRUE(MakeMeasure("kg", 1)->IsEqual(MakeMeasure("g", 1000)));
  EXPECT_EQ(a->Compare(b), -1);
  EXPECT_EQ(b->Compare(a), 1);
  Ref<IGelloMeasure> area = MakeMeasure("m", 3)->Multiply(MakeMeasure("m", 3));
  EXPECT_EQ(area->GetUnits()->GetName(), "m^2");
  EXPECT_EQ(area->Sqrt()->GetUnits()->GetName(), "m");
  EXPECT_EQ(area->Sqrt()->GetValue(), 3);
  EXPECT_EQ(a->GetValue(), 500);  // operands unchanged
  EXPECT_EQ(a->MultiplyByValue(2)->AsFloat(), 1000);
}

TEST(GelloMeasure, TheUnitsLanguageDefinesIntoThisTable) {
  Ref<TGelloMeasureUnits> m = FindUnit("m");
  ASSERT_TRUE(m);
  Ref<IGelloMeasureUnits> viaRegistry = GetUnitsRegistry()->FindUnits("m");
  EXPECT_EQ(viaRegistry.get(), static_cast<IGelloMeasureUnits*>(m.get()));
  Ref<IUnitsParser> parser = NewUnitsParser();
  parser->Parse("\"furlong-test\": 660 foot\n");
  EXPECT_NEAR(Conv(1, "furlong-test", "m"), 201.168, 1e-9);
}

TEST(GelloMeasure, TablesAreSafeAcrossThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        FindOrCreateBaseUnit("thread-unit-" + std::to_string(t) + "-" + std::to_string(i % 20));
        InternUnits(U("m")->PowerUnits(i % 7 + 1));
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_TRUE(FindUnit("thread-unit-3-19"));
}

}  // namespace
}  // namespace qv
