/*
 * Sorts lists in place with comparisons that take positions, not values, so an exchange changes
 * what a position stands for and the sorts must allow for that.
 */
#include "hl7/sortable_list.h"

#include "platform/sys_exceptions.h"

namespace qv {

void SortSortableList(const Ref<ISortableList>& List, bool Descending) {
  if (!List) return;
  const int count = List->Count();
  for (int i = 0; i + 1 < count; ++i) {
    int m = i;
    for (int j = i + 1; j < count; ++j)
      if (List->Compare(j, m, Descending) < 0) m = j;
    if (m != i) List->Swap(i, m);
  }
}

void SortInterfaceList(TInterfaceList& List, int32_t Low, int32_t High, const TInterfaceCompare& Compare) {
  if (Low >= High) return;
  Assert(Low >= 0 && static_cast<size_t>(High) < List.size(), "Interface list sort out of range");
  while (Low < High) {
    int32_t i = Low, j = High;
    // Halved unsigned, so that large bounds cannot overflow.
    int32_t p = static_cast<int32_t>((static_cast<uint32_t>(Low) + static_cast<uint32_t>(High)) >> 1);
    do {
      while (Compare(List, i, p) < 0) ++i;
      while (Compare(List, j, p) > 0) --j;
      if (i <= j) {
        std::swap(List[static_cast<size_t>(i)], List[static_cast<size_t>(j)]);
        // The pivot is known only by its position, so p follows it when it moves: with p = 2 and
        // an exchange of 2 and 5, p becomes 5.
        if (p == i)
          p = j;
        else if (p == j)
          p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    if (Low < j) SortInterfaceList(List, Low, j, Compare);
    Low = i;
  }
}

int CompareByKey(const TKeyedStringList& List, int32_t I, int32_t J) {
  // Widened to 64 bits first, since INT32_MIN minus 1 does not fit in 32.
  const int64_t d = static_cast<int64_t>(List.at(static_cast<size_t>(I)).second) - List.at(static_cast<size_t>(J)).second;
  return d < 0 ? -1 : d > 0 ? 1 : 0;
}

}  // namespace qv
