/*
 * Checks that a counter returns the running occurrence number of each text, ignoring case and
 * counting the empty text too, and that a new counter starts at one.
 */
#include <gtest/gtest.h>

#include "forms/string_instance_counter.h"

namespace qv {
namespace {

TEST(StringInstanceCounter, EachTextIsNumberedRegardlessOfCase) {
  TStringInstanceCounter counter;
  std::vector<int32_t> counts;
  for (const char* text : {"a", "b", "A", "", "B", "a", ""}) counts.push_back(counter.CountText(text));
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 1, 2, 1, 2, 3, 2}));
  EXPECT_EQ(TStringInstanceCounter().CountText("a"), 1);
}

}  // namespace
}  // namespace qv
