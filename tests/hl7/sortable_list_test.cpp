// The interface-list quicksort and the comparison of keyed string entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "hl7/sortable_list.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

class TBoxed : public TebInterfacedObject {
 public:
  explicit TBoxed(int32_t Value) : Value(Value) {}
  const int32_t Value;
};

int32_t ValueOf(const TInterfaceList& List, int32_t I) {
  // Turns the interface reference back into the TBoxed behind it, so a list passed here must hold
  // nothing else.
  return ObjectOf<TBoxed>(List[static_cast<size_t>(I)])->Value;
}

TInterfaceList Boxes(const std::vector<int32_t>& Values) {
  TInterfaceList list;
  for (size_t i = 0; i < Values.size(); ++i)
    list.push_back(Ref<IInterface>(new TBoxed(Values[i])));
  return list;
}

std::vector<int32_t> Values(const TInterfaceList& List) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < static_cast<int32_t>(List.size()); ++i) out.push_back(ValueOf(List, i));
  return out;
}

// The difference gives the order only while it fits an int. The values sorted in these tests are 0
// to 19, so it cannot overflow.
int ByValue(const TInterfaceList& List, int32_t I, int32_t J) { return ValueOf(List, I) - ValueOf(List, J); }

TEST(SortInterfaceList, SortsWholeListsAndRanges) {
  // A fixed seed gives the same lists on every run, so a failure can be repeated.
  std::mt19937 random(121);
  for (int size : {2, 3, 7, 64, 500}) {
    std::vector<int32_t> values(static_cast<size_t>(size));
    for (int32_t& v : values) v = static_cast<int32_t>(random() % 20);  // many equal entries
    TInterfaceList list = Boxes(values);
    // Both bounds are inclusive, hence size - 1.
    SortInterfaceList(list, 0, size - 1, ByValue);
    std::vector<int32_t> want = values;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Values(list), want) << size;
  }
  TInterfaceList part = Boxes({9, 5, 3, 1, 0});
  // Only positions 1 to 3 are sorted: 5, 3, 1 become 1, 3, 5, while 9 and 0 at the ends stay where
  // they are.
  SortInterfaceList(part, 1, 3, ByValue);
  EXPECT_EQ(Values(part), (std::vector<int32_t>{9, 1, 3, 5, 0}));
  TInterfaceList descending = Boxes({1, 2, 3});
  // Swapping the two positions turns the sign round, which sorts in descending order.
  SortInterfaceList(descending, 0, 2, [](const TInterfaceList& l, int32_t i, int32_t j) { return ByValue(l, j, i); });
  EXPECT_EQ(Values(descending), (std::vector<int32_t>{3, 2, 1}));
}

TEST(SortInterfaceList, EmptyRangesCompareNothing) {
  int compared = 0;
  const TInterfaceCompare counting = [&](const TInterfaceList& l, int32_t i, int32_t j) {
    ++compared;
    return ByValue(l, i, j);
  };
  TInterfaceList list = Boxes({3, 1});
  // A range of one entry, a reversed range and an empty list leave nothing to sort, so the
  // comparison is not called at all. A range that runs past the end is an error instead: the last
  // call below asks for position 2 in a list of two.
  SortInterfaceList(list, 1, 1, counting);
  SortInterfaceList(list, 1, 0, counting);
  TInterfaceList empty;
  SortInterfaceList(empty, 0, -1, counting);
  EXPECT_EQ(compared, 0);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{3, 1}));
  EXPECT_THROW(SortInterfaceList(list, 0, 2, counting), EAssertionFailed);
}

TEST(CompareByKey, OrdersByTheCarriedIntegers) {
  const TKeyedStringList list = {{"five", 5}, {"two", 2}, {"nine", 9}, {"low", INT32_MIN}, {"high", INT32_MAX}};
  // CompareByKey takes positions, not entries. The sort therefore rearranges the positions 0 to 4
  // and leaves the list itself untouched.
  std::vector<int32_t> order(list.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int32_t i, int32_t j) { return CompareByKey(list, i, j) < 0; });
  std::vector<std::string> names;
  for (int32_t i : order) names.push_back(list[static_cast<size_t>(i)].first);
  EXPECT_EQ(names, (std::vector<std::string>{"low", "two", "five", "nine", "high"}));
  EXPECT_EQ(CompareByKey(list, 0, 0), 0);
  // Positions 4 and 3 hold INT32_MAX and INT32_MIN. Their difference, 4294967295, does not fit
  // into 32 bits, so a comparison by plain subtraction could give the wrong sign.
  EXPECT_GT(CompareByKey(list, 4, 3), 0);  // no overflow at the ends
}

}  // namespace
}  // namespace qv
