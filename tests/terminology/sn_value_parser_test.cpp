/*
 * Checks how ParseSNValue splits a text held in an SN value's comparator into comparator, first
 * number, separator and second number, writing the parts back into the same object. One test runs
 * accepted texts, the other makes sure that a second separator raises and leaves the value as it
 * was.
 */
#include "terminology/sn_value_parser.h"

#include <gtest/gtest.h>

#include "hl7/hl7_values.h"

namespace qv {
namespace {

TEST(ParseSNValue, SplitsATypedTextIntoTheFourParts) {
  struct Case {
    std::string text, comparator, num1, separator, num2;
  } cases[] = {
      {">=5", ">=", "5", "", ""},
      {"1:128", "", "1", ":", "128"},
      {"10-20", "", "10", "-", "20"},
      {"-5", "", "", "-", "5"},
      {"< 5 mmol", "<", "5", "", ""},
      {"=<>2.5+0.25", "=<>", "2.5", "+", "0.25"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    auto sn = MakeRef<TDefaultSN>();
    sn->SetComparator(c.text);
    // The old parts must be overwritten even when the text has none: "-5" leaves the first number
    // empty, since its sign is read as a separator.
    sn->SetNum1("old");
    sn->SetSeparator("old");
    sn->SetNum2("old");
    ParseSNValue(sn);
    EXPECT_EQ(sn->GetComparator(), c.comparator) << c.text;
    EXPECT_EQ(sn->GetNum1(), c.num1) << c.text;
    EXPECT_EQ(sn->GetSeparator(), c.separator) << c.text;
    EXPECT_EQ(sn->GetNum2(), c.num2) << c.text;
  }
}

TEST(ParseSNValue, ASecondSeparatorIsRefusedAndTheValueKept) {
  for (const char* text : {"1-2-3", "1:2+3", "--5"}) {
    auto sn = MakeRef<TDefaultSN>();
    sn->SetComparator(text);
    try {
      ParseSNValue(sn);
      ADD_FAILURE() << text << " was taken";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Double separator in SN value");
    }
    // The full text is still in the comparator, so the split must not store parts before the whole
    // text is accepted.
    EXPECT_EQ(sn->GetComparator(), text);
    EXPECT_EQ(sn->GetNum1(), "");
  }
}

}  // namespace
}  // namespace qv
