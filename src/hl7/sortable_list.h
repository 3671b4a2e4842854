// The type-neutral view of a sortable list (the data-type decoders and the
// list adapters of repeating fields answer it) and the sort that works over
// it; the quicksort of an interface list under a caller's comparison; the
// comparison of string-list entries by the integers they carry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// Items travel as IInterface; AssignIntf casts them back (a wrong type
// raises the interface-cast error). Compare answers below 0 when item
// Index1 sorts first. Item and SetItem carry the suffix Intf because the
// typed lists have an Item of the same arguments.
class ISortableList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{76CDE6D6-F638-49C3-9730-9016F04A44BC}"};
  virtual Ref<IInterface> ItemIntf(int Index) = 0;
  virtual void AssignIntf(int Index, const Ref<IInterface>& Value) = 0;
  virtual void Swap(int Index1, int Index2) = 0;
  virtual void Delete(int Index) = 0;
  virtual int Count() = 0;
  virtual int Compare(int Index1, int Index2, bool Descending) = 0;
};

// Selection sort in place by the list's own comparison: for each position
// the strictly smallest later entry is swapped in, so equal entries keep
// their order at each step. Lists of fewer than two entries, and none, are
// left alone.
void SortSortableList(const Ref<ISortableList>& List, bool Descending);

using TInterfaceList = std::vector<Ref<IInterface>>;
// Below 0 when entry I sorts before entry J, 0 when level, above 0 after.
using TInterfaceCompare = std::function<int(const TInterfaceList& List, int32_t I, int32_t J)>;

// Sorts entries Low..High in place: quicksort around the middle entry, the
// pivot's position following it through an exchange. Low >= High compares
// nothing; bounds outside the list are an assertion failure.
void SortInterfaceList(TInterfaceList& List, int32_t Low, int32_t High, const TInterfaceCompare& Compare);

// Strings each carrying an integer, as a string list holds its objects.
using TKeyedStringList = std::vector<std::pair<std::string, int32_t>>;
// Ascending by the integers of entries I and J: their difference's sign.
int CompareByKey(const TKeyedStringList& List, int32_t I, int32_t J);

}  // namespace qv
