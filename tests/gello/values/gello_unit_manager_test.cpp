// Written forms of laboratory units.
#include <gtest/gtest.h>

#include "gello/values/gello_unit_manager.h"

namespace qv {
namespace {

TEST(GelloUnitManager, NormaliseUnits) {
  // Known spellings are replaced whatever their case, while a text that is not recognised comes
  // back with its own case, as "Mmol/L" does.
  const std::pair<const char*, const char*> cases[] = {
      {"x10*9/l", "10^9/L"}, {"thousand/uL", "10^9/L"}, {"femto l", "fL"},
      {"X10", "10^9/L"},     {"mg/dL", "mg/dL"},        {"Mmol/L", "Mmol/L"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(GetUnitManager()->NormaliseUnits(in), out) << in;
}

// The relation is not transitive: bare "X10" matches both X10*9/L and X10*12/L, although those two
// differ, so it cannot serve as a grouping key.
TEST(GelloUnitManager, SameUnits) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {" mg/dl ", "MG/DL", true},      {"10^9/L", "x10*9/l", true}, {"X10*9/L", "10^9/L", true},
      {"X10", "X10*9/L", true},        {"X10", "X10*12/L", true},   {"X10*9/L", "X10*12/L", false},
      {"FEMTOL", "fl", true},          {"mg", "g", false},
  };
  for (const auto& c : cases) EXPECT_EQ(GetUnitManager()->SameUnits(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(GelloUnitManager, DescribeUnits) {
  struct Case {
    const char* text;
    const char* num;
    const char* den;
  } cases[] = {{"ml/hr", "MilliLitres", "Hours"}, {"kg", "Kilograms", ""}, {"m", "Months", ""},
               {"mmol / L", "MMOL", "Litres"},    {"", "", ""}};
  for (const auto& c : cases) {
    // The junk start values prove that both outputs are overwritten, even when the answer is
    // empty. A unit without a long name, such as mmol, comes back in upper case.
    std::string n = "junk", d = "junk";
    GetUnitManager()->DescribeUnits(c.text, n, d);
    EXPECT_EQ(n, c.num) << c.text;
    EXPECT_EQ(d, c.den) << c.text;
  }
}

}  // namespace
}  // namespace qv
