// GELLO PhysicalQuantity: units normalised on creation, arithmetic across
// compatible units, comparisons, and analyte conversion by `canonical`.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gello/values/gello_globals.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "gello/values/ocl_physical_quantity.h"

namespace qv {
namespace {

// The tests use global type objects such as GelloPhysicalQuantityType, so the types must be
// registered before a test body runs.
class GelloPhysicalQuantity : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGelloTypes(); }
  // The value comes first here, while the constructor takes the unit first.
  static Ref<TOCLPhysicalQuantity> Q(double v, const std::string& u) { return MakeRef<TOCLPhysicalQuantity>(u, v); }
  // Wraps the same object under its base interface without copying it, so tests that compare
  // addresses still see the original quantity.
  static Ref<IOCLAny> A(const Ref<TOCLPhysicalQuantity>& q) { return Ref<IOCLAny>(q.get()); }
  // Returns the message of the exception that f throws, or an empty text when f returns normally.
  // An empty result therefore means that nothing failed.
  static std::string Fails(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(GelloPhysicalQuantity, CreationAndText) {
  // The unit is normalised on creation: "x10*9/L" goes in and "10^9/L" comes out, also inside the
  // quantity's own text.
  auto q = Q(5, "x10*9/L");
  EXPECT_EQ(q->GetQuantityUnit()->AsString(), "10^9/L");
  EXPECT_EQ(q->AsString(), "5 10^9/L");
  auto t = TOCLPhysicalQuantity::CreateFromText("2.5 mg");
  EXPECT_EQ(t->AsString(), "2.5 mg");
  EXPECT_ANY_THROW(TOCLPhysicalQuantity::CreateFromText("abc mg"));
  EXPECT_EQ(GelloPhysicalQuantityType->GetName(), "PhysicalQuantity");
  EXPECT_EQ(q->GetGelloType().get(), GelloPhysicalQuantityType.get());
}

TEST_F(GelloPhysicalQuantity, ArithmeticKeepsTheReceiversUnit) {
  // The argument is converted to the receiver's unit before adding: 1 g becomes 1000 mg, and 500 +
  // 1000 gives 1500 mg. With the operands swapped below, the same sum comes out as 1.5 g.
  auto s = GelloCast<IOCLPhysicalQuantity>(Q(500, "mg")->GenericAdd(A(Q(1, "g"))));
  EXPECT_NEAR(s->GetQuantityValue()->GetValue(), 1500, 1e-9);
  EXPECT_EQ(s->GetQuantityUnit()->AsString(), "mg");
  auto g = GelloCast<IOCLPhysicalQuantity>(Q(1, "g")->GenericAdd(A(Q(500, "mg"))));
  EXPECT_NEAR(g->GetQuantityValue()->GetValue(), 1.5, 1e-12);
  // Multiplying and dividing work on the units as well: m times m gives m^2, and 6 m^2 divided by
  // 2 m goes back to 3 m.
  auto area = GelloCast<IOCLPhysicalQuantity>(Q(2, "m")->GenericMultiply(A(Q(3, "m"))));
  EXPECT_EQ(area->AsString(), "6 m^2");
  EXPECT_EQ(GelloCast<IOCLPhysicalQuantity>(area->GenericDivide(A(Q(2, "m"))))->AsString(), "3 m");
}

TEST_F(GelloPhysicalQuantity, NumberTimesQuantityScalesTheQuantity) {
  // The receiver is a plain number here, yet the product is a quantity in the argument's unit: 3 *
  // 2 mg is 6 mg and 1.5 * 2 mg is 3 mg.
  const Ref<IOCLAny> integer(NewOCLInteger(3).get());
  const Ref<IOCLAny> real(NewOCLReal(1.5).get());
  const std::pair<Ref<IOCLAny>, const char*> cases[] = {{integer, "6 mg"}, {real, "3 mg"}};
  for (const auto& [number, text] : cases) {
    SCOPED_TRACE(number->AsString());
    Ref<IOCLAny> product = number->GenericMultiply(A(Q(2, "mg")));
    EXPECT_EQ(GelloCast<IOCLPhysicalQuantity>(product)->AsString(), text);
  }
  // A string is not parsed as a quantity, even when its text looks like one.
  EXPECT_EQ(Fails([&] { integer->GenericMultiply(Ref<IOCLAny>(NewOCLString("2 mg").get())); }),
            "Interface not supported");
}

TEST_F(GelloPhysicalQuantity, ArithmeticFaultsFailAsNumbersDo) {
  const Ref<IOCLAny> zero(NewOCLInteger(0).get());
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* error;
  };
  // A nonzero value over zero and zero over zero fail with different messages. The overflow rows
  // work because a double ends near 1.8e308, so even the sum 2e308 does not fit.
  const Case cases[] = {
      {"2 mg / 0", [&] { Q(2, "mg")->GenericDivide(zero); }, "Floating point division by zero"},
      {"2 mg / 0 mg", [&] { Q(2, "mg")->GenericDivide(A(Q(0, "mg"))); }, "Floating point division by zero"},
      {"0 mg / 0 mg", [&] { Q(0, "mg")->GenericDivide(A(Q(0, "mg"))); }, "Invalid floating point operation"},
      {"1e308 m * 1e308 m", [&] { Q(1e308, "m")->GenericMultiply(A(Q(1e308, "m"))); }, "Floating point overflow"},
      {"1e308 g + 1e308 g", [&] { Q(1e308, "g")->GenericAdd(A(Q(1e308, "g"))); }, "Floating point overflow"},
      {"sqrt(-4 m^2)", [&] { Q(-4, "m^2")->GenericSqrt(); }, "Invalid floating point operation"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fails(c.run), c.error) << c.what;
}

TEST_F(GelloPhysicalQuantity, EqualityAndComparison) {
  // Comparing the pointers checks that Equals answers with the shared True and False objects, not
  // merely with an equal value. 1 kg and 1000 g are equal after conversion.
  EXPECT_EQ(Q(1, "kg")->Equals(A(Q(1000, "g"))).get(), GetGelloGlobals()->True().get());
  EXPECT_EQ(Q(1, "kg")->Equals(Ref<IOCLAny>(NewOCLString("1 kg").get())).get(), GetGelloGlobals()->False().get());
  // Another kind of value is simply unequal, but a quantity in an incompatible unit raises an
  // error instead of answering False. The rfind call at position 0 is a prefix test, so the rest
  // of the message is left open.
  const std::string bad = Fails([&] { Q(1, "kg")->Equals(A(Q(1, "m"))); });
  EXPECT_EQ(bad.rfind("IGelloMeasure.Convert: Incompatible Units ", 0), 0u) << bad;
  EXPECT_NE(Fails([&] { Q(5, "mmHg")->GreaterThan(A(Q(3, "Pa"))); }), "");
  // 1500 mg is 1.5 g, so a comparison of the bare numbers 2 and 1500 would give the wrong answer.
  EXPECT_TRUE(Q(2, "g")->GreaterThan(A(Q(1500, "mg")))->IsTrue());
}

TEST_F(GelloPhysicalQuantity, ConvertKeepsTheAnalyte) {
  Ref<IOCLCodedValue> ca(new TOCLConcept("71878006", "Calcium", "SNOMED-CT"));
  // 10 mg in a decilitre is 100 mg in a litre, which is 0.1 g/L.
  auto q = TOCLPhysicalQuantity::CreateWithAnalyte("mg/dL", ca, 10);
  auto c = q->ConvertTo(NewOCLString("g/L"));
  EXPECT_NEAR(c->GetQuantityValue()->GetValue(), 0.1, 1e-12);
  EXPECT_EQ(c->GetQuantityUnit()->AsString(), "g/L");
  EXPECT_EQ(c->GetAnalyte().get(), ca.get());
  // Converting to the unit it already has returns the quantity itself, not a copy. The cast makes
  // both pointers the same interface type for the comparison.
  EXPECT_EQ(q->ConvertTo(NewOCLString("mg/dL")).get(), static_cast<IOCLPhysicalQuantity*>(q.get()));
  auto plain = Q(1, "g");
  // A quantity without an analyte has nothing to look up, so Canonical hands back the receiver.
  EXPECT_EQ(plain->Canonical(GetGelloGlobals()->True()).get(), static_cast<IOCLPhysicalQuantity*>(plain.get()));
}

TEST_F(GelloPhysicalQuantity, CanonicalByMolecularWeight) {
  Ref<IOCLCodedValue> k(new TOCLConcept("59573005", "Potassium", "SNOMED-CT"));
  // False asks for mass units and True for molar ones. The expected 3.909 mg/dL corresponds to
  // 39.09 mg per mmol: 1 mmol/L is 39.09 mg/L, a tenth of which is in each decilitre.
  auto mg = TOCLPhysicalQuantity::CreateWithAnalyte("mmol/L", k, 1)->Canonical(GetGelloGlobals()->False());
  EXPECT_NEAR(mg->GetQuantityValue()->GetValue(), 3.909, 1e-9);
  // The analyte's code moves into the unit after a colon, and the result no longer carries a
  // separate analyte.
  EXPECT_EQ(mg->GetQuantityUnit()->AsString(), "mg/dL:59573005");
  EXPECT_FALSE(mg->GetAnalyte());
  auto si = TOCLPhysicalQuantity::CreateWithAnalyte("mmol/L", k, 1)->Canonical(GetGelloGlobals()->True());
  EXPECT_NEAR(si->GetQuantityValue()->GetValue(), 1, 1e-12);
  EXPECT_EQ(si->GetQuantityUnit()->AsString(), "mmol/L:59573005");
  // A later unit of the same analyte keeps its own scale.
  auto u = TOCLPhysicalQuantity::CreateWithAnalyte("umol/L", k, 1)->Canonical(GetGelloGlobals()->False());
  // 1 umol/L is a thousandth of 1 mmol/L, so 3.909 becomes 0.003909.
  EXPECT_NEAR(u->GetQuantityValue()->GetValue(), 0.003909, 1e-12);
  Ref<IOCLCodedValue> none(new TOCLConcept("1", "x", "SNOMED-CT"));
  // An analyte that has no conversion is an error that names its code and code system, even though
  // the unit "g" itself is valid.
  EXPECT_EQ(Fails([&] { TOCLPhysicalQuantity::CreateWithAnalyte("g", none, 1)->Canonical(GetGelloGlobals()->True()); }),
            "PQConversion: unable to locate conversion for (1,SNOMED-CT)");
  EXPECT_EQ(Fails([&] {
              TOCLPhysicalQuantity::CreateWithAnalyte("mmol/L", k, 1)->Canonical(GetGelloGlobals()->Unknown());
            }),
            "unknown boolean result");
}

TEST_F(GelloPhysicalQuantity, TheNullQuantity) {
  // A default-constructed quantity has no measure. Its value and unit can still be asked for, but
  // both come back as not defined.
  auto n = MakeRef<TOCLPhysicalQuantity>();
  EXPECT_EQ(n->AsString(), "<null>");
  EXPECT_FALSE(n->GetQuantityValue()->IsDefined()->IsTrue());
  EXPECT_FALSE(n->GetQuantityUnit()->IsDefined()->IsTrue());
  EXPECT_EQ(Fails([&] { n->AddReal(NewOCLReal(1)); }), "No Measure supplied");
  EXPECT_EQ(Fails([&] { n->GenericSqrt(); }), "No Measure supplied");
  // Arithmetic and Compare fail when the measure is absent, whether in the receiver or, as here,
  // in the argument. Equals and LessThan answer False instead.
  EXPECT_EQ(Fails([&] { Q(1, "g")->Compare(A(n)); }), "No Measure supplied");
  EXPECT_EQ(n->Equals(A(Q(1, "g"))).get(), GetGelloGlobals()->False().get());
  EXPECT_EQ(n->LessThan(A(Q(1, "g"))).get(), GetGelloGlobals()->False().get());
  // A square root halves the exponents of the unit, and the 3 in m^3 cannot be halved to a whole
  // number.
  EXPECT_EQ(Fails([&] { Q(1, "m^3")->GenericSqrt(); }), "IGelloMeasureUnits.Sqrt: Unit exponent not divisible by 2");
}

TEST_F(GelloPhysicalQuantity, IntervalComparesAfterConversion) {
  auto range = MakeRef<TOCLPhysicalQuantityInterval>(A(Q(3.5, "mmol/L")), A(Q(5.2, "mmol/L")), true);
  EXPECT_TRUE(range->ContainsValue(A(Q(4, "mmol/L")))->IsTrue());
  // 4000 umol/L is 4 mmol/L and lies between 3.5 and 5.2, while 6000 umol/L is 6 mmol/L and lies
  // above. Unconverted, 4000 would fall outside as well.
  EXPECT_TRUE(range->ContainsValue(A(Q(4000, "umol/L")))->IsTrue());
  EXPECT_FALSE(range->ContainsValue(A(Q(6000, "umol/L")))->IsTrue());
  EXPECT_EQ(range->GetGelloType()->GetName(), "PhysicalQuantityInterval");
  Ref<IGelloProperty> lower = GelloPhysicalQuantityIntervalType->FindProperty("lower_limit");
  ASSERT_TRUE(lower);
  // The limit property checks the kind of value on writing, so a string is refused.
  EXPECT_EQ(Fails([&] { range->SetPropertyValue(lower, Ref<IOCLAny>(NewOCLString("x").get())); }),
            "Interface not supported");
}

}  // namespace
}  // namespace qv
