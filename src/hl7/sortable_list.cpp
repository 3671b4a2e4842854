#include "hl7/sortable_list.h"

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

}  // namespace qv
