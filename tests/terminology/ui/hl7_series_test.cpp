/*
 * Checks a row of number edits whose sum is shown as text such as "3 + 4 + 0 = 7" and handed out
 * as an ordinal coded value. Texts are also read back into the edits, adding terms and raising
 * bounds where needed. Term edits are built from the bounds in force at that moment, so a later
 * bound takes effect at the next rebuild.
 */
#include "terminology/ui/hl7_series.h"

#include <gtest/gtest.h>

#include <QTest>

#include "platform/sys_exceptions.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// Sets both bounds before the term count, because the terms take their limits when they are built.
// The caller owns the result.
THL7Series* Series(int terms, int largest, int smallest = 0) {
  auto* s = new THL7Series;
  s->SetMaxValue(largest);
  s->SetMinValue(smallest);
  s->SetTermCount(terms);
  return s;
}

TEST(HL7Series, TermsAddUpToAnOrdinalCodedValue) {
  std::unique_ptr<THL7Series> s(Series(3, 10));
  int changes = 0;
  s->OnChange = [&] { ++changes; };
  s->Term(0)->setValue(3);
  s->Term(1)->setValue(4);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(s->GetTotal(), 7);
  EXPECT_EQ(s->GetValueText(), "3 + 4 + 0 = 7");
  Ref<IHL7CE> ce = s->GetValue();
  EXPECT_EQ(ce->GetText(), "3 + 4 + 0 = 7");
  EXPECT_EQ(ce->GetAlternateIdentifier(), "7");
  EXPECT_EQ(ce->GetNameOfAlternateCodingSystem(), "ORDINAL");
  EXPECT_EQ(ce->GetIdentifier(), "");
  EXPECT_EQ(ce->GetNameOfCodingSystem(), "");
  // Three terms of at most 10 each give 30.
  EXPECT_EQ(s->TotalEdit()->maximum(), 30);
  EXPECT_TRUE(s->TotalEdit()->isReadOnly());
}

TEST(HL7Series, EditsAreAsWideAsTheLargestValueNeeds) {
  struct Case {
    int largest, termWidth;
  } cases[] = {{9, 12}, {10, 18}, {99, 18}, {999, 24}, {1000, 30}, {-1, 30}};
  for (const auto& c : cases) {
    std::unique_ptr<THL7Series> s(Series(4, c.largest));
    EXPECT_EQ(s->Term(0)->width(), c.termWidth) << c.largest;
    EXPECT_EQ(s->width(), (c.termWidth + 8) * 4 + 70) << c.largest;
  }
  std::unique_ptr<THL7Series> three(Series(3, 99));
  EXPECT_EQ(three->width(), 148);
}

TEST(HL7Series, ATextFillsTheTermsAndRaisesABoundItExceeds) {
  std::unique_ptr<THL7Series> s(Series(2, 10));
  s->SetValueText("2 + 12 + 1 = 15");
  EXPECT_EQ(s->GetTermCount(), 3);
  // The 12 exceeds the bound of 10, so this term's maximum becomes 13, one above the value. Its
  // neighbours keep 10.
  EXPECT_EQ(s->Term(1)->maximum(), 13);
  EXPECT_EQ(s->Term(0)->maximum(), 10);
  EXPECT_EQ(s->GetValueText(), "2 + 12 + 1 = 15");
  s->Term(2)->setValue(3);
  // A lone number without "=" leaves the terms alone, whereas "7=7" below sets a single term.
  s->SetValueText("5");
  EXPECT_EQ(s->GetTermCount(), 3);
  EXPECT_EQ(s->GetValueText(), "2 + 12 + 3 = 17");
  s->SetValueText("x+4 +1=0");
  EXPECT_EQ(s->GetValueText(), "0 + 4 + 1 = 5") << "a piece that is no number reads 0";
  s->SetValueText("7=7");
  EXPECT_EQ(s->GetValueText(), "7 = 7");
  s->BeginUpdate();
  EXPECT_THROW(s->SetValueText("1 + 1 = 2"), EAssertionFailed);
  s->EndUpdate();
}

TEST(HL7Series, ArrowKeysStepATermWithinItsBounds) {
  std::unique_ptr<THL7Series> s(Series(2, 5));
  ASSERT_TRUE(test::ShowWindow(s.get()));
  QSpinBox* term = s->Term(0);
  term->setValue(5);
  EXPECT_TRUE(test::Click(term));
  EXPECT_TRUE(test::PressKey(Qt::Key_Up));
  EXPECT_EQ(term->value(), 5);
  EXPECT_TRUE(test::PressKey(Qt::Key_Down));
  EXPECT_EQ(term->value(), 4);
  term->setValue(0);
  EXPECT_TRUE(test::PressKey(Qt::Key_Down));
  EXPECT_EQ(term->value(), 0);
  EXPECT_EQ(s->GetTotal(), 0);
}

TEST(HL7Series, ANewBoundWaitsForTheNextRebuild) {
  std::unique_ptr<THL7Series> s(Series(2, 5));
  QSpinBox* before = s->Term(0);
  // The existing edit stays, still limited to 5, until an update is opened and closed.
  s->SetMaxValue(500);
  EXPECT_EQ(s->Term(0), before);
  EXPECT_EQ(s->Term(0)->maximum(), 5);
  s->BeginUpdate();
  s->EndUpdate();
  EXPECT_EQ(s->Term(0)->maximum(), 500);
  EXPECT_EQ(s->Term(0)->width(), 24);
}

// Texts from a message: a total above the terms' first bounds, the largest
// numbers and more terms than a row holds.
TEST(HL7Series, ALoadedTextKeepsItsTotalAndStaysBounded) {
  std::unique_ptr<THL7Series> s(Series(2, 10));
  s->SetValueText("15 + 15 = 30");
  EXPECT_EQ(s->GetValueText(), "15 + 15 = 30") << "the total is not cut at 2 x 10";
  s->SetValueText("2147483647 + 2147483647 = 0");
  EXPECT_EQ(s->Term(0)->value(), 2147483647);
  // The true sum does not fit in an int, so the total stops at the largest int instead of wrapping
  // round.
  EXPECT_EQ(s->GetTotal(), 2147483647);
  std::string many;
  // Makes 5001 terms of 1. Those beyond kMaxTerms are dropped, so the total equals the number of
  // terms kept.
  for (int i = 0; i < 5000; ++i) many += "1 + ";
  s->SetValueText(many + "1 = 5001");
  EXPECT_EQ(s->GetTermCount(), THL7Series::kMaxTerms);
  EXPECT_EQ(s->GetTotal(), THL7Series::kMaxTerms);
  s->SetTermCount(1000000);
  EXPECT_EQ(s->GetTermCount(), THL7Series::kMaxTerms);
}

}  // namespace
}  // namespace qv
