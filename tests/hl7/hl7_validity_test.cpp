#include "hl7/hl7_validity.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Valid numbers worked out from the check-digit rules:
//   Medicare 2123456701: 2 + 3x1 + 7x2 + 9x3 + 4 + 3x5 + 7x6 + 9x7 = 170, ninth digit 0.
//   Provider 246810AT: 3x2 + 5x4 + 8x6 + 4x8 + 2x1 + 0 + 6x10 (A) = 168, 168 mod 11 = 3 -> T.
//   Provider 1234W (000123 location 4): 4 + 4 + 3 + 24 = 35, 35 mod 11 = 2 -> W.
//   Long AB1234ABCDJ: the CRC of "AB1234ABCD" has low bits 18 -> J.

TEST(Validity, MedicareNumbers) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"2123456701", true},    {"2123 45670 1", true}, {"2123-45670-1", true},
      {"21234567011", true},   {"2123456791", false},  // ninth digit changed
      {"2123456801", false},   // eighth digit changed
      {"1123456791", false},   // weighs right but starts with 1
      {"7123456751", false},   // starts with 7
      {"212345670", false},    {"212345670112", false}, {"21234567O1", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidMedicareNumber(c.text), c.valid) << c.text;
}

TEST(Validity, ShortProviderNumbers) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"246810AT", true},  {"246810at", true},  {"246811AT", false},  // stem digit changed
      {"246810BT", false},                      // location changed
      {"246810AL", false},                      // check character changed
      {"1234W", true},     {"0001234W", true},  {"000000Y", true},   {"0000000Y", true},
      {"1234", false},     {"0246810AT", false}, {"24681XAT", false},
      {"246810IT", false},  // I is no location
      {"246810SA", false}, {"246810ZA", false}, {"246810OA", false},
      {"246810AC", false},  // C is no check character
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidProviderNumber(c.text), c.valid) << c.text;
}

TEST(Validity, LongProviderNumbers) {
  struct Case {
    const char* text;
    bool pad;
    bool valid;
  } cases[] = {
      {"AB1234ABCDJ", false, true},  {"ab1234abcdj", false, true},
      {"AB1234ABCEJ", false, false},  // a symbol changed
      {"AB1235ABCDJ", false, false},  // a digit changed
      {"AB1234ABCDK", false, false},  // the check character changed
      {"QV0001WXYZ9", false, true},   {"AB99990000C", false, true},
      {"A11234ABCDJ", false, false},  {"AB1234ABCIJ", false, false},
      {"AB1234ABCMJ", false, false},  {"AB12340CDT", false, false},
      // Padded forms of AB123400CDT and AB1234000CB.
      {"AB123400CDT", true, true},    {"AB12340CDT", true, true},
      {"AB1234CDT", true, true},      {"AB1234CB", true, true},
      {"AB1234C", true, false},       {"AB1234ABCDJX", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidLongProviderNumber(c.text, c.pad), c.valid) << c.text << " pad " << c.pad;
}

TEST(Validity, ProviderNumberKinds) {
  struct Case {
    const char* text;
    bool result;
    int kind;
    bool provider;
    bool any;
  } cases[] = {
      {"246810AT", true, 1, true, true},     {"000000Y", true, 1, true, true},
      {"0000000Y", false, 0, false, false},  {"AB1234ABCDJ", true, 2, true, true},
      {"AB99990000C", false, 3, false, true}, {"AB1234CB", false, 0, false, false},
      {"246811AT", false, 0, false, false},  {"", false, 0, false, false},
  };
  for (const Case& c : cases) {
    int kind = -1;
    EXPECT_EQ(GetProviderNumberKind(c.text, kind), c.result) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
    EXPECT_EQ(CheckProviderNumber(c.text), c.result) << c.text;
    EXPECT_EQ(IsProviderNumber(c.text), c.provider) << c.text;
    EXPECT_EQ(IsAnyProviderNumber(c.text), c.any) << c.text;
  }
}

}  // namespace
}  // namespace qv
