// The units-of-measure language over the stand-in units registry.
#include <gtest/gtest.h>

#include <cmath>

#include "parser/ss_yacc.h"
#include "parser/ss_yacc_table.h"
#include "parser/units_parser.h"

namespace qv {
namespace {

class UnitsLanguage : public ::testing::Test {
 protected:
  // Parses Text into the test's own registry; answers the error text.
  std::string Parse(const std::string& Text) {
    Ref<IUnitsParser> p = NewUnitsParser();
    // The new reference shares the fixture's registry, so what one call defines is still there for
    // the next call in the same test.
    p->GetUnitsYacc()->Registry = Ref<IUnitsRegistry>(registry.get());
    try {
      p->Parse(Text);
    } catch (const std::exception& e) {
      // The registry is taken out of the parser on this way out as well as on the normal one.
      p->GetUnitsYacc()->Registry.reset();
      return e.what();
    }
    p->GetUnitsYacc()->Registry.reset();
    return "";
  }
  std::map<std::string, int32_t> Exponents(const std::string& Name) {
    auto u = registry->FindUnits(Name);
    EXPECT_TRUE(u) << Name;
    // An unknown name is already recorded as a failure; the empty map lets the test go on without
    // reading through a null reference.
    return u ? dynamic_cast<TStandInUnits&>(*u).Exponents() : std::map<std::string, int32_t>{};
  }
  // The name must be defined already, as the units found are used directly.
  double Factor(const std::string& Name) { return registry->FindUnits(Name)->GetFactor(); }

  // The framework builds a fixture for each test, so each starts with a registry of its own and
  // may define m anew.
  Ref<TStandInUnitsRegistry> registry = MakeRef<TStandInUnitsRegistry>();
};

TEST_F(UnitsLanguage, TablesHaveTheGrammarsFigures) {
  auto yacc = SSYaccTable::CreateFromResource("BIN", "UNITSLANGYACC");
  EXPECT_EQ(yacc->StateCount(), 33);
  ASSERT_EQ(yacc->ProductionCount(), 24);
  EXPECT_EQ(yacc->ConflictCount(), 0);
  UnitsLangLexClass names;
  EXPECT_EQ(names.TokenName(54), "NL");
  EXPECT_EQ(names.TokenName(58), "SCONST");
  EXPECT_EQ(names.TokenName(72), "^");
  EXPECT_EQ(names.TokenName(-1), "eof");
  EXPECT_EQ(names.TokenName(99), "Token Not Found");
}

TEST_F(UnitsLanguage, Definitions) {
  // A name has to be defined before its first use, and quotes allow blanks and slashes in it. L
  // has the factor 1/10^3, so 10^9/L comes to 10^9 * 10^3 = 1e12, with m^3 turned into m^-3.
  ASSERT_EQ(Parse("m:\nkg:\ns:\nx: m^-2\n\"a b\": m\nL: m^3/10^3\n\"10^9/L\": 10^9/L\ninch: 25.4m\nN: m.kg/s^2\n"), "");
  EXPECT_EQ(Exponents("x"), (std::map<std::string, int32_t>{{"m", -2}}));
  EXPECT_EQ(Exponents("a b"), (std::map<std::string, int32_t>{{"m", 1}}));
  EXPECT_EQ(Exponents("10^9/L"), (std::map<std::string, int32_t>{{"m", -3}}));
  EXPECT_DOUBLE_EQ(Factor("10^9/L"), 1e12);
  EXPECT_DOUBLE_EQ(Factor("inch"), 25.4);
  EXPECT_EQ(Exponents("N"), (std::map<std::string, int32_t>{{"kg", 1}, {"m", 1}, {"s", -2}}));
}

TEST_F(UnitsLanguage, CommentsAndEmptyLines) {
  EXPECT_EQ(Parse("{ a comment\n over lines }\nm:  // base\n\n   \ncm: m/10^2 // scaled\n"), "");
  EXPECT_DOUBLE_EQ(Factor("cm"), 0.01);
}

TEST_F(UnitsLanguage, Errors) {
  EXPECT_EQ(Parse("m:\ny: 2.5 zz\n"), "Units Parser: units name undefined (zz)");
  EXPECT_TRUE(registry->FindUnits("m"));  // what came before stays
  EXPECT_EQ(Parse("m:\n"), "Units Parser: units name already used (m)");
  EXPECT_EQ(Parse("q: nope\n"), "Units Parser: units name undefined (nope)");
  EXPECT_EQ(Parse("Na = 23\nNa = 23\n"), "Units Parser: substance name already used (Na)");
  EXPECT_EQ(Parse("k: m:Zz\n"), "Units Parser: substance name undefined (Zz)");
  EXPECT_EQ(Parse("Zero = 0\n"), "creating a new substance without molecular weight");
  // From here only the presence of an error counts, not its wording. The last exponent is beyond
  // the range of int32_t, the type exponents are compared in here.
  EXPECT_NE(Parse("m2: m +\n"), "");
  EXPECT_NE(Parse("bad: m # x\n"), "");
  EXPECT_NE(Parse("huge: m^99999999999\n"), "");
}

TEST_F(UnitsLanguage, SubstanceUnits) {
  ASSERT_EQ(Parse("kg:\nmol:\nm:\ng: kg/10^3\nL: m^3/10^3\nmmol: mol/10^3\nNa = 22.98976928\n"
                  "\"mmol/L\": mmol/L\n\"mmol/L:Na\": \"mmol/L\":Na\n"),
            "");
  EXPECT_TRUE(registry->FindUnits("MM:Na"));
  // Molar units for a substance become mass units.
  EXPECT_EQ(Exponents("mmol/L:Na"), (std::map<std::string, int32_t>{{"kg", 1}, {"m", -3}}));
}

TEST_F(UnitsLanguage, BaseUnitsLoad) {
  EXPECT_NO_THROW(registry->LoadBaseUnits());
  EXPECT_EQ(registry->SubstanceCount(), 2);
  EXPECT_EQ(registry->UnitCount(), 117 + 2);  // and the two molar-mass units
  EXPECT_TRUE(registry->FindUnits(""));
  EXPECT_DOUBLE_EQ(Factor("%"), 0.01);
  EXPECT_NEAR(Factor("inch"), 0.0254, 1e-15);
  EXPECT_EQ(Exponents("mmHg"), (std::map<std::string, int32_t>{{"mmHg", 1}}));
  EXPECT_TRUE(registry->FindUnits("Bethesda Unit"));
  // 10^6 per microlitre, which is 10^-9 m^3, gives 10^15 per m^3.
  EXPECT_DOUBLE_EQ(Factor("10*6/uL"), 1e15);
  // The process-wide registry loads the same text once.
  Ref<IUnitsRegistry> global = GetUnitsRegistry();
  EXPECT_EQ(global.get(), GetUnitsRegistry().get());
  EXPECT_TRUE(global->FindUnits("kat"));
}

}  // namespace
}  // namespace qv
